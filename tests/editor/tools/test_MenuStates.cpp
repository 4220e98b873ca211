/*
 * Checks the menu states worked out from the model: which items are visible, enabled or ticked,
 * and with what caption or image. The tests set up a drawing, call a state function and look items
 * up by name in the result. That result is a snapshot, so after a change to the selection, the
 * tools or the host the function is called again. The last test presses tool buttons instead and
 * checks the mode, the cursor and the new-object flag that follow.
 */
#include "tests/editor/tools/ToolFixture.h"
#include "editor/tools/MenuStates.h"
#include <gtest/gtest.h>

namespace {

// at() and value() throw when the item or its state is absent, so an item left out of the result
// fails the test instead of reading as hidden.
bool IsVisible(const MenuState& s, const char* item) { return s.at(item).Visible.value(); }
bool IsEnabled(const MenuState& s, const char* item) { return s.at(item).Enabled.value(); }

} // namespace

TEST(PopupMenu, FollowsTheSelection)
{
    struct Case {
        const char* Name;
        std::function<void(Editor&)> Setup;
        // Only the items listed here are looked at, so an empty map checks nothing.
        std::map<std::string, bool> Visible;
        std::map<std::string, bool> Enabled;
    };
    const std::vector<Case> cases = {
        {"back stitches only", [](Editor& e) { e.AddBackStitch(1, 1, 2, 1, true); },
         {{"BringtoFront1", false}, {"OrderSeparator", false}, {"HideSelected1", true}},
         {{"Cut2", true}, {"Copy2", true}, {"Move2", true}, {"Mirror2", true}}},
        {"nothing selected", [](Editor& e) { e.AddLine(QPoint(1, 1), QPoint(2, 2)); },
         {{"HideSelected1", false}, {"EditLine1", true}, {"EditObjectsSeparator", true}},
         {{"Cut2", false}, {"Copy2", false}, {"Move2", false}, {"Mirror2", false}, {"Rotate1", false}, {"EditLine1", false}}},
        {"speciality stitches only", [](Editor& e) { e.AddSpecialityStitch(0, QPoint(1, 1), true); },
         {{"BringtoFront1", true}},
         {{"Mirror2", false}, {"Rotate1", false}, {"EditSpecialityStitches1", true}}},
        {"two pencil objects, two lines",
         [](Editor& e) {
             // Both kinds are selected twice to show the difference: two pencil objects disable
             // their edit item, two lines do not.
             e.AddPencil({QPoint(1, 1)}, 0xFF, true);
             e.AddPencil({QPoint(2, 1)}, 0xFF, true);
             e.AddLine(QPoint(1, 3), QPoint(2, 3), true);
             e.AddLine(QPoint(1, 4), QPoint(2, 4), true);
         },
         {{"EditPencilObject1", true}, {"EditFloodFill1", false}},
         {{"EditPencilObject1", false}, {"EditLine1", true}}},
        {"two blocks",
         [](Editor& e) {
             // With two blocks EditBlock1 stays visible but is disabled, while linking them and
             // breaking a link are both enabled.
             e.AddBlock({1, 1, 1, 1}, true);
             e.AddBlock({3, 1, 3, 1}, true);
         },
         {{"EditObjectsSeparator", false}, {"BlockEditSeparator", true}, {"EditBlock2", true}, {"EditBlock1", true}, {"LinkBlocks1", true}},
         {{"EditBlock1", false}, {"BreakLink1", true}, {"LinkBlocks1", true}}},
        {"three blocks",
         [](Editor& e) {
             // A third block turns LinkBlocks1 off but leaves BreakLink1 enabled.
             for (int x : {1, 3, 5})
                 e.AddBlock({x, 1, x, 1}, true);
         },
         {}, {{"EditBlock1", false}, {"BreakLink1", true}, {"LinkBlocks1", false}}},
    };
    for (const Case& c : cases) {
        // A fresh editor for each case keeps one case's selection from adding to the next.
        Editor e;
        c.Setup(e);
        const MenuState s = PicturePopupMenuStates(e.Model);
        for (const auto& [item, visible] : c.Visible)
            EXPECT_EQ(IsVisible(s, item.c_str()), visible) << c.Name << ": " << item;
        for (const auto& [item, enabled] : c.Enabled)
            EXPECT_EQ(IsEnabled(s, item.c_str()), enabled) << c.Name << ": " << item;
    }
}

TEST(Submenus, EnabledByTheCountsOfTheKind)
{
    Editor e;
    e.AddBackStitch(1, 1, 2, 1, true);
    e.AddRectangle({1, 1, 3, 3}, false, true);
    EXPECT_TRUE(IsEnabled(EditBackStitches1Click(e.Model), "Move End Point"));
    EXPECT_TRUE(IsEnabled(EditRectangle1Click(e.Model), "Line Width 4"));
    e.AddBackStitch(3, 1, 4, 1, true);
    e.AddRectangle({5, 1, 7, 3}, false, true);
    // With two of each kind selected, editing end points and changing the size are disabled. The
    // drawing has no block, so rotating one is disabled too.
    EXPECT_FALSE(IsEnabled(EditBackStitches1Click(e.Model), "Edit End Points"));
    EXPECT_FALSE(IsEnabled(EditRectangle1Click(e.Model), "ChangeSize1"));
    EXPECT_FALSE(IsEnabled(EditBlocksMenuStates(e.Model), "RotateBlock90"));
    // Edit menu: free-form shapes, back stitches and speciality stitches by selection.
    const MenuState deselect = EditDeselectMenuStates(e.Model);
    EXPECT_TRUE(IsEnabled(deselect, "DeselectAllBackStitches1"));
    EXPECT_TRUE(IsEnabled(deselect, "DeselectAllRectangles1"));
    EXPECT_FALSE(IsEnabled(deselect, "DeselectAllLines1"));
    // Entries 0 and 2 are the two back stitches, in the order they were added. The rectangles stay
    // selected, so hiding the selected items is still enabled.
    e.Model.DisplayList[0].Selected = false;
    e.Model.DisplayList[2].Selected = false;
    EXPECT_FALSE(IsEnabled(ViewDeselectMenuStates(e.Model), "AllBackStitches4"));
    EXPECT_TRUE(IsEnabled(HideMenuStates(e.Model), "SelectedItems1"));
}

TEST(SettingsMenu, TicksCaptionAndEnabling)
{
    Editor e;
    const MenuState s = SettingsMenuStates(e.Model, e.Tools, false, true);
    EXPECT_FALSE(IsEnabled(s, "SetColourSpaceDivisions1"));
    EXPECT_FALSE(IsEnabled(s, "SubspaceSampling1"));
    EXPECT_EQ(s.at("SetColourSpaceDivisions1").Caption.value(), "Set # of Colour Space Divisions (17)");
    EXPECT_TRUE(s.at("DeselectafterOperation1").Checked.value());
    EXPECT_FALSE(IsEnabled(s, "SpecialityStitchesUseDefCols1"));
    e.Tools.FloodFillFillDiagonalstoo1Click();
    // The states are built again because s was filled before the click and does not follow the
    // tools.
    const MenuState t = SettingsMenuStates(e.Model, e.Tools, false, true);
    EXPECT_TRUE(t.at("FloodFillFillDiagonalstoo1").Checked.value());
    EXPECT_TRUE(t.at("AutoOutlineConsiderDiagonalstoo1").Checked.value());

    // Drawing Tools: its Undo follows the drawing, not the undo log.
    e.Model.AddUndoTitle("Change Line Width");
    e.Host.Buttons[ToolButton::Select] = true;
    const MenuState tools = DrawingTools1Click(e.Model, e.Host);
    // The undo log now holds a title, but the drawing has no objects, so this item stays disabled.
    EXPECT_FALSE(IsEnabled(tools, "Undo2"));
    EXPECT_TRUE(tools.at("Select1").Checked.value());
    EXPECT_EQ(tools.at("FillShape1").ImageIndex.value(), 47);
    e.Host.WidthButton = 4;
    // The image of this item depends on the host's width button, so the states are built once more
    // after it changes.
    EXPECT_EQ(DrawingTools1Click(e.Model, e.Host).at("LineWidth1").ImageIndex.value(), 38);
}

TEST(ToolButtons, DrawingToolsItemsPressTheButtons)
{
    Editor e;
    e.Tools.DrawingToolsItemClick(ToolButton::PixelEdit);
    EXPECT_EQ(e.Tools.ToolMode, ToolMode::Pencil);
    EXPECT_TRUE(e.Tools.StartNewObject);
    EXPECT_EQ(e.Host.Cursor, "DRAWCURSOR");
    // Choosing the same item again releases the button: the mode, the flag and the cursor all go
    // back.
    e.Tools.DrawingToolsItemClick(ToolButton::PixelEdit);
    EXPECT_EQ(e.Tools.ToolMode, ToolMode::None);
    EXPECT_FALSE(e.Tools.StartNewObject);
    EXPECT_EQ(e.Host.Cursor, "TARGET");
    e.Host.Buttons[ToolButton::Eyedropper] = true;
    e.Tools.ReleaseToolButtons();
    // The eyedropper button is left down when the tool buttons are released.
    EXPECT_TRUE(e.Host.IsToolButtonDown(ToolButton::Eyedropper));
}
