/*
 * Edits one colour as three number texts with a live swatch beside them. Each change goes through
 * RgbEditChange, which clamps the sender and repaints from all three edits, while Enter and OK go
 * through TakeTypedColours, which deals with texts that are no number. The accepted values stay in
 * the edits; there is no separate result to read.
 */
#include "threads/ColourEntry.h"
#include "common/Stitchstructures.h"
#include "threads/ColourMaths.h"
#include "threads/ColourSwatch.h"
#include "threads/ThreadTextBoxes.h"
#include "platform/Ansi.h"
#include "platform/AnsiField.h"
#include "platform/Dialogs.h"
#include "platform/NumberBox.h"
#include "platform/Numbers.h"
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <utility>

namespace {
QLineEdit* LabelledEdit(QWidget* parent, const QString& caption, int x, int y, int width, const QString& text)
{
    auto* label = new QLabel(caption, parent);
    label->move(x, y + 3);
    // Gives the label its final width, from which the edit's position is worked out below.
    label->adjustSize();
    auto* edit = new QLineEdit(text, parent);
    edit->setGeometry(x + label->width() + 6, y, width, 22);
    return edit;
}
} // namespace

TColourEntryForm::TColourEntryForm(QWidget* owner) : QDialog(owner)
{
    setWindowTitle("Enter Revised Colour Information");
    setFixedSize(330, 200);
    ColourNumber = LabelledEdit(this, "Colour Number", 12, 12, 200, QString());
    ColourName = LabelledEdit(this, "Colour Name", 12, 42, 200, QString());
    // A thread's number and name are kept in any script, as much of each as
    // a range file's and a project's field for it holds.
    platform::LimitToStoredField(ColourNumber, ThreadTextLength);
    platform::LimitToStoredField(ColourName, ThreadTextLength);
    Red = LabelledEdit(this, "R", 12, 80, 50, "255");
    Green = LabelledEdit(this, "G", 12, 110, 50, "255");
    Blue = LabelledEdit(this, "B", 12, 140, 50, "255");
    RgbSwatch = new ColourSwatch(this);
    RgbSwatch->setGeometry(110, 80, 65, 65);
    OKButton = new QPushButton("OK", this);
    OKButton->setGeometry(230, 90, 80, 25);
    OKButton->setDefault(true);
    CancelButton = new QPushButton("Cancel", this);
    CancelButton->setGeometry(230, 125, 80, 25);
    LastColourMenu = new QMenu(this);
    UseLastColourItem = LastColourMenu->addAction("Use colour from last window");

    // Connected only once the three edits and the swatch exist, because the handler uses them all.
    for (QLineEdit* e : {Red, Green, Blue})
        connect(e, &QLineEdit::textChanged, this, [this, e] { RgbEditChange(e); });
    connect(UseLastColourItem, &QAction::triggered, this, &TColourEntryForm::UseLastColourClick);
    for (QLineEdit* e : {Red, Green, Blue})
        platform::TakeNumberOnEnter(e, [this] { return TakeTypedColours(); });
    connect(OKButton, &QPushButton::clicked, this, [this] {
        // A replaced channel keeps the dialog open, so the user sees the new value before
        // accepting it. The thread number is tested only once all three channels are numbers.
        if (!TakeTypedColours() && !ThreadNumberRefused(ColourNumber->text()))
            done(platform::mrOk);
    });
    connect(CancelButton, &QPushButton::clicked, this, [this] { done(platform::mrCancel); });
    // The edits got their 255 before their signals were connected, so the swatch is set here to
    // match.
    RgbSwatch->SetColour(MakeColour(255, 255, 255));
}

int32_t TColourEntryForm::value(const QLineEdit* edit) const
{
    // Not held to 0..255 here; RgbEditChange does that.
    return platform::StrToIntDef(platform::ToAnsi(edit->text()), 255);
}

void TColourEntryForm::RgbEditChange(QLineEdit* sender)
{
    const int32_t v = value(sender);
    if (v < 0 || v > 255) {
        // Without the block, setText would run this handler again. A typed 300 becomes 255 and -4
        // becomes 0.
        const QSignalBlocker detached(sender);
        sender->setText(v < 0 ? "0" : "255");
    }
    RgbSwatch->SetColour(MakeColour(value(Red), value(Green), value(Blue)));
}

bool TColourEntryForm::TakeTypedColours()
{
    const std::pair<QLineEdit*, const char*> channels[] = {{Red, "red"}, {Green, "green"}, {Blue, "blue"}};
    for (const auto& [edit, what] : channels) {
        // A number past either end is shown as that end as it is typed.
        int typed = 0;
        if (platform::TryStrToInt(platform::ToAnsi(edit->text()), typed))
            continue;
        // The first text that is no number ends the loop, so a second one waits for the next Enter
        // or OK.
        platform::TellNumberTaken(edit, what, true, "0", "255", QString::number(value(edit)));
        return true;
    }
    return false;
}

void TColourEntryForm::UseLastColourClick()
{
    {
        // All three texts are replaced before a handler runs, so the swatch never mixes old and
        // new channels. The blockers end with this scope, and the calls after it do the clamping
        // and painting.
        const QSignalBlocker r(Red), g(Green), b(Blue);
        Red->setText(QString::number(LastWindowRed));
        Green->setText(QString::number(LastWindowGreen));
        Blue->setText(QString::number(LastWindowBlue));
    }
    RgbEditChange(Red);
    RgbEditChange(Green);
    RgbEditChange(Blue);
}

void TColourEntryForm::AttachPopupMenu()
{
    popupAttached_ = true;
}

void TColourEntryForm::contextMenuEvent(QContextMenuEvent* event)
{
    // Until AttachPopupMenu is called, a right click on the form shows no menu.
    if (popupAttached_)
        LastColourMenu->exec(event->globalPos());
}
