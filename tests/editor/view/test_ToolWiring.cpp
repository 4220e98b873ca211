// The window hands its pointer, keys, tool buttons and menu items to its tools.
#include "tests/editor/view/EditorFixture.h"
#include "tests/support/ScriptedResponder.h"
#include "platform/Dialogs.h"
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {
// Drives the editor through its own widgets and checks that the tools and the picture data follow.
// WiredEditor opens an editor at a fixed zoom, turns stitch positions into view pixels and hands
// them to the image's mouse handlers, while buttons, menu items and keys go through Qt. The tests
// then read the results back from the mode in Tools, the per-kind lists such as LineList and the
// button states. A drawing gesture needs its tool chosen first, then a press, any moves and a
// release, because the tool keeps state between those calls.
struct WiredEditor : EditorFixture {
    WiredEditor() : EditorFixture(20, 10)
    {
        // This zoom must equal the 5 in View. At zoom 5 stitch (2, 3) covers pixels 10 to 14
        // across and 15 to 19 down, and View gives (12, 17), well inside it. With a different zoom
        // the presses would land on other stitches.
        OpenAtZoom(5);
    }
    // The middle of stitch (x, y) on the editing view.
    static QPoint View(int x, int y) { return QPoint(x * 5 + 2, y * 5 + 2); }
    // Calls the handler directly, so no Qt mouse event is sent and neither focus nor the widget's
    // place on screen matters.
    void Press(QPoint v, Qt::MouseButton button = Qt::LeftButton)
    {
        editor->Image1->OnMouseDown(button, button, Qt::NoModifier, v.x(), v.y());
    }
    void Move(QPoint v, Qt::MouseButtons held = Qt::LeftButton)
    {
        editor->Image1->OnMouseMove(held, Qt::NoModifier, v.x(), v.y());
    }
    void Release(QPoint v, Qt::MouseButton button = Qt::LeftButton)
    {
        editor->Image1->OnMouseUp(button, Qt::NoModifier, v.x(), v.y());
    }
    // A one-segment library stitch, so that the speciality-stitch tool is available.
    void LoadStitchLibrary()
    {
        librarydata item;
        item.LibraryNumber = 0;
        item.SectionNumber = 0;
        item.Name = "Dash";
        item.Area = {0, 0, 1, 0};
        item.Stitches = {{0, 0, 1, 0, 1, 0}};
        editor->StitchLibrary.StitchSectionTitles = {"Lines"};
        editor->StitchLibrary.SpecialityStitchLibrary = {item};
        // The library is filled by hand here, so its index is built once the list is in place and
        // before the editor shows it.
        editor->StitchLibrary.BuildLibraryIndex();
        editor->ShowLoadedStitchLibrary();
    }
    // A block of two stitches, one of them a hole, as the library's only entry.
    void LoadBlockLibrary()
    {
        blocklibrary entry;
        entry.LibraryNumber = 4;
        entry.Name = "Pair";
        entry.Block.Area = {0, 0, 2, 1};
        // Red is in the low byte, so 0x0000FF is the red stitch the cursor test looks for. The
        // last value marks the hole, whose green must not show. Area's right and bottom lie one
        // past the last stitch: columns 0 and 1 give 2.
        entry.Block.Points = {{0, 0, 0, 0, 0x0000FF, false}, {1, 0, 1, 0, 0x00FF00, true}};
        editor->BlockLibraryFile.BlockLibrary = {entry};
        editor->ShowLoadedBlockLibrary();
    }
    // sendEvent delivers to the window before it returns, so the effect can be checked on the next
    // line, and the event can live on the stack.
    void Key(int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(editor.get(), &press);
    }
};
} // namespace

TEST(ToolWiring, DrawingOnTheViewReachesTheTools)
{
    WiredEditor f;
    f->ToolButton("PixelEditButton")->click();
    EXPECT_EQ(f->Tools.ToolMode, ToolMode::Pencil);
    f.Press(WiredEditor::View(2, 3));
    f.Move(WiredEditor::View(3, 3));
    f.Release(WiredEditor::View(3, 3));
    // ASSERT rather than EXPECT, because the next lines index the list and must not run when it is
    // empty. The whole drag makes one entry, not one for each stitch.
    ASSERT_EQ(f->PointList.size(), 1u);
    EXPECT_EQ(f->PointList[0].Points.front(), QPoint(2, 3));
    EXPECT_EQ(f->PointList[0].Points.back(), QPoint(3, 3));
    EXPECT_EQ(f->DisplayList.size(), 1u);

    // Another tool: the pencil button goes up, the line tool draws a line.
    f->ToolButton("LineButton")->click();
    EXPECT_FALSE(f->ToolButton("PixelEditButton")->isChecked());
    EXPECT_TRUE(f->ToolButton("LineButton")->isChecked());
    f.Press(WiredEditor::View(1, 1));
    f.Move(WiredEditor::View(6, 1));
    f.Release(WiredEditor::View(6, 1));
    ASSERT_EQ(f->LineList.size(), 1u);
    EXPECT_EQ(f->LineList[0].Start, QPoint(1, 1));
    EXPECT_EQ(f->LineList[0].End, QPoint(6, 1));
}

TEST(ToolWiring, PanningMovesTheModelsPan)
{
    WiredEditor f;
    // A picture that fits the view whole has its pan held at 0, as ScrollBarFor shows, so a large
    // one is put in to leave room for the drag.
    f->BasePicture = platform::Bitmap(400, 300);
    f->RedrawImage();
    f->ToolButton("PanButton")->click();
    EXPECT_EQ(f->Tools.ToolMode, ToolMode::Pan);
    // A press without a drag leaves the picture where it is.
    f.Press(QPoint(100, 100));
    EXPECT_EQ(f->Tools.RubberBandNext, QPoint(100, 100));
    f.Release(QPoint(100, 100));
    EXPECT_EQ(f->PanX, 0);
    f.Press(QPoint(100, 100));
    f.Move(QPoint(60, 80));
    f.Release(QPoint(60, 80));
    // The drag goes 40 pixels left and 20 up. At zoom 5 that is 8 and 4 stitches, and the pan
    // grows as the pointer moves left and up.
    EXPECT_EQ(f->PanX, 8);
    EXPECT_EQ(f->PanY, 4);
    EXPECT_EQ(f->ViewToStitch(0, 0), QPoint(8, 4));   // the view follows the model's pan
}

TEST(ToolWiring, MenuItemsReachTheTools)
{
    WiredEditor f;
    f->MenuItem("Pencil1")->trigger();
    EXPECT_EQ(f->Tools.ToolMode, ToolMode::Pencil);
    EXPECT_TRUE(f->ToolButton("PixelEditButton")->isChecked());
    f.Press(WiredEditor::View(4, 4));
    f.Release(WiredEditor::View(4, 4));
    ASSERT_EQ(f->DisplayList.size(), 1u);
    // Cleared by hand so that Select All has something to change, whatever state a new drawing
    // starts in.
    f->DisplayList[0].Selected = false;

    f->MenuItem("SelectAll1")->trigger();
    EXPECT_TRUE(f->DisplayList[0].Selected);
    f->MenuItem("DeselectAll1")->trigger();
    EXPECT_FALSE(f->DisplayList[0].Selected);

    // The starting value is kept and compared, so the check holds for either default.
    const bool linking = f->Tools.LinkLibraryBlocks;
    f->MenuItem("LinkLibraryBlocks1")->trigger();
    EXPECT_NE(f->Tools.LinkLibraryBlocks, linking);

    const bool diagonals = f->Tools.FillDiagonals;
    f->MenuItem("FloodFillFillDiagonalstoo1")->trigger();
    EXPECT_NE(f->Tools.FillDiagonals, diagonals);

    // The menus show the tools' states when they open.
    f->ToolButton("LineButton")->click();
    // The signal stands in for opening the menu, since the check marks are brought up to date at
    // that moment.
    emit f->DrawingTools1->aboutToShow();
    EXPECT_TRUE(f->MenuItem("Line1")->isChecked());
    EXPECT_FALSE(f->MenuItem("Pencil1")->isChecked());
}

TEST(ToolWiring, EscapeAndEnterGoToTheToolsFirst)
{
    WiredEditor f;
    f->ToolButton("LineButton")->click();
    // No release follows, so the line is still under way when Escape arrives. Escape must drop it
    // and also switch the tool off.
    f.Press(WiredEditor::View(1, 1));
    f.Move(WiredEditor::View(4, 4));
    f.Key(Qt::Key_Escape);
    EXPECT_EQ(f->Tools.ToolMode, ToolMode::None);
    EXPECT_FALSE(f->ToolButton("LineButton")->isChecked());
    EXPECT_TRUE(f->LineList.empty());
    EXPECT_EQ(f->result(), 0);   // the window stays open

    // The mode is set directly and nothing is pressed, so Enter finds no drawing to complete and
    // must leave both the mode and the window alone.
    f->Tools.ToolMode = ToolMode::Pencil;
    f.Key(Qt::Key_Return);
    EXPECT_EQ(f->result(), 0);
    EXPECT_EQ(f->Tools.ToolMode, ToolMode::Pencil);   // nothing to finish
}

TEST(ToolWiring, EveryToolButtonTakesOverFromEveryOther)
{
    struct Tool {
        const char* Button;
        int32_t Mode;
    };
    const Tool tools[] = {{"PixelEditButton", ToolMode::Pencil},       {"LineButton", ToolMode::Line},
                          {"PolyLineButton", ToolMode::PolyLine},       {"FloodFillButton", ToolMode::FloodFill},
                          {"ReplaceColourButton", ToolMode::ReplaceColour}, {"TextButton", ToolMode::Text},
                          {"RectangleButton", ToolMode::Rectangle},     {"CircleButton", ToolMode::Circle},
                          {"FreeFormButton", ToolMode::FreeForm},       {"BackStitchButton", ToolMode::BackStitch},
                          {"SpecialityStitchButton", ToolMode::SpecialityStitch},
                          {"InsertBlockLibraryButton", ToolMode::InsertLibraryBlock},
                          {"SelectButton", ToolMode::Select},           {"EraseButton", ToolMode::Erase},
                          {"BlockButton", ToolMode::CreateBlock},       {"PanButton", ToolMode::Pan},
                          {"EyedropperButton", ToolMode::Eyedropper}};
    WiredEditor f;
    // Both libraries are loaded before the loop because two of the tools place library items and
    // need an entry to work with.
    f.LoadStitchLibrary();
    f.LoadBlockLibrary();
    for (const Tool& from : tools)
        for (const Tool& to : tools) {
            // The 17 tools give 17 x 16 = 272 ordered pairs. A tool paired with itself is left
            // out, as its second click would only switch it off.
            if (&from == &to)
                continue;
            SCOPED_TRACE(std::string(from.Button) + " then " + to.Button);
            f->ToolButton(from.Button)->click();
            // Stops the whole test on failure, since every later pair relies on the clicks before
            // it having worked.
            ASSERT_EQ(f->Tools.ToolMode, from.Mode);
            f->ToolButton(to.Button)->click();
            EXPECT_TRUE(f->ToolButton(to.Button)->isChecked());
            EXPECT_FALSE(f->ToolButton(from.Button)->isChecked());
            EXPECT_EQ(f->Tools.ToolMode, to.Mode);
            // Leaves no tool on, so that the next pair's first click switches its tool on rather
            // than off.
            f->ToolButton(to.Button)->click();   // up again
            EXPECT_EQ(f->Tools.ToolMode, ToolMode::None);
        }

    // Straight from the Select tool to the Rectangle tool, a drag draws.
    f->ToolButton("SelectButton")->click();
    // Select is not clicked off first. If its way of dragging lingered, the drag would select and
    // RectangleList would stay empty.
    f->ToolButton("RectangleButton")->click();
    f.Press(WiredEditor::View(1, 1));
    f.Move(WiredEditor::View(4, 3));
    f.Release(WiredEditor::View(4, 3));
    EXPECT_EQ(f->RectangleList.size(), 1u);
}

TEST(ToolWiring, DrawingWithABlendFromThePaletteStartsBlendMode)
{
    WiredEditor f;
    f.LoadStitchLibrary();
    f->BlendPalette = {TestThread("1001", 120, 60, 30)};
    f->MenuItem("BlendColours1")->trigger();
    // isVisibleTo asks whether the palette would show if the editor did, so the editor window
    // itself need not be on screen.
    ASSERT_TRUE(f->Image3->isVisibleTo(f.editor.get()));
    // The palette is drawn before the click, so that pixel (0, 0) falls on its first and only
    // blend.
    f->DrawPalettes();
    f->Image3->OnMouseDown(Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, 0, 0);
    ASSERT_EQ(f->ForegroundColour, f->BlendPalette[0].Colour);
    // Picking the blend changes the foreground colour alone. Blend mode waits until something is
    // drawn with it.
    EXPECT_FALSE(f->UseBlends);

    // The speciality stitch refuses the blend and places nothing.
    f->ToolButton("SpecialityStitchButton")->click();
    f.Press(WiredEditor::View(2, 2));
    EXPECT_EQ(f->StatusBar1->Text(4), " Blended Colours cannot be used in Speciality Stitches");
    EXPECT_TRUE(f->LibraryReferences.empty());

    // The pencil draws with it and the editor is in blend mode from then on.
    f->ToolButton("PixelEditButton")->click();
    f.Press(WiredEditor::View(2, 2));
    f.Release(WiredEditor::View(2, 2));
    ASSERT_EQ(f->PointList.size(), 1u);
    EXPECT_EQ(f->PointList[0].Colour, f->BlendPalette[0].Colour);
    EXPECT_TRUE(f->UseBlends);
}

TEST(ToolWiring, ColourSpaceDivisionsReachTheNearestThreadSearch)
{
    WiredEditor f;
    f->MenuItem("StandardColoursOnly1")->trigger();
    // The caption with the number is refreshed when the menu opens, so the signal comes before
    // each reading of it.
    emit f->Settings1->aboutToShow();
    EXPECT_EQ(f->MenuItem("SetColourSpaceDivisions1")->text(), "Set # of Colour Space Divisions (17)");
    // Shifts bind tighter than the bars, so this puts 60 in each of the three colour bytes. With
    // 17 divisions a step is 255 / 17 = 15, and 60 is exactly four steps.
    const int32_t grey = 60 | 60 << 8 | 60 << 16;
    EXPECT_EQ(f->NearestStandardColour(grey), f->StandardPalette[3].Colour);   // 60 stays 60: "699" is nearer
    ScriptedResponder dialogs;
    // The answer is queued before the trigger, because the menu item asks for its number while it
    // runs.
    dialogs.Input(true, "2");
    f->MenuItem("SetColourSpaceDivisions1")->trigger();
    emit f->Settings1->aboutToShow();
    EXPECT_EQ(f->MenuItem("SetColourSpaceDivisions1")->text(), "Set # of Colour Space Divisions (2)");
    EXPECT_EQ(f->NearestStandardColour(grey), f->StandardPalette[0].Colour);   // 60 becomes 0: black
}

TEST(ToolWiring, AnEllipseKeepsTheBoxOfItsTwoStitches)
{
    WiredEditor f;
    f->ToolButton("CircleButton")->click();
    f.Press(WiredEditor::View(2, 2));
    f.Move(WiredEditor::View(6, 5));
    f.Release(WiredEditor::View(6, 5));
    ASSERT_EQ(f->CircleList.size(), 1u);
    // Both corners are stitches of the ellipse, so right and bottom are inclusive here: columns 2
    // to 6 are five stitches.
    EXPECT_EQ(f->CircleList[0].Area, (arearect{2, 2, 6, 5}));
    const auto& stitches = f->CircleList[0].Points;
    // Without this the loop below would pass on an empty list.
    ASSERT_FALSE(stitches.empty());
    for (const pixel& p : stitches) {
        EXPECT_TRUE(p.X >= 2 && p.X <= 6 && p.Y >= 2 && p.Y <= 5) << p.X << "," << p.Y;
    }

    // Change Size from the pop-up menu stores the pressed stitch the same way.
    f->DisplayList[0].Selected = true;
    // The order follows a user's: opening the pop-up menu settles whether the submenu is enabled
    // for the selected ellipse, and opening the submenu readies its items. Only then is the item
    // triggered.
    emit f->PopupMenu1->aboutToShow();
    QAction* submenu = f->PopupMenu1->findChild<QAction*>("EditEllipseCircle1");
    ASSERT_TRUE(submenu && submenu->isEnabled());
    emit submenu->menu()->aboutToShow();
    f->MenuItem("ChangeSize2")->trigger();
    // A press alone is enough. The top left corner stays at (2, 2) and the pressed stitch becomes
    // the bottom right.
    f.Press(WiredEditor::View(8, 7));
    EXPECT_EQ(f->CircleList[0].Area, (arearect{2, 2, 8, 7}));
}

TEST(ToolWiring, TextHeightsAndWidthHints)
{
    WiredEditor f;
    QComboBox* heights = f->FontHeightComboBox;
    ASSERT_EQ(heights->count(), 77);
    EXPECT_EQ(heights->itemText(0), "5");
    EXPECT_EQ(heights->itemText(26), "32");
    EXPECT_EQ(heights->itemText(41), "63");
    EXPECT_EQ(heights->itemText(76), "300");
    EXPECT_EQ(heights->currentText(), "12");
    heights->setCurrentText("150");
    // Setting the text from code does not emit activated, which Qt keeps for a user's choice, so
    // it is sent by hand. The chosen height is stored negated, 150 as -150.
    emit heights->activated(heights->currentIndex());
    EXPECT_EQ(f->Tools.TextTemplate.TextHeight, -150);

    f->MenuItem("FourStitches1")->trigger();
    for (const char* name : {"LineButton", "RectangleButton", "CircleButton"}) {
        // The hints are read after an Enter event, as when the pointer comes over the button, so
        // that they carry the width just chosen.
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(f->ToolButton(name), &enter);
    }
    EXPECT_EQ(f->ToolButton("LineButton")->toolTip(), "Line Tool, Width = 4");
    EXPECT_EQ(f->ToolButton("RectangleButton")->toolTip(), "Draw Rectangle, Line Width = 4");
    EXPECT_EQ(f->ToolButton("CircleButton")->toolTip(), "Draw Ellipse/Circle, Line Width = 4");
}

TEST(ToolWiring, PlacingToolsShowTheirItemsAsCursorAndGlyph)
{
    WiredEditor f;
    // Reads the cursor afresh at each call, so the same helper serves both tools below.
    const auto pixelOf = [&](QPoint at) { return f->Image1->cursor().pixmap().toImage().pixelColor(at); };

    // The stitch's segment, 30 pixels per stitch, and the hot spot's mark.
    f.LoadStitchLibrary();
    f->ToolButton("SpecialityStitchButton")->click();
    // A cursor of another shape has no pixmap to read, so the pixel checks depend on this.
    ASSERT_EQ(f->Image1->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(f->Image1->cursor().hotSpot(), QPoint(1, 1));
    // The segment runs from stitch 0 to 1 along the top, x 0 to 30, so (20, 0) lies on it and (20,
    // 10) is clear below it.
    EXPECT_EQ(pixelOf({20, 0}), QColor(Qt::black));
    EXPECT_EQ(pixelOf({20, 10}).alpha(), 0);
    EXPECT_EQ(pixelOf({2, 2}), QColor(Qt::black));

    // The library block: its stitches 3 pixels off the hot spot, holes left clear.
    f.LoadBlockLibrary();
    QToolButton* button = f->ToolButton("InsertBlockLibraryButton");
    EXPECT_FALSE(button->icon().isNull());
    EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
    button->click();
    ASSERT_EQ(f->Tools.ToolMode, ToolMode::InsertLibraryBlock);
    ASSERT_EQ(f->Image1->cursor().shape(), Qt::BitmapCursor);
    // The block is drawn at one pixel per stitch: stitch (0, 0) falls on (3, 3) and the hole at
    // (1, 0) on (4, 3), which stays transparent.
    EXPECT_EQ(pixelOf({3, 3}), QColor(Qt::red));
    EXPECT_EQ(pixelOf({4, 3}).alpha(), 0);
    EXPECT_EQ(pixelOf({1, 1}), QColor(Qt::black));
}
