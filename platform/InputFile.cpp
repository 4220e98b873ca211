#include "platform/InputFile.h"
#include "platform/FileIdentity.h"
#include "platform/SaveName.h"

#include <QCoreApplication>
#include <QDir>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <sys/stat.h>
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

// What looking at and opening a file found.
struct Opening {
    int Error = 0;   // of the look or the open
    bool Found = false;
    int Fd = -1;     // a regular file's, opened
    struct stat Info {};
};

// The name may be given to a pipe between the look and the open: it is
// opened without waiting, and looked at again through what was opened.
Opening openNow(const QByteArray& name)
{
    Opening o;
    if (::stat(name.constData(), &o.Info) != 0) {
        o.Error = errno;
        return o;
    }
    o.Found = true;
    if (!S_ISREG(o.Info.st_mode))
        return o;
    o.Fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (o.Fd < 0)
        o.Error = errno;
    else if (::fstat(o.Fd, &o.Info) != 0)
        o.Info.st_mode = 0;   // taken for no regular file
    return o;
}

std::atomic<int> answerWaitMs{0};

std::mutex& stepLock()
{
    static std::mutex lock;
    return lock;
}

std::function<void(const QString&)>& openStep()
{
    static std::function<void(const QString&)> step;
    return step;
}

// An open under way on its own thread, shared by it and the one waiting.
struct PendingOpen {
    QString Path;
    std::mutex Lock;
    std::condition_variable Done;
    bool Finished = false, Abandoned = false;
    Opening Result;
};

void* openOnThread(void* arg)
{
    const std::unique_ptr<std::shared_ptr<PendingOpen>> held(static_cast<std::shared_ptr<PendingOpen>*>(arg));
    const std::shared_ptr<PendingOpen> pending = *held;
    std::function<void(const QString&)> step;
    {
        const std::lock_guard<std::mutex> locked(stepLock());
        step = openStep();
    }
    if (step)
        step(pending->Path);
    Opening o = openNow(QFile::encodeName(pending->Path));
    const std::lock_guard<std::mutex> locked(pending->Lock);
    if (pending->Abandoned) {
        if (o.Fd >= 0)
            ::close(o.Fd);   // the reader gave up on it long ago
        return nullptr;
    }
    pending->Result = o;
    pending->Finished = true;
    pending->Done.notify_all();
    return nullptr;
}

// Opens `path` on a thread of its own and waits for it at most the answer
// time; no value when it did not answer. Where no thread can be made (the
// process near its limits) the file is opened here.
std::optional<Opening> openAnswering(const QString& path)
{
    auto pending = std::make_shared<PendingOpen>();
    pending->Path = path;
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_attr_setstacksize(&attributes, size_t(256) << 10);   // looks and opens only
    auto* arg = new std::shared_ptr<PendingOpen>(pending);
    pthread_t thread;
    const int made = pthread_create(&thread, &attributes, openOnThread, arg);
    pthread_attr_destroy(&attributes);
    if (made != 0) {
        delete arg;
        return openNow(QFile::encodeName(path));
    }
    using Clock = std::chrono::steady_clock;
    const int waitMs = answerWaitMs.load() > 0 ? answerWaitMs.load() : FileAnswerSeconds * 1000;
    const Clock::time_point start = Clock::now(), until = start + std::chrono::milliseconds(waitMs);
    // A file that takes its time lets the window be drawn meanwhile (no
    // input: nothing changes under the command that reads it).
    const QCoreApplication* app = QCoreApplication::instance();
    const bool window = app && QThread::currentThread() == app->thread();
    const Clock::time_point quietUntil = start + std::chrono::milliseconds(100);
    std::unique_lock<std::mutex> locked(pending->Lock);
    while (!pending->Finished) {
        const Clock::time_point now = Clock::now();
        if (now >= until) {
            pending->Abandoned = true;
            return std::nullopt;
        }
        if (!window || now < quietUntil) {
            pending->Done.wait_until(locked, window ? std::min(until, quietUntil) : until);
            continue;
        }
        locked.unlock();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
        locked.lock();
        pending->Done.wait_for(locked, std::chrono::milliseconds(50));
    }
    return pending->Result;
}

}   // namespace

void SetFileAnswerWaitForTests(int milliseconds)
{
    answerWaitMs = milliseconds;
}

void SetFileOpenStepForTests(std::function<void(const QString& path)> step)
{
    const std::lock_guard<std::mutex> locked(stepLock());
    openStep() = std::move(step);
}

PathKind KindOfPath(const QString& path)
{
    struct stat info;
    if (path.isEmpty() || ::stat(native(path).constData(), &info) != 0)
        return PathKind::Missing;
    return S_ISREG(info.st_mode) ? PathKind::RegularFile : PathKind::NotRegularFile;
}

QString NotRegularFileText(const QString& path)
{
    struct stat info;
    const QString what = path.isEmpty() || ::stat(native(path).constData(), &info) != 0
                             ? QStringLiteral("it is not a regular file")
                             : notRegular(info.st_mode);
    // Named bare, as the picture messages name their files.
    return "The file " + ShownName(QDir::toNativeSeparators(path)) + " could not be read: " + what + ".";
}

InputFile::InputFile(const QString& path)
{
    if (path.isEmpty()) {
        problem_ = QString::fromLocal8Bit(std::strerror(ENOENT));
        return;
    }
    const std::optional<Opening> opened = openAnswering(path);
    if (!opened) {
        kind_ = PathKind::NotAnswering;
        problem_ = QString("the disk or server that holds it did not answer within %1 seconds").arg(FileAnswerSeconds);
        return;
    }
    if (!opened->Found) {
        problem_ = QString::fromLocal8Bit(std::strerror(opened->Error));
        return;
    }
    const int fd = opened->Fd;
    struct stat info = opened->Info;
    kind_ = S_ISREG(info.st_mode) ? PathKind::RegularFile : PathKind::NotRegularFile;
    if (fd < 0 && kind_ != PathKind::RegularFile) {
        problem_ = notRegular(info.st_mode);
        return;
    }
    if (fd < 0) {
        problem_ = QString::fromLocal8Bit(std::strerror(opened->Error));
        return;
    }
    if (!S_ISREG(info.st_mode)) {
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
