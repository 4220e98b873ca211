// A save under a name that is a symbolic link writes the file the link leads
// to, from beside that file, and keeps the link: the file is replaced with its
// permissions, or made when it is not there yet. Where the link leads to
// something no save replaces (a pipe, a file of the system, a folder, links
// in a circle) the save is refused, the link named, and nothing is written.
#include "platform/SafeFile.h"
#include "support/FilesInFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

namespace {

struct Case {
    const char* Name;
    // The link's text, or a second link's after "=>", as `ln -s` is given it.
    const char* Link;
    const char* Leads;   // the file written in the end, in the test's folder; nullptr: refused
    const char* Told;    // a part of the refusal
};

QString permissions(const QString& path)
{
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return QString::number(info.st_mode & 07777, 8);
}

// What a link holds, as it was made.
QString linkText(const QString& path)
{
    char text[4096];
    const ssize_t size = ::readlink(QFile::encodeName(path).constData(), text, sizeof text);
    return size < 0 ? QStringLiteral("(no link)") : QFile::decodeName(QByteArray(text, size));
}

// A folder's entries, hidden ones too (none opened: one is a pipe).
QString entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).join(' ');
}

} // namespace

TEST(SaveThroughLinks, TheFileALinkLeadsToIsReplacedAndTheLinkStays)
{
    const Case cases[] = {
        {"a link to a file", "../kept/Real.bmp", "kept/Real.bmp", nullptr},
        {"a link to a link to a file", "Middle.bmp=>../kept/Real.bmp", "kept/Real.bmp", nullptr},
        {"a link to a file not made yet", "../kept/New.bmp", "kept/New.bmp", nullptr},
        {"a link to a pipe", "../kept/Pipe.bmp", nullptr, "It is a link to "},
        {"a link to a file of the system", "/proc/version", nullptr, ", which is not a regular file (a file of the system)."},
        {"a link to a folder", "../kept", nullptr, "A folder has this name."},
        {"links in a circle", "Middle.bmp=>Roses.bmp", nullptr, "Too many levels of symbolic links."},
    };
    for (const bool together : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.Name) + (together ? ", saved with its project" : ", saved alone"));
            QTemporaryDir root;
            QDir(root.path()).mkpath("charts");
            QDir(root.path()).mkpath("kept");
            const QString charts = root.filePath("charts"), kept = root.filePath("kept");
            WriteFileBytes(root.filePath("kept/Real.bmp"), "old picture");
            ::chmod(QFile::encodeName(root.filePath("kept/Real.bmp")).constData(), 0640);
            ASSERT_EQ(::mkfifo(QFile::encodeName(root.filePath("kept/Pipe.bmp")).constData(), 0600), 0);
            const QString link = root.filePath("charts/Roses.bmp");
            const QStringList chain = QString::fromUtf8(c.Link).split("=>");
            const QString middle = root.filePath("charts/" + chain.front());
            ASSERT_TRUE(QFile::link(chain.front(), link));
            if (chain.size() > 1) {
                ASSERT_TRUE(QFile::link(chain.back(), middle));
            }
            QString refused;
            try {
                if (together)
                    WriteFilesTogether({{link, "new picture"}, {root.filePath("charts/Roses.bs"), "new project"}});
                else
                    WriteFileAtomically(link, "new picture");
            } catch (const FileError& error) {
                refused = QString::fromLocal8Bit(error.what());
            }

            // Every link is as it was.
            EXPECT_EQ(linkText(link).toStdString(), chain.front().toStdString());
            if (chain.size() > 1) {
                EXPECT_EQ(linkText(middle).toStdString(), chain.back().toStdString());
            }
            const bool made = c.Leads && QString(c.Leads).endsWith("New.bmp");
            EXPECT_EQ(entries(kept).toStdString(), made ? "New.bmp Pipe.bmp Real.bmp" : "Pipe.bmp Real.bmp");
            struct stat pipe {};
            EXPECT_TRUE(::lstat(QFile::encodeName(root.filePath("kept/Pipe.bmp")).constData(), &pipe) == 0 &&
                        S_ISFIFO(pipe.st_mode));
            if (c.Leads) {
                EXPECT_EQ(refused.toStdString(), "");
                EXPECT_EQ(FileBytes(root.filePath(c.Leads)), "new picture");
                if (!made) {
                    EXPECT_EQ(permissions(root.filePath(c.Leads)).toStdString(), "640");
                }
            } else {
                EXPECT_TRUE(refused.startsWith("Unable to write to " + link + ": ")) << refused.toStdString();
                EXPECT_TRUE(refused.contains(c.Told)) << refused.toStdString();
                EXPECT_EQ(FileBytes(root.filePath("kept/Real.bmp")), "old picture");
                EXPECT_FALSE(QFileInfo::exists(root.filePath("charts/Roses.bs")));
            }
            // Nothing of the save's own stays beside either end.
            EXPECT_EQ(entries(charts).toStdString(), (QString(chain.size() > 1 ? "Middle.bmp " : "") + "Roses.bmp" +
                                                      (together && c.Leads ? " Roses.bs" : ""))
                                                         .toStdString());
        }
    }
}
