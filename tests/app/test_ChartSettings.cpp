/*
 * Exercises the settings structures against an ini file on disk: defaults for absent keys, a full
 * write and read back, and what a damaged or out-of-range file turns into. Each test creates its
 * temporary application folder before it asks for the settings path, so the file read and written
 * is the one belonging to that test. Thread ranges take a second step: a section is read from the
 * file and then applied to a catalogue, which reports whether the current range changed. Ranges 0
 * to 2 are the supplied ones, so the first entry of the registered lists is range 3.
 */
#include "app/ChartSettings.h"
#include "support/TempAppFolder.h"
#include "threads/ThreadCatalogue.h"
#include "platform/AppFolder.h"
#include <QFile>
#include <gtest/gtest.h>

namespace {
// Copies the settings of a over a copy of b and looks whether that altered anything. Fields that
// CopyPrintSettings leaves alone, such as Title and ChartCopyright, keep b's value on both sides
// and so cannot make the result false.
bool samePrintSettings(const printout& a, const printout& b)
{
    printout copy = b;
    ChartSettings::CopyPrintSettings(a, copy);
    return copy == b;
}
} // namespace

TEST(ChartSettings, EveryKeyHasItsDefaultWithoutAFile)
{
    // Must exist before the settings path is used, and has to outlive the ini object.
    TempAppFolder folder;
    const platform::IniFile ini(platform::SettingsFilePath());
    ChartSettings s;
    // A value other than the default, set beforehand: Read has to put the default back for an
    // absent key, not merely leave the member as it was.
    s.Chart.SortMethod = "Hue";
    s.Read(ini);
    const ChartSettings d;
    EXPECT_EQ(s.Chart, d.Chart);
    EXPECT_EQ(s.Chart.SortMethod, "Stitch Count");
    EXPECT_EQ(s.Chart.StitchCount, "14");
    EXPECT_EQ(s.Chart.PlanCount, "10");
    EXPECT_EQ(s.Print, printout());
    EXPECT_EQ(s.Print.ImageCopyright, "Image \xA9 The Artist");
    EXPECT_EQ(s.Conversion, d.Conversion);
    EXPECT_EQ(s.Threads, d.Threads);
    EXPECT_EQ(s.NumberofSymbols, 602);
    EXPECT_EQ(s.Initial, d.Initial);
    // With no last file stored, the answer is the path of the settings file itself, not an empty
    // string.
    EXPECT_EQ(ChartSettings::ReadLastFile(ini), platform::SettingsFilePath().toStdString());
    EXPECT_EQ(ChartSettings::ReadRangeTitle(ini, 3), "DMC Cotton Floss");
    EXPECT_EQ(ChartSettings::ReadRangeFilename(ini, 3), "DMCCottonFloss");

    ChartSettings::ImageEditorSection editor, backStitch;
    editor.Read(ini, 0);
    // The second argument serves as the default for SnapInterval: with no key in the file, the 2
    // passed here comes back, while 0 gives the same section as a newly built one.
    backStitch.Read(ini, 2);
    EXPECT_EQ(editor, ChartSettings::ImageEditorSection());
    EXPECT_EQ(backStitch.SnapInterval, 2);
    EXPECT_FALSE(QFile::exists(platform::SettingsFilePath()));   // reading creates nothing
}

TEST(ChartSettings, EveryKeyRoundTrips)
{
    TempAppFolder folder;
    platform::IniFile ini(platform::SettingsFilePath());
    ChartSettings s;
    // The numeric choices here and the sizes and margins below stay inside the bounds Read
    // enforces; one outside would come back as its default and break the comparison.
    s.Chart = {"Hue", "28", "20", true, false, false, 3, 1, 2, 1};
    s.Print.FrontSheet = s.Print.ContentsPage = s.Print.ColourChart = s.Print.MonochromeChart = false;
    s.Print.DetailedKey = s.Print.BackStitches = s.Print.StitchInfo = s.Print.FabricDetails = false;
    s.Print.XRefImage = s.Print.Mockup = false;
    s.Print.MonochromeKey = s.Print.LabelBackStitches = true;
    s.Print.TitleSize = 30;
    s.Print.ImageFontSize = 9;
    s.Print.ChartCopyrightFontSize = 11;
    s.Print.ChartFontSize = 14;
    s.Print.TitleFont = "Times New Roman";
    s.Print.ImageFont = "Courier New";
    // Stored under the key ChartCopyright, without "Font" in its name, unlike TitleFont, ImageFont
    // and ChartFont.
    s.Print.ChartCopyrightFont = "Tahoma";
    s.Print.ChartFont = "MS Sans Serif";
    s.Print.TopMargin = 12.5;
    s.Print.BottomMargin = 3.25;
    s.Print.LeftMargin = 0.1;
    s.Print.RightMargin = 20;
    s.Print.DisplayUnits = 1;
    s.Conversion = {40, false, 8, true, 7, 4, false, true};
    s.Initial = {false, true};
    s.Write(ini);
    using Keys = std::vector<std::string>;
    // Comparing vectors is sensitive to order, so a key added, dropped, renamed or moved fails
    // here, even if reading and writing still agree with each other.
    EXPECT_EQ(ini.ReadSection("ChartSettings"),
              (Keys{"SortMethod", "StitchCount", "PlanCount", "ShowBackground", "SimpleKey", "MultiplesofTen",
                    "ThreadNumber", "HoleNumber", "FabricType", "StitchType"}));
    EXPECT_EQ(ini.ReadSection("PrintSettings"),
              (Keys{"FrontSheet", "ContentsPage", "ColourChart", "MonochromeChart", "BackStitches", "DetailedKey",
                    "StitchInfo", "FabricDetails", "XRefImage", "MonochromeKey", "LabelBackStitches", "Mockup",
                    "TitleFont", "TitleSize", "ImageFont", "ImageFontSize", "ChartCopyright",
                    "ChartCopyrightFontSize", "ChartFont", "ChartFontSize", "TopMargin", "BottomMargin",
                    "LeftMargin", "RightMargin", "DisplayUnits"}));
    EXPECT_EQ(ini.ReadSection("ConversionSettings"),
              (Keys{"colourspace", "dither", "dithersetting", "mergecolours", "mergecolournumber",
                    "blendpreferenceforsolids", "autoupdate", "blend"}));
    EXPECT_EQ(ini.ReadSection("InitialSettings"), (Keys{"OpeningWizard", "SystemDialogues"}));
    EXPECT_EQ(ini.ReadString("PrintSettings", "ChartCopyright", ""), "Tahoma");   // a font, not the line

    ChartSettings::ThreadSection threads;
    // Three supplied ranges plus the two registered below. CurrentRange 4 is therefore the second
    // of them, "Beads".
    threads.NumberofRanges = 5;
    threads.RangeTitles = {"Mine", "Beads"};
    threads.RangeFilenames = {"/home/me/Mine", "/home/me/Beads"};
    threads.CurrentRange = 4;
    threads.Write(ini);
    ChartSettings::WriteNumberofSymbols(ini, 700);
    ChartSettings::WriteLastFile(ini, "/home/me/picture.png");
    ChartSettings::ImageEditorSection::WriteGridEvery1(ini, true);
    ChartSettings::ImageEditorSection::WriteGridEvery5(ini, true);
    ChartSettings::ImageEditorSection::WriteSnapInterval(ini, 1);
    ChartSettings::ImageEditorSection::WriteShowFabric(ini, false);

    ChartSettings back;
    // Read through a second IniFile while the first is still alive, so the values must already be
    // visible to another object opened on the same path.
    back.Read(platform::IniFile(platform::SettingsFilePath()));
    EXPECT_EQ(back.Chart, s.Chart);
    EXPECT_TRUE(samePrintSettings(back.Print, s.Print));
    EXPECT_EQ(back.Conversion, s.Conversion);
    EXPECT_EQ(back.Threads, threads);
    EXPECT_EQ(back.NumberofSymbols, 700);
    EXPECT_EQ(back.Initial, s.Initial);
    EXPECT_EQ(ChartSettings::ReadLastFile(ini), "/home/me/picture.png");
    ChartSettings::ImageEditorSection editor;
    editor.Read(ini, 0);
    EXPECT_EQ(editor, (ChartSettings::ImageEditorSection{true, true, 1, false}));

    // The de-register dialog's rewrite leaves no key of a dropped range.
    threads.RangeTitles.pop_back();
    // Titles and filenames are parallel lists and must shrink together. NumberofRanges in the
    // structure is still 5 here, yet the file must say 4 afterwards: 3 supplied plus the one left
    // in the lists.
    threads.RangeFilenames.pop_back();
    threads.CurrentRange = 0;
    threads.Write(ini);
    EXPECT_FALSE(ini.ValueExists("ThreadSettings", "RangeTitle4"));
    EXPECT_FALSE(ini.ValueExists("ThreadSettings", "RangeFilename4"));
    EXPECT_EQ(ini.ReadInteger("ThreadSettings", "NumberofRanges", 0), 4);
    // Registering one range takes three separate writes: its own keys, the count and the current
    // range. Without the count raised to 5, range 4 would lie beyond the end and be ignored by
    // Read.
    ChartSettings::WriteRange(ini, 4, "Again", "/x/Again");
    ChartSettings::WriteNumberofRanges(ini, 5);
    ChartSettings::WriteCurrentRange(ini, 4);
    back.Threads.Read(ini);
    EXPECT_EQ(back.Threads.RangeFilenames, (std::vector<std::string>{"/home/me/Mine", "/x/Again"}));
    EXPECT_EQ(back.Threads.CurrentRange, 4);
}

TEST(ChartSettings, TheRangeListFollowsTheRegisteredRanges)
{
    TempAppFolder folder;
    platform::IniFile ini(platform::SettingsFilePath());
    // A count of 5 asks for registered ranges 3 and 4, but only 3 gets a filename; 4 still takes a
    // place in the list, filled with the default name, so that positions keep matching range
    // numbers.
    ini.WriteInteger("ThreadSettings", "NumberofRanges", 5);
    ini.WriteString("ThreadSettings", "RangeFilename3", "/r/Three");
    ini.WriteInteger("ThreadSettings", "CurrentRange", 4);
    ChartSettings::ThreadSection t;
    t.Read(ini);
    EXPECT_EQ(t.RangeFilenames, (std::vector<std::string>{"/r/Three", "DMCCottonFloss"}));   // 4 is missing

    ThreadCatalogue c;
    // Six old entries, one more than the new total, show that ApplyTo rebuilds the list instead of
    // adding to it or overwriting only its start.
    c.RangeFiles = {"stale", "entries", "from", "before", "x", "y"};
    EXPECT_TRUE(t.ApplyTo(c));   // a new current range: the caller loads it
    ASSERT_EQ(c.RangeFiles.size(), 5u);
    EXPECT_EQ(c.RangeFiles[0], ThreadCatalogue::SuppliedRangeFiles()[0]);
    EXPECT_EQ(c.RangeFiles[3], "/r/Three");
    EXPECT_EQ(c.CurrentRange, 4);
    EXPECT_FALSE(t.ApplyTo(c));   // the same range is not loaded again

    // With NumberofRanges 3 a left-over registration is ignored.
    ini.WriteInteger("ThreadSettings", "NumberofRanges", 3);
    t.Read(ini);
    EXPECT_TRUE(t.RangeFilenames.empty());
    t.ApplyTo(c);
    EXPECT_EQ(c.RangeFiles.size(), 3u);
    EXPECT_EQ(c.CurrentRange, 0);   // range 4 no longer exists
}

TEST(ChartSettings, HandEditedValuesFallBackSafely)
{
    TempAppFolder folder;
    // QFile::copy does not replace an existing file, so this relies on the new folder holding no
    // settings file yet.
    QFile::copy(CHART_TEST_DATA "/threads/BadSettings.ini", platform::SettingsFilePath());
    const platform::IniFile ini(platform::SettingsFilePath());
    ChartSettings s;
    s.Read(ini);
    // The count is capped at MaxRanges, and the lists are cut to match: MaxRanges less the three
    // supplied.
    EXPECT_EQ(s.Threads.NumberofRanges, ChartSettings::MaxRanges);
    ASSERT_EQ(s.Threads.RangeFilenames.size(), size_t(ChartSettings::MaxRanges - 3));
    EXPECT_EQ(s.Threads.RangeTitles[0], "Mine");
    EXPECT_EQ(s.Threads.RangeFilenames[1], "DMCCottonFloss");

    ThreadCatalogue c;
    // Starts away from 0, so that falling back to range 0 is a real change and ApplyTo returns
    // true.
    c.CurrentRange = 2;
    EXPECT_TRUE(s.Threads.ApplyTo(c));   // range 5000 does not exist: range 0
    EXPECT_EQ(c.CurrentRange, 0);
    EXPECT_EQ(ini.ReadInteger("ThreadSettings", "CurrentRange", 0), 5000);   // the file is left alone

    // Integers with a hexadecimal prefix are accepted: 0x10 reads as 16.
    EXPECT_EQ(s.NumberofSymbols, 16);                  // "0x10"
    EXPECT_EQ(s.Conversion.DitherSetting, 5);          // -1: no method
    EXPECT_EQ(s.Conversion.BlendPreferenceForSolids, 1);
    // Text that is no number gives the default size, whereas the unreadable margins below become
    // 0.
    EXPECT_EQ(s.Print.TitleSize, 20);                  // "big"
    EXPECT_EQ(s.Print.TitleFont, "");
    EXPECT_EQ(s.Print.TopMargin, 0.0);                 // empty
    EXPECT_EQ(s.Print.LeftMargin, 0.0);                // not a number
    EXPECT_EQ(s.Print.BottomMargin, 12.5);

    // The document's title and copyright texts are no settings.
    printout chart;
    // Filled in before the copy, to show that CopyPrintSettings carries the margin across but
    // leaves these two texts alone.
    chart.Title = "Roses";
    chart.ChartCopyright = "Chart by me";
    ChartSettings::CopyPrintSettings(s.Print, chart);
    EXPECT_EQ(chart.Title, "Roses");
    EXPECT_EQ(chart.ChartCopyright, "Chart by me");
    EXPECT_EQ(chart.BottomMargin, 12.5);
}

// Sizes and margins that cannot be drawn, and choices the window does not
// offer, read as their defaults: the window always has a choice to save.
TEST(ChartSettings, PrintSizesAndMarginsOutsideTheirBoundsReadAsDefaults)
{
    TempAppFolder folder;
    // The two good values among the bad ones, ImageFontSize and RightMargin, show that each key is
    // judged by itself. TitleSize is the largest 32-bit integer and 1e300 a valid double, so both
    // parse and only a bounds check can turn them away. FabricType=4 and StitchType=2 are too
    // high, while the round trip above keeps 2 and 1.
    folder.write("ChartCreator.ini", {"[PrintSettings]", "TitleSize=2147483647", "ChartFontSize=-3", "ImageFontSize=14",
                                       "TopMargin=4000", "LeftMargin=1e300", "RightMargin=150", "DisplayUnits=-1",
                                       "[ChartSettings]", "ThreadNumber=9", "HoleNumber=-1", "FabricType=4",
                                       "StitchType=2"});
    const platform::IniFile ini(platform::SettingsFilePath());
    ChartSettings s;
    s.Read(ini);
    const printout d;
    EXPECT_EQ(s.Print.TitleSize, d.TitleSize);
    EXPECT_EQ(s.Print.ChartFontSize, d.ChartFontSize);
    EXPECT_EQ(s.Print.ImageFontSize, 14);
    EXPECT_EQ(s.Print.TopMargin, 0.0);
    EXPECT_EQ(s.Print.LeftMargin, 0.0);
    EXPECT_EQ(s.Print.RightMargin, 150);   // a margin the largest paper holds
    EXPECT_EQ(s.Print.DisplayUnits, d.DisplayUnits);
    // Compared with a newly built section instead of literal numbers, so these checks still hold
    // if a default is changed.
    const ChartSettings::ChartSection defaults;
    EXPECT_EQ(s.Chart.ThreadNumber, defaults.ThreadNumber);
    EXPECT_EQ(s.Chart.HoleNumber, defaults.HoleNumber);
    EXPECT_EQ(s.Chart.FabricType, defaults.FabricType);
    EXPECT_EQ(s.Chart.StitchType, defaults.StitchType);
}
