// Whole PDF documents: section order, page numbers of the contents page,
// document information, the font mapping, and the failures of a write.
#include "tests/pdf/PDFTestSupport.h"
#include "tests/support/ScriptedResponder.h"
#include "platform/MemoryAccount.h"
#include "platform/Shell.h"
#include "tests/pdf/test_PDFDocumentFixture.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>

namespace {

// The first page of each section, as the contents page lists it.
std::map<QString, int> ContentsPages(const QString& file, int contentsPage)
{
    std::map<QString, int> pages;
    const QRegularExpression entry("^\\s*(\\d+)\\s+([A-Za-z].*\\S)\\s*$");   // a number, then a section name
    for (const QString& line : PageText(file, contentsPage).split('\n')) {
        const QRegularExpressionMatch m = entry.match(line);
        if (m.hasMatch())
            pages[m.captured(2)] = m.captured(1).toInt();
    }
    return pages;
}

} // namespace

class PDFDocumentWrite : public PDFDocumentTest {
protected:
    PDFDocumentWrite()
    {
        platform::SetOpenDocumentHook([this](const QString& url) {
            opened_ << url;
            return true;
        });
    }
    ~PDFDocumentWrite() override { platform::SetOpenDocumentHook(nullptr); }

    PDFDocumentResult Write(PDFChartFixture& chart, const QString& name)
    {
        const DocumentSource source = chart.Source();
        PDFDocumentEvents events;
        events.SectionsStart = [this] { steps_ << "start"; };
        events.Progress = [this](const QString& step) { steps_ << step; };
        events.SectionsEnd = [this] { steps_ << "end"; };
        return WritePDFDocument(path(name), chart.Definition, source, chart.Settings, events);
    }

    QStringList opened_, steps_;
};

TEST_F(PDFDocumentWrite, EverySectionInOrderWithContentsNumbers)
{
    PDFChartFixture chart(200, 150);
    chart.Definition.Title = "Roses";
    chart.Definition.ImageFont = "Verdana";
    chart.Definition.TitleFont = "Verdana";
    chart.Definition.ChartFont = "courier new";
    chart.Settings.MockupPicture = platform::Bitmap(200, 150);
    const PDFDocumentResult result = Write(chart, "roses.pdf");
    ASSERT_TRUE(result.Written);
    EXPECT_TRUE(result.SectionsWritten);
    EXPECT_TRUE(result.PrintColour);
    ASSERT_EQ(opened_.size(), 1);
    EXPECT_TRUE(opened_.front().endsWith("/roses.pdf")) << opened_.front().toStdString();

    const QString file = path("roses.pdf");
    const std::map<QString, int> contents = ContentsPages(file, 2);
    ASSERT_EQ(contents.size(), 9u) << PageText(file, 2).toStdString();
    EXPECT_EQ(contents.at("Front Sheet"), 1);
    EXPECT_EQ(contents.at("Contents"), 2);
    EXPECT_EQ(contents.at("Colour Chart"), 3);
    // Each section starts where the contents page says, and the mock-up is the last page.
    const int chartPages = contents.at("Monochrome Chart") - contents.at("Colour Chart");
    EXPECT_GT(chartPages, 1);
    EXPECT_EQ(contents.at("Back Stitches") - contents.at("Monochrome Chart"), chartPages);
    EXPECT_TRUE(PageText(file, contents.at("Detailed Key")).contains("Approx Number of Skeins"));
    EXPECT_TRUE(PageText(file, contents.at("Stitch Information for Each Page")).contains("Number of Stitches"));
    EXPECT_TRUE(PageText(file, contents.at("Fabric Details")).contains("Fabric Thread Count"));
    EXPECT_TRUE(PageText(file, contents.at("Mock-up of Stitched Image")).contains("Mock-up of Stitched Image"));
    EXPECT_EQ(PageCount(file), contents.at("Mock-up of Stitched Image"));

    const std::string bytes = readBytes(file);
    for (const char* info : {"/Title (Roses) ", "/Subject (Cross Stitch Chart of Roses) ",
                             "/Keywords (Cross Stitch Chart Pattern) ", "/Author (Chart \\251 The Author) ",
                             "/Creator (Ostravellinor Cross Stitch Chart Creator) "})
        EXPECT_NE(bytes.find(info), std::string::npos) << info;
    // The fonts the writer offers: the mapping stays in the definition.
    EXPECT_EQ(chart.Definition.ImageFont, "Arial");
    EXPECT_EQ(chart.Definition.ChartFont, "Courier New");
    EXPECT_EQ(chart.Definition.TitleFont, "Verdana");
    EXPECT_NE(bytes.find("/BaseFont /Courier "), std::string::npos);
    // Every section name but the contents page's own is a link to its first page.
    size_t links = 0;
    for (size_t at = bytes.find("/Subtype /Link"); at != std::string::npos; at = bytes.find("/Subtype /Link", at + 1))
        ++links;
    EXPECT_EQ(links, contents.size() - 1);

    EXPECT_EQ(steps_.front(), "start");
    EXPECT_EQ(steps_.at(1), "Calculating Numbers of Sheets");
    EXPECT_TRUE(steps_.contains("Writing Detailed Key Page 1"));
    EXPECT_EQ(steps_.at(steps_.size() - 2), "Writing Mockup Page");
    EXPECT_EQ(steps_.back(), "end");
}

TEST_F(PDFDocumentWrite, BlendModeAndOneSelectedPage)
{
    PDFChartFixture chart(200, 150);
    chart.MakeBlendMode();
    chart.Settings.SelectedPage = 3;
    const PDFDocumentResult result = Write(chart, "blend.pdf");
    ASSERT_TRUE(result.Written);
    const QString file = path("blend.pdf");
    const std::map<QString, int> contents = ContentsPages(file, 2);
    ASSERT_TRUE(contents.count("Colour Chart, Sheet 3")) << PageText(file, 2).toStdString();
    EXPECT_EQ(contents.at("Monochrome Chart, Sheet 3") - contents.at("Colour Chart, Sheet 3"), 1);
    EXPECT_EQ(contents.at("Back Stitches, Sheet 3") - contents.at("Monochrome Chart, Sheet 3"), 1);
    EXPECT_TRUE(PageText(file, contents.at("Colour Chart, Sheet 3")).contains("This is Page 3 of"));
    // Key pages, then the totals of the range threads.
    EXPECT_EQ(contents.at("Stitch Information for Each Page") - contents.at("Detailed Key"), 2);
    EXPECT_TRUE(PageText(file, contents.at("Fabric Details") - 1).contains("Thread Used On Page"));
    EXPECT_EQ(PageCount(file), contents.at("Mock-up of Stitched Image"));
    // The threads-per-page pages go on counting after the stitch information pages.
    const int infoPages = contents.at("Fabric Details") - contents.at("Stitch Information for Each Page");
    EXPECT_TRUE(steps_.contains(QString("Writing Stitch Information Page %1").arg(infoPages)));
}

TEST_F(PDFDocumentWrite, NoSectionOrOnlyTheMockup)
{
    PDFChartFixture chart;
    printout& d = chart.Definition;
    d.FrontSheet = d.ContentsPage = d.ColourChart = d.MonochromeChart = d.DetailedKey = d.BackStitches =
        d.StitchInfo = d.FabricDetails = d.Mockup = false;
    const PDFDocumentResult none = Write(chart, "none.pdf");
    EXPECT_TRUE(none.Written);
    EXPECT_FALSE(none.SectionsWritten);
    EXPECT_TRUE(steps_.isEmpty());
    EXPECT_EQ(opened_.size(), 1);

    d.Mockup = true;
    chart.Settings.MockupPicture = platform::Bitmap(40, 30);
    ASSERT_TRUE(Write(chart, "mockup.pdf").Written);
    EXPECT_EQ(PageCount(path("mockup.pdf")), 1);
    EXPECT_EQ(readBytes(path("mockup.pdf")).find("/Width 60 "), std::string::npos);   // no symbol image
}

TEST_F(PDFDocumentWrite, FailuresLeaveNoFileAndOpenNothing)
{
    PDFChartFixture chart;
    {
        ScriptedResponder dialogs;
        dialogs.Answer(platform::IDOK);
        EXPECT_FALSE(Write(chart, "missing/folder.pdf").Written);
        ASSERT_EQ(dialogs.messages().size(), 1u);
        EXPECT_EQ(dialogs.messages()[0].Text, "Sorry,\nFor some reason the PDF file could not be created.\n\n" +
                                                  path("missing/folder.pdf") + "\nThe folder does not exist.");
        EXPECT_EQ(dialogs.messages()[0].Caption, "Error");
    }
    {
        // A name that is taken and cannot be replaced.
        ASSERT_TRUE(QDir(path("")).mkdir("taken.pdf"));
        ScriptedResponder dialogs;
        dialogs.Answer(platform::IDCANCEL);
        EXPECT_FALSE(Write(chart, "taken.pdf").Written);
        ASSERT_EQ(dialogs.messages().size(), 1u);
        EXPECT_EQ(dialogs.messages()[0].Text, "Sorry, the PDF file could not be over-written.\nPlease check whether "
                                              "it is in use, or whether it is read-only.\n\n" +
                                                  path("taken.pdf") + "\nA folder has this name.");
        ASSERT_TRUE(QDir(path("")).rmdir("taken.pdf"));
    }
    EXPECT_EQ(chart.Definition.ChartFont, "Arial");
    EXPECT_TRUE(opened_.isEmpty());

    // An error while the sections are written: the window comes back, and
    // neither a partial file nor an old one is touched.
    QFile old(path("interrupted.pdf"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    const DocumentSource source = chart.Source();
    PDFDocumentEvents events;
    bool ended = false;
    events.Progress = [](const QString& step) {
        if (step == "Writing Monochrome Chart")
            throw std::runtime_error("stopped");
    };
    events.SectionsEnd = [&] { ended = true; };
    EXPECT_THROW(WritePDFDocument(path("interrupted.pdf"), chart.Definition, source, chart.Settings, events),
                 std::runtime_error);
    EXPECT_TRUE(ended);
    EXPECT_EQ(readBytes(path("interrupted.pdf")), "old");
    QFile::remove(path("interrupted.pdf"));
    EXPECT_TRUE(opened_.isEmpty());
}

// A photograph left unconverted: each of its 20,000 stitches a key entry of its own.
static void MakeUnconverted(PDFChartFixture& chart)
{
    chart.UsedThreads.clear();
    const int width = chart.Picture.Width();
    for (int i = 0; i < width * chart.Picture.Height(); ++i) {
        const int32_t colour = (i * 838) & 0xFFFFFF;   // distinct colours
        chart.Picture.SetPixel(i % width, i / width, colour);
        DMCColourData thread;
        thread.Number = std::to_string(i);
        thread.Colour = colour;
        thread.Count = 1;
        chart.UsedThreads.push_back(thread);
    }
}

TEST_F(PDFDocumentWrite, SymbolImagesOnlyOfTheWrittenPages)
{
    PDFChartFixture chart(200, 100);
    MakeUnconverted(chart);
    chart.Settings.PDFPage.Dpi = 100;   // images of 10 x 10 pixels
    printout& d = chart.Definition;
    d.FrontSheet = d.MonochromeChart = d.DetailedKey = d.BackStitches = d.StitchInfo = d.FabricDetails = d.Mockup =
        false;
    d.ContentsPage = d.ColourChart = true;

    // The object number of the object whose dictionary holds `at`.
    const auto numbersBefore = [](const std::string& bytes, size_t at) {
        const size_t end = bytes.rfind(" 0 obj", at);
        const size_t start = bytes.rfind('\n', end) + 1;
        return std::stoi(bytes.substr(start, end - start));
    };
    for (const int selected : {1, 0}) {
        chart.Settings.SelectedPage = selected;
        const QString name = QString("photo%1.pdf").arg(selected);
        const ScriptedResponder dialogs;   // a file of a few MB asks nothing
        ASSERT_TRUE(Write(chart, name).Written);
        const std::string bytes = readBytes(path(name));
        std::multiset<int> written;
        size_t symbols = 0;
        for (size_t at = bytes.find("/Type /XObject"); at != std::string::npos;
             at = bytes.find("/Type /XObject", at + 1)) {
            written.insert(numbersBefore(bytes, at));
            symbols += bytes.compare(bytes.find("/Width ", at), 10, "/Width 10 ") == 0;
        }
        std::set<int> placed;
        for (size_t at = bytes.find("/Image"); at != std::string::npos; at = bytes.find("/Image", at + 1)) {
            const size_t number = bytes.find(' ', at) + 1;
            if (bytes.compare(bytes.find(' ', number), 5, " 0 R ") == 0)
                placed.insert(std::stoi(bytes.substr(number, 12)));
        }
        // Each image a page places is written once; no other is written.
        EXPECT_EQ(std::set<int>(written.begin(), written.end()), placed) << selected;
        EXPECT_EQ(written.size(), placed.size()) << selected;
        // One chart page shows a part of the key; all of them show each entry once.
        if (selected == 1)
            EXPECT_LT(symbols, 10000u);
        else
            EXPECT_EQ(symbols, 20000u);
    }
}

namespace {

// A clock on which each reading comes a second after the one before: each
// sample of the writing timed by it takes a second.
std::function<double()> SecondEachReading()
{
    auto seconds = std::make_shared<double>(0);
    return [seconds] { return *seconds += 1; };
}

} // namespace

TEST_F(PDFDocumentWrite, AFileOfGigabytesAsksFirst)
{
    struct Case {
        int Width, Height;
        bool Unconverted;
        int Dpi;
        const char* Text;
    };
    const Case cases[] = {
        // Every section of a million colours: a symbol image for each key
        // entry on the colour chart, the monochrome chart and the key, and
        // a row of the key and of the stitch information for each.
        {1000, 1000, true, 600,
         "This PDF file would take about 15.4 GB: its chart has 1000 x 1000 stitches and its key 1000000 colours.\n"
         "Writing it takes %1; Cancel stops it."},
        // A chart of few colours and 16 million stitches: its symbol pictures
        // take little, but each chart sheet places a picture in each of its cells.
        {4000, 4000, false, 300,
         "This PDF file would take about 2.7 GB: its chart has 4000 x 4000 stitches and its key 5 colours.\n"
         "Writing it takes %1; Cancel stops it."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        PDFChartFixture chart(c.Width, c.Height);
        if (c.Unconverted)
            MakeUnconverted(chart);
        chart.Settings.PDFPage.Dpi = c.Dpi;
        // The time is that of a sample of the writing (each sample a second here).
        chart.Settings.SampleClock = SecondEachReading();
        const QString time = WritingTimeText(PDFDocumentWritingSeconds(
            chart.Definition, chart.Source(), chart.Settings,
            ForecastPDFPicture(chart.Settings.MockupPicture, SecondEachReading()).Seconds));
        {
            ScriptedResponder dialogs;
            dialogs.Answer(platform::IDNO);
            const PDFDocumentResult result = Write(chart, "large.pdf");
            EXPECT_FALSE(result.Written);
            EXPECT_FALSE(result.SectionsWritten);
            ASSERT_EQ(dialogs.messages().size(), 1u);
            EXPECT_EQ(dialogs.messages()[0].Text.toStdString(),
                      QString(c.Text).arg(time).toStdString() +
                          "\nFewer sections or a single chart page chosen, or a picture converted to fewer colours, "
                          "makes a smaller file.\n\nSave it all the same?");
            EXPECT_EQ(dialogs.messages()[0].Caption, "Large PDF File");
        }
        EXPECT_FALSE(QFile::exists(path("large.pdf")));
        EXPECT_TRUE(steps_.isEmpty());
        EXPECT_TRUE(opened_.isEmpty());
    }
}

// How long writing takes is timed on a sample of each kind of page the
// sections write and counted for as many pages as the document has of that
// kind, and a sample of the symbol pictures for each one the pages place; a
// picture placed whole, on a sample of its rows, for all its rows. With a
// sample that takes a second, a document of chart sheets, of a key of many
// colours, or of the stitch information takes a second for each page it
// writes and each symbol picture; the front sheet's and the mock-up's
// pictures a second for each 256 of their rows. (Before, every page was counted at one pace of bytes a
// second, slowed by the machine's load: a mock-up's picture, a chart page and
// a key page alike.)
TEST_F(PDFDocumentWrite, TheWritingTimeIsASampleOfEachKindOfPageForItsPages)
{
    struct Case {
        const char* Name;
        int Width, Height;
        bool Unconverted;
        std::vector<bool printout::*> Sections;
        int MockupRows;   // the mock-up picture's, 0 for none
    };
    const Case cases[] = {
        {"chart sheets", 300, 250, false, {&printout::ColourChart, &printout::MonochromeChart}, 0},
        {"detailed key of many colours", 60, 50, true, {&printout::DetailedKey}, 0},
        {"stitch information", 60, 50, true, {&printout::StitchInfo}, 0},
        {"pictures", 60, 1000, false, {&printout::FrontSheet, &printout::Mockup}, 2560},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        PDFChartFixture chart(c.Width, c.Height);
        if (c.Unconverted)
            MakeUnconverted(chart);
        printout& d = chart.Definition;
        for (bool printout::*s : {&printout::FrontSheet, &printout::ContentsPage, &printout::ColourChart,
                                  &printout::MonochromeChart, &printout::BackStitches, &printout::DetailedKey,
                                  &printout::StitchInfo, &printout::FabricDetails, &printout::Mockup})
            d.*s = std::find(c.Sections.begin(), c.Sections.end(), s) != c.Sections.end();
        if (c.MockupRows > 0)
            chart.Settings.MockupPicture = platform::Bitmap(200, c.MockupRows);
        chart.Settings.SampleClock = SecondEachReading();
        const double mockup = ForecastPDFPicture(chart.Settings.MockupPicture, SecondEachReading()).Seconds;
        const double seconds = PDFDocumentWritingSeconds(d, chart.Source(), chart.Settings, mockup);

        const ScriptedResponder dialogs;   // a small file asks nothing
        ASSERT_TRUE(Write(chart, "timed.pdf").Written);
        const QString file = path("timed.pdf");
        // A second a page, and a second each symbol picture the file holds.
        const std::string bytes = readBytes(file);
        int images = 0;
        for (size_t at = bytes.find("/Subtype /Image"); at != std::string::npos;
             at = bytes.find("/Subtype /Image", at + 1))
            ++images;
        double expected = PageCount(file) + images;
        if (d.FrontSheet)
            expected += std::max(1.0, c.Height / 256.0) - 2;
        if (d.Mockup)
            expected += std::max(1.0, c.MockupRows / 256.0) - 2;
        EXPECT_GT(PageCount(file), d.FrontSheet ? 1 : 2);
        // The pictures are counted as the most the pages may place, and a few besides.
        EXPECT_NEAR(seconds, expected, 10) << PageCount(file) << " pages, " << images << " pictures";
        QFile::remove(file);
    }
    // In words, as the question gives it.
    const std::pair<double, const char*> words[] = {
        {59, "under a minute"}, {89, "about a minute"}, {420, "about 7 minutes"}, {7500, "about 2 hours"}};
    for (const auto& [seconds, text] : words)
        EXPECT_EQ(WritingTimeText(seconds), text) << seconds;
}

// The size question counts what the sections chosen place: the key alone,
// or the stitch information alone, of a chart of 10,000 colours left
// unconverted at 2400 dots per inch has a symbol picture for each colour,
// mostly paper, which the file stores deflated. A file of tens of megabytes
// is written without asking, or asked about within a factor of three of its
// size (before, each was asked about as 1.7 GB: the symbols counted
// undeflated).
TEST_F(PDFDocumentWrite, ASectionAloneIsAskedAboutAsItsOwnSize)
{
    for (bool printout::*section : {&printout::DetailedKey, &printout::StitchInfo}) {
        PDFChartFixture chart(100, 100);
        MakeUnconverted(chart);
        chart.Settings.PDFPage.Dpi = 2400;
        printout& d = chart.Definition;
        for (bool printout::*s : {&printout::FrontSheet, &printout::ContentsPage, &printout::ColourChart,
                                  &printout::MonochromeChart, &printout::BackStitches, &printout::DetailedKey,
                                  &printout::StitchInfo, &printout::FabricDetails, &printout::Mockup})
            d.*s = s == section;
        ScriptedResponder dialogs;
        dialogs.Answer(platform::IDYES);
        ASSERT_TRUE(Write(chart, "alone.pdf").Written);
        dialogs.DropUnused();
        const double written = double(QFileInfo(path("alone.pdf")).size());
        const QRegularExpression about("would take about ([0-9.]+) (GB|MB)");
        for (const ScriptedResponder::Shown& asked : dialogs.messages()) {
            const QRegularExpressionMatch size = about.match(asked.Text);
            ASSERT_TRUE(size.hasMatch()) << asked.Text.toStdString();
            const double bytes = size.captured(1).toDouble() * (size.captured(2) == "GB" ? 1 << 30 : 1 << 20);
            EXPECT_LE(bytes, 3 * written) << asked.Text.toStdString() << "\nwritten: " << written;
            EXPECT_GE(bytes, written / 3) << asked.Text.toStdString() << "\nwritten: " << written;
        }
        QFile::remove(path("alone.pdf"));
    }
}

// The size the question gives is the size of the document the sections
// chosen make, within a factor of three of the file written: each section
// alone and all together, of a chart of 20,000 colours left unconverted (a
// key of as many symbols) and of a chart of few colours.
TEST_F(PDFDocumentWrite, TheSizeAskedIsTheSizeOfTheSectionsChosen)
{
    bool printout::*const sections[] = {&printout::FrontSheet,   &printout::ContentsPage,  &printout::ColourChart,
                                        &printout::MonochromeChart, &printout::BackStitches, &printout::DetailedKey,
                                        &printout::StitchInfo,    &printout::FabricDetails, &printout::Mockup};
    for (const bool unconverted : {true, false}) {
        PDFChartFixture chart(200, 100);
        if (unconverted)
            MakeUnconverted(chart);
        // A mock-up of the chart, five pixels a stitch.
        chart.Settings.MockupPicture =
            platform::Bitmap(chart.Picture.Image().scaled(1000, 500, Qt::IgnoreAspectRatio, Qt::FastTransformation));
        printout& d = chart.Definition;
        for (int alone = -1; alone < int(std::size(sections)); ++alone) {
            for (int i = 0; i < int(std::size(sections)); ++i)
                d.*sections[i] = alone < 0 || i == alone;
            SCOPED_TRACE(testing::Message() << (unconverted ? "20,000 colours, " : "few colours, ")
                                            << (alone < 0 ? "every section" : "section " + std::to_string(alone)));
            const DocumentSource source = chart.Source();
            const double asked =
                double(PDFDocumentFileBytes(d, source, chart.Settings, PDFPictureFileBytes(chart.Settings.MockupPicture)));
            const ScriptedResponder dialogs;
            ASSERT_TRUE(Write(chart, "sections.pdf").Written);
            const double written = double(QFileInfo(path("sections.pdf")).size());
            EXPECT_LE(asked, 3 * written);
            EXPECT_GE(asked, written / 3);
        }
    }
}

// A chart at one stitch to the inch draws each symbol an inch wide, 600
// pixels at the PDF's 600 dots per inch: the pictures of its symbols are
// stored compressed, so the sections that show symbols (the charts, the key
// and the stitch information) of a chart of a few stitches make a file of the
// size such a chart should have, not the many megabytes of their pixels, whose
// pages all render (the fixture checks every document it leaves).
TEST_F(PDFDocumentWrite, AChartOfOneStitchToTheInchMakesASmallFile)
{
    PDFChartFixture chart(8, 6);
    chart.Settings.PrintCountText = "1";
    chart.Settings.PDFPage.Dpi = 600;
    printout& d = chart.Definition;
    d.FrontSheet = d.ContentsPage = d.FabricDetails = d.Mockup = false;
    ASSERT_TRUE(Write(chart, "one to the inch.pdf").Written);
    const QString file = path("one to the inch.pdf");
    EXPECT_LT(QFileInfo(file).size(), 2'000'000);
    EXPECT_GT(PageCount(file), 3);
}

// The writer's lists are forecast from the document's pages and key before
// anything is written: for charts of a few to a few thousand colours, with
// and without blends and with one page chosen, the forecast is at least what
// the memory account holds while the last pages are written (the lists, the
// symbol image table and the per-page tables), and not many times more.
TEST_F(PDFDocumentWrite, ListsAreForecastFromPagesAndKey)
{
    struct Case {
        int Width, Height, Colours;
        bool Blends;
        int SelectedPage;
    };
    for (const Case& c : {Case{40, 30, 5, false, 0}, Case{200, 150, 300, false, 0}, Case{120, 100, 3000, false, 0},
                          Case{120, 100, 3000, false, 2}, Case{160, 120, 400, true, 0}}) {
        const std::string where = std::to_string(c.Width) + "x" + std::to_string(c.Height) + ", " +
                                  std::to_string(c.Colours) + " colours" + (c.Blends ? ", blends" : "") +
                                  ", page " + std::to_string(c.SelectedPage);
        PDFChartFixture chart(c.Width, c.Height);
        if (c.Colours > 5) {
            chart.UsedThreads.clear();
            for (int k = 0; k < c.Colours; ++k)
                chart.UsedThreads.push_back(FixtureThread(std::to_string(3000 + k).c_str(), "Thread",
                                                          int32_t(k * 2347 % 0xFFFFFF)));
            for (int y = 0; y < c.Height; ++y)
                for (int x = 0; x < c.Width; ++x)
                    chart.Picture.SetPixel(x, y, chart.UsedThreads[size_t((y * c.Width + x) % c.Colours)].Colour);
            chart.CountStitches();
        }
        if (c.Blends)
            chart.MakeBlendMode();
        chart.Definition.FrontSheet = chart.Definition.FabricDetails = false;
        chart.Settings.SelectedPage = c.SelectedPage;
        chart.Settings.MockupPicture = platform::Bitmap(20, 20);
        const DocumentSource source = chart.Source();
        const int64_t forecast = PDFWriterListBytes(chart.Definition, source, chart.Settings);

        const int64_t before = platform::MemoryHeld();
        int64_t held = 0;
        PDFDocumentEvents events;
        events.Progress = [&](const QString&) { held = std::max(held, platform::MemoryHeld() - before); };
        ASSERT_TRUE(WritePDFDocument(path("lists.pdf"), chart.Definition, source, chart.Settings, events).Written)
            << where;
        EXPECT_GT(held, 0) << where;
        EXPECT_GE(forecast, held) << where;
        EXPECT_LE(forecast, 4 * held + (int64_t(1) << 20)) << where;
    }
}
