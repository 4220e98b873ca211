// A file's name is kept whole in any script, from the dialog to the file
// system and in the projects that name pictures: the file written is the one
// named, no two names become one file (not even two that differ only in
// letter case), a name with a control character is refused before anything
// is written, and a project reopens with its pictures wherever it lies.
#include "tests/app/WindowScripts.h"
#include "tests/support/FilesInFolder.h"
#include "tests/support/RefusalTip.h"
#include "tests/support/ScriptedResponder.h"
#include "tests/support/TempAppFolder.h"
#include "tests/support/VisualOrder.h"
#include "tests/support/WidgetInput.h"
#include "app/ImageDetails.h"
#include "app/StitchForm.h"
#include "conversion/ThreadConversion.h"
#include "document/DefinePDF.h"
#include "document/DefinePrintout.h"
#include "platform/Ansi.h"
#include "platform/FileNameRules.h"
#include "platform/IniFile.h"
#include "platform/AppFolder.h"
#include "platform/PathText.h"
#include "platform/Printer.h"
#include "platform/SaveName.h"
#include "platform/Shell.h"
#include "project/OpenDialogue.h"
#include "threads/AddThreadRange.h"
#include "threads/DeleteThreadRange.h"
#include "threads/ObtainRGB.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QPrinter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTextLayout>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <rapidcheck/gtest.h>

namespace test_NamesInAnyScript {

namespace {

// A photograph-like picture of flat patches, no pixel a thread colour, wider
// than the 300 stitches a first conversion proposes: its chart keeps it as
// the high-resolution picture.
platform::Bitmap Photograph(int shade)
{
    platform::Bitmap b(310, 12);
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            b.SetPixel(x, y, 3 + 20 * (x / 60) + 256 * (7 + 30 * (y / 6) + shade) + 65536 * 101);
    return b;
}

// The file a name typed in a save dialog of `extension` writes: the name, and
// the extension after one dot.
QString Written(const QString& name, const QString& extension)
{
    return name + (name.endsWith('.') ? "" : ".") + extension;
}

// The name with the case of each of its letters turned: upper to lower,
// lower (or title) to upper; another file wherever it differs.
QString OtherCase(const QString& name)
{
    QString turned;
    for (const char32_t c : name.toUcs4()) {
        const char32_t other = QChar::isUpper(c) ? QChar::toLower(c) : QChar::toUpper(c);
        turned += QString::fromUcs4(&other, 1);
    }
    return turned;
}

bool Usable(const QString& name)
{
    return !name.trimmed().isEmpty() && name != "." && name != ".." && name.toUtf8().size() <= 251;
}

bool OfOwnKind(const QString& name)
{
    for (const char* ext : {".bmp", ".bs", ".bsb", ".jpg"})
        if (name.endsWith(ext, Qt::CaseInsensitive))
            return true;
    return false;
}

class NamesInAnyScriptTest : public ::testing::Test {
public:
    void SetUp() override
    {
        // A saved PDF is not shown in the desktop's viewer.
        platform::SetOpenDocumentHook([](const QString&) { return true; });
        form = std::make_unique<TPlanForm>();
    }
    void TearDown() override { platform::SetOpenDocumentHook(nullptr); }

    // A folder of that name in the test's own folder.
    QString Folder(const QString& name) const
    {
        QDir(root.path()).mkpath(name);
        return QDir(root.path()).filePath(name);
    }

    // Open Chart Image through the system's dialog, the photograph converted
    // with the conversion dialog's OK.
    void OpenPhotograph(const QString& path)
    {
        dialogs.OpenFile(path);
        ScriptConversionAccepted(dialogs);
        form->SystemDialogues = true;
        form->OpenChartImageItem->trigger();
    }

    // A File menu command, the menu opened first as the user opens it, the
    // name typed in its save dialog.
    void FileCommand(QAction* item, const QString& typed)
    {
        emit form->FileMenu->aboutToShow();
        dialogs.SaveFile(typed);
        item->trigger();
    }

    // Open Project File through the program's own dialogue, in a new window.
    void ReopenProject(const QString& path)
    {
        form = std::make_unique<TPlanForm>();
        ScriptOpenProject(dialogs, path);
        form->SystemDialogues = false;
        form->OpenProjectFileItem->trigger();
    }

    // Save Chart Image As under `textName` and Save Project File under
    // `binaryName`, in a folder named `folderName`, then reopen both projects:
    // what went wrong, or nothing when every file is the one named, each
    // project reopens with its pictures, and each save the program cannot
    // make is refused with its reason before anything is written (a name
    // with a control character, a name whose files pass a name's 255 bytes,
    // a text project that would name a picture in a folder whose name holds
    // a control character).
    QString SavedAndReopened(const QString& folderName, const QString& textName, const QString& binaryName)
    {
        form = std::make_unique<TPlanForm>();
        dialogs.clear();
        dialogs.AllowMessages();
        const QString folder = Folder(folderName);
        const QString photo = folder + "/" + textName + ".jpg";
        // The user's own picture opens under whatever name it has.
        if (!Photograph(0).Image().save(photo))
            return "photograph not written";
        OpenPhotograph(photo);
        const platform::Bitmap chart = form->ChartPicture(), highRes = form->HighResPicture;
        if (highRes.Empty())
            return "no high-resolution picture";
        if (!dialogs.messages().empty())
            return "opening told: " + dialogs.messages().front().Text;

        const auto before = FilesInFolder(folder);
        const QString text = Written(textName, "bmp");
        const QString textStem = text.chopped(4);
        const QStringList textFiles = {text, textStem + ".bs", textStem + " High Res.bmp"};
        const QString binary = Written(binaryName, "bsb");
        QStringList expected;
        const auto saved = [this, &expected](QAction* item, const QString& path, const QStringList& files,
                                             QString refusal) -> QString {
            dialogs.clear();
            FileCommand(item, path);
            const auto told = dialogs.messages();
            dialogs.clear();
            if (refusal.isEmpty()) {
                expected << files;
                return told.empty() ? QString() : "saving told: " + told.front().Text;
            }
            if (told.size() != 1 || !told.front().Text.startsWith(refusal))
                return "saving " + files.first() + " did not tell: " + refusal +
                       (told.empty() ? QString() : "; told: " + told.front().Text);
            return {};
        };
        QString fault = saved(form->SaveChartImageAsItem, folder + "/" + textName, textFiles,
                              !SaveRefusal(textFiles).isEmpty()              ? SaveRefusal(textFiles)
                              : platform::HasControlCharacter(folderName) ? "The text project cannot name the file"
                                                                          : QString());
        if (fault.isEmpty())
            fault = saved(form->SaveProjectFile1, folder + "/" + binaryName, {binary}, SaveRefusal({binary}));
        if (!fault.isEmpty())
            return fault;

        const auto after = FilesInFolder(folder);
        for (const auto& [name, sum] : before)
            if (!after.count(name) || after.at(name) != sum)
                return "changed or removed: " + name;
        QStringList added;
        for (const auto& [name, sum] : after)
            if (!before.count(name))
                added << name;
        added.sort();
        expected.sort();
        if (added != expected)
            return "written: " + added.join(" | ") + "; expected: " + expected.join(" | ");

        for (const QString& project : {textStem + ".bs", binary}) {
            if (!expected.contains(project))
                continue;
            ReopenProject(folder + "/" + project);
            if (!dialogs.messages().empty())
                return project + " told: " + dialogs.messages().front().Text;
            if (!(form->ChartPicture() == chart))
                return project + " reopened with another chart";
            if (!(form->HighResPicture == highRes))
                return project + " reopened with another high-resolution picture";
        }
        if (FilesInFolder(folder).size() != after.size())
            return "reopening wrote files";
        return {};
    }

    // What the save dialog tells of a save that writes these files, or
    // nothing when it saves them.
    static QString SaveRefusal(const QStringList& files)
    {
        if (platform::HasControlCharacter(files.first()))
            return "The file name holds a line break, a tab or another control character.";
        for (const QString& file : files)
            if (QFile::encodeName(file).size() > 255)
                return "The file name is too long";
        return {};
    }

    // Print Chart Document, its front sheet only, on the virtual printer:
    // the job's title, or a fault.
    QString PrintedTitle()
    {
        platform::Printer().SetOutputFile(root.filePath("job.pdf"));
        dialogs.Modal([](QDialog& d) {
            auto& printout = dynamic_cast<TDefinePrintoutForm&>(d);
            for (QCheckBox* box : {printout.FrontSheet, printout.IndexPage, printout.ColourChart,
                                   printout.MonochromeChart, printout.BackStitches, printout.DetailedKey,
                                   printout.StitchesPerPage, printout.FabricDetails, printout.Mockup})
                box->setChecked(box == printout.FrontSheet);
            return int(platform::mrOk);
        });
        form->PrintWholeChartDocument1->trigger();
        return platform::Printer().Qt()->docName();
    }

    // A floss range file of two threads, the first of the colour `red`.
    static void WriteRange(const QString& path, int red)
    {
        QFile range(path);
        ASSERT_TRUE(range.open(QIODevice::WriteOnly)) << path.toStdString();
        range.write("# DO NOT DELETE THIS LINE Short Title=Mine\r\n1,Red," + QByteArray::number(red) +
                    ",10,10,657096,Comment\r\n2,Blue,10,12,190,12455946,Comment\r\n");
    }

    // Register Floss Range on the file, with that title and the register
    // dialog's OK, through the system's open dialog.
    void Register(const QString& path, const QString& title)
    {
        form->SystemDialogues = true;
        dialogs.OpenFile(path);
        dialogs.Modal([title](QDialog& d) {
            auto& reg = dynamic_cast<TAddThreadRangeForm&>(d);
            reg.ThreadName->setText(title);
            reg.OKButton->click();
            return reg.result();
        });
        form->AddFlossRange1->trigger();
    }

    // Copy A Range: the range file chosen, Save Thread List As under `copy`;
    // what the editor told.
    QStringList CopyRange(const QString& path, const QString& copy)
    {
        platform::IniFile(platform::SettingsFilePath()).WriteBool("InitialSettings", "SystemDialogues", true);
        dialogs.clear();
        dialogs.OpenFile(path);
        dialogs.Modal([this, copy](QDialog& d) {
            auto& editor = dynamic_cast<TObtainRGBForm&>(d);
            dialogs.SaveFile(copy);
            editor.SaveAsItem->trigger();
            return int(platform::mrOk);
        });
        form->CopyARange1->trigger();
        QStringList told;
        for (const auto& shown : dialogs.messages())
            told << shown.Text;
        dialogs.clear();
        return told;
    }

    // The titles of the registered ranges in the range menu, opened as the user opens it.
    QStringList RegisteredTitles() const
    {
        emit form->ChooseRangeMenu->aboutToShow();
        QStringList titles;
        for (QAction* a : form->ChooseRangeMenu->actions())
            if (a->property("Tag").toInt() >= 3)
                titles << a->text();
        return titles;
    }

    // Chooses the range of that number in the range menu.
    void ChooseRange(int tag)
    {
        emit form->ChooseRangeMenu->aboutToShow();
        for (QAction* a : form->ChooseRangeMenu->actions())
            if (a->property("Tag").toInt() == tag)
                a->trigger();
    }

    // The roads of floss ranges and of printing for a range file and a
    // picture of the name `name` in the folder `folderName`: what went wrong,
    // or nothing.
    QString RangesAndPrinting(const QString& folderName, const QString& name)
    {
        form = std::make_unique<TPlanForm>();
        dialogs.clear();
        dialogs.AllowMessages();
        const QString folder = Folder(folderName);
        const QString base = folder + "/" + name;
        const auto told = [this] {
            QStringList texts;
            for (const auto& shown : dialogs.messages())
                texts << shown.Text;
            dialogs.clear();
            return texts.join(" // ");
        };
        const auto blendFits = [](const QString& n) { return QFile::encodeName(n + "Blend.csv").size() <= 255; };
        WriteRange(base + ".csv", 200);
        Register(base + ".csv", "First");
        const QString registering = told();
        if (platform::HasControlCharacter(base) || name.endsWith(' ')) {
            if (!registering.startsWith("The range was not registered"))
                return "registering a name the settings cannot keep told: " + registering;
            if (form->Catalogue.RangeFiles.size() != 3 || QFileInfo::exists(base + "Blend.csv"))
                return "a name the settings cannot keep was registered";
        } else if (!blendFits(name)) {
            if (!registering.contains("too long") || form->Catalogue.RangeFiles.size() != 3)
                return "registering a name whose blend file is too long told: " + registering;
        } else {
            if (!registering.isEmpty())
                return "registering told: " + registering;
            if (form->Catalogue.RangeFiles.size() != 4 || platform::QPath(form->Catalogue.RangeFiles[3]) != base ||
                RegisteredTitles() != QStringList{"First"})
                return "not registered as itself";
            const QString other = OtherCase(name);
            // A copy saved under the name in another case is another file (a
            // name typed with a dot at its end takes ".csv" after that dot).
            const QString copy = folder + "/" + Written(other, "csv");
            if (other != name && Usable(other) && blendFits(other) && !copy.chopped(4).endsWith(' ')) {
                const QString copying = CopyRange(base + ".csv", folder + "/" + other).join(" // ");
                if (!copying.isEmpty())
                    return "saving a copy as " + other + " told: " + copying;
                if (!QFileInfo(copy).isFile())
                    return "the copy was not written";
                Register(copy, "Second");
                if (const QString t = told(); !t.isEmpty())
                    return "registering the other case told: " + t;
                if (form->Catalogue.RangeFiles.size() != 5 ||
                    platform::QPath(form->Catalogue.RangeFiles[4]) != copy.chopped(4) ||
                    RegisteredTitles() != QStringList{"First", "Second"})
                    return "the other case was not registered beside the first";
                ChooseRange(4);
                if (form->Catalogue.CurrentRange != 4 || !told().isEmpty())
                    return "the other case was not chosen";
                // The registered file itself is still refused (typed whole: a
                // name typed with a dot at its end would take ".csv" after that dot).
                const QStringList over = CopyRange(base + ".csv", base + ".csv");
                if (over != QStringList{"Sorry, That would overwrite a registered thread file."})
                    return "a copy over the registered range was not refused";
                // De-register the first: the second stays.
                dialogs.Modal([](QDialog& d) {
                    auto& del = dynamic_cast<TDeleteThreadRangeForm&>(d);
                    del.RangeList->setCurrentRow(0);
                    del.RangeListDblClick();
                    del.OKButtonClick();
                    return del.result();
                });
                form->DeleteRange1->trigger();
                if (form->Catalogue.RangeFiles.size() != 4 ||
                    platform::QPath(form->Catalogue.RangeFiles[3]) != copy.chopped(4) ||
                    RegisteredTitles() != QStringList{"Second"})
                    return "de-registering the first took the second";
                if (const QString t = told(); !t.isEmpty())
                    return "de-registering told: " + t;
            }
        }

        if (!platform::Printer().Virtual())
            return {};   // no test job goes to a real printer
        form = std::make_unique<TPlanForm>();
        const QString photo = base + ".jpg";
        if (!Photograph(0).Image().save(photo))
            return "photograph not written";
        OpenPhotograph(photo);
        const QString chartName = QString(form->windowTitle()).remove(QChar(0x200E));
        const QString job = PrintedTitle();
        if (const QString t = told(); !t.isEmpty())
            return "printing told: " + t;
        if (platform::HasControlCharacter(job) || job.startsWith('.') || job.startsWith(' ') ||
            !job.endsWith(" Chart Doc"))
            return "the job is titled \"" + job + "\"";
        // Every other character of the chart's name is in the title, in order.
        const auto read = [](const QString& title) {
            QString kept;
            for (const QChar c : title)
                if (c.category() != QChar::Other_Control && !c.isSpace())
                    kept += c;
            while (kept.startsWith('.'))
                kept.remove(0, 1);
            return kept;
        };
        if (read(job.chopped(10)) != read(chartName))
            return "the job \"" + job + "\" is not the chart \"" + chartName + "\"";
        return {};
    }

    QTemporaryDir root;
    TempAppFolder app{true};
    ScriptedResponder dialogs;
    std::unique_ptr<TPlanForm> form;
};

// The names a user may give, in several scripts, written by Save Project File
// into one folder one after the other: each is its own file, and none asks.
TEST_F(NamesInAnyScriptTest, EveryNameIsTheFileWritten)
{
    const QString folder = Folder("charts");
    Photograph(0).Image().save(folder + "/Aqua.jpg");
    const char* const names[] = {"שלום", "עולם", "Łódź Москва", "Ωmega chart.v1.2", "Flow."};
    const char* const written[] = {"שלום.bsb", "עולם.bsb", "Łódź Москва.bsb", "Ωmega chart.v1.2.bsb", "Flow.bsb"};
    for (size_t i = 0; i < std::size(names); ++i) {
        const QString name = QString::fromUtf8(names[i]);
        SCOPED_TRACE(names[i]);
        OpenPhotograph(folder + "/Aqua.jpg");
        dialogs.clear();
        FileCommand(form->SaveProjectFile1, folder + "/" + name);
        EXPECT_TRUE(dialogs.messages().empty()) << dialogs.messages()[0].Text.toStdString();
        EXPECT_TRUE(QFileInfo(folder + "/" + QString::fromUtf8(written[i])).isFile());
        EXPECT_EQ(form->windowTitle(), "Project: " + QFileInfo(QString::fromUtf8(written[i])).completeBaseName());
        form->ChartModified = form->ProjectModified = false;
    }
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), std::size(names) + 1);
}

// A picture named in another script gives the chart its name: the title, the
// print job's title and every save's proposal carry it.
TEST_F(NamesInAnyScriptTest, TheChartsNameIsCarriedEverywhere)
{
    const QString folder = Folder(QString::fromUtf8("日本の絵"));
    const QString photo = folder + QString::fromUtf8("/שלום עולם.jpg");
    Photograph(0).Image().save(photo);
    OpenPhotograph(photo);
    const QString chart = QString::fromUtf8("שלום עולם reduced colours");
    // The desktop lays the title out by its first letter: it reads as the
    // file's name does, its extension last, and the print job has the name bare.
    EXPECT_EQ(QString(form->windowTitle()).remove(QChar(0x200E)), chart + ".bmp");
    EXPECT_TRUE(StandsRightOf(form->windowTitle(), chart, ".bmp", form->font(), Qt::LayoutDirectionAuto));
    EXPECT_TRUE(platform::Printer().Title.startsWith(chart)) << platform::Printer().Title.toStdString();

    dialogs.clear();
    dialogs.SaveFile(QString()).SaveFile(QString()).SaveFile(QString());   // cancelled: only the proposals count
    emit form->FileMenu->aboutToShow();
    form->SaveChartImageAsItem->trigger();
    form->SaveProjectFile1->trigger();
    form->SaveHighResImage1->trigger();
    const std::vector<ScriptedResponder::Shown> shown = dialogs.shown();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].Proposed, folder + "/" + chart + ".bmp");
    EXPECT_EQ(shown[1].Proposed, folder + "/" + chart + ".bsb");
    EXPECT_EQ(shown[2].Proposed, folder + "/" + chart + " High Res.bmp");

    dialogs.clear();
    dialogs.Modal([this](QDialog& d) {
        auto& pdf = dynamic_cast<TDefinePDFForm&>(d);
        dialogs.SaveFile(QString());
        pdf.OKButton->click();
        return pdf.result();
    });
    form->SavePDFFile1->trigger();
    ASSERT_GE(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown()[1].Proposed, folder + "/" + chart + ".pdf");

    // The image report's title, on the screen and in its plain-text file.
    const QString report = folder + "/details.txt";
    QString title;
    dialogs.Modal([&](QDialog& d) {
        auto& details = dynamic_cast<TImageDetailsForm&>(d);
        title = details.DetailsText->toPlainText().section('\n', 0, 0);
        dialogs.SaveFile(report);
        details.SaveAsItem->trigger();
        return int(platform::mrOk);
    });
    emit form->ImageInfoMenu->aboutToShow();
    form->ImageThreadDetails1->trigger();
    EXPECT_EQ(title, "Image Details for '" + folder + "/" + chart + "'");
    QFile saved(report);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().startsWith("\xEF\xBB\xBF" + title.toUtf8() + "\r\n"));
}

// A chart saved in a folder named in another script, by every save, under a
// name in another script, reopens with its pictures from both projects.
TEST_F(NamesInAnyScriptTest, EverySaveWritesIntoAFolderOfAnyName)
{
    const QString folder = Folder(QString::fromUtf8("日本の絵"));
    Photograph(0).Image().save(folder + "/Aqua.jpg");
    OpenPhotograph(folder + "/Aqua.jpg");
    const platform::Bitmap chart = form->ChartPicture(), highRes = form->HighResPicture;
    ASSERT_FALSE(highRes.Empty());
    const QString name = folder + QString::fromUtf8("/שכן");
    FileCommand(form->SaveChartImageAsItem, name);
    FileCommand(form->SaveProjectFile1, name);
    FileCommand(form->SaveHighResImage1, name + " again");
    dialogs.Modal([this, &name](QDialog& d) {
        auto& pdf = dynamic_cast<TDefinePDFForm&>(d);
        dialogs.SaveFile(name);
        pdf.OKButton->click();
        return pdf.result();
    });
    emit form->FileMenu->aboutToShow();
    form->SavePDFFile1->trigger();
    for (const char* file : {".bmp", ".bs", " High Res.bmp", ".bsb", " again.bmp", ".pdf"})
        EXPECT_TRUE(QFileInfo(name + file).isFile()) << file;
    EXPECT_EQ(QDir(root.path()).entryList(QDir::Files), QStringList());

    for (const char* project : {".bs", ".bsb"}) {
        SCOPED_TRACE(project);
        ReopenProject(name + project);
        EXPECT_EQ(form->ChartPicture(), chart);
        EXPECT_EQ(form->HighResPicture, highRes);
    }
}

// A project whose pictures (high-resolution, editor and mock-up fabric) have
// names outside Windows-1252 keeps those names in both forms, and one whose
// names fit stores them byte for byte as 1252, as ever.
TEST_F(NamesInAnyScriptTest, APicturesNameIsStoredToReadBackWhole)
{
    struct Case {
        const char* what;
        const char* picture;   // the name of the pictures the project names
        bool ansi;             // stored as 1252 bytes
    };
    const Case cases[] = {
        {"Latin-1", "Blüte Œuvre", true},
        {"Hebrew", "פרח", false},
        {"Greek and emoji", "Ωmega 🌼", false},
        {"1252 letters that read as the UTF-8 mark", "ï»¿Blume", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = Folder(c.what);
        const QString picture = folder + "/" + QString::fromUtf8(c.picture) + ".bmp";
        platform::Bitmap fabric(30, 20);
        fabric.Fill(0x336699);
        fabric.SaveToFile(picture);
        Photograph(0).Image().save(folder + "/Aqua.jpg");
        form = std::make_unique<TPlanForm>();
        OpenPhotograph(folder + "/Aqua.jpg");
        // The mock-up's fabric picture is chosen by its name.
        form->Stitching.FabricPictureFile = platform::Utf8Path(picture);
        FileCommand(form->SaveChartImageAsItem, folder + "/chart");
        QFile text(folder + "/chart.bs");
        ASSERT_TRUE(text.open(QIODevice::ReadOnly));
        const QByteArray bytes = text.readAll();
        const QByteArray stored = c.ansi ? QByteArray::fromStdString(platform::ToAnsi(picture))
                                         : QByteArray("\xEF\xBB\xBF") + picture.toUtf8();
        EXPECT_TRUE(bytes.contains("MockupBackgroundPicture," + stored + "\r\n"));

        for (const char* project : {".bs", ".bsb"}) {
            SCOPED_TRACE(project);
            if (QString(project) == ".bsb")
                FileCommand(form->SaveProjectFile1, folder + "/chart");
            ReopenProject(folder + "/chart" + project);
            EXPECT_EQ(platform::QPath(form->Stitching.FabricPictureFile), picture);
        }
    }
}

// The replace question names the file it asks about, and a name with words
// written right to left reads as the name box shows it, set apart from the
// sentence around it.
TEST_F(NamesInAnyScriptTest, TheReplaceQuestionNamesTheFileAsTheNameBoxShowsIt)
{
    const QString folder = Folder("charts");
    Photograph(0).Image().save(folder + "/Aqua.jpg");
    const QString hebrew = QString::fromUtf8("שלום עולם");
    QFile(folder + "/" + hebrew + ".bmp").open(QIODevice::WriteOnly);
    OpenPhotograph(folder + "/Aqua.jpg");
    dialogs.clear();
    emit form->FileMenu->aboutToShow();
    dialogs.SaveFile(folder + "/" + hebrew).Answer(platform::IDNO);
    form->SaveChartImageAsItem->trigger();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    const QString question = dialogs.messages()[0].Text;
    const QString line = question.section('\n', 0, 0);
    EXPECT_EQ(line.simplified().remove(QChar(0x200E)).remove(QChar(0x2066)).remove(QChar(0x2069)),
              hebrew + ".bmp already exists.");
    // The sentence reads left to right, and the name as the name box shows
    // it: its extension to the right of the Hebrew words.
    EXPECT_FALSE(line.isRightToLeft());
    QTextLayout layout(line);
    layout.beginLayout();
    const QTextLine shown = layout.createLine();
    layout.endLayout();
    const int extension = line.indexOf(".bmp") + 1;
    for (int i = line.indexOf(hebrew); i < line.indexOf(hebrew) + hebrew.size(); ++i)
        EXPECT_LT(shown.cursorToX(i), shown.cursorToX(extension)) << i;
    EXPECT_EQ(platform::ShownName("Blinds.bmp"), "Blinds.bmp");
}

// Every message that names a file sets a name with words written right to
// left apart from the sentence around it, reading as the name box shows it,
// as the save dialog's replace question does: a
// picture that cannot be opened, the blend file Register Floss Range would
// replace, and the unsaved-work question of a picture opened and not
// converted, which names the picture (its path without the extension) as it
// names a chart's own file.
TEST_F(NamesInAnyScriptTest, MessagesNameTheirFilesAsTheNameBoxShowsThem)
{
    const QString folder = Folder("charts");
    const QString hebrew = QString::fromUtf8("שלום עולם");
    const auto shown = [](const QString& name) {
        return QString(QChar(0x200E)) + QChar(0x2066) + name + QChar(0x2069);
    };
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    const auto firstMessage = [this]() -> QString {
        return dialogs.messages().empty() ? QString("no message") : dialogs.messages()[0].Text;
    };
    form->SystemDialogues = true;

    // A picture that is no picture.
    write(folder + "/" + hebrew + ".jpg", "a note, no picture");
    dialogs.clear();
    dialogs.OpenFile(folder + "/" + hebrew + ".jpg").Answer(platform::IDOK);
    form->OpenChartImageItem->trigger();
    EXPECT_EQ(firstMessage().section('\n', 0, 0).toStdString(),
              ("Sorry, the picture " + shown(hebrew + ".jpg") + " could not be opened.").toStdString());

    // A note of the user's under the blend file's name.
    const QString range = folder + "/" + QString::fromUtf8("עולם");
    write(range + ".csv", "1,Red,200,10,10,657096,Comment\r\n2,Blue,10,12,190,12455946,Comment\r\n");
    write(range + "Blend.csv", "my note");
    dialogs.clear();
    dialogs.OpenFile(range + ".csv");
    dialogs.Modal([](QDialog& d) {
        auto& reg = dynamic_cast<TAddThreadRangeForm&>(d);
        reg.OKButton->click();
        return reg.result();
    });
    dialogs.Answer(platform::IDNO);
    form->AddFlossRange1->trigger();
    EXPECT_EQ(firstMessage().toStdString(),
              (shown(QFileInfo(range).fileName() + "Blend.csv") + " already exists.\nDo you want to replace it?").toStdString());

    // A photograph opened, its conversion cancelled, then changed.
    Photograph(0).Image().save(folder + "/" + hebrew + ".png");
    dialogs.clear();
    dialogs.OpenFile(folder + "/" + hebrew + ".png");
    dialogs.Modal([](QDialog& d) {
        auto& conversion = dynamic_cast<TThreadConversionForm&>(d);
        conversion.CancelButton->click();
        return conversion.result();
    });
    dialogs.Answer(platform::IDOK);   // the colours no thread has
    form->OpenChartImageItem->trigger();
    ASSERT_EQ(form->ChartPicture().Width(), 310);
    form->ChartCountComboBox->setCurrentIndex(form->ChartCountComboBox->currentIndex() + 1);
    ASSERT_TRUE(form->ChartModified || form->ProjectModified);
    dialogs.clear();
    dialogs.Answer(platform::IDCANCEL);
    form->Exit1->trigger();
    EXPECT_EQ(firstMessage().toStdString(),
              (form->ChartModified ? "Save changes to '" + shown(folder + "/" + hebrew) + "'?"
                                   : "Save changes to " + shown(folder + "/" + hebrew + ".bmp") + " Project?")
                  .toStdString());
}

// Open Project File with the binary kind shown: the full name of a text
// project typed and Enter opens it.
TEST_F(NamesInAnyScriptTest, ATextProjectTypedUnderTheBinaryKindOpens)
{
    const QString folder = Folder(QString::fromUtf8("日本の絵"));
    Photograph(0).Image().save(folder + "/Aqua.jpg");
    OpenPhotograph(folder + "/Aqua.jpg");
    const platform::Bitmap chart = form->ChartPicture();
    const QString project = folder + QString::fromUtf8("/שכן.bs");
    FileCommand(form->SaveChartImageAsItem, project.chopped(3));

    form = std::make_unique<TPlanForm>();
    dialogs.clear();
    dialogs.Modal([&project](QDialog& d) {
        auto& dialogue = dynamic_cast<TOpenDialogueForm&>(d);
        EXPECT_EQ(dialogue.FilterComboBox->currentText(), "Project Files (Binary)");
        ShowForInput(&dialogue);
        TypeInto(dialogue.FileName, project);
        PressEnter(dialogue.FileName);
        return dialogue.result();
    });
    form->SystemDialogues = false;
    form->OpenProjectFileItem->trigger();
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_EQ(form->ChartPicture(), chart);
    EXPECT_EQ(QString(form->windowTitle()).remove(QChar(0x200E)), QString::fromUtf8("שכן.bmp"));
    EXPECT_TRUE(StandsRightOf(form->windowTitle(), QString::fromUtf8("שכן"), ".bmp", form->font(),
                              Qt::LayoutDirectionAuto));
}

// The pieces generated names are made of: letters of several scripts, in
// both cases in every script that has case (Latin, Greek with its final
// sigma, Cyrillic, Armenian, Georgian, Cherokee, Glagolitic, Coptic, and
// Deseret and Adlam beyond 16 bits), combining marks and the decomposed forms
// they make, quotes, spaces, dots, control characters and the line separator.
const char* const NamePieces[] = {
    "a", "Z", "7", "é", "É", "ß", "ÿ", "Œ", "Ł", "ő", "ș", "İ", "ı", "ǅ", "Ω", "λ", "Σ", "σ", "ς", "Ж", "щ",
    "Ա", "ա", "Ა", "ა", "Ꭰ", "ꭰ", "Ⰰ", "ⰰ", "Ⲁ", "ⲁ", "𐐀", "𐐨", "𞤀", "𞤢", "ש", "ל", "ע", "ب", "ح", "٣",
    "日", "絵", "한", "🌼", "😀", "e\u0301", "\u0308", "\u05B8", "'", "\"", "«", "„", " ", ".", "-", "_",
    "\n", "\r\n", "\t", "\x1B", "\u0085", "\x7F", "\u2028",
};

QString GeneratedName(const std::vector<int>& pieces)
{
    QString name;
    for (int i : pieces)
        name += QString::fromUtf8(NamePieces[i]);
    return name;
}

// A name of one to eight pieces; one in four is lengthened with one of its
// pieces to near the 255 bytes a name may take (a picture of it, "<name>.jpg",
// still fits).
rc::Gen<QString> NameGen()
{
    return rc::gen::exec([] {
        const int length = *rc::gen::inRange(1, 9);
        QString name = GeneratedName(
            *rc::gen::container<std::vector<int>>(size_t(length), rc::gen::inRange(0, int(std::size(NamePieces)))));
        if (*rc::gen::inRange(0, 4) == 0) {
            const int bytes = *rc::gen::inRange(200, 252);
            const QString pad = QString::fromUtf8(NamePieces[*rc::gen::inRange(0, int(std::size(NamePieces)))]);
            while (name.toUtf8().size() + pad.toUtf8().size() <= bytes)
                name += pad;
        }
        return name;
    });
}

} // namespace

// Generated names of charts and folders through the saves and opens of
// projects: Save Chart Image As writes the chart, its project and its
// high-resolution picture under the name typed, Save Project File the binary
// project under another (at times the first in another letter case); no
// other file of the folder changes, no two names become one file, and each
// project reopens with its pictures. A save that cannot keep its name says
// why before anything is written.
RC_GTEST_FIXTURE_PROP(NamesInAnyScriptTest, GeneratedNamesAreKeptWhole, ())
{
    const QString folderName = *NameGen();
    const QString textName = *NameGen();
    const QString binaryName = *rc::gen::oneOf(NameGen(), rc::gen::just(OtherCase(textName)));
    RC_PRE(Usable(folderName) && Usable(textName) && Usable(binaryName));
    RC_PRE(Written(textName, "bsb") != Written(binaryName, "bsb"));
    RC_PRE(!OfOwnKind(textName) && !OfOwnKind(binaryName));
    const QString fault = SavedAndReopened(folderName, textName, binaryName);
    RC_ASSERT(fault.toStdString() == "");
}

// A generated name through the roads of floss ranges and printing: a range
// file of that name (the user's, whatever its name) is registered, a copy of
// it saved under the name in another letter case is not taken for it and is
// registered beside it, de-registering the first keeps the second, and the
// chart opened from a picture of that name prints under its name as a user
// reads it. A name the settings could not keep is not registered, and says so.
RC_GTEST_FIXTURE_PROP(NamesInAnyScriptTest, GeneratedNamesOfRangesAndPrintJobs, ())
{
    const QString folderName = *NameGen();
    const QString name = *NameGen();
    RC_PRE(Usable(folderName) && Usable(name));
    const QString fault = RangesAndPrinting(folderName, name);
    RC_ASSERT(fault.toStdString() == "");
}

// Names generated once and kept, through the roads of ranges and printing: a
// range file whose name ends with a blank before ".csv", which the settings
// would keep without it, and one whose name ends with a dot.
TEST_F(NamesInAnyScriptTest, RangeNamesOnceFoundByGenerationAreKept)
{
    const struct {
        const char* folder;
        const char* name;
    } rows[] = {
        {"a", "aaaaa "},
        {"a", "aaaaaa."},
    };
    for (const auto& row : rows)
        EXPECT_EQ(RangesAndPrinting(QString::fromUtf8(row.folder), QString::fromUtf8(row.name)).toStdString(), "")
            << row.folder << " / " << row.name;
}

// Names generated once and kept: a project whose name begins with a dot.
TEST_F(NamesInAnyScriptTest, NamesOnceFoundByGenerationAreKeptWhole)
{
    const struct {
        const char* folder;
        const char* text;
        const char* binary;
    } rows[] = {
        {"a", "a", ".a"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(SavedAndReopened(QString::fromUtf8(row.folder), QString::fromUtf8(row.text),
                                   QString::fromUtf8(row.binary))
                      .toStdString(),
                  "")
            << row.folder << " / " << row.text << " / " << row.binary;
}

// A floss range whose file is named in other scripts is registered, chosen,
// named in both kinds of project and kept by the settings: every road finds
// the one file.
TEST_F(NamesInAnyScriptTest, AFlossRangeOfAnyNameIsFoundEverywhere)
{
    const QString folder = Folder(QString::fromUtf8("糸の色"));
    const QString base = folder + "/" + QString::fromUtf8("Нити שלום 糸");
    {
        QFile range(base + ".csv");
        ASSERT_TRUE(range.open(QIODevice::WriteOnly));
        range.write("# DO NOT DELETE THIS LINE Short Title=Mine\r\n1,Red,200,10,10,657096,Comment\r\n"
                    "2,Blue,10,12,190,12455946,Comment\r\n");
    }
    // The range menu's item of a range number, the menu opened as the user opens it.
    const auto rangeItem = [this](int tag) -> QAction* {
        emit form->ChooseRangeMenu->aboutToShow();
        for (QAction* a : form->ChooseRangeMenu->actions())
            if (a->property("Tag").toInt() == tag)
                return a;
        return nullptr;
    };
    const auto expectRangeLoaded = [this, &base] {
        ASSERT_EQ(form->Catalogue.RangeFiles.size(), 4u);
        EXPECT_EQ(platform::QPath(form->Catalogue.RangeFiles[3]), base);
        EXPECT_EQ(form->Catalogue.CurrentRange, 3);
        EXPECT_EQ(form->Catalogue.RangeTitle, "Mine");
        EXPECT_EQ(form->Catalogue.RangeThreads.size(), 2u);
        EXPECT_TRUE(dialogs.messages().empty()) << dialogs.messages()[0].Text.toStdString();
    };

    // Register Floss Range: the file chosen, the register dialog's OK.
    form->SystemDialogues = true;
    dialogs.OpenFile(base + ".csv");
    dialogs.Modal([](QDialog& d) {
        auto& reg = dynamic_cast<TAddThreadRangeForm&>(d);
        EXPECT_EQ(reg.Threads.size(), 2u);
        reg.ThreadName->setText("My Threads");
        reg.OKButton->click();
        return reg.result();
    });
    form->AddFlossRange1->trigger();
    EXPECT_TRUE(QFileInfo(base + "Blend.csv").isFile());
    QAction* registered = rangeItem(3);
    ASSERT_NE(registered, nullptr);
    EXPECT_EQ(registered->text(), "My Threads");
    EXPECT_EQ(registered->statusTip(), "Open Floss defined by '" + base + ".csv'");
    registered->trigger();
    expectRangeLoaded();
    form->ChartModified = false;   // nothing of the user's to keep

    Photograph(0).Image().save(folder + "/Aqua.jpg");
    OpenPhotograph(folder + "/Aqua.jpg");
    FileCommand(form->SaveChartImageAsItem, folder + "/chart");
    FileCommand(form->SaveProjectFile1, folder + "/chart");
    ASSERT_TRUE(dialogs.messages().empty()) << dialogs.messages()[0].Text.toStdString();

    // A new start reads the range back from the settings.
    form = std::make_unique<TPlanForm>();
    expectRangeLoaded();

    for (const char* project : {".bs", ".bsb"}) {
        SCOPED_TRACE(project);
        form = std::make_unique<TPlanForm>();
        rangeItem(0)->trigger();
        ASSERT_EQ(form->Catalogue.CurrentRange, 0);
        form->ChartModified = false;   // nothing of the user's to keep
        ScriptOpenProject(dialogs, folder + "/chart" + project);
        form->SystemDialogues = false;
        form->OpenProjectFileItem->trigger();
        expectRangeLoaded();
    }
}

// Two range files whose names differ only in letter case are two ranges:
// a copy of the one registered may be saved under the other's name, and each
// is registered, listed and chosen with its own colours.
TEST_F(NamesInAnyScriptTest, TwoRangesWhoseNamesDifferInCaseAreTwoRanges)
{
    const QString folder = Folder("ranges");
    const QString upper = folder + QString::fromUtf8("/Ρόδο"), lower = folder + QString::fromUtf8("/ρόδο");
    WriteRange(upper + ".csv", 200);
    dialogs.AllowMessages();
    Register(upper + ".csv", "Anchor Roses");
    ASSERT_TRUE(dialogs.messages().empty()) << dialogs.messages()[0].Text.toStdString();
    // Copy A Range, Save Thread List As the other case: another file.
    EXPECT_EQ(CopyRange(upper + ".csv", lower), QStringList());
    ASSERT_TRUE(QFileInfo(lower + ".csv").isFile());
    WriteRange(lower + ".csv", 120);   // the user's own colours
    dialogs.clear();
    Register(lower + ".csv", "My Roses");
    EXPECT_TRUE(dialogs.messages().empty()) << dialogs.messages()[0].Text.toStdString();
    const platform::IniFile ini(platform::SettingsFilePath());
    EXPECT_EQ(ini.ReadInteger("ThreadSettings", "NumberofRanges", 0), 5);
    EXPECT_EQ(platform::QPath(platform::PathFromStored(ini.ReadString("ThreadSettings", "RangeFilename3", ""))), upper);
    EXPECT_EQ(platform::QPath(platform::PathFromStored(ini.ReadString("ThreadSettings", "RangeFilename4", ""))), lower);
    EXPECT_EQ(RegisteredTitles(), (QStringList{"Anchor Roses", "My Roses"}));
    for (const auto& [tag, red] : {std::pair{3, 200}, std::pair{4, 120}}) {
        SCOPED_TRACE(tag);
        ChooseRange(tag);
        ASSERT_EQ(form->Catalogue.CurrentRange, tag);
        ASSERT_FALSE(form->Catalogue.RangeThreads.empty());
        EXPECT_EQ(form->Catalogue.RangeThreads[0].Red, red);
    }
}

// A settings file or project written where letter case is not told apart
// names its files in another case: the one file of that name is found.
TEST_F(NamesInAnyScriptTest, AStoredNameInAnotherCaseFindsItsOneFile)
{
    const QString folder = Folder(QString::fromUtf8("Νήματα"));
    WriteRange(folder + QString::fromUtf8("/Νήμα.csv"), 150);
    dialogs.AllowMessages();
    Register(folder + QString::fromUtf8("/Νήμα.csv"), "Threads");
    ASSERT_TRUE(dialogs.messages().empty()) << dialogs.messages()[0].Text.toStdString();
    {
        platform::IniFile ini(platform::SettingsFilePath());
        ini.WriteInteger("ThreadSettings", "CurrentRange", 3);
        ini.WriteString("ThreadSettings", "RangeFilename3",
                        platform::StoredPath(platform::Utf8Path(root.path() + QString::fromUtf8("/νήματα/ΝΉΜΑ"))));
    }
    form = std::make_unique<TPlanForm>();
    EXPECT_TRUE(dialogs.messages().empty()) << dialogs.messages()[0].Text.toStdString();
    ASSERT_EQ(form->Catalogue.CurrentRange, 3);
    ASSERT_FALSE(form->Catalogue.RangeThreads.empty());
    EXPECT_EQ(form->Catalogue.RangeThreads[0].Red, 150);

    // A text project whose high-resolution picture was renamed to another case.
    Photograph(0).Image().save(folder + "/Aqua.jpg");
    OpenPhotograph(folder + "/Aqua.jpg");
    const platform::Bitmap highRes = form->HighResPicture;
    FileCommand(form->SaveChartImageAsItem, folder + QString::fromUtf8("/Κήπος"));
    ASSERT_TRUE(QFile::rename(folder + QString::fromUtf8("/Κήπος High Res.bmp"),
                              folder + QString::fromUtf8("/ΚΉΠΟΣ HIGH RES.bmp")));
    ReopenProject(folder + QString::fromUtf8("/Κήπος.bs"));
    EXPECT_TRUE(dialogs.messages().empty()) << dialogs.messages()[0].Text.toStdString();
    EXPECT_EQ(form->HighResPicture, highRes);
}

// A name pasted with a line break into a save dialog is refused with the
// reason before anything is written; a picture the user already has under
// such a name opens, and a text project that would have to name such a file
// says so and is not written, while the binary project keeps the name.
TEST_F(NamesInAnyScriptTest, ANameWithALineBreakIsRefusedAndAFileOfSuchANameOpens)
{
    const QString folder = Folder("charts");
    const QString broken = QString::fromUtf8("تطريز\n٢٠٢٧ Plan");
    Photograph(0).Image().save(folder + "/" + broken + ".jpg");
    dialogs.AllowMessages();
    OpenPhotograph(folder + "/" + broken + ".jpg");
    ASSERT_FALSE(form->HighResPicture.Empty());
    ASSERT_TRUE(dialogs.messages().empty()) << dialogs.messages()[0].Text.toStdString();
    const auto before = FilesInFolder(folder);
    for (QAction* save : {form->SaveChartImageAsItem, form->SaveProjectFile1, form->SaveHighResImage1}) {
        SCOPED_TRACE(save->text().toStdString());
        dialogs.clear();
        FileCommand(save, folder + "/" + broken);
        ASSERT_EQ(dialogs.messages().size(), 1u);
        EXPECT_TRUE(dialogs.messages()[0].Text.startsWith("The file name holds a line break"))
            << dialogs.messages()[0].Text.toStdString();
    }
    EXPECT_EQ(FilesInFolder(folder), before);

    // The mock-up's fabric picture is the user's file of such a name.
    const QString fabric = folder + "/" + QString::fromUtf8("Linen\tcream.bmp");
    platform::Bitmap linen(30, 20);
    linen.Fill(0x336699);
    linen.SaveToFile(fabric);
    form->Stitching.FabricPictureFile = platform::Utf8Path(fabric);
    dialogs.clear();
    FileCommand(form->SaveChartImageAsItem, folder + "/Plan");
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(dialogs.messages()[0].Text.contains("The text project cannot name the file"))
        << dialogs.messages()[0].Text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder + "/Plan.bmp"));
    EXPECT_FALSE(QFileInfo::exists(folder + "/Plan.bs"));
    dialogs.clear();
    FileCommand(form->SaveProjectFile1, folder + "/Plan");
    EXPECT_TRUE(dialogs.messages().empty()) << dialogs.messages()[0].Text.toStdString();
    ReopenProject(folder + "/Plan.bsb");
    EXPECT_EQ(platform::QPath(form->Stitching.FabricPictureFile), fabric);
}

// A name whose files pass a name's 255 bytes (" High Res.bmp" after 246
// bytes) is refused by the save dialog, where the name can be changed,
// before anything is written.
TEST_F(NamesInAnyScriptTest, ANameWhoseFilesAreTooLongIsRefusedInTheDialog)
{
    const QString folder = Folder("charts");
    Photograph(0).Image().save(folder + "/Aqua.jpg");
    dialogs.AllowMessages();
    OpenPhotograph(folder + "/Aqua.jpg");
    const auto before = FilesInFolder(folder);
    dialogs.clear();
    FileCommand(form->SaveChartImageAsItem, folder + "/" + QString(246, 'a'));
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(dialogs.messages()[0].Text.startsWith("The file name is too long"))
        << dialogs.messages()[0].Text.toStdString();
    EXPECT_TRUE(dialogs.messages()[0].Text.contains(" High Res.bmp")) << dialogs.messages()[0].Text.toStdString();
    EXPECT_EQ(dialogs.messages()[0].Caption, "Save As");
    EXPECT_EQ(FilesInFolder(folder), before);
}

// The print job is titled with the chart's name as a user reads it: no dot
// in front (a file named after the job would be hidden), no control
// character (a print server refuses the title and prints "Untitled") and no
// line separator (a queue's list of jobs would break the title's line).
TEST_F(NamesInAnyScriptTest, ThePrintJobIsTitledWithTheChartsNameAsItReads)
{
    if (!platform::Printer().Virtual())
        GTEST_SKIP() << "a real printer is installed; no test jobs are sent to it";
    const QString folder = Folder("charts");
    const struct {
        const char* picture;
        const char* job;
    } rows[] = {
        {".dot chart", "dot chart reduced colours.bmp Chart Doc"},
        {"..\nLine\r\nbreak\tPlan", "Line break Plan reduced colours.bmp Chart Doc"},
        {"ลายปัก สีชมพู", "ลายปัก สีชมพู reduced colours.bmp Chart Doc"},
        {"Rosen\u2028Plan\u2029Mai", "Rosen Plan Mai reduced colours.bmp Chart Doc"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.picture);
        form = std::make_unique<TPlanForm>();
        dialogs.clear();
        const QString photo = folder + "/" + QString::fromUtf8(row.picture) + ".jpg";
        ASSERT_TRUE(Photograph(0).Image().save(photo));
        OpenPhotograph(photo);
        EXPECT_EQ(PrintedTitle().toStdString(), row.job);
    }
}

// A chart whose name is near the 255 bytes a name may take prints, on the
// virtual printer, to a file in the documents folder named after the job and
// shortened between letters so that the name fits, never over a file already
// there.
TEST_F(NamesInAnyScriptTest, ALongChartNamePrintsToAFileWhoseNameFits)
{
    if (!platform::Printer().Virtual())
        GTEST_SKIP() << "a real printer is installed; no test jobs are sent to it";
    const QString folder = Folder("charts");
    // 236 bytes of Greek: the chart "… reduced colours.bmp" and its job "… Chart Doc" pass 255.
    const QString name = QString(118, QChar(0x3B1));
    ASSERT_TRUE(Photograph(0).Image().save(folder + "/" + name + ".jpg"));
    dialogs.AllowMessages();
    OpenPhotograph(folder + "/" + name + ".jpg");
    dialogs.clear();
    const QDir documents(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    const QDir home = QDir::home();
    const QDir& out = documents.exists() ? documents : home;
    const auto jobs = [&out] { return out.entryList({"*.pdf"}, QDir::Files); };
    const QStringList before = jobs();
    for (int print = 1; print <= 2; ++print) {
        SCOPED_TRACE(print);
        platform::Printer().SetOutputFile(QString());
        dialogs.Modal([](QDialog& d) {
            auto& printout = dynamic_cast<TDefinePrintoutForm&>(d);
            for (QCheckBox* box : {printout.FrontSheet, printout.IndexPage, printout.ColourChart,
                                   printout.MonochromeChart, printout.BackStitches, printout.DetailedKey,
                                   printout.StitchesPerPage, printout.FabricDetails, printout.Mockup})
                box->setChecked(box == printout.FrontSheet);
            return int(platform::mrOk);
        });
        EXPECT_NO_THROW(form->PrintWholeChartDocument1->trigger());
        EXPECT_TRUE(dialogs.messages().empty()) << dialogs.messages().front().Text.toStdString();
        dialogs.clear();
        QStringList added = jobs();
        for (const QString& old : before)
            added.removeAll(old);
        ASSERT_EQ(added.size(), print);
        for (const QString& job : added) {
            EXPECT_LE(QFile::encodeName(job).size(), 255) << job.toStdString();
            EXPECT_TRUE(job.startsWith(QString(100, QChar(0x3B1)))) << job.toStdString();
        }
    }
    for (const QString& job : jobs())
        if (!before.contains(job))
            QFile::remove(out.filePath(job));
}

// Every box that names a range, a range's short title or the document
// refuses a line break, a tab or another control character, pasted or
// committed by an input method, with the reason shown beside it.
TEST_F(NamesInAnyScriptTest, EveryNameBoxRefusesControlCharacters)
{
    const QString pasted = QString::fromUtf8("تطريز\n٢٠٢٧ Plan");
    // The line and paragraph separators break the line wherever the text is
    // shown (the range menu, the key) as a line feed does; DEL and NEL are
    // control characters.
    const QStringList breaks = {pasted, QString::fromUtf8("Rosen\u2028Plan"), QString::fromUtf8("Rosen\u2029Plan"),
                                QString::fromUtf8("Rosen\u0085Plan"), QString::fromUtf8("Rosen\x7FPlan")};
    const QString folder = Folder("ranges");
    {
        // A range file without a short title: the register dialog asks for one.
        QFile range(folder + "/Mine.csv");
        ASSERT_TRUE(range.open(QIODevice::WriteOnly));
        range.write("1,Red,200,10,10,657096,Comment\r\n2,Blue,10,12,190,12455946,Comment\r\n");
    }
    form->SystemDialogues = true;
    dialogs.OpenFile(folder + "/Mine.csv");
    dialogs.Modal([&breaks](QDialog& d) {
        auto& reg = dynamic_cast<TAddThreadRangeForm&>(d);
        // (The short title's box takes six characters of a paste, the line break after them aside.)
        for (const QString& pasted : breaks)
            ExpectControlCharactersRefused(reg.ThreadName, pasted);
        ExpectControlCharactersRefused(reg.ShortThreadName, "\t");
        return int(platform::mrCancel);
    });
    form->AddFlossRange1->trigger();

    Photograph(0).Image().save(folder + "/Aqua.jpg");
    OpenPhotograph(folder + "/Aqua.jpg");
    dialogs.Modal([&breaks](QDialog& d) {
        auto& printout = dynamic_cast<TDefinePrintoutForm&>(d);
        for (QLineEdit* box : {printout.Title, printout.ImageCopyright, printout.ChartCopyright})
            for (const QString& pasted : breaks)
                ExpectControlCharactersRefused(box, pasted);
        return int(platform::mrCancel);
    });
    form->PrintWholeChartDocument1->trigger();
    dialogs.Modal([&pasted](QDialog& d) {
        auto& pdf = dynamic_cast<TDefinePDFForm&>(d);
        ExpectControlCharactersRefused(pdf.Title, pasted);
        return int(platform::mrCancel);
    });
    emit form->FileMenu->aboutToShow();
    form->SavePDFFile1->trigger();
}

}   // namespace test_NamesInAnyScript
