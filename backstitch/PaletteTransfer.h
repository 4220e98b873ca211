#pragma once
// Palettes of the back-stitch windows: made from thread records, and the
// used-thread key made again from a current palette the user may have extended.
#include "common/Stitchstructures.h"
#include <cstdint>
#include <vector>

// One entry per thread: its name, colour, dark flag and count.
std::vector<ColourData> MakePalette(const std::vector<DMCColourData>& threads);

// What the palette holds in memory: its entries and the names too long to be
// kept inside them. A window's palettes are on the memory account while it is
// open: the current palette copies the key, of millions of colours at most.
int64_t PaletteBytes(const std::vector<ColourData>& palette);
// What MakePalette(threads) will hold, known before it is made.
int64_t PaletteBytes(const std::vector<DMCColourData>& threads);

// The key takes the palette's length; entry i takes the name, colour, dark
// flag and count of palette entry i (a new entry starts empty), and the
// number and equivalent number of the first range thread of exactly that
// name. Returns the positions of the entries whose name no range thread has;
// they keep the numbers they had.
std::vector<size_t> RebuildKeyFromPalette(std::vector<DMCColourData>& key, const std::vector<ColourData>& palette,
                                          const std::vector<DMCColourData>& rangeThreads);
