// Recolouring objects; each setter logs the colours it replaces.
#include "editor/model/EditorModel.h"
#include "editor/model/EditorModel_Lists.h"
#include "editor/model/UndoRecordWriter.h"
#include <algorithm>

// The setters that take an identifier share this course: find the object through the index, log
// its present colour, then overwrite it. An identifier the index cannot confirm changes nothing
// and logs nothing.
void EditorModel::SetPointColour(int32_t id, int32_t colour)
{
    const int p = FindObject(DisplayType::PencilObject, id);
    if (p < 0)
        return;
    // A replay must not add to the log it is working through. With RecordUndoTitles off the record
    // is still written, but it joins the step of the last title above it, so the caller has to
    // have written that title.
    if (!UndoInProgress) {
        if (RecordUndoTitles)
            AddUndoTitle("Change Pencil Object Colour");
        // Must come before the assignment, as it reads the old value: recolouring object 12 from
        // 255 to 0 logs 12 and 255.
        AddUndoRecord(UndoRecordWriter("Point,Colour,").Int(id).Int(PointList[size_t(p)].Colour).Take());
    }
    PointList[size_t(p)].Colour = colour;
    // The same flag holds back the redraw, so a caller that turns titles off to recolour several
    // objects redraws once itself at the end.
    if (RecordUndoTitles)
        services_.RedrawImage();
}

void EditorModel::SetLineColour(int32_t id, int32_t colour)
{
    const int p = FindObject(DisplayType::Line, id);
    if (p < 0)
        return;
    if (!UndoInProgress) {
        if (RecordUndoTitles)
            AddUndoTitle("Change Line Colour");
        AddUndoRecord(UndoRecordWriter("Line,Colour,").Int(id).Int(LineList[size_t(p)].Colour).Take());
    }
    LineList[size_t(p)].Colour = colour;
    // The order matters: the colour is set before the stitches are generated, and the display
    // entry is refreshed last because its box is taken from those stitches.
    services_.GenerateLineStitches(p, id);
    RefreshDisplayItem(id);
    if (RecordUndoTitles)
        services_.RedrawImage();
}

void EditorModel::SetPolyLineColour(int32_t id, int32_t colour)
{
    const int p = FindObject(DisplayType::PolyLine, id);
    if (p < 0)
        return;
    if (!UndoInProgress) {
        if (RecordUndoTitles)
            AddUndoTitle("Change Polyline Colour");
        // A full contents record with fields and stitches, where lines log just their colour. It
        // has to be taken before OutlineColour changes.
        SavePolyLineContentsForUndo(id);
    }
    // Only the outline colour is replaced; the record's FillColour stays as it was.
    PolyLineList[size_t(p)].OutlineColour = colour;
    services_.GeneratePolyLineStitches(p, id);
    RefreshDisplayItem(id);
    if (RecordUndoTitles)
        services_.RedrawImage();
}

void EditorModel::SetTextColour(int32_t id, int32_t colour)
{
    const int p = FindObject(DisplayType::Text, id);
    if (p < 0)
        return;
    if (!UndoInProgress) {
        if (RecordUndoTitles)
            AddUndoTitle("Change Text Colour");
        // Only the colour is logged, not the stitches that are about to be generated again.
        AddUndoRecord(UndoRecordWriter("Text,Colour,").Int(id).Int(TextList[size_t(p)].Colour).Take());
    }
    TextList[size_t(p)].Colour = colour;
    services_.GenerateTextStitches(p, id);
    RefreshDisplayItem(id);
    if (RecordUndoTitles)
        services_.RedrawImage();
}

void EditorModel::SetRectangleColour(int32_t id, int32_t outline, int32_t fill)
{
    const int p = FindObject(DisplayType::Rectangle, id);
    if (p < 0)
        return;
    stdshapeitem& shape = RectangleList[size_t(p)];
    if (!UndoInProgress) {
        if (RecordUndoTitles)
            AddUndoTitle("Change Rectangle Colour");
        // Both old colours go into one record, outline first and fill second, even when only one
        // of them differs from the new value.
        AddUndoRecord(UndoRecordWriter("Rectangle,Colour,").Int(id).Int(shape.OutlineColour).Int(shape.FillColour).Take());
    }
    shape.OutlineColour = outline;
    shape.FillColour = fill;
    services_.GenerateRectangleStitches(p, id);
    RefreshDisplayItem(id);
    if (RecordUndoTitles)
        services_.RedrawImage();
}

void EditorModel::SetCircleColour(int32_t id, int32_t outline, int32_t fill)
{
    const int p = FindObject(DisplayType::Circle, id);
    if (p < 0)
        return;
    stdshapeitem& shape = CircleList[size_t(p)];
    if (!UndoInProgress) {
        if (RecordUndoTitles)
            AddUndoTitle("Change Circle Colour");
        // The same layout as for rectangles under its own keyword: circle 12 with outline 0 and
        // fill 255 logs 12, 0, 255.
        AddUndoRecord(UndoRecordWriter("Circle,Colour,").Int(id).Int(shape.OutlineColour).Int(shape.FillColour).Take());
    }
    shape.OutlineColour = outline;
    shape.FillColour = fill;
    services_.GenerateCircleStitches(p, id);
    RefreshDisplayItem(id);
    if (RecordUndoTitles)
        services_.RedrawImage();
}

void EditorModel::SetFreeFormColour(int32_t id, int32_t outline, int32_t fill)
{
    const int p = FindObject(DisplayType::FreeForm, id);
    if (p < 0)
        return;
    if (!UndoInProgress) {
        if (RecordUndoTitles)
            AddUndoTitle("Change Free-Form Shape Colour");
        // One snapshot covers both colours and the present stitches, so it is written before
        // either assignment.
        SaveFreeFormContentsForUndo(id);
    }
    FreeFormList[size_t(p)].OutlineColour = outline;
    FreeFormList[size_t(p)].FillColour = fill;
    services_.GenerateFreeFormStitches(p, id);
    RefreshDisplayItem(id);
    if (RecordUndoTitles)
        services_.RedrawImage();
}

// No stitches are generated and the display entry is not refreshed, since a new colour leaves the
// back stitch where it is.
void EditorModel::SetBackStitchColour(int32_t id, int32_t colour)
{
    const int p = FindObject(DisplayType::BackStitch, id);
    if (p < 0)
        return;
    if (!UndoInProgress) {
        if (RecordUndoTitles)
            AddUndoTitle("Change Back Stitch Colour");
        AddUndoRecord(UndoRecordWriter("BackStitch,Colour,").Int(id).Int(BackStitches[size_t(p)].Colour).Take());
    }
    BackStitches[size_t(p)].Colour = colour;   // ThreadIndex stays
    if (RecordUndoTitles)
        services_.RedrawImage();
}

void EditorModel::SetSpecialityStitchColour(int32_t id, int32_t colour)
{
    const int p = FindObject(DisplayType::SpecialityStitch, id);
    if (p < 0)
        return;
    if (!UndoInProgress) {
        if (RecordUndoTitles)
            AddUndoTitle("Change Speciality Stitch Colour");
        // The change touches two fields, the flag and the colour. The full record keeps both old
        // values, so it also tells whether the object had a colour of its own before.
        SaveSpecialityStitchContentsForUndo(id);
    }
    LibraryReferences[size_t(p)].UseOwnColour = 1;
    LibraryReferences[size_t(p)].OwnColour = colour;
    if (RecordUndoTitles)
        services_.RedrawImage();
}

void EditorModel::SetFloodFillColour(int32_t id, int32_t colour)
{
    const int p = FindObject(DisplayType::FloodFill, id);
    if (p < 0)
        return;
    if (!UndoInProgress) {
        if (RecordUndoTitles)
            AddUndoTitle("Change Flood Fill Colour");
        AddUndoRecord(UndoRecordWriter("FloodFill,Colour,").Int(id).Int(FloodFillList[size_t(p)].FillColour).Take());
    }
    FloodFillList[size_t(p)].FillColour = colour;   // the filled stitches stay
    // Unlike the other setters by identifier, this one redraws even when RecordUndoTitles is off.
    services_.RedrawImage();
}

// Recolours one object only: the selected flood fill that comes first in the display list, which
// is the rearmost. Further selected ones keep their colours. Both lists are searched directly, so
// the index plays no part.
void EditorModel::SetSelectedFloodFillColour(int32_t colour)
{
    const auto entry = std::find_if(DisplayList.begin(), DisplayList.end(), [](const displaylist& e) {
        return e.Selected && e.DisplayType == DisplayType::FloodFill;
    });
    if (entry == DisplayList.end())
        return;
    const int32_t id = entry->ItemNumber;
    const auto fill = std::find_if(FloodFillList.begin(), FloodFillList.end(), [id](const floodfillitem& f) { return f.ItemNumber == id; });
    // A selected entry without its object ends here, before a title is written, so no empty step
    // is left in the log.
    if (fill == FloodFillList.end())
        return;
    // Title and record are written whatever UndoInProgress and RecordUndoTitles say, so a call
    // that finds its object forms an undo step of its own.
    AddUndoTitle("Change Flood Fill Colour");
    AddUndoRecord(UndoRecordWriter("FloodFill,Colour,").Int(id).Int(fill->FillColour).Take());
    fill->FillColour = colour;
    services_.RedrawImage();
}
