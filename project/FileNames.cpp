/*
 * Splits a path by two offsets, where the name starts and where the extension starts, which the
 * public functions cut at.
 */
#include "project/FileNames.h"

namespace {

size_t NameStart(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? 0 : slash + 1;
}

size_t ExtensionStart(const std::string& path)
{
    const size_t dot = path.rfind('.');
    // In "a.b/chart" the dot at 1 lies before the name at 4, so the extension is empty. In
    // "a/.draft" both are 2, so the whole name counts as extension.
    return dot == std::string::npos || dot < NameStart(path) ? path.size() : dot;
}

} // namespace

std::string ChangeFileExt(const std::string& path, const std::string& extension)
{
    return path.substr(0, ExtensionStart(path)) + extension;
}

std::string ExtractFileExt(const std::string& path)
{
    return path.substr(ExtensionStart(path));
}

std::string ExtractFileName(const std::string& path)
{
    return path.substr(NameStart(path));
}

std::string LowerCaseExt(const std::string& path)
{
    // ASCII letters only: a byte of a UTF-8 character is never a letter to lower.
    std::string ext = ExtractFileExt(path);
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return ext;
}
