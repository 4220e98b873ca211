// The symbol commands of the main window: what each hands to its dialog,
// what it takes back after OK, the symbol map file and the setting it writes,
// the strip it redraws, and its refusals and failed writes.
#include "tests/support/ScriptedResponder.h"
#include "tests/support/TempAppFolder.h"
#include "app/StitchForm.h"
#include "platform/AppFolder.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "platform/TextLines.h"
#include "symbols/AddSymbol.h"
#include "symbols/DeleteSymbol.h"
#include "symbols/OwnerDrawList.h"
#include "symbols/SetDefaultSymbols.h"
#include "symbols/SetSymbols.h"
#include "symbols/SymbolMapFile.h"
#include "symbols/SymbolStripView.h"
#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Runs the symbol commands of a real TPlanForm with the dialogs played by a script. A test first
// sets up the key and the symbol map, then queues a lambda for the expected dialog or an answer
// for a message box, and last calls the command's click method, which works through that queue.
// The lambda changes the dialog's fields and returns the modal result. Afterwards the test
// compares the form's map, flags and strip with the symbol map file and the settings file. The
// queue has to be filled before the click, because the dialogs open inside that call.
const symboltoglyphxref A{1, 65, "Courier New"};
// A and B differ only in the glyph number. Both carry a font name, which sets them apart from the
// default entries, where index i holds {0, i, ""}.
const symboltoglyphxref B{1, 66, "Courier New"};

// Gives each test a new window whose map has 602 default symbols, and no symbol map file. The key
// starts without threads of the test's own, so tests that look at the strip call key() first.
class SymbolCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<TPlanForm>();
        // Removed after the window is built, so a map file found later in a test was written by a
        // command and not left from the start-up.
        QFile::remove(mapFile());
    }

    // A key of n entries of increasing grey.
    void key(int n)
    {
        // Replaces the key without redrawing the strip, so key() may come before or after
        // markStrip().
        form->UsedThreads.clear();
        for (int i = 0; i < n; ++i) {
            DMCColourData t;
            t.Number = std::to_string(i);
            // Multiplying by 0x010101 puts the same value in all three colour bytes. The grey
            // starts again after 255: entry 256 is black like entry 0, and only Number keeps the
            // two apart.
            t.Colour = (i % 256) * 0x010101;
            form->UsedThreads.push_back(t);
        }
    }
    static QString mapFile() { return platform::AppFile(SymbolMapFileName); }
    static std::vector<std::string> mapLines()
    {
        platform::TextLines file;
        file.LoadFromFile(mapFile());
        return file.Lines;
    }
    static int iniSymbols()
    {
        // The default of -1 means the setting was not written, as no real count is negative.
        return platform::IniFile(platform::SettingsFilePath()).ReadInteger("SymbolManagement", "NumberofSymbols", -1);
    }
    // A strip without cells: any redraw of the key's cells replaces it.
    void markStrip() { form->SymbolStrip->SetCells(SymbolStripCells()); }
    // Holds only after markStrip() and with a key that is not empty, since a redraw for no colours
    // would leave no cells to count. The mark stays until a redraw, so one markStrip() can serve
    // several commands in a row.
    bool stripRedrawn() const { return form->SymbolStrip->Cells().Count() > 0; }

    // Declared first and so destroyed last: the window goes before the script that answers its
    // dialogs, and both go before the folder that holds their files.
    TempAppFolder folder{true};
    ScriptedResponder dialogs;
    std::unique_ptr<TPlanForm> form;
};

// The help lines of the symbol map file and entry lines after them.
std::vector<std::string> withHelpLines(const std::vector<std::string>& entries)
{
    // A map of one default symbol yields the help lines alone, because an entry that equals its
    // default gets no line in the file.
    std::vector<std::string> lines = SymbolMapLines(DefaultSymbolMap(1));
    lines.insert(lines.end(), entries.begin(), entries.end());
    return lines;
}

} // namespace

TEST_F(SymbolCommandsTest, MenuItemsAndTheirEnabling)
{
    ASSERT_NE(form->ManageSymbolsMenu, nullptr);
    EXPECT_EQ(form->ManageSymbolsMenu->title(), "Manage Symbols");
    EXPECT_EQ(form->SetDefaultSymbolsItem->text(), "Set Default Symbols");
    EXPECT_EQ(form->AddSymbols1->text(), "Add Symbols");
    EXPECT_EQ(form->DeleteSymbols1->text(), "Delete Symbols");
    for (QAction* a : {form->SetDefaultSymbolsItem, form->AddSymbols1, form->DeleteSymbols1})
        EXPECT_TRUE(a->isEnabled());

    // Any chart, one stitch wide included; no chart, no symbols.
    form->ChartPicture() = platform::Bitmap();
    // The item's state is worked out when the Edit menu is about to open, so the signal is sent
    // again after each change of the picture.
    emit form->EditMenu->aboutToShow();
    EXPECT_FALSE(form->SetChartSymbolsItem->isEnabled());
    form->ChartPicture() = platform::Bitmap(1, 5);
    emit form->EditMenu->aboutToShow();
    EXPECT_TRUE(form->SetChartSymbolsItem->isEnabled());
    form->ChartPicture() = platform::Bitmap(2, 2);
    emit form->EditMenu->aboutToShow();
    EXPECT_TRUE(form->SetChartSymbolsItem->isEnabled());
}

TEST_F(SymbolCommandsTest, ChartSymbolsNeedASpareSymbol)
{
    // The map has 602 symbols, so 602 colours leave none to exchange and the command refuses. With
    // 601 colours, indexes 0 to 600 are in use and symbol 601 is the one spare.
    key(602);
    dialogs.Answer(platform::IDOK);
    form->SetChartSymbolsClick();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].Caption, "Warning");
    EXPECT_EQ(dialogs.messages()[0].Flags, unsigned(platform::MB_OK | platform::MB_ICONERROR));
    EXPECT_TRUE(dialogs.messages()[0].Text.startsWith(
        "Sorry, There are not enough symbols in the program for the number of colours in the image."));

    key(601);
    dialogs.Modal([](QDialog& d) {
        // A cast to a reference throws if another dialog has opened, so it also checks that the
        // command brought up the right one.
        auto& f = dynamic_cast<TSetSymbolsForm&>(d);
        EXPECT_EQ(f.UsedSymbols.size(), 601u);
        EXPECT_EQ(f.SpareSymbols, (std::vector<symboltoglyphxref>{{0, 601, ""}}));
        EXPECT_EQ(f.RangeTitle, "DMC");
        EXPECT_EQ(f.UsedThreads.size(), 601u);
        return int(platform::mrCancel);
    });
    form->SetChartSymbolsClick();
}

TEST_F(SymbolCommandsTest, ChartSymbolsTakeTheExchangeForThisChartOnly)
{
    key(3);
    markStrip();
    dialogs.Modal([](QDialog&) { return int(platform::mrOk); });   // OK without a change
    form->SetChartSymbolsClick();
    EXPECT_FALSE(form->ChartSymbols);
    EXPECT_FALSE(form->ProjectModified);
    EXPECT_FALSE(stripRedrawn());

    dialogs.Modal([](QDialog& d) {
        auto& f = dynamic_cast<TSetSymbolsForm&>(d);
        f.show();
        // With three colours, symbols 0 to 2 are in use and the first spare is symbol 3. Clicking
        // it and then thread 1 exchanges map entries 1 and 3; the length stays 602.
        f.SymbolListMouseDown(f.SymbolList->ItemPoint(0));
        f.ThreadListMouseDown(f.ThreadList->ItemPoint(1));
        return int(platform::mrOk);
    });
    form->SetChartSymbolsClick();
    EXPECT_EQ(form->SymbolMap[1], (symboltoglyphxref{0, 3, ""}));
    EXPECT_EQ(form->SymbolMap[3], (symboltoglyphxref{0, 1, ""}));
    EXPECT_EQ(form->SymbolMap.size(), 602u);
    EXPECT_TRUE(form->ChartSymbols);
    EXPECT_TRUE(form->ProjectModified);
    EXPECT_TRUE(stripRedrawn());
    EXPECT_FALSE(QFile::exists(mapFile()));
    EXPECT_EQ(iniSymbols(), -1);
}

TEST_F(SymbolCommandsTest, DefaultSymbolsFactoryResetRewritesFileAndSetting)
{
    key(2);
    dialogs.Answer(platform::IDOK);   // the refusal of an empty map
    form->SymbolMap.clear();
    form->SetDefaultSymbolsClick();
    EXPECT_EQ(dialogs.messages().at(0).Text, "Sorry, There are no symbols in the program.\n\nSetting Symbols "
                                             "Aborted.\n\nPlease contact Technical Support or add some symbols.");

    // Both the count and the map start at 610, with one entry changed, so the reset has to restore
    // the length as well as the contents.
    form->NumberofSymbols = 610;
    form->SymbolMap = DefaultSymbolMap(610);
    form->SymbolMap[3] = A;
    markStrip();
    dialogs.Modal([](QDialog& d) {
        auto& f = dynamic_cast<TSetDefaultSymbolsForm&>(d);
        EXPECT_EQ(f.Symbols.size(), 610u);
        f.ResetButtonClick();
        return int(platform::mrOk);
    });
    form->SetDefaultSymbolsClick();
    EXPECT_EQ(form->SymbolMap, DefaultSymbolMap(602));
    EXPECT_EQ(form->NumberofSymbols, 602);
    EXPECT_EQ(iniSymbols(), 602);
    // After the reset each entry equals its default, so the file holds nothing but the help lines.
    EXPECT_EQ(mapLines(), withHelpLines({}));
    EXPECT_TRUE(stripRedrawn());
}

TEST_F(SymbolCommandsTest, DefaultSymbolsWithEveryStepUndoneWriteNothing)
{
    key(2);
    markStrip();
    dialogs.Modal([](QDialog& d) {
        auto& f = dynamic_cast<TSetDefaultSymbolsForm&>(d);
        f.ResetButtonClick();
        f.show();
        f.SymbolListMouseDown(f.LeftSymbolList, f.LeftSymbolList->ItemPoint(0));
        f.SymbolListMouseDown(f.RightSymbolList, f.RightSymbolList->ItemPoint(1));
        // Two undos for two steps: the first takes back the exchange, the second the reset. The
        // map is then as it was when the dialog opened, and OK counts as no change.
        f.UndoButtonClick();
        f.UndoButtonClick();
        return int(platform::mrOk);
    });
    form->SetDefaultSymbolsClick();
    EXPECT_FALSE(QFile::exists(mapFile()));
    EXPECT_EQ(iniSymbols(), -1);
    EXPECT_FALSE(stripRedrawn());

    // A chart's own order becomes the default as soon as anything changes.
    form->SymbolMap[0] = A;
    form->ChartSymbols = true;
    dialogs.Modal([](QDialog& d) {
        auto& f = dynamic_cast<TSetDefaultSymbolsForm&>(d);
        f.show();
        f.SymbolListMouseDown(f.LeftSymbolList, f.LeftSymbolList->ItemPoint(0));
        // Exchanges entries 0 and 2: A moves to index 2 and default symbol 2 to index 0. That
        // gives the lines "0,2", without a font, and "2,65,Courier New".
        f.SymbolListMouseDown(f.LeftSymbolList, f.LeftSymbolList->ItemPoint(2));
        return int(platform::mrOk);
    });
    form->SetDefaultSymbolsClick();
    EXPECT_EQ(mapLines(), withHelpLines({"0,2", "2,65,Courier New"}));
    EXPECT_EQ(iniSymbols(), -1);   // the length did not change
    EXPECT_TRUE(form->ChartSymbols);
}

TEST_F(SymbolCommandsTest, AddSymbolsAppendsAndWritesEvenWhenNothingIsChosen)
{
    key(3);
    form->SymbolMap[5] = A;
    markStrip();
    dialogs.Modal([](QDialog& d) {
        auto& f = dynamic_cast<TAddSymbolForm&>(d);
        // Only entries that differ from the defaults are offered as existing symbols, here the one
        // at index 5.
        EXPECT_EQ(f.ExistingSymbols, (std::vector<symboltoglyphxref>{A}));
        f.ChosenSymbols = {{1, 90, "Courier New"}, B};
        return int(platform::mrOk);
    });
    form->AddSymbols1Click();
    ASSERT_EQ(form->SymbolMap.size(), 604u);
    EXPECT_EQ(form->SymbolMap[603], B);
    EXPECT_EQ(form->NumberofSymbols, 604);
    EXPECT_EQ(iniSymbols(), 604);
    // The two new symbols follow the 602 present, at indexes 602 and 603. Each line gives index,
    // glyph number and font.
    EXPECT_EQ(mapLines(), withHelpLines({"5,65,Courier New", "602,90,Courier New", "603,66,Courier New"}));
    EXPECT_FALSE(stripRedrawn());   // the map was long enough before

    // Without this the file from the first command would still be there, and its existence would
    // prove nothing about the second.
    QFile::remove(mapFile());
    dialogs.Modal([](QDialog&) { return int(platform::mrOk); });
    form->AddSymbols1Click();
    EXPECT_EQ(form->SymbolMap.size(), 604u);
    EXPECT_TRUE(QFile::exists(mapFile()));
}

TEST_F(SymbolCommandsTest, AddSymbolsToAShortMapRedrawsTheStripWithoutTheWarning)
{
    key(700);
    markStrip();
    dialogs.Modal([](QDialog& d) {
        auto& f = dynamic_cast<TAddSymbolForm&>(d);
        // 602 symbols and 98 new ones make exactly 700, enough for the 700 colours. The strip
        // gains symbols and has no shortage to warn of.
        for (int code = 0; code < 98; ++code)
            f.ChosenSymbols.push_back({1, code, "DejaVu Sans"});
        return int(platform::mrOk);
    });
    form->AddSymbols1Click();
    EXPECT_EQ(form->NumberofSymbols, 700);
    EXPECT_TRUE(stripRedrawn());
    EXPECT_TRUE(dialogs.messages().empty());
}

TEST_F(SymbolCommandsTest, DeleteSymbolsRemovesFirstOccurrencesAndWarnsWhenTooFewAreLeft)
{
    key(601);
    form->SymbolMap[3] = A;
    form->SymbolMap[7] = A;
    markStrip();
    dialogs.Modal([](QDialog& d) {
        auto& f = dynamic_cast<TDeleteSymbolForm&>(d);
        EXPECT_EQ(f.ExistingSymbols, (std::vector<symboltoglyphxref>{A, A}));
        // The A at index 3 goes and the later entries move down by one, so default symbol 4 lands
        // at index 3 and the second A moves from 7 to 6. B is not in the map and removes nothing.
        f.ChosenSymbols = {A, B};
        return int(platform::mrOk);
    });
    form->DeleteSymbols1Click();
    ASSERT_EQ(form->SymbolMap.size(), 601u);
    EXPECT_EQ(form->SymbolMap[3], (symboltoglyphxref{0, 4, ""}));
    EXPECT_EQ(form->SymbolMap[6], A);
    EXPECT_EQ(form->NumberofSymbols, 601);
    EXPECT_EQ(iniSymbols(), 601);
    EXPECT_FALSE(stripRedrawn());   // 601 symbols still cover 601 colours

    dialogs.Modal([](QDialog& d) {
        // Takes the remaining A and leaves 600 symbols for 601 colours, one too few, which brings
        // the redraw and the warning.
        dynamic_cast<TDeleteSymbolForm&>(d).ChosenSymbols = {A};
        return int(platform::mrOk);
    });
    dialogs.Answer(platform::IDOK);   // the strip's warning
    form->DeleteSymbols1Click();
    EXPECT_EQ(form->SymbolMap.size(), 600u);
    EXPECT_TRUE(stripRedrawn());
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(dialogs.messages()[0].Text.contains("The first 600 colours will have symbols"));
}

TEST_F(SymbolCommandsTest, CancelChangesAndWritesNothing)
{
    key(3);
    const auto before = form->SymbolMap;
    markStrip();
    dialogs.Modal([](QDialog& d) {
        auto& f = dynamic_cast<TSetSymbolsForm&>(d);
        // Sorting by glyph number gives the sort a fixed key that does not depend on how a font
        // draws the symbols.
        f.Darkness = [](const symboltoglyphxref& s) { return s.Glyph; };
        f.SortButtonClick();
        return int(platform::mrCancel);
    });
    form->SetChartSymbolsClick();
    dialogs.Modal([](QDialog& d) {
        dynamic_cast<TSetDefaultSymbolsForm&>(d).ResetButtonClick();
        return int(platform::mrCancel);
    });
    form->SetDefaultSymbolsClick();
    // One script for each of the two commands below. The delete dialog must pass the cast to
    // TAddSymbolForm as well.
    for (int i = 0; i < 2; ++i)
        dialogs.Modal([](QDialog& d) {
            auto& f = dynamic_cast<TAddSymbolForm&>(d);
            f.ChosenSymbols = {A};
            return int(platform::mrCancel);
        });
    form->AddSymbols1Click();
    form->DeleteSymbols1Click();
    EXPECT_EQ(form->SymbolMap, before);
    EXPECT_FALSE(form->ChartSymbols);
    EXPECT_FALSE(QFile::exists(mapFile()));
    EXPECT_EQ(iniSymbols(), -1);
    EXPECT_FALSE(stripRedrawn());
}

TEST_F(SymbolCommandsTest, AMapFileThatCannotBeWrittenLeavesTheMap)
{
    key(3);
    // A folder of that name cannot be opened as a file for writing. The failure must leave the old
    // map, count and setting, so the new map may not be taken over before the file is written.
    ASSERT_TRUE(QDir(folder.path()).mkdir(SymbolMapFileName));   // a folder where the file should go
    const auto before = form->SymbolMap;
    dialogs.Modal([](QDialog& d) {
        dynamic_cast<TAddSymbolForm&>(d).ChosenSymbols = {A};
        return int(platform::mrOk);
    });
    dialogs.Answer(platform::IDOK);
    form->AddSymbols1Click();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].Caption, "Error");
    EXPECT_TRUE(dialogs.messages()[0].Text.contains(SymbolMapFileName)) << dialogs.messages()[0].Text.toStdString();
    EXPECT_EQ(form->SymbolMap, before);
    EXPECT_EQ(form->NumberofSymbols, 602);
    EXPECT_EQ(iniSymbols(), -1);
}

TEST_F(SymbolCommandsTest, ASettingThatCannotBeWrittenIsReported)
{
    key(3);
    // The settings file has to go first, as mkdir fails while a file has that name. Here the map
    // file is written and only the setting fails, so the added symbol stays, at index 602.
    QFile::remove(platform::SettingsFilePath());
    ASSERT_TRUE(QDir().mkdir(platform::SettingsFilePath()));
    dialogs.Modal([](QDialog& d) {
        dynamic_cast<TAddSymbolForm&>(d).ChosenSymbols = {A};
        return int(platform::mrOk);
    });
    dialogs.Answer(platform::IDOK);
    form->AddSymbols1Click();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].Caption, "Error");
    EXPECT_TRUE(dialogs.messages()[0].Text.contains("ChartCreator.ini")) << dialogs.messages()[0].Text.toStdString();
    // The map and the file agree.
    EXPECT_EQ(form->SymbolMap.size(), 603u);
    EXPECT_EQ(mapLines(), withHelpLines({"602,65,Courier New"}));
}
