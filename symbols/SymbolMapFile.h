#pragma once
// The symbol map file, which says which symbol each key position shows.
#include "common/FileBounds.h"
#include "common/SymbolRecords.h"
#include <QString>
#include <string>
#include <vector>

// The symbol map file "SymbolToGlyphXRef.csv" beside the executable: eleven
// help lines, then one line for every key position whose symbol is not the
// shape of its own number, "position,shape" or "position,character,font".

inline constexpr const char* SymbolMapFileName = "SymbolToGlyphXRef.csv";

// The number of entries the map is built with for the NumberofSymbols
// setting: a negative setting gives the 602 built-in shapes, and the length
// is bounded so that a wild setting cannot exhaust memory.
int SymbolMapLength(int NumberofSymbols);

// Entry i shows shape i.
std::vector<symboltoglyphxref> DefaultSymbolMap(int length);

// Applies the lines of a map file to `map`: lines starting with "#" are
// skipped; each other line sets the entry of its position, when that lies in
// the map, to a shape ("position,shape") or a font character
// ("position,character,font"). A first field that is not a number means
// position 0; a missing or non-numeric second field, the position's own shape.
void ApplySymbolMapLines(const std::vector<std::string>& lines, std::vector<symboltoglyphxref>& map);

// The lines of the map file for `map`: the help lines and every entry that is
// not the default of its position.
std::vector<std::string> SymbolMapLines(const std::vector<symboltoglyphxref>& map);

// Rebuilds `map` with SymbolMapLength(NumberofSymbols) default entries and
// applies the file at `path` when it exists. Returns whether the file was read
// (a chart's own symbols are then dropped). Throws platform::FileError when the
// file exists but cannot be read; the map is then at its defaults.
bool LoadSymbolMap(const QString& path, int NumberofSymbols, std::vector<symboltoglyphxref>& map);

// Writes the map file, replacing the old one atomically. Throws
// platform::FileError when it cannot be written; the old file is then kept.
void SaveSymbolMap(const QString& path, const std::vector<symboltoglyphxref>& map);
