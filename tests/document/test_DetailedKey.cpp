// Skein estimates, thread totals in blend mode and the lines of the detailed key.
#include "tests/document/DocumentFixtures.h"
#include "document/DetailedKey.h"
#include "document/KeyPageColumns.h"
#include "document/KeyTextsCache.h"
#include "document/NameFitting.h"
#include "document/PageTables.h"
#include "platform/Numbers.h"
#include "platform/PathText.h"
#include <algorithm>
#include <tuple>
#include <gtest/gtest.h>

TEST(DetailedKey, StitchesPerSkein)
{
    ChartFixture f;
    struct Case {
        const char* count;
        int strands, holes, type, complexity, expected;
    } cases[] = {
        {"14", 1, 0, 0, 0, 1570}, {"14", 1, 0, 0, 1, 1174}, {"14", 1, 0, 0, 3, 469},
        {"14", 1, 0, 1, 0, 3140}, {"14", 0, 0, 0, 0, 3140}, {"28", 1, 1, 0, 0, 1570},
        {"14", -1, 0, 0, 0, 3140},   // no strand count selected: taken as one strand
        {"", 1, 0, 0, 0, 1009},      // no fabric count selected: 9
    };
    for (const Case& c : cases) {
        DocumentSource s = f.Source();
        s.FabricCountText = c.count;
        s.StrandsIndex = c.strands;
        s.HolesIndex = c.holes;
        s.StitchTypeIndex = c.type;
        s.Complexity = c.complexity;
        EXPECT_EQ(StitchesPerSkein(s), c.expected) << c.count << " " << c.strands << " " << c.complexity;
    }
}

TEST(DetailedKey, EstimateTexts)
{
    EXPECT_EQ(SkeinEstimateText(2000, 1570), "2  (1.3)");
    EXPECT_EQ(SkeinEstimateText(1570, 1570), "2  (1.1)");
    EXPECT_EQ(SkeinEstimateText(0, 1570), "1  (0.1)");
    EXPECT_EQ(LengthEstimateText(2000, 1570), "6115cm/ 200' 7.5\"");
    // 2225 cm is 875.98 inches: rounded to 876, a whole 73 feet, not 72' 12".
    EXPECT_EQ(LengthEstimateText(4449, 9600), "2225cm/ 73' 0\"");
    platform::SetDecimalSeparator(',');
    EXPECT_EQ(LengthEstimateText(2000, 1570), "6115cm/ 200' 7,5\"");
    platform::SetDecimalSeparator('.');
}

TEST(DetailedKey, NameFitting)
{
    const auto width = [](const QString& s) { return int(s.size()) * 10; };
    EXPECT_EQ(FitName("Red", 30, width), "Red");
    EXPECT_EQ(FitName("Very Dark Red", 100, width), "Very Da...");   // ten characters with the dots
    EXPECT_EQ(FitName("Red", 20, width), "...");
    // A name beyond 1252, kept after the UTF-8 mark, loses whole letters.
    EXPECT_EQ(FitName(platform::StoredText(QString::fromUtf8("שלום עולם")), 60, width).toStdString(), "שלו...");
}

// No name wider than the heading: the heading sets the name column and is
// written whole, at every margin and font size (the PDF measures in mm, so
// the columns' sums round).
TEST(DetailedKey, HeadingThatSetsTheNameColumnFitsIt)
{
    for (const double left : {0.0, 10.0, 12.7, 25.4})
        for (int size = 6; size <= 18; ++size) {
            SCOPED_TRACE(std::to_string(left) + " mm, " + std::to_string(size) + " pt");
            const double em = size * 0.556 * 25.4 / 72;
            const auto width = [em](const auto& s) { return double(KeyText(s).size()) * em; };
            KeyPageInput in;
            in.Left = left;
            in.Right = left + 400;
            in.FontSize = size;
            in.RangeTitle = "DMC";
            in.Names = {"Red", "Ecru"};
            const KeyPageLayout k = LayOutKeyPage(in, size, width);
            EXPECT_EQ(FitHeading(k.NameHeading, k.NameRoom(), width).toStdString(), "DMC Name");
        }
}

TEST(DetailedKey, ThreadTotalsInBlendMode)
{
    // Each thread of a blend serves half its stitches, rounded up: an even
    // count is shared exactly.
    for (const auto& [blend, half] : {std::pair(101, 51), std::pair(100, 50), std::pair(1, 1), std::pair(0, 0)}) {
        SCOPED_TRACE("a blend of " + std::to_string(blend) + " stitches");
        ChartFixture f;
        f.MakeBlendMode();
        f.UsedThreads[2].Count = blend;   // the blend of Ecru and 5
        f.KeyXRef.push_back({BlendXRef::RangeThread, "Ecru", "Ecru", 2});   // Ecru also on its own
        DMCColourData ecru = f.RangeThreads[2];
        ecru.Count = 7;
        f.UsedThreads.push_back(ecru);
        DocumentSource s = f.Source();
        s.UseBlends = true;
        const std::vector<usedcolour> totals = ThreadTotals(s);
        // Ecru, 5, 310, 321 and the colour of no range thread (the key's 820):
        // the unused and the unstitched fabric's thread left out.
        ASSERT_EQ(totals.size(), 5u);
        EXPECT_EQ(f.RangeThreads[size_t(totals[0].RangeIndex)].Number, "Ecru");
        EXPECT_EQ(totals[0].Count, half + 7);
        EXPECT_EQ(totals[0].UsedIndex, 5);
        EXPECT_EQ(totals[1].Count, half);
        EXPECT_EQ(totals[1].UsedIndex, -1);
    }
}

TEST(DetailedKey, PageLines)
{
    ChartFixture f;
    f.UsedThreads[3].Name = std::string(200, 'W');   // far wider than half a page allows
    DocumentSource s = f.Source();
    RecordingPage page(794, 1123);
    platform::Canvas canvas(&page, 96);
    DrawDetailedKey(canvas, 794, 1123, 0, 10, s);
    EXPECT_TRUE(page.Has("Ref#"));
    EXPECT_TRUE(page.Has("DMC Name"));
    EXPECT_TRUE(page.Has("Approx Number of Skeins"));
    // The fabric is not listed: the first line is entry 1.
    const int first = page.Find("1").front().Y;
    EXPECT_EQ(page.Find("Red").front().Y, first);
    EXPECT_FALSE(page.Has("White"));
    EXPECT_TRUE(page.Has("160"));                 // the red entry's stitches
    EXPECT_TRUE(page.Has("1  (0.2)"));            // 160 / 1570 skeins
    // The long name ends in "..." and the count column moved left to stay on the page.
    bool shortened = false;
    for (const RecordingPage::Text& t : page.Texts)
        shortened |= t.Value.startsWith("WWW") && t.Value.endsWith("...");
    EXPECT_TRUE(shortened);
    const int estimate = page.Find("Approx Number of Skeins").front().X;
    EXPECT_LE(estimate + canvas.TextWidth("Approx Number of Skeins"), 794);

    // The PDF's preview shows the estimate as the PDF writes it.
    RecordingPage previewed(794, 1123);
    platform::Canvas previewCanvas(&previewed, 96);
    DrawDetailedKey(previewCanvas, 794, 1123, 0, 10, s, {0, true});
    EXPECT_TRUE(previewed.Has("1 or 0.2"));
    EXPECT_FALSE(previewed.Has("1  (0.2)"));

    // A page beyond the section draws nothing.
    RecordingPage empty(794, 1123);
    platform::Canvas emptyCanvas(&empty, 96);
    DrawDetailedKey(emptyCanvas, 794, 1123, 1, 10, s);
    EXPECT_TRUE(empty.Texts.empty());
}

// Pages that measure only the widest numbers and names the key keeps for
// their canvas set every text where the pages measuring the whole key do: at
// each font size, on wide and narrow pages where the text is set smaller, on
// the key's pages and the totals pages, at screen and printer resolution.
TEST(DetailedKey, PagesWithTheWidestTextsKeptAreLaidOutAsBefore)
{
    ChartFixture f;
    f.MakeBlendMode();
    // The first is the wider at the key's sizes, the second at two points.
    const std::string names[] = {std::string(60, 'i'), std::string(14, 'W'), "Light Moss Green",
                                 "Very Dark Antique Violet Grey", "Ill", "MMMMMMMMMMM mmm"};
    for (size_t i = 0; i < f.UsedThreads.size(); ++i)
        f.UsedThreads[i].Name = names[i % std::size(names)];
    for (size_t i = 0; i < f.RangeThreads.size(); ++i)
        f.RangeThreads[i].Name = names[(i + 3) % std::size(names)];
    f.UsedThreads.back().Number = "1111111";
    f.UsedThreads.front().Number = "WWW";
    using Placed = std::tuple<QString, int, int>;
    const auto drawn = [](const RecordingPage& page) {
        std::vector<Placed> texts;
        for (const RecordingPage::Text& t : page.Texts)
            texts.emplace_back(t.Value, t.X, t.Y);
        return texts;
    };
    KeyTextsCache widest;   // one for every case: another font or resolution measures again
    for (const bool blends : {false, true})
        for (const int dpi : {96, 300})
            for (const int fontSize : {6, 12, 24})
                for (const int width : {794, 520, 330, 200, 160, 130, 110}) {
                    f.Definition.ChartFontSize = fontSize;
                    DocumentSource s = f.Source();
                    s.UseBlends = blends;
                    const int w = width * dpi / 96, h = 1123 * dpi / 96;
                    const KeyPageStyle twoRows{2, false};
                    for (int pageIndex = 0; pageIndex < 6; ++pageIndex) {
                        SCOPED_TRACE(testing::Message() << "blends " << blends << ", dpi " << dpi << ", font "
                                                        << fontSize << ", width " << width << ", page " << pageIndex);
                        RecordingPage whole(w, h, dpi), kept(w, h, dpi);
                        platform::Canvas wholeCanvas(&whole, dpi), keptCanvas(&kept, dpi);
                        DrawDetailedKey(wholeCanvas, w, h, pageIndex, 10, s, twoRows);
                        DrawDetailedKey(keptCanvas, w, h, pageIndex, 10, s, twoRows, &widest);
                        EXPECT_EQ(drawn(kept), drawn(whole));
                    }
                }
}

TEST(DetailedKey, TotalsPagesFollowTheKeyInBlendMode)
{
    ChartFixture f;
    f.MakeBlendMode();
    DocumentSource s = f.Source();
    s.UseBlends = true;
    RecordingPage page(794, 1123);
    platform::Canvas canvas(&page, 96);
    DrawDetailedKey(canvas, 794, 1123, 0, 10, s);
    EXPECT_TRUE(page.Has("DMC Name/Blend Options"));
    EXPECT_TRUE(page.Has("Approx Length Used"));
    RecordingPage totals(794, 1123);
    platform::Canvas totalsCanvas(&totals, 96);
    DrawDetailedKey(totalsCanvas, 794, 1123, 1, 10, s);
    EXPECT_TRUE(totals.Has("#"));
    EXPECT_TRUE(totals.Has("Light Driftwood"));   // a thread used only in a blend
    EXPECT_TRUE(totals.Has("Ecru"));
    EXPECT_FALSE(totals.Has("Snow White"));       // unused
    EXPECT_EQ(totals.Find("4").size(), 2u);       // line 4 (321) and the navy entry's reference 4
    EXPECT_TRUE(totals.Has("1  (0.1)"));
    RecordingPage previewed(794, 1123);
    platform::Canvas previewCanvas(&previewed, 96);
    DrawDetailedKey(previewCanvas, 794, 1123, 1, 10, s, {0, true});
    EXPECT_TRUE(previewed.Has("1  or 0.1"));      // as the PDF's totals write it
}

// A key of a hundred thousand entries and more: each Ref# number of the
// printed key is drawn whole before the Shape column, whatever its digits.
TEST(DetailedKey, RefNumbersOfEveryWidthEndBeforeTheShapes)
{
    for (const int entries : {5, 1000, 100001}) {
        SCOPED_TRACE(entries);
        ChartFixture f;
        while (int(f.UsedThreads.size()) < entries) {
            DMCColourData unknown;
            unknown.Number = unknown.Name = "Unknown";
            unknown.Colour = 0x010000 + int32_t(f.UsedThreads.size());   // on no stitch of the chart
            f.UsedThreads.push_back(unknown);
        }
        const DocumentSource s = f.Source();
        RecordingPage measure(794, 1123);
        platform::Canvas measuring(&measure, 96);
        const int rows = DetailedKeyRowsPerPage(measuring, 1123, 10, s);
        // The page of the last entry (the unstitched fabric may have no line).
        std::vector<RecordingPage::Text> ref, shape;
        for (int page = std::max(0, (entries - 1) / rows - 1); ref.empty() && page <= (entries - 1) / rows; ++page) {
            RecordingPage last(794, 1123);
            {
                platform::Canvas canvas(&last, 96);
                DrawDetailedKey(canvas, 794, 1123, page, 10, s);
            }
            ref = last.Find(QString::number(entries - 1));
            shape = last.Find("Shape");
        }
        ASSERT_FALSE(ref.empty());
        ASSERT_FALSE(shape.empty());
        EXPECT_LE(ref.front().Right, shape.front().X);
    }
}

// The unstitched fabric's empty cell, rows packed without a gap and drawn
// large: its edge stays in its own row, clear of the headings above.
TEST(DetailedKey, FabricCellStaysInItsRow)
{
    ChartFixture f;
    BackStitchData white;
    white.EndX = 10;
    white.Colour = FixtureWhite;
    f.BackStitches = {white};
    f.UsedThreads[0].Count += 10;
    DocumentSource s = f.Source();
    s.CellSize = 40;
    RecordingPage page(794, 1123);
    platform::Canvas canvas(&page, 96);
    DrawDetailedKey(canvas, 794, 1123, 0, 0, s);
    const int refX = page.Find("Ref#").front().X;
    int rowTop = -1;
    for (const RecordingPage::Text& t : page.Find("0"))
        if (t.X == refX)
            rowTop = t.Y;
    ASSERT_GT(rowTop, page.Find("Ref#").front().Y);
    // Below the headings' tops (the page's own fills start above them).
    const int headings = page.Find("Ref#").front().Y;
    for (const RecordingPage::Drawing& d : page.Drawings) {
        if (d.Kind != std::string("text") && d.Bounds.top() > headings) {
            EXPECT_GE(d.Bounds.top(), rowTop) << d.Kind << " at " << d.Bounds.left() << "," << d.Bounds.top();
        }
    }
}

TEST(DetailedKey, UnstitchedFabricListsOnlyItsBackStitches)
{
    // White back stitches on the unstitched white fabric: 10 cells at two
    // strands take 20 stitches of thread, which the key adds to the fabric's count.
    ChartFixture f;
    BackStitchData white;
    white.EndX = 10;
    white.Colour = FixtureWhite;
    white.NumberOfThreads = 2;
    f.BackStitches = {white};
    const int32_t cells = f.UsedThreads[0].Count;
    f.UsedThreads[0].Count += 20;

    struct Case {
        bool blends;
        int32_t fabricKind;
    } cases[] = {{false, BlendXRef::Fabric}, {true, BlendXRef::Fabric}, {true, BlendXRef::RangeThread}};
    for (const Case& c : cases) {
        ChartFixture g = f;
        if (c.blends) {
            g.MakeBlendMode();
            g.KeyXRef[0].Kind = c.fabricKind;   // a range thread's index 0 is "3865", white
        }
        DocumentSource s = g.Source();
        s.UseBlends = c.blends;
        EXPECT_EQ(StitchedCount(s, 0), 20);
        EXPECT_EQ(StitchedCount(s, 1), g.UsedThreads[1].Count);

        // The fabric's line comes first, with the thread of its back stitches only.
        RecordingPage page(794, 1123);
        platform::Canvas canvas(&page, 96);
        DrawDetailedKey(canvas, 794, 1123, 0, 10, s);
        ASSERT_TRUE(page.Has("White"));
        const int y = page.Find("White").back().Y;
        EXPECT_EQ(page.Find("0").front().Y, y);
        EXPECT_TRUE(page.Has("20"));
        EXPECT_FALSE(page.Has(QString::number(cells + 20)));
        if (!c.blends)
            continue;
        // In the totals the fabric's thread is listed as the key lists it, with the same 20 stitches.
        const std::vector<usedcolour> totals = ThreadTotals(s);
        const auto fabric = std::find_if(totals.begin(), totals.end(),
                                         [&](const usedcolour& u) { return u.UsedIndex == 0; });
        ASSERT_NE(fabric, totals.end());
        EXPECT_EQ(fabric->Count, 20);
        EXPECT_EQ(ThreadRowEntry(s, fabric->RangeIndex, fabric->UsedIndex)->Number, "White");
        EXPECT_EQ(CountThreadRows(s), int(totals.size()));
    }

    // Without back stitches the unstitched fabric takes no thread at all.
    const ChartFixture bare;
    DocumentSource s = bare.Source();
    EXPECT_EQ(StitchedCount(s, 0), 0);
    RecordingPage page(794, 1123);
    platform::Canvas canvas(&page, 96);
    DrawDetailedKey(canvas, 794, 1123, 0, 10, s);
    EXPECT_FALSE(page.Has("White"));
}
