/*
 * Places text objects, and shows beforehand how large they would be. While the pointer moves,
 * HoverText measures the template's text and inverts a dotted frame of that size on the view. The
 * frame's corners and its hidden flag live in the shared EditorTools, so the next move or a cancel
 * can erase it by drawing it again. A press asks for the text, then records the new object in the
 * model's lists and draws it.
 */
#include "editor/tools/TextTool.h"
#include "editor/tools/EditorTools.h"
#include "editor/tools/ToolRecords.h"
#include "editor/model/EditorModel.h"
#include "editor/model/EditorServices.h"
#include "platform/Ansi.h"
#include "platform/AnsiField.h"
#include "platform/Canvas.h"
#include <algorithm>
#include <cstdlib>

using toolrecords::NewEntry;
using toolrecords::Num;

void TextTool::Press(const ToolPointer& pointer)
{
    PressText(pointer.Button, pointer.Cell);
}

void TextTool::Move(const ToolPointer& pointer)
{
    HoverText(pointer.Cell);
}

void TextTool::Cancel()
{
    // The outline at the pointer, as the move handler drew it.
    if (!tools_.RubberBandHidden) {
        // The same corners must be used as when the frame was drawn, because a second drawing of
        // it restores the view.
        Host().DrawFocusRect({tools_.RubberBandStart.x(), tools_.RubberBandStart.y(), tools_.RubberBandEnd.x(),
                              tools_.RubberBandEnd.y()});
        tools_.RubberBandHidden = true;
        EndMode(false);
    }
}

void TextTool::PressText(Qt::MouseButton button, QPoint cell)
{
    QString typed = platform::FromAnsi(tools_.TextTemplate.Text);
    // The prompt starts with the template's text. Declining it returns before the colour, the
    // model or the item number is touched.
    if (!platform::InputAnsiText("Text for Image", "Please Enter the text to be added", typed, LongestObjectText))
        return;
    const int32_t colour = ButtonColour(button);
    UseColour(button != Qt::RightButton);
    const int32_t id = Model().NextItemNumber;
    const std::string text = platform::ToAnsi(typed);
    Model().DisplayList.push_back(NewEntry(id, DisplayType::Text, "Text '" + text + "' (" + Num(id) + ")"));
    // The template supplies the font settings; what belongs to this one object is overwritten
    // below.
    textitem item = tools_.TextTemplate;
    item.ItemNumber = id;
    item.Text = text;
    item.Colour = colour;
    item.FontAngle = 0;
    item.StartPoint = cell;
    item.Points.clear();
    Model().TextList.push_back(std::move(item));
    // The item must already be in the list, because the call gets it by its index, the last one.
    Services().GenerateTextStitches(int(Model().TextList.size()) - 1, id);
    Model().AddUndoTitle("Add Text Object");
    Model().AddUndoRecord("Delete," + Num(id) + ",");
    // The number goes up only after the display entry, the text item and the undo record have all
    // used the same id.
    ++Model().NextItemNumber;
    Model().RebuildIdIndex();
    Model().RefreshDisplayItem(id);
    Host().DrawObjectOnView(DisplayType::Text, id);
}

void TextTool::HoverText(QPoint cell)
{
    // The box the sample text covers in the current font, at the current zoom.
    platform::Bitmap scratch(1, 1);
    platform::Canvas canvas(scratch);
    canvas.font.Name = platform::FromAnsi(tools_.TextTemplate.FontName);
    canvas.font.Height = std::max(1, std::abs(tools_.TextTemplate.TextHeight));
    const QString sample = platform::FromAnsi(tools_.TextTemplate.Text);
    const int width = canvas.TextWidth(sample), height = canvas.TextHeight(sample);
    // The old frame has to go before its corners are overwritten below, since the lambda reads
    // them when it runs.
    tools_.HideRubberBand([&] { Host().DrawFocusRect({tools_.RubberBandStart.x(), tools_.RubberBandStart.y(), tools_.RubberBandEnd.x(), tools_.RubberBandEnd.y()}); });
    const int zoom = Host().Zoom();
    tools_.RubberBandStart = Host().StitchToView(cell.x(), cell.y());
    // Text pixels count as stitches, so a 30 by 12 text at zoom 4 gives a frame of 120 by 48 view
    // pixels.
    tools_.RubberBandEnd = tools_.RubberBandStart + QPoint(width * zoom, height * zoom);
    Host().DrawFocusRect({tools_.RubberBandStart.x(), tools_.RubberBandStart.y(), tools_.RubberBandEnd.x(), tools_.RubberBandEnd.y()});
    tools_.RubberBandHidden = false;
}
