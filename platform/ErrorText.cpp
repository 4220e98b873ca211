#include "platform/ErrorText.h"
#include "platform/Ansi.h"
#include "platform/Bitmap.h"
#include "platform/MemoryAccount.h"
#include <QFile>
#include <algorithm>
#include <limits>
#include <sys/resource.h>
#include <vector>
#include <QStringDecoder>
#include <new>

namespace platform {

QString OutOfMemoryText()
{
    return QStringLiteral("There is not enough memory for this command, so it was stopped and what it had "
                          "built was freed. Close other windows or programs, or make the chart smaller or "
                          "of fewer colours, and try again.");
}

namespace {

// The number a line of a /proc file gives after `key` (in kB there), or -1.
int64_t ProcNumber(const char* path, const QByteArray& key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// A number a control group's file holds, or -1 where it holds none ("max").
int64_t GroupNumber(const QString& path)
{
    QFile file(path);
    bool ok = false;
    const int64_t n = file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong(&ok) : 0;
    return ok ? n : -1;
}

// What limits the memory the system gives the program, where it can be
// told: the user's limit on the process (ulimit -v), the limit of its group
// of processes (a systemd slice, a container), else what the system has
// left. The tightest of them, in words; empty where none can be read.
// What the system leaves the program: how much, in words, and how much of
// it a picture or the key made now may take.
struct Room {
    int64_t Left;
    QString Text;
    int64_t ForPictures;
};

Room WhatTheSystemGives()
{
    std::vector<Room> rooms;
    rlimit space{};
    const int64_t inUse = ProcNumber("/proc/self/status", "VmSize:") * 1024;
    if (getrlimit(RLIMIT_AS, &space) == 0 && space.rlim_cur != RLIM_INFINITY && inUse > 0)
        rooms.push_back({int64_t(space.rlim_cur) - inUse,
                         QString("it may take %1 MB in all, and holds %2 MB").arg(int64_t(space.rlim_cur) >> 20).arg(inUse >> 20),
                         AddressSpaceLeft()});
    QFile groups("/proc/self/cgroup");
    if (groups.open(QIODevice::ReadOnly))
        for (const QByteArray& line : groups.readAll().split('\n')) {
            int64_t most = -1, held = -1;
            if (line.startsWith("0::")) {
                const QString folder = "/sys/fs/cgroup" + QString::fromUtf8(line.mid(3));
                most = GroupNumber(folder + "/memory.max");
                held = GroupNumber(folder + "/memory.current");
            } else if (const int at = line.indexOf(":memory:"); at >= 0) {
                const QString folder = "/sys/fs/cgroup/memory" + QString::fromUtf8(line.mid(at + 8));
                most = GroupNumber(folder + "/memory.limit_in_bytes");
                held = GroupNumber(folder + "/memory.usage_in_bytes");
            }
            // (A group without a limit tells one beyond any memory.)
            if (most > 0 && held >= 0 && most < (int64_t(1) << 50))
                rooms.push_back({most - held,
                                 QString("the programs of its group may take %1 MB, and hold %2 MB")
                                     .arg(most >> 20)
                                     .arg(held >> 20),
                                 most - held});
        }
    if (const int64_t available = ProcNumber("/proc/meminfo", "MemAvailable:"); available >= 0)
        rooms.push_back({available * 1024, QString("the system has %1 MB left for programs").arg(available >> 10),
                         available * 1024});
    if (rooms.empty())
        return {std::numeric_limits<int64_t>::max(), QString(), std::numeric_limits<int64_t>::max()};
    return *std::min_element(rooms.begin(), rooms.end(),
                             [](const Room& a, const Room& b) { return a.Left < b.Left; });
}

} // namespace

namespace {

const QString TryAgain = QStringLiteral(
    "Close other windows or programs, or make the chart smaller or of fewer colours, and try again.");

QString MemoryRefusedText(int64_t needed, const QString& stopped)
{
    // Made as the user is told, after the command gave up what it had
    // begun: what is held then.
    const int64_t held = MemoryHeld();
    // The chart's account may have room where the system has none: what the
    // system gives is told beside it, so the figures show why, and the
    // pictures' share is no more than what they hold and the system leaves.
    const Room system = WhatTheSystemGives();
    const int64_t share = std::min(PictureMemoryBudget, held + std::max<int64_t>(system.ForPictures, 0));
    // Where nothing is held (the command gave the chart up), there is nothing to count.
    const QString pictures = held >> 20 == 0 ? QString()
                                             : QString(" The chart's pictures and key hold %1 MB of the %2 MB they "
                                                       "may take.")
                                                   .arg(held >> 20)
                                                   .arg(share >> 20);
    return QString("This command needs %1 MB more memory than the system gives the program now%2.%3 %4 %5")
        .arg(std::max<int64_t>(needed + (int64_t(1) << 20) - 1, 0) >> 20)
        .arg(system.Text.isEmpty() ? QString() : " (" + system.Text + ")")
        .arg(pictures, stopped, TryAgain);
}

} // namespace

QString MemoryRefusedText(int64_t needed)
{
    return MemoryRefusedText(needed, "The command was stopped, and what it had begun was given up.");
}

QString ErrorText(const std::exception& error, const QString& stopped)
{
    if (const auto* refused = dynamic_cast<const MemoryRefused*>(&error))
        return MemoryRefusedText(refused->Needed(), stopped);
    if (dynamic_cast<const std::bad_alloc*>(&error))
        return "There is not enough memory for this command. " + stopped + " " + TryAgain;
    return ErrorText(error);
}

QString ErrorText(const std::exception& error)
{
    if (const auto* refused = dynamic_cast<const MemoryRefused*>(&error))
        return MemoryRefusedText(refused->Needed());
    if (dynamic_cast<const std::bad_alloc*>(&error))
        return OutOfMemoryText();
    const QByteArray bytes(error.what());
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return FromAnsi(std::string(error.what()));
}

}   // namespace platform
