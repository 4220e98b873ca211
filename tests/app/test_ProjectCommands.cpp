// The main window's project commands driven headless: Save Chart Image As,
// the hidden Save Project Data, Save and Open Project File in both forms,
// the picture dialogue of Open Chart Image, and the save prompt of closing.
#include "tests/app/RangeThreads.h"
#include "tests/app/WindowScripts.h"
#include "tests/support/HangGuard.h"
#include "tests/support/ScriptedResponder.h"
#include "tests/support/TempAppFolder.h"
#include "tests/support/TestMetafile.h"
#include "tests/support/WidgetInput.h"
#include "app/StitchForm.h"
#include "conversion/ThreadConversion.h"
#include "document/DefinePDF.h"
#include "document/DefinePrintout.h"
#include "document/PageSize.h"
#include "threads/ColourSwatch.h"
#include "platform/AppFolder.h"
#include "platform/FileLook.h"
#include "platform/IniFile.h"
#include "platform/TextLines.h"
#include "project/OpenDialogue.h"
#include "project/OpenImageDialogue.h"
#include "project/TextProjectReader.h"
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

class ProjectCommandsTest : public ::testing::Test {
protected:
    void SetUp() override { form = std::make_unique<TPlanForm>(); }

    int32_t Colour(const std::string& number) const { return RangeThreadColour(*form, number); }

    // The chart shown counts as saved, so that opening another asks nothing.
    void AsSaved() { form->ChartModified = form->ProjectModified = false; }
    // The chart was saved under its name before: its picture and project are its own.
    void OwnChart()
    {
        form->OwnFiles = {{form->ChartFileName, OwnFileRole::ChartPicture},
                          {folder.file("garden.bs").toStdString(), OwnFileRole::TextProject}};
    }

    // A 20 x 10 chart in three thread colours, opened through the system dialog.
    void OpenChart(const QString& name = "garden.png")
    {
        AsSaved();
        platform::Bitmap b = FabricPicture(*form, 20, 10);
        for (int x = 0; x < 20; ++x)
            b.SetPixel(x, 3, Colour("310"));
        b.SetPixel(5, 5, Colour("321"));
        chart = b;
        OpenChartPicture(*form, dialogs, b, folder.file(name));
        ASSERT_GE(form->UsedThreads.size(), 3u);
    }

    // Open Project File through the program's own dialogue.
    // `message`: the project is refused with a message box.
    void OpenProject(const QString& path, bool message = false)
    {
        AsSaved();
        ScriptOpenProject(dialogs, path);
        if (message)
            dialogs.Answer(platform::IDOK);
        form->SystemDialogues = false;
        form->OpenProjectFileClick();
    }

    std::string Text(const QString& path) const
    {
        platform::TextLines lines;
        lines.LoadFromFile(path);
        std::string all;
        for (const std::string& l : lines.Lines)
            all += l + "\n";
        return all;
    }

    TempAppFolder folder{true};
    ScriptedResponder dialogs;
    std::unique_ptr<TPlanForm> form;
    platform::Bitmap chart;
};

} // namespace

TEST_F(ProjectCommandsTest, SaveChartImageAsAndOpenTheTextProject)
{
    OpenChart();
    form->BackStitches = {{0.5f, 0.5f, 4.5f, 0.5f, 0, Colour("321"), 3, 0}};
    form->Printout.Title = "Roses, red";
    form->Printout.LeftMargin = 12.5;
    form->EditorBaseImage = chart;
    form->Lists().PointList = {{7, 0x0000FF, {QPoint(1, 1), QPoint(2, 2)}}};
    form->Lists().TextList = {{8, "Hi, there", "Arial", -12, false, false, false, false, 0, 0, QPoint(3, 4), {}}};
    form->Lists().DisplayList = {{7, DisplayType::PencilObject, {1, 1, 3, 3}, "Point (7)", false, true},
                                 {8, DisplayType::Text, {3, 4, 5, 6}, "Text (8)", true, true}};
    form->ChartModified = form->ProjectModified = true;

    dialogs.SaveFile(folder.file("Roses.bmp"));
    form->SaveChartImageAsClick();
    EXPECT_EQ(dialogs.shown().back().Text, "Save As");
    EXPECT_TRUE(QFileInfo(folder.file("Roses.bmp")).isFile());
    EXPECT_TRUE(QFileInfo(folder.file("RosesImageEditorBaseImage.bmp")).isFile());
    const std::string project = Text(folder.file("Roses.bs"));
    EXPECT_NE(project.find("Stitch,0.5,0.5,4.5,0.5," + std::to_string(Colour("321")) + ",3,\n"), std::string::npos);
    EXPECT_NE(project.find("Title,Roses, red\n"), std::string::npos);
    EXPECT_NE(project.find("ImageEditorBaseImage," + folder.file("RosesImageEditorBaseImage.bmp").toStdString()),
              std::string::npos);
    EXPECT_EQ(form->windowTitle(), "Roses.bmp");
    EXPECT_EQ(form->ChartFileName, folder.file("Roses.bmp").toStdString());
    EXPECT_FALSE(form->ChartModified || form->ProjectModified);

    // Another chart, then the project again.
    OpenChart("other.png");
    EXPECT_EQ(form->Printout.Title, "This Chart");
    EXPECT_TRUE(form->Lists().PointList.empty());
    OpenProject(folder.file("Roses.bs"));
    EXPECT_FALSE(form->ProjectIsBinary);
    EXPECT_FALSE(form->CheckNewImage);
    EXPECT_EQ(form->ChartPicture(), chart);
    EXPECT_EQ(form->windowTitle(), "Roses.bmp");
    ASSERT_EQ(form->BackStitches.size(), 1u);
    EXPECT_EQ(form->BackStitches[0].NumberOfThreads, 3);
    EXPECT_EQ(form->UsedThreads.at(size_t(form->BackStitches[0].ThreadIndex)).Colour, Colour("321"));
    EXPECT_EQ(form->Printout.Title, "Roses, red");
    EXPECT_EQ(form->Printout.LeftMargin, 12.5);
    EXPECT_EQ(form->EditorBaseImage, chart);
    ASSERT_EQ(form->Lists().TextList.size(), 1u);
    EXPECT_EQ(form->Lists().TextList[0].Text, "Hi, there");
    EXPECT_EQ(form->Lists().DisplayList.size(), 2u);
    EXPECT_EQ(form->Lists().PointList.at(0).Points.size(), 2u);
    EXPECT_TRUE(dialogs.messages().empty());
    // Last File of the open dialogue.
    EXPECT_EQ(platform::IniFile(platform::SettingsFilePath()).ReadString("InitialSettings", "Last File", ""),
              folder.file("Roses.bs").toStdString());
}

TEST_F(ProjectCommandsTest, PastedPictureHighResolutionFile)
{
    OpenChart();
    form->OriginalImage = {0, 0, 2.0, "Pasted Picture.bmp", true, false};
    form->HighResPicture = platform::Bitmap(40, 20);
    dialogs.SaveFile(folder.file("Roses.bmp"));
    form->SaveChartImageAsClick();
    const QString highRes = folder.file("Roses High Res.bmp");
    EXPECT_TRUE(QFileInfo(highRes).isFile());
    EXPECT_EQ(form->OriginalImage.FileName, highRes.toStdString());
    EXPECT_TRUE(form->OriginalImage.Saved);
    EXPECT_NE(Text(folder.file("Roses.bs")).find("OriginalImageFile,0,0,2," + highRes.toStdString()),
              std::string::npos);

    // An older file of that name, not written for this chart, is named
    // before it is replaced, so that the project names a picture that is there.
    form->OriginalImage = {0, 0, 2.0, "Pasted Picture.bmp", true, false};
    folder.write("Tulips High Res.bmp", {"old"});
    dialogs.SaveFile(folder.file("Tulips.bmp")).Answer(platform::IDYES);
    form->SaveChartImageAsClick();
    EXPECT_EQ(dialogs.messages().back().Text, "Tulips High Res.bmp already exists.\nDo you want to replace it?");
    EXPECT_EQ(form->OriginalImage.FileName, folder.file("Tulips High Res.bmp").toStdString());
    platform::Bitmap saved;
    saved.LoadFromFile(folder.file("Tulips High Res.bmp"));
    EXPECT_EQ(saved, form->HighResPicture);
}

TEST_F(ProjectCommandsTest, HiddenSaveProjectData)
{
    OpenChart();
    form->ProjectModified = true;
    // A picture name is turned into a project name: the picture is not overwritten with text.
    dialogs.SaveFile(folder.file("copy.bmp"));
    form->SaveProjectDataClick();
    EXPECT_TRUE(QFileInfo(folder.file("copy.bs")).isFile());
    platform::Bitmap written;
    written.LoadFromFile(folder.file("copy.bmp"));
    EXPECT_EQ(written, chart);
    EXPECT_FALSE(form->ProjectIsBinary);
    EXPECT_TRUE(form->ProjectModified);   // saved beside another picture

    dialogs.SaveFile(folder.file("garden.bs"));
    form->SaveProjectDataClick();
    EXPECT_FALSE(form->ProjectModified);
}

TEST_F(ProjectCommandsTest, BinaryProjectRoundTrip)
{
    OpenChart();
    form->BackStitches = {{1, 1, 2, 2, 1, Colour("310"), 2, 0}};
    form->Printout.Title = "Binary";
    form->UserSelectsFabricColour = true;
    form->Catalogue.SelectedFabric.Colour = 0x80FF40;
    form->Catalogue.SelectedFabric.Number = "F1";
    // The key counts the chart as it now is, as the window's refresh leaves it.
    form->AfterPictureChanged();
    const std::vector<DMCColourData> key = form->UsedThreads;

    dialogs.SaveFile(folder.file("Roses.BSB"));   // saved as typed: the kind's extension in other capitals
    form->SaveBinaryProjectClick();
    EXPECT_EQ(dialogs.shown().back().Text, "Save Project File");
    ASSERT_TRUE(QFileInfo(folder.file("Roses.BSB")).isFile());
    EXPECT_EQ(form->windowTitle(), "Project: Roses");
    EXPECT_EQ(form->ChartFileName, folder.file("Roses.bmp").toStdString());
    EXPECT_TRUE(form->ProjectIsBinary);
    EXPECT_FALSE(form->ChartModified || form->ProjectModified);

    OpenChart("other.png");
    EXPECT_EQ(form->Printout.Title, "This Chart");
    OpenProject(folder.file("Roses.BSB"));
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_TRUE(form->ProjectIsBinary);
    EXPECT_FALSE(form->CheckNewImage);
    EXPECT_EQ(form->ChartPicture(), chart);
    EXPECT_EQ(form->EditorBaseImage, chart);
    EXPECT_EQ(form->Printout.Title, "Binary");
    EXPECT_EQ(form->windowTitle(), "Project: Roses");   // the chart name stored in the file
    EXPECT_EQ(form->HeightLabel->text(), "10 Pixels");
    EXPECT_EQ(form->UsedThreads.size(), key.size());
    ASSERT_EQ(form->BackStitches.size(), 1u);
    EXPECT_EQ(form->BackStitches[0].Colour, Colour("310"));
    EXPECT_EQ(form->Catalogue.SelectedFabric.Colour, 0x80FF40);
    EXPECT_EQ(form->Catalogue.SelectedFabric.Green, 0xFF);
    EXPECT_EQ(form->Catalogue.SelectedFabric.Number, "F1");
    // A project just opened holds no unsaved work.
    EXPECT_FALSE(form->ChartModified || form->ProjectModified);

    // A project file moved elsewhere is saved back where it was opened, not
    // under the chart name stored inside it.
    ASSERT_TRUE(QFile::copy(folder.file("Roses.BSB"), folder.file("Moved.bsb")));
    OpenProject(folder.file("Moved.bsb"));
    EXPECT_EQ(form->ChartFileName, folder.file("Moved.bmp").toStdString());
    QFile::remove(folder.file("Moved.bsb"));
    form->ChartModified = true;   // as after a change
    QFile roses(folder.file("Roses.BSB"));
    ASSERT_TRUE(roses.open(QIODevice::ReadOnly));
    const QByteArray stored = roses.readAll();
    roses.close();
    dialogs.Answer(platform::IDYES);
    EXPECT_TRUE(form->FormCloseQuery());
    EXPECT_TRUE(QFileInfo(folder.file("Moved.bsb")).isFile());
    ASSERT_TRUE(roses.open(QIODevice::ReadOnly));
    EXPECT_EQ(roses.readAll(), stored);
}

// A project copied under another name is that name's: the window's title and
// the names every save proposes follow the file opened, not the name stored
// inside it or the name it was first saved under.
TEST_F(ProjectCommandsTest, ACopiedProjectIsNamedAfterItsOwnFile)
{
    OpenChart();
    dialogs.SaveFile(folder.file("Roses.bmp"));
    form->SaveChartImageAsClick();
    dialogs.SaveFile(folder.file("Roses.bsb"));
    form->SaveBinaryProjectClick();
    for (const char* file : {"Roses.bsb", "Roses.bs", "Roses.bmp"})
        ASSERT_TRUE(QFile::copy(folder.file(file), folder.file("Oma v1.2" + QString(file).mid(5))));
    struct Case {
        const char* opened;
        const char* title;
    };
    for (const Case& c : {Case{"Oma v1.2.bsb", "Project: Oma v1.2"}, Case{"Oma v1.2.bs", "Oma v1.2.bmp"}}) {
        SCOPED_TRACE(c.opened);
        OpenChart("other.png");
        OpenProject(folder.file(c.opened));
        EXPECT_EQ(form->windowTitle().toStdString(), c.title);
        dialogs.clear();
        dialogs.SaveFile(QString()).SaveFile(QString());
        dialogs.Modal([](QDialog&) { return int(platform::mrOk); }).SaveFile(QString());   // the PDF's components, then its file
        form->SaveChartImageAsItem->trigger();
        form->SaveProjectFile1->trigger();
        form->SavePDFFile1->trigger();
        // Each proposal is the file's name, or that name made free of a file that is there.
        QStringList proposed;
        for (const ScriptedResponder::Shown& shown : dialogs.shown())
            if (shown.Kind == "save")
                proposed << QFileInfo(shown.Proposed).completeBaseName();
        EXPECT_EQ(proposed.size(), 3);
        for (const QString& name : proposed)
            EXPECT_TRUE(name.startsWith("Oma v1.2")) << name.toStdString();
    }
}

TEST_F(ProjectCommandsTest, BadBinaryFilesLeaveTheChart)
{
    OpenChart();
    const std::string title = form->Printout.Title = "Kept";
    form->ProjectIsBinary = false;
    folder.write("foreign.bsb", {"Not a project at all"});
    OpenProject(folder.file("foreign.bsb"), true);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].Caption, "Error");
    EXPECT_EQ(dialogs.messages()[0].Text.toStdString(),
              ("Sorry, unable to read Project File.\n\n" + folder.file("foreign.bsb") +
               " is not an Ostravellinor Chart Creator Project File.\n\nCannot proceed "
               "with opening the file.")
                  .toStdString());
    EXPECT_EQ(form->Printout.Title, title);
    EXPECT_FALSE(form->ProjectIsBinary);

    // A real project cut short.
    dialogs.SaveFile(folder.file("whole.bsb"));
    form->SaveBinaryProjectClick();
    QFile whole(folder.file("whole.bsb"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    QFile cut(folder.file("cut.bsb"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(bytes.left(bytes.size() / 2));
    cut.close();
    form->Printout.Title = "Still kept";
    dialogs.clear();
    OpenProject(folder.file("cut.bsb"), true);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(dialogs.messages()[0].Text.contains(" is damaged: ")) << dialogs.messages()[0].Text.toStdString();
    EXPECT_EQ(form->Printout.Title, "Still kept");
    EXPECT_EQ(form->ChartPicture(), chart);
}

TEST_F(ProjectCommandsTest, TextProjectSwitchesTheRangeAndKeepsItsSymbols)
{
    // A chart in greys, so that the monochrome range holds its colours.
    platform::Bitmap b(8, 8);
    b.Fill(Colour("White"));
    b.SetPixel(2, 2, Colour("310"));
    b.Image().save(folder.file("mono.png"));
    folder.write("mono.bs", {TextProjectFirstLine, "Floss,1," + QString::fromStdString(form->Catalogue.RangeFiles[1]),
                             "SetSymbol,3,65,Arial", "Count,28,7", "MultiplesofTen,0", "ThreadSortMethod,3", TextProjectLastLine});
    form->SystemDialogues = true;
    dialogs.OpenFile(folder.file("mono.png"));
    form->OpenChartImageClick();
    EXPECT_EQ(form->Catalogue.CurrentRange, 1);
    EXPECT_EQ(form->Catalogue.RangeThreads.size(), 19u);
    EXPECT_EQ(platform::IniFile(platform::SettingsFilePath()).ReadInteger("ThreadSettings", "CurrentRange", 0), 1);
    EXPECT_TRUE(form->ChartSymbols);
    EXPECT_EQ(form->SymbolMap.at(3), (symboltoglyphxref{1, 65, "Arial"}));
    EXPECT_EQ(form->FabricCountComboBox->currentText(), "28");
    EXPECT_EQ(form->ChartCountComboBox->currentText(), "8");   // 7 is not listed: the nearest, the finer of two
    EXPECT_EQ(form->ThreadNumberComboBox->currentIndex(), 0);
    EXPECT_EQ(form->FabricComboBox->currentIndex(), 2);
    EXPECT_FALSE(form->MultiplesofTenCheckBox->isChecked());
    EXPECT_EQ(form->SortMethod, 3);
    EXPECT_EQ(form->Stitching.FabricCount, 28);
    EXPECT_EQ(form->ChartFileName, folder.file("mono.bmp").toStdString());
}

// A project naming a range without its black: the conversion offered is
// declined, and the black back stitches stay black, as the black stitches
// do, until a conversion the user accepts brings both into the range.
TEST_F(ProjectCommandsTest, BackStitchesKeepTheirColourUntilAConversionIsAccepted)
{
    folder.write("rose.csv", {"B5200,Snow White,255,255,255,16777215,1", "321,Red,199,43,59,3877831,9046",
                              "500,Blue Green Very Dark,4,77,51,3362052,683",
                              "820,Royal Blue Very Dark,14,54,92,6043150,134"});
    platform::IniFile ini(platform::SettingsFilePath());
    ini.WriteInteger("ThreadSettings", "NumberofRanges", 4);
    ini.WriteString("ThreadSettings", "RangeTitle3", "rose lower");
    ini.WriteString("ThreadSettings", "RangeFilename3", folder.file("rose").toStdString());
    form->ReadRangeFiles();
    ASSERT_EQ(form->Catalogue.RangeFiles.size(), 4u);

    const int32_t black = Colour("310");
    platform::Bitmap b(12, 8);
    b.Fill(0xFFFFFF);
    for (int x = 0; x < 12; ++x)
        b.SetPixel(x, 2, 0x123456);   // a colour no thread has: black is the back stitches' alone
    b.SetPixel(4, 5, Colour("321"));
    b.Image().save(folder.file("rose.png"));
    QStringList project{TextProjectFirstLine, "Floss,3," + QString::fromStdString(form->Catalogue.RangeFiles[3])};
    for (int i = 0; i < 7; ++i)
        project << QString("Stitch,%1,1,%1,6,%2,2,").arg(i + 1).arg(black);
    project << TextProjectLastLine;
    folder.write("rose.bs", project);

    AsSaved();
    form->SystemDialogues = true;
    dialogs.OpenFile(folder.file("rose.png"));
    dialogs.Modal([](QDialog&) { return int(platform::mrCancel); });   // Escape in the conversion dialog
    dialogs.AllowMessages();   // "Unknown colours found", OK
    form->OpenChartImageClick();
    ASSERT_EQ(form->Catalogue.CurrentRange, 3);
    ASSERT_EQ(form->BackStitches.size(), 7u);
    for (const BackStitchData& s : form->BackStitches) {
        EXPECT_EQ(s.Colour, black);
        ASSERT_LT(size_t(s.ThreadIndex), form->UsedThreads.size());
        EXPECT_EQ(form->UsedThreads[s.ThreadIndex].Colour, black);
        EXPECT_EQ(form->UsedThreads[s.ThreadIndex].Number, "Unknown");
    }
    for (const DMCColourData& e : form->UsedThreads)
        EXPECT_NE(e.Number, "500") << "no stitch of the chart is Blue Green Very Dark";

    // Saved, the project keeps them black.
    dialogs.clear();
    dialogs.AllowMessages();
    dialogs.SaveFile(folder.file("rose saved.bmp"));
    form->SaveChartImageAsItem->trigger();
    const std::string saved = Text(folder.file("rose saved.bs"));
    EXPECT_NE(saved.find(QString("6,%1,2").arg(black).toStdString()), std::string::npos) << saved;
    EXPECT_EQ(saved.find(",3362052,"), std::string::npos) << saved;

    // A conversion accepted: the back stitches take the range's nearest thread with the chart.
    dialogs.clear();
    dialogs.AllowMessages();
    dialogs.Modal([](QDialog& d) {
        auto& c = dynamic_cast<TThreadConversionForm&>(d);
        c.OKButton->click();
        return c.result();
    });
    form->ColourReduction1->trigger();
    for (const BackStitchData& s : form->BackStitches) {
        EXPECT_EQ(s.Colour, 3362052);
        EXPECT_EQ(form->UsedThreads.at(s.ThreadIndex).Number, "500");
    }
}

TEST_F(ProjectCommandsTest, DamagedTextProjectIsNotApplied)
{
    OpenChart();
    form->BackStitches = {{1, 1, 2, 2, 1, Colour("310"), 2, 0}};
    folder.write("garden.bs", {TextProjectFirstLine, "Title,Damaged", "Stitch,1,2,3,4,255", "PointList,1,255,-1,1,2",
                               TextProjectLastLine});
    AsSaved();
    form->SystemDialogues = true;
    dialogs.OpenFile(folder.file("garden.png")).Answer(platform::IDOK);
    form->OpenChartImageClick();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(dialogs.messages()[0].Text.contains("line 4")) << dialogs.messages()[0].Text.toStdString();
    EXPECT_EQ(form->Printout.Title, "This Chart");
    EXPECT_EQ(form->BackStitches.size(), 1u);
    EXPECT_TRUE(form->Lists().PointList.empty());
}

TEST_F(ProjectCommandsTest, OpenDialoguesStartInTheLastFolder)
{
    OpenChart();
    QDir(folder.path()).mkdir("projects");
    const QString projects = QDir(folder.file("projects")).absolutePath();
    dialogs.SaveFile(projects + "/Roses.bmp");
    form->SaveChartImageAsClick();
    OpenChart("other.png");
    AsSaved();
    form->SystemDialogues = false;

    // The user types the folder, then a pattern, clicks the project and presses Open.
    dialogs.Modal([&](QDialog& d) {
        auto& dialogue = dynamic_cast<TOpenDialogueForm&>(d);
        ShowForInput(&dialogue);
        TypeInto(dialogue.FileName, "projects");
        PressEnter(dialogue.FileName);
        TypeInto(dialogue.FileName, "*.bs");
        PressEnter(dialogue.FileName);
        ClickRow(dialogue.FileListBox, "Roses.bs");
        QTest::mouseClick(dialogue.OpenButton, Qt::LeftButton);
        return dialogue.result();
    });
    form->OpenProjectFileItem->trigger();
    EXPECT_EQ(form->ChartFileName, (projects + "/Roses.bmp").toStdString());
    AsSaved();

    // Open Project File starts at the file last chosen in it; Open Chart Image
    // in the folder the last dialogue left.
    dialogs.Modal([&](QDialog& d) {
        auto& dialogue = dynamic_cast<TOpenDialogueForm&>(d);
        EXPECT_EQ(dialogue.Folder(), projects);
        dialogue.FilterComboBox->setCurrentIndex(1);
        emit dialogue.FilterComboBox->activated(1);
        EXPECT_EQ(dialogue.FileName->text(), "*.bs");
        return int(platform::mrCancel);
    });
    form->OpenProjectFileItem->trigger();
    dialogs.Modal([&](QDialog& d) {
        EXPECT_EQ(dynamic_cast<TOpenImageDialogueForm&>(d).Folder(), projects);
        return int(platform::mrCancel);
    });
    form->OpenChartImageItem->trigger();
}

// In a folder of many thousand files, Open Chart Image shows its dialogue
// while the names still come in from the disk, and what the user types at
// once goes into its "File Name" box; the file so named is chosen as it comes.
TEST_F(ProjectCommandsTest, OpenChartImageInALargeFolderShowsAtOnceAndTakesWhatIsTyped)
{
    QDir(folder.path()).mkdir("many");
    const QString many = QDir(folder.file("many")).absolutePath();
    for (int i = 0; i < 1500; ++i)
        ASSERT_TRUE(QFile(many + QString("/f%1.png").arg(i, 4, 10, QChar('0'))).open(QIODevice::WriteOnly));
    OpenChart("many/garden.png");
    AsSaved();
    form->SystemDialogues = false;
    // The disk hands the names over a few hundred at a time, each batch a
    // moment after the last.
    platform::SlowFileLooksForTests(60);
    const auto usual = qScopeGuard([] { platform::SlowFileLooksForTests(0); });
    bool listingAsShown = false;
    QString typed, chosen;
    dialogs.Modal([&](QDialog& d) {
        auto& open = dynamic_cast<TOpenImageDialogueForm&>(d);
        listingAsShown = open.Listing();
        ShowForInput(&open);
        if (QWidget* focus = QApplication::focusWidget())
            QTest::keyClicks(focus, "f1234.png");
        typed = open.FileName->text();
        // (A hang guard only.)
        EXPECT_TRUE(QTest::qWaitFor([&open] { return !open.Listing(); }, HangGuardMs));
        chosen = open.SelectedFile();
        return int(platform::mrCancel);
    });
    form->FormActivateAttached = false;   // (no opening wizard)
    ShowForInput(form.get());
    QTest::keyClick(form.get(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(listingAsShown) << "the dialogue waited for the whole folder";
    EXPECT_EQ(typed.toStdString(), "f1234.png");
    EXPECT_EQ(chosen.toStdString(), (many + "/f1234.png").toStdString());
}

TEST_F(ProjectCommandsTest, PicturesNamedByTheTextProject)
{
    // The fabric picture may be a Windows metafile; the high-resolution picture may not.
    OpenChart();
    WriteTestMetafile(folder.file("aida.wmf"));
    folder.write("garden.bs", {TextProjectFirstLine, "OriginalImageFile,0,0,1," + folder.file("aida.wmf"),
                               "MockupBackgroundPicture," + folder.file("aida.wmf"),
                               TextProjectLastLine});
    OpenChart();
    EXPECT_EQ(form->FabricPictureImage.Width(), 200);
    EXPECT_EQ(form->FabricPictureImage.Pixel(30, 30), 0x0000FF);
    EXPECT_EQ(form->Stitching.FabricPictureFile, folder.file("aida.wmf").toStdString());
    EXPECT_EQ(form->OriginalImage.FileName, folder.file("aida.wmf").toStdString());
    EXPECT_FALSE(form->OriginalImage.Loaded);
    EXPECT_TRUE(form->HighResPicture.Empty());
    EXPECT_TRUE(dialogs.messages().empty());
}

TEST_F(ProjectCommandsTest, ClosePromptKeepsAPastedPictureWhereTheProjectFindsIt)
{
    OpenChart();
    OwnChart();
    platform::Bitmap highRes(40, 20);
    highRes.Fill(Colour("321"));
    form->OriginalImage = {0, 0, 2.0, "Pasted Picture.bmp", true, false};
    form->HighResPicture = highRes;
    form->ProjectModified = true;
    // The program runs in another folder than the chart's.
    QTemporaryDir elsewhere;
    const QString before = QDir::currentPath();
    QDir::setCurrent(elsewhere.path());
    dialogs.Answer(platform::IDYES);
    EXPECT_TRUE(form->FormCloseQuery());
    EXPECT_TRUE(QFileInfo(folder.file("Pasted Picture.bmp")).isFile());
    EXPECT_FALSE(QFileInfo(elsewhere.filePath("Pasted Picture.bmp")).exists());

    OpenChart("other.png");
    EXPECT_TRUE(form->HighResPicture.Empty());
    OpenChart();
    EXPECT_TRUE(form->OriginalImage.Loaded);
    EXPECT_EQ(form->HighResPicture, highRes);

    // A project file that names the bare name finds the picture beside it too.
    folder.write("garden.bs", {TextProjectFirstLine, "OriginalImageFile,0,0,2,Pasted Picture.bmp", TextProjectLastLine});
    OpenChart();
    EXPECT_TRUE(form->OriginalImage.Loaded);
    EXPECT_EQ(form->HighResPicture, highRes);
    EXPECT_EQ(form->OriginalImage.FileName, "Pasted Picture.bmp");
    QDir::setCurrent(before);
}

TEST_F(ProjectCommandsTest, ClosePromptAnswers)
{
    OpenChart();
    OwnChart();
    ASSERT_TRUE(form->ChartModified);
    const QString question = "Save changes to '" + folder.file("garden") + "'?";

    QFile::remove(folder.file("garden.bmp"));
    dialogs.Answer(platform::IDCANCEL);
    EXPECT_FALSE(form->FormCloseQuery());
    EXPECT_EQ(dialogs.messages().back().Text, question);
    dialogs.Answer(platform::IDNO);
    EXPECT_TRUE(form->FormCloseQuery());
    EXPECT_FALSE(QFileInfo(folder.file("garden.bmp")).exists());

    // Yes for a text project writes the chart picture; the project file only when it changed.
    form->ProjectIsBinary = false;
    form->ProjectModified = false;
    dialogs.Answer(platform::IDYES);
    EXPECT_TRUE(form->FormCloseQuery());
    EXPECT_TRUE(QFileInfo(folder.file("garden.bmp")).isFile());
    EXPECT_FALSE(QFileInfo(folder.file("garden.bs")).exists());

    // Only the project changed: the other question, and only the project file.
    form->ChartModified = false;
    form->ProjectModified = true;
    form->OriginalImage = {0, 0, 1.0, "", true, false};
    form->HighResPicture = platform::Bitmap(4, 4);
    QFile::remove(folder.file("garden.bmp"));
    dialogs.clear();
    dialogs.Answer(platform::IDCANCEL).Answer(platform::IDYES);
    EXPECT_FALSE(form->FormCloseQuery());
    EXPECT_EQ(dialogs.messages()[0].Text, "Save changes to " + folder.file("garden.bmp") + " Project?");
    EXPECT_FALSE(QFileInfo(folder.file("garden.bs")).exists());
    EXPECT_TRUE(form->FormCloseQuery());
    EXPECT_TRUE(QFileInfo(folder.file("garden.bs")).isFile());
    EXPECT_FALSE(QFileInfo(folder.file("garden.bmp")).exists());
    EXPECT_TRUE(QFileInfo(folder.file("gardenhigh res image.bmp")).isFile());

    // A high-resolution picture named after the chart is not written over it.
    form->ChartModified = true;
    form->OriginalImage = {0, 0, 1.0, folder.file("garden.bmp").toStdString(), true, false};
    QFile::remove(folder.file("gardenhigh res image.bmp"));
    dialogs.Answer(platform::IDYES);
    EXPECT_TRUE(form->FormCloseQuery());
    platform::Bitmap saved;
    saved.LoadFromFile(folder.file("garden.bmp"));
    EXPECT_EQ(saved, chart);
    EXPECT_TRUE(QFileInfo(folder.file("gardenhigh res image.bmp")).isFile());

    // A bare high-resolution name ("Pasted Picture.bmp") goes beside the chart.
    form->ChartModified = true;
    form->OriginalImage = {0, 0, 1.0, "Pasted Picture.bmp", true, false};
    dialogs.Answer(platform::IDYES);
    EXPECT_TRUE(form->FormCloseQuery());
    EXPECT_TRUE(QFileInfo(folder.file("Pasted Picture.bmp")).isFile());

    // A binary project writes the binary file alone.
    form->ChartModified = true;
    form->ProjectIsBinary = true;
    form->ChartFileName = folder.file("bin.bmp").toStdString();
    // Never saved in binary form: Yes asks where, as Save Project File does.
    dialogs.Answer(platform::IDYES).SaveFile(folder.file("bin.bsb"));
    EXPECT_TRUE(form->FormCloseQuery());
    EXPECT_TRUE(QFileInfo(folder.file("bin.bsb")).isFile());
    EXPECT_FALSE(QFileInfo(folder.file("bin.bmp")).exists());

    // A binary file that cannot be written keeps the window open.
    form->ChartModified = true;
    form->ChartFileName = folder.file("no such folder/bin.bmp").toStdString();
    dialogs.Answer(platform::IDYES).SaveFile(folder.file("no such folder/bin.bsb")).Answer(platform::IDOK);
    EXPECT_FALSE(form->FormCloseQuery());
    EXPECT_EQ(dialogs.messages().back().Text,
              "Sorry, unable to write Project File. \n\nPlease check file write permissions for this file/directory."
              "\n\n" + folder.file("no such folder/bin.bsb") + "\nThe folder does not exist.");

    // Nothing changed: no question.
    form->ChartModified = form->ProjectModified = false;
    dialogs.clear();
    EXPECT_TRUE(form->FormCloseQuery());
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(ProjectCommandsTest, OpenChartImageThroughThePictureDialogue)
{
    platform::Bitmap b(6, 4);
    b.Fill(Colour("310"));
    b.Image().save(folder.file("plain.png"));
    dialogs.Modal([&](QDialog& d) {
        auto& dialogue = static_cast<TOpenImageDialogueForm&>(d);
        EXPECT_EQ(d.windowTitle(), "Open Chart Image");
        EXPECT_TRUE(dialogue.UserSelectsFabricColour);
        dialogue.ThreadComboBox->setCurrentIndex(0);
        dialogue.ThreadComboBoxChange();
        dialogue.ApplyFilePath(folder.file("plain.png"));
        return int(platform::mrOk);
    });
    form->SystemDialogues = false;
    form->OpenChartImageClick();
    EXPECT_TRUE(form->UserSelectsFabricColour);
    EXPECT_EQ(form->ChartPicture().Width(), 6);
    EXPECT_EQ(form->windowTitle(), "plain.bmp");
}

// A binary project made in another installation (its ranges in another
// folder) opens with the range it was made in: the conversion dialog shows
// that range chosen in its list, and the chart's fabric.
TEST_F(ProjectCommandsTest, BinaryProjectFromAnotherInstallationKeepsItsRangeAndFabric)
{
    OpenChart();
    QTemporaryDir projects;
    dialogs.SaveFile(projects.filePath("Roses.bsb"));
    form->SaveBinaryProjectClick();
    ASSERT_TRUE(QFileInfo(projects.filePath("Roses.bsb")).isFile());
    const DMCColourData fabric = form->Catalogue.SelectedFabric;

    TempAppFolder fresh{true};
    form = std::make_unique<TPlanForm>();
    OpenProject(projects.filePath("Roses.bsb"));
    ASSERT_TRUE(dialogs.messages().empty());
    dialogs.Modal([&](QDialog& d) {
        auto& conversion = dynamic_cast<TThreadConversionForm&>(d);
        EXPECT_EQ(conversion.ThreadRangeList->currentText(), "DMC Cotton Floss");
        EXPECT_EQ(conversion.FabricColour->Colour(), fabric.Colour);
        return int(platform::mrCancel);
    });
    form->ColourReduction1->trigger();
}

// A new picture starts a new chart: its document definition, PDF paper and
// full-size mock-up are those of a new chart, all but the chart copyright,
// which carries the author's text from chart to chart.
TEST_F(ProjectCommandsTest, ANewPictureStartsWithTheDocumentOfANewChart)
{
    OpenChart();
    dialogs.Modal([](QDialog& d) {
        auto& print = dynamic_cast<TDefinePrintoutForm&>(d);
        TypeInto(print.Title, "Ladybird");
        TypeInto(print.ImageCopyright, "Photo, mine");
        TypeInto(print.ChartCopyright, "Chart, mine");
        print.AcceptButton->click();
        return print.result();
    });
    form->PrintWholeChartDocument1->trigger();
    dialogs.Modal([this](QDialog& d) {
        auto& pdf = dynamic_cast<TDefinePDFForm&>(d);
        dialogs.Modal([](QDialog& p) {
            auto& page = dynamic_cast<TPageSizeForm&>(p);
            page.PageSize->setCurrentIndex(0);
            emit page.PageSize->activated(0);
            page.OrientationButtons->button(1)->click();
            page.OKButton->click();
            return page.result();
        });
        pdf.PageSizeButton->click();
        pdf.FullSize->click();
        dialogs.SaveFile(QString());
        pdf.OKButton->click();
        return pdf.result();
    });
    form->SavePDFFile1->trigger();
    ASSERT_EQ(form->Printout.Title, "Ladybird");
    ASSERT_NE(form->PDFPage.PaperSize, pagesizedata().PaperSize);
    ASSERT_TRUE(form->MockupFullSize);

    OpenChart("other.png");
    printout expected;
    expected.ChartCopyright = "Chart, mine";
    EXPECT_EQ(form->Printout, expected);
    const pagesizedata a4;
    EXPECT_EQ(form->PDFPage.PaperSize, a4.PaperSize);
    EXPECT_EQ(form->PDFPage.Orientation, a4.Orientation);
    EXPECT_DOUBLE_EQ(form->PDFPage.Width, a4.Width);
    EXPECT_DOUBLE_EQ(form->PDFPage.Height, a4.Height);
    EXPECT_FALSE(form->MockupFullSize);
}

// A picture the program refuses is told once, whichever road opens it: a click
// on it in the open dialogue's list shows the reason in the preview pane, and
// the open then says it once in a box (never a box from the preview and
// another from the open).
TEST_F(ProjectCommandsTest, ARefusedPictureIsToldOnceWhicheverRoadOpensIt)
{
    OpenChart();
    // A BMP that claims more colours than its depth has, and a PNG of 3 GB
    // that is all holes (no disk space taken).
    {
        QByteArray bmp;
        QDataStream out(&bmp, QIODevice::WriteOnly);
        out.setByteOrder(QDataStream::LittleEndian);
        out.writeRawData("BM", 2);
        out << quint32(54 + 16) << quint32(0) << quint32(54) << quint32(40) << qint32(4) << qint32(4) << quint16(1)
            << quint16(8) << quint32(0) << quint32(16) << quint32(2835) << quint32(2835) << quint32(0xFFFFFFFF)
            << quint32(0);
        QFile file(folder.file("colours.bmp"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bmp + QByteArray(16, '\0'));
    }
    {
        QFile file(folder.file("holes.png"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(qint64(3) << 30));
    }
    for (const char* project : {"colours.bs", "holes.bs"})
        folder.write(project, {TextProjectFirstLine, TextProjectLastLine});

    // The user picks the file in the list, where the preview says why it
    // cannot be shown without a box; then opens it by Open or by Enter.
    QString previewed;
    const auto pickAndOpen = [&](const QString& name, bool enter, bool project) {
        dialogs.Modal([&, name, enter, project](QDialog& d) {
            auto& dialogue = dynamic_cast<TOpenDialogueForm&>(d);
            if (project) {
                dialogue.FilterComboBox->setCurrentIndex(1);
                emit dialogue.FilterComboBox->activated(1);
            }
            ShowForInput(&dialogue);
            ClickRow(dialogue.FileListBox, name);
            EXPECT_TRUE(dialogs.messages().empty()) << "a box as the file was chosen";
            // A large picture's preview comes once read (a minute at most).
            EXPECT_TRUE(QTest::qWaitFor([&] { return !dialogue.PreviewOnItsWay(); }, 60000));
            previewed = dialogue.PreviewImage->Message;
            if (enter) {
                TypeInto(dialogue.FileName, name);
                PressEnter(dialogue.FileName);
            } else {
                QTest::mouseClick(dialogue.OpenButton, Qt::LeftButton);
            }
            return dialogue.result();
        });
    };
    // Which pictures the road's dialogue previews: a text project previews
    // the chart picture of its name (a bitmap).
    const auto all = [](const QString&) { return true; };
    const struct {
        const char* Road;
        std::function<void(const QString& picture)> Open;
        std::function<bool(const QString& picture)> Previewed;
    } roads[] = {
        {"Open Chart Image, Open pressed",
         [&](const QString& picture) {
             pickAndOpen(picture, false, false);
             form->OpenChartImageItem->trigger();
         },
         all},
        {"Open Chart Image, the name typed and Enter",
         [&](const QString& picture) {
             pickAndOpen(picture, true, false);
             form->OpenChartImageItem->trigger();
         },
         all},
        {"Open Project File of the picture",
         [&](const QString& picture) {
             pickAndOpen(QFileInfo(picture).completeBaseName() + ".bs", false, true);
             form->OpenProjectFileItem->trigger();
         },
         [](const QString& picture) { return picture.endsWith(".bmp"); }},
        {"Open High Res. Image",
         [&](const QString& picture) {
             dialogs.OpenFile(folder.file(picture));
             form->OpenImage1->trigger();
         },
         [](const QString&) { return false; }},
    };
    form->SystemDialogues = false;
    for (const auto& road : roads)
        for (const char* picture : {"colours.bmp", "holes.png"}) {
            SCOPED_TRACE(std::string(road.Road) + ": " + picture);
            AsSaved();
            dialogs.clear();
            dialogs.AllowMessages();
            previewed.clear();
            road.Open(picture);
            const auto told = dialogs.messages();
            ASSERT_EQ(told.size(), 1u);
            EXPECT_TRUE(told[0].Text.contains(picture)) << told[0].Text.toStdString();
            if (road.Previewed(picture)) {
                EXPECT_FALSE(previewed.isEmpty());
                EXPECT_TRUE(told[0].Text.contains(previewed)) << previewed.toStdString();
            }
            EXPECT_EQ(form->ChartPicture(), chart);
        }
}
