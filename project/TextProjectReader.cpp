#include "project/TextProjectReader.h"
#include "project/EditorLines.h"
#include "project/FieldCursor.h"
#include "project/ProjectFormatError.h"
#include "common/FileBounds.h"
#include "platform/Numbers.h"
#include "threads/TextHelpers.h"

namespace {

// A value that cannot be drawn refuses the file.
void Refuse(const std::string& problem)
{
    if (!problem.empty())
        throw ProjectFormatError(problem);
}

bool Starts(const std::string& line, std::string_view key)
{
    return line.compare(0, key.size(), key) == 0;
}

std::optional<int32_t> OptionalInteger(FieldCursor& c)
{
    int value = 0;
    if (platform::TryStrToInt(std::string(c.Next()), value))
        return value;
    return std::nullopt;
}

// The rest of the line after the key's comma, less the reader's comma.
std::string RestOfLine(const FieldCursor& c)
{
    return DropLast(std::string(c.Rest()), 1);
}

// A last field read whole, so that a path holding a comma survives.
std::string LastField(const FieldCursor& c)
{
    const std::string_view rest = c.Rest();
    return DropLast(std::string(rest.substr(std::min(rest.find_first_not_of(','), rest.size()))), 1);
}

BackStitchData ReadStitch(FieldCursor& c, int32_t number)
{
    BackStitchData b;
    b.StartX = float(c.Real(0));
    b.StartY = float(c.Real(0));
    b.EndX = float(c.Real(0));
    b.EndY = float(c.Real(0));
    b.Colour = c.Integer(0);
    b.NumberOfThreads = c.AtEnd() ? 1 : c.Integer(1);
    b.ItemNumber = number;
    Refuse(BackStitchProblem(b));
    return b;
}

TextProjectFile::FontsLine ReadFonts(FieldCursor& c)
{
    TextProjectFile::FontsLine f;
    f.TitleFont = c.Text();
    f.TitleSize = c.Integer(20);
    f.ImageFont = c.Text();
    f.ImageFontSize = c.Integer(12);
    f.ChartCopyrightFont = c.Text();
    f.ChartCopyrightFontSize = c.Integer(12);
    if (c.AtEnd()) {
        f.ChartFont = "Arial";
        f.ChartFontSize = 8;
    } else {
        f.ChartFont = c.Text();
        f.ChartFontSize = c.Integer(8);
    }
    for (int32_t size : {f.TitleSize, f.ImageFontSize, f.ChartCopyrightFontSize, f.ChartFontSize})
        Refuse(FontSizeProblem(size));
    return f;
}

TextProjectFile::CountLine ReadCount(FieldCursor& c)
{
    const std::string fabric = c.Text();
    const std::string chart = c.Text();
    const int32_t fabricCount = platform::StrToIntDef(fabric, 14);
    TextProjectFile::CountLine count;
    if (c.AtEnd()) {
        count = OldFormCount(fabricCount);
    } else {
        count.StrandIndex = c.Integer(2);
        count.HolesIndex = c.Integer(0);
        count.FabricTypeIndex = c.Integer(1);
        count.StitchTypeIndex = c.Integer(0);
    }
    count.FabricCountText = fabric;
    count.ChartCountText = chart;
    count.FabricCount = fabricCount;
    return count;
}

void ReadLine(const std::string& line, TextProjectFile& file, int32_t& stitchNumber)
{
    FieldCursor c(line);
    c.Skip();   // the key
    if (Starts(line, "Stitch")) {
        file.BackStitches.push_back(ReadStitch(c, stitchNumber++));
    } else if (Starts(line, "Orig")) {
        TextProjectFile::OriginalLine o;
        o.OffsetX = c.Integer(0);
        o.OffsetY = c.Integer(0);
        o.ScaleFactor = c.Real(1.0);
        if (!file_bounds::Within(o.ScaleFactor, 0, LargestScaleFactor))
            Refuse(file_bounds::OutOfRange("the scale of the high-resolution picture", o.ScaleFactor, 0,
                                           LargestScaleFactor));
        o.FileName = LastField(c);
        file.Original = o;
    } else if (Starts(line, "Title")) {
        file.Title = RestOfLine(c);
    } else if (Starts(line, "ImageCopyright")) {
        file.ImageCopyright = RestOfLine(c);
    } else if (Starts(line, "Chart")) {
        file.ChartCopyright = RestOfLine(c);
    } else if (Starts(line, "Fonts")) {
        file.Fonts = ReadFonts(c);
    } else if (Starts(line, "Pages")) {
        std::array<bool, 12> pages;
        for (size_t i = 0; i < pages.size(); ++i)
            pages[i] = c.Flag(i < 9 || i == 11);
        file.Pages = pages;
    } else if (Starts(line, "Count")) {
        file.Count = ReadCount(c);
    } else if (Starts(line, "Fabricc")) {
        TextProjectFile::FabricLine f;
        f.UserSelectsFabricColour = c.Flag(false);
        f.Number = c.Text();
        f.Name = c.Text();
        f.Colour = c.Integer(0);
        file.Fabric = f;
    } else if (Starts(line, "Mult")) {
        file.MultiplesofTen = c.Flag(false);
    } else if (Starts(line, "Varno")) {
        file.UseBlends = c.Flag(false);
    } else if (Starts(line, "OverrideC")) {
        TextProjectFile::ComplexityLine x;
        x.Override = c.Flag(false);
        x.Complexity = c.Integer(0);
        if (x.Complexity < 0 || x.Complexity > 3)
            Refuse(file_bounds::OutOfRange("the complexity", x.Complexity, 0, 3));
        file.Complexity = x;
    } else if (Starts(line, "ShowB")) {
        file.ShowBackground = c.Flag(false);
    } else if (Starts(line, "ThreadSort")) {
        const int32_t method = c.Integer(0);
        if (method >= 0 && method <= 3)
            file.SortMethod = method;
    } else if (Starts(line, "SetSymbol")) {
        SymbolLine s;
        s.Position = OptionalInteger(c);
        s.Code = OptionalInteger(c);
        if (!c.Peek().empty())
            s.FontName = c.Text();
        file.Symbols.push_back(s);
    } else if (Starts(line, "SetNumberofSymbols")) {
        SymbolLine s;
        s.SetsCount = true;
        s.Count = OptionalInteger(c);
        file.Symbols.push_back(s);
    } else if (Starts(line, "Floss")) {
        TextProjectFile::FlossLine f;
        f.Index = c.Integer(0);
        std::string path(c.Rest());
        while (!path.empty() && path.back() == ',')
            path.pop_back();
        f.Path = path;
        file.Floss.push_back(f);
    } else if (Starts(line, "Margin")) {
        TextProjectFile::MarginsLine m;
        m.Top = c.Real(0);
        m.Bottom = c.Real(0);
        m.Left = c.Real(0);
        m.Right = c.Real(0);
        m.DisplayUnits = c.Integer(0);
        Refuse(MarginsProblem(m.Top, m.Bottom, m.Left, m.Right));
        file.Margins = m;
    } else if (Starts(line, "MockupBackgroundPicture")) {
        file.MockupBackgroundPicture = RestOfLine(c);
    } else if (Starts(line, "PDFPage")) {
        TextProjectFile::PDFPageLine p;
        p.PaperSize = c.Integer(4);
        p.Orientation = c.Integer(0);
        p.Dpi = c.Integer(600);
        Refuse(DpiProblem(p.Dpi));
        p.MockupFullSize = c.Flag(false);
        file.PDFPage = p;
    } else if (IsEditorLine(line)) {
        std::string baseImage;
        ReadEditorLine(line, file.Editor, baseImage);
        if (Starts(line, "ImageEditorBaseImage"))
            file.EditorBaseImagePaths.push_back(baseImage);
    }
    // Any other line has no key: hand-edited, it is passed over.
}

} // namespace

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
    for (const std::string& line : lines)
        if (Starts(line, "Stitch"))
            ++stitches;
    file.BackStitches.reserve(stitches);
    int32_t stitchNumber = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].empty() && lines[i][0] == '#')
            continue;
        try {
            ReadLine(lines[i] + ",", file, stitchNumber);
        } catch (const ProjectFormatError& e) {
            throw ProjectFormatError("line " + std::to_string(i + 1) + ": " + e.what());
        }
    }
    return file;
}
