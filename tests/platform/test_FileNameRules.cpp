// A name is the name the file system holds: paths are told apart as the file
// system tells them, and a stored path in another letter case finds the one
// file it can mean.
#include "platform/FileNameRules.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace test_FileNameRules {

namespace {

void Touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

} // namespace

TEST(FileNameRules, TwoPathsAreOneFileOnlyAsTheFileSystemSaysSo)
{
    QTemporaryDir root;
    const QDir dir(root.path());
    for (const char* name : {"Ρόδο.csv", "ρόδο.csv", "Müller.bmp", "Mu\u0308ller.bmp", "Straße.bs"})
        Touch(dir.filePath(QString::fromUtf8(name)));
    dir.mkpath(QString::fromUtf8("Ωmega"));
    ASSERT_TRUE(QFile::link(dir.filePath(QString::fromUtf8("Ρόδο.csv")), dir.filePath("link.csv")));
    ASSERT_EQ(::link(QFile::encodeName(dir.filePath("Straße.bs")).constData(),
                     QFile::encodeName(dir.filePath("hard.bs")).constData()),
              0);
    const QString here = root.path() + "/";
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    const Case cases[] = {
        {"Ρόδο.csv", "Ρόδο.csv", true},
        {"Ρόδο.csv", "ρόδο.csv", false},              // two files that differ in case
        {"Straße.bs", "STRASSE.bs", false},
        {"Müller.bmp", "Mu\u0308ller.bmp", false},    // composed and decomposed: two files
        {"Ρόδο.csv", "link.csv", true},               // a link to the file
        {"Straße.bs", "hard.bs", true},               // the same inode
        {"Ωmega/../Ρόδο.csv", "Ρόδο.csv", true},
        {"gone.csv", "gone.csv", true},               // missing: the same path
        {"gone.csv", "Gone.csv", false},
        {"ωmega", "Ωmega", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        const QString a = here + QString::fromUtf8(c.a), b = here + QString::fromUtf8(c.b);
        EXPECT_EQ(platform::SamePath(a, b), c.same);
        EXPECT_EQ(platform::SamePath(a.toStdString(), b.toStdString()), c.same);
    }
    EXPECT_TRUE(platform::SamePath(QString(), QString()));
    EXPECT_FALSE(platform::SamePath(QString(), root.path()));
}

TEST(FileNameRules, AStoredPathInAnotherCaseFindsTheOneFileItCanMean)
{
    QTemporaryDir root;
    const QDir dir(root.path());
    dir.mkpath(QString::fromUtf8("Ωmega/Нити"));
    for (const char* name : {"Ωmega/Нити/Ρόδο.csv", "Ωmega/Blume.bmp", "Ωmega/blume.BMP", "Ωmega/Alone.bmp"})
        Touch(dir.filePath(QString::fromUtf8(name)));
    const QString here = root.path() + "/";
    struct Case {
        const char* stored;
        const char* found;   // nullptr: the path as stored
    };
    const Case cases[] = {
        {"Ωmega/Нити/Ρόδο.csv", nullptr},                      // as it is
        {"ωMEGA/нити/ρόδο.csv", "Ωmega/Нити/Ρόδο.csv"},         // every part in another case
        {"Ωmega/alone.BMP", "Ωmega/Alone.bmp"},
        {"Ωmega/BLUME.bmp", nullptr},                           // two files it may mean: neither
        {"Ωmega/Blume.bmp", nullptr},
        {"Ωmega/Нити/Rodo.csv", nullptr},                       // no such file
        {"Other/Alone.bmp", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        const QString stored = here + QString::fromUtf8(c.stored);
        const QString expected = c.found ? here + QString::fromUtf8(c.found) : stored;
        EXPECT_EQ(platform::FoundPath(stored).toStdString(), expected.toStdString());
        EXPECT_EQ(platform::FoundPath(stored.toStdString()), expected.toStdString());
    }
    EXPECT_EQ(platform::FoundPath(QString()), QString());
}

TEST(FileNameRules, ControlCharactersAreToldApartFromOtherCharacters)
{
    for (const char* name : {"a\nb", "\tTab", "end\r", "bell\x07", "del\x7F", "c1\u0085"})
        EXPECT_TRUE(platform::HasControlCharacter(QString::fromUtf8(name))) << name;
    // Marks of direction, joiners and separators of other scripts are letters' company, not control characters.
    for (const char* name : {"Plain name", "\u200Eשלום", "क्\u200D", "תמונה\u2069", "emoji 🌼", "line\u2028sep"})
        EXPECT_FALSE(platform::HasControlCharacter(QString::fromUtf8(name))) << name;
}

} // namespace test_FileNameRules
