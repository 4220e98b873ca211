// The text project file: its header, the chart and editor lines written and
// read back, the documented example lines, and damaged lines.
#include "tests/project/ProjectFixtures.h"
#include "project/EditorLines.h"
#include "project/FieldCursor.h"
#include "project/ProjectFormatError.h"
#include "project/TextProjectApply.h"
#include "project/TextProjectReader.h"
#include "project/TextProjectWriter.h"
#include "symbols/SymbolMapFile.h"
#include "platform/Numbers.h"
#include <gtest/gtest.h>
#include <functional>

namespace {

// The least a chart needs: picture path, size and colour range file. The other settings stay as
// TextProjectSettings constructs them, so the lines the writer tests expect also pin down those
// defaults. A value changed here changes the header and Floss lines expected further down.
TextProjectSettings PlainChart()
{
    TextProjectSettings s;
    s.ChartPicturePath = "/charts/Roses.bmp";
    s.ImageWidth = 40;
    s.ImageHeight = 30;
    s.RangeFile = "/app/DMCCottonFloss";
    return s;
}

// Drops the lines starting with '#', which are documentation. An empty line is kept as a chart
// line, so a stray blank line from the writer would make the list comparisons fail instead of
// passing unseen.
std::vector<std::string> ChartLines(const std::vector<std::string>& lines)
{
    std::vector<std::string> chart;
    for (const std::string& l : lines)
        if (l.empty() || l[0] != '#')
            chart.push_back(l);
    return chart;
}

TextProjectFile Read(std::vector<std::string> lines)
{
    return ReadTextProjectLines(lines);
}

} // namespace

TEST(FieldCursor, AnEmptyFieldIsEmptyAndTheNextKeepsItsPlace)
{
    // A comma closes a field, so this text holds four: "a", "", "b" and "c". The last comma closes
    // "c" and opens nothing, which is why AtEnd is true after four calls. Reading on past the end
    // gives an empty text, not an error.
    FieldCursor c("a,,b,c,");
    EXPECT_EQ(c.Next(), "a");
    EXPECT_EQ(c.Next(), "");
    EXPECT_EQ(c.Next(), "b");
    EXPECT_EQ(c.Next(), "c");
    EXPECT_TRUE(c.AtEnd());
    EXPECT_EQ(c.Next(), "");
    FieldCursor last("tail");   // no comma follows: no field
    EXPECT_EQ(last.Peek(), "");
}

// An empty field is that field's default wherever it stands, and the fields
// after it keep their own values: nothing shifts into its place.
TEST(TextProjectReader, EmptyFieldsTakeTheirDefaults)
{
    // Each row leaves one field empty and gives the fields after it values that would show a
    // shift. In "Count,14,,1,0,1,0" the chart count falls back to "10"; had the gap been skipped,
    // the strands value 1 would have been taken as the chart count.
    const struct {
        const char* line;
        std::function<void(const TextProjectFile&)> expect;
    } cases[] = {
        {"Count,14,,1,0,1,0",
         [](const TextProjectFile& f) {
             EXPECT_EQ(f.Count->ChartCountText, "10");
             EXPECT_EQ(f.Count->StrandIndex, 1);
             EXPECT_EQ(f.Count->HolesIndex, 0);
             EXPECT_EQ(f.Count->FabricTypeIndex, 1);
         }},
        {"Count,,18,3,1,2,1",
         [](const TextProjectFile& f) {
             // The fabric count is held both as text and as a number, and an empty field must set
             // both to 14.
             EXPECT_EQ(f.Count->FabricCountText, "14");
             EXPECT_EQ(f.Count->FabricCount, 14);
             EXPECT_EQ(f.Count->ChartCountText, "18");
             EXPECT_EQ(f.Count->StitchTypeIndex, 1);
         }},
        {"Margins,,20,30,40,1",
         [](const TextProjectFile& f) {
             // The order on the line is top, bottom, left, right, units, so 40 is the right margin
             // and 30 the left.
             EXPECT_EQ(f.Margins->Top, 0);
             EXPECT_EQ(f.Margins->Bottom, 20);
             EXPECT_EQ(f.Margins->Right, 40);
             EXPECT_EQ(f.Margins->DisplayUnits, 1);
         }},
        {"Fonts,Times,,Courier,14,Arial,16,Symbol,9",
         [](const TextProjectFile& f) {
             EXPECT_EQ(f.Fonts->TitleSize, 20);
             EXPECT_EQ(f.Fonts->ImageFont, "Courier");
             EXPECT_EQ(f.Fonts->ImageFontSize, 14);
             EXPECT_EQ(f.Fonts->ChartFontSize, 9);
         }},
        {"Stitch,1,,3,4,255",
         [](const TextProjectFile& f) {
             EXPECT_EQ(f.BackStitches.at(0).StartY, 0);
             EXPECT_EQ(f.BackStitches[0].EndX, 3);
             EXPECT_EQ(f.BackStitches[0].Colour, 255);
         }},
        {"Fabriccolour,1,,Cream,255",
         [](const TextProjectFile& f) {
             EXPECT_EQ(f.Fabric->Number, "");
             EXPECT_EQ(f.Fabric->Name, "Cream");
         }},
        {"PDFPage,,1,300,1",
         [](const TextProjectFile& f) {
             EXPECT_EQ(f.PDFPage->PaperSize, 4);
             EXPECT_EQ(f.PDFPage->Orientation, 1);
             EXPECT_EQ(f.PDFPage->Dpi, 300);
         }},
        {"OverrideComplexity,,2",
         [](const TextProjectFile& f) {
             EXPECT_FALSE(f.Complexity->Override);
             EXPECT_EQ(f.Complexity->Complexity, 2);
         }},
        {"DisplayList,5,,0,0,3,3,Name,1,1",
         [](const TextProjectFile& f) {
             EXPECT_EQ(f.Editor.DisplayList.at(0).DisplayType, 0);
             EXPECT_EQ(f.Editor.DisplayList[0].Area.Right, 3);
             EXPECT_EQ(f.Editor.DisplayList[0].UndoName, "Name");
         }},
        {"LineList,4,,2,1,1,9,4,0",
         [](const TextProjectFile& f) {
             EXPECT_EQ(f.Editor.LineList.at(0).Colour, 0);
             EXPECT_EQ(f.Editor.LineList[0].LineWidth, 2);
             EXPECT_EQ(f.Editor.LineList[0].End, QPoint(9, 4));
         }},
    };
    for (const auto& c : cases) {
        // The expectations sit in lambdas that know nothing of their row, so the trace is what
        // names the failing line in the test output.
        SCOPED_TRACE(c.line);
        c.expect(Read({c.line}));
    }
}

// The fabric of a range without fabric colours is white with no number or
// name; it reads back so, not with its colour value as number and name.
TEST(TextProjectFile, FabricWithoutNumberOrNameReadsBackEmpty)
{
    TextProjectSettings s;
    s.SelectedFabric.Number.clear();
    s.SelectedFabric.Name.clear();
    // White is 16777215 in the file. It follows two empty fields, so a reader that skipped empty
    // fields would take it for the fabric number.
    s.SelectedFabric.Colour = 0xFFFFFF;
    const TextProjectFile f = Read(TextProjectLines(s, EditorLists{}, ""));
    ASSERT_TRUE(f.Fabric);
    EXPECT_EQ(f.Fabric->Number, "");
    EXPECT_EQ(f.Fabric->Name, "");
    EXPECT_EQ(f.Fabric->Colour, 0xFFFFFF);
}

// A fonts line cut short keeps the fonts it lacks as a new document's, so
// what is saved from it reads back the same.
TEST(TextProjectFile, FontsLineCutShortReadsBackAsSaved)
{
    // The line ends after the image font's name, without its size and without the last two pairs.
    // Those missing names must come back as "Arial", not as empty texts.
    const TextProjectFile cut = Read({"Fonts,Times New Roman,20,Courier"});
    ASSERT_TRUE(cut.Fonts);
    EXPECT_EQ(cut.Fonts->ImageFont, "Courier");
    EXPECT_EQ(cut.Fonts->ChartCopyrightFont, "Arial");
    EXPECT_EQ(cut.Fonts->ChartFont, "Arial");
    // Font names are copied field by field, as the sizes are not under test here and keep the
    // defaults of new settings. Saving and reading again then shows that a filled-in default is
    // stable.
    TextProjectSettings s;
    s.Printout.TitleFont = cut.Fonts->TitleFont;
    s.Printout.ImageFont = cut.Fonts->ImageFont;
    s.Printout.ChartCopyrightFont = cut.Fonts->ChartCopyrightFont;
    s.Printout.ChartFont = cut.Fonts->ChartFont;
    const TextProjectFile again = Read(TextProjectLines(s, EditorLists{}, ""));
    ASSERT_TRUE(again.Fonts);
    EXPECT_EQ(again.Fonts->ImageFont, "Courier");
    EXPECT_EQ(again.Fonts->ChartCopyrightFont, "Arial");
    EXPECT_EQ(again.Fonts->ChartFont, "Arial");
}

// Every text the writer may leave empty, or fill with commas where it is
// the last field, reads back as it was saved, and the fields after it keep
// their own values.
TEST(TextProjectFile, EmptyTextsReadBackAsSaved)
{
    // Plain function pointers are enough because the lambdas capture nothing. Each change is made
    // to fresh sample data, so a row tests one altered text by itself. It may change the settings
    // or the editor lists, as symbol fonts live in the former and object texts in the latter.
    const struct {
        const char* what;
        void (*change)(TextProjectSettings&, EditorLists&);
    } cases[] = {
        {"display entry without a name",
         [](TextProjectSettings&, EditorLists& e) { e.DisplayList[0].UndoName.clear(); }},
        {"text object without a font", [](TextProjectSettings&, EditorLists& e) { e.TextList[0].FontName.clear(); }},
        {"text object without text", [](TextProjectSettings&, EditorLists& e) { e.TextList[0].Text.clear(); }},
        {"text object of commas", [](TextProjectSettings&, EditorLists& e) { e.TextList[0].Text = ",,"; }},
        {"font symbol without a font", [](TextProjectSettings& s, EditorLists&) { s.SymbolMap[1].FontName.clear(); }},
        {"font symbol whose font holds a comma",
         [](TextProjectSettings& s, EditorLists&) { s.SymbolMap[1].FontName = "Symbols, bold"; }},
    };
    for (const auto& c : cases) {
        TextProjectSettings s = PlainChart();
        // Without ChartSymbols the plain chart writes no symbol lines, and the two font rows would
        // test nothing. Position 1 has to be a font symbol because those rows change its font
        // name.
        s.ChartSymbols = true;
        s.NumberofSymbols = 3;
        s.SymbolMap = {{0, 0, ""}, {1, 65, "Arial"}, {0, 2, ""}};
        EditorLists editor = SampleEditorLists();
        c.change(s, editor);

        const TextProjectFile f = Read(TextProjectLines(s, editor, "/charts/RosesImageEditorBaseImage.bmp"));
        EXPECT_EQ(f.Editor, editor) << c.what;
        // The map starts empty with a count of 0, so whatever it ends up holding came from the
        // file. An entry with an empty font must return as {1, 65, ""}, distinct from {0, 65, ""},
        // which is what a symbol line with no font at all produces.
        std::vector<symboltoglyphxref> map;
        int32_t count = 0;
        bool chartSymbols = false;
        for (const SymbolLine& line : f.Symbols)
            ApplySymbolLine(line, map, count, chartSymbols);
        EXPECT_EQ(map, s.SymbolMap) << c.what;
    }
}

TEST(TextProjectWriter, PlainChartHasTheFifteenChartLines)
{
    // The writer returns documentation and data lines together. The size difference counts the
    // former, and ChartLines isolates the latter.
    const std::vector<std::string> lines = TextProjectLines(PlainChart(), EditorLists(), "");
    // 31 header lines, 14 editor documentation lines, the note on the last line and the last line
    EXPECT_EQ(lines.size() - ChartLines(lines).size(), 47u);
    EXPECT_EQ(lines[0], "# Ostravellinor Cross Stitch Project File");
    EXPECT_EQ(lines.back(), "# End of project file");
    EXPECT_EQ(lines[1], "# Image Filename = /charts/Roses.bmp");
    EXPECT_EQ(lines[2], "# Image Size = 40W x 30H");
    EXPECT_EQ(lines[3], "# Image Title = This Chart");
    EXPECT_EQ(ChartLines(lines), (std::vector<std::string>{
                                     "Title,This Chart",
                                     "ImageCopyright,Image \xA9 The Artist",
                                     "ChartCopyright,Chart \xA9 The Author",
                                     "Fonts,Arial,20,Arial,12,Arial,12,Arial,8",
                                     "Pages,1,1,1,1,1,1,1,1,1,0,0,1",
                                     "Count,14,10,1,0,1,0",
                                     "Fabriccolour,0,,,0",
                                     "MultiplesofTen,0",
                                     "Varnocombery,0",
                                     "ShowBackground,0",
                                     "ThreadSortMethod,0",
                                     "Floss,0,/app/DMCCottonFloss",
                                     "Margins,0,0,0,0,0",
                                     "PDFPage,4,0,600,0",
                                     "SimpleKey,1",
                                 }));
}

TEST(TextProjectWriter, ConditionalLinesAndRealsWithAPoint)
{
    TextProjectSettings s = PlainChart();
    // The fifth and last values of the stitch do not reach the file: its line carries the four
    // ends, the colour 255 and the 3 threads. Whole reals are written without a point, so 2.0f
    // becomes "2" while 0.5f stays "0.5".
    s.BackStitches = {{0.5f, 1.25f, 2.0f, 3.0f, 0, 255, 3, 0}};
    s.OriginalImage = {3, 4, 2.5, "/charts/Roses High Res.bmp", true, true};
    s.OverrideComplexity = true;
    s.Complexity = 2;
    s.ChartSymbols = true;
    s.NumberofSymbols = 2;
    s.SymbolMap = {{0, 5, ""}, {1, 65, "Arial"}};
    s.FabricPictureFile = "/charts/linen, fine.png";
    s.Printout.LeftMargin = 12.5;
    const std::vector<std::string> lines = ChartLines(TextProjectLines(s, EditorLists(), ""));
    // Matches whole lines exactly, so a missing closing comma or a differently written number
    // counts as a missing line.
    const auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
    // Stitch lines come first among the chart lines, ahead of the title.
    EXPECT_EQ(lines[0], "Stitch,0.5,1.25,2,3,255,3,");
    EXPECT_TRUE(has("OriginalImageFile,3,4,2.5,/charts/Roses High Res.bmp"));
    EXPECT_TRUE(has("OverrideComplexity,1,2,"));
    EXPECT_TRUE(has("SetNumberofSymbols,2"));
    EXPECT_TRUE(has("SetSymbol,0,5"));
    EXPECT_TRUE(has("SetSymbol,1,65,Arial"));
    EXPECT_TRUE(has("Margins,0,0,12.5,0,0"));
    // A path may hold commas because it is the last field and is written as it stands, with no
    // quoting.
    EXPECT_TRUE(has("MockupBackgroundPicture,/charts/linen, fine.png"));
    // The symbol lines stand before the Floss line.
    EXPECT_LT(std::find(lines.begin(), lines.end(), "SetSymbol,1,65,Arial"),
              std::find(lines.begin(), lines.end(), "Floss,0,/app/DMCCottonFloss"));
}

TEST(TextProjectFile, RoundTripOfEveryLine)
{
    // The values checked below are chosen to differ from what a plain chart writes, such as fabric
    // count 18 against 14 and 300 dpi against 600. A field that was lost and fell back to its
    // default would therefore be noticed.
    TextProjectSettings s = PlainChart();
    s.BackStitches = {{0.5f, 1, 2, 3, 0, 255, 2, 0}, {4, 4, 5, 5, 0, 0, 1, 0}};
    s.OriginalImage = {3, -4, 2.5, "/charts/hi,res.bmp", true, false};
    s.Printout.Title = "Roses, red, and more";
    s.Printout.ChartFont = "Times New Roman";
    s.Printout.ChartFontSize = 9;
    s.Printout.MonochromeKey = true;
    s.Printout.LabelBackStitches = true;
    s.Printout.Mockup = false;
    s.Printout.BottomMargin = 7.25;
    s.Printout.DisplayUnits = 1;
    s.FabricCountText = "18";
    s.ChartCountText = "12";
    s.StrandIndex = 3;
    s.HolesIndex = 1;
    s.FabricTypeIndex = 2;
    s.StitchTypeIndex = 1;
    s.UserSelectsFabricColour = true;
    s.SelectedFabric.Number = "B5200";
    s.SelectedFabric.Name = "Snow White";
    s.SelectedFabric.Colour = 0xFEFEFE;
    s.MultiplesofTen = true;
    s.SimpleKey = false;
    s.UseBlends = true;
    s.OverrideComplexity = true;
    s.Complexity = 3;
    s.ShowBackground = true;
    s.SortMethod = 2;
    s.CurrentRange = 2;
    s.RangeFile = "/app/AnchorFloss";
    s.FabricPictureFile = "/charts/linen.png";
    s.PDFPage = {13, 1, 0, 0, 300, 0};
    // The fourth value of the PDFPage line is filled from this setting, not from the PDFPage
    // structure above, though the reader hands it back as part of PDFPage.
    s.MockupFullSize = true;
    const EditorLists editor = SampleEditorLists();

    const TextProjectFile f = Read(TextProjectLines(s, editor, "/charts/RosesImageEditorBaseImage.bmp"));
    ASSERT_EQ(f.BackStitches.size(), 2u);
    EXPECT_EQ(f.BackStitches[0].StartX, 0.5f);
    EXPECT_EQ(f.BackStitches[0].NumberOfThreads, 2);
    // The second stitch was given item number 0 and comes back as 1. The file carries no item
    // number, so the reader numbers stitches in the order it meets them.
    EXPECT_EQ(f.BackStitches[1].ItemNumber, 1);
    ASSERT_TRUE(f.Original);
    EXPECT_EQ(f.Original->OffsetY, -4);
    EXPECT_EQ(f.Original->ScaleFactor, 2.5);
    // The comma in the file name survives because the name is the last field of its line.
    EXPECT_EQ(f.Original->FileName, "/charts/hi,res.bmp");
    EXPECT_EQ(*f.Title, "Roses, red, and more");
    EXPECT_EQ(f.Fonts->ChartFont, "Times New Roman");
    EXPECT_EQ(f.Fonts->ChartFontSize, 9);
    // A plain chart ends its twelve flags with 0,0,1. Turning on the monochrome key and the back
    // stitch labels and turning off the mockup makes that 1,1,0.
    EXPECT_EQ(*f.Pages, (std::array<bool, 12>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0}));
    EXPECT_EQ(f.Count->FabricCountText, "18");
    EXPECT_EQ(f.Count->ChartCountText, "12");
    EXPECT_EQ(f.Count->StrandIndex, 3);
    EXPECT_EQ(f.Count->HolesIndex, 1);
    EXPECT_EQ(f.Count->FabricTypeIndex, 2);
    EXPECT_EQ(f.Count->StitchTypeIndex, 1);
    EXPECT_EQ(f.Fabric->Name, "Snow White");
    EXPECT_EQ(f.Fabric->Colour, 0xFEFEFE);
    EXPECT_TRUE(*f.MultiplesofTen && *f.UseBlends && *f.ShowBackground && f.Complexity->Override);
    // The fallback is the opposite of the expected value, so a missing SimpleKey line fails the
    // test instead of being dereferenced.
    EXPECT_FALSE(f.SimpleKey.value_or(true));
    EXPECT_EQ(f.Complexity->Complexity, 3);
    EXPECT_EQ(*f.SortMethod, 2);
    ASSERT_EQ(f.Floss.size(), 1u);
    // The index comes from CurrentRange and the path from RangeFile; one Floss line carries both.
    EXPECT_EQ(f.Floss[0].Index, 2);
    EXPECT_EQ(f.Floss[0].Path, "/app/AnchorFloss");
    EXPECT_EQ(f.Margins->Bottom, 7.25);
    EXPECT_EQ(f.Margins->DisplayUnits, 1);
    EXPECT_EQ(*f.MockupBackgroundPicture, "/charts/linen.png");
    EXPECT_EQ(f.PDFPage->PaperSize, 13);
    EXPECT_EQ(f.PDFPage->Orientation, 1);
    EXPECT_EQ(f.PDFPage->Dpi, 300);
    EXPECT_TRUE(f.PDFPage->MockupFullSize);
    EXPECT_EQ(f.EditorBaseImagePaths, std::vector<std::string>{"/charts/RosesImageEditorBaseImage.bmp"});
    EXPECT_EQ(f.Editor, editor);
}

TEST(TextProjectReader, ExampleLines)
{
    // Keys are matched loosely in one direction: "Titles" begins with "Title" and is read as the
    // title, while "ThreadSort" falls short of "ThreadSortMethod" and sets nothing. Unknown keys
    // and empty lines are passed over without an error.
    const TextProjectFile f = Read({"# a comment", "Stitch,1,2,3,4,255", "Stitch,1,2,3,4,255,3,",
                                    "Pages,1,0,1,0,1,0,1,0,1", "Titles,taken as a title, with commas",
                                    "Fonts,Arial,20,Arial,12,Courier,10", "PDFPage,30,2,600,1", "ThreadSort,7",
                                    "Nonsense line,1,2", ""});
    ASSERT_EQ(f.BackStitches.size(), 2u);
    // A stitch line may stop after the colour, and the stitch then has 1 thread.
    EXPECT_EQ(f.BackStitches[0].NumberOfThreads, 1);
    EXPECT_EQ(f.BackStitches[1].NumberOfThreads, 3);
    // Nine flags are given; the last three take their defaults 0, 0 and 1, the same a plain chart
    // writes.
    EXPECT_EQ(*f.Pages, (std::array<bool, 12>{1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 0, 1}));
    EXPECT_EQ(*f.Title, "taken as a title, with commas");
    EXPECT_EQ(f.Fonts->ChartCopyrightFont, "Courier");
    EXPECT_EQ(f.Fonts->ChartFont, "Arial");
    EXPECT_EQ(f.Fonts->ChartFontSize, 8);
    EXPECT_EQ(f.PDFPage->PaperSize, 30);
    EXPECT_FALSE(f.SortMethod);
}

// A value the program cannot have written refuses the file, naming its
// line, the value and its range; numbers are written as a person reads them.
TEST(TextProjectReader, ValuesOutsideTheirRangeAreRefused)
{
    // Two wordings are expected. A text that does not parse as a 32-bit number is quoted and "is
    // not a whole number", which is why 2147483648 falls there, one past the largest such value. A
    // number that parses but is too small or too large is written unquoted and "is outside" its
    // range, so 1e300 appears as 1E300.
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"Stitch,1,2,3,4,2147483648", "line 3 (Stitch): the colour '2147483648' is not a whole number from 0 to 16777215"},
        {"Stitch", "line 3 (Stitch): a back stitch needs its start x, start y, end x and end y"},
        {"Margins,1e300,0,0,0,0", "line 3 (Margins): the page margin (mm) 1E300 is outside 0 to 1414"},
        {"Margins,1,2,3,4,-1", "line 3 (Margins): the margin units (0 cm, 1 inches) -1 is outside 0 to 1"},
        {"Count,14,10,-1,0,1,0",
         "line 3 (Count): the strands choice (0 = 1 strand to 5 = 6 strands) -1 is outside 0 to 5"},
        {"Count,14,10,1,-1,1,0", "line 3 (Count): the holes skipped -1 is outside 0 to 1"},
        {"Count,14,10,1,0,-1,0", "line 3 (Count): the fabric type -1 is outside 0 to 3"},
        {"Count,14,10,1,0,1,-1", "line 3 (Count): the stitch type -1 is outside 0 to 1"},
        {"Count,many,10", "line 3 (Count): the fabric count 'many' is not a whole number from 1 to 1000"},
        {"Fabriccolour,1,F1,Cream,-1", "line 3 (Fabriccolour): the colour -1 is outside 0 to 16777215"},
        {"Fonts,Arial,big,Arial,12,Arial,12,Arial,8",
         "line 3 (Fonts): the font size 'big' is not a whole number from 1 to 500"},
        {"MultiplesofTen,yes", "line 3 (MultiplesofTen): the flag 'yes' is not a whole number"},
        {"SetNumberofSymbols,-1", "line 3 (SetNumberofSymbols): the number of symbols -1 is outside 0 to 1048576"},
        {"SetSymbol,-1,5", "line 3 (SetSymbol): the symbol position -1 is outside 0 to 1048575"},
        {"PDFPage,4,0,99999999999,0",
         "line 3 (PDFPage): the page resolution (dpi) '99999999999' is not a whole number from 72 to 2400"},
        {"OriginalImageFile,x,0,1,a.bmp", "line 3 (OriginalImageFile): the number 'x' is not a whole number"},
    };
    for (const auto& c : cases) {
        try {
            Read({"# a comment", "Title,Roses", c.line});
            ADD_FAILURE() << c.line << " was read";
        } catch (const ProjectFormatError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    // Margins up to the largest paper's side are read.
    EXPECT_EQ(Read({"Margins,150,150,150,1414,0"}).Margins->Right, 1414);
}

TEST(TextProjectReader, OldCountLines)
{
    // Old Count lines stop after the two counts, so the reader derives strands and fabric type
    // from the fabric count. Strand values are indices: 14 gives index 1, meaning 2 strands. The
    // mapping does not rise or fall steadily, as 6 gives 5 but 5 gives 3, and of these counts 28
    // alone gives fabric type 2.
    struct Case {
        std::string line;
        int32_t strands, fabricType;
    } cases[] = {{"Count,14,10", 1, 1}, {"Count,28,10", 0, 2}, {"Count,6,10", 5, 1}, {"Count,8,10", 4, 1},
                 {"Count,5,10", 3, 1},  {"Count,12,10", 2, 1}, {"Count,44,10", 3, 1}};
    for (const Case& c : cases) {
        const TextProjectFile f = Read({c.line});
        ASSERT_TRUE(f.Count) << c.line;
        EXPECT_EQ(f.Count->StrandIndex, c.strands) << c.line;
        EXPECT_EQ(f.Count->FabricTypeIndex, c.fabricType) << c.line;
        EXPECT_EQ(f.Count->HolesIndex, 0);
        EXPECT_EQ(f.Count->StitchTypeIndex, 0);
    }
}

TEST(TextProjectReader, RealsThatAreNoNumberStopTheReading)
{
    // A bad real in a later line refuses the whole file, even though the title before it was fine.
    // The number 1.5 below has an exact binary form, so comparing for equality is sound.
    EXPECT_THROW(Read({"Title,fine", "Margins,1,x,3,4,0"}), ProjectFormatError);
    EXPECT_EQ(Read({"Margins,1.5,2,3,4,1"}).Margins->Top, 1.5);
}

TEST(EditorLines, FieldQuirksAndDefaults)
{
    EditorLists l;
    std::string base;
    // Lines handed straight to ReadEditorLine end with a comma, because FieldCursor sees no field
    // where no comma follows. Read accepts the same lines without it.
    ReadEditorLine("DisplayList,5,1,0,0,3,3,,1,1,", l, base);   // empty name
    ReadEditorLine("TextList,6,Arial,-10,0,0,0,0,255,0,1,1,0,,", l, base);   // empty text
    // This and the next two lines give an item number and nothing else, so the checks below show
    // the defaults: shape 2 for a rectangle, shape 1 for a circle, filled, and a free form also
    // closed.
    ReadEditorLine("RectangleList,7,", l, base);
    ReadEditorLine("CircleList,8,", l, base);
    ReadEditorLine("FreeFormList,9,", l, base);
    ReadEditorLine("ImageEditorBaseImage,/a/b, c.bmp,", l, base);
    EXPECT_EQ(l.DisplayList[0].UndoName, "");
    EXPECT_TRUE(l.DisplayList[0].Selected);
    EXPECT_TRUE(l.DisplayList[0].Visible);
    EXPECT_EQ(l.TextList[0].Text, "");
    EXPECT_EQ(l.TextList[0].TextHeight, -10);
    EXPECT_EQ(l.RectangleList[0].Shape, 2);
    EXPECT_EQ(l.CircleList[0].Shape, 1);
    EXPECT_TRUE(l.RectangleList[0].Filled);
    EXPECT_EQ(l.RectangleList[0].Area.Right, 1);
    EXPECT_TRUE(l.FreeFormList[0].Closed && l.FreeFormList[0].Filled);
    // The closing comma ends the path, while the comma within it belongs to the name and is kept.
    EXPECT_EQ(base, "/a/b, c.bmp");

    // An undo name's commas come back as blanks.
    std::vector<std::string> lines;
    EditorLists named;
    // The name stands in the middle of its line, followed by the selected and visible flags, so a
    // comma written as it is would push those flags out of place. The writer puts a blank in its
    // stead, and with the blank already there "Text (1), big" returns with two.
    named.DisplayList = {{1, 5, {0, 0, 1, 1}, "Text (1), big", false, true}};
    AppendEditorObjectLines(named, lines);
    EditorLists back;
    ReadEditorLine(lines[0] + ",", back, base);
    EXPECT_EQ(back.DisplayList[0].UndoName, "Text (1)  big");
    // Keys are compared letter for letter.
    EXPECT_FALSE(IsEditorLine("pointlist,1,2,0"));
}

TEST(EditorLines, DamagedLinesAreRefused)
{
    // The second row differs from a merely short line: a count of 99 with two values after it is
    // read and padded, as a later test shows, while 2000000000 is refused.
    const std::string bad[] = {
        "PointList,1,255,-1,",                     // negative count
        "PointList,1,255,2000000000,1,2,",         // a count the line cannot hold
        "DisplayList,-3,1,0,0,1,1,x,0,1,",         // negative identifier
        "LineList,2147483647,0,1,0,0,1,1,0,",      // an identifier no index can hold
    };
    for (const std::string& line : bad) {
        EditorLists l;
        std::string base;
        EXPECT_THROW(ReadEditorLine(line, l, base), ProjectFormatError) << line;
    }
    // The same refusal must come through the project reader, where one damaged editor line stops
    // the whole file.
    EXPECT_THROW(Read({"Title,ok", "PointList,1,255,-1"}), ProjectFormatError);
}

// Every number of every editor line the program writes refuses a value that
// is no whole number, naming its line, key and value; a value no editor
// object can hold is refused with its range. Texts take anything.
TEST(EditorLines, HostileValuesAreRefusedNamingLineKeyAndValue)
{
    // The lines to spoil are produced by the writer from the sample lists, so a number the writer
    // adds later is covered too, provided the sample holds such an object.
    std::vector<std::string> lines;
    AppendEditorObjectLines(SampleEditorLists(), lines);
    int tried = 0;
    for (const std::string& line : lines) {
        std::vector<std::string> fields;
        // Splits at commas by hand so that empty fields keep their index. When no comma is left,
        // the length passed to substr is huge and is cut at the end of the line, which yields the
        // last field before the loop breaks.
        for (size_t start = 0;;) {
            const size_t comma = line.find(',', start);
            fields.push_back(line.substr(start, comma - start));
            if (comma == std::string::npos)
                break;
            start = comma + 1;
        }
        // Starts at 1 because field 0 is the key, which the message check needs unspoilt.
        for (size_t i = 1; i < fields.size(); ++i) {
            int number = 0;
            // What parses as a whole number is taken to be a numeric field. The sample's names and
            // texts must therefore not be bare numbers: a text accepts the spoilt value, and the
            // test would report it as wrongly read.
            if (!platform::TryStrToInt(fields[i], number))
                continue;   // a name or a text
            for (const char* hostile : {"NaN", "abc", "99999999999999999999", "1.5"}) {
                // A fresh copy for each attempt leaves one bad field per line, so the error can
                // stem from nothing else.
                std::vector<std::string> spoilt = fields;
                spoilt[i] = hostile;
                std::string bad = spoilt[0];
                for (size_t f = 1; f < spoilt.size(); ++f)
                    bad += "," + spoilt[f];
                ++tried;
                try {
                    Read({bad});
                    ADD_FAILURE() << bad << " was read";
                } catch (const ProjectFormatError& e) {
                    const std::string message = e.what();
                    // Searching backwards from position 0 can match there and nowhere else, which
                    // makes this a test that the message starts with the prefix. The line is
                    // number 1 because it is read alone.
                    EXPECT_EQ(message.rfind("line 1 (" + fields[0] + "): ", 0), 0u) << message;
                    EXPECT_NE(message.find(std::string("'") + hostile + "'"), std::string::npos)
                        << message;
                }
            }
        }
    }
    // Guards against a loop that quietly tests nothing. Each numeric field is tried four times, so
    // the sample must offer at least 63 of them. Shrinking the sample lists can trip this.
    EXPECT_GT(tried, 250);

    // Each line has one offending value and is otherwise acceptable, so the message is fully
    // determined. The linked block number is unusual in allowing -1, hence -2 as its refused
    // value. The row after it carries that -1 and fails later, on the mirror axis 3.
    const struct {
        const char* line;
        const char* message;
    } outside[] = {
        {"DisplayList,1,-2147483648,0,0,1,1,x,0,1",
         "line 1 (DisplayList): the display type -2147483648 is outside 0 to 12"},
        {"PointList,7,255,99999999999999999999,1,1,2,2",
         "line 1 (PointList): the number of points '99999999999999999999' is not a whole number from 0 to 2147483647"},
        {"PointList,7,-1,1,1,1", "line 1 (PointList): the colour -1 is outside 0 to 16777215"},
        {"RectangleList,7,0,0,1,0,0,5,5,256,0,1,0", "line 1 (RectangleList): the shape 256 is outside 0 to 255"},
        {"BlockList,1,0,0,1,1,0,-2,0,0,0,0,0,2,0,0,0",
         "line 1 (BlockList): the linked block's number -2 is outside -1 to 4194303"},
        {"BlockList,1,0,0,1,1,0,-1,0,0,0,0,0,3,0,0,0",
         "line 1 (BlockList): the mirror axis (0 horizontal, 1 vertical, 2 none) 3 is outside 0 to 2"},
        {"LineList,4,0,-1,1,1,9,4,0", "line 1 (LineList): the line width (stitches) -1 is outside 0 to 1000"},
        {"FloodFillList,2,0,0,2000000000,0,0",
         "line 1 (FloodFillList): a position (stitches) 2000000000 is outside -1000000000 to 1000000000"},
        {"TextList,3,Arial,-12,0,0,0,0,0,2147483647,0,0,0,Hi",
         "line 1 (TextList): the angle (tenths of a degree) 2147483647 is outside -1000000000 to 1000000000"},
        {"EraseList,-3,0", "line 1 (EraseList): the object number -3 is outside 0 to 4194303"},
    };
    for (const auto& c : outside) {
        try {
            Read({c.line});
            ADD_FAILURE() << c.line << " was read";
        } catch (const ProjectFormatError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(EditorLines, ValuesACountPromisesAndTheLineLacksReadAsZero)
{
    EditorLists l;
    std::string base;
    // The count 3 is followed by six values, 1,2,3,4,5,0, which fill the first stitch. The other
    // two stitches still exist, with default values, so the list length agrees with the count.
    ReadEditorLine("BlockList,1,0,0,1,1,0,0,0,0,0,0,0,2,0,0,3,1,2,3,4,5,0,", l, base);   // three stitches, one held
    ASSERT_EQ(l.BlockList.size(), 1u);
    ASSERT_EQ(l.BlockList[0].Points.size(), 3u);
    EXPECT_EQ(l.BlockList[0].Points[0], (transpixel{1, 2, 3, 4, 5, false}));
    EXPECT_EQ(l.BlockList[0].Points[2], transpixel{});
    // The corners after the points are swallowed by the count, as the text is.
    ReadEditorLine("PolyLineList,2,255,0,1,0,0,3,7,8,9,1,5,6,", l, base);
    ASSERT_EQ(l.PolyLineList.at(0).Points.size(), 3u);
    EXPECT_EQ(l.PolyLineList[0].Points[1], (pixel{1, 5, 6}));
    EXPECT_TRUE(l.PolyLineList[0].Corners.empty());
    // The count 4 claims the rest of the line: 9,9,0,7 go to the points, and nothing remains for
    // the text.
    ReadEditorLine("TextList,3,Arial,-10,0,0,0,0,255,0,1,1,4,9,9,0,7,", l, base);
    ASSERT_EQ(l.TextList.at(0).Points.size(), 4u);
    EXPECT_EQ(l.TextList[0].Text, "");
    // A whole project with such a line keeps everything else.
    const TextProjectFile file = Read({"Title,Kept", "PointList,1,255,99,1,2", "Stitch,1,2,3,4,255"});
    EXPECT_EQ(file.Title.value_or(""), "Kept");
    EXPECT_EQ(file.BackStitches.size(), 1u);
    ASSERT_EQ(file.Editor.PointList.size(), 1u);
    EXPECT_EQ(file.Editor.PointList[0].Points.size(), 99u);
    EXPECT_EQ(file.Editor.PointList[0].Points[0], QPoint(1, 2));
    EXPECT_EQ(file.Editor.PointList[0].Points[98], QPoint(0, 0));
}

TEST(TextProjectApply, SymbolLines)
{
    std::vector<symboltoglyphxref> map = DefaultSymbolMap(602);
    int32_t count = 602;
    bool chartSymbols = false;
    // Setting position 700 in a map of 602 stretches it to 701 entries, and the count follows. The
    // gap is filled with entries that show their own position as shape, hence 650 at position 650.
    // The call also marks the chart as having its own symbols.
    ApplySymbolLine({false, 700, 5, std::nullopt, std::nullopt}, map, count, chartSymbols);
    EXPECT_TRUE(chartSymbols);
    EXPECT_EQ(map.size(), 701u);
    EXPECT_EQ(count, 701);
    EXPECT_EQ(map[650], (symboltoglyphxref{0, 650, ""}));
    EXPECT_EQ(map[700].Glyph, 5);
    // A character code is no position: a symbol font's code does not lengthen the map.
    ApplySymbolLine({false, 3, 61473, std::string("Wingdings"), std::nullopt}, map, count, chartSymbols);
    EXPECT_EQ(map.size(), 701u);
    EXPECT_EQ(map[3], (symboltoglyphxref{1, 61473, "Wingdings"}));
    // Leaving out the font turns the entry back into a plain shape and clears the old font name,
    // rather than keeping "Wingdings".
    ApplySymbolLine({false, 3, 65, std::nullopt, std::nullopt}, map, count, chartSymbols);
    EXPECT_EQ(map[3], (symboltoglyphxref{0, 65, ""}));
    // Missing values: the last position, and the position's own shape.
    ApplySymbolLine({false, std::nullopt, std::nullopt, std::nullopt, std::nullopt}, map, count, chartSymbols);
    EXPECT_EQ(map[700].Glyph, 700);
    // Negative positions and lengths are passed over.
    ApplySymbolLine({false, -1, 3, std::nullopt, std::nullopt}, map, count, chartSymbols);
    ApplySymbolLine({true, std::nullopt, std::nullopt, std::nullopt, -5}, map, count, chartSymbols);
    EXPECT_EQ(map.size(), 701u);
    // A count line sets the length outright: 10 cuts the map from 701 entries, dropping the ones
    // beyond, and 12 then stretches it again with entries showing their own position.
    ApplySymbolLine({true, std::nullopt, std::nullopt, std::nullopt, 10}, map, count, chartSymbols);
    EXPECT_EQ(map.size(), 10u);
    EXPECT_EQ(count, 10);
    ApplySymbolLine({true, std::nullopt, std::nullopt, std::nullopt, 12}, map, count, chartSymbols);
    EXPECT_EQ(map[11], (symboltoglyphxref{0, 11, ""}));
}

namespace {

// The symbol lines of a saved project applied over the program's own map and
// count, as a chart is opened.
TextProjectSettings OpenedOverDefaults(const TextProjectSettings& s, const std::vector<std::string>& saved)
{
    // Copying the saved settings keeps everything but the symbols equal, so a difference in a
    // second save can come from the symbol lines alone. The three symbol fields are then reset, so
    // that the saved values cannot slip through the copy.
    TextProjectSettings opened = s;
    opened.SymbolMap = DefaultSymbolMap(602);
    opened.NumberofSymbols = 602;
    opened.ChartSymbols = false;
    // Symbols is a data member of the temporary that Read returns, so binding the loop to it keeps
    // the whole temporary alive. Splitting this into a function that returns a reference would
    // lose that. Lines are applied in file order, since each one works on the map the earlier ones
    // left.
    for (const SymbolLine& line : Read(saved).Symbols)
        ApplySymbolLine(line, opened.SymbolMap, opened.NumberofSymbols, opened.ChartSymbols);
    return opened;
}

} // namespace

// A chart's count of symbols may be smaller or larger than its symbol map
// (the count comes from the settings, the map from the symbol map file): the
// count saved is the count read back, and a second save is the same file.
TEST(TextProjectApply, SymbolCountAndMapReadBackAsSaved)
{
    // The rows cover a count below, above and equal to the map's length. A map length must be at
    // least 2, because positions 0 and 1 are altered below.
    const struct {
        int32_t Count;
        size_t MapLength;
    } cases[] = {{2, 602}, {602, 8}, {5, 5}};
    for (const auto& c : cases) {
        TextProjectSettings s = PlainChart();
        s.ChartSymbols = true;
        s.NumberofSymbols = c.Count;
        s.SymbolMap = DefaultSymbolMap(c.MapLength);
        s.SymbolMap[1] = {1, 65, "Arial"};
        // With a count and map of 5, reading shape 40 stretches the map, yet the count must still
        // come back as 5. The map's length therefore cannot stand in for the count after reading.
        s.SymbolMap[0].Glyph = 40;   // a shape number past the count lengthens the map as it is read
        const std::vector<std::string> saved = TextProjectLines(s, EditorLists(), "");
        const TextProjectSettings opened = OpenedOverDefaults(s, saved);
        EXPECT_EQ(opened.NumberofSymbols, c.Count) << c.Count << " of " << c.MapLength;
        EXPECT_EQ(opened.SymbolMap[1], (symboltoglyphxref{1, 65, "Arial"}));
        // Compares the complete files, header and documentation included, so a second save must
        // match the first line for line.
        EXPECT_EQ(TextProjectLines(opened, EditorLists(), ""), saved) << c.Count << " of " << c.MapLength;
    }
}

// A chart of its own symbols, none of them, reads back as such.
TEST(TextProjectApply, ChartOfNoSymbolsReadsBackAsSaved)
{
    TextProjectSettings s = PlainChart();
    s.ChartSymbols = true;
    // With no symbols to list, the file must still say that the chart has its own.
    // OpenedOverDefaults starts with ChartSymbols false, so it can become true solely through a
    // symbol line in the file.
    s.NumberofSymbols = 0;
    const std::vector<std::string> saved = TextProjectLines(s, EditorLists(), "");
    const TextProjectSettings opened = OpenedOverDefaults(s, saved);
    EXPECT_TRUE(opened.ChartSymbols);
    EXPECT_EQ(TextProjectLines(opened, EditorLists(), ""), saved);
}

TEST(TextProjectApply, BackStitchThreads)
{
    // The key is the chart's own thread list and grows as stitches are assigned, so the order of
    // the three calls matters for the indices expected below.
    std::vector<DMCColourData> key{SampleThread("White", 0xFFFFFF)};
    const std::vector<DMCColourData> range{SampleThread("310", 0), SampleThread("321", 0x2B21C7)};
    BackStitchData a, b, c;
    a.Colour = b.Colour = 0x2B21C7;
    c.Colour = 0x123456;
    // The colour is not in the key but is in the range, so thread 321 is added at index 1, with
    // its count and reference number at 0. The next call finds that entry and adds no second copy.
    AssignBackStitchThread(a, key, range);
    AssignBackStitchThread(b, key, range);
    // This colour is in neither list, so a placeholder thread carrying the stitch's own colour is
    // added at index 2. The stitch thus still has a valid thread index.
    AssignBackStitchThread(c, key, range);
    ASSERT_EQ(key.size(), 3u);
    EXPECT_EQ(a.ThreadIndex, 1);
    EXPECT_EQ(b.ThreadIndex, 1);
    EXPECT_EQ(key[1].Number, "321");
    EXPECT_EQ(key[1].Count, 0);
    EXPECT_EQ(key[1].RefNumber, 0);
    EXPECT_EQ(key[1].AnchorCount, 3);
    EXPECT_EQ(c.ThreadIndex, 2);
    EXPECT_EQ(key[2].Number, "None");
    EXPECT_EQ(key[2].Name, "Not Available");
    EXPECT_EQ(key[2].AnchorNumber, "Not Available");
    EXPECT_EQ(key[2].Colour, 0x123456);
}

// The picture frame of a chart cropped or resized on its high-resolution
// picture reads back exactly as written, beside that picture only; a file of
// old has none, and a frame no chart makes is refused.
TEST(TextProjectFile, PictureFrameReadsBackExactly)
{
    TextProjectSettings s = PlainChart();
    s.OriginalImage = {3, -4, 2.5, "/charts/hi res.bmp", true, false};
    // These doubles do not survive rounding to a few digits: 0.1 + 0.2 is not 0.3, and
    // 238.00000000000003 differs from 238 in its last places. They pass only if the writer keeps
    // full precision, also for the tiny 1e-7.
    const PictureFrameRecord frame{QSize(198, 124), QRectF(-10.000000000000002, 0.1 + 0.2, 238.00000000000003, 1.0 / 3),
                                   QRectF(0, 0.30000000000000004, 198, 1e-7)};
    s.OriginalFrame = frame;
    const TextProjectFile f = Read(TextProjectLines(s, EditorLists(), ""));
    ASSERT_TRUE(f.OriginalFrame);
    EXPECT_EQ(f.OriginalFrame->Picture, frame.Picture);
    // The parts are compared one by one because QRectF's own == is approximate and would hide a
    // small loss.
    for (const auto& [read, written] : {std::pair{f.OriginalFrame->Rect, frame.Rect}, std::pair{f.OriginalFrame->Shown, frame.Shown}}) {
        EXPECT_EQ(read.x(), written.x());
        EXPECT_EQ(read.y(), written.y());
        EXPECT_EQ(read.width(), written.width());
        EXPECT_EQ(read.height(), written.height());
    }

    // OriginalFrame is still set in the settings, so its absence from the file shows that the
    // writer looks at Loaded before writing a frame.
    s.OriginalImage.Loaded = false;   // no high-resolution picture: no frame written
    EXPECT_FALSE(Read(TextProjectLines(s, EditorLists(), "")).OriginalFrame);
    EXPECT_FALSE(Read(TextProjectLines(PlainChart(), EditorLists(), "")).OriginalFrame);

    // In turn: a rectangle width that is no number, a rectangle of zero width, a picture of zero
    // width, and a position far too large. Comparisons with a NaN are false, so a simple check for
    // "too small" or "too large" would let the first one through.
    for (const char* line : {"PictureFrame,198,124,0,0,NAN,10,0,0,1,1", "PictureFrame,198,124,0,0,0,10,0,0,1,1",
                             "PictureFrame,0,124,0,0,5,10,0,0,1,1", "PictureFrame,198,124,1e300,0,5,10,0,0,1,1"}) {
        SCOPED_TRACE(line);
        EXPECT_THROW(Read({line}), ProjectFormatError);
    }
}
