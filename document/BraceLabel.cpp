/*
 * Measures a label's text by its ink height and paints it shifted up to fit, both from the same
 * font.
 */
#include "document/BraceLabel.h"
#include <QFontMetrics>
#include <QPainter>

QSize BraceLabel::sizeHint() const
{
    const QFontMetrics metrics(font());
    return QSize(metrics.horizontalAdvance(text()), metrics.tightBoundingRect(text()).height());
}

// drawText takes the baseline, and top() is negative above it: a top of -12 puts the baseline at
// 12.
void BraceLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    // The ink's top at the label's top.
    painter.drawText(QPointF(0, -QFontMetrics(font()).tightBoundingRect(text()).top()), text());
}
