#pragma once
// File name parts of paths kept in UTF-8 (platform/PathText.h). The extension
// is the part of the file name from its last dot on; a dot in a folder name is
// not an extension.
#include <string>

// The path with its extension replaced (or `extension` appended when it has none).
std::string ChangeFileExt(const std::string& path, const std::string& extension);
// The extension with its dot ("" when there is none).
std::string ExtractFileExt(const std::string& path);
// The file name without its folder.
std::string ExtractFileName(const std::string& path);
// The extension with its dot, its ASCII letters lower-cased.
std::string LowerCaseExt(const std::string& path);
