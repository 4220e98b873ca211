#pragma once
// What the Enter Colour dialog asks of the window that opens it (the image
// editor): its colour matching over its standard and blend palettes. Both
// give no answer while the standard palette is empty.
#include <cstdint>
#include <optional>

class EnterColourOwner {
public:
    virtual ~EnterColourOwner() = default;
    // The colour of the standard thread nearest to `colour`.
    virtual std::optional<int32_t> NearestStandardColour(int32_t colour) = 0;
    // The colour of the nearest blend or standard thread (a blend wins a tie);
    // the owner shows its blend palette when a blend wins.
    virtual std::optional<int32_t> NearestStandardOrBlendColour(int32_t colour) = 0;
};
