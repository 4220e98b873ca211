#include "app/About.h"
#include "platform/FitToText.h"
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace {

// A small cross-stitch motif: a heart in two reds on white aida.
QPixmap AboutPicture()
{
    static const char* rows[] = {"..........", ".XX....XX.", "XooX..XooX", "XoooXXoooX", "XooooooooX",
                                 ".XooooooX.", "..XooooX..", "...XooX...", "....XX....", ".........."};
    QImage image(80, 80, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            const char c = rows[y][x];
            if (c == '.')
                continue;
            p.fillRect(x * 8 + 1, y * 8 + 1, 6, 6, c == 'X' ? QColor(160, 20, 40) : QColor(230, 70, 90));
        }
    return QPixmap::fromImage(image);
}

} // namespace

TAboutBox::TAboutBox(QWidget* owner) : QDialog(owner)
{
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(420, 300);
    auto* picture = new QLabel(this);
    picture->setPixmap(AboutPicture());
    picture->setGeometry(12, 12, 80, 80);
    DescriptionText = new QPlainTextEdit(this);
    DescriptionText->setReadOnly(true);
    DescriptionText->setFrameShape(QFrame::NoFrame);
    DescriptionText->setGeometry(104, 12, 304, 236);
    DescriptionText->setPlainText(
        "Chart Creator turns a picture into a counted cross-stitch chart in the colours of embroidery "
        "threads, singly or blended two in a needle.\n\n"
        "Open or paste a picture, convert it into the colours of a floss range, edit it, and print the "
        "chart with its key, stitch counts and skein estimates, or save it as a PDF document.\n\n"
        "Versions:\n"
        "1.0  Charts from pictures in thread colours; used-thread key with stitch counts, sorting, "
        "finished size, complexity analysis and page layout.");
    okButton_ = new QPushButton("OK", this);
    okButton_->setGeometry(170, 260, 80, 28);
    okButton_->setDefault(true);
    connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
}

int TAboutBox::DescriptionHeight(int width) const
{
    // Laid out line by line as the text box lays out its paragraphs at that
    // width, with the margins it keeps around them.
    const QTextDocument* document = DescriptionText->document();
    const qreal margin = document->documentMargin();
    const qreal lineWidth = width - 2 * DescriptionText->frameWidth() - 2 * margin;
    qreal height = 2 * margin;
    for (const QString& paragraph : DescriptionText->toPlainText().split('\n')) {
        QTextLayout layout(paragraph, DescriptionText->font());
        layout.setTextOption(document->defaultTextOption());
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLeadingIncluded(true);
            line.setLineWidth(lineWidth);
            height += line.height();
            if (line.leading() < 0)
                height += std::ceil(line.leading());
        }
        layout.endLayout();
    }
    return int(std::ceil(height)) + 2 * DescriptionText->frameWidth();
}

bool TAboutBox::event(QEvent* e)
{
    const bool handled = QDialog::event(e);
    if (e->type() == QEvent::Polish) {
        // The description shows whole in the font the window shows in (a
        // desktop style sheet sets it as the window is polished): the text
        // box grows down, the OK button below it, and the window with them.
        // A screen too low for the window at its designed width gives it
        // the width the text needs to fit; where even the screen's width
        // leaves it too tall, the window scrolls.
        DescriptionText->ensurePolished();
        const QRect text = DescriptionText->geometry();
        const int besideText = width() - text.width();
        const int belowText = okButton_->y() - text.bottom() + okButton_->height() + 12;
        const QSize room = platform::RoomForWindow(this);
        // (Measured as narrow as a scroll bar down its side leaves it: the
        // text box, which had one at the smaller size, drops it only where
        // the text fits beside it too. A pixel to spare: the text box rounds
        // its lines' places to whole pixels.)
        const int scrollBar = DescriptionText->verticalScrollBar()->sizeHint().width();
        const auto textHeight = [&](int textWidth) {
            return std::max(text.height(), DescriptionHeight(textWidth - scrollBar) + 2);
        };
        int textWidth = text.width();
        while (text.top() + textHeight(textWidth) - 1 + belowText > room.height() &&
               besideText + textWidth + 16 <= room.width())
            textWidth += 16;
        DescriptionText->setGeometry(text.left(), text.top(), textWidth, textHeight(textWidth));
        const int okTop = DescriptionText->geometry().bottom() + 13;
        const int windowWidth = besideText + textWidth;
        okButton_->move((windowWidth - okButton_->width()) / 2, okTop);
        setFixedSize(windowWidth, std::max(height(), okTop + okButton_->height() + 12));
    }
    return handled;
}
