#include "conversion/ErrorDiffusion.h"
#include "platform/Random.h"
#include <cstddef>

const char* const DitherMethodNames[9] = {
    "Floyd Steinberg", "Jarvis et al", "Stuki", "Burkes", "Sierra", "Sierra 2-4a",
    "Ostravellinor Randomised 1", "Ostravellinor Randomised 2", "Custom Dither (Very Advanced)"};

namespace {
constexpr int DX[12] = {1, 2, -2, -1, 0, 1, 2, -2, -1, 0, 1, 2};
constexpr int DY[12] = {0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2};

// Fixed kernels: 0 marks a position the method gives nothing.
constexpr int FloydSteinberg[12] = {7, 0, 0, 3, 5, 1, 0, 0, 0, 0, 0, 0};
constexpr int Jarvis[12] = {7, 5, 3, 5, 7, 5, 3, 1, 3, 5, 3, 1};
constexpr int Stucki[12] = {8, 4, 2, 4, 8, 4, 2, 1, 2, 4, 2, 1};
constexpr int Burkes[12] = {8, 4, 2, 4, 8, 4, 2, 0, 0, 0, 0, 0};
constexpr int Sierra[12] = {5, 3, 2, 4, 5, 4, 2, 0, 2, 3, 2, 0};
constexpr int SierraLite[12] = {2, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0};
// The randomised methods: each weight is rand mod N; 0 marks no position.
constexpr int Random1[12] = {9, 7, 6, 7, 9, 7, 5, 3, 5, 7, 5, 3};
constexpr int Random2[12] = {5, 0, 0, 3, 3, 0, 0, 0, 0, 0, 0, 0};

int32_t clampChannel(int64_t v)
{
    return v < 0 ? 0 : (v > 255 ? 255 : static_cast<int32_t>(v));
}

// Adds the shares to every target; `Weight` and `Share` are inlined so the
// fixed kernels divide by constants.
template <class Weight, class Share>
inline void spread(int32_t* const rows[3], int32_t width, int32_t x, int32_t fabric, Weight weight, Share share)
{
    // Unrolled, a fixed kernel's empty positions drop out at compile time.
#pragma GCC unroll 12
    for (int k = 0; k < 12; ++k) {
        const int64_t w = weight(k);
        if (w == 0)
            continue;   // nothing to add (also for a position the method leaves out)
        const int32_t tx = x + DX[k];
        if (tx < 0 || tx >= width || rows[DY[k]] == nullptr)
            continue;
        int32_t& target = rows[DY[k]][tx];
        if (target == fabric)
            continue;
        const int32_t r = clampChannel((target & 0xFF) + share(w, 0));
        const int32_t g = clampChannel(((target >> 8) & 0xFF) + share(w, 1));
        const int32_t b = clampChannel(((target >> 16) & 0xFF) + share(w, 2));
        target = r | (g << 8) | (b << 16);
    }
}

template <const int* Kernel, int Divisor>
inline void spreadFixed(int32_t* const rows[3], int32_t width, int32_t x, int32_t fabric, const int32_t error[3])
{
    spread(rows, width, x, fabric, [](int k) { return Kernel[k]; },
           [error](int64_t w, int c) { return static_cast<int32_t>(w) * error[c] / Divisor; });
}

template <const int* Moduli, int Divisor>
inline void spreadRandom(int32_t* const rows[3], int32_t width, int32_t x, int32_t fabric, const int32_t error[3])
{
    // Every weight is drawn before any is used, whether or not its position receives anything.
    int weights[12] = {};
    platform::RuntimeRandom& random = platform::Random();
    for (int k = 0; k < 12; ++k)
        if (Moduli[k] != 0)
            weights[k] = random.Next() % Moduli[k];
    spread(rows, width, x, fabric, [&weights](int k) { return weights[k]; },
           [error](int64_t w, int c) { return static_cast<int32_t>(w) * error[c] / Divisor; });
}
} // namespace

int32_t AddWeightedError(int32_t colour, int32_t weight, int32_t divisor, int32_t red, int32_t green, int32_t blue)
{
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
        customWeights_[k] = custom[k] < 0 ? 0 : custom[k];
    customDivisor_ = custom[12] < 1 ? 1 : custom[12];
}

void ErrorDiffuser::Diffuse(int32_t* picture, int32_t width, int32_t height, int32_t x, int32_t y,
                            int32_t fabricColour, int32_t red, int32_t green, int32_t blue) const
{
    int32_t* const rows[3] = {picture + static_cast<size_t>(y) * width,
                              y + 1 < height ? picture + static_cast<size_t>(y + 1) * width : nullptr,
                              y + 2 < height ? picture + static_cast<size_t>(y + 2) * width : nullptr};
    Diffuse(rows, width, x, fabricColour, red, green, blue);
}

void ErrorDiffuser::Diffuse(int32_t* const rows[3], int32_t width, int32_t x, int32_t fabricColour, int32_t red,
                            int32_t green, int32_t blue) const
{
    if (red == 0 && green == 0 && blue == 0)
        return;
    const int32_t error[3] = {red, green, blue};
    switch (method_) {
    case 0: spreadFixed<FloydSteinberg, 16>(rows, width, x, fabricColour, error); break;
    case 1: spreadFixed<Jarvis, 48>(rows, width, x, fabricColour, error); break;
    case 2: spreadFixed<Stucki, 42>(rows, width, x, fabricColour, error); break;
    case 3: spreadFixed<Burkes, 32>(rows, width, x, fabricColour, error); break;
    case 4: spreadFixed<Sierra, 32>(rows, width, x, fabricColour, error); break;
    case 5: spreadFixed<SierraLite, 4>(rows, width, x, fabricColour, error); break;
    case 6: spreadRandom<Random1, 48>(rows, width, x, fabricColour, error); break;
    case 7: spreadRandom<Random2, 5>(rows, width, x, fabricColour, error); break;
    default: {
        const int64_t divisor = customDivisor_;
        spread(rows, width, x, fabricColour, [this](int k) { return customWeights_[k]; },
               [error, divisor](int64_t w, int c) { return w * error[c] / divisor; });
        break;
    }
    }
}
