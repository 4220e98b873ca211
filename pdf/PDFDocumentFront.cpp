// The front sheet and the contents page of the PDF document.
#include "document/ChartSheetXRef.h"
#include "document/ContentsPage.h"
#include "document/FrontSheet.h"
#include "document/PageIndexLabels.h"
#include "document/TextPageRoom.h"
#include "pdf/PDFDocument.h"
#include "pdf/PDFDocumentLayout.h"
#include "pdf/PDFUnit.h"
#include "platform/Ansi.h"
#include "platform/PathText.h"
#include "platform/Canvas.h"
#include <algorithm>
#include <cmath>

void PDFDocument::WritePDFFrontSheet()
{
    const printout& d = definition_;
    pdf_.NewPage();
    const double L = d.LeftMargin, R = d.RightMargin, T = d.TopMargin, B = d.BottomMargin;
    const double usableWidth = pdf_.PageWidth - L - R, usableHeight = pdf_.PageHeight - T - B;

    // The picture fills the usable width or half the usable height, whichever
    // it meets first.
    const platform::Bitmap& picture = Settings.HighResPicture.Empty() ? Source.ChartPicture : Settings.HighResPicture;
    double top = T + usableHeight / 2, height = 0;
    if (!picture.Empty()) {
        const double f = std::max(0.0, std::min(usableWidth / picture.Width(), usableHeight / (2.0 * picture.Height())));
        const double pw = picture.Width() * f;
        height = picture.Height() * f;
        const double left = (usableWidth - pw) / 2 + L;
        top = (usableHeight - height) / 2 + T;
        if (pw > 0 && height > 0)
            pdf_.DrawBitmap(picture, left, top, left + pw, top + height);
    }
    const double ti = std::trunc(top), tph = std::trunc(height);

    // The texts are set in lines 1.2 font sizes apart, each no wider than
    // the room between the margins.
    TextPageMeasure measure;
    measure.SetFont = [this](const std::string& name, int points) {
        pdf_.Font.Name = name;
        pdf_.Font.Size = points;
    };
    measure.Width = [this](const QString& text) { return pdf_.TextWidth(text); };
    measure.LineHeight = [this] { return 1.2 * pdf_.FontHeight(); };
    // A printer prints nothing within a few millimetres of the paper's
    // edges: the texts keep that far from them where the margins are less.
    const double textLeft = std::max(L, FrontSheetTextInset), textRight = std::max(R, FrontSheetTextInset);
    const double textWidth = std::max(0.0, pdf_.PageWidth - textLeft - textRight);
    const auto centred = [&](const QString& line) { return (textWidth - pdf_.TextWidth(line)) / 2 + textLeft; };

    if (!d.Title.empty()) {
        // The title is written in the font it names, carried in the
        // document, so any installed font can be used; it stands midway
        // between the top margin and the picture.
        const FrontSheetLines title =
            FitFrontSheetText(platform::TextFromStored(d.Title), d.TitleFont, d.TitleSize, textWidth, ti - T, measure);
        measure.SetFont(d.TitleFont, title.Size);
        const double pitch = measure.LineHeight();
        const double first = (ti + T - title.Lines.size() * pitch) / 2 + (pitch - pdf_.FontHeight()) / 2;
        for (qsizetype i = 0; i < title.Lines.size(); ++i)
            pdf_.EmbeddedTextOut(title.Lines[i], centred(title.Lines[i]), first + i * pitch);
    }

    // The copyright lines stand about the middle of the room below the
    // picture: the image's end a font height above it, the chart's start
    // one below it, its glyphs ending 2.2 font heights below the middle.
    // Lines higher than their half of the room below the picture allows
    // are set smaller.
    const double below = T + usableHeight - (ti + tph);
    const double middle = (usableHeight + T + ti + tph) / 2;
    const auto fit = [&](const std::string& font, int size, const QString& text, double highest) {
        const std::string name = PDFBaseFont(font);
        const FrontSheetLines lines = FitFrontSheetText(text, name, size, textWidth, highest, measure);
        measure.SetFont(name, lines.Size);
        return lines;
    };
    if (!d.ImageCopyright.empty()) {
        const FrontSheetLines image =
            fit(d.ImageFont, d.ImageFontSize, platform::TextFromStored(d.ImageCopyright), below / 2);
        const double pitch = measure.LineHeight();
        for (qsizetype i = 0; i < image.Lines.size(); ++i)
            pdf_.TextOut(image.Lines[i], centred(image.Lines[i]),
                         middle - pdf_.FontHeight() - (image.Lines.size() - 1 - i) * pitch);
    }
    if (!d.ChartCopyright.empty()) {
        const FrontSheetLines chart = fit(d.ChartCopyrightFont, d.ChartCopyrightFontSize,
                                          platform::TextFromStored(d.ChartCopyright), below / 2 / 2.2);
        const double pitch = measure.LineHeight();
        for (qsizetype i = 0; i < chart.Lines.size(); ++i)
            pdf_.TextOut(chart.Lines[i], centred(chart.Lines[i]), middle + pdf_.FontHeight() + i * pitch);
    }
}

void PDFDocument::WritePDFContentsPage()
{
    const printout& d = definition_;
    const double L = d.LeftMargin, R = d.RightMargin, T = d.TopMargin, B = d.BottomMargin;
    const double usableWidth = pdf_.PageWidth - L - R;

    ContentsCounts counts;
    counts.ChartPages = ContentsChartPages(Grid, Settings.SelectedPage);
    counts.SelectedPage = Settings.SelectedPage;
    counts.HasBackStitches = !Source.BackStitches.empty();
    counts.KeyPages = d.DetailedKey ? CountPDFKeyPages(KeyRowGap) : 0;
    counts.StitchInfoPages = Tables.KeyLayout.PageCount + Tables.BlendKeyLayout.PageCount;

    const std::vector<ContentsEntry> entries = ContentsEntries(d, counts);
    const bool pageIndex = ContentsShowsPageIndex(d);
    const QSize size = PageIndexTilesSize(Source.ChartPicture, Grid);
    PageIndexPlacing placing;
    placing.LeastSize = PageIndexLeastLabelSize;
    placing.Gap = 0.3;
    // A number's height as text readers measure it: the font's ascent and descent.
    const PageIndexMeasure measure = [this](const QString& text, int points) {
        pdf_.Font.Size = points;
        return QSizeF(pdf_.TextWidth(text.toStdString()), 1.25 * pdf_.FontHeight());
    };
    pdf_.Font.Name = PDFBaseFont(d.ChartFont);
    // The index's height where its tiles hold their numbers at the least size
    // (or as much of it as the room between the margins allows).
    const double readable = pageIndex && size.width() > 0 && size.height() > 0
                                    ? std::min(PageIndexReadableScale(Grid, placing, measure),
                                               usableWidth / size.width()) * size.height()
                                    : 0.0;

    // The title at its size and the list at 12 points at most; where the
    // list (with a line kept below its last) or the index's heading would
    // pass the bottom margin, or a line the right one, both a point smaller,
    // and smaller again; down to the least size of the index's numbers, also
    // where the index would have too little room under its heading for them.
    const int lastLine = int(entries.size()) + (pageIndex ? 2 : 0);
    int titleSize = d.TitleSize, listSize = std::min(d.TitleSize, 12);
    const int titleLeast = LeastFittedSize(titleSize), listLeast = LeastFittedSize(listSize);
    double titleLine = 0, line = 0, pageX = 0, sectionX = 0;
    for (;;) {
        pdf_.Font.Size = titleSize;
        titleLine = 1.5 * pdf_.FontHeight();
        const bool titleFits = pdf_.TextWidth("Contents") <= usableWidth;
        pdf_.Font.Size = listSize;
        line = 1.5 * pdf_.FontHeight();
        pageX = std::trunc(pdf_.TextWidth("Page") + L);
        sectionX = std::trunc(pdf_.TextWidth("Page      ") + pageX);
        double right = std::max(sectionX + pdf_.TextWidth("Section"),
                                pageIndex ? pageX + pdf_.TextWidth("Chart Page Index") : 0.0);
        for (const ContentsEntry& entry : entries)
            right = std::max(right, sectionX + pdf_.TextWidth(entry.Text));
        const bool fits = titleFits && right <= pdf_.PageWidth - R &&
                          T + 5 * titleLine + (lastLine + 1) * line <= pdf_.PageHeight - B;
        const bool indexFits = !pageIndex || listSize <= PageIndexLeastLabelSize ||
                               T + 5 * titleLine + (lastLine + 1) * line + readable <= pdf_.PageHeight - B;
        if ((fits && indexFits) || (titleSize <= titleLeast && listSize <= listLeast))
            break;
        titleSize = std::max(titleLeast, titleSize - 1);
        listSize = std::max(listLeast, listSize - 1);
    }
    pdf_.Font.Size = titleSize;
    pdf_.NewPage();
    pdf_.BeginText();
    pdf_.TextOut("Contents", L + (usableWidth - pdf_.TextWidth("Contents")) / 2, T + 3 * titleLine);

    const double listTop = T + 5 * titleLine;
    pdf_.Font.Size = listSize;
    pdf_.TextOut("Page", pageX, listTop);
    pdf_.TextOut("Section", sectionX, listTop);
    int n = 0;
    for (const ContentsEntry& entry : entries) {
        ++n;
        const double y = listTop + n * line;
        pdf_.TextOut(std::to_string(entry.Page), pageX, y);
        // Every section but the contents page itself leads to its first page.
        if (entry.Text == "Contents")
            pdf_.TextOut(entry.Text, sectionX, y);
        else
            pdf_.AddLink(entry.Text, entry.Page, sectionX, y);
    }
    pdf_.EndText();
    if (!pageIndex)
        return;

    if (size.width() <= 0 || size.height() <= 0) {
        pdf_.TextOut("Chart Page Index", pageX, listTop + (n + 2) * line);
        return;
    }
    int indexTextHeight = 1;
    {
        platform::Bitmap scratch(1, 1);
        platform::Canvas canvas(scratch);
        canvas.font.Size = 12;
        canvas.font.Height = 0;
        indexTextHeight = std::max(1, canvas.TextHeight("Hg"));
    }
    // The page numbers are written as text in the list's font, up to its
    // size; a picture wider than the room between the margins, or with the
    // strips its numbers may need beside it, is drawn smaller.
    const int listFontSize = pdf_.Font.Size;
    const double textFactor = pdf_.FontHeight() / indexTextHeight;
    placing.MostSize = std::max(listFontSize, PageIndexLeastLabelSize);
    const QSize chart = Source.ChartPicture.Empty() ? QSize(0, 0)
                                                    : QSize(Source.ChartPicture.Width(), Source.ChartPicture.Height());
    // The text's scale, or larger where the tiles would be too small for their numbers.
    const double wanted = std::max(textFactor, PageIndexReadableScale(Grid, placing, measure));
    // The index goes under the list, or beside it where the page is wider
    // than the room under the list is high and the index comes out larger there.
    pdf_.Font.Size = listFontSize;
    double listRight = sectionX + pdf_.TextWidth("Section");
    for (const ContentsEntry& entry : entries)
        listRight = std::max(listRight, sectionX + pdf_.TextWidth(entry.Text));
    const auto fitted = [&](double across, double headingTop) {
        return std::min({across / size.width(), (pdf_.PageHeight - B - headingTop - line) / size.height(), wanted});
    };
    double roomLeft = L, roomWidth = usableWidth, headingY = listTop + (n + 2) * line;
    const double besideLeft = listRight + pdf_.TextWidth("Page");
    const double besideWidth = pdf_.PageWidth - R - besideLeft;
    if (besideWidth >= pdf_.TextWidth("Chart Page Index") &&
        fitted(besideWidth, listTop) > fitted(usableWidth, headingY)) {
        roomLeft = besideLeft;
        roomWidth = besideWidth;
        headingY = listTop;
    }
    pdf_.TextOut("Chart Page Index", roomLeft == L ? pageX : roomLeft, headingY);
    const double y = headingY + line;
    double w = 0, h = 0, right = 0, below = 0;
    PageIndexLabels labels;
    for (int tries = 0; tries < 8; ++tries) {
        const double widthFactor = (roomWidth - right) / size.width();
        const double heightFactor = (pdf_.PageHeight - B - y - below) / size.height();
        const double scale = std::min({heightFactor, widthFactor, wanted});
        if (scale <= 0)
            return;
        w = size.width() * scale;
        h = size.height() * scale;
        placing.Origin = QPointF(roomLeft + (roomWidth - std::trunc(w + right)) / 2, y);
        placing.Pixel = QSizeF(scale, scale);
        labels = LayOutPageIndexLabels(Grid, chart, placing, measure);
        if (labels.Right <= right && labels.Below <= below)
            break;
        right = std::max(right, labels.Right);
        below = std::max(below, labels.Below);
    }
    // The tiles are kept at 600 pixels an inch of the page at most (the page is
    // measured in millimetres): a chart of
    // millions of stitches is not drawn whole for a page a few inches wide.
    const double finest = std::min(1.0, std::max(w, h) * 600.0 / 25.4 / std::max(size.width(), size.height()));
    const QSize indexSize = ScaledTilesSize(size, finest);
    platform::Bitmap index(indexSize.width(), indexSize.height());
    {
        platform::Canvas canvas(index);
        DrawPageIndexTiles(canvas, Grid, Source.ChartPicture, finest);
    }
    pdf_.DrawBitmap(index, placing.Origin.x(), y, placing.Origin.x() + w, y + h);
    const int32_t colour = pdf_.Font.Colour;
    for (const PageIndexLabel& label : labels.Labels) {
        // The brightness of the stitches under the number, in the picture's pixels.
        const QRect under(QPoint(int((label.Box.left() - placing.Origin.x()) / placing.Pixel.width()),
                                 int((label.Box.top() - y) / placing.Pixel.height())),
                          QPoint(int((label.Box.right() - placing.Origin.x()) / placing.Pixel.width()),
                                 int((label.Box.bottom() - y) / placing.Pixel.height())));
        const bool white =
                !label.Beside && PageIndexLabelIsWhite(
                                         [&index, finest](int px, int py) {
                                             return index.Pixel(int(px * finest), int(py * finest));
                                         },
                                         under);
        pdf_.Font.Size = label.Size;
        pdf_.Font.Colour = white ? 0xFFFFFF : 0;
        pdf_.TextOut(std::to_string(label.Page), label.Box.left(), label.Box.top());
    }
    pdf_.EndText();
    pdf_.Font.Colour = colour;
    pdf_.Font.Size = listFontSize;
}
