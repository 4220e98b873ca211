#include "document/TextPageRoom.h"
#include "document/ChartSheet.h"
#include "document/ContentsPage.h"
#include "document/FabricDetails.h"
#include "document/KeyPageColumns.h"
#include "platform/Ansi.h"
#include "platform/PathText.h"
#include <QTextBoundaryFinder>
#include <algorithm>

namespace {

// The contents page at its least sizes: the title and the list under it,
// with the index's heading (the index itself is drawn in what room is left).
TextPageRoom ContentsRoom(const printout& d, const TextPageMeasure& measure)
{
    ContentsCounts counts;
    counts.SelectedPage = 99999;   // the longest section texts: a chart sheet chosen
    counts.HasBackStitches = true;
    const std::vector<ContentsEntry> entries = ContentsEntries(d, counts);
    const bool pageIndex = ContentsShowsPageIndex(d);

    TextPageRoom room;
    measure.SetFont(d.ChartFont, LeastFittedSize(d.TitleSize));
    const double titleLine = 1.5 * measure.LineHeight();
    room.Width = measure.Width("Contents");
    measure.SetFont(d.ChartFont, LeastFittedSize(std::min(d.TitleSize, 12)));
    const double line = 1.5 * measure.LineHeight();
    const double pageX = measure.Width("Page");
    const double sectionX = pageX + measure.Width("Page      ");
    room.Width = std::max(
        {room.Width, sectionX + measure.Width("Section"), pageIndex ? pageX + measure.Width("Chart Page Index") : 0.0});
    for (const ContentsEntry& entry : entries)
        room.Width = std::max(room.Width, sectionX + measure.Width(platform::FromAnsi(entry.Text)));
    const int lastLine = int(entries.size()) + (pageIndex ? 2 : 0);
    room.Height = 5 * titleLine + (lastLine + 1) * line;
    return room;
}

// The fabric details at their least size, with the longest texts the page
// writes: every line it may have, sizes of many stitches, a long fabric name,
// and the line that says the graph is left out.
TextPageRoom FabricDetailsRoom(const printout& d, const TextPageMeasure& measure)
{
    const platform::Bitmap picture;
    DMCColourData fabric;
    fabric.Number = "B5200";
    fabric.Name = "Ultra Very Dark Antique Mauve Violet";
    const std::vector<DMCColourData> threads{fabric};
    const std::vector<symboltoglyphxref> symbols;
    const std::vector<BackStitchData> backStitches;
    const std::vector<BlendXRef> xref;
    const std::vector<TweedColourData> blends;
    DocumentSource source(picture, threads, symbols, backStitches, xref, threads, blends, d);
    source.RangeTitle = "Anchor";
    source.FabricTypeIndex = 2;
    source.StitchTotal = "99999999";
    source.HolesIndex = 1;
    source.StitchTypeText = "half cross (tent stitch)";
    source.Background = true;
    source.UseBlends = true;
    source.Complexity = 3;
    complexityresult stats;
    stats.MaxColours = 100;
    stats.MinColours = 1;
    stats.MaxX = stats.MaxY = stats.MinX = stats.MinY = 99999;
    const std::vector<FabricDetailsText> texts = WithGraphNote(FabricDetailsTexts(source, stats, 9999), true);

    measure.SetFont(d.ChartFont, LeastFittedSize(d.ChartFontSize + 2));
    const double labelX = measure.Width("88");
    const double secondX = labelX + measure.Width("Fabric ");
    const double valueX = labelX + measure.Width("Max. No. colours in 10 x 10 square   ");
    TextPageRoom room;
    // A value wider than that goes on over the next line.
    room.Width = valueX + measure.Width("88.8cm (88.88 Inches, 888 Stitches)");
    const std::vector<PlacedFabricText> placed = PlaceFabricDetailsTexts(
        texts, labelX, secondX, valueX, room.Width, [&](const std::string& text, bool) { return measure.Width(platform::TextFromStored(text)); });
    int last = 1;
    for (const PlacedFabricText& t : placed)
        last = std::max(last, t.Line);
    room.Height = (last + 1) * (measure.LineHeight() + measure.Width(" "));
    return room;
}

// The detailed key's columns at their least size: the names keep their
// heading whole, the counts and estimates beside them.
TextPageRoom DetailedKeyRoom(const printout& d, const TextPageKey& key, const TextPageMeasure& measure)
{
    measure.SetFont(d.ChartFont, d.ChartFontSize + 2);
    const double rowHeight = std::max(measure.LineHeight(), 2 * key.Cell);
    measure.SetFont(d.ChartFont, LeastFittedSize(d.ChartFontSize + 2));
    const double gap = measure.Width("88");
    const double symbolWidth = std::max(measure.Width("Symbol"), rowHeight);
    // A blend's number names its two threads ("B5200+3865").
    const double numberWidth = std::max(measure.Width(key.RangeTitle + "#"),
                                        measure.Width(key.Blends ? "B5200+B5200" : "B5200"));
    // A page of lines has its names' heading, a page of totals a sequence
    // column first; a name longer than the heading is cut to "...".
    const double name = std::max(measure.Width(key.RangeTitle + (key.Blends ? " Name/Blend Options" : " Name")),
                                 measure.Width("888  ") + measure.Width(key.RangeTitle + " Name"));
    TextPageRoom room;
    room.Width = measure.Width("888") + 2 * gap + symbolWidth + gap + numberWidth + gap + name + gap +
                 measure.Width("Number of Stitches") + gap + measure.Width("Approx Number of skeins  ");
    room.Height = 4 * rowHeight;
    return room;
}

// The stitch information and threads-per-page tables at their least size:
// the names keep their heading and a short name whole before the page
// columns' heading.
TextPageRoom StitchInfoRoom(const printout& d, const TextPageKey& key, const TextPageMeasure& measure)
{
    measure.SetFont(d.ChartFont, d.ChartFontSize + 2);
    const double rowHeight = std::max(measure.LineHeight(), 2 * key.Cell);
    measure.SetFont(d.ChartFont, LeastFittedSize(d.ChartFontSize + 2));
    const double gap = measure.Width("88");
    double symbolWidth = std::max(measure.Width("Symbol"), rowHeight);
    // Beside a blend's symbol stand the two colour blocks of its threads.
    if (key.Blends)
        symbolWidth = std::max(symbolWidth, 2.4 * rowHeight);
    const double numberWidth = std::max(measure.Width(key.RangeTitle + "#"),
                                        measure.Width(key.Blends ? "B5200+B5200" : "B5200"));
    const double name = std::max(measure.Width(key.RangeTitle + " Name"), measure.Width(ShortNameKeptWhole));
    const double columns = std::max({measure.Width("P888"), measure.Width("Number of Stitches"),
                                     key.Blends ? measure.Width("Thread Used On Page") : 0.0});
    TextPageRoom room;
    room.Width = 2 * gap + measure.Width("888") + symbolWidth + gap + numberWidth + gap + name + gap + columns;
    room.Height = 4 * rowHeight;
    return room;
}

// A chart sheet's footer at its least size, with the largest page numbers
// the chart can have: the page's place on a line of its own, the count on
// the line under it, and on a back-stitch sheet the short note of labels left
// out after the count (as many as the chart's stitches).
TextPageRoom SheetFooterRoom(const printout& d, const TextPageKey& key, const TextPageMeasure& measure)
{
    const int across = PagesFor(std::max(1, key.ChartWidth), LeastStitchesAPage);
    const int down = PagesFor(std::max(1, key.ChartHeight), LeastStitchesAPage);
    const int stitches = std::max(1, key.ChartWidth) * std::max(1, key.ChartHeight);
    // A back-stitch sheet tells after the count, in short, of the labels it left out.
    const SheetFooter f = SheetFooterTexts(down - 1, across - 1, across, down, stitches, std::to_string(stitches),
                                           d.BackStitches ? stitches : 0);
    measure.SetFont(d.ChartFont, d.ChartFontSize);
    const double space = measure.Width(" ");
    measure.SetFont(d.ChartFont, LeastFittedSize(d.ChartFontSize));
    TextPageRoom room;
    const std::string count = f.ShortNote.empty() ? f.Count : f.Count + "  " + f.ShortNote;
    room.Width = std::max(space + measure.Width(platform::FromAnsi(f.Place)),
                          measure.Width(platform::FromAnsi(count + "   ")));
    room.Height = 2 * measure.LineHeight();
    return room;
}

}   // namespace

TextPageRoom LeastTextPageRoom(const printout& d, const TextPageKey& key, const TextPageMeasure& measure)
{
    TextPageRoom room;
    const auto take = [&room](const TextPageRoom& page) {
        room.Width = std::max(room.Width, page.Width);
        room.Height = std::max(room.Height, page.Height);
    };
    if (d.FrontSheet) {
        // The sheet's texts wrap between words: each needs its widest word.
        const auto line = [&](const std::string& font, int size, const std::string& stored) {
            if (stored.empty())
                return;
            measure.SetFont(font, LeastFittedSize(size));
            const QString text = platform::TextFromStored(stored);
            double widest = 0;
            QTextBoundaryFinder words(QTextBoundaryFinder::Line, text);
            int from = 0;
            for (int to = words.toNextBoundary(); to > from; from = to, to = words.toNextBoundary())
                widest = std::max(widest, measure.Width(text.mid(from, to - from).trimmed()));
            take({widest, 4 * measure.LineHeight()});
        };
        line(d.TitleFont, d.TitleSize, d.Title);
        line(d.ImageFont, d.ImageFontSize, d.ImageCopyright);
        line(d.ChartCopyrightFont, d.ChartCopyrightFontSize, d.ChartCopyright);
    }
    if (d.ContentsPage)
        take(ContentsRoom(d, measure));
    if (d.DetailedKey)
        take(DetailedKeyRoom(d, key, measure));
    if (d.StitchInfo)
        take(StitchInfoRoom(d, key, measure));
    if (d.FabricDetails)
        take(FabricDetailsRoom(d, measure));
    if (d.ColourChart || d.MonochromeChart || d.BackStitches)
        take(SheetFooterRoom(d, key, measure));
    if (d.Mockup) {
        measure.SetFont(d.ChartFont, LeastFittedSize(d.ChartFontSize + 2));
        take(
            {measure.Width("Mock-up of Stitched Image, Scale 1:888.88 on Executive paper."), 3 * measure.LineHeight()});
    }
    return room;
}
