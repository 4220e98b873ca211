/*
 * Draws chart symbols as square bitmaps and adds each to the PDF at most once per entry and
 * variant. Make chooses the variants and sizes an empty table; Image fills a slot on first request
 * and afterwards returns the stored object number, with 0 meaning no image. MostImages and
 * FileBytes estimate the cost beforehand without touching that state.
 */
#include "pdf/PDFSymbolImages.h"
#include "pdf/PDFDocumentLayout.h"
#include "pdf/PDFUnit.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "symbols/SymbolCells.h"
#include "symbols/SymbolShape.h"
#include <algorithm>

namespace {

constexpr int TickShape = 600;
constexpr int CrossShape = 601;

} // namespace

// The division drops the remainder: 300 dpi at a count of 14 gives 21 pixels. The lower bound of 1
// keeps the bitmap from having no size.
int PDFSymbolImages::ImageSide(int dpi, const std::string& printCountText)
{
    return std::max(1, dpi / PDFWholeChartCount(printCountText));
}

int64_t PDFSymbolImages::MostImages(const DocumentSource& source, const pagegrid& grid, int selectedPage)
{
    const printout& d = source.Definition;
    const int64_t n = int64_t(source.UsedThreads.size());
    // One page cannot show more different symbols than it has cells, so 3000 threads on a 40 by 50
    // page count as 2000. The cast comes before the product to keep it in 64 bits.
    const int64_t chart =
        selectedPage > 0 ? std::min(n, int64_t(grid.StitchesAcross) * grid.StitchesDown) : n;
    const int64_t simpleKey = grid.ShowSimpleKey ? n : 0;
    const bool key = d.DetailedKey || d.StitchInfo;
    // The terms are colour chart, colour key, monochrome chart and monochrome key. With 50
    // threads, only a colour chart and the simple key shown, that is 50 + 50 + 0 + 0 = 100.
    return (d.ColourChart || d.BackStitches ? chart : 0) +
           (key && !d.MonochromeKey ? n : d.ColourChart ? simpleKey : 0) + (d.MonochromeChart ? chart : 0) +
           (key && d.MonochromeKey ? n : d.MonochromeChart ? simpleKey : 0);
}

int64_t PDFSymbolImages::FileBytes(const DocumentSource& source, const pagegrid& grid, int selectedPage, int dpi,
                                   const std::string& printCountText)
{
    const int64_t images = MostImages(source, grid, selectedPage);
    const size_t entries = source.UsedThreads.size();
    if (images == 0 || entries == 0)
        return 0;
    // The symbols of entries spread over the key, in colour and in black and
    // white, with and without the chart's cell edges.
    constexpr size_t Samples = 16;
    const int side = ImageSide(dpi, printCountText);
    platform::Bitmap cell(side, side);
    int64_t largest = 0;
    for (size_t k = 0; k < std::min(entries, Samples); ++k) {
        // Spaces the samples evenly: 100 entries give 0, 6, 12 and so on up to 93, while 16 or
        // fewer are all measured.
        const int entry = int(k * entries / std::min(entries, Samples));
        for (const bool colour : {true, false})
            for (const bool edged : {false, true}) {
                {
                    platform::Canvas canvas(cell);
                    DrawChartSymbol(canvas, 0, 0, side, entry, edged,
                                    ChartSymbolSource{source.UsedThreads, source.SymbolMap, colour, false});
                }
                largest = std::max(largest, TPDFObject::ImageObjectBytes(cell));
            }
    }
    return images * largest;
}

bool PDFSymbolImages::Make(TPDFObject& pdf, const DocumentSource& source, int dpi, const std::string& printCountText)
{
    const printout& d = source.Definition;
    Free();
    side_ = ImageSide(dpi, printCountText);

    // Only pointers are kept, so the source must outlive every later call to Image, until Free or
    // the next Make.
    usedThreads_ = &source.UsedThreads;
    symbolMap_ = &source.SymbolMap;
    background_ = source.Background;
    const bool colour = d.ColourChart || d.BackStitches || d.DetailedKey || d.StitchInfo;
    const bool monochrome = d.MonochromeChart || d.MonochromeKey;
    // MonochromeKey alone does not count here; the table then stays empty and Image returns 0.
    const bool any = colour || d.MonochromeChart;
    if (any) {
        variants_[ColourEdged] = variants_[Colour] = colour;
        variants_[MonochromeEdged] = variants_[Monochrome] = monochrome;
        // Only the table of what is written: no image is given its object
        // before a page places it, so a key of millions of colours costs
        // nothing per colour until its symbols are drawn.
        SymbolImages.assign(source.UsedThreads.size(), {0, 0, 0, 0});
    }
    if (source.UseBlends && d.StitchInfo) {
        platform::Bitmap cell(side_, side_);
        const auto shape = [&](int number) {
            {
                platform::Canvas canvas(cell);
                DrawSymbolShape(canvas, 0, 0, side_, number, false, 0x000000, 0xFFFFFF);
            }
            return pdf.AddImage(cell);
        };
        Tick = shape(TickShape);
        Cross = shape(CrossShape);
    }
    return any;
}

void PDFSymbolImages::Free()
{
    // Swapping with an empty vector gives the memory back, which clear would not do.
    std::vector<std::array<int32_t, 4>>().swap(SymbolImages);
    variants_ = {};
    Tick = Cross = 0;
    emptyCell_ = 0;
    usedThreads_ = nullptr;
    symbolMap_ = nullptr;
}

int32_t PDFSymbolImages::Image(TPDFObject& pdf, int entry, int variant)
{
    if (entry < 0 || size_t(entry) >= SymbolImages.size() || variant < 0 || variant > 3 || !variants_[size_t(variant)])
        return 0;
    // A reference, so the assignment below fills the table slot itself.
    int32_t& image = SymbolImages[size_t(entry)][size_t(variant)];
    if (image != 0)
        return image;
    platform::Bitmap cell(side_, side_);
    {
        platform::Canvas canvas(cell);
        // Entry 0 is the background and is drawn as an empty cell when the background is off. The
        // test variant <= Colour needs both colour variants numbered below the monochrome ones.
        if (entry == 0 && !background_)
            DrawEmptyCell(canvas, 0, 0, side_);
        else
            DrawChartSymbol(canvas, 0, 0, side_, entry, variant == ColourEdged || variant == MonochromeEdged,
                            ChartSymbolSource{*usedThreads_, *symbolMap_, variant <= Colour, false});
    }
    image = pdf.AddImage(cell);
    return image;
}

// Needs the side set by Make, but not the table, so it works even when Make returned false.
int32_t PDFSymbolImages::EmptyCell(TPDFObject& pdf)
{
    if (emptyCell_ == 0) {
        platform::Bitmap cell(side_, side_);
        {
            platform::Canvas canvas(cell);
            DrawEmptyCell(canvas, 0, 0, side_);
        }
        emptyCell_ = pdf.AddImage(cell);
    }
    return emptyCell_;
}
