/*
 * Runs the system's mount and umount commands on the temporary folder, with mounted_ recording
 * whether there is a mount to undo.
 */
#include "SmallDisk.h"

#include <QFile>
#include <QProcess>
#include <fcntl.h>
#include <string>
#include <unistd.h>

SmallDisk::SmallDisk()
{
    mounted_ = ::geteuid() == 0 && dir_.isValid() &&
               QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=64k", "tmpfs", dir_.path()}) == 0;
}

SmallDisk::~SmallDisk()
{
    // Runs before dir_ is destroyed, so the unmount comes before QTemporaryDir removes the folder.
    if (mounted_)
        QProcess::execute("umount", {dir_.path()});
}

void SmallDisk::Fill() const
{
    const int fd = ::open(QFile::encodeName(file("filler")).constData(), O_WRONLY | O_CREAT, 0644);
    if (fd < 0)
        return;
    const std::string block(512, 'x');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    // Single bytes take whatever remainder is too small for a whole block.
    const char one = 'x';
    while (::write(fd, &one, 1) > 0) {
    }
    ::close(fd);
}

bool SmallDisk::MakeReadOnly() const
{
    return QProcess::execute("mount", {"-o", "remount,ro", dir_.path()}) == 0;
}
