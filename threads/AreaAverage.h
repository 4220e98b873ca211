#pragma once
// The average colour of a rectangle of a picture, as the range editor samples
// an area: pixels inside the picture count, visited column by column (x
// outer, y inner) and at most the first 5,000,000; each average is cut toward
// zero; no counted pixel gives black.
#include "threads/ColourMaths.h"
#include "platform/Bitmap.h"

// The corners are included and may come in any order.
rgbvalues AverageOfArea(const platform::Bitmap& picture, int x1, int y1, int x2, int y2);
