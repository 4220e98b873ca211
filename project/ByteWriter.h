#pragma once
// Builds the bytes of a binary project file: little-endian numbers, flag
// bytes, fixed-width zero-padded text fields and pictures.
#include "platform/Bitmap.h"
#include <cstdint>
#include <string>

class ByteWriter {
public:
    void Int(int32_t value);
    void Byte(uint8_t value) { bytes_ += char(value); }
    void Flag(bool value) { Byte(value ? 1 : 0); }
    void Float(float value);
    void Double(double value);
    void Raw(const void* data, size_t size) { bytes_.append(static_cast<const char*>(data), size); }
    void Zeros(size_t count) { bytes_.append(count, '\0'); }
    // The text's first width - 1 bytes, then zeros up to the field's end.
    void Text(const std::string& text, size_t width);
    // Width, height and the colour values row by row from the top.
    void BarePicture(const platform::Bitmap& picture);
    // A flag byte, 1 and the bare picture when the picture is not empty, else 0 alone.
    void Picture(const platform::Bitmap& picture);

    const std::string& Bytes() const { return bytes_; }
    size_t Size() const { return bytes_.size(); }

private:
    std::string bytes_;
};
