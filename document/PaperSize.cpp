/*
 * Looks up paper measures and texts by a type number that is also the row index of one constant
 * table. Each lookup asks InTable first, so a number out of range, negative ones included, ends in
 * the custom size or a fallback text rather than a read past the table. GetOrientedPaperSize
 * builds on GetPaperSize and only turns its result.
 */
#include "document/PaperSize.h"
#include <utility>

namespace {

// A row's position is its paper type, so moving a row changes what a number means. The array is
// sized by PaperTypeCount: a row too few would still compile and leave null texts at the end.
// Measures are in mm even where the list text is in inches, as 8.5 x 25.4 = 215.9 for Legal.
struct PaperEntry {
    const char* Name;
    const char* ListEntry;
    double Width;    // portrait, mm
    double Height;
};

// Sizes in inches are listed with an inch sign; two blanks separate the name
// from the size (three after "ISO A0").
constexpr PaperEntry Papers[PaperTypeCount] = {
    {"A0", "ISO A0   841 x 1189 mm", 841, 1189},
    {"A1", "ISO A1  594 x 841 mm", 594, 841},
    {"A2", "ISO A2  420 x 594 mm", 420, 594},
    {"A3", "ISO A3  297 x 420 mm", 297, 420},
    {"A4", "ISO A4  210 x 297 mm", 210, 297},
    {"A5", "ISO A5  148 x 210 mm", 148, 210},
    {"A6", "ISO A6  105 x 148 mm", 105, 148},
    {"Legal", "Legal  8.5 x 14\"", 215.9, 355.6},
    {"Junior Legal", "Junior Legal  5 x 8\"", 127, 203},
    {"Ansi E", "Ansi E  34 x 44\"", 864, 1118},
    {"Ansi D", "Ansi D  22 x 34\"", 559, 864},
    {"Ansi C", "Ansi C  17 x 22\"", 432, 559},
    {"Ansi B/ Tabloid", "Tabloid / Ansi B  11 x 17\"", 279, 432},
    {"Ansi A/ Letter", "Letter / Ansi A  8.5 x 11\"", 215.9, 279.4},
    {"Half Letter", "Half Letter  5.5 x 8.5\"", 140, 216},
    {"B0", "ISO B0  1000 x 1414 mm", 1000, 1414},
    {"B1", "ISO B1  707 x 1000 mm", 707, 1000},
    {"B2", "ISO B2  500 x 707 mm", 500, 707},
    {"B3", "ISO B3  353 x 500 mm", 353, 500},
    {"B4", "ISO B4  250 x 353 mm", 250, 353},
    {"B5", "ISO B5  176 x 250 mm", 176, 250},
    {"B6", "ISO B6  125 x 176 mm", 125, 176},
    {"Arch E", "Architect E  36 x 48\"", 914, 1219},
    {"Arch D", "Architect D  24 x 36\"", 610, 914},
    {"Arch C", "Architect C  18 x 24\"", 457, 610},
    {"Arch B", "Architect B  12 x 18\"", 305, 457},
    {"Arch A", "Architect A  9 x 12\"", 229, 305},
};

bool InTable(int32_t paperType)
{
    // CustomPaperSize equals the row count, 27, and so falls outside.
    return paperType >= 0 && paperType < PaperTypeCount;
}

} // namespace

pagesizedata GetPaperSize(int32_t paperType)
{
    pagesizedata paper;   // the custom size: A4 measures, portrait, 600 dpi
    paper.PaperSize = CustomPaperSize;
    if (InTable(paperType)) {
        paper.PaperSize = paperType;
        paper.Width = Papers[paperType].Width;
        paper.Height = Papers[paperType].Height;
    }
    return paper;
}

pagesizedata GetOrientedPaperSize(int32_t paperType, int32_t orientation)
{
    pagesizedata paper = GetPaperSize(paperType);
    if (orientation == 1) {
        paper.Orientation = 1;
        // A4 becomes 297 x 210; the custom size is turned in the same way.
        std::swap(paper.Width, paper.Height);
    }
    return paper;
}

std::string GetPaperName(int32_t paperType)
{
    return InTable(paperType) ? Papers[paperType].Name : "Custom Size";
}

std::string GetPaperListEntry(int32_t paperType)
{
    return InTable(paperType) ? Papers[paperType].ListEntry : std::string();
}
