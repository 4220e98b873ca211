#include "conversion/GridCache.h"
#include "platform/AppFolder.h"
#include "platform/InputFile.h"
#include "platform/MemoryAccount.h"
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>
#include <cstdlib>

namespace gridcache {
namespace {
// Far past the largest grid of a shipped range and its blends: a larger file
// is no grid of this program's.
constexpr qint64 LargestFile = qint64(256) << 20;
} // namespace

namespace {
thread_local const QString* givenFolder = nullptr;
} // namespace

QString Folder() { return givenFolder ? *givenFolder : platform::UserCacheFolder() + QStringLiteral("/grids"); }

FolderGiven::FolderGiven(QString folder) : folder_(std::move(folder)) { givenFolder = &folder_; }
FolderGiven::~FolderGiven() { givenFolder = nullptr; }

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
    // Read into memory of the program's own, its pages made present in one
    // call where a fault at each fresh page's first touch would be the most
    // of a session's first conversion on a machine where faults are dear;
    // the grid then reads its cells and lists there, nothing copied again.
    // Not mapped: another program writing over a kept file or cutting it
    // short in place while the grid is in use would hand the conversion
    // cells never checked, or end the program by a signal.
    void* const at = std::malloc(size_t(size));
    if (!at)
        return nullptr;
    const std::shared_ptr<const void> owner(at, [](const void* p) { std::free(const_cast<void*>(p)); });
    platform::MakePagesPresent(at, size_t(size));
    char* const into = static_cast<char*>(at);
    qint64 got = 0;
    while (got < size) {
        const qint64 n = file.File().read(into + got, size - got);
        if (n <= 0)
            return nullptr;   // cut short or unreadable: built again
        got += n;
    }
    std::unique_ptr<ColourGrid> grid =
        ColourGrid::Restore(owner, std::string_view(into, size_t(size)), red, green, blue, weights);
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
