/*
 * Checks the copies, turns and mirror images the model makes of its objects, together with the
 * undo records they leave. The tests call the model directly on a fresh ModelFixture and compare
 * its lists, display entries and UndoLog with worked values; where undo is tested, a ModelSnapshot
 * taken beforehand is what UndoClick has to bring back. A copy is returned as a display entry that
 * Place still has to append, whereas a mirrored copy puts its own entry into DisplayList. Angles
 * are in tenths of a degree, and a positive turn runs anticlockwise on a picture whose y grows
 * downwards.
 */
#include "tests/editor/model/FakeServices.h"
#include <gtest/gtest.h>

namespace {

// A copy or mirror image as its callers take it: the entry appended and refreshed.
void Place(EditorModel& m, const displaylist& entry)
{
    // The entry must be in the list before the refresh, which is handed only its number and has to
    // find it there.
    m.DisplayList.push_back(entry);
    m.RefreshDisplayItem(entry.ItemNumber);
}

} // namespace

TEST(Copy, EveryKindCopiesUnderANewIdentifierAndUndoRemovesIt)
{
    for (int32_t kind = 1; kind <= 12; ++kind) {
        ModelFixture f;
        EditorModel& m = f.Model;
        const ModelSnapshot before(m);
        // Kind k sits under identifier k - 1. The fixture leaves 12 unused and its counter at 13,
        // so the copy takes 13 and moves the counter to 14.
        const displaylist entry = m.CopyObject(kind, kind - 1, 2, 1);
        EXPECT_EQ(entry.ItemNumber, 13) << kind;
        EXPECT_EQ(entry.DisplayType, kind);
        EXPECT_FALSE(entry.Selected);
        EXPECT_EQ(m.NextItemNumber, 14);
        EXPECT_EQ(m.UndoLog.back(), "Delete,13,");
        Place(m, entry);
        EXPECT_TRUE(m.ObjectIdExists(13));
        // The one Delete record has to take out both the object and its placed entry. The counter
        // stays at 14, so 13 is not handed out again.
        m.UndoClick();
        EXPECT_EQ(ModelSnapshot(m), before) << "kind " << kind;
        EXPECT_EQ(m.NextItemNumber, 14);
    }
}

TEST(Copy, WhatEachKindTakesFromItsSource)
{
    ModelFixture f;
    EditorModel& m = f.Model;
    displaylist line = m.CopyLineObject(2, 5, -2);
    EXPECT_EQ(m.UndoLog[0], "Title,Copy Line X5 Y-2");
    // The source starts at (1, 1), so a shift of (5, -2) gives (6, -1); places off the picture are
    // allowed. Right and bottom edges of a box lie one past the last stitch: columns 6 to 10 on
    // row -1 give {6, -1, 11, 0}.
    EXPECT_EQ(m.LineList[1].Start, QPoint(6, -1));
    EXPECT_EQ(m.LineList[1].Points[0], (pixel{6, -1, 30}));
    EXPECT_EQ(line.Area, (arearect{6, -1, 11, 0}));   // the copy's own box: last stitch included
    EXPECT_EQ(line.UndoName, "Not Allocated");

    // Block copies hang on the master of their source.
    displaylist block = m.CopyBlockObject(8, -10, 0);
    EXPECT_EQ(m.UndoLog[2], "Title,Copy Block X-10 Y0");
    EXPECT_TRUE(m.BlockList[1].Linked);
    EXPECT_EQ(m.BlockList[1].LinkedBlock, 8);
    EXPECT_EQ(m.BlockList[1].Points[1], (transpixel{6, 15, 6, 15, 81, true}));
    Place(m, block);
    // This copies the copy, block 14. The new block must point at 8, the master, and not at 14, or
    // the links would form a chain.
    m.CopyBlockObject(block.ItemNumber, 0, 3);
    EXPECT_EQ(m.BlockList[2].LinkedBlock, 8);

    // Erase stitches off the picture take white.
    m.CopyEraseObject(6, 7, 0);
    // The picture's colours follow 100 * y + x, so column 19 of row 1 reads 119. Column 20 is one
    // past the 20 columns.
    EXPECT_EQ(m.EraseList[1].Points[0], (pixel{19, 1, 119}));
    EXPECT_EQ(m.EraseList[1].Points[1], (pixel{20, 1, 0xFFFFFF}));

    const displaylist stitch = m.CopyBackStitchObject(10, 1, 1);
    EXPECT_EQ(m.BackStitches[1], (BackStitchData{3.5f, 4.0f, 5.0f, 4.0f, 3, 100, 2, stitch.ItemNumber}));
    // The stitch runs from x 3.5 to 5 at y 4. Its box starts at the whole column 3 and is one row
    // high although the line itself has no height.
    EXPECT_EQ(stitch.Area, (arearect{3, 4, 5, 5}));

    const displaylist fan = m.CopySpecialityStitchObject(11, 0, 0);
    EXPECT_EQ(fan.UndoName, "Speciality Stitch (" + std::to_string(fan.ItemNumber) + ")");
    Place(m, fan);
    EXPECT_EQ(m.DisplayList.back().UndoName, fan.UndoName);

    // Without titles only the records; inside a replay nothing, the identifier still advances.
    m.UndoLog.clear();
    m.RecordUndoTitles = false;
    const displaylist text = m.CopyTextObject(4, 0, 0);
    EXPECT_EQ(m.UndoLog, (std::vector<std::string>{"Delete," + std::to_string(text.ItemNumber) + ","}));
    EXPECT_EQ(m.TextList[1].FontAngle, 450);
    m.UndoInProgress = true;
    const int32_t next = m.NextItemNumber;
    m.CopyPointObject(0, 0, 0);
    EXPECT_EQ(m.UndoLog.size(), 1u);
    EXPECT_EQ(m.NextItemNumber, next + 1);

    // Identifier 4 belongs to a text, so the point copy finds no source. It returns number -1 with
    // the kind asked for and uses up no identifier; placing such an entry would list something
    // with no object behind it.
    const displaylist missing = m.CopyPointObject(4, 0, 0);
    EXPECT_EQ(missing.ItemNumber, -1);
    EXPECT_EQ(missing.DisplayType, DisplayType::PencilObject);
    EXPECT_EQ(m.NextItemNumber, next + 1);
}

TEST(Rotate, ByZeroOrAFullTurnObjectsKeepTheirPlaces)
{
    for (int32_t angle : {0, 3600}) {
        ModelFixture f;
        EditorModel& m = f.Model;
        // With this switch off a turn leaves the selection alone, so the snapshots can differ only
        // through the turn itself.
        m.DeselectAfterOperation = false;
        ModelSnapshot before(m);
        for (int32_t kind = 1; kind <= 11; ++kind)
            m.RotateObject(kind, kind - 1, angle, 10, 10);
        ModelSnapshot after(m);
        // What a turn sets rather than keeps: the text's angle and the shapes' sum of turns.
        after.TextList[0].FontAngle = 450;
        // Turns are added up without being reduced, so after a full turn Angle is 3600 higher, not
        // back at its old value.
        after.RectangleList[0].Angle -= angle;
        after.CircleList[0].Angle -= angle;
        after.BlockList[0].Angle -= angle;
        for (const auto& [a, b] : {std::pair{&after.BackStitches[0], &before.BackStitches[0]}}) {
            // Back stitches hold floats, and sine and cosine of a full turn are not exact. They
            // are compared within a tolerance and then overwritten with the old stitch, so that
            // the exact comparison below can cover everything else.
            EXPECT_NEAR(a->StartX, b->StartX, 1e-5);
            EXPECT_NEAR(a->EndY, b->EndY, 1e-5);
            *a = *b;
        }
        EXPECT_EQ(after, before) << angle;
    }
}

TEST(Rotate, QuarterTurnsAndTheirUndo)
{
    ModelFixture f;
    EditorModel& m = f.Model;
    m.DisplayList[0].Selected = true;
    const ModelSnapshot before(m);
    m.RotatePointObject(0, 900, 3, 4);
    // Three records form one step: the title, the old points, and the selection that the turn took
    // away.
    EXPECT_EQ(m.UndoLog, (std::vector<std::string>{"Title,Rotate Pencil Object", "Point,ChangeContents,0,255,3,4,5,4,", "Select,0,"}));
    // An offset (dx, dy) becomes (dy, -dx) in a positive quarter turn. (5, 4) lies two right of
    // the centre (3, 4) and so lands two above it.
    EXPECT_EQ(m.PointList[0].Points[1], QPoint(3, 2));
    EXPECT_FALSE(m.DisplayList[0].Selected);
    EXPECT_EQ(m.DisplayList[0].Area, (arearect{3, 2, 4, 5}));
    m.UndoClick();
    EXPECT_EQ(ModelSnapshot(m), before);

    m.RotateLineObject(2, 450, 10, 20);
    // A line is undone by the opposite turn about the same centre, not by stored points.
    EXPECT_EQ(m.UndoLog[1], "Rotate,2,10,20,-450,");
    m.UndoClick();
    m.RotateRectangleObject(1, -900, 2, 3);
    EXPECT_EQ(m.RectangleList[0].Angle, -900);
    EXPECT_EQ(m.RectangleList[0].Area, (arearect{2, 3, 5, 7}));
    m.RotateRectangleObject(1, 900, 10, 10);
    // Only the top left corner is turned; width and height stay, and the turn itself is kept in
    // Angle. From (10, 10) the corner (2, 3) is off by (-8, -7), which becomes (-7, 8), giving (3,
    // 18) with the size still 3 by 4.
    EXPECT_EQ(m.RectangleList[0].Area, (arearect{3, 18, 6, 22}));
    EXPECT_EQ(m.RectangleList[0].Angle, 0);
    m.UndoClick();
    m.UndoClick();
    EXPECT_EQ(ModelSnapshot(m), before);

    // Back stitches keep their fractions; erase stitches read the picture again.
    m.BackStitches[0] = {12.5f, 10, 12.5f, 11, 0, 1, 1, 10};
    m.RotateBackStitchObject(10, 900, 10, 10);
    EXPECT_NEAR(m.BackStitches[0].StartX, 10, 1e-5);
    EXPECT_NEAR(m.BackStitches[0].StartY, 7.5, 1e-5);
    m.RotateEraseObject(6, 1800, 12, 1);
    // The half turn takes (13, 1) to (11, 1), and the quarter turn after it to (12, 2). Each
    // colour is read at the new place.
    EXPECT_EQ(m.EraseList[0].Points[1], (pixel{11, 1, 111}));
    m.RotateEraseObject(6, 900, 12, 1);
    EXPECT_EQ(m.EraseList[0].Points[0], (pixel{12, 1, 112}));
    EXPECT_EQ(m.EraseList[0].Points[1], (pixel{12, 2, 212}));
    m.RotateEraseObject(6, 900, 0, 0);
    EXPECT_EQ(m.EraseList[0].Points[0].Colour, -1);   // off the picture

    m.RotateObject(DisplayType::SpecialityStitch, 11, 900, 0, 0);
    EXPECT_EQ(m.LibraryReferences[0].Area, (arearect{7, 7, 9, 8}));
}

TEST(Rotate, TextsTakeTheAngleAndComeBackFromAnyCentre)
{
    ModelFixture f;
    EditorModel& m = f.Model;
    const ModelSnapshot before(m);
    m.RotateTextObject(4, -900, 4, 12);
    // The record holds the text's old angle, 450, and not the opposite turn, because a turn
    // replaces FontAngle: -900 is stored as 2700. Undo has to restore both this angle and the
    // start point.
    EXPECT_EQ(m.UndoLog, (std::vector<std::string>{"Title,Rotate Text", "Rotate,4,4,12,450,"}));
    EXPECT_EQ(m.TextList[0].FontAngle, 2700);
    EXPECT_EQ(m.TextList[0].StartPoint, QPoint(4, 12));
    m.UndoClick();
    EXPECT_EQ(ModelSnapshot(m), before);
    m.RotateTextObject(4, 3600, 4, 12);
    EXPECT_EQ(m.TextList[0].FontAngle, 3600);
    m.UndoClick();
    m.RotateTextObject(4, 900, 0, 0);
    EXPECT_EQ(m.TextList[0].StartPoint, QPoint(12, -4));
    m.UndoClick();
    EXPECT_EQ(ModelSnapshot(m), before);
}

TEST(Rotate, BlocksTurnTheirFrameAndSourcePoints)
{
    ModelFixture f;
    EditorModel& m = f.Model;
    const ModelSnapshot before(m);
    m.RotateBlockObject(8, 900, 15, 15);
    EXPECT_EQ(m.UndoLog[1].rfind("Block,ChangeContents,8,15,15,17,17,0,-1,15,15,0,", 0), 0u);
    const blockitem& b = m.BlockList[0];
    EXPECT_EQ(b.Angle, 900);
    EXPECT_EQ(b.Area, (arearect{15, 15, 17, 17}));
    EXPECT_EQ(b.Points[1], (transpixel{15, 14, 16, 15, 81, true}));   // one right of the centre turns to one above
    // The entry's box follows the turned stitches, which now cover columns 15 to 16 and rows 14 to
    // 15, while the block's own Area keeps its place.
    EXPECT_EQ(m.DisplayList[8].Area, (arearect{15, 14, 17, 16}));
    for (int i = 0; i < 3; ++i)
        m.RotateBlockObject(8, 900, 15, 15);
    EXPECT_EQ(m.BlockList[0].Angle, 3600);
    EXPECT_EQ(m.BlockList[0].Points, before.BlockList[0].Points);
    for (int i = 0; i < 4; ++i)
        m.UndoClick();
    EXPECT_EQ(ModelSnapshot(m), before);
}

TEST(Mirror, CopiesLandOnTheMirroredStitches)
{
    ModelFixture f;
    EditorModel& m = f.Model;
    m.DisplayList[1].Selected = true;
    m.MirrorCopyRectangleObject(1, 1, 10, 10);
    EXPECT_EQ(m.UndoLog, (std::vector<std::string>{"Title,Mirror Rectangle", "Delete,13,", "Select,1,"}));
    EXPECT_FALSE(m.DisplayList[1].Selected);
    // Stitch columns mirror as 2 * 10 - 1 - x, so the edges 2 and 5 become 17 and 14 and trade
    // places. With axis 0 the same rule works on y: 3 and 7 become 16 and 12.
    EXPECT_EQ(m.RectangleList[1].Area, (arearect{14, 3, 17, 7}));
    EXPECT_EQ(m.DisplayList.back().ItemNumber, 13);
    EXPECT_EQ(m.DisplayList.back().UndoName, "Rectangle (13)");
    m.MirrorCopyPointObject(0, 1, 10, 10);
    EXPECT_EQ(m.PointList[1].Points, (std::vector<QPoint>{QPoint(16, 4), QPoint(14, 4)}));
    m.MirrorCopyRectangleObject(1, 0, 10, 10);
    EXPECT_EQ(m.RectangleList[2].Area, (arearect{2, 12, 5, 16}));

    // The mirrored angle is the negative one brought into 0 to 3599: -4000 becomes 3200, and 0
    // stays 0 instead of turning into 3600.
    const std::pair<int32_t, int32_t> angles[] = {{300, 3300}, {0, 0}, {-900, 900}, {4000, 3200}};
    for (const auto& [from, to] : angles) {
        m.CircleList[0].Angle = from;
        m.MirrorCopyCircleObject(7, 1, 10, 10);
        EXPECT_EQ(m.CircleList.back().Angle, to) << from;
    }

    m.BackStitches[0] = {9.5f, 1, 10, 2, 4, 1, 1, 10};
    m.MirrorCopyBackStitchObject(10, 1, 10, 10);
    // Back stitch ends mirror as 20 - x, without the 1 taken off for whole stitches: 9.5 gives
    // 10.5, and 10 stays on the mirror line.
    EXPECT_EQ(m.BackStitches.back(), (BackStitchData{10.5f, 1, 10, 2, 0, 1, 1, m.BackStitches.back().ItemNumber}));

    m.MirrorCopyEraseObject(6, 1, 10, 0);
    EXPECT_EQ(m.EraseList.back().Points[0], (pixel{7, 1, 107}));
    m.MirrorCopyEraseObject(6, 1, 0, 0);
    EXPECT_EQ(m.EraseList.back().Points[0].Colour, -1);

    m.UndoInProgress = true;
    const size_t lines = m.UndoLog.size();
    const int32_t next = m.NextItemNumber;
    m.MirrorCopyLineObject(2, 0, 0, 0);
    EXPECT_EQ(m.UndoLog.size(), lines);
    EXPECT_EQ(m.NextItemNumber, next + 1);
    EXPECT_EQ(m.LineList.back().Start, QPoint(1, -2));
    // Texts have no mirror image, so the request adds nothing to the list.
    m.MirrorCopyObject(DisplayType::Text, 4, 1, 0, 0);
    EXPECT_EQ(m.TextList.size(), 1u);
}

TEST(Mirror, BlocksCombineTheirAxesAndUndoRemovesTheCopy)
{
    struct Case { int32_t sourceAxis, axis, copyAxis, addedAngle; };
    // Axis 2 means not mirrored. The same axis twice cancels out, and two different axes make a
    // half turn, so the copy is then unmirrored with 1800 added to its angle.
    const Case cases[] = {{2, 1, 1, 0}, {1, 1, 2, 0}, {0, 1, 2, 1800}, {1, 0, 2, 1800}, {0, 0, 2, 0}};
    for (const Case& c : cases) {
        ModelFixture f;
        EditorModel& m = f.Model;
        m.BlockList[0].Axis = c.sourceAxis;
        m.BlockList[0].Angle = 0;
        const ModelSnapshot before(m);
        m.MirrorCopyBlockObject(8, c.axis, 10, 10);
        const blockitem& copy = m.BlockList.back();
        EXPECT_EQ(copy.Axis, c.copyAxis) << c.sourceAxis << " " << c.axis;
        EXPECT_EQ(copy.Angle, c.addedAngle);
        EXPECT_TRUE(copy.Linked);
        EXPECT_EQ(copy.LinkedBlock, 8);
        m.UndoClick();
        EXPECT_EQ(ModelSnapshot(m), before);
    }
    ModelFixture f;
    f.Model.MirrorCopyBlockObject(8, 1, 10, 10);
    const blockitem& copy = f.Model.BlockList.back();
    // The frame is shifted, not flipped: its left edge goes from 15 to 19 - 15 = 4 and the width
    // of 2 stays. The source point 16 shifts by the same -11 to 5, and its stitch lands at 2 * 4 -
    // 1 - 5 = 2.
    EXPECT_EQ(copy.Area, (arearect{4, 15, 6, 17}));
    // The copy's stitches are its moved source points mirrored about its moved centre.
    EXPECT_EQ(copy.Points[1], (transpixel{2, 15, 5, 15, 81, true}));
}
