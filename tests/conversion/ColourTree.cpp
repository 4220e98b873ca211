/*
 * Builds a k-d tree over a list of colours by recursive splitting. The constructor passes its
 * by-value points to build, which reorders them in place so that each leaf owns one unbroken run,
 * and only then copies them into the component arrays. Leaves refer to points by position, so the
 * arrays must follow that final order.
 */
#include "tests/conversion/ColourTree.h"
#include <algorithm>

namespace {
constexpr int32_t LeafSize = 8;

int32_t component(const ColourTree::Point& p, int axis)
{
    return axis == 0 ? p.Red : (axis == 1 ? p.Green : p.Blue);
}
} // namespace

ColourTree::ColourTree(std::vector<Point> points)
{
    if (points.empty())
        return;
    nodes_.reserve(2 * points.size() / LeafSize + 2);
    build(points, 0, static_cast<int32_t>(points.size()));
    red_.reserve(points.size());
    for (const Point& p : points) {
        red_.push_back(p.Red);
        green_.push_back(p.Green);
        blue_.push_back(p.Blue);
        index_.push_back(p.Index);
    }
}

int32_t ColourTree::build(std::vector<Point>& pts, int32_t begin, int32_t end)
{
    // The slot is taken before the children are built, so the root is node 0, where Nearest
    // starts. Recursive calls push to nodes_ and may move its elements, hence the local n, stored
    // by id at the end.
    const int32_t id = static_cast<int32_t>(nodes_.size());
    nodes_.push_back({});
    Node n{};
    for (int c = 0; c < 3; ++c) {
        n.Lo[c] = std::numeric_limits<int32_t>::max();
        n.Hi[c] = std::numeric_limits<int32_t>::min();
    }
    n.MinIndex = NoIndex;
    for (int32_t i = begin; i < end; ++i) {
        for (int c = 0; c < 3; ++c) {
            n.Lo[c] = std::min(n.Lo[c], component(pts[i], c));
            n.Hi[c] = std::max(n.Hi[c], component(pts[i], c));
        }
        n.MinIndex = std::min(n.MinIndex, pts[i].Index);
    }
    n.Begin = begin;
    n.End = end;
    n.Left = n.Right = -1;
    n.Axis = 0;
    n.Split = 0;
    int axis = 0;
    for (int c = 1; c < 3; ++c)
        if (n.Hi[c] - n.Lo[c] > n.Hi[axis] - n.Lo[axis])
            axis = c;
    // Split only where the chosen component actually separates the points,
    // so that every point left of Split is below it and none right of it is.
    if (end - begin > LeafSize && n.Hi[axis] > n.Lo[axis]) {
        const int32_t mid = begin + (end - begin) / 2;
        std::nth_element(pts.begin() + begin, pts.begin() + mid, pts.begin() + end,
                         [axis](const Point& a, const Point& b) { return component(a, axis) < component(b, axis); });
        int32_t split = component(pts[mid], axis);
        // A median equal to the minimum would leave the left side empty. In a range of 10 to 12
        // with median 10, the split becomes 11: tens go left, and Hi above Lo keeps the right side
        // filled.
        if (split == n.Lo[axis])
            ++split;
        const auto middle = std::partition(pts.begin() + begin, pts.begin() + end,
                                           [axis, split](const Point& p) { return component(p, axis) < split; });
        const int32_t cut = static_cast<int32_t>(middle - pts.begin());
        n.Axis = axis;
        n.Split = split;
        n.Left = build(pts, begin, cut);
        n.Right = build(pts, cut, end);
    }
    nodes_[id] = n;
    return id;
}
