#include "pdf/PDFDocument.h"
#include "document/DefinePDF.h"
#include "document/PaperSize.h"
#include "pdf/PDFDocumentLayout.h"
#include "pdf/PDFUnit.h"
#include "conversion/Processors.h"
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
    keypagelayout info;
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
bool ListsFit(const printout& definition, const DocumentSource& source, const PDFDocumentSettings& settings)
{
    const pagegrid grid =
        LayoutPDFPages(definition, settings.PDFPage, source, settings.PrintCountText, settings.MultiplesOfTen);
    const int selected = settings.SelectedPage <= grid.PagesDown * grid.PagesAcross ? settings.SelectedPage : 0;
    const ListForecast lists = ForecastLists(definition, source, settings, grid, selected);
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

// A chart of millions of stitches, or a key of many thousand colours (a
// photograph left unconverted), makes a file of gigabytes when every page of
// it is written: the user is told its size before anything is written, and
// may keep to fewer pages.
bool LargeFileAccepted(const printout& definition, const DocumentSource& source, const PDFDocumentSettings& settings,
                       int64_t mockupBytes)
{
    const int64_t bytes = PDFDocumentFileBytes(definition, source, settings, mockupBytes);
    if (bytes <= LargeFileBytes)
        return true;
    const QString text = QString("This PDF file would take about %1 GB: its chart has %2 x %3 stitches and its "
                                 "key %4 colours.\nWriting it takes %5; Cancel stops it.\nFewer sections or a "
                                 "single chart page chosen, or a picture converted to fewer colours, makes a smaller "
                                 "file.\n\nSave it all the same?")
                             .arg(double(bytes) / 1e9, 0, 'f', 1)
                             .arg(source.ChartWidth())
                             .arg(source.ChartHeight())
                             .arg(source.UsedThreads.size())
                             .arg(WritingTimeText(bytes, conversion::ProcessorShare()));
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

QString WritingTimeText(int64_t bytes, double processorShare)
{
    // The writer, on a processor of its own, makes some 36 MB a second
    // (16.19 GB of stitch information took 445 s); it runs on one thread, so
    // a busy machine slows it by the share of a processor it gets.
    constexpr double BytesPerSecond = 36e6;
    const double seconds = double(bytes) / (BytesPerSecond * std::clamp(processorShare, 0.02, 1.0));
    if (seconds < 60)
        return "under a minute";
    const int minutes = int(std::lround(seconds / 60));
    if (minutes < 2)
        return "about a minute";
    if (minutes < 120)
        return QString("about %1 minutes").arg(minutes);
    return QString("about %1 hours").arg(int(std::lround(minutes / 60.0)));
}

int64_t PDFPictureFileBytes(const platform::Bitmap& picture)
{
    constexpr int SampledRows = 256;
    if (picture.Height() <= SampledRows)
        return TPDFObject::ImageObjectBytes(picture);
    platform::Bitmap rows(picture.Width(), SampledRows);
    for (int r = 0; r < SampledRows; ++r)
        std::copy_n(picture.ScanLine(int(int64_t(r) * picture.Height() / SampledRows)), picture.Width(),
                    rows.ScanLine(r));
    return TPDFObject::ImageObjectBytes(rows) * picture.Height() / SampledRows;
}

int64_t PDFDocumentFileBytes(const printout& definition, const DocumentSource& source,
                             const PDFDocumentSettings& settings, int64_t mockupFileBytes)
{
    const pagegrid grid =
        LayoutPDFPages(definition, settings.PDFPage, source, settings.PrintCountText, settings.MultiplesOfTen);
    const int selected = settings.SelectedPage <= grid.PagesDown * grid.PagesAcross ? settings.SelectedPage : 0;
    return MostDocumentBytes(definition, source, settings, grid, selected, mockupFileBytes);
}

bool PDFDocumentSizeAccepted(const printout& definition, const DocumentSource& source,
                             const PDFDocumentSettings& settings, int64_t mockupFileBytes)
{
    return !AnySection(definition) || (ListsFit(definition, source, settings) &&
                                       LargeFileAccepted(definition, source, settings, mockupFileBytes));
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
        !PDFDocumentSizeAccepted(definition, source, settings, PDFPictureFileBytes(settings.MockupPicture)))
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
