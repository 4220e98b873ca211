/*
 * Calculates where a pointer position ends up when it is held to a line, an axis, a square or the
 * snap grid. The functions keep no state and return a new point, leaving it to the caller when to
 * apply them.
 */
#include "editor/tools/ToolConstraints.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>

QPoint ConstrainToLine(QPoint cell, QPoint anchor)
{
    if (std::abs(cell.y() - anchor.y()) < std::abs(cell.x() - anchor.x()))
        return QPoint(cell.x(), anchor.y());
    return QPoint(anchor.x(), cell.y());
}

QPoint ConstrainToAxisMove(QPoint cell, QPoint anchor)
{
    if (std::abs(cell.y() - anchor.y()) <= std::abs(cell.x() - anchor.x()))
        return QPoint(cell.x(), anchor.y());
    return QPoint(anchor.x(), cell.y());
}

QPoint ConstrainToSquare(QPoint cell, QPoint anchor, int32_t width, int32_t height)
{
    const int32_t side = std::min(std::abs(cell.x() - anchor.x()), std::abs(cell.y() - anchor.y()));
    // Anchor (10, 10) and pointer (4, 13) give side 3 and the corner (7, 13).
    const int32_t x = cell.x() < anchor.x() ? anchor.x() - side : anchor.x() + side;
    const int32_t y = cell.y() < anchor.y() ? anchor.y() - side : anchor.y() + side;
    // The inner max keeps the upper bound from dropping below 0, for which std::clamp is
    // undefined.
    return QPoint(std::clamp(x, 0, std::max(width, 0)), std::clamp(y, 0, std::max(height, 0)));
}

QPointF ConstrainToStitchLine(QPointF point, QPointF anchor)
{
    if (std::abs(anchor.x() - point.x()) > std::abs(anchor.y() - point.y()))
        return QPointF(point.x(), anchor.y());
    return QPointF(anchor.x(), point.y());
}

double ToolSnapStep(int32_t snapInterval)
{
    return snapInterval == 1 ? 0.5 : snapInterval == 2 ? 1.0 : 0.25;
}

double SnapToGrid(double value, int32_t snapInterval)
{
    const double step = ToolSnapStep(snapInterval);
    // With step 0.5, 1.3 becomes 1.55 / 0.5 = 3.1, cut to 3, which gives 1.5.
    return step * std::trunc((value + step / 2) / step);
}

QPointF SnapToGrid(QPointF point, int32_t snapInterval)
{
    return QPointF(SnapToGrid(point.x(), snapInterval), SnapToGrid(point.y(), snapInterval));
}

double RoundToQuarter(double value)
{
    return std::trunc(4 * value + 0.5) / 4;
}
