#pragma once
// A text set while a window is used: a read-out wide enough for its longest
// value in the current font, or a text that shows as much as fits.
#include <QLabel>
#include <QPointer>
#include <QString>

namespace platform {

// Status texts, counts and names change as the pointer moves and the user
// works; the window around them keeps the size the user gave it. Such a text
// never asks for more room than it was given: a text longer than its label
// ends in an ellipsis, and the whole text shows as the label's tool tip. Where
// the window still has room (as it is fitted before it shows) the label asks
// for its longest value, or for the whole text it holds.
class StatusText : public QLabel {
    Q_OBJECT
public:
    explicit StatusText(const QString& text = QString(), QWidget* parent = nullptr);

    // A panel of one width, at least `designed` pixels and as wide as
    // `widest` (the longest value it shows) needs in its font, whatever font
    // the desktop or a style sheet gives it later. A panel of several
    // longest values holds them one a line in `widest`.
    void SetWidest(int designed, const QString& widest);
    // The width the form gave it (-1 where it has no fixed width).
    int DesignedWidth() const { return designed_; }

    void SetText(const QString& text);
    // A text whose `name` (a range's short title before thread numbers)
    // gives way before the rest where the text is longer than the label
    // (ElidedNameFirst).
    void SetText(const QString& text, const QString& name);
    QString Text() const { return text_; }

    // The width that shows `text` whole in the label's font, with its frame and margins.
    int WidthFor(const QString& text) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int Indent() const;
    void WatchParent();
    int ShownRight() const;
    void FitWidth();
    void ShowText();

    QString text_;
    QString name_;   // the part that gives way first
    QString widest_;
    int designed_ = -1;   // no fixed width
    QPointer<QWidget> watched_;   // the parent whose resizing may cut the label
};

} // namespace platform
