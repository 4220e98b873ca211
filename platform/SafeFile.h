#pragma once
// Writing files so that nothing is lost when the disk fills up or a write
// fails: the new contents go to a temporary file beside the target, every
// write and the final flush are checked, the data is synced to the disk, and
// only then does the temporary file replace the target. On any failure the
// old file stays as it was.
#include <QString>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class QSaveFile;

namespace platform {

class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One file written in pieces (a document too large to hold whole).
class SafeFile {
public:
    SafeFile();
    ~SafeFile();   // an uncommitted file is discarded; the target stays
    SafeFile(const SafeFile&) = delete;
    SafeFile& operator=(const SafeFile&) = delete;

    // False when the temporary file cannot be created, or the target exists
    // and may not be replaced (a read-only file stays as it is).
    bool Open(const QString& path);
    // False once any write has failed; later writes are then ignored.
    bool Write(const char* data, qint64 size);
    // Flushes, syncs and replaces the target. False when anything failed.
    bool Commit();
    void Discard();
    QString ErrorString() const { return error_; }

private:
    std::unique_ptr<QSaveFile> file_;
    bool failed_ = false;
    QString error_;
};

// Writes bytes to a file atomically. Throws FileError and keeps the old file
// when the write fails.
void WriteFileAtomically(const QString& path, const std::string& bytes);

// The path a file is to be written to and its whole contents.
struct FileContents {
    QString Path;
    std::string Bytes;
};

// Writes several files that belong together (a chart picture and its
// project): either every file is replaced or, on any failure, none is.
// Throws FileError naming the file that could not be written.
void WriteFilesTogether(const std::vector<FileContents>& files);

} // namespace platform
