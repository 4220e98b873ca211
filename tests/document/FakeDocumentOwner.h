/*
 * Answers the owner's questions from public fields that a test sets beforehand, and leaves a trail
 * of strings in Calls to compare afterwards. The drawers build their text from their arguments and
 * the current fields and hand it to Page(), which records it, raises the error asked for or writes
 * it on the canvas. The print, layout and table functions add to Calls directly and draw nothing.
 */
#pragma once
// A chart owner for the document dialogs and the print run: a fixed page
// grid and page counts, drawers that write their call on the page and record it.
#include "document/DocumentOwner.h"
#include <stdexcept>
#include <string>
#include <vector>

class FakeDocumentOwner : public DocumentOwner {
public:
    pagegrid Grid{2, 3, 40, 50, false};   // 2 rows of 3 pages
    printout Stored;
    // SetPagePrintout() writes here and not to Stored, so a test can tell the settings passed in
    // from those StoredPrintout() answers with.
    printout Working{};
    bool BackStitchesPresent = true;
    bool Blends = false;
    int32_t KeyPages = 2, StitchInfoPages = 1, BlendPages = 1;
    int32_t KeyRows = 0;   // 0: the preview's canvas decides
    int32_t Cell = 60;
    bool Colour = true;
    int Selected = 0;
    bool Modified = false;
    // Must equal the whole text of a call, as in "back 0,1 labelled".
    std::string FailOn;                   // a drawer call that raises an error
    std::vector<std::string> Calls;

    bool HasBackStitches() const override { return BackStitchesPresent; }
    bool BlendMode() const override { return Blends; }
    QString PrintCountText() const override { return "16"; }
    const printout& StoredPrintout() const override { return Stored; }
    void SetPagePrintout(const printout& d) override { Working = d; }
    void SetProjectModified() override { Modified = true; }
    pagegrid PrinterPageGrid() override { return Grid; }
    pagegrid DocumentPageGrid() override { return Grid; }
    // Goes back to entry 0, "All", so a page has to be selected after the layout, not before.
    void UpdatePageLayout() override { Selected = 0; Calls.push_back("layout"); }
    void LayoutChartSheetXRef() override {}
    QStringList PageListEntries() const override
    {
        QStringList entries{"All"};
        // Pages count from 1 because entry 0 is "All": the default grid of 2 x 3 gives seven
        // entries, and index 4 is page 4.
        for (int p = 1; p <= Grid.PagesDown * Grid.PagesAcross; ++p)
            entries << QString("Page %1").arg(p);
        return entries;
    }
    int SelectedPage() const override { return Selected; }
    void SelectPage(int index) override { Selected = index; }
    int32_t CellSize() const override { return Cell; }
    void SetCellSize(int32_t size) override { Cell = size; }
    int32_t CountKeyPages() override { return KeyPages; }
    int32_t KeyRowsPerPage() override { return KeyRows; }
    void BuildPageTables() override { Calls.push_back("tables"); }
    void ClearKeyLayouts() override { Calls.push_back("clear tables"); }
    // Counted apart from the calls: a preview releases its tables once it closes.
    void ReleasePageTables() override { ++Releases; }
    int Releases = 0;
    // Answers from StitchInfoPages; KeyPages is what CountKeyPages() returns.
    int32_t KeyPageCount() const override { return StitchInfoPages; }
    double KeyUnitsPerMm() const override { return 23.6; }
    int32_t BlendKeyPageCount() const override { return Blends ? BlendPages : 0; }
    double BlendKeyUnitsPerMm() const override { return 23.6; }
    bool PrintColour() const override { return Colour; }
    void SetPrintColour(bool ticked) override { Colour = ticked; }

    void DrawFrontSheet(platform::Canvas& c, int, int) override { Page(c, "front"); }
    void DrawContentsPage(platform::Canvas& c, int, int, const pagegrid&, int selected) override
    {
        Page(c, "contents " + std::to_string(selected));
    }
    void DrawChartSheet(platform::Canvas& c, int, int, int row, int column, const pagegrid&) override
    {
        // Colour and Cell are read at the time of the call, so the text shows the settings in
        // force, as in "mono 0,1 cell 60".
        Page(c, std::string(Colour ? "colour " : "mono ") + std::to_string(row) + "," + std::to_string(column) +
                    " cell " + std::to_string(Cell));
    }
    void DrawBackStitchSheet(platform::Canvas& c, int, int, int row, int column, const pagegrid&, bool label) override
    {
        Page(c, "back " + std::to_string(row) + "," + std::to_string(column) + (label ? " labelled" : ""));
    }
    void DrawDetailedKey(platform::Canvas& c, int, int, int page, int gap, const KeyPageStyle& style) override
    {
        // The row count appears only when the style sets one above 0, as in "key 1 gap 5 rows 20".
        Page(c, "key " + std::to_string(page) + " gap " + std::to_string(gap) +
                    (style.RowsPerPage > 0 ? " rows " + std::to_string(style.RowsPerPage) : "") +
                    (style.PDFTexts ? " as in the PDF" : ""));
    }
    void DrawStitchInfoPage(platform::Canvas& c, int page, double) override { Page(c, "info " + std::to_string(page)); }
    void DrawThreadsPerPage(platform::Canvas& c, int page, double) override
    {
        Page(c, "threads " + std::to_string(page));
    }
    void DrawFabricDetails(platform::Canvas& c, int, int) override { Page(c, "fabric"); }
    void DrawMockupPage(platform::Canvas& c, int w, int h, bool asWritten) override
    {
        Page(c, "mockup " + std::to_string(w) + "x" + std::to_string(h) + (asWritten ? " as written" : ""));
    }
    void PrintFrontSheet() override { Calls.push_back("print front"); }
    void PrintContentsPage() override { Calls.push_back("print contents"); }
    void PrintChartPages() override
    {
        Calls.push_back(std::string("print chart ") + (Colour ? "colour" : "mono") + " page " +
                        std::to_string(Selected));
        // The hook runs once the call is recorded, which lets a test change state in mid-print. An
        // unset std::function throws when called, hence the check.
        if (OnPrintChartPages)
            OnPrintChartPages();
    }
    std::function<void()> OnPrintChartPages;

private:
    void Page(platform::Canvas& c, const std::string& call)
    {
        // The call is recorded before the error is raised, so a failed drawer still appears in
        // Calls but leaves no text on the page.
        Calls.push_back(call);
        if (call == FailOn)
            throw std::runtime_error("drawer failed");
        c.TextOut(10, 10, QString::fromStdString(call));
    }
};
