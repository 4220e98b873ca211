#pragma once
// The mock-up page: the chart rendered as stitches on the fabric, at full
// size when it fits and scaled down otherwise, under a title that states the
// scale, with a ruler of 100 mm (or 50 mm) beside the title.
#include "common/Stitchstructures.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include <QRect>
#include <QSizeF>
#include <QString>

// The title and the picture's rectangle for a mock-up of pictureWidth x
// pictureHeight pixels already converted to the page's pixels, in the area of
// availableWidth x availableHeight below the title.
struct MockupPlacement {
    QString Title;   // "Mock-up of Stitched Image, Scale 1:1", "..., Scale 1:2.00", or without scale
    int Width = 0, Height = 0;
};
MockupPlacement PlaceMockup(int pictureWidth, int pictureHeight, int availableWidth, int availableHeight);

// The ruler's length in tens of millimetres beside a title that leaves
// `freeSpace` pixels: 10, 5, or 0 for no ruler.
int MockupRulerTens(int freeSpace, double pixelsPerMm);

// The stitched picture's exact size in mm: the chart's stitches at the
// fabric count (14 when none), doubled over skipped holes.
QSizeF MockupFullSize(int chartWidth, int chartHeight, const stitchingdata& stitching);

// The size in the page's pixels at which the page draws a mock-up standing
// for `sizeMm`: whole when it fits below the title, scaled down to fit
// otherwise. A picture of no more pixels than this is drawn without losing
// any of them.
QSize MockupPictureOnPage(platform::Canvas& canvas, int pageWidth, int pageHeight, const printout& definition,
                          const QSizeF& sizeMm);

// Draws the page from `mockup`, the mock-up rendered for a screen of
// `screenPixelsPerInch` (each of its pixels stands for 25.4 / that mm). With
// `fullSizeMm` given, the picture stands for that size instead: the size the
// PDF document writes it at.
void DrawMockupPage(platform::Canvas& canvas, int pageWidth, int pageHeight, const printout& definition,
                    const platform::Bitmap& mockup, double screenPixelsPerInch, const QSizeF& fullSizeMm = QSizeF());
