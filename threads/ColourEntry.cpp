#include "threads/ColourEntry.h"
#include "threads/ColourMaths.h"
#include "threads/ColourSwatch.h"
#include "platform/Ansi.h"
#include "platform/Dialogs.h"
#include "platform/Numbers.h"
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>

namespace {
QLineEdit* LabelledEdit(QWidget* parent, const QString& caption, int x, int y, int width, const QString& text)
{
    auto* label = new QLabel(caption, parent);
    label->move(x, y + 3);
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
    Red = LabelledEdit(this, "R", 12, 80, 50, "255");
    Green = LabelledEdit(this, "G", 12, 110, 50, "255");
    Blue = LabelledEdit(this, "B", 12, 140, 50, "255");
    Shape1 = new ColourSwatch(this);
    Shape1->setGeometry(110, 80, 65, 65);
    OKButton = new QPushButton("OK", this);
    OKButton->setGeometry(230, 90, 80, 25);
    OKButton->setDefault(true);
    CancelButton = new QPushButton("Cancel", this);
    CancelButton->setGeometry(230, 125, 80, 25);
    PopupMenu1 = new QMenu(this);
    Useselectedcolour1 = PopupMenu1->addAction("Use colour from last window");

    for (QLineEdit* e : {Red, Green, Blue})
        connect(e, &QLineEdit::textChanged, this, [this, e] { RedChange(e); });
    connect(Useselectedcolour1, &QAction::triggered, this, &TColourEntryForm::Useselectedcolour1Click);
    connect(OKButton, &QPushButton::clicked, this, [this] { done(platform::mrOk); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { done(platform::mrCancel); });
    Shape1->SetColour(MakeColour(255, 255, 255));
}

int32_t TColourEntryForm::value(const QLineEdit* edit) const
{
    return platform::StrToIntDef(platform::ToAnsi(edit->text()), 255);
}

void TColourEntryForm::RedChange(QLineEdit* sender)
{
    const int32_t v = value(sender);
    if (v < 0 || v > 255) {
        const QSignalBlocker detached(sender);
        sender->setText(v < 0 ? "0" : "255");
    }
    Shape1->SetColour(MakeColour(value(Red), value(Green), value(Blue)));
}

void TColourEntryForm::Useselectedcolour1Click()
{
    {
        const QSignalBlocker r(Red), g(Green), b(Blue);
        Red->setText(QString::number(LastWindowRed));
        Green->setText(QString::number(LastWindowGreen));
        Blue->setText(QString::number(LastWindowBlue));
    }
    RedChange(Red);
    RedChange(Green);
    RedChange(Blue);
}

void TColourEntryForm::AttachPopupMenu()
{
    popupAttached_ = true;
}

void TColourEntryForm::contextMenuEvent(QContextMenuEvent* event)
{
    if (popupAttached_)
        PopupMenu1->exec(event->globalPos());
}
