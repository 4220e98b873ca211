#include "editor/library/AddToLibrary.h"
#include "editor/library/LibraryFiles.h"
#include "platform/AnsiField.h"
#include "platform/Ansi.h"
#include "platform/Dialogs.h"
#include "platform/NameDirection.h"
#include "platform/StatusText.h"
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>

namespace {

// The category list is at least as wide as this many of the widest characters in its font.
constexpr int ShownCategoryCharacters = 16;

} // namespace

TAddToLibraryForm::TAddToLibraryForm(QWidget* owner) : QDialog(owner)
{
    setWindowTitle("Add Selected Back Stitches To Speciality Stitch Library");
    setFixedSize(497, 380);
    QFont formFont("MS Sans Serif");
    formFont.setPointSize(8);
    setFont(formFont);

    CategoryCaption = new QLabel("Stitch Library Category", this);
    CategoryCaption->setGeometry(8, 8, 300, 16);
    SectionName = new QComboBox(this);
    SectionName->setGeometry(8, 26, 320, 24);
    // A category typed after the dialog shows keeps the list at its width,
    // clear of the button beside it; its drop-down is as wide as its longest
    // entry, and the whole category shows as the list's tip.
    SectionName->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    SectionName->setMinimumContentsLength(ShownCategoryCharacters);
    connect(SectionName, &QComboBox::currentTextChanged, SectionName, &QWidget::setToolTip);
    NewButton = new QPushButton("New Category", this);
    NewButton->setGeometry(340, 24, 110, 28);
    NewButton->setAutoDefault(false);
    CategoryItemsCaption = new QLabel("Current Speciality Stitches in this Category", this);
    CategoryItemsCaption->setGeometry(8, 60, 480, 16);
    CategoryItems = new QPlainTextEdit(this);
    CategoryItems->setGeometry(8, 78, 481, 140);
    CategoryItems->setReadOnly(true);
    CategoryItems->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    CategoryItems->viewport()->setCursor(Qt::ArrowCursor);
    CategoryItems->setBackgroundRole(QPalette::Button);
    CategoryItems->viewport()->setBackgroundRole(QPalette::Button);
    CategoryItems->viewport()->installEventFilter(this);
    ItemNameCaption = new QLabel("Name of Stitches (e.g. \"Diamond\"), - commas are deleted.", this);
    ItemNameCaption->setGeometry(8, 228, 480, 16);
    ItemNameEdit = new QLineEdit(this);
    ItemNameEdit->setGeometry(8, 246, 481, 24);
    // The name is kept a line of the library file.
    platform::RefuseControlCharacters(ItemNameEdit);
    IncludeSizeCheckBox = new QCheckBox("Automatically Include Stitch Size in Name", this);
    IncludeSizeCheckBox->setGeometry(8, 278, 400, 20);
    IncludeSizeCheckBox->setChecked(true);
    // The name as typed, with the size: a name longer than the window ends in
    // "…". OK and Cancel stand well below it: the name and the tick box above
    // it grow with the desktop's font.
    FullNameCaption = new platform::StatusText("Full Stitch Name:", this);
    FullNameCaption->setGeometry(8, 304, 481, 16);
    // The entry's size on a line of its own: a long name cuts the full name
    // before the size it ends with, and the user still sees what size the
    // entry will have.
    SizeCaption = new QLabel(this);
    SizeCaption->setTextFormat(Qt::PlainText);
    SizeCaption->setGeometry(8, 322, 481, 16);
    OKButton = new QPushButton("OK", this);
    OKButton->setGeometry(310, 344, 85, 28);
    OKButton->setDefault(true);
    CancelButton = new QPushButton("Cancel", this);
    CancelButton->setGeometry(404, 344, 85, 28);
    CancelButton->setAutoDefault(false);

    connect(NewButton, &QPushButton::clicked, this, [this] { NewButtonClick(); });
    connect(ItemNameEdit, &QLineEdit::textChanged, this, [this] { ItemNameChange(); });
    connect(IncludeSizeCheckBox, &QCheckBox::toggled, this, [this] { ItemNameChange(); });
    connect(SectionName, &QComboBox::activated, this, [this] { SectionNameChange(); });
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TAddToLibraryForm::NewButtonClick()
{
    QString title = "New Category";
    if (!platform::Dialogs().InputQuery("New Stitch Library Category", "Enter New Library Category", title))
        return;
    SectionName->addItem(title);
    SectionName->setCurrentIndex(SectionName->count() - 1);
    SectionNameChange();
}

std::string TAddToLibraryForm::EntryName() const
{
    // Stored as section titles are: a name in any script keeps every letter
    // (a comma or bracket never stands inside a letter's UTF-8 bytes).
    std::string name = CleanLibraryName(StoredEntryName(ItemNameEdit->text()));
    if (IncludeSizeCheckBox->isChecked())
        name += " " + SizeText;
    return name;
}

void TAddToLibraryForm::ItemNameChange()
{
    SizeCaption->setText(platform::FromAnsi(ItemWord + " Size: " + SizeText));
    // The name in its own direction: the size after a right-to-left name
    // stays after it, and whole ("12x5").
    QString shown = platform::Isolated(EntryNameText(CleanLibraryName(StoredEntryName(ItemNameEdit->text()))));
    if (IncludeSizeCheckBox->isChecked())
        shown += " " + platform::FromAnsi(SizeText);
    FullNameCaption->SetText(platform::FromAnsi("Full " + ItemWord + " Name: ") + shown);
}

void TAddToLibraryForm::SectionNameChange()
{
    const int section = SectionName->currentIndex();
    QStringList names;
    if (section < 0) {
        CategoryItems->clear();
        return;
    }
    for (const librarydata& item : LibraryItems)
        if (item.SectionNumber == section)
            names << EntryNameText(item.Name);
    CategoryItems->setPlainText(names.join('\n'));
}

void TAddToLibraryForm::CategoryItemsClick()
{
    ItemNameEdit->setText(CategoryItems->textCursor().block().text());
}

std::vector<std::string> TAddToLibraryForm::SectionTitles() const
{
    std::vector<std::string> titles;
    for (int i = 0; i < SectionName->count(); ++i)
        titles.push_back(StoredSectionTitle(SectionName->itemText(i)));
    return titles;
}

void TAddToLibraryForm::SetSectionTitles(const std::vector<std::string>& titles)
{
    SectionName->clear();
    for (const std::string& title : titles)
        SectionName->addItem(SectionTitleText(title));
}

bool TAddToLibraryForm::eventFilter(QObject* watched, QEvent* event)
{
    // A click places the caret first; the line it stands on is then taken.
    if (watched == CategoryItems->viewport() && event->type() == QEvent::MouseButtonRelease)
        CategoryItemsClick();
    return QDialog::eventFilter(watched, event);
}
