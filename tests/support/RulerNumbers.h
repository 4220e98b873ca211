#pragma once
// The numbers of an editor's top ruler as the screen shows them.

class QWidget;

// The height, in the ruler's own pixels, of the ink of the numbers along a
// top ruler: the rows above its marks (the longest 10 pixels from its bottom
// edge) that hold dark pixels.
double TopRulerNumberHeight(QWidget* ruler);

// The height of the digits "0123456789" in the font the ruler's texts have.
int DesktopDigitHeight(const QWidget* ruler);
