/*
 * Checks moves and colour changes of objects and the modes for picking a colour. Moves and setters
 * change an object in place and log what undo needs: the opposite shift for a move, the old
 * colours or the old contents for a setter. The tests compare UndoLog line by line and then, where
 * undo is tested, the whole drawing with a ModelSnapshot. RecordUndoTitles and UndoInProgress
 * decide how much is logged, and a call with an identifier of another kind must change nothing.
 */
#include "tests/editor/model/FakeServices.h"
#include "editor/model/PickColourModes.h"
#include <gtest/gtest.h>

TEST(Move, WritesTheMoveBackAndUndoesExactlyForEveryKind)
{
    for (int32_t kind = 1; kind <= 12; ++kind) {
        ModelFixture f;
        EditorModel& m = f.Model;
        const ModelSnapshot before(m);
        m.MoveObject(kind, kind - 1, 3, -2);
        ASSERT_EQ(m.UndoLog.size(), 2u) << kind;
        EXPECT_EQ(m.UndoLog[1], "Move," + std::to_string(kind - 1) + ",-3,2,");
        // Without this check a move that did nothing would pass, because the undone drawing would
        // equal the old one anyway.
        EXPECT_NE(ModelSnapshot(m), before) << kind;
        m.UndoClick();
        EXPECT_EQ(ModelSnapshot(m), before) << "kind " << kind;
    }
}

TEST(Move, TitlesBoxesAndWhatFollows)
{
    ModelFixture f;
    EditorModel& m = f.Model;
    m.MoveLineObject(2, 3, -2);
    EXPECT_EQ(m.UndoLog[0], "Title,Move Line X3 Y-2");
    // The line starts at (1, 1), so the shift by (3, -2) puts its first stitch at (4, -1), in the
    // unchanged colour 30.
    EXPECT_EQ(m.LineList[0].Points[0], (pixel{4, -1, 30}));   // stitches generated again
    m.MovePointObject(0, 0, 0);
    EXPECT_EQ(m.UndoLog[2], "Title,Move Point X0 Y0");
    // A move by nothing is still logged as a full step.
    EXPECT_EQ(m.UndoLog[3], "Move,0,0,0,");

    // Boxes of pencil objects, fills, erase objects and blocks move without being computed again.
    m.DisplayList[8].Area = {0, 0, 1, 1};
    m.MoveBlockObject(8, 2, 1);
    // The box was set wrong on purpose. Shifting it by (2, 1) gives {2, 1, 3, 2}, whereas
    // measuring the stitches would give {17, 16, 19, 18}.
    EXPECT_EQ(m.DisplayList[8].Area, (arearect{2, 1, 3, 2}));
    // Both coordinate pairs of a block stitch and the rotation centre move together, or a later
    // turn would run about the old place.
    EXPECT_EQ(m.BlockList[0].Points[0], (transpixel{17, 16, 17, 16, 80, false}));
    EXPECT_EQ(m.BlockList[0].RotationCentre, QPoint(17, 16));

    // An erase object shows what lies under its new place; off the picture that is -1.
    m.MoveEraseObject(6, 1, 2);
    // The colour is read as 100 * y + x, so (13, 3) gives 313. The next move takes the second
    // stitch to column 24, past the 20 columns.
    EXPECT_EQ(m.EraseList[0].Points[0], (pixel{13, 3, 313}));
    m.MoveEraseObject(6, 10, 0);
    EXPECT_EQ(m.EraseList[0].Points[1].Colour, -1);

    m.MoveBackStitchObject(10, 1, -1);
    EXPECT_EQ(m.BackStitches[0], (BackStitchData{3.5f, 2.0f, 5.0f, 2.0f, 3, 100, 2, 10}));
    EXPECT_EQ(m.DisplayList[10].Area, (arearect{3, 2, 5, 3}));

    m.RecordUndoTitles = false;
    m.UndoLog.clear();
    m.MoveTextObject(4, 1, 1);
    EXPECT_EQ(m.UndoLog, (std::vector<std::string>{"Move,4,-1,-1,"}));
    m.UndoInProgress = true;
    m.MoveTextObject(4, 1, 1);
    EXPECT_EQ(m.UndoLog.size(), 1u);
    // The text moved both times, from (4, 12) to (6, 14), although the second move left no record.
    EXPECT_EQ(m.TextList[0].StartPoint, QPoint(6, 14));
    m.MoveTextObject(2, 1, 1);   // a line's identifier
    EXPECT_EQ(m.LineList[0].Start, QPoint(4, -1));
}

TEST(Colour, SettersLogTheOldColoursAndUndoThem)
{
    ModelFixture f;
    EditorModel& m = f.Model;
    const ModelSnapshot before(m);
    // Each step pairs a setter with the exact title and record it must log. Kinds with a Colour
    // record store only the identifier and the old colours; polylines, free-form shapes and
    // speciality stitches store their whole old contents.
    struct Step { std::function<void()> set; const char* title; std::string record; };
    const Step steps[] = {
        {[&] { m.SetPointColour(0, 1); }, "Change Pencil Object Colour", "Point,Colour,0,255,"},
        {[&] { m.SetLineColour(2, 1); }, "Change Line Colour", "Line,Colour,2,30,"},
        {[&] { m.SetTextColour(4, 1); }, "Change Text Colour", "Text,Colour,4,50,"},
        {[&] { m.SetRectangleColour(1, 1, 2); }, "Change Rectangle Colour", "Rectangle,Colour,1,10,20,"},
        {[&] { m.SetCircleColour(7, 1, 2); }, "Change Circle Colour", "Circle,Colour,7,70,71,"},
        {[&] { m.SetBackStitchColour(10, 1); }, "Change Back Stitch Colour", "BackStitch,Colour,10,100,"},
        {[&] { m.SetFloodFillColour(5, 1); }, "Change Flood Fill Colour", "FloodFill,Colour,5,60,"},
        {[&] { m.SetPolyLineColour(9, 1); }, "Change Polyline Colour", "PolyLine,ChangeContents,9,90,91,4,0,0,2,0,18,90,6,18,90,2,0,18,6,18,"},
        {[&] { m.SetFreeFormColour(3, 1, 2); }, "Change Free-Form Shape Colour", "FreeForm,ChangeContents,3,40,41,1,1,1,3,2,2,41,8,2,41,5,9,41,3,2,2,8,2,5,9,"},
        {[&] { m.SetSpecialityStitchColour(11, 1); }, "Change Speciality Stitch Colour", "SpecialityStitch,ChangeContents,11,4,7,7,9,8,0,120,"},
    };
    for (const Step& step : steps) {
        // Clearing the log lets the comparison cover exactly this setter's two lines, and the undo
        // after it gives the next step an unchanged model.
        m.UndoLog.clear();
        step.set();
        EXPECT_EQ(m.UndoLog, (std::vector<std::string>{std::string("Title,") + step.title, step.record}));
        m.UndoClick();
        EXPECT_EQ(ModelSnapshot(m), before) << step.title;
    }
    m.SetSpecialityStitchColour(11, 77);
    // Giving a speciality stitch a colour also switches it to using its own; storing the colour
    // alone would not be enough.
    EXPECT_EQ(m.LibraryReferences[0].UseOwnColour, 1);
    EXPECT_EQ(m.LibraryReferences[0].OwnColour, 77);
    m.SetLineColour(2, 5);
    EXPECT_EQ(m.LineList[0].Points[0].Colour, 5);   // stitches follow the colour
    m.SetBackStitchColour(10, 5);
    // Only the colour changes; the thread index keeps its old value of 3.
    EXPECT_EQ(m.BackStitches[0].ThreadIndex, 3);
    m.SetFloodFillColour(5, 5);
    EXPECT_EQ(m.FloodFillList[0].Points.size(), 3u);

    // Inside a command of its own the setters leave out their titles and redraws.
    m.UndoLog.clear();
    f.Services.Calls.clear();
    m.RecordUndoTitles = false;
    m.SetRectangleColour(1, 3, 4);
    EXPECT_EQ(m.UndoLog, (std::vector<std::string>{"Rectangle,Colour,1,10,20,"}));
    EXPECT_EQ(f.Services.Count("Redraw"), 0);
    m.SetRectangleColour(4, 3, 4);   // a text's identifier
    EXPECT_EQ(m.UndoLog.size(), 1u);
}

TEST(Colour, ShortColourRecordsTakeTheirDefaults)
{
    ModelFixture f;
    EditorModel& m = f.Model;
    for (const char* line : {"Rectangle,Colour,1,", "Circle,Colour,7,", "Line,Colour,2,", "Point,Colour,0,"})
        m.AddUndoRecord(line);
    // No title heads these four records, so one undo runs through all of them to the start of the
    // log. Missing colours do not share one default: a rectangle's outline and a pencil object
    // become 0, the others white.
    m.UndoClick();
    EXPECT_EQ(m.RectangleList[0].OutlineColour, 0);
    EXPECT_EQ(m.RectangleList[0].FillColour, 0xFFFFFF);
    EXPECT_EQ(m.CircleList[0].OutlineColour, 0xFFFFFF);
    EXPECT_EQ(m.CircleList[0].FillColour, 0xFFFFFF);
    EXPECT_EQ(m.LineList[0].Colour, 0xFFFFFF);
    EXPECT_EQ(m.PointList[0].Colour, 0);
}

TEST(Colour, OnlyTheFirstSelectedFloodFillChanges)
{
    ModelFixture f;
    EditorModel& m = f.Model;
    m.FloodFillList.push_back({20, 1, 2, QPoint(0, 0), {QPoint(0, 0)}});
    f.AddEntry(DisplayType::FloodFill, 20, true);
    m.NextItemNumber = 21;
    m.RebuildIdIndex();
    m.SetSelectedFloodFillColour(9);
    // Fill 20 is the only selected one here, so it changes although it stands second in the list.
    EXPECT_EQ(m.FloodFillList[1].FillColour, 9);
    m.DisplayList[5].Selected = true;
    m.RecordUndoTitles = false;
    m.UndoLog.clear();
    m.SetSelectedFloodFillColour(8);
    EXPECT_EQ(m.FloodFillList[0].FillColour, 8);
    EXPECT_EQ(m.FloodFillList[1].FillColour, 9);
    // The title is written even though RecordUndoTitles is off, unlike the one of
    // SetFloodFillColour.
    EXPECT_EQ(m.UndoLog, (std::vector<std::string>{"Title,Change Flood Fill Colour", "FloodFill,Colour,5,60,"}));
}

TEST(Colour, PickColourCommandsEnterTheirModes)
{
    PickColourMode mode;
    // The result has to be tested before mode is read, because a kind without a colour to pick,
    // such as a block, returns false.
    ASSERT_TRUE(PickColourModeForKind(DisplayType::PencilObject, false, mode));
    EXPECT_EQ(mode.Mode, 18);
    EXPECT_EQ(mode.Prompt, "");
    ASSERT_TRUE(PickColourModeForKind(DisplayType::FreeForm, true, mode));
    EXPECT_EQ(mode.Mode, 35);
    EXPECT_EQ(mode.Prompt, " Pick Free-Form Shape Colour");
    ASSERT_TRUE(PickColourModeForKind(DisplayType::BackStitch, true, mode));
    EXPECT_EQ(mode.Prompt, " Pick Back Stitch Colour (No Blended Colours)");
    ASSERT_TRUE(PickColourModeForKind(DisplayType::SpecialityStitch, false, mode));
    EXPECT_EQ(mode.Mode, 43);
    // Speciality stitches have a prompt even when the second argument is false, while the pencil
    // object's is empty in that case.
    EXPECT_EQ(mode.Prompt, " Pick Speciality Stitch Colour");
    EXPECT_FALSE(PickColourModeForKind(DisplayType::Block, false, mode));
}
