#include "document/FrontSheet.h"
#include "document/PageGrid.h"
#include "document/TextPageRoom.h"
#include "platform/Ansi.h"
#include "platform/PathText.h"
#include <algorithm>
#include <cmath>

QRect FrontSheetPictureRect(int pageWidth, int pageHeight, int L, int R, int T, int B, int pictureWidth,
                            int pictureHeight, bool highResolution, FrontSheetTarget target)
{
    const int usableWidth = pageWidth - L - R, usableHeight = pageHeight - T - B;
    if (pictureWidth <= 0 || pictureHeight <= 0)
        return QRect(L + usableWidth / 2, T + usableHeight / 2, 0, 0);
    int quotient = 0;
    if (!highResolution)
        quotient = std::min(usableWidth / pictureWidth, usableHeight / pictureHeight);
    else if (target == FrontSheetTarget::AnyCanvas)
        quotient = std::min(pageWidth / pictureWidth, pageHeight / pictureHeight);
    else
        quotient = std::max(usableWidth / pictureWidth, usableHeight / pictureHeight);
    double f = quotient / 2.0;
    int pw = int(std::trunc(pictureWidth * f)), ph = int(std::trunc(pictureHeight * f));
    if (f <= 0 || pw > usableWidth || ph > usableHeight) {
        f = std::max(0.0, std::min(double(usableWidth) / pictureWidth, double(usableHeight) / pictureHeight));
        pw = int(std::trunc(pictureWidth * f));
        ph = int(std::trunc(pictureHeight * f));
    }
    return QRect(L + (usableWidth - pw) / 2, T + (usableHeight - ph) / 2, pw, ph);
}

namespace {

// The font of one of the sheet's texts: its own size, or smaller where the
// text would be wider than the room between the margins or higher than `highest`.
void SetFont(platform::Canvas& canvas, const std::string& name, int size, const QString& text, int room,
             double highest)
{
    canvas.font.Name = platform::FromAnsi(name);
    canvas.font.Size = size;
    canvas.font.Height = 0;
    while (canvas.font.Size > LeastFittedSize(size) &&
           (canvas.TextWidth(text) > room || canvas.TextHeight(text) > highest))
        --canvas.font.Size;
}

} // namespace

void DrawFrontSheet(platform::Canvas& canvas, int pageWidth, int pageHeight, const printout& d,
                    const platform::Bitmap& chart, const platform::Bitmap& highRes, FrontSheetTarget target)
{
    const double k = PrinterPixelsPerMm(canvas);
    const int L = int(std::trunc(k * d.LeftMargin)), R = int(std::trunc(k * d.RightMargin));
    const int T = int(std::trunc(k * d.TopMargin)), B = int(std::trunc(k * d.BottomMargin));
    const int usableWidth = pageWidth - L - R;

    const bool high = !highRes.Empty();
    const platform::Bitmap& picture = high ? highRes : chart;
    const QRect place = FrontSheetPictureRect(pageWidth, pageHeight, L, R, T, B, picture.Empty() ? 0 : picture.Width(),
                                              picture.Empty() ? 0 : picture.Height(), high, target);
    if (!place.isEmpty())
        canvas.StretchDraw(place, picture);
    const int top = place.top(), bottom = place.top() + place.height();

    if (!d.Title.empty()) {
        const QString title = platform::TextFromStored(d.Title);
        SetFont(canvas, d.TitleFont, d.TitleSize, title, usableWidth, top - T);
        canvas.TextOut(L + (usableWidth - canvas.TextWidth(title)) / 2, (top + T - canvas.TextHeight(title)) / 2,
                       title);
    }
    // The copyright lines stand about the middle of the room below the
    // picture, the image's a text height above it, the chart's one below it:
    // a line higher than its half of that room allows is set smaller.
    const int middle = (pageHeight + bottom - B) / 2;
    const double below = pageHeight - B - bottom;
    if (!d.ImageCopyright.empty()) {
        const QString text = platform::TextFromStored(d.ImageCopyright);
        SetFont(canvas, d.ImageFont, d.ImageFontSize, text, usableWidth, below / 2);
        canvas.TextOut(L + (usableWidth - canvas.TextWidth(text)) / 2, middle - canvas.TextHeight(text), text);
    }
    if (!d.ChartCopyright.empty()) {
        const QString text = platform::TextFromStored(d.ChartCopyright);
        SetFont(canvas, d.ChartCopyrightFont, d.ChartCopyrightFontSize, text, usableWidth, below / 2 / 2);
        canvas.TextOut(L + (usableWidth - canvas.TextWidth(text)) / 2, middle + canvas.TextHeight(text), text);
    }
}
