#pragma once
// Stitch information for each page: one row per key entry, one column per
// chart page ("P1", "P2", ...) holding the entry's stitches on that page,
// continued across the page columns first, then down the rows.
#include "document/DocumentSource.h"
#include "document/PageTables.h"
#include "platform/Canvas.h"

// The layout measured on the printer, scaled to a canvas of `unitsPerMm`
// pixels per mm: every position and size times unitsPerMm / UnitsPerMm,
// truncated; the counts stay.
keypagelayout ScaleKeyLayout(const keypagelayout& layout, double unitsPerMm);

// The room of the Ref# column's numbers at the canvas's font: the widest of
// a table of `entries` key entries (0 to entries - 1), and never less than
// three digits, so that every number is drawn whole.
int RefNumbersWidth(platform::Canvas& canvas, int entries);

// The rows and chart pages that printed page `page` of a table shows.
struct KeyTablePage {
    int FirstRow = 0;     // RowsPerPage rows from here
    int FirstChartPage = 0;   // ColumnsPerPage chart pages from here (from 0)
};
KeyTablePage KeyTablePageAt(const keypagelayout& layout, int page);

// Sets the table font and draws the headings of a per-page table: the
// thread columns, `columnsTitle` over the page columns and "P1", "P2", ...
void DrawKeyTableHeadings(platform::Canvas& canvas, const keypagelayout& k, const KeyTablePage& at,
                          const PageTables& tables, const DocumentSource& source, const QString& columnsTitle);

// Draws printed page `page` of the table from tables.KeyLayout and
// tables.PageStitchCounts; symbols follow the definition's monochrome-key choice.
void DrawStitchInfoPage(platform::Canvas& canvas, int page, double unitsPerMm, const PageTables& tables,
                        const DocumentSource& source);
