// The boxes where a thread's or a fabric's number is typed (the range editor's
// "Input Colour Number", "Enter Revised Colour Information" and Select Fabric
// Colour's "New Colour Number") take only what the range file or the fabric
// file keeps, and say why they refuse the rest.
#include "common/FileBounds.h"
#include "platform/PathText.h"
#include "platform/TextLines.h"
#include "tests/support/ScriptedResponder.h"
#include "tests/support/TempAppFolder.h"
#include "tests/support/WidgetInput.h"
#include "threads/ColourEntry.h"
#include "threads/FabricFile.h"
#include "threads/FabricSelection.h"
#include "threads/FlossRangeFile.h"
#include "threads/ObtainRGB.h"
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace test_NumberBoxRules {

namespace {

const QString kFabricFile = "W,Snow,255,255,255";

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The fabrics the fabric file holds, as Select Fabric Colour reads them.
std::vector<DMCColourData> FabricsInFile(const QString& path)
{
    platform::TextLines file;
    file.LoadFromFile(path, text_bounds::FabricColours, FlossRangeLine);
    return ReadFabricLines(file.Lines, {});
}

// One of the three number boxes, in its window, shown for input, with what
// taking the typed number means there and what was kept.
struct NumberBox {
    std::function<QLineEdit*()> Box;
    std::function<void()> Take;          // the click that takes the number
    std::function<bool()> Taken;         // the number was taken (the window went on)
    std::function<std::string()> Kept;   // the number as kept, stored
};

class NumberBoxRulesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder.write("background.csv", {kFabricFile});
        range = std::make_unique<TObtainRGBForm>(nullptr);
        range->resize(885, 700);
        range->Colours = {ReadThreadLine("310,Black,0,0,0,0")};
        range->RefreshColourList();
        entry = std::make_unique<TColourEntryForm>(nullptr);
        entry->ColourNumber->setText("310");
        entry->ColourName->setText("Black");
        fabric = std::make_unique<TFabricSelectionForm>(nullptr);
        fabric->Threads = {ReadThreadLine("White,White,255,255,255,16777215")};
        fabric->ColourDivisions = 11;
        fabric->LoadFabricColours();
        fabric->ColourName->setText("Linen");
        dialogs.AllowMessages();
    }

    // The range editor's Add Colour, the revised colour's OK, and Select
    // Fabric Colour's Add Colour.
    std::vector<std::pair<const char*, NumberBox>> Boxes()
    {
        return {
            {"Input Colour Number",
             {[this] {
                  range->ColourName->setText("Garn");
                  return range->ColourNumber;
              },
              [this] { QTest::mouseClick(range->AddButton, Qt::LeftButton); },
              [this] { return range->Colours.size() > 1; },
              [this] { return range->Colours.back().Number; }}},
            {"Enter Revised Colour Information",
             {[this] { return entry->ColourNumber; }, [this] { QTest::mouseClick(entry->OKButton, Qt::LeftButton); },
              [this] { return entry->result() == platform::mrOk; },
              [this] { return platform::StoredText(entry->ColourNumber->text()); }}},
            {"New Colour Number",
             {[this] { return fabric->ColourNumber; },
              [this] { QTest::mouseClick(fabric->AddColourButton, Qt::LeftButton); },
              [this] { return fabric->result() == platform::mrOk; },
              [this] { return fabric->SelectedColour.Number; }}},
        };
    }

    TempAppFolder folder;
    ScriptedResponder dialogs;
    std::unique_ptr<TObtainRGBForm> range;
    std::unique_ptr<TColourEntryForm> entry;
    std::unique_ptr<TFabricSelectionForm> fabric;
};

} // namespace

// A line of either file that starts with "#" is a comment: a number starting
// with it would be lost when the file is read again.
TEST_F(NumberBoxRulesTest, ANumberStartingWithAHashIsRefusedAndSaysWhy)
{
    for (auto& [where, box] : Boxes()) {
        for (const char* typed : {"#5", " #Ω5"}) {
            SCOPED_TRACE(std::string(where) + ", " + typed);
            dialogs.clear();
            QLineEdit* edit = box.Box();
            ShowForInput(edit->window());
            TypeInto(edit, QString::fromUtf8(typed));
            box.Take();
            EXPECT_FALSE(box.Taken());
            ASSERT_EQ(dialogs.messages().size(), 1u);
            EXPECT_TRUE(dialogs.messages()[0].Text.contains("cannot start with \"#\""))
                << dialogs.messages()[0].Text.toStdString();
        }
    }
    EXPECT_EQ(FileBytes(folder.file("background.csv")), (kFabricFile + "\r\n").toUtf8());
}

// Use Colour writes nothing to the fabric file: its number stays optional,
// whatever it holds.
TEST_F(NumberBoxRulesTest, UseColourTakesTheNewColourWithAnyNumberOrNone)
{
    for (const char* typed : {"", "   ", "#5", "Ω 7 "}) {
        SCOPED_TRACE(std::string("\"") + typed + "\"");
        dialogs.clear();
        fabric->setResult(0);
        fabric->ColourNumber->clear();
        ShowForInput(fabric.get());
        TypeInto(fabric->ColourNumber, QString::fromUtf8(typed));
        QTest::mouseClick(fabric->UseNewColourButton, Qt::LeftButton);
        EXPECT_TRUE(dialogs.messages().empty());
        EXPECT_EQ(fabric->result(), platform::mrOk);
        EXPECT_EQ(fabric->SelectedColour.Number, platform::StoredText(QString::fromUtf8(typed).trimmed()));
        EXPECT_EQ(fabric->SelectedColour.Name, "Linen");
    }
    EXPECT_EQ(FileBytes(folder.file("background.csv")), (kFabricFile + "\r\n").toUtf8());
}

// A number is kept without the blanks around it, and a blank one is refused
// as the range editor refuses it: either file would read the next field as
// the number of a line that starts with its comma.
TEST_F(NumberBoxRulesTest, ANumberIsTrimmedAndABlankOneRefused)
{
    const std::string greek = platform::StoredText(QString::fromUtf8("Ω46"));
    for (auto& [where, box] : Boxes()) {
        SCOPED_TRACE(where);
        QLineEdit* edit = box.Box();
        ShowForInput(edit->window());
        dialogs.clear();
        TypeInto(edit, "   ");
        box.Take();
        EXPECT_FALSE(box.Taken());
        const auto told = dialogs.messages();
        EXPECT_EQ(told.size(), 1u);
        for (const auto& message : told)
            EXPECT_EQ(message.Caption + ": " + message.Text, "Error: Colour Number required");
        // The revised colour keeps its number as typed, blanks and all, as its file reads it back.
        if (edit == entry->ColourNumber)
            continue;
        TypeInto(edit, QString::fromUtf8("  Ω46 "));
        box.Take();
        ASSERT_TRUE(box.Taken());
        EXPECT_EQ(box.Kept(), greek);
    }
    const auto fabrics = FabricsInFile(folder.file("background.csv"));
    ASSERT_EQ(fabrics.size(), 2u);
    EXPECT_EQ(fabrics[1].Number, greek);
    EXPECT_EQ(fabrics[1].Name, "Linen");
}

// A comma would split the line's fields: it becomes a blank as it is typed,
// so that what the box shows is what the file keeps and reads back.
TEST_F(NumberBoxRulesTest, ACommaBecomesABlankAsItIsTyped)
{
    ShowForInput(range.get());
    ShowForInput(fabric.get());
    for (QLineEdit* box : {range->ColourNumber, range->ColourName, fabric->ColourNumber, fabric->ColourName}) {
        SCOPED_TRACE(box->window()->windowTitle().toStdString());
        TypeInto(box, QString::fromUtf8("Ω4,6,"));
        EXPECT_EQ(box->text(), QString::fromUtf8("Ω4 6 "));
    }
    TypeInto(fabric->ColourNumber, "12,5");
    TypeInto(fabric->ColourName, "Linen, raw");
    QTest::mouseClick(fabric->AddColourButton, Qt::LeftButton);
    EXPECT_EQ(fabric->SelectedColour.Number, "12 5");
    const auto fabrics = FabricsInFile(folder.file("background.csv"));
    ASSERT_EQ(fabrics.size(), 2u);
    EXPECT_EQ(fabrics[1].Number, fabric->SelectedColour.Number);
    EXPECT_EQ(fabrics[1].Name, fabric->SelectedColour.Name);
}

// A text longer than the file's field holds goes in as far as the field has
// room, with the reason shown beside the box, whether typed key by key or
// pasted whole: a Greek number takes two places a letter after the mark of
// three that sets it apart.
TEST_F(NumberBoxRulesTest, ATooLongNumberIsRefusedSayingWhy)
{
    const QString greek = QString(ThreadTextLength, QChar(0x03A9)), plain = QString(ThreadTextLength + 1, '7');
    for (auto& [where, box] : Boxes()) {
        QLineEdit* edit = box.Box();
        ShowForInput(edit->window());
        const struct {
            const char* how;
            std::function<void()> give;
            QString kept;
        } rows[] = {
            {"typed in Greek", [&] { TypeInto(edit, greek); }, greek.left((ThreadTextLength - 3) / 2)},
            {"pasted", [&] {
                 TypeInto(edit, "12");
                 QApplication::clipboard()->setText(plain);
                 QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
             }, "12" + plain.left(ThreadTextLength - 2)},
            {"committed by an input method", [&] {
                 TypeInto(edit, "12");
                 QInputMethodEvent commit;
                 commit.setCommitString(greek);
                 QApplication::sendEvent(edit, &commit);
             }, "12" + greek.left((ThreadTextLength - 3 - 2) / 2)},
            {"pasted in Greek", [&] {
                 TypeInto(edit, "12");
                 QApplication::clipboard()->setText(greek);
                 QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
             }, "12" + greek.left((ThreadTextLength - 3 - 2) / 2)},
        };
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(where) + ", " + row.how);
            row.give();
            EXPECT_EQ(edit->text(), row.kept);
            EXPECT_TRUE(ShownTipText().contains("at most")) << ShownTipText().toStdString();
            QTest::mouseClick(edit, Qt::LeftButton);   // the tip goes
        }
    }
}

} // namespace test_NumberBoxRules
