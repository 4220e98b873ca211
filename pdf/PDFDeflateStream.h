#pragma once
// The bytes of one compressed stream of a PDF document (/Filter /FlateDecode):
// given piece by piece (a picture's rows), they are deflated as they come and
// handed on as they are made, so neither the picture nor its stream is ever
// held whole, and a flat symbol picture takes a few kilobytes of the file
// instead of its every pixel.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <zlib.h>

class PDFDeflateStream {
public:
    // Where the deflated bytes go, a piece at a time.
    using Output = std::function<void(const char* bytes, size_t count)>;
    explicit PDFDeflateStream(Output output);
    ~PDFDeflateStream();
    PDFDeflateStream(const PDFDeflateStream&) = delete;
    PDFDeflateStream& operator=(const PDFDeflateStream&) = delete;

    void Write(const char* bytes, size_t count);
    // Ends the stream; the number of deflated bytes handed on in all.
    int64_t Finish();

private:
    void pump(int flush);

    z_stream zip_{};
    Output output_;
    int64_t length_ = 0;
    std::array<char, 1 << 16> out_{};
};
