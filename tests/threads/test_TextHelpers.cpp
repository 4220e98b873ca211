/*
 * Pins down how text is cut into fields, turned into numbers and edited. Most cases are edges:
 * empty or missing fields, text without a number, rounding at a half and lengths beyond the text.
 */
#include "threads/TextHelpers.h"
#include <gtest/gtest.h>

TEST(TextHelpers, FieldsCutFromTheLeft)
{
    // Reading skips leading separators, but removing cuts only through the first one. Without a
    // separator there is no field, and removing changes nothing.
    EXPECT_EQ(FirstField(",,7,8,", ","), "7");
    EXPECT_EQ(RemoveFirstField(",,7,8,", ","), ",7,8,");
    EXPECT_EQ(FirstField("7", ","), "");
    EXPECT_EQ(RemoveFirstField("7", ","), "7");
    EXPECT_EQ(FirstField("", ","), "");
    EXPECT_EQ(FirstField("Key=Value", "="), "Key");

    // A reader appends a comma and takes the fields one by one.
    FieldReader line(std::string("310,Black,0,0,0,0") + ",");
    const std::vector<std::string> expected = {"310", "Black", "0", "0", "0", "0", ""};
    for (const std::string& e : expected)
        EXPECT_EQ(line.Text(), e);

    // An empty field between two commas reads as the next non-empty one.
    FieldReader gaps(std::string("7,,3,4") + ",");
    // After 7 the rest is ",3,4,": reading skips to 3 but removing takes only the comma, so 3 is
    // read twice.
    const std::vector<std::string> gapExpected = {"7", "3", "3", "4"};
    for (const std::string& e : gapExpected)
        EXPECT_EQ(gaps.Text(), e);

    FieldReader numbers("12,x,,");
    EXPECT_EQ(numbers.Integer(), 12);
    EXPECT_EQ(numbers.Integer(-1), -1);
    EXPECT_EQ(numbers.Integer(5), 5);   // missing at the end: the default
}

TEST(TextHelpers, FirstInteger)
{
    // The first run of digits counts, without its sign; a run too large for an int gives 0.
    const std::pair<const char*, int> cases[] = {
        {"", 0}, {"abc", 0}, {"x12y34", 12}, {"DMC 310", 310}, {"-12", 12},
        {"3866+3865", 3866}, {"B5200", 5200}, {"White", 0}, {"99999999999", 0},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(FirstInteger(text), value) << text;
}

TEST(TextHelpers, RealsFromText)
{
    EXPECT_DOUBLE_EQ(AnsiToFloatDef("", 2.54), 2.54);
    EXPECT_DOUBLE_EQ(AnsiToFloatDef("abc", 2.54), 2.54);
    EXPECT_DOUBLE_EQ(AnsiToFloatDef("2.54 mm", 0), 2.54);
    EXPECT_DOUBLE_EQ(AnsiToFloatDef("0,45", 0), 45);
    EXPECT_DOUBLE_EQ(AnsiToFloat("1.5", 0), 1.5);
    EXPECT_FLOAT_EQ(float(AnsiToFloat("x", 0.45f)), 0.45f);
    EXPECT_EQ(FloatToFixed(1, 0.25), "0.3");
    // 2.675 is held in binary as slightly less, so plain rounding would print 2.67.
    EXPECT_EQ(FloatToFixed(2, 2.675), "2.68");
}

TEST(TextHelpers, TextEditing)
{
    EXPECT_EQ(ZeroPaddedInt(2, 5), "05");
    EXPECT_EQ(ZeroPaddedInt(2, 123), "123");
    // Zeros go before the sign.
    EXPECT_EQ(ZeroPaddedInt(3, -5), "0-5");
    EXPECT_EQ(CommasToSpaces("a,b,,c"), "a b  c");
    EXPECT_EQ(RemoveCharacter("(1,2)", "("), "1,2)");
    EXPECT_EQ(ReplaceAll(",a,b,", ",", "."), ".a.b.");
    // Inserted text is not searched again, or this would never end.
    EXPECT_EQ(ReplaceAll("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(ReplaceAll("a,b", ",", ",,"), "a,,b");
    EXPECT_EQ(LeftText("abc", 5), "abc");
    EXPECT_EQ(RightText("abc", 5), "abc");
    EXPECT_EQ(LeftText("abc", 0), "");
    EXPECT_EQ(RightText("abc", 2), "bc");
    EXPECT_EQ(DropLast("abc", 3), "");
    EXPECT_EQ(DropLast("abc", 1), "ab");
    EXPECT_EQ(DropFirst(QString("abc"), 1), QString("bc"));
    EXPECT_EQ(DropFirst(QString("abc"), 3), QString());
}
