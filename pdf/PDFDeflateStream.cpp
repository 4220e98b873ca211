/*
 * Feeds input to zlib and hands each buffer of deflated bytes to the output callback. Write may be
 * called repeatedly, then Finish once, since the stream takes no more input after it.
 */
#include "pdf/PDFDeflateStream.h"
#include <algorithm>
#include <limits>
#include <new>
#include <utility>

PDFDeflateStream::PDFDeflateStream(Output output) : output_(std::move(output))
{
    if (deflateInit(&zip_, Z_BEST_SPEED) != Z_OK)
        throw std::bad_alloc();
}

PDFDeflateStream::~PDFDeflateStream()
{
    deflateEnd(&zip_);
}

void PDFDeflateStream::Write(const char* bytes, size_t count)
{
    while (count > 0) {
        // zlib counts its input in a uInt, so a count too large for that type goes in as several
        // parts.
        const size_t part = std::min<size_t>(count, std::numeric_limits<uInt>::max());
        zip_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes));
        zip_.avail_in = uInt(part);
        pump(Z_NO_FLUSH);
        bytes += part;
        count -= part;
    }
}

int64_t PDFDeflateStream::Finish()
{
    zip_.next_in = nullptr;
    zip_.avail_in = 0;
    pump(Z_FINISH);
    return length_;
}

void PDFDeflateStream::pump(int flush)
{
    int result = Z_OK;
    do {
        zip_.next_out = reinterpret_cast<Bytef*>(out_.data());
        zip_.avail_out = uInt(out_.size());
        result = deflate(&zip_, flush);
        if (result == Z_STREAM_ERROR)
            throw std::bad_alloc();   // only a stream never set up fails so
        const size_t made = out_.size() - zip_.avail_out;
        // If the round before filled the buffer exactly, this one may make nothing, and the
        // callback is then not called.
        if (made > 0) {
            output_(out_.data(), made);
            length_ += int64_t(made);
        }
    } while (zip_.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
}
