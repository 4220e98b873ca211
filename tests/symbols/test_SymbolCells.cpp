// Symbol cells: the colours of the print modes, which symbol a key position
// shows, font characters, empty cells, and the cache of rendered cells.
#include "symbols/OwnerDrawDelegate.h"
#include "symbols/SymbolCellCache.h"
#include "symbols/SymbolCells.h"
#include "symbols/SymbolShape.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace test_SymbolCells {

namespace {

int32_t rgb(int r, int g, int b)
{
    return r | (g << 8) | (b << 16);
}

DMCColourData thread(int32_t colour, bool dark)
{
    DMCColourData t;
    t.Colour = colour;
    t.Dark = dark;
    return t;
}

// The extent of the pixels of one colour.
QRect inkOf(const platform::Bitmap& b, int32_t colour)
{
    QRect r;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (b.Pixel(x, y) == colour)
                r |= QRect(x, y, 1, 1);
    return r;
}

// Turns the cache off for one scope.
class CacheOff {
public:
    CacheOff() { SymbolCellCache::Instance().SetEnabled(false); }
    ~CacheOff() { SymbolCellCache::Instance().SetEnabled(true); }
};

} // namespace

TEST(SymbolCells, ColoursFollowThePrintModeAndTheDarkFlag)
{
    struct Case {
        int32_t colour;
        bool dark, printColour, backStitch;
        int32_t symbol, cell;
    } cases[] = {
        {rgb(90, 160, 30), false, true, true, rgb(128, 128, 128), rgb(215, 232, 200)},
        {rgb(90, 60, 30), true, true, true, rgb(255, 255, 255), rgb(215, 207, 200)},
        {rgb(90, 160, 30), false, false, true, rgb(128, 128, 128), rgb(255, 255, 255)},
        {rgb(90, 60, 30), true, false, true, rgb(128, 128, 128), rgb(255, 255, 255)},
        {rgb(90, 60, 30), true, false, false, rgb(0, 0, 0), rgb(255, 255, 255)},
        {rgb(90, 60, 30), true, true, false, rgb(255, 255, 255), rgb(90, 60, 30)},
        {rgb(90, 160, 30), false, true, false, rgb(0, 0, 0), rgb(90, 160, 30)},
    };
    for (const Case& c : cases) {
        const DMCColourData t = thread(c.colour, c.dark);
        EXPECT_EQ(ChartSymbolColour(t, c.printColour, c.backStitch), c.symbol);
        EXPECT_EQ(ChartCellColour(t, c.printColour, c.backStitch), c.cell);
    }
    EXPECT_EQ(WashedOut(rgb(0, 124, 125)), rgb(192, 223, 224));
    EXPECT_EQ(WashedOut(rgb(131, 255, 128)), rgb(224, 255, 224));
}

// What a key position shows: its map entry, or past the map the shape of its
// own number; font characters use the low byte of their code.
TEST(SymbolCells, KeyPositionsShowTheirMapEntry)
{
    const std::vector<DMCColourData> key(701, thread(rgb(200, 180, 40), false));
    std::vector<symboltoglyphxref> map(602);
    for (int i = 0; i < 602; ++i)
        map[size_t(i)].Glyph = i;
    map[5] = {0, 12, ""};
    map[6] = {1, 321, "DejaVu Sans"};
    map[7] = {2, 30, "ignored"};
    const ChartSymbolSource source{key, map, true, false};
    struct Case {
        int position;
        symboltoglyphxref drawn;
    } cases[] = {{5, {0, 12, ""}}, {6, {1, 65, "DejaVu Sans"}}, {7, {0, 30, ""}}, {601, {0, 601, ""}}, {700, {0, 700, ""}}};
    for (const Case& c : cases) {
        platform::Bitmap actual(40, 40), expected(40, 40);
        {
            platform::Canvas canvas(actual);
            DrawChartSymbol(canvas, 0, 0, 40, c.position, true, source);
        }
        {
            CacheOff off;
            platform::Canvas canvas(expected);
            if (c.drawn.Kind == 1)
                DrawFontGlyph(canvas, 0, 0, 40, static_cast<unsigned char>(c.drawn.Glyph), c.drawn.FontName, true, 0, rgb(200, 180, 40));
            else
                DrawSymbolShape(canvas, 0, 0, 40, c.drawn.Glyph, true, 0, rgb(200, 180, 40));
        }
        EXPECT_TRUE(actual == expected) << "position " << c.position;
    }
    platform::Bitmap empty(40, 40);
    {
        platform::Canvas canvas(empty);
        DrawChartSymbol(canvas, 0, 0, 40, 700, false, source);
    }
    EXPECT_EQ(inkOf(empty, rgb(200, 180, 40)), QRect(0, 0, 40, 40));

    // A position past the end of the key has no thread to read: a white cell.
    const std::vector<DMCColourData> shortKey(3, thread(rgb(200, 180, 40), true));
    platform::Bitmap past(40, 40), white(40, 40);
    {
        platform::Canvas canvas(past);
        DrawChartSymbol(canvas, 0, 0, 40, 12, false, {shortKey, map, true, false});
    }
    {
        platform::Canvas canvas(white);
        DrawSymbolShape(canvas, 0, 0, 40, 12, false, 0x000000, 0xFFFFFF);
    }
    EXPECT_TRUE(past == white);
}

// The character stays below four fifths of the cell each way, centred, and
// the drawing gives the canvas back as it found it.
TEST(SymbolCells, FontCharactersFitTheCell)
{
    platform::Bitmap b(60, 60);
    b.Fill(0x0000FF);
    platform::Canvas canvas(b);
    canvas.pen = {0x111111, 2, platform::PenStyle::Dot, platform::PenMode::Xor};
    canvas.brush = {0x222222, platform::BrushStyle::Clear};
    canvas.font.Name = "Courier New";
    canvas.font.Size = 11;
    canvas.font.Colour = 0x333333;
    const platform::FontSpec font = canvas.font;
    {
        CacheOff off;
        DrawFontGlyph(canvas, 10, 10, 40, 'H', "DejaVu Sans", false, 0x000000, 0xFFFFFF);
    }
    const QRect ink = inkOf(b, 0x000000);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_TRUE(QRect(10, 10, 40, 40).contains(ink));
    EXPECT_LT(ink.width(), 32);
    EXPECT_GE(ink.height(), 16);   // the largest size that fits, not the first
    EXPECT_LE(std::abs((ink.left() - 10) - (49 - ink.right())), 3);
    EXPECT_EQ(canvas.font, font);
    EXPECT_EQ(canvas.pen.Colour, 0x111111);
    EXPECT_EQ(canvas.pen.Width, 2);
    EXPECT_EQ(canvas.pen.Style, platform::PenStyle::Dot);
    EXPECT_EQ(canvas.pen.Mode, platform::PenMode::Copy);
    EXPECT_EQ(canvas.brush.Colour, 0x222222);
    EXPECT_EQ(canvas.brush.Style, platform::BrushStyle::Clear);
}

// A cell too small for any font size keeps its fill (and edge) only.
TEST(SymbolCells, TinyCellsDrawNoCharacter)
{
    platform::Bitmap b(10, 10);
    {
        platform::Canvas canvas(b);
        DrawFontGlyph(canvas, 2, 2, 2, 'W', "DejaVu Sans", false, 0x000000, 0x00FF00);
    }
    EXPECT_EQ(inkOf(b, 0x00FF00), QRect(2, 2, 2, 2));
    EXPECT_TRUE(inkOf(b, 0x000000).isEmpty());
}

TEST(SymbolCells, EmptyCellIsWhiteWithItsEdge)
{
    platform::Bitmap b(30, 30);
    b.Fill(0x000000);
    platform::Canvas canvas(b);
    canvas.pen = {0x111111, 5, platform::PenStyle::Dash, platform::PenMode::Copy};
    canvas.brush = {0x222222, platform::BrushStyle::Solid};
    DrawEmptyCell(canvas, 5, 5, 20);
    EXPECT_EQ(b.Pixel(15, 15), 0xFFFFFF);
    EXPECT_EQ(b.Pixel(5, 15), GridEdgeColour);
    EXPECT_EQ(b.Pixel(15, 5), GridEdgeColour);
    EXPECT_TRUE(QRect(3, 3, 23, 23).contains(inkOf(b, 0xFFFFFF) | inkOf(b, GridEdgeColour)));
    EXPECT_EQ(canvas.pen.Width, 5);
    EXPECT_EQ(canvas.pen.Style, platform::PenStyle::Dash);
    EXPECT_EQ(canvas.brush.Colour, 0x222222);
}

// Cells copied from the cache are the cells drawn directly, pixel for pixel,
// wherever they stand (also half outside the picture), with what the grid
// edge and the tick paint beyond the cell, and with the same canvas state.
TEST(SymbolCells, CachedCellsEqualCellsDrawnDirectly)
{
    struct Cell {
        int x, y, size;
        symboltoglyphxref symbol;
        bool edge;
        int penWidth;
        platform::PenMode mode;
    };
    const std::vector<Cell> cells = {
        {0, 0, 40, {0, 600, ""}, false, 1, platform::PenMode::Copy},
        {40, 0, 40, {0, 9, ""}, true, 1, platform::PenMode::Copy},
        {80, 0, 40, {0, 9, ""}, true, 4, platform::PenMode::Copy},
        {120, 0, 40, {0, 561, ""}, false, 4, platform::PenMode::Copy},
        {160, 0, 40, {1, 'Q', "DejaVu Sans"}, true, 1, platform::PenMode::Copy},
        {200, 0, 40, {1, 'Q', "DejaVu Serif"}, false, 1, platform::PenMode::Copy},
        {-17, 45, 33, {0, 528, ""}, true, 1, platform::PenMode::Copy},
        {225, 170, 40, {0, 600, ""}, true, 1, platform::PenMode::Copy},
        {100, -20, 40, {0, 601, ""}, true, 1, platform::PenMode::Copy},
        {60, 60, 40, {0, 1, ""}, false, 1, platform::PenMode::Xor},
        {60, 100, 60, {0, 700, ""}, true, 1, platform::PenMode::Copy},
        {0, 100, 59, {0, 100, ""}, true, 1, platform::PenMode::Copy},
    };
    auto draw = [&](platform::Bitmap& b, std::vector<QPoint>& penEnds, std::vector<platform::PenMode>& modes) {
        platform::Canvas canvas(b);
        for (int round = 0; round < 2; ++round)   // the second round draws from the cache
            for (const Cell& c : cells) {
                canvas.pen.Width = c.penWidth;
                canvas.pen.Mode = c.mode;
                canvas.MoveTo(-5, -5);
                DrawSymbolCell(canvas, c.x, c.y, c.size, c.symbol, c.edge, 0x102030, 0xE0F0D0);
                penEnds.push_back(canvas.PenPos());
                modes.push_back(canvas.pen.Mode);
            }
    };
    platform::Bitmap direct(240, 200), cached(240, 200);
    std::vector<QPoint> directEnds, cachedEnds;
    std::vector<platform::PenMode> directModes, cachedModes;
    {
        CacheOff off;
        draw(direct, directEnds, directModes);
    }
    SymbolCellCache::Instance().Clear();
    draw(cached, cachedEnds, cachedModes);
    EXPECT_GT(SymbolCellCache::Instance().Count(), 0u);
    EXPECT_TRUE(direct == cached);
    EXPECT_EQ(directEnds, cachedEnds);
    EXPECT_EQ(directModes, cachedModes);

    // On a picture whose painter clips, the cached cells keep to the clip.
    QImage directImage(240, 200, QImage::Format_RGB32), cachedImage(240, 200, QImage::Format_RGB32);
    for (QImage* image : {&directImage, &cachedImage}) {
        image->fill(Qt::white);
        platform::Canvas canvas(image, 96);
        canvas.Painter().setClipRect(QRect(30, 10, 150, 120));
        SymbolCellCache::Instance().SetEnabled(image == &cachedImage);
        for (const Cell& c : cells)
            DrawSymbolCell(canvas, c.x, c.y, c.size, c.symbol, c.edge, 0x102030, 0xE0F0D0);
    }
    SymbolCellCache::Instance().SetEnabled(true);
    EXPECT_TRUE(directImage == cachedImage);
}

TEST(SymbolCells, ListItemsAreDrawnAtTheScreensResolution)
{
    // On a screen of ratio 2 a symbol cell in a list has its own fine strokes:
    // some aligned 2 x 2 block of screen pixels is not one enlarged pixel.
    QImage screen(2 * 40, 2 * 20, QImage::Format_RGB32);
    screen.setDevicePixelRatio(2);
    screen.fill(Qt::white);
    {
        QPainter painter(&screen);
        OwnerDrawDelegate::PaintItem(painter, QRect(0, 0, 40, 20), 0, false,
                                     [](platform::Canvas& canvas, int, const QRect& rect, bool) {
                                         DrawSymbolCell(canvas, rect.left(), rect.top(), rect.height(), {1, 'S', "Arial"},
                                                        false, 0x000000, 0xFFFFFF);
                                     });
    }
    bool finer = false;
    for (int y = 0; y + 1 < screen.height() && !finer; y += 2)
        for (int x = 0; x + 1 < screen.width() && !finer; x += 2) {
            const QRgb p = screen.pixel(x, y);
            finer = screen.pixel(x + 1, y) != p || screen.pixel(x, y + 1) != p || screen.pixel(x + 1, y + 1) != p;
        }
    EXPECT_TRUE(finer);
}

}   // namespace test_SymbolCells
