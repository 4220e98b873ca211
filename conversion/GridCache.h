#pragma once
// The grids of the colour cube kept between sessions, one file a set of
// colours and weights in UserCacheFolder(): a range's first conversion in a
// session reads its grid instead of finding it again. A file is used only
// when it is whole, unchanged since it was written and made for the very
// colours and weights asked for (ColourGrid::Restore checks them all);
// anything else is found afresh and written over it. A range whose colours
// change has a grid of its own; the least recently used files beyond a few
// are removed.
#include "conversion/ColourGrid.h"
#include <QString>
#include <memory>
#include <vector>

namespace gridcache {

// The folder of the kept grids: <UserCacheFolder()>/grids, or the one a
// FolderGiven on the calling thread names.
QString Folder();
// Names the folder of the kept grids for the calling thread while it lives:
// a thread of its own is given the folder its starter read (the user's
// folders come from the environment, which only the main thread reads).
class FolderGiven {
public:
    explicit FolderGiven(QString folder);
    ~FolderGiven();
    FolderGiven(const FolderGiven&) = delete;
    FolderGiven& operator=(const FolderGiven&) = delete;

private:
    QString folder_;
};
// The file of these colours' and weights' grid.
QString FileOf(const std::vector<int32_t>& red, const std::vector<int32_t>& green, const std::vector<int32_t>& blue,
               const ColourGrid::Weights& weights);
// The kept grid of these colours and weights, null when none can be used.
std::unique_ptr<ColourGrid> Find(const std::vector<int32_t>& red, const std::vector<int32_t>& green,
                                 const std::vector<int32_t>& blue, const ColourGrid::Weights& weights);
// Keeps a found grid (ColourGrid::Complete) in `folder`, written whole or
// not at all; a folder that refuses the write, or is no longer there, leaves
// the grid unkept, which only costs time in the next session. (A grid found
// on another thread is kept in the folder of the moment it was asked for,
// made then.)
void Keep(const ColourGrid& grid, const std::vector<int32_t>& red, const std::vector<int32_t>& green,
          const std::vector<int32_t>& blue, const ColourGrid::Weights& weights, const QString& folder = Folder());

// Grids of fewer colours are found a block at a time as the searches reach
// them, quicker than read, and not kept.
inline constexpr size_t KeptFromColours = 256;
// The most files kept.
inline constexpr int KeptFiles = 24;

} // namespace gridcache
