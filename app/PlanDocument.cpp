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
#include "platform/Printer.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QSignalBlocker>

bool PlanDocument::HasBackStitches() const
{
    return !form_.BackStitches.empty();
}

bool PlanDocument::BlendMode() const
{
    return form_.Catalogue.UseBlends;
}

QString PlanDocument::PrintCountText() const
{
    return form_.PrintCount->currentText();
}

const printout& PlanDocument::StoredPrintout() const
{
    return form_.Printout;
}

void PlanDocument::SetPagePrintout(const printout& definition)
{
    form_.PagePrintout = definition;
}

void PlanDocument::SetProjectModified()
{
    form_.ProjectModified = true;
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
    return form_.CellSize;
}

void PlanDocument::SetCellSize(int32_t size)
{
    form_.CellSize = size;
}

int32_t PlanDocument::CountKeyPages()
{
    platform::PrinterDevice& printer = platform::Printer();
    return ::CountKeyPages(printer.MeasuringCanvas(), printer.PageHeight(), form_.DocumentView(form_.PagePrintout));
}

void PlanDocument::BuildPageTables()
{
    platform::PrinterDevice& printer = platform::Printer();
    const pagegrid grid = form_.GetDocumentPageGrid();
    form_.DocumentPageTables = ::BuildPageTables(printer.MeasuringCanvas(), printer.PageWidth(), printer.PageHeight(),
                                                 grid, form_.DocumentView(form_.PagePrintout));
}

void PlanDocument::ClearKeyLayouts()
{
    for (keypagelayout* layout : {&form_.DocumentPageTables.KeyLayout, &form_.DocumentPageTables.BlendKeyLayout})
        layout->PageCount = layout->PagesAcross = layout->PagesDown = 0;
}

int32_t PlanDocument::KeyPageCount() const
{
    return form_.DocumentPageTables.KeyLayout.PageCount;
}

double PlanDocument::KeyUnitsPerMm() const
{
    return form_.DocumentPageTables.KeyLayout.UnitsPerMm;
}

int32_t PlanDocument::BlendKeyPageCount() const
{
    return form_.DocumentPageTables.BlendKeyLayout.PageCount;
}

double PlanDocument::BlendKeyUnitsPerMm() const
{
    return form_.DocumentPageTables.BlendKeyLayout.UnitsPerMm;
}

bool PlanDocument::PrintColour() const
{
    return form_.PrintColour->isChecked();
}

void PlanDocument::SetPrintColour(bool ticked)
{
    // Detached from PrintCountChange: no re-layout and no change mark.
    const QSignalBlocker quiet(form_.PrintColour);
    form_.PrintColour->setChecked(ticked);
}

void PlanDocument::DrawFrontSheet(platform::Canvas& canvas, int width, int height)
{
    ::DrawFrontSheet(canvas, width, height, form_.PagePrintout, form_.ChartPicture(), form_.HighResPicture);
}

ContentsCounts PlanDocument::ContentsCountsFor(const printout& definition, const pagegrid& grid, int selectedPage)
{
    ContentsCounts counts;
    counts.ChartPages = ContentsChartPages(grid, selectedPage);
    counts.SelectedPage = selectedPage;
    counts.HasBackStitches = HasBackStitches();
    if (definition.DetailedKey) {
        platform::PrinterDevice& printer = platform::Printer();
        counts.KeyPages = ::CountKeyPages(printer.MeasuringCanvas(), printer.PageHeight(), form_.DocumentView(definition));
    }
    counts.StitchInfoPages = KeyPageCount() + BlendKeyPageCount();
    return counts;
}

void PlanDocument::DrawContentsPage(platform::Canvas& canvas, int width, int height, const pagegrid& grid,
                                    int selectedPage)
{
    const ContentsCounts counts = ContentsCountsFor(form_.PagePrintout, grid, selectedPage);
    ::DrawContentsPage(canvas, width, height, form_.PagePrintout, grid, counts, form_.ChartPicture());
}

void PlanDocument::DrawChartSheet(platform::Canvas& canvas, int width, int height, int pageRow, int pageColumn,
                                  int stitchesAcross, int stitchesDown)
{
    ::DrawChartSheet(canvas, width, height, pageRow, pageColumn, stitchesAcross, stitchesDown,
                     form_.DocumentView(form_.PagePrintout));
}

void PlanDocument::DrawBackStitchSheet(platform::Canvas& canvas, int width, int height, int pageRow, int pageColumn,
                                       int stitchesAcross, int stitchesDown, bool labelBackStitches)
{
    BackStitchCrossing crossing;
    ::DrawBackStitchSheet(canvas, width, height, pageRow, pageColumn, stitchesAcross, stitchesDown,
                          labelBackStitches, form_.DocumentView(form_.PagePrintout), crossing);
}

void PlanDocument::DrawDetailedKey(platform::Canvas& canvas, int width, int height, int page, int rowGap)
{
    ::DrawDetailedKey(canvas, width, height, page, rowGap, form_.DocumentView(form_.PagePrintout));
}

void PlanDocument::DrawStitchInfoPage(platform::Canvas& canvas, int page, double unitsPerMm)
{
    ::DrawStitchInfoPage(canvas, page, unitsPerMm, form_.DocumentPageTables, form_.DocumentView(form_.PagePrintout));
}

void PlanDocument::DrawThreadsPerPage(platform::Canvas& canvas, int page, double unitsPerMm)
{
    ::DrawThreadsPerPage(canvas, page, unitsPerMm, form_.DocumentPageTables, form_.DocumentView(form_.PagePrintout));
}

void PlanDocument::DrawFabricDetails(platform::Canvas& canvas, int width, int height)
{
    ComplexityFigures figures;
    figures.Stats = form_.AnalyseComplexity();
    figures.Histogram = form_.ComplexityHistogram;
    figures.Samples = form_.ComplexitySamples;
    const int screenHiThere = QFontMetrics(form_.font()).horizontalAdvance("Hi There");
    ::DrawFabricDetails(canvas, width, height, form_.DocumentView(form_.PagePrintout), figures, screenHiThere);
}

void PlanDocument::DrawMockupPage(platform::Canvas& canvas, int width, int height, bool asWritten)
{
    // The mock-up as the mock-up window would open with it, rendered for the
    // screen; the fabric picture named in the settings is loaded when it exists.
    form_.ReadStitchingDataFromControls();
    const int ppi = ScreenPixelsPerInch();
    const platform::Bitmap mockup =
        RenderMockupPicture(form_.ChartPicture(), form_.BackStitches, form_.Stitching, form_.FabricPictureImage, ppi);
    const QSizeF fullSize = asWritten ? MockupFullSize(form_.ChartPicture().Width(), form_.ChartPicture().Height(),
                                                       form_.Stitching)
                                      : QSizeF();
    ::DrawMockupPage(canvas, width, height, form_.PagePrintout, mockup, ppi, fullSize);
}

void PlanDocument::PrintFrontSheet()
{
    platform::PrinterDevice& printer = platform::Printer();
    ::DrawFrontSheet(printer.JobCanvas(), printer.PageWidth(), printer.PageHeight(), form_.Printout,
                     form_.ChartPicture(), form_.HighResPicture, FrontSheetTarget::Printer);
}

void PlanDocument::PrintContentsPage()
{
    platform::PrinterDevice& printer = platform::Printer();
    const pagegrid grid = form_.GetPageGrid();
    const int selected = std::max(0, SelectedPage());
    const ContentsCounts counts = ContentsCountsFor(form_.Printout, grid, selected);
    ::DrawContentsPage(printer.JobCanvas(), printer.PageWidth(), printer.PageHeight(), form_.Printout, grid, counts,
                       form_.ChartPicture(), ContentsTarget::Printer);
}

void PlanDocument::PrintChartPages()
{
    platform::PrinterDevice& printer = platform::Printer();
    const pagegrid grid = form_.GetPageGrid();
    ::PrintChartPages(printer.JobCanvas(), printer.PageWidth(), printer.PageHeight(), grid,
                      std::max(0, SelectedPage()), form_.DocumentView(form_.Printout), [&printer] { printer.NewPage(); });
}
