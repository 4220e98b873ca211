// Press and move of the drawing tools: pencil, erase, their edit modes, flood
// fill, eyedropper, text, the rubber bands, polylines and free-form shapes,
// and the pointer read-out.
#include "tests/editor/tools/PressSteps.h"
#include "tests/support/ScriptedResponder.h"
#include "editor/tools/ToolConstraints.h"
#include <gtest/gtest.h>

namespace {

// An undo step opens its lines in the log with a title, so counting the titles counts the steps.
// Calling rfind with position 0 lets it match at the start of the line and nowhere else.
size_t Titles(const Editor& e)
{
    return size_t(std::count_if(e.Model.UndoLog.begin(), e.Model.UndoLog.end(),
                                [](const std::string& l) { return l.rfind("Title,", 0) == 0; }));
}

} // namespace

TEST(PressPencil, StrokesInOneColourBuildOneObjectThatOneUndoRemoves)
{
    Editor e;
    ChooseTool(e, ToolButton::PixelEdit);
    Down(e, {2, 2});
    MoveTo(e, {3, 2});
    // A second move to the same stitch must not add it twice.
    MoveTo(e, {3, 2});
    Up(e, {3, 2});
    Down(e, {5, 5}, Qt::MiddleButton);   // the middle button draws in the foreground colour too
    Up(e, {5, 5}, Qt::MiddleButton);
    // This stitch is already in the object, so the third stroke leaves the points as they are.
    Down(e, {5, 5});
    Up(e, {5, 5});
    ASSERT_EQ(e.Model.PointList.size(), 1u);
    EXPECT_EQ(e.Model.PointList[0].Points, (std::vector<QPoint>{{2, 2}, {3, 2}, {5, 5}}));
    // Three strokes leave a single title: extending the object logs nothing more, and the one
    // Delete entry takes away the whole object with all its strokes.
    EXPECT_EQ(e.LogSince(0), (std::vector<std::string>{"Title,Add Pencil Object", "Delete,0,"}));
    EXPECT_EQ(e.Model.DisplayList[0].UndoName, "Point (0)");

    // The right button draws in the background colour: a second object and step.
    Down(e, {8, 8}, Qt::RightButton);
    ASSERT_EQ(e.Model.PointList.size(), 2u);
    EXPECT_EQ(e.Model.PointList[1].Colour, 0xFFFFFF);
    EXPECT_EQ(Titles(e), 2u);
    // The first undo removes the background-coloured object, the second the one built from three
    // strokes.
    e.Undo();
    e.Undo();
    EXPECT_TRUE(e.Model.PointList.empty());
    EXPECT_TRUE(e.Model.DisplayList.empty());
}

TEST(PressPencil, NewObjectAfterAnotherObjectOrAToolChoiceAndBlendShownOnce)
{
    Editor e;
    ChooseTool(e, ToolButton::PixelEdit);
    // The press has to show the blend palette and clear this flag, so that later presses do not
    // show it again.
    e.Tools.ForegroundBlendPending = true;
    Down(e, {1, 1});
    Up(e, {1, 1});
    EXPECT_TRUE(e.Host.BlendPaletteShown);
    EXPECT_FALSE(e.Tools.ForegroundBlendPending);
    // A pencil stroke extends the object on top of the display list. With a line there, the next
    // press has to start a second pencil object.
    e.AddLine({0, 5}, {5, 5});
    Down(e, {2, 1});                      // the line is on top now
    Up(e, {2, 1});
    ChooseTool(e, ToolButton::PixelEdit); // chosen again: a new object even in the same colour
    Down(e, {3, 1});
    // One object for each press: the first, the one after the line and the one after the tool was
    // chosen again.
    EXPECT_EQ(e.Model.PointList.size(), 3u);
}

TEST(PressErase, KeepsTheBaseColourOfTheMomentAndIgnoresTheColumnPastThePicture)
{
    Editor e;
    // The erase object stores the base colour of a stitch when the stitch is added. The pixel
    // changes after the press, and passing over it again must keep 0x123456.
    e.Model.BasePicture.SetPixel(4, 4, 0x123456);
    ChooseTool(e, ToolButton::Erase);
    Down(e, {4, 4});
    e.Model.BasePicture.SetPixel(4, 4, 0x654321);
    MoveTo(e, {4, 4});
    MoveTo(e, {5, 4});
    // The picture is 30 stitches wide, so its last column is 29 and column 30 must add nothing.
    MoveTo(e, {30, 4});                   // on the picture by the view's count, but no stitch of it
    Up(e, {5, 4});
    // A new press on a stitch already erased extends the same object and adds no duplicate.
    Down(e, {4, 4});
    ASSERT_EQ(e.Model.EraseList.size(), 1u);
    // The stitches the pointer passed over on its way join the stroke, up to the picture's last column.
    std::vector<pixel> erased{{4, 4, 0x123456}};
    // The pointer jumps from column 5 to column 30, and columns 6 to 29 are filled in between.
    // With (4, 4) and (5, 4) that makes 26 stitches, in the order they were passed.
    for (int x = 5; x < 30; ++x)
        erased.push_back({x, 4, 0xFFFFFF});
    EXPECT_EQ(e.Model.EraseList[0].Points, erased);
    EXPECT_EQ(e.LogSince(0), (std::vector<std::string>{"Title,Add Erase Object", "Delete,0,"}));
    EXPECT_EQ(e.Model.DisplayList[0].UndoName, "Erase Object (0)");
}

TEST(PressEditModes, PencilAndEraseStitchesComeAndGoByButton)
{
    Editor e;
    e.AddPencil({{1, 1}, {2, 1}, {3, 1}}, 0xFF, true);
    e.Tools.EditPencilObjectPoints1Click();
    ASSERT_EQ(e.Tools.ToolMode, ToolMode::EditPencilObjectPoints);
    // The count is taken after edit mode begins, so the check below sees just the two presses that
    // change nothing.
    const int redraws = e.Host.Redraws;
    Down(e, {9, 9}, Qt::RightButton);     // not in the object: nothing, but a redraw
    Down(e, {1, 1});                      // already in it: nothing
    EXPECT_EQ(e.Host.Redraws, redraws + 2);
    // In this mode the right button takes stitches out, on a press or a move, and the middle
    // button adds them as the left one does. A move with no button down changes nothing.
    Down(e, {1, 1}, Qt::RightButton);
    Down(e, {5, 5}, Qt::MiddleButton);
    MoveTo(e, {3, 1}, Qt::RightButton);
    MoveTo(e, {6, 6}, Qt::NoButton);
    // From (1, 1), (2, 1), (3, 1) the presses and moves took out the first and the last and added
    // (5, 5) at the end.
    EXPECT_EQ(e.Model.PointList[0].Points, (std::vector<QPoint>{{2, 1}, {5, 5}}));
    e.Tools.FormKeyDown(Qt::Key_Escape);  // abandoned: the object as it was
    EXPECT_EQ(e.Model.PointList[0].Points, (std::vector<QPoint>{{1, 1}, {2, 1}, {3, 1}}));

    Editor r;
    r.AddErase({{1, 1}, {2, 1}, {3, 1}}, true);
    // A stitch added while editing an erase object also brings its colour from the base picture,
    // here 0xABCDEF.
    r.Model.BasePicture.SetPixel(7, 7, 0xABCDEF);
    r.Tools.EditEraseItem1Click();
    Down(r, {7, 7});
    MoveTo(r, {1, 1}, Qt::RightButton);
    MoveTo(r, {2, 1}, Qt::RightButton);
    // The stitch left from the old stroke keeps its place and its white, and the new one follows
    // it.
    EXPECT_EQ(r.Model.EraseList[0].Points, (std::vector<pixel>{{3, 1, 0xFFFFFF}, {7, 7, 0xABCDEF}}));
}

TEST(PressFloodFill, FillsTheComposedColourFromTheSeedOnce)
{
    Editor e;
    for (int x = 0; x < 30; ++x)
        e.Model.BasePicture.SetPixel(x, 6, 0);    // a black line shuts rows 0 to 5 off
    e.Model.BasePicture.SetPixel(12, 3, 0xFF);    // joins the pencil object's stitches
    e.AddPencil({{10, 3}, {11, 3}}, 0xFF);
    e.Tools.ShowBackgroundImage = false;          // the fill still sees the base picture
    e.Tools.ToolMode = ToolMode::FloodFill;
    e.Model.ForegroundColour = 0x00FF00;
    // The fill works on the composed picture: two stitches come from the pencil object and (12, 3)
    // from the base picture, and the shared colour 0xFF joins them into one area.
    Down(e, {10, 3});
    ASSERT_EQ(e.Model.FloodFillList.size(), 1u);
    const floodfillitem& fill = e.Model.FloodFillList[0];
    EXPECT_EQ(fill.FillColour, 0x00FF00);
    EXPECT_EQ(fill.FilledColour, 0xFF);
    EXPECT_EQ(fill.SeedPoint, QPoint(10, 3));
    EXPECT_EQ(fill.Points, (std::vector<QPoint>{{10, 3}, {11, 3}, {12, 3}}));
    // The pencil object holds display position 0, so the fill is at 1 and undo deletes that one.
    EXPECT_EQ(e.LogSince(0), (std::vector<std::string>{"Title,Add Flood Fill", "Delete,1,"}));

    // The log size is kept to show that a press with nothing to fill does not even leave a title
    // behind.
    const size_t logged = e.Model.UndoLog.size();
    e.Model.BackgroundColour = 0;                 // the right button fills in black
    Down(e, {4, 6}, Qt::RightButton);             // a stitch already of that colour
    Down(e, {30, 3});                             // past the last column: nothing to fill
    EXPECT_EQ(e.Model.FloodFillList.size(), 1u);
    EXPECT_EQ(e.Model.UndoLog.size(), logged);
}

TEST(PressEyedropper, RightButtonSetsTheBackgroundAndUndoPutsItBack)
{
    Editor e;
    e.AddPencil({{2, 2}}, 0x0000FF);
    e.Tools.ToolMode = ToolMode::Eyedropper;
    Down(e, {2, 2}, Qt::RightButton);
    EXPECT_EQ(e.Model.BackgroundColour, 0x0000FF);
    EXPECT_EQ(e.Model.ForegroundColour, 0);
    // The log keeps the colour from before the change: 16777215 is 0xFFFFFF, the white that undo
    // puts back.
    EXPECT_EQ(e.LogSince(0), (std::vector<std::string>{"Title,Change Background Colour", "Background,16777215,"}));
    e.Model.BasePicture.SetPixel(5, 5, 0x00FF00);
    e.Tools.ShowBackgroundImage = false;          // the hidden base picture reads as white
    // The base pixel is green, but with the background hidden the eyedropper takes white. The
    // flood fill differs here, as it still sees the hidden picture.
    Down(e, {5, 5});
    EXPECT_EQ(e.Model.ForegroundColour, 0xFFFFFF);
    Down(e, {30, 30});                            // no stitch there: no colour taken
    // Two colour changes of two lines each; the press outside the picture added none.
    EXPECT_EQ(e.Model.UndoLog.size(), 4u);
    e.Undo();
    e.Undo();
    EXPECT_EQ(e.Model.ForegroundColour, 0);
    EXPECT_EQ(e.Model.BackgroundColour, 0xFFFFFF);
    // Undoing a colour change leaves the tool chosen.
    EXPECT_EQ(e.Tools.ToolMode, ToolMode::Eyedropper);
}

TEST(PressEyedropper, HoverNamesTheThreadOrBlendUnderThePointer)
{
    Editor e;
    DMCColourData black;
    black.Number = "310";
    black.Name = "Black";
    black.Colour = 0;
    DMCColourData blend;
    blend.Number = "310+white";
    blend.Colour = 0x808080;
    // The host offers one plain thread and one blend, so each pixel set below matches the thread,
    // the blend or neither.
    e.Host.Threads = {black};
    e.Host.Blends = {blend};
    e.Model.BasePicture.SetPixel(1, 1, 0);
    e.Model.BasePicture.SetPixel(2, 1, 0x808080);
    e.Model.BasePicture.SetPixel(3, 1, 0x123456);
    e.Tools.ToolMode = ToolMode::Eyedropper;
    MoveTo(e, {1, 1}, Qt::NoButton);
    EXPECT_EQ(e.Host.Prompt, "DMC 310 Black R:0 G:0 B:0");
    // When nothing matches, the prompt is left as it was rather than cleared, so the text for
    // black is still there after both moves.
    MoveTo(e, {2, 1}, Qt::NoButton);              // a blend while blend mode is off
    MoveTo(e, {3, 1}, Qt::NoButton);              // no thread at all
    EXPECT_EQ(e.Host.Prompt, "DMC 310 Black R:0 G:0 B:0");
    e.Host.Blending = true;
    MoveTo(e, {2, 1}, Qt::NoButton);
    EXPECT_EQ(e.Host.Prompt, "Blend DMC 310+white R:128 G:128 B:128");
    // One timer for each prompt shown, the thread and the blend; the two moves without a match
    // started none.
    EXPECT_EQ(e.Host.PromptTimers, 2);
}

TEST(PressText, AskedTextBecomesAnObjectInTheButtonsColour)
{
    Editor e;
    ScriptedResponder answers;
    // The answers are used in order, one for each press: a text, a cancelled box and an empty text
    // that is accepted.
    answers.Input(true, "Hi").Input(false, "").Input(true, "");
    e.Tools.ToolMode = ToolMode::Text;
    // The template's height must be carried over into the new object.
    e.Tools.TextTemplate.TextHeight = -7;
    Down(e, {4, 5}, Qt::RightButton);
    ASSERT_EQ(e.Model.TextList.size(), 1u);
    const textitem& t = e.Model.TextList[0];
    EXPECT_EQ(t.Text, "Hi");
    EXPECT_EQ(t.Colour, 0xFFFFFF);
    EXPECT_EQ(t.StartPoint, QPoint(4, 5));
    EXPECT_EQ(t.TextHeight, -7);
    EXPECT_EQ(t.FontName, "Arial");
    EXPECT_EQ(e.Model.DisplayList[0].UndoName, "Text (0)");
    EXPECT_EQ(answers.shown()[0].Caption, "Text for Image");
    EXPECT_EQ(answers.shown()[0].Text, "Please Enter the text to be added");
    Down(e, {4, 5});                              // cancelled: nothing
    Down(e, {8, 8});                              // empty: an object without stitches keeps the long name
    ASSERT_EQ(e.Model.TextList.size(), 2u);
    EXPECT_EQ(e.Model.DisplayList[1].UndoName, "Text '' (1)");
    // Two steps for three presses, as the cancelled one logs nothing.
    EXPECT_EQ(e.LogSince(0), (std::vector<std::string>{"Title,Add Text Object", "Delete,0,", "Title,Add Text Object",
                                                       "Delete,1,"}));
    EXPECT_EQ(e.Tools.ToolMode, ToolMode::Text);
}

TEST(PressText, HoverBoxKeepsItsSizeAndScalesWithTheZoom)
{
    Editor e;
    e.Tools.ToolMode = ToolMode::Text;
    MoveTo(e, {2, 2}, Qt::NoButton);
    ASSERT_EQ(e.Host.Feedback.size(), 1u);
    // The size in pixels at zoom 5, kept to compare with the later boxes.
    const QPoint size = e.Tools.RubberBandEnd - e.Tools.RubberBandStart;
    EXPECT_GT(size.x(), size.y());
    EXPECT_EQ(size.x() % 5, 0);
    MoveTo(e, {7, 3}, Qt::NoButton);
    ASSERT_EQ(e.Host.Feedback.size(), 1u);        // the old box went
    // At zoom 5 the cell (7, 3) begins at pixel (35, 15), and the box starts there.
    EXPECT_EQ(e.Tools.RubberBandStart, QPoint(35, 15));
    EXPECT_EQ(e.Tools.RubberBandEnd - e.Tools.RubberBandStart, size);
    // Doubling the zoom from 5 to 10 must double the box in both directions.
    e.Host.ZoomValue = 10;
    MoveTo(e, {1, 1}, Qt::NoButton);
    EXPECT_EQ(e.Tools.RubberBandEnd - e.Tools.RubberBandStart, size * 2);
}

TEST(PressRubberBands, FeedbackFollowsThePointerAndTheReleaseMakesTheObject)
{
    Editor e;
    e.Tools.ToolMode = ToolMode::Line;
    // The last argument is the pixel offset inside the cell. With 0 the band starts and ends on
    // the same pixel, so it has no length to draw.
    Down(e, {2, 2}, Qt::LeftButton, Qt::NoModifier, 0);    // the cell's corner: nothing drawn
    EXPECT_TRUE(e.Host.Feedback.empty());
    EXPECT_TRUE(e.Tools.RubberBandHidden);
    MoveTo(e, {6, 3}, Qt::LeftButton, Qt::ShiftModifier); // 4 right, 1 down: horizontal
    // At zoom 5 the cells (2, 2) and (6, 3) begin at pixels (10, 10) and (30, 15); Shift pulls the
    // end back to y = 10.
    EXPECT_EQ(e.Host.Feedback, (std::set<std::string>{"line 10,10 30,10"}));
    MoveTo(e, {6, 6}, Qt::LeftButton, Qt::ShiftModifier); // 4 and 4: vertical
    EXPECT_EQ(e.Host.Feedback, (std::set<std::string>{"line 10,10 10,30"}));
    Up(e, {6, 6}, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_TRUE(e.Host.Feedback.empty());
    ASSERT_EQ(e.Model.LineList.size(), 1u);
    // The release applies Shift as well: the pointer is at (6, 6), but the line ends at (2, 6),
    // just as the feedback showed.
    EXPECT_EQ(e.Model.LineList[0].End, QPoint(2, 6));

    e.Tools.ToolMode = ToolMode::Rectangle;
    // An offset of 2 pixels gives the band a size at once, so feedback appears on the press.
    Down(e, {10, 10}, Qt::LeftButton, Qt::NoModifier, 2);
    EXPECT_EQ(e.Host.Feedback, (std::set<std::string>{"rect 50,50 52,52"}));
    // The pointer is 3 across and 7 down, so the square takes the smaller side: 3 stitches, or 15
    // pixels, from 50 to 65.
    MoveTo(e, {13, 17}, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(e.Host.Feedback, (std::set<std::string>{"rect 50,50 65,65"}));
    MoveTo(e, {7, 8}, Qt::LeftButton);                    // up and left: normalised
    EXPECT_EQ(e.Host.Feedback, (std::set<std::string>{"rect 35,40 50,50"}));

    Editor c;
    c.Tools.ToolMode = ToolMode::Circle;
    Down(c, {1, 1});
    MoveTo(c, {4, 3});
    MoveTo(c, {5, 5});
    // A circle shows its bounding box along with the ellipse, and the second move replaces the
    // pair drawn by the first.
    EXPECT_EQ(c.Host.Feedback, (std::set<std::string>{"rect 5,5 25,25", "ellipse 5,5 25,25"}));
}

TEST(PressRubberBands, SelectBoxOnlyForTheLeftButtonAndIgnoresShift)
{
    Editor e;
    e.Tools.ToolMode = ToolMode::Select;
    Down(e, {3, 3}, Qt::RightButton, Qt::NoModifier, 2);
    Down(e, {3, 3}, Qt::MiddleButton, Qt::NoModifier, 2);
    // Neither of the other buttons may start a drag, or the left press below would begin inside
    // one.
    EXPECT_FALSE(e.Tools.Dragging);
    Down(e, {3, 3});
    // The pointer is 2 across and 6 down. With Shift applied the box would be square, but it stays
    // 10 by 30 pixels.
    MoveTo(e, {5, 9}, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(e.Host.Feedback, (std::set<std::string>{"rect 15,15 25,45"}));
    MoveTo(e, {30, 30}, Qt::LeftButton);                  // still on the picture by the view's count
    // Pixel 500 is past the picture, whose 30 columns take 150 pixels at zoom 5. The box keeps its
    // last corner while the read-out turns to dashes.
    e.Tools.PictureMouseMove(Qt::LeftButton, Qt::NoModifier, 500, 20);   // off: the box stays
    EXPECT_EQ(e.Host.Feedback, (std::set<std::string>{"rect 15,15 150,150"}));
    EXPECT_EQ(e.Host.PositionX, " X = ---");
}

TEST(PressRubberBands, ShiftConstraints)
{
    struct Case {
        QPoint Cell, Anchor, Line, Move, Square;
    };
    // In the third row the cell is 3 across and 7 down: lines and moves go down, and the square
    // has side 3, ending at (13, 13). In the fifth it is 12 across and 45 down, so the square
    // would end at (40, 17), and the column is cut to 30. In the last it would end at (-4, 3) and
    // is cut to 0. Only the square is limited to the picture; the line keeps column -9.
    const Case cases[] = {
        {{14, 11}, {10, 10}, {14, 10}, {14, 10}, {11, 11}},   // mostly across
        {{15, 15}, {10, 10}, {10, 15}, {15, 10}, {15, 15}},   // equal: lines vertical, moves horizontal
        {{13, 17}, {10, 10}, {10, 17}, {10, 17}, {13, 13}},
        {{4, 8}, {10, 10}, {4, 10}, {4, 10}, {8, 8}},         // left and up
        {{40, 50}, {28, 5}, {28, 50}, {28, 50}, {30, 17}},    // the far corner stops at the width
        {{-9, 3}, {2, 9}, {-9, 9}, {-9, 9}, {0, 3}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ConstrainToLine(c.Cell, c.Anchor), c.Line) << c.Cell.x() << "," << c.Cell.y();
        EXPECT_EQ(ConstrainToAxisMove(c.Cell, c.Anchor), c.Move) << c.Cell.x() << "," << c.Cell.y();
        EXPECT_EQ(ConstrainToSquare(c.Cell, c.Anchor, 30, 30), c.Square) << c.Cell.x() << "," << c.Cell.y();
    }
}

TEST(PressPolyLine, EachPressIsAnUndoStepAndShiftBendsOnlyTheFeedback)
{
    Editor e;
    ChooseTool(e, ToolButton::PolyLine);
    // The first press fixes the outline colour, here the background colour from the right button.
    // The left presses that follow add corners without changing it.
    Down(e, {2, 2}, Qt::RightButton, Qt::NoModifier, 2);
    ASSERT_EQ(e.Model.PolyLineList.size(), 1u);
    EXPECT_EQ(e.Model.PolyLineList[0].OutlineColour, 0xFFFFFF);
    // The first corner is a stitch already: the object is named and drawn.
    EXPECT_EQ(e.Model.DisplayList[0].UndoName, "Polyline (0)");
    MoveTo(e, {9, 3}, Qt::NoButton, Qt::ShiftModifier);
    EXPECT_EQ(e.Host.Feedback, (std::set<std::string>{"line 10,10 45,10"}));
    // Shift bent the line shown on the move before, but the corner goes in where the pointer is,
    // at (9, 3) and not at (9, 2).
    Down(e, {9, 3}, Qt::LeftButton, Qt::ShiftModifier, 1);
    Down(e, {9, 8});
    const freeformshapeitem& shape = e.Model.PolyLineList[0];
    EXPECT_EQ(shape.Corners, (std::vector<QPoint>{{2, 2}, {9, 3}, {9, 8}}));
    EXPECT_EQ(shape.OutlineColour, 0xFFFFFF);
    EXPECT_EQ(e.Model.DisplayList[0].UndoName, "Polyline (0)");
    EXPECT_EQ(e.Model.UndoLog[0], "Title,Add Polyline (0)");
    EXPECT_EQ(e.Model.UndoLog[2], "Title,Add point to Polyline (0)");
    // The third press logs where the elastic band started before it, at the corner (9, 3), so that
    // undo can put that back.
    EXPECT_EQ(e.Model.UndoLog.back(), "ElasticBandStart,9,3,");

    e.Undo();
    EXPECT_EQ(e.Model.PolyLineList[0].Corners, (std::vector<QPoint>{{2, 2}, {9, 3}}));
    // Undoing a corner also ends the drawing, unlike undo with the eyedropper, which keeps its
    // tool.
    EXPECT_EQ(e.Tools.ToolMode, ToolMode::None);
    e.Undo();
    e.Undo();
    // Three presses made three steps, so the last of three undos takes the polyline itself away.
    EXPECT_TRUE(e.Model.PolyLineList.empty());
}

TEST(PressPolyLine, DoubleClickAndEscapeEndTheDrawing)
{
    Editor e;
    ChooseTool(e, ToolButton::PolyLine);
    Down(e, {2, 2});
    Down(e, {5, 2});
    e.Tools.PictureDblClick();
    EXPECT_EQ(e.Tools.ToolMode, ToolMode::None);
    Down(e, {5, 2});                               // the second click's press finds no tool
    // The press after the double click adds no third corner, because the mode is already None.
    EXPECT_EQ(e.Model.PolyLineList[0].Corners.size(), 2u);

    // Choosing the tool again starts a second polyline rather than extending the first.
    ChooseTool(e, ToolButton::PolyLine);
    Down(e, {7, 7});
    e.Tools.FormKeyDown(Qt::Key_Escape);
    // Escape ends the drawing but keeps what has been drawn, even a single corner.
    ASSERT_EQ(e.Model.PolyLineList.size(), 2u);
    EXPECT_EQ(e.Model.PolyLineList[1].Corners.size(), 1u);
    EXPECT_EQ(e.Model.PolyLineList[1].Points.size(), 1u);   // a one-corner polyline still shows its stitch
    EXPECT_TRUE(e.Host.Feedback.empty());
}

TEST(PressFreeForm, ColoursFromBothSwatchesAndAPressOnTheFirstCornerCloses)
{
    Editor e;
    e.Model.ForegroundColour = 0x0000FF;
    e.Model.BackgroundColour = 0x00FF00;
    // The finished shape must follow this setting and come out unfilled.
    e.Model.FillShapes = false;
    e.Tools.ForegroundBlendPending = true;
    e.Tools.BackgroundBlendPending = true;
    ChooseTool(e, ToolButton::FreeForm);
    // A free-form shape takes its outline from the foreground and its fill from the background,
    // whichever button begins it. Since it uses both colours, both pending blends are dealt with
    // by this one press.
    Down(e, {2, 2}, Qt::RightButton, Qt::NoModifier, 1);
    EXPECT_EQ(e.Host.Feedback, (std::set<std::string>{"line 10,10 11,11"}));
    EXPECT_FALSE(e.Tools.ForegroundBlendPending || e.Tools.BackgroundBlendPending);
    MoveTo(e, {8, 2}, Qt::NoButton);
    EXPECT_EQ(e.Host.Feedback, (std::set<std::string>{"line 10,10 40,10"}));
    Down(e, {8, 2});
    MoveTo(e, {5, 9}, Qt::NoButton);             // the outline closes back to the first corner
    // With two corners placed, the feedback has two lines: from the last corner (40, 10) to the
    // pointer at (25, 45), and from there back to the first corner (10, 10).
    EXPECT_EQ(e.Host.Feedback, (std::set<std::string>{"line 25,45 40,10", "line 10,10 25,45"}));
    // The size before the closing press shows that closing logs no step of its own.
    const size_t logged = e.Model.UndoLog.size();
    Down(e, {2, 2});
    const freeformshapeitem& shape = e.Model.FreeFormList[0];
    // The closing press lands on the first corner and is not stored as a third one; the Closed
    // flag records it instead.
    EXPECT_EQ(shape.Corners, (std::vector<QPoint>{{2, 2}, {8, 2}}));
    EXPECT_EQ(shape.OutlineColour, 0x0000FF);
    EXPECT_EQ(shape.FillColour, 0x00FF00);
    EXPECT_TRUE(shape.Closed);
    EXPECT_FALSE(shape.Filled);
    EXPECT_EQ(e.Model.UndoLog.size(), logged);
    EXPECT_EQ(e.Tools.ToolMode, ToolMode::None);
    // Closing the shape ends the tool, so its button has to come up with the mode.
    EXPECT_FALSE(e.Host.IsToolButtonDown(ToolButton::FreeForm));
    EXPECT_TRUE(e.Host.Feedback.empty());
    EXPECT_EQ(e.Model.UndoLog[2], "Title,Add point to Free Form Shape (0)");
}

TEST(PressReadOut, PositionAndHintOfThePointer)
{
    Editor e;
    const int32_t id = e.AddPencil({{3, 2}}, 0xFF);
    e.Tools.ToolMode = ToolMode::Line;
    // Pixel (17, 12) at zoom 5 is 3.4 across and 2.4 down. The line tool works in whole stitches
    // and reads 3 and 2.
    e.Tools.PictureMouseMove(Qt::NoButton, Qt::NoModifier, 17, 12);   // 3.4 stitches across
    EXPECT_EQ(e.Host.PositionX, " X = 3");
    EXPECT_EQ(e.Host.PositionY, " Y = 2");
    EXPECT_EQ(e.Host.Hint, e.Entry(id).UndoName);
    e.Tools.ToolMode = ToolMode::BackStitch;
    // With this snap the back stitch tool reads the same pixel as halves: 3.4 becomes 3.5 and 2.4
    // becomes 2.5.
    e.Host.Snap = 1;
    e.Tools.PictureMouseMove(Qt::NoButton, Qt::NoModifier, 17, 12);
    EXPECT_EQ(e.Host.PositionX, " X = 3.5");
    EXPECT_EQ(e.Host.PositionY, " Y = 2.5");
    e.Tools.PictureMouseMove(Qt::NoButton, Qt::NoModifier, 400, 12);   // off the picture: hint kept
    EXPECT_EQ(e.Host.PositionX, " X = ---");
    EXPECT_EQ(e.Host.PositionY, " Y = ---");
    EXPECT_EQ(e.Host.Hint, "Point (0)");
    MoveTo(e, {20, 20}, Qt::NoButton);
    // On the picture but over no object, the hint names the background instead of keeping the last
    // object's name.
    EXPECT_EQ(e.Host.Hint, "Background Image");
}

TEST(PressPencil, AnOlderPencilObjectBroughtToTheTopIsNotExtendedByAccident)
{
    Editor e;
    e.AddPencil({{1, 1}}, 0);
    const int32_t newer = e.AddPencil({{2, 2}}, 0);
    ChooseTool(e, ToolButton::PixelEdit);
    // Choosing the tool asks for a new object. The flag is cleared so that the press has to decide
    // by the object on top alone.
    e.Tools.StartNewObject = false;
    std::swap(e.Model.DisplayList[0], e.Model.DisplayList[1]);   // the older object brought to the top
    // The index leads from an id to its display position, so it must be rebuilt after the entries
    // are swapped.
    e.Model.RebuildIdIndex();
    Down(e, {5, 5});
    // The object on top is not the last one in the point list. Extending the last one would put
    // the stitch in an object lower down, so a third object is made and the newer one keeps its
    // single stitch.
    ASSERT_EQ(e.Model.PointList.size(), 3u);
    EXPECT_EQ(e.Model.PointList[1].ItemNumber, newer);
    EXPECT_EQ(e.Model.PointList[1].Points.size(), 1u);
}

// A text object's text and name are kept whole by both project files: a text
// longer than they hold, or with a character outside their 8-bit text, is
// asked for again, saying why.
TEST(PressText, ATextTheProjectCannotKeepWholeIsAskedForAgain)
{
    // One character over the limit is the shortest text that must be refused for its length.
    const QString tooLong(LongestObjectText + 1, 'x');
    // The literal is split because the letters a and d are hex digits: written in one piece, they
    // would be read as part of the escape before them.
    const QString foreign = QString::fromUtf8("\xC5\x81" "adybird");
    for (const QString& refused : {tooLong, foreign}) {
        SCOPED_TRACE(refused.toStdString());
        Editor e;
        ScriptedResponder answers;
        // The script follows the expected exchange: the refused text, OK on the message that says
        // why, then a text that can be kept.
        answers.Input(true, refused).Answer(platform::IDOK).Input(true, "Ladybird");
        e.Tools.ToolMode = ToolMode::Text;
        Down(e, {4, 5}, Qt::LeftButton);
        ASSERT_EQ(answers.messages().size(), 1u);
        // The message states the length limit for both refusals, including the one caused by a
        // character.
        EXPECT_TRUE(answers.messages()[0].Text.contains(QString::number(LongestObjectText)));
        // The refused text must leave no object behind, so the accepted one is alone in the list.
        ASSERT_EQ(e.Model.TextList.size(), 1u);
        EXPECT_EQ(e.Model.TextList[0].Text, "Ladybird");
    }
    // The longest text the project keeps is taken at once.
    Editor e;
    ScriptedResponder answers;
    // A text of exactly the limit must pass, and with no further answers scripted it is expected
    // to go in without a second question.
    answers.Input(true, QString(LongestObjectText, 'x'));
    e.Tools.ToolMode = ToolMode::Text;
    Down(e, {4, 5}, Qt::LeftButton);
    EXPECT_TRUE(answers.messages().empty());
    ASSERT_EQ(e.Model.TextList.size(), 1u);
    // The text is stored at its full length, not cut short.
    EXPECT_EQ(e.Model.TextList[0].Text.size(), size_t(LongestObjectText));
}
