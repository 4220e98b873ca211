#pragma once
// Drawing the chart's symbol cells from the used-thread key and the symbol map.
#include "common/Stitchstructures.h"
#include "platform/Canvas.h"
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

// What the chart's symbol cells read of the main window: the used-thread key,
// the symbol map and the print mode of the picture being drawn.
struct ChartSymbolSource {
    const std::vector<DMCColourData>& UsedThreads;
    const std::vector<symboltoglyphxref>& SymbolMap;
    bool PrintColour = true;           // "Print in Colour" ticked
    bool BackStitchPageMode = false;   // back-stitch sheets are being drawn
};

// Draws the symbol of key position KeyPosition in the square cell at (X, Y)
// with side Size, in the colours of the print mode: the one drawer of chart
// cells for every picture of the chart (strip, sheets, preview, PDF images,
// dialogs). A position at or beyond the end of the map shows the shape of its
// own number (an empty cell from 602 on). On a canvas over a picture in memory
// the rendered cell is taken from a cache.
void DrawChartSymbol(platform::Canvas& canvas, int X, int Y, int Size, int KeyPosition, bool GridEdge,
                     const ChartSymbolSource& source);

// Draws one symbol (a shape or a font character) in the colours given; the
// cached path of DrawChartSymbol, for callers that choose their own colours.
void DrawSymbolCell(platform::Canvas& canvas, int X, int Y, int Size, const symboltoglyphxref& symbol,
                    bool GridEdge, int32_t SymbolColour, int32_t CellColour);

// A font character as a symbol: the cell filled with CellColour, the grid
// edge when asked, and character `Character` of font FontName in SymbolColour
// at the largest point size whose width and height both stay below four fifths
// of the cell, centred. When no size fits, the cell keeps its fill and edge.
// The canvas's pen, brush and font come back as they were; the pen mode is copy.
void DrawFontGlyph(platform::Canvas& canvas, int X, int Y, int Size, unsigned char Character,
                   const std::string& FontName, bool GridEdge, int32_t SymbolColour, int32_t CellColour);

// The text that writes character `character` of a font: a symbol font takes
// the byte itself, other fonts the character the byte stands for in the ANSI
// code page.
QString FontCharacterText(const QString& fontName, unsigned char character);

// A white cell with its grid edge and no symbol.
void DrawEmptyCell(platform::Canvas& canvas, int X, int Y, int Size);

// The colours of a key entry's cell: a dark thread printed in colour has a
// white symbol, back-stitch sheets grey symbols and washed-out cells, a
// monochrome page black symbols on white.
int32_t ChartSymbolColour(const DMCColourData& entry, bool PrintColour, bool BackStitchPageMode);
int32_t ChartCellColour(const DMCColourData& entry, bool PrintColour, bool BackStitchPageMode);
// Each channel c becomes 224 + (c - 128) / 4, truncated toward zero (192..255).
int32_t WashedOut(int32_t colour);
