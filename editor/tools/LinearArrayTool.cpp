/*
 * Places a grid of copies of the first selected, visible block. Move previews it with outlines in
 * view pixels, from RubberBandStart to RubberBandEnd, while Press works in stitch cells counted
 * from MouseDownPoint. Neither starting point is set here, so both must be in place before the
 * first Move or Press. LinearArrayCount gives the columns and rows, the original block included.
 */
#include "editor/tools/LinearArrayTool.h"
#include "editor/tools/EditorTools.h"
#include "editor/tools/SelectionQueries.h"
#include "editor/tools/ToolRecords.h"
#include "editor/model/EditorModel.h"

using toolrecords::Num;

void LinearArrayTool::Press(const ToolPointer& pointer)
{
    const int entry = FirstSelectedVisible(Model(), DisplayType::Block);
    if (entry < 0)
        return;
    const displaylist block = Model().DisplayList[size_t(entry)];
    // Feedback works from RubberBandEnd, so the outlines are hidden while it still holds the
    // position they were drawn with.
    tools_.HideRubberBand([&] { Feedback(block); });
    tools_.RubberBandEnd = pointer.View;
    // The press gives the place of the last copy; the others lie evenly
    // between, each step whole stitches truncated toward zero.
    const int32_t nx = tools_.LinearArrayCount.x(), ny = tools_.LinearArrayCount.y();
    // With 4 columns and a press 10 cells to the right, 10 / 3 gives a step of 3, so the copies
    // land at 3, 6 and 9. A count below 2 has no step, which also avoids dividing by zero.
    const int32_t dx = nx >= 2 ? (pointer.Cell.x() - tools_.MouseDownPoint.x()) / (nx - 1) : 0;
    const int32_t dy = ny >= 2 ? (pointer.Cell.y() - tools_.MouseDownPoint.y()) / (ny - 1) : 0;
    const int32_t id = block.ItemNumber;
    Model().AddUndoTitle("Linear Array of Block " + Num(id));
    Model().RecordUndoTitles = false;
    for (int32_t i = 0; i < nx; ++i)
        for (int32_t j = 0; j < ny; ++j) {
            // Place (0, 0) is the original block, so a 3 by 2 array makes 5 copies.
            if (i == 0 && j == 0)
                continue;
            const displaylist copy = Model().CopyBlockObject(id, i * dx, j * dy);
            // A negative number means no copy was made; the remaining places are still tried.
            if (copy.ItemNumber < 0)
                continue;
            Model().DisplayList.push_back(copy);
            Model().RefreshDisplayItem(copy.ItemNumber);
        }
    Model().RecordUndoTitles = true;
    if (Model().DeselectAfterOperation) {
        // The entry is fetched again by index, since push_back may have moved the list's storage.
        Model().DisplayList[size_t(entry)].Selected = false;
        Model().AddUndoRecord("Select," + Num(id) + ",");
    }
    tools_.Dragging = false;
    Host().SetImageCursor("TARGET");
    tools_.ToolMode = ToolMode::None;
    Model().RebuildIdIndex();
    Host().RedrawImage();
}

void LinearArrayTool::Move(const ToolPointer& pointer)
{
    const int entry = FirstSelectedVisible(Model(), DisplayType::Block);
    if (entry < 0)
        return;
    const displaylist& block = Model().DisplayList[size_t(entry)];
    tools_.MoveRubberBand(pointer.View, [&] { Feedback(block); });
}

void LinearArrayTool::Cancel()
{
    const int block = FirstSelectedVisible(Model(), DisplayType::Block);
    if (block >= 0) {
        tools_.ToolMode = ToolMode::None;
        tools_.HideRubberBand([&] { Feedback(Model().DisplayList[size_t(block)]); });
    }
    tools_.Dragging = false;
}

void LinearArrayTool::Feedback(const displaylist& block) const
{
    Line(tools_.RubberBandStart, tools_.RubberBandEnd);
    const int32_t nx = tools_.LinearArrayCount.x(), ny = tools_.LinearArrayCount.y();
    // The preview divides pixels where Press divides cells, so outlines can lie slightly off the
    // final places. At 8 pixels a stitch, 10 cells over 3 steps give 26 pixels here, but 3 cells,
    // or 24 pixels, in Press.
    const int32_t stepX = nx >= 2 ? (tools_.RubberBandEnd.x() - tools_.RubberBandStart.x()) / (nx - 1) : 0;
    const int32_t stepY = ny >= 2 ? (tools_.RubberBandEnd.y() - tools_.RubberBandStart.y()) / (ny - 1) : 0;
    const arearect r = Host().StitchRectToView(block.Area);
    for (int32_t i = 0; i < nx; ++i)
        for (int32_t j = 0; j < ny; ++j) {
            const QPoint shift(i * stepX, j * stepY);
            Box(QPoint(r.Left, r.Top) + shift, QPoint(r.Right, r.Bottom) + shift);
        }
}
