/*
 * Gives the section picker its block rows: the base lists library numbers in ListedBlocks, and the
 * two callbacks turn a row index back into a number to measure or paint that row.
 */
#include "editor/library/SelectLibraryBlock.h"
#include "editor/library/LibraryListBox.h"
#include "editor/library/LibraryPreviews.h"
#include <algorithm>

TSelectLibraryBlockForm::TSelectLibraryBlockForm(const std::vector<blocklibrary>& library, QWidget* owner)
    : LibraryPickerForm(
          "Block Library Category", ListedBlocks, SelectedBlock,
          [this](platform::Canvas& canvas, int index, const QRect& rect, bool) {
              ItemListDrawItem(canvas, index, rect);
          },
          [this](int index) { return ItemListMeasureItem(index); }, owner),
      library_(library)
{
}

int TSelectLibraryBlockForm::ItemListMeasureItem(int index) const
{
    // SectionNameChange empties ListedBlocks before it clears the rows, so a row can briefly have
    // no number.
    if (index < 0 || size_t(index) >= ListedBlocks.size())
        return 27;
    // A height of 10 becomes 27, and one of 300 becomes 100.
    return std::clamp(LibraryBlockItemHeight(library_, ListedBlocks[size_t(index)]), 27, 100);
}

void TSelectLibraryBlockForm::ItemListDrawItem(platform::Canvas& canvas, int index, const QRect& rect)
{
    if (index < 0 || size_t(index) >= ListedBlocks.size())
        return;
    DrawBlockRow(library_, ListedBlocks[size_t(index)], canvas, rect, ItemList->item(index)->text());
}
