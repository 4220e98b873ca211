#pragma once
// The one rule of every save dialog: which file a name chosen in it writes,
// and whether an existing file may be replaced.
#include "platform/Dialogs.h"
#include <QString>
#include <QStringList>

namespace platform {

// The file a save under `path` writes. Only the extensions of the dialog's
// own kinds are extensions: one of them stays as given, in its capitals
// ("Camera.BMP" is saved as "Camera.BMP"); every other dot belongs to
// the name ("Dune trip 12.08.2024" is saved as "Dune trip 12.08.2024.bmp",
// "Photo.jpg" as "Photo.jpg.bmp"), which takes the chosen kind's extension.
// Where the kind chosen is any file, a name without a dot takes the default
// extension and any other is kept as given. A dot the name ends with is the
// extension's own: "Flow." is saved as "Flow.bmp", not "Flow..bmp".
QString SettledSaveName(const FileDialogOptions& options, const QString& path);

// Whether `path`'s file name may be written: it holds no control character
// and no wildcard (* or ?), and it and the names of the options' companions of it fit the file system
// (at most 255 bytes as the system encodes them); when not, the user is told
// why and false returned.
bool NameFits(const FileDialogOptions& options, const QString& path);

// A file name as a message shows it: a name with right-to-left letters is
// set apart (Unicode FIRST STRONG ISOLATE ... POP DIRECTIONAL ISOLATE), so
// that the sentence around it keeps its order ("שלום.bmp already exists.").
QString ShownName(const QString& name);

// The question that asks about replacing the existing files `names`: the
// one name in a sentence, or several one to a line.
QString ReplaceQuestionText(const QStringList& names);

// The clean absolute form of a name a dialog returns: "pics/../../w/Tree.bsb"
// typed in the folder of the chart is the file it names, without its dots.
QString CleanFilePath(const QString& path);

// Whether the place of `path` answers the first look at it, within the
// file looks' deadline (FileLook.h); when not (a mount whose server is
// gone), the user is told that it did not answer and false returned.
bool PlaceAnswers(const FileDialogOptions& options, const QString& path);

// Whether the save may write `path` and the options' companions of it (a
// folder of that name is refused with the reason): files
// that do not exist, or the options' own files (the chart's last save), are
// written without a word; any other existing files only when the user answers
// Yes to the one question that names them all, whose default answer is No.
bool AgreeToReplace(const FileDialogOptions& options, const QString& path);

}   // namespace platform
