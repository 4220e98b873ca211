/*
 * Loads thread ranges from a temporary application folder and checks the threads, fabric colours,
 * blends and messages that result. Most tests set the list of range files and the current range,
 * call LoadThreadRange, and then look at the catalogue and at the messages the scripted responder
 * recorded. Small fixtures cover lines left out, missing files and a range that cannot be blended.
 * The supplied ranges are loaded as well, and their blend files are compared with freshly
 * calculated blends.
 */
#include "support/ScriptedResponder.h"
#include "support/TempAppFolder.h"
#include "threads/BlendFile.h"
#include "threads/BlendGenerator.h"
#include "threads/FlossRangeFile.h"
#include "threads/ThreadCatalogue.h"
#include "platform/PathText.h"
#include "platform/TextLines.h"
#include <QFile>
#include <gtest/gtest.h>

namespace {

// A temporary application folder holding the named fixtures of tests/data/threads.
struct Fixture {
    // Declared before the catalogue, so the folder exists first and is removed last.
    TempAppFolder folder;
    ThreadCatalogue catalogue;
    explicit Fixture(std::initializer_list<const char*> names)
    {
        for (const char* n : names)
            QFile::copy(QString(CHART_TEST_DATA "/threads/") + n, folder.file(n));
    }
    // Range 3 is `base` in the folder.
    void useRange(const char* base)
    {
        // The supplied files take places 0 to 2, so the one added next is range 3. Its name has no
        // extension: "Tiny" leads to both Tiny.csv and TinyBlend.csv.
        catalogue.RangeFiles = ThreadCatalogue::SuppliedRangeFiles();
        catalogue.RangeFiles.push_back(platform::Utf8Path(folder.file(base)));
        catalogue.CurrentRange = 3;
    }
};

} // namespace

TEST(ThreadCatalogue, LoadsRangeFabricsAndBlends)
{
    Fixture f({"Tiny.csv", "TinyBlend.csv", "background.csv"});
    f.useRange("Tiny");
    ScriptedResponder r;
    r.Answer(platform::IDOK);
    EXPECT_TRUE(f.catalogue.LoadThreadRange());

    const ThreadCatalogue& c = f.catalogue;
    EXPECT_EQ(c.RangeTitle, "Tiny");
    EXPECT_EQ(c.Skein.SkeinLengthmm, 9000);
    ASSERT_EQ(c.RangeThreads.size(), 4u);

    ASSERT_EQ(c.FabricColours.size(), 3u);
    // Fabric colours are replaced by the nearest thread colour. Here 16317436 = 252 + 256 x 251 +
    // 65536 x 248, a slightly warm white.
    EXPECT_EQ(c.FabricColours[0].Colour, 16317436);   // white snapped to the White thread
    EXPECT_EQ(c.FabricColours[1].Name, "Ecru");        // five fields: the thread's colour
    EXPECT_EQ(c.FabricColours[1].Colour, 16317436);
    EXPECT_EQ(c.FabricColours[2].Colour, 1053982);     // red lies nearest to 3371
    EXPECT_TRUE(c.FabricColours[2].Dark);
    EXPECT_EQ(c.FabricColours[2].AnchorNumber, "R1");

    ASSERT_EQ(c.RangeBlends.size(), 4u);   // the line naming thread 9 is left out
    EXPECT_EQ(c.RangeBlends[0].Blend.Name, "Blend 310 + 3371");
    EXPECT_EQ(c.RangeBlends[1].Blend.Name, "Blend 939 + 3371 or 939 + White");
    // Each pair holds two positions in RangeThreads, counted from 0, and a blend may have several
    // pairs.
    EXPECT_EQ(c.RangeBlends[2].Pairs, (std::vector<QPoint>{{0, 3}, {1, 0}}));
    EXPECT_EQ(c.RangeBlends[3].Pairs, (std::vector<QPoint>{{2, 3}}));   // no final comma

    ASSERT_EQ(r.messages().size(), 1u);
    EXPECT_EQ(r.messages()[0].Caption, "Blend Error");
    // Says why, in the user's words.
    EXPECT_EQ(r.messages()[0].Text, "Blend 5 of the blend file " + f.folder.file("TinyBlend.csv") +
                                        " was left out: it names thread 9, and the range has 4 threads (0 to 3)."
                                        "\n\nIts line: 310+9999,beyond the range,1,1,1,65793,0,9,");
    EXPECT_EQ(r.messages()[0].Flags, unsigned(platform::MB_OKCANCEL));
}

TEST(ThreadCatalogue, MissingFilesAreReportedByName)
{
    Fixture f({});
    f.useRange("Gone");
    f.catalogue.RangeTitle = "Old";
    // Old values are planted so that the checks can tell what a failed load keeps from what it
    // resets.
    f.catalogue.RangeThreads = {ReadThreadLine("310,Black,0,0,0,0")};
    f.catalogue.Skein.SkeinLengthmm = 1;
    ScriptedResponder r;
    // The second message is answered with Cancel, and the third still appears: Cancel does not
    // stop the rest of the loading.
    r.Answer(platform::IDOK).Answer(platform::IDCANCEL).Answer(platform::IDOK);
    EXPECT_FALSE(f.catalogue.LoadThreadRange());

    const auto m = r.messages();
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[0].Text, "Thread Colour List (" + f.folder.file("Gone.csv") + ") not found in the application directory");
    EXPECT_EQ(m[1].Text, "Background Fabric Colour List (background.csv) not found in the application directory");
    EXPECT_EQ(m[2].Text, "List of Blending Colours (" + f.folder.file("GoneBlend.csv") +
                             ") not found in the application directory");
    for (const auto& s : m) {
        EXPECT_EQ(s.Caption, "Error");
        EXPECT_EQ(s.Flags, unsigned(platform::MB_ICONERROR | platform::MB_OKCANCEL));
    }
    // The previous threads and title stay; the settings are the defaults.
    EXPECT_EQ(f.catalogue.RangeTitle, "Old");
    EXPECT_EQ(f.catalogue.RangeThreads.size(), 1u);
    // The planted length of 1 is gone, so the settings are reset even when the range file is
    // missing, unlike the title and the threads.
    EXPECT_EQ(f.catalogue.Skein.SkeinLengthmm, 8000);
    EXPECT_TRUE(f.catalogue.RangeBlends.empty());

    // Without fabric colours the chart's fabric is plain white.
    f.catalogue.SelectFirstFabric();
    EXPECT_EQ(f.catalogue.SelectedFabric.Colour, 0xFFFFFF);
}

TEST(ThreadCatalogue, UnblendableRangeReadsNoBlends)
{
    Fixture f({"Unblendable.csv", "UnblendableBlend.csv", "background.csv"});
    f.useRange("Unblendable");
    // Two blends are planted, so the empty list below shows that they were cleared. The blend file
    // is in the folder, so it is the range's setting that keeps it from being read.
    f.catalogue.RangeBlends.resize(2);
    EXPECT_TRUE(f.catalogue.LoadThreadRange());   // no message at all
    EXPECT_FALSE(f.catalogue.Skein.CanBeBlended);
    EXPECT_TRUE(f.catalogue.RangeBlends.empty());
    f.catalogue.SelectFirstFabric();
    EXPECT_EQ(f.catalogue.SelectedFabric.Name, "White");
}

TEST(ThreadCatalogue, ABlendFileThatNoLongerFitsIsReportedBriefly)
{
    Fixture f({"Short.csv", "ShortBlend.csv", "background.csv"});
    f.useRange("Short");
    ScriptedResponder r;
    r.Answer(platform::IDOK).Answer(platform::IDOK).Answer(platform::IDOK).Answer(platform::IDOK);
    f.catalogue.LoadThreadRange();
    const auto m = r.messages();
    // Six lines are bad: the first three get a message each, and the last message counts the other
    // three, so a file that fits badly does not raise a box for every line.
    ASSERT_EQ(m.size(), 4u);
    EXPECT_TRUE(m[0].Text.startsWith("Blend 1 of the blend file")) << m[0].Text.toStdString();
    EXPECT_TRUE(m[0].Text.endsWith("Its line: a+b,x,1,1,1,65793,0,5,")) << m[0].Text.toStdString();
    EXPECT_TRUE(m[2].Text.startsWith("Blend 3 of")) << m[2].Text.toStdString();
    EXPECT_EQ(m[3].Text, "3 more lines of " + f.folder.file("ShortBlend.csv") +
                             " could not be read: their blends were left out.");
    for (const auto& s : m)
        EXPECT_EQ(s.Caption, "Blend Error");
    // The one good line is kept although the others fail.
    ASSERT_EQ(f.catalogue.RangeBlends.size(), 1u);
    EXPECT_EQ(f.catalogue.RangeBlends[0].Blend.Name, "Blend 310 + White");
}

TEST(ThreadCatalogue, UnknownCurrentRangeLoadsTheFirstRange)
{
    TempAppFolder folder(true);
    ThreadCatalogue c;
    c.RangeFiles = ThreadCatalogue::SuppliedRangeFiles();
    c.CurrentRange = 9;
    EXPECT_TRUE(c.LoadThreadRange());
    // The number itself is set back to 0, so the catalogue's current range matches the threads it
    // holds.
    EXPECT_EQ(c.CurrentRange, 0);
    EXPECT_EQ(c.RangeThreads.size(), 489u);
}

TEST(ThreadCatalogue, SuppliedRangesLoadWithTheirBlends)
{
    TempAppFolder folder(true);
    ThreadCatalogue c;
    c.RangeFiles = ThreadCatalogue::SuppliedRangeFiles();
    struct Expect {
        const char* Title;
        size_t Threads;
        const char* First;
        const char* Last;
        int32_t White;   // the white fabric snapped to the range's whitest thread
    };
    // The rows stand in the order of SuppliedRangeFiles, as the loop uses one index for both. In
    // the third row the whitest thread is not pure white, so the fabric takes that thread's 253,
    // 251, 255.
    const Expect expected[] = {{"DMC", 489, "B5200", "3866", 0xFFFFFF},
                                {"DMC", 19, "B5200", "310", 0xFFFFFF},
                                {"Anchor", 445, "1", "9575", 253 + 256 * 251 + 65536 * 255}};
    for (int range = 0; range < 3; ++range) {
        SCOPED_TRACE(range);
        c.CurrentRange = range;
        ASSERT_TRUE(c.LoadThreadRange());   // and no message
        EXPECT_EQ(c.RangeTitle, expected[range].Title);
        // This has to stop the test on a mismatch, because front and back below must not be called
        // on an empty list.
        ASSERT_EQ(c.RangeThreads.size(), expected[range].Threads);
        EXPECT_EQ(c.RangeThreads.front().Number, expected[range].First);
        EXPECT_EQ(c.RangeThreads.back().Number, expected[range].Last);
        EXPECT_GT(c.RangeBlends.size(), 0u);
        EXPECT_EQ(c.FabricColours.front().Name, "White");
        EXPECT_EQ(c.FabricColours.front().Colour, expected[range].White);
    }
    // The loop ended on range 2, so range 0 is loaded again before its Anchor numbers are read.
    c.CurrentRange = 0;
    c.LoadThreadRange();
    EXPECT_EQ(c.RangeThreads[0].AnchorNumber, "1");
    EXPECT_EQ(c.RangeThreads[3].AnchorNumber, "");   // DMC 01 has no published equivalent
}

TEST(ThreadCatalogue, ShippedBlendFilesEqualAFreshGeneration)
{
    // Each supplied blend file must match, line for line, what the generator makes of its range
    // with the default limits. A change to the generator, those limits, the blend writer or a
    // supplied range file can therefore mean writing these files anew.
    for (const char* base : {"DMCCottonFloss", "DMCMonochromeFloss", "AnchorFloss"}) {
        SCOPED_TRACE(base);
        const std::string rangeName = std::string(base) + ".csv";
        platform::TextLines range, blends;
        range.LoadFromFile(QString(CHART_RESOURCES "/") + base + ".csv");
        blends.LoadFromFile(QString(CHART_RESOURCES "/") + base + "Blend.csv");
        const FlossRange read = ReadFlossRangeLines(range.Lines);
        // Comparing inside EXPECT_TRUE keeps a failure short; EXPECT_EQ would print the contents
        // of both lists.
        EXPECT_TRUE(WriteBlendFileLines(rangeName, CalculateBlends(read.Threads, BlendLimits())) == blends.Lines);
    }
}
