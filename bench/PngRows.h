#pragma once
// Large PNG files for the benchmarks, written a row at a time so that a
// picture larger than the memory a benchmark measures is never held whole.
#include <QFile>
#include <QString>
#include <png.h>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace benchpictures {

// Writes a `width` x `height` PNG of 8-bit `colourType` (PNG_COLOR_TYPE_GRAY
// or PNG_COLOR_TYPE_RGB) at the zlib `compression` level (-1: libpng's own),
// each row filled by `fill(y, row)`; exits when the file cannot be written.
template <class Fill>
void WritePngRows(const QString& path, int width, int height, int colourType, int compression, Fill fill)
{
    FILE* file = std::fopen(QFile::encodeName(path).constData(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (!file || !png || !info || setjmp(png_jmpbuf(png))) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, colourType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (compression >= 0)
        png_set_compression_level(png, compression);
    png_write_info(png, info);
    std::vector<png_byte> row(size_t(width) * (colourType == PNG_COLOR_TYPE_RGB ? 3 : 1));
    for (int y = 0; y < height; ++y) {
        fill(y, row);
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

} // namespace benchpictures
