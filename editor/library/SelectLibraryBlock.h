#pragma once
// A small borderless picker beside the tool panel's select button: one click
// on an entry makes it the current library block (OK); the small button at
// the top right closes it (Cancel). It reads the library it is given.
#include "common/ChartRecords.h"
#include "platform/Canvas.h"
#include <QDialog>
#include <cstdint>
#include <vector>

class LibraryListBox;
class QComboBox;
class QFrame;
class QLabel;
class QToolButton;

class TSelectLibraryBlockForm : public QDialog {
    Q_OBJECT
public:
    TSelectLibraryBlockForm(const std::vector<blocklibrary>& library, QWidget* owner);

    std::vector<int32_t> ListedBlocks;   // library numbers of ListBox1's rows
    int32_t SectionIndex = 0;
    int32_t SelectedBlock = 0;           // set by the caller; after OK the entry clicked

    void SetSectionTitles(const std::vector<std::string>& titles);

    // ---- Handlers
    void SelectCurrentBlockCategory();
    void SectionNameChange();
    void ListBox1Click();
    void SpeedButton1Click();
    int ListBox1MeasureItem(int index) const;
    void ListBox1DrawItem(platform::Canvas& canvas, int index, const QRect& rect);

    // ---- Controls
    QFrame* Panel1 = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* SectionName = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    LibraryListBox* ListBox1 = nullptr;

private:
    const std::vector<blocklibrary>& library_;
};
