#include "editor/library/LibrarySectionForm.h"
#include "editor/library/LibraryFiles.h"
#include "platform/Ansi.h"
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QToolButton>
#include <algorithm>

namespace {

constexpr int PickerWidth = 249;
constexpr int PickerHeight = 449;
constexpr int PickerPanelHeight = 57;
constexpr int ChoiceWidth = 608;
constexpr int ChoiceHeight = 533;
// The lists show a few rows however low the window.
constexpr int MinimumListHeight = 81;

} // namespace

LibrarySectionForm::LibrarySectionForm(QWidget* owner, Qt::WindowFlags flags, std::vector<int32_t>& listed,
                                       const int32_t& current)
    : QDialog(owner, flags), listed_(listed), current_(current)
{
    QFont formFont("Tahoma");
    formFont.setPointSize(8);
    setFont(formFont);
}

void LibrarySectionForm::CreateSectionName(QWidget* parent)
{
    SectionName = new QComboBox(parent);
    connect(SectionName, &QComboBox::activated, this, [this] { SectionNameChange(); });
}

void LibrarySectionForm::SetSectionTitles(const std::vector<std::string>& titles)
{
    const QSignalBlocker quiet(SectionName);
    SectionName->clear();
    for (const std::string& title : titles)
        SectionName->addItem(SectionTitleText(title));
}

void LibrarySectionForm::SelectCurrentCategory()
{
    const std::vector<Entry> entries = Entries();
    const auto current = std::find_if(entries.begin(), entries.end(),
                                      [this](const Entry& e) { return e.LibraryNumber == current_; });
    if (current != entries.end())
        SectionIndex = current->SectionNumber;
    {
        const QSignalBlocker quiet(SectionName);
        SectionName->setCurrentIndex(SectionIndex >= 0 && SectionIndex < SectionName->count() ? SectionIndex : -1);
    }
    SectionNameChange();
}

void LibrarySectionForm::SectionNameChange()
{
    listed_.clear();
    SectionIndex = SectionName->currentIndex();
    sectionList_->clear();
    if (SectionIndex < 0)
        return;
    for (const Entry& entry : Entries()) {
        if (entry.SectionNumber != SectionIndex)
            continue;
        listed_.push_back(entry.LibraryNumber);
        sectionList_->AddItem(EntryNameText(*entry.Name));
    }
    const auto current = std::find(listed_.begin(), listed_.end(), current_);
    if (current != listed_.end())
        sectionList_->setCurrentRow(int(current - listed_.begin()));
}

QString LibrarySectionForm::EntryName(int32_t number) const
{
    for (const Entry& entry : Entries())
        if (entry.LibraryNumber == number)
            return EntryNameText(*entry.Name);
    return QString();
}

bool LibrarySectionForm::IsListedRow(int row) const
{
    return row >= 0 && size_t(row) < listed_.size();
}

int32_t LibrarySectionForm::ListedNumber(int row) const
{
    return listed_[size_t(row)];
}

LibraryPickerForm::LibraryPickerForm(const QString& caption, std::vector<int32_t>& listed, int32_t& selected,
                                     LibraryListBox::DrawItem draw, LibraryListBox::MeasureItem measure,
                                     QWidget* owner)
    : LibrarySectionForm(owner, Qt::Dialog | Qt::FramelessWindowHint, listed, selected), selected_(selected)
{
    setFixedSize(PickerWidth, PickerHeight);
    HeaderPanel = new QFrame(this);
    HeaderPanel->setGeometry(0, 0, PickerWidth, PickerPanelHeight);
    HeaderPanel->setFrameShape(QFrame::Panel);
    HeaderPanel->setFrameShadow(QFrame::Raised);
    PickerCaption = new QLabel(caption, HeaderPanel);
    PickerCaption->setGeometry(8, 6, 200, 16);
    CreateSectionName(HeaderPanel);
    SectionName->setGeometry(8, 26, 233, 24);
    CloseButton = new QToolButton(HeaderPanel);
    CloseButton->setGeometry(PickerWidth - 22 - 2, 2, 22, 22);
    CloseButton->setAutoRaise(true);
    CloseButton->setText(QString(QChar(0x00D7)));   // a close cross
    ItemList = new LibraryListBox(std::move(draw), std::move(measure), this);
    ItemList->setGeometry(0, PickerPanelHeight, PickerWidth, PickerHeight - PickerPanelHeight);
    sectionList_ = ItemList;

    connect(ItemList, &QListWidget::itemClicked, this, [this] { ItemListClick(); });
    connect(CloseButton, &QToolButton::clicked, this, [this] { CloseButtonClick(); });
}

void LibraryPickerForm::ItemListClick()
{
    const int row = ItemList->currentRow();
    if (!IsListedRow(row))
        return;
    selected_ = ListedNumber(row);
    accept();
}

void LibraryPickerForm::CloseButtonClick()
{
    reject();
}

LibraryChoiceForm::LibraryChoiceForm(const Captions& captions, std::vector<int32_t>& listed, const int32_t& current,
                                     std::vector<int32_t>& chosen, const RowPainting& available,
                                     const RowPainting& collected, QWidget* owner)
    : LibrarySectionForm(owner, Qt::Dialog, listed, current), chosen_(chosen)
{
    setWindowTitle(captions.Title);
    CreateSectionName(this);
    AvailableCaption = new QLabel(captions.Available, this);
    sectionList_ = new LibraryListBox(available.Draw, available.Measure, this);
    ChosenCaption = new QLabel(captions.Chosen, this);
    DeletedItemsListBox = new LibraryListBox(collected.Draw, collected.Measure, this);
    OKButton = new QPushButton("OK", this);
    OKButton->setDefault(true);
    HelpButton = new QPushButton("Help", this);
    HelpButton->setAutoDefault(false);
    CancelButton = new QPushButton("Cancel", this);
    CancelButton->setAutoDefault(false);
    resize(ChoiceWidth, ChoiceHeight);
    PlaceControls(ChoiceWidth, ChoiceHeight);

    connect(sectionList_, &QListWidget::itemDoubleClicked, this, [this] { CollectCurrent(); });
    connect(DeletedItemsListBox, &QListWidget::itemClicked, this, [this] { DeletedItemsListBoxClick(); });
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

int LibraryChoiceForm::CaptionExtra() const
{
    // The collected column widens with its caption in the font shown.
    return std::max(0, ChosenCaption->sizeHint().width() - 230);
}

void LibraryChoiceForm::PlaceControls(int width, int height)
{
    // The captions take the height their text needs and the lists start below them.
    const int extra = CaptionExtra();
    // A window narrower than the collected column's caption needs (a small
    // screen at a large scale and font) takes the lack from the available
    // column, which keeps at least half its width: the caption stays inside.
    // Until the window shows, its controls keep their designed places: the
    // caption's font, and so the window's width, is not known yet.
    const bool narrow = isVisible() && width < ChoiceWidth + extra;
    const int dw = narrow ? std::max(width - ChoiceWidth - extra, -361 / 2) : std::max(0, width - ChoiceWidth - extra);
    SectionName->setGeometry(8, 8, 361 + dw, 24);
    AvailableCaption->setGeometry(8, 40, 361 + dw, std::max(16, AvailableCaption->sizeHint().height()));
    const int availableTop = std::max(58, AvailableCaption->y() + AvailableCaption->height() + 2);
    ChosenCaption->setGeometry(376 + dw, 13, 230 + extra, std::max(16, ChosenCaption->sizeHint().height()));
    const int chosenTop = std::max(31, ChosenCaption->y() + ChosenCaption->height() + 2);
    // A window lower than designed (a small screen at a large scale) keeps
    // its buttons inside: the lists give up height, down to a few rows.
    const int listsBottom = std::max(467 + height - ChoiceHeight,
                                     std::max(availableTop, chosenTop) + MinimumListHeight);
    sectionList_->setGeometry(8, availableTop, 361 + dw, listsBottom - availableTop);
    DeletedItemsListBox->setGeometry(384 + dw, chosenTop, 201 + extra, listsBottom - chosenTop);
    const int buttonsTop = listsBottom + 21;
    OKButton->setGeometry(310 + dw + extra, buttonsTop, 85, 28);
    HelpButton->setGeometry(404 + dw + extra, buttonsTop, 85, 28);
    CancelButton->setGeometry(498 + dw + extra, buttonsTop, 85, 28);
}

void LibraryChoiceForm::showEvent(QShowEvent* event)
{
    // The window holds the collected column's caption whole.
    const int needed = ChoiceWidth + CaptionExtra();
    if (width() < needed)
        resize(needed, height());
    else
        PlaceControls(width(), height());
    LibrarySectionForm::showEvent(event);
}

void LibraryChoiceForm::resizeEvent(QResizeEvent* event)
{
    // The controls follow the size the window has: a size given while the
    // event was on its way (the program answering the desktop's late report
    // of an old size with the size it gave) comes before this event's.
    PlaceControls(width(), height());
    QDialog::resizeEvent(event);
}

void LibraryChoiceForm::CollectCurrent()
{
    const int row = sectionList_->currentRow();
    if (!IsListedRow(row))
        return;
    const int32_t number = ListedNumber(row);
    if (std::find(chosen_.begin(), chosen_.end(), number) != chosen_.end())
        return;
    const QString name = EntryName(number);
    chosen_.push_back(number);
    DeletedItemsListBox->AddItem(name.isNull() ? sectionList_->item(row)->text() : name);
}

void LibraryChoiceForm::DeletedItemsListBoxClick()
{
    const int row = DeletedItemsListBox->currentRow();
    if (row < 0 || size_t(row) >= chosen_.size())
        return;
    chosen_.erase(chosen_.begin() + row);
    delete DeletedItemsListBox->takeItem(row);
    // No row is highlighted afterwards, so the second click of a double click takes nothing more.
    DeletedItemsListBox->setCurrentRow(-1);
}
