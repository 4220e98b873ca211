#pragma once
// What the disk held of each file when the program last read or wrote it.
// Another program (an editor, a sync tool, a second Chart Creator) may
// replace or change a file in between: the program then does not write over
// it without asking. A file is known by what the file system holds under its
// name: its device, inode, size, modification time and the time its inode last
// changed, and by a checksum of the contents the program read or wrote. The
// inode's time changes with every change of the file, also with one that keeps
// the size and puts the old modification time back (an edit in place, a
// restore); it changes too when only the file's permissions or owner do, so
// when it alone differs the contents decide. Every read (InputFile) and every
// write (SafeFile) notes the file; every write asks here first.
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>
#include <string>

struct stat;

namespace platform {

// The contents of a file in one number: the same bytes give the same number
// whatever the pieces they are added in. Fast (the files are pictures of
// hundreds of megabytes), not proof against a forger: it tells another
// program's change from none.
class ContentChecksum {
public:
    void Add(const char* data, qint64 size);
    quint64 Value() const;

private:
    void addBlock(const char* data);
    quint64 state_ = 0x6a09e667f3bcc908ull;
    qint64 total_ = 0;
    std::string block_;
};

// The checksum of the whole file open as `fd`, which `info` describes: none
// when it cannot be read to its end, holds other than info's size, or is
// larger than any file the program reads.
std::optional<quint64> ChecksumOfFile(int fd, const struct stat& info);

// Notes the file under `path` as it is on disk now (its contents read for
// their checksum), or as `info` (taken of the file just opened or written)
// describes it, with the checksum of the contents read or written when known.
// A note without a checksum keeps the one of a note of the same file as it was.
void NoteFileAsSeen(const QString& path);
void NoteFileAsSeen(const QString& path, const struct stat& info, std::optional<quint64> checksum = std::nullopt);

// Whether the note of `path` describes the file as `info` does and knows its
// checksum: a reader need not read it again for it.
bool ContentsKnown(const QString& path, const struct stat& info);

// Notes that no file lay under `path` when the program looked for it (the
// user's own copy of a shipped file, read from the shipped file instead): one
// that lies there when the program writes it was made by another program (a
// second Chart Creator) and is not written over without asking.
void NoteFileAsAbsent(const QString& path);

// The files of `paths` that changed on disk since the program last read or
// wrote them. A file it never saw, or one deleted since, has not changed: it
// is simply written. One whose inode changed but whose name, size and
// modification time did not is read, and has changed when its contents did.
QStringList ChangedSinceSeen(const QStringList& paths);

// Asks, in one question whose default answer is No, whether the files of
// `paths` that changed since the program saw them may be replaced; true
// when none did or the user answers Yes (the files are then taken as seen).
// Away from the window's thread (a cache written by a worker) nothing is asked.
bool AgreeToWriteOverChanges(const QStringList& paths);

// Why a file was not written: the user kept it as it is on disk.
QString KeptChangedFileReason();

} // namespace platform
