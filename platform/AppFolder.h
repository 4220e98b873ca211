#pragma once
// Where the program finds the files it ships and where it keeps the settings
// and the changes of each user.
//
// The program runs in one of two layouts, told apart by the folder of its
// executable:
// - Installed: the executable lies in <prefix>/bin and the files it ships in
//   <prefix>/share/chartcreator (as `cmake --install` and the Debian package lay
//   them out). It reads them there and writes nothing there: the settings file
//   is $XDG_CONFIG_HOME/ChartCreator/ChartCreator.ini, and what the user
//   changes of a shipped file goes to $XDG_DATA_HOME/chartcreator-user/ (a
//   name that cannot meet the install's share/chartcreator in any letter
//   case): the user's own additions, read after the shipped file (the fabric
//   colours, the libraries), or a copy made at the first change and read
//   from there on (the symbol map).
// - Beside the executable (the build folder, build/bin, where no
//   ../share/chartcreator lies): every file, the settings included, lies in the
//   executable's folder and is read and written there.
#include <QString>
#include <QStringList>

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
// rest); else the shipped file itself. Every write of the user's data goes
// through here: a folder or copy that cannot be made throws FileError naming
// it and the system's reason, so that the command says why nothing was kept.
QString UserDataFile(const QString& name);

// A shipped file the user adds to (the fabric colours), to be read: the
// files that are there, in order: the shipped file, then (installed) the
// user's own file of additions. New shipped entries arrive with an upgrade
// and the user's stay.
QStringList DataFileLayers(const QString& name);
// The file the user's additions to it are written to: installed, the user's
// own file of additions (its folder made; FileError when it cannot be), which
// holds nothing of the shipped file; else the shipped file itself.
QString UserAdditionsFile(const QString& name);

// Makes a folder of the user's with the folders above it; throws FileError
// with the system's reason when it cannot.
void MakeUserFolder(const QString& folder);

// The user's folders of the desktop's conventions: $XDG_CONFIG_HOME and
// $XDG_DATA_HOME when they hold an absolute path, else ~/.config and
// ~/.local/share, followed by "/ChartCreator" for the settings and
// "/chartcreator-user" for the data. The files of the data folder of earlier
// versions ($XDG_DATA_HOME/ChartCreator) move into it the first time the
// installed program looks for one of them.
QString UserConfigFolder();
QString UserDataFolder();
// What the program keeps only to be quicker next time, and makes again when
// it is missing: $XDG_CACHE_HOME (absolute) else ~/.cache, followed by
// "/ChartCreator".
QString UserCacheFolder();

} // namespace platform
