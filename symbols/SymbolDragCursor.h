#pragma once
// The cursors in which the symbol dialogs carry a picked symbol: cursors of
// 32 x 32 pixels with the hot spot at (1, 1), built at run time from one
// one-bit picture of 32 x 64 pixels whose upper half is the AND mask and lower
// half the XOR mask. Where the AND mask is white the screen shows through
// (the symbol's strokes or cell, where the XOR mask is white, show black);
// where it is black the XOR mask's own black or white is shown.
#include "common/SymbolRecords.h"
#include "platform/Bitmap.h"
#include <QCursor>
#include <cstdint>

inline constexpr int DragCursorSize = 32;

// The mask of a drag cursor: the upper half white but for a small black cross
// at the hot spot, (1, 0), (1, 1) and (0, 1); the lower half `symbol` drawn as
// a cell of side 32 at (0, 32) without grid edge in the colours given.
platform::Bitmap SymbolCursorMask(const symboltoglyphxref& symbol, int32_t SymbolColour, int32_t CellColour);

// The mask of the cursor the dialogs build when they open: the lower half
// black with a white disc, outlined in black, inscribed in (2, 34)-(29, 61).
platform::Bitmap FirstCursorMask();

// The cursor of a mask (its colours read as white or not white), as a colour
// picture outlined so that it shows on dark and light backgrounds.
QCursor DragCursorFromMask(const platform::Bitmap& mask);
