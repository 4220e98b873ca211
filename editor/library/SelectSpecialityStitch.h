#pragma once
// A small borderless picker beside the tool panel's select button: one click
// on an item makes it the current library stitch (OK); the small button at
// the top right closes it (Cancel). Choosing a section does not close it.
#include "editor/library/LibrarySectionForm.h"
#include "platform/Canvas.h"
#include <cstdint>
#include <vector>

class StitchLibraryStore;

class TSelectSpecialityStitchForm : public LibraryPickerForm {
    Q_OBJECT
public:
    TSelectSpecialityStitchForm(const StitchLibraryStore& library, QWidget* owner);

    std::vector<int32_t> ListedStitches;   // library numbers of ItemList's rows
    int32_t SelectedStitch = 0;            // set by the caller; after OK the item clicked
    int32_t HiddenColour = -1;             // as in the delete dialog

    static constexpr int RowHeight = 32;

    // ---- Handlers
    void SelectCurrentStitchCategory() { SelectCurrentCategory(); }
    void ItemListDrawItem(platform::Canvas& canvas, int index, const QRect& rect, bool selected);

protected:
    std::vector<Entry> Entries() const override;

private:
    const StitchLibraryStore& library_;
};
