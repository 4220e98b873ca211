/*
 * Reads a text file into 8-bit lines and turns such lines back into bytes. A load looks for a
 * byte-order mark, then tests for unmarked UTF-8, and otherwise keeps the bytes as they are; each
 * path measures the text against the bound before it stores a line. The encoding found stays with
 * the lines, and Bytes follows it, together with HeldWhole, to rebuild the file. Saving checks its
 * bound first and then hands the bytes to WriteFileAtomically.
 */
#include "platform/TextLines.h"

#include "platform/Ansi.h"
#include "platform/InputFile.h"
#include "platform/SaveName.h"

#include <QDir>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <string_view>

namespace platform {

namespace {

std::string describe(const QString& path) { return ShownName(QDir::toNativeSeparators(path)).toStdString(); }

// Calls add(start, length) for every line: lines end at CR LF, LF or a lone
// CR; a break at the very end adds no line.
template <typename Text, typename Add>
void forEachLine(const Text& text, Add&& add)
{
    const qsizetype size = qsizetype(text.size());
    qsizetype start = 0, i = 0;
    while (i < size) {
        const auto c = text[i];
        if (c == '\r' || c == '\n') {
            add(start, i - start);
            // Steps over the LF of a pair, so that CR LF ends one line and not two: "a\r\n\rb"
            // gives "a", an empty line and "b".
            if (c == '\r' && i + 1 < size && text[i + 1] == '\n')
                ++i;
            start = ++i;
        } else {
            ++i;
        }
    }
    // After a final break start equals size, so nothing is added; an empty text gives no line at
    // all.
    if (start < size)
        add(start, size - start);
}

FileError tooLarge(const QString& path, const TextBound& bound, const QString& what)
{
    return FileError("The file \"" + describe(path) + "\" " + what.toStdString() + ": no " + bound.Kind +
                     " this program writes is so large, so it was not read.");
}

// Counts the lines before any is held.
template <typename Text>
qsizetype checkLines(const Text& text, const TextBound& bound, const QString& path)
{
    qsizetype lines = 0;
    forEachLine(text, [&](qsizetype, qsizetype length) {
        // Counted before the length is checked, so the line number in the message below starts at
        // 1.
        if (++lines > bound.MaxLines)
            throw tooLarge(path, bound, QString("has more than %1 lines").arg(bound.MaxLines));
        if (length > bound.MaxLineLength)
            throw tooLarge(path, bound,
                           QString("has a line (line %1) longer than %2 characters").arg(lines).arg(bound.MaxLineLength));
    });
    return lines;
}

struct Bom {
    TextEncoding Encoding;
    std::string Bytes;
    QStringConverter::Encoding Qt;
};

// isUnmarkedUtf8 takes the UTF-8 mark from the first entry, so that one must stay in front.
const Bom kBoms[] = {
    {TextEncoding::Utf8, "\xEF\xBB\xBF", QStringConverter::Utf8},
    {TextEncoding::Utf16LE, "\xFF\xFE", QStringConverter::Utf16LE},
    {TextEncoding::Utf16BE, "\xFE\xFF", QStringConverter::Utf16BE},
};

// A file without a byte-order mark read as UTF-8: one a UTF-8 editor wrote.
// A file the program wrote is 1252 text whose only bytes beyond ASCII are
// 1252 letters (seldom valid UTF-8) or texts stored after a UTF-8 mark, so
// a file with such a mark inside stays 1252 as ever.
bool isUnmarkedUtf8(std::string_view bytes)
{
    // Plain ASCII reads alike in both encodings and stays Ansi. The cast matters where char is
    // signed: 0xE9 would be negative there and pass as below 0x80.
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return (unsigned char)c < 0x80; }))
        return false;
    if (bytes.find(kBoms[0].Bytes) != std::string_view::npos)
        return false;
    // Stateless makes a sequence cut off at the end an error. decode() is lazy: storing its result
    // as a QString runs it, which must happen before hasError is asked.
    QStringDecoder decoder(QStringConverter::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    return !text.isEmpty() && !decoder.hasError();
}

} // namespace

void TextLines::LoadFromFile(const QString& path, const TextBound& bound, UnicodeLine held)
{
    InputFile file(path);
    if (file.Kind() == PathKind::NotRegularFile)
        throw FileError(NotRegularFileText(path).toStdString());
    if (!file.IsOpen())
        throw FileError("Cannot open file \"" + describe(path) + "\". " + file.Problem().toStdString());
    const std::optional<QByteArray> read = file.ReadAll(bound.MaxBytes);
    // Asked before the test for a failed read, so that a file over the limit gets the message that
    // names the limit.
    if (file.TooLarge())
        throw tooLarge(path, bound, QString("is larger than %1 bytes").arg(bound.MaxBytes));
    if (!read)
        throw FileError("Cannot read file \"" + describe(path) + "\". " + file.Problem().toStdString());
    const QByteArray& data = *read;

    std::vector<std::string> lines;
    TextEncoding encoding = TextEncoding::Ansi;
    const std::string_view bytes(data.constData(), std::size_t(data.size()));
    // Skips the mark, decodes the rest in one go and checks it before `held` makes the first line.
    // Lengths here are UTF-16 units, not bytes.
    const auto decode = [&](QStringConverter::Encoding qt, std::size_t skipped) {
        QStringDecoder decoder(qt, QStringDecoder::Flag::Stateless);
        const QString text = decoder.decode(QByteArrayView(data).sliced(qsizetype(skipped)));
        lines.reserve(std::size_t(checkLines(text, bound, path)));
        forEachLine(text, [&](qsizetype start, qsizetype length) { lines.push_back(held(text.mid(start, length))); });
    };
    // A file shorter than a mark yields a shorter substr, which compares unequal, so an empty file
    // passes through here.
    for (const Bom& bom : kBoms) {
        if (bytes.substr(0, bom.Bytes.size()) != bom.Bytes)
            continue;
        encoding = bom.Encoding;
        decode(bom.Qt, bom.Bytes.size());
        break;
    }
    if (encoding == TextEncoding::Ansi && isUnmarkedUtf8(bytes)) {
        encoding = TextEncoding::Utf8Unmarked;
        decode(QStringConverter::Utf8, 0);
    }
    // These lines are the file's own bytes; `held` is not called for them.
    if (encoding == TextEncoding::Ansi) {
        lines.reserve(std::size_t(checkLines(bytes, bound, path)));
        forEachLine(bytes, [&](qsizetype start, qsizetype length) {
            lines.emplace_back(bytes.substr(std::size_t(start), std::size_t(length)));
        });
    }
    // The members change only here, after the last check that can throw, so a refused file leaves
    // the earlier lines and encoding in place.
    Lines = std::move(lines);
    Encoding = encoding;
    HeldWhole = false;
}

void TextLines::LoadWholeFromFile(const QString& path, const TextBound& bound)
{
    LoadFromFile(path, bound, [](const QString& line) {
        const QByteArray utf8 = line.toUtf8();
        return std::string(utf8.constData(), std::size_t(utf8.size()));
    });
    // Must follow the load, which resets the flag to false; a load that throws never gets here.
    HeldWhole = true;
}

void TextLines::SaveToFile(const QString& path, const TextBound& bound) const
{
    WriteFileAtomically(path, Bytes(path, bound));
}

std::string TextLines::Bytes(const QString& path, const TextBound& bound) const
{
    if (!FitsIn(bound))
        throw FileError(path, QString("no %1 this program reads holds more than %2 lines, a line longer than %3 "
                                      "characters or more than %4 bytes, so it was not written.")
                                  .arg(bound.Kind)
                                  .arg(bound.MaxLines)
                                  .arg(bound.MaxLineLength)
                                  .arg(bound.MaxBytes));
    return Bytes();
}

bool TextLines::FitsIn(const TextBound& bound) const
{
    if (Count() > bound.MaxLines)
        return false;
    // A reader counts decoded characters, so lines held as UTF-8 are decoded to be measured: "é"
    // is two bytes but one character.
    const bool utf8 = HeldWhole && Encoding != TextEncoding::Ansi;
    qint64 bytes = 0;
    for (const std::string& line : Lines) {
        if ((utf8 ? QString::fromStdString(line).size() : qsizetype(line.size())) > bound.MaxLineLength)
            return false;
        // The two are the CR LF that Bytes adds to every line. This sum is exact for Ansi only: a
        // single line "A" makes 3 here, but 8 bytes as UTF-16LE with its mark.
        bytes += qint64(line.size()) + 2;
    }
    // Characters beyond ASCII may take more bytes in a Unicode file.
    return (Encoding == TextEncoding::Ansi ? bytes : qint64(Bytes().size())) <= bound.MaxBytes;
}

std::string TextLines::Bytes() const
{
    std::string text;
    for (const std::string& line : Lines) {
        text += line;
        text += "\r\n";
    }
    // The lines must be read as they were held, UTF-8 or 1252, before they are encoded anew. The
    // encoder writes no mark of its own, so the marked encodings get theirs below.
    const auto encode = [&](QStringConverter::Encoding qt) {
        QStringEncoder encoder(qt, QStringEncoder::Flag::Stateless);
        const QByteArray encoded = encoder.encode(HeldWhole ? QString::fromStdString(text) : FromAnsi(text));
        return std::string(encoded.constData(), std::size_t(encoded.size()));
    };
    if (Encoding == TextEncoding::Utf8Unmarked)
        return encode(QStringConverter::Utf8);
    for (const Bom& bom : kBoms)
        if (bom.Encoding == Encoding)
            return bom.Bytes + encode(bom.Qt);
    // Only Ansi comes this far, and its lines already are the bytes to write.
    return text;
}

} // namespace platform
