/*
 * Draws the editor's objects from the model onto a bitmap at a given zoom and pan. DrawObject
 * picks the routine for an object's kind, the routine finds the item by its identifier, and its
 * cells go through Cell, which alone decides between a plain square, a drawn stitch and the
 * checker for hidden fabric. Back stitches and library stitches are lines rather than cells; they
 * take a separate pass so that callers can put the grid beneath them. Frames and block links are
 * drawn from the display list's areas.
 */
#include "editor/view/ObjectPainter.h"
#include "editor/view/StitchCell.h"
#include "backstitch/ChartViewRender.h"
#include "platform/Colour.h"
#include "threads/ColourMaths.h"
#include <algorithm>
#include <unordered_map>

namespace {

// Fills the part of [x0, x1) x [y0, y1) that lies on the target.
void FillBox(platform::Bitmap& target, int x0, int y0, int x1, int y1, int32_t colour)
{
    // Cut to the target before any row is touched, so a box partly or wholly outside it writes
    // nothing beyond the bitmap.
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, target.Width());
    y1 = std::min(y1, target.Height());
    if (x0 >= x1 || y0 >= y1)
        return;
    const QRgb rgb = platform::toQRgb(colour);
    const int k = target.Scale();   // the image's pixels to a pixel of the view
    for (int y = y0 * k; y < y1 * k; ++y)
        std::fill(target.ScanLine(y) + x0 * k, target.ScanLine(y) + x1 * k, rgb);
}

int32_t PointX(const pixel& p) { return p.X; }
int32_t PointY(const pixel& p) { return p.Y; }

} // namespace

// Clips to the target but not to the picture's edge, which is left to the callers. For an odd zoom
// the second square is the larger: at 5, h is 2 and the squares are 2 and 3 wide.
void DrawCheckerCell(platform::Bitmap& target, int x, int y, int zoom)
{
    if (zoom <= 1) {
        FillBox(target, x, y, x + 1, y + 1, ButtonFaceColour);
        return;
    }
    const int h = zoom / 2;
    FillBox(target, x, y, x + zoom, y + zoom, 0xFFFFFF);
    FillBox(target, x, y, x + h, y + h, ButtonFaceColour);
    FillBox(target, x + h, y + h, x + zoom, y + zoom, ButtonFaceColour);
}

// The model, the stitch library and the target are not owned and must outlive the painter, which
// holds a canvas on the target for its whole life.
ObjectPainter::ObjectPainter(const EditorModel& model, const StitchLibraryStore* stitches,
                             const PaintSettings& settings, platform::Bitmap& target)
    : model_(model), stitches_(stitches), s_(settings), target_(target), canvas_(target)
{
    s_.Zoom = std::max(s_.Zoom, 1);
    // The picture's right and bottom edges in view pixels: 100 cells wide at PanX 20 and Zoom 10
    // ends at 800. It is worked out after Zoom is raised to 1, or a zero would leave no room at
    // all.
    limitX_ = (model_.BasePicture.Width() - s_.PanX) * s_.Zoom;
    limitY_ = (model_.BasePicture.Height() - s_.PanY) * s_.Zoom;
    styled_ = s_.DisplayCanvas && s_.DisplayStyle >= DisplayStyles::SmallSquares &&
              s_.DisplayStyle <= DisplayStyles::Diamond;
    lineSize_ = std::max(1, s_.Zoom / 3);
    shadeFactor_ = s_.DisplayStyle == DisplayStyles::Stitches ? 7 : 6;
}

// Gives a position in list, or -1 when the identifier is unknown; the drawing routines then draw
// nothing.
template <class List> int ObjectPainter::Find(const List& list, int32_t kind, int32_t id) const
{
    // The index answers at once while it is current; otherwise the first match.
    const int p = model_.FindObject(kind, id);
    if (p >= 0)
        return p;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].ItemNumber == id)
            return int(i);
    return -1;
}

void ObjectPainter::FillCell(int vx, int vy, int32_t colour)
{
    // Testing the corner is enough: cells start at multiples of Zoom and so do the limits, so a
    // cell whose corner is inside lies wholly inside the picture.
    if (vx < 0 || vy < 0 || vx >= limitX_ || vy >= limitY_)
        return;
    // A short way for cells of a single image pixel. Negative positions are already ruled out, so
    // only the far edges are tested.
    if (s_.Zoom == 1 && target_.Scale() == 1) {
        if (vx < target_.Width() && vy < target_.Height())
            target_.ScanLine(vy)[vx] = platform::toQRgb(colour);
        return;
    }
    FillBox(target_, vx, vy, vx + s_.Zoom, vy + s_.Zoom, colour);
}

// Takes picture coordinates. Fabric counts as hidden when the cell has exactly the fabric colour,
// ShowFabric is off and DisplayCanvas is on.
void ObjectPainter::Cell(int x, int y, int32_t colour)
{
    const int vx = (x - s_.PanX) * s_.Zoom, vy = (y - s_.PanY) * s_.Zoom;
    const bool checker = s_.DisplayCanvas && !s_.ShowFabric && colour == s_.FabricColour;
    if (styled_) {
        // Cells of the styles are not tested against the picture; only what
        // can reach the target is drawn.
        if (vx >= target_.Width() || vy >= target_.Height() || vx + 2 * s_.Zoom < 0 || vy + 2 * s_.Zoom < 0)
            return;
        // In the drawn styles a hidden cell keeps its stitch shape and only changes to the face
        // colour; the checker is for plain cells.
        const int32_t c = checker ? ButtonFaceColour : colour;
        DrawStitchCell(canvas_, vx, vy, c, ShadeColour(c, shadeFactor_), s_.Zoom, lineSize_, s_.DisplayStyle);
        return;
    }
    if (checker) {
        if (vx >= 0 && vy >= 0 && vx < limitX_ && vy < limitY_)
            DrawCheckerCell(target_, vx, vy, s_.Zoom);
        return;
    }
    FillCell(vx, vy, colour);
}

// For objects whose points each carry a colour. Pencil and flood-fill objects hold one colour for
// the whole item and call Cell themselves.
template <class Points> void ObjectPainter::DrawPixels(const Points& points)
{
    for (const auto& p : points)
        Cell(PointX(p), PointY(p), p.Colour);
}

void ObjectPainter::DrawPointObject(int32_t id)
{
    const int p = Find(model_.PointList, DisplayType::PencilObject, id);
    if (p < 0)
        return;
    const pointitem& item = model_.PointList[size_t(p)];
    for (const QPoint& q : item.Points)
        Cell(q.x(), q.y(), item.Colour);
}

void ObjectPainter::DrawFloodFillObject(int32_t id)
{
    const int p = Find(model_.FloodFillList, DisplayType::FloodFill, id);
    if (p < 0)
        return;
    const floodfillitem& item = model_.FloodFillList[size_t(p)];
    for (const QPoint& q : item.Points)
        Cell(q.x(), q.y(), item.FillColour);
}

void ObjectPainter::DrawTextObject(int32_t id)
{
    const int p = Find(model_.TextList, DisplayType::Text, id);
    if (p >= 0)
        DrawPixels(model_.TextList[size_t(p)].Points);
}

void ObjectPainter::DrawLineObject(int32_t id)
{
    const int p = Find(model_.LineList, DisplayType::Line, id);
    if (p >= 0)
        DrawPixels(model_.LineList[size_t(p)].Points);
}

void ObjectPainter::DrawPolyLineObject(int32_t id)
{
    const int p = Find(model_.PolyLineList, DisplayType::PolyLine, id);
    if (p >= 0)
        DrawPixels(model_.PolyLineList[size_t(p)].Points);
}

void ObjectPainter::DrawEraseObject(int32_t id)
{
    const int p = Find(model_.EraseList, DisplayType::EraseObject, id);
    if (p >= 0)
        DrawPixels(model_.EraseList[size_t(p)].Points);
}

void ObjectPainter::DrawRectangleObject(int32_t id)
{
    const int p = Find(model_.RectangleList, DisplayType::Rectangle, id);
    if (p >= 0)
        DrawPixels(model_.RectangleList[size_t(p)].Points);
}

void ObjectPainter::DrawCircleObject(int32_t id)
{
    const int p = Find(model_.CircleList, DisplayType::Circle, id);
    if (p >= 0)
        DrawPixels(model_.CircleList[size_t(p)].Points);
}

void ObjectPainter::DrawFreeFormObject(int32_t id)
{
    const int p = Find(model_.FreeFormList, DisplayType::FreeForm, id);
    if (p >= 0)
        DrawPixels(model_.FreeFormList[size_t(p)].Points);
}

// Transparent cells are skipped, so whatever was drawn earlier shows through them.
void ObjectPainter::DrawBlockObject(int32_t id)
{
    const int p = Find(model_.BlockList, DisplayType::Block, id);
    if (p < 0)
        return;
    for (const transpixel& t : model_.BlockList[size_t(p)].Points)
        if (!t.Transparent)
            Cell(t.X, t.Y, t.Colour);
}

// Differs from DrawBlockObject only in the position: it uses each cell's OriginalX and OriginalY,
// where the other uses X and Y.
void ObjectPainter::DrawBlockForEdit(int32_t id)
{
    const int p = Find(model_.BlockList, DisplayType::Block, id);
    if (p < 0)
        return;
    for (const transpixel& t : model_.BlockList[size_t(p)].Points)
        if (!t.Transparent)
            Cell(t.OriginalX, t.OriginalY, t.Colour);
}

// Back stitches and speciality stitches fall to the default and draw nothing here, which lets
// DrawObjectsBelow walk the whole list without putting them under the grid.
void ObjectPainter::DrawObject(int32_t kind, int32_t id)
{
    switch (kind) {
    case DisplayType::PencilObject: DrawPointObject(id); break;
    case DisplayType::Rectangle: DrawRectangleObject(id); break;
    case DisplayType::Line: DrawLineObject(id); break;
    case DisplayType::FreeForm: DrawFreeFormObject(id); break;
    case DisplayType::Text: DrawTextObject(id); break;
    case DisplayType::FloodFill: DrawFloodFillObject(id); break;
    case DisplayType::EraseObject: DrawEraseObject(id); break;
    case DisplayType::Circle: DrawCircleObject(id); break;
    case DisplayType::Block: DrawBlockObject(id); break;
    case DisplayType::PolyLine: DrawPolyLineObject(id); break;
    default: break;
    }
}

void ObjectPainter::DrawObjectsBelow(int count)
{
    // A negative count is caught before the cast, which would turn it into a huge number. The list
    // runs from bottom to top, so later entries cover earlier ones.
    const size_t n = count < 0 ? 0 : std::min(size_t(count), model_.DisplayList.size());
    for (size_t i = 0; i < n; ++i) {
        const displaylist& entry = model_.DisplayList[i];
        if (entry.Visible)
            DrawObject(entry.DisplayType, entry.ItemNumber);
    }
}

void ObjectPainter::DrawObjects()
{
    DrawObjectsBelow(int(model_.DisplayList.size()));
    DrawStitchObjects();
}

// Draws over all cell objects, wherever the stitches stand in the display list; the list decides
// only their order among themselves. At zoom 1 nothing is drawn.
void ObjectPainter::DrawStitchObjects()
{
    if ((model_.BackStitches.empty() && model_.LibraryReferences.empty()) || s_.Zoom < 2)
        return;
    for (const displaylist& entry : model_.DisplayList) {
        if (!entry.Visible)
            continue;
        if (entry.DisplayType == DisplayType::BackStitch)
            DrawBackStitchObject(entry.ItemNumber, entry.Selected);
        else if (entry.DisplayType == DisplayType::SpecialityStitch)
            DrawSpecialityStitchObject(entry.ItemNumber);
    }
}

// Draws one object without going through the display list, so no Visible flag is asked and a back
// stitch is shown as not selected.
void ObjectPainter::DrawNewObject(int32_t kind, int32_t id)
{
    if (kind != DisplayType::BackStitch && kind != DisplayType::SpecialityStitch) {
        DrawObject(kind, id);
        return;
    }
    // Too thin to show at zoom 1, as on the whole view.
    if (s_.Zoom < 2)
        return;
    if (kind == DisplayType::SpecialityStitch)
        DrawSpecialityStitchObject(id);
    else
        DrawBackStitchObject(id, false);
}

void ObjectPainter::DrawBackStitchObject(int32_t id, bool selected)
{
    const int p = Find(model_.BackStitches, DisplayType::BackStitch, id);
    if (p < 0)
        return;
    const BackStitchData& b = model_.BackStitches[size_t(p)];
    // Cut to whole pixels only after multiplying by the zoom, so an end inside a cell keeps its
    // place: 3.5 at PanX 1 and Zoom 10 gives 25.
    const int ax = int((b.StartX - s_.PanX) * s_.Zoom), ay = int((b.StartY - s_.PanY) * s_.Zoom);
    const int bx = int((b.EndX - s_.PanX) * s_.Zoom), by = int((b.EndY - s_.PanY) * s_.Zoom);
    const int width = s_.ThreadPenWidth * b.NumberOfThreads;
    // Nothing of a stitch wholly off the target can show.
    if (std::max(ax, bx) + width < 0 || std::max(ay, by) + width < 0 || std::min(ax, bx) - width > target_.Width() ||
        std::min(ay, by) - width > target_.Height())
        return;
    canvas_.pen.Width = width;
    canvas_.pen.Colour = selected ? InvertRedGreen(b.Colour) : b.Colour;
    canvas_.pen.Mode = platform::PenMode::Copy;
    // Compares the stitch's own colour, not the inverted one, so a stitch in the hidden fabric's
    // colour stays unseen even when selected.
    const bool hidden = s_.DisplayCanvas && !s_.ShowFabric && b.Colour == s_.FabricColour;
    canvas_.pen.Style = hidden ? platform::PenStyle::Clear : platform::PenStyle::Solid;
    canvas_.MoveTo(ax, ay);
    canvas_.LineTo(bx, by);
    // The canvas is shared by all the painter's routines; a Clear pen left behind could make later
    // lines vanish.
    canvas_.pen.Style = platform::PenStyle::Solid;
}

void ObjectPainter::DrawSpecialityStitchObject(int32_t id)
{
    // The library is optional: without one, speciality stitches are left out and all else is drawn
    // as usual.
    if (!stitches_)
        return;
    const int p = Find(model_.LibraryReferences, DisplayType::SpecialityStitch, id);
    if (p < 0)
        return;
    const libraryreference& r = model_.LibraryReferences[size_t(p)];
    const int x = (r.Area.Left - s_.PanX) * s_.Zoom, y = (r.Area.Top - s_.PanY) * s_.Zoom;
    std::optional<int32_t> hidden;
    if (s_.DisplayCanvas && !s_.ShowFabric)
        hidden = s_.FabricColour;
    DrawLibraryStitch(*stitches_, r.LibraryNumber, canvas_, s_.Zoom, x, y, false, s_.ThreadPenWidth,
                      r.UseOwnColour == 1, r.OwnColour, hidden);
}

// Looks up number in LibraryIndex to get the entry's place, then draws its segments with x, y as
// the origin. With fixedWidth the pen stays at penWidth; otherwise it grows with each segment's
// thread count. An empty hiddenColour hides nothing.
void DrawLibraryStitch(const StitchLibraryStore& library, int32_t number, platform::Canvas& canvas, int scale, int x,
                       int y, bool fixedWidth, int penWidth, bool useOwnColour, int32_t ownColour,
                       std::optional<int32_t> hiddenColour)
{
    if (number < 0 || size_t(number) >= library.LibraryIndex.size())
        return;
    const int32_t e = library.LibraryIndex[size_t(number)];
    if (e < 0 || size_t(e) >= library.SpecialityStitchLibrary.size())
        return;
    const librarydata& item = library.SpecialityStitchLibrary[size_t(e)];
    // The entry must carry the number asked for, so an index that no longer fits the library draws
    // nothing instead of a wrong stitch.
    if (item.LibraryNumber != number)
        return;
    canvas.pen.Mode = platform::PenMode::Copy;
    const double s = scale;
    for (const stitch& segment : item.Stitches) {
        canvas.pen.Width = fixedWidth ? penWidth : penWidth * segment.NumberOfThreads;
        canvas.pen.Colour = useOwnColour ? ownColour : segment.StitchColour;
        canvas.pen.Style = hiddenColour && canvas.pen.Colour == *hiddenColour ? platform::PenStyle::Clear
                                                                               : platform::PenStyle::Solid;
        // Segment ends are in cells from the stitch's corner: 0.5 at scale 10 with x 40 lands on
        // 45.
        canvas.MoveTo(x + int(segment.StartX * s), y + int(segment.StartY * s));
        canvas.LineTo(x + int(segment.EndX * s), y + int(segment.EndY * s));
    }
    canvas.pen.Style = platform::PenStyle::Solid;
}

void ObjectPainter::DrawCheckerBackground()
{
    const int z = s_.Zoom;
    // Stops at the picture's edge or the target's, whichever comes first, so the space beside a
    // small picture is left as it was.
    const int right = std::min(target_.Width(), limitX_), bottom = std::min(target_.Height(), limitY_);
    for (int i = 0; i * z < right; ++i)
        for (int j = 0; j * z < bottom; ++j)
            DrawCheckerCell(target_, i * z, j * z, z);
}

void ObjectPainter::DrawSelectionFrames()
{
    const platform::Pen kept = canvas_.pen;
    const platform::Brush keptBrush = canvas_.brush;
    // Not mode inverts what lies beneath, so the frame shows on light and dark cells alike, and
    // the clear brush keeps its inside untouched.
    canvas_.pen = platform::Pen{kept.Colour, 1, platform::PenStyle::Dash, platform::PenMode::Not};
    canvas_.brush.Style = platform::BrushStyle::Clear;
    for (const displaylist& e : model_.DisplayList) {
        if (!e.Selected || !e.Visible)
            continue;
        // One pixel outside the area, so the frame doesn't cover the object's cells: Left 5 at
        // PanX 2 and Zoom 10 gives 30 - 1 = 29.
        canvas_.Rectangle((e.Area.Left - s_.PanX) * s_.Zoom - 1, (e.Area.Top - s_.PanY) * s_.Zoom - 1,
                          (e.Area.Right - s_.PanX) * s_.Zoom + 1, (e.Area.Bottom - s_.PanY) * s_.Zoom + 1);
    }
    canvas_.pen.Style = kept.Style;
    canvas_.pen.Mode = kept.Mode;
    canvas_.brush.Style = keptBrush.Style;
}

void ObjectPainter::DrawBlockLinks()
{
    if (model_.BlockList.empty())
        return;
    // The visible flags of the blocks' display entries, by identifier.
    std::unordered_map<int32_t, const displaylist*> shown;
    // One pass over the list saves a search for every block. A hidden block is stored as a null
    // pointer and, like one without an entry, gets neither frame nor line; if an identifier occurs
    // twice, the last entry counts.
    for (const displaylist& e : model_.DisplayList)
        if (e.DisplayType == DisplayType::Block)
            shown[e.ItemNumber] = e.Visible ? &e : nullptr;
    const platform::Pen kept = canvas_.pen;
    const platform::Brush keptBrush = canvas_.brush;
    canvas_.pen = platform::Pen{kept.Colour, 1, platform::PenStyle::Dash, platform::PenMode::Copy};
    canvas_.brush.Style = platform::BrushStyle::Clear;
    for (const blockitem& block : model_.BlockList) {
        const auto found = shown.find(block.ItemNumber);
        if (found == shown.end() || !found->second)
            continue;
        const arearect& a = found->second->Area;
        const int left = (a.Left - s_.PanX) * s_.Zoom - 2, top = (a.Top - s_.PanY) * s_.Zoom - 2;
        // Red is in the low byte, so a linked block gets a green frame and an unlinked one a red
        // frame.
        canvas_.pen.Colour = block.Linked ? 0x008000 : 0x0000FF;
        canvas_.Rectangle(left, top, (a.Right - s_.PanX) * s_.Zoom + 2, (a.Bottom - s_.PanY) * s_.Zoom + 2);
        if (!block.Linked)
            continue;
        // A master without a display entry has no place to point at.
        const auto master = std::find_if(model_.DisplayList.begin(), model_.DisplayList.end(), [&](const displaylist& e) {
            return e.ItemNumber == block.LinkedBlock && e.DisplayType == DisplayType::Block;
        });
        if (master == model_.DisplayList.end())
            continue;
        // The link runs from this frame's top-left corner to the same corner at the master's area,
        // with the same two-pixel offset, and keeps the green pen set above.
        canvas_.MoveTo(left, top);
        canvas_.LineTo((master->Area.Left - s_.PanX) * s_.Zoom - 2, (master->Area.Top - s_.PanY) * s_.Zoom - 2);
    }
    // Puts back the pen and brush settings that would disturb later drawing on the shared canvas:
    // dashes and the clear brush.
    canvas_.pen.Style = kept.Style;
    canvas_.pen.Mode = kept.Mode;
    canvas_.brush.Style = keptBrush.Style;
}
