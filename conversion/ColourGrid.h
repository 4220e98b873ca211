#pragma once
// The grid over the colour cube that finds the nearest of a list of colours.
#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <climits>
#include <cstring>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <cstdlib>
#include <type_traits>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

namespace colourgrid {
struct ColourList;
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
// The same moved to their places in a cell's index (red, green, blue), so
// that an index is three reads and two ors.
inline constexpr std::array<std::array<uint32_t, 256>, 3> CellIndexBits = [] {
    std::array<std::array<uint32_t, 256>, 3> bits{};
    for (uint32_t c = 0; c < 256; ++c)
        for (uint32_t k = 0; k < 3; ++k)
            bits[k][c] = CellBits[c] << (2 - k);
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
    // A grid of many colours not asked for in this session is read from
    // the grids kept on disk (GridCache): the first conversion of a range
    // costs about what a later one does. When none is kept for these
    // colours and weights, the grid handed back finds its cells a block at
    // a time as the searches reach them, which costs a first conversion
    // least, while a second is found whole behind it, on one thread at the
    // lowest priority, kept on disk for the sessions after and shared in
    // place of the first once whole.
    // With `keptOnly` a grid neither shared nor kept is not found: none is
    // handed back (a reading ahead of what a conversion will ask for).
    static std::shared_ptr<const ColourGrid> Shared(const std::vector<int32_t>& red, const std::vector<int32_t>& green,
                                                    const std::vector<int32_t>& blue, const Weights& weights,
                                                    bool keptOnly = false);
    // Finds the grids being found whole behind the conversions on the
    // calling thread beside their own, and waits until they are kept (a
    // session's end gives them up instead).
    static void FinishKeeping();
    // Forgets the grids shared so far, as a new session starts without them,
    // once the session before has kept those it was finding (FinishKeeping).
    static void ForgetShared();

    // Finds every cell now, on `workers` threads at most, where the searches
    // would find them a block at a time; stops early when `stop` is set.
    void Complete(int32_t workers, const std::atomic<bool>* stop = nullptr) const;
    // Whether every cell is found: no search finds one again.
    bool Whole() const;
    // The found grid as bytes: its colours and weights, its cells and lists,
    // and a checksum of all of them. Complete() first.
    std::string Serialise() const;
    // A grid from Serialise()'s bytes, for these colours and weights; null
    // when the bytes are not such a grid's (another grid's, damaged, cut
    // short, of another version): every cell and list is checked to name
    // only this grid's colours and lists.
    static std::unique_ptr<ColourGrid> Restore(std::string_view bytes, const std::vector<int32_t>& red,
                                               const std::vector<int32_t>& green, const std::vector<int32_t>& blue,
                                               const Weights& weights);
    // The same read in place: the grid's cells and lists are those of
    // `bytes` (a kept file read into memory), which `owner` keeps and the grid
    // holds as long as it lives, nothing copied; bytes not laid out for
    // that (not aligned) are copied.
    static std::unique_ptr<ColourGrid> Restore(std::shared_ptr<const void> owner, std::string_view bytes,
                                               const std::vector<int32_t>& red, const std::vector<int32_t>& green,
                                               const std::vector<int32_t>& blue, const Weights& weights);
    // The bytes followed by their checksum, as Serialise ends them.
    static std::string WithChecksum(std::string bytes);
    // A number that tells these colours and weights from others, for the
    // name of their grid's file.
    static uint64_t KeyOf(const std::vector<int32_t>& red, const std::vector<int32_t>& green,
                          const std::vector<int32_t>& blue, const Weights& weights);

    int32_t Size() const { return static_cast<int32_t>(red_.size()); }

    // What a run of searches reads, copied out of the grid: a loop that
    // searches stitch after stitch keeps it in its registers instead of
    // reading it from the grid again after every store it makes. Valid as
    // long as its grid.
    class Finder {
    public:
        explicit Finder(const ColourGrid& grid)
            : grid_(&grid), cells_(grid.cells_), colours_(grid.colours_.data()),
              w_{grid.wNarrow_[0], grid.wNarrow_[1], grid.wNarrow_[2]}
        {
        }
        // Of no grid: searches nothing (its owner asks another way).
        Finder() = default;

        // The index of the nearest colour to (r, g, b), each 0..255. May be
        // called from several threads at once.
        int32_t Nearest(int32_t r, int32_t g, int32_t b) const
        {
            return grid_->nearest(cells_, colours_, w_, r, g, b);
        }

        // Asks for the cell of (r, g, b) ahead of its search.
        void Prefetch(int32_t r, int32_t g, int32_t b) const { __builtin_prefetch(&cells_[cellIndex(r, g, b)]); }

    private:
        const ColourGrid* grid_ = nullptr;
        const std::atomic<uint32_t>* cells_ = nullptr;
        const std::array<int32_t, 4>* colours_ = nullptr;
        int32_t w_[3] = {};
    };

    // The index of the nearest colour to (r, g, b), each 0..255. May be
    // called from several threads at once.
    int32_t Nearest(int32_t r, int32_t g, int32_t b) const
    {
        return nearest(cells_, colours_.data(), wNarrow_, r, g, b);
    }

    // Asks for the cell of (r, g, b) ahead of its search.
    void Prefetch(int32_t r, int32_t g, int32_t b) const { __builtin_prefetch(&cells_[cellIndex(r, g, b)]); }

    // The grid's memory, in bytes.
    int64_t Bytes() const;

private:
    // An array of atomics taken zeroed from the system (0 and a null
    // pointer are all bits zero): pages of it never written are never
    // touched, where setting each to zero would make every page fresh.
    template <class T>
    class ZeroedArray {
    public:
        explicit ZeroedArray(size_t count = 0)
            : at_(count > 0 ? static_cast<T*>(std::calloc(count, sizeof(T))) : nullptr)
        {
            static_assert(sizeof(T) == sizeof(typename T::value_type) && std::is_trivially_destructible_v<T>);
            if (count > 0 && !at_)
                throw std::bad_alloc();
        }
        ~ZeroedArray() { std::free(at_); }
        ZeroedArray(ZeroedArray&& other) noexcept : at_(std::exchange(other.at_, nullptr)) {}
        ZeroedArray& operator=(ZeroedArray&& other) noexcept
        {
            std::swap(at_, other.at_);
            return *this;
        }
        T* get() const { return at_; }
        T& operator[](size_t i) const { return at_[i]; }

    private:
        T* at_;
    };
    // A grid whose cells and lists a kept file gives (Restore).
    struct FromKeptFile {};
    ColourGrid(std::vector<int32_t> red, std::vector<int32_t> green, std::vector<int32_t> blue, const Weights& weights,
               FromKeptFile);

    // A cell holds 0 until found, an odd number for the one colour it lists
    // (index * 2 + 1); for two colours p and q (p first) of distinct ranks
    // among fewer than 2^15 colours, (q << 17) + (p << 2) + 2; else, for the
    // list of several colours it shares with other cells, its place among
    // the lists * 4 + 4.
    static constexpr uint32_t SingleColour = 1, TwoColours = 2;
    static constexpr uint32_t PairBits = 15, PairMask = (1u << PairBits) - 1;
    static constexpr int32_t CellShift = colourgrid::CellShift, PartShift = 5, OuterShift = 6;
    // Cells in Z order (the bits of the three cell coordinates interleaved),
    // so that the cells of nearby colours lie near each other in memory.
    // (The components are taken unsigned: their index then needs no sign
    // extension.)
    static size_t cellIndex(int32_t r, int32_t g, int32_t b)
    {
        return colourgrid::CellIndexBits[0][static_cast<uint32_t>(r)] | colourgrid::CellIndexBits[1][static_cast<uint32_t>(g)]
               | colourgrid::CellIndexBits[2][static_cast<uint32_t>(b)];
    }

    // The lists of several colours, in units of 16 bytes. A list is a head
    // and a tail, then for lists of more than two colours (or of two whose
    // ranks may tie) groups of eight colours: their red, green and blue
    // components and their indexes in two halves. A list of two colours p
    // and q (p first) has no groups: q is nearer where Slope . colour +
    // Offset (the distance to p less that to q) is above 0. A list of a
    // length not a multiple of eight repeats its last colour.
    union Unit {
        struct {
            uint32_t Groups;
            int32_t Slope[3];
        } Head;
        struct {
            int32_t Offset;
            int32_t Pair[2];
            int32_t Unused;
        } Tail;
        int16_t Components[8];
        int32_t Indexes[4];
    };
    static constexpr uint32_t UnitsInGroup = 5;
    // Every list met once, in chunks that never move, shared by all the
    // cells that list the same colours.
    struct ListStore {
        static constexpr uint32_t ChunkShift = 14, ChunkMask = (1u << ChunkShift) - 1, MostChunks = 1u << 16;
        std::mutex Lock;   // guards all but the loads of Chunks
        // Taken zeroed from the system: a chunk's place is written only when
        // the chunk is made, and the places never used stay untouched pages.
        ZeroedArray<std::atomic<const Unit*>> Chunks{MostChunks};
        std::vector<std::unique_ptr<Unit[]>> Owned;
        uint32_t Used = 0;   // units placed, chunk by chunk
        std::map<std::vector<int32_t>, uint32_t> Placed;
    };
    // A block of 32 levels a side, whose cells are found at its first search.
    struct Part {
        std::once_flag Built;
    };
    struct Outer;
    using ColourList = colourgrid::ColourList;
    static int32_t partIndex(int32_t r, int32_t g, int32_t b)
    {
        constexpr int32_t side = 256 >> PartShift;
        return ((r >> PartShift) * side + (g >> PartShift)) * side + (b >> PartShift);
    }
    // Nearest's search, on the grid's cells, colours and weights as the
    // caller holds them.
    int32_t nearest(const std::atomic<uint32_t>* cells, const std::array<int32_t, 4>* colours, const int32_t* w,
                    int32_t r, int32_t g, int32_t b) const
    {
        // A cell of one or two colours names them alone, and the colours'
        // components never change: only a list, found by another thread,
        // needs that thread's writes seen (the fence below).
        uint32_t cell = cells[cellIndex(r, g, b)].load(std::memory_order_relaxed);
        if (cell & SingleColour)
            return static_cast<int32_t>(cell >> 1);
        if (cell == 0) {
            cell = found(r, g, b);
            if (cell & SingleColour)
                return static_cast<int32_t>(cell >> 1);
        }
        if (cell & TwoColours) {
            // The second is nearer where its distance is less than the
            // first's; the colours' components lie in a table small enough
            // to stay near, where a list would be a read far away.
            const int32_t* p = colours[(cell >> 2) & PairMask].data();
            const int32_t* q = colours[cell >> (2 + PairBits)].data();
            const int32_t pr = r - p[0], pg = g - p[1], pb = b - p[2], qr = r - q[0], qg = g - q[1], qb = b - q[2];
            const int32_t toP = w[0] * pr * pr + w[1] * pg * pg + w[2] * pb * pb,
                          toQ = w[0] * qr * qr + w[1] * qg * qg + w[2] * qb * qb;
            return static_cast<int32_t>(toQ < toP ? cell >> (2 + PairBits) : (cell >> 2) & PairMask);
        }
        std::atomic_thread_fence(std::memory_order_acquire);
        return nearestInList(cell, r, g, b);
    }
    // The nearest colour among the list a cell of several colours names
    // (its place * 4 + 4), the list's writes seen.
    int32_t nearestInList(uint32_t cell, int32_t r, int32_t g, int32_t b) const
    {
        const uint32_t at = (cell >> 2) - 1;
        const Unit* list = lists_.Chunks[at >> ListStore::ChunkShift].load(std::memory_order_relaxed)
                           + (at & ListStore::ChunkMask);
        if (list[0].Head.Groups == 0) {
            // Two colours: the second is nearer where its distance less the
            // first's, a straight function of the colour, is above 0.
            const int64_t d = int64_t(list[0].Head.Slope[0]) * r + int64_t(list[0].Head.Slope[1]) * g
                              + int64_t(list[0].Head.Slope[2]) * b + list[1].Tail.Offset;
            return d > 0 ? list[1].Tail.Pair[1] : list[1].Tail.Pair[0];
        }
        if (narrow_)
            return nearestNarrow(list + 2, list[0].Head.Groups, r, g, b);
        return nearestWide(list + 2, list[0].Head.Groups, r, g, b);
    }
    // The cell of (r, g, b) once its block's cells are found.
    uint32_t found(int32_t r, int32_t g, int32_t b) const;
    // The first of the groups' colours of least rank, with distances in 32
    // bits taken eight at a time in the compiler's vectors (in the widest
    // lanes the code is compiled for): the least distance first, then the
    // least index among the colours of its rank (lists are in index order).
    // (Vectors pass by reference: by value their layout would hang on the
    // processor the code is compiled for.)
    using Lanes = int32_t __attribute__((vector_size(32)));
    using Components = int16_t __attribute__((vector_size(16)));
    void distances(const Unit* group, int32_t r, int32_t g, int32_t b, Lanes& out) const
    {
        Components red, green, blue;
        std::memcpy(&red, group[0].Components, sizeof red);
        std::memcpy(&green, group[1].Components, sizeof green);
        std::memcpy(&blue, group[2].Components, sizeof blue);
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
    static void indexes(const Unit* group, Lanes& out)
    {
        std::memcpy(&out, group[3].Indexes, sizeof group[3].Indexes);
        std::memcpy(reinterpret_cast<char*>(&out) + sizeof group[3].Indexes, group[4].Indexes, sizeof group[4].Indexes);
    }
    int32_t nearestNarrow(const Unit* groups, uint32_t count, int32_t r, int32_t g, int32_t b) const
    {
        const Lanes none = {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX};
        Lanes s, t, index, first;
        distances(groups, r, g, b, s);
        indexes(groups, index);
        if (count == 1 && distinctRanks_) {
            first = s == least(s) ? index : none;
            return least(first);
        }
        Lanes smallest = s;
        for (uint32_t k = 1; k < count; ++k) {
            distances(groups + k * UnitsInGroup, r, g, b, t);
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
            distances(groups + k * UnitsInGroup, r, g, b, t);
            indexes(groups + k * UnitsInGroup, index);
            const Lanes pick = t <= bound ? index : none;
            first = pick < first ? pick : first;
        }
        return least(first);
    }
    // The same with distances in 64 bits, for weights too large for 32.
    int32_t nearestWide(const Unit* groups, uint32_t count, int32_t r, int32_t g, int32_t b) const;
    // The place of a list, placed now if it is new (the store's lock held).
    uint32_t place(const std::vector<int32_t>& list) const;
    void buildPart(int32_t part) const;
    const ColourList& outerList(int32_t r, int32_t g, int32_t b) const;

    std::vector<int32_t> red_, green_, blue_;
    Weights weights_;
    bool narrow_ = false;   // a distance fits 32 bits
    int32_t wNarrow_[3] = {};
    // The colours' components, one colour to a row (the fourth unused).
    std::vector<std::array<int32_t, 4>> colours_;
    // Cells of two colours hold the pair.
    bool pairsInCells_ = false;
    // Different distances have different ranks: the weights' common factor
    // times the overall weight is at least 10000.
    bool distinctRanks_ = false;
    // The cells: this grid's own (zeroed: not found), or a kept file's read in place.
    ZeroedArray<std::atomic<uint32_t>> ownCells_;
    std::atomic<uint32_t>* cells_ = nullptr;
    // What holds the kept file's bytes a restored grid reads in place.
    std::shared_ptr<const void> kept_;
    int64_t keptListBytes_ = 0;
    std::unique_ptr<Part[]> parts_;
    mutable std::atomic<int32_t> partsFound_{0};
    mutable ListStore lists_;
    std::unique_ptr<Outer[]> outer_;
};
