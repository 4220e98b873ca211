#pragma once
// Reads a binary project file field by field. Every read is checked against
// the end of the file: a short file, a negative count or a count larger than
// the bytes left raises ProjectFormatError, so a damaged file can neither
// read past its end nor make the reader allocate without bound.
#include "platform/Bitmap.h"
#include <QIODevice>
#include <cstdint>
#include <string>

class ByteReader {
public:
    explicit ByteReader(QIODevice& device);

    int32_t Int();
    uint8_t Byte();
    bool Flag() { return Byte() != 0; }
    float Float();
    double Double();
    void Raw(void* data, size_t size);
    void Skip(qint64 count);
    // A text field: the text up to its first zero byte, at most `width` - 1
    // characters, as the writer writes a text back.
    std::string Text(size_t width);
    // A list count whose elements take at least `elementSize` bytes each.
    size_t Count(size_t elementSize);
    platform::Bitmap BarePicture();
    platform::Bitmap Picture();   // empty when the flag byte is 0
    // Passes over a picture without keeping it.
    void SkipPicture();

    qint64 Remaining() const { return size_ - pos_; }

private:
    void need(qint64 count);
    QIODevice& device_;
    qint64 size_;
    qint64 pos_ = 0;
};
