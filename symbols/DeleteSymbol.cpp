/*
 * Turns the add dialog's grid round: a click marks a character the map already has, drawn in red,
 * and a second click takes the mark back.
 */
#include "symbols/DeleteSymbol.h"
#include "threads/PictureView.h"
#include <QLabel>

TDeleteSymbolForm::TDeleteSymbolForm(QWidget* owner) : TAddSymbolForm(owner)
{
    setWindowTitle("Delete Symbols");
    AddedSymbolsCaption->setText("Deleted Symbols");
    AddedSymbolsCaption->adjustSize();
    // The base constructor has run by now, so this assignment replaces any handler it put there.
    CharacterMap->OnMouseDown = [this](Qt::MouseButton b, int x, int y) { DeleteMouseDown(b, x, y); };
    HelpPage = "::/deletesymbol.html#start";
}

void TDeleteSymbolForm::DrawGlyphGrid()
{
    DrawGrid(0x0000FF);   // red
}

void TDeleteSymbolForm::DeleteMouseDown(Qt::MouseButton, int x, int y)
{
    const int32_t code = CodeAt(x, y);
    const std::string fontName = SelectedFont();
    if (code < 0 || fontName.empty())
        return;
    switch (GlyphState(code, fontName)) {
    case 1:   // a symbol of the map
        Choose(code, fontName);
        return;
    case 2:
        Unchoose(code, fontName);
        return;
    default:   // not a symbol of the map: nothing to delete
        return;
    }
}
