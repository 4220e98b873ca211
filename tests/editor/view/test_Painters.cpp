// The painters: display styles of one cell, the hidden-fabric checker,
// selection frames, back stitches over everything, hidden objects.
#include "tests/editor/view/EditorFixture.h"
#include "backstitch/ChartViewRender.h"
#include "editor/view/StitchCell.h"
#include <gtest/gtest.h>

namespace test_Painters {

namespace {

// Paints small scenes into bitmaps and checks single pixels, whose places follow from stitch
// position times zoom. Editor scenes are built by hand: the object goes into PointList or
// BackStitches, and an entry with the same item number goes into DisplayList with its area,
// selection and visibility. Colours hold red in the low byte, then green, then blue, so 0x0000FF
// is red.
constexpr int32_t Face = ButtonFaceColour, White = 0xFFFFFF;

// The area is in stitches, with right and bottom exclusive: a stitch at (1, 1) has {1, 1, 2, 2}.
displaylist Entry(int32_t id, int32_t kind, arearect area, bool selected = false, bool visible = true)
{
    displaylist e;
    e.ItemNumber = id;
    e.DisplayType = kind;
    e.Area = area;
    e.Selected = selected;
    e.Visible = visible;
    return e;
}

} // namespace

TEST(Painters, StitchCellStyles)
{
    platform::Bitmap cell(20, 20);
    {
        platform::Canvas canvas(cell);
        const int32_t c = 200 | 100 << 8;   // red 200, green 100, blue 0
        // The shade is three fifths of the colour: 200 gives 120 and 100 gives 60. Of the sides
        // checked below, the right is four fifths and the top 1.4 times, where red would reach
        // 280.
        const int32_t shade = ShadeColour(c, 6);
        EXPECT_EQ(shade, 120 | 60 << 8);
        DrawStitchCell(canvas, 0, 0, c, shade, 20, 6, DisplayStyles::Diamond);
    }
    EXPECT_EQ(cell.Pixel(10, 18), 120 | 60 << 8);    // bottom: the shade
    EXPECT_EQ(cell.Pixel(18, 10), 160 | 80 << 8);    // right: the mid colour
    EXPECT_EQ(cell.Pixel(1, 10), 200 | 100 << 8);    // left: the colour
    EXPECT_EQ(cell.Pixel(10, 1), 255 | 140 << 8);    // top: the light colour, red capped at 255

    platform::Bitmap small(2, 2);
    {
        platform::Canvas canvas(small);
        DrawStitchCell(canvas, 0, 0, 0x0000FF, 0x000099, 2, 1, DisplayStyles::SmallSquares);
    }
    EXPECT_EQ(small.Pixel(0, 0), 0x0000FF);
    EXPECT_EQ(small.Pixel(1, 0), 0x0000FF);
    EXPECT_EQ(small.Pixel(0, 1), 0x0000FF);
    EXPECT_EQ(small.Pixel(1, 1), 0x000099);
}

TEST(Painters, HiddenFabricShowsTheCheckerOnTheViewOnly)
{
    platform::Bitmap cell(5, 5);
    // The samples fit a cell split at pixel 2 both ways: face colour at top left and bottom right,
    // white at top right.
    DrawCheckerCell(cell, 0, 0, 5);
    EXPECT_EQ(cell.Pixel(1, 1), Face);
    EXPECT_EQ(cell.Pixel(2, 1), White);
    EXPECT_EQ(cell.Pixel(2, 2), Face);
    EXPECT_EQ(cell.Pixel(4, 4), Face);
    EXPECT_EQ(cell.Pixel(4, 0), White);

    EditorFixture f(4, 4);
    f->FabricThread.Colour = 0x00FF00;
    pointitem pencil;
    pencil.ItemNumber = 0;
    pencil.Colour = 0x00FF00;
    pencil.Points = {QPoint(1, 1)};
    f->PointList.push_back(pencil);
    f->DisplayList.push_back(Entry(0, DisplayType::PencilObject, {1, 1, 2, 2}));
    PaintSettings view;
    view.DisplayCanvas = true;
    view.ShowFabric = false;
    // The pencil stitch has exactly this colour; with ShowFabric off, that match turns it into
    // checker on the view.
    view.FabricColour = 0x00FF00;
    platform::Bitmap shown(4, 4);
    ObjectPainter(*f, nullptr, view, shown).DrawObjects();
    EXPECT_EQ(shown.Pixel(1, 1), Face);
    // Baked, the stitch keeps its own colour.
    f->BakeObjects();
    EXPECT_EQ(f->BasePicture.Pixel(1, 1), 0x00FF00);
}

TEST(Painters, SelectionFramesRunOnePixelOutside)
{
    EditorFixture f(10, 10);
    pointitem pencil;
    pencil.ItemNumber = 0;
    pencil.Colour = 0;
    pencil.Points = {QPoint(3, 4), QPoint(5, 6)};
    f->PointList.push_back(pencil);
    // At zoom 10 this area covers pixels 30..59 by 40..69, so a frame one pixel outside runs at x
    // 29 and 60 and y 39 and 70.
    f->DisplayList.push_back(Entry(0, DisplayType::PencilObject, {3, 4, 6, 7}, true));
    PaintSettings s;
    s.Zoom = 10;
    platform::Bitmap view(100, 100);
    ObjectPainter painter(*f, nullptr, s, view);
    painter.DrawSelectionFrames();
    // Dashes leave gaps; every framed pixel lies on the outline 29..60 by 39..70.
    int framed = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            if (view.Pixel(x, y) != White) {
                ++framed;
                EXPECT_TRUE(((x == 29 || x == 60) && y >= 39 && y <= 70) || ((y == 39 || y == 70) && x >= 29 && x <= 60))
                    << x << "," << y;
            }
    // The outline is 124 pixels around. The count leaves room for the gaps and fails when nothing
    // is drawn, which the loop alone would pass.
    EXPECT_GT(framed, 40);
}

TEST(Painters, BackStitchesLieOverEverythingFromZoomTwo)
{
    EditorFixture f(10, 10);
    BackStitchData b;
    b.StartX = 0;
    b.StartY = 1;
    b.EndX = 5;
    b.EndY = 1;
    b.Colour = 10 | 20 << 8 | 30 << 16;
    b.ItemNumber = 1;
    f->BackStitches.push_back(b);
    pointitem pencil;
    pencil.ItemNumber = 2;
    pencil.Colour = 0x0000FF;
    pencil.Points = {QPoint(1, 1)};
    f->PointList.push_back(pencil);
    pencil.ItemNumber = 3;
    pencil.Points = {QPoint(3, 3)};
    f->PointList.push_back(pencil);
    // The back stitch comes first in the list, so plain list order would let the pencil stitch at
    // (1, 1) cover it. At zoom 4 that stitch fills pixels 4..7 both ways and the line runs along y
    // 4, so they meet at (5, 4).
    f->DisplayList.push_back(Entry(1, DisplayType::BackStitch, {0, 1, 5, 2}, true));
    f->DisplayList.push_back(Entry(2, DisplayType::PencilObject, {1, 1, 2, 2}));
    f->DisplayList.push_back(Entry(3, DisplayType::PencilObject, {1, 1, 2, 2}, false, false));
    f->NextItemNumber = 4;
    f->RebuildIdIndex();
    PaintSettings s;
    s.Zoom = 4;
    platform::Bitmap view(40, 40);
    ObjectPainter(*f, nullptr, s, view).DrawObjects();
    // Selected: red and green inverted, blue kept; drawn over the later pencil stitch.
    EXPECT_EQ(view.Pixel(5, 4), 245 | 235 << 8 | 30 << 16);
    EXPECT_EQ(view.Pixel(6, 6), 0x0000FF);
    EXPECT_EQ(view.Pixel(13, 13), White);   // the hidden object
    // At zoom 1 no back stitch is painted.
    s.Zoom = 1;
    platform::Bitmap one(10, 10);
    ObjectPainter(*f, nullptr, s, one).DrawObjects();
    EXPECT_EQ(one.Pixel(0, 1), White);
    EXPECT_EQ(one.Pixel(1, 1), 0x0000FF);
}

TEST(Painters, LibraryStitchSegmentsOfTheHiddenFabricAreLeftOut)
{
    StitchLibraryStore library;
    librarydata item;
    item.LibraryNumber = 0;
    // The middle segment has the fabric colour passed below and is skipped; the third shows that
    // drawing goes on after it. At scale 2 the segments at y 0, 2 and 4 fall on pixel rows 0, 4
    // and 8.
    item.Stitches = {{0, 0, 4, 0, 1, 0x0000FF}, {0, 2, 4, 2, 1, 0x00FF00}, {0, 4, 4, 4, 1, 0x0000FF}};
    library.SpecialityStitchLibrary.push_back(item);
    library.BuildLibraryIndex();
    platform::Bitmap picture(10, 10);
    {
        platform::Canvas canvas(picture);
        DrawLibraryStitch(library, 0, canvas, 2, 0, 0, true, 1, false, 0, 0x00FF00);
        DrawLibraryStitch(library, 7, canvas, 2, 0, 0, true, 1, false, 0);   // no such item: nothing
    }
    EXPECT_EQ(picture.Pixel(2, 0), 0x0000FF);
    EXPECT_EQ(picture.Pixel(2, 4), White);
    EXPECT_EQ(picture.Pixel(2, 8), 0x0000FF);
}

}   // namespace test_Painters
