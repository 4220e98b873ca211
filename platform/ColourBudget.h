#pragma once
// What a chart picture's colours cost. The key holds an entry for every
// distinct colour of the chart picture, with its tally, its names and
// numbers, its cross-reference, its line of the key list and its symbol
// cell: a scan or a rendered gradient of millions of colours would take
// gigabytes. These are counted against the picture budget before the key is
// built, and a picture of more colours than its size leaves room for has
// neighbouring colours merged.
#include "platform/Bitmap.h"
#include <cstdint>

namespace platform {

// What one distinct colour of the chart picture takes while its key is built
// and shown (measured with a key of millions of unknown colours, rounded up).
inline constexpr int64_t KeyEntryBytes = 256;

// A key of this many colours is part of the program's own needs: it fits
// beside the largest picture a chart keeps whole.
inline constexpr int64_t KeyColoursAllowance = 65536;

// The most distinct colours a chart picture of this size may have: what the
// picture budget leaves after the picture, its page index and `heldBeside`
// (the other pictures and copies alive beside the chart, as the memory
// account holds them), and never fewer than the allowance.
int64_t LargestKeyColours(QSize chartSize, int64_t heldBeside = 0);

// The distinct colours of the picture with the lowest `mergedBits` bits of
// each of red, green and blue left out, counted up to `stopAbove` + 1: the
// count stops there. A table of one bit for every colour value (2 MB) and
// one pass over the rows, nothing that grows with the colours. Under long
// work it reports its rows and stops on Cancel (WorkCancelled).
int64_t CountColours(const Bitmap& picture, int64_t stopAbove, int mergedBits = 0);

// The fewest low bits of each of red, green and blue whose merging leaves the
// picture at most `most` distinct colours (0 when it has no more already).
int ColourBitsToMerge(const Bitmap& picture, int64_t most);

// Merges the colours of the picture that differ only in their lowest
// `bits` bits of red, green and blue: each becomes the middle of its step,
// in place. Under long work it reports its rows and stops on Cancel
// (WorkCancelled), the picture half merged.
void MergeColours(Bitmap& picture, int bits);

}   // namespace platform
