// Files saved together (a chart picture and its project): a program killed
// at any step of the save, or of the recovery after it, leaves the old files
// or the new ones, never a mix, and nothing else once the folder is looked at
// again. A file saved alone (a PDF, the settings) killed part way leaves its
// hidden part-written file until the next save of the same file.
#include "platform/SafeFile.h"
#include "support/FilesInFolder.h"
#include "support/GeneratedNames.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;

namespace {

// Runs `work` in a child process that is stopped dead (no clean-up of any
// kind) at save step `stop`. True when the child got that far.
bool KilledAt(int stop, const std::function<void()>& work)
{
    const pid_t child = ::fork();
    if (child == 0) {
        SetSaveStepHook([stop](int step) {
            if (step == stop)
                ::_exit(3);
        });
        try {
            work();
        } catch (...) {
            ::_exit(4);
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 4) << "the save failed at step " << stop;
    return WEXITSTATUS(status) == 3;
}

} // namespace

TEST(FilesTogether, AKillAtEveryStepLeavesTheOldOrTheNewPairAndNoStrayFile)
{
    struct Case {
        const char* name;
        bool oldPair;           // the files exist before the save
        bool killRecoveryToo;   // the first recovery is killed at its first step as well
        const char* folder;     // the folder of the files, in the test's own
    };
    // The journal keeps a line of fields for each file: a folder whose name
    // holds a tab, a line break or a per cent sign (a chart the user keeps
    // there, saved back) is kept whole in it.
    for (const Case& c : {Case{"replacing", true, false, "."}, Case{"new files", false, false, "."},
                          Case{"recovery killed", true, true, "."},
                          Case{"a tab in the folder's name", true, false, "Plan\t2"},
                          Case{"a line break in the folder's name", true, false, "Plan\n2"},
                          Case{"a per cent sign in the folder's name", true, false, "100%25 Plan"}}) {
        int oldSeen = 0, newSeen = 0;
        for (int stop = 1;; ++stop) {
            SCOPED_TRACE(std::string(c.name) + ", step " + std::to_string(stop));
            QTemporaryDir root;
            QDir(root.path()).mkpath(QString::fromUtf8(c.folder));
            const QDir dir(root.filePath(QString::fromUtf8(c.folder)));
            const QString picture = dir.filePath("Roses.bmp"), project = dir.filePath("Roses.bs");
            if (c.oldPair) {
                WriteFileBytes(picture, "old picture");
                WriteFileBytes(project, "old project");
            }
            const auto save = [&] { WriteFilesTogether({{picture, "new picture"}, {project, "new project"}}); };
            const bool killed = KilledAt(stop, save);
            if (killed && c.killRecoveryToo)
                KilledAt(1, [&] { RecoverInterruptedSaves(dir.path()); });
            RecoverInterruptedSaves(dir.path());   // as opening the chart does

            const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
            if (FileBytes(picture) == "new picture") {
                EXPECT_EQ(FileBytes(project), "new project");
                ++newSeen;
            } else if (c.oldPair) {
                EXPECT_EQ(FileBytes(picture), "old picture");
                EXPECT_EQ(FileBytes(project), "old project");
                ++oldSeen;
            } else {
                EXPECT_TRUE(left.isEmpty()) << left.join(", ").toStdString();
                ++oldSeen;
            }
            if (!left.isEmpty()) {
                EXPECT_EQ(left, QStringList({"Roses.bmp", "Roses.bs"}));
            }

            // The next save of the pair finds nothing in its way.
            WriteFilesTogether({{picture, "next picture"}, {project, "next project"}});
            EXPECT_EQ(FileBytes(picture), "next picture");
            EXPECT_EQ(FileBytes(project), "next project");
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                      QStringList({"Roses.bmp", "Roses.bs"}));
            if (!killed)
                break;
        }
        EXPECT_GT(oldSeen, 0) << c.name;
        EXPECT_GT(newSeen, 1) << c.name;
    }
}

// Every save of a chart, of its files together or of one file, and every
// look at the folder leave the user's own files beside the chart as they
// are: backups of any shape, notes, and files named like the program's own
// hidden ones. Only what the program itself left, known by a name no user
// gives a file, is ever removed.
// The user's files among `names` that the saves changed or removed, and the
// files they left beside them, or nothing.
QString WhatSavesDidTo(const QStringList& names)
{
    QTemporaryDir dir;
    const QString picture = dir.filePath("Zaun.bmp"), project = dir.filePath("Zaun.bs"), pdf = dir.filePath("Zaun.pdf");
    WriteFileBytes(picture, "old picture");
    WriteFileBytes(project, "old project");
    for (const QString& name : names)
        WriteFileBytes(dir.filePath(name), "the user's own " + name.toUtf8());
    const auto before = FilesInFolder(dir.path());
    RecoverInterruptedSaves(dir.path());
    WriteFilesTogether({{picture, "new picture"}, {project, "new project"}});
    WriteFileAtomically(pdf, "new pdf");
    RecoverInterruptedSaves(dir.path());
    auto after = FilesInFolder(dir.path());
    for (const char* saved : {"Zaun.bmp", "Zaun.bs", "Zaun.pdf"})
        after.erase(saved);
    auto users = before;
    for (const char* saved : {"Zaun.bmp", "Zaun.bs"})
        users.erase(saved);
    QStringList changed;
    for (const auto& [name, sum] : users)
        if (!after.count(name) || after.at(name) != sum)
            changed << "changed or removed: " + name;
    for (const auto& [name, sum] : after)
        if (!users.count(name))
            changed << "left: " + name;
    if (FileBytes(picture) != "new picture" || FileBytes(pdf) != "new pdf")
        changed << "not saved";
    return changed.join("; ");
}

TEST(FilesTogether, SavesLeaveTheUsersBackupsAlone)
{
    EXPECT_EQ(WhatSavesDidTo({"Zaun.bmp.240812.old", "Zaun.bs.Ab12Cd.old", "Zaun.bmp.~1~", "Zaun.bak", "Zaun.bmp.bak",
                              "Zaun.bs.notes", ".Zaun.bmp.ab12cd.writing", ".Zaun.bmp.ab12cd.saving",
                              ".Zaun.bs.ab12cd.kept", ".Zaun.bmp.save-journal.part", ".Zaun.pdf.240812.writing",
                              ".Zaun.bmp.chart~ab12cdab12cd-0123456789ab.saving", ".notes.kept"})
                  .toStdString(),
              "");
}

// Backups and notes of generated shapes and names.
RC_GTEST_PROP(FilesTogether, SavesLeaveEveryFileOfTheUserAlone, ())
{
    const auto name = [](const char* target) {
        return rc::gen::oneOf(
            rc::gen::map(rc::gen::container<std::string>(6, rc::gen::elementOf(std::string("0123456789abcXYZ"))),
                         [target](const std::string& six) { return QString(target) + "." + six.c_str() + ".old"; }),
            rc::gen::map(rc::gen::inRange(1, 100),
                         [target](int n) { return QString(target) + ".~" + QString::number(n) + "~"; }),
            rc::gen::map(GeneratedFileName(), [target](const QString& name) { return QString(target) + name; }),
            rc::gen::map(rc::gen::pair(rc::gen::container<std::string>(6, rc::gen::elementOf(std::string("a1z9"))),
                                       rc::gen::elementOf(std::vector<std::string>{"writing", "saving", "kept"})),
                         [target](const std::pair<std::string, std::string>& parts) {
                             return "." + QString(target) + "." + parts.first.c_str() + "." + parts.second.c_str();
                         }),
            rc::gen::map(GeneratedFileName(), [](const QString& name) { return "." + name; }));
    };
    const auto names = *rc::gen::container<std::vector<QString>>(
        rc::gen::resize(8, rc::gen::oneOf(name("Zaun.bmp"), name("Zaun.bs"), name("Zaun.pdf"), name("Zaun"))));
    QStringList unique;
    for (const QString& one : names)
        if (!one.contains('/') && !unique.contains(one) && one != "Zaun.bmp" && one != "Zaun.bs" && one != "Zaun.pdf")
            unique << one;
    RC_ASSERT(WhatSavesDidTo(unique).toStdString() == "");
}

// Contents made while they are written (a picture written a row at a time)
// arrive whole; a writer that fails part way (a picture that cannot be
// encoded) leaves the old pair and nothing beside it.
TEST(FilesTogether, ContentsMadeWhileWrittenAreSavedWholeOrNotAtAll)
{
    QTemporaryDir dir;
    const QString picture = dir.filePath("Roses.bmp"), project = dir.filePath("Roses.bs");
    WriteFileBytes(picture, "old picture");
    WriteFileBytes(project, "old project");
    const auto rows = [](FileSink& sink) {
        for (const char* row : {"row 1;", "row 2;", "row 3"})
            sink.Write(row, qint64(std::strlen(row)));
    };
    WriteFilesTogether({{picture, rows}, {project, "new project"}});
    EXPECT_EQ(FileBytes(picture), "row 1;row 2;row 3");
    EXPECT_EQ(FileBytes(project), "new project");

    const auto failing = [](FileSink& sink) {
        sink.Write("row 1;", 6);
        throw std::runtime_error("The picture could not be encoded");
    };
    EXPECT_THROW(WriteFilesTogether({{project, "newer project"}, {picture, failing}}), std::runtime_error);
    EXPECT_EQ(FileBytes(picture), "row 1;row 2;row 3");
    EXPECT_EQ(FileBytes(project), "new project");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).join(" ").toStdString(),
              "Roses.bmp Roses.bs");
}

TEST(SingleFileSave, TheNextSaveOfTheFileRemovesWhatAKilledSaveLeft)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("Roses.pdf");
    WriteFileBytes(pdf, "old pdf");
    const auto hidden = [&] { return QDir(dir.path()).entryList({".*"}, QDir::Files | QDir::Hidden); };
    // Stopped dead part way through writing the file in pieces.
    const pid_t killed = ::fork();
    if (killed == 0) {
        QRandomGenerator::global()->generate();   // names of its own, as a program run of its own draws
        SafeFile f;
        f.Open(pdf);
        f.Write("half a pdf", 10);
        ::_exit(3);
    }
    int status = 0;
    ::waitpid(killed, &status, 0);
    ASSERT_EQ(hidden().size(), 1);
    // Another file's leftover is not this save's to remove.
    const QString other = ".Roses.bs.ab12cd.writing";
    WriteFileBytes(dir.filePath(other), "half a project");

    WriteFileAtomically(pdf, "new pdf");
    EXPECT_EQ(FileBytes(pdf), "new pdf");
    EXPECT_EQ(hidden(), QStringList({other})) << hidden().join(", ").toStdString();
}

TEST(SingleFileSave, ASaveStillWritingKeepsItsFile)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("Chart.ini");
    int opened[2], go[2];
    ASSERT_EQ(::pipe(opened), 0);
    ASSERT_EQ(::pipe(go), 0);
    // Each side keeps only its own ends: a side that stops ends the other's wait.
    const pid_t writer = ::fork();
    if (writer == 0) {
        ::close(opened[0]);
        ::close(go[1]);
        SafeFile f;
        char c = 0;
        const bool written = f.Open(ini) && f.Write("first", 5);
        if (::write(opened[1], "x", 1) != 1 || ::read(go[0], &c, 1) != 1)
            ::_exit(4);
        ::_exit(written && f.Commit() ? 0 : 5);
    }
    ::close(opened[1]);
    ::close(go[0]);
    char c = 0;
    ASSERT_EQ(::read(opened[0], &c, 1), 1);
    WriteFileAtomically(ini, "second");   // the same file, saved while the first save writes
    EXPECT_EQ(FileBytes(ini), "second");
    ASSERT_EQ(::write(go[1], "x", 1), 1);
    int status = 0;
    ::waitpid(writer, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the first save failed";
    EXPECT_EQ(FileBytes(ini), "first");
    ::close(opened[0]);
    ::close(go[1]);
}
