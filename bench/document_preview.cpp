// The print preview of a colour chart of 30 and of 500 pages from the print
// definition dialog: the time until the preview window opens, and the peak
// memory of opening it and leafing through every page. The pages are drawn as
// they are shown, so the peak does not grow with the page count.
#include "bench/BenchChart.h"
#include "bench/BenchMain.h"
#include "bench/PeakMemory.h"
#include "document/ChartSheet.h"
#include "document/DefinePrintout.h"
#include "document/DocumentOwner.h"
#include "document/PrintPreview.h"
#include "platform/Bitmap.h"
#include "platform/Dialogs.h"
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QToolButton>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <vector>

namespace {

// Stitches on one chart page. The chart's size is a multiple of these, so every page is full: 5 x
// 6 pages make a chart of 300 x 480 stitches.
constexpr int StitchesAcross = 60, StitchesDown = 80, Colours = 60;

// A converted picture's patches of colour over `across` x `down` chart pages.
struct Chart : benchchart::PatchChart {
    // The grid is filled by position, so the values must keep the order of pagegrid's fields:
    // pages down come before pages across, but stitches across come before stitches down.
    Chart(int across, int down)
        : PatchChart(across * StitchesAcross, down * StitchesDown, Colours),
          grid{down, across, StitchesAcross, StitchesDown, true}
    {
    }
    pagegrid grid;
};

// The chart's owner for the dialog: it draws the chart sheets.
class ChartOwner : public DocumentOwner {
public:
    // Keeps a reference only, so the chart must outlive the owner.
    explicit ChartOwner(const Chart& chart) : chart_(chart) {}
    bool HasBackStitches() const override { return false; }
    bool BlendMode() const override { return false; }
    QString PrintCountText() const override { return "10"; }
    const printout& StoredPrintout() const override { return chart_.definition; }
    // Keeps a copy of the definition the dialog is working on. DrawChartSheet reads this copy,
    // while StoredPrintout goes on returning the chart's own definition.
    void SetPagePrintout(const printout& d) override { working_ = d; }
    void SetProjectModified() override {}
    // The printer and the document share one grid, so both give the same page count.
    pagegrid PrinterPageGrid() override { return chart_.grid; }
    pagegrid DocumentPageGrid() override { return chart_.grid; }
    void UpdatePageLayout() override {}
    void LayoutChartSheetXRef() override {}
    QStringList PageListEntries() const override { return {"All"}; }
    int SelectedPage() const override { return 0; }
    void SelectPage(int) override {}
    // The dialog can change this size through SetCellSize, and the next sheet drawn picks it up.
    int32_t CellSize() const override { return cell_; }
    void SetCellSize(int32_t size) override { cell_ = size; }
    // The key counts are zero and the other page types below draw nothing, which matches the
    // definition in the benchmark, where those pages are switched off.
    int32_t CountKeyPages() override { return 0; }
    int32_t KeyRowsPerPage() override { return 0; }
    void BuildPageTables() override {}
    void ClearKeyLayouts() override {}
    void ReleasePageTables() override {}
    int32_t KeyPageCount() const override { return 0; }
    double KeyUnitsPerMm() const override { return 23.6; }
    int32_t BlendKeyPageCount() const override { return 0; }
    double BlendKeyUnitsPerMm() const override { return 23.6; }
    bool PrintColour() const override { return colour_; }
    void SetPrintColour(bool ticked) override { colour_ = ticked; }
    void DrawFrontSheet(platform::Canvas&, int, int) override {}
    void DrawContentsPage(platform::Canvas&, int, int, const pagegrid&, int) override {}
    void DrawChartSheet(platform::Canvas& canvas, int width, int height, int row, int column,
                        const pagegrid& grid) override
    {
        // The source is put together afresh for each sheet, so changes to the definition, cell
        // size or colour setting between two pages take effect. The simple key follows the grid
        // passed in, not the chart's own grid.
        DocumentSource s = chart_.Source(working_);
        s.CellSize = cell_;
        s.Background = true;
        s.PrintColour = colour_;
        s.SimpleKey = grid.ShowSimpleKey;
        ::DrawChartSheet(canvas, width, height, row, column, grid.StitchesAcross, grid.StitchesDown, s);
    }
    void DrawBackStitchSheet(platform::Canvas&, int, int, int, int, const pagegrid&, bool) override {}
    void DrawDetailedKey(platform::Canvas&, int, int, int, int, const KeyPageStyle&) override {}
    void DrawStitchInfoPage(platform::Canvas&, int, double) override {}
    void DrawThreadsPerPage(platform::Canvas&, int, double) override {}
    void DrawFabricDetails(platform::Canvas&, int, int) override {}
    void DrawMockupPage(platform::Canvas&, int, int, bool) override {}
    void PrintFrontSheet() override {}
    void PrintContentsPage() override {}
    void PrintChartPages() override {}

private:
    const Chart& chart_;
    printout working_;
    int32_t cell_ = 99;   // 10 stitches per inch at 600 dpi
    bool colour_ = true;
};

// Answers the preview window: notes when it opens, then leafs through every page.
class LeafingResponder : public platform::UnattendedResponder {
public:
    int MessageBox(const QString&, const QString&, unsigned) override { return platform::mrOk; }
    // Stands in for the user while the preview is modal. The time is read before anything else, so
    // that leafing does not count towards opening. The cast is to a reference, so a dialog of
    // another type throws std::bad_cast instead of being measured by mistake.
    int ShowModal(QDialog& dialog) override
    {
        opened = timer.nsecsElapsed() / 1e9;
        auto& preview = dynamic_cast<TPrintPreviewForm&>(dialog);
        pages = preview.PageCount();
        // Starts at 1 because the first page needs no click: 30 pages take 29 clicks.
        for (int i = 1; i < pages; ++i)
            preview.NextBtn->click();
        return platform::mrOk;
    }

    // Must be started before the preview is asked for, since ShowModal reads the elapsed time from
    // it.
    QElapsedTimer timer;
    double opened = 0;
    int pages = 0;
};

void PreviewOfChartPages(benchmark::State& state)
{
    const int across = int(state.range(0)), down = int(state.range(1));
    const Chart chart(across, down);
    ChartOwner owner(chart);
    LeafingResponder responder;
    // The responder is a local object, so it is taken out again after the loop, before it goes out
    // of scope.
    platform::SetDialogResponder(&responder);
    double peak = 0, growth = 0;
    for (auto _ : state) {
        TDefinePrintoutForm form(owner);
        printout d;
        // Switches off the other parts of the document, leaving the colour chart, so the pages
        // counted are chart sheets.
        d.FrontSheet = d.ContentsPage = d.MonochromeChart = d.BackStitches = d.DetailedKey = false;
        d.StitchInfo = d.FabricDetails = d.Mockup = false;
        form.Printout = d;
        form.LoadPrintout();
        form.FillPageList({"All"}, 0);
        // The peak is reset once the form is filled, so the chart and the dialog's own setup fall
        // into the starting figure. With 200 MB resident before and a peak of 260 MB, the preview
        // took 60 MB.
        benchmem::ResetPeak();
        const double before = benchmem::ResidentMB();
        responder.timer.start();
        // Returns after the responder has leafed through the pages, so the peak read next covers
        // them all.
        form.PreviewDocument();
        peak = benchmem::PeakMB();
        growth = peak - before;
        // Reports the opening time in seconds in place of the loop's own time, which would include
        // the leafing. This needs UseManualTime in the registration.
        state.SetIterationTime(responder.opened);
    }
    platform::SetDialogResponder(nullptr);
    state.counters["pages"] = responder.pages;
    state.counters["peak MB"] = peak;
    // What the preview took beyond the chart and the program already resident.
    state.counters["preview MB"] = growth;
}
// The arguments are pages across and down: 5 x 6 is 30 pages, 20 x 25 is 500. One iteration each,
// so the counters describe a single opening.
BENCHMARK(PreviewOfChartPages)
    ->Args({5, 6})
    ->Args({20, 25})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}   // namespace

int main(int argc, char** argv)
{
    return benchmain::Run<QApplication>(argc, argv);
}
