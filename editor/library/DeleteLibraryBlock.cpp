/*
 * Supplies the row heights and row pictures for the two lists of the block chooser, while
 * LibraryChoiceForm is handed the number lists and the drawing callbacks. A row index is turned
 * into a library number through ListedBlocks or ChosenBlocks, and the picture is then drawn from
 * the library by that number. The library is held by reference, so it must outlive the form.
 */
#include "editor/library/DeleteLibraryBlock.h"
#include "editor/library/LibraryListBox.h"
#include "editor/library/LibraryPreviews.h"
#include "platform/AppFolder.h"
#include "platform/Shell.h"
#include <QPushButton>
#include <algorithm>

TDeleteLibraryBlockForm::TDeleteLibraryBlockForm(const std::vector<blocklibrary>& library, QWidget* owner)
    : LibraryChoiceForm({"Select Blocks to Delete from Block Library", "Available Blocks",
                         "Blocks to be Deleted from Block Library"},
                        ListedBlocks, CurrentBlock, ChosenBlocks,
                        {[this](platform::Canvas& canvas, int index, const QRect& rect, bool) {
                             BlockNameDrawItem(*BlockName, canvas, index, rect);
                         },
                         [this](int index) { return BlockNameMeasureItem(*BlockName, index); }},
                        {[this](platform::Canvas& canvas, int index, const QRect& rect, bool) {
                             BlockNameDrawItem(*DeletedItemsListBox, canvas, index, rect);
                         },
                         [this](int index) { return BlockNameMeasureItem(*DeletedItemsListBox, index); }},
                        owner),
      library_(library)
{
    // The row callbacks dereference BlockName, so it has to be set before the first row is
    // measured or drawn. The object name matters too: BlockNameMeasureItem tells the lists apart
    // by it.
    BlockName = sectionList_;
    BlockName->setObjectName("BlockName");
    DeletedItemsListBox->setObjectName("DeletedItemsListBox");
    connect(HelpButton, &QPushButton::clicked, this, [this] { HelpButtonClick(); });
}

void TDeleteLibraryBlockForm::HelpButtonClick()
{
    platform::OpenDocument("mk:@MSITStore:" + platform::ApplicationFolder() +
                           "\\BackStitch.chm::/imageeditor.html#BlockLibrary");
}

int TDeleteLibraryBlockForm::BlockNameMeasureItem(const LibraryListBox& list, int index) const
{
    const std::vector<int32_t>& numbers = list.objectName() == "BlockName" ? ListedBlocks : ChosenBlocks;
    // A row without a number yet gets the smallest height. Others are held between 27 and 100, so
    // a picture 140 high gets a row of 100.
    if (index < 0 || size_t(index) >= numbers.size())
        return 27;
    return std::clamp(LibraryBlockItemHeight(library_, numbers[size_t(index)]), 27, 100);
}

void TDeleteLibraryBlockForm::BlockNameDrawItem(const LibraryListBox& list, platform::Canvas& canvas, int index,
                                                const QRect& rect)
{
    // Any list other than BlockName is taken to be the right-hand one.
    const std::vector<int32_t>& numbers = &list == BlockName ? ListedBlocks : ChosenBlocks;
    if (index < 0 || size_t(index) >= numbers.size())
        return;
    DrawBlockRow(library_, numbers[size_t(index)], canvas, rect, list.item(index)->text());
}
