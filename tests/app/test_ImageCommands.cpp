// The main window's picture commands driven headless: New, crop, change of
// size (content moved through the shift), the image information reports and
// their window, and the swatch pictures.
#include "tests/support/ClipboardOffer.h"
#include "bench/PeakMemory.h"
#include "platform/MemoryAccount.h"
#include "tests/support/OfferingProgram.h"
#include "tests/support/DesktopFont.h"
#include "tests/app/WindowScripts.h"
#include "tests/support/ScriptedResponder.h"
#include "tests/support/TempAppFolder.h"
#include "app/CropChartImage.h"
#include "app/ImageDetails.h"
#include "app/ImageReport.h"
#include "app/IncreaseSize.h"
#include "app/NewImage.h"
#include "app/ResizeImage.h"
#include "project/OpenImageDialogue.h"
#include "app/StitchForm.h"
#include "common/FileBounds.h"
#include "document/PrintPreview.h"
#include "editor/view/ImageEditor.h"
#include "platform/AppFolder.h"
#include "platform/Clipboard.h"
#include "platform/IniFile.h"
#include "platform/LongWork.h"
#include "platform/Printer.h"
#include "platform/SelectionTransfer.h"
#include "platform/TextLines.h"
#include "threads/BackgroundColour.h"
#include "threads/ColourSwatch.h"
#include <QApplication>
#include <QClipboard>
#include <QProgressBar>
#include <QScopeGuard>
#include <QTextLayout>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextEdit>
#include <QTest>
#include "tests/app/RangeThreads.h"
#include "tests/support/WidgetInput.h"
#include "tests/support/HangGuard.h"
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace test_ImageCommands {

namespace {

// Also records the file name a save dialog proposes.
class RecordingResponder : public ScriptedResponder {
public:
    bool ChooseSaveFile(platform::FileDialogOptions& options, QString& fileName, QString& agreed) override
    {
        proposed = fileName;
        return ScriptedResponder::ChooseSaveFile(options, fileName, agreed);
    }
    QString proposed;
};

constexpr int32_t Red = 0x0000FF;

class ImageCommandsTest : public ::testing::Test {
protected:
    void SetUp() override { form = std::make_unique<TPlanForm>(); }

    int32_t Thread(const std::string& number) const { return RangeThreadColour(*form, number); }
    int32_t White() const { return form->Catalogue.FabricColours.at(0).Colour; }

    // A fabric-white chart with a block of 310 at (10..19, 5..14), with a
    // back stitch, a pencil object and a kept editor picture.
    void MakeChart(int width, int height)
    {
        platform::Bitmap chart(width, height);
        chart.Fill(White());
        for (int y = 5; y < 15; ++y)
            for (int x = 10; x < 20; ++x)
                chart.SetPixel(x, y, Thread("310"));
        form->ChartPicture() = chart;
        form->ChartPictureBox->PictureChanged();
        BackStitchData b;
        b.StartX = 12.5f;
        b.StartY = 6;
        b.EndX = 20;
        b.EndY = 15;
        b.Colour = Thread("310");
        form->BackStitches = {b};
        form->Lists().PointList = {pointitem{7, Thread("310"), {QPoint(12, 7)}}};
        form->EditorBaseImage = chart;
        form->EditorBaseImage.SetPixel(10, 5, Red);
        form->AfterPictureChanged();
        form->ChartModified = form->ProjectModified = false;
    }

    TempAppFolder folder{true};
    RecordingResponder dialogs;
    std::unique_ptr<TPlanForm> form;
};

} // namespace

// ---- Fabric colour ----------------------------------------------------------

TEST_F(ImageCommandsTest, ChoosingTheFabricColourKeepsTheBackStitchLengthsInTheKey)
{
    form->UserSelectsFabricColour = false;
    MakeChart(30, 20);
    const auto count310 = [&] {
        for (const DMCColourData& t : form->UsedThreads)
            if (t.Colour == Thread("310"))
                return t.Count;
        return -1;
    };
    const int32_t withLengths = count310();
    ASSERT_GT(withLengths, 100);
    form->AutoFabricColour->trigger();
    ASSERT_TRUE(form->UserSelectsFabricColour);
    EXPECT_EQ(count310(), withLengths);
}

// ---- New ----------------------------------------------------------------------

TEST_F(ImageCommandsTest, NewMakesAWhiteChartOfTheAskedSize)
{
    MakeChart(40, 30);
    dialogs.AllowMessages();   // the size past the largest is told
    const struct {
        const char *Width, *Height;
        int W, H;
    } cases[] = {{"100", "100", 100, 100}, {"250", "abc", 250, 100}, {"0", "-5", 1, 1}, {"99999", "7", 5000, 7}};
    for (const auto& c : cases) {
        form->ChartModified = form->ProjectModified = false;   // the chart shown counts as saved
        dialogs.Modal([&](QDialog& d) {
            auto& f = dynamic_cast<TNewImageForm&>(d);
            EXPECT_FALSE(f.FabricColour->isHidden());
            EXPECT_TRUE(f.UserSelectsFabricColour);
            f.ImageWidth->setText(c.Width);
            f.ImageHeight->setText(c.Height);
            return int(platform::mrOk);
        });
        // The image editor opens at once on the new blank chart, without the
        // previous chart's picture or drawn objects.
        dialogs.Modal([&](QDialog& d) {
            auto& editor = dynamic_cast<TImageEditorForm&>(d);
            EXPECT_EQ(editor.BasePicture.Width(), c.W);
            EXPECT_EQ(editor.BasePicture.Height(), c.H);
            EXPECT_EQ(editor.BasePicture.Pixel(0, 0), White());
            EXPECT_TRUE(editor.PointList.empty());
            EXPECT_TRUE(editor.DisplayList.empty());
            return int(platform::mrCancel);
        });
        form->New1->trigger();
        EXPECT_EQ(form->ChartPicture().Width(), c.W) << c.Width;
        EXPECT_EQ(form->ChartPicture().Height(), c.H) << c.Height;
    }
    EXPECT_EQ(form->ChartPicture().Pixel(4999, 6), White());
    EXPECT_EQ(form->ChartFileName, "New Image.bmp");
    EXPECT_EQ(form->windowTitle(), "New Image.bmp");
    EXPECT_TRUE(form->ChartModified);
    EXPECT_TRUE(form->UserSelectsFabricColour);
    EXPECT_TRUE(form->BackStitches.empty());
    EXPECT_TRUE(form->Lists().PointList.empty());
    EXPECT_EQ(form->EditorBaseImage, form->ChartPicture());   // the editor's base is the new chart
    EXPECT_EQ(form->OriginalPicture, form->ChartPicture());
    ASSERT_EQ(form->UsedThreads.size(), 1u);
    EXPECT_EQ(form->UsedThreads[0].Colour, White());
    EXPECT_TRUE(form->CropImage1->isEnabled());
}

// A size typed past the largest a new chart may have shows as the largest,
// key by key as typed, and the user is told what the largest is: the chart
// made is the size the box shows.
TEST_F(ImageCommandsTest, NewSizesTypedPastTheLargestShowTheLargestAndSaySo)
{
    MakeChart(40, 30);
    form->ChartModified = form->ProjectModified = false;
    dialogs.AllowMessages();
    const struct {
        const char* Typed;
        const char* Shown;
        bool Told;
    } sizes[] = {
        {"100000", "5000", true}, {"99999999999999999999", "5000", true}, {"5000", "5000", false}, {"70", "70", false}};
    dialogs.Modal([&](QDialog& d) {
        auto& f = dynamic_cast<TNewImageForm&>(d);
        ShowForInput(&f);
        for (const auto& size : sizes) {
            SCOPED_TRACE(size.Typed);
            dialogs.clear();
            TypeInto(f.ImageWidth, size.Typed);
            EXPECT_EQ(f.ImageWidth->text(), size.Shown);
            const auto told = dialogs.messages();
            EXPECT_EQ(told.empty(), !size.Told);
            for (const auto& message : told)
                EXPECT_EQ(message.Text, "The largest new chart is 5000 x 5000 stitches.");
        }
        dialogs.clear();
        platform::ClipboardSetText("123456");
        f.ImageHeight->setFocus();
        f.ImageHeight->selectAll();
        QTest::keyClick(f.ImageHeight, Qt::Key_V, Qt::ControlModifier);   // pasted whole
        EXPECT_EQ(f.ImageHeight->text(), "5000");
        EXPECT_EQ(dialogs.messages().size(), 1u);
        TypeInto(f.ImageHeight, "7");
        QTest::mouseClick(f.OKButton, Qt::LeftButton);
        return f.result();
    });
    dialogs.Modal([](QDialog&) { return int(platform::mrCancel); });   // the image editor
    form->New1->trigger();
    EXPECT_EQ(form->ChartPicture().Width(), 70);
    EXPECT_EQ(form->ChartPicture().Height(), 7);
}

TEST_F(ImageCommandsTest, NewWithAnotherRangeAndCancel)
{
    MakeChart(40, 30);
    const platform::Bitmap before = form->ChartPicture();
    // Ctrl+N in the main window asks for the new picture's size.
    form->OpeningWizard = false;
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get(), HangGuardMs));
    dialogs.Modal([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Create New Image");
        return int(platform::mrCancel);
    });
    QTest::keyClick(form.get(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(form->ChartPicture(), before);
    EXPECT_EQ(form->BackStitches.size(), 1u);

    dialogs.Modal([](QDialog& d) {
        auto& f = dynamic_cast<TNewImageForm&>(d);
        f.ThreadComboBox->setCurrentIndex(2);
        f.ThreadComboBoxChange();
        EXPECT_EQ(f.CurrentRange, 2);
        EXPECT_FALSE(f.RangeThreads.empty());
        f.SelectedFabric = f.RangeThreads.back();
        return int(platform::mrOk);
    });
    dialogs.Modal([](QDialog&) { return int(platform::mrCancel); });   // the image editor
    form->New1Click();
    EXPECT_EQ(form->Catalogue.CurrentRange, 2);
    EXPECT_EQ(platform::IniFile(platform::SettingsFilePath()).ReadInteger("ThreadSettings", "CurrentRange", 0), 2);
    EXPECT_EQ(form->ChartPicture().Pixel(0, 0), form->Catalogue.RangeThreads.back().Colour);
}

// A missing range file is reported as missing; one that is there but larger
// than any range file the program writes says so.
TEST_F(ImageCommandsTest, NewDialogReportsAMissingOrRefusedRangeFile)
{
    QStringList feeds;
    for (int i = 0; i <= int(text_bounds::FlossRange.MaxLines); ++i)
        feeds << "";
    folder.write("Huge.csv", feeds);
    const std::pair<QString, QString> cases[] = {
        {"missing", "Thread Colour List (" + folder.file("missing") + ".csv) not found in the application directory"},
        {"Huge", "has more than 20000 lines: no floss range file this program writes is so large"},
    };
    for (const auto& [name, message] : cases) {
        SCOPED_TRACE(name.toStdString());
        folder.write("ChartCreator.ini", {"[ThreadSettings]", "NumberofRanges=4", "RangeTitle3=Silk",
                                          "RangeFilename3=" + folder.file(name)});
        ScriptedResponder answers;
        answers.AllowMessages();
        TNewImageForm f(nullptr);
        ASSERT_EQ(f.ThreadComboBox->count(), 4);
        EXPECT_EQ(f.ThreadComboBox->itemText(3), "Silk");
        const int inUse = f.CurrentRange;
        ASSERT_NE(inUse, 3);
        // Chosen as the user does: the list opened and the row clicked.
        f.ThreadComboBox->setCurrentIndex(3);
        emit f.ThreadComboBox->activated(3);
        // Not taken: the list names the range whose threads the chart uses.
        EXPECT_EQ(f.CurrentRange, inUse);
        EXPECT_EQ(f.ThreadComboBox->currentIndex(), inUse);
        ASSERT_EQ(answers.messages().size(), 1u);
        EXPECT_TRUE(answers.messages()[0].Text.contains(message)) << answers.messages()[0].Text.toStdString();
        EXPECT_EQ(answers.messages()[0].Caption, "Error");

        // Open Chart Image's own dialogue does the same.
        answers.clear();
        TOpenImageDialogueForm open(nullptr);
        ASSERT_EQ(open.ThreadComboBox->count(), 4);
        open.ThreadComboBox->setCurrentIndex(3);
        emit open.ThreadComboBox->activated(3);
        EXPECT_EQ(open.CurrentRange, inUse);
        EXPECT_EQ(open.ThreadComboBox->currentIndex(), inUse);
        EXPECT_EQ(answers.messages().size(), 1u);
    }
}

TEST_F(ImageCommandsTest, NewDialogsFabricAndRangeCaptionsStandApart)
{
    ForEachDesktopFont({9, 11, 12}, [&](int points, bool styleSheet) {
        TNewImageForm f(nullptr);
        f.ShowFabricAndRange();
        f.show();
        for (int round = 0; round < 3; ++round)
            QCoreApplication::processEvents();
        const std::string at = std::to_string(points) + (styleSheet ? " pt by a style sheet" : " pt");
        const int fabricEnd = f.FabricColourLabel->x() + f.FabricColourLabel->sizeHint().width();
        EXPECT_GE(f.FlossRangeLabel->x() - fabricEnd, 12) << at;
        EXPECT_EQ(f.ThreadComboBox->x(), f.FlossRangeLabel->x()) << at;
        for (QWidget* w : std::initializer_list<QWidget*>{f.FlossRangeLabel, f.ThreadComboBox, f.FabricColourLabel})
            EXPECT_TRUE(f.rect().contains(w->geometry())) << at;
    });
}

TEST_F(ImageCommandsTest, ImageDetailsColumnsLineUpForLongBlendNumbers)
{
    TImageDetailsForm w(nullptr);
    w.AddLines({"Ref #\tDMC#\tDMC Name & Number of stitches",
                "1\t310\tBlack, 120 Stitches", "2\t3865 + 3866 + 3371\tBlend of Winter White, 40 Stitches",
                "12\t3865 + 3866\tBlend, 4 Stitches"},
               "Image Details for 'Roses'");
    w.show();
    QCoreApplication::processEvents();
    // Where a line's third column starts, and where its second column's text ends.
    const auto columnStart = [](const QTextBlock& block, int column) {
        const int at = column == 0 ? 0 : int(block.text().indexOf('\t', column == 1 ? 0 : block.text().indexOf('\t') + 1)) + 1;
        return block.layout()->lineAt(0).cursorToX(at);
    };
    const auto secondEnd = [](const QTextBlock& block) {
        return block.layout()->lineAt(0).cursorToX(block.text().lastIndexOf('\t'));
    };
    std::vector<qreal> thirdStarts;
    qreal widestSecond = 0;
    for (QTextBlock block = w.DetailsText->document()->begin().next(); block.isValid(); block = block.next()) {
        thirdStarts.push_back(columnStart(block, 2));
        widestSecond = std::max(widestSecond, secondEnd(block));
    }
    ASSERT_EQ(thirdStarts.size(), 4u);
    for (qreal start : thirdStarts) {
        EXPECT_EQ(start, thirdStarts[0]);
        EXPECT_GT(start, widestSecond + 4);
    }
}

// ---- Crop ---------------------------------------------------------------------

TEST_F(ImageCommandsTest, CropMovesEverythingAndAddsUpTheOffsets)
{
    MakeChart(120, 80);
    form->OriginalImage.ScaleFactor = 2.5;
    form->OriginalImage.OffsetX = 100;
    dialogs.Modal([](QDialog& d) {
        auto& c = dynamic_cast<TCropChartImageForm&>(d);
        EXPECT_EQ(c.StatusBar[0]->text(), " 0,0->120,80");
        EXPECT_EQ(c.StatusBar[1]->text(), " X = ---");
        c.OriginalPictureMouseDown(Qt::LeftButton, 10, 5);
        EXPECT_EQ(c.OriginalPicture->Picture, c.SourcePicture);   // the old outline is gone
        c.OriginalPictureMouseMove(50, 40);
        EXPECT_EQ(c.StatusBar[0]->text(), " 10,5->50,40");
        EXPECT_EQ(c.StatusBar[2]->text(), " Y = 40");
        c.OriginalPictureMouseUp(Qt::LeftButton, 50, 40);
        EXPECT_EQ(c.CroppedPicture->Picture.Width(), 40);
        EXPECT_EQ(c.CroppedPicture->Picture.Height(), 35);
        EXPECT_TRUE(c.Cropped);
        return int(platform::mrOk);
    });
    form->CropImage1Click();
    EXPECT_EQ(form->ChartPicture().Width(), 40);
    EXPECT_EQ(form->ChartPicture().Height(), 35);
    EXPECT_EQ(form->ChartPicture().Pixel(0, 0), Thread("310"));
    EXPECT_FLOAT_EQ(form->BackStitches[0].StartX, 2.5f);
    EXPECT_FLOAT_EQ(form->BackStitches[0].StartY, 1.f);
    EXPECT_EQ(form->Lists().PointList[0].Points[0], QPoint(2, 2));
    EXPECT_EQ(form->CropOffsetX, 10);
    EXPECT_EQ(form->CropOffsetY, 5);
    EXPECT_EQ(form->OriginalImage.OffsetX, 125);
    EXPECT_EQ(form->OriginalImage.OffsetY, 12);   // 5 x 2.5 truncated
    EXPECT_EQ(form->OriginalPicture.Width(), 120);
    EXPECT_EQ(form->EditorBaseImageOriginal.Width(), 120);
    EXPECT_EQ(form->EditorBaseImage.Width(), 40);
    EXPECT_EQ(form->EditorBaseImage.Pixel(0, 0), Red);
    EXPECT_TRUE(form->ChartModified);
    EXPECT_TRUE(form->ProjectModified);

    dialogs.Modal([](QDialog& d) {
        auto& c = dynamic_cast<TCropChartImageForm&>(d);
        c.OriginalPictureMouseDown(Qt::LeftButton, 3, 2);
        c.OriginalPictureMouseUp(Qt::LeftButton, 30, 30);
        return int(platform::mrOk);
    });
    form->CropImage1Click();
    EXPECT_EQ(form->CropOffsetX, 13);
    EXPECT_EQ(form->CropOffsetY, 7);
    EXPECT_EQ(form->OriginalPicture.Width(), 120);   // never cropped: Revert returns to it
}

TEST_F(ImageCommandsTest, CropKeepsItsSizeAsThePointerPassesOverIt)
{
    // At a large desktop font the hints are longer than the status bar.
    const QFont font = QApplication::font();
    QFont large = font;
    large.setPointSize(12);
    QApplication::setFont(large);
    MakeChart(120, 80);
    dialogs.Modal([](QDialog& d) {
        auto& c = dynamic_cast<TCropChartImageForm&>(d);
        c.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&c, HangGuardMs));
        const QSize given = c.size();
        const QPoint ok = c.OKButton->mapToGlobal(QPoint(0, 0));
        // The pointer passes over the buttons and the pictures, each showing its hint.
        for (QWidget* w : std::initializer_list<QWidget*>{c.OKButton, c.CancelButton, c.CroppedPicture,
                                                          c.OriginalPicture})
            QTest::mouseMove(w);
        for (int round = 0; round < 3; ++round)
            QCoreApplication::processEvents();
        EXPECT_EQ(c.StatusBar[3]->Text(), " Click & Drag Cropping rectangle over Chart Image");
        EXPECT_EQ(c.size(), given);
        EXPECT_EQ(c.OKButton->mapToGlobal(QPoint(0, 0)), ok);
        c.hide();
        return int(platform::mrCancel);
    });
    form->CropImage1->setEnabled(true);   // as a chart that arrives enables it
    form->CropImage1->trigger();
    QApplication::setFont(font);
}

TEST_F(ImageCommandsTest, CropAtTheRightEdgeMovesNothing)
{
    MakeChart(120, 80);
    dialogs.Modal([](QDialog& d) {
        auto& c = dynamic_cast<TCropChartImageForm&>(d);
        c.OriginalPictureMouseDown(Qt::LeftButton, 121, 40);   // within a pixel of the right edge
        EXPECT_EQ(c.DragEdge, 2);
        c.OriginalPictureMouseMove(100, 40);
        c.OriginalPictureMouseUp(Qt::LeftButton, 100, 40);
        return int(platform::mrOk);
    });
    form->CropImage1Click();
    EXPECT_EQ(form->ChartPicture().Width(), 100);
    EXPECT_FLOAT_EQ(form->BackStitches[0].StartX, 12.5f);
    EXPECT_EQ(form->CropOffsetX, 0);
    EXPECT_EQ(form->EditorBaseImage.Width(), 100);
    EXPECT_EQ(form->EditorBaseImage.Pixel(10, 5), Red);
}

TEST_F(ImageCommandsTest, CropSelectionRules)
{
    TCropChartImageForm c(nullptr);
    c.SourcePicture = platform::Bitmap(120, 80);
    c.SetupCropDialog();
    auto select = [&](int x0, int y0, int x1, int y1) {
        c.OriginalPictureMouseDown(Qt::LeftButton, x0, y0);
        c.OriginalPictureMouseMove(x1, y1);
        c.OriginalPictureMouseUp(Qt::LeftButton, x1, y1);
    };
    select(10, 20, 50, 60);
    // Within one pixel of the left edge grabs it, at any height.
    for (const int x : {9, 10, 11}) {
        c.OriginalPictureMouseDown(Qt::LeftButton, x, 75);
        EXPECT_EQ(c.DragEdge, 1) << x;
        c.OriginalPictureMouseUp(Qt::LeftButton, 10, 75);
    }
    c.OriginalPictureMouseDown(Qt::LeftButton, 30, 40);
    EXPECT_EQ(c.DragEdge, 0);
    c.OriginalPictureMouseUp(Qt::LeftButton, 30, 40);
    // A click without a drag selects nothing, and OK would take nothing.
    EXPECT_TRUE(c.Selection().isEmpty());
    EXPECT_FALSE(c.Cropped);
    EXPECT_TRUE(c.CroppedPicture->Picture.Empty());

    select(10, 20, 50, 60);
    c.OriginalPictureMouseDown(Qt::LeftButton, 10, 40);   // the left edge, dragged past the right one
    c.OriginalPictureMouseUp(Qt::LeftButton, 70, 40);
    EXPECT_EQ(c.Selection(), QRect(50, 20, 20, 40));

    // A new selection dragged up and left keeps the old right and bottom edges.
    select(10, 20, 50, 60);
    select(40, 50, 30, 45);
    EXPECT_EQ(c.Selection(), QRect(30, 45, 20, 15));
    // Edges dragged off the picture select only what lies on it.
    select(100, 70, 200, 150);
    EXPECT_EQ(c.Selection(), QRect(100, 70, 20, 10));
    EXPECT_EQ(c.CroppedPicture->Picture.Width(), 20);
}

TEST_F(ImageCommandsTest, CropCancelledOrUncutChangesNothing)
{
    MakeChart(120, 80);
    const platform::Bitmap before = form->ChartPicture();
    dialogs.Modal([](QDialog&) { return int(platform::mrOk); });
    form->CropImage1Click();
    dialogs.Modal([](QDialog& d) {
        auto& c = dynamic_cast<TCropChartImageForm&>(d);
        c.OriginalPictureMouseDown(Qt::LeftButton, 30, 30);
        c.OriginalPictureMouseUp(Qt::LeftButton, 30, 30);
        return int(platform::mrOk);
    });
    form->CropImage1Click();
    EXPECT_EQ(form->ChartPicture(), before);
    EXPECT_FALSE(form->ChartModified);
    EXPECT_EQ(form->OriginalPicture, before);   // taken on the first use
}

// ---- Change size --------------------------------------------------------------

TEST_F(ImageCommandsTest, ChangeSizeCentresAndMovesEverything)
{
    MakeChart(100, 80);
    form->OriginalImage.Loaded = true;
    form->OriginalImage.ScaleFactor = 1.5;
    form->OriginalImage.OffsetX = form->OriginalImage.OffsetY = 50;
    const int32_t background = form->Catalogue.RangeThreads[0].Colour;
    dialogs.Modal([&](QDialog& d) {
        auto& s = dynamic_cast<TIncreaseSizeForm&>(d);
        EXPECT_EQ(s.BackgroundColour, background);
        EXPECT_EQ(s.WidthUpDown->value(), 100);
        s.WidthUpDown->setValue(120);
        s.HeightUpDown->setValue(100);
        s.NumberArrowsMouseUp();
        EXPECT_EQ(s.OldImageX, 10);
        EXPECT_EQ(s.TopLeftYUpDown->value(), 10);
        EXPECT_FALSE(s.TopLeftXUpDown->isEnabled());
        s.OKButtonClick();
        return s.result();
    });
    form->ChangeChartImageSize1Click();
    EXPECT_EQ(form->ChartPicture().Width(), 120);
    EXPECT_EQ(form->ChartPicture().Height(), 100);
    EXPECT_EQ(form->ChartPicture().Pixel(0, 0), background);
    EXPECT_EQ(form->ChartPicture().Pixel(20, 15), Thread("310"));
    EXPECT_FLOAT_EQ(form->BackStitches[0].StartX, 22.5f);
    EXPECT_EQ(form->Lists().PointList[0].Points[0], QPoint(22, 17));
    EXPECT_EQ(form->OriginalImage.OffsetX, 35);
    EXPECT_EQ(form->EditorBaseImage.Width(), 120);
    EXPECT_EQ(form->EditorBaseImage.Pixel(20, 15), Red);
    EXPECT_EQ(form->EditorBaseImage.Pixel(0, 0), background);
    EXPECT_TRUE(form->ChartModified);
    EXPECT_FALSE(form->ProjectModified);
}

TEST_F(ImageCommandsTest, ChangeSizeOpensShowingTheWholeChartWhereTheScreenHasRoom)
{
    // A photograph converted 500 stitches across, on a screen with room for it.
    MakeChart(500, 313);
    bool scrolled = true;
    dialogs.Modal([&](QDialog& d) {
        d.show();
        QCoreApplication::processEvents();
        auto* view = d.findChild<QScrollArea*>();
        scrolled = !view || view->horizontalScrollBar()->isVisible() || view->verticalScrollBar()->isVisible();
        return int(platform::mrCancel);
    });
    form->ChangeChartImageSize1Click();
    EXPECT_FALSE(scrolled);
}

TEST_F(ImageCommandsTest, ChangeSizePlacements)
{
    // Shrink, centred; enlarge by one column; drag the old picture; typed position.
    const struct {
        int Width;
        std::function<void(TIncreaseSizeForm&)> Place;
        int Dx, Dy;
    } cases[] = {
        {90, [](TIncreaseSizeForm&) {}, -5, 0},
        {101, [](TIncreaseSizeForm&) {}, 0, 0},
        {120,
         [](TIncreaseSizeForm& s) {
             s.PreviewPictureMouseDown(20, 20);
             s.PreviewPictureMouseMove(27, 23);
             s.PreviewPictureMouseUp();
             EXPECT_FALSE(s.CentreX->isChecked());
             EXPECT_TRUE(s.TopLeftXUpDown->isEnabled());
         },
         17, 3},
        {100,
         [](TIncreaseSizeForm& s) {
             s.CentreX->setChecked(false);
             s.TopLeftXUpDown->setValue(20);   // typed: no redraw yet
             EXPECT_EQ(s.OldImageX, 0);
         },
         20, 0},
    };
    for (const auto& c : cases) {
        MakeChart(100, 80);
        dialogs.Modal([&](QDialog& d) {
            auto& s = dynamic_cast<TIncreaseSizeForm&>(d);
            s.WidthUpDown->setValue(c.Width);
            s.NumberArrowsMouseUp();
            c.Place(s);
            s.OKButtonClick();
            return s.result();
        });
        form->ChangeChartImageSize1Click();
        EXPECT_EQ(form->ChartPicture().Width(), c.Width);
        EXPECT_FLOAT_EQ(form->BackStitches[0].StartX, 12.5f + c.Dx) << c.Width;
        EXPECT_FLOAT_EQ(form->BackStitches[0].StartY, 6.f + c.Dy) << c.Width;
    }
}

TEST_F(ImageCommandsTest, ChangeSizeUnchangedOrWideKeepsTheChart)
{
    MakeChart(2100, 12);
    const platform::Bitmap before = form->ChartPicture();
    dialogs.Modal([](QDialog& d) {
        auto& s = dynamic_cast<TIncreaseSizeForm&>(d);
        EXPECT_EQ(s.WidthUpDown->value(), 2100);
        // The picker closed without a pick keeps the colour.
        const int32_t colour = s.BackgroundColour;
        s.BackgroundSwatchMouseDown(5, 5);
        EXPECT_EQ(s.BackgroundColour, colour);
        s.OKButtonClick();
        return s.result();
    });
    dialogs.Modal([](QDialog& d) {
        EXPECT_NE(dynamic_cast<TBackgroundColourForm*>(&d), nullptr);
        return int(platform::mrCancel);
    });
    form->ChangeChartImageSize1Click();
    EXPECT_EQ(form->ChartPicture(), before);
    EXPECT_FALSE(form->ChartModified);
    EXPECT_EQ(form->OriginalPicture, before);
}

// A number typed past a size box's range stays as typed while the user types
// it, every key kept and nothing interrupting; once complete (Enter, the focus
// leaving the box by Tab or by a click on OK) it shows as the end it went past
// and the user is told so, once, in a window of its own: 99999 for a width of at most 2000 never loses
// its fifth key to a warning over "999", and the number shown is the one the
// dialog uses. The Enter or the click that brought the warning applies
// nothing: the dialog stays open on the number taken until OK again.
TEST_F(ImageCommandsTest, ChangeSizeTakesANumberTypedWhenComplete)
{
    MakeChart(100, 80);
    enum class Finish { Enter, Tab, OK };
    const struct {
        QSpinBox* TIncreaseSizeForm::*Box;
        const char* Typed;
        int Shown;
        QString Told;
    } roads[] = {
        {&TIncreaseSizeForm::WidthUpDown, "99999", 2000,
         "The new image's width is a whole number from 1 to 2000: it is set to 2000."},
        {&TIncreaseSizeForm::WidthUpDown, "999999999999", 2000,
         "The new image's width is a whole number from 1 to 2000: it is set to 2000."},
        {&TIncreaseSizeForm::HeightUpDown, "9700", 2000,
         "The new image's height is a whole number from 1 to 2000: it is set to 2000."},
        {&TIncreaseSizeForm::TopLeftXUpDown, "9700", 2000,
         "The old image's X is a whole number from -2000 to 2000: it is set to 2000."},
        {&TIncreaseSizeForm::TopLeftYUpDown, "-9700", -2000,
         "The old image's Y is a whole number from -2000 to 2000: it is set to -2000."},
        {&TIncreaseSizeForm::WidthUpDown, "0", 1,
         "The new image's width is a whole number from 1 to 2000: it is set to 1."},
        {&TIncreaseSizeForm::WidthUpDown, "1500", 1500, ""}};
    for (const auto& road : roads)
        for (const Finish finish : {Finish::Enter, Finish::Tab, Finish::OK}) {
            SCOPED_TRACE(std::string(road.Typed) + (finish == Finish::Enter ? " Enter" : finish == Finish::Tab ? " Tab" : " OK"));
            dialogs.Modal([&](QDialog& d) {
                auto& s = dynamic_cast<TIncreaseSizeForm&>(d);
                d.show();
                d.activateWindow();
                EXPECT_TRUE(QTest::qWaitForWindowActive(&d, HangGuardMs));
                s.CentreX->click();
                s.CentreY->click();
                QSpinBox* box = s.*road.Box;
                QLineEdit* edit = box->findChild<QLineEdit*>();
                ScriptedResponder told;
                told.AllowMessages().AnswerMessagesInAWindow();
                TypeInto(edit, road.Typed);
                EXPECT_TRUE(told.messages().empty()) << "told while typing: " << told.messages().front().Text.toStdString();
                EXPECT_EQ(edit->text(), road.Typed);
                if (finish == Finish::Enter)
                    QTest::keyClick(edit, Qt::Key_Return);
                else if (finish == Finish::Tab)
                    QTest::keyClick(edit, Qt::Key_Tab);
                else
                    QTest::mouseClick(s.OKButton, Qt::LeftButton);
                std::vector<QString> texts;
                for (const auto& message : told.messages())
                    texts.push_back(message.Text);
                EXPECT_EQ(texts, road.Told.isEmpty() ? std::vector<QString>{} : std::vector<QString>{road.Told});
                EXPECT_EQ(edit->text(), QString::number(road.Shown));
                EXPECT_EQ(box->value(), road.Shown);
                const bool applied = finish != Finish::Tab && road.Told.isEmpty();
                EXPECT_EQ(d.isVisible(), !applied);
                EXPECT_EQ(d.result(), applied ? int(platform::mrOk) : 0);
                if (!applied) {
                    // OK again applies the number shown, with nothing more to tell.
                    QTest::mouseClick(s.OKButton, Qt::LeftButton);
                    EXPECT_EQ(told.messages().size(), road.Told.isEmpty() ? 0u : 1u);
                    EXPECT_EQ(d.result(), int(platform::mrOk));
                    EXPECT_EQ(box->value(), road.Shown);
                }
                d.hide();
                return int(platform::mrCancel);
            });
            form->ChangeChartImageSize1Click();
        }
}

// ---- Image information --------------------------------------------------------

TEST(ImageReport, BlendThreadTally)
{
    std::vector<DMCColourData> range(4);
    const char* numbers[] = {"310", "B5", "72", "99"};
    for (int i = 0; i < 4; ++i)
        range[i].Number = numbers[i];
    std::vector<TweedColourData> blends(2);
    blends[0].Pairs = {QPoint(0, 3)};
    blends[1].Pairs = {QPoint(1, 2)};
    std::vector<DMCColourData> key(5);
    const int32_t counts[] = {100, 7, 10, 11, 50};
    for (int i = 0; i < 5; ++i)
        key[i].Count = counts[i];
    std::vector<BlendXRef> xref(5);
    xref[0] = {BlendXRef::RangeThread, "", "", 0};   // also the fabric's colour
    xref[1] = {BlendXRef::Blend, "", "", 0};
    xref[2] = {BlendXRef::Blend, "", "", 1};
    xref[3] = {BlendXRef::Blend, "", "", 1};
    xref[4] = {BlendXRef::Fabric, "", "", 0};   // credits no thread
    struct Row {
        bool stitchBackground;
        int32_t count310;     // 310's own entry, when stitched, and its blend
        int32_t usedIndex310;
    };
    for (const Row& row : {Row{true, 104, 0},      // 100 alone + 7 halved, rounded up
                           Row{false, 4, -1}}) {   // the bare fabric takes no thread
        SCOPED_TRACE(row.stitchBackground ? "background stitched" : "background bare");
        const std::vector<usedcolour> tally = BlendThreadTally(key, xref, range, blends, row.stitchBackground);
        ASSERT_EQ(tally.size(), 4u);
        // By number read as an integer, "B5" counting as 1.
        EXPECT_EQ(tally[0].RangeIndex, 1);
        EXPECT_EQ(tally[1].RangeIndex, 2);
        EXPECT_EQ(tally[2].RangeIndex, 3);
        EXPECT_EQ(tally[3].RangeIndex, 0);
        EXPECT_EQ(tally[3].Count, row.count310);
        EXPECT_EQ(tally[3].UsedIndex, row.usedIndex310);
        EXPECT_EQ(tally[0].Count, 11);   // 10 and 11 halved, rounded up: 5 + 6
        EXPECT_EQ(tally[0].UsedIndex, -1);
        EXPECT_TRUE(tally[2].Used);
    }
}

TEST(ImageReport, SquareSectionOfOneColour)
{
    platform::Bitmap picture(10, 10);
    const std::vector<std::string> lines = ImageSquareSection(ScanSquares(picture, false, 0));
    ASSERT_EQ(lines.size(), 106u);
    EXPECT_EQ(lines[1], "Max. No. colours in 10 x 10 square: 1 at X = 0 Y = 0");
    EXPECT_EQ(lines[2], "Ave. No. colours in 10 x 10 square: 1.0");
    EXPECT_EQ(lines[3], "Min. No. colours in 10 x 10 square: 1 at X = 0 Y = 0");
    EXPECT_EQ(lines[5], "Breakdown of number of colours in a 10x10 square (rounded to nearest %):");
    EXPECT_EQ(lines[6], "1\t>" + std::string(200, '>') + "   100%");
    EXPECT_EQ(lines[7], "2\t>   0%");
    // Only the unstitched fabric: no square counts, so no "Min." line.
    EXPECT_EQ(ImageSquareSection(ScanSquares(picture, true, 0xFFFFFF)).size(), 105u);
}

TEST_F(ImageCommandsTest, ImageDetailsWindowSavesRichAndPlainText)
{
    form->ImageInfoMenuPopup();
    EXPECT_FALSE(form->ImageDetails1->isEnabled());   // no chart yet
    MakeChart(40, 30);
    form->ImageInfoMenuPopup();
    EXPECT_TRUE(form->ImageDetails1->isEnabled());
    EXPECT_TRUE(form->ColourCountGraphItem->isEnabled());

    const QString rtf = folder.file("details.RTF"), txt = folder.file("details.txt"), pdf = folder.file("details.pdf");
    QStringList text;
    dialogs.Modal([&](QDialog& d) {
        auto& w = dynamic_cast<TImageDetailsForm&>(d);
        text = w.DetailsText->toPlainText().split('\n');
        EXPECT_EQ(w.DetailsText->textCursor().position(), 0);
        const QTextBlock title = w.DetailsText->document()->begin();
        EXPECT_EQ(title.begin().fragment().charFormat().fontWeight(), QFont::Bold);
        EXPECT_EQ(title.next().begin().fragment().charFormat().fontWeight(), QFont::Normal);
        dialogs.SaveFile(rtf);   // saved as typed: the kind's extension in other capitals is rich text
        w.SaveAsClick();
        dialogs.SaveFile(txt);
        w.SaveAsClick();
        dialogs.SaveFile(txt).Answer(platform::IDNO);
        w.DetailsText->setPlainText("changed");
        w.SaveAsClick();
        platform::Printer().SetOutputFile(pdf);
        w.PrintClick();
        platform::Printer().SetOutputFile(QString());
        return int(platform::mrOk);
    });
    form->ImageDetailsClick(form->ImageThreadDetails1);
    ASSERT_GE(text.size(), 8);
    EXPECT_EQ(text[0], "Image Details for ''");
    EXPECT_EQ(text[2], "Image is 40 Stitches Wide and 30 Stitches High.");
    EXPECT_EQ(text[4], "There are 2 Colours in the image. The thread colours used are:");
    EXPECT_EQ(text[5], "Ref #\tDMC#\tDMC Name & Number of stitches");
    EXPECT_EQ(text[6].toStdString(), "1\t310\t" + form->UsedThreads[1].Name + ", " +
                                         std::to_string(form->UsedThreads[1].Count) + " Stitches");
    EXPECT_EQ(text.back(), "The image is of 'Low Complexity'.");
    ASSERT_EQ(dialogs.messages().size(), 1u);
    // The window's own words, after the name of the file they ask about.
    EXPECT_EQ(dialogs.messages()[0].Text, "details.txt\nThe File Already Exists\n\n  Overwrite?");

    QFile rich(rtf);
    ASSERT_TRUE(rich.open(QIODevice::ReadOnly));
    const QByteArray bytes = rich.readAll();
    EXPECT_TRUE(bytes.startsWith("{\\rtf1\\ansi"));
    EXPECT_TRUE(bytes.contains("\\b Image Details for '"));
    EXPECT_TRUE(bytes.contains("'\\par\r\n\\b0  \\par"));   // the title alone in bold
    EXPECT_TRUE(bytes.contains("Ref #\\tab DMC#\\tab DMC Name"));
    platform::TextLines plain;
    plain.LoadFromFile(txt);
    EXPECT_EQ(plain.Lines.size(), size_t(text.size()));   // not overwritten by the refused save
    EXPECT_EQ(plain.Lines[2], "Image is 40 Stitches Wide and 30 Stitches High.");
    EXPECT_GT(QFileInfo(pdf).size(), 0);
}

TEST_F(ImageCommandsTest, AllImageDetailsHoldBothSections)
{
    MakeChart(40, 30);
    form->ChartFileName = "/charts/rose.garden.bmp";
    QStringList text;
    dialogs.Modal([&](QDialog& d) {
        text = dynamic_cast<TImageDetailsForm&>(d).DetailsText->toPlainText().split('\n');
        return int(platform::mrOk);
    });
    form->ImageDetailsClick(form->ImageDetails1);
    ASSERT_FALSE(text.isEmpty());
    EXPECT_EQ(text[0], "Image Details for '/charts/rose.garden'");
    EXPECT_TRUE(text.contains("Max. No. colours in 10 x 10 square: 1 at X = 10 Y = 0"));
    EXPECT_EQ(text.back(), "100\t>   0%");
}

// A key of more colours than the window lists: the first ones are listed,
// then one line says how many more there are, and the report goes on.
TEST_F(ImageCommandsTest, ImageDetailsListTheFirstColoursOfAHugeKey)
{
    platform::Bitmap chart(101, 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 101; ++x)
            chart.SetPixel(x, y, int32_t(0x010000 + y * 101 + x));
    form->ChartPicture() = chart;
    form->ChartPictureBox->PictureChanged();
    // The key is built as it stands: colours not in the range, more than there are symbols.
    dialogs.Modal([](QDialog&) { return int(platform::mrCancel); }).AllowMessages();
    form->AfterPictureChanged();
    dialogs.AllowMessages(false);
    const size_t listedFirst = form->Background->isChecked() ? 0 : 1;
    ASSERT_GT(form->UsedThreads.size(), listedFirst + ImageDetailsListedColours);
    QStringList text;
    dialogs.Modal([&](QDialog& d) {
        text = dynamic_cast<TImageDetailsForm&>(d).DetailsText->toPlainText().split('\n');
        return int(platform::mrOk);
    });
    form->ImageThreadDetails1->trigger();
    const qsizetype header = text.indexOf("Ref #\tDMC#\tDMC Name & Number of stitches");
    ASSERT_GE(header, 0);
    ASSERT_EQ(text.size(), header + 1 + qsizetype(ImageDetailsListedColours) + 3);
    EXPECT_TRUE(text[header + qsizetype(ImageDetailsListedColours)].startsWith("10000\t"));
    const size_t more = form->UsedThreads.size() - listedFirst - ImageDetailsListedColours;
    EXPECT_EQ(text[header + 1 + qsizetype(ImageDetailsListedColours)].toStdString(),
              "The other " + std::to_string(more) +
                  " colours are not listed here: the key list of the main window shows every colour.");
    EXPECT_EQ(text.back(), "The image is 'Extremely Complex, and it may be unstitchable'.");
}

TEST_F(ImageCommandsTest, ImageDetailsUndoTakesBackOnlyTheUsersEdits)
{
    MakeChart(40, 30);
    dialogs.Modal([&](QDialog& d) {
        auto& w = dynamic_cast<TImageDetailsForm&>(d);
        ShowForInput(&w);
        QTextEdit* text = w.DetailsText;
        text->setFocus();
        const QString report = text->toPlainText();
        emit w.TextPopupMenu->aboutToShow();
        EXPECT_FALSE(w.UndoItem->isEnabled());
        QTest::keyClick(text, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(text->toPlainText(), report);
        // The user's own typing is undone, back to the report.
        QTest::keyClicks(text, "My note ");
        emit w.TextPopupMenu->aboutToShow();
        EXPECT_TRUE(w.UndoItem->isEnabled());
        w.UndoItem->trigger();
        EXPECT_EQ(text->toPlainText(), report);
        return int(platform::mrOk);
    });
    form->ImageDetails1->trigger();
}

// ---- Swatches -----------------------------------------------------------------

TEST_F(ImageCommandsTest, SwatchPictures)
{
    const struct {
        int Kind, Count, Width, Height;
    } cases[] = {{0, 15, 150, 20}, {0, 16, 150, 20}, {0, 0, 150, 10}, {1, 30, 150, 30}, {2, 250, 1000, 30}};
    for (const auto& c : cases) {
        std::vector<DMCColourData> colours(c.Count);
        for (int i = 0; i < c.Count; ++i)
            colours[i].Colour = i + 1;
        if (c.Kind == 0)
            form->Catalogue.FabricColours = colours;
        else if (c.Kind == 1)
            form->Catalogue.RangeThreads = colours;
        else {
            form->Catalogue.RangeBlends.assign(c.Count, TweedColourData());
            for (int i = 0; i < c.Count; ++i)
                form->Catalogue.RangeBlends[i].Blend = colours[i];
        }
        platform::Bitmap swatch;
        form->DrawSwatch(swatch, c.Kind);
        EXPECT_EQ(swatch.Width(), c.Width) << c.Count;
        EXPECT_EQ(swatch.Height(), c.Height) << c.Count;
        if (c.Count == 0)
            continue;
        const int per = c.Kind == 2 ? 100 : 15;
        const int last = c.Count - 1, x = 10 * (last % per), y = 10 * (last / per);
        EXPECT_EQ(swatch.Pixel(x, y), c.Count);
        EXPECT_EQ(swatch.Pixel(x + 7, y + 7), c.Count);
        EXPECT_EQ(swatch.Pixel(x + 8, y), 0xFFFFFF);   // the white gap
        EXPECT_EQ(swatch.Pixel(x, y + 8), 0xFFFFFF);
    }
    form->CopySwatch(form->CopyBlendedThreadSwatch1);
    platform::Bitmap copied;
    ASSERT_TRUE(platform::ClipboardGetBitmap(copied));
    EXPECT_EQ(copied.Width(), 1000);
}

TEST_F(ImageCommandsTest, SavedSwatchNames)
{
    const QString saved = folder.file("threads.bmp");
    dialogs.SaveFile(saved);
    form->SaveSwatch(form->SaveThreadSwatch1);
    EXPECT_EQ(dialogs.proposed, "DMCCottonFloss Thread Swatch");
    EXPECT_EQ(dialogs.shown().back().Text, "Save Thread Swatch");
    platform::Bitmap file;
    file.LoadFromFile(saved);
    EXPECT_EQ(file.Width(), 150);

    const struct {
        int Range;
        QStringList Ini;
        const char* Proposal;
    } cases[] = {{1, {}, "DMCCottonFloss Monochrome Background Fabric Swatch"},
                 {2, {}, "AnchorCottonFloss Background Fabric Swatch"},
                 {3, {"[ThreadSettings]", "RangeTitle3=Silk"}, "Silk Background Fabric Swatch"},
                 {3, {"[ThreadSettings]"}, "DMCCottonFloss Background Fabric Swatch"}};
    for (const auto& c : cases) {
        folder.write("ChartCreator.ini", c.Ini);
        form->Catalogue.CurrentRange = c.Range;
        dialogs.SaveFile(QString());
        form->SaveSwatch(form->SaveBackgroundFabricSwatch1);
        EXPECT_EQ(dialogs.proposed, c.Proposal);
    }
}

// ---- Chart preview --------------------------------------------------------------

TEST_F(ImageCommandsTest, ChartPreviewOpensOnTheClickedPage)
{
    MakeChart(120, 80);
    form->ChartCountComboBox->setCurrentIndex(form->ChartCountComboBox->findText("3"));
    form->PageLayoutChoiceChange();
    const pagegrid grid = form->GetPageGrid();
    ASSERT_GE(grid.PagesAcross, 2);
    ASSERT_GE(grid.PagesDown, 2);
    // The second tile of the second row.
    const int x = grid.StitchesAcross + 1 + 2, y = grid.StitchesDown + 1 + 2;
    form->PrintColour->setChecked(false);
    dialogs.Modal([&](QDialog& d) {
        auto& p = dynamic_cast<TPrintPreviewForm&>(d);
        EXPECT_EQ(p.windowTitle(), "Chart Preview");
        EXPECT_EQ(p.CurrentPage, grid.PagesAcross + 1);
        EXPECT_EQ(p.PageCount(), grid.PagesAcross * grid.PagesDown);
        platform::PrinterDevice& printer = platform::Printer();
        EXPECT_EQ(p.PageWidth, 96 * printer.PageWidth() / printer.Resolution());
        EXPECT_EQ(p.PageHeight, 96 * printer.PageHeight() / printer.Resolution());
        return int(platform::mrOk);
    });
    const int32_t cellSize = form->CellSize;
    form->PageIndexPictureBoxMouseUp(Qt::LeftButton, x, y);
    EXPECT_EQ(form->CellSize, cellSize);
    EXPECT_TRUE(form->PrintColour->isChecked());
    EXPECT_TRUE(form->PageIndexPictureBox->toolTip().isEmpty());
    form->PageIndexPictureBoxMouseUp(Qt::RightButton, x, y);   // nothing scripted: nothing opens
}

// A click on the page index is a press and a release on it: a press taken
// back (released elsewhere) or ended by a menu that opened over it (the
// right button's, while the left is held) opens no preview.
TEST_F(ImageCommandsTest, OnlyAClickOnThePageIndexOpensTheChartPreview)
{
    MakeChart(120, 80);
    form->FormActivateAttached = false;   // (no opening wizard)
    form->show();
    QWidget* index = form->PageIndexPictureBox;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get(), HangGuardMs));
    const QPoint tile(2, 2);
    int previews = 0;
    const auto countPreview = [&previews](QDialog&) { return ++previews, int(platform::mrOk); };

    QTest::mousePress(index, Qt::LeftButton, {}, tile);
    QTest::mouseRelease(index, Qt::LeftButton, {}, index->rect().bottomRight() + QPoint(300, 300));
    EXPECT_EQ(previews, 0) << "a press released elsewhere opened the preview";

    QTest::mousePress(index, Qt::LeftButton, {}, tile);
    QMenu menu;
    menu.addAction("Copy");
    menu.popup(index->mapToGlobal(tile));
    (void)QTest::qWaitForWindowExposed(&menu, HangGuardMs);
    menu.hide();
    QTest::mouseRelease(index, Qt::LeftButton, {}, tile);
    EXPECT_EQ(previews, 0) << "a press a menu ended opened the preview";

    dialogs.Modal(countPreview);
    QTest::mouseClick(index, Qt::LeftButton, {}, tile);
    EXPECT_EQ(previews, 1);
}

// ---- Menu enabling --------------------------------------------------------------

// Every chart the program makes, one stitch high or wide too, can be saved,
// edited and copied; a window without a chart offers none of it.
TEST_F(ImageCommandsTest, ChartCommandsServeEveryChartWhicheverCommandMadeIt)
{
    auto states = [this] {
        emit form->FileMenu->aboutToShow();
        emit form->EditMenu->aboutToShow();
        EXPECT_EQ(form->SavePDFFile1->isEnabled(), form->PrintWholeChartDocument1->isEnabled());
        return std::vector<bool>{form->SaveChartImageAsItem->isEnabled(), form->SaveProjectFile1->isEnabled(),
                                 form->ImageEditor1->isEnabled(), form->CopyChartImageItem->isEnabled()};
    };
    const std::vector<bool> none(4, false), all(4, true);
    EXPECT_EQ(states(), none);   // a new window has no chart

    const std::pair<const char*, const char*> sizes[] = {{"1", "1"}, {"1", "30"}, {"30", "1"}, {"2", "2"}};
    for (const auto& [width, height] : sizes) {
        ScriptNewImage(dialogs, width, height);
        form->ChartModified = form->ProjectModified = false;   // the chart shown counts as saved
        form->New1->trigger();
        // Keys reach the commands before any menu opens.
        EXPECT_TRUE(form->SaveChartImageAsItem->isEnabled()) << width << " x " << height;
        EXPECT_TRUE(form->ImageEditor1->isEnabled()) << width << " x " << height;
        EXPECT_EQ(states(), all) << width << " x " << height;
    }

    // A pasted chart.
    platform::Bitmap pasted(20, 10);
    pasted.Fill(White());
    ASSERT_TRUE(platform::ClipboardSetBitmap(pasted));
    form->ChartModified = form->ProjectModified = false;
    form->PasteChartImageItem->trigger();
    EXPECT_EQ(states(), all);
}

// Ctrl+V takes a picture another program copied after the Edit menu last
// showed Paste greyed: the command follows the clipboard, not the menu.
TEST_F(ImageCommandsTest, CtrlVPastesAPictureCopiedSinceTheEditMenuLastOpened)
{
    QGuiApplication::clipboard()->clear();
    form->OpeningWizard = false;
    ShowForInput(form.get());
    QAction* paste = MenuCommand(*form, "Edit|Paste");
    ASSERT_NE(paste, nullptr);
    EXPECT_FALSE(paste->isEnabled());   // nothing to paste yet
    for (QWidget* shown : QApplication::topLevelWidgets())
        if (auto* menu = qobject_cast<QMenu*>(shown))
            menu->close();

    const ClipboardClearedAfter cleared;
    OfferPngOnClipboard(12, 7);
    QApplication::processEvents();

    QTest::keyClick(form.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(form->ChartPicture().Width(), 12);
    EXPECT_EQ(form->ChartPicture().Height(), 7);
}

// Ctrl+V over a chart with unsaved work asks about it only for a picture the
// paste takes: one refused by its header's size, or one whose data is cut
// short, is refused at once, and the chart is left without a question.
TEST_F(ImageCommandsTest, CtrlVAsksAboutUnsavedWorkOnlyForAPictureItTakes)
{
    const ClipboardClearedAfter cleared;
    QImage small(12, 7, QImage::Format_RGB32);
    small.fill(Qt::white);
    const QByteArray png = EncodedPicture(small, "PNG");
    const struct {
        const char* name;
        QByteArray bytes;
        QString says;   // the refusal's start; empty: taken after the question
    } cases[] = {
        {"taken", png, QString()},
        {"too large", PngHeaderDeclaring(20000, 20000),
         "Error during Paste Operation\n\nThe picture on the clipboard is 20000 x 20000 pixels"},
        {"cut short", png.left(png.size() - 20), "Error during Paste Operation\n\nThe picture on the clipboard "},
    };
    form->OpeningWizard = false;
    ShowForInput(form.get());
    dialogs.AllowMessages();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeChart(30, 20);
        form->ChartModified = true;
        const platform::Bitmap chart = form->ChartPicture();
        OfferOnClipboard("image/png", c.bytes);
        QApplication::processEvents();
        dialogs.clear();
        if (c.says.isEmpty())
            dialogs.Answer(platform::IDNO);
        QTest::keyClick(form.get(), Qt::Key_V, Qt::ControlModifier);
        const auto messages = dialogs.messages();
        ASSERT_EQ(messages.size(), 1u);
        if (c.says.isEmpty()) {
            EXPECT_EQ(messages[0].Caption, "Confirm");
            EXPECT_EQ(form->ChartPicture().Width(), 12);
        } else {
            EXPECT_TRUE(messages[0].Text.startsWith(c.says)) << messages[0].Text.toStdString();
            EXPECT_TRUE(form->ChartPicture() == chart);
            EXPECT_TRUE(form->ChartModified);
        }
    }
}

// A picture that came over from another program cut short (its data ends
// before its last row) is refused on every paste road, never taken with its
// missing rows blank as though it were whole: Ctrl+V in the main window, and
// the image editor's Paste As Background Image and Paste As Block.
TEST_F(ImageCommandsTest, APictureCutShortOnTheClipboardIsRefusedOnEveryPasteRoad)
{
    MakeChart(30, 20);
    const platform::Bitmap chart = form->ChartPicture();
    form->OpeningWizard = false;
    ShowForInput(form.get());
    QImage picture(300, 200, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x & 255, y, (x * y) & 255));
    const QByteArray png = EncodedPicture(picture, "PNG", 100), jpeg = EncodedPicture(picture, "JPEG", 95),
                     bmp = EncodedPicture(picture, "BMP");
    const qsizetype jpegScan = jpeg.indexOf("\xff\xda");
    const struct {
        const char* mimeType;
        QByteArray bytes;
    } cases[] = {{"image/png", png.left(png.size() * 6 / 10)},
                 {"image/jpeg", jpeg.left(jpegScan + (jpeg.size() - jpegScan) / 2)},
                 {"image/bmp", bmp.left(bmp.size() / 2)}};
    const QString taken = ". Nothing of it was taken: copy the picture again in the program that offers it, or save it "
                          "to a file there and open the file here.";
    const ClipboardClearedAfter cleared;
    dialogs.AllowMessages();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mimeType);
        OfferOnClipboard(c.mimeType, c.bytes);
        QApplication::processEvents();
        dialogs.clear();
        QTest::keyClick(form.get(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_TRUE(form->ChartPicture() == chart);
        dialogs.Modal([&](QDialog& d) {
            auto& editor = dynamic_cast<TImageEditorForm&>(d);
            const platform::Bitmap before = editor.BasePicture;
            editor.PasteAsBackgroundImage1->trigger();
            editor.PasteAsBlock1->trigger();
            EXPECT_TRUE(editor.BasePicture == before);
            EXPECT_TRUE(editor.UndoLog.empty());
            return platform::mrCancel;
        });
        emit form->EditMenu->aboutToShow();
        form->ImageEditor1->trigger();
        const auto messages = dialogs.messages();
        ASSERT_EQ(messages.size(), 3u);
        const QString failures[] = {"Error during Paste Operation", "Error during Paste Operation",
                                    "Error during 'Paste As Block' Operation"};
        for (size_t i = 0; i < messages.size(); ++i) {
            EXPECT_TRUE(messages[i].Text.startsWith(failures[i] + "\n\nThe picture on the clipboard is "))
                << messages[i].Text.toStdString();
            EXPECT_TRUE(messages[i].Text.endsWith(taken)) << messages[i].Text.toStdString();
        }
        EXPECT_TRUE(form->ChartPicture() == chart);
    }
}

// Where the system refuses the memory of a picture the image editor pastes
// (its pixels as they are decoded), the editor's paste roads say what it
// needed and what the system gives the program, as every refused command
// does, never a bare "Error during Paste Operation"; the editor's picture and
// its undo steps stay as they were.
TEST_F(ImageCommandsTest, AnEditorPasteTheSystemRefusesMemoryTellsWhatItNeeded)
{
    MakeChart(30, 20);
    form->OpeningWizard = false;
    ShowForInput(form.get());
    QImage picture(60, 40, QImage::Format_RGB32);
    picture.fill(qRgb(200, 30, 40));
    const ClipboardClearedAfter cleared;
    OfferOnClipboard("image/png", EncodedPicture(picture, "PNG"));
    QApplication::processEvents();
    const auto usual = qScopeGuard([] { platform::RefuseAllocationAfter(0); });
    dialogs.AllowMessages();
    dialogs.Modal([&](QDialog& d) {
        auto& editor = dynamic_cast<TImageEditorForm&>(d);
        const struct {
            QAction* command;
            QString failure;
        } roads[] = {{editor.PasteAsBackgroundImage1, "Error during Paste Operation"},
                     {editor.PasteAsBlock1, "Error during 'Paste As Block' Operation"}};
        for (const auto& road : roads) {
            SCOPED_TRACE(road.failure.toStdString());
            const platform::Bitmap before = editor.BasePicture;
            const size_t undoSteps = editor.UndoLog.size();
            dialogs.clear();
            // The picture's pixels, the first allocation the paste makes.
            platform::RefuseAllocationAfter(1);
            road.command->trigger();
            platform::RefuseAllocationAfter(0);
            EXPECT_TRUE(editor.BasePicture == before);
            EXPECT_EQ(editor.UndoLog.size(), undoSteps);
            const auto messages = dialogs.messages();
            EXPECT_EQ(messages.size(), 1u);
            if (messages.empty())
                continue;
            EXPECT_TRUE(messages[0].Text.startsWith(road.failure + "\n\nThis command needs "))
                << messages[0].Text.toStdString();
        }
        return platform::mrCancel;
    });
    emit form->EditMenu->aboutToShow();
    form->ImageEditor1->trigger();
}

// The image editor's Paste As Background Image asks of a large picture as
// the editor's background image, whose pixels are its stitches: kept at its
// full size, not "a detailed conversion".
TEST_F(ImageCommandsTest, TheEditorsLargeBackgroundPictureIsAskedAboutAsItsBackground)
{
    MakeChart(30, 20);
    form->OpeningWizard = false;
    const ClipboardClearedAfter cleared;
    OfferPngOnClipboard(1200, 900);
    QApplication::processEvents();
    QString question, noButton, title;
    dialogs.Modal([&](QDialog& d) {
        auto& editor = dynamic_cast<TImageEditorForm&>(d);
        dialogs.Modal([&](QDialog& asked) {
            title = asked.windowTitle();
            if (auto* large = dynamic_cast<TResizeImageForm*>(&asked)) {
                question = large->QuestionLabel->text();
                noButton = large->NoButton->text();
            }
            return int(platform::mrYes);
        });
        dialogs.Modal([](QDialog&) { return int(platform::mrCancel); });   // the conversion dialog
        editor.PasteAsBackgroundImage1->trigger();
        return platform::mrCancel;
    });
    emit form->EditMenu->aboutToShow();
    form->ImageEditor1->trigger();
    EXPECT_EQ(title, "Large Image Loaded");
    EXPECT_TRUE(question.startsWith("The Image is 1200 pixels Wide and 900 pixels High. As the image editor's "
                                    "background image, each pixel is a stitch"))
        << question.toStdString();
    EXPECT_FALSE(question.contains("conversion")) << question.toStdString();
    EXPECT_EQ(noButton, "No, Keep Its Full Size");
}

// The image editor's pastes decode a large picture, and Paste As Block
// matches its pixels to threads, in a window with Cancel: stopped at either
// step, the paste leaves the editor as it was and tells nothing.
TEST_F(ImageCommandsTest, TheEditorsPastesShowTheirWorkWithCancel)
{
    MakeChart(30, 20);
    form->OpeningWizard = false;
    const ClipboardClearedAfter cleared;
    OfferPngOnClipboard(1500, 1000);
    QApplication::processEvents();
    platform::SetProgressShowAfter(0);
    const auto usual = qScopeGuard([] {
        platform::SetProgressShowAfter(-1);
        platform::SetProgressHook(nullptr);
    });
    const struct {
        bool block;
        QString cancelAt;   // the start of the step Cancel is pressed in
    } cases[] = {
        {false, "Decoding the picture on the clipboard (1500 x 1000 pixels)"},
        {true, "Decoding the picture on the clipboard (1500 x 1000 pixels)"},
        {true, "Matching 1500 x 1000 pixels to threads"},
    };
    dialogs.AllowMessages();
    dialogs.Modal([&](QDialog& d) {
        auto& editor = dynamic_cast<TImageEditorForm&>(d);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.cancelAt.toStdString() + (c.block ? " (block)" : " (background)"));
            dialogs.clear();
            const platform::Bitmap before = editor.BasePicture;
            const size_t undoSteps = editor.UndoLog.size(), blocks = editor.BlockList.size();
            QStringList steps;
            bool cancelled = false;
            platform::SetProgressHook([&](platform::ProgressWindow& window) {
                steps << window.StepLabel->text();
                if (!cancelled && window.StepLabel->text().startsWith(c.cancelAt)) {
                    cancelled = true;
                    QTest::mouseClick(window.CancelButton, Qt::LeftButton);
                }
            });
            (c.block ? editor.PasteAsBlock1 : editor.PasteAsBackgroundImage1)->trigger();
            platform::SetProgressHook(nullptr);
            EXPECT_TRUE(cancelled) << steps.join(", ").toStdString();
            EXPECT_TRUE(editor.BasePicture == before);
            EXPECT_EQ(editor.UndoLog.size(), undoSteps);
            EXPECT_EQ(editor.BlockList.size(), blocks);
            EXPECT_TRUE(dialogs.shown().empty()) << dialogs.shown().front().Text.toStdString();
        }
        return platform::mrCancel;
    });
    emit form->EditMenu->aboutToShow();
    form->ImageEditor1->trigger();
}

// A picture another program offers whose header declares more than the paste
// may take is refused as soon as its header has come, on every paste road and
// whatever its format (a PNG's, a BMP's, a JPEG's and a GIF's header each
// carry its size): the rest of the offer is let go unread as it comes, so
// that the offering program ends its transfer, and the program's memory does
// not grow by it. An offer is never held whole: what comes is
// kept in a file as it comes.
TEST_F(ImageCommandsTest, AnotherProgramOffersAPictureRefusedByItsHeaderAsItComes)
{
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "another program's offer comes over an X server";
    MakeChart(30, 20);
    const platform::Bitmap chart = form->ChartPicture();
    form->OpeningWizard = false;
    ShowForInput(form.get());
    // Headers declaring `width` x `height`, followed by data enough for the
    // offer to take 24 MB.
    constexpr int offerBytes = 24 << 20;
    const auto le = [](QByteArray& bytes, int at, uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes[at + i] = char((value >> (8 * i)) & 0xFF);
    };
    const auto be16 = [](QByteArray& bytes, int at, int value) {
        bytes[at] = char(value >> 8);
        bytes[at + 1] = char(value & 0xFF);
    };
    const auto padded = [](QByteArray bytes) {
        bytes.append(QByteArray(offerBytes - bytes.size(), '\x01'));
        return bytes;
    };
    const auto png = [&](int width, int height) { return padded(PngHeaderDeclaring(width, height)); };
    const auto bmp = [&](int width, int height) {
        QByteArray bytes(54, '\0');
        bytes[0] = 'B';
        bytes[1] = 'M';
        le(bytes, 2, uint32_t(54 + int64_t(width) * 3 * height), 4);
        le(bytes, 10, 54, 4);
        le(bytes, 14, 40, 4);
        le(bytes, 18, uint32_t(width), 4);
        le(bytes, 22, uint32_t(height), 4);
        le(bytes, 26, 1, 2);
        le(bytes, 28, 24, 2);
        return padded(bytes);
    };
    const auto jpeg = [&](int width, int height) {
        QImage small(16, 16, QImage::Format_RGB32);
        small.fill(Qt::gray);
        QByteArray bytes = EncodedPicture(small, "JPEG");
        const qsizetype frame = bytes.indexOf("\xff\xc0");
        be16(bytes, int(frame) + 5, height);
        be16(bytes, int(frame) + 7, width);
        // Its scan's data goes on past the end the small picture had.
        return padded(bytes.left(bytes.indexOf("\xff\xda") + 14));
    };
    const auto gif = [&](int width, int height) {
        QByteArray bytes("GIF89a");
        bytes.append(QByteArray(7, '\0'));
        le(bytes, 6, uint32_t(width), 2);
        le(bytes, 8, uint32_t(height), 2);
        // One picture of the screen's size, of codes of eight bits.
        QByteArray picture(10, '\0');
        picture[0] = ',';
        le(picture, 5, uint32_t(width), 2);
        le(picture, 7, uint32_t(height), 2);
        bytes += picture + QByteArray(1, '\x08');
        // Its data in blocks of 255 bytes.
        while (bytes.size() < offerBytes - 256)
            bytes += QByteArray(1, '\xff') + QByteArray(255, '\x01');
        return bytes;
    };
    const QString ceiling = "pixels: pictures of more than 150 million pixels cannot be opened";
    enum class Road { CtrlV, EditorBackground, EditorBlock };
    const struct {
        const char* mimeType;
        QByteArray bytes;
        Road road;
        QString message;   // its start, and what it says after the failure
        QString says;
    } cases[] = {
        {"image/bmp", bmp(20000, 20000), Road::CtrlV, "Error during Paste Operation\n\nThe picture on the clipboard is "
                                                      "20000 x 20000 ", ceiling},
        {"image/jpeg", jpeg(20000, 20000), Road::CtrlV, "Error during Paste Operation\n\nThe picture on the clipboard "
                                                        "is 20000 x 20000 ", ceiling},
        {"image/gif", gif(20000, 20000), Road::CtrlV, "Error during Paste Operation\n\nThe picture on the clipboard is "
                                                      "20000 x 20000 ", ceiling},
        {"image/png", png(20000, 20000), Road::EditorBackground,
         "Error during Paste Operation\n\nThe picture on the clipboard is 20000 x 20000 ", ceiling},
        {"image/bmp", bmp(8000, 6000), Road::EditorBlock,
         "Error during 'Paste As Block' Operation\n\nThe picture on the clipboard is 8000 x 6000 pixels: here it needs ",
         "more memory than the chart's pictures leave"},
        {"image/jpeg", jpeg(8000, 6000), Road::EditorBlock,
         "Error during 'Paste As Block' Operation\n\nThe picture on the clipboard is 8000 x 6000 pixels: here it needs ",
         "more memory than the chart's pictures leave"},
    };
    constexpr int partBytes = 64 * 1024;
    dialogs.AllowMessages();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mimeType) + " on road " + std::to_string(int(c.road)));
        OfferingProgram offering(c.mimeType, c.bytes, partBytes, 0);
        ASSERT_TRUE(offering.Owns());
        ASSERT_TRUE(OfferTakenUpIn(form.get()));
        dialogs.clear();
        double grown = 0;
        const auto paste = [&](const std::function<void()>& give) {
            benchmem::ResetPeak();
            const double resident = benchmem::ResidentMB();
            give();
            grown = benchmem::PeakMB() - resident;
        };
        if (c.road == Road::CtrlV) {
            paste([&] { QTest::keyClick(form.get(), Qt::Key_V, Qt::ControlModifier); });
        } else {
            dialogs.Modal([&](QDialog& d) {
                auto& editor = dynamic_cast<TImageEditorForm&>(d);
                const platform::Bitmap before = editor.BasePicture;
                paste([&] {
                    (c.road == Road::EditorBlock ? editor.PasteAsBlock1 : editor.PasteAsBackgroundImage1)->trigger();
                });
                EXPECT_TRUE(editor.BasePicture == before);
                EXPECT_TRUE(editor.UndoLog.empty());
                return platform::mrCancel;
            });
            emit form->EditMenu->aboutToShow();
            form->ImageEditor1->trigger();
        }
        EXPECT_TRUE(form->ChartPicture() == chart);
        const auto messages = dialogs.messages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_TRUE(messages[0].Text.startsWith(c.message)) << messages[0].Text.toStdString();
        EXPECT_TRUE(messages[0].Text.contains(c.says)) << messages[0].Text.toStdString();
        // Refused by the header in the offer's first parts, of its 384, the
        // rest let go unread: the offering program ended its transfer (its
        // empty last part sent), and nothing of it was held.
        EXPECT_EQ(offering.PartsSent(), (c.bytes.size() + partBytes - 1) / partBytes + 1);
        EXPECT_LT(grown, 12.0) << "MB the program grew by while the offer came";
    }
}

// A picture another program offers on the clipboard comes over as Ctrl+V
// reads it with its progress shown and Cancel: stopped part way (its program
// stuck handing it over) the paste does nothing and the chart stays; let come
// over whole, it is pasted; one whose header declares more pixels than a
// picture may have is refused by its header before any of it is decoded, and
// one far larger than its header's picture can take as it starts to come.
TEST_F(ImageCommandsTest, APictureAnotherProgramOffersComesOverWithProgressAndCancel)
{
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "another program's offer comes over an X server";
    MakeChart(30, 20);
    const platform::Bitmap chart = form->ChartPicture();
    form->OpeningWizard = false;
    ShowForInput(form.get());
    platform::SetProgressShowAfter(0);
    const auto usual = qScopeGuard([] {
        platform::SetProgressShowAfter(-1);
        platform::SetProgressHook(nullptr);
    });
    // Threads scattered at random pack badly: a PNG of some hundred
    // kilobytes, in many parts.
    const int32_t threads[] = {Thread("310"), Thread("321"), Thread("666"), Thread("699"), Thread("3865"), White()};
    platform::Bitmap scattered(800, 600);
    uint32_t seed = 12345;
    for (int y = 0; y < scattered.Height(); ++y)
        for (int x = 0; x < scattered.Width(); ++x)
            scattered.SetPixel(x, y, threads[((seed = seed * 1664525u + 1013904223u) >> 16) % 6]);
    const QByteArray png = EncodedPicture(scattered.Image(), "PNG");
    const QByteArray huge = PngHeaderDeclaring(20000, 20000);
    // The picture with 12 MB after its end: more than its pixels can take.
    const QByteArray padded = png + QByteArray(12 << 20, '\0');
    const struct {
        QByteArray bytes;
        int partsBeforeStuck;   // -1: handed over whole
        bool cancel;
        QSize pasted;           // empty: the chart stays
        QString message;
    } cases[] = {
        {png, 3, true, QSize(), QString()},
        {png, -1, false, QSize(800, 600), QString()},
        {huge, -1, false, QSize(),
         "Error during Paste Operation\n\nThe picture on the clipboard is 20000 x 20000 pixels: pictures of more than "
         "150 million pixels cannot be opened"},
        {padded, -1, false, QSize(),
         "Error during Paste Operation\n\nThe picture on the clipboard is offered as 12 MB, more than a picture of 800 x "
         "600 pixels can take"},
    };
    dialogs.AllowMessages();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.partsBeforeStuck);
        MakeChart(30, 20);
        OfferingProgram offering("image/png", c.bytes, 8 * 1024, 10, c.partsBeforeStuck);
        ASSERT_TRUE(offering.Owns());
        ASSERT_TRUE(OfferTakenUpIn(form.get()));
        dialogs.clear();
        QStringList steps;
        int barMost = 0, partsAtCancel = -1;
        platform::SetProgressHook([&](platform::ProgressWindow& window) {
            steps << window.StepLabel->text();
            barMost = std::max(barMost, window.Bar->value());
            if (c.cancel && partsAtCancel < 0 && offering.PartsSent() >= c.partsBeforeStuck) {
                partsAtCancel = offering.PartsSent();
                QTest::mouseClick(window.CancelButton, Qt::LeftButton);
            }
        });
        QTest::keyClick(form.get(), Qt::Key_V, Qt::ControlModifier);
        platform::SetProgressHook(nullptr);
        EXPECT_TRUE(steps.contains("Reading the picture on the clipboard…")) << steps.join(", ").toStdString();
        if (c.cancel) {
            EXPECT_EQ(partsAtCancel, c.partsBeforeStuck);
            EXPECT_EQ(offering.PartsSent(), c.partsBeforeStuck);
            EXPECT_GT(barMost, 0);   // the part that came over, of the size announced
        }
        if (c.pasted.isEmpty())
            EXPECT_TRUE(form->ChartPicture() == chart);
        else
            EXPECT_EQ(QSize(form->ChartPicture().Width(), form->ChartPicture().Height()), c.pasted);
        const auto messages = dialogs.messages();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(messages.empty()) << messages.front().Text.toStdString();
        } else {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_TRUE(messages[0].Text.startsWith(c.message)) << messages[0].Text.toStdString();
        }
    }
}

// A paste that refuses another program's offer by its header lets the rest of
// the offer go unread: the offering program, which hands over one offer at a
// time, ends its transfer and hands the picture over to the next paste. One
// that stops handing its offer over, and then answers no paste, is given up
// with a message after a while, not waited for with a busy bar for ever.
TEST_F(ImageCommandsTest, AnotherProgramOffersAPictureAgainAfterAPasteRefusedIt)
{
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "another program's offer comes over an X server";
    MakeChart(30, 20);
    form->OpeningWizard = false;
    ShowForInput(form.get());
    // Too large for a block beside the chart's pictures, taken shrunk as the
    // editor's background image.
    QImage blank(6000, 5000, QImage::Format_Mono);
    blank.fill(1);
    const QByteArray png = EncodedPicture(blank, "PNG");
    const auto usual = qScopeGuard([] { platform::SetOfferSilenceLimitForTests(-1); });
    platform::SetOfferSilenceLimitForTests(1500);
    const struct {
        int partsBeforeStuck;   // -1: handed over whole
        QString asked;          // the question the background paste asks
        QString told;           // the start of what it tells instead
    } cases[] = {
        {-1, "Large Image Loaded", QString()},
        {1, QString(), "Error during Paste Operation\n\nThe program holding the clipboard does not answer"},
    };
    dialogs.AllowMessages();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.partsBeforeStuck);
        OfferingProgram offering("image/png", png, 1024, 0, c.partsBeforeStuck);
        ASSERT_TRUE(offering.Owns());
        ASSERT_TRUE(OfferTakenUpIn(form.get()));
        dialogs.clear();
        QString asked;
        dialogs.Modal([&](QDialog& d) {
            auto& editor = dynamic_cast<TImageEditorForm&>(d);
            editor.PasteAsBlock1->trigger();
            dialogs.Modal([&](QDialog& question) {
                asked = question.windowTitle();
                return int(platform::mrCancel);
            });
            editor.PasteAsBackgroundImage1->trigger();
            dialogs.DropUnused();
            return platform::mrCancel;
        });
        emit form->EditMenu->aboutToShow();
        form->ImageEditor1->trigger();
        EXPECT_EQ(asked, c.asked);
        const auto messages = dialogs.messages();
        ASSERT_EQ(messages.size(), c.told.isEmpty() ? 1u : 2u);
        EXPECT_TRUE(messages[0].Text.startsWith("Error during 'Paste As Block' Operation\n\nThe picture on the "
                                                "clipboard is 6000 x 5000 pixels: here it needs "))
            << messages[0].Text.toStdString();
        if (!c.told.isEmpty())
            EXPECT_TRUE(messages[1].Text.startsWith(c.told)) << messages[1].Text.toStdString();
    }
}

TEST_F(ImageCommandsTest, ChartMiniatureIsNumberedAtItsCorners)
{
    platform::Bitmap pasted(170, 60);
    pasted.Fill(White());
    for (int y = 0; y < 60; ++y)
        for (int x = 80; x < 90; ++x)
            pasted.SetPixel(x, y, Thread("310"));
    platform::Bitmap narrow(20, 80);
    narrow.Fill(White());
    const struct {
        platform::Bitmap picture;
        QString across, down;
    } cases[] = {{pasted, "170", "60"}, {narrow, "20", "80"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(platform::ClipboardSetBitmap(c.picture));
        form->PasteChartImageItem->trigger();
        EXPECT_EQ(form->MiniatureFirstColumnLabel->text(), "1");
        EXPECT_EQ(form->MiniatureLastColumnLabel->text(), c.across);
        EXPECT_EQ(form->MiniatureFirstRowLabel->text(), "1");
        EXPECT_EQ(form->MiniatureLastRowLabel->text(), c.down);
        // The numbers stand clear of the miniature, of each other and of "Stitch Background".
        const QRect picture = form->ChartMiniatureBox->geometry();
        const std::vector<QRect> labels = {
            form->MiniatureFirstColumnLabel->geometry(), form->MiniatureLastColumnLabel->geometry(),
            form->MiniatureFirstRowLabel->geometry(), form->MiniatureLastRowLabel->geometry()};
        for (size_t i = 0; i < labels.size(); ++i) {
            EXPECT_FALSE(labels[i].intersects(picture)) << i;
            EXPECT_FALSE(labels[i].intersects(form->Background->geometry())) << i;
            for (size_t j = i + 1; j < labels.size(); ++j)
                EXPECT_FALSE(labels[i].intersects(labels[j])) << i << " " << j;
        }
    }
    // The miniature shows the chart: the dark middle band of the first chart.
    ASSERT_TRUE(platform::ClipboardSetBitmap(pasted));
    form->PasteChartImageItem->trigger();
    EXPECT_EQ(form->ChartMiniatureBox->Picture.Pixel(31, 31), Thread("310"));
    EXPECT_EQ(form->ChartMiniatureBox->Picture.Pixel(10, 31), White());
}

}   // namespace test_ImageCommands
