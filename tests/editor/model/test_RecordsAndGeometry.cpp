/*
 * Checks the text format of undo records and the geometry used to turn, mirror and box objects.
 * Writer and reader are tested as a pair: numbers written to a line have to read back as the same
 * numbers, even while the decimal separator is a comma. The geometry tests run literal cases on a
 * grid whose y grows downward and whose angles run anticlockwise on the screen.
 */
#include "editor/model/ObjectGeometry.h"
#include "editor/model/UndoRecordReader.h"
#include "editor/model/UndoRecordWriter.h"
#include "platform/Numbers.h"
#include <gtest/gtest.h>

TEST(UndoRecordReader, CutsValuesAsTheLogAlwaysHas)
{
    UndoRecordReader in("7,,9,x,12");
    EXPECT_EQ(in.Integer(-1), 7);
    // An empty value takes the next value's text, which is read again in its place.
    EXPECT_EQ(in.Integer(-1), 9);
    EXPECT_EQ(in.Integer(-1), 9);
    EXPECT_EQ(in.Integer(-1), -1);   // not a number: the default
    EXPECT_EQ(in.Integer(-1), -1);   // no comma after it: empty
    EXPECT_TRUE(in.AtEnd());

    // Rest returns what follows the values read so far with its commas intact, so a record can end
    // in free text.
    UndoRecordReader text("5,a,b,c");
    EXPECT_EQ(text.Integer(0), 5);
    EXPECT_EQ(text.Rest(), "a,b,c");
    // LastValue accepts a value with no comma after it, where Integer gives its default, as with
    // the 12 above.
    UndoRecordReader last("1,22");
    EXPECT_EQ(last.LastValue(), "1");
    EXPECT_EQ(last.LastValue(), "22");
}

TEST(UndoRecordWriter, WritesEveryValueWithItsCommaAndRealsWithAPoint)
{
    platform::SetDecimalSeparator(',');
    // 0.1f widens to a double slightly above 0.1 and is written with 15 significant digits, which
    // is enough to narrow back to the same float.
    const std::string line = UndoRecordWriter("Add,BackStitch,").Int(-3).Bool(true).Real(2.5).Real(0.1f).Last("a,b").Take();
    platform::SetDecimalSeparator('.');
    EXPECT_EQ(line, "Add,BackStitch,-3,1,2.5,0.100000001490116,a,b");
    // The first 15 characters are the two keywords, "Add," and "BackStitch,"; the two integers
    // after them are read only to reach the reals.
    UndoRecordReader in(std::string_view(line).substr(15));
    in.Integer(0);
    in.Integer(0);
    double a = 0, b = 0;
    ASSERT_TRUE(in.Real(a));
    ASSERT_TRUE(in.Real(b));
    EXPECT_EQ(a, 2.5);
    EXPECT_EQ(float(b), 0.1f);
}

TEST(ObjectGeometry, TurnsStitchesWithHalvesRoundedUpward)
{
    struct Case { double degrees; int x, y; QPoint expected; };
    // For 45 degrees, the offset (2, 0) turns to about (1.41, -1.41), so (11.41, 8.59) rounds to
    // (11, 9).
    const Case cases[] = {
        {90, 13, 10, QPoint(10, 7)},    // three right of the centre lands three above it
        {90, 11, 10, QPoint(10, 9)},
        {0, 7, 6, QPoint(7, 6)},        // 0 and 360 keep points left of and above the centre
        {360, 7, 6, QPoint(7, 6)},
        {180, 12, 13, QPoint(8, 7)},
        {270, 13, 10, QPoint(10, 13)},
        {45, 12, 10, QPoint(11, 9)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RotatePointAboutCentre(c.degrees, 10, 10, c.x, c.y), c.expected) << c.degrees << " " << c.x << "," << c.y;
    const QPointF end = RotateFloatPointAboutCentre(90, 10, 10, 12.5, 10);
    EXPECT_NEAR(end.x(), 10, 1e-9);
    EXPECT_NEAR(end.y(), 7.5, 1e-9);
}

TEST(ObjectGeometry, ReducesAnglesAndMeasuresDirections)
{
    // A full turn keeps its own value, 3600, and is not folded to 0; other angles are brought
    // below it by whole turns.
    EXPECT_EQ(ReduceTenths(3600), 3600);
    EXPECT_EQ(ReduceTenths(3700), 100);
    EXPECT_EQ(ReduceTenths(7200), 3600);
    EXPECT_EQ(ReduceTenths(-900), 2700);
    EXPECT_EQ(ReduceTenths(0), 0);
    EXPECT_DOUBLE_EQ(ReduceAngleDegrees(455), 45.5);
    const std::pair<QPoint, double> directions[] = {
        {QPoint(1, 0), 0}, {QPoint(0, -1), 90}, {QPoint(-1, 0), 180}, {QPoint(0, 1), 270}, {QPoint(1, 1), 315}, {QPoint(0, 0), 0}};
    for (const auto& [v, angle] : directions)
        EXPECT_NEAR(VectorAngleDegrees(v.x(), v.y()), angle, 1e-9) << v.x() << "," << v.y();
}

TEST(ObjectGeometry, MirrorsAboutTheGridLineAtTheCentresEdge)
{
    // Whole cells go to 2 * 10 - 1 - x, so cells 9 and 10 on either side of the line change
    // places.
    EXPECT_EQ(MirrorPointAboutLine(1, 10, 0, 9, 4), QPoint(10, 4));
    EXPECT_EQ(MirrorPointAboutLine(1, 10, 0, 10, 4), QPoint(9, 4));
    EXPECT_EQ(MirrorPointAboutLine(1, 10, 0, 0, 4), QPoint(19, 4));
    EXPECT_EQ(MirrorPointAboutLine(0, 0, 10, 4, 9), QPoint(4, 10));
    // Real coordinates go to 20 - x, so a point on the line stays there.
    EXPECT_EQ(MirrorFloatPointAboutLine(1, 10, 0, 10, 1), QPointF(10, 1));
    EXPECT_EQ(MirrorFloatPointAboutLine(1, 10, 0, 9.5, 1), QPointF(10.5, 1));
    // Exclusive boxes (previews) about the line itself; stitch boxes onto the mirrored stitches.
    EXPECT_EQ(MirrorRectAboutLine(1, 10, 10, 2, 3, 5, 7), (arearect{15, 3, 18, 7}));
    EXPECT_EQ(MirrorRectAboutLine(0, 10, 10, 2, 3, 5, 7), (arearect{2, 13, 5, 17}));
    // The stitch box takes its edges through the cell rule: 19 - 5 = 14 and 19 - 2 = 17, one less
    // than the 15 and 18 above.
    EXPECT_EQ(MirrorStitchRectAboutLine(1, 10, 10, {2, 3, 5, 7}), (arearect{14, 3, 17, 7}));
    EXPECT_EQ(MirrorStitchRectAboutLine(0, 10, 10, {2, 3, 5, 7}), (arearect{2, 12, 5, 16}));
}

TEST(ObjectGeometry, BackStitchBoxCoversTheCellsTouched)
{
    // The near edges round down and the far ones up, and a box with no width or height gets one
    // cell: x from 3 to 3 becomes 3 to 4.
    const std::pair<BackStitchData, arearect> cases[] = {
        {{3.0f, 1.5f, 3.0f, 4.0f}, {3, 1, 4, 4}},
        {{2.0f, 2.0f, 5.0f, 2.0f}, {2, 2, 5, 3}},
        {{2.25f, 0.5f, 4.5f, 0.75f}, {2, 0, 5, 1}},
        {{3.5f, 4.0f, 5.0f, 4.0f}, {3, 4, 5, 5}},
    };
    for (const auto& [stitch, box] : cases)
        EXPECT_EQ(BackStitchBox(stitch), box) << stitch.StartX << "," << stitch.StartY;
}
