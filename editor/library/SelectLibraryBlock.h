#pragma once
// A small borderless picker beside the tool panel's select button: one click
// on an entry makes it the current library block (OK); the small button at
// the top right closes it (Cancel). It reads the library it is given.
#include "editor/library/LibrarySectionForm.h"
#include "common/ChartRecords.h"
#include "platform/Canvas.h"
#include <cstdint>
#include <vector>

class TSelectLibraryBlockForm : public LibraryPickerForm {
    Q_OBJECT
public:
    TSelectLibraryBlockForm(const std::vector<blocklibrary>& library, QWidget* owner);

    std::vector<int32_t> ListedBlocks;   // library numbers of ItemList's rows
    int32_t SelectedBlock = 0;           // set by the caller; after OK the entry clicked

    // ---- Handlers
    void SelectCurrentBlockCategory() { SelectCurrentCategory(); }
    int ItemListMeasureItem(int index) const;
    void ItemListDrawItem(platform::Canvas& canvas, int index, const QRect& rect);

protected:
    std::vector<Entry> Entries() const override { return EntriesOf(library_); }

private:
    const std::vector<blocklibrary>& library_;
};
