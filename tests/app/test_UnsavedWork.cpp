// Unsaved work is not lost: every command that replaces the chart asks the
// close prompt's question first, an empty project file beside a picture is
// refused, and a save that fails says which file and why.
#include "tests/app/WindowScripts.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ScriptedResponder.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TempAppFolder.h"
#include "app/StitchForm.h"
#include "app/Wizard.h"
#include "document/DefinePDF.h"
#include "editor/view/ImageEditor.h"
#include "platform/AppFolder.h"
#include "platform/Clipboard.h"
#include "platform/IniFile.h"
#include "platform/Shell.h"
#include "project/OpenDialogue.h"
#include "project/OpenImageDialogue.h"
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Open Chart Image with the system's dialog (the settings read as a chart
// opens may choose the program's own).
void TriggerOpen(TPlanForm& form)
{
    form.SystemDialogues = true;
    form.OpenChartImageItem->trigger();
}

// Open Project File with the program's own dialogue.
void OpenProject(TPlanForm& form)
{
    form.SystemDialogues = false;
    form.OpenProjectFileItem->trigger();
}

// What the user sees of the chart and what the settings file holds.
struct Snapshot {
    platform::Bitmap Picture;
    std::vector<std::string> Key;
    QString Title, FabricCount, ChartCount;
    std::string ChartFileName;
    int32_t Range = 0, Fabric = 0;
    bool ChartModified = false, ProjectModified = false;
    QByteArray Settings;

    bool operator==(const Snapshot&) const = default;
};

class UnsavedWorkTest : public ::testing::Test {
public:   // the command table below drives the fixture
    void SetUp() override
    {
        platform::SetOpenDocumentHook([](const QString&) { return true; });
        MakePicture("other.png", 9, 7, 1);
        form = std::make_unique<TPlanForm>();
    }
    void TearDown() override { platform::SetOpenDocumentHook(nullptr); }

    // A picture of fabric with a line of the range's thread `thread`.
    void MakePicture(const QString& name, int width, int height, size_t thread)
    {
        TPlanForm colours;
        platform::Bitmap b(width, height);
        b.Fill(colours.Catalogue.FabricColours.at(0).Colour);
        for (int x = 0; x < width; ++x)
            b.SetPixel(x, 1, colours.Catalogue.RangeThreads.at(thread).Colour);
        b.Image().save(folder.file(name));
    }

    // The chart garden.png, opened and converted: it counts as changed.
    void OpenChart()
    {
        MakePicture("garden.png", 12, 8, 0);
        dialogs.OpenFile(folder.file("garden.png"));
        TriggerOpen(*form);
        ASSERT_EQ(form->windowTitle(), "garden.bmp");
    }

    Snapshot Take() const
    {
        Snapshot s{form->ChartPicture(),
                   {},
                   form->windowTitle(),
                   form->FabricCountComboBox->currentText(),
                   form->ChartCountComboBox->currentText(),
                   form->ChartFileName,
                   form->Catalogue.CurrentRange,
                   form->Catalogue.SelectedFabric.Colour,
                   form->ChartModified,
                   form->ProjectModified,
                   Bytes(platform::SettingsFilePath())};
        for (const auto& entry : form->UsedThreads)
            s.Key.push_back(entry.Number);
        return s;
    }

    // Open Project File through the program's own dialogue.
    void ChooseProject(const QString& path)
    {
        ScriptOpenProject(dialogs, path);
    }

    // The picture opened has no file of the chart's own: the chart is new, named by its title.
    // The chart opened is the picture: the question names it.
    QString Question() const { return "Save changes to '" + folder.file("garden") + "'?"; }

    TempAppFolder folder{true};
    ScriptedResponder dialogs;
    std::unique_ptr<TPlanForm> form;
};

// A command that replaces the chart: what it shows before the question (the
// wizard), what it shows after a No, how it is started, and the chart's size after it.
struct ReplacingCommand {
    const char* Name;
    std::function<void(UnsavedWorkTest&, ScriptedResponder&)> Before, After;
    std::function<void(TPlanForm&)> Start;
    int Width;
};

} // namespace

TEST_F(UnsavedWorkTest, EveryCommandThatReplacesTheChartAsksFirst)
{
    // Another chart, kept as a binary project.
    MakePicture("stored.png", 5, 4, 2);
    dialogs.OpenFile(folder.file("stored.png"));
    TriggerOpen(*form);
    emit form->FileMenu->aboutToShow();
    dialogs.SaveFile(folder.file("stored.bsb"));
    form->SaveProjectFile1->trigger();
    platform::Bitmap(6, 3).SaveToFile(folder.file("text.bmp"));
    folder.write("text.bs", {"Title,Text Project"});
    platform::Bitmap pasted(11, 2);
    pasted.Fill(form->Catalogue.RangeThreads.at(3).Colour);
    const auto none = [](UnsavedWorkTest&, ScriptedResponder&) {};

    const ReplacingCommand commands[] = {
        {"Open Chart Image", none,
         [](UnsavedWorkTest& t, ScriptedResponder& d) { d.OpenFile(t.folder.file("other.png")); }, TriggerOpen, 9},
        {"Open Chart Image with the picture dialogue", none,
         [](UnsavedWorkTest& t, ScriptedResponder& d) {
             const QString path = t.folder.file("other.png");
             d.Modal([path](QDialog& dialog) {
                 auto& dialogue = dynamic_cast<TOpenImageDialogueForm&>(dialog);
                 dialogue.ApplyFilePath(path);
                 return int(platform::mrOk);
             });
         },
         [](TPlanForm& f) {
             f.SystemDialogues = false;
             f.OpenChartImageItem->trigger();
         },
         9},
        {"Open Project File, text", none,
         [](UnsavedWorkTest& t, ScriptedResponder&) { t.ChooseProject(t.folder.file("text.bs")); }, OpenProject, 6},
        {"Open Project File, binary", none,
         [](UnsavedWorkTest& t, ScriptedResponder&) { t.ChooseProject(t.folder.file("stored.bsb")); }, OpenProject, 5},
        {"New", none,
         [](UnsavedWorkTest&, ScriptedResponder& d) { ScriptNewImage(d, "3", "3"); },
         [](TPlanForm& f) { f.New1->trigger(); }, 3},
        {"Paste", none, none, [](TPlanForm& f) { f.PasteChartImageItem->trigger(); }, 11},
        {"Opening wizard, Paste an Image",
         [](UnsavedWorkTest&, ScriptedResponder& d) {
             d.Modal([](QDialog& dialog) {
                 auto& wizard = dynamic_cast<TWizardForm&>(dialog);
                 wizard.PasteImageButton->click();
                 return wizard.result();
             });
         },
         none,
         [](TPlanForm& f) {
             f.FormActivateAttached = true;
             QEvent activate(QEvent::WindowActivate);
             QCoreApplication::sendEvent(&f, &activate);
             QCoreApplication::processEvents();
         },
         11},
    };
    for (const ReplacingCommand& c : commands) {
        SCOPED_TRACE(c.Name);
        form = std::make_unique<TPlanForm>();
        // The wizard writes its own check box's state as it closes.
        platform::IniFile(platform::SettingsFilePath()).WriteBool("InitialSettings", "OpeningWizard", true);
        form->OpeningWizard = true;
        OpenChart();
        ASSERT_TRUE(platform::ClipboardSetBitmap(pasted));
        ASSERT_TRUE(form->ChartModified);
        const Snapshot before = Take();

        // Cancel: nothing changes, nothing is written.
        dialogs.clear();
        c.Before(*this, dialogs);
        dialogs.Answer(platform::IDCANCEL);
        c.Start(*form);
        ASSERT_FALSE(dialogs.messages().empty());
        EXPECT_EQ(dialogs.messages()[0].Text, Question());
        EXPECT_EQ(dialogs.messages()[0].Caption, "Confirm");
        EXPECT_EQ(dialogs.messages()[0].Flags, unsigned(platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION));
        EXPECT_TRUE(Take() == before);
        EXPECT_EQ(form->windowTitle(), before.Title);

        // No: the command goes on without saving.
        c.Before(*this, dialogs);
        dialogs.Answer(platform::IDNO);
        c.After(*this, dialogs);
        c.Start(*form);
        EXPECT_EQ(form->ChartPicture().Width(), c.Width);
        EXPECT_FALSE(QFileInfo::exists(folder.file("garden.bmp")));
    }
}

TEST_F(UnsavedWorkTest, YesSavesFirstAndAFailedSaveStopsTheCommand)
{
    OpenChart();
    const platform::Bitmap garden = form->ChartPicture();
    // The project's name is taken by a folder: the save fails, the chart stays.
    form->ProjectModified = true;
    QDir(folder.path()).mkdir("garden.bs");
    const Snapshot before = Take();
    // The photograph's chart has no file yet: Yes asks where it goes.
    dialogs.Answer(platform::IDYES).SaveFile(folder.file("garden.bmp")).Answer(platform::IDOK);
    TriggerOpen(*form);
    ASSERT_EQ(dialogs.messages().size(), 2u);
    EXPECT_TRUE(dialogs.messages()[1].Text.contains(folder.file("garden.bs"))) << dialogs.messages()[1].Text.toStdString();
    EXPECT_TRUE(Take() == before);

    QDir(folder.path()).rmdir("garden.bs");
    dialogs.clear();
    dialogs.Answer(platform::IDYES).SaveFile(folder.file("garden.bmp")).OpenFile(folder.file("other.png"));
    TriggerOpen(*form);
    platform::Bitmap saved;
    saved.LoadFromFile(folder.file("garden.bmp"));
    EXPECT_EQ(saved, garden);
    EXPECT_TRUE(QFileInfo(folder.file("garden.bs")).isFile());
    EXPECT_EQ(form->windowTitle(), "other.bmp");

    // Nothing changed: no question.
    form->ChartModified = form->ProjectModified = false;
    dialogs.clear();
    dialogs.OpenFile(folder.file("garden.png"));
    TriggerOpen(*form);
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_EQ(form->windowTitle(), "garden.bmp");
}

// An empty ".bs" is no project: opened as the project it is refused and
// nothing changes; beside a picture it is left alone and the picture opens
// as a picture without a project.
TEST_F(UnsavedWorkTest, AnEmptyProjectFileIsNoProject)
{
    OpenChart();
    form->ChartModified = form->ProjectModified = false;   // as after a save
    form->FabricCountComboBox->setCurrentIndex(form->FabricCountComboBox->findText("18"));
    QFile(folder.file("other.bs")).open(QIODevice::WriteOnly);
    const Snapshot before = Take();
    dialogs.clear();
    ChooseProject(folder.file("other.bs"));
    dialogs.Answer(platform::IDOK);
    form->SystemDialogues = false;
    form->OpenProjectFileItem->trigger();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    const QString text = dialogs.messages()[0].Text;
    EXPECT_TRUE(text.contains(folder.file("other.bs")) && text.contains("empty")) << text.toStdString();
    Snapshot after = Take();
    after.Settings = before.Settings;   // the open dialogue remembers its last file
    EXPECT_TRUE(after == before);
    EXPECT_EQ(form->FabricCountComboBox->currentText(), "18");

    MakePicture("other.png", 12, 8, 0);
    dialogs.clear();
    dialogs.OpenFile(folder.file("other.png"));
    TriggerOpen(*form);
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_EQ(form->windowTitle(), "other.bmp");
    EXPECT_EQ(QFileInfo(folder.file("other.bs")).size(), 0);
    EXPECT_TRUE(form->OwnFiles.empty());
}

// Every save of the window on a full disk and on a read-only file system
// says which file could not be written and why, and only why.
TEST_F(UnsavedWorkTest, AFailedSaveNamesTheFileAndTheReason)
{
    SmallDisk full, readOnly;
    if (!full.Mounted() || !readOnly.Mounted())
        GTEST_SKIP() << "Mounting a small file system needs root.";
    full.Fill();
    ASSERT_TRUE(readOnly.MakeReadOnly());
    OpenChart();
    form->HighResPicture = platform::Bitmap(4, 4);

    // Each save scripts its dialogs for the file given; `Trigger` starts it.
    struct Save {
        const char* Name;
        const char* File;   // the file the message names
        std::function<void(const QString& file)> Script;
        std::function<void()> Trigger;
    };
    const auto saveAs = [this](const QString& f) { dialogs.SaveFile(f); };
    const Save saves[] = {
        {"Save Chart Image As", "Roses.bmp", saveAs, [this] { form->SaveChartImageAsItem->trigger(); }},
        {"Save Project File, binary", "Roses.bsb", saveAs, [this] { form->SaveProjectFile1->trigger(); }},
        {"Save Project File, text", "Roses.bmp",
         [this](const QString& f) { dialogs.SaveFile(QString(f).replace(".bmp", ".bs")); },
         [this] { form->SaveProjectFile1->trigger(); }},
        {"Save PDF File", "Roses.pdf",
         [this](const QString& f) {
             dialogs.Modal([](QDialog&) { return int(platform::mrOk); });
             dialogs.SaveFile(f);
         },
         [this] { form->SavePDFFile1->trigger(); }},
        {"Save High Res. Image", "Roses High.bmp", saveAs, [this] { form->SaveHighResImage1->trigger(); }},
        {"Save Chart Sheet XRef Image", "Roses Plan Index.bmp", saveAs, [this] { form->PageIndexSaveItem->trigger(); }},
        {"Close prompt, Yes", "Roses.bmp",
         [this](const QString& f) {
             // The chart was saved there before: Yes saves it there again.
             form->ChartFileName = f.toStdString();
             form->OwnFiles = {{f.toStdString(), OwnFileRole::ChartPicture}};
             form->ChartModified = true;
             dialogs.Answer(platform::IDYES);
         },
         [this] { form->close(); }},
    };
    for (const auto& [disk, reason] : {std::pair<const SmallDisk*, QString>{&full, "The disk is full."},
                                       std::pair<const SmallDisk*, QString>{&readOnly, "The file system is read-only."}}) {
        for (const Save& s : saves) {
            SCOPED_TRACE(std::string(s.Name) + ": " + reason.toStdString());
            emit form->FileMenu->aboutToShow();
            dialogs.clear();
            s.Script(disk->file(s.File));
            dialogs.Answer(platform::IDOK);
            s.Trigger();
            ASSERT_FALSE(dialogs.messages().empty());
            const QString text = dialogs.messages().back().Text;
            EXPECT_TRUE(text.contains(disk->file(s.File))) << text.toStdString();
            EXPECT_TRUE(text.contains(reason)) << text.toStdString();
            // The disk's room, not the file's permissions, is what a full disk lacks.
            if (disk == &full) {
                EXPECT_FALSE(text.contains("permission")) << text.toStdString();
            }
        }
    }
    form->ChartModified = form->ProjectModified = false;
}

TEST_F(UnsavedWorkTest, TheQuestionNamesTheBinaryProjectAYesWrites)
{
    // A chart kept as a binary project, and a copy of it under another name.
    OpenChart();
    dialogs.SaveFile(folder.file("lb.bsb"));
    form->SaveProjectFile1->trigger();
    ASSERT_TRUE(QFile::copy(folder.file("lb.bsb"), folder.file("moved.bsb")));
    const QByteArray stored = Bytes(folder.file("lb.bsb"));

    const struct {
        const char* Change;
        std::function<void(TPlanForm&)> Make;
        QString Question;
    } cases[] = {
        {"the project changed", [](TPlanForm& f) { f.MultiplesofTenCheckBox->click(); },
         "Save changes to " + folder.file("moved.bsb") + " Project?"},
        {"the chart changed", [](TPlanForm& f) { f.Background->click(); },
         "Save changes to '" + folder.file("moved") + "'?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Change);
        form = std::make_unique<TPlanForm>();
        ChooseProject(folder.file("moved.bsb"));
        OpenProject(*form);
        ASSERT_EQ(form->windowTitle(), "Project: moved");   // the file opened, not the name stored in it
        c.Make(*form);
        dialogs.clear();
        dialogs.Answer(platform::IDCANCEL);
        TriggerOpen(*form);
        ASSERT_EQ(dialogs.messages().size(), 1u);
        EXPECT_EQ(dialogs.messages()[0].Text.toStdString(), c.Question.toStdString());

        // Yes writes the project the question named, and no other.
        const QByteArray before = Bytes(folder.file("moved.bsb"));
        dialogs.Answer(platform::IDYES).OpenFile(folder.file("other.png"));
        TriggerOpen(*form);
        EXPECT_NE(Bytes(folder.file("moved.bsb")), before);
        EXPECT_EQ(Bytes(folder.file("lb.bsb")), stored);
        EXPECT_EQ(form->windowTitle(), "other.bmp");
    }
}
