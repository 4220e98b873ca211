#include "platform/Dialogs.h"
#include "platform/FitToText.h"
#include "support/GeneratedNames.h"
#include "support/ScriptedResponder.h"
#include "support/WidgetInput.h"
#include "support/RefusalTip.h"
#include "platform/FileLook.h"
#include "platform/FileNameRules.h"

#include "tests/support/DesktopFont.h"
#include "tests/support/HangGuard.h"
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QCompleter>
#include <QFileSystemModel>
#include <QScopeGuard>
#include <cstring>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>
#include <QHeaderView>
#include <QTreeView>
#include <QScreen>
#include <QSettings>
#include <QUrl>
#include <QSplitter>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QFontDialog>
#include <QLabel>
#include <QListView>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>

using namespace platform;

namespace {

// Runs the real Qt responder for one test; the test program's own responder comes back after.
class RealDialogs {
public:
    RealDialogs() : previous_(&Dialogs()) { SetDialogResponder(nullptr); }
    ~RealDialogs() { SetDialogResponder(previous_); }

private:
    DialogResponder* previous_;
};

// Acts on the modal window once the event loop has shown it.
void whenShown(std::function<void(QWidget*)> act)
{
    QTimer::singleShot(0, [act] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        act(modal);
    });
}

// Once the event loop has shown the file dialog, types `typed` into its name
// box as the user does, in the window in front, and acts on it.
void whenTypedIntoFileDialog(const QString& typed, std::function<void(QFileDialog* dialog, QLineEdit* box)> act)
{
    whenShown([typed, act](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        auto* box = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(box, nullptr);
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog, HangGuardMs));
        TypeInto(box, typed);
        act(dialog, box);
    });
}

// Presses Enter in the file dialog's name box and answers the message the
// dialog then shows (watched for, not awaited: it may come once a look is
// given up), keeping its text and whether the dialog stayed for another
// choice; the dialog is then cancelled.
void EnterAndAnswerTheMessage(QFileDialog* dialog, QLineEdit* box, QString& told, bool& stayed)
{
    auto* watch = new QTimer(dialog);
    QObject::connect(watch, &QTimer::timeout, dialog, [watch, dialog, &told, &stayed] {
        auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!shown)
            return;
        watch->stop();
        told = shown->text();
        shown->button(QMessageBox::Ok)->click();
        QTimer::singleShot(0, dialog, [dialog, &stayed] {
            stayed = dialog->isVisible();
            dialog->reject();
        });
    });
    watch->start(20);
    PressEnter(box);
}

} // namespace

TEST(Dialogs, ScriptedResponderRecordsTextAndCaption)
{
    SetApplicationTitle("Chart Title");
    ScriptedResponder script;
    script.Answer(IDYES).Input(true, "typed");
    EXPECT_EQ(MessageBox("The File Already Exists\n\n  Overwrite?", "Warning", MB_YESNO | MB_ICONWARNING), IDYES);
    QString value = "old";
    EXPECT_TRUE(Dialogs().InputQuery("Name", "Enter a name", value));
    EXPECT_EQ(value, "typed");
    script.AllowMessages();
    ShowMessage("Error during Paste Operation");
    const auto shown = script.messages();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].Text, "The File Already Exists\n\n  Overwrite?");
    EXPECT_EQ(shown[0].Caption, "Warning");
    EXPECT_EQ(shown[1].Caption, "Chart Title");
    EXPECT_EQ(shown[1].Flags, MB_OK | MB_PLAINMESSAGE);
    SetApplicationTitle(QString());
}

TEST(Dialogs, ScriptedResponderPutsThePreviousOneBack)
{
    DialogResponder* before = &Dialogs();
    {
        ScriptedResponder outer;
        {
            ScriptedResponder inner;
            EXPECT_EQ(&Dialogs(), &inner);
        }
        EXPECT_EQ(&Dialogs(), &outer);
    }
    EXPECT_EQ(&Dialogs(), before);   // the test program's refusing responder, not the real dialogs
}

TEST(Dialogs, FormFiltersBecomeQtFilters)
{
    const std::pair<QString, QString> cases[] = {
        {"Bitmaps|*.bmp", "Bitmaps (*.bmp)"},
        {"Pictures (*.bmp;*.jpg)|*.bmp;*.jpg|All files|*.*", "Pictures (*.bmp *.jpg);;All files (*.*)"},
        {"Chart (old format)|*.cht", "Chart (old format) (*.cht)"},
        {"", ""},
    };
    for (const auto& [form, qt] : cases)
        EXPECT_EQ(QtFilter(form), qt) << form.toStdString();
}

TEST(Dialogs, RealMessageBoxMapsFlagsAndAnswers)
{
    RealDialogs real;
    struct Case { unsigned flags; QMessageBox::StandardButton click; int answer; QMessageBox::Icon icon; int buttons; };
    const Case cases[] = {
        {MB_OK | MB_ICONERROR, QMessageBox::Ok, IDOK, QMessageBox::Critical, 1},
        {MB_OKCANCEL | MB_ICONWARNING, QMessageBox::Cancel, IDCANCEL, QMessageBox::Warning, 2},
        {MB_YESNO | MB_ICONQUESTION, QMessageBox::No, IDNO, QMessageBox::Question, 2},
        {MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2, QMessageBox::Yes, IDYES, QMessageBox::Warning, 2},
        {MB_YESNOCANCEL | MB_ICONINFORMATION, QMessageBox::Yes, IDYES, QMessageBox::Information, 3},
        {MB_OK | MB_PLAINMESSAGE, QMessageBox::Ok, IDOK, QMessageBox::NoIcon, 1},
    };
    for (const Case& c : cases) {
        whenShown([c](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->icon(), c.icon);
            // The second button is the default only when asked for.
            EXPECT_EQ(box->button(QMessageBox::No) && box->defaultButton() == box->button(QMessageBox::No),
                      bool(c.flags & MB_DEFBUTTON2));
            EXPECT_EQ(box->buttons().size(), c.buttons);
            EXPECT_EQ(box->windowTitle(), "Caption");
            EXPECT_EQ(box->text(), "Line one\n\n  two");
            box->button(c.click)->click();
        });
        EXPECT_EQ(MessageBox("Line one\n\n  two", "Caption", c.flags), c.answer) << c.flags;
    }
}

TEST(Dialogs, RealShowModalReturnsTheFormsResult)
{
    RealDialogs real;
    const std::pair<std::function<void(QDialog*)>, int> cases[] = {
        {[](QDialog* d) { d->accept(); }, mrOk},
        {[](QDialog* d) { d->reject(); }, mrCancel},
        {[](QDialog* d) { d->done(mrYes); }, mrYes},
        {[](QDialog* d) { d->done(mrCancel); }, mrCancel},
    };
    for (const auto& [finish, result] : cases) {
        QDialog dialog;
        whenShown([&finish](QWidget* w) { finish(qobject_cast<QDialog*>(w)); });
        EXPECT_EQ(ShowModal(dialog), result);
    }
}

// Where a window sets the size with a control of its own, the font dialog
// shows no size that would do nothing; elsewhere the size chosen is taken.
TEST(Dialogs, TheFontDialogOffersASizeOnlyWhereItIsTaken)
{
    RealDialogs real;
    for (const FontSizeChoice choice : {FontSizeChoice::Offered, FontSizeChoice::SetElsewhere}) {
        const bool offered = choice == FontSizeChoice::Offered;
        SCOPED_TRACE(offered ? "offered" : "set elsewhere");
        FontSpec font;
        font.Name = "Courier New";
        font.Size = 9;
        font.Height = 12;
        whenShown([offered](QWidget* w) {
            auto* dialog = qobject_cast<QFontDialog*>(w);
            ASSERT_NE(dialog, nullptr);
            QStringList sizes;   // what the dialog shows of a size
            for (const QLabel* label : dialog->findChildren<QLabel*>())
                if (label->isVisibleTo(dialog) && label->text().remove('&') == "Size")
                    sizes << "label";
            for (const QListView* list : dialog->findChildren<QListView*>())
                if (list->isVisibleTo(dialog) && list->model()->rowCount() > 0
                    && list->model()->index(0, 0).data().toString().toInt() > 0)
                    sizes << "list";
            EXPECT_EQ(sizes.join(", ").toStdString(), offered ? "label, list" : "");
            dialog->setCurrentFont(QFont(dialog->currentFont().family(), 20));
            dialog->accept();
        });
        ASSERT_TRUE(Dialogs().PickFont(font, choice));
        EXPECT_EQ(font.Size, offered ? 20 : 9);
        EXPECT_EQ(font.Height, offered ? 0 : 12);
    }
}

// OK on the font dialog left as it opened changes nothing: a Windows font
// name opens it on the family that stands for it here, and the size shown
// (a rounded point size) leaves the height it stood for.
TEST(Dialogs, TheFontDialogLeftAsItOpenedChangesNothing)
{
    RealDialogs real;
    FontSpec font;
    font.Name = "Arial";
    font.Size = 8;
    font.Height = 10;
    font.Bold = true;
    const FontSpec before = font;
    whenShown([](QWidget* w) { qobject_cast<QDialog*>(w)->accept(); });
    ASSERT_TRUE(Dialogs().PickFont(font, FontSizeChoice::Offered));
    EXPECT_EQ(font.Name, before.Name);
    EXPECT_EQ(font.Size, before.Size);
    EXPECT_EQ(font.Height, before.Height);
    EXPECT_EQ(font.Bold, before.Bold);
}

// The desktop's dialogs keep their state in the user's settings (Qt's file
// dialog in QtProject.conf): under test, the home and settings folders are
// the test program's own temporary ones.
TEST(Dialogs, TestsHaveAHomeAndSettingsOfTheirOwn)
{
    // The temporary folder as named and as it lies (it may be a link).
    const QStringList temporary = {QDir::tempPath() + "/", QDir(QDir::tempPath()).canonicalPath() + "/"};
    for (const QString& folder :
         {QDir::homePath(), QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
          QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
          QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)})
        EXPECT_TRUE(folder.startsWith(temporary[0]) || folder.startsWith(temporary[1])) << folder.toStdString();
}

TEST(Dialogs, RealFileDialogsAreLeftToTheDesktop)
{
    RealDialogs real;
    FileDialogOptions options;
    options.Caption = "Open Project File";
    options.Filter = "Project Files (Binary)|*.bsb";
    QString name;
    whenShown([](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Open Project File");
        EXPECT_FALSE(dialog->testOption(QFileDialog::DontUseNativeDialog));
        dialog->reject();
    });
    EXPECT_FALSE(Dialogs().OpenFile(options, name));
}

// The toolkit's own file dialog shows each column of its list (name, size,
// type, date) whole, growing where the screen has room, whether it opens or
// saves, at the desktop's larger font sizes, and also after a dialog the user
// left with a wide side bar and narrow columns (which the toolkit keeps in
// its settings and gives the next dialog).
TEST(Dialogs, FileDialogsShowTheirColumnsWhole)
{
    RealDialogs real;
    QTemporaryDir folder;
    for (const char* name : {"garden.bmp", "plan.bsb"}) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(880000, 'x'));
    }
    FileDialogOptions options;
    options.Filter = "All Files|*.*";
    options.InitialDir = folder.path();
    // A dialog the user narrowed: its side bar dragged wide, its columns narrow.
    const auto leaveNarrowed = [&](bool save) {
        QString name;
        whenShown([](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(dialog, nullptr);
            auto* sides = dialog->findChild<QSplitter*>("splitter");
            auto* files = dialog->findChild<QTreeView*>("treeView");
            ASSERT_TRUE(sides && files);
            sides->setSizes({dialog->width(), 1});
            for (int column = 0; column < files->header()->count(); ++column)
                files->header()->resizeSection(column, 20);
            dialog->reject();
        });
        if (save)
            Dialogs().SaveFile(options, name);
        else
            Dialogs().OpenFile(options, name);
    };
    // A place the user added to the side bar, with a long name, leaves the
    // list less room.
    QTemporaryDir elsewhere;
    const QString kept = elsewhere.filePath("Summer garden photographs kept for the big chart");
    ASSERT_TRUE(QDir().mkpath(kept));
    leaveNarrowed(false);
    {
        QSettings toolkit(QSettings::UserScope, "QtProject");
        toolkit.beginGroup("FileDialog");
        toolkit.setValue("shortcuts", toolkit.value("shortcuts").toStringList()
                                          << QUrl::fromLocalFile(kept).toString());
    }
    int guard = 60000;
    ForEachDesktopFont({9, 12}, [&](int points, bool styleSheet) {
        for (const auto& [save, narrowed] : {std::pair{false, false}, {true, false}, {false, true}, {true, true}}) {
            SCOPED_TRACE(std::to_string(points) + (styleSheet ? " pt by a style sheet" : " pt") +
                         (save ? ", Save As" : ", Open") + (narrowed ? " after one left narrowed" : ""));
            if (narrowed)
                leaveNarrowed(save);
            QString name;
            QStringList cut;
            whenShown([&](QWidget* w) {
                auto* dialog = qobject_cast<QFileDialog*>(w);
                ASSERT_NE(dialog, nullptr);
                auto* files = dialog->findChild<QTreeView*>("treeView");
                ASSERT_NE(files, nullptr);
                const auto whole = [&] {
                    cut.clear();
                    if (files->model()->rowCount(files->rootIndex()) < 2)
                        return false;
                    // Where the screen has no more room, the names give way.
                    const bool room = dialog->width() < RoomForWindow(dialog).width();
                    for (int column = room ? 0 : 1; column < files->header()->count(); ++column)
                        if (!files->isColumnHidden(column) &&
                            files->columnWidth(column) <
                                static_cast<QAbstractItemView*>(files)->sizeHintForColumn(column))
                            cut << files->model()->headerData(column, Qt::Horizontal).toString();
                    return cut.isEmpty() && files->header()->length() <= files->viewport()->width();
                };
                // (Only a hang guard: on a loaded machine the folder's files
                // may take a while to arrive. Once one row has run out of it
                // the others need not wait as long to fail.)
                if (!QTest::qWaitFor(whole, guard)) {
                    if (files->model()->rowCount(files->rootIndex()) < 2)
                        cut << "(the list never showed the folder's files)";
                    else if (cut.isEmpty())
                        cut << "(the columns are wider than the list)";

                    guard = 5000;
                }
                EXPECT_TRUE(dialog->screen()->availableGeometry().contains(dialog->frameGeometry()));
                dialog->reject();
            });
            if (save)
                Dialogs().SaveFile(options, name);
            else
                Dialogs().OpenFile(options, name);
            EXPECT_TRUE(cut.isEmpty()) << cut.join(", ").toStdString();
        }
    });
}

// A file dialog, its list and the completion of a typed folder read only
// names: no file is opened, whatever it is. A pipe's open waits for a writer,
// a device's read may never end, and /proc/kmsg, a regular file, waits until
// the system has something to say: the toolkit, telling a file's kind by its
// first bytes, held the program for good on a typed "/proc/". (A watch on the
// folder sees every open of a file in it.)
TEST(Dialogs, FileDialogsOpenNoFileTheyList)
{
    RealDialogs real;
    QTemporaryDir folder;
    // A file with no extension, as the system's are, holding a picture's first bytes.
    QFile kmsg(folder.filePath("kmsg"));
    ASSERT_TRUE(kmsg.open(QIODevice::WriteOnly));
    kmsg.write(QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(100, '\0'));
    kmsg.close();
    ASSERT_TRUE(QFile(folder.filePath("garden.png")).open(QIODevice::WriteOnly));
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.filePath("pipe")).constData(), 0600), 0);
    const int socketHandle = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(socketHandle, 0);
    const auto closeSocket = qScopeGuard([socketHandle] { ::close(socketHandle); });
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketPath = QFile::encodeName(folder.filePath("socket"));
    ASSERT_LT(size_t(socketPath.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
    ASSERT_EQ(::bind(socketHandle, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // A device node takes the system administrator to make.
    if (::mknod(QFile::encodeName(folder.filePath("device")).constData(), S_IFCHR | 0600, makedev(1, 5)) != 0)
        std::printf("(no device node: making one takes the system administrator)\n");

    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    const auto closeWatch = qScopeGuard([watch] { ::close(watch); });
    ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(folder.path()).constData(), IN_OPEN | IN_ACCESS), 0);
    const auto filesOpened = [watch] {
        QStringList opened;
        alignas(inotify_event) char events[8192];
        for (ssize_t got; (got = ::read(watch, events, sizeof events)) > 0;)
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                if (event->len > 0 && !(event->mask & IN_ISDIR) && !opened.contains(event->name))
                    opened << event->name;
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        return opened;
    };

    FileDialogOptions options;
    options.Filter = "All Files|*";
    options.InitialDir = folder.path();
    for (const bool save : {false, true}) {
        SCOPED_TRACE(save ? "Save As" : "Open");
        QStringList unlisted;
        whenTypedIntoFileDialog(folder.path() + "/", [&](QFileDialog* dialog, QLineEdit*) {
            auto* model = dialog->findChild<QFileSystemModel*>();
            ASSERT_NE(model, nullptr);
            // Every regular file listed with its kind: the toolkit has looked
            // at each. (The list leaves out what is no regular file.)
            const auto described = [&] {
                unlisted.clear();
                for (const QString& name : {"kmsg", "garden.png"}) {
                    const QModelIndex file = model->index(folder.filePath(name));
                    if (!file.isValid() || model->data(file.siblingAtColumn(2)).toString().isEmpty())
                        unlisted << name;
                }
                return unlisted.isEmpty();
            };
            // (Only a hang guard: the toolkit reads the folder on a thread of its own.)
            (void)QTest::qWaitFor(described, HangGuardMs);
            dialog->reject();
        });
        QString name;
        if (save)
            Dialogs().SaveFile(options, name);
        else
            Dialogs().OpenFile(options, name);
        EXPECT_TRUE(unlisted.isEmpty()) << "not listed: " << unlisted.join(", ").toStdString();
        EXPECT_EQ(filesOpened().join(", ").toStdString(), "");
    }
}

// Qt's own file dialog (the one "Use System Dialogue Boxes", the fabric's
// picture and the high-resolution picture open where the desktop has none of
// its own) answers in whatever folder the user types: one holding a pipe, a
// socket and a device, the system's /proc (whose kmsg blocks a reader) and
// /dev, each typed with its slash, its names completed with Tab and the
// folder entered with Enter. A pipe's name chosen is given back unopened (the
// program's reading refuses what is no regular file); a save onto it is
// refused while the dialog stays.
TEST(Dialogs, QtsFileDialogAnswersInFoldersOfPipesDevicesAndTheSystem)
{
    RealDialogs real;
    QTemporaryDir folder;
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.filePath("pipe")).constData(), 0600), 0);
    const int socketHandle = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(socketHandle, 0);
    const auto closeSocket = qScopeGuard([socketHandle] { ::close(socketHandle); });
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketPath = QFile::encodeName(folder.filePath("socket"));
    ASSERT_LT(size_t(socketPath.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
    ASSERT_EQ(::bind(socketHandle, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // (A device node takes the system administrator to make: /dev holds them anyway.)
    (void)::mknod(QFile::encodeName(folder.filePath("device")).constData(), S_IFCHR | 0600, makedev(1, 5));

    struct Place {
        QString Folder;
        QString Begun;   // the start of a name in it, completed with Tab
    };
    // (The dialog lists no pipe, socket or device: their folders' names complete.)
    ASSERT_TRUE(QDir(folder.path()).mkdir("pictures"));
    const Place places[] = {{folder.path(), "pi"}, {"/proc", "km"}, {"/dev", "pt"}};
    FileDialogOptions options;
    options.Filter = "All Files|*";
    for (const bool save : {false, true})
        for (const Place& place : places) {
            SCOPED_TRACE((save ? "Save As in " : "Open in ") + place.Folder.toStdString());
            options.InitialDir = QDir::homePath();
            QString entered;
            QStringList completions;
            whenTypedIntoFileDialog(place.Folder + "/", [&](QFileDialog* dialog, QLineEdit* box) {
                QTest::keyClick(box, Qt::Key_Tab);
                box->setFocus();
                PressEnter(box);
                (void)QTest::qWaitFor([&] { return dialog->directory().absolutePath() == place.Folder; }, HangGuardMs);
                entered = dialog->directory().absolutePath();
                // A name begun there is completed from the folder's listing.
                TypeInto(box, place.Begun);
                QCompleter* completer = box->completer();
                if (completer && QTest::qWaitFor([&] { return completer->completionCount() > 0; }, HangGuardMs))
                    for (int row = 0; completer->setCurrentRow(row); ++row)
                        completions << completer->currentCompletion();
                QTest::keyClick(box, Qt::Key_Tab);
                dialog->reject();
            });
            QString name;
            if (save)
                Dialogs().SaveFile(options, name);
            else
                Dialogs().OpenFile(options, name);
            EXPECT_EQ(entered.toStdString(), place.Folder.toStdString());
            EXPECT_FALSE(completions.isEmpty());
            for (const QString& completion : completions)
                EXPECT_TRUE(completion.startsWith(place.Begun)) << completion.toStdString();
        }

    // The pipe chosen by name: given back to open, unopened; refused to save onto.
    options.InitialDir = folder.path();
    const QString pipe = folder.filePath("pipe");
    QString name;
    whenTypedIntoFileDialog(pipe, [](QFileDialog*, QLineEdit* box) { PressEnter(box); });
    EXPECT_TRUE(Dialogs().OpenFile(options, name));
    EXPECT_EQ(name.toStdString(), pipe.toStdString());
    QString told;
    bool stayed = false;
    whenTypedIntoFileDialog(pipe, [&told, &stayed](QFileDialog* dialog, QLineEdit* box) {
        EnterAndAnswerTheMessage(dialog, box, told, stayed);
    });
    name.clear();
    EXPECT_FALSE(Dialogs().SaveFile(options, name));
    EXPECT_TRUE(stayed);
    EXPECT_FALSE(told.isEmpty());
}

// A file dialog given no caption is called by what it does, as the desktop's are.
TEST(Dialogs, FileDialogsWithoutACaptionSayWhatTheyDo)
{
    RealDialogs real;
    FileDialogOptions options;
    options.Filter = "PDF Files|*.pdf";
    QString name = "This Chart.pdf";
    for (const bool save : {false, true}) {
        whenShown([save](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), save ? "Save As" : "Open");
            dialog->reject();
        });
        EXPECT_FALSE(save ? Dialogs().SaveFile(options, name) : Dialogs().OpenFile(options, name));
    }
}

// Every save dialog settles the name to a file of its own kind inside the
// dialog: only the dialog's own extensions are extensions, any other dot
// belongs to the name. Before it replaces an existing file that is not the
// chart's own, it asks, naming the file that will be written, with No as the
// default; No leaves the dialog open.
TEST(Dialogs, SaveDialogAsksAboutTheFileItWillWrite)
{
    RealDialogs real;
    QTemporaryDir folder;
    for (const char* name : {"Photo.jpg", "Photo.bmp", "Camera.BMP", "Mr. Smith", "Own.bmp", "wood.bsb", "Reeds.bmp",
                             "Reeds.rtf", "Gerda.bmp", "Gerda.rtf", "Oma \"Q\".bmp"})
        ASSERT_TRUE(QFile(folder.filePath(name)).open(QIODevice::WriteOnly));
    ASSERT_TRUE(QDir(folder.path()).mkdir("Notes.bmp"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.filePath("Pipe.bmp")).constData(), 0600), 0);
    const QString up = "../" + QDir(folder.path()).dirName() + "/";
    const QString bitmaps = "Bitmaps (*.bmp)|*.bmp";
    const QString projects = "Project File (Binary)|*.bsb|Project File (Text)|*.bs";
    struct Case {
        QString filter;
        QString typed;
        QString written;
        bool asked;
        bool yes;
        QString question = {};   // empty: "<written> already exists. ..."
    };
    const QString both = "These files already exist:\n\nReeds.bmp\nReeds.rtf\n\nDo you want to replace them?";
    const QString folderNamed = "Notes.bmp\nA folder has this name. Please choose another name.";
    const QString pipeNamed =
        "Pipe.bmp\nIt is not a regular file (a pipe): a save cannot replace it. Please choose another name.";
    const Case cases[] = {
        {bitmaps, "Photo", "Photo.bmp", true, true},         // a bare name
        {bitmaps, "Photo", "", true, false},                 // No: the dialog stays open, and is cancelled
        {bitmaps, "Camera.BMP", "Camera.BMP", true, true},   // an extension's capitals stay as typed
        {bitmaps, "Photo.BMP", "Photo.BMP", false, false},
        {bitmaps, "Photo.jpg", "Photo.jpg.bmp", false, false},
        {bitmaps, "Elsewhere.png", "Elsewhere.png.bmp", false, false},
        {bitmaps, "Mr. Smith", "Mr. Smith.bmp", false, false},
        {bitmaps, "Dune trip 12.08.2024", "Dune trip 12.08.2024.bmp", false, false},
        // A dot at the end is the extension's own.
        {bitmaps, "Flow.", "Flow.bmp", false, false},
        {projects, "Flow..", "Flow..bsb", false, false},
        {bitmaps, "Ä.", "Ä.bmp", false, false},   // found by the generated names
        {bitmaps, "Own", "Own.bmp", false, false},   // the chart's own file: a plain re-save
        {projects, "wood.v2", "wood.v2.bsb", false, false},
        {projects, "wood", "wood.bsb", true, true},
        {projects, "Other.BS", "Other.BS", false, false},
        // A save that writes notes beside its picture asks once about both.
        {bitmaps, "Reeds", "Reeds.bmp", true, true, both},
        {bitmaps, "Reeds", "", true, false, both},
        // A name typed through other folders is the file it names, without their dots.
        {bitmaps, up + "Fresh", "Fresh.bmp", false, false},
        {bitmaps, up + "Photo", "Photo.bmp", true, true},
        // A folder of the settled name is no file to replace: said so, and the dialog stays open.
        {bitmaps, "Notes", "", true, false, folderNamed},
        // Nor is a pipe: refused before any question about replacing it.
        {bitmaps, "Pipe", "", true, false, pipeNamed},
        // Quotes are part of the name: not a list of quoted names, of which Qt's dialog would take one.
        {bitmaps, "Tante \"Gerda\" Muster", "Tante \"Gerda\" Muster.bmp", false, false},
        {bitmaps, "\"Gerda\"", "\"Gerda\".bmp", false, false},
        {bitmaps, "\"Reeds\" \"Photo\"", "\"Reeds\" \"Photo\".bmp", false, false},
        {bitmaps, "\"", "\".bmp", false, false},
        {bitmaps, "Oma \"Q\"", "Oma \"Q\".bmp", true, true},
        {bitmaps, "Oma \"Q\"", "", true, false, "Oma \"Q\".bmp already exists.\nDo you want to replace it?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        FileDialogOptions options;
        options.Filter = c.filter;
        options.DefaultExt = c.filter == bitmaps ? "bmp" : "bsb";
        options.OwnFiles = {folder.filePath("Own.bmp")};
        options.Companions = [](const QString& settled) {
            return QStringList{QFileInfo(settled).path() + "/" + QFileInfo(settled).completeBaseName() + ".rtf"};
        };
        QString name = folder.filePath("Chart.bmp");
        QString question;
        bool noIsDefault = false;
        whenTypedIntoFileDialog(c.typed, [&c, &question, &noIsDefault](QFileDialog* dialog, QLineEdit* box) {
            EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
            if (c.asked)
                whenShown([&c, &question, &noIsDefault, dialog](QWidget* shown) {
                    auto* asking = qobject_cast<QMessageBox*>(shown);
                    ASSERT_NE(asking, nullptr);
                    question = asking->text();
                    noIsDefault = asking->button(QMessageBox::No) &&
                                  asking->defaultButton() == asking->button(QMessageBox::No);
                    if (!asking->button(QMessageBox::No))
                        asking->button(QMessageBox::Ok)->click();
                    else
                        asking->button(c.yes ? QMessageBox::Yes : QMessageBox::No)->click();
                    if (!c.yes)
                        QTimer::singleShot(0, dialog, [dialog] {
                            EXPECT_TRUE(dialog->isVisible());
                            dialog->reject();
                        });
                });
            else
                // A question where none is due fails the case, answered No.
                QTimer::singleShot(0, dialog, [dialog] {
                    auto* asking = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                    if (!asking)
                        return;
                    ADD_FAILURE() << "asked: " << asking->text().toStdString();
                    asking->button(asking->button(QMessageBox::No) ? QMessageBox::No : QMessageBox::Ok)->click();
                    QTimer::singleShot(0, dialog, [dialog] { dialog->reject(); });
                });
            PressEnter(box);
        });
        EXPECT_EQ(Dialogs().SaveFile(options, name), !c.written.isEmpty());
        if (!c.written.isEmpty()) {
            EXPECT_EQ(name.toStdString(), folder.filePath(c.written).toStdString());
        }
        const QString asked = QFileInfo(folder.filePath(c.written.isEmpty() ? "Photo.bmp" : c.written)).fileName();
        const QString expected = !c.asked                ? QString()
                                 : !c.question.isEmpty() ? c.question
                                                         : asked + " already exists.\nDo you want to replace it?";
        EXPECT_EQ(question.toStdString(), expected.toStdString());
        EXPECT_EQ(noIsDefault, c.asked && c.question != folderNamed && c.question != pipeNamed);
    }
}

// A save into a folder that does not answer (a network mount whose server
// is gone) is given up after the deadline, saying so, and the next save
// goes on. The look left waiting ends harmlessly when the place answers.
TEST(Dialogs, ASaveToAPlaceThatDoesNotAnswerIsGivenUp)
{
    QTemporaryDir folder;
    const QString stalled = QDir(folder.path()).absoluteFilePath("stalled");
    ASSERT_TRUE(QDir().mkpath(stalled));
    platform::SetFileLookDeadlineForTests(300);
    platform::HoldFileLooksForTests(stalled);
    const auto usual = qScopeGuard([] {
        platform::ReleaseFileLooksForTests();
        platform::SetFileLookDeadlineForTests(0);
        (void)QTest::qWaitFor([] { return platform::FileLooksRunning() == 0; }, HangGuardMs);
    });
    ScriptedResponder dialogs;
    dialogs.AllowMessages();
    FileDialogOptions options;
    options.Filter = "Bitmaps|*.bmp";
    options.DefaultExt = "bmp";
    QString name;
    dialogs.SaveFile(stalled + "/Roses.bmp");
    EXPECT_FALSE(Dialogs().SaveFile(options, name));
    const auto told = dialogs.messages();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told.front().Text.startsWith("The folder " + stalled + " did not answer"))
        << told.front().Text.toStdString();
    dialogs.clear();
    dialogs.SaveFile(folder.filePath("Roses.bmp"));
    EXPECT_TRUE(Dialogs().SaveFile(options, name));
    EXPECT_EQ(name, QDir(folder.path()).absoluteFilePath("Roses.bmp"));
    EXPECT_TRUE(dialogs.messages().empty());
}

// A file chosen in Qt's own Open dialog in a place that does not answer: the
// first look at it is given up after the deadline, saying so, and the dialog
// stays for another choice; the place answering again, the file is opened.
TEST(Dialogs, AnOpenFromAPlaceThatDoesNotAnswerIsGivenUp)
{
    QTemporaryDir folder;
    const QString stalled = QDir(folder.path()).absoluteFilePath("stalled");
    ASSERT_TRUE(QDir().mkpath(stalled));
    const QString roses = stalled + "/Roses.bmp";
    QFile(roses).open(QIODevice::WriteOnly);
    platform::SetFileLookDeadlineForTests(300);
    platform::HoldFileLooksForTests(stalled);
    const auto usual = qScopeGuard([] {
        platform::ReleaseFileLooksForTests();
        platform::SetFileLookDeadlineForTests(0);
        (void)QTest::qWaitFor([] { return platform::FileLooksRunning() == 0; }, HangGuardMs);
    });
    RealDialogs real;
    FileDialogOptions options;
    options.Filter = "Bitmaps (*.bmp)|*.bmp";
    options.MustExist = true;
    QString name = folder.filePath("Chart.bmp");
    QString told;
    bool stayed = false;
    whenTypedIntoFileDialog(roses, [&told, &stayed](QFileDialog* dialog, QLineEdit* box) {
        EnterAndAnswerTheMessage(dialog, box, told, stayed);
    });
    EXPECT_FALSE(Dialogs().OpenFile(options, name));
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(told.startsWith("The file " + roses + " did not answer")) << told.toStdString();

    platform::ReleaseFileLooksForTests();
    whenTypedIntoFileDialog(roses, [](QFileDialog*, QLineEdit* box) { PressEnter(box); });
    EXPECT_TRUE(Dialogs().OpenFile(options, name));
    EXPECT_EQ(name.toStdString(), roses.toStdString());
}

// Whatever name the user types into the real dialog, in any script, with
// quotes, dots and spaces anywhere, is the name of the file written, with the
// kind's extension (a dot typed last is the extension's own).
RC_GTEST_PROP(Dialogs, TheFileWrittenIsTheNameTyped, ())
{
    const QString typed = *GeneratedFileName();
    RC_PRE(typed != "~");   // the home folder, which the dialog opens
    RealDialogs real;
    QTemporaryDir folder;
    FileDialogOptions options;
    options.Filter = "Bitmaps (*.bmp)|*.bmp";
    options.DefaultExt = "bmp";
    QString name = folder.filePath("Chart.bmp");
    whenTypedIntoFileDialog(typed, [&typed](QFileDialog* dialog, QLineEdit* box) {
        EXPECT_EQ(box->text().toStdString(), typed.toStdString());
        // A dialog Enter left open is cancelled.
        QTimer::singleShot(0, dialog, [dialog] { dialog->reject(); });
        PressEnter(box);
    });
    const bool saved = Dialogs().SaveFile(options, name);
    RC_ASSERT(saved);
    const QString expected = typed.endsWith('.') ? typed + "bmp" : typed + ".bmp";
    RC_ASSERT(name.toStdString() == folder.filePath(expected).toStdString());
}

// Types `typed` into the real Open dialog, in `folder`, and presses Enter;
// the file the dialog gives back, empty when Enter left it open.
static QString OpenTyped(const QTemporaryDir& folder, const QString& typed)
{
    FileDialogOptions options;
    options.Filter = "Bitmaps (*.bmp)|*.bmp";
    options.InitialDir = folder.path();
    QString name;
    whenTypedIntoFileDialog(typed, [](QFileDialog* dialog, QLineEdit* box) {
        // A dialog Enter left open is cancelled, a message it showed closed first.
        QTimer::singleShot(0, dialog, [dialog] {
            if (auto* message = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                message->reject();
            QTimer::singleShot(0, dialog, [dialog] { dialog->reject(); });
        });
        PressEnter(box);
    });
    return Dialogs().OpenFile(options, name) ? name : QString();
}

// The file opened is the one whose name the user typed: a name with quotes
// is not a list of quoted names, of which Qt's dialog would take one.
TEST(Dialogs, TheFileOpenedIsTheOneTyped)
{
    RealDialogs real;
    QTemporaryDir folder;
    for (const char* name :
         {"Gerda", "Gerda.bmp", "Tante \"Gerda\" Muster.bmp", "\"Reeds\" \"Photo\".bmp", "Photo.bmp", "\".bmp"})
        ASSERT_TRUE(QFile(folder.filePath(name)).open(QIODevice::WriteOnly));
    const std::pair<QString, QString> cases[] = {
        {"Tante \"Gerda\" Muster.bmp", "Tante \"Gerda\" Muster.bmp"},
        {"\"Reeds\" \"Photo\".bmp", "\"Reeds\" \"Photo\".bmp"},
        {"Photo.bmp", "Photo.bmp"},
        {"\".bmp", "\".bmp"},   // found by the generated names
        {"Tante \"Gerda\".bmp", ""},   // no such file: nothing opens, "Gerda" least of all
    };
    for (const auto& [typed, opened] : cases) {
        SCOPED_TRACE(typed.toStdString());
        EXPECT_EQ(OpenTyped(folder, typed).toStdString(),
                  (opened.isEmpty() ? QString() : folder.filePath(opened)).toStdString());
    }
}

RC_GTEST_PROP(Dialogs, TheFileOpenedIsTheNameTyped, ())
{
    const QString typed = *GeneratedFileName() + ".bmp";
    RealDialogs real;
    QTemporaryDir folder;
    QFile file(folder.filePath(typed));
    RC_PRE(file.open(QIODevice::WriteOnly));
    file.close();
    RC_ASSERT(OpenTyped(folder, typed).toStdString() == folder.filePath(typed).toStdString());
}

// A name that comes back from a responder other than the real dialog (a
// script, a benchmark) passes the same rule: settled to the kind, and an
// existing file not the chart's own is returned only after a Yes.
TEST(Dialogs, EveryResponderPassesTheSaveRule)
{
    QTemporaryDir folder;
    for (const char* name : {"Blinds.bmp", "Own.bmp"})
        ASSERT_TRUE(QFile(folder.filePath(name)).open(QIODevice::WriteOnly));
    ASSERT_TRUE(QDir(folder.path()).mkdir("Notes.bmp"));
    const char* const replace = "Blinds.bmp already exists.\nDo you want to replace it?";
    struct Case {
        const char* chosen;
        int answer;
        const char* written;
        const char* question = nullptr;   // the replace question, unless told
    };   // answer 0: not asked
    const Case cases[] = {
        {"Blinds", IDYES, "Blinds.bmp"},
        {"Blinds", IDNO, nullptr},
        {"Blinds.bmp", IDNO, nullptr},
        {"Own", 0, "Own.bmp"},
        {"Blinds.v2", 0, "Blinds.v2.bmp"},
        {"New", 0, "New.bmp"},
        {"./Notes.bmp/../New", 0, "New.bmp"},   // the file it names, without the dots
        {"Notes", IDOK, nullptr, "Notes.bmp\nA folder has this name. Please choose another name."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        ScriptedResponder script;
        script.SaveFile(folder.filePath(c.chosen));
        if (c.answer)
            script.Answer(c.answer);
        FileDialogOptions options;
        options.Caption = "Save Mockup As...";
        options.Filter = "Bitmap Files (*.bmp)|*.bmp";
        options.DefaultExt = "bmp";
        options.OwnFiles = {folder.filePath("Own.bmp")};
        QString name;
        EXPECT_EQ(Dialogs().SaveFile(options, name), c.written != nullptr);
        if (c.written) {
            EXPECT_EQ(name, folder.filePath(c.written));
        }
        const auto asked = script.messages();
        ASSERT_EQ(asked.size(), c.answer ? 1u : 0u);
        if (c.answer) {
            EXPECT_EQ(asked[0].Text, c.question ? c.question : replace);
            EXPECT_EQ(asked[0].Caption, "Save Mockup As...");
            EXPECT_EQ(asked[0].Flags, c.question ? MB_OK | MB_ICONWARNING : MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2);
        }
    }
}

// A name too long for the file system, as typed, with the extension the
// dialog adds, or in the name of a file the save writes beside it (246 bytes
// and " High Res.bmp" make 259), is not passed over in silence: Enter says
// so, and the dialog stays open for a shorter name.
TEST(Dialogs, ANameTooLongIsToldAbout)
{
    RealDialogs real;
    QTemporaryDir folder;
    // Latin names beyond the limit, and a Cyrillic one of 130 letters: fewer
    // than 255 characters, but more than 255 bytes.
    const std::pair<QString, bool> cases[] = {{QString(252, QLatin1Char('a')), false},
                                              {QString(260, QLatin1Char('a')), false},
                                              {QString(130, QChar(0x0436)), false},
                                              {QString(246, QLatin1Char('a')), true}};
    for (const auto& [typed, companion] : cases) {
        SCOPED_TRACE(typed.size());
        FileDialogOptions options;
        options.Filter = "Bitmaps (*.bmp)|*.bmp";
        options.DefaultExt = "bmp";
        if (companion)
            options.Companions = [](const QString& settled) {
                return QStringList{settled.chopped(4) + " High Res.bmp"};
            };
        QString name = folder.filePath("Chart.bmp");
        QString told;
        whenTypedIntoFileDialog(typed, [&told](QFileDialog* dialog, QLineEdit* box) {
            whenShown([&told, dialog](QWidget* shown) {
                auto* message = qobject_cast<QMessageBox*>(shown);
                ASSERT_NE(message, nullptr);
                told = message->text();
                message->button(QMessageBox::Ok)->click();
                QTimer::singleShot(0, dialog, [dialog] {
                    EXPECT_TRUE(dialog->isVisible());
                    dialog->reject();
                });
            });
            PressEnter(box);
        });
        EXPECT_FALSE(Dialogs().SaveFile(options, name));
        EXPECT_TRUE(told.startsWith("The file name is too long")) << told.toStdString();
        // The limit is told in the measure it is checked in.
        EXPECT_TRUE(told.contains("at most 255 bytes")) << told.toStdString();
        EXPECT_EQ(told.contains(" High Res.bmp"), companion) << told.toStdString();
    }
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// A line break, a tab or another control character pasted into the save
// dialog's name box, or committed by an input method, is refused as it
// comes, with the reason shown beside the box; a name that holds one all the
// same (a file of the user's chosen in the list) is refused on Enter, and so
// is one given by any other responder.
TEST(Dialogs, TheSaveDialogRefusesControlCharacters)
{
    RealDialogs real;
    QTemporaryDir folder;
    FileDialogOptions options;
    options.Filter = "Bitmaps (*.bmp)|*.bmp";
    options.DefaultExt = "bmp";
    QString name = folder.filePath("Chart.bmp");
    whenTypedIntoFileDialog("Plan", [](QFileDialog* dialog, QLineEdit* box) {
        for (const QString& pasted :
             {QString::fromUtf8("\n٢٠٢٧"), QString("\t"), QString("\r\n"), QString("\x1b")}) {
            SCOPED_TRACE(pasted.toStdString());
            ExpectControlCharactersRefused(box, pasted);
            // The reason stands at the name box, not away over the dialog's title bar.
            const auto* tip = box->findChild<QLabel*>("refusalTip", Qt::FindDirectChildrenOnly);
            ASSERT_TRUE(tip && tip->isVisible());
            const QRect at(box->mapToGlobal(QPoint(0, 0)), box->size()), shown(tip->pos(), tip->size());
            EXPECT_TRUE(shown.intersects(at.adjusted(-4, -4, 4, 4)))
                << "tip at " << shown.x() << "," << shown.y() << " " << shown.width() << " x " << shown.height()
                << ", the name box at " << at.x() << "," << at.y() << " " << at.width() << " x " << at.height();
        }
        dialog->reject();
    });
    EXPECT_FALSE(Dialogs().SaveFile(options, name));

    QString told;
    whenTypedIntoFileDialog("Plan", [&told](QFileDialog* dialog, QLineEdit* box) {
        box->setText("Line\nbreak");   // as the dialog sets a file chosen in its list
        whenShown([&told, dialog](QWidget* shown) {
            auto* message = qobject_cast<QMessageBox*>(shown);
            ASSERT_NE(message, nullptr);
            told = message->text();
            message->button(QMessageBox::Ok)->click();
            QTimer::singleShot(0, dialog, [dialog] {
                EXPECT_TRUE(dialog->isVisible());
                dialog->reject();
            });
        });
        PressEnter(box);
    });
    EXPECT_FALSE(Dialogs().SaveFile(options, name));
    EXPECT_TRUE(told.startsWith("The file name holds a line break")) << told.toStdString();

    ScriptedResponder script;
    script.SaveFile(folder.filePath("Line\nbreak"));
    script.AllowMessages();
    EXPECT_FALSE(Dialogs().SaveFile(options, name));
    ASSERT_EQ(script.messages().size(), 1u);
    EXPECT_TRUE(script.messages()[0].Text.startsWith("The file name holds a line break"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// A pattern typed as the name in a save dialog lists the matching files of
// its folder, as the Open dialogue takes it; nothing is written, no file is
// named after it. One given by any other responder is refused, saying why.
TEST(Dialogs, ASaveDialogTakesAPatternAsTheListsFilter)
{
    RealDialogs real;
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir("sub"));
    const QString up = "sub/../";
    FileDialogOptions options;
    options.Filter = "Bitmaps (*.bmp)|*.bmp";
    options.DefaultExt = "bmp";
    options.Companions = [](const QString& settled) { return QStringList{settled.chopped(4) + ".bs"}; };
    const struct {
        QString typed, folder, pattern;
    } cases[] = {
        {"*", folder.path(), "*"},
        {"Ph?to.bmp", folder.path(), "Ph?to.bmp"},
        {"sub/*.bmp", folder.filePath("sub"), "*.bmp"},
        {up + "*", folder.path(), "*"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        QString name = folder.filePath("Chart.bmp");
        QString messages, filters, shownFolder, left;
        whenTypedIntoFileDialog(c.typed, [&](QFileDialog* dialog, QLineEdit* box) {
            // A message where none is due fails the case.
            QTimer::singleShot(0, dialog, [&, dialog, box] {
                if (auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    messages += shown->text();
                    shown->button(QMessageBox::Ok)->click();
                }
                if (auto* model = dialog->findChild<QFileSystemModel*>())
                    filters = model->nameFilters().join('|');
                shownFolder = dialog->directory().absolutePath();
                left = box->text();
                dialog->reject();
            });
            PressEnter(box);
        });
        EXPECT_FALSE(Dialogs().SaveFile(options, name));
        EXPECT_EQ(messages.toStdString(), "");
        EXPECT_EQ(filters.toStdString(), c.pattern.toStdString());
        EXPECT_EQ(shownFolder.toStdString(), QDir::cleanPath(c.folder).toStdString());
        EXPECT_EQ(left.toStdString(), c.pattern.toStdString());
    }
    ScriptedResponder script;
    script.SaveFile(folder.filePath("*.bmp"));
    script.AllowMessages();
    QString name = folder.filePath("Chart.bmp");
    EXPECT_FALSE(Dialogs().SaveFile(options, name));
    ASSERT_EQ(script.messages().size(), 1u);
    EXPECT_TRUE(script.messages()[0].Text.contains("is a pattern, not a file name")) << script.messages()[0].Text.toStdString();
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// Every road by which a message box opens: it belongs to the window it opens
// over and shows centred over it at the size it shows at (a box fits its text
// to its width as it shows), also in the moment after a dialog closed, before
// the desktop has activated the window beneath.
TEST(Dialogs, EveryMessageBoxOpensCentredOverTheWindowItBelongsTo)
{
    RealDialogs real;
    QMainWindow main;
    main.resize(900, 600);
    ShowForInput(&main);
    struct Seen {
        QWidget* Expected = nullptr;   // the window the box should open over
        QWidget* Owner = nullptr;      // the window it belongs to
        QRect ExpectedAt, BoxAt;
    };
    // A box of a long text, measured as it shows.
    const auto askOver = [](QWidget* expected, Seen& seen) {
        seen.Expected = expected;
        whenShown([&seen](QWidget* box) {
            seen.Owner = box->parentWidget() ? box->parentWidget()->window() : nullptr;
            seen.BoxAt = box->frameGeometry();
            seen.ExpectedAt = seen.Expected->frameGeometry();
            qobject_cast<QMessageBox*>(box)->button(QMessageBox::Ok)->click();
        });
        MessageBox("The file /home/stitcher/Pictures/Garden/roses-and-lavender-by-the-gate.png could not be read: "
                   "it is not a regular file (a pipe).",
                   "Open Chart Image", MB_OK | MB_ICONWARNING);
    };
    const std::pair<const char*, std::function<void(Seen&)>> roads[] = {
        {"asked for by a dialog in use",
         [&](Seen& seen) {
             QDialog dialog(&main);
             dialog.resize(761, 449);
             whenShown([&](QWidget* shown) {
                 askOver(shown, seen);
                 qobject_cast<QDialog*>(shown)->reject();
             });
             ShowModal(dialog);
         }},
        {"asked for as a dialog has just closed",
         [&](Seen& seen) {
             QDialog dialog(&main);
             whenShown([](QWidget* shown) { qobject_cast<QDialog*>(shown)->accept(); });
             ShowModal(dialog);
             askOver(&main, seen);
         }},
    };
    for (const auto& [name, run] : roads) {
        SCOPED_TRACE(name);
        Seen seen;
        run(seen);
        EXPECT_EQ(seen.Owner, seen.Expected);
        EXPECT_LE((seen.BoxAt.center() - seen.ExpectedAt.center()).manhattanLength(), 2)
            << "box at " << seen.BoxAt.x() << "," << seen.BoxAt.y() << " " << seen.BoxAt.width() << "x"
            << seen.BoxAt.height() << " over " << seen.ExpectedAt.x() << "," << seen.ExpectedAt.y() << " "
            << seen.ExpectedAt.width() << "x" << seen.ExpectedAt.height();
    }
}
