#pragma once
// The application folder and the paths of the files that lie in it.
#include <QString>

namespace platform {

// The folder of the executable, where the settings file, the floss ranges,
// the libraries and the help pages lie. Tests point it at a temporary folder.
QString ApplicationFolder();
void SetApplicationFolder(const QString& folder);   // empty: back to the executable's folder
// The settings file: <application folder>/ChartCreator.ini.
QString SettingsFilePath();
// <application folder>/<name>.
QString AppFile(const QString& name);

} // namespace platform
