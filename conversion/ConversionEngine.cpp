#include "conversion/ConversionEngine.h"
#include "conversion/AreaMask.h"
#include "conversion/ColourQuantiser.h"
#include "conversion/ErrorDiffusion.h"
#include "conversion/Processors.h"
#include "conversion/RareColourMerge.h"
#include "conversion/ThreadMatcher.h"
#include "platform/Ansi.h"
#include "platform/Colour.h"
#include "platform/LongWork.h"
#include "platform/MemoryAccount.h"
#include "platform/PathText.h"
#include "platform/NameDirection.h"
#include <algorithm>
#include <chrono>
#include <atomic>
#include <bit>
#include <climits>
#include <cmath>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <type_traits>
#include <unordered_map>
#include <cstdio>
#ifdef __linux__
#include <sched.h>
#include <unistd.h>
#endif

namespace {
constexpr int32_t NoEntry = INT32_MIN;

// The candidate chosen for each key colour met so far (-1: the fabric colour
// itself). Keys are quantised
// colours, so a direct table over the level triples serves when it is small;
// finer divisions use an open-addressed table keyed by the colour itself.
class KeyCache {
public:
    // Whether the key colours of `levels` levels a component fit a direct table.
    static bool Direct(int32_t levels) { return int64_t(levels) * levels * levels <= DirectLimit; }

    explicit KeyCache(int32_t levels) : levels_(levels)
    {
        if (Direct(levels)) {
            direct_.assign(static_cast<size_t>(levels) * levels * levels, NoEntry);
        } else {
            keys_.assign(InitialCapacity, -1);
            values_.assign(InitialCapacity, NoEntry);
        }
    }

    // The entry of a key with levels (kr, kg, kb) and colour `key`; a new entry holds NoEntry.
    int32_t& Entry(int32_t kr, int32_t kg, int32_t kb, int32_t key)
    {
        if (!direct_.empty())
            return direct_[(size_t(kr) * levels_ + kg) * levels_ + kb];
        if (2 * (used_ + 1) > keys_.size())
            grow();
        const size_t at = place(key);
        if (keys_[at] < 0) {
            keys_[at] = key;
            ++used_;
        }
        return values_[at];
    }

private:
    static constexpr int64_t DirectLimit = int64_t(1) << 22;
    static constexpr size_t InitialCapacity = size_t(1) << 16;

    size_t place(int32_t key) const
    {
        const size_t mask = keys_.size() - 1;
        size_t at = (uint32_t(key) * 2654435761u) & mask;
        while (keys_[at] >= 0 && keys_[at] != key)
            at = (at + 1) & mask;
        return at;
    }
    void grow()
    {
        std::vector<int32_t> oldKeys(keys_.size() * 2, -1), oldValues(values_.size() * 2, NoEntry);
        oldKeys.swap(keys_);
        oldValues.swap(values_);
        for (size_t i = 0; i < oldKeys.size(); ++i) {
            if (oldKeys[i] < 0)
                continue;
            const size_t at = place(oldKeys[i]);
            keys_[at] = oldKeys[i];
            values_[at] = oldValues[i];
        }
    }

    int32_t levels_;
    std::vector<int32_t> direct_;
    std::vector<int32_t> keys_, values_;
    size_t used_ = 0;
};

// The first blend of `in` in use that names a thread not in its list, if any.
const TweedColourData* blendNamingNoThread(const ConversionInput& in)
{
    if (!in.BlendMode)
        return nullptr;
    const int32_t threads = static_cast<int32_t>(in.Threads.size());
    for (const TweedColourData& blend : in.Blends) {
        const bool valid = !blend.Pairs.empty() && blend.Pairs[0].x() >= 0 && blend.Pairs[0].x() < threads
                           && blend.Pairs[0].y() >= 0 && blend.Pairs[0].y() < threads;
        if (!valid)
            return &blend;
    }
    return nullptr;
}

// Why the blends of `in` cannot be converted with: one names a thread not in its list.
QString blendRefusalFor(const ConversionInput& in)
{
    if (const TweedColourData* blend = blendNamingNoThread(in))
        return QStringLiteral("The blend %1 names a thread that is not in the thread list.")
            .arg(platform::Isolated(platform::TextFromStored(blend->Blend.Number)));
    return {};
}

QString refusalFor(const ConversionInput& in)
{
    if (in.Source.Empty())
        return QStringLiteral("There is no picture to convert.");
    if (in.Threads.empty())
        return QStringLiteral("The thread list is empty.");
    const int32_t threads = static_cast<int32_t>(in.Threads.size());
    if (in.FillOutside && (in.FillIndex < 0 || in.FillIndex >= threads))
        return QStringLiteral("No fill colour is selected.");
    return blendRefusalFor(in);
}

// The source picture at the target size as colour values; a smaller size
// takes the nearest source pixel to each stitch's centre.
class SourceRows {
public:
    SourceRows(const platform::Bitmap& picture, int32_t width, int32_t height)
        : source_(picture.Image().format() == QImage::Format_RGB32
                      ? picture.Image()
                      : platform::Allocated(picture.Image().convertToFormat(QImage::Format_RGB32),
                                            platform::PictureBytes(picture.Image().size()))),
          height_(height)
    {
        if (width != source_.width()) {
            column_.resize(static_cast<size_t>(width));
            for (int32_t x = 0; x < width; ++x)
                column_[x] = static_cast<int32_t>((int64_t(2 * x + 1) * source_.width()) / (2 * int64_t(width)));
        }
    }

    // The source row of row y, and for each stitch its column in it (null
    // when the picture keeps its width).
    const QRgb* Row(int32_t y) const
    {
        const int32_t sy = static_cast<int32_t>((int64_t(2 * y + 1) * source_.height()) / (2 * int64_t(height_)));
        return reinterpret_cast<const QRgb*>(source_.constScanLine(sy));
    }
    const int32_t* Columns() const { return column_.empty() ? nullptr : column_.data(); }

private:
    const QImage source_;
    int32_t height_;
    std::vector<int32_t> column_;
};

// Polygon corners given on the source picture, moved onto a picture of another size.
std::vector<QPoint> scaledCorners(const std::vector<QPoint>& corners, int32_t sw, int32_t sh, int32_t w, int32_t h)
{
    if (sw == w && sh == h)
        return corners;
    std::vector<QPoint> scaled;
    scaled.reserve(corners.size());
    for (const QPoint& p : corners)
        scaled.emplace_back(static_cast<int>(std::floor(double(p.x()) * w / sw + 0.5)),
                            static_cast<int>(std::floor(double(p.y()) * h / sh + 0.5)));
    return scaled;
}

// Pictures of fewer stitches convert faster than threads start, and rows
// narrower than this leave the threads waiting for one another.
constexpr int64_t SharedPassStitches = int64_t(1) << 15;
constexpr int32_t SharedPassWidth = 256;

// What the stitches of a pass read and where they leave what they found.
// Each stitch's colour is its source colour with the error of the stitches
// before it gathered in (GatherError): the errors are kept by stitch, blank
// columns either side of each row (ErrorPad) and a blank row above the
// picture standing for the stitches outside it.
constexpr int32_t ErrorPad = 12;
struct PassData {
    int32_t Width = 0, Height = 0;
    const SourceRows* Source = nullptr;
    const ColourQuantiser* Quantiser = nullptr;
    const ThreadMatcher* Matcher = nullptr;
    const ErrorDiffuser* Diffuser = nullptr;
    bool Exact = false;   // every component is its own level
    bool UserSelectsFabricColour = false;
    int32_t Fabric = 0;
    KeyCache* Keys = nullptr;   // a pass alone only
    // The errors: rows of Width + 2 * ErrorPad, the blank row first. A pass
    // alone keeps the rows in work and the two above them in turn
    // (RingRows), a shared pass every row (RingRows 0).
    int32_t* Errors = nullptr;
    int32_t RingRows = 0;
    uint8_t* Drawn = nullptr;   // the randomised methods' weights, twelve a stitch, rows in turn
    // A pass alone writes the picture at once; a shared pass keeps the
    // colour of every stitch, which the band's thread copies into the
    // picture once the band is done, and marks the candidates chosen in
    // `UsedBits` (one bit each) the first time its thread chooses them.
    QRgb* const* Out = nullptr;
    const uint8_t* Inside = nullptr;
    bool FillOutside = false;
    QRgb Fill = 0;
    int32_t* Colours = nullptr;
    std::atomic<uint64_t>* UsedBits = nullptr;
    std::atomic<bool>* FabricChosen = nullptr;

    int32_t* ErrorRow(int32_t y) const
    {
        const size_t stride = static_cast<size_t>(Width) + 2 * ErrorPad;
        if (y < 0)
            return Errors + ErrorPad;
        return Errors + stride * (1 + static_cast<size_t>(RingRows > 0 ? y % RingRows : y)) + ErrorPad;
    }
    uint8_t* DrawnRow(int32_t y) const
    {
        return y < 0 ? nullptr : Drawn + static_cast<size_t>(y % RingRows) * Width * 12;
    }
};

// One thread's share of a pass: the candidates it chose (a pass alone), the
// answer for the fabric colour and, in a shared pass, the rows it took and
// how long they kept it waiting.
struct Worker {
    std::vector<uint8_t> Used;
    int32_t FabricEntry = NoEntry;
    bool FabricChosen = false;   // a stitch took the fabric colour itself
    int32_t OwnFirst = 0, OwnLast = 0;
    int64_t Waited = 0;   // nanoseconds
};

// Reads and writes of what other threads of a shared pass read and write
// too: several may convert the same stitches, all finding the same.
template <bool Shared>
inline int32_t loadShared(int32_t* at)
{
    if constexpr (Shared)
        return std::atomic_ref<int32_t>(*at).load(std::memory_order_relaxed);
    else
        return *at;
}
template <bool Shared>
inline void storeShared(int32_t* at, int32_t value)
{
    if constexpr (Shared)
        std::atomic_ref<int32_t>(*at).store(value, std::memory_order_relaxed);
    else
        *at = value;
}

// The memory of a shared pass: every stitch's error, in rows of the width
// and ErrorPad blank columns either side after a blank row, and its colour. The
// threads that may still hold it after the pass keep it alive; once none
// does it serves the next shared pass, since fresh memory costs the system
// a fault for every page.
struct PassMemory {
    // Left unset where it is made: every stitch's error and colour is written
    // before it is read, and setting megabytes that the pass writes again
    // would cost the pass a good part of what its threads save.
    struct Block {
        std::unique_ptr<int32_t[]> At;
        size_t Size = 0;
        int32_t* data() { return At.get(); }
        // Holds `size` at least, what it held lost; whether it is new memory.
        bool Hold(size_t size)
        {
            if (size > Size) {
                At.reset();
                At.reset(new int32_t[size]);
                Size = size;
                // Megabytes a session's first pass would otherwise meet a
                // fresh page at a time, each a fault.
                platform::MakePagesPresent(At.get(), size * sizeof(int32_t));
                return true;
            }
            return false;
        }
    };
    Block Errors, Colours;
    // The errors' blank row and columns set for rows of this stride, up to
    // this row: no pass writes them, so the next pass of the same width
    // finds them blank (setting them touches a line of memory a row).
    size_t BlankStride = 0, BlankRows = 0;
    std::atomic<int32_t> Users{0};   // threads that may still write to it

    static std::shared_ptr<PassMemory> Take(int32_t width, int32_t height)
    {
        std::shared_ptr<PassMemory> memory;
        {
            const std::lock_guard<std::mutex> lock(keptLock());
            if (kept() && kept()->Users.load(std::memory_order_acquire) == 0)
                memory = std::move(kept());
        }
        if (!memory)
            memory = std::make_shared<PassMemory>();
        const size_t stride = static_cast<size_t>(width) + 2 * ErrorPad;
        if (memory->Errors.Hold((static_cast<size_t>(height) + 1) * stride) || memory->BlankStride != stride) {
            memory->BlankStride = stride;
            memory->BlankRows = 0;
        }
        memory->Colours.Hold(static_cast<size_t>(width) * height);
        // Only the blank row and columns are read before they are written.
        if (memory->BlankRows == 0)
            std::fill_n(memory->Errors.data(), stride, 0);
        for (size_t row = memory->BlankRows + 1; row <= static_cast<size_t>(height); ++row) {
            int32_t* at = memory->Errors.data() + row * stride;
            std::fill_n(at, ErrorPad, 0);
            std::fill_n(at + stride - ErrorPad, ErrorPad, 0);
        }
        memory->BlankRows = std::max(memory->BlankRows, static_cast<size_t>(height));
        return memory;
    }
    // Keeps the memory of a pass for the next, up to a size.
    static void Keep(std::shared_ptr<PassMemory> memory)
    {
        constexpr size_t Largest = size_t(2) << 20;   // stitches
        if (memory->Colours.Size > Largest)
            return;
        const std::lock_guard<std::mutex> lock(keptLock());
        kept() = std::move(memory);
    }

private:
    static std::mutex& keptLock()
    {
        static std::mutex lock;
        return lock;
    }
    static std::shared_ptr<PassMemory>& kept()
    {
        static std::shared_ptr<PassMemory> memory;
        return memory;
    }
};

// Rows converted together: one thread converts a band of rows at once, each
// row Stagger stitches behind the row above, so that the processor works on
// several stitches whose results do not wait on one another. The errors
// from the rows above are gathered for Segment stitches at once (kernels of
// constant weights), which needs the row above done two columns past them
// before the first of them: a row follows Segment + 2 stitches behind at least.
constexpr int32_t Segment = 8;
constexpr int32_t Stagger = Segment + 4;

// One row of a band: where its stitches read and write, and the stitches to
// convert, From..To - 1.
struct BandRow {
    int32_t Y = 0;
    int32_t From = 0, To = 0;
    int32_t* Errors[3] = {};   // rows y, y - 1 and y - 2
    uint8_t* Drawn[3] = {};
    const QRgb* Source = nullptr;
    QRgb* Out = nullptr;
    const uint8_t* Inside = nullptr;
    int32_t* Colours = nullptr;
    // The errors of the two stitches before the one in work, packed and component by component.
    int32_t Left[2] = {};
    ComponentLanes LeftComponents[2] = {};
};

BandRow bandRow(const PassData& p, int32_t y, int32_t from, int32_t to)
{
    BandRow row;
    row.Y = y;
    row.From = from;
    row.To = to;
    for (int32_t d = 0; d < 3; ++d) {
        row.Errors[d] = p.ErrorRow(y - d);
        if (p.Drawn != nullptr)
            row.Drawn[d] = p.DrawnRow(y - d);
    }
    row.Source = p.Source->Row(y);
    row.Out = p.Out != nullptr ? p.Out[y] : nullptr;
    row.Inside = p.Inside == nullptr ? nullptr : p.Inside + static_cast<size_t>(y) * p.Width;
    row.Colours = p.Colours == nullptr ? nullptr : p.Colours + static_cast<size_t>(y) * p.Width;
    return row;
}

// Whether a kernel passes error on to stitches dy rows below.
template <class Kernel>
constexpr bool ReachesRowAbove(int32_t dy)
{
    for (int k = 0; k < 12; ++k)
        if (Kernel::Present(k) && kernels::DY[k] == dy)
            return true;
    return false;
}

// Converts the band's rows over steps first..last - 1: at step s, row j
// converts stitch s - j * Stagger when it lies in From..To - 1. Every error a
// stitch gathers is there when it is converted: those of the row above the
// band up to two columns past the band's last stitch there.
// `Plain`: every stitch's colour is searched in the grid (exact, no table of
// answers, a grid) and the whole picture converts (no area): the questions
// of other ways are left out of every stitch.
template <bool Shared, int32_t Rows, class Kernel, bool Plain = false>
void convertBand(const PassData& p, const Kernel& kernel, Worker& worker, BandRow* band, int32_t first, int32_t last)
{
    const int32_t* columns = p.Source->Columns();
    const ThreadMatcher& matcher = *p.Matcher;
    // What every stitch reads of the matcher and its grid, in locals: the
    // stores of the stitches (the byte marks of the candidates used among
    // them) would have them read again from the objects for every stitch.
    const ColourGrid* const grid = matcher.NearestGrid();
    const ColourGrid::Finder finder = grid != nullptr ? ColourGrid::Finder(*grid) : ColourGrid::Finder();
    const int32_t* const components = matcher.AllComponents();
    const uint32_t* const argb = matcher.AllArgb();
    uint8_t* const used = worker.Used.data();
    const ColourQuantiser& quantiser = *p.Quantiser;
    const int32_t fabric = p.Fabric;
    // Stitches pass error on (dithering).
    constexpr bool dithering = !std::is_same_v<Kernel, kernels::None>;
    const bool exact = p.Exact, userFabric = p.UserSelectsFabricColour,
               fillOutside = p.FillOutside;
    const QRgb fill = p.Fill;
    KeyCache* const keys = p.Keys;
    const int32_t width = p.Width;
    auto source = [&](const BandRow& row, int32_t x) {
        return platform::toColourValue(row.Source[columns ? columns[x] : x]);
    };
    // The colours of Segment stitches from x0 on with the errors of the rows
    // above gathered (kernels of constant weights).
    using Lanes = int32_t __attribute__((vector_size(Segment * sizeof(int32_t))));
    auto gather = [&](const BandRow& row, int32_t x0, int32_t colours[Segment]) __attribute__((always_inline)) {
        if (columns == nullptr && x0 >= 0 && x0 + Segment <= width) {
            Lanes q;
            std::memcpy(&q, row.Source + x0, sizeof q);
            const Lanes value = ((q >> 16) & 0xFF) | (q & 0xFF00) | ((q & 0xFF) << 16);
            std::memcpy(colours, &value, sizeof value);
        } else {
            for (int32_t i = 0; i < Segment; ++i)
                colours[i] = source(row, std::clamp(x0 + i, 0, width - 1));
        }
        if constexpr (Kernel::Constant && dithering) {
            // A shared pass reads the rows above once, each stitch of them an
            // atomic load, for all the kernel's positions.
            // (Only the rows the kernel reaches: Floyd-Steinberg's one.)
            // (Which rows it reaches is settled as the band is compiled: asked
            // as the pass runs, the question cost more than the loads.)
            int32_t above[Shared ? 2 : 1][Shared ? Segment + 4 : 1];
            auto loadAbove = [&](auto dyConstant) __attribute__((always_inline)) {
                constexpr int32_t dy = decltype(dyConstant)::value;
                if constexpr (Shared && ReachesRowAbove<Kernel>(dy))
                    for (int32_t i = 0; i < Segment + 4; ++i)
                        above[dy - 1][i] = loadShared<true>(row.Errors[dy] + x0 - 2 + i);
            };
            loadAbove(std::integral_constant<int32_t, 1>());
            loadAbove(std::integral_constant<int32_t, 2>());
            GatherAboveEight<Kernel>(colours, fabric, [&](int32_t dy, int32_t dx, auto& lanes) {
                if constexpr (Shared)
                    std::memcpy(&lanes, &above[dy - 1][2 - dx], sizeof lanes);
                else
                    std::memcpy(&lanes, row.Errors[dy] + x0 - dx, sizeof lanes);
            });
        }
        // Each stitch's search reads its colour's cell of the grid, which
        // the processor seldom holds near: asked for now, with the errors of
        // the rows above gathered, it arrives while the stitches before are
        // converted. The error of the stitches just before on the row moves
        // a colour a few levels at most, mostly within the same cells' line.
        if (Plain || (exact && !keys && grid != nullptr))
            for (int32_t i = 0; i < Segment; ++i)
                finder.Prefetch(colours[i] & 0xFF, (colours[i] >> 8) & 0xFF, (colours[i] >> 16) & 0xFF);
    };
    const ComponentLanes fabricComponents = {fabric & 0xFF, (fabric >> 8) & 0xFF, (fabric >> 16) & 0xFF, 0};
    auto stitch = [&](BandRow& row, int32_t x, int32_t gathered) __attribute__((always_inline)) {
        int32_t packed = gathered;
        ComponentLanes c = ((ComponentLanes{} + packed) >> ComponentLanes{0, 8, 16, 24}) & 0xFF;
        if constexpr (dithering) {
            if constexpr (Kernel::Constant) {
                GatherLeft<Kernel>(c, packed, fabric, row.LeftComponents);
            } else {
                // The errors of the row's own stitches come from the stitches just converted.
                auto errorAt = [&](int32_t dy, int32_t dx) {
                    return dy == 0 ? row.Left[dx - 1] : loadShared<Shared>(row.Errors[dy] + x - dx);
                };
                auto drawnAt = [&](int32_t dy, int32_t dx) {
                    return row.Drawn[dy] + static_cast<size_t>(x - dx) * 12;
                };
                packed = GatherError(kernel, packed, fabric, errorAt, drawnAt);
                c = ((ComponentLanes{} + packed) >> ComponentLanes{0, 8, 16, 24}) & 0xFF;
            }
        }
        const int32_t r = c[0], g = c[1], b = c[2];
        // The search gives the fabric colour what it gives any other colour
        // unless the user chose the fabric: a plain band asks only then.
        const bool isFabric = (!Plain || userFabric) && (r | (g << 8) | (b << 16)) == fabric;
        int32_t chosen;
        if (isFabric) {
            if (worker.FabricEntry == NoEntry)
                worker.FabricEntry = userFabric ? -1 : matcher.Choose(r, g, b);
            chosen = worker.FabricEntry;
        } else if (Plain) {
            chosen = finder.Nearest(r, g, b);
        } else if (exact && !keys) {
            // Every component its own level: the search components are the colour's.
            chosen = grid != nullptr ? finder.Nearest(r, g, b) : matcher.Choose(r, g, b);
        } else {
            const int32_t sr = quantiser.Quantise(r), sg = quantiser.Quantise(g), sb = quantiser.Quantise(b);
            const int32_t key = sr + 256 * sg + 65536 * sb;
            // The chosen fabric stays fabric, even when no thread has its colour.
            if (keys) {
                int32_t& entry = keys->Entry(quantiser.Level(r), quantiser.Level(g), quantiser.Level(b), key);
                if (entry == NoEntry)
                    entry = key == fabric && userFabric ? -1 : matcher.Choose(sr, sg, sb);
                chosen = entry;
            } else {
                chosen = key == fabric && userFabric ? -1 : matcher.Choose(sr, sg, sb);
            }
        }
        ComponentLanes thread = fabricComponents;
        if (chosen >= 0)
            std::memcpy(&thread, components + 4 * size_t(chosen), sizeof thread);
        if constexpr (Shared) {
            storeShared<true>(row.Colours + x,
                              static_cast<int32_t>(chosen < 0 ? platform::toQRgb(fabric) : argb[chosen]));
            // Marked before the stitch's progress is reported: whoever sees
            // the picture done sees every mark.
            if (chosen >= 0) {
                if (used[chosen] == 0) {
                    used[chosen] = 1;
                    p.UsedBits[chosen / 64].fetch_or(uint64_t(1) << (chosen % 64), std::memory_order_relaxed);
                }
            } else if (!worker.FabricChosen) {
                worker.FabricChosen = true;
                p.FabricChosen->store(true, std::memory_order_relaxed);
            }
        } else {
            if (chosen >= 0)
                used[chosen] = 1;
            else
                worker.FabricChosen = true;
            if (Plain || row.Inside == nullptr || row.Inside[x] != 0)
                row.Out[x] = chosen < 0 ? platform::toQRgb(fabric) : argb[chosen];
            else if (fillOutside)
                row.Out[x] = fill;
        }
        int32_t error = 0;
        if constexpr (dithering) {
            const ComponentLanes e = c - thread;
            const ComponentLanes fields = (e & ComponentLanes{0x3FF, 0x3FF, -1, 0}) << ComponentLanes{0, 10, 20, 0};
            error = fields[0] | fields[1] | fields[2];
            if constexpr (Kernel::Present(1))
                row.LeftComponents[1] = row.LeftComponents[0];
            row.LeftComponents[0] = e;
        }
        storeShared<Shared>(row.Errors[0] + x, error);
        // (Kernels of constant weights take the errors before on the row component by component.)
        if constexpr (!Kernel::Constant) {
            row.Left[1] = row.Left[0];
            row.Left[0] = error;
        }
        if constexpr (Kernel::Drawn)
            if (error != 0)
                p.Diffuser->Draw(row.Drawn[0] + static_cast<size_t>(x) * 12);
    };
    // The rows in locals, so that what each carries from stitch to stitch stays in registers.
    BandRow rows[Rows];
    for (int32_t j = 0; j < Rows; ++j) {
        rows[j] = band[j];
        for (int32_t d = 0; d < 2; ++d) {
            const int32_t e = loadShared<Shared>(rows[j].Errors[0] + rows[j].From - 1 - d);
            rows[j].Left[d] = e;
            rows[j].LeftComponents[d] = ComponentLanes{ErrorRed(e), ErrorGreen(e), ErrorBlue(e), 0};
        }
    }
    int32_t gathered[Rows][Segment];
    for (int32_t segment = first; segment < last; segment += Segment) {
        const int32_t end = std::min(segment + Segment, last);
#pragma GCC unroll 8
        for (int32_t j = 0; j < Rows; ++j) {
            const int32_t x0 = segment - j * Stagger;
            if (x0 + Segment <= rows[j].From || x0 >= rows[j].To)
                continue;
            gather(rows[j], x0, gathered[j]);

        }
        // Along most of a band every row converts each of the segment's steps.
        bool whole = end - segment == Segment;
        for (int32_t j = 0; j < Rows; ++j)
            whole = whole && segment - j * Stagger >= rows[j].From && end - j * Stagger <= rows[j].To;
        if (whole) {
            for (int32_t step = 0; step < Segment; ++step) {
#pragma GCC unroll 8
                for (int32_t j = 0; j < Rows; ++j)
                    stitch(rows[j], segment + step - j * Stagger, gathered[j][step]);
            }
            continue;
        }
        for (int32_t step = segment; step < end; ++step) {
#pragma GCC unroll 8
            for (int32_t j = 0; j < Rows; ++j) {
                const int32_t x = step - j * Stagger;
                if (x >= rows[j].From && x < rows[j].To)
                    stitch(rows[j], x, gathered[j][step - segment]);
            }
        }
    }
}

// convertBand compiled for the processor's wide vector lanes, where the
// search takes eight distances at once, and for the processors without them.
using BandFunction = void (*)(const PassData&, const void* kernel, Worker&, BandRow*, int32_t first, int32_t last);
template <bool Shared, int32_t Rows, class Kernel, bool Plain>
void convertBandAnywhere(const PassData& p, const void* kernel, Worker& worker, BandRow* band, int32_t first,
                         int32_t last)
{
    convertBand<Shared, Rows, Kernel, Plain>(p, *static_cast<const Kernel*>(kernel), worker, band, first, last);
}
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
template <bool Shared, int32_t Rows, class Kernel, bool Plain>
__attribute__((target("avx2"), flatten)) void convertBandWide(const PassData& p, const void* kernel, Worker& worker,
                                                              BandRow* band, int32_t first, int32_t last)
{
    convertBand<Shared, Rows, Kernel, Plain>(p, *static_cast<const Kernel*>(kernel), worker, band, first, last);
}
#endif
template <bool Shared, int32_t Rows, class Kernel, bool Plain = false>
BandFunction bandFunctionOf()
{
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
    if (__builtin_cpu_supports("avx2"))
        return &convertBandWide<Shared, Rows, Kernel, Plain>;
#endif
    return &convertBandAnywhere<Shared, Rows, Kernel, Plain>;
}
// Whether a pass's every stitch is searched in the grid, over the whole
// picture (a shared pass converts the whole picture and leaves the area to
// its writing).
bool plainPass(const PassData& p, bool shared)
{
    return p.Exact && p.Keys == nullptr && p.Matcher->NearestGrid() != nullptr && (shared || p.Inside == nullptr);
}
// The band function for a pass; plain bands (plainPass) of kernels of
// constant weights and of the most rows leave the other ways out.
template <bool Shared, int32_t Rows, class Kernel>
BandFunction bandFunction(bool plain = false)
{
    if constexpr (Kernel::Constant && Rows > 1)
        if (plain)
            return bandFunctionOf<Shared, Rows, Kernel, true>();
    return bandFunctionOf<Shared, Rows, Kernel>();
}

// Rows a band holds: the randomised kernels draw their weights in the order
// of a pass row after row, one row at a time.
template <class Kernel>
constexpr int32_t BandRows = Kernel::Drawn ? 1 : 3;

// A pass on one thread, band after band.
template <class Kernel>
void convertAlone(const PassData& p, const Kernel& kernel, Worker& worker)
{
    constexpr int32_t Rows = BandRows<Kernel>;
    const BandFunction full = bandFunction<false, Rows, Kernel>(plainPass(p, false)),
                       single = bandFunction<false, 1, Kernel>();
    for (int32_t y = 0; y < p.Height; y += Rows) {
        platform::ReportProgress(y, p.Height);
        const int32_t rows = std::min(Rows, p.Height - y);
        BandRow band[Rows];
        for (int32_t j = 0; j < rows; ++j)
            band[j] = bandRow(p, y + j, 0, p.Width);
        if (rows == Rows) {
            full(p, &kernel, worker, band, 0, p.Width + (Rows - 1) * Stagger);
        } else {
            for (int32_t j = 0; j < rows; ++j)
                single(p, &kernel, worker, band + j, 0, p.Width);
        }
    }
}

// A pass shared among threads. Bands of rows are taken in turn by whichever
// thread is free. A row converts a stitch once the row above has converted
// the stitches up to two columns past it; each reports how far it has come
// after every few stitches, and every thread reports that it runs while it
// converts or waits. A thread that finds the thread of the row above
// reporting nothing for a while (it lost its processor) converts that row's
// band to its end itself, and the bands above as far as they are needed, so
// no thread waits long on one that does not run: a stitch's errors come only
// from stitches already converted, so whoever converts it finds the same.
// The state lives as long as the last thread that uses it; the picture is
// written from the chosen candidates once every row is done.
template <class Kernel>
class SharedPass {
public:
    static constexpr int32_t Rows = BandRows<Kernel>;
    // Steps a band converts between reports of its progress.
    static constexpr int32_t Chunk = 128;
    // How far ahead of a band the row above keeps, so that the two write apart.
    static constexpr int32_t Lead = 64;
    // How long a row may report nothing before another thread takes it
    // over: some ten times a report's stitches.
    static constexpr std::chrono::nanoseconds Stalled{100000};

    // The threads that rows of this width keep converting: a band starts
    // once the band above has its last row a lead and a report's stitches
    // ahead, so along a row of W stitches (and the band's stagger) no more
    // than (W + stagger) / (lead + report + stagger) bands convert at once;
    // a thread more only waits, and on a busy machine takes a processor
    // from one that converts.
    static int32_t Fed(int32_t width)
    {
        const int32_t stagger = (Rows - 1) * Stagger;
        return std::max(1, (width + stagger) / (Lead + Chunk + stagger));
    }

    // `threads` threads take part, each ending with Leave(). The finished
    // rows are written to `out` (the picture's rows), which stays valid until
    // WriteAll() returns.
    SharedPass(PassData data, const Kernel& kernel, std::shared_ptr<const void> keep, int32_t threads, QRgb* const* out)
        : data_(data), kernel_(kernel), keep_(std::move(keep)), memory_(PassMemory::Take(data.Width, data.Height)),
          done_(static_cast<size_t>(data.Height)), out_(out),
          written_(new std::atomic<int32_t>[static_cast<size_t>((data.Height + Rows - 1) / Rows)]()),
          used_(new std::atomic<uint64_t>[static_cast<size_t>(data.Matcher->CandidateCount() + 63) / 64]())
    {
        memory_->Users.store(threads, std::memory_order_relaxed);
        rampRows_ = threads * Rows;
        data_.Errors = memory_->Errors.data();
        data_.RingRows = 0;
        data_.Colours = memory_->Colours.data();
        data_.UsedBits = used_.get();
        data_.FabricChosen = &fabricChosen_;
        data_.Out = nullptr;
        data_.Keys = nullptr;
    }
    void Leave() { memory_->Users.fetch_sub(1, std::memory_order_release); }
    const std::shared_ptr<PassMemory>& Memory() const { return memory_; }

    // Takes bands until none is left, or (`mayRetire`) until a band has kept
    // it waiting longer than converting: the threads in work are as many as
    // the picture and the machine keep busy. One thread takes bands to the end.
    void Work(bool mayRetire)
    {
        Worker worker = newWorker();
        for (int32_t y = next_.fetch_add(Rows); y < data_.Height; y = next_.fetch_add(Rows)) {
            const int32_t rows = std::min(Rows, data_.Height - y);
            worker.OwnFirst = y;
            worker.OwnLast = y + rows;
            worker.Waited = 0;
            alive(worker);
            const int64_t start = now();
            advanceBand(worker, y, rows);
            write(y / Rows);
            if (mayRetire && y >= rampRows_ && 2 * worker.Waited > now() - start)
                return;
            // The thread that started the pass answers the user's Cancel:
            // no band is handed out any more, those taken are finished.
            if (!mayRetire)
                platform::NoteProgress(y, data_.Height);
            if (!mayRetire && platform::CancelRequested()) {
                next_.store(data_.Height, std::memory_order_relaxed);
                stopped_ = true;
                return;
            }
        }
    }
    // Whether the user's Cancel stopped the pass.
    bool Stopped() const { return stopped_; }
    // Once this thread has left: returns when no other thread works on the
    // pass any more, so the picture's rows may go.
    void AwaitOthers() const
    {
        while (memory_->Users.load(std::memory_order_acquire) != 0)
            std::this_thread::yield();
    }
    // Returns when every row is converted, converting what is left.
    void Finish()
    {
        Worker worker = newWorker();
        advance(worker, data_.Height - 1);
    }
    // Once every row is converted: writes the bands no thread has written,
    // waits for those being written, and gives the candidates chosen and
    // whether a stitch took the fabric colour itself.
    void WriteAll(std::vector<uint8_t>& used, bool& fabricChosen)
    {
        const int32_t bands = (data_.Height + Rows - 1) / Rows;
        for (int32_t band = 0; band < bands; ++band)
            write(band);
        for (int32_t band = 0; band < bands; ++band)
            while (written_[band].load(std::memory_order_acquire) != Written)
                std::this_thread::yield();
        for (size_t m = 0; m < used.size(); ++m)
            if ((used_[m / 64].load(std::memory_order_relaxed) >> (m % 64)) & 1)
                used[m] = 1;
        fabricChosen = fabricChosen_.load(std::memory_order_relaxed);
    }
private:
    struct alignas(64) RowDone {
        std::atomic<int32_t> Done{0};       // stitches converted
        std::atomic<int64_t> Reported{0};   // when last reported, or taken
    };
    static int64_t now()
    {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    // A thread's marks of the candidates it chose, none yet.
    Worker newWorker() const
    {
        Worker worker;
        worker.Used.assign(static_cast<size_t>(data_.Matcher->CandidateCount()), 0);
        return worker;
    }
    int32_t done(int32_t y) const { return done_[y].Done.load(std::memory_order_acquire); }
    void report(int32_t y, int32_t to)
    {
        std::atomic<int32_t>& done = done_[y].Done;
        int32_t reported = done.load(std::memory_order_relaxed);
        while (reported < to && !done.compare_exchange_weak(reported, to, std::memory_order_release,
                                                           std::memory_order_relaxed)) {
        }
    }
    // Reports that the worker's thread runs, for the rows it took, whatever it converts or waits for.
    void alive(const Worker& worker)
    {
        const int64_t time = now();
        for (int32_t y = worker.OwnFirst; y < worker.OwnLast; ++y)
            done_[y].Reported.store(time, std::memory_order_relaxed);
    }
    // The last step the row above lets a band starting at row y take (none past the picture's end).
    int32_t stepLimit(int32_t y) const
    {
        if (y == 0)
            return INT32_MAX;
        const int32_t above = done(y - 1);
        return above >= data_.Width ? INT32_MAX : above - Lead;
    }

    // Converts the rows y..y + rows - 1 to their ends, the rows above as far as they are needed.
    void advanceBand(Worker& worker, int32_t y, int32_t rows)
    {
        if (rows != Rows)
            return advanceRows(worker, y, rows);
        for (;;) {
            BandRow band[Rows];
            int32_t first = INT32_MAX, end = 0;
            for (int32_t j = 0; j < rows; ++j) {
                const int32_t from = done(y + j);
                band[j] = bandRow(data_, y + j, from, data_.Width);
                if (from < data_.Width)
                    first = std::min(first, from + j * Stagger);
                end = std::max(end, data_.Width + j * Stagger);
            }
            if (first == INT32_MAX)
                return;
            const int32_t limit = stepLimit(y);
            if (limit <= first) {
                await(worker, y - 1, std::min(data_.Width, first + Lead + Chunk));
                continue;
            }
            const int32_t last = std::min({limit, first + Chunk, end});
            for (int32_t j = 0; j < rows; ++j)
                band[j].To = std::clamp(last - j * Stagger, 0, data_.Width);
            full_(data_, &kernel_, worker, band, first, last);
            for (int32_t j = 0; j < rows; ++j)
                if (band[j].To > band[j].From)
                    report(y + j, band[j].To);
            alive(worker);
        }
    }
    // The rows of a band of fewer rows than most, one after another.
    void advanceRows(Worker& worker, int32_t y, int32_t rows)
    {
        for (int32_t j = 0; j < rows; ++j)
            advance(worker, y + j);
    }
    // Converts row y to its end, the rows above as far as they are needed.
    void advance(Worker& worker, int32_t y)
    {
        for (int32_t x = done(y); x < data_.Width; x = done(y)) {
            const int32_t limit = stepLimit(y);
            if (limit <= x) {
                await(worker, y - 1, std::min(data_.Width, x + Lead + Chunk));
                continue;
            }
            BandRow row = bandRow(data_, y, x, std::min({limit, x + Chunk, data_.Width}));
            single_(data_, &kernel_, worker, &row, x, row.To);
            report(y, row.To);
            alive(worker);
        }
    }
    // Waits for row y to reach `wanted` while its thread runs, else converts its band.
    void await(Worker& worker, int32_t y, int32_t wanted)
    {
        const int64_t start = now();
        struct Count {
            Worker& Waiting;
            int64_t Start;
            ~Count() { Waiting.Waited += now() - Start; }
        } count{worker, start};
        while (done(y) < wanted) {
            alive(worker);
            if (now() - done_[y].Reported.load(std::memory_order_relaxed) > Stalled.count()) {
                // The band of row y, which its thread took, converted as a band.
                const int32_t band = y / Rows * Rows;
                const int64_t helping = now();
                advanceBand(worker, band, std::min(Rows, data_.Height - band));
                count.Start += now() - helping;   // converting, not waiting
                return;
            }
#if defined(__x86_64__) || defined(__i386__)
            __builtin_ia32_pause();
#endif
        }
    }

    // Writes the band's rows into the picture, unless another thread has
    // taken them: a thread writes the band it converted, and what is left
    // is written at the end.
    void write(int32_t band)
    {
        int32_t state = Unwritten;
        if (!written_[band].compare_exchange_strong(state, Writing, std::memory_order_acquire))
            return;
        const int32_t width = data_.Width;
        for (int32_t y = band * Rows; y < std::min(data_.Height, band * Rows + Rows); ++y) {
            QRgb* out = out_[y];
            int32_t* row = data_.Colours + static_cast<size_t>(y) * width;
            auto colour = [row](int32_t x) {
                return static_cast<QRgb>(std::atomic_ref<int32_t>(row[x]).load(std::memory_order_relaxed));
            };
            if (data_.Inside == nullptr) {
                // Two stitches a load where the row lies on eight bytes.
                int32_t x = 0;
                if ((reinterpret_cast<uintptr_t>(row) & 7) != 0 && width > 0)
                    out[x++] = colour(0);
                for (; x + 2 <= width; x += 2) {
                    const uint64_t two = __atomic_load_n(reinterpret_cast<const TwoStitches*>(row + x), __ATOMIC_RELAXED);
                    std::memcpy(out + x, &two, sizeof two);
                }
                if (x < width)
                    out[x] = colour(x);
                continue;
            }
            const uint8_t* inside = data_.Inside + static_cast<size_t>(y) * width;
            for (int32_t x = 0; x < width; ++x) {
                if (inside[x] != 0)
                    out[x] = colour(x);
                else if (data_.FillOutside)
                    out[x] = data_.Fill;
            }
        }
        written_[band].store(Written, std::memory_order_release);
    }

    static constexpr int32_t Unwritten = 0, Writing = 1, Written = 2;
    // Two stitches' colours read at once (the colours are stored one by one).
    using TwoStitches = uint64_t __attribute__((may_alias));
    PassData data_;
    Kernel kernel_;
    const BandFunction full_ = bandFunction<true, Rows, Kernel>(plainPass(data_, true)),
                       single_ = bandFunction<true, 1, Kernel>();
    std::shared_ptr<const void> keep_;   // what the data points to
    std::shared_ptr<PassMemory> memory_;
    std::vector<RowDone> done_;
    std::atomic<int32_t> next_{0};
    bool stopped_ = false;   // read and written by the starting thread only
    int32_t rampRows_ = 0;
    QRgb* const* out_;
    std::unique_ptr<std::atomic<int32_t>[]> written_;
    std::unique_ptr<std::atomic<uint64_t>[]> used_;
    std::atomic<bool> fabricChosen_{false};
};
// The distinct colours of a picture, as colour values in ascending order.
std::vector<int32_t> distinctColours(const platform::Bitmap& picture)
{
    std::vector<uint64_t> seen(size_t(1) << 18, 0);
    const int32_t width = picture.Width(), height = picture.Height();
    for (int32_t y = 0; y < height; ++y) {
        const QRgb* row = picture.ScanLine(y);
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t c = static_cast<uint32_t>(platform::toColourValue(row[x]));
            seen[c >> 6] |= uint64_t(1) << (c & 63);
        }
    }
    std::vector<int32_t> colours;
    for (size_t word = 0; word < seen.size(); ++word) {
        for (uint64_t bits = seen[word]; bits != 0; bits &= bits - 1)
            colours.push_back(static_cast<int32_t>(word * 64 + std::countr_zero(bits)));
    }
    return colours;
}
} // namespace

QString ConversionResult::CountText(bool blendMode) const
{
    if (!blendMode)
        return QStringLiteral("Actual # of Thread Colours   %1").arg(ColourCount);
    return QStringLiteral("Actual # of Blend Colours   %1, from %2 thread colours").arg(ColourCount).arg(ThreadsInUse);
}

QSize ConversionEngine::TargetSize(const ConversionInput& in)
{
    const int32_t sw = in.Source.Width(), sh = in.Source.Height();
    const int32_t height = std::clamp(in.RequestedHeight, 1, std::max(sh, 1));
    return QSize(height != sh ? std::clamp(in.RequestedWidth, 1, std::max(sw, 1)) : sw, height);
}

QSize ConversionEngine::LargestSize(QSize source, int64_t stitches)
{
    const int64_t sw = std::max(source.width(), 1), sh = std::max(source.height(), 1);
    // The height the edits give a width: the source's proportion, rounded.
    const auto heightFor = [&](int64_t w) { return std::max<int64_t>(1, (2 * sh * w + sw) / (2 * sw)); };
    int64_t width = std::min<int64_t>(sw, int64_t(std::sqrt(double(std::max<int64_t>(stitches, 1)) * sw / sh)) + 1);
    while (width > 1 && width * heightFor(width) > stitches)
        --width;
    return QSize(int(width), int(std::min(sh, heightFor(width))));
}

QString ConversionEngine::SizeRefusal(QSize size, QSize source, int64_t stitches)
{
    if (int64_t(size.width()) * size.height() <= stitches)
        return {};
    const QSize largest = LargestSize(source, stitches);
    return QStringLiteral("A converted picture of %1 x %2 stitches needs more memory than is left beside the chart: "
                          "the largest that fits is %3 x %4.")
        .arg(size.width())
        .arg(size.height())
        .arg(largest.width())
        .arg(largest.height());
}

namespace {
// The matcher of a conversion of `in` with these weights (the reset rule applied).
ThreadMatcher matcherFor(const ConversionInput& in, const ConversionWeights& weights, bool keptGridsOnly = false)
{
    return ThreadMatcher(in.Threads, in.BlendMode ? in.Blends : std::span<const TweedColourData>(), weights,
                         std::clamp(in.BlendPreference, 1, 4), keptGridsOnly);
}
} // namespace

void ConversionEngine::ReadKeptGrids(const ConversionInput& in)
{
    // What a conversion would refuse before it searches is read for none.
    if (in.Threads.empty() || blendNamingNoThread(in))
        return;
    ConversionWeights weights = in.Weights;
    weights.ApplyResetRule();
    matcherFor(in, weights, true);
}

ConversionResult ConversionEngine::Convert(const ConversionInput& in, platform::Bitmap& converted)
{
    ConversionResult result;
    const ColourQuantiser quantiser(in.Divisions);
    result.Divisions = quantiser.Divisions();
    result.Weights = in.Weights;
    result.WeightsReset = result.Weights.ApplyResetRule();
    result.Refusal = refusalFor(in);
    if (!result.Refusal.isEmpty())
        return result;

    // Area: a polygon with too few corners for its method means the full picture.
    int32_t method = in.SelectionMethod;
    const size_t corners = in.SelectionPolygon.size();
    if ((method == 2 && corners < 3) || ((method == 0 || method == 1) && corners != 4) || method < 0 || method > 2) {
        method = 0;
        result.AreaFellBack = true;
    }

    // Target size, within the memory the chart leaves.
    const int32_t sw = in.Source.Width(), sh = in.Source.Height();
    const QSize target = TargetSize(in);
    const int32_t width = target.width(), height = target.height();
    result.Refusal = SizeRefusal(target, QSize(sw, sh), in.LargestStitches);
    if (!result.Refusal.isEmpty())
        return result;
    converted.SetSize(width, height);
    if (converted.Image().format() != QImage::Format_RGB32)
        converted.Image() = platform::Allocated(converted.Image().convertToFormat(QImage::Format_RGB32),
                                               platform::PictureBytes(QSize(width, height)));

    std::vector<uint8_t> inside;
    if (method != 0)
        inside = AreaMask(scaledCorners(in.SelectionPolygon, sw, sh, width, height), width, height);

    // What a shared pass's threads read, alive as long as the last of them.
    struct Common {
        SourceRows Source;
        ColourQuantiser Quantiser;
        ThreadMatcher Matcher;
        ErrorDiffuser Diffuser;
    };
    const auto common = std::make_shared<const Common>(Common{
        SourceRows(in.Source, width, height), quantiser, matcherFor(in, result.Weights),
        ErrorDiffuser(in.DitherMethod, in.CustomDither)});
    const ThreadMatcher& matcher = common->Matcher;
    const int32_t threadCount = static_cast<int32_t>(in.Threads.size());
    // With fine divisions nearly every stitch has a key colour of its own, and
    // a quick search answers sooner than a hashed table of answers would.
    std::optional<KeyCache> cache;
    if (KeyCache::Direct(quantiser.Levels()) || !matcher.QuickSearch())
        cache.emplace(quantiser.Levels());

    PassData data;
    data.Width = width;
    data.Height = height;
    data.Source = &common->Source;
    data.Quantiser = &common->Quantiser;
    data.Matcher = &matcher;
    data.Diffuser = &common->Diffuser;
    data.Exact = quantiser.Divisions() == 255;
    data.UserSelectsFabricColour = in.UserSelectsFabricColour;
    data.Fabric = in.FabricColour;
    data.Keys = cache ? &*cache : nullptr;
    data.Inside = inside.empty() ? nullptr : inside.data();
    data.FillOutside = in.FillOutside;
    data.Fill = in.FillOutside ? platform::toQRgb(in.Threads[in.FillIndex].Colour) : 0;

    // Passes that search for every stitch are shared among threads; with a
    // cache the pass is quick alone. The randomised kernels draw from the
    // one generator in the pass's order: those passes run alone. A shared
    // pass keeps every stitch's error and choice, and is taken only where
    // those fit in the memory the conversion may use.
    const int64_t stitches = int64_t(width) * height;
    const bool worthSharing = stitches >= SharedPassStitches && width >= SharedPassWidth;
    int32_t workers = in.Workers > 0 ? std::min(in.Workers, conversion::Processors())
                                     : (worthSharing ? conversion::FreeProcessors() : 1);
    const bool randomised = in.Dithering && common->Diffuser.Randomised();
    const int64_t bytes = 8 + WorkingBytesPerStitch;
    if (randomised || cache || stitches * (bytes + SharedPassBytesPerStitch) > in.LargestStitches * bytes)
        workers = 1;
    workers = std::min(workers, height);

    std::vector<uint8_t> used(static_cast<size_t>(matcher.CandidateCount()), 0);
    bool fabricChosen = false;
    result.Workers = 1;
    common->Diffuser.WithKernel(in.Dithering, [&](const auto& kernel) {
        using Kernel = std::decay_t<decltype(kernel)>;
        if (in.Workers <= 0)
            workers = std::min(workers, SharedPass<Kernel>::Fed(width));
        if (workers == 1) {
            std::vector<QRgb*> outRows(static_cast<size_t>(height));
            for (int32_t y = 0; y < height; ++y)
                outRows[y] = converted.ScanLine(y);
            data.RingRows = BandRows<Kernel> + 2;
            std::vector<int32_t> errors((data.RingRows + 1) * (static_cast<size_t>(width) + 2 * ErrorPad), 0);
            std::vector<uint8_t> drawn(Kernel::Drawn ? data.RingRows * 12 * static_cast<size_t>(width) : 0);
            data.Errors = errors.data();
            data.Drawn = Kernel::Drawn ? drawn.data() : nullptr;
            data.Out = outRows.data();
            Worker worker;
            worker.Used.swap(used);
            convertAlone(data, kernel, worker);
            used.swap(worker.Used);
            fabricChosen = worker.FabricChosen;
            return;
        }
        std::vector<QRgb*> outRows(static_cast<size_t>(height));
        for (int32_t y = 0; y < height; ++y)
            outRows[y] = converted.ScanLine(y);
        const auto pass = std::make_shared<SharedPass<Kernel>>(data, kernel, common, workers, outRows.data());
        result.Workers = workers;
        for (int32_t w = 1; w < workers; ++w) {
            try {
                std::thread([pass] {
                    pass->Work(true);
                    pass->Leave();
                }).detach();
            } catch (const std::system_error&) {
                // No more threads to be had: those there are share the pass.
                for (; w < workers; ++w)
                    pass->Leave();
            }
        }
        pass->Work(false);
        if (pass->Stopped()) {
            pass->Leave();
            pass->AwaitOthers();
            throw platform::WorkCancelled();
        }
        pass->Finish();
        // Every row is done: a thread still running finds nothing left and writes nothing.
        pass->WriteAll(used, fabricChosen);
        pass->Leave();
        PassMemory::Keep(pass->Memory());
    });
    // The threads of the range that the chosen candidates use.
    std::vector<uint8_t> threadsUsed(threadCount, 0);
    auto markUsed = [&](int32_t candidate) {
        threadsUsed[matcher.FirstThread(candidate)] = 1;
        if (matcher.SecondThread(candidate) >= 0)
            threadsUsed[matcher.SecondThread(candidate)] = 1;
    };
    for (int32_t m = 0; m < matcher.CandidateCount(); ++m)
        if (used[m] != 0)
            markUsed(m);

    const int32_t threshold = std::clamp(in.MergeThreshold, 2, 25);
    if (in.MergeColours)
        MergeRareColours(converted, threshold);

    std::vector<int32_t> colours;
    if (inside.empty() && !in.MergeColours) {
        // Every stitch holds the colour of the candidate chosen for it, or the fabric colour.
        for (int32_t m = 0; m < matcher.CandidateCount(); ++m)
            if (used[m] != 0)
                colours.push_back(matcher.Colour(m));
        if (fabricChosen)
            colours.push_back(in.FabricColour);
        std::sort(colours.begin(), colours.end());
        colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
    } else {
        colours = distinctColours(converted);
    }
    result.ColourCount = static_cast<int32_t>(colours.size());
    if (in.MergeColours) {
        // The threads in use are those of the finished picture's colours.
        std::fill(threadsUsed.begin(), threadsUsed.end(), 0);
        std::unordered_map<int32_t, int32_t> firstCandidate;
        for (int32_t m = 0; m < matcher.CandidateCount(); ++m)
            firstCandidate.try_emplace(matcher.Colour(m), m);
        for (int32_t colour : colours) {
            const auto it = firstCandidate.find(colour);
            if (it != firstCandidate.end())
                markUsed(it->second);
        }
    }
    result.ThreadsInUse = static_cast<int32_t>(std::count(threadsUsed.begin(), threadsUsed.end(), 1));
    result.Converted = true;
    return result;
}
