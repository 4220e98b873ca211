// Every road that saves a chart writes the file the user chose and the files
// named after it: never another chart's files, the photograph that was opened
// or an unrelated file. The high-resolution picture is kept beside its project,
// a project just opened or saved asks nothing, and a shortage of symbols is
// told once.
#include "tests/app/WindowScripts.h"
#include "tests/support/ScriptedResponder.h"
#include "tests/support/TempAppFolder.h"
#include "app/ResizeImage.h"
#include "app/StitchForm.h"
#include "conversion/ThreadConversion.h"
#include "document/DefinePDF.h"
#include "editor/view/ImageEditor.h"
#include "platform/Clipboard.h"
#include "platform/Shell.h"
#include "platform/TextLines.h"
#include "project/OpenDialogue.h"
#include "threads/ObtainRGB.h"
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace {

// A photograph-like picture of flat patches, no pixel a thread colour, wider
// than the 300 stitches a first conversion proposes: converting it keeps it
// as the high-resolution picture.
platform::Bitmap Photograph(int shade, int width = 310)
{
    platform::Bitmap b(width, 40);
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            b.SetPixel(x, y, 3 + 20 * (x / 60) + 256 * (7 + 30 * (y / 20) + shade) + 65536 * 101);
    return b;
}

// Every file of a folder by name, with its bytes.
std::map<QString, QByteArray> Files(const QString& folder)
{
    std::map<QString, QByteArray> files;
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files)) {
        QFile f(info.filePath());
        if (f.open(QIODevice::ReadOnly))
            files[info.fileName()] = f.readAll();
    }
    return files;
}

// The files that are new or changed in `after`.
QStringList Written(const std::map<QString, QByteArray>& before, const std::map<QString, QByteArray>& after)
{
    QStringList written;
    for (const auto& [name, bytes] : after)
        if (!before.count(name) || before.at(name) != bytes)
            written << name;
    return written;
}

// The files a text project names: its high-resolution and editor pictures.
std::vector<std::string> NamedFiles(const QString& project)
{
    platform::TextLines text;
    text.LoadFromFile(project);
    std::vector<std::string> named;
    for (const std::string& line : text.Lines) {
        const QStringList fields = QString::fromStdString(line).split(',');
        if (fields[0] == "OriginalImageFile")
            named.push_back(fields.mid(4).join(',').toStdString());
        else if (fields[0] == "ImageEditorBaseImage")
            named.push_back(fields.mid(1).join(',').toStdString());
    }
    return named;
}

class SaveRoadsTest : public ::testing::Test {
public:   // the table of saves below drives the fixture
    void SetUp() override
    {
        // A saved PDF is not shown in the desktop's viewer.
        platform::SetOpenDocumentHook([](const QString&) { return true; });
        form = std::make_unique<TPlanForm>();
    }
    void TearDown() override { platform::SetOpenDocumentHook(nullptr); }

    QString File(const QString& name) const { return charts.filePath(name); }

    int32_t Thread(const std::string& number) const
    {
        for (const DMCColourData& t : form->Catalogue.RangeThreads)
            if (t.Number == number)
                return t.Colour;
        ADD_FAILURE() << "no thread " << number;
        return 0;
    }

    // Open Chart Image through the system's dialog; a large picture is shrunk
    // ("Yes, It Is OK"), a photograph converted with the conversion dialog's OK.
    void OpenPicture(const QString& name, bool photograph = true, bool large = false)
    {
        dialogs.OpenFile(File(name));
        if (large)
            dialogs.Modal([](QDialog& d) {
                auto& question = dynamic_cast<TResizeImageForm&>(d);
                question.YesButton->click();
                return question.result();
            });
        if (photograph)
            dialogs.Modal([](QDialog& d) {
                auto& conversion = dynamic_cast<TThreadConversionForm&>(d);
                conversion.OKButton->click();
                return conversion.result();
            });
        form->SystemDialogues = true;
        form->OpenChartImageItem->trigger();
    }

    // Open Project File through the program's own dialogue.
    void OpenProject(const QString& name)
    {
        const QString path = File(name);
        ScriptOpenProject(dialogs, path);
        form->SystemDialogues = false;
        form->OpenProjectFileItem->trigger();
    }

    // A File menu command, the menu opened first as the user opens it.
    void FileCommand(QAction* item, const QString& chosen)
    {
        emit form->FileMenu->aboutToShow();
        dialogs.SaveFile(File(chosen));
        item->trigger();
    }

    QTemporaryDir charts;
    TempAppFolder app{true};
    ScriptedResponder dialogs;
    std::unique_ptr<TPlanForm> form;
};

} // namespace

// Two large photographs shrunk and charted in one run: closing on the
// second, with Yes to its question, leaves the first chart's files as they were.
TEST_F(SaveRoadsTest, SavingTheNextChartLeavesTheFirstChartsFiles)
{
    Photograph(0, 1010).Image().save(File("Garden.jpg"));
    Photograph(90, 1010).Image().save(File("Storm.jpg"));
    OpenPicture("Garden.jpg", true, true);
    FileCommand(form->SaveChartImageAsItem, "gardenchart.bmp");
    const platform::Bitmap garden = form->ChartPicture();
    const auto saved = Files(charts.path());

    OpenPicture("Storm.jpg", true, true);
    ASSERT_EQ(form->HighResPicture.Width(), 1000);
    dialogs.Answer(platform::IDYES);
    form->Exit1->trigger();
    EXPECT_TRUE(dialogs.messages().back().Text.startsWith("Save changes to '" + File("Storm")));
    const auto after = Files(charts.path());
    for (const auto& [name, bytes] : saved)
        EXPECT_TRUE(after.at(name) == bytes) << name.toStdString();

    form = std::make_unique<TPlanForm>();
    OpenProject("gardenchart.bs");
    EXPECT_EQ(form->ChartPicture(), garden);
}

// A converted photograph saved as a text project comes back with its
// high-resolution picture and every command that uses it.
TEST_F(SaveRoadsTest, TheHighResolutionPictureIsKeptWithItsProject)
{
    Photograph(0).Image().save(File("Garden.jpg"));
    OpenPicture("Garden.jpg");
    const platform::Bitmap highRes = form->HighResPicture;
    ASSERT_FALSE(highRes.Empty());
    FileCommand(form->SaveChartImageAsItem, "Roses.bmp");
    EXPECT_EQ(NamedFiles(File("Roses.bs")), std::vector<std::string>{File("Roses High Res.bmp").toStdString()});

    form = std::make_unique<TPlanForm>();
    OpenProject("Roses.bs");
    EXPECT_EQ(form->HighResPicture, highRes);
    emit form->EditMenu->aboutToShow();
    emit form->ImageInfoMenu->aboutToShow();
    for (QAction* item : {form->ViewHighResImage1, form->TransparencyBackStitch1, form->CopyHighResImage1,
                          form->ReverttoOriginalImage1})
        EXPECT_TRUE(item->isEnabled()) << item->text().toStdString();
}

// A project just opened, in either form or through its picture, or just
// saved, holds no unsaved work: neither Open nor Exit asks about it.
TEST_F(SaveRoadsTest, NothingUnchangedIsAskedAbout)
{
    Photograph(0).Image().save(File("Garden.jpg"));
    OpenPicture("Garden.jpg");
    FileCommand(form->SaveChartImageAsItem, "Roses.bmp");
    FileCommand(form->SaveProjectFile1, "Roses.bsb");
    const std::pair<const char*, std::function<void()>> opens[] = {
        {"just saved", [] {}},
        {"text project", [this] { OpenProject("Roses.bs"); }},
        {"binary project", [this] { OpenProject("Roses.bsb"); }},
        {"picture with its project", [this] { OpenPicture("Roses.bmp", false); }},
    };
    for (const auto& [name, open] : opens) {
        SCOPED_TRACE(name);
        open();
        dialogs.clear();
        dialogs.OpenFile("");   // Open Chart Image, cancelled
        form->SystemDialogues = true;
        form->OpenChartImageItem->trigger();
        EXPECT_TRUE(form->close());
        EXPECT_TRUE(dialogs.messages().empty());
        form = std::make_unique<TPlanForm>();
    }
}

// The warning that the key has more colours than there are symbols is
// shown once for the chart it is about, not again for the next chart.
TEST_F(SaveRoadsTest, TooManyColoursIsToldOncePerChart)
{
    app.write("ChartCreator.ini", {"[SymbolManagement]", "NumberofSymbols=2"});
    form = std::make_unique<TPlanForm>();
    for (const char* name : {"first.bmp", "second.bmp"}) {
        SCOPED_TRACE(name);
        platform::Bitmap b(12, 8);
        b.Fill(form->Catalogue.FabricColours.at(0).Colour);
        b.SetPixel(3, 3, Thread("310"));
        b.SetPixel(5, 5, Thread("321"));
        b.SetPixel(7, 5, Thread("817"));
        b.SaveToFile(File(name));
        form->ChartModified = form->ProjectModified = false;
        dialogs.clear();
        dialogs.AllowMessages();
        OpenPicture(name, false);
        const auto shown = dialogs.messages();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_TRUE(shown[0].Text.startsWith("Too many colours, cannot create full pattern."));
    }
}

// A photograph converted as it opens is told about once: the conversion's
// chart is refreshed once more as the opening ends, with the same key.
TEST_F(SaveRoadsTest, TooManyColoursIsToldOnceForAConvertedPhotograph)
{
    app.write("ChartCreator.ini", {"[SymbolManagement]", "NumberofSymbols=2"});
    form = std::make_unique<TPlanForm>();
    Photograph(0).Image().save(File("Meadow.jpg"));
    dialogs.AllowMessages();
    OpenPicture("Meadow.jpg");
    ASSERT_GT(form->UsedThreads.size(), 2u);
    const auto shown = dialogs.messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].Text.startsWith("Too many colours, cannot create full pattern."));
}

// A chart that was never saved (pasted or new) has no folder: Yes to the
// question asks where it goes instead of writing into the current folder.
TEST_F(SaveRoadsTest, AChartNeverSavedAsksWhereItGoes)
{
    QTemporaryDir elsewhere;
    const QString before = QDir::currentPath();
    QDir::setCurrent(elsewhere.path());
    const std::pair<const char*, std::function<void()>> unsaved[] = {
        {"Paste", [this] {
             ASSERT_TRUE(platform::ClipboardSetBitmap(Photograph(0)));
             dialogs.Modal([](QDialog& d) {
                 auto& conversion = dynamic_cast<TThreadConversionForm&>(d);
                 conversion.OKButton->click();
                 return conversion.result();
             });
             emit form->EditMenu->aboutToShow();
             form->PasteChartImageItem->trigger();
         }},
        {"New", [this] {
             ScriptNewImage(dialogs, "4", "3");
             form->New1->trigger();
         }},
    };
    for (const auto& [name, make] : unsaved) {
        SCOPED_TRACE(name);
        form = std::make_unique<TPlanForm>();
        make();
        ASSERT_TRUE(form->ChartModified);
        dialogs.clear();
        dialogs.Answer(platform::IDYES).SaveFile(File(QString(name) + ".bs"));
        EXPECT_TRUE(form->close());
        EXPECT_TRUE(QFileInfo(File(QString(name) + ".bmp")).isFile());
        EXPECT_TRUE(QFileInfo(File(QString(name) + ".bs")).isFile());
        EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
    }
    QDir::setCurrent(before);
}

// Each save, in a folder holding an earlier chart of the same run, the
// photograph opened (as .jpg and as .bmp) and an unrelated file, writes only
// files named after the file it saves, and its project names files that exist.
TEST_F(SaveRoadsTest, EverySaveWritesOnlyItsOwnFiles)
{
    struct Road {
        const char* Name;
        QString Saves;   // the file chosen, or the chart's own
        std::function<void(SaveRoadsTest&)> Run;
    };
    const auto yesThen = [](std::function<void(SaveRoadsTest&)> command) {
        return [command](SaveRoadsTest& t) {
            t.dialogs.Answer(platform::IDYES);
            command(t);
        };
    };
    const auto inEditor = [](std::function<void(SaveRoadsTest&, TImageEditorForm&)> work) {
        return [work](SaveRoadsTest& t) {
            t.dialogs.Modal([&t, work](QDialog& d) {
                work(t, dynamic_cast<TImageEditorForm&>(d));
                return int(platform::mrCancel);
            });
            emit t.form->EditMenu->aboutToShow();
            t.form->ImageEditor1->trigger();
        };
    };
    const Road roads[] = {
        {"Save Chart Image As", "saved.bmp",
         [](SaveRoadsTest& t) { t.FileCommand(t.form->SaveChartImageAsItem, "saved.bmp"); }},
        {"Save Project File, text", "saved.bs",
         [](SaveRoadsTest& t) { t.FileCommand(t.form->SaveProjectFile1, "saved.bs"); }},
        {"Save Project File, binary", "saved.bsb",
         [](SaveRoadsTest& t) { t.FileCommand(t.form->SaveProjectFile1, "saved.bsb"); }},
        {"Exit, Yes", "", yesThen([](SaveRoadsTest& t) { t.form->Exit1->trigger(); })},
        {"Open Chart Image, Yes", "", yesThen([](SaveRoadsTest& t) {
             t.dialogs.OpenFile("");
             t.form->SystemDialogues = true;
             t.form->OpenChartImageItem->trigger();
         })},
        {"New, Yes", "", yesThen([](SaveRoadsTest& t) {
             t.dialogs.Modal([](QDialog&) { return int(platform::mrCancel); });
             t.form->New1->trigger();
         })},
        {"Paste, Yes", "", yesThen([](SaveRoadsTest& t) {
             platform::Bitmap pasted(5, 4);
             pasted.Fill(t.Thread("310"));
             ASSERT_TRUE(platform::ClipboardSetBitmap(pasted));
             emit t.form->EditMenu->aboutToShow();
             t.form->PasteChartImageItem->trigger();
         })},
        {"Image editor, Save Project", "saved.bs", inEditor([](SaveRoadsTest& t, TImageEditorForm& editor) {
             t.dialogs.SaveFile(t.File("saved.bs"));
             editor.MenuItem("SaveProject")->trigger();
         })},
        {"Image editor, library saves", "-", inEditor([](SaveRoadsTest&, TImageEditorForm& editor) {
             editor.MenuItem("SaveBlockLibrary1")->trigger();
             editor.MenuItem("SaveSpecialityStitchLibrary1")->trigger();
         })},
        {"Save PDF", "saved.pdf",
         [](SaveRoadsTest& t) {
             t.dialogs.Modal([&t](QDialog& d) {
                 auto& pdf = dynamic_cast<TDefinePDFForm&>(d);
                 t.dialogs.SaveFile(t.File("saved.pdf"));
                 pdf.OKButton->click();
                 return pdf.result();
             });
             emit t.form->FileMenu->aboutToShow();
             t.form->SavePDFFile1->trigger();
         }},
        {"Floss range, Save As", "saved.csv",
         [](SaveRoadsTest& t) {
             t.dialogs.Modal([&t](QDialog& d) {
                 auto& range = dynamic_cast<TObtainRGBForm&>(d);
                 t.dialogs.SaveFile(t.File("saved.csv"));
                 range.SaveAsItem->trigger();
                 return int(platform::mrCancel);
             });
             t.form->FromScratch1->trigger();
         }},
    };
    for (const char* photograph : {"Storm.jpg", "Storm.bmp"}) {
        for (const Road& road : roads) {
            SCOPED_TRACE(std::string(road.Name) + " after opening " + photograph);
            for (const QString& name : QDir(charts.path()).entryList(QDir::Files))
                QFile::remove(File(name));
            form = std::make_unique<TPlanForm>();
            Photograph(0).Image().save(File("Garden.jpg"));
            OpenPicture("Garden.jpg");
            FileCommand(form->SaveChartImageAsItem, "gardenchart.bmp");
            Photograph(90).Image().save(File("Storm.jpg"));
            Photograph(90).SaveToFile(File("Storm.bmp"));
            QFile notes(File("notes.txt"));
            ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
            notes.write("not a chart");
            notes.close();
            OpenPicture(photograph);
            ASSERT_TRUE(form->ChartModified);

            const auto before = Files(charts.path());
            const QString saves = road.Saves.isEmpty() ? QFileInfo(QString::fromStdString(form->ChartFileName)).fileName()
                                                       : road.Saves;
            const QString stem = QFileInfo(saves).completeBaseName();
            road.Run(*this);
            const QStringList written = Written(before, Files(charts.path()));
            if (road.Saves != "-") {
                EXPECT_TRUE(written.contains(saves)) << written.join(", ").toStdString();
            }
            for (const QString& name : written) {
                EXPECT_TRUE(name.startsWith(stem)) << name.toStdString() << " is not named after " << saves.toStdString();
                if (name.endsWith(".bs")) {
                    const std::vector<std::string> named = NamedFiles(File(name));
                    EXPECT_FALSE(named.empty()) << "the high-resolution picture is not named";
                    for (const std::string& file : named)
                        EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(file))) << file;
                }
            }
            form->ChartModified = form->ProjectModified = false;
        }
    }
}
