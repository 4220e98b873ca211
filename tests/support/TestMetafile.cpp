#include "tests/support/TestMetafile.h"
#include <QFile>
#include <cstdint>
#include <vector>

namespace {

class Writer {
public:
    void Word(int value)
    {
        bytes_.push_back(uint8_t(value & 0xFF));
        bytes_.push_back(uint8_t((value >> 8) & 0xFF));
    }
    void Long(uint32_t value)
    {
        Word(int(value & 0xFFFF));
        Word(int(value >> 16));
    }
    // One record: its size in words, its function, its parameters.
    void Record(int function, const std::vector<int>& parameters)
    {
        const uint32_t words = uint32_t(3 + parameters.size());
        largest_ = std::max(largest_, words);
        Long(words);
        Word(function);
        for (int p : parameters)
            Word(p);
    }
    void PatchLong(size_t at, uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            bytes_[at + size_t(i)] = uint8_t(value >> (8 * i));
    }
    size_t Size() const { return bytes_.size(); }
    uint32_t Largest() const { return largest_; }
    const std::vector<uint8_t>& Bytes() const { return bytes_; }
    uint16_t Checksum() const
    {
        uint16_t sum = 0;
        for (size_t i = 0; i < 20; i += 2)
            sum ^= uint16_t(bytes_[i] | (bytes_[i + 1] << 8));
        return sum;
    }

private:
    std::vector<uint8_t> bytes_;
    uint32_t largest_ = 0;
};

} // namespace

QString WriteTestMetafile(const QString& path)
{
    Writer w;
    // The placeable header: frame 0, 0 to 200, 100 at 96 units per inch.
    w.Long(0x9AC6CDD7);
    w.Word(0);
    for (int v : {0, 0, 200, 100, 96})
        w.Word(v);
    w.Long(0);
    w.Word(w.Checksum());
    const size_t header = w.Size();
    w.Word(1);        // on disk
    w.Word(9);        // header words
    w.Word(0x0300);   // version
    w.Long(0);        // file size in words, patched below
    w.Word(3);        // objects
    w.Long(0);        // largest record, patched below
    w.Word(0);

    w.Record(0x020B, {0, 0});                          // SetWindowOrg
    w.Record(0x020C, {100, 200});                      // SetWindowExt
    w.Record(0x02FC, {0, 0x00FF, 0x0000, 0});          // CreateBrushIndirect: solid red
    w.Record(0x012D, {0});                             // SelectObject
    w.Record(0x02FA, {0, 1, 0, 0x0000, 0x0000});       // CreatePenIndirect: solid black, 1 wide
    w.Record(0x012D, {1});
    w.Record(0x041B, {50, 60, 10, 10});                // Rectangle: bottom, right, top, left
    w.Record(0x02FC, {0, 0x0000, 0x00FF, 0});          // solid blue
    w.Record(0x012D, {2});
    w.Record(0x0418, {90, 190, 50, 100});              // Ellipse
    w.Record(0x0325, {3, 10, 95, 100, 60, 190, 95});   // Polyline of three points
    w.Record(0x0521, {2, 'H' | ('i' << 8), 10, 70});   // TextOut "Hi" at (70, 10)
    w.Record(0x0000, {});                              // end of file

    w.PatchLong(header + 6, uint32_t((w.Size() - header) / 2));
    w.PatchLong(header + 12, w.Largest());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(reinterpret_cast<const char*>(w.Bytes().data()), qint64(w.Size()));
    return path;
}
