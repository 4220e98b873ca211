#pragma once
// The stitches of every key entry on every chart page, kept only for the
// pages an entry is stitched on: a chart of millions of colours has each
// colour on a page or two, and a table of every entry by every page would
// take gigabytes. Its size follows the chart's stitches, never entries x pages.
#include <cstddef>
#include <cstdint>
#include <vector>

class PageStitchTable {
public:
    struct PageCount {
        int32_t Page;    // chart page - 1
        int32_t Count;   // stitches of the entry on that page, more than none
    };

    PageStitchTable() = default;
    // A table of `entries` rows over `pages` chart pages; a table of no
    // entries has no pages either.
    PageStitchTable(int entries, int pages, std::vector<int32_t> rowStarts, std::vector<PageCount> counts);

    int Entries() const { return int(rowStarts_.empty() ? 0 : rowStarts_.size() - 1); }
    int Pages() const { return pages_; }
    // Stitches of entry e on chart page p + 1; 0 outside the table.
    int32_t Count(int e, int p) const;
    // The pages entry e is stitched on, in page order.
    const PageCount* RowBegin(int e) const { return counts_.data() + rowStarts_[size_t(e)]; }
    const PageCount* RowEnd(int e) const { return counts_.data() + rowStarts_[size_t(e) + 1]; }
    // Every (entry, page) pair the table holds.
    const std::vector<PageCount>& AllCounts() const { return counts_; }

    // What the table holds now.
    int64_t HeldBytes() const
    {
        return int64_t(rowStarts_.capacity() * sizeof(int32_t) + counts_.capacity() * sizeof(PageCount));
    }
    // What a table of that many entries and (entry, page) pairs takes.
    static int64_t Bytes(int64_t entries, int64_t pairs);

private:
    int pages_ = 0;
    std::vector<int32_t> rowStarts_;   // entry e's pages: counts_[rowStarts_[e] .. rowStarts_[e + 1])
    std::vector<PageCount> counts_;
};
