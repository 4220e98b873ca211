#pragma once
// Shows the block library section by section, each entry as a picture of its
// stitches beside its name; a double click collects an entry into the right
// list, a click there takes it out again. The editor uses it to choose the
// entries to delete and, re-captioned, the entries to export. It reads the
// library it is given and changes nothing in it.
#include "common/ChartRecords.h"
#include "platform/Canvas.h"
#include <QDialog>
#include <cstdint>
#include <vector>

class LibraryListBox;
class QComboBox;
class QLabel;
class QPushButton;

class TDeleteLibraryBlockForm : public QDialog {
    Q_OBJECT
public:
    TDeleteLibraryBlockForm(const std::vector<blocklibrary>& library, QWidget* owner);

    std::vector<int32_t> ListedBlocks;   // library numbers of BlockName's rows
    int32_t SectionIndex = 0;            // the section listed
    int32_t CurrentBlock = 0;            // the editor's current library block
    std::vector<int32_t> ChosenBlocks;   // library numbers of DeletedItemsListBox's rows: the result

    // Fills SectionName with the section titles.
    void SetSectionTitles(const std::vector<std::string>& titles);

    // ---- Handlers
    void SelectCurrentBlockCategory();
    void SectionNameChange();
    void BlockNameDblClick();
    void DeletedItemsListBoxClick();
    void HelpButtonClick();
    int BlockNameMeasureItem(const LibraryListBox& list, int index) const;
    void BlockNameDrawItem(const LibraryListBox& list, platform::Canvas& canvas, int index, const QRect& rect);

    // ---- Controls
    QComboBox* SectionName = nullptr;
    QLabel* Label1 = nullptr;
    LibraryListBox* BlockName = nullptr;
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
    const std::vector<blocklibrary>& library_;
};
