#pragma once
// The desktop's font size as the windows meet it: set as the application's
// font, or by a style sheet (which reaches every widget, overriding the fonts
// the forms set themselves).
#include <functional>
#include <initializer_list>

class QFont;

// Sets the font of `points` on `base` as the application's font, or by a style sheet.
void SetDesktopFont(const QFont& base, int points, bool styleSheet);

// Runs `check` at each size, set both ways, and puts the application's font
// and style sheet back after each.
void ForEachDesktopFont(std::initializer_list<int> points, const std::function<void(int points, bool styleSheet)>& check);
