// The fabric details page and the mock-up page of the PDF document.
#include "document/DefinePDF.h"
#include "document/Graph.h"
#include "document/MockupPage.h"
#include "document/PaperSize.h"
#include "document/TextPageRoom.h"
#include "pdf/PDFDocument.h"
#include "pdf/PDFDocumentLayout.h"
#include "pdf/PDFUnit.h"
#include "platform/Numbers.h"
#include "platform/PathText.h"
#include <algorithm>
#include <cmath>

namespace {

// The PDF page writes the finished and fabric sizes without brackets:
// "25.4cm 10 Inches, 140 Stitches Wide.".
std::string WithoutBrackets(std::string text)
{
    std::erase_if(text, [](char c) { return c == '(' || c == ')'; });
    return text;
}

} // namespace

// Everything is measured before the page is opened. The fitted texts give the line pitch, the
// pitch gives the room left below them, and that room decides whether the graph is drawn or the
// texts marked as notes are written instead.
void PDFDocument::WritePDFFabricDetails()
{
    const printout& d = definition_;
    const double L = std::trunc(d.LeftMargin), T = std::trunc(d.TopMargin);
    // The texts and the graph stay inside the right and bottom margins, and
    // the graph keeps 10 mm from the paper's edges.
    const double textRight = pdf_.PageWidth - pdf_.CropRight - d.RightMargin;
    const double textBottom = pdf_.PageHeight - pdf_.CropBottom - d.BottomMargin;
    pdf_.Font.Name = PDFBaseFont(d.ChartFont);
    pdf_.Font.Colour = 0;

    const int width = Source.ChartWidth(), height = Source.ChartHeight();
    // These four texts serve only to recognise their twins among the fabric texts by exact
    // comparison, so they must be built from the same values as those.
    const std::string sizes[] = {PictureSizeText(width, Source, true), PictureSizeText(height, Source, false),
                                 MinimumFabricText(width, Source, true), MinimumFabricText(height, Source, false)};
    const int floss = Source.UseBlends ? CountThreadRows(Source) : 0;
    const ComplexityFigures& figures = Settings.Complexity;
    // Samples above zero also guards the division by it where the points are added.
    const bool withGraph = figures.Samples > 0 && !figures.Histogram.empty();
    std::vector<FabricDetailsText> texts = WithGraphNote(FabricDetailsTexts(Source, Settings.Complexity.Stats, floss),
                                                         withGraph);
    for (FabricDetailsText& t : texts)
        if (std::find(std::begin(sizes), std::end(sizes), t.Text) != std::end(sizes))
            t.Text = WithoutBrackets(t.Text);

    // The callbacks measure with whatever pdf_.Font holds at that moment, so the font's name has
    // to be set before this call. The pitch is the font's height plus the width of a space.
    const FittedFabricTexts fitted = FitFabricDetailsTexts(
        texts, d.ChartFontSize + 2, L, textRight, [this](int size) { pdf_.Font.Size = size; },
        [this](const std::string& text, bool) { return pdf_.TextWidth(platform::TextFromStored(text)); },
        [this] { return pdf_.FontHeight() + pdf_.TextWidth(" "); },
        // A line's glyphs may reach below the font's height: a whole pitch is kept for the last.
        [&](int last, double pitch) { return (last + 1) * pitch + T <= textBottom; });
    const double pitch = fitted.Pitch;
    const int last = LastTextLine(fitted.Placed);
    // Lines count from 0, so with last 11, a pitch of 6 and a top margin of 10 the graph starts at
    // 12 * 6 + 10 + 10 = 92 mm.
    const double left = L + 10, top = (last + 1) * pitch + T + 10;
    const double right = std::min(pdf_.PageWidth - pdf_.CropRight - 10, textRight);
    const double bottom = std::min(pdf_.PageHeight - pdf_.CropBottom - 10, textBottom);
    TGraphObject graph(nullptr);
    bool graphFits = right - left >= LeastGraphWidthMm && bottom - top >= LeastGraphHeightMm;
    if (graphFits) {
        // The room in millimetres becomes screen pixels: at 96 pixels an inch, 180 mm give
        // trunc(680.3) + 1 = 681. The floor of 1 keeps the bitmap's size positive when no
        // resolution is set.
        const double screenPixelsPerMm = std::max(1, Settings.ScreenPixelsPerInch) / 25.4;
        const double graphWidth = std::trunc((right - left) * screenPixelsPerMm) + 1;
        const double graphHeight = std::trunc((bottom - top) * screenPixelsPerMm) + 1;
        const double scale = GraphBitmapScale(graphWidth, graphHeight);
        graph.SetSize(int(std::trunc(graphWidth * scale)), int(std::trunc(graphHeight * scale)));
        StyleComplexityGraph(graph, scale);
        // Room enough in millimetres is not sufficient: the styled graph is tested again, and a
        // failure here brings the notes back into the text.
        graphFits = GraphKeepsItsPlot(graph, right - left, bottom - top);
    }

    pdf_.NewPage();
    pdf_.BeginText();
    for (const PlacedFabricText& t : fitted.Placed) {
        if (t.Note && graphFits)
            continue;
        pdf_.FontStyle.Underline = t.Heading;
        pdf_.TextOut(platform::TextFromStored(t.Text), t.X, t.Line * pitch + T);
        pdf_.FontStyle.Underline = false;
    }
    pdf_.EndText();
    if (!withGraph || !graphFits)
        return;
    // Entry 0 of the histogram is left out and 100 points are the most: 41 entries give points 1
    // to 40.
    const int lastColours = std::min<int>(100, int(figures.Histogram.size()) - 1);
    // The percentage is cut, not rounded, to one decimal: 37 of 300 samples give 37000 / 300 =
    // 123, so 12.3. The 64-bit product keeps counts above some two million from overflowing.
    for (int i = 1; i <= lastColours; ++i)
        graph.AddPoint(i, int(int64_t(figures.Histogram[size_t(i)]) * 1000 / figures.Samples) / 10.0);
    graph.Draw();   // a graph without a scale keeps what it drew
    pdf_.DrawBitmap(graph.Bitmap, left, top, right, bottom);
}

// Leaves the title's font name and size set in the given object; WritePDFMockupPage relies on this
// when it measures and writes its title.
double MockupTitleHeight(TPDFObject& pdf, const printout& definition)
{
    pdf.Font.Name = definition.ChartFont;
    pdf.Font.Size = definition.ChartFontSize + 2;
    return pdf.FontHeight() + pdf.TextWidth(" ");
}

MockupPaper ChooseMockupPaper(int32_t documentPaper, double pageWidth, double pageHeight, double pictureWidth,
                              double pictureHeight, const printout& definition, double titleHeight)
{
    // A larger paper of the same family on which the mock-up fits at full
    // size; the largest of the family when none does. The largest paper of a
    // family and a custom paper have only themselves to offer.
    const int32_t orientation = pictureWidth > pictureHeight ? 1 : 0;
    // The document's own paper comes first, because turning it to the picture's orientation may be
    // enough. With margins of 10 and a title height of 8, a 250 by 150 picture fits a 297 by 210
    // sheet: 277 > 250 and 182 > 150.
    std::vector<int32_t> candidates{documentPaper};
    for (int32_t type : LargerPaperTypes(documentPaper))
        candidates.push_back(type);
    MockupPaper chosen;
    for (int32_t type : candidates) {
        chosen.Paper = GetOrientedPaperSize(type, orientation);
        chosen.Paper.PaperSize = type;
        chosen.Paper.Orientation = orientation;
        // A custom paper takes its size from the page itself, sides swapped where needed: a 300 by
        // 200 page becomes 200 by 300 for an upright or square picture.
        if (type == CustomPaperSize) {
            chosen.Paper.Width = orientation == 1 ? std::max(pageWidth, pageHeight) : std::min(pageWidth, pageHeight);
            chosen.Paper.Height = orientation == 1 ? std::min(pageWidth, pageHeight) : std::max(pageWidth, pageHeight);
        }
        if (chosen.Paper.Width - definition.LeftMargin - definition.RightMargin > pictureWidth &&
            chosen.Paper.Height - definition.TopMargin - definition.BottomMargin - titleHeight > pictureHeight) {
            chosen.Fits = true;
            break;
        }
    }
    return chosen;
}

// Finds the mock-up page's paper without touching the document, measuring on a temporary PDF
// object. The tests are those of WritePDFMockupPage and have to stay in step with them, or the
// paper reported here would differ from the one written.
pagesizedata PDFMockupPagePaper(const printout& definition, const pagesizedata& paper, const stitchingdata& stitching,
                                int chartWidth, int chartHeight, bool fullSize)
{
    TPDFObject pdf;
    SetPDFPaper(pdf, paper);
    pagesizedata page = paper;
    page.Width = pdf.PageWidth;
    page.Height = pdf.PageHeight;
    const QSizeF full = MockupFullSize(chartWidth, chartHeight, stitching);
    const double titleHeight = MockupTitleHeight(pdf, definition);
    const bool fits = full.width() < pdf.PageWidth - definition.LeftMargin - definition.RightMargin &&
                      full.height() < pdf.PageHeight - definition.TopMargin - definition.BottomMargin - titleHeight;
    if (fits || !fullSize)
        return page;
    return ChooseMockupPaper(paper.PaperSize, pdf.PageWidth, pdf.PageHeight, full.width(), full.height(), definition,
                             titleHeight)
        .Paper;
}

// The picture is drawn at full size if the page has room, on another paper if full size is asked
// for, and otherwise reduced. The title, the picture and the ruler all use the room that this
// choice leaves.
void PDFDocument::WritePDFMockupPage()
{
    const printout& d = definition_;
    pdf_.NewPage();
    const double Left = d.LeftMargin, Right = d.RightMargin, Top = d.TopMargin, Bottom = d.BottomMargin;
    double availableWidth = pdf_.PageWidth - Left - Right;

    const QSizeF full = MockupFullSize(Source.ChartWidth(), Source.ChartHeight(), Settings.Stitching);
    double pw = full.width(), ph = full.height();
    const double titleHeight = MockupTitleHeight(pdf_, d);
    double availableHeight = pdf_.PageHeight - Top - Bottom - titleHeight;

    // Shrinks pw and ph in place and reads the available room as it is when called, so it must run
    // once, after any change of paper. A 360 by 400 picture in a room of 180 by 250 gets min(0.5,
    // 0.625) = 0.5, thus 180 by 200 and a ratio of 1:2.
    const auto scaled = [&](const std::string& paper, const char* end) {
        double s = std::min(availableWidth / pw, availableHeight / ph);
        // Zero sizes can make the quotient infinite or NaN, and margins wider than the page make
        // it negative. A scale of 0 then drops the ratio from the title and keeps the picture from
        // being drawn.
        if (!std::isfinite(s) || s < 0)
            s = 0;
        pw *= s;
        ph *= s;
        return s == 0 ? std::string("Mock-up of Stitched Image")
                      : "Mock-up of Stitched Image, Scale 1:" + platform::FloatToStrF(1 / s, 2) + " on " + paper +
                            " paper" + end;
    };
    std::string title;
    if (pw < availableWidth && ph < availableHeight) {
        title = "Mock-up of Stitched Image, Scale 1:1 on " + GetPaperName(pdf_.PageSize) + " paper";
    } else if (Settings.MockupFullSize) {
        const MockupPaper chosen =
            ChooseMockupPaper(Settings.PDFPage.PaperSize, pdf_.PageWidth, pdf_.PageHeight, pw, ph, d, titleHeight);
        if (chosen.Paper.PaperSize != CustomPaperSize)
            pdf_.SetPageSize(chosen.Paper.PaperSize);
        pdf_.SetOrientation(chosen.Paper.Orientation);
        // The page has just changed its size or orientation, so the room must be measured again
        // before scaling or centring.
        availableWidth = pdf_.PageWidth - Left - Right;
        availableHeight = pdf_.PageHeight - Top - Bottom - titleHeight;
        const std::string paperName = GetPaperName(chosen.Paper.PaperSize);
        title = chosen.Fits ? "Mock-up of Stitched Image, Scale 1:1 on " + paperName + " paper."
                            : scaled(paperName, ".");
    } else {
        title = scaled(GetPaperName(pdf_.PageSize), "");
    }

    // A title wider than the room between the margins is set smaller.
    const int least = LeastFittedSize(pdf_.Font.Size);
    // Stops at the least size even if the title is still too wide. The title height is not
    // measured again, so the picture's place does not depend on this loop.
    while (pdf_.Font.Size > least && pdf_.TextWidth(title) > availableWidth)
        --pdf_.Font.Size;
    pdf_.TextOut(title, Left, Top);
    const platform::Bitmap& mockup = Settings.MockupPicture;
    if (!mockup.Empty() && pw > 0 && ph > 0) {
        const double left = Left + (availableWidth - pw) / 2, top = Top + titleHeight + (availableHeight - ph) / 2;
        pdf_.DrawBitmap(mockup, left, top, left + pw, top + ph);
    }

    // A ruler of 100 mm, or 50 mm, at its true size beside the title.
    const double freeSpace = availableWidth - pdf_.TextWidth(title) - pdf_.TextWidth("  0 100mm Full Size ");
    // Written as a negation so that a NaN also ends here, without a ruler.
    if (!(freeSpace > 50))
        return;
    const int tens = freeSpace > 100 ? 10 : 5;
    const std::string label = std::to_string(tens * 10) + "mm Full Size";
    const double labelWidth = pdf_.TextWidth(label);
    pdf_.TextOut(label, Left + availableWidth - labelWidth, Top);
    pdf_.TextOut("0", Left + availableWidth - labelWidth - tens * 10 - 1 - pdf_.TextWidth("0 "), Top);
    const double f = pdf_.FontHeight();
    // The ruler ends half a millimetre before its label, since x0 + 10 * tens lies 0.5 left of the
    // label's start.
    const double x0 = Left + availableWidth - labelWidth - tens * 10 - 0.5;
    const double width = pdf_.LineWidth;
    const int32_t pen = pdf_.PenColour;
    pdf_.SetPenColour(0);
    pdf_.SetLineWidth(0.3);
    const auto line = [this](double x1, double y1, double x2, double y2) {
        pdf_.MoveTo(x1, y1);
        pdf_.LineTo(x2, y2);
    };
    // Full-height ticks stand every 10 mm, half-height ones at 5 mm and quarter-height ones at
    // each millimetre. The last round draws only its long tick, so nothing passes the ruler's end.
    for (int i = 0; i <= tens; ++i) {
        const double xi = x0 + 10 * i;
        line(xi, Top, xi, Top + f);
        if (i < tens) {
            line(xi + 5, Top + f / 2, xi + 5, Top + f);
            for (int j = 1; j <= 9; ++j)
                line(xi + j, Top + 0.75 * f, xi + j, Top + f);
        }
    }
    line(x0, Top + f, x0 + 10 * tens, Top + f);
    // Restores the line width and pen colour saved above, so the ruler's thin black pen does not
    // carry over to later drawing.
    pdf_.SetLineWidth(width);
    pdf_.SetPenColour(pen);
}
