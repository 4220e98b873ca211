// Stitches per key entry and page, range threads per page in blend mode, the
// sort by thread number, the key table layouts and the detailed key's pages.
#include "document/DetailedKey.h"
#include "document/PageTables.h"
#include "document/StitchInfoPage.h"
#include "document/ThreadsPerPage.h"
#include "tests/document/DocumentFixtures.h"
#include <algorithm>
#include <gtest/gtest.h>

namespace {

pagegrid Grid(int across, int down, int width = 40, int height = 30)
{
    pagegrid g;
    g.StitchesAcross = across;
    g.StitchesDown = down;
    g.PagesAcross = width / across + (width % across ? 1 : 0);
    g.PagesDown = height / down + (height % down ? 1 : 0);
    return g;
}

// Row e of the table, one count for every chart page.
std::vector<int32_t> PageRow(const PageTables& t, int e)
{
    std::vector<int32_t> row;
    for (int p = 0; p < t.PageStitchCounts.Pages(); ++p)
        row.push_back(t.PageStitchCounts.Count(e, p));
    return row;
}

} // namespace

TEST(PageTables, StitchesPerEntryAndPage)
{
    ChartFixture f;
    PageTables t;
    CountPageStitches(t, f.Source(), Grid(30, 20));
    ASSERT_EQ(t.PageStitchCounts.Entries(), 5);
    // Page order: row by row. Red band on pages 1 and 2, green on 1 and 3,
    // blue and navy on the narrow right-hand pages.
    EXPECT_EQ(PageRow(t, 1), (std::vector<int32_t>{120, 40, 0, 0}));
    EXPECT_EQ(PageRow(t, 2), (std::vector<int32_t>{80, 0, 20, 0}));
    EXPECT_EQ(PageRow(t, 3), (std::vector<int32_t>{0, 32, 0, 20}));
    EXPECT_EQ(PageRow(t, 4), (std::vector<int32_t>{0, 0, 0, 16}));
    for (int e = 0; e < 5; ++e) {
        int32_t sum = 0;
        for (int32_t v : PageRow(t, e))
            sum += v;
        EXPECT_EQ(sum, f.UsedThreads[size_t(e)].Count) << e;
    }
    EXPECT_TRUE(t.PageRangeThreads.empty());

    // One page: each entry's single value is its count.
    CountPageStitches(t, f.Source(), Grid(40, 30));
    EXPECT_EQ(PageRow(t, 0), (std::vector<int32_t>{f.UsedThreads[0].Count}));
}

TEST(PageTables, ThreadNumberOrder)
{
    std::vector<std::string> numbers = {"5", "310", "Ecru", "B5200", "3865"};
    SortByThreadNumber(numbers, [](const std::string& n) -> const std::string& { return n; });
    EXPECT_EQ(numbers, (std::vector<std::string>{"B5200", "Ecru", "5", "310", "3865"}));
}

TEST(PageTables, RangeThreadsPerPageInBlendMode)
{
    ChartFixture f;
    f.MakeBlendMode();
    DocumentSource s = f.Source();
    s.UseBlends = true;
    PageTables t;
    CountPageStitches(t, s, Grid(30, 20));
    // Used: 321 (red alone), 310 (navy alone), Ecru and 5 (in the green blend).
    // The unstitched fabric uses no thread; the unknown blue none either.
    std::vector<std::string> rows;
    for (const blenddataxref& x : t.BlendComponents)
        rows.push_back(f.RangeThreads[size_t(x.RangeIndex)].Number);
    EXPECT_EQ(rows, (std::vector<std::string>{"Ecru", "5", "310", "321"}));
    ASSERT_EQ(t.PageRangeThreads.size(), 4u);
    EXPECT_EQ(t.PageRangeThreads[0], (std::vector<bool>{true, false, true, false}));   // Ecru: green pages
    EXPECT_EQ(t.PageRangeThreads[2], (std::vector<bool>{false, false, false, true}));  // 310: navy's page
    EXPECT_FALSE(t.BlendComponents[0].InKey);    // a blend makes neither thread a key entry
    EXPECT_TRUE(t.BlendComponents[3].InKey);
    EXPECT_EQ(t.BlendComponents[3].KeyIndex, 1);

    // A stitched background uses the range thread of the fabric's colour.
    s.Background = true;
    CountPageStitches(t, s, Grid(30, 20));
    ASSERT_EQ(t.BlendComponents.size(), 5u);
    EXPECT_EQ(f.RangeThreads[size_t(t.BlendComponents[4].RangeIndex)].Number, "3865");
    EXPECT_EQ(t.BlendComponents[4].KeyIndex, 0);
    EXPECT_EQ(CountUsedRangeThreads(s), 5);
}

TEST(PageTables, FabricIsTheThreadTheKeyShowsOnEveryPageItsStitchesAre)
{
    // The fabric White in a range whose thread White is not of the fabric's
    // colour, which another thread, 3865, has exactly. A back stitch in the
    // fabric's thread lies on the last page only, one in 310 (navy) on the first.
    ChartFixture f;
    f.MakeBlendMode();
    DMCColourData white;
    white.Number = white.Name = "White";
    white.Colour = 0xF8FBFC;
    f.RangeThreads.push_back(white);
    BackStitchData fabricStitch;
    fabricStitch.StartX = 32;
    fabricStitch.EndX = 35;
    fabricStitch.StartY = fabricStitch.EndY = 25;
    fabricStitch.ThreadIndex = 0;
    fabricStitch.NumberOfThreads = 2;
    BackStitchData navyStitch = fabricStitch;
    navyStitch.StartX = 2;
    navyStitch.EndX = 5;
    navyStitch.StartY = navyStitch.EndY = 2;
    navyStitch.ThreadIndex = 4;
    f.BackStitches = {fabricStitch, navyStitch};

    struct Case {
        bool Background;
        std::vector<bool> WhitePages;
    };
    const Case cases[] = {
        {false, {false, false, false, true}},   // the fabric's back stitches only
        {true, {true, true, true, true}},       // its stitched cells on every page
    };
    for (const Case& c : cases) {
        DocumentSource s = f.Source();
        s.UseBlends = true;
        s.Background = c.Background;
        PageTables t;
        CountPageStitches(t, s, Grid(30, 20));
        std::vector<std::string> rows;
        for (const blenddataxref& x : t.BlendComponents)
            rows.push_back(f.RangeThreads[size_t(x.RangeIndex)].Number);
        const auto row = std::find(rows.begin(), rows.end(), "White");
        ASSERT_NE(row, rows.end()) << c.Background;
        EXPECT_EQ(std::count(rows.begin(), rows.end(), "3865"), 0) << c.Background;
        EXPECT_EQ(t.PageRangeThreads[size_t(row - rows.begin())], c.WhitePages) << c.Background;
        const auto navy = std::find(rows.begin(), rows.end(), "310");
        ASSERT_NE(navy, rows.end());
        EXPECT_EQ(t.PageRangeThreads[size_t(navy - rows.begin())], (std::vector<bool>{true, false, false, true}));

        // The totals buy the thread the key shows, with the fabric's symbol.
        const std::vector<usedcolour> totals = ThreadTotals(s);
        const auto thread = [&](const usedcolour& u) { return f.RangeThreads[size_t(u.RangeIndex)].Number; };
        EXPECT_TRUE(
            std::none_of(totals.begin(), totals.end(), [&](const usedcolour& u) { return thread(u) == "3865"; }));
        const auto fabric = std::find_if(totals.begin(), totals.end(),
                                         [&](const usedcolour& u) { return thread(u) == "White"; });
        ASSERT_NE(fabric, totals.end());
        EXPECT_EQ(fabric->UsedIndex, 0);
        EXPECT_EQ(fabric->Count, c.Background ? f.UsedThreads[0].Count : BackStitchLength(s, 0));

        // As the threads-per-page page prints it.
        RecordingPage page(794, 1123);
        platform::Canvas canvas(&page, 96);
        const PageTables printed = BuildPageTables(canvas, 794, 1123, Grid(30, 20), s);
        DrawThreadsPerPage(canvas, 0, printed.BlendKeyLayout.UnitsPerMm, printed, s);
        EXPECT_TRUE(page.Has("White"));
        EXPECT_FALSE(page.Has("3865"));
    }
}

TEST(PageTables, KeyTableLayout)
{
    ChartFixture f;
    DocumentSource s = f.Source();
    QImage surface(16, 16, QImage::Format_RGB32);
    platform::Canvas canvas(&surface, 600, platform::CanvasUse::MeasureOnly);
    s.CellSize = 60;
    const PageTables t = BuildPageTables(canvas, 4960, 7016, Grid(30, 20), s);
    const keypagelayout& k = t.KeyLayout;
    const int gap = canvas.TextWidth("88");
    EXPECT_EQ(k.Left, gap);
    EXPECT_EQ(k.RowHeight, std::max(canvas.TextHeight("Tq"), 120));
    EXPECT_EQ(k.RowPitch, k.RowHeight + 10);
    EXPECT_EQ(k.PageColumnWidth, canvas.TextWidth("P888") + gap);   // never narrower than "P888"
    EXPECT_EQ(k.ChartPages, 4);
    EXPECT_EQ(k.PagesAcross, 4 / k.ColumnsPerPage + (4 % k.ColumnsPerPage ? 1 : 0));
    EXPECT_EQ(k.PageCount, k.PagesAcross * k.PagesDown);
    EXPECT_EQ(t.BlendKeyLayout.PageCount, 0);
    EXPECT_NEAR(k.UnitsPerMm, 600 / 25.4, 1.0);

    // A page too small for any row still lays out one row and one column per
    // page: a page for each of the 4 chart pages and each entry but the
    // unstitched fabric, which has no row.
    const PageTables tiny = BuildPageTables(canvas, 100, 100, Grid(30, 20), s);
    EXPECT_EQ(tiny.KeyLayout.RowsPerPage, 1);
    EXPECT_EQ(tiny.KeyLayout.ColumnsPerPage, 1);
    EXPECT_EQ(tiny.KeyLayout.PageCount, 4 * 4);

    // Blend mode adds pages for the used range threads.
    f.MakeBlendMode();
    DocumentSource b = f.Source();
    b.UseBlends = true;
    b.CellSize = 60;
    const int plain = CountKeyPages(canvas, 7016, s);
    EXPECT_EQ(plain, 1);
    EXPECT_EQ(CountKeyPages(canvas, 7016, b), 2);
    EXPECT_EQ(CountKeyPages(canvas, 100, b), 5 + 4);   // a row per page at least
}

TEST(PageTables, PrintedPagesOfATable)
{
    keypagelayout k;
    k.ChartPages = 7;
    k.ColumnsPerPage = 5;
    k.RowsPerPage = 20;
    k.PagesAcross = 2;
    EXPECT_EQ(KeyTablePageAt(k, 0).FirstChartPage, 0);
    EXPECT_EQ(KeyTablePageAt(k, 1).FirstChartPage, 5);
    EXPECT_EQ(KeyTablePageAt(k, 1).FirstRow, 0);
    EXPECT_EQ(KeyTablePageAt(k, 2).FirstChartPage, 0);
    EXPECT_EQ(KeyTablePageAt(k, 2).FirstRow, 20);
}
