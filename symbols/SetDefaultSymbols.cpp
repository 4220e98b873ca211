/*
 * Edits the map in Symbols, which both lists draw by position, through swaps, additions, deletions
 * and a reset. Each of these steps writes a marker with Action 0 to UndoJournal, followed by the
 * entries that reverse it. Undo plays the entries back, newest first, as far as the marker. The
 * order in which a step writes its entries therefore matters as much as their contents.
 */
#include "symbols/SetDefaultSymbols.h"
#include "symbols/AddSymbol.h"
#include "symbols/DeleteSymbol.h"
#include "symbols/OwnerDrawList.h"
#include "symbols/SymbolCells.h"
#include "symbols/SymbolDragCursor.h"
#include "symbols/SymbolMapFile.h"
#include "platform/Dialogs.h"
#include <QToolButton>
#include <algorithm>

namespace {

constexpr int32_t DefaultListBlack = 0x000000;
constexpr int32_t DefaultListWhite = 0xFFFFFF;
constexpr int ItemHeight = 32;

// Keeps the entries of Kind 1 in map order. The add and delete dialogs get this selection as
// ExistingSymbols, so entries of other kinds never count as present there.
std::vector<symboltoglyphxref> FontCharacters(const std::vector<symboltoglyphxref>& map)
{
    std::vector<symboltoglyphxref> characters;
    for (const symboltoglyphxref& s : map)
        if (s.Kind == 1)
            characters.push_back(s);
    return characters;
}

} // namespace

TSetDefaultSymbolsForm::TSetDefaultSymbolsForm(QWidget* owner)
    : SymbolOrderForm({"Set Default Symbols for All Charts", {435, 706}, "Symbol and Thread Number",
                       "Symbol and Thread Number", "symbolxrefformat.html#start"},
                      owner)
{
    // Takes the address of the list member, not its value: the function is built before the new
    // list has been assigned, and reads the pointer only when an item is drawn.
    auto draw = [this](OwnerDrawList** list) {
        return [this, list](platform::Canvas& c, int i, const QRect& r, bool) { SymbolListDrawItem(*list, c, i, r); };
    };
    LeftSymbolList = new OwnerDrawList(ItemHeight, draw(&LeftSymbolList), this);
    RightSymbolList = new OwnerDrawList(ItemHeight, draw(&RightSymbolList), this);
    for (OwnerDrawList* list : {LeftSymbolList, RightSymbolList})
        list->OnMouseDown = [this, list](Qt::MouseButton, QPoint p) { SymbolListMouseDown(list, p); };
    AddSymbolsButton = FlatButton(QStyle::SP_FileDialogNewFolder, "Add Symbols");
    DeleteSymbolsButton = FlatButton(QStyle::SP_TrashIcon, "Delete Symbols");
    CreateButtons("Factory Reset");
    LayOut(LeftSymbolList, RightSymbolList, {AddSymbolsButton, DeleteSymbolsButton, ResetButton, UndoButton}, {});

    connect(AddSymbolsButton, &QToolButton::clicked, this, [this] { AddSymbolsButtonClick(); });
    connect(DeleteSymbolsButton, &QToolButton::clicked, this, [this] { DeleteSymbolsButtonClick(); });
    FormCreate();
}

void TSetDefaultSymbolsForm::FillSymbolLists()
{
    for (size_t i = 0; i < Symbols.size(); ++i) {
        LeftSymbolList->addItem(QString::number(i));
        RightSymbolList->addItem(QString::number(i));
    }
}

void TSetDefaultSymbolsForm::SymbolListDrawItem(OwnerDrawList* list, platform::Canvas& canvas, int index,
                                                const QRect& rect)
{
    // The square at the left, as wide as the item is high, is left for the symbol: in an item 32
    // high the text area starts 32 pixels in.
    ItemText(canvas, rect.adjusted(rect.height(), 0, 0, 0), list->item(index)->text(), DefaultListBlack, list);
    if (index >= 0 && index < int(Symbols.size()))
        DrawSymbolCell(canvas, rect.left(), rect.top(), rect.height(), Symbols[size_t(index)], false, DefaultListBlack, DefaultListWhite);
}

// The first click picks a symbol up and the second drops it. Only positions in Symbols are
// remembered, not the list clicked, so a symbol can be picked up in one list and dropped in the
// other. A drop where there is no item ends the pick and changes nothing.
void TSetDefaultSymbolsForm::SymbolListMouseDown(OwnerDrawList* list, QPoint point)
{
    const int count = int(Symbols.size());
    if (!Dragging) {
        DragSource = list->ItemAt(point);
        if (DragSource >= 0 && DragSource < count) {
            Dragging = true;
            DragCursorHandle = DragCursorFromMask(SymbolCursorMask(Symbols[size_t(DragSource)], DefaultListBlack, DefaultListWhite));
            ShowDragCursor(true);
            return;
        }
        DragSource = -1;
        Dragging = false;
        ShowDragCursor(false);
        return;
    }
    // A symbol whose position has gone (deleted since the pick-up) stays picked up.
    if (DragSource < 0 || DragSource >= count)
        return;
    Dragging = false;
    const int target = list->ItemAt(point);
    if (target >= 0 && target < count) {
        // Both old symbols are recorded before the swap. Dropping position 5 on position 9 writes
        // the marker, then 9 with its old symbol, then 5 with its own. Actions 1 and 2 both refer
        // to Symbols here, and undo treats them alike.
        UndoJournal.push_back({0, 0, {}});
        UndoJournal.push_back({1, target, Symbols[size_t(target)]});
        UndoJournal.push_back({2, DragSource, Symbols[size_t(DragSource)]});
        std::swap(Symbols[size_t(target)], Symbols[size_t(DragSource)]);
        LeftSymbolList->Repaint();
        RightSymbolList->Repaint();
        UndoButton->setEnabled(true);
    }
    DragSource = -1;
    ShowDragCursor(false);
}

void TSetDefaultSymbolsForm::RefreshLists()
{
    // Item texts are just position numbers and symbols are looked up while drawing, so with an
    // equal count a repaint is enough, and the items themselves stay in place.
    if (LeftSymbolList->count() == int(Symbols.size())) {
        LeftSymbolList->Repaint();
        RightSymbolList->Repaint();
        return;
    }
    LeftSymbolList->clear();
    RightSymbolList->clear();
    FillSymbolLists();
}

void TSetDefaultSymbolsForm::UndoButtonClick()
{
    if (UndoJournal.empty())
        return;
    int i = int(UndoJournal.size()) - 1;
    // Newest entry first, because later entries may depend on the length or positions that earlier
    // ones left behind.
    for (; i >= 0 && UndoJournal[size_t(i)].Action != 0; --i) {
        const undolist& entry = UndoJournal[size_t(i)];
        if (entry.Action == 4) {
            // Sets the length: it cuts off added symbols, or restores the former length before the
            // entries of a reset are put back.
            Symbols.resize(size_t(std::max(entry.Index, 0)));
        } else if (entry.Action == 5) {
            const size_t at = size_t(std::clamp(entry.Index, 0, int(Symbols.size())));
            Symbols.insert(Symbols.begin() + std::ptrdiff_t(at), entry.Symbol);
        } else if (entry.Index >= 0 && entry.Index < int(Symbols.size())) {
            Symbols[size_t(entry.Index)] = entry.Symbol;
        }
    }
    // Drops the marker along with its entries: if the loop stops at 3, entries 0 to 2 remain.
    // Without a marker i ends at -1 and the journal is emptied.
    UndoJournal.resize(size_t(std::max(i, 0)));
    RefreshLists();
    UndoButton->setEnabled(!UndoJournal.empty());
}

void TSetDefaultSymbolsForm::ResetButtonClick()
{
    const int n = int(Symbols.size());
    UndoJournal.push_back({0, 0, {}});
    for (int i = 0; i < n; ++i)
        UndoJournal.push_back({1, i, Symbols[size_t(i)]});
    // Written last so that undo meets it first. A map of 610 symbols reset to 602 is first
    // lengthened to 610 again; only then do positions 602 to 609 exist for the entries above to
    // fill.
    UndoJournal.push_back({4, n, {}});
    Symbols = DefaultSymbolMap(602);
    RefreshLists();
    UndoButton->setEnabled(true);
}

void TSetDefaultSymbolsForm::AddSymbolsButtonClick()
{
    TAddSymbolForm add(this);
    add.ExistingSymbols = FontCharacters(Symbols);
    add.ShowGlyphGrid();
    if (platform::ShowModal(add) != platform::mrOk)
        return;
    const int n = int(Symbols.size());
    Symbols.insert(Symbols.end(), add.ChosenSymbols.begin(), add.ChosenSymbols.end());
    UndoJournal.push_back({0, 0, {}});
    // The old length is all undo needs, as new symbols go to the end: 602 symbols with 3 added
    // become 605, and undo cuts back to 602.
    UndoJournal.push_back({4, n, {}});
    UndoButton->setEnabled(true);
    LeftSymbolList->clear();
    RightSymbolList->clear();
    FillSymbolLists();
}

void TSetDefaultSymbolsForm::DeleteSymbolsButtonClick()
{
    TDeleteSymbolForm remove(this);
    remove.ExistingSymbols = FontCharacters(Symbols);
    remove.ShowGlyphGrid();
    if (platform::ShowModal(remove) != platform::mrOk)
        return;
    UndoJournal.push_back({0, 0, {}});
    for (const symboltoglyphxref& chosen : remove.ChosenSymbols) {
        const auto found = std::find_if(Symbols.begin(), Symbols.end(), [&](const symboltoglyphxref& s) {
            return s.Kind == 1 && s.Glyph == chosen.Glyph && s.FontName == chosen.FontName;
        });
        if (found == Symbols.end())
            continue;
        // The position is the one at this moment, after the deletions before it. Deleting
        // positions 3 and 7 in that order records 3 and 6; undo inserts at 6, then at 3, and the
        // old order is back.
        UndoJournal.push_back({5, int32_t(found - Symbols.begin()), *found});
        Symbols.erase(found);
    }
    UndoButton->setEnabled(true);
    LeftSymbolList->clear();
    RightSymbolList->clear();
    FillSymbolLists();
}
