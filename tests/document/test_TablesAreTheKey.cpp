// Every table of the document is the key: generated ranges, fabrics, back
// stitches and papers, and for each the totals and the threads per page list
// the key's entries with the key's names and counts, and name no thread the
// key does not show.
#include "document/DetailedKey.h"
#include "document/PageTables.h"
#include "document/StitchInfoPage.h"
#include "document/ThreadsPerPage.h"
#include "tests/document/DocumentFixtures.h"
#include <algorithm>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace test_TablesAreTheKey {

namespace {

DMCColourData Thread(const std::string& number, const std::string& name, int32_t colour)
{
    DMCColourData t;
    t.Number = number;
    t.Name = name;
    t.Colour = colour;
    return t;
}

// The ranges: the first four threads are the key's red and navy and the two
// threads of its blend; the rest are threads that share a fabric's colour or
// number, which no table may put in the fabric's place.
std::vector<DMCColourData> RangeThreads(int range)
{
    switch (range) {
    case 0:   // as DMC numbers its threads
        return {Thread("321", "Red", FixtureRed), Thread("939", "Very Dark Navy Blue", FixtureNavy),
                Thread("Ecru", "Ecru", 0xD0E0F0), Thread("5", "Light Driftwood", 0x90A0B0),
                Thread("B5200", "Snow White", 0xFFFFFF), Thread("948", "Peach Very Light", 0xE3EEFA),
                Thread("White", "White Thread", 0xF8FBFC), Thread("3865", "Winter White", 0xF5F9FA)};
    case 1:   // as Anchor numbers its threads: numbers only
        return {Thread("9046", "Anchor Red", FixtureRed), Thread("152", "Anchor Navy", FixtureNavy),
                Thread("387", "Anchor Ecru", 0xD0E0F0), Thread("392", "Anchor Driftwood", 0x90A0B0),
                Thread("1", "Anchor White", 0xFFFFFF), Thread("4146", "Anchor Peach", 0xE3EEFA),
                Thread("2", "Anchor Snow", 0xF8FBFC)};
    default:   // a range of the user's
        return {Thread("R-10", "Mine Red", FixtureRed), Thread("R-20", "Mine Navy", FixtureNavy),
                Thread("R-30", "Mine Sand", 0xD0E0F0), Thread("R-40", "Mine Stone", 0x90A0B0),
                Thread("R-50", "Mine Chalk", 0xFFFFFF)};
    }
}

// The fabric's numbers and colours: those of threads of the range, and ones no thread has.
const char* const FabricNumbers[] = {"White", "Antique White", "Ecru", "1", "152", "R-50", "Dark Fabric"};
const int32_t FabricColours[] = {0xFFFFFF, 0xE3EEFA, 0xD0E0F0, 0xF8FBFC, 0x90A0B0, 0x32201A};

struct Stitch {
    int Entry;   // 0 the fabric, 1 red, 2 the blend, 3 the unknown blue, 4 navy
    int Threads;
    int X0, Y0, X1, Y1;
};

struct Paper {
    int Width, Height;   // pixels at 96 per inch
};
const Paper Papers[] = {{794, 1123}, {816, 1056}, {1632, 1056}, {945, 1334}, {480, 768}};

struct TableCase {
    int Range = 0;
    int FabricNumber = 0;
    int FabricColour = 0;
    bool Background = false;
    bool Blends = true;
    std::vector<Stitch> Stitches;
    int Paper = 0;
    int Margin = 10;   // mm, each side
    // The red entry's thread is no thread of the range, as after a change
    // of range cancelled at the unknown colours: it is "Unknown" too.
    bool RedUnknown = false;
};

std::ostream& operator<<(std::ostream& out, const TableCase& c)
{
    out << "range " << c.Range << ", fabric " << FabricNumbers[c.FabricNumber] << " colour " << std::hex
        << FabricColours[c.FabricColour] << std::dec << (c.Background ? ", stitched" : ", unstitched")
        << (c.Blends ? ", blends" : "") << (c.RedUnknown ? ", red unknown" : "") << ", paper " << c.Paper << ", margins " << c.Margin << " mm, stitches";
    for (const Stitch& s : c.Stitches)
        out << " {" << s.Entry << " x" << s.Threads << " " << s.X0 << "," << s.Y0 << "-" << s.X1 << "," << s.Y1
            << "}";
    return out;
}

// A row of a table as the stitcher reads it.
struct Row {
    std::string Number, Name;
    int32_t Count = 0;
    auto operator<=>(const Row&) const = default;
};

// The chart of the case: the fixture's chart on the fabric of the case, its
// key counted as the key counts (cells, then each back stitch's thread on
// its entry), and what the totals must list.
struct CaseChart {
    explicit CaseChart(const TableCase& c)
    {
        const int32_t fabric = FabricColours[c.FabricColour];
        for (int y = 0; y < f.Picture.Height(); ++y)
            for (int x = 0; x < f.Picture.Width(); ++x)
                if (f.Picture.Pixel(x, y) == FixtureWhite)
                    f.Picture.SetPixel(x, y, fabric);
        f.RangeThreads = RangeThreads(c.Range);
        TweedColourData blend;
        blend.Blend = Thread("Blend 1", "Two Threads Blend", FixtureGreen);
        blend.Pairs = {QPoint(2, 3)};
        f.RangeBlends = {blend};
        const std::string number = FabricNumbers[c.FabricNumber];
        f.UsedThreads[0] = Thread(number, "Fabric " + number, fabric);
        f.UsedThreads[1] = c.RedUnknown ? Thread("Unknown", "Unknown", FixtureRed)
                                        : Thread(f.RangeThreads[0].Number, f.RangeThreads[0].Name, FixtureRed);
        f.UsedThreads[2] = Thread(f.RangeThreads[2].Number + " + " + f.RangeThreads[3].Number, "Two Threads Blend",
                                  FixtureGreen);
        f.UsedThreads[3] = Thread("Unknown", "Unknown", FixtureBlue);
        f.UsedThreads[4] = Thread(f.RangeThreads[1].Number, f.RangeThreads[1].Name, FixtureNavy);
        f.KeyXRef = {{BlendXRef::Fabric, "Fabric", number, 0},
                     {BlendXRef::RangeThread, f.RangeThreads[0].Name, f.RangeThreads[0].Number, 0},
                     {BlendXRef::Blend, "Blend", "Blend 1", 0},
                     {BlendXRef::Unknown, "Unknown", "Unknown", 0},
                     {BlendXRef::RangeThread, f.RangeThreads[1].Name, f.RangeThreads[1].Number, 1}};
        if (c.RedUnknown)
            f.KeyXRef[1] = {BlendXRef::Unknown, "Unknown", "Unknown", 0};
        f.CountStitches();
        cells = f.UsedThreads[0].Count;
        for (const Stitch& s : c.Stitches) {
            BackStitchData b;
            b.StartX = float(s.X0);
            b.StartY = float(s.Y0);
            b.EndX = float(s.X1);
            b.EndY = float(s.Y1);
            b.NumberOfThreads = s.Threads;
            b.ThreadIndex = s.Entry;
            b.Colour = f.UsedThreads[size_t(s.Entry)].Colour;
            f.BackStitches.push_back(b);
            f.UsedThreads[size_t(s.Entry)].Count += BackStitchThreadLength(b);
        }
        f.Definition.LeftMargin = f.Definition.RightMargin = c.Margin;
        f.Definition.TopMargin = f.Definition.BottomMargin = c.Margin;
    }

    // The thread each entry takes: its count, of the unstitched fabric only its back stitches'.
    int32_t Stitched(int e, bool background) const
    {
        return e == 0 && !background ? f.UsedThreads[0].Count - cells : f.UsedThreads[size_t(e)].Count;
    }

    // The totals' rows: the fabric and each unknown colour as the key has
    // them, each thread used alone with its entry's count, and each thread of
    // the blend with half the blend's.
    std::vector<Row> ExpectedTotals(bool background) const
    {
        std::map<int, int32_t> threads;
        const int32_t blend = Stitched(2, background);
        if (f.KeyXRef[1].Kind != BlendXRef::Unknown)
            threads[0] += Stitched(1, background);
        threads[1] += Stitched(4, background);
        threads[2] += (blend + 1) / 2;
        threads[3] += (blend + 1) / 2;
        std::vector<Row> rows;
        for (const auto& [t, count] : threads) {
            // A thread used alone is named as its key entry names it.
            const int e = t == 0 ? 1 : t == 1 ? 4 : -1;
            const DMCColourData& named = e >= 0 ? f.UsedThreads[size_t(e)] : f.RangeThreads[size_t(t)];
            rows.push_back({named.Number, named.Name, count});
        }
        if (background || Stitched(0, background) > 0)
            rows.push_back({f.UsedThreads[0].Number, f.UsedThreads[0].Name, Stitched(0, background)});
        for (int e = 1; e < int(f.KeyXRef.size()); ++e)
            if (f.KeyXRef[size_t(e)].Kind == BlendXRef::Unknown)
                rows.push_back({f.UsedThreads[size_t(e)].Number, f.UsedThreads[size_t(e)].Name, Stitched(e, background)});
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    ChartFixture f;
    int32_t cells = 0;
};

std::vector<std::string> Texts(const RecordingPage& page)
{
    std::vector<std::string> texts;
    for (const RecordingPage::Text& t : page.Texts)
        texts.push_back(t.Value.toStdString());
    return texts;
}

// Checks every table of the case; the failures are gtest failures.
void CheckTables(const TableCase& c)
{
    SCOPED_TRACE(testing::PrintToString(c));
    const CaseChart chart(c);
    DocumentSource s = chart.f.Source();
    s.UseBlends = c.Blends;
    s.Background = c.Background;

    // The detailed key: each entry's own count.
    for (int e = 0; e < 5; ++e)
        EXPECT_EQ(StitchedCount(s, e), chart.Stitched(e, c.Background)) << "entry " << e;

    const Paper paper = Papers[c.Paper];
    RecordingPage measure(paper.Width, paper.Height);
    platform::Canvas canvas(&measure, 96);
    pagegrid grid;
    grid.StitchesAcross = 30;
    grid.StitchesDown = 20;
    grid.PagesAcross = grid.PagesDown = 2;
    const PageTables tables = BuildPageTables(canvas, paper.Width, paper.Height, grid, s);

    // The stitch information per page, as printed: a row for every entry
    // whose thread is used, the fabric's too, and its pages' counts adding
    // up to the key's count, back stitches included.
    {
        const keypagelayout& k = tables.KeyLayout;
        std::map<int, std::map<int, std::string>> rows;   // y, then x: the text
        for (int page = 0; page < k.PageCount; ++page) {
            RecordingPage sheet(paper.Width, paper.Height);
            platform::Canvas on(&sheet, 96);
            DrawStitchInfoPage(on, page, k.UnitsPerMm, tables, s);
            for (const RecordingPage::Text& t : sheet.Texts)
                rows[page * paper.Height + int(t.Y)][int(t.X)] = t.Value.toStdString();
        }
        std::map<int, int32_t> printed;   // entry: its pages' counts
        for (const auto& [y, row] : rows) {
            const auto ref = row.find(k.Left);
            if (ref == row.end() || ref->second == "Ref#")
                continue;
            int32_t& sum = printed[std::stoi(ref->second)];
            for (const auto& [x, text] : row)
                if (x >= k.PageColumnsX)
                    sum += std::stoi(text);
        }
        std::map<int, int32_t> expected;
        for (int e = 0; e < 5; ++e)
            if (e > 0 || c.Background || chart.Stitched(0, c.Background) > 0)
                expected[e] = chart.Stitched(e, c.Background);
        EXPECT_EQ(printed, expected);
    }
    if (!c.Blends)
        return;

    // The totals, and the threads per page: the same rows.
    const std::vector<Row> expected = chart.ExpectedTotals(c.Background);
    std::vector<Row> totals;
    for (const usedcolour& u : ThreadTotals(s)) {
        const DMCColourData* thread = ThreadRowEntry(s, u.RangeIndex, u.UsedIndex);
        ASSERT_NE(thread, nullptr);
        totals.push_back({thread->Number, thread->Name, u.Count});
    }
    std::sort(totals.begin(), totals.end());
    EXPECT_EQ(totals, expected);

    std::vector<Row> perPage;
    for (const blenddataxref& x : tables.BlendComponents) {
        const DMCColourData* thread = ThreadRowEntry(s, x.RangeIndex, x.InKey ? x.KeyIndex : -1);
        ASSERT_NE(thread, nullptr);
        perPage.push_back({thread->Number, thread->Name, 0});
    }
    std::sort(perPage.begin(), perPage.end());
    std::vector<Row> expectedPerPage = expected;
    for (Row& r : expectedPerPage)
        r.Count = 0;
    EXPECT_EQ(perPage, expectedPerPage);
    EXPECT_EQ(CountThreadRows(s), int(expected.size()));

    // As printed: no page names a thread that is no row.
    std::set<std::string> rowNames;
    for (const Row& r : expected)
        rowNames.insert(r.Name);
    std::vector<std::string> printed;
    for (int page = 0; page < tables.BlendKeyLayout.PageCount; ++page) {
        RecordingPage sheet(paper.Width, paper.Height);
        platform::Canvas on(&sheet, 96);
        DrawThreadsPerPage(on, page, tables.BlendKeyLayout.UnitsPerMm, tables, s);
        const std::vector<std::string> texts = Texts(sheet);
        printed.insert(printed.end(), texts.begin(), texts.end());
    }
    // Each unknown colour's row names it, number and name.
    const auto unknowns = std::count_if(expected.begin(), expected.end(), [](const Row& r) { return r.Name == "Unknown"; });
    EXPECT_GE(std::count(printed.begin(), printed.end(), "Unknown"), 2 * unknowns) << testing::PrintToString(printed);
    const int keyPages = CountKeyPages(canvas, paper.Height, s);
    for (int page = 0; page < keyPages; ++page) {
        RecordingPage sheet(paper.Width, paper.Height);
        platform::Canvas on(&sheet, 96);
        DrawDetailedKey(on, paper.Width, paper.Height, page, 10, s);
        const std::vector<std::string> texts = Texts(sheet);
        printed.insert(printed.end(), texts.begin(), texts.end());
    }
    for (const DMCColourData& t : chart.f.RangeThreads) {
        if (!rowNames.count(t.Name) && t.Name != chart.f.UsedThreads[2].Name) {
            EXPECT_EQ(std::count(printed.begin(), printed.end(), t.Name), 0) << t.Name;
        }
    }
    if (c.Background || chart.Stitched(0, c.Background) > 0) {
        // On a narrow page a long name is shortened with "...": that still names it.
        const std::string& fabric = chart.f.UsedThreads[0].Name;
        const auto namesFabric = [&fabric](const std::string& t) {
            if (t == fabric)
                return true;
            return t.size() > 3 && t.compare(t.size() - 3, 3, "...") == 0 &&
                   fabric.compare(0, t.size() - 3, t, 0, t.size() - 3) == 0;
        };
        EXPECT_GE(std::count_if(printed.begin(), printed.end(), namesFabric), 1) << testing::PrintToString(printed);
    }
}

rc::Gen<Stitch> GenStitch()
{
    return rc::gen::exec([] {
        Stitch s;
        s.Entry = *rc::gen::inRange(0, 5);
        s.Threads = *rc::gen::inRange(1, 7);
        // Ends anywhere on the chart's corners, its edges included.
        s.X0 = *rc::gen::inRange(0, 41);
        s.Y0 = *rc::gen::inRange(0, 31);
        s.X1 = *rc::gen::inRange(0, 41);
        s.Y1 = *rc::gen::inRange(0, 31);
        if (s.X0 == s.X1 && s.Y0 == s.Y1)
            s.X1 = s.X0 == 40 ? 39 : s.X0 + 1;
        return s;
    });
}

} // namespace

// The smallest cases the generator found, kept: the fabric whose number no
// thread has was left out of the totals; the fabric of a thread's colour
// took that thread's number and name; the fabric of a blend thread's colour
// was counted with the blend's half; the colours that are no thread of the
// range, the chart's own and those a change of range left, were no row of
// the totals nor of the threads per page.
TEST(TablesAreTheKey, FoundCases)
{
    const Stitch fabricStitch{0, 1, 0, 10, 20, 10};
    const TableCase cases[] = {
        {1, 0, 5, false, true, {fabricStitch}, 0, 10},   // Anchor, a fabric White of no thread's colour
        {0, 1, 1, false, true, {{0, 1, 0, 0, 15, 0}}, 0, 0},   // DMC, Antique White of 948's colour
        {1, 4, 2, false, true, {fabricStitch}, 2, 25},   // Anchor, the fabric 152 of the blend's 387
        {0, 0, 0, true, true, {}, 4, 10},                // a stitched fabric of B5200's colour
        {0, 6, 0, true, true, {}, 4, 25},                // a long fabric name shortened on a narrow page
        {2, 5, 3, false, false, {{4, 6, 40, 0, 40, 30}}, 1, 0},
        {0, 0, 0, false, true, {}, 0, 10},   // the chart's own unknown blue
        {1, 0, 0, false, true, {{3, 2, 0, 0, 10, 0}, {1, 1, 0, 5, 12, 5}}, 0, 10, true},   // Anchor after a cancelled change
    };
    for (const TableCase& c : cases)
        CheckTables(c);
}

RC_GTEST_PROP(TablesAreTheKey, EveryTableListsTheKeysEntries, ())
{
    TableCase c;
    c.Range = *rc::gen::inRange(0, 3);
    c.FabricNumber = *rc::gen::inRange(0, int(std::size(FabricNumbers)));
    c.FabricColour = *rc::gen::inRange(0, int(std::size(FabricColours)));
    c.Background = *rc::gen::arbitrary<bool>();
    c.Blends = *rc::gen::weightedElement<bool>({{4, true}, {1, false}});
    c.Stitches = *rc::gen::resize(4, rc::gen::container<std::vector<Stitch>>(GenStitch()));
    c.Paper = *rc::gen::inRange(0, int(std::size(Papers)));
    c.Margin = *rc::gen::inRange(0, 31);
    c.RedUnknown = *rc::gen::arbitrary<bool>();
    // The checks' failures are the case's, for RapidCheck to shrink.
    testing::TestPartResultArray failures;
    {
        const testing::ScopedFakeTestPartResultReporter reporter(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        CheckTables(c);
    }
    std::string said;
    for (int i = 0; i < failures.size(); ++i)
        said += failures.GetTestPartResult(i).message() + std::string("\n");
    RC_ASSERT(said == std::string());
}

}   // namespace test_TablesAreTheKey
