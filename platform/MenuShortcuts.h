#pragma once
// Menus that work out their items' enabling as they drop down do so also when
// one of their shortcuts is pressed.

namespace platform {

// A window's menus set their items' states as they open (Paste by the
// clipboard, Undo by the journal), and the clipboard changes outside the
// program: a shortcut pressed while the menu is closed would act on the state
// it had when it last opened. Watches every window of the application: a key
// that is the shortcut of an item of one of the window's menus first runs
// what that menu runs as it drops down.
void WorkOutMenusAtShortcuts();

} // namespace platform
