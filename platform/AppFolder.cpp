#include "platform/AppFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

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

QString userFolder(const char* variable, const QString& fallback)
{
    const QString given = qEnvironmentVariable(variable);
    const QString base = !given.isEmpty() && QDir::isAbsolutePath(given) ? given : QDir::homePath() + fallback;
    return QDir::cleanPath(base) + QStringLiteral("/ChartCreator");
}

} // namespace

QString ApplicationFolder() { return layout().Folder; }

void SetApplicationFolder(const QString& folder) { layoutOverride() = {folder, false}; }

void SetInstalledDataFolder(const QString& dataFolder) { layoutOverride() = {dataFolder, true}; }

bool RunsInstalled() { return layout().Installed; }

QString UserConfigFolder() { return userFolder("XDG_CONFIG_HOME", QStringLiteral("/.config")); }

QString UserDataFolder() { return userFolder("XDG_DATA_HOME", QStringLiteral("/.local/share")); }

QString UserCacheFolder() { return userFolder("XDG_CACHE_HOME", QStringLiteral("/.cache")); }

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
        const QString own = UserDataFolder() + QLatin1Char('/') + name;
        if (QFileInfo::exists(own))
            return own;
    }
    return AppFile(name);
}

QString UserDataFile(const QString& name)
{
    if (!RunsInstalled())
        return AppFile(name);
    const QString folder = UserDataFolder();
    const QString own = folder + QLatin1Char('/') + name;
    if (QFileInfo::exists(own))
        return own;
    // A folder or copy that cannot be made leaves the write that follows to
    // fail, which says so; the shipped file stays as it is.
    QDir().mkpath(folder);
    const QString shipped = AppFile(name);
    if (QFileInfo(shipped).isFile() && QFile::copy(shipped, own))
        QFile::setPermissions(own, QFile::permissions(own) | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return own;
}

} // namespace platform
