#pragma once
// Where the program finds the files it ships and where it keeps the settings
// and the changes of each user.
//
// The program runs in one of two layouts, told apart by the folder of its
// executable:
// - Installed: the executable lies in <prefix>/bin and the files it ships in
//   <prefix>/share/chartcreator (as `cmake --install` and the Debian package lay
//   them out). It reads them there and writes nothing there: the settings file
//   is $XDG_CONFIG_HOME/ChartCreator/ChartCreator.ini, and a shipped file the
//   user changes (the fabric colours, the symbol map, the block and
//   speciality-stitch libraries) is copied to $XDG_DATA_HOME/ChartCreator/ at
//   its first change and read from there on.
// - Beside the executable (the build folder, build/bin, where no
//   ../share/chartcreator lies): every file, the settings included, lies in the
//   executable's folder and is read and written there.
#include <QString>

namespace platform {

// The folder of the files the program ships: the floss ranges, the blend
// files, the fabric colours, the symbol map, the libraries and the help
// pages. Tests point it at a temporary folder, laid out as beside the
// executable.
QString ApplicationFolder();
void SetApplicationFolder(const QString& folder);   // empty: back to the executable's layout
// Tests: the installed layout, its shipped files in `dataFolder` (empty: back
// to the executable's layout).
void SetInstalledDataFolder(const QString& dataFolder);
// Whether the program runs installed (above).
bool RunsInstalled();

// The settings file: installed, $XDG_CONFIG_HOME/ChartCreator/ChartCreator.ini
// (its folder made when missing); else <application folder>/ChartCreator.ini.
QString SettingsFilePath();
// A shipped file as shipped: <application folder>/<name>.
QString AppFile(const QString& name);
// A shipped file that the user may change, to be read: the user's own copy
// when there is one, else the shipped file.
QString DataFile(const QString& name);
// The same file, to be changed: installed, the user's own copy, made from the
// shipped file when there is none yet (a change that rewrites a part keeps the
// rest); else the shipped file itself.
QString UserDataFile(const QString& name);

// The user's folders of the desktop's conventions: $XDG_CONFIG_HOME and
// $XDG_DATA_HOME when they hold an absolute path, else ~/.config and
// ~/.local/share, each followed by "/ChartCreator".
QString UserConfigFolder();
QString UserDataFolder();
// What the program keeps only to be quicker next time, and makes again when
// it is missing: $XDG_CACHE_HOME (absolute) else ~/.cache, followed by
// "/ChartCreator".
QString UserCacheFolder();

} // namespace platform
