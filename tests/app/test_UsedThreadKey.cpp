// The used-thread key built from small pictures.
#include "app/UsedThreadKey.h"
#include "conversion/KeyThreadModel.h"
#include "platform/NameDirection.h"
#include "platform/PathText.h"
#include "support/VisualOrder.h"
#include <QApplication>
#include "platform/Dialogs.h"
#include "threads/ColourMaths.h"
#include <gtest/gtest.h>
#include <map>

namespace test_UsedThreadKey {

namespace {

DMCColourData Thread(const std::string& number, const std::string& name, int32_t colour,
                     const std::string& anchor = "")
{
    DMCColourData t;
    t.Number = number;
    t.Name = name;
    t.AnchorNumber = anchor;
    t.Colour = colour;
    const rgbvalues rgb = SplitColour(colour);
    t.Red = rgb.Red;
    t.Green = rgb.Green;
    t.Blue = rgb.Blue;
    t.Dark = IsDarkColour(rgb.Red, rgb.Green, rgb.Blue);
    t.Hue = RGBToHSV(rgb.Red, rgb.Green, rgb.Blue).Hue;
    return t;
}

// A picture from rows of letters, each letter standing for a colour value.
platform::Bitmap Picture(const std::vector<std::string>& rows, const std::map<char, int32_t>& colours)
{
    platform::Bitmap b(int(rows[0].size()), int(rows.size()));
    for (int y = 0; y < int(rows.size()); ++y)
        for (int x = 0; x < int(rows[y].size()); ++x)
            b.SetPixel(x, y, colours.at(rows[y][x]));
    return b;
}

const int32_t Black = 0x000000, Red = 0x0000FF, Blue = 0xFF0000, White = 0xFFFFFF, Odd = 0x123456, Mix = 0x7F007F;

std::vector<DMCColourData> Range()
{
    return {Thread("310", "Black", Black, "403"), Thread("321", "Red", Red, "9046"), Thread("820", "Blue", Blue, "134"),
            Thread("B5200", "White", White, "1"), Thread("3865", "Winter White", White, "2")};
}

} // namespace

TEST(UsedThreadKey, TallyFollowsTheColumnScan)
{
    // Column 0 holds blue then black; red first appears in column 1.
    const platform::Bitmap p = Picture({"BRK", "KKB"}, {{'B', Blue}, {'R', Red}, {'K', Black}});
    const auto tally = TallyColoursByColumn(p);
    ASSERT_EQ(tally.size(), 3u);
    EXPECT_EQ(tally[0].Colour, Blue);
    EXPECT_EQ(tally[0].Count, 2);
    EXPECT_EQ(tally[1].Colour, Black);
    EXPECT_EQ(tally[1].Count, 3);
    EXPECT_EQ(tally[1].FirstIndex, 1);
    EXPECT_EQ(tally[2].Colour, Red);
    EXPECT_TRUE(TallyColoursByColumn(platform::Bitmap()).empty());
}

TEST(UsedThreadKey, RangeTest)
{
    const auto threads = Range();
    std::vector<TweedColourData> blends(1);
    blends[0].Blend = Thread("310+321", "Blend 310 + 321", Mix);
    blends[0].Pairs = {QPoint(0, 1)};
    const std::map<char, int32_t> c{{'K', Black}, {'R', Red}, {'O', Odd}, {'M', Mix}, {'W', White}};
    struct Case {
        std::vector<std::string> rows;
        bool withBlends;
        bool pass;
    } cases[] = {
        {{"KRKR"}, false, true},
        {{"KROK"}, false, false},
        {{"KRMK"}, false, false},   // a blend colour outside blend mode
        {{"KRMK"}, true, true},
        {{"KROK"}, true, false},
    };
    for (const Case& k : cases)
        EXPECT_EQ(RangeTestPasses(TallyColoursByColumn(Picture(k.rows, c)), threads, k.withBlends ? &blends : nullptr,
                                  false, 0),
                  k.pass)
            << k.rows[0] << " blends " << k.withBlends;
    // Without blends the scan stops once as many colours as the range has
    // threads were accepted, even with an unknown colour after them.
    const std::vector<DMCColourData> two{Thread("310", "Black", Black), Thread("321", "Red", Red)};
    EXPECT_TRUE(RangeTestPasses(TallyColoursByColumn(Picture({"KRO"}, c)), two, nullptr, false, 0));
    // The chosen fabric colour is accepted from the start.
    EXPECT_TRUE(RangeTestPasses(TallyColoursByColumn(Picture({"OK"}, c)), threads, nullptr, true, Odd));
}

TEST(UsedThreadKey, SolidKeyWithFabricUnknownsAndEqualColours)
{
    const auto threads = Range();
    DMCColourData fabric = Thread("Ecru", "Ecru", 0xDAEAF0);
    const platform::Bitmap p = Picture({"KWO", "KWR"}, {{'K', Black}, {'W', White}, {'O', Odd}, {'R', Red}});
    std::vector<DMCColourData> key;
    EXPECT_TRUE(BuildSolidKey(TallyColoursByColumn(p), threads, true, fabric, key));
    ASSERT_EQ(key.size(), 5u);
    EXPECT_EQ(key[0].Number, "Ecru");   // a chosen fabric no pixel has stays first with 0
    EXPECT_EQ(key[0].Count, 0);
    EXPECT_EQ(key[1].Number, "310");
    EXPECT_EQ(key[1].Count, 2);
    EXPECT_EQ(key[2].Number, "B5200");   // the first of two threads with one colour
    EXPECT_EQ(key[2].AnchorNumber, "1");
    EXPECT_EQ(key[3].Number, "Unknown");
    EXPECT_EQ(key[3].Name, "Unknown");
    EXPECT_EQ(key[3].AnchorNumber, "Unknown");
    EXPECT_EQ(key[3].Red, 0x56);
    EXPECT_FALSE(key[3].Dark);
    EXPECT_EQ(key[4].Number, "321");

    EXPECT_FALSE(BuildSolidKey({}, threads, false, fabric, key));
    EXPECT_TRUE(key.empty());
}

TEST(UsedThreadKey, BlendKeyAndCrossReference)
{
    const auto threads = Range();
    std::vector<TweedColourData> blends(3);
    blends[0].Blend = Thread("", "Blend 310 + 3865", Mix);
    blends[0].Pairs = {QPoint(0, 4)};
    blends[1].Blend = Thread("", "Blend without pairs", 0x010203);
    blends[2].Blend = Thread("", "Blend equal to red", Red);
    blends[2].Pairs = {QPoint(0, 1)};
    const platform::Bitmap p =
        Picture({"MRO", "NRK"}, {{'M', Mix}, {'R', Red}, {'O', Odd}, {'N', 0x010203}, {'K', Black}});
    std::vector<DMCColourData> key;
    std::vector<BlendXRef> xref;
    std::vector<KeyBuildError> errors;
    EXPECT_TRUE(BuildBlendKey(TallyColoursByColumn(p), p.Height(), threads, blends, false, DMCColourData(), key, xref,
                              errors));
    ASSERT_EQ(key.size(), 4u);
    ASSERT_EQ(xref.size(), 4u);
    EXPECT_EQ(key[0].Number, "310 + 3865");
    EXPECT_EQ(key[0].Name, "Blend 310 + 3865");
    EXPECT_EQ(xref[0].Kind, BlendXRef::Blend);
    EXPECT_EQ(xref[0].Number, "310 + 3865");
    EXPECT_EQ(xref[0].Index, 0);
    EXPECT_EQ(key[1].Number, "321");   // a thread takes the pixels of a blend of its colour
    EXPECT_EQ(xref[1].Kind, BlendXRef::RangeThread);
    EXPECT_EQ(xref[1].Index, 1);
    EXPECT_EQ(xref[2].Kind, BlendXRef::Unknown);
    EXPECT_EQ(xref[2].Name, "Unknown");
    EXPECT_EQ(key[3].Number, "310");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].Text, "Error with Blend Entry k=1 Blend without pairs");
    EXPECT_EQ(errors[0].Caption, "Error");

    // A pair outside the range is reported once per colour, not once per pixel.
    blends[1].Pairs = {QPoint(0, 99)};
    errors.clear();
    BuildBlendKey(TallyColoursByColumn(p), p.Height(), threads, blends, false, DMCColourData(), key, xref, errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].Text, "Error with i=0 j=1 k=1 DMCLength=5 BlendLength=3");
    EXPECT_EQ(errors[0].Caption, "Error, please contact Technical Support");
}

TEST(UsedThreadKey, BackStitchesTiedAndCounted)
{
    const auto threads = Range();
    std::vector<DMCColourData> key{Thread("310", "Black", Black)};
    key[0].Count = 10;
    auto stitch = [](float x0, float y0, float x1, float y1, int32_t colour, int threads) {
        BackStitchData b;
        b.StartX = x0, b.StartY = y0, b.EndX = x1, b.EndY = y1, b.Colour = colour, b.NumberOfThreads = threads;
        b.ThreadIndex = 7;
        return b;
    };
    std::vector<BackStitchData> stitches{stitch(0, 0, 0.4f, 0, Black, 1), stitch(0, 0, 0.5f, 0, Blue, 1),
                                         stitch(0, 0, 1, 1, Blue, 2), stitch(0, 0, 1, 0, Odd, 1)};
    std::vector<BlendXRef> xref(1);
    EXPECT_TRUE(ReconcileBackStitchColours(key, &xref, threads, stitches));
    ASSERT_EQ(key.size(), 3u);
    EXPECT_EQ(xref.size(), 3u);
    EXPECT_EQ(key[1].Number, "820");   // a thread used only by back stitches joins with 0 stitches
    EXPECT_EQ(key[1].Count, 0);
    EXPECT_EQ(stitches[0].ThreadIndex, 0);
    EXPECT_EQ(stitches[1].ThreadIndex, 1);
    EXPECT_EQ(stitches[2].ThreadIndex, 1);
    // A colour of another range keeps its colour in an entry of its own,
    // never the key position it had, which another entry holds now.
    EXPECT_EQ(stitches[3].ThreadIndex, 2);
    EXPECT_EQ(stitches[3].Colour, Odd);
    EXPECT_EQ(key[2].Number, "Unknown");
    EXPECT_EQ(xref[2].Kind, BlendXRef::Unknown);
    AddBackStitchLengths(key, stitches);
    EXPECT_EQ(key[0].Count, 10);      // 0.4 rounds to 0
    EXPECT_EQ(key[1].Count, 1 + 3);   // 0.5 -> 1; 1.414 x 2 -> 3
    EXPECT_EQ(key[2].Count, 1);

    RemoveZeroLengthBackStitches(stitches);
    EXPECT_EQ(stitches.size(), 4u);
    stitches[1].EndX = 0;
    RemoveZeroLengthBackStitches(stitches);
    ASSERT_EQ(stitches.size(), 3u);
    EXPECT_EQ(stitches[1].Colour, Blue);
    EXPECT_EQ(stitches[1].NumberOfThreads, 2);
}

TEST(UsedThreadKey, BackStitchesOfAnotherRangeKeepTheirColourUntilAConversionBringsThemIn)
{
    const auto threads = Range();
    BackStitchData deepBlue;
    deepBlue.EndX = 20;
    deepBlue.Colour = 0xC01010;   // a deep blue no thread of this range has
    deepBlue.ThreadIndex = 0;     // where the previous range's key had it
    std::vector<DMCColourData> key{Thread("B5200", "White", White), Thread("321", "Red", Red)};
    std::vector<BlendXRef> xref(2);
    std::vector<BackStitchData> stitches{deepBlue, deepBlue};
    EXPECT_TRUE(ReconcileBackStitchColours(key, &xref, threads, stitches));
    ASSERT_EQ(key.size(), 3u);   // one entry for both stitches
    EXPECT_EQ(key[2].Number, "Unknown");
    EXPECT_EQ(key[2].Colour, deepBlue.Colour);
    EXPECT_EQ(xref[2].Kind, BlendXRef::Unknown);
    for (const BackStitchData& b : stitches) {
        EXPECT_EQ(b.ThreadIndex, 2);
        EXPECT_EQ(b.Colour, deepBlue.Colour);
    }

    // A conversion accepted into the range: the nearest thread, the first of equals.
    stitches.push_back(deepBlue);
    stitches[2].Colour = 0xFEFEFE;
    stitches[1].Colour = Red;
    BackStitchesToRange(threads, stitches);
    EXPECT_EQ(stitches[0].Colour, Blue);
    EXPECT_EQ(stitches[1].Colour, Red);
    EXPECT_EQ(stitches[2].Colour, White);
    key.resize(2);
    xref.resize(2);
    EXPECT_FALSE(ReconcileBackStitchColours(key, &xref, threads, stitches));
    EXPECT_EQ(key[stitches[0].ThreadIndex].Number, "820");
    EXPECT_EQ(key[stitches[2].ThreadIndex].Number, "B5200");

    // An empty range leaves every colour as it is.
    stitches = {deepBlue};
    BackStitchesToRange({}, stitches);
    EXPECT_EQ(stitches[0].Colour, deepBlue.Colour);
}

TEST(UsedThreadKey, GroupingByEquivalentNumber)
{
    std::vector<DMCColourData> key{Thread("310", "Black", Black, "403"), Thread("", "Blend a", Mix, ""),
                                   Thread("Unknown", "Unknown", Odd, "Unknown"), Thread("", "Blend b", 1, ""),
                                   Thread("3371", "Black Brown", 2, "403"), Thread("Unknown", "Unknown", 3, "Unknown")};
    for (int i = 0; i < 6; ++i)
        key[i].Count = 10 * (i + 1);
    NumberKeyEntries(key);
    const int32_t groups[] = {0, 1, 2, 1, 0, 2}, counts[] = {60, 60, 90, 0, 0, 0}, refs[] = {0, 1, 2, 1, 0, 2};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(key[i].AnchorGroup, groups[i]) << i;
        EXPECT_EQ(key[i].AnchorCount, counts[i]) << i;
        EXPECT_EQ(key[i].RefNumber, refs[i]) << i;
        EXPECT_EQ(key[i].Count, 10 * (i + 1));
    }
}

TEST(UsedThreadKey, KeyListAndFinishedSize)
{
    std::vector<DMCColourData> key{Thread("White", "White", White), Thread("310", "Black", Black)};
    key[0].Count = 1;
    key[1].Count = 12;
    const auto lines = KeyListLines(key, "DMC", true);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], "0, DMC White, White, 1 Stitch.  Available as a coloured fabric.");
    EXPECT_EQ(lines[1], "1, DMC 310, Black, 12 Stitches. ");
    EXPECT_EQ(KeyListLines(key, "DMC", false)[0], "0, DMC White, White, 1 Stitch. ");
    // A fabric chosen by a colour no thread has has no number: it is named
    // by its name alone, not by the range's title and an empty number.
    key[0] = Thread("", "Night sky", 0x402010);
    key[0].Count = 3;
    EXPECT_EQ(KeyListLines(key, "Anchor", true)[0], "0, Night sky, 3 Stitches.  Available as a coloured fabric.");
    for (const bool fabric : {false, true})
        for (size_t i = 0; i < key.size(); ++i)
            EXPECT_EQ(KeyListLineLength(key, i, "Anchor", fabric), size_t(KeyListLine(key, i, "Anchor", fabric).size()));

    EXPECT_EQ(FinishedSizeText(140, 14, false), "10\",   25.4cm");
    EXPECT_EQ(FinishedSizeText(140, 14, true), "20\",   50.8cm");
    EXPECT_EQ(FinishedSizeText(100, 14, false), "7.14\",   18.14cm");
    EXPECT_EQ(FinishedSizeText(0, 14, false), "0\",   0cm");
}

// A thread's name written right to left, ending in a number of its own,
// keeps the key line's stitch count after it, and the merge dialog's lists
// keep the count after the name and the thread's number after the title.
TEST(UsedThreadKey, NumbersBesideANameWrittenRightToLeftKeepTheirPlaces)
{
    const QFont font = QApplication::font();
    for (const char* name : {"أزرق سماوي 72", "תכלת בהירה 72", "مزيج عربي English 72"}) {
        SCOPED_TRACE(name);
        std::vector<DMCColourData> key{Thread("311", "x", Black)};
        key[0].Name = platform::StoredText(QString::fromUtf8(name));
        key[0].Count = 289;
        const QString line = KeyListLine(key, 0, platform::Isolated(QString::fromUtf8("עברית")), false);
        EXPECT_EQ(size_t(line.size()), KeyListLineLength(key, 0, platform::Isolated(QString::fromUtf8("עברית")), false));
        EXPECT_TRUE(StandsRightOf(line, "72", "289", font, Qt::LayoutDirectionAuto)) << line.toStdString();
        const QString entry = KeyThreadModel::EntryText(QString::fromUtf8("עברית"), key[0]);
        EXPECT_TRUE(StandsRightOf(entry, "72", "289", font, Qt::LayoutDirectionAuto)) << entry.toStdString();
        EXPECT_TRUE(StandsRightOf(entry, QString::fromUtf8("עברית"), "311", font, Qt::LayoutDirectionAuto, 1))
            << entry.toStdString();
    }
}

}   // namespace test_UsedThreadKey
