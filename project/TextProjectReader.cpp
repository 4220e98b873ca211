/*
 * Recognises the lines of a text project and turns them into a TextProjectFile. ReadsAsTextProject
 * and BeginsAsWrittenTextProject judge whether the lines are a project at all.
 * TrimIncompleteTextProject detects a file cut short and drops a half-written last line, so it has
 * to run before the lines are read. ReadTextProjectLines then passes each line that is not a
 * comment to ReadLine, which picks the reader by key and takes the values in order through a
 * FieldCursor. One bad value throws ProjectFormatError and no partial result is returned.
 */
#include "project/TextProjectReader.h"
#include "common/FileBounds.h"
#include "platform/Ansi.h"
#include "platform/InputFile.h"
#include "platform/Numbers.h"
#include "platform/PathText.h"
#include "project/EditorLines.h"
#include "project/FieldCursor.h"
#include "project/ProjectFormatError.h"
#include "threads/TextHelpers.h"
#include <algorithm>

namespace {

// A value that cannot be drawn refuses the file.
void Refuse(const std::string& problem)
{
    if (!problem.empty())
        throw ProjectFormatError(problem);
}

// Only the beginning is compared, so a short key also takes longer words: "Chart" matches
// "ChartCopyright". A line shorter than the key never matches.
bool StartsWithKey(const std::string& line, std::string_view key)
{
    return line.compare(0, key.size(), key) == 0;
}

// The rest of the line after the key's comma, less the reader's comma.
std::string RestOfLine(const FieldCursor& c)
{
    // "Title,Roses, red" arrives as "Title,Roses, red," and gives "Roses, red": commas inside the
    // text are kept.
    return DropLast(std::string(c.Rest()), 1);
}

BackStitchData ReadStitch(FieldCursor& c, int32_t number)
{
    // A stitch is nothing without its ends: a line that lacks them is no stitch
    // the program wrote.
    if (c.FieldsLeft() < 4)
        throw ProjectFormatError("a back stitch needs its start x, start y, end x and end y");
    BackStitchData b;
    b.StartX = float(c.Real(bounds::StitchEnd, 0));
    b.StartY = float(c.Real(bounds::StitchEnd, 0));
    b.EndX = float(c.Real(bounds::StitchEnd, 0));
    b.EndY = float(c.Real(bounds::StitchEnd, 0));
    b.Colour = c.Integer(bounds::Colour, 0);
    // A line that stops after the colour means one thread.
    b.NumberOfThreads = c.AtEnd() ? 1 : c.Integer(bounds::BackStitchThreads, 1);
    b.ItemNumber = number;
    // Checked once all fields are in, since the check looks at the stitch as a whole.
    Refuse(BackStitchProblem(b));
    return b;
}

TextProjectFile::FontsLine ReadFonts(FieldCursor& c)
{
    // A font the line cuts short is a new document's, as a missing size is:
    // an empty name would not read back as a name.
    const auto font = [&c] {
        std::string name = c.Text();
        return name.empty() ? std::string("Arial") : name;
    };
    TextProjectFile::FontsLine f;
    f.TitleFont = font();
    f.TitleSize = c.Integer(bounds::FontSize, 20);
    f.ImageFont = font();
    f.ImageFontSize = c.Integer(bounds::FontSize, 12);
    f.ChartCopyrightFont = font();
    f.ChartCopyrightFontSize = c.Integer(bounds::FontSize, 12);
    // The chart font is the fourth pair and may be absent; a line ending after three pairs gets
    // Arial 8.
    if (c.AtEnd()) {
        f.ChartFont = "Arial";
        f.ChartFontSize = 8;
    } else {
        f.ChartFont = font();
        f.ChartFontSize = c.Integer(bounds::FontSize, 8);
    }
    return f;
}

TextProjectFile::CountLine ReadCount(FieldCursor& c)
{
    // The counts are the texts of the window's choices, and numbers; an
    // empty one is the new chart's choice.
    const std::string fabric(c.Peek());
    // The text is copied before this call because reading the number moves the cursor past the
    // field. Both forms are kept: the text for the window's choice, the number for the count.
    const int32_t fabricCount = c.Integer(bounds::FabricCount, 14);
    const std::string chart(c.Peek());
    // The number is not stored, but the field has to be read to bring the cursor to the strand
    // index.
    c.Integer(bounds::ChartCount, 10);
    TextProjectFile::CountLine count;
    if (c.AtEnd()) {
        // Replaces the whole record, so the texts and the count are filled in only after this.
        // "Count,16,10" gives strand index 1 here, then the texts "16" and "10".
        count = OldFormCount(fabricCount);
    } else {
        count.StrandIndex = c.Integer(bounds::StrandIndex, 2);
        count.HolesIndex = c.Integer(bounds::HolesSkipped, 0);
        count.FabricTypeIndex = c.Integer(bounds::FabricTypeIndex, 1);
        count.StitchTypeIndex = c.Integer(bounds::StitchType, 0);
    }
    count.FabricCountText = fabric.empty() ? "14" : fabric;
    count.ChartCountText = chart.empty() ? "10" : chart;
    count.FabricCount = fabricCount;
    return count;
}

// Expects the line with a comma added at its end. Keys are matched as prefixes, and none tested
// here is the beginning of another, so the order of the tests does not matter; a new key has to
// keep to that or be placed before the shorter one. A repeated line replaces the earlier value,
// while stitches, symbols, floss ranges and base images are gathered.
void ReadLine(const std::string& line, TextProjectFile& file, int32_t& stitchNumber)
{
    FieldCursor c(line);
    c.Skip();   // the key
    if (StartsWithKey(line, "Stitch")) {
        file.BackStitches.push_back(ReadStitch(c, stitchNumber++));
    } else if (StartsWithKey(line, "Orig")) {
        TextProjectFile::OriginalLine o;
        o.OffsetX = c.Integer(bounds::WholeNumber, 0);
        o.OffsetY = c.Integer(bounds::WholeNumber, 0);
        o.ScaleFactor = c.Real(bounds::ScaleFactor, 1.0);
        Refuse(BoundProblem(bounds::ScaleFactor, o.ScaleFactor));
        o.FileName = platform::PathFromStored(RestOfLine(c));   // read whole, so that a path holding a comma survives
        file.Original = o;
    } else if (StartsWithKey(line, "PictureFrame")) {
        PictureFrameRecord f;
        const int32_t width = c.Integer(bounds::WholeNumber, 0), height = c.Integer(bounds::WholeNumber, 0);
        f.Picture = QSize(width, height);
        // Four numbers for Rect come first, then four for Shown.
        for (QRectF* rect : {&f.Rect, &f.Shown}) {
            // Read into named values first: C++ does not fix the order in which function arguments
            // are evaluated, so reading inside the QRectF call could swap the fields.
            const double x = c.Real(0), y = c.Real(0), w = c.Real(0), h = c.Real(0);
            *rect = QRectF(x, y, w, h);
        }
        Refuse(PictureFrameProblem(f));
        file.OriginalFrame = f;
    } else if (StartsWithKey(line, "Title")) {
        file.Title = RestOfLine(c);
    } else if (StartsWithKey(line, "ImageCopyright")) {
        file.ImageCopyright = RestOfLine(c);
    } else if (StartsWithKey(line, "Chart")) {
        file.ChartCopyright = RestOfLine(c);
    } else if (StartsWithKey(line, "Fonts")) {
        file.Fonts = ReadFonts(c);
    } else if (StartsWithKey(line, "Pages")) {
        std::array<bool, 12> pages;
        // Flags missing from a short line are on, except the tenth and eleventh, MonochromeKey and
        // LabelBackStitches. A line with nine flags therefore leaves those two off and Mockup on.
        for (size_t i = 0; i < pages.size(); ++i)
            pages[i] = c.Flag(i < 9 || i == 11);
        file.Pages = pages;
    } else if (StartsWithKey(line, "Count")) {
        file.Count = ReadCount(c);
    } else if (StartsWithKey(line, "Fabricc")) {
        TextProjectFile::FabricLine f;
        f.UserSelectsFabricColour = c.Flag(false);
        // The white fabric of a range without fabric colours has neither.
        f.Number = c.Text();
        f.Name = c.Text();
        f.Colour = c.Integer(bounds::Colour, 0);
        file.Fabric = f;
    } else if (StartsWithKey(line, "Mult")) {
        file.MultiplesofTen = c.Flag(false);
    } else if (StartsWithKey(line, "Varno")) {
        file.UseBlends = c.Flag(false);
    } else if (StartsWithKey(line, "OverrideC")) {
        TextProjectFile::ComplexityLine x;
        x.Override = c.Flag(false);
        x.Complexity = c.Integer(bounds::Complexity, 0);
        file.Complexity = x;
    } else if (StartsWithKey(line, "ShowB")) {
        file.ShowBackground = c.Flag(false);
    } else if (StartsWithKey(line, "ThreadSort")) {
        // A method the window does not offer is passed over, as files of old have it.
        const int32_t method = c.Integer(bounds::WholeNumber, 0);
        if (method >= 0 && method <= 3)
            file.SortMethod = method;
    } else if (StartsWithKey(line, "SetSymbol")) {
        // Missing values stay unset rather than becoming 0, because their defaults depend on the
        // map at the moment the line is applied.
        SymbolLine s;
        s.Position = c.OptionalInteger(bounds::SymbolPosition);
        s.Code = c.OptionalInteger(bounds::SymbolGlyph);
        // A font character's line ends with its font's name, which may be
        // empty or hold a comma; a shape's line ends at its number.
        if (!c.AtEnd())
            s.FontName = RestOfLine(c);
        file.Symbols.push_back(s);
    } else if (StartsWithKey(line, "SetNumberofSymbols")) {
        SymbolLine s;
        s.SetsCount = true;
        s.Count = c.OptionalInteger(bounds::NumberofSymbols);
        // Goes into the same list as the SetSymbol lines, since a count changes the map's length
        // and its place among them matters.
        file.Symbols.push_back(s);
    } else if (StartsWithKey(line, "Floss")) {
        TextProjectFile::FlossLine f;
        f.Index = c.Integer(bounds::WholeNumber, 0);
        std::string path(c.Rest());
        // Unlike RestOfLine, this strips every comma at the end, not just the added one:
        // "Floss,0,name,," still gives "name".
        while (!path.empty() && path.back() == ',')
            path.pop_back();
        f.Path = platform::PathFromStored(path);
        file.Floss.push_back(f);
    } else if (StartsWithKey(line, "Margin")) {
        TextProjectFile::MarginsLine m;
        m.Top = c.Real(bounds::Margin, 0);
        m.Bottom = c.Real(bounds::Margin, 0);
        m.Left = c.Real(bounds::Margin, 0);
        m.Right = c.Real(bounds::Margin, 0);
        m.DisplayUnits = c.Integer(bounds::DisplayUnits, 0);
        Refuse(MarginsProblem(m.Top, m.Bottom, m.Left, m.Right));
        file.Margins = m;
    } else if (StartsWithKey(line, "MockupBackgroundPicture")) {
        file.MockupBackgroundPicture = platform::PathFromStored(RestOfLine(c));
    } else if (StartsWithKey(line, "PDFPage")) {
        TextProjectFile::PDFPageLine p;
        // A paper the table does not hold is the custom size, an orientation
        // other than 1 portrait, as files of old have them.
        p.PaperSize = c.Integer(bounds::WholeNumber, 4);
        p.Orientation = c.Integer(bounds::WholeNumber, 0);
        p.Dpi = c.Integer(bounds::Dpi, 600);
        p.MockupFullSize = c.Flag(false);
        file.PDFPage = p;
    } else if (StartsWithKey(line, "SimpleKey")) {
        file.SimpleKey = c.Flag(true);
    } else if (IsEditorLine(line)) {
        std::string baseImage;
        ReadEditorLine(line, file.Editor, baseImage);
        // baseImage counts only for this key; what other editor lines hold goes into file.Editor.
        if (StartsWithKey(line, "ImageEditorBaseImage"))
            file.EditorBaseImagePaths.push_back(platform::PathFromStored(baseImage));
    }
    // Any other line has no key: hand-edited, it is passed over.
}

} // namespace

// Works out the choices for a Count line that gives only the two counts. The index is one less
// than the number of strands: 6 gives 5, 7 and 8 give 4, below 6 and 9 to 10 give 3, 11 to 13 give
// 2, 14 to 20 give 1, 21 to 40 give 0 with fabric type 2, and above 40 gives 3. The exact cases
// must stay ahead of the ranges, as "up to 13" would also take 6 to 10.
TextProjectFile::CountLine OldFormCount(int32_t fabricCount)
{
    TextProjectFile::CountLine c;
    c.HolesIndex = 0;
    c.FabricTypeIndex = 1;
    c.StitchTypeIndex = 0;
    if (fabricCount == 6)
        c.StrandIndex = 5;
    else if (fabricCount == 7 || fabricCount == 8)
        c.StrandIndex = 4;
    else if (fabricCount < 6 || fabricCount == 9 || fabricCount == 10)
        c.StrandIndex = 3;
    else if (fabricCount <= 13)
        c.StrandIndex = 2;
    else if (fabricCount <= 20)
        c.StrandIndex = 1;
    else if (fabricCount <= 40) {
        c.StrandIndex = 0;
        c.FabricTypeIndex = 2;
    } else
        c.StrandIndex = 3;
    return c;
}

TextProjectFile ReadTextProjectLines(const std::vector<std::string>& lines)
{
    TextProjectFile file;
    size_t stitches = 0;
    // A first pass counts the stitches so that the list is allocated once.
    for (const std::string& line : lines)
        if (StartsWithKey(line, "Stitch"))
            ++stitches;
    file.BackStitches.reserve(stitches);
    int32_t stitchNumber = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].empty() && lines[i][0] == '#')
            continue;
        try {
            // The added comma closes the last field like the others; RestOfLine takes it off
            // again.
            ReadLine(lines[i] + ",", file, stitchNumber);
        } catch (const ProjectFormatError& e) {
            // The key is the text before the first comma, held to 24 characters so that a long
            // line without a comma does not fill the message.
            const std::string key = lines[i].substr(0, std::min(lines[i].find(','), size_t(24)));
            throw ProjectFormatError("line " + std::to_string(i + 1) + " (" + key + "): " + e.what());
        }
    }
    return file;
}

bool ReadsAsTextProject(const std::vector<std::string>& lines)
{
    // Full key names, where ReadLine makes do with prefixes. A key added there is needed here as
    // well, or a file without the header line that uses it is not recognised.
    static const char* const keys[] = {"Stitch",
                                       "OriginalImageFile",
                                       "PictureFrame",
                                       "Title",
                                       "ImageCopyright",
                                       "ChartCopyright",
                                       "Fonts",
                                       "Pages",
                                       "Count",
                                       "Fabriccolour",
                                       "MultiplesofTen",
                                       "Varnocombery",
                                       "OverrideComplexity",
                                       "ShowBackground",
                                       "ThreadSortMethod",
                                       "SetNumberofSymbols",
                                       "SetSymbol",
                                       "Floss",
                                       "Margins",
                                       "MockupBackgroundPicture",
                                       "PDFPage",
                                       "SimpleKey",
                                       "ImageEditorBaseImage",
                                       "DisplayList",
                                       "PointList",
                                       "FloodFillList",
                                       "TextList",
                                       "LineList",
                                       "PolyLineList",
                                       "EraseList",
                                       "RectangleList",
                                       "CircleList",
                                       "FreeFormList",
                                       "BlockList"};
    const auto blank = [](const std::string& l) { return l.find_first_not_of(" \t") == std::string::npos; };
    const auto first = std::find_if_not(lines.begin(), lines.end(), blank);
    if (first == lines.end())
        return false;
    // A first line that is only the beginning of the header line is enough, so a file cut off
    // within it still counts.
    if (std::string_view(TextProjectFirstLine).substr(0, first->size()) == *first)
        return true;
    // Without the header, every line that is neither blank nor a comment must start with a whole
    // key, ended by a comma or the line's end: "Title,x" passes, "Titles,x" rejects the file.
    bool keyed = false;
    for (auto line = first; line != lines.end(); ++line) {
        if (blank(*line) || (*line)[0] == '#')
            continue;
        const bool isKey = std::any_of(std::begin(keys), std::end(keys), [&line](const char* key) {
            const size_t size = std::char_traits<char>::length(key);
            return StartsWithKey(*line, key) && (line->size() == size || (*line)[size] == ',');
        });
        if (!isKey)
            return false;
        keyed = true;
    }
    // Comments alone do not make a project.
    return keyed;
}

// Stricter than ReadsAsTextProject: the first line that is not blank must be the whole header
// line, with only spaces and tabs after it ignored.
bool BeginsAsWrittenTextProject(const std::vector<std::string>& lines)
{
    const auto first = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find_first_not_of(" \t") != std::string::npos;
    });
    if (first == lines.end())
        return false;
    const size_t end = first->find_last_not_of(" \t");
    return std::string_view(*first).substr(0, end + 1) == TextProjectFirstLine;
}

// Returns true when the file was cut short, having removed a half-written last line from lines;
// false when it is whole or does not begin with the header line. A cut between two lines also
// gives true, with nothing removed.
bool TrimIncompleteTextProject(const QString& path, std::vector<std::string>& lines)
{
    const std::string_view first = TextProjectFirstLine;
    const auto has = [&lines](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    if (lines.empty() || lines[0].empty() || first.substr(0, lines[0].size()) != lines[0] ||
        has(TextProjectLastLine))
        return false;
    // Every line the writer writes ends with a line break, the last included
    // (its last two bytes hold one in every encoding the file may have).
    platform::InputFile input(path);
    QFile& file = input.File();
    // Two bytes are looked at because in UTF-16 the line break may be followed by a zero byte. A
    // file that cannot be opened counts as not cut within a line.
    const bool cutMidLine = input.IsOpen() && file.size() >= 1 && file.seek(std::max<qint64>(file.size() - 2, 0)) &&
                            !file.read(2).contains('\n');
    // A project written before the last line was added says nothing of it in
    // its header: it is whole when its header, its last line and at least one
    // setting after the header are (every project the program wrote has some).
    if (!has(TextProjectLastLineNote) && !cutMidLine) {
        const auto headerEnd = std::find(lines.begin(), lines.end(), EditorDocumentationLines().back());
        if (headerEnd != lines.end() && std::any_of(headerEnd, lines.end(), [](const std::string& line) {
                return !line.empty() && line[0] != '#';
            }))
            return false;
    }
    // A half line could still read as a valid but wrong value, such as 12 for 125, so it is
    // dropped whole.
    if (cutMidLine)
        lines.pop_back();
    return true;
}
