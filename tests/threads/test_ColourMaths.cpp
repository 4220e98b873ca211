/*
 * Checks the arithmetic on packed colours, hue, degrees and rounding, and the dark rule and skein
 * defaults of the thread records. Each test is independent and compares results with values worked
 * out by hand. Cases are chosen at the edges: channels out of range, greys without a hue, halves
 * and negative numbers.
 */
#include "common/Stitchstructures.h"
#include "threads/ColourMaths.h"
#include <gtest/gtest.h>

TEST(ColourMaths, SplitAndMakeKeepRedInTheLowByte)
{
    const rgbvalues c = SplitColour(0x00102030);
    EXPECT_EQ(c.Red, 0x30);
    EXPECT_EQ(c.Green, 0x20);
    EXPECT_EQ(c.Blue, 0x10);
    EXPECT_EQ(SplitColour(0xFF102030).Blue, 0x10);   // top byte masked away
    EXPECT_EQ(MakeColour(0x30, 0x20, 0x10), 0x102030);
    // Channels are held to 0..255 before packing, so -5 becomes 0 and 300 becomes 255 instead of
    // spilling into the neighbouring byte.
    EXPECT_EQ(MakeColour(-5, 300, 128), 0 + 256 * 255 + 65536 * 128);

    const rgbfractions f = ColourToUnitRGB(MakeColour(255, 51, 0));
    EXPECT_DOUBLE_EQ(f.Red, 1.0);
    // 51 / 255 = 0.2.
    EXPECT_DOUBLE_EQ(f.Green, 0.2);
    EXPECT_DOUBLE_EQ(f.Blue, 0.0);
}

TEST(ColourMaths, HueRunsFrom300To660)
{
    struct Case { int r, g, b; double hue, sat, val; };
    // The circle starts at magenta with 300 and gains 60 at each primary or secondary colour.
    // Black, white and magenta share 300, so only saturation and value tell them apart.
    const Case cases[] = {
        {0, 0, 0, 300, 0, 0},
        {255, 255, 255, 300, 0, 1},
        {255, 0, 0, 360, 1, 1},
        {255, 255, 0, 420, 1, 1},
        {0, 255, 0, 480, 1, 1},
        {0, 255, 255, 540, 1, 1},
        {0, 0, 255, 600, 1, 1},
        {255, 0, 255, 300, 1, 1},   // magenta shares the hue of grey
    };
    for (const Case& c : cases) {
        const hsvvalues h = RGBToHSV(c.r, c.g, c.b);
        EXPECT_DOUBLE_EQ(h.Hue, c.hue) << c.r << "," << c.g << "," << c.b;
        EXPECT_DOUBLE_EQ(h.Saturation, c.sat);
        EXPECT_DOUBLE_EQ(h.Value, c.val);
    }
    // Blue at half strength lies between magenta and red, so the hue must fall below red's 360
    // without dropping under 300.
    const double leaning = RGBToHSV(255, 0, 128).Hue;
    EXPECT_GT(leaning, 300);
    EXPECT_LT(leaning, 360);
}

TEST(ColourMaths, InvertAverageAndDifference)
{
    // Only red and green are inverted: 255 - 48 = 207 and 255 - 32 = 223, while blue stays 16.
    const rgbvalues inv = SplitColour(InvertRedGreen(MakeColour(48, 32, 16)));
    EXPECT_EQ(inv.Red, 207);
    EXPECT_EQ(inv.Green, 223);
    EXPECT_EQ(inv.Blue, 16);
    EXPECT_EQ(InvertColour(MakeColour(0, 100, 255)), MakeColour(255, 155, 0));

    // Halves are cut off: 1.5 gives 1 and 254.5 gives 254. The blue sum, 509, does not fit in a
    // byte, so it must be added in a wider type.
    const rgbvalues avg = AverageColour(1, 2, 255, 2, 3, 254);
    EXPECT_EQ(avg.Red, 1);
    EXPECT_EQ(avg.Green, 2);
    EXPECT_EQ(avg.Blue, 254);

    // The first colour is taken from the second, and the sign is kept: 5 - 10 = -5.
    const rgbvalues diff = ColourDifference(10, 20, 30, 5, 25, 30);
    EXPECT_EQ(diff.Red, -5);
    EXPECT_EQ(diff.Green, 5);
    EXPECT_EQ(diff.Blue, 0);
}

TEST(ColourMaths, TrigonometryInDegrees)
{
    EXPECT_NEAR(CosDeg(60), 0.5, 1e-12);
    EXPECT_NEAR(SinDeg(30), 0.5, 1e-12);
    EXPECT_NEAR(ArcCosDeg(0.5), 60, 1e-12);
}

TEST(ColourMaths, RoundingRules)
{
    struct Digits { int digits; double value, expected; };
    // Halves go upwards, so 2.5 gives 3 but -2.5 gives -2. A negative digit count rounds to tens,
    // and 1.005 gives 1.0 because its binary value lies just below the half.
    const Digits digits[] = {
        {0, 2.5, 3}, {0, -2.5, -2}, {1, 0.25, 0.3}, {-1, 15, 20}, {2, 1.005, 1.0}, {0, -0.4, 0},
    };
    for (const Digits& d : digits)
        EXPECT_DOUBLE_EQ(RoundToDigits(d.digits, d.value), d.expected) << d.digits << " " << d.value;

    struct Multiple { float step, value, expected; };
    // 1.13 / 0.25 = 4.52 goes to 5 steps, or 1.25, while 1.1 / 0.25 = 4.4 goes to 4 steps. A step
    // of 0 returns the value unchanged, which also avoids a division by zero.
    const Multiple multiples[] = {
        {0.25f, 1.13f, 1.25f}, {0.25f, 1.1f, 1.0f}, {0.25f, -0.3f, 0.0f}, {0.0f, 1.13f, 1.13f}, {0.5f, 2.8f, 3.0f},
    };
    for (const Multiple& m : multiples)
        EXPECT_FLOAT_EQ(RoundToMultiple(m.step, m.value), m.expected) << m.step << " " << m.value;
}

TEST(ThreadRecords, DarkRuleAndDefaults)
{
    // Each channel is compared with 100 by itself: three channels at 100 are still dark, while a
    // single one at 101 is enough to end it.
    EXPECT_TRUE(IsDarkColour(100, 100, 100));
    EXPECT_FALSE(IsDarkColour(101, 0, 0));
    EXPECT_FALSE(IsDarkColour(0, 0, 101));

    const skeindata skein;
    EXPECT_FALSE(skein.CountIndividually);
    EXPECT_EQ(skein.SkeinLengthmm, 8000);
    EXPECT_EQ(skein.NumberOfStrandsInSkein, 6);
    EXPECT_DOUBLE_EQ(skein.ThreadWidthmm, 0.4535714);
    EXPECT_TRUE(skein.CanBeBlended);
    EXPECT_EQ(skein.SmallestFabricCount, 56);
    EXPECT_EQ(skein.DefaultDisplayStyle, 2);
    EXPECT_EQ(skein.SkeinName, "Skein");
    EXPECT_EQ(skein.StitchName, "Stitch");
    EXPECT_FALSE(skein.FixedSize);
    EXPECT_DOUBLE_EQ(skein.StitchSize, 2.54);
}
