#pragma once
// Shows the speciality-stitch library section by section, each item as a
// small drawing of its segments beside its name; a double click collects an
// item into the right list, a click there takes it out again. The editor uses
// it to choose the items to delete and, re-captioned, the items to export.
// It reads the library it is given and changes nothing in it.
#include "platform/Canvas.h"
#include <QDialog>
#include <cstdint>
#include <string>
#include <vector>

class LibraryListBox;
class QComboBox;
class QLabel;
class QPushButton;
class StitchLibraryStore;

class TDeleteSpecialityStitchForm : public QDialog {
    Q_OBJECT
public:
    TDeleteSpecialityStitchForm(const StitchLibraryStore& library, QWidget* owner);

    std::vector<int32_t> ListedStitches;   // library numbers of StitchName's rows
    int32_t SectionIndex = 0;
    int32_t CurrentStitch = 0;             // the editor's current library stitch
    std::vector<int32_t> ChosenStitches;   // library numbers of DeletedItemsListBox's rows: the result
    // Segments of this colour are not drawn: the fabric colour while the
    // editor does not show the fabric; -1 otherwise.
    int32_t HiddenColour = -1;

    void SetSectionTitles(const std::vector<std::string>& titles);

    // ---- Handlers
    void SelectCurrentStitchCategory();
    void SectionNameChange();
    void StitchNameDblClick();
    void DeletedItemsListBoxClick();
    void DeletedItemsListBoxDblClick();
    void HelpButtonClick();
    int StitchNameMeasureItem(int index) const;
    int DeletedItemsListBoxMeasureItem(int index) const;
    void StitchNameDrawItem(platform::Canvas& canvas, int index, const QRect& rect, bool selected);
    void DeletedItemsListBoxDrawItem(platform::Canvas& canvas, int index, const QRect& rect, bool selected);

    // ---- Controls
    QComboBox* SectionName = nullptr;
    QLabel* Label1 = nullptr;
    LibraryListBox* StitchName = nullptr;
    QLabel* Label2 = nullptr;
    LibraryListBox* DeletedItemsListBox = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* HelpButton = nullptr;
    QPushButton* CancelButton = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The lists and the combo box follow the window's size; the buttons keep to its bottom right.
    void PlaceControls(int width, int height);
    int MeasureRow(const LibraryListBox& list, const std::vector<int32_t>& numbers, int index) const;
    void DrawRow(const LibraryListBox& list, const std::vector<int32_t>& numbers, platform::Canvas& canvas, int index,
                 const QRect& rect, bool selected) const;

    const StitchLibraryStore& library_;
};
