/*
 * Holds the PDF writer's number formatting to the platform's FloatToStrFPoint, first on picked
 * values at 0 to 4 decimals, then on seeded random ones, and shows that the current decimal
 * separator does not reach it.
 */
#include "pdf/PDFNumbers.h"
#include "platform/Numbers.h"
#include <gtest/gtest.h>
#include <random>

// The fast formatter must give what FloatToFixed gives with "." as separator.
TEST(PDFNumbers, AgreesWithFixedFormat)
{
    const double fixedCases[] = {0,       0.125,   2.675,  1.005,     0.5,     -0.5,     -0.001, -0.004999,
                                 595.27,  841.8762, 0.705,  -12.3456,  1e7,     123456789.125, 1e-9, 28.700325,
                                 785.5385, 0.0049999999, 2.8346 * 297, 999999.9995};
    for (const double v : fixedCases)
        for (int d = 0; d <= 4; ++d)
            EXPECT_EQ(PDFFixed(v, d), platform::FloatToStrFPoint(v, d)) << v << " " << d;

    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> mm(-50, 1500);
    std::uniform_int_distribution<int> thousandths(0, 2000000);
    for (int i = 0; i < 200000; ++i) {
        // Values on exact ties of the decimal grid are the hard ones.
        const double v = i % 2 ? mm(random) : thousandths(random) / 2000.0;
        // Even i pairs the grid values with d of 0 or 2, odd i the others with 1 or 3; 10 / 2000.0
        // = 0.005 lies midway at two decimals.
        const int d = i % 4;
        ASSERT_EQ(PDFFixed(v, d), platform::FloatToStrFPoint(v, d)) << v << " " << d;
        ASSERT_EQ(PDFFixed(v * 2.8346, d), platform::FloatToStrFPoint(v * 2.8346, d)) << v << " " << d;
    }
}

TEST(PDFNumbers, PointWhateverTheSeparator)
{
    platform::SetDecimalSeparator(',');
    EXPECT_EQ(PDFFixed(595.2660, 2), "595.27");
    EXPECT_EQ(PDFFixed(std::nan(""), 2), platform::FloatToStrFPoint(std::nan(""), 2));
    platform::SetDecimalSeparator('.');
    std::string out;
    AppendInteger(out, -42);
    AppendInteger(out, 1234567890123LL);
    // Both calls append with nothing between them, and the second value needs more than 32 bits.
    EXPECT_EQ(out, "-421234567890123");
}
