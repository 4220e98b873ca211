#include "DeleteSpecialityStitch.h"
#include "LibraryListBox.h"
#include "LibraryPreviews.h"
#include "StitchLibraryStore.h"
#include "platform/Ansi.h"
#include "platform/AppFolder.h"
#include "platform/Shell.h"
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <algorithm>

namespace {

constexpr int DesignWidth = 608;
constexpr int DesignHeight = 533;

} // namespace

TDeleteSpecialityStitchForm::TDeleteSpecialityStitchForm(const StitchLibraryStore& library, QWidget* owner)
    : QDialog(owner), library_(library)
{
    setWindowTitle("Select Speciality Stitches to Delete from Library");
    QFont formFont("Tahoma");
    formFont.setPointSize(8);
    setFont(formFont);

    SectionName = new QComboBox(this);
    Label1 = new QLabel("Available Stitches", this);
    StitchName = new LibraryListBox(
        [this](platform::Canvas& canvas, int index, const QRect& rect, bool selected) {
            StitchNameDrawItem(canvas, index, rect, selected);
        },
        [this](int index) { return StitchNameMeasureItem(index); }, this);
    Label2 = new QLabel("Stitches to be Deleted from Stitch Library", this);
    DeletedItemsListBox = new LibraryListBox(
        [this](platform::Canvas& canvas, int index, const QRect& rect, bool selected) {
            DeletedItemsListBoxDrawItem(canvas, index, rect, selected);
        },
        [this](int index) { return DeletedItemsListBoxMeasureItem(index); }, this);
    OKButton = new QPushButton("OK", this);
    OKButton->setDefault(true);
    HelpButton = new QPushButton("Help", this);
    HelpButton->setAutoDefault(false);
    CancelButton = new QPushButton("Cancel", this);
    CancelButton->setAutoDefault(false);
    resize(DesignWidth, DesignHeight);
    PlaceControls(DesignWidth, DesignHeight);

    connect(SectionName, &QComboBox::activated, this, [this] { SectionNameChange(); });
    connect(StitchName, &QListWidget::itemDoubleClicked, this, [this] { StitchNameDblClick(); });
    connect(DeletedItemsListBox, &QListWidget::itemClicked, this, [this] { DeletedItemsListBoxClick(); });
    connect(DeletedItemsListBox, &QListWidget::itemDoubleClicked, this, [this] { DeletedItemsListBoxDblClick(); });
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(HelpButton, &QPushButton::clicked, this, [this] { HelpButtonClick(); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TDeleteSpecialityStitchForm::PlaceControls(int width, int height)
{
    const int dw = std::max(0, width - DesignWidth);
    const int dh = std::max(0, height - DesignHeight);
    SectionName->setGeometry(8, 8, 361 + dw, 24);
    Label1->setGeometry(8, 40, 361, 16);
    StitchName->setGeometry(8, 58, 361 + dw, 409 + dh);
    Label2->setGeometry(376 + dw, 13, 230, 16);
    DeletedItemsListBox->setGeometry(384 + dw, 31, 201, 436 + dh);
    OKButton->setGeometry(310 + dw, 488 + dh, 85, 28);
    HelpButton->setGeometry(404 + dw, 488 + dh, 85, 28);
    CancelButton->setGeometry(498 + dw, 488 + dh, 85, 28);
}

void TDeleteSpecialityStitchForm::resizeEvent(QResizeEvent* event)
{
    PlaceControls(event->size().width(), event->size().height());
    QDialog::resizeEvent(event);
}

void TDeleteSpecialityStitchForm::SetSectionTitles(const std::vector<std::string>& titles)
{
    const QSignalBlocker quiet(SectionName);
    SectionName->clear();
    for (const std::string& title : titles)
        SectionName->addItem(platform::FromAnsi(title));
}

void TDeleteSpecialityStitchForm::SelectCurrentStitchCategory()
{
    const std::vector<librarydata>& items = library_.SpecialityStitchLibrary;
    const auto current = std::find_if(items.begin(), items.end(),
                                      [this](const librarydata& item) { return item.LibraryNumber == CurrentStitch; });
    if (current != items.end())
        SectionIndex = current->SectionNumber;
    {
        const QSignalBlocker quiet(SectionName);
        SectionName->setCurrentIndex(SectionIndex >= 0 && SectionIndex < SectionName->count() ? SectionIndex : -1);
    }
    SectionNameChange();
}

void TDeleteSpecialityStitchForm::SectionNameChange()
{
    ListedStitches.clear();
    SectionIndex = SectionName->currentIndex();
    StitchName->clear();
    if (SectionIndex < 0)
        return;
    for (const librarydata& item : library_.SpecialityStitchLibrary) {
        if (item.SectionNumber != SectionIndex)
            continue;
        ListedStitches.push_back(item.LibraryNumber);
        StitchName->AddItem(platform::FromAnsi(item.Name));
    }
    const auto current = std::find(ListedStitches.begin(), ListedStitches.end(), CurrentStitch);
    if (current != ListedStitches.end())
        StitchName->setCurrentRow(int(current - ListedStitches.begin()));
}

void TDeleteSpecialityStitchForm::StitchNameDblClick()
{
    const int row = StitchName->currentRow();
    if (row < 0 || size_t(row) >= ListedStitches.size())
        return;
    const int32_t number = ListedStitches[size_t(row)];
    if (std::find(ChosenStitches.begin(), ChosenStitches.end(), number) != ChosenStitches.end())
        return;
    const librarydata* item = library_.Item(number);
    ChosenStitches.push_back(number);
    DeletedItemsListBox->AddItem(item ? platform::FromAnsi(item->Name) : StitchName->item(row)->text());
}

void TDeleteSpecialityStitchForm::DeletedItemsListBoxClick()
{
    const int row = DeletedItemsListBox->currentRow();
    if (row < 0 || size_t(row) >= ChosenStitches.size())
        return;
    ChosenStitches.erase(ChosenStitches.begin() + row);
    delete DeletedItemsListBox->takeItem(row);
    // No row is highlighted afterwards, so the second click of a double click takes nothing more.
    DeletedItemsListBox->setCurrentRow(-1);
}

void TDeleteSpecialityStitchForm::DeletedItemsListBoxDblClick()
{
    DeletedItemsListBoxClick();
}

void TDeleteSpecialityStitchForm::HelpButtonClick()
{
    platform::OpenDocument("mk:@MSITStore:" + platform::ApplicationFolder() +
                           "\\BackStitch.chm::/imageeditor.html#specialitystitch");
}

int TDeleteSpecialityStitchForm::MeasureRow(const LibraryListBox& list, const std::vector<int32_t>& numbers,
                                            int index) const
{
    const librarydata* item = index >= 0 && size_t(index) < numbers.size() ? library_.Item(numbers[size_t(index)]) : nullptr;
    if (!item)
        return LibraryListBox::StandardItemHeight;
    return StitchRow(item->Area.Right, item->Area.Bottom, list.width(), LibraryListBox::StandardItemHeight).Height;
}

void TDeleteSpecialityStitchForm::DrawRow(const LibraryListBox& list, const std::vector<int32_t>& numbers,
                                          platform::Canvas& canvas, int index, const QRect& rect, bool selected) const
{
    if (index < 0 || size_t(index) >= numbers.size())
        return;
    DrawStitchRow(library_.Item(numbers[size_t(index)]), canvas, rect, selected, list.width(), HiddenColour,
                  list.item(index)->text());
}

int TDeleteSpecialityStitchForm::StitchNameMeasureItem(int index) const
{
    return MeasureRow(*StitchName, ListedStitches, index);
}

int TDeleteSpecialityStitchForm::DeletedItemsListBoxMeasureItem(int index) const
{
    return MeasureRow(*DeletedItemsListBox, ChosenStitches, index);
}

void TDeleteSpecialityStitchForm::StitchNameDrawItem(platform::Canvas& canvas, int index, const QRect& rect, bool selected)
{
    DrawRow(*StitchName, ListedStitches, canvas, index, rect, selected);
}

void TDeleteSpecialityStitchForm::DeletedItemsListBoxDrawItem(platform::Canvas& canvas, int index, const QRect& rect,
                                                              bool selected)
{
    DrawRow(*DeletedItemsListBox, ChosenStitches, canvas, index, rect, selected);
}
