#pragma once
// A JPEG picture at an eighth of its size, decoded by the program itself
// over several threads: one sample a block (a chroma block of a picture
// whose chroma is halved both ways gives two by two), taken from the
// blocks' low frequencies alone, as libjpeg makes the eighth. Its data's
// other coefficients are read only to be passed over.
//
// It takes the common photograph: sequential Huffman coding of 8-bit
// samples, one scan of all the components, grey or YCbCr, with or without
// restart markers. Anything else, and any data it cannot vouch for (damaged,
// cut short), it leaves to libjpeg: DecodeJpeg reads the picture the usual
// way when this gives nothing.
//
// Without restart markers the data is cut into pieces by bytes, each piece
// decoded from a guessed start; a piece's decoding is taken from the first
// block boundary where the decoding of the piece before it, carried on past
// its end, meets it (Huffman codes fall back into step within a few blocks).
// Differences of DC values are summed across the pieces once the pieces are
// joined, so the result is the one a single pass gives.
#include <QImage>
#include <QSize>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

struct jpeg_decompress_struct;

namespace platform {

// Memory for large records made and dropped at once: a fresh page costs a
// fault at its first touch, and on some virtual machines a fault costs tens
// of microseconds, which for tens of MB of 4 KB pages is longer than the
// decoding itself. Blocks of a MB or more are asked for in 2 MB pages where
// the system gives them; smaller ones come from the usual heap.
void* AllocateLargePages(size_t bytes);
void FreeLargePages(void* at, size_t bytes);

template <typename T>
struct LargePages {
    using value_type = T;
    LargePages() = default;
    template <typename U>
    LargePages(const LargePages<U>&)
    {
    }
    T* allocate(size_t n) { return static_cast<T*>(AllocateLargePages(n * sizeof(T))); }
    void deallocate(T* at, size_t n) { FreeLargePages(at, n * sizeof(T)); }
    friend bool operator==(const LargePages&, const LargePages&) { return true; }
};

template <typename T>
using LargeVector = std::vector<T, LargePages<T>>;

// The eighth's samples, a plane for each component.
struct JpegEighthPlanes {
    struct Plane {
        LargeVector<uint8_t> Samples;
        int Width = 0, Height = 0;   // in samples
        int StepAcross = 1, StepDown = 1;   // picture pixels of the eighth a sample covers
    };
    QSize Size;                 // the eighth: the picture's size / 8, rounded up
    std::vector<Plane> Planes;  // Y (or grey), Cb, Cr
    size_t PeakBytes = 0;       // the most held at once while decoding, the planes included

    // The eighth's pixel at (x, y), as libjpeg gives it (RGB32).
    uint32_t Pixel(int x, int y) const;

    // Fills `image` (RGB32) with the eighth's pixels Pixel(columns[x],
    // rows[y]) on at most `threads` threads; `columns` and `rows` hold one
    // place of the eighth for each column and row of the image.
    void Pick(QImage& image, const std::vector<int>& columns, const std::vector<int>& rows, int threads) const;
};

// The bytes decoding a picture of this header at an eighth costs at most, or
// -1 when this decoder does not take it.
int64_t JpegEighthBytes(const jpeg_decompress_struct& info);

// Decodes the eighth of the picture whose header `info` holds (libjpeg has
// read it up to its first scan) from the scan's data, which starts at `data`
// and runs to `end` at most, on at most `threads` threads, the data cut into
// pieces of at least `pieceBytes` (a few a thread, each thread taking the
// next as it finishes one). Nothing when this decoder does not take the
// picture, or its data is damaged or ends early.
std::optional<JpegEighthPlanes> DecodeJpegEighth(const jpeg_decompress_struct& info, const uint8_t* data,
                                                 const uint8_t* end, int threads, int64_t pieceBytes = 256 << 10);

// The threads a picture's decoding may share, asked each time a picture is
// decoded: the program gives the processors free at the moment. One (no
// threads started) until it is given.
void SetPictureDecodingThreads(std::function<int()> count);
int PictureDecodingThreads();

// A thread that waits for a decoding made on another thread (the window's,
// once the user wants the picture) lends itself to it: it takes pieces of
// the decoding's shared work beside the decoding's own threads, until the
// decoding ends. The picture is the same whoever decodes which piece.
//
// The decoding's thread names the hands its work may take
// (DecodingHands::Use, for that thread's decodings while it is held) and
// says when its decoding ended (Finish); the waiting thread calls Lend.
class DecodingHands {
public:
    // On the waiting thread: takes part in the decoding's shared work as it
    // comes, and returns once Finish was called.
    void Lend();
    // On the decoding's thread: the decoding ended (or never started).
    void Finish();
    // Pieces of shared work taken by the lent thread so far (for tests).
    int PiecesTaken() const;

    // While held, decodings on this thread share their work with `hands`.
    class Use {
    public:
        explicit Use(DecodingHands* hands);
        ~Use();
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;

    private:
        DecodingHands* before_;
    };
    // The hands the decodings of this thread may take; null when none.
    static DecodingHands* OfThisThread();

    // Used by the decoder: while `take` is offered, the lent thread calls it
    // (once); Withdraw waits for that call to return.
    void Offer(const std::function<void()>& take);
    void Withdraw();
    void NotePiece() { pieces_.fetch_add(1, std::memory_order_relaxed); }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    const std::function<void()>* offered_ = nullptr;
    uint64_t offers_ = 0;   // offers made: the lent thread takes each once
    bool taking_ = false, finished_ = false;
    std::atomic<int> pieces_{0};
};

} // namespace platform
