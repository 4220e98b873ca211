#pragma once
// The ways a conversion spreads the colour error to neighbouring stitches, and their
// kernels.
#include <array>
#include <cstdint>

// The names of the nine ways of spreading the colour error, in method order.
extern const char* const DitherMethodNames[9];

// The custom kernel a new conversion dialog starts with: 2 right, 1 below,
// 1 below right, divisor 5.
inline constexpr std::array<int32_t, 13> DefaultCustomDither = {2, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 5};

// A colour with `weight` / `divisor` of the error (red, green, blue) added to
// each channel: integer division truncating toward zero, results held in 0..255.
int32_t AddWeightedError(int32_t colour, int32_t weight, int32_t divisor, int32_t red, int32_t green, int32_t blue);

// Passes the colour error of one stitch on to the stitches after it in a
// picture walked row by row from the top, each row from the left. The twelve
// kernel positions, in order: (1,0) (2,0) (-2,1) (-1,1) (0,1) (1,1) (2,1)
// (-2,2) (-1,2) (0,2) (1,2) (2,2). Positions outside the picture and stitches
// of the fabric colour receive nothing; their shares are lost.
class ErrorDiffuser {
public:
    // `method` outside 0..8 counts as 0. For method 8, `custom` holds the
    // twelve weights and the divisor; negative weights count as 0 and a
    // divisor below 1 as 1.
    ErrorDiffuser(int32_t method, const std::array<int32_t, 13>& custom);

    int32_t Method() const { return method_; }

    // `picture` holds width * height colour values, row after row. The two
    // randomised methods draw their weights from the run-time generator, and
    // only when the error is not (0, 0, 0).
    void Diffuse(int32_t* picture, int32_t width, int32_t height, int32_t x, int32_t y, int32_t fabricColour,
                 int32_t red, int32_t green, int32_t blue) const;
    // The same on a picture held as rows: `rows` holds the stitch's row and
    // the two below it, null for a row below the picture.
    void Diffuse(int32_t* const rows[3], int32_t width, int32_t x, int32_t fabricColour, int32_t red, int32_t green,
                 int32_t blue) const;

private:
    int32_t method_;
    std::array<int64_t, 12> customWeights_{};
    int64_t customDivisor_ = 1;
};
