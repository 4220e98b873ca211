#pragma once
// The fabric details page: fabric count and type, how the stitches are made,
// the finished size, the smallest fabric, the fabric colour, the number of
// colours, the complexity with its thread safety margin, the statistics of the
// 10 x 10 stitch squares and a graph of how their colour counts spread.
#include "document/DocumentSource.h"
#include "document/Graph.h"
#include "platform/Canvas.h"
#include <functional>
#include <string>
#include <vector>

// One text of the page on text line `Line` (from 1).
struct FabricDetailsText {
    enum Column { Label, Second, Value };
    int Line = 1;
    Column Place = Label;
    std::string Text;       // as platform::StoredText stores it: the range's title in any script
    bool Heading = false;   // "Fabric Details": bold and underlined
    bool Note = false;      // GraphLeftOutText: written only where the graph has no room
};

// The square statistics of the chart, as the complexity analysis leaves them.
struct ComplexityFigures {
    complexityresult Stats;
    std::vector<int32_t> Histogram;   // squares by their number of colours, 0 to 100
    int32_t Samples = 0;              // squares holding at least one colour
};

// "25.4cm (10 Inches, 140 Stitches) Wide." and the like for `stitches`
// across (`wide`) or down at the fabric count of the source; the minimum
// fabric adds 5 inches (10 when stitching over two).
std::string PictureSizeText(int stitches, const DocumentSource& source, bool wide);
std::string MinimumFabricText(int stitches, const DocumentSource& source, bool wide);

// Every text of the page in order. `floss` is the number of range threads
// the chart uses (blend mode).
std::vector<FabricDetailsText> FabricDetailsTexts(const DocumentSource& source, const complexityresult& stats,
                                                   int floss);

// A text of the page where it is written: at `X`, on text line `Line`.
struct PlacedFabricText {
    double X = 0;
    int Line = 1;
    std::string Text;
    bool Heading = false;
    bool Note = false;
};

// The page's texts kept between their columns and `right`, in the unit of
// `width` (the width of a text, bold and underlined for the heading). A text
// that would pass `right` is broken between words, within a word only where
// the word alone is too wide, and goes on over the next lines at its column;
// the texts after it move down as many lines. A value column too near
// `right` to hold a few letters starts its text on the next line at the
// label column. A label beside a value keeps to the room before the value's
// column in the same way, so that a long range title never runs into it.
std::vector<PlacedFabricText> PlaceFabricDetailsTexts(const std::vector<FabricDetailsText>& texts, double labelX,
                                                      double secondX, double valueX, double right,
                                                      const std::function<double(const std::string&, bool)>& width);

// The page's texts placed at the largest font size, from `largest` down to
// LeastFittedSize(largest), at which their last line `fits` (given that line and the pitch between
// lines); the columns start at `left` and are measured by `width` at the
// size `setSize` sets, as is the `pitch`.
struct FittedFabricTexts {
    std::vector<PlacedFabricText> Placed;
    double Pitch = 0;
    int Last = 1;
};
FittedFabricTexts FitFabricDetailsTexts(const std::vector<FabricDetailsText>& texts, int largest, double left,
                                        double right, const std::function<void(int)>& setSize,
                                        const std::function<double(const std::string&, bool)>& width,
                                        const std::function<double()>& pitch,
                                        const std::function<bool(int, double)>& fits);

// The smallest graph box, in millimetres, that holds the complexity graph's
// title, axis titles and numbers with room for its line: a page that leaves
// less below its texts has no graph.
inline constexpr double LeastGraphWidthMm = 60;
inline constexpr double LeastGraphHeightMm = 45;

// The least side, in millimetres, of the plot a complexity graph keeps once
// its title, axis titles and numbers have their room in its box.
inline constexpr double LeastGraphPlotMm = 15;

// Whether `graph`, sized and styled for a box of `widthMm` x `heightMm`,
// keeps its plot LeastGraphPlotMm a side in it: the one rule for the printed
// page and the PDF, which otherwise leave the graph out.
bool GraphKeepsItsPlot(TGraphObject& graph, double widthMm, double heightMm);

// What the page says, a line below its texts, where it has no room for the
// graph of a chart that has one.
inline constexpr const char* GraphLeftOutText = "The complexity graph is left out: this page has no room for it.";

// The page's texts with GraphLeftOutText (a Note) after them when `graph`:
// the texts are fitted with room for it.
std::vector<FabricDetailsText> WithGraphNote(std::vector<FabricDetailsText> texts, bool graph);
// The last line of the placed texts that are no note.
int LastTextLine(const std::vector<PlacedFabricText>& placed);

// Draws the page. `screenHiThere` is the width of "Hi There" on the main
// window's screen canvas: the graph's fonts and pens scale by this canvas's
// text width over it (0 keeps them unscaled). Every text and the graph lie
// within the margins: the texts are broken to the right margin, and where
// they would pass the bottom margin they are set a point smaller, and
// smaller again, down to the least fitted size. A graph the page has no room
// for is said to be left out. Returns the last text line.
int DrawFabricDetails(platform::Canvas& canvas, int pageWidth, int pageHeight, const DocumentSource& source,
                      const ComplexityFigures& figures, int screenHiThere);
