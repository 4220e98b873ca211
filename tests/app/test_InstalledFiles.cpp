// The installed program changes none of the files it ships: every road that
// changes one of them (Add Colour of Select Fabric Colour, the symbol
// commands, Save Block Library and Save Speciality Stitch Library of the
// image editor) writes the user's own copy in ~/.local/share/ChartCreator,
// made from the shipped file, and the program reads that copy from then on.
#include "app/StitchForm.h"
#include "editor/library/BlockLibraryStore.h"
#include "editor/library/StitchLibraryStore.h"
#include "editor/view/ImageEditor.h"
#include "platform/AppFolder.h"
#include "platform/Dialogs.h"
#include "symbols/AddSymbol.h"
#include "threads/AddThreadRange.h"
#include "threads/ObtainRGB.h"
#include "platform/IniFile.h"
#include "threads/FabricSelection.h"
#include "threads/FlossRangeFile.h"
#include "tests/support/ScriptedResponder.h"
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace test_InstalledFiles {

namespace {

std::map<QString, QByteArray> Files(const QString& folder)
{
    std::map<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        QFile file(folder + "/" + name);
        if (file.open(QIODevice::ReadOnly))
            files[name] = file.readAll();
    }
    return files;
}

// The program laid out as installed: the shipped data files in a folder of
// their own, the user's folders in a temporary home.
class InstalledFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const QString& name : QDir(CHART_RESOURCES).entryList({"*.csv"}, QDir::Files))
            QFile::copy(QString(CHART_RESOURCES) + "/" + name, shipped.filePath(name));
        config_ = qgetenv("XDG_CONFIG_HOME");
        data_ = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath("config")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath("data")));
        platform::SetInstalledDataFolder(shipped.path());
        before = Files(shipped.path());
    }
    void TearDown() override
    {
        platform::SetApplicationFolder(QString());
        qputenv("XDG_CONFIG_HOME", config_);
        qputenv("XDG_DATA_HOME", data_);
    }
    std::string Own(const QString& name) const
    {
        return (home.filePath("data") + "/ChartCreator/" + name).toStdString();
    }
    // The shipped files that differ from what was shipped, or are new.
    std::string ChangedShippedFiles() const
    {
        std::string changed;
        for (const auto& [name, bytes] : Files(shipped.path())) {
            const auto was = before.find(name);
            if (was == before.end() || was->second != bytes)
                changed += name.toStdString() + " ";
        }
        return changed;
    }

    QTemporaryDir shipped, home;
    std::map<QString, QByteArray> before;
    ScriptedResponder dialogs;

private:
    QByteArray config_, data_;
};

int FabricCount()
{
    TFabricSelectionForm form(nullptr);
    form.Threads = {ReadThreadLine("White,White,255,255,255,16777215")};
    form.LoadFabricColours();
    return int(form.Fabrics.size());
}

int BlockCount()
{
    TImageEditorForm editor(nullptr, nullptr);
    return int(editor.BlockLibraryFile.BlockLibrary.size());
}

int StitchCount()
{
    TImageEditorForm editor(nullptr, nullptr);
    return int(editor.StitchLibrary.SpecialityStitchLibrary.size());
}

int SymbolCount()
{
    TPlanForm form;
    return int(form.SymbolMap.size());
}

} // namespace

TEST_F(InstalledFiles, EveryChangeOfAShippedFileGoesToTheUsersOwnCopyWhichIsReadFromThenOn)
{
    struct Road {
        const char* File;
        std::function<int()> Count;   // the entries the program reads from the file
        std::function<void()> Change;
        int Added;                    // the entries the change adds (fewer than none: removes)
    };
    const Road roads[] = {
        {"background.csv", FabricCount,
         [] {
             TFabricSelectionForm form(nullptr);
             form.Threads = {ReadThreadLine("White,White,255,255,255,16777215")};
             form.LoadFabricColours();
             form.show();
             QTest::keyClicks(form.ColourNumber, "L1");
             QTest::keyClicks(form.ColourName, "Linen");
             QTest::mouseClick(form.AddColourButton, Qt::LeftButton);
         },
         1},
        {"SymbolToGlyphXRef.csv", SymbolCount,
         [this] {
             TPlanForm form;
             dialogs.Modal([](QDialog& d) {
                 dynamic_cast<TAddSymbolForm&>(d).ChosenSymbols = {{1, 90, "Courier New"}};
                 return int(platform::mrOk);
             });
             form.AddSymbols1Click();
         },
         1},
        {"BlockLibrary.csv", BlockCount,
         [] {
             TImageEditorForm editor(nullptr, nullptr);
             auto& library = editor.BlockLibraryFile;
             library.DeleteEntries({library.BlockLibrary.front().LibraryNumber});
             editor.MenuItem("SaveBlockLibrary1")->trigger();
         },
         -1},
        {"SpecialityStitches.csv", StitchCount,
         [] {
             TImageEditorForm editor(nullptr, nullptr);
             auto& library = editor.StitchLibrary;
             library.DeleteItems({library.SpecialityStitchLibrary.front().LibraryNumber});
             editor.MenuItem("SaveSpecialityStitchLibrary1")->trigger();
         },
         -1},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.File);
        const int shippedCount = road.Count();
        ASSERT_GT(shippedCount, 0);
        EXPECT_FALSE(QFile::exists(QString::fromStdString(Own(road.File))));
        road.Change();
        EXPECT_EQ(ChangedShippedFiles(), "");
        EXPECT_TRUE(QFile::exists(QString::fromStdString(Own(road.File))));
        EXPECT_EQ(platform::DataFile(road.File).toStdString(), Own(road.File));
        EXPECT_EQ(road.Count(), shippedCount + road.Added) << "the user's copy is read";
    }
    // The settings the symbol command writes are the user's too.
    EXPECT_TRUE(QFile::exists(home.filePath("config") + "/ChartCreator/ChartCreator.ini"));
}

// Register Floss Range given a range the program ships (the file itself,
// in the install) says that range is in the menu already and registers
// nothing: its blend file, which registering writes beside the range, is the
// install's, shared by every user of the program.
TEST_F(InstalledFiles, RegisteringASuppliedRangeWritesNothingOfTheInstall)
{
    for (const char* range : {"AnchorFloss.csv", "DMCCottonFloss.csv", "DMCMonochromeFloss.csv"}) {
        SCOPED_TRACE(range);
        TPlanForm form;
        form.SystemDialogues = true;
        dialogs.clear();
        dialogs.OpenFile(shipped.filePath(range));
        // Were the register dialog to open, its Register and Yes to replacing the blend file.
        dialogs.Modal([this](QDialog& d) {
            auto& reg = dynamic_cast<TAddThreadRangeForm&>(d);
            dialogs.Answer(platform::IDYES);
            reg.OKButton->click();
            return reg.result();
        });
        dialogs.AllowMessages();
        form.AddFlossRange1->trigger();
        dialogs.DropUnused();
        ASSERT_EQ(dialogs.messages().size(), 1u);
        EXPECT_TRUE(dialogs.messages()[0].Text.contains("supplied with the program"))
            << dialogs.messages()[0].Text.toStdString();
        EXPECT_EQ(ChangedShippedFiles(), "");
        EXPECT_EQ(form.Catalogue.RangeFiles.size(), 3u);
    }
}

// Copy A Range of a range the program ships reads it from the install and
// offers to save the copy among the user's documents under the same name,
// never in the install's folder, which is not the user's to write.
TEST_F(InstalledFiles, ACopyOfASuppliedRangeIsSavedAmongTheUsersDocuments)
{
    platform::IniFile(platform::SettingsFilePath()).WriteBool("InitialSettings", "SystemDialogues", true);
    TPlanForm form;
    dialogs.AllowMessages();
    dialogs.OpenFile(shipped.filePath("AnchorFloss.csv"));
    dialogs.Modal([this](QDialog& d) {
        auto& editor = dynamic_cast<TObtainRGBForm&>(d);
        dialogs.SaveFileAsProposed();
        editor.SaveAsItem->trigger();
        return int(platform::mrOk);
    });
    form.CopyARange1->trigger();
    EXPECT_TRUE(dialogs.messages().empty()) << dialogs.messages().front().Text.toStdString();
    QString proposed;
    for (const auto& shown : dialogs.shown())
        if (shown.Kind == "save")
            proposed = shown.Proposed;
    EXPECT_EQ(proposed.toStdString(), QDir(platform::DocumentFolder()).filePath("AnchorFloss.csv").toStdString());
    EXPECT_EQ(ChangedShippedFiles(), "");
    EXPECT_TRUE(QFile::remove(QDir(platform::DocumentFolder()).filePath("AnchorFloss.csv")));
}

} // namespace test_InstalledFiles
