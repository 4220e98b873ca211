/*
 * Runs the model's text and fabric commands against scripted dialogs, then checks what changed,
 * which undo records were logged and whether one Undo restores the former state. A ModelFixture
 * supplies the sample objects, with the text object at entry 4 of the display list, and its
 * Services count the calls made. The answers are queued in a ScriptedResponder before the command
 * runs, in the order the dialogs will use them.
 */
#include "tests/editor/model/FakeServices.h"
#include "tests/support/ScriptedResponder.h"
#include <gtest/gtest.h>

TEST(TextCommands, ChangeTextAsksLogsAndUndoes)
{
    ModelFixture f;
    EditorModel& m = f.Model;
    m.DisplayList[4].Selected = true;
    EXPECT_EQ(m.CountSelectedTextObjects(), 1);
    // Taken while the text is selected, so Undo has to bring back the selection as well as the old
    // text.
    const ModelSnapshot before(m);
    {
        ScriptedResponder dialogs;
        dialogs.Input(true, "New, text");
        m.ChangeText1Click();
        EXPECT_EQ(dialogs.shown()[0].Caption, "Edit Text");
        EXPECT_EQ(dialogs.shown()[0].Text, "Please Enter the New Text");
    }
    // The old text comes last in its record because it has commas of its own. The Select record is
    // there because the command deselects the text afterwards.
    EXPECT_EQ(m.UndoLog, (std::vector<std::string>{"Title,Change Text", "Text,ChangeText,4,Hi, there, you", "Select,4,"}));
    EXPECT_EQ(m.TextList[0].Text, "New, text");
    EXPECT_FALSE(m.DisplayList[4].Selected);
    m.UndoClick();
    EXPECT_EQ(ModelSnapshot(m), before);

    {
        ScriptedResponder dialogs;
        // A cancelled dialog must leave no trace: no title in the log, and the text still
        // selected.
        dialogs.Input(false, "");
        m.ChangeText1Click();
    }
    EXPECT_TRUE(m.UndoLog.empty());
    EXPECT_TRUE(m.DisplayList[4].Selected);

    // Selected but hidden: nothing is asked.
    m.DisplayList[4].Visible = false;
    {
        ScriptedResponder dialogs;
        m.ChangeText1Click();
        m.RotateText1Click();
    }
    EXPECT_TRUE(m.UndoLog.empty());
}

TEST(TextCommands, TypedAnglesAreRoundedAndReduced)
{
    // Typed degrees are stored as tenths: 370 gives 3700, less a full turn of 3600, so 100. Empty
    // input counts as 0, unlike the letters in the next test, which are an error.
    const std::pair<const char*, int32_t> cases[] = {{"370", 100}, {"-90", 2700}, {"360", 3600}, {"12.5", 125}, {"", 0}, {"0.3", 3}};
    for (const auto& [typed, angle] : cases) {
        ModelFixture f;
        EditorModel& m = f.Model;
        m.DisplayList[4].Selected = true;
        // With this off the text stays selected, so the log gets no Select record after the Rotate
        // one.
        m.DeselectAfterOperation = false;
        {
            ScriptedResponder dialogs;
            dialogs.Input(true, typed);
            m.RotateText1Click();
        }
        EXPECT_EQ(m.TextList[0].FontAngle, angle) << typed;
        // The record holds the identifier, the old start point (4, 12) and the old angle 450. The
        // typed angle is not in it, so the line is the same for each case.
        EXPECT_EQ(m.UndoLog, (std::vector<std::string>{"Title,Rotate Text", "Rotate,4,4,12,450,"}));
        m.UndoClick();
        EXPECT_EQ(m.TextList[0].FontAngle, 450);
        EXPECT_EQ(m.TextList[0].StartPoint, QPoint(4, 12));
    }
}

TEST(TextCommands, AnAngleThatIsNoNumberChangesNothing)
{
    ModelFixture f;
    EditorModel& m = f.Model;
    m.DisplayList[4].Selected = true;
    {
        ScriptedResponder dialogs;
        // The second answer closes the error message that follows the unreadable angle.
        dialogs.Input(true, "abc").Answer(platform::IDOK);
        m.RotateText1Click();
        ASSERT_EQ(dialogs.messages().size(), 1u);
        EXPECT_EQ(dialogs.messages()[0].Caption, "Error");
    }
    EXPECT_TRUE(m.UndoLog.empty());
    EXPECT_EQ(m.TextList[0].FontAngle, 450);
    EXPECT_TRUE(m.DisplayList[4].Selected);
}

TEST(Fabric, ChangeIsUndoneExactly)
{
    ModelFixture f;
    EditorModel& m = f.Model;
    const int32_t oldColour = 112, newColour = 113;   // two colours of the base picture
    m.FabricThread.Number = "Ecru";
    m.FabricThread.Name = "Off, White";
    m.FabricThread.Colour = oldColour;
    m.FabricThread.Hue = 0.5;
    m.FabricThread.AnchorGroup = 7;
    m.TextList[0].Colour = oldColour;
    m.BackStitches[0].Colour = oldColour;
    m.FrenchKnots[0].Colour = oldColour;
    // Replacing 113 by 112 throughout on undo would wrongly recolour this object, so Undo has to
    // know which items the change really touched.
    m.PointList[0].Colour = newColour;              // already the new colour: stays so on undo
    m.RectangleList[0].FillColour = oldColour;
    // Made after the text has its colour and before the snapshot, so the stitches belong to the
    // state that Undo must restore.
    f.Services.GenerateTextStitches(0, 4);
    const ModelSnapshot before(m);
    const DMCColourData oldFabric = m.FabricThread;

    DMCColourData fabric;
    fabric.Number = "B5200";
    fabric.Colour = newColour;
    m.ChangeFabricColour(fabric);
    EXPECT_EQ(m.UndoLog[0], "Title,Change Fabric Colour");
    // The comma in the name is written as a space so that it cannot split the field, and the empty
    // anchor number as one space, since the reader fills an empty value with the next one. The old
    // colour 112 and the new colour 113 are both stored.
    EXPECT_EQ(m.UndoLog[1], "FabricColourChange,Ecru,Off  White, ,112,0,0,0,0,0,0.5,0,0,0,113,0,");
    EXPECT_EQ(m.BasePicture.Pixel(12, 1), newColour);
    EXPECT_EQ(m.TextList[0].Points[0].Colour, newColour);
    EXPECT_EQ(m.EraseList[0].Points[0].Colour, newColour);   // erase objects follow the picture
    EXPECT_EQ(m.FrenchKnots[0].Colour, newColour);
    EXPECT_EQ(m.RectangleList[0].FillColour, newColour);
    EXPECT_TRUE(m.FabricChosen);
    EXPECT_EQ(m.FabricThread, fabric);

    m.UndoClick();
    EXPECT_EQ(ModelSnapshot(m), before);
    EXPECT_EQ(m.FabricThread, oldFabric);
    EXPECT_FALSE(m.FabricChosen);
    EXPECT_TRUE(m.UndoLog.empty());
    // One count covers the change and its undo together.
    EXPECT_EQ(f.Services.Count("Swatches"), 1);
}

TEST(Fabric, ARecordWithoutItsKeyReplacesByColourValue)
{
    ModelFixture f;
    EditorModel& m = f.Model;
    // Neither of the colours in the record, so the 0 expected below can come only from the replay.
    m.FabricThread.Colour = 5;
    // The fourth value, 0, is the colour to restore and the last, 255, the colour it replaces;
    // that last one is read although no comma follows it.
    m.AddUndoRecord("FabricColourChange,310,Black,403,0,1,2,0,0,0,1.5,0.25,0.125,0,255");
    m.UndoClick();
    EXPECT_EQ(m.FabricThread.Number, "310");
    EXPECT_EQ(m.FabricThread.Name, "Black");
    EXPECT_EQ(m.FabricThread.AnchorNumber, "403");
    EXPECT_EQ(m.FabricThread.Colour, 0);
    EXPECT_TRUE(m.FabricThread.Dark);
    EXPECT_EQ(m.FabricThread.Count, 2);
    EXPECT_EQ(m.FabricThread.Saturation, 0.25);
    EXPECT_FALSE(m.FabricChosen);
    EXPECT_EQ(m.PointList[0].Colour, 0);   // 255 became 0
}

TEST(TextCommands, ChangeTextAsksAgainForATextTheProjectCannotKeepWhole)
{
    ModelFixture f;
    EditorModel& m = f.Model;
    m.DisplayList[4].Selected = true;
    ScriptedResponder dialogs;
    // One character over the limit: the message is answered first, then the text dialog opens
    // again and takes the short text.
    dialogs.Input(true, QString(LongestObjectText + 1, 'x')).Answer(platform::IDOK).Input(true, "Short");
    m.ChangeText1Click();
    EXPECT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(m.TextList[0].Text, "Short");
}
