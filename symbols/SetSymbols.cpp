/*
 * Assigns symbols to the thread colours of a chart. UsedSymbols runs parallel to UsedThreads,
 * SpareSymbols holds the rest, and the two lists draw from these vectors by position. A spare
 * symbol is picked up in one list and exchanged with a thread's symbol in the other, or Sort deals
 * out all symbols by darkness. Each change first writes a marker and the old symbols to
 * UndoJournal, which Undo plays back to the latest marker; Reset is recorded the same way and can
 * itself be undone.
 */
#include "symbols/SetSymbols.h"
#include "platform/Ansi.h"
#include "platform/Cursors.h"
#include "platform/NameDirection.h"
#include "platform/PathText.h"
#include "symbols/OwnerDrawList.h"
#include "symbols/SymbolCells.h"
#include "symbols/SymbolDragCursor.h"
#include "threads/ColourMaths.h"
#include <QFontMetrics>
#include <QGridLayout>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>

namespace {

constexpr int32_t ListBlack = 0x000000;
constexpr int32_t ListWhite = 0xFFFFFF;

} // namespace

TSetSymbolsForm::TSetSymbolsForm(QWidget* owner)
    : SymbolOrderForm({"Set Chart Symbols used for this Chart", {525, 671}, "Used Thread Colours and Symbols",
                       "Unused Symbols", "setsymbols.html#start"},
                      owner)
{
    ThreadList = new OwnerDrawList(
        24, [this](platform::Canvas& c, int i, const QRect& r, bool) { ThreadListDrawItem(c, i, r); }, this);
    SymbolList = new OwnerDrawList(
        32, [this](platform::Canvas& c, int i, const QRect& r, bool) { SymbolListDrawItem(c, i, r); }, this);
    SymbolList->setToolTip("Click on the symbol you want, then click on the thread colour.");
    SymbolList->setFixedWidth(150);
    ThreadList->OnMouseDown = [this](Qt::MouseButton, QPoint p) { ThreadListMouseDown(p); };
    SymbolList->OnMouseDown = [this](Qt::MouseButton, QPoint p) { SymbolListMouseDown(p); };
    SortButton = new QPushButton("Sort", this);
    SortButton->setToolTip("Sort Light Symbols to light colours. Sorts unused Symbols too.");
    CreateButtons("Back to the symbols this chart had");
    LayOut(ThreadList, SymbolList, {}, {SortButton, ResetButton, UndoButton})->setColumnStretch(0, 1);

    connect(SortButton, &QPushButton::clicked, this, [this] { SortButtonClick(); });
    FormCreate();
}

void TSetSymbolsForm::FillSymbolLists()
{
    for (const DMCColourData& thread : UsedThreads) {
        ThreadList->addItem(platform::TitleBeforeNumber(RangeTitle) + platform::Isolated(platform::TextFromStored(thread.Number)));
        // A row too narrow for a long title shows it shortened: the tip has it whole.
        ThreadList->item(ThreadList->count() - 1)->setToolTip(ThreadList->item(ThreadList->count() - 1)->text());
    }
    for (size_t i = 0; i < SpareSymbols.size(); ++i)
        SymbolList->addItem(" ");
    // Reset goes back to these copies, so the vectors must be filled before this call, and a later
    // call would move the point Reset returns to.
    openedUsed_ = UsedSymbols;
    openedSpare_ = SpareSymbols;
}

QString TSetSymbolsForm::ShownThreadText(int index) const
{
    const QFontMetrics metrics(ThreadList->font());
    // The row's colour swatch and the blanks ItemText puts before the text take their room first.
    const QRect row = ThreadList->visualItemRect(ThreadList->item(index));
    // In a row 300 wide and 24 high, with blanks 8 wide, 268 pixels remain for the text. A very
    // narrow row would give a negative number, hence the lower limit of 0 below.
    const int room = row.width() - row.height() - metrics.horizontalAdvance("  ");
    return platform::ElidedNameFirst(ThreadList->item(index)->text(), platform::Isolated(RangeTitle), metrics,
                                     std::max(room, 0));
}

void TSetSymbolsForm::ThreadListDrawItem(platform::Canvas& canvas, int index, const QRect& rect)
{
    if (index < 0 || index >= int(UsedThreads.size()))
        return;
    const DMCColourData& thread = UsedThreads[size_t(index)];
    const QRect text = rect.adjusted(rect.height(), 0, 0, 0);
    canvas.SetBrushColour(thread.Colour);
    // QRect's right() and bottom() name the last pixel inside, so 1 is added to get the edge
    // beyond it.
    canvas.FillRect(text.left(), text.top(), text.right() + 1, text.bottom() + 1);
    ItemText(canvas, text, ShownThreadText(index), TextColourOn(thread.Colour, thread.Dark), ThreadList);
    if (index < int(UsedSymbols.size()))
        DrawSymbolCell(canvas, rect.left(), rect.top(), rect.height(), UsedSymbols[size_t(index)], false, ListBlack, ListWhite);
    canvas.brush.Style = platform::BrushStyle::Solid;
}

void TSetSymbolsForm::SymbolListDrawItem(platform::Canvas& canvas, int index, const QRect& rect)
{
    if (index < 0 || index >= int(SpareSymbols.size()))
        return;
    ItemText(canvas, rect.adjusted(rect.height(), 0, 0, 0), SymbolList->item(index)->text(), ListBlack, SymbolList);
    DrawSymbolCell(canvas, rect.left(), rect.top(), rect.height(), SpareSymbols[size_t(index)], false, ListBlack, ListWhite);
    canvas.brush.Style = platform::BrushStyle::Solid;
}

// Returns to the state with nothing picked up. Source, flag and cursor change together here, so
// that no later click acts on an old position.
void TSetSymbolsForm::EndPick()
{
    DragSource = -1;
    Dragging = false;
    ShowDragCursor(false);
}

void TSetSymbolsForm::SymbolListMouseDown(QPoint point)
{
    // Each click here starts a new pick, so clicking another spare symbol replaces the one
    // carried, and clicking below the last item puts it down.
    DragSource = SymbolList->ItemAt(point);
    if (DragSource < 0 || DragSource >= int(SpareSymbols.size())) {
        EndPick();
        return;
    }
    Dragging = true;
    // A shape is carried as a dark square with its strokes light; a character
    // as dark strokes.
    const symboltoglyphxref& symbol = SpareSymbols[size_t(DragSource)];
    DragCursorHandle = DragCursorFromMask(symbol.Kind == 1 ? SymbolCursorMask(symbol, ListBlack, ListWhite)
                                                         : SymbolCursorMask(symbol, ListWhite, ListBlack));
    ShowDragCursor(true);
}

void TSetSymbolsForm::ThreadListMouseDown(QPoint point)
{
    if (!Dragging || DragSource < 0 || DragSource >= int(SpareSymbols.size()))
        return;
    Dragging = false;
    const int t = ThreadList->ItemAt(point);
    // The thread list is filled from UsedThreads, which may be longer than UsedSymbols, so the
    // position is checked against both.
    if (t >= 0 && t < int(UsedThreads.size()) && t < int(UsedSymbols.size())) {
        UndoJournal.push_back({0, 0, {}});
        // Action 1 refers to UsedSymbols and action 2 to SpareSymbols. Both entries must be
        // written before the swap, while the old symbols are still in place.
        UndoJournal.push_back({1, t, UsedSymbols[size_t(t)]});
        UndoJournal.push_back({2, DragSource, SpareSymbols[size_t(DragSource)]});
        std::swap(UsedSymbols[size_t(t)], SpareSymbols[size_t(DragSource)]);
        // After the swap this position holds the symbol the thread gave up, so the item shows that
        // symbol's number.
        SymbolList->item(DragSource)->setText(QString::number(SpareSymbols[size_t(DragSource)].Glyph));
        RepaintLists();
        UndoButton->setEnabled(true);
    }
    EndPick();
}

// Draws the symbol in a cell of 32 by 32 and counts the pure black pixels, which gives 0 for a
// blank symbol and at most 1024. Grey edge pixels do not count.
int32_t TSetSymbolsForm::SymbolDarkness(const symboltoglyphxref& symbol)
{
    platform::Bitmap cell(32, 32);
    {
        platform::Canvas canvas(cell);
        DrawSymbolCell(canvas, 0, 0, 32, symbol, false, ListBlack, ListWhite);
    }
    int32_t black = 0;
    for (int y = 0; y < 32; ++y) {
        const QRgb* row = cell.ScanLine(y);
        // The mask removes the alpha byte, so an opaque black pixel also compares equal to 0.
        for (int x = 0; x < 32; ++x)
            black += (row[x] & 0xFFFFFF) == 0;
    }
    return black;
}

// Records every symbol of both vectors as one undo step, for changes that may touch them all. It
// must run before the change: 20 used and 40 spare symbols give 61 entries, marker included.
void TSetSymbolsForm::JournalAssignment()
{
    UndoJournal.push_back({0, 0, {}});
    for (size_t i = 0; i < UsedSymbols.size(); ++i)
        UndoJournal.push_back({1, int32_t(i), UsedSymbols[i]});
    for (size_t j = 0; j < SpareSymbols.size(); ++j)
        UndoJournal.push_back({2, int32_t(j), SpareSymbols[j]});
}

void TSetSymbolsForm::SortButtonClick()
{
    const platform::BusyCursor busy;

    std::vector<threadbrightnesssort> threads(UsedThreads.size());
    for (size_t k = 0; k < UsedThreads.size(); ++k) {
        const rgbvalues rgb = SplitColour(UsedThreads[k].Colour);
        // The thread's position k is kept because sorting moves the entries; -1 means no symbol
        // has been given yet.
        threads[k] = {int32_t(k), rgb.Red + rgb.Green + rgb.Blue, -1, {}};
    }
    // Equal brightnesses keep key order.
    std::stable_sort(threads.begin(), threads.end(),
                     [](const auto& a, const auto& b) { return a.Brightness < b.Brightness; });

    std::vector<symboldarknesssort> symbols;
    symbols.reserve(UsedSymbols.size() + SpareSymbols.size());
    for (const auto* list : {&UsedSymbols, &SpareSymbols})
        for (const symboltoglyphxref& s : *list)
            symbols.push_back({int32_t(symbols.size()), Darkness(s), s});
    // The heaviest first; of equally dark symbols the first in the combined list.
    std::sort(symbols.begin(), symbols.end(), [](const auto& a, const auto& b) {
        return a.Darkness != b.Darkness ? a.Darkness > b.Darkness : a.Symbol < b.Symbol;
    });

    // Darkest thread first: each takes the lightest remaining non-blank symbol
    // at least as dark as its target, or the heaviest when none is that dark.
    for (threadbrightnesssort& thread : threads) {
        if (symbols.empty())
            break;
        // Maps brightness to a wanted darkness, from 400 for black (sum 0) down to 1 for white
        // (sum 765). A sum of 383 gives 384 * 400 / 767 = 200.
        const int32_t target = (767 - thread.Brightness) * 400 / 767;
        size_t j = symbols.size() - 1;
        // Searches from the light end. With darknesses 500, 300, 300, 120, 0 and a target of 200
        // it passes 0 and 120 and stops at the second 300. At j = 0 it stops in any case, on the
        // heaviest symbol left.
        while (j > 0 && (symbols[j].Darkness < target || symbols[j].Darkness == 0))
            --j;
        // Moves to the first of equally dark symbols, in the example from the second 300 to the
        // first, so that ties go to the earlier one in the combined list.
        while (j > 0 && symbols[j - 1].Darkness == symbols[j].Darkness)
            --j;
        thread.Symbol = symbols[j].Symbol;
        thread.Glyph = symbols[j].Glyph;
        symbols.erase(symbols.begin() + std::ptrdiff_t(j));
    }

    // Up to here the vectors have only been read, so the journal still receives the old
    // assignment.
    JournalAssignment();
    for (const threadbrightnesssort& thread : threads)
        if (thread.Symbol >= 0 && thread.Thread < int(UsedSymbols.size()))
            UsedSymbols[size_t(thread.Thread)] = thread.Glyph;
    SpareSymbols.clear();
    // The symbols left over are still in order, so the spare list now runs from heaviest to
    // lightest.
    for (const symboldarknesssort& s : symbols)
        SpareSymbols.push_back(s.Glyph);

    ThreadList->Repaint();
    SymbolList->clear();
    for (size_t j = 0; j < SpareSymbols.size(); ++j)
        SymbolList->addItem(" ");
    UndoButton->setEnabled(true);
}

void TSetSymbolsForm::UndoButtonClick()
{
    if (UndoJournal.empty())
        return;
    int i = int(UndoJournal.size()) - 1;
    for (; i >= 0 && UndoJournal[size_t(i)].Action != 0; --i) {
        const undolist& entry = UndoJournal[size_t(i)];
        if (entry.Action == 1) {
            // Undo writes to existing positions only and never changes a vector's length; an entry
            // beyond the end is passed over.
            if (entry.Index >= 0 && entry.Index < int(UsedSymbols.size()))
                UsedSymbols[size_t(entry.Index)] = entry.Symbol;
        } else if (entry.Index >= 0 && entry.Index < int(SpareSymbols.size())) {
            SpareSymbols[size_t(entry.Index)] = entry.Symbol;
            if (QListWidgetItem* item = SymbolList->item(entry.Index))
                item->setText(QString::number(entry.Symbol.Glyph));
        }
    }
    UndoJournal.resize(size_t(std::max(i, 0)));
    RepaintLists();
    UndoButton->setEnabled(!UndoJournal.empty());
}

void TSetSymbolsForm::ResetButtonClick()
{
    // One undo step brings back what Reset replaces.
    JournalAssignment();
    // Copies of another length are not put back, as the journal entries could not restore the
    // former lengths.
    if (openedUsed_.size() == UsedSymbols.size() && openedSpare_.size() == SpareSymbols.size()) {
        UsedSymbols = openedUsed_;
        SpareSymbols = openedSpare_;
        for (int j = 0; j < SymbolList->count(); ++j)
            SymbolList->item(j)->setText(" ");
    }
    RepaintLists();
    UndoButton->setEnabled(true);
    // The picked position may hold another symbol after the reset, so the pick is given up.
    EndPick();
}

// Enough whenever symbols change but the number of items does not, since drawing looks each symbol
// up by position.
void TSetSymbolsForm::RepaintLists()
{
    ThreadList->Repaint();
    SymbolList->Repaint();
}
