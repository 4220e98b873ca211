#pragma once
// A brace drawn with text, as large as its font: the label is the box of the
// text's ink, without the room the font's line leaves above and below it, so
// that a brace set to a rows' height stands over no neighbouring row.
#include <QLabel>

class BraceLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
};
