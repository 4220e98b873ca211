/*
 * Turns a press into either a new fill object or a change of drawing colour, depending on the mode
 * held in the shared tools object. Both paths sample one pixel of the composed picture, so they
 * work on what is seen and not on single objects. A fill is stored with the points it covered and
 * undone by deleting its id, while a picked colour is undone by restoring the old value. Hovering
 * only reads the picture and shows a prompt.
 */
#include "editor/tools/FillEyedropperTool.h"
#include "editor/tools/EditorTools.h"
#include "editor/tools/ToolRecords.h"
#include "editor/model/EditorModel.h"
#include "editor/model/EditorServices.h"
#include "platform/Ansi.h"
#include "platform/Cursors.h"
#include "platform/NameDirection.h"
#include "platform/PathText.h"

using toolrecords::NewEntry;
using toolrecords::Num;
using toolrecords::OnPicture;

namespace {

// "R:" 1 " G:" 2 " B:" 3 of a colour value.
QString Channels(int32_t colour)
{
    // Red sits in the lowest byte: 0x204080 gives R:128 G:64 B:32.
    return QString(" R:%1 G:%2 B:%3").arg(colour & 0xFF).arg((colour >> 8) & 0xFF).arg((colour >> 16) & 0xFF);
}

} // namespace

bool FillEyedropperTool::Handles(int32_t mode) const
{
    return mode == ToolMode::FloodFill || mode == ToolMode::Eyedropper;
}

void FillEyedropperTool::Press(const ToolPointer& pointer)
{
    if (tools_.ToolMode == ToolMode::FloodFill)
        PressFloodFill(pointer.Button, pointer.Cell);
    else
        PressEyedropper(pointer.Button, pointer.Cell);
}

void FillEyedropperTool::Move(const ToolPointer& pointer)
{
    if (tools_.ToolMode == ToolMode::Eyedropper)
        HoverEyedropper(pointer.Cell);
}

QString FillEyedropperTool::Cursor(int32_t mode) const
{
    return mode == ToolMode::FloodFill ? "FILL" : "DROPPER";
}

void FillEyedropperTool::PressFloodFill(Qt::MouseButton button, QPoint cell)
{
    const int32_t fill = ButtonColour(button);
    // Left settles the pending foreground blend, right the background one. This runs before the
    // checks below, so a press that adds no fill still settles it.
    UseColour(button != Qt::RightButton);
    const platform::Bitmap composed = Composed(true);
    if (!OnPicture(composed, cell))
        return;
    const int32_t target = composed.Pixel(cell.x(), cell.y());
    // Leaving here, before an id is taken, means that filling an area with its own colour adds
    // neither an object nor an undo step.
    if (target == fill)
        return;
    const int32_t id = Model().NextItemNumber;
    Model().DisplayList.push_back(NewEntry(id, DisplayType::FloodFill));
    floodfillitem item;
    item.ItemNumber = id;
    item.FillColour = fill;
    item.FilledColour = target;
    item.SeedPoint = cell;
    // The region grows over the picture composed before this fill existed, starting at the pressed
    // cell and following the target colour.
    item.Points = Host().GrowRegion(composed, cell, target, tools_.FillDiagonals);
    Model().FloodFillList.push_back(std::move(item));
    Model().AddUndoTitle("Add Flood Fill");
    Model().AddUndoRecord("Delete," + Num(id) + ",");
    // The display entry, the fill record and the undo record must share one id, so the counter
    // moves on only after all three are written.
    ++Model().NextItemNumber;
    Model().RebuildIdIndex();
    Model().RefreshDisplayItem(id);
    Host().RedrawImage();
}

void FillEyedropperTool::PressEyedropper(Qt::MouseButton button, QPoint cell)
{
    const platform::BusyCursor busy;
    const platform::Bitmap composed = Composed(tools_.ShowBackgroundImage);
    // Beyond the last column or row there is no colour to take.
    if (!OnPicture(composed, cell))
        return;
    const int32_t colour = composed.Pixel(cell.x(), cell.y());
    if (button == Qt::RightButton) {
        Model().AddUndoTitle("Change Background Colour");
        // The undo record has to be written before the assignment, because it carries the old
        // colour.
        Model().AddUndoRecord("Background," + Num(Model().BackgroundColour) + ",");
        Model().BackgroundColour = colour;
        // A blend still pending for this colour is dropped, so the next use of the picked colour
        // does not open the blend palette.
        tools_.BackgroundBlendPending = false;
    } else {
        Model().AddUndoTitle("Change Foreground Colour");
        Model().AddUndoRecord("Foreground," + Num(Model().ForegroundColour) + ",");
        Model().ForegroundColour = colour;
        tools_.ForegroundBlendPending = false;
    }
    Services().UpdateColourSwatches();
}

void FillEyedropperTool::HoverEyedropper(QPoint cell)
{
    const platform::Bitmap composed = Composed(tools_.ShowBackgroundImage);
    if (cell.x() >= composed.Width() || cell.y() >= composed.Height())
        return;
    const int32_t colour = composed.Pixel(cell.x(), cell.y());
    const QString title = platform::Isolated(Host().RangeTitle());
    // Plain threads are tried first, and blends only when no thread matches and blends are in use.
    // With no match the prompt stays as it was. The channels shown are those of the palette entry.
    if (const DMCColourData* thread = Host().PaletteEntry(colour, false)) {
        Host().ShowPrompt(title + platform::TextFromStored(thread->Number) + " " +
                          platform::TextFromStored(thread->Name) + Channels(thread->Colour));
        Host().StartPromptTimer();
    } else if (Host().UseBlends()) {
        if (const DMCColourData* blend = Host().PaletteEntry(colour, true)) {
            Host().ShowPrompt("Blend " + title + platform::TextFromStored(blend->Number) + Channels(blend->Colour));
            Host().StartPromptTimer();
        }
    }
}
