#include "document/BackStitchLabels.h"
#include <algorithm>
#include <charconv>
#include <cmath>
#include <numeric>
#include <optional>

namespace {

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
        if (columns_ <= 0 || rows_ <= 0 || int64_t(columns_) * rows_ > 4'000'000) {
            columns_ = rows_ = 0;
            return;
        }
        std::vector<char> marked(size_t(columns_) * size_t(rows_), 0);
        const auto mark = [&](const QRectF& r) {
            const int i1 = std::max(0, int(std::floor((r.left() - p.left()) / step)));
            const int i2 = std::min(columns_ - 1, int(std::ceil((r.right() - p.left()) / step)) - 1);
            const int j1 = std::max(0, int(std::floor((r.top() - p.top()) / step)));
            const int j2 = std::min(rows_ - 1, int(std::ceil((r.bottom() - p.top()) / step)) - 1);
            for (int j = j1; j <= j2; ++j)
                for (int i = i1; i <= i2; ++i)
                    marked[size_t(j) * size_t(columns_) + size_t(i)] = 1;
        };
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
    }

    // The top-left corners on the lattice of boxes `width` x `height` that
    // lie on the paper clear of what it shows.
    std::vector<QPointF> Clear(double width, double height) const
    {
        std::vector<QPointF> spots;
        const int w = int(std::ceil(width / step_)), h = int(std::ceil(height / step_));
        for (int j = 0; j + h <= rows_; ++j)
            for (int i = 0; i + w <= columns_; ++i)
                if (sums_[At(i + w, j + h)] - sums_[At(i, j + h)] - sums_[At(i + w, j)] + sums_[At(i, j)] == 0)
                    spots.emplace_back(room_.Paper.left() + i * step_, room_.Paper.top() + j * step_);
        return spots;
    }

private:
    size_t At(int i, int j) const { return size_t(j) * size_t(columns_ + 1) + size_t(i); }
    const SheetLabelRoom& room_;
    double step_;
    int columns_ = 0, rows_ = 0;
    std::vector<int> sums_;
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
    const PaperLattice lattice(room, least / 2);
    const auto clearOfOthers = [&](const QRectF& box) {
        return std::none_of(placed.begin(), placed.end(), [&](const QRectF& o) { return box.intersects(o); }) &&
               std::none_of(leaders.begin(), leaders.end(), [&](const SheetLine& l) { return RunsInto(l, box); }) &&
               room.Paper.contains(box);
    };

    // On the paper beside the chart, the nearest spot whose leader to the
    // stitch crosses no text: a label, a number or a sign.
    for (size_t i = 0; i < labels.size(); ++i) {
        if (places[i].Where != SheetLabelPlace::LeftOut)
            continue;
        const SheetLabel& l = labels[i];
        std::vector<std::pair<double, QPointF>> spots;
        // The leader points at the middle of the stitch: at an end it could
        // be read as pointing at the stitch beside it.
        const QPointF middle = (l.A + l.B) / 2;
        for (const QPointF at : lattice.Clear(l.Width, l.Height)) {
            const QPointF centre = at + QPointF(l.Width / 2, l.Height / 2);
            spots.emplace_back(std::hypot(centre.x() - middle.x(), centre.y() - middle.y()), at);
        }
        std::stable_sort(spots.begin(), spots.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& spot : spots) {
            const QPointF at = landed(spot.second);
            const QRectF box(at, QSizeF(l.Width, l.Height));
            if (!clearOfOthers(box))
                continue;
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
                leaders.push_back(leader);
                break;
            }
            if (places[i].Where == SheetLabelPlace::OnPaper)
                break;
        }
    }

    // The rest in a list, line by line down the paper.
    for (size_t i = 0; i < labels.size(); ++i) {
        if (places[i].Where != SheetLabelPlace::LeftOut)
            continue;
        const SheetLabel& l = labels[i];
        for (const QPointF spot : lattice.Clear(l.ListWidth, l.Height)) {
            const QPointF at = landed(spot);
            const QRectF box(at, QSizeF(l.ListWidth, l.Height));
            if (!clearOfOthers(box))
                continue;
            places[i].Where = SheetLabelPlace::Listed;
            places[i].At = at;
            placed.push_back(box);
            break;
        }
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
