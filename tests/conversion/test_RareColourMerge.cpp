#include "tests/conversion/ConversionFixtures.h"
#include "conversion/RareColourMerge.h"
#include <gtest/gtest.h>

TEST(MergeRareColours, RareColoursGoToTheirNearestFrequentColour)
{
    const int32_t a = MakeColour(0, 0, 0), b = MakeColour(250, 0, 0), two = MakeColour(20, 0, 0),
                  one = MakeColour(200, 0, 0), three = MakeColour(0, 0, 240);
    platform::Bitmap p = MakePicture({{a, a, a, b, b}, {b, two, two, one, three}, {three, three, a, b, a}});
    MergeRareColours(p, 3);
    EXPECT_TRUE(p == MakePicture({{a, a, a, b, b}, {b, a, a, b, three}, {three, three, a, b, a}}));
}

TEST(MergeRareColours, AllRareStaysAndRareNeverMergeIntoRare)
{
    const int32_t r1 = MakeColour(100, 100, 100), r2 = MakeColour(101, 100, 100), f = MakeColour(0, 0, 0);
    platform::Bitmap allRare = MakePicture({{r1, r2, f}});
    const platform::Bitmap before = allRare;
    MergeRareColours(allRare, 2);
    EXPECT_TRUE(allRare == before);

    // r1 and r2 together reach the threshold, yet both go to f.
    platform::Bitmap p = MakePicture({{r1, r1, r2, r2, f, f, f}});
    MergeRareColours(p, 3);
    EXPECT_TRUE(p == MakePicture({{f, f, f, f, f, f, f}}));
}

TEST(MergeRareColours, TiesGoToTheColourMetFirstColumnByColumn)
{
    // a and b are equally far from r; b comes first row by row, a column by column.
    const int32_t r = MakeColour(100, 100, 100), a = MakeColour(110, 100, 100), b = MakeColour(90, 100, 100),
                  c = MakeColour(0, 0, 255);
    platform::Bitmap p = MakePicture({{r, b, b, b}, {a, a, c, c}, {a, c, c, c}});
    MergeRareColours(p, 3);
    EXPECT_EQ(p.Pixel(0, 0), a);
}
