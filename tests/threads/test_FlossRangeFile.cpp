#include "support/TempAppFolder.h"
#include "threads/BlendFile.h"
#include "threads/FabricFile.h"
#include "threads/FlossRangeFile.h"
#include "platform/Numbers.h"
#include "platform/TextLines.h"
#include <gtest/gtest.h>
#include <tuple>

TEST(FlossRangeFile, HeaderKeysAnywhereWithDefaults)
{
    skeindata skein;
    std::string title = "DMC";
    EXPECT_FALSE(ReadRangeHeaderLine("# a comment", skein, title));
    EXPECT_EQ(title, "DMC");
    EXPECT_TRUE(ReadRangeHeaderLine("# DO NOT DELETE THIS LINE Short Title=Mine ", skein, title));
    EXPECT_EQ(title, "Mine ");   // texts as they stand, blanks included
    ReadRangeHeaderLine("# DO NOT DELETE THIS LINE CanBeBlended=0", skein, title);
    EXPECT_FALSE(skein.CanBeBlended);
    ReadRangeHeaderLine("# DO NOT DELETE THIS LINE SkeinLengthmm=lots", skein, title);
    EXPECT_EQ(skein.SkeinLengthmm, 8000);   // not an integer: the key's default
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
    platform::SetDecimalSeparator('.');
    // The value is the rest after the line's first "=", for every key the line holds.
    ReadRangeHeaderLine("# SkeinName=StitchName=", skein, title);
    EXPECT_EQ(skein.SkeinName, "StitchName=");
    EXPECT_EQ(skein.StitchName, "StitchName=");
}

TEST(FlossRangeFile, DataLinesReadByTheFieldRules)
{
    const DMCColourData black = ReadThreadLine("310,Black,0,0,0,0");
    EXPECT_EQ(black.Number, "310");
    EXPECT_EQ(black.AnchorNumber, "");
    EXPECT_TRUE(black.Dark);
    EXPECT_EQ(ReadThreadLine("310,Black,0,0,0,0,402,x").AnchorNumber, "402");

    const DMCColourData empty = ReadThreadLine("");
    EXPECT_EQ(empty.Number, "");
    EXPECT_EQ(empty.Colour, 0);
    EXPECT_TRUE(empty.Dark);

    // The colour value is taken as written, not computed; 101 is not dark.
    const DMCColourData red = ReadThreadLine("666,Red,101,0,0,12345");
    EXPECT_EQ(red.Colour, 12345);
    EXPECT_FALSE(red.Dark);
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
    EXPECT_FALSE(AddShortTitleLine(path, "Other"));
    platform::TextLines text;
    text.LoadFromFile(path);
    EXPECT_EQ(text.Lines, (std::vector<std::string>{"310,Black,0,0,0,0", "# DO NOT DELETE THIS LINE Short Title=R"}));
}

// Colour components are bounded to what a colour holds, so the nearest-colour
// searches cannot overflow on a damaged range, blend or fabric file.
TEST(FlossRangeFile, ColourComponentsAreBoundedInEveryColourFile)
{
    const DMCColourData thread = ReadThreadLine("1,Wild,3000000,-5,2147483647,0");
    EXPECT_EQ(std::tuple(thread.Red, thread.Green, thread.Blue), std::tuple(255, 0, 255));
    TweedColourData blend;
    std::string rest, reason;
    ASSERT_TRUE(ReadBlendLine("B1,x,-2147483648,99999999,7,0,0,0,", {thread}, blend, rest, reason));
    EXPECT_EQ(std::tuple(blend.Blend.Red, blend.Blend.Green, blend.Blend.Blue), std::tuple(0, 255, 7));
    const DMCColourData fabric = ReadFabricLine("F,Fabric,-70000,400,12", {});
    EXPECT_EQ(std::tuple(fabric.Red, fabric.Green, fabric.Blue), std::tuple(0, 255, 12));
}
