#pragma once
// "Set Chart Symbols used for this Chart": the key entries with their symbols
// on the left, the spare symbols that no key entry uses on the right. Clicking
// a spare symbol and then a key entry exchanges the two symbols; Sort gives
// every key entry a symbol automatically, heavy symbols to dark threads and
// light ones to light threads, and sorts the spare symbols by heaviness; every
// step can be undone. The lengths of the two symbol lists never change.
#include "symbols/SymbolOrderForm.h"
#include "common/Stitchstructures.h"
#include "platform/Canvas.h"
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class OwnerDrawList;
class QPushButton;

// One key entry while Sort runs.
struct threadbrightnesssort {
    int32_t Thread = 0;       // position of the key entry
    int32_t Brightness = 0;   // red + green + blue of its colour, 0..765
    int32_t Symbol = -1;      // position of its symbol in the combined list; -1 until it has one
    symboltoglyphxref Glyph;  // the symbol it receives
};

// One symbol while Sort runs.
struct symboldarknesssort {
    int32_t Symbol = 0;       // position in UsedSymbols followed by SpareSymbols
    int32_t Darkness = 0;     // black pixels of the symbol drawn black on white at 32 x 32
    symboltoglyphxref Glyph;
};

class TSetSymbolsForm : public SymbolOrderForm {
    Q_OBJECT
public:
    explicit TSetSymbolsForm(QWidget* owner);

    // Appends one item per key entry (the range title followed by the thread
    // number) to ThreadList and one blank item per spare symbol to SymbolList.
    void FillSymbolLists();
    // Item `index` of ThreadList as its row shows it: a title too long for
    // the row gives way ("…") before the thread number does.
    QString ShownThreadText(int index) const;

    // ---- Handlers
    void ThreadListDrawItem(platform::Canvas& canvas, int index, const QRect& rect);
    void ThreadListMouseDown(QPoint point);
    void SymbolListDrawItem(platform::Canvas& canvas, int index, const QRect& rect);
    void SymbolListMouseDown(QPoint point);
    void SortButtonClick();
    void UndoButtonClick() override;
    void ResetButtonClick() override;

    // The number of black pixels of a symbol drawn black on white in a cell
    // of 32 x 32 pixels, by which Sort weighs the symbols.
    static int32_t SymbolDarkness(const symboltoglyphxref& symbol);

    std::vector<DMCColourData> UsedThreads;
    QString RangeTitle;   // the range's short title, before every thread number
    std::vector<symboltoglyphxref> UsedSymbols;    // entry i: the symbol of key entry i
    std::vector<symboltoglyphxref> SpareSymbols;   // never empty
    // How Sort weighs a symbol; SymbolDarkness unless replaced.
    std::function<int32_t(const symboltoglyphxref&)> Darkness = SymbolDarkness;

    // ---- Controls
    OwnerDrawList *ThreadList = nullptr, *SymbolList = nullptr;
    QPushButton* SortButton = nullptr;

private:
    void EndPick();
    // Records the whole assignment as one undo step.
    void JournalAssignment();
    void RepaintLists();

    // The assignment the dialog was filled with, to which Reset returns.
    std::vector<symboltoglyphxref> openedUsed_, openedSpare_;
};
