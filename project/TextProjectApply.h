#pragma once
// The parts of applying a text project file that work on the chart model
// alone: the symbol lines and the threads of the back stitches read.
#include "project/TextProject.h"
#include <vector>

// Applies one SetSymbol or SetNumberofSymbols line to the symbol map. A
// SetSymbol line marks the chart as having its own symbols; it lengthens the
// map to its position (and, for a built-in shape, its shape number) when they
// lie beyond it. Negative positions and lengths, and lengths beyond
// LargestSymbolMapLength, are passed over.
void ApplySymbolLine(const SymbolLine& line, std::vector<symboltoglyphxref>& map, int32_t& NumberofSymbols,
                     bool& ChartSymbols);

// Points the stitch at the first key entry of its colour; failing that,
// appends the first range thread of its colour to the key (count 0), or an
// entry "None" / "Not Available" when the range has none either.
void AssignBackStitchThread(BackStitchData& stitch, std::vector<DMCColourData>& usedThreads,
                            const std::vector<DMCColourData>& rangeThreads);
