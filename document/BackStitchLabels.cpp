#include "document/BackStitchLabels.h"
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace {

constexpr double MostCells = 1'000'000;

// The spots of the paper a box may stand at: a lattice over the paper with
// what it shows already marked, so that whether a box of a size is clear of
// that is found by a sum over the marked cells.
class PaperLattice {
public:
    PaperLattice(const SheetLabelRoom& room, double step) : room_(room), step_(step)
    {
        const QRectF& p = room.Paper;
        if (step <= 0 || p.width() <= 0 || p.height() <= 0)
            return;
        columns_ = int(std::floor(p.width() / step));
        rows_ = int(std::floor(p.height() / step));
        if (columns_ <= 0 || rows_ <= 0 || int64_t(columns_) * rows_ > 2 * MostCells) {
            columns_ = rows_ = 0;
            return;
        }
        std::vector<char> marked(size_t(columns_) * size_t(rows_), 0);
        const auto mark = [&](const QRectF& r) { ForEachCell(r, [&](size_t cell) { marked[cell] = 1; }); };
        const double g = room.Gap;
        mark(room.Grid.adjusted(-g, -g, g, g));
        for (const QRectF& t : room.Taken)
            mark(t.adjusted(-g, -g, g, g));
        // Sums over the rectangles from the lattice's corner.
        sums_.assign(size_t(columns_ + 1) * size_t(rows_ + 1), 0);
        for (int j = 0; j < rows_; ++j)
            for (int i = 0; i < columns_; ++i)
                sums_[At(i + 1, j + 1)] = marked[size_t(j) * size_t(columns_) + size_t(i)] + sums_[At(i, j + 1)] +
                                          sums_[At(i + 1, j)] - sums_[At(i, j)];
        taken_.assign(marked.size(), 0);
    }

    int Columns() const { return columns_; }
    int Rows() const { return rows_; }

    // The lattice spot (i, j) as a point of the paper.
    QPointF Spot(int i, int j) const { return room_.Paper.topLeft() + QPointF(i * step_, j * step_); }
    // The spot nearest a point.
    std::pair<int, int> Near(QPointF p) const
    {
        return {std::clamp(int(std::lround((p.x() - room_.Paper.left()) / step_)), 0, std::max(0, columns_ - 1)),
                std::clamp(int(std::lround((p.y() - room_.Paper.top()) / step_)), 0, std::max(0, rows_ - 1))};
    }

    // Whether a box `width` x `height` at spot (i, j) lies on the paper
    // clear of what it shows and of the boxes taken.
    bool Clear(int i, int j, double width, double height) const
    {
        const int w = int(std::ceil(width / step_)), h = int(std::ceil(height / step_));
        if (i < 0 || j < 0 || i + w > columns_ || j + h > rows_ ||
            sums_[At(i + w, j + h)] - sums_[At(i, j + h)] - sums_[At(i + w, j)] + sums_[At(i, j)] != 0)
            return false;
        for (int y = j; y < j + h; ++y)
            for (int x = i; x < i + w; ++x)
                if (taken_[size_t(y) * size_t(columns_) + size_t(x)])
                    return false;
        return true;
    }

    // A box written: no other box stands on the cells it covers.
    void Take(const QRectF& box)
    {
        ForEachCell(box, [&](size_t cell) { taken_[cell] = 1; });
    }

private:
    // Visits the cells whose inside the rectangle's inside overlaps.
    template <class Visit>
    void ForEachCell(const QRectF& r, Visit visit) const
    {
        const QRectF& p = room_.Paper;
        const int i1 = std::max(0, int(std::floor((r.left() - p.left()) / step_)));
        const int i2 = std::min(columns_ - 1, int(std::ceil((r.right() - p.left()) / step_)) - 1);
        const int j1 = std::max(0, int(std::floor((r.top() - p.top()) / step_)));
        const int j2 = std::min(rows_ - 1, int(std::ceil((r.bottom() - p.top()) / step_)) - 1);
        for (int j = j1; j <= j2; ++j)
            for (int i = i1; i <= i2; ++i)
                visit(size_t(j) * size_t(columns_) + size_t(i));
    }

    size_t At(int i, int j) const { return size_t(j) * size_t(columns_ + 1) + size_t(i); }
    const SheetLabelRoom& room_;
    double step_;
    int columns_ = 0, rows_ = 0;
    std::vector<int> sums_;
    std::vector<char> taken_;   // the cells of the boxes written
};

// The point of the box nearest p.
QPointF NearestInBox(QPointF p, const QRectF& box)
{
    return QPointF(std::clamp(p.x(), box.left(), box.right()), std::clamp(p.y(), box.top(), box.bottom()));
}

// Whether a leader lies along a line, its ink on the line's: it could not
// be told from it.
bool RunsAlong(const SheetLine& leader, const SheetLine& line)
{
    const QPointF d = leader.B - leader.A, e = line.B - line.A;
    const double length = std::hypot(d.x(), d.y()), other = std::hypot(e.x(), e.y());
    if (length <= 0 || other <= 0)
        return false;
    // Parallel within a degree or so, and near each other.
    if (std::abs(d.x() * e.y() - d.y() * e.x()) > 0.02 * length * other)
        return false;
    const double reach = leader.HalfPen + line.HalfPen;
    const double apart = std::min({DistanceToSegment(leader.A, line.A, line.B), DistanceToSegment(leader.B, line.A, line.B),
                                   DistanceToSegment(line.A, leader.A, leader.B), DistanceToSegment(line.B, leader.A, leader.B)});
    if (apart > reach)
        return false;
    // Side by side over more than the width of their inks.
    const QPointF u = d / length;
    const double a = QPointF::dotProduct(line.A - leader.A, u), b = QPointF::dotProduct(line.B - leader.A, u);
    const double overlap = std::min(length, std::max(a, b)) - std::max(0.0, std::min(a, b));
    return overlap > 2 * reach;
}

// Whether the segment's ink comes inside the box, a hair of rounding allowed.
bool RunsInto(const SheetLine& line, const QRectF& box)
{
    return line.Crosses(box.adjusted(0.01, 0.01, -0.01, -0.01));
}

} // namespace

std::vector<SheetLabelPlace> PlaceSheetLabels(const SheetLabelRoom& room, const std::vector<SheetLabel>& labels)
{
    std::vector<SheetLabelPlace> places(labels.size());
    const auto landed = [&](QPointF at) {
        return room.WholePixels ? QPointF(std::round(at.x()), std::round(at.y())) : at;
    };
    // Every box written, the labels and the list's lines, and the leaders drawn.
    std::vector<QRectF> placed;
    std::vector<SheetLine> leaders;

    // Beside the stitches, over cells without symbols, clear of every line.
    for (size_t i = 0; i < labels.size(); ++i) {
        const SheetLabel& l = labels[i];
        if (const std::optional<QPointF> at = PlaceBackStitchLabel(l.A, l.B, l.HalfPen, l.Width, l.Height,
                                                                   room.WholePixels, room.Cells, room.Lines, placed)) {
            places[i].Where = SheetLabelPlace::Beside;
            places[i].At = *at;
        }
    }

    double least = 0;
    for (const SheetLabel& l : labels)
        if (l.Height > 0)
            least = least > 0 ? std::min(least, l.Height) : l.Height;
    if (least <= 0)
        return places;
    // Spots half a label high apart, and a lattice of a million spots at most
    // (a page as large as a wall in a font of a few points).
    const double area = std::max(0.0, room.Paper.width()) * std::max(0.0, room.Paper.height());
    PaperLattice lattice(room, std::max(least / 2, std::sqrt(area / MostCells)));
    for (const QRectF& box : placed)
        lattice.Take(box);
    const auto clearOfOthers = [&](const QRectF& box) {
        return std::none_of(placed.begin(), placed.end(), [&](const QRectF& o) { return box.intersects(o); }) &&
               std::none_of(leaders.begin(), leaders.end(), [&](const SheetLine& l) { return RunsInto(l, box); }) &&
               room.Paper.contains(box);
    };

    // On the paper beside the chart, the nearest spot whose leader to the
    // stitch crosses no text: a label, a number or a sign. The spots are
    // tried ring by ring around the stitch's middle, nearest first within a
    // ring. A sheet joins a few dozen labels to their stitches so, and each
    // looks only so far: where more are wanted, or none is near, the
    // leaders would be too many or too long to follow, and the rest go in
    // the list.
    constexpr int MostLeaders = 40, MostSpotsLooked = 20000, MostSpotsTried = 100;
    for (size_t i = 0; i < labels.size() && int(leaders.size()) < MostLeaders; ++i) {
        if (places[i].Where != SheetLabelPlace::LeftOut)
            continue;
        const SheetLabel& l = labels[i];
        // The leader points at the middle of the stitch: at an end it could
        // be read as pointing at the stitch beside it.
        const QPointF middle = (l.A + l.B) / 2;
        const auto [ci, cj] = lattice.Near(middle - QPointF(l.Width / 2, l.Height / 2));
        const auto placedAt = [&](QPointF at) {
            const QRectF box(at, QSizeF(l.Width, l.Height));
            if (!clearOfOthers(box))
                return false;
            // The leader starts its pen's half clear of the label: its round
            // end touches no letter. It ends at the stitch's middle, or where
            // a mark beside the middle leaves it room, nearby.
            const double clear = room.LeaderHalfPen + (room.WholePixels ? 1 : 0);
            const QPointF centre = room.WholePixels ? QPointF(0.5, 0.5) : QPointF();
            for (const double t : {0.5, 0.375, 0.625, 0.25, 0.75}) {
                const QPointF to = landed(l.A + (l.B - l.A) * t);
                const QPointF from = landed(NearestInBox(to, box.adjusted(-clear, -clear, clear, clear)));
                const SheetLine leader{from + centre, to + centre, room.LeaderHalfPen};
                const auto crossed = [&](const QRectF& text) { return RunsInto(leader, text); };
                const auto along = [&](const SheetLine& line) { return RunsAlong(leader, line); };
                if (std::any_of(placed.begin(), placed.end(), crossed) ||
                    std::any_of(room.Taken.begin(), room.Taken.end(), crossed) ||
                    std::any_of(room.Lines.begin(), room.Lines.end(), along) ||
                    std::any_of(leaders.begin(), leaders.end(), along))
                    continue;
                places[i] = {SheetLabelPlace::OnPaper, at, from, to};
                placed.push_back(box);
                lattice.Take(box);
                leaders.push_back(leader);
                return true;
            }
            return false;
        };
        int looked = 0, tried = 0;
        const int rings = std::max({ci, cj, lattice.Columns() - ci, lattice.Rows() - cj});
        std::vector<std::pair<double, QPointF>> ring;
        for (int r = 0; r <= rings && looked < MostSpotsLooked && tried < MostSpotsTried &&
                        places[i].Where == SheetLabelPlace::LeftOut;
             ++r) {
            ring.clear();
            for (int dj = -r; dj <= r; ++dj)
                for (int di = -r; di <= r; di += (std::abs(dj) == r ? 1 : 2 * r)) {
                    ++looked;
                    if (!lattice.Clear(ci + di, cj + dj, l.Width, l.Height))
                        continue;
                    const QPointF at = lattice.Spot(ci + di, cj + dj);
                    const QPointF c = at + QPointF(l.Width / 2, l.Height / 2);
                    ring.emplace_back(std::hypot(c.x() - middle.x(), c.y() - middle.y()), at);
                }
            std::stable_sort(ring.begin(), ring.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
            for (const auto& spot : ring)
                if (++tried > MostSpotsTried || placedAt(landed(spot.second)))
                    break;
        }
    }

    // The rest in a list, line by line down the paper, each line after the last.
    int listed = 0;
    double narrowestLeftOut = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < labels.size(); ++i) {
        const SheetLabel& l = labels[i];
        // A line no narrower than one with no room has none either.
        if (places[i].Where != SheetLabelPlace::LeftOut || l.ListWidth >= narrowestLeftOut)
            continue;
        // Each line keeps a blank from the next, so that two read as two.
        const double width = l.ListWidth + 2 * room.Gap;
        for (int spot = listed; spot < lattice.Columns() * lattice.Rows(); ++spot) {
            const int si = spot % lattice.Columns(), sj = spot / lattice.Columns();
            if (!lattice.Clear(si, sj, width, l.Height))
                continue;
            const QPointF at = landed(lattice.Spot(si, sj));
            const QRectF box(at, QSizeF(width, l.Height));
            if (!clearOfOthers(box))
                continue;
            places[i].Where = SheetLabelPlace::Listed;
            places[i].At = at;
            placed.push_back(box);
            lattice.Take(box);
            listed = spot + 1;
            break;
        }
        if (places[i].Where == SheetLabelPlace::LeftOut)
            narrowestLeftOut = l.ListWidth;
    }
    return places;
}

std::string ListedBackStitch(const std::string& label, const BackStitchData& stitch)
{
    const auto number = [](float value) {
        char text[32];
        return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
    };
    return label + " " + number(stitch.StartX) + "," + number(stitch.StartY) + "-" + number(stitch.EndX) + "," +
           number(stitch.EndY);
}

bool NearPaper(int32_t colour)
{
    const int red = colour & 0xFF, green = (colour >> 8) & 0xFF, blue = (colour >> 16) & 0xFF;
    return 299 * red + 587 * green + 114 * blue >= 200 * 1000;
}
