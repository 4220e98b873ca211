#include "platform/AppFolder.h"

#include <QCoreApplication>

namespace platform {

namespace {
QString& folderOverride()
{
    static QString folder;
    return folder;
}
} // namespace

QString ApplicationFolder()
{
    const QString& folder = folderOverride();
    return folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
}

void SetApplicationFolder(const QString& folder) { folderOverride() = folder; }

QString SettingsFilePath() { return AppFile(QStringLiteral("ChartCreator.ini")); }

QString AppFile(const QString& name) { return ApplicationFolder() + QLatin1Char('/') + name; }

} // namespace platform
