#pragma once
// The colour weights a conversion measures colour distance with.
#include <cstdint>

// The eight colour weights of a conversion, in percent. The red/green/blue
// weights are whole numbers; the hue/saturation/brightness weights are reals.
struct ConversionWeights {
    int32_t RGB = 100;
    int32_t Red = 100;
    int32_t Green = 100;
    int32_t Blue = 100;
    double HSB = 0;
    double Hue = 100;
    double Saturation = 100;
    double Brightness = 100;

    // The rule that keeps some colour difference in play: when both overall
    // weights are 0, or one overall weight is the only one on while all its
    // own weights are 0, the red/green/blue overall weight becomes 100, and
    // the red, green and blue weights too when all three are 0.
    struct Reset {
        bool Overall = false;    // `RGB` became 100
        bool Channels = false;   // `Red`, `Green` and `Blue` became 100
    };
    Reset ApplyResetRule();

    // The hue/saturation/brightness term counts at all.
    bool HSBTermOn() const { return (Hue / 100 + Saturation / 100 + Brightness / 100) * (HSB / 100) != 0; }
};
