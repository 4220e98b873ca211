#pragma once
// The front sheet: the picture of the design scaled into the page and
// centred, the title centred above it and the two copyright lines below it.
#include "common/Stitchstructures.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "document/TextPageRoom.h"
#include <QRect>
#include <QStringList>

// Which scale rule the high-resolution picture follows: half the smaller
// whole quotient of the page size (any canvas), or half the larger whole
// quotient of the usable size (the printer's own front sheet).
enum class FrontSheetTarget { AnyCanvas, Printer };

// Where the picture goes. Half a whole quotient is kept whenever the picture
// then fits within the margins; a picture that would run off the usable area
// or vanish (a quotient of 0) is fitted to it instead.
QRect FrontSheetPictureRect(int pageWidth, int pageHeight, int L, int R, int T, int B, int pictureWidth,
                            int pictureHeight, bool highResolution, FrontSheetTarget target);

// Draws the sheet; `highRes` is empty when the chart has no high-resolution
// picture, and then the chart picture is drawn. Leaves the canvas font set
// to the last text's font.
void DrawFrontSheet(platform::Canvas& canvas, int pageWidth, int pageHeight, const printout& definition,
                    const platform::Bitmap& chart, const platform::Bitmap& highRes,
                    FrontSheetTarget target = FrontSheetTarget::AnyCanvas);

// How far the PDF's front sheet keeps its texts from the paper's sides
// where the margins are narrower, in millimetres: printers leave about as
// much of the paper's edges blank.
inline constexpr double FrontSheetTextInset = 5.0;

// The lines one of the sheet's texts is set in, and their size in points.
struct FrontSheetLines {
    int Size = 0;
    QStringList Lines;
};

// Sets a text of the sheet (the title, a copyright line) within `room`
// across and `highest` down: on one line at its size, or smaller down to
// three quarters of it; a text that does not fit so is wrapped, between
// words where it can be and within a word too long for a line, at the
// largest size whose lines fit the height, and at the least fitted size
// where none do. A line is `measure.LineHeight` high.
FrontSheetLines FitFrontSheetText(const QString& text, const std::string& font, int size, double room,
                                  double highest, const TextPageMeasure& measure);
// `text` broken into lines no wider than `room` (a single character wider
// than that keeps a line of its own).
QStringList WrapText(const QString& text, double room, const std::function<double(const QString&)>& width);
