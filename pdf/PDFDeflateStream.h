#pragma once
// The bytes of one compressed stream of a PDF document (/Filter /FlateDecode):
// given piece by piece (a picture's rows), they are deflated as they come,
// so a picture is never copied whole, and a flat symbol picture takes a few
// kilobytes of the file instead of its every pixel.
#include <array>
#include <cstddef>
#include <string>
#include <zlib.h>

class PDFDeflateStream {
public:
    PDFDeflateStream();
    ~PDFDeflateStream();
    PDFDeflateStream(const PDFDeflateStream&) = delete;
    PDFDeflateStream& operator=(const PDFDeflateStream&) = delete;

    void Write(const char* bytes, size_t count);
    // Ends the stream and gives its bytes, as the document holds them.
    std::string Finish();

private:
    void pump(int flush);

    z_stream zip_{};
    std::string deflated_;
    std::array<char, 1 << 16> out_{};
};
