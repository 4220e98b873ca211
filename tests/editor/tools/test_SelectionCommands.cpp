/*
 * Checks the commands that select, show, hide, delete and reorder whole objects. Some tests call
 * the command functions straight on the model, others go through the tool's click handlers, which
 * also change the current tool or end a running edit. The usual pattern is to take a snapshot of
 * the display list, run one command, compare flags, order or undo log, then undo and compare with
 * the snapshot. FlagsOf and Order reduce the list to the part a test is about, so that expected
 * results fit in a table.
 */
#include "tests/editor/tools/ToolFixture.h"
#include "editor/tools/DisplayOrderCommands.h"
#include "editor/tools/SelectionCommands.h"
#include "editor/tools/SelectionQueries.h"
#include <gtest/gtest.h>

namespace {

// The defaulted comparison lets whole vectors of flags be compared in a single EXPECT_EQ.
struct Flags {
    bool Selected, Visible;
    bool operator==(const Flags&) const = default;
};

// The result follows the display list, so index and item number agree as long as the command under
// test does not reorder anything.
std::vector<Flags> FlagsOf(const EditorModel& m)
{
    std::vector<Flags> flags;
    for (const displaylist& e : m.DisplayList)
        flags.push_back({e.Selected, e.Visible});
    return flags;
}

// Lists the item numbers from the bottom of the picture to the top.
std::vector<int32_t> Order(const EditorModel& m)
{
    std::vector<int32_t> ids;
    for (const displaylist& e : m.DisplayList)
        ids.push_back(e.ItemNumber);
    return ids;
}

// Pencil 0 (selected), line 1 (hidden), rectangle 2, back stitch 3 (selected, hidden).
struct Drawing : Editor {
    // The four objects cover all combinations of selected and visible, so a command meets entries
    // it must change as well as entries it must leave alone. The flags are set directly and write
    // nothing, so the log holds only what the command adds.
    Drawing()
    {
        AddPencil({QPoint(1, 1)}, 0xFF, true);
        AddLine(QPoint(2, 2), QPoint(4, 2));
        AddRectangle({5, 5, 7, 7});
        AddBackStitch(1, 8, 3, 8, true);
        Entry(1).Visible = false;
        Entry(3).Visible = false;
    }
};

} // namespace

TEST(SelectionCommands, GroupCommandsLogWhatTheyChangeAndUndoPutsItBack)
{
    struct Case {
        const char* Name;
        std::function<void(EditorModel&)> Command;
        std::vector<std::string> Log;
        std::vector<Flags> After;
    };
    // The logs list the reverse actions, and only for flags that really change: selecting hidden
    // entry 1 writes Deselect and Hide, while entry 0, already selected and visible, writes
    // nothing. Selecting also shows an entry and hiding also deselects it. Selecting one kind
    // keeps the rest of the selection, inverting leaves a deselected entry hidden, and a command
    // that changes nothing still writes its title. Edit and View differ only in the order of the
    // two lines for entry 1.
    const std::vector<Case> cases = {
        {"select all (Edit)", [](EditorModel& m) { SelectObjects(m, 0, false); },
         {"Title,Select All Objects", "Deselect,1,", "Hide,1,", "Deselect,2,", "Hide,3,"},
         {{true, true}, {true, true}, {true, true}, {true, true}}},
        {"select all (View)", [](EditorModel& m) { SelectObjects(m, 0, true); },
         {"Title,Select All Objects", "Hide,1,", "Deselect,1,", "Deselect,2,", "Hide,3,"},
         {{true, true}, {true, true}, {true, true}, {true, true}}},
        {"select lines", [](EditorModel& m) { SelectObjects(m, DisplayType::Line, false); },
         {"Title,Select All Lines", "Deselect,1,", "Hide,1,"},
         {{true, true}, {true, true}, {false, true}, {true, false}}},
        {"deselect speciality stitches", [](EditorModel& m) { DeselectObjects(m, DisplayType::SpecialityStitch); },
         {"Title,Deselect All Speciality Stitches"},
         {{true, true}, {false, false}, {false, true}, {true, false}}},
        {"deselect all", [](EditorModel& m) { DeselectObjects(m, 0); },
         {"Title,Deselect All Objects", "Select,0,", "Select,3,"},
         {{false, true}, {false, false}, {false, true}, {false, false}}},
        {"invert", [](EditorModel& m) { InvertSelection(m); },
         {"Title,Invert Selection", "Select,0,", "Deselect,1,", "Hide,1,", "Deselect,2,", "Select,3,"},
         {{false, true}, {true, true}, {true, true}, {false, false}}},
        {"show all", [](EditorModel& m) { ShowObjects(m, 0); },
         {"Title,Show All Objects", "Hide,1,", "Hide,3,"},
         {{true, true}, {false, true}, {false, true}, {true, true}}},
        {"hide pencil objects", [](EditorModel& m) { HideObjects(m, DisplayType::PencilObject); },
         {"Title,Hide All Pencil Objects", "Select,0,", "Show,0,"},
         {{false, false}, {false, false}, {false, true}, {true, false}}},
        {"hide selected", [](EditorModel& m) { HideSelectedObjects(m); },
         {"Title,Hide Selected Objects", "Select,0,", "Show,0,", "Select,3,"},
         {{false, false}, {false, false}, {false, true}, {false, false}}},
        {"kind outside 1 to 12", [](EditorModel& m) { ShowObjects(m, 40); }, {"Title,Show All "},
         {{true, true}, {false, false}, {false, true}, {true, false}}},
    };
    for (const Case& c : cases) {
        Drawing d;
        const std::vector<Flags> before = FlagsOf(d.Model);
        c.Command(d.Model);
        EXPECT_EQ(d.LogSince(0), c.Log) << c.Name;
        EXPECT_EQ(FlagsOf(d.Model), c.After) << c.Name;
        d.Undo();
        EXPECT_EQ(FlagsOf(d.Model), before) << c.Name;
        // One undo must use up the title together with all its lines, leaving nothing behind for a
        // second undo.
        EXPECT_TRUE(d.Model.UndoLog.empty()) << c.Name;
    }
}

TEST(SelectionCommands, SelectingMakesTheSelectToolCurrentSoDeleteWorks)
{
    Drawing d;
    d.Host.Buttons[ToolButton::Line] = true;
    d.Tools.ToolMode = ToolMode::Line;
    // Goes through the click handler because the switch of tool, buttons, cursor and popup is what
    // this test looks at. Delete then removes all four objects, as selecting everything has also
    // shown the hidden ones.
    d.Tools.SelectObjectsClick(0, false);
    EXPECT_EQ(d.Tools.ToolMode, ToolMode::Select);
    EXPECT_TRUE(d.Host.IsToolButtonDown(ToolButton::Select));
    EXPECT_FALSE(d.Host.IsToolButtonDown(ToolButton::Line));
    EXPECT_EQ(d.Host.Cursor, "ARROW");
    EXPECT_TRUE(d.Host.PopupAttached);
    EXPECT_TRUE(d.Tools.FormKeyDown(Qt::Key_Delete));
    EXPECT_TRUE(d.Model.DisplayList.empty());
    EXPECT_EQ(d.Model.GetLastUndoTitle(), "Delete Selected Items");
    // Showing and hiding leave the tool alone.
    d.Tools.ShowObjectsClick(0);
    EXPECT_EQ(d.Tools.ToolMode, ToolMode::Select);
}

TEST(SelectionCommands, SelectDuringAnObjectEditTakesTheEditBackFirst)
{
    Editor e;
    const int32_t pencil = e.AddPencil({QPoint(1, 1)}, 0xFF, true);
    e.Tools.EditPencilObjectPoints1Click();
    // The point is added behind the undo log's back, as part of the running edit. The deselect
    // must drop it first and only then write its own step, so undoing that step brings back the
    // selection and not the extra point.
    e.Model.PointList[0].Points.push_back(QPoint(2, 1));
    e.Tools.DeselectObjectsClick(0);
    EXPECT_EQ(e.Model.PointList[0].Points.size(), 1u);
    EXPECT_FALSE(e.Entry(pencil).Selected);
    EXPECT_EQ(e.Model.GetLastUndoTitle(), "Deselect All Objects");
    e.Undo();
    EXPECT_TRUE(e.Entry(pencil).Selected);
}

TEST(SelectionCommands, DeleteSelectedItemsIsOneStep)
{
    Editor e;
    e.AddPencil({QPoint(1, 1)}, 0xFF, true);
    e.AddLine(QPoint(2, 2), QPoint(4, 2));
    e.AddRectangle({5, 5, 7, 7}, false, true);
    e.AddBackStitch(1, 8, 3, 8, true);
    const std::vector<displaylist> before = e.Model.DisplayList;
    e.Tools.DeleteSelectedClick();
    EXPECT_EQ(Order(e.Model), (std::vector<int32_t>{1}));
    // Three objects go, but under a single title, and that is what lets the one Undo below bring
    // them all back.
    EXPECT_EQ(std::count(e.Model.UndoLog.begin(), e.Model.UndoLog.end(), "Title,Delete Selected Items"), 1);
    EXPECT_TRUE(e.Model.RecordUndoTitles);
    e.Undo();
    // Compares complete entries, so order and flags have to return as well, not just the number of
    // objects.
    EXPECT_EQ(e.Model.DisplayList, before);
    EXPECT_EQ(e.Model.PointList.size(), 1u);
    // Nothing selected: nothing written.
    e.Tools.DeleteSelectedClick();
    e.Model.DisplayList[0].Selected = false;
    e.Model.DisplayList[2].Selected = false;
    e.Model.DisplayList[3].Selected = false;
    const size_t logged = e.Model.UndoLog.size();
    e.Tools.DeleteSelectedClick();
    EXPECT_EQ(e.Model.UndoLog.size(), logged);
}

TEST(DisplayOrder, CommandsMoveTheSelectionAndUndoRestoresOrderAndSelection)
{
    struct Case {
        const char* Name;
        void (*Command)(EditorModel&);
        std::vector<bool> Selected;      // of ids 0 to 4, bottom to top
        std::vector<int32_t> After;
    };
    // To the front or back, the moved objects end up in reverse order: 0 lies below 2 at first and
    // above it afterwards. One step forward with 3 and 4 selected leaves 4 nowhere to go, so 3
    // passes it and the two change places; going back does the same with 0 and 1.
    const Case cases[] = {
        {"front", BringToFront, {true, false, true, false, false}, {1, 3, 4, 2, 0}},
        {"back", SendToBack, {false, false, true, false, true}, {4, 2, 0, 1, 3}},
        {"forward top two", ForwardOne, {false, false, false, true, true}, {0, 1, 2, 4, 3}},
        {"back bottom two", BackOne, {true, true, false, false, false}, {1, 0, 2, 3, 4}},
        {"forward topmost only", ForwardOne, {false, false, false, false, true}, {0, 1, 2, 3, 4}},
        {"back bottom only", BackOne, {true, false, false, false, false}, {0, 1, 2, 3, 4}},
    };
    // Both settings are run because deselecting does not depend on movement: the topmost object
    // stays where it is when sent forward, yet still loses its selection if the setting is on.
    for (bool deselect : {true, false})
        for (const Case& c : cases) {
            Editor e;
            e.Model.DeselectAfterOperation = deselect;
            for (int i = 0; i < 5; ++i)
                e.AddPencil({QPoint(i, i)}, 0xFF, c.Selected[size_t(i)]);
            e.Entry(2).Visible = false;          // hidden entries move too
            // Taken after entry 2 is hidden, so the comparison after Undo also shows that its
            // visibility was kept.
            const std::vector<displaylist> before = e.Model.DisplayList;
            c.Command(e.Model);
            EXPECT_EQ(Order(e.Model), c.After) << c.Name;
            EXPECT_EQ(AnyObjectSelected(e.Model), !deselect) << c.Name;
            e.Undo();
            EXPECT_EQ(e.Model.DisplayList, before) << c.Name;
        }
}
