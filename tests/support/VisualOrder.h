#pragma once
// Where the parts of a line of text stand once it is laid out as a widget
// shows it: a name written right to left and the numbers beside it.
#include <QFont>
#include <QGlyphRun>
#include <QRectF>
#include <QString>
#include <QTextLayout>
#include <QTextOption>

// True when, in `line` laid out in `font` as a paragraph of `direction`
// (Qt::LayoutDirectionAuto: by its first letter outside an isolate, as a
// label lays out its text), every glyph of `after` (its first occurrence
// behind `before`'s) stands right of every glyph of `before`, at least `gap`
// pixels apart.
inline bool StandsRightOf(const QString& line, const QString& before, const QString& after, const QFont& font,
                          Qt::LayoutDirection direction, qreal gap = 0)
{
    const qsizetype first = line.indexOf(before);
    const qsizetype second = first < 0 ? -1 : line.indexOf(after, first + before.size());
    if (first < 0 || second < 0 || before.isEmpty() || after.isEmpty())
        return false;
    QTextLayout layout(line, font);
    QTextOption option;
    option.setTextDirection(direction);
    layout.setTextOption(option);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const auto extent = [&layout](qsizetype from, qsizetype length) {
        QRectF all;
        for (const QGlyphRun& run : layout.glyphRuns(int(from), int(length)))
            all = all.united(run.boundingRect());
        return all;
    };
    const QRectF a = extent(first, before.size()), b = extent(second, after.size());
    return !a.isEmpty() && !b.isEmpty() && b.left() >= a.right() + gap - 0.5;
}
