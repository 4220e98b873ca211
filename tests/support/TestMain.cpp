// Every test program starts the application object headless, with no print
// server, pins the decimal separator and refuses any dialog a test did not
// script. Its tests run with a home and desktop folders of their own, and a
// guard fails the run when a test writes where the user's files or the
// program's own files lie.
#include "tests/support/ScriptedResponder.h"
#include "tests/support/WindowTrace.h"
#include "platform/AppFolder.h"
#include "platform/Application.h"
#include "platform/Fonts.h"
#include "platform/LongWork.h"
#include "platform/Numbers.h"
#include "platform/ProcessStart.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>
#include <map>
#include <utility>

namespace {
// Any dialog outside a test's own script fails the test instead of blocking.
class RefusingResponder : public ScriptedResponder {
};

// The folders a test could write into by mistake: where the desktop keeps the
// user's settings, data and documents (Qt's file dialogs keep their state in
// ~/.config/QtProject.conf; a print without a printer goes to the documents
// folder), the folders where an installed program keeps each user's settings
// and changed data files, and the executable's folder, where the program run
// from the build folder keeps its settings and data files.
struct WatchedFolder {
    QString Path;
    QStringList Patterns;   // empty: every file
};

using Stamps = std::map<QString, std::pair<qint64, qint64>>;   // modified (ms), size

Stamps TakeStamps(const std::vector<WatchedFolder>& folders)
{
    Stamps stamps;
    for (const WatchedFolder& folder : folders)
        for (const QFileInfo& file :
             QDir(folder.Path).entryInfoList(folder.Patterns, QDir::Files | QDir::Hidden | QDir::System))
            stamps[file.absoluteFilePath()] = {file.lastModified().toMSecsSinceEpoch(), file.size()};
    return stamps;
}

// Notes, test by test, every file a test wrote into a watched folder.
class OutsideWriteGuard : public ::testing::EmptyTestEventListener {
public:
    explicit OutsideWriteGuard(std::vector<WatchedFolder> folders)
        : folders_(std::move(folders)), before_(TakeStamps(folders_))
    {
    }

    void OnTestEnd(const ::testing::TestInfo& test) override
    {
        Stamps now = TakeStamps(folders_);
        for (const auto& [path, stamp] : now) {
            const auto was = before_.find(path);
            if (was == before_.end() || was->second != stamp)
                written_ += QString("%1.%2 wrote %3\n").arg(test.test_suite_name(), test.name(), path);
        }
        before_ = std::move(now);
    }

    const QString& Written() const { return written_; }

private:
    std::vector<WatchedFolder> folders_;
    Stamps before_;
    QString written_;
};

OutsideWriteGuard* guard = nullptr;

// Runs after every other test of the program.
class NothingWrittenOutside : public ::testing::Test {
public:
    void TestBody() override { EXPECT_TRUE(guard->Written().isEmpty()) << guard->Written().toStdString(); }
};

// The folders of the home the program was given, as the desktop names them,
// before the tests' own take their place. Under ctest every entry is given a
// home of the suite's own, so only the tests' writes can change them: not the
// user's other programs writing their settings while the suite runs.
std::vector<WatchedFolder> UsersFolders()
{
    const QString home = qEnvironmentVariable("HOME", QDir::homePath());
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME", home + "/.config");
    const QString data = qEnvironmentVariable("XDG_DATA_HOME", home + "/.local/share");
    return {{config, {}},
            {config + "/QtProject", {}},
            {data, {}},
            {home + "/Documents", {}},
            {platform::UserConfigFolder(), {}},
            {platform::UserDataFolder(), {}}};
}

} // namespace

int main(int argc, char** argv)
{
    // A test's child that runs the program's roads under a user's limit of
    // address space starts its process as the program does.
    if (qEnvironmentVariableIsSet("CHART_MEMORY_LIMITED"))
        platform::StartProcess();
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    // No test reaches a printer of the machine: the CUPS client is sent to a
    // socket nobody listens on, so the program's own virtual printer stands
    // in. Only the CUPS test, in its own entry, starts a private server.
    if (qgetenv("CHART_PRIVATE_CUPS") != "1")
        qputenv("CUPS_SERVER", QDir::tempPath().toLocal8Bit() + "/chart-tests-no-cups-server");
    std::vector<WatchedFolder> watched = UsersFolders();
    // The tests' own home and desktop folders, removed when the program ends.
    QTemporaryDir home;
    if (!home.isValid()) {
        std::fprintf(stderr, "No temporary folder for the tests' home.\n");
        return 1;
    }
    const QByteArray root = QFile::encodeName(home.path());
    qputenv("HOME", root);
    qputenv("XDG_CONFIG_HOME", root + "/.config");
    qputenv("XDG_DATA_HOME", root + "/.local/share");
    qputenv("XDG_CACHE_HOME", root + "/.cache");
    qputenv("XDG_STATE_HOME", root + "/.local/state");
    // No test reaches the desktop's viewers either: the opener the program
    // hands saved files to is one that takes every file and shows nothing.
    // A test of a failing opener puts its own in front.
    {
        const QByteArray programs = root + "/.test-programs";
        QDir().mkpath(QFile::decodeName(programs));
        QFile opener(QFile::decodeName(programs + "/xdg-open"));
        if (!opener.open(QIODevice::WriteOnly) || opener.write("#!/bin/sh\nexit 0\n") < 0) {
            std::fprintf(stderr, "No stand-in for the desktop's opener.\n");
            return 1;
        }
        opener.close();
        opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", programs + ":" + qgetenv("PATH"));
    }

    platform::Application app(argc, argv);
    platform::InstallFontSubstitutes();
    platform::SetDecimalSeparator('.');
    platform::HideDelayedProgressForTests();
    ::testing::InitGoogleTest(&argc, argv);
    watched.push_back({QCoreApplication::applicationDirPath(), {"*.ini", "*.csv", "*.bs", "*.bsb", "*.bmp", "*.pdf"}});
    guard = new OutsideWriteGuard(std::move(watched));
    ::testing::UnitTest::GetInstance()->listeners().Append(guard);
    ::testing::RegisterTest("OutsideWrites", "NothingIsWrittenOutsideTheTestsFolders", nullptr, nullptr, __FILE__,
                            __LINE__, []() -> ::testing::Test* { return new NothingWrittenOutside; });
    TraceWindowsWhenAsked();
    RefusingResponder refuse;
    const int result = RUN_ALL_TESTS();
    // A run that leaves the guard out (a filter) still fails on such a write.
    if (!guard->Written().isEmpty()) {
        std::fprintf(stderr, "Written outside the tests' folders:\n%s", qPrintable(guard->Written()));
        return 1;
    }
    return result;
}
