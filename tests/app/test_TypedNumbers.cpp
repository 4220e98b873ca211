// Numbers typed into the dialogs' boxes and completed with Enter (or Tab): a
// number the box does not take, or an empty box (but for the colour
// weightings, where an empty box stands for a weight), brings a warning that
// names the number taken; the dialog stays open on that number, shown in the
// box, and Enter again goes on to OK.
#include "tests/conversion/ConversionFixtures.h"
#include "tests/conversion/ThreadMergeFixtures.h"
#include "tests/support/ScriptedResponder.h"
#include "tests/support/TempAppFolder.h"
#include "tests/support/WidgetInput.h"
#include "app/DefaultSettings.h"
#include "app/IncreaseSize.h"
#include "conversion/CustomDitherForm.h"
#include "conversion/ThreadConversion.h"
#include "conversion/ThreadMerge.h"
#include "document/MarginSet.h"
#include "document/PageSize.h"
#include "threads/ColourEntry.h"
#include "threads/PictureView.h"
#include "platform/Dialogs.h"
#include "platform/NumberBox.h"
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace test_TypedNumbers {

namespace {

// Shows `window` to take keys and clicks as the user gives them: active.
bool ShownActive(QWidget* window)
{
    ShowForInput(window);
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

// A conversion dialog over a 200 x 100 picture (or one of
// `width` x `height`), set up as the main window sets it up, at `size` when given.
std::unique_ptr<TThreadConversionForm> ConversionDialog(int width = 200, int height = 100, QSize size = {})
{
    auto form = std::make_unique<TThreadConversionForm>(nullptr, nullptr);
    form->RangeThreads = {MakeThread("W", 255, 255, 255), MakeThread("K", 0, 0, 0), MakeThread("R", 200, 30, 30)};
    form->Settings.Width = size.isEmpty() ? width : size.width();
    form->Settings.Height = size.isEmpty() ? height : size.height();
    form->Settings.AutoUpdate = true;
    form->SelectedFabric = form->RangeThreads[0];
    platform::Bitmap picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.SetPixel(x, y, MakeColour(x % 256, (y * 2) % 256, 90));
    form->OriginalPicture->Picture = picture;
    form->SetupConversionDialog();
    form->MergeColours->click();
    return form;
}

struct Row {
    const char* Box;
    std::function<QLineEdit*(std::unique_ptr<QDialog>&)> Open;
    QString Typed;
    QString Shown;
    QString Told;
    // Milliseconds between keys, for a user typing slowly.
    int KeyDelay = 0;
    // The key that completes the number: Enter, or Tab moving on from the box.
    Qt::Key Completes = Qt::Key_Return;
    // What the dialog shows beside the box (the other size, the finished
    // size): unchanged while the number is typed and once the box takes back
    // the number it had.
    std::function<QString(QDialog&, QLineEdit*)> Beside = [](QDialog&, QLineEdit*) { return QString(); };
};

QLineEdit* ConversionBox(std::unique_ptr<QDialog>& dialog, QLineEdit* TThreadConversionForm::*box)
{
    auto form = ConversionDialog();
    QLineEdit* edit = (*form).*box;
    dialog = std::move(form);
    return edit;
}

// The conversion dialog over a 1000 x 625 picture, at 240 x 150 stitches.
QLineEdit* LargePictureBox(std::unique_ptr<QDialog>& dialog, QLineEdit* TThreadConversionForm::*box)
{
    auto form = ConversionDialog(1000, 625, QSize(240, 150));
    QLineEdit* edit = (*form).*box;
    dialog = std::move(form);
    return edit;
}

// The other size box and the finished size.
QString OtherSizeShown(QDialog& dialog, QLineEdit* box)
{
    const auto& form = static_cast<TThreadConversionForm&>(dialog);
    const QLineEdit* other = box == form.ImageWidth ? form.ImageHeight : form.ImageWidth;
    return other->text() + ", " + form.FinishedSizeLabel->text();
}

// Weight box `n` (1 .. 8) of the conversion dialog, its weightings shown.
QLineEdit* WeightBox(std::unique_ptr<QDialog>& dialog, int n)
{
    auto form = ConversionDialog();
    form->ShowColourWeightingsItem->trigger();
    QLineEdit* edit = form->Edit(n);
    dialog = std::move(form);
    return edit;
}

// The weights the dialog hands back, as stored after OK.
QString WeightsInUse(QDialog& dialog, QLineEdit*)
{
    auto& form = static_cast<TThreadConversionForm&>(dialog);
    form.StoreConversionSettings();
    const threadconvsettings& s = form.Settings;
    QStringList weights;
    for (double w : {s.RGBWeight, s.RedWeight, s.GreenWeight, s.BlueWeight, s.HSBWeight, s.HueWeight,
                     s.SaturationWeight, s.BrightnessWeight})
        weights << QString::number(w);
    return weights.join(' ');
}

QLineEdit* MarginBox(std::unique_ptr<QDialog>& dialog)
{
    auto form = std::make_unique<TMarginSetForm>();
    form->ShowMargins();
    QLineEdit* edit = form->Top;
    dialog = std::move(form);
    return edit;
}

QLineEdit* PageSizeBox(std::unique_ptr<QDialog>& dialog)
{
    auto form = std::make_unique<TPageSizeForm>();
    QLineEdit* edit = form->LeftEdit;
    dialog = std::move(form);
    return edit;
}

// The custom dither dialog's factor `index`, or its divisor (12).
QLineEdit* DitherBox(std::unique_ptr<QDialog>& dialog, int index)
{
    auto form = std::make_unique<TCustomDitherForm>();
    form->ResetButtonClick();
    QLineEdit* edit = form->Edit(index);
    dialog = std::move(form);
    return edit;
}

QLineEdit* DefaultDivisionsBox(std::unique_ptr<QDialog>& dialog)
{
    auto form = std::make_unique<TDefaultSettingsForm>(nullptr);
    QLineEdit* edit = form->ColourSpaceUpDown->findChild<QLineEdit*>();
    dialog = std::move(form);
    return edit;
}

QLineEdit* ColourEntryBox(std::unique_ptr<QDialog>& dialog)
{
    auto form = std::make_unique<TColourEntryForm>(nullptr);
    // As the range editor opens it, on an entry of the list.
    form->ColourNumber->setText("310");
    QLineEdit* edit = form->Green;
    dialog = std::move(form);
    return edit;
}

} // namespace

TEST(TypedNumbers, EnterOnANumberTheBoxDoesNotTakeShowsTheNumberTakenAndLeavesTheDialogOpen)
{
    TempAppFolder folder;
    using Form = TThreadConversionForm;
    const Row rows[] = {
        {"width 0", [](auto& d) { return ConversionBox(d, &Form::ImageWidth); }, "0", "1",
         "The width is a whole number from 1 to 200: it is set to 1."},
        {"height empty", [](auto& d) { return ConversionBox(d, &Form::ImageHeight); }, "", "100",
         "The height is a whole number from 1 to 100: it is set to 100."},
        {"merge 1", [](auto& d) { return ConversionBox(d, &Form::MergeThresholdEdit); }, "1", "2",
         "The number of stitches to merge below is a whole number from 2 to 25: it is set to 2."},
        {"top margin 99999", MarginBox, "99999", "141.40",
         "The top margin must be from 0 to 141.40 cm: no paper is larger. It is set to 141.40."},
        {"left margin empty", PageSizeBox, "", "6.00",
         "The left margin must be a number from 0 to 141.40 cm. It is set to 6.00."},
        {"left margin 99999", PageSizeBox, "99999", "141.40",
         "The left margin must be from 0 to 141.40 cm: no paper is larger. It is set to 141.40."},
        {"default divisions 0", DefaultDivisionsBox, "0", "1",
         "The number of colour space divisions is a whole number from 1 to 100: it is set to 1."},
        {"green empty", ColourEntryBox, "", "255", "The green is a whole number from 0 to 255: it is set to 255."},
        {"width 99999 typed slowly", [](auto& d) { return ConversionBox(d, &Form::ImageWidth); }, "99999", "200",
         "The width is a whole number from 1 to 200: it is set to 200.", 150},
        {"height 99999", [](auto& d) { return ConversionBox(d, &Form::ImageHeight); }, "99999", "100",
         "The height is a whole number from 1 to 100: it is set to 100."},
        {"merge 99999", [](auto& d) { return ConversionBox(d, &Form::MergeThresholdEdit); }, "99999", "25",
         "The number of stitches to merge below is a whole number from 2 to 25: it is set to 25."},
        {"width 99999 then Tab", [](auto& d) { return ConversionBox(d, &Form::ImageWidth); }, "99999", "200",
         "The width is a whole number from 1 to 200: it is set to 200.", 0, Qt::Key_Tab},
        {"height 0 then Tab", [](auto& d) { return ConversionBox(d, &Form::ImageHeight); }, "0", "1",
         "The height is a whole number from 1 to 100: it is set to 1.", 0, Qt::Key_Tab},
        {"merge empty then Tab", [](auto& d) { return ConversionBox(d, &Form::MergeThresholdEdit); }, "", "3",
         "The number of stitches to merge below is a whole number from 2 to 25: it is set to 3.", 0, Qt::Key_Tab},
        {"divisions 150 typed slowly", [](auto& d) { return ConversionBox(d, &Form::NumberofColoursEdit); }, "150",
         "100", "The number of colour space divisions is a whole number from 1 to 100: it is set to 100.", 150},
        {"divisions 0 then Tab", [](auto& d) { return ConversionBox(d, &Form::NumberofColoursEdit); }, "0", "1",
         "The number of colour space divisions is a whole number from 1 to 100: it is set to 1.", 0, Qt::Key_Tab},
        {"divisions empty", [](auto& d) { return ConversionBox(d, &Form::NumberofColoursEdit); }, "", "11",
         "The number of colour space divisions is a whole number from 1 to 100: it is set to 11."},
        {"dither factor -3 typed slowly", [](auto& d) { return DitherBox(d, 1); }, "-3", "0",
         "A factor is zero or a positive whole number: it is set to 0.", 150},
        {"dither factor empty then Tab", [](auto& d) { return DitherBox(d, 0); }, "", "0",
         "A factor is zero or a positive whole number: it is set to 0.", 0, Qt::Key_Tab},
        {"dither divisor 0", [](auto& d) { return DitherBox(d, 12); }, "0", "1",
         "The divisor is a whole number greater than zero: it is set to 1."},
        {"width of a large picture emptied", [](auto& d) { return LargePictureBox(d, &Form::ImageWidth); }, "",
         "240", "The width is a whole number from 1 to 1000: it is set to 240.", 0, Qt::Key_Return, OtherSizeShown},
        {"height of a large picture emptied then Tab", [](auto& d) { return LargePictureBox(d, &Form::ImageHeight); },
         "", "150", "The height is a whole number from 1 to 625: it is set to 150.", 0, Qt::Key_Tab, OtherSizeShown},
        {"red weighting abc", [](auto& d) { return WeightBox(d, 2); }, "abc", "100",
         "The red weighting is a whole number from 0 to 1000: it is set to 100.", 0, Qt::Key_Return, WeightsInUse},
        {"overall red/green/blue weighting 12.5 then Tab", [](auto& d) { return WeightBox(d, 1); }, "12.5", "12",
         "The overall red/green/blue weighting is a whole number from 0 to 1000: it is set to 12.", 0, Qt::Key_Tab},
        {"overall hue/saturation/brightness weighting x then Tab", [](auto& d) { return WeightBox(d, 5); }, "x", "0",
         "The overall hue/saturation/brightness weighting is a number from 0 to 1000: it is set to 0.", 0,
         Qt::Key_Tab, WeightsInUse},
        {"brightness weighting 7b", [](auto& d) { return WeightBox(d, 8); }, "7b", "7",
         "The brightness weighting is a number from 0 to 1000: it is set to 7."},
        {"blue weighting 5000", [](auto& d) { return WeightBox(d, 4); }, "5000", "1000",
         "The blue weighting is a whole number from 0 to 1000: it is set to 1000."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Box);
        ScriptedResponder told;
        told.AllowMessages().AnswerMessagesInAWindow();
        std::unique_ptr<QDialog> dialog;
        QLineEdit* box = row.Open(dialog);
        ASSERT_TRUE(ShownActive(dialog.get()));
        const QString beside = row.Beside(*dialog, box);
        if (row.KeyDelay > 0) {
            TypeInto(box, QString());
            QTest::keyClicks(box, row.Typed, Qt::NoModifier, row.KeyDelay);
        } else {
            TypeInto(box, row.Typed);
        }
        // Nothing is told, and every key is kept, while the number is typed.
        EXPECT_TRUE(told.messages().empty());
        EXPECT_EQ(box->text(), row.Typed);
        EXPECT_EQ(row.Beside(*dialog, box).toStdString(), beside.toStdString());
        QTest::keyClick(box, row.Completes);
        EXPECT_EQ(told.messages().size(), 1u);
        if (told.messages().size() != 1u)
            continue;   // the next rows still run
        EXPECT_EQ(told.messages()[0].Text, row.Told);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->result(), 0);
        EXPECT_EQ(box->text(), row.Shown);
        EXPECT_EQ(row.Beside(*dialog, box).toStdString(), beside.toStdString());
        // Enter again, on the number the user now sees, applies it.
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(told.messages().size(), 1u);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->result(), int(platform::mrOk));
        EXPECT_EQ(box->text(), row.Shown);
    }
}

// An emptied weight box is no number to tell of: it stands for full weight
// (none for the hue/saturation/brightness overall), which the conversion uses
// once the box is complete and its undo step keeps; the box then shows it.
TEST(TypedNumbers, AnEmptiedWeightBoxIsTakenUntoldAsItsDefaultWeight)
{
    TempAppFolder folder;
    const std::string defaults = "100 100 100 100 0 100 100 100";
    const struct {
        const char* Box;
        int Weight;   // 1 .. 8
        Qt::Key Completes;
        QString Shown;
    } rows[] = {
        {"overall red/green/blue weighting emptied", 1, Qt::Key_Return, "100"},
        {"red weighting emptied then Tab", 2, Qt::Key_Tab, "100"},
        {"overall hue/saturation/brightness weighting emptied then Tab", 5, Qt::Key_Tab, "0"},
        {"overall hue/saturation/brightness weighting emptied", 5, Qt::Key_Return, "0"},
        {"saturation weighting emptied", 7, Qt::Key_Return, "100"},
        {"brightness weighting emptied then Tab", 8, Qt::Key_Tab, "100"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Box);
        ScriptedResponder told;
        told.AllowMessages().AnswerMessagesInAWindow();
        std::unique_ptr<QDialog> dialog;
        QLineEdit* box = WeightBox(dialog, row.Weight);
        auto& form = static_cast<TThreadConversionForm&>(*dialog);
        ASSERT_TRUE(ShownActive(dialog.get()));
        TypeInto(box, "40");
        QTest::keyClick(box, Qt::Key_Tab);
        ASSERT_NE(WeightsInUse(form, box).toStdString(), defaults);
        const std::string typed = WeightsInUse(form, box).toStdString();
        TypeInto(box, "");
        EXPECT_EQ(box->text(), "");
        // Taken once complete, not as it is typed.
        EXPECT_EQ(WeightsInUse(form, box).toStdString(), typed);
        QTest::keyClick(box, row.Completes);
        EXPECT_TRUE(told.messages().empty()) << told.messages().front().Text.toStdString();
        EXPECT_EQ(box->text(), row.Shown);
        EXPECT_EQ(WeightsInUse(form, box).toStdString(), defaults);
        if (row.Completes == Qt::Key_Return) {
            EXPECT_FALSE(dialog->isVisible());
            EXPECT_EQ(dialog->result(), int(platform::mrOk));
            continue;
        }
        // Undo gives back the settings of the last conversion, the one run
        // as the box was emptied: it ran with the weight the box stands for.
        EXPECT_TRUE(dialog->isVisible());
        QTest::mouseClick(form.UndoButton, Qt::LeftButton);
        EXPECT_EQ(box->text(), row.Shown);
        EXPECT_EQ(WeightsInUse(form, box).toStdString(), defaults);
        EXPECT_TRUE(told.messages().empty());
    }
}

// A click on another control completes the width typed: the user is told of
// the width taken, and the click that moved on from the box clicks nothing.
// OK clicked then applies the width shown.
TEST(TypedNumbers, AClickElsewhereTellsOfTheWidthTakenAndClicksNothing)
{
    TempAppFolder folder;
    ScriptedResponder told;
    told.AllowMessages().AnswerMessagesInAWindow();
    auto form = ConversionDialog();
    ASSERT_TRUE(ShownActive(form.get()));
    TypeInto(form->ImageWidth, "99999");
    const bool dithering = form->Dithering->isChecked();
    QTest::mouseClick(form->Dithering, Qt::LeftButton, {}, QPoint(8, form->Dithering->height() / 2));
    ASSERT_EQ(told.messages().size(), 1u);
    EXPECT_EQ(told.messages()[0].Text, "The width is a whole number from 1 to 200: it is set to 200.");
    EXPECT_EQ(form->ImageWidth->text(), "200");
    EXPECT_EQ(form->Dithering->isChecked(), dithering);
    QTest::mouseClick(form->OKButton, Qt::LeftButton);
    EXPECT_EQ(told.messages().size(), 1u);
    EXPECT_EQ(form->result(), int(platform::mrOk));
    EXPECT_EQ(form->ConvertedPicture->Picture.Width(), 200);
}

// Cancel clicked over a number typed past its limit closes the dialog: the
// number is left behind unchecked and the chart keeps its size.
TEST(TypedNumbers, CancelClickedOverANumberTypedTooLargeClosesTheDialogUntold)
{
    TempAppFolder folder;
    ScriptedResponder told;
    told.AllowMessages().AnswerMessagesInAWindow();
    auto form = ConversionDialog();
    ASSERT_TRUE(ShownActive(form.get()));
    TypeInto(form->ImageWidth, "99999");
    QTest::mouseClick(form->CancelButton, Qt::LeftButton);
    EXPECT_TRUE(told.messages().empty());
    EXPECT_EQ(form->result(), int(platform::mrCancel));
    EXPECT_FALSE(form->isVisible());
}

// Cancel (its button, Esc or the window's close) over a number typed past a
// spin box's range closes the dialog untold, as the line-edit dialogs do: the
// number is left behind with the dialog, and nothing is applied.
TEST(TypedNumbers, CancelOverANumberTypedPastASpinBoxsRangeClosesTheDialogUntold)
{
    TempAppFolder folder;
    const struct {
        const char* Dialog;
        std::function<QSpinBox*(std::unique_ptr<QDialog>&, QPushButton*&)> Open;
    } dialogs[] = {
        {"Increase or Decrease Image Size",
         [](std::unique_ptr<QDialog>& dialog, QPushButton*& cancel) {
             auto form = std::make_unique<TIncreaseSizeForm>(nullptr);
             form->SourcePicture = platform::Bitmap(40, 30);
             form->InitialiseFromImage();
             QSpinBox* box = form->WidthUpDown;
             cancel = form->CancelButton;
             dialog = std::move(form);
             return box;
         }},
        {"Default Settings",
         [](std::unique_ptr<QDialog>& dialog, QPushButton*& cancel) {
             auto form = std::make_unique<TDefaultSettingsForm>(nullptr);
             QSpinBox* box = form->ColourSpaceUpDown;
             cancel = form->CancelButton;
             dialog = std::move(form);
             return box;
         }},
    };
    enum class Cancel { Button, Escape, Close };
    for (const auto& d : dialogs)
        for (const Cancel how : {Cancel::Button, Cancel::Escape, Cancel::Close}) {
            SCOPED_TRACE(std::string(d.Dialog) + (how == Cancel::Button   ? ", Cancel clicked"
                                                  : how == Cancel::Escape ? ", Esc"
                                                                          : ", window closed"));
            ScriptedResponder told;
            told.AllowMessages().AnswerMessagesInAWindow();
            std::unique_ptr<QDialog> dialog;
            QPushButton* cancel = nullptr;
            QSpinBox* box = d.Open(dialog, cancel);
            ASSERT_TRUE(ShownActive(dialog.get()));
            QLineEdit* edit = box->findChild<QLineEdit*>();
            TypeInto(edit, "99999");
            if (how == Cancel::Button)
                QTest::mouseClick(cancel, Qt::LeftButton);
            else if (how == Cancel::Escape)
                QTest::keyClick(edit, Qt::Key_Escape);
            else
                dialog->close();
            QApplication::processEvents();
            EXPECT_TRUE(told.messages().empty()) << told.messages().front().Text.toStdString();
            EXPECT_FALSE(dialog->isVisible());
            EXPECT_NE(dialog->result(), int(platform::mrOk));
        }
}

// The merge dialog's red, green and blue boxes keep what is typed; once the
// number is complete (Tab or Enter) one past 0 or 255, or none, shows as the
// number the entered colour uses, and the user is told.
TEST(TypedNumbers, TheMergeColourBoxesTellOfTheNumberTakenOnceComplete)
{
    TempAppFolder folder;
    const struct {
        const char* Box;
        QLineEdit* TThreadMergeForm::*Edit;
        QString Typed;
        Qt::Key Completes;
        QString Shown;
        QString Told;
    } rows[] = {
        {"red 300 then Tab", &TThreadMergeForm::RedEdit, "300", Qt::Key_Tab, "255",
         "The red is a whole number from 0 to 255: it is set to 255."},
        {"green -7 then Enter", &TThreadMergeForm::GreenEdit, "-7", Qt::Key_Return, "0",
         "The green is a whole number from 0 to 255: it is set to 0."},
        {"blue empty then Tab", &TThreadMergeForm::BlueEdit, "", Qt::Key_Tab, "255",
         "The blue is a whole number from 0 to 255: it is set to 255."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Box);
        ScriptedResponder told;
        told.AllowMessages().AnswerMessagesInAWindow();
        TThreadMergeForm form;
        mergefixture::Fill(form);
        form.SetupMergeDialog();
        ASSERT_TRUE(ShownActive(&form));
        QLineEdit* box = form.*row.Edit;
        TypeInto(box, row.Typed);
        EXPECT_TRUE(told.messages().empty());
        EXPECT_EQ(box->text(), row.Typed);
        QTest::keyClick(box, row.Completes);
        ASSERT_EQ(told.messages().size(), 1u);
        EXPECT_EQ(told.messages()[0].Text, row.Told);
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(box->text(), row.Shown);
    }
}

// The finished size shows for the size the dialog opens with, before any edit.
TEST(TypedNumbers, TheFinishedSizeShowsFromTheStart)
{
    TempAppFolder folder;
    auto form = ConversionDialog();
    EXPECT_EQ(form->FinishedSizeLabel->text(), "18.14cm W x 9.07cm H (7.14\"W x 3.57\"H)");
}

// A width of 0 converts nothing while it is typed, and OK clicked on it takes
// one stitch, shown, before the picture of that width is handed back.
TEST(TypedNumbers, OkOnAWidthOfNoStitchesShowsTheWidthTakenFirst)
{
    TempAppFolder folder;
    ScriptedResponder told;
    told.AllowMessages();
    auto form = ConversionDialog();
    TypeInto(form->ImageWidth, "0");
    EXPECT_EQ(form->ConvertedPicture->Picture.Width(), 200);
    EXPECT_EQ(form->ImageHeight->text(), "100");
    form->OKButton->click();
    ASSERT_EQ(told.messages().size(), 1u);
    EXPECT_EQ(form->result(), 0);
    EXPECT_EQ(form->ImageWidth->text(), "1");
    form->OKButton->click();
    EXPECT_EQ(form->result(), int(platform::mrOk));
    EXPECT_EQ(form->ConvertedPicture->Picture.Width(), 1);
}

// On a wide picture a width of one stitch keeps the height at one stitch at
// least: the user is told of the width alone, the boxes keep the numbers shown,
// and the converted picture is one stitch by one.
TEST(TypedNumbers, AWidthOfOneStitchOnAWidePictureKeepsAHeightOfOneStitch)
{
    TempAppFolder folder;
    ScriptedResponder told;
    told.AllowMessages().AnswerMessagesInAWindow();
    auto form = ConversionDialog(400, 20);
    ASSERT_TRUE(ShownActive(form.get()));
    TypeInto(form->ImageWidth, "0");
    QTest::keyClick(form->ImageWidth, Qt::Key_Return);
    ASSERT_EQ(told.messages().size(), 1u);
    EXPECT_EQ(told.messages()[0].Text, "The width is a whole number from 1 to 400: it is set to 1.");
    EXPECT_EQ(form->ImageWidth->text(), "1");
    EXPECT_EQ(form->ImageHeight->text(), "1");
    EXPECT_FALSE(form->FinishedSizeLabel->text().contains(" 0cm H"));
    EXPECT_EQ(form->ConvertedPicture->Picture.Width(), 1);
    EXPECT_EQ(form->ConvertedPicture->Picture.Height(), 1);
    QTest::keyClick(form->ImageWidth, Qt::Key_Return);
    EXPECT_EQ(told.messages().size(), 1u);
    EXPECT_EQ(form->result(), int(platform::mrOk));
    EXPECT_EQ(form->ImageWidth->text(), "1");
    EXPECT_EQ(form->ImageHeight->text(), "1");
}

} // namespace test_TypedNumbers
