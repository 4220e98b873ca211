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
    Label1 = new QLabel("Number of Copies", this);
    Label1->setGeometry(16, 12, 280, 18);
    Label1->adjustSize();
    Label2 = new QLabel("Horizontally (X)", this);
    Label2->setGeometry(16, 44, 110, 18);
    Label3 = new QLabel("Vertically (Y)", this);
    Label3->setGeometry(16, 76, 110, 18);
    // The counts stand to the right of the heading, as the relabelled form places them.
    const int left = Label1->x() + Label1->width() + 16;
    ImageWidth = new QLineEdit(this);
    ImageWidth->setGeometry(left, 42, 80, 22);
    ImageHeight = new QLineEdit(this);
    ImageHeight->setGeometry(left, 74, 80, 22);
    CheckBox1 = new QCheckBox("Make Copies Touch each other", this);
    CheckBox1->setGeometry(40, 106, 250, 20);
    CheckBox2 = new QCheckBox("Copy Upwards", this);
    CheckBox2->setGeometry(56, 128, 200, 20);
    CheckBox2->setEnabled(false);
    CheckBox3 = new QCheckBox("Copy Left", this);
    CheckBox3->setGeometry(56, 150, 200, 20);
    CheckBox3->setEnabled(false);
    OKButton = new QPushButton("OK", this);
    OKButton->setGeometry(64, 186, 85, 28);
    OKButton->setDefault(true);
    CancelButton = new QPushButton("Cancel", this);
    CancelButton->setGeometry(164, 186, 85, 28);

    connect(CheckBox1, &QCheckBox::toggled, this, &LinearArrayForm::CheckBox1Click);
    connect(OKButton, &QPushButton::clicked, this, [this] { done(platform::mrOk); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { done(platform::mrCancel); });
}

void LinearArrayForm::CheckBox1Click()
{
    CheckBox2->setEnabled(CheckBox1->isChecked());
    CheckBox3->setEnabled(CheckBox1->isChecked());
}
