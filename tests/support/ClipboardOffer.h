#pragma once
#include <QBuffer>
#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <cstdint>
#include <QTest>
#include <QWidget>
#include "platform/Clipboard.h"
#include "tests/support/HangGuard.h"

// A picture's file in `format` ("PNG", "JPEG", "BMP"), as bytes.
inline QByteArray EncodedPicture(const QImage& picture, const char* format, int quality = -1)
{
    QByteArray bytes;
    QBuffer file(&bytes);
    file.open(QIODevice::WriteOnly);
    picture.save(&file, format, quality);
    return bytes;
}

// A GIF of `width` x `height` pixels of 256 greys at random (`seed`): its
// data a literal code for every pixel, a clear code before the codes would
// grow past nine bits (Qt writes no GIF).
inline QByteArray NoiseGif(int width, int height, uint32_t seed)
{
    QByteArray gif("GIF89a");
    const auto u16 = [&gif](int v) {
        gif += char(v & 0xFF);
        gif += char(v >> 8);
    };
    u16(width);
    u16(height);
    gif += QByteArray("\xf7\0\0", 3);   // a table of 256 colours
    for (int i = 0; i < 256; ++i)
        gif += QByteArray(3, char(i));
    gif += char(0x2C);
    u16(0);
    u16(0);
    u16(width);
    u16(height);
    gif += char(0);
    gif += char(8);
    QByteArray data;
    uint32_t bits = 0;
    int count = 0;
    const auto put = [&](int code) {
        bits |= uint32_t(code) << count;
        for (count += 9; count >= 8; count -= 8, bits >>= 8)
            data += char(bits & 0xFF);
    };
    put(256);
    int sinceClear = 0;
    for (int64_t pixel = 0; pixel < int64_t(width) * height; ++pixel) {
        if (sinceClear++ == 254) {
            put(256);
            sinceClear = 1;
        }
        put(int(((seed = seed * 1664525u + 1013904223u) >> 16) & 0xFF));
    }
    put(257);
    if (count > 0)
        data += char(bits & 0xFF);
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        gif += char(block.size());
        gif += block;
    }
    gif += QByteArray("\0\x3b", 2);
    return gif;
}

// Puts `bytes` on the clipboard as `mimeType`, the way another program
// offers a copied picture: as encoded bytes, not as a QImage.
inline void OfferOnClipboard(const char* mimeType, const QByteArray& bytes)
{
    auto* offered = new QMimeData;
    offered->setData(mimeType, bytes);
    QGuiApplication::clipboard()->setMimeData(offered);
}

// Puts a plain white PNG of the given size on the clipboard.
inline void OfferPngOnClipboard(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::white);
    OfferOnClipboard("image/png", EncodedPicture(picture, "PNG"));
}

// A PNG's header alone, declaring `width` x `height` pixels.
inline QByteArray PngHeaderDeclaring(int width, int height)
{
    QImage small(8, 8, QImage::Format_RGB32);
    small.fill(Qt::gray);
    QByteArray bytes = EncodedPicture(small, "PNG").left(33);
    for (const auto& [at, value] : {std::pair{16, width}, std::pair{20, height}})
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = char((uint32_t(value) >> (24 - 8 * i)) & 0xFF);
    return bytes;
}

// Waits until the program has learnt of the picture another program offers
// on the X clipboard (it has just taken the clipboard), and `window` is the
// active window again, for a paste to be given in it. False where either
// does not come.
inline bool OfferTakenUpIn(QWidget* window)
{
    QTest::qWait(100);
    if (!QTest::qWaitFor([] { return platform::ClipboardHasBitmap(); }, HangGuardMs))
        return false;
    window->activateWindow();
    return QTest::qWaitForWindowActive(window, HangGuardMs);
}

// Empties the clipboard as it goes, so the tests after find it as they expect.
struct ClipboardClearedAfter {
    ~ClipboardClearedAfter() { QGuiApplication::clipboard()->clear(); }
};
