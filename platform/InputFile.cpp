#include "platform/InputFile.h"
#include "platform/FileIdentity.h"
#include "platform/SaveName.h"

#include <QDir>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace platform {

namespace {

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

// What a file that is not a regular one is, for the messages.
QString notRegular(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("it is not a regular file (a folder)");
    if (S_ISFIFO(mode))
        return QStringLiteral("it is not a regular file (a pipe)");
    if (S_ISSOCK(mode))
        return QStringLiteral("it is not a regular file (a socket)");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("it is not a regular file (a device)");
    return QStringLiteral("it is not a regular file");
}

}   // namespace

bool IsSystemFile(const QString& path)
{
    struct statfs place;
    if (path.isEmpty() || ::statfs(native(path).constData(), &place) != 0)
        return false;
    switch (static_cast<unsigned long>(place.f_type)) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case SELINUX_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case BPF_FS_MAGIC:
    case PSTOREFS_MAGIC:
    case EFIVARFS_MAGIC:
        return true;
    default:
        return false;
    }
}

PathKind KindOfPath(const QString& path)
{
    struct stat info;
    if (path.isEmpty() || ::stat(native(path).constData(), &info) != 0)
        return PathKind::Missing;
    return S_ISREG(info.st_mode) ? PathKind::RegularFile : PathKind::NotRegularFile;
}

QString NotRegularKindText(const QString& path)
{
    struct stat info;
    if (path.isEmpty() || ::stat(native(path).constData(), &info) != 0)
        return QStringLiteral("it is not a regular file");
    if (S_ISREG(info.st_mode) && IsSystemFile(path))
        return QStringLiteral("it is not a regular file (a file of the system)");
    return notRegular(info.st_mode);
}

QString NotRegularFileText(const QString& path)
{
    // Named bare, as the picture messages name their files.
    return "The file " + ShownName(QDir::toNativeSeparators(path)) + " could not be read: " + NotRegularKindText(path) +
           ".";
}

InputFile::InputFile(const QString& path)
{
    struct stat info;
    if (path.isEmpty() || ::stat(native(path).constData(), &info) != 0) {
        problem_ = QString::fromLocal8Bit(std::strerror(path.isEmpty() ? ENOENT : errno));
        return;
    }
    kind_ = S_ISREG(info.st_mode) ? PathKind::RegularFile : PathKind::NotRegularFile;
    if (kind_ != PathKind::RegularFile) {
        problem_ = notRegular(info.st_mode);
        return;
    }
    // The name may have been given to a pipe since it was looked at: opened
    // without waiting, and looked at again through what was opened.
    const int fd = ::open(native(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        problem_ = QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        kind_ = PathKind::NotRegularFile;
        problem_ = notRegular(info.st_mode);
        ::close(fd);
        return;
    }
    // Left without waiting: a regular file of the system's (/proc/kmsg) may
    // have nothing to give yet and would hold its reader until it has; read
    // so, it says so at once (a file on a disk reads as ever).
    if (!file_.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        problem_ = file_.errorString();
        ::close(fd);
        return;
    }
    // The file as read: a later save over it asks first if it changes.
    NoteFileAsSeen(path, info);
    path_ = path;
    contentsNoted_ = ContentsKnown(path, info);
}

InputFile::~InputFile()
{
    // Read in parts, mapped or by a decoder: its contents are known by
    // reading them once more, while the file is open (from the cache, fast).
    if (!IsOpen() || contentsNoted_)
        return;
    struct stat info;
    if (::fstat(file_.handle(), &info) == 0 && !ContentsKnown(path_, info))
        NoteFileAsSeen(path_, info, ChecksumOfFile(file_.handle(), info));
}

std::optional<QByteArray> InputFile::ReadAll(qint64 maxBytes)
{
    if (!IsOpen())
        return std::nullopt;
    file_.seek(0);
    // The size is only a hint: the file may grow while it is read.
    QByteArray data;
    data.reserve(qsizetype(std::clamp<qint64>(file_.size(), 0, maxBytes) + 1));
    struct stat before;
    const bool known = ::fstat(file_.handle(), &before) == 0;
    char buffer[1 << 16];
    for (;;) {
        const qint64 wanted = std::min<qint64>(sizeof buffer, maxBytes + 1 - data.size());
        if (wanted <= 0)
            break;
        errno = 0;
        const qint64 got = file_.read(buffer, wanted);
        if (got < 0) {
            problem_ = errno == EAGAIN ? QStringLiteral("it has nothing to read yet (a file of the system that waits)")
                                       : file_.errorString();
            return std::nullopt;
        }
        if (got == 0)
            break;
        data.append(buffer, qsizetype(got));
    }
    tooLarge_ = data.size() > maxBytes;
    if (tooLarge_) {
        problem_ = QString("it is larger than %1 bytes").arg(maxBytes);
        return std::nullopt;
    }
    // The contents as read, when the file stayed as it was while they were.
    struct stat after;
    if (known && ::fstat(file_.handle(), &after) == 0 && after.st_size == data.size() &&
        after.st_ctim.tv_sec == before.st_ctim.tv_sec && after.st_ctim.tv_nsec == before.st_ctim.tv_nsec) {
        ContentChecksum sum;
        sum.Add(data.constData(), data.size());
        NoteFileAsSeen(path_, after, sum.Value());
        contentsNoted_ = true;
    }
    return data;
}

}   // namespace platform
