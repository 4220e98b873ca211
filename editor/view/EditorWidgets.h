#pragma once
// The image editor's small controls: a drawing surface that shows a picture
// unscaled from its top-left corner, a colour swatch, and the five-panel
// status bar whose last panel can show a palette colour behind its text.
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>

// A picture painted at (0, 0) and clipped; the pointer handlers get view
// pixels, the held buttons and the modifiers.
class EditorImage : public QWidget {
    Q_OBJECT
public:
    explicit EditorImage(QWidget* parent = nullptr);

    platform::Bitmap Picture;
    // Where set, draws the control straight onto the screen instead of the
    // picture, at the screen's own resolution (the rulers' marks and numbers
    // as sharp at 150 % as the window's texts).
    std::function<void(platform::Canvas& canvas)> Paint;

    std::function<void(Qt::MouseButton, Qt::MouseButtons, Qt::KeyboardModifiers, int, int)> OnMouseDown;
    std::function<void(Qt::MouseButtons, Qt::KeyboardModifiers, int, int)> OnMouseMove;
    std::function<void(Qt::MouseButton, Qt::KeyboardModifiers, int, int)> OnMouseUp;
    std::function<void()> OnDoubleClick;
    // While OnMouseUp runs: the buttons still down after the release, and
    // whether it is the release the program sends when a menu or another
    // window takes the mouse during a drag.
    Qt::MouseButtons ReleaseLeaves = Qt::NoButton;
    bool ReleaseEndsDrag = false;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// A shape filled with one colour, or with a pattern in the edit modes.
class SwatchShape : public QWidget {
    Q_OBJECT
public:
    explicit SwatchShape(QWidget* parent = nullptr);
    void SetBrushColour(int32_t colour);
    int32_t BrushColour() const { return colour_; }
    // An 8 x 8 checker of black and white in place of the colour; false clears it.
    void SetCheckerPattern(bool on);
    bool HasPattern() const { return pattern_; }

    std::function<void(Qt::MouseButton)> OnMouseDown;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int32_t colour_ = 0xFFFFFF;
    bool pattern_ = false;
};

// Five panels: X, Y, zoom, hint, prompt. Panel 4 is owner-drawn while it
// shows a palette colour: the colour behind the text, white text on dark
// colours.
class EditorStatusBar : public QWidget {
    Q_OBJECT
public:
    explicit EditorStatusBar(QWidget* parent = nullptr);
    void SetText(int panel, const QString& text);
    QString Text(int panel) const { return texts_[size_t(panel)]; }
    // Owner drawing of panel 4 with this background and text colour; off when not given.
    void SetColourPanel(bool on, int32_t background = 0, bool darkBackground = false);
    bool ColourPanel() const { return colourPanel_; }
    // What a panel shows of its text: the text cut to the part of the panel
    // inside the bar, ending in "…" where it is cut.
    QString ShownText(int panel) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    // Each panel's place; the last ones may reach past the bar's right edge.
    std::array<QRect, 5> panels() const;
    // The part of a panel that lies inside the bar, less its frame and indent.
    int textRoom(const QRect& panel) const;

    std::array<QString, 5> texts_;
    bool colourPanel_ = false;
    int32_t background_ = 0;
    bool dark_ = false;
};
