#include "platform/JpegEighth.h"
#include "platform/LongWork.h"
#include "platform/WorkDropped.h"
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <sys/mman.h>
#include <system_error>
#include <thread>

namespace platform {

namespace {
constexpr size_t kLargeBlock = size_t(1) << 20, kLargePage = size_t(2) << 20;

size_t largeLength(size_t bytes)
{
    return (bytes + kLargePage - 1) / kLargePage * kLargePage;
}
} // namespace

void* AllocateLargePages(size_t bytes)
{
    if (bytes < kLargeBlock)
        return ::operator new(bytes);
    // A mapping a page longer than asked, cut to start and end on 2 MB.
    const size_t length = largeLength(bytes);
    void* mapped = mmap(nullptr, length + kLargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    const uintptr_t from = uintptr_t(mapped), at = (from + kLargePage - 1) & ~(kLargePage - 1);
    if (at > from)
        munmap(mapped, at - from);
    if (from + length + kLargePage > at + length)
        munmap(reinterpret_cast<void*>(at + length), from + length + kLargePage - (at + length));
    madvise(reinterpret_cast<void*>(at), length, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(at);
}

void FreeLargePages(void* at, size_t bytes)
{
    if (bytes < kLargeBlock)
        ::operator delete(at);
    else if (at)
        munmap(at, largeLength(bytes));
}

namespace jpeg_eighth {

constexpr size_t kNone = std::numeric_limits<size_t>::max();
constexpr int kMostBlocks = 10;

// The order in which a block's coefficients are stored: the natural
// (row-major) place of each, walking the block's anti-diagonals.
struct Zigzag {
    int Natural[64];
    Zigzag()
    {
        int k = 0;
        for (int s = 0; s < 15; ++s) {
            const int lo = std::max(0, s - 7), hi = std::min(s, 7);
            for (int i = lo; i <= hi; ++i) {
                const int row = s % 2 ? i : s - i;
                Natural[k++] = row * 8 + (s - row);
            }
        }
    }
};
const Zigzag kZigzag;

// A 2 x 2 sample block is the mean of each quarter of the full 8 x 8 one:
// along each direction, frequency 0 and the odd ones alone reach it, the
// odd ones with opposite signs in the two halves. Weight of a frequency
// along one direction, for the first half.
double halfWeight(int k)
{
    if (k == 0)
        return 1.0 / (2.0 * std::sqrt(2.0));
    if (k % 2 == 0)
        return 0;
    double sum = 0;
    for (int n = 0; n < 4; ++n)
        sum += std::cos((2 * n + 1) * k * M_PI / 16);
    return sum / 8;
}

// The weights of the 64 coefficients (natural order) in a 2 x 2 sample,
// scaled by 2^16; 0 for those that do not reach it.
struct HalfWeights {
    int32_t Weight[64];
    HalfWeights()
    {
        for (int row = 0; row < 8; ++row)
            for (int col = 0; col < 8; ++col)
                Weight[row * 8 + col] = int32_t(std::lround(halfWeight(row) * halfWeight(col) * 65536.0));
    }
};
const HalfWeights kHalf;

// A Huffman table: the codes of up to 9 bits by a look-up of the next 9
// bits, the longer ones by their lengths.
struct Huffman {
    uint16_t Fast[512] = {};   // (length << 8) | value; 0: a longer code (or none)
    // An AC code of up to 10 bits passed over with its extra bits, by a
    // look-up of the next 10 bits: (bits to pass << 8) | coefficients it
    // moves on (r + 1; 16 for sixteen zeros; 128 for the block's end);
    // 0: a longer code (or none).
    uint16_t Pass[1024] = {};
    uint8_t PassSize[1024] = {};   // the extra bits of the coefficient passed over (0: none)
    // AC codes passed over several at a time with their extra bits, by a
    // look-up of the next 12 bits: (64 - the coefficients moved on before
    // the last code: the look-up serves a block's coefficient i below it)
    // << 16 | (coefficients moved on << 8) | bits to pass; as many codes as
    // lie whole in the 12 bits (the last one's extra bits may run past
    // them), up to the block's end or 64 coefficients; 0: the first code is
    // longer than 12 bits (or none), which serves no coefficient.
    uint32_t Many[4096] = {};
    int32_t MaxCode[18] = {};
    int32_t Offset[18] = {};
    uint8_t Values[256] = {};

    // False for a table whose codes overflow or whose values carry more
    // extra bits than 8-bit samples give (11 for a DC value, 10 for an AC one).
    bool Build(const JHUFF_TBL* table, bool dc)
    {
        if (!table)
            return false;
        int count = 0;
        for (int l = 1; l <= 16; ++l)
            count += table->bits[l];
        if (count > 256)
            return false;
        int code = 0, k = 0;
        for (int l = 1; l <= 16; ++l) {
            Offset[l] = k - code;
            for (int i = 0; i < table->bits[l]; ++i, ++k, ++code) {
                const uint8_t value = table->huffval[k];
                if (dc ? value > 11 : (value & 15) > 10)
                    return false;
                Values[k] = value;
                if (l <= 9) {
                    const int shift = 9 - l;
                    for (int fill = 0; fill < (1 << shift); ++fill)
                        Fast[(code << shift) | fill] = uint16_t((l << 8) | value);
                }
                if (!dc && l <= 10) {
                    const int r = value >> 4, size = value & 15;
                    const int moves = size ? r + 1 : (r == 15 ? 16 : 128);
                    const int shift = 10 - l;
                    for (int fill = 0; fill < (1 << shift); ++fill) {
                        Pass[(code << shift) | fill] = uint16_t(((l + size) << 8) | moves);
                        PassSize[(code << shift) | fill] = uint8_t(size);
                    }
                }
            }
            MaxCode[l] = table->bits[l] ? code - 1 : -1;
            if (code >= (1 << l))
                return false;
            code <<= 1;
        }
        MaxCode[17] = std::numeric_limits<int32_t>::max();
        if (!dc)
            buildMany();
        return true;
    }

    // The value of the code that starts `at` bits into the 12 bits `window`
    // and lies whole within them, with its length; -1 when none does.
    int codeIn(unsigned window, int at, int& length) const
    {
        for (int l = 1; at + l <= 12; ++l) {
            const int32_t code = int32_t((window >> (12 - at - l)) & ((1u << l) - 1));
            if (code <= MaxCode[l]) {
                length = l;
                return Values[Offset[l] + code];
            }
        }
        return -1;
    }

    void buildMany()
    {
        for (unsigned window = 0; window < 4096; ++window) {
            int at = 0, moves = 0, before = 0;
            for (;;) {
                int length = 0;
                const int value = codeIn(window, at, length);
                if (value < 0)
                    break;
                const int r = value >> 4, size = value & 15;
                const int step = size ? r + 1 : (r == 15 ? 16 : 128);
                before = moves;
                moves += step;
                at += length + size;
                // A code's extra bits past the 12 end the look-up; so do the
                // block's end and a move that may reach its last coefficient.
                if (at >= 12 || step == 128 || moves >= 64)
                    break;
            }
            if (moves)
                Many[window] = uint32_t(64 - before) << 16 | uint32_t(moves) << 8 | uint32_t(at);
        }
    }
};

// The scan's data as bits: stuffed bytes taken out, zeros past its end.
struct Bits {
    const uint8_t* P = nullptr;
    const uint8_t* End = nullptr;   // the marker that ends the data
    uint64_t Acc = 0;
    int N = 0;                 // bits held in Acc, from its top
    int64_t Base = 0;          // the data byte (stuffing taken out) the reading began at
    int64_t Loaded = 0;        // data bytes loaded since
    int64_t Made = 0;          // zero bytes made up past the end

    void Fill()
    {
        while (N <= 56) {
            if (End - P >= 8) {
                uint64_t w;
                std::memcpy(&w, P, 8);
                if (!((~w - 0x0101010101010101ULL) & w & 0x8080808080808080ULL)) {
                    w = __builtin_bswap64(w);
                    // Whole bytes to fill the 64 bits; the bits of the
                    // next byte that come in with them below N are the
                    // data's own, which the next fill lays over them again.
                    const int take = (64 - N) >> 3;
                    Acc |= w >> N;
                    N += 8 * take;
                    P += take;
                    Loaded += take;
                    continue;
                }
            }
            uint64_t b = 0;
            if (P < End) {
                b = *P;
                P += b == 0xFF ? 2 : 1;
            } else {
                ++Made;
            }
            Acc |= b << (56 - N);
            N += 8;
            ++Loaded;
        }
    }
    int64_t Position() const { return (Base + Loaded) * 8 - N; }
    bool PastEnd() const { return Made * 8 > N; }
    uint32_t Take(int n)
    {
        const uint32_t v = uint32_t(Acc >> (64 - n));
        Acc <<= n;
        N -= n;
        return v;
    }
    void Skip(int n)
    {
        Acc <<= n;
        N -= n;
    }
    // The next value of `h`; -1 for bits that are no code of it.
    int Decode(const Huffman& h)
    {
        const uint16_t fast = h.Fast[Acc >> 55];
        if (fast) {
            Skip(fast >> 8);
            return fast & 0xFF;
        }
        for (int l = 10; l <= 16; ++l) {
            const int32_t code = int32_t(Acc >> (64 - l));
            if (code <= h.MaxCode[l]) {
                Skip(l);
                return h.Values[h.Offset[l] + code];
            }
        }
        return -1;
    }
};

inline int extend(uint32_t v, int s)
{
    return v < (1u << (s - 1)) ? int(v) - (1 << s) + 1 : int(v);
}

struct Component {
    int H = 1, V = 1;          // sampling factors
    int Size = 1;              // samples a block gives across and down: 1, or 2 for halved chroma
    int BlocksAcross = 0, BlocksDown = 0;
    int Quant0 = 1;
    int64_t HalfQuant[64] = {};   // quantiser times weight, for 2 x 2 samples
};

// What the decoding of an MCU needs, and where its blocks go.
struct Layout {
    int Blocks = 0;                   // blocks in an MCU
    int Comp[kMostBlocks] = {};       // the component of each
    int Across[kMostBlocks] = {}, Down[kMostBlocks] = {};   // its place in the MCU, in blocks
    const Huffman* Dc[kMostBlocks] = {};
    const Huffman* Ac[kMostBlocks] = {};
    bool Wide[kMostBlocks] = {};      // gives 2 x 2 samples
    int WideBlocks = 0;
    int McusAcross = 0, McusDown = 0;
    int64_t Mcus = 0;
    int Restart = 0;
    int Components = 0;
    Component Comps[3];
    Huffman Tables[8];                // DC 0-3, AC 0-3
};

// A 2 x 2 block's other terms are kept in eighths of a level: a sample's
// level is (the DC term + these) / 8, rounded down, exactly as from the
// terms' full sum. Terms that do not fit are kept as kFar, which no
// undamaged block gives.
constexpr int16_t kFar = INT16_MIN;

// The MCUs one reading decoded: where each starts, its blocks' DC
// differences and its 2 x 2 blocks' other terms.
struct Run {
    LargeVector<int64_t> Position;
    LargeVector<int16_t> Dc;
    LargeVector<int16_t> Ac;
    std::vector<size_t> Guesses;   // MCUs that begin a fresh guess after bits that were no codes
    size_t Failed = kNone;         // where the data was no codes (a reading that may not guess again)
    size_t PastEnd = kNone;        // the first MCU that ended past the data
    size_t MatchChunk = kNone, MatchIndex = kNone;   // where it met another piece's reading

    size_t Size() const { return Position.size(); }
    size_t Bytes() const
    {
        return Position.capacity() * sizeof(int64_t) + Dc.capacity() * sizeof(int16_t) +
               Ac.capacity() * sizeof(int16_t);
    }
    void Reserve(size_t mcus, const Layout& l)
    {
        Position.reserve(mcus);
        Dc.reserve(mcus * size_t(l.Blocks));
        Ac.reserve(mcus * size_t(l.WideBlocks) * 4);
    }
};

// Decodes one MCU into the run; false at bits that are no codes, or
// coefficients past the block's end.
[[gnu::always_inline]] inline bool decodeMcuWith(Bits& b, const Layout& l, Run& run)
{
    for (int k = 0; k < l.Blocks; ++k) {
        b.Fill();
        const int s = b.Decode(*l.Dc[k]);
        if (s < 0)
            return false;
        int diff = 0;
        if (s) {
            if (s > b.N)
                b.Fill();
            diff = extend(b.Take(s), s);
        }
        run.Dc.push_back(int16_t(diff));
        const Huffman& ac = *l.Ac[k];
        if (!l.Wide[k]) {
            // Past 64 (but short of a block's end, 128 on) the codes ran
            // past the block's last coefficient.
            int i = 1;
            while (i < 64) {
                if (b.N < 32)
                    b.Fill();
                // Several codes at once while none but the last may start
                // past the block's last coefficient.
                const uint32_t many = ac.Many[b.Acc >> 52];
                if (i < int(many >> 16)) {
                    b.Skip(int(many & 0xFF));
                    i += int((many >> 8) & 0xFF);
                    continue;
                }
                if (const uint16_t pass = ac.Pass[b.Acc >> 54]) {
                    b.Skip(pass >> 8);
                    i += pass & 0xFF;
                    continue;
                }
                const int rs = b.Decode(ac);
                if (rs < 0)
                    return false;
                const int r = rs >> 4, size = rs & 15;
                if (!size) {
                    if (r != 15)
                        break;
                    i += 16;
                    continue;
                }
                i += r;
                if (i > 63)
                    return false;
                b.Skip(size);
                ++i;
            }
            if ((i > 64 && i < 128) || b.N < 0)
                return false;
            continue;
        }
        const Component& c = l.Comps[l.Comp[k]];
        int64_t sum[4] = {0, 0, 0, 0};
        const auto add = [&](int value, int natural) {
            const int64_t term = int64_t(value) * c.HalfQuant[natural];
            const bool oddAcross = natural & 1, oddDown = (natural >> 3) & 1;
            sum[0] += term;
            sum[1] += oddAcross ? -term : term;
            sum[2] += oddDown ? -term : term;
            sum[3] += oddAcross != oddDown ? -term : term;
        };
        int i = 1;
        while (i < 64) {
            if (b.N < 32)
                b.Fill();
            const unsigned peek = unsigned(b.Acc >> 54);
            if (const uint16_t pass = ac.Pass[peek]) {
                // Only the coefficients that reach the quarters' means are read.
                const int bits = pass >> 8, moves = pass & 0xFF, size = ac.PassSize[peek];
                if (size) {
                    const int at = i + moves - 1;
                    if (at > 63)
                        return false;
                    const int natural = kZigzag.Natural[at];
                    if (c.HalfQuant[natural])
                        add(extend(uint32_t((b.Acc << (bits - size)) >> (64 - size)), size), natural);
                }
                b.Skip(bits);
                i += moves;
                continue;
            }
            const int rs = b.Decode(ac);
            if (rs < 0)
                return false;
            const int r = rs >> 4, size = rs & 15;
            if (!size) {
                if (r != 15)
                    break;
                i += 16;
                continue;
            }
            i += r;
            if (i > 63)
                return false;
            const int value = extend(b.Take(size), size);
            const int natural = kZigzag.Natural[i];
            if (c.HalfQuant[natural])
                add(value, natural);
            ++i;
        }
        if ((i > 64 && i < 128) || b.N < 0)
            return false;
        for (int64_t v : sum)
            run.Ac.push_back(v >> 13 >= -INT16_MAX && v >> 13 <= INT16_MAX ? int16_t(v >> 13) : kFar);
    }
    return true;
}

// The reader's state is worked on in a copy of its own, which the compiler
// keeps in registers (the stores of the records could otherwise be taken to
// change it, and it would be read back from memory at every code).
bool decodeMcu(Bits& state, const Layout& l, Run& run)
{
    Bits b = state;
    const bool decoded = decodeMcuWith(b, l, run);
    state = b;
    return decoded;
}

// Set on a thread while it works lent to a decoding (DecodingHands::Lend).
thread_local bool gLent = false;

// The user's Cancel as the decoding threads see it: each notes the MCUs it
// has read every so many, the thread of the user interface (the only one
// long work answers) then shows how far the whole is and asks whether
// Cancel was pressed, and every thread stops at its next look once it was.
// A decoding no longer wanted (DroppedWhen, held where it began) stops the
// same way, whichever of its threads looks first.
struct CancelWatch {
    static constexpr int64_t kEvery = 2048;   // MCUs between looks
    int64_t Total = 1;                        // the picture's MCUs
    std::atomic<int64_t> Done{0};
    std::atomic<bool> Stopped{false};
    const std::function<bool()>* Dropped = DroppedWhen::OfThisThread();

    // After `mcus` more MCUs read on this thread: whether to stop. A thread
    // lent to the decoding only counts: it is not the decoding's own, and
    // where it is the window's, the window's own long work is not this.
    bool Stop(int64_t mcus)
    {
        const int64_t done = Done.fetch_add(mcus, std::memory_order_relaxed) + mcus;
        if ((!gLent && StepCancelled(std::min(done, Total), Total)) || (Dropped && *Dropped && (*Dropped)()))
            Stopped = true;
        return Stopped.load(std::memory_order_relaxed);
    }
};

// Reads MCUs into the run until one would start at or past `stop` (a
// position) or past the data, or Cancel stops it. A reading that `guesses` takes bits that are
// no codes for the sign of a wrong start and starts again a bit further on;
// else it stops there (Failed).
void readRun(Bits& b, const Layout& l, Run& run, int64_t stop, bool guesses, CancelWatch& watch)
{
    for (int64_t read = 0;; ++read) {
        if (read == CancelWatch::kEvery) {
            if (watch.Stop(read))
                return;
            read = 0;
        }
        b.Fill();
        const int64_t at = b.Position();
        if (at >= stop || b.PastEnd())
            return;
        const size_t mcus = run.Size(), dcs = run.Dc.size(), acs = run.Ac.size();
        run.Position.push_back(at);
        if (!decodeMcu(b, l, run)) {
            run.Position.resize(mcus);
            run.Dc.resize(dcs);
            run.Ac.resize(acs);
            if (!guesses) {
                run.Failed = mcus;
                return;
            }
            run.Guesses.push_back(mcus);
            b.Fill();
            b.Skip(1);
            continue;
        }
        if (b.PastEnd() && run.PastEnd == kNone)
            run.PastEnd = mcus;
    }
}

// Runs `work(i)` for i in [0, count) on `count` threads, this one included.
template <typename Work>
void onThreads(int count, Work work)
{
    if (count <= 0)
        return;
    std::vector<std::thread> threads;
    threads.reserve(size_t(std::max(0, count - 1)));
    int started = 1;
    try {
        for (; started < count; ++started)
            threads.emplace_back([&work, i = started] { work(i); });
    } catch (const std::system_error&) {
        // No more threads to be had: this one does the rest.
    }
    for (int i = started; i < count; ++i)
        work(i);
    work(0);
    for (std::thread& t : threads)
        t.join();
}

// Runs `work(i)` for i in [0, count) on at most `threads` threads, this one
// included, each thread taking the next i as it finishes one: pieces of
// the same bytes take unlike times, and a few pieces a thread keep the
// threads busy to the end.
//
// A thread lent to the decoding (DecodingHands) takes pieces beside them.
template <typename Work>
void shareOut(int count, int threads, Work work)
{
    std::atomic<int> next{0};
    DecodingHands* const hands = DecodingHands::OfThisThread();
    const auto take = [&](bool lent) {
        for (int i = next.fetch_add(1); i < count; i = next.fetch_add(1)) {
            work(i);
            if (lent)
                hands->NotePiece();
        }
    };
    struct Offered {
        DecodingHands* Hands;
        ~Offered()
        {
            if (Hands)
                Hands->Withdraw();
        }
    } offered{count > 1 ? hands : nullptr};
    const std::function<void()> lent = [&take] { take(true); };
    if (offered.Hands)
        offered.Hands->Offer(lent);
    onThreads(std::min(count, std::max(1, threads)), [&](int) { take(false); });
}

// The most pieces the data is cut into for each thread.
constexpr int kPiecesAThread = 4;

// For the decoding's own threads, and one more where a thread may be lent
// to it.
int mostPieces(int threads)
{
    const int hands = threads + (DecodingHands::OfThisThread() ? 1 : 0);
    return hands > 1 ? hands * kPiecesAThread : 1;
}

// The layout of the scan libjpeg's header holds; false when this decoder
// does not take it.
bool makeLayout(const jpeg_decompress_struct& info, Layout& l)
{
    if (info.progressive_mode || info.arith_code || info.data_precision != 8 || info.image_width == 0 ||
        info.image_height == 0)
        return false;
    const bool grey = info.num_components == 1 && info.jpeg_color_space == JCS_GRAYSCALE;
    const bool ycc = info.num_components == 3 && info.jpeg_color_space == JCS_YCbCr;
    if (!grey && !ycc)
        return false;
    if (info.comps_in_scan != info.num_components || info.Ss != 0 || info.Se != 63 || info.Ah != 0 || info.Al != 0)
        return false;
    l.Components = info.num_components;
    int hMax = 1, vMax = 1;
    for (int c = 0; c < l.Components; ++c) {
        const jpeg_component_info& ci = info.comp_info[c];
        if (ci.h_samp_factor < 1 || ci.h_samp_factor > 4 || ci.v_samp_factor < 1 || ci.v_samp_factor > 4)
            return false;
        hMax = std::max(hMax, ci.h_samp_factor);
        vMax = std::max(vMax, ci.v_samp_factor);
    }
    const int64_t width = info.image_width, height = info.image_height;
    if (l.Components == 1) {
        l.McusAcross = int((width + 7) / 8);
        l.McusDown = int((height + 7) / 8);
    } else {
        l.McusAcross = int((width + 8 * hMax - 1) / (8 * hMax));
        l.McusDown = int((height + 8 * vMax - 1) / (8 * vMax));
    }
    l.Mcus = int64_t(l.McusAcross) * l.McusDown;
    l.Restart = int(info.restart_interval);
    for (int c = 0; c < l.Components; ++c) {
        const jpeg_component_info& ci = info.comp_info[c];
        Component& comp = l.Comps[c];
        comp.H = l.Components == 1 ? 1 : ci.h_samp_factor;
        comp.V = l.Components == 1 ? 1 : ci.v_samp_factor;
        if (hMax % ci.h_samp_factor || vMax % ci.v_samp_factor)
            return false;
        // Halved chroma is made straight at twice the eighth's samples, so
        // that it needs no widening; any more than halved is left to libjpeg.
        int size = 1;
        while (size < 8 && hMax % (ci.h_samp_factor * size * 2) == 0 && vMax % (ci.v_samp_factor * size * 2) == 0)
            size *= 2;
        if (size > 2)
            return false;
        comp.Size = l.Components == 1 ? 1 : size;
        comp.BlocksAcross = l.McusAcross * comp.H;
        comp.BlocksDown = l.McusDown * comp.V;
        if (ci.quant_tbl_no < 0 || ci.quant_tbl_no >= NUM_QUANT_TBLS || !info.quant_tbl_ptrs[ci.quant_tbl_no])
            return false;
        const JQUANT_TBL* q = info.quant_tbl_ptrs[ci.quant_tbl_no];
        comp.Quant0 = q->quantval[0];
        for (int n = 0; n < 64; ++n)
            comp.HalfQuant[n] = n == 0 ? 0 : int64_t(q->quantval[n]) * kHalf.Weight[n];
    }
    bool built[8] = {};
    for (int s = 0; s < info.comps_in_scan; ++s) {
        const jpeg_component_info* ci = info.cur_comp_info[s];
        if (!ci)
            return false;
        const int c = ci->component_index;
        if (c < 0 || c >= l.Components || ci->dc_tbl_no < 0 || ci->dc_tbl_no > 3 || ci->ac_tbl_no < 0 ||
            ci->ac_tbl_no > 3)
            return false;
        const int dc = ci->dc_tbl_no, ac = 4 + ci->ac_tbl_no;
        if (!built[dc] && !(built[dc] = l.Tables[dc].Build(info.dc_huff_tbl_ptrs[ci->dc_tbl_no], true)))
            return false;
        if (!built[ac] && !(built[ac] = l.Tables[ac].Build(info.ac_huff_tbl_ptrs[ci->ac_tbl_no], false)))
            return false;
        const Component& comp = l.Comps[c];
        for (int v = 0; v < comp.V; ++v)
            for (int h = 0; h < comp.H; ++h) {
                if (l.Blocks == kMostBlocks)
                    return false;
                const int k = l.Blocks++;
                l.Comp[k] = c;
                l.Across[k] = h;
                l.Down[k] = v;
                l.Dc[k] = &l.Tables[dc];
                l.Ac[k] = &l.Tables[ac];
                l.Wide[k] = comp.Size == 2;
                l.WideBlocks += l.Wide[k];
            }
    }
    return true;
}

// What the markers in the scan's data are: its end (the first marker that
// is not a restart), and the restart markers before it.
struct Markers {
    int64_t End = -1;              // offset from the data's start
    std::vector<int64_t> Restarts;   // offsets of restart markers
    int64_t Stuffed = 0;           // stuffed bytes, before End
};

// The markers of the data's bytes [from, to); a marker may run past `to`.
Markers findMarkers(const uint8_t* data, int64_t size, int64_t from, int64_t to)
{
    Markers m;
    for (int64_t i = from; i < to;) {
        const void* hit = std::memchr(data + i, 0xFF, size_t(to - i));
        if (!hit)
            break;
        i = static_cast<const uint8_t*>(hit) - data;
        const int next = i + 1 < size ? data[i + 1] : -1;
        if (next == 0) {
            ++m.Stuffed;
            i += 2;
        } else if (next >= 0xD0 && next <= 0xD7) {
            m.Restarts.push_back(i);
            i += 2;
        } else {
            m.End = i;
            break;
        }
    }
    return m;
}

// One piece of the MCUs, in order, and the DC values before it.
struct Piece {
    const Run* From = nullptr;
    size_t First = 0, Last = 0;   // its MCUs in the run
    int64_t Mcu = 0;              // the first's place in the picture
    bool Resets = false;          // a restart before it: its DC values start at 0
    int Dc[3] = {0, 0, 0};
    uint32_t Sum[3] = {0, 0, 0};  // its DC differences summed, a sum for each component (mod 2^32)
};

// Sums the piece's DC differences for each component.
void sumPiece(const Layout& l, Piece& p)
{
    uint32_t sum[kMostBlocks] = {};
    const int16_t* diff = p.From->Dc.data() + p.First * size_t(l.Blocks);
    const int blocks = l.Blocks;
    for (size_t i = p.First; i < p.Last; ++i, diff += blocks)
        for (int k = 0; k < blocks; ++k)
            sum[k] += uint32_t(int32_t(diff[k]));
    for (int k = 0; k < blocks; ++k)
        p.Sum[l.Comp[k]] += sum[k];
}

// No undamaged block gives a sample this far from the middle level (its
// mean, or its quarters' means, lie within the levels but for the
// quantiser's rounding).
constexpr int64_t kWildest = 384;

inline uint8_t level(int64_t value)
{
    return uint8_t(std::clamp<int64_t>(value + 128, 0, 255));
}

// Writes the pieces' MCUs into the planes; false when a block's sample is
// one only damaged data gives, which libjpeg's road is left to read as it
// does.
bool writePiece(const Layout& l, const Piece& p, JpegEighthPlanes& out)
{
    // Each plane's samples of the MCU row, the step from an MCU to the next
    // across and down, and where each block's samples lie from its MCU's.
    uint8_t* row[3] = {};
    ptrdiff_t across[3] = {}, down[3] = {};
    ptrdiff_t at[kMostBlocks] = {}, width[kMostBlocks] = {};
    int64_t quant[kMostBlocks] = {};
    int mx = int(p.Mcu % l.McusAcross);
    const int64_t my = p.Mcu / l.McusAcross;
    for (int c = 0; c < l.Components; ++c) {
        const Component& comp = l.Comps[c];
        JpegEighthPlanes::Plane& plane = out.Planes[size_t(c)];
        across[c] = ptrdiff_t(comp.H) * comp.Size;
        down[c] = ptrdiff_t(comp.V) * comp.Size * plane.Width;
        row[c] = plane.Samples.data() + my * down[c];
    }
    for (int k = 0; k < l.Blocks; ++k) {
        const int c = l.Comp[k];
        const int size = l.Comps[c].Size;
        width[k] = out.Planes[size_t(c)].Width;
        at[k] = ptrdiff_t(l.Down[k]) * size * width[k] + ptrdiff_t(l.Across[k]) * size;
        quant[k] = l.Comps[c].Quant0;
    }
    int64_t lowest = 0, highest = 0;
    bool far = false;
    int dc[3] = {p.Dc[0], p.Dc[1], p.Dc[2]};
    const int16_t* diff = p.From->Dc.data() + p.First * size_t(l.Blocks);
    const int16_t* ac = p.From->Ac.data() + p.First * size_t(l.WideBlocks) * 4;
    for (size_t i = p.First; i < p.Last; ++i) {
        for (int k = 0; k < l.Blocks; ++k) {
            const int c = l.Comp[k];
            dc[c] = int(uint32_t(dc[c]) + uint32_t(int32_t(*diff++)));
            uint8_t* to = row[c] + mx * across[c] + at[k];
            // In eighths of a level, rounded.
            const int64_t base = int64_t(int16_t(dc[c])) * quant[k] + 4;
            if (!l.Wide[k]) {
                const int64_t v = base >> 3;
                lowest = std::min(lowest, v);
                highest = std::max(highest, v);
                *to = level(v);
                continue;
            }
            // The quarters' means.
            far |= (ac[0] == kFar) | (ac[1] == kFar) | (ac[2] == kFar) | (ac[3] == kFar);
            const int64_t v0 = (base + ac[0]) >> 3, v1 = (base + ac[1]) >> 3, v2 = (base + ac[2]) >> 3,
                          v3 = (base + ac[3]) >> 3;
            lowest = std::min({lowest, v0, v1, v2, v3});
            highest = std::max({highest, v0, v1, v2, v3});
            to[0] = level(v0);
            to[1] = level(v1);
            to[width[k]] = level(v2);
            to[width[k] + 1] = level(v3);
            ac += 4;
        }
        if (++mx == l.McusAcross) {
            mx = 0;
            for (int c = 0; c < l.Components; ++c)
                row[c] += down[c];
        }
    }
    return !far && lowest >= -kWildest && highest <= kWildest;
}

} // namespace jpeg_eighth

namespace {
thread_local DecodingHands* gHands = nullptr;
} // namespace

DecodingHands::Use::Use(DecodingHands* hands) : before_(gHands)
{
    gHands = hands;
}

DecodingHands::Use::~Use()
{
    gHands = before_;
}

DecodingHands* DecodingHands::OfThisThread()
{
    return gHands;
}

void DecodingHands::Lend()
{
    std::unique_lock<std::mutex> hold(lock_);
    uint64_t taken = 0;
    for (;;) {
        changed_.wait(hold, [&] { return finished_ || (offered_ && offers_ != taken); });
        if (finished_)
            return;
        taken = offers_;
        const std::function<void()>* take = offered_;
        taking_ = true;
        hold.unlock();
        jpeg_eighth::gLent = true;
        // As on the decoding's own threads, work that throws ends the program
        // (the decoding's other threads still hold what it uses).
        [take]() noexcept { (*take)(); }();
        jpeg_eighth::gLent = false;
        hold.lock();
        taking_ = false;
        changed_.notify_all();
    }
}

void DecodingHands::Finish()
{
    const std::lock_guard<std::mutex> hold(lock_);
    finished_ = true;
    changed_.notify_all();
}

int DecodingHands::PiecesTaken() const
{
    return pieces_.load(std::memory_order_relaxed);
}

void DecodingHands::Offer(const std::function<void()>& take)
{
    const std::lock_guard<std::mutex> hold(lock_);
    offered_ = &take;
    ++offers_;
    changed_.notify_all();
}

void DecodingHands::Withdraw()
{
    std::unique_lock<std::mutex> hold(lock_);
    offered_ = nullptr;
    changed_.wait(hold, [this] { return !taking_; });
}

namespace {
std::mutex gThreadsMutex;
std::function<int()> gThreads;
} // namespace

void SetPictureDecodingThreads(std::function<int()> count)
{
    std::lock_guard<std::mutex> lock(gThreadsMutex);
    gThreads = std::move(count);
}

int PictureDecodingThreads()
{
    std::function<int()> count;
    {
        std::lock_guard<std::mutex> lock(gThreadsMutex);
        count = gThreads;
    }
    return count ? std::max(1, count()) : 1;
}

namespace {

// The RGB32 pixel of a luma and chroma sample, as libjpeg converts them:
// 16-bit fixed point, rounded.
inline uint32_t rgb(int luma, int cbSample, int crSample)
{
    const int cb = cbSample - 128, cr = crSample - 128;
    const int r = luma + ((91881 * cr + 32768) >> 16);
    const int g = luma + ((-22554 * cb - 46802 * cr + 32768) >> 16);
    const int b = luma + ((116130 * cb + 32768) >> 16);
    return 0xFF000000u | uint32_t(std::clamp(r, 0, 255)) << 16 | uint32_t(std::clamp(g, 0, 255)) << 8 |
           uint32_t(std::clamp(b, 0, 255));
}

inline uint32_t grey(int luma)
{
    return 0xFF000000u | uint32_t(luma) << 16 | uint32_t(luma) << 8 | uint32_t(luma);
}

} // namespace

uint32_t JpegEighthPlanes::Pixel(int x, int y) const
{
    auto at = [&](const Plane& p) {
        return int(p.Samples[size_t(y / p.StepDown) * size_t(p.Width) + size_t(x / p.StepAcross)]);
    };
    if (Planes.size() == 1)
        return grey(at(Planes[0]));
    return rgb(at(Planes[0]), at(Planes[1]), at(Planes[2]));
}

void JpegEighthPlanes::Pick(QImage& image, const std::vector<int>& columns, const std::vector<int>& rows,
                            int threads) const
{
    const size_t planes = Planes.size();
    const int width = int(columns.size()), height = int(rows.size());
    // Each plane's sample column for each column of the image.
    std::vector<int> across(planes * size_t(width));
    for (size_t c = 0; c < planes; ++c)
        for (int x = 0; x < width; ++x)
            across[c * size_t(width) + size_t(x)] = columns[size_t(x)] / Planes[c].StepAcross;
    uchar* const bits = image.bits();   // detached here, once, before the threads write into it
    const qsizetype stride = image.bytesPerLine();
    const int bands = std::clamp(height / 32, 1, std::max(1, threads));
    jpeg_eighth::onThreads(bands, [&](int band) {
        for (int y = height * band / bands; y < height * (band + 1) / bands; ++y) {
            const uint8_t* row[3] = {};
            for (size_t c = 0; c < planes; ++c)
                row[c] = Planes[c].Samples.data() +
                         size_t(rows[size_t(y)] / Planes[c].StepDown) * size_t(Planes[c].Width);
            uint32_t* to = reinterpret_cast<uint32_t*>(bits + stride * y);
            const int* a = across.data();
            if (planes == 1) {
                for (int x = 0; x < width; ++x)
                    to[x] = grey(row[0][a[x]]);
                continue;
            }
            const int *cbAt = a + width, *crAt = a + 2 * width;
            for (int x = 0; x < width; ++x)
                to[x] = rgb(row[0][a[x]], row[1][cbAt[x]], row[2][crAt[x]]);
        }
    });
}

int64_t JpegEighthBytes(const jpeg_decompress_struct& info)
{
    using namespace jpeg_eighth;
    auto l = std::make_unique<Layout>();
    if (!makeLayout(info, *l))
        return -1;
    // Each MCU's start, its DC differences and its 2 x 2 blocks' terms, with
    // room for the readings that overlap; and the planes.
    const int64_t perMcu = 8 + 2 * l->Blocks + 8 * l->WideBlocks;
    int64_t planes = 0;
    for (int c = 0; c < l->Components; ++c)
        planes += int64_t(l->Comps[c].BlocksAcross) * l->Comps[c].Size * l->Comps[c].BlocksDown * l->Comps[c].Size;
    return l->Mcus * perMcu * 5 / 4 + planes + int64_t(sizeof(Layout));
}

std::optional<JpegEighthPlanes> DecodeJpegEighth(const jpeg_decompress_struct& info, const uint8_t* data,
                                                 const uint8_t* end, int threads, int64_t pieceBytes)
{
    using namespace jpeg_eighth;
    auto layout = std::make_unique<Layout>();
    Layout& l = *layout;
    if (!data || end <= data || !makeLayout(info, l))
        return std::nullopt;
    const int64_t size = end - data;
    // Pieces of the data by bytes, none starting just after a 0xFF.
    const int pieces = int(std::clamp<int64_t>(size / std::max<int64_t>(1, pieceBytes), 1, mostPieces(threads)));
    std::vector<int64_t> cut(size_t(pieces) + 1);
    for (int i = 0; i <= pieces; ++i) {
        int64_t at = i == pieces ? size : size * i / pieces;
        while (at > 0 && at < size && data[at - 1] == 0xFF)
            ++at;
        cut[size_t(i)] = std::max(at, i ? cut[size_t(i) - 1] : 0);
    }
    auto found = std::vector<Markers>(size_t(pieces));
    shareOut(pieces, threads,
             [&](int i) { found[size_t(i)] = findMarkers(data, size, cut[size_t(i)], cut[size_t(i) + 1]); });
    Markers all;
    for (int i = 0; i < pieces && all.End < 0; ++i) {
        all.Restarts.insert(all.Restarts.end(), found[size_t(i)].Restarts.begin(), found[size_t(i)].Restarts.end());
        all.End = found[size_t(i)].End;
    }
    if (all.End < 0)
        return std::nullopt;   // no marker ends the data: the file is cut short
    const int64_t dataEnd = l.Restart ? all.End : (all.Restarts.empty() ? all.End : all.Restarts.front());

    JpegEighthPlanes out;
    out.Size = QSize(int((info.image_width + 7) / 8), int((info.image_height + 7) / 8));
    int hMax = 1, vMax = 1;
    for (int c = 0; c < l.Components; ++c) {
        hMax = std::max(hMax, l.Comps[c].H * l.Comps[c].Size);
        vMax = std::max(vMax, l.Comps[c].V * l.Comps[c].Size);
    }

    std::vector<Piece> joined;
    std::vector<Run> runs;
    std::vector<Run> carried;
    CancelWatch watch;
    watch.Total = std::max<int64_t>(1, l.Mcus);
    if (l.Restart) {
        // Restart intervals are independent: share them out.
        const int64_t intervals = (l.Mcus + l.Restart - 1) / l.Restart;
        if (int64_t(all.Restarts.size()) != intervals - 1)
            return std::nullopt;
        for (size_t i = 0; i < all.Restarts.size(); ++i)
            if (all.Restarts[i] >= dataEnd || data[all.Restarts[i] + 1] != 0xD0 + int(i % 8))
                return std::nullopt;
        const int shares = int(std::clamp<int64_t>(std::min<int64_t>(intervals, size / std::max<int64_t>(1, pieceBytes)), 1,
                                                   mostPieces(threads)));
        runs.resize(size_t(shares));
        auto starts = std::vector<std::vector<size_t>>(size_t(shares));   // each interval's first MCU in its run
        std::atomic<bool> bad{false};
        shareOut(shares, threads, [&](int s) {
            const int64_t first = intervals * s / shares, last = intervals * (s + 1) / shares;
            Run& run = runs[size_t(s)];
            run.Reserve(size_t(std::min<int64_t>({l.Mcus, (last - first) * l.Restart, size * 8 / l.Blocks + 64})), l);
            for (int64_t i = first; i < last && !bad; ++i) {
                Bits b;
                b.P = data + (i == 0 ? 0 : all.Restarts[size_t(i - 1)] + 2);
                b.End = data + (i + 1 == intervals ? dataEnd : all.Restarts[size_t(i)]);
                const int64_t mcus = std::min<int64_t>(l.Restart, l.Mcus - i * l.Restart);
                starts[size_t(s)].push_back(run.Size());
                if (watch.Stop(mcus)) {
                    bad = true;
                    return;
                }
                for (int64_t m = 0; m < mcus; ++m) {
                    b.Fill();
                    run.Position.push_back(b.Position());
                    if (!decodeMcu(b, l, run) || b.PastEnd()) {
                        bad = true;
                        return;
                    }
                }
            }
        });
        if (bad || watch.Stopped)
            return std::nullopt;
        for (int s = 0; s < shares; ++s) {
            const int64_t first = intervals * s / shares;
            for (size_t i = 0; i < starts[size_t(s)].size(); ++i) {
                Piece p;
                p.From = &runs[size_t(s)];
                p.First = starts[size_t(s)][i];
                p.Last = i + 1 < starts[size_t(s)].size() ? starts[size_t(s)][i + 1] : runs[size_t(s)].Size();
                p.Mcu = (first + int64_t(i)) * l.Restart;
                p.Resets = true;
                joined.push_back(p);
            }
        }
    } else {
        // Pieces by bytes, each read from a guessed start, then carried on
        // past its end until it meets a later piece's reading.
        int chunks = 1;
        while (chunks < pieces && cut[size_t(chunks)] < dataEnd)
            ++chunks;
        std::vector<int64_t> startBit(size_t(chunks) + 1);
        int64_t stuffed = 0;
        for (int i = 0; i < chunks; ++i) {
            startBit[size_t(i)] = (cut[size_t(i)] - stuffed) * 8;
            stuffed += found[size_t(i)].Stuffed;
        }
        startBit[size_t(chunks)] = std::numeric_limits<int64_t>::max();
        runs.resize(size_t(chunks));
        carried.resize(size_t(chunks));
        auto state = std::vector<Bits>(size_t(chunks));
        shareOut(chunks, threads, [&](int k) {
            Bits& b = state[size_t(k)];
            b.P = data + cut[size_t(k)];
            b.End = data + dataEnd;
            b.Base = startBit[size_t(k)] / 8;
            Run& run = runs[size_t(k)];
            const int64_t share = k + 1 < chunks ? cut[size_t(k) + 1] - cut[size_t(k)] : dataEnd - cut[size_t(k)];
            // Room for its share of the MCUs, and no more than its bytes can hold.
            run.Reserve(size_t(std::min(l.Mcus * share / std::max<int64_t>(1, dataEnd) * 9 / 8, share * 8 / l.Blocks) + 64), l);
            readRun(b, l, run, startBit[size_t(k) + 1], k > 0, watch);
        });
        if (watch.Stopped)
            return std::nullopt;
        // Carried on: each piece's reading, from where it stopped, until one
        // of its MCUs starts where a later piece's reading has one.
        shareOut(chunks - 1, threads, [&](int k) {
            Bits& b = state[size_t(k)];
            Run& run = carried[size_t(k)];
            size_t j = size_t(k) + 1, at = 0;
            for (;;) {
                b.Fill();
                const int64_t pos = b.Position();
                if (b.PastEnd())
                    return;
                while (j + 1 < size_t(chunks) && pos >= startBit[j + 1]) {
                    ++j;
                    at = 0;
                }
                const auto& theirs = runs[j].Position;
                while (at < theirs.size() && theirs[at] < pos)
                    ++at;
                if (at < theirs.size() && theirs[at] == pos) {
                    run.MatchChunk = j;
                    run.MatchIndex = at;
                    return;
                }
                const size_t mcus = run.Size();
                run.Position.push_back(pos);
                if (!decodeMcu(b, l, run)) {
                    run.Position.resize(mcus);
                    run.Dc.resize(mcus * size_t(l.Blocks));
                    run.Ac.resize(mcus * size_t(l.WideBlocks) * 4);
                    run.Failed = mcus;
                    return;
                }
                if (b.PastEnd() && run.PastEnd == kNone)
                    run.PastEnd = mcus;
            }
        });
        // Joined in order from the first piece, whose start is the data's.
        int64_t mcu = 0;
        size_t k = 0, from = 0;
        // Takes the run's MCUs [from, end of its good ones), as far as the
        // picture needs; false when the data is damaged or ends early there.
        auto take = [&](const Run& run, size_t first, bool& more) {
            size_t last = run.Size();
            size_t broken = run.Failed;
            for (size_t g : run.Guesses)
                if (g > first) {
                    broken = std::min(broken, g);
                    break;
                }
            last = std::min(last, broken);
            last = std::min<size_t>(last, first + size_t(l.Mcus - mcu));
            if (run.PastEnd != kNone && run.PastEnd >= first && run.PastEnd < last)
                return false;
            if (last > first) {
                Piece p;
                p.From = &run;
                p.First = first;
                p.Last = last;
                p.Mcu = mcu;
                joined.push_back(p);
                mcu += int64_t(last - first);
            }
            more = mcu < l.Mcus;
            return !(more && broken != kNone);
        };
        for (;;) {
            bool more = false;
            if (!take(runs[k], from, more))
                return std::nullopt;
            if (!more)
                break;
            if (k + 1 >= size_t(chunks))
                return std::nullopt;   // the data ended before the picture
            const Run& on = carried[k];
            if (!take(on, 0, more))
                return std::nullopt;
            if (!more)
                break;
            if (on.MatchChunk == kNone)
                return std::nullopt;
            k = on.MatchChunk;
            from = on.MatchIndex;
        }
    }
    // The planes, made once the data is known to hold the whole picture.
    out.Planes.resize(size_t(l.Components));
    size_t planeBytes = 0;
    for (int c = 0; c < l.Components; ++c) {
        JpegEighthPlanes::Plane& p = out.Planes[size_t(c)];
        const Component& comp = l.Comps[c];
        p.Width = comp.BlocksAcross * comp.Size;
        p.Height = comp.BlocksDown * comp.Size;
        p.StepAcross = hMax / (comp.H * comp.Size);
        p.StepDown = vMax / (comp.V * comp.Size);
        p.Samples.assign(size_t(p.Width) * size_t(p.Height), 0);
        planeBytes += p.Samples.size();
    }
    // The DC values before each piece from the sums of the pieces before it
    // (summed on the threads; the last piece's is not needed), then the
    // planes written piece by piece.
    shareOut(int(joined.size()) - 1, threads, [&](int i) { sumPiece(l, joined[size_t(i)]); });
    uint32_t dc[3] = {0, 0, 0};
    for (Piece& p : joined) {
        if (p.Resets)
            std::fill(dc, dc + 3, 0u);
        for (int c = 0; c < 3; ++c) {
            p.Dc[c] = int(dc[c]);
            dc[c] += p.Sum[c];
        }
    }
    std::atomic<bool> wild{false};
    shareOut(int(joined.size()), threads, [&](int i) {
        if (!wild && !writePiece(l, joined[size_t(i)], out))
            wild = true;
    });
    if (wild)
        return std::nullopt;
    size_t held = planeBytes + sizeof(Layout);
    for (const Run& r : runs)
        held += r.Bytes();
    for (const Run& r : carried)
        held += r.Bytes();
    out.PeakBytes = held;
    return out;
}

} // namespace platform
