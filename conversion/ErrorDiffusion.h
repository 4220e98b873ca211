#pragma once
// The ways a conversion spreads the colour error to neighbouring stitches, and their
// kernels.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

// The names of the nine ways of spreading the colour error, in method order.
extern const char* const DitherMethodNames[9];

// The custom kernel a new conversion dialog starts with: 2 right, 1 below,
// 1 below right, divisor 5.
inline constexpr std::array<int32_t, 13> DefaultCustomDither = {2, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 5};

// A colour with `weight` / `divisor` of the error (red, green, blue) added to
// each channel: integer division truncating toward zero, results held in 0..255.
int32_t AddWeightedError(int32_t colour, int32_t weight, int32_t divisor, int32_t red, int32_t green, int32_t blue);

// A stitch's colour error, each component -255..255, in 32 bits: red in bits
// 0..9, green in 10..19, blue from 20. No error is 0.
inline constexpr int32_t PackError(int32_t red, int32_t green, int32_t blue)
{
    return (red & 0x3FF) | ((green & 0x3FF) << 10) | static_cast<int32_t>(static_cast<uint32_t>(blue) << 20);
}
inline constexpr int32_t ErrorRed(int32_t error) { return static_cast<int32_t>(static_cast<uint32_t>(error) << 22) >> 22; }
inline constexpr int32_t ErrorGreen(int32_t error) { return static_cast<int32_t>(static_cast<uint32_t>(error) << 12) >> 22; }
inline constexpr int32_t ErrorBlue(int32_t error) { return error >> 20; }

// The kernels. A stitch passes its error on to twelve positions after it in
// a picture walked row by row from the top, each row from the left, in
// order: (1,0) (2,0) (-2,1) (-1,1) (0,1) (1,1) (2,1) (-2,2) (-1,2) (0,2)
// (1,2) (2,2). Each kernel gives a position's weight, and the share of one
// component of the error that a weight passes on: weight * error / divisor,
// truncated toward zero.
namespace kernels {
inline constexpr int32_t DX[12] = {1, 2, -2, -1, 0, 1, 2, -2, -1, 0, 1, 2};
inline constexpr int32_t DY[12] = {0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2};
// Kernels whose weights are constants (Constant) may gather the error of
// the rows above for eight stitches at once (GatherAboveEight).
// Methods 0..5: fixed weights; 6 and 7: each weight is rand mod the table's
// value. 0 marks a position the method gives nothing.
inline constexpr int32_t Tables[8][12] = {
    {7, 0, 0, 3, 5, 1, 0, 0, 0, 0, 0, 0},   // Floyd-Steinberg
    {7, 5, 3, 5, 7, 5, 3, 1, 3, 5, 3, 1},   // Jarvis et al
    {8, 4, 2, 4, 8, 4, 2, 1, 2, 4, 2, 1},   // Stucki
    {8, 4, 2, 4, 8, 4, 2, 0, 0, 0, 0, 0},   // Burkes
    {5, 3, 2, 4, 5, 4, 2, 0, 2, 3, 2, 0},   // Sierra
    {2, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0},   // Sierra 2-4a
    {9, 7, 6, 7, 9, 7, 5, 3, 5, 7, 5, 3},   // randomised 1: moduli
    {5, 0, 0, 3, 3, 0, 0, 0, 0, 0, 0, 0},   // randomised 2: moduli
};
inline constexpr int32_t Divisors[8] = {16, 48, 42, 32, 32, 4, 48, 5};

// The kernel of a method of fixed weights (0..5).
template <int Method>
struct Fixed {
    static constexpr bool Drawn = false;
    static constexpr bool Constant = true;
    static constexpr int32_t Divisor = Divisors[Method];
    static constexpr bool Present(int k) { return Tables[Method][k] != 0; }
    static constexpr int32_t Weight(int k, const uint8_t*) { return Tables[Method][k]; }
    static int32_t Share(int32_t weight, int32_t error) { return weight * error / Divisors[Method]; }
};
// The kernel of a randomised method (6, 7): the weights drawn for the stitch
// that passes its error on.
template <int Method>
struct Random {
    static constexpr bool Drawn = true;
    static constexpr bool Constant = false;
    static constexpr bool Present(int k) { return Tables[Method][k] != 0; }
    static int32_t Weight(int k, const uint8_t* drawn) { return drawn[k]; }
    static int32_t Share(int32_t weight, int32_t error) { return weight * error / Divisors[Method]; }
};
// No dithering: nothing is passed on.
struct None {
    static constexpr bool Drawn = false;
    static constexpr bool Constant = true;
    static constexpr int32_t Divisor = 1;
    static constexpr bool Present(int) { return false; }
    static constexpr int32_t Weight(int, const uint8_t*) { return 0; }
    static int32_t Share(int32_t, int32_t) { return 0; }
};
// The custom kernel (8): weights below 0 count as 0, a divisor below 1 as 1.
struct Custom {
    static constexpr bool Drawn = false;
    static constexpr bool Constant = false;
    static constexpr bool Present(int) { return true; }
    std::array<int64_t, 12> Weights{};
    int64_t Divisor = 1;
    int64_t Weight(int k, const uint8_t*) const { return Weights[k]; }
    int32_t Share(int64_t weight, int32_t error) const { return static_cast<int32_t>(weight * error / Divisor); }
};
} // namespace kernels

// A stitch's colour with the shares of error of the stitches before it that
// reach it added, one stitch after another in the order of the walk; each
// addition holds the components in 0..255, and none is made while the colour
// is `fabric`. errorAt(dy, dx) gives the packed error of the stitch dy rows
// above and dx columns left (0 for none or outside the picture); for a drawn
// kernel drawnAt(dy, dx) gives that stitch's drawn weights. The stitches
// that pass error on, in walk order, are those of positions 11 down to 0:
// `From` and `To` gather those of positions From down to To alone.
template <int From = 11, int To = 0, class Kernel, class ErrorAt, class DrawnAt>
inline int32_t GatherError(const Kernel& kernel, int32_t colour, int32_t fabric, ErrorAt errorAt, DrawnAt drawnAt)
{
#pragma GCC unroll 12
    for (int k = From; k >= To; --k) {
        if (!Kernel::Present(k))
            continue;
        const int32_t error = errorAt(kernels::DY[k], kernels::DX[k]);
        if (error == 0 || colour == fabric)
            continue;
        const auto weight = kernel.Weight(k, Kernel::Drawn ? drawnAt(kernels::DY[k], kernels::DX[k]) : nullptr);
        if (weight == 0)
            continue;
        const auto add = [&](int32_t component, int32_t e) {
            const int32_t v = component + kernel.Share(weight, e);
            return v < 0 ? 0 : (v > 255 ? 255 : v);
        };
        colour = add(colour & 0xFF, ErrorRed(error)) | (add((colour >> 8) & 0xFF, ErrorGreen(error)) << 8)
                 | (add((colour >> 16) & 0xFF, ErrorBlue(error)) << 16);
    }
    return colour;
}

// GatherError's positions 11 down to 2 (the rows above) for eight stitches
// side by side at once, for a kernel of constant weights: `colours` holds
// their colours, and load(d, dx, lanes) the errors of the eight stitches d
// rows above them and dx columns to their left.
template <class Kernel, class Load>
inline void GatherAboveEight(int32_t colours[8], int32_t fabric, Load load)
{
    static_assert(Kernel::Constant);
    using Lanes = int32_t __attribute__((vector_size(32)));
    Lanes c;
    std::memcpy(&c, colours, sizeof c);
    Lanes red = c & 0xFF, green = (c >> 8) & 0xFF, blue = (c >> 16) & 0xFF;
    // (Vectors pass by reference: by value their layout would hang on the
    // processor the code is compiled for.)
    const auto add = [](Lanes& component, const Lanes& share, const Lanes& open) {
        const Lanes zero = {}, top = zero + 255;
        Lanes v = component + share;
        v = v < 0 ? zero : v;
        v = v > 255 ? top : v;
        component = open ? v : component;
    };
#pragma GCC unroll 10
    for (int k = 11; k >= 2; --k) {
        if (!Kernel::Present(k))
            continue;
        Lanes e;
        load(kernels::DY[k], kernels::DX[k], e);
        const int32_t w = Kernel::Weight(k, nullptr);
        const Lanes shareRed = w * ((e << 22) >> 22) / Kernel::Divisor,
                    shareGreen = w * ((e << 12) >> 22) / Kernel::Divisor, shareBlue = w * (e >> 20) / Kernel::Divisor;
        const Lanes open = (red | (green << 8) | (blue << 16)) != fabric;
        add(red, shareRed, open);
        add(green, shareGreen, open);
        add(blue, shareBlue, open);
    }
    c = red | (green << 8) | (blue << 16);
    std::memcpy(colours, &c, sizeof c);
}

// A colour or an error component by component in vector lanes: red, green, blue, 0.
using ComponentLanes = int32_t __attribute__((vector_size(16)));

// GatherError's positions 1 and 0 (the two stitches before on the same row)
// for a kernel of constant weights, on a colour held component by component
// (`packed`: the same colour packed, as it comes in): `left[0]` holds the
// error of the stitch before, `left[1]` of the one before that. A share of
// no error leaves a colour as it is, so every share is added without asking
// whether there is one; only a colour that is the fabric's takes none.
// (Vectors pass by reference: by value their layout would hang on the
// processor the code is compiled for.)
template <class Kernel>
inline void GatherLeft(ComponentLanes& colour, int32_t packed, int32_t fabric, const ComponentLanes left[2])
{
    static_assert(Kernel::Constant);
    bool open = packed != fabric;
    const auto add = [&](int k, int slot) {
        if (!Kernel::Present(k))
            return;
        const ComponentLanes zero = {}, top = zero + 255;
        ComponentLanes v = colour + Kernel::Weight(k, nullptr) * left[slot] / Kernel::Divisor;
        v = v < 0 ? zero : v;
        v = v > 255 ? top : v;
        if (open)
            colour = v;
        if (Kernel::Present(0) && k == 1)
            open = (colour[0] | (colour[1] << 8) | (colour[2] << 16)) != fabric;
    };
    add(1, 1);
    add(0, 0);
}

// A dithering method: its kernel, and the weights the randomised methods draw.
class ErrorDiffuser {
public:
    // `method` outside 0..8 counts as 0. For method 8, `custom` holds the
    // twelve weights and the divisor.
    ErrorDiffuser(int32_t method, const std::array<int32_t, 13>& custom);

    int32_t Method() const { return method_; }
    bool Randomised() const { return method_ == 6 || method_ == 7; }

    // The weights a stitch of a randomised method passes its error on with,
    // drawn from the run-time generator in position order, every one before
    // any is used. Drawn only for a stitch whose error is not (0, 0, 0).
    void Draw(uint8_t drawn[12]) const;

    // Calls run(kernel) with the method's kernel, one of the types of
    // `kernels` (kernels::None when `dithering` is off).
    template <class Run>
    void WithKernel(bool dithering, Run&& run) const
    {
        if (!dithering)
            return run(kernels::None{});
        switch (method_) {
        case 0: run(kernels::Fixed<0>{}); break;
        case 1: run(kernels::Fixed<1>{}); break;
        case 2: run(kernels::Fixed<2>{}); break;
        case 3: run(kernels::Fixed<3>{}); break;
        case 4: run(kernels::Fixed<4>{}); break;
        case 5: run(kernels::Fixed<5>{}); break;
        case 6: run(kernels::Random<6>{}); break;
        case 7: run(kernels::Random<7>{}); break;
        default: run(custom_); break;
        }
    }

private:
    int32_t method_;
    kernels::Custom custom_;
};
