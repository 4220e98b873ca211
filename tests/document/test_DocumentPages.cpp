// Front sheet, contents page, fabric details and mock-up page: their worked
// examples, and one page of every kind drawn (saved as PNG files into the
// folder named by CHART_DOCUMENT_PAGES when it is set, to look at them).
#include "tests/document/DocumentFixtures.h"
#include "tests/support/GeneratedNames.h"
#include "document/BackStitchSheet.h"
#include "document/ChartSheet.h"
#include "document/ContentsPage.h"
#include "document/DetailedKey.h"
#include "document/FabricDetails.h"
#include "document/FrontSheet.h"
#include "document/MockupPage.h"
#include "document/StitchInfoPage.h"
#include "document/ThreadsPerPage.h"
#include "platform/Ansi.h"
#include "platform/Numbers.h"
#include "platform/PathText.h"
#include "document/TextPageRoom.h"
#include "document/PageGrid.h"
#include <QDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>
#include <functional>

// Checks the document's pages of text and pictures in two ways: functions that only compute (a
// rectangle, a list of entries or texts, a placement) are compared with worked results, and whole
// pages are drawn and then examined. A drawn page is either a bitmap, whose pixels are counted, or
// a RecordingPage, whose lists of texts and drawings are searched. Lengths in millimetres depend
// on the scale measured on the page's own canvas. Tests that need a chart with threads take a
// ChartFixture, and the DocumentSource made from it follows later changes to the fixture.
TEST(FrontSheet, PictureScale)
{
    // The factor is half a whole quotient of room by picture, and the result is centred. 100 x 50
    // on 4700 x 6500 gives quotients 47 and 130: half of 47 makes 2350 x 1175, at (4700 - 2350) /
    // 2 = 1175 from the left. 3000 x 2000 gives 1 and 3: the printer takes the larger, 1.5 times,
    // so 4500 x 3000. On any canvas the smaller counts, so 4960 x 7016 shows it at half size, 1500
    // x 1000.
    struct Case {
        const char* what;
        int pageW, pageH, margin, w, h;
        bool high;
        FrontSheetTarget target;
        QRect expected;
    } cases[] = {
        {"chart picture, half of 47", 4700, 6500, 0, 100, 50, false, FrontSheetTarget::AnyCanvas,
         QRect(1175, 2662, 2350, 1175)},
        {"printer, larger quotient", 4700, 6500, 0, 3000, 2000, true, FrontSheetTarget::Printer,
         QRect(100, 1750, 4500, 3000)},
        {"any canvas, whole page", 4960, 7016, 0, 3000, 2000, true, FrontSheetTarget::AnyCanvas,
         QRect(1730, 3008, 1500, 1000)},
        {"printer, would run off the page: fitted", 4700, 6500, 0, 1000, 4000, true, FrontSheetTarget::Printer,
         QRect(1537, 0, 1625, 6500)},
        {"larger than the page: fitted, not vanished", 1000, 1000, 100, 1600, 400, false,
         FrontSheetTarget::AnyCanvas, QRect(100, 400, 800, 200)},
    };
    // The last two rows need the fitted size instead. For 1000 x 4000 on the printer half of 4
    // would make it 8000 high on a page of 6500, so it is scaled by 6500 / 4000 to 1625 x 6500.
    // For 1600 x 400 in a room of 800 x 800 the smaller whole quotient is 0, which would leave
    // nothing, so it becomes 800 x 200, centred at 100 + (800 - 200) / 2 = 400 from the top.
    for (const Case& c : cases)
        EXPECT_EQ(FrontSheetPictureRect(c.pageW, c.pageH, c.margin, c.margin, c.margin, c.margin, c.w, c.h, c.high,
                                        c.target),
                  c.expected)
            << c.what;
}

// A title or copyright line longer than the room between the margins is
// set smaller down to three quarters of its size, and wrapped onto further
// lines beyond that: no letter leaves the room, in any script.
TEST(FrontSheet, LongTextsStayBetweenTheMargins)
{
    const struct {
        const char* what;
        QString text;
        bool oneLine;   // the title's
    } cases[] = {
        {"a little too long: smaller", QString(42, 'A'), true},
        {"a letter of another script", QString(47, 'A') + QString::fromUtf8("א"), true},
        {"many words", QString("Sampler of Many Colours ").repeated(12), false},
        {"one endless word", QString::fromUtf8("Ωmegaשלום日本").repeated(20), false},
    };
    // A4 at 96 dots an inch, so the 15 mm margins below come to about 57 pixels and leave some 680
    // for the texts.
    const int W = 794, H = 1123;
    for (const auto& c : cases) {
        printout d;
        d.LeftMargin = d.RightMargin = d.TopMargin = d.BottomMargin = 15;
        d.TitleSize = 20;
        d.Title = platform::StoredText(c.text);
        d.ImageCopyright = d.ChartCopyright = platform::StoredText(c.text);
        platform::Bitmap chart(40, 30);
        chart.Fill(0x000000);
        platform::Bitmap page(W, H);
        int L = 0;
        {
            platform::Canvas canvas(page);
            DrawFrontSheet(canvas, W, H, d, chart, platform::Bitmap());
            // The margin in pixels is taken from the scale of the canvas that drew the page, while
            // that canvas still exists; a figure computed from 96 dots an inch could differ by a
            // pixel or more.
            L = int(PrinterPixelsPerMm(canvas) * 15);
        }
        // The ink left and right of the room, and the rows with ink.
        int outside = 0;
        std::vector<int> inked;
        for (int y = 0; y < H; ++y) {
            bool any = false;
            for (int x = 0; x < W; ++x) {
                const bool ink = page.Pixel(x, y) != 0xFFFFFF;
                // One pixel of rounding is allowed on each side: the room runs from L to W - L -
                // 1, and ink at L - 1 or at W - L still passes.
                outside += ink && (x < L - 1 || x > W - L);
                any = any || ink;
            }
            if (any)
                inked.push_back(y);
        }
        EXPECT_EQ(outside, 0) << c.what;
        // The title's lines: bands of ink above the picture.
        int bands = 0;
        for (size_t i = 0; i < inked.size() && inked[i] < H / 3; ++i)
            bands += i == 0 || inked[i] > inked[i - 1] + 1;
        EXPECT_EQ(bands == 1, c.oneLine) << c.what << ": " << bands << " lines";
    }
}

TEST(ContentsPage, PageNumbers)
{
    printout d;
    ContentsCounts counts;
    counts.ChartPages = 6;
    counts.HasBackStitches = true;
    counts.KeyPages = 2;
    counts.StitchInfoPages = 4;
    // The list is built anew at each call, because the counts are changed between the
    // expectations.
    const auto pages = [&] {
        std::vector<std::pair<std::string, int>> result;
        for (const ContentsEntry& e : ContentsEntries(d, counts))
            result.push_back({e.Text, e.Page});
        return result;
    };
    using P = std::vector<std::pair<std::string, int>>;
    // Each section starts where the one before it ends: the colour chart at 3 takes 6 pages, the
    // monochrome chart at 9 another 6, the back stitches at 15 another 6, the key at 21 takes 2
    // and the stitch information at 23 takes 4, which puts the fabric details on 27.
    EXPECT_EQ(pages(), (P{{"Front Sheet", 1}, {"Contents", 2}, {"Colour Chart", 3}, {"Monochrome Chart", 9},
                          {"Back Stitches", 15}, {"Detailed Key", 21}, {"Stitch Information for Each Page", 23},
                          {"Fabric Details", 27}, {"Mock-up of Stitched Image", 28}}));
    // Without back stitches their entry goes and its six pages are given back, so the key moves up
    // from 21 to 15 and becomes the fifth entry.
    counts.HasBackStitches = false;
    EXPECT_EQ(pages()[4], (std::pair<std::string, int>{"Detailed Key", 15}));

    // With a single sheet chosen each chart section is one page long: colour on 3, monochrome on
    // 4. The title names the sheet's number in the grid, not its page in the document.
    counts.ChartPages = 1;
    counts.SelectedPage = 4;
    EXPECT_EQ(pages()[2].first, "Colour Chart, Sheet 4");
    EXPECT_EQ(pages()[3].second, 4);

    // The index shows with any chart section asked for, back stitches or not.
    d.ColourChart = d.MonochromeChart = false;
    EXPECT_TRUE(ContentsShowsPageIndex(d));
    d.BackStitches = false;
    EXPECT_FALSE(ContentsShowsPageIndex(d));
}

TEST(ContentsPage, ListFontAndIndexPicture)
{
    ChartFixture f;
    pagegrid grid;
    grid.StitchesAcross = 30;
    grid.StitchesDown = 20;
    grid.PagesAcross = grid.PagesDown = 2;
    RecordingPage page(794, 1123);
    platform::Canvas canvas(&page, 96);
    DrawContentsPage(canvas, 794, 1123, f.Definition, grid, ContentsCounts{4, 0, false, 1, 1}, f.Picture);
    EXPECT_TRUE(page.Has("Contents") && page.Has("Section") && page.Has("Chart Page Index"));
    // The size is read from the canvas after drawing, so this holds only as long as the list's
    // font is the last one the page sets.
    EXPECT_EQ(canvas.font.Size, 12);   // a title of 20 points, the list at 12
    EXPECT_TRUE(page.Has("Mock-up of Stitched Image"));

    // The index picture is enlarged by whole factors; one larger than the page is shrunk to fit.
    for (int width : {40, 2000}) {
        f.Picture.SetSize(width, 30);
        // The pages across are rounded up, so that a last, partly filled page counts: 40 stitches
        // at 30 a page make 2, and 2000 make 67. At 2000 the picture is wider than the 794 pixels
        // of the page, which brings in the shrinking.
        grid.PagesAcross = (width + 29) / 30;
        platform::Bitmap bitmap(794, 1123);
        platform::Canvas c(bitmap);
        DrawContentsPage(c, 794, 1123, f.Definition, grid, ContentsCounts{4, 0, false, 1, 1}, f.Picture);
        int reds = 0;
        for (int x = 0; x < 794; ++x)
            for (int y = 0; y < 1123; ++y)
                reds += bitmap.Pixel(x, y) == 0x0000FF;
        EXPECT_GT(reds, 0) << width;
    }
}

TEST(FabricDetails, Texts)
{
    ChartFixture f;
    f.Picture.SetSize(140, 100);
    // The source refers to the fixture's picture and threads rather than holding its own: the
    // sizes set on `f` further down show in the texts without `s` being made again. The fixture
    // therefore has to outlive it.
    DocumentSource s = f.Source();
    complexityresult stats;
    stats.MaxColours = 4;
    stats.MaxX = 10;
    stats.AverageColours = 2.25;
    // Finds the label, then the next text placed as a value, and accepts it only on the label's
    // own line. A label without a value thus gives "(none)" and not the value of a later label;
    // one that is not listed gives "(missing)".
    const auto value = [&](const std::string& label) {
        const std::vector<FabricDetailsText> texts = FabricDetailsTexts(s, stats, 3);
        for (size_t i = 0; i < texts.size(); ++i)
            if (texts[i].Text == label)
                for (size_t j = i + 1; j < texts.size(); ++j)
                    if (texts[j].Place == FabricDetailsText::Value)
                        return texts[j].Line == texts[i].Line ? texts[j].Text : std::string("(none)");
        return std::string("(missing)");
    };
    const auto has = [&](const std::string& text) {
        for (const FabricDetailsText& t : FabricDetailsTexts(s, stats, 3))
            if (t.Text == text)
                return true;
        return false;
    };
    // 140 stitches at 14 to the inch are 10 inches, or 25.4 cm, and the minimum fabric is one and
    // a half times that, 15 inches.
    EXPECT_EQ(value("Picture Size"), "25.4cm (10 Inches, 140 Stitches) Wide.");
    EXPECT_EQ(value("Minimum Fabric Size"), "38.1cm (15 Inches) Wide.");
    EXPECT_EQ(value("Fabric Type"), "Aida");
    EXPECT_EQ(value("Number of Stitch Colours"), "4");
    EXPECT_EQ(value("Ave. No. colours in 10 x 10 square"), "2.3");
    EXPECT_EQ(value("Max. No. colours in 10 x 10 square"), "4 at X = 10 Y = 0");
    // MinColours has not been set yet, and the line for the minimum stays out until it is; the
    // last expectation of this test sets it to 1 and finds the line.
    EXPECT_FALSE(has("Min. No. colours in 10 x 10 square"));
    EXPECT_FALSE(has("Made from 3 floss colours"));
    EXPECT_TRUE(has("DMC Colour Number"));   // the fabric shows through
    EXPECT_TRUE(has("Stitched 2 threads over 1 (skipping 0 holes), full cross."));

    // At this index each stitch takes up twice the fabric, so 140 stitches span 20 inches and the
    // minimum fabric grows with them to 30.
    s.HolesIndex = 1;
    EXPECT_EQ(value("Picture Size"), "50.8cm (20 Inches, 140 Stitches) Wide.");
    EXPECT_EQ(value("Minimum Fabric Size"), "76.2cm (30 Inches) Wide.");
    s.HolesIndex = 0;
    // A size that does not come out even shows the rounding: 100 / 14 = 7.142... inches is written
    // as 7.14, and its 18.14 cm as 18.1.
    f.Picture.SetSize(100, 100);
    EXPECT_EQ(value("Picture Size"), "18.1cm (7.14 Inches, 100 Stitches) Wide.");

    // The opposite state of the cases above: no fabric type chosen, blends in use and the
    // background stitched. The fabric's colour number then gives way to the note that its colour
    // is not critical, and the floss count passed as 3 appears.
    s.FabricTypeIndex = 0;
    s.UseBlends = true;
    s.Background = true;
    f.UsedThreads[0].Name = "Ecru Blend";
    stats.MinColours = 1;
    EXPECT_FALSE(has("Fabric Type"));
    EXPECT_TRUE(has("Made from 3 floss colours"));
    EXPECT_TRUE(has("All fabric is covered by image, so colour not critical."));
    EXPECT_FALSE(has("DMC Colour Number"));
    EXPECT_EQ(value("Number of Stitch Colours"), "5");
    EXPECT_TRUE(has("Min. No. colours in 10 x 10 square"));
}

namespace {

// What is wrong with the fabric details page drawn with the range titled
// `title`: a text that runs into the fabric's colour number or name beside
// it, or a letter of the title missing from the page. Empty when nothing is.
// (A line of several scripts is drawn in runs, in the order it reads.)
std::string FabricTitleProblem(const QString& title)
{
    ChartFixture f;
    DocumentSource s = f.Source();
    s.RangeTitle = title;
    RecordingPage page(794, 1123);
    {
        platform::Canvas canvas(&page, 96);
        DrawFabricDetails(canvas, 794, 1123, s, ComplexityFigures(), 0);
    }
    std::string problem;
    // The first used thread is the fabric's; its number and its name are the two values that stand
    // beside the range title.
    const DMCColourData& fabric = s.UsedThreads.front();
    for (const QString& value : {platform::FromAnsi(fabric.Number), platform::FromAnsi(fabric.Name)}) {
        const auto shown = std::find_if(page.Texts.begin(), page.Texts.end(),
                                        [&value](const RecordingPage::Text& t) { return t.Value == value; });
        if (shown == page.Texts.end()) {
            problem += "no \"" + value.toStdString() + "\"\n";
            continue;
        }
        // Only a text on the value's own line that begins left of it and ends past its start
        // counts as running into it. Texts that start at or after the value, and title lines
        // wrapped below, are left alone.
        for (const RecordingPage::Text& t : page.Texts)
            if (t.Y == shown->Y && t.X < shown->X && t.Right > shown->X)
                problem += "\"" + t.Value.toStdString() + "\" runs into \"" + value.toStdString() + "\"\n";
    }
    // All texts are joined and letters are counted, not words, since a wrapped title is cut
    // anywhere and a mixed one is drawn in runs. The title stands beside both values, so each
    // letter must occur at least twice as often as in the title: "DMC" needs two of each. Blanks
    // are not counted, as one may fall away at a line's end.
    QString drawn;
    for (const RecordingPage::Text& t : page.Texts)
        drawn += t.Value;
    for (const QChar letter : title)
        if (letter != ' ' && drawn.count(letter) < 2 * title.count(letter))
            problem += "the title's \"" + QString(letter).toStdString() + "\" is missing\n";
    return problem;
}

} // namespace

// A range title too long for its room beside the fabric's colour goes on
// over the lines below, cut between words or letters, never over the value.
TEST(FabricDetails, ALongRangeTitleNeverRunsIntoItsValue)
{
    const char* const titles[] = {
        "DMC",
        "שָׁלוֹם עוֹלָם שָׁלוֹם עוֹלָם שָׁלוֹם עוֹלָם שָׁלוֹם עוֹלָם",
        "Москва-весной-Москва-весной-Москва-весной-Москва",
        "日本の絵日本の絵日本の絵日本の絵日本の絵日本の絵日本の絵日本の絵",
        "Oma Zaun Gerda v1.2 Tante Oma Zaun Gerda v1.2 Tante Oma Zaun",
    };
    for (const char* title : titles)
        EXPECT_EQ(FabricTitleProblem(QString::fromUtf8(title)), "") << title;
}

RC_GTEST_PROP(FabricDetails, AGeneratedRangeTitleNeverRunsIntoItsValue, ())
{
    QString title;
    // Generated names are strung together until there are at least 40 UTF-16 units, so that the
    // title is long however short the single names are.
    while (title.size() < 40)
        title += *GeneratedFileName();
    RC_ASSERT(FabricTitleProblem(title) == "");
}

// A0 at 600 dpi gives the complexity graph a box of about 19000 x 25000
// pixels: its bitmap (4 bytes a pixel) stays within a small part of the
// program's gigabyte, and is stretched over the whole box.
TEST(FabricDetails, GraphOnALargePaperAtAPrintersResolution)
{
    ChartFixture f;
    f.Definition.LeftMargin = f.Definition.RightMargin = f.Definition.TopMargin = f.Definition.BottomMargin = 10;
    const DocumentSource s = f.Source();
    ComplexityFigures figures;
    figures.Histogram.assign(101, 0);
    figures.Histogram[1] = 7;
    figures.Histogram[2] = 3;
    figures.Samples = 10;
    constexpr int Dpi = 600;
    // A0 is 841 x 1189 mm, which at 600 dots an inch makes 19866 x 28086 pixels.
    const int width = int(841 * Dpi / 25.4), height = int(1189 * Dpi / 25.4);
    RecordingPage page(width, height, Dpi);
    {
        platform::Canvas canvas(&page, Dpi);
        DrawFabricDetails(canvas, width, height, s, figures, 0);
    }
    const auto picture = std::find_if(page.Drawings.begin(), page.Drawings.end(),
                                      [](const RecordingPage::Drawing& d) { return d.Kind == std::string("picture"); });
    ASSERT_NE(picture, page.Drawings.end());
    // The drawing's bounds show that the graph still fills its box; MostPicturePixels, checked
    // next, shows how large the bitmap behind it was.
    EXPECT_GT(picture->Bounds.width(), width * 0.9);
    EXPECT_GT(picture->Bounds.height(), height * 0.8);
    // Bounded from both sides: more than 4 million pixels, so that the stretched graph does not
    // turn coarse, and at most 100 MiB, which at 4 bytes a pixel is about 26 million. A bitmap of
    // the whole box would have some 475 million.
    EXPECT_GT(page.MostPicturePixels, 4'000'000);
    EXPECT_LE(page.MostPicturePixels * 4, int64_t(100) << 20);
}

// Where the texts leave no room for the complexity graph with its plot (16
// points on A4 portrait, 10 mm margins), the page says the graph is left out,
// inside the margins; with room (8 points) it draws the graph and says nothing
// of it. On a canvas of its own scale, and on a printer's, where the graph's
// titles and numbers grow with the text over the screen's.
TEST(FabricDetails, GraphLeftOutIsSaid)
{
    ChartFixture f;
    f.Definition.LeftMargin = f.Definition.RightMargin = f.Definition.TopMargin = f.Definition.BottomMargin = 10;
    f.Definition.ChartFont = "Courier New";
    ComplexityFigures figures;
    figures.Histogram.assign(101, 0);
    figures.Histogram[3] = 5;
    figures.Samples = 5;
    int screenHiThere = 0;
    {
        platform::Bitmap screen(8, 8);
        platform::Canvas canvas(screen);
        // The width of the probe text on a screen canvas, which the drawing compares with the
        // printer's to scale the graph's titles. The 300 dpi case passes 0 instead, which stands
        // for a canvas of its own scale.
        screenHiThere = canvas.TextWidth("Hi There");
    }
    for (const auto& [dpi, hiThere] : {std::pair{300, 0}, std::pair{600, screenHiThere}})
        for (const int font : {8, 16}) {
            SCOPED_TRACE(std::to_string(dpi) + " dpi, " + std::to_string(font) + " points");
            const int width = int(210 * dpi / 25.4), height = int(297 * dpi / 25.4);
            f.Definition.ChartFontSize = font;
            const DocumentSource s = f.Source();
            RecordingPage page(width, height, dpi);
            {
                platform::Canvas canvas(&page, dpi);
                DrawFabricDetails(canvas, width, height, s, figures, hiThere);
            }
            const bool graph = std::any_of(
                page.Drawings.begin(), page.Drawings.end(),
                [](const RecordingPage::Drawing& d) { return d.Kind == std::string("picture"); });
            const auto note = std::find_if(page.Texts.begin(), page.Texts.end(), [](const RecordingPage::Text& t) {
                return t.Value.startsWith("The complexity graph");
            });
            // Exactly one of the two must be there: the graph at 8 points, the note at 16. A page
            // with both, or with neither, fails.
            EXPECT_EQ(graph, font == 8);
            EXPECT_EQ(note != page.Texts.end(), font == 16);
            if (note != page.Texts.end()) {
                EXPECT_LE(note->Bottom, height - 10 * dpi / 25.4);
            }
        }

    // A box just taller than the least graph's, 48 mm under the texts at 8
    // points: the titles and numbers leave its plot too little room, and the
    // graph is left out there too.
    constexpr int Dpi = 600;
    const int width = int(210 * Dpi / 25.4), height = int(297 * Dpi / 25.4);
    f.Definition.ChartFontSize = 8;
    // The source is made inside, at each call, so the second drawing uses the bottom margin set
    // between the two.
    const auto draw = [&](RecordingPage& page) {
        const DocumentSource s = f.Source();
        platform::Canvas canvas(&page, Dpi);
        DrawFabricDetails(canvas, width, height, s, figures, screenHiThere);
    };
    RecordingPage full(width, height, Dpi);
    draw(full);
    const auto picture = std::find_if(full.Drawings.begin(), full.Drawings.end(),
                                      [](const RecordingPage::Drawing& d) { return d.Kind == std::string("picture"); });
    ASSERT_NE(picture, full.Drawings.end());
    // The first drawing is there to learn where the graph begins. The margin is then set so that
    // 48 mm remain below that point: a graph starting 150 mm down would give 297 - (150 + 48) = 99
    // mm.
    f.Definition.BottomMargin = 297 - (picture->Bounds.top() * 25.4 / Dpi + 48);
    RecordingPage page(width, height, Dpi);
    draw(page);
    EXPECT_TRUE(std::none_of(page.Drawings.begin(), page.Drawings.end(),
                             [](const RecordingPage::Drawing& d) { return d.Kind == std::string("picture"); }));
    EXPECT_TRUE(page.Has(GraphLeftOutText));
}

TEST(MockupPage, TitleAndScale)
{
    // A picture narrower than the room keeps its pixels and is titled 1:1; one that just fills the
    // width already has two decimals, 1:1.00. At 1400 in a room of 700 both sides are halved.
    // Without room the title loses its scale and the size is 0 x 0.
    struct Case {
        int pw, ph, aw, ah;
        const char* title;
        int w, h;
    } cases[] = {
        {420, 300, 700, 900, "Mock-up of Stitched Image, Scale 1:1", 420, 300},
        {700, 300, 700, 900, "Mock-up of Stitched Image, Scale 1:1.00", 700, 300},
        {1400, 600, 700, 900, "Mock-up of Stitched Image, Scale 1:2.00", 700, 300},
        {420, 300, 0, 900, "Mock-up of Stitched Image", 0, 0},
    };
    for (const Case& c : cases) {
        const MockupPlacement m = PlaceMockup(c.pw, c.ph, c.aw, c.ah);
        EXPECT_EQ(m.Title, c.title);
        EXPECT_EQ(m.Width, c.w);
        EXPECT_EQ(m.Height, c.h);
    }
    const double ppmm = 600 / 25.4;
    // The ruler needs a width of at least 100 mm for ten tens and 50 mm for five. 100 mm are
    // 2362.2 pixels here, so 2363 is enough while 2362 falls just short and gets 5; 1181 falls
    // just short of 50 mm and gets none.
    EXPECT_EQ(MockupRulerTens(int(100 * ppmm) + 1, ppmm), 10);
    EXPECT_EQ(MockupRulerTens(int(100 * ppmm), ppmm), 5);
    EXPECT_EQ(MockupRulerTens(int(50 * ppmm), ppmm), 0);
}

TEST(MockupPage, PictureAtTheScreensPixelsOrAtTheWrittenSize)
{
    // 70 x 50 stitches at 14 to the inch rendered at 6 screen pixels a stitch
    // (96 ppi): 420 x 300 pixels, which stand for 111.125 mm; the PDF writes
    // the picture 127 mm wide.
    platform::Bitmap mockup(420, 300);
    mockup.Fill(0x0000FF);
    stitchingdata fourteen;
    fourteen.FabricCount = 14;
    // 70 / 14 = 5 inches is 127 mm, and 50 / 14 inches is 90.714 mm. Skipping one hole doubles the
    // fabric under each stitch, and with it the width, to 254.
    const QSizeF full = MockupFullSize(70, 50, fourteen);
    EXPECT_NEAR(full.width(), 127, 1e-9);
    EXPECT_NEAR(full.height(), 90.714, 1e-3);
    fourteen.HolesSkipped = 1;
    EXPECT_NEAR(MockupFullSize(70, 50, fourteen).width(), 254, 1e-9);

    // Measures the picture on the drawn page: the most red pixels found in one row, turned back
    // into millimetres with the canvas's own scale. It relies on nothing else on the page having
    // that pure red.
    const auto drawnWidth = [&](const QSizeF& size) {
        platform::Bitmap page(1123, 794);
        platform::Canvas canvas(page);
        DrawMockupPage(canvas, page.Width(), page.Height(), printout{}, mockup, 96, size);
        int widest = 0;
        for (int y = 0; y < page.Height(); ++y) {
            int red = 0;
            for (int x = 0; x < page.Width(); ++x)
                red += page.Pixel(x, y) == 0x0000FF;
            widest = std::max(widest, red);
        }
        return widest / PrinterPixelsPerMm(canvas);
    };
    // An empty size falls back on the picture's pixels at 96 to the inch, 420 / 96 * 25.4 =
    // 111.125 mm. The millimetre of tolerance covers whole pixels of about a quarter of a
    // millimetre.
    EXPECT_NEAR(drawnWidth(QSizeF()), 111.125, 1);
    EXPECT_NEAR(drawnWidth(full), 127, 1);
}

TEST(DocumentPages, OneOfEveryKind)
{
    ChartFixture f;
    f.MakeBlendMode();
    f.Definition.LeftMargin = f.Definition.RightMargin = f.Definition.TopMargin = f.Definition.BottomMargin = 8;
    f.Definition.LabelBackStitches = true;
    f.BackStitches = {};
    // Three slanting stitches that all end within the 40 x 30 page, the last at x = 33; that one
    // alone has two threads, so both thicknesses are drawn.
    for (float x : {3.0f, 12.0f, 25.0f}) {
        BackStitchData b;
        b.StartX = x;
        b.StartY = 2;
        b.EndX = x + 8;
        b.EndY = 9;
        b.ThreadIndex = 4;
        b.NumberOfThreads = x > 20 ? 2 : 1;
        f.BackStitches.push_back(b);
    }
    DocumentSource s = f.Source();
    s.UseBlends = true;
    s.CellSize = 14;
    pagegrid grid;
    grid.StitchesAcross = 40;
    grid.StitchesDown = 30;
    PageTables tables;
    // The stitches have to be counted before the tables are laid out, and both come before the
    // pages below, which read the tables and their units per millimetre.
    CountPageStitches(tables, s, grid);
    QImage surface(16, 16, QImage::Format_RGB32);
    // This canvas only measures texts, so a surface of 16 x 16 will do; the page's real size is
    // passed to the layout separately.
    platform::Canvas measure(&surface, 96, platform::CanvasUse::MeasureOnly);
    LayoutKeyTables(tables, measure, 794, 1123, s);
    ComplexityFigures figures;
    figures.Stats.MaxColours = 3;
    figures.Stats.MinColours = 1;
    figures.Stats.AverageColours = 1.6;
    figures.Histogram.assign(101, 0);
    figures.Histogram[1] = 7;
    figures.Histogram[2] = 3;
    figures.Histogram[3] = 2;
    figures.Samples = 12;
    platform::Bitmap mockup(40 * 6, 30 * 6);
    {
        platform::Canvas c(mockup);
        c.StretchDraw(QRect(0, 0, 240, 180), f.Picture);
    }
    BackStitchCrossing crossing;

    // The functions hold references to the locals above and run only in the loop below, so the
    // tables, figures and mock-up must stay in place until then.
    const std::vector<std::pair<const char*, std::function<void(platform::Canvas&)>>> pages = {
        {"front", [&](platform::Canvas& c) { DrawFrontSheet(c, 794, 1123, f.Definition, f.Picture, platform::Bitmap()); }},
        {"contents", [&](platform::Canvas& c) {
             DrawContentsPage(c, 794, 1123, f.Definition, grid, ContentsCounts{1, 0, true, 2, 2}, f.Picture);
         }},
        {"chart", [&](platform::Canvas& c) { DrawChartSheet(c, 794, 1123, 0, 0, 40, 30, s); }},
        {"backstitch", [&](platform::Canvas& c) { DrawBackStitchSheet(c, 794, 1123, 0, 0, 40, 30, true, s, crossing); }},
        {"key", [&](platform::Canvas& c) { DrawDetailedKey(c, 794, 1123, 0, 10, s); }},
        {"totals", [&](platform::Canvas& c) { DrawDetailedKey(c, 794, 1123, 1, 10, s); }},
        {"stitchinfo", [&](platform::Canvas& c) { DrawStitchInfoPage(c, 0, tables.KeyLayout.UnitsPerMm, tables, s); }},
        {"threads", [&](platform::Canvas& c) { DrawThreadsPerPage(c, 0, tables.KeyLayout.UnitsPerMm, tables, s); }},
        {"fabric", [&](platform::Canvas& c) { DrawFabricDetails(c, 794, 1123, s, figures, 0); }},
        {"mockup", [&](platform::Canvas& c) { DrawMockupPage(c, 794, 1123, f.Definition, mockup, 96); }},
    };
    const QString folder = qEnvironmentVariable("CHART_DOCUMENT_PAGES");
    for (const auto& [name, draw] : pages) {
        // A fresh bitmap for each page, so that ink of one kind cannot count for the next; the
        // canvas is gone before the pixels are read.
        platform::Bitmap page(794, 1123);
        {
            platform::Canvas canvas(page);
            draw(canvas);
        }
        int ink = 0;
        // Every third pixel both ways is sampled, a ninth of the page, so 100 hits stand for
        // roughly 900 inked pixels.
        for (int y = 0; y < page.Height(); y += 3)
            for (int x = 0; x < page.Width(); x += 3)
                ink += page.Pixel(x, y) != 0xFFFFFF;
        EXPECT_GT(ink, 100) << name;
        if (!folder.isEmpty())
            page.Image().save(QDir(folder).filePath(QString(name) + ".png"));
    }
}
