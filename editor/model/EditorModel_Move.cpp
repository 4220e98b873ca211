// Moving objects by whole stitches; each move logs the move back.
#include "editor/model/EditorModel.h"
#include "editor/model/EditorModel_Lists.h"
#include "editor/model/UndoRecordWriter.h"

// Shifts an object in place and keeps its stitches, its display area and the undo log in step.
// MoveObject selects the method for the kind. Objects built from a few defining points have those
// moved, their stitches generated again and the display entry refreshed; objects that own their
// stitches have each one shifted, and ShiftDisplayArea moves the box by the same amount. LogMove
// comes last in each method, so an identifier that is not found leaves no undo record. Regenerate
// serves the copying and mirroring code rather than the moves, which call the generators directly.
void EditorModel::LogMove(const char* titleStart, int32_t id, int32_t dx, int32_t dy)
{
    if (UndoInProgress)
        return;
    if (RecordUndoTitles)
        AddUndoTitle(std::string(titleStart) + std::to_string(dx) + " Y" + std::to_string(dy));
    // Moving object 7 by 3, -2 logs 7, -3, 2. The title above shows the offset of the move itself,
    // not the reverse.
    AddUndoRecord(UndoRecordWriter("Move,").Int(id).Int(-dx).Int(-dy).Take());
}

// Suits objects whose stitches all moved by the same offset, where the box keeps its size and need
// not be measured again. A missing display entry is tolerated.
void EditorModel::ShiftDisplayArea(int32_t kind, int32_t id, int32_t dx, int32_t dy)
{
    const int d = FindDisplayEntry(kind, id);
    if (d < 0)
        return;
    arearect& a = DisplayList[size_t(d)].Area;
    // The new rectangle is complete before it is assigned, so the reads of a on the right still
    // see the old edges.
    a = {a.Left + dx, a.Top + dy, a.Right + dx, a.Bottom + dy};
}

// Here index is the position in the kind's list and id the object's number; the caller must have
// the item in the list already. Kinds without a case carry their own positions and need no
// generated stitches, so they pass through unchanged.
void EditorModel::Regenerate(int32_t kind, int index, int32_t id)
{
    switch (kind) {
    case DisplayType::Line: services_.GenerateLineStitches(index, id); break;
    case DisplayType::PolyLine: services_.GeneratePolyLineStitches(index, id); break;
    case DisplayType::FreeForm: services_.GenerateFreeFormStitches(index, id); break;
    case DisplayType::Text: services_.GenerateTextStitches(index, id); break;
    case DisplayType::Rectangle: services_.GenerateRectangleStitches(index, id); break;
    case DisplayType::Circle: services_.GenerateCircleStitches(index, id); break;
    case DisplayType::Block: services_.ApplyBlockTransform(index, id); break;
    default: break;
    }
}

namespace {

// Returns the moved point and does not alter the one passed in, so callers have to assign the
// result back.
QPoint movedBy(QPoint p, int32_t dx, int32_t dy) { return QPoint(p.x() + dx, p.y() + dy); }
arearect movedBy(const arearect& a, int32_t dx, int32_t dy) { return {a.Left + dx, a.Top + dy, a.Right + dx, a.Bottom + dy}; }

} // namespace

void EditorModel::MovePointObject(int32_t id, int32_t dx, int32_t dy)
{
    const int p = FindObject(DisplayType::PencilObject, id);
    if (p < 0)
        return;
    for (QPoint& point : PointList[size_t(p)].Points)
        point = movedBy(point, dx, dy);
    // No generator is involved, so the display box can follow by plain offset.
    ShiftDisplayArea(DisplayType::PencilObject, id, dx, dy);
    LogMove("Move Point X", id, dx, dy);
}

void EditorModel::MoveLineObject(int32_t id, int32_t dx, int32_t dy)
{
    const int p = FindObject(DisplayType::Line, id);
    if (p < 0)
        return;
    lineitem& line = LineList[size_t(p)];
    line.Start = movedBy(line.Start, dx, dy);
    line.End = movedBy(line.End, dx, dy);
    // Needs the moved ends; run earlier, it would rebuild the line at the old place. The display
    // entry is refreshed after it so that it reflects the new stitches.
    services_.GenerateLineStitches(p, id);
    RefreshDisplayItem(id);
    LogMove("Move Line X", id, dx, dy);
}

void EditorModel::MovePolyLineObject(int32_t id, int32_t dx, int32_t dy)
{
    const int p = FindObject(DisplayType::PolyLine, id);
    if (p < 0)
        return;
    // Only the corners are moved, because the stitches are generated again from them just below.
    for (QPoint& corner : PolyLineList[size_t(p)].Corners)
        corner = movedBy(corner, dx, dy);
    services_.GeneratePolyLineStitches(p, id);
    RefreshDisplayItem(id);
    LogMove("Move Polyline X", id, dx, dy);
}

void EditorModel::MoveFreeFormObject(int32_t id, int32_t dx, int32_t dy)
{
    const int p = FindObject(DisplayType::FreeForm, id);
    if (p < 0)
        return;
    for (QPoint& corner : FreeFormList[size_t(p)].Corners)
        corner = movedBy(corner, dx, dy);
    services_.GenerateFreeFormStitches(p, id);
    RefreshDisplayItem(id);
    LogMove("Move Free-Form Shape X", id, dx, dy);
}

// The fill is moved as a finished set of stitches and not spread again, so its form is independent
// of what lies around the new place. The seed point keeps its position relative to them.
void EditorModel::MoveFloodFillObject(int32_t id, int32_t dx, int32_t dy)
{
    const int p = FindObject(DisplayType::FloodFill, id);
    if (p < 0)
        return;
    floodfillitem& fill = FloodFillList[size_t(p)];
    fill.SeedPoint = movedBy(fill.SeedPoint, dx, dy);
    for (QPoint& point : fill.Points)
        point = movedBy(point, dx, dy);
    ShiftDisplayArea(DisplayType::FloodFill, id, dx, dy);
    LogMove("Move FloodFill X", id, dx, dy);
}

void EditorModel::MoveTextObject(int32_t id, int32_t dx, int32_t dy)
{
    const int p = FindObject(DisplayType::Text, id);
    if (p < 0)
        return;
    // The start point is the one position a text defines; its stitches follow from it when they
    // are generated again.
    TextList[size_t(p)].StartPoint = movedBy(TextList[size_t(p)].StartPoint, dx, dy);
    services_.GenerateTextStitches(p, id);
    RefreshDisplayItem(id);
    LogMove("Move Text X", id, dx, dy);
}

void EditorModel::MoveRectangleObject(int32_t id, int32_t dx, int32_t dy)
{
    const int p = FindObject(DisplayType::Rectangle, id);
    if (p < 0)
        return;
    // Shifting both corners of the box keeps the size, and the angle is not touched, so the shape
    // is the same at its new place.
    RectangleList[size_t(p)].Area = movedBy(RectangleList[size_t(p)].Area, dx, dy);
    services_.GenerateRectangleStitches(p, id);
    RefreshDisplayItem(id);
    LogMove("Move Rectangle X", id, dx, dy);
}

void EditorModel::MoveCircleObject(int32_t id, int32_t dx, int32_t dy)
{
    const int p = FindObject(DisplayType::Circle, id);
    if (p < 0)
        return;
    CircleList[size_t(p)].Area = movedBy(CircleList[size_t(p)].Area, dx, dy);
    services_.GenerateCircleStitches(p, id);
    RefreshDisplayItem(id);
    LogMove("Move Ellipse/Circle X", id, dx, dy);
}

void EditorModel::MoveBackStitchObject(int32_t id, int32_t dx, int32_t dy)
{
    const int p = FindObject(DisplayType::BackStitch, id);
    if (p < 0)
        return;
    // A back stitch is just its two ends, with no stitch list to rebuild, so refreshing the
    // display entry is enough. Adding whole numbers keeps the fractional part of each end.
    BackStitchData& stitch = BackStitches[size_t(p)];
    stitch.StartX += float(dx);
    stitch.EndX += float(dx);
    stitch.StartY += float(dy);
    stitch.EndY += float(dy);
    RefreshDisplayItem(id);
    LogMove("Move Back Stitch X", id, dx, dy);
}

void EditorModel::MoveSpecialityStitchObject(int32_t id, int32_t dx, int32_t dy)
{
    const int p = FindObject(DisplayType::SpecialityStitch, id);
    if (p < 0)
        return;
    // The placed box is the one position stored here, and no generator runs for this kind.
    LibraryReferences[size_t(p)].Area = movedBy(LibraryReferences[size_t(p)].Area, dx, dy);
    RefreshDisplayItem(id);
    LogMove("Move Speciality Stitch X", id, dx, dy);
}

void EditorModel::MoveEraseObject(int32_t id, int32_t dx, int32_t dy)
{
    const int p = FindObject(DisplayType::EraseObject, id);
    if (p < 0)
        return;
    // An erase object shows the base picture beneath its new place.
    for (pixel& stitch : EraseList[size_t(p)].Points) {
        stitch.X += dx;
        stitch.Y += dy;
        // Must follow the two shifts above, or the colour would be read at the old place. Moving
        // back reads the base picture again, so the undo record needs no colours.
        stitch.Colour = BasePicture.Pixel(stitch.X, stitch.Y);
    }
    ShiftDisplayArea(DisplayType::EraseObject, id, dx, dy);
    LogMove("Move Erase Object X", id, dx, dy);
}

// The transform is not run here, so the stitches are shifted directly. Blocks linked to this one
// are left where they are.
void EditorModel::MoveBlockObject(int32_t id, int32_t dx, int32_t dy)
{
    const int p = FindObject(DisplayType::Block, id);
    if (p < 0)
        return;
    // Source positions and both centres move together, so the block's
    // transform gives the moved positions; delta stays.
    blockitem& block = BlockList[size_t(p)];
    block.Area = movedBy(block.Area, dx, dy);
    block.RotationCentre = movedBy(block.RotationCentre, dx, dy);
    block.MirrorCentre = movedBy(block.MirrorCentre, dx, dy);
    for (transpixel& stitch : block.Points) {
        stitch.X += dx;
        stitch.Y += dy;
        // The original positions must keep pace with X and Y, since a later transform would
        // otherwise start from the old place.
        stitch.OriginalX += dx;
        stitch.OriginalY += dy;
    }
    ShiftDisplayArea(DisplayType::Block, id, dx, dy);
    LogMove("Move Block X", id, dx, dy);
}

// A kind without a case is ignored. An offset of 0, 0 is not filtered out and is logged like
// another move.
void EditorModel::MoveObject(int32_t kind, int32_t id, int32_t dx, int32_t dy)
{
    switch (kind) {
    case DisplayType::PencilObject: MovePointObject(id, dx, dy); break;
    case DisplayType::Rectangle: MoveRectangleObject(id, dx, dy); break;
    case DisplayType::Line: MoveLineObject(id, dx, dy); break;
    case DisplayType::FreeForm: MoveFreeFormObject(id, dx, dy); break;
    case DisplayType::Text: MoveTextObject(id, dx, dy); break;
    case DisplayType::FloodFill: MoveFloodFillObject(id, dx, dy); break;
    case DisplayType::EraseObject: MoveEraseObject(id, dx, dy); break;
    case DisplayType::Circle: MoveCircleObject(id, dx, dy); break;
    case DisplayType::Block: MoveBlockObject(id, dx, dy); break;
    case DisplayType::PolyLine: MovePolyLineObject(id, dx, dy); break;
    case DisplayType::BackStitch: MoveBackStitchObject(id, dx, dy); break;
    case DisplayType::SpecialityStitch: MoveSpecialityStitchObject(id, dx, dy); break;
    default: break;
    }
}
