#include "app/About.h"
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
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

bool TAboutBox::event(QEvent* e)
{
    const bool handled = QDialog::event(e);
    if (e->type() == QEvent::Polish) {
        // The description shows whole in the font the window shows in (a
        // desktop style sheet sets it as the window is polished): the text
        // and the box grow down, the OK button below them.
        DescriptionText->ensurePolished();
        QTextDocument laidOut;
        laidOut.setDefaultFont(DescriptionText->font());
        laidOut.setDocumentMargin(DescriptionText->document()->documentMargin());
        laidOut.setPlainText(DescriptionText->toPlainText());
        laidOut.setTextWidth(DescriptionText->width() - 2 * DescriptionText->frameWidth());
        // (A line to spare: the text box wraps its lines a little narrower.)
        const int needed = int(std::ceil(laidOut.size().height())) + 2 * DescriptionText->frameWidth() +
                           DescriptionText->fontMetrics().lineSpacing();
        DescriptionText->resize(DescriptionText->width(), std::max(DescriptionText->height(), needed));
        const int okTop = DescriptionText->geometry().bottom() + 13;
        okButton_->move(okButton_->x(), okTop);
        setFixedSize(width(), std::max(height(), okTop + okButton_->height() + 12));
    }
    return handled;
}
