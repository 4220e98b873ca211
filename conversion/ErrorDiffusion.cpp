/*
 * Adds weighted shares of error to packed colours and prepares a dithering method. The constructor
 * brings the method and the custom weights into range, so the kernels can divide and index without
 * checking.
 */
#include "conversion/ErrorDiffusion.h"
#include "platform/Random.h"

const char* const DitherMethodNames[9] = {
    "Floyd Steinberg", "Jarvis et al", "Stuki", "Burkes", "Sierra", "Sierra 2-4a",
    "Ostravellinor Randomised 1", "Ostravellinor Randomised 2", "Custom Dither (Very Advanced)"};

namespace {
int32_t clampChannel(int64_t v)
{
    return v < 0 ? 0 : (v > 255 ? 255 : static_cast<int32_t>(v));
}
} // namespace

int32_t AddWeightedError(int32_t colour, int32_t weight, int32_t divisor, int32_t red, int32_t green, int32_t blue)
{
    // In 64 bits the product of weight and error cannot overflow. Weight 7, divisor 16 and error
    // -20 give -140 / 16 = -8.
    const int64_t w = weight, d = divisor;
    const int32_t r = clampChannel((colour & 0xFF) + w * red / d);
    const int32_t g = clampChannel(((colour >> 8) & 0xFF) + w * green / d);
    const int32_t b = clampChannel(((colour >> 16) & 0xFF) + w * blue / d);
    return r + 256 * g + 65536 * b;
}

ErrorDiffuser::ErrorDiffuser(int32_t method, const std::array<int32_t, 13>& custom)
    : method_(method < 0 || method > 8 ? 0 : method)
{
    for (int k = 0; k < 12; ++k)
        custom_.Weights[k] = custom[k] < 0 ? 0 : custom[k];
    custom_.Divisor = custom[12] < 1 ? 1 : custom[12];
}

void ErrorDiffuser::Draw(uint8_t drawn[12]) const
{
    // The table has rows for methods 0..7 only; the custom method must not come here.
    const int32_t* moduli = kernels::Tables[method_];
    platform::RuntimeRandom& random = platform::Random();
    // A position with modulus 0 takes no number from the generator.
    for (int k = 0; k < 12; ++k)
        drawn[k] = static_cast<uint8_t>(moduli[k] != 0 ? random.Next() % moduli[k] : 0);
}
