#pragma once
// A small borderless picker beside the tool panel's select button: one click
// on an item makes it the current library stitch (OK); the small button at
// the top right closes it (Cancel). Choosing a section does not close it.
#include "platform/Canvas.h"
#include <QDialog>
#include <cstdint>
#include <string>
#include <vector>

class LibraryListBox;
class QComboBox;
class QFrame;
class QLabel;
class QToolButton;
class StitchLibraryStore;

class TSelectSpecialityStitchForm : public QDialog {
    Q_OBJECT
public:
    TSelectSpecialityStitchForm(const StitchLibraryStore& library, QWidget* owner);

    std::vector<int32_t> ListedStitches;   // library numbers of ListBox1's rows
    int32_t SectionIndex = 0;
    int32_t SelectedStitch = 0;            // set by the caller; after OK the item clicked
    int32_t HiddenColour = -1;             // as in the delete dialog

    static constexpr int RowHeight = 32;

    void SetSectionTitles(const std::vector<std::string>& titles);

    // ---- Handlers
    void SelectCurrentStitchCategory();
    void SectionNameChange();
    void ListBox1Click();
    void SpeedButton1Click();
    void ListBox1DrawItem(platform::Canvas& canvas, int index, const QRect& rect, bool selected);

    // ---- Controls
    QFrame* Panel1 = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* SectionName = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    LibraryListBox* ListBox1 = nullptr;

private:
    const StitchLibraryStore& library_;
};
