// Shapes and texts become stitches: plain mode keeps what the shape covers,
// anti-aliased mode what it changes over the objects below.
#include "tests/editor/view/EditorFixture.h"
#include <gtest/gtest.h>

namespace test_StitchGeneration {

namespace {

// Checks how the editor turns lines, shapes and texts into coloured stitches. Each test puts an
// item straight into the editor's list, calls the generator with the item's index and number, and
// reads the Points it leaves in the item, often through the fixture's Grid as rows of characters.
// Index and number must belong together, or nothing is generated. The colours hold red in the
// lowest byte, so 0x0000FF is red and 0xFFFF00 is aqua.
constexpr int32_t Red = 0x0000FF, Green = 0x00FF00, White = 0xFFFFFF, Silver = 0xC0C0C0, Aqua = 0xFFFF00;

lineitem Line(int32_t id, QPoint a, QPoint b, int width, int32_t colour)
{
    lineitem line;
    line.ItemNumber = id;
    line.Start = a;
    line.End = b;
    line.LineWidth = width;
    line.Colour = colour;
    return line;
}

// Area holds the first and last column and row, both included, and angle is in tenths of a degree,
// so 900 is a right angle.
stdshapeitem Shape(int32_t id, arearect area, int32_t outline, int32_t fill, bool filled, int32_t angle = 0)
{
    stdshapeitem s;
    s.ItemNumber = id;
    s.Area = area;
    s.OutlineColour = outline;
    s.FillColour = fill;
    s.Filled = filled;
    s.Angle = angle;
    return s;
}

// Gives the leftmost or rightmost column used. Without points the result is the starting value, 1
// << 30 or -1, which matches no real column and so fails the caller's check.
int Column(const std::vector<pixel>& points, bool last)
{
    int x = last ? -1 : 1 << 30;
    for (const pixel& p : points)
        x = last ? std::max(x, p.X) : std::min(x, p.X);
    return x;
}

} // namespace

TEST(StitchGeneration, PlainLinesLeaveOutTheirEndPoint)
{
    EditorFixture f(8, 3);
    f->LineList.push_back(Line(1, {0, 0}, {5, 0}, 1, Red));
    f->GenerateLineStitches(0, 1);
    // From column 0 to 5 the line covers 0 to 4, five stitches.
    EXPECT_EQ(f.Grid(f->LineList[0].Points, 8, 1), std::vector<std::string>{"#####..."});
    // Another identifier at that index changes nothing.
    f->LineList[0].Points.clear();
    // The item there has number 1. Its points were cleared first, so any stitch found now would
    // come from this call.
    f->GenerateLineStitches(0, 2);
    EXPECT_TRUE(f->LineList[0].Points.empty());
}

TEST(StitchGeneration, RectanglesIncludeTheirEdgesInTwoColours)
{
    EditorFixture f(7, 5);
    f->RectangleList.push_back(Shape(1, {0, 0, 4, 3}, Red, Green, true));
    f->GenerateRectangleStitches(0, 1);
    const std::vector<pixel>& points = f->RectangleList[0].Points;
    // The area 0,0 to 4,3 gives five columns and four rows, the outer ring in the outline colour
    // and the rest in the fill.
    EXPECT_EQ(f.Grid(points, 7, 5, {{Red, 'R'}, {Green, 'G'}}),
              (std::vector<std::string>{"RRRRR..", "RGGGR..", "RGGGR..", "RRRRR..", "......."}));
    EXPECT_TRUE(ColumnMajor(points));

    // A white outline and silver fill are told apart from the aqua scratch background.
    f->RectangleList.push_back(Shape(2, {1, 1, 4, 3}, White, Silver, true));
    f->GenerateRectangleStitches(1, 2);
    EXPECT_EQ(f.Grid(f->RectangleList[1].Points, 7, 5, {{White, 'W'}, {Silver, 'S'}}),
              (std::vector<std::string>{".......", ".WWWW..", ".WSSW..", ".WWWW..", "......."}));
}

TEST(StitchGeneration, EllipsesSpanTheirBox)
{
    EditorFixture f(10, 10);
    f->CircleList.push_back(Shape(1, {0, 0, 4, 4}, Red, Red, true));
    // The unfilled ellipse gets a box one wider, to 5, yet both are expected to end at column 4.
    f->CircleList.push_back(Shape(2, {0, 0, 5, 5}, Red, Red, false));
    f->GenerateCircleStitches(0, 1);
    f->GenerateCircleStitches(1, 2);
    for (const stdshapeitem& s : f->CircleList) {
        EXPECT_EQ(Column(s.Points, false), 0);
        EXPECT_EQ(Column(s.Points, true), 4);
    }
    // The outline alone leaves the centre empty.
    const std::vector<std::string> outline = f.Grid(f->CircleList[1].Points, 10, 10);
    EXPECT_EQ(outline[2][2], '.');
    EXPECT_EQ(f.Grid(f->CircleList[0].Points, 10, 10)[2][2], '#');
}

TEST(StitchGeneration, PolylinesStayOpenAndFreeFormShapesClose)
{
    EditorFixture f(6, 6);
    freeformshapeitem shape;
    shape.ItemNumber = 1;
    shape.OutlineColour = Red;
    shape.FillColour = Green;
    shape.Corners = {{0, 0}, {4, 0}, {4, 4}};
    // Closed is set against each kind on purpose: true for the polyline, false for the free-form
    // shape. The generator called decides the outcome, not the flag.
    shape.Closed = true;
    f->PolyLineList.push_back(shape);
    shape.Closed = false;
    f->FreeFormList.push_back(shape);
    f->GeneratePolyLineStitches(0, 1);
    f->GenerateFreeFormStitches(0, 1);
    // Stitch (2, 2) lies on the straight way from the last corner (4, 4) back to (0, 0), so it is
    // empty unless the shape is closed.
    EXPECT_EQ(f.Grid(f->PolyLineList[0].Points, 6, 6)[2][2], '.');
    EXPECT_EQ(f.Grid(f->FreeFormList[0].Points, 6, 6)[2][2], '#');
    EXPECT_TRUE(ColumnMajor(f->FreeFormList[0].Points));
}

TEST(StitchGeneration, AntiAliasingKeepsOnlyChangedStitches)
{
    EditorFixture f(8, 3);
    f->AntiAliasMode = 1;
    // Lays red under the first three stitches of the coming line.
    for (int x = 0; x < 3; ++x)
        f->BasePicture.SetPixel(x, 0, Red);
    f->LineList.push_back(Line(1, {0, 0}, {5, 0}, 1, Red));
    f->GenerateLineStitches(0, 1);
    // The line covers columns 0 to 4, but 0 to 2 were red already, so only 3 and 4 count as
    // changed.
    EXPECT_EQ(f.Grid(f->LineList[0].Points, 8, 1), std::vector<std::string>{"...##..."});

    // A rectangle at a right angle is generated plainly in every mode.
    f->RectangleList.push_back(Shape(2, {0, 0, 2, 1}, Red, Green, true, 900));
    f->GenerateRectangleStitches(0, 2);
    EXPECT_FALSE(f->RectangleList[0].Points.empty());
    // Only the two pure colours may occur; a blended one would mean the shape had been
    // anti-aliased.
    for (const pixel& p : f->RectangleList[0].Points)
        EXPECT_TRUE(p.Colour == Red || p.Colour == Green);

    // Supersampled stitches take thread colours.
    f->Sampling = 4;
    f->LineList.push_back(Line(3, {0, 2}, {7, 2}, 1, 0x0A0A0A));
    f->GenerateLineStitches(1, 3);
    ASSERT_FALSE(f->LineList[1].Points.empty());
    // Each stitch must match a StandardPalette colour exactly, so blended shades have to be
    // replaced by a thread's.
    for (const pixel& p : f->LineList[1].Points) {
        bool thread = false;
        for (const DMCColourData& t : f->StandardPalette)
            thread = thread || t.Colour == p.Colour;
        EXPECT_TRUE(thread) << p.Colour;
    }
}

TEST(StitchGeneration, TextIsWrittenInsideThePicture)
{
    EditorFixture f(90, 30);
    textitem text;
    text.ItemNumber = 1;
    text.Text = "Hg";
    text.FontName = "Arial";
    text.TextHeight = -12;
    text.Colour = Red;
    text.StartPoint = QPoint(2, 2);
    f->TextList.push_back(text);
    text.ItemNumber = 2;
    // The second text differs from the first in number and weight only, so a difference in stitch
    // count comes from the bold.
    text.Bold = true;
    f->TextList.push_back(text);
    f->GenerateTextStitches(0, 1);
    f->GenerateTextStitches(1, 2);
    const std::vector<pixel>& regular = f->TextList[0].Points;
    // Makes sure there is something to check, as the loop below would pass on an empty list.
    ASSERT_GT(regular.size(), 20u);
    EXPECT_TRUE(ColumnMajor(regular));
    for (const pixel& p : regular) {
        EXPECT_EQ(p.Colour, Red);
        // The text starts at (2, 2), so no stitch may fall left of it or above it.
        EXPECT_GE(p.X, 2);
        EXPECT_GE(p.Y, 2);
    }
    EXPECT_GT(f->TextList[1].Points.size(), regular.size());
    // The height search gives a font whose "Hg" cell is at least 12 stitches high.
    EXPECT_LE(StitchGenerator::SearchTextHeight(text), -6);
    text.TextHeight = -1000000;   // a damaged file does not make the search run away
    // Heights are negative here, so at least -4000 means a size of no more than 4000.
    EXPECT_GE(StitchGenerator::SearchTextHeight(text), -4000);
}

}   // namespace test_StitchGeneration
