#pragma once
// Shows the speciality-stitch library section by section, each item as a
// small drawing of its segments beside its name; a double click collects an
// item into the right list, a click there takes it out again. The editor uses
// it to choose the items to delete and, re-captioned, the items to export.
// It reads the library it is given and changes nothing in it.
#include "editor/library/LibrarySectionForm.h"
#include "platform/Canvas.h"
#include <cstdint>
#include <vector>

class StitchLibraryStore;

class TDeleteSpecialityStitchForm : public LibraryChoiceForm {
    Q_OBJECT
public:
    TDeleteSpecialityStitchForm(const StitchLibraryStore& library, QWidget* owner);

    std::vector<int32_t> ListedStitches;   // library numbers of StitchName's rows
    int32_t CurrentStitch = 0;             // the editor's current library stitch
    std::vector<int32_t> ChosenStitches;   // library numbers of DeletedItemsListBox's rows: the result
    // Segments of this colour are not drawn: the fabric colour while the
    // editor does not show the fabric; -1 otherwise.
    int32_t HiddenColour = -1;

    // ---- Handlers
    void SelectCurrentStitchCategory() { SelectCurrentCategory(); }
    void StitchNameDblClick() { CollectCurrent(); }
    void DeletedItemsListBoxDblClick() { DeletedItemsListBoxClick(); }
    void HelpButtonClick();
    int StitchNameMeasureItem(int index) const;
    int DeletedItemsListBoxMeasureItem(int index) const;
    void StitchNameDrawItem(platform::Canvas& canvas, int index, const QRect& rect, bool selected);
    void DeletedItemsListBoxDrawItem(platform::Canvas& canvas, int index, const QRect& rect, bool selected);

    // ---- Controls
    LibraryListBox* StitchName = nullptr;

protected:
    std::vector<Entry> Entries() const override;

private:
    int MeasureRow(const LibraryListBox& list, const std::vector<int32_t>& numbers, int index) const;
    void DrawRow(const LibraryListBox& list, const std::vector<int32_t>& numbers, platform::Canvas& canvas, int index,
                 const QRect& rect, bool selected) const;

    const StitchLibraryStore& library_;
};
