// The print run: which sections print, in which order, with which page
// breaks, and that the job ends however the run ends.
#include "tests/document/FakeDocumentOwner.h"
#include "document/DocumentPrinter.h"
#include "platform/Printer.h"
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include "tests/support/PdfInfo.h"
#include <gtest/gtest.h>

namespace {

// Runs DocumentPrinter between a FakeDocumentOwner, whose Calls list what was asked of it in
// order, and a printer whose job is written to a PDF file in a temporary folder. A run is thus
// judged from both ends: by the calls and by the pages of the file. A test first sets the owner's
// definition, colour tick and chart properties, then prints, then looks at both. The owner lives
// as long as the test, so one that prints several times clears the calls and sets the properties
// again each time.
class DocumentPrinterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!printer.Virtual())
            GTEST_SKIP() << "a real printer is installed; no test jobs are sent to it";
        printer.SetOutputFile(dir.filePath("job.pdf"));
    }

    // Prints and returns the pages of the job.
    int Print(int selectedPage = 0)
    {
        // A new DocumentPrinter for each run, on the owner and printer of the test; the job must
        // have ended before the pages of its file can be counted.
        DocumentPrinter run(owner, printer);
        run.OnProgress = [this](const QString& step) { steps << step; };
        run.OnStarted = [this] { started = true; };
        run.Print("garden.png Chart Doc", selectedPage);
        EXPECT_FALSE(printer.Printing());
        return PdfPageCount(dir.filePath("job.pdf"));
    }

    // Switches every section off and then the given one on; settings that are not sections keep
    // their defaults.
    static printout Only(bool printout::*flag)
    {
        printout d;
        for (bool printout::*f : {&printout::FrontSheet, &printout::ContentsPage, &printout::ColourChart,
                                  &printout::MonochromeChart, &printout::DetailedKey, &printout::BackStitches,
                                  &printout::StitchInfo, &printout::FabricDetails, &printout::Mockup})
            d.*f = false;
        d.*flag = true;
        return d;
    }

    // The folder is declared before the printer, so it is destroyed after it: the file is let go
    // of before its folder is removed.
    QTemporaryDir dir;
    platform::PrinterDevice printer;
    FakeDocumentOwner owner;
    QStringList steps;
    bool started = false;
};

} // namespace

TEST_F(DocumentPrinterTest, WholeDocumentInOrderWithABreakBetweenSections)
{
    owner.Stored = printout{};
    // The tick starts off, so that a colour chart section which left it on would show at the end.
    owner.Colour = false;
    // 1 front + 1 contents + 1 colour + 1 mono (one sheet each here) + 6 back-stitch
    // sheets + 2 key + 1 information + fabric + mock-up.
    EXPECT_EQ(Print(), 15);
    EXPECT_TRUE(started);
    // Sixteen calls for fifteen pages, as "tables" is counting work and prints nothing.
    const std::vector<std::string> expected = {
        "tables",        "print front", "print contents", "print chart colour page 0", "print chart mono page 0",
        "back 0,0",      "back 0,1",    "back 0,2",       "back 1,0",                   "back 1,1",
        "back 1,2",      "key 0 gap 10", "key 1 gap 10",  "info 0",                     "fabric",
        "mockup " + std::to_string(printer.PageWidth()) + "x" + std::to_string(printer.PageHeight())};
    ASSERT_EQ(owner.Calls.size(), expected.size());
    EXPECT_EQ(owner.Calls, expected);
    EXPECT_FALSE(owner.Colour);   // the tick is put back after each chart section
    EXPECT_EQ(owner.Working, owner.Stored);
    EXPECT_EQ(steps.first(), "Calculating Numbers of Sheets");
    EXPECT_TRUE(steps.contains("Printing Detailed Key Page 2"));
    EXPECT_TRUE(steps.contains("Printing Backstitches"));
    EXPECT_EQ(steps.last(), "Printing Mock-up of Stitched Image");
}

TEST_F(DocumentPrinterTest, SectionsAndPageCounts)
{
    struct Case {
        const char* name;
        printout definition;
        bool backStitches;
        bool blends;
        int selected;
        int pages;
    };
    printout frontAndKey = Only(&printout::FrontSheet);
    frontAndKey.DetailedKey = true;
    printout infoAndMockup = Only(&printout::StitchInfo);
    infoAndMockup.Mockup = true;
    printout chartsAndMockup = Only(&printout::Mockup);
    chartsAndMockup.ColourChart = chartsAndMockup.MonochromeChart = chartsAndMockup.BackStitches = true;
    // Gives the second case its pages: one front sheet and three of the key make 4.
    owner.KeyPages = 3;
    const Case cases[] = {
        {"mock-up only", Only(&printout::Mockup), true, false, 0, 1},
        {"front and a key of three pages", frontAndKey, true, false, 0, 4},
        {"back stitches of a chart without any", Only(&printout::BackStitches), false, false, 0, 1},
        {"back stitches, all sheets", Only(&printout::BackStitches), true, false, 0, 6},
        {"back stitches, page 5 only", Only(&printout::BackStitches), true, false, 5, 1},
        {"blend mode: threads per page after the information", infoAndMockup, true, true, 0, 3},
        {"page 7 of six: no chart page, no blank sheet", chartsAndMockup, true, false, 7, 1},
    };
    // The owner is shared by the cases, so each one sets everything it depends on.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        owner.Calls.clear();
        owner.Stored = c.definition;
        owner.BackStitchesPresent = c.backStitches;
        owner.Blends = c.blends;
        EXPECT_EQ(Print(c.selected), c.pages);
    }
    // Page 5 of a grid three pages across is page row 1, page column 1.
    owner.Calls.clear();
    owner.Stored = Only(&printout::BackStitches);
    owner.BackStitchesPresent = true;
    owner.Blends = false;
    // Pages count from 1: (5 - 1) / 3 = 1 is the row and the remainder 1 the column. No stitch
    // information is asked for here, so the tables are cleared and not built.
    Print(5);
    EXPECT_EQ(owner.Calls, (std::vector<std::string>{"clear tables", "back 1,1"}));
}

TEST_F(DocumentPrinterTest, ChartSectionsGetTheSelectedPageAndTheirColourMode)
{
    owner.Stored = Only(&printout::ColourChart);
    owner.Stored.MonochromeChart = true;
    owner.Colour = false;
    Print(5);
    EXPECT_EQ(owner.Calls, (std::vector<std::string>{"clear tables", "print chart colour page 5",
                                                     "print chart mono page 5"}));
    EXPECT_FALSE(owner.Colour);
    EXPECT_EQ(owner.Selected, 5);
}

TEST_F(DocumentPrinterTest, AnErrorEndsTheJobAndRestoresTheColourMode)
{
    owner.Stored = printout{};
    owner.Colour = false;
    // The owner throws at the second back-stitch sheet, in the middle of a section and after both
    // chart sections have changed the colour tick.
    owner.FailOn = "back 0,1";
    // Run directly and not through Print(), since the exception has to reach the test and the file
    // is counted afterwards.
    DocumentPrinter run(owner, printer);
    EXPECT_THROW(run.Print("garden.png Chart Doc", 0), std::runtime_error);
    EXPECT_FALSE(printer.Printing());
    EXPECT_FALSE(owner.Colour);
    // front, contents, colour, mono, the first back-stitch sheet and the page begun for the second.
    EXPECT_EQ(PdfPageCount(dir.filePath("job.pdf")), 6);
}

TEST(DocumentPrinterSections, AnySection)
{
    printout d;
    EXPECT_TRUE(DocumentPrinter::AnySection(d));
    // The same nine flags as in Only(); a section added to the definition belongs in both lists.
    for (bool printout::*f : {&printout::FrontSheet, &printout::ContentsPage, &printout::ColourChart,
                              &printout::MonochromeChart, &printout::DetailedKey, &printout::BackStitches,
                              &printout::StitchInfo, &printout::FabricDetails, &printout::Mockup})
        d.*f = false;
    // The contents page's picture and the monochrome key are options, not sections.
    d.XRefImage = d.MonochromeKey = true;
    EXPECT_FALSE(DocumentPrinter::AnySection(d));
}
