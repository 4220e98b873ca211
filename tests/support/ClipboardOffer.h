#pragma once
#include <QBuffer>
#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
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
