/*
 * Checks how the model finds objects by identifier and how it deletes them so that undo can
 * recreate them. XRef leads from an identifier to a position in DisplayList and one in the list of
 * the object's kind, and a deletion has to keep it in step with both. Each deletion normally logs
 * a title, a record of the object and a record of its display entry, and UndoClick rebuilds the
 * object from these. Tests that alter the lists by hand call RebuildIdIndex before they rely on
 * the index.
 */
#include "tests/editor/model/FakeServices.h"
#include <gtest/gtest.h>

TEST(IdIndex, LeadsFromIdentifiersToEntriesAndObjects)
{
    ModelFixture f;
    EditorModel& m = f.Model;
    // There is one slot for each number from 0 up to and including NextItemNumber, which is 13
    // here.
    ASSERT_EQ(m.XRef.size(), 14u);
    EXPECT_EQ(m.XRef[4], (xref{4, DisplayType::Text, 4, 0}));
    // Number 0 is a valid identifier, so an empty slot is told by its positions of -1 and not by
    // its first field.
    EXPECT_EQ(m.XRef[12], (xref{0, 0, -1, -1}));
    // An entry whose object is gone keeps its display position, no object position.
    m.TextList.clear();
    m.RebuildIdIndex();
    EXPECT_EQ(m.XRef[4], (xref{4, DisplayType::Text, 4, -1}));
    const displaylist before = m.DisplayList[4];
    m.RefreshDisplayItem(4);
    EXPECT_EQ(m.DisplayList[4], before);
    // Objects without an entry are still found by the existence test.
    m.DisplayList.pop_back();
    // The index is not rebuilt after the entry is dropped, so both tests have to answer from the
    // lists as they are now.
    EXPECT_TRUE(m.ObjectIdExists(11));
    EXPECT_FALSE(m.DisplayItemIdExists(11));
    EXPECT_FALSE(m.ObjectIdExists(12));
}

TEST(IdIndex, RefreshNamesEntriesAndSetsTheirBoxes)
{
    ModelFixture f;
    EditorModel& m = f.Model;
    EXPECT_EQ(m.DisplayList[0].UndoName, "Point (0)");
    EXPECT_EQ(m.DisplayList[0].Area, (arearect{3, 4, 6, 5}));
    EXPECT_EQ(m.DisplayList[4].UndoName, "Text (4)");
    EXPECT_EQ(m.DisplayList[7].UndoName, "Ellipse/Circle (7)");
    EXPECT_EQ(m.DisplayList[8].Area, (arearect{15, 15, 17, 17}));   // transparent stitches count
    EXPECT_EQ(m.DisplayList[3].UndoName, "Free-Form Shape (3)");
    EXPECT_EQ(m.DisplayList[10].UndoName, "BackStitch (10)");
    EXPECT_EQ(m.DisplayList[10].Area, (arearect{2, 3, 4, 4}));
    EXPECT_EQ(m.DisplayList[11].UndoName, "Fan (11)");                // speciality stitches keep their name
    EXPECT_EQ(m.DisplayList[11].Area, (arearect{7, 7, 9, 8}));
    m.LibraryReferences[0].Area = {5, 5, 5, 5};
    m.RefreshDisplayItem(11);
    // An empty box is widened to one stitch, so 5 to 5 becomes 5 to 6 in both directions.
    EXPECT_EQ(m.DisplayList[11].Area, (arearect{5, 5, 6, 6}));
    // An entry of another kind than its object is left alone; so is an object without stitches.
    m.DisplayList[0].DisplayType = DisplayType::Line;
    m.DisplayList[0].UndoName = "x";
    m.RefreshDisplayItem(0);
    // The entry now says line while identifier 0 is still a pencil object; the name x would be
    // overwritten if the refresh went by the number alone.
    EXPECT_EQ(m.DisplayList[0].UndoName, "x");
    m.TextList[0].Text.clear();
    f.Services.GenerateTextStitches(0, 4);
    m.RefreshDisplayItem(4);
    EXPECT_EQ(m.DisplayList[4].UndoName, "Text (4)");
    // With no stitches there is nothing to measure, so the old box over columns 4 to 6 stays.
    EXPECT_EQ(m.DisplayList[4].Area, (arearect{4, 12, 7, 13}));
}

TEST(Deletion, WritesTheRecordsThatRecreateTheObject)
{
    ModelFixture f;
    EditorModel& m = f.Model;
    m.PointList[0].Points = {QPoint(3, 4), QPoint(5, 4)};
    m.PointList[0].ItemNumber = 0;
    m.DeletePointObject(0);
    ASSERT_EQ(m.UndoLog.size(), 3u);
    EXPECT_EQ(m.UndoLog[0], "Title,Delete Pencil Object");
    EXPECT_EQ(m.UndoLog[1], "Add,Point,0,255,3,4,5,4,");
    // After the identifier and kind comes the position in DisplayList, here 0, which undo needs to
    // restore the drawing order. The last four numbers are the entry's box.
    EXPECT_EQ(m.UndoLog[2], "Add,DisplayItem,0,1,0,0,1,3,4,6,5,");
    EXPECT_TRUE(m.PointList.empty());
    EXPECT_EQ(m.DisplayList.size(), 11u);
    EXPECT_EQ(m.XRef[0], (xref{0, 0, -1, -1}));
    // The later entries move down by one, so their slots have to be updated along with the cleared
    // one.
    EXPECT_EQ(m.XRef[1].DisplayIndex, 0);

    // Each kind's object record, the entry's record after it.
    const struct {
        void (EditorModel::*Delete)(int32_t id);
        int32_t Id;
        // Fields are separated by commas, yet the text goes in with its own commas; this works
        // because it is the last field of its record.
        const char* Recorded;
    } deletions[] = {
        {&EditorModel::DeleteTextObject, 4,
         "Add,Text,4,Arial,-12,0,0,0,0,50,4,12,450,3,4,12,50,5,12,50,6,12,50,Hi, there, you"},
        {&EditorModel::DeletePolyLineObject, 9, "Add,PolyLine,9,90,91,4,0,0,2,0,18,90,6,18,90,2,0,18,6,18,"},
        {&EditorModel::DeleteBlockObject, 8,
         "Add,Block,8,15,15,17,17,0,-1,15,15,0,15,15,2,0,0,15,15,15,15,80,0,16,15,16,15,81,1,15,16,15,16,82,0,"},
        {&EditorModel::DeleteBackStitchObject, 10, "Add,BackStitch,10,2.5,3,4,3,3,100,2,"},
        {&EditorModel::DeleteSpecialityStitchObject, 11, "Add,SpecialityStitch,11,4,7,7,9,8,0,120,"},
    };
    // The log is cleared each time, which puts the title at 0, the object at 1 and the entry at 2.
    // Before the last round 0, 4, 9, 8 and 10 are gone, so entry 11 is the last of seven, at
    // position 6.
    for (const auto& deletion : deletions) {
        SCOPED_TRACE(deletion.Id);
        m.UndoLog.clear();
        (m.*deletion.Delete)(deletion.Id);
        ASSERT_GE(m.UndoLog.size(), 2u);
        EXPECT_EQ(m.UndoLog[1], deletion.Recorded);
    }
    // The front-most entry, of the last deleted, records the last position of the list.
    EXPECT_EQ(m.UndoLog[2], "Add,DisplayItem,11,12,6,0,1,7,7,9,8,");
}

TEST(Deletion, SwitchesAndWrongIdentifiers)
{
    ModelFixture f;
    EditorModel& m = f.Model;
    // The identifier has to belong to the kind being deleted. Otherwise the call must return
    // before it writes even a title.
    m.DeleteLineObject(4);           // the identifier of a text
    m.DeleteLineObject(12);          // no object
    EXPECT_TRUE(m.UndoLog.empty());
    EXPECT_EQ(m.LineList.size(), 1u);

    m.RecordUndoTitles = false;
    m.DeleteLineObject(2);
    ASSERT_EQ(m.UndoLog.size(), 2u);
    EXPECT_EQ(m.UndoLog[0].rfind("Add,Line,2,", 0), 0u);

    m.UndoInProgress = true;
    m.DeleteCircleObject(7);
    EXPECT_EQ(m.UndoLog.size(), 2u);
    EXPECT_TRUE(m.CircleList.empty());
    EXPECT_FALSE(m.DisplayItemIdExists(7));

    // An object without a display entry is still removed and logged.
    m.UndoInProgress = false;
    m.DisplayList.erase(m.DisplayList.begin());
    m.RebuildIdIndex();
    m.DeletePointObject(0);
    EXPECT_TRUE(m.PointList.empty());
    // Titles are still off and there is no entry to record, so the object's own record is the only
    // line added.
    EXPECT_EQ(m.UndoLog.size(), 3u);
    EXPECT_EQ(m.NextItemNumber, 13);
}

TEST(Deletion, EveryKindComesBackWhereItWasOnUndo)
{
    for (int32_t kind = 1; kind <= 12; ++kind) {
        ModelFixture f;
        EditorModel& m = f.Model;
        // Both flags are set away from their usual values, so a record that left them out would
        // show up in the comparison.
        m.DisplayList[size_t(kind - 1)].Selected = true;
        m.DisplayList[size_t(kind - 1)].Visible = false;
        const ModelSnapshot before(m);
        m.DeleteObject(kind, kind - 1);
        EXPECT_FALSE(m.ObjectIdExists(kind - 1)) << kind;
        m.UndoClick();
        ModelSnapshot after(m);
        if (kind == DisplayType::SpecialityStitch) {
            EXPECT_EQ(after.DisplayList[11].UndoName, "");   // its name is not in the record
            after.DisplayList[11].UndoName = "Fan (11)";
        }
        EXPECT_EQ(after, before) << "kind " << kind;
        EXPECT_TRUE(m.UndoLog.empty());
        EXPECT_EQ(m.NextItemNumber, 13);
        EXPECT_EQ(m.XRef[size_t(kind - 1)].ItemIndex, 0);
    }
}

TEST(Deletion, SeveralObjectsAsOneStepRestoreTheDrawingOrder)
{
    ModelFixture f;
    EditorModel& m = f.Model;
    for (int i : {1, 4, 5, 9, 11})
        m.DisplayList[size_t(i)].Selected = true;
    m.DisplayList[5].Visible = false;
    const ModelSnapshot before(m);
    // Delete Selected Items: one title, entries from the last to the first.
    m.RecordUndoTitles = false;
    // The switch silences only the titles of the single deletions; a title added directly is still
    // written and heads the whole step.
    m.AddUndoTitle("Delete Selected Items");
    // Going from the last entry to the first keeps the positions still to be visited valid. It
    // also logs each entry at its original position, so undoing the newest record first puts 1
    // back before 4, 5, 9 and 11, and each position exists when its turn comes.
    for (size_t i = m.DisplayList.size(); i-- > 0;)
        if (m.DisplayList[i].Selected)
            m.DeleteObject(m.DisplayList[i].DisplayType, m.DisplayList[i].ItemNumber);
    m.RecordUndoTitles = true;
    EXPECT_EQ(m.DisplayList.size(), 7u);
    EXPECT_EQ(m.GetLastUndoTitle(), "Delete Selected Items");
    m.UndoClick();
    ModelSnapshot after(m);
    after.DisplayList[11].UndoName = "Fan (11)";
    EXPECT_EQ(after, before);
}

TEST(Deletion, AMasterBlockHandsItsFollowersToTheFirstOfThem)
{
    ModelFixture f;
    EditorModel& m = f.Model;
    auto addBlock = [&](int32_t id, bool linked, int32_t master) {
        // The block is taken by value, since the push_back below may move the list's storage.
        blockitem b = m.BlockList[0];
        b.ItemNumber = id;
        b.Linked = linked;
        b.LinkedBlock = master;
        m.BlockList.push_back(b);
        f.AddEntry(DisplayType::Block, id);
    };
    addBlock(20, true, 8);
    addBlock(21, true, 8);
    m.NextItemNumber = 22;
    m.RebuildIdIndex();
    m.DeleteBlockObject(8);
    EXPECT_EQ(m.BlockList[0].ItemNumber, 20);
    EXPECT_FALSE(m.BlockList[0].Linked);
    EXPECT_EQ(m.BlockList[0].LinkedBlock, -1);
    EXPECT_TRUE(m.BlockList[1].Linked);
    EXPECT_EQ(m.BlockList[1].LinkedBlock, 20);
    // The record already shows block 8 as a follower of 20, so the links must be handed over
    // before it is written. Undo does not reverse the handover: 8 returns at the end of the list
    // under its new master.
    EXPECT_EQ(m.UndoLog[1].rfind("Add,Block,8,15,15,17,17,1,20,", 0), 0u);
    m.UndoClick();
    EXPECT_EQ(m.BlockList.back().ItemNumber, 8);
    EXPECT_TRUE(m.BlockList.back().Linked);
    EXPECT_EQ(m.BlockList.back().LinkedBlock, 20);

    // Only one follower: it is released. A block that follows another changes no links.
    m.DeleteBlockObject(20);
    // The list was 20, 21, 8, so 21 is now first and takes over as master.
    EXPECT_FALSE(m.BlockList[0].Linked);   // block 21 followed 20
    EXPECT_EQ(m.BlockList[0].ItemNumber, 21);
    m.BlockList[1].Linked = true;          // block 8 now follows 21
    m.BlockList[1].LinkedBlock = 21;
    m.DeleteBlockObject(8);
    EXPECT_FALSE(m.BlockList[0].Linked);
}

TEST(Deletion, NewObjectsNeverReuseADeletedIdentifier)
{
    ModelFixture f;
    EditorModel& m = f.Model;
    m.DeleteSpecialityStitchObject(11);
    m.UndoClick();
    const displaylist copy = m.CopyLineObject(2, 1, 1);
    // Neither the deletion nor the restoring of 11 lowers the counter, so the copy gets 13 as if
    // nothing had been deleted.
    EXPECT_EQ(copy.ItemNumber, 13);
    EXPECT_EQ(m.NextItemNumber, 14);
}
