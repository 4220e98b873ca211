// Stitches per key entry and page, range threads per page in blend mode, the
// sort by thread number, the key table layouts and the detailed key's pages.
#include "document/DetailedKey.h"
#include "document/PageTables.h"
#include "document/StitchInfoPage.h"
#include "document/ThreadsPerPage.h"
#include "platform/MemoryAccount.h"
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
        EXPECT_EQ(sum, StitchedCount(f.Source(), e)) << e;
    }
    // The unstitched fabric's cells take no thread.
    EXPECT_EQ(PageRow(t, 0), (std::vector<int32_t>{0, 0, 0, 0}));
    EXPECT_TRUE(t.PageRangeThreads.empty());

    // One page: each entry's single value is its count.
    DocumentSource stitched = f.Source();
    stitched.Background = true;
    CountPageStitches(t, stitched, Grid(40, 30));
    EXPECT_EQ(PageRow(t, 0), (std::vector<int32_t>{f.UsedThreads[0].Count}));
}

// The tables grow with the chart's stitches and pages: they are on the live
// account of the picture memory while they exist, each copy on its own, and
// leave it when they are given back.
TEST(PageTables, AreOnTheMemoryAccount)
{
    ChartFixture f;
    const int64_t before = platform::MemoryHeld();
    {
        PageTables t;
        CountPageStitches(t, f.Source(), Grid(10, 10));
        const int64_t held = t.HeldBytes();
        EXPECT_GT(held, 0);
        EXPECT_EQ(platform::MemoryHeld() - before, held);
        {
            const PageTables copy = t;
            EXPECT_EQ(platform::MemoryHeld() - before, held + copy.HeldBytes());
        }
        PageTables moved = std::move(t);
        EXPECT_EQ(platform::MemoryHeld() - before, moved.HeldBytes() + t.HeldBytes());
        moved.ReleaseStitchTables();
        t.ReleaseStitchTables();
        EXPECT_EQ(platform::MemoryHeld(), before);
    }
    EXPECT_EQ(platform::MemoryHeld(), before);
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
    // Used: 321 (red alone), 310 (navy alone, which the key names 939), Ecru
    // and 5 (in the green blend), and the blue of no range thread, a row of
    // its own as the key names it (820). The unstitched fabric uses no thread.
    // A thread used alone is named as its key entry.
    std::vector<std::string> rows;
    for (const blenddataxref& x : t.BlendComponents)
        rows.push_back(ThreadRowEntry(s, x.RangeIndex, x.InKey ? x.KeyIndex : -1)->Number);
    EXPECT_EQ(rows, (std::vector<std::string>{"Ecru", "5", "321", "820", "939"}));
    ASSERT_EQ(t.PageRangeThreads.size(), 5u);
    EXPECT_EQ(t.PageRangeThreads[0], (std::vector<bool>{true, false, true, false}));   // Ecru: green pages
    EXPECT_EQ(t.PageRangeThreads[4], (std::vector<bool>{false, false, false, true}));  // navy's page
    EXPECT_FALSE(t.BlendComponents[0].InKey);    // a blend makes neither thread a key entry
    EXPECT_TRUE(t.BlendComponents[2].InKey);
    EXPECT_EQ(t.BlendComponents[2].KeyIndex, 1);

    // A stitched background is the fabric's own row, as the key names it,
    // not the range thread of its colour (3865).
    s.Background = true;
    CountPageStitches(t, s, Grid(30, 20));
    ASSERT_EQ(t.BlendComponents.size(), 6u);
    EXPECT_EQ(t.BlendComponents[1].RangeIndex, -1);
    EXPECT_EQ(ThreadRowEntry(s, -1, t.BlendComponents[1].KeyIndex)->Number, "White");
    EXPECT_EQ(t.BlendComponents[1].KeyIndex, 0);
    EXPECT_EQ(CountThreadRows(s), 6);
}

namespace {

// The numbers and names of the rows of the threads-per-page table and of the
// totals, each as "number|name".
std::vector<std::string> PerPageRows(const PageTables& t, const DocumentSource& s)
{
    std::vector<std::string> rows;
    for (const blenddataxref& x : t.BlendComponents) {
        const DMCColourData* thread = ThreadRowEntry(s, x.RangeIndex, x.InKey ? x.KeyIndex : -1);
        rows.push_back(thread ? thread->Number + "|" + thread->Name : "?");
    }
    return rows;
}

} // namespace

TEST(PageTables, FabricIsTheKeyEntryOnEveryTableWhateverThreadSharesItsNumberOrColour)
{
    // The fabric chosen by the user is the key's first entry. Whatever thread
    // of the range shares its number or colour, the totals and the threads per
    // page list it as the key does: its number, its name, and of the
    // unstitched fabric the key's count less its cells (the thread of its back
    // stitches), on the pages its back stitches cross.
    struct Case {
        const char* Why;
        const char* Number;
        const char* Name;
        int32_t Colour;
    };
    const Case cases[] = {
        {"no thread has its number or colour", "White", "White", 0x102030},
        {"a thread not in the key has its colour", "Antique White", "Antique White", 0xFEFEFE},   // B5200's
        {"a thread of a blend has its colour", "White", "White", 0xD0E0F0},                       // Ecru's
        {"a thread of another colour has its number", "310", "Fabric Black", 0x102030},
    };
    for (const Case& c : cases) {
        for (const bool background : {false, true}) {
            SCOPED_TRACE(std::string(c.Why) + (background ? ", stitched" : ", unstitched"));
            ChartFixture f;
            f.MakeBlendMode();
            for (int y = 0; y < f.Picture.Height(); ++y)
                for (int x = 0; x < f.Picture.Width(); ++x)
                    if (f.Picture.Pixel(x, y) == FixtureWhite)
                        f.Picture.SetPixel(x, y, c.Colour);
            f.UsedThreads[0].Number = c.Number;
            f.UsedThreads[0].Name = c.Name;
            f.UsedThreads[0].Colour = c.Colour;
            f.KeyXRef[0] = {BlendXRef::Fabric, c.Name, c.Number, 0};
            // A back stitch in the fabric's thread on the last page: 3 cells at
            // two strands, which the key adds to the fabric's count.
            BackStitchData stitch;
            stitch.StartX = 32;
            stitch.EndX = 35;
            stitch.StartY = stitch.EndY = 25;
            stitch.Colour = c.Colour;
            stitch.NumberOfThreads = 2;
            f.BackStitches = {stitch};
            f.UsedThreads[0].Count += 6;
            DocumentSource s = f.Source();
            s.UseBlends = true;
            s.Background = background;
            const int32_t count = background ? f.UsedThreads[0].Count : 6;
            EXPECT_EQ(StitchedCount(s, 0), count);
            const std::string row = std::string(c.Number) + "|" + c.Name;

            PageTables t;
            CountPageStitches(t, s, Grid(30, 20));
            const std::vector<std::string> rows = PerPageRows(t, s);
            ASSERT_EQ(std::count(rows.begin(), rows.end(), row), 1) << testing::PrintToString(rows);
            const size_t at = size_t(std::find(rows.begin(), rows.end(), row) - rows.begin());
            const std::vector<bool> pages =
                background ? std::vector<bool>{true, true, true, true} : std::vector<bool>{false, false, false, true};
            EXPECT_EQ(t.PageRangeThreads[at], pages);
            EXPECT_EQ(int(rows.size()), CountThreadRows(s));
            // Ecru, 5 (the blend), 321 and 310 (alone), the blue of no range
            // thread and the fabric: nothing else.
            EXPECT_EQ(rows.size(), 6u) << testing::PrintToString(rows);

            const std::vector<usedcolour> totals = ThreadTotals(s);
            ASSERT_EQ(totals.size(), rows.size());
            for (const usedcolour& u : totals) {
                const DMCColourData* thread = ThreadRowEntry(s, u.RangeIndex, u.UsedIndex);
                ASSERT_NE(thread, nullptr);
                if (thread->Number + "|" + thread->Name == row) {
                    EXPECT_EQ(u.UsedIndex, 0);
                    EXPECT_EQ(u.Count, count);
                } else {
                    EXPECT_NE(u.UsedIndex, 0);
                }
            }

            // As the pages print them.
            RecordingPage perPage(794, 1123);
            platform::Canvas canvas(&perPage, 96);
            const PageTables printed = BuildPageTables(canvas, 794, 1123, Grid(30, 20), s);
            DrawThreadsPerPage(canvas, 0, printed.BlendKeyLayout.UnitsPerMm, printed, s);
            EXPECT_TRUE(perPage.Has(c.Name));
            EXPECT_FALSE(perPage.Has("3865"));
            EXPECT_FALSE(perPage.Has("B5200"));
            RecordingPage totalsPage(794, 1123);
            platform::Canvas totalsCanvas(&totalsPage, 96);
            DrawDetailedKey(totalsCanvas, 794, 1123, 1, 10, s);
            ASSERT_TRUE(totalsPage.Has(c.Name));
            const int y = totalsPage.Find(c.Name).back().Y;
            const auto sameLine = [&](const QString& text) {
                const auto found = totalsPage.Find(text);
                return std::any_of(found.begin(), found.end(), [&](const RecordingPage::Text& x) { return x.Y == y; });
            };
            EXPECT_TRUE(sameLine(c.Number));
            EXPECT_TRUE(sameLine(QString::number(count)));
            EXPECT_FALSE(totalsPage.Has("B5200"));
        }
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
    EXPECT_EQ(CountKeyPages(canvas, 100, b), 5 + 5);   // a row per page at least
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
