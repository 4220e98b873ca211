#pragma once
// "Set Default Symbols for All Charts": edits a working copy of the default
// symbol map. Two clicks exchange the symbols of two positions (pick up, then
// drop, in either of the two identical lists); font characters can be added
// and deleted; Factory Reset gives the 602 built-in shapes in their own order;
// every step can be undone one by one.
#include "symbols/SymbolOrderForm.h"
#include "common/SymbolRecords.h"
#include "platform/Canvas.h"
#include <cstdint>
#include <vector>

class OwnerDrawList;
class QToolButton;

class TSetDefaultSymbolsForm : public SymbolOrderForm {
    Q_OBJECT
public:
    explicit TSetDefaultSymbolsForm(QWidget* owner);

    // Appends one item per position of Symbols, its text the position's number,
    // to both lists (which are not emptied first).
    void FillSymbolLists();

    // ---- Handlers
    void SymbolListDrawItem(OwnerDrawList* list, platform::Canvas& canvas, int index, const QRect& rect);
    void SymbolListMouseDown(OwnerDrawList* list, QPoint point);
    void UndoButtonClick() override;
    void ResetButtonClick() override;
    void AddSymbolsButtonClick();
    void DeleteSymbolsButtonClick();

    std::vector<symboltoglyphxref> Symbols;   // the working map

    // ---- Controls
    OwnerDrawList *LeftSymbolList = nullptr, *RightSymbolList = nullptr;
    QToolButton *AddSymbolsButton = nullptr, *DeleteSymbolsButton = nullptr;

private:
    // The lists show the working map: repainted when they hold as many items
    // as it has entries, else filled again.
    void RefreshLists();
};
