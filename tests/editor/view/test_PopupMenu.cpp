// The objects' pop-up menu and the by-kind items of the View menu follow the
// drawing and its selection each time they open.
#include "tests/editor/view/EditorFixture.h"
#include "tests/support/ScriptedResponder.h"
#include "tests/support/WidgetInput.h"
#include "platform/Dialogs.h"
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {
// Runs the editor's pop-up menu and the View, Edit and Settings menus against a drawing, mostly
// without putting a menu on screen. The fixtures build the drawing, by simulated mouse strokes or
// by adding items straight to the editor's lists, and the tests set the selection flags in
// DisplayList. Open then emits aboutToShow, on which the menus bring their items up to date, and
// the tests read or trigger the actions. Item states are as old as the last opening, so a change
// of selection or drawing needs another Open or Reach before the items are looked at.
struct PopupEditor : EditorFixture {
    PopupEditor() : EditorFixture(20, 10)
    {
        // Stroke multiplies by the same 5, so the zoom here and the factor there must change
        // together.
        OpenAtZoom(5);
        // A pencil object, a line and another pencil object.
        editor->ToolButton("PixelEditButton")->click();
        // The order of the three strokes fixes the DisplayList indices the tests use: 0 and 2 are
        // pencil objects, 1 is the line.
        Stroke(QPoint(1, 1), QPoint(2, 1));
        editor->ToolButton("LineButton")->click();
        Stroke(QPoint(5, 5), QPoint(9, 5));
        editor->ToolButton("PixelEditButton")->click();
        Stroke(QPoint(1, 3), QPoint(2, 3));
        // Drops whatever selection the drawing tools left, so that each test starts from nothing
        // selected.
        for (auto& entry : editor->DisplayList)
            entry.Selected = false;
    }
    // Takes stitch coordinates and aims at the middle of the stitch's 5-pixel cell: stitch (2, 1)
    // becomes pixel (12, 7). With equal ends it serves as a click in one place.
    void Stroke(QPoint from, QPoint to)
    {
        editor->EditorPicture->OnMouseDown(Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, from.x() * 5 + 2,
                                           from.y() * 5 + 2);
        editor->EditorPicture->OnMouseMove(Qt::LeftButton, Qt::NoModifier, to.x() * 5 + 2, to.y() * 5 + 2);
        editor->EditorPicture->OnMouseUp(Qt::LeftButton, Qt::NoModifier, to.x() * 5 + 2, to.y() * 5 + 2);
    }
    // Finds an item by object name, not caption. The result is null for a name the menu does not
    // have, and most callers use it unchecked.
    QAction* Popup(const char* name) const { return editor->PicturePopupMenu->findChild<QAction*>(name); }
    // Emits the signal that Qt sends before showing a menu. The items are refreshed, yet no window
    // opens and no event loop is needed.
    void Open(QMenu* menu) const { emit menu->aboutToShow(); }
};
} // namespace

TEST(PopupMenu, ItemsFollowTheSelection)
{
    PopupEditor f;
    // Stops here unless each stroke made one object, since the cases below index the list up to 2.
    ASSERT_EQ(f->DisplayList.size(), 3u);
    // Captions and order of the commands on the selection.
    QStringList captions;
    for (QAction* item : f->PicturePopupMenu->actions())
        if (!item->isSeparator())
            captions << item->text();
    // Compares just the first ten captions, so what follows them in the menu may change without
    // touching this list.
    EXPECT_EQ(captions.mid(0, 10), QStringList({"Bring to Front", "Forward One", "Back One", "Send to Back",
                                                "Hide Selected Objects", "Delete", "Copy", "Mirror Copy", "Move",
                                                "Rotate"}));

    // The expected state for one selection: order for the items that need something selected,
    // pencilEdit for the pencil submenu.
    struct Case {
        std::vector<bool> selected;   // pencil, line, pencil
        bool order, pencilEdit;
    };
    // The third case is the telling one: two pencil objects keep the ordering commands but switch
    // the pencil submenu off, which wants exactly one.
    const Case cases[] = {{{false, false, false}, false, false},
                          {{true, false, false}, true, true},
                          {{true, false, true}, true, false},
                          {{false, true, false}, true, false}};
    for (const Case& c : cases) {
        for (size_t i = 0; i < 3; ++i)
            f->DisplayList[i].Selected = c.selected[i];
        // In these four cases order is true exactly when something is selected, so it doubles as
        // the flag for the general commands.
        const bool any = c.order;
        f.Open(f->PicturePopupMenu);
        // Names the failing case by its flags, for example 101 for both pencil objects without the
        // line.
        SCOPED_TRACE(testing::Message() << c.selected[0] << c.selected[1] << c.selected[2]);
        // Without a selection the ordering commands and their separator are hidden, while Cut2,
        // Copy2 and Move2 below stay in place and are greyed. isVisible reads the action's own
        // flag, so it works on a menu never shown.
        for (const char* item : {"BringtoFront1", "ForwardOne1", "BackOne1", "SendtoBack1", "OrderSeparator"})
            EXPECT_EQ(f.Popup(item)->isVisible(), c.order) << item;
        EXPECT_EQ(f.Popup("HideSelected1")->isVisible(), any);
        for (const char* item : {"Cut2", "Copy2", "Move2"})
            EXPECT_EQ(f.Popup(item)->isEnabled(), any) << item;
        EXPECT_EQ(f.Popup("Mirror2")->isEnabled(), any);
        EXPECT_EQ(f.Popup("Rotate1")->isEnabled(), any);
        EXPECT_TRUE(f.Popup("EditObjectsSeparator")->isVisible());
        // Visibility of the by-kind submenus follows what the drawing holds, so this one shows
        // even with nothing selected; whether it is enabled follows the selection.
        EXPECT_TRUE(f.Popup("EditPencilObject1")->isVisible());
        EXPECT_EQ(f.Popup("EditPencilObject1")->isEnabled(), c.pencilEdit);
        EXPECT_TRUE(f.Popup("EditLine1")->isVisible());
        EXPECT_EQ(f.Popup("EditLine1")->isEnabled(), bool(c.selected[1]));
        // No erase objects or blocks in the drawing.
        for (const char* item :
             {"EditEraseItem1", "EditFloodFill", "EditBackStitches1", "BlockEditSeparator", "EditBlock2", "EditBlock1"})
            EXPECT_FALSE(f.Popup(item)->isVisible()) << item;
    }
}

TEST(PopupMenu, CommandReachesTheSelection)
{
    PopupEditor f;
    // Selects one of the two pencil objects, so a command that went by kind instead of by
    // selection would hide the first one too.
    f->DisplayList[2].Selected = true;
    f.Open(f->PicturePopupMenu);
    f.Popup("HideSelected1")->trigger();
    EXPECT_TRUE(f->DisplayList[0].Visible);
    EXPECT_FALSE(f->DisplayList[2].Visible);
    // A single undo has to bring the object back, so hiding must be recorded as one step.
    f->UndoClick();
    EXPECT_TRUE(f->DisplayList[2].Visible);
}

TEST(PopupMenu, ViewMenuKindItemsFollowTheDrawing)
{
    PopupEditor f;
    // The submenu has an aboutToShow of its own, so it is this menu and not its parent that must
    // be opened.
    QMenu* hide = f->ViewHideItem->menu();
    f.Open(hide);
    EXPECT_TRUE(f->MenuItem("AllPencilObjects1")->isEnabled());
    EXPECT_TRUE(f->MenuItem("AllLines2")->isEnabled());
    EXPECT_FALSE(f->MenuItem("AllFloodFills2")->isEnabled());
    // Nothing is selected after the fixture's constructor, so the item for the selection is off
    // although the drawing has objects.
    EXPECT_FALSE(f->MenuItem("SelectedItems1")->isEnabled());
    // Hides both pencil objects at once, the first and the last, and passes over the line between
    // them.
    f->MenuItem("AllPencilObjects1")->trigger();
    EXPECT_FALSE(f->DisplayList[0].Visible);
    EXPECT_TRUE(f->DisplayList[1].Visible);
    EXPECT_FALSE(f->DisplayList[2].Visible);

    f.Open(f->ViewShowItem->menu());
    EXPECT_TRUE(f->MenuItem("AllPoints1")->isEnabled());
    EXPECT_FALSE(f->MenuItem("AllBlocks1")->isEnabled());
    // The pencil objects answer to AllPoints1 in this menu: triggering it shows again what
    // AllPencilObjects1 hid.
    f->MenuItem("AllPoints1")->trigger();
    EXPECT_TRUE(f->DisplayList[0].Visible);

    // The Edit menu's Select submenu by the same keys.
    f.Open(f->EditSelectItem->menu());
    EXPECT_TRUE(f->MenuItem("SelectAllLines1")->isEnabled());
    EXPECT_FALSE(f->MenuItem("SelectAllEraseObjects1")->isEnabled());
}

namespace {
// A drawing with one object of every kind and two blocks; nothing selected.
struct EveryKindEditor : PopupEditor {
    EveryKindEditor()
    {
        // Only the rectangle and the circle are drawn with their tools; the other kinds are put
        // straight into the lists by Add.
        editor->ToolButton("RectangleButton")->click();
        Stroke(QPoint(10, 1), QPoint(13, 3));
        editor->ToolButton("CircleButton")->click();
        Stroke(QPoint(10, 5), QPoint(14, 8));
        editor->ToolButton("RectangleButton")->click();   // up again

        freeformshapeitem polyline;
        polyline.Corners = {{15, 1}, {18, 1}, {18, 4}};
        Add(DisplayType::PolyLine, polyline, editor->PolyLineList);
        // Both kinds share one item type, so the free-form shape is the same three corners with
        // Closed set.
        freeformshapeitem shape = polyline;
        shape.Closed = true;
        Add(DisplayType::FreeForm, shape, editor->FreeFormList);
        textitem text;
        text.Text = "A";
        text.FontName = "Arial";
        text.StartPoint = {1, 6};
        Add(DisplayType::Text, text, editor->TextList);
        floodfillitem fill;
        fill.Points = {{0, 9}, {1, 9}};
        Add(DisplayType::FloodFill, fill, editor->FloodFillList);
        // The last value is the item number, a placeholder that Add overwrites.
        Add(DisplayType::BackStitch, BackStitchData{3, 8, 5, 8, 0, 0, 2, 0}, editor->BackStitches);

        // A library item of two end-to-end stitches, (0, 0) to (1, 0) and (1, 0) to (2, 0). Their
        // fifth values differ, 1 and 3, so the explode test can tell which stitch it got.
        librarydata dash;
        dash.LibraryNumber = 0;
        dash.SectionNumber = 0;
        dash.Name = "Dash";
        dash.Area = {0, 0, 2, 0};
        dash.ColoursOutsidePalette = 0;
        dash.Stitches = {{0, 0, 1, 0, 1, 0}, {1, 0, 2, 0, 3, 0}};
        editor->StitchLibrary.StitchSectionTitles = {"Lines"};
        editor->StitchLibrary.SpecialityStitchLibrary = {dash};
        // The index is built once the list is filled, and the library is ready before the drawing
        // gets a reference to it.
        editor->StitchLibrary.BuildLibraryIndex();
        editor->ShowLoadedStitchLibrary();
        // The 1 is UseOwnColour and 0x123456 the colour that goes with it; the explode test
        // expects that colour in the back stitches.
        Add(DisplayType::SpecialityStitch, libraryreference{0, 0, {6, 6, 8, 6}, 1, 0x123456}, editor->LibraryReferences);

        // Makes two blocks four columns apart, since linking needs one block to link to another.
        for (int x : {0, 4}) {
            blockitem block;
            block.Area = {x, 0, x + 2, 1};
            block.Points = {{x, 0, x, 0, 0, false}, {x + 1, 0, x + 1, 0, 0, false}};
            Add(DisplayType::Block, block, editor->BlockList);
        }
    }
    // Puts an item into its own list and into DisplayList under one fresh number, which is what
    // ties the two together. The item comes by value, so the caller's copy keeps its number and an
    // element of the same list can be passed in to be duplicated.
    template <class Item, class List> void Add(int32_t kind, Item item, List& list)
    {
        const int32_t id = editor->NextItemNumber++;
        item.ItemNumber = id;
        list.push_back(item);
        displaylist e;
        e.ItemNumber = id;
        e.DisplayType = kind;
        e.Visible = true;
        editor->DisplayList.push_back(e);
        // The entry must be in both lists before the index is rebuilt, and the index is rebuilt
        // before the generators and the refresh work with the new number.
        editor->RebuildIdIndex();
        const int index = int(list.size()) - 1;
        // These three kinds get their stitches from a generator, which is given the list index and
        // the item number. Flood fills and blocks arrive with their points already set.
        if (kind == DisplayType::PolyLine)
            editor->GeneratePolyLineStitches(index, id);
        if (kind == DisplayType::FreeForm)
            editor->GenerateFreeFormStitches(index, id);
        if (kind == DisplayType::Text)
            editor->GenerateTextStitches(index, id);
        editor->RefreshDisplayItem(id);
    }
    // Selects the first object of one kind, or all of them, and nothing else.
    void SelectKind(int32_t kind, bool all = false)
    {
        bool taken = false;
        for (auto& e : editor->DisplayList) {
            // With two texts and all false, the first sets taken and the second is left out; with
            // all true, taken has no effect. Each entry is assigned, so an earlier selection is
            // cleared in the same pass.
            e.Selected = e.DisplayType == kind && (all || !taken);
            taken = taken || e.Selected;
        }
    }
    // The pop-up menu as the user opens it, then the item `caption` of the
    // submenu `submenu`; null when either is hidden or disabled.
    QAction* Reach(const char* submenu, const QString& caption)
    {
        // The top menu is opened first because it decides whether the submenu is offered at all.
        // The submenu then gets its own signal, which refreshes the items inside it.
        Open(editor->PicturePopupMenu);
        QAction* parent = Popup(submenu);
        if (!parent || !parent->isVisible() || !parent->isEnabled())
            return nullptr;
        Open(parent->menu());
        // Looks by caption, so a renamed item gives null just as a disabled one does.
        for (QAction* item : parent->menu()->actions())
            if (item->text() == caption)
                return item->isEnabled() ? item : nullptr;
        return nullptr;
    }
    int32_t Id(int32_t kind) const
    {
        for (const auto& e : editor->DisplayList)
            if (e.DisplayType == kind)
                return e.ItemNumber;
        return -1;
    }
};
} // namespace

TEST(PopupMenu, PickColourItemsEnterTheirModes)
{
    EveryKindEditor f;
    // Mode is the number expected in Tools.ToolMode once the item is triggered.
    struct Case {
        const char* Submenu;
        const char* Caption;
        int32_t Kind;
        int32_t Mode;
        const char* Prompt;   // null: the prompt is left as it was
    };
    const Case cases[] = {
        {"EditPencilObject1", "Pick Pencil Object Colour", DisplayType::PencilObject, 18, nullptr},
        {"EditRectangle1", "Pick Rectangle Colour", DisplayType::Rectangle, 16, " Pick Rectangle Colour"},
        {"EditLine1", "Pick Line Colour", DisplayType::Line, 15, " Pick Line Colour"},
        {"EditFreeFormShape1", "Pick Free-Form Shape Colour", DisplayType::FreeForm, 35, " Pick Free-Form Shape Colour"},
        {"EditText1", "Pick Text Colour", DisplayType::Text, 14, " Pick Text Colour"},
        {"EditFloodFill", "Pick Flood Fill Colour", DisplayType::FloodFill, 13, " Pick Flood Fill Colour"},
        {"EditEllipseCircle1", "Pick Ellipse/Circle Colour", DisplayType::Circle, 17, " Pick Ellipse/Circle Colour"},
        {"EditPolyLine1", "Pick Polyline Colour", DisplayType::PolyLine, 31, " Pick Polyline Colour"},
        {"EditBackStitches1", "Pick Back Stitch Colour", DisplayType::BackStitch, 38, " Pick Back Stitch Colour"},
        {"EditSpecialityStitches1", "Pick Stitch Colour", DisplayType::SpecialityStitch, 43,
         " Pick Speciality Stitch Colour"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Caption);
        // Presses the Select button first, so that finding it released afterwards shows that the
        // item did it.
        f->ToolButton("SelectButton")->click();
        f.SelectKind(c.Kind);
        // A marker text tells a prompt left alone from one that was cleared, which matters for the
        // pencil case with its null Prompt.
        f->StatusBar->SetText(4, "before");
        QAction* item = f.Reach(c.Submenu, c.Caption);
        ASSERT_NE(item, nullptr);
        item->trigger();
        EXPECT_EQ(f->Tools.ToolMode, c.Mode);
        EXPECT_FALSE(f->ToolButton("SelectButton")->isChecked());
        EXPECT_EQ(f->StatusBar->Text(4), c.Prompt ? QString(c.Prompt) : QString("before"));
    }

    // In blend mode the stitch kinds say they take no blends.
    f->UseBlends = true;
    // The mode changes the prompt alone here: the same item is reached and triggered as in the
    // table.
    f.SelectKind(DisplayType::BackStitch);
    f.Reach("EditBackStitches1", "Pick Back Stitch Colour")->trigger();
    EXPECT_EQ(f->StatusBar->Text(4), " Pick Back Stitch Colour (No Blended Colours)");

    // The next press recolours the selection.
    f.SelectKind(DisplayType::Line);
    f.Reach("EditLine1", "Pick Line Colour")->trigger();
    // If the two colours were equal beforehand, the comparison after the press would prove
    // nothing.
    ASSERT_NE(f->LineList[0].Colour, f->RectangleList[0].FillColour);
    // The rectangle runs from (10, 1) to (13, 3), so (12, 2) lies off its outline and picks the
    // fill colour.
    f.Stroke(QPoint(12, 2), QPoint(12, 2));   // inside the filled rectangle
    EXPECT_EQ(f->LineList[0].Colour, f->RectangleList[0].FillColour);
    // One pick ends the mode, so the next press would not recolour again.
    EXPECT_EQ(f->Tools.ToolMode, ToolMode::None);
}

TEST(PopupMenu, ShapeAndTextSubmenusChangeTheSelection)
{
    EveryKindEditor f;
    f.SelectKind(DisplayType::Rectangle);
    // Keeps the rectangle selected after each command; otherwise the next Reach would find the
    // submenu disabled.
    f->DeselectAfterOperation = false;
    f.Reach("EditRectangle1", "Line Width 4")->trigger();
    EXPECT_EQ(f->RectangleList[0].OutlineWidth, 4);
    ASSERT_TRUE(f->RectangleList[0].Filled);   // new shapes are filled
    f.Reach("EditRectangle1", "Not Filled")->trigger();
    EXPECT_FALSE(f->RectangleList[0].Filled);
    f.Reach("EditRectangle1", "Regenerate Anti-Aliasing")->trigger();
    // The title is the last entry but one, because one more entry of the same step follows it in
    // the log.
    EXPECT_EQ(f->UndoLog[f->UndoLog.size() - 2], "Title,Regenerate Selected Rectangles");
    // Three commands were recorded, so three undos go back past Regenerate, Not Filled and Line
    // Width 4 to the width of 1 the shape was drawn with.
    for (int step = 0; step < 3; ++step)
        f->MenuItem("Undo1")->trigger();
    EXPECT_EQ(f->RectangleList[0].OutlineWidth, 1);
    EXPECT_TRUE(f->RectangleList[0].Filled);
    // Items such as this one change nothing at once: they enter a tool mode in which the mouse
    // does the work.
    f.Reach("EditRectangle1", "Change Size")->trigger();
    EXPECT_EQ(f->Tools.ToolMode, ToolMode::ChangeRectangleSize);

    f.SelectKind(DisplayType::Circle);
    f.Reach("EditEllipseCircle1", "Not Filled")->trigger();
    EXPECT_FALSE(f->CircleList[0].Filled);
    f.Reach("EditEllipseCircle1", "Line Width 2")->trigger();
    EXPECT_EQ(f->CircleList[0].OutlineWidth, 2);
    f.Reach("EditEllipseCircle1", "Change Size")->trigger();
    EXPECT_EQ(f->Tools.ToolMode, ToolMode::ChangeCircleSize);

    f.SelectKind(DisplayType::PolyLine);
    f.Reach("EditPolyLine1", "Line Width 2")->trigger();
    EXPECT_EQ(f->PolyLineList[0].LineWidth, 2);
    f.Reach("EditPolyLine1", "Move Points")->trigger();
    EXPECT_EQ(f->Tools.ToolMode, ToolMode::MovePolyLinePoints);

    f.SelectKind(DisplayType::FreeForm);
    f.Reach("EditFreeFormShape1", "Filled")->trigger();
    EXPECT_TRUE(f->FreeFormList[0].Filled);
    f.Reach("EditFreeFormShape1", "Move Points")->trigger();
    EXPECT_EQ(f->Tools.ToolMode, ToolMode::MoveFreeFormPoints);

    f.SelectKind(DisplayType::Text);
    ScriptedResponder dialogs;
    // Answers are queued before the commands that ask, and in the order of asking: the new text
    // first, then the angle. The comma in the text must come through as typed.
    dialogs.Input(true, "B,C").Input(true, "90");
    f.Reach("EditText1", "Change Text")->trigger();
    EXPECT_EQ(f->TextList[0].Text, "B,C");
    f.Reach("EditText1", "Rotate Text, Typed Entry")->trigger();
    // FontAngle counts tenths of a degree, so the 90 typed in is stored as 900.
    EXPECT_EQ(f->TextList[0].FontAngle, 900);
    platform::FontSpec font;
    font.Name = "Courier New";
    font.Height = -20;
    dialogs.Font(true, font);
    f.Reach("EditText1", "Change Font")->trigger();
    EXPECT_EQ(f->TextList[0].FontName, "Courier New");

    // Two texts selected: the one-object commands are offered no more.
    f.Add(DisplayType::Text, f->TextList[0], f->TextList);
    // Needs all set to true: by default only the first text would be selected and Change Text
    // would still be offered.
    f.SelectKind(DisplayType::Text, true);
    EXPECT_EQ(f.Reach("EditText1", "Change Text"), nullptr);
    // Shows that the submenu itself is still open to two texts, so the null above comes from the
    // single item.
    EXPECT_NE(f.Reach("EditText1", "Change Font"), nullptr);
}

TEST(PopupMenu, SpecialityStitchAndBlockCommands)
{
    EveryKindEditor f;
    // The undo and explode steps below reuse one selection, so the commands must not clear it.
    f->DeselectAfterOperation = false;
    f.SelectKind(DisplayType::SpecialityStitch);
    f.Reach("EditSpecialityStitches1", "Use Default Stitch Colour")->trigger();
    EXPECT_EQ(f->LibraryReferences[0].UseOwnColour, 0);
    f->MenuItem("Undo1")->trigger();
    EXPECT_EQ(f->LibraryReferences[0].UseOwnColour, 1);

    const size_t backStitches = f->BackStitches.size();
    // A copy taken before the item is exploded, since the list is empty afterwards and undo must
    // restore an equal reference.
    const libraryreference placed = f->LibraryReferences[0];
    f.Reach("EditSpecialityStitches1", "Explode into Back Stitches")->trigger();
    EXPECT_TRUE(f->LibraryReferences.empty());
    ASSERT_EQ(f->BackStitches.size(), backStitches + 2);
    // The reference stands at (6, 6), so the library's second stitch, (1, 0) to (2, 0), lands on
    // (7, 6) to (8, 6), with the reference's own colour and the stitch's 3. The new item number is
    // copied from the result, so it is not checked.
    EXPECT_EQ(f->BackStitches.back(), (BackStitchData{7, 6, 8, 6, 0, 0x123456, 3, f->BackStitches.back().ItemNumber}));
    f->MenuItem("Undo1")->trigger();
    EXPECT_EQ(f->BackStitches.size(), backStitches);
    ASSERT_EQ(f->LibraryReferences.size(), 1u);
    EXPECT_EQ(f->LibraryReferences[0], placed);

    // The library's own colours are offered only while every item is in thread colours.
    f->StitchLibrary.SpecialityStitchLibrary[0].ColoursOutsidePalette = 1;
    f.SelectKind(DisplayType::SpecialityStitch);
    EXPECT_EQ(f.Reach("EditSpecialityStitches1", "Use Default Stitch Colour"), nullptr);
    // The Settings menu has the same condition for its item, and it too is judged only on opening,
    // hence the second Open after the flag is set back.
    f.Open(f->SettingsMenu);
    EXPECT_FALSE(f->MenuItem("SpecialityStitchesUseDefCols1")->isEnabled());
    f->StitchLibrary.SpecialityStitchLibrary[0].ColoursOutsidePalette = 0;
    f.Open(f->SettingsMenu);
    EXPECT_TRUE(f->MenuItem("SpecialityStitchesUseDefCols1")->isEnabled());

    f.SelectKind(DisplayType::Block, true);
    f.Open(f->PicturePopupMenu);
    ASSERT_TRUE(f.Popup("LinkBlocks1")->isEnabled());
    // Breaking a link is offered for selected blocks even before any of them is linked, while
    // EditBlock1 is refused for two blocks.
    EXPECT_TRUE(f.Popup("BreakLink1")->isEnabled());
    EXPECT_FALSE(f.Popup("EditBlock1")->isEnabled());
    f.Popup("LinkBlocks1")->trigger();
    EXPECT_TRUE(f->BlockList[1].Linked);
    // The later block points to the earlier one by item number, not by its index in the list.
    EXPECT_EQ(f->BlockList[1].LinkedBlock, f->BlockList[0].ItemNumber);
    f.Open(f->PicturePopupMenu);
    f.Popup("BreakLink1")->trigger();
    EXPECT_FALSE(f->BlockList[1].Linked);
}

// The Menu key and Shift+F10 open the picture's menu where a right click on
// the picture does (the Select tool current), for a keyboard user too.
TEST(PopupMenu, TheMenuKeyOpensThePicturesMenu)
{
    PopupEditor f;
    // Key presses go through real focus, so here the window has to be shown, unlike in the tests
    // that only emit aboutToShow.
    ShowForInput(f.editor.get());
    QTest::mouseClick(f->ToolButton("SelectButton"), Qt::LeftButton);
    // With this policy Qt turns a context-menu request into a signal, the same for mouse and
    // keyboard.
    ASSERT_EQ(f->EditorPicture->contextMenuPolicy(), Qt::CustomContextMenu);
    const struct {
        const char* Name;
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
    } keys[] = {{"the Menu key", Qt::Key_Menu, Qt::NoModifier}, {"Shift+F10", Qt::Key_F10, Qt::ShiftModifier}};
    for (const auto& k : keys) {
        // Sends the key where a user's would go, to the focused widget, or to the window when
        // nothing has focus. It is asked again for each key because the menu opened in between.
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : f.editor.get(), k.Key, k.Modifiers);
        QCoreApplication::processEvents();
        EXPECT_TRUE(f->PicturePopupMenu->isVisible()) << k.Name;
        // Must be closed before the next key, or the second check would pass on the menu the first
        // key opened.
        f->PicturePopupMenu->close();
    }
}
