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

QString LeftToRightTitle(const QString& name)
{
    return HasRightToLeft(name) ? QChar(0x200E) + name : name;
}

QString NameOfLeftToRightTitle(const QString& title)
{
    return title.startsWith(QChar(0x200E)) && HasRightToLeft(title) ? title.mid(1) : title;
}

QString ElidedNameFirst(const QString& text, const QString& name, const QFontMetrics& metrics, int room)
{
    if (metrics.horizontalAdvance(text) <= room)
        return text;
    const QString cutAtEnd = metrics.elidedText(text, Qt::ElideRight, room);
    // Where the text's end may give way without taking a number that follows
    // the name (up to the next blank), it does, and the name stays whole.
    qsizetype needed = -1;
    for (qsizetype at = name.isEmpty() ? -1 : text.indexOf(name); at >= 0; at = text.indexOf(name, at + 1)) {
        qsizetype end = at + name.size();
        while (end < text.size() && !text[end].isSpace())
            ++end;
        needed = std::max(needed, end);
    }
    if (needed < 0 || cutAtEnd.size() - 1 >= needed)
        return cutAtEnd;
    // The name's own letters, inside the marks that set it apart.
    const QChar isolate(0x2068), pop(0x2069);
    const bool apart = name.size() > 2 && name.front() == isolate && name.back() == pop;
    const QString letters = apart ? name.mid(1, name.size() - 2) : name;
    std::vector<qsizetype> ends;   // where each of its letters ends, marks included
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, letters);
    for (qsizetype end = finder.toNextBoundary(); end > 0 && end < letters.size(); end = finder.toNextBoundary())
        ends.push_back(end);
    const auto shortened = [&](qsizetype kept) {
        const QString part = letters.left(kept) + QChar(0x2026);
        QString shown = text;
        return shown.replace(name, apart ? isolate + part + pop : part);
    };
    for (auto end = ends.rbegin(); end != ends.rend(); ++end) {
        const QString shown = shortened(*end);
        if (metrics.horizontalAdvance(shown) <= room)
            return shown;
    }
    return metrics.elidedText(shortened(0), Qt::ElideRight, room);
}

} // namespace platform
