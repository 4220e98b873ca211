#pragma once
// The image editor lines that end a text project file: the base picture's
// file name, then one line per display entry and per object, each a key and
// its fields, a comma before every field.
#include "editor/model/EditorLists.h"
#include <string>
#include <vector>

// The documentation lines that close the file's comment block.
const std::vector<std::string>& EditorDocumentationLines();

// "<project path without extension>ImageEditorBaseImage.bmp".
std::string EditorBaseImageFileName(const std::string& projectPath);

// Appends one line per display entry and object, list by list.
void AppendEditorObjectLines(const EditorLists& lists, std::vector<std::string>& lines);

// Whether the line begins with one of the twelve editor keys (case-sensitive).
bool IsEditorLine(const std::string& line);

// Applies one editor line (the reader's comma appended): a list line appends
// one element; the ImageEditorBaseImage line sets `baseImagePath`. An empty
// field is the field's default; values that a count promises and the line
// does not hold read as 0. Throws ProjectFormatError, naming the value and
// its range, for a field that is no whole number, a value the editor cannot
// make (an identifier outside 0..LargestItemNumber, a colour that is no
// colour, a display type, shape or axis that does not exist, a position far
// beyond any chart), or a count that promises over a million groups more
// than the line holds.
void ReadEditorLine(const std::string& line, EditorLists& lists, std::string& baseImagePath);
