#pragma once
// The grid over the colour cube that finds the nearest of a list of colours.
#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <climits>
#include <cstring>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace colourgrid {
// The cells have 4 levels a side.
inline constexpr int32_t CellShift = 2;
// For each component, the bits of its cell's coordinate placed three apart.
inline constexpr std::array<uint32_t, 256> CellBits = [] {
    std::array<uint32_t, 256> bits{};
    for (uint32_t c = 0; c < 256; ++c)
        for (int bit = 0; bit < 8 - CellShift; ++bit)
            bits[c] |= ((c >> (CellShift + bit)) & 1u) << (3 * bit);
    return bits;
}();
} // namespace colourgrid

// Answers exactly what a linear search from the front of a list of colours
// answers: the colour of least rank and, among colours of equal rank, the one
// of least index. The rank of a colour at distance S = wr*dr^2 + wg*dg^2 +
// wb*db^2 (weights >= 0) is S * Overall / 10000, truncated, so that weights
// which make different distances rank alike are honoured.
//
// The colour cube is cut into cells of 4 levels a side. Each cell lists the
// colours that can be nearest to some colour of it: most cells have one, and
// a search reads its answer from the cell; the others list a few, whose
// distances the search takes eight at a time. A cell's list is found when a
// colour of its block of 32 levels is first searched, the whole block at once,
// from the lists of the blocks around it.
class ColourGrid {
public:
    struct Weights {
        int64_t Red = 1, Green = 1, Blue = 1;
        int64_t Overall = 10000;   // above 0
        bool operator==(const Weights&) const = default;
    };

    // The colours' components (0..255), in index order.
    ColourGrid(std::vector<int32_t> red, std::vector<int32_t> green, std::vector<int32_t> blue, const Weights& weights);
    ~ColourGrid();
    ColourGrid(const ColourGrid&) = delete;
    ColourGrid& operator=(const ColourGrid&) = delete;

    // A grid for these colours and weights, shared with the searches before
    // that asked for the same: the dialog converts again and again with one
    // range and one set of weights, and the cells found stay found.
    static std::shared_ptr<const ColourGrid> Shared(const std::vector<int32_t>& red, const std::vector<int32_t>& green,
                                                    const std::vector<int32_t>& blue, const Weights& weights);

    int32_t Size() const { return static_cast<int32_t>(red_.size()); }

    // The index of the nearest colour to (r, g, b), each 0..255. May be
    // called from several threads at once.
    int32_t Nearest(int32_t r, int32_t g, int32_t b) const
    {
        uint32_t cell = cells_[cellIndex(r, g, b)].load(std::memory_order_acquire);
        if (cell & SingleColour)
            return static_cast<int32_t>(cell >> 1);
        if (cell == 0)
            cell = found(r, g, b);
        if (cell & SingleColour)
            return static_cast<int32_t>(cell >> 1);
        const Group* groups = nullptr;
        uint32_t count = 0;
        listed(r, g, b, cell, groups, count);
        if (narrow_)
            return nearestNarrow(groups, count, r, g, b);
        return nearestWide(groups, count, r, g, b);
    }

    // Asks for the cell of (r, g, b) ahead of its search.
    void Prefetch(int32_t r, int32_t g, int32_t b) const { __builtin_prefetch(&cells_[cellIndex(r, g, b)]); }

    // The grid's memory, in bytes.
    int64_t Bytes() const;

    // Eight colours of a cell's list, component by component, on one cache
    // line; a list of a length not a multiple of eight repeats its last colour.
    struct alignas(64) Group {
        uint8_t Red[8], Green[8], Blue[8];
        int32_t Index[8];
    };

private:
    static constexpr uint32_t SingleColour = 1;
    static constexpr int32_t CellShift = colourgrid::CellShift, PartShift = 5, OuterShift = 6;
    // Cells in Z order (the bits of the three cell coordinates interleaved),
    // so that the cells of nearby colours lie near each other in memory.
    static size_t cellIndex(int32_t r, int32_t g, int32_t b)
    {
        return (colourgrid::CellBits[r] << 2) | (colourgrid::CellBits[g] << 1) | colourgrid::CellBits[b];
    }

    // A block of 32 levels a side: the groups of its cells' lists, found at
    // its first search.
    struct Part {
        std::once_flag Built;
        std::vector<Group> Groups;
        std::vector<std::array<uint32_t, 2>> LongLists;   // first group, groups
    };
    struct Outer;
    static int32_t partIndex(int32_t r, int32_t g, int32_t b)
    {
        constexpr int32_t side = 256 >> PartShift;
        return ((r >> PartShift) * side + (g >> PartShift)) * side + (b >> PartShift);
    }
    // The cell of (r, g, b) once its block's cells are found.
    uint32_t found(int32_t r, int32_t g, int32_t b) const;
    // The groups of a cell that lists several colours: its first group and
    // their number from bit 8 and in bits 1..6, or (bit 7) the place of a
    // longer list among its block's.
    static constexpr uint32_t LongList = 0x80, MostGroups = 63;
    void listed(int32_t r, int32_t g, int32_t b, uint32_t cell, const Group*& groups, uint32_t& count) const
    {
        const int32_t part = partIndex(r, g, b);
        uint32_t first = cell >> 8;
        count = (cell >> 1) & MostGroups;
        if (cell & LongList) {
            count = parts_[part].LongLists[first][1];
            first = parts_[part].LongLists[first][0];
        }
        groups = partGroups_[part] + first;
    }
    // The first of the groups' colours of least rank, with distances in 32
    // bits taken eight at a time in the compiler's vectors (in the widest
    // lanes the code is compiled for): the least distance first, then the
    // least index among the colours of its rank (lists are in index order).
    // (Vectors pass by reference: by value their layout would hang on the
    // processor the code is compiled for.)
    using Lanes = int32_t __attribute__((vector_size(32)));
    using EightBytes = uint8_t __attribute__((vector_size(8)));
    void distances(const Group& group, int32_t r, int32_t g, int32_t b, Lanes& out) const
    {
        EightBytes red, green, blue;
        std::memcpy(&red, group.Red, sizeof red);
        std::memcpy(&green, group.Green, sizeof green);
        std::memcpy(&blue, group.Blue, sizeof blue);
        const Lanes dr = r - __builtin_convertvector(red, Lanes), dg = g - __builtin_convertvector(green, Lanes),
                    db = b - __builtin_convertvector(blue, Lanes);
        out = dr * dr * wNarrow_[0] + dg * dg * wNarrow_[1] + db * db * wNarrow_[2];
    }
    static int32_t least(const Lanes& lanes)
    {
        Lanes v = lanes, w = __builtin_shufflevector(v, v, 4, 5, 6, 7, 0, 1, 2, 3);
        v = v < w ? v : w;
        w = __builtin_shufflevector(v, v, 2, 3, 0, 1, 6, 7, 4, 5);
        v = v < w ? v : w;
        w = __builtin_shufflevector(v, v, 1, 0, 3, 2, 5, 4, 7, 6);
        v = v < w ? v : w;
        return v[0];
    }
    int32_t nearestNarrow(const Group* groups, uint32_t count, int32_t r, int32_t g, int32_t b) const
    {
        const Lanes none = {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX};
        Lanes s, t, index, first;
        distances(groups[0], r, g, b, s);
        std::memcpy(&index, groups[0].Index, sizeof index);
        if (count == 1 && distinctRanks_) {
            first = s == least(s) ? index : none;
            return least(first);
        }
        Lanes smallest = s;
        for (uint32_t k = 1; k < count; ++k) {
            distances(groups[k], r, g, b, t);
            smallest = t < smallest ? t : smallest;
        }
        // The largest distance of the least distance's rank.
        int32_t bound = least(smallest);
        if (!distinctRanks_) {
            const int64_t rank = bound * weights_.Overall / 10000;
            bound = static_cast<int32_t>(std::min<int64_t>(INT32_MAX, ((rank + 1) * 10000 - 1) / weights_.Overall));
        }
        first = s <= bound ? index : none;
        for (uint32_t k = 1; k < count; ++k) {
            distances(groups[k], r, g, b, t);
            std::memcpy(&index, groups[k].Index, sizeof index);
            const Lanes pick = t <= bound ? index : none;
            first = pick < first ? pick : first;
        }
        return least(first);
    }
    // The same with distances in 64 bits, for weights too large for 32.
    int32_t nearestWide(const Group* groups, uint32_t count, int32_t r, int32_t g, int32_t b) const;
    void buildPart(int32_t part) const;
    const std::vector<int32_t>& outerList(int32_t r, int32_t g, int32_t b) const;

    std::vector<int32_t> red_, green_, blue_;
    Weights weights_;
    bool narrow_ = false;   // a distance fits 32 bits
    int32_t wNarrow_[3] = {};
    // Different distances have different ranks: the weights' common factor
    // times the overall weight is at least 10000.
    bool distinctRanks_ = false;
    std::unique_ptr<std::atomic<uint32_t>[]> cells_;
    std::unique_ptr<Part[]> parts_;
    // Each part's groups, where the search finds them among few cache lines.
    std::unique_ptr<const Group*[]> partGroups_;
    std::unique_ptr<Outer[]> outer_;
};
