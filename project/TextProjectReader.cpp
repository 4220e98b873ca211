#include "project/TextProjectReader.h"
#include "common/FileBounds.h"
#include "platform/Ansi.h"
#include "platform/Numbers.h"
#include "project/EditorLines.h"
#include "project/FieldCursor.h"
#include "project/ProjectFormatError.h"
#include "threads/TextHelpers.h"
#include <cstdio>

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

// A field as a message quotes it, in the message's encoding: a runaway one is
// cut short, and a control character (a NUL would end the message) shows as
// its code.
std::string Quoted(const std::string& field)
{
    std::string shown;
    for (const char ch : field.substr(0, 24)) {
        if (uint8_t(ch) < 0x20 || ch == 0x7F) {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02X", unsigned(uint8_t(ch)));
            shown += code;
        } else {
            shown += ch;
        }
    }
    return "'" + platform::FromAnsi(shown).toLocal8Bit().toStdString() + (field.size() > 24 ? "..." : "") + "'";
}

// The next field as a real, `def` when it is empty; one that is no number
// refuses the file, naming the value it was to be.
double Real(FieldCursor& c, const RealBound& bound, double def)
{
    const std::string field(c.Peek());
    try {
        return c.Real(def);
    } catch (const ProjectFormatError&) {
        throw ProjectFormatError(std::string(bound.Name) + " " + Quoted(field) + " is not a number");
    }
}

// The next field as a whole number within `bound`; nothing when it is empty.
// A field that is no whole number, or one outside the bound, refuses the file.
std::optional<int32_t> OptionalInteger(FieldCursor& c, const IntBound& bound)
{
    const std::string field(c.Next());
    if (field.empty())
        return std::nullopt;
    int value = 0;
    if (!platform::TryStrToInt(field, value)) {
        const bool whole = bound.Low == bounds::WholeNumber.Low && bound.High == bounds::WholeNumber.High;
        throw ProjectFormatError(std::string(bound.Name) + " " + Quoted(field) + " is not a whole number" +
                                 (whole ? std::string() : " from " + std::to_string(bound.Low) + " to " +
                                                              std::to_string(bound.High)));
    }
    Refuse(BoundProblem(bound, value));
    return value;
}

int32_t Integer(FieldCursor& c, const IntBound& bound, int32_t def)
{
    return OptionalInteger(c, bound).value_or(def);
}

bool Flag(FieldCursor& c, bool def)
{
    return Integer(c, bounds::Flag, def ? 1 : 0) != 0;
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
    // A stitch is nothing without its ends: a line that lacks them is no stitch
    // the program wrote.
    if (c.FieldsLeft() < 4 || c.Peek().empty())
        throw ProjectFormatError("a back stitch needs its start x, start y, end x and end y");
    BackStitchData b;
    b.StartX = float(Real(c, bounds::StitchEnd, 0));
    b.StartY = float(Real(c, bounds::StitchEnd, 0));
    b.EndX = float(Real(c, bounds::StitchEnd, 0));
    b.EndY = float(Real(c, bounds::StitchEnd, 0));
    b.Colour = Integer(c, bounds::Colour, 0);
    b.NumberOfThreads = c.AtEnd() ? 1 : Integer(c, bounds::BackStitchThreads, 1);
    b.ItemNumber = number;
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
    f.TitleSize = Integer(c, bounds::FontSize, 20);
    f.ImageFont = font();
    f.ImageFontSize = Integer(c, bounds::FontSize, 12);
    f.ChartCopyrightFont = font();
    f.ChartCopyrightFontSize = Integer(c, bounds::FontSize, 12);
    if (c.AtEnd()) {
        f.ChartFont = "Arial";
        f.ChartFontSize = 8;
    } else {
        f.ChartFont = font();
        f.ChartFontSize = Integer(c, bounds::FontSize, 8);
    }
    return f;
}

TextProjectFile::CountLine ReadCount(FieldCursor& c)
{
    // The counts are the texts of the window's choices, and numbers.
    const std::string fabric(c.Peek());
    const int32_t fabricCount = Integer(c, bounds::FabricCount, 14);
    const std::string chart(c.Peek());
    OptionalInteger(c, bounds::ChartCount);
    TextProjectFile::CountLine count;
    if (c.AtEnd()) {
        count = OldFormCount(fabricCount);
    } else {
        count.StrandIndex = Integer(c, bounds::StrandIndex, 2);
        count.HolesIndex = Integer(c, bounds::HolesSkipped, 0);
        count.FabricTypeIndex = Integer(c, bounds::FabricTypeIndex, 1);
        count.StitchTypeIndex = Integer(c, bounds::StitchType, 0);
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
        o.OffsetX = Integer(c, bounds::WholeNumber, 0);
        o.OffsetY = Integer(c, bounds::WholeNumber, 0);
        o.ScaleFactor = Real(c, bounds::ScaleFactor, 1.0);
        Refuse(BoundProblem(bounds::ScaleFactor, o.ScaleFactor));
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
            pages[i] = Flag(c, i < 9 || i == 11);
        file.Pages = pages;
    } else if (Starts(line, "Count")) {
        file.Count = ReadCount(c);
    } else if (Starts(line, "Fabricc")) {
        TextProjectFile::FabricLine f;
        f.UserSelectsFabricColour = Flag(c, false);
        // The white fabric of a range without fabric colours has neither.
        f.Number = c.Exact();
        f.Name = c.Exact();
        f.Colour = Integer(c, bounds::Colour, 0);
        file.Fabric = f;
    } else if (Starts(line, "Mult")) {
        file.MultiplesofTen = Flag(c, false);
    } else if (Starts(line, "Varno")) {
        file.UseBlends = Flag(c, false);
    } else if (Starts(line, "OverrideC")) {
        TextProjectFile::ComplexityLine x;
        x.Override = Flag(c, false);
        x.Complexity = Integer(c, bounds::Complexity, 0);
        file.Complexity = x;
    } else if (Starts(line, "ShowB")) {
        file.ShowBackground = Flag(c, false);
    } else if (Starts(line, "ThreadSort")) {
        // A method the window does not offer is passed over, as files of old have it.
        const int32_t method = Integer(c, bounds::WholeNumber, 0);
        if (method >= 0 && method <= 3)
            file.SortMethod = method;
    } else if (Starts(line, "SetSymbol")) {
        SymbolLine s;
        s.Position = OptionalInteger(c, bounds::SymbolPosition);
        s.Code = OptionalInteger(c, bounds::SymbolGlyph);
        // A font character's line ends with its font's name, which may be
        // empty or hold a comma; a shape's line ends at its number.
        if (!c.AtEnd())
            s.FontName = RestOfLine(c);
        file.Symbols.push_back(s);
    } else if (Starts(line, "SetNumberofSymbols")) {
        SymbolLine s;
        s.SetsCount = true;
        s.Count = OptionalInteger(c, bounds::NumberofSymbols);
        file.Symbols.push_back(s);
    } else if (Starts(line, "Floss")) {
        TextProjectFile::FlossLine f;
        f.Index = Integer(c, bounds::WholeNumber, 0);
        std::string path(c.Rest());
        while (!path.empty() && path.back() == ',')
            path.pop_back();
        f.Path = path;
        file.Floss.push_back(f);
    } else if (Starts(line, "Margin")) {
        TextProjectFile::MarginsLine m;
        m.Top = Real(c, bounds::Margin, 0);
        m.Bottom = Real(c, bounds::Margin, 0);
        m.Left = Real(c, bounds::Margin, 0);
        m.Right = Real(c, bounds::Margin, 0);
        m.DisplayUnits = Integer(c, bounds::DisplayUnits, 0);
        Refuse(MarginsProblem(m.Top, m.Bottom, m.Left, m.Right));
        file.Margins = m;
    } else if (Starts(line, "MockupBackgroundPicture")) {
        file.MockupBackgroundPicture = RestOfLine(c);
    } else if (Starts(line, "PDFPage")) {
        TextProjectFile::PDFPageLine p;
        // A paper the table does not hold is the custom size, an orientation
        // other than 1 portrait, as files of old have them.
        p.PaperSize = Integer(c, bounds::WholeNumber, 4);
        p.Orientation = Integer(c, bounds::WholeNumber, 0);
        p.Dpi = Integer(c, bounds::Dpi, 600);
        p.MockupFullSize = Flag(c, false);
        file.PDFPage = p;
    } else if (Starts(line, "SimpleKey")) {
        file.SimpleKey = Flag(c, true);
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
            const std::string key = lines[i].substr(0, std::min(lines[i].find(','), size_t(24)));
            throw ProjectFormatError("line " + std::to_string(i + 1) + " (" + key + "): " + e.what());
        }
    }
    return file;
}
