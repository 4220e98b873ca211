// Back stitches cut at the page's edges, their labels, the key of the
// back-stitch threads and the count in the footer.
#include "document/BackStitchSheet.h"
#include "document/BackStitchLabels.h"
#include "document/ChartSheet.h"
#include "document/PageTables.h"
#include "document/PageGrid.h"
#include "document/PaperSize.h"
#include "pdf/PDFDocument.h"
#include "pdf/PDFDocumentLayout.h"
#include "pdf/PDFUnit.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/Colour.h"
#include "tests/document/DocumentFixtures.h"
#include "tests/support/ScriptedResponder.h"
#include <QColor>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>
#include <algorithm>
#include <limits>
#include <map>
#include <set>
#include <sstream>

namespace test_BackStitchSheet {

namespace {

BackStitchData Stitch(float x1, float y1, float x2, float y2, int thread = 1, int threads = 1)
{
    BackStitchData s;
    s.StartX = x1;
    s.StartY = y1;
    s.EndX = x2;
    s.EndY = y2;
    s.ThreadIndex = thread;
    s.NumberOfThreads = threads;
    return s;
}

} // namespace

TEST(BackStitchSheet, SegmentIntersectionIncludesItsBounds)
{
    BackStitchCrossing c{-1, -1};
    EXPECT_TRUE(SegmentIntersection(0, 0, 10, 10, 5, 0, 5, 20, c));
    EXPECT_FLOAT_EQ(c.IntersectionX, 5);
    EXPECT_FLOAT_EQ(c.IntersectionY, 5);
    EXPECT_TRUE(SegmentIntersection(0, 0, 10, 10, 0, 10, 10, 10, c));   // the stitch's end on the edge
    EXPECT_FLOAT_EQ(c.IntersectionX, 10);
    // Parallel, or crossing beyond the edge's or the stitch's ends: no crossing, the point kept.
    EXPECT_FALSE(SegmentIntersection(1, 0, 1, 9, 5, 0, 5, 20, c));
    EXPECT_FALSE(SegmentIntersection(0, 0, 4, 4, 5, 0, 5, 20, c));
    EXPECT_FALSE(SegmentIntersection(0, 0, 10, 10, 5, 6, 5, 20, c));
    EXPECT_FLOAT_EQ(c.IntersectionX, 10);
}

TEST(BackStitchSheet, ClippingAtThePageEdges)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const BackStitchWindow page{0, 0, 29, 19};   // corners 0..30 across, 0..20 down
    struct Case {
        const char* what;
        BackStitchData stitch;
        ClippedBackStitch::Result outcome;
        QPointF from, to;
    };
    const Case cases[] = {
        {"inside", Stitch(2, 2, 5, 5), ClippedBackStitch::Drawn, {2, 2}, {5, 5}},
        {"out through the right edge", Stitch(25, 10, 35, 10), ClippedBackStitch::Drawn, {25, 10}, {30, 10}},
        {"in through the right edge", Stitch(35, 10, 25, 10), ClippedBackStitch::Drawn, {25, 10}, {30, 10}},
        {"out through the corner", Stitch(28, 18, 32, 22), ClippedBackStitch::Drawn, {28, 18}, {30, 20}},
        {"across a corner", Stitch(27, -1, 32, 4), ClippedBackStitch::Drawn, {28, 0}, {30, 2}},
        {"along the top edge", Stitch(-5, 0, 35, 0), ClippedBackStitch::Drawn, {30, 0}, {0, 0}},
        {"along the bottom edge into its corner", Stitch(-10, 20, 30, 20), ClippedBackStitch::Drawn, {0, 20}, {30, 20}},
        {"beside the page", Stitch(31, -5, 35, -1), ClippedBackStitch::Outside, {}, {}},
        // Only a point of these lies on the page: none of their thread does.
        {"ending on the right edge from beside it", Stitch(35, 10, 30, 10), ClippedBackStitch::Outside, {}, {}},
        {"starting on the bottom edge, going down", Stitch(4, 20, 6, 24), ClippedBackStitch::Outside, {}, {}},
        {"ending on the top left corner", Stitch(-3, -2, 0, 0), ClippedBackStitch::Outside, {}, {}},
        {"through the bottom right corner only", Stitch(29, 21, 31, 19), ClippedBackStitch::Outside, {}, {}},
        {"not a number", Stitch(5, 5, nan, 5), ClippedBackStitch::NotFound, {}, {}},
    };
    for (const Case& c : cases) {
        BackStitchCrossing crossing;
        const ClippedBackStitch r = ClipBackStitch(c.stitch, page, crossing);
        EXPECT_EQ(r.Outcome, c.outcome) << c.what;
        if (c.outcome != ClippedBackStitch::Drawn)
            continue;
        EXPECT_EQ(r.From, c.from) << c.what;
        EXPECT_EQ(r.To, c.to) << c.what;
    }
    // A stitch on the boundary between two pages is whole on both.
    BackStitchCrossing crossing;
    EXPECT_EQ(ClipBackStitch(Stitch(30, 5, 30, 8), page, crossing).Outcome, ClippedBackStitch::Drawn);
    EXPECT_EQ(ClipBackStitch(Stitch(30, 5, 30, 8), BackStitchWindow{30, 0, 39, 19}, crossing).Outcome,
              ClippedBackStitch::Drawn);
}

TEST(BackStitchSheet, Labels)
{
    EXPECT_EQ(BackStitchLabel(Stitch(0, 0, 1, 1, 5, 1), false), "");
    EXPECT_EQ(BackStitchLabel(Stitch(0, 0, 1, 1, 5, 3), false), "(3W)");
    EXPECT_EQ(BackStitchLabel(Stitch(0, 0, 1, 1, 5, 1), true), "(5)");
    EXPECT_EQ(BackStitchLabel(Stitch(0, 0, 1, 1, 7, 2), true), "(7x2W)");
}

TEST(BackStitchSheet, SheetKeyLabelsAndFooter)
{
    ChartFixture f;
    f.BackStitches = {Stitch(2, 2, 5, 5, 1), Stitch(25, 10, 35, 10, 3, 2), Stitch(10, 1, 10, 4, 3, 1),
                      Stitch(5, 5, std::numeric_limits<float>::quiet_NaN(), 5, 1), Stitch(1, 1, 2, 2, 9)};
    const DocumentSource source = f.Source();
    RecordingPage page(794, 1123);
    platform::Canvas canvas(&page, 96);
    const SheetLayout L = MeasureChartSheet(canvas, f.Definition, 5, 12, true, 794);

    ScriptedResponder responder;
    responder.Answer(platform::IDOK);
    BackStitchCrossing crossing;
    EXPECT_EQ(DrawBackStitchSheet(canvas, 794, 1123, 0, 0, 30, 20, false, source, crossing), 3);
    ASSERT_EQ(responder.messages().size(), 1u);
    EXPECT_EQ(responder.messages()[0].Text, "End point not found for back stitch crossing page boundary at 5,5/NAN,5");
    EXPECT_EQ(responder.messages()[0].Caption, "Error");

    // Only the threads with back stitches have their slot filled: 1 and 3, slot 2 empty.
    const auto keyX = [&](int v) { return int(L.L + 2 * L.Space + v * L.KeyColumnWidth + 1.5 * 12); };
    const auto at = [&](const QString& text, int x, int y) {
        for (const RecordingPage::Text& t : page.Find(text))
            if (t.X == x && t.Y == y)
                return true;
        return false;
    };
    EXPECT_TRUE(at("1", keyX(0), L.T + L.Space));
    EXPECT_FALSE(at("2", keyX(1), L.T + L.Space));
    EXPECT_TRUE(at("3", keyX(2), L.T + L.Space));

    // Two threads: labelled (2W) at the middle of the part drawn, above the level line.
    const int y = L.Y0 + 10 * 12, x1 = L.X0 + 25 * 12, x2 = L.X0 + 30 * 12;
    const int p = (12 * 4 * 2) / 20 / 2;
    EXPECT_TRUE(at("(2W)", (x1 + x2) / 2, y - canvas.TextHeight("(2W)") - p));
    // A vertical one-thread stitch carries no label without labelling.
    EXPECT_EQ(page.Find("(1W)").size(), 0u);
    EXPECT_TRUE(page.Has("3 of 328 Stitches on this Page."));
}

// A white thread's line in the sheet's key shows on white paper: the slot
// holds ink darker than the paper.
TEST(BackStitchSheet, WhiteThreadShowsInTheSheetKey)
{
    ChartFixture f;
    f.BackStitches = {Stitch(2, 2, 6, 2, 0)};
    DocumentSource source = f.Source();
    source.SimpleKey = true;
    platform::Bitmap page(794, 1123);
    page.Fill(0xFFFFFF);
    platform::Canvas canvas(page);
    const SheetLayout L = MeasureChartSheet(canvas, f.Definition, int(f.UsedThreads.size()), source.CellSize, true, 794);
    BackStitchCrossing crossing;
    ASSERT_EQ(DrawBackStitchSheet(canvas, 794, 1123, 0, 0, 30, 20, false, source, crossing), 1);
    const int c = source.CellSize, x = L.L + L.Space, y = L.T + L.Space;
    int dark = 0;
    for (int py = y; py < y + 3 * c / 2; ++py)
        for (int px = x; px < x + 3 * c / 2; ++px)
            dark += qGray(platform::toQRgb(page.Pixel(px, py))) < 64 ? 1 : 0;
    EXPECT_GT(dark, c) << "the line's slot at " << x << "," << y;
}

// Stitches lie over the grid: one along the centre row, one along a tenth
// column and one along the frame's top edge each show their thread along
// their whole length, on the sheet and on the sheet the centre row ends.
TEST(BackStitchSheet, StitchesLieOverTheGrid)
{
    ChartFixture f;
    f.BackStitches = {Stitch(2, 15, 12, 15, 3), Stitch(10, 20, 10, 28, 1), Stitch(22, 0, 30, 0, 4)};
    const DocumentSource s = f.Source();
    const int c = s.CellSize;
    struct Sheet {
        int Row, Down;
    };
    for (const Sheet sheet : {Sheet{0, 30}, Sheet{0, 15}}) {
        SCOPED_TRACE("rows " + std::to_string(sheet.Row * sheet.Down) + " to " + std::to_string((sheet.Row + 1) * sheet.Down));
        platform::Bitmap page(794, 1123);
        page.Fill(0xFFFFFF);
        platform::Canvas canvas(page);
        const SheetLayout L = MeasureChartSheet(canvas, f.Definition, int(f.UsedThreads.size()), c, s.SimpleKey, 794);
        BackStitchCrossing crossing;
        DrawBackStitchSheet(canvas, 794, 1123, sheet.Row, 0, 40, sheet.Down, false, s, crossing);
        for (const BackStitchData& b : f.BackStitches) {
            if (b.EndY > sheet.Down)
                continue;
            int other = 0, along = 0;
            for (float t = 0.05f; t < 1; t += 0.05f, ++along) {
                const int x = int((b.StartX + t * (b.EndX - b.StartX)) * c) + L.X0;
                const int y = int((b.StartY + t * (b.EndY - b.StartY) - sheet.Row * sheet.Down) * c) + L.Y0;
                other += page.Pixel(x, y) != f.UsedThreads[size_t(b.ThreadIndex)].Colour;
            }
            EXPECT_EQ(other, 0) << "the stitch from " << b.StartX << "," << b.StartY << " shows another colour at "
                                << other << " of " << along << " points";
        }
    }
}

TEST(BackStitchSheet, ThickStitchesKeepTheirInkInsideTheMargins)
{
    // Chart count 2 on A4 with uneven margins: three-thread stitches (a pen
    // of 0.6 of a cell, 7.6 mm) crossing the edge between the first two pages
    // across, down the chart's left edge and along its top edge, and one
    // thread's sample in the simple key.
    constexpr int Dpi = 600, Count = 2, Width = 4960, Height = 7016;
    ChartFixture f;
    printout& d = f.Definition;
    d.LeftMargin = 10;
    d.TopMargin = d.BottomMargin = 3;
    d.RightMargin = 7.3;
    RecordingPage measure(Width, Height, Dpi);
    platform::Canvas measuring(&measure, Dpi);
    PageGridRequest request;
    request.PageWidth = Width;
    request.PageHeight = Height;
    request.LeftMargin = d.LeftMargin;
    request.RightMargin = d.RightMargin;
    request.TopMargin = d.TopMargin;
    request.BottomMargin = d.BottomMargin;
    request.ChartFont = d.ChartFont;
    request.ChartFontSize = d.ChartFontSize;
    request.CellSize = Dpi / Count;
    request.KeyEntries = int(f.UsedThreads.size());
    request.ChartWidth = f.Picture.Width();
    request.ChartHeight = f.Picture.Height();
    const pagegrid grid = ComputePageGrid(measuring, request).Grid;
    ASSERT_GT(grid.PagesAcross, 1);
    const float edge = float(grid.StitchesAcross);
    f.BackStitches = {Stitch(edge - 1, 2, edge + 1, 4, 1, 3), Stitch(0, 1, 0, 5, 2, 3), Stitch(1, 0, 5, 0, 3, 3)};
    DocumentSource s = f.Source();
    s.CellSize = Dpi / Count;
    s.SimpleKey = true;
    for (const int column : {0, 1}) {
        RecordingPage page(Width, Height, Dpi);
        platform::Canvas canvas(&page, Dpi);
        BackStitchCrossing crossing;
        EXPECT_GT(DrawBackStitchSheet(canvas, Width, Height, 0, column, grid.StitchesAcross, grid.StitchesDown, false,
                                      s, crossing),
                  0);
        const SheetLayout own = MeasureChartSheet(canvas, d, int(f.UsedThreads.size()), s.CellSize, true, Width);
        const QRectF within(QPointF(own.L - 1, own.T - 1), QPointF(Width - own.R + 1, Height - own.B + 1));
        for (const RecordingPage::Drawing& drawing : page.Drawings)
            EXPECT_TRUE(within.contains(drawing.Bounds))
                << "page " << column + 1 << ": " << drawing.Kind << " from " << drawing.Bounds.left() << ","
                << drawing.Bounds.top() << " to " << drawing.Bounds.right() << "," << drawing.Bounds.bottom()
                << ", the margins' room from " << within.left() << "," << within.top();
    }
}

TEST(BackStitchSheet, EveryLabelIsReadBesideItsStitchOrJoinedToIt)
{
    // Labelled six-thread stitches along every edge of the chart, one along
    // the red band and one across the middle's green block, on one sheet of
    // the whole chart, on pages narrow and wide; the fabric left unstitched
    // (its cells empty) and stitched (a symbol in every cell).
    ChartFixture f;
    f.BackStitches = {Stitch(0, 0, 40, 0, 4, 6),  Stitch(40, 0, 40, 30, 4, 6), Stitch(0, 30, 40, 30, 1, 6),
                      Stitch(0, 0, 0, 30, 3, 6),  Stitch(2, 6, 38, 6, 4, 1),   Stitch(12, 14, 18, 20, 1, 3),
                      Stitch(20, 0, 20, 30, 2, 2)};
    for (const bool background : {false, true})
        for (const int width : {620, 794, 1632}) {
            SCOPED_TRACE(std::string(background ? "stitched" : "unstitched") + " fabric, page " + std::to_string(width));
            DocumentSource s = f.Source();
            s.Background = background;
            RecordingPage page(width, 1123);
            platform::Canvas canvas(&page, 96);
            const SheetLayout L = MeasureChartSheet(canvas, f.Definition, 5, 12, s.SimpleKey, width);
            BackStitchCrossing crossing;
            EXPECT_EQ(DrawBackStitchSheet(canvas, width, 1123, 0, 0, 40, 30, true, s, crossing), 7);
            const auto box = [](const RecordingPage::Text& t) {
                return QRectF(QPointF(t.X, t.Y), QPointF(t.Right, t.Bottom)).adjusted(0.5, 0.5, -0.5, -0.5);
            };
            std::vector<RecordingPage::Text> labels, others;
            for (const RecordingPage::Text& t : page.Texts)
                (t.Value.startsWith("(") ? labels : others).push_back(t);
            const QRectF grid(L.X0, L.Y0, 40 * 12, 30 * 12);
            const QRectF paper(QPointF(L.L, L.T), QPointF(width - L.R, 1123 - L.B));
            for (const RecordingPage::Text& label : labels) {
                const QRectF at = box(label);
                const std::string name = label.Value.toStdString();
                EXPECT_TRUE(paper.contains(at)) << name;
                for (const RecordingPage::Text& other : others)
                    EXPECT_FALSE(at.intersects(box(other))) << name << " over " << other.Value.toStdString();
                if (grid.contains(at)) {
                    // The cells under it show no symbol: they are the unstitched fabric's.
                    for (int j = 0; j < 30; ++j)
                        for (int i = 0; i < 40; ++i)
                            if (at.intersects(QRectF(L.X0 + i * 12, L.Y0 + j * 12, 12, 12))) {
                                EXPECT_TRUE(!background && f.Picture.Pixel(i, j) == FixtureWhite)
                                    << name << " over the symbol of cell " << i << "," << j;
                            }
                    continue;
                }
                // Off the grid, on the paper beside it, a line joins it to its stitch.
                EXPECT_FALSE(at.intersects(grid)) << name;
                // (The leader starts a little clear of the letters; its ends are the centres of its pixels.)
                const QRectF edge = at.adjusted(-5, -5, 5, 5), inside = grid.adjusted(-1, -1, 1, 1);
                EXPECT_TRUE(std::any_of(page.Lines.begin(), page.Lines.end(), [&](const QLineF& l) {
                    return (edge.contains(l.p1()) && inside.contains(l.p2())) ||
                           (edge.contains(l.p2()) && inside.contains(l.p1()));
                })) << name << " joined to no stitch ";
            }
            // Every stitch is labelled: the paper beside the chart has room
            // where the cells have none.
            EXPECT_EQ(labels.size(), 7u);
            const RecordingPage::Text count = page.Starting("7 of ");
            EXPECT_TRUE(count.Value.endsWith("Stitches on this Page.")) << count.Value.toStdString();
            EXPECT_GE(count.X, L.L);
            EXPECT_LE(count.Right, width - L.R);
        }
}

// A leader runs from its label on the paper over the cells to its stitch:
// over cells of a dark thread a black line alone is lost among them, so it
// is edged in white, and is followed as easily as over the paper.
TEST(BackStitchSheet, LeadersShowOverDarkCells)
{
    ChartFixture f;
    f.Picture.Fill(FixtureNavy);
    f.CountStitches();
    f.BackStitches = {Stitch(0, 0, 40, 0, 4, 6),  Stitch(40, 0, 40, 30, 4, 6), Stitch(0, 30, 40, 30, 1, 6),
                      Stitch(0, 0, 0, 30, 3, 6),  Stitch(2, 6, 38, 6, 4, 1),   Stitch(12, 14, 18, 20, 1, 3),
                      Stitch(20, 0, 20, 30, 2, 2)};
    const DocumentSource s = f.Source();
    const int width = 794, height = 1123, c = s.CellSize;
    // Where the leaders run, as the page records its lines.
    RecordingPage record(width, height);
    platform::Canvas recording(&record, 96);
    const SheetLayout L = MeasureChartSheet(recording, f.Definition, int(f.UsedThreads.size()), c, s.SimpleKey, width);
    BackStitchCrossing crossing;
    DrawBackStitchSheet(recording, width, height, 0, 0, 40, 30, true, s, crossing);
    const QRectF grid(L.X0, L.Y0, 40 * c, 30 * c), inside = grid.adjusted(-1, -1, 1, 1);
    std::vector<QLineF> leaders;
    for (const QLineF& l : record.Lines)
        if (inside.contains(l.p1()) != inside.contains(l.p2()))
            leaders.push_back(l);
    ASSERT_FALSE(leaders.empty()) << "no label joined to its stitch over the cells";

    platform::Bitmap page(width, height);
    page.Fill(0xFFFFFF);
    platform::Canvas canvas(page);
    DrawBackStitchSheet(canvas, width, height, 0, 0, 40, 30, true, s, crossing);
    const int half = std::max(2, c / 20) / 2;
    const QRectF cells = grid.adjusted(c, c, -c, -c);
    for (const QLineF& l : leaders) {
        const QPointF n = QPointF(-l.dy(), l.dx()) / l.length();
        int over = 0, seen = 0;
        for (double t = 0.02; t < 1; t += 0.02) {
            const QPointF p = l.pointAt(t);
            if (!cells.contains(p))
                continue;
            ++over;
            const auto grey = [&](QPointF at) { return qGray(platform::toQRgb(page.Pixel(int(at.x()), int(at.y())))); };
            // Beside the black line, on either side, the white edge.
            const QPointF a = p + n * (half + 1.5), b = p - n * (half + 1.5);
            seen += grey(p) < 100 && grey(a) > 160 && grey(b) > 160;
        }
        if (over > 0) {
            EXPECT_GE(seen * 10, over * 8) << "the leader from " << l.p1().x() << "," << l.p1().y() << " to "
                                           << l.p2().x() << "," << l.p2().y() << " shows at " << seen << " of "
                                           << over << " points over the cells";
        }
    }
}

// The same sheet printed and saved as a PDF lists as many labels: a fully
// stitched chart (no cell free for a label) of 90 x 70 on Letter landscape
// with 40 mm margins, 54 labelled stitches on its first sheet. Each sheet
// joins 40 labels to their stitches and lists the rest on the paper beside
// the grid; the PDF's label was a line's height tall where the printed one
// is its letters' height, and the PDF left 2 out where the print left none.
TEST(BackStitchSheet, ThePdfListsTheLabelsThePrintedSheetDoes)
{
    ChartFixture f;
    static_cast<SmallChart&>(f) = SmallChart(90, 70);
    printout& d = f.Definition;
    d.LeftMargin = d.RightMargin = d.TopMargin = d.BottomMargin = 40;
    d.LabelBackStitches = true;
    for (int k = 0; k < 54; ++k)
        f.BackStitches.push_back(Stitch(float(2 + (k % 9) * 10), float(2 + (k / 9) * 8), float(5 + (k % 9) * 10),
                                        float(2 + (k / 9) * 8), 1 + k % 4, 1 + k % 3));
    pagesizedata letter = GetOrientedPaperSize(13, 1);
    letter.Dpi = 72;
    PDFDocumentSettings settings;
    settings.PrintCountText = "14";
    settings.PDFPage = letter;
    DocumentSource s = f.Source();
    s.Background = true;
    d = PDFPagesDefinition(d, letter, s, settings.PrintCountText, true);

    // The PDF's first sheet: its labels are the texts in brackets.
    QTemporaryDir folder;
    TPDFObject pdf;
    pdf.OpenAfterClose = false;
    SetPDFPaper(pdf, letter);
    ASSERT_TRUE(pdf.BeginDoc(folder.filePath("sheets.pdf")));
    PDFDocument document(pdf, d, s, settings);
    document.MakePDFSymbolImages();
    document.Prepare();
    const pagegrid grid = document.Grid;
    document.WritePDFBackStitchSheets(0, 0, grid.StitchesAcross, grid.StitchesDown, true);
    const std::string& content = pdf.Content;
    int saved = 0;
    for (size_t at = content.find("\n(("); at != std::string::npos; at = content.find("\n((", at + 1))
        ++saved;
    EXPECT_EQ(content.find("left out"), std::string::npos);
    EXPECT_TRUE(pdf.EndDoc());

    // The same sheet printed at 600 dots an inch.
    const int dpi = 600;
    const int width = int(letter.Width / 25.4 * dpi), height = int(letter.Height / 25.4 * dpi);
    RecordingPage page(width, height, dpi);
    platform::Canvas canvas(&page, dpi);
    s.CellSize = PrinterCellSize(canvas, 14);
    BackStitchCrossing crossing;
    EXPECT_EQ(DrawBackStitchSheet(canvas, width, height, 0, 0, grid.StitchesAcross, grid.StitchesDown, true, s, crossing),
              54);
    const auto printed = std::count_if(page.Texts.begin(), page.Texts.end(),
                                       [](const RecordingPage::Text& t) { return t.Value.startsWith("("); });
    EXPECT_EQ(printed, 54);
    EXPECT_EQ(saved, printed);
}

// A crowded sheet: 900 labelled stitches over a fully stitched chart that
// fills an A1 sheet. 40 labels are joined to their stitches, the list takes
// the paper beside the grid and the rest are left out: the footer says that
// neither beside the stitches nor in the list was there room for them.
TEST(BackStitchSheet, TheFooterTellsWhyLabelsWereLeftOut)
{
    ChartFixture f;
    static_cast<SmallChart&>(f) = SmallChart(170, 230);
    f.Definition.LeftMargin = f.Definition.RightMargin = f.Definition.TopMargin = f.Definition.BottomMargin = 10;
    for (int k = 0; k < 900; ++k)
        f.BackStitches.push_back(Stitch(float(1 + (k % 30) * 5), float(1 + (k / 30) * 7), float(3 + (k % 30) * 5),
                                        float(2 + (k / 30) * 7), 1 + k % 4, 1 + k % 6));
    DocumentSource s = f.Source();
    s.Background = true;
    const int width = 2245, height = 3179;   // A1 at 96 dots an inch
    RecordingPage page(width, height);
    platform::Canvas canvas(&page, 96);
    BackStitchCrossing crossing;
    EXPECT_EQ(DrawBackStitchSheet(canvas, width, height, 0, 0, 170, 230, true, s, crossing), 900);
    const auto placed = std::count_if(page.Texts.begin(), page.Texts.end(),
                                      [](const RecordingPage::Text& t) { return t.Value.startsWith("("); });
    const auto listed = std::count_if(page.Texts.begin(), page.Texts.end(), [](const RecordingPage::Text& t) {
        return t.Value.startsWith("(") && t.Value.contains(",");
    });
    EXPECT_GT(listed, 0);
    const int leftOut = 900 - int(placed);
    ASSERT_GT(leftOut, 0);
    const RecordingPage::Text count = page.Starting("900 of ");
    EXPECT_TRUE(count.Value.endsWith(
        QString(".  %1 Labels left out: no room beside their stitches or in the list.").arg(leftOut)))
        << count.Value.toStdString();
}

namespace {

// A text's box as the page wrote it, less the half pixel its edges share with a neighbour's.
QRectF Box(const RecordingPage::Text& t)
{
    return QRectF(QPointF(t.X, t.Y), QPointF(t.Right, t.Bottom)).adjusted(0.5, 0.5, -0.5, -0.5);
}

// Whether the line, drawn with a pen `half` either side of it, puts ink inside `box`.
bool LineRunsThrough(const QLineF& line, double half, const QRectF& box)
{
    const int steps = std::max(2, int(line.length() * 4));
    for (int k = 0; k <= steps; ++k) {
        const QPointF p = line.pointAt(double(k) / steps);
        const double dx = std::max({box.left() - p.x(), 0.0, p.x() - box.right()});
        const double dy = std::max({box.top() - p.y(), 0.0, p.y() - box.bottom()});
        if (std::hypot(dx, dy) < half)
            return true;
    }
    return false;
}

// The back-stitch sheets of the fixture on a paper at 96 dots an inch.
struct MarkedSheet {
    int Paper = 0;                       // into kSheetPapers
    double Left = 0, Right = 0, Top = 0, Bottom = 0;   // margins, mm
    int Count = 10;                      // chart count: cells of 96 / count pixels
    bool Background = false;             // the fabric stitched: a symbol in every cell
    bool SimpleKey = true;
    std::vector<BackStitchData> Stitches;
    bool SheetsOnly = false;             // the document prints the back-stitch sheets alone
    bool Labelled = true;                // "Label Back Stitches"
    int32_t Fabric = FixtureWhite;       // the fabric's colour: the key's first entry
};

struct SheetPaper {
    const char* Name;
    int Width, Height;
};
constexpr SheetPaper kSheetPapers[] = {
    {"A4", 794, 1123}, {"Letter", 816, 1056}, {"Junior Legal", 480, 768}, {"Ledger", 1632, 1056}, {"B4", 945, 1334},
    {"A6", 397, 559}};

// Beside the fixture's five entries: a thread as light as the paper, and
// one a shade off the fabric's colour.
constexpr int NearPaperThread = 5, NearFabricThread = 6;

// The stitches of the fixture's chart with a part of their length on the
// page whose corners run from (x0, y0) to (x1, y1): found by points along
// each stitch, not by the sheets' own clipping.
std::vector<size_t> StitchesOnPage(const std::vector<BackStitchData>& stitches, double x0, double y0, double x1,
                                   double y1)
{
    std::vector<size_t> on;
    for (size_t i = 0; i < stitches.size(); ++i) {
        const BackStitchData& b = stitches[i];
        constexpr int steps = 256;
        for (int k = 0; k < steps; ++k) {
            const double t = (k + 0.5) / steps;
            const double x = b.StartX + t * (b.EndX - b.StartX), y = b.StartY + t * (b.EndY - b.StartY);
            if ((b.StartX != b.EndX || b.StartY != b.EndY) && x0 <= x && x <= x1 && y0 <= y && y <= y1) {
                on.push_back(i);
                break;
            }
        }
    }
    return on;
}

// What is wrong with the case's back-stitch sheets:
// - a sheet's count of stitches that is not the number of stitches with a
//   part of their length on it, or page tables that put a thread on other
//   pages, or whose shares of a thread do not add up to the key's;
// - a stitch whose ink on a sheet does not differ from the paper (a white
//   thread over unstitched fabric must still show);
// - a text (number, centre sign, label, key number, footer) outside the
//   margins or over another text; a label over a cell with a symbol, over
//   another label (two labels may touch), or crossed by a line: a back
//   stitch, a leader, a centre line, the centre's star, a tenth line or the
//   frame;
// - a footer that does not say how many labels were left out, or says so
//   when none was.
std::vector<std::string> CollidingMarks(const MarkedSheet& m)
{
    const SheetPaper& paper = kSheetPapers[m.Paper];
    ChartFixture f;
    for (int y = 0; y < f.Picture.Height(); ++y)
        for (int x = 0; x < f.Picture.Width(); ++x)
            if (f.Picture.Pixel(x, y) == FixtureWhite)
                f.Picture.SetPixel(x, y, m.Fabric);
    f.UsedThreads[0].Colour = m.Fabric;
    f.UsedThreads.push_back(FixtureThread("B5200", "Snow White", 0xF4F6F8));
    f.UsedThreads.push_back(FixtureThread("3865", "Near the fabric", m.Fabric ^ 0x030201));
    f.BackStitches = m.Stitches;
    printout& d = f.Definition;
    d.LeftMargin = m.Left;
    d.RightMargin = m.Right;
    d.TopMargin = m.Top;
    d.BottomMargin = m.Bottom;
    if (m.SheetsOnly)
        d.FrontSheet = d.ContentsPage = d.ColourChart = d.MonochromeChart = d.DetailedKey = d.StitchInfo =
            d.FabricDetails = d.XRefImage = d.Mockup = false;
    RecordingPage measure(paper.Width, paper.Height);
    platform::Canvas measuring(&measure, 96);
    PageGridRequest request;
    request.PageWidth = paper.Width;
    request.PageHeight = paper.Height;
    request.LeftMargin = m.Left;
    request.RightMargin = m.Right;
    request.TopMargin = m.Top;
    request.BottomMargin = m.Bottom;
    request.ChartFont = d.ChartFont;
    request.ChartFontSize = d.ChartFontSize;
    request.CellSize = 96 / m.Count;
    request.SimpleKey = m.SimpleKey;
    request.KeyEntries = int(f.UsedThreads.size());
    request.ChartWidth = f.Picture.Width();
    request.ChartHeight = f.Picture.Height();
    // Margins give way to the least page, as the page size dialog has them:
    // its stitches and the texts of the document's pages.
    request.Document = &d;
    const PageGridResult laid = ComputePageGrid(measuring, request);
    const pagegrid& grid = laid.Grid;
    f.Definition = WithMargins(d, laid.Fit.Margins);
    DocumentSource s = f.Source();
    s.CellSize = request.CellSize;
    s.SimpleKey = grid.ShowSimpleKey;
    s.Background = m.Background;
    const int c = s.CellSize;
    const int width = f.Picture.Width(), height = f.Picture.Height();
    std::vector<std::string> found;
    // The same chart without its back stitches.
    ChartFixture unstitched = f;
    unstitched.BackStitches.clear();
    DocumentSource bare = unstitched.Source();
    bare.CellSize = c;
    bare.SimpleKey = s.SimpleKey;
    bare.Background = s.Background;

    // The page tables put each thread on the pages a part of its stitch lies on, and share it out whole.
    std::set<std::pair<int32_t, int32_t>> onPages;
    for (int r = 0; r < grid.PagesDown; ++r)
        for (int col = 0; col < grid.PagesAcross; ++col)
            for (const size_t i : StitchesOnPage(m.Stitches, col * grid.StitchesAcross, r * grid.StitchesDown,
                                                 std::min((col + 1) * grid.StitchesAcross, width),
                                                 std::min((r + 1) * grid.StitchesDown, height)))
                onPages.emplace(m.Stitches[i].ThreadIndex, r * grid.PagesAcross + col);
    const std::vector<std::pair<int32_t, int32_t>> tabled = BackStitchPages(s, grid);
    if (std::set<std::pair<int32_t, int32_t>>(tabled.begin(), tabled.end()) != onPages)
        found.push_back("the page tables put threads on other pages than their stitches lie on");
    std::map<int32_t, int64_t> keyThread, shared;
    for (const BackStitchData& b : m.Stitches)
        keyThread[b.ThreadIndex] += BackStitchThreadLength(b);
    for (const BackStitchPageThread& t : BackStitchThreadByPage(s, grid))
        shared[t.Entry] += t.Thread;
    for (const auto& [entry, thread] : keyThread)
        if (thread > 0 && shared[entry] != thread)
            found.push_back("the pages share out " + std::to_string(shared[entry]) + " of thread " +
                            std::to_string(entry) + "'s " + std::to_string(thread));

    const auto name = [](const RecordingPage::Text& t) { return ("\"" + t.Value + "\"").toStdString(); };
    const auto label = [](const RecordingPage::Text& t) { return t.Value.startsWith("("); };
    // A centre line's sign is a "C" written over an "L".
    const auto sign = [](const RecordingPage::Text& a, const RecordingPage::Text& b) {
        return (a.Value == "C" && b.Value == "L") || (a.Value == "L" && b.Value == "C");
    };
    const int sheets = std::min(grid.PagesDown * grid.PagesAcross, 12);
    for (int sheet = 0; sheet < sheets; ++sheet) {
        const SheetWindow window{sheet / grid.PagesAcross, sheet % grid.PagesAcross, grid.StitchesAcross,
                                 grid.StitchesDown};
        const std::string where = "sheet " + std::to_string(sheet + 1) + ": ";
        RecordingPage page(paper.Width, paper.Height);
        platform::Canvas canvas(&page, 96);
        BackStitchCrossing crossing;
        DrawBackStitchSheet(canvas, paper.Width, paper.Height, window.PageRow, window.PageColumn,
                            window.StitchesAcross, window.StitchesDown, m.Labelled, s, crossing);
        const SheetLayout L = MeasureChartSheet(canvas, f.Definition, int(f.UsedThreads.size()), c, s.SimpleKey,
                                                paper.Width);
        const int lastColumn = std::min(window.Cx0() + window.StitchesAcross, width) - 1;
        const int lastRow = std::min(window.Cy0() + window.StitchesDown, height) - 1;
        const std::vector<size_t> on =
            StitchesOnPage(m.Stitches, window.Cx0(), window.Cy0(), lastColumn + 1, lastRow + 1);
        const QRectF gridBox(L.X0, L.Y0, (lastColumn - window.Cx0() + 1) * c, (lastRow - window.Cy0() + 1) * c);

        // The count in the footer.
        const auto count = std::find_if(page.Texts.begin(), page.Texts.end(),
                                        [](const RecordingPage::Text& t) { return t.Value.contains("Stitches on this Page"); });
        if (count == page.Texts.end() || count->Value.section(' ', 0, 0).toInt() != int(on.size()))
            found.push_back(where + (count == page.Texts.end() ? std::string("no count")
                                                                 : count->Value.toStdString()) +
                            ", where " + std::to_string(on.size()) + " stitches lie");

        const QRectF within(QPointF(L.L, L.T), QPointF(paper.Width - L.R, paper.Height - L.B));
        for (size_t i = 0; i < page.Texts.size(); ++i) {
            const RecordingPage::Text& t = page.Texts[i];
            if (!within.adjusted(-0.5, -0.5, 0.5, 0.5).contains(Box(t)))
                found.push_back(where + name(t) + " outside the margins");
            for (size_t j = i + 1; j < page.Texts.size(); ++j)
                if (!sign(t, page.Texts[j]) && Box(t).intersects(Box(page.Texts[j])))
                    found.push_back(where + name(t) + " over " + name(page.Texts[j]));
            if (!label(t))
                continue;
            for (int j = 0; window.Cy0() + j <= lastRow; ++j)
                for (int i2 = 0; window.Cx0() + i2 <= lastColumn; ++i2)
                    if ((m.Background || f.Picture.Pixel(window.Cx0() + i2, window.Cy0() + j) != m.Fabric) &&
                        Box(t).intersects(QRectF(L.X0 + i2 * c, L.Y0 + j * c, c, c)))
                        found.push_back(where + name(t) + " over the symbol of cell " +
                                        std::to_string(window.Cx0() + i2) + "," + std::to_string(window.Cy0() + j));
            // Lines of a pen: the back stitches, their leaders, the centre
            // lines and the star; a line with both ends on the grid is cut at it.
            const QRectF onGrid = gridBox.adjusted(-1, -1, 1, 1);
            for (size_t l = 0; l < page.Lines.size(); ++l) {
                const QPen& pen = page.LinePens[l];
                // A line of a pixel (a styled one) fills the pixels right of and below its points.
                const QLineF line = pen.widthF() <= 1 ? page.Lines[l].translated(0.5, 0.5) : page.Lines[l];
                const QRectF inked = onGrid.contains(line.p1()) && onGrid.contains(line.p2()) ? Box(t) & gridBox : Box(t);
                if (pen.style() != Qt::NoPen && !inked.isEmpty() &&
                    LineRunsThrough(line, std::max(1.0, pen.widthF()) / 2, inked))
                    found.push_back(where + name(t) + " crossed by the line from " + std::to_string(line.x1()) + "," +
                                    std::to_string(line.y1()) + " to " + std::to_string(line.x2()) + "," +
                                    std::to_string(line.y2()));
            }
            // Lines of a pixel: the frame and the tenth lines (a cell's own
            // edges, no longer than a cell, give way to a label's white ground).
            for (const RecordingPage::Drawing& drawing : page.Drawings) {
                const QRectF& r = drawing.Bounds;
                if (std::string(drawing.Kind) == "rectangle" && std::min(r.width(), r.height()) <= 1.5 &&
                    std::max(r.width(), r.height()) > c + 1 && r.intersects(Box(t)))
                    found.push_back(where + name(t) + " crossed by the line of a pixel at " +
                                    std::to_string(r.left()) + "," + std::to_string(r.top()));
            }
        }

        // Every stitch on the sheet that has a label shows it, or the footer
        // tells of those left out.
        int labelled = 0;
        for (const size_t i : on)
            labelled += !BackStitchLabel(m.Stitches[i], m.Labelled).isEmpty();
        const int leftOut = labelled - int(std::count_if(page.Texts.begin(), page.Texts.end(), label));
        const QString note = QString("%1 Label%2 left out").arg(leftOut).arg(leftOut == 1 ? "" : "s");
        const auto notes = std::count_if(page.Texts.begin(), page.Texts.end(), [](const RecordingPage::Text& t) {
            return t.Value.contains("left out");
        });
        const bool told = std::any_of(page.Texts.begin(), page.Texts.end(), [&](const RecordingPage::Text& t) {
            return t.Value.startsWith(note) || t.Value.contains("  " + note);
        });
        if (leftOut > 0 && (!told || notes != 1))
            found.push_back(where + "the footer does not say \"" + note.toStdString() + "\"");
        if (leftOut < 0 || (leftOut == 0 && notes > 0))
            found.push_back(where + "the footer tells of labels left out, and none was");

        // Each stitch's ink differs from the paper: drawn with and without
        // the back stitches, the sheet changes somewhere along the stitch to
        // a colour that is not the paper's.
        const auto drawn = [&](const DocumentSource& source) {
            platform::Bitmap picture(paper.Width, paper.Height);
            picture.Fill(0xFFFFFF);
            platform::Canvas on(picture);
            BackStitchCrossing unused;
            DrawBackStitchSheet(on, paper.Width, paper.Height, window.PageRow, window.PageColumn,
                                window.StitchesAcross, window.StitchesDown, m.Labelled, source, unused);
            return picture;
        };
        const platform::Bitmap with = drawn(s), without = drawn(bare);
        for (const size_t i : on) {
            const BackStitchData& b = m.Stitches[i];
            const int reach = (c * 4 * b.NumberOfThreads) / 40 + std::max(1, c / 20) + 1;
            bool shows = false;
            for (int k = 0; k < 64 && !shows; ++k) {
                const double t = (k + 0.5) / 64;
                const double x = b.StartX + t * (b.EndX - b.StartX), y = b.StartY + t * (b.EndY - b.StartY);
                if (x < window.Cx0() || x > lastColumn + 1 || y < window.Cy0() || y > lastRow + 1)
                    continue;
                const int px = int(std::trunc((x - window.Cx0()) * c + L.X0));
                const int py = int(std::trunc((y - window.Cy0()) * c + L.Y0));
                for (int dy = -reach; dy <= reach && !shows; ++dy)
                    for (int dx = -reach; dx <= reach && !shows; ++dx) {
                        const int32_t ink = with.Pixel(px + dx, py + dy);
                        shows = ink != without.Pixel(px + dx, py + dy) && !NearPaper(ink);
                    }
            }
            if (!shows)
                found.push_back(where + "the stitch " + std::to_string(i) + " of thread " +
                                std::to_string(b.ThreadIndex) + " cannot be told from the paper");
        }
    }
    return found;
}

// The case as a row of a table of cases.
std::string Described(const MarkedSheet& m)
{
    std::ostringstream text;
    text << "{" << m.Paper << ", " << m.Left << ", " << m.Right << ", " << m.Top << ", " << m.Bottom << ", "
         << m.Count << ", " << std::boolalpha << m.Background << ", " << m.SimpleKey << ", {";
    for (const BackStitchData& b : m.Stitches)
        text << "Stitch(" << b.StartX << ", " << b.StartY << ", " << b.EndX << ", " << b.EndY << ", " << b.ThreadIndex
             << ", " << b.NumberOfThreads << "), ";
    text << "}, " << m.SheetsOnly << ", " << m.Labelled << ", 0x" << std::hex << m.Fabric << "}";
    return text.str();
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string all;
    for (const std::string& line : lines)
        all += line + "\n";
    return all;
}

} // namespace

// Cases the generator found, kept: two labels written at one place; the
// note of labels left out dropped from the footer of the narrowest sheets;
// a label crossed by the line of a stitch drawn after it; a label beside a
// centre line or a thick stitch, clear of it where it was placed, crossed
// where it was written, on whole pixels, on cells of five pixels and of
// three; a label over the end of a stitch that has no label of its own; a
// white stitch over the white fabric, left as a gap in the grid.
TEST(BackStitchSheet, NoTwoMarksCollideFoundCases)
{
    const MarkedSheet cases[] = {
        {0, 0, 26, 0, 0, 8, false, false, {Stitch(0, 0, 0, 0, 0, 1), Stitch(1, 0, 0, 0, 0, 1)}},
        {0, 0, 0, 0, 0, 14, false, false, {Stitch(0, 0, 0, 0, 0, 1), Stitch(0, 1, 0, 0, 0, 1)}},
        {0, 26, 0, 0, 0, 8, false, false, {Stitch(40, 0, 38, 0, 0, 1), Stitch(40, 1, 38, 0, 0, 1)}},
        {2, 400, 400, 400, 400, 8, true, true, {Stitch(10, 10, 12, 10, 1, 1), Stitch(11, 11, 13, 11, 2, 1)}, true},
        {2, 400, 400, 400, 400, 18, true, false, {Stitch(0, 0, 3, 3, 1, 6)}, true},
        {0, 0, 0, 0, 0, 18, false, false, {Stitch(40, 30, 32, 22, 0, 1), Stitch(18, 30, 17, 26, 0, 1)}},
        {0, 0, 0, 0, 0, 32, false, false,
         {Stitch(0, 0, 0, 0, 0, 1), Stitch(8, 30, 6, 28, 0, 1), Stitch(9, 30, 7, 28, 0, 2)}},
        {0, 0, 0, 0, 0, 32, false, false, {Stitch(0, 30, 1, 22, 0, 4)}},
        {0, 0, 0, 0, 0, 8, false, false,
         {Stitch(1, 0, 0, 0, 0, 2), Stitch(40, 30, 32, 22, 0, 1), Stitch(1, 1, 0, 0, 0, 1), Stitch(2, 1, 0, 0, 0, 1)},
         false, false},
        {0, 0, 0, 0, 26, 8, false, false,
         {Stitch(0, 0, 0, 0, 0, 1), Stitch(0, 30, 0, 22, 0, 1), Stitch(3, 0, 1, 0, 0, 1), Stitch(3, 1, 1, 0, 0, 1),
          Stitch(3, 2, 1, 0, 0, 2)},
         false, false, 0xd7ebf5},
        {0, 0, 0, 0, 0, 14, false, false, {Stitch(0, 30, 0, 22, 0, 1)}, false, false},
        {0, 26, 0, 26, 26, 8, false, false,
         {Stitch(0, 0, 0, 0, 0, 1), Stitch(40, 0, 32, 0, 0, 1), Stitch(40, 0, 40, 1, 0, 1), Stitch(0, 30, 0, 22, 0, 1),
          Stitch(40, 0, 38, 5, 0, 4)},
         false, false, 0xd7ebf5},
        {0, 0, 0, 26, 0, 10, false, false,
         {Stitch(0, 30, 4, 22, 0, 5), Stitch(40, 0, 32, 0, 0, 1), Stitch(40, 30, 32, 22, 0, 1), Stitch(40, 0, 32, 0, 0, 1),
          Stitch(0, 30, 0, 28, 0, 1), Stitch(1, 30, 0, 28, 0, 4)},
         false, false, 0xffffff},
    };
    for (const MarkedSheet& m : cases)
        EXPECT_EQ(Joined(CollidingMarks(m)), "") << Described(m);
}

RC_GTEST_PROP(BackStitchSheet, NoTwoMarksCollideOnAnyPaperMarginOrStitch, ())
{
    MarkedSheet m;
    m.Paper = *rc::gen::inRange(0, int(std::size(kSheetPapers)));
    // Margins up to beyond the largest the page size dialog accepts: those
    // give way to the least page, the narrowest sheet there is.
    const auto margin = [] {
        return rc::gen::weightedOneOf<int>({{3, rc::gen::inRange(0, 26)}, {1, rc::gen::inRange(26, 400)}});
    };
    m.Left = *margin();
    m.Right = *margin();
    m.Top = *margin();
    m.Bottom = *margin();
    m.Count = *rc::gen::element(8, 10, 14, 18);
    m.Background = *rc::gen::arbitrary<bool>();
    m.SimpleKey = *rc::gen::arbitrary<bool>();
    m.SheetsOnly = *rc::gen::arbitrary<bool>();
    m.Labelled = *rc::gen::arbitrary<bool>();
    m.Fabric = *rc::gen::element(FixtureWhite, int32_t(0xD7EBF5));
    // Stitches from the chart's edges and corners as often as from inside
    // it, of one to six threads, in every thread of the key, those as light
    // as the paper and near the fabric's colour among them.
    const auto hole = [](int most) {
        return rc::gen::oneOf(rc::gen::just(0), rc::gen::just(most), rc::gen::inRange(0, most + 1));
    };
    const auto thread = [] { return rc::gen::inRange(0, 7); };
    const int n = *rc::gen::inRange(1, 6);
    for (int k = 0; k < n; ++k) {
        const int x1 = *hole(40), y1 = *hole(30);
        const int x2 = std::clamp(x1 + *rc::gen::inRange(-8, 9), 0, 40);
        const int y2 = std::clamp(y1 + *rc::gen::inRange(-8, 9), 0, 30);
        m.Stitches.push_back(Stitch(float(x1), float(y1), float(x2), float(y2), *thread(), *rc::gen::inRange(1, 7)));
    }
    // Stitches that crowd their labels: parallel short stitches of different
    // threads side by side, ending at neighbouring holes.
    if (*rc::gen::arbitrary<bool>()) {
        const int x = *hole(40), y = *hole(30);
        const int dx = *rc::gen::inRange(-2, 3), dy = *rc::gen::inRange(-2, 3);
        const bool across = *rc::gen::arbitrary<bool>();
        const int side = *rc::gen::inRange(2, 10);
        for (int k = 0; k < side; ++k) {
            const int x1 = std::clamp(x + (across ? k : 0), 0, 40), y1 = std::clamp(y + (across ? 0 : k), 0, 30);
            const int x2 = std::clamp(x1 + dx, 0, 40), y2 = std::clamp(y1 + dy, 0, 30);
            if (x1 != x2 || y1 != y2)
                m.Stitches.push_back(Stitch(float(x1), float(y1), float(x2), float(y2), *thread(),
                                            *rc::gen::inRange(1, 7)));
        }
    }
    // Stitches at the sheets' boundaries: along one, ending on one from
    // either side, and across one (where the page grid puts them is known
    // only once it is laid out; these take the boundaries of a grid of
    // whole tens and fives, which most grids here share one of).
    if (*rc::gen::arbitrary<bool>()) {
        const int step = *rc::gen::element(5, 10, 15, 20);
        const int at = step * *rc::gen::inRange(1, 40 / step + 1);
        const int y = *hole(30), length = *rc::gen::inRange(1, 6);
        const int kind = *rc::gen::inRange(0, 4);
        const float x1 = float(std::min(at, 40)), from = float(std::clamp(y, 0, 30));
        const float to = float(std::clamp(y + length, 0, 30));
        const float x2 = kind == 0 ? x1 : kind == 1 ? x1 - length : kind == 2 ? x1 + length : x1 + length;
        const float x0 = kind == 3 ? x1 - length : x1;
        m.Stitches.push_back(Stitch(std::clamp(x0, 0.0f, 40.0f), from, std::clamp(x2, 0.0f, 40.0f),
                                    kind == 0 ? to : from, *thread(), *rc::gen::inRange(1, 7)));
    }
    const std::vector<std::string> found = CollidingMarks(m);
    RC_LOG() << Described(m) << "\n" << Joined(found);
    RC_ASSERT(found.empty());
}

}   // namespace test_BackStitchSheet

