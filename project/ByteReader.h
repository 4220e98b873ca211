#pragma once
// Reads a binary project file field by field. Every read is checked against
// the end of the file: a short file, a negative count or a count larger than
// the bytes left raises ProjectFormatError, so a damaged file can neither
// read past its end nor make the reader allocate without bound. The pictures
// together take no more than a chart's pictures may (the chart picture, its
// page index and the pictures its project names, as a text project's too):
// one more raises platform::PictureError before it is decoded.
#include "platform/Bitmap.h"
#include <QIODevice>
#include <cstdint>
#include <string>
#include <vector>

class ByteReader {
public:
    explicit ByteReader(QIODevice& device, int64_t pictureBudget = platform::PictureMemoryBudget);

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
    // A picture the same as one read before is that picture, shared: it
    // costs nothing more (the high-resolution picture of a chart kept at
    // its full size is its chart picture).
    platform::Bitmap BarePicture();
    platform::Bitmap Picture();   // empty when the flag byte is 0
    // Passes over a picture without keeping it.
    void SkipPicture();

    qint64 Remaining() const { return size_ - pos_; }

private:
    void need(qint64 count);
    void seek(qint64 pos);
    // Whether the picture's pixels, next in the file, are those of `earlier`.
    bool samePixels(const platform::Bitmap& earlier, std::vector<unsigned char>& row);
    QIODevice& device_;
    qint64 size_;
    qint64 pos_ = 0;
    int64_t budgetLeft_;
    std::vector<platform::Bitmap> pictures_;   // each picture read, once
};
