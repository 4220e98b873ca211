#pragma once
// What the editor's menus show each time one opens: which items are visible,
// enabled and ticked, captions and pictures that follow the settings. Each
// function gives the items of one menu or submenu, keyed by the item's
// component name (by its caption where the item has no name of its own);
// items it does not name are left as they are. The window applies them to
// its actions.
#include "common/ChartRecords.h"
#include <map>
#include <optional>
#include <string>

class EditorModel;
class EditorTools;
class ToolHost;

struct MenuItemState {
    std::optional<bool> Visible;
    std::optional<bool> Enabled;
    std::optional<bool> Checked;
    std::optional<int> ImageIndex;          // the picture from the editor's image list
    std::optional<std::string> Caption;
};
using MenuState = std::map<std::string, MenuItemState>;

// The object pop-up menu.
MenuState PicturePopupMenuStates(const EditorModel& model);

// Submenus of the pop-up menu's object items.
MenuState EditPencilObject1Click(const EditorModel& model);
MenuState EditLine1Click(const EditorModel& model);
MenuState EditBlocksMenuStates(const EditorModel& model);
MenuState EditRectangle1Click(const EditorModel& model);
MenuState EditEllipseCircle1Click(const EditorModel& model);
MenuState EditPolyLine1Click(const EditorModel& model);
MenuState EditFreeFormShape1Click(const EditorModel& model);
MenuState EditBackStitches1Click(const EditorModel& model);
MenuState EditText1Click(const EditorModel& model);
// `stitchColoursAvailable`: the library's own colours may be used.
MenuState EditSpecialityStitches1Click(bool stitchColoursAvailable);

// The Select and Deselect submenus of the Edit menu, and Show, Hide, Select
// and Deselect of the View menu.
MenuState EditSelectMenuStates(const EditorModel& model);
MenuState EditDeselectMenuStates(const EditorModel& model);
MenuState ShowMenuStates(const EditorModel& model);
MenuState HideMenuStates(const EditorModel& model);
MenuState ViewSelectMenuStates(const EditorModel& model);
MenuState ViewDeselectMenuStates(const EditorModel& model);

// The Drawing Tools menu, its Line Width submenu, the Settings menu and its
// anti-aliasing and sampling submenus.
MenuState DrawingTools1Click(const EditorModel& model, const ToolHost& host);
MenuState LineWidth1Click(const ToolHost& host);
// `stitchColoursAvailable` and `useDefaultStitchColours` come from the
// speciality-stitch library.
MenuState SettingsMenuStates(const EditorModel& model, const EditorTools& tools, bool stitchColoursAvailable,
                             bool useDefaultStitchColours);
MenuState AntiAliasing1Click(const EditorModel& model);
MenuState SubspaceSampling1Click(const EditorModel& model);
