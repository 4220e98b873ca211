/*
 * Converts between packed colour values, red in the low byte, then green, then blue, and separate
 * components, hue, saturation and brightness, and adds trigonometry in degrees and rounding.
 * SplitColour and MakeColour are the two ends of the packing, and the inversions take a colour
 * apart and rebuild it through them. No state is kept between calls.
 */
#include "threads/ColourMaths.h"
#include <algorithm>
#include <cmath>

namespace {
constexpr double Pi = 3.141592653589793;

int32_t clampComponent(int32_t c)
{
    return c < 0 ? 0 : (c > 255 ? 255 : c);
}
} // namespace

rgbvalues SplitColour(int32_t colour)
{
    return {colour & 255, (colour >> 8) & 255, (colour >> 16) & 255};
}

rgbfractions ColourToUnitRGB(int32_t colour)
{
    const int32_t blue = colour >> 16;   // arithmetic shift: the top byte is not masked
    // Shifting rounds blue down, so the remainder stays within 0..65535 even for a negative
    // colour, and green and red stay within 0..1.
    const int32_t rest = colour - blue * 65536;
    const int32_t green = rest >> 8;
    const int32_t red = rest - green * 256;
    return {red / 255.0, green / 255.0, blue / 255.0};
}

int32_t MakeColour(int32_t red, int32_t green, int32_t blue)
{
    // Clamping keeps a component from carrying into the next one: green 300 counts as 255, where
    // 256 * 300 would add to blue.
    return clampComponent(red) + 256 * clampComponent(green) + 65536 * clampComponent(blue);
}

hsvvalues RGBToHSV(int32_t red, int32_t green, int32_t blue)
{
    const double r = red, g = green, b = blue;
    const double mx = std::max({r, g, b});
    const double mn = std::min({r, g, b});
    const double delta = mx - mn;
    // Black would divide by zero here. Saturation is also zero for other greys, which keeps their
    // zero delta out of the divisions below.
    const double s = mx == 0 ? 0 : 255 * delta / mx;
    double t = -1;
    if (s != 0) {
        if (r == mx)
            t = (g - b) / delta;
        else if (g == mx)
            t = 2 + (b - r) / delta;
        else
            t = 4 + (r - g) / delta;
    }
    // A grey keeps t at -1 and ends at 300. Pure red ends at 360, green at 480 and blue at 600.
    double hue = 60 * t;
    if (hue < 360)
        hue += 360;
    return {hue, s / 255, mx / 255};
}

int32_t InvertColour(int32_t colour)
{
    const rgbvalues c = SplitColour(colour);
    return MakeColour(255 - c.Red, 255 - c.Green, 255 - c.Blue);
}

int32_t InvertRedGreen(int32_t colour)
{
    const rgbvalues c = SplitColour(colour);
    return MakeColour(255 - c.Red, 255 - c.Green, c.Blue);
}

rgbvalues AverageColour(int32_t red1, int32_t green1, int32_t blue1, int32_t red2, int32_t green2, int32_t blue2)
{
    return {(red1 + red2) / 2, (green1 + green2) / 2, (blue1 + blue2) / 2};
}

rgbvalues ColourDifference(int32_t red1, int32_t green1, int32_t blue1, int32_t red2, int32_t green2, int32_t blue2)
{
    return {red2 - red1, green2 - green1, blue2 - blue1};
}

double CosDeg(double angle) { return std::cos(angle * Pi / 180); }
double SinDeg(double angle) { return std::sin(angle * Pi / 180); }
double ArcCosDeg(double cosine) { return std::acos(cosine) * 180 / Pi; }

double RoundToDigits(int32_t digits, double value)
{
    // Repeated scaling rather than a power function, so results match the
    // decimal steps exactly as the layouts expect.
    double scaled = value;
    for (int i = 0; i < digits; ++i)
        scaled *= 10;
    for (int i = 0; i < -digits; ++i)
        scaled /= 10;
    // Halves go up. With digits -2, 1250 scales to 12.5, becomes 13 and returns as 1300.
    double r = std::floor(scaled + 0.5);
    for (int i = 0; i < digits; ++i)
        r /= 10;
    for (int i = 0; i < -digits; ++i)
        r *= 10;
    return r;
}

float RoundToMultiple(float step, float value)
{
    if (step == 0)
        return value;
    // With step 5, 13 gives 15.5 / 5 = 3.1, so n is 3 and the result 15.
    const float q = (value + step / 2) / step;
    const int n = int(q);   // truncation toward zero
    return float(n) * step;
}

int32_t TextColourOn(int32_t colour, bool dark)
{
    constexpr int32_t White = 0xFFFFFF, Black = 0x000000;
    if (dark)
        return White;
    // The colour's relative luminance, from its parts as the screen shows them.
    const auto linear = [](int32_t part) {
        const double c = part / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    // Pure blue has luminance 0.0722, and 0.1222 squared is about 0.015, below 0.0525, so it takes
    // white; pure red, at 0.2126, gives about 0.069 and takes black.
    const double luminance = 0.2126 * linear(colour & 0xFF) + 0.7152 * linear((colour >> 8) & 0xFF) +
                             0.0722 * linear((colour >> 16) & 0xFF);
    // White stands out more where (1.05 / (L + 0.05)) > ((L + 0.05) / 0.05).
    return (luminance + 0.05) * (luminance + 0.05) < 1.05 * 0.05 ? White : Black;
}

void SetColourParts(DMCColourData& thread)
{
    const rgbvalues rgb = SplitColour(thread.Colour);
    thread.Red = rgb.Red;
    thread.Green = rgb.Green;
    thread.Blue = rgb.Blue;
    const hsvvalues hsv = RGBToHSV(rgb.Red, rgb.Green, rgb.Blue);
    thread.Hue = hsv.Hue;
    thread.Saturation = hsv.Saturation;
    thread.Value = hsv.Value;
}
