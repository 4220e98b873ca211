// The four orders of the key and the fabric-first step.
#include "app/KeySort.h"
#include <gtest/gtest.h>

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
