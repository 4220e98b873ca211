#pragma once
// Text files read and written whole as lines of 8-bit text.
#include "platform/Ansi.h"
#include "platform/SafeFile.h"
#include <QString>
#include <string>
#include <vector>

namespace platform {

// Utf8Unmarked: UTF-8 without a byte-order mark, as many editors save it.
enum class TextEncoding { Ansi, Utf8, Utf16LE, Utf16BE, Utf8Unmarked };

// How large a text file of one kind may be: no file the program writes of that
// kind is larger, so a larger one is refused before its lines are held (a file
// of line feeds would otherwise cost a string for every byte).
struct TextBound {
    const char* Kind;            // as a message names it: "floss range file"
    qint64 MaxBytes;
    qsizetype MaxLines;
    qsizetype MaxLineLength;     // characters, the line break left out
};

// The largest text file of any kind the program writes (a text project whose
// image editor objects hold a million stitches each).
inline constexpr TextBound AnyTextFile{"text file", qint64(128) << 20, 4'000'000, qsizetype(64) << 20};

// A text file read and written whole as a list of lines. A byte-order mark
// selects UTF-8 or UTF-16. A file without one is UTF-8 when its bytes are
// UTF-8 beyond plain ASCII and hold no UTF-8 byte-order mark inside (the
// program's own 1252 files store texts outside 1252 after one); otherwise
// the text is Windows-1252. Lines end at
// CR LF, LF or a lone CR; a final line break adds no empty line. Lines are held
// as 8-bit Windows-1252 text (characters outside it become '?'), the lines of a
// Unicode file as its reader asks, or whole (UTF-8) for a file the program
// rewrites in its own encoding.
class TextLines {
public:
    // How a line of a Unicode file is held, for a reader that keeps some of
    // its text whole.
    using UnicodeLine = std::string (*)(const QString& line);

    std::vector<std::string> Lines;
    TextEncoding Encoding = TextEncoding::Ansi;   // as found by the last load; used by save
    // The lines of a Unicode file are UTF-8 rather than 1252 text, so that
    // saving writes back every character they hold (set by LoadWholeFromFile).
    // A 1252 file's lines are its bytes either way.
    bool HeldWhole = false;

    // Throws FileError when the file cannot be read or is larger than
    // `bound` (more bytes, lines or characters on a line): the message names
    // the file and the limit it broke. A line of a Unicode file is held as
    // `held` makes it, in 1252 by default.
    void LoadFromFile(const QString& path, const TextBound& bound = AnyTextFile, UnicodeLine held = ToAnsi);
    // The same, a Unicode file's lines held whole (HeldWhole).
    void LoadWholeFromFile(const QString& path, const TextBound& bound = AnyTextFile);
    // Every line, the last included, ends with CR LF; the file is written in
    // Encoding, a Unicode one after its byte-order mark (none for Utf8Unmarked). The file is replaced
    // atomically; throws FileError and leaves the old file when the write fails,
    // or when the lines would make a file larger than `bound`: a file the
    // program writes is always one its readers read back.
    void SaveToFile(const QString& path, const TextBound& bound = AnyTextFile) const;
    // The bytes SaveToFile writes.
    std::string Bytes() const;
    // The same, refused as SaveToFile refuses them beyond `bound`, for a
    // file written together with others.
    std::string Bytes(const QString& path, const TextBound& bound) const;
    // Whether a reader held to `bound` reads these lines back once saved.
    bool FitsIn(const TextBound& bound) const;

    int Count() const { return int(Lines.size()); }
    void Add(const std::string& line) { Lines.push_back(line); }
    void Clear() { Lines.clear(); }
};

} // namespace platform
