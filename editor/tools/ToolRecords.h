#pragma once
// Small helpers of the tools that add objects to the picture.
#include "common/ChartRecords.h"
#include "platform/Bitmap.h"
#include <QPoint>
#include <cstdint>
#include <string>
#include <utility>

namespace toolrecords {

inline std::string Num(int32_t value)
{
    return std::to_string(value);
}

// A new display entry of object `id`, visible and not selected.
inline displaylist NewEntry(int32_t id, int32_t kind, std::string name = {})
{
    displaylist entry;
    entry.ItemNumber = id;
    entry.DisplayType = kind;
    entry.UndoName = std::move(name);
    return entry;
}

inline bool OnPicture(const platform::Bitmap& picture, QPoint cell)
{
    return cell.x() >= 0 && cell.y() >= 0 && cell.x() < picture.Width() && cell.y() < picture.Height();
}

} // namespace toolrecords
