#pragma once
// What the chart document's dialogs, previews and print run need of the
// window that owns the chart: the stored definition and its working copy,
// the page layout and page list, the page tables, the "Print in Colour"
// switch and the drawers of the document's sections.
#include "common/DocumentRecords.h"
#include "document/KeyPageColumns.h"
#include "document/PageGrid.h"
#include "platform/Canvas.h"
#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>

class DocumentOwner {
public:
    virtual ~DocumentOwner() = default;

    // The chart.
    virtual bool HasBackStitches() const = 0;
    virtual bool BlendMode() const = 0;
    virtual QString PrintCountText() const = 0;       // the printed chart count as the list shows it

    // The stored definition, its working copy that the any-canvas drawers read,
    // and the project's changed flag.
    virtual const printout& StoredPrintout() const = 0;
    virtual void SetPagePrintout(const printout& definition) = 0;
    virtual void SetProjectModified() = 0;

    // The page layout: the grid from the stored definition (printer pages), the
    // grid from the working copy, the main window's page list ("All", then one
    // entry per page) and its selection.
    virtual pagegrid PrinterPageGrid() = 0;
    virtual pagegrid DocumentPageGrid() = 0;
    virtual void UpdatePageLayout() = 0;
    virtual void LayoutChartSheetXRef() = 0;
    virtual QStringList PageListEntries() const = 0;
    virtual int SelectedPage() const = 0;
    virtual void SelectPage(int index) = 0;
    virtual int32_t CellSize() const = 0;
    virtual void SetCellSize(int32_t size) = 0;

    // The page tables of the key pages.
    virtual int32_t CountKeyPages() = 0;
    virtual int32_t KeyRowsPerPage() = 0;   // rows of a printed page of the detailed key
    virtual void BuildPageTables() = 0;
    virtual void ClearKeyLayouts() = 0;               // page counts and pages across and down 0
    // The tables' stitches per page freed when a preview closes (a key of
    // millions of colours has many); the layouts and page counts are kept.
    virtual void ReleasePageTables() = 0;
    virtual int32_t KeyPageCount() const = 0;
    virtual double KeyUnitsPerMm() const = 0;
    virtual int32_t BlendKeyPageCount() const = 0;
    virtual double BlendKeyUnitsPerMm() const = 0;

    // "Print in Colour": ticked draws chart cells in thread colours. Setting it
    // here runs no re-layout.
    virtual bool PrintColour() const = 0;
    virtual void SetPrintColour(bool ticked) = 0;

    // One page each, on any canvas, from the working copy.
    virtual void DrawFrontSheet(platform::Canvas& canvas, int width, int height) = 0;
    virtual void DrawContentsPage(platform::Canvas& canvas, int width, int height, const pagegrid& grid,
                                  int selectedPage) = 0;
    // A sheet of `grid`: its stitches a page, and the simple key where the
    // grid was laid out with it.
    virtual void DrawChartSheet(platform::Canvas& canvas, int width, int height, int pageRow, int pageColumn,
                                const pagegrid& grid) = 0;
    virtual void DrawBackStitchSheet(platform::Canvas& canvas, int width, int height, int pageRow, int pageColumn,
                                     const pagegrid& grid, bool labelBackStitches) = 0;
    // `style`: the page as the document previewed holds it.
    virtual void DrawDetailedKey(platform::Canvas& canvas, int width, int height, int page, int rowGap,
                                 const KeyPageStyle& style) = 0;
    virtual void DrawStitchInfoPage(platform::Canvas& canvas, int page, double unitsPerMm) = 0;
    virtual void DrawThreadsPerPage(platform::Canvas& canvas, int page, double unitsPerMm) = 0;
    virtual void DrawFabricDetails(platform::Canvas& canvas, int width, int height) = 0;
    // With `asWritten` the mock-up has the exact size the PDF document gives it.
    virtual void DrawMockupPage(platform::Canvas& canvas, int width, int height, bool asWritten) = 0;

    // On the printer's current page inside an open job, from the stored
    // definition. PrintChartPages starts new pages between its sheets.
    virtual void PrintFrontSheet() = 0;
    virtual void PrintContentsPage() = 0;
    virtual void PrintChartPages() = 0;
};

// Sets "Print in Colour" for the life of the guard and puts the tick back after.
class PrintColourGuard {
public:
    PrintColourGuard(DocumentOwner& owner, bool ticked) : owner_(owner), was_(owner.PrintColour())
    {
        owner.SetPrintColour(ticked);
    }
    ~PrintColourGuard() { owner_.SetPrintColour(was_); }
    PrintColourGuard(const PrintColourGuard&) = delete;
    PrintColourGuard& operator=(const PrintColourGuard&) = delete;

private:
    DocumentOwner& owner_;
    bool was_;
};
