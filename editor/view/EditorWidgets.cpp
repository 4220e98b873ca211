/*
 * Paints the editor's small controls and passes their mouse events on to whichever handlers the
 * owner has set. The setters of the swatch and the status bar only store a value and ask for a
 * repaint, so the drawing itself happens in the paint events. In the status bar, painting, cutting
 * the text and the tool tip all start from one layout, worked out afresh at each call from the
 * texts, the font and the bar's width, so the three agree on where a panel lies and how much of
 * its text fits.
 */
#include "editor/view/EditorWidgets.h"
#include "platform/Colour.h"
#include "platform/InputRules.h"
#include "platform/PixelFrame.h"
#include "threads/ColourMaths.h"
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>

EditorImage::EditorImage(QWidget* parent) : QWidget(parent)
{
    // Without tracking Qt sends move events only while a button is held, and OnMouseMove has to
    // follow a hovering pointer too.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void EditorImage::paintEvent(QPaintEvent*)
{
    if (Paint) {
        platform::Canvas canvas(this, 96);
        canvas.Painter().fillRect(rect(), palette().window());
        Paint(canvas);
        return;
    }
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    if (!Picture.Empty())
        painter.drawImage(0, 0, Picture.Image());
}

void EditorImage::mousePressEvent(QMouseEvent* event)
{
    if (OnMouseDown)
        OnMouseDown(event->button(), event->buttons(), event->modifiers(), event->position().toPoint().x(),
                    event->position().toPoint().y());
}

void EditorImage::mouseMoveEvent(QMouseEvent* event)
{
    if (OnMouseMove)
        OnMouseMove(event->buttons(), event->modifiers(), event->position().toPoint().x(),
                    event->position().toPoint().y());
}

void EditorImage::mouseReleaseEvent(QMouseEvent* event)
{
    if (!OnMouseUp)
        return;
    // OnMouseUp's parameters carry neither value, so both stand in fields for the length of the
    // call. They are reset right after it: a handler that needs them later must copy them.
    ReleaseLeaves = event->buttons();
    ReleaseEndsDrag = platform::EndsADrag(*event);
    OnMouseUp(event->button(), event->modifiers(), event->position().toPoint().x(), event->position().toPoint().y());
    ReleaseLeaves = Qt::NoButton;
    ReleaseEndsDrag = false;
}

void EditorImage::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The double click runs first, then the second press as an ordinary press.
    if (OnDoubleClick)
        OnDoubleClick();
    mousePressEvent(event);
}

SwatchShape::SwatchShape(QWidget* parent) : QWidget(parent) { setFixedSize(73, 49); }

void SwatchShape::SetBrushColour(int32_t colour)
{
    colour_ = colour;
    update();
}

void SwatchShape::SetCheckerPattern(bool on)
{
    pattern_ = on;
    update();
}

void SwatchShape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (pattern_) {
        // With (x + y) % 2 neighbouring pixels differ, (0, 0) black and (1, 0) white. The brush
        // repeats the tile, and since 8 is even the checker runs on without a seam.
        QImage tile(8, 8, QImage::Format_RGB32);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                tile.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
        painter.fillRect(rect(), QBrush(tile));
    } else {
        painter.fillRect(rect(), QColor::fromRgb(platform::toQRgb(colour_)));
    }
    platform::DrawFrameInside(painter, rect(), Qt::black);
}

void SwatchShape::mousePressEvent(QMouseEvent* event)
{
    if (OnMouseDown)
        OnMouseDown(event->button());
}

namespace {
constexpr int PanelWidths[] = {75, 75, 110, 250};
}

// As high as the desktop's font needs, and never lower than designed.
EditorStatusBar::EditorStatusBar(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(std::max(19, fontMetrics().height() + 4));
}

void EditorStatusBar::SetText(int panel, const QString& text)
{
    // The panel must be 0 to 4: it indexes the array directly.
    texts_[size_t(panel)] = text;
    update();
}

void EditorStatusBar::SetColourPanel(bool on, int32_t background, bool darkBackground)
{
    colourPanel_ = on;
    background_ = background;
    dark_ = darkBackground;
    update();
}

std::array<QRect, 5> EditorStatusBar::panels() const
{
    std::array<QRect, 5> rects;
    // With short texts the panels start at 0, 75, 150, 260 and 510, and the last takes the rest:
    // 290 pixels of an 800 pixel bar, none of a 400 pixel one.
    int left = 0;
    for (int i = 0; i < 5; ++i) {
        // A panel widens to its text where the designed width is too small for the font.
        const int width = i < 4 ? std::max(PanelWidths[i], fontMetrics().horizontalAdvance(texts_[size_t(i)]) + 6)
                                : std::max(0, this->width() - left);
        rects[size_t(i)] = QRect(left, 0, width, height());
        left += width;
    }
    return rects;
}

int EditorStatusBar::textRoom(const QRect& panel) const
{
    // In a 400 pixel bar the panel from 260 to 509 ends for the text at 399, which leaves 399 -
    // 260 - 4 = 135 pixels.
    return std::min(panel.right(), width() - 1) - panel.left() - 4;
}

QString EditorStatusBar::ShownText(int panel) const
{
    const QString& text = texts_[size_t(panel)];
    const int room = textRoom(panels()[size_t(panel)]);
    // A panel that starts at or past the bar's right edge has no room at all and shows nothing.
    if (room <= 0)
        return {};
    return fontMetrics().horizontalAdvance(text) <= room ? text
                                                         : fontMetrics().elidedText(text, Qt::ElideRight, room);
}

void EditorStatusBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const auto rects = panels();
    for (int i = 0; i < 5; ++i) {
        const QRect& r = rects[size_t(i)];
        platform::DrawFrameInside(painter, r, palette().mid().color());
        painter.setPen(palette().windowText().color());
        if (i == 4 && colourPanel_) {
            painter.fillRect(r.adjusted(1, 1, -1, -1), QColor::fromRgb(platform::toQRgb(background_)));
            painter.setPen(QColor::fromRgb(platform::toQRgb(TextColourOn(background_, dark_))));
        }
        // The clip is lifted again after the text, or the next panel's frame would be cut to this
        // panel.
        painter.setClipRect(r);
        painter.drawText(r.adjusted(2, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, ShownText(i));
        painter.setClipping(false);
    }
}

// Resting on a panel whose text is cut shows the whole text.
bool EditorStatusBar::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const auto rects = panels();
    for (int i = 0; i < 5; ++i)
        if (rects[size_t(i)].contains(help->pos()) && ShownText(i) != texts_[size_t(i)]) {
            QToolTip::showText(help->globalPos(), texts_[size_t(i)], this, rects[size_t(i)]);
            return true;
        }
    // No cut text lies under the pointer here, so a tip left from another panel goes away.
    QToolTip::hideText();
    event->ignore();
    return true;
}
