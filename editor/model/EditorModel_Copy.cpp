// Copies of single objects shifted by whole stitches, under new identifiers.
#include "editor/model/EditorModel.h"
#include "editor/model/EditorModel_Lists.h"
#include "editor/model/ObjectGeometry.h"
#include "editor/model/UndoRecordWriter.h"
#include <algorithm>
#include <climits>

namespace {

// Duplicates one stored object at an offset and hands back a display entry for the copy.
// CopyObject picks the method for the kind, and that method gives its list and a fill function to
// CopyOfKind, which finds the source, fills a fresh item, appends it to the list, has its stitches
// generated where the kind needs it and logs the undo. New numbers come from NextItemNumber, which
// the kinds share. CopyOfKind does not put the entry into DisplayList itself; it returns it to the
// caller. An entry with ItemNumber -1 means that nothing was copied.
int32_t copyXOf(const QPoint& p) { return p.x(); }
int32_t copyYOf(const QPoint& p) { return p.y(); }
// Serves stitch types with X and Y fields, such as pixel and transpixel. For a QPoint both forms
// match equally well and the plain function above wins, so this body is never built for it.
template <class P> int32_t copyXOf(const P& p) { return p.X; }
template <class P> int32_t copyYOf(const P& p) { return p.Y; }

// The box of the copy's stitches, its last stitch included; empty stitches give 0, 0, 0, 0.
template <class P> arearect InclusiveBox(const std::vector<P>& points)
{
    // Without this test an empty list would return the inverted start values below as its box.
    if (points.empty())
        return {};
    // The inverted start values let the first point set all four edges. Points (2, 5) and (4, 3)
    // give Left 2, Top 3, Right 4, Bottom 5.
    arearect box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (const P& p : points) {
        box.Left = std::min(box.Left, copyXOf(p));
        box.Top = std::min(box.Top, copyYOf(p));
        box.Right = std::max(box.Right, copyXOf(p));
        box.Bottom = std::max(box.Bottom, copyYOf(p));
    }
    return box;
}

// The overloads let CopyOfKind ask any kind for its box in the same way. Those that measure Points
// need the stitches to be there first.
arearect BoxOf(const pointitem& i) { return InclusiveBox(i.Points); }
arearect BoxOf(const lineitem& i) { return InclusiveBox(i.Points); }
arearect BoxOf(const freeformshapeitem& i) { return InclusiveBox(i.Points); }
arearect BoxOf(const floodfillitem& i) { return InclusiveBox(i.Points); }
arearect BoxOf(const textitem& i) { return InclusiveBox(i.Points); }
arearect BoxOf(const eraseitem& i) { return InclusiveBox(i.Points); }
// Shapes, blocks and speciality stitches answer with their stored Area, which the fill function
// has already shifted.
arearect BoxOf(const stdshapeitem& i) { return i.Area; }
arearect BoxOf(const blockitem& i) { return i.Area; }
arearect BoxOf(const libraryreference& i) { return i.Area; }
arearect BoxOf(const BackStitchData& i) { return BackStitchBox(i); }

QPoint shifted(QPoint p, int32_t dx, int32_t dy) { return QPoint(p.x() + dx, p.y() + dy); }
// Both corners take the same offset, so the size stays: {1, 2, 4, 6} shifted by 3, -1 becomes {4,
// 1, 7, 5}.
arearect shifted(const arearect& a, int32_t dx, int32_t dy) { return {a.Left + dx, a.Top + dy, a.Right + dx, a.Bottom + dy}; }

} // namespace

// The kind and the list must belong together: the kind goes into the entry and selects the
// generator, while the list supplies the source and receives the copy. The title has to end in X,
// because the offset is appended straight after it.
template <class T, class Fill>
displaylist EditorModel::CopyOfKind(int32_t kind, std::vector<T>& list, int32_t id, int32_t dx, int32_t dy,
                                    const char* title, Fill fill)
{
    displaylist entry;
    // This is the answer for a failed copy, and it stays in place until the copy is complete.
    entry.ItemNumber = -1;
    entry.DisplayType = kind;
    entry.UndoName = "Not Allocated";
    // The copy of the last record with the identifier.
    const auto source = std::find_if(list.rbegin(), list.rend(), [id](const T& item) { return item.ItemNumber == id; });
    // Leaving here changes nothing in the model: no number is used up, no item added and no undo
    // logged.
    if (source == list.rend())
        return entry;
    const int32_t newId = NextItemNumber;
    // Fields that fill does not set keep these initial values; the Points of a line, for example,
    // stay empty until Regenerate.
    T copy{};
    copy.ItemNumber = newId;
    // The source has to be read before push_back, which may reallocate the list and leave the
    // iterator invalid.
    fill(copy, *source);
    list.push_back(std::move(copy));
    const int position = int(list.size()) - 1;
    // A block copy arrives with its stitches already shifted, so its transform is skipped. For
    // pencil, flood fill, erase, back stitch and speciality kinds Regenerate does nothing, since
    // fill has set all their positions.
    if (kind != DisplayType::Block)
        Regenerate(kind, position, newId);
    // Must follow Regenerate: lines, polylines, free forms and texts have no stitches before it
    // and would report a box of zeros.
    entry.Area = BoxOf(list.back());
    // A copy is undone by deleting it, so the record needs only the new number. Nothing is logged
    // while an undo is running.
    if (!UndoInProgress) {
        // An offset of 3, -2 on a line gives the title "Copy Line X3 Y-2".
        if (RecordUndoTitles)
            AddUndoTitle(std::string(title) + std::to_string(dx) + " Y" + std::to_string(dy));
        AddUndoRecord(UndoRecordWriter("Delete,").Int(newId).Take());
    }
    ++NextItemNumber;
    entry.ItemNumber = newId;
    return entry;
}

// The stitches are the drawn object itself and no generator exists for them, so each one is
// shifted here.
displaylist EditorModel::CopyPointObject(int32_t id, int32_t dx, int32_t dy)
{
    return CopyOfKind(DisplayType::PencilObject, PointList, id, dx, dy, "Copy Pencil Object X",
                      [&](pointitem& copy, const pointitem& source) {
                          copy.Colour = source.Colour;
                          copy.Points.reserve(source.Points.size());
                          for (const QPoint& p : source.Points)
                              copy.Points.push_back(shifted(p, dx, dy));
                      });
}

// Only the two ends are shifted; the stitches between them come from GenerateLineStitches through
// Regenerate.
displaylist EditorModel::CopyLineObject(int32_t id, int32_t dx, int32_t dy)
{
    return CopyOfKind(DisplayType::Line, LineList, id, dx, dy, "Copy Line X", [&](lineitem& copy, const lineitem& source) {
        copy.Colour = source.Colour;
        copy.LineWidth = source.LineWidth;
        copy.Start = shifted(source.Start, dx, dy);
        copy.End = shifted(source.End, dx, dy);
    });
}

namespace {

// Serves polylines and free forms, whose lists both hold freeformshapeitem. The offsets are
// captured by value because the lambda is called after this function has returned.
auto ShapeCopier(int32_t dx, int32_t dy)
{
    return [dx, dy](freeformshapeitem& copy, const freeformshapeitem& source) {
        copy.OutlineColour = source.OutlineColour;
        copy.FillColour = source.FillColour;
        copy.LineWidth = source.LineWidth;
        copy.Closed = source.Closed;
        copy.Filled = source.Filled;
        for (const QPoint& corner : source.Corners)
            copy.Corners.push_back(shifted(corner, dx, dy));
    };
}

// Serves rectangles and circles. The angle is taken over unchanged, as a shift does not turn the
// shape.
auto StdShapeCopier(int32_t dx, int32_t dy)
{
    return [dx, dy](stdshapeitem& copy, const stdshapeitem& source) {
        copy.OutlineColour = source.OutlineColour;
        copy.FillColour = source.FillColour;
        copy.OutlineWidth = source.OutlineWidth;
        copy.Area = shifted(source.Area, dx, dy);
        copy.Shape = source.Shape;
        copy.Angle = source.Angle;
        copy.Filled = source.Filled;
    };
}

} // namespace

displaylist EditorModel::CopyPolyLineObject(int32_t id, int32_t dx, int32_t dy)
{
    return CopyOfKind(DisplayType::PolyLine, PolyLineList, id, dx, dy, "Copy Polyline X", ShapeCopier(dx, dy));
}

displaylist EditorModel::CopyFreeFormObject(int32_t id, int32_t dx, int32_t dy)
{
    return CopyOfKind(DisplayType::FreeForm, FreeFormList, id, dx, dy, "Copy Free-Form Shape X", ShapeCopier(dx, dy));
}

displaylist EditorModel::CopyRectangleObject(int32_t id, int32_t dx, int32_t dy)
{
    return CopyOfKind(DisplayType::Rectangle, RectangleList, id, dx, dy, "Copy Rectangle X", StdShapeCopier(dx, dy));
}

displaylist EditorModel::CopyCircleObject(int32_t id, int32_t dx, int32_t dy)
{
    return CopyOfKind(DisplayType::Circle, CircleList, id, dx, dy, "Copy Circle X", StdShapeCopier(dx, dy));
}

// The fill is not worked out again at the new place: the source's filled stitches are shifted as
// they are, and the seed point moves with them.
displaylist EditorModel::CopyFloodFillObject(int32_t id, int32_t dx, int32_t dy)
{
    return CopyOfKind(DisplayType::FloodFill, FloodFillList, id, dx, dy, "Copy Flood Fill X",
                      [&](floodfillitem& copy, const floodfillitem& source) {
                          copy.FillColour = source.FillColour;
                          copy.FilledColour = source.FilledColour;
                          copy.SeedPoint = shifted(source.SeedPoint, dx, dy);
                          copy.Points.reserve(source.Points.size());
                          for (const QPoint& p : source.Points)
                              copy.Points.push_back(shifted(p, dx, dy));
                      });
}

// The text, font settings and start point must be complete here, because the stitches are
// generated from the new item right after fill returns.
displaylist EditorModel::CopyTextObject(int32_t id, int32_t dx, int32_t dy)
{
    return CopyOfKind(DisplayType::Text, TextList, id, dx, dy, "Copy Text Object X", [&](textitem& copy, const textitem& source) {
        copy.Text = source.Text;
        copy.FontName = source.FontName;
        copy.TextHeight = source.TextHeight;
        copy.Bold = source.Bold;
        copy.Italic = source.Italic;
        copy.Underlined = source.Underlined;
        copy.Strikeout = source.Strikeout;
        copy.Colour = source.Colour;
        copy.FontAngle = source.FontAngle;
        copy.StartPoint = shifted(source.StartPoint, dx, dy);
    });
}

displaylist EditorModel::CopyEraseObject(int32_t id, int32_t dx, int32_t dy)
{
    return CopyOfKind(DisplayType::EraseObject, EraseList, id, dx, dy, "Copy Erase Object X",
                      [&](eraseitem& copy, const eraseitem& source) {
                          copy.Points.reserve(source.Points.size());
                          // The colour is not taken from the source stitch but read from
                          // BasePicture at the shifted position, so the copy shows what lies
                          // beneath its own place.
                          for (const pixel& p : source.Points)
                              copy.Points.push_back({p.X + dx, p.Y + dy, BasePicture.Pixel(p.X + dx, p.Y + dy, 0xFFFFFF)});
                      });
}

displaylist EditorModel::CopyBlockObject(int32_t id, int32_t dx, int32_t dy)
{
    // Shifting the source points and both centres moves every transformed
    // position by the same offset, so the transform is not applied again.
    return CopyOfKind(DisplayType::Block, BlockList, id, dx, dy, "Copy Block X", [&](blockitem& copy, const blockitem& source) {
        copy.Area = shifted(source.Area, dx, dy);
        copy.Linked = true;
        // Links stay one level deep. Copying the unlinked block 5 gives a copy linked to 5, and
        // copying that copy links to 5 again. RepairBlockLinks relies on this when it looks for
        // followers of a deleted block.
        copy.LinkedBlock = source.Linked ? source.LinkedBlock : source.ItemNumber;
        copy.RotationCentre = shifted(source.RotationCentre, dx, dy);
        copy.Angle = source.Angle;
        copy.MirrorCentre = shifted(source.MirrorCentre, dx, dy);
        copy.Axis = source.Axis;
        copy.delta = source.delta;
        copy.Points.reserve(source.Points.size());
        // X and Y must be shifted along with the original position, because CopyOfKind does not
        // run the block transform that would set them.
        for (const transpixel& p : source.Points)
            copy.Points.push_back({p.X + dx, p.Y + dy, p.OriginalX + dx, p.OriginalY + dy, p.Colour, p.Transparent});
    });
}

displaylist EditorModel::CopyBackStitchObject(int32_t id, int32_t dx, int32_t dy)
{
    return CopyOfKind(DisplayType::BackStitch, BackStitches, id, dx, dy, "Copy Back Stitch X",
                      [&](BackStitchData& copy, const BackStitchData& source) {
                          // Ends are floats, so a fractional position survives the whole-stitch
                          // offset: 2.5 shifted by 3 is 5.5.
                          copy.StartX = source.StartX + float(dx);
                          copy.StartY = source.StartY + float(dy);
                          copy.EndX = source.EndX + float(dx);
                          copy.EndY = source.EndY + float(dy);
                          copy.ThreadIndex = source.ThreadIndex;
                          copy.Colour = source.Colour;
                          copy.NumberOfThreads = source.NumberOfThreads;
                      });
}

displaylist EditorModel::CopySpecialityStitchObject(int32_t id, int32_t dx, int32_t dy)
{
    displaylist entry = CopyOfKind(DisplayType::SpecialityStitch, LibraryReferences, id, dx, dy, "Copy Speciality Stitch X",
                                   [&](libraryreference& copy, const libraryreference& source) {
                                       copy.LibraryNumber = source.LibraryNumber;
                                       copy.Area = shifted(source.Area, dx, dy);
                                       copy.UseOwnColour = source.UseOwnColour;
                                       copy.OwnColour = source.OwnColour;
                                   });
    // The label carries the new number, which is known only after the copy is made; number 12
    // gives "Speciality Stitch (12)". A failed copy keeps "Not Allocated".
    if (entry.ItemNumber >= 0)
        entry.UndoName = "Speciality Stitch (" + std::to_string(entry.ItemNumber) + ")";
    return entry;
}

displaylist EditorModel::CopyObject(int32_t kind, int32_t id, int32_t dx, int32_t dy)
{
    switch (kind) {
    case DisplayType::PencilObject: return CopyPointObject(id, dx, dy);
    case DisplayType::Rectangle: return CopyRectangleObject(id, dx, dy);
    case DisplayType::Line: return CopyLineObject(id, dx, dy);
    case DisplayType::FreeForm: return CopyFreeFormObject(id, dx, dy);
    case DisplayType::Text: return CopyTextObject(id, dx, dy);
    case DisplayType::FloodFill: return CopyFloodFillObject(id, dx, dy);
    case DisplayType::EraseObject: return CopyEraseObject(id, dx, dy);
    case DisplayType::Circle: return CopyCircleObject(id, dx, dy);
    case DisplayType::Block: return CopyBlockObject(id, dx, dy);
    case DisplayType::PolyLine: return CopyPolyLineObject(id, dx, dy);
    case DisplayType::BackStitch: return CopyBackStitchObject(id, dx, dy);
    case DisplayType::SpecialityStitch: return CopySpecialityStitchObject(id, dx, dy);
    // An unknown kind gets the same answer as an unknown identifier, so callers need to test only
    // for ItemNumber -1.
    default: {
        displaylist entry;
        entry.ItemNumber = -1;
        entry.DisplayType = kind;
        entry.UndoName = "Not Allocated";
        return entry;
    }
    }
}
