#pragma once
// Reads the lines of a text project file into a TextProjectFile, changing
// nothing else: the main window applies the result once the whole file has
// been read. Lines starting with "#" are comments; every other line is
// recognised by its leading characters, case-sensitively; lines that no key
// recognises are passed over.
#include "project/TextProject.h"
#include <string>
#include <vector>

// Throws ProjectFormatError naming the line for a real that is no number and
// for a damaged editor line.
TextProjectFile ReadTextProjectLines(const std::vector<std::string>& lines);

// The strands, holes, fabric and stitch choices of a Count line that holds
// only the two counts, from the fabric count.
TextProjectFile::CountLine OldFormCount(int32_t fabricCount);
