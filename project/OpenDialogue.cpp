#include "OpenDialogue.h"
#include "FilePreview.h"
#include "platform/Ansi.h"
#include "platform/AppFolder.h"
#include "platform/Canvas.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

const char* const Section = "InitialSettings";
const char* const LastFileKey = "Last File";

// The glyph of "Copy to Clipboard": two overlapping sheets.
QIcon CopyGlyph()
{
    QPixmap glyph(16, 16);
    glyph.fill(Qt::transparent);
    QPainter p(&glyph);
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawRect(1, 1, 9, 10);
    p.drawRect(5, 4, 9, 10);
    return QIcon(glyph);
}

QFont ListFont()
{
    QFont f("Tahoma");
    f.setPointSize(9);
    return f;
}

} // namespace

// ---- PreviewPicture

PreviewPicture::PreviewPicture(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(false);
}

void PreviewPicture::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    if (!Picture.Empty())
        p.drawImage(0, 0, Picture.Image());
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
    moveToFolder(QDir::currentPath());
    if (lastFile_ == LastFile::Remembered)
        FormCreate();
    changeAttached_ = true;
}

TOpenDialogueForm::~TOpenDialogueForm()
{
    if (lastFile_ == LastFile::Remembered)
        FormDestroy();
}

void TOpenDialogueForm::createControls()
{
    setWindowTitle("Open");
    resize(761, 449);
    QFont tahoma("Tahoma");
    tahoma.setPointSize(8);
    setFont(tahoma);

    auto* top = new QHBoxLayout;
    Label1 = new QLabel("Folder", this);
    DirectoryEdit = new QLineEdit(this);
    DirectoryEdit->setReadOnly(true);
    top->addWidget(Label1);
    top->addWidget(DirectoryEdit, 1);

    Panel1 = new QWidget(this);
    auto* panel = new QHBoxLayout(Panel1);
    panel->setContentsMargins(0, 0, 0, 0);
    Splitter1 = new QSplitter(Qt::Horizontal, Panel1);
    DirectoryListBox = new QListWidget(Splitter1);
    DirectoryListBox->setFont(ListFont());
    Splitter2 = new QSplitter(Qt::Horizontal, Splitter1);
    FileListBox = new QListWidget(Splitter2);
    FileListBox->setFont(ListFont());
    FileListBox->setSelectionMode(QAbstractItemView::SingleSelection);
    PreviewImage = new PreviewPicture(Splitter2);
    PreviewImage->resize(249, 313);
    PreviewImage->setMinimumWidth(40);
    Splitter1->setSizes({249, 496});
    Splitter2->setSizes({247, 249});
    panel->addWidget(Splitter1);

    BottomRow = new QWidget(this);
    DriveComboBox = new QComboBox(this);
    DriveComboBox->setFont(ListFont());
    for (const QFileInfo& drive : QDir::drives())
        DriveComboBox->addItem(drive.absolutePath());
    FilterComboBox = new QComboBox(this);
    Label2 = new QLabel("File Name", this);
    FileName = new QLineEdit("*.*", this);
    OpenButton = new QPushButton("Open", this);
    CancelButton = new QPushButton("Cancel", this);
    OpenButton->setMinimumSize(105, 33);
    CancelButton->setMinimumSize(105, 33);

    auto* bottom = new QGridLayout;
    bottom->addWidget(DriveComboBox, 0, 0, 1, 2);
    bottom->addWidget(BottomRow, 0, 2);
    bottom->addWidget(FilterComboBox, 0, 3, 1, 2);
    bottom->addWidget(Label2, 1, 0);
    bottom->addWidget(FileName, 1, 1, 1, 2);
    bottom->addWidget(OpenButton, 1, 3);
    bottom->addWidget(CancelButton, 1, 4);
    bottom->setColumnStretch(2, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(Panel1, 1);
    layout->addLayout(bottom);

    PopupMenu1 = new QMenu(this);
    CopytoClipboard1 = PopupMenu1->addAction(CopyGlyph(), "Copy to Clipboard");
    PreviewImage->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(PreviewImage, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(PreviewImage->mapToGlobal(at)); });
    connect(CopytoClipboard1, &QAction::triggered, this, &TOpenDialogueForm::CopytoClipboard1Click);
    connect(PreviewImage, &PreviewPicture::Resized, this, &TOpenDialogueForm::FileListBoxChange);
    connect(OpenButton, &QPushButton::clicked, this, [this] { done(platform::mrOk); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { done(platform::mrCancel); });
    connect(DirectoryListBox, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { moveToFolder(item->data(Qt::UserRole).toString()); });
    connect(DriveComboBox, &QComboBox::activated, this,
            [this](int index) { moveToFolder(DriveComboBox->itemText(index)); });
    connect(FilterComboBox, &QComboBox::activated, this, [this](int) { fillFileList(); });
    connect(FileListBox, &QListWidget::currentRowChanged, this, [this](int row) {
        FileName->setText(row >= 0 ? FileListBox->item(row)->text() : masks().join(';'));
        if (changeAttached_)
            FileListBoxChange();
    });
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
    const QString chosen = dialogue.SelectedFile();
    if (chosen.isEmpty() || !QFileInfo(chosen).isFile())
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
    fillFileList();
}

QStringList TOpenDialogueForm::masks() const
{
    const QString mask = FilterComboBox->currentIndex() >= 0 ? FilterComboBox->currentData().toString() : "*.*";
    QStringList list = mask.split(';', Qt::SkipEmptyParts);
    for (QString& m : list)
        if (m == "*.*")
            m = "*";
    return list;
}

bool TOpenDialogueForm::ApplyFilePath(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir()) {
        moveToFolder(info.absoluteFilePath());
        return true;
    }
    if (!QFileInfo(info.absolutePath()).isDir())
        return false;
    moveToFolder(info.absolutePath());
    if (!info.isFile())
        return false;
    const QList<QListWidgetItem*> found = FileListBox->findItems(info.fileName(), Qt::MatchExactly);
    if (!found.isEmpty())
        FileListBox->setCurrentItem(found.first());
    return true;
}

QString TOpenDialogueForm::SelectedFile() const
{
    const QListWidgetItem* item = FileListBox->currentItem();
    if (!item || !item->isSelected())
        return {};
    return QDir(folder_).filePath(item->text());
}

void TOpenDialogueForm::moveToFolder(const QString& folder)
{
    const QDir dir(folder);
    if (!dir.exists())
        return;
    folder_ = dir.absolutePath();
    QDir::setCurrent(folder_);
    fillFolderList();
    fillFileList();
}

void TOpenDialogueForm::fillFolderList()
{
    DirectoryListBox->clear();
    // The folder's ancestors from the root down, then the folder, then its sub-folders.
    QStringList chain;
    for (QDir d(folder_);; ) {
        chain.prepend(d.absolutePath());
        if (!d.cdUp())
            break;
    }
    int depth = 0;
    for (const QString& path : chain) {
        const QString name = depth == 0 ? path : QDir(path).dirName();
        auto* item = new QListWidgetItem(QString(depth * 2, ' ') + name, DirectoryListBox);
        item->setData(Qt::UserRole, path);
        ++depth;
    }
    DirectoryListBox->setCurrentRow(DirectoryListBox->count() - 1);
    for (const QString& sub : QDir(folder_).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        auto* item = new QListWidgetItem(QString(depth * 2, ' ') + sub, DirectoryListBox);
        item->setData(Qt::UserRole, QDir(folder_).filePath(sub));
    }
    for (int i = 0; i < DriveComboBox->count(); ++i)
        if (folder_.startsWith(DriveComboBox->itemText(i)))
            DriveComboBox->setCurrentIndex(i);
}

void TOpenDialogueForm::fillFileList()
{
    {
        const QSignalBlocker blocker(FileListBox);
        FileListBox->clear();
        const QStringList files =
            QDir(folder_).entryList(masks(), QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
        FileListBox->addItems(files);
        FileListBox->setCurrentRow(-1);
    }
    FileName->setText(masks().join(';'));
    if (changeAttached_)
        FileListBoxChange();
}

void TOpenDialogueForm::FormCreate()
{
    changeAttached_ = false;
    const platform::IniFile ini(platform::SettingsFilePath());
    const QString last =
        platform::FromAnsi(ini.ReadString(Section, LastFileKey, platform::ToAnsi(platform::SettingsFilePath())));
    // A remembered file that has gone opens the dialogue quietly in its folder.
    if (!last.isEmpty())
        ApplyFilePath(last);
    changeAttached_ = true;
    FirstShow = true;
}

void TOpenDialogueForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TOpenDialogueForm::FormShow()
{
    if (FirstShow && FileName->text().contains('*'))
        FileListBoxChange();
    FirstShow = false;
}

void TOpenDialogueForm::FileListBoxChange()
{
    DirectoryEdit->setText(folder_);
    try {
        PreviewImage->Picture = RenderFilePreview(SelectedFile(), PreviewImage->width(), PreviewImage->height(),
                                                  [this](const platform::Bitmap& shown) {
                                                      PreviewImage->Picture = shown;
                                                      PreviewImage->repaint();
                                                  });
    } catch (const std::exception& e) {
        platform::MessageBox(QString::fromLocal8Bit(e.what()), "Error", platform::MB_OK | platform::MB_ICONERROR);
    }
    PreviewImage->PictureChanged();
}

void TOpenDialogueForm::CopytoClipboard1Click()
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
    try {
        platform::IniFile ini(platform::SettingsFilePath());
        ini.WriteString(Section, LastFileKey, platform::ToAnsi(SelectedFile()));
    } catch (const platform::IniWriteError& e) {
        platform::MessageBox(QString::fromLocal8Bit(e.what()), "Error", platform::MB_OK | platform::MB_ICONERROR);
    }
}
