#include "support/TempAppFolder.h"
#include "threads/FabricFile.h"
#include "threads/FlossRangeFile.h"
#include "platform/TextLines.h"
#include <gtest/gtest.h>

TEST(FabricFile, SnapsToTheNearestThread)
{
    const std::vector<DMCColourData> bw = {ReadThreadLine("White,White,255,255,255,16777215"),
                                           ReadThreadLine("310,Black,0,0,0,0")};
    const DMCColourData near = ReadFabricLine("Mine,Mine Fabric,250,250,250,16448250,A", bw);
    EXPECT_EQ(near.Number, "Mine");
    EXPECT_EQ(near.Name, "Mine Fabric");
    EXPECT_EQ(near.Colour, 16777215);
    EXPECT_EQ(near.Red, 255);
    EXPECT_EQ(near.AnchorNumber, "A");
    EXPECT_FALSE(near.Dark);

    // White against a range of black alone lies at 195075: no thread is chosen.
    const std::vector<DMCColourData> black = {bw[1]};
    EXPECT_EQ(NearestFabricThread(255, 255, 255, black), -1);
    const DMCColourData kept = ReadFabricLine("W,W,255,255,255,16777215", black);
    EXPECT_EQ(kept.Colour, 16777215);
    EXPECT_EQ(ReadFabricLine("W,W,255,255,255,16777215", {}).Colour, 16777215);

    // Equally near threads: the first wins. A dark fabric follows its thread.
    const std::vector<DMCColourData> twins = {ReadThreadLine("a,a,10,0,0,10"), ReadThreadLine("b,b,0,10,0,2560")};
    EXPECT_EQ(NearestFabricThread(5, 5, 0, twins), 0);
    EXPECT_TRUE(ReadFabricLine("n,n,5,5,0", twins).Dark);

    // A line "Add Colour" appended has no colour value: it takes the thread's.
    EXPECT_EQ(ReadFabricLine("Ecru,Ecru,240,234,218", bw).Colour, 16777215);
}

TEST(FabricFile, AddColourAppendsAFiveFieldLine)
{
    EXPECT_EQ(FabricLine("A,1", "Pale, Blue", 1, 2, 3), "A 1,Pale  Blue,1,2,3");

    TempAppFolder folder;
    // A file not there yet holds the colour alone: never dropped in silence.
    AppendFabricColour(folder.file("mine.csv"), "x", "x", 1, 2, 3);
    platform::TextLines mine;
    mine.LoadFromFile(folder.file("mine.csv"));
    EXPECT_EQ(mine.Lines, std::vector<std::string>{"x,x,1,2,3"});
    const QString path = folder.write("background.csv", {"# fabrics", "White,White,255,255,255,16777215"});
    AppendFabricColour(path, "Sky", "Sky", 100, 150, 200);
    platform::TextLines text;
    text.LoadFromFile(path);
    ASSERT_EQ(text.Count(), 3);
    EXPECT_EQ(text.Lines[2], "Sky,Sky,100,150,200");
    EXPECT_EQ(ReadFabricLines(text.Lines, {}).size(), 2u);
}
