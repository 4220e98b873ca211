// Mirrored copies: the source stays, its mirror image is added on top.
#include "editor/model/EditorModel.h"
#include "editor/model/EditorModel_Lists.h"
#include "editor/model/ObjectGeometry.h"
#include "editor/model/UndoRecordWriter.h"

// Adds a mirrored duplicate of an object and draws it last. MirrorCopyObject selects the method
// for the kind, which passes a fill function to MirrorOfKind; that function sets the mirrored
// geometry, and MirrorOfKind handles the number, undo log, stitches and display entry. Unlike the
// copying methods, which return an entry, it appends to DisplayList itself and returns nothing.
// The steps depend on their order: the item must be in its list before Regenerate, and in
// DisplayList before RefreshDisplayItem. If BeginTransform returns false, nothing is added.
template <class T, class Fill>
void EditorModel::MirrorOfKind(int32_t kind, std::vector<T>& list, int32_t id, const char* title, Fill fill)
{
    int p, d;
    if (!BeginTransform(kind, id, p, d))
        return;
    // NextItemNumber is read here but raised only near the end, so the undo record, the item and
    // the display entry share one number.
    const int32_t newId = NextItemNumber;
    if (!UndoInProgress) {
        if (RecordUndoTitles)
            AddUndoTitle(title);
        // Undoing a mirror removes the new object; the source needs no restoring because it is
        // only read.
        AddUndoRecord(UndoRecordWriter("Delete,").Int(newId).Take());
        DeselectForUndo(d);
    }
    T copy{};
    copy.ItemNumber = newId;
    // The source is a reference into the same list, so it has to be read before push_back can move
    // the elements.
    fill(copy, list[size_t(p)]);
    list.push_back(std::move(copy));
    Regenerate(kind, int(list.size()) - 1, newId);
    displaylist entry;
    entry.ItemNumber = newId;
    entry.DisplayType = kind;
    // Appending puts the copy at the end of the drawing order, above the existing objects.
    DisplayList.push_back(std::move(entry));
    ++NextItemNumber;
    // Comes last, when the item, its stitches and its display entry all exist.
    RefreshDisplayItem(newId);
}

// Regenerate has no case for pencil objects, so the stitches are mirrored one by one here.
void EditorModel::MirrorCopyPointObject(int32_t id, int32_t axis, int32_t cx, int32_t cy)
{
    MirrorOfKind(DisplayType::PencilObject, PointList, id, "Mirror Pencil Object", [&](pointitem& copy, const pointitem& source) {
        copy.Colour = source.Colour;
        copy.Points.reserve(source.Points.size());
        for (const QPoint& p : source.Points)
            copy.Points.push_back(MirrorPointAboutLine(axis, cx, cy, p.x(), p.y()));
    });
}

// Only the ends are mirrored. The stitches are generated anew between them instead of being
// mirrored themselves.
void EditorModel::MirrorCopyLineObject(int32_t id, int32_t axis, int32_t cx, int32_t cy)
{
    MirrorOfKind(DisplayType::Line, LineList, id, "Mirror Line", [&](lineitem& copy, const lineitem& source) {
        copy.Colour = source.Colour;
        copy.LineWidth = source.LineWidth;
        copy.Start = MirrorPointAboutLine(axis, cx, cy, source.Start.x(), source.Start.y());
        copy.End = MirrorPointAboutLine(axis, cx, cy, source.End.x(), source.End.y());
    });
}

namespace {

// Shared by polylines and free forms. Capturing by value is needed because the lambda outlives
// this function's parameters.
auto ShapeMirror(int32_t axis, int32_t cx, int32_t cy)
{
    return [=](freeformshapeitem& copy, const freeformshapeitem& source) {
        copy.OutlineColour = source.OutlineColour;
        copy.FillColour = source.FillColour;
        copy.LineWidth = source.LineWidth;
        copy.Closed = source.Closed;
        copy.Filled = source.Filled;
        for (const QPoint& corner : source.Corners)
            copy.Corners.push_back(MirrorPointAboutLine(axis, cx, cy, corner.x(), corner.y()));
    };
}

// Rectangles and ellipses land on the mirrored stitches of their box; the
// turn is mirrored too, kept at or above 0.
auto StdShapeMirror(int32_t axis, int32_t cx, int32_t cy)
{
    return [=](stdshapeitem& copy, const stdshapeitem& source) {
        copy.OutlineColour = source.OutlineColour;
        copy.FillColour = source.FillColour;
        copy.OutlineWidth = source.OutlineWidth;
        copy.Shape = source.Shape;
        copy.Filled = source.Filled;
        copy.Area = MirrorStitchRectAboutLine(axis, cx, cy, source.Area);
        // Mirroring reverses the direction of the turn. A full turn is 3600, so 450 becomes -450
        // and is then raised to 3150.
        copy.Angle = -source.Angle;
        // The division rounds up to the number of full turns needed: for -4000 it is (4000 + 3599)
        // / 3600 = 2, giving 3200, and for -3600 it is 1, giving 0. A result that is already
        // positive is left as it is.
        if (copy.Angle < 0)
            copy.Angle += ((-copy.Angle + 3599) / 3600) * 3600;
    };
}

} // namespace

void EditorModel::MirrorCopyPolyLineObject(int32_t id, int32_t axis, int32_t cx, int32_t cy)
{
    MirrorOfKind(DisplayType::PolyLine, PolyLineList, id, "Mirror Polyline", ShapeMirror(axis, cx, cy));
}

void EditorModel::MirrorCopyFreeFormObject(int32_t id, int32_t axis, int32_t cx, int32_t cy)
{
    MirrorOfKind(DisplayType::FreeForm, FreeFormList, id, "Mirror Free-Form Shape", ShapeMirror(axis, cx, cy));
}

void EditorModel::MirrorCopyRectangleObject(int32_t id, int32_t axis, int32_t cx, int32_t cy)
{
    MirrorOfKind(DisplayType::Rectangle, RectangleList, id, "Mirror Rectangle", StdShapeMirror(axis, cx, cy));
}

void EditorModel::MirrorCopyCircleObject(int32_t id, int32_t axis, int32_t cx, int32_t cy)
{
    MirrorOfKind(DisplayType::Circle, CircleList, id, "Mirror Ellipse/Circle", StdShapeMirror(axis, cx, cy));
}

// Seed point and filled stitches are mirrored together; the fill is not run again, so the mirrored
// area keeps the source's outline even where the surroundings differ.
void EditorModel::MirrorCopyFloodFillObject(int32_t id, int32_t axis, int32_t cx, int32_t cy)
{
    MirrorOfKind(DisplayType::FloodFill, FloodFillList, id, "Mirror Flood Fill", [&](floodfillitem& copy, const floodfillitem& source) {
        copy.FillColour = source.FillColour;
        copy.FilledColour = source.FilledColour;
        copy.SeedPoint = MirrorPointAboutLine(axis, cx, cy, source.SeedPoint.x(), source.SeedPoint.y());
        copy.Points.reserve(source.Points.size());
        for (const QPoint& p : source.Points)
            copy.Points.push_back(MirrorPointAboutLine(axis, cx, cy, p.x(), p.y()));
    });
}

void EditorModel::MirrorCopyEraseObject(int32_t id, int32_t axis, int32_t cx, int32_t cy)
{
    MirrorOfKind(DisplayType::EraseObject, EraseList, id, "Mirror Erase Object", [&](eraseitem& copy, const eraseitem& source) {
        copy.Points.reserve(source.Points.size());
        // Each stitch takes its colour from BasePicture at the mirrored position, not from the
        // source stitch, since it shows the base picture beneath it.
        for (const pixel& p : source.Points) {
            const QPoint m = MirrorPointAboutLine(axis, cx, cy, p.X, p.Y);
            copy.Points.push_back({m.x(), m.y(), BasePicture.Pixel(m.x(), m.y())});
        }
    });
}

void EditorModel::MirrorCopyBackStitchObject(int32_t id, int32_t axis, int32_t cx, int32_t cy)
{
    MirrorOfKind(DisplayType::BackStitch, BackStitches, id, "Mirror BackStitch", [&](BackStitchData& copy, const BackStitchData& source) {
        // The float variant keeps ends that lie between whole stitches from being rounded. Its
        // result is narrowed from QPointF's coordinates back to float.
        const QPointF start = MirrorFloatPointAboutLine(axis, cx, cy, source.StartX, source.StartY);
        const QPointF end = MirrorFloatPointAboutLine(axis, cx, cy, source.EndX, source.EndY);
        copy.StartX = float(start.x());
        copy.StartY = float(start.y());
        copy.EndX = float(end.x());
        copy.EndY = float(end.y());
        copy.Colour = source.Colour;
        copy.NumberOfThreads = source.NumberOfThreads;
    });
}

void EditorModel::MirrorCopyBlockObject(int32_t id, int32_t axis, int32_t cx, int32_t cy)
{
    MirrorOfKind(DisplayType::Block, BlockList, id, "Mirror Block", [&](blockitem& copy, const blockitem& source) {
        // A block mirrored on both axes is a half turn.
        const bool bothAxes = (source.Axis == 0 && axis == 1) || (source.Axis == 1 && axis == 0);
        // Only the top-left corner is mirrored, and the distance it travels becomes the shift for
        // the whole block. If Left goes from 10 to 30, sx is 20 and a box from 10 to 14 becomes 30
        // to 34. The box keeps its size; the flip itself is expressed through Axis and Angle.
        const QPoint corner = MirrorPointAboutLine(axis, cx, cy, source.Area.Left, source.Area.Top);
        const int32_t sx = corner.x() - source.Area.Left;
        const int32_t sy = corner.y() - source.Area.Top;
        copy.Area = {source.Area.Left + sx, source.Area.Top + sy, source.Area.Right + sx, source.Area.Bottom + sy};
        copy.RotationCentre = source.RotationCentre + QPoint(sx, sy);
        copy.MirrorCentre = source.MirrorCentre + QPoint(sx, sy);
        copy.delta = source.delta;
        copy.Linked = true;
        // Links to the source's master when the source is itself a follower, so no chain of links
        // arises.
        copy.LinkedBlock = source.Linked ? source.LinkedBlock : source.ItemNumber;
        // A half turn is 1800, so a source at 450 mirrored on the other axis gets 2250.
        copy.Angle = source.Angle + (bothAxes ? 1800 : 0);
        // The value 2 stands for no mirroring. A source with Axis 0 mirrored on 0 is flipped back
        // and gets 2; mirrored on 1 it gets 2 plus the half turn; a source with 2 simply takes the
        // new axis.
        copy.Axis = bothAxes || source.Axis == axis ? 2 : axis;
        copy.Points.reserve(source.Points.size());
        // Only the original positions are shifted. X and Y are carried over as they were, because
        // Regenerate applies the block transform afterwards, which the plain copy of a block
        // leaves out.
        for (const transpixel& p : source.Points)
            copy.Points.push_back({p.X, p.Y, p.OriginalX + sx, p.OriginalY + sy, p.Colour, p.Transparent});
    });
}

// A kind without a case adds no object and logs no undo.
void EditorModel::MirrorCopyObject(int32_t kind, int32_t id, int32_t axis, int32_t cx, int32_t cy)
{
    switch (kind) {
    case DisplayType::PencilObject: MirrorCopyPointObject(id, axis, cx, cy); break;
    case DisplayType::Rectangle: MirrorCopyRectangleObject(id, axis, cx, cy); break;
    case DisplayType::Line: MirrorCopyLineObject(id, axis, cx, cy); break;
    case DisplayType::FreeForm: MirrorCopyFreeFormObject(id, axis, cx, cy); break;
    case DisplayType::FloodFill: MirrorCopyFloodFillObject(id, axis, cx, cy); break;
    case DisplayType::EraseObject: MirrorCopyEraseObject(id, axis, cx, cy); break;
    case DisplayType::Circle: MirrorCopyCircleObject(id, axis, cx, cy); break;
    case DisplayType::Block: MirrorCopyBlockObject(id, axis, cx, cy); break;
    case DisplayType::PolyLine: MirrorCopyPolyLineObject(id, axis, cx, cy); break;
    case DisplayType::BackStitch: MirrorCopyBackStitchObject(id, axis, cx, cy); break;
    default: break;   // texts and placed speciality stitches have no mirror image
    }
}
