/*
 * Encodes fields low byte first into bytes_, the one buffer behind every method. Without a sink it
 * keeps the whole file; with one, Finish empties it whenever a piece is full, and the caller must
 * call Finish once more for the rest.
 */
#include "project/ByteWriter.h"
#include "platform/Colour.h"
#include "platform/LongWork.h"
#include <algorithm>
#include <cstring>

void ByteWriter::Int(int32_t value)
{
    const uint32_t u = uint32_t(value);
    const char b[4] = {char(u), char(u >> 8), char(u >> 16), char(u >> 24)};
    Raw(b, 4);
}

void ByteWriter::Float(float value)
{
    uint32_t u;
    std::memcpy(&u, &value, 4);
    Int(int32_t(u));
}

void ByteWriter::Double(double value)
{
    uint64_t u;
    std::memcpy(&u, &value, 8);
    Int(int32_t(uint32_t(u)));
    Int(int32_t(uint32_t(u >> 32)));
}

void ByteWriter::Text(const std::string& text, size_t width)
{
    // Width must be at least 1, for the closing zero: "abcd" in width 4 becomes "abc" and one
    // zero.
    const size_t used = std::min(text.size(), width - 1);
    bytes_.append(text, 0, used);
    Zeros(width - used);
}

void ByteWriter::BarePicture(const platform::Bitmap& picture)
{
    const int w = picture.Empty() ? 0 : picture.Width();
    const int h = picture.Empty() ? 0 : picture.Height();
    Int(w);
    Int(h);
    if (!sink_)
        bytes_.reserve(bytes_.size() + size_t(w) * size_t(h) * 4);
    // A picture drawn for a fine screen (the page index) is written at one
    // pixel a pixel, each its image's first, as the picture reads back.
    const int scale = picture.Scale();
    for (int y = 0; y < h; ++y) {
        const QRgb* row = picture.ScanLine(y * scale);
        for (int x = 0; x < w; ++x)
            Int(platform::toColourValue(row[x * scale]));
    }
}

bool ByteWriter::Finish()
{
    if (sink_) {
        // After one refusal nothing more is written, but the bytes are still counted and dropped,
        // so memory stays bounded.
        refused_ = refused_ || !sink_->Write(bytes_.data(), qint64(bytes_.size()));
        passed_ += int64_t(bytes_.size());
        bytes_.clear();
    }
    return !refused_;
}

void ByteWriter::Picture(const platform::Bitmap& picture)
{
    Flag(!picture.Empty());
    if (!picture.Empty())
        BarePicture(picture);
}

void ByteWriter::report()
{
    const int64_t made = passed_ + int64_t(bytes_.size());
    // Set before reporting, which can raise. The total is an expectation, hence the cap.
    reportAt_ = made + ReportEvery;
    platform::ReportProgress(std::min(made, total_), total_);
}
