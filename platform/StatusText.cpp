#include "platform/StatusText.h"
#include <QEvent>
#include <QFontMetrics>
#include <algorithm>

namespace platform {

StatusText::StatusText(const QString& text, QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    SetText(text);
}

void StatusText::SetWidest(int designed, const QString& widest)
{
    designed_ = designed;
    widest_ = widest;
    FitWidth();
}

void StatusText::SetText(const QString& text)
{
    if (text == text_)
        return;
    text_ = text;
    ShowText();
    // The room it asks for follows the whole text, even where what shows of it is the same.
    if (designed_ < 0)
        updateGeometry();
}

QSize StatusText::sizeHint() const
{
    // The width for the longest value, or for the whole text, not for what is shown of it.
    const QSize shown = QLabel::sizeHint();
    if (designed_ >= 0)
        return QSize(width(), shown.height());
    // The frame, the margins and the indent around the text, and the two
    // pixels its drawn extent may pass its advance by, as ShowText leaves them.
    const int around = width() - contentsRect().width() + 2 * margin() + Indent() + 2;
    return QSize(text_.isEmpty() ? shown.width() : fontMetrics().horizontalAdvance(text_) + around, shown.height());
}

QSize StatusText::minimumSizeHint() const
{
    // Only the height: a long text is cut, it never widens the window.
    return QSize(0, QLabel::minimumSizeHint().height());
}

void StatusText::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    ShowText();
}

void StatusText::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        FitWidth();
        ShowText();
    }
}

int StatusText::Indent() const
{
    // A framed label without an indent of its own indents its text on the
    // side it is aligned to, and asks for the width of an "x" for it.
    if (!(alignment() & (Qt::AlignLeft | Qt::AlignRight)))
        return 0;
    if (indent() >= 0)
        return indent();
    if (frameWidth() <= 0)
        return 0;
    return std::max(0, fontMetrics().horizontalAdvance(QLatin1Char('x')) - 2 * margin());
}

void StatusText::FitWidth()
{
    if (designed_ < 0)
        return;
    // The frame and the margins around the text, which the width holds as well.
    const int around = width() - contentsRect().width() + 2 * margin() + Indent();
    // Two pixels more: a text's drawn extent may pass its advance by a pixel.
    setFixedWidth(std::max(designed_, fontMetrics().horizontalAdvance(widest_) + around + 2));
}

void StatusText::ShowText()
{
    // The room the label itself would ask for the text shown, less a pixel
    // of its drawn extent.
    const int room = contentsRect().width() - 2 * margin() - Indent() - 1;
    const QFontMetrics metrics = fontMetrics();
    const bool fits = metrics.horizontalAdvance(text_) <= room;
    const QString shown = fits ? text_ : metrics.elidedText(text_, Qt::ElideRight, room);
    if (QLabel::text() != shown)
        QLabel::setText(shown);
    setToolTip(fits ? QString() : text_);
}

} // namespace platform
