// Thread numbers of a UTF-8 range file in any script, registered through
// Register Floss Range: shown whole in the key and the merge dialog, written
// whole into the range's blend file, and kept by both project formats. Two
// numbers that differ only in a letter outside Windows-1252 stay two.
#include "app/KeyListView.h"
#include "platform/NameDirection.h"
#include "app/StitchForm.h"
#include "conversion/ThreadMerge.h"
#include "platform/PathText.h"
#include "project/OpenDialogue.h"
#include "tests/app/WindowScripts.h"
#include "tests/support/ScriptedResponder.h"
#include "tests/support/TempAppFolder.h"
#include "threads/AddThreadRange.h"
#include "threads/ThreadColourCombo.h"
#include <QAction>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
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
    void SaveAndReopen(bool binary)
    {
        const QString project = app.file(binary ? "Zahlen.bsb" : "Zahlen.bs");
        if (binary) {
            emit form->FileMenu->aboutToShow();
            dialogs.SaveFile(project);
            form->SaveProjectFile1->trigger();
        } else {
            dialogs.SaveFile(app.file("Zahlen.bmp"));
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

}   // namespace test_ThreadNumbersInAnyScript
