#pragma once
// Builds the bytes of a binary project file: little-endian numbers, flag
// bytes, fixed-width zero-padded text fields and pictures. The bytes are
// collected whole, or passed on to a file in pieces as they are made, so that
// a file of large pictures is never held in memory.
#include "platform/Bitmap.h"
#include "platform/SafeFile.h"
#include <cstdint>
#include <string>

class ByteWriter {
public:
    // Collects the bytes: Bytes() holds them all.
    ByteWriter() = default;
    // Passes the bytes on to `sink` in pieces; Finish passes on the last.
    explicit ByteWriter(platform::FileSink& sink) : sink_(&sink) {}

    void Int(int32_t value);
    void Byte(uint8_t value)
    {
        bytes_ += char(value);
        passOnFullPiece();
    }
    void Flag(bool value) { Byte(value ? 1 : 0); }
    void Float(float value);
    void Double(double value);
    void Raw(const void* data, size_t size)
    {
        bytes_.append(static_cast<const char*>(data), size);
        passOnFullPiece();
    }
    void Zeros(size_t count)
    {
        bytes_.append(count, '\0');
        passOnFullPiece();
    }
    // The text's first width - 1 bytes, then zeros up to the field's end.
    void Text(const std::string& text, size_t width);
    // Width, height and the colour values row by row from the top.
    void BarePicture(const platform::Bitmap& picture);
    // A flag byte, 1 and the bare picture when the picture is not empty, else 0 alone.
    void Picture(const platform::Bitmap& picture);
    // Passes on what is not passed on yet. False once the sink refused a write.
    bool Finish();
    // Inside long work: reports how far the bytes made are out of `total`
    // (what the file is expected to hold) every stretch of bytes, which
    // raises platform::WorkCancelled once Cancel was pressed.
    void ReportProgressOf(int64_t total) { total_ = total; }

    const std::string& Bytes() const { return bytes_; }
    size_t Size() const { return bytes_.size(); }

private:
    // The bytes passed on at a time while a file is written.
    static constexpr size_t PieceSize = size_t(1) << 20;
    // Passes the bytes on once they fill a piece.
    void passOnFullPiece()
    {
        if (sink_ && bytes_.size() >= PieceSize)
            Finish();
        if (total_ > 0 && passed_ + int64_t(bytes_.size()) >= reportAt_)
            report();
    }
    void report();
    static constexpr int64_t ReportEvery = int64_t(1) << 16;
    std::string bytes_;
    platform::FileSink* sink_ = nullptr;
    bool refused_ = false;
    int64_t passed_ = 0;   // the bytes passed on to the sink
    int64_t total_ = 0, reportAt_ = 0;
};
