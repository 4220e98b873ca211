// Back stitches cut at the page's edges, their labels, the key of the
// back-stitch threads and the count in the footer.
#include "tests/document/DocumentFixtures.h"
#include "tests/support/ScriptedResponder.h"
#include "document/BackStitchSheet.h"
#include "document/ChartSheet.h"
#include <gtest/gtest.h>
#include <cmath>
#include <limits>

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
        bool label;
    };
    const Case cases[] = {
        {"inside", Stitch(2, 2, 5, 5), ClippedBackStitch::Drawn, {2, 2}, {5, 5}, true},
        {"out through the right edge", Stitch(25, 10, 35, 10), ClippedBackStitch::Drawn, {25, 10}, {30, 10}, true},
        {"in through the right edge", Stitch(35, 10, 25, 10), ClippedBackStitch::Drawn, {25, 10}, {30, 10}, true},
        {"out through the corner", Stitch(28, 18, 32, 22), ClippedBackStitch::Drawn, {28, 18}, {30, 20}, true},
        {"across a corner", Stitch(27, -1, 32, 4), ClippedBackStitch::Drawn, {28, 0}, {30, 2}, false},
        {"along the top edge", Stitch(-5, 0, 35, 0), ClippedBackStitch::Drawn, {30, 0}, {0, 0}, false},
        {"beside the page", Stitch(31, -5, 35, -1), ClippedBackStitch::Outside, {}, {}, false},
        {"not a number", Stitch(5, 5, nan, 5), ClippedBackStitch::NotFound, {}, {}, false},
    };
    for (const Case& c : cases) {
        BackStitchCrossing crossing;
        const ClippedBackStitch r = ClipBackStitch(c.stitch, page, crossing);
        EXPECT_EQ(r.Outcome, c.outcome) << c.what;
        if (c.outcome != ClippedBackStitch::Drawn)
            continue;
        EXPECT_EQ(r.From, c.from) << c.what;
        EXPECT_EQ(r.To, c.to) << c.what;
        EXPECT_EQ(r.MayLabel, c.label) << c.what;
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
