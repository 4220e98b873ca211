/*
 * Pins the paper table by its numeric types: measures in millimetres, orientation, names and list
 * entries. ExpectPaper compares a whole record, so each size lookup also has to deliver 600 dpi
 * and a zero Reserved field, including lookups that fall back to the custom type 27.
 */
#include "document/PaperSize.h"
#include <gtest/gtest.h>

namespace {

void ExpectPaper(const pagesizedata& paper, int32_t type, int32_t orientation, double width, double height)
{
    EXPECT_EQ(paper.PaperSize, type);
    EXPECT_EQ(paper.Orientation, orientation);
    EXPECT_DOUBLE_EQ(paper.Width, width);
    EXPECT_DOUBLE_EQ(paper.Height, height);
    EXPECT_EQ(paper.Dpi, 600);
    EXPECT_EQ(paper.Reserved, 0);
}

} // namespace

TEST(PaperSize, LookupsAndOrientation)
{
    ExpectPaper(GetPaperSize(4), 4, 0, 210, 297);
    ExpectPaper(GetOrientedPaperSize(4, 1), 4, 1, 297, 210);
    // Only orientation 1 is shown to swap the sides; 2 comes back as portrait, with 0 stored.
    ExpectPaper(GetOrientedPaperSize(4, 2), 4, 0, 210, 297);
    ExpectPaper(GetPaperSize(7), 7, 0, 215.9, 355.6);
    ExpectPaper(GetOrientedPaperSize(13, 1), 13, 1, 279.4, 215.9);
    // Whole millimetres here: 9 x 12 inches would be 228.6 x 304.8, unlike Legal above, which
    // keeps its tenths.
    ExpectPaper(GetPaperSize(26), 26, 0, 229, 305);
    // Outside the table: the custom size with the measures of A4.
    ExpectPaper(GetPaperSize(27), 27, 0, 210, 297);
    ExpectPaper(GetPaperSize(-1), 27, 0, 210, 297);
    ExpectPaper(GetOrientedPaperSize(99, 1), 27, 1, 297, 210);
}

TEST(PaperSize, NamesAndListEntries)
{
    struct Case {
        int32_t type;
        const char* name;
        const char* entry;
    };
    const Case cases[] = {
        {0, "A0", "ISO A0   841 x 1189 mm"},
        {4, "A4", "ISO A4  210 x 297 mm"},
        {7, "Legal", "Legal  8.5 x 14\""},
        {12, "Ansi B/ Tabloid", "Tabloid / Ansi B  11 x 17\""},
        {13, "Ansi A/ Letter", "Letter / Ansi A  8.5 x 11\""},
        {15, "B0", "ISO B0  1000 x 1414 mm"},
        {22, "Arch E", "Architect E  36 x 48\""},
        {26, "Arch A", "Architect A  9 x 12\""},
        {27, "Custom Size", ""},
        {-3, "Custom Size", ""},
    };
    for (const Case& c : cases) {
        // Name and entry are separate texts: type 12 puts Ansi B first in one and Tabloid first in
        // the other.
        EXPECT_EQ(GetPaperName(c.type), c.name) << c.type;
        EXPECT_EQ(GetPaperListEntry(c.type), c.entry) << c.type;
    }
    // Every named paper is portrait: taller than wide.
    for (int32_t type = 0; type < PaperTypeCount; ++type)
        EXPECT_LT(GetPaperSize(type).Width, GetPaperSize(type).Height) << type;
}
