// The per-page tables drawn: page columns, no row for the unstitched fabric, blend colour
// blocks, ticks and crosses, and the layout scaled to another canvas.
#include "tests/document/DocumentFixtures.h"
#include "document/StitchInfoPage.h"
#include "document/ThreadsPerPage.h"
#include <gtest/gtest.h>

namespace {

PageTables Tables(const DocumentSource& s, int across, int down, int columnsPerPage)
{
    pagegrid g;
    g.StitchesAcross = across;
    g.StitchesDown = down;
    g.PagesAcross = (40 + across - 1) / across;
    g.PagesDown = (30 + down - 1) / down;
    PageTables t;
    CountPageStitches(t, s, g);
    QImage surface(16, 16, QImage::Format_RGB32);
    platform::Canvas canvas(&surface, 96, platform::CanvasUse::MeasureOnly);
    LayoutKeyTables(t, canvas, 794, 1123, s);
    // Fewer columns per page than the page holds, to see the table continue.
    for (keypagelayout* k : {&t.KeyLayout, &t.BlendKeyLayout}) {
        k->ColumnsPerPage = columnsPerPage;
        k->PagesAcross = (k->ChartPages + columnsPerPage - 1) / columnsPerPage;
        k->PageCount = k->PagesAcross * k->PagesDown;
    }
    return t;
}

} // namespace

TEST(StitchInfoPage, ScaledLayout)
{
    keypagelayout k;
    k.Left = 101;
    k.RowPitch = 45;
    k.RowsPerPage = 30;
    k.UnitsPerMm = 23.6;
    const keypagelayout half = ScaleKeyLayout(k, 11.8);
    EXPECT_EQ(half.Left, 50);
    EXPECT_EQ(half.RowPitch, 22);
    EXPECT_EQ(half.RowsPerPage, 30);
}

TEST(StitchInfoPage, PageColumnsContinueAcross)
{
    ChartFixture f;
    const DocumentSource s = f.Source();
    const PageTables t = Tables(s, 10, 10, 5);   // 4 x 3 = 12 chart pages, 5 per printed page
    ASSERT_EQ(t.KeyLayout.PagesAcross, 3);
    RecordingPage first(794, 1123), second(794, 1123), third(794, 1123);
    {
        platform::Canvas c(&first, 96);
        DrawStitchInfoPage(c, 0, t.KeyLayout.UnitsPerMm, t, s);
        platform::Canvas c2(&third, 96);
        DrawStitchInfoPage(c2, 2, t.KeyLayout.UnitsPerMm, t, s);
    }
    EXPECT_TRUE(first.Has("P1") && first.Has("P5"));
    EXPECT_FALSE(first.Has("P6"));
    EXPECT_TRUE(third.Has("P11") && third.Has("P12"));
    EXPECT_FALSE(third.Has("P13"));
    EXPECT_TRUE(first.Has("Number of Stitches"));
    // The unstitched fabric has no row, and leaves no gap: entry 1's row is the first.
    EXPECT_FALSE(first.Has("White"));
    const keypagelayout& k = t.KeyLayout;
    EXPECT_EQ(first.Find("Red").front().Y, k.Top + 2 * k.RowPitch);
    EXPECT_EQ(first.Find("1").front().Y, k.Top + 2 * k.RowPitch);
    // Red on chart page 1 (rows 0..9, columns 0..9): 40 stitches; zero counts are written.
    EXPECT_EQ(first.Find("40").front().X, k.PageColumnsX);
    EXPECT_TRUE(first.Has("0"));
}

TEST(StitchInfoPage, BlendBlocksAndThreadsPerPage)
{
    ChartFixture f;
    f.MakeBlendMode();
    f.Definition.MonochromeKey = true;
    DocumentSource s = f.Source();
    s.UseBlends = true;
    const PageTables t = Tables(s, 30, 20, 5);

    platform::Bitmap bitmap(794, 1123);
    {
        platform::Canvas canvas(bitmap);
        DrawStitchInfoPage(canvas, 0, t.KeyLayout.UnitsPerMm, t, s);
    }
    const keypagelayout& k = t.KeyLayout;
    const int y = k.Top + 3 * k.RowPitch + k.RowHeight / 2;   // the green blend's row, the second
    EXPECT_EQ(bitmap.Pixel(int(k.SymbolX + 1.4 * k.RowHeight), y), f.RangeThreads[2].Colour);
    EXPECT_EQ(bitmap.Pixel(int(k.SymbolX + 2.1 * k.RowHeight), y), f.RangeThreads[3].Colour);
    // The monochrome key draws the red entry's symbol black on white.
    EXPECT_EQ(bitmap.Pixel(k.SymbolX + 1, k.Top + 2 * k.RowPitch + 1), 0xFFFFFF);

    RecordingPage page(794, 1123);
    {
        platform::Canvas canvas(&page, 96);
        DrawThreadsPerPage(canvas, 0, t.BlendKeyLayout.UnitsPerMm, t, s);
    }
    EXPECT_TRUE(page.Has("Thread Used On Page"));
    EXPECT_TRUE(page.Has("P4"));
    EXPECT_TRUE(page.Has("Light Driftwood"));   // used only in a blend: no reference number
    EXPECT_EQ(page.Find("Ecru").size(), 2u);    // its number and its name
    EXPECT_TRUE(page.Has("4"));                 // 310 is key entry 4

    // Ticks where a thread is used on the page, crosses elsewhere: the two differ.
    platform::Bitmap ticks(794, 1123);
    {
        platform::Canvas canvas(ticks);
        DrawThreadsPerPage(canvas, 0, t.BlendKeyLayout.UnitsPerMm, t, s);
    }
    const keypagelayout& b = t.BlendKeyLayout;
    const auto cell = [&](int column) {
        return ticks.Image().copy(b.PageColumnsX + column * b.PageColumnWidth, b.Top + 2 * b.RowPitch, b.RowHeight,
                                  b.RowHeight);
    };
    EXPECT_EQ(cell(1), cell(3));   // Ecru: not on pages 2 and 4
    EXPECT_NE(cell(0), cell(1));   // but on page 1

    // Outside blend mode nothing is drawn.
    s.UseBlends = false;
    RecordingPage none(794, 1123);
    platform::Canvas canvas(&none, 96);
    DrawThreadsPerPage(canvas, 0, 23.6, t, s);
    EXPECT_TRUE(none.Texts.empty());
}

// A key of a hundred thousand entries and more: each Ref# is drawn whole,
// before the symbols' column, whatever its digits.
TEST(StitchInfoPage, RefNumbersOfEveryWidthAreDrawnWhole)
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
        const PageTables t = Tables(s, 10, 10, 5);
        const keypagelayout& k = t.KeyLayout;
        RecordingPage last(794, 1123);
        {
            platform::Canvas c(&last, 96);
            DrawStitchInfoPage(c, (k.PagesDown - 1) * k.PagesAcross, k.UnitsPerMm, t, s);
        }
        const std::vector<RecordingPage::Text> ref = last.Find(QString::number(entries - 1));
        ASSERT_FALSE(ref.empty());
        EXPECT_EQ(ref.front().X, k.Left);
        EXPECT_LE(ref.front().Right, k.SymbolX);
    }
}

// The unstitched fabric's row, listed for the thread of its back stitches,
// shows the empty cell the sheets give it, as the key and the totals do, not
// the chart symbol of a stitched cell: in the stitch information and in the
// threads used on each page alike.
TEST(StitchInfoPage, UnstitchedFabricShowsItsEmptyCell)
{
    ChartFixture f;
    f.MakeBlendMode();
    f.BackStitches = {{2, 2, 12, 2, 0, FixtureWhite, 1, 1}};
    f.UsedThreads[0].Count += BackStitchThreadLength(f.BackStitches[0]);   // the key counts its thread
    DocumentSource s = f.Source();
    s.UseBlends = true;
    const PageTables t = Tables(s, 30, 20, 5);
    // The centre of a symbol's cell: empty for the fabric, the symbol's own ink for every other entry.
    const auto centre = [](const platform::Bitmap& page, const keypagelayout& k, int row) {
        return page.Pixel(k.SymbolX + k.RowHeight / 2, k.Top + (row + 2) * k.RowPitch + k.RowHeight / 2);
    };

    platform::Bitmap info(794, 1123);
    info.Fill(0xFFFFFF);
    {
        platform::Canvas canvas(info);
        DrawStitchInfoPage(canvas, 0, t.KeyLayout.UnitsPerMm, t, s);
    }
    EXPECT_EQ(centre(info, t.KeyLayout, 0), 0xFFFFFF);   // entry 0, the fabric
    EXPECT_NE(centre(info, t.KeyLayout, 1), 0xFFFFFF);   // entry 1, the red

    platform::Bitmap threads(794, 1123);
    threads.Fill(0xFFFFFF);
    {
        platform::Canvas canvas(threads);
        DrawThreadsPerPage(canvas, 0, t.BlendKeyLayout.UnitsPerMm, t, s);
    }
    int fabricRows = 0;
    for (size_t r = 0; r < t.BlendComponents.size() && int(r) < t.BlendKeyLayout.RowsPerPage; ++r)
        if (t.BlendComponents[r].InKey && t.BlendComponents[r].KeyIndex == 0) {
            ++fabricRows;
            EXPECT_EQ(centre(threads, t.BlendKeyLayout, int(r)), 0xFFFFFF) << "row " << r;
        }
    EXPECT_EQ(fabricRows, 1);
}
