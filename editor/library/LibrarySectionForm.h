#pragma once
// What the library dialogs share: the library shown section by section, a
// combo box of the section titles above a list of the chosen section's
// entries, each row standing for a library number. Two layouts build on it:
// the small borderless picker beside the tool panel and the resizable form
// that collects entries into a second list.
#include "editor/library/LibraryListBox.h"
#include <QDialog>
#include <cstdint>
#include <string>
#include <vector>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QResizeEvent;
class QToolButton;

class LibrarySectionForm : public QDialog {
    Q_OBJECT
public:
    int32_t SectionIndex = 0;   // the section listed
    QComboBox* SectionName = nullptr;

    // Fills SectionName with the section titles.
    void SetSectionTitles(const std::vector<std::string>& titles);
    // Lists the entries of the section chosen in SectionName and marks the
    // current entry among them.
    void SectionNameChange();

protected:
    struct Entry {
        int32_t LibraryNumber;
        int32_t SectionNumber;
        const std::string* Name;
    };

    // `listed` receives the library numbers of the section list's rows;
    // `current` is the entry marked when its section is listed.
    LibrarySectionForm(QWidget* owner, Qt::WindowFlags flags, std::vector<int32_t>& listed, const int32_t& current);

    // Every entry of the library, in library order.
    virtual std::vector<Entry> Entries() const = 0;
    template <class Record>
    static std::vector<Entry> EntriesOf(const std::vector<Record>& records)
    {
        std::vector<Entry> entries;
        entries.reserve(records.size());
        for (const Record& r : records)
            entries.push_back({r.LibraryNumber, r.SectionNumber, &r.Name});
        return entries;
    }
    // The name of the entry `number`; empty when there is none.
    QString EntryName(int32_t number) const;

    // Shows the section holding the current entry; the section shown stays
    // when no entry is current.
    void SelectCurrentCategory();
    void CreateSectionName(QWidget* parent);
    bool IsListedRow(int row) const;
    // The library number of the section list's row `row`, one of its rows.
    int32_t ListedNumber(int row) const;

    LibraryListBox* sectionList_ = nullptr;

private:
    std::vector<int32_t>& listed_;
    const int32_t& current_;
};

// The picker: one click on an entry makes it the chosen one (OK); the small
// button at the top right closes it (Cancel).
class LibraryPickerForm : public LibrarySectionForm {
    Q_OBJECT
public:
    void ItemListClick();
    void CloseButtonClick();

    QFrame* HeaderPanel = nullptr;
    QLabel* PickerCaption = nullptr;
    QToolButton* CloseButton = nullptr;
    LibraryListBox* ItemList = nullptr;

protected:
    LibraryPickerForm(const QString& caption, std::vector<int32_t>& listed, int32_t& selected,
                      LibraryListBox::DrawItem draw, LibraryListBox::MeasureItem measure, QWidget* owner);

private:
    int32_t& selected_;
};

// The collecting form: a double click collects an entry of the section list
// into the right list, a click there takes it out again. The lists and the
// combo box follow the window's size; the buttons keep to its bottom right.
class LibraryChoiceForm : public LibrarySectionForm {
    Q_OBJECT
public:
    void DeletedItemsListBoxClick();

    QLabel* AvailableCaption = nullptr;
    QLabel* ChosenCaption = nullptr;
    LibraryListBox* DeletedItemsListBox = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* HelpButton = nullptr;
    QPushButton* CancelButton = nullptr;

protected:
    struct Captions {
        QString Title, Available, Chosen;
    };
    struct RowPainting {
        LibraryListBox::DrawItem Draw;
        LibraryListBox::MeasureItem Measure;
    };
    LibraryChoiceForm(const Captions& captions, std::vector<int32_t>& listed, const int32_t& current,
                      std::vector<int32_t>& chosen, const RowPainting& available, const RowPainting& collected,
                      QWidget* owner);

    // Collects the section list's current entry, once.
    void CollectCurrent();
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void PlaceControls(int width, int height);
    // How much wider than designed the collected column's caption needs.
    int CaptionExtra() const;
    std::vector<int32_t>& chosen_;
};
