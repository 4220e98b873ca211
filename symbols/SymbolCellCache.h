#pragma once
// Symbol cells drawn once and copied afterwards, for charts drawn into pictures in
// memory.
#include "common/SymbolRecords.h"
#include "platform/Canvas.h"
#include <QImage>
#include <QPoint>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

// Rendered symbol cells for canvases over pictures in memory. What a cell
// paints depends only on its symbol, side, grid edge, colours and the pen and
// font it starts with, never on where it stands, so each cell is drawn once
// into a scratch picture and copied from there afterwards, together with
// what its drawing puts outside the cell (the grid edge's spill to the left
// and top, the tick's ends).
class SymbolCellCache {
public:
    // Everything a cell's pixels depend on.
    struct Key {
        symboltoglyphxref Symbol;
        int Size = 0;
        bool GridEdge = false;
        int32_t SymbolColour = 0;
        int32_t CellColour = 0;
        // The pen a shape starts with (its {entry} width and the style of its strokes).
        int EntryWidth = 1;
        platform::PenStyle EntryStyle = platform::PenStyle::Solid;
        // The font a character is written in, apart from its name and size.
        int Dpi = 96;
        bool Bold = false, Italic = false, Underline = false, StrikeOut = false;
        int Angle = 0;
        bool operator==(const Key&) const = default;
    };
    // Draws the cell of `key` with its top-left corner at (x, y).
    using Renderer = void (*)(platform::Canvas& canvas, int x, int y, const Key& key);

    static SymbolCellCache& Instance();

    // Copies the cell into the canvas's picture, rendering it first when it is
    // not cached. False when the canvas does not draw on a picture in memory
    // without a transformation (the caller then draws the cell itself).
    bool Draw(platform::Canvas& canvas, int x, int y, const Key& key, Renderer draw);

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    void Clear();
    size_t Count() const { return cells_.size(); }

private:
    struct KeyHash {
        size_t operator()(const Key& key) const;
    };
    // A row of pixels of one colour painted outside the cell, relative to its corner.
    struct Run {
        int dx, dy, length;
        QRgb colour;
    };
    struct Cell {
        QImage Picture;            // Size x Size, opaque
        std::vector<Run> Spill;    // what the drawing paints around the cell
        bool MovesPen = false;
        QPoint PenEnd;             // pen position afterwards, relative to the cell's corner
    };
    Cell render(const platform::Canvas& target, const Key& key, Renderer draw) const;
    static void blit(QImage& image, int x, int y, const Cell& cell);
    static void paint(QPainter& painter, int x, int y, const Cell& cell);

    bool enabled_ = true;
    size_t bytes_ = 0;
    std::unordered_map<Key, Cell, KeyHash> cells_;
    // The last cell drawn: neighbouring cells of one colour hit it without hashing.
    const Key* lastKey_ = nullptr;
    const Cell* lastCell_ = nullptr;
};
