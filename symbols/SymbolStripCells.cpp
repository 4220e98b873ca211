#include "symbols/SymbolStripCells.h"
#include "symbols/SymbolCells.h"
#include <QPainter>
#include <algorithm>

SymbolStripCells::SymbolStripCells(int cellSize, const std::vector<DMCColourData>& usedThreads,
                                   const std::vector<symboltoglyphxref>& symbolMap, bool printColour)
    : cellSize_(cellSize), symbolMap_(symbolMap.begin(), symbolMap.begin() + std::min(symbolMap.size(), usedThreads.size()))
{
    symbolColours_.reserve(usedThreads.size());
    cellColours_.reserve(usedThreads.size());
    for (const DMCColourData& entry : usedThreads) {
        symbolColours_.push_back(ChartSymbolColour(entry, printColour, false));
        cellColours_.push_back(ChartCellColour(entry, printColour, false));
    }
}

platform::Bitmap SymbolStripCells::Picture(int64_t left, int width, int scale) const
{
    platform::Bitmap out(std::max(width, 0), Height(), scale);
    const int size = cellSize_;
    const int64_t right = std::min(left + std::max(width, 0), Width());
    if (out.Empty() || right <= 0 || left >= right)
        return out;
    const int64_t first = std::max<int64_t>(left, 0) / size;
    // A cell's symbol may reach a little past the cell's left edge (by a
    // fifth of its side and 4 pixels at most), over the cell before it: the
    // cells just after the columns asked for are drawn too, in key order, so
    // that each column shows what drawing every cell from the first leaves
    // there. What reaches right is covered by the next cell's fill.
    const int64_t reach = (size / 5 + 4) / size + 1;
    const int64_t last = std::min<int64_t>(Count() - 1, (right - 1) / size + reach);
    platform::Bitmap cells(int((last - first + 1) * size), size, scale);
    {
        platform::Canvas canvas(cells);
        for (int64_t i = first; i <= last; ++i) {
            const symboltoglyphxref symbol =
                i < int64_t(symbolMap_.size()) ? symbolMap_[size_t(i)] : symboltoglyphxref{0, int(i), {}};
            DrawSymbolCell(canvas, int((i - first) * size), 0, size, symbol, false, symbolColours_[size_t(i)],
                           cellColours_[size_t(i)]);
        }
    }
    const int from = int(std::max<int64_t>(left, 0) - first * size);
    const int to = int(std::max<int64_t>(left, 0) - left);
    const int k = out.Scale();
    QPainter painter(&out.Image());
    painter.drawImage(QPoint(to, 0), cells.Image(),
                      QRect(from * k, 0, int(right - std::max<int64_t>(left, 0)) * k, size * k));
    return out;
}
