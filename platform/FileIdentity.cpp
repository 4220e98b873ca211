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
#include <sys/stat.h>

namespace platform {

namespace {

struct Identity {
    unsigned long long Device = 0, Inode = 0;
    long long Size = 0, Seconds = 0, Nanoseconds = 0;
    bool Absent = false;   // looked for and not there
    bool operator==(const Identity&) const = default;
};

Identity identityOf(const struct stat& info)
{
    return {static_cast<unsigned long long>(info.st_dev), static_cast<unsigned long long>(info.st_ino),
            static_cast<long long>(info.st_size), static_cast<long long>(info.st_mtim.tv_sec),
            static_cast<long long>(info.st_mtim.tv_nsec)};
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

void NoteFileAsSeen(const QString& path, const struct stat& info)
{
    if (path.isEmpty())
        return;
    const QString key = keyOf(path);
    const QMutexLocker locked(&seenLock());
    seenFiles().insert(key, identityOf(info));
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
    struct stat info;
    if (!path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &info) == 0)
        NoteFileAsSeen(path, info);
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
        const QString key = keyOf(path);
        const QMutexLocker locked(&seenLock());
        const auto seen = seenFiles().constFind(key);
        if (seen != seenFiles().constEnd() && !(*seen == identityOf(info)) && !changed.contains(path))
            changed << path;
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
