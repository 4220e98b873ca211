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
#include <functional>
#include <gtest/gtest.h>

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

} // namespace

TEST(FileIdentity, AFileChangedSinceItWasReadOrWrittenIsAskedAbout)
{
    struct Case {
        const char* name;
        bool readFirst;   // read by the program (else written by it)
        std::function<void(const QString&)> change;
        bool asked;
    };
    const Case cases[] = {
        {"read, unchanged", true, [](const QString&) {}, false},
        {"written, unchanged", false, [](const QString&) {}, false},
        {"read, replaced", true,
         [](const QString& p) {
             WriteFileBytes(p + ".x", "theirs");
             QFile::remove(p);
             QFile::rename(p + ".x", p);
         },
         true},
        {"written, edited longer", false, [](const QString& p) { WriteFileBytes(p, "theirs, longer"); }, true},
        {"read, deleted", true, [](const QString& p) { QFile::remove(p); }, false},
        {"never seen", true, [](const QString&) {}, false},   // its name was only looked at
    };
    for (const char* writer : Writers) {
        for (const Case& c : cases) {
            for (const int answer : {IDNO, IDYES}) {
                SCOPED_TRACE(std::string(writer) + ", " + c.name + (answer == IDYES ? ", Yes" : ", No"));
                QTemporaryDir folder;
                const QString path = folder.filePath("library.csv");
                WriteFileBytes(path, "ours");
                if (std::string(c.name) != "never seen") {
                    if (c.readFirst)
                        InputFile(path).ReadAll(100);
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
