// The open dialogues driven headless: the last file remembered, the lists,
// the previews and the picture dialogue's fabric and range choice.
#include "platform/AppFolder.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "platform/FileLook.h"
#include "platform/IniFile.h"
#include "project/BinaryProjectWriter.h"
#include "project/FilePreview.h"
#include "project/OpenDialogue.h"
#include "project/OpenImageDialogue.h"
#include "tests/support/ScriptedResponder.h"
#include "tests/support/TempAppFolder.h"
#include "tests/support/TestMetafile.h"
#include "tests/support/WidgetInput.h"
#include "threads/ColourSwatch.h"
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <limits>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QScopeGuard>
#include <QTimer>
#include <functional>
#include <memory>
#include <gtest/gtest.h>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

std::string LastFile()
{
    return platform::IniFile(platform::SettingsFilePath()).ReadString("InitialSettings", "Last File", "<none>");
}

QStringList Files(const TOpenDialogueForm& d)
{
    QStringList names;
    for (int i = 0; i < d.FileListBox->count(); ++i)
        names << d.FileListBox->item(i)->text();
    return names;
}

// The preview the dialogue shows for a file, drawn at the preview area's size.
platform::Bitmap ExpectedPreview(const TOpenDialogueForm& d, const QString& path)
{
    return RenderFilePreview(path, d.PreviewImage->width(), d.PreviewImage->height());
}

// The preview the pane shows once it has come (every preview is drawn away
// from the window; a hang guard only).
const platform::Bitmap& ShownPreview(const TOpenDialogueForm& d)
{
    EXPECT_TRUE(QTest::qWaitFor([&d] { return !d.PreviewOnItsWay(); }, 60000));
    return d.PreviewImage->Picture;
}

// A chart in `folder` for as long as it lives: the file dialogues open there.
class ChartIn {
public:
    explicit ChartIn(const QString& folder)
    {
        platform::SetDocumentFolderSource(this, [folder] { return folder; });
    }
    ~ChartIn() { platform::SetDocumentFolderSource(this, {}); }
    ChartIn(const ChartIn&) = delete;
    ChartIn& operator=(const ChartIn&) = delete;
};

} // namespace

TEST(OpenDialogue, EveryWayOfChoosingAFileDrawsItsPreviewAtOnce)
{
    TempAppFolder app(true);   // the ranges, their blends and both libraries
    const ChartIn chart(app.path());
    platform::Bitmap blue(60, 20);
    blue.Fill(0xFF0000);
    blue.SaveToFile(app.file("blue.bmp"));
    blue.SaveToFile(app.file("chart.bmp"));
    app.write("chart.bs", {"Title,x"});
    app.write("notes.txt", {"line one", "line two"});
    WriteTestMetafile(app.file("drawing.wmf"));
    BinaryProject project;
    project.ChartPicture = platform::Bitmap(20, 20);
    project.ChartPicture.Fill(0x123456);
    ASSERT_TRUE(WriteBinaryProjectFile(app.file("project.bsb"), project));

    TOpenDialogueForm d(nullptr);
    d.SetFilter("All Files|*.*");
    ShowForInput(&d);
    EXPECT_EQ(d.FileName->text(), "*.*");
    for (int i = 0; i < d.FileListBox->count(); ++i)
        EXPECT_FALSE(d.FileListBox->item(i)->icon().isNull()) << "no glyph on row " << i;
    const platform::Bitmap none = ExpectedPreview(d, QString());
    EXPECT_EQ(ShownPreview(d), none);

    // A click on each kind the dialogue previews.
    for (const char* name : {"blue.bmp", "drawing.wmf", "notes.txt", "chart.bs", "project.bsb", "DMCCottonFloss.csv",
                             "DMCCottonFlossBlend.csv", "BlockLibrary.csv", "SpecialityStitches.csv"}) {
        ClickRow(d.FileListBox, name);
        EXPECT_EQ(d.SelectedFile(), app.file(name)) << name;
        EXPECT_EQ(d.FileName->text(), name);
        const platform::Bitmap expected = ExpectedPreview(d, app.file(name));
        EXPECT_FALSE(expected == none) << name;
        EXPECT_TRUE(ShownPreview(d) == expected) << name;
    }

    // Arrow keys.
    ClickRow(d.FileListBox, "blue.bmp");
    const int row = d.FileListBox->currentRow();
    QTest::keyClick(d.FileListBox, Qt::Key_Down);
    const QString next = d.FileListBox->item(row + 1)->text();
    EXPECT_EQ(d.FileName->text(), next);
    EXPECT_TRUE(ShownPreview(d) == ExpectedPreview(d, app.file(next)));

    // A double click chooses and previews; only Open closes the dialogue.
    const QPoint notes = RowCentre(d.FileListBox, "notes.txt");
    QTest::mouseDClick(d.FileListBox->viewport(), Qt::LeftButton, Qt::NoModifier, notes);
    EXPECT_EQ(d.SelectedFile(), app.file("notes.txt"));
    EXPECT_TRUE(ShownPreview(d) == ExpectedPreview(d, app.file("notes.txt")));
    EXPECT_TRUE(d.isVisible());

    // Typing a name in the list, and in "File Name".
    // The letters make one search however slowly a loaded machine delivers them.
    const int interval = QApplication::keyboardInputInterval();
    QApplication::setKeyboardInputInterval(std::numeric_limits<int>::max());
    d.FileListBox->setFocus();
    QTest::keyClicks(d.FileListBox, "draw");
    QApplication::setKeyboardInputInterval(interval);
    EXPECT_EQ(d.SelectedFile(), app.file("drawing.wmf"));
    EXPECT_TRUE(ShownPreview(d) == ExpectedPreview(d, app.file("drawing.wmf")));
    TypeInto(d.FileName, "chart.bmp");
    EXPECT_EQ(d.SelectedFile(), app.file("chart.bmp"));
    EXPECT_EQ(d.FileName->text(), "chart.bmp");
    EXPECT_TRUE(ShownPreview(d) == ExpectedPreview(d, app.file("chart.bmp")));
    TypeInto(d.FileName, "chart.b");   // no such file: none chosen
    EXPECT_TRUE(d.SelectedFile().isEmpty());
    EXPECT_EQ(d.FileName->text(), "chart.b");
    EXPECT_EQ(ShownPreview(d), none);
}

TEST(OpenDialogue, EnterGoesToFoldersFiltersAndOpensButNeverClosesEmptyHanded)
{
    TempAppFolder app;
    const ChartIn chart(app.path());
    QDir(app.path()).mkpath("sub/deeper");
    app.write("sub/a.csv", {"x"});
    app.write("sub/b.csv", {"x"});
    app.write("sub/notes.txt", {"x"});
    app.write("sub/deeper/far.csv", {"x"});
    ASSERT_EQ(::mkfifo(QFile::encodeName(app.file("sub/pipe.csv")).constData(), 0600), 0);
    app.write("top.csv", {"x"});
    // Two files whose names differ only by a space in front.
    app.write("Blume.csv", {"x"});
    app.write(" Blume.csv", {"y"});
    const QString sub = QDir(app.file("sub")).absolutePath();
    // Folders outside the dialogue's, named whole or from the home folder.
    QTemporaryDir elsewhere, home;
    QDir(elsewhere.path()).mkpath("far");
    QDir(home.path()).mkpath("charts");
    const QString far = QDir(elsewhere.path()).absoluteFilePath("far");
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    ScriptedResponder dialogs;

    struct Case {
        const char* what;
        bool folderBox;          // typed into the folder box, else into "File Name"
        QString typed;
        bool closes;             // closes with Open
        QString chosen;          // the chosen file then, or the folder it shows otherwise
        const char* message;     // the start of the message shown, if any
    };
    const Case cases[] = {
        {"folder box: a folder", true, sub, false, sub, nullptr},
        {"folder box: no such folder", true, app.file("gone"), false, app.path(), "Folder not found: "},
        {"folder box: a whole path elsewhere", true, far, false, far, nullptr},
        {"folder box: the home folder", true, "~", false, home.path(), nullptr},
        {"folder box: a folder from the home folder", true, "~/charts", false, home.path() + "/charts", nullptr},
        {"folder box: no such folder from the home folder", true, "~/gone", false, app.path(), "Folder not found: "},
        // A file's path typed where paths are typed opens the file, as the
        // desktop's file dialogs do.
        {"folder box: a full file name", true, app.file("sub/deeper/far.csv"), true, app.file("sub/deeper/far.csv"),
         nullptr},
        {"folder box: a relative file name", true, "sub/a.csv", true, app.file("sub/a.csv"), nullptr},
        {"folder box: a file of another kind", true, app.file("sub/notes.txt"), false, sub,
         "notes.txt is not a file of the kind"},
        {"folder box: a pattern", true, sub + "/*.txt", false, sub, nullptr},
        {"folder box: a pipe", true, app.file("sub/pipe.csv"), false, app.path(), "Not a folder: "},
        // The system's files are listed, never read.
        {"folder box: /proc", true, "/proc/", false, "/proc", nullptr},
        {"file name: /proc", false, "/proc/", false, "/proc", nullptr},
        {"file name: a folder", false, "sub", false, sub, nullptr},
        {"file name: a full file name", false, app.file("sub/deeper/far.csv"), true, app.file("sub/deeper/far.csv"),
         nullptr},
        {"file name: a relative file name", false, "sub/a.csv", true, app.file("sub/a.csv"), nullptr},
        {"file name: a listed name in other letters", false, "TOP.CSV", true, app.file("top.csv"), nullptr},
        {"file name: a name beginning with a space", false, " Blume.csv", true, app.file(" Blume.csv"), nullptr},
        {"file name: a name without its space", false, "Blume.csv", true, app.file("Blume.csv"), nullptr},
        {"file name: spaces no file's name has", false, "  top.csv ", true, app.file("top.csv"), nullptr},
        {"file name: no such file", false, "sub/c.csv", false, app.path(), "File not found: "},
        {"file name: a file of another kind", false, "sub/notes.txt", false, sub,
         "notes.txt is not a file of the kind"},
        {"file name: the mask", false, "*.csv", false, app.path(), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TOpenDialogueForm d(nullptr);
        d.setWindowTitle("Import Block Library");
        d.SetFilter("Block Library (*.csv)|*.csv");
        d.ApplyFilePath(app.path());
        ShowForInput(&d);
        if (c.message)
            dialogs.Answer(platform::IDOK);
        TypeInto(c.folderBox ? d.DirectoryEdit : d.FileName, c.typed);
        PressEnter(c.folderBox ? d.DirectoryEdit : d.FileName);
        EXPECT_EQ(!d.isVisible(), c.closes);
        if (c.closes) {
            EXPECT_EQ(d.result(), platform::mrOk);
            EXPECT_EQ(d.SelectedFile(), c.chosen);
        } else {
            EXPECT_EQ(d.Folder(), QDir(c.chosen).absolutePath());
            EXPECT_EQ(d.DirectoryEdit->text(), d.Folder());
        }
        ASSERT_EQ(dialogs.messages().size(), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_TRUE(dialogs.messages()[0].Text.startsWith(c.message)) << dialogs.messages()[0].Text.toStdString();
            EXPECT_EQ(dialogs.messages()[0].Caption, "Import Block Library");
        }
        dialogs.clear();
    }
    qputenv("HOME", oldHome);

    // A pattern lists only what matches it, and "File Name" keeps it.
    TOpenDialogueForm d(nullptr);
    d.SetFilter("All Files|*.*");
    d.ApplyFilePath(sub);
    ShowForInput(&d);
    TypeInto(d.FileName, "*.txt");
    PressEnter(d.FileName);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(Files(d), QStringList{"notes.txt"});
    EXPECT_EQ(d.FileName->text(), "*.txt");
    // Open with no file chosen leaves the dialogue open; Enter in the list opens the chosen file.
    QTest::mouseClick(d.OpenButton, Qt::LeftButton);
    EXPECT_TRUE(d.isVisible());
    ClickRow(d.FileListBox, "notes.txt");
    PressEnter(d.FileListBox);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), platform::mrOk);
    EXPECT_EQ(d.SelectedFile(), QDir(sub).filePath("notes.txt"));
}

// Links to devices are no folders, and a name that is no regular file (a
// pipe, a socket, a device or a link to one) is said to be one, whether it is
// typed in "File Name", typed whole in the folder box or chosen from the list
// (its preview says so too), never "not found"; none of them is ever opened.
TEST(OpenDialogue, NamesThatAreNoRegularFilesAreSaidToBeSo)
{
    TempAppFolder app;
    const ChartIn chart(app.path());
    QDir(app.path()).mkdir("real");
    app.write("a.csv", {"x"});
    ASSERT_TRUE(QFile::link("/dev/zero", app.file("zero.csv")));
    ASSERT_TRUE(QFile::link("/dev/urandom", app.file("random")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(app.file("pipe.csv")).constData(), 0600), 0);
    // The socket's file stays when the socket is closed.
    const int socketHandle = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(socketHandle, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketPath = QFile::encodeName(app.file("socket.csv"));
    ASSERT_LT(size_t(socketPath.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
    const int bound = ::bind(socketHandle, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::close(socketHandle);
    ASSERT_EQ(bound, 0);
    // A device node of its own takes the system administrator.
    const bool deviceNode =
        ::mknod(QFile::encodeName(app.file("node.csv")).constData(), S_IFCHR | 0600, makedev(1, 5)) == 0;
    ScriptedResponder dialogs;
    dialogs.AllowMessages();
    TOpenDialogueForm d(nullptr);
    d.SetFilter("Block Library (*.csv)|*.csv");
    d.ApplyFilePath(app.path());
    ShowForInput(&d);
    QStringList below;
    for (int i = 0; i < d.DirectoryListBox->count(); ++i)
        if (d.DirectoryListBox->item(i)->data(Qt::UserRole).toString().startsWith(app.path() + "/"))
            below << d.DirectoryListBox->item(i)->text().trimmed();
    EXPECT_EQ(below, QStringList{"real"});

    // Each is listed; a click shows the reason in the preview pane, not in
    // a message, and Open refuses with it, as Enter in the folder box does.
    const struct {
        const char* typed;
        const char* reason;
    } cases[] = {
        {"pipe.csv", "it is not a regular file (a pipe)"},
        {"zero.csv", "it is not a regular file (a device)"},
        {"socket.csv", "it is not a regular file (a socket)"},
        {"node.csv", "it is not a regular file (a device)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        if (QString(c.typed) == "node.csv" && !deviceNode)
            continue;
        const QList<QListWidgetItem*> listed = d.FileListBox->findItems(c.typed, Qt::MatchExactly);
        ASSERT_EQ(listed.size(), 1);
        dialogs.clear();
        const QRect row = d.FileListBox->visualItemRect(listed.first());
        QTest::mouseClick(d.FileListBox->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
        EXPECT_TRUE(listed.first()->isSelected());
        EXPECT_TRUE(dialogs.messages().empty());
        EXPECT_FALSE(ShownPreview(d).Empty());
        EXPECT_TRUE(d.PreviewImage->Message.contains(c.reason)) << d.PreviewImage->Message.toStdString();
        TypeInto(d.FileName, c.typed);
        PressEnter(d.FileName);
        EXPECT_TRUE(d.isVisible());
        // The folder box is told the whole path; it is there, and no folder.
        TypeInto(d.DirectoryEdit, app.file(c.typed));
        PressEnter(d.DirectoryEdit);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.Folder(), app.path());
        EXPECT_EQ(d.DirectoryEdit->text(), d.Folder());
        ASSERT_EQ(dialogs.messages().size(), 2u);
        for (const auto& message : dialogs.messages()) {
            EXPECT_TRUE(message.Text.contains(c.typed)) << message.Text.toStdString();
            EXPECT_TRUE(message.Text.contains(c.reason)) << message.Text.toStdString();
        }
        EXPECT_TRUE(dialogs.messages()[1].Text.startsWith("Not a folder: ")) << dialogs.messages()[1].Text.toStdString();
    }
}

// The dialogue opens where every file dialog opens: beside the chart the
// main window names, else in the home folder (never the program's own
// folder); the file last chosen is remembered, and picked when it lies there.
TEST(OpenDialogue, RemembersTheLastFile)
{
    TempAppFolder app;
    QDir(app.path()).mkdir("charts");
    const QString chart = app.file("charts/Roses.bsb");
    app.write("charts/Roses.bsb", {"x"});
    {
        TOpenDialogueForm d(nullptr);   // no chart and no file chosen yet: home
        EXPECT_EQ(d.Folder(), QDir::home().absolutePath());
        EXPECT_TRUE(d.SelectedFile().isEmpty());
        ASSERT_TRUE(d.ApplyFilePath(chart));
        EXPECT_EQ(d.SelectedFile(), chart);
        EXPECT_EQ(d.FileName->text(), "Roses.bsb");
    }   // closed with Cancel: stored all the same
    EXPECT_EQ(LastFile(), chart.toStdString());
    QString chartFolder = app.file("charts");
    const int owner = 0;
    platform::SetDocumentFolderSource(&owner, [&chartFolder] { return chartFolder; });
    {
        TOpenDialogueForm d(nullptr);
        EXPECT_EQ(d.SelectedFile(), chart);
        d.FormShow();
        EXPECT_FALSE(d.FirstShow);
        d.FileListBox->clearSelection();
        d.FileListBox->setCurrentRow(-1);
    }   // no file chosen: an empty text
    EXPECT_EQ(LastFile(), "");

    // A remembered file that has gone: the dialogue opens quietly.
    platform::IniFile(platform::SettingsFilePath()).WriteString("InitialSettings", "Last File",
                                                                 app.file("charts/Gone.bsb").toStdString());
    {
        TOpenDialogueForm d(nullptr);
        EXPECT_EQ(d.Folder(), QDir(app.file("charts")).absolutePath());
        EXPECT_TRUE(d.SelectedFile().isEmpty());
    }
    // The chart's folder wins over the folder of the file last chosen.
    platform::IniFile(platform::SettingsFilePath()).WriteString("InitialSettings", "Last File", chart.toStdString());
    chartFolder = app.path();
    {
        TOpenDialogueForm d(nullptr);
        EXPECT_EQ(d.Folder(), QDir(app.path()).absolutePath());
        EXPECT_TRUE(d.SelectedFile().isEmpty());
    }
    platform::SetDocumentFolderSource(&owner, {});
}

TEST(OpenDialogue, FilterFolderListAndPreview)
{
    TempAppFolder app;
    const ChartIn chart(app.path());
    app.write("a.bsb", {"x"});
    app.write("b.BS", {"x"});
    app.write("c.txt", {"line one", "line two"});
    platform::Bitmap picture(60, 20);
    picture.Fill(0x0000FF);
    picture.SaveToFile(app.file("d.bmp"));
    QDir(app.path()).mkdir("sub");

    TOpenDialogueForm d(nullptr);
    d.SetFilter("Project Files (Binary)|*.bsb|Project Files (Text)|*.bs");
    EXPECT_EQ(Files(d), QStringList{"a.bsb"});
    EXPECT_EQ(d.FileName->text(), "*.bsb");
    d.FilterComboBox->setCurrentIndex(1);
    emit d.FilterComboBox->activated(1);
    EXPECT_EQ(Files(d), QStringList{"b.BS"});   // masks match without regard to case

    d.SetFilter("All|*.*");
    for (const char* name : {"a.bsb", "b.BS", "c.txt", "d.bmp"})
        EXPECT_TRUE(Files(d).contains(name)) << name;
    d.PreviewImage->resize(100, 80);
    ASSERT_TRUE(d.ApplyFilePath(app.file("d.bmp")));
    EXPECT_EQ(d.DirectoryEdit->text(), QDir(app.path()).absolutePath());
    EXPECT_EQ(ShownPreview(d).Width(), 100);
    EXPECT_EQ(ShownPreview(d).Pixel(59, 19), 0x0000FF);
    EXPECT_EQ(ShownPreview(d).Pixel(60, 20), 0xFFFFFF);
    d.PreviewImage->resize(40, 80);   // a narrower area: drawn again, scaled by 1.5
    d.FileListBoxChange();
    EXPECT_EQ(ShownPreview(d).Width(), 40);
    EXPECT_EQ(ShownPreview(d).Pixel(39, 12), 0x0000FF);
    EXPECT_EQ(ShownPreview(d).Pixel(39, 13), 0xFFFFFF);

    d.CopyPreviewItemClick();
    platform::Bitmap copied;
    ASSERT_TRUE(platform::ClipboardGetBitmap(copied));
    EXPECT_EQ(copied.Width(), 40);
    EXPECT_EQ(copied.Height(), 80);

    // Into a sub-folder through the folder list; the process's current folder follows.
    QListWidgetItem* sub = nullptr;
    for (int i = 0; i < d.DirectoryListBox->count(); ++i)
        if (d.DirectoryListBox->item(i)->data(Qt::UserRole).toString() == QDir(app.file("sub")).absolutePath())
            sub = d.DirectoryListBox->item(i);
    ASSERT_NE(sub, nullptr);
    emit d.DirectoryListBox->itemActivated(sub);
    EXPECT_EQ(d.Folder(), QDir(app.file("sub")).absolutePath());
    EXPECT_EQ(QDir::currentPath(), d.Folder());
    EXPECT_TRUE(Files(d).isEmpty());
}

// The dialogue made larger draws its file's preview again at the pane's new
// size; meanwhile the pane keeps what it showed: the picture, or the reason
// the file shows none (held here, as a slow place would hold it).
TEST(OpenDialogue, ThePaneKeepsItsPreviewWhileDrawnAgainForANewSize)
{
    TempAppFolder app;
    const ChartIn chart(app.path());
    platform::Bitmap picture(60, 20);
    picture.Fill(0x0000FF);
    picture.SaveToFile(app.file("d.bmp"));
    app.write("letter.bmp", {"Dear Sir"});
    const auto released = qScopeGuard([] { platform::ReleaseFileLooksForTests(); });
    for (const char* file : {"d.bmp", "letter.bmp"}) {
        SCOPED_TRACE(file);
        TOpenDialogueForm d(nullptr);
        d.SetFilter("All Files|*.*");
        ShowForInput(&d);
        ClickRow(d.FileListBox, file);
        const platform::Bitmap drawn = ShownPreview(d);
        const QString said = d.PreviewImage->Message;
        EXPECT_EQ(said.isEmpty(), QString(file) == "d.bmp") << said.toStdString();
        platform::HoldFileLooksForTests(app.path());
        const int before = d.PreviewImage->width();
        d.resize(d.width() + 60, d.height() + 40);
        ASSERT_TRUE(QTest::qWaitFor([&] { return d.PreviewImage->width() != before; }, 60000));
        EXPECT_TRUE(d.PreviewOnItsWay());
        EXPECT_EQ(d.PreviewImage->Message.toStdString(), said.toStdString());
        EXPECT_TRUE(d.PreviewImage->Picture == drawn) << "the pane was cleared";
        platform::ReleaseFileLooksForTests();
        EXPECT_EQ(ShownPreview(d).Width(), d.PreviewImage->width());
        EXPECT_EQ(d.PreviewImage->Message.toStdString(), said.toStdString());
    }
}

TEST(OpenDialogue, ExecuteGivesAnExistingFileOnOpenOnly)
{
    TempAppFolder app;
    const ChartIn chart(app.path());
    app.write("a.csv", {"x"});
    ScriptedResponder dialogs;
    const auto choose = [&](int result) {
        return [&app, result](QDialog& d) {
            static_cast<TOpenDialogueForm&>(d).ApplyFilePath(app.file("a.csv"));
            return result;
        };
    };
    QString name;
    dialogs.Modal(choose(platform::mrOk));
    ASSERT_TRUE(TOpenDialogueForm::Execute(nullptr, "Open New Thread Range", "Thread Definition Files (*.csv)|*.csv",
                                           QString(), name));
    EXPECT_EQ(name, app.file("a.csv"));
    EXPECT_EQ(dialogs.shown().back().Text, "Open New Thread Range");
    dialogs.Modal(choose(platform::mrCancel));
    EXPECT_FALSE(TOpenDialogueForm::Execute(nullptr, "x", "All|*.*", QString(), name));
    dialogs.Modal([](QDialog&) { return int(platform::mrOk); });   // nothing chosen
    EXPECT_FALSE(TOpenDialogueForm::Execute(nullptr, "x", "All|*.*", app.path(), name));
}

// A double click on a listed file opens it, as Open does.
TEST(OpenDialogue, ADoubleClickOnAFileOpensIt)
{
    TempAppFolder app;
    const ChartIn chart(app.path());
    app.write("a.csv", {"x"});
    ScriptedResponder dialogs;
    dialogs.Modal([&app](QDialog& d) {
        auto& open = static_cast<TOpenDialogueForm&>(d);
        ShowForInput(&open);
        const QList<QListWidgetItem*> listed = open.FileListBox->findItems("a.csv", Qt::MatchExactly);
        if (listed.size() != 1)
            return ADD_FAILURE() << "a.csv is not listed", int(platform::mrCancel);
        const QPoint at = open.FileListBox->visualItemRect(listed.first()).center();
        QTest::mouseClick(open.FileListBox->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(open.FileListBox->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        return open.result();
    });
    QString name;
    EXPECT_TRUE(TOpenDialogueForm::Execute(nullptr, "Open", "All|*.*", app.path(), name));
    EXPECT_EQ(name, app.file("a.csv"));
}

TEST(OpenImageDialogue, RangesFabricAndNoLastFile)
{
    TempAppFolder app(true);
    const ChartIn chart(app.path());
    app.write("ChartCreator.ini", {"[ThreadSettings]", "NumberofRanges=5", "RangeTitle3=Mine",
                                   "RangeFilename3=" + app.file("Mine"), "CurrentRange=1",
                                   "[InitialSettings]", "Last File=" + app.file("ChartCreator.ini")});
    ScriptedResponder dialogs;
    {
        TOpenImageDialogueForm d(nullptr);
        EXPECT_EQ(d.windowTitle(), "Open Chart Image");
        ASSERT_EQ(d.ThreadComboBox->count(), 5);
        EXPECT_EQ(d.ThreadComboBox->itemText(3), "Mine");
        EXPECT_EQ(d.ThreadComboBox->itemText(4), "DMC Cotton Floss");
        EXPECT_EQ(d.RangeFiles[4], "DMCCottonFloss");
        EXPECT_EQ(d.CurrentRange, 1);
        EXPECT_EQ(d.ThreadComboBox->currentIndex(), 1);
        EXPECT_FALSE(d.UserSelectsFabricColour);
        EXPECT_TRUE(d.SelectedFile().isEmpty());   // the last file is not restored

        d.SelectedFabric.Colour = 0x00FFFF;
        d.ShowFabricAndRange();
        EXPECT_TRUE(d.UserSelectsFabricColour);
        EXPECT_EQ(d.FabricColour->Colour(), 0x00FFFF);

        d.ThreadComboBox->setCurrentIndex(1);
        d.ThreadComboBoxChange();
        EXPECT_EQ(d.RangeThreads.size(), 19u);   // the monochrome range
        d.ThreadComboBox->setCurrentIndex(3);
        dialogs.Answer(platform::IDOK);
        d.ThreadComboBoxChange();
        ASSERT_EQ(dialogs.messages().size(), 1u);
        EXPECT_TRUE(dialogs.messages()[0].Text.startsWith("Thread Colour List ("));
        // The missing range is not taken: the list names the range whose
        // threads are held.
        EXPECT_EQ(d.CurrentRange, 1);
        EXPECT_EQ(d.ThreadComboBox->currentIndex(), 1);
        EXPECT_EQ(d.RangeThreads.size(), 19u);

        d.ApplyFilePath(app.file("ChartCreator.ini"));
    }
    EXPECT_EQ(LastFile(), app.file("ChartCreator.ini").toStdString());   // unchanged by this dialogue
}

// A whole path typed as the picture's name is the file it names, wherever the
// folder box points, as is a path from the home folder ("~/"), which the
// system's dialogs accept too; a relative name is in the folder shown. Typed
// and opened by Enter or by the Open button.
TEST(OpenImageDialogue, ATypedPathIsTakenAsItIs)
{
    TempAppFolder app(true);
    const ChartIn chart(app.path());
    QTemporaryDir home;
    QDir(app.path()).mkpath("pics/tmp");
    QDir(home.path()).mkpath("photos");
    for (const QString& file : {app.file("pics/tmp/a.bmp"), app.file("elsewhere.bmp"), home.path() + "/photos/b.bmp",
                                app.file("pics/near.bmp")}) {
        QImage picture(4, 3, QImage::Format_RGB32);
        picture.fill(Qt::white);
        ASSERT_TRUE(picture.save(file, "BMP"));
    }
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    const struct {
        QString typed;
        QString opened;
    } cases[] = {
        {app.file("elsewhere.bmp"), app.file("elsewhere.bmp")},
        {"~/photos/b.bmp", home.path() + "/photos/b.bmp"},
        {"near.bmp", app.file("pics/near.bmp")},
        {"tmp/a.bmp", app.file("pics/tmp/a.bmp")},
    };
    ScriptedResponder dialogs;
    for (const auto& c : cases) {
        for (const bool button : {false, true}) {
            SCOPED_TRACE(c.typed.toStdString() + (button ? ", Open clicked" : ", Enter"));
            TOpenImageDialogueForm d(nullptr);
            d.SetFilter("Bitmaps (*.bmp)|*.bmp");
            d.ApplyFilePath(app.file("pics"));
            ShowForInput(&d);
            TypeInto(d.FileName, c.typed);
            if (button)
                QTest::mouseClick(d.OpenButton, Qt::LeftButton);
            else
                PressEnter(d.FileName);
            EXPECT_FALSE(d.isVisible());
            EXPECT_EQ(d.SelectedFile().toStdString(), QFileInfo(c.opened).absoluteFilePath().toStdString());
            EXPECT_TRUE(dialogs.messages().empty()) << dialogs.messages().front().Text.toStdString();
            dialogs.clear();
        }
    }
    qputenv("HOME", oldHome);
}

TEST(OpenDialogue, APreviewThatIsAMessageIsWrittenInTheDesktopsFontAtTheScreensResolution)
{
    TempAppFolder app;
    const ChartIn chart(app.path());
    app.write("letter.doc", {"Dear Sir"});
    const QFont desktop = QApplication::font();
    QFont large = desktop;
    large.setPointSize(12);
    QApplication::setFont(large);
    {
        TOpenDialogueForm d(nullptr);
        d.SetFilter("All Files|*.*");
        ShowForInput(&d);
        ClickRow(d.FileListBox, "letter.doc");
        ShownPreview(d);
        // The pane as a screen of device pixel ratio 2 shows it.
        QImage shown(d.PreviewImage->size() * 2, QImage::Format_RGB32);
        shown.setDevicePixelRatio(2);
        shown.fill(Qt::white);
        d.PreviewImage->render(&shown);
        QRect ink;
        bool finer = false;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                if (qGray(shown.pixel(x, y)) < 128)
                    ink |= QRect(x, y, 1, 1);
                if (x % 2 == 0 && y % 2 == 0 && x + 1 < shown.width() && y + 1 < shown.height())
                    finer = finer || shown.pixel(x + 1, y) != shown.pixel(x, y) ||
                            shown.pixel(x, y + 1) != shown.pixel(x, y) || shown.pixel(x + 1, y + 1) != shown.pixel(x, y);
            }
        EXPECT_TRUE(finer) << "drawn as an enlarged picture";
        // The text as wide as the pane's font writes it (a few pixels of the
        // glyphs' own sides aside).
        const int written = d.PreviewImage->fontMetrics().horizontalAdvance("Preview Not Available");
        EXPECT_NEAR(ink.width() / 2.0, written, written / 10.0);
    }
    QApplication::setFont(desktop);
}

// A folder or file on a mount that does not answer (its server gone) holds
// the dialogue no longer than the file looks' deadline, whichever way the
// user points at it: the window paints and answers meanwhile, then says the
// place did not answer, and the dialogue goes on where it was. The looks
// left waiting touch nothing when they end after the dialogue has gone.
TEST(OpenDialogue, APlaceThatDoesNotAnswerIsGivenUpWhileTheWindowGoesOn)
{
    TempAppFolder app;
    const ChartIn chart(app.path());
    ASSERT_TRUE(QDir(app.path()).mkpath("stalled"));
    app.write("near.csv", {"x"});
    app.write("other.csv", {"x"});
    const QString stalled = QDir(app.file("stalled")).absolutePath();
    platform::SetFileLookDeadlineForTests(400);
    const auto usualDeadline = qScopeGuard([] {
        platform::ReleaseFileLooksForTests();
        platform::SetFileLookDeadlineForTests(0);
    });
    ScriptedResponder dialogs;
    dialogs.AllowMessages();
    auto d = std::make_unique<TOpenDialogueForm>(nullptr);
    d->SetFilter("All Files|*.*");
    ShowForInput(d.get());
    const QString home = d->Folder();
    platform::HoldFileLooksForTests(stalled);

    const struct {
        const char* Way;
        std::function<void()> Go;
    } roads[] = {
        {"the folder typed in File Name, Enter",
         [&] {
             TypeInto(d->FileName, stalled);
             PressEnter(d->FileName);
         }},
        {"a file in it typed in File Name, Enter",
         [&] {
             TypeInto(d->FileName, stalled + "/Roses.bsb");
             PressEnter(d->FileName);
         }},
        {"the folder typed in Folder, Enter",
         [&] {
             TypeInto(d->DirectoryEdit, stalled);
             PressEnter(d->DirectoryEdit);
         }},
        {"the folder chosen in the folder list, Enter",
         [&] {
             const QList<QListWidgetItem*> item = d->DirectoryListBox->findItems("stalled", Qt::MatchEndsWith);
             ASSERT_EQ(item.size(), 1);
             d->DirectoryListBox->setCurrentItem(item.first());
             PressEnter(d->DirectoryListBox);
         }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.Way);
        dialogs.clear();
        int ticks = 0;
        QTimer ticking;
        QObject::connect(&ticking, &QTimer::timeout, [&ticks] { ++ticks; });
        ticking.start(20);
        road.Go();
        ticking.stop();
        EXPECT_GT(ticks, 0) << "the window did not answer while it waited";
        const auto told = dialogs.messages();
        ASSERT_EQ(told.size(), 1u);
        EXPECT_TRUE(told.front().Text.startsWith(stalled) || told.front().Text.startsWith("The folder " + stalled))
            << told.front().Text.toStdString();
        EXPECT_TRUE(told.front().Text.contains(" did not answer")) << told.front().Text.toStdString();
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->Folder(), home);
    }

    // A file that does not answer its preview: the pane says so, and
    // choosing goes on meanwhile.
    platform::HoldFileLooksForTests(app.file("near.csv"));
    dialogs.clear();
    ClickRow(d->FileListBox, "near.csv");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !d->PreviewOnItsWay(); }, 60000));
    EXPECT_TRUE(d->PreviewImage->Message.contains("did not answer")) << d->PreviewImage->Message.toStdString();
    EXPECT_TRUE(dialogs.messages().empty());

    // The session goes on: another file opens.
    TypeInto(d->FileName, "other.csv");
    PressEnter(d->FileName);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->SelectedFile(), app.file("other.csv"));

    // The place answers after the dialogue has gone.
    EXPECT_GT(platform::FileLooksRunning(), 0);
    d.reset();
    platform::ReleaseFileLooksForTests();
    EXPECT_TRUE(QTest::qWaitFor([] { return platform::FileLooksRunning() == 0; }, 60000));
    QTest::qWait(50);
}

// A folder of many files on a slow disk is a place that answers: it is
// listed however long it takes, while one that goes silent past the deadline
// is given up (the folder box then names the folder the lists still show).
// A file in it typed in full opens without the folder being listed.
TEST(OpenDialogue, ALargeFolderIsListedAndAFileInItOpensAsTyped)
{
    TempAppFolder app;
    const ChartIn chart(app.path());
    ASSERT_TRUE(QDir(app.path()).mkpath("many"));
    const QString many = QDir(app.file("many")).absolutePath();
    for (int i = 0; i < 1500; ++i)
        ASSERT_TRUE(QFile(many + QString("/f%1.png").arg(i, 4, 10, QChar('0'))).open(QIODevice::WriteOnly));
    app.write("many/real.csv", {"x"});
    platform::SetFileLookDeadlineForTests(400);
    const auto usual = qScopeGuard([] {
        platform::SlowFileLooksForTests(0);
        platform::SetFileLookDeadlineForTests(0);
    });
    ScriptedResponder dialogs;
    dialogs.AllowMessages();
    const struct {
        const char* what;
        int msPerStep;   // how long the disk takes for each few hundred entries
        bool folderBox;
        QString typed;
        bool closes;
        QString folder;   // the folder shown after, in the lists and the folder box
        const char* told;
    } cases[] = {
        {"slow but going on: listed", 150, true, many, false, many, nullptr},
        {"silent past the deadline: given up", 1500, true, many, false, app.path(), "The folder "},
        {"a file in it typed in full", 1500, false, many + "/real.csv", true, app.path(), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.clear();
        TOpenDialogueForm d(nullptr);
        d.SetFilter("All Files|*.*");
        ShowForInput(&d);
        ASSERT_EQ(d.Folder(), app.path());
        platform::SlowFileLooksForTests(c.msPerStep);
        QLineEdit* box = c.folderBox ? d.DirectoryEdit : d.FileName;
        TypeInto(box, c.typed);
        PressEnter(box);
        // (Its names come as they are read: a hang guard only.)
        EXPECT_TRUE(QTest::qWaitFor([&d] { return !d.Listing(); }, 60000));
        platform::SlowFileLooksForTests(0);
        EXPECT_EQ(d.isVisible(), !c.closes);
        EXPECT_EQ(d.Folder().toStdString(), c.folder.toStdString());
        if (!c.closes)
            EXPECT_EQ(d.DirectoryEdit->text().toStdString(), c.folder.toStdString());
        if (c.closes)
            EXPECT_EQ(d.SelectedFile().toStdString(), (many + "/real.csv").toStdString());
        if (c.folder == many)
            EXPECT_EQ(Files(d).size(), 1501);
        const auto told = dialogs.messages();
        if (c.told) {
            ASSERT_EQ(told.size(), 1u);
            EXPECT_TRUE(told.front().Text.startsWith(c.told)) << told.front().Text.toStdString();
            EXPECT_TRUE(told.front().Text.contains(" did not answer")) << told.front().Text.toStdString();
        } else {
            EXPECT_TRUE(told.empty()) << told.front().Text.toStdString();
        }
    }
    // The looks given up end once their disk has read.
    EXPECT_TRUE(QTest::qWaitFor([] { return platform::FileLooksRunning() == 0; }, 60000));
}

// A large folder's names come into the lists as they are read, and the
// dialogue takes the user's keys and clicks meanwhile: Cancel closes it, a
// name typed opens that file (one not listed yet too), another folder is gone
// to; the rest of the folder is left unread.
TEST(OpenDialogue, ALargeFolderListsAsItReadsWhileTheDialogueTakesInput)
{
    TempAppFolder app;
    const ChartIn chart(app.path());
    ASSERT_TRUE(QDir(app.path()).mkpath("many"));
    ASSERT_TRUE(QDir(app.path()).mkpath("other"));
    const QString many = QDir(app.file("many")).absolutePath();
    for (int i = 0; i < 1500; ++i)
        ASSERT_TRUE(QFile(many + QString("/f%1.png").arg(i, 4, 10, QChar('0'))).open(QIODevice::WriteOnly));
    app.write("many/real.csv", {"x"});
    app.write("other/o.csv", {"x"});
    platform::SetFileLookDeadlineForTests(400);
    // The read stops after its first few hundred names until the pause ends,
    // as a large folder still reading; a hang guard ends it in any case.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { platform::PauseFileLooksForTests(false); });
    const auto usual = qScopeGuard([] {
        platform::PauseFileLooksForTests(false);
        platform::SetFileLookDeadlineForTests(0);
    });
    ScriptedResponder dialogs;
    dialogs.AllowMessages();
    const struct {
        const char* what;
        std::function<void(TOpenDialogueForm&)> input;
        bool closes;
        bool opened;   // closed with Open
        QString chosen;
        QString folder;   // the folder shown after
    } cases[] = {
        {"Cancel clicked", [](TOpenDialogueForm& d) { QTest::mouseClick(d.CancelButton, Qt::LeftButton); }, true,
         false, QString(), many},
        {"Escape", [](TOpenDialogueForm& d) { QTest::keyClick(d.FileName, Qt::Key_Escape); }, true,
         false, QString(), many},
        {"a file's name typed, Enter",
         [](TOpenDialogueForm& d) {
             TypeInto(d.FileName, "real.csv");
             PressEnter(d.FileName);
         },
         true, true, many + "/real.csv", many},
        {"another folder typed, Enter",
         [&app](TOpenDialogueForm& d) {
             TypeInto(d.DirectoryEdit, app.file("other"));
             PressEnter(d.DirectoryEdit);
         },
         false, false, QString(), QDir(app.file("other")).absolutePath()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.clear();
        TOpenDialogueForm d(nullptr);
        d.SetFilter("All Files|*.*");
        ShowForInput(&d);
        platform::PauseFileLooksForTests(true);
        guard.start(60000);
        TypeInto(d.DirectoryEdit, many);
        PressEnter(d.DirectoryEdit);
        EXPECT_TRUE(dialogs.messages().empty()) << dialogs.messages().front().Text.toStdString();
        EXPECT_EQ(d.Folder().toStdString(), many.toStdString());
        EXPECT_TRUE(QTest::qWaitFor([&d] { return d.FileListBox->count() > 0; }, 60000)) << "no names came";
        EXPECT_TRUE(d.Listing());
        EXPECT_LT(d.FileListBox->count(), 1501) << "listed whole before the dialogue took input";
        c.input(d);
        EXPECT_EQ(d.isVisible(), !c.closes);
        if (c.closes) {
            EXPECT_EQ(d.result() == platform::mrOk, c.opened);
        }
        EXPECT_EQ(d.SelectedFile().toStdString(), c.chosen.toStdString());
        EXPECT_EQ(d.Folder().toStdString(), c.folder.toStdString());
        EXPECT_FALSE(d.Listing());
        if (!c.closes) {
            EXPECT_EQ(Files(d), QStringList{"o.csv"});
        }
        platform::PauseFileLooksForTests(false);
        guard.stop();
        EXPECT_TRUE(dialogs.messages().empty()) << dialogs.messages().front().Text.toStdString();
    }
    EXPECT_TRUE(QTest::qWaitFor([] { return platform::FileLooksRunning() == 0; }, 60000));
}

// A pattern typed lists files of any kind ("*"), but a file that no kind of
// the file types list takes is refused in the dialogue, which stays open for
// another choice, however it is chosen.
TEST(OpenDialogue, AFileOfNoKindListedByAPatternIsRefusedInTheDialogue)
{
    TempAppFolder app;
    const ChartIn chart(app.path());
    // Apart from the settings file the dialogue writes.
    ASSERT_TRUE(QDir(app.path()).mkpath("kinds"));
    app.write("kinds/notes.txt", {"x"});
    app.write("kinds/a.csv", {"x"});
    ScriptedResponder dialogs;
    const struct {
        const char* way;
        std::function<void(TOpenDialogueForm&)> choose;
    } ways[] = {
        {"clicked, Enter", [](TOpenDialogueForm& d) { ClickRow(d.FileListBox, "notes.txt"); PressEnter(d.FileListBox); }},
        {"typed, Enter", [](TOpenDialogueForm& d) { TypeInto(d.FileName, "notes.txt"); PressEnter(d.FileName); }},
        {"typed in full, Enter", [&app](TOpenDialogueForm& d) {
             TypeInto(d.FileName, app.file("kinds/notes.txt"));
             PressEnter(d.FileName);
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        TOpenDialogueForm d(nullptr);
        d.setWindowTitle("Import Block Library");
        d.SetFilter("Block Library (*.csv)|*.csv");
        d.ApplyFilePath(app.file("kinds"));
        ShowForInput(&d);
        TypeInto(d.FileName, "*");
        PressEnter(d.FileName);
        ASSERT_EQ(Files(d), (QStringList{"a.csv", "notes.txt"}));
        dialogs.Answer(platform::IDOK);
        way.choose(d);
        EXPECT_TRUE(d.isVisible());
        ASSERT_EQ(dialogs.messages().size(), 1u);
        EXPECT_TRUE(dialogs.messages()[0].Text.startsWith("notes.txt is not a file of the kind"))
            << dialogs.messages()[0].Text.toStdString();
        dialogs.clear();
    }
}

