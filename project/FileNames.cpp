#include "project/FileNames.h"
#include "platform/Ansi.h"

namespace {

size_t NameStart(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? 0 : slash + 1;
}

size_t ExtensionStart(const std::string& path)
{
    const size_t dot = path.rfind('.');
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
    return platform::AnsiLowerCase(ExtractFileExt(path));
}
