/*
 * Checks the reading and writing of thread range files, from single lines up to whole files on
 * disk. Header lines fill a skeindata and a title, data lines become DMCColourData, and
 * FlossRangeFileLines turns both back into lines that the readers must accept again. The colour
 * bounds are also checked through the blend and fabric readers. The last tests pass names in
 * several scripts through load, write and reload, comparing the names shown and, for fixed
 * samples, the stored bytes.
 */
#include "support/GeneratedNames.h"
#include "support/TempAppFolder.h"
#include "threads/BlendFile.h"
#include "threads/FabricFile.h"
#include "threads/FlossRangeFile.h"
#include "platform/Numbers.h"
#include "platform/PathText.h"
#include "platform/TextLines.h"
#include <QFile>
#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>
#include <tuple>

TEST(FlossRangeFile, HeaderKeysAnywhereWithDefaults)
{
    // One skein and one title are carried through all the calls below, so each call changes only
    // the keys its line holds and earlier values stay.
    skeindata skein;
    std::string title = "DMC";
    // A line without a known key returns false and leaves the title as it was.
    EXPECT_FALSE(ReadRangeHeaderLine("# a comment", skein, title));
    EXPECT_EQ(title, "DMC");
    EXPECT_TRUE(ReadRangeHeaderLine("# DO NOT DELETE THIS LINE Short Title=Mine ", skein, title));
    EXPECT_EQ(title, "Mine ");   // texts as they stand, blanks included
    ReadRangeHeaderLine("# DO NOT DELETE THIS LINE CanBeBlended=0", skein, title);
    EXPECT_FALSE(skein.CanBeBlended);
    ReadRangeHeaderLine("# DO NOT DELETE THIS LINE SkeinLengthmm=lots", skein, title);
    EXPECT_EQ(skein.SkeinLengthmm, 8000);   // not an integer: the key's default
    // Text after a real is tolerated: "0.5 mm" gives 0.5, while "wide" below has no number to take
    // and gives the default 2.54.
    ReadRangeHeaderLine("# DO NOT DELETE THIS LINE ThreadWidthmm=0.5 mm", skein, title);
    EXPECT_DOUBLE_EQ(skein.ThreadWidthmm, 0.5);
    ReadRangeHeaderLine("# DO NOT DELETE THIS LINE StitchSize=wide", skein, title);
    EXPECT_DOUBLE_EQ(skein.StitchSize, 2.54);
    // Reals are written with a point and read under either separator.
    platform::SetDecimalSeparator(',');
    ReadRangeHeaderLine("# DO NOT DELETE THIS LINE StitchSize=3.5", skein, title);
    EXPECT_DOUBLE_EQ(skein.StitchSize, 3.5);
    ReadRangeHeaderLine("# DO NOT DELETE THIS LINE StitchSize=2,75", skein, title);
    EXPECT_DOUBLE_EQ(skein.StitchSize, 2.75);
    // The separator outlives this test, so it must be put back before other tests read or write
    // reals. The checks in between are EXPECT, not ASSERT, so a failure there still reaches this
    // line.
    platform::SetDecimalSeparator('.');
    // The value is the rest after the line's first "=", for every key the line holds.
    ReadRangeHeaderLine("# SkeinName=StitchName=", skein, title);
    EXPECT_EQ(skein.SkeinName, "StitchName=");
    // StitchName= stands after the line's first "=", yet its value is cut from that first one too,
    // so both keys get the same text.
    EXPECT_EQ(skein.StitchName, "StitchName=");
}

TEST(FlossRangeFile, DataLinesReadByTheFieldRules)
{
    const DMCColourData black = ReadThreadLine("310,Black,0,0,0,0");
    EXPECT_EQ(black.Number, "310");
    EXPECT_EQ(black.AnchorNumber, "");
    EXPECT_TRUE(black.Dark);
    // The seventh field is the anchor number and the eighth is ignored; with six fields, as above,
    // the anchor number stays empty.
    EXPECT_EQ(ReadThreadLine("310,Black,0,0,0,0,402,x").AnchorNumber, "402");

    // Missing fields read as empty text or 0, so an empty line still yields an entry: a black one,
    // hence dark.
    const DMCColourData empty = ReadThreadLine("");
    EXPECT_EQ(empty.Number, "");
    EXPECT_EQ(empty.Colour, 0);
    EXPECT_TRUE(empty.Dark);

    // The colour value is taken as written, not computed; 101 is not dark.
    const DMCColourData red = ReadThreadLine("666,Red,101,0,0,12345");
    // Computed from its components the value would be 101 + 256 * 0 + 65536 * 0 = 101; the file's
    // 12345 is kept instead.
    EXPECT_EQ(red.Colour, 12345);
    EXPECT_FALSE(red.Dark);
    // Pure red is given hue 360 rather than 0, which matters to code that compares or sorts hues.
    EXPECT_DOUBLE_EQ(red.Hue, 360);
    EXPECT_DOUBLE_EQ(red.Saturation, 1);
}

TEST(FlossRangeFile, FixtureRangeLoads)
{
    FlossRange range;
    ASSERT_TRUE(LoadFlossRangeFile(CHART_TEST_DATA "/threads/Tiny.csv", range));
    EXPECT_TRUE(range.HasTitle);
    EXPECT_EQ(range.Title, "Tiny");
    EXPECT_EQ(range.Skein.SkeinLengthmm, 9000);
    EXPECT_EQ(range.Skein.StitchName, "Bead");   // a header line after the data lines
    EXPECT_EQ(range.Skein.NumberOfStrandsInSkein, 6);
    // ASSERT stops the test here on a wrong count, since the lines below index up to entry 3.
    ASSERT_EQ(range.Threads.size(), 4u);
    EXPECT_EQ(range.Threads[1].Name, "White");
    EXPECT_EQ(range.Threads[3].AnchorNumber, "152");
    EXPECT_FALSE(LoadFlossRangeFile(CHART_TEST_DATA "/threads/Missing.csv", range));
}

TEST(FlossRangeFile, WriterLayoutReadsBack)
{
    skeindata skein;
    skein.ThreadWidthmm = 0.25;
    skein.SkeinName = "Hank";
    DMCColourData t = ReadThreadLine("310,Black,0,0,0,0");
    // The title's blanks tell its two uses apart: the heading keeps them, giving "#  Mine
    // Colours", while the Short Title line is trimmed to "Mine".
    const std::vector<std::string> lines = FlossRangeFileLines(" Mine ", skein, {t});
    const std::vector<std::string> expected = {
        "#  Mine  Colours",
        "# DO NOT DELETE THIS LINE Short Title=Mine",
        "# Colour Definitions for the Ostravellinor Cross Stitch Chart Creator Program",
        "# Data defining the skein behaviour",
        "# DO NOT DELETE THIS LINE CountIndividually=0",
        "# DO NOT DELETE THIS LINE SkeinLengthmm=8000",
        "# DO NOT DELETE THIS LINE NumberOfStrandsInSkein=6",
        "# DO NOT DELETE THIS LINE ThreadWidthmm=0.25",
        "# DO NOT DELETE THIS LINE CanBeBlended=1",
        "# DO NOT DELETE THIS LINE SmallestFabricCount=56",
        "# DO NOT DELETE THIS LINE DefaultDisplayStyle=2",
        "# DO NOT DELETE THIS LINE SkeinName=Hank",
        "# DO NOT DELETE THIS LINE StitchName=Stitch",
        "# DO NOT DELETE THIS LINE FixedSize=0",
        "# DO NOT DELETE THIS LINE StitchSize=2.54",
        "# File format as in the next line.",
        "# ColourNumber,Description,Red,Green,Blue,RGB Value,Comment (ignored)",
        "310,Black,0,0,0,0,Comment",
    };
    EXPECT_EQ(lines, expected);
    // A blank title drops both title lines, so the list starts with what is otherwise its third
    // line.
    EXPECT_EQ(FlossRangeFileLines("  ", skein, {}).front(),
              "# Colour Definitions for the Ostravellinor Cross Stitch Chart Creator Program");

    const FlossRange back = ReadFlossRangeLines(lines);
    EXPECT_EQ(back.Title, "Mine");
    EXPECT_DOUBLE_EQ(back.Skein.ThreadWidthmm, 0.25);
    EXPECT_EQ(back.Skein.SkeinName, "Hank");
    ASSERT_EQ(back.Threads.size(), 1u);
    EXPECT_EQ(back.Threads[0].Number, "310");
}

TEST(FlossRangeFile, ShortTitleAddedOnlyWhenMissing)
{
    TempAppFolder folder;
    const QString path = folder.write("R.csv", {"310,Black,0,0,0,0"});
    EXPECT_TRUE(AddShortTitleLine(path, "R"));
    // The second call finds the title already there, whatever its text, returns false and leaves
    // the file alone.
    EXPECT_FALSE(AddShortTitleLine(path, "Other"));
    platform::TextLines text;
    text.LoadFromFile(path);
    // The title goes after the data lines, which works because header lines are read anywhere in
    // the file. The extra parentheses keep the macro from splitting its arguments at the comma
    // inside the braces.
    EXPECT_EQ(text.Lines, (std::vector<std::string>{"310,Black,0,0,0,0", "# DO NOT DELETE THIS LINE Short Title=R"}));
}

// Colour components are bounded to what a colour holds, so the nearest-colour
// searches cannot overflow on a damaged range, blend or fabric file.
TEST(FlossRangeFile, ColourComponentsAreBoundedInEveryColourFile)
{
    // Unbounded, a red of 3000000 would give a squared difference near 9e12, far beyond 32 bits.
    // Within 0..255 the sum over three components is at most 3 * 255 * 255 = 195075.
    const DMCColourData thread = ReadThreadLine("1,Wild,3000000,-5,2147483647,0");
    EXPECT_EQ(std::tuple(thread.Red, thread.Green, thread.Blue), std::tuple(255, 0, 255));
    TweedColourData blend;
    std::string rest, reason;
    ASSERT_TRUE(ReadBlendLine("B1,x,-2147483648,99999999,7,0,0,0,", {thread}, blend, rest, reason));
    EXPECT_EQ(std::tuple(blend.Blend.Red, blend.Blend.Green, blend.Blend.Blue), std::tuple(0, 255, 7));
    // With no threads to snap to, the fabric keeps its own components, so the bounding shows:
    // -70000 becomes 0 and 400 becomes 255.
    const DMCColourData fabric = ReadFabricLine("F,Fabric,-70000,400,12", {});
    EXPECT_EQ(std::tuple(fabric.Red, fabric.Green, fabric.Blue), std::tuple(0, 255, 12));
}

namespace {

// The names of a range file of `bytes`, as the range editor's writer writes
// them again and the loader reads that file back: (read, written, read back).
std::tuple<std::vector<QString>, QByteArray, std::vector<QString>> NamesThroughTheWriter(const QByteArray& bytes)
{
    TempAppFolder folder;
    const QString path = folder.file("Seide.csv"), again = folder.file("Again.csv");
    QFile file(path);
    // EXPECT is used because ASSERT can only stand in a function returning void.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closing flushes the bytes to disk before the loader opens the same path.
    file.close();
    // Returns the whole range beside the names, since the writer below also needs its title and
    // skein.
    const auto names = [](const QString& from) {
        FlossRange range;
        EXPECT_TRUE(LoadFlossRangeFile(from, range));
        std::vector<QString> shown;
        for (const DMCColourData& t : range.Threads)
            shown.push_back(platform::TextFromStored(t.Name));
        return std::pair(shown, range);
    };
    const auto [read, range] = names(path);
    platform::TextLines text;
    text.Lines = FlossRangeFileLines(range.Title, range.Skein, range.Threads);
    text.SaveToFile(again);
    QFile written(again);
    EXPECT_TRUE(written.open(QIODevice::ReadOnly));
    return {read, written.readAll(), names(again).first};
}

} // namespace

// A thread's name in any script, from a Unicode range file, is read whole
// and written whole: in the program's 1252 range file after the UTF-8 mark,
// as it stores every text beyond 1252; a name 1252 holds is its bytes, as ever.
TEST(FlossRangeFile, ThreadNamesInAnyScriptAreReadAndWrittenWhole)
{
    const QString hebrew = QString::fromUtf8("אדום כהה"), cyrillic = QString::fromUtf8("Синий"),
                  latin = QString::fromUtf8("Rötlich");
    const QString lines = "1," + hebrew + ",200,10,10,657096,Comment\r\n2," + cyrillic +
                          ",10,12,190,12455946,Comment\r\n3," + latin + ",1,2,3,197121,Comment\r\n";
    // The same text with and without the UTF-8 mark: the loader must recognise it either way.
    for (const QByteArray& bytes : {QByteArray("\xEF\xBB\xBF") + lines.toUtf8(), lines.toUtf8()}) {
        const auto [read, written, back] = NamesThroughTheWriter(bytes);
        EXPECT_EQ(read, (std::vector<QString>{hebrew, cyrillic, latin}));
        EXPECT_EQ(back, read);
        // The leading "\n1," ties the match to the start of a data line, and the mark must stand
        // directly before the Hebrew name, inside the field.
        EXPECT_TRUE(written.contains("\n1,\xEF\xBB\xBF" + hebrew.toUtf8() + ",200,")) << written.toStdString();
        // The ö must be the single 1252 byte F6, with no mark before the name.
        EXPECT_TRUE(written.contains("\n3,R\xF6tlich,1,")) << written.toStdString();
    }
}

RC_GTEST_PROP(FlossRangeFile, AGeneratedThreadNameComesBackFromTheWrittenFile, ())
{
    const QString name = *GeneratedFileName();
    // The literal is split after the mark because a hex escape takes every hex digit that follows:
    // "\xBF1" would be read as one escape.
    const auto [read, written, back] =
        NamesThroughTheWriter("\xEF\xBB\xBF" "1," + name.toUtf8() + ",200,10,10,657096,Comment\r\n");
    // RC_ASSERT reports a failure to RapidCheck, which then looks for a simpler name that still
    // fails.
    RC_ASSERT(read == std::vector<QString>{name});
    RC_ASSERT(back == read);
}
