/*
 * Checks the conversion between Unicode text and Windows-1252 bytes in both directions, the
 * replacement of characters the code page lacks, and case changes made on the bytes themselves.
 */
#include "platform/Ansi.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(Ansi, ConvertsWindows1252BothWays)
{
    struct Case { unsigned char byte; char16_t unicode; };
    // Between 0x80 and 0x9F the code page departs from Latin-1: widening 0x80 straight to U+0080
    // would fail, as U+20AC is expected.
    const Case cases[] = {
        {'A', u'A'}, {0x80, u'\u20AC'}, {0x8A, u'\u0160'}, {0x92, u'\u2019'}, {0x99, u'\u2122'},
        {0x9F, u'\u0178'}, {0xA0, u'\u00A0'}, {0xA9, u'\u00A9'}, {0xE9, u'\u00E9'}, {0xFF, u'\u00FF'},
        {0x81, u'\u0081'},   // undefined in the code page, still round-trips
    };
    for (const Case& c : cases) {
        const std::string byte(1, char(c.byte));
        EXPECT_EQ(FromAnsi(byte), QString(QChar(c.unicode))) << int(c.byte);
        EXPECT_EQ(ToAnsi(QString(QChar(c.unicode))), byte) << int(c.byte);
    }
    EXPECT_EQ(ToAnsi(QStringLiteral("Image \u00A9 The Artist")), "Image \xA9 The Artist");
}

TEST(Ansi, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    EXPECT_EQ(ToAnsi(QString::fromUtf8("a\u0100b")), "a?b");
    EXPECT_EQ(ToAnsi(QString::fromUtf8("x\xF0\x9F\x98\x80y")), "x?y");   // one mark for a surrogate pair
}

TEST(Ansi, CaseFollowsCodePageLetters)
{
    // A blanket offset of 0x20 would fail: 0x9F pairs with 0xFF, and 0xD7 is a sign that must not
    // turn into 0xF7.
    EXPECT_EQ(AnsiLowerCase("ABC xyz \xC0\xC9\xDE \x8A\x8C\x8E\x9F \xD7 \xDF"),
              "abc xyz \xE0\xE9\xFE \x9A\x9C\x9E\xFF \xD7 \xDF");
    EXPECT_EQ(AnsiUpperCase("abc \xE0\xE9\xFE \x9A\x9C\x9E\xFF \xF7 \xDF"),
              "ABC \xC0\xC9\xDE \x8A\x8C\x8E\x9F \xF7 \xDF");
}
