#pragma once
// Drawing one built-in symbol shape in a cell.
#include "platform/Canvas.h"
#include <cstdint>

// Draws built-in shape `Shape` (0..601) in the square cell with top-left
// corner (X, Y) and side Size: the cell filled with CellColour, a silver edge
// along its left and top sides when GridEdge is set, then the shape's program
// in SymbolColour. Any other shape number leaves the filled cell. The
// canvas's pen (colour, style, width) and brush come back as they were; after
// a grid edge the pen mode is copy.
void DrawSymbolShape(platform::Canvas& canvas, int X, int Y, int Size, int Shape, bool GridEdge,
                     int32_t SymbolColour, int32_t CellColour);

// The silver edge up the left side and along the top of a cell, with a pen
// Size/10 wide (0 draws the thinnest line); leaves the pen one pixel wide,
// solid and in copy mode, its colour silver.
void DrawGridEdge(platform::Canvas& canvas, int X, int Y, int Size);

// The grid edge's colour.
constexpr int32_t GridEdgeColour = 0xC0C0C0;
