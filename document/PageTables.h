#pragma once
// The per-page tables of the chart document: the stitches of every key entry
// on every chart page, in blend mode the range threads used on each page, and
// the layout of the two key tables that carry them; and the page count of the
// detailed key.
#include "document/DocumentSource.h"
#include "document/PageGrid.h"
#include "document/PageStitchTable.h"
#include "platform/Canvas.h"
#include "platform/MemoryAccount.h"
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

struct PageTablesData {
    // Row e: key entry e; column p: chart page p + 1.
    PageStitchTable PageStitchCounts;
    // Blend mode only. Row t: the thread of BlendComponents[t] (a range thread,
    // or a key entry of its own with RangeIndex -1); column p: chart page p + 1;
    // true when a key entry using the thread is stitched there.
    std::vector<std::vector<bool>> PageRangeThreads;
    std::vector<blenddataxref> BlendComponents;
    keypagelayout KeyLayout;        // stitches per key entry and page
    keypagelayout BlendKeyLayout;   // range threads per page; PageCount 0 outside blend mode
};

// The tables grow with the chart's stitches and pages: they are on the live
// account of the picture memory while they exist, each copy on its own.
struct PageTables : PageTablesData {
    PageTables() = default;
    PageTables(const PageTables& other) : PageTablesData(other) {}
    PageTables(PageTables&& other) noexcept : PageTablesData(std::move(other)) {}
    PageTables& operator=(const PageTables& other)
    {
        PageTablesData::operator=(other);
        return *this;
    }
    PageTables& operator=(PageTables&& other) noexcept
    {
        PageTablesData::operator=(std::move(other));
        return *this;
    }

    // What the tables that grow with the chart hold now.
    int64_t HeldBytes() const;

    // Gives back the tables that grow with the chart, once a document is
    // previewed, printed or written; the layouts and page counts stay.
    void ReleaseStitchTables()
    {
        PageStitchCounts = PageStitchTable();
        std::vector<std::vector<bool>>().swap(PageRangeThreads);
        std::vector<blenddataxref>().swap(BlendComponents);
    }

private:
    platform::MemoryMeter meter_{[this] { return HeldBytes(); }};
};

// Whether key entry e is the fabric left unstitched: the first entry while the
// background is not stitched. Its cells take no thread; its back stitches do.
bool UnstitchedFabric(const DocumentSource& source, int e);
// The first key entry the stitch information lists: the unstitched fabric
// is a row only while its thread is used (its back stitches); otherwise its
// row is left out and entry 1 stands first.
int FirstStitchInfoEntry(const DocumentSource& source);
// The stitches of key entry e that take thread: its count in the key, and of
// the unstitched fabric that count less its cells (the thread of its back stitches).
int32_t StitchedCount(const DocumentSource& source, int e);

// Whether key entry e is a row of its own in the totals and the threads per
// page: the fabric chosen by the user, which is no range thread whatever
// thread shares its number or colour; a colour that is no thread of the range
// ("Unknown"); any entry whose range threads cannot be found. The fabric left
// unstitched is a row only while its thread is used.
bool OwnThreadRow(const DocumentSource& source, int e);

// The thread a row of the totals or the threads per page names: the key
// entry's own where the row has one (keyIndex >= 0), else the range thread;
// nullptr when neither index is valid.
const DMCColourData* ThreadRowEntry(const DocumentSource& source, int32_t rangeIndex, int32_t keyIndex);

// The range threads of key entry e: both threads of a blend's first pair, the
// thread itself for a range thread, none for a colour of neither nor for the
// fabric chosen by the user. The unstitched fabric takes its thread only for
// its back stitches: without them it counts as none. `alone` is set when the
// entry is the thread on its own. Indexes outside the range are left out.
std::vector<int> EntryRangeThreads(const DocumentSource& source, int e, bool& alone);

// The rows of the totals and of the threads per page: the range threads that
// any key entry uses, counted once each, and the key entries of their own.
int CountThreadRows(const DocumentSource& source);

// The exchange rule of the sort by thread number: true when `first` must
// come after `second`. Whole numbers come in numeric order; other numbers
// count as 1 and sort among themselves as 8-bit text.
bool ThreadNumberAfter(const std::string& first, const std::string& second);

// Bubble sort by thread number: passes over neighbouring pairs until a pass
// exchanges nothing (the rule is no strict ordering, so the passes decide).
// `numberOf(item)` gives the item's thread number.
template <class T, class NumberOf>
void SortByThreadNumber(std::vector<T>& items, NumberOf numberOf)
{
    bool exchanged = true;
    while (exchanged) {
        exchanged = false;
        for (size_t i = 0; i + 1 < items.size(); ++i)
            if (ThreadNumberAfter(numberOf(items[i]), numberOf(items[i + 1]))) {
                std::swap(items[i], items[i + 1]);
                exchanged = true;
            }
    }
}

// The (key entry, chart page - 1) pairs where a back stitch of the entry
// crosses the page, as the back-stitch sheets cut it; sorted, each once.
std::vector<std::pair<int32_t, int32_t>> BackStitchPages(const DocumentSource& source, const pagegrid& grid);

// The thread of an entry's back stitches on one chart page (page - 1).
struct BackStitchPageThread {
    int32_t Entry = 0, Page = 0;
    int32_t Thread = 0;   // more than none
};
// Each back stitch's thread, as the key counts it, shared out among the pages
// it crosses in proportion to its length on each, so that the shares add up
// to the key's count; sorted by entry, then page, each pair once.
std::vector<BackStitchPageThread> BackStitchThreadByPage(const DocumentSource& source, const pagegrid& grid);

// Raised when the per-page tables of a chart would take more memory than
// the chart and its key leave: the text says what could not be done and why.
class PageTablesTooLarge : public std::runtime_error {
public:
    PageTablesTooLarge(int64_t needed, int64_t left);
};

// The tables of any chart may take this much, however large its picture.
inline constexpr int64_t PageTablesAllowance = int64_t(64) << 20;

// What the per-page tables of the chart may take: the picture budget less
// what is alive on its account (the chart's pictures, its key, the tables
// still held), and never less than the allowance.
int64_t PageTablesBytesLeft();

// The stitch counts and, in blend mode, the range threads per page, for the
// pages of `grid`: a thread is used on a page where its entry has cells or
// back stitches. An entry's count on a page is what the key counts of it
// there: its cells (none of the unstitched fabric) and its back stitches'
// thread (BackStitchThreadByPage). Stitches in colours outside the key are not counted. The
// tables are charged before they are built: PageTablesTooLarge when they
// would pass PageTablesBytesLeft, the tables left empty.
void CountPageStitches(PageTables& tables, const DocumentSource& source, const pagegrid& grid);

// Lays the two key tables out on a page of pageWidth x pageHeight pixels of
// the measuring canvas (the printer's), with the margins and chart font of
// source.Definition at its size + 2 and the cell source.CellSize. With
// `namesToFirstOr` a name is measured only up to its first " or ". Leaves the
// canvas font at the chart font at its size + 2, black. Every count is at
// least one row and one column per page.
void LayoutKeyTables(PageTables& tables, platform::Canvas& canvas, int pageWidth, int pageHeight,
                     const DocumentSource& source, bool namesToFirstOr = false);

// Both steps for the pages of the printer or a preview.
PageTables BuildPageTables(platform::Canvas& canvas, int pageWidth, int pageHeight, const pagegrid& grid,
                           const DocumentSource& source);

// Pages of the detailed key: key entries, and in blend mode the used range
// threads, at the rows one page holds (at least one).
int CountKeyPages(platform::Canvas& canvas, int pageHeight, const DocumentSource& source);

// Rows of the detailed key on a page of `usableHeight` pixels whose rows are
// `rowHeight` high and `rowGap` apart: at least one.
int KeyRowsPerPage(int usableHeight, int rowHeight, int rowGap);
