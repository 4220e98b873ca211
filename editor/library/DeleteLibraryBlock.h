#pragma once
// Shows the block library section by section, each entry as a picture of its
// stitches beside its name; a double click collects an entry into the right
// list, a click there takes it out again. The editor uses it to choose the
// entries to delete and, re-captioned, the entries to export. It reads the
// library it is given and changes nothing in it.
#include "editor/library/LibrarySectionForm.h"
#include "common/ChartRecords.h"
#include "platform/Canvas.h"
#include <cstdint>
#include <vector>

class TDeleteLibraryBlockForm : public LibraryChoiceForm {
    Q_OBJECT
public:
    TDeleteLibraryBlockForm(const std::vector<blocklibrary>& library, QWidget* owner);

    std::vector<int32_t> ListedBlocks;   // library numbers of BlockName's rows
    int32_t CurrentBlock = 0;            // the editor's current library block
    std::vector<int32_t> ChosenBlocks;   // library numbers of DeletedItemsListBox's rows: the result

    // ---- Handlers
    void SelectCurrentBlockCategory() { SelectCurrentCategory(); }
    void BlockNameDblClick() { CollectCurrent(); }
    void HelpButtonClick();
    int BlockNameMeasureItem(const LibraryListBox& list, int index) const;
    void BlockNameDrawItem(const LibraryListBox& list, platform::Canvas& canvas, int index, const QRect& rect);

    // ---- Controls
    LibraryListBox* BlockName = nullptr;

protected:
    std::vector<Entry> Entries() const override { return EntriesOf(library_); }

private:
    const std::vector<blocklibrary>& library_;
};
