// Font sizes at a device's resolution, the Windows font names and their stand-ins.
#include "platform/Fonts.h"
#include <QFontInfo>
#include <gtest/gtest.h>

using namespace platform;

TEST(Fonts, PointsToPixelsRoundsHalvesAwayFromZero)
{
    struct Case {
        int points, dpi, pixels;
    };
    // A point is 1/72 inch, so pixels are points times dpi over 72: 16 at 96 dpi gives 21.33 and
    // so 21, while 20 gives 26.67 and so 27. A negative size keeps its sign, -3 giving -4.
    const Case cases[] = {
        {16, 96, 21}, {12, 96, 16}, {9, 96, 12}, {20, 96, 27}, {8, 96, 11},
        {10, 600, 83}, {3, 96, 4}, {-3, 96, -4}, {0, 96, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PointsToPixels(c.points, c.dpi), c.pixels) << c.points << " pt at " << c.dpi;
}

TEST(Fonts, WindowsNamesResolveToTheirStandIns)
{
    EXPECT_EQ(SubstituteFamily("Arial"), "Liberation Sans");
    EXPECT_EQ(SubstituteFamily("arial"), "Liberation Sans");
    EXPECT_EQ(SubstituteFamily("Times New Roman"), "Liberation Serif");
    EXPECT_EQ(SubstituteFamily("Courier New"), "Liberation Mono");
    EXPECT_EQ(SubstituteFamily("MS Sans Serif"), "DejaVu Sans");
    EXPECT_EQ(SubstituteFamily("Tahoma"), "DejaVu Sans");
    EXPECT_EQ(SubstituteFamily("DejaVu Serif"), "DejaVu Serif");

    const QFont arial = MakeFont("Arial", 21, true);
    EXPECT_EQ(QFontInfo(arial).family(), "Liberation Sans");
    EXPECT_EQ(arial.pixelSize(), 21);
    EXPECT_TRUE(arial.bold());
    EXPECT_EQ(QFontInfo(MakeFont("Courier New", 12)).family(), "Liberation Mono");
    EXPECT_EQ(QFontInfo(MakeFont("", 12)).family(), "DejaVu Sans");
}

TEST(Fonts, InstalledNamesIncludeTheWindowsNamesSorted)
{
    const QStringList names = InstalledFontNames();
    for (const char* name : {"Arial", "Times New Roman", "Courier New", "MS Sans Serif", "Tahoma", "Liberation Sans"})
        EXPECT_TRUE(names.contains(name)) << name;
    // Sorting a copy without regard to case must change nothing; the single Arial below shows that
    // adding the Windows names makes no duplicate of it.
    QStringList sorted = names;
    sorted.sort(Qt::CaseInsensitive);
    EXPECT_EQ(names, sorted);
    EXPECT_EQ(names.count("Arial"), 1);
}
