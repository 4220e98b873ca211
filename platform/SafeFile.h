#pragma once
// Writing files so that nothing is lost when the disk fills up, a write fails
// or the program is killed part way: the new contents go to a temporary file
// beside the target, every write and the final flush are checked, the data is
// synced to the disk, and only then does the temporary file replace the
// target. On any failure the old file stays as it was, and the failure names
// the file and the system's reason (the disk is full, permission denied, ...).
#include "platform/FileIdentity.h"

#include <QString>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

// A file that could not be read or written. A failed write carries the file
// and the reason, and says "Unable to write to <file>: <reason>".
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    FileError(const QString& path, const QString& reason);
    const QString& Path() const { return path_; }
    const QString& Reason() const { return reason_; }

private:
    QString path_, reason_;
};

// A write stopped because the user kept the file as it is: it changed on disk
// since the program read or wrote it, and the user answered No to replacing
// it (FileIdentity.h). Nothing was written.
class WriteDeclined : public FileError {
public:
    explicit WriteDeclined(const QString& path);
};

// The system's reason for an error number, in words for the user.
QString SystemErrorText(int error);
// Why a new file beside `target` could not be made: SystemErrorText, but a
// folder that is there and makes no files is said to be so.
QString CreateErrorText(int error, const QString& target);

// A message's own text followed by the file and the reason of a failed write.
QString WithWriteFailure(const QString& text, const QString& path, const QString& reason);
QString WithWriteFailure(const QString& text, const FileError& error);

// The file a save under `path` writes: `path` itself or, when it is a
// symbolic link, the file its links lead to in the end. That file is
// replaced (keeping its permissions), or made when it is not there yet; the
// links stay as they are. Empty when the links go round in a circle.
QString SaveTarget(const QString& path);

// Why no save may replace what lies under `path`, as a sentence without its
// full stop, or nothing: "It is not a regular file (a pipe)" for a pipe, a
// device, a socket or a file of the system (in /proc) under the name, and
// "It is a link to /proc/kmsg, which is not a regular file (a file of the
// system)" for one a link leads to. Folders are left to the caller.
QString CannotReplaceText(const QString& path);

// Where the contents of a file being written go, piece by piece.
class FileSink {
public:
    virtual ~FileSink() = default;
    // False once any write has failed; later writes are then ignored.
    virtual bool Write(const char* data, qint64 size) = 0;
};

// One file written in pieces (a document too large to hold whole).
class SafeFile : public FileSink {
public:
    SafeFile();
    ~SafeFile();   // an uncommitted file is discarded; the target stays
    SafeFile(const SafeFile&) = delete;
    SafeFile& operator=(const SafeFile&) = delete;

    // False when the temporary file cannot be created, or the target exists
    // and may not be replaced (a read-only file stays as it is, and so does
    // one changed on disk since the program saw it, unless the user agrees
    // to replace it: see Declined). Removes the
    // temporary files that saves of the same target, stopped part way, left
    // beside it.
    bool Open(const QString& path);
    bool Write(const char* data, qint64 size) override;
    // Flushes, syncs and replaces the target. False when anything failed.
    bool Commit();
    void Discard();
    // After a failure: "Unable to write to <file>: <reason>", and its parts.
    QString ErrorString() const;
    const QString& Path() const { return path_; }
    const QString& Reason() const { return reason_; }
    // The system's error number of the failure: 0 when there was none, or
    // when the target may not be replaced.
    int Error() const { return error_; }
    // Whether the user kept the target as it is, changed on disk since the
    // program read or wrote it.
    bool Declined() const { return declined_; }

private:
    bool fail(int error);
    QString path_, target_, temp_, reason_;   // target_: where path_'s links lead
    int fd_ = -1;
    int error_ = 0;
    ContentChecksum written_;   // of what went to the file, to know it by later
    bool failed_ = false;
    bool declined_ = false;
};

// Writes bytes to a file atomically. Throws FileError and keeps the old file
// when the write fails (WriteDeclined when the user kept it).
void WriteFileAtomically(const QString& path, const std::string& bytes);

// Makes a file's contents while they are written, into the sink in pieces.
// It may throw (a picture that cannot be encoded): nothing is then replaced.
using ContentsWriter = std::function<void(FileSink& sink)>;

// The path a file is to be written to and how its contents are made: whole
// bytes, or a writer for contents too large to hold twice.
struct FileContents {
    FileContents(const QString& path, std::string bytes);
    FileContents(const QString& path, ContentsWriter write) : Path(path), Write(std::move(write)) {}
    QString Path;
    ContentsWriter Write;
};

// Writes several files that belong together (a chart picture and its
// project): either every file is replaced or, on any failure, none is. A
// journal beside the first file, written before any target is touched, lets
// RecoverInterruptedSaves finish a save that was killed part way, so the
// files are never found as a mix of old and new. Throws FileError naming the
// file that could not be written and why. Files that changed on disk since
// the program saw them are asked about together first; No throws
// WriteDeclined, and nothing is written.
void WriteFilesTogether(const std::vector<FileContents>& files);

// Finishes or undoes every save of files together in `folder` that was
// interrupted (the program killed, the machine stopped), and removes what
// such a save left behind. Run before files of the folder are read or saved.
void RecoverInterruptedSaves(const QString& folder);

// For tests: called with 1, 2, ... before each step of WriteFilesTogether
// that changes something on the disk, so that a test can stop the program
// there. Empty: no hook.
void SetSaveStepHook(std::function<void(int)> hook);

} // namespace platform
