// The main window's floss range commands: choosing the current range, the
// range list menu, registering, de-registering and the range editor commands.
#include "tests/support/ScriptedResponder.h"
#include "tests/support/TempAppFolder.h"
#include "tests/support/WidgetInput.h"
#include "tests/support/HangGuard.h"
#include "platform/InputRules.h"
#include "app/StitchForm.h"
#include "conversion/ThreadConversion.h"
#include "platform/StatusText.h"
#include "platform/AppFolder.h"
#include "platform/IniFile.h"
#include "project/OpenDialogue.h"
#include "project/OpenImageDialogue.h"
#include "threads/AddThreadRange.h"
#include "threads/DeleteThreadRange.h"
#include "threads/ObtainRGB.h"
#include <QAction>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

class RangeCommandsTest : public ::testing::Test {
protected:
    void SetUp() override { form = std::make_unique<TPlanForm>(); }

    // A small range file of the user's, beside the shipped ones.
    QString UserRange(const QString& name)
    {
        return folder.write(name, {"# DO NOT DELETE THIS LINE Short Title=Mine", "1,Red,200,10,10,657096,Comment",
                                   "2,Red Two,190,12,12,789694,Comment"});
    }
    // Registers two ranges in the settings file and reads them in.
    void RegisterTwo()
    {
        ini.WriteInteger("ThreadSettings", "NumberofRanges", 5);
        ini.WriteString("ThreadSettings", "RangeTitle3", "Mine");
        ini.WriteString("ThreadSettings", "RangeFilename3", folder.file("Mine").toStdString());
        ini.WriteString("ThreadSettings", "RangeTitle4", "Yours");
        ini.WriteString("ThreadSettings", "RangeFilename4", folder.file("Yours").toStdString());
        form->ReadRangeFiles();
    }
    QAction* RangeItem(int tag)
    {
        for (QAction* a : form->ChooseRangeMenu->actions())
            if (a->property("Tag").toInt() == tag)
                return a;
        return nullptr;
    }

    TempAppFolder folder{true};
    ScriptedResponder dialogs;
    platform::IniFile ini{platform::SettingsFilePath()};
    std::unique_ptr<TPlanForm> form;
};

} // namespace

// A title stored in UTF-8 after its mark is listed whole.
TEST_F(RangeCommandsTest, RangeMenuListsTitlesInAnyScript)
{
    UserRange("Mine.csv");
    RegisterTwo();
    ini.WriteString("ThreadSettings", "RangeTitle3", "\xEF\xBB\xBF" "חוטים");
    ini.WriteString("ThreadSettings", "RangeTitle4", "Caf\xe9");
    form->ReadRangeFiles();
    form->ChooseRangeMenuPopup();
    const QList<QAction*> items = form->ChooseRangeMenu->actions();
    ASSERT_EQ(items.size(), 5);
    EXPECT_EQ(items[3]->text(), QString::fromUtf8("חוטים"));
    EXPECT_EQ(items[4]->text(), QString::fromUtf8("Café"));
}

// An "&" in a range's title is part of its name, not the mark of an Alt
// letter: the menu shows the title whole and still gives the item a letter.
TEST_F(RangeCommandsTest, RangeMenuShowsAnAmpersandOfATitle)
{
    UserRange("Mine.csv");
    RegisterTwo();
    ini.WriteString("ThreadSettings", "RangeTitle3", "J&P Coats");
    ini.WriteString("ThreadSettings", "RangeTitle4", "&&Yours & Mine&");
    form->ReadRangeFiles();
    emit form->ChooseRangeMenu->aboutToShow();
    form->ChooseRangeMenu->popup(QPoint(0, 0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form->ChooseRangeMenu, HangGuardMs));
    const QList<QAction*> items = form->ChooseRangeMenu->actions();
    ASSERT_EQ(items.size(), 5);
    const auto shown = [](const QAction* item) { return platform::WithoutAltLetter(item->text()).replace("&&", "&"); };
    EXPECT_EQ(shown(items[3]), "J&P Coats") << items[3]->text().toStdString();
    EXPECT_EQ(shown(items[4]), "&&Yours & Mine&") << items[4]->text().toStdString();
    EXPECT_NE(platform::WithoutAltLetter(items[3]->text()), items[3]->text()) << "no Alt letter";
    form->ChooseRangeMenu->close();
}

// A range's Alt letter is one a Latin keyboard types: a Latin letter of its
// title where it has one, else none (a letter of another script is pressed on
// its own layout only, and there it goes to another item).
TEST_F(RangeCommandsTest, RangeMenuGivesLatinAltLettersOnly)
{
    UserRange("Mine.csv");
    RegisterTwo();
    ini.WriteString("ThreadSettings", "RangeTitle3", "\xEF\xBB\xBF" "Моя нить copy");
    ini.WriteString("ThreadSettings", "RangeTitle4", "\xEF\xBB\xBF" "Нить");
    form->ReadRangeFiles();
    emit form->ChooseRangeMenu->aboutToShow();
    form->ChooseRangeMenu->popup(QPoint(0, 0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form->ChooseRangeMenu, HangGuardMs));
    const QList<QAction*> items = form->ChooseRangeMenu->actions();
    ASSERT_EQ(items.size(), 5);
    // The letter an item's caption marks, or none.
    const auto letter = [](const QAction* item) {
        const QString text = item->text();
        for (qsizetype i = 0; i + 1 < text.size(); ++i)
            if (text[i] == '&') {
                if (text[i + 1] != '&')
                    return QString(text[i + 1]);
                ++i;
            }
        return QString();
    };
    const struct {
        int item;
        const char* title;
        const char* letters;   // it may be marked with; none: no letter
    } cases[] = {{3, "Моя нить copy", "copy"}, {4, "Нить", ""}};
    for (const auto& c : cases) {
        const QString marked = letter(items[c.item]);
        SCOPED_TRACE(items[c.item]->text().toStdString());
        EXPECT_EQ(platform::WithoutAltLetter(items[c.item]->text()), QString::fromUtf8(c.title));
        if (*c.letters)
            EXPECT_TRUE(marked.size() == 1 && QString(c.letters).contains(marked.toLower())) << "no Latin Alt letter";
        else
            EXPECT_TRUE(marked.isEmpty()) << "an Alt letter no Latin keyboard types";
    }
    form->ChooseRangeMenu->close();
}

TEST_F(RangeCommandsTest, RangeMenuListsTheRegisteredRanges)
{
    UserRange("Mine.csv");
    RegisterTwo();
    ASSERT_EQ(form->Catalogue.RangeFiles.size(), 5u);
    form->ChooseRangeMenuPopup();
    const QList<QAction*> items = form->ChooseRangeMenu->actions();
    ASSERT_EQ(items.size(), 5);
    EXPECT_EQ(items[0]->text(), "DMC Cotton Floss");
    EXPECT_EQ(items[2]->text(), "Anchor Floss");
    EXPECT_EQ(items[4]->text(), "Yours");
    EXPECT_EQ(items[4]->property("Tag").toInt(), 4);
    EXPECT_EQ(items[3]->statusTip(), "Open Floss defined by '" + folder.file("Mine") + ".csv'");
    EXPECT_TRUE(items[0]->isChecked());
    EXPECT_FALSE(items[3]->isChecked());
    form->ChooseRangeMenuPopup();   // rebuilt, not added to
    EXPECT_EQ(form->ChooseRangeMenu->actions().size(), 5);

    form->FlossTypeClick();
    EXPECT_TRUE(form->DeleteRange1->isEnabled());
}

TEST_F(RangeCommandsTest, ChoosingARangeLoadsItAndRebuildsTheKey)
{
    form->ChooseRangeMenuPopup();
    form->OpenFlossRange(RangeItem(0));   // already current: nothing
    EXPECT_FALSE(form->ChartModified);
    EXPECT_FALSE(ini.ValueExists("ThreadSettings", "CurrentRange"));

    // Without a chart the range is only a setting: opening a picture next asks nothing.
    const size_t cotton = form->Catalogue.RangeThreads.size();
    const QString ranges = "Settings|Floss Type|Choose Floss Range|";
    MenuCommand(*form, ranges + "DMC Monochrome Floss")->trigger();
    EXPECT_EQ(form->Catalogue.CurrentRange, 1);
    EXPECT_EQ(ini.ReadInteger("ThreadSettings", "CurrentRange", 0), 1);
    form->SystemDialogues = true;
    dialogs.OpenFile(QString());
    MenuCommand(*form, "File|Open Chart Image")->trigger();
    EXPECT_TRUE(dialogs.messages().empty());
    // A chart's key follows the range: that is a change to save.
    form->ChartPicture() = platform::Bitmap(4, 4);
    MenuCommand(*form, ranges + "DMC Cotton Floss")->trigger();
    MenuCommand(*form, ranges + "DMC Monochrome Floss")->trigger();
    EXPECT_TRUE(form->ChartModified);
    EXPECT_LT(form->Catalogue.RangeThreads.size(), cotton);
    form->ChooseRangeMenuPopup();
    EXPECT_TRUE(RangeItem(1)->isChecked());
    EXPECT_FALSE(RangeItem(0)->isChecked());

    // A tag beyond the known ranges is ignored.
    QAction stray("Stray");
    stray.setProperty("Tag", 7);
    form->OpenFlossRange(&stray);
    EXPECT_EQ(form->Catalogue.CurrentRange, 1);

    form->FlossTypeClick();
    EXPECT_FALSE(form->DeleteRange1->isEnabled());
}

// A registered range whose file is gone, chosen in Choose Floss Range, is
// not taken: the user is told why once, and the chart, the tick, the setting
// and Open Chart Image stay as the range in use has them.
TEST_F(RangeCommandsTest, ARangeWhoseFileIsGoneIsNotTaken)
{
    UserRange("Mine.csv");
    RegisterTwo();   // "Yours" has no file
    dialogs.AllowMessages();
    form->ChartPicture() = platform::Bitmap(4, 4);
    const size_t cotton = form->Catalogue.RangeThreads.size();
    MenuCommand(*form, "Settings|Floss Type|Choose Floss Range|Yours")->trigger();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(dialogs.messages()[0].Text.contains("not found")) << dialogs.messages()[0].Text.toStdString();
    EXPECT_EQ(form->Catalogue.CurrentRange, 0);
    EXPECT_EQ(form->Catalogue.RangeThreads.size(), cotton);
    EXPECT_FALSE(ini.ValueExists("ThreadSettings", "CurrentRange"));
    EXPECT_FALSE(form->ChartModified);
    EXPECT_TRUE(MenuCommand(*form, "File|Open Chart Image")->isEnabled());
    form->ChooseRangeMenuPopup();
    EXPECT_TRUE(RangeItem(0)->isChecked());
    EXPECT_FALSE(RangeItem(4)->isChecked());
}

// Started with a range whose file is gone, Open Chart Image is offered as
// the start window's "Open a Chart Image" is: Ctrl+O opens the picture, and
// its conversion dialog says the thread list is empty (its range list takes
// a range that reads).
TEST_F(RangeCommandsTest, OpenChartImageIsOfferedWhenTheRangeInUseIsGone)
{
    UserRange("Mine.csv");
    RegisterTwo();
    ini.WriteInteger("ThreadSettings", "CurrentRange", 4);   // "Yours", whose file is gone
    QImage picture(6, 4, QImage::Format_RGB32);
    picture.fill(QColor(10, 120, 200));
    const QString file = folder.file("blue.png");
    ASSERT_TRUE(picture.save(file));
    dialogs.AllowMessages();
    form = std::make_unique<TPlanForm>();
    form->FormActivateAttached = false;   // (no opening wizard)
    form->SystemDialogues = true;
    QAction* open = MenuCommand(*form, "File|Open Chart Image");
    ASSERT_NE(open, nullptr);
    EXPECT_TRUE(open->isEnabled());
    QString status;
    dialogs.OpenFile(file).Modal([&status](QDialog& d) {
        status = dynamic_cast<TThreadConversionForm&>(d).StatusPanels[3]->text();
        return int(platform::mrCancel);
    });
    ShowForInput(form.get());
    QTest::keyClick(form.get(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(status.toStdString(), " The thread list is empty.");
}

TEST_F(RangeCommandsTest, RegisterAddsTheRangeWithoutSwitchingToIt)
{
    const QString path = UserRange("Mine.csv");
    // The program's own open dialogue, then the register dialog.
    dialogs.Modal([&path](QDialog& d) {
              auto& open = dynamic_cast<TOpenDialogueForm&>(d);
              EXPECT_EQ(open.windowTitle(), "Open New Thread Range");
              EXPECT_TRUE(open.ApplyFilePath(path));
              return platform::mrOk;
          })
        .Modal([](QDialog& d) {
            auto& reg = dynamic_cast<TAddThreadRangeForm&>(d);
            EXPECT_EQ(reg.Threads.size(), 2u);
            reg.ThreadName->setText("My Reds");
            reg.OKButtonClick();
            return reg.result();
        });
    form->AddFlossRange1Click();
    ASSERT_EQ(form->Catalogue.RangeFiles.size(), 4u);
    EXPECT_EQ(form->Catalogue.RangeFiles[3], folder.file("Mine").toStdString());
    EXPECT_EQ(form->Catalogue.CurrentRange, 0);
    form->ChooseRangeMenuPopup();
    EXPECT_EQ(RangeItem(3)->text(), "My Reds");
    EXPECT_FALSE(RangeItem(3)->isChecked());

    // With the system dialogs; a cancelled choice ends the command.
    form->SystemDialogues = true;
    dialogs.OpenFile(QString());
    form->AddFlossRange1Click();
    EXPECT_EQ(form->Catalogue.RangeFiles.size(), 4u);
}

// Each kind of file keeps to its own folder: a range registered from a
// folder of ranges leaves Open Chart Image where pictures are opened, in the
// same run and after a restart.
TEST_F(RangeCommandsTest, ARangeRegisteredLeavesThePictureDialogueOutOfItsFolder)
{
    ASSERT_TRUE(QDir(folder.path()).mkdir("ranges"));
    const QString ranges = QDir(folder.file("ranges")).absolutePath();
    const QString path = UserRange("ranges/Mine.csv");
    dialogs.Modal([&path](QDialog& d) {
              EXPECT_TRUE(dynamic_cast<TOpenDialogueForm&>(d).ApplyFilePath(path));
              return platform::mrOk;
          })
        .Modal([](QDialog& d) {
            auto& reg = dynamic_cast<TAddThreadRangeForm&>(d);
            reg.ThreadName->setText("My Reds");
            reg.OKButtonClick();
            return reg.result();
        });
    form->AddFlossRange1->trigger();
    ASSERT_EQ(form->Catalogue.RangeFiles.size(), 4u);
    for (const bool restarted : {false, true}) {
        SCOPED_TRACE(restarted ? "after a restart" : "in the same run");
        if (restarted) {
            form.reset();
            form = std::make_unique<TPlanForm>();
        }
        QString shown;
        dialogs.Modal([&shown](QDialog& d) {
            shown = dynamic_cast<TOpenImageDialogueForm&>(d).Folder();
            return int(platform::mrCancel);
        });
        form->OpenChartImageItem->trigger();
        EXPECT_NE(shown.toStdString(), ranges.toStdString());
        EXPECT_FALSE(shown.isEmpty());
    }
}

TEST_F(RangeCommandsTest, DeRegisterMovesTheCurrentRangeNumber)
{
    UserRange("Yours.csv");
    RegisterTwo();
    form->Catalogue.CurrentRange = 4;
    ini.WriteInteger("ThreadSettings", "CurrentRange", 4);
    const size_t threads = form->Catalogue.RangeThreads.size();
    dialogs.Modal([](QDialog& d) {
        auto& del = dynamic_cast<TDeleteThreadRangeForm&>(d);
        del.RangeList->setCurrentRow(0);
        del.RangeListDblClick();
        del.OKButtonClick();
        return del.result();
    });
    form->DeleteRange1Click();
    EXPECT_EQ(form->Catalogue.CurrentRange, 3);
    ASSERT_EQ(form->Catalogue.RangeFiles.size(), 4u);
    EXPECT_EQ(form->Catalogue.RangeFiles[3], folder.file("Yours").toStdString());
    EXPECT_EQ(form->Catalogue.RangeThreads.size(), threads);   // not loaded again
}

TEST_F(RangeCommandsTest, EditRangeColoursRefusesKnownRangesAndBlendFiles)
{
    ini.WriteBool("InitialSettings", "SystemDialogues", true);
    const QString mine = UserRange("Mine.csv");
    const QString registered = UserRange("Yours.csv");
    RegisterTwo();
    const struct {
        QString file, message;
    } refusals[] = {
        {folder.file("DMCCottonFlossBlend.csv"), "Sorry, that file is a blend reference file & cannot be copied."},
        {folder.file("AnchorFloss.csv"),
         "Sorry, you cannot edit the Anchor, DMC or DMC Monochrome thread definitions supplied with the program."},
        {registered, "Sorry, you cannot edit a registered thread definition, please de-register it first.\n\n"
                     "The reason for this is that the blend colours can get in a terrible muddle."},
    };
    for (const auto& r : refusals) {
        dialogs.OpenFile(r.file).Answer(platform::IDOK);
        form->EditARange1Click();
        ASSERT_FALSE(dialogs.messages().empty());
        EXPECT_EQ(dialogs.messages().back().Text, r.message);
        EXPECT_EQ(dialogs.messages().back().Caption, "Warning");
    }
    dialogs.OpenFile(QString());   // cancelled: no editor
    form->EditARange1Click();

    // The user's own file is edited in place.
    dialogs.OpenFile(mine).Modal([](QDialog& d) {
        auto& editor = dynamic_cast<TObtainRGBForm&>(d);
        EXPECT_EQ(editor.windowTitle(), "Edit Thread Range");
        EXPECT_TRUE(editor.SaveItem->isEnabled());
        EXPECT_FALSE(editor.SaveAsItem->isEnabled());
        EXPECT_TRUE(editor.RegisterDefinitionItem->isEnabled());
        EXPECT_EQ(editor.Colours.size(), 2u);
        return platform::mrOk;
    });
    form->Catalogue.RangeFiles.resize(3);
    form->EditARange1Click();
}

TEST_F(RangeCommandsTest, CopyAndScratchShowTheEditor)
{
    ini.WriteBool("InitialSettings", "SystemDialogues", true);
    dialogs.OpenFile(QString()).Modal([](QDialog& d) {
        auto& editor = dynamic_cast<TObtainRGBForm&>(d);
        EXPECT_EQ(editor.windowTitle(), "Copy a Thread Range");
        EXPECT_TRUE(editor.Colours.empty());
        EXPECT_FALSE(editor.SaveItem->isEnabled());
        return platform::mrOk;
    });
    form->CopyARange1Click();
    EXPECT_EQ(dialogs.shown()[0].Text, "Enter Name of Range to Copy");

    // A range made from scratch and registered without blends is listed at once.
    const QString path = folder.file("Scratch.csv");
    dialogs.Modal([&path](QDialog& d) {
        auto& editor = dynamic_cast<TObtainRGBForm&>(d);
        EXPECT_EQ(editor.windowTitle(), "Create Thread Definition File");
        EXPECT_EQ(editor.RangeFiles.size(), 3u);
        editor.Skein.CanBeBlended = false;
        editor.ThreadName->setText("Scratch");
        editor.SaveRangeFileName = path;
        editor.RegisterDefinitionClick();
        return editor.result();
    });
    form->FromScratch1Click();
    ASSERT_EQ(form->Catalogue.RangeFiles.size(), 4u);
    EXPECT_EQ(form->Catalogue.RangeFiles[3], folder.file("Scratch").toStdString());
    EXPECT_EQ(form->Catalogue.CurrentRange, 0);
}

// A registered range whose file went missing, current when the program
// starts: each missing file is told once, not once for every reading.
TEST_F(RangeCommandsTest, AMissingCurrentRangeIsToldOnceAtTheStart)
{
    ini.WriteInteger("ThreadSettings", "NumberofRanges", 4);
    ini.WriteString("ThreadSettings", "RangeTitle3", "Gone Range");
    ini.WriteString("ThreadSettings", "RangeFilename3", folder.file("GoneRange").toStdString());
    ini.WriteInteger("ThreadSettings", "CurrentRange", 3);
    form.reset();
    dialogs.AllowMessages();
    form = std::make_unique<TPlanForm>();
    QStringList told;
    for (const auto& message : dialogs.messages())
        told << message.Text;
    EXPECT_EQ(told, QStringList({"Thread Colour List (" + folder.file("GoneRange.csv") +
                                     ") not found in the application directory",
                                 "List of Blending Colours (" + folder.file("GoneRangeBlend.csv") +
                                     ") not found in the application directory"}));
    EXPECT_EQ(form->Catalogue.CurrentRange, 3);
}
