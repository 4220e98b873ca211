#include "tests/support/FileBytes.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <sys/stat.h>
#include <gtest/gtest.h>

using namespace platform;

namespace {

class IniFileTest : public testing::Test {
protected:
    QTemporaryDir dir;
    QString path = dir.filePath("ChartCreator.ini");
    IniFile ini{path};
};

} // namespace

TEST_F(IniFileTest, ReadsWithoutRegardToCaseAndTrimsValues)
{
    writeBytes(path, "[ChartSettings]\r\n  Last File =  C:\\a b.bmp  \r\nTitle=\"Quoted\"\r\n"
                     "Empty=\r\n[printsettings]\nCount=10\n");
    EXPECT_EQ(ini.ReadString("chartsettings", "LAST FILE", "-"), "C:\\a b.bmp");
    EXPECT_EQ(ini.ReadString("ChartSettings", "Title", "-"), "\"Quoted\"");   // quotes are kept
    EXPECT_EQ(ini.ReadString("ChartSettings", "Empty", "-"), "");
    EXPECT_EQ(ini.ReadString("ChartSettings", "Missing", "-"), "-");
    EXPECT_EQ(ini.ReadString("Nowhere", "Title", "-"), "-");
    EXPECT_EQ(ini.ReadInteger("PrintSettings", "count", 0), 10);
    EXPECT_TRUE(ini.ValueExists("CHARTSETTINGS", "empty"));
    EXPECT_FALSE(ini.ValueExists("ChartSettings", "Count"));
    EXPECT_TRUE(ini.SectionExists("PrintSettings"));
    EXPECT_FALSE(ini.SectionExists("ThreadSettings"));
    EXPECT_EQ(ini.ReadSection("chartsettings"), (std::vector<std::string>{"Last File", "Title", "Empty"}));
}

TEST_F(IniFileTest, IntegersBooleansAndReals)
{
    writeBytes(path, "[S]\r\nHex=0x1F\r\nUpper=0XfF\r\nShort=0x\r\nDollar=$10\r\nBad=12a\r\nBlank=\r\n"
                     "Zero=0\r\nTwo=2\r\nReal=2.5\r\nBadReal=x\r\n");
    const std::pair<const char*, int> ints[] = {
        {"Hex", 31}, {"Upper", 255}, {"Short", -1}, {"Dollar", 16}, {"Bad", -1}, {"Blank", -1}, {"Missing", -1}};
    for (const auto& [key, value] : ints)
        EXPECT_EQ(ini.ReadInteger("S", key, -1), value) << key;
    EXPECT_FALSE(ini.ReadBool("S", "Zero", true));
    EXPECT_TRUE(ini.ReadBool("S", "Two", false));
    EXPECT_TRUE(ini.ReadBool("S", "Missing", true));
    EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "Real", 0), 2.5);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "Blank", 9), 0);   // an empty value reads 0
    EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "BadReal", 9), 9);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "Missing", 9), 9);

    ini.WriteBool("S", "Flag", true);
    ini.WriteBool("S", "Off", false);
    ini.WriteInteger("S", "Neg", -42);
    ini.WriteFloat("S", "Margin", 1.25);
    EXPECT_NE(readBytes(path).find("Flag=1\r\nOff=0\r\nNeg=-42\r\nMargin=1.25\r\n"), std::string::npos);
}

TEST_F(IniFileTest, ValuesAreReadUpTo2047Characters)
{
    ini.WriteString("S", "Long", std::string(3000, 'a'));
    EXPECT_EQ(ini.ReadString("S", "Long", ""), std::string(2047, 'a'));
}

TEST_F(IniFileTest, WritesKeepOrderAndCreateTheFile)
{
    EXPECT_FALSE(QFile::exists(path));
    ini.WriteString("A", "One", "1");
    ini.WriteString("B", "Two", "2");
    ini.WriteString("a", "Three", "3");    // new key at the end of its section
    ini.WriteString("A", "ONE", "uno");    // replaced in place
    ini.WriteString("A", "Line", "x\r\ny");   // a break cannot split the value
    EXPECT_EQ(readBytes(path), "[A]\r\nONE=uno\r\nThree=3\r\nLine=x  y\r\n[B]\r\nTwo=2\r\n");

    writeBytes(path, "; note\r\n[A]\r\nOne=1\r\n\r\n[B]\r\nTwo=2\r\n");
    ini.WriteString("A", "New", "n");        // before the blank line that ends the section
    ini.WriteString("C", "Three", "3");      // new section at the end
    EXPECT_EQ(readBytes(path), "; note\r\n[A]\r\nOne=1\r\nNew=n\r\n\r\n[B]\r\nTwo=2\r\n[C]\r\nThree=3\r\n");
}

TEST_F(IniFileTest, ReadsTheFileAfreshEveryTime)
{
    ini.WriteString("S", "K", "first");
    IniFile other(path);
    other.WriteString("S", "K", "second");
    EXPECT_EQ(ini.ReadString("S", "K", ""), "second");
}

// A command reads all its keys from one reading of the file: a file rewritten
// in place to the same size and time is not read again (the reader would
// otherwise read a large file once a key), while any write is seen.
TEST_F(IniFileTest, ReadsTheFileOnceWhileItIsUnchanged)
{
    writeBytes(path, "[S]\r\nK=old\r\n");
    EXPECT_EQ(ini.ReadString("S", "K", ""), "old");
    struct stat before;
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.write("[S]\r\nK=new\r\n");
    }
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    EXPECT_EQ(ini.ReadString("S", "K", ""), "old");
    IniFile(path).WriteString("S", "K", "written");
    EXPECT_EQ(ini.ReadString("S", "K", ""), "written");
}

// A settings file larger than any the program writes is not read (its keys
// read as their defaults, and ReadProblem names the file and the limit) and
// is not rewritten.
TEST_F(IniFileTest, FileLargerThanTheProgramWritesIsRefused)
{
    const std::string many = std::string(size_t(SettingsFileBound.MaxLines) + 1, '\n');
    const std::string longLine = "[S]\r\nK=" + std::string(size_t(SettingsFileBound.MaxLineLength), 'x') + "\r\n";
    const std::pair<std::string, std::string> cases[] = {
        {"[S]\r\nK=1\r\n" + many, "has more than 10000 lines"},
        {longLine, "has a line (line 2) longer than 8192 characters"},
        {"[S]\r\nK=1\r\n" + std::string(size_t(SettingsFileBound.MaxBytes), ' '), "is larger than 1048576 bytes"},
    };
    for (const auto& [bytes, problem] : cases) {
        SCOPED_TRACE(problem);
        writeBytes(path, bytes);
        IniFile large(path);
        EXPECT_EQ(large.ReadInteger("S", "K", 7), 7);
        EXPECT_TRUE(large.ReadProblem().contains(QString::fromStdString(problem))) << large.ReadProblem().toStdString();
        EXPECT_TRUE(large.ReadProblem().contains("ChartCreator.ini"));
        // A write says why the file is left alone.
        try {
            large.WriteInteger("S", "K", 1);
            ADD_FAILURE() << "written";
        } catch (const IniWriteError& e) {
            EXPECT_NE(std::string(e.what()).find(problem), std::string::npos) << e.what();
        }
        EXPECT_EQ(readBytes(path).size(), bytes.size());
    }
}

// Lines that are neither a section, a key, a comment nor blank are counted,
// so the settings loader can say the file is damaged.
TEST_F(IniFileTest, StrayLinesAreCounted)
{
    writeBytes(path, "[S]\r\n; comment\r\n\r\nK=1\r\n\x01\x9c garbage\r\nno key here\r\n");
    EXPECT_EQ(ini.StrayLines(), 2);
    EXPECT_EQ(ini.ReadInteger("S", "K", 0), 1);
}

TEST_F(IniFileTest, EraseSectionAndDeleteKey)
{
    writeBytes(path, "[A]\r\nx=1\r\ny=2\r\n[B]\r\nz=3\r\n[C]\r\nw=4\r\n");
    ini.EraseSection("b");
    ini.DeleteKey("A", "X");
    ini.DeleteKey("A", "missing");
    ini.EraseSection("missing");
    EXPECT_EQ(readBytes(path), "[A]\r\ny=2\r\n[C]\r\nw=4\r\n");
    EXPECT_FALSE(ini.SectionExists("B"));
}

TEST_F(IniFileTest, RefusedWriteRaisesAndKeepsTheOldFile)
{
    // Tests run as root, which a read-only folder does not stop: make the path
    // impossible instead — a folder where the file should be, or a file as its parent.
    writeBytes(path, "[S]\r\nK=old\r\n");
    const QString blocked = dir.filePath("blocked.ini");
    QDir().mkdir(blocked);
    const QString underFile = path + "/child.ini";
    const std::pair<QString, std::string> cases[] = {{blocked, "A folder has this name."},
                                                     {underFile, "A part of the path is not a folder."}};
    for (const auto& [target, reason] : cases) {
        IniFile bad(target);
        try {
            bad.WriteString("S", "K", "new");
            FAIL() << "no error for " << target.toStdString();
        } catch (const IniWriteError& e) {
            EXPECT_EQ(std::string(e.what()), "Unable to write to " + target.toStdString() + ": " + reason);
        }
    }
    EXPECT_EQ(readBytes(path), "[S]\r\nK=old\r\n");
    EXPECT_TRUE(QFileInfo(blocked).isDir());
}
