#include "conversion/GridCache.h"
#include "platform/AppFolder.h"
#include "platform/InputFile.h"
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>
#include <sys/mman.h>

namespace gridcache {
namespace {
// Far past the largest grid of a shipped range and its blends: a larger file
// is no grid of this program's.
constexpr qint64 LargestFile = qint64(256) << 20;
} // namespace

QString Folder() { return platform::UserCacheFolder() + QStringLiteral("/grids"); }

namespace {
QString FileIn(const QString& folder, const std::vector<int32_t>& red, const std::vector<int32_t>& green,
               const std::vector<int32_t>& blue, const ColourGrid::Weights& weights)
{
    return folder + QStringLiteral("/grid-%1.bin")
                        .arg(qulonglong(ColourGrid::KeyOf(red, green, blue, weights)), 16, 16, QLatin1Char('0'));
}
} // namespace

QString FileOf(const std::vector<int32_t>& red, const std::vector<int32_t>& green, const std::vector<int32_t>& blue,
               const ColourGrid::Weights& weights)
{
    return FileIn(Folder(), red, green, blue, weights);
}

std::unique_ptr<ColourGrid> Find(const std::vector<int32_t>& red, const std::vector<int32_t>& green,
                                 const std::vector<int32_t>& blue, const ColourGrid::Weights& weights)
{
    const QString path = FileOf(red, green, blue, weights);
    platform::InputFile file(path);
    if (!file.IsOpen())
        return nullptr;
    // No save of the program's asks after it: closing it reads nothing more.
    file.LeaveContentsUnnoted();
    const qint64 size = file.Size();
    if (size <= 0 || size > LargestFile)
        return nullptr;
    // Mapped, not read: the grid reads its cells and lists where the
    // system holds the file's pages, mapped all at once, where a copy
    // would make megabytes of fresh pages, each a fault at its first touch
    // (the most of a session's first conversion on a machine where faults
    // are dear). The mapping is private and read-only; the program
    // replaces a kept file only by renaming another over it, which leaves
    // the mapped one whole. (Like a picture mapped while it is decoded, a
    // file cut short in place by another program meanwhile would end the
    // program.)
    void* const at = ::mmap(nullptr, size_t(size), PROT_READ, MAP_PRIVATE | MAP_POPULATE, file.File().handle(), 0);
    if (at == MAP_FAILED)
        return nullptr;
    const std::shared_ptr<const void> mapping(at, [size](const void* p) { ::munmap(const_cast<void*>(p), size_t(size)); });
    std::unique_ptr<ColourGrid> grid = ColourGrid::Restore(
        mapping, std::string_view(static_cast<const char*>(at), size_t(size)), red, green, blue, weights);
    // Used now: the last of the files to be removed.
    if (grid)
        file.File().setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
    return grid;
}

void Keep(const ColourGrid& grid, const std::vector<int32_t>& red, const std::vector<int32_t>& green,
          const std::vector<int32_t>& blue, const ColourGrid::Weights& weights, const QString& folder)
{
    // Made when the grid was asked for: one removed since (a temporary
    // home gone) is not made again.
    if (!QDir(folder).exists())
        return;
    const std::string bytes = grid.Serialise();
    if (qint64(bytes.size()) > LargestFile)
        return;
    // Written under a temporary name and renamed: a session that reads it
    // meanwhile, or a write cut short, never meets half a file. The rename
    // replaces whatever stands under the grid's name, a link included, and
    // never writes where a link points: the cache is no road to another file.
    QTemporaryFile file(folder + QStringLiteral("/.writing-XXXXXX"));
    if (!file.open() || file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()) || !file.flush())
        return;
    const QString target = FileIn(folder, red, green, blue, weights);
    if (std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(target).constData()) != 0)
        return;
    file.setAutoRemove(false);
    const QFileInfoList kept =
        QDir(folder).entryInfoList({QStringLiteral("grid-*")}, QDir::Files | QDir::Hidden, QDir::Time);
    for (qsizetype i = KeptFiles; i < kept.size(); ++i)
        QFile::remove(kept[i].filePath());
}

} // namespace gridcache
