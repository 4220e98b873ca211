/*
 * Builds and searches a table whose rows are slices of one shared array, bounded by neighbouring
 * row starts. The binary search needs each row sorted by page.
 */
#include "document/PageStitchTable.h"
#include <algorithm>

PageStitchTable::PageStitchTable(int entries, int pages, std::vector<int32_t> rowStarts, std::vector<PageCount> counts)
    : pages_(entries > 0 ? pages : 0),
      rowStarts_(std::move(rowStarts)),
      counts_(std::move(counts))
{
    // Row starts of the wrong length are replaced by zeros, which makes every row empty.
    if (rowStarts_.size() != size_t(entries) + 1)
        rowStarts_.assign(size_t(entries) + 1, 0);
}

int32_t PageStitchTable::Count(int e, int p) const
{
    if (e < 0 || e >= Entries() || p < 0 || p >= pages_)
        return 0;
    const PageCount* end = RowEnd(e);
    const PageCount* at = std::lower_bound(RowBegin(e), end, p,
                                           [](const PageCount& c, int page) { return c.Page < page; });
    return at != end && at->Page == p ? at->Count : 0;
}

int64_t PageStitchTable::Bytes(int64_t entries, int64_t pairs)
{
    // Three entries with five pairs take 4 x 4 + 5 x 8 = 56 bytes.
    return (entries + 1) * int64_t(sizeof(int32_t)) + pairs * int64_t(sizeof(PageCount));
}
