#include "platform/TextLines.h"

#include "platform/Ansi.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace platform {

namespace {

std::string describe(const QString& path) { return QDir::toNativeSeparators(path).toStdString(); }

// Splits at CR LF, LF or a lone CR; a break at the very end adds no line.
template <typename Text, typename Out>
void splitLines(const Text& text, Out&& add)
{
    const auto size = text.size();
    decltype(text.size()) start = 0, i = 0;
    while (i < size) {
        const auto c = text[i];
        if (c == '\r' || c == '\n') {
            add(text.substr(start, i - start));
            if (c == '\r' && i + 1 < size && text[i + 1] == '\n')
                ++i;
            start = ++i;
        } else {
            ++i;
        }
    }
    if (start < size)
        add(text.substr(start));
}

struct Bom {
    TextEncoding Encoding;
    std::string Bytes;
    QStringConverter::Encoding Qt;
};

const Bom kBoms[] = {
    {TextEncoding::Utf8, "\xEF\xBB\xBF", QStringConverter::Utf8},
    {TextEncoding::Utf16LE, "\xFF\xFE", QStringConverter::Utf16LE},
    {TextEncoding::Utf16BE, "\xFE\xFF", QStringConverter::Utf16BE},
};

} // namespace

void TextLines::LoadFromFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError("Cannot open file \"" + describe(path) + "\". " + file.errorString().toStdString());
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw FileError("Cannot read file \"" + describe(path) + "\". " + file.errorString().toStdString());

    std::vector<std::string> lines;
    TextEncoding encoding = TextEncoding::Ansi;
    const std::string bytes(data.constData(), std::size_t(data.size()));
    for (const Bom& bom : kBoms) {
        if (bytes.compare(0, bom.Bytes.size(), bom.Bytes) != 0)
            continue;
        encoding = bom.Encoding;
        QStringDecoder decoder(bom.Qt, QStringDecoder::Flag::Stateless);
        const QString text = decoder.decode(QByteArrayView(data).sliced(qsizetype(bom.Bytes.size())));
        const std::u16string units(reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size()));
        splitLines(units, [&](const std::u16string& line) {
            lines.push_back(ToAnsi(QString::fromUtf16(line.data(), qsizetype(line.size()))));
        });
        break;
    }
    if (encoding == TextEncoding::Ansi)
        splitLines(bytes, [&](const std::string& line) { lines.push_back(line); });
    Lines = std::move(lines);
    Encoding = encoding;
}

void TextLines::SaveToFile(const QString& path) const { WriteFileAtomically(path, Bytes()); }

std::string TextLines::Bytes() const
{
    std::string text;
    for (const std::string& line : Lines) {
        text += line;
        text += "\r\n";
    }
    for (const Bom& bom : kBoms) {
        if (bom.Encoding != Encoding)
            continue;
        QStringEncoder encoder(bom.Qt, QStringEncoder::Flag::Stateless);
        const QByteArray encoded = encoder.encode(FromAnsi(text));
        text = bom.Bytes + std::string(encoded.constData(), std::size_t(encoded.size()));
        break;
    }
    return text;
}

} // namespace platform
