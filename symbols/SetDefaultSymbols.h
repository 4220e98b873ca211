#pragma once
// "Set Default Symbols for All Charts": edits a working copy of the default
// symbol map. Two clicks exchange the symbols of two positions (pick up, then
// drop, in either of the two identical lists); font characters can be added
// and deleted; Factory Reset gives the 602 built-in shapes in their own order;
// every step can be undone one by one.
#include "common/SymbolRecords.h"
#include "platform/Canvas.h"
#include <QCursor>
#include <QDialog>
#include <cstdint>
#include <vector>

class OwnerDrawList;
class QLabel;
class QPushButton;
class QToolButton;

class TSetDefaultSymbolsForm : public QDialog {
    Q_OBJECT
public:
    explicit TSetDefaultSymbolsForm(QWidget* owner);

    // Appends one item per position of Symbols, its text the position's number,
    // to both lists (which are not emptied first).
    void FillSymbolLists();

    // ---- Handlers
    void ListBox1DrawItem(OwnerDrawList* list, platform::Canvas& canvas, int index, const QRect& rect);
    void ListBox1MouseDown(OwnerDrawList* list, QPoint point);
    void UndoButtonClick();
    void ResetButtonClick();
    void AddSymbolButton1Click();
    void DeleteSymbolButton2Click();
    void HelpButtonClick();

    std::vector<symboltoglyphxref> Symbols;   // the working map
    std::vector<undolist> UndoJournal;
    bool Dragging = false;
    int32_t DragSource = -1;
    int16_t DragCursor = 10;
    QCursor DragCursorHandle;

    // ---- Controls
    QLabel *Label1 = nullptr, *Label2 = nullptr;
    OwnerDrawList *ListBox1 = nullptr, *ListBox2 = nullptr;
    QToolButton *AddSymbolButton1 = nullptr, *DeleteSymbolButton2 = nullptr, *ResetButton = nullptr,
                *UndoButton = nullptr;
    QPushButton *OKButton = nullptr, *CancelButton = nullptr, *HelpButton = nullptr;

private:
    void FormCreate();
    // The lists show the working map: repainted when they hold as many items
    // as it has entries, else filled again.
    void RefreshLists();
    // The drag cursor over both lists and the dialog, or the default cursor.
    void ShowDragCursor(bool shown);
};
