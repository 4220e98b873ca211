/*
 * Converts paths and typed texts between QString, UTF-8 in std::string and the stored form, which
 * is either 1252 or UTF-8 after a mark. StoredPath chooses the form and IsStoredAsUtf8 recognises
 * it by the mark alone, so the two must agree; the text functions and JoinStored build on them.
 */
#include "platform/PathText.h"

#include "platform/Ansi.h"
#include <QTextBoundaryFinder>

namespace platform {

namespace {

const std::string utf8Mark = "\xEF\xBB\xBF";

} // namespace

QString QPath(const std::string& path)
{
    return QString::fromUtf8(path.data(), qsizetype(path.size()));
}

std::string Utf8Path(const QString& path)
{
    const QByteArray bytes = path.toUtf8();
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

std::string StoredPath(const std::string& path)
{
    const QString name = QPath(path);
    const std::string ansi = ToAnsi(name);
    // The round trip shows whether 1252 holds the whole name: a character lost on the way makes
    // the two differ.
    if (FromAnsi(ansi) == name && ansi.compare(0, utf8Mark.size(), utf8Mark) != 0)
        return ansi;
    return utf8Mark + path;
}

std::string PathFromStored(const std::string& stored)
{
    if (IsStoredAsUtf8(stored))
        return stored.substr(utf8Mark.size());
    return Utf8Path(FromAnsi(stored));
}

bool IsStoredAsUtf8(const std::string& stored)
{
    // A text shorter than the mark, even an empty one, counts as 1252.
    return stored.compare(0, utf8Mark.size(), utf8Mark) == 0;
}

std::string StoredPathWithin(const std::string& path, std::size_t room)
{
    std::string stored = StoredPath(path);
    if (stored.size() <= room)
        return stored;
    const QString name = QPath(path);
    // A 1252 path is stored a byte a character; any other after the mark, a
    // character as many bytes as UTF-8 gives it.
    const bool ansi = !IsStoredAsUtf8(stored);
    const std::size_t before = ansi ? 0 : utf8Mark.size();
    QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, name);
    qsizetype kept = 0;
    std::size_t bytes = before;
    // Adds whole graphemes while they fit. "Ωα" takes 3 bytes for the mark and 2 for each letter,
    // so a room of 6 keeps "Ω" at 5 bytes.
    for (qsizetype next = letters.toNextBoundary(); next > 0; next = letters.toNextBoundary()) {
        bytes += ansi ? std::size_t(next - kept) : std::size_t(name.mid(kept, next - kept).toUtf8().size());
        if (bytes > room)
            break;
        kept = next;
    }
    if (ansi)
        return stored.substr(0, std::size_t(kept));
    // With no letter kept the result is empty, not a bare mark.
    return kept == 0 ? std::string() : utf8Mark + Utf8Path(name.left(kept));
}

std::string StoredText(const QString& text)
{
    return StoredPath(Utf8Path(text));
}

QString TextFromStored(const std::string& stored)
{
    return QPath(PathFromStored(stored));
}

std::string JoinStored(const std::string& first, const char* between, const std::string& second)
{
    if (!IsStoredAsUtf8(first) && !IsStoredAsUtf8(second))
        return first + between + second;
    // Both parts are decoded first, so the result has one mark, at its start, and no 1252 bytes
    // inside UTF-8.
    return utf8Mark + PathFromStored(first) + between + PathFromStored(second);
}

} // namespace platform
