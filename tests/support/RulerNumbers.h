#pragma once
// The numbers of an editor's top ruler as the screen shows them.

class QWidget;

// The height, in the ruler's own pixels, of the ink of the smallest number
// along a top ruler, above its marks (the longest 10 pixels from its bottom
// edge): each number is a run of columns with ink, a few blank columns apart
// from the next. 0 when the ruler shows no number.
double SmallestTopRulerNumberHeight(QWidget* ruler);

// The height of the digits "0123456789" in the font the ruler's texts have.
int DesktopDigitHeight(const QWidget* ruler);
