// The shape table: programs built from the families' parts and symmetries
// read as the catalogue writes them, and every shape draws inside its cell.
#include "symbols/ShapeTable.h"
#include "symbols/SymbolShape.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include <QCryptographicHash>
#include <gtest/gtest.h>
#include <map>
#include <stdexcept>

namespace {

// Checks the shape notation and the shape table by comparing text: programs are parsed,
// transformed or fetched from the shared table and then formatted again, so each expected value is
// a string in the notation. Two views of a shape are compared: Program, which still shows an
// included shape as a plus sign and its number, and Steps, where the inclusion has been replaced
// by drawing steps. The last test leaves text behind and paints each shape into a bitmap, because
// only pixels can show overflow and look-alikes.
std::string program(int shape)
{
    return FormatShapeProgram(ShapeTable::Instance().Program(shape));
}

} // namespace

TEST(ShapeNotation, ReadsAndWritesEveryPrimitive)
{
    // The round trip must give back the same characters, so these strings have to be in the exact
    // form the formatter writes, for example hollow before the width tag.
    const char* texts[] = {
        "line (10,4)-(10,10); + 78",
        "pie [4,4,16,16] (10,0)>(0,10) {entry}; + 2",
        "pie [-4,8,12,24] (16,16)>(4,4); pie [-8,4,16,28] (16,16)>(4,4) hollow",
        "arc [4,8,16,16] (4,12)>(16,12); line (4,4)-(4,12)",
        "ellipse [4,4,16,16] hollow {entry}; rect [8,8,12,12]",
        "polygon (4,4) (16,10) (4,16) {1}; line (16,4)-(4,16) {s/5}; ellipse [7,7,13,13] {s/10}",
    };
    for (const char* text : texts)
        EXPECT_EQ(FormatShapeProgram(ParseShapeProgram(text)), text);
    // In order: a line with one point, a polygon with two, an unknown word, a box of three
    // numbers, a width tag that is not accepted, a hollow arc and an empty text.
    for (const char* bad : {"line (4,4)", "polygon (1,1) (2,2)", "circle [1,1,2,2]", "rect [1,1,2]",
                            "line (4,4)-(5,5) {s/3}", "arc [4,4,16,16] (0,0)>(1,1) hollow", ""})
        EXPECT_THROW(ParseShapeProgram(bad), std::invalid_argument) << bad;
}

TEST(ShapeNotation, ImagesKeepBoxesOrderedAndSectorsCounterClockwise)
{
    const ShapeProgram pie = ParseShapeProgram("pie [4,4,10,16] (10,0)>(0,10)");
    // Mirroring maps x to 20 - x, so box sides 4 and 10 become 16 and 10 and must be put back in
    // order. The points become (10,0) and (20,10), and they trade places because a reflection
    // reverses the direction of the sweep.
    EXPECT_EQ(FormatShapeProgram(Transformed(pie, {Symmetry::Mirrored})), "pie [10,4,16,16] (20,10)>(10,0)");
    // A half turn maps both coordinates to 20 minus themselves. It keeps the sweep direction, so
    // start and end stay in their order.
    EXPECT_EQ(FormatShapeProgram(Transformed(pie, {Symmetry::Turned})), "pie [10,4,16,16] (10,20)>(20,10)");
    // The symmetries apply from left to right: the start (10,0) is swapped to (0,10), then
    // mirrored to (20,10). Two reflections cancel the reversal, so it is still the start. The
    // opposite order would give another pie.
    EXPECT_EQ(FormatShapeProgram(Transformed(pie, {Symmetry::Swapped, Symmetry::Mirrored})),
              "pie [4,4,16,10] (20,10)>(10,0)");
}

// Members the table builds from family parts, as the catalogue reads them.
TEST(ShapeTable, GeneratedMembersReadAsTheCatalogue)
{
    // The plus entries stay unexpanded here, so a change to an included shape does not show in the
    // including one. Some members are images of others: 90 is the polygon of 81 with x and y
    // exchanged, (16,10) becoming (10,16).
    const std::map<int, std::string> expected = {
        {0, "line (10,4)-(10,10); + 78"},
        {49, "ellipse [12,12,16,16] {entry}; + 48"},
        {140, "line (6,6)-(6,14); line (14,6)-(14,14); ellipse [4,4,8,8]; ellipse [12,4,16,8]; "
              "ellipse [12,12,16,16]; ellipse [4,12,8,16]"},
        {81, "polygon (4,4) (16,10) (4,10); + 80"},
        {90, "polygon (4,4) (10,16) (10,4); + 89"},
        {201, "polygon (16,4) (4,10) (16,10); line (16,4)-(4,10)-(16,16)-(16,4)"},
        {208, "polygon (4,16) (10,4) (16,16) {1}"},
        {214, "polygon (4,4) (16,4) (16,10); polygon (4,16) (16,16) (16,10)"},
        {217, "polygon (4,4) (4,16) (10,16); line (16,4)-(16,16)-(4,16)-(4,4)-(10,16)-(16,4)"},
        {223, "polygon (16,6) (12,10) (16,14); + 221"},
        {53, "line (4,16)-(6,10)-(10,4)-(14,10)-(16,16)-(4,16); line (6,10)-(14,10)"},
        {156, "line (6,10)-(14,10); line (4,4)-(6,10)-(10,16)-(14,10)-(16,4); line (16,4)-(4,4)"},
        {155, "polygon (4,4) (6,10) (14,10) (16,4); + 156"},
        {149, "polygon (10,6) (10,14) (16,10); + 150"},
        {60, "line (10,4)-(10,16)-(16,12)-(10,10)"},
        {61, "polygon (10,16) (16,12) (10,10); + 60"},
        {185, "line (4,10)-(16,10)-(12,4)-(10,10)"},
        {171, "line (16,4)-(16,16)-(4,16)-(4,8)-(12,8)-(12,12)-(8,12)-(8,10)"},
        {229, "line (4,6)-(8,10)-(4,14)-(4,6); line (8,10)-(16,10)"},
        {242, "polygon (4,6) (8,10) (4,14); polygon (8,6) (12,10) (8,14); polygon (12,6) (16,10) (12,14)"},
        {257, "line (16,6)-(12,10)-(16,14)-(16,6); line (4,10)-(8,10); line (8,10)-(12,10)"},
        {300, "polygon (6,8) (10,4) (14,8); line (6,12)-(10,8)-(14,12)-(6,12); line (6,16)-(10,12)-(14,16)-(6,16)"},
        {306, "polygon (6,8) (10,4) (14,8); polygon (6,12) (10,8) (14,12); polygon (6,16) (10,12) (14,16)"},
        {307, "line (6,4)-(10,8)-(14,4)-(6,4); line (10,8)-(10,12); line (10,12)-(10,16)"},
        {321, "polygon (6,12) (10,16) (14,12); line (6,4)-(10,8)-(14,4)-(6,4); line (10,8)-(10,12)"},
        {334, "polygon (10,10) (12,6) (16,10); line (4,10)-(8,6)-(10,10)-(12,6)-(16,10)-(4,10)"},
        {345, "polygon (4,10) (7,6) (10,10) (7,14); polygon (10,10) (13,6) (16,10) (13,14)"},
        {386, "line (4,4)-(16,4)-(16,16)-(4,16)-(4,4); line (4,10)-(16,10); line (10,4)-(10,16); "
              "polygon (10,4) (16,4) (16,10) (10,10); polygon (4,10) (10,10) (10,16) (4,16)"},
        {398, "ellipse [4,4,12,12] hollow; ellipse [8,8,16,16]; line (4,14)-(8,14); line (6,12)-(6,16)"},
        {447, "polygon (16,4) (16,10) (4,7); polygon (16,10) (16,16) (4,13); "
              "line (16,4)-(16,16)-(4,13)-(16,10)-(4,7)-(16,4); line (4,7)-(4,13)"},
        {462, "polygon (4,4) (10,10) (4,16); line (10,10)-(16,4)"},
        {468, "polygon (16,4) (10,10) (16,16); line (10,4)-(4,10)-(10,16)-(10,4)"},
        {600, "line (2,14)-(6,18)-(11,9)-(18,2) {s/5}"},
    };
    for (const auto& [shape, text] : expected)
        EXPECT_EQ(program(shape), text) << "shape " << shape;
}

TEST(ShapeTable, IncludedShapesRunAfterTheShapesOwnSteps)
{
    EXPECT_EQ(FormatShapeProgram(ShapeTable::Instance().Steps(9)),
              "pie [4,4,16,16] (10,20)>(20,10) {entry}; pie [4,4,16,16] (10,0)>(0,10) {entry}; "
              "ellipse [4,4,16,16] hollow");
    // Program(0) is one line and "+ 78"; the two further lines here are what 78 contributes.
    EXPECT_EQ(FormatShapeProgram(ShapeTable::Instance().Steps(0)),
              "line (10,4)-(10,10); line (10,10)-(10,16); line (4,10)-(16,10)");
}

// Every shape paints something, keeps inside its cell (the tick alone reaches
// the cell's edges) and looks unlike every other shape.
TEST(ShapeTable, EveryShapeDrawsInsideItsCellAndIsDistinct)
{
    // The cell is the middle one of a 3 x 3 block, which leaves a full cell of room on each side
    // to catch stray paint.
    const int side = 40, at = 40;
    std::map<QByteArray, int> seen;
    for (int shape = 0; shape < ShapeTable::Count; ++shape) {
        platform::Bitmap picture(3 * side, 3 * side);
        {
            // The inner block ends the canvas before the pixels are read.
            platform::Canvas canvas(picture);
            DrawSymbolShape(canvas, at, at, side, shape, false, 0x000000, 0xFFFFFF);
        }
        int inked = 0, outside = 0;
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x)
                if (picture.Pixel(x, y) == 0) {
                    // The far sides are exclusive: with these values the cell covers pixels 40 to
                    // 79 each way.
                    const bool in = x >= at && x < at + side && y >= at && y < at + side;
                    (in ? inked : outside)++;
                }
        EXPECT_GT(inked, 0) << "shape " << shape;
        // The exemption covers only the outside count; shape 600 must still leave ink in its cell
        // and differ from the others.
        if (shape != 600) {
            EXPECT_EQ(outside, 0) << "shape " << shape;
        }
        const QByteArray hash = QCryptographicHash::hash(
            QByteArray(reinterpret_cast<const char*>(picture.Image().constBits()), picture.Image().sizeInBytes()),
            QCryptographicHash::Sha1);
        // emplace keeps the entry already there, so on a clash found names the earlier shape with
        // the same picture.
        const auto [found, fresh] = seen.emplace(hash, shape);
        EXPECT_TRUE(fresh) << "shape " << shape << " looks like shape " << found->second;
    }
}
