#include "pdf/PDFDocument.h"
#include "document/DefinePDF.h"
#include "document/PaperSize.h"
#include "pdf/PDFDocumentLayout.h"
#include "pdf/PDFUnit.h"
#include "platform/Dialogs.h"
#include "platform/FileIdentity.h"
#include "platform/LongWork.h"
#include "platform/MemoryAccount.h"
#include "platform/PathText.h"
#include "platform/Printer.h"
#include "platform/SafeFile.h"
#include "platform/Shell.h"
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <string>

PDFDocument::PDFDocument(TPDFObject& pdf, const printout& definition, const DocumentSource& source,
                         const PDFDocumentSettings& settings)
    : Source(source), Settings(settings), pdf_(pdf), definition_(definition)
{
    if (&source.Definition != &definition)
        throw std::invalid_argument("The chart view must read the definition being written");
}

void PDFDocument::Prepare()
{
    const printout& d = definition_;
    Grid = LayoutPDFPages(d, Settings.PDFPage, Source, Settings.PrintCountText, Settings.MultiplesOfTen);
    // The page choice comes from the printer's page list, which may count
    // more pages than the PDF paper needs: a page the PDF does not have
    // would leave the chart sections empty and the contents numbers wrong.
    if (Settings.SelectedPage < 0 || Settings.SelectedPage > Grid.PagesDown * Grid.PagesAcross)
        Settings.SelectedPage = 0;
    if (d.StitchInfo || d.FabricDetails)
        Tables = BuildPDFPageTables(d, Settings.PDFPage, Source, Settings.PrintCountText, Settings.MultiplesOfTen,
                                    platform::Printer().MeasuringCanvas());
    if (!d.StitchInfo)
        for (keypagelayout* layout : {&Tables.KeyLayout, &Tables.BlendKeyLayout})
            layout->PageCount = layout->PagesAcross = layout->PagesDown = 0;
    pdf_.Font.Colour = 0;
}

void PDFDocument::MakePDFSymbolImages()
{
    SymbolImagesMade = Symbols.Make(pdf_, Source, Settings.PDFPage.Dpi, Settings.PrintCountText);
    if (SymbolImagesMade)
        Source.PrintColour = true;
}

void PDFDocument::FreePDFSymbolImages()
{
    Symbols.Free();
}

int PDFDocument::CountPDFKeyPages(double rowGap)
{
    return ::CountPDFKeyPages(pdf_, rowGap, Source, Settings.PrintCountText);
}

void PDFDocument::WriteSections(const std::function<void(const QString&)>& progress)
{
    const printout& d = definition_;
    const bool backStitches = d.BackStitches && !Source.BackStitches.empty();
    // How far the document is: each section an equal part, shared among its pages.
    sections_ = std::max(1, int(d.FrontSheet) + int(d.ContentsPage) + int(d.ColourChart) + int(d.MonochromeChart) +
                                int(backStitches) + int(d.DetailedKey) + int(d.StitchInfo) + int(d.FabricDetails) +
                                int(d.Mockup));
    sectionsDone_ = 0;
    const auto step = [&](const QString& text, int page = 0, int pages = 1) {
        NotePage(page, pages);
        if (progress)
            progress(text);
    };
    const auto inColourMode = [&](bool colour, const std::function<void()>& write) {
        const bool was = Source.PrintColour;
        Source.PrintColour = colour;
        write();
        Source.PrintColour = was;
    };

    if (d.FrontSheet) {
        step("Writing Front Sheet");
        WritePDFFrontSheet();
        ++sectionsDone_;
    }
    if (d.ContentsPage) {
        step("Writing Index Page");
        WritePDFContentsPage();
        ++sectionsDone_;
    }
    if (d.ColourChart) {
        step("Writing Colour Chart");
        inColourMode(true, [this] { WritePDFChartSheets(); });
        ++sectionsDone_;
    }
    if (d.MonochromeChart) {
        step("Writing Monochrome Chart");
        inColourMode(false, [this] { WritePDFChartSheets(); });
        ++sectionsDone_;
    }
    if (backStitches) {
        step("Writing Backstitches");
        inColourMode(true, [&] {
            const int selected = Settings.SelectedPage;
            if (selected > 0) {
                WritePDFBackStitchSheets((selected - 1) / Grid.PagesAcross, (selected - 1) % Grid.PagesAcross,
                                         Grid.StitchesAcross, Grid.StitchesDown, d.LabelBackStitches);
                return;
            }
            for (int r = 0; r < Grid.PagesDown; ++r)
                for (int c = 0; c < Grid.PagesAcross; ++c) {
                    NotePage(r * Grid.PagesAcross + c, Grid.PagesDown * Grid.PagesAcross);
                    WritePDFBackStitchSheets(r, c, Grid.StitchesAcross, Grid.StitchesDown, d.LabelBackStitches);
                }
        });
        ++sectionsDone_;
    }
    if (d.DetailedKey) {
        const int pages = CountPDFKeyPages(KeyRowGap);
        for (int j = 0; j < pages; ++j) {
            step(QString("Writing Detailed Key Page %1").arg(j + 1), j, pages);
            WritePDFDetailedKey(j, KeyRowGap);
        }
        ++sectionsDone_;
    }
    if (d.StitchInfo) {
        step("Writing Stitch Information");
        const int pages = Tables.KeyLayout.PageCount;
        const int all = pages + (Source.UseBlends ? Tables.BlendKeyLayout.PageCount : 0);
        for (int j = 0; j < pages; ++j) {
            step(QString("Writing Stitch Information Page %1").arg(j + 1), j, all);
            WritePDFStitchInfo(j);
        }
        if (Source.UseBlends)
            for (int k = 0; k < Tables.BlendKeyLayout.PageCount; ++k) {
                step(QString("Writing Stitch Information Page %1").arg(pages + k + 1), pages + k, all);
                WritePDFThreadsPerPage(k, Symbols.Tick, Symbols.Cross);
            }
        ++sectionsDone_;
    }
    if (d.FabricDetails) {
        step("Writing Fabric Details");
        WritePDFFabricDetails();
        ++sectionsDone_;
    }
    if (d.Mockup) {
        step("Writing Mockup Page");
        WritePDFMockupPage();
        ++sectionsDone_;
    }
}

void PDFDocument::NotePage(int page, int pages)
{
    pages = std::max(1, pages);
    platform::NoteProgress(int64_t(sectionsDone_) * pages + page, int64_t(sections_) * pages);
}

namespace {

bool AnySection(const printout& d)
{
    return d.FrontSheet || d.ContentsPage || d.ColourChart || d.MonochromeChart || d.BackStitches ||
           d.DetailedKey || d.StitchInfo || d.FabricDetails || d.Mockup;
}

void ReportFailure(const QString& text)
{
    platform::MessageBox(text, "Error", platform::MB_OKCANCEL);
}

const char* const NotCreated = "Sorry,\nFor some reason the PDF file could not be created.";

// A document that would take more disk than this asks first.
constexpr int64_t LargeFileBytes = 1'000'000'000;

// What the writer puts on a page for one placed picture and for one short
// text (a number), as it writes them at the far corner of the PDF's paper,
// where their numbers are longest.
struct PageItemBytes {
    int64_t Image = 0;
    int64_t Text = 0;
    int64_t Line = 0;
};

PageItemBytes MeasurePageItems(const pagesizedata& paper, const printout& definition, double cell, int64_t images)
{
    TPDFObject pdf;
    pdf.OpenAfterClose = false;
    SetPDFPaper(pdf, paper);
    const int32_t image = pdf.AddImage(platform::Bitmap(1, 1));
    pdf.NewPage();
    const double x = pdf.PageWidth - definition.RightMargin - cell, y = pdf.PageHeight - definition.BottomMargin - cell;
    PageItemBytes bytes;
    size_t before = pdf.Content.size();
    pdf.DrawImage(image, x, y, x + cell, y + cell);
    // The document's pictures are named by their place in its list.
    bytes.Image = int64_t(pdf.Content.size() - before) + int64_t(std::to_string(images).size()) - 1;
    pdf.Font.Name = PDFBaseFont(definition.ChartFont);
    pdf.Font.Size = definition.ChartFontSize + 2;
    before = pdf.Content.size();
    pdf.BeginText();
    pdf.TextOut(std::to_string(images), x, y);
    pdf.EndText();
    bytes.Text = int64_t(pdf.Content.size() - before);
    before = pdf.Content.size();
    pdf.MoveTo(x, y);
    pdf.LineTo(x + cell, y + cell);
    bytes.Line = int64_t(pdf.Content.size() - before);
    return bytes;
}

// The bytes of the file the document makes: its pictures (the symbols its
// sections place, each deflated as the largest of a sample of them is, the
// front sheet's picture and the mock-up's deflated) and
// its pages' drawing as the writer writes it: each chart
// cell a placed symbol, the simple key on every chart page, a row of the
// detailed key for each key entry, and the stitch information's count of
// each entry on each chart page, with the threads used on each page in
// blend mode.
int64_t MostDocumentBytes(const printout& d, const DocumentSource& source, const PDFDocumentSettings& settings,
                          const pagegrid& grid, int selected, int64_t mockupBytes)
{
    const int64_t n = int64_t(source.UsedThreads.size());
    const int64_t cells = int64_t(source.ChartWidth()) * source.ChartHeight();
    const int64_t pages = selected > 0 ? 1 : int64_t(grid.PagesAcross) * grid.PagesDown;
    const int64_t sheetCells = selected > 0 ? std::min(cells, int64_t(grid.StitchesAcross) * grid.StitchesDown) : cells;
    const int64_t sheets = int64_t(d.ColourChart) + int64_t(d.MonochromeChart) +
                           int64_t(d.BackStitches && !source.BackStitches.empty());
    int64_t images = PDFSymbolImages::FileBytes(source, grid, selected, settings.PDFPage.Dpi, settings.PrintCountText);
    const platform::Bitmap& front = settings.HighResPicture.Empty() ? source.ChartPicture : settings.HighResPicture;
    if (d.FrontSheet)
        images += PDFPictureFileBytes(front);
    if (d.Mockup)
        images += mockupBytes;
    // The catalogue, fonts and cross-reference table, and the pages of a few
    // lines and a picture each (the front sheet, the contents, the fabric
    // details, the mock-up); a chart sheet's page besides its cells.
    constexpr int64_t DocumentBytes = 2000, FewLinesPageBytes = 2500, SheetPageBytes = 600;
    images += DocumentBytes + FewLinesPageBytes * (int64_t(d.FrontSheet) + int64_t(d.ContentsPage) +
                                                   int64_t(d.FabricDetails) + int64_t(d.Mockup)) +
              SheetPageBytes * sheets * pages;

    const PageItemBytes item = MeasurePageItems(settings.PDFPage, d, 25.4 / PDFWholeChartCount(settings.PrintCountText),
                                                4 * n + 16);
    int64_t drawing = sheets *
                      (sheetCells * item.Image + (grid.ShowSimpleKey ? pages * n * (item.Image + item.Text) : 0));
    if (d.DetailedKey)
        drawing += n * (item.Image + 5 * item.Text);
    if (d.StitchInfo) {
        drawing += n * (item.Image + (3 + pages) * item.Text);
        if (source.UseBlends)
            drawing += int64_t(CountThreadRows(source)) * (2 * item.Text + pages * item.Image);
    }
    return images + drawing;
}

// The stitch information's pages: the key's rows (and in blend mode the
// threads' rows) down, the chart pages across, at the rows and page columns
// the table lays out on the PDF's paper. Its counts are not known before the
// tables are built: each column is taken twice as wide as the least the
// layout gives it, room for a count of every stitch a page has.
int64_t MostStitchInfoPages(const DocumentSource& source, const pagesizedata& paper, const pagegrid& grid,
                            keypagelayout& layout)
{
    platform::Canvas& canvas = platform::Printer().MeasuringCanvas();
    PageTables uncounted;
    const double pixelsPerMm = PrinterPixelsPerMm(canvas);
    LayoutKeyTables(uncounted, canvas, int(std::trunc(pixelsPerMm * paper.Width)),
                    int(std::trunc(pixelsPerMm * paper.Height)), source, true);
    layout = uncounted.KeyLayout;
    const int rows = std::max(1, layout.RowsPerPage);
    const int64_t down = PagesFor(int(source.UsedThreads.size()), rows) +
                         (source.UseBlends ? PagesFor(CountThreadRows(source), rows) : 0);
    return down * PagesFor(grid.PagesAcross * grid.PagesDown, std::max(1, layout.ColumnsPerPage / 2));
}

// What the writer's lists and the symbol image table hold at most while the
// document is written, counted from its pages and its key before any of it
// is made: a page's place in the page list and its two objects, each symbol
// image's place in the image list and its object, the fonts and links, the
// open page's references and drawing (the largest page's), and the table of
// each key entry's images. A list grows by doubling: it may hold twice
// what it lists.
struct ListForecast {
    int64_t Pages = 0;
    // Of which the chart sheets', the detailed key's and the stitch information's.
    int64_t ChartPages = 0, KeyPages = 0, InfoPages = 0;
    // The stitch information's table laid out uncounted (when it is chosen).
    keypagelayout Info;
    int64_t Images = 0;
    int64_t Bytes = 0;
};

ListForecast ForecastLists(const printout& d, const DocumentSource& source, const PDFDocumentSettings& settings,
                           const pagegrid& grid, int selected)
{
    const int64_t n = int64_t(source.UsedThreads.size());
    const int64_t chartPages = selected > 0 ? 1 : int64_t(grid.PagesAcross) * grid.PagesDown;
    const int64_t sheets = int64_t(d.ColourChart) + int64_t(d.MonochromeChart) +
                           int64_t(d.BackStitches && !source.BackStitches.empty());
    // The front sheet, the contents, the fabric details and the mock-up take a few pages each.
    constexpr int64_t FewPages = 16;
    ListForecast f;
    f.ChartPages = sheets * chartPages;
    const int keyRows = PDFKeyRowsPerPage(settings.PDFPage, d, settings.PrintCountText);
    if (d.DetailedKey)
        f.KeyPages = CountPDFKeyPages(settings.PDFPage, source, settings.PrintCountText);
    keypagelayout& info = f.Info;
    if (d.StitchInfo)
        f.InfoPages = MostStitchInfoPages(source, settings.PDFPage, grid, info);
    f.Pages = FewPages + f.ChartPages + f.KeyPages + f.InfoPages;
    // The symbols, and the front sheet's picture, the mock-up, the tick,
    // the cross and the empty cell.
    f.Images = PDFSymbolImages::MostImages(source, grid, selected) + 8;
    constexpr int64_t Fonts = 16, Links = 64;
    const int64_t objects = 5 + 2 * f.Pages + f.Images + Fonts + Links;

    const PageItemBytes item = MeasurePageItems(settings.PDFPage, d, 25.4 / PDFWholeChartCount(settings.PrintCountText),
                                                4 * n + 16);
    const int64_t sheetCells = int64_t(grid.StitchesAcross) * grid.StitchesDown;
    const int64_t gridLines = int64_t(grid.StitchesAcross) + grid.StitchesDown + 2;
    const int64_t chartPage = sheetCells * item.Image + gridLines * (item.Line + item.Text) +
                              (grid.ShowSimpleKey ? n * (item.Image + item.Text) : 0) +
                              int64_t(source.BackStitches.size()) * (2 * item.Line + item.Text);
    const int64_t keyPage = int64_t(keyRows) * (item.Image + 5 * item.Text);
    const int64_t infoPage = int64_t(info.RowsPerPage) * (item.Image + (3 + int64_t(info.ColumnsPerPage)) * item.Text);
    const int64_t drawing = 2 * std::max({chartPage, keyPage, infoPage}) + (int64_t(64) << 10);

    f.Bytes = 2 * (objects * int64_t(sizeof(objectlist)) + f.Pages * int64_t(sizeof(pagelist)) +
                   f.Images * int64_t(sizeof(imagelist)) + Fonts * int64_t(sizeof(resourcelist)) +
                   (f.Images + Fonts + Links) * int64_t(sizeof(resource))) +
              drawing + n * int64_t(sizeof(std::array<int32_t, 4>));
    return f;
}

// A document whose lists, beside all the memory account holds now (the
// chart's pictures and key, the high-resolution, fabric and editor
// pictures), would pass the budget is not begun, and the user is told why.
bool ListsFit(const DocumentSource& source, const ListForecast& lists)
{
    const int64_t held = platform::MemoryHeld();
    // A few pages' lists are never refused: a chart kept whole may itself
    // hold the whole budget, and its PDF of a page or two costs next to nothing.
    constexpr int64_t fewPagesLists = int64_t(64) << 20;
    if (held + lists.Bytes <= platform::PictureMemoryBudget || lists.Bytes <= fewPagesLists)
        return true;
    // The advice names the sections that make the pages, so the user knows which to leave out.
    const int64_t colours = int64_t(source.UsedThreads.size());
    QString advice;
    if (lists.InfoPages >= lists.Pages / 2)
        advice = QString("The stitch information of its %1 colours takes %2 of those pages, for every chart page "
                         "whichever pages are chosen: untick \"Stitch Info for each Chart Page\", or convert the "
                         "chart to fewer colours, to write its PDF.")
                     .arg(colours)
                     .arg(lists.InfoPages);
    else if (lists.KeyPages >= lists.Pages / 2)
        advice = QString("The detailed key of its %1 colours takes %2 of those pages: untick \"Detailed Key\", or "
                         "convert the chart to fewer colours, to write its PDF.")
                     .arg(colours)
                     .arg(lists.KeyPages);
    else if (lists.ChartPages >= lists.Pages / 2)
        advice = QString("Its chart sheets take %1 of those pages: choose a single chart page or fewer chart "
                         "sections to write its PDF.")
                     .arg(lists.ChartPages);
    else
        advice = "Choose a single chart page, or convert the chart to fewer colours, to write its PDF.";
    platform::MessageBox(
        QString("This PDF file cannot be written beside this chart of %1 x %2 stitches and %3 colours: the lists of "
                "its %4 pages and %5 symbol images need %6 MB, and the chart's pictures and key already hold %7 MB "
                "of the %8 MB a chart may take.\n\n%9")
            .arg(source.ChartWidth())
            .arg(source.ChartHeight())
            .arg(source.UsedThreads.size())
            .arg(lists.Pages)
            .arg(lists.Images)
            .arg(lists.Bytes >> 20)
            .arg(held >> 20)
            .arg(platform::PictureMemoryBudget >> 20)
            .arg(advice),
        "PDF File", platform::MB_OK | platform::MB_ICONWARNING);
    return false;
}

// The rows of a large picture deflated as a sample of it.
constexpr int PictureSampleRows = 256;

double SteadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A copy of the chart view that reads `definition`, its key `usedThreads`
// and `keyXRef` (which it reads where they lie: they outlive it).
DocumentSource ViewReading(const DocumentSource& source, const printout& definition,
                           const std::vector<DMCColourData>& usedThreads, const std::vector<BlendXRef>& keyXRef)
{
    DocumentSource view(source.ChartPicture, usedThreads, source.SymbolMap, source.BackStitches, keyXRef,
                        source.RangeThreads, source.RangeBlends, definition);
    static_cast<ChartChoices&>(view) = source;
    view.RangeTitle = source.RangeTitle;
    view.UseBlends = source.UseBlends;
    view.FabricInKey = source.FabricInKey;
    view.Complexity = source.Complexity;
    view.CellSize = source.CellSize;
    return view;
}

// A copy of the chart view that reads `definition`.
DocumentSource ViewReading(const DocumentSource& source, const printout& definition)
{
    return ViewReading(source, definition, source.UsedThreads, source.KeyXRef);
}

// Times sample pages written as the document writes them. Each is written
// twice and more: the first time draws the symbol pictures the page places
// and measures what the document measures once (the key's widest texts),
// the times after only place them, until they take long enough to be read.
class PageTimer {
public:
    PageTimer(TPDFObject& pdf, const std::function<double()>& clock) : pdf_(pdf), clock_(clock) {}

    // The seconds of one such page.
    double Time(const std::function<void()>& writePage)
    {
        const size_t before = pdf_.Images.size();
        double start = clock_();
        writePage();
        const double first = clock_() - start;
        drawn_ += int64_t(pdf_.Images.size() - before);
        constexpr double ReadableSeconds = 0.02;
        constexpr int MostTimes = 16;
        int times = 0;
        double again = 0;
        start = clock_();
        do {
            writePage();
            ++times;
            again = clock_() - start;
        } while (again < ReadableSeconds && times < MostTimes);
        const double page = again / times;
        firstTimes_ += std::max(0.0, first - page);
        return page;
    }
    // The seconds of one symbol picture drawn and written: those of entries
    // spread over the key that no page timed has drawn, each timed alone.
    double ImageSeconds(PDFSymbolImages& symbols, int entries, int variant)
    {
        constexpr int Samples = 32;
        double seconds = 0;
        int timed = 0;
        for (int k = 0; k < std::min(entries, Samples); ++k) {
            const int e = int(int64_t(k) * entries / std::min(entries, Samples));
            if (size_t(e) >= symbols.SymbolImages.size() || symbols.SymbolImages[size_t(e)][size_t(variant)] != 0)
                continue;
            const double start = clock_();
            symbols.Image(pdf_, e, variant);
            seconds += clock_() - start;
            ++timed;
        }
        return timed > 0 ? seconds / timed : 0;
    }
    // What the first writes took beyond the pages written again and the
    // pictures they drew: what the document does once.
    double OnceSeconds(double imageSeconds) const
    {
        return std::max(0.0, firstTimes_ - double(drawn_) * imageSeconds);
    }

private:
    TPDFObject& pdf_;
    const std::function<double()>& clock_;
    double firstTimes_ = 0;
    int64_t drawn_ = 0;
};

// How long writing the document takes, from a sample of its writing timed
// on this machine as it is now: the front sheet's picture as a sample of its
// rows deflated; the mock-up's (`mockupSeconds`) as its caller timed it; the
// middle page of each chart section, the first page of the detailed key and
// of the stitch information written to no file, each for as many pages as
// its section has, and what their first writing took beyond that once; and
// each symbol picture the document makes as a sample of them took. The
// pages of other kinds, a few of them, take next to nothing.
double WritingSeconds(const printout& definition, const DocumentSource& source, const PDFDocumentSettings& settings,
                      const pagegrid& grid, int selected, const ListForecast& lists, double mockupSeconds)
{
    const std::function<double()> clock =
        settings.SampleClock ? settings.SampleClock : std::function<double()>(SteadySeconds);
    const printout& d = definition;
    double seconds = d.Mockup ? mockupSeconds : 0;
    if (d.FrontSheet)
        seconds += ForecastPDFPicture(settings.HighResPicture.Empty() ? source.ChartPicture : settings.HighResPicture,
                                      clock)
                       .Seconds;

    // The pages as the writer writes them: with the fonts it maps the definition's to.
    printout written = definition;
    written.ImageFont = PDFFontName(written.ImageFont);
    written.ChartCopyrightFont = PDFFontName(written.ChartCopyrightFont);
    written.ChartFont = PDFFontName(written.ChartFont);
    const DocumentSource view = ViewReading(source, written);
    TPDFObject pdf;
    pdf.OpenAfterClose = false;
    SetPDFPaper(pdf, settings.PDFPage);
    pdf.BeginCount();
    PDFDocument document(pdf, written, view, settings);
    document.Grid = grid;
    document.MakePDFSymbolImages();
    PageTimer timer(pdf, clock);

    const int64_t chartPages = selected > 0 ? 1 : int64_t(grid.PagesAcross) * grid.PagesDown;
    // The middle page is a whole one where the chart has pages on every side of it.
    const int middle = selected > 0 ? selected : (grid.PagesDown / 2) * grid.PagesAcross + grid.PagesAcross / 2 + 1;
    document.Settings.SelectedPage = middle;
    for (const bool colour : {true, false})
        if (colour ? d.ColourChart : d.MonochromeChart) {
            document.Source.PrintColour = colour;
            seconds += double(chartPages) * timer.Time([&] { document.WritePDFChartSheets(); });
        }
    if (d.BackStitches && !source.BackStitches.empty()) {
        document.Source.PrintColour = true;
        const int row = (middle - 1) / grid.PagesAcross, column = (middle - 1) % grid.PagesAcross;
        seconds += double(chartPages) * timer.Time([&] {
            document.WritePDFBackStitchSheets(row, column, grid.StitchesAcross, grid.StitchesDown,
                                              d.LabelBackStitches);
        });
    }
    // The first pages of the key and of the stitch information are written
    // from the key's first entries alone: the widths of a key of a million
    // names, measured once for the whole document, would hold as much
    // memory as the sample means to spare.
    const int keyRows = std::max(PDFKeyRowsPerPage(settings.PDFPage, written, settings.PrintCountText),
                                 std::max(1, lists.Info.RowsPerPage));
    const size_t sampled = std::min(view.UsedThreads.size(), size_t(keyRows) + 8);
    const std::vector<DMCColourData> firstEntries(view.UsedThreads.begin(), view.UsedThreads.begin() + sampled);
    const std::vector<BlendXRef> firstXRef(view.KeyXRef.begin(),
                                           view.KeyXRef.begin() + std::min(view.KeyXRef.size(), sampled));
    const DocumentSource keyView = ViewReading(view, written, firstEntries, firstXRef);
    PDFDocument keyDocument(pdf, written, keyView, settings);
    keyDocument.Grid = grid;
    if (d.DetailedKey || d.StitchInfo)
        keyDocument.MakePDFSymbolImages();
    if (d.DetailedKey && lists.KeyPages > 0)
        seconds += double(lists.KeyPages) *
                   timer.Time([&] { keyDocument.WritePDFDetailedKey(0, PDFDocument::KeyRowGap); });
    if (d.StitchInfo && !view.UsedThreads.empty()) {
        // The table's first page, each count its entry's stitches shared among the chart pages.
        keypagelayout& k = keyDocument.Tables.KeyLayout;
        k = lists.Info;
        const int allChartPages = std::max(1, grid.PagesAcross * grid.PagesDown);
        const int rows = std::max(1, k.RowsPerPage), columns = std::max(1, k.ColumnsPerPage);
        k.ChartPages = allChartPages;
        k.PagesAcross = PagesFor(allChartPages, columns);
        const int first = FirstStitchInfoEntry(view);
        const int entries = std::min(int(keyView.UsedThreads.size()), first + rows);
        std::vector<int32_t> rowStarts(size_t(entries) + 1, 0);
        std::vector<PageStitchTable::PageCount> counts;
        for (int e = 0; e < entries; ++e) {
            if (e >= first)
                for (int p = 0; p < std::min(columns, allChartPages); ++p)
                    counts.push_back({p, std::max(1, StitchedCount(view, e) / allChartPages)});
            rowStarts[size_t(e) + 1] = int32_t(counts.size());
        }
        keyDocument.Tables.PageStitchCounts =
            PageStitchTable(entries, allChartPages, std::move(rowStarts), std::move(counts));
        const int64_t down = PagesFor(int(view.UsedThreads.size()), rows) +
                             (view.UseBlends ? PagesFor(CountThreadRows(view), rows) : 0);
        seconds += double(down * k.PagesAcross) * timer.Time([&] { keyDocument.WritePDFStitchInfo(0); });
    }
    keyDocument.FreePDFSymbolImages();
    // The pictures in the variant most sections place: the colour symbols but
    // for a monochrome chart alone.
    const int variant = d.ColourChart || d.BackStitches || d.DetailedKey || d.StitchInfo
                            ? PDFSymbolImages::ColourEdged
                            : PDFSymbolImages::MonochromeEdged;
    const double image = timer.ImageSeconds(document.Symbols, int(view.UsedThreads.size()), variant);
    seconds += double(lists.Images) * image + timer.OnceSeconds(image);
    pdf.CancelDoc();
    document.FreePDFSymbolImages();
    return seconds;
}

// A chart of millions of stitches, or a key of many thousand colours (a
// photograph left unconverted), makes a file of gigabytes when every page of
// it is written: the user is told its size, and how long it takes, before
// anything is written, and may keep to fewer pages.
bool LargeFileAccepted(const printout& definition, const DocumentSource& source, const PDFDocumentSettings& settings,
                       const pagegrid& grid, int selected, const ListForecast& lists,
                       const PDFPictureForecast& mockup)
{
    const int64_t bytes = MostDocumentBytes(definition, source, settings, grid, selected, mockup.Bytes);
    if (bytes <= LargeFileBytes)
        return true;
    const double seconds = WritingSeconds(definition, source, settings, grid, selected, lists, mockup.Seconds);
    const QString text = QString("This PDF file would take about %1 GB: its chart has %2 x %3 stitches and its "
                                 "key %4 colours.\nWriting it takes %5; Cancel stops it.\nFewer sections or a "
                                 "single chart page chosen, or a picture converted to fewer colours, makes a smaller "
                                 "file.\n\nSave it all the same?")
                             .arg(double(bytes) / 1e9, 0, 'f', 1)
                             .arg(source.ChartWidth())
                             .arg(source.ChartHeight())
                             .arg(source.UsedThreads.size())
                             .arg(WritingTimeText(seconds));
    return platform::MessageBox(text, "Large PDF File", platform::MB_YESNO | platform::MB_ICONWARNING) ==
           platform::IDYES;
}

// Runs the main window's end of the sections on every way out.
class SectionsEnd {
public:
    explicit SectionsEnd(const std::function<void()>& end) : end_(end) {}
    ~SectionsEnd()
    {
        if (end_)
            end_();
    }
    SectionsEnd(const SectionsEnd&) = delete;
    SectionsEnd& operator=(const SectionsEnd&) = delete;

private:
    const std::function<void()>& end_;
};

} // namespace

QString WritingTimeText(double seconds)
{
    if (seconds < 60)
        return "under a minute";
    const int minutes = int(std::lround(seconds / 60));
    if (minutes < 2)
        return "about a minute";
    if (minutes < 120)
        return QString("about %1 minutes").arg(minutes);
    return QString("about %1 hours").arg(int(std::lround(minutes / 60.0)));
}

namespace {

// The rows of a large picture spread over its height, or the picture itself.
platform::Bitmap SampleRows(const platform::Bitmap& picture)
{
    if (picture.Height() <= PictureSampleRows)
        return picture;
    platform::Bitmap rows(picture.Width(), PictureSampleRows);
    for (int r = 0; r < PictureSampleRows; ++r)
        std::copy_n(picture.ScanLine(int(int64_t(r) * picture.Height() / PictureSampleRows)), picture.Width(),
                    rows.ScanLine(r));
    return rows;
}

} // namespace

int64_t PDFPictureFileBytes(const platform::Bitmap& picture)
{
    return ForecastPDFPicture(picture, [] { return 0.0; }).Bytes;
}

PDFPictureForecast ForecastPDFPicture(const platform::Bitmap& picture, const std::function<double()>& clock)
{
    const std::function<double()> now = clock ? clock : std::function<double()>(SteadySeconds);
    const platform::Bitmap rows = SampleRows(picture);
    // The rows deflated stand for all of them, in the file and in the time.
    const double scale = double(std::max(1, picture.Height())) / std::max(1, rows.Height());
    const double start = now();
    const int64_t bytes = TPDFObject::ImageObjectBytes(rows);
    PDFPictureForecast forecast;
    forecast.Seconds = (now() - start) * scale;
    forecast.Bytes = picture.Height() <= PictureSampleRows ? bytes : bytes * picture.Height() / PictureSampleRows;
    return forecast;
}

int64_t PDFDocumentFileBytes(const printout& definition, const DocumentSource& source,
                             const PDFDocumentSettings& settings, int64_t mockupFileBytes)
{
    const pagegrid grid =
        LayoutPDFPages(definition, settings.PDFPage, source, settings.PrintCountText, settings.MultiplesOfTen);
    const int selected = settings.SelectedPage <= grid.PagesDown * grid.PagesAcross ? settings.SelectedPage : 0;
    return MostDocumentBytes(definition, source, settings, grid, selected, mockupFileBytes);
}

double PDFDocumentWritingSeconds(const printout& definition, const DocumentSource& source,
                                 const PDFDocumentSettings& settings, double mockupSeconds)
{
    const pagegrid grid =
        LayoutPDFPages(definition, settings.PDFPage, source, settings.PrintCountText, settings.MultiplesOfTen);
    const int selected = settings.SelectedPage <= grid.PagesDown * grid.PagesAcross ? settings.SelectedPage : 0;
    const ListForecast lists = ForecastLists(definition, source, settings, grid, selected);
    return WritingSeconds(definition, source, settings, grid, selected, lists, mockupSeconds);
}

bool PDFDocumentSizeAccepted(const printout& definition, const DocumentSource& source,
                             const PDFDocumentSettings& settings, const PDFPictureForecast& mockup)
{
    if (!AnySection(definition))
        return true;
    const pagegrid grid =
        LayoutPDFPages(definition, settings.PDFPage, source, settings.PrintCountText, settings.MultiplesOfTen);
    const int selected = settings.SelectedPage <= grid.PagesDown * grid.PagesAcross ? settings.SelectedPage : 0;
    const ListForecast lists = ForecastLists(definition, source, settings, grid, selected);
    return ListsFit(source, lists) && LargeFileAccepted(definition, source, settings, grid, selected, lists, mockup);
}

int64_t PDFWriterListBytes(const printout& definition, const DocumentSource& source,
                           const PDFDocumentSettings& settings)
{
    const pagegrid grid =
        LayoutPDFPages(definition, settings.PDFPage, source, settings.PrintCountText, settings.MultiplesOfTen);
    const int selected = settings.SelectedPage <= grid.PagesDown * grid.PagesAcross ? settings.SelectedPage : 0;
    return ForecastLists(definition, source, settings, grid, selected).Bytes;
}

PDFDocumentResult WritePDFDocument(const QString& fileName, printout& definition, const DocumentSource& source,
                                   const PDFDocumentSettings& settings, const PDFDocumentEvents& events)
{
    PDFDocumentResult result;
    result.PrintColour = source.PrintColour;
    if (&source.Definition != &definition)
        throw std::invalid_argument("The chart view must read the definition being written");

    if (AnySection(definition) && !settings.SizeAccepted &&
        !PDFDocumentSizeAccepted(definition, source, settings,
                                 ForecastPDFPicture(settings.MockupPicture, settings.SampleClock)))
        return result;

    TPDFObject pdf;
    pdf.OpenAfterClose = false;
    pdf.Title = definition.Title;
    pdf.Author = definition.ChartCopyright;
    pdf.Creator = "Ostravellinor Cross Stitch Chart Creator";
    pdf.Subject = platform::StoredText("Cross Stitch Chart of " + platform::TextFromStored(definition.Title));
    pdf.Keywords = "Cross Stitch Chart Pattern";
    SetPDFPaper(pdf, settings.PDFPage);

    const bool existed = QFileInfo::exists(fileName);
    if (!pdf.BeginDoc(fileName)) {
        // A file another program changed, kept at the user's word: nothing failed.
        if (pdf.ErrorText == platform::KeptChangedFileReason())
            return result;
        ReportFailure(platform::WithWriteFailure(existed ? "Sorry, the PDF file could not be over-written.\nPlease "
                                                           "check whether it is in use, or whether it is read-only."
                                                         : NotCreated,
                                                 fileName, pdf.ErrorText));
        return result;
    }

    definition.ImageFont = PDFFontName(definition.ImageFont);
    definition.ChartCopyrightFont = PDFFontName(definition.ChartCopyrightFont);
    definition.ChartFont = PDFFontName(definition.ChartFont);

    PDFDocument document(pdf, definition, source, settings);
    bool ended = false;
    try {
        document.MakePDFSymbolImages();
        result.PrintColour = document.Source.PrintColour;
        if (AnySection(definition)) {
            result.SectionsWritten = true;
            const SectionsEnd end(events.SectionsEnd);
            if (events.SectionsStart)
                events.SectionsStart();
            if (events.Progress)
                events.Progress("Calculating Numbers of Sheets");
            document.Prepare();
            document.WriteSections(events.Progress);
            result.PrintColour = document.Source.PrintColour;
        }
        // The document's last objects are written inside the run too: the
        // user's Cancel may come while they are.
        ended = pdf.EndDoc();
    } catch (...) {
        // The partly written document is dropped; the old file stays as it was.
        pdf.CancelDoc();
        throw;
    }

    if (!ended) {
        if (pdf.ErrorText == platform::KeptChangedFileReason())
            return result;
        ReportFailure(platform::WithWriteFailure(NotCreated, fileName, pdf.ErrorText));
        return result;
    }
    result.Written = true;
    if (events.Written)
        events.Written();
    platform::OpenDocument(fileName);
    document.FreePDFSymbolImages();
    return result;
}
