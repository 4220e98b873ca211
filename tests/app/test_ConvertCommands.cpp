// The main window's conversion, revert and fabric commands, with the
// conversion dialog answered by scripted drivers.
#include "app/GraphDetails.h"
#include "app/ResizeImage.h"
#include "app/StitchForm.h"
#include "conversion/ColourGrid.h"
#include "conversion/GridCache.h"
#include "conversion/ThreadConversion.h"
#include "document/Graph.h"
#include "platform/AppFolder.h"
#include "platform/ColourBudget.h"
#include "platform/Clipboard.h"
#include "platform/IniFile.h"
#include "platform/MemoryAccount.h"
#include "tests/support/HangGuard.h"
#include "tests/support/Photograph.h"
#include "tests/support/ScriptedResponder.h"
#include "tests/support/TempAppFolder.h"
#include "tests/support/WidgetInput.h"
#include "tests/app/WindowScripts.h"
#include "threads/FabricSelection.h"
#include "threads/PictureView.h"
#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <cstdio>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <memory>

namespace {

// A picture of a few dozen flat patches, none in a thread colour.
platform::Bitmap Patches(int w, int h)
{
    platform::Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.SetPixel(x, y, 3 + 20 * (x / 60) + 256 * (7 + 30 * (y / 60)) + 65536 * 101);
    return b;
}

class ConvertCommandsTest : public ::testing::Test {
protected:
    void SetUp() override { form = std::make_unique<TPlanForm>(); }

    // The chart becomes `picture`, as a newly opened picture.
    void NewChart(const platform::Bitmap& picture)
    {
        form->ChartPicture() = picture;
        form->CheckNewImage = true;
    }

    // Accepts the conversion dialog, remembering what it showed.
    void AcceptConversion()
    {
        dialogs.Modal([this](QDialog& d) {
            auto& c = dynamic_cast<TThreadConversionForm&>(d);
            proposed = QSize(c.Settings.Width, c.Settings.Height);
            converted = c.ConvertedPicture->Picture;
            c.OKButton->click();
            return c.result();
        });
    }

    TempAppFolder folder{true};
    ScriptedResponder dialogs;
    std::unique_ptr<TPlanForm> form;
    QSize proposed;
    platform::Bitmap converted;
};

} // namespace

TEST_F(ConvertCommandsTest, OpeningAPhotographConvertsItIntoRangeThreads)
{
    const QString path = folder.file("cat.png");
    Photo(40, 30).Image().save(path);
    dialogs.OpenFile(path);
    AcceptConversion();
    form->SystemDialogues = true;   // the system's open dialog answers the script
    form->OpenChartImageClick();

    EXPECT_EQ(proposed, QSize(40, 30));
    EXPECT_EQ(form->ChartPicture(), converted);
    EXPECT_EQ(form->OriginalPicture, Photo(40, 30));
    EXPECT_FALSE(form->CheckNewImage);
    ASSERT_FALSE(form->UsedThreads.empty());
    for (const DMCColourData& entry : form->UsedThreads)
        EXPECT_NE(entry.Number, "Unknown");
    EXPECT_TRUE(dialogs.messages().empty());
    // Named by the conversion, so that a save never writes over a photograph cat.bmp.
    EXPECT_EQ(QString::fromStdString(form->ChartFileName), folder.file("cat reduced colours.bmp"));
    EXPECT_TRUE(form->ColourReduction1->isEnabled());

    // Converting again starts from the original at the chart's size and names the result.
    AcceptConversion();
    form->ColourReduction1Click();
    EXPECT_EQ(proposed, QSize(40, 30));
    EXPECT_EQ(QString::fromStdString(form->ChartFileName), folder.file("cat reduced colours.bmp"));
    EXPECT_TRUE(form->ChartModified);
    EXPECT_TRUE(form->ProjectModified);
}

// The grid a session before kept for the range is read as the program
// starts, while it waits for a picture, not by the first conversion.
TEST_F(ConvertCommandsTest, TheGridKeptForTheRangeIsReadAsTheProgramStarts)
{
    // A session converts a picture with the range and keeps its grid (none
    // shared or kept by the tests before). The window of the test's start
    // goes first: its own reading ahead could share a grid an earlier test
    // kept after it was forgotten here.
    form.reset();
    ColourGrid::ForgetShared();
    QDir(gridcache::Folder()).removeRecursively();
    form = std::make_unique<TPlanForm>();
    NewChart(Photo(40, 30));
    AcceptConversion();
    form->ColourReduction1Click();
    ColourGrid::ForgetShared();
    const QFileInfoList kept = QDir(gridcache::Folder()).entryInfoList({QStringLiteral("grid-*")}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    // Kept long ago: a reading marks it used now.
    const QDateTime longAgo = QDateTime::currentDateTimeUtc().addDays(-30);
    {
        QFile file(kept[0].filePath());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(longAgo, QFileDevice::FileModificationTime));
    }
    form.reset();

    // The next session's window, and no picture yet.
    form = std::make_unique<TPlanForm>();
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo(kept[0].filePath()).lastModified() > longAgo.addDays(1); },
                                HangGuardMs));
}

// A picture opened in place of a chart, where the memory left beside that
// chart does not hold its conversion at full size, is offered the room the
// chart leaves once it is gone: never a proposal cut short (down to 1 x 1
// stitches) by a chart the open replaces. A stop of the command then leaves
// the picture as opened.
TEST_F(ConvertCommandsTest, APictureOpenedOverALargeChartIsOfferedItsFullSize)
{
    // Four bands of colours no thread has.
    auto bands = [](int w, int h) {
        platform::Bitmap b(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                b.SetPixel(x, y, 0x650703 + 0x1F * (4 * x / w));
        return b;
    };
    const QString picture = folder.file("bands.png"), chart = folder.file("large.png");
    ASSERT_TRUE(bands(4000, 2500).Image().save(picture));
    ASSERT_TRUE(bands(4000, 3000).Image().save(chart));
    // The user chose the system's open dialogs, which the script answers.
    folder.write("ChartCreator.ini", {"[InitialSettings]", "SystemDialogues=1"});
    form->SystemDialogues = true;
    // What else the account holds (other windows' pictures, a key of
    // millions of colours): the room left is a few hundred megabytes.
    const platform::MemoryMeter heldBeside{[] { return int64_t(600) << 20; }};
    // File > Open Chart Image (the chart before it not saved), "No, I want a
    // detailed conversion", Cancel in the conversion dialog, OK to its
    // unknown colours: the most stitches the dialog offered.
    auto open = [&](const QString& path) {
        int64_t largest = -1;
        if (form->ChartModified || form->ProjectModified)
            dialogs.Answer(platform::IDNO);
        dialogs.OpenFile(path);
        dialogs.Modal([](QDialog& d) {
            auto& question = dynamic_cast<TResizeImageForm&>(d);
            question.NoButton->click();
            return question.result();
        });
        dialogs.Modal([&largest](QDialog& d) {
            largest = dynamic_cast<TThreadConversionForm&>(d).LargestStitches;
            return int(platform::mrCancel);
        });
        dialogs.Answer(platform::IDOK);
        MenuCommand(*form, "File|Open Chart Image")->trigger();
        return largest;
    };
    EXPECT_GT(open(chart), 0);
    ASSERT_EQ(form->ChartPicture().Width(), 4000);
    EXPECT_GE(open(picture), 4000 * 2500);
    EXPECT_EQ(form->ChartPicture(), bands(4000, 2500));
}

// Where the room beside the chart does not hold a new picture's conversion
// at its full size, the page index given up for that room is not drawn for
// the dialog either: as large as the picture, it took that room again, and
// under a limit of the system's the open was refused before the dialog
// showed. Cancel then leaves the picture as opened, its key and page index
// drawn.
TEST_F(ConvertCommandsTest, TheConversionOfANewPictureHasTheRoomItsPageIndexWasGivenUpFor)
{
    const QString path = folder.file("patches.bmp");
    ASSERT_TRUE(Patches(2000, 1500).Image().save(path));
    folder.write("ChartCreator.ini", {"[InitialSettings]", "SystemDialogues=1"});
    form->SystemDialogues = true;
    // What else the account holds: the room left does not hold the
    // conversion at full size.
    const platform::MemoryMeter heldBeside{[] { return int64_t(740) << 20; }};
    dialogs.OpenFile(path);
    dialogs.Modal([](QDialog& d) {
        auto& question = dynamic_cast<TResizeImageForm&>(d);
        QTest::mouseClick(question.NoButton, Qt::LeftButton);
        return question.result();
    });
    bool indexShown = true;
    int64_t held = 0;
    dialogs.Modal([&](QDialog& d) {
        auto& c = dynamic_cast<TThreadConversionForm&>(d);
        indexShown = !form->PageIndexPictureBox->Picture.Empty();
        held = platform::MemoryHeld() - (int64_t(740) << 20);
        QTest::mouseClick(c.CancelButton, Qt::LeftButton);
        return c.result();
    });
    dialogs.AllowMessages();   // what a declined conversion tells of the picture's colours
    MenuCommand(*form, "File|Open Chart Image")->trigger();
    EXPECT_FALSE(indexShown);
    // The picture and what the dialog holds of it (shared), its converted
    // picture not made yet: nothing as large again beside them.
    EXPECT_LT(held, 2 * platform::PictureBytes(QSize(2000, 1500)));
    ASSERT_EQ(form->ChartPicture(), Patches(2000, 1500));
    EXPECT_FALSE(form->UsedThreads.empty());
    EXPECT_FALSE(form->PageIndexPictureBox->Picture.Empty());
    EXPECT_TRUE(form->ColourReduction1->isEnabled());
}

// A picture pasted into the conversion dialog makes the chart: its pictures
// are the pasted one's (or none), never the photograph opened before, on the
// front sheet, in the saved project or offered back when it is opened again.
TEST_F(ConvertCommandsTest, APictureOfTheClipboardConvertedLeavesNothingOfThePictureBefore)
{
    const platform::Bitmap elephants = Patches(200, 150);
    for (const int width : {0, 100}) {   // 0: at its own size, as proposed
        SCOPED_TRACE(width);
        form = std::make_unique<TPlanForm>();
        const QString flow = folder.file("flow.png");
        Photo(600, 400).Image().save(flow);
        dialogs.OpenFile(flow);
        AcceptConversion();
        form->SystemDialogues = true;
        form->OpenChartImageClick();
        ASSERT_TRUE(form->OriginalImage.Loaded);
        ASSERT_EQ(form->HighResPicture, Photo(600, 400));

        ASSERT_TRUE(platform::ClipboardSetBitmap(elephants));
        dialogs.Modal([width](QDialog& d) {
            auto& c = dynamic_cast<TThreadConversionForm&>(d);
            c.PasteOriginalItem->trigger();
            if (width > 0) {
                TypeInto(c.ImageWidth, QString::number(width));
                if (!c.AutoUpdating)
                    c.UpdateButton->click();
            }
            c.OKButton->click();
            return c.result();
        });
        form->ColourReduction1->trigger();
        ASSERT_EQ(form->ChartPicture().Width(), width > 0 ? width : 200);
        EXPECT_EQ(form->OriginalPicture, elephants) << "Revert converts the pasted picture again";
        if (width > 0) {
            EXPECT_EQ(form->HighResPicture, elephants);
            EXPECT_TRUE(form->OriginalImage.Loaded);
            EXPECT_DOUBLE_EQ(form->OriginalImage.ScaleFactor, 2.0);
            EXPECT_EQ(form->OriginalImage.OffsetX, 0);
        } else {
            EXPECT_TRUE(form->HighResPicture.Empty());
            EXPECT_FALSE(form->OriginalImage.Loaded);
        }

        const QString name = QString("elephants %1").arg(width);
        dialogs.AllowMessages();
        dialogs.SaveFile(folder.file(name + ".bmp"));
        form->SaveChartImageAsItem->trigger();
        QFile project(folder.file(name + ".bs"));
        ASSERT_TRUE(project.open(QIODevice::ReadOnly));
        const QByteArray text = project.readAll();
        EXPECT_FALSE(text.contains("flow")) << text.constData();
        EXPECT_EQ(text.contains("\nOriginalImageFile,"), width > 0) << text.constData();
        if (width > 0)
            EXPECT_EQ(platform::Bitmap(QImage(folder.file(name + " High Res.bmp"))), elephants);
        dialogs.clear();
    }
}

TEST_F(ConvertCommandsTest, ProposedSizesAndFabricCount)
{
    const struct {
        int w, h;
        bool fresh;
        QSize expected;
    } cases[] = {{600, 400, true, {300, 200}}, {200, 600, true, {100, 300}}, {250, 250, true, {250, 250}},
                 {1000, 2, true, {300, 1}}, {120, 80, false, {120, 80}}};
    for (const auto& c : cases) {
        form->ChartPicture() = Photo(c.w, c.h);
        form->CheckNewImage = c.fresh;
        form->OriginalPicture = platform::Bitmap();
        dialogs.Modal([this](QDialog& d) {
            proposed = QSize(dynamic_cast<TThreadConversionForm&>(d).Settings.Width,
                             dynamic_cast<TThreadConversionForm&>(d).Settings.Height);
            return int(platform::mrCancel);
        });
        form->ColourReduction1Click();
        EXPECT_EQ(proposed, c.expected) << c.w << " x " << c.h;
        EXPECT_EQ(form->ChartPicture(), Photo(c.w, c.h));   // Cancel leaves the chart
    }

    const struct {
        const char* count;
        int holes;
        QString expected;
    } counts[] = {{"14", 1, "7ct"}, {"6", 1, QString()}, {"18", 0, "18ct"}};
    for (const auto& c : counts) {
        form->FabricCountComboBox->setCurrentIndex(form->FabricCountComboBox->findText(c.count));
        form->HolesComboBox->setCurrentIndex(c.holes);
        QString shown = "unset";
        dialogs.Modal([&shown](QDialog& d) {
            shown = dynamic_cast<TThreadConversionForm&>(d).StitchCount->currentText();
            return int(platform::mrCancel);
        });
        form->ColourReduction1Click();
        EXPECT_EQ(shown, c.expected) << c.count;
    }
}

TEST_F(ConvertCommandsTest, RangeSwitchedThenCancelledLeavesEverythingAsItWas)
{
    NewChart(Photo(20, 10));
    const std::vector<DMCColourData> threads = form->Catalogue.RangeThreads;
    form->ChartSymbols = true;
    ASSERT_FALSE(form->SymbolMap.empty());
    form->SymbolMap[0].FontName = "Chart Own";
    const std::vector<symboltoglyphxref> symbols = form->SymbolMap;
    platform::IniFile ini(platform::SettingsFilePath());
    ini.WriteInteger("ThreadSettings", "CurrentRange", 0);

    dialogs.Modal([this](QDialog& d) {
        auto& c = dynamic_cast<TThreadConversionForm&>(d);
        c.ThreadRangeList->setCurrentIndex(1);
        emit c.ThreadRangeList->activated(1);
        EXPECT_EQ(form->Catalogue.CurrentRange, 1);
        EXPECT_EQ(c.RangeThreads.size(), form->Catalogue.RangeThreads.size());
        EXPECT_NE(c.RangeThreads.size(), 0u);
        return int(platform::mrCancel);
    });
    form->ColourReduction1Click();
    EXPECT_EQ(form->Catalogue.CurrentRange, 0);
    EXPECT_EQ(form->Catalogue.RangeThreads.size(), threads.size());
    EXPECT_EQ(form->Catalogue.RangeThreads.back().Number, threads.back().Number);
    EXPECT_TRUE(form->ChartSymbols);
    EXPECT_EQ(form->SymbolMap.size(), symbols.size());
    EXPECT_EQ(form->SymbolMap[0].FontName, "Chart Own");
    EXPECT_EQ(ini.ReadString("ThreadSettings", "CurrentRange", "-"), "0");
    EXPECT_EQ(form->ChartPicture(), Photo(20, 10));
}

TEST_F(ConvertCommandsTest, AcceptedConversionMakesTheHighResPictureAndRevertUndoesCrops)
{
    NewChart(Patches(600, 400));
    BackStitchData b;
    b.StartX = 100;
    b.EndX = 200;
    b.EndY = 60;
    form->BackStitches = {b};
    AcceptConversion();
    form->ColourReduction1Click();
    ASSERT_EQ(proposed, QSize(300, 200));
    EXPECT_EQ(form->ChartPicture(), converted);
    EXPECT_TRUE(form->OriginalImage.Loaded);
    EXPECT_DOUBLE_EQ(form->OriginalImage.ScaleFactor, 2.0);
    EXPECT_EQ(form->HighResPicture, Patches(600, 400));
    EXPECT_FLOAT_EQ(form->BackStitches[0].StartX, 50);
    EXPECT_FLOAT_EQ(form->BackStitches[0].EndY, 30);
    EXPECT_EQ(form->ConversionSettings.Width, 300);
    EXPECT_EQ(form->ConversionSettings.Height, 200);
    EXPECT_FALSE(form->CheckNewImage);
    for (const DMCColourData& entry : form->UsedThreads)
        EXPECT_NE(entry.Number, "Unknown");

    // As after crops of 5 columns and 3 rows: revert moves everything back.
    form->CropOffsetX = 5;
    form->CropOffsetY = 3;
    form->OriginalImage.OffsetX = 10;
    form->OriginalImage.OffsetY = 6;
    pointitem pencil;
    pencil.Points = {QPoint(1, 1)};
    form->Lists().PointList = {pencil};
    form->ProjectModified = false;
    dialogs.Modal([](QDialog&) { return int(platform::mrCancel); });   // the original has no thread colours
    dialogs.AllowMessages();
    form->ReverttoOriginalImage1Click();
    EXPECT_EQ(form->ChartPicture(), Patches(600, 400));
    EXPECT_FLOAT_EQ(form->BackStitches[0].StartX, 55);
    EXPECT_FLOAT_EQ(form->BackStitches[0].StartY, 3);
    EXPECT_EQ(form->Lists().PointList[0].Points[0], QPoint(6, 4));
    EXPECT_EQ(form->OriginalImage.OffsetX, 0);
    EXPECT_EQ(form->OriginalImage.OffsetY, 0);
    EXPECT_EQ(form->CropOffsetX, 0);
    EXPECT_TRUE(form->ProjectModified);
}

// The high-resolution picture's scale follows the chart through every
// conversion of it, not only the first: a chart made one stitch wide and
// then converted again to 300 stitches maps each stitch onto two pixels of
// the 600-pixel picture, and both project formats keep that.
TEST_F(ConvertCommandsTest, TheHighResScaleFollowsEachConversion)
{
    form->SystemDialogues = true;
    const auto convertTo = [this](const char* width) {
        dialogs.Modal([width](QDialog& d) {
            auto& c = dynamic_cast<TThreadConversionForm&>(d);
            TypeInto(c.ImageWidth, width);
            c.OKButton->click();
            return c.result();
        });
    };
    // The picture opened converts at once.
    const QString path = folder.file("patches.png");
    ASSERT_TRUE(Patches(600, 400).Image().save(path));
    dialogs.OpenFile(path);
    convertTo("1");
    form->OpenChartImageItem->trigger();
    ASSERT_EQ(form->ChartPicture().Width(), 1);
    EXPECT_DOUBLE_EQ(form->OriginalImage.ScaleFactor, 600.0);
    convertTo("300");
    form->ColourReduction1->trigger();
    ASSERT_EQ(form->ChartPicture().Width(), 300);
    EXPECT_DOUBLE_EQ(form->OriginalImage.ScaleFactor, 2.0);
    EXPECT_EQ(form->OriginalImage.OffsetX, 0);

    dialogs.SaveFile(folder.file("Scaled.bmp"));
    MenuCommand(*form, "File|Save Chart Image As")->trigger();
    dialogs.SaveFile(folder.file("Scaled.bsb"));
    MenuCommand(*form, "File|Save Project File")->trigger();
    EXPECT_TRUE(dialogs.messages().empty());
    for (const char* file : {"Scaled.bs", "Scaled.bsb"}) {
        SCOPED_TRACE(file);
        TPlanForm reopened;
        reopened.SystemDialogues = true;
        dialogs.OpenFile(folder.file(file));
        MenuCommand(reopened, "File|Open Project File")->trigger();
        EXPECT_TRUE(dialogs.messages().empty());
        EXPECT_TRUE(reopened.OriginalImage.Loaded);
        EXPECT_DOUBLE_EQ(reopened.OriginalImage.ScaleFactor, 2.0);
    }
}

TEST_F(ConvertCommandsTest, FabricCommands)
{
    // The submenu sits after "Floss Type"; the reload closes the Settings menu.
    const QList<QAction*> items = form->SettingsMenu->actions();
    EXPECT_EQ(items.back()->text(), "Re-load Background Fabric Definitions");
    for (int i = 0; i + 1 < items.size(); ++i) {
        if (items[i]->text() == "Floss Type") {
            EXPECT_EQ(items[i + 1]->menu(), form->FabricColour);
        }
    }

    form->FabricColourMenuPopup();
    EXPECT_TRUE(form->AutoFabricColour->isChecked());
    dialogs.Modal([](QDialog&) { return int(platform::mrCancel); });
    form->SelectFabricColour1Click();
    EXPECT_FALSE(form->UserSelectsFabricColour);
    EXPECT_TRUE(form->AutoFabricColour->isVisible());

    dialogs.Modal([](QDialog& d) {
        auto& f = dynamic_cast<TFabricSelectionForm&>(d);
        f.ThreadListBox->setCurrentRow(3);
        f.ThreadListBoxDblClick();
        f.UseThreadButton->click();
        return f.result();
    });
    form->SelectFabricColour1Click();
    EXPECT_TRUE(form->UserSelectsFabricColour);
    EXPECT_EQ(form->Catalogue.SelectedFabric.Number, form->Catalogue.RangeThreads[3].Number);
    EXPECT_FALSE(form->AutoFabricColour->isVisible());
    EXPECT_FALSE(form->AutoFabricColourSeparator->isVisible());

    // Re-loading brings in a fabric that was added to the file.
    const size_t before = form->Catalogue.FabricColours.size();
    QFile file(folder.file("background.csv"));
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("Added,Added,250,240,220\r\n");
    file.close();
    form->ReloadBackgroundFabricDefinitions1Click();
    EXPECT_EQ(form->Catalogue.FabricColours.size(), before + 1);
    EXPECT_TRUE(form->FabricListLoaded);
    QFile::remove(folder.file("background.csv"));
    dialogs.Answer(platform::IDOK);
    form->ReloadBackgroundFabricDefinitions1Click();
    EXPECT_FALSE(form->FabricListLoaded);
    EXPECT_EQ(form->Catalogue.FabricColours.size(), before + 1);

    Photo(30, 20).Image().save(folder.file("linen.png"));
    dialogs.OpenFile(folder.file("linen.png"));
    form->OpenFabricPicture1Click();
    EXPECT_EQ(QString::fromStdString(form->Stitching.FabricPictureFile), folder.file("linen.png"));
    EXPECT_TRUE(form->ProjectModified);
}

// A typed name that holds no picture is refused when chosen, through the
// File menu: the fabric picture the chart had stays.
TEST_F(ConvertCommandsTest, OpenFabricPictureRefusesWhatHoldsNoPicture)
{
    Photo(40, 30).Image().save(folder.file("cat.png"));
    form->SystemDialogues = true;
    dialogs.OpenFile(folder.file("cat.png"));
    AcceptConversion();
    MenuCommand(*form, "File|Open Chart Image")->trigger();
    Photo(30, 20).Image().save(folder.file("linen.png"));
    dialogs.OpenFile(folder.file("linen.png"));
    MenuCommand(*form, "File|Open Fabric Picture")->trigger();
    ASSERT_EQ(QString::fromStdString(form->Stitching.FabricPictureFile), folder.file("linen.png"));
    QFile text(folder.file("notes.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("no picture\n");
    text.close();
    QFile fake(folder.file("fake.png"));
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    fake.write("no picture\n");
    fake.close();
    ASSERT_EQ(::mkfifo(folder.file("pipe.png").toLocal8Bit().constData(), 0600), 0);
    const std::pair<QString, QString> rows[] = {
        {"notes.txt", "Sorry, notes.txt is not a kind of picture the program can open."},
        {"pipe.png", "Sorry, the picture pipe.png could not be opened."},
        {"fake.png", "Sorry, the picture fake.png could not be opened."},
    };
    for (const auto& [name, told] : rows) {
        SCOPED_TRACE(name.toStdString());
        form->ProjectModified = false;
        dialogs.clear();
        dialogs.OpenFile(folder.file(name)).Answer(platform::IDOK);
        MenuCommand(*form, "File|Open Fabric Picture")->trigger();
        ASSERT_EQ(dialogs.messages().size(), 1u);
        EXPECT_TRUE(dialogs.messages()[0].Text.startsWith(told)) << dialogs.messages()[0].Text.toStdString();
        EXPECT_EQ(QString::fromStdString(form->Stitching.FabricPictureFile), folder.file("linen.png"));
        EXPECT_FALSE(form->ProjectModified);
    }
}

TEST_F(ConvertCommandsTest, AutoSelectFabricMarksTheChartChanged)
{
    form->ChartModified = false;
    form->AutoFabricColourClick();
    EXPECT_TRUE(form->UserSelectsFabricColour);
    EXPECT_TRUE(form->ChartModified);
}

TEST_F(ConvertCommandsTest, GraphWindowsBeginWithTheirEmptyLineAndTheWeightsMoveTheBevel)
{
    const QString path = folder.file("cat.png");
    Photo(40, 30).Image().save(path);
    dialogs.OpenFile(path);
    AcceptConversion();
    form->SystemDialogues = true;
    form->OpenChartImageClick();

    QStringList histogram;
    dialogs.Modal([&](QDialog& d) {
        auto& c = dynamic_cast<TThreadConversionForm&>(d);
        // The bevel encloses the lower controls, with and without the weights.
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(c.AdvancedBevel->height(),
                      (c.RgbWeightingGroup->isHidden() ? 0 : c.RgbWeightingGroup->height()) + 136);
            c.ShowColourWeightingsItem->trigger();
        }
        dialogs.Modal([&](QDialog& g) {
            histogram = dynamic_cast<TGraphDetailsForm&>(g).SummaryText->toPlainText().split('\n');
            return int(platform::mrOk);
        });
        c.HistogramButton->click();
        return int(platform::mrCancel);
    });
    form->ColourReduction1->trigger();
    ASSERT_GE(histogram.size(), 4);
    EXPECT_EQ(histogram[0], "");
    EXPECT_TRUE(histogram[1].startsWith("Max. No. colours in 10 x 10 square: ")) << histogram[1].toStdString();
    EXPECT_EQ(histogram.back(), "");

    QStringList graph;
    platform::Bitmap graphPicture;
    dialogs.Modal([&](QDialog& g) {
        graph = dynamic_cast<TGraphDetailsForm&>(g).SummaryText->toPlainText().split('\n');
        graphPicture = dynamic_cast<TGraphDetailsForm&>(g).GraphPicture->Picture;
        return int(platform::mrOk);
    });
    form->ColourCountGraphItem->trigger();
    ASSERT_GE(graph.size(), 4);
    EXPECT_EQ(graph[0], "");
    EXPECT_TRUE(graph[1].startsWith("Max. No. colours in 10 x 10 square: ")) << graph[1].toStdString();
    EXPECT_EQ(graph.back(), "");
    // The graph's line peaks below the plot's top edge: the axis reaches past it.
    const TGraphObject style(nullptr);
    auto firstRowOf = [&](int32_t colour) {
        for (int y = 0; y < graphPicture.Height(); ++y)
            for (int x = 0; x < graphPicture.Width(); ++x)
                if (graphPicture.Pixel(x, y) == colour)
                    return y;
        return -1;
    };
    const int plotTop = firstRowOf(0xF3F3F3), lineTop = firstRowOf(style.LineColour);
    ASSERT_GE(plotTop, 0);
    ASSERT_GE(lineTop, 0);
    EXPECT_GE(lineTop, plotTop + 5);
}

// Cancel in the conversion dialog of a picture just opened leaves the
// picture as the open made it: its key built for the colours the user agreed
// to, nothing asked or told of its colours again, Convert offered and no
// Revert to an original it never had. Before, the dialog's Cancel left the
// picture standing as its own original: the key build counted it twice,
// merged the colours coarser than agreed ("Too Many Colours" again, in
// steps of 8) and Revert was offered. Each row: the picture, the width
// typed in the dialog (0: none; past what fits, the warning comes first).
TEST_F(ConvertCommandsTest, ConversionCancelledLeavesAnOpenedPictureAsOpened)
{
    struct Row {
        const char* Name;
        int Side, Typed;
        bool Noise;
    };
    const Row rows[] = {
        {"patches", 1200, 0, false},
        // A photograph's worth of colours at the largest size the budget
        // keeps them merged in steps of 4: its key fits beside it once.
        {"noise", 8000, 8000, true},
    };
    folder.write("ChartCreator.ini", {"[InitialSettings]", "SystemDialogues=1"});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        form = std::make_unique<TPlanForm>();
        form->SystemDialogues = true;
        dialogs.clear();
        const QString path = folder.file(QString(row.Name) + ".bmp");
        {
            QImage picture = row.Noise ? QImage(row.Side, row.Side, QImage::Format_RGB32)
                                       : Patches(row.Side, row.Side * 3 / 4).Image();
            uint32_t seed = 12345;
            for (int y = 0; row.Noise && y < picture.height(); ++y) {
                auto* line = reinterpret_cast<uint32_t*>(picture.scanLine(y));
                for (int x = 0; x < picture.width(); ++x) {
                    seed = seed * 1664525u + 1013904223u;
                    line[x] = 0xFF000000u | (seed >> 8);
                }
            }
            ASSERT_TRUE(picture.save(path));
        }
        dialogs.OpenFile(path);
        // "No, I want a detailed conversion".
        dialogs.Modal([](QDialog& d) {
            auto& question = dynamic_cast<TResizeImageForm&>(d);
            QTest::mouseClick(question.NoButton, Qt::LeftButton);
            return question.result();
        });
        if (row.Noise)
            dialogs.Answer(platform::IDOK);   // OK on the merge "Too Many Colours" offers
        bool warned = false;
        dialogs.Modal([&](QDialog& d) {
            auto& c = dynamic_cast<TThreadConversionForm&>(d);
            Show(c);
            if (row.Typed > 0) {
                const size_t before = dialogs.messages().size();
                dialogs.Answer(platform::IDOK);
                TypeInto(c.ImageWidth, QString::number(row.Typed));
                QTest::keyClick(c.ImageWidth, Qt::Key_Tab);
                warned = dialogs.messages().size() > before &&
                         dialogs.messages().back().Text.contains("the largest that fits is");
            }
            QTest::mouseClick(c.CancelButton, Qt::LeftButton);
            c.hide();
            return c.result();
        });
        dialogs.AllowMessages();   // what a declined conversion tells of the picture's colours
        MenuCommand(*form, "File|Open Chart Image")->trigger();
        dialogs.AllowMessages(false);
        EXPECT_EQ(warned, row.Typed > 0);
        int asked = 0;
        for (const auto& m : dialogs.messages())
            asked += m.Caption == "Too Many Colours";
        EXPECT_EQ(asked, row.Noise ? 1 : 0);
        ASSERT_EQ(form->ChartPicture().Width(), row.Side);
        // The key is the picture's own, of every colour it was kept with.
        EXPECT_EQ(int64_t(form->UsedThreads.size()), platform::CountColours(form->ChartPicture(), 1 << 24));
        if (row.Noise)
            EXPECT_EQ(form->UsedThreads.size(), size_t(1) << 18) << "merged in steps of 4";
        emit form->EditMenu->aboutToShow();
        EXPECT_TRUE(form->ColourReduction1->isEnabled());
        EXPECT_FALSE(form->ReverttoOriginalImage1->isEnabled());
        form.reset();
    }
}

// A picture opened over a large chart keeps every colour it keeps in a fresh
// window: the chart it replaces, held only to be put back should the open
// stop, is let go rather than counted against the new key (its colours were
// merged in steps of 2, the message blaming what "a chart may take").
TEST_F(ConvertCommandsTest, APictureOpenedOverALargeChartKeepsTheColoursOfAFreshWindow)
{
    folder.write("ChartCreator.ini", {"[InitialSettings]", "SystemDialogues=1"});
    form = std::make_unique<TPlanForm>();
    form->SystemDialogues = true;
    const auto open = [&](const QString& path) {
        dialogs.OpenFile(path);
        // "No, I want a detailed conversion", then Cancel in the conversion dialog.
        dialogs.Modal([](QDialog& d) {
            auto& question = dynamic_cast<TResizeImageForm&>(d);
            QTest::mouseClick(question.NoButton, Qt::LeftButton);
            return question.result();
        });
        dialogs.Modal([](QDialog& d) {
            auto& c = dynamic_cast<TThreadConversionForm&>(d);
            QTest::mouseClick(c.CancelButton, Qt::LeftButton);
            return c.result();
        });
        dialogs.AllowMessages();
        MenuCommand(*form, "File|Open Chart Image")->trigger();
        dialogs.AllowMessages(false);
    };
    const QString large = folder.file("large.bmp");
    ASSERT_TRUE(Patches(4000, 4000).Image().save(large));
    open(large);
    ASSERT_EQ(form->ChartPicture().Width(), 4000);
    form->ChartModified = form->ProjectModified = false;
    dialogs.clear();

    // 1700 x 1700 stitches of as many colours: a fresh window keeps them all.
    const int side = 1700;
    QImage many(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y) {
        auto* line = reinterpret_cast<uint32_t*>(many.scanLine(y));
        for (int x = 0; x < side; ++x)
            line[x] = 0xFF000000u | ((uint32_t(y * side + x) * 2654435761u) & 0xFFFFFFu);
    }
    const QString path = folder.file("many.bmp");
    ASSERT_TRUE(many.save(path));
    many = QImage();
    ASSERT_GE(platform::LargestKeyColours(QSize(side, side), 0), int64_t(side) * side);
    open(path);
    ASSERT_EQ(form->ChartPicture().Width(), side);
    for (const auto& m : dialogs.messages())
        EXPECT_NE(m.Caption.toStdString(), "Too Many Colours") << m.Text.toStdString();
    EXPECT_EQ(int64_t(form->UsedThreads.size()), int64_t(side) * side);
    form.reset();
}
