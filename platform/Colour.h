#pragma once
// The colour values of the files and the chart, and their conversion to and from Qt's.
#include <QRgb>
#include <cstdint>

namespace platform {

// A colour value in files and in the chart model is R + 256*G + 65536*B,
// red in the low byte. Qt keeps 0xAARRGGBB. These two functions are the only
// place where the two layouts meet.
inline int32_t toColourValue(QRgb rgb)
{
    return int32_t(qRed(rgb)) | (int32_t(qGreen(rgb)) << 8) | (int32_t(qBlue(rgb)) << 16);
}

inline QRgb toQRgb(int32_t colour)
{
    return qRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

} // namespace platform
