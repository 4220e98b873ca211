/*
 * Gives the picker its stitch rows: Entries feeds the section list from the store, the base fills
 * ListedStitches as a section is shown, and painting looks the stitch up again by its number.
 */
#include "editor/library/SelectSpecialityStitch.h"
#include "editor/library/LibraryListBox.h"
#include "editor/library/LibraryPreviews.h"
#include "editor/library/StitchLibraryStore.h"

TSelectSpecialityStitchForm::TSelectSpecialityStitchForm(const StitchLibraryStore& library, QWidget* owner)
    : LibraryPickerForm(
          "Stitch Library Category", ListedStitches, SelectedStitch,
          [this](platform::Canvas& canvas, int index, const QRect& rect, bool selected) {
              ItemListDrawItem(canvas, index, rect, selected);
          },
          [](int) { return RowHeight; }, owner),
      library_(library)
{
}

std::vector<LibrarySectionForm::Entry> TSelectSpecialityStitchForm::Entries() const
{
    // The entries point at names inside the store, so they hold only while its library is
    // unchanged.
    return EntriesOf(library_.SpecialityStitchLibrary);
}

void TSelectSpecialityStitchForm::ItemListDrawItem(platform::Canvas& canvas, int index, const QRect& rect,
                                                   bool selected)
{
    if (index < 0 || size_t(index) >= ListedStitches.size())
        return;
    // HiddenColour is read at paint time, so it can be set after construction.
    DrawStitchRow(library_.Item(ListedStitches[size_t(index)]), canvas, rect, selected, ItemList->width(), HiddenColour,
                  ItemList->item(index)->text());
}
