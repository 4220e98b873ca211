// A file's name is kept whole in any script, from the dialog to the file
// system and in the projects that name pictures: the file written is the one
// named, no two names become one file, and a project reopens with its pictures
// wherever it lies.
#include "tests/app/WindowScripts.h"
#include "tests/support/FilesInFolder.h"
#include "tests/support/ScriptedResponder.h"
#include "tests/support/TempAppFolder.h"
#include "tests/support/VisualOrder.h"
#include "tests/support/WidgetInput.h"
#include "app/ImageDetails.h"
#include "app/StitchForm.h"
#include "conversion/ThreadConversion.h"
#include "document/DefinePDF.h"
#include "platform/Ansi.h"
#include "platform/PathText.h"
#include "platform/Printer.h"
#include "platform/SaveName.h"
#include "platform/Shell.h"
#include "project/OpenDialogue.h"
#include "threads/AddThreadRange.h"
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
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
    // what went wrong, or nothing when every file is the one named and each
    // project reopens with its pictures.
    QString SavedAndReopened(const QString& folderName, const QString& textName, const QString& binaryName)
    {
        form = std::make_unique<TPlanForm>();
        dialogs.clear();
        const QString folder = Folder(folderName);
        const QString photo = folder + "/" + textName + ".jpg";
        if (!Photograph(0).Image().save(photo))
            return "photograph not written";
        OpenPhotograph(photo);
        const platform::Bitmap chart = form->ChartPicture(), highRes = form->HighResPicture;
        if (highRes.Empty())
            return "no high-resolution picture";

        const auto before = FilesInFolder(folder);
        FileCommand(form->SaveChartImageAsItem, folder + "/" + textName);
        const QString text = Written(textName, "bmp");
        const QString textStem = text.chopped(4);
        const QStringList textFiles = {text, textStem + ".bs", textStem + " High Res.bmp"};
        FileCommand(form->SaveProjectFile1, folder + "/" + binaryName);
        const QString binary = Written(binaryName, "bsb");
        if (!dialogs.messages().empty())
            return "saving told: " + dialogs.messages().front().Text;

        const auto after = FilesInFolder(folder);
        for (const auto& [name, sum] : before)
            if (!after.count(name) || after.at(name) != sum)
                return "changed or removed: " + name;
        QStringList added;
        for (const auto& [name, sum] : after)
            if (!before.count(name))
                added << name;
        added.sort();
        QStringList expected = textFiles + QStringList{binary};
        expected.sort();
        if (added != expected)
            return "written: " + added.join(" | ") + "; expected: " + expected.join(" | ");

        for (const QString& project : {textStem + ".bs", binary}) {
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

// The pieces generated names are made of: letters of several scripts,
// combining marks and the decomposed forms they make, quotes, spaces and dots.
const char* const NamePieces[] = {
    "a", "Z", "7", "é", "ß", "ÿ", "Œ", "Ł", "ő", "ș", "Ω", "λ", "Ж", "щ", "ש", "ל", "ע", "ب", "ح", "٣",
    "日", "絵", "한", "🌼", "😀", "e\u0301", "\u0308", "\u05B8", "'", "\"", "«", "„", " ", ".", "-", "_",
};

QString GeneratedName(const std::vector<int>& pieces)
{
    QString name;
    for (int i : pieces)
        name += QString::fromUtf8(NamePieces[i]);
    return name;
}

rc::Gen<std::vector<int>> NameGen()
{
    return rc::gen::mapcat(rc::gen::inRange(1, 7), [](int length) {
        return rc::gen::container<std::vector<int>>(length, rc::gen::inRange(0, int(std::size(NamePieces))));
    });
}

} // namespace

// Generated names of charts and folders through the saves and opens of
// projects: Save Chart Image As writes the chart, its project and its
// high-resolution picture under the name typed, Save Project File the binary
// project under another; no other file of the folder changes, no two names
// become one file, and each project reopens with its pictures.
RC_GTEST_FIXTURE_PROP(NamesInAnyScriptTest, GeneratedNamesAreKeptWhole, ())
{
    const QString folderName = GeneratedName(*NameGen());
    const QString textName = GeneratedName(*NameGen());
    const QString binaryName = GeneratedName(*NameGen());
    const auto usable = [](const QString& name) {
        return !name.trimmed().isEmpty() && name != "." && name != "..";
    };
    RC_PRE(usable(folderName) && usable(textName) && usable(binaryName));
    RC_PRE(Written(textName, "bsb") != Written(binaryName, "bsb"));
    const auto ownKind = [](const QString& name) {
        for (const char* ext : {".bmp", ".bs", ".bsb", ".jpg"})
            if (name.endsWith(ext, Qt::CaseInsensitive))
                return true;
        return false;
    };
    RC_PRE(!ownKind(textName) && !ownKind(binaryName));
    RC_TAG(folderName.toStdString(), textName.toStdString(), binaryName.toStdString());
    const QString fault = SavedAndReopened(folderName, textName, binaryName);
    RC_ASSERT(fault.toStdString() == "");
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

}   // namespace test_NamesInAnyScript
