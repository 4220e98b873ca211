// The one gate every reader opens its file through: a regular file is opened
// (also through a link); a pipe, a device or a folder under the name is
// refused unopened by every reader, with the reason; no more is read than the
// reader's bound, whatever the file's size says.
#include "platform/Bitmap.h"
#include "platform/InputFile.h"
#include "platform/TextLines.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

using namespace platform;

TEST(InputFile, OpensRegularFilesOnlyAndReadsNoMoreThanTheBound)
{
    QTemporaryDir dir;
    const auto at = [&dir](const char* name) { return dir.filePath(name); };
    {
        QFile file(at("plain.png"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("abc\r\ndef\r\n");
    }
    ASSERT_TRUE(QFile::link(at("plain.png"), at("link.png")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(at("pipe.png")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", at("zero.png")));
    ASSERT_TRUE(QFile::link("/dev/urandom", at("random.png")));
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.png"));

    const struct {
        const char* name;
        PathKind kind;
        const char* reason;   // why it is refused; none for a file that opens
    } cases[] = {
        {"plain.png", PathKind::RegularFile, nullptr},
        {"link.png", PathKind::RegularFile, nullptr},
        {"pipe.png", PathKind::NotRegularFile, "it is not a regular file (a pipe)"},
        {"zero.png", PathKind::NotRegularFile, "it is not a regular file (a device)"},
        {"random.png", PathKind::NotRegularFile, "it is not a regular file (a device)"},
        {"folder.png", PathKind::NotRegularFile, "it is not a regular file (a folder)"},
        {"missing.png", PathKind::Missing, "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = at(c.name);
        EXPECT_EQ(KindOfPath(path), c.kind);
        InputFile file(path);
        EXPECT_EQ(file.IsOpen(), c.reason == nullptr);
        EXPECT_EQ(file.Kind(), c.kind);
        if (!c.reason) {
            EXPECT_EQ(file.ReadAll(10).value_or(QByteArray()), QByteArray("abc\r\ndef\r\n"));
            EXPECT_FALSE(file.ReadAll(9).has_value());
            EXPECT_TRUE(file.TooLarge());
            continue;
        }
        EXPECT_EQ(file.Problem(), c.reason);
        // Every reader says so, naming the file.
        const std::string named = QDir::toNativeSeparators(path).toStdString();
        try {
            TextLines().LoadFromFile(path);
            ADD_FAILURE() << "text read";
        } catch (const FileError& e) {
            EXPECT_NE(std::string(e.what()).find(named), std::string::npos) << e.what();
            if (c.kind == PathKind::NotRegularFile) {
                EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
            }
        }
        for (const bool sizeFirst : {true, false}) {
            try {
                if (sizeFirst)
                    PictureFileSize(path);
                Bitmap().LoadFromFile(path);
                ADD_FAILURE() << "picture read";
            } catch (const PictureError& e) {
                EXPECT_NE(std::string(e.what()).find(named), std::string::npos) << e.what();
                EXPECT_NE(std::string(e.what()).find(c.kind == PathKind::Missing ? "does not exist" : c.reason),
                          std::string::npos)
                    << e.what();
            }
        }
    }

    // A picture file larger than any picture needs is refused before it is
    // looked into (a sparse file: it takes no room on the disk).
    {
        QFile big(at("big.bmp"));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        big.write("BM");
        ASSERT_TRUE(big.resize(LargestPictureFileBytes + 1));
    }
    try {
        PictureFileSize(at("big.bmp"));
        ADD_FAILURE() << "picture looked into";
    } catch (const PictureError& e) {
        EXPECT_NE(std::string(e.what()).find("big.bmp is larger than 1024 MB"), std::string::npos) << e.what();
    }
}
