#include "platform/NameDirection.h"

#include <QFontMetrics>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <vector>

namespace platform {

bool HasRightToLeft(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        const QChar::Direction d = c.direction();
        return d == QChar::DirR || d == QChar::DirAL || d == QChar::DirRLE || d == QChar::DirRLO ||
               d == QChar::DirRLI || d == QChar::DirAN;
    });
}

QString Isolated(const QString& name)
{
    return HasRightToLeft(name) ? QChar(0x2068) + name + QChar(0x2069) : name;
}

QString TitleBeforeNumber(const QString& title)
{
    // Latin letters end a title as "DMC" does; a letter of any other script
    // runs on into a number that begins with a letter ("ЮникодΩα"), and the
    // key's blank keeps them apart as it does in the key.
    const bool latin = std::all_of(title.begin(), title.end(),
                                   [](QChar c) { return !c.isLetter() || c.script() == QChar::Script_Latin; });
    return HasRightToLeft(title) || !latin ? Isolated(title) + ' ' : title;
}

QString LeftToRightTitle(const QString& name)
{
    return HasRightToLeft(name) ? QChar(0x200E) + name : name;
}

QString NameOfLeftToRightTitle(const QString& title)
{
    return title.startsWith(QChar(0x200E)) && HasRightToLeft(title) ? title.mid(1) : title;
}

namespace {

const QChar isolate(0x2068), pop(0x2069), ellipsis(0x2026);

// Where the word after the last place `name` stands in `text` ends (after
// the first place, when `first`): the thread's number, right after the name
// or after blanks; -1 when the name is not there.
qsizetype NumberEnd(const QString& text, const QString& name, bool first = false)
{
    qsizetype needed = -1;
    for (qsizetype at = name.isEmpty() ? -1 : text.indexOf(name); at >= 0; at = text.indexOf(name, at + name.size())) {
        qsizetype end = at + name.size();
        while (end < text.size() && text[end].isSpace())
            ++end;
        while (end < text.size() && !text[end].isSpace())
            ++end;
        needed = std::max(needed, end);
        if (first)
            break;
    }
    return needed;
}

// The longest beginning of `text` that keeps at least its first `from`
// characters and ends on a letter's boundary, followed by "…", in `room`;
// empty when not even the first `from` fit so.
QString CutEnd(const QString& text, qsizetype from, const QFontMetrics& metrics, int room)
{
    std::vector<qsizetype> ends{from};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype end = finder.toNextBoundary(); end > 0 && end < text.size(); end = finder.toNextBoundary())
        if (end > from)
            ends.push_back(end);
    // A longer beginning is no narrower: the longest that fits is sought by halves.
    const auto fits = [&](qsizetype end) { return metrics.horizontalAdvance(text.left(end) + ellipsis) <= room; };
    if (!fits(ends.front()))
        return QString();
    std::size_t low = 0, high = ends.size();   // ends[low] fits; ends[high] and beyond do not
    while (high - low > 1) {
        const std::size_t middle = low + (high - low) / 2;
        (fits(ends[middle]) ? low : high) = middle;
    }
    return text.left(ends[low]) + ellipsis;
}

} // namespace

QString ElidedNameFirst(const QString& text, const QString& name, const QFontMetrics& metrics, int room)
{
    if (metrics.horizontalAdvance(text) <= room)
        return text;
    // Where the text's end may give way without taking the number that
    // follows the name, it does, and the name stays whole.
    const qsizetype needed = NumberEnd(text, name);
    if (needed < 0)
        return metrics.elidedText(text, Qt::ElideRight, room);
    if (const QString cut = CutEnd(text, needed, metrics, room); !cut.isEmpty())
        return cut;
    // The name's own letters, inside the marks that set it apart.
    const bool apart = name.size() > 2 && name.front() == isolate && name.back() == pop;
    const QString letters = apart ? name.mid(1, name.size() - 2) : name;
    std::vector<qsizetype> ends;   // where each of its letters ends, marks included
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, letters);
    for (qsizetype end = finder.toNextBoundary(); end > 0 && end < letters.size(); end = finder.toNextBoundary())
        ends.push_back(end);
    const auto part = [&](qsizetype kept) {
        const QString shortened = letters.left(kept) + ellipsis;
        return apart ? isolate + shortened + pop : shortened;
    };
    for (auto end = ends.rbegin(); end != ends.rend(); ++end) {
        const QString shown = QString(text).replace(name, part(*end));
        if (metrics.horizontalAdvance(shown) <= room)
            return shown;
    }
    // With every name down to "…", the end gives way after the first name's
    // number, never inside a name's marks: a mark left without its end would
    // turn the rest of the line around. Where even that is too wide, the text
    // up to that number is kept, for the box to cut at its edge.
    const QString least = QString(text).replace(name, part(0));
    if (metrics.horizontalAdvance(least) <= room)
        return least;
    const qsizetype number = NumberEnd(least, part(0), true);
    if (const QString cut = CutEnd(least, number, metrics, room); !cut.isEmpty())
        return cut;
    return number < least.size() ? least.left(number) + ellipsis : least;
}

} // namespace platform
