#include "document/FabricDetails.h"
#include "document/Graph.h"
#include "document/PageGrid.h"
#include "document/PageTables.h"
#include "platform/Ansi.h"
#include "platform/Numbers.h"
#include <algorithm>
#include <cmath>

namespace {

double FabricCount(const DocumentSource& source)
{
    int count = 0;
    if (!platform::TryStrToInt(source.FabricCountText, count) || count <= 0)
        count = 14;   // no fabric count chosen: the program's default count
    return count;
}

std::string Rounded(double value, double scale)
{
    return platform::FloatToStr(std::floor(value * scale + 0.5) / scale);
}

std::string SizeText(double inches, const char* tail)
{
    return Rounded(inches * 2.54, 10) + "cm (" + Rounded(inches, 100) + tail;
}

} // namespace

std::string PictureSizeText(int stitches, const DocumentSource& source, bool wide)
{
    double inches = stitches / FabricCount(source);
    if (source.HolesIndex == 1)
        inches *= 2;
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

std::vector<FabricDetailsText> FabricDetailsTexts(const DocumentSource& source, const complexityresult& stats, int floss)
{
    using T = FabricDetailsText;
    std::vector<T> texts;
    int n = 1;
    const auto put = [&](T::Column place, const std::string& text) { texts.push_back({n, place, text, false}); };
    texts.push_back({1, T::Label, "Fabric Details", true});

    n += 2;
    put(T::Label, "Fabric Thread Count");
    put(T::Value, source.FabricCountText + " Stitches Per Inch");
    if (source.FabricTypeIndex > 0) {
        ++n;
        put(T::Label, "Fabric Type");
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
        const auto colourLines = [&] {
            put(T::Second, source.RangeTitle + " Colour Number");
            put(T::Value, fabric.Number);
            ++n;
            put(T::Second, source.RangeTitle + " Colour Name");
            put(T::Value, fabric.Name);
        };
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
    put(T::Value, std::to_string(int(source.UsedThreads.size()) - (source.Background ? 0 : 1)));
    if (source.UseBlends) {
        ++n;
        put(T::Value, "Made from " + std::to_string(floss) + " floss colours");
    }
    static const char* const classes[] = {"Low Complexity", "Medium Complexity", "Highly Complex",
                                          "Extremely Complex, may be unstitchable."};
    static const char* const margins[] = {"Thread Length Safety Margin = 1.5", "Thread Length Safety Margin = 2",
                                          "Thread Length Safety Margin = 3", "Thread Length Safety Margin = 5"};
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
    if (stats.MinColours != 0) {
        ++n;
        put(T::Label, "Min. No. colours in 10 x 10 square");
        put(T::Value, std::to_string(stats.MinColours) + " at X = " + std::to_string(stats.MinX) + " Y = " +
                          std::to_string(stats.MinY));
    }
    return texts;
}

namespace {

void DrawComplexityGraph(platform::Canvas& canvas, const QRect& box, const ComplexityFigures& figures,
                         int screenHiThere)
{
    double ratio = screenHiThere > 0 ? double(canvas.TextWidth("Hi There")) / screenHiThere : 1.0;
    if (ratio > 0.95 && ratio < 1.05)
        ratio = 1;
    TGraphObject graph(nullptr);
    graph.SetSize(box.width(), box.height());
    StyleComplexityGraph(graph, ratio);
    const int last = std::min<int>(100, int(figures.Histogram.size()) - 1);
    for (int i = 1; i <= last; ++i) {
        const int perMille = int(int64_t(figures.Histogram[size_t(i)]) * 1000 / figures.Samples);
        graph.AddPoint(i, perMille / 10.0);
    }
    graph.Draw();   // a graph without a scale keeps what it drew
    canvas.StretchDraw(box, graph.Bitmap);
}

} // namespace

int DrawFabricDetails(platform::Canvas& canvas, int pageWidth, int pageHeight, const DocumentSource& source,
                      const ComplexityFigures& figures, int screenHiThere)
{
    const printout& d = source.Definition;
    const double k = PrinterPixelsPerMm(canvas);
    const int L = int(std::trunc(k * d.LeftMargin)), R = int(std::trunc(k * d.RightMargin));
    const int T = int(std::trunc(k * d.TopMargin)), B = int(std::trunc(k * d.BottomMargin));

    canvas.font = platform::FontSpec();
    canvas.font.Name = platform::FromAnsi(d.ChartFont);
    canvas.font.Size = d.ChartFontSize + 2;
    canvas.font.Colour = 0;
    const int w88 = canvas.TextWidth("88");
    const int labelX = L + w88;
    const int secondX = canvas.TextWidth("Fabric ") + L + w88;
    const int valueX = canvas.TextWidth("Max. No. colours in 10 x 10 square   ") + L + w88;
    const int pitch = canvas.TextHeight("Tg") + canvas.TextWidth(" ");

    int last = 1;
    for (const FabricDetailsText& t :
         FabricDetailsTexts(source, figures.Stats, source.UseBlends ? CountUsedRangeThreads(source) : 0)) {
        const int x = t.Place == FabricDetailsText::Label ? labelX : t.Place == FabricDetailsText::Second ? secondX : valueX;
        canvas.font.Bold = canvas.font.Underline = t.Heading;
        canvas.TextOut(x, t.Line * pitch + T, platform::FromAnsi(t.Text));
        canvas.font.Bold = canvas.font.Underline = false;
        last = std::max(last, t.Line);
    }

    const int left = L + 10, right = pageWidth - R - 10;
    const int top = (last + 1) * pitch + T + 10, bottom = pageHeight - B - 10;
    if (figures.Samples > 0 && !figures.Histogram.empty() && top < bottom && left < right)
        DrawComplexityGraph(canvas, QRect(left, top, right - left, bottom - top), figures, screenHiThere);
    return last;
}
