#pragma once
// A panel of a status bar: a read-out wide enough for its longest value in
// the current font, or a hint that shows as much as fits.
#include <QLabel>
#include <QString>

namespace platform {

// Status texts change as the pointer moves and the user works; the window
// around them keeps the size the user gave it. A panel never asks for more
// room than it was given: a text longer than the panel ends in an ellipsis,
// and the whole text shows as the panel's tool tip.
class StatusText : public QLabel {
    Q_OBJECT
public:
    explicit StatusText(const QString& text = QString(), QWidget* parent = nullptr);

    // A panel of one width, at least `designed` pixels and as wide as
    // `widest` (the longest value it shows) needs in its font, whatever font
    // the desktop or a style sheet gives it later.
    void SetWidest(int designed, const QString& widest);

    void SetText(const QString& text);
    QString Text() const { return text_; }

    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int Indent() const;
    void FitWidth();
    void ShowText();

    QString text_;
    QString widest_;
    int designed_ = -1;   // no fixed width
};

} // namespace platform
