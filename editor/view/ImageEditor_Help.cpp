// The image editor's help pages (F1 by help context, the "What's This?" menu
// of the tool buttons, the Help menu) and the undo hints and Edit menu state.
#include "editor/view/ImageEditor.h"
#include "editor/tools/SelectionQueries.h"
#include "platform/AppFolder.h"
#include "platform/Ansi.h"
#include "platform/Clipboard.h"
#include "platform/Shell.h"
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QMenu>
#include <QToolButton>
#include <algorithm>
#include <iterator>

namespace {

// The page may carry an anchor, as in "imageeditor.html#Undo". It follows "::/" directly, so it
// must be given without a leading slash.
QString HelpLink(const QString& page)
{
    return "mk:@MSITStore:" + QDir::toNativeSeparators(platform::ApplicationFolder()) + "\\BackStitch.chm::/" + page;
}

// Indexed by help context minus 11001. The 33 entries cover contexts 11001 to 11033, so an entry
// added, removed or moved here also shifts the contexts after it and the range tested in
// HelpPageFor.
const char* const EditorAnchors[] = {
    "start",        "PencilTool", "ColourPicker", "LineTool",     "PolyLineTool", "FloodFillTool",
    "ReplaceColourTool", "DrawingTools", "TextTools", "TextTool",   "FontPicker",   "TextHeight",
    "ShapeTools",   "Rectangle",  "Circle",       "FreeForm",     "BackStitchTool", "SpecialityStitchTool",
    "LineWidth",    "FillSetting", "EditingTools", "Undo",        "Select",       "EraseTool",
    "BlockTool",    "ZoomTools",  "ZoomIn",       "ZoomOut",      "ZoomOneToOne", "Pan",
    "Collapse",     "MirrorArea", "BlockLibrary"};

// Indexed by help context minus 11101, for contexts 11101 to 11119. These are whole page names,
// since some topics lie outside imageeditor.html.
const char* const MenuPages[] = {"imageeditor.html#FileMenu",          "imageeditor.html#EditMenu",
                                 "imageeditor.html#editcopychart",     "imageeditor.html#editpaste",
                                 "imageeditor.html#editselect",        "imageeditor.html#viewblendpalette",
                                 "imageeditor.html#viewbringtofront",  "imageeditor.html#viewshow",
                                 "imageeditor.html#viewcountcolours",  "mockup.html#start",
                                 "imageeditor.html#SettingsMenu",      "imageeditor.html#diagonals",
                                 "imageeditor.html#FillSetting",       "imageeditor.html#settingsantialias",
                                 "changeimagesize.html#start",         "imageeditor.html#createspecialitystitch",
                                 "imageeditor.html#specialitystitch",  "imageeditor.html#HelpMenu",
                                 "imageeditor.html#SaveProject"};

// The "What's This?" anchors by Tag, and the tool buttons whose hint shows each item.
const char* const WhatsThis[][2] = {
    {"PencilTool", "PixelEditButton"},   {"ColourPicker", "EyedropperButton"}, {"LineTool", "LineButton"},
    {"PolyLineTool", "PolyLineButton"},  {"FloodFillTool", "FloodFillButton"}, {"TextTool", "TextButton"},
    {"FontPicker", "FontButton"},        {"TextHeight", ""},                   {"Rectangle", "RectangleButton"},
    {"Circle", "CircleButton"},          {"FreeForm", "FreeFormButton"},       {"LineWidth", "LineWidth1Button"},
    {"FillSetting", "FillShapeButton"},  {"Undo", "UndoButton"},               {"Select", "SelectButton"},
    {"EraseTool", "EraseButton"},        {"BlockTool", "BlockButton"},         {"ZoomIn", "ZoomInButton"},
    {"ZoomOut", "ZoomOutButton"},        {"ZoomOneToOne", "Zoom1to1Button"},   {"ReplaceColourTool", "ReplaceColourButton"},
    {"Pan", "PanButton"},                {"SpecialityStitchTool", "SpecialityStitchButton"},
    {"BlockLibrary", "InsertBlockLibraryButton"}, {"BackStitchTool", "BackStitchButton"},
    {"SelectSpecialityStitch", "SelectStitchButton"}, {"SelectBlockLibraryItem", "SelectBlockLibraryButton"}};
// Taken from the table itself, so the range test in WhatsThisAnchor follows when rows are added.
constexpr int WhatsThisItems = int(std::size(WhatsThis));

} // namespace

// Two separate context ranges map to the two tables, and a context outside both gets the editor's
// general page. Context 11004 gives index 3 and so "imageeditor.html#LineTool"; 11110 gives index
// 9, "mockup.html#start".
QString TImageEditorForm::HelpPageFor(int32_t context)
{
    if (context >= 11001 && context <= 11033)
        return QString("imageeditor.html#") + EditorAnchors[context - 11001];
    if (context >= 11101 && context <= 11119)
        return MenuPages[context - 11101];
    return "imageeditor.html#Start";
}

// The tag is a row number in WhatsThis. A tag outside the table, negative ones included, falls
// back to the "start" anchor.
QString TImageEditorForm::WhatsThisAnchor(int32_t tag)
{
    return tag >= 0 && tag < WhatsThisItems ? WhatsThis[tag][0] : "start";
}

bool TImageEditorForm::FormHelp(int32_t context)
{
    platform::OpenDocument(HelpLink(HelpPageFor(context)));
    return false;
}

void TImageEditorForm::PointHelpClick(int32_t tag)
{
    platform::OpenDocument(HelpLink("imageeditor.html#" + WhatsThisAnchor(tag)));
}

// Shows the menu items that belong to the clicked control and hides the rest. Each action's Tag
// property is its row in WhatsThis, so the order of that table and the tags of the menu have to
// agree.
void TImageEditorForm::WhatsThisMenuPopup(const QWidget* clicked)
{
    // The item is the one of the control that was right-clicked, whatever
    // hint the status bar shows by then: the window manager may have moved
    // the pointer's hint on as the menu opens.
    const QList<QAction*> items = WhatsThisMenu->actions();
    for (QAction* item : items) {
        const int tag = item->property("Tag").toInt();
        // An item stays hidden unless a control claims it, which also covers a button name that
        // ToolButton does not find.
        bool visible = false;
        // Row 7, TextHeight, belongs to a combo box and not to a tool button, which is why its
        // button name in the table is empty.
        if (tag == 7) {
            visible = clicked == FontHeightComboBox;
        } else if (tag == 11) {
            // The three line width buttons share the one LineWidth item. The table can name just
            // the first of them, so row 11 is tested against the three names here.
            for (const char* name : {"LineWidth1Button", "LineWidth2Button", "LineWidth4Button"})
                visible = visible || clicked == ToolButton(name);
        } else if (QToolButton* button = ToolButton(WhatsThis[tag][1])) {
            visible = clicked == button;
        }
        item->setVisible(visible);
    }
}

void TImageEditorForm::UndoButtonMouseMove()
{
    // GetLastUndoTitle reports an empty undo list by a fixed sentence and not by an empty string.
    // The comparison here and the one in EditMenuPopup must match that sentence to the letter.
    const std::string title = GetLastUndoTitle();
    const QString hint = title == "No Undo's Available" ? platform::FromAnsi(title)
                                                         : "Undo '" + platform::FromAnsi(title) + "'";
    SetHint(ToolButton("UndoButton"), hint);
}

// Brings the Edit menu's texts and enabled states up to date from the undo list, the drawing, the
// selection and the clipboard. Nothing is carried over from the last time it ran.
void TImageEditorForm::EditMenuPopup()
{
    const std::string title = GetLastUndoTitle();
    if (title == "No Undo's Available") {
        UndoItem->setText("Undo: " + platform::FromAnsi(title));
        UndoItem->setEnabled(false);
    } else {
        UndoItem->setText("Undo '" + platform::FromAnsi(title) + "'");
        UndoItem->setEnabled(true);
    }
    // Selecting needs something to select, so an empty drawing disables it.
    EditSelectItem->setEnabled(!DisplayList.empty());
    const bool selected =
        std::any_of(DisplayList.begin(), DisplayList.end(), [](const displaylist& e) { return e.Selected; });
    // Mirror Copy and Rotate leave speciality stitches as they are: as in the
    // pop-up menu, a selection of nothing else gives them nothing to do.
    const bool turnable = selected && !SelectionIsSpecialityStitchesOnly(*this);
    // The two commands are told apart by object name, so renaming Mirror2 or Rotate2 in the menu
    // would give them the plain selection rule.
    for (QAction* item : SelectionItems)
        item->setEnabled(item->objectName() == "Mirror2" || item->objectName() == "Rotate2" ? turnable : selected);
    CopyBlendPalette1->setVisible(BlendPalettePicture->isVisible());
    // The clipboard is asked once, and both paste commands follow the one answer.
    const bool bitmap = platform::ClipboardHasBitmap();
    PasteAsBackgroundImage1->setEnabled(bitmap);
    PasteAsBlock1->setEnabled(bitmap);
}
