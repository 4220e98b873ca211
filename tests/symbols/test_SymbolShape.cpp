// Drawing built-in shapes: golden pictures of a sample of every family and
// every drawing primitive at two cell sizes, the cell frame and the canvas
// state the drawing leaves.
#include "symbols/SymbolShape.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/Colour.h"
#include <QDir>
#include <QImage>
#include <gtest/gtest.h>
#include <vector>

namespace test_SymbolShape {

namespace {

// One or two of every family, covering line, ellipse, rect, pie, arc and
// polygon, hollow figures, the width tags and boxes reaching outside the cell.
const std::vector<int> sampleShapes = {
    0,   16,  11,  15,  1,   2,   59,  100, 8,   9,   10,  528, 553, 540, 542, 5,   126, 49,  82,  201,
    208, 22,  23,  85,  214, 37,  224, 54,  157, 21,  104, 63,  184, 175, 99,  72,  253, 278, 300, 321,
    336, 355, 370, 386, 399, 447, 450, 458, 468, 483, 491, 495, 508, 514, 561, 571, 581, 593, 595, 600, 601,
};
// Drawn again with the grid edge, and again with a three-pixel entry pen
// (shapes whose parts take the pen width the drawing starts with).
const std::vector<int> edgeShapes = {0, 1, 14, 100, 526, 600, 602};
const std::vector<int> entryShapes = {1, 8, 15, 26, 49, 100, 532, 561, 573, 571};

const int columns = 12;

// The sample laid out in rows with a gap of 4 around every cell, on grey so
// that anything painted beside a cell shows.
platform::Bitmap drawSample(int side)
{
    const int pitch = side + 8;
    const int rows = int((sampleShapes.size() + columns - 1) / columns) + 2;
    platform::Bitmap sheet(columns * pitch, rows * pitch);
    sheet.Fill(0x808080);
    platform::Canvas canvas(sheet);
    auto cell = [&](size_t index, int row) { return QPoint(4 + int(index % columns) * pitch, 4 + row * pitch); };
    for (size_t i = 0; i < sampleShapes.size(); ++i) {
        const QPoint at = cell(i, int(i / columns));
        DrawSymbolShape(canvas, at.x(), at.y(), side, sampleShapes[i], false, 0x000000, 0xFFFFFF);
    }
    const int edgeRow = rows - 2;
    for (size_t i = 0; i < edgeShapes.size(); ++i) {
        const QPoint at = cell(i, edgeRow);
        DrawSymbolShape(canvas, at.x(), at.y(), side, edgeShapes[i], true, 0x402010, 0xC0F0FF);
    }
    for (size_t i = 0; i < entryShapes.size(); ++i) {
        const QPoint at = cell(i, edgeRow + 1);
        canvas.pen.Width = 3;
        DrawSymbolShape(canvas, at.x(), at.y(), side, entryShapes[i], false, 0x000000, 0xFFFFFF);
    }
    return sheet;
}

// Compares with the stored picture; CHART_UPDATE_GOLDEN=1 writes it instead.
void expectGolden(int side)
{
    const platform::Bitmap actual = drawSample(side);
    const QString path = QString(CHART_TEST_DATA) + QString("/symbols/shapes_%1.png").arg(side);
    if (qEnvironmentVariableIntValue("CHART_UPDATE_GOLDEN") == 1) {
        ASSERT_TRUE(actual.Image().save(path, "PNG"));
        return;
    }
    const QImage golden = QImage(path).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(golden.isNull()) << "missing " << path.toStdString();
    ASSERT_EQ(golden.size(), actual.Image().size());
    const int pitch = side + 8;
    int wrong = 0;
    for (int y = 0; y < golden.height(); ++y)
        for (int x = 0; x < golden.width(); ++x)
            if (platform::toColourValue(golden.pixel(x, y)) != actual.Pixel(x, y) && wrong++ < 5) {
                const int index = (y / pitch) * columns + x / pitch;
                ADD_FAILURE() << "side " << side << ": pixel (" << x << "," << y << ") of sample cell " << index
                              << (index < int(sampleShapes.size()) ? " (shape " + std::to_string(sampleShapes[size_t(index)]) + ")" : "");
            }
    if (wrong) {
        const QString out = QDir::temp().filePath(QString("shapes_%1_actual.png").arg(side));
        actual.Image().save(out, "PNG");
        ADD_FAILURE() << wrong << " pixels differ; the picture drawn is " << out.toStdString();
    }
}

int countColour(const platform::Bitmap& b, int32_t colour, const QRect& area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += b.Pixel(x, y) == colour;
    return n;
}

} // namespace

TEST(SymbolShape, SampleMatchesGoldenPictures)
{
    expectGolden(20);
    expectGolden(32);
}

// The grid edge is Size/10 wide, centred on the cell's left and top sides;
// below a side of 20 it is the thinnest line.
TEST(SymbolShape, GridEdgeWidthFollowsTheCellSide)
{
    struct Case {
        int side, width;
    } cases[] = {{40, 4}, {13, 1}, {9, 1}, {60, 6}};
    for (const Case& c : cases) {
        platform::Bitmap b(100, 100);
        {
            platform::Canvas canvas(b);
            DrawSymbolShape(canvas, 20, 20, c.side, 700, true, 0x000000, 0xFFFFFF);
        }
        const int row = 20 + c.side / 2;
        EXPECT_EQ(countColour(b, GridEdgeColour, QRect(0, row, 100, 1)), c.width) << "side " << c.side;
    }
}

// A number outside the table leaves the filled cell and its edge.
TEST(SymbolShape, NumbersOutsideTheTableDrawAnEmptyCell)
{
    for (int shape : {602, -1, 1000}) {
        platform::Bitmap b(40, 40);
        {
            platform::Canvas canvas(b);
            DrawSymbolShape(canvas, 10, 10, 20, shape, true, 0x000000, 0x00FF00);
        }
        const QRect cell(10, 10, 20, 20);
        EXPECT_EQ(countColour(b, 0x000000, QRect(0, 0, 40, 40)), 0) << shape;
        EXPECT_EQ(countColour(b, 0x00FF00, cell) + countColour(b, GridEdgeColour, cell), 400) << shape;
        EXPECT_EQ(b.Pixel(20, 10), GridEdgeColour);
        EXPECT_EQ(b.Pixel(10, 20), GridEdgeColour);
    }
}

TEST(SymbolShape, RestoresPenAndBrushAndLeavesCopyModeAfterAnEdge)
{
    for (bool edge : {false, true}) {
        platform::Bitmap b(40, 40);
        platform::Canvas canvas(b);
        canvas.pen = {0x123456, 3, platform::PenStyle::Dash, platform::PenMode::Xor};
        canvas.brush = {0x654321, platform::BrushStyle::Clear};
        DrawSymbolShape(canvas, 0, 0, 40, 9, edge, 0x000000, 0xFFFFFF);
        EXPECT_EQ(canvas.pen.Colour, 0x123456);
        EXPECT_EQ(canvas.pen.Width, 3);
        EXPECT_EQ(canvas.pen.Style, platform::PenStyle::Dash);
        EXPECT_EQ(canvas.pen.Mode, edge ? platform::PenMode::Copy : platform::PenMode::Xor);
        EXPECT_EQ(canvas.brush.Colour, 0x654321);
        EXPECT_EQ(canvas.brush.Style, platform::BrushStyle::Clear);
    }
}

}   // namespace test_SymbolShape
