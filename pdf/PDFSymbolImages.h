#pragma once
// The chart symbols of one PDF document: each key entry's cell rendered once
// per variant into a small square picture, written into the file as an image
// object and placed by reference wherever a page shows it; and the thick tick
// and cross of the table of threads used on each page. A symbol image is
// drawn, numbered and written the first time a page places it, so a file
// holds the images of its pages and no more, and the writer keeps nothing of
// an image no page has asked for: one chart page of a photograph's key of a
// hundred thousand colours holds the symbols of that page's cells.
#include "document/DocumentSource.h"
#include "document/PageGrid.h"
#include "platform/MemoryAccount.h"
#include <array>
#include <cstdint>
#include <string>
#include <vector>

class TPDFObject;

class PDFSymbolImages {
public:
    enum Variant : int { ColourEdged = 0, Colour = 1, MonochromeEdged = 2, Monochrome = 3 };

    // Side of an image in pixels: dpi div the printed chart count (a whole
    // number, 10 when none); never less than one pixel.
    static int ImageSide(int dpi, const std::string& printCountText);

    // The bytes of the file the symbol images of a document take: each image
    // its sections may place written once, deflated as the largest of a
    // sample of the key's symbols is. The chart sheets of one page (1 on)
    // place no more images than the page has cells.
    static int64_t FileBytes(const DocumentSource& source, const pagegrid& grid, int selectedPage, int dpi,
                             const std::string& printCountText);
    // How many symbol images that is.
    static int64_t MostImages(const DocumentSource& source, const pagegrid& grid, int selectedPage);

    // Chooses the variants the definition's sections need: the colour
    // variants for the colour chart, the back stitches, the detailed key and
    // the stitch information; the monochrome variants for the monochrome
    // chart or a monochrome key. Their images are numbered as pages place
    // them. Writes the tick and cross in blend mode with the stitch
    // information. The fabric's images show the empty cell while the
    // background is not stitched. `source`'s key and symbols are read again as
    // pages ask for images, until Free.
    // Returns true when any symbol image was made: the chart's "Print in
    // Colour" is then left ticked.
    bool Make(TPDFObject& pdf, const DocumentSource& source, int dpi, const std::string& printCountText);
    // Forgets every image of the document.
    void Free();

    // The image of key entry `entry` in a variant, written into the document
    // the first time it is asked for; 0 when the sections need no such
    // variant or the entry is outside the key.
    int32_t Image(TPDFObject& pdf, int entry, int variant);
    // An empty cell for a chart colour that no key entry has; written the
    // first time it is asked for.
    int32_t EmptyCell(TPDFObject& pdf);

    // Each key entry's image object in each variant; 0 until written. As
    // long as the key, and on the memory account while it is held.
    std::vector<std::array<int32_t, 4>> SymbolImages;
    platform::MemoryMeter SymbolImagesMemory{
        [this] { return int64_t(SymbolImages.capacity() * sizeof(SymbolImages.front())); }};
    int32_t Tick = 0;
    int32_t Cross = 0;

private:
    std::array<bool, 4> variants_{};   // the variants the sections place
    int side_ = 1;
    int32_t emptyCell_ = 0;
    const std::vector<DMCColourData>* usedThreads_ = nullptr;
    const std::vector<symboltoglyphxref>* symbolMap_ = nullptr;
    bool background_ = true;   // the first entry is stitched, not an empty cell
};
