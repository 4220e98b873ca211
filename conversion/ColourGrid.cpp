#include "conversion/ColourGrid.h"
#include <algorithm>
#include <array>
#include <climits>
#include <map>
#include <numeric>

namespace {
// Colours that the search measures with each other: the first few of a
// block's list in order of their farthest distance from the block. A colour
// that one of them is nearer to than it everywhere in the block is dropped.
constexpr size_t Rivals = 4;

struct Box {
    int32_t Lo[3];
    int32_t Side;
};
} // namespace

// A block of 64 levels a side: the colours that may be nearest to some colour of it.
struct ColourGrid::Outer {
    std::once_flag Built;
    std::vector<int32_t> List;
};

namespace {
// What a list narrows with: the colours' components and the weights.
struct Narrowing {
    const int32_t *Red, *Green, *Blue;
    int64_t W[3];
    int64_t Overall;
    std::vector<int64_t> Far;
    std::vector<size_t> Order;

    // The farthest and nearest weighted squared distances of colour m from the box.
    int64_t far(const Box& box, int32_t m) const
    {
        const int32_t c[3] = {Red[m], Green[m], Blue[m]};
        int64_t s = 0;
        for (int k = 0; k < 3; ++k) {
            const int64_t reach = std::max(c[k] - box.Lo[k], box.Lo[k] + box.Side - 1 - c[k]);
            s += W[k] * reach * reach;
        }
        return s;
    }
    int64_t near(const Box& box, int32_t m) const
    {
        const int32_t c[3] = {Red[m], Green[m], Blue[m]};
        int64_t s = 0;
        for (int k = 0; k < 3; ++k) {
            const int64_t hi = box.Lo[k] + box.Side - 1;
            const int64_t gap = c[k] < box.Lo[k] ? box.Lo[k] - c[k] : (c[k] > hi ? c[k] - hi : 0);
            s += W[k] * gap * gap;
        }
        return s;
    }
    // Whether colour u is nearer than colour t (or as near and first) to
    // every colour of the box. t's distance less u's is, for each component,
    // a straight line in that component, least at one end of the box.
    bool beats(const Box& box, int32_t u, int32_t t) const
    {
        const int32_t cu[3] = {Red[u], Green[u], Blue[u]}, ct[3] = {Red[t], Green[t], Blue[t]};
        int64_t least = 0;
        for (int k = 0; k < 3; ++k) {
            const int64_t a = cu[k] - ct[k];
            const int64_t q = a >= 0 ? box.Lo[k] : box.Lo[k] + box.Side - 1;
            least += W[k] * a * (2 * q - ct[k] - cu[k]);
        }
        // Ranks truncate: u after t wins only where its rank is smaller,
        // which a difference of 10000 / Overall distances makes certain.
        return u < t ? least >= 0 : least >= (10000 + Overall - 1) / Overall;
    }

    // The colours of `from` that may be nearest to some colour of the box,
    // in their order, into `to`.
    void narrow(const Box& box, const std::vector<int32_t>& from, std::vector<int32_t>& to)
    {
        to.clear();
        if (from.empty())
            return;
        Far.resize(from.size());
        int64_t bound = INT64_MAX;
        for (size_t i = 0; i < from.size(); ++i) {
            Far[i] = far(box, from[i]);
            bound = std::min(bound, Far[i]);
        }
        // Some colour is at most `bound` from every colour of the box: a
        // colour whose rank is above that distance's everywhere in it is never nearest.
        bound = ((bound * Overall / 10000 + 1) * 10000 - 1) / Overall;
        const size_t rivals = std::min(Rivals, from.size());
        Order.resize(from.size());
        std::iota(Order.begin(), Order.end(), size_t(0));
        std::partial_sort(Order.begin(), Order.begin() + rivals, Order.end(),
                          [this](size_t a, size_t b) { return Far[a] < Far[b]; });
        for (size_t i = 0; i < from.size(); ++i) {
            const int32_t t = from[i];
            if (near(box, t) > bound)
                continue;
            bool beaten = false;
            for (size_t j = 0; j < rivals && !beaten; ++j)
                beaten = from[Order[j]] != t && beats(box, from[Order[j]], t);
            if (!beaten)
                to.push_back(t);
        }
    }
};

struct SharedGrids {
    std::mutex Lock;
    // The grids asked for last, the latest first: a range's threads and its
    // threads with blends, and the range before.
    std::vector<std::shared_ptr<const ColourGrid>> Recent;
    struct Key {
        std::vector<int32_t> Red, Green, Blue;
        ColourGrid::Weights Weights;
    };
    std::vector<Key> Keys;
};
constexpr size_t KeptGrids = 4;
} // namespace

ColourGrid::ColourGrid(std::vector<int32_t> red, std::vector<int32_t> green, std::vector<int32_t> blue,
                       const Weights& weights)
    : red_(std::move(red)), green_(std::move(green)), blue_(std::move(blue)), weights_(weights),
      narrow_(65025 * (weights.Red + weights.Green + weights.Blue) <= INT32_MAX),
      wNarrow_{static_cast<int32_t>(weights.Red), static_cast<int32_t>(weights.Green), static_cast<int32_t>(weights.Blue)},
      cells_(new std::atomic<uint32_t>[size_t(1) << (3 * (8 - CellShift))]),
      parts_(new Part[size_t(1) << (3 * (8 - PartShift))]),
      partGroups_(new const Group*[size_t(1) << (3 * (8 - PartShift))]()), outer_(new Outer[size_t(1) << (3 * (8 - OuterShift))])
{
    distinctRanks_ = std::gcd(std::gcd(weights.Red, weights.Green), weights.Blue) * weights.Overall >= 10000;
    for (size_t i = 0; i < size_t(1) << (3 * (8 - CellShift)); ++i)
        cells_[i].store(0, std::memory_order_relaxed);
}

ColourGrid::~ColourGrid() = default;

std::shared_ptr<const ColourGrid> ColourGrid::Shared(const std::vector<int32_t>& red,
                                                     const std::vector<int32_t>& green,
                                                     const std::vector<int32_t>& blue, const Weights& weights)
{
    static SharedGrids shared;
    const std::lock_guard<std::mutex> lock(shared.Lock);
    for (size_t i = 0; i < shared.Keys.size(); ++i) {
        const SharedGrids::Key& key = shared.Keys[i];
        if (key.Weights == weights && key.Red == red && key.Green == green && key.Blue == blue) {
            std::shared_ptr<const ColourGrid> grid = shared.Recent[i];
            std::rotate(shared.Recent.begin(), shared.Recent.begin() + i, shared.Recent.begin() + i + 1);
            std::rotate(shared.Keys.begin(), shared.Keys.begin() + i, shared.Keys.begin() + i + 1);
            return grid;
        }
    }
    auto grid = std::make_shared<const ColourGrid>(red, green, blue, weights);
    shared.Recent.insert(shared.Recent.begin(), grid);
    shared.Keys.insert(shared.Keys.begin(), {red, green, blue, weights});
    if (shared.Recent.size() > KeptGrids) {
        shared.Recent.pop_back();
        shared.Keys.pop_back();
    }
    return grid;
}

int64_t ColourGrid::Bytes() const
{
    int64_t bytes = int64_t(sizeof(uint32_t)) << (3 * (8 - CellShift));
    for (size_t p = 0; p < size_t(1) << (3 * (8 - PartShift)); ++p)
        bytes += int64_t(parts_[p].Groups.capacity() * sizeof(Group));
    for (size_t o = 0; o < size_t(1) << (3 * (8 - OuterShift)); ++o)
        bytes += int64_t(outer_[o].List.capacity() * sizeof(int32_t));
    return bytes;
}

const std::vector<int32_t>& ColourGrid::outerList(int32_t r, int32_t g, int32_t b) const
{
    const int32_t side = 256 >> OuterShift;
    Outer& outer = outer_[size_t(((r >> OuterShift) * side + (g >> OuterShift)) * side + (b >> OuterShift))];
    std::call_once(outer.Built, [&] {
        std::vector<int32_t> every(red_.size());
        std::iota(every.begin(), every.end(), 0);
        Narrowing narrowing{red_.data(), green_.data(), blue_.data(), {weights_.Red, weights_.Green, weights_.Blue},
                            weights_.Overall, {}, {}};
        const Box box{{r >> OuterShift << OuterShift, g >> OuterShift << OuterShift, b >> OuterShift << OuterShift},
                      1 << OuterShift};
        narrowing.narrow(box, every, outer.List);
    });
    return outer.List;
}

void ColourGrid::buildPart(int32_t part) const
{
    const int32_t side = 256 >> PartShift;
    const int32_t r0 = part / (side * side) << PartShift, g0 = part / side % side << PartShift,
                  b0 = part % side << PartShift;
    const std::vector<int32_t>& outer = outerList(r0, g0, b0);
    Part& p = parts_[part];
    Narrowing narrowing{red_.data(), green_.data(), blue_.data(), {weights_.Red, weights_.Green, weights_.Blue},
                        weights_.Overall, {}, {}};
    // Lists met before in this block share their groups.
    std::map<std::vector<int32_t>, uint32_t> placed;
    std::vector<std::pair<size_t, uint32_t>> cells;
    auto place = [&](const Box& box, const std::vector<int32_t>& list) {
        const size_t at = cellIndex(box.Lo[0], box.Lo[1], box.Lo[2]);
        if (list.size() == 1) {
            cells.emplace_back(at, uint32_t(list[0]) << 1 | SingleColour);
            return;
        }
        const uint32_t groups = uint32_t(list.size() + 7) / 8;
        auto [it, added] = placed.try_emplace(list, uint32_t(p.Groups.size()));
        if (added) {
            for (uint32_t k = 0; k < groups; ++k) {
                Group group;
                for (uint32_t l = 0; l < 8; ++l) {
                    const int32_t m = list[std::min<size_t>(8 * k + l, list.size() - 1)];
                    group.Red[l] = static_cast<uint8_t>(red_[m]);
                    group.Green[l] = static_cast<uint8_t>(green_[m]);
                    group.Blue[l] = static_cast<uint8_t>(blue_[m]);
                    group.Index[l] = m;
                }
                p.Groups.push_back(group);
            }
        }
        if (groups <= MostGroups) {
            cells.emplace_back(at, it->second << 8 | groups << 1);
        } else {
            cells.emplace_back(at, uint32_t(p.LongLists.size()) << 8 | LongList);
            p.LongLists.push_back({it->second, groups});
        }
    };
    // Each block's list narrowed from the list of the block around it, down to the cells.
    std::vector<int32_t> lists[PartShift - CellShift + 1];
    auto descend = [&](auto& self, const Box& box, int32_t depth, const std::vector<int32_t>& from) -> void {
        narrowing.narrow(box, from, lists[depth]);
        if (box.Side == 1 << CellShift)
            return place(box, lists[depth]);
        const int32_t half = box.Side / 2;
        for (int32_t i = 0; i < 8; ++i)
            self(self, Box{{box.Lo[0] + (i >> 2) * half, box.Lo[1] + ((i >> 1) & 1) * half, box.Lo[2] + (i & 1) * half}, half},
                 depth + 1, lists[depth]);
    };
    descend(descend, Box{{r0, g0, b0}, 1 << PartShift}, 0, outer);
    // The groups are complete before any cell names them.
    partGroups_[part] = p.Groups.data();
    for (const auto& [at, cell] : cells)
        cells_[at].store(cell, std::memory_order_release);
}

uint32_t ColourGrid::found(int32_t r, int32_t g, int32_t b) const
{
    const int32_t part = partIndex(r, g, b);
    std::call_once(parts_[part].Built, [&] { buildPart(part); });
    return cells_[cellIndex(r, g, b)].load(std::memory_order_acquire);
}

int32_t ColourGrid::nearestWide(const Group* groups, uint32_t count, int32_t r, int32_t g, int32_t b) const
{
    int64_t best = INT64_MAX;
    int32_t index = 0;
    for (uint32_t k = 0; k < count; ++k)
        for (int l = 0; l < 8; ++l) {
            const int64_t dr = r - groups[k].Red[l], dg = g - groups[k].Green[l], db = b - groups[k].Blue[l];
            const int64_t rank =
                (dr * dr * weights_.Red + dg * dg * weights_.Green + db * db * weights_.Blue) * weights_.Overall / 10000;
            if (rank < best || (rank == best && groups[k].Index[l] < index)) {
                best = rank;
                index = groups[k].Index[l];
            }
        }
    return index;
}
