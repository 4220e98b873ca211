#include "conversion/ConversionWeights.h"
#include "platform/Numbers.h"
#include "threads/TextHelpers.h"

ConversionWeights ConversionWeights::FromTexts(const std::array<std::string, 8>& texts)
{
    ConversionWeights w;
    w.RGB = platform::StrToIntDef(texts[0], 100);
    w.Red = platform::StrToIntDef(texts[1], 100);
    w.Green = platform::StrToIntDef(texts[2], 100);
    w.Blue = platform::StrToIntDef(texts[3], 100);
    w.HSB = AnsiToFloatDef(texts[4], 100);
    w.Hue = AnsiToFloatDef(texts[5], 100);
    w.Saturation = AnsiToFloatDef(texts[6], 100);
    w.Brightness = AnsiToFloatDef(texts[7], 100);
    return w;
}

ConversionWeights::Reset ConversionWeights::ApplyResetRule()
{
    const bool rgbChannelsOff = Red == 0 && Green == 0 && Blue == 0;
    const bool hsbChannelsOff = Hue == 0 && Saturation == 0 && Brightness == 0;
    Reset reset;
    if ((RGB == 0 && HSB == 0) || (HSB == 0 && RGB != 0 && rgbChannelsOff) || (RGB == 0 && HSB != 0 && hsbChannelsOff)) {
        RGB = 100;
        reset.Overall = true;
        if (rgbChannelsOff) {
            Red = Green = Blue = 100;
            reset.Channels = true;
        }
    }
    return reset;
}
