#include "DeleteLibraryBlock.h"
#include "LibraryListBox.h"
#include "LibraryPreviews.h"
#include "platform/Ansi.h"
#include "platform/AppFolder.h"
#include "platform/Shell.h"
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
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
    resize(DesignWidth, DesignHeight);
    QFont formFont("Tahoma");
    formFont.setPointSize(8);
    setFont(formFont);

    SectionName = new QComboBox(this);
    Label1 = new QLabel("Available Blocks", this);
    const auto draw = [this](const LibraryListBox* list) {
        return [this, list](platform::Canvas& canvas, int index, const QRect& rect, bool) {
            BlockNameDrawItem(*list, canvas, index, rect);
        };
    };
    BlockName = new LibraryListBox({}, {}, this);
    BlockName->setObjectName("BlockName");
    BlockName = new (BlockName) LibraryListBox(draw(BlockName), [this](int i) { return BlockNameMeasureItem(*BlockName, i); }, this);
    Label2 = new QLabel("Blocks to be Deleted from Block Library", this);
    OKButton = new QPushButton("OK", this);
    OKButton->setDefault(true);
    HelpButton = new QPushButton("Help", this);
    HelpButton->setAutoDefault(false);
    CancelButton = new QPushButton("Cancel", this);
    CancelButton->setAutoDefault(false);
}
