#include "project/OpenDialogue.h"
#include "platform/Fonts.h"
#include "platform/Ansi.h"
#include "platform/AppFolder.h"
#include "platform/Canvas.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "platform/FileLook.h"
#include "platform/FileNameRules.h"
#include "platform/IniFile.h"
#include "platform/InputFile.h"
#include "project/FilePreview.h"
#include "platform/WorkDropped.h"
#include "platform/ErrorText.h"
#include "platform/PathText.h"
#include "platform/FitToText.h"
#include "platform/SaveName.h"
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QContextMenuEvent>
#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>
#include <QFileInfo>
#include <QGridLayout>
#include <QHash>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <functional>
#include <memory>
#include <vector>

// The names of a folder as they are read, handed from the reading thread to
// the window a few hundred at a time.
struct FolderReading {
    std::mutex Lock;
    bool Exists = false;
    QString Path;          // the folder's absolute path
    QStringList Folders;   // sub-folders' absolute paths read and not yet taken
    QStringList Files;     // names of files the masks take, read and not yet taken
    bool Done = false;
    std::atomic<bool> Stop{false};   // the window has gone on: read no further
};

namespace {

const char* const Section = "InitialSettings";
const char* const LastFileKey = "Last File";

// The file or folder a name typed in the dialogue means: a whole path as it
// is, one from the home folder ("~/Pictures", as the system's dialogs take
// it), any other in the folder shown.
QFileInfo TypedPath(const QString& folder, const QString& typed)
{
    const bool fromHome = typed == QStringLiteral("~") || typed.startsWith(QStringLiteral("~/"));
    // "../w/Tree.bsb" is the file it names, without the dots that led there.
    return QFileInfo(
        QDir::cleanPath(QDir(folder).absoluteFilePath(fromHome ? QDir::homePath() + typed.mid(1) : typed)));
}

// A 16 x 16 glyph on a clear ground, outlined in `pen` and filled with `brush`.
QIcon Glyph(const QColor& pen, const QColor& brush, const std::function<void(QPainter&)>& draw)
{
    QPixmap glyph(16, 16);
    glyph.fill(Qt::transparent);
    QPainter p(&glyph);
    p.setPen(pen);
    p.setBrush(brush);
    draw(p);
    p.end();
    return QIcon(glyph);
}

// The glyph of "Copy to Clipboard": two overlapping sheets.
QIcon CopyGlyph()
{
    return Glyph(Qt::black, Qt::white, [](QPainter& p) {
        p.drawRect(1, 1, 9, 10);
        p.drawRect(5, 4, 9, 10);
    });
}

// The file list's glyph: a sheet with a folded corner.
QIcon FileGlyph()
{
    return Glyph(Qt::black, Qt::white, [](QPainter& p) {
        p.drawPolygon(QPolygon({QPoint(3, 1), QPoint(9, 1), QPoint(12, 4), QPoint(12, 14), QPoint(3, 14)}));
        p.drawPolyline(QPolygon({QPoint(9, 1), QPoint(9, 4), QPoint(12, 4)}));
    });
}

// The folder list's glyph: a yellow folder.
QIcon FolderGlyph()
{
    return Glyph(QColor(128, 96, 0), QColor(255, 220, 96), [](QPainter& p) {
        p.drawPolygon(QPolygon({QPoint(1, 3), QPoint(6, 3), QPoint(7, 5), QPoint(14, 5), QPoint(14, 13), QPoint(1, 13)}));
    });
}

// What a name typed or chosen in the dialogue names, read in one look at
// the file system.
enum class Found { Nothing, Folder, File, Other };
struct PathFound {
    Found Kind = Found::Nothing;
    bool InAFolder = false;   // the folder it would lie in is there
};

PathFound FindPath(const QFileInfo& path)
{
    PathFound found;
    const QFileInfo info(path.absoluteFilePath());
    found.Kind = info.isDir()                                        ? Found::Folder
                 : info.isFile()                                     ? Found::File
                 : platform::PathExists(info.absoluteFilePath())     ? Found::Other
                                                                     : Found::Nothing;
    found.InAFolder = QFileInfo(info.absolutePath()).isDir();
    return found;
}

// Reads `folder` once, its sub-folders (hidden ones aside; links to folders
// too) and its files the masks take, saying at every few hundred entries that
// the look goes on and handing over what it has: a large folder is listed,
// however long it takes, as it comes, where a place that does not answer is
// given up. Pipes and devices are listed as the links to them are, and
// refused with the reason when chosen. A name that begins with a dot is
// listed too: a chart saved as ".draft" is the user's own.
void ReadFolder(FolderReading& listing, const QString& folder, const QStringList& masks)
{
    const QDir dir(folder);
    if (!dir.exists()) {
        std::lock_guard lock(listing.Lock);
        listing.Done = true;
        return;
    }
    {
        std::lock_guard lock(listing.Lock);
        listing.Exists = true;
        listing.Path = dir.absolutePath();
    }
    std::vector<QRegularExpression> taken;
    for (const QString& mask : masks)
        taken.push_back(QRegularExpression::fromWildcard(mask, Qt::CaseInsensitive));
    QStringList folders, files;
    const auto handOver = [&](bool done) {
        std::lock_guard lock(listing.Lock);
        listing.Folders << folders;
        listing.Files << files;
        listing.Done = done;
        folders.clear();
        files.clear();
    };
    QDirIterator entries(dir.absolutePath(), QDir::Dirs | QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    for (qsizetype read = 1; entries.hasNext() && !listing.Stop; ++read) {
        const QFileInfo entry = entries.nextFileInfo();
        const QString name = entry.fileName();
        if (entry.isDir()) {
            if (!entry.isHidden())
                folders << entry.absoluteFilePath();
        } else if (taken.empty() ||
                   std::any_of(taken.begin(), taken.end(),
                               [&name](const QRegularExpression& mask) { return mask.match(name).hasMatch(); })) {
            files << name;
        }
        if (read % 256 == 0) {
            handOver(false);
            platform::FileLookGoesOn();
        }
    }
    handOver(true);
}

// The order of the lists: by name in any letter case, then by case.
bool NameBefore(const QString& a, const QString& b)
{
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
}

bool IsEnter(QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The dialogue's own family, in the desktop's size: its texts and lists
// follow the size the user reads, as every window's do.
QFont FormFont()
{
    QFont f;
    f.setFamily(platform::SubstituteFamily("Tahoma"));
    return f;
}

// The widths of names in a font, each letter's width asked once: an
// estimate (kerning aside) that finds the few widest of many thousand names
// without laying each out whole, which would keep the window from the user
// for seconds.
class LetterWidths {
public:
    explicit LetterWidths(const QFont& font) : metrics_(font) {}

    int Of(const QString& name)
    {
        int width = 0;
        for (const QChar letter : name) {
            if (letter.isSurrogate())
                return metrics_.horizontalAdvance(name);   // (a letter of two halves)
            auto known = widths_.constFind(letter.unicode());
            if (known == widths_.cend())
                known = widths_.insert(letter.unicode(), metrics_.horizontalAdvance(letter));
            width += *known;
        }
        return width;
    }

    // The place in `names` of the one the font writes widest (the few widest
    // by their letters measured whole); -1 for none.
    qsizetype Widest(const QStringList& names)
    {
        std::vector<std::pair<int, qsizetype>> estimates;
        estimates.reserve(size_t(names.size()));
        for (qsizetype i = 0; i < names.size(); ++i)
            estimates.emplace_back(Of(names.at(i)), i);
        const size_t measured = std::min<size_t>(estimates.size(), 16);
        std::partial_sort(estimates.begin(), estimates.begin() + ptrdiff_t(measured), estimates.end(),
                          [](const auto& a, const auto& b) { return a.first > b.first; });
        qsizetype widest = -1;
        int widestAdvance = -1;
        for (size_t k = 0; k < measured; ++k)
            if (const int advance = metrics_.horizontalAdvance(names.at(estimates[k].second)); advance > widestAdvance) {
                widest = estimates[k].second;
                widestAdvance = advance;
            }
        return widest;
    }

    int Advance(const QString& name) const { return metrics_.horizontalAdvance(name); }

private:
    QFontMetrics metrics_;
    QHash<char16_t, int> widths_;
};

} // namespace

// Every row of the file list is a glyph and a name on one line, each given
// the width of the widest: the list lays out many thousand rows by the size
// of one, and still scrolls to the end of the longest name.
class WidestRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    int Widest = 0;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setWidth(std::max(size.width(), Widest));
        return size;
    }
};

// ---- PreviewPicture

PreviewPicture::PreviewPicture(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(false);
}

void PreviewPicture::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    if (!Message.isEmpty()) {
        // On white, a line's height in from the corner, as the drawn previews
        // place their texts; a long message wraps inside the area.
        p.fillRect(QRect(QPoint(0, 0), QSize(Picture.Width(), Picture.Height())), Qt::white);
        const int inset = fontMetrics().height();
        p.setPen(Qt::black);
        p.drawText(rect().adjusted(inset, inset, -inset, -inset), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                   Message);
    } else if (!Picture.Empty()) {
        p.drawImage(0, 0, Picture.Image());
    }
}

void PreviewPicture::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    emit Resized();
}

// ---- TOpenDialogueForm

TOpenDialogueForm::TOpenDialogueForm(QWidget* owner) : TOpenDialogueForm(owner, LastFile::Remembered) {}

TOpenDialogueForm::TOpenDialogueForm(QWidget* owner, LastFile lastFile) : QDialog(owner), lastFile_(lastFile)
{
    createControls();
    changeAttached_ = false;
    // The folder of the chart in hand, as every file dialog of the program;
    // the home folder where that one does not answer.
    if (!moveToFolder(platform::DocumentFolder()))
        moveToFolder(QDir::homePath());
    if (lastFile_ == LastFile::Remembered)
        FormCreate();
    changeAttached_ = true;
}

TOpenDialogueForm::~TOpenDialogueForm()
{
    ++*previewWanted_;   // a preview still on its way is dropped unread
    stopListing();       // so is the rest of a folder
    if (lastFile_ == LastFile::Remembered)
        FormDestroy();
}

void TOpenDialogueForm::createControls()
{
    setWindowTitle("Open");
    resize(761, 449);
    setFont(FormFont());

    auto* top = new QHBoxLayout;
    FolderCaption = new QLabel("Folder", this);
    DirectoryEdit = new QLineEdit(this);
    top->addWidget(FolderCaption);
    top->addWidget(DirectoryEdit, 1);

    ListsPanel = new QWidget(this);
    auto* panel = new QHBoxLayout(ListsPanel);
    panel->setContentsMargins(0, 0, 0, 0);
    FolderSplitter = new QSplitter(Qt::Horizontal, ListsPanel);
    DirectoryListBox = new QListWidget(FolderSplitter);
    PreviewSplitter = new QSplitter(Qt::Horizontal, FolderSplitter);
    FileListBox = new QListWidget(PreviewSplitter);
    FileListBox->setSelectionMode(QAbstractItemView::SingleSelection);
    rowSizes_ = new WidestRowDelegate(FileListBox);
    FileListBox->setItemDelegate(rowSizes_);
    FileListBox->setUniformItemSizes(true);
    fileGlyph_ = FileGlyph();
    PreviewImage = new PreviewPicture(PreviewSplitter);
    PreviewImage->resize(249, 313);
    PreviewImage->setMinimumWidth(40);
    FolderSplitter->setSizes({249, 496});
    PreviewSplitter->setSizes({247, 249});
    panel->addWidget(FolderSplitter);

    BottomRow = new QWidget(this);
    DriveComboBox = new QComboBox(this);
    for (const QFileInfo& drive : QDir::drives())
        DriveComboBox->addItem(drive.absolutePath());
    FilterComboBox = new QComboBox(this);
    FileNameCaption = new QLabel("File Name", this);
    FileName = new QLineEdit("*.*", this);
    OpenButton = new QPushButton("Open", this);
    CancelButton = new QPushButton("Cancel", this);
    OpenButton->setMinimumSize(105, 33);
    CancelButton->setMinimumSize(105, 33);
    // Enter in the lists and boxes that have no meaning of their own for it opens.
    OpenButton->setDefault(true);
    CancelButton->setAutoDefault(false);

    auto* bottom = new QGridLayout;
    bottom->addWidget(DriveComboBox, 0, 0, 1, 2);
    bottom->addWidget(BottomRow, 0, 2);
    bottom->addWidget(FilterComboBox, 0, 3, 1, 2);
    bottom->addWidget(FileNameCaption, 1, 0);
    bottom->addWidget(FileName, 1, 1, 1, 2);
    bottom->addWidget(OpenButton, 1, 3);
    bottom->addWidget(CancelButton, 1, 4);
    bottom->setColumnStretch(2, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(ListsPanel, 1);
    layout->addLayout(bottom);

    PreviewPopupMenu = new QMenu(this);
    CopyPreviewItem = PreviewPopupMenu->addAction(CopyGlyph(), "Copy to Clipboard");
    // A closed dialogue's preview still waiting to be drawn is never drawn.
    connect(this, &QDialog::finished, this, [this] {
        ++*previewWanted_;
        stopListing();
    });
    listingTimer_ = new QTimer(this);
    listingTimer_->setInterval(50);
    connect(listingTimer_, &QTimer::timeout, this, &TOpenDialogueForm::takeListed);
    PreviewImage->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(PreviewImage, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PreviewPopupMenu->popup(PreviewImage->mapToGlobal(at)); });
    connect(CopyPreviewItem, &QAction::triggered, this, &TOpenDialogueForm::CopyPreviewItemClick);
    connect(PreviewImage, &PreviewPicture::Resized, this, &TOpenDialogueForm::FileListBoxChange);
    connect(OpenButton, &QPushButton::clicked, this, &TOpenDialogueForm::OpenButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, [this] { done(platform::mrCancel); });
    connect(DirectoryListBox, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { moveToFolder(item->data(Qt::UserRole).toString()); });
    connect(DriveComboBox, &QComboBox::activated, this,
            [this](int index) { moveToFolder(DriveComboBox->itemText(index)); });
    connect(FilterComboBox, &QComboBox::activated, this, [this](int) {
        mask_ = FilterComboBox->currentData().toString();
        fillFileList();
    });
    // A click changes the current row before it selects the row: the chosen
    // file is known only once the selection has changed.
    connect(FileListBox, &QListWidget::itemSelectionChanged, this, &TOpenDialogueForm::fileSelectionChanged);
    // A double click on a file is Open, as in every file dialog (Enter in the
    // list reaches Open as the dialog's default button).
    connect(FileListBox, &QListWidget::itemDoubleClicked, this, [this] { OpenButtonClick(); });
    connect(FileName, &QLineEdit::textEdited, this, &TOpenDialogueForm::fileNameEdited);
    for (QWidget* box : {static_cast<QWidget*>(FileName), static_cast<QWidget*>(DirectoryEdit),
                         static_cast<QWidget*>(DirectoryListBox)})
        box->installEventFilter(this);
    // What the user types as the dialogue opens is the name of the file to
    // open, as in every file dialog.
    FileName->setFocus();
}

bool TOpenDialogueForm::eventFilter(QObject* watched, QEvent* event)
{
    if (!IsEnter(event))
        return QDialog::eventFilter(watched, event);
    if (watched == FileName)
        OpenButtonClick();
    else if (watched == DirectoryEdit)
        DirectoryEditEnter();
    else if (QListWidgetItem* item = DirectoryListBox->currentItem())
        moveToFolder(item->data(Qt::UserRole).toString());
    return true;
}

void TOpenDialogueForm::fileSelectionChanged()
{
    const QList<QListWidgetItem*> chosen = FileListBox->selectedItems();
    if (!typing_)
        FileName->setText(chosen.isEmpty() ? mask_ : chosen.first()->text());
    if (changeAttached_)
        FileListBoxChange();
}

// Typing the name of a listed file chooses it; any other text leaves no file chosen.
void TOpenDialogueForm::fileNameEdited(const QString& text)
{
    typing_ = true;
    if (!selectListedFile(typedName(text)))
        FileListBox->clearSelection();
    typing_ = false;
}

// The name as typed when a file or folder of exactly that name exists (a
// name may end in a space), else without the spaces around it.
QString TOpenDialogueForm::typedName(const QString& text) const
{
    // Read from the lists, not the file system: this runs at every key.
    if (!text.trimmed().isEmpty() && text != text.trimmed()) {
        if (const qsizetype at = listedIndex(text); at >= 0 && listedFiles_.at(at) == text)
            return text;
        for (int i = 0; i < DirectoryListBox->count(); ++i)
            if (DirectoryListBox->item(i)->data(Qt::UserRole).toString() == QDir(folder_).filePath(text))
                return text;
    }
    return text.trimmed();
}

// Chooses the listed file of that name, or the one listed file whose name
// is that name in another letter case.
bool TOpenDialogueForm::selectListedFile(const QString& name)
{
    if (name.isEmpty())
        return false;
    const int i = int(listedIndex(name));
    if (i < 0)
        return false;
    if (!FileListBox->item(i)->isSelected())
        FileListBox->setCurrentRow(i, QItemSelectionModel::ClearAndSelect);
    FileListBox->scrollToItem(FileListBox->item(i));
    return true;
}

// The row of the listed file of that name, or of the one listed file whose
// name is that name in another letter case; -1 for none (or for several in
// other cases: which one was meant is not for the program to guess). The
// names are listed in their order, which puts a name's every letter case
// together: a look at many thousand names at every key takes no longer than
// at a few.
qsizetype TOpenDialogueForm::listedIndex(const QString& name) const
{
    const auto exact = std::lower_bound(listedFiles_.cbegin(), listedFiles_.cend(), name, NameBefore);
    if (exact != listedFiles_.cend() && *exact == name)
        return exact - listedFiles_.cbegin();
    const auto anyCase = std::equal_range(listedFiles_.cbegin(), listedFiles_.cend(), name,
                                          [](const QString& a, const QString& b) {
                                              return a.compare(b, Qt::CaseInsensitive) < 0;
                                          });
    return anyCase.second - anyCase.first == 1 ? anyCase.first - listedFiles_.cbegin() : -1;
}

void TOpenDialogueForm::refuse(const QString& text)
{
    platform::MessageBox(text, windowTitle(), platform::MB_OK | platform::MB_ICONWARNING);
}

void TOpenDialogueForm::OpenButtonClick()
{
    openTyped(FileName->text(), Box::FileName);
}

// What was typed in "File Name" (with the file chosen in the list) or in the
// folder box: a folder is gone to, a pattern lists its folder's matching
// files, a file is opened. The folder box takes a file's path as the desktop's
// file dialogs take it, and says what a name there is when it is neither.
void TOpenDialogueForm::openTyped(const QString& text, Box box)
{
    const bool folderBox = box == Box::Folder;
    const QList<QListWidgetItem*> chosen = folderBox ? QList<QListWidgetItem*>() : FileListBox->selectedItems();
    const QString folder = folder_;
    const QString selected = folderBox ? QString() : SelectedFile();
    // A refusal in the folder box puts the folder shown back there.
    const auto refuseTyped = [this, folderBox](const QString& message) {
        refuse(message);
        if (folderBox)
            DirectoryEdit->setText(folder_);
    };
    // One look at the file system for what was typed or chosen: a name with
    // spaces around it is taken as typed where such a file or folder is there.
    struct Typed {
        QString Name;
        PathFound Target, Selected;
        QString TargetKind;   // what the target is when it is no regular file
    };
    const std::optional<Typed> look = platform::LookAtFiles<Typed>(
        selected.isEmpty() ? TypedPath(folder, text.trimmed()).absoluteFilePath() : selected, [folder, text, selected] {
            Typed t;
            t.Name = !text.trimmed().isEmpty() && TypedPath(folder, text).exists() ? text : text.trimmed();
            t.Target = FindPath(TypedPath(folder, t.Name));
            if (t.Target.Kind == Found::Other)
                t.TargetKind = platform::NotRegularFileText(TypedPath(folder, t.Name).absoluteFilePath());
            if (!selected.isEmpty())
                t.Selected = FindPath(QFileInfo(selected));
            return t;
        });
    if (!look) {
        refuseTyped(platform::NotAnsweringText(
            selected.isEmpty() ? TypedPath(folder, text.trimmed()).absoluteFilePath() : selected,
            folderBox ? platform::LookedAt::Folder : selected.isEmpty() ? platform::LookedAt::Name : platform::LookedAt::File));
        return;
    }
    const QString typed = look->Name;
    // The chosen file, also when its name was typed in another letter case
    // and no other listed file has that name in any case.
    const auto typedNamesChosen = [&] {
        const qsizetype one = listedIndex(typed);
        return one >= 0 && FileListBox->item(int(one)) == chosen.first();
    };
    if (!chosen.isEmpty() && (typed.isEmpty() || typedNamesChosen())) {
        if (look->Selected.Kind == Found::File) {
            if (!refusedAsOfNoKind(selected))
                done(platform::mrOk);
            return;
        }
        if (look->Selected.Kind != Found::Nothing)
            refuse(platform::NotRegularFileText(selected));
        else
            refuse("File not found: " + platform::ShownName(selected) + "\n\nThe file has been moved or deleted.");
        fillFileList();
        return;
    }
    if (typed.isEmpty()) {
        if (folderBox)
            DirectoryEdit->setText(folder_);
        return;
    }
    const QFileInfo target = TypedPath(folder_, typed);
    if (typed.contains('*') || typed.contains('?')) {
        // A pattern lists the matching files of its folder.
        if (!look->Target.InAFolder) {
            refuseTyped("Folder not found: " + platform::ShownName(target.absolutePath()));
            return;
        }
        mask_ = target.fileName();
        if (target.absolutePath() != folder_)
            moveToFolder(target.absolutePath());
        else
            fillFileList();
        return;
    }
    if (look->Target.Kind == Found::Folder) {
        moveToFolder(target.absoluteFilePath());
        return;
    }
    if (look->Target.Kind == Found::Other) {
        // A pipe, a device or a socket: there, but neither a folder to go to
        // nor a file to open.
        refuseTyped(folderBox ? "Not a folder: " + platform::ShownName(target.absoluteFilePath()) + "\n\n" +
                                    look->TargetKind
                              : look->TargetKind);
        return;
    }
    if (look->Target.Kind != Found::File) {
        if (folderBox)
            refuseTyped("Folder not found: " + platform::ShownName(target.absoluteFilePath()));
        else
            refuse("File not found: " + platform::ShownName(target.absoluteFilePath()) +
                   "\n\nCheck the file name and try again.");
        return;
    }
    // A file named in full that another of the listed kinds takes (a text
    // project typed while the binary kind is shown) is opened under that kind.
    if (!QDir::match(masks(), target.fileName()))
        for (int i = 0; i < FilterComboBox->count(); ++i) {
            const QString kind = FilterComboBox->itemData(i).toString();
            if (QDir::match(kind.split(';', Qt::SkipEmptyParts).replaceInStrings("*.*", "*"), target.fileName())) {
                FilterComboBox->setCurrentIndex(i);
                mask_ = kind;
                break;
            }
        }
    // A file named in another folder is opened as it is: its folder is not
    // listed first (one of many thousand files would wait for them all); so
    // is one of the folder still being read.
    if ((target.absolutePath() != folder_ || listing_) && QDir::match(masks(), target.fileName())) {
        if (refusedAsOfNoKind(target.absoluteFilePath()))
            return;
        typedChoice_ = target.absoluteFilePath();
        done(platform::mrOk);
        return;
    }
    if (!moveToFolder(target.absolutePath())) {
        if (folderBox)
            DirectoryEdit->setText(folder_);
        return;
    }
    typing_ = true;
    const bool listed = selectListedFile(target.fileName());
    typing_ = false;
    if (listed) {
        if (!refusedAsOfNoKind(target.absoluteFilePath()))
            done(platform::mrOk);
        return;
    }
    FileName->setText(target.fileName());
    refuse(platform::ShownName(target.fileName()) + " is not a file of the kind \"" + FilterComboBox->currentText() +
           "\" that this command opens.\n\nChoose such a file, or another entry of the file types list.");
}

// A file listed by a pattern the user typed ("*") may be of no kind of the
// file types list (/proc/kmsg for a picture): it is refused here, in the
// dialogue, as any other name that cannot be opened.
bool TOpenDialogueForm::refusedAsOfNoKind(const QString& file)
{
    const QString name = QFileInfo(file).fileName();
    for (int i = 0; i < FilterComboBox->count(); ++i)
        if (QDir::match(FilterComboBox->itemData(i).toString().split(';', Qt::SkipEmptyParts).replaceInStrings("*.*", "*"),
                        name))
            return false;
    if (FilterComboBox->count() == 0)
        return false;
    refuse(platform::ShownName(name) + " is not a file of the kind \"" + FilterComboBox->currentText() +
           "\" that this command opens.\n\nChoose such a file, or another entry of the file types list.");
    return true;
}

void TOpenDialogueForm::DirectoryEditEnter()
{
    openTyped(DirectoryEdit->text(), Box::Folder);
}

bool TOpenDialogueForm::Execute(QWidget* owner, const QString& caption, const QString& filter,
                                const QString& folder, QString& fileName)
{
    TOpenDialogueForm dialogue(owner);
    dialogue.setWindowTitle(caption);
    dialogue.SetFilter(filter);
    if (!folder.isEmpty())
        dialogue.ApplyFilePath(folder);
    if (platform::ShowModal(dialogue) != platform::mrOk)
        return false;
    // The dialogue closes with Open only on a file it has just found there.
    const QString chosen = dialogue.SelectedFile();
    if (chosen.isEmpty())
        return false;
    fileName = chosen;
    return true;
}

void TOpenDialogueForm::SetFilter(const QString& filter)
{
    FilterComboBox->clear();
    const QStringList parts = filter.split('|');
    for (int i = 0; i + 1 < parts.size(); i += 2)
        FilterComboBox->addItem(parts[i], parts[i + 1]);
    FilterComboBox->setCurrentIndex(FilterComboBox->count() > 0 ? 0 : -1);
    mask_ = FilterComboBox->count() > 0 ? FilterComboBox->currentData().toString() : "*.*";
    fillFileList();
}

QStringList TOpenDialogueForm::masks() const
{
    QStringList list = mask_.split(';', Qt::SkipEmptyParts);
    for (QString& m : list)
        if (m == "*.*")
            m = "*";
    return list;
}

bool TOpenDialogueForm::ApplyFilePath(const QString& path)
{
    const QFileInfo info(path);
    const std::optional<PathFound> found =
        platform::LookAtFiles<PathFound>(info.absoluteFilePath(), [path = info.absoluteFilePath()] {
            return FindPath(QFileInfo(path));
        });
    if (!found) {
        refuse(platform::NotAnsweringText(info.absoluteFilePath(), platform::LookedAt::Name));
        return false;
    }
    if (found->Kind == Found::Folder)
        return moveToFolder(info.absoluteFilePath());
    if (!found->InAFolder || !moveToFolder(info.absolutePath()))
        return false;
    if (found->Kind != Found::File)
        return false;
    const QList<QListWidgetItem*> listed = FileListBox->findItems(info.fileName(), Qt::MatchExactly);
    if (!listed.isEmpty())
        FileListBox->setCurrentItem(listed.first(), QItemSelectionModel::ClearAndSelect);
    else if (listing_)
        FileName->setText(info.fileName());   // chosen when it comes
    return true;
}

QString TOpenDialogueForm::SelectedFile() const
{
    if (!typedChoice_.isEmpty())
        return typedChoice_;
    const QList<QListWidgetItem*> chosen = FileListBox->selectedItems();
    return chosen.isEmpty() ? QString() : QDir(folder_).filePath(chosen.first()->text());
}

bool TOpenDialogueForm::moveToFolder(const QString& folder)
{
    // The folder, its sub-folders and its files, read in one pass away from
    // the window. A folder of a few hundred entries is shown whole; a larger
    // one is shown as it comes, from its first few hundred names on, the
    // window taking the user's input meanwhile: a name typed, another folder
    // or Cancel leaves the rest unread.
    const QStringList masks = this->masks();
    auto reading = std::make_shared<FolderReading>();
    const std::shared_ptr<const platform::FileLookOnItsWay> look = platform::StartAnsweringFileLook(
        folder, [reading, folder, masks] { ReadFolder(*reading, folder, masks); });
    if (!look) {
        reading->Stop = true;
        refuse(platform::NotAnsweringText(QDir::cleanPath(QDir(folder_).absoluteFilePath(folder)), platform::LookedAt::Folder));
        // The folder box names the folder the lists still show.
        DirectoryEdit->setText(folder_);
        return false;
    }
    QString path;
    {
        std::lock_guard lock(reading->Lock);
        if (!reading->Exists)
            return false;
        path = reading->Path;
    }
    stopListing();
    folder_ = path;
    QDir::setCurrent(folder_);
    listedFolders_.clear();
    listedFiles_.clear();
    widestName_.clear();
    widestAdvance_ = -1;
    {
        const QSignalBlocker blocker(FileListBox);
        FileListBox->clear();
    }
    listing_ = reading;
    FileName->setText(mask_);
    fillFolderList(listedFolders_);
    takeListed();
    if (listing_) {
        FileListBox->viewport()->setCursor(Qt::BusyCursor);
        listingTimer_->start();
    }
    if (changeAttached_)
        FileListBoxChange();
    return true;
}

// Puts what the reading has handed over into the lists: the sub-folders at
// once, the files merged in their order with those listed at intervals that
// leave the window most of its time for the user (showing many thousand
// names anew takes a while).
void TOpenDialogueForm::takeListed()
{
    if (!listing_)
        return;
    QStringList folders, files;
    bool done = false;
    {
        std::lock_guard lock(listing_->Lock);
        folders.swap(listing_->Folders);
        files.swap(listing_->Files);
        done = listing_->Done;
    }
    waitingFolders_ << folders;
    waitingFiles_ << files;
    const bool due = done || !sinceShown_.isValid() || sinceShown_.elapsed() >= std::max<qint64>(100, 4 * showCostMs_);
    if (!due)
        return;
    QElapsedTimer showing;
    showing.start();
    if (!waitingFolders_.isEmpty()) {
        listedFolders_ << waitingFolders_;
        waitingFolders_.clear();
        std::sort(listedFolders_.begin(), listedFolders_.end(), [](const QString& a, const QString& b) {
            return NameBefore(QFileInfo(a).fileName(), QFileInfo(b).fileName());
        });
        // The sub-folder the user has gone to in the list stays chosen.
        const QListWidgetItem* current = DirectoryListBox->currentItem();
        const QString chosen = current ? current->data(Qt::UserRole).toString() : QString();
        fillFolderList(listedFolders_);
        for (int i = 0; i < DirectoryListBox->count() && chosen != folder_; ++i)
            if (DirectoryListBox->item(i)->data(Qt::UserRole).toString() == chosen)
                DirectoryListBox->setCurrentRow(i);
    }
    if (!waitingFiles_.isEmpty()) {
        // The names come in the folder's own order: the new ones sorted, then
        // merged with those listed, and the list shown anew, the file chosen
        // and the place scrolled to kept.
        std::sort(waitingFiles_.begin(), waitingFiles_.end(), NameBefore);
        LetterWidths letters(FileListBox->font());
        if (const qsizetype widest = letters.Widest(waitingFiles_);
            widest >= 0 && letters.Advance(waitingFiles_.at(widest)) > widestAdvance_) {
            widestName_ = waitingFiles_.at(widest);
            widestAdvance_ = letters.Advance(widestName_);
        }
        QStringList names;
        names.reserve(listedFiles_.size() + waitingFiles_.size());
        std::merge(listedFiles_.cbegin(), listedFiles_.cend(), waitingFiles_.cbegin(), waitingFiles_.cend(),
                   std::back_inserter(names), NameBefore);
        listedFiles_.swap(names);
        waitingFiles_.clear();
        const QList<QListWidgetItem*> chosen = FileListBox->selectedItems();
        const QString chosenName = chosen.isEmpty() ? QString() : chosen.first()->text();
        const int scrolled = FileListBox->verticalScrollBar()->value();
        {
            const QSignalBlocker blocker(FileListBox);
            FileListBox->clear();
            FileListBox->addItems(listedFiles_);
            {
                // (The model quiet: the list lays its rows out once, after.)
                const QSignalBlocker quiet(FileListBox->model());
                for (int i = 0; i < FileListBox->count(); ++i)
                    FileListBox->item(i)->setIcon(fileGlyph_);
            }
            // Every row as wide as the widest name's.
            rowSizes_->Widest = 0;
            const auto widestAt = std::lower_bound(listedFiles_.cbegin(), listedFiles_.cend(), widestName_, NameBefore);
            if (widestAt != listedFiles_.cend())
                rowSizes_->Widest =
                    FileListBox->sizeHintForIndex(FileListBox->model()->index(int(widestAt - listedFiles_.cbegin()), 0))
                        .width();
            if (!chosenName.isEmpty()) {
                const auto at = std::lower_bound(listedFiles_.cbegin(), listedFiles_.cend(), chosenName, NameBefore);
                FileListBox->setCurrentRow(int(at - listedFiles_.cbegin()), QItemSelectionModel::ClearAndSelect);
            } else {
                FileListBox->setCurrentRow(-1);
            }
        }
        FileListBox->verticalScrollBar()->setValue(scrolled);
        // A name the user typed before its file came is chosen as it comes.
        if (chosenName.isEmpty() && FileName->text() != mask_) {
            typing_ = true;
            selectListedFile(typedName(FileName->text()));
            typing_ = false;
        }
    }
    showCostMs_ = showing.elapsed();
    sinceShown_.start();
    if (done) {
        listing_.reset();
        listingTimer_->stop();
        FileListBox->viewport()->unsetCursor();
        sinceShown_.invalidate();
        showNamesWhole();
    }
}

void TOpenDialogueForm::stopListing()
{
    if (!listing_)
        return;
    listing_->Stop = true;
    listing_.reset();
    listingTimer_->stop();
    waitingFolders_.clear();
    waitingFiles_.clear();
    sinceShown_.invalidate();
    FileListBox->viewport()->unsetCursor();
}

void TOpenDialogueForm::fillFolderList(const QStringList& folders)
{
    DirectoryListBox->clear();
    // The folder's ancestors from the root down, then the folder, then its sub-folders.
    // (From the path alone: a look at each ancestor could wait on a mount.)
    QStringList chain;
    for (QString path = QDir::cleanPath(folder_);;) {
        chain.prepend(path);
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        if (path == QStringLiteral("/") || slash < 0)
            break;
        path = slash == 0 ? QStringLiteral("/") : path.left(slash);
    }
    int depth = 0;
    for (const QString& path : chain) {
        const QString name = depth == 0 ? path : QDir(path).dirName();
        auto* item = new QListWidgetItem(FolderGlyph(), QString(depth * 2, ' ') + name, DirectoryListBox);
        item->setData(Qt::UserRole, path);
        ++depth;
    }
    DirectoryListBox->setCurrentRow(DirectoryListBox->count() - 1);
    for (const QString& sub : folders) {
        auto* item =
            new QListWidgetItem(FolderGlyph(), QString(depth * 2, ' ') + QFileInfo(sub).fileName(), DirectoryListBox);
        item->setData(Qt::UserRole, sub);
    }
    for (int i = 0; i < DriveComboBox->count(); ++i)
        if (folder_.startsWith(DriveComboBox->itemText(i)))
            DriveComboBox->setCurrentIndex(i);
}

void TOpenDialogueForm::fillFileList()
{
    if (!moveToFolder(folder_)) {
        const QSignalBlocker blocker(FileListBox);
        FileListBox->clear();
        listedFiles_.clear();
        widestName_.clear();
        widestAdvance_ = -1;
        FileName->setText(mask_);
    }
}

void TOpenDialogueForm::FormCreate()
{
    changeAttached_ = false;
    const platform::IniFile ini(platform::SettingsFilePath());
    const QString last =
        platform::FoundPath(platform::QPath(platform::PathFromStored(ini.ReadString(Section, LastFileKey, ""))));
    // The dialogue opens where every file dialog opens (beside the chart); the
    // file last chosen is picked when it lies there, and a remembered file
    // that has gone leaves the dialogue quietly without a choice.
    const QFileInfo remembered(last);
    if (!last.isEmpty() && remembered.isAbsolute() && QDir(remembered.absolutePath()) == QDir(folder_))
        ApplyFilePath(last);
    changeAttached_ = true;
    FirstShow = true;
}

void TOpenDialogueForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

// The lists of folders and files show their longest names whole where the
// screen has room: the window grows by what they lack, up to the room the
// screen gives it, and each list takes what it lacks of that. (At a desktop
// scaled to 250 % the designed width leaves half the screen unused while
// the names are cut.) The window never shrinks: a width the user gave stays.
void TOpenDialogueForm::showNamesWhole()
{
    if (!isVisible())
        return;
    const auto lacking = [](const QListWidget* list) {
        if (list->count() == 0)
            return 0;
        // The row whose name the list's font writes widest is the widest row
        // (every row has the same glyph): measured alone, not by asking every
        // row of many thousand for its size.
        QStringList names;
        names.reserve(list->count());
        for (int i = 0; i < list->count(); ++i)
            names << list->item(i)->text();
        const int widest = int(LetterWidths(list->font()).Widest(names));
        const QScrollBar* bar = list->verticalScrollBar();
        const int needs = list->sizeHintForIndex(list->model()->index(widest, 0)).width() + 2 * list->frameWidth() +
                          2 * list->spacing() + (bar->isVisible() ? bar->width() : 0) + 4;
        return std::max(needs - list->width(), 0);
    };
    const int folders = lacking(DirectoryListBox), files = lacking(FileListBox);
    const int grown = std::min(folders + files, std::max(platform::RoomForWindow(this).width() - width(), 0));
    if (grown <= 0)
        return;
    const int toFolders = folders * grown / (folders + files), toFiles = grown - toFolders;
    const QList<int> outer = FolderSplitter->sizes(), inner = PreviewSplitter->sizes();
    resize(width() + grown, height());
    if (layout())
        layout()->activate();
    FolderSplitter->setSizes({outer.value(0) + toFolders, outer.value(1) + toFiles});
    PreviewSplitter->setSizes({inner.value(0) + toFiles, inner.value(1)});
}

void TOpenDialogueForm::FormShow()
{
    showNamesWhole();
    if (FirstShow && FileName->text().contains('*'))
        FileListBoxChange();
    FirstShow = false;
}

namespace {

// The threads that draw the previews. They belong to the
// application, not to a dialogue: a dialogue closed while its preview is
// decoded leaves the decoding to end there, unwaited for.
QThreadPool& PreviewDrawers()
{
    static QPointer<QThreadPool> pool;
    if (!pool) {
        pool = new QThreadPool(QCoreApplication::instance());
        pool->setMaxThreadCount(2);
    }
    return *pool;
}

} // namespace

void TOpenDialogueForm::FileListBoxChange()
{
    typedChoice_.clear();
    DirectoryEdit->setText(folder_);
    // Whatever preview is on its way is for a file no longer chosen.
    const uint64_t request = ++*previewWanted_;
    const QString path = SelectedFile();
    const int width = PreviewImage->width(), height = PreviewImage->height();
    const bool sameFile = !path.isEmpty() && path == previewPath_;
    previewPath_ = path;
    if (path.isEmpty()) {
        // No file chosen: nothing to read.
        previewOnItsWay_ = false;
        QString message;
        PreviewImage->Picture = RenderFilePreview(path, width, height, {}, &message);
        PreviewImage->Message = message;
        PreviewImage->PictureChanged();
        return;
    }
    // Every preview is read away from the window, the pane blank until it
    // comes: the user chooses, types and opens meanwhile, whatever the file
    // (a large photograph) or the place that holds it (a mount that does not
    // answer). The same file drawn again for a pane of another size keeps
    // what the pane shows (its picture, or why it has none) until the new
    // drawing replaces it.
    if (!sameFile) {
        PreviewImage->Picture = platform::Bitmap(std::max(width, 1), std::max(height, 1));
        PreviewImage->Message.clear();
        PreviewImage->PictureChanged();
    }
    previewOnItsWay_ = true;
    // The first look at the file is the place's answer; the drawing waits
    // for it, and a place that does not answer is given up.
    const std::shared_ptr<const platform::FileLookOnItsWay> look =
        platform::StartFileLook(path, [path] { (void)platform::KindOfPath(path); });
    awaitPreviewLook(request, path, look, QDeadlineTimer(platform::FileLookDeadlineMs()));
}

void TOpenDialogueForm::awaitPreviewLook(uint64_t request, const QString& path,
                                         const std::shared_ptr<const platform::FileLookOnItsWay>& look,
                                         QDeadlineTimer deadline)
{
    if (previewWanted_->load() != request)
        return;
    if (!look->Ended()) {
        if (deadline.hasExpired()) {
            PreviewImage->Message = platform::NotAnsweringText(path, platform::LookedAt::File);
            PreviewImage->PictureChanged();
            previewOnItsWay_ = false;
            return;
        }
        QTimer::singleShot(20, this, [this, request, path, look, deadline] { awaitPreviewLook(request, path, look, deadline); });
        return;
    }
    const int width = PreviewImage->width(), height = PreviewImage->height();
    QPointer<TOpenDialogueForm> dialogue(this);
    std::shared_ptr<std::atomic<uint64_t>> wanted = previewWanted_;
    PreviewDrawers().start([dialogue, wanted, request, path, width, height]() mutable {
        if (wanted->load() != request)
            return;   // another file was chosen, or the dialogue closed, before this began
        // Another file chosen, or the dialogue closed (the file opened),
        // stops the decoding where it is: an opened photograph is read once,
        // by its open, with every free processor.
        const platform::DroppedWhen dropped([wanted, request] { return wanted->load() != request; });
        QString message;
        platform::Bitmap drawn;
        try {
            drawn = RenderFilePreview(path, width, height, {}, &message);
        } catch (const std::exception& e) {
            drawn = platform::Bitmap(std::max(width, 1), std::max(height, 1));
            message = platform::ErrorText(e);
        }
        if (wanted->load() != request)
            return;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [dialogue = std::move(dialogue), wanted, request, drawn = std::move(drawn), message] {
                if (!dialogue || wanted->load() != request)
                    return;
                dialogue->PreviewImage->Picture = drawn;
                dialogue->PreviewImage->Message = message;
                dialogue->PreviewImage->PictureChanged();
                dialogue->previewOnItsWay_ = false;
            },
            Qt::QueuedConnection);
    });
}

void TOpenDialogueForm::CopyPreviewItemClick()
{
    platform::Bitmap copy(std::max(PreviewImage->width(), 1), std::max(PreviewImage->height(), 1));
    {
        platform::Canvas canvas(copy);
        if (!PreviewImage->Picture.Empty())
            canvas.Draw(0, 0, PreviewImage->Picture);
    }
    if (!platform::ClipboardSetBitmap(copy))
        platform::ShowMessage("Sorry, Failed to copy image to clipboard.");
}

void TOpenDialogueForm::FormDestroy()
{
    // A name with a line break would be kept as another name: the last file
    // the settings can name stays.
    if (platform::HasControlCharacter(SelectedFile()))
        return;
    try {
        platform::IniFile ini(platform::SettingsFilePath());
        ini.WriteString(Section, LastFileKey, platform::StoredPath(platform::Utf8Path(SelectedFile())));
    } catch (const platform::IniWriteError& e) {
        platform::MessageBox(platform::ErrorText(e), "Error", platform::MB_OK | platform::MB_ICONERROR);
    }
}
