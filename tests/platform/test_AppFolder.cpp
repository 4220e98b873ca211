// Where the program reads what it ships and writes what each user changes:
// beside the executable when it runs from the build folder, the user's own
// folders when it runs installed.
#include "platform/AppFolder.h"
#include "platform/IniFile.h"
#include "platform/SafeFile.h"
#include "support/ScriptedResponder.h"
#include "support/TempAppFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

namespace {

QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The user's folders pointed at a temporary home for a test's lifetime.
class UserFolders {
public:
    UserFolders() : config_(qgetenv("XDG_CONFIG_HOME")), data_(qgetenv("XDG_DATA_HOME"))
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(Config()));
        qputenv("XDG_DATA_HOME", QFile::encodeName(Data()));
    }
    ~UserFolders()
    {
        qputenv("XDG_CONFIG_HOME", config_);
        qputenv("XDG_DATA_HOME", data_);
        SetApplicationFolder(QString());
    }
    QString Config() const { return home_.path() + "/config"; }
    QString Data() const { return home_.path() + "/data"; }

private:
    QTemporaryDir home_;
    QByteArray config_, data_;
};

} // namespace

TEST(AppFolder, BesideTheExecutableEveryFileIsReadAndWrittenInTheApplicationFolder)
{
    UserFolders user;
    TempAppFolder folder;
    folder.write("background.csv", {"1,White,255,255,255"});
    EXPECT_FALSE(RunsInstalled());
    EXPECT_EQ(SettingsFilePath(), folder.file("ChartCreator.ini"));
    for (const QString name : {"background.csv", "SymbolToGlyphXRef.csv", "BlockLibrary.csv"}) {
        EXPECT_EQ(DataFile(name), folder.file(name));
        EXPECT_EQ(UserDataFile(name), folder.file(name));
        EXPECT_EQ(AppFile(name), folder.file(name));
    }
    EXPECT_FALSE(QDir(user.Config()).exists());
    EXPECT_FALSE(QDir(user.Data()).exists());
}

TEST(AppFolder, InstalledTheShippedFilesAreReadUntilTheUsersOwnCopyIsMadeAtTheFirstChange)
{
    UserFolders user;
    QTemporaryDir shipped;
    SetInstalledDataFolder(shipped.path());
    const QByteArray fabrics = "1,White,255,255,255\r\n";
    Write(shipped.path() + "/background.csv", fabrics);
    // Installed files are read-only to the user; the user's copy is not.
    QFile::setPermissions(shipped.path() + "/background.csv", QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    EXPECT_TRUE(RunsInstalled());
    EXPECT_EQ(ApplicationFolder(), shipped.path());
    EXPECT_EQ(AppFile("help/index.html"), shipped.path() + "/help/index.html");

    const QString own = user.Data() + "/chartcreator-user/background.csv";
    EXPECT_EQ(DataFile("background.csv"), shipped.path() + "/background.csv");
    EXPECT_EQ(UserDataFile("background.csv"), own);
    EXPECT_EQ(Contents(own), fabrics);
    EXPECT_TRUE(QFileInfo(own).isWritable());
    Write(own, fabrics + "2,Linen,250,240,230\r\n");
    EXPECT_EQ(DataFile("background.csv"), own);
    EXPECT_EQ(UserDataFile("background.csv"), own);
    EXPECT_EQ(Contents(own), fabrics + "2,Linen,250,240,230\r\n") << "a later change keeps the earlier ones";
    EXPECT_EQ(Contents(shipped.path() + "/background.csv"), fabrics);

    // A file the program does not ship is the user's alone: none is made.
    EXPECT_EQ(UserDataFile("SymbolToGlyphXRef.csv"), user.Data() + "/chartcreator-user/SymbolToGlyphXRef.csv");
    EXPECT_FALSE(QFileInfo::exists(user.Data() + "/chartcreator-user/SymbolToGlyphXRef.csv"));
    EXPECT_EQ(DataFile("SymbolToGlyphXRef.csv"), shipped.path() + "/SymbolToGlyphXRef.csv");

    // The settings are the user's, written in a folder made for them.
    const QString settings = user.Config() + "/ChartCreator/ChartCreator.ini";
    EXPECT_EQ(SettingsFilePath(), settings);
    IniFile(SettingsFilePath()).WriteString("InitialSettings", "OpeningWizard", "0");
    EXPECT_EQ(IniFile(settings).ReadString("InitialSettings", "OpeningWizard", ""), "0");
    EXPECT_EQ(QDir(shipped.path()).entryList(QDir::Files), QStringList{"background.csv"});
}

// Two copies of the program for one user: the first to change a shipped file
// makes the user's copy; the second read the shipped file when there was
// none, and asks before its own change writes over the first one's.
TEST(AppFolder, AUsersCopyAnotherProgramMadeSinceIsNotWrittenOverUnasked)
{
    UserFolders user;
    QTemporaryDir shipped;
    SetInstalledDataFolder(shipped.path());
    Write(shipped.path() + "/SymbolToGlyphXRef.csv", "1,33,Courier New\r\n");
    EXPECT_EQ(DataFile("SymbolToGlyphXRef.csv"), shipped.path() + "/SymbolToGlyphXRef.csv");
    const QString own = user.Data() + "/chartcreator-user/SymbolToGlyphXRef.csv";
    QDir().mkpath(QFileInfo(own).path());
    Write(own, "1,64,Courier New\r\n");   // the other program's change

    for (const int answer : {IDNO, IDYES}) {
        ScriptedResponder dialogs;
        dialogs.Answer(answer);
        const QString target = UserDataFile("SymbolToGlyphXRef.csv");
        ASSERT_EQ(target, own);
        bool declined = false;
        try {
            WriteFileAtomically(target, std::string("1,65,Courier New\r\n"));
        } catch (const WriteDeclined&) {
            declined = true;
        }
        ASSERT_EQ(dialogs.messages().size(), 1u);
        EXPECT_EQ(dialogs.messages()[0].Caption, "File Changed on Disk");
        EXPECT_EQ(declined, answer == IDNO);
        EXPECT_EQ(Contents(own), answer == IDNO ? "1,64,Courier New\r\n" : "1,65,Courier New\r\n");
    }
    // Its own copy, made at its first change, asks nothing after.
    ScriptedResponder quiet;
    WriteFileAtomically(UserDataFile("SymbolToGlyphXRef.csv"), std::string("1,66,Courier New\r\n"));
    EXPECT_TRUE(quiet.messages().empty());
}

TEST(AppFolder, TheUsersFoldersFollowTheDesktopsVariablesWhenTheyHoldAnAbsolutePath)
{
    UserFolders user;
    const QString home = QDir::homePath();
    struct Case {
        QByteArray Given;
        QString Config, Data;
    };
    const Case cases[] = {
        {"/somewhere/else", "/somewhere/else/ChartCreator", "/somewhere/else/chartcreator-user"},
        {"relative/folder", home + "/.config/ChartCreator", home + "/.local/share/chartcreator-user"},
        {"", home + "/.config/ChartCreator", home + "/.local/share/chartcreator-user"},
    };
    for (const Case& c : cases) {
        qputenv("XDG_CONFIG_HOME", c.Given);
        qputenv("XDG_DATA_HOME", c.Given);
        EXPECT_EQ(UserConfigFolder(), c.Config) << c.Given.constData();
        EXPECT_EQ(UserDataFolder(), c.Data) << c.Given.constData();
    }
}
