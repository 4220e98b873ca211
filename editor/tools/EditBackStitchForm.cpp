/*
 * Lays out the dialog at fixed positions and gives its buttons the platform's result codes; the
 * texts stay as typed, with no checking or rounding here.
 */
#include "editor/tools/EditBackStitchForm.h"
#include "platform/Dialogs.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TEditBackStitchForm::TEditBackStitchForm(QWidget* owner) : QDialog(owner)
{
    setWindowTitle("Edit Back Stitch");
    setFixedSize(300, 190);
    auto* start = new QLabel("Start of Back Stitch", this);
    start->setGeometry(16, 40, 120, 18);
    auto* end = new QLabel("End of Back Stitch", this);
    end->setGeometry(16, 72, 120, 18);
    auto* x = new QLabel("X", this);
    x->setGeometry(150, 14, 60, 18);
    auto* y = new QLabel("Y", this);
    y->setGeometry(220, 14, 60, 18);
    // The dialog is the parent of these controls, so Qt deletes them with it and the public
    // pointers are valid only while it lives.
    StartX = new QLineEdit(this);
    StartX->setGeometry(140, 38, 60, 22);
    StartY = new QLineEdit(this);
    StartY->setGeometry(210, 38, 60, 22);
    EndX = new QLineEdit(this);
    EndX->setGeometry(140, 70, 60, 22);
    EndY = new QLineEdit(this);
    EndY->setGeometry(210, 70, 60, 22);
    auto* note = new QLabel("Note: All values are rounded to the nearest 0.25 stitch.", this);
    note->setGeometry(16, 104, 270, 18);
    OKButton = new QPushButton("OK", this);
    OKButton->setGeometry(56, 140, 85, 28);
    OKButton->setDefault(true);
    CancelButton = new QPushButton("Cancel", this);
    CancelButton->setGeometry(156, 140, 85, 28);
    connect(OKButton, &QPushButton::clicked, this, [this] { done(platform::mrOk); });
    // Escape and the close box go through QDialog::reject, whose result is 0, so a caller should
    // test for mrOk.
    connect(CancelButton, &QPushButton::clicked, this, [this] { done(platform::mrCancel); });
}
