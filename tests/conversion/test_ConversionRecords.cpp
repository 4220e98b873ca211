/*
 * Checks the defaults of the conversion settings and their 96-byte stored form: a changed record
 * is written out, probed at fixed offsets and read back to an equal record.
 */
#include "common/Stitchstructures.h"
#include <gtest/gtest.h>

TEST(threadconvsettings, DefaultsAndThe96StoredBytes)
{
    threadconvsettings s;
    EXPECT_EQ(s.ColourSpace, 11);
    EXPECT_EQ(s.DitherSetting, 5);
    EXPECT_TRUE(s.Dither && s.AutoUpdate && !s.MergeColours);
    EXPECT_EQ(s.HSBWeight, 0.0);
    EXPECT_EQ(s.HueWeight, 100.0);

    // Above 127, so a byte read back as signed would fail the round trip.
    s.ColourSpace = 150;
    s.Width = 123;
    s.MergeColours = true;
    s.RedWeight = 12.5;
    s.HSBWeight = -3.25;
    const std::array<uint8_t, 96> bytes = ConversionSettingsToBytes(s);
    EXPECT_EQ(bytes[0], 150);
    EXPECT_EQ(bytes[8], 123);
    EXPECT_EQ(bytes[25], 1);
    for (int i = 27; i < 32; ++i)
        EXPECT_EQ(bytes[i], 0) << i;
    EXPECT_EQ(bytes[47], 0x40);   // 12.5 little-endian: 0x4029000000000000
    EXPECT_EQ(bytes[46], 0x29);
    EXPECT_EQ(ConversionSettingsFromBytes(bytes.data()), s);

    std::array<uint8_t, 96> dirty = bytes;
    dirty[24] = 2;   // any non-zero flag byte reads as true
    dirty[28] = 0x55;   // padding is ignored
    const threadconvsettings back = ConversionSettingsFromBytes(dirty.data());
    EXPECT_TRUE(back.Dither);
    // Writing normalises: flag 2 becomes 1 again and the 0x55 padding becomes 0.
    EXPECT_EQ(ConversionSettingsToBytes(back), bytes);
}
