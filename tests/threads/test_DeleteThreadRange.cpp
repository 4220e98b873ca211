// The de-register dialog: removing with the current range kept in step,
// undo, and the settings section it writes.
#include "tests/support/DesktopFont.h"
#include "tests/support/ScriptedResponder.h"
#include "tests/support/TempAppFolder.h"
#include "platform/AppFolder.h"
#include "platform/IniFile.h"
#include "platform/PathText.h"
#include "threads/DeleteThreadRange.h"
#include <QApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Runs the dialog against a settings file that each test fills first. The dialog reads its ranges
// while it is constructed, so Register or the direct writes to ini must come before the form is
// made.
class DeleteThreadRangeTest : public ::testing::Test {
protected:
    // Added ranges are numbered from 3, after the supplied ones, and NumberofRanges counts both
    // kinds. Register(3, 5) stores a count of 6 and writes titles and file names for 3, 4 and 5.
    void Register(int count, int current)
    {
        ini.WriteString("Other", "Key", "kept");
        ini.WriteInteger("ThreadSettings", "NumberofRanges", 3 + count);
        ini.WriteInteger("ThreadSettings", "CurrentRange", current);
        for (int n = 3; n < 3 + count; ++n) {
            ini.WriteString("ThreadSettings", "RangeTitle" + std::to_string(n), "Range " + std::to_string(n));
            ini.WriteString("ThreadSettings", "RangeFilename" + std::to_string(n), "/r/R" + std::to_string(n));
        }
    }
    // The handler acts on the selected row. Rows close up after a removal, so a row number refers
    // to the list as it stands at that moment.
    void Remove(TDeleteThreadRangeForm& form, int row)
    {
        form.RangeList->setCurrentRow(row);
        form.RangeListDblClick();
    }
    // Reads the widget and not form.Ranges, so the tests see the text the user sees, including the
    // mark on the current range.
    QStringList Rows(const TDeleteThreadRangeForm& form) const
    {
        QStringList rows;
        for (int i = 0; i < form.RangeList->count(); ++i)
            rows << form.RangeList->item(i)->text();
        return rows;
    }

    // Members are built in this order, so the temporary folder is in place before ini asks for the
    // path of the settings file.
    TempAppFolder folder;
    ScriptedResponder dialogs;
    platform::IniFile ini{platform::SettingsFilePath()};
};

} // namespace

TEST_F(DeleteThreadRangeTest, RemovingBeforeTheCurrentRangeMovesItsNumber)
{
    // Ranges 3, 4 and 5 appear in rows 0, 1 and 2, so the current range 5 is the last row.
    Register(3, 5);
    TDeleteThreadRangeForm form(nullptr);
    EXPECT_EQ(form.windowTitle(), "De-Register Thread Range");
    EXPECT_EQ(Rows(form), QStringList({"Range 3", "Range 4", "Range 5  (Current - Can't Delete)"}));
    EXPECT_FALSE(form.UndoButton->isEnabled());

    Remove(form, 2);   // the current range stays
    EXPECT_EQ(form.Ranges.size(), 3u);
    // Number 3 goes, and the ranges after it move down by one: the current range is the same one,
    // now numbered 4.
    Remove(form, 0);
    EXPECT_EQ(form.CurrentRange, 4);
    EXPECT_EQ(Rows(form), QStringList({"Range 4", "Range 5  (Current - Can't Delete)"}));
    EXPECT_TRUE(form.UndoButton->isEnabled());
    EXPECT_TRUE(form.RangeList->toolTip().isEmpty());
    // Undo must move the current number back up along with the row.
    form.UndoButtonClick();
    EXPECT_EQ(form.CurrentRange, 5);
    EXPECT_FALSE(form.UndoButton->isEnabled());

    // Every range but the current one removed.
    Remove(form, 0);
    // Taking row 0 twice removes ranges 3 and 4, which leaves the old range 5 first, with the
    // number 3.
    Remove(form, 0);
    form.OKButtonClick();
    EXPECT_EQ(form.result(), platform::mrOk);
    // Three supplied ranges and the one that is left make 4.
    EXPECT_EQ(ini.ReadInteger("ThreadSettings", "NumberofRanges", 0), 4);
    EXPECT_EQ(ini.ReadInteger("ThreadSettings", "CurrentRange", 0), 3);
    // The title is stored under its new number and without the mark shown in the list.
    EXPECT_EQ(ini.ReadString("ThreadSettings", "RangeTitle3", ""), "Range 5");
    EXPECT_EQ(ini.ReadString("ThreadSettings", "RangeFilename3", ""), "/r/R5");
    // Keys above the new count must go as well, or the old entries for 4 and 5 would linger in the
    // section.
    EXPECT_FALSE(ini.ValueExists("ThreadSettings", "RangeFilename4"));
    EXPECT_FALSE(ini.ValueExists("ThreadSettings", "RangeTitle5"));
    EXPECT_EQ(ini.ReadString("Other", "Key", ""), "kept");
}

TEST_F(DeleteThreadRangeTest, UndosRestoreTheOrder)
{
    Register(4, 1);   // a supplied range is current: every row can go
    TDeleteThreadRangeForm form(nullptr);
    const QStringList before = Rows(form);
    // Rows 1, 2 and 0 in turn take Range 4, then Range 6, then Range 3, because the list closes up
    // in between.
    Remove(form, 1);
    Remove(form, 2);
    Remove(form, 0);
    EXPECT_EQ(Rows(form), QStringList({"Range 5"}));
    // Number 1 lies below the added ranges, so removing them does not shift it.
    EXPECT_EQ(form.CurrentRange, 1);
    // The last removal is undone first: Range 3 returns to row 0, Range 6 to row 2 and Range 4 to
    // row 1. Any other order would put the rows in the wrong places.
    form.UndoButtonClick();
    form.UndoButtonClick();
    form.UndoButtonClick();
    form.UndoButtonClick();   // nothing left to undo
    EXPECT_EQ(Rows(form), before);
    // Index must agree with the position again after removals and undos.
    for (size_t p = 0; p < form.Ranges.size(); ++p)
        EXPECT_EQ(form.Ranges[p].Index, int(p));
}

TEST_F(DeleteThreadRangeTest, MissingKeysAndCancel)
{
    // A count of 4 promises range 3, but its title and file name are not stored, so the defaults
    // are listed.
    ini.WriteInteger("ThreadSettings", "NumberofRanges", 4);
    TDeleteThreadRangeForm form(nullptr);
    ASSERT_EQ(form.Ranges.size(), 1u);
    EXPECT_EQ(form.Ranges[0].Title, "DMC Cotton Floss");
    EXPECT_EQ(form.Ranges[0].FileName, "DMCCottonFloss");
    form.RangeList->setCurrentRow(-1);
    form.RangeListDblClick();   // no row selected
    EXPECT_EQ(form.Ranges.size(), 1u);
    form.OKButtonClick();
    EXPECT_EQ(ini.ReadString("ThreadSettings", "RangeFilename3", ""), "DMCCottonFloss");
    // Reading with -1 as the fallback tells a stored 0 from a key that was not written.
    EXPECT_EQ(ini.ReadInteger("ThreadSettings", "CurrentRange", -1), 0);
}

TEST_F(DeleteThreadRangeTest, TheNoteShowsWholeAtEveryDesktopFontSize)
{
    ForEachDesktopFont({9, 11, 12}, [&](int points, bool) {
        // The form is made inside the callback so that it is laid out with the font size under
        // test.
        TDeleteThreadRangeForm form(nullptr);
        form.show();
        // Pending layout events must run before scroll ranges and positions are read.
        QCoreApplication::processEvents();
        // Nothing of the note is scrolled out of sight, and it stands clear of the list.
        EXPECT_EQ(form.NoteText->horizontalScrollBar()->maximum(), 0) << points << " pt";
        EXPECT_EQ(form.NoteText->verticalScrollBar()->maximum(), 0) << points << " pt";
        EXPECT_LE(form.NoteText->geometry().bottom(), form.RangeList->y()) << points << " pt";
        const QWidget* controls[] = {form.NoteText, form.RangeList, form.OKButton, form.CancelButton,
                                     form.UndoButton};
        for (const QWidget* w : controls)
            EXPECT_TRUE(form.rect().contains(w->geometry())) << points << " pt";
    });
}

// Titles registered in any script are listed as the range menu shows them;
// a title of 1252 letters reads as before.
TEST_F(DeleteThreadRangeTest, TitlesInAnyScriptAreListedWhole)
{
    const QString titles[] = {QString::fromUtf8("חוטים"), QString::fromUtf8("Нити"), QString::fromUtf8("糸の色 🌼"),
                              QString::fromUtf8("Café Perlé")};
    // Register sets the count and makes range 3, the first row, current; its plain titles are then
    // overwritten below.
    Register(int(std::size(titles)), 3);
    for (size_t i = 0; i < std::size(titles); ++i)
        ini.WriteString("ThreadSettings", "RangeTitle" + std::to_string(i + 3),
                        platform::StoredPath(platform::Utf8Path(titles[i])));
    TDeleteThreadRangeForm form(nullptr);
    EXPECT_EQ(Rows(form), QStringList({titles[0] + "  (Current - Can't Delete)", titles[1], titles[2], titles[3]}));
}
