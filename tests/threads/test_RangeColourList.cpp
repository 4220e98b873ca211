// The range editor's headless parts: the colour list with its undo journal,
// and the area average.
#include "platform/Colour.h"
#include "threads/AreaAverage.h"
#include "threads/RangeColourList.h"
#include <gtest/gtest.h>

namespace {

std::vector<std::string> Numbers(const std::vector<DMCColourData>& colours)
{
    std::vector<std::string> numbers;
    for (const DMCColourData& c : colours)
        numbers.push_back(c.Number);
    return numbers;
}

// The digit is also the list index and the value of all three channels, so N7 sits at index 7 with
// Red 7. The journal is emptied at the end so that a test's undo steps cover only its own edits.
std::vector<DMCColourData> TenColours(std::vector<colourdefineundo>& journal)
{
    std::vector<DMCColourData> colours;
    bool replaced = false;
    for (char digit = '0'; digit <= '9'; ++digit)
        AddRangeColour(colours, journal, std::string{'N', digit}, "Name", digit - '0', digit - '0', digit - '0',
                       replaced);
    journal.clear();
    return colours;
}

} // namespace

TEST(RangeColourList, AddReplacesByNumberWithoutRegardToCase)
{
    std::vector<DMCColourData> colours;
    std::vector<colourdefineundo> journal;
    // Starts as true so the first add has to write false itself, not merely leave the flag alone.
    bool replaced = true;
    EXPECT_EQ(AddRangeColour(colours, journal, "B5200", "Snow White", 255, 255, 255, replaced), 0);
    EXPECT_FALSE(replaced);
    EXPECT_EQ(AddRangeColour(colours, journal, "310", "Black", 0, 0, 0, replaced), 1);
    colours[1].AnchorNumber = "403";
    // Matches B5200 at index 0, so the entry is overwritten in place and its index returned; the
    // list stays at two colours.
    EXPECT_EQ(AddRangeColour(colours, journal, "b5200", "White", 250, 250, 101, replaced), 0);
    EXPECT_TRUE(replaced);
    EXPECT_EQ(colours[0].Number, "b5200");
    // Red is in the low byte, then green, then blue: 250 + 64000 + 6619136 = 6683386.
    EXPECT_EQ(colours[0].Colour, 250 + 256 * 250 + 65536 * 101);
    EXPECT_FALSE(colours[0].Dark);
    EXPECT_TRUE(colours[1].Dark);
    // The item text leaves out the anchor number, although 403 was set above.
    EXPECT_EQ(RangeColourItemText(colours[1]), "310,Black,R0,G0,B0,");

    // Each undo takes back one step: the replacement, then the second add.
    EXPECT_TRUE(UndoRangeColourStep(colours, journal));
    EXPECT_EQ(colours[0].Number, "B5200");
    EXPECT_EQ(colours[0].Name, "Snow White");
    EXPECT_TRUE(UndoRangeColourStep(colours, journal));
    EXPECT_EQ(Numbers(colours), std::vector<std::string>{"B5200"});
    EXPECT_TRUE(UndoRangeColourStep(colours, journal));
    EXPECT_TRUE(colours.empty());
    EXPECT_FALSE(UndoRangeColourStep(colours, journal));
}

TEST(RangeColourList, DeleteMoveAndChangeUndoAsOneStepEach)
{
    std::vector<colourdefineundo> journal;
    std::vector<DMCColourData> colours = TenColours(journal);
    const std::vector<std::string> before = Numbers(colours);

    std::vector<bool> selected(10, false);
    selected[2] = selected[5] = selected[9] = true;
    EXPECT_EQ(DeleteRangeColours(colours, journal, selected), 3);
    EXPECT_EQ(Numbers(colours), (std::vector<std::string>{"N0", "N1", "N3", "N4", "N6", "N7", "N8"}));
    // The mask has seven flags, one for each remaining colour. Deleting nothing must not add a
    // journal step, or the single undo below would not bring back all three colours and leave the
    // journal empty.
    EXPECT_EQ(DeleteRangeColours(colours, journal, std::vector<bool>(7, false)), 0);
    EXPECT_TRUE(UndoRangeColourStep(colours, journal));
    EXPECT_EQ(Numbers(colours), before);
    EXPECT_TRUE(journal.empty());

    MoveRangeColour(colours, journal, 4, 3);   // up one
    MoveRangeColour(colours, journal, 0, 1);   // down one
    EXPECT_EQ(Numbers(colours)[0], "N1");
    EXPECT_EQ(Numbers(colours)[3], "N4");
    // Edits a copy, so the list still holds the old values when ChangeRangeColour records them for
    // undo.
    DMCColourData changed = colours[7];
    SetRangeColourRGB(changed, 200, 10, 10);
    ChangeRangeColour(colours, journal, 7, changed);
    EXPECT_EQ(colours[7].Colour, 200 + 256 * 10 + 65536 * 10);
    EXPECT_TRUE(UndoRangeColourStep(colours, journal));
    EXPECT_EQ(colours[7].Red, 7);
    EXPECT_TRUE(UndoRangeColourStep(colours, journal));
    EXPECT_TRUE(UndoRangeColourStep(colours, journal));
    EXPECT_EQ(Numbers(colours), before);
}

TEST(AreaAverage, AveragesThePixelsInsideThePicture)
{
    platform::Bitmap picture(4, 3);
    picture.Fill(0);
    // The value packs blue, green, red from the high byte down: 0x0A is blue 10, 0x14 green 20,
    // 0xFF red 255.
    picture.SetPixel(1, 1, 0x0A14FF);
    picture.SetPixel(3, 2, 0xFFFFFF);
    const struct {
        int x1, y1, x2, y2;
        int32_t red, green, blue;
    } cases[] = {
        {1, 1, 1, 1, 255, 20, 10},     // one pixel
        {1, 1, 0, 1, 127, 10, 5},      // 0 and 255 average to 127; corners in any order
        {3, 2, 4, 3, 255, 255, 255},   // past the right and bottom edges
        {5, 5, 6, 6, 0, 0, 0},         // nothing inside
    };
    // The sum is divided by the pixels inside the picture, not by the area asked for: 3,2 to 4,3
    // covers four positions but only one exists, so white stays 255. With no pixels inside, the
    // result is zero.
    for (const auto& c : cases) {
        const rgbvalues v = AverageOfArea(picture, c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(v.Red, c.red) << c.x1 << "," << c.y1;
        EXPECT_EQ(v.Green, c.green) << c.x1 << "," << c.y1;
        EXPECT_EQ(v.Blue, c.blue) << c.x1 << "," << c.y1;
    }
}

TEST(AreaAverage, CountsAtMostFiveMillionPixelsInColumnOrder)
{
    // 5,001,000 pixels; the last 1,000 in column order are black and not counted.
    platform::Bitmap picture(1000, 5001);
    const QRgb black = platform::toQRgb(0);
    // Columns 0 to 998 hold 4,995,999 pixels, so the limit is reached after rows 0 to 4000 of
    // column 999, just before the first black one. Going row by row would count 999 black pixels
    // and pull the average below 255.
    for (int y = 4001; y < 5001; ++y)
        picture.ScanLine(y)[999] = black;
    EXPECT_EQ(AverageOfArea(picture, 0, 0, 999, 5000).Red, 255);
    // Only the 1,000 black pixels, well under the limit, with the corners given bottom to top.
    EXPECT_EQ(AverageOfArea(picture, 999, 5000, 999, 4001).Red, 0);
}
