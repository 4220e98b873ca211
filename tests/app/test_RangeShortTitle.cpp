// A floss range's short title in any script is shown whole wherever it
// names a thread: the window's key, the merge dialog's lists, the symbol
// dialog's list, the image editor's colour hints, the key of a binary
// project saved and reopened, and the printed detailed key. A title
// an older range file holds in Windows-1252 reads as ever.
#include "tests/app/WindowScripts.h"
#include "tests/support/DocumentSections.h"
#include "tests/support/GeneratedNames.h"
#include "tests/support/PdfInfo.h"
#include "tests/support/ScriptedResponder.h"
#include "tests/support/TempAppFolder.h"
#include "tests/support/VisualOrder.h"
#include "app/ImageDetails.h"
#include <QTextEdit>
#include "app/KeyListView.h"
#include "app/StitchForm.h"
#include "conversion/ThreadMerge.h"
#include "document/DefinePDF.h"
#include "document/DefinePrintout.h"
#include "editor/view/ImageEditor.h"
#include "platform/Ansi.h"
#include "platform/PathText.h"
#include "platform/Printer.h"
#include "platform/Shell.h"
#include "symbols/OwnerDrawList.h"
#include "symbols/SetSymbols.h"
#include "threads/ThreadColourCombo.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFontMetricsF>
#include <QMenu>
#include <QStringConverter>
#include <QStringEncoder>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include <rapidcheck/gtest.h>

namespace test_RangeShortTitle {

namespace {

enum class Written { Ansi, Utf8, Utf16LE, Utf8Unmarked };

// A line's text without the marks that set a name apart in its own direction.
QString Plain(QString line)
{
    return line.remove(QChar(0x2068)).remove(QChar(0x2069));
}

// A range file of two threads whose title line holds `title` as the file
// holds it: a 1252 file's bytes, or the letters of a Unicode one.
QByteArray RangeFile(Written written, const QByteArray& title)
{
    const QByteArray lines = "# Silk Colours\r\n# DO NOT DELETE THIS LINE Short Title=" + title +
                             "\r\n1,Red,200,10,10,657096,Comment\r\n2,Blue,10,12,190,12455946,Comment\r\n";
    if (written == Written::Ansi)
        return lines;
    const QString text = QString::fromUtf8(lines);
    if (written == Written::Utf8)
        return "\xEF\xBB\xBF" + text.toUtf8();
    if (written == Written::Utf8Unmarked)
        return text.toUtf8();
    QStringEncoder utf16(QStringConverter::Utf16LE);
    return QByteArray("\xFF\xFE", 2) + QByteArray(utf16.encode(text));
}

class RangeShortTitleTest : public ::testing::Test {
protected:
    // The range file written with `bytes` and registered, a window that
    // chooses it from its range menu, and a picture of its two threads opened.
    void OpenWithRange(const QByteArray& bytes)
    {
        dialogs.clear();
        const QString base = app.file("Seide");
        QFile range(base + ".csv");
        ASSERT_TRUE(range.open(QIODevice::WriteOnly));
        range.write(bytes);
        range.close();
        app.write("SeideBlend.csv", {});
        app.write("ChartCreator.ini", {"[ThreadSettings]", "NumberofRanges=4", "RangeTitle3=Seide",
                                       "RangeFilename3=" + base});
        form = std::make_unique<TPlanForm>();
        emit form->ChooseRangeMenu->aboutToShow();
        QAction* chosen = nullptr;
        for (QAction* a : form->ChooseRangeMenu->actions())
            if (a->property("Tag").toInt() == 3)
                chosen = a;
        ASSERT_NE(chosen, nullptr);
        chosen->trigger();
        form->ChartModified = false;   // nothing of the user's to keep

        platform::Bitmap picture(16, 8);
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x)
                picture.SetPixel(x, y, x < 8 ? 657096 : 12455946);
        picture.Image().save(app.file("Seide.png"));
        dialogs.OpenFile(app.file("Seide.png"));   // of the range's threads alone: no conversion asked
        form->SystemDialogues = true;
        form->OpenChartImageItem->trigger();
        ASSERT_TRUE(dialogs.messages().empty()) << dialogs.messages()[0].Text.toStdString();
    }

    // The window's key, its lines joined by " | ", as it reads (a title is
    // set apart in its own direction by marks that show nothing).
    QString Key() const { return Plain(form->KeyList->toPlainText().replace('\n', " | ")); }

    // Save Project File as Seide.bsb, then Open Project File in a new window:
    // the key it shows.
    QString KeyOfReopenedProject()
    {
        const QString project = app.file("Seide.bsb");
        QFile::remove(project);   // an earlier case's
        emit form->FileMenu->aboutToShow();
        dialogs.SaveFile(project);
        form->SaveProjectFile1->trigger();
        form = std::make_unique<TPlanForm>();
        ScriptOpenProject(dialogs, project);
        form->SystemDialogues = false;
        form->OpenProjectFileItem->trigger();
        return Key();
    }

    TempAppFolder app{true};
    ScriptedResponder dialogs;
    std::unique_ptr<TPlanForm> form;
};

// What the key, the merge dialog, the symbol dialog and the editor's
// foreground colour show of the range, and the key once the chart is saved
// as a binary project and reopened.
struct Shown {
    QString key, merged, replacement, symbols, editor, palette, reopened, details;
};

Shown Expected(const QString& title, bool apart = false)
{
    const QString key = "0, " + title + " 1, Red, 64 Stitches.  Available as a coloured fabric. | 1, " + title +
                        " 2, Blue, 64 Stitches. ";
    // The symbol dialog's rows and the merge dialog's lists run a Latin title
    // on into the number; a blank parts a title of any other script from it.
    const QString row = apart ? title + " " : title;
    return {key,
            row + "1 Red  64 Stitches", row + "1 Red", row + "1 | " + row + "2", title + "2 Blue",
            "Pick Colour from " + title + " Threads", key,
            "Ref #\t" + title + "#\t" + title + " Name & Number of stitches"};
}

// A range file's short title, as the file holds it and as it is shown.
struct TitleRow {
    const char* name;
    Written written;
    QByteArray title;
    const char* shown;
    bool apart = false;   // a blank between the title and a thread's number
};

} // namespace

TEST_F(RangeShortTitleTest, TheShortTitleIsShownWholeEverywhere)
{
    const TitleRow rows[] = {
        {"stored after the mark", Written::Ansi, "\xEF\xBB\xBF" "שלום", "שלום", true},
        {"utf-8 file", Written::Utf8, "Шёлк", "Шёлк", true},
        {"utf-8 file without a mark", Written::Utf8Unmarked, "שָׁלוֹם עוֹלָם", "שָׁלוֹם עוֹלָם", true},
        {"utf-16 file", Written::Utf16LE, "絹糸 Ω", "絹糸 Ω", true},
        {"older 1252 file", Written::Ansi, "Perl\xE9", "Perlé", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        OpenWithRange(RangeFile(row.written, row.title));
        Shown shown;
        shown.key = Key();

        dialogs.Modal([&shown](QDialog& dialog) {
            auto& d = dynamic_cast<TThreadMergeForm&>(dialog);
            shown.merged = Plain(d.MergeColour1->itemText(0));
            shown.replacement = Plain(d.ReplacementColour2->itemText(0));
            return int(platform::mrCancel);
        });
        form->MergeSubstituteColours1->trigger();

        dialogs.Modal([&shown](QDialog& dialog) {
            auto& d = dynamic_cast<TSetSymbolsForm&>(dialog);
            QStringList items;
            for (int i = 0; i < d.ThreadList->count(); ++i)
                items << Plain(d.ThreadList->item(i)->text());
            shown.symbols = items.join(" | ");
            return int(platform::mrCancel);
        });
        emit form->EditMenu->aboutToShow();
        form->SetChartSymbolsItem->trigger();

        dialogs.Modal([&shown](QDialog& dialog) {
            // The thread's colour channels follow its name.
            auto& editor = dynamic_cast<TImageEditorForm&>(dialog);
            shown.editor = Plain(editor.Foreground->toolTip().section(" R:", 0, 0));
            shown.palette = Plain(editor.StandardPalettePicture->toolTip());
            return int(platform::mrCancel);
        });
        form->ImageEditor1->trigger();

        dialogs.Modal([&shown](QDialog& dialog) {
            const QString text = dynamic_cast<TImageDetailsForm&>(dialog).DetailsText->toPlainText();
            for (const QString& line : text.split('\n'))
                if (line.startsWith("Ref #"))
                    shown.details = line;
            return int(platform::mrCancel);
        });
        emit form->ImageInfoMenu->aboutToShow();
        form->ImageDetails1->trigger();

        shown.reopened = KeyOfReopenedProject();
        EXPECT_TRUE(dialogs.messages().empty()) << dialogs.messages()[0].Text.toStdString();

        const Shown expected = Expected(QString::fromUtf8(row.shown), row.apart);
        EXPECT_EQ(shown.key.toStdString(), expected.key.toStdString());
        EXPECT_EQ(shown.merged.toStdString(), expected.merged.toStdString());
        EXPECT_EQ(shown.replacement.toStdString(), expected.replacement.toStdString());
        EXPECT_EQ(shown.symbols.toStdString(), expected.symbols.toStdString());
        EXPECT_EQ(shown.editor.toStdString(), expected.editor.toStdString());
        EXPECT_EQ(shown.palette.toStdString(), expected.palette.toStdString());
        EXPECT_EQ(shown.reopened.toStdString(), expected.reopened.toStdString());
        EXPECT_EQ(shown.details.toStdString(), expected.details.toStdString());
    }
}

// Titles of any script, stored in a 1252 range file as the register dialog
// stores them, are shown whole in the window's key.
RC_GTEST_FIXTURE_PROP(RangeShortTitleTest, AGeneratedShortTitleIsShownWholeInTheKey, ())
{
    const QString title = *GeneratedFileName();
    OpenWithRange(RangeFile(Written::Ansi, QByteArray::fromStdString(platform::StoredPath(title.toStdString()))));
    RC_ASSERT(dialogs.messages().empty());
    RC_ASSERT(Key().toStdString() == Expected(title).key.toStdString());
}

// A range file a UTF-8 editor saved without a byte-order mark: its title, in
// any script, is read as the letters it holds, not as Windows-1252 bytes.
RC_GTEST_FIXTURE_PROP(RangeShortTitleTest, AGeneratedTitleOfAnUnmarkedUtf8FileIsShownWhole, ())
{
    const QString title = *GeneratedFileName();
    OpenWithRange(RangeFile(Written::Utf8Unmarked, title.toUtf8()));
    RC_ASSERT(dialogs.messages().empty());
    RC_ASSERT(Key().toStdString() == Expected(title).key.toStdString());
}

// A title of letters written right to left stands before the thread's
// number wherever a line names a thread, as each widget lays the line out:
// the key, the merge dialog's lists and its undo caption, the symbol
// dialog's list, the image editor's colour hints.
TEST_F(RangeShortTitleTest, ARightToLeftTitleStandsBeforeTheThreadNumber)
{
    const QString title = QString::fromUtf8("שלום");
    OpenWithRange(RangeFile(Written::Utf8, title.toUtf8()));
    struct Line {
        std::string where;
        QString text, number;
        QFont font;
        Qt::LayoutDirection direction;   // a list's own; Auto for a label's text
        qreal gap = 0;                   // the room a blank between them takes, where one stands
    };
    std::vector<Line> lines;
    const auto listed = [&lines](const char* where, const QString& text, const QString& number, const QWidget& list) {
        lines.push_back({where, text, number, list.font(), list.layoutDirection()});
    };
    const auto labelled = [&lines](const char* where, const QString& text, const QString& number, const QWidget& by) {
        lines.push_back({where, text, number, by.font(), Qt::LayoutDirectionAuto});
    };
    listed("key", form->KeyList->toPlainText().section('\n', 0, 0), "1", *form->KeyList);

    dialogs.Modal([&](QDialog& dialog) {
        auto& d = dynamic_cast<TThreadMergeForm&>(dialog);
        listed("merge list", d.MergeColour1->itemText(0), "1", *d.MergeColour1);
        listed("replacement list", d.ReplacementColour2->itemText(1), "2", *d.ReplacementColour2);
        QTest::keyClick(d.MergeColour2, Qt::Key_Down);
        QTest::mouseClick(d.MergeButton, Qt::LeftButton);
        labelled("undo caption", d.UndoButton->toolTip(), "1", *d.UndoButton);
        return int(platform::mrCancel);
    });
    form->MergeSubstituteColours1->trigger();

    dialogs.Modal([&](QDialog& dialog) {
        auto& d = dynamic_cast<TSetSymbolsForm&>(dialog);
        // The row as drawn, and a blank's room between the title and the number.
        listed("symbol list", d.ShownThreadText(1), "2", *d.ThreadList);
        lines.back().gap = QFontMetricsF(d.ThreadList->font()).horizontalAdvance(' ') / 2;
        return int(platform::mrCancel);
    });
    emit form->EditMenu->aboutToShow();
    form->SetChartSymbolsItem->trigger();

    dialogs.Modal([&](QDialog& dialog) {
        auto& editor = dynamic_cast<TImageEditorForm&>(dialog);
        labelled("editor colour", editor.Foreground->toolTip(), "2", *editor.Foreground);
        return int(platform::mrCancel);
    });
    form->ImageEditor1->trigger();

    ASSERT_EQ(lines.size(), 6u);
    for (const Line& line : lines) {
        SCOPED_TRACE(line.where + ": " + line.text.toStdString());
        EXPECT_TRUE(StandsRightOf(line.text, title, line.number, line.font, line.direction, line.gap));
    }
}

namespace {

// A title longer than a binary project's field for it: words of several
// scripts, with their marks, one after another.
rc::Gen<QString> LongShortTitle()
{
    return rc::gen::exec([] {
        QString title = *GeneratedFileName();
        while (platform::StoredPath(title.toStdString()).size() <= 90)
            title += *GeneratedFileName();
        return title;
    });
}

} // namespace

// A binary project keeps a long title cut short on a letter's boundary, and
// the registered range it begins gives it back whole when the project opens.
TEST_F(RangeShortTitleTest, ALongTitleIsWholeInAReopenedProject)
{
    const char* const titles[] = {
        "Oma Zaun Gerda v1.2 Tante Oma Zaun Gerda v1.2 Tante Oma Zaun Gerda v1.2 Tante Oma Zaun",   // 1252 only
        "שלום Москва 日本の絵 Łódź שלום Москва 日本の絵 Łódź שלום Москва 日本の絵 Łódź",
        // The field ends inside a letter's bytes, then between a letter and its mark.
        "日本の絵日本の絵日本の絵日本の絵日本の絵日本の絵日本の絵日本の絵 Zaun",
        "Москва Москва Москва Москва Zaun Gerda vМоскве\u0301 Ωmega",
        // Generated: cut inside "Tante" and lost its last word.
        "ßМоскваŁódź80-Ωmega OmaßשלוםOma.שלוםOma.Oma.._ŁódźTante Москва",
    };
    for (const char* title : titles) {
        SCOPED_TRACE(title);
        const QString whole = QString::fromUtf8(title);
        OpenWithRange(RangeFile(Written::Ansi, QByteArray::fromStdString(platform::StoredPath(title))));
        EXPECT_EQ(KeyOfReopenedProject().toStdString(), Expected(whole).key.toStdString());
        EXPECT_TRUE(dialogs.messages().empty());
    }
}

RC_GTEST_FIXTURE_PROP(RangeShortTitleTest, AGeneratedLongTitleIsWholeInAReopenedProject, ())
{
    const QString title = *LongShortTitle();
    OpenWithRange(RangeFile(Written::Ansi, QByteArray::fromStdString(platform::StoredPath(title.toStdString()))));
    RC_ASSERT(KeyOfReopenedProject().toStdString() == Expected(title).key.toStdString());
    RC_ASSERT(dialogs.messages().empty());
}

// Print Chart Document with the detailed key alone: its headings carry the
// range's title whole.
TEST_F(RangeShortTitleTest, ThePrintedKeyIsHeadedByTheWholeTitle)
{
    if (!platform::Printer().Virtual())
        GTEST_SKIP() << "a real printer is installed; no test jobs are sent to it";
    const QString job = app.file("job.pdf");
    platform::Printer().SetOutputFile(job);
    const TitleRow rows[] = {
        {"stored after the mark", Written::Ansi, "\xEF\xBB\xBF" "Нить", "Нить"},
        {"utf-8 file", Written::Utf8, "Шёлк Ωmega", "Шёлк Ωmega"},
        {"older 1252 file", Written::Ansi, "Perl\xE9", "Perlé"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        OpenWithRange(RangeFile(row.written, row.title));
        dialogs.Modal([](QDialog& dialog) {
            auto& d = dynamic_cast<TDefinePrintoutForm&>(dialog);
            TickOnly(d, {d.DetailedKey});
            return int(platform::mrOk);
        });
        form->PrintWholeChartDocument1->trigger();
        const QString printed = PdfText(job);
        const QString title = QString::fromUtf8(row.shown);
        EXPECT_TRUE(printed.contains(title + "#")) << printed.toStdString();
        EXPECT_TRUE(printed.contains(title + " Name")) << printed.toStdString();
    }
}

namespace {

// Save PDF File with the detailed key and the stitch information alone (or
// the fabric details page alone); the document is not shown in the
// desktop's viewer.
void SaveKeyPDF(ScriptedResponder& dialogs, TPlanForm& form, const QString& file, bool fabricDetails = false)
{
    platform::SetOpenDocumentHook([](const QString&) { return true; });
    dialogs.Modal([&](QDialog& dialog) {
        auto& d = dynamic_cast<TDefinePDFForm&>(dialog);
        if (fabricDetails)
            TickOnly(d, {d.FabricDetails});
        else
            TickOnly(d, {d.DetailedKey, d.StitchesPerPage});
        dialogs.SaveFile(file);
        d.OKButton->click();
        return d.result();
    });
    form.SavePDFFile1->trigger();
    platform::SetOpenDocumentHook(nullptr);
}

} // namespace

// Save PDF File: the key's and the stitch information's headings carry the
// range's title whole, a "?" never standing for a letter of it; a title
// Windows-1252 holds is read back as the font's text, as ever.
RC_GTEST_FIXTURE_PROP(RangeShortTitleTest, AGeneratedShortTitleHeadsTheSavedPDF, ())
{
    const QString title = *GeneratedFileName();
    OpenWithRange(RangeFile(Written::Ansi, QByteArray::fromStdString(platform::StoredPath(title.toStdString()))));
    const QString file = app.file("key.pdf");
    SaveKeyPDF(dialogs, *form, file);
    RC_ASSERT(PdfPageCount(file) == 2);
    const QString text = PdfText(file);
    RC_ASSERT(text.contains("Number of Stitches"));
    RC_ASSERT(!text.contains('?'));
    // (The range file's title is read without its outer blanks, and the
    // PDF's text comes back with blanks of its own: they are left out.)
    const auto withoutBlanks = [](QString t) { return t.remove(QRegularExpression("\\s")); };
    if (platform::FromAnsi(platform::ToAnsi(title)) == title)
        RC_ASSERT(withoutBlanks(text).contains(withoutBlanks(title + "#")));
}

TEST_F(RangeShortTitleTest, TheSavedPDFIsHeadedByTheWholeTitle)
{
    const TitleRow rows[] = {
        {"stored after the mark", Written::Ansi, "\xEF\xBB\xBF" "Нить", "Нить"},
        {"utf-8 file", Written::Utf8, "שלום Ωmega", "שלום Ωmega"},
        {"older 1252 file", Written::Ansi, "Perl\xE9", "Perlé"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        OpenWithRange(RangeFile(row.written, row.title));
        const QString file = app.file(QString("%1.pdf").arg(row.name));
        SaveKeyPDF(dialogs, *form, file);
        const QString text = PdfText(file);
        EXPECT_FALSE(text.contains('?')) << text.toStdString();
        // Found in any script (without blanks and the marks of direction
        // a reader sets around a right-to-left run).
        const auto bare = [](QString t) {
            return t.remove(QRegularExpression(QStringLiteral("[\\s\u200E\u200F\u202A-\u202E\u2066-\u2069]")));
        };
        EXPECT_TRUE(bare(text).contains(bare(QString::fromUtf8(row.shown) + "#"))) << text.toStdString();
    }
}

// Save PDF File with the fabric details page alone: the fabric's colour
// lines name the range by its whole title, in any script.
TEST_F(RangeShortTitleTest, TheFabricDetailsPageNamesTheRangeWhole)
{
    OpenWithRange(RangeFile(Written::Utf8, QString::fromUtf8("Шёлк").toUtf8()));
    const QString file = app.file("fabric.pdf");
    SaveKeyPDF(dialogs, *form, file, true);
    const QString text = PdfText(file);
    EXPECT_TRUE(text.contains("Fabric Details")) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8("Шёлк"))) << text.toStdString();
    EXPECT_FALSE(text.contains('?')) << text.toStdString();
}

namespace {

// What is wrong with the symbol dialog's rows, Set Chart Symbols for This
// Chart Only chosen: a row that does not end with its thread's number or
// runs past its room. Empty when every row names its thread.
std::string SymbolRowsProblem(ScriptedResponder& dialogs, TPlanForm& form)
{
    std::string problem;
    dialogs.Modal([&problem](QDialog& dialog) {
        auto& d = dynamic_cast<TSetSymbolsForm&>(dialog);
        const QFontMetrics metrics(d.ThreadList->font());
        for (int i = 0; i < d.ThreadList->count(); ++i) {
            const QString shown = d.ShownThreadText(i);
            const QRect row = d.ThreadList->visualItemRect(d.ThreadList->item(i));
            if (!Plain(shown).endsWith(QString::number(i + 1)))
                problem += "row " + std::to_string(i) + " lost its number: " + shown.toStdString() + "\n";
            if (metrics.horizontalAdvance("  " + shown) > row.width() - row.height())
                problem += "row " + std::to_string(i) + " runs past its room: " + shown.toStdString() + "\n";
        }
        return int(platform::mrCancel);
    });
    emit form.EditMenu->aboutToShow();
    form.SetChartSymbolsItem->trigger();
    return problem;
}

} // namespace

// A title too long for the symbol dialog's rows gives way before the thread
// number does.
TEST_F(RangeShortTitleTest, ALongTitleGivesWayToTheThreadNumberInTheSymbolList)
{
    const char* const titles[] = {
        "שָׁלוֹם עוֹלָם שָׁלוֹם עוֹלָם שָׁלוֹם עוֹלָם שָׁלוֹם עוֹלָם שָׁלוֹם עוֹלָם שָׁלוֹם עוֹלָם",
        "Oma Zaun Gerda v1.2 Tante Oma Zaun Gerda v1.2 Tante Oma Zaun Gerda v1.2 Tante Oma Zaun",
        "日本の絵日本の絵日本の絵日本の絵日本の絵日本の絵日本の絵日本の絵日本の絵日本の絵",
    };
    for (const char* title : titles) {
        SCOPED_TRACE(title);
        OpenWithRange(RangeFile(Written::Utf8, title));
        EXPECT_EQ(SymbolRowsProblem(dialogs, *form), "");
    }
}

RC_GTEST_FIXTURE_PROP(RangeShortTitleTest, AGeneratedLongTitleGivesWayToTheThreadNumberInTheSymbolList, ())
{
    QString title = *LongShortTitle();
    title += title;
    OpenWithRange(RangeFile(Written::Utf8, title.toUtf8()));
    RC_ASSERT(SymbolRowsProblem(dialogs, *form) == "");
}

}   // namespace test_RangeShortTitle

namespace test_RangeShortTitle {

namespace {

// A range file titled "Seide" whose two threads, red and blue, bear `red`
// and `blue` as their names, in `written`'s encoding.
QByteArray RangeFileNamed(Written written, const QString& red, const QString& blue)
{
    const QString lines = "# DO NOT DELETE THIS LINE Short Title=Seide\r\n1," + red + ",200,10,10,657096,Comment\r\n2," +
                          blue + ",10,12,190,12455946,Comment\r\n";
    if (written == Written::Utf8)
        return "\xEF\xBB\xBF" + lines.toUtf8();
    if (written == Written::Utf8Unmarked)
        return lines.toUtf8();
    QStringEncoder utf16(QStringConverter::Utf16LE);
    return QByteArray("\xFF\xFE", 2) + QByteArray(utf16.encode(lines));
}

QString KeyNamed(const QString& red, const QString& blue)
{
    return "0, Seide 1, " + red + ", 64 Stitches.  Available as a coloured fabric. | 1, Seide 2, " + blue +
           ", 64 Stitches. ";
}

} // namespace

// The names of a Unicode range file's threads, in any script, are shown
// whole in the window's key and the merge dialog's lists, and come back whole
// from both project files.
TEST_F(RangeShortTitleTest, ThreadNamesInAnyScriptAreShownWholeAndKeptByBothProjects)
{
    const struct {
        const char* what;
        Written written;
        const char* red;
        const char* blue;
    } rows[] = {
        {"Hebrew, utf-8", Written::Utf8, "אדום כהה", "כחול"},
        {"Cyrillic, utf-8 without a mark", Written::Utf8Unmarked, "Тёмно-красный", "Синий"},
        {"CJK, utf-16", Written::Utf16LE, "深紅", "藍色 Ω"},
        {"Latin-1 letters in a utf-8 file", Written::Utf8, "Rötlich", "Blau"},
    };
    int saved = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const QString red = QString::fromUtf8(row.red), blue = QString::fromUtf8(row.blue);
        OpenWithRange(RangeFileNamed(row.written, red, blue));
        EXPECT_EQ(Key().toStdString(), KeyNamed(red, blue).toStdString());

        QString merged, replacement;
        dialogs.Modal([&](QDialog& dialog) {
            auto& d = dynamic_cast<TThreadMergeForm&>(dialog);
            merged = Plain(d.MergeColour1->itemText(0));
            replacement = Plain(d.ReplacementColour2->itemText(1));
            return int(platform::mrCancel);
        });
        form->MergeSubstituteColours1->trigger();
        EXPECT_EQ(merged.toStdString(), ("Seide1 " + red + "  64 Stitches").toStdString());
        EXPECT_EQ(replacement.toStdString(), ("Seide2 " + blue).toStdString());

        // Save Chart Image As writes the text project beside the picture.
        const QString stem = app.file(QString("Named %1").arg(++saved));
        emit form->FileMenu->aboutToShow();
        dialogs.SaveFile(stem + ".bmp");
        form->SaveChartImageAsItem->trigger();
        {
            const auto reopened = std::make_unique<TPlanForm>();
            ScriptOpenProject(dialogs, stem + ".bs");
            reopened->SystemDialogues = false;
            reopened->OpenProjectFileItem->trigger();
            EXPECT_EQ(Plain(reopened->KeyList->toPlainText().replace('\n', " | ")).toStdString(),
                      KeyNamed(red, blue).toStdString())
                << "text project";
        }
        EXPECT_EQ(KeyOfReopenedProject().toStdString(), KeyNamed(red, blue).toStdString()) << "binary project";
        EXPECT_TRUE(dialogs.messages().empty()) << dialogs.messages()[0].Text.toStdString();
    }
}

// Save PDF File with the key and the stitches per page: the names are
// written whole, a "?" never standing for one of their letters, and a
// reader finds them.
TEST_F(RangeShortTitleTest, ThreadNamesInAnyScriptAreWholeInTheSavedPDF)
{
    OpenWithRange(RangeFileNamed(Written::Utf8, QString::fromUtf8("אדום"), QString::fromUtf8("Синий")));
    const QString file = app.file("named.pdf");
    SaveKeyPDF(dialogs, *form, file);
    const QString text = PdfText(file);
    EXPECT_TRUE(text.contains("Number of Stitches")) << text.toStdString();
    EXPECT_FALSE(text.contains('?')) << text.toStdString();
    // (The chart's one thread is the second.)
    EXPECT_TRUE(text.contains(QString::fromUtf8("Синий"))) << text.toStdString();
}

// Generated names of several scripts: the window's key and a reopened binary
// project show them whole.
RC_GTEST_FIXTURE_PROP(RangeShortTitleTest, GeneratedThreadNamesAreShownWholeInTheKeyAndTheReopenedProject, ())
{
    const QString red = *GeneratedFileName(), blue = *GeneratedFileName();
    OpenWithRange(RangeFileNamed(Written::Utf8, red, blue));
    RC_ASSERT(dialogs.messages().empty());
    RC_ASSERT(Key().toStdString() == KeyNamed(red, blue).toStdString());
    RC_ASSERT(KeyOfReopenedProject().toStdString() == KeyNamed(red, blue).toStdString());
    RC_ASSERT(dialogs.messages().empty());
}

}   // namespace test_RangeShortTitle
