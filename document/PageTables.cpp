#include "document/PageTables.h"
#include "document/BackStitchSheet.h"
#include "document/KeyColourIndex.h"
#include "document/KeyPageColumns.h"
#include "document/StitchInfoPage.h"
#include "document/TextPageRoom.h"
#include "platform/Ansi.h"
#include "platform/ColourBudget.h"
#include "platform/LongWork.h"
#include "platform/Numbers.h"
#include "threads/TextHelpers.h"
#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

bool UnstitchedFabric(const DocumentSource& source, int e)
{
    return e == 0 && !source.Background;
}

int FirstStitchInfoEntry(const DocumentSource& source)
{
    return UnstitchedFabric(source, 0) && StitchedCount(source, 0) == 0 ? 1 : 0;
}

int32_t StitchedCount(const DocumentSource& source, int e)
{
    if (e < 0 || size_t(e) >= source.UsedThreads.size())
        return 0;
    const int32_t count = source.UsedThreads[size_t(e)].Count;
    if (!UnstitchedFabric(source, e))
        return count;
    // The key counts the fabric's cells and the thread of its back stitches
    // together; only the thread is stitched.
    return int32_t(std::max<int64_t>(0, count - source.FirstEntryCells()));
}

bool OwnThreadRow(const DocumentSource& source, int e)
{
    if (e < 0 || size_t(e) >= source.KeyXRef.size() || size_t(e) >= source.UsedThreads.size())
        return false;
    if (UnstitchedFabric(source, e) && StitchedCount(source, e) == 0)
        return false;
    switch (source.KeyXRef[size_t(e)].Kind) {
    case BlendXRef::Fabric:
    case BlendXRef::Unknown:
        return true;
    default: {
        // An entry whose range threads cannot be found is still stitched:
        // it keeps its row, named as the key names it.
        bool alone = false;
        return EntryRangeThreads(source, e, alone).empty();
    }
    }
}

const DMCColourData* ThreadRowEntry(const DocumentSource& source, int32_t rangeIndex, int32_t keyIndex)
{
    if (keyIndex >= 0 && size_t(keyIndex) < source.UsedThreads.size())
        return &source.UsedThreads[size_t(keyIndex)];
    if (rangeIndex >= 0 && size_t(rangeIndex) < source.RangeThreads.size())
        return &source.RangeThreads[size_t(rangeIndex)];
    return nullptr;
}

std::vector<int> EntryRangeThreads(const DocumentSource& source, int e, bool& alone)
{
    alone = false;
    std::vector<int> threads;
    if (e < 0 || size_t(e) >= source.KeyXRef.size())
        return threads;
    if (UnstitchedFabric(source, e) && StitchedCount(source, e) == 0)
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
    case BlendXRef::Fabric:
        break;
    default:
        add(x.Index);
        alone = !threads.empty();
        break;
    }
    return threads;
}

int CountThreadRows(const DocumentSource& source)
{
    std::vector<bool> used(source.RangeThreads.size(), false);
    bool alone = false;
    int own = 0;
    for (int e = 0; e < int(source.UsedThreads.size()); ++e) {
        own += OwnThreadRow(source, e);
        for (int t : EntryRangeThreads(source, e, alone))
            used[size_t(t)] = true;
    }
    return int(std::count(used.begin(), used.end(), true)) + own;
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

namespace {

// Runs `visit(stitch, page, length)` for every part of every back stitch of
// a key entry that puts thread on a page of `grid`, as the sheets cut it: the
// pages whose closed rectangles the stitch touches, a stitch along a page's
// edge on both; `length` is the part's length in cells, more than none.
template <class Visit>
void VisitBackStitchParts(const DocumentSource& source, const pagegrid& grid, Visit visit)
{
    const int across = std::max(1, grid.StitchesAcross), down = std::max(1, grid.StitchesDown);
    const int pagesAcross = std::max(0, grid.PagesAcross), pagesDown = std::max(0, grid.PagesDown);
    const int n = int(source.UsedThreads.size());
    const int width = source.ChartWidth(), height = source.ChartHeight();
    const auto page = [](float corner, int side, int count) {
        return std::isfinite(corner) ? int(std::clamp(std::floor(corner / float(side)), -1.0f, float(count))) : -1;
    };
    BackStitchCrossing crossing;
    for (const BackStitchData& s : source.BackStitches) {
        if (s.ThreadIndex < 0 || s.ThreadIndex >= n)
            continue;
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
                if (part.Outcome == ClippedBackStitch::Drawn) {
                    const QPointF d = part.To - part.From;
                    visit(s, r * pagesAcross + c, std::hypot(d.x(), d.y()));
                }
            }
    }
}

} // namespace

std::vector<std::pair<int32_t, int32_t>> BackStitchPages(const DocumentSource& source, const pagegrid& grid)
{
    std::vector<std::pair<int32_t, int32_t>> pages;
    VisitBackStitchParts(source, grid, [&](const BackStitchData& s, int page, double) {
        pages.emplace_back(s.ThreadIndex, page);
    });
    std::sort(pages.begin(), pages.end());
    pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
    return pages;
}

std::vector<BackStitchPageThread> BackStitchThreadByPage(const DocumentSource& source, const pagegrid& grid)
{
    std::vector<BackStitchPageThread> shares;
    // The parts of one stitch come one after another: its thread is shared
    // out when the next stitch begins.
    const BackStitchData* stitch = nullptr;
    std::vector<std::pair<int32_t, double>> parts;
    const auto share = [&] {
        if (!stitch)
            return;
        double whole = 0;
        for (const auto& part : parts)
            whole += part.second;
        // Rounded where the running length ends: the shares add up to the
        // stitch's thread exactly, as the key counts it.
        const int32_t thread = BackStitchThreadLength(*stitch);
        double run = 0;
        int32_t given = 0;
        for (const auto& [page, length] : parts) {
            run += length;
            const int32_t upTo = int32_t(std::lround(thread * (run / whole)));
            if (upTo > given)
                shares.push_back({stitch->ThreadIndex, page, upTo - given});
            given = std::max(given, upTo);
        }
        parts.clear();
    };
    VisitBackStitchParts(source, grid, [&](const BackStitchData& s, int page, double length) {
        if (&s != stitch) {
            share();
            stitch = &s;
        }
        parts.emplace_back(page, length);
    });
    share();
    std::sort(shares.begin(), shares.end(), [](const BackStitchPageThread& a, const BackStitchPageThread& b) {
        return std::pair(a.Entry, a.Page) < std::pair(b.Entry, b.Page);
    });
    // One share an entry and page.
    std::vector<BackStitchPageThread> merged;
    for (const BackStitchPageThread& s : shares)
        if (!merged.empty() && merged.back().Entry == s.Entry && merged.back().Page == s.Page)
            merged.back().Thread += s.Thread;
        else
            merged.push_back(s);
    return merged;
}

namespace {

// Runs `visit(key entry, page)` for every stitch of the chart inside the
// pages of `grid`, page by page in page order; stitches in colours outside
// the key are left out.
template <class Visit>
void VisitStitchesByPage(const DocumentSource& source, const pagegrid& grid, const KeyColourIndex& index,
                         std::vector<int>& keys, Visit visit)
{
    const int across = std::max(1, grid.StitchesAcross), down = std::max(1, grid.StitchesDown);
    const int width = std::min(source.ChartWidth(), grid.PagesAcross * across);
    const int height = std::min(source.ChartHeight(), grid.PagesDown * down);
    // Each row of stitches is read once for each page across.
    const int64_t rows = int64_t((width + across - 1) / across) * height;
    int64_t read = 0;
    for (int row = 0; row * down < height; ++row)
        for (int column = 0; column * across < width; ++column) {
            const int page = row * grid.PagesAcross + column;
            const int x = column * across, pageWidth = std::min(across, width - x);
            for (int y = row * down; y < std::min((row + 1) * down, height); ++y) {
                platform::ReportProgress(read++, rows);
                index.FindRow(source.ChartPicture, x, y, pageWidth, keys.data());
                for (int i = 0; i < pageWidth; ++i)
                    if (keys[size_t(i)] >= 0)
                        visit(keys[size_t(i)], page);
            }
        }
}

} // namespace

PageTablesTooLarge::PageTablesTooLarge(int64_t needed, int64_t left)
    : std::runtime_error(QString("The stitches on each chart page cannot be counted: the table needs %1 MB, "
                                 "and the chart and its key leave %2 MB free.")
                             .arg((needed + (1 << 20) - 1) >> 20)
                             .arg(std::max<int64_t>(left, 0) >> 20)
                             .toStdString())
{
}

int64_t PageTables::HeldBytes() const
{
    int64_t held = PageStitchCounts.HeldBytes() + int64_t(BlendComponents.capacity() * sizeof(blenddataxref)) +
                   int64_t(PageRangeThreads.capacity() * sizeof(std::vector<bool>));
    for (const std::vector<bool>& pages : PageRangeThreads)
        held += int64_t((pages.capacity() + 7) / 8);
    return held;
}

int64_t PageTablesBytesLeft()
{
    return std::max(platform::PictureMemoryBudget - platform::MemoryHeld(), PageTablesAllowance);
}

namespace {

// CountPageStitches, with `counted` set to what the tables were counted to
// need at each step before they are built.
void CountCharged(PageTables& tables, const DocumentSource& source, const pagegrid& grid, int64_t& counted)
{
    const int64_t bytesLeft = PageTablesBytesLeft();
    const int pages = std::max(0, grid.PagesDown * grid.PagesAcross);
    const int n = int(source.UsedThreads.size());
    tables.PageStitchCounts = PageStitchTable();
    tables.PageRangeThreads.clear();
    tables.BlendComponents.clear();

    // Two passes over the chart: the first counts the pages each entry is
    // stitched on, so that the table is charged and laid out before it is
    // filled; `last` holds the page an entry was last seen on.
    std::vector<int32_t> rowStarts;
    std::vector<PageStitchTable::PageCount> counts;
    if (n > 0 && pages > 0) {
        // The colour index and the two passes' own entry per key entry.
        const int64_t scratch = KeyColourIndex::Bytes(size_t(n)) + int64_t(n) * int64_t(sizeof(int32_t));
        counted = scratch + PageStitchTable::Bytes(n, 0);
        if (scratch + PageStitchTable::Bytes(n, 0) > bytesLeft)
            throw PageTablesTooLarge(scratch + PageStitchTable::Bytes(n, 0), bytesLeft);
        const KeyColourIndex index(source.UsedThreads);
        std::vector<int> keys(size_t(std::max(1, grid.StitchesAcross)), -1);
        std::vector<int32_t> last(size_t(n), -1);
        rowStarts.assign(size_t(n) + 1, 0);
        int64_t pairs = 0;
        // The unstitched fabric's cells take no thread: only its back stitches count.
        const bool fabricCells = !UnstitchedFabric(source, 0);
        // The two passes fill one bar, half each.
        std::optional<platform::ProgressShare> share(std::in_place, 0.0, 0.5);
        VisitStitchesByPage(source, grid, index, keys, [&](int e, int page) {
            if (e == 0 && !fabricCells)
                return;
            if (last[size_t(e)] != page) {
                last[size_t(e)] = page;
                ++rowStarts[size_t(e) + 1];
                ++pairs;
            }
        });
        const int64_t bytes = scratch + PageStitchTable::Bytes(n, pairs);
        counted = bytes;
        if (bytes > bytesLeft)
            throw PageTablesTooLarge(bytes, bytesLeft);
        for (int e = 0; e < n; ++e)
            rowStarts[size_t(e) + 1] += rowStarts[size_t(e)];
        counts.resize(size_t(pairs), PageStitchTable::PageCount{-1, 0});
        // `last` now holds where each entry's current page is written.
        std::vector<int32_t>& at = last;
        for (int e = 0; e < n; ++e)
            at[size_t(e)] = rowStarts[size_t(e)] - 1;
        share.reset();
        share.emplace(0.5, 1.0);
        VisitStitchesByPage(source, grid, index, keys, [&](int e, int page) {
            if (e == 0 && !fabricCells)
                return;
            int32_t& slot = at[size_t(e)];
            if (slot < rowStarts[size_t(e)] || counts[size_t(slot)].Page != page)
                counts[size_t(++slot)] = {page, 0};
            ++counts[size_t(slot)].Count;
        });

        // Each entry's back stitches' thread joins its cells on their pages.
        const std::vector<BackStitchPageThread> threads = BackStitchThreadByPage(source, grid);
        if (!threads.empty()) {
            const int64_t joined = scratch + PageStitchTable::Bytes(n, pairs) +
                                   int64_t(threads.size()) * int64_t(sizeof(BackStitchPageThread)) +
                                   PageStitchTable::Bytes(n, pairs + int64_t(threads.size()));
            counted = joined;
            if (joined > bytesLeft)
                throw PageTablesTooLarge(joined, bytesLeft);
            std::vector<int32_t> starts(size_t(n) + 1, 0);
            std::vector<PageStitchTable::PageCount> all;
            all.reserve(counts.size() + threads.size());
            auto thread = threads.begin();
            for (int e = 0; e < n; ++e) {
                auto cell = counts.begin() + rowStarts[size_t(e)];
                const auto cellEnd = counts.begin() + rowStarts[size_t(e) + 1];
                while (cell != cellEnd || (thread != threads.end() && thread->Entry == e)) {
                    const bool fromThread = thread != threads.end() && thread->Entry == e &&
                                            (cell == cellEnd || thread->Page <= cell->Page);
                    const bool fromCell = cell != cellEnd && (!fromThread || cell->Page == thread->Page);
                    PageStitchTable::PageCount c{fromCell ? cell->Page : thread->Page, 0};
                    if (fromCell)
                        c.Count += (cell++)->Count;
                    if (fromThread)
                        c.Count += (thread++)->Thread;
                    all.push_back(c);
                }
                starts[size_t(e) + 1] = int32_t(all.size());
            }
            rowStarts = std::move(starts);
            counts = std::move(all);
        }
    }
    tables.PageStitchCounts = PageStitchTable(n, pages, std::move(rowStarts), std::move(counts));

    if (!source.UseBlends)
        return;
    const std::vector<std::pair<int32_t, int32_t>> backStitched = BackStitchPages(source, grid);

    const size_t range = source.RangeThreads.size();
    // One row per range thread, then one per key entry that is a row of its
    // own; in each, one flag per page, then one for "used at all".
    counted = tables.PageStitchCounts.HeldBytes() +
              int64_t(range + size_t(n)) * (int64_t(sizeof(std::vector<bool>)) + (pages + 8) / 8 +
                                            int64_t(sizeof(blenddataxref)));
    std::vector<std::vector<bool>> flags(range, std::vector<bool>(size_t(pages) + 1, false));
    std::vector<blenddataxref> components(range);
    for (size_t t = 0; t < range; ++t)
        components[t].RangeIndex = int32_t(t);
    auto backStitch = backStitched.begin();
    for (int e = 0; e < n; ++e) {
        bool alone = false;
        std::vector<int> threads = EntryRangeThreads(source, e, alone);
        if (OwnThreadRow(source, e)) {
            threads = {int(flags.size())};
            alone = true;
            flags.emplace_back(size_t(pages) + 1, false);
            components.push_back({-1, e, true});
        }
        const auto backStitchEnd = std::find_if(backStitch, backStitched.end(),
                                                [e](const auto& b) { return b.first > e; });
        for (int t : threads) {
            if (alone) {
                components[size_t(t)].KeyIndex = e;
                components[size_t(t)].InKey = true;
            }
            // The unstitched fabric's cells put no thread on their pages; any
            // entry's back stitches put its thread on every page they cross.
            if (!UnstitchedFabric(source, e))
                for (const auto* c = tables.PageStitchCounts.RowBegin(e); c != tables.PageStitchCounts.RowEnd(e); ++c)
                    flags[size_t(t)][size_t(c->Page)] = true;
            for (auto b = backStitch; b != backStitchEnd; ++b)
                if (b->first == e)
                    flags[size_t(t)][size_t(b->second)] = true;
            flags[size_t(t)][size_t(pages)] = true;
        }
        backStitch = backStitchEnd;
    }

    std::vector<size_t> rows;
    for (size_t t = 0; t < flags.size(); ++t)
        if (flags[t][size_t(pages)])
            rows.push_back(t);
    SortByThreadNumber(rows, [&](size_t t) -> const std::string& {
        const blenddataxref& x = components[t];
        return ThreadRowEntry(source, x.RangeIndex, x.InKey ? x.KeyIndex : -1)->Number;
    });
    for (size_t t : rows) {
        flags[t].pop_back();
        tables.PageRangeThreads.push_back(std::move(flags[t]));
        tables.BlendComponents.push_back(components[t]);
    }
}

}   // namespace

void CountPageStitches(PageTables& tables, const DocumentSource& source, const pagegrid& grid)
{
    // Where the system refuses memory on the way, the refusal says what the
    // tables were counted to need, as the account's own refusal does, and
    // no half-built table is left.
    int64_t counted = 0;
    try {
        CountCharged(tables, source, grid, counted);
    } catch (const platform::MemoryRefused&) {
        tables.ReleaseStitchTables();
        throw;
    } catch (const std::bad_alloc&) {
        tables.ReleaseStitchTables();
        throw platform::MemoryRefused(std::max<int64_t>(counted, 1));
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
    const auto tw = [&](const auto& text) { return canvas.TextWidth(KeyText(text)); };
    // The rows keep the height of the table's own font, whatever size its columns need.
    const int rowHeight = std::max(canvas.TextHeight("Tq"), 2 * cell);

    // The columns at the table's font; where the names would be left too
    // little room for their heading whole, or for a short thread name whole,
    // before the first page column and its heading, at a point smaller, and
    // smaller again.
    keypagelayout k;
    // Each count the table shows, once, to be measured at each size tried: a
    // count is at most a page's stitches, so one flag per value finds them.
    // The zeros of the pages an entry is not stitched on are narrower than
    // the columns' least width ("P888") and need no measuring.
    std::vector<int32_t> counts;
    const int firstEntry = FirstStitchInfoEntry(source);
    {
        const PageStitchTable& table = tables.PageStitchCounts;
        int32_t largest = 0;
        for (int e = firstEntry; e < table.Entries(); ++e)
            for (const auto* c = table.RowBegin(e); c != table.RowEnd(e); ++c)
                largest = std::max(largest, c->Count);
        std::vector<bool> shown(size_t(largest) + 1, false);
        for (int e = firstEntry; e < table.Entries(); ++e)
            for (const auto* c = table.RowBegin(e); c != table.RowEnd(e); ++c)
                shown[size_t(c->Count)] = true;
        for (int32_t value = 1; value <= largest; ++value)
            if (shown[size_t(value)])
                counts.push_back(value);
    }
    int gap = 0, countWidth = 0;
    const bool hasBlend = source.UseBlends && std::any_of(source.KeyXRef.begin(), source.KeyXRef.end(), [](const BlendXRef& x) {
                              return x.Kind == BlendXRef::Blend;
                          });
    // Each size tried measures the key again: the first takes most of the
    // bar, each next most of what is left.
    double filled = 0;
    for (int size = d.ChartFontSize + 2;; --size) {
        const platform::ProgressShare pass(filled, filled + (1 - filled) * 0.9);
        filled += (1 - filled) * 0.9;
        canvas.font.Size = size;
        gap = canvas.TextWidth("88");
        k.FontSize = size;
        k.Left = left + gap;
        k.SymbolX = left + 2 * gap + RefNumbersWidth(canvas, int(source.UsedThreads.size()));
        // The symbol column holds the symbol and, beside a blend's symbol, the
        // two colour blocks of its threads, which end 2.4 row heights on.
        int symbolWidth = std::max(canvas.TextWidth("Symbol"), size < d.ChartFontSize + 2 ? rowHeight : 2 * cell);
        if (hasBlend)
            symbolWidth = std::max(symbolWidth, int(std::ceil(2.4 * rowHeight)));
        int numberWidth = tw(source.RangeTitle + "#");
        int widestName = 0;
        // A key of a million colours takes seconds to measure: the bar shows
        // how far it is, Cancel stops it, and a number or name the same as
        // the entry's before (the key's many "Unknown" colours) is not
        // measured again.
        const int64_t entries = int64_t(source.UsedThreads.size());
        int64_t entry = 0;
        const std::string* number = nullptr;
        std::string name;
        bool measured = false;
        for (const DMCColourData& t : source.UsedThreads) {
            platform::ReportProgress(entry++, entries);
            if (!number || *number != t.Number)
                numberWidth = std::max(numberWidth, tw(t.Number));
            number = &t.Number;
            const bool cut = namesToFirstOr && t.Name.find(" or ") != std::string::npos;
            const std::string shown = cut ? FirstField(t.Name, " or ") : t.Name;
            if (!measured || shown != name) {
                widestName = std::max(widestName, tw(shown));
                name = shown;
                measured = true;
            }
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

    const int chartPages = tables.PageStitchCounts.Pages();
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
    // One bar over both: the stitches counted, then the key measured (for a
    // key of a million colours each takes seconds).
    {
        const platform::ProgressShare stitches(0.0, 0.5);
        CountPageStitches(tables, source, grid);
    }
    const platform::ProgressShare key(0.5, 1.0);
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
        pages += PagesFor(CountThreadRows(source), rows);
    return pages;
}
