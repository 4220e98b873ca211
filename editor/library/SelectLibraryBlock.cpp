#include "SelectLibraryBlock.h"
#include "LibraryListBox.h"
#include "LibraryPreviews.h"
#include "platform/Ansi.h"
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QSignalBlocker>
#include <QToolButton>
#include <algorithm>

TSelectLibraryBlockForm::TSelectLibraryBlockForm(const std::vector<blocklibrary>& library, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint), library_(library)
{
    setFixedSize(249, 449);
    QFont formFont("Tahoma");
    formFont.setPointSize(8);
    setFont(formFont);

    Panel1 = new QFrame(this);
    Panel1->setGeometry(0, 0, 249, 57);
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);
    Label1 = new QLabel("Block Library Category", Panel1);
    Label1->setGeometry(8, 6, 200, 16);
    SectionName = new QComboBox(Panel1);
    SectionName->setGeometry(8, 26, 233, 24);
    SpeedButton1 = new QToolButton(Panel1);
    SpeedButton1->setGeometry(249 - 22 - 2, 2, 22, 22);
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setText(QString(QChar(0x00D7)));   // a close cross
    ListBox1 = new LibraryListBox(
        [this](platform::Canvas& canvas, int index, const QRect& rect, bool) { ListBox1DrawItem(canvas, index, rect); },
        [this](int index) { return ListBox1MeasureItem(index); }, this);
    ListBox1->setGeometry(0, 57, 249, 449 - 57);

    connect(SectionName, &QComboBox::activated, this, [this] { SectionNameChange(); });
    connect(ListBox1, &QListWidget::itemClicked, this, [this] { ListBox1Click(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
}

void TSelectLibraryBlockForm::SetSectionTitles(const std::vector<std::string>& titles)
{
    const QSignalBlocker quiet(SectionName);
    SectionName->clear();
    for (const std::string& title : titles)
        SectionName->addItem(platform::FromAnsi(title));
}

void TSelectLibraryBlockForm::SelectCurrentBlockCategory()
{
    const auto current = std::find_if(library_.begin(), library_.end(),
                                      [this](const blocklibrary& e) { return e.LibraryNumber == SelectedBlock; });
    if (current != library_.end())
        SectionIndex = current->SectionNumber;
    {
        const QSignalBlocker quiet(SectionName);
        SectionName->setCurrentIndex(SectionIndex >= 0 && SectionIndex < SectionName->count() ? SectionIndex : -1);
    }
    SectionNameChange();
}

void TSelectLibraryBlockForm::SectionNameChange()
{
    ListedBlocks.clear();
    SectionIndex = SectionName->currentIndex();
    ListBox1->clear();
    if (SectionIndex < 0)
        return;
    for (const blocklibrary& entry : library_) {
        if (entry.SectionNumber != SectionIndex)
            continue;
        ListedBlocks.push_back(entry.LibraryNumber);
        ListBox1->AddItem(platform::FromAnsi(entry.Name));
    }
    const auto current = std::find(ListedBlocks.begin(), ListedBlocks.end(), SelectedBlock);
    if (current != ListedBlocks.end())
        ListBox1->setCurrentRow(int(current - ListedBlocks.begin()));
}

void TSelectLibraryBlockForm::ListBox1Click()
{
    const int row = ListBox1->currentRow();
    if (row < 0 || size_t(row) >= ListedBlocks.size())
        return;
    SelectedBlock = ListedBlocks[size_t(row)];
    accept();
}

void TSelectLibraryBlockForm::SpeedButton1Click()
{
    reject();
}

int TSelectLibraryBlockForm::ListBox1MeasureItem(int index) const
{
    if (index < 0 || size_t(index) >= ListedBlocks.size())
        return 27;
    return std::clamp(LibraryBlockItemHeight(library_, ListedBlocks[size_t(index)]), 27, 100);
}

void TSelectLibraryBlockForm::ListBox1DrawItem(platform::Canvas& canvas, int index, const QRect& rect)
{
    if (index < 0 || size_t(index) >= ListedBlocks.size())
        return;
    DrawBlockRow(library_, ListedBlocks[size_t(index)], canvas, rect, ListBox1->item(index)->text());
}
