#pragma once
// Builds the lines of a text project file: the header and documentation
// comments, the chart lines, and, unless the editor holds nothing, the
// ImageEditorBaseImage line and the editor's object lines.
#include "project/TextProject.h"
#include <string>
#include <vector>

// `editorBaseImagePath` is written on the ImageEditorBaseImage line; an empty
// path writes no editor lines at all.
std::vector<std::string> TextProjectLines(const TextProjectSettings& settings, const EditorLists& editor,
                                          const std::string& editorBaseImagePath);
