#pragma once
// The owner of the chart document for its dialogs, their previews and the
// print run: the pages read the chart model; the page layout, the page list
// and the window's choices come from the main window.
#include "common/DocumentRecords.h"
#include "document/DocumentOwner.h"
#include "document/KeyTextsCache.h"

class ChartDocument;
class TPlanForm;
struct ContentsCounts;
struct DocumentSource;

class PlanDocument : public DocumentOwner {
public:
    explicit PlanDocument(TPlanForm& form);

    bool HasBackStitches() const override;
    bool BlendMode() const override;
    QString PrintCountText() const override;
    const printout& StoredPrintout() const override;
    void SetPagePrintout(const printout& definition) override;
    void SetProjectModified() override;

    pagegrid PrinterPageGrid() override;
    pagegrid DocumentPageGrid() override;
    void UpdatePageLayout() override;
    void LayoutChartSheetXRef() override;
    QStringList PageListEntries() const override;
    int SelectedPage() const override;
    void SelectPage(int index) override;
    int32_t CellSize() const override;
    void SetCellSize(int32_t size) override;

    int32_t CountKeyPages() override;
    int32_t KeyRowsPerPage() override;
    void BuildPageTables() override;
    void ClearKeyLayouts() override;
    void ReleasePageTables() override;
    int32_t KeyPageCount() const override;
    double KeyUnitsPerMm() const override;
    int32_t BlendKeyPageCount() const override;
    double BlendKeyUnitsPerMm() const override;

    bool PrintColour() const override;
    void SetPrintColour(bool ticked) override;

    void DrawFrontSheet(platform::Canvas& canvas, int width, int height) override;
    void DrawContentsPage(platform::Canvas& canvas, int width, int height, const pagegrid& grid,
                          int selectedPage) override;
    void DrawChartSheet(platform::Canvas& canvas, int width, int height, int pageRow, int pageColumn,
                        const pagegrid& grid) override;
    void DrawBackStitchSheet(platform::Canvas& canvas, int width, int height, int pageRow, int pageColumn,
                             const pagegrid& grid, bool labelBackStitches) override;
    void DrawDetailedKey(platform::Canvas& canvas, int width, int height, int page, int rowGap,
                         const KeyPageStyle& style) override;
    void DrawStitchInfoPage(platform::Canvas& canvas, int page, double unitsPerMm) override;
    void DrawThreadsPerPage(platform::Canvas& canvas, int page, double unitsPerMm) override;
    void DrawFabricDetails(platform::Canvas& canvas, int width, int height) override;
    void DrawMockupPage(platform::Canvas& canvas, int width, int height, bool asWritten) override;

    void PrintFrontSheet() override;
    void PrintContentsPage() override;
    void PrintChartPages() override;

private:
    // Pages of the contents page's numbering for a grid and a page choice.
    ContentsCounts ContentsCountsFor(const printout& definition, const pagegrid& grid, int selectedPage);
    // The chart as the pages read it, with `definition` being drawn.
    DocumentSource View(const printout& definition) const;
    // The same for the sheets of `grid`, with the simple key it was laid out with.
    DocumentSource SheetView(const printout& definition, const pagegrid& grid) const;
    TPlanForm& form_;
    ChartDocument& chart_;
    mutable printout printed_;   // the stored definition as the printer's pages take it
    // The widest numbers and names of the detailed key, for the pages of one
    // print run or preview: measured again once the definition is set again.
    KeyTextsCache keyTexts_;
};
