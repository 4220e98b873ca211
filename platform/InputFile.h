#pragma once
// The one way the program opens a file to read it (pictures, projects,
// settings, ranges, blends, fabrics, the symbol map, the libraries, the
// journal of a save): only a regular file is opened, and no more of it is
// read than its kind may hold, whatever its size claims. A device, a pipe, a
// socket or a folder under a file's name is refused before it is opened:
// opening a pipe waits for a writer, and a device such as /dev/zero never
// ends.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <optional>

namespace platform {

// What a path names, its links followed. Looks, opens nothing.
enum class PathKind { Missing, RegularFile, NotRegularFile };
PathKind KindOfPath(const QString& path);
// Whether anything is found under the name. A reader that passes over a
// missing file asks this, not whether it is a regular file, so that a device
// or a pipe under the name is refused with its reason rather than taken for
// a file that is not there.
inline bool PathExists(const QString& path)
{
    return KindOfPath(path) != PathKind::Missing;
}

// Whether `path`, its links followed, lies where the system makes its files
// up as they are read (/proc, /sys and their kind): they look regular, but
// no save ever replaces one.
bool IsSystemFile(const QString& path);

// The message of a reader refused such a name: "The file "<path>" could not
// be read: it is not a regular file (a device)."
QString NotRegularFileText(const QString& path);
// What a name that is no regular file names, as those messages say it: "it
// is not a regular file (a pipe)"; a regular one of the system's is "(a file
// of the system)".
QString NotRegularKindText(const QString& path);

// A file opened for reading, when it is a regular file.
class InputFile {
public:
    explicit InputFile(const QString& path);
    // Notes the checksum of the file's contents (FileIdentity.h) when no
    // read of it did.
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    bool IsOpen() const { return file_.isOpen(); }
    PathKind Kind() const { return kind_; }
    // Why it was not opened: "it is not a regular file (a pipe)", or the
    // system's reason ("No such file or directory"). Empty when open.
    const QString& Problem() const { return problem_; }
    // The open file, to read, seek or map.
    QFile& File() { return file_; }
    qint64 Size() const { return file_.size(); }
    // The whole file from its start, when it holds at most `maxBytes`; no value
    // when it holds more (read no further than one byte past the bound) or a
    // read fails (Problem says which).
    std::optional<QByteArray> ReadAll(qint64 maxBytes);
    // The file is the program's own and no save asks after its contents (a
    // kept grid, mapped): closing it reads nothing more to note them.
    void LeaveContentsUnnoted() { contentsNoted_ = true; }
    // Whether the last ReadAll found more than its bound.
    bool TooLarge() const { return tooLarge_; }

private:
    QFile file_;
    PathKind kind_ = PathKind::Missing;
    QString problem_;
    bool tooLarge_ = false;
    QString path_;
    bool contentsNoted_ = false;
};

}   // namespace platform
