/*
 * Works out how menu items should look at the moment a menu opens, from the model, the tool
 * settings and the pressed tool buttons. The functions change none of these: each builds a fresh
 * map from item key to MenuItemState and returns it to be applied. Small helpers fill in one or
 * two fields of a state, and the submenus that list kinds of object share KindMenu, which runs
 * over a table of names and kinds. Elsewhere the tests mostly count selected objects, so that a
 * command for a single object is enabled at exactly one.
 */
#include "editor/tools/MenuStates.h"
#include "editor/tools/EditorTools.h"
#include "editor/tools/SelectionQueries.h"
#include "editor/tools/ToolHost.h"
#include "editor/model/EditorModel.h"

namespace {

// This helper and the three after it set just the fields they are given. The other optionals stay
// empty, which is not the same as false: an empty field states nothing about that property.
MenuItemState Shown(bool visible, bool enabled)
{
    MenuItemState s;
    s.Visible = visible;
    s.Enabled = enabled;
    return s;
}

MenuItemState Enabled(bool enabled)
{
    MenuItemState s;
    s.Enabled = enabled;
    return s;
}

MenuItemState Ticked(bool checked)
{
    MenuItemState s;
    s.Checked = checked;
    return s;
}

MenuItemState Visible(bool visible)
{
    MenuItemState s;
    s.Visible = visible;
    return s;
}

// Kind holds an object kind in the tables below, but DrawingTools1Click stores ToolButton values
// in it.
struct KindItem {
    const char* Name;
    int32_t Kind;
};

// The by-kind items of each selection submenu.
const KindItem EditSelectItems[] = {
    {"SelectAllPencilTools1", DisplayType::PencilObject}, {"SelectAllLines1", DisplayType::Line},
    {"SelectAllFloodFills1", DisplayType::FloodFill},     {"SelectAllTextObjects1", DisplayType::Text},
    {"SelectAllRectangles1", DisplayType::Rectangle},     {"SelectAllEllipsesCircles1", DisplayType::Circle},
    {"SelectAllFreeFormShapes1", DisplayType::FreeForm},  {"SelectAllBackStitches1", DisplayType::BackStitch},
    {"SelectAllSpecialityStitches1", DisplayType::SpecialityStitch},
    {"SelectAllEraseObjects1", DisplayType::EraseObject}, {"SelectAllBlocks1", DisplayType::Block}};
// The same eleven kinds as in EditSelectItems; neither table has a polyline row, while the four
// View tables below do. The map compares keys letter for letter, so the small "all" in
// DeselectallEraseObjects1 matters.
const KindItem EditDeselectItems[] = {
    {"DeselectAllPencilObjects1", DisplayType::PencilObject}, {"DeselectAllLines1", DisplayType::Line},
    {"DeselectAllFloodFills1", DisplayType::FloodFill},       {"DeselectAllTextObjects1", DisplayType::Text},
    {"DeselectAllRectangles1", DisplayType::Rectangle},       {"DeselectAllEllipsesCircles1", DisplayType::Circle},
    {"DeselectAllFreeFormShapes1", DisplayType::FreeForm},    {"DeselectAllBackStitches1", DisplayType::BackStitch},
    {"DeselectAllSpecialityStitches1", DisplayType::SpecialityStitch},
    {"DeselectallEraseObjects1", DisplayType::EraseObject},   {"DeselectAllBlocks1", DisplayType::Block}};
// The four View tables list the same twelve kinds in the same order, and only the item names
// differ. A kind added to one of them needs a row in the other three as well.
const KindItem ShowItems[] = {
    {"AllPoints1", 1}, {"AllLines1", 3}, {"AllPolylines1", 10}, {"AllFloodFills1", 6},
    {"AllTextObjects1", 5}, {"AllRectangles1", 2}, {"AllEllipsesCircles1", 8}, {"AllFreeFormShapes1", 4},
    {"AllBackStitches1", 11}, {"AllSpecialityStitches1", 12}, {"AllEraseObjects1", 7}, {"AllBlocks1", 9}};
// The number at the end of a name does not tell the menu: kind 1 is AllPoints1 under Show but
// AllPencilObjects1 under Hide. A row copied between tables therefore needs its own name looked
// up.
const KindItem HideItems[] = {
    {"AllPencilObjects1", 1}, {"AllLines2", 3}, {"AllPolylines2", 10}, {"AllFloodFills2", 6},
    {"AllText1", 5}, {"AllRectangles2", 2}, {"AllEllipsesCircles2", 8}, {"AllFreeFormShapes2", 4},
    {"AllBackStitches2", 11}, {"AllSpecialityStitches2", 12}, {"AllEraseObjects2", 7}, {"AllBlocks2", 9}};
const KindItem ViewSelectItems[] = {
    {"AllPencilObjects2", 1}, {"AllLines3", 3}, {"AllPolylines3", 10}, {"AllFloodFills3", 6},
    {"AllTextObjects2", 5}, {"AllRectangles3", 2}, {"AllEllipsesCircles3", 8}, {"AllFreeFormShapes3", 4},
    {"AllBackStitches3", 11}, {"AllSpecialityStitches3", 12}, {"AllEraseObjects3", 7}, {"AllBlocks3", 9}};
const KindItem ViewDeselectItems[] = {
    {"AllPencilObjects3", 1}, {"AllLines4", 3}, {"AllPolylines4", 10}, {"AllFloodFills4", 6},
    {"AllTextObjects3", 5}, {"AllRectangles4", 2}, {"AllEllipsesCircles4", 8}, {"AllFreeFormShapes4", 4},
    {"AllBackStitches4", 11}, {"AllSpecialityStitches4", 12}, {"AllEraseObjects4", 7}, {"AllBlocks4", 9}};

// The table is taken by reference to an array, so its length N is deduced and cannot drift from
// the rows. The item for everything needs just a non-empty display list, while each row asks
// HasObjects for its kind. If that finds only kind 3, ShowMenuStates enables All1 and AllLines1
// and disables the other eleven.
template <size_t N>
MenuState KindMenu(const EditorModel& model, const char* allItem, const KindItem (&items)[N])
{
    MenuState state;
    state[allItem] = Enabled(!model.DisplayList.empty());
    for (const KindItem& item : items)
        state[item.Name] = Enabled(HasObjects(model, item.Kind));
    return state;
}

} // namespace

// Sections that do not apply are hidden together with their separator. The items from Cut2 to
// Rotate1 are different: they get no visibility at all and are just enabled or disabled.
MenuState PicturePopupMenuStates(const EditorModel& model)
{
    MenuState s;
    const bool order = AnyNonBackStitchSelected(model);
    for (const char* item : {"BringtoFront1", "ForwardOne1", "BackOne1", "SendtoBack1"})
        s[item] = Shown(order, order);
    s["OrderSeparator"] = Visible(order);
    const bool any = AnyObjectSelected(model);
    s["HideSelected1"] = Shown(any, any);
    s["SelectionSeparator"] = Visible(any);
    s["Cut2"] = Enabled(any);
    s["Copy2"] = Enabled(any);
    // Mirror Copy and Rotate need objects to work on, and cannot turn speciality stitches.
    const bool mirror = any && !SelectionIsSpecialityStitchesOnly(model);
    s["Mirror2"] = Enabled(mirror);
    s["Move2"] = Enabled(any);
    s["Rotate1"] = Enabled(mirror);

    // These are the kinds of the View tables without 9, the blocks, which have a separator of
    // their own further down. Once one kind is found, the || skips the remaining HasObjects calls.
    bool editable = false;
    for (int32_t kind : {1, 3, 10, 6, 5, 2, 8, 4, 11, 12, 7})
        editable = editable || HasObjects(model, kind);
    s["EditObjectsSeparator"] = Visible(editable);
    // An item is visible when its kind exists and enabled by how many of that kind are selected.
    // With two pencil objects selected, EditPencilObject1 is visible but disabled, because it
    // wants exactly one; with two lines selected, EditLine1 is enabled, because one or more will
    // do.
    const auto item = [&](const char* name, int32_t kind, bool exactlyOne) {
        const int32_t n = CountSelected(model, kind);
        s[name] = Shown(HasObjects(model, kind), exactlyOne ? n == 1 : n >= 1);
    };
    item("EditPencilObject1", DisplayType::PencilObject, true);
    // Passing false keeps the item enabled for several lines; EditLine1Click then decides the
    // entries inside, which need exactly one.
    item("EditLine1", DisplayType::Line, false);
    item("EditPolyLine1", DisplayType::PolyLine, false);
    item("EditFloodFill1", DisplayType::FloodFill, true);
    item("EditFloodFill", DisplayType::FloodFill, true);
    item("RegenerateFloodFill1", DisplayType::FloodFill, true);
    item("EditText1", DisplayType::Text, false);
    item("EditRectangle1", DisplayType::Rectangle, false);
    item("EditEllipseCircle1", DisplayType::Circle, false);
    item("EditFreeFormShape1", DisplayType::FreeForm, false);
    item("EditBackStitches1", DisplayType::BackStitch, false);
    item("EditSpecialityStitches1", DisplayType::SpecialityStitch, false);
    item("EditEraseItem1", DisplayType::EraseObject, true);

    const bool blocks = HasObjects(model, DisplayType::Block);
    const int32_t b = CountSelectedBlocks(model);
    s["BlockEditSeparator"] = Visible(blocks);
    s["EditBlock2"] = Visible(blocks);
    // With no block selected all three are disabled. One selected block enables EditBlock1 and
    // BreakLink1, two enable BreakLink1 and LinkBlocks1, and three or more leave just BreakLink1.
    s["EditBlock1"] = Shown(blocks, b == 1);
    s["BreakLink1"] = Shown(blocks, b > 0);
    s["LinkBlocks1"] = Shown(blocks, b == 2);
    return s;
}

MenuState EditPencilObject1Click(const EditorModel& model)
{
    return {{"EditPencilObjectPoints1", Enabled(CountSelectedPointObjects(model) == 1)}};
}

MenuState EditLine1Click(const EditorModel& model)
{
    const bool one = CountSelectedLines(model) == 1;
    return {{"MoveStartPoint1", Enabled(one)}, {"MoveEndPoint1", Enabled(one)}};
}

// LinearArrayTool takes the first selected visible block it finds, so asking for exactly one
// selected block here leaves no doubt which one is meant.
MenuState EditBlocksMenuStates(const EditorModel& model)
{
    const bool one = CountSelectedBlocks(model) == 1;
    MenuState s;
    for (const char* item : {"LinearArray1", "AddtoBlockLibrary1", "RotateBlock90", "RotateBlock180", "RotateBlock270",
                             "MirrorVertical", "MirrorHorizontal", "MirrorVertical2", "MirrorHorizontal2"})
        s[item] = Enabled(one);
    return s;
}

namespace {

// Rectangles and ellipses differ in the names of their size and colour items but share the other
// four keys. Their two results must therefore be kept apart, as merging them into one map would
// make those keys collide.
MenuState ShapeSubmenu(bool one, const char* sizeItem, const char* colourItem)
{
    MenuState s;
    for (const char* item : {sizeItem, colourItem, "Regenerate Anti-Aliasing", "Line Width 1", "Line Width 2", "Line Width 4"})
        s[item] = Enabled(one);
    return s;
}

} // namespace

MenuState EditRectangle1Click(const EditorModel& model)
{
    return ShapeSubmenu(CountSelectedRectangles(model) == 1, "ChangeSize1", "Pick Rectangle Colour");
}

MenuState EditEllipseCircle1Click(const EditorModel& model)
{
    return ShapeSubmenu(CountSelectedCircles(model) == 1, "ChangeSize2", "Pick Ellipse/Circle Colour");
}

MenuState EditPolyLine1Click(const EditorModel& model)
{
    return {{"MovePoints1", Enabled(CountSelectedPolyLines(model) == 1)}};
}

MenuState EditFreeFormShape1Click(const EditorModel& model)
{
    return {{"MovePoints2", Enabled(CountSelectedFreeForms(model) == 1)}};
}

// These keys are captions, so rewording one of the menu items means changing its key here too.
MenuState EditBackStitches1Click(const EditorModel& model)
{
    const bool one = CountSelectedBackStitches(model) == 1;
    return {{"Move Start Point", Enabled(one)}, {"Move End Point", Enabled(one)}, {"Edit End Points", Enabled(one)}};
}

MenuState EditText1Click(const EditorModel& model)
{
    const bool one = CountSelected(model, DisplayType::Text) == 1;
    return {{"ChangeText1", Enabled(one)}, {"RotateText1", Enabled(one)}};
}

// The selection plays no part here; the answer depends on the library's flag alone.
MenuState EditSpecialityStitches1Click(bool stitchColoursAvailable)
{
    return {{"UseDefaultStitchColour1", Enabled(stitchColoursAvailable)}};
}

MenuState EditSelectMenuStates(const EditorModel& model)
{
    return KindMenu(model, "SelectAll1", EditSelectItems);
}

MenuState EditDeselectMenuStates(const EditorModel& model)
{
    // The general rule has to run first, because the loop then overwrites three of its rows with a
    // stricter test. With unselected lines and free forms in the model, DeselectAllLines1 stays
    // enabled while DeselectAllFreeFormShapes1 is disabled.
    MenuState s = KindMenu(model, "DeselectAll1", EditDeselectItems);
    // Some kinds are offered only while one of them is selected.
    for (const KindItem& item : EditDeselectItems)
        if (item.Kind == DisplayType::FreeForm || item.Kind == DisplayType::BackStitch ||
            item.Kind == DisplayType::SpecialityStitch)
            s[item.Name] = Enabled(CountSelected(model, item.Kind) != 0);
    return s;
}

MenuState ShowMenuStates(const EditorModel& model)
{
    return KindMenu(model, "All1", ShowItems);
}

MenuState HideMenuStates(const EditorModel& model)
{
    MenuState s = KindMenu(model, "All2", HideItems);
    s["SelectedItems1"] = Enabled(AnyObjectSelected(model));
    return s;
}

MenuState ViewSelectMenuStates(const EditorModel& model)
{
    return KindMenu(model, "All3", ViewSelectItems);
}

// Here back stitches alone get the stricter test, against three kinds in EditDeselectMenuStates.
// The key must match its row in ViewDeselectItems exactly, or the assignment would add a second
// item and leave the row as it was.
MenuState ViewDeselectMenuStates(const EditorModel& model)
{
    MenuState s = KindMenu(model, "All4", ViewDeselectItems);
    s["AllBackStitches4"] = Enabled(CountSelectedBackStitches(model) != 0);
    return s;
}

MenuState DrawingTools1Click(const EditorModel& model, const ToolHost& host)
{
    // Kind carries a ToolButton value in this table and is cast back in the loop, so these rows
    // must not be passed to KindMenu, which would read them as object kinds.
    static const KindItem ticks[] = {
        {"Pencil1", int(ToolButton::PixelEdit)},      {"Line1", int(ToolButton::Line)},
        {"FloodFill1", int(ToolButton::FloodFill)},   {"EyeDropper1", int(ToolButton::Eyedropper)},
        {"Text1", int(ToolButton::Text)},             {"Rectangle1", int(ToolButton::Rectangle)},
        {"Ellipse1", int(ToolButton::Circle)},        {"FreeForm1", int(ToolButton::FreeForm)},
        {"BackStitches1", int(ToolButton::BackStitch)}, {"SpecialityStitches1", int(ToolButton::SpecialityStitch)},
        {"Select1", int(ToolButton::Select)},         {"Erase1", int(ToolButton::Erase)},
        {"Block1", int(ToolButton::Block)}};
    MenuState s;
    for (const KindItem& item : ticks)
        s[item.Name] = Ticked(host.IsToolButtonDown(ToolButton(item.Kind)));
    // The tick and the picture both follow FillShapes, so they have to be set together.
    MenuItemState fill = Ticked(model.FillShapes);
    fill.ImageIndex = model.FillShapes ? 46 : 47;
    s["FillShape1"] = fill;
    MenuItemState width;
    const int32_t down = host.LineWidthButtonDown();
    // Any answer other than 2 or 4 gets picture 36, so that one also stands for no width button
    // being down. LineWidth1Click instead ticks nothing when the answer is not 1, 2 or 4.
    width.ImageIndex = down == 2 ? 37 : down == 4 ? 38 : 36;
    s["LineWidth1"] = width;
    s["Undo2"] = Enabled(!model.DisplayList.empty());
    // The smallest list that enables this item has three entries.
    s["CollapseAllEditsintoOneBlock1"] = Enabled(model.DisplayList.size() > 2);
    return s;
}

MenuState LineWidth1Click(const ToolHost& host)
{
    const int32_t down = host.LineWidthButtonDown();
    return {{"OneStitch1", Ticked(down == 1)}, {"TwoStitches1", Ticked(down == 2)}, {"FourStitches1", Ticked(down == 4)}};
}

MenuState SettingsMenuStates(const EditorModel& model, const EditorTools& tools, bool stitchColoursAvailable,
                             bool useDefaultStitchColours)
{
    MenuState s;
    s["DeselectafterOperation1"] = Ticked(model.DeselectAfterOperation);
    s["ShowBackground2"] = Ticked(tools.ShowBackgroundImage);
    // One setting drives this item and the next, so both ticks change together. PanOutlineTool
    // passes the same FillDiagonals flag to its colour trace.
    s["FloodFillFillDiagonalstoo1"] = Ticked(tools.FillDiagonals);
    s["AutoOutlineConsiderDiagonalstoo1"] = Ticked(tools.FillDiagonals);
    s["ShowLinksBetweenBlocks1"] = Ticked(tools.ShowBlockLinks);
    // The caption is rebuilt on every call so that it shows the current number: 8 divisions give
    // "Set # of Colour Space Divisions (8)". Without anti-aliasing the item is disabled but its
    // caption is still updated.
    MenuItemState divisions = Enabled(model.AntiAliasMode != 0);
    divisions.Caption = "Set # of Colour Space Divisions (" + std::to_string(tools.ColourDivisions) + ")";
    s["SetColourSpaceDivisions1"] = divisions;
    s["SubspaceSampling1"] = Enabled(model.AntiAliasMode != 0);
    s["FillShapes1"] = Ticked(model.FillShapes);
    s["ContinuousBackStitches1"] = Ticked(tools.ContinuousBackStitches);
    // Enabled and Checked come from separate flags, so the item can be ticked while it is
    // disabled.
    MenuItemState colours = Enabled(stitchColoursAvailable);
    colours.Checked = useDefaultStitchColours;
    s["SpecialityStitchesUseDefCols1"] = colours;
    return s;
}

MenuState AntiAliasing1Click(const EditorModel& model)
{
    return {{"None1", Ticked(model.AntiAliasMode == 0)},
            {"StandardColoursOnly1", Ticked(model.AntiAliasMode == 1)},
            {"StandardandBlendedThreads1", Ticked(model.AntiAliasMode == 2)}};
}

// The stored values are 0, 2 and 4, not a running index; any other value leaves all three
// unticked.
MenuState SubspaceSampling1Click(const EditorModel& model)
{
    return {{"N0LowQuality1", Ticked(model.Sampling == 0)},
            {"N2xMediumQuality1", Ticked(model.Sampling == 2)},
            {"N4xHighQuality1", Ticked(model.Sampling == 4)}};
}
