// The symbol strip: its cells in key order, the stitch total
// and the warning when the key has more entries than there are symbols.
#include "symbols/SymbolCellCache.h"
#include "symbols/SymbolCells.h"
#include "symbols/SymbolMapFile.h"
#include "symbols/SymbolShape.h"
#include "symbols/SymbolStrip.h"
#include "ScriptedResponder.h"
#include "platform/Canvas.h"
#include <gtest/gtest.h>

namespace {

DMCColourData thread(int32_t colour, bool dark, int count)
{
    DMCColourData t;
    t.Colour = colour;
    t.Dark = dark;
    t.Count = count;
    return t;
}

// The cell at key position i of the strip, as a picture of its own.
platform::Bitmap cellOf(const platform::Bitmap& strip, int i, int size)
{
    platform::Bitmap cell(size, size);
    platform::Canvas canvas(cell);
    canvas.CopyRect(QRect(0, 0, size, size), strip, QRect(i * size, 0, size, size));
    return cell;
}

platform::Bitmap shapeCell(int size, int shape, int32_t symbolColour, int32_t cellColour)
{
    platform::Bitmap cell(size, size);
    platform::Canvas canvas(cell);
    DrawSymbolShape(canvas, 0, 0, size, shape, false, symbolColour, cellColour);
    return cell;
}

} // namespace

TEST(SymbolStrip, DrawsEveryKeyEntryInThePrintModeAndCountsStitches)
{
    const std::vector<DMCColourData> key = {
        thread(0xFFFFFF, false, 1500),
        thread(90 | (60 << 8) | (30 << 16), true, 20),
        thread(200 | (180 << 8) | (40 << 16), false, 6480),
    };
    std::vector<symboltoglyphxref> map = DefaultSymbolMap(602);
    map[2] = {0, 600, ""};
    struct Case {
        bool background, colour;
        QString total;
    } cases[] = {{false, true, "6500"}, {true, true, "8000"}, {false, false, "6500"}};
    for (const Case& c : cases) {
        ScriptedResponder noDialogs;
        platform::Bitmap strip;
        const SymbolStripResult result =
            DrawSymbolStrip({key, map, 602, 42, 100, 80, c.background, c.colour}, strip);
        EXPECT_EQ(result.StitchCount, c.total);
        ASSERT_EQ(strip.Width(), 3 * 42);
        ASSERT_EQ(strip.Height(), 42);
        const int shapes[] = {0, 1, 600};
        for (int i = 0; i < 3; ++i) {
            const int32_t symbol = c.colour && key[size_t(i)].Dark ? 0xFFFFFF : 0x000000;
            const int32_t cell = c.colour ? key[size_t(i)].Colour : 0xFFFFFF;
            EXPECT_TRUE(cellOf(strip, i, 42) == shapeCell(42, shapes[i], symbol, cell)) << "cell " << i;
        }
    }
}

TEST(SymbolStrip, WarnsWhenTheKeyOutgrowsTheSymbols)
{
    const std::vector<DMCColourData> key(603, thread(0x00FF00, false, 1));
    const std::vector<symboltoglyphxref> map = DefaultSymbolMap(602);
    ScriptedResponder dialogs;
    dialogs.Answer(platform::IDCANCEL);
    platform::Bitmap strip;
    DrawSymbolStrip({key, map, 602, 7, 30, 30, false, true}, strip);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    const auto& shown = dialogs.messages().front();
    EXPECT_EQ(shown.Text, "Too many colours, cannot create full pattern.\nThe first 602 colours will have symbols\n\n"
                          "Please add extra symbols using menu option\n\tSettings| Symbol Management| Add Symbols");
    EXPECT_EQ(shown.Caption, "Warning");
    EXPECT_EQ(shown.Flags, unsigned(platform::MB_ICONERROR | platform::MB_OKCANCEL));
    // The strip is drawn whatever the answer; the last cell has no symbol.
    ASSERT_EQ(strip.Width(), 603 * 7);
    EXPECT_TRUE(cellOf(strip, 602, 7) == shapeCell(7, 602, 0, 0x00FF00));
    EXPECT_FALSE(cellOf(strip, 601, 7) == shapeCell(7, 602, 0, 0x00FF00));
}

TEST(SymbolStrip, NoWarningWhileEveryEntryHasASymbolAndAnEmptyKeyShowsNothing)
{
    ScriptedResponder noDialogs;
    const std::vector<symboltoglyphxref> map = DefaultSymbolMap(602);
    const std::vector<DMCColourData> full(602, thread(0x00FF00, false, 1));
    platform::Bitmap strip;
    DrawSymbolStrip({full, map, 602, 7, 30, 30, false, true}, strip);
    EXPECT_EQ(strip.Width(), 602 * 7);

    const std::vector<DMCColourData> none;
    const SymbolStripResult result = DrawSymbolStrip({none, map, 602, 7, 30, 30, false, true}, strip);
    EXPECT_EQ(strip.Width(), 0);
    EXPECT_EQ(result.StitchCount, "");
    EXPECT_TRUE(noDialogs.messages().empty());
}
