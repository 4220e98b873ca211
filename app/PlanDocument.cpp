/*
 * Gives the document dialogs and the print run one object to talk to and keeps little itself: the
 * layout, the page list and the choices are asked of the main window, the rest of the chart. The
 * Draw methods work from PagePrintout, as SetPagePrintout left it, while the Print methods draw on
 * the printer's job canvas with what StoredPrintout returns. BuildPageTables has to run before the
 * stitch information pages are counted or drawn, because those read chart_.DocumentPageTables.
 */
#include "app/PlanDocument.h"
#include "app/StitchForm.h"
#include "backstitch/MockupRender.h"
#include "document/BackStitchSheet.h"
#include "document/ChartSheet.h"
#include "document/ContentsPage.h"
#include "document/DetailedKey.h"
#include "document/DocumentDefinitionForm.h"
#include "document/FabricDetails.h"
#include "document/FrontSheet.h"
#include "document/MockupPage.h"
#include "document/StitchInfoPage.h"
#include "document/ThreadsPerPage.h"
#include "platform/Ansi.h"
#include "platform/FreedMemory.h"
#include "platform/Printer.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QSignalBlocker>

PlanDocument::PlanDocument(TPlanForm& form) : form_(form), chart_(form.Chart()) {}

DocumentSource PlanDocument::View(const printout& definition) const
{
    return chart_.DocumentView(definition, form_.Choices());
}

DocumentSource PlanDocument::SheetView(const printout& definition, const pagegrid& grid) const
{
    // Only this local source is altered, not the window's choice: a grid laid out with the simple
    // key is drawn with it even if the tick has changed since.
    DocumentSource source = View(definition);
    source.SimpleKey = grid.ShowSimpleKey;
    return source;
}

bool PlanDocument::HasBackStitches() const
{
    return !chart_.BackStitches.empty();
}

bool PlanDocument::BlendMode() const
{
    return chart_.Catalogue.UseBlends;
}

QString PlanDocument::PrintCountText() const
{
    return form_.ChartCountComboBox->currentText();
}

const printout& PlanDocument::StoredPrintout() const
{
    // As the printer's pages take it: margins that leave too little of the
    // paper give way there, while the chart keeps what the user chose.
    printed_ = form_.PrinterPagesDefinition(chart_.Printout);
    // Each call overwrites printed_ and returns a reference to it, so an earlier result changes
    // under its holder. Take the reference once for one piece of work, as PrintContentsPage does.
    return printed_;
}

void PlanDocument::SetPagePrintout(const printout& definition)
{
    chart_.PagePrintout = definition;
    keyTexts_.Clear();
}

void PlanDocument::SetProjectModified()
{
    chart_.ProjectModified = true;
}

pagegrid PlanDocument::PrinterPageGrid()
{
    return form_.GetPageGrid();
}

pagegrid PlanDocument::DocumentPageGrid()
{
    return form_.GetDocumentPageGrid();
}

void PlanDocument::UpdatePageLayout()
{
    form_.AfterLayoutChanged();
}

void PlanDocument::LayoutChartSheetXRef()
{
    form_.LayoutChartSheetXRef();
}

QStringList PlanDocument::PageListEntries() const
{
    QStringList entries;
    for (int i = 0; i < form_.PageNumber->count(); ++i)
        entries << form_.PageNumber->itemText(i);
    return entries;
}

// A combo box with nothing selected answers -1; the Print methods that use it raise that to 0, the
// entry "All" that FormCreate puts first.
int PlanDocument::SelectedPage() const
{
    return form_.PageNumber->currentIndex();
}

void PlanDocument::SelectPage(int index)
{
    form_.PageNumber->setCurrentIndex(index);
}

int32_t PlanDocument::CellSize() const
{
    return chart_.CellSize;
}

void PlanDocument::SetCellSize(int32_t size)
{
    chart_.CellSize = size;
}

// The leading :: reaches the free function, which this member of the same name would hide. The
// count follows PagePrintout, so SetPagePrintout comes first.
int32_t PlanDocument::CountKeyPages()
{
    platform::PrinterDevice& printer = platform::Printer();
    return ::CountKeyPages(printer.MeasuringCanvas(), printer.PageHeight(), View(chart_.PagePrintout));
}

int32_t PlanDocument::KeyRowsPerPage()
{
    platform::PrinterDevice& printer = platform::Printer();
    return ::DetailedKeyRowsPerPage(printer.MeasuringCanvas(), printer.PageHeight(), 10, View(chart_.PagePrintout));
}

void PlanDocument::BuildPageTables()
{
    platform::PrinterDevice& printer = platform::Printer();
    const pagegrid grid = form_.GetDocumentPageGrid();
    // The tables of an earlier build are given back before the new ones are charged.
    chart_.DocumentPageTables.ReleaseStitchTables();
    // The whole record is replaced, both key layouts included, so the page counts and scales read
    // further down match the definition and grid of this build.
    chart_.DocumentPageTables = ::BuildPageTables(printer.MeasuringCanvas(), printer.PageWidth(), printer.PageHeight(),
                                                  grid, View(chart_.PagePrintout));
}

// With both page counts at zero, ContentsCountsFor adds 0 + 0 stitch information pages. UnitsPerMm
// and the stitch tables are left as they were.
void PlanDocument::ClearKeyLayouts()
{
    for (keypagelayout* layout : {&chart_.DocumentPageTables.KeyLayout, &chart_.DocumentPageTables.BlendKeyLayout})
        layout->PageCount = layout->PagesAcross = layout->PagesDown = 0;
}

void PlanDocument::ReleasePageTables()
{
    chart_.DocumentPageTables.ReleaseStitchTables();
    platform::ReturnFreedMemory();
}

// This getter and the three after it read the stored tables and build nothing, so a changed
// definition shows in them only after another BuildPageTables.
int32_t PlanDocument::KeyPageCount() const
{
    return chart_.DocumentPageTables.KeyLayout.PageCount;
}

double PlanDocument::KeyUnitsPerMm() const
{
    return chart_.DocumentPageTables.KeyLayout.UnitsPerMm;
}

int32_t PlanDocument::BlendKeyPageCount() const
{
    return chart_.DocumentPageTables.BlendKeyLayout.PageCount;
}

double PlanDocument::BlendKeyUnitsPerMm() const
{
    return chart_.DocumentPageTables.BlendKeyLayout.UnitsPerMm;
}

bool PlanDocument::PrintColour() const
{
    return form_.PrintColour->isChecked();
}

void PlanDocument::SetPrintColour(bool ticked)
{
    // Detached from PageLayoutChoiceChange: no re-layout and no change mark.
    const QSignalBlocker quiet(form_.PrintColour);
    form_.PrintColour->setChecked(ticked);
}

void PlanDocument::DrawFrontSheet(platform::Canvas& canvas, int width, int height)
{
    ::DrawFrontSheet(canvas, width, height, chart_.PagePrintout, chart_.ChartPicture, chart_.HighResPicture);
}

// The key pages follow the definition passed in, not PagePrintout: the print run passes
// StoredPrintout, whose margins may differ. Without a detailed key no layout is made and KeyPages
// keeps its initial value.
ContentsCounts PlanDocument::ContentsCountsFor(const printout& definition, const pagegrid& grid, int selectedPage)
{
    ContentsCounts counts;
    counts.ChartPages = ContentsChartPages(grid, selectedPage);
    counts.SelectedPage = selectedPage;
    counts.HasBackStitches = HasBackStitches();
    if (definition.DetailedKey) {
        platform::PrinterDevice& printer = platform::Printer();
        counts.KeyPages = ::CountKeyPages(printer.MeasuringCanvas(), printer.PageHeight(), View(definition));
    }
    // Taken from the tables built earlier, whatever the definition: 3 key pages and 2 blend key
    // pages give 5.
    counts.StitchInfoPages = KeyPageCount() + BlendKeyPageCount();
    return counts;
}

void PlanDocument::DrawContentsPage(platform::Canvas& canvas, int width, int height, const pagegrid& grid,
                                    int selectedPage)
{
    const ContentsCounts counts = ContentsCountsFor(chart_.PagePrintout, grid, selectedPage);
    ::DrawContentsPage(canvas, width, height, chart_.PagePrintout, grid, counts, chart_.ChartPicture);
}

void PlanDocument::DrawChartSheet(platform::Canvas& canvas, int width, int height, int pageRow, int pageColumn,
                                  const pagegrid& grid)
{
    ::DrawChartSheet(canvas, width, height, pageRow, pageColumn, grid.StitchesAcross, grid.StitchesDown,
                     SheetView(chart_.PagePrintout, grid));
}

void PlanDocument::DrawBackStitchSheet(platform::Canvas& canvas, int width, int height, int pageRow, int pageColumn,
                                       const pagegrid& grid, bool labelBackStitches)
{
    // A new one for each sheet, so nothing recorded for one page reaches the next.
    BackStitchCrossing crossing;
    ::DrawBackStitchSheet(canvas, width, height, pageRow, pageColumn, grid.StitchesAcross, grid.StitchesDown,
                          labelBackStitches, SheetView(chart_.PagePrintout, grid), crossing);
}

// keyTexts_ is lent to page after page, so what was measured for one serves the others until
// SetPagePrintout clears it.
void PlanDocument::DrawDetailedKey(platform::Canvas& canvas, int width, int height, int page, int rowGap,
                                   const KeyPageStyle& style)
{
    ::DrawDetailedKey(canvas, width, height, page, rowGap, View(chart_.PagePrintout), style, &keyTexts_);
}

void PlanDocument::DrawStitchInfoPage(platform::Canvas& canvas, int page, double unitsPerMm)
{
    ::DrawStitchInfoPage(canvas, page, unitsPerMm, chart_.DocumentPageTables, View(chart_.PagePrintout));
}

void PlanDocument::DrawThreadsPerPage(platform::Canvas& canvas, int page, double unitsPerMm)
{
    ::DrawThreadsPerPage(canvas, page, unitsPerMm, chart_.DocumentPageTables, View(chart_.PagePrintout));
}

void PlanDocument::DrawFabricDetails(platform::Canvas& canvas, int width, int height)
{
    // The analysis runs before the histogram and the sample count are read, so the three figures
    // are taken after the same run.
    ComplexityFigures figures;
    figures.Stats = form_.AnalyseComplexity();
    figures.Histogram = chart_.ComplexityHistogram;
    figures.Samples = chart_.ComplexitySamples;
    const int screenHiThere = QFontMetrics(form_.font()).horizontalAdvance("Hi There");
    ::DrawFabricDetails(canvas, width, height, View(chart_.PagePrintout), figures, screenHiThere);
}

void PlanDocument::DrawMockupPage(platform::Canvas& canvas, int width, int height, bool asWritten)
{
    // The mock-up as the mock-up window would open with it, rendered for the
    // screen; the fabric picture named in the settings is loaded when it exists.
    form_.ReadStitchingDataFromControls();
    // The controls have been read into the chart by now; the sizes and the rendering below use
    // chart_.Stitching and would otherwise lag behind the window.
    const int ppi = ScreenPixelsPerInch();
    // The picture stands for the mock-up at the screen's size. It is rendered
    // with no more pixels than the page shows it with: a page that shrank it
    // would drop whole rows and columns of its pixels, and a thread one pixel
    // wide with them.
    const int w = chart_.ChartPicture.Width(), h = chart_.ChartPicture.Height();
    // Both ways yield millimetres: a screen size of 960 pixels at 96 pixels an inch is 960 * 25.4
    // / 96 = 254 mm. The lower bound of 1 keeps a zero ppi out of the division.
    const QSizeF fullSize = asWritten ? MockupFullSize(w, h, chart_.Stitching)
                                      : QSizeF(MockupScreenSize(w, h, chart_.Stitching, ppi)) * (25.4 / std::max(1, ppi));
    const QSize shown = MockupPictureOnPage(canvas, width, height, chart_.PagePrintout, fullSize);
    // The size asked for is at least 1 x 1, even where the page leaves no room. The page is given
    // fullSize as well, so the mock-up's real size need not be derived from the pixels rendered.
    const platform::Bitmap mockup =
        RenderMockupPicture(chart_.ChartPicture, chart_.BackStitches, chart_.Stitching, chart_.FabricPictureImage, ppi,
                            form_.MockupPictureRoom(shown.expandedTo(QSize(1, 1))));
    ::DrawMockupPage(canvas, width, height, chart_.PagePrintout, mockup, ppi, fullSize);
}

void PlanDocument::PrintFrontSheet()
{
    platform::PrinterDevice& printer = platform::Printer();
    ::DrawFrontSheet(printer.JobCanvas(), printer.PageWidth(), printer.PageHeight(), StoredPrintout(),
                     chart_.ChartPicture, chart_.HighResPicture, FrontSheetTarget::Printer);
}

void PlanDocument::PrintContentsPage()
{
    platform::PrinterDevice& printer = platform::Printer();
    const pagegrid grid = form_.GetPageGrid();
    const int selected = std::max(0, SelectedPage());
    // One reference serves both the counts and the drawing, so the numbering agrees with the
    // margins the page is printed with.
    const printout& pages = StoredPrintout();
    const ContentsCounts counts = ContentsCountsFor(pages, grid, selected);
    ::DrawContentsPage(printer.JobCanvas(), printer.PageWidth(), printer.PageHeight(), pages, grid, counts,
                       chart_.ChartPicture);
}

void PlanDocument::PrintChartPages()
{
    platform::PrinterDevice& printer = platform::Printer();
    // NewPage is passed on as a callback, so the free function can start sheets without knowing
    // the printer. The same grid sets the simple key through SheetView, which keeps sheets and
    // layout in step.
    const pagegrid grid = form_.GetPageGrid();
    ::PrintChartPages(printer.JobCanvas(), printer.PageWidth(), printer.PageHeight(), grid, std::max(0, SelectedPage()),
                      SheetView(StoredPrintout(), grid), [&printer] { printer.NewPage(); });
}
