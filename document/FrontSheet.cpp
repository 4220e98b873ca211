#include "document/FrontSheet.h"
#include "document/PageGrid.h"
#include "document/TextPageRoom.h"
#include "platform/Ansi.h"
#include "platform/PathText.h"
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cmath>

QRect FrontSheetPictureRect(int pageWidth, int pageHeight, int L, int R, int T, int B, int pictureWidth,
                            int pictureHeight, bool highResolution, FrontSheetTarget target)
{
    const int usableWidth = pageWidth - L - R, usableHeight = pageHeight - T - B;
    if (pictureWidth <= 0 || pictureHeight <= 0)
        return QRect(L + usableWidth / 2, T + usableHeight / 2, 0, 0);
    int quotient = 0;
    // These are whole-number divisions, so the final scale moves in steps of one half. A 400 x 500
    // chart in a usable 1800 x 2800 gives min(4, 5) = 4, hence f = 2 and a picture of 800 x 1000.
    if (!highResolution)
        quotient = std::min(usableWidth / pictureWidth, usableHeight / pictureHeight);
    else if (target == FrontSheetTarget::AnyCanvas)
        quotient = std::min(pageWidth / pictureWidth, pageHeight / pictureHeight);
    else
        quotient = std::max(usableWidth / pictureWidth, usableHeight / pictureHeight);
    double f = quotient / 2.0;
    int pw = int(std::trunc(pictureWidth * f)), ph = int(std::trunc(pictureHeight * f));
    // A picture larger than the usable area gives a quotient of 0, and the larger quotient or the
    // page-size rule can overshoot a side. For the printer, 400 x 100 in 1000 x 1000 gives max(2,
    // 10) / 2 = 5, which is 2000 wide; the fit then takes 2.5 and gives 1000 x 250.
    if (f <= 0 || pw > usableWidth || ph > usableHeight) {
        // Margins wider than the page make a usable side negative; the floor of 0 turns that into
        // an empty rectangle.
        f = std::max(0.0, std::min(double(usableWidth) / pictureWidth, double(usableHeight) / pictureHeight));
        pw = int(std::trunc(pictureWidth * f));
        ph = int(std::trunc(pictureHeight * f));
    }
    return QRect(L + (usableWidth - pw) / 2, T + (usableHeight - ph) / 2, pw, ph);
}

// Fills lines greedily, piece by piece, between the places where the text may break. Text that is
// empty or all spaces gives an empty list. With room for 10 characters of equal width, "ab
// abcdefghijklm" becomes "ab", "abcdefghij" and "klm".
QStringList WrapText(const QString& text, double room, const std::function<double(const QString&)>& width)
{
    const auto trimmed = [](QString s) {
        while (!s.isEmpty() && s.back().isSpace())
            s.chop(1);
        return s;
    };
    // Trailing spaces are left out of the measure, so a word is not pushed to the next line by the
    // space after it.
    const auto fits = [&](const QString& s) { return width(trimmed(s)) <= room; };
    QStringList lines;
    QString line;
    const auto endLine = [&] {
        if (!trimmed(line).isEmpty())
            lines << trimmed(line);
        line.clear();
    };
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    int from = 0;
    // The finder returns -1 past the end, which fails the test and ends the loop. A piece keeps
    // its trailing spaces, so joining pieces restores the gaps between words.
    for (int to = breaks.toNextBoundary(); to > from; from = to, to = breaks.toNextBoundary()) {
        const QString piece = text.mid(from, to - from);
        if (fits(line + piece)) {
            line += piece;
            continue;
        }
        endLine();
        if (fits(piece)) {
            line = piece;
            continue;
        }
        // A word longer than a line is broken between its characters.
        QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, piece);
        int a = 0;
        for (int b = characters.toNextBoundary(); b > a; a = b, b = characters.toNextBoundary()) {
            const QString c = piece.mid(a, b - a);
            // A break needs something already on the line; without that test a character wider
            // than the room would never be placed sensibly. The tail of the word stays in `line`,
            // so the next word can follow it.
            if (!trimmed(line).isEmpty() && !fits(line + c))
                endLine();
            line += c;
        }
    }
    endLine();
    return lines;
}

FrontSheetLines FitFrontSheetText(const QString& text, const std::string& font, int size, double room,
                                  double highest, const TextPageMeasure& measure)
{
    const int least = LeastFittedSize(size);
    // Three quarters rounded up: size 10 gives 33 / 4 = 8, size 24 gives 18.
    const int oneLineLeast = std::max(least, (3 * size + 3) / 4);
    for (int s = size; s >= oneLineLeast; --s) {
        measure.SetFont(font, s);
        if (measure.Width(text) <= room && measure.LineHeight() <= highest)
            return {s, {text}};
    }
    // Starts again from the full size, so a text wrapped at a large size is preferred to one line
    // below three quarters.
    for (int s = size; s >= least; --s) {
        measure.SetFont(font, s);
        const QStringList lines = WrapText(text, room, measure.Width);
        if (lines.size() * measure.LineHeight() <= highest)
            return {s, lines};
    }
    // Too little room down for the lines at any size: the least size, on
    // one line where it fits across.
    measure.SetFont(font, least);
    if (measure.Width(text) <= room)
        return {least, {text}};
    return {least, WrapText(text, room, measure.Width)};
}

namespace {

// Sets one of the sheet's texts in the canvas font: on one line or more,
// each no wider than `room` where a character is not.
FrontSheetLines FitText(platform::Canvas& canvas, const std::string& name, int size, const QString& text, int room,
                        double highest)
{
    TextPageMeasure measure;
    measure.SetFont = [&canvas](const std::string& font, int points) {
        canvas.font.Name = platform::FromAnsi(font);
        canvas.font.Size = points;
        canvas.font.Height = 0;
    };
    measure.Width = [&canvas](const QString& t) { return double(canvas.TextWidth(t)); };
    measure.LineHeight = [&canvas] { return double(canvas.TextHeight(QString())); };
    const FrontSheetLines fitted = FitFrontSheetText(text, name, size, room, highest, measure);
    // DrawFrontSheet takes its line height and centring from the canvas straight after this call,
    // so the canvas must hold the fitted size.
    measure.SetFont(name, fitted.Size);
    return fitted;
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
    // With no picture at all the rectangle has no size but still lies at the centre of the usable
    // area, so the texts keep their places around it.
    const QRect place = FrontSheetPictureRect(pageWidth, pageHeight, L, R, T, B, picture.Empty() ? 0 : picture.Width(),
                                              picture.Empty() ? 0 : picture.Height(), high, target);
    if (!place.isEmpty())
        canvas.StretchDraw(place, picture);
    // QRect::bottom() is one less than top plus height, so the edge is added up here instead.
    const int top = place.top(), bottom = place.top() + place.height();
    // Measures in the font the canvas holds at the time of the call, so it is used after FitText.
    const auto centred = [&](const QString& line) { return L + (usableWidth - canvas.TextWidth(line)) / 2; };

    // The title stands midway between the top margin and the picture.
    if (!d.Title.empty()) {
        const FrontSheetLines title =
            FitText(canvas, d.TitleFont, d.TitleSize, platform::TextFromStored(d.Title), usableWidth, top - T);
        const int h = canvas.TextHeight(QString());
        // Centres the block of lines: with T = 100, top = 500 and two lines of 60, the first
        // starts at (600 - 120) / 2 = 240 and the block ends at 360.
        const int first = (top + T - int(title.Lines.size()) * h) / 2;
        for (qsizetype i = 0; i < title.Lines.size(); ++i)
            canvas.TextOut(centred(title.Lines[i]), first + int(i) * h, title.Lines[i]);
    }
    // The copyright lines stand about the middle of the room below the
    // picture, the image's ending a text height above it, the chart's
    // beginning one below it: lines higher than their half of that room
    // allows are set smaller.
    const int middle = (pageHeight + bottom - B) / 2;
    const double below = pageHeight - B - bottom;
    if (!d.ImageCopyright.empty()) {
        const FrontSheetLines image = FitText(canvas, d.ImageFont, d.ImageFontSize,
                                              platform::TextFromStored(d.ImageCopyright), usableWidth, below / 2);
        const int h = canvas.TextHeight(QString());
        // Counts up from the middle, so more lines push the first one higher while the last stays
        // in place.
        for (qsizetype i = 0; i < image.Lines.size(); ++i)
            canvas.TextOut(centred(image.Lines[i]), middle - int(image.Lines.size() - i) * h, image.Lines[i]);
    }
    if (!d.ChartCopyright.empty()) {
        // The chart's block starts one line height below the middle, so it gets half of its half:
        // n lines within below / 4 plus that gap stay within below / 2. With 600 below, one line
        // of 150 starts 150 under the middle and ends at the bottom margin.
        const FrontSheetLines chart = FitText(canvas, d.ChartCopyrightFont, d.ChartCopyrightFontSize,
                                              platform::TextFromStored(d.ChartCopyright), usableWidth, below / 2 / 2);
        const int h = canvas.TextHeight(QString());
        for (qsizetype i = 0; i < chart.Lines.size(); ++i)
            canvas.TextOut(centred(chart.Lines[i]), middle + int(i + 1) * h, chart.Lines[i]);
    }
}
