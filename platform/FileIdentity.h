#pragma once
// What the disk held of each file when the program last read or wrote it.
// Another program (an editor, a sync tool, a second Chart Creator) may
// replace or change a file in between: the program then does not write over
// it without asking. A file is known by what the file system holds under its
// name: its device, inode, size and time of change. Every read (InputFile)
// and every write (SafeFile) notes the file; every write asks here first.
#include <QString>
#include <QStringList>

struct stat;

namespace platform {

// Notes the file under `path` as it is on disk now, or as `info` (taken of
// the file just opened or written) describes it.
void NoteFileAsSeen(const QString& path);
void NoteFileAsSeen(const QString& path, const struct stat& info);

// Notes that no file lay under `path` when the program looked for it (the
// user's own copy of a shipped file, read from the shipped file instead): one
// that lies there when the program writes it was made by another program (a
// second Chart Creator) and is not written over without asking.
void NoteFileAsAbsent(const QString& path);

// The files of `paths` that changed on disk since the program last read or
// wrote them. A file it never saw, or one deleted since, has not changed: it
// is simply written.
QStringList ChangedSinceSeen(const QStringList& paths);

// Asks, in one question whose default answer is No, whether the files of
// `paths` that changed since the program saw them may be replaced; true
// when none did or the user answers Yes (the files are then taken as seen).
// Away from the window's thread (a cache written by a worker) nothing is asked.
bool AgreeToWriteOverChanges(const QStringList& paths);

// Why a file was not written: the user kept it as it is on disk.
QString KeptChangedFileReason();

} // namespace platform
