/*
 * Counts the chart pixels that match the first key entry's colour in one full scan, then keeps the
 * sum, where -1 means not yet counted.
 */
#include "document/DocumentSource.h"
#include "platform/Colour.h"

int64_t DocumentSource::FirstEntryCells() const
{
    if (firstEntryCells_ >= 0)
        return firstEntryCells_;
    int64_t cells = 0;
    if (!UsedThreads.empty()) {
        const int32_t colour = UsedThreads.front().Colour;
        for (int y = 0; y < ChartHeight(); ++y) {
            const QRgb* row = ChartPicture.ScanLine(y);
            for (int x = 0; x < ChartWidth(); ++x)
                cells += platform::toColourValue(row[x]) == colour;
        }
    }
    firstEntryCells_ = cells;
    return cells;
}
