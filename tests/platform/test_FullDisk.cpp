// Writers on a full or read-only file system: each reports the failure with
// the file and the reason, and leaves the old file as it was. Needs root to
// mount a small file system of its own.
#include "platform/Bitmap.h"
#include "platform/IniFile.h"
#include "platform/SafeFile.h"
#include "platform/TextLines.h"
#include "tests/support/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// The marker keeps a file that is gone or cannot be opened distinct from an empty one when
// contents are compared.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

class FullDisk : public testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp keeps the test body from running, so the body can count on a mounted
        // disk.
        if (!disk.Mounted())
            GTEST_SKIP() << "Mounting a small file system needs root; the full-disk writes are not tried.";
    }
    QString file(const QString& name) const { return disk.file(name); }

    SmallDisk disk;
};

} // namespace

TEST_F(FullDisk, EveryWriterKeepsTheOldFileAndReportsTheFileAndReason)
{
    Bitmap picture(2, 2);
    picture.SetPixel(0, 0, 0x123456);
    struct Case {
        const char* name;
        std::function<void(const QString&)> write;   // throws, or returns when it claims success
    };
    const Case cases[] = {
        {"text lines", [](const QString& p) { TextLines t; t.Lines = {"new"}; t.SaveToFile(p); }},
        {"settings", [](const QString& p) { IniFile(p).WriteString("Section", "Key", "new"); }},
        {"picture", [&](const QString& p) { picture.SaveToFile(p); }},
        {"bytes", [](const QString& p) { WriteFileAtomically(p, "new"); }},
        {"pair", [](const QString& p) { WriteFilesTogether({{p, "new"}, {p + ".second", "new"}}); }},
        {"in pieces", [](const QString& p) {
             // SafeFile answers with false, so the failure is thrown here to match the other
             // writers; the chain stops at the first call that fails, before ErrorString is read.
             SafeFile f;
             if (!f.Open(p) || !f.Write("new", 3) || !f.Commit())
                 throw FileError(f.ErrorString().toStdString());
         }},
    };
    // The old files are written while there is still room. Their text holds the very key the
    // settings case sets, so a write that got through would show as a change.
    for (const Case& c : cases) {
        const QString path = file(QString(c.name) + ".old");
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("[Section]\r\nKey=old\r\n");
        old.close();
    }
    // Full, then read-only with free room.
    for (const QString reason : {"The disk is full.", "The file system is read-only."}) {
        // The full disk comes first because the filler can be removed only while the disk is still
        // writable. With that room free again, the second round can fail only for being read-only.
        if (reason.contains("full"))
            disk.Fill();
        else if (!(QFile::remove(file("filler")) && disk.MakeReadOnly()))
            GTEST_SKIP() << "The small file system could not be made read-only.";
        for (const Case& c : cases) {
            const QString path = file(QString(c.name) + ".old");
            try {
                c.write(path);
                ADD_FAILURE() << c.name << ": no error";
            } catch (const std::exception& e) {
                // The whole message is compared, so the pair must name its first file, not the
                // second.
                EXPECT_EQ(QString::fromLocal8Bit(e.what()), "Unable to write to " + path + ": " + reason) << c.name;
            }
            EXPECT_EQ(readAll(path), QByteArray("[Section]\r\nKey=old\r\n")) << c.name;
        }
        // Hidden files are listed too, since part-written files have hidden names. Six old files
        // are expected, and a seventh, the filler, in the full round; a stray ".second" file would
        // also raise the count.
        const QStringList left = QDir(file("")).entryList(QDir::Files | QDir::Hidden);
        EXPECT_EQ(left.size(), int(std::size(cases)) + (reason.contains("full") ? 1 : 0))
            << left.join(", ").toStdString();   // no temporary file stays
    }
}
