/*
 * Checks the conversions between numbers and text against tables of input and expected result.
 * Writing and reading both follow one shared decimal separator, so the tables written with '.'
 * hold only while '.' is set; the test that switches to ',' does so through a scope object that
 * puts '.' back when it ends.
 */
#include "platform/Numbers.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {
// Pins a separator for one test and puts the test program's '.' back.
struct SeparatorScope {
    explicit SeparatorScope(char c) { SetDecimalSeparator(c); }
    ~SeparatorScope() { SetDecimalSeparator('.'); }
};
} // namespace

TEST(Numbers, GeneralFormat)
{
    // Up to fifteen significant digits are kept, so 0.1 + 0.2 gives 0.3. 1E15 would need sixteen
    // digits and goes to exponent form, as 0.00001 does, while 0.0001 stays plain.
    const std::pair<double, const char*> cases[] = {
        {0, "0"}, {-0.0, "0"}, {1, "1"}, {-2.5, "-2.5"}, {0.4535714, "0.4535714"}, {2.54, "2.54"},
        {25.4, "25.4"}, {0.1 + 0.2, "0.3"}, {1.0 / 3, "0.333333333333333"}, {123456789012345.0, "123456789012345"},
        {1e15, "1E15"}, {1.5e20, "1.5E20"}, {0.0001, "0.0001"}, {0.00001, "1E-5"}, {-1.25e-7, "-1.25E-7"},
        {100, "100"}, {1234.5, "1234.5"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(FloatToStr(value), text) << value;
}

TEST(Numbers, FixedFormatRoundsTheDecimalFormHalfAwayFromZero)
{
    struct Case { double value; int digits; const char* text; };
    // The double nearest 2.675 lies just below it, yet 2.68 is expected: rounding works on the
    // decimal form, not the binary value. A result of zero drops its minus, as -0.04 does at one
    // digit.
    const Case cases[] = {
        {0.25, 1, "0.3"}, {1.25, 1, "1.3"}, {2.675, 2, "2.68"}, {-0.25, 1, "-0.3"}, {0.05, 1, "0.1"},
        {9.96, 1, "10.0"}, {99.5, 0, "100"}, {0.4, 0, "0"}, {-0.04, 1, "0.0"}, {0, 2, "0.00"},
        {1234567.891, 2, "1234567.89"}, {3, 3, "3.000"}, {1e-7, 2, "0.00"}, {0.125, 2, "0.13"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FloatToStrF(c.value, c.digits), c.text) << c.value << " digits " << c.digits;
}

TEST(Numbers, SeparatorFollowsTheSettingExceptForPointWriters)
{
    SeparatorScope comma(',');
    EXPECT_EQ(FloatToStr(2.54), "2,54");
    EXPECT_EQ(FloatToStrF(1.25, 1), "1,3");
    EXPECT_EQ(FloatToStr(1.5e-6), "1,5E-6");
    EXPECT_EQ(FloatToStrPoint(2.54), "2.54");
    EXPECT_EQ(FloatToStrFPoint(1.25, 1), "1.3");

    double v = 0;
    EXPECT_TRUE(TryStrToFloat("2,5", v));
    EXPECT_DOUBLE_EQ(v, 2.5);
    EXPECT_FALSE(TryStrToFloat("2.5", v));
    EXPECT_TRUE(TryStrToFloatAny("2.5", v));
    EXPECT_DOUBLE_EQ(v, 2.5);
    EXPECT_TRUE(TryStrToFloatAny("3,5", v));
    EXPECT_DOUBLE_EQ(v, 3.5);
}

TEST(Numbers, IntegerText)
{
    // Hexadecimal may fill all 32 bits, so $FFFFFFFF reads as -1; decimal must fit the signed
    // range. Leading spaces are accepted, a trailing space or leading tab is not.
    const std::pair<const char*, int> cases[] = {
        {"12", 12}, {"  -7", -7}, {"+3", 3}, {"$1F", 31}, {"0x10", 16}, {"0XfF", 255}, {"-$10", -16},
        {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1}, {"$FFFFFFFF", -1},
        // failures give the default
        {"", -99}, {" ", -99}, {"12 ", -99}, {"1a", -99}, {"2147483648", -99}, {"$100000000", -99},
        {"0x", -99}, {"-", -99}, {"1.5", -99}, {"\t5", -99},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(StrToIntDef(text, -99), value) << '"' << text << '"';
}

TEST(Numbers, RealText)
{
    const std::pair<const char*, double> good[] = {
        {"2.5", 2.5}, {" -0.75 ", -0.75}, {"1e3", 1000}, {"1.5E-2", 0.015}, {".5", 0.5}, {"3.", 3}, {"+4", 4},
    };
    for (const auto& [text, value] : good) {
        double v = 0;
        EXPECT_TRUE(TryStrToFloat(text, v)) << text;
        EXPECT_DOUBLE_EQ(v, value) << text;
    }
    for (const char* bad : {"", ".", "1e", "1,5", "abc", "1 2", "0x10", "1e999"}) {
        // A value no input here spells, to show that a failed read leaves the variable alone.
        double v = 7;
        EXPECT_FALSE(TryStrToFloat(bad, v)) << bad;
        EXPECT_EQ(v, 7) << bad;
    }
}
