#include "tests/support/FileBytes.h"
#include "platform/TextLines.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

TEST(TextLines, LineBreaksOnReading)
{
    using Lines = std::vector<std::string>;
    const std::pair<std::string, Lines> cases[] = {
        {"", {}},
        {"a\r\nb\r\n", {"a", "b"}},            // final break adds no line
        {"a\r\nb", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\n\r\nb\r\n\r\n", {"a", "", "b", ""}},   // empty lines in the middle and a doubled break are real
        {"a\n\rb", {"a", "", "b"}},             // LF then a lone CR
        {"\r\n", {""}},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("t.csv");
    for (const auto& [bytes, lines] : cases) {
        writeBytes(path, bytes);
        TextLines text;
        text.LoadFromFile(path);
        EXPECT_EQ(text.Lines, lines) << testing::PrintToString(bytes);
        EXPECT_EQ(text.Encoding, TextEncoding::Ansi);
    }
}

TEST(TextLines, ByteOrderMarksAndWindows1252)
{
    struct Case { std::string bytes; TextEncoding encoding; };
    // "€1,©" and "x" in each encoding; without a mark the bytes are Windows-1252
    // unless they are UTF-8.
    const Case cases[] = {
        {"\x80" "1,\xA9\r\nx\r\n", TextEncoding::Ansi},
        {"\xEF\xBB\xBF\xE2\x82\xAC" "1,\xC2\xA9\r\nx\r\n", TextEncoding::Utf8},
        {"\xE2\x82\xAC" "1,\xC2\xA9\r\nx\r\n", TextEncoding::Utf8Unmarked},
        {std::string("\xFF\xFE\xAC\x20" "1\0,\0\xA9\0\r\0\n\0x\0\r\0\n\0", 20), TextEncoding::Utf16LE},
        {std::string("\xFE\xFF\x20\xAC\0" "1\0,\0\xA9\0\r\0\n\0x\0\r\0\n", 20), TextEncoding::Utf16BE},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("t.csv");
    const QString copy = dir.filePath("copy.csv");
    for (const Case& c : cases) {
        writeBytes(path, c.bytes);
        TextLines text;
        text.LoadFromFile(path);
        EXPECT_EQ(text.Encoding, c.encoding);
        EXPECT_EQ(text.Lines, (std::vector<std::string>{"\x80" "1,\xA9", "x"}));
        text.SaveToFile(copy);   // written back in the encoding found
        EXPECT_EQ(readBytes(copy), c.bytes) << int(c.encoding);
    }
}

// A file without a byte-order mark is UTF-8 only when its bytes are UTF-8
// beyond plain ASCII and hold no mark inside (the program's own 1252 files
// store a text outside 1252 after one).
TEST(TextLines, AFileWithoutAMarkIsUtf8WhenItsBytesAre)
{
    struct Case { const char* why; std::string bytes; TextEncoding encoding; };
    const Case cases[] = {
        {"plain ASCII", "Oma,310\r\n", TextEncoding::Ansi},
        {"Hebrew and Cyrillic", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD0\x9C\r\n", TextEncoding::Utf8Unmarked},
        {"1252 letters", "Perl\xE9 \xD6l\r\n", TextEncoding::Ansi},
        {"a cut UTF-8 letter", "\xD7\xA9\xD7\r\n", TextEncoding::Ansi},
        {"a 1252 file with a stored text", "Title=\xEF\xBB\xBF\xD7\xA9\xD7\x9C\r\n", TextEncoding::Ansi},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("t.csv");
    for (const Case& c : cases) {
        writeBytes(path, c.bytes);
        TextLines text;
        text.LoadWholeFromFile(path);
        EXPECT_EQ(text.Encoding, c.encoding) << c.why;
        text.SaveToFile(path);
        EXPECT_EQ(readBytes(path), c.bytes) << c.why;   // written back byte for byte
    }
}

// Lines held whole are written back in the file's own encoding with every
// character, a line added in UTF-8 with them; a 1252 file's lines are its bytes.
TEST(TextLines, LinesHeldWholeAreWrittenInTheFilesOwnEncoding)
{
    struct Case { std::string bytes, added, written; };
    const Case cases[] = {
        {"\x80 \xD6l\r\n", "\xA9", "\x80 \xD6l\r\n\xA9\r\n"},
        {"\xEF\xBB\xBF\xD0\xA8\xD1\x91\r\n", "\xE7\xB5\xB9", "\xEF\xBB\xBF\xD0\xA8\xD1\x91\r\n\xE7\xB5\xB9\r\n"},
        {std::string("\xFF\xFE\x28\x04\r\0\n\0", 8), "\xE7\xB5\xB9",
         std::string("\xFF\xFE\x28\x04\r\0\n\0\x79\x7D\r\0\n\0", 14)},
        {std::string("\xFE\xFF\x04\x28\0\r\0\n", 8), "\xE7\xB5\xB9",
         std::string("\xFE\xFF\x04\x28\0\r\0\n\x7D\x79\0\r\0\n", 14)},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("t.csv");
    for (const Case& c : cases) {
        writeBytes(path, c.bytes);
        TextLines text;
        text.LoadWholeFromFile(path);
        text.Add(c.added);
        text.SaveToFile(path);
        EXPECT_EQ(readBytes(path), c.written) << testing::PrintToString(c.bytes);
    }
}

TEST(TextLines, EveryLineEndsWithCrLf)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("t.csv");
    writeBytes(path, "a\nb\rc");
    TextLines text;
    text.LoadFromFile(path);
    text.Add("");
    text.Add("d");
    text.SaveToFile(path);
    EXPECT_EQ(readBytes(path), "a\r\nb\r\nc\r\n\r\nd\r\n");
    TextLines empty;
    empty.SaveToFile(path);
    EXPECT_EQ(readBytes(path), "");
}

TEST(TextLines, FailuresNameTheFileAndKeepTheOldOne)
{
    QTemporaryDir dir;
    TextLines text;
    try {
        text.LoadFromFile(dir.filePath("missing.csv"));
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("missing.csv"), std::string::npos) << e.what();
    }

    // A folder in the way of the file: the write fails and the folder stays.
    const QString blocked = dir.filePath("blocked.csv");
    QDir().mkdir(blocked);
    text.Add("x");
    EXPECT_THROW(text.SaveToFile(blocked), FileError);
    EXPECT_TRUE(QFileInfo(blocked).isDir());

    // The parent is a regular file: nothing can be created beneath it.
    const QString parent = dir.filePath("plain");
    writeBytes(parent, "old\r\n");
    try {
        WriteFileAtomically(parent + "/child.csv", "new");
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("child.csv"), std::string::npos) << e.what();
    }
    EXPECT_EQ(readBytes(parent), "old\r\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);   // no temporary left behind
}

// A file larger than its kind's bound is refused, whatever its encoding,
// before its lines are held; one at the bound is read.
TEST(TextLines, FilesBeyondTheirKindsBoundAreRefused)
{
    constexpr TextBound bound{"test file", 64, 3, 4};
    struct Case {
        std::string bytes;
        const char* problem;   // nullptr: read
    };
    const std::string utf16Lines("\xFF\xFE" "a\0\n\0b\0\n\0c\0\n\0d\0\n\0", 18);
    const Case cases[] = {
        {"abcd\r\n\r\nx", nullptr},
        {"a\r\nb\rc\nd", "has more than 3 lines"},
        {"ab\r\nabcde\r\n", "has a line (line 2) longer than 4 characters"},
        {std::string(65, ' '), "is larger than 64 bytes"},
        {utf16Lines, "has more than 3 lines"},
        {"\xEF\xBB\xBF" "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC", nullptr},   // four characters in twelve bytes
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("t.csv");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        writeBytes(path, c.bytes);
        TextLines text;
        if (!c.problem) {
            EXPECT_NO_THROW(text.LoadFromFile(path, bound));
            continue;
        }
        try {
            text.LoadFromFile(path, bound);
            FAIL() << "read";
        } catch (const FileError& e) {
            EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("no test file this program writes is so large"), std::string::npos);
        }
    }
}
