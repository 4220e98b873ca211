// The installed program changes none of the files it ships: every road that
// changes one of them (Add Colour of Select Fabric Colour, the symbol
// commands, Save Block Library and Save Speciality Stitch Library of the
// image editor) writes the user's own file in ~/.local/share/chartcreator-user,
// and the program reads it from then on: the fabric colours the user added
// after the shipped ones, the other files as the user's own copy. A write
// the user's folders refuse says which file and why.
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
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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
        return (home.filePath("data") + "/chartcreator-user/" + name).toStdString();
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

// The user's fabric colours are the ones the user added, read after the
// shipped ones: colours an upgrade ships arrive, and the user's stay.
TEST_F(InstalledFiles, TheUsersFabricColoursStandBesideTheShippedOnesThroughAnUpgrade)
{
    const int shippedCount = FabricCount();
    {
        TFabricSelectionForm form(nullptr);
        form.Threads = {ReadThreadLine("White,White,255,255,255,16777215")};
        form.LoadFabricColours();
        form.show();
        QTest::keyClicks(form.ColourNumber, "L1");
        QTest::keyClicks(form.ColourName, "Linen");
        QTest::mouseClick(form.AddColourButton, Qt::LeftButton);
    }
    QFile own(QString::fromStdString(Own("background.csv")));
    ASSERT_TRUE(own.open(QIODevice::ReadOnly));
    const QByteArray ownLines = own.readAll();
    EXPECT_TRUE(ownLines.startsWith("L1,Linen,") && ownLines.count('\n') == 1)
        << "the user's file holds the user's colour alone: " << ownLines.constData();
    own.close();

    // An upgrade ships one more colour.
    QFile shippedFile(shipped.filePath("background.csv"));
    ASSERT_TRUE(shippedFile.open(QIODevice::Append));
    shippedFile.write("Ecru,Ecru,240,234,218\r\n");
    shippedFile.close();
    before = Files(shipped.path());
    TFabricSelectionForm form(nullptr);
    form.Threads = {ReadThreadLine("White,White,255,255,255,16777215")};
    form.LoadFabricColours();
    ASSERT_EQ(int(form.Fabrics.size()), shippedCount + 2);
    EXPECT_EQ(form.Fabrics[size_t(shippedCount)].Number, "Ecru");
    EXPECT_EQ(form.Fabrics.back().Number, "L1");
}

// The block and speciality-stitch libraries the user changed are the
// shipped ones with the user's changes laid over them: an entry the user
// removed stays removed, the user's own stay, and the entries a new version
// ships arrive. A whole copy an earlier version made adds only its own.
TEST_F(InstalledFiles, TheUsersLibraryChangesStandOverTheShippedLibrariesThroughAnUpgrade)
{
    struct Library {
        const char* File;
        std::function<std::vector<std::string>()> Names;   // as the editor reads them
        std::function<void(TImageEditorForm&)> RemoveFirstAndAddOne;
        const char* SaveItem;
        QByteArray Shipped;   // the entry an upgrade ships
        const char* ShippedName;
    };
    const Library libraries[] = {
        {"BlockLibrary.csv",
         [] {
             TImageEditorForm editor(nullptr, nullptr);
             std::vector<std::string> names;
             for (const blocklibrary& e : editor.BlockLibraryFile.BlockLibrary)
                 names.push_back(e.Name);
             return names;
         },
         [](TImageEditorForm& editor) {
             auto& library = editor.BlockLibraryFile;
             library.DeleteEntries({library.BlockLibrary.front().LibraryNumber});
             blockitem dot;
             dot.Points = {{0, 0, 0, 0, 0x0000FF, false}};
             library.AddEntry(0, "Mine", dot, {0, 0, 1, 1}, [](int32_t) { return true; });
         },
         "SaveBlockLibrary1", "Block,6,0,New Heart,0,0,0,1,1,1,(0,0,3877831),\r\n", "New Heart"},
        {"SpecialityStitches.csv",
         [] {
             TImageEditorForm editor(nullptr, nullptr);
             std::vector<std::string> names;
             for (const librarydata& e : editor.StitchLibrary.SpecialityStitchLibrary)
                 names.push_back(e.Name);
             return names;
         },
         [](TImageEditorForm& editor) {
             auto& library = editor.StitchLibrary;
             library.DeleteItems({library.SpecialityStitchLibrary.front().LibraryNumber});
             librarydata mine = library.SpecialityStitchLibrary.front();
             library.AddItem(mine, 0, "Mine");
         },
         "SaveSpecialityStitchLibrary1", "Stitch,6,0,New Star,1,1,0,0,2,2,(0,0,1,1,1,4245759),\r\n", "New Star"},
    };
    for (const Library& library : libraries) {
        SCOPED_TRACE(library.File);
        const std::vector<std::string> shippedNames = library.Names();
        ASSERT_GE(shippedNames.size(), 2u);
        {
            TImageEditorForm editor(nullptr, nullptr);
            library.RemoveFirstAndAddOne(editor);
            editor.MenuItem(library.SaveItem)->trigger();
        }
        QFile own(QString::fromStdString(Own(library.File)));
        ASSERT_TRUE(own.open(QIODevice::ReadOnly));
        const QByteArray ownText = own.readAll();
        own.close();
        EXPECT_EQ(ownText.count("\nBlock,") + ownText.count("\nStitch,"), 1) << "the user's own entry alone";

        std::vector<std::string> expected(shippedNames.begin() + 1, shippedNames.end());
        expected.push_back("Mine");
        EXPECT_EQ(library.Names(), expected);

        // An upgrade ships one more entry, numbered as the user's own is.
        QFile shippedFile(shipped.filePath(library.File));
        ASSERT_TRUE(shippedFile.open(QIODevice::Append));
        shippedFile.write(library.Shipped);
        shippedFile.close();
        before = Files(shipped.path());
        expected.insert(expected.end() - 1, library.ShippedName);
        EXPECT_EQ(library.Names(), expected);

        // A whole copy of the library of old, with one of the user's own.
        QFile copy(QString::fromStdString(Own(library.File)));
        ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
        QFile original(QString(CHART_RESOURCES) + "/" + library.File);
        ASSERT_TRUE(original.open(QIODevice::ReadOnly));
        const QByteArray mine = ownText.mid(ownText.indexOf("\nBlock,") >= 0 ? ownText.indexOf("\nBlock,")
                                                                             : ownText.indexOf("\nStitch,"));
        copy.write(original.readAll() + mine.left(mine.indexOf('\n', 1) + 1).mid(1));
        copy.close();
        std::vector<std::string> all = shippedNames;
        all.push_back(library.ShippedName);
        all.push_back("Mine");
        EXPECT_EQ(library.Names(), all);
        EXPECT_EQ(ChangedShippedFiles(), "");
    }
}

// Earlier versions kept the user's data in ~/.local/share/ChartCreator, which
// installed into ~/.local differs from the shipped share/chartcreator only in
// letter case. Its files move to the user's folder of today when the program
// first looks: a whole copy of the shipped fabric colours adds only the
// user's own, and a file found in both folders is kept in both.
TEST_F(InstalledFiles, TheUsersDataOfEarlierVersionsMovesToAFolderThatCannotMeetTheShippedOne)
{
    EXPECT_NE(QFileInfo(platform::UserDataFolder()).fileName().toLower(), "chartcreator");
    const int shippedCount = FabricCount();
    const QString earlier = home.filePath("data") + "/ChartCreator";
    ASSERT_TRUE(QDir().mkpath(earlier));
    ASSERT_TRUE(QFile::copy(shipped.filePath("background.csv"), earlier + "/background.csv"));
    QFile fabrics(earlier + "/background.csv");
    ASSERT_TRUE(fabrics.open(QIODevice::Append));
    fabrics.write("Mine,My Linen,250,240,230\r\n");
    fabrics.close();
    QFile symbols(earlier + "/SymbolToGlyphXRef.csv");
    ASSERT_TRUE(symbols.open(QIODevice::WriteOnly));
    symbols.write("the user's symbols\r\n");
    symbols.close();

    ASSERT_EQ(FabricCount(), shippedCount + 1);
    EXPECT_FALSE(QFileInfo::exists(earlier)) << "every file moved";
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(Own("background.csv"))));
    QFile moved(QString::fromStdString(Own("SymbolToGlyphXRef.csv")));
    ASSERT_TRUE(moved.open(QIODevice::ReadOnly));
    EXPECT_EQ(moved.readAll(), "the user's symbols\r\n");
    EXPECT_EQ(ChangedShippedFiles(), "");

    // A file of the same name in both: today's is read, the earlier one kept.
    ASSERT_TRUE(QDir().mkpath(earlier));
    ASSERT_TRUE(QFile::copy(shipped.filePath("background.csv"), earlier + "/background.csv"));
    EXPECT_EQ(FabricCount(), shippedCount + 1);
    EXPECT_TRUE(QFileInfo::exists(earlier + "/background.csv"));

    // Installed into the home on a file system that does not tell case apart,
    // the earlier name is the install's own folder: nothing of it moves.
    QFile::remove(earlier + "/background.csv");
    ASSERT_TRUE(QFile::copy(shipped.filePath("DMCCottonFloss.csv"), earlier + "/DMCCottonFloss.csv"));
    platform::SetInstalledDataFolder(earlier);
    FabricCount();
    EXPECT_TRUE(QFileInfo::exists(earlier + "/DMCCottonFloss.csv"));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(Own("DMCCottonFloss.csv"))));
}

// Trigger as a click on a menu item arrives: through the application, whose
// top level shows an error that leaves the command.
void Click(QAction* item)
{
    QMetaObject::invokeMethod(item, &QAction::trigger, Qt::QueuedConnection);
    QCoreApplication::processEvents();
}

// Every command that writes the user's data or settings, with the folders
// of both refusing every write (below a plain file, which refuses root too):
// each says which file or folder and why, and nothing is written anywhere.
TEST_F(InstalledFiles, AWriteTheUsersFoldersRefuseSaysWhichFileAndWhy)
{
    QFile blocker(home.filePath("plain file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString data = home.filePath("plain file/data"), config = home.filePath("plain file/config");
    qputenv("XDG_DATA_HOME", QFile::encodeName(data));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    struct Road {
        const char* Name;
        QString Folder;   // the folder the message names
        std::function<void()> Command;
    };
    const Road roads[] = {
        {"Select Fabric Colour > Add Colour", data,
         [] {
             TFabricSelectionForm form(nullptr);
             form.Threads = {ReadThreadLine("White,White,255,255,255,16777215")};
             form.LoadFabricColours();
             form.show();
             QTest::keyClicks(form.ColourNumber, "X2");
             QTest::keyClicks(form.ColourName, "Sudo Trap");
             QTest::mouseClick(form.AddColourButton, Qt::LeftButton);
         }},
        {"Add Symbols", data,
         [this] {
             TPlanForm form;
             dialogs.Modal([](QDialog& d) {
                 dynamic_cast<TAddSymbolForm&>(d).ChosenSymbols = {{1, 90, "Courier New"}};
                 return int(platform::mrOk);
             });
             Click(form.AddSymbols1);
         }},
        {"Save Block Library", data,
         [] {
             TImageEditorForm editor(nullptr, nullptr);
             Click(editor.MenuItem("SaveBlockLibrary1"));
         }},
        {"Save Speciality Stitch Library", data,
         [] {
             TImageEditorForm editor(nullptr, nullptr);
             Click(editor.MenuItem("SaveSpecialityStitchLibrary1"));
         }},
        {"View > Show Fabric (a setting)", config,
         [] {
             TImageEditorForm editor(nullptr, nullptr);
             Click(editor.MenuItem("ShowFabric1"));
         }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.Name);
        dialogs.clear();
        dialogs.AllowMessages();
        road.Command();
        dialogs.DropUnused();
        bool said = false;
        for (const auto& shown : dialogs.messages())
            said = said || (shown.Text.contains(road.Folder) && shown.Text.contains("not a folder"));
        EXPECT_TRUE(said) << (dialogs.messages().empty() ? std::string("nothing was said")
                                                          : dialogs.messages().front().Text.toStdString());
        EXPECT_EQ(ChangedShippedFiles(), "");
    }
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
