// Writers on a full file system: each reports the failure and leaves the old
// file as it was. Needs root to mount a small file system of its own.
#include "platform/Bitmap.h"
#include "platform/IniFile.h"
#include "platform/SafeFile.h"
#include "platform/TextLines.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace platform;

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

// A 64 KB file system mounted on a temporary folder for the test's lifetime.
class FullDisk : public testing::Test {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "Mounting a small file system needs root; the full-disk writes are not tried.";
        ASSERT_TRUE(dir_.isValid());
        if (QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=64k", "tmpfs", dir_.path()}) != 0)
            GTEST_SKIP() << "A small file system could not be mounted; the full-disk writes are not tried.";
        mounted_ = true;
    }
    void TearDown() override
    {
        if (mounted_)
            QProcess::execute("umount", {dir_.path()});
    }
    QString file(const QString& name) const { return dir_.path() + "/" + name; }
    // Takes every free byte.
    void fill() const
    {
        const int fd = ::open(QFile::encodeName(file("filler")).constData(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        const std::string block(512, 'x');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        const char one = 'x';
        while (::write(fd, &one, 1) > 0) {
        }
        ::close(fd);
    }

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
};

} // namespace

TEST_F(FullDisk, EveryWriterKeepsTheOldFileAndReportsTheFailure)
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
             SafeFile f;
             if (!f.Open(p) || !f.Write("new", 3) || !f.Commit())
                 throw FileError(f.ErrorString().toStdString());
         }},
    };
    for (const Case& c : cases) {
        const QString path = file(QString(c.name) + ".old");
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("[Section]\r\nKey=old\r\n");
        old.close();
    }
    fill();
    for (const Case& c : cases) {
        const QString path = file(QString(c.name) + ".old");
        EXPECT_ANY_THROW(c.write(path)) << c.name;
        EXPECT_EQ(readAll(path), QByteArray("[Section]\r\nKey=old\r\n")) << c.name;
    }
    const QStringList left = QDir(file("")).entryList(QDir::Files);
    EXPECT_EQ(left.size(), int(std::size(cases)) + 1) << left.join(", ").toStdString();   // no temporary file stays
}
