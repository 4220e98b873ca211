// Turning objects about a stitch by tenths of a degree.
#include "editor/model/EditorModel.h"
#include "editor/model/EditorModel_Lists.h"
#include "editor/model/ObjectGeometry.h"
#include "editor/model/UndoRecordWriter.h"

// Turns one object of a given kind about a centre by rewriting its stored geometry, and logs how
// to undo that unless an undo is being replayed. The method for each kind first calls
// BeginTransform, which rebuilds the id index and then finds the object's place in its own list
// and in the display list; if either is missing, the object and the log stay as they are.
// Otherwise the undo lines are written while the object is still unturned, then the geometry
// changes, and the display item is refreshed last. RotateObject picks the method, also when
// ApplyUndoLine replays a Rotate record.
bool EditorModel::BeginTransform(int32_t kind, int32_t id, int& position, int& entry)
{
    RebuildIdIndex();
    position = FindObject(kind, id);
    entry = FindDisplayEntry(kind, id);
    return position >= 0 && entry >= 0;
}

namespace {

// The fields go out as id, centre, angle, the order in which ApplyUndoLine reads them back;
// another order here would turn objects by a coordinate.
std::string RotateRecord(int32_t id, int32_t cx, int32_t cy, int32_t angle)
{
    return UndoRecordWriter("Rotate,").Int(id).Int(cx).Int(cy).Int(angle).Take();
}

} // namespace

// Turned points are stored as whole numbers, so an opposite turn need not give the old ones; the
// contents are saved before the turn instead.
void EditorModel::RotatePointObject(int32_t id, int32_t angle, int32_t cx, int32_t cy)
{
    int p, d;
    if (!BeginTransform(DisplayType::PencilObject, id, p, d))
        return;
    // A replay calls this same method with UndoInProgress set and must not add lines to the log it
    // is consuming. The title goes first because UndoClick reads the log backwards and stops at
    // it.
    if (!UndoInProgress) {
        if (RecordUndoTitles)
            AddUndoTitle("Rotate Pencil Object");
        SavePointContentsForUndo(id);
        DeselectForUndo(d);
    }
    const double degrees = ReduceAngleDegrees(angle);
    for (QPoint& point : PointList[size_t(p)].Points)
        point = RotatePointAboutCentre(degrees, cx, cy, point.x(), point.y());
    RefreshDisplayItem(id);
}

void EditorModel::RotateLineObject(int32_t id, int32_t angle, int32_t cx, int32_t cy)
{
    int p, d;
    if (!BeginTransform(DisplayType::Line, id, p, d))
        return;
    if (!UndoInProgress) {
        if (RecordUndoTitles)
            AddUndoTitle("Rotate Line");
        // The log holds the opposite turn about the same centre: 900 about (10, 10) is written as
        // -900 about (10, 10), and the replay passes it straight back to this method.
        AddUndoRecord(RotateRecord(id, cx, cy, -angle));
        DeselectForUndo(d);
    }
    const double degrees = ReduceAngleDegrees(angle);
    lineitem& line = LineList[size_t(p)];
    line.Start = RotatePointAboutCentre(degrees, cx, cy, line.Start.x(), line.Start.y());
    line.End = RotatePointAboutCentre(degrees, cx, cy, line.End.x(), line.End.y());
    // Must come after both ends are stored, since the call gets only the list position and the id
    // and so works on the line as it then stands.
    services_.GenerateLineStitches(p, id);
    RefreshDisplayItem(id);
}

void EditorModel::RotatePolyLineObject(int32_t id, int32_t angle, int32_t cx, int32_t cy)
{
    int p, d;
    if (!BeginTransform(DisplayType::PolyLine, id, p, d))
        return;
    if (!UndoInProgress) {
        if (RecordUndoTitles)
            AddUndoTitle("Rotate Polyline");
        SavePolyLineContentsForUndo(id);
        DeselectForUndo(d);
    }
    const double degrees = ReduceAngleDegrees(angle);
    for (QPoint& corner : PolyLineList[size_t(p)].Corners)
        corner = RotatePointAboutCentre(degrees, cx, cy, corner.x(), corner.y());
    // The corners alone were turned above; the stitches are generated again from them rather than
    // turned one by one.
    services_.GeneratePolyLineStitches(p, id);
    RefreshDisplayItem(id);
}

void EditorModel::RotateFreeFormObject(int32_t id, int32_t angle, int32_t cx, int32_t cy)
{
    int p, d;
    if (!BeginTransform(DisplayType::FreeForm, id, p, d))
        return;
    if (!UndoInProgress) {
        if (RecordUndoTitles)
            AddUndoTitle("Rotate Free-Form Shape");
        SaveFreeFormContentsForUndo(id);
        DeselectForUndo(d);
    }
    const double degrees = ReduceAngleDegrees(angle);
    for (QPoint& corner : FreeFormList[size_t(p)].Corners)
        corner = RotatePointAboutCentre(degrees, cx, cy, corner.x(), corner.y());
    services_.GenerateFreeFormStitches(p, id);
    RefreshDisplayItem(id);
}

// The angle plays two parts: the start point turns by it, and it becomes the new absolute
// FontAngle. A text at 300 given an angle of 450 ends at 450, not 750.
void EditorModel::RotateTextObject(int32_t id, int32_t angle, int32_t cx, int32_t cy)
{
    int p, d;
    if (!BeginTransform(DisplayType::Text, id, p, d))
        return;
    textitem& text = TextList[size_t(p)];
    if (!UndoInProgress) {
        if (RecordUndoTitles)
            AddUndoTitle("Rotate Text");
        // Holds the old FontAngle itself, not a negated turn, because the replay assigns the angle
        // instead of adding it.
        AddUndoRecord(RotateRecord(id, text.StartPoint.x(), text.StartPoint.y(), text.FontAngle));
        // The record above puts the angle back but turns the start point only
        // about itself; a turn about another point also logs the whole text.
        if (text.StartPoint != QPoint(cx, cy))
            SaveTextContentsForUndo(id);
        DeselectForUndo(d);
    }
    text.StartPoint = RotatePointAboutCentre(ReduceAngleDegrees(angle), cx, cy, text.StartPoint.x(), text.StartPoint.y());
    text.FontAngle = ReduceTenths(angle);
    services_.GenerateTextStitches(p, id);
    RefreshDisplayItem(id);
}

void EditorModel::RotateFloodFillObject(int32_t id, int32_t angle, int32_t cx, int32_t cy)
{
    int p, d;
    if (!BeginTransform(DisplayType::FloodFill, id, p, d))
        return;
    if (!UndoInProgress) {
        if (RecordUndoTitles)
            AddUndoTitle("Rotate Flood Fill");
        SaveFloodFillContentsForUndo(id);
        DeselectForUndo(d);
    }
    const double degrees = ReduceAngleDegrees(angle);
    floodfillitem& fill = FloodFillList[size_t(p)];
    // The seed turns with the filled points so that it keeps its place within the fill.
    fill.SeedPoint = RotatePointAboutCentre(degrees, cx, cy, fill.SeedPoint.x(), fill.SeedPoint.y());
    for (QPoint& point : fill.Points)
        point = RotatePointAboutCentre(degrees, cx, cy, point.x(), point.y());
    RefreshDisplayItem(id);
}

void EditorModel::RotateEraseObject(int32_t id, int32_t angle, int32_t cx, int32_t cy)
{
    int p, d;
    if (!BeginTransform(DisplayType::EraseObject, id, p, d))
        return;
    if (!UndoInProgress) {
        if (RecordUndoTitles)
            AddUndoTitle("Rotate Erase Object");
        SaveEraseContentsForUndo(id);
        DeselectForUndo(d);
    }
    const double degrees = ReduceAngleDegrees(angle);
    for (pixel& stitch : EraseList[size_t(p)].Points) {
        const QPoint turned = RotatePointAboutCentre(degrees, cx, cy, stitch.X, stitch.Y);
        // An erased stitch shows the base picture beneath it, so the colour is read again at the
        // new place; the old colour would show the spot it came from.
        stitch = {turned.x(), turned.y(), BasePicture.Pixel(turned.x(), turned.y())};
    }
    RefreshDisplayItem(id);
}

namespace {

// The box keeps its size while its top-left corner turns; the shape is
// drawn turned by its Angle about that corner.
void TurnShape(stdshapeitem& shape, double degrees, int32_t angle, int32_t cx, int32_t cy)
{
    const QPoint corner = RotatePointAboutCentre(degrees, cx, cy, shape.Area.Left, shape.Area.Top);
    const int32_t width = shape.Area.Right - shape.Area.Left;
    const int32_t height = shape.Area.Bottom - shape.Area.Top;
    // Right and bottom are rebuilt from the turned corner: {10, 10, 30, 20} whose corner lands on
    // (-10, -10) becomes {-10, -10, 10, 0}, still 20 by 10.
    shape.Area = {corner.x(), corner.y(), corner.x() + width, corner.y() + height};
    // The sum is left unreduced: 3500 plus 200 is stored as 3700, and the logged turn of -200
    // brings back exactly 3500.
    shape.Angle += angle;
}

} // namespace

void EditorModel::RotateRectangleObject(int32_t id, int32_t angle, int32_t cx, int32_t cy)
{
    int p, d;
    if (!BeginTransform(DisplayType::Rectangle, id, p, d))
        return;
    if (!UndoInProgress) {
        if (RecordUndoTitles)
            AddUndoTitle("Rotate Rectangle");
        AddUndoRecord(RotateRecord(id, cx, cy, -angle));
        DeselectForUndo(d);
    }
    // The turn is passed twice, as reduced degrees for the corner and as raw tenths for the stored
    // angle.
    TurnShape(RectangleList[size_t(p)], ReduceAngleDegrees(angle), angle, cx, cy);
    services_.GenerateRectangleStitches(p, id);
    RefreshDisplayItem(id);
}

void EditorModel::RotateCircleObject(int32_t id, int32_t angle, int32_t cx, int32_t cy)
{
    int p, d;
    if (!BeginTransform(DisplayType::Circle, id, p, d))
        return;
    if (!UndoInProgress) {
        if (RecordUndoTitles)
            AddUndoTitle("Rotate Circle");
        AddUndoRecord(RotateRecord(id, cx, cy, -angle));
        DeselectForUndo(d);
    }
    TurnShape(CircleList[size_t(p)], ReduceAngleDegrees(angle), angle, cx, cy);
    services_.GenerateCircleStitches(p, id);
    RefreshDisplayItem(id);
}

// Moves the block by as much as its top-left corner travels and adds the turn to its Angle;
// placing the stitches is left to ApplyBlockTransform.
void EditorModel::RotateBlockObject(int32_t id, int32_t angle, int32_t cx, int32_t cy)
{
    int p, d;
    if (!BeginTransform(DisplayType::Block, id, p, d))
        return;
    if (!UndoInProgress) {
        if (RecordUndoTitles)
            AddUndoTitle("Rotate Block");
        SaveBlockContentsForUndo(id);
        DeselectForUndo(d);
    }
    blockitem& block = BlockList[size_t(p)];
    const QPoint corner = RotatePointAboutCentre(ReduceAngleDegrees(angle), cx, cy, block.Area.Left, block.Area.Top);
    // Must be taken before Area is overwritten. A corner going from (10, 10) to (-10, -10) gives a
    // shift of -20 both ways, which the edges, both centres and the original stitch places then
    // share.
    const int32_t sx = corner.x() - block.Area.Left;
    const int32_t sy = corner.y() - block.Area.Top;
    block.Area = {block.Area.Left + sx, block.Area.Top + sy, block.Area.Right + sx, block.Area.Bottom + sy};
    block.RotationCentre += QPoint(sx, sy);
    block.MirrorCentre += QPoint(sx, sy);
    // These places are only shifted, because the turn is held in Angle; turning them here as well
    // would count it twice.
    for (transpixel& stitch : block.Points) {
        stitch.OriginalX += sx;
        stitch.OriginalY += sy;
    }
    block.Angle += angle;
    services_.ApplyBlockTransform(p, id);
    RefreshDisplayItem(id);
}

void EditorModel::RotateBackStitchObject(int32_t id, int32_t angle, int32_t cx, int32_t cy)
{
    int p, d;
    if (!BeginTransform(DisplayType::BackStitch, id, p, d))
        return;
    if (!UndoInProgress) {
        if (RecordUndoTitles)
            AddUndoTitle("Rotate Back Stitch");
        AddUndoRecord(RotateRecord(id, cx, cy, -angle));
        DeselectForUndo(d);
    }
    const double degrees = ReduceAngleDegrees(angle);
    BackStitchData& stitch = BackStitches[size_t(p)];
    // The ends are fractional, so the floating-point turn is used; the QPoint one would pull them
    // onto whole stitches.
    const QPointF start = RotateFloatPointAboutCentre(degrees, cx, cy, stitch.StartX, stitch.StartY);
    const QPointF end = RotateFloatPointAboutCentre(degrees, cx, cy, stitch.EndX, stitch.EndY);
    stitch.StartX = float(start.x());
    stitch.StartY = float(start.y());
    stitch.EndX = float(end.x());
    stitch.EndY = float(end.y());
    RefreshDisplayItem(id);
}

// The kind must be the object's own, since each method looks the id up under one fixed kind and
// does nothing when it is not found there.
void EditorModel::RotateObject(int32_t kind, int32_t id, int32_t angle, int32_t cx, int32_t cy)
{
    switch (kind) {
    case DisplayType::PencilObject: RotatePointObject(id, angle, cx, cy); break;
    case DisplayType::Rectangle: RotateRectangleObject(id, angle, cx, cy); break;
    case DisplayType::Line: RotateLineObject(id, angle, cx, cy); break;
    case DisplayType::FreeForm: RotateFreeFormObject(id, angle, cx, cy); break;
    case DisplayType::Text: RotateTextObject(id, angle, cx, cy); break;
    case DisplayType::FloodFill: RotateFloodFillObject(id, angle, cx, cy); break;
    case DisplayType::EraseObject: RotateEraseObject(id, angle, cx, cy); break;
    case DisplayType::Circle: RotateCircleObject(id, angle, cx, cy); break;
    case DisplayType::Block: RotateBlockObject(id, angle, cx, cy); break;
    case DisplayType::PolyLine: RotatePolyLineObject(id, angle, cx, cy); break;
    case DisplayType::BackStitch: RotateBackStitchObject(id, angle, cx, cy); break;
    default: break;   // a placed speciality stitch does not turn
    }
}
