/*
 * Turns the dragged box into a block when the button is released: the corners are put in order and
 * kept to the picture, each cell's colour is read from the flattened picture, and its point is
 * stored where Source puts it. Subclasses replace Source, UndoTitle and Done, so mirroring and
 * flipping share the whole of Release. Done runs last, once the block has been added.
 */
#include "editor/tools/AreaBlockTool.h"
#include "editor/tools/EditorTools.h"
#include "editor/tools/ToolRecords.h"
#include "editor/model/EditorModel.h"
#include "platform/Colour.h"
#include <algorithm>

using toolrecords::NewEntry;
using toolrecords::Num;

void AreaBlockTool::Release(const ToolPointer& pointer)
{
    if (pointer.Off)
        return;
    QPoint cell = pointer.Cell;
    if (pointer.Shift & Qt::ShiftModifier)
        cell = Square(cell);
    tools_.HideRubberBand([&] { Box(tools_.RubberBandStart, tools_.RubberBandEnd); });
    tools_.Dragging = false;

    const platform::Bitmap flat = Host().FlattenedPicture();
    // The band is kept to the picture: cells beyond it have no colour to copy.
    const int32_t left = std::clamp(std::min(tools_.MouseDownPoint.x(), cell.x()), 0, std::max(flat.Width() - 1, 0));
    // The limit stays at 0 for an empty picture, since std::clamp must not get one below its lower
    // bound.
    const int32_t right = std::clamp(std::max(tools_.MouseDownPoint.x(), cell.x()), 0, std::max(flat.Width() - 1, 0));
    const int32_t top = std::clamp(std::min(tools_.MouseDownPoint.y(), cell.y()), 0, std::max(flat.Height() - 1, 0));
    const int32_t bottom = std::clamp(std::max(tools_.MouseDownPoint.y(), cell.y()), 0, std::max(flat.Height() - 1, 0));

    const int32_t id = Model().NextItemNumber;
    Model().DisplayList.push_back(NewEntry(id, DisplayType::Block));
    blockitem block;
    block.ItemNumber = id;
    block.Area = {left, top, right, bottom};
    block.RotationCentre = QPoint(left, top);
    block.MirrorCentre = block.RotationCentre;
    if (!flat.Empty()) {
        const int32_t height = bottom - top + 1;
        block.Points.resize(size_t(right - left + 1) * size_t(height));
        for (int32_t y = top; y <= bottom; ++y) {
            const QRgb* row = flat.ScanLine(y);
            for (int32_t x = left; x <= right; ++x) {
                const QPoint p = Source(QPoint(x, y), block.Area);
                // Points run column by column: in a box 4 rows high, the cell one column right of
                // the corner and two rows below it has index 1 * 4 + 2 = 6.
                block.Points[size_t(x - left) * size_t(height) + size_t(y - top)] =
                    {p.x(), p.y(), p.x(), p.y(), platform::toColourValue(row[x]), false};
            }
        }
    }
    AddBlock(std::move(block), UndoTitle() + Num(id));
    Done();
}

QString MirrorFlipAreaTool::Cursor(int32_t) const
{
    return flip_ ? "FLIPAREACURSOR" : "MIRRORAREACURSOR";
}

QPoint MirrorFlipAreaTool::Source(QPoint at, const arearect& area) const
{
    // Right and Bottom lie inside the box here, so the sum swaps its edges: with Left 2 and Right
    // 5, column 2 goes to 5 and column 3 to 4.
    return flip_ ? QPoint(at.x(), area.Top + area.Bottom - at.y()) : QPoint(area.Left + area.Right - at.x(), at.y());
}

const char* MirrorFlipAreaTool::UndoTitle() const
{
    return flip_ ? "Flip Area " : "Mirror Area ";
}

void MirrorFlipAreaTool::Done()
{
    tools_.CancelCurrentOperation();
    tools_.ReleaseToolButtons();
}
