/*
 * Turns the red/green/blue term back on, in place, when no colour difference would count, and
 * returns which weights it changed.
 */
#include "conversion/ConversionWeights.h"

ConversionWeights::Reset ConversionWeights::ApplyResetRule()
{
    const bool rgbChannelsOff = Red == 0 && Green == 0 && Blue == 0;
    const bool hsbChannelsOff = Hue == 0 && Saturation == 0 && Brightness == 0;
    Reset reset;
    if ((RGB == 0 && HSB == 0) || (HSB == 0 && RGB != 0 && rgbChannelsOff) || (RGB == 0 && HSB != 0 && hsbChannelsOff)) {
        RGB = 100;
        reset.Overall = true;
        // With RGB 0, HSB 0 and Red 50, only RGB becomes 100 and Red keeps its 50.
        if (rgbChannelsOff) {
            Red = Green = Blue = 100;
            reset.Channels = true;
        }
    }
    return reset;
}
