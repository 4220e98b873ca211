#pragma once
// Reads a binary project file field by field. Every read is checked against
// the end of the file: a short file, a negative count or a count larger than
// the bytes left raises ProjectFormatError, so a damaged file can neither
// read past its end nor make the reader allocate without bound. The pictures
// together take no more than a chart's pictures may, counted as the window
// counts them (the chart picture twice, for the page index that repeats it,
// and each other picture once, as a text project's too): one more raises
// platform::PictureError before it is decoded. Inside long work the reading
// reports how far it is and raises platform::WorkCancelled on Cancel.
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
    // The next picture made small enough for `within` (no smaller than 1 x 1)
    // by keeping every n-th pixel of every n-th row: only those rows are read,
    // so a picture far larger than the memory a preview may take is shown
    // for the cost of what it shows. A picture that fits is read whole.
    platform::Bitmap ReducedPicture(QSize within);
    // Passes over a picture without keeping it.
    void SkipPicture();
    // The page index of `chart`, next in the file: counted as a copy of
    // the chart, as the window counts it, and passed over for
    // now. The window draws it anew from the chart whenever it shows the
    // chart, and its lines and numbers make it a little larger than the
    // chart: the largest chart the window holds must open again.
    void PassPageIndex(const platform::Bitmap& chart);
    // The page index passed over, read once every other picture is counted
    // when what is left holds it; else empty, for the window to draw anew.
    platform::Bitmap PassedPageIndex();

    qint64 Remaining() const { return size_ - pos_; }

private:
    void need(qint64 count);
    // A picture's size, checked against the bytes the file has left.
    QSize pictureSize();
    // The next picture when it repeats one read before or fits what is
    // left; else the file after it, and an empty picture. `size` is what
    // the file declares.
    platform::Bitmap readPicture(QSize& size);
    void seek(qint64 pos);
    // Whether the picture's pixels, next in the file, are those of `earlier`.
    bool samePixels(const platform::Bitmap& earlier, std::vector<unsigned char>& row);
    QIODevice& device_;
    qint64 size_;
    qint64 pos_ = 0;
    // Reading reports how far it is each time it passes this many bytes more.
    static constexpr qint64 ReportEvery = qint64(1) << 16;
    qint64 readSince_ = 0, furthest_ = 0;
    int64_t budgetLeft_;
    std::vector<platform::Bitmap> pictures_;   // each picture read, once
    qint64 pageIndexAt_ = -1;                  // where the page index passed over starts
    int64_t pageIndexShare_ = 0;               // and what it is counted as
};
