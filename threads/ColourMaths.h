#pragma once
// Colour arithmetic on colour values: components, hue, saturation and brightness,
// averages and differences.
#include "common/Stitchstructures.h"
#include <cstdint>

struct rgbvalues {
    int32_t Red = 0;
    int32_t Green = 0;
    int32_t Blue = 0;
};

struct rgbfractions {
    double Red = 0;
    double Green = 0;
    double Blue = 0;
};

struct hsvvalues {
    double Hue = 0;          // 300..660 degrees
    double Saturation = 0;
    double Value = 0;
};

rgbvalues SplitColour(int32_t colour);
rgbfractions ColourToUnitRGB(int32_t colour);
int32_t MakeColour(int32_t red, int32_t green, int32_t blue);
hsvvalues RGBToHSV(int32_t red, int32_t green, int32_t blue);
int32_t InvertColour(int32_t colour);
int32_t InvertRedGreen(int32_t colour);
rgbvalues AverageColour(int32_t red1, int32_t green1, int32_t blue1, int32_t red2, int32_t green2, int32_t blue2);
rgbvalues ColourDifference(int32_t red1, int32_t green1, int32_t blue1, int32_t red2, int32_t green2, int32_t blue2);
double CosDeg(double angle);
double SinDeg(double angle);
double ArcCosDeg(double cosine);
double RoundToDigits(int32_t digits, double value);
float RoundToMultiple(float step, float value);

// A thread colour is dark when red, green and blue are all at most 100.
inline bool IsDarkColour(int32_t red, int32_t green, int32_t blue)
{
    return red <= 100 && green <= 100 && blue <= 100;
}

// The colour of a text drawn on a swatch of `colour`: white on a dark
// thread, as its symbols are, and on any other colour whichever of white and
// black stands out more from it, so that a name on a deep green or blue (a
// colour of no thread, say) reads.
int32_t TextColourOn(int32_t colour, bool dark);

// Red, green and blue, and from them hue, saturation and brightness, of a
// thread from its colour value.
void SetColourParts(DMCColourData& thread);
