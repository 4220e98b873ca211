#include "app/About.h"
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>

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
    auto* ok = new QPushButton("OK", this);
    ok->setGeometry(170, 260, 80, 28);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}
