/*
 * Lets the user pick speciality stitches, with the same pair of measuring and drawing callbacks
 * for the left and the right list. The handlers of both lists end in MeasureRow and DrawRow, which
 * take the list together with its number vector, so the two must be passed as a matching pair. The
 * stitch library is held by reference and has to outlive the form.
 */
#include "editor/library/DeleteSpecialityStitch.h"
#include "editor/library/LibraryListBox.h"
#include "editor/library/LibraryPreviews.h"
#include "editor/library/StitchLibraryStore.h"
#include "platform/AppFolder.h"
#include "platform/Shell.h"
#include <QPushButton>

TDeleteSpecialityStitchForm::TDeleteSpecialityStitchForm(const StitchLibraryStore& library, QWidget* owner)
    : LibraryChoiceForm({"Select Speciality Stitches to Delete from Library", "Available Stitches",
                         "Stitches to be Deleted from Stitch Library"},
                        ListedStitches, CurrentStitch, ChosenStitches,
                        {[this](platform::Canvas& canvas, int index, const QRect& rect, bool selected) {
                             StitchNameDrawItem(canvas, index, rect, selected);
                         },
                         [this](int index) { return StitchNameMeasureItem(index); }},
                        {[this](platform::Canvas& canvas, int index, const QRect& rect, bool selected) {
                             DeletedItemsListBoxDrawItem(canvas, index, rect, selected);
                         },
                         [this](int index) { return DeletedItemsListBoxMeasureItem(index); }},
                        owner),
      library_(library)
{
    // The left list's callbacks go through this pointer, so it must be set before a row is
    // measured or drawn.
    StitchName = sectionList_;
    connect(DeletedItemsListBox, &QListWidget::itemDoubleClicked, this, [this] { DeletedItemsListBoxDblClick(); });
    connect(HelpButton, &QPushButton::clicked, this, [this] { HelpButtonClick(); });
}

// Defined here and not in the header, where StitchLibraryStore is only declared and its members
// cannot be used.
std::vector<LibrarySectionForm::Entry> TDeleteSpecialityStitchForm::Entries() const
{
    return EntriesOf(library_.SpecialityStitchLibrary);
}

void TDeleteSpecialityStitchForm::HelpButtonClick()
{
    platform::OpenDocument("mk:@MSITStore:" + platform::ApplicationFolder() +
                           "\\BackStitch.chm::/imageeditor.html#specialitystitch");
}

int TDeleteSpecialityStitchForm::MeasureRow(const LibraryListBox& list, const std::vector<int32_t>& numbers,
                                            int index) const
{
    // Two cases give a null item and so the standard height: an index outside the number list, and
    // a number for which the library returns no entry.
    const librarydata* item = index >= 0 && size_t(index) < numbers.size() ? library_.Item(numbers[size_t(index)]) : nullptr;
    if (!item)
        return LibraryListBox::StandardItemHeight;
    // The height depends on the list's width as well as on the stitch's extent, so the same stitch
    // can need different heights in the two lists, and a height measured before a resize may no
    // longer fit.
    return StitchRow(item->Area.Right, item->Area.Bottom, list.width(), LibraryListBox::StandardItemHeight).Height;
}

void TDeleteSpecialityStitchForm::DrawRow(const LibraryListBox& list, const std::vector<int32_t>& numbers,
                                          platform::Canvas& canvas, int index, const QRect& rect, bool selected) const
{
    if (index < 0 || size_t(index) >= numbers.size())
        return;
    // HiddenColour is read at each drawing, so a value set after construction applies from the
    // next repaint. The name comes from the list's own row, the segments from the library.
    DrawStitchRow(library_.Item(numbers[size_t(index)]), canvas, rect, selected, list.width(), HiddenColour,
                  list.item(index)->text());
}

int TDeleteSpecialityStitchForm::StitchNameMeasureItem(int index) const
{
    return MeasureRow(*StitchName, ListedStitches, index);
}

int TDeleteSpecialityStitchForm::DeletedItemsListBoxMeasureItem(int index) const
{
    return MeasureRow(*DeletedItemsListBox, ChosenStitches, index);
}

void TDeleteSpecialityStitchForm::StitchNameDrawItem(platform::Canvas& canvas, int index, const QRect& rect, bool selected)
{
    DrawRow(*StitchName, ListedStitches, canvas, index, rect, selected);
}

void TDeleteSpecialityStitchForm::DeletedItemsListBoxDrawItem(platform::Canvas& canvas, int index, const QRect& rect,
                                                              bool selected)
{
    DrawRow(*DeletedItemsListBox, ChosenStitches, canvas, index, rect, selected);
}
