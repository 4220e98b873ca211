// The conversion dialog driven headless through its controls.
#include "tests/conversion/ConversionFixtures.h"
#include "tests/support/DesktopFont.h"
#include "tests/support/ScriptedResponder.h"
#include "tests/support/TempAppFolder.h"
#include "tests/support/WidgetInput.h"
#include "conversion/ConversionEngine.h"
#include "conversion/CustomDitherForm.h"
#include "conversion/ThreadConversion.h"
#include "threads/ColourSwatch.h"
#include "threads/FabricSelection.h"
#include "threads/PictureView.h"
#include "threads/ThreadColourCombo.h"
#include "platform/Clipboard.h"
#include "platform/IniFile.h"
#include "platform/AppFolder.h"
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>
#include <QAbstractScrollArea>
#include <QFile>
#include <QMouseEvent>
#include <QToolButton>
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

std::vector<DMCColourData> Threads()
{
    return {MakeThread("W", 255, 255, 255), MakeThread("K", 0, 0, 0), MakeThread("R", 200, 30, 30),
            MakeThread("G", 30, 160, 60), MakeThread("B", 40, 60, 190), MakeThread("Y", 240, 220, 40)};
}

// A smooth picture with many colours.
platform::Bitmap Gradient(int w, int h)
{
    platform::Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.SetPixel(x, y, MakeColour(x * 255 / std::max(1, w - 1), y * 255 / std::max(1, h - 1), (x + y) * 4 % 256));
    return b;
}

// A second range the owner switches to.
class FakeOwner : public ConversionOwner {
public:
    std::vector<std::vector<DMCColourData>> Ranges = {Threads(), {MakeThread("Grey", 128, 128, 128)}};
    std::vector<TweedColourData> Blends;
    int32_t Current = 0;
    int HistogramsShown = 0;
    ColourHistogram LastHistogram;

    std::vector<int32_t> Refused;   // ranges whose file cannot be read
    int RefusalsTold = 0;           // the error boxes the program shows for them

    bool TakeThreadRange(int32_t index) override
    {
        if (std::find(Refused.begin(), Refused.end(), index) != Refused.end()) {
            ++RefusalsTold;
            return false;
        }
        Current = index;
        return true;
    }
    const std::vector<DMCColourData>& RangeThreads() const override { return Ranges[Current]; }
    const std::vector<TweedColourData>& RangeBlends() const override { return Blends; }
    void ShowColourHistogram(QWidget*, const ColourHistogram& h) override
    {
        ++HistogramsShown;
        LastHistogram = h;
    }
};

class ConversionFormTest : public ::testing::Test {
protected:
    // A dialog for `picture` at its own size, set up (the first conversion runs).
    void Open(const platform::Bitmap& picture, bool autoUpdate = true)
    {
        form = std::make_unique<TThreadConversionForm>(nullptr, &owner);
        form->RangeThreads = Threads();
        form->RangeTitles = {"DMC Cotton Floss", "DMC Monochrome Floss", "Anchor Floss"};
        form->Settings.Width = picture.Width();
        form->Settings.Height = picture.Height();
        form->Settings.AutoUpdate = autoUpdate;
        form->SelectedFabric = Threads()[0];
        form->OriginalPicture->Picture = picture;
        form->SetupConversionDialog();
    }

    // What the engine makes of the dialog's picture at the given settings.
    platform::Bitmap Engine(int32_t divisions, int method = 5, bool dither = true)
    {
        ConversionInput in;
        in.Source = form->SourcePicture;
        in.RequestedWidth = form->SourcePicture.Width();
        in.RequestedHeight = form->SourcePicture.Height();
        in.SelectionPolygon = form->SelectionPolygon;
        const std::vector<DMCColourData> threads = Threads();
        in.Threads = threads;
        in.FabricColour = threads[0].Colour;
        in.Divisions = divisions;
        in.DitherMethod = method;
        in.Dithering = dither;
        platform::Bitmap out;
        EXPECT_TRUE(ConversionEngine::Convert(in, out).Converted);
        return out;
    }

    static void Type(QLineEdit* edit, const QString& text)
    {
        edit->setText(text);
        emit edit->textEdited(text);
    }
    // Typed and taken with Enter, as a number is converted with once complete.
    static void TypeAndEnter(QLineEdit* edit, const QString& text)
    {
        Type(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    TempAppFolder folder;
    ScriptedResponder dialogs;
    FakeOwner owner;
    std::unique_ptr<TThreadConversionForm> form;
};

} // namespace

TEST_F(ConversionFormTest, ConvertsAsTheEngineAndUndoesStepByStep)
{
    Open(Gradient(30, 20));
    EXPECT_EQ(form->ConvertedPicture->Picture, Engine(11));
    EXPECT_EQ(form->PossibleColoursLabel->text(), "Possible numbers of Colours  2197");
    EXPECT_TRUE(form->ActualColoursLabel->text().startsWith("Actual # of Thread Colours   "));
    // The first conversion keeps the blank picture of set-up as its undo step.
    ASSERT_EQ(form->UndoSteps.size(), 1u);
    EXPECT_EQ(form->UndoSteps[0].Picture, platform::Bitmap(30, 20));
    const platform::Bitmap first = form->ConvertedPicture->Picture;

    TypeAndEnter(form->NumberofColoursEdit, "3");
    EXPECT_EQ(form->Divisions, 3);
    EXPECT_EQ(form->ConvertedPicture->Picture, Engine(3));
    form->DitherButtons->button(0)->click();
    EXPECT_EQ(form->ConvertedPicture->Picture, Engine(3, 0));
    EXPECT_EQ(form->UndoSteps.size(), 3u);

    // Undo brings back the picture before while the settings are those of
    // the conversion undone.
    form->UndoButton->click();
    EXPECT_EQ(form->ConvertedPicture->Picture, Engine(3));
    EXPECT_EQ(form->DitherButtons->checkedId(), 0);
    form->UndoButton->click();
    EXPECT_EQ(form->ConvertedPicture->Picture, first);
    EXPECT_EQ(form->NumberofColoursEdit->text(), "3");
    form->UndoButton->click();
    EXPECT_EQ(form->ConvertedPicture->Picture, platform::Bitmap(30, 20));
    EXPECT_FALSE(form->UndoButton->isEnabled());
    form->UndoButtonClick();   // nothing left: nothing changes
    EXPECT_EQ(form->ConvertedPicture->Picture, platform::Bitmap(30, 20));
}

// The size boxes follow the picture an Undo brings back: typing 20 and then
// 10 converts twice, and Undo of the second showed the 20-stitch picture
// under boxes still saying 10, and OK handed back a chart of neither.
TEST_F(ConversionFormTest, UndoBringsBackThePicturesSizeInItsBoxes)
{
    Open(Gradient(30, 20));
    TypeAndEnter(form->ImageWidth, "20");
    ASSERT_EQ(form->ConvertedPicture->Picture.Width(), 20);
    TypeAndEnter(form->ImageWidth, "10");
    ASSERT_EQ(form->ConvertedPicture->Picture.Width(), 10);
    form->UndoButton->click();
    EXPECT_EQ(form->ConvertedPicture->Picture.Width(), 20);
    EXPECT_EQ(form->ImageWidth->text(), "20");
    EXPECT_EQ(form->ImageHeight->text(), QString::number(form->ConvertedPicture->Picture.Height()));
    form->OKButton->click();
    EXPECT_EQ(form->result(), int(platform::mrOk));
    EXPECT_EQ(form->ConvertedPicture->Picture.Width(), 20);
    EXPECT_EQ(form->ImageWidth->text(), "20");
}

TEST_F(ConversionFormTest, UndoStepsKeepWithinTheirBytes)
{
    // Each step holds a whole converted picture: a large photograph kept at
    // its full size keeps as many as fit, the newest, and a change of
    // setting never grows the dialog without end.
    Open(Gradient(2000, 1800));
    const size_t stepBytes = size_t(2000) * 1800 * 4;
    for (int click = 0; click < 8; ++click)
        form->Dithering->click();
    EXPECT_EQ(form->UndoSteps.size(), UndoPictureBytes / stepBytes);
    EXPECT_LE(form->UndoSteps.Bytes(), UndoPictureBytes);
    EXPECT_TRUE(form->UndoButton->isEnabled());
    form->UndoButton->click();
    EXPECT_EQ(form->UndoSteps.size(), UndoPictureBytes / stepBytes - 1);
}

TEST_F(ConversionFormTest, WithoutAutomaticUpdateOnlyUpdateConverts)
{
    Open(Gradient(12, 8), false);
    EXPECT_TRUE(form->UpdateButton->isVisibleTo(form.get()));
    const platform::Bitmap first = form->ConvertedPicture->Picture;
    form->Dithering->click();
    Type(form->NumberofColoursEdit, "2");
    EXPECT_EQ(form->ConvertedPicture->Picture, first);
    EXPECT_EQ(form->UndoSteps.size(), 1u);
    form->UpdateButton->click();
    EXPECT_EQ(form->ConvertedPicture->Picture, Engine(2, 5, false));
    // Settings changed since the last conversion return to its values on Undo.
    form->UndoButton->click();
    EXPECT_EQ(form->Divisions, 2);
    EXPECT_FALSE(form->Dithering->isChecked());
}

TEST_F(ConversionFormTest, TypedValuesAreHeldToTheirRanges)
{
    Open(Gradient(200, 100));
    // While a number is typed, one the box does not take stays as typed and
    // leaves the number in use; it is checked once complete.
    const struct {
        const char* typed;
        int divisions;
    } divisions[] = {{"abc", 11}, {"0", 11}, {"7", 11}, {"", 11}};
    for (const auto& c : divisions) {
        Type(form->NumberofColoursEdit, c.typed);
        EXPECT_EQ(form->Divisions, c.divisions) << c.typed;
        EXPECT_EQ(form->NumberofColoursEdit->text(), c.typed);
    }
    TypeAndEnter(form->NumberofColoursEdit, "7");
    EXPECT_EQ(form->Divisions, 7);
    TypeAndEnter(form->NumberofColoursEdit, "1");
    form->DivisionsDownButton->click();
    EXPECT_EQ(form->Divisions, 1);
    EXPECT_EQ(form->PossibleColoursLabel->text(), "Possible numbers of Colours  27");

    form->MergeColours->click();
    EXPECT_TRUE(form->MergeThresholdEdit->isEnabled());
    const int threshold = form->MergeThreshold;
    const struct {
        const char* typed;
        int threshold;
    } merges[] = {{"x", threshold}, {"1", threshold}, {"25", threshold}};
    for (const auto& c : merges) {
        Type(form->MergeThresholdEdit, c.typed);
        EXPECT_EQ(form->MergeThreshold, c.threshold) << c.typed;
    }
    TypeAndEnter(form->MergeThresholdEdit, "25");
    EXPECT_EQ(form->MergeThreshold, 25);

    // The size edits keep the picture's proportions, never beyond its size.
    const struct {
        const char* width;
        const char* height;
    } sizes[] = {{"50", "25"}, {"3", "2"}, {"200", "100"}};
    for (const auto& c : sizes) {
        TypeAndEnter(form->ImageWidth, c.width);
        EXPECT_EQ(form->ImageHeight->text(), c.height) << c.width;
    }
    EXPECT_EQ(form->ConvertedPicture->Picture.Width(), 200);
    EXPECT_EQ(form->ImageWidth->text(), "200");
    TypeAndEnter(form->ImageHeight, "20");
    EXPECT_EQ(form->ImageWidth->text(), "40");
    EXPECT_EQ(form->ConvertedPicture->Picture.Width(), 40);
    EXPECT_EQ(form->ConvertedPicture->Picture.Height(), 20);
    // An emptied box keeps the other size, the finished size and the picture as they are.
    const QString finished = form->FinishedSizeLabel->text();
    Type(form->ImageWidth, "");
    EXPECT_EQ(form->ImageHeight->text(), "20");
    EXPECT_EQ(form->FinishedSizeLabel->text(), finished);
    EXPECT_EQ(form->ConvertedPicture->Picture.Width(), 40);

    // A weight box holding no number keeps the weight in use, never a
    // failure; an emptied one stands for 100 (0 for the hue/saturation/
    // brightness overall weight). A weight is taken once complete (Enter).
    form->ShowColourWeightingsItem->trigger();
    if (!form->AutoUpdating)
        form->AutoUpdateItem->trigger();
    Type(form->Edit(2), "abc");
    TypeAndEnter(form->Edit(5), "30");
    TypeAndEnter(form->Edit(6), "40");
    TypeAndEnter(form->Edit(5), "");
    TypeAndEnter(form->Edit(6), "");
    form->StoreConversionSettings();
    EXPECT_EQ(form->Settings.RedWeight, 100.0);
    EXPECT_EQ(form->Settings.HSBWeight, 0.0);
    EXPECT_EQ(form->Settings.HueWeight, 100.0);
    // All weights 0: the red/green/blue weights come back at 100.
    for (int i = 1; i <= 8; ++i)
        TypeAndEnter(form->Edit(i), "0");
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(form->Edit(i)->text(), "100");
}

TEST_F(ConversionFormTest, ExtremeColourNumbers)
{
    form = std::make_unique<TThreadConversionForm>(nullptr, &owner);
    form->RangeThreads = Threads();
    form->Settings.ColourSpace = 200;
    form->Settings.Width = 10;
    form->Settings.Height = 10;
    form->OriginalPicture->Picture = Gradient(10, 10);
    form->SetupConversionDialog();
    EXPECT_TRUE(form->AllowExtremeColoursItem->isChecked());
    EXPECT_EQ(form->Divisions, 200);
    form->AllowExtremeColoursItem->trigger();
    EXPECT_EQ(form->Divisions, 99);
    EXPECT_EQ(form->DivisionsMaximum, 100);

    // Ticking it converts with 254 divisions, blends and the custom dither,
    // whose dialog opens first since it was never shown.
    bool customShown = false;
    dialogs.Modal([&](QDialog& d) {
        customShown = dynamic_cast<TCustomDitherForm*>(&d) != nullptr;
        return int(platform::mrCancel);
    });
    form->AllowExtremeColoursItem->trigger();
    EXPECT_TRUE(customShown);
    EXPECT_EQ(form->Divisions, 254);
    EXPECT_TRUE(form->BlendCheckBox->isChecked());
    EXPECT_EQ(form->DitherButtons->checkedId(), 8);
    EXPECT_TRUE(form->CustomDitherDefined);
    form->StoreConversionSettings();
    EXPECT_EQ(form->Settings.ColourSpace, 254);
}

TEST_F(ConversionFormTest, AreaSelectionAndFill)
{
    Open(Gradient(20, 20));
    form->SelectRectangleButton->click();
    EXPECT_EQ(form->StatusPanels[0]->text(), " Selection Method = Rectangle");
    // A drag from right to left beyond the picture is held to it.
    form->OriginalPictureMouseDown(15, 12);
    form->OriginalPictureMouseMove(9, 3);
    EXPECT_NE(form->OriginalPicture->Picture, form->SourcePicture);   // the rubber band shows
    form->OriginalPictureMouseUp(-5, 4);
    const std::vector<QPoint> expected = {QPoint(15, 12), QPoint(0, 12), QPoint(0, 4), QPoint(15, 4)};
    EXPECT_EQ(form->SelectionPolygon, expected);

    // With the fill on, stitches outside the area take the chosen thread.
    form->BlankOutsideSelection->setChecked(true);
    form->FillColour->setCurrentIndex(2);
    form->UpdateButtonClick(form->UpdateButton);
    const int32_t red = Threads()[2].Colour;
    EXPECT_EQ(form->ConvertedPicture->Picture.Pixel(17, 17), red);
    EXPECT_EQ(form->ConvertedPicture->Picture.Pixel(5, 1), red);
    const platform::Bitmap full = Engine(11);
    EXPECT_EQ(form->ConvertedPicture->Picture.Pixel(0, 4), full.Pixel(0, 4));
    EXPECT_EQ(form->ConvertedPicture->Picture.Pixel(14, 11), full.Pixel(14, 11));

    // A lasso closes with a click within two pixels of its first corner.
    form->SelectLassoButton->click();
    EXPECT_EQ(form->OriginalPicture->Picture, form->SourcePicture);
    form->OriginalPictureMouseDown(2, 2);
    form->OriginalPictureMouseMove(10, 2);
    form->OriginalPictureMouseDown(10, 2);
    form->OriginalPictureMouseMove(5, 3);
    form->OriginalPictureMouseDown(5, 5);
    form->OriginalPictureMouseDown(4, 0);   // x0 + 2, y0 - 2
    EXPECT_FALSE(form->Selecting);
    EXPECT_EQ(form->SelectionPolygon.size(), 3u);
    // A lasso closed after one corner converts the whole picture.
    form->SelectLassoButton->click();
    form->OriginalPictureMouseDown(2, 2);
    form->OriginalPictureMouseDown(3, 2);
    form->BlankOutsideSelection->setChecked(false);
    form->UpdateButtonClick(form->UpdateButton);
    EXPECT_EQ(form->SelectionMethod, 0);
    EXPECT_EQ(form->ConvertedPicture->Picture, full);
    EXPECT_EQ(form->OriginalPicture->Picture, form->SourcePicture);
}

// A right press on the original picture (its menu then takes the release)
// starts no selection: the pointer moved afterwards drags no rectangle and
// places no corner of a lasso.
TEST_F(ConversionFormTest, OnlyTheLeftButtonSelectsAnArea)
{
    Open(Gradient(20, 20));
    const auto send = [this](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint at) {
        QMouseEvent event(type, QPointF(at), form->OriginalPicture->mapToGlobal(QPointF(at)), button, held,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(form->OriginalPicture, &event);
    };
    for (QPushButton* method : {form->SelectRectangleButton, form->SelectLassoButton}) {
        SCOPED_TRACE(method->text().toStdString());
        method->click();
        send(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, QPoint(15, 12));
        send(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, QPoint(5, 4));
        EXPECT_FALSE(form->Selecting);
        EXPECT_EQ(form->OriginalPicture->Picture, form->SourcePicture) << "a rubber band follows the pointer";
        // The left button still drags a rectangle.
        if (method == form->SelectRectangleButton) {
            send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(15, 12));
            send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(5, 4));
            send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(5, 4));
            const std::vector<QPoint> expected = {QPoint(15, 12), QPoint(5, 12), QPoint(5, 4), QPoint(15, 4)};
            EXPECT_EQ(form->SelectionPolygon, expected);
        }
    }
}

TEST_F(ConversionFormTest, RangeSwitchTakesTheOwnersThreads)
{
    Open(Gradient(8, 8));
    form->FillColour->setCurrentIndex(5);
    form->ThreadRangeList->setCurrentIndex(1);
    emit form->ThreadRangeList->activated(1);
    EXPECT_EQ(owner.Current, 1);
    EXPECT_EQ(platform::IniFile(platform::SettingsFilePath()).ReadInteger("ThreadSettings", "CurrentRange", -1), 1);
    ASSERT_EQ(form->RangeThreads.size(), 1u);
    // The fill list follows the threads and names one of them.
    EXPECT_EQ(form->FillColour->count(), 1);
    EXPECT_EQ(form->FillColour->currentIndex(), 0);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(form->ConvertedPicture->Picture.Pixel(x, y), MakeColour(128, 128, 128));
}

// A range the owner refuses (its file missing or unreadable) is not taken:
// the list names the range in use again and nothing is converted. Edit, Undo
// after a range was taken gives back the picture before with the range its
// threads are of, so that OK hands back the two together.
TEST_F(ConversionFormTest, UndoAfterARangeRefusedOrTakenGivesBackThePictureWithItsRange)
{
    owner.Ranges.push_back({});
    owner.Refused = {2};
    Open(Gradient(8, 8));
    const platform::Bitmap first = form->ConvertedPicture->Picture;
    const size_t steps = form->UndoSteps.size();
    const auto chooseRange = [this](int index) {
        form->ThreadRangeList->setCurrentIndex(index);
        emit form->ThreadRangeList->activated(index);
    };
    const auto storedRange = [] {
        return platform::IniFile(platform::SettingsFilePath()).ReadInteger("ThreadSettings", "CurrentRange", -1);
    };
    chooseRange(2);
    EXPECT_EQ(owner.Current, 0);
    EXPECT_EQ(form->ThreadRangeList->currentIndex(), 0);
    EXPECT_EQ(form->UndoSteps.size(), steps);
    EXPECT_EQ(storedRange(), -1);

    chooseRange(1);
    ASSERT_EQ(owner.Current, 1);
    emit form->EditMenu->aboutToShow();
    form->UndoItem->trigger();
    EXPECT_EQ(form->ConvertedPicture->Picture, first);
    EXPECT_EQ(owner.Current, 0);
    EXPECT_EQ(form->ThreadRangeList->currentIndex(), 0);
    EXPECT_EQ(form->RangeThreads.size(), Threads().size());
    EXPECT_EQ(form->FillColour->count(), int(Threads().size()));
    EXPECT_EQ(storedRange(), 0);
}

// A registered range of a long title leaves the settings panel as wide as
// the shipped ranges do; the list shows the chosen title whole as its tip.
TEST_F(ConversionFormTest, ALongRangeTitleLeavesThePanelItsWidth)
{
    Open(Gradient(8, 8));
    form->show();
    QCoreApplication::processEvents();
    const int panel = form->SettingsPanel->width();
    const QString title = QString(60, QChar(0x0416)) + QString("ab").repeated(30);
    form->RangeTitles = {"DMC Cotton Floss", "DMC Monochrome Floss", title};
    form->RangeIndex = 2;
    form->SetupConversionDialog();
    QCoreApplication::processEvents();
    EXPECT_EQ(form->SettingsPanel->width(), panel);
    EXPECT_EQ(form->ThreadRangeList->currentText(), title);
    EXPECT_EQ(form->ThreadRangeList->toolTip(), title);
}

// At every desktop font the captions over the pictures stand clear of their
// views: no view covers a letter of its caption, descenders included.
TEST_F(ConversionFormTest, PictureCaptionsStandClearOfTheirViewsAtEveryFont)
{
    ForEachDesktopFont({9, 11, 13}, [&](int points, bool styleSheet) {
        Open(Gradient(40, 30));
        form->show();
        QCoreApplication::processEvents();
        for (auto [label, view] : {std::pair{form->OriginalLabel, static_cast<QWidget*>(form->OriginalPicture)},
                                   std::pair{form->ConvertedLabel, static_cast<QWidget*>(form->ConvertedPicture)}}) {
            const QRect text(label->mapTo(form.get(), QPoint(0, 0)), label->sizeHint());
            QWidget* area = view;
            while (area && !qobject_cast<QAbstractScrollArea*>(area))
                area = area->parentWidget();
            ASSERT_NE(area, nullptr);
            const QRect shown(area->mapTo(form.get(), QPoint(0, 0)), area->size());
            EXPECT_FALSE(text.intersects(shown))
                << label->text().toStdString() << " at " << points << " pt" << (styleSheet ? " (style sheet)" : "");
        }
        form.reset();
    });
}

TEST_F(ConversionFormTest, FabricColourReplacesOnlyTheOldFabric)
{
    const int32_t white = Threads()[0].Colour, black = Threads()[1].Colour;
    Open(MakePicture({{white, black}, {0xFEFEFE, white}}));
    folder.write("background.csv", {"Cream,Cream,250,240,220"});
    dialogs.Modal([](QDialog& d) {
        auto& fabric = dynamic_cast<TFabricSelectionForm&>(d);
        fabric.ThreadListBox->setCurrentRow(2);
        fabric.ThreadListBoxDblClick();
        fabric.UseThreadButton->click();
        return fabric.result();
    });
    form->FabricColour->OnMouseUp(Qt::LeftButton);
    EXPECT_TRUE(form->UserSelectsFabricColour);
    const int32_t red = Threads()[2].Colour;
    EXPECT_EQ(form->SelectedFabric.Colour, red);
    EXPECT_EQ(form->FabricColour->Colour(), red);
    EXPECT_EQ(form->SourcePicture.Pixel(0, 0), red);
    EXPECT_EQ(form->SourcePicture.Pixel(0, 1), 0xFEFEFE);
    EXPECT_EQ(form->OriginalPicture->Picture.Pixel(1, 1), red);
    EXPECT_EQ(form->ConvertedPicture->Picture.Pixel(0, 0), red);
    EXPECT_EQ(form->ConvertedPicture->Picture.Pixel(1, 0), black);
}

TEST_F(ConversionFormTest, FinishedSizeHistogramAndHelp)
{
    Open(Gradient(140, 100));
    form->StitchCount->setCurrentIndex(form->StitchCount->findText("14ct"));
    emit form->StitchCount->activated(form->StitchCount->currentIndex());
    EXPECT_EQ(form->FinishedSizeLabel->text(), "25.4cm W x 18.14cm H (10\"W x 7.14\"H)");
    form->StitchCount->setCurrentIndex(form->StitchCount->findText("28ct"));
    form->StitchCountChange();
    EXPECT_EQ(form->FinishedSizeLabel->text(), "12.7cm W x 9.07cm H (5\"W x 3.57\"H)");

    form->HistogramButton->click();
    EXPECT_EQ(owner.HistogramsShown, 1);
    EXPECT_EQ(owner.LastHistogram.Counted, 14 * 10);

    form->WhatsThisMenuPopup(" Colour Weighting ");
    EXPECT_EQ(form->HelpPage(), "thread.html#weighting");
    form->WhatsThisMenuPopup("Fill Colour");
    EXPECT_EQ(form->HelpPage(), "thread.html#area");
    form->WhatsThisMenuPopup("Undo Last Action");
    EXPECT_EQ(form->HelpPage(), "thread.html#start");
}

TEST(ColourHistogram, SquaresCountedColumnByColumn)
{
    // 25 x 12: squares of 10x10, 10x2, 10x10, 10x2, 5x10, 5x2. The last
    // column gets a second colour in its lower square only.
    platform::Bitmap picture(25, 12);
    picture.SetPixel(22, 11, 0);
    const ColourHistogram h = ColourHistogram::Of(picture);
    EXPECT_EQ(h.Counted, 6);
    EXPECT_EQ(h.Counters[1], 5);
    EXPECT_EQ(h.Counters[2], 1);
    EXPECT_EQ(h.Largest, 2);
    EXPECT_EQ(h.LargestX, 20);
    EXPECT_EQ(h.LargestY, 10);

    const ColourHistogram one = ColourHistogram::Of(platform::Bitmap(10, 10));
    const std::vector<QString> lines = one.Lines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1], "Max. No. colours in 10 x 10 square: 1 at X = 0 Y = 0");
    EXPECT_EQ(lines[2], "Ave. No. colours in 10 x 10 square: 1.0");
    EXPECT_EQ(lines[3], "Min. No. colours in 10 x 10 square: 1 at X = 0 Y = 0");
    EXPECT_EQ(one.Points().at(0), std::make_pair(1.0, 100.0));

    const ColourHistogram none = ColourHistogram::Of(platform::Bitmap());
    EXPECT_EQ(none.Lines().size(), 4u);
    EXPECT_TRUE(none.Points().empty());
}

TEST_F(ConversionFormTest, PasteConvertsTheNewPictureAtItsOwnSize)
{
    Open(Gradient(10, 10));
    ASSERT_TRUE(platform::ClipboardSetBitmap(Gradient(16, 6)));
    form->PasteOriginalClick();
    EXPECT_TRUE(form->Pasted);
    EXPECT_EQ(form->SourcePicture, Gradient(16, 6));
    EXPECT_EQ(form->ImageWidth->text(), "16");
    EXPECT_EQ(form->ConvertedPicture->Picture, Engine(11));
    platform::ClipboardSetText("no picture");
    form->PasteOriginalClick();
    EXPECT_EQ(form->SourcePicture, Gradient(16, 6));
}

// A number typed past the largest a box takes shows as that largest, and the
// user is told what it is once the number is complete (Enter). The box never
// shows a number the dialog does not use, nor drops a digit without a word.
TEST_F(ConversionFormTest, NumbersTypedPastTheLargestShowTheLargestAndSaySo)
{
    Open(Gradient(200, 100));
    form->MergeColours->click();
    const struct {
        QLineEdit* Box;
        const char* Typed;
        const char* Shown;
        QString Told;
    } roads[] = {
        {form->NumberofColoursEdit, "500", "100",
         "The number of colour space divisions is a whole number from 1 to 100: it is set to 100."},
        {form->MergeThresholdEdit, "30", "25",
         "The number of stitches to merge below is a whole number from 2 to 25: it is set to 25."},
        {form->ImageWidth, "9700", "200", "The width is a whole number from 1 to 200: it is set to 200."},
        {form->ImageHeight, "9700", "100", "The height is a whole number from 1 to 100: it is set to 100."}};
    for (const auto& road : roads) {
        SCOPED_TRACE(road.Typed);
        dialogs.clear();
        dialogs.AllowMessages();
        TypeInto(road.Box, road.Typed);
        EXPECT_TRUE(dialogs.messages().empty());
        EXPECT_EQ(road.Box->text(), road.Typed);
        QTest::keyClick(road.Box, Qt::Key_Return);
        EXPECT_EQ(road.Box->text(), road.Shown);
        const auto shown = dialogs.messages();
        ASSERT_FALSE(shown.empty());
        for (const auto& message : shown)
            EXPECT_EQ(message.Text, road.Told);
    }
    EXPECT_EQ(form->Divisions, 100);
    EXPECT_EQ(form->MergeThreshold, 25);
    EXPECT_EQ(form->ImageWidth->text(), "200");
    EXPECT_EQ(form->ConvertedPicture->Picture.Width(), 200);
    EXPECT_EQ(form->ConvertedPicture->Picture.Height(), 100);
}

// A size typed converts once, when it is taken (moving on from the box with
// Tab, or Enter, which then is OK too), not at each digit: 150 typed
// converted at 1 and 15 stitches first, and on a large picture each was a
// whole conversion of seconds.
TEST_F(ConversionFormTest, ATypedSizeConvertsOnceWhenItIsTaken)
{
    Open(Gradient(300, 200));
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    const struct {
        QLineEdit* Box;
        const char* Typed;
        Qt::Key Taken;
        QSize Converted;
    } roads[] = {{form->ImageHeight, "40", Qt::Key_Tab, QSize(60, 40)},
                 {form->ImageWidth, "150", Qt::Key_Return, QSize(150, 100)}};
    for (const auto& road : roads) {
        SCOPED_TRACE(road.Typed);
        const platform::Bitmap before = form->ConvertedPicture->Picture;
        const size_t steps = form->UndoSteps.size();
        road.Box->setFocus();
        road.Box->selectAll();
        QTest::keyClicks(road.Box, road.Typed);
        EXPECT_EQ(form->ConvertedPicture->Picture, before);
        EXPECT_EQ(form->UndoSteps.size(), steps);
        QTest::keyClick(road.Box, road.Taken);
        EXPECT_EQ(QSize(form->ConvertedPicture->Picture.Width(), form->ConvertedPicture->Picture.Height()), road.Converted);
        EXPECT_EQ(form->UndoSteps.size(), steps + 1);
        EXPECT_EQ(form->ImageWidth->text().toInt(), road.Converted.width());
        EXPECT_EQ(form->ImageHeight->text().toInt(), road.Converted.height());
    }
    EXPECT_EQ(form->result(), int(platform::mrOk));
    EXPECT_TRUE(dialogs.messages().empty());
}

// The divisions, the merge number and a weight typed convert once, when
// taken (Tab, or a click on Update where the dialog does not update by
// itself), not at each digit: 40 divisions typed converted at 4 first.
TEST_F(ConversionFormTest, ATypedSettingConvertsOnceWhenItIsTaken)
{
    Open(Gradient(300, 200));
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->MergeColours->click();
    form->ShowColourWeightingsItem->trigger();
    if (!form->AutoUpdating)
        form->AutoUpdateItem->trigger();
    ASSERT_TRUE(form->AutoUpdating);
    QLineEdit* const red = form->WeightEdits[1];
    ASSERT_TRUE(red->isVisibleTo(form.get()));
    const struct {
        QLineEdit* Box;
        const char* Typed;
        Qt::Key Taken;   // Qt::Key_unknown: a click on Update, the dialog not updating by itself
        std::function<bool()> InUse;
    } roads[] = {{form->NumberofColoursEdit, "40", Qt::Key_Tab, [this] { return form->Divisions == 40; }},
                 {form->MergeThresholdEdit, "24", Qt::Key_Tab, [this] { return form->MergeThreshold == 24; }},
                 {red, "55", Qt::Key_Tab, [red] { return red->text() == "55"; }},
                 {form->NumberofColoursEdit, "30", Qt::Key_unknown, [this] { return form->Divisions == 30; }}};
    for (const auto& road : roads) {
        SCOPED_TRACE(road.Typed);
        if (road.Taken == Qt::Key_unknown && form->AutoUpdating)
            form->AutoUpdateItem->trigger();
        const platform::Bitmap before = form->ConvertedPicture->Picture;
        const size_t steps = form->UndoSteps.size();
        road.Box->setFocus();
        road.Box->selectAll();
        QTest::keyClicks(road.Box, road.Typed);
        EXPECT_EQ(form->ConvertedPicture->Picture, before);
        EXPECT_EQ(form->UndoSteps.size(), steps);
        if (road.Taken == Qt::Key_unknown)
            QTest::mouseClick(form->UpdateButton, Qt::LeftButton);
        else
            QTest::keyClick(road.Box, road.Taken);
        EXPECT_EQ(form->UndoSteps.size(), steps + 1);
        EXPECT_TRUE(road.InUse());
    }
    EXPECT_TRUE(dialogs.messages().empty());
}

// Every road that sets the converted size keeps within the stitches the
// memory beside the chart leaves: the size the dialog proposes, a width or a
// height typed (told on Enter, and held to the largest that fits), the Update button
// with an emptied box (which keeps the size in use), and a pasted picture.
TEST_F(ConversionFormTest, EveryRoadToASizeKeepsWithinTheStitchesLeft)
{
    const QString told = "A converted picture of 40 x 30 stitches needs more memory than is left beside the chart: "
                         "the largest that fits is 11 x 8.";
    EXPECT_EQ(ConversionEngine::LargestSize(QSize(40, 30), 100), QSize(11, 8));
    form = std::make_unique<TThreadConversionForm>(nullptr, &owner);
    form->RangeThreads = Threads();
    form->Settings.Width = 40;
    form->Settings.Height = 30;
    form->Settings.AutoUpdate = true;
    form->OriginalPicture->Picture = Gradient(40, 30);
    form->LargestStitches = 100;
    form->SetupConversionDialog();
    const auto stitches = [this] {
        const platform::Bitmap& converted = form->ConvertedPicture->Picture;
        return converted.Width() * converted.Height();
    };
    EXPECT_EQ(form->ImageWidth->text(), "11");
    EXPECT_EQ(form->ConvertedPicture->Picture.Width(), 11);

    struct Typed {
        QLineEdit* Box;
        QString Text;
    };
    for (const Typed& typed : {Typed{form->ImageWidth, "40"}, Typed{form->ImageHeight, "30"}}) {
        SCOPED_TRACE(typed.Text.toStdString());
        dialogs.clear();
        dialogs.AllowMessages();
        TypeInto(typed.Box, typed.Text);
        EXPECT_TRUE(dialogs.messages().empty());
        QTest::keyClick(typed.Box, Qt::Key_Return);
        const auto shown = dialogs.messages();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].Text, told);
        EXPECT_EQ(form->ImageWidth->text(), "11");
        EXPECT_EQ(form->ImageHeight->text(), "8");
        EXPECT_EQ(stitches(), 88);
    }

    // An emptied box keeps the size in use: the conversion takes it.
    dialogs.clear();
    Type(form->ImageHeight, "");
    form->UpdateButton->click();
    EXPECT_NE(form->StatusPanels[3]->Text(), " " + told);
    EXPECT_EQ(form->ConvertedPicture->Picture.Width(), 11);
    EXPECT_EQ(form->ConvertedPicture->Picture.Height(), 8);

    ASSERT_TRUE(platform::ClipboardSetBitmap(Gradient(20, 20)));
    form->PasteOriginalItem->trigger();
    EXPECT_EQ(form->ImageWidth->text(), "10");
    EXPECT_EQ(form->ConvertedPicture->Picture.Width(), 10);
    EXPECT_LE(stitches(), 100);
    EXPECT_TRUE(dialogs.messages().empty());
}

// While the user reads why a typed size was not taken, the finished size
// under the boxes is already that of the numbers in them.
TEST_F(ConversionFormTest, FinishedSizeFollowsTheBoxesWhileTheUserIsTold)
{
    form = std::make_unique<TThreadConversionForm>(nullptr, &owner);
    form->RangeThreads = Threads();
    form->Settings.Width = 40;
    form->Settings.Height = 30;
    form->Settings.AutoUpdate = true;
    form->OriginalPicture->Picture = Gradient(40, 30);
    form->SetupConversionDialog();

    struct LabelAtEachMessage : ScriptedResponder {
        QLabel* Label = nullptr;
        QStringList Seen;
        int MessageBox(const QString& text, const QString& caption, unsigned flags) override
        {
            Seen << Label->text();
            return ScriptedResponder::MessageBox(text, caption, flags);
        }
    } told;
    told.Label = form->FinishedSizeLabel;
    told.AllowMessages();
    const struct {
        int64_t Largest;   // stitches the memory leaves
        QLineEdit* Box;
        const char* Typed;
        const char* Width;
        const char* Height;
    } roads[] = {{100, form->ImageWidth, "40", "11", "8"},
                 {100, form->ImageHeight, "30", "11", "8"},
                 {100000, form->ImageWidth, "90", "40", "30"}};
    for (const auto& road : roads) {
        SCOPED_TRACE(road.Typed);
        form->LargestStitches = road.Largest;
        told.Seen.clear();
        TypeInto(road.Box, road.Typed);
        QTest::keyClick(road.Box, Qt::Key_Return);
        EXPECT_EQ(form->ImageWidth->text(), road.Width);
        EXPECT_EQ(form->ImageHeight->text(), road.Height);
        ASSERT_EQ(told.Seen.size(), 1);
        EXPECT_EQ(told.Seen[0].toStdString(), form->FinishedSizeLabel->text().toStdString());
    }
}

TEST_F(ConversionFormTest, NoConversionIsNeverHandedBack)
{
    form = std::make_unique<TThreadConversionForm>(nullptr, &owner);
    form->Settings.Width = form->Settings.Height = 4;
    form->OriginalPicture->Picture = Gradient(4, 4);
    form->SetupConversionDialog();   // no threads to convert to
    EXPECT_EQ(form->StatusPanels[3]->text(), " The thread list is empty.");
    EXPECT_TRUE(form->UndoSteps.empty());
    dialogs.Answer(platform::IDOK);
    form->OKButton->click();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].Caption, "Warning");
    EXPECT_EQ(form->result(), 0);
}

// A refusal in the status bar says why the picture is not converted: the
// first conversion that succeeds after it takes it away.
TEST_F(ConversionFormTest, ARefusalLeavesWithTheNextConversion)
{
    owner.Ranges = {{}, Threads()};
    form = std::make_unique<TThreadConversionForm>(nullptr, &owner);
    form->RangeTitles = {"Missing Range", "Anchor Floss"};
    form->Settings.Width = form->Settings.Height = 4;
    form->OriginalPicture->Picture = Gradient(4, 4);
    form->SetupConversionDialog();   // the range's file is missing: no threads
    ASSERT_EQ(form->StatusPanels[3]->text(), " The thread list is empty.");
    form->ThreadRangeList->setFocus();
    QTest::keyClick(form->ThreadRangeList, Qt::Key_Down);
    ASSERT_EQ(owner.Current, 1);
    EXPECT_FALSE(form->ConvertedPicture->Picture.Empty());
    EXPECT_EQ(form->StatusPanels[3]->text().toStdString(), "");

    // Undo back to the unconverted picture: it is of no range's threads, so
    // the range in use stays (the missing one is not asked for again, with
    // its error), and OK converts to the range the list names.
    const platform::Bitmap converted = form->ConvertedPicture->Picture;
    owner.Refused = {0};
    form->UndoButton->click();
    EXPECT_EQ(owner.RefusalsTold, 0);
    EXPECT_EQ(owner.Current, 1);
    EXPECT_EQ(form->ThreadRangeList->currentIndex(), 1);
    EXPECT_FALSE(form->UndoButton->isEnabled());
    form->OKButton->click();
    EXPECT_EQ(form->result(), int(platform::mrOk));
    EXPECT_EQ(form->ConvertedPicture->Picture, converted);
}

// Undo to a picture converted to a range that can no longer be read is
// refused whole (the owner says why): the picture shown, its range and the
// step stay, so what OK hands back is what the dialog shows.
TEST_F(ConversionFormTest, UndoToAPictureOfARangeNoLongerReadableIsRefusedWhole)
{
    Open(Gradient(8, 8));
    form->ThreadRangeList->setCurrentIndex(1);
    emit form->ThreadRangeList->activated(1);
    ASSERT_EQ(owner.Current, 1);
    const platform::Bitmap shown = form->ConvertedPicture->Picture;
    const size_t steps = form->UndoSteps.size();
    owner.Refused = {0};
    form->UndoButton->click();
    EXPECT_EQ(owner.RefusalsTold, 1);
    EXPECT_EQ(form->ConvertedPicture->Picture, shown);
    EXPECT_EQ(form->UndoSteps.size(), steps);
    EXPECT_TRUE(form->UndoButton->isEnabled());
    EXPECT_EQ(form->ThreadRangeList->currentIndex(), 1);
    form->OKButton->click();
    EXPECT_EQ(form->result(), int(platform::mrOk));
    EXPECT_EQ(form->ConvertedPicture->Picture, shown);
}

// Undo back past the first conversion leaves no converted picture and no
// refusal: OK then converts first and hands the result back, never a warning
// without a reason.
TEST_F(ConversionFormTest, OkAfterEveryConversionIsUndoneConvertsFirst)
{
    Open(Gradient(16, 6));
    while (form->UndoButton->isEnabled())
        form->UndoButton->click();
    form->OKButton->click();
    EXPECT_TRUE(dialogs.messages().empty()) << dialogs.messages()[0].Text.toStdString();
    EXPECT_EQ(form->result(), int(platform::mrOk));
    EXPECT_EQ(form->ConvertedPicture->Picture, Engine(11));
}

TEST_F(ConversionFormTest, PicturesFromTheirLeftAndTheWholePanelAtAnySize)
{
    // A photograph wider than the screen leaves the dialog at the screen's width.
    platform::Bitmap photograph(1800, 300);
    photograph.Fill(Threads()[3].Colour);
    Open(photograph);
    form->show();
    QCoreApplication::processEvents();
    // Where a control lies across the window: its left and right edge.
    const auto across = [this](const QWidget* w) {
        const QPoint left = w->mapTo(form.get(), QPoint(0, 0));
        return std::pair{left.x(), left.x() + w->width()};
    };
    for (const QSize size : {form->size(), QSize(700, 500), QSize(1200, 700)}) {
        form->resize(size);
        QCoreApplication::processEvents();
        EXPECT_GE(across(form->OriginalPicture).first, 0) << "the original picture shows from its left edge";
        // The panel's view inside the window; where the screen keeps the
        // window too narrow for the whole panel it scrolls to each control.
        auto* panelView = qobject_cast<QScrollArea*>(form->SettingsPanel->parentWidget()->parentWidget());
        ASSERT_NE(panelView, nullptr);
        EXPECT_GE(across(panelView).first, 0) << size.width() << " x " << size.height();
        EXPECT_LE(across(panelView).second, form->width()) << size.width() << " x " << size.height();
        for (QWidget* w : {static_cast<QWidget*>(form->OKButton), static_cast<QWidget*>(form->HelpButton)}) {
            panelView->ensureWidgetVisible(w, 0, 0);
            QCoreApplication::processEvents();
            EXPECT_GE(across(w).first, 0) << size.width() << " x " << size.height();
            EXPECT_LE(across(w).second, form->width()) << size.width() << " x " << size.height();
        }
    }
}

namespace {

// While it lives, the system refuses this process more than `room` bytes of
// address space beyond what it uses now, as a user's limit (ulimit -v) does.
class AddressSpaceLimit {
public:
    explicit AddressSpaceLimit(rlim_t room)
    {
        // Memory freed before and kept by the allocator would be room beyond the limit.
        malloc_trim(0);
        getrlimit(RLIMIT_AS, &before_);
        QFile status("/proc/self/statm");
        const rlim_t inUse = status.open(QIODevice::ReadOnly)
                                 ? rlim_t(status.readAll().split(' ').value(0).toULongLong()) *
                                       rlim_t(sysconf(_SC_PAGESIZE))
                                 : 0;
        rlimit limited = before_;
        limited.rlim_cur = std::min(before_.rlim_max, inUse + room);
        setrlimit(RLIMIT_AS, &limited);
    }
    ~AddressSpaceLimit() { setrlimit(RLIMIT_AS, &before_); }

private:
    rlimit before_{};
};

}   // namespace

// A width whose picture the system refuses, though the account has room for
// it (a user's limit, other programs): the conversion stops with the
// message of what it needs, the picture and size before it stay, and the
// dialog goes on converting once there is memory again.
TEST_F(ConversionFormTest, AWidthWhosePictureTheSystemRefusesLeavesThePictureBeforeIt)
{
    Open(Gradient(3000, 2000));
    TypeAndEnter(form->ImageWidth, "300");
    const platform::Bitmap before = form->ConvertedPicture->Picture;
    ASSERT_EQ(before.Width(), 300);
    const size_t steps = form->UndoSteps.size();
    dialogs.AllowMessages();
    {
        const AddressSpaceLimit limit(rlim_t(8) << 20);
        TypeAndEnter(form->ImageWidth, "3000");
    }
    const auto shown = dialogs.messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].Text.startsWith("This command needs ")) << shown[0].Text.toStdString();
    EXPECT_EQ(form->ConvertedPicture->Picture, before);
    EXPECT_EQ(form->ImageWidth->text(), "300");
    EXPECT_EQ(form->UndoSteps.size(), steps);
    TypeAndEnter(form->ImageWidth, "3000");
    EXPECT_EQ(form->ConvertedPicture->Picture.Width(), 3000);
    form->OKButton->click();
    EXPECT_EQ(form->result(), int(platform::mrOk));
}

// A width past what is left beside the chart is held to the largest that
// fits; where the system refuses even that, the user reads its refusal alone
// (not also the size just refused offered as one that fits), and the boxes
// and the picture stay as they were before the typing.
TEST_F(ConversionFormTest, ALargestThatFitsTheSystemRefusesIsNotOffered)
{
    Open(Gradient(3000, 2000));
    TypeAndEnter(form->ImageWidth, "300");
    const platform::Bitmap before = form->ConvertedPicture->Picture;
    ASSERT_EQ(before.Width(), 300);
    form->LargestStitches = 1000 * 1000;
    dialogs.AllowMessages();
    {
        const AddressSpaceLimit limit(rlim_t(8) << 20);
        Type(form->ImageWidth, "3000");
        EXPECT_TRUE(dialogs.messages().empty());
        QTest::keyClick(form->ImageWidth, Qt::Key_Return);
    }
    const auto shown = dialogs.messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].Text.startsWith("This command needs ")) << shown[0].Text.toStdString();
    EXPECT_EQ(form->ConvertedPicture->Picture, before);
    EXPECT_EQ(form->ImageWidth->text(), "300");
    EXPECT_EQ(form->ImageHeight->text(), "200");
}

// Under a limit of the process's own (ulimit -v, a container's) that leaves
// room for about a million stitches beside what the process holds, a width
// typed past it is held to a largest that fits that limit, not the budget's
// alone, and that size converts: before, 3000 x 2000 was offered as fitting
// and the system refused it.
TEST_F(ConversionFormTest, TheLargestThatFitsKeepsWithinTheProcesssOwnLimit)
{
    Open(Gradient(3000, 2000));
    TypeAndEnter(form->ImageWidth, "300");
    ASSERT_EQ(form->ConvertedPicture->Picture.Width(), 300);
    dialogs.AllowMessages();
    QString shown;
    QSize converted;
    {
        // What EnsureAddressSpaceFor keeps for the toolkit (160 MB), and 9 MB.
        const AddressSpaceLimit limit((rlim_t(160) << 20) + (rlim_t(9) << 20));
        TypeAndEnter(form->ImageWidth, "3000");
        for (const auto& m : dialogs.messages())
            shown += m.Text;
        converted = QSize(form->ConvertedPicture->Picture.Width(), form->ConvertedPicture->Picture.Height());
    }
    EXPECT_TRUE(shown.startsWith("A converted picture of 3000 x 2000 stitches needs more memory than is left beside "
                                 "the chart: the largest that fits is "))
        << shown.toStdString();
    EXPECT_EQ(QString("%1 x %2.").arg(converted.width()).arg(converted.height()), shown.section("is ", -1));
    EXPECT_GT(converted.width(), 300);
    EXPECT_LE(int64_t(converted.width()) * converted.height(), (int64_t(9) << 20) / 9);
    EXPECT_EQ(form->ImageWidth->text(), QString::number(converted.width()));
}
