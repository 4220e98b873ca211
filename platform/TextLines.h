#pragma once
// Text files read and written whole as lines of 8-bit text.
#include "platform/SafeFile.h"
#include <QString>
#include <string>
#include <vector>

namespace platform {

enum class TextEncoding { Ansi, Utf8, Utf16LE, Utf16BE };

// A text file read and written whole as a list of lines. A byte-order mark
// selects UTF-8 or UTF-16, otherwise the text is Windows-1252. Lines end at
// CR LF, LF or a lone CR; a final line break adds no empty line. Lines are held
// as 8-bit Windows-1252 text (characters outside it become '?').
class TextLines {
public:
    std::vector<std::string> Lines;
    TextEncoding Encoding = TextEncoding::Ansi;   // as found by the last load; used by save

    // Throws FileError when the file cannot be read.
    void LoadFromFile(const QString& path);
    // Every line, the last included, ends with CR LF. The file is replaced
    // atomically; throws FileError and leaves the old file when the write fails.
    void SaveToFile(const QString& path) const;
    // The bytes SaveToFile writes.
    std::string Bytes() const;

    int Count() const { return int(Lines.size()); }
    void Add(const std::string& line) { Lines.push_back(line); }
    void Clear() { Lines.clear(); }
};

} // namespace platform
