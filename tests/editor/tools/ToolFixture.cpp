#include "tests/editor/tools/ToolFixture.h"
#include "editor/library/BlockTransforms.h"
#include <algorithm>
#include <cmath>

// ---- Services: stitches that follow from the geometry

void FakeToolServices::GenerateLineStitches(int index, int32_t)
{
    lineitem& line = Model->LineList[size_t(index)];
    // Only the two ends become stitches, and a line whose ends coincide gets one rather than a
    // double.
    line.Points = {{line.Start.x(), line.Start.y(), line.Colour}};
    if (line.End != line.Start)
        line.Points.push_back({line.End.x(), line.End.y(), line.Colour});
}

namespace {
// One stitch for each corner in the outline colour, with nothing drawn between corners.
void Corners(freeformshapeitem& shape)
{
    shape.Points.clear();
    for (const QPoint& c : shape.Corners)
        shape.Points.push_back({c.x(), c.y(), shape.OutlineColour});
}
// The outline of the box (every cell of its edge), its inside when filled.
void BoxStitches(stdshapeitem& shape, bool exclusive)
{
    // Emptied first, so that generating again replaces the stitches and does not double them.
    shape.Points.clear();
    // Rectangles count their right and bottom cells as inside, circles do not. A box {2, 2, 5, 4}
    // covers 4 by 3 cells as a rectangle and 3 by 2 as a circle.
    const int32_t right = shape.Area.Right - (exclusive ? 1 : 0);
    const int32_t bottom = shape.Area.Bottom - (exclusive ? 1 : 0);
    for (int32_t x = shape.Area.Left; x <= right; ++x)
        for (int32_t y = shape.Area.Top; y <= bottom; ++y) {
            // In that 4 by 3 rectangle, ten cells are edge and take the outline colour; the two
            // inside appear only when filled, in the fill colour.
            const bool edge = x == shape.Area.Left || x == right || y == shape.Area.Top || y == bottom;
            if (edge || shape.Filled)
                shape.Points.push_back({x, y, edge ? shape.OutlineColour : shape.FillColour});
        }
}
} // namespace

void FakeToolServices::GeneratePolyLineStitches(int index, int32_t) { Corners(Model->PolyLineList[size_t(index)]); }
void FakeToolServices::GenerateFreeFormStitches(int index, int32_t) { Corners(Model->FreeFormList[size_t(index)]); }

void FakeToolServices::GenerateTextStitches(int index, int32_t)
{
    textitem& text = Model->TextList[size_t(index)];
    text.Points.clear();
    // At most three characters give a stitch each, side by side from the start point: "Hello" at
    // (4, 4) gives (4, 4), (5, 4) and (6, 4).
    for (int32_t i = 0; i < int32_t(text.Text.size()) && i < 3; ++i)
        text.Points.push_back({text.StartPoint.x() + i, text.StartPoint.y(), text.Colour});
}

void FakeToolServices::GenerateRectangleStitches(int index, int32_t) { BoxStitches(Model->RectangleList[size_t(index)], false); }
void FakeToolServices::GenerateCircleStitches(int index, int32_t) { BoxStitches(Model->CircleList[size_t(index)], true); }

// The leading :: reaches the editor's real function; without it the name would find this method
// itself, whose parameters do not fit.
void FakeToolServices::ApplyBlockTransform(int index, int32_t id) { ::ApplyBlockTransform(Model->BlockList, index, id); }

void FakeToolServices::SetBlockLink(int32_t id, bool linked, int32_t master) { ::SetBlockLink(*Model, id, linked, master); }

// ---- Host

QPoint FakeToolHost::ViewToStitch(int vx, int vy, bool* off) const
{
    // Whole-number division finds the cell, and the pan is added after it: at zoom 5 and pan 2,
    // pixel 13 gives 2 + 2 = 4.
    const QPoint cell(vx / ZoomValue + Model->PanX, vy / ZoomValue + Model->PanY);
    if (off)
        *off = cell.x() < 0 || cell.x() > Model->BasePicture.Width() || cell.y() < 0 ||
               cell.y() > Model->BasePicture.Height();
    return cell;
}

QPointF FakeToolHost::ViewToStitchF(int vx, int vy, bool* off) const
{
    // Dividing as double keeps the place within the cell: the same pixel 13 gives 4.6 here.
    const QPointF p(double(vx) / ZoomValue + Model->PanX, double(vy) / ZoomValue + Model->PanY);
    if (off)
        *off = p.x() < 0 || p.x() > Model->BasePicture.Width() || p.y() < 0 || p.y() > Model->BasePicture.Height();
    return p;
}

QPoint FakeToolHost::StitchToView(int x, int y) const
{
    // Gives the top-left pixel of the cell, so at zoom 5 and pan 2 cell 4 starts at pixel 10.
    return QPoint((x - Model->PanX) * ZoomValue, (y - Model->PanY) * ZoomValue);
}

QPoint FakeToolHost::StitchToViewF(double x, double y) const
{
    // Fractions of a pixel are cut off towards zero: 2.25 at zoom 5 without pan is 11.25, so pixel
    // 11.
    return QPoint(int(std::trunc((x - Model->PanX) * ZoomValue)), int(std::trunc((y - Model->PanY) * ZoomValue)));
}

arearect FakeToolHost::StitchRectToView(const arearect& r) const
{
    return {(r.Left - Model->PanX) * ZoomValue, (r.Top - Model->PanY) * ZoomValue, (r.Right - Model->PanX) * ZoomValue,
            (r.Bottom - Model->PanY) * ZoomValue};
}

namespace {
// Acts like inverted drawing: the same figure drawn a second time is gone. A figure left in the
// set is one the tool drew and did not take away.
void Toggle(std::set<std::string>& figures, const std::string& figure)
{
    if (!figures.erase(figure))
        figures.insert(figure);
}
std::string Pt(QPoint p) { return std::to_string(p.x()) + "," + std::to_string(p.y()); }
} // namespace

void FakeToolHost::InvertLine(QPoint from, QPoint to)
{
    // Puts the ends in a fixed order, by x and then y, so a line drawn one way is removed when it
    // is drawn the other way.
    if (std::make_pair(to.x(), to.y()) < std::make_pair(from.x(), from.y()))
        std::swap(from, to);
    Toggle(Feedback, "line " + Pt(from) + " " + Pt(to));
}

void FakeToolHost::DrawFocusRect(const arearect& r)
{
    // Corners are used as given, so a box is removed only by the same corners in the same order.
    Toggle(Feedback, "rect " + Pt(QPoint(r.Left, r.Top)) + " " + Pt(QPoint(r.Right, r.Bottom)));
}

void FakeToolHost::InvertEllipse(const arearect& r)
{
    Toggle(Feedback, "ellipse " + Pt(QPoint(r.Left, r.Top)) + " " + Pt(QPoint(r.Right, r.Bottom)));
}

bool FakeToolHost::IsToolButtonDown(ToolButton button) const
{
    // A button that was never set counts as up, and asking for it adds no entry to the map.
    const auto found = Buttons.find(button);
    return found != Buttons.end() && found->second;
}

platform::Bitmap FakeToolHost::FlattenedPicture()
{
    platform::Bitmap flat = Model->BasePicture;
    // Follows the display list from front to back, so later entries cover earlier ones. Only
    // pencil objects and blocks are painted; hidden entries are skipped.
    for (const displaylist& e : Model->DisplayList) {
        if (!e.Visible)
            continue;
        if (e.DisplayType == DisplayType::PencilObject)
            for (const pointitem& p : Model->PointList)
                if (p.ItemNumber == e.ItemNumber)
                    for (const QPoint& q : p.Points)
                        flat.SetPixel(q.x(), q.y(), p.Colour);
        if (e.DisplayType == DisplayType::Block)
            for (const blockitem& b : Model->BlockList)
                if (b.ItemNumber == e.ItemNumber)
                    for (const transpixel& q : b.Points)
                        flat.SetPixel(q.X, q.Y, q.Colour);
    }
    return flat;
}

// ---- Editor

Editor::Editor()
{
    // Services and Host keep the addresses of this Editor's own parts, so a plain copy of an
    // Editor would still work on the first one's model.
    Services.Model = &Model;
    Services.Tools = &Tools;
    Host.Model = &Model;
    Model.BasePicture = platform::Bitmap(30, 30);
    Model.ForegroundColour = 0;
    Model.BackgroundColour = 0xFFFFFF;
    Model.FillShapes = false;
    Model.RebuildIdIndex();
}

namespace {
// Takes the next free identifier and appends the entry, so a new object lies above the earlier
// ones. The caller must then store the object itself under the returned identifier.
int32_t AddEntry(EditorModel& m, int32_t kind, bool selected)
{
    const int32_t id = m.NextItemNumber++;
    displaylist entry;
    entry.ItemNumber = id;
    entry.DisplayType = kind;
    entry.Selected = selected;
    m.DisplayList.push_back(entry);
    return id;
}
// Called last by each Add method, when both the display entry and the object are in their lists.
void Finish(EditorModel& m, int32_t id)
{
    m.RebuildIdIndex();
    m.RefreshDisplayItem(id);
}
} // namespace

int32_t Editor::AddPencil(std::vector<QPoint> points, int32_t colour, bool selected)
{
    const int32_t id = AddEntry(Model, DisplayType::PencilObject, selected);
    Model.PointList.push_back({id, colour, std::move(points)});
    Finish(Model, id);
    return id;
}

int32_t Editor::AddLine(QPoint start, QPoint end, bool selected)
{
    const int32_t id = AddEntry(Model, DisplayType::Line, selected);
    lineitem line;
    line.ItemNumber = id;
    line.Start = start;
    line.End = end;
    Model.LineList.push_back(line);
    // The list holds a copy of the local line, so the stitches are made on the item just appended,
    // at size - 1.
    Services.GenerateLineStitches(int(Model.LineList.size()) - 1, id);
    Finish(Model, id);
    return id;
}

int32_t Editor::AddRectangle(arearect area, bool filled, bool selected)
{
    const int32_t id = AddEntry(Model, DisplayType::Rectangle, selected);
    stdshapeitem shape;
    shape.ItemNumber = id;
    // Outline and fill differ so that a test can tell edge stitches from inner ones.
    shape.OutlineColour = 0;
    shape.FillColour = 0xFF;
    shape.Area = area;
    shape.Filled = filled;
    Model.RectangleList.push_back(shape);
    Services.GenerateRectangleStitches(int(Model.RectangleList.size()) - 1, id);
    Finish(Model, id);
    return id;
}

int32_t Editor::AddPolyLine(std::vector<QPoint> corners, bool selected)
{
    const int32_t id = AddEntry(Model, DisplayType::PolyLine, selected);
    freeformshapeitem shape;
    shape.ItemNumber = id;
    shape.Corners = std::move(corners);
    Model.PolyLineList.push_back(shape);
    Services.GeneratePolyLineStitches(int(Model.PolyLineList.size()) - 1, id);
    Finish(Model, id);
    return id;
}

int32_t Editor::AddBackStitch(float sx, float sy, float ex, float ey, bool selected)
{
    const int32_t id = AddEntry(Model, DisplayType::BackStitch, selected);
    Model.BackStitches.push_back({sx, sy, ex, ey, 0, 0, 2, id});
    Finish(Model, id);
    return id;
}

int32_t Editor::AddBlock(arearect box, bool selected)
{
    const int32_t id = AddEntry(Model, DisplayType::Block, selected);
    blockitem block;
    block.ItemNumber = id;
    // The box comes in with its last column and row included, while Area ends one past them: {2,
    // 3, 4, 5} becomes {2, 3, 5, 6} and holds nine stitches.
    block.Area = {box.Left, box.Top, box.Right + 1, box.Bottom + 1};
    block.RotationCentre = QPoint(box.Left, box.Top);
    block.MirrorCentre = block.RotationCentre;
    for (int32_t x = box.Left; x <= box.Right; ++x)
        for (int32_t y = box.Top; y <= box.Bottom; ++y)
            block.Points.push_back({x, y, x, y, x + 100 * y, false});
    Model.BlockList.push_back(block);
    Finish(Model, id);
    return id;
}

int32_t Editor::AddErase(std::vector<QPoint> points, bool selected)
{
    const int32_t id = AddEntry(Model, DisplayType::EraseObject, selected);
    eraseitem erase;
    erase.ItemNumber = id;
    for (const QPoint& p : points)
        erase.Points.push_back({p.x(), p.y(), 0xFFFFFF});
    // The erase stitches are white, the same value the constructor sets as the background colour.
    Model.EraseList.push_back(erase);
    Finish(Model, id);
    return id;
}

int32_t Editor::AddText(QPoint at, bool selected)
{
    const int32_t id = AddEntry(Model, DisplayType::Text, selected);
    textitem text;
    text.ItemNumber = id;
    text.Text = "Hello";
    text.FontName = "Arial";
    text.StartPoint = at;
    Model.TextList.push_back(text);
    Services.GenerateTextStitches(int(Model.TextList.size()) - 1, id);
    Finish(Model, id);
    return id;
}

int32_t Editor::AddSpecialityStitch(int32_t libraryNumber, QPoint at, bool selected)
{
    const int32_t id = AddEntry(Model, DisplayType::SpecialityStitch, selected);
    Model.LibraryReferences.push_back({id, libraryNumber, {at.x(), at.y(), at.x() + 2, at.y() + 2}, 1, 0});
    Finish(Model, id);
    return id;
}

displaylist& Editor::Entry(int32_t id)
{
    // Rebuilt on each call, because a test may have reordered the list since. The identifier must
    // exist, and the returned reference lasts only until the list grows or changes order.
    Model.RebuildIdIndex();
    return Model.DisplayList[size_t(Model.XRef[size_t(id)].DisplayIndex)];
}

// Sets the tool state of a press directly, without running the mouse-down code. The down point is
// in stitch cells but the rubber band is in view pixels, and the band starts hidden with both ends
// together.
void Editor::Press(QPoint from)
{
    Tools.MouseDownPoint = from;
    Tools.RubberBandStart = Host.StitchToView(from.x(), from.y());
    Tools.RubberBandEnd = Tools.RubberBandStart;
    Tools.RubberBandHidden = true;
    Tools.Dragging = true;
}

void Editor::Release(QPoint to, Qt::MouseButton button, Qt::KeyboardModifiers mods)
{
    // The button comes up on the top-left pixel of the cell, through the real mouse-up code, which
    // finds the state that Press left.
    const QPoint v = Host.StitchToView(to.x(), to.y());
    Tools.PictureMouseUp(button, mods, v.x(), v.y());
}

// The start is the log's size noted before a step. It must not exceed the present size, so it is
// of no use after an Undo that shortened the log below it.
std::vector<std::string> Editor::LogSince(size_t start) const
{
    return std::vector<std::string>(Model.UndoLog.begin() + std::ptrdiff_t(start), Model.UndoLog.end());
}
