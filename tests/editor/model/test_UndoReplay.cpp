/*
 * Replays recorded and hand-written undo lines on the sample model and checks the state they
 * leave. The log is a flat list of text lines: a title line opens a step, the records after it
 * belong to that step, and UndoClick applies them from the last back to the title and removes
 * them. The Save methods are called before an edit, because their records hold the old contents.
 * Several tests compare a ModelSnapshot from before the step with one taken after Undo.
 */
#include "tests/editor/model/FakeServices.h"
#include "platform/MemoryAccount.h"
#include "platform/Numbers.h"
#include <gtest/gtest.h>

TEST(UndoLog, LastTitle)
{
    ModelFixture f;
    EditorModel& m = f.Model;
    // An empty log gives this fixed text, while a log that has records but no title gives an empty
    // string.
    EXPECT_EQ(m.GetLastUndoTitle(), "No Undo's Available");
    m.AddUndoRecord("Move,1,0,0,");
    EXPECT_EQ(m.GetLastUndoTitle(), "");
    m.AddUndoTitle("First, with a comma");
    // The title keyword is matched with its capital letter, so this line is passed over and the
    // title before it is found.
    m.AddUndoRecord("title,Not a title");
    EXPECT_EQ(m.GetLastUndoTitle(), "First, with a comma");
}

// The undo log grows with every step on the picture: its lines are on the
// live account of the picture memory, and leave it as they are undone.
TEST(UndoLog, IsOnTheMemoryAccount)
{
    const int64_t before = platform::MemoryHeld();
    {
        ModelFixture f;
        // Measured after the fixture exists, so that its own pictures and objects do not count as
        // growth of the log.
        const int64_t opened = platform::MemoryHeld();
        const std::string longRecord = "Add,Pencil," + std::string(100000, '1') + ",";
        f.Model.AddUndoTitle("Pencil");
        f.Model.AddUndoRecord(longRecord);
        EXPECT_GE(platform::MemoryHeld() - opened, int64_t(longRecord.size()));
        f.Model.UndoLog.clear();
        // clear destroys the lines but keeps the vector's array; this asks for that array to be
        // given back too.
        f.Model.UndoLog.shrink_to_fit();
        EXPECT_LT(platform::MemoryHeld() - opened, int64_t(longRecord.size()));
    }
    // The inner scope has destroyed the fixture by now, so the account must be back at its
    // starting value.
    EXPECT_EQ(platform::MemoryHeld(), before);
}

TEST(UndoReplay, EmptyLogOnlyCancelsTheToolOperation)
{
    ModelFixture f;
    f.Model.UndoClick();
    // The running tool operation is cancelled first even when there is nothing to undo, and no
    // redraw follows.
    EXPECT_EQ(f.Services.Calls, (std::vector<std::string>{"Cancel", "Release"}));
}

TEST(UndoReplay, OneStepAtATimeLastRecordFirst)
{
    ModelFixture f;
    EditorModel& m = f.Model;
    // Each move logs a title and one record. The point goes from (3, 4) to (4, 4) and then to (4,
    // 6).
    m.MovePointObject(0, 1, 0);
    m.MovePointObject(0, 0, 2);
    m.AddUndoTitle("Only a title");
    m.UndoClick();
    // Undoing the bare title removes that one line of five and moves nothing.
    EXPECT_EQ(m.UndoLog.size(), 4u);
    EXPECT_EQ(m.PointList[0].Points[0], QPoint(4, 6));
    EXPECT_EQ(f.Services.Count("Redraw"), 1);
    m.UndoClick();
    EXPECT_EQ(m.PointList[0].Points[0], QPoint(4, 4));
    m.UndoClick();
    EXPECT_EQ(m.PointList[0].Points[0], QPoint(3, 4));
    EXPECT_EQ(m.GetLastUndoTitle(), "No Undo's Available");

    // Records without a title: one Undo applies them all, last first.
    m.AddUndoRecord("Select,0,");
    m.AddUndoRecord("MOVE,0,5,0,");       // keywords in any case
    m.AddUndoRecord("title,dropped");     // not a title line: no record takes it
    m.AddUndoRecord("Delete");            // no comma: matches nothing
    m.UndoClick();
    EXPECT_TRUE(m.UndoLog.empty());
    EXPECT_EQ(m.PointList[0].Points[0], QPoint(8, 4));
    EXPECT_TRUE(m.DisplayList[0].Selected);
    EXPECT_EQ(m.PointList.size(), 1u);
}

TEST(UndoReplay, UndoDuringAnObjectEditTakesBackTheEditOnly)
{
    ModelFixture f;
    EditorModel& m = f.Model;
    m.MoveLineObject(2, 3, 0);
    // Edit Pencil Object: its own step, then the stitches change.
    m.AddUndoTitle("Edit Pencil Object");
    m.SavePointContentsForUndo(0);
    m.PointList[0].Points.push_back(QPoint(9, 9));
    // Cancelling the tool runs a second UndoClick inside the first. That inner call takes back the
    // edit, and the outer one must then stop, or the line's move would be undone by the same
    // click.
    f.Services.OnCancel = [&] { m.UndoClick(); };
    m.UndoClick();
    EXPECT_EQ(m.PointList[0].Points.size(), 2u);
    // The box has to be worked out again from the restored stitches, without the added (9, 9).
    EXPECT_EQ(m.DisplayList[0].Area, (arearect{3, 4, 6, 5}));
    EXPECT_EQ(m.LineList[0].Start, QPoint(4, 1));   // the step before the edit stays
    EXPECT_EQ(m.GetLastUndoTitle(), "Move Line X3 Y0");
}

TEST(UndoReplay, RecreatesObjectsFromShortRecordsWithDefaults)
{
    ModelFixture f;
    EditorModel& m = f.Model;
    // Only the object lists are emptied. The display entries stay, so the identifiers in the
    // records still have an entry of a known kind to belong to.
    m.PointList.clear();
    m.LineList.clear();
    m.RectangleList.clear();
    m.CircleList.clear();
    m.BlockList.clear();
    m.TextList.clear();
    // These records stop early, some right after the identifier, and the values they lack take
    // defaults. The rectangle and the circle share the default box but differ in one value, 0
    // against 5.
    for (const char* line : {"Add,Line,2,", "Add,Rectangle,1,", "Add,Circle,7,", "Add,Block,8,", "Add,Text,4,Arial,-12,0,0,0,0,0,0,0,0,0,",
                             "Add,Text,5,"})
        m.AddUndoRecord(line);
    m.UndoClick();
    lineitem line;
    line.ItemNumber = 2;
    EXPECT_EQ(m.LineList.at(0), line);
    EXPECT_EQ(m.RectangleList.at(0), (stdshapeitem{1, 0, 0, 1, {0, 0, 19, 19}, 0, 0, false, {}}));
    EXPECT_EQ(m.CircleList.at(0), (stdshapeitem{7, 0, 0, 1, {0, 0, 19, 19}, 5, 0, false, {}}));
    blockitem block;
    block.ItemNumber = 8;
    block.Area = {0, 0, 19, 19};
    block.MirrorCentre = QPoint(-1, -1);
    EXPECT_EQ(m.BlockList.at(0), block);
    EXPECT_EQ(m.TextList.at(0).Text, "");
    EXPECT_TRUE(m.TextList.at(0).Points.empty());
    EXPECT_EQ(m.TextList.size(), 1u);      // identifier 5 belongs to the flood fill
}

TEST(UndoReplay, RecreatedTextKeepsItsCommasAndIsNotReadAgain)
{
    ModelFixture f;
    EditorModel& m = f.Model;
    // The text itself looks like a Move record. Were it read as one, the point at (3, 4) would go
    // to (8, 9).
    m.TextList[0].Text = "Colour,Move,0,5,5,";
    m.DeleteTextObject(4);
    m.UndoClick();
    EXPECT_EQ(m.TextList.at(0).Text, "Colour,Move,0,5,5,");
    EXPECT_EQ(m.PointList[0].Points[0], QPoint(3, 4));
    // Applying the same line twice re-creates the object once.
    m.AddUndoRecord("Add,Point,0,1,");
    m.UndoClick();
    EXPECT_EQ(m.PointList.size(), 1u);
    EXPECT_EQ(m.PointList[0].Colour, 255);
}

TEST(UndoReplay, DisplayEntriesGoBackAtTheirPosition)
{
    ModelFixture f;
    EditorModel& m = f.Model;
    m.DisplayList.resize(2);
    // Puts the identifiers used below, 30 to 34, under the next free number.
    m.NextItemNumber = 40;
    // Entry 33 goes in first, at position 2 of a list of two, which is its end; only then does
    // position 3 exist for entry 32. In the written order, 32 would have come too early.
    for (const char* line : {"Add,DisplayItem,30,1,-1,", "Add,DisplayItem,31,1,", "Add,DisplayItem,32,1,3,", "Add,DisplayItem,33,3,2,1,0,4,5,6,7,"})
        m.AddUndoRecord(line);
    m.UndoClick();   // applied last first; a missing or negative position inserts nothing
    ASSERT_EQ(m.DisplayList.size(), 4u);
    // The values after the position are the two flags and the box. Entry 32 leaves them out and
    // gets false, true and the box {0, 0, 1, 1}.
    EXPECT_EQ(m.DisplayList[2], (displaylist{33, 3, {4, 5, 6, 7}, "", true, false}));
    EXPECT_EQ(m.DisplayList[3], (displaylist{32, 1, {0, 0, 1, 1}, "", false, true}));
    // The list has four entries, so position 5 lies past its end and nothing is inserted.
    m.AddUndoRecord("Add,DisplayItem,34,1,5,");
    m.AddUndoRecord("Add,DisplayItem,33,1,0,");   // identifier already in the list
    m.UndoClick();
    EXPECT_EQ(m.DisplayList.size(), 4u);
}

TEST(UndoReplay, RestoresContentsInPlace)
{
    ModelFixture f;
    EditorModel& m = f.Model;
    const ModelSnapshot before(m);
    // One title for the nine saved contents makes them a single step, so one UndoClick has to
    // restore them together.
    m.AddUndoTitle("Several edits");
    m.SaveFreeFormContentsForUndo(3);
    m.SaveTextContentsForUndo(4);
    m.SaveBlockContentsForUndo(8);
    m.SaveEraseContentsForUndo(6);
    m.SaveBackStitchContentsForUndo(10);
    m.SaveSpecialityStitchContentsForUndo(11);
    m.SaveFloodFillContentsForUndo(5);
    m.SaveRectangleContentsForUndo(1);
    m.SaveLineContentsForUndo(2);
    // From here each saved object is damaged in a different way: replaced whole, emptied,
    // shortened, or changed in one field.
    m.FreeFormList[0] = {3, 1, 1, 1, false, false, {}, {}};
    m.TextList[0].Text = "x";
    m.BlockList[0].Points.clear();
    m.BlockList[0].Angle = 900;
    m.EraseList[0].Points.clear();
    m.BackStitches[0].EndX = 9;
    m.LibraryReferences[0].OwnColour = 1;
    m.FloodFillList[0].Points.pop_back();
    m.RectangleList[0].Angle = 5;
    m.LineList[0].Points.clear();
    m.UndoClick();
    EXPECT_EQ(ModelSnapshot(m), before);

    // Right and bottom are missing from this record and become 1, which gives the box {7, 7, 1,
    // 1}.
    m.AddUndoRecord("SpecialityStitch,ChangeContents,11,4,7,7,");
    m.AddUndoRecord("Point,ChangeContents,99,1,");   // no such object: the rest of the step still runs
    m.UndoClick();
    EXPECT_EQ(m.LibraryReferences[0].Area, (arearect{7, 7, 1, 1}));
}

TEST(UndoReplay, ContentsRecordExamples)
{
    ModelFixture f;
    EditorModel& m = f.Model;
    m.PointList[0] = {0, 255, {QPoint(4, 5), QPoint(6, -1)}};
    m.PolyLineList[0] = {9, 0, 16777215, 2, false, false, {{3, 4, 0}}, {QPoint(3, 4), QPoint(9, 4)}};
    m.SavePointContentsForUndo(0);
    m.SavePolyLineContentsForUndo(9);
    m.SavePolyLineContentsForUndo(4);   // not a polyline: nothing
    // A point record lists its stitches as bare pairs up to the end of the line. A polyline has
    // two lists, so each starts with its count: 1 stitch of x, y and colour, then 2 corners.
    EXPECT_EQ(m.UndoLog, (std::vector<std::string>{"Point,ChangeContents,0,255,4,5,6,-1,",
                                                   "PolyLine,ChangeContents,9,0,16777215,2,0,0,1,3,4,0,2,3,4,9,4,"}));
    m.PointList[0].Points.clear();
    m.UndoLog.clear();
    m.SavePointContentsForUndo(0);
    // An object without stitches still gets a record, so Undo can empty it again.
    EXPECT_EQ(m.UndoLog.back(), "Point,ChangeContents,0,255,");
}

TEST(UndoReplay, SelectionVisibilityAndOrder)
{
    ModelFixture f;
    EditorModel& m = f.Model;
    const ModelSnapshot before(m);
    // Select All: hidden entries are shown as they are selected.
    m.DisplayList[3].Visible = false;
    const ModelSnapshot withHidden(m);
    m.AddUndoTitle("Select All Objects");
    // The records are written before the flags change, and Hide only for an entry that was hidden;
    // otherwise Undo would hide entries that were visible.
    for (displaylist& e : m.DisplayList) {
        m.AddUndoRecord("Deselect," + std::to_string(e.ItemNumber) + ",");
        if (!e.Visible)
            m.AddUndoRecord("Hide," + std::to_string(e.ItemNumber) + ",");
        e.Selected = e.Visible = true;
    }
    m.UndoClick();
    EXPECT_EQ(ModelSnapshot(m), withHidden);

    // Bring to Front of three entries.
    m.DisplayList[3].Visible = true;
    m.AddUndoTitle("Bring Selected Items to the Front");
    for (int id : {2, 5, 7}) {
        const auto at = std::find_if(m.DisplayList.begin(), m.DisplayList.end(), [id](const displaylist& e) { return e.ItemNumber == id; });
        // The position is the one at this moment. Once entry 2 has gone to the end, the entries
        // behind it stand one place lower, so the numbers are right only when the later moves are
        // undone first.
        m.AddUndoRecord("DisplayOrder," + std::to_string(id) + "," + std::to_string(at - m.DisplayList.begin()) + ",");
        // Moves one entry to the end and shifts the rest down a place: a b c d with b chosen
        // becomes a c d b. The index is rebuilt after each move because these positions changed.
        std::rotate(at, at + 1, m.DisplayList.end());
        m.RebuildIdIndex();
    }
    m.UndoClick();
    EXPECT_EQ(ModelSnapshot(m), before);

    // A misplaced index still lets Show find its entry; Select of a deleted object does nothing.
    m.DisplayList[6].Visible = false;
    m.XRef[6].DisplayIndex = 0;
    m.AddUndoRecord("Show,6,");
    m.AddUndoRecord("DisplayOrder,2,99,");
    m.UndoClick();
    EXPECT_TRUE(m.DisplayList[6].Visible);
    m.DeletePointObject(0);
    // Drops the records of the deletion, so that Undo runs the Select alone and does not bring the
    // object back first.
    m.UndoLog.clear();
    m.AddUndoRecord("Select,0,");
    m.UndoClick();
    EXPECT_FALSE(m.DisplayItemIdExists(0));
}

TEST(UndoReplay, SettingsAndViewRecords)
{
    ModelFixture f;
    EditorModel& m = f.Model;
    m.SetShapeFill(false);
    // The record holds the old setting, 1, not the new one.
    EXPECT_EQ(m.UndoLog, (std::vector<std::string>{"Title,Set Shape Fill", "FillShapes,1,"}));
    m.UndoClick();
    EXPECT_TRUE(m.FillShapes);
    EXPECT_EQ(m.UndoLog.size(), 0u);

    platform::Bitmap small(5, 5);
    // ChangeBackground takes the last stored picture off this list and makes it the base picture.
    m.UndoBitmaps.push_back(small);
    m.BaseOffsetX = 3;
    // With no title, the seven records run in one Undo. ChangeBackground adds its values to the
    // offsets, 3 - 3 = 0 and 0 - 1 = -1, and Background without a value falls back to white.
    for (const char* line : {"ChangeBackground,-3,-1,", "Foreground,255,", "Background,", "LineWidth,4,", "AntiAlias,2,4,", "Pan,7,8,",
                             "ElasticBandStart,2,3,"})
        m.AddUndoRecord(line);
    m.UndoClick();
    EXPECT_EQ(m.BasePicture.Width(), 5);
    EXPECT_TRUE(m.UndoBitmaps.empty());
    EXPECT_EQ(m.BaseOffsetX, 0);
    EXPECT_EQ(m.BaseOffsetY, -1);
    EXPECT_EQ(m.ForegroundColour, 255);
    EXPECT_EQ(m.BackgroundColour, 0xFFFFFF);
    EXPECT_EQ(m.CurrentLineWidth, 4);
    EXPECT_EQ(m.AntiAliasMode, 2);
    EXPECT_EQ(m.Sampling, 4);
    EXPECT_EQ(m.PanX, 7);
    EXPECT_EQ(m.PanY, 8);
    EXPECT_EQ(f.Services.Count("ElasticBand 2,3"), 1);
    EXPECT_EQ(f.Services.Count("Swatches"), 1);
    EXPECT_EQ(f.Services.Count("BackgroundSwatch"), 1);

    m.AddUndoRecord("Block,Link,8,1,3,");
    // Missing link values mean not linked and master -1.
    m.AddUndoRecord("Block,Link,8,");
    m.UndoClick();
    EXPECT_EQ(f.Services.Count("Link 8 0 -1"), 1);
    EXPECT_EQ(f.Services.Count("Link 8 1 3"), 1);
}

TEST(UndoReplay, BackStitchRecordsReadBackUnderACommaSeparator)
{
    ModelFixture f;
    EditorModel& m = f.Model;
    platform::SetDecimalSeparator(',');
    m.BackStitches[0].StartX = 0.25f;
    m.BackStitches[0].EndY = 3.75f;
    // Brings the display entry in line with the new ends before the snapshot, as both are compared
    // after Undo.
    m.RefreshDisplayItem(10);
    const ModelSnapshot before(m);
    m.DeleteBackStitchObject(10);
    EXPECT_EQ(m.UndoLog[1], "Add,BackStitch,10,0.25,3,4,3.75,3,100,2,");
    m.UndoClick();
    // The separator is shared by the whole program, so it is put back before the checks that
    // follow.
    platform::SetDecimalSeparator('.');
    EXPECT_EQ(ModelSnapshot(m), before);
    // A malformed end re-creates nothing.
    m.AddUndoRecord("Add,BackStitch,20,1,x,2,2,");
    m.UndoClick();
    EXPECT_FALSE(m.ObjectIdExists(20));
}
