#pragma once
// Asks for the section and the name of a new library entry. Both libraries
// use it: the caller fills the section list and LibraryItems (number, section
// and name of each entry), sets SizeText (and, for blocks, ItemWord and the
// texts), runs ItemNameChange and SectionNameChange once, shows it, and after OK
// reads SectionTitles(), the chosen section, and EntryName().
#include "common/ChartRecords.h"
#include "platform/StatusText.h"
#include <QDialog>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TAddToLibraryForm : public QDialog {
    Q_OBJECT
public:
    explicit TAddToLibraryForm(QWidget* owner);

    std::string SizeText;                   // as the caller formats it, e.g. 12x9
    std::string ItemWord = "Stitch";        // the word in the full-name label
    std::vector<librarydata> LibraryItems;  // LibraryNumber, SectionNumber and Name of each entry

    // ---- Handlers
    void NewButtonClick();
    void ItemNameChange();   // also the click of IncludeSizeCheckBox
    void SectionNameChange();
    void CategoryItemsClick();

    // The name the new entry takes: the typed name without commas and
    // brackets, followed by " " + SizeText when IncludeSizeCheckBox is ticked.
    std::string EntryName() const;
    // The titles of SectionName, as 8-bit texts.
    std::vector<std::string> SectionTitles() const;
    // Fills SectionName with `titles`.
    void SetSectionTitles(const std::vector<std::string>& titles);

    // ---- Controls
    QLabel* CategoryCaption = nullptr;
    QComboBox* SectionName = nullptr;
    QPushButton* NewButton = nullptr;
    QLabel* CategoryItemsCaption = nullptr;
    QPlainTextEdit* CategoryItems = nullptr;
    QLabel* ItemNameCaption = nullptr;
    QLineEdit* ItemNameEdit = nullptr;
    QCheckBox* IncludeSizeCheckBox = nullptr;
    platform::StatusText* FullNameCaption = nullptr;
    QLabel* SizeCaption = nullptr;   // the entry's size, whatever the length of its name
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
