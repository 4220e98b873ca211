// The main window keeps the chart and the files on disk as they were when a
// project file is damaged or a save fails part way, and every input the
// fuzzing of the file readers found is refused cleanly.
#include "tests/project/ProjectFixtures.h"
#include "tests/support/FileBytes.h"
#include "tests/app/WindowScripts.h"
#include "tests/support/ScriptedResponder.h"
#include "tests/support/TempAppFolder.h"
#include "app/StitchForm.h"
#include "app/ChartSettings.h"
#include "editor/library/BlockLibraryStore.h"
#include "editor/library/LibraryPreviews.h"
#include "editor/library/StitchLibraryStore.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/IniFile.h"
#include "platform/SafeFile.h"
#include "platform/TextLines.h"
#include "project/OpenDialogue.h"
#include "project/TextProjectReader.h"
#include "project/TextProjectWriter.h"
#include "symbols/SymbolMapFile.h"
#include "threads/BlendFile.h"
#include "threads/FabricFile.h"
#include "threads/FlossRangeFile.h"
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <gtest/gtest.h>
#include <memory>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class FileSafetyTest : public ::testing::Test {
protected:
    void SetUp() override { form = std::make_unique<TPlanForm>(); }

    // A 12 x 8 chart opened through the system dialog.
    void OpenChart()
    {
        platform::Bitmap b(12, 8);
        b.Fill(form->Catalogue.FabricColours.at(0).Colour);
        for (int x = 0; x < 12; ++x)
            b.SetPixel(x, 2, form->Catalogue.RangeThreads.at(0).Colour);
        b.Image().save(folder.file("garden.png"));
        dialogs.OpenFile(folder.file("garden.png"));
        form->SystemDialogues = true;
        form->OpenChartImageItem->trigger();
        chart = form->ChartPicture();
        ASSERT_FALSE(chart.Empty());
    }

    // Open Project File through the program's own dialogue; the file is
    // refused, or a question about it answered with `answer` (none: -1).
    void OpenRefusedProject(const QString& path, int answer = platform::IDOK)
    {
        form->ChartModified = form->ProjectModified = false;   // as saved: no save question first
        ScriptOpenProject(dialogs, path);
        if (answer >= 0)
            dialogs.Answer(answer);
        form->SystemDialogues = false;
        form->OpenProjectFileItem->trigger();
    }

    void ExpectChartUnchanged(const std::string& input)
    {
        EXPECT_EQ(form->ChartPicture(), chart) << input;
        EXPECT_EQ(form->windowTitle(), "garden.bmp") << input;
        EXPECT_EQ(form->Printout.Title, "Kept") << input;
        EXPECT_EQ(form->BackStitches.size(), 1u) << input;
    }

    TempAppFolder folder{true};
    ScriptedResponder dialogs;
    std::unique_ptr<TPlanForm> form;
    platform::Bitmap chart;
};

} // namespace

TEST_F(FileSafetyTest, ADamagedTextProjectLeavesTheOpenChartAsItWas)
{
    OpenChart();
    form->Printout.Title = "Kept";
    form->BackStitches = {{1, 1, 2, 2, 0, form->Catalogue.RangeThreads.at(0).Colour, 1, 0}};
    platform::Bitmap other(5, 5);
    other.SaveToFile(folder.file("damaged.bmp"));
    const std::pair<QByteArray, const char*> cases[] = {
        {"Margins,not a number,0,0,0,0", "line 2"},
        {"Margins,1415,0,0,0,0", "page margin"},   // beyond the largest paper
        {"Margins,1e300,0,0,0,0", "page margin"},
        {"Fonts,Arial,2147483647,Arial,12,Arial,12,Arial,8", "font size"},
        {"PDFPage,4,0,2147483647,0", "resolution"},
        {"Stitch,1e30,0,1,1,0,", "back-stitch end"},
        {"Stitch,0,0,1,1,0,-2147483648,", "strands"},
        {"OverrideComplexity,1,99,", "complexity"},
        // A value that is no number names what it was to be; a NUL in it does not end the message.
        {"Margins,\xe9,0,0,0,0", "the page margin (mm) '\xe9' is not a number"},
        {"Stitch,1,x,2,2,0,1", "a back-stitch end 'x' is not a number"},
        {QByteArray("Count,1\0002,14,0,0,0,0", 22), "'1\\x002'"},
    };
    for (const auto& [line, reason] : cases) {
        QFile project(folder.file("damaged.bs"));
        ASSERT_TRUE(project.open(QIODevice::WriteOnly | QIODevice::Truncate));
        project.write(QByteArray("Title,Damaged\r\n") + line + "\r\n");
        project.close();
        dialogs.clear();
        OpenRefusedProject(folder.file("damaged.bs"));
        ASSERT_EQ(dialogs.messages().size(), 1u) << line.constData();
        EXPECT_NE(dialogs.messages()[0].Text.indexOf(QString::fromLatin1(reason)), -1)
            << dialogs.messages()[0].Text.toStdString();
        ExpectChartUnchanged(line.constData());
    }
}

// A text project the program wrote, cut anywhere (a copy or download broken
// off), is named as incomplete: the user keeps the chart, or opens the whole
// lines that were read.
TEST_F(FileSafetyTest, ACutTextProjectIsNamedIncomplete)
{
    OpenChart();
    form->Printout.Title = "Kept";
    form->BackStitches = {{1, 1, 2, 2, 0, form->Catalogue.RangeThreads.at(0).Colour, 1, 0}};
    platform::Bitmap(5, 5).SaveToFile(folder.file("cut.bmp"));
    TextProjectSettings settings;
    settings.Printout.Title = "Cut";
    settings.Printout.TopMargin = 25;
    settings.BackStitches = {{0, 0, 3, 3, 0, form->Catalogue.RangeThreads.at(0).Colour, 2, 0}};
    platform::TextLines text;
    text.Lines =
        TextProjectLines(settings, SampleEditorLists(), folder.file("cutImageEditorBaseImage.bmp").toStdString());
    const std::string whole = text.Bytes();
    const auto write = [&](const std::string& bytes) {
        QFile f(folder.file("cut.bs"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes.data(), qint64(bytes.size()));
    };
    // Every line's end and middle, from inside the first line to the last.
    std::vector<size_t> cuts{5};
    for (size_t end = whole.find("\r\n"); end + 2 < whole.size(); end = whole.find("\r\n", end + 2)) {
        cuts.push_back(end + 2);
        cuts.push_back(whole.find("\r\n", end + 2) - 3);
    }
    for (size_t cut : cuts) {
        write(whole.substr(0, cut));
        dialogs.clear();
        OpenRefusedProject(folder.file("cut.bs"), platform::IDNO);
        ASSERT_EQ(dialogs.messages().size(), 1u) << cut;
        EXPECT_EQ(dialogs.messages()[0].Caption, "Incomplete Project");
        EXPECT_NE(dialogs.messages()[0].Text.indexOf("cut.bs is incomplete"), -1);
        ExpectChartUnchanged(std::to_string(cut));
    }
    // Asked to, the program opens the whole lines read: the Margins line cut
    // in its middle is not among them.
    const size_t margins = whole.find("\r\nMargins,25,") + 12;
    write(whole.substr(0, margins));
    dialogs.clear();
    OpenRefusedProject(folder.file("cut.bs"), platform::IDYES);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(form->windowTitle(), "cut.bmp");
    EXPECT_EQ(form->Printout.Title, "Cut");
    EXPECT_EQ(form->BackStitches.size(), 1u);
    EXPECT_NE(form->Printout.TopMargin, 25);
    // The whole file opens without a question.
    write(whole);
    dialogs.clear();
    OpenRefusedProject(folder.file("cut.bs"), -1);
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_EQ(form->Printout.TopMargin, 25);

    // A project written before files had their last line opens as it always
    // did; cut in the middle of a line it is still named incomplete.
    std::string older = whole;
    for (const std::string& line : {std::string(TextProjectLastLineNote), std::string(TextProjectLastLine)})
        older.erase(older.find(line + "\r\n"), line.size() + 2);
    for (const auto& [bytes, asked] : {std::pair{older, false}, std::pair{older.substr(0, margins), true}}) {
        write(bytes);
        dialogs.clear();
        OpenRefusedProject(folder.file("cut.bs"), asked ? platform::IDNO : -1);
        EXPECT_EQ(dialogs.messages().size(), asked ? 1u : 0u);
    }
    EXPECT_EQ(form->Printout.TopMargin, 25);
}

TEST_F(FileSafetyTest, SaveChartImageAsKeepsTheOldPairWhenOneCannotBeWritten)
{
    OpenChart();
    emit form->FileMenu->aboutToShow();   // the menu sets its items' states as it opens
    dialogs.SaveFile(folder.file("Roses.bmp"));
    form->SaveChartImageAsItem->trigger();
    const QByteArray picture = Bytes(folder.file("Roses.bmp"));
    ASSERT_FALSE(picture.isEmpty());

    // The project's name is taken by a folder: neither file may change.
    QFile::remove(folder.file("Roses.bs"));
    QDir(folder.path()).mkdir("Roses.bs");
    form->ChartPicture().SetPixel(0, 0, 0x123456);
    form->ChartModified = true;
    dialogs.SaveFile(folder.file("Roses.bmp"));
    dialogs.Answer(platform::IDOK);
    form->SaveChartImageAsItem->trigger();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(Bytes(folder.file("Roses.bmp")), picture);
    EXPECT_TRUE(form->ChartModified);
    EXPECT_EQ(QDir(folder.path()).entryList({"Roses*"}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList({"Roses.bmp", "Roses.bs"}));
}

// A save that cannot write the name chosen says why at once, in the
// system's terms: a pipe under the name is refused before any question about
// replacing it, and a folder that is there but makes no files (/proc, where
// nothing is ever made) is not said to be missing. The chart stays unsaved.
TEST_F(FileSafetyTest, ASaveThatCannotWriteTheNameSaysTheTrueReason)
{
    OpenChart();
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.file("Pipe.bmp")).constData(), 0600), 0);
    // What the system answers when a file is made in /proc (nothing is made there).
    const QByteArray probe = "/proc/chart-creator-probe-" + QByteArray::number(::getpid());
    const int made = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    const int procError = made < 0 ? errno : 0;
    ASSERT_LT(made, 0) << "/proc took a new file";
    struct Case {
        QString Name;
        QString Told;   // the start of the one message
    };
    // A name that looks like any other but is a link to a file of the system.
    ASSERT_TRUE(QFile::link("/proc/version", folder.file("kmsg.bmp")));
    const Case cases[] = {
        {folder.file("Pipe.bmp"), "Pipe.bmp\nIt is not a regular file (a pipe): a save cannot replace it."},
        {folder.file("kmsg.bmp"), "kmsg.bmp\nIt is a link to /proc/version, which is not a regular file (a file of the "
                                  "system): a save cannot replace it."},
        {"/proc/km.bmp", procError == ENOENT
                             ? "The folder /proc takes no new files (the system says: " +
                                   QString::fromLocal8Bit(std::strerror(ENOENT)) + ")."
                             : platform::SystemErrorText(procError)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name.toStdString());
        form->ChartModified = true;
        dialogs.clear();
        dialogs.SaveFile(c.Name);
        dialogs.Answer(platform::IDOK);
        emit form->FileMenu->aboutToShow();
        form->SaveChartImageAsItem->trigger();
        dialogs.DropUnused();
        const auto told = dialogs.messages();
        ASSERT_EQ(told.size(), 1u);
        EXPECT_TRUE(told.front().Text.contains(c.Told)) << told.front().Text.toStdString();
        EXPECT_FALSE(told.front().Text.contains("does not exist")) << told.front().Text.toStdString();
        EXPECT_TRUE(form->ChartModified);
    }
    EXPECT_EQ(QFileInfo(folder.file("kmsg.bmp")).symLinkTarget(), "/proc/version");
}

// A chart saved under a name that is a link (to a file kept in another
// folder) is written into the file the link leads to, and the link stays.
TEST_F(FileSafetyTest, SaveChartImageAsWritesThroughALink)
{
    OpenChart();
    ASSERT_TRUE(QDir(folder.path()).mkdir("kept"));
    writeBytes(folder.file("kept/Roses.bmp"), "old picture");
    ASSERT_TRUE(QFile::link("kept/Roses.bmp", folder.file("Roses.bmp")));
    dialogs.SaveFile(folder.file("Roses.bmp"));
    dialogs.Answer(platform::IDYES);   // "Roses.bmp already exists. Do you want to replace it?"
    emit form->FileMenu->aboutToShow();
    form->SaveChartImageAsItem->trigger();
    dialogs.DropUnused();
    EXPECT_FALSE(form->ChartModified);
    EXPECT_EQ(QFileInfo(folder.file("Roses.bmp")).symLinkTarget(), folder.file("kept/Roses.bmp"));
    EXPECT_TRUE(Bytes(folder.file("kept/Roses.bmp")).startsWith("BM"));
    EXPECT_EQ(QDir(folder.path() + "/kept").entryList(QDir::Files | QDir::Hidden).join(' ').toStdString(), "Roses.bmp");
}

// Every input the fuzzing of a reader found (tests/data/fuzz/<reader>/) goes
// to that reader again: a project is refused with a message and the open
// chart stays as it was; the other files are read without harm.
TEST_F(FileSafetyTest, InputsFoundByFuzzingAreRefusedCleanly)
{
    OpenChart();
    form->Printout.Title = "Kept";
    form->BackStitches = {{1, 1, 2, 2, 0, form->Catalogue.RangeThreads.at(0).Colour, 1, 0}};
    const QDir root(QString(CHART_TEST_DATA) + "/fuzz");
    int inputs = 0;
    for (const QString& reader : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        for (const QFileInfo& input : QDir(root.filePath(reader)).entryInfoList(QDir::Files)) {
            ++inputs;
            const std::string name = (reader + "/" + input.fileName()).toStdString();
            const QByteArray bytes = Bytes(input.filePath());
            const auto copy = [&](const QString& fileName) {
                QFile f(folder.file(fileName));
                EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                f.write(bytes);
                return folder.file(fileName);
            };
            if (reader == "text_project" || reader == "binary_project") {
                const QString path = copy(reader == "text_project" ? "found.bs" : "found.bsb");
                if (reader == "text_project")
                    platform::Bitmap(3, 3).SaveToFile(folder.file("found.bmp"));
                dialogs.clear();
                OpenRefusedProject(path);
                EXPECT_EQ(dialogs.messages().size(), 1u) << name;
                ExpectChartUnchanged(name);
            } else if (reader == "picture") {
                static const char* const extensions[] = {".bmp", ".png", ".jpg", ".jpeg", ".gif", ".emf", ".wmf"};
                const QString path = folder.file(QString("found") + extensions[uint8_t(bytes.at(0)) % 7]);
                QFile f(path);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                f.write(bytes.mid(1));
                f.close();
                platform::Bitmap picture;
                EXPECT_THROW(picture.LoadFromFile(path), platform::PictureError) << name;
            } else if (reader == "range") {
                FlossRange range;
                LoadFlossRangeFile(copy("found.csv"), range);
            } else if (reader == "blend" || reader == "background") {
                platform::TextLines lines;
                lines.LoadFromFile(copy("found.csv"));
                if (reader == "blend")
                    ReadBlendLines(lines.Lines, form->Catalogue.RangeThreads);
                else
                    ReadFabricLines(lines.Lines, form->Catalogue.RangeThreads);
            } else if (reader == "symbol_map") {
                std::vector<symboltoglyphxref> map;
                LoadSymbolMap(copy("found.csv"), 602, map);
            } else if (reader == "block_library") {
                BlockLibraryStore store;
                store.LoadBlockLibrary(copy("found.csv"));
            } else if (reader == "stitch_library") {
                StitchLibraryStore store;
                store.LoadSpecialityStitchLibrary(copy("found.csv"));
                platform::Bitmap row(300, 60);
                platform::Canvas canvas(row);
                for (const librarydata& item : store.SpecialityStitchLibrary)
                    DrawStitchRow(&item, canvas, QRect(0, 0, 300, 60), false, 300, -1, "item");
            } else if (reader == "ini") {
                ChartSettings settings;
                settings.Read(platform::IniFile(copy("found.ini")));
            } else {
                ADD_FAILURE() << "no reader for " << name;
            }
        }
    }
    if (inputs == 0)
        GTEST_SKIP() << "The fuzzing has found no input to keep.";
}

// A binary project that cannot be opened (gone between the choice and the
// reading, or not readable) is named with the reason.
TEST_F(FileSafetyTest, ABinaryProjectThatCannotBeOpenedIsNamedWithTheReason)
{
    OpenChart();
    form->Printout.Title = "Kept";
    form->BackStitches = {{1, 1, 2, 2, 0, form->Catalogue.RangeThreads.at(0).Colour, 1, 0}};
    form->ChartModified = form->ProjectModified = false;
    dialogs.OpenFile(folder.file("gone.bsb"));
    dialogs.Answer(platform::IDOK);
    form->SystemDialogues = true;
    form->OpenProjectFileItem->trigger();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    const QString text = dialogs.messages()[0].Text;
    EXPECT_NE(text.indexOf("gone.bsb"), -1) << text.toStdString();
    EXPECT_NE(text.indexOf("No such file"), -1) << text.toStdString();
    ExpectChartUnchanged("gone.bsb");
}
