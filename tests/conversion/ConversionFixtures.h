#pragma once
// Small hand-made thread lists and pictures for the conversion tests.
#include "common/Stitchstructures.h"
#include "platform/Bitmap.h"
#include "threads/ColourMaths.h"
#include <string>
#include <vector>

inline DMCColourData MakeThread(const std::string& number, int r, int g, int b)
{
    DMCColourData d;
    d.Number = number;
    d.Name = "Thread " + number;
    d.Red = r;
    d.Green = g;
    d.Blue = b;
    d.Colour = MakeColour(r, g, b);
    d.Dark = IsDarkColour(r, g, b);
    const hsvvalues h = RGBToHSV(r, g, b);
    d.Hue = h.Hue;
    d.Saturation = h.Saturation;
    d.Value = h.Value;
    return d;
}

// A blend of threads i and j at the average of their colours.
inline TweedColourData MakeBlend(const std::vector<DMCColourData>& threads, int i, int j)
{
    TweedColourData t;
    const rgbvalues a = AverageColour(threads[i].Red, threads[i].Green, threads[i].Blue, threads[j].Red,
                                      threads[j].Green, threads[j].Blue);
    t.Blend = MakeThread(threads[i].Number + "+" + threads[j].Number, a.Red, a.Green, a.Blue);
    t.Pairs.push_back(QPoint(i, j));
    return t;
}

// A picture from rows of colour values.
inline platform::Bitmap MakePicture(const std::vector<std::vector<int32_t>>& rows)
{
    platform::Bitmap b(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x)
            b.SetPixel(static_cast<int>(x), static_cast<int>(y), rows[y][x]);
    return b;
}
