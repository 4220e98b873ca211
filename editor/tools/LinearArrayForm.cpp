/*
 * Builds the dialog that asks for the number of copies across and down and how they are placed.
 * The widgets are public, so the caller reads the answers from them after the form closes with an
 * OK or Cancel code. The direction boxes follow the touching box through its toggled signal.
 */
#include "editor/tools/LinearArrayForm.h"
#include "platform/Dialogs.h"
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

LinearArrayForm::LinearArrayForm(QWidget* owner) : QDialog(owner)
{
    setWindowTitle("Linear Array for Copying Block");
    setFixedSize(313, 230);
    CopiesCaption = new QLabel("Number of Copies", this);
    CopiesCaption->setGeometry(16, 12, 280, 18);
    // Shrinks the label to its text, because the position of the edits is derived from its width:
    // a caption 100 wide puts them at 16 + 100 + 16 = 132.
    CopiesCaption->adjustSize();
    HorizontalCaption = new QLabel("Horizontally (X)", this);
    HorizontalCaption->setGeometry(16, 44, 110, 18);
    VerticalCaption = new QLabel("Vertically (Y)", this);
    VerticalCaption->setGeometry(16, 76, 110, 18);
    // The counts stand to the right of the heading, as the relabelled form places them.
    const int left = CopiesCaption->x() + CopiesCaption->width() + 16;
    ImageWidth = new QLineEdit(this);
    ImageWidth->setGeometry(left, 42, 80, 22);
    ImageHeight = new QLineEdit(this);
    ImageHeight->setGeometry(left, 74, 80, 22);
    TouchingCheckBox = new QCheckBox("Make Copies Touch each other", this);
    TouchingCheckBox->setGeometry(40, 106, 250, 20);
    UpwardsCheckBox = new QCheckBox("Copy Upwards", this);
    UpwardsCheckBox->setGeometry(56, 128, 200, 20);
    // The touching box starts unticked and its signal fires only on a change, so the initial state
    // has to be set by hand.
    UpwardsCheckBox->setEnabled(false);
    LeftwardsCheckBox = new QCheckBox("Copy Left", this);
    LeftwardsCheckBox->setGeometry(56, 150, 200, 20);
    LeftwardsCheckBox->setEnabled(false);
    OKButton = new QPushButton("OK", this);
    OKButton->setGeometry(64, 186, 85, 28);
    OKButton->setDefault(true);
    CancelButton = new QPushButton("Cancel", this);
    CancelButton->setGeometry(164, 186, 85, 28);

    // The toggled signal also fires when code changes the box, which keeps the direction boxes in
    // step then too.
    connect(TouchingCheckBox, &QCheckBox::toggled, this, &LinearArrayForm::TouchingCheckBoxClick);
    connect(OKButton, &QPushButton::clicked, this, [this] { done(platform::mrOk); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { done(platform::mrCancel); });
}

// Only the enabled state changes; a direction ticked earlier stays ticked while disabled, so it
// has to be read together with the touching box.
void LinearArrayForm::TouchingCheckBoxClick()
{
    UpwardsCheckBox->setEnabled(TouchingCheckBox->isChecked());
    LeftwardsCheckBox->setEnabled(TouchingCheckBox->isChecked());
}
