#include "document/ContentsPage.h"
#include "document/ChartSheetXRef.h"
#include "document/PageIndexLabels.h"
#include "document/TextPageRoom.h"
#include "platform/Ansi.h"
#include <algorithm>
#include <cmath>

std::vector<ContentsEntry> ContentsEntries(const printout& d, const ContentsCounts& counts)
{
    std::vector<ContentsEntry> entries;
    int page = 1;
    const std::string sheet = counts.SelectedPage != 0 ? ", Sheet " + std::to_string(counts.SelectedPage) : "";
    const auto add = [&](bool printed, const std::string& text, int pages) {
        if (!printed)
            return;
        entries.push_back({text, page});
        page += pages;
    };
    add(d.FrontSheet, "Front Sheet", 1);
    add(d.ContentsPage, "Contents", 1);
    add(d.ColourChart, "Colour Chart" + sheet, counts.ChartPages);
    add(d.MonochromeChart, "Monochrome Chart" + sheet, counts.ChartPages);
    add(d.BackStitches && counts.HasBackStitches, "Back Stitches" + sheet, counts.ChartPages);
    add(d.DetailedKey, "Detailed Key", counts.KeyPages);
    add(d.StitchInfo, "Stitch Information for Each Page", counts.StitchInfoPages);
    add(d.FabricDetails, "Fabric Details", 1);
    add(d.Mockup, "Mock-up of Stitched Image", 1);
    return entries;
}

bool ContentsShowsPageIndex(const printout& d)
{
    return d.XRefImage && (d.ColourChart || d.MonochromeChart || d.BackStitches);
}

int ContentsChartPages(const pagegrid& grid, int selectedPage)
{
    return selectedPage != 0 ? 1 : grid.PagesDown * grid.PagesAcross;
}

void DrawContentsPage(platform::Canvas& canvas, int pageWidth, int pageHeight, const printout& d,
                      const pagegrid& grid, const ContentsCounts& counts, const platform::Bitmap& chart)
{
    const double k = PrinterPixelsPerMm(canvas);
    const int left = int(std::trunc(k * d.LeftMargin)), rightMargin = int(std::trunc(k * d.RightMargin));
    const int top = int(std::trunc(k * d.TopMargin)), bottom = int(std::trunc(k * d.BottomMargin));
    const int usableWidth = pageWidth - left - rightMargin;

    canvas.font.Name = platform::FromAnsi(d.ChartFont);
    canvas.font.Height = 0;
    const std::vector<ContentsEntry> entries = ContentsEntries(d, counts);
    const bool pageIndex = ContentsShowsPageIndex(d);
    const QSize size = PageIndexTilesSize(chart, grid);
    PageIndexPlacing placing;
    placing.LeastSize = PageIndexLeastLabelSize;
    placing.Gap = std::max(1.0, 0.3 * k);
    const PageIndexMeasure measure = [&canvas](const QString& text, int points) {
        canvas.font.Size = points;
        return QSizeF(canvas.TextWidth(text), canvas.TextHeight(text));
    };
    // The index's height where its tiles hold their numbers at the least size
    // (or as much of it as the room between the margins allows).
    const double readable = pageIndex && size.width() > 0 && size.height() > 0
                                    ? std::min(PageIndexReadableScale(grid, placing, measure),
                                               double(usableWidth) / size.width()) * size.height()
                                    : 0.0;
    // The title at its size and the list at 12 points at most; where the list
    // (and the index's heading) would pass the bottom margin, or a line the
    // right one, both a point smaller, and smaller again; down to the least
    // size of the index's numbers, also where the index would have too little
    // room under its heading for them; never below the least fitted size
    // (the margins leave the room for the list at that size).
    const int lastLine = int(entries.size()) + (pageIndex ? 2 : 0);
    int titleSize = d.TitleSize, listSize = std::min(d.TitleSize, 12);
    const int titleLeast = LeastFittedSize(titleSize), listLeast = LeastFittedSize(listSize);
    int titleLine = 0, listTop = 0, line = 0;
    for (;;) {
        canvas.font.Size = titleSize;
        titleLine = int(std::trunc(1.5 * canvas.TextHeight("Hg")));
        listTop = top + 5 * titleLine;
        const bool titleFits = canvas.TextWidth("Contents") <= usableWidth;
        canvas.font.Size = listSize;
        line = int(std::trunc(1.5 * canvas.TextHeight("Hg")));
        const int pageX = left + canvas.TextWidth("Page");
        const int sectionX = pageX + canvas.TextWidth("Page      ");
        int right = std::max(sectionX + canvas.TextWidth("Section"),
                             pageIndex ? pageX + canvas.TextWidth("Chart Page Index") : 0);
        for (const ContentsEntry& entry : entries)
            right = std::max(right, sectionX + canvas.TextWidth(platform::FromAnsi(entry.Text)));
        const int listBottom = listTop + lastLine * line + canvas.TextHeight("Hg");
        const bool fits = titleFits && right <= pageWidth - rightMargin && listBottom <= pageHeight - bottom;
        const bool indexFits = !pageIndex || listSize <= PageIndexLeastLabelSize ||
                               listTop + (lastLine + 1) * line + readable <= pageHeight - bottom;
        if ((fits && indexFits) || (titleSize <= titleLeast && listSize <= listLeast))
            break;
        titleSize = std::max(titleLeast, titleSize - 1);
        listSize = std::max(listLeast, listSize - 1);
    }
    canvas.font.Size = titleSize;
    canvas.TextOut(left + (usableWidth - canvas.TextWidth("Contents")) / 2, top + 3 * titleLine, "Contents");
    canvas.font.Size = listSize;
    const int pageX = left + canvas.TextWidth("Page");
    const int sectionX = pageX + canvas.TextWidth("Page      ");
    canvas.TextOut(pageX, listTop, "Page");
    canvas.TextOut(sectionX, listTop, "Section");
    int n = 0;
    for (const ContentsEntry& entry : entries) {
        ++n;
        canvas.TextOut(pageX, listTop + n * line, QString::number(entry.Page));
        canvas.TextOut(sectionX, listTop + n * line, platform::FromAnsi(entry.Text));
    }
    if (!pageIndex)
        return;

    int indexTextHeight = 1;
    {
        platform::Bitmap scratch(1, 1);
        platform::Canvas scratchCanvas(scratch);
        scratchCanvas.font.Size = 12;
        scratchCanvas.font.Height = 0;
        indexTextHeight = std::max(1, scratchCanvas.TextHeight("Hg"));
    }
    // The page numbers are written on the page in the list's font, up to its
    // size; the strips beside the picture that numbers of a short last row or
    // narrow last column may need are kept inside the margins with it.
    const int listFontSize = canvas.font.Size;
    const double textFactor = double(canvas.TextHeight("Hg")) / indexTextHeight;
    placing.MostSize = std::max(listFontSize, PageIndexLeastLabelSize);
    // The text's scale, or larger where the tiles would be too small for their
    // numbers (by the pixel the drawn size may lose to whole units).
    const double wanted = std::max(textFactor, PageIndexReadableScale(grid, placing, measure) +
                                                       1.0 / std::min(size.width(), size.height()));
    // The index goes under the list, or beside it where the page is wider
    // than the room under the list is high and the index comes out larger there.
    struct IndexRoom {
        int Left = 0, Width = 0, Heading = 0;
        int W = 0, H = 0;
        PageIndexPlacing Placing;
        PageIndexLabels Labels;
    };
    const auto layOut = [&](int roomLeft, int roomWidth, int heading) {
        IndexRoom room;
        room.Left = roomLeft;
        room.Width = roomWidth;
        room.Heading = heading;
        const int y = room.Heading + line;
        int besideRight = 0, besideBelow = 0;
        room.Placing = placing;
        for (int tries = 0; tries < 8; ++tries) {
            const int across = room.Width - besideRight;
            const int space = pageHeight - bottom - y - besideBelow;
            double scale = std::min({double(across / size.width()), double(space / size.height()), wanted});
            if (scale <= 0)   // larger than the space: shrink it to fit
                scale = std::max(0.0, std::min({double(across) / size.width(), double(space) / size.height(), wanted}));
            room.W = int(std::trunc(size.width() * scale));
            room.H = int(std::trunc(size.height() * scale));
            if (room.W <= 0 || room.H <= 0)
                break;
            room.Placing.Origin = QPointF(room.Left + (room.Width - room.W - besideRight) / 2, y);
            room.Placing.Pixel = QSizeF(double(room.W) / size.width(), double(room.H) / size.height());
            room.Labels = LayOutPageIndexLabels(
                    grid, QSize(size.width() - grid.PagesAcross - 1, size.height() - grid.PagesDown - 1), room.Placing,
                    measure);
            if (room.Labels.Right <= besideRight && room.Labels.Below <= besideBelow)
                break;
            besideRight = std::max(besideRight, int(std::ceil(room.Labels.Right)));
            besideBelow = std::max(besideBelow, int(std::ceil(room.Labels.Below)));
        }
        return room;
    };
    canvas.font.Size = listFontSize;
    int listRight = sectionX + canvas.TextWidth("Section");
    for (const ContentsEntry& entry : entries)
        listRight = std::max(listRight, sectionX + canvas.TextWidth(platform::FromAnsi(entry.Text)));
    const int besideLeft = listRight + canvas.TextWidth("Page");
    IndexRoom room = layOut(left, usableWidth, listTop + (n + 2) * line);
    if (pageWidth - rightMargin - besideLeft >= canvas.TextWidth("Chart Page Index")) {
        const IndexRoom beside = layOut(besideLeft, pageWidth - rightMargin - besideLeft, listTop);
        if (int64_t(beside.W) * beside.H > int64_t(room.W) * room.H)
            room = beside;
    }
    canvas.font.Size = listFontSize;
    canvas.TextOut(room.Left == left ? pageX : room.Left, room.Heading, "Chart Page Index");
    const int w = room.W, h = room.H;
    placing = room.Placing;
    const PageIndexLabels& labels = room.Labels;
    if (w > 0 && h > 0) {
        // The tiles are drawn at the size the page shows them, never larger:
        // a chart of millions of stitches is not drawn whole for a page a few
        // inches wide.
        const double scale = std::min(1.0, std::max(double(w) / size.width(), double(h) / size.height()));
        const QSize indexSize = ScaledTilesSize(size, scale);
        platform::Bitmap index(indexSize.width(), indexSize.height());
        {
            platform::Canvas indexCanvas(index);
            DrawPageIndexTiles(indexCanvas, grid, chart, scale);
        }
        const QPoint origin = placing.Origin.toPoint();
        canvas.StretchDraw(QRect(origin, QSize(w, h)), index);
        const platform::PenMode mode = canvas.pen.Mode;
        const platform::BrushStyle style = canvas.brush.Style;
        const int32_t colour = canvas.font.Colour;
        canvas.pen.Mode = platform::PenMode::Copy;
        canvas.brush.Style = platform::BrushStyle::Clear;
        for (const PageIndexLabel& label : labels.Labels) {
            // The brightness of the stitches under the number, in the picture's pixels.
            const QRect under(QPoint(int((label.Box.left() - origin.x()) / placing.Pixel.width()),
                                     int((label.Box.top() - origin.y()) / placing.Pixel.height())),
                              QPoint(int((label.Box.right() - origin.x()) / placing.Pixel.width()),
                                     int((label.Box.bottom() - origin.y()) / placing.Pixel.height())));
            const bool white = !label.Beside &&
                               PageIndexLabelIsWhite(
                                   [&index, scale](int px, int py) {
                                       return index.Pixel(int(px * scale), int(py * scale));
                                   },
                                   under);
            canvas.font.Size = label.Size;
            canvas.font.Colour = white ? 0xFFFFFF : 0;
            canvas.TextOut(int(std::round(label.Box.left())), int(std::round(label.Box.top())),
                           QString::number(label.Page));
        }
        canvas.pen.Mode = mode;
        canvas.brush.Style = style;
        canvas.font.Colour = colour;
    }
    canvas.font.Size = listFontSize;
}
