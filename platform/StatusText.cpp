#include "platform/NameDirection.h"
#include "platform/StatusText.h"
#include <QEvent>
#include <QMoveEvent>
#include <QFontMetrics>
#include <algorithm>

namespace platform {

StatusText::StatusText(const QString& text, QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    WatchParent();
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
    SetText(text, QString());
}

void StatusText::SetText(const QString& text, const QString& name)
{
    if (text == text_ && name == name_)
        return;
    text_ = text;
    name_ = name;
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
    return QSize(text_.isEmpty() ? shown.width() : WidthFor(text_), shown.height());
}

int StatusText::WidthFor(const QString& text) const
{
    // The frame, the margins and the indent around the text, and the two
    // pixels its drawn extent may pass its advance by, as ShowText leaves them.
    const int around = width() - contentsRect().width() + 2 * margin() + Indent() + 2;
    return fontMetrics().horizontalAdvance(text) + around;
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

void StatusText::showEvent(QShowEvent* event)
{
    QLabel::showEvent(event);
    ShowText();
}

void StatusText::moveEvent(QMoveEvent* event)
{
    QLabel::moveEvent(event);
    ShowText();
}

void StatusText::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        FitWidth();
        ShowText();
    } else if (event->type() == QEvent::ParentChange) {
        WatchParent();
        ShowText();
    }
}

bool StatusText::eventFilter(QObject* watched, QEvent* event)
{
    // A status bar narrower than its panels (a window on a small screen)
    // cuts the last of them: its text is fitted again to what shows.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        ShowText();
    return QLabel::eventFilter(watched, event);
}

void StatusText::WatchParent()
{
    if (watched_ == parentWidget())
        return;
    if (watched_)
        watched_->removeEventFilter(this);
    watched_ = parentWidget();
    if (watched_)
        watched_->installEventFilter(this);
}

int StatusText::ShownRight() const
{
    // The right edge of the part of the label its parents show, in its own
    // coordinates; a window not yet shown has not been laid out.
    QRect shown = rect();
    if (!isVisible())
        return shown.right();
    QPoint at(0, 0);
    for (const QWidget* w = this; !w->isWindow() && w->parentWidget(); w = w->parentWidget()) {
        at += w->pos();
        shown = shown.translated(w->pos()) & w->parentWidget()->rect();
    }
    return shown.isEmpty() ? -1 : shown.right() - at.x();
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
    // (The longest value may be given as several, one a line: the widest of them counts.)
    int widest = 0;
    for (const QString& value : widest_.split(QLatin1Char('\n')))
        widest = std::max(widest, fontMetrics().horizontalAdvance(value));
    setFixedWidth(std::max(designed_, widest + around + 2));
}

void StatusText::ShowText()
{
    // The room the label itself would ask for the text shown, less a pixel
    // of its drawn extent; only the part its window shows counts, as the last
    // panel of a status bar narrower than its panels runs past the window's edge.
    const QRect contents = contentsRect();
    const int visible = std::min(contents.right(), ShownRight()) - contents.left() + 1;
    // (A label its window does not show at all, on a page scrolled away from
    // it, holds what it shows once scrolled to.)
    const int shownWidth = visible > 0 ? visible : contents.width();
    const int room = std::max(shownWidth, 0) - 2 * margin() - Indent() - 1;
    const QFontMetrics metrics = fontMetrics();
    const bool fits = metrics.horizontalAdvance(text_) <= room;
    const QString shown = fits ? text_ : ElidedNameFirst(text_, name_, metrics, room);
    if (QLabel::text() != shown)
        QLabel::setText(shown);
    setToolTip(fits ? QString() : text_);
}

} // namespace platform
