// Thread numbers of a UTF-8 range file in any script, registered through
// Register Floss Range: shown whole in the key and the merge dialog, written
// whole into the range's blend file, and kept by both project formats. Two
// numbers that differ only in a letter outside Windows-1252 stay two. Numbers
// typed in any script into the range editor and into Select Fabric Colour are
// kept the same way.
#include "app/KeyListView.h"
#include "app/StitchForm.h"
#include "conversion/ThreadMerge.h"
#include "platform/NameDirection.h"
#include "platform/PathText.h"
#include "project/OpenDialogue.h"
#include "tests/app/WindowScripts.h"
#include "tests/support/GeneratedNames.h"
#include "tests/support/ScriptedResponder.h"
#include "tests/support/TempAppFolder.h"
#include "tests/support/WidgetInput.h"
#include "threads/AddThreadRange.h"
#include "threads/ColourEntry.h"
#include "threads/FabricSelection.h"
#include "threads/FlossRangeFile.h"
#include "threads/ObtainRGB.h"
#include "threads/ThreadColourCombo.h"
#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <rapidcheck/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace test_ThreadNumbersInAnyScript {

namespace {

// The range's thread numbers, one a thread, in file order.
const char* const kNumbers[] = {
    "Ω46",   // Greek
    "ש12",   // Hebrew
    "Жж7",   // Cyrillic
    "絹3",   // CJK
    "Ωα",    // a pair made only of letters outside 1252, differing in one
    "Ψα",
};
constexpr int kThreads = int(std::size(kNumbers));

QString Number(int i)
{
    return QString::fromUtf8(kNumbers[i]);
}

// Shades of one red, far enough apart for blends between them.
int32_t Shade(int i)
{
    const int v = 30 + 40 * i;
    return v + 256 * (v / 2) + 65536 * (v / 2);
}

std::set<std::string> Expected()
{
    std::set<std::string> numbers;
    for (int i = 0; i < kThreads; ++i)
        numbers.insert(Number(i).toStdString());
    return numbers;
}

// A line's text without the marks that set a name apart in its own direction.
QString Plain(QString line)
{
    return line.remove(QChar(0x2068)).remove(QChar(0x2069));
}

// Whether each number written right to left in `shown` stands set apart from
// the commas, digits and names around it (else the line reads scrambled:
// "ק41, 3168 Stitches" shows the count where the number stands).
bool RightToLeftNumbersSetApart(const QString& shown, const std::multiset<std::string>& numbers)
{
    for (const std::string& n : numbers) {
        const QString number = QString::fromStdString(n);
        if (!platform::HasRightToLeft(number))
            continue;
        if (shown.contains(number) && !shown.contains(QChar(0x2068) + number + QChar(0x2069)))
            return false;
    }
    return true;
}

class ThreadNumbersInAnyScriptTest : public ::testing::Test {
protected:
    QString RangePath() const { return app.file("Zahlen.csv"); }

    // The UTF-8 range file written, registered through Register Floss Range
    // and chosen from the range menu; a picture of its threads opened.
    void RegisterAndOpen()
    {
        QByteArray bytes = "\xEF\xBB\xBF# DO NOT DELETE THIS LINE Short Title=Zl\r\n";
        for (int i = 0; i < kThreads; ++i) {
            const int v = 30 + 40 * i;
            bytes += (Number(i) +
                      QString(",Shade %1,%2,%3,%4,%5,Comment\r\n").arg(i).arg(v).arg(v / 2).arg(v / 2).arg(Shade(i)))
                         .toUtf8();
        }
        QFile range(RangePath());
        ASSERT_TRUE(range.open(QIODevice::WriteOnly));
        range.write(bytes);
        range.close();

        form = std::make_unique<TPlanForm>();
        const QString path = RangePath();
        dialogs
            .Modal([&path](QDialog& d) {
                EXPECT_TRUE(dynamic_cast<TOpenDialogueForm&>(d).ApplyFilePath(path));
                return int(platform::mrOk);
            })
            .Modal([](QDialog& d) {
                auto& reg = dynamic_cast<TAddThreadRangeForm&>(d);
                EXPECT_EQ(int(reg.Threads.size()), kThreads);
                TypeInto(reg.ThreadName, "Zahlen");
                QTest::mouseClick(reg.OKButton, Qt::LeftButton);
                return reg.result();
            });
        emit form->FlossType->aboutToShow();
        form->AddFlossRange1->trigger();
        ChooseRangeAndOpenPicture();
    }

    // The range registered fourth chosen from the range menu; a picture of
    // its threads opened.
    void ChooseRangeAndOpenPicture()
    {
        ASSERT_EQ(form->Catalogue.RangeFiles.size(), 4u);
        emit form->ChooseRangeMenu->aboutToShow();
        QAction* chosen = nullptr;
        for (QAction* a : form->ChooseRangeMenu->actions())
            if (a->property("Tag").toInt() == 3)
                chosen = a;
        ASSERT_NE(chosen, nullptr);
        chosen->trigger();
        form->ChartModified = false;

        platform::Bitmap picture(4 * kThreads, 4);
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x)
                picture.SetPixel(x, y, Shade(x / 4));
        picture.Image().save(app.file("Zahlen.png"));
        dialogs.OpenFile(app.file("Zahlen.png"));   // of the range's threads alone: no conversion asked
        form->SystemDialogues = true;
        form->OpenChartImageItem->trigger();
        form->SystemDialogues = false;
        ASSERT_TRUE(dialogs.messages().empty()) << dialogs.messages()[0].Text.toStdString();
    }

    // The numbers the window's key shows: each line reads
    // "<line>, Zl <number>, <name>, <count> Stitches.".
    std::multiset<std::string> KeyNumbers() const
    {
        std::multiset<std::string> numbers;
        for (const QString& line : Plain(form->KeyList->toPlainText()).split('\n', Qt::SkipEmptyParts)) {
            const qsizetype start = line.indexOf(", Zl ");
            EXPECT_GE(start, 0) << line.toStdString();
            const qsizetype from = start + 5;
            numbers.insert(line.mid(from, line.indexOf(", ", from) - from).toStdString());
        }
        EXPECT_TRUE(RightToLeftNumbersSetApart(form->KeyList->toPlainText(), numbers));
        return numbers;
    }

    // The numbers the merge dialog's first list shows: "Zl<number> <name>  <count> Stitches".
    std::multiset<std::string> MergeNumbers()
    {
        std::multiset<std::string> numbers;
        dialogs.Modal([&numbers](QDialog& dialog) {
            auto& d = dynamic_cast<TThreadMergeForm&>(dialog);
            for (int i = 0; i < d.MergeColour1->count(); ++i) {
                const QString item = Plain(d.MergeColour1->itemText(i));
                numbers.insert(item.mid(2, item.indexOf(" Shade") - 2).toStdString());
            }
            for (int i = 0; i < d.MergeColour1->count(); ++i)
                EXPECT_TRUE(RightToLeftNumbersSetApart(d.MergeColour1->itemText(i), numbers))
                    << d.MergeColour1->itemText(i).toStdString();
            return int(platform::mrCancel);
        });
        form->MergeSubstituteColours1->trigger();
        return numbers;
    }

    // The project saved (binary: Save Project File; text: Save Chart Image
    // As, which writes it beside the picture) and opened in a new window.
    void SaveAndReopen(bool binary, const QString& name = "Zahlen")
    {
        const QString project = app.file(name + (binary ? ".bsb" : ".bs"));
        if (binary) {
            emit form->FileMenu->aboutToShow();
            dialogs.SaveFile(project);
            form->SaveProjectFile1->trigger();
        } else {
            dialogs.SaveFile(app.file(name + ".bmp"));
            form->SaveChartImageAsItem->trigger();
        }
        ASSERT_TRUE(QFile::exists(project));
        form = std::make_unique<TPlanForm>();
        ScriptOpenProject(dialogs, project);
        form->OpenProjectFileItem->trigger();
        ASSERT_TRUE(dialogs.messages().empty()) << dialogs.messages()[0].Text.toStdString();
    }

    TempAppFolder app{true};
    ScriptedResponder dialogs;
    std::unique_ptr<TPlanForm> form;
};

std::multiset<std::string> AsMultiset(const std::set<std::string>& s)
{
    return {s.begin(), s.end()};
}

}   // namespace

TEST_F(ThreadNumbersInAnyScriptTest, NumbersAreKeptWholeFromRegisterToSavedProjects)
{
    RegisterAndOpen();
    const std::multiset<std::string> expected = AsMultiset(Expected());
    EXPECT_EQ(KeyNumbers(), expected);
    EXPECT_EQ(MergeNumbers(), expected);

    // The blend file is UTF-8 with the header UTF-8 blend files have; every
    // blend is numbered by the numbers of its first pair, as the range loader
    // reads it back.
    QFile blendFile(app.file("ZahlenBlend.csv"));
    ASSERT_TRUE(blendFile.open(QIODevice::ReadOnly));
    const QByteArray bytes = blendFile.readAll();
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_GT(lines.size(), 3);
    EXPECT_EQ(lines[0], "# Blend Colours Generated by Ostravellinor Charting Program for " + RangePath());
    const std::vector<TweedColourData>& blends = form->Catalogue.RangeBlends;
    ASSERT_EQ(qsizetype(blends.size()), lines.size() - 3);
    for (size_t b = 0; b < blends.size(); ++b) {
        const QStringList fields = lines[qsizetype(b) + 3].split(',');
        ASSERT_GE(fields.size(), 8);
        const QString number = Number(fields[6].toInt()) + "+" + Number(fields[7].toInt());
        EXPECT_EQ(fields[0].toStdString(), number.toStdString());
        EXPECT_EQ(platform::TextFromStored(blends[b].Blend.Number).toStdString(), number.toStdString());
        ASSERT_FALSE(blends[b].Pairs.empty());
        const QString pair = "Blend " + Number(blends[b].Pairs[0].x()) + " + " + Number(blends[b].Pairs[0].y());
        EXPECT_TRUE(platform::TextFromStored(blends[b].Blend.Name).startsWith(pair)) << pair.toStdString();
    }

    for (const bool binary : {true, false}) {
        SCOPED_TRACE(binary ? "binary project" : "text project");
        SaveAndReopen(binary);
        EXPECT_EQ(KeyNumbers(), expected);
    }
}

// Numbers typed in any script into the range editor, in its own box and in
// the box of a listed thread (Edit Colour Data), are written whole into the
// range file it saves and registers, shown whole in the key, and kept by both
// project formats.
TEST_F(ThreadNumbersInAnyScriptTest, NumbersTypedInTheRangeEditorAreKeptWhole)
{
    form = std::make_unique<TPlanForm>();
    const QString path = RangePath();
    dialogs.Modal([this, &path](QDialog& d) {
        auto& editor = dynamic_cast<TObtainRGBForm&>(d);
        Show(editor);
        TypeInto(editor.ThreadName, "Zahlen");
        TypeInto(editor.ShortThreadName, "Zl");
        for (int i = 0; i < kThreads; ++i) {
            // The first is typed Western, then changed in its list entry.
            TypeInto(editor.ColourNumber, i == 0 ? QString("310") : Number(i));
            TypeInto(editor.ColourName, QString("Shade %1").arg(i));
            const int v = 30 + 40 * i;
            TypeInto(editor.Red, QString::number(v));
            TypeInto(editor.Green, QString::number(v / 2));
            TypeInto(editor.Blue, QString::number(v / 2));
            QTest::mouseClick(editor.AddButton, Qt::LeftButton);
        }
        EXPECT_EQ(editor.ColourList->count(), kThreads);
        dialogs.Modal([](QDialog& entry) {
            auto& colour = dynamic_cast<TColourEntryForm&>(entry);
            Show(colour);
            EXPECT_EQ(colour.ColourNumber->text(), "310");
            TypeInto(colour.ColourNumber, Number(0));
            QTest::mouseClick(colour.OKButton, Qt::LeftButton);
            return colour.result();
        });
        const QPoint first = RowCentre(editor.ColourList, editor.ColourList->item(0)->text());
        // A double click: the first click's press and release, then the second press.
        QTest::mouseClick(editor.ColourList->viewport(), Qt::LeftButton, Qt::NoModifier, first);
        QTest::mouseDClick(editor.ColourList->viewport(), Qt::LeftButton, Qt::NoModifier, first);

        dialogs.SaveFile(path);
        editor.SaveAsItem->trigger();
        dialogs.Modal([](QDialog& r) {
            auto& reg = dynamic_cast<TAddThreadRangeForm&>(r);
            QTest::mouseClick(reg.OKButton, Qt::LeftButton);
            return reg.result();
        });
        editor.RegisterDefinitionItem->trigger();
        return editor.result();
    });
    form->FromScratch1->trigger();
    ASSERT_TRUE(dialogs.messages().empty()) << dialogs.messages()[0].Text.toStdString();

    FlossRange range;
    ASSERT_TRUE(LoadFlossRangeFile(path, range));
    std::vector<std::string> written;
    for (const DMCColourData& t : range.Threads)
        written.push_back(platform::TextFromStored(t.Number).toStdString());
    EXPECT_EQ(written, std::vector<std::string>(std::begin(kNumbers), std::end(kNumbers)));

    ChooseRangeAndOpenPicture();
    const std::multiset<std::string> expected = AsMultiset(Expected());
    EXPECT_EQ(KeyNumbers(), expected);
    for (const bool binary : {true, false}) {
        SCOPED_TRACE(binary ? "binary project" : "text project");
        SaveAndReopen(binary);
        EXPECT_EQ(KeyNumbers(), expected);
    }
}

// A new fabric numbered in any script in Select Fabric Colour is shown whole
// in the key and comes back whole from both project formats; Add Colour keeps
// it in the fabric file, listed whole when the dialog opens again.
TEST_F(ThreadNumbersInAnyScriptTest, AFabricNumberTypedInAnyScriptIsKeptWhole)
{
    RegisterAndOpen();
    int saved = 0;
    for (const char* typed : {"ש12", "絹😀3", "Ωe\u0301"}) {
        const QString number = QString::fromUtf8(typed);
        SCOPED_TRACE(typed);
        dialogs.Modal([&number](QDialog& d) {
            auto& fabric = dynamic_cast<TFabricSelectionForm&>(d);
            Show(fabric);
            TypeInto(fabric.ColourNumber, number);
            TypeInto(fabric.ColourName, "Leinen");
            TypeInto(fabric.NewRed, "250");
            TypeInto(fabric.NewGreen, "240");
            TypeInto(fabric.NewBlue, "230");
            QTest::mouseClick(fabric.AddColourButton, Qt::LeftButton);
            return fabric.result();
        });
        form->SelectFabricColour1->trigger();
        EXPECT_TRUE(Plain(form->KeyList->toPlainText()).contains(number)) << form->KeyList->toPlainText().toStdString();

        dialogs.Modal([&number](QDialog& d) {
            auto& fabric = dynamic_cast<TFabricSelectionForm&>(d);
            bool listed = false;
            for (int i = 0; i < fabric.FabricListBox->count(); ++i)
                listed = listed || Plain(fabric.FabricListBox->item(i)->text()).contains(number + "  Leinen");
            EXPECT_TRUE(listed);
            return int(platform::mrCancel);
        });
        form->SelectFabricColour1->trigger();

        for (const bool binary : {true, false}) {
            SCOPED_TRACE(binary ? "binary project" : "text project");
            SaveAndReopen(binary, "Stoff " + QString::number(++saved));
            EXPECT_EQ(platform::TextFromStored(form->Catalogue.SelectedFabric.Number).toStdString(),
                      number.toStdString());
            EXPECT_TRUE(Plain(form->KeyList->toPlainText()).contains(number));
        }
    }
}

// Generated numbers typed into the range editor's box and into Select Fabric
// Colour's: the range file saved and the fabric chosen hold each whole,
// without the blanks around it.
RC_GTEST_PROP(ThreadNumbersInAnyScript, GeneratedNumbersTypedAreKeptWhole, ())
{
    const QString number = *GeneratedFileName();
    // A line of a range file beginning with "#" is a comment.
    RC_PRE(!number.trimmed().isEmpty() && !number.trimmed().startsWith('#'));
    TempAppFolder app;
    ScriptedResponder dialogs;
    TObtainRGBForm editor(nullptr);
    Show(editor);
    TypeInto(editor.ColourNumber, number);
    TypeInto(editor.ColourName, "Garn");
    QTest::mouseClick(editor.AddButton, Qt::LeftButton);
    dialogs.SaveFile(app.file("Garn.csv"));
    editor.SaveAsItem->trigger();
    FlossRange range;
    RC_ASSERT(LoadFlossRangeFile(app.file("Garn.csv"), range));
    RC_ASSERT(range.Threads.size() == 1u);
    RC_ASSERT(platform::TextFromStored(range.Threads[0].Number).toStdString() == number.trimmed().toStdString());

    TFabricSelectionForm fabric(nullptr);
    Show(fabric);
    TypeInto(fabric.ColourNumber, number);
    QTest::mouseClick(fabric.UseNewColourButton, Qt::LeftButton);
    RC_ASSERT(platform::TextFromStored(fabric.SelectedColour.Number).toStdString() ==
              number.trimmed().toStdString());
}

}   // namespace test_ThreadNumbersInAnyScript
