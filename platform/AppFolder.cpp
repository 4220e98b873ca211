#include "platform/AppFolder.h"
#include "platform/FileIdentity.h"
#include "platform/SafeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <sys/stat.h>

namespace platform {

namespace {

struct Layout {
    QString Folder;           // empty: as the executable's folder says
    bool Installed = false;
};

Layout& layoutOverride()
{
    static Layout layout;
    return layout;
}

// The executable's layout, settled once: the shipped files in the install's
// data folder when the executable has one beside it, else beside it.
const Layout& executableLayout()
{
    static const Layout layout = [] {
        const QString bin = QCoreApplication::applicationDirPath();
        const QString data = QDir::cleanPath(bin + QStringLiteral("/" CHART_DATA_FROM_BINDIR));
        return QFileInfo(data).isDir() ? Layout{data, true} : Layout{bin, false};
    }();
    return layout;
}

const Layout& layout()
{
    const Layout& chosen = layoutOverride();
    return chosen.Folder.isEmpty() ? executableLayout() : chosen;
}

QString userBase(const char* variable, const QString& fallback)
{
    const QString given = qEnvironmentVariable(variable);
    return QDir::cleanPath(!given.isEmpty() && QDir::isAbsolutePath(given) ? given : QDir::homePath() + fallback);
}

// Earlier versions kept the user's data in $XDG_DATA_HOME/ChartCreator, a
// name that differs from the install's share/chartcreator only in letter
// case: installed into ~/.local, one folder on a home that does not tell
// case apart. Its files move to today's folder the first time the program
// looks for them; a file found in both is kept in both, and nothing of the
// install is moved.
void moveEarlierUserData(const QString& folder)
{
    const QString earlier =
        userBase("XDG_DATA_HOME", QStringLiteral("/.local/share")) + QStringLiteral("/ChartCreator");
    const QFileInfo old(earlier);
    if (!old.isDir() || old.isSymLink())
        return;
    // The same folder on the disk, whatever the letter case of its name.
    const auto same = [&earlier](const QString& other) {
        struct stat a {}, b {};
        return ::stat(QFile::encodeName(earlier).constData(), &a) == 0 &&
               ::stat(QFile::encodeName(other).constData(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
    };
    if (same(ApplicationFolder()) || same(folder))
        return;
    if (!QFileInfo::exists(folder) && QDir().rename(earlier, folder))
        return;
    QDir().mkpath(folder);
    const QDir from(earlier);
    for (const QString& name : from.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QString target = folder + QLatin1Char('/') + name;
        if (!QFileInfo::exists(target))
            QFile::rename(from.filePath(name), target);
    }
    from.rmdir(earlier);   // only when every file moved
}

// The user's data folder of the installed program, with what earlier
// versions left in their folder moved into it.
QString ownDataFolder()
{
    const QString folder = UserDataFolder();
    moveEarlierUserData(folder);
    return folder;
}

} // namespace

void MakeUserFolder(const QString& folder)
{
    if (QFileInfo(folder).isDir())
        return;
    if (!QDir().mkpath(folder)) {
        // mkpath keeps the system's reason to itself: ask for it again, part by part.
        int error = 0;
        QString part;
        for (const QString& piece : QDir::cleanPath(folder).split(QLatin1Char('/'))) {
            part += piece + QLatin1Char('/');
            if (piece.isEmpty())
                continue;
            if (::mkdir(QFile::encodeName(part).constData(), 0777) != 0 && errno != EEXIST) {
                error = errno;
                break;
            }
            if (!QFileInfo(part).isDir()) {
                error = ENOTDIR;
                break;
            }
        }
        throw FileError(folder, error ? SystemErrorText(error) : QStringLiteral("The folder cannot be made."));
    }
}

QString ApplicationFolder() { return layout().Folder; }

void SetApplicationFolder(const QString& folder) { layoutOverride() = {folder, false}; }

void SetInstalledDataFolder(const QString& dataFolder) { layoutOverride() = {dataFolder, true}; }

bool RunsInstalled() { return layout().Installed; }

QString UserConfigFolder()
{
    return userBase("XDG_CONFIG_HOME", QStringLiteral("/.config")) + QStringLiteral("/ChartCreator");
}

QString UserDataFolder()
{
    return userBase("XDG_DATA_HOME", QStringLiteral("/.local/share")) + QStringLiteral("/chartcreator-user");
}

QString UserCacheFolder()
{
    return userBase("XDG_CACHE_HOME", QStringLiteral("/.cache")) + QStringLiteral("/ChartCreator");
}

QString SettingsFilePath()
{
    const QString name = QStringLiteral("ChartCreator.ini");
    if (!RunsInstalled())
        return AppFile(name);
    // The settings are written key by key as the user changes them: the
    // folder is there before the first write. A folder that cannot be made
    // fails that write, which says so.
    const QString folder = UserConfigFolder();
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + name;
}

QString AppFile(const QString& name) { return ApplicationFolder() + QLatin1Char('/') + name; }

QString DataFile(const QString& name)
{
    if (RunsInstalled()) {
        const QString own = ownDataFolder() + QLatin1Char('/') + name;
        if (QFileInfo::exists(own))
            return own;
        NoteFileAsAbsent(own);
    }
    return AppFile(name);
}

QString UserDataFile(const QString& name)
{
    if (!RunsInstalled())
        return AppFile(name);
    const QString folder = ownDataFolder();
    const QString own = folder + QLatin1Char('/') + name;
    if (QFileInfo::exists(own))
        return own;
    // The change that follows is written nowhere else: a folder or copy
    // that cannot be made stops it here, naming the file and why.
    MakeUserFolder(folder);
    const QString shipped = AppFile(name);
    if (QFileInfo(shipped).isFile()) {
        QFile copy(shipped);
        if (!copy.copy(own))
            throw FileError(own, copy.errorString());
        QFile::setPermissions(own, QFile::permissions(own) | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // The copy is this program's own: its change follows.
        NoteFileAsSeen(own);
    }
    return own;
}

QStringList DataFileLayers(const QString& name)
{
    QStringList layers;
    if (QFileInfo::exists(AppFile(name)))
        layers << AppFile(name);
    if (RunsInstalled()) {
        const QString own = ownDataFolder() + QLatin1Char('/') + name;
        if (QFileInfo::exists(own))
            layers << own;
        else
            NoteFileAsAbsent(own);
    }
    return layers;
}

QString UserAdditionsFile(const QString& name)
{
    if (!RunsInstalled())
        return AppFile(name);
    const QString folder = ownDataFolder();
    MakeUserFolder(folder);
    return folder + QLatin1Char('/') + name;
}

} // namespace platform
