// Each way of writing a file (whole, in pieces, several together) asks
// before it writes over a file another program changed since the program
// read or wrote it, and writes nothing on No.
#include "platform/FileIdentity.h"
#include "platform/InputFile.h"
#include "platform/SafeFile.h"
#include "support/FilesInFolder.h"
#include "support/ScriptedResponder.h"

#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

namespace test_FileIdentity {

namespace {

const char* const Writers[] = {"whole", "in pieces", "together"};

// Writes "new" to `path` (and, together, to a second file beside it).
void WriteWith(const char* writer, const QString& path)
{
    const std::string bytes = "new";
    if (std::string(writer) == "whole") {
        WriteFileAtomically(path, bytes);
    } else if (std::string(writer) == "in pieces") {
        SafeFile file;
        if (file.Open(path))
            file.Write(bytes.data(), qint64(bytes.size()));
        if (!file.Commit() && file.Declined())
            throw WriteDeclined(path);
    } else {
        WriteFilesTogether({{path, bytes}, {path + ".pair", bytes}});
    }
}

// Writes other bytes of the same length over the file and puts its times
// back, as a copy in place that keeps the times (rsync --inplace -t) does.
void EditInPlaceKeepingTimes(const QString& path)
{
    struct stat before;
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_EQ(f.write(QByteArray(f.size(), 'X')), f.size());
    f.close();
    const timespec same[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), same, 0), 0);
}

// Gives the file other permissions and its own owner again, as chmod and chown do.
void ChangePermissions(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    ASSERT_EQ(::chmod(name.constData(), 0640), 0);
    ASSERT_EQ(::chown(name.constData(), ::geteuid(), ::getegid()), 0);
}

} // namespace

TEST(FileIdentity, AFileChangedSinceItWasReadOrWrittenIsAskedAbout)
{
    struct Case {
        const char* name;
        enum { Read, ReadInPart, Written } seen;   // by the program, before the change
        std::function<void(const QString&)> change;
        bool asked;
    };
    const Case cases[] = {
        {"read, unchanged", Case::Read, [](const QString&) {}, false},
        {"written, unchanged", Case::Written, [](const QString&) {}, false},
        {"read, replaced", Case::Read,
         [](const QString& p) {
             WriteFileBytes(p + ".x", "theirs");
             QFile::remove(p);
             QFile::rename(p + ".x", p);
         },
         true},
        {"written, edited longer", Case::Written, [](const QString& p) { WriteFileBytes(p, "theirs, longer"); }, true},
        {"read, edited in place, its times kept", Case::Read, EditInPlaceKeepingTimes, true},
        {"read in part, edited in place, its times kept", Case::ReadInPart, EditInPlaceKeepingTimes, true},
        {"written, edited in place, its times kept", Case::Written, EditInPlaceKeepingTimes, true},
        {"read, permissions changed", Case::Read, ChangePermissions, false},
        {"read in part, permissions changed", Case::ReadInPart, ChangePermissions, false},
        {"written, permissions changed", Case::Written, ChangePermissions, false},
        {"read, deleted", Case::Read, [](const QString& p) { QFile::remove(p); }, false},
        {"never seen", Case::Read, [](const QString&) {}, false},   // its name was only looked at
    };
    for (const char* writer : Writers) {
        for (const Case& c : cases) {
            for (const int answer : {IDNO, IDYES}) {
                SCOPED_TRACE(std::string(writer) + ", " + c.name + (answer == IDYES ? ", Yes" : ", No"));
                QTemporaryDir folder;
                const QString path = folder.filePath("library.csv");
                WriteFileBytes(path, "ours");
                if (std::string(c.name) != "never seen") {
                    if (c.seen == Case::Read)
                        InputFile(path).ReadAll(100);
                    else if (c.seen == Case::ReadInPart)
                        InputFile(path).File().read(2);   // as a picture's decoder reads
                    else
                        WriteWith(writer, path);
                }
                c.change(path);
                const auto before = FilesInFolder(folder.path());
                ScriptedResponder dialogs;
                if (c.asked)
                    dialogs.Answer(answer);
                bool declined = false;
                try {
                    WriteWith(writer, path);
                } catch (const WriteDeclined& e) {
                    declined = true;
                    EXPECT_EQ(e.Path(), path);
                }
                ASSERT_EQ(dialogs.messages().size(), c.asked ? 1u : 0u);
                if (c.asked) {
                    EXPECT_EQ(dialogs.messages()[0].Caption, "File Changed on Disk");
                    EXPECT_TRUE(dialogs.messages()[0].Flags & MB_DEFBUTTON2);
                }
                EXPECT_EQ(declined, c.asked && answer == IDNO);
                if (declined)
                    EXPECT_EQ(FilesInFolder(folder.path()), before);
                else
                    EXPECT_EQ(FileBytes(path), "new");
                if (answer == IDNO && !c.asked)
                    break;   // nothing asked: the answer plays no part
            }
        }
    }
}

} // namespace test_FileIdentity
