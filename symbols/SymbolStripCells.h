#pragma once
// The cells of the symbol strip, one per key entry, drawn when they come into sight.
#include "common/Stitchstructures.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include <cstdint>
#include <vector>

// What the symbol strip shows: one square cell per key entry, in key order,
// each with its symbol in the colours of the print mode. Only the colours and
// the symbol map are kept, taken when the strip is redrawn, so the strip
// shows the same cells until its next redraw whatever happens to the key
// meanwhile; the cells themselves are drawn when a part of the strip is
// asked for, and no picture of the whole strip is ever made (a key of raw
// photograph colours has hundreds of thousands of entries).
class SymbolStripCells {
public:
    SymbolStripCells() = default;
    // Cells of side `cellSize` (0 or less: none shown) for every entry of
    // `usedThreads`; symbols by key position from `symbolMap`, a position
    // beyond the map showing the shape of its own number.
    SymbolStripCells(int cellSize, const std::vector<DMCColourData>& usedThreads,
                     const std::vector<symboltoglyphxref>& symbolMap, bool printColour);

    int CellSize() const { return cellSize_; }
    int Count() const { return int(cellColours_.size()); }
    // The strip's size in pixels: the cells side by side; nothing without cells.
    int64_t Width() const { return cellSize_ > 0 ? int64_t(cellSize_) * Count() : 0; }
    int Height() const { return Width() > 0 ? cellSize_ : 0; }

    // The strip's columns [left, left + width) as a picture of the strip's
    // height: exactly what drawing every cell from the first would give there.
    // A scale above 1 draws it at that many times the resolution, for a finer screen.
    platform::Bitmap Picture(int64_t left, int width, int scale = 1) const;

private:
    int cellSize_ = 0;
    std::vector<int32_t> symbolColours_, cellColours_;
    std::vector<symboltoglyphxref> symbolMap_;
};
