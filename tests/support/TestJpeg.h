#pragma once
// JPEG files of every coding and colour form, written with the JPEG library
// itself for tests of the program's decoder.
#include <QByteArray>
#include <cstdint>
#include <jpeglib.h>
#include <vector>

// How a test JPEG is written.
struct TestJpegForm {
    J_COLOR_SPACE Given = JCS_RGB;   // the samples handed over: JCS_RGB, JCS_GRAYSCALE or JCS_CMYK
    J_COLOR_SPACE Stored =
        JCS_UNKNOWN;   // how the file holds them (JCS_YCCK for CMYK); the library's choice when unknown
    bool Progressive = false;
    bool Arithmetic = false;
};

// A JPEG of `width` x `height` pixels, each of the one sample a component in
// `samples`, written a row at a time. CMYK is given as the library writes
// it with its Adobe marker: inverted, 255 for no ink.
QByteArray TestJpeg(int width, int height, const std::vector<uint8_t>& samples, TestJpegForm form);

// The JPEG with its frame header declaring `width` x `height`: its data
// still holds only the picture it was written with.
QByteArray JpegDeclaring(QByteArray jpeg, int width, int height);

// The JPEG with its first scan (its header and data) given `times` more
// times after itself: a file of as many scans, each passing over the whole
// picture again.
QByteArray JpegRepeatingFirstScan(const QByteArray& jpeg, int times);

// How a photograph-like test JPEG is written: its quality, the sampling of
// its luma (its chroma is sampled 1 x 1), grey or YCbCr, and the MCUs
// between its restart markers (none when 0).
struct TestPhotoForm {
    int Quality = 90;
    int LumaAcross = 2, LumaDown = 2;
    bool Grey = false;
    int Restart = 0;
};

// A JPEG of a picture with smooth gradients, noise and sharp-edged patches
// of strong colour, the same for the same size and seed.
QByteArray TestPhotoJpeg(int width, int height, TestPhotoForm form, unsigned seed = 1);
