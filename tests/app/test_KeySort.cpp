// The four orders of the key and the fabric-first step.
#include "app/KeySort.h"
#include "platform/Ansi.h"
#include "platform/PathText.h"
#include "tests/support/GeneratedNames.h"
#include <QString>
#include <algorithm>
#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>

namespace {

DMCColourData Entry(const std::string& number, int32_t count, double hue = 0, int32_t colour = -1)
{
    DMCColourData e;
    e.Number = number;
    e.Count = count;
    e.Hue = hue;
    e.Colour = colour < 0 ? int32_t(std::hash<std::string>()(number) & 0xFFFFFF) : colour;
    return e;
}

std::vector<std::string> Numbers(const std::vector<DMCColourData>& key)
{
    std::vector<std::string> n;
    for (const auto& e : key)
        n.push_back(e.Number);
    return n;
}

} // namespace

TEST(KeySort, EachMethodWithoutBlends)
{
    struct Case {
        int method;
        std::vector<std::string> expected;
    } cases[] = {
        {SortByCount, {"A12", "310", "B5", "3865", "Unknown"}},            // most stitches first, ties kept
        {SortByNumberBlendsSeparated, {"A12", "B5", "Unknown", "310", "3865"}},
        {SortByNumberBlendsMixed, {"Unknown", "B5", "A12", "310", "3865"}},   // by the first integer in the number
        {SortByHue, {"B5", "3865", "310", "Unknown", "A12"}},
        {7, {"A12", "310", "B5", "3865", "Unknown"}},                      // any other method sorts by count
    };
    for (const Case& c : cases) {
        std::vector<DMCColourData> key{Entry("3865", 5, 400), Entry("310", 9, 500), Entry("B5", 9, 300),
                                       Entry("A12", 20, 650), Entry("Unknown", 1, 600)};
        std::vector<BlendXRef> xref;
        std::vector<BackStitchData> stitches;
        KeySortContext context;
        context.SortMethod = c.method;
        SortUsedThreads(key, xref, stitches, context);
        EXPECT_EQ(Numbers(key), c.expected) << "method " << c.method;
    }
}

TEST(KeySort, BlendsMixedInAndSeparated)
{
    std::vector<DMCColourData> threads{Entry("310", 0), Entry("3865", 0), Entry("311", 0)};
    std::vector<TweedColourData> blends(1);
    blends[0].Pairs = {QPoint(0, 1)};
    auto make = [&](std::vector<DMCColourData>& key, std::vector<BlendXRef>& xref) {
        key = {Entry("311", 1), Entry("310 + 3865", 2), Entry("Unknown", 3), Entry("310", 4)};
        xref.assign(4, BlendXRef());
        xref[0].Index = 2;
        xref[1].Kind = BlendXRef::Blend;
        xref[1].Index = 0;
        xref[1].Number = "310 + 3865";
        xref[2].Kind = BlendXRef::Unknown;
    };
    KeySortContext context;
    context.UseBlends = true;
    context.RangeThreads = &threads;
    context.RangeBlends = &blends;
    std::vector<DMCColourData> key;
    std::vector<BlendXRef> xref;
    std::vector<BackStitchData> stitches;

    make(key, xref);
    context.SortMethod = SortByNumberBlendsMixed;
    SortUsedThreads(key, xref, stitches, context);
    EXPECT_EQ(Numbers(key), (std::vector<std::string>{"Unknown", "310", "310 + 3865", "311"}));
    EXPECT_EQ(xref[2].Number, "310 + 3865");   // the cross-reference moves with its entry

    make(key, xref);
    context.SortMethod = SortByNumberBlendsSeparated;
    SortUsedThreads(key, xref, stitches, context);
    EXPECT_EQ(Numbers(key), (std::vector<std::string>{"Unknown", "310 + 3865", "310", "311"}));
    EXPECT_EQ(xref[1].Kind, BlendXRef::Blend);
}

TEST(KeySort, ChosenFabricStaysFirstAndBackStitchesFollow)
{
    std::vector<DMCColourData> key{Entry("Fabric", 0, 0, 1), Entry("310", 5, 0, 2), Entry("321", 50, 0, 3)};
    std::vector<BlendXRef> xref;
    BackStitchData found, lost;
    found.Colour = 2;
    lost.Colour = 99;
    lost.ThreadIndex = 2;
    std::vector<BackStitchData> stitches{found, lost};
    KeySortContext context;
    context.UserSelectsFabricColour = true;
    SortUsedThreads(key, xref, stitches, context);
    EXPECT_EQ(Numbers(key), (std::vector<std::string>{"Fabric", "321", "310"}));
    EXPECT_EQ(stitches[0].ThreadIndex, 2);
    EXPECT_EQ(stitches[1].ThreadIndex, 0);   // a colour not in the key points at 0
    EXPECT_TRUE(MoveFabricToFront(key, xref, false, true, 1, false, {}));
    EXPECT_FALSE(MoveFabricToFront(key, xref, false, true, 7, false, {}));
}

// The back stitches keep their threads when the fabric moves to the front.
TEST(KeySort, BackStitchesFollowTheFabricToTheFront)
{
    std::vector<DMCColourData> fabrics{Entry("White", 0, 0, 10)};
    std::vector<DMCColourData> key{Entry("310", 90, 0, 1), Entry("321", 60, 0, 2), Entry("White", 50, 0, 10)};
    std::vector<BlendXRef> xref(3);
    std::vector<BackStitchData> stitches(4);
    for (int32_t i = 0; i < 3; ++i) {
        stitches[size_t(i)].ThreadIndex = i;
        stitches[size_t(i)].Colour = key[size_t(i)].Colour;
    }
    stitches[3].Colour = 0x123456;   // in no entry: the first, as the sort points it
    ASSERT_TRUE(MoveFabricToFront(key, xref, false, false, 0, false, fabrics, &stitches));
    ASSERT_EQ(Numbers(key), (std::vector<std::string>{"White", "310", "321"}));
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(key[size_t(stitches[i].ThreadIndex)].Colour, stitches[i].Colour);
    EXPECT_EQ(stitches[3].ThreadIndex, 0);
}

TEST(KeySort, MostUsedFabricColourMovesToTheFront)
{
    std::vector<DMCColourData> fabrics{Entry("White", 0, 0, 10), Entry("Ecru", 0, 0, 11)};
    std::vector<DMCColourData> key{Entry("310", 90, 0, 1), Entry("White", 50, 0, 10), Entry("321", 60, 0, 2),
                                   Entry("Ecru", 80, 0, 11)};
    std::vector<BlendXRef> xref(4);
    xref[3].Name = "ecru";
    EXPECT_FALSE(MoveFabricToFront(key, xref, true, false, 0, true, fabrics));   // background stitched
    EXPECT_EQ(key[0].Number, "310");
    EXPECT_TRUE(MoveFabricToFront(key, xref, true, false, 0, false, fabrics));
    EXPECT_EQ(Numbers(key), (std::vector<std::string>{"Ecru", "310", "White", "321"}));
    EXPECT_EQ(xref[0].Name, "ecru");
    std::vector<DMCColourData> none{Entry("310", 9, 0, 1)};
    EXPECT_FALSE(MoveFabricToFront(none, xref, false, false, 0, false, fabrics));
}

namespace test_KeySort {

namespace {

// The key's entries of these numbers, typed in any script (kept as the
// range's numbers are), in order: the colour tells an entry's first place.
std::vector<DMCColourData> EntriesNumbered(const std::vector<QString>& numbers)
{
    std::vector<DMCColourData> key;
    for (const QString& number : numbers) {
        DMCColourData e;
        e.Number = platform::StoredText(number);
        e.Count = 1;
        e.Colour = int32_t(key.size());
        key.push_back(e);
    }
    return key;
}

// The numbers of the key sorted by number, as UTF-8.
std::vector<std::string> SortedByNumber(std::vector<DMCColourData> key)
{
    std::vector<BlendXRef> xref;
    std::vector<BackStitchData> stitches;
    KeySortContext context;
    context.SortMethod = SortByNumberBlendsSeparated;
    SortUsedThreads(key, xref, stitches, context);
    std::vector<std::string> numbers;
    for (const DMCColourData& e : key)
        numbers.push_back(platform::TextFromStored(e.Number).toStdString());
    return numbers;
}

bool HeldBy1252(const QString& number)
{
    return platform::FromAnsi(platform::ToAnsi(number)) == number;
}

}   // namespace

// Numbers that are no whole numbers sort by their text, in any script: a
// number of other letters stands among the Western ones where its text puts
// it (AΩ7 after A12, before B5), not after all of them; Western numbers keep
// the order they always had (the bytes of their Windows-1252 text, € and Š
// before ÿ), and whole numbers still come after the rest by their value.
TEST(KeySort, NumbersInAnyScriptSortAsText)
{
    const char* const given[] = {"Z9",  "Ω46", "AΩ7", "A12", "ÿ1", "€3",  "Š2", "B5",
                                 "Жж7", "ש12", "絹3", "Ωα",  "Ψα", "A1Ω", "310"};
    const char* const sorted[] = {"A12", "A1Ω", "AΩ7", "B5",  "Z9",  "€3",  "Š2", "ÿ1",
                                  "Ψα",  "Ω46", "Ωα",  "Жж7", "ש12", "絹3", "310"};
    std::vector<QString> numbers;
    for (const char* n : given)
        numbers.push_back(QString::fromUtf8(n));
    EXPECT_EQ(SortedByNumber(EntriesNumbered(numbers)), std::vector<std::string>(std::begin(sorted), std::end(sorted)));
}

// Generated numbers of Western and other letters: the Western ones in the
// order of their 1252 bytes, as ever; the others by their characters' code
// points, among those (no character of 1252 above the ASCII range and below
// its accented letters, such as € and Š, in them); the same order from any
// order given reversed, and two equal numbers in the order given.
RC_GTEST_PROP(KeySort, GeneratedNumbersSortAsText, ())
{
    const std::vector<QString> western = {"B5200", "Ecru", "é5", "Š7", "€3", "A12", "ÿ", "Blanc"};
    const auto hasLetter = [](const QString& n) {
        return std::any_of(n.begin(), n.end(), [](QChar c) { return c.isLetter(); });
    };
    const std::vector<QString> numbers = *rc::gen::container<std::vector<QString>>(
        rc::gen::oneOf(rc::gen::elementOf(western), rc::gen::suchThat(GeneratedFileName(), hasLetter)));
    const std::vector<DMCColourData> key = EntriesNumbered(numbers);
    const std::vector<std::string> sorted = SortedByNumber(key);

    std::vector<std::string> westernBytes;
    std::vector<QList<uint>> codePoints;
    for (const std::string& utf8 : sorted) {
        const QString n = QString::fromStdString(utf8);
        if (HeldBy1252(n))
            westernBytes.push_back(platform::ToAnsi(n));
        if (!n.contains(QChar(0x20AC)) && !n.contains(QChar(0x0160)))
            codePoints.push_back(n.toUcs4());
    }
    RC_ASSERT(std::is_sorted(westernBytes.begin(), westernBytes.end()));
    RC_ASSERT(std::is_sorted(codePoints.begin(), codePoints.end()));

    std::vector<DMCColourData> shuffled = key;
    std::reverse(shuffled.begin(), shuffled.end());
    RC_ASSERT(SortedByNumber(shuffled) == sorted);

    std::vector<DMCColourData> stable = key;
    std::vector<BlendXRef> xref;
    std::vector<BackStitchData> stitches;
    KeySortContext context;
    context.SortMethod = SortByNumberBlendsSeparated;
    SortUsedThreads(stable, xref, stitches, context);
    for (size_t i = 1; i < stable.size(); ++i)
        if (stable[i].Number == stable[i - 1].Number)
            RC_ASSERT(stable[i - 1].Colour < stable[i].Colour);
}

}   // namespace test_KeySort
