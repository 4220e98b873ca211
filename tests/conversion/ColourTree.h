#pragma once
// The k-d tree over thread colours that finds a conversion's nearest colour.
#include <cstdint>
#include <limits>
#include <vector>

// A k-d tree over colours that answers exactly what a linear search from the
// front of a list answers: the point of least rank and, among points of equal
// rank, the one with the least index. The rank is a non-decreasing function of
// the weighted squared distance S = wr*dr^2 + wg*dg^2 + wb*db^2 (weights >= 0),
// so truncations that make different distances rank alike are honoured.
class ColourTree {
public:
    struct Point {
        int32_t Red = 0, Green = 0, Blue = 0;
        int32_t Index = 0;
    };
    struct Weights {
        int64_t Red = 1, Green = 1, Blue = 1;
    };

    ColourTree() = default;
    explicit ColourTree(std::vector<Point> points);

    // Improves (bestRank, bestIndex), which name the point to beat on entry
    // (NoRank and NoIndex when there is none): only a point of smaller rank,
    // or of equal rank and smaller index, replaces it.
    template <class Rank>
    void Nearest(int32_t r, int32_t g, int32_t b, const Weights& w, Rank rank,
                 int64_t& bestRank, int32_t& bestIndex) const;

    static constexpr int64_t NoRank = std::numeric_limits<int64_t>::max();
    static constexpr int32_t NoIndex = std::numeric_limits<int32_t>::max();

private:
    struct Node {
        int32_t Lo[3], Hi[3];   // bounding box of the node's points
        int32_t MinIndex;       // least index among them
        int32_t Begin, End;     // leaf: its points; inner: End == Begin
        int32_t Left, Right;    // children (inner nodes)
        int32_t Axis, Split;    // points with component < Split went left
    };
    int32_t build(std::vector<Point>& pts, int32_t begin, int32_t end);

    std::vector<Node> nodes_;
    std::vector<int32_t> red_, green_, blue_, index_;
};

template <class Rank>
void ColourTree::Nearest(int32_t r, int32_t g, int32_t b, const Weights& w, Rank rank,
                         int64_t& bestRank, int32_t& bestIndex) const
{
    if (nodes_.empty())
        return;
    const int32_t q[3] = {r, g, b};
    const int64_t wt[3] = {w.Red, w.Green, w.Blue};
    // Every split narrows one component's range, so the depth stays below 3 * 256.
    int32_t stack[3 * 256 + 2];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const Node& n = nodes_[stack[--top]];
        int64_t lower = 0;
        for (int c = 0; c < 3; ++c) {
            const int64_t gap = q[c] < n.Lo[c] ? n.Lo[c] - q[c] : (q[c] > n.Hi[c] ? q[c] - n.Hi[c] : 0);
            lower += wt[c] * gap * gap;
        }
        const int64_t lowerRank = rank(lower);
        if (lowerRank > bestRank || (lowerRank == bestRank && n.MinIndex >= bestIndex))
            continue;
        if (n.Left < 0) {
            for (int32_t i = n.Begin; i < n.End; ++i) {
                const int64_t dr = r - red_[i], dg = g - green_[i], db = b - blue_[i];
                const int64_t k = rank(wt[0] * dr * dr + wt[1] * dg * dg + wt[2] * db * db);
                if (k < bestRank || (k == bestRank && index_[i] < bestIndex)) {
                    bestRank = k;
                    bestIndex = index_[i];
                }
            }
            continue;
        }
        // The child on the query's side is searched first (pushed last).
        if (q[n.Axis] < n.Split) {
            stack[top++] = n.Right;
            stack[top++] = n.Left;
        } else {
            stack[top++] = n.Left;
            stack[top++] = n.Right;
        }
    }
}
