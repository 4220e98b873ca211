/*
 * Runs the commands behind menus, buttons and dialogs on selected objects and tool settings. The
 * usual course is to add objects, run one command, check the values, the undo log and the
 * selection, and then check that a single Undo restores them. Commands that open a dialog block
 * until it is answered, so the answers are queued in a `ScriptedResponder` before the command is
 * called. A dialog answer can also be a function that fills in the real form and returns its
 * result.
 */
#include "tests/editor/tools/ToolFixture.h"
#include "tests/support/ScriptedResponder.h"
#include "editor/tools/EditBackStitchForm.h"
#include "editor/tools/LinearArrayForm.h"
#include "platform/Shell.h"
#include <QCheckBox>
#include <QLineEdit>
#include <gtest/gtest.h>

// Four lines cover the cases: two are changed, one is selected but hidden, and one is not
// selected. The last two must keep width 1 and leave no records.
TEST(ObjectAttributes, LineWidthOfSelectedLinesIsOneStep)
{
    Editor e;
    const int32_t a = e.AddLine(QPoint(1, 1), QPoint(5, 1), true);
    const int32_t b = e.AddLine(QPoint(1, 3), QPoint(5, 3), true);
    const int32_t hidden = e.AddLine(QPoint(1, 5), QPoint(5, 5), true);
    e.Entry(hidden).Visible = false;
    e.AddLine(QPoint(1, 7), QPoint(5, 7));
    e.Tools.ChangeLineWidthClick(DisplayType::Line, 4);
    EXPECT_EQ(e.Model.LineList[0].LineWidth, 4);
    EXPECT_EQ(e.Model.LineList[1].LineWidth, 4);
    EXPECT_EQ(e.Model.LineList[2].LineWidth, 1);
    EXPECT_EQ(e.Model.LineList[3].LineWidth, 1);
    EXPECT_EQ(e.Model.UndoLog.front(), "Title,Change Line Widths of Selected Line(s)");
    EXPECT_EQ(e.Model.UndoLog.size(), 5u);        // title, and contents and re-selection of two lines
    EXPECT_FALSE(e.Entry(a).Selected || e.Entry(b).Selected);
    EXPECT_EQ(e.Host.Cursor, "TARGET");
    e.Undo();
    EXPECT_EQ(e.Model.LineList[0].LineWidth, 1);
    EXPECT_EQ(e.Model.LineList[1].LineWidth, 1);
    EXPECT_TRUE(e.Entry(a).Selected && e.Entry(b).Selected);
}

// The first rectangle is already filled, so it gets no record and also keeps its selection; only
// an object that the command really changes is deselected.
TEST(ObjectAttributes, FillChangesOnlyWhatDiffers)
{
    Editor e;
    e.AddRectangle({1, 1, 4, 4}, true, true);
    e.AddRectangle({6, 1, 9, 4}, false, true);
    e.Tools.FilledClick(DisplayType::Rectangle, true);
    EXPECT_EQ(e.LogSince(0).front(), "Title,Solid Fill in Selected Rectangles");
    EXPECT_EQ(e.Model.UndoLog.size(), 3u);        // one rectangle's contents and re-selection
    EXPECT_TRUE(e.Model.RectangleList[1].Filled);
    EXPECT_TRUE(e.Model.DisplayList[0].Selected);
    EXPECT_FALSE(e.Model.DisplayList[1].Selected);
    e.Undo();
    EXPECT_FALSE(e.Model.RectangleList[1].Filled);
    EXPECT_TRUE(e.Model.DisplayList[1].Selected);
}

// Both texts are selected, but the dialog speaks for one. A size of 18 points becomes 18 * 96 / 72
// = 24 pixels, stored as a negative height.
TEST(ObjectAttributes, FontChangeTakesTheFirstTextOnly)
{
    Editor e;
    e.AddText(QPoint(1, 1), true);
    e.AddText(QPoint(1, 5), true);
    platform::FontSpec chosen;
    chosen.Name = "Times New Roman";
    chosen.Size = 18;
    chosen.Bold = true;
    {
        ScriptedResponder dialogs;
        dialogs.Font(false, chosen);
        e.Tools.ChangeFont1Click();
    }
    EXPECT_TRUE(e.Model.UndoLog.empty());
    {
        // A new responder for the second run, so that its count of shown dialogs covers this run
        // alone.
        ScriptedResponder dialogs;
        dialogs.Font(true, chosen);
        e.Tools.ChangeFont1Click();
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.shown()[0].Flags, 0u) << "a chosen text's size is chosen with its font";
    }
    EXPECT_EQ(e.Model.TextList[0].FontName, "Times New Roman");
    EXPECT_EQ(e.Model.TextList[0].TextHeight, -24);
    EXPECT_FALSE(e.Model.TextList[0].Bold);                // styles are not taken
    EXPECT_EQ(e.Model.TextList[1].FontName, "Arial");
    EXPECT_EQ(e.Model.GetLastUndoTitle(), "Change Text Font");
    e.Undo();
    EXPECT_EQ(e.Model.TextList[0].FontName, "Arial");
}

// The template for new texts does take the bold and italic styles, unlike the font change of an
// existing text, but its height stays at -12 because the size comes from the height box.
TEST(ToolOptions, TextTemplateAndLineWidth)
{
    Editor e;
    platform::FontSpec chosen;
    chosen.Name = "Courier New";
    chosen.Bold = true;
    chosen.Italic = true;
    {
        ScriptedResponder dialogs;
        // Answers are used in the order queued: the first click is cancelled and must change
        // nothing, the second is accepted.
        dialogs.Font(false, chosen).Font(true, chosen);
        e.Tools.FontButtonClick();
        EXPECT_EQ(e.Tools.TextTemplate.FontName, "Arial");
        e.Tools.FontButtonClick();
        // The height box beside the tool sets the size: the dialog offers none.
        for (const ScriptedResponder::Shown& shown : dialogs.shown())
            EXPECT_EQ(shown.Flags, 1u) << shown.Kind.toStdString();
    }
    EXPECT_EQ(e.Tools.TextTemplate.FontName, "Courier New");
    EXPECT_TRUE(e.Tools.TextTemplate.Bold && e.Tools.TextTemplate.Italic);
    EXPECT_EQ(e.Tools.TextTemplate.TextHeight, -12);
    // The typed number is taken as it is and negated, with no conversion from points. A text that
    // is no number gives -12 again, not the -30 set just before.
    e.Tools.FontHeightComboBoxChange("30");
    EXPECT_EQ(e.Tools.TextTemplate.TextHeight, -30);
    e.Tools.FontHeightComboBoxChange("x");
    EXPECT_EQ(e.Tools.TextTemplate.TextHeight, -12);

    // The current width is a setting of the model and is undone like a change to an object.
    e.Tools.LineWidth1ButtonClick(4, true);
    EXPECT_EQ(e.Model.CurrentLineWidth, 4);
    EXPECT_EQ(e.Host.WidthButton, 4);
    EXPECT_EQ(e.Tools.LineButtonHint(), "Line Tool, Width = 4");
    e.Undo();
    EXPECT_EQ(e.Model.CurrentLineWidth, 1);
}

// Angles are in tenths of a degree, so 2700 is the 270 degrees of the title.
TEST(BlockCommands, QuarterTurnsAboutTheBlocksCentre)
{
    Editor e;
    const int32_t id = e.AddBlock({10, 4, 14, 4}, true);
    e.Tools.RotateBlock90Click(2700);
    EXPECT_EQ(e.Model.GetLastUndoTitle(), "Rotate Block " + std::to_string(id) + ", 270 Degrees Anticlockwise");
    EXPECT_EQ(e.Model.BlockList[0].Angle, 2700);
    EXPECT_TRUE(e.Model.RecordUndoTitles);
    e.Undo();
    EXPECT_EQ(e.Model.BlockList[0].Angle, 0);
    // A mirrored block turns the other way round, except by half a turn.
    e.Model.BlockList[0].Axis = 1;
    // The command works on the selected block, so the selection is set anew before each turn and
    // does not depend on what the previous step left.
    e.Entry(id).Selected = true;
    e.Tools.RotateBlock90Click(900);
    // The quarter turn is reversed for the mirrored block: 3600 - 900 = 2700. The half turn that
    // follows is added as it is, and the sum is not brought back below a full turn: 2700 + 1800
    // stays 4500.
    EXPECT_EQ(e.Model.BlockList[0].Angle, 2700);
    e.Entry(id).Selected = true;
    e.Tools.RotateBlock90Click(1800);
    EXPECT_EQ(e.Model.BlockList[0].Angle, 4500);
}

// The block covers {10, 4, 15, 6}, 5 wide and 2 high. Each copy shares the named edge with it and
// has the same size, so the right-hand one runs from 15 to 20 and the upper one from row 2 to row
// 4.
TEST(BlockCommands, MirrorCopiesTouchTheEdge)
{
    struct Case {
        EditorTools::BlockEdge Edge;
        const char* Suffix;
        arearect Copy;
    };
    const Case cases[] = {
        {EditorTools::BlockEdge::Right, ", About Right Edge", {15, 4, 20, 6}},
        {EditorTools::BlockEdge::Left, ", About Left Edge", {5, 4, 10, 6}},
        {EditorTools::BlockEdge::Bottom, ", About Bottom Edge", {10, 6, 15, 8}},
        {EditorTools::BlockEdge::Top, ", About Top Edge", {10, 2, 15, 4}},
    };
    for (const Case& c : cases) {
        Editor e;
        e.Model.DeselectAfterOperation = false;
        e.AddBlock({10, 4, 14, 5}, true);
        e.Tools.MirrorBlockClick(c.Edge);
        ASSERT_EQ(e.Model.DisplayList.size(), 2u) << c.Suffix;
        EXPECT_EQ(e.Model.DisplayList[1].Area, c.Copy) << c.Suffix;
        EXPECT_EQ(e.Model.GetLastUndoTitle(), std::string("Copy Mirror Block 0") + c.Suffix);
        // The mirrored stitches: the block's column 10 shows colour 10 + 100y.
        const blockitem& copy = e.Model.BlockList[1];
        const bool across = c.Edge == EditorTools::BlockEdge::Right || c.Edge == EditorTools::BlockEdge::Left;
        for (const transpixel& p : copy.Points) {
            if (across) {
                // The colour modulo 100 is the source column. About the right edge, column 15 of
                // the copy shows source column 14, and the two always add up to 29; about the left
                // edge, column 9 shows column 10, a sum of 19. A copy that was moved but not
                // mirrored would fail here although its area is right.
                EXPECT_EQ(p.Colour % 100, c.Edge == EditorTools::BlockEdge::Right ? 29 - p.X : 19 - p.X);
            }
        }
        e.Undo();
        EXPECT_EQ(e.Model.DisplayList.size(), 1u);
        EXPECT_EQ(e.Model.BlockList.size(), 1u);
    }
}

TEST(BackStitchCommands, ThreadsAndWholeNumbers)
{
    Editor e;
    const int32_t a = e.AddBackStitch(3.75f, 3.5f, 3.25f, 0, true);
    const int32_t b = e.AddBackStitch(1, 1, 2, 2);
    e.Tools.Uses1Thread1Click(5);
    EXPECT_EQ(e.Model.BackStitches[0].NumberOfThreads, 5);
    EXPECT_EQ(e.Model.BackStitches[1].NumberOfThreads, 2);
    EXPECT_FALSE(e.Entry(a).Selected);
    e.Undo();
    EXPECT_EQ(e.Model.BackStitches[0].NumberOfThreads, 2);
    EXPECT_TRUE(e.Entry(a).Selected);

    e.Tools.MoveEndstoWholeNumbers1Click();
    const BackStitchData& s = e.Model.BackStitches[0];
    EXPECT_EQ(s.StartX, 4.0f);
    EXPECT_EQ(s.StartY, 3.0f);
    EXPECT_EQ(s.EndX, 3.0f);
    EXPECT_EQ(s.EndY, 0.0f);
    // Taken from the moved ends (4, 3) and (3, 0) with the smaller values first. No cell is added
    // at the right and bottom, as it is for a pencil object's area.
    EXPECT_EQ(e.Entry(a).Area, (arearect{3, 0, 4, 3}));
    e.Undo();
    EXPECT_EQ(e.Model.BackStitches[0].StartX, 3.75f);
    // Nothing selected: the title alone.
    e.Entry(a).Selected = false;
    e.Tools.Uses1Thread1Click(1);
    EXPECT_EQ(e.Model.UndoLog.back(), "Title,Change Number of threads in Selected Back Stitch(es)");
    (void)b;
}

// Ends of back stitches may lie between whole stitches, so the anchor is kept as a floating-point
// position. Only the view point is cut to whole pixels: 5.5 * 5 = 27.5 becomes 27. Choosing the
// command logs nothing; a record belongs to the finished move.
TEST(BackStitchCommands, MoveOneEndAnchorsAtTheOther)
{
    Editor e;
    e.AddBackStitch(1, 2, 5.5f, 2, true);
    e.Tools.MoveBackStitchEndPointClick(ToolMode::MoveBackStitchStart);
    EXPECT_EQ(e.Tools.ToolMode, ToolMode::MoveBackStitchStart);
    EXPECT_EQ(e.Tools.MouseDownPointF, QPointF(5.5, 2));
    EXPECT_EQ(e.Tools.RubberBandStart, QPoint(27, 10));
    e.Tools.MoveBackStitchEndPointClick(ToolMode::MoveBackStitchEnd);
    EXPECT_EQ(e.Tools.MouseDownPointF, QPointF(1, 2));
    EXPECT_TRUE(e.Tools.Dragging);
    EXPECT_TRUE(e.Model.UndoLog.empty());
}

TEST(BackStitchCommands, TypedEndsRoundToQuarters)
{
    Editor e;
    e.AddBackStitch(1, 1, 2, 2, true);
    // Builds the function that plays the user. It captures by value because it runs later, when
    // the command opens the form and the parameters of `type` are gone.
    const auto type = [](const char* sx, const char* sy, const char* ex, const char* ey) {
        return [=](QDialog& d) {
            auto& form = static_cast<TEditBackStitchForm&>(d);
            EXPECT_EQ(form.windowTitle(), "Edit Back Stitch 0");
            form.StartX->setText(sx);
            form.StartY->setText(sy);
            form.EndX->setText(ex);
            form.EndY->setText(ey);
            return int(platform::mrOk);
        };
    };
    {
        ScriptedResponder dialogs;
        dialogs.Modal(type("2.1", "2.13", "2.375", "0"));
        e.Tools.TypedEntryofEndPoints1Click();
    }
    const BackStitchData& s = e.Model.BackStitches[0];
    EXPECT_EQ(s.StartX, 2.0f);
    EXPECT_EQ(s.StartY, 2.25f);
    EXPECT_EQ(s.EndX, 2.5f);
    EXPECT_EQ(s.EndY, 0.0f);
    EXPECT_EQ(e.Model.GetLastUndoTitle(), "Edit Back Stitch 0");
    e.Undo();
    EXPECT_EQ(e.Model.BackStitches[0].StartX, 1.0f);
    // A text that is no number changes nothing.
    e.Entry(0).Selected = true;
    {
        ScriptedResponder dialogs;
        // One bad field rejects the whole entry: the valid "3" for the start is not taken either.
        // The extra answer closes the message that the command then shows.
        dialogs.Modal(type("3", "abc", "1", "1")).Answer(platform::IDOK);
        e.Tools.TypedEntryofEndPoints1Click();
        EXPECT_EQ(dialogs.messages().size(), 1u);
    }
    EXPECT_EQ(e.Model.BackStitches[0].StartX, 1.0f);
    EXPECT_TRUE(e.Model.UndoLog.empty());
}

// The boxes named `ImageWidth` and `ImageHeight` take the counts across and down. Three by two
// makes six places, and the original fills the first, so five copies are added. Leftwards steps
// are -2 columns, downward steps 3 rows, and the copies go column by column: (10, 13), then (8,
// 10), (8, 13) and so on.
TEST(LinearArray, TouchingCopiesAreOneStep)
{
    Editor e;
    e.AddBlock({10, 10, 11, 12}, true);          // 2 wide, 3 high
    ScriptedResponder dialogs;
    dialogs.Modal([](QDialog& d) {
        auto& form = static_cast<LinearArrayForm&>(d);
        EXPECT_EQ(form.windowTitle(), "Linear Array for Copying Block");
        EXPECT_EQ(form.ImageWidth->text(), "2");
        form.ImageWidth->setText("3");
        form.ImageHeight->setText("2");
        form.TouchingCheckBox->setChecked(true);
        EXPECT_TRUE(form.LeftwardsCheckBox->isEnabled());
        form.LeftwardsCheckBox->setChecked(true);
        return int(platform::mrOk);
    });
    e.Tools.LinearArray1Click();
    std::vector<QPoint> corners;
    // Starts at 1 because entry 0 is the original block.
    for (size_t k = 1; k < e.Model.DisplayList.size(); ++k)
        corners.push_back(QPoint(e.Model.DisplayList[k].Area.Left, e.Model.DisplayList[k].Area.Top));
    EXPECT_EQ(corners, (std::vector<QPoint>{{10, 13}, {8, 10}, {8, 13}, {6, 10}, {6, 13}}));
    EXPECT_EQ(e.Model.GetLastUndoTitle(), "Linear Array of Block 0");
    EXPECT_FALSE(e.Model.DisplayList[0].Selected);
    e.Undo();
    EXPECT_EQ(e.Model.DisplayList.size(), 1u);
    EXPECT_TRUE(e.Model.DisplayList[0].Selected);

    // Counts typed as "0" and "abc": 1 and the previous count; not touching: the drag mode.
    dialogs.Modal([](QDialog& d) {
        auto& form = static_cast<LinearArrayForm&>(d);
        form.ImageWidth->setText("0");
        form.ImageHeight->setText("abc");
        return int(platform::mrOk);
    });
    e.Tools.LinearArray1Click();
    // The 2 is the height count of the first run, which Undo did not take back.
    EXPECT_EQ(e.Tools.LinearArrayCount, QPoint(1, 2));
    EXPECT_EQ(e.Tools.ToolMode, ToolMode::LinearArray);
    EXPECT_EQ(e.Tools.MouseDownPoint, QPoint(10, 10));
    EXPECT_EQ(e.Host.Cursor, "DRAWBLOCK");
}

// Switching anti-aliasing on sets the sampling to 2 only while it is 0, and one Undo restores
// both. A sampling of 4 chosen by hand survives switching off and on again.
TEST(RasterisationSettings, AntiAliasingSamplingAndDivisions)
{
    Editor e;
    e.Tools.AntiAliasClick(1);
    EXPECT_EQ(e.Model.AntiAliasMode, 1);
    EXPECT_EQ(e.Model.Sampling, 2);
    e.Undo();
    EXPECT_EQ(e.Model.AntiAliasMode, 0);
    EXPECT_EQ(e.Model.Sampling, 0);
    e.Tools.SamplingClick(4);
    e.Tools.AntiAliasClick(0);
    EXPECT_EQ(e.Model.Sampling, 4);
    e.Tools.AntiAliasClick(2);
    EXPECT_EQ(e.Model.Sampling, 4);

    struct Case {
        const char* Typed;
        int32_t Divisions;
    };
    // Whole numbers are held between 2 and 100. The text "2.5" is not a whole number and gives 17,
    // neither a rounded value nor the 100 left by the case before. The editor is shared, so the
    // last case leaves 40 for the cancelled dialog to keep.
    for (const Case c : {Case{"1", 2}, Case{"250", 100}, Case{"2.5", 17}, Case{"40", 40}}) {
        ScriptedResponder dialogs;
        dialogs.Input(true, c.Typed);
        e.Tools.SetColourSpaceDivisions1Click();
        EXPECT_EQ(e.Tools.ColourDivisions, c.Divisions) << c.Typed;
    }
    ScriptedResponder dialogs;
    dialogs.Input(false, "5");
    e.Tools.SetColourSpaceDivisions1Click();
    EXPECT_EQ(e.Tools.ColourDivisions, 40);

    QString opened;
    // The hook takes the place of opening a real document and returns true to report success. It
    // holds a reference to the local `opened`, so it must be cleared before the test ends, or a
    // later call would write to a string that no longer exists.
    platform::SetOpenDocumentHook([&](const QString& url) {
        opened = url;
        return true;
    });
    e.Tools.ImageEditorHelpClick();
    platform::SetOpenDocumentHook(nullptr);
    // Only the end is compared, as the folder in front depends on where the program runs.
    EXPECT_TRUE(opened.endsWith("help/imageeditor.html#start")) << opened.toStdString();
}
