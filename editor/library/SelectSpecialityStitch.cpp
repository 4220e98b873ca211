#include "SelectSpecialityStitch.h"
#include "LibraryListBox.h"
#include "LibraryPreviews.h"
#include "StitchLibraryStore.h"
#include "platform/Ansi.h"
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QSignalBlocker>
#include <QToolButton>
#include <algorithm>

TSelectSpecialityStitchForm::TSelectSpecialityStitchForm(const StitchLibraryStore& library, QWidget* owner)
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
    Label1 = new QLabel("Stitch Library Category", Panel1);
    Label1->setGeometry(8, 6, 200, 16);
    SectionName = new QComboBox(Panel1);
    SectionName->setGeometry(8, 26, 233, 24);
    SpeedButton1 = new QToolButton(Panel1);
    SpeedButton1->setGeometry(249 - 22 - 2, 2, 22, 22);
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setText(QString(QChar(0x00D7)));   // a close cross
    ListBox1 = new LibraryListBox(
        [this](platform::Canvas& canvas, int index, const QRect& rect, bool selected) {
            ListBox1DrawItem(canvas, index, rect, selected);
        },
        [](int) { return RowHeight; }, this);
    ListBox1->setGeometry(0, 57, 249, 449 - 57);

    connect(SectionName, &QComboBox::activated, this, [this] { SectionNameChange(); });
    connect(ListBox1, &QListWidget::itemClicked, this, [this] { ListBox1Click(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
}

void TSelectSpecialityStitchForm::SetSectionTitles(const std::vector<std::string>& titles)
{
    const QSignalBlocker quiet(SectionName);
    SectionName->clear();
    for (const std::string& title : titles)
        SectionName->addItem(platform::FromAnsi(title));
}

void TSelectSpecialityStitchForm::SelectCurrentStitchCategory()
{
    const std::vector<librarydata>& items = library_.SpecialityStitchLibrary;
    const auto current = std::find_if(items.begin(), items.end(),
                                      [this](const librarydata& item) { return item.LibraryNumber == SelectedStitch; });
    if (current != items.end())
        SectionIndex = current->SectionNumber;
    {
        const QSignalBlocker quiet(SectionName);
        SectionName->setCurrentIndex(SectionIndex >= 0 && SectionIndex < SectionName->count() ? SectionIndex : -1);
    }
    SectionNameChange();
}

void TSelectSpecialityStitchForm::SectionNameChange()
{
    ListedStitches.clear();
    SectionIndex = SectionName->currentIndex();
    ListBox1->clear();
    if (SectionIndex < 0)
        return;
    for (const librarydata& item : library_.SpecialityStitchLibrary) {
        if (item.SectionNumber != SectionIndex)
            continue;
        ListedStitches.push_back(item.LibraryNumber);
        ListBox1->AddItem(platform::FromAnsi(item.Name));
    }
    const auto current = std::find(ListedStitches.begin(), ListedStitches.end(), SelectedStitch);
    if (current != ListedStitches.end())
        ListBox1->setCurrentRow(int(current - ListedStitches.begin()));
}

void TSelectSpecialityStitchForm::ListBox1Click()
{
    const int row = ListBox1->currentRow();
    if (row < 0 || size_t(row) >= ListedStitches.size())
        return;
    SelectedStitch = ListedStitches[size_t(row)];
    accept();
}

void TSelectSpecialityStitchForm::SpeedButton1Click()
{
    reject();
}

void TSelectSpecialityStitchForm::ListBox1DrawItem(platform::Canvas& canvas, int index, const QRect& rect, bool selected)
{
    if (index < 0 || size_t(index) >= ListedStitches.size())
        return;
    DrawStitchRow(library_.Item(ListedStitches[size_t(index)]), canvas, rect, selected, ListBox1->width(), HiddenColour,
                  ListBox1->item(index)->text());
}
