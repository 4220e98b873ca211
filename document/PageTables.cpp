#include "document/PageTables.h"
#include "document/BackStitchSheet.h"
#include "document/KeyColourIndex.h"
#include "document/KeyPageColumns.h"
#include "document/TextPageRoom.h"
#include "platform/Ansi.h"
#include "platform/Numbers.h"
#include "threads/TextHelpers.h"
#include <algorithm>
#include <cmath>
#include <numeric>

bool UnstitchedFabric(const DocumentSource& source, int e)
{
    return e == 0 && !source.Background;
}

int FirstStitchInfoEntry(const DocumentSource& source)
{
    return UnstitchedFabric(source, 0) ? 1 : 0;
}

int32_t BackStitchLength(const DocumentSource& source, int e)
{
    int32_t length = 0;
    for (const BackStitchData& b : source.BackStitches)
        if (b.ThreadIndex == e)
            length += BackStitchThreadLength(b);
    return length;
}

int32_t StitchedCount(const DocumentSource& source, int e)
{
    if (e < 0 || size_t(e) >= source.UsedThreads.size())
        return 0;
    return UnstitchedFabric(source, e) ? BackStitchLength(source, e) : source.UsedThreads[size_t(e)].Count;
}

int FabricRangeThread(const DocumentSource& source, const DMCColourData& fabric)
{
    // The key names the fabric by its number: the thread of that number is the
    // one to buy, though another of the range may share its colour exactly
    // (the fabric White is the colour of B5200, not of the thread White).
    const int range = int(source.RangeThreads.size());
    for (int t = 0; t < range; ++t)
        if (source.RangeThreads[size_t(t)].Number == fabric.Number)
            return t;
    for (int t = 0; t < range; ++t)
        if (source.RangeThreads[size_t(t)].Colour == fabric.Colour)
            return t;
    return -1;
}

std::vector<int> EntryRangeThreads(const DocumentSource& source, int e, bool& alone)
{
    alone = false;
    std::vector<int> threads;
    if (e < 0 || size_t(e) >= source.KeyXRef.size())
        return threads;
    if (UnstitchedFabric(source, e) && BackStitchLength(source, e) == 0)
        return threads;
    const int range = int(source.RangeThreads.size());
    const BlendXRef& x = source.KeyXRef[size_t(e)];
    const auto add = [&](int t) {
        if (t >= 0 && t < range)
            threads.push_back(t);
    };
    switch (x.Kind) {
    case BlendXRef::Blend:
        if (x.Index >= 0 && size_t(x.Index) < source.RangeBlends.size() &&
            !source.RangeBlends[size_t(x.Index)].Pairs.empty()) {
            const QPoint pair = source.RangeBlends[size_t(x.Index)].Pairs.front();
            add(pair.x());
            add(pair.y());
        }
        break;
    case BlendXRef::Unknown:
        break;
    case BlendXRef::Fabric:
        if (size_t(e) < source.UsedThreads.size()) {
            const int t = FabricRangeThread(source, source.UsedThreads[size_t(e)]);
            if (t >= 0) {
                threads.push_back(t);
                alone = true;
            }
        }
        break;
    default:
        add(x.Index);
        alone = !threads.empty();
        break;
    }
    return threads;
}

int CountUsedRangeThreads(const DocumentSource& source)
{
    std::vector<bool> used(source.RangeThreads.size(), false);
    bool alone = false;
    for (int e = 0; e < int(source.UsedThreads.size()); ++e)
        for (int t : EntryRangeThreads(source, e, alone))
            used[size_t(t)] = true;
    return int(std::count(used.begin(), used.end(), true));
}

bool ThreadNumberAfter(const std::string& first, const std::string& second)
{
    const int a = platform::StrToIntDef(first, 1), b = platform::StrToIntDef(second, 1);
    if (a > b)
        return true;
    return platform::StrToIntDef(first, -1) == platform::StrToIntDef(second, -1) &&
           std::lexicographical_compare(second.begin(), second.end(), first.begin(), first.end(),
                                        [](char x, char y) { return uint8_t(x) < uint8_t(y); });
}

int KeyRowsPerPage(int usableHeight, int rowHeight, int rowGap)
{
    return std::max(1, usableHeight / std::max(1, rowGap + rowHeight) - 1);
}

std::vector<std::vector<bool>> BackStitchPages(const DocumentSource& source, const pagegrid& grid)
{
    const int across = std::max(1, grid.StitchesAcross), down = std::max(1, grid.StitchesDown);
    const int pagesAcross = std::max(0, grid.PagesAcross), pagesDown = std::max(0, grid.PagesDown);
    const int n = int(source.UsedThreads.size());
    std::vector<std::vector<bool>> pages(size_t(n), std::vector<bool>(size_t(pagesAcross) * size_t(pagesDown), false));
    const int width = source.ChartWidth(), height = source.ChartHeight();
    const auto page = [](float corner, int side, int count) {
        return std::isfinite(corner) ? int(std::clamp(std::floor(corner / float(side)), -1.0f, float(count))) : -1;
    };
    BackStitchCrossing crossing;
    for (const BackStitchData& s : source.BackStitches) {
        if (s.ThreadIndex < 0 || s.ThreadIndex >= n)
            continue;
        // The pages whose closed rectangles the stitch's bounds touch, as the
        // sheets cut it: a stitch ending on a page's edge touches both pages.
        const int c1 = std::max(0, page(std::min(s.StartX, s.EndX), across, pagesAcross) - 1);
        const int c2 = std::min(pagesAcross - 1, page(std::max(s.StartX, s.EndX), across, pagesAcross));
        const int r1 = std::max(0, page(std::min(s.StartY, s.EndY), down, pagesDown) - 1);
        const int r2 = std::min(pagesDown - 1, page(std::max(s.StartY, s.EndY), down, pagesDown));
        for (int r = r1; r <= r2; ++r)
            for (int c = c1; c <= c2; ++c) {
                const int lastColumn = std::min((c + 1) * across, width) - 1;
                const int lastRow = std::min((r + 1) * down, height) - 1;
                if (lastColumn < c * across || lastRow < r * down)
                    continue;
                const BackStitchWindow window{float(c * across), float(r * down), float(lastColumn), float(lastRow)};
                const ClippedBackStitch part = ClipBackStitch(s, window, crossing);
                // A stitch that only meets the page's edge puts no thread on it.
                if (part.Outcome == ClippedBackStitch::Drawn && part.From != part.To)
                    pages[size_t(s.ThreadIndex)][size_t(r * pagesAcross + c)] = true;
            }
    }
    return pages;
}

void CountPageStitches(PageTables& tables, const DocumentSource& source, const pagegrid& grid)
{
    const int across = std::max(1, grid.StitchesAcross), down = std::max(1, grid.StitchesDown);
    const int pages = std::max(0, grid.PagesDown * grid.PagesAcross);
    const int n = int(source.UsedThreads.size());
    tables.PageStitchCounts.assign(size_t(n), std::vector<int32_t>(size_t(pages), 0));

    const int width = std::min(source.ChartWidth(), grid.PagesAcross * across);
    const int height = std::min(source.ChartHeight(), grid.PagesDown * down);
    if (width > 0) {
        const KeyColourIndex index(source.UsedThreads);
        std::vector<int> keys(size_t(width), -1);
        for (int y = 0; y < height; ++y) {
            index.FindRow(source.ChartPicture, 0, y, width, keys.data());
            const int rowPage = (y / down) * grid.PagesAcross;
            for (int x = 0; x < width; ++x)
                if (keys[size_t(x)] >= 0)
                    ++tables.PageStitchCounts[size_t(keys[size_t(x)])][size_t(rowPage + x / across)];
        }
    }

    tables.PageRangeThreads.clear();
    tables.BlendComponents.clear();
    if (!source.UseBlends)
        return;
    const std::vector<std::vector<bool>> backStitched = BackStitchPages(source, grid);

    const size_t range = source.RangeThreads.size();
    // One flag per page, then one for "used at all".
    std::vector<std::vector<bool>> flags(range, std::vector<bool>(size_t(pages) + 1, false));
    std::vector<blenddataxref> components(range);
    for (size_t t = 0; t < range; ++t)
        components[t].RangeIndex = int32_t(t);
    for (int e = 0; e < n; ++e) {
        bool alone = false;
        const std::vector<int> threads = EntryRangeThreads(source, e, alone);
        for (int t : threads) {
            if (alone) {
                components[size_t(t)].KeyIndex = e;
                components[size_t(t)].InKey = true;
            }
            // The unstitched fabric's cells put no thread on their pages; any
            // entry's back stitches put its thread on every page they cross.
            const bool cells = !UnstitchedFabric(source, e);
            for (int p = 0; p < pages; ++p)
                if ((cells && tables.PageStitchCounts[size_t(e)][size_t(p)] > 0) || backStitched[size_t(e)][size_t(p)])
                    flags[size_t(t)][size_t(p)] = true;
            flags[size_t(t)][size_t(pages)] = true;
        }
    }

    std::vector<size_t> rows;
    for (size_t t = 0; t < range; ++t)
        if (flags[t][size_t(pages)])
            rows.push_back(t);
    SortByThreadNumber(rows, [&](size_t t) -> const std::string& { return source.RangeThreads[t].Number; });
    for (size_t t : rows) {
        flags[t].pop_back();
        tables.PageRangeThreads.push_back(std::move(flags[t]));
        tables.BlendComponents.push_back(components[t]);
    }
}

void LayoutKeyTables(PageTables& tables, platform::Canvas& canvas, int pageWidth, int pageHeight,
                     const DocumentSource& source, bool namesToFirstOr)
{
    const printout& d = source.Definition;
    const int cell = source.CellSize;
    const double ppmm = PrinterPixelsPerMm(canvas);
    const int left = int(std::trunc(ppmm * d.LeftMargin));
    const int right = int(std::trunc(ppmm * d.RightMargin));
    const int top = int(std::trunc(ppmm * d.TopMargin));
    const int bottom = int(std::trunc(ppmm * d.BottomMargin));
    const int usableHeight = pageHeight - top - bottom;
    const int usableWidth = pageWidth - left - right;

    canvas.font = platform::FontSpec();
    canvas.font.Name = platform::FromAnsi(d.ChartFont);
    canvas.font.Size = d.ChartFontSize + 2;
    canvas.font.Colour = 0;
    const auto tw = [&](const std::string& text) { return canvas.TextWidth(platform::FromAnsi(text)); };
    // The rows keep the height of the table's own font, whatever size its columns need.
    const int rowHeight = std::max(canvas.TextHeight("Tq"), 2 * cell);

    // The columns at the table's font; where the names would be left too
    // little room for their heading whole, or for a short thread name whole,
    // before the first page column and its heading, at a point smaller, and
    // smaller again.
    keypagelayout k;
    // Each count the table shows, once, to be measured at each size tried.
    std::vector<int32_t> counts;
    const int firstEntry = FirstStitchInfoEntry(source);
    for (size_t e = size_t(firstEntry); e < tables.PageStitchCounts.size(); ++e)
        counts.insert(counts.end(), tables.PageStitchCounts[e].begin(), tables.PageStitchCounts[e].end());
    std::sort(counts.begin(), counts.end());
    counts.erase(std::unique(counts.begin(), counts.end()), counts.end());
    int gap = 0, countWidth = 0;
    const bool hasBlend = source.UseBlends && std::any_of(source.KeyXRef.begin(), source.KeyXRef.end(), [](const BlendXRef& x) {
                              return x.Kind == BlendXRef::Blend;
                          });
    for (int size = d.ChartFontSize + 2;; --size) {
        canvas.font.Size = size;
        gap = canvas.TextWidth("88");
        k.FontSize = size;
        k.Left = left + gap;
        k.SymbolX = left + 2 * gap + canvas.TextWidth("888");
        // The symbol column holds the symbol and, beside a blend's symbol, the
        // two colour blocks of its threads, which end 2.4 row heights on.
        int symbolWidth = std::max(canvas.TextWidth("Symbol"), size < d.ChartFontSize + 2 ? rowHeight : 2 * cell);
        if (hasBlend)
            symbolWidth = std::max(symbolWidth, int(std::ceil(2.4 * rowHeight)));
        int numberWidth = tw(source.RangeTitle + "#");
        int widestName = 0;
        for (const DMCColourData& t : source.UsedThreads) {
            numberWidth = std::max(numberWidth, tw(t.Number));
            const bool cut = namesToFirstOr && t.Name.find(" or ") != std::string::npos;
            widestName = std::max(widestName, tw(cut ? FirstField(t.Name, " or ") : t.Name));
        }
        int nameWidth = std::min(widestName, pageWidth / 2);
        if (source.UseBlends) {
            const int limit = canvas.TextWidth("Blend ") + numberWidth * 17 / 10;
            if (limit < nameWidth)
                nameWidth = limit;
        }
        k.NumberX = k.SymbolX + symbolWidth + gap;
        k.NameX = k.NumberX + numberWidth + gap;

        countWidth = canvas.TextWidth("P888");
        for (const int32_t value : counts)
            countWidth = std::max(countWidth, canvas.TextWidth(QString::number(value)));
        // The threads used on each page share the columns and put a tick or
        // a cross of a row's height in each.
        if (source.UseBlends)
            countWidth = std::max(countWidth, rowHeight);
        // The names give up their room before the first page column, or the
        // heading over the columns, would pass the right margin; a name is
        // then cut to its column with "...".
        const int columnsRoom = std::max({countWidth, canvas.TextWidth("Number of Stitches"),
                                          source.UseBlends ? canvas.TextWidth("Thread Used On Page") : 0});
        // The names' column keeps its heading whole, and a short name.
        const int least = std::max(tw(source.RangeTitle + " Name"), std::min(widestName, tw(ShortNameKeptWhole)));
        const int nameRoom = pageWidth - right - columnsRoom - gap - k.NameX;
        k.NameWidth = std::max(least, std::min(nameWidth, nameRoom));
        if (nameRoom >= least || size <= LeastFittedSize(d.ChartFontSize + 2))
            break;
    }
    k.PageColumnsX = k.NameX + k.NameWidth + gap;
    k.RowHeight = rowHeight;
    k.RowPitch = k.RowHeight + 10;
    k.RowsPerPage = std::max(1, usableHeight / k.RowPitch - 2);
    k.PageColumnWidth = countWidth + gap;
    k.ColumnsPerPage = std::max(1, (usableWidth + gap - k.PageColumnsX) / (countWidth + gap));

    const int chartPages = tables.PageStitchCounts.empty() ? 0 : int(tables.PageStitchCounts.front().size());
    k.ChartPages = chartPages;
    k.PagesAcross = PagesFor(chartPages, k.ColumnsPerPage);
    k.PagesDown = PagesFor(int(source.UsedThreads.size()) - firstEntry, k.RowsPerPage);
    k.PageCount = k.PagesAcross * k.PagesDown;
    k.Top = top;
    k.UnitsPerMm = ppmm;
    tables.KeyLayout = k;

    if (source.UseBlends) {
        tables.BlendKeyLayout = k;
        tables.BlendKeyLayout.PagesDown = PagesFor(int(tables.PageRangeThreads.size()), k.RowsPerPage);
        tables.BlendKeyLayout.PageCount = tables.BlendKeyLayout.PagesDown * k.PagesAcross;
    } else {
        tables.BlendKeyLayout.PageCount = 0;
        tables.BlendKeyLayout.ChartPages = chartPages;
        tables.BlendKeyLayout.PagesAcross = 0;
        tables.BlendKeyLayout.PagesDown = 0;
    }
}

PageTables BuildPageTables(platform::Canvas& canvas, int pageWidth, int pageHeight, const pagegrid& grid,
                           const DocumentSource& source)
{
    PageTables tables;
    CountPageStitches(tables, source, grid);
    LayoutKeyTables(tables, canvas, pageWidth, pageHeight, source);
    return tables;
}

int CountKeyPages(platform::Canvas& canvas, int pageHeight, const DocumentSource& source)
{
    const printout& d = source.Definition;
    const double ppmm = PrinterPixelsPerMm(canvas);
    const int top = int(std::trunc(ppmm * d.TopMargin));
    const int bottom = int(std::trunc(ppmm * d.BottomMargin));
    canvas.font = platform::FontSpec();
    canvas.font.Name = platform::FromAnsi(d.ChartFont);
    canvas.font.Size = d.ChartFontSize + 2;
    canvas.font.Colour = 0;
    const int rowHeight = std::max(canvas.TextHeight("Tq"), 2 * source.CellSize);
    const int rows = KeyRowsPerPage(pageHeight - top - bottom, rowHeight, 10);
    int pages = PagesFor(int(source.UsedThreads.size()), rows);
    if (source.UseBlends)
        pages += PagesFor(CountUsedRangeThreads(source), rows);
    return pages;
}
