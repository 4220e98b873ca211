#include "conversion/ColourGrid.h"
#include "conversion/GridCache.h"
#include "conversion/Processors.h"
#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <exception>
#include <map>
#include <numeric>
#include <cstring>
#include <stdexcept>
#include <thread>
#include <QDir>
#include <QString>
#ifdef __linux__
#include <sys/resource.h>
#include <unistd.h>
#endif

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

// A list of colours, component by component, with their indexes; eight
// places past the end repeat the last colour, so that vector loops may take
// eight at a time.
struct colourgrid::ColourList {
    std::vector<int32_t> Red, Green, Blue, Index;
    size_t Size = 0;

    void Clear()
    {
        Size = 0;
        for (auto* v : {&Red, &Green, &Blue, &Index})
            v->clear();
    }
    void Add(int32_t r, int32_t g, int32_t b, int32_t index)
    {
        Red.push_back(r);
        Green.push_back(g);
        Blue.push_back(b);
        Index.push_back(index);
        ++Size;
    }
    void Pad()
    {
        for (size_t i = 0; i < 8 && Size > 0; ++i)
            Add(Red[Size - 1], Green[Size - 1], Blue[Size - 1], Index[Size - 1]), --Size;
    }
};

// A block of 64 levels a side: the colours that may be nearest to some colour of it.
struct ColourGrid::Outer {
    std::once_flag Built;
    ColourList List;
};

namespace {
using Lanes = int32_t __attribute__((vector_size(32)));

// What a list narrows with.
struct Narrowing {
    int64_t W[3];
    int64_t Overall;
    // Distances in 32 bits (vector lanes) for weights that keep them there.
    bool Narrow;
    std::vector<int64_t> Far;
    std::vector<int32_t> Far32, Keep;

    // The farthest and nearest weighted squared distances of colour i of the list from the box.
    int64_t far(const Box& box, const colourgrid::ColourList& list, size_t i) const
    {
        const int32_t c[3] = {list.Red[i], list.Green[i], list.Blue[i]};
        int64_t s = 0;
        for (int k = 0; k < 3; ++k) {
            const int64_t reach = std::max(c[k] - box.Lo[k], box.Lo[k] + box.Side - 1 - c[k]);
            s += W[k] * reach * reach;
        }
        return s;
    }
    int64_t near(const Box& box, const colourgrid::ColourList& list, size_t i) const
    {
        const int32_t c[3] = {list.Red[i], list.Green[i], list.Blue[i]};
        int64_t s = 0;
        for (int k = 0; k < 3; ++k) {
            const int64_t hi = box.Lo[k] + box.Side - 1;
            const int64_t gap = c[k] < box.Lo[k] ? box.Lo[k] - c[k] : (c[k] > hi ? c[k] - hi : 0);
            s += W[k] * gap * gap;
        }
        return s;
    }
    // Whether colour u of the list is nearer than colour t (or as near and
    // first) to every colour of the box. t's distance less u's is, for each
    // component, a straight line in that component, least at one end of the box.
    bool beats(const Box& box, const colourgrid::ColourList& list, size_t u, size_t t) const
    {
        int64_t least = 0;
        const int32_t cu[3] = {list.Red[u], list.Green[u], list.Blue[u]}, ct[3] = {list.Red[t], list.Green[t], list.Blue[t]};
        for (int k = 0; k < 3; ++k) {
            const int64_t a = cu[k] - ct[k];
            const int64_t q = a >= 0 ? box.Lo[k] : box.Lo[k] + box.Side - 1;
            least += W[k] * a * (2 * q - ct[k] - cu[k]);
        }
        return beaten(least, list.Index[u], list.Index[t]);
    }
    // Ranks truncate: u after t wins only where its rank is smaller, which a
    // difference of 10000 / Overall distances makes certain.
    int64_t lead() const { return (10000 + Overall - 1) / Overall; }
    bool beaten(int64_t least, int32_t u, int32_t t) const { return u < t ? least >= 0 : least >= lead(); }
    // The largest distance of the rank of `far`: some colour of the list is
    // at most `far` from every colour of the box, so a colour farther than
    // that everywhere in it is never nearest.
    int64_t rankBound(int64_t far) const { return ((far * Overall / 10000 + 1) * 10000 - 1) / Overall; }

    // The colours of `from` that may be nearest to some colour of the box,
    // in their order, into `to`: those not farther everywhere in the box than
    // the colour whose farthest distance is least, and not beaten everywhere
    // by one of the few colours of least farthest distance (Rivals).
    void narrow(const Box& box, const colourgrid::ColourList& from, colourgrid::ColourList& to)
    {
        to.Clear();
        if (from.Size > 0 && Narrow)
            narrowInLanes(box, from);
        else if (from.Size > 0)
            narrowOneByOne(box, from);
        for (size_t i = 0; i < from.Size; ++i)
            if (Keep[i] != 0)
                to.Add(from.Red[i], from.Green[i], from.Blue[i], from.Index[i]);
        to.Pad();
    }
    void rivals(const std::vector<int64_t>& far, size_t n, size_t chosen[Rivals], size_t& count) const
    {
        count = 0;
        for (size_t i = 0; i < n; ++i) {
            size_t at = count < Rivals ? count++ : Rivals;
            while (at > 0 && far[i] < far[chosen[at - 1]]) {
                if (at < Rivals)
                    chosen[at] = chosen[at - 1];
                --at;
            }
            if (at < Rivals)
                chosen[at] = i;
        }
    }
    void narrowOneByOne(const Box& box, const colourgrid::ColourList& from)
    {
        Far.resize(from.Size);
        Keep.assign(from.Size, 0);
        int64_t bound = INT64_MAX;
        for (size_t i = 0; i < from.Size; ++i)
            bound = std::min(bound, Far[i] = far(box, from, i));
        bound = rankBound(bound);
        size_t chosen[Rivals], count = 0;
        rivals(Far, from.Size, chosen, count);
        for (size_t i = 0; i < from.Size; ++i) {
            bool beatenHere = near(box, from, i) > bound;
            for (size_t j = 0; j < count && !beatenHere; ++j)
                beatenHere = chosen[j] != i && from.Index[chosen[j]] != from.Index[i] && beats(box, from, chosen[j], i);
            Keep[i] = !beatenHere;
        }
    }
    void narrowInLanes(const Box& box, const colourgrid::ColourList& from);
};

// Narrowing::narrow for weights whose distances fit 32 bits, eight colours
// at a time in the widest vector lanes the processor has: the farthest
// distances (their least returned), then which colours to keep.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
int32_t farLanes(const Box& box, const int32_t w[3], const colourgrid::ColourList& from, int32_t* far)
{
    const size_t blocks = (from.Size + 7) / 8;
    const int32_t* component[3] = {from.Red.data(), from.Green.data(), from.Blue.data()};
    Lanes least = Lanes{} + INT32_MAX;
    for (size_t block = 0; block < blocks; ++block) {
        Lanes s = {};
        for (int k = 0; k < 3; ++k) {
            Lanes c;
            std::memcpy(&c, component[k] + 8 * block, sizeof c);
            const Lanes toLow = c - box.Lo[k], toHigh = box.Lo[k] + box.Side - 1 - c;
            const Lanes reach = toLow > toHigh ? toLow : toHigh;
            s += w[k] * reach * reach;
        }
        std::memcpy(far + 8 * block, &s, sizeof s);
        least = s < least ? s : least;
    }
    int32_t smallest = INT32_MAX;
    for (int l = 0; l < 8; ++l)
        smallest = std::min(smallest, least[l]);
    return smallest;
}

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
void keepLanes(const Box& box, const int32_t w[3], const colourgrid::ColourList& from, int32_t* keep, int32_t bound,
               const size_t* chosen, size_t count, int32_t lead)
{
    const size_t blocks = (from.Size + 7) / 8;
    const int32_t lo[3] = {box.Lo[0], box.Lo[1], box.Lo[2]},
                  hi[3] = {lo[0] + box.Side - 1, lo[1] + box.Side - 1, lo[2] + box.Side - 1};
    const int32_t* component[3] = {from.Red.data(), from.Green.data(), from.Blue.data()};
    for (size_t block = 0; block < blocks; ++block) {
        Lanes c[3], index, near = {};
        std::memcpy(&index, from.Index.data() + 8 * block, sizeof index);
        for (int k = 0; k < 3; ++k) {
            std::memcpy(&c[k], component[k] + 8 * block, sizeof c[k]);
            const Lanes zero = {}, below = lo[k] - c[k], above = c[k] - hi[k];
            const Lanes gap = (below > zero ? below : zero) + (above > zero ? above : zero);
            near += w[k] * gap * gap;
        }
        Lanes kept = near <= bound;
        for (size_t j = 0; j < count; ++j) {
            const size_t u = chosen[j];
            Lanes least = {};
            for (int k = 0; k < 3; ++k) {
                const int32_t cu = component[k][u];
                const Lanes a = cu - c[k];
                const Lanes q = a >= 0 ? Lanes{} + lo[k] : Lanes{} + hi[k];
                least += w[k] * a * (2 * q - c[k] - cu);
            }
            const int32_t iu = from.Index[u];
            const Lanes zero = {};
            kept &= ~(index > iu ? least >= 0 : (index < iu ? least >= lead : zero));
        }
        std::memcpy(keep + 8 * block, &kept, sizeof kept);
    }
}

void Narrowing::narrowInLanes(const Box& box, const colourgrid::ColourList& from)
{
    const size_t n = from.Size, padded = (n + 7) / 8 * 8;
    Far32.resize(padded);
    Keep.resize(padded);
    const int32_t w[3] = {static_cast<int32_t>(W[0]), static_cast<int32_t>(W[1]), static_cast<int32_t>(W[2])};
    const int32_t bound = farLanes(box, w, from, Far32.data());
    Far.assign(Far32.begin(), Far32.begin() + n);
    size_t chosen[Rivals], count = 0;
    rivals(Far, n, chosen, count);
    keepLanes(box, w, from, Keep.data(), static_cast<int32_t>(std::min<int64_t>(rankBound(bound), INT32_MAX)), chosen,
              count, static_cast<int32_t>(std::min<int64_t>(lead(), INT32_MAX)));
}

Narrowing narrowingFor(const ColourGrid::Weights& w)
{
    // 130050 = 255 * 510: the largest term of a difference of two distances.
    return Narrowing{{w.Red, w.Green, w.Blue}, w.Overall, 130050 * (w.Red + w.Green + w.Blue) <= INT32_MAX, {}, {}, {}};
}

struct SharedGrids {
    std::mutex Lock;
    // The grids asked for last, the latest first: a range's threads and its
    // threads with blends.
    std::vector<std::shared_ptr<const ColourGrid>> Recent;
    struct Key {
        std::vector<int32_t> Red, Green, Blue;
        ColourGrid::Weights Weights;
        bool operator==(const Key&) const = default;
    };
    std::vector<Key> Keys;
    // A grid being found whole behind the conversions, to be kept in Folder
    // and shared in place of the one the conversions find a block at a time.
    struct Keeping {
        Key For;
        QString Folder;
        std::shared_ptr<const ColourGrid> Whole;
        std::once_flag Kept;
    };
    // The threads finding grids whole, and what ends them early.
    std::vector<std::pair<std::thread, std::shared_ptr<Keeping>>> Keepers;
    std::atomic<bool> Stop{false};

    // The program's end gives up the grids not yet whole: it waits only for
    // a block of cells each, or a file being written.
    ~SharedGrids()
    {
        Stop.store(true, std::memory_order_relaxed);
        std::vector<std::pair<std::thread, std::shared_ptr<Keeping>>> keepers;
        {
            const std::lock_guard<std::mutex> lock(Lock);
            keepers.swap(Keepers);
        }
        for (auto& keeper : keepers)
            keeper.first.join();
    }
};
constexpr size_t KeptGrids = 2;
} // namespace

ColourGrid::ColourGrid(std::vector<int32_t> red, std::vector<int32_t> green, std::vector<int32_t> blue,
                       const Weights& weights, FromKeptFile)
    : red_(std::move(red)), green_(std::move(green)), blue_(std::move(blue)), weights_(weights),
      narrow_(65025 * (weights.Red + weights.Green + weights.Blue) <= INT32_MAX),
      wNarrow_{static_cast<int32_t>(weights.Red), static_cast<int32_t>(weights.Green), static_cast<int32_t>(weights.Blue)},
      parts_(new Part[size_t(1) << (3 * (8 - PartShift))]), outer_(new Outer[size_t(1) << (3 * (8 - OuterShift))])
{
    distinctRanks_ = std::gcd(std::gcd(weights.Red, weights.Green), weights.Blue) * weights.Overall >= 10000;
    pairsInCells_ = distinctRanks_ && narrow_ && red_.size() <= PairMask + 1;
    colours_.resize(red_.size());
    for (size_t i = 0; i < red_.size(); ++i)
        colours_[i] = {red_[i], green_[i], blue_[i], 0};
}

ColourGrid::ColourGrid(std::vector<int32_t> red, std::vector<int32_t> green, std::vector<int32_t> blue,
                       const Weights& weights)
    : ColourGrid(std::move(red), std::move(green), std::move(blue), weights, FromKeptFile())
{
    // Every cell 0, not found.
    ownCells_ = ZeroedArray<std::atomic<uint32_t>>(size_t(1) << (3 * (8 - CellShift)));
    cells_ = ownCells_.get();
}

ColourGrid::~ColourGrid() = default;

namespace {
SharedGrids& sharedGrids()
{
    static SharedGrids shared;
    return shared;
}
void keepWhole(const std::shared_ptr<SharedGrids::Keeping>& keeping);
} // namespace

std::shared_ptr<const ColourGrid> ColourGrid::Shared(const std::vector<int32_t>& red,
                                                     const std::vector<int32_t>& green,
                                                     const std::vector<int32_t>& blue, const Weights& weights,
                                                     bool keptOnly)
{
    SharedGrids& shared = sharedGrids();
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
    // A grid of few colours is found quicker than it is read, a block at a
    // time as the searches reach it.
    const bool worthKeeping = red.size() >= gridcache::KeptFromColours;
    std::shared_ptr<const ColourGrid> grid = worthKeeping ? gridcache::Find(red, green, blue, weights) : nullptr;
    if (!grid && keptOnly)
        return nullptr;
    SharedGrids::Key key{red, green, blue, weights};
    if (!grid) {
        grid = std::make_shared<const ColourGrid>(red, green, blue, weights);
        if (worthKeeping) {
            try {
                auto keeping = std::make_shared<SharedGrids::Keeping>();
                keeping->For = key;
                keeping->Folder = gridcache::Folder();
                QDir().mkpath(keeping->Folder);
                keeping->Whole = std::make_shared<const ColourGrid>(red, green, blue, weights);
                std::thread keeper(keepWhole, keeping);
                shared.Keepers.emplace_back(std::move(keeper), std::move(keeping));
            } catch (...) {
                // No memory or thread to be had: the next session finds the grid again.
            }
        }
    }
    shared.Recent.insert(shared.Recent.begin(), grid);
    shared.Keys.insert(shared.Keys.begin(), std::move(key));
    if (shared.Recent.size() > KeptGrids) {
        shared.Recent.pop_back();
        shared.Keys.pop_back();
    }
    return grid;
}

namespace {
// Finds the grid whole on the calling thread (beside any other thread
// finding the same), then keeps and shares it once.
void finishWhole(SharedGrids::Keeping& keeping, const std::atomic<bool>* stop)
{
    // One thread: no helpers, which would take address space and processors
    // beside the conversion's own threads.
    keeping.Whole->Complete(1, stop);
    if (!keeping.Whole->Whole())
        return;
    std::call_once(keeping.Kept, [&keeping] {
        const SharedGrids::Key& key = keeping.For;
        gridcache::Keep(*keeping.Whole, key.Red, key.Green, key.Blue, key.Weights, keeping.Folder);
        SharedGrids& shared = sharedGrids();
        const std::lock_guard<std::mutex> lock(shared.Lock);
        for (size_t i = 0; i < shared.Keys.size(); ++i)
            if (shared.Keys[i] == key)
                shared.Recent[i] = keeping.Whole;
    });
}

void keepWhole(const std::shared_ptr<SharedGrids::Keeping>& keeping)
{
#ifdef __linux__
    // The lowest priority: a conversion running beside it keeps its processors.
    setpriority(PRIO_PROCESS, id_t(gettid()), 19);
#endif
    const conversion::BehindWork behind;
    try {
        finishWhole(*keeping, &sharedGrids().Stop);
    } catch (...) {
        // Memory refused: the grid shared finds its cells itself, and the
        // next session finds it again.
    }
}
} // namespace

void ColourGrid::FinishKeeping()
{
    SharedGrids& shared = sharedGrids();
    for (;;) {
        std::vector<std::pair<std::thread, std::shared_ptr<SharedGrids::Keeping>>> keepers;
        {
            const std::lock_guard<std::mutex> lock(shared.Lock);
            keepers.swap(shared.Keepers);
        }
        if (keepers.empty())
            return;
        // The waiting thread finds what is left itself, at its own priority:
        // a keeper at the lowest may get next to no time on a busy machine.
        for (auto& [keeper, keeping] : keepers) {
            try {
                finishWhole(*keeping, nullptr);
            } catch (...) {
            }
            keeper.join();
        }
    }
}

void ColourGrid::ForgetShared()
{
    FinishKeeping();
    SharedGrids& shared = sharedGrids();
    const std::lock_guard<std::mutex> lock(shared.Lock);
    shared.Recent.clear();
    shared.Keys.clear();
}

bool ColourGrid::Whole() const
{
    return partsFound_.load(std::memory_order_acquire) == 1 << (3 * (8 - PartShift));
}

void ColourGrid::Complete(int32_t workers, const std::atomic<bool>* stop) const
{
    const int32_t parts = 1 << (3 * (8 - PartShift));
    std::atomic<int32_t> next{0};
    std::exception_ptr failure;
    std::mutex failureLock;
    auto work = [&] {
        try {
            for (int32_t part; (part = next.fetch_add(1, std::memory_order_relaxed)) < parts
                               && !(stop && stop->load(std::memory_order_relaxed));)
                std::call_once(parts_[part].Built, [&] { buildPart(part); });
        } catch (...) {
            const std::lock_guard<std::mutex> lock(failureLock);
            failure = std::current_exception();
            next.store(parts, std::memory_order_relaxed);
        }
    };
    std::vector<std::thread> helpers;
    for (int32_t w = 1; w < workers; ++w) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break;   // no more threads to be had: those there are find the cells
        }
    }
    work();
    for (std::thread& helper : helpers)
        helper.join();
    if (failure)
        std::rethrow_exception(failure);
}

namespace {
// The kept grid's layout: these bytes, then its numbers as the machine holds
// them (told by the order mark), then a checksum of all before it.
constexpr char GridMagic[8] = {'C', 'C', 'G', 'R', 'I', 'D', '\0', '\2'};
constexpr uint32_t OrderMark = 0x01020304;

// Tells damaged bytes from the bytes written: no defence against a file made
// to deceive, which the checks of every cell and list are.
uint64_t gridChecksum(const char* data, size_t size, uint64_t seed)
{
    // Four lanes a 32-byte step, so that a grid of several megabytes is
    // summed in a few milliseconds.
    uint64_t lanes[4] = {seed ^ (size * 0x9E3779B97F4A7C15ull), seed + 0x632BE59BD9B4E019ull, ~seed, seed * 3 + 1};
    auto step = [](uint64_t& h, uint64_t word) {
        h ^= word * 0x87C37B91114253D5ull;
        h = std::rotl(h, 31) * 0x4CF5AD432745937Full;
    };
    size_t at = 0;
    for (; at + 32 <= size; at += 32)
        for (int lane = 0; lane < 4; ++lane) {
            uint64_t word;
            std::memcpy(&word, data + at + 8 * lane, 8);
            step(lanes[lane], word);
        }
    for (; at + 8 <= size; at += 8) {
        uint64_t word;
        std::memcpy(&word, data + at, 8);
        step(lanes[0], word);
    }
    uint64_t tail = 0;
    std::memcpy(&tail, data + at, size - at);
    step(lanes[1], tail);
    uint64_t h = lanes[0];
    for (int lane = 1; lane < 4; ++lane)
        step(h, lanes[lane]);
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    return h;
}

template <class T>
void putGridValue(std::string& to, const T& value)
{
    to.append(reinterpret_cast<const char*>(&value), sizeof value);
}
template <class T>
void putGridValues(std::string& to, const T* values, size_t count)
{
    to.append(reinterpret_cast<const char*>(values), count * sizeof(T));
}

// Reads the bytes in order, failing at the first that is not there.
struct GridBytes {
    std::string_view Bytes;
    size_t At = 0;
    bool Failed = false;
    template <class T>
    T Take()
    {
        T value{};
        if (Failed || Bytes.size() - At < sizeof value) {
            Failed = true;
            return value;
        }
        std::memcpy(&value, Bytes.data() + At, sizeof value);
        At += sizeof value;
        return value;
    }
    const char* Span(size_t bytes)
    {
        if (Failed || Bytes.size() - At < bytes) {
            Failed = true;
            return nullptr;
        }
        const char* p = Bytes.data() + At;
        At += bytes;
        return p;
    }
};
} // namespace

uint64_t ColourGrid::KeyOf(const std::vector<int32_t>& red, const std::vector<int32_t>& green,
                           const std::vector<int32_t>& blue, const Weights& weights)
{
    std::string key;
    putGridValue(key, weights.Red);
    putGridValue(key, weights.Green);
    putGridValue(key, weights.Blue);
    putGridValue(key, weights.Overall);
    putGridValue(key, uint64_t(red.size()));
    for (const auto* v : {&red, &green, &blue})
        putGridValues(key, v->data(), v->size());
    return gridChecksum(key.data(), key.size(), 0x6772696420636F6Cull);
}

std::string ColourGrid::Serialise() const
{
    const std::lock_guard<std::mutex> lock(lists_.Lock);
    std::string out;
    out.append(GridMagic, sizeof GridMagic);
    putGridValue(out, OrderMark);
    putGridValue(out, uint32_t(sizeof(Unit)));
    putGridValue(out, uint32_t(CellShift));
    putGridValue(out, uint32_t(ListStore::ChunkShift));
    putGridValue(out, weights_.Red);
    putGridValue(out, weights_.Green);
    putGridValue(out, weights_.Blue);
    putGridValue(out, weights_.Overall);
    putGridValue(out, uint32_t(red_.size()));
    for (const auto* v : {&red_, &green_, &blue_})
        putGridValues(out, v->data(), v->size());
    const size_t cellCount = size_t(1) << (3 * (8 - CellShift));
    putGridValue(out, lists_.Used);
    for (size_t c = 0; c < cellCount; ++c)
        putGridValue(out, cells_[c].load(std::memory_order_acquire));
    for (uint32_t at = 0; at < lists_.Used; at += ListStore::ChunkMask + 1)
        putGridValues(out, lists_.Chunks[at >> ListStore::ChunkShift].load(std::memory_order_relaxed),
               std::min<uint32_t>(ListStore::ChunkMask + 1, lists_.Used - at));
    return WithChecksum(std::move(out));
}

std::string ColourGrid::WithChecksum(std::string bytes)
{
    putGridValue(bytes, gridChecksum(bytes.data(), bytes.size(), 0));
    return bytes;
}

std::unique_ptr<ColourGrid> ColourGrid::Restore(std::string_view bytes, const std::vector<int32_t>& red,
                                                const std::vector<int32_t>& green, const std::vector<int32_t>& blue,
                                                const Weights& weights)
{
    // A copy of the grid's own, laid out as the file is (its cells on four bytes).
    std::shared_ptr<uint32_t[]> copy(new uint32_t[(bytes.size() + 3) / 4]);
    std::memcpy(copy.get(), bytes.data(), bytes.size());
    const std::string_view copied(reinterpret_cast<const char*>(copy.get()), bytes.size());
    return Restore(std::shared_ptr<const void>(copy, copy.get()), copied, red, green, blue, weights);
}

std::unique_ptr<ColourGrid> ColourGrid::Restore(std::shared_ptr<const void> owner, std::string_view bytes,
                                                const std::vector<int32_t>& red, const std::vector<int32_t>& green,
                                                const std::vector<int32_t>& blue, const Weights& weights)
{
    static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t) && alignof(Unit) <= alignof(uint32_t));
    if (bytes.size() < sizeof GridMagic + sizeof(uint64_t)
        || std::memcmp(bytes.data(), GridMagic, sizeof GridMagic) != 0)
        return nullptr;
    const size_t body = bytes.size() - sizeof(uint64_t);
    uint64_t sum;
    std::memcpy(&sum, bytes.data() + body, sizeof sum);
    if (sum != gridChecksum(bytes.data(), body, 0))
        return nullptr;
    GridBytes in{bytes.substr(0, body), sizeof GridMagic};
    if (in.Take<uint32_t>() != OrderMark || in.Take<uint32_t>() != sizeof(Unit) || in.Take<uint32_t>() != uint32_t(CellShift)
        || in.Take<uint32_t>() != ListStore::ChunkShift)
        return nullptr;
    const Weights kept{in.Take<int64_t>(), in.Take<int64_t>(), in.Take<int64_t>(), in.Take<int64_t>()};
    const uint32_t count = in.Take<uint32_t>();
    if (in.Failed || !(kept == weights) || count != red.size() || count != green.size() || count != blue.size())
        return nullptr;
    for (const auto* v : {&red, &green, &blue}) {
        const char* colours = in.Span(count * sizeof(int32_t));
        if (!colours || (count > 0 && std::memcmp(colours, v->data(), count * sizeof(int32_t)) != 0))
            return nullptr;
    }
    const uint32_t used = in.Take<uint32_t>();
    const size_t cellCount = size_t(1) << (3 * (8 - CellShift));
    const char* cells = in.Span(cellCount * sizeof(uint32_t));
    if (in.Failed || used > (ListStore::MostChunks << ListStore::ChunkShift) - 1
        || body - in.At != size_t(used) * sizeof(Unit))
        return nullptr;
    const char* units = in.Span(size_t(used) * sizeof(Unit));
    // The cells and lists are read where they lie: on four bytes, as the
    // memory a kept file is read into and the grid's own copy lay them.
    if (reinterpret_cast<uintptr_t>(cells) % alignof(uint32_t) != 0)
        return Restore(bytes, red, green, blue, weights);

    std::unique_ptr<ColourGrid> grid(new ColourGrid(red, green, blue, weights, FromKeptFile()));
    ListStore& store = grid->lists_;
    const Unit* list = reinterpret_cast<const Unit*>(units);
    // Past the lists read lies nothing of theirs: no cell names a place there.
    for (uint32_t c = 0; c << ListStore::ChunkShift < used; ++c)
        store.Chunks[c].store(list + (size_t(c) << ListStore::ChunkShift), std::memory_order_relaxed);
    store.Used = used;
    // Every list a cell names lies within the lists and names only colours
    // of the grid; each is checked once.
    std::vector<uint8_t> checked(used, 0);
    auto colour = [count](int64_t index) { return index >= 0 && index < int64_t(count); };
    for (size_t c = 0; c < cellCount; ++c) {
        uint32_t cell;
        std::memcpy(&cell, cells + c * sizeof cell, sizeof cell);
        if (cell == 0)
            return nullptr;
        if (cell & SingleColour) {
            if (!colour(cell >> 1))
                return nullptr;
        } else if (cell & TwoColours) {
            if (!grid->pairsInCells_ || !colour((cell >> 2) & PairMask) || !colour(cell >> (2 + PairBits)))
                return nullptr;
        } else {
            const uint32_t at = (cell >> 2) - 1;
            if (at >= used)
                return nullptr;
            if (!checked[at]) {
                const uint32_t groups = list[at].Head.Groups;
                if (uint64_t(at) + 2 + uint64_t(groups) * UnitsInGroup > used)
                    return nullptr;
                if (groups == 0 && (!colour(list[at + 1].Tail.Pair[0]) || !colour(list[at + 1].Tail.Pair[1])))
                    return nullptr;
                for (uint32_t k = 0; k < groups; ++k)
                    for (uint32_t l = 0; l < 8; ++l)
                        if (!colour(list[at + 2 + k * UnitsInGroup + 3 + l / 4].Indexes[l % 4]))
                            return nullptr;
                checked[at] = 1;
            }
        }
    }
    // Never written: every cell is found.
    grid->cells_ = reinterpret_cast<std::atomic<uint32_t>*>(const_cast<char*>(cells));
    grid->kept_ = std::move(owner);
    grid->keptListBytes_ = int64_t(used) * int64_t(sizeof(Unit));
    // Every block is found: no search builds one again.
    for (size_t p = 0; p < size_t(1) << (3 * (8 - PartShift)); ++p)
        std::call_once(grid->parts_[p].Built, [] {});
    grid->partsFound_.store(1 << (3 * (8 - PartShift)), std::memory_order_release);
    return grid;
}

int64_t ColourGrid::Bytes() const
{
    int64_t bytes = (int64_t(sizeof(uint32_t)) << (3 * (8 - CellShift))) + int64_t(colours_.size() * sizeof(colours_[0]));
    for (size_t o = 0; o < size_t(1) << (3 * (8 - OuterShift)); ++o)
        bytes += int64_t(outer_[o].List.Red.capacity() * 4 * sizeof(int32_t));
    const std::lock_guard<std::mutex> lock(lists_.Lock);
    return bytes + keptListBytes_ + int64_t(lists_.Owned.size()) * (int64_t(sizeof(Unit)) << ListStore::ChunkShift);
}

uint32_t ColourGrid::place(const std::vector<int32_t>& list) const
{
    ListStore& store = lists_;
    const auto [it, added] = store.Placed.try_emplace(list, 0);
    if (!added)
        return it->second;
    const bool pair = list.size() == 2 && distinctRanks_ && narrow_;
    const uint32_t groups = pair ? 0 : uint32_t(list.size() + 7) / 8;
    const uint32_t units = 2 + groups * UnitsInGroup;
    // A list lies within one chunk; a list longer than a chunk has chunks of its own.
    uint32_t at = store.Used;
    if ((at & ListStore::ChunkMask) + units > ListStore::ChunkMask + 1 || (at & ListStore::ChunkMask) == 0) {
        at = (at + ListStore::ChunkMask) & ~ListStore::ChunkMask;
        const uint32_t chunks = (units + ListStore::ChunkMask) >> ListStore::ChunkShift;
        if ((at >> ListStore::ChunkShift) + chunks > ListStore::MostChunks)
            throw std::length_error("Too many colours to search.");
        store.Owned.push_back(std::make_unique<Unit[]>(size_t(chunks) << ListStore::ChunkShift));
        for (uint32_t c = 0; c < chunks; ++c)
            store.Chunks[(at >> ListStore::ChunkShift) + c].store(store.Owned.back().get() + (size_t(c) << ListStore::ChunkShift),
                                                                 std::memory_order_relaxed);
    }
    Unit* unit = const_cast<Unit*>(store.Chunks[at >> ListStore::ChunkShift].load(std::memory_order_relaxed))
                 + (at & ListStore::ChunkMask);
    unit[0].Head = {groups, {0, 0, 0}};
    unit[1].Tail = {0, {list[0], list[1]}, 0};
    if (pair) {
        const int32_t p[3] = {red_[list[0]], green_[list[0]], blue_[list[0]]},
                      q[3] = {red_[list[1]], green_[list[1]], blue_[list[1]]};
        for (int k = 0; k < 3; ++k) {
            // (c - p)^2 - (c - q)^2 = 2 (q - p) c + p^2 - q^2
            unit[0].Head.Slope[k] = 2 * wNarrow_[k] * (q[k] - p[k]);
            unit[1].Tail.Offset += wNarrow_[k] * (p[k] * p[k] - q[k] * q[k]);
        }
    }
    for (uint32_t k = 0; k < groups; ++k) {
        Unit* group = unit + 2 + k * UnitsInGroup;
        for (uint32_t l = 0; l < 8; ++l) {
            const int32_t m = list[std::min<size_t>(8 * k + l, list.size() - 1)];
            group[0].Components[l] = static_cast<int16_t>(red_[m]);
            group[1].Components[l] = static_cast<int16_t>(green_[m]);
            group[2].Components[l] = static_cast<int16_t>(blue_[m]);
            group[3 + l / 4].Indexes[l % 4] = m;
        }
    }
    store.Used = at + units;
    it->second = at;
    return at;
}

const ColourGrid::ColourList& ColourGrid::outerList(int32_t r, int32_t g, int32_t b) const
{
    const int32_t side = 256 >> OuterShift;
    Outer& outer = outer_[size_t(((r >> OuterShift) * side + (g >> OuterShift)) * side + (b >> OuterShift))];
    std::call_once(outer.Built, [&] {
        ColourList every;
        for (int32_t i = 0; i < Size(); ++i)
            every.Add(red_[i], green_[i], blue_[i], i);
        every.Pad();
        Narrowing narrowing = narrowingFor(weights_);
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
    const ColourList& outer = outerList(r0, g0, b0);
    Narrowing narrowing = narrowingFor(weights_);
    // The cells' lists, placed among every list together at the end.
    std::map<std::vector<int32_t>, std::vector<size_t>> listed;
    std::vector<std::pair<size_t, uint32_t>> cells;
    auto settle = [&](const Box& box, const ColourList& list) {
        const size_t at = cellIndex(box.Lo[0], box.Lo[1], box.Lo[2]);
        if (list.Size == 1)
            cells.emplace_back(at, uint32_t(list.Index[0]) << 1 | SingleColour);
        else if (list.Size == 2 && pairsInCells_)
            cells.emplace_back(at, uint32_t(list.Index[1]) << (2 + PairBits) | uint32_t(list.Index[0]) << 2 | TwoColours);
        else
            listed[std::vector<int32_t>(list.Index.begin(), list.Index.begin() + list.Size)].push_back(at);
    };
    // Each block's list narrowed from the list of the block around it, down to the cells.
    ColourList lists[PartShift - CellShift + 1];
    auto descend = [&](auto& self, const Box& box, int32_t depth, const ColourList& from) -> void {
        narrowing.narrow(box, from, lists[depth]);
        if (box.Side == 1 << CellShift)
            return settle(box, lists[depth]);
        const int32_t half = box.Side / 2;
        for (int32_t i = 0; i < 8; ++i)
            self(self, Box{{box.Lo[0] + (i >> 2) * half, box.Lo[1] + ((i >> 1) & 1) * half, box.Lo[2] + (i & 1) * half}, half},
                 depth + 1, lists[depth]);
    };
    descend(descend, Box{{r0, g0, b0}, 1 << PartShift}, 0, outer);
    {
        const std::lock_guard<std::mutex> lock(lists_.Lock);
        for (const auto& [list, at] : listed) {
            const uint32_t cell = (this->place(list) + 1) * 4;
            for (const size_t c : at)
                cells.emplace_back(c, cell);
        }
    }
    // The lists are complete before any cell names them.
    for (const auto& [at, cell] : cells)
        cells_[at].store(cell, std::memory_order_release);
    partsFound_.fetch_add(1, std::memory_order_acq_rel);
}

uint32_t ColourGrid::found(int32_t r, int32_t g, int32_t b) const
{
    const int32_t part = partIndex(r, g, b);
    std::call_once(parts_[part].Built, [&] { buildPart(part); });
    return cells_[cellIndex(r, g, b)].load(std::memory_order_acquire);
}

int32_t ColourGrid::nearestWide(const Unit* groups, uint32_t count, int32_t r, int32_t g, int32_t b) const
{
    int64_t best = INT64_MAX;
    int32_t index = 0;
    for (uint32_t k = 0; k < count; ++k)
        for (int l = 0; l < 8; ++l) {
            const Unit* group = groups + k * UnitsInGroup;
            const int64_t dr = r - group[0].Components[l], dg = g - group[1].Components[l],
                          db = b - group[2].Components[l];
            const int64_t rank =
                (dr * dr * weights_.Red + dg * dg * weights_.Green + db * db * weights_.Blue) * weights_.Overall / 10000;
            const int32_t m = group[3 + l / 4].Indexes[l % 4];
            if (rank < best || (rank == best && m < index)) {
                best = rank;
                index = m;
            }
        }
    return index;
}
