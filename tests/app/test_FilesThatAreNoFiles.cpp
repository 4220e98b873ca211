// Every kind of file the program reads, named by something that is no
// regular file: a pipe, a link to /dev/zero or to /dev/urandom, a folder.
// Each is taken by the road a user takes it (the settings, ranges, blends,
// fabrics and symbol map as the window starts, the libraries as the image
// editor opens, a picture and both project forms as they are opened, the
// open dialogue's preview and Open, the journal a save cut short leaves beside
// the chart as the chart opens) and each says that the file is not a regular
// file (the journal, none of the user's, is passed over), costs no memory and
// never waits. Opening a pipe to read it
// waits for a writer and /dev/zero never ends, so each kind of name runs in
// a process of its own, this test program again, under a hang guard.
#include "app/StitchForm.h"
#include "bench/PeakMemory.h"
#include "platform/Bitmap.h"
#include "platform/Dialogs.h"
#include "project/OpenDialogue.h"
#include "tests/support/HangGuard.h"
#include "tests/support/TempAppFolder.h"
#include "tests/support/WidgetInput.h"
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <string>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace test_FilesThatAreNoFiles {

namespace {

constexpr const char* NameVariable = "CHART_NO_FILE_NAME";

// How the file is reached.
enum class Way { Start, Editor, Picture, Project, Preview, FolderBox, Journal };

struct Reader {
    const char* Kind;
    const char* File;   // its name in the application folder
    Way How;
};

const Reader Readers[] = {
    {"settings file", "ChartCreator.ini", Way::Start},
    {"floss range", "DMCCottonFloss.csv", Way::Start},
    {"blend file", "DMCCottonFlossBlend.csv", Way::Start},
    {"fabric colours", "background.csv", Way::Start},
    {"symbol map", "SymbolToGlyphXRef.csv", Way::Start},
    {"block library", "BlockLibrary.csv", Way::Editor},
    {"speciality stitch library", "SpecialityStitches.csv", Way::Editor},
    {"picture", "named.png", Way::Picture},
    {"text project", "named.bs", Way::Project},
    {"binary project", "named.bsb", Way::Project},
    {"preview and Open", "named.png", Way::Preview},
    {"folder box", "named.png", Way::FolderBox},
    {"journal of a save", ".chart.bmp.save-journal", Way::Journal},
};

// The names that are no regular file.
const char* const Names[] = {"pipe", "link to /dev/zero", "link to /dev/urandom", "folder", "socket", "device node"};

void MakeName(const QString& path, const QString& name)
{
    QFile::remove(path);
    if (name == "pipe")
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (name == "folder")
        ASSERT_TRUE(QDir().mkpath(path));
    else if (name == "socket") {
        // The socket's file stays when the socket is closed.
        const int handle = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(handle, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray native = QFile::encodeName(path);
        ASSERT_LT(size_t(native.size()), sizeof address.sun_path);
        std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
        const int bound = ::bind(handle, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::close(handle);
        ASSERT_EQ(bound, 0);
    } else if (name == "device node")
        ASSERT_EQ(::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0600, makedev(1, 5)), 0);   // as /dev/zero
    else
        ASSERT_TRUE(QFile::link(name.mid(QString("link to ").size()), path));
}

// Answers as a user who goes on: OK and Yes to every message, the file named
// to every open dialog, Cancel to every window; the open dialogue has the
// file's name typed into "File Name", then Enter.
class Answers : public platform::UnattendedResponder {
public:
    Answers() { platform::SetDialogResponder(this); }
    ~Answers() override { platform::SetDialogResponder(nullptr); }

    QString FileName;
    bool FolderBox = false;
    QStringList Messages;

    int MessageBox(const QString& text, const QString&, unsigned flags) override
    {
        Messages << QString(text).replace('\n', ' ');
        const unsigned buttons = flags & platform::MB_BUTTONMASK;
        return buttons == platform::MB_YESNO || buttons == platform::MB_YESNOCANCEL ? platform::IDYES : platform::IDOK;
    }
    int ShowModal(QDialog& dialog) override
    {
        if (auto* open = dynamic_cast<TOpenDialogueForm*>(&dialog)) {
            open->ApplyFilePath(QFileInfo(FileName).absolutePath());
            ShowForInput(open);
            QLineEdit* box = FolderBox ? open->DirectoryEdit : open->FileName;
            TypeInto(box, FolderBox ? FileName : QFileInfo(FileName).fileName());
            PressEnter(box);
            open->hide();
        }
        return platform::mrCancel;
    }
    bool OpenFile(platform::FileDialogOptions&, QString& fileName) override
    {
        fileName = FileName;
        return true;
    }
};

double PeakMegabytes()
{
    return benchmem::PeakMB();
}

}   // namespace

// Every reader given the name of the environment, in the process the table test starts.
TEST(FilesThatAreNoFilesRun, DISABLED_EveryReader)
{
    const QString name = qEnvironmentVariable(NameVariable);
    for (const Reader& reader : Readers) {
        TempAppFolder folder(true);
        Answers answers;
        // A chart of its own for the editor, beside the file of the project roads.
        platform::Bitmap(24, 16).SaveToFile(folder.file("chart.bmp"));
        MakeName(folder.file(reader.File), name);
        const bool chartOpened = reader.How == Way::Editor || reader.How == Way::Journal;
        answers.FileName = chartOpened ? folder.file("chart.bmp") : folder.file(reader.File);
        answers.FolderBox = reader.How == Way::FolderBox;
        {
            TPlanForm form;
            form.OpeningWizard = false;
            form.SystemDialogues = reader.How != Way::Preview && reader.How != Way::FolderBox;
            if (reader.How != Way::Start && reader.How != Way::Project)
                form.OpenChartImageItem->trigger();
            if (reader.How == Way::Journal && form.ChartPicture().Width() == 24)
                answers.Messages << "(the chart opened)";
            if (reader.How == Way::Project)
                form.OpenProjectFileItem->trigger();
            if (reader.How == Way::Editor) {
                emit form.EditMenu->aboutToShow();
                if (!form.ImageEditor1->isEnabled())
                    answers.Messages << "(the image editor is not offered)";
                form.ImageEditor1->trigger();
            }
            form.grab();   // the window painted, as the user sees it
        }
        std::printf("%s: %s\n", reader.Kind, qPrintable(answers.Messages.join(" | ")));
    }
    std::printf("peak MB: %.0f\n", PeakMegabytes());
}

TEST(FilesThatAreNoFiles, EveryReaderRefusesThemUnopenedAndSaysSo)
{
    for (const char* name : Names) {
        SCOPED_TRACE(name);
        if (QString(name) == "device node" && ::geteuid() != 0) {
            std::printf("(no device node: making one takes the system administrator)\n");
            continue;
        }
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(NameVariable, name);
        // The child runs its one reader whatever share of the tests this process runs.
        environment.remove("GTEST_SHARD_INDEX");
        environment.remove("GTEST_TOTAL_SHARDS");
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.setWorkingDirectory(QDir::tempPath());
        child.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_also_run_disabled_tests", "--gtest_filter=FilesThatAreNoFilesRun.DISABLED_EveryReader"});
        // A hang guard only: a reader that opens a pipe waits for ever.
        if (!child.waitForFinished(HangGuardMs)) {
            child.kill();
            child.waitForFinished();
            ADD_FAILURE() << "still running after ten minutes:\n"
                          << QString::fromLocal8Bit(child.readAllStandardOutput()).toStdString();
            continue;
        }
        const QString output = QString::fromLocal8Bit(child.readAllStandardOutput());
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
        const QRegularExpressionMatch peak = QRegularExpression("peak MB: (\\d+)").match(output);
        ASSERT_TRUE(peak.hasMatch()) << output.toStdString();
        EXPECT_LT(peak.captured(1).toDouble(), 1024) << output.toStdString();
        for (const Reader& reader : Readers) {
            SCOPED_TRACE(reader.Kind);
            const QRegularExpressionMatch said =
                QRegularExpression("\n" + QRegularExpression::escape(reader.Kind) + ": ([^\n]*)\n").match(output);
            ASSERT_TRUE(said.hasMatch()) << output.toStdString();
            const QString messages = said.captured(1);
            if (reader.How == Way::Journal) {
                EXPECT_EQ(messages, "(the chart opened)");
                continue;
            }
            // A folder typed into the open dialogue is gone into, as any folder is.
            if ((reader.How == Way::Preview || reader.How == Way::FolderBox) && QString(name) == "folder") {
                EXPECT_TRUE(messages.isEmpty()) << messages.toStdString();
                continue;
            }
            // Every message names the file one way: bare, as the picture messages do.
            EXPECT_TRUE(messages.contains(QString(reader.File) + " could not be read: it is not a regular file"))
                << messages.toStdString();
            EXPECT_FALSE(messages.contains('"' + QString(reader.File))) << messages.toStdString();
        }
    }
}

}   // namespace test_FilesThatAreNoFiles
