#pragma once
// Conversion between the data files' 8-bit Windows-1252 text and the user interface's
// text.
#include <QString>
#include <string>

namespace platform {

// Texts of the data files are 8-bit Windows-1252 ("ANSI"); the model keeps
// them as std::string bytes and the user interface as QString.
QString FromAnsi(const std::string& bytes);
std::string ToAnsi(const QString& text);   // characters outside 1252 become '?'

// Lower-casing of 8-bit text by the letters of Windows-1252.
std::string AnsiLowerCase(const std::string& text);
std::string AnsiUpperCase(const std::string& text);

} // namespace platform
