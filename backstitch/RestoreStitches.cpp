/*
 * Shows deleted back stitches as list lines and lets the user mark which to bring back. The caller
 * fills Stitches and then calls FillList, which makes one line per stitch, so a row number is also
 * an index into Stitches. A press reaches PressFilter first, which moves the list's selection and
 * calls StitchListMouseDown to flip the Selected flag there. RestoreRowDelegate reads the same
 * flags when it paints. OK and Cancel only end the dialog with a result code; the flags stay in
 * Stitches for the caller.
 */
#include "backstitch/RestoreStitches.h"
#include "platform/AppFolder.h"
#include "platform/Colour.h"
#include "platform/Dialogs.h"
#include "platform/Numbers.h"
#include "platform/Shell.h"
#include "threads/ColourMaths.h"
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// Rows in their entry's colour, or in the highlight colours while the entry
// is chosen; the list's own selection does not show.
class RestoreRowDelegate : public QStyledItemDelegate {
public:
    RestoreRowDelegate(const TRestoreStitchesForm& form, QObject* parent) : QStyledItemDelegate(parent), form_(form) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const size_t row = size_t(index.row());
        // Rows and Stitches are filled separately, so a row with no record behind it is left
        // unpainted rather than read past the end.
        if (row >= form_.Stitches.size())
            return;
        const restorestitch& s = form_.Stitches[row];
        const QPalette& pal = option.palette;
        painter->save();
        painter->fillRect(option.rect, s.Selected ? pal.color(QPalette::Highlight)
                                                  : QColor(platform::toQRgb(s.Colour)));
        painter->setPen(s.Selected ? pal.color(QPalette::HighlightedText)
                                   : QColor::fromRgb(platform::toQRgb(TextColourOn(s.Colour, s.Dark))));
        painter->drawText(option.rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          index.data().toString());
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The fixed height makes rows equally high, which setUniformItemSizes in the form's
        // constructor relies on.
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), 16);
    }

private:
    const TRestoreStitchesForm& form_;
};

// Passes every mouse press on the list, after the list has moved its
// selection, to the dialog.
class PressFilter : public QObject {
public:
    PressFilter(TRestoreStitchesForm& form, QObject* parent) : QObject(parent), form_(form) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Two quick clicks arrive as a press and a double click. Both count, so the line is
        // flipped twice and ends as it began.
        if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
            return false;
        QWidget* viewport = static_cast<QWidget*>(watched);
        auto* list = static_cast<QListWidget*>(viewport->parentWidget());
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            // Below the last line indexAt gives row -1: the selection stays, and the line already
            // selected is flipped. Buttons other than the left also flip the selected line,
            // wherever the pointer is.
            const int row = list->indexAt(mouse->position().toPoint()).row();
            if (row >= 0)
                list->setCurrentRow(row);
        }
        form_.StitchListMouseDown();
        // The list never sees the press itself, which is why the selection had to be moved by hand
        // above.
        return true;
    }

private:
    TRestoreStitchesForm& form_;
};

QString Coordinate(float value)
{
    return QString::fromStdString(platform::FloatToStr(value));
}

} // namespace

TRestoreStitchesForm::TRestoreStitchesForm(QWidget* owner) : QDialog(owner)
{
    setWindowTitle("Restore Deleted Stitches");
    resize(580, 424);
    // Needs the size set just before: rect().center() is (289, 211) for 580 by 424, so on a free
    // area of 1920 by 1040 at the origin the window goes to (670, 308).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    auto* layout = new QVBoxLayout(this);
    StitchList = new QListWidget(this);
    StitchList->setItemDelegate(new RestoreRowDelegate(*this, StitchList));
    StitchList->setSelectionMode(QAbstractItemView::SingleSelection);
    StitchList->setUniformItemSizes(true);
    StitchList->viewport()->installEventFilter(new PressFilter(*this, this));
    layout->addWidget(StitchList, 1);
    auto* buttons = new QHBoxLayout;
    OKButton = new QPushButton("OK", this);
    InvertButton = new QPushButton("Invert Selection", this);
    CancelButton = new QPushButton("Cancel", this);
    for (QPushButton* b : {OKButton, InvertButton, CancelButton}) {
        // Keeps Enter from pressing a button and closing the dialog by accident.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(OKButton, &QPushButton::clicked, this, [this] { done(platform::mrOk); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { done(platform::mrCancel); });
    connect(InvertButton, &QPushButton::clicked, this, &TRestoreStitchesForm::InvertButtonClick);
}

TRestoreStitchesForm::~TRestoreStitchesForm()
{
    Stitches.clear();
}

// Only appends, so it is meant to run once, after Stitches is filled; a second run would add lines
// that match no record.
void TRestoreStitchesForm::FillList()
{
    for (const restorestitch& s : Stitches) {
        const BackStitchData& b = s.DeletedStitch;
        StitchList->addItem("   Start = " + Coordinate(b.StartX) + " , " + Coordinate(b.StartY) +
                            "   End = " + Coordinate(b.EndX) + " , " + Coordinate(b.EndY));
    }
}

void TRestoreStitchesForm::StitchListMouseDown()
{
    for (int row = 0; row < StitchList->count(); ++row)
        if (StitchList->item(row)->isSelected() && size_t(row) < Stitches.size())
            Stitches[row].Selected = !Stitches[row].Selected;
    // The flags are not part of the list's own data, so the list must be told to repaint.
    StitchList->viewport()->update();
}

void TRestoreStitchesForm::InvertButtonClick()
{
    for (restorestitch& s : Stitches)
        s.Selected = !s.Selected;
    StitchList->viewport()->update();
}

void TRestoreStitchesForm::HelpContentsClick()
{
    platform::OpenDocument("mk:@MSITStore:" + platform::ApplicationFolder() + "\\BackStitch.chm::/highres.html#restore");
}

void TRestoreStitchesForm::keyPressEvent(QKeyEvent* event)
{
    // The keypad flag is ignored, but F1 with Shift, Ctrl or Alt goes on to QDialog.
    if (event->key() == Qt::Key_F1 && !(event->modifiers() & ~Qt::KeypadModifier)) {
        HelpContentsClick();
        return;
    }
    QDialog::keyPressEvent(event);
}
