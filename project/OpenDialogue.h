#pragma once
// "Open": the program's own file-open dialogue, with drive, folder and file
// lists, a filter list and a preview of the chosen file beside the file list.
// It remembers the file last chosen in it ("Last File" in the settings
// file's InitialSettings section) and opens in that file's folder next time.
// Enter in "File Name" (or Open), and Enter in the folder box, take what is
// typed there: a folder to go to, a pattern to list, or a file, relative or
// full, to open. It closes with Open only on a
// file, and says why when a typed name cannot be opened.
//
//   TOpenDialogueForm dialogue(owner);
//   dialogue.setWindowTitle("Open Project File");
//   dialogue.SetFilter("Project Files (Binary)|*.bsb|Project Files (Text)|*.bs");
//   if (platform::ShowModal(dialogue) == platform::mrOk && QFileInfo(dialogue.SelectedFile()).isFile()) ...
// or, the same in one call: TOpenDialogueForm::Execute(owner, caption, filter, folder, fileName).
#include "platform/Bitmap.h"
#include "platform/FileLook.h"
#include <QDeadlineTimer>
#include <QDialog>
#include <QElapsedTimer>
#include <QIcon>
#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QSplitter;
class QWidget;
class QAction;
class QTimer;
struct FolderReading;

// The preview area: shows its bitmap pixel for pixel at its top left corner,
// or a preview that is a message alone written in the area's own font at
// the screen's resolution.
class PreviewPicture : public QWidget {
    Q_OBJECT
public:
    explicit PreviewPicture(QWidget* parent = nullptr);
    platform::Bitmap Picture;
    QString Message;
    void PictureChanged() { update(); }

signals:
    void Resized();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

class TOpenDialogueForm : public QDialog {
    Q_OBJECT
public:
    explicit TOpenDialogueForm(QWidget* owner);
    ~TOpenDialogueForm() override;

    // The caller protocol in one call: shows the dialogue with this caption
    // and filter, in `folder` when it is given, and gives the chosen file when
    // the dialogue closes with Open on a file that exists.
    static bool Execute(QWidget* owner, const QString& caption, const QString& filter, const QString& folder,
                        QString& fileName);

    // "Description|*.a;*.b|Description|*.c": the first pair is in force.
    void SetFilter(const QString& filter);
    // Moves the lists to a folder, or to a file's folder choosing the file.
    // False when the path names nothing that exists.
    bool ApplyFilePath(const QString& path);
    // The chosen file's full path; empty when no file is chosen.
    QString SelectedFile() const;
    QString Folder() const { return folder_; }
    // Whether the chosen file's preview is being drawn away from the window
    // (every preview is), the pane blank until it comes.
    bool PreviewOnItsWay() const { return previewOnItsWay_; }
    // Whether the folder shown is still being read, its names coming into
    // the lists (a large folder); the dialogue takes the user's input meanwhile.
    bool Listing() const { return listing_ != nullptr; }

    // Handlers, named as the form's events.
    void FormCreate();
    void FormShow();
    void FileListBoxChange();
    void CopyPreviewItemClick();
    void FormDestroy();
    void OpenButtonClick();
    void DirectoryEditEnter();

    bool FirstShow = false;

    QWidget* ListsPanel = nullptr;
    QListWidget* DirectoryListBox = nullptr;
    PreviewPicture* PreviewImage = nullptr;
    QSplitter *FolderSplitter = nullptr, *PreviewSplitter = nullptr;
    QListWidget* FileListBox = nullptr;
    QLabel *FolderCaption = nullptr, *FileNameCaption = nullptr;
    QComboBox *DriveComboBox = nullptr, *FilterComboBox = nullptr;
    QLineEdit *FileName = nullptr, *DirectoryEdit = nullptr;
    QPushButton *OpenButton = nullptr, *CancelButton = nullptr;
    QMenu* PreviewPopupMenu = nullptr;
    QAction* CopyPreviewItem = nullptr;

protected:
    // The picture dialogue neither restores nor stores the last file.
    enum class LastFile { Remembered, Ignored };
    TOpenDialogueForm(QWidget* owner, LastFile lastFile);
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The row of the bottom controls, where a derived dialogue adds its own.
    QWidget* BottomRow = nullptr;

private:
    void createControls();
    // Each reads the file system in one look, given up when it does not
    // answer (the user is told). False when the lists did not move.
    bool moveToFolder(const QString& folder);
    void fillFolderList(const QStringList& folders);
    void fillFileList();
    void takeListed();
    void stopListing();
    void showNamesWhole();
    void fileSelectionChanged();
    void fileNameEdited(const QString& text);
    QString typedName(const QString& text) const;
    enum class Box { FileName, Folder };
    void openTyped(const QString& text, Box box);
    bool selectListedFile(const QString& name);
    qsizetype listedIndex(const QString& name) const;
    void refuse(const QString& text);
    // Refuses, saying why, a file no kind of the file types list takes.
    bool refusedAsOfNoKind(const QString& file);
    void awaitPreviewLook(uint64_t request, const QString& path,
                          const std::shared_ptr<const platform::FileLookOnItsWay>& look, QDeadlineTimer deadline);
    QStringList masks() const;

    LastFile lastFile_;
    QString folder_;
    // The folder shown while it is still being read, what has come of it
    // (listed, sorted; and not yet listed), and when and at what cost its
    // files were last shown.
    std::shared_ptr<FolderReading> listing_;
    QTimer* listingTimer_ = nullptr;
    QStringList listedFolders_, listedFiles_, waitingFolders_, waitingFiles_;
    QElapsedTimer sinceShown_;
    QIcon fileGlyph_;   // every file row's
    // The widest name listed, each row given its width.
    QString widestName_;
    int widestAdvance_ = -1;
    class WidestRowDelegate* rowSizes_ = nullptr;
    qint64 showCostMs_ = 0;
    // A file typed in full in another folder, opened without listing that folder.
    QString typedChoice_;
    // The file list's mask as "File Name" shows it when no file is chosen.
    QString mask_ = "*.*";
    bool changeAttached_ = true;
    // While the user types a name, choosing the matching file leaves the typed text alone.
    bool typing_ = false;
    // The latest preview asked for; one drawn away from the window is shown
    // only while it is still the latest.
    bool previewOnItsWay_ = false;
    QString previewPath_;   // the file whose preview the pane shows or waits for
    std::shared_ptr<std::atomic<uint64_t>> previewWanted_ = std::make_shared<std::atomic<uint64_t>>(0);
};
