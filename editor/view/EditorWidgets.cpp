#include "editor/view/EditorWidgets.h"
#include "platform/Colour.h"
#include "platform/PixelFrame.h"
#include "threads/ColourMaths.h"
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

EditorImage::EditorImage(QWidget* parent) : QWidget(parent)
{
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
    if (OnMouseUp)
        OnMouseUp(event->button(), event->modifiers(), event->position().toPoint().x(),
                  event->position().toPoint().y());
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

void EditorStatusBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    int left = 0;
    for (int i = 0; i < 5; ++i) {
        // A panel widens to its text where the designed width is too small for the font.
        const int width = i < 4 ? std::max(PanelWidths[i], fontMetrics().horizontalAdvance(texts_[size_t(i)]) + 6)
                                : std::max(0, this->width() - left);
        const QRect r(left, 0, width, height());
        platform::DrawFrameInside(painter, r, palette().mid().color());
        painter.setPen(palette().windowText().color());
        if (i == 4 && colourPanel_) {
            painter.fillRect(r.adjusted(1, 1, -1, -1), QColor::fromRgb(platform::toQRgb(background_)));
            painter.setPen(QColor::fromRgb(platform::toQRgb(TextColourOn(background_, dark_))));
        }
        painter.setClipRect(r);
        painter.drawText(r.adjusted(2, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, texts_[size_t(i)]);
        painter.setClipping(false);
        left += width;
    }
}
