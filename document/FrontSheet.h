#pragma once
// The front sheet: the picture of the design scaled into the page and
// centred, the title centred above it and the two copyright lines below it.
#include "common/Stitchstructures.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include <QRect>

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
