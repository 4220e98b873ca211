/*
 * Compares paths, resolves stored paths against the names on disk, and screens names for
 * characters that break lines. Both path comparison and look-up start from one clean absolute
 * form, and the disk is asked only when the text alone does not settle the matter. The look-up
 * walks down from the root and leaves the choice among names differing in case to one matcher. The
 * UTF-8 overloads convert and forward, so each rule exists once.
 */
#include "platform/FileNameRules.h"
#include "platform/InputFile.h"
#include "platform/PathText.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <sys/stat.h>

namespace platform {

namespace {

QString cleanAbsolute(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

bool SamePath(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return a.isEmpty() && b.isEmpty();
    const QString first = cleanAbsolute(a), second = cleanAbsolute(b);
    if (first == second)
        return true;
    // stat follows links, so a link equals its target; if either call fails, the paths count as
    // different.
    struct stat x {};
    struct stat y {};
    return ::stat(QFile::encodeName(first).constData(), &x) == 0 &&
           ::stat(QFile::encodeName(second).constData(), &y) == 0 && x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}

bool SamePath(const std::string& a, const std::string& b)
{
    return SamePath(QPath(a), QPath(b));
}

qsizetype OnlyMatchInAnyCase(const QString& name, const QStringList& names)
{
    // The exact name goes first: with "a.png" and "A.png" both listed, asking for "a.png" still
    // gives an index, not -1.
    if (const qsizetype exact = names.indexOf(name); exact >= 0)
        return exact;
    qsizetype found = -1;
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names.at(i).compare(name, Qt::CaseInsensitive) == 0) {
            if (found >= 0)
                return -1;   // two files: which one was meant is not for the program to guess
            found = i;
        }
    }
    return found;
}

QString FoundPath(const QString& path)
{
    if (path.isEmpty() || PathExists(path))
        return path;
    const QStringList parts = cleanAbsolute(path).split(QLatin1Char('/'));
    QString found;   // the parts found so far; the first part is the root's empty name
    // "/Data/x.png" splits into "", "Data" and "x.png", so the walk starts at index 1.
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString next = found + QLatin1Char('/') + parts.at(i);
        if (PathExists(next)) {
            found = next;
            continue;
        }
        const QStringList names =
            QDir(found.isEmpty() ? QStringLiteral("/") : found)
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
        const qsizetype one = OnlyMatchInAnyCase(parts.at(i), names);
        // Gives back the caller's own path, never one corrected halfway; a full match comes back
        // absolute even when the path given was relative.
        if (one < 0)
            return path;
        found += QLatin1Char('/') + names.at(one);
    }
    return found;
}

std::string FoundPath(const std::string& path)
{
    return Utf8Path(FoundPath(QPath(path)));
}

bool HasControlCharacter(const QString& name)
{
    return std::any_of(name.begin(), name.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

bool HasTypedLineBreak(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        return c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line ||
               c.category() == QChar::Separator_Paragraph;
    });
}

bool HasControlCharacter(const std::string& utf8)
{
    return HasControlCharacter(QPath(utf8));
}

QString ControlCharacterRefusal()
{
    return QStringLiteral("A name cannot hold a line break, a tab or another control character: the project and "
                          "settings files keep each name on one line.");
}

} // namespace platform
