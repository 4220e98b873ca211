#pragma once
// Menus taller than the screen scroll, one column high as the screen.

namespace platform {

// A menu of more items than the screen holds (the image editor's Drawing
// Tools on a small screen scaled to 150 %) stays one column as high as the
// screen's room, with arrows at its ends and the wheel to scroll it, and the
// item the arrow keys reach scrolls into sight. Left to itself the toolkit
// folds such a menu into columns, and may lay an item past a column's end,
// out of sight and out of the mouse's reach. Sets the application's style:
// called once, before any window is made.
void ScrollMenusTallerThanTheScreen();

}   // namespace platform
