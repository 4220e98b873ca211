#pragma once
// Inputs of the memory tests, written as they are needed: numbers in the
// byte order of the picture formats, and BMPs of noise.
#include <QByteArray>
#include <QDataStream>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>
#include <vector>

inline QByteArray LittleEndian(const std::vector<quint32>& values)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    for (quint32 v : values)
        out << v;
    return bytes;
}

// A 24-bit BMP of noise, `width` x `height`, written a row at a time: every
// pixel a colour of its own draw, as a scan's grain is.
inline void WriteNoiseBmp(const QString& path, int width, int height, quint32 seed)
{
    const quint32 stride = quint32(width * 3 + 3) / 4 * 4;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QByteArray header =
        "BM" + LittleEndian({54 + stride * quint32(height), 0, 54, 40, quint32(width), quint32(height)});
    header += QByteArray("\x01\x00\x18\x00", 4);   // one plane, 24 bits
    header += LittleEndian({0, stride * quint32(height), 3780, 3780, 0, 0});
    file.write(header);
    QByteArray row(qsizetype(stride), '\0');
    quint32 state = seed;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width * 3; ++x) {
            state = state * 1664525u + 1013904223u;
            row[x] = char(state >> 24);
        }
        file.write(row);
    }
}
