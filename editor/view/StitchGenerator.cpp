/*
 * Turns a line, polygon, rectangle, ellipse or text object into the list of coloured stitches it
 * covers. Each shape method packs colours, a bounding box in stitches and a drawing closure into a
 * Shape and hands it to Generate, which clips the box to the base picture and picks one of two
 * ways. Plain draws on an empty scratch bitmap and collects what differs from the background;
 * AntiAliased draws over a composition of the objects below and collects what changed. Both use
 * the same closure, whose offset puts the box's top-left corner at pixel (0, 0).
 */
#include "editor/view/StitchGenerator.h"
#include "editor/view/ObjectPainter.h"
#include "editor/model/ObjectGeometry.h"
#include "platform/Ansi.h"
#include "platform/Colour.h"
#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>
#include <unordered_map>

namespace {

constexpr int32_t WhiteColour = 0xFFFFFF, Silver = 0xC0C0C0, Aqua = 0xFFFF00;
// Text heights beyond this many stitches are taken as this many: a damaged
// file must not make the height search run for ever.
constexpr int LargestTextHeight = 2000;

// Maps a stitch position to a scratch pixel: stitch 12 with offset 10 at scale 4 lands on pixel 8,
// the first of its block of four.
QPoint Scaled(QPoint p, QPoint offset, int scale) { return p * scale - offset * scale; }

// Both corners given to QRect belong to it, so points at x = 3 and x = 10 with margin 3 span 0 to
// 13, which is 14 stitches. No points give a null rectangle, for which Generate returns nothing.
QRect BoundsOf(const std::vector<QPoint>& points, int margin)
{
    if (points.empty())
        return {};
    int l = INT_MAX, t = INT_MAX, r = INT_MIN, b = INT_MIN;
    for (const QPoint& p : points) {
        l = std::min(l, p.x());
        t = std::min(t, p.y());
        r = std::max(r, p.x());
        b = std::max(b, p.y());
    }
    return QRect(QPoint(l - margin, t - margin), QPoint(r + margin, b + margin));
}

// Sums an s by s block and truncates: with s = 2, three white pixels and one black give 765 / 4 =
// 191 per channel. The result has red in the low byte, unlike a QRgb, so it must pass through
// toQRgb before it is stored in a bitmap.
int32_t Average(const platform::Bitmap& big, int x, int y, int s)
{
    int64_t r = 0, g = 0, b = 0;
    for (int j = 0; j < s; ++j) {
        const QRgb* row = big.ScanLine(y * s + j) + x * s;
        for (int i = 0; i < s; ++i) {
            r += qRed(row[i]);
            g += qGreen(row[i]);
            b += qBlue(row[i]);
        }
    }
    const int64_t n = int64_t(s) * s;
    return int32_t(r / n) | int32_t(g / n) << 8 | int32_t(b / n) << 16;
}

void SetPen(platform::Canvas& canvas, int32_t colour, int width)
{
    canvas.pen = platform::Pen{colour, std::max(width, 1), platform::PenStyle::Solid, platform::PenMode::Copy};
}

// All points on one: a click without a drag. The painter draws no line and no
// outline of no length, yet such a shape covers the stitch it was put on.
bool OnePoint(const std::vector<QPoint>& points)
{
    // An empty list gives false, so a caller that goes on to use the first point has to rule that
    // case out itself.
    return !points.empty() && std::all_of(points.begin(), points.end(), [&](const QPoint& p) { return p == points[0]; });
}

// The stitch under `at` drawn as a pen of `width` pixels would cover it.
void Dot(platform::Canvas& canvas, QPoint at, int width, int32_t colour)
{
    width = std::max(width, 1);
    // An odd width is centred, an even one reaches one pixel further right and down: at 5, width 3
    // covers 4 to 6 and width 2 covers 5 and 6. A one-stitch dot at scale 2 thus fills exactly its
    // own block.
    const int left = at.x() - (width - 1) / 2, top = at.y() - (width - 1) / 2;
    canvas.brush = platform::Brush{colour, platform::BrushStyle::Solid};
    canvas.FillRect(left, top, left + width, top + width);
}

} // namespace

// What one generator draws: the shape's outline and fill colours, its box in
// stitches, and how to draw it with its coordinates scaled and shifted.
struct StitchGenerator::Shape {
    bool OneColour = true;          // plain mode keeps covered stitches in `Outline`
    bool IsText = false;            // never supersampled; always the nearest thread
    bool PlainOnly = false;         // a rectangle at a right angle
    int32_t Outline = 0, Fill = 0;
    QRect Bounds;                   // in stitches, the pen included
    // Draws with the given colours, every coordinate c as c * scale - offset * scale.
    std::function<void(platform::Canvas&, QPoint offset, int scale, int32_t outline, int32_t fill)> Draw;
};

StitchGenerator::StitchGenerator(const EditorModel& model, const GeneratorSettings& settings,
                                 Nearest nearestStandard, Nearest nearestAny)
    : model_(model), settings_(settings), nearestStandard_(std::move(nearestStandard)),
      nearestAny_(std::move(nearestAny))
{
}

// Clipping comes first because ComposeBelow reads rows of the base picture at the box's
// coordinates and would leave the picture otherwise. A shape wholly outside gives no stitches.
std::vector<pixel> StitchGenerator::Generate(const Shape& shape, int32_t id) const
{
    const QRect picture(0, 0, model_.BasePicture.Width(), model_.BasePicture.Height());
    const QRect box = shape.Bounds.intersected(picture);
    if (box.isEmpty())
        return {};
    if (settings_.AntiAliasMode == 0 || shape.PlainOnly)
        return Plain(shape, box);
    return AntiAliased(shape, box, id);
}

// A one-colour shape is drawn in black on white whatever its own colour, which is put in only when
// a stitch is collected, so a white line is found too. A two-colour shape is drawn in its real
// colours and needs a background that is neither of them.
std::vector<pixel> StitchGenerator::Plain(const Shape& shape, const QRect& box) const
{
    platform::Bitmap scratch(box.width(), box.height());
    int32_t background = WhiteColour;
    // White serves unless the shape uses it; then silver does, or aqua if silver is taken as well.
    // A white outline with a silver fill therefore gets aqua.
    if (!shape.OneColour && (shape.Outline == WhiteColour || shape.Fill == WhiteColour))
        background = shape.Outline == Silver || shape.Fill == Silver ? Aqua : Silver;
    if (background != WhiteColour)
        scratch.Fill(background);
    {
        platform::Canvas canvas(scratch);
        if (shape.OneColour)
            shape.Draw(canvas, box.topLeft(), 1, 0, 0);
        else
            shape.Draw(canvas, box.topLeft(), 1, shape.Outline, shape.Fill);
    }
    // The alpha byte is masked off on both sides of the comparison, so only the colour decides.
    const QRgb bg = platform::toQRgb(background) & 0xFFFFFF;
    std::vector<pixel> points;
    // Stitches are collected column by column, each from top to bottom; AntiAliased keeps the same
    // order.
    for (int x = 0; x < box.width(); ++x)
        for (int y = 0; y < box.height(); ++y) {
            const QRgb c = scratch.ScanLine(y)[x] & 0xFFFFFF;
            if (c == bg)
                continue;
            if (shape.OneColour) {
                // Only full black counts as covered; a pixel left at a shade in between is
                // dropped.
                if (c == 0)
                    points.push_back({x + box.left(), y + box.top(), shape.Outline});
            } else {
                points.push_back({x + box.left(), y + box.top(), platform::toColourValue(c)});
            }
        }
    return points;
}

// Replaces whatever `target` held with the base picture under `box`, each stitch enlarged to zoom
// by zoom pixels, and paints the lower objects over it. `box` must lie inside the base picture.
void StitchGenerator::ComposeBelow(platform::Bitmap& target, const QRect& box, int zoom, int32_t id) const
{
    target = platform::Bitmap(box.width() * zoom, box.height() * zoom);
    for (int y = 0; y < box.height(); ++y) {
        const QRgb* source = model_.BasePicture.ScanLine(y + box.top()) + box.left();
        for (int j = 0; j < zoom; ++j) {
            QRgb* row = target.ScanLine(y * zoom + j);
            for (int x = 0; x < box.width(); ++x)
                std::fill(row + x * zoom, row + (x + 1) * zoom, source[x]);
        }
    }
    // What lies below the object: the entries before its own, or every entry
    // when it has none yet (a copy being made).
    int below = int(model_.DisplayList.size());
    for (size_t i = 0; i < model_.DisplayList.size(); ++i)
        if (model_.DisplayList[i].ItemNumber == id) {
            below = int(i);
            break;
        }
    PaintSettings settings;
    // The pan equals the box's corner, so the painter's pixels line up with those of Shape::Draw
    // at the same scale. DisplayCanvas stays false, which keeps the display style and the hidden
    // fabric out of the colours.
    settings.Zoom = zoom;
    settings.PanX = box.left();
    settings.PanY = box.top();
    // No stitch library is needed, since DrawObjectsBelow paints kinds 1 to 10 only and speciality
    // stitches are not among them.
    ObjectPainter painter(model_, nullptr, settings, target);
    painter.DrawObjectsBelow(below);
}

// Compares the picture before and after the shape is drawn, at one pixel per stitch. A stitch
// whose final colour equals the one below is left out even where the shape covers it, so the
// result depends on the objects beneath.
std::vector<pixel> StitchGenerator::AntiAliased(const Shape& shape, const QRect& box, int32_t id) const
{
    platform::Bitmap before;
    ComposeBelow(before, box, 1, id);
    // Zero sends text to the branch that draws once at scale 1; a sampling other than 2 or 4 ends
    // there too.
    const int s = shape.IsText ? 0 : settings_.Sampling;
    platform::Bitmap after;
    if (s == 2 || s == 4) {
        platform::Bitmap big;
        ComposeBelow(big, box, s, id);
        {
            platform::Canvas canvas(big);
            shape.Draw(canvas, box.topLeft(), s, shape.Outline, shape.Fill);
        }
        // Each s by s block shrinks to one stitch, so an edge that covers half a block mixes the
        // shape's colour equally with what lies below.
        after = platform::Bitmap(box.width(), box.height());
        for (int y = 0; y < box.height(); ++y)
            for (int x = 0; x < box.width(); ++x)
                after.ScanLine(y)[x] = platform::toQRgb(Average(big, x, y, s));
    } else {
        after = before;
        platform::Canvas canvas(after);
        shape.Draw(canvas, box.topLeft(), 1, shape.Outline, shape.Fill);
    }
    // Averaging makes in-between colours, which have to be mapped by the search, and text takes
    // the same path. Other shapes drawn once at scale 1 keep the colours they were drawn in.
    const bool mixed = shape.IsText || s == 2 || s == 4;
    const Nearest& search = settings_.AntiAliasMode == 2 ? nearestAny_ : nearestStandard_;
    // The same mixed colour recurs all over a shape: each is looked up once
    // (the search's only side effect, switching blend mode on, is the same every time).
    std::unordered_map<int32_t, int32_t> found;
    const auto nearest = [&](int32_t colour) {
        const auto known = found.find(colour);
        return known != found.end() ? known->second : found.emplace(colour, search(colour)).first->second;
    };
    std::vector<pixel> points;
    for (int x = 0; x < box.width(); ++x)
        for (int y = 0; y < box.height(); ++y) {
            const QRgb a = after.ScanLine(y)[x] & 0xFFFFFF;
            if (a == (before.ScanLine(y)[x] & 0xFFFFFF))
                continue;
            const int32_t colour = platform::toColourValue(a);
            points.push_back({x + box.left(), y + box.top(), mixed ? nearest(colour) : colour});
        }
    return points;
}

std::vector<pixel> StitchGenerator::Line(const lineitem& line) const
{
    Shape shape;
    shape.Outline = line.Colour;
    // The margin is the whole line width plus 2, although a pen centred on the line reaches only
    // about half its width to each side. Spare stitches just cost scanning, while too small a box
    // would cut the line off.
    shape.Bounds = BoundsOf({line.Start, line.End}, line.LineWidth + 2);
    const int width = line.LineWidth;
    const QPoint a = line.Start, b = line.End;
    // The closure captures copies, so it doesn't depend on `line` staying alive.
    shape.Draw = [=](platform::Canvas& canvas, QPoint offset, int scale, int32_t outline, int32_t) {
        const QPoint from = Scaled(a, offset, scale), to = Scaled(b, offset, scale);
        if (from == to)
            return Dot(canvas, from, width * scale, outline);
        SetPen(canvas, outline, width * scale);
        canvas.MoveTo(from.x(), from.y());
        canvas.LineTo(to.x(), to.y());
    };
    return Generate(shape, line.ItemNumber);
}

std::vector<pixel> StitchGenerator::PolyLine(const freeformshapeitem& item) const
{
    Shape shape;
    shape.Outline = item.OutlineColour;
    shape.Bounds = BoundsOf(item.Corners, item.LineWidth + 2);
    const int width = item.LineWidth;
    const std::vector<QPoint> corners = item.Corners;
    shape.Draw = [=](platform::Canvas& canvas, QPoint offset, int scale, int32_t outline, int32_t) {
        if (corners.empty())
            return;
        if (OnePoint(corners))
            return Dot(canvas, Scaled(corners[0], offset, scale), width * scale, outline);
        // The pen grows with the scale as the corners do, so the line has the same width in
        // stitches at each sampling.
        SetPen(canvas, outline, width * scale);
        const QPoint first = Scaled(corners[0], offset, scale);
        canvas.MoveTo(first.x(), first.y());
        for (size_t i = 1; i < corners.size(); ++i) {
            const QPoint p = Scaled(corners[i], offset, scale);
            canvas.LineTo(p.x(), p.y());
        }
    };
    return Generate(shape, item.ItemNumber);
}

namespace {

// A closed polygon with the pen in the outline colour and, when filled, the brush in the fill colour.
void DrawPolygon(platform::Canvas& canvas, const std::vector<QPoint>& corners, int width, bool filled,
                 int32_t outline, int32_t fill)
{
    // Corners and width are expected in target pixels, already scaled by the caller. A polygon on
    // one point becomes a dot in the outline colour, and the fill is not used.
    if (OnePoint(corners))
        return Dot(canvas, corners[0], width, outline);
    SetPen(canvas, outline, width);
    canvas.brush.Colour = fill;
    canvas.brush.Style = filled ? platform::BrushStyle::Solid : platform::BrushStyle::Clear;
    canvas.Polygon(corners);
}

std::vector<QPoint> ScaledAll(const std::vector<QPoint>& points, QPoint offset, int scale)
{
    std::vector<QPoint> out;
    out.reserve(points.size());
    for (const QPoint& p : points)
        out.push_back(Scaled(p, offset, scale));
    return out;
}

// Only the box is scaled. OutlineWidth stays in stitches, so the drawing closures multiply it
// themselves.
stdshapeitem ScaledShape(const stdshapeitem& shape, int scale)
{
    stdshapeitem s = shape;
    s.Area = {shape.Area.Left * scale, shape.Area.Top * scale, shape.Area.Right * scale, shape.Area.Bottom * scale};
    return s;
}

} // namespace

std::vector<pixel> StitchGenerator::FreeForm(const freeformshapeitem& item) const
{
    Shape shape;
    shape.OneColour = false;
    shape.Outline = item.OutlineColour;
    shape.Fill = item.FillColour;
    // Only the first 1000 corners take part, in the bounds as well as in the drawing; with more,
    // the outline closes from the 1000th back to the first.
    std::vector<QPoint> corners(item.Corners.begin(), item.Corners.begin() + std::min<size_t>(item.Corners.size(), 1000));
    shape.Bounds = BoundsOf(corners, item.LineWidth + 2);
    const int width = item.LineWidth;
    const bool filled = item.Filled;
    shape.Draw = [=](platform::Canvas& canvas, QPoint offset, int scale, int32_t outline, int32_t fill) {
        DrawPolygon(canvas, ScaledAll(corners, offset, scale), width * scale, filled, outline, fill);
    };
    return Generate(shape, item.ItemNumber);
}

// Angle is in tenths of a degree, so 450 turns by 45 degrees. The top-left corner is the pivot and
// is returned unturned; the others follow down the left side, along the bottom and up the right
// side.
std::vector<QPoint> StitchGenerator::RectangleCorners(const stdshapeitem& shape)
{
    const arearect& a = shape.Area;
    const double degrees = shape.Angle / 10.0;
    const auto turn = [&](int x, int y) { return RotatePointAboutCentre(degrees, a.Left, a.Top, x, y); };
    return {QPoint(a.Left, a.Top), turn(a.Left, a.Bottom), turn(a.Right, a.Bottom), turn(a.Right, a.Top)};
}

// Approximates the ellipse by 36 points, one every 10 degrees, starting at the right and going up.
// With Left = 10 and Right = 20, rx is 5, cx is 15 and the first point has x = 20 before turning.
// The pivot is the box's top-left corner, as for rectangles, not the ellipse's centre.
std::vector<QPoint> StitchGenerator::EllipseCorners(const stdshapeitem& shape)
{
    const arearect& a = shape.Area;
    const double rx = (a.Right - a.Left) / 2.0, ry = (a.Bottom - a.Top) / 2.0;
    const int cx = a.Left + int(rx), cy = a.Top + int(ry);
    const double degrees = shape.Angle / 10.0;
    std::vector<QPoint> corners;
    corners.reserve(36);
    for (int k = 0; k < 36; ++k) {
        const double t = 10.0 * k * std::numbers::pi / 180.0;
        const int x = cx + int(std::cos(t) * rx), y = cy - int(std::sin(t) * ry);
        corners.push_back(RotatePointAboutCentre(degrees, a.Left, a.Top, x, y));
    }
    return corners;
}

std::vector<pixel> StitchGenerator::Rectangle(const stdshapeitem& item) const
{
    Shape shape;
    shape.OneColour = false;
    shape.Outline = item.OutlineColour;
    shape.Fill = item.FillColour;
    // At these angles the sides run along the stitch grid and there are no slanted edges to
    // smooth, so Generate takes the plain way whatever the mode.
    shape.PlainOnly = item.Angle == 0 || item.Angle == 900 || item.Angle == 1800 || item.Angle == 2700;
    shape.Bounds = BoundsOf(RectangleCorners(item), item.OutlineWidth + 2);
    const stdshapeitem geometry = item;
    shape.Draw = [=](platform::Canvas& canvas, QPoint offset, int scale, int32_t outline, int32_t fill) {
        // Scaling before turning puts the corners on whole pixels of the finer grid, where turning
        // first would enlarge positions already rounded to stitches. ScaledAll then gets scale 1,
        // since only the offset still needs scaling: at scale 4 an unturned corner at stitch 10
        // with offset 7 gives 40 - 28 = 12.
        const std::vector<QPoint> corners = RectangleCorners(ScaledShape(geometry, scale));
        DrawPolygon(canvas, ScaledAll(corners, offset * scale, 1), geometry.OutlineWidth * scale, geometry.Filled, outline,
                    fill);
    };
    return Generate(shape, item.ItemNumber);
}

std::vector<pixel> StitchGenerator::Circle(const stdshapeitem& item) const
{
    Shape shape;
    shape.OneColour = false;
    shape.Outline = item.OutlineColour;
    shape.Fill = item.FillColour;
    shape.Bounds = BoundsOf(EllipseCorners(item), item.OutlineWidth + 2);
    const stdshapeitem geometry = item;
    shape.Draw = [=](platform::Canvas& canvas, QPoint offset, int scale, int32_t outline, int32_t fill) {
        const std::vector<QPoint> corners =
            ScaledAll(EllipseCorners(ScaledShape(geometry, scale)), offset * scale, 1);
        // EllipseCorners returns 36 points, so corners[0] exists on both paths. The unfilled
        // ellipse is drawn as a line through the points and needs no brush.
        if (geometry.Filled || OnePoint(corners)) {
            DrawPolygon(canvas, corners, geometry.OutlineWidth * scale, geometry.Filled, outline, fill);
            return;
        }
        SetPen(canvas, outline, geometry.OutlineWidth * scale);
        canvas.MoveTo(corners[0].x(), corners[0].y());
        for (size_t k = 1; k < corners.size(); ++k)
            canvas.LineTo(corners[k].x(), corners[k].y());
        // Closes the last gap, from the point at 350 degrees back to the first.
        canvas.LineTo(corners[0].x(), corners[0].y());
    };
    return Generate(shape, item.ItemNumber);
}

namespace {

// The height ends up positive and at least 1, so SearchTextHeight can pass its negative or zero
// heights directly. An empty font name selects Arial.
platform::FontSpec TextFont(const textitem& text, int height)
{
    platform::FontSpec font;
    font.Name = platform::FromAnsi(text.FontName.empty() ? std::string("Arial") : text.FontName);
    // A negative height is the character's own height, a positive one its cell's.
    font.Height = std::max(1, std::abs(height));
    font.Bold = text.Bold;
    font.Italic = text.Italic;
    font.Underline = text.Underlined;
    font.StrikeOut = text.Strikeout;
    font.Angle = text.FontAngle;
    return font;
}

} // namespace

// Zero or a positive TextHeight is simply halved. For a negative one the search starts at half and
// steps away from zero until "Hg" measures at least the wanted height: -20 tries -10, -11 and so
// on, and stops at -40 at the latest, which bounds the loop even if the font never measures tall
// enough.
int StitchGenerator::SearchTextHeight(const textitem& text)
{
    const int wanted = std::clamp(text.TextHeight, -LargestTextHeight, LargestTextHeight);
    int height = wanted / 2;
    if (wanted >= 0)
        return height;
    platform::Bitmap scratch(1, 1);
    platform::Canvas canvas(scratch);
    for (;;) {
        canvas.font = TextFont(text, height);
        // Measured upright, so that the text's own angle has no part in the height found.
        canvas.font.Angle = 0;
        if (canvas.TextHeight("Hg") >= -wanted || height <= 2 * wanted)
            return height;
        --height;
    }
}

std::vector<pixel> StitchGenerator::Text(const textitem& item) const
{
    Shape shape;
    shape.IsText = true;
    shape.Outline = item.Colour;
    // The text's extent is not worked out, so the box is the whole picture and all of it is
    // composed and scanned.
    shape.Bounds = QRect(0, 0, model_.BasePicture.Width(), model_.BasePicture.Height());
    const platform::FontSpec font = TextFont(item, SearchTextHeight(item));
    const QString text = platform::FromAnsi(item.Text);
    const QPoint start = item.StartPoint;
    // The scale is ignored because both ways draw text at scale 1; a larger one would need the
    // font height and start point scaled here as well.
    shape.Draw = [=](platform::Canvas& canvas, QPoint offset, int, int32_t colour, int32_t) {
        canvas.font = font;
        canvas.font.Colour = colour;
        canvas.brush.Style = platform::BrushStyle::Clear;
        canvas.TextOut(start.x() - offset.x(), start.y() - offset.y(), text);
    };
    return Generate(shape, item.ItemNumber);
}
