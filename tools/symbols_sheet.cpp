// Writes a sheet of all 602 built-in chart symbols as a PNG picture, each
// cell headed by its shape number, so the whole set can be looked over at once:
//   tool_symbols_sheet <out.png> [cell side in pixels, default 40] [edge]
// With "edge" every cell is drawn with its grid edge.
#include "symbols/ShapeTable.h"
#include "symbols/SymbolShape.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/Fonts.h"
#include <QGuiApplication>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: %s <out.png> [cell side] [edge]\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    platform::InstallFontSubstitutes();
    const int side = argc >= 3 ? std::atoi(argv[2]) : 40;
    const bool edge = argc >= 4 && std::strcmp(argv[3], "edge") == 0;
    if (side < 4 || side > 400) {
        std::fprintf(stderr, "cell side must lie between 4 and 400\n");
        return 2;
    }

    const int columns = 20;
    const int label = 14;
    const int gap = 6;
    const int pitchX = std::max(side, 28) + gap;
    const int pitchY = side + label + gap;
    const int rows = (ShapeTable::Count + columns - 1) / columns;
    platform::Bitmap sheet(columns * pitchX + gap, rows * pitchY + gap);
    {
        platform::Canvas canvas(sheet);
        canvas.font.Name = "Arial";
        canvas.font.Height = 11;
        for (int shape = 0; shape < ShapeTable::Count; ++shape) {
            const int x = gap + (shape % columns) * pitchX;
            const int y = gap + (shape / columns) * pitchY;
            canvas.brush.Style = platform::BrushStyle::Clear;
            canvas.TextOut(x, y, QString::number(shape));
            DrawSymbolShape(canvas, x, y + label, side, shape, edge, 0x000000, 0xFFFFFF);
            // A thin frame shows where the cell ends.
            canvas.SetBrushColour(0xE0A0A0);
            canvas.FrameRect(x - 1, y + label - 1, x + side + 1, y + label + side + 1);
        }
    }
    if (!sheet.Image().save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("%s: %d shapes at side %d\n", argv[1], ShapeTable::Count, side);
    return 0;
}
