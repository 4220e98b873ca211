#include "platform/FileIdentity.h"
#include "platform/Dialogs.h"
#include "platform/SaveName.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

struct Identity {
    unsigned long long Device = 0, Inode = 0;
    long long Size = 0, Seconds = 0, Nanoseconds = 0;
    long long ChangeSeconds = 0, ChangeNanoseconds = 0;   // of the inode
    bool Absent = false;   // looked for and not there
    std::optional<quint64> Checksum;   // of the contents read or written
    // The inode changed so shortly before the contents were read or written
    // that another change in the same tick of the file system's clock would
    // leave its time as it is: the contents decide even when it is the same.
    bool Recent = false;

    // The same file of the same size and modification time.
    bool SameFile(const Identity& o) const
    {
        return !Absent && !o.Absent && Device == o.Device && Inode == o.Inode && Size == o.Size &&
               Seconds == o.Seconds && Nanoseconds == o.Nanoseconds;
    }
    bool SameInode(const Identity& o) const
    {
        return SameFile(o) && ChangeSeconds == o.ChangeSeconds && ChangeNanoseconds == o.ChangeNanoseconds;
    }
};

Identity identityOf(const struct stat& info)
{
    Identity id;
    id.Device = static_cast<unsigned long long>(info.st_dev);
    id.Inode = static_cast<unsigned long long>(info.st_ino);
    id.Size = static_cast<long long>(info.st_size);
    id.Seconds = static_cast<long long>(info.st_mtim.tv_sec);
    id.Nanoseconds = static_cast<long long>(info.st_mtim.tv_nsec);
    id.ChangeSeconds = static_cast<long long>(info.st_ctim.tv_sec);
    id.ChangeNanoseconds = static_cast<long long>(info.st_ctim.tv_nsec);
    return id;
}

// Whether the inode's time is too close to now to tell a later change by:
// file systems keep it in ticks of milliseconds, and a network server by its
// own clock, which may be ahead of this one.
bool changedRecently(const struct stat& info)
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    constexpr long long Margin = 2;   // seconds
    return static_cast<long long>(info.st_ctim.tv_sec) >= static_cast<long long>(now.tv_sec) - Margin;
}

// The largest file whose contents are checked: no file the program reads is larger.
constexpr qint64 LargestCheckedBytes = qint64(1) << 30;
constexpr qsizetype ChecksumBlock = 1 << 16;

// The checksum of the file under `path` when it is still the file `expected`
// describes; none when it is another or cannot be read.
std::optional<quint64> checksumOfPath(const QString& path, const Identity& expected)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat info;
    std::optional<quint64> sum;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && identityOf(info).SameFile(expected))
        sum = ChecksumOfFile(fd, info);
    ::close(fd);
    return sum;
}

// Files are read by worker threads too (a preview, a conversion's range).
QMutex& seenLock()
{
    static QMutex lock;
    return lock;
}

QHash<QString, Identity>& seenFiles()
{
    static QHash<QString, Identity> seen;
    return seen;
}

QString keyOf(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

void ContentChecksum::addBlock(const char* data)
{
    state_ = quint64(qHashBits(data, size_t(ChecksumBlock), size_t(state_)));
}

void ContentChecksum::Add(const char* data, qint64 size)
{
    total_ += size;
    while (size > 0) {
        if (block_.empty() && size >= ChecksumBlock) {
            addBlock(data);
            data += ChecksumBlock;
            size -= ChecksumBlock;
            continue;
        }
        const qint64 taken = std::min<qint64>(ChecksumBlock - qsizetype(block_.size()), size);
        block_.append(data, size_t(taken));
        data += taken;
        size -= taken;
        if (qsizetype(block_.size()) == ChecksumBlock) {
            addBlock(block_.data());
            block_.clear();
        }
    }
}

quint64 ContentChecksum::Value() const
{
    const quint64 seed = state_ ^ (quint64(total_) * 0x9e3779b97f4a7c15ull);
    return quint64(qHashBits(block_.data(), block_.size(), size_t(seed)));
}

std::optional<quint64> ChecksumOfFile(int fd, const struct stat& info)
{
    if (fd < 0 || !S_ISREG(info.st_mode) || info.st_size > LargestCheckedBytes)
        return std::nullopt;
    ContentChecksum sum;
    std::string buffer(size_t(1) << 20, '\0');
    off_t at = 0;
    for (;;) {
        const ssize_t got = ::pread(fd, buffer.data(), buffer.size(), at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;   // unreadable, or a file of the system with nothing to give yet
        if (got == 0)
            break;
        sum.Add(buffer.data(), got);
        at += got;
        if (at > info.st_size)
            return std::nullopt;   // growing while read
    }
    if (at != info.st_size)
        return std::nullopt;
    return sum.Value();
}

void NoteFileAsSeen(const QString& path, const struct stat& info, std::optional<quint64> checksum)
{
    if (path.isEmpty())
        return;
    const QString key = keyOf(path);
    Identity id = identityOf(info);
    id.Recent = changedRecently(info);
    const QMutexLocker locked(&seenLock());
    if (!checksum) {
        // The same file as noted before: what was read of it then holds.
        const auto seen = seenFiles().constFind(key);
        if (seen != seenFiles().constEnd() && seen->SameInode(id)) {
            id.Checksum = seen->Checksum;
            id.Recent = id.Recent || seen->Recent;
        }
    }
    else {
        id.Checksum = checksum;
    }
    seenFiles().insert(key, id);
}

bool ContentsKnown(const QString& path, const struct stat& info)
{
    if (path.isEmpty())
        return false;
    const QString key = keyOf(path);
    const QMutexLocker locked(&seenLock());
    const auto seen = seenFiles().constFind(key);
    return seen != seenFiles().constEnd() && seen->Checksum && seen->SameInode(identityOf(info));
}

void NoteFileAsAbsent(const QString& path)
{
    if (path.isEmpty())
        return;
    Identity absent;
    absent.Absent = true;
    const QString key = keyOf(path);
    const QMutexLocker locked(&seenLock());
    seenFiles().insert(key, absent);
}

void NoteFileAsSeen(const QString& path)
{
    if (path.isEmpty())
        return;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat info;
    if (fd < 0) {
        if (::stat(QFile::encodeName(path).constData(), &info) == 0)
            NoteFileAsSeen(path, info);
        return;
    }
    if (::fstat(fd, &info) == 0)
        NoteFileAsSeen(path, info, ChecksumOfFile(fd, info));
    ::close(fd);
}

QStringList ChangedSinceSeen(const QStringList& paths)
{
    QStringList changed;
    for (const QString& path : paths) {
        if (path.isEmpty())
            continue;
        struct stat info;
        if (::stat(QFile::encodeName(path).constData(), &info) != 0)
            continue;   // deleted since: nothing on the disk is lost by writing it
        if (changed.contains(path))
            continue;
        const QString key = keyOf(path);
        Identity seen;
        {
            const QMutexLocker locked(&seenLock());
            const auto found = seenFiles().constFind(key);
            if (found == seenFiles().constEnd())
                continue;   // never read or written here
            seen = *found;
        }
        const Identity now = identityOf(info);
        if (seen.SameInode(now) && !seen.Recent)
            continue;
        if (!seen.SameFile(now)) {
            changed << path;   // replaced, resized, or its time moved: no need to read it
            continue;
        }
        // Only the inode's time moved (its permissions or owner changed, or
        // its contents were written in place and the time put back), or it
        // moved too shortly before the note to be trusted: the contents tell.
        if (!seen.Checksum) {
            if (!seen.SameInode(now))
                changed << path;
            continue;
        }
        const std::optional<quint64> sum = checksumOfPath(path, now);
        if (sum != seen.Checksum) {
            changed << path;
            continue;
        }
        struct stat again;
        if (::stat(QFile::encodeName(path).constData(), &again) == 0 && identityOf(again).SameInode(now))
            NoteFileAsSeen(path, again, sum);
    }
    return changed;
}

bool AgreeToWriteOverChanges(const QStringList& paths)
{
    // Only the program's own working files (caches) are written away from the
    // window's thread, where no question can be shown: they are rewritten.
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return true;
    const QStringList changed = ChangedSinceSeen(paths);
    if (changed.isEmpty())
        return true;
    QStringList shown;
    for (const QString& path : changed)
        shown << ShownName(QDir::toNativeSeparators(path));
    // The whole path: a library or a range lies elsewhere than the chart.
    const QString text =
        changed.size() == 1
            ? shown.first() + QStringLiteral(" has changed on disk since it was opened or saved here: another program "
                                             "changed or replaced it.\n\nDo you want to replace it, losing those changes?")
            : QStringLiteral("These files have changed on disk since they were opened or saved here: another program "
                             "changed or replaced them.\n\n") +
                  shown.join(QLatin1Char('\n')) +
                  QStringLiteral("\n\nDo you want to replace them, losing those changes?");
    // Enter keeps the files as they are.
    if (MessageBox(text, QStringLiteral("File Changed on Disk"), MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES)
        return false;
    for (const QString& path : changed)
        NoteFileAsSeen(path);
    return true;
}

QString KeptChangedFileReason()
{
    return QStringLiteral("It has changed on disk since it was opened or saved here, and is kept as it is.");
}

} // namespace platform
