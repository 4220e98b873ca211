/*
 * Asks whether a large picture may be reduced, and leaves the reducing to the caller: the answer
 * is the dialog's result, mrYes or mrNo from its buttons. The caller fills in PictureWidth,
 * PictureHeight and Use, sizes LoadedPicture, and then calls ShowPictureSize, which words the
 * question for that use and has PlaceBelowPicture fit the rest of the window to the picture and
 * the text.
 */
#include "app/ResizeImage.h"
#include "platform/Dialogs.h"
#include "platform/HelpWindow.h"
#include "threads/TextHelpers.h"
#include <QLabel>
#include <QPushButton>
#include <algorithm>

TResizeImageForm::TResizeImageForm(QWidget* owner) : QDialog(owner)
{
    setWindowTitle("Large Image Loaded");
    // It only asks: the help asked from it leaves it in front.
    platform::MarkAsQuestion(this);
    setFixedSize(450, 505);
    QFont tahoma("Tahoma");
    setFont(tahoma);
    LoadedLabel = new QLabel("The Image below has been loaded:", this);
    LoadedLabel->setGeometry(8, 8, 434, 16);
    LoadedPicture = new PictureBox(this);
    LoadedPicture->AutoSize = false;
    LoadedPicture->Stretch = true;
    LoadedPicture->setGeometry(8, 28, 434, 329);
    QuestionLabel = new QLabel(this);
    QuestionLabel->setWordWrap(true);
    QuestionLabel->setGeometry(8, 364, 434, 65);
    YesButton = new QPushButton("Yes, It Is OK", this);
    YesButton->setGeometry(8, 440, 209, 33);
    YesButton->setDefault(true);
    NoButton = new QPushButton("No, I want a detailed conversion", this);
    NoButton->setGeometry(233, 440, 209, 33);
    connect(YesButton, &QPushButton::clicked, this, [this] { done(platform::mrYes); });
    connect(NoButton, &QPushButton::clicked, this, [this] { done(platform::mrNo); });
}

void TResizeImageForm::ShowPictureSize()
{
    if (Use == LargePictureUse::EditorBackground) {
        // Each of its pixels is a stitch of the editor's picture.
        const double years = double(PictureWidth) * double(PictureHeight) / 73052.0;
        QuestionLabel->setText(
            QString("The Image is %1 pixels Wide and %2 pixels High. As the image editor's background image, each "
                    "pixel is a stitch: at 100 stitches an hour for 2 hours a day, it would take %3 years to stitch, "
                    "and at this size it takes much memory and slows the editor down hugely. Is it OK to reduce the "
                    "image size to a maximum of 1000 pixels in height or width?")
                .arg(PictureWidth)
                .arg(PictureHeight)
                .arg(QString::fromStdString(FloatToFixed(1, years))));
        NoButton->setText("No, Keep Its Full Size");
        PlaceBelowPicture();
        return;
    }
    // No stitching time is given here: this picture is not converted, so its pixels do not count
    // as stitches.
    if (Use == LargePictureUse::HighResolution) {
        QuestionLabel->setText(
            QString("The Image is %1 pixels Wide and %2 pixels High. Kept at this size as the high resolution "
                    "image, it takes much memory and slows the drawing of back stitches over it. Is it OK to "
                    "reduce the image size to a maximum of 1000 pixels in height or width?")
                .arg(PictureWidth)
                .arg(PictureHeight));
        NoButton->setText("No, Keep Its Full Size");
        PlaceBelowPicture();
        return;
    }
    // 100 stitches an hour for 2 hours make 200 a day, and 200 * 365.26 days make 73052 a year:
    // 2000 x 1500 pixels are 3000000 / 73052, about 41.1 years. The sides become double before
    // they are multiplied, since the product of two large int sides could overflow.
    const double years = double(PictureWidth) * double(PictureHeight) / 73052.0;
    QuestionLabel->setText(
        QString("The Image is %1 stitches Wide and %2 stitches High. If this is stitched at 100 "
                "stitches an hour for 2 hours a day, it will take %3 years. This is probably too big "
                "to be practical. It will also slow the conversion down hugely. Is it OK to reduce the "
                "image size to a maximum of 1000 pixels in height or width before conversion?")
            .arg(PictureWidth)
            .arg(PictureHeight)
            .arg(QString::fromStdString(FloatToFixed(1, years))));
    // Comes after the text is set, as the label's height depends on it.
    PlaceBelowPicture();
}

void TResizeImageForm::PlaceBelowPicture()
{
    // A wide picture's preview is lower than designed: no empty band is left under it.
    ensurePolished();
    const int width = QuestionLabel->width();
    // The designed 65 pixels are the least height; a longer text or a larger font gets what
    // heightForWidth asks for.
    QuestionLabel->setGeometry(8, LoadedPicture->y() + LoadedPicture->height() + 7, width,
                               std::max(65, QuestionLabel->heightForWidth(width)));
    const int buttonsTop = QuestionLabel->y() + QuestionLabel->height() + 11;
    for (QPushButton* b : {YesButton, NoButton})
        b->move(b->x(), buttonsTop);
    // With a preview 200 high the question starts at 28 + 200 + 7 = 235, the buttons at 235 + 65 +
    // 11 = 311, and the window ends at 311 + 33 + 8 = 352.
    setFixedSize(this->width(), buttonsTop + YesButton->height() + 8);
}
