// Every road that saves a chart writes the file the user chose and the files
// named after it: never another chart's files, the photograph that was opened
// or an unrelated file, and nothing is replaced that the user did not confirm.
// The high-resolution picture is kept beside its project, a project just
// opened or saved asks nothing, a conversion cancelled once stays cancelled,
// a new picture starts without the last chart's back stitches, the image
// editor's close box asks before dropping what was drawn, and a shortage of
// symbols is told once.
#include "tests/app/WindowScripts.h"
#include "tests/support/FilesInFolder.h"
#include "tests/support/ScriptedResponder.h"
#include "tests/support/TempAppFolder.h"
#include "tests/support/WidgetInput.h"
#include "app/ImageDetails.h"
#include "app/ResizeImage.h"
#include "app/StitchForm.h"
#include "backstitch/Mockup.h"
#include "conversion/ThreadConversion.h"
#include "document/DefinePDF.h"
#include "editor/view/ImageEditor.h"
#include "platform/Clipboard.h"
#include "platform/Shell.h"
#include "platform/TextLines.h"
#include "project/OpenDialogue.h"
#include "threads/ObtainRGB.h"
#include "tests/support/HangGuard.h"
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace test_SaveRoads {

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
            ScriptConversionAccepted(dialogs);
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
    const auto saved = FilesInFolder(charts.path());

    OpenPicture("Storm.jpg", true, true);
    ASSERT_EQ(form->HighResPicture.Width(), 1000);
    dialogs.Answer(platform::IDYES).SaveFileAsProposed();
    form->Exit1->trigger();
    // The chart has no file yet: the question names the picture it was made
    // from, and Yes asks where it goes.
    EXPECT_EQ(dialogs.messages().back().Text, "Save changes to '" + File("Storm reduced colours") + "'?");
    const auto after = FilesInFolder(charts.path());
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

// Saving a chart again, its project, and opening it leave the user's own
// files beside it as they are: backups of every shape, and hidden files
// named like the ones a save cut short leaves.
TEST_F(SaveRoadsTest, ChartSavesLeaveTheUsersBackupsBesideThem)
{
    Photograph(0).Image().save(File("Garden.jpg"));
    OpenPicture("Garden.jpg");
    FileCommand(form->SaveChartImageAsItem, "Zaun.bmp");
    const QStringList backups = {"Zaun.bmp.240812.old", "Zaun.bs.Ab12Cd.old",      "Zaun High Res.bmp.123456.old",
                                 "Zaun.bmp.~1~",        "Zaun.bak",                ".Zaun.bmp.ab12cd.saving",
                                 ".Zaun.bs.ab12cd.writing", ".Zaun.bmp.save-journal.part"};
    for (const QString& name : backups) {
        QFile f(File(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("the user's own " + name.toUtf8());
    }
    const auto before = FilesInFolder(charts.path());
    FileCommand(form->SaveChartImageAsItem, "Zaun.bmp");
    FileCommand(form->SaveProjectFile1, "Zaun.bsb");
    OpenProject("Zaun.bs");
    const auto after = FilesInFolder(charts.path());
    for (const QString& name : backups) {
        ASSERT_TRUE(after.count(name)) << name.toStdString();
        EXPECT_EQ(after.at(name), before.at(name)) << name.toStdString();
    }
    EXPECT_TRUE(dialogs.messages().empty());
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
             ScriptConversionAccepted(dialogs);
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

namespace {

// A photograph-like picture just wider than the 1000 pixels above which the
// program offers to shrink it: a gradient with noise, no pixel a thread colour.
QImage LargePhotograph()
{
    QImage photo(1010, 500, QImage::Format_RGB32);
    QRandomGenerator noise(7);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb(40 + x / 6 + noise.bounded(9), 30 + y / 3 + noise.bounded(9), 90 + noise.bounded(9)));
    return photo;
}

// A user at the main window: it is shown and active, and keys go to it.
class SaveRoadsUserTest : public ::testing::Test {
public:   // the table below drives the fixture
    SaveRoadsUserTest()
    {
        const QImage photo = LargePhotograph();
        QBuffer jpg(&jpgBytes), bmp(&bmpBytes);
        jpg.open(QIODevice::WriteOnly);
        bmp.open(QIODevice::WriteOnly);
        photo.save(&jpg, "JPEG", 90);
        photo.save(&bmp, "BMP");
    }

    void SetUp() override
    {
        // A saved PDF is not shown in the desktop's viewer.
        platform::SetOpenDocumentHook([](const QString&) { return true; });
    }
    void TearDown() override { platform::SetOpenDocumentHook(nullptr); }

    // A fresh window over a folder holding only the photographs, as .jpg and
    // as .bmp, and a file of the user's own.
    void NewWindow()
    {
        NewWindowOver({{"Storm.jpg", jpgBytes}, {"Storm.bmp", bmpBytes}, {"notes.txt", QByteArray("not a chart")}});
    }
    // A fresh window over a folder holding only `files`.
    void NewWindowOver(const std::vector<std::pair<QString, QByteArray>>& files)
    {
        for (const QString& name : QDir(charts.path()).entryList(QDir::Files))
            QFile::remove(File(name));
        for (const auto& [name, bytes] : files) {
            QFile f(File(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        // The user chose the system's open dialogs, which the script answers.
        app.write("ChartCreator.ini", {"[InitialSettings]", "SystemDialogues=1"});
        form = std::make_unique<TPlanForm>();
        form->OpeningWizard = false;
        // Messages not scripted (a key of unknown colours, a question about
        // replacing a file) are answered OK, which is no Yes.
        dialogs.AllowMessages();
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get(), HangGuardMs));
    }

    QString File(const QString& name) const { return charts.filePath(name); }
    void Press(Qt::Key key) { QTest::keyClick(form.get(), key, Qt::ControlModifier); }

    // Ctrl+O on a photograph: "Yes, It Is OK" to shrink it, then the
    // conversion dialog's OK or Cancel.
    void OpenPhotograph(const QString& name, bool convert)
    {
        ScriptOpenPhotograph(name, convert);
        Press(Qt::Key_O);
    }
    void ScriptOpenPhotograph(const QString& name, bool convert)
    {
        dialogs.OpenFile(File(name));
        dialogs.Modal([](QDialog& d) {
            auto& question = dynamic_cast<TResizeImageForm&>(d);
            question.YesButton->click();
            return question.result();
        });
        dialogs.Modal([convert](QDialog& d) {
            auto& conversion = dynamic_cast<TThreadConversionForm&>(d);
            (convert ? conversion.OKButton : conversion.CancelButton)->click();
            return conversion.result();
        });
    }

    // The save dialog of the row: the name proposed accepted, or one typed.
    void ScriptSaveDialog()
    {
        if (typed.isEmpty())
            dialogs.SaveFileAsProposed();
        else
            dialogs.SaveFile(File(typed));
    }

    QTemporaryDir charts;
    TempAppFolder app{true};
    ScriptedResponder dialogs;
    std::unique_ptr<TPlanForm> form;
    QByteArray jpgBytes, bmpBytes;
    QString typed;             // the name typed in the row's save dialog; empty: the proposal accepted
    bool chartHasFile = false; // the row's chart was saved before: its question writes without asking where
};

// How the chart of a row came to be, and the files it already owns.
struct Situation {
    const char* Name;
    QString Photograph;   // the picture the user opened last
    QStringList Own;      // files saved for this very chart, which its saves may replace
    bool Converted;       // in thread colours
    std::function<void(SaveRoadsUserTest&)> Make;
};

// A command that saves, as the user gives it.
struct Road {
    const char* Name;
    bool ChartSave;   // saves the chart: its dialog proposes the chart's own name
    // Works on a chart in thread colours (the image editor hands back a
    // chart whose key offers the conversion again; a document of an
    // unconverted picture's key runs to thousands of pages).
    bool NeedsThreads;
    QString Typed;    // the name typed in its dialog; empty: the photograph's name
    std::function<void(SaveRoadsUserTest&)> Run;
};

} // namespace

// Every road that saves, after every way a chart comes from a photograph,
// with the name its dialog proposes and with the photograph's own name typed:
// only files the user confirmed in a dialog change (the file the save dialog
// named, the chart's own files); new files are named after the name chosen,
// and a proposal is never an existing file. Replacing anything else is asked
// first, and answered No here.
TEST_F(SaveRoadsUserTest, OnlyFilesTheUserConfirmedChange)
{
    const auto converted = [](const char* photo) {
        return [photo](SaveRoadsUserTest& t) { t.OpenPhotograph(photo, true); };
    };
    const Situation situations[] = {
        {"Storm.jpg kept unconverted", "Storm.jpg", {}, false, [](SaveRoadsUserTest& t) { t.OpenPhotograph("Storm.jpg", false); }},
        {"Storm.bmp kept unconverted", "Storm.bmp", {}, false, [](SaveRoadsUserTest& t) { t.OpenPhotograph("Storm.bmp", false); }},
        {"Storm.jpg converted", "Storm.jpg", {}, true, converted("Storm.jpg")},
        {"Storm.bmp converted", "Storm.bmp", {}, true, converted("Storm.bmp")},
        {"Storm.jpg converted after Storm.bmp's chart was saved", "Storm.jpg", {}, true,
         [](SaveRoadsUserTest& t) {
             t.OpenPhotograph("Storm.bmp", true);
             t.dialogs.Answer(platform::IDYES).SaveFileAsProposed();
             t.OpenPhotograph("Storm.jpg", true);
             ASSERT_TRUE(QFileInfo::exists(t.File("Storm reduced colours.bs")));
         }},
        {"a binary project opened and converted again", "Storm.jpg", {"Storm reduced colours.bsb"}, true,
         [](SaveRoadsUserTest& t) {
             t.OpenPhotograph("Storm.jpg", true);
             emit t.form->FileMenu->aboutToShow();
             t.dialogs.SaveFileAsProposed();
             t.form->SaveProjectFile1->trigger();
             ScriptOpenProject(t.dialogs, t.File("Storm reduced colours.bsb"));
             t.form->SystemDialogues = false;
             t.form->OpenProjectFileItem->trigger();
             t.form->SystemDialogues = true;
             ScriptConversionAccepted(t.dialogs);
             t.form->ColourReduction1->trigger();
             t.chartHasFile = true;
         }},
    };
    // The question before a command, answered Yes: a chart without a file of
    // its own is saved where the user says.
    const auto yesThen = [](std::function<void(SaveRoadsUserTest&)> command) {
        return [command](SaveRoadsUserTest& t) {
            t.dialogs.Answer(platform::IDYES);
            if (!t.chartHasFile)
                t.ScriptSaveDialog();
            command(t);
        };
    };
    const auto inEditor = [](std::function<void(SaveRoadsUserTest&, TImageEditorForm&)> work) {
        return [work](SaveRoadsUserTest& t) {
            t.dialogs.Modal([&t, work](QDialog& d) {
                work(t, dynamic_cast<TImageEditorForm&>(d));
                return int(platform::mrCancel);
            });
            emit t.form->EditMenu->aboutToShow();
            t.form->ImageEditor1->trigger();
        };
    };
    const Road roads[] = {
        {"Save Chart Image As (Ctrl+A)", true, false, {},
         [](SaveRoadsUserTest& t) {
             t.ScriptSaveDialog();
             t.Press(Qt::Key_A);
         }},
        {"Save Project File", true, false, {},
         [](SaveRoadsUserTest& t) {
             t.ScriptSaveDialog();
             emit t.form->FileMenu->aboutToShow();
             t.form->SaveProjectFile1->trigger();
         }},
        {"Exit (Ctrl+X), Yes", true, false, {}, yesThen([](SaveRoadsUserTest& t) { t.Press(Qt::Key_X); })},
        {"Open Chart Image (Ctrl+O), Yes", true, false, {}, yesThen([](SaveRoadsUserTest& t) {
             t.dialogs.OpenFile("");
             t.Press(Qt::Key_O);
         })},
        {"New (Ctrl+N), Yes", true, false, {}, yesThen([](SaveRoadsUserTest& t) {
             t.dialogs.Modal([](QDialog&) { return int(platform::mrCancel); });
             t.Press(Qt::Key_N);
         })},
        {"Paste (Ctrl+V), Yes", true, false, {}, yesThen([](SaveRoadsUserTest& t) {
             platform::Bitmap pasted(5, 4);
             pasted.Fill(t.form->Catalogue.RangeThreads.at(0).Colour);
             ASSERT_TRUE(platform::ClipboardSetBitmap(pasted));
             t.Press(Qt::Key_V);
         })},
        {"Image editor, Save Project", true, true, {}, inEditor([](SaveRoadsUserTest& t, TImageEditorForm& editor) {
             t.ScriptSaveDialog();
             editor.MenuItem("SaveProject")->trigger();
         })},
        {"Save High Res. Image", true, true, {},
         [](SaveRoadsUserTest& t) {
             t.ScriptSaveDialog();
             emit t.form->FileMenu->aboutToShow();
             t.form->SaveHighResImage1->trigger();
         }},
        {"Image editor, library saves", false, true, {}, inEditor([](SaveRoadsUserTest&, TImageEditorForm& editor) {
             editor.MenuItem("SaveBlockLibrary1")->trigger();
             editor.MenuItem("SaveSpecialityStitchLibrary1")->trigger();
         })},
        {"Save PDF", false, true, "saved.pdf",
         [](SaveRoadsUserTest& t) {
             t.dialogs.Modal([&t](QDialog& d) {
                 auto& pdf = dynamic_cast<TDefinePDFForm&>(d);
                 t.ScriptSaveDialog();
                 pdf.OKButton->click();
                 return pdf.result();
             });
             emit t.form->FileMenu->aboutToShow();
             t.form->SavePDFFile1->trigger();
         }},
        {"Floss range, Save As", false, false, "saved.csv",
         [](SaveRoadsUserTest& t) {
             t.dialogs.Modal([&t](QDialog& d) {
                 auto& range = dynamic_cast<TObtainRGBForm&>(d);
                 t.ScriptSaveDialog();
                 range.SaveAsItem->trigger();
                 return int(platform::mrCancel);
             });
             t.form->FromScratch1->trigger();
         }},
    };
    for (const Situation& situation : situations) {
        for (const Road& road : roads) {
            for (const bool proposal : {true, false}) {
                if ((proposal && !road.ChartSave) || (road.NeedsThreads && !situation.Converted))
                    continue;
                SCOPED_TRACE(std::string(road.Name) + " after " + situation.Name +
                             (proposal ? ", the name proposed" : ", a name typed"));
                NewWindow();
                chartHasFile = false;
                typed.clear();
                situation.Make(*this);
                ASSERT_TRUE(form->ChartModified);
                typed = proposal ? QString() : road.Typed.isEmpty() ? situation.Photograph : road.Typed;
                dialogs.clear();
                const auto before = FilesInFolder(charts.path());
                road.Run(*this);
                // A save refused stops its command before the dialogs scripted after it.
                dialogs.DropUnused();
                const auto after = FilesInFolder(charts.path());

                QStringList chosen = situation.Own;
                const auto saveDialogs = std::count_if(dialogs.shown().begin(), dialogs.shown().end(),
                                                       [](const ScriptedResponder::Shown& s) { return s.Kind == "save"; });
                // A chart without a file of its own is saved where the user says.
                if (road.ChartSave && !chartHasFile) {
                    EXPECT_EQ(saveDialogs, 1);
                }
                for (const ScriptedResponder::Shown& shown : dialogs.shown()) {
                    if (shown.Kind != "save")
                        continue;
                    const QString name = QFileInfo(proposal ? shown.Proposed : File(typed)).fileName();
                    chosen << name;
                    if (road.ChartSave && proposal) {
                        EXPECT_FALSE(before.count(name) && !situation.Own.contains(name))
                            << "proposes the existing file " << name.toStdString();
                        EXPECT_EQ(QFileInfo(name).suffix(), shown.DefaultExt) << name.toStdString();
                        EXPECT_TRUE(after.count(name)) << name.toStdString() << " was not saved";
                    }
                }
                for (const auto& [name, sum] : before)
                    EXPECT_TRUE((after.count(name) && after.at(name) == sum) || chosen.contains(name))
                        << name.toStdString() << " changed; the user confirmed " << chosen.join(", ").toStdString();
                for (const auto& [name, sum] : after)
                    EXPECT_TRUE(before.count(name) || std::any_of(chosen.begin(), chosen.end(), [&](const QString& c) {
                                    return name.startsWith(QFileInfo(c).completeBaseName());
                                }))
                        << name.toStdString() << " is named after none of " << chosen.join(", ").toStdString();
            }
        }
    }
}

// Yes to the question saves the chart, and the saved chart is asked about no
// more: the next Open asks nothing, also after the image editor's Save
// Project and an Accept with nothing changed since.
TEST_F(SaveRoadsUserTest, WhatTheQuestionSavedIsNotAskedAgain)
{
    NewWindow();
    OpenPhotograph("Storm.jpg", true);
    dialogs.Answer(platform::IDYES).SaveFileAsProposed().OpenFile("");
    Press(Qt::Key_O);
    dialogs.clear();
    dialogs.OpenFile("");
    Press(Qt::Key_O);
    EXPECT_TRUE(dialogs.messages().empty());

    OpenPhotograph("Storm.bmp", true);
    dialogs.Modal([this](QDialog& d) {
        auto& editor = dynamic_cast<TImageEditorForm&>(d);
        dialogs.SaveFileAsProposed();
        editor.MenuItem("SaveProject")->trigger();
        editor.MenuItem("Exit1")->trigger();
        return editor.result();
    });
    emit form->EditMenu->aboutToShow();
    form->ImageEditor1->trigger();
    dialogs.clear();
    dialogs.OpenFile("");
    Press(Qt::Key_O);
    EXPECT_TRUE(dialogs.messages().empty());
}

// The high-resolution picture saved for a chart is the chart's own: the
// chart's next save proposes the chart's name beside it and leaves it as it is.
TEST_F(SaveRoadsUserTest, AHighResolutionPictureSavedIsTheChartsOwn)
{
    NewWindow();
    OpenPhotograph("Storm.jpg", true);
    dialogs.clear();
    dialogs.SaveFileAsProposed();
    emit form->FileMenu->aboutToShow();
    form->SaveHighResImage1->trigger();
    const auto before = FilesInFolder(charts.path());
    ASSERT_TRUE(before.count("Storm reduced colours High Res.bmp"));
    dialogs.SaveFileAsProposed();
    Press(Qt::Key_A);
    ASSERT_EQ(dialogs.shown().size(), 2u);   // the two save dialogs, and no question
    EXPECT_EQ(QFileInfo(dialogs.shown()[1].Proposed).fileName().toStdString(), "Storm reduced colours.bmp");
    EXPECT_EQ(FilesInFolder(charts.path()).at("Storm reduced colours High Res.bmp"),
              before.at("Storm reduced colours High Res.bmp"));
}

// Cancel in the conversion dialog of a photograph just opened is pressed
// once: the key is built from the picture as it is.
TEST_F(SaveRoadsUserTest, OneCancelEndsTheConversion)
{
    NewWindow();
    OpenPhotograph("Storm.jpg", false);   // a second conversion dialog would be unexpected
    EXPECT_EQ(form->ChartPicture().Width(), 1000);
    EXPECT_EQ(form->windowTitle(), "Storm.bmp");
}

// The back stitches of the chart before stay with it: a new picture starts
// without any.
TEST_F(SaveRoadsUserTest, ANewPictureStartsWithoutBackStitches)
{
    NewWindow();
    OpenPhotograph("Storm.jpg", true);
    form->BackStitches = {{0.5f, 0.5f, 240.5f, 100.5f, 0, form->Catalogue.RangeThreads.at(0).Colour, 2, 0}};
    dialogs.Answer(platform::IDNO);
    OpenPhotograph("Storm.bmp", true);
    EXPECT_TRUE(form->BackStitches.empty());
}

// A new chart starts with the title of a chart at start-up, not the title
// the chart before was given in Save PDF File: the question before the next
// command names it so.
TEST_F(SaveRoadsUserTest, ANewChartIsNotGivenThePreviousChartsTitle)
{
    NewWindow();
    OpenPhotograph("Storm.jpg", true);
    dialogs.Modal([this](QDialog& d) {
        auto& pdf = dynamic_cast<TDefinePDFForm&>(d);
        TypeInto(pdf.Title, "Grandma Roses");
        dialogs.SaveFile(QString());   // the file dialog cancelled
        pdf.OKButton->click();
        return pdf.result();
    });
    emit form->FileMenu->aboutToShow();
    form->SavePDFFile1->trigger();
    ASSERT_EQ(form->Printout.Title, "Grandma Roses");
    dialogs.Answer(platform::IDNO);
    ScriptNewImage(dialogs, "4", "3");
    Press(Qt::Key_N);
    dialogs.clear();
    dialogs.Answer(platform::IDCANCEL);
    Press(Qt::Key_N);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].Text, "Save changes to 'This Chart'?");
}

// The image editor's close box with something drawn asks first: Cancel
// keeps the editor open, Yes accepts the drawing and exits.
TEST_F(SaveRoadsUserTest, TheEditorsCloseBoxAsksBeforeDroppingTheDrawing)
{
    NewWindow();
    OpenPhotograph("Storm.jpg", true);
    dialogs.Modal([this](QDialog& d) {
        auto& editor = dynamic_cast<TImageEditorForm&>(d);
        ShowForInput(&editor);
        editor.ToolButton("LineButton")->click();
        QTest::mousePress(editor.EditorPicture, Qt::LeftButton, Qt::NoModifier, QPoint(12, 12));
        QTest::mouseRelease(editor.EditorPicture, Qt::LeftButton, Qt::NoModifier, QPoint(80, 12));
        EXPECT_EQ(editor.LineList.size(), 1u);
        dialogs.Answer(platform::IDCANCEL).Answer(platform::IDYES);
        editor.close();
        EXPECT_TRUE(editor.isVisible());
        editor.close();
        EXPECT_FALSE(editor.isVisible());
        return editor.result();
    });
    emit form->EditMenu->aboutToShow();
    form->ImageEditor1->trigger();
    const auto asked = dialogs.messages();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].Text, "Accept the changes made in the Image Editor?\n\nYes accepts them and exits, No discards them.");
    EXPECT_EQ(form->Lists().LineList.size(), 1u);
}

namespace {

// A note of the user's that shares the photograph's name and the project's extension.
const QByteArray StrayNote("measure the window: 120 x 80 cm\r\n");

// A dialog that writes, as the user reaches it, and the kind of file it writes.
struct SaveDialogRoad {
    const char* Name;
    QString Kind;    // the extension of its file
    bool Proposes;   // its dialog proposes a name in a folder
    std::function<void(SaveRoadsUserTest&)> Run;
};

// Menus are opened as the user opens them, before their items.
void OpenMenu(SaveRoadsUserTest& t, QMenu* TPlanForm::*menu)
{
    emit(t.form.get()->*menu)->aboutToShow();
}

// The road of a command of the main window's File menu.
std::function<void(SaveRoadsUserTest&)> FileMenuSave(QAction* TPlanForm::*command)
{
    return [command](SaveRoadsUserTest& t) {
        t.ScriptSaveDialog();
        OpenMenu(t, &TPlanForm::FileMenu);
        (t.form.get()->*command)->trigger();
    };
}

// The road through a window that the main window's `command` (of `menu`,
// where one is named) opens: in it `save` is the command that writes, and
// the window then closes with `result`.
std::function<void(SaveRoadsUserTest&)> WindowSave(QMenu* TPlanForm::*menu, QAction* TPlanForm::*command,
                                                   std::function<QAction*(QDialog&)> save, int result)
{
    return [=](SaveRoadsUserTest& t) {
        t.dialogs.Modal([&t, save, result](QDialog& d) {
            t.ScriptSaveDialog();
            save(d)->trigger();
            return result;
        });
        if (menu)
            OpenMenu(t, menu);
        (t.form.get()->*command)->trigger();
    };
}

}   // namespace

// Every dialog that writes, after a photograph Blinds.bmp was opened beside
// a note Blinds.bs of the user's and converted, in a folder that holds a file
// of every kind named Blinds and another chart's "This Chart.pdf": the name
// the dialog proposes, the photograph's name typed bare, typed with the
// dialog's extension, a name with a dot, and an existing file whose extension
// is in capitals. Every question about replacing a file is answered No (OK,
// by Enter): no file of the folder changes, and every new file is named after
// the name chosen, every dot kept.
TEST_F(SaveRoadsUserTest, EverySaveDialogAsksBeforeReplacingAFile)
{
    QByteArray photograph;
    {
        QBuffer bmp(&photograph);
        bmp.open(QIODevice::WriteOnly);
        QImage(Photograph(0).Image()).save(&bmp, "BMP");
    }
    const std::vector<std::pair<QString, QByteArray>> folder = {{"Blinds.bmp", photograph},
                                                                {"Blinds.bs", StrayNote},
                                                                {"Blinds.bsb", "another chart"},
                                                                {"Blinds.pdf", "%PDF"},
                                                                {"Blinds.csv", "a range"},
                                                                {"Blinds.rtf", "{\\rtf1 notes}"},
                                                                {"This Chart.pdf", "%PDF of another chart"},
                                                                {"Camera.BMP", "a camera's picture"},
                                                                {"Camera.BSB", "a chart"},
                                                                {"Camera.PDF", "%PDF"},
                                                                {"Camera.CSV", "a range"},
                                                                {"Camera.RTF", "{\\rtf1 notes}"}};
    const SaveDialogRoad roads[] = {
        {"Save Chart Image As (Ctrl+A)", "bmp", true,
         [](SaveRoadsUserTest& t) {
             t.ScriptSaveDialog();
             t.Press(Qt::Key_A);
         }},
        {"Save Project File", "bsb", true, FileMenuSave(&TPlanForm::SaveProjectFile1)},
        {"Save High Res. Image", "bmp", true, FileMenuSave(&TPlanForm::SaveHighResImage1)},
        {"Save PDF", "pdf", true,
         [](SaveRoadsUserTest& t) {
             t.dialogs.Modal([&t](QDialog& d) {
                 auto& pdf = dynamic_cast<TDefinePDFForm&>(d);
                 t.ScriptSaveDialog();
                 pdf.OKButton->click();
                 return pdf.result();
             });
             OpenMenu(t, &TPlanForm::FileMenu);
             t.form->SavePDFFile1->trigger();
         }},
        {"Full Size Mock-up Preview, Save Mock-up", "bmp", false,
         WindowSave(
             &TPlanForm::ImageInfoMenu, &TPlanForm::Preview1,
             [](QDialog& d) { return dynamic_cast<TMockupForm&>(d).SaveMockup1; }, platform::mrCancel)},
        {"Page index, Save Chart Sheet XRef Image", "bmp", true,
         [](SaveRoadsUserTest& t) {
             t.ScriptSaveDialog();
             t.form->PageIndexSaveItem->trigger();
         }},
        // proposes a name without a folder: the dialog's own
        {"Save Thread Swatch", "bmp", false, FileMenuSave(&TPlanForm::SaveThreadSwatch1)},
        {"Image Thread Details, Save As", "rtf", false,
         WindowSave(
             &TPlanForm::ImageInfoMenu, &TPlanForm::ImageThreadDetails1,
             [](QDialog& d) { return dynamic_cast<TImageDetailsForm&>(d).SaveAsItem; }, platform::mrOk)},
        {"Floss range, Save As", "csv", false,
         WindowSave(
             nullptr, &TPlanForm::FromScratch1,
             [](QDialog& d) { return dynamic_cast<TObtainRGBForm&>(d).SaveAsItem; }, platform::mrCancel)},
        {"Image editor, Export All Blocks", "csv", false,
         WindowSave(
             &TPlanForm::EditMenu, &TPlanForm::ImageEditor1,
             [](QDialog& d) { return dynamic_cast<TImageEditorForm&>(d).MenuItem("ExportAllBlocks1"); },
             platform::mrCancel)},
    };
    for (const SaveDialogRoad& road : roads) {
        for (const QString& name :
             {QString(), QString("Blinds"), "Blinds." + road.Kind, QString("Blinds.v2"), "Camera." + road.Kind.toUpper()}) {
            if (name.isEmpty() && !road.Proposes)
                continue;
            SCOPED_TRACE(std::string(road.Name) + ", " + (name.isEmpty() ? "the name proposed" : name.toStdString()));
            NewWindowOver(folder);
            dialogs.OpenFile(File("Blinds.bmp"));
            ScriptConversionAccepted(dialogs);
            Press(Qt::Key_O);
            ASSERT_EQ(form->windowTitle(), "Blinds reduced colours.bmp");
            typed = name;
            dialogs.clear();
            const auto before = FilesInFolder(charts.path());
            road.Run(*this);
            dialogs.DropUnused();
            const auto after = FilesInFolder(charts.path());

            QString chosen;
            for (const ScriptedResponder::Shown& shown : dialogs.shown())
                if (shown.Kind == "save")
                    chosen = QFileInfo(name.isEmpty() ? shown.Proposed : File(name)).fileName();
            ASSERT_FALSE(chosen.isEmpty()) << "no save dialog";
            if (name.isEmpty()) {
                EXPECT_FALSE(before.count(chosen)) << "proposes the existing file " << chosen.toStdString();
            }
            for (const auto& [file, sum] : before)
                EXPECT_TRUE(after.count(file) && after.at(file) == sum) << file.toStdString() << " changed";
            // A name is settled to the dialog's kind; a dot of the name stays.
            const QString stem = chosen.endsWith("." + road.Kind) ? chosen.chopped(road.Kind.size() + 1) : chosen;
            for (const auto& [file, sum] : after)
                EXPECT_TRUE(before.count(file) || file.startsWith(stem + " ") || file.startsWith(stem + "."))
                    << file.toStdString() << " is not named after " << chosen.toStdString();
            if (name == "Blinds.v2") {
                EXPECT_TRUE(after.count("Blinds.v2." + road.Kind)) << "Blinds.v2." << road.Kind.toStdString();
            }
            // The file shown in the dialog's list, capitals and all, is the
            // one asked about (the details' dialog asks in its own words).
            if (name.startsWith("Camera")) {
                const auto asked = dialogs.messages();
                EXPECT_TRUE(std::any_of(asked.begin(), asked.end(), [&name](const ScriptedResponder::Shown& m) {
                    return m.Text.startsWith(name + " already exists") || m.Text.startsWith(name + "\nThe File Already Exists");
                }));
            }
        }
    }
}

namespace {

// A save of the chart through a dialog, with the name typed in it.
struct KindOfSave {
    const char* Name;
    std::function<void(SaveRoadsUserTest&, const QString&)> Run;
};

}   // namespace

// A chart's own files are its own only to the save that wrote them: after
// Save Chart Image As "Dune trip 12.08.2024" (the chart picture, its project
// and its high-resolution picture), a save of another kind typed over one of
// them asks first (No keeps every file), while the same kind of save over its
// own file is a plain re-save that asks nothing. A save that would replace
// several files (another chart's picture and project, "Reeds") asks once,
// naming them all, in the save dialog.
TEST_F(SaveRoadsUserTest, AChartsFilesAreItsOwnOnlyToTheSaveThatWroteThem)
{
    const KindOfSave chartImage{"Save Chart Image As (Ctrl+A)", [](SaveRoadsUserTest& t, const QString& name) {
                                    t.dialogs.SaveFile(t.File(name));
                                    t.Press(Qt::Key_A);
                                }};
    const KindOfSave highRes{"Save High Res. Image", [](SaveRoadsUserTest& t, const QString& name) {
                                 t.dialogs.SaveFile(t.File(name));
                                 emit t.form->FileMenu->aboutToShow();
                                 t.form->SaveHighResImage1->trigger();
                             }};
    const KindOfSave project{"Save Project File", [](SaveRoadsUserTest& t, const QString& name) {
                                 t.dialogs.SaveFile(t.File(name));
                                 emit t.form->FileMenu->aboutToShow();
                                 t.form->SaveProjectFile1->trigger();
                             }};
    const struct {
        const KindOfSave* Before;   // saved first, as the user typed `BeforeName`
        QString BeforeName;
        const KindOfSave* Save;
        QString Typed;
        QString Asked;   // the one question; empty: none
    } rows[] = {
        {nullptr, {}, &highRes, "Dune trip 12.08.2024", "Dune trip 12.08.2024.bmp already exists"},
        {nullptr, {}, &chartImage, "Dune trip 12.08.2024 High Res", "Dune trip 12.08.2024 High Res.bmp already exists"},
        // Its chart picture would replace the high-res picture.
        {&highRes, "Shore", &project, "Shore.bs", "Shore.bmp already exists"},
        {nullptr, {}, &chartImage, "Dune trip 12.08.2024", {}},
        {nullptr, {}, &highRes, "Dune trip 12.08.2024 High Res", {}},
        {nullptr, {}, &project, "Dune trip 12.08.2024.bs", {}},
        // Several files: one name a line.
        {nullptr,
         {},
         &chartImage,
         "Reeds",
         "These files already exist:\n\nReeds.bmp\nReeds.bs\n\nDo you want to replace them?"},
        {nullptr,
         {},
         &project,
         "Reeds.bs",
         "These files already exist:\n\nReeds.bs\nReeds.bmp\n\nDo you want to replace them?"},
    };
    QByteArray photograph;
    {
        QBuffer bmp(&photograph);
        bmp.open(QIODevice::WriteOnly);
        QImage(Photograph(0).Image()).save(&bmp, "BMP");
    }
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.Save->Name) + " as " + row.Typed.toStdString() +
                     (row.Before ? std::string(" after ") + row.Before->Name : std::string()));
        NewWindowOver({{"Blinds.bmp", photograph}, {"Reeds.bmp", "another chart"}, {"Reeds.bs", "its project"}});
        dialogs.OpenFile(File("Blinds.bmp"));
        ScriptConversionAccepted(dialogs);
        Press(Qt::Key_O);
        chartImage.Run(*this, "Dune trip 12.08.2024");
        ASSERT_TRUE(QFileInfo::exists(File("Dune trip 12.08.2024 High Res.bmp")));
        if (row.Before)
            row.Before->Run(*this, row.BeforeName);
        dialogs.clear();
        const auto before = FilesInFolder(charts.path());
        row.Save->Run(*this, row.Typed);
        dialogs.DropUnused();
        QStringList questions;
        for (const ScriptedResponder::Shown& m : dialogs.messages())
            if (m.Text.contains(" already exist"))
                questions << m.Text;
        if (row.Asked.isEmpty()) {
            EXPECT_TRUE(questions.isEmpty()) << questions.join(" / ").toStdString();
        } else {
            ASSERT_EQ(questions.size(), 1);
            EXPECT_EQ(
                questions[0].toStdString(),
                (row.Asked.endsWith("exists") ? row.Asked + ".\nDo you want to replace it?" : row.Asked).toStdString());
            EXPECT_TRUE(FilesInFolder(charts.path()) == before);
        }
    }
}

// A note of the user's beside the photograph, sharing its name, is no
// project, however its lines begin (a project's key and a comma, "#"), nor
// is a project cut short that the user declines to open: the photograph
// opens as a chart without a file of its own, so the save question (named
// for the photograph, Yes by Ctrl+X) asks where it goes, and neither the
// photograph nor the note is replaced. The save dialog's question about
// another chart's files beside the one chosen keeps them on Enter.
TEST_F(SaveRoadsUserTest, ANoteBesideThePhotographIsNoProject)
{
    const std::pair<const char*, QByteArray> notes[] = {
        {"Blinds.bmp", StrayNote},
        {"Blinds.bmp", "Title, Blinds - buy DMC 702 and 704 before Friday\r\n"},
        {"Blinds.bmp", "#\r\n# Garden: ask Anne about the frame, 14 count\r\n"},
        {"Blinds.bmp", "# O"},
        {"Blinds.jpg", "Title, Flower - 2 skeins of 310, frame from Anne\r\n"},
        {"Blinds.bmp", "# Ostravellinor Cross Stitch Project File\r\nTitle,Blinds\r\n"},   // cut short
    };
    for (const auto& [picture, note] : notes) {
        SCOPED_TRACE(std::string(picture) + " beside " + note.toStdString());
        NewWindowOver({{picture, QString(picture).endsWith("jpg") ? jpgBytes : bmpBytes},
                       {"Blinds.bs", note},
                       {"Other.bs", "another chart"}});
        ScriptOpenPhotograph(picture, false);   // shrunk, the conversion cancelled
        Press(Qt::Key_O);
        EXPECT_EQ(form->ChartPicture().Width(), 1000);
        EXPECT_TRUE(form->OwnFiles.empty());
        form->ChartCountComboBox->setCurrentIndex(form->ChartCountComboBox->currentIndex() + 1);
        ASSERT_TRUE(form->ChartModified || form->ProjectModified);
        const auto before = FilesInFolder(charts.path());

        dialogs.clear();
        typed = "Other";
        ScriptSaveDialog();
        Press(Qt::Key_A);
        ASSERT_EQ(dialogs.messages().size(), 1u);
        EXPECT_EQ(dialogs.messages()[0].Text, "Other.bs already exists.\nDo you want to replace it?");
        EXPECT_EQ(dialogs.messages()[0].Caption, "Save As");
        EXPECT_EQ(dialogs.messages()[0].Flags, platform::MB_YESNO | platform::MB_ICONWARNING | platform::MB_DEFBUTTON2);

        dialogs.clear();
        dialogs.Answer(platform::IDYES).SaveFileAsProposed();
        Press(Qt::Key_X);
        dialogs.DropUnused();
        ASSERT_GE(dialogs.shown().size(), 2u);
        EXPECT_EQ(dialogs.shown()[0].Text, "Save changes to '" + File("Blinds") + "'?");
        EXPECT_EQ(dialogs.shown()[1].Kind, "save");
        const auto after = FilesInFolder(charts.path());
        for (const auto& [file, sum] : before)
            EXPECT_TRUE(after.at(file) == sum) << file.toStdString() << " changed";
    }
}

// The real save dialog, typed into and answered by keys: the photograph's
// name typed bare in Save Mock-up is settled to the photograph's file inside
// the dialog, which asks before replacing it; Enter answers No, and the
// dialog stays open for another name.
TEST_F(SaveRoadsUserTest, TheMockupDialogAsksBeforeReplacingThePhotograph)
{
    NewWindowOver({{"Blinds.bmp", bmpBytes}});
    ScriptOpenPhotograph("Blinds.bmp", true);
    Press(Qt::Key_O);
    const auto before = FilesInFolder(charts.path());
    platform::DialogResponder* script = &platform::Dialogs();
    platform::SetDialogResponder(nullptr);   // the real dialogs from here on
    QString question;
    bool stillOpen = false;
    std::function<void(int)> answer;
    // Each step acts on the window in front once the event loop shows it.
    QTimer::singleShot(0, [&] {
        auto* mockup = qobject_cast<TMockupForm*>(QApplication::activeModalWidget());
        ASSERT_NE(mockup, nullptr);
        QTimer::singleShot(0, [&, this] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(dialog, HangGuardMs));
            auto* box = dialog->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(box, nullptr);
            TypeInto(box, File("Blinds"));   // beside the photograph
            // Enter, again while the box's completion list takes it, until the question shows.
            answer = [&question, &stillOpen, &answer, dialog, box](int tries) {
                auto* asking = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!asking && tries > 0) {
                    QTimer::singleShot(0, dialog, [&answer, tries] { answer(tries - 1); });
                    PressEnter(box);
                    return;
                }
                if (asking) {
                    question = asking->text();
                    QTest::keyClick(asking, Qt::Key_Return);
                }
                QTimer::singleShot(0, dialog, [&stillOpen, dialog] {
                    stillOpen = dialog->isVisible();
                    dialog->reject();
                });
            };
            QTimer::singleShot(0, dialog, [&answer] { answer(3); });
            PressEnter(box);
        });
        mockup->SaveMockup1->trigger();
        mockup->Exit1->trigger();
    });
    emit form->ImageInfoMenu->aboutToShow();
    form->Preview1->trigger();
    platform::SetDialogResponder(script);
    EXPECT_EQ(question.toStdString(), "Blinds.bmp already exists.\nDo you want to replace it?");
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(FilesInFolder(charts.path()) == before);
}

// A dot in a name typed is part of it: Save Project File as "wood.v2" names
// the chart "wood.v2", and the saves after it propose names after it.
TEST_F(SaveRoadsUserTest, ADotInATypedNameStaysInTheChartsName)
{
    NewWindow();
    OpenPhotograph("Storm.jpg", true);
    dialogs.SaveFile(File("wood.v2"));
    emit form->FileMenu->aboutToShow();
    form->SaveProjectFile1->trigger();
    EXPECT_TRUE(QFileInfo::exists(File("wood.v2.bsb")));
    EXPECT_EQ(form->windowTitle(), "Project: wood.v2");
    dialogs.clear();
    dialogs.SaveFile(QString()).SaveFile(QString()).SaveFile(QString());   // cancelled: only the proposals count
    emit form->FileMenu->aboutToShow();
    form->SaveHighResImage1->trigger();
    Press(Qt::Key_A);
    // The page index's picture is named after the chart, not the photograph it came from.
    form->PageIndexSaveItem->trigger();
    ASSERT_EQ(dialogs.shown().size(), 3u);
    EXPECT_EQ(QFileInfo(dialogs.shown()[0].Proposed).fileName(), "wood.v2 High Res.bmp");
    EXPECT_EQ(QFileInfo(dialogs.shown()[1].Proposed).fileName(), "wood.v2.bmp");
    EXPECT_EQ(QFileInfo(dialogs.shown()[2].Proposed).fileName(), "wood.v2 Plan Index.bmp");
}

namespace {

// Scripted answers, except that every file dialog is the real one, which is
// read for the folder it opens in and cancelled.
class RealFileDialogs : public ScriptedResponder {
public:
    bool OpenFile(platform::FileDialogOptions& options, QString& fileName) override
    {
        return Show([&](platform::DialogResponder& real) { return real.OpenFile(options, fileName); });
    }
    QStringList Folders;

protected:
    bool ChooseSaveFile(platform::FileDialogOptions& options, QString& fileName, QString&) override
    {
        return Show([&](platform::DialogResponder& real) { return real.SaveFile(options, fileName); });
    }

private:
    bool Show(const std::function<bool(platform::DialogResponder&)>& dialog)
    {
        QTimer::singleShot(0, [this] {
            auto* shown = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            Folders << (shown ? QDir(shown->directory()).absolutePath() : QString("no file dialog"));
            if (shown)
                shown->reject();
        });
        platform::SetDialogResponder(nullptr);
        const bool chosen = dialog(platform::Dialogs());
        platform::SetDialogResponder(this);
        return chosen;
    }
};

}   // namespace

// Every file dialog that proposes no folder of its own (a bare name, or no
// name) opens in the folder of the chart, not in the folder the program
// happened to be started from; a new chart, which has no file yet, in the
// folder of the picture last opened.
TEST_F(SaveRoadsUserTest, FileDialogsWithoutAFolderOpenBesideTheChart)
{
    NewWindowOver({{"Blinds.bmp", bmpBytes}});
    ScriptOpenPhotograph("Blinds.bmp", true);
    Press(Qt::Key_O);
    ASSERT_EQ(form->windowTitle(), "Blinds reduced colours.bmp");
    QTemporaryDir started;   // the folder the program was started from
    const QString startedFrom = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(started.path()));
    const auto inMockup = [](QAction* TMockupForm::*item) {
        return [item](SaveRoadsUserTest& t, RealFileDialogs& files) {
            files.Modal([item](QDialog& d) {
                (dynamic_cast<TMockupForm&>(d).*item)->trigger();
                return int(platform::mrCancel);
            });
            emit t.form->ImageInfoMenu->aboutToShow();
            t.form->Preview1->trigger();
        };
    };
    const struct {
        const char* Name;
        std::function<void(SaveRoadsUserTest&, RealFileDialogs&)> Run;
    } roads[] = {
        {"Full Size Mock-up Preview, Save Mock-up", inMockup(&TMockupForm::SaveMockup1)},
        {"Full Size Mock-up Preview, Open Fabric Picture", inMockup(&TMockupForm::OpenFabricPicture1)},
        {"Save Thread Swatch",
         [](SaveRoadsUserTest& t, RealFileDialogs&) {
             emit t.form->FileMenu->aboutToShow();
             t.form->SaveThreadSwatch1->trigger();
         }},
        {"Image Thread Details, Save As",
         [](SaveRoadsUserTest& t, RealFileDialogs& files) {
             files.Modal([](QDialog& d) {
                 dynamic_cast<TImageDetailsForm&>(d).SaveAsItem->trigger();
                 return int(platform::mrOk);
             });
             emit t.form->ImageInfoMenu->aboutToShow();
             t.form->ImageThreadDetails1->trigger();
         }},
        {"Image editor, Export All Blocks",
         [](SaveRoadsUserTest& t, RealFileDialogs& files) {
             files.Modal([](QDialog& d) {
                 dynamic_cast<TImageEditorForm&>(d).MenuItem("ExportAllBlocks1")->trigger();
                 return int(platform::mrCancel);
             });
             emit t.form->EditMenu->aboutToShow();
             t.form->ImageEditor1->trigger();
         }},
        {"Open Project File, the program's own dialogue, after a project of another folder",
         [](SaveRoadsUserTest& t, RealFileDialogs& files) {
             QTemporaryDir elsewhere;
             t.app.write("ChartCreator.ini",
                         {"[InitialSettings]", "Last File=" + QDir(elsewhere.path()).filePath("Tree.bsb")});
             t.form->SystemDialogues = false;
             files.Modal([&files](QDialog& d) {
                 files.Folders << QDir(dynamic_cast<TOpenDialogueForm&>(d).Folder()).absolutePath();
                 return int(platform::mrCancel);
             });
             emit t.form->FileMenu->aboutToShow();
             t.form->OpenProjectFileItem->trigger();
             t.form->SystemDialogues = true;
         }},
        {"New, then Save Chart Image As",
         [](SaveRoadsUserTest& t, RealFileDialogs& files) {
             files.Answer(platform::IDNO);
             ScriptNewImage(files, "4", "3");
             emit t.form->FileMenu->aboutToShow();
             t.form->New1->trigger();
             emit t.form->FileMenu->aboutToShow();
             t.form->SaveChartImageAsItem->trigger();
         }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.Name);
        RealFileDialogs files;
        files.AllowMessages();
        road.Run(*this, files);
        files.DropUnused();
        EXPECT_EQ(files.Folders.join(", ").toStdString(), QDir(charts.path()).absolutePath().toStdString());
    }
    QDir::setCurrent(startedFrom);
}

}   // namespace test_SaveRoads
