#pragma once
// threadconvsettings: the settings of a conversion.
#include <QPoint>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// The settings of a picture-to-thread conversion, copied whole between the
// main window, the conversion dialog, its undo stack, the image editor and the
// binary project file, which stores it as the 96 bytes laid out below.
struct threadconvsettings {
    int32_t ColourSpace = 11;               // colour-space divisions per channel, 1..255
    int32_t Height = 300;                   // size of the converted picture in stitches
    int32_t Width = 300;
    int32_t DitherSetting = 5;              // 0..8, "Sierra 2-4a"
    int32_t MergeColourNumber = 3;          // colours used by fewer stitches are merged, 2..25
    int32_t BlendPreferenceForSolids = 1;   // 1 none, 2 low, 3 medium, 4 strong
    bool Dither = true;
    bool MergeColours = false;
    bool AutoUpdate = true;
    uint8_t Padding[5] = {};                // bytes 27..31: written as zero
    double RGBWeight = 100.0;               // percent
    double RedWeight = 100.0;
    double GreenWeight = 100.0;
    double BlueWeight = 100.0;
    double HSBWeight = 0.0;                 // 0 leaves hue, saturation and brightness out
    double HueWeight = 100.0;
    double SaturationWeight = 100.0;
    double BrightnessWeight = 100.0;

    bool operator==(const threadconvsettings&) const = default;
};

static_assert(sizeof(threadconvsettings) == 96);
static_assert(offsetof(threadconvsettings, Dither) == 24);
static_assert(offsetof(threadconvsettings, AutoUpdate) == 26);
static_assert(offsetof(threadconvsettings, RGBWeight) == 32);
static_assert(offsetof(threadconvsettings, BrightnessWeight) == 88);

namespace conversionrecord_detail {
inline void putInt(uint8_t* at, int32_t v)
{
    const uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(u >> (8 * i));
}
inline int32_t getInt(const uint8_t* at)
{
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= uint32_t(at[i]) << (8 * i);
    return static_cast<int32_t>(u);
}
inline void putReal(uint8_t* at, double v)
{
    uint64_t u;
    std::memcpy(&u, &v, 8);
    for (int i = 0; i < 8; ++i)
        at[i] = static_cast<uint8_t>(u >> (8 * i));
}
inline double getReal(const uint8_t* at)
{
    uint64_t u = 0;
    for (int i = 0; i < 8; ++i)
        u |= uint64_t(at[i]) << (8 * i);
    double v;
    std::memcpy(&v, &u, 8);
    return v;
}
} // namespace conversionrecord_detail

// The record as the binary project file holds it: little-endian, padding zero.
inline std::array<uint8_t, 96> ConversionSettingsToBytes(const threadconvsettings& s)
{
    using namespace conversionrecord_detail;
    std::array<uint8_t, 96> b{};
    putInt(&b[0], s.ColourSpace);
    putInt(&b[4], s.Height);
    putInt(&b[8], s.Width);
    putInt(&b[12], s.DitherSetting);
    putInt(&b[16], s.MergeColourNumber);
    putInt(&b[20], s.BlendPreferenceForSolids);
    b[24] = s.Dither ? 1 : 0;
    b[25] = s.MergeColours ? 1 : 0;
    b[26] = s.AutoUpdate ? 1 : 0;
    const double reals[8] = {s.RGBWeight, s.RedWeight, s.GreenWeight, s.BlueWeight,
                             s.HSBWeight, s.HueWeight, s.SaturationWeight, s.BrightnessWeight};
    for (int i = 0; i < 8; ++i)
        putReal(&b[32 + 8 * i], reals[i]);
    return b;
}

// Reads the 96 stored bytes; the padding is ignored and a non-zero flag byte is true.
inline threadconvsettings ConversionSettingsFromBytes(const uint8_t* b)
{
    using namespace conversionrecord_detail;
    threadconvsettings s;
    s.ColourSpace = getInt(b + 0);
    s.Height = getInt(b + 4);
    s.Width = getInt(b + 8);
    s.DitherSetting = getInt(b + 12);
    s.MergeColourNumber = getInt(b + 16);
    s.BlendPreferenceForSolids = getInt(b + 20);
    s.Dither = b[24] != 0;
    s.MergeColours = b[25] != 0;
    s.AutoUpdate = b[26] != 0;
    double* reals[8] = {&s.RGBWeight, &s.RedWeight, &s.GreenWeight, &s.BlueWeight,
                        &s.HSBWeight, &s.HueWeight, &s.SaturationWeight, &s.BrightnessWeight};
    for (int i = 0; i < 8; ++i)
        *reals[i] = getReal(b + 32 + 8 * i);
    return s;
}
