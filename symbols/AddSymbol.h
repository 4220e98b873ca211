#pragma once
// "Add Symbols": offers the characters of any installed font as new chart
// symbols. The grid shows the 256 character codes of the selected font;
// characters that are already symbols of the opener's map are grey and cannot
// be chosen, chosen ones are silver and listed beside the grid. The opener
// appends ChosenSymbols to its map after OK.
#include "common/SymbolRecords.h"
#include "platform/Canvas.h"
#include <QDialog>
#include <string>
#include <vector>

class OwnerDrawCombo;
class OwnerDrawList;
class PictureView;
class QLabel;
class QPushButton;

class TAddSymbolForm : public QDialog {
    Q_OBJECT
public:
    explicit TAddSymbolForm(QWidget* owner);

    // Draws the grid of the selected font; the opener calls it once it has
    // filled ExistingSymbols.
    void ShowGlyphGrid();

    // The grid of the selected font: 16 x 16 cells of 32 pixels.
    virtual void DrawGlyphGrid();
    // 2: the character is chosen; 1: it is already in the map; 0 otherwise.
    // The font name compares exactly; the kind is not compared.
    virtual int32_t GlyphState(int32_t code, const std::string& fontName) const;

    // ---- Handlers
    void FontListDrawItem(platform::Canvas& canvas, int index, const QRect& rect, bool selected);
    void FontListChange();
    void CharacterMapMouseDown(Qt::MouseButton button, int x, int y);
    void AddedSymbolsDrawItem(platform::Canvas& canvas, int index, const QRect& rect, bool selected);
    void AddedSymbolsClick();
    void HelpButtonClick();

    // The name of the selected font; empty while none is selected.
    std::string SelectedFont() const;
    // The character code of the grid cell under a point of the grid; -1 on
    // the closing grid lines and outside the grid.
    static int32_t CodeAt(int x, int y);

    int32_t SampleWidth = 0;
    std::string SampleText;
    std::string HelpPage;
    std::vector<symboltoglyphxref> ExistingSymbols;
    std::vector<symboltoglyphxref> ChosenSymbols;

    // ---- Controls
    QLabel* FontListCaption = nullptr;
    OwnerDrawCombo* FontList = nullptr;
    PictureView* CharacterMap = nullptr;
    QLabel* AddedSymbolsCaption = nullptr;
    OwnerDrawList* AddedSymbolsList = nullptr;
    QPushButton *OKButton = nullptr, *HelpButton = nullptr, *CancelButton = nullptr;

    static constexpr int GridCell = 32;
    static constexpr int GridSide = 16 * GridCell + 1;   // 513: the closing lines included

protected:
    // Draws the grid with chosen characters filled in `chosenColour`.
    void DrawGrid(int32_t chosenColour);
    // Appends a character to the choice and to the chosen-symbol list.
    void Choose(int32_t code, const std::string& fontName);
    // Takes the first matching character out of the choice and one item out of the list.
    void Unchoose(int32_t code, const std::string& fontName);

private:
    void FormCreate();
};
