/*
 * Makes labels, edits, buttons and menu items with text and place set in one call, and fills,
 * selects in or hit-tests controls that already exist. The functions share no state and need no
 * order of calls. What they create belongs to the parent or menu passed in, so the pointer
 * returned is for further set-up, not for deleting.
 */
#include "platform/FormControls.h"
#include <QAction>
#include <QComboBox>
#include <QFont>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTextBoundaryFinder>
#include <algorithm>

namespace forms {

QLabel* Caption(QWidget* parent, const QString& text, int x, int y, int width)
{
    auto* label = new QLabel(text, parent);
    label->move(x, y);
    // A width of 0 counts as none given, like the default -1.
    if (width > 0)
        label->resize(width, label->sizeHint().height());
    else
        label->adjustSize();
    return label;
}

QLineEdit* Edit(QWidget* parent, int x, int y, int width, const QString& text)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setGeometry(x, y, width, 22);
    return edit;
}

QPushButton* Button(QWidget* parent, const QString& text, int x, int y, int width, int height)
{
    auto* button = new QPushButton(text, parent);
    button->setGeometry(x, y, width, height);
    return button;
}

QAction* Item(QMenu* menu, const QString& caption, int helpContext, const QString& hint)
{
    QAction* a = menu->addAction(caption);
    a->setData(helpContext);
    if (!hint.isEmpty())
        a->setStatusTip(hint);
    return a;
}

QAction* Item(QMenu* menu, const QString& caption, const char* shortcut)
{
    QAction* a = menu->addAction(caption);
    if (shortcut)
        a->setShortcut(QKeySequence(shortcut));
    return a;
}

QString ShowInBox(QLineEdit* box, const QString& text, const QString& tip)
{
    const qsizetype room = box->maxLength();
    if (text.size() <= room) {
        box->setText(text);
        box->setToolTip(tip);
        return text;
    }
    QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, text);
    qsizetype kept = 0;
    // Only boundaries below room count, which leaves one place for the ellipsis: with room 10 and
    // 12 plain letters, 9 stay. If the first letter with its marks fills the room, the ellipsis
    // shows alone.
    for (qsizetype next = letters.toNextBoundary(); next > 0 && next < room; next = letters.toNextBoundary())
        kept = next;
    box->setText(text.left(kept) + QChar(0x2026));
    box->setToolTip(text);
    return box->text();
}

void SelectIndex(QComboBox* list, int index)
{
    list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
}

bool PointerOver(const QWidget* window, QPointF at, std::initializer_list<const QWidget*> areas)
{
    // childAt gives the innermost child, so the walk climbs through its parents. It stops before
    // the window itself, which therefore never matches, even when listed in areas.
    for (const QWidget* w = window->childAt(at.toPoint()); w && w != window; w = w->parentWidget())
        if (std::find(areas.begin(), areas.end(), w) != areas.end())
            return true;
    return false;
}

QIcon WhatsThisPicture()
{
    // Drawn at the menus' size and at twice it, for a desktop scaled by 2.
    QIcon picture;
    for (const int side : {16, 32}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // Pen and letter grow with the side: 1 and 12 pixels at 16, 2 and 24 at 32.
        painter.setPen(QPen(QColor(20, 60, 140), side / 16.0));
        painter.setBrush(QColor(50, 110, 210));
        painter.drawEllipse(QRectF(0.5, 0.5, side - 1, side - 1));
        QFont font("DejaVu Sans");
        font.setPixelSize(side * 3 / 4);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRect(0, 0, side, side), Qt::AlignCenter, "?");
        // Painting has to end before the pixmap is handed on to the icon.
        painter.end();
        picture.addPixmap(pixmap);
    }
    return picture;
}

} // namespace forms
