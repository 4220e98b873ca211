#pragma once
// The reduction of colour components to a number of even levels, used before a
// conversion matches colours.
#include <array>
#include <cstdint>

// Reduces each colour component to one of n + 1 evenly spread levels from 0
// to 255: level k = round-half-up(c * n / 255), value k * 255 / n truncated.
// c * n / 255 never falls on a half, so the integer forms below give exactly
// what the rounding in floating point gives.
class ColourQuantiser {
public:
    // n outside 1..255 is brought into that range.
    explicit ColourQuantiser(int32_t divisions)
        : n_(divisions < 1 ? 1 : (divisions > 255 ? 255 : divisions))
    {
        for (int c = 0; c < 256; ++c) {
            level_[c] = static_cast<uint8_t>((2 * c * n_ + 255) / 510);
            value_[c] = static_cast<uint8_t>((level_[c] * 255) / n_);
        }
    }

    int32_t Divisions() const { return n_; }
    int32_t Levels() const { return n_ + 1; }
    // The level index 0..n of a component 0..255.
    int32_t Level(int32_t component) const { return level_[component]; }
    // The quantised component.
    int32_t Quantise(int32_t component) const { return value_[component]; }

private:
    int32_t n_;
    std::array<uint8_t, 256> level_{};
    std::array<uint8_t, 256> value_{};
};
