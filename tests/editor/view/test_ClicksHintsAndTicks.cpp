// What a user sees after a click with a drawing tool, in the tools' hints and
// in the ticks, pictures and enabling of the editor's menus.
#include "tests/editor/view/EditorFixture.h"
#include "tests/support/WidgetInput.h"
#include "tests/support/HangGuard.h"
#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace test_ClicksHintsAndTicks {

namespace {

// The background of the fixture's blank picture, so a stitch that reads White has nothing drawn on
// it. It is also the colour TestThread packs for 255, 255, 255, with red in the lowest byte.
constexpr int32_t White = 0xFFFFFF;

// An editor opened at zoom 5 with two drawing colours that differ from each other and from black
// and white, so the colour of a pixel tells which of them was used. Each test builds its own, and
// with it its own settings folder, undo log and lists. The helpers either drive the editor as
// input would or read back the pixels it drew.
struct ClickEditor : EditorFixture {
    ClickEditor() : EditorFixture(20, 10)
    {
        // Opening comes first because InitialiseEditor picks its own drawing colours, the threads
        // nearest to black and white, and would overwrite the two set below.
        OpenAtZoom(5);
        editor->ForegroundColour = editor->StandardPalette[2].Colour;   // 321
        editor->BackgroundColour = editor->StandardPalette[3].Colour;   // 699
    }
    // The middle of stitch (x, y) on the editing view.
    static QPoint View(int x, int y) { return QPoint(x * 5 + 2, y * 5 + 2); }
    // Calls the picture's mouse handlers directly, without a Qt event. Press and release fall on
    // the same pixel, so this is a click and not a drag.
    void Click(QPoint cell, Qt::MouseButton button = Qt::LeftButton)
    {
        // View holds only for zoom 5 and an unpanned picture: stitch (4, 3) becomes pixel (22,
        // 17). A test that zooms or pans can't use the helpers that take a stitch.
        const QPoint v = View(cell.x(), cell.y());
        editor->EditorPicture->OnMouseDown(button, button, Qt::NoModifier, v.x(), v.y());
        editor->EditorPicture->OnMouseUp(button, Qt::NoModifier, v.x(), v.y());
    }
    void Key(int key)
    {
        // The key goes to the window itself, whatever has the focus. sendEvent handles it before
        // returning and does not take ownership, so an event on the stack is enough.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(editor.get(), &press);
    }
    // The colour the view shows in the middle of stitch (x, y).
    int32_t Shown(QPoint cell) const
    {
        // Reads the bitmap the view has drawn and not the object lists, so a change that is stored
        // but not repainted fails here.
        const QPoint v = View(cell.x(), cell.y());
        return editor->EditorPicture->Picture.Pixel(v.x(), v.y());
    }
    // Undo from the Edit menu, as the user chooses it.
    void Undo() const
    {
        // Opening the menu brings the Undo item up to date. Without this the item could still be
        // disabled from an earlier opening, and a disabled action ignores trigger().
        emit editor->EditMenu->aboutToShow();
        editor->UndoItem->trigger();
    }
    // A press here and a release there on the editing view, in view pixels.
    void Drag(QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton) const
    {
        // Sends real Qt mouse events, unlike Click, and no move between them: the end of the drag
        // comes from the release position alone.
        QTest::mousePress(editor->EditorPicture, button, Qt::NoModifier, from);
        QTest::mouseRelease(editor->EditorPicture, button, Qt::NoModifier, to);
    }
    // The pointer moved over the editing view without a button.
    void Hover(QPoint view) const
    {
        // The move is made by hand and delivered at once, so it does not depend on where the real
        // pointer is, and the status bar can be read straight after it.
        QMouseEvent move(QEvent::MouseMove, view, editor->EditorPicture->mapToGlobal(view), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(editor->EditorPicture, &move);
    }
    // Takes a view pixel instead of a stitch, for back stitches and library stitches, whose lines
    // need not pass through the middle of a stitch.
    int32_t ShownAt(QPoint view) const { return editor->EditorPicture->Picture.Pixel(view.x(), view.y()); }
    // Runs what the editor does when the submenu opens, without showing it. The named item must
    // have a submenu, since menu() is null for a plain item.
    void Open(const char* menu) const { emit editor->MenuItem(menu)->menu()->aboutToShow(); }
    // Reads the tick as it stands now; call Open on the parent menu first where the tick is to be
    // checked as the user sees it on opening.
    bool Ticked(const char* item) const { return editor->MenuItem(item)->isChecked(); }
};

// Every object a click without a drag makes, with what it holds.
std::vector<pixel> StitchesOf(const TImageEditorForm& e, int32_t kind)
{
    // Looks only at the first object of the kind and gives an empty list when there is none, so
    // the caller's size check fails instead of the index running past the end. Any kind not named
    // here is read from the free-form list.
    switch (kind) {
    case DisplayType::Line: return e.LineList.empty() ? std::vector<pixel>{} : e.LineList[0].Points;
    case DisplayType::Rectangle: return e.RectangleList.empty() ? std::vector<pixel>{} : e.RectangleList[0].Points;
    case DisplayType::Circle: return e.CircleList.empty() ? std::vector<pixel>{} : e.CircleList[0].Points;
    case DisplayType::PolyLine: return e.PolyLineList.empty() ? std::vector<pixel>{} : e.PolyLineList[0].Points;
    default: return e.FreeFormList.empty() ? std::vector<pixel>{} : e.FreeFormList[0].Points;
    }
}

} // namespace

// Runs each tool and button on a new editor: choose the tool, click one stitch, then check the
// stored object, the pixel on the view and the hit test before undoing it. The checks of the lists
// come before those that index them, since an ASSERT leaves the whole test.
TEST(ClicksHintsAndTicks, AClickWithAShapeToolDrawsOneStitchThatUndoTakesAway)
{
    struct Case {
        const char* button;
        int32_t kind;
        Qt::MouseButton mouse;
        bool foreground;     // the stitch takes the foreground colour, else the background colour
        bool endWithEnter;   // the tool adds corners until Enter
    };
    // The right button gives the background colour with the line and poly-line tools, while the
    // rectangle keeps the foreground colour for either button.
    const Case cases[] = {
        {"LineButton", DisplayType::Line, Qt::LeftButton, true, false},
        {"LineButton", DisplayType::Line, Qt::RightButton, false, false},
        {"RectangleButton", DisplayType::Rectangle, Qt::LeftButton, true, false},
        {"RectangleButton", DisplayType::Rectangle, Qt::RightButton, true, false},
        {"CircleButton", DisplayType::Circle, Qt::LeftButton, true, false},
        {"PolyLineButton", DisplayType::PolyLine, Qt::LeftButton, true, true},
        {"PolyLineButton", DisplayType::PolyLine, Qt::RightButton, false, true},
        {"FreeFormButton", DisplayType::FreeForm, Qt::LeftButton, true, true},
    };
    // Column and row differ, so swapped coordinates would show up.
    const QPoint cell(4, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.button << (c.mouse == Qt::RightButton ? " right" : " left"));
        // Made inside the loop, so that the single entry expected in DisplayList can only come
        // from this case.
        ClickEditor f;
        const int32_t colour = c.foreground ? f->ForegroundColour : f->BackgroundColour;
        f->ToolButton(c.button)->click();
        f.Click(cell, c.mouse);
        if (c.endWithEnter)
            f.Key(Qt::Key_Return);
        ASSERT_EQ(f->DisplayList.size(), 1u);
        EXPECT_EQ(f->DisplayList[0].DisplayType, c.kind);
        const std::vector<pixel> stitches = StitchesOf(*f, c.kind);
        ASSERT_EQ(stitches.size(), 1u);
        EXPECT_EQ(QPoint(stitches[0].X, stitches[0].Y), cell);
        EXPECT_EQ(stitches[0].Colour, colour);
        EXPECT_EQ(f.Shown(cell), colour);
        // The object has a name, and the pointer finds it.
        EXPECT_FALSE(f->DisplayList[0].UndoName.empty());
        const QPoint v = ClickEditor::View(cell.x(), cell.y());
        // The hit test takes the place both as a stitch and as a view pixel. The only object is at
        // index 0 of DisplayList, and 0 is the answer expected.
        EXPECT_EQ(f->Tools.FindObjectAt(cell.x(), cell.y(), v.x(), v.y()), 0);

        f.Undo();
        EXPECT_TRUE(f->DisplayList.empty());
        // The view must be repainted by the undo as well: an emptied list with the old pixel still
        // showing is a failure.
        EXPECT_EQ(f.Shown(cell), White);
    }
}

TEST(ClicksHintsAndTicks, TheFreeFormHintSaysItIsDrawnByClicks)
{
    ClickEditor f;
    QToolButton* freeForm = f->ToolButton("FreeFormButton");
    EXPECT_TRUE(freeForm->toolTip().startsWith("Draw Free Form Shape"));
    EXPECT_TRUE(freeForm->toolTip().contains("click each corner"));
    EXPECT_EQ(freeForm->statusTip(), freeForm->toolTip());

    // As the hint says: clicks make the corners, a click on the first closes the shape.
    freeForm->click();
    // The fourth click falls on the first corner again and closes the shape without adding to it,
    // so Corners holds 3 and not 4. No Enter is needed, and closing also puts the tool away.
    for (QPoint corner : {QPoint(2, 2), QPoint(8, 2), QPoint(5, 7), QPoint(2, 2)})
        f.Click(corner);
    ASSERT_EQ(f->FreeFormList.size(), 1u);
    EXPECT_EQ(f->FreeFormList[0].Corners.size(), 3u);
    EXPECT_FALSE(f->FreeFormList[0].Points.empty());
    EXPECT_EQ(f->Tools.ToolMode, ToolMode::None);
}

// Works through selections of a line and a speciality stitch and compares the items of the popup
// menu and the Edit menu after each. Rotate and mirror need something selected that they can turn;
// copy needs only a selection.
TEST(ClicksHintsAndTicks, RotateAndMirrorCopyWantASelectionInBothMenus)
{
    ClickEditor f;
    f->ToolButton("LineButton")->click();
    f.Click(QPoint(3, 3));
    ASSERT_EQ(f->DisplayList.size(), 1u);
    QMenu* popup = f->PicturePopupMenu;
    // The search starts from the given menu because both menus have an item named Mirror2. A name
    // that is not found gives null and crashes the test.
    const auto enabled = [](QMenu* menu, const char* name) { return menu->findChild<QAction*>(name)->isEnabled(); };
    // A speciality stitch, which neither command turns.
    displaylist stitch;
    stitch.ItemNumber = 7;
    stitch.DisplayType = DisplayType::SpecialityStitch;
    // Only the display list entry is added, with no library reference behind it, which is enough
    // for the enabling of the menus.
    f->DisplayList.push_back(stitch);
    struct Case {
        bool line, stitch, enabled;
    };
    // The stitch alone leaves rotate and mirror grey, and together with the line it does not hold
    // them back. The last row repeats the first to show that the items go grey again after having
    // been enabled.
    for (const Case& c : {Case{false, false, false}, Case{true, false, true}, Case{false, true, false},
                          Case{true, true, true}, Case{false, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.line << c.stitch);
        f->DisplayList[0].Selected = c.line;
        f->DisplayList[1].Selected = c.stitch;
        emit popup->aboutToShow();
        EXPECT_EQ(enabled(popup, "Mirror2"), c.enabled);
        EXPECT_EQ(enabled(popup, "Rotate1"), c.enabled);
        emit f->EditMenu->aboutToShow();
        EXPECT_EQ(enabled(f->EditMenu, "Mirror2"), c.enabled);
        EXPECT_EQ(enabled(f->EditMenu, "Rotate2"), c.enabled);
        // For the stitch alone this is true where the mirror and rotate items are false.
        EXPECT_EQ(enabled(f->EditMenu, "Copy2"), c.line || c.stitch);
    }
}

// Changes the width once from the menu and once from a tool button, since both ways must reach the
// hints of all three shape tools.
TEST(ClicksHintsAndTicks, EveryWidthChangeShowsInTheShapeToolsHints)
{
    ClickEditor f;
    const auto hints = [&] {
        return QStringList{f->ToolButton("LineButton")->toolTip(), f->ToolButton("RectangleButton")->toolTip(),
                           f->ToolButton("CircleButton")->toolTip()};
    };
    const auto expected = [](int width) {
        return QStringList{QString("Line Tool, Width = %1").arg(width),
                           QString("Draw Rectangle, Line Width = %1").arg(width),
                           QString("Draw Ellipse/Circle, Line Width = %1").arg(width)};
    };
    EXPECT_EQ(hints(), expected(1));
    f->MenuItem("TwoStitches1")->trigger();
    EXPECT_EQ(hints(), expected(2));
    f->ToolButton("LineWidth4Button")->click();
    EXPECT_EQ(hints(), expected(4));
    EXPECT_EQ(f->ToolButton("LineButton")->statusTip(), "Line Tool, Width = 4");
    // Undo puts back the width, its button and the hints.
    f.Undo();
    EXPECT_EQ(f->CurrentLineWidth, 2);
    EXPECT_EQ(hints(), expected(2));
    EXPECT_TRUE(f->ToolButton("LineWidth2Button")->isChecked());
    EXPECT_FALSE(f->ToolButton("LineWidth4Button")->isChecked());
}

// Checks six ticks after each command. The first three fields of Ticks belong to anti-aliasing and
// the last three to sampling, and one tick is expected in each group at every stage.
TEST(ClicksHintsAndTicks, AntiAliasingAndSamplingTicksFollowTheSettings)
{
    ClickEditor f;
    struct Ticks {
        bool none, standard, blended, low, medium, high;
    };
    // With reopen false the ticks are read as the click left them, before the opening of a menu
    // can set them again.
    const auto check = [&](const Ticks& t, bool reopen) {
        if (reopen) {
            f.Open("AntiAliasing1");
            f.Open("SubspaceSampling1");
        }
        EXPECT_EQ(f.Ticked("None1"), t.none);
        EXPECT_EQ(f.Ticked("StandardColoursOnly1"), t.standard);
        EXPECT_EQ(f.Ticked("StandardandBlendedThreads1"), t.blended);
        EXPECT_EQ(f.Ticked("N0LowQuality1"), t.low);
        EXPECT_EQ(f.Ticked("N2xMediumQuality1"), t.medium);
        EXPECT_EQ(f.Ticked("N4xHighQuality1"), t.high);
    };
    {
        SCOPED_TRACE("at start");
        check({true, false, false, true, false, false}, true);
    }
    f->MenuItem("StandardColoursOnly1")->trigger();
    ASSERT_EQ(f->AntiAliasMode, 1);
    // Choosing standard colours also raises the sampling, so the tick moves from low to medium
    // without a command of its own.
    ASSERT_EQ(f->Sampling, 2);
    {
        SCOPED_TRACE("standard colours: sampling goes to 2x");
        check({false, true, false, false, true, false}, true);
    }
    // Triggering a checkable action can flip its tick. The setting has not changed, so the tick
    // must stay, both at once and after the menus open again.
    f->MenuItem("StandardColoursOnly1")->trigger();
    {
        SCOPED_TRACE("the ticked item clicked again");
        check({false, true, false, false, true, false}, false);
        check({false, true, false, false, true, false}, true);
    }
    f->MenuItem("N4xHighQuality1")->trigger();
    {
        SCOPED_TRACE("4x");
        check({false, true, false, false, false, true}, true);
    }
    // Three undos for three menu choices, the repeated one included. Only the state they end in is
    // checked, not what each of them takes back.
    f.Undo();
    f.Undo();
    f.Undo();
    {
        SCOPED_TRACE("undone to the start");
        check({true, false, false, true, false, false}, true);
    }

    // The anti-aliasing items say what they do.
    EXPECT_EQ(f->MenuItem("None1")->statusTip(), "No attempt to eliminate jagged edges");
    EXPECT_EQ(f->MenuItem("StandardColoursOnly1")->statusTip(), "Use onlt DMC Colours to eliminate Jagged Edges");
    EXPECT_EQ(f->MenuItem("StandardandBlendedThreads1")->statusTip(), "Get the smoothest edges possible.");
}

TEST(ClicksHintsAndTicks, TheDrawingToolsMenuShowsTheWidthAndFillPictures)
{
    ClickEditor f;
    // Icons can't be compared with each other, so each is drawn at 16 x 16 and the pixels are
    // compared.
    const auto picture = [&](const char* item) { return f->MenuItem(item)->icon().pixmap(16, 16).toImage(); };
    for (const char* width : {"OneStitch1", "TwoStitches1", "FourStitches1"}) {
        f->MenuItem(width)->trigger();
        emit f->DrawingToolsMenu->aboutToShow();
        SCOPED_TRACE(width);
        // Needed before the comparison: two missing icons would give two equal empty images and
        // pass.
        ASSERT_FALSE(f->MenuItem("LineWidth1")->icon().isNull());
        EXPECT_EQ(picture("LineWidth1"), picture(width));
    }
    // Shows that the loop above meant something, as it would also pass if every width had the same
    // picture.
    EXPECT_NE(picture("OneStitch1"), picture("FourStitches1"));

    ASSERT_TRUE(f->FillShapes);
    emit f->DrawingToolsMenu->aboutToShow();
    ASSERT_FALSE(f->MenuItem("FillShape1")->icon().isNull());
    const QImage filled = picture("FillShape1");
    f->MenuItem("FillShape1")->trigger();
    ASSERT_FALSE(f->FillShapes);
    emit f->DrawingToolsMenu->aboutToShow();
    // A missing icon would differ from the filled picture too, so the check below needs this one.
    EXPECT_FALSE(f->MenuItem("FillShape1")->icon().isNull());
    EXPECT_NE(picture("FillShape1"), filled);
}

TEST(ClicksHintsAndTicks, APlacedBackStitchOrSpecialityStitchShowsAtOnce)
{
    ClickEditor f;
    const int32_t colour = f->ForegroundColour;
    // A back stitch from stitch corner (2, 2) to (8, 2), at zoom 5.
    f->ToolButton("BackStitchButton")->click();
    f.Drag(QPoint(10, 10), QPoint(40, 10));
    ASSERT_EQ(f->BackStitches.size(), 1u);
    // Pixel (25, 10) lies between the two ends, on the line itself.
    EXPECT_EQ(f.ShownAt(QPoint(25, 10)), colour);

    // A library stitch of one segment across two stitches, half a stitch down.
    librarydata item;
    item.Area = {0, 0, 2, 1};
    // The fields are start x and y, end x and y, the number of threads and the colour: one thread
    // from (0, 0.5) to (2, 0.5), inside the 2 by 1 area above.
    item.Stitches = {stitch{0, 0.5f, 2, 0.5f, 1, colour}};
    f->StitchLibrary.AddItem(item, 0, "Bar");
    f->ShowLoadedStitchLibrary();
    f->ToolButton("SpecialityStitchButton")->click();
    ASSERT_EQ(f->Tools.ToolMode, ToolMode::SpecialityStitch);
    // From here on the name stitch means this point and hides the type used above, so library
    // stitches must be built before this line.
    const QPoint stitch(3, 6);
    f.Drag(ClickEditor::View(stitch.x(), stitch.y()), ClickEditor::View(stitch.x(), stitch.y()));
    ASSERT_EQ(f->LibraryReferences.size(), 1u);
    // Pixel (20, 32): one whole stitch in from the left of stitch (3, 6), halfway along the bar,
    // and 2 of 5 pixels down.
    EXPECT_EQ(f.ShownAt(QPoint(stitch.x() * 5 + 5, stitch.y() * 5 + 2)), colour);
}

TEST(ClicksHintsAndTicks, ABackStitchOnAGridLineShowsOverIt)
{
    ClickEditor f;
    ASSERT_TRUE(f->ShowGrid);
    const int32_t colour = f->ForegroundColour;
    // One strand along the tenth column line, at view x = 50.
    f->ToolButton("BackStitchButton")->click();
    f.Drag(QPoint(50, 5), QPoint(50, 30));
    ASSERT_EQ(f->BackStitches.size(), 1u);
    ASSERT_EQ(f->BackStitches[0].NumberOfThreads, 1);
    const QPoint onLine(50, 20);
    // The first trigger hides the grid and shows the stitch alone; the second redraws both, and
    // there the order of drawing matters.
    f->ShowGrid1->trigger();
    EXPECT_EQ(f.ShownAt(onLine), colour);
    f->ShowGrid1->trigger();
    ASSERT_TRUE(f->ShowGrid);
    EXPECT_EQ(f.ShownAt(onLine), colour);
    // Unit lines are drawn at once over the view, the stitch still over them.
    f->ShowGridLineEveryUnit1->trigger();
    ASSERT_TRUE(f->GridEvery1);
    EXPECT_EQ(f.ShownAt(onLine), colour);
    // The stitch ends at y 30, so at y 40 only the grid line can colour the pixel. Without it the
    // checks above would prove nothing about the order.
    EXPECT_NE(f.ShownAt(QPoint(50, 40)), White);   // the grid line itself below the stitch
}

TEST(ClicksHintsAndTicks, TheShapeToolsPicturesFollowFillShapes)
{
    ClickEditor f;
    const auto picture = [](const QIcon& icon) { return icon.pixmap(16, 16).toImage(); };
    const std::pair<const char*, const char*> tools[] = {
        {"Rectangle1", "RectangleButton"}, {"Ellipse1", "CircleButton"}, {"FreeForm1", "FreeFormButton"}};
    // Keeps the filled pictures by item name, to compare with the outlines and again after the
    // undo. Looking up a name that was not stored would silently give an empty image.
    std::map<std::string, QImage> filled;
    ASSERT_TRUE(f->FillShapes);
    emit f->DrawingToolsMenu->aboutToShow();
    for (const auto& [item, button] : tools) {
        SCOPED_TRACE(item);
        ASSERT_FALSE(f->MenuItem(item)->icon().isNull());
        EXPECT_EQ(picture(f->MenuItem(item)->icon()), picture(f->ToolButton(button)->icon()));
        filled[item] = picture(f->MenuItem(item)->icon());
    }
    // The button turns the fill off; the pictures show outlines at once.
    f->ToolButton("FillShapeButton")->click();
    ASSERT_FALSE(f->FillShapes);
    for (const auto& [item, button] : tools) {
        SCOPED_TRACE(item);
        EXPECT_NE(picture(f->ToolButton(button)->icon()), filled[item]);
        EXPECT_EQ(picture(f->MenuItem(item)->icon()), picture(f->ToolButton(button)->icon()));
    }
    // Each shape has a picture of its own, which the comparisons of item with button would not
    // show.
    EXPECT_NE(filled["Rectangle1"], filled["Ellipse1"]);
    // Undo puts the fill back, and the filled pictures with it.
    f.Undo();
    ASSERT_TRUE(f->FillShapes);
    for (const auto& [item, button] : tools)
        EXPECT_EQ(picture(f->ToolButton(button)->icon()), filled[item]) << item;
}

TEST(ClicksHintsAndTicks, HintsAndMenuTextsAreTheEditorsOwn)
{
    ClickEditor f;
    EXPECT_EQ(f->MenuItem("DeselectAllFreeFormShapes1")->text(), "Deselect All Free-Form Shapes");
    EXPECT_EQ(f->MenuItem("SelectAllFreeFormShapes1")->text(), "Select All Free Form Shapes");
    // std::pair turns the literals into const char pointers, so texts of different lengths still
    // give pairs of one type for the list.
    for (const auto& [button, hint] : {std::pair{"SelectStitchButton", "Select Speciality Stitch"},
                                       std::pair{"SelectBlockLibraryButton", "Select Block Library Item"}}) {
        EXPECT_EQ(f->ToolButton(button)->toolTip(), hint);
        EXPECT_EQ(f->ToolButton(button)->statusTip(), hint);
    }

    // The speciality stitch's hint names the current stitch in the status bar too.
    librarydata item;
    item.Area = {0, 0, 1, 1};
    item.Stitches = {stitch{0, 0, 1, 1, 1, 0}};
    f->StitchLibrary.AddItem(item, 0, "Slant");
    f->ShowLoadedStitchLibrary();
    QToolButton* speciality = f->ToolButton("SpecialityStitchButton");
    EXPECT_EQ(speciality->toolTip(), "Insert 'Slant'");
    QEvent enter(QEvent::Enter);
    // Entering the button is what puts its hint in panel 3. The panel's text starts with a space,
    // which the tool tip does not have.
    QCoreApplication::sendEvent(speciality, &enter);
    EXPECT_EQ(f->StatusBar->Text(3), " Insert 'Slant'");

    // The status bar names what the pointer is over on the picture.
    f->ToolButton("LineButton")->click();
    f.Click(QPoint(4, 3));
    ASSERT_EQ(f->DisplayList.size(), 1u);
    f.Hover(ClickEditor::View(4, 3));
    EXPECT_EQ(f->StatusBar->Text(3).toStdString(), " " + f->DisplayList[0].UndoName);
    EXPECT_EQ(f->EditorPicture->toolTip().toStdString(), f->DisplayList[0].UndoName);
    // Nothing is drawn at stitch (12, 8), so the panel falls back to the background's name.
    f.Hover(ClickEditor::View(12, 8));
    EXPECT_EQ(f->StatusBar->Text(3), " Background Image");

    // The Settings menu ticks its diagonal and block-link items as they stand.
    ASSERT_NE(f->MenuItem("AutoOutlineConsiderDiagonalstoo1"), nullptr);
    ASSERT_NE(f->MenuItem("ShowLinksBetweenBlocks1"), nullptr);
    EXPECT_EQ(f->MenuItem("ShowLinksBetweenBlocks1")->parent(), f->SettingsMenu);
    // The first pass expects the diagonal setting on and the second off, so it must start off. The
    // flood fill command is triggered, and the auto-outline item must show the same setting.
    for (bool on : {true, false}) {
        f->MenuItem("FloodFillFillDiagonalstoo1")->trigger();
        f->ViewShowBlockLinksItem->trigger();
        ASSERT_EQ(f->Tools.FillDiagonals, on);
        emit f->SettingsMenu->aboutToShow();
        EXPECT_EQ(f->MenuItem("AutoOutlineConsiderDiagonalstoo1")->isChecked(), on);
        // Compared with the setting and not with the loop's value, so it does not matter how the
        // block links start.
        EXPECT_EQ(f->MenuItem("ShowLinksBetweenBlocks1")->isChecked(), f->Tools.ShowBlockLinks);
    }
}

TEST(ClicksHintsAndTicks, CtrlZUndoesWhatWasJustDrawn)
{
    ClickEditor f;
    // Qt delivers shortcuts only to an active window, so this test shows the editor and waits for
    // it, with a limit on the wait.
    ShowForInput(f.editor.get());
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.editor.get(), HangGuardMs));
    // The Edit menu last dropped down with nothing to undo.
    emit f->EditMenu->aboutToShow();
    ASSERT_FALSE(f->UndoItem->isEnabled());
    f->ToolButton("LineButton")->click();
    f.Click(QPoint(4, 3));
    ASSERT_EQ(f->DisplayList.size(), 1u);
    // The key is used and not the Undo helper, which opens the Edit menu first and would refresh
    // the item. Ctrl+Z has to work although the item was disabled when the menu last opened.
    QTest::keyClick(f->EditorPicture, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(f->DisplayList.empty());
    EXPECT_EQ(f.Shown(QPoint(4, 3)), White);
}

}   // namespace test_ClicksHintsAndTicks
