#pragma once
// The picture of the high-resolution back-stitch window: the high-resolution
// picture with the chart laid over it, scaled, moved and partly transparent.
#include "platform/Bitmap.h"
#include <cstdint>

struct ChartLayer {
    int32_t NudgeX = 0;         // the layer's top-left corner in high-resolution pixels
    int32_t NudgeY = 0;
    double ChartScale = 1.0;    // high-resolution pixels per stitch
    int32_t Opacity = 125;      // 0..255: the layer's weight where fabric shows
    bool ShowFabric = true;     // false: fabric-coloured stitches are left out, the rest opaque
    int32_t FabricColour = 0xFFFFFF;
};

// The layer is the chart stretched (nearest neighbour: whole stitches are
// repeated or dropped, never mixed) to trunc(width x scale) by trunc(height x
// scale) pixels. With ShowFabric each channel becomes (layer x a + picture x
// (255 - a) + 127) / 255, a = Opacity; without it the layer is opaque except
// for the fabric colour. `composite` is reused when it has the picture's size.
void ComposeTransparency(const platform::Bitmap& highRes, const platform::Bitmap& chart, const ChartLayer& layer,
                         platform::Bitmap& composite);
