#include "DeleteLibraryBlock.h"
#include "LibraryListBox.h"
#include "LibraryPreviews.h"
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

const blocklibrary* FirstEntry(const std::vector<blocklibrary>& library, int32_t number)
{
    const auto e = std::find_if(library.begin(), library.end(),
                                [number](const blocklibrary& b) { return b.LibraryNumber == number; });
    return e == library.end() ? nullptr : &*e;
}

} // namespace

TDeleteLibraryBlockForm::TDeleteLibraryBlockForm(const std::vector<blocklibrary>& library, QWidget* owner)
    : QDialog(owner), library_(library)
{
    setWindowTitle("Select Blocks to Delete from Block Library");
    QFont formFont("Tahoma");
    formFont.setPointSize(8);
    setFont(formFont);

    SectionName = new QComboBox(this);
    Label1 = new QLabel("Available Blocks", this);
    BlockName = new LibraryListBox(
        [this](platform::Canvas& canvas, int index, const QRect& rect, bool) { BlockNameDrawItem(*BlockName, canvas, index, rect); },
        [this](int index) { return BlockNameMeasureItem(*BlockName, index); }, this);
    BlockName->setObjectName("BlockName");
    Label2 = new QLabel("Blocks to be Deleted from Block Library", this);
    DeletedItemsListBox = new LibraryListBox(
        [this](platform::Canvas& canvas, int index, const QRect& rect, bool) {
            BlockNameDrawItem(*DeletedItemsListBox, canvas, index, rect);
        },
        [this](int index) { return BlockNameMeasureItem(*DeletedItemsListBox, index); }, this);
    DeletedItemsListBox->setObjectName("DeletedItemsListBox");
    OKButton = new QPushButton("OK", this);
    OKButton->setDefault(true);
    HelpButton = new QPushButton("Help", this);
    HelpButton->setAutoDefault(false);
    CancelButton = new QPushButton("Cancel", this);
    CancelButton->setAutoDefault(false);
    resize(DesignWidth, DesignHeight);
    PlaceControls(DesignWidth, DesignHeight);

    connect(SectionName, &QComboBox::activated, this, [this] { SectionNameChange(); });
    connect(BlockName, &QListWidget::itemDoubleClicked, this, [this] { BlockNameDblClick(); });
    connect(DeletedItemsListBox, &QListWidget::itemClicked, this, [this] { DeletedItemsListBoxClick(); });
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(HelpButton, &QPushButton::clicked, this, [this] { HelpButtonClick(); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TDeleteLibraryBlockForm::PlaceControls(int width, int height)
{
    const int dw = std::max(0, width - DesignWidth);
    const int dh = std::max(0, height - DesignHeight);
    SectionName->setGeometry(8, 8, 361 + dw, 24);
    Label1->setGeometry(8, 40, 361, 16);
    BlockName->setGeometry(8, 58, 361 + dw, 409 + dh);
    Label2->setGeometry(376 + dw, 13, 230, 16);
    DeletedItemsListBox->setGeometry(384 + dw, 31, 201, 436 + dh);
    OKButton->setGeometry(310 + dw, 488 + dh, 85, 28);
    HelpButton->setGeometry(404 + dw, 488 + dh, 85, 28);
    CancelButton->setGeometry(498 + dw, 488 + dh, 85, 28);
}

void TDeleteLibraryBlockForm::resizeEvent(QResizeEvent* event)
{
    PlaceControls(event->size().width(), event->size().height());
    QDialog::resizeEvent(event);
}

void TDeleteLibraryBlockForm::SetSectionTitles(const std::vector<std::string>& titles)
{
    const QSignalBlocker quiet(SectionName);
    SectionName->clear();
    for (const std::string& title : titles)
        SectionName->addItem(platform::FromAnsi(title));
}

void TDeleteLibraryBlockForm::SelectCurrentBlockCategory()
{
    if (const blocklibrary* current = FirstEntry(library_, CurrentBlock))
        SectionIndex = current->SectionNumber;
    {
        const QSignalBlocker quiet(SectionName);
        SectionName->setCurrentIndex(SectionIndex >= 0 && SectionIndex < SectionName->count() ? SectionIndex : -1);
    }
    SectionNameChange();
}

void TDeleteLibraryBlockForm::SectionNameChange()
{
    ListedBlocks.clear();
    SectionIndex = SectionName->currentIndex();
    BlockName->clear();
    if (SectionIndex < 0)
        return;
    for (const blocklibrary& entry : library_) {
        if (entry.SectionNumber != SectionIndex)
            continue;
        ListedBlocks.push_back(entry.LibraryNumber);
        BlockName->AddItem(platform::FromAnsi(entry.Name));
    }
    const auto current = std::find(ListedBlocks.begin(), ListedBlocks.end(), CurrentBlock);
    if (current != ListedBlocks.end())
        BlockName->setCurrentRow(int(current - ListedBlocks.begin()));
}

void TDeleteLibraryBlockForm::BlockNameDblClick()
{
    const int row = BlockName->currentRow();
    if (row < 0 || size_t(row) >= ListedBlocks.size())
        return;
    const int32_t number = ListedBlocks[size_t(row)];
    if (std::find(ChosenBlocks.begin(), ChosenBlocks.end(), number) != ChosenBlocks.end())
        return;
    const blocklibrary* entry = FirstEntry(library_, number);
    ChosenBlocks.push_back(number);
    DeletedItemsListBox->AddItem(entry ? platform::FromAnsi(entry->Name) : BlockName->item(row)->text());
}

void TDeleteLibraryBlockForm::DeletedItemsListBoxClick()
{
    const int row = DeletedItemsListBox->currentRow();
    if (row < 0 || size_t(row) >= ChosenBlocks.size())
        return;
    ChosenBlocks.erase(ChosenBlocks.begin() + row);
    delete DeletedItemsListBox->takeItem(row);
    DeletedItemsListBox->setCurrentRow(-1);
}

void TDeleteLibraryBlockForm::HelpButtonClick()
{
    platform::OpenDocument("mk:@MSITStore:" + platform::ApplicationFolder() +
                           "\\BackStitch.chm::/imageeditor.html#BlockLibrary");
}

int TDeleteLibraryBlockForm::BlockNameMeasureItem(const LibraryListBox& list, int index) const
{
    const std::vector<int32_t>& numbers = list.objectName() == "BlockName" ? ListedBlocks : ChosenBlocks;
    if (index < 0 || size_t(index) >= numbers.size())
        return 27;
    return std::clamp(LibraryBlockItemHeight(library_, numbers[size_t(index)]), 27, 100);
}

void TDeleteLibraryBlockForm::BlockNameDrawItem(const LibraryListBox& list, platform::Canvas& canvas, int index,
                                                const QRect& rect)
{
    const std::vector<int32_t>& numbers = &list == BlockName ? ListedBlocks : ChosenBlocks;
    if (index < 0 || size_t(index) >= numbers.size())
        return;
    DrawBlockRow(library_, numbers[size_t(index)], canvas, rect, list.item(index)->text());
}
