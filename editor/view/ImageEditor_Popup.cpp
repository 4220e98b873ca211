/*
 * Builds the editing view's pop-up menu in one pass, with small local helpers that make an entry,
 * a separator or a submenu and wire it up. Choosing an entry runs its handler, which goes either
 * to Tools or to a method of the form. What an entry looks like is not fixed here: when the menu
 * or a submenu is about to open, a state function works out a table from the current model, and
 * ApplyMenuState applies it to that menu's direct entries. The link is by object name, or by
 * caption where the name is empty, so names and unnamed captions must agree with the keys in those
 * tables.
 */
#include "editor/view/ImageEditor.h"
#include "editor/library/BlockTransforms.h"
#include "editor/tools/MenuStates.h"
#include <QMenu>
#include <functional>

// The objects' pop-up menu: commands on the selection and the object edit
// submenus. It is the picture's pop-up menu while the Select tool is current.
void TImageEditorForm::CreatePicturePopupMenu()
{
    // The form is the parent, so it owns the menu and deletes it along with the submenus and
    // actions below it.
    PicturePopupMenu = new QMenu(this);
    PicturePopupMenu->setObjectName("PicturePopupMenu");
    // The inner lambda takes no arguments, so the checked flag that triggered carries is dropped.
    // With the form as context object, the connection ends when the form is destroyed.
    const auto item = [this](QMenu* menu, const QString& caption, const QString& name, std::function<void()> handler) {
        QAction* action = AddItem(menu, caption, name);
        connect(action, &QAction::triggered, this, [handler = std::move(handler)] { handler(); });
        return action;
    };
    // The name gives a separator a key of its own, so a state table can show or hide it together
    // with the group it divides.
    const auto separator = [](QMenu* menu, const QString& name) { menu->addSeparator()->setObjectName(name); };
    // The name goes on the submenu's action, not on the QMenu, because ApplyMenuState walks the
    // actions of the parent menu. The state parameter is a plain function that takes only the
    // model; null means that nothing is refreshed when the submenu opens.
    const auto submenu = [this](QMenu* menu, const QString& caption, const QString& name,
                                MenuState (*state)(const EditorModel&)) {
        QMenu* sub = menu->addMenu(caption);
        sub->menuAction()->setObjectName(name);
        // The state is worked out inside the handler, at each opening, so it follows the selection
        // of that moment and not the one at the time of building.
        if (state)
            connect(sub, &QMenu::aboutToShow, this, [this, sub, state] { ApplyMenuState(sub, state(*this)); });
        return sub;
    };

    item(PicturePopupMenu, "Bring to Front", "BringtoFront1", [this] { Tools.BringtoFront1Click(); });
    item(PicturePopupMenu, "Forward One", "ForwardOne1", [this] { Tools.ForwardOne1Click(); });
    item(PicturePopupMenu, "Back One", "BackOne1", [this] { Tools.BackOne1Click(); });
    item(PicturePopupMenu, "Send to Back", "SendtoBack1", [this] { Tools.SendtoBack1Click(); });
    separator(PicturePopupMenu, "OrderSeparator");
    // Runs the same command as the item named SelectedItems1, which InstallToolCommands wires up.
    item(PicturePopupMenu, "Hide Selected Objects", "HideSelected1", [this] { Tools.SelectedItems1Click(); });
    separator(PicturePopupMenu, "SelectionSeparator");
    // The key is Cut2, but the command is the deletion that the item named Cut1 also runs.
    item(PicturePopupMenu, "Delete", "Cut2", [this] { Tools.DeleteSelectedClick(); });
    item(PicturePopupMenu, "Copy", "Copy2", [this] { Tools.CopyClick(); });
    item(PicturePopupMenu, "Mirror Copy", "Mirror2", [this] { Tools.MirrorCopyClick(); });
    item(PicturePopupMenu, "Move", "Move2", [this] { Tools.MoveClick(); });
    item(PicturePopupMenu, "Rotate", "Rotate1", [this] { Tools.RotateClick(); });

    separator(PicturePopupMenu, "EditObjectsSeparator");
    // Items shared by several object submenus, each acting on its own kind.
    const auto pickColour = [&](QMenu* menu, const QString& caption, int32_t kind, const QString& name = QString()) {
        // The handler copies kind. The helper itself captures by reference, which is fine while
        // the menu is built, but a handler runs after this function has returned and must not
        // refer to its locals.
        item(menu, caption, name, [this, kind] { Tools.PickObjectColourClick(kind); });
    };
    // These entries have no name, so the caption, such as "Line Width 2", is the key. The same
    // captions recur in several submenus without clashing, because ApplyMenuState handles one menu
    // at a time.
    const auto lineWidths = [&](QMenu* menu, int32_t kind) {
        for (int32_t width : {1, 2, 4})
            item(menu, QString("Line Width %1").arg(width), "", [this, kind, width] { Tools.ChangeLineWidthClick(kind, width); });
    };
    // Two entries that each set a definite value, not one that toggles, so the result does not
    // depend on how the selected objects are filled now.
    const auto fill = [&](QMenu* menu, int32_t kind) {
        item(menu, "Filled", "", [this, kind] { Tools.FilledClick(kind, true); });
        item(menu, "Not Filled", "", [this, kind] { Tools.FilledClick(kind, false); });
    };
    // Goes to the form's own RegenerateObject, not to Tools.
    const auto regenerate = [&](QMenu* menu, int32_t kind) {
        item(menu, "Regenerate Anti-Aliasing", "", [this, kind] { RegenerateObject(kind); });
    };

    QMenu* pencil = submenu(PicturePopupMenu, "Edit Pencil Object", "EditPencilObject1", &EditPencilObject1Click);
    item(pencil, "Edit Pencil Object Points", "EditPencilObjectPoints1", [this] { Tools.EditPencilObjectPoints1Click(); });
    pickColour(pencil, "Pick Pencil Object Colour", DisplayType::PencilObject);

    QMenu* line = submenu(PicturePopupMenu, "Edit Line", "EditLine1", &EditLine1Click);
    item(line, "Move Start Point", "MoveStartPoint1",
         [this] { Tools.MoveLineEndPointClick(::ToolMode::MoveLineStart); });
    item(line, "Move End Point", "MoveEndPoint1", [this] { Tools.MoveLineEndPointClick(::ToolMode::MoveLineEnd); });
    pickColour(line, "Pick Line Colour", DisplayType::Line);
    lineWidths(line, DisplayType::Line);
    regenerate(line, DisplayType::Line);

    QMenu* polyline = submenu(PicturePopupMenu, "Edit Polyline", "EditPolyLine1", &EditPolyLine1Click);
    // The free-form submenu has the same caption under the name MovePoints2; the digit keeps the
    // two names distinct, as with ChangeSize1 and ChangeSize2.
    item(polyline, "Move Points", "MovePoints1", [this] { Tools.MovePolyLinePoints(); });
    pickColour(polyline, "Pick Polyline Colour", DisplayType::PolyLine);
    lineWidths(polyline, DisplayType::PolyLine);
    regenerate(polyline, DisplayType::PolyLine);

    // No state function: the entries inside stay as made, while the submenu's own entry can still
    // be set through its name when the whole menu opens.
    QMenu* floodFill = submenu(PicturePopupMenu, "Edit Flood Fill", "EditFloodFill", nullptr);
    // The one use of pickColour with a name. It differs from the name of the submenu around it
    // only by the final 1.
    pickColour(floodFill, "Pick Flood Fill Colour", DisplayType::FloodFill, "EditFloodFill1");
    item(floodFill, "Regenerate Flood Fill", "RegenerateFloodFill1", [this] { RegenerateFloodFill1Click(); });

    QMenu* text = submenu(PicturePopupMenu, "Edit Text", "EditText1", &EditText1Click);
    item(text, "Change Text", "ChangeText1", [this] { ChangeText1Click(); });
    item(text, "Rotate Text, Typed Entry", "RotateText1", [this] { RotateText1Click(); });
    item(text, "Change Font", "ChangeFont1", [this] { Tools.ChangeFont1Click(); });
    pickColour(text, "Pick Text Colour", DisplayType::Text);
    regenerate(text, DisplayType::Text);

    QMenu* rectangle = submenu(PicturePopupMenu, "Edit Rectangle", "EditRectangle1", &EditRectangle1Click);
    item(rectangle, "Change Size", "ChangeSize1", [this] { Tools.ChangeRectangleSizeClick(); });
    pickColour(rectangle, "Pick Rectangle Colour", DisplayType::Rectangle);
    fill(rectangle, DisplayType::Rectangle);
    lineWidths(rectangle, DisplayType::Rectangle);
    regenerate(rectangle, DisplayType::Rectangle);

    QMenu* ellipse = submenu(PicturePopupMenu, "Edit Ellipse/Circle", "EditEllipseCircle1", &EditEllipseCircle1Click);
    item(ellipse, "Change Size", "ChangeSize2", [this] { Tools.ChangeEllipseSizeClick(); });
    pickColour(ellipse, "Pick Ellipse/Circle Colour", DisplayType::Circle);
    fill(ellipse, DisplayType::Circle);
    lineWidths(ellipse, DisplayType::Circle);
    regenerate(ellipse, DisplayType::Circle);

    QMenu* freeForm = submenu(PicturePopupMenu, "Edit Free-Form Shape", "EditFreeFormShape1", &EditFreeFormShape1Click);
    item(freeForm, "Move Points", "MovePoints2", [this] { Tools.MoveFreeFormPoints(); });
    pickColour(freeForm, "Pick Free-Form Shape Colour", DisplayType::FreeForm);
    fill(freeForm, DisplayType::FreeForm);
    lineWidths(freeForm, DisplayType::FreeForm);
    regenerate(freeForm, DisplayType::FreeForm);

    // Items without a name of their own are keyed by their captions.
    QMenu* back = submenu(PicturePopupMenu, "Edit Back Stitches", "EditBackStitches1", &EditBackStitches1Click);
    pickColour(back, "Pick Back Stitch Colour", DisplayType::BackStitch);
    // Unnamed, so its key is "Move Start Point", whereas the entry with the same caption under
    // Edit Line is keyed by MoveStartPoint1.
    item(back, "Move Start Point", "", [this] { Tools.MoveBackStitchEndPointClick(::ToolMode::MoveBackStitchStart); });
    item(back, "Move End Point", "", [this] { Tools.MoveBackStitchEndPointClick(::ToolMode::MoveBackStitchEnd); });
    item(back, "Move Ends to Whole Numbers", "", [this] { Tools.MoveEndstoWholeNumbers1Click(); });
    item(back, "Create Speciality Stitch Library Item", "CreateSpeciality1", [this] { CreateSpeciality1Click(); });
    // Gives "Stitch with 1 Thread", then "Stitch with 2 Threads" up to 6. The captions are also
    // the keys, so the singular form counts in the state table too.
    for (int32_t threads = 1; threads <= 6; ++threads)
        item(back, threads == 1 ? QString("Stitch with 1 Thread") : QString("Stitch with %1 Threads").arg(threads), "",
             [this, threads] { Tools.Uses1Thread1Click(threads); });
    item(back, "Edit End Points", "", [this] { Tools.TypedEntryofEndPoints1Click(); });

    // Null is passed because this state function takes a flag instead of the model and does not
    // fit the helper's parameter. The connection below does the same job and asks the stitch
    // library afresh at each opening.
    QMenu* speciality = submenu(PicturePopupMenu, "Edit Speciality Stitches", "EditSpecialityStitches1", nullptr);
    connect(speciality, &QMenu::aboutToShow, this, [this, speciality] {
        ApplyMenuState(speciality, EditSpecialityStitches1Click(StitchLibrary.DefaultStitchColoursAvailable()));
    });
    pickColour(speciality, "Pick Stitch Colour", DisplayType::SpecialityStitch);
    item(speciality, "Use Default Stitch Colour", "UseDefaultStitchColour1", [this] { UseDefaultStitchColour1Click(); });
    speciality->addSeparator();
    item(speciality, "Explode into Back Stitches", "Explode1", [this] { Explode1Click(); });

    item(PicturePopupMenu, "Edit Erase Object", "EditEraseItem1", [this] { Tools.EditEraseItem1Click(); });

    separator(PicturePopupMenu, "BlockEditSeparator");
    QMenu* blocks = submenu(PicturePopupMenu, "Edit Blocks", "EditBlock2", &EditBlocksMenuStates);
    item(blocks, "Linear Array", "LinearArray1", [this] { Tools.LinearArray1Click(); });
    item(blocks, "Add to Block Library", "AddtoBlockLibrary1", [this] { AddtoBlockLibrary1Click(); });
    // Angles are in tenths of a degree and run anticlockwise: 900 is 90 degrees, and 90 degrees
    // clockwise is given as 2700, that is 270 anticlockwise.
    item(blocks, "Rotate Block 90 Degrees  Anticlockwise", "RotateBlock90", [this] { Tools.RotateBlock90Click(900); });
    item(blocks, "Rotate Block 180 Degrees", "RotateBlock180", [this] { Tools.RotateBlock90Click(1800); });
    item(blocks, "Rotate Block 90 Degrees Clockwise", "RotateBlock270", [this] { Tools.RotateBlock90Click(2700); });
    using Edge = EditorTools::BlockEdge;
    // Vertical and Horizontal in the names describe the mirror line: the right and left edges are
    // vertical, the bottom and top edges horizontal.
    item(blocks, "Copy Mirror About Right Edge", "MirrorVertical", [this] { Tools.MirrorBlockClick(Edge::Right); });
    item(blocks, "Copy Mirror About Bottom Edge", "MirrorHorizontal", [this] { Tools.MirrorBlockClick(Edge::Bottom); });
    item(blocks, "Copy Mirror About Left Edge", "MirrorVertical2", [this] { Tools.MirrorBlockClick(Edge::Left); });
    item(blocks, "Copy Mirror About Top Edge", "MirrorHorizontal2", [this] { Tools.MirrorBlockClick(Edge::Top); });
    item(PicturePopupMenu, "Edit Block", "EditBlock1", [this] { Tools.EditBlockClick(); });
    // The current operation is cancelled and the tool buttons released before the links change, so
    // no half-finished operation carries on over blocks that have just been altered. The redraw
    // comes last, to show the result.
    item(PicturePopupMenu, "Break Link", "BreakLink1", [this] {
        CancelCurrentOperation();
        ReleaseToolButtons();
        BreakSelectedBlockLinks(*this);
        RedrawImage();
    });
    item(PicturePopupMenu, "Link Blocks", "LinkBlocks1", [this] {
        LinkSelectedBlocks(*this);
        RedrawImage();
    });

    // Covers the top-level entries only, since ApplyMenuState does not descend into submenus;
    // those refresh themselves when they open in turn.
    connect(PicturePopupMenu, &QMenu::aboutToShow, this,
            [this] { ApplyMenuState(PicturePopupMenu, PicturePopupMenuStates(*this)); });
}
