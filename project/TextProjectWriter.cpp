#include "project/TextProjectWriter.h"
#include "project/EditorLines.h"
#include "project/TextProjectReader.h"
#include "platform/FileNameRules.h"
#include "platform/Numbers.h"
#include "platform/SaveName.h"
#include "platform/PathText.h"
#include "threads/TextHelpers.h"
#include <charconv>
#include <stdexcept>

namespace {

std::string Int(int32_t value)
{
    return std::to_string(value);
}

std::string Flag(bool value)
{
    return value ? "1" : "0";
}

// Reals always with ".", so the comma stays a field separator in any locale.
std::string Real(double value)
{
    return platform::FloatToStrPoint(value);
}

// A real that reads back as the same double: the picture frame is taken
// back only as it was written.
std::string ExactReal(double value)
{
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

// A path as a line of the project stores it. A name holding a line break
// (or another control character) would end its line where the reader reads
// the rest as a line of its own: such a project is not written.
std::string StoredName(const std::string& path)
{
    if (platform::HasControlCharacter(path)) {
        QString shown = platform::QPath(path);
        for (QChar& c : shown)
            if (c.category() == QChar::Other_Control)
                c = QChar::ReplacementCharacter;
        throw std::runtime_error(("The text project cannot name the file " + platform::ShownName(shown) +
                                  ": its name holds a line break, a tab or another control character, which a line "
                                  "of the project file cannot keep. Give that file another name, or save the chart "
                                  "as a binary project (Save Project File, .bsb), which keeps the name.")
                                     .toStdString());
    }
    return platform::StoredPath(path);
}

// The key, then a comma before each value.
std::string Line(const char* key, std::initializer_list<std::string> values)
{
    std::string line = key;
    for (const std::string& v : values)
        line += "," + v;
    return line;
}

void AddHeader(const TextProjectSettings& s, std::vector<std::string>& lines)
{
    lines = {
        TextProjectFirstLine,
        "# Image Filename = " + StoredName(s.ChartPicturePath),
        "# Image Size = " + Int(s.ImageWidth) + "W x " + Int(s.ImageHeight) + "H",
        "# Image Title = " + s.Printout.Title,
        "# ",
        "# ",
        "# File format.",
        "# Lines may be in any order (see next line for qualification). If lines are missing, program defaults are "
        "used. Comment lines start with a # character.",
        "# Only the 'DisplayList' line order is important, first = at back, last = in front",
        "# ",
        "# Stitch,[Stitch Start x], [Stitch Start y], [Stitch End x], [Stitch End y], [RGB colour of "
        "stitch],[Optional number of threads in Backstitch]",
        "# OriginalImageFile,[offsetx],[offsety],[scalefactor],[originalimagefilefilename]",
        "# PictureFrame,[original image width],[height],[chart's rectangle on it: left],[top],[width],[height],[part "
        "of the image the chart shows: left],[top],[width],[height]",
        "# Title,[title text]",
        "# ImageCopyright,[image copyright text]",
        "# ChartCopyright,[chart copyright text]",
        "# Fonts,[title font],[title font size],[image copyright font],[image copyright size],[chart copyright "
        "font],[chart copyright size],[chart font],[chart font size]",
        "# Pages,[(all bool, 1=Yes 0=No)FrontSheet],[IndexPage],[ColourChart],[MonochromeChart],[DetailedKey],"
        "[BackStitches],[StitchesPerPage],[FabricDetails],[ChartPageXRef],[Monochrome Key],[Label Back "
        "Stitches],[Mock-up Page]",
        "# Count,[fabric count],[chart count],[number of thread strands 0=1 strand to 5=6 strands],[number of "
        "holes skipped 0 = 'Over 1', 1 = 'Over 2'],[Fabric type 0=Fabric 1=Aida 2=Evenweave 3=Linen],[Stitch "
        "type 0=Full Cross 1=Tent Stitch]",
        "# Fabriccolour, [User Selects Fabric Colour 0=No 1=Yes],[Fabric Colour Number],[Fabric Colour "
        "Name],[Fabric RGB colour]",
        "# MultiplesofTen,[1=Yes 0=No]",
        "# Varnocombery,[1=Yes 0=No]",
        "# OverrideComplexity,[1=Yes 0=No],[newvalue 0=Low 1=Medium 2=High 3=Extreme]",
        "# ShowBackground,[1=Yes 0=No]",
        "# ThreadSortMethod,[0=Stitch Count 1=Floss Number (Blends Separate) 2=Floss Number (Blends Mixed In) "
        "3=Hue]",
        "# SetNumberofSymbols,[NumberofSymbols]",
        "# SetSymbol,[Thread number],[Shape number][,[Font Name for Font based Symbols]]",
        "# Floss,[Thread Range number],[Thread Range Filename (without extension)]",
        "# Margins,[Top Margin, mm],[Bottom Margin, mm],[Left Margin, mm],[Right Margin, mm],[Display Units 0=cm "
        "1=inches]",
        "# MockupBackgroundPicture,[background filename]",
        "# PDFPage,[Paper Size 0=A0 1=A1 2=A2 3=A3 4=A4 5=A5 6=A6 7=Legal 8=Jnr Legal 9/10/11/12=AnsiE/D/C/B "
        "13=Letter 14=HalfLetter 15-21=B0-B6 22-26=ArchE-A],[Paper Orientation 0=Portrait, "
        "1=Landscape],[dpi],[MockupFullSize 1=Yes, 0=No]",
    };
    const std::vector<std::string>& editor = EditorDocumentationLines();
    lines.insert(lines.end(), editor.begin(), editor.end());
    lines.push_back(TextProjectLastLineNote);
}

void AddChartLines(const TextProjectSettings& s, std::vector<std::string>& lines)
{
    for (const BackStitchData& b : s.BackStitches)
        lines.push_back(Line("Stitch", {Real(b.StartX), Real(b.StartY), Real(b.EndX), Real(b.EndY), Int(b.Colour),
                                        Int(b.NumberOfThreads)}) +
                        ",");
    if (s.OriginalImage.Loaded)
        lines.push_back(
            Line("OriginalImageFile", {Int(s.OriginalImage.OffsetX), Int(s.OriginalImage.OffsetY),
                                       Real(s.OriginalImage.ScaleFactor), StoredName(s.OriginalImage.FileName)}));
    if (s.OriginalImage.Loaded && s.OriginalFrame) {
        const PictureFrameRecord& f = *s.OriginalFrame;
        const QRectF& r = f.Rect;
        const QRectF& shown = f.Shown;
        lines.push_back(Line("PictureFrame",
                             {Int(f.Picture.width()), Int(f.Picture.height()), ExactReal(r.x()), ExactReal(r.y()),
                              ExactReal(r.width()), ExactReal(r.height()), ExactReal(shown.x()), ExactReal(shown.y()),
                              ExactReal(shown.width()), ExactReal(shown.height())}));
    }
    const printout& p = s.Printout;
    lines.push_back(Line("Title", {p.Title}));
    lines.push_back(Line("ImageCopyright", {p.ImageCopyright}));
    lines.push_back(Line("ChartCopyright", {p.ChartCopyright}));
    lines.push_back(Line("Fonts", {p.TitleFont, Int(p.TitleSize), p.ImageFont, Int(p.ImageFontSize),
                                   p.ChartCopyrightFont, Int(p.ChartCopyrightFontSize), p.ChartFont,
                                   Int(p.ChartFontSize)}));
    lines.push_back(Line("Pages", {Flag(p.FrontSheet), Flag(p.ContentsPage), Flag(p.ColourChart),
                                   Flag(p.MonochromeChart), Flag(p.DetailedKey), Flag(p.BackStitches),
                                   Flag(p.StitchInfo), Flag(p.FabricDetails), Flag(p.XRefImage),
                                   Flag(p.MonochromeKey), Flag(p.LabelBackStitches), Flag(p.Mockup)}));
    lines.push_back(Line("Count", {s.FabricCountText, s.ChartCountText, Int(s.StrandIndex), Int(s.HolesIndex),
                                   Int(s.FabricTypeIndex), Int(s.StitchTypeIndex)}));
    lines.push_back(Line("Fabriccolour", {Flag(s.UserSelectsFabricColour), s.SelectedFabric.Number,
                                          s.SelectedFabric.Name, Int(s.SelectedFabric.Colour)}));
    lines.push_back(Line("MultiplesofTen", {Flag(s.MultiplesofTen)}));
    lines.push_back(Line("Varnocombery", {Flag(s.UseBlends)}));
    if (s.OverrideComplexity)
        lines.push_back(Line("OverrideComplexity", {"1", Int(s.Complexity)}) + ",");
    lines.push_back(Line("ShowBackground", {Flag(s.ShowBackground)}));
    lines.push_back(Line("ThreadSortMethod", {Int(s.SortMethod)}));
    if (s.ChartSymbols) {
        // Exactly the symbols the count gives, past the map's end each
        // position's own shape, as the reader makes them. The count comes
        // after them: a shape number lengthens the map as it is read, and
        // the count then cuts it back to what was saved.
        for (int32_t i = 0; i < s.NumberofSymbols; ++i) {
            const symboltoglyphxref x =
                size_t(i) < s.SymbolMap.size() ? s.SymbolMap[size_t(i)] : symboltoglyphxref{0, i, {}};
            std::string line = Line("SetSymbol", {Int(i), Int(x.Glyph)});
            if (x.Kind == 1)
                line += "," + x.FontName;
            lines.push_back(std::move(line));
        }
        lines.push_back(Line("SetNumberofSymbols", {Int(s.NumberofSymbols)}));
    }
    lines.push_back(Line("Floss", {Int(s.CurrentRange), StoredName(s.RangeFile)}));
    lines.push_back(Line("Margins", {Real(p.TopMargin), Real(p.BottomMargin), Real(p.LeftMargin),
                                     Real(p.RightMargin), Int(p.DisplayUnits)}));
    if (!s.FabricPictureFile.empty())
        lines.push_back(Line("MockupBackgroundPicture", {StoredName(s.FabricPictureFile)}));
    lines.push_back(Line("PDFPage", {Int(s.PDFPage.PaperSize), Int(s.PDFPage.Orientation), Int(s.PDFPage.Dpi),
                                     Flag(s.MockupFullSize)}));
    // Readers of old pass over a line whose key they do not know.
    lines.push_back(Line("SimpleKey", {Flag(s.SimpleKey)}));
}

} // namespace

std::vector<std::string> TextProjectLines(const TextProjectSettings& settings, const EditorLists& editor,
                                          const std::string& editorBaseImagePath)
{
    std::vector<std::string> lines;
    AddHeader(settings, lines);
    AddChartLines(settings, lines);
    if (!editorBaseImagePath.empty()) {
        lines.push_back("ImageEditorBaseImage," + StoredName(editorBaseImagePath));
        AppendEditorObjectLines(editor, lines);
    }
    // A file that lacks this line was cut short (see TrimIncompleteTextProject).
    lines.push_back(TextProjectLastLine);
    // A text of a binary project of old may hold a line break, which no box
    // takes: it stays on its line, a blank in its place, rather than end the
    // line there and have the rest read as a line of its own. (A file's name
    // never gets here with one: StoredName refuses it.)
    for (std::string& line : lines)
        line = OnOneLine(std::move(line));
    return lines;
}
