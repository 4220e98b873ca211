#pragma once
// "Delete Symbols": the character grid of the add dialog, in which only the
// font characters that are symbols of the opener's map (grey) can be chosen;
// chosen ones are red. The opener deletes ChosenSymbols from its map after OK.
#include "symbols/AddSymbol.h"

class TDeleteSymbolForm : public TAddSymbolForm {
    Q_OBJECT
public:
    explicit TDeleteSymbolForm(QWidget* owner);

    void DrawGlyphGrid() override;
    // The grid's mouse-down handler in place of the add dialog's.
    void DeleteMouseDown(Qt::MouseButton button, int x, int y);
};
