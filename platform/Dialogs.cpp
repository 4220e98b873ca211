#include "platform/Dialogs.h"

#include "platform/AnsiField.h"
#include "platform/Colour.h"
#include "platform/FileLook.h"
#include "platform/FileNameRules.h"
#include "platform/FitToText.h"
#include "platform/Fonts.h"
#include "platform/Printer.h"
#include "platform/PrinterSetup.h"
#include "platform/SaveName.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QMimeDatabase>
#include <QHeaderView>
#include <QTimer>
#include <QTreeView>
#include <QFileInfo>
#include <QFontDialog>
#include <QInputDialog>
#include <QIntValidator>
#include <QLabel>
#include <QListView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QShowEvent>
#include <QSplitter>
#include <algorithm>
#include <utility>
#include <vector>

namespace platform {

namespace {

// A dialog belongs to the window it opens over.
QWidget* dialogParent()
{
    return OwnerOfNewDialog();
}

QMessageBox::Icon iconFor(unsigned flags)
{
    if (flags & MB_PLAINMESSAGE)
        return QMessageBox::NoIcon;
    switch (flags & MB_ICONMASK) {
    case MB_ICONERROR: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONWARNING: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

QMessageBox::StandardButtons buttonsFor(unsigned flags)
{
    if (flags & MB_PLAINMESSAGE)
        return QMessageBox::Ok;
    switch (flags & MB_BUTTONMASK) {
    case MB_OKCANCEL: return QMessageBox::Ok | QMessageBox::Cancel;
    case MB_YESNOCANCEL: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MB_YESNO: return QMessageBox::Yes | QMessageBox::No;
    default: return QMessageBox::Ok;
    }
}

// A file dialog of the toolkit's own opens at a small size of its own, its
// columns (size, type, date) cut to "…": each column takes what its entries
// need and the dialog grows to show them, where the screen has room; where it
// has none, the names give way (the toolkit elides them) and the other
// columns stay whole. The toolkit gives each dialog the side bar the user last
// left, however wide: one wider than its places need (or than a fifth of the
// screen, where a place has a long name) gives the list its spare width
// first. Says whether it moved the side bar or grew the dialog, whose
// new widths reach the list only once the toolkit has laid the dialog out
// again.
bool ShowColumnsWhole(QFileDialog& dialog, QTreeView& files)
{
    QHeaderView* header = files.header();
    std::vector<int> widths(header->count(), 0);
    int needs = 0;
    for (int column = 0; column < header->count(); ++column) {
        if (header->isSectionHidden(column))
            continue;
        widths[column] = std::max(static_cast<const QAbstractItemView&>(files).sizeHintForColumn(column),
                                  header->sectionSizeHint(column));
        needs += widths[column];
    }
    int lacking = needs - files.viewport()->width();
    bool moved = false;
    auto* sides = dialog.findChild<QSplitter*>(QStringLiteral("splitter"));
    auto* places = dialog.findChild<QAbstractItemView*>(QStringLiteral("sidebar"));
    if (lacking > 0 && sides && places && sides->count() == 2 && sides->widget(0) == places) {
        // A place with a long name is elided before the list's columns are.
        const int placesNeed = std::min(places->sizeHintForColumn(0) + 2 * places->frameWidth() +
                                            places->verticalScrollBar()->sizeHint().width(),
                                        RoomForWindow(&dialog).width() / 5);
        const QList<int> parts = sides->sizes();
        const int spare = std::min(parts[0] - placesNeed, lacking);
        if (spare > 0) {
            sides->setSizes({parts[0] - spare, parts[1] + spare});
            lacking -= spare;
            moved = true;
        }
    }
    const int room = RoomForWindow(&dialog).width();
    if (lacking > 0 && dialog.width() < room) {
        const int grown = std::min(dialog.width() + lacking, room);
        lacking -= grown - dialog.width();
        dialog.resize(grown, dialog.height());
        moved = true;
    }
    if (lacking > 0 && !widths.empty())
        widths[0] = std::max(header->sectionSizeHint(0), widths[0] - lacking);
    for (int column = 0; column < header->count(); ++column)
        if (!header->isSectionHidden(column) && header->sectionSize(column) != widths[column])
            header->resizeSection(column, widths[column]);
    return moved;
}

// Fits the list once more when the layout has given it the width the last
// fit made room for (part of a grown dialog may go to the side bar, and the
// names give way only to what is still lacking then); a width the user gives
// the dialog by hand is left as it is.
class FitAfterLayout : public QObject {
public:
    FitAfterLayout(QWidget& list, QTimer& fit) : QObject(&list), fit_(fit) { list.installEventFilter(this); }
    void Await() { awaiting_ = true; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && awaiting_) {
            awaiting_ = false;
            fit_.start();
        }
        return false;
    }

private:
    QTimer& fit_;
    bool awaiting_ = false;
};

// Once the dialog shows (a desktop's own dialog sizes itself), and whenever
// the folder's files arrive or change: the toolkit reads a folder on a thread
// of its own and hands its files over in batches, some after it reports the
// folder loaded (their sizes and kinds later still), and a file may appear
// while the dialog is open. Changes that come together are fitted once.
void GrowToShowColumnsWhenShown(QFileDialog& dialog)
{
    QTimer::singleShot(0, &dialog, [&dialog] {
        auto* model = dialog.findChild<QFileSystemModel*>();
        auto* files = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
        if (!model || !files)
            return;
        auto* fit = new QTimer(files);
        fit->setSingleShot(true);
        fit->setInterval(0);
        auto* relaid = new FitAfterLayout(*files->viewport(), *fit);
        const auto showWhole = [&dialog, files, relaid] {
            if (ShowColumnsWhole(dialog, *files))
                relaid->Await();
        };
        QObject::connect(fit, &QTimer::timeout, files, showWhole);
        const auto fitSoon = [fit] { fit->start(); };
        QObject::connect(model, &QFileSystemModel::directoryLoaded, fit, fitSoon);
        QObject::connect(model, &QAbstractItemModel::rowsInserted, fit, fitSoon);
        QObject::connect(model, &QAbstractItemModel::dataChanged, fit, fitSoon);
        QObject::connect(model, &QAbstractItemModel::layoutChanged, fit, fitSoon);
        showWhole();
    });
}

// A file dialog lists a folder's files with their kinds and icons. The
// toolkit tells the kind of a file without a known extension by reading its
// first bytes, and a name such as /proc/kmsg is a regular file whose read
// waits until the system has something to say: the dialog would wait for
// good. Here a file's kind follows its name alone, and no listed file is
// ever opened.
class KindsByName : public QFileIconProvider {
public:
    using QFileIconProvider::icon;
    using QFileIconProvider::type;

    QIcon icon(const QFileInfo& info) const override
    {
        if (!info.isFile())
            return QFileIconProvider::icon(info);   // a folder, a device, a pipe: told by what it is
        const QMimeType kind = kinds_.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
        return QIcon::fromTheme(kind.iconName(), QIcon::fromTheme(kind.genericIconName(), icon(File)));
    }
    QString type(const QFileInfo& info) const override
    {
        if (!info.isFile())
            return QFileIconProvider::type(info);
        const QMimeType kind = kinds_.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
        return kind.comment().isEmpty() ? kind.name() : kind.comment();
    }

private:
    QMimeDatabase kinds_;
};

QFileIconProvider* kindsByName()
{
    static KindsByName provider;
    return &provider;
}

// Starts a file dialog in its folder (DialogFolder).
// The dialog is the desktop's own where the desktop has one. A dialog given no
// caption is called by what it does ("Open", "Save As"), not by the program.
void prepareFileDialog(QFileDialog& dialog, const FileDialogOptions& options, const QString& fileName,
                       const QString& plainCaption)
{
    dialog.setWindowTitle(options.Caption.isEmpty() ? plainCaption : options.Caption);
    const QStringList filters = QtFilter(options.Filter).split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        const int index = std::clamp(options.FilterIndex, 1, int(filters.size())) - 1;
        dialog.selectNameFilter(filters.at(index));
    }
    dialog.setIconProvider(kindsByName());
    GrowToShowColumnsWhenShown(dialog);
    dialog.setDirectory(DialogFolder(options, fileName));
    if (!fileName.isEmpty())
        dialog.selectFile(QFileInfo(fileName).fileName());
}

// Qt's own file dialog reads a name typed with quotes as a list of quoted
// names (`Tante "Gerda" Muster` as "Gerda" alone) and greys its button for
// it. In the program's dialogs a name with quotes is the one file it names.
class TypedNameDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

protected:
    QLineEdit* NameBox() const { return findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); }

    // The file a name typed with quotes names, in the dialog's folder; empty
    // for a name without quotes, which Qt's dialog reads rightly.
    QString QuotedFile() const
    {
        const QLineEdit* nameBox = NameBox();
        if (!nameBox || !nameBox->text().contains(QLatin1Char('"')))
            return {};
        return QDir::cleanPath(directory().absoluteFilePath(nameBox->text()));
    }

    // Enter on a name with quotes is taken, greyed button or not.
    bool EnterOnQuotedName(QObject* watched, QEvent* event)
    {
        if (event->type() != QEvent::KeyPress || watched != NameBox())
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key != Qt::Key_Return && key != Qt::Key_Enter) || QuotedFile().isEmpty())
            return false;
        accept();
        return true;
    }
};

// Qt's own Save As dialog, which settles the name to the kind of file the
// save writes and asks about replacing a file while it is open, so that the
// only question the user answers names the file that will be written and No
// leaves the dialog open for another name. (A desktop's dialog would ask about
// the name as typed, before the program sees it.)
class SaveAsDialog : public TypedNameDialog {
public:
    SaveAsDialog(QWidget* parent, const FileDialogOptions& options) : TypedNameDialog(parent), options_(options)
    {
        setOption(QFileDialog::DontUseNativeDialog);
        // The program's own rule asks, about the settled name.
        setOption(QFileDialog::DontConfirmOverwrite);
        // Qt's dialog greys Save for a name too long and says nothing: Enter
        // on such a name tells the user why.
        if (QLineEdit* nameBox = NameBox()) {
            nameBox->installEventFilter(this);
            RefuseControlCharacters(nameBox);
        }
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && watched == NameBox()) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
                (ListsPattern() || !NameFits(options_, NameBox()->text())))
                return true;
        }
        return EnterOnQuotedName(watched, event) || QFileDialog::eventFilter(watched, event);
    }

    // The name the user agreed to have written, once accepted.
    const QString& Agreed() const { return agreed_; }

    void accept() override
    {
        if (ListsPattern())
            return;
        QLineEdit* nameBox = NameBox();
        const QString quoted = QuotedFile();
        const QStringList files = !quoted.isEmpty() ? QStringList{quoted} : nameBox ? selectedFiles() : QStringList();
        // The first look at the name chosen waits for no mount that does not answer.
        if (files.size() == 1 && !PlaceAnswers(options_, files.first()))
            return;
        if (files.size() != 1 || QFileInfo(files.first()).isDir()) {
            QFileDialog::accept();   // a folder is opened, as Qt's dialog does
            return;
        }
        FileDialogOptions chosen = options_;
        chosen.FilterIndex = int(nameFilters().indexOf(selectedNameFilter())) + 1;
        const QString settled = CleanFilePath(SettledSaveName(chosen, files.first()));
        if (settled != files.first()) {
            // A file picked in the list would be taken over the typed name.
            for (QAbstractItemView* view : findChildren<QAbstractItemView*>())
                view->clearSelection();
            // The box shows the name as the user gave it: in the dialog's folder or with its own.
            nameBox->setText(nameBox->text().contains(QLatin1Char('/')) ? settled : QFileInfo(settled).fileName());
        }
        if (!NameFits(chosen, settled) || (chosen.Refuses && chosen.Refuses(settled)) ||
            !AgreeToReplace(chosen, settled))
            return;
        agreed_ = settled;
        // Qt's own accept would read the name box again, in its own way.
        QDialog::accept();
    }

private:
    // A pattern typed as the name ("*", "../*.bmp") lists the matching files
    // of its folder, as the program's Open dialogue takes it; nothing is
    // written. True when the name box held one.
    bool ListsPattern()
    {
        QLineEdit* nameBox = NameBox();
        if (!nameBox)
            return false;
        const QString typed = nameBox->text().trimmed();
        const QFileInfo path(QDir::cleanPath(directory().absoluteFilePath(typed)));
        const QString pattern = path.fileName();
        if (!pattern.contains(QLatin1Char('*')) && !pattern.contains(QLatin1Char('?')))
            return false;
        const QString folder = path.absolutePath();
        const std::optional<bool> there = LookAtFiles<bool>(folder, [folder] { return QFileInfo(folder).isDir(); });
        if (!there) {
            MessageBox(NotAnsweringText(folder, LookedAt::Folder), windowTitle(), MB_OK | MB_ICONWARNING);
            return true;
        }
        if (!*there) {
            MessageBox(QStringLiteral("Folder not found: ") + ShownName(QDir::toNativeSeparators(folder)), windowTitle(),
                       MB_OK | MB_ICONWARNING);
            return true;
        }
        if (QDir(folder) != directory())
            setDirectory(folder);
        if (auto* model = findChild<QFileSystemModel*>())
            model->setNameFilters({pattern});
        for (QAbstractItemView* view : findChildren<QAbstractItemView*>())
            view->clearSelection();
        nameBox->setText(pattern);
        return true;
    }

    FileDialogOptions options_;
    QString agreed_;
};

// Whether the file (or folder) the user chose to open answers the first look
// at it within the file looks' deadline (FileLook.h); when not (a mount
// whose server is gone), the user is told, under the dialog's caption.
bool ChosenFileAnswers(const QString& caption, const QString& path)
{
    if (path.isEmpty())
        return true;
    const QString file = QFileInfo(path).absoluteFilePath();
    if (LookAtFiles<bool>(file, [file] { return QFileInfo::exists(file); }))
        return true;
    MessageBox(NotAnsweringText(file, LookedAt::File), caption, MB_OK | MB_ICONWARNING);
    return false;
}

// The Open dialog: the desktop's own where it has one, else Qt's, which opens
// a name typed with quotes as the file it names.
class OpenDialog : public TypedNameDialog {
public:
    using TypedNameDialog::TypedNameDialog;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        return EnterOnQuotedName(watched, event) || QFileDialog::eventFilter(watched, event);
    }

    // The file the user chose, once accepted.
    QString Chosen() const { return chosen_.isEmpty() ? selectedFiles().value(0) : chosen_; }

    void accept() override
    {
        const QString quoted = QuotedFile();
        // Qt's dialog reads the name chosen on the window's thread: its first
        // look waits for no mount that does not answer, and the dialog stays.
        const QStringList files = !quoted.isEmpty() ? QStringList{quoted} : selectedFiles();
        if (files.size() == 1 && !ChosenFileAnswers(windowTitle(), files.first()))
            return;
        if (quoted.isEmpty()) {
            QFileDialog::accept();
            return;
        }
        const QFileInfo file(quoted);
        if (file.isDir()) {
            setDirectory(quoted);
            NameBox()->clear();
            return;
        }
        if (!file.exists() && fileMode() == QFileDialog::ExistingFile) {
            QMessageBox::warning(this, windowTitle(),
                                 quoted + "\nFile not found.\nPlease verify the correct file name was given.");
            return;
        }
        chosen_ = quoted;
        // Qt's own accept would read the name box again, in its own way.
        QDialog::accept();
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        // Qt's own dialog has its name box once it shows; a desktop's has none.
        if (QLineEdit* nameBox = NameBox())
            nameBox->installEventFilter(this);
        QFileDialog::showEvent(event);
    }

private:
    QString chosen_;
};

// Qt's font dialog names none of its controls: its size is the box taking
// whole numbers, the label naming that box, and the list of numbers beside it.
void HideSizeChoice(QFontDialog& dialog)
{
    for (auto* box : dialog.findChildren<QLineEdit*>())
        if (qobject_cast<const QIntValidator*>(box->validator()))
            box->hide();
    for (auto* label : dialog.findChildren<QLabel*>())
        if (auto* buddy = qobject_cast<QLineEdit*>(label->buddy()); buddy && buddy->isHidden())
            label->hide();
    for (auto* list : dialog.findChildren<QListView*>()) {
        const QAbstractItemModel* model = list->model();
        bool number = false;
        if (model && model->rowCount() > 0)
            model->index(0, 0).data().toString().toInt(&number);
        if (number)
            list->hide();
    }
}

class QtResponder : public DialogResponder {
public:
    int MessageBox(const QString& text, const QString& caption, unsigned flags) override
    {
        QMessageBox box(iconFor(flags), caption, text, buttonsFor(flags), dialogParent());
        box.setTextFormat(Qt::PlainText);   // texts keep their exact spacing and line breaks
        if (flags & MB_DEFBUTTON2) {
            const QList<QAbstractButton*> buttons = box.buttons();
            // Qt lists the buttons in the order of their roles: Yes, No, Cancel; OK, Cancel.
            const auto second = std::find_if(buttons.begin(), buttons.end(), [&box](QAbstractButton* b) {
                const auto which = box.standardButton(b);
                return which == QMessageBox::No || (which == QMessageBox::Cancel && !box.button(QMessageBox::No));
            });
            if (second != buttons.end())
                box.setDefaultButton(qobject_cast<QPushButton*>(*second));
        }
        box.exec();
        switch (box.standardButton(box.clickedButton())) {
        case QMessageBox::Ok: return IDOK;
        case QMessageBox::Yes: return IDYES;
        case QMessageBox::No: return IDNO;
        default: return IDCANCEL;
        }
    }

    int ShowModal(QDialog& dialog) override
    {
        // accept() ends with 1 (mrOk) and a form's done(mrYes) etc. with its own
        // code; reject() and closing the window end with 0, which is Cancel.
        const int result = dialog.exec();
        return result == QDialog::Rejected ? mrCancel : result;
    }

    bool OpenFile(FileDialogOptions& options, QString& fileName) override
    {
        OpenDialog dialog(dialogParent());
        prepareFileDialog(dialog, options, fileName, QStringLiteral("Open"));
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(options.MustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        if (dialog.exec() != QDialog::Accepted || dialog.Chosen().isEmpty())
            return false;
        // The desktop's own dialog gives a name the program has not looked at yet.
        if (!ChosenFileAnswers(dialog.windowTitle(), dialog.Chosen()))
            return false;
        fileName = dialog.Chosen();
        if (const int chosen = int(dialog.nameFilters().indexOf(dialog.selectedNameFilter())); chosen >= 0)
            options.FilterIndex = chosen + 1;
        return true;
    }

    bool ChooseSaveFile(FileDialogOptions& options, QString& fileName, QString& agreed) override
    {
        SaveAsDialog dialog(dialogParent(), options);
        prepareFileDialog(dialog, options, fileName, QStringLiteral("Save As"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        if (const int chosen = int(dialog.nameFilters().indexOf(dialog.selectedNameFilter())); chosen >= 0)
            options.FilterIndex = chosen + 1;
        // The name the dialog agreed to, as the user typed it; Qt's reading
        // of the name box would split a name with quotes.
        agreed = dialog.Agreed();
        fileName = agreed.isEmpty() ? dialog.selectedFiles().value(0) : agreed;
        return !fileName.isEmpty();
    }

    bool PickColour(int32_t& colour) override
    {
        const QColor chosen = QColorDialog::getColor(QColor::fromRgb(toQRgb(colour)), dialogParent(), QString(),
                                                     QColorDialog::DontUseNativeDialog);
        if (!chosen.isValid())
            return false;
        colour = toColourValue(chosen.rgb());
        return true;
    }

    bool PickFont(FontSpec& font, FontSizeChoice size) override
    {
        // (Opened on the family the name stands for here: a Windows name this
        // system lacks would open it on another, which OK would then take.)
        QFont initial(SubstituteFamily(font.Name));
        initial.setPointSize(font.Size > 0 ? font.Size : 8);
        initial.setBold(font.Bold);
        initial.setItalic(font.Italic);
        initial.setUnderline(font.Underline);
        initial.setStrikeOut(font.StrikeOut);
        QFontDialog dialog(initial, dialogParent());
        dialog.setOption(QFontDialog::DontUseNativeDialog);
        if (size == FontSizeChoice::SetElsewhere)
            HideSizeChoice(dialog);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        const QFont chosen = dialog.selectedFont();
        // Keep the Windows name when the user stays with the font it stands for,
        // so stored names stay the ones the files know.
        if (chosen.family().compare(SubstituteFamily(font.Name), Qt::CaseInsensitive) != 0
            && chosen.family().compare(font.Name, Qt::CaseInsensitive) != 0)
            font.Name = chosen.family();
        // A size chosen decides from now on; the size shown, left as it was,
        // leaves the height it stood for (a point size rounds it).
        if (size == FontSizeChoice::Offered && chosen.pointSize() > 0 && chosen.pointSize() != initial.pointSize()) {
            font.Size = chosen.pointSize();
            font.Height = 0;
        }
        font.Bold = chosen.bold();
        font.Italic = chosen.italic();
        font.Underline = chosen.underline();
        font.StrikeOut = chosen.strikeOut();
        return true;
    }

    bool AskInput(const QString& caption, const QString& prompt, QString& value) override
    {
        QInputDialog dialog(dialogParent());
        dialog.setWindowTitle(caption);
        dialog.setLabelText(prompt);
        dialog.setInputMode(QInputDialog::TextInput);
        dialog.setTextValue(value);
        if (QLineEdit* box = dialog.findChild<QLineEdit*>())
            RefuseControlCharacters(box);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        value = dialog.textValue();
        return true;
    }

    bool PrinterSetup() override
    {
        // A set-up dialog, not a print dialog: it only chooses the printer and its paper.
        PrinterSetupDialog dialog(dialogParent());
        return dialog.exec() == QDialog::Accepted;
    }
};

QtResponder& realResponder()
{
    static QtResponder responder;
    return responder;
}

DialogResponder*& currentResponder()
{
    static DialogResponder* responder = nullptr;
    return responder;
}

std::vector<std::pair<const void*, std::function<QString()>>>& documentFolderSources()
{
    static std::vector<std::pair<const void*, std::function<QString()>>> sources;
    return sources;
}

QString& applicationTitle()
{
    static QString title;
    return title;
}

} // namespace

bool DialogResponder::SaveFile(FileDialogOptions& options, QString& fileName)
{
    QString agreed;
    if (!ChooseSaveFile(options, fileName, agreed) || fileName.isEmpty() || !PlaceAnswers(options, fileName))
        return false;
    fileName = CleanFilePath(SettledSaveName(options, fileName));
    if (fileName == agreed)
        return true;
    return NameFits(options, fileName) && !(options.Refuses && options.Refuses(fileName)) &&
           AgreeToReplace(options, fileName);
}

bool DialogResponder::InputQuery(const QString& caption, const QString& prompt, QString& value)
{
    QString typed = value;
    while (AskInput(caption, prompt, typed)) {
        if (!HasControlCharacter(typed)) {
            value = typed;
            return true;
        }
        MessageBox(ControlCharacterRefusal(), caption, MB_OK | MB_ICONWARNING);
    }
    return false;
}

DialogResponder& Dialogs()
{
    DialogResponder* responder = currentResponder();
    return responder ? *responder : realResponder();
}

void SetDialogResponder(DialogResponder* responder) { currentResponder() = responder; }

QString DialogFolder(const FileDialogOptions& options, const QString& fileName)
{
    const QFileInfo proposed(fileName);
    if (!fileName.isEmpty() && proposed.isAbsolute())
        return proposed.absolutePath();
    if (!options.InitialDir.isEmpty() && QFileInfo(options.InitialDir).isAbsolute())
        return options.InitialDir;
    return DocumentFolder();
}

QString DocumentFolder()
{
    auto& sources = documentFolderSources();
    const QString folder = sources.empty() ? QString() : sources.back().second();
    return !folder.isEmpty() && QFileInfo(folder).isAbsolute() && QFileInfo(folder).isDir() ? folder
                                                                                           : QDir::homePath();
}

void SetDocumentFolderSource(const void* owner, std::function<QString()> source)
{
    auto& sources = documentFolderSources();
    std::erase_if(sources, [owner](const auto& one) { return one.first == owner; });
    if (source)
        sources.emplace_back(owner, std::move(source));
}

QString QtFilter(const QString& formFilter)
{
    const QStringList parts = formFilter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& p : patterns)
            p = p.trimmed();
        QString description = parts.at(i).trimmed();
        // Descriptions often repeat their patterns, "Bitmaps (*.bmp)": Qt shows them once.
        description.remove(QRegularExpression(QStringLiteral("\\s*\\([^()]*\\*[^()]*\\)\\s*$")));
        if (description.isEmpty())
            description = patterns.join(QLatin1Char(' '));
        filters << description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}

int MessageBox(const QString& text, const QString& caption, unsigned flags)
{
    return Dialogs().MessageBox(text, caption, flags);
}

void ShowMessage(const QString& text) { MessageBox(text, ApplicationTitle(), MB_OK | MB_PLAINMESSAGE); }

int AskToAcceptChanges(const QString& editor)
{
    return MessageBox("Accept the changes made in the " + editor + "?\n\nYes accepts them and exits, No discards them.",
                      "Confirm", MB_YESNOCANCEL | MB_ICONQUESTION);
}

int ShowModal(QDialog& dialog) { return Dialogs().ShowModal(dialog); }

QString ApplicationTitle()
{
    const QString& title = applicationTitle();
    return title.isEmpty() ? QCoreApplication::applicationName() : title;
}

void SetApplicationTitle(const QString& title) { applicationTitle() = title; }

} // namespace platform
