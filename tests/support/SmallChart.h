#pragma once
// A small chart for the tests of the chart's documents: a white fabric
// background with a red band, a green block, a blue column near the right
// edge and a dark navy bottom right corner, and its key in that order (white
// first) with each entry's stitches.
#include "tests/support/ChartData.h"
#include <QPoint>
#include <string>
#include <vector>

// Colours of the chart.
constexpr int32_t FixtureWhite = 0xFFFFFF;
constexpr int32_t FixtureRed = 0x0000FF;
constexpr int32_t FixtureGreen = 0x00C000;
constexpr int32_t FixtureBlue = 0xFF0000;
constexpr int32_t FixtureNavy = 0x400000;

inline DMCColourData FixtureThread(const char* number, const char* name, int32_t colour, bool dark = false)
{
    DMCColourData t;
    t.Number = number;
    t.Name = name;
    t.Colour = colour;
    t.Dark = dark;
    return t;
}

struct SmallChart : ChartData {
    explicit SmallChart(int width = 40, int height = 30)
    {
        Picture = platform::Bitmap(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                int32_t c = FixtureWhite;
                if (y >= 4 && y < 8)
                    c = FixtureRed;     // a band across the chart
                else if (x >= 10 && x < 20 && y >= 12 && y < 22)
                    c = FixtureGreen;   // a block in the middle
                else if (x >= width - 6 && x < width - 4)
                    c = FixtureBlue;    // a column near the right edge
                else if (x >= width - 4 && y >= height - 4)
                    c = FixtureNavy;    // the bottom right corner
                Picture.SetPixel(x, y, c);
            }
        UsedThreads = {FixtureThread("White", "White", FixtureWhite), FixtureThread("321", "Red", FixtureRed),
                       FixtureThread("700", "Bright Green", FixtureGreen),
                       FixtureThread("820", "Very Dark Royal Blue", FixtureBlue),
                       FixtureThread("939", "Very Dark Navy Blue", FixtureNavy, true)};
        CountStitches();
    }

    // Counts the picture's stitches into the key.
    void CountStitches()
    {
        for (DMCColourData& t : UsedThreads)
            t.Count = 0;
        for (int y = 0; y < Picture.Height(); ++y)
            for (int x = 0; x < Picture.Width(); ++x)
                for (DMCColourData& t : UsedThreads)
                    if (t.Colour == Picture.Pixel(x, y)) {
                        ++t.Count;
                        break;
                    }
    }

    // Blend mode: the range threads "3865" (white), "310" (navy), "Ecru", "5"
    // and "B5200"; the green entry becomes "Blend 1" of Ecru and 5, named
    // `blendName` in the key.
    void MakeBlendMode(const char* blendName)
    {
        RangeThreads = {FixtureThread("3865", "Winter White", FixtureWhite),
                        FixtureThread("310", "Black", 0x000000, true), FixtureThread("Ecru", "Ecru", 0xD0E0F0),
                        FixtureThread("5", "Light Driftwood", 0x90A0B0),
                        FixtureThread("B5200", "Snow White", 0xFEFEFE), FixtureThread("321", "Red", FixtureRed)};
        TweedColourData blend;
        blend.Blend = FixtureThread("Blend 1", "Ecru and 5", FixtureGreen);
        blend.Pairs = {QPoint(2, 3)};
        RangeBlends = {blend};
        UsedThreads[2].Number = "Blend 1";
        UsedThreads[2].Name = blendName;
        KeyXRef.assign(UsedThreads.size(), BlendXRef{});
        KeyXRef[0] = {BlendXRef::Fabric, "White", "White", 0};
        KeyXRef[1] = {BlendXRef::RangeThread, "Red", "321", 5};
        KeyXRef[2] = {BlendXRef::Blend, "Blend", "Blend 1", 0};
        KeyXRef[3] = {BlendXRef::Unknown, "", "", 0};
        KeyXRef[4] = {BlendXRef::RangeThread, "Black", "310", 1};
    }
};
