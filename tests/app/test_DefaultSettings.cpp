// The Default Settings dialog through its controls: what it reads, what OK
// writes (every key, in order), Factory Reset, the margins and the handlers
// that run when controls are set from code.
#include "tests/support/ScriptedResponder.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TempAppFolder.h"
#include "app/ChartSettings.h"
#include "app/DefaultSettings.h"
#include "app/StitchForm.h"
#include "document/MarginSet.h"
#include "platform/AppFolder.h"
#include "platform/IniFile.h"
#include "platform/NumberBox.h"
#include "platform/TextLines.h"
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>

namespace {

std::vector<std::string> SettingsLines()
{
    platform::TextLines text;
    text.LoadFromFile(platform::SettingsFilePath());
    std::vector<std::string> lines;
    for (const std::string& line : text.Lines)
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

QByteArray SettingsBytes()
{
    QFile f(platform::SettingsFilePath());
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

class DefaultSettingsTest : public ::testing::Test {
protected:
    TempAppFolder folder{true};
    ScriptedResponder dialogs;
};

} // namespace

TEST_F(DefaultSettingsTest, OkWithoutChangesWritesEveryKeyInOrder)
{
    TDefaultSettingsForm form(nullptr);
    form.OKButtonClick();
    EXPECT_EQ(form.result(), platform::mrOk);
    const std::vector<std::string> expected = {
        "[ChartSettings]", "SortMethod=Stitch Count", "StitchCount=14", "PlanCount=10", "ShowBackground=0",
        "SimpleKey=1", "MultiplesofTen=1", "ThreadNumber=1", "HoleNumber=0", "FabricType=1", "StitchType=0",
        "[PrintSettings]", "FrontSheet=1", "ContentsPage=1", "ColourChart=1", "MonochromeChart=1", "BackStitches=1",
        "DetailedKey=1", "StitchInfo=1", "FabricDetails=1", "XRefImage=1", "MonochromeKey=0", "LabelBackStitches=0",
        "Mockup=1", "TitleFont=Arial", "TitleSize=20", "ImageFont=Arial", "ImageFontSize=12",
        "ChartCopyright=Arial", "ChartCopyrightFontSize=12", "ChartFont=Arial", "ChartFontSize=8", "TopMargin=0",
        "BottomMargin=0", "LeftMargin=0", "RightMargin=0", "DisplayUnits=0", "[ConversionSettings]",
        "colourspace=11", "dither=1", "dithersetting=5", "mergecolours=0", "mergecolournumber=3", "blend=0",
        "blendpreferenceforsolids=1", "autoupdate=1", "[InitialSettings]", "OpeningWizard=1", "SystemDialogues=0"};
    EXPECT_EQ(SettingsLines(), expected);
}

TEST_F(DefaultSettingsTest, StoredValuesOutsideTheListsAreWrittenEmpty)
{
    folder.write("ChartCreator.ini", {"[ChartSettings]", "SortMethod=hue", "PlanCount=2", "StitchCount=18",
                                      "ThreadNumber=4", "[PrintSettings]", "TitleFont=No Such Font",
                                      "TitleSize=big", "ChartFontSize=16", "TopMargin=12.5", "DisplayUnits=1",
                                      "[ConversionSettings]", "dithersetting=12", "blendpreferenceforsolids=0",
                                      "colourspace=0x20"});
    TDefaultSettingsForm form(nullptr);
    EXPECT_EQ(form.ThreadSortMethod->currentText(), "Hue");   // matched in any case
    EXPECT_EQ(form.PlanCount->currentIndex(), -1);            // "2" is not offered
    EXPECT_EQ(form.StitchCount->currentText(), "18");
    EXPECT_EQ(form.ThreadNumberComboBox->currentText(), "5");
    EXPECT_EQ(form.TitleFont->currentIndex(), -1);
    EXPECT_EQ(form.TitleSize->currentIndex(), -1);
    EXPECT_EQ(form.ChartFontSize->currentText(), "16");
    EXPECT_EQ(form.DitherButtons->checkedId(), -1);
    EXPECT_EQ(form.PreferenceButtons->checkedId(), -1);
    EXPECT_EQ(form.ColourSpaceUpDown->value(), 32);
    EXPECT_DOUBLE_EQ(form.Printout.TopMargin, 12.5);
    EXPECT_EQ(form.Printout.DisplayUnits, 1);

    form.OKButtonClick();
    const platform::IniFile ini(platform::SettingsFilePath());
    EXPECT_EQ(ini.ReadString("ChartSettings", "SortMethod", "?"), "Hue");
    EXPECT_EQ(ini.ReadString("ChartSettings", "PlanCount", "?"), "");
    EXPECT_EQ(ini.ReadString("PrintSettings", "TitleFont", "?"), "");
    EXPECT_EQ(ini.ReadString("PrintSettings", "TitleSize", "?"), "");
    EXPECT_EQ(ini.ReadString("PrintSettings", "TopMargin", "?"), "12.5");
    EXPECT_EQ(ini.ReadString("ConversionSettings", "dithersetting", "?"), "-1");
    EXPECT_EQ(ini.ReadString("ConversionSettings", "blendpreferenceforsolids", "?"), "0");
    EXPECT_EQ(ini.ReadString("ConversionSettings", "colourspace", "?"), "32");
}

TEST_F(DefaultSettingsTest, CheckBoxesSetFromTheFileRunTheirHandlers)
{
    {
        TDefaultSettingsForm form(nullptr);
        EXPECT_FALSE(form.MergeColours->isChecked());
        EXPECT_FALSE(form.MergeCountUpDown->isEnabled());
        EXPECT_TRUE(form.XRefImage->isEnabled());
        form.ContentsPage->setChecked(false);
        EXPECT_FALSE(form.XRefImage->isEnabled());
        EXPECT_TRUE(form.XRefImage->isChecked());   // kept, and still written
        form.OKButtonClick();
        const platform::IniFile ini(platform::SettingsFilePath());
        EXPECT_FALSE(ini.ReadBool("PrintSettings", "ContentsPage", true));
        EXPECT_TRUE(ini.ReadBool("PrintSettings", "XRefImage", false));
    }
    folder.write("ChartCreator.ini", {"[ConversionSettings]", "mergecolours=1", "mergecolournumber=40",
                                      "[PrintSettings]", "ContentsPage=0"});
    TDefaultSettingsForm form(nullptr);
    EXPECT_TRUE(form.MergeCountUpDown->isEnabled());
    EXPECT_EQ(form.MergeCountUpDown->value(), 25);   // the box keeps its range
    EXPECT_FALSE(form.XRefImage->isEnabled());
}

TEST_F(DefaultSettingsTest, FactoryResetWritesNothingAndKeepsTheBackStitchLabels)
{
    folder.write("ChartCreator.ini", {"[ChartSettings]", "SortMethod=Hue", "StitchCount=18",
                                      "[PrintSettings]", "LabelBackStitches=1", "FrontSheet=0", "TopMargin=7",
                                      "[ConversionSettings]", "dither=0", "mergecolours=1",
                                      "[InitialSettings]", "OpeningWizard=0", "SystemDialogues=1"});
    const QByteArray before = SettingsBytes();
    TDefaultSettingsForm form(nullptr);
    form.ResetButtonClick();
    EXPECT_EQ(form.ThreadSortMethod->currentText(), "Stitch Count");
    EXPECT_EQ(form.StitchCount->currentText(), "14");
    EXPECT_TRUE(form.FrontSheet->isChecked());
    EXPECT_TRUE(form.LabelBackStitchesCheckBox->isChecked());
    EXPECT_EQ(form.Printout.TopMargin, 0.0);
    EXPECT_TRUE(form.Dithering->isChecked());
    EXPECT_FALSE(form.MergeColours->isChecked());
    EXPECT_FALSE(form.MergeCountUpDown->isEnabled());
    EXPECT_EQ(form.DitherButtons->checkedId(), 5);
    EXPECT_EQ(form.PreferenceButtons->checkedId(), 0);
    EXPECT_TRUE(form.WizardCheckBox->isChecked());
    EXPECT_FALSE(form.UseSystemDialogueBoxes->isChecked());
    EXPECT_EQ(form.TitleFont->currentText(), "Arial");
    EXPECT_EQ(SettingsBytes(), before);   // Cancel after a reset leaves the file alone
}

TEST_F(DefaultSettingsTest, MarginsGoThroughTheMarginsDialogAndReachTheFileOnOk)
{
    TDefaultSettingsForm form(nullptr);
    dialogs.Modal([](QDialog& d) {
        auto& margins = dynamic_cast<TMarginSetForm&>(d);
        margins.Printout.LeftMargin = 25.4;
        margins.Printout.DisplayUnits = 1;
        return int(platform::mrOk);
    });
    form.MarginsButtonClick();
    dialogs.Modal([](QDialog& d) {
        auto& margins = dynamic_cast<TMarginSetForm&>(d);
        EXPECT_DOUBLE_EQ(margins.Printout.LeftMargin, 25.4);
        margins.Printout.LeftMargin = 99;
        return int(platform::mrCancel);
    });
    form.MarginsButtonClick();
    EXPECT_DOUBLE_EQ(form.Printout.LeftMargin, 25.4);
    form.OKButtonClick();
    const platform::IniFile ini(platform::SettingsFilePath());
    EXPECT_EQ(ini.ReadString("PrintSettings", "LeftMargin", "?"), "25.4");
    EXPECT_EQ(ini.ReadInteger("PrintSettings", "DisplayUnits", 0), 1);
}

TEST_F(DefaultSettingsTest, ARefusedWriteKeepsTheDialogOpen)
{
    QDir().mkpath(platform::SettingsFilePath());   // a folder where the file should be
    TDefaultSettingsForm form(nullptr);
    EXPECT_THROW(form.OKButtonClick(), platform::IniWriteError);
    EXPECT_EQ(form.result(), 0);
}

// A settings save writes the whole file once: on a disk with room for a file
// a little larger than the old one and not for the new one, the save says so
// and the file keeps every old value, none of the new.
TEST_F(DefaultSettingsTest, ASaveTheDiskRefusesLeavesTheOldFileWhole)
{
    SmallDisk disk;
    if (!disk.Mounted())
        GTEST_SKIP() << "Mounting a small file system needs root; the nearly full disk is not tried.";
    platform::SetApplicationFolder(disk.path());
    // Just short of a page of the disk: the first key written one by one
    // still fits the page, the second does not.
    std::string old = "[PrintSettings]\r\nTitleFont=Old\r\nTopMargin=7\r\n[Notes]\r\nText=\r\n";
    old.insert(old.size() - 2, std::string(4050 - old.size(), 'n'));
    const struct {
        const char* what;
        std::function<void()> save;
    } saves[] = {
        {"Default Settings, OK", [] {
             TDefaultSettingsForm form(nullptr);
             form.OKButtonClick();
         }},
        {"ChartSettings::Write", [] {
             platform::IniFile ini(platform::SettingsFilePath());
             ChartSettings().Write(ini);
         }},
    };
    for (const auto& s : saves) {
        SCOPED_TRACE(s.what);
        QFile::remove(disk.file("filler"));
        QFile file(platform::SettingsFilePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(old.data(), qint64(old.size()));
        file.close();
        disk.Fill();
        QFile filler(disk.file("filler"));
        ASSERT_TRUE(filler.resize(filler.size() - 4096));   // one page free
        EXPECT_THROW(s.save(), platform::IniWriteError);
        const std::string now = SettingsBytes().toStdString();
        EXPECT_TRUE(now == old) << "the file ends: " << now.substr(now.size() - std::min<size_t>(now.size(), 60));
    }
    platform::SetApplicationFolder(folder.path());
}

TEST_F(DefaultSettingsTest, OkReloadsTheMainWindowsSettings)
{
    TPlanForm plan;
    EXPECT_FALSE(plan.Background->isChecked());
    dialogs.Modal([](QDialog& d) {
        auto& form = dynamic_cast<TDefaultSettingsForm&>(d);
        form.ShowBackground->setChecked(true);
        form.StitchCount->setCurrentIndex(form.StitchCount->findText("18"));
        form.UseSystemDialogueBoxes->setChecked(true);
        form.OKButtonClick();
        return form.result();
    });
    plan.DefaultSettings1->trigger();
    EXPECT_TRUE(plan.Background->isChecked());
    EXPECT_EQ(plan.FabricCountComboBox->currentText(), "18");
    EXPECT_EQ(plan.Stitching.FabricCount, 18);
    EXPECT_TRUE(plan.SystemDialogues);

    dialogs.Modal([](QDialog& d) {
        dynamic_cast<TDefaultSettingsForm&>(d).ShowBackground->setChecked(false);
        return int(platform::mrCancel);
    });
    plan.DefaultSettings1Click();
    EXPECT_TRUE(plan.Background->isChecked());
}

// What the dialog writes for a list it shows without a choice (an empty font
// size, a dithering choice of -1, a blend preference of 0), here for valid
// sizes its lists lack, is the program's own writing: the next start names no
// setting as damaged.
TEST_F(DefaultSettingsTest, WhatOkWritesForListsWithoutAChoiceIsNoDamageAtTheNextStart)
{
    folder.write("ChartCreator.ini", {"[PrintSettings]", "TitleSize=0x10", "ChartFontSize=13", "[ConversionSettings]",
                                      "dithersetting=12", "blendpreferenceforsolids=0"});
    {
        TDefaultSettingsForm form(nullptr);
        QTest::mouseClick(form.OKButton, Qt::LeftButton);
        ASSERT_EQ(form.result(), platform::mrOk);
    }
    const platform::IniFile ini(platform::SettingsFilePath());
    EXPECT_EQ(ini.ReadString("PrintSettings", "TitleSize", "?"), "");
    EXPECT_EQ(ini.ReadString("ConversionSettings", "dithersetting", "?"), "-1");
    TPlanForm plan;   // a settings report here is a dialog the responder did not expect
    EXPECT_TRUE(dialogs.messages().empty());
}

// OK gives the open chart only the defaults the user changed in the dialog:
// the chart's own margins and counts stay as they were.
TEST_F(DefaultSettingsTest, OkGivesTheOpenChartOnlyWhatTheUserChanged)
{
    TPlanForm plan;
    plan.SystemDialogues = true;
    platform::Bitmap picture(90, 70);
    picture.Fill(plan.Catalogue.FabricColours.at(0).Colour);
    for (int x = 0; x < 90; ++x)
        picture.SetPixel(x, 3, plan.Catalogue.RangeThreads.at(0).Colour);
    picture.Image().save(folder.file("garden.png"));
    dialogs.OpenFile(folder.file("garden.png"));
    plan.OpenChartImageItem->trigger();
    dialogs.Modal([](QDialog& d) {
        auto& margins = dynamic_cast<TMarginSetForm&>(d);
        for (QLineEdit* edit : {margins.Top, margins.Bottom, margins.Left, margins.Right})
            edit->setText("3");
        margins.OKButton->click();
        return margins.result();
    });
    plan.SetPageMargins1->trigger();
    const int count = plan.ChartCountComboBox->findText("14");
    plan.ChartCountComboBox->setCurrentIndex(count);
    emit plan.ChartCountComboBox->activated(count);
    ASSERT_DOUBLE_EQ(plan.Printout.LeftMargin, 30);
    plan.ProjectModified = false;
    const printout definition = plan.Printout;
    const QString pages = plan.PageCountLabel->text();

    // OK without a change: nothing of the chart changes.
    dialogs.Modal([](QDialog& d) {
        auto& form = dynamic_cast<TDefaultSettingsForm&>(d);
        form.OKButton->click();
        return form.result();
    });
    plan.DefaultSettings1->trigger();
    EXPECT_EQ(plan.Printout, definition);
    EXPECT_EQ(plan.ChartCountComboBox->currentText(), "14");
    EXPECT_EQ(plan.PageCountLabel->text(), pages);
    EXPECT_FALSE(plan.ProjectModified);

    // Only the chart font size changed: the chart takes it and keeps its margins.
    dialogs.Modal([](QDialog& d) {
        auto& form = dynamic_cast<TDefaultSettingsForm&>(d);
        form.ChartFontSize->setCurrentIndex(form.ChartFontSize->findText("12"));
        form.OKButton->click();
        return form.result();
    });
    plan.DefaultSettings1->trigger();
    printout expected = definition;
    expected.ChartFontSize = 12;
    EXPECT_EQ(plan.Printout, expected);
    EXPECT_EQ(plan.ChartCountComboBox->currentText(), "14");
    EXPECT_TRUE(plan.ProjectModified);
}

// The window opens lower than its page, showing the page's top: the scroll
// bar's handle stands at the bar's top, and reads as the handle, darker than
// the track beside it (in Qt's own style the track was the darker, and a long
// handle left a short dark track at the bar's end that read as a handle there).
TEST_F(DefaultSettingsTest, TheScrollBarsHandleReadsAsTheHandleWhereThePageShowsItsTop)
{
    TDefaultSettingsForm form(nullptr);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    auto* page = form.findChild<QScrollArea*>();
    ASSERT_NE(page, nullptr);
    // Only a little lower than its page, as on a laptop's screen.
    if (QScrollBar* bar = page->verticalScrollBar(); bar->maximum() > 40)
        form.resize(form.width(), form.height() + bar->maximum() - 40);
    QCoreApplication::processEvents();
    QScrollBar* bar = page->verticalScrollBar();
    ASSERT_TRUE(bar->isVisible()) << "the page is not taller than the window";
    ASSERT_EQ(bar->value(), 0);

    QStyleOptionSlider option;
    option.initFrom(bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    const QRect handle = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
    const QRect track = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddPage, bar);
    ASSERT_FALSE(track.isEmpty());
    const QImage shown = bar->grab().toImage();
    const auto grey = [&shown](QPoint at) { return qGray(shown.pixel(at * shown.devicePixelRatio())); };
    EXPECT_LT(grey(handle.center()), grey(track.center()) - 24)
        << "handle " << grey(handle.center()) << ", track " << grey(track.center());
}
