/*
 * Composes the texts of the fabric details page, fits them to the page and draws them with the
 * complexity graph below. FabricDetailsTexts gives each text a line number and a column, and
 * WithGraphNote adds a note to be shown where the graph is left out. FitFabricDetailsTexts tries
 * font sizes from the largest down, and at each one PlaceFabricDetailsTexts turns columns into
 * positions and breaks long texts, which pushes later lines down. DrawFabricDetails supplies the
 * measuring callbacks, so they all depend on the current font of its canvas.
 */
#include "document/FabricDetails.h"
#include "document/Graph.h"
#include "document/PageGrid.h"
#include "document/PageTables.h"
#include "document/TextPageRoom.h"
#include "platform/Ansi.h"
#include "platform/Numbers.h"
#include "platform/PathText.h"
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cmath>

namespace {

double FabricCount(const DocumentSource& source)
{
    // Returned as a double, so the callers' stitches / count is not cut to whole inches.
    int count = 0;
    if (!platform::TryStrToInt(source.FabricCountText, count) || count <= 0)
        count = 14;   // no fabric count chosen: the program's default count
    return count;
}

// Rounds to the nearest 1/scale, halves upwards: 3.937 with scale 100 becomes floor(394.2) / 100 =
// 3.94.
std::string Rounded(double value, double scale)
{
    return platform::FloatToStr(std::floor(value * scale + 0.5) / scale);
}

// Centimetres get one decimal and inches two. The tail has to close the bracket opened here.
std::string SizeText(double inches, const char* tail)
{
    return Rounded(inches * 2.54, 10) + "cm (" + Rounded(inches, 100) + tail;
}

} // namespace

std::string PictureSizeText(int stitches, const DocumentSource& source, bool wide)
{
    // 140 stitches at a count of 14 are 10 inches, which reads "25.4cm (10 Inches, 140 Stitches)
    // Wide."
    double inches = stitches / FabricCount(source);
    // HolesIndex 1 means stitching over two threads, so the picture takes twice the length.
    if (source.HolesIndex == 1)
        inches *= 2;
    // The pointer from c_str() stays valid because the temporary string lives until the whole
    // return expression has been evaluated.
    return SizeText(inches, (" Inches, " + std::to_string(stitches) + (wide ? " Stitches) Wide." : " Stitches) High."))
                                .c_str());
}

std::string MinimumFabricText(int stitches, const DocumentSource& source, bool wide)
{
    double inches = stitches / FabricCount(source) + 5;
    if (source.HolesIndex == 1)
        inches *= 2;
    return SizeText(inches, wide ? " Inches) Wide." : " Inches) High.");
}

// Texts are appended in rising line order, and those sharing a line stand next to each other.
// PlaceFabricDetailsTexts and WithGraphNote both depend on that order. `floss` is read only when
// blends are in use.
std::vector<FabricDetailsText> FabricDetailsTexts(const DocumentSource& source, const complexityresult& stats, int floss)
{
    using T = FabricDetailsText;
    std::vector<T> texts;
    int n = 1;
    // Captures n by reference, so a text lands on whatever line n holds at the call. Below, ++n
    // moves to the next line and n += 2 leaves a blank one between groups.
    const auto put = [&](T::Column place, const std::string& text) { texts.push_back({n, place, text, false}); };
    texts.push_back({1, T::Label, "Fabric Details", true});

    n += 2;
    put(T::Label, "Fabric Thread Count");
    put(T::Value, source.FabricCountText + " Stitches Per Inch");
    if (source.FabricTypeIndex > 0) {
        ++n;
        put(T::Label, "Fabric Type");
        // Any positive index other than 2 or 3 reads as Aida; an index of 0 or less leaves the
        // whole line out.
        put(T::Value, source.FabricTypeIndex == 2 ? "Evenweave" : source.FabricTypeIndex == 3 ? "Linen" : "Aida");
    }
    ++n;
    put(T::Value, source.StitchTotal + " Stitches total.");
    ++n;
    const int holes = source.HolesIndex;
    put(T::Value, "Stitched " + std::to_string(source.StrandsIndex + 1) + " threads over " + std::to_string(holes + 1) +
                      " (skipping " + std::to_string(holes) + " holes), " + source.StitchTypeText + ".");

    n += 2;
    put(T::Label, "Picture Size");
    put(T::Value, PictureSizeText(source.ChartWidth(), source, true));
    ++n;
    put(T::Value, PictureSizeText(source.ChartHeight(), source, false));
    n += 2;
    put(T::Label, "Minimum Fabric Size");
    put(T::Value, MinimumFabricText(source.ChartWidth(), source, true));
    ++n;
    put(T::Value, MinimumFabricText(source.ChartHeight(), source, false));

    if (!source.UsedThreads.empty()) {
        const DMCColourData& fabric = source.UsedThreads.front();
        // Takes two lines and leaves n on the second, so the caller moves n on before its next
        // group.
        const auto colourLines = [&] {
            put(T::Second, platform::StoredText(source.RangeTitle + " Colour Number"));
            put(T::Value, fabric.Number);
            ++n;
            put(T::Second, platform::StoredText(source.RangeTitle + " Colour Name"));
            put(T::Value, fabric.Name);
        };
        // Background takes precedence over FabricInKey. With neither set, the page says nothing
        // about a fabric colour.
        if (source.FabricInKey && !source.Background) {
            n += 2;
            put(T::Label, "Fabric");
            colourLines();
        } else if (source.Background) {
            n += 2;
            if (fabric.Name.find("Blend") != std::string::npos) {
                put(T::Label, "All fabric is covered by image, so colour not critical.");
            } else {
                put(T::Label, "Suggested Fabric, but as all the fabric is covered by the image, it is not critical.");
                ++n;
                colourLines();
            }
        }
    }

    n += 2;
    put(T::Label, "Number of Stitch Colours");
    // Without Background the first key entry is taken as the fabric and not counted: 12 entries
    // give 11 stitch colours, or 12 with Background.
    put(T::Value, std::to_string(int(source.UsedThreads.size()) - (source.Background ? 0 : 1)));
    if (source.UseBlends) {
        ++n;
        put(T::Value, "Made from " + std::to_string(floss) + " floss colours");
    }
    static const char* const classes[] = {"Low Complexity", "Medium Complexity", "Highly Complex",
                                          "Extremely Complex, may be unstitchable."};
    static const char* const margins[] = {"Thread Length Safety Margin = 1.5", "Thread Length Safety Margin = 2",
                                          "Thread Length Safety Margin = 3", "Thread Length Safety Margin = 5"};
    // A value outside 0 to 3 falls back to 0, which keeps the index inside both four-entry tables.
    const int c = source.Complexity >= 1 && source.Complexity <= 3 ? source.Complexity : 0;
    n += 2;
    put(T::Label, "Picture Complexity");
    put(T::Value, classes[c]);
    ++n;
    put(T::Value, margins[c]);
    ++n;
    put(T::Label, "Max. No. colours in 10 x 10 square");
    put(T::Value, std::to_string(stats.MaxColours) + " at X = " + std::to_string(stats.MaxX) + " Y = " +
                      std::to_string(stats.MaxY));
    ++n;
    put(T::Label, "Ave. No. colours in 10 x 10 square");
    put(T::Value, platform::FloatToStrF(stats.AverageColours, 1));
    // A minimum of 0 leaves this line out.
    if (stats.MinColours != 0) {
        ++n;
        put(T::Label, "Min. No. colours in 10 x 10 square");
        put(T::Value, std::to_string(stats.MinColours) + " at X = " + std::to_string(stats.MinX) + " Y = " +
                          std::to_string(stats.MinY));
    }
    return texts;
}

namespace {

// `text` (as platform::StoredText stores it) cut into lines no wider than
// `room`, each stored again: a title in another script is cut between
// letters, never inside a letter's bytes or between a letter and its marks,
// and every line keeps its own mark of how it is stored.
std::vector<std::string> BrokenLines(const std::string& text, double room,
                                     const std::function<double(const std::string&)>& width)
{
    const QString whole = platform::TextFromStored(text);
    // Measures the stored form, since that is what the width callback takes and what the finished
    // line will hold.
    const auto measure = [&](const QString& part) { return width(platform::StoredText(part)); };
    std::vector<std::string> lines;
    QString current;
    const auto cutLongWord = [&] {
        // A word wider than the room keeps as many letters a line as fit, one at least.
        while (measure(current) > room) {
            QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, current);
            const qsizetype first = letters.toNextBoundary();
            // A single letter wider than the room, or an empty text, cannot be cut further.
            // Returning here keeps the loop from running for ever.
            if (first <= 0 || first >= current.size())
                return;
            // The first letter is accepted unmeasured, so each pass removes something from current
            // and the loop ends.
            qsizetype fit = first;
            for (qsizetype next = letters.toNextBoundary(); next > 0 && next < current.size();
                 next = letters.toNextBoundary()) {
                if (measure(current.left(next)) > room)
                    break;
                fit = next;
            }
            lines.push_back(platform::StoredText(current.left(fit)));
            current.remove(0, fit);
        }
    };
    qsizetype start = 0;
    // With <= an empty text still makes one pass, and a text ending in a space keeps it as an
    // empty last word.
    while (start <= whole.size()) {
        qsizetype end = whole.indexOf(' ', start);
        if (end < 0)
            end = whole.size();
        const QString word = whole.mid(start, end - start);
        const QString joined = current.isEmpty() ? word : current + " " + word;
        // An empty current takes the word whatever its width; cutLongWord then shortens it if it
        // is too wide.
        if (current.isEmpty() || measure(joined) <= room) {
            current = joined;
        } else {
            lines.push_back(platform::StoredText(current));
            current = word;
        }
        cutLongWord();
        start = end + 1;
    }
    // Pushed even when empty, so the result has at least one line, which the line count in
    // PlaceFabricDetailsTexts relies on.
    lines.push_back(platform::StoredText(current));
    return lines;
}

} // namespace

// Turns line numbers and columns into positions. `width` must measure in the font size that
// labelX, secondX and valueX were worked out with.
std::vector<PlacedFabricText> PlaceFabricDetailsTexts(const std::vector<FabricDetailsText>& texts, double labelX,
                                                      double secondX, double valueX, double right,
                                                      const std::function<double(const std::string&, bool)>& width)
{
    std::vector<PlacedFabricText> placed;
    const double fewLetters = width("MMMMMM", false);
    int added = 0;         // lines that broken texts added before the current line
    int lineAdded = 0;     // lines the texts of the current line add
    int current = 0;
    for (const FabricDetailsText& t : texts) {
        // The extra lines are added only once the line number changes, so texts sharing a line
        // start from the same height.
        if (t.Line != current) {
            added += lineAdded;
            lineAdded = 0;
            current = t.Line;
        }
        double x = t.Place == FabricDetailsText::Label ? labelX : t.Place == FabricDetailsText::Second ? secondX : valueX;
        // A label beside a value (a range's long title among them) keeps to
        // the room before the value and goes on over the lines below.
        const bool besideValue = t.Place != FabricDetailsText::Value &&
                                 std::any_of(texts.begin(), texts.end(), [&t](const FabricDetailsText& other) {
                                     return other.Line == t.Line && other.Place == FabricDetailsText::Value;
                                 });
        // Keeps one space clear before the value column; a text with no value on its line may run
        // to the right edge.
        const double end = besideValue ? valueX - width(" ", t.Heading) : right;
        int line = t.Line + added;
        // A text in an inner column with less room than six capital Ms would break into slivers,
        // so it starts at the label column one line lower. Labels are already there and stay put.
        if (x > labelX && end - x < fewLetters) {
            x = labelX;
            ++line;
        }
        const std::vector<std::string> lines =
            BrokenLines(t.Text, end - x, [&](const std::string& text) { return width(text, t.Heading); });
        for (size_t i = 0; i < lines.size(); ++i)
            placed.push_back({x, line + int(i), lines[i], t.Heading, t.Note});
        lineAdded = std::max(lineAdded, line + int(lines.size()) - 1 - (t.Line + added));
    }
    return placed;
}

namespace {

// The graph sized and styled for `box` on the canvas: its fonts and pens
// scale with the canvas's text over the screen's.
void StyleGraphForBox(TGraphObject& graph, platform::Canvas& canvas, const QRect& box, int screenHiThere)
{
    // Measured in the font the canvas has now, so the size chosen by the fitting must already be
    // set. Without a screen width to compare with, the ratio is 1.
    double ratio = screenHiThere > 0 ? double(canvas.TextWidth("Hi There")) / screenHiThere : 1.0;
    // Differences under five per cent are ignored, so the graph is then styled as for the screen.
    if (ratio > 0.95 && ratio < 1.05)
        ratio = 1;
    const double scale = GraphBitmapScale(box.width(), box.height());
    graph.SetSize(int(std::trunc(box.width() * scale)), int(std::trunc(box.height() * scale)));
    StyleComplexityGraph(graph, ratio * scale);
}

// Needs figures.Samples above 0, as it divides by it. The caller's `graph` flag ensures this.
void DrawComplexityGraph(platform::Canvas& canvas, TGraphObject& graph, const QRect& box,
                         const ComplexityFigures& figures)
{
    // Entry 0 of the histogram is not plotted, and nothing beyond entry 100 is.
    const int last = std::min<int>(100, int(figures.Histogram.size()) - 1);
    for (int i = 1; i <= last; ++i) {
        // Whole thousandths give a percentage cut to one decimal: 37 of 900 samples is 41, plotted
        // as 4.1. The product is made in 64 bits so that large counts do not overflow.
        const int perMille = int(int64_t(figures.Histogram[size_t(i)]) * 1000 / figures.Samples);
        graph.AddPoint(i, perMille / 10.0);
    }
    graph.Draw();   // a graph without a scale keeps what it drew
    canvas.StretchDraw(box, graph.Bitmap);
}

} // namespace

bool GraphKeepsItsPlot(TGraphObject& graph, double widthMm, double heightMm)
{
    // Also keeps the divisions below from meeting a bitmap without width or height.
    if (graph.Bitmap.Empty() || widthMm <= 0 || heightMm <= 0)
        return false;
    // The plot's share of the bitmap is scaled to the printed size: 300 of 400 pixels on a graph
    // 80 mm wide is a 60 mm plot. The graph must be sized and styled first.
    const QRect plot = graph.PlotArea();
    return plot.width() * widthMm / graph.Bitmap.Width() >= LeastGraphPlotMm &&
           plot.height() * heightMm / graph.Bitmap.Height() >= LeastGraphPlotMm;
}

std::vector<FabricDetailsText> WithGraphNote(std::vector<FabricDetailsText> texts, bool graph)
{
    if (graph && !texts.empty())
        texts.push_back({texts.back().Line + 2, FabricDetailsText::Label, GraphLeftOutText, false, true});
    return texts;
}

int LastTextLine(const std::vector<PlacedFabricText>& placed)
{
    // Notes are passed over because the graph takes their place, and its box starts below the last
    // real text. With no texts the answer is 1.
    int last = 1;
    for (const PlacedFabricText& t : placed)
        if (!t.Note)
            last = std::max(last, t.Line);
    return last;
}

FittedFabricTexts FitFabricDetailsTexts(const std::vector<FabricDetailsText>& texts, int largest, double left,
                                        double right, const std::function<void(int)>& setSize,
                                        const std::function<double(const std::string&, bool)>& width,
                                        const std::function<double()>& pitch,
                                        const std::function<bool(int, double)>& fits)
{
    FittedFabricTexts fitted;
    // If no size fits, the result of the smallest one tried is kept and the texts may overrun the
    // page. The font is left at the size the loop ended with, which the drawing afterwards relies
    // on.
    for (int size = largest; size >= LeastFittedSize(largest); --size) {
        // Has to come before any measuring, as the columns and the pitch depend on the size.
        setSize(size);
        const double labelX = left + width("88", false);
        const double secondX = labelX + width("Fabric ", false);
        // The value column clears the longest of the fixed labels. With left 50 and widths of 20,
        // 70 and 400, the columns are at 70, 140 and 470.
        const double valueX = labelX + width("Max. No. colours in 10 x 10 square   ", false);
        fitted.Pitch = pitch();
        fitted.Placed = PlaceFabricDetailsTexts(texts, labelX, secondX, valueX, right, width);
        // Unlike LastTextLine this counts the note too, so room for it is kept whether or not the
        // graph is drawn.
        fitted.Last = 1;
        for (const PlacedFabricText& t : fitted.Placed)
            fitted.Last = std::max(fitted.Last, t.Line);
        if (fits(fitted.Last, fitted.Pitch))
            break;
    }
    return fitted;
}

// Returns the last line holding a text other than the note, counted after long texts were broken.
int DrawFabricDetails(platform::Canvas& canvas, int pageWidth, int pageHeight, const DocumentSource& source,
                      const ComplexityFigures& figures, int screenHiThere)
{
    const printout& d = source.Definition;
    const double k = PrinterPixelsPerMm(canvas);
    // The margins are in millimetres and become whole pixels of this canvas.
    const int L = int(std::trunc(k * d.LeftMargin)), R = int(std::trunc(k * d.RightMargin));
    const int T = int(std::trunc(k * d.TopMargin)), B = int(std::trunc(k * d.BottomMargin));
    const bool graph = figures.Samples > 0 && !figures.Histogram.empty();
    const std::vector<FabricDetailsText> texts = WithGraphNote(
        FabricDetailsTexts(source, figures.Stats, source.UseBlends ? CountThreadRows(source) : 0), graph);

    canvas.font = platform::FontSpec();
    canvas.font.Name = platform::FromAnsi(d.ChartFont);
    canvas.font.Colour = 0;
    const FittedFabricTexts fitted = FitFabricDetailsTexts(
        texts, d.ChartFontSize + 2, L, pageWidth - R, [&](int size) { canvas.font.Size = size; },
        [&](const std::string& text, bool heading) {
            // Headings are measured in bold and underlined as they will be drawn. Both are then
            // reset so that the pitch and the other texts are measured plain.
            canvas.font.Bold = canvas.font.Underline = heading;
            const int w = canvas.TextWidth(platform::TextFromStored(text));
            canvas.font.Bold = canvas.font.Underline = false;
            return double(w);
        },
        [&] { return double(canvas.TextHeight("Tg") + canvas.TextWidth(" ")); },
        [&](int last, double pitch) { return last * int(pitch) + T + canvas.TextHeight("Tg") <= pageHeight - B; });
    // Cut to a whole number just as in the fit test above, so the lines are drawn at the heights
    // that were tested.
    const int pitch = int(fitted.Pitch), last = LastTextLine(fitted.Placed);
    const int left = L + 10, right = pageWidth - R - 10;
    // The box starts one line below the last text and keeps 10 pixels clear on each side. With
    // last 30, pitch 40 and T 100 its top is 31 * 40 + 110 = 1350.
    const int top = (last + 1) * pitch + T + 10, bottom = pageHeight - B - 10;
    const QRect box(left, top, right - left, bottom - top);
    TGraphObject chartGraph(nullptr);
    // Two tests: the box must have the least size, and then the styled graph must keep a large
    // enough plot inside its axes and labels. This is settled before the texts are drawn, since it
    // decides whether the note appears.
    bool graphFits = right - left >= k * LeastGraphWidthMm && bottom - top >= k * LeastGraphHeightMm;
    if (graphFits) {
        StyleGraphForBox(chartGraph, canvas, box, screenHiThere);
        graphFits = GraphKeepsItsPlot(chartGraph, box.width() / k, box.height() / k);
    }
    for (const PlacedFabricText& t : fitted.Placed) {
        if (t.Note && graphFits)
            continue;
        canvas.font.Bold = canvas.font.Underline = t.Heading;
        canvas.TextOut(int(t.X), t.Line * pitch + T, platform::TextFromStored(t.Text));
        canvas.font.Bold = canvas.font.Underline = false;
    }
    // graphFits speaks only of room; without samples there is neither a graph nor a note.
    if (graph && graphFits)
        DrawComplexityGraph(canvas, chartGraph, box, figures);
    return last;
}
