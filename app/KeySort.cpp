#include "app/KeySort.h"
#include "platform/Numbers.h"
#include "threads/TextHelpers.h"
#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string>
#include <tuple>
#include <unordered_set>

namespace {

// The sort keys of one entry. Each method's "out of order" rule compares these
// lexicographically, so a stable sort gives exactly the order that repeated
// neighbour swaps would.
struct EntryKey {
    int32_t A = 0;
    int32_t B = 0;
    int32_t C = 0;
    const std::string* Text = nullptr;   // compared only where the rule says so
    double Hue = 0;
};

// The two thread numbers of a blend entry, or null when the entry is no blend
// or its blend cannot be followed back to two range threads.
bool BlendThreads(size_t entry, const std::vector<BlendXRef>& keyXRef, const KeySortContext& c,
                  const std::string*& first, const std::string*& second)
{
    if (!c.UseBlends || entry >= keyXRef.size() || keyXRef[entry].Kind != BlendXRef::Blend || !c.RangeBlends ||
        !c.RangeThreads)
        return false;
    const int32_t b = keyXRef[entry].Index;
    if (b < 0 || size_t(b) >= c.RangeBlends->size() || (*c.RangeBlends)[b].Pairs.empty())
        return false;
    const QPoint p = (*c.RangeBlends)[b].Pairs[0];
    const auto& threads = *c.RangeThreads;
    if (p.x() < 0 || p.y() < 0 || size_t(p.x()) >= threads.size() || size_t(p.y()) >= threads.size())
        return false;
    first = &threads[p.x()].Number;
    second = &threads[p.y()].Number;
    return true;
}

EntryKey MakeKey(size_t i, const std::vector<DMCColourData>& used, const std::vector<BlendXRef>& keyXRef,
                 const KeySortContext& c)
{
    EntryKey k;
    const DMCColourData& e = used[i];
    const std::string *first = nullptr, *second = nullptr;
    switch (c.SortMethod) {
    case SortByHue:
        k.Hue = e.Hue;
        break;
    case SortByNumberBlendsMixed:
        if (BlendThreads(i, keyXRef, c, first, second)) {
            k.A = FirstInteger(*first);
            k.B = FirstInteger(*second);
        } else {
            k.A = FirstInteger(e.Number);
        }
        break;
    case SortByNumberBlendsSeparated: {
        // Only a number that is wholly an integer counts here.
        int n = 0;
        if (!platform::TryStrToInt(e.Number, n) || e.Number.find_first_of("xX$") != std::string::npos)
            n = 0;
        k.A = n;
        if (c.UseBlends && BlendThreads(i, keyXRef, c, first, second)) {
            k.B = FirstInteger(*first);
            k.C = FirstInteger(*second);
        }
        if (k.B == 0 && k.C == 0)
            k.Text = &e.Number;
        break;
    }
    default:
        k.A = -e.Count;
        break;
    }
    return k;
}

bool Before(const EntryKey& a, const EntryKey& b, int method)
{
    switch (method) {
    case SortByHue:
        return a.Hue < b.Hue;
    case SortByNumberBlendsMixed:
        return std::tie(a.A, a.B) < std::tie(b.A, b.B);
    case SortByNumberBlendsSeparated:
        if (a.A != b.A)
            return a.A < b.A;
        if (a.A != 0)
            return false;
        if (std::tie(a.B, a.C) != std::tie(b.B, b.C))
            return std::tie(a.B, a.C) < std::tie(b.B, b.C);
        if (a.Text && b.Text)
            return NumberTextBefore(*a.Text, *b.Text);   // as text, in any script
        return false;
    default:
        return a.A < b.A;
    }
}

// Moves the items into the order given (order[k]: the item that goes to
// position k), one cycle of moves after another, without a second copy of
// them: a key of a photograph's raw colours has a million entries.
template <typename T>
void Permute(std::vector<T>& items, std::vector<size_t>& order)
{
    for (size_t k = 0; k < order.size(); ++k) {
        if (order[k] == k)
            continue;
        T held = std::move(items[k]);
        size_t j = k;
        while (order[j] != k) {
            const size_t from = order[j];
            items[j] = std::move(items[from]);
            order[j] = j;
            j = from;
        }
        items[j] = std::move(held);
        order[j] = j;
    }
}

} // namespace

void SortUsedThreads(std::vector<DMCColourData>& usedThreads, std::vector<BlendXRef>& keyXRef,
                     std::vector<BackStitchData>& backStitches, const KeySortContext& context)
{
    if (usedThreads.empty())
        return;
    KeySortContext c = context;
    if (c.SortMethod < SortByNumberBlendsSeparated || c.SortMethod > SortByHue)
        c.SortMethod = SortByCount;
    const size_t start = c.UserSelectsFabricColour ? 1 : 0;
    const size_t n = usedThreads.size();
    if (n > start + 1) {
        std::vector<size_t> order(n);
        std::iota(order.begin(), order.end(), 0);
        if (c.SortMethod == SortByCount) {
            // One whole number per entry, the count's key above the position,
            // sorts as the stable sort does and fastest: a key of a
            // photograph's raw colours has a million entries.
            std::vector<uint64_t> packed;
            packed.reserve(n - start);
            for (size_t i = start; i < n; ++i)
                packed.push_back(uint64_t(uint32_t(MakeKey(i, usedThreads, keyXRef, c).A) ^ 0x80000000u) << 32 | i);
            std::sort(packed.begin(), packed.end());
            for (size_t k = start; k < n; ++k)
                order[k] = size_t(packed[k - start] & 0xFFFFFFFFu);
        } else {
            std::vector<EntryKey> keys(n);
            for (size_t i = start; i < n; ++i)
                keys[i] = MakeKey(i, usedThreads, keyXRef, c);
            std::stable_sort(order.begin() + start, order.end(),
                             [&](size_t a, size_t b) { return Before(keys[a], keys[b], c.SortMethod); });
        }
        if (c.UseBlends && keyXRef.size() == n) {
            std::vector<size_t> xrefOrder = order;
            Permute(keyXRef, xrefOrder);
        }
        Permute(usedThreads, order);
    }
    for (BackStitchData& b : backStitches) {
        b.ThreadIndex = 0;
        for (size_t i = 0; i < n; ++i)
            if (usedThreads[i].Colour == b.Colour) {
                b.ThreadIndex = int32_t(i);
                break;
            }
    }
}

bool MoveFabricToFront(std::vector<DMCColourData>& usedThreads, std::vector<BlendXRef>& keyXRef, bool useBlends,
                       bool userSelectsFabricColour, int32_t selectedFabricColour, bool stitchBackground,
                       const std::vector<DMCColourData>& fabricColours, std::vector<BackStitchData>* backStitches)
{
    if (userSelectsFabricColour)
        return !usedThreads.empty() && usedThreads[0].Colour == selectedFabricColour;
    if (stitchBackground)
        return false;
    std::unordered_set<int32_t> fabrics;
    for (const DMCColourData& f : fabricColours)
        fabrics.insert(f.Colour);
    int best = -1;
    for (size_t i = 0; i < usedThreads.size(); ++i)
        if (fabrics.count(usedThreads[i].Colour) && (best < 0 || usedThreads[i].Count > usedThreads[best].Count))
            best = int(i);
    if (best < 0)
        return false;
    std::rotate(usedThreads.begin(), usedThreads.begin() + best, usedThreads.begin() + best + 1);
    if (useBlends && size_t(best) < keyXRef.size())
        std::rotate(keyXRef.begin(), keyXRef.begin() + best, keyXRef.begin() + best + 1);
    // Each back stitch points at the first entry of its colour again, or at
    // the first entry when none is, as the sort points it.
    if (backStitches) {
        for (BackStitchData& b : *backStitches) {
            b.ThreadIndex = 0;
            for (size_t i = 0; i < usedThreads.size(); ++i)
                if (usedThreads[i].Colour == b.Colour) {
                    b.ThreadIndex = int32_t(i);
                    break;
                }
        }
    }
    return true;
}
