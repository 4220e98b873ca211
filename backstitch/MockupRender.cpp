#include "backstitch/MockupRender.h"
#include "platform/Ansi.h"
#include "platform/Colour.h"
#include "platform/Cursors.h"
#include "platform/InputFile.h"
#include "platform/LongWork.h"
#include "platform/MemoryAccount.h"
#include "threads/ColourMaths.h"
#include "platform/ErrorText.h"
#include "platform/PathText.h"
#include "platform/SaveName.h"
#include <QFileInfo>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_map>

namespace {

// Larger mock-ups than this (a gigabyte of pixels) are refused rather than
// left to fail half-way through the drawing.
constexpr int64_t kMaxMockupPixels = int64_t(1) << 28;

// The most the stitches drawn once per colour may keep while a mock-up is
// drawn: a chart of millions of colours draws its stitches again once they
// are dropped rather than keeping one for every colour.
constexpr int64_t kStampBytes = int64_t(16) << 20;

// A colour whose red, green and blue are each multiplied by n and divided by d.
int32_t Times(int32_t colour, int n, int d)
{
    const rgbvalues c = SplitColour(colour);
    return MakeColour(c.Red * n / d, c.Green * n / d, c.Blue * n / d);
}

// A real stitch coordinate in pixels, kept within reach of the picture so a
// damaged record cannot overflow the drawing.
double ToPixels(float value, int cellSize)
{
    constexpr double limit = double(1 << 28);
    if (std::isnan(value))
        return 0;
    return std::clamp(double(value) * cellSize, -limit, limit);
}

// trunc(width) + 1 for a pen width worked out in reals; at least 1.
int PenFrom(double width)
{
    if (!(width >= 0))   // also a width of no number (a count of 0 on a screen of 0 pixels)
        width = 0;
    return int(std::trunc(std::min(width, 1000.0))) + 1;
}

// Fills the pixels of [left, right) x [top, bottom) that lie on the picture.
void FillBox(platform::Bitmap& picture, int left, int top, int right, int bottom, QRgb value)
{
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, picture.Width());
    bottom = std::min(bottom, picture.Height());
    if (left >= right)
        return;
    for (int y = top; y < bottom; ++y)
        std::fill(picture.ScanLine(y) + left, picture.ScanLine(y) + right, value);
}

// One fabric tile of C x C pixels per parity, drawn from a 16 x 16 map.
using WeaveMap = std::array<const char*, 16>;

// In the odd tile the vertical thread lies over the horizontal one; in the
// even tile the horizontal thread lies on top. A dot is the ground between
// the threads, digits 4 to 8 are the colour times 34/40 to 38/40, F the colour.
constexpr WeaveMap kOddWeave = {
    "....FFFFFFF87...", "....FFFFFFF87...", "....FFFFFFF87...", "....FFFFFFF87...",
    "FF87FFFFFFF87678", "FF87FFFFFFF87678", "FF87FFFFFFF87678", "FF87FFFFFFF87678",
    "FF87FFFFFFF87678", "FF87FFFFFFF87678", "FF87FFFFFFF87678", "8876FFFFFFF87567",
    "7765FFFFFFF87456", "....FFFFFFF87...", "....FFFFFFF87...", "....FFFFFFF87...",
};
constexpr WeaveMap kEvenWeave = {
    "....FFFFFFF87...", "....FFFFFFF87...", "....888888876...", "....777777765...",
    "FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF",
    "FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "8888888888888888",
    "7777777777777777", "....666666654...", "....777777765...", "....888888876...",
};

// Column and row m of a map cover the pixels floor(m C / 16) up to
// floor((m + 1) C / 16): for each pixel offset, the map column covering it.
std::vector<int> MapIndexes(int cell)
{
    std::vector<int> index(size_t(cell), 0);
    for (int m = 0; m < 16; ++m)
        for (int p = m * cell / 16; p < (m + 1) * cell / 16; ++p)
            index[size_t(p)] = m;
    return index;
}

std::vector<QRgb> WeaveTile(const WeaveMap& map, int32_t colour, int cell)
{
    QRgb shades[10];
    for (int d = 0; d < 10; ++d)
        shades[d] = platform::toQRgb(Times(colour, 30 + d, 40));
    const QRgb ground = platform::toQRgb(Times(colour, 32, 40));
    const QRgb full = platform::toQRgb(colour);
    const std::vector<int> index = MapIndexes(cell);
    std::vector<QRgb> tile(size_t(cell) * size_t(cell));
    for (int y = 0; y < cell; ++y)
        for (int x = 0; x < cell; ++x) {
            const char key = map[size_t(index[size_t(y)])][index[size_t(x)]];
            tile[size_t(y) * size_t(cell) + size_t(x)] = key == 'F' ? full : key == '.' ? ground : shades[key - '0'];
        }
    return tile;
}

// One stitch drawn once per colour, kept as the runs of pixels it covers so
// every further stitch of that colour is copied instead of drawn. Drawing is
// an opaque overwrite, so copying the runs in the drawing order gives the
// picture the drawing would.
struct Stamp {
    struct Run {
        int Dy = 0, Dx = 0, Length = 0;
        size_t Offset = 0;
    };
    std::vector<Run> Runs;
    std::vector<QRgb> Pixels;

    int64_t Bytes() const
    {
        return int64_t(Runs.capacity() * sizeof(Run) + Pixels.capacity() * sizeof(QRgb)) + 64;
    }
};

} // namespace

int32_t MockupRender::Shade(int32_t colour) const
{
    return Times(colour, ShadeFactor, 10);
}

void MockupRender::SetFabricCount(int32_t count)
{
    FabricCount = count;
    if (count != 0)
        CellSize = std::max(1, PixelsPerInch / count);
}

bool MockupRender::ReadFabricPicture(const QString& fileName, int64_t bytesLeft, platform::Bitmap& picture,
                                     QString& why)
{
    static const QStringList accepted{"bmp", "jpg", "jpeg", "emf", "wmf", "gif", "png"};
    if (platform::KindOfPath(fileName) == platform::PathKind::Missing) {
        why = "The file " + platform::ShownName(fileName) + " is not there.";
        return false;
    }
    if (platform::KindOfPath(fileName) != platform::PathKind::RegularFile) {
        why = platform::NotRegularFileText(fileName);
        return false;
    }
    if (!accepted.contains(QFileInfo(fileName).suffix().toLower())) {
        why = platform::ShownName(QFileInfo(fileName).fileName()) + " is not a kind of picture the program can open.";
        return false;
    }
    try {
        // The fabric is held beside the chart's pictures: one that would pass
        // what they leave is refused before it is decoded.
        const QSize size = platform::PictureFileSize(fileName);
        const int64_t bytes = platform::PictureBytes(size);
        if (bytes > bytesLeft) {
            why = QString("The picture %1 is %2 x %3 pixels: it needs %4 MB, more memory than the chart's pictures "
                          "leave (%5 MB).")
                      .arg(platform::ShownName(QFileInfo(fileName).fileName()))
                      .arg(size.width())
                      .arg(size.height())
                      .arg(bytes >> 20)
                      .arg(std::max<int64_t>(bytesLeft, 0) >> 20);
            return false;
        }
        platform::Bitmap loaded;
        loaded.LoadFromFile(fileName);
        picture = std::move(loaded);
        return true;
    } catch (const platform::PictureError& e) {
        why = platform::ErrorText(e);
        return false;
    }
}

bool MockupRender::LoadFabricPicture(const QString& fileName)
{
    // The chart keeps its picture and its page index.
    const int64_t left = platform::PictureMemoryBudget -
                         2 * platform::PictureBytes(QSize(ChartPicture.Width(), ChartPicture.Height()));
    FabricPictureProblem.clear();
    return ReadFabricPicture(fileName, left, FabricPicture, FabricPictureProblem);
}

MockupRender::FabricPictureResult MockupRender::PrepareSettings()
{
    FabricColour = UserSelectsFabricColour ? SelectedFabric.Colour : Stitching.FabricColour;
    FabricType = Stitching.FabricType;
    StitchType = Stitching.StitchType;
    DisplayStyle = Stitching.DisplayStyle;
    FabricCount = Stitching.FabricCount;
    Strands = Stitching.Strands;
    StitchBackground = Stitching.StitchBackground;
    HolesSkipped = Stitching.HolesSkipped;

    // A fabric picture, when there is one, is the starting fabric whatever
    // the record's fabric type.
    FabricPictureResult result = FabricPictureResult::None;
    if (!FabricPicture.Empty()) {
        FabricType = 4;
        result = FabricPictureResult::Given;
    } else {
        const QString file = platform::QPath(Stitching.FabricPictureFile);
        if (!file.isEmpty() && platform::PathExists(file)) {
            if (LoadFabricPicture(file)) {
                FabricType = 4;
                result = FabricPictureResult::Loaded;
            } else {
                result = FabricPictureResult::Failed;
            }
        }
    }
    SetFabricCount(FabricCount);
    return result;
}

MockupRender::FabricPictureResult MockupRender::Prepare()
{
    const FabricPictureResult result = PrepareSettings();
    RenderMockup();
    return result;
}

void MockupRender::RenderMockup()
{
    platform::BusyCursor busy;
    // The cell is doubled for the stitches when holes are skipped; the
    // caller's cell size comes back whatever ends the rendering.
    struct RestoreCellSize {
        int32_t& cell;
        int32_t kept;
        ~RestoreCellSize() { cell = kept; }
    } restore{CellSize, CellSize};

    const int a = HolesSkipped != 0 ? 2 : 1;
    const int W = ChartPicture.Width(), H = ChartPicture.Height();
    const int64_t width = int64_t(W) * CellSize * a, height = int64_t(H) * CellSize * a;
    if (width < 0 || height < 0 || (width > 0 && height > kMaxMockupPixels / width))
        throw platform::PictureError(
            QString("A mock-up of %1 x %2 pixels is too large: choose a finer fabric count.").arg(width).arg(height)
                .toStdString());
    // The fabric covers every pixel, so the picture is not cleared first; a
    // picture of the same size that nobody else holds is painted over again.
    if (MockupPicture.Width() != width || MockupPicture.Height() != height || !MockupPicture.Image().isDetached()) {
        if (KeptBesideChart) {
            // The new picture and the stitches kept while it is drawn come on top
            // of all the account holds now but the picture it replaces.
            const int64_t replaced = MockupPicture.Image().isDetached()
                                         ? platform::PictureBytes(QSize(MockupPicture.Width(), MockupPicture.Height()))
                                         : 0;
            const int64_t needs = platform::PictureBytes(QSize(int(width), int(height))) + kStampBytes;
            const int64_t held = platform::MemoryHeld() - replaced;
            if (held + needs > platform::PictureMemoryBudget)
                throw platform::PictureError(
                    QString("A mock-up of %1 x %2 pixels is too large beside this chart: it needs %3 MB, and the "
                            "chart's pictures and key already hold %4 MB of the %5 MB a chart may take.\n\n%6")
                        .arg(width)
                        .arg(height)
                        .arg(needs >> 20)
                        .arg(held >> 20)
                        .arg(platform::PictureMemoryBudget >> 20)
                        .arg(FabricCount < kFinestFabricCount
                                 ? "Choose a finer fabric count, or shrink the chart (Change Chart Image Size), to "
                                   "see its mock-up."
                                 : "Shrink the chart (Change Chart Image Size) to see its mock-up.")
                        .toStdString());
        }
        MockupPicture = platform::Bitmap();
        // Where the system refuses the picture, the mock-up is refused as
        // the account refuses, with what it needs.
        const int64_t needs = platform::PictureBytes(QSize(int(width), int(height))) + kStampBytes;
        MockupPicture = platform::Bitmap(
            platform::Allocated(QImage(int(width), int(height), QImage::Format_RGB32), width > 0 && height > 0 ? needs : 0));
    }
    // The fabric's holes follow the fabric count.
    PaintFabric(MockupPicture, FabricColour, 0, 0, int(width), int(height));

    CellSize *= a;
    ShadeFactor = DisplayStyle == 2 ? 7 : 6;
    const double p = PixelsPerInch;
    const double base = p * Strands / 56;
    const double ratio = CellSize / (p / FabricCount) / a;
    PenWidth = PenFrom(ratio * base);

    // The stitches' stamps are what the drawing holds beside the picture.
    platform::NeedingMemory(kStampBytes, [this] { DrawStitches(); });

    if (!BackStitches.empty()) {
        // One thread of the back stitch is 1/56 inch wide.
        PenWidth = PenFrom(ratio * p / 56);
        platform::Canvas canvas(MockupPicture);
        for (size_t i = 0; i < BackStitches.size(); ++i) {
            const int32_t colour = BackStitches[i].Colour;
            DrawBackStitch(canvas, int(i), colour, Shade(colour), CellSize, PenWidth);
        }
    }
}

void MockupRender::DrawStitches()
{
    const int W = ChartPicture.Width(), H = ChartPicture.Height();
    const int C = CellSize, P = PenWidth;
    const int width = MockupPicture.Width(), height = MockupPicture.Height();
    if (C <= 0 || width == 0 || height == 0)
        return;

    // Cells of one and two pixels are set directly.
    auto setPixel = [&](int x, int y, QRgb value) {
        if (x >= 0 && y >= 0 && x < width && y < height)
            MockupPicture.ScanLine(y)[x] = value;
    };

    // Stitches may spill over their cell (round pen ends, the diamond's
    // outline), so a stamp reaches a margin beyond it.
    const int margin = P + 4;
    const int side = C + 2 * margin;
    std::unordered_map<int32_t, Stamp> stamps;
    int64_t stampBytes = 0;
    const platform::MemoryMeter stampsHeld([&stampBytes] { return stampBytes; });
    auto makeStamp = [&](int32_t colour) {
        // Drawn on white and on black: the pixels that come out alike are the ones the stitch covers.
        platform::Bitmap onWhite(side, side), onBlack(side, side);
        onBlack.Fill(0);
        for (platform::Bitmap* b : {&onWhite, &onBlack}) {
            platform::Canvas canvas(*b);
            DrawStitch(canvas, margin, margin, colour, Shade(colour), C, P);
        }
        Stamp stamp;
        for (int y = 0; y < side; ++y) {
            const QRgb* w = onWhite.ScanLine(y);
            const QRgb* k = onBlack.ScanLine(y);
            for (int x = 0; x < side;) {
                if ((w[x] ^ k[x]) & 0xFFFFFF) {
                    ++x;
                    continue;
                }
                const int start = x;
                while (x < side && !((w[x] ^ k[x]) & 0xFFFFFF))
                    ++x;
                stamp.Runs.push_back({y - margin, start - margin, x - start, stamp.Pixels.size()});
                stamp.Pixels.insert(stamp.Pixels.end(), w + start, w + x);
            }
        }
        return stamp;
    };

    const QRgb fabric = platform::toQRgb(FabricColour) & 0xFFFFFF;
    int32_t lastColour = -1;
    const Stamp* stamp = nullptr;
    // Column by column, each from the top: later stitches lie over earlier ones.
    for (int x = 0; x < W; ++x) {
        platform::ReportProgress(x, W);
        for (int y = 0; y < H; ++y) {
            const QRgb pixel = ChartPicture.ScanLine(y)[x] & 0xFFFFFF;
            if (pixel == fabric && !StitchBackground)
                continue;   // bare fabric
            const int32_t colour = platform::toColourValue(pixel);
            const int px = x * C, py = y * C;
            if (C <= 2) {
                const QRgb k = pixel | 0xFF000000u;
                setPixel(px, py, k);
                if (C == 2) {
                    setPixel(px + 1, py, k);
                    setPixel(px, py + 1, k);
                    setPixel(px + 1, py + 1, platform::toQRgb(Shade(colour)));
                }
                continue;
            }
            if (stamp == nullptr || colour != lastColour) {
                auto found = stamps.find(colour);
                if (found == stamps.end()) {
                    Stamp made = makeStamp(colour);
                    if (stampBytes + made.Bytes() > kStampBytes) {
                        stamps.clear();
                        stampBytes = 0;
                    }
                    stampBytes += made.Bytes();
                    found = stamps.emplace(colour, std::move(made)).first;
                }
                stamp = &found->second;
                lastColour = colour;
            }
            for (const Stamp::Run& run : stamp->Runs) {
                const int ry = py + run.Dy;
                if (ry < 0 || ry >= height)
                    continue;
                int from = px + run.Dx, to = from + run.Length;
                size_t offset = run.Offset;
                if (from < 0) {
                    offset += size_t(-from);
                    from = 0;
                }
                to = std::min(to, width);
                if (from < to)
                    std::memcpy(MockupPicture.ScanLine(ry) + from, stamp->Pixels.data() + offset,
                                size_t(to - from) * sizeof(QRgb));
            }
        }
    }
}

void MockupRender::DrawStitch(platform::Canvas& canvas, int x, int y, int32_t colour, int32_t shade, int cellSize,
                              int penWidth)
{
    const int C = cellSize, P = penWidth;
    const int32_t k = colour, s = shade;
    if (C <= 0)
        return;
    if (C == 1) {
        canvas.SetPixel(x, y, k);
        return;
    }
    if (C == 2) {
        canvas.SetPixel(x, y, k);
        canvas.SetPixel(x + 1, y, k);
        canvas.SetPixel(x, y + 1, k);
        canvas.SetPixel(x + 1, y + 1, s);
        return;
    }
    canvas.pen = platform::Pen{k, 1, platform::PenStyle::Solid, platform::PenMode::Copy};
    canvas.SetBrushColour(k);
    auto line = [&canvas](int32_t c, int x1, int y1, int x2, int y2) {
        canvas.pen.Colour = c;
        canvas.MoveTo(x1, y1);
        canvas.LineTo(x2, y2);
    };
    // The shadow's edge up the right side, from (x, fromY) to (x, toY) without
    // its last point, set as the pixels it covers.
    auto upward = [&canvas](int32_t c, int x, int fromY, int toY) {
        const platform::Brush kept = canvas.brush;
        canvas.SetBrushColour(c);
        canvas.FillRect(x, toY + 1, x + 1, fromY + 1);
        canvas.brush = kept;
        canvas.MoveTo(x, toY);
    };
    switch (DisplayStyle) {
    case 1: {   // small square with a shadow along its bottom and right edges
        const int d = C * 85 / 100;
        canvas.Rectangle(x, y, x + d, y + d);
        line(s, x, y + d, x + d, y + d);
        upward(s, x + d, y + d, y);
        break;
    }
    case 2: {   // stitch: each leg's shadow is drawn before the leg
        const int q = P / 4, h = P / 2, b = y + C - q;
        canvas.pen.Width = (2 * P) / 3 + 1;
        line(s, x + h, b, x + C - q, y + h);
        line(k, x + q, b, x + C - q, y + q);
        if (StitchType == 0) {
            line(s, x + C - h, b, x + q, y + h);
            line(k, x + C - q, b, x + q, y + q);
        }
        break;
    }
    case 3: {   // faceted diamond
        const rgbvalues kc = SplitColour(k), sc = SplitColour(s);
        const rgbvalues m{(kc.Red + sc.Red) / 2, (kc.Green + sc.Green) / 2, (kc.Blue + sc.Blue) / 2};
        const int32_t mid = MakeColour(m.Red, m.Green, m.Blue);
        const int32_t highlight = MakeColour(std::min(255, 3 * kc.Red - 2 * m.Red),
                                             std::min(255, 3 * kc.Green - 2 * m.Green),
                                             std::min(255, 3 * kc.Blue - 2 * m.Blue));
        const QPoint centre(x + C / 2, y + C / 2);
        auto triangle = [&](int32_t c, QPoint a, QPoint b) {
            canvas.pen.Colour = c;
            canvas.SetBrushColour(c);
            canvas.Polygon({a, b, centre});
        };
        triangle(s, {x, y + C}, {x + C, y + C});
        triangle(mid, {x + C, y}, {x + C, y + C});
        triangle(k, {x, y}, {x, y + C});
        triangle(highlight, {x, y}, {x + C, y});
        break;
    }
    case 4: {   // brick with a stud
        canvas.Rectangle(x, y, x + C - 1, y + C - 1);
        line(s, x, y + C - 1, x + C - 1, y + C - 1);
        upward(s, x + C - 1, y + C - 1, y);
        canvas.SetBrushColour(s);
        canvas.Ellipse(x + 3 * C / 10, y + 3 * C / 10, x + C - 2 * C / 10, y + C - 2 * C / 10);
        canvas.SetBrushColour(k);
        canvas.Ellipse(x + 2 * C / 10, y + 2 * C / 10, x + C - 3 * C / 10, y + C - 3 * C / 10);
        break;
    }
    default:   // square
        canvas.Rectangle(x, y, x + C, y + C);
        break;
    }
}

void MockupRender::DrawBackStitch(platform::Canvas& canvas, int index, int32_t colour, int32_t shade, int cellSize,
                                  int penWidth)
{
    if (index < 0 || size_t(index) >= BackStitches.size())
        return;
    const BackStitchData& b = BackStitches[size_t(index)];
    // Every thread count is drawn alike: a line as wide as its threads from
    // hole to hole, in real pixels, centred on its own line however few
    // pixels a stitch has. Its round ends join it to its neighbours. A thread
    // along the fabric's edge is cut off at the picture's edge, never moved
    // onto the place of the stitch beside it.
    const double width = std::max(1, std::clamp(b.NumberOfThreads, 0, 64) * penWidth);
    QPainter& painter = canvas.Painter();
    const QPaintDevice* device = painter.device();
    // Half a thread's edge falls on the pixels' centres for an odd width: the
    // line is nudged a little down and right, so it takes the pixels below
    // and right of a hole, as one-pixel lines of the platform do. On the
    // right and bottom edges it is nudged back, onto the picture's last
    // pixels: below or right of those holes there is no fabric.
    constexpr double nudge = 1.0 / 32;
    const auto nudged = [](float v, int cell, int side) { return std::min(ToPixels(v, cell) + nudge, side - nudge); };
    const QPointF from(nudged(b.StartX, cellSize, device->width()), nudged(b.StartY, cellSize, device->height()));
    const QPointF to(nudged(b.EndX, cellSize, device->width()), nudged(b.EndY, cellSize, device->height()));
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setBrush(Qt::NoBrush);
    const auto thread = [&](int32_t c, QPointF offset) {
        const QColor qc = QColor::fromRgb(platform::toQRgb(c));
        painter.setPen(QPen(qc, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawLine(from + offset, to + offset);
        // A stitch shorter than a pixel, which a thin line may pass between
        // the pixels' centres, still leaves the pixel of its middle.
        const QPointF middle = (from + to) / 2 + offset;
        painter.fillRect(QRectF(std::floor(middle.x()), std::floor(middle.y()), 1, 1), qc);
    };
    const double d = penWidth / 4;
    thread(shade, QPointF(d, d));
    thread(colour, QPointF());
}

void MockupRender::PaintFabric(platform::Bitmap& picture, int32_t colour, int left, int top, int right, int bottom)
{
    const int type = StitchBackground ? 0 : FabricType;
    switch (type) {
    case 1:
        PaintAida(picture, colour, left, top, right, bottom);
        return;
    case 2:
    case 3:   // evenweave and linen look alike
        PaintWeave(picture, colour, left, top, right, bottom);
        return;
    case 4:
        if (!FabricPicture.Empty()) {
            PaintFabricPicture(picture, colour, left, top, right, bottom);
            return;
        }
        break;   // the named picture is gone: plain fabric
    default:
        break;
    }
    FillBox(picture, left - 1, top - 1, right + 1, bottom + 1, platform::toQRgb(colour));
}

void MockupRender::PaintAida(platform::Bitmap& picture, int32_t colour, int left, int top, int right, int bottom)
{
    const int C = std::max(1, CellSize);
    const int nx = (right - left) / C + 1, ny = (bottom - top) / C + 1;
    FillBox(picture, left, top, right, bottom, platform::toQRgb(colour));
    const QRgb light = platform::toQRgb(Times(colour, 19, 20));
    const QRgb dark = platform::toQRgb(Times(colour, 18, 20));
    const QRgb halfc = platform::toQRgb(Times(colour, 1, 2));
    const int hole = C / 4, o = hole / 2, g = C - hole;
    // One-pixel lines, drawn as the platform draws them: without their last point.
    auto horizontal = [&](int y, int fromX, int toX, QRgb value) {   // fromX > toX
        FillBox(picture, toX + 1, y, fromX + 1, y + 1, value);
    };
    auto vertical = [&](int x, int fromY, int toY, QRgb value) {     // fromY > toY
        FillBox(picture, x, toY + 1, x + 1, fromY + 1, value);
    };
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < ny; ++j) {
            const int x0 = left - o + i * C, y0 = top - o + j * C;
            FillBox(picture, x0, y0, x0 + hole, y0 + hole, halfc);
            if ((i + j) % 2 == 1) {
                horizontal(y0 - g - 1, x0 - 1, x0 - g - 1, light);
                horizontal(y0, x0 - 1, x0 - g - 1, dark);
            } else {
                vertical(x0 - g - 1, y0 - 1, y0 - g - 1, light);
                vertical(x0, y0 - 1, y0 - g - 1, dark);
            }
        }
}

void MockupRender::PaintWeave(platform::Bitmap& picture, int32_t colour, int left, int top, int right, int bottom)
{
    const int C = std::max(1, CellSize);
    const int nx = (right - left) / C + 1, ny = (bottom - top) / C + 1;
    const std::vector<QRgb> tiles[2] = {WeaveTile(kEvenWeave, colour, C), WeaveTile(kOddWeave, colour, C)};
    const int yEnd = std::min<int64_t>(picture.Height(), int64_t(top) + int64_t(ny) * C);
    const int xEnd = std::min<int64_t>(picture.Width(), int64_t(left) + int64_t(nx) * C);
    for (int y = std::max(0, top); y < yEnd; ++y) {
        platform::ReportProgress(y - std::max(0, top), yEnd - std::max(0, top));
        const int j = (y - top) / C, ty = (y - top) % C;
        QRgb* row = picture.ScanLine(y);
        for (int i = 0; i < nx; ++i) {
            const int x0 = left + i * C;
            const int from = std::max(0, x0), to = std::min(xEnd, x0 + C);
            if (from >= to)
                continue;
            const QRgb* tileRow = tiles[(i + j) % 2].data() + size_t(ty) * size_t(C);
            std::memcpy(row + from, tileRow + (from - x0), size_t(to - from) * sizeof(QRgb));
        }
    }
}

void MockupRender::PaintFabricPicture(platform::Bitmap& picture, int32_t colour, int left, int top, int right,
                                      int bottom)
{
    const platform::Bitmap& P = FabricPicture;
    const int mw = MockupPicture.Width(), mh = MockupPicture.Height();
    platform::Canvas canvas(picture);
    if (P.Width() > mw && P.Height() > mh) {
        // Larger both ways: shown unscaled from the canvas's corner.
        canvas.Draw(0, 0, P);
        return;
    }
    // A top-left part of the picture with the mock-up's proportions,
    // stretched over the rectangle.
    int partWidth = 0, partHeight = 0;
    if (mw > 0 && mh > 0) {
        const int t = int(int64_t(P.Width() - 1) * mh / mw);
        if (P.Height() >= t) {
            partWidth = P.Width() - 1;
            partHeight = t;
        } else {
            partWidth = int(int64_t(P.Height() - 1) * mw / mh);
            partHeight = P.Height() - 1;
        }
    }
    if (partWidth <= 0 || partHeight <= 0) {
        // Too small a picture to crop: plain fabric.
        FillBox(picture, left - 1, top - 1, right + 1, bottom + 1, platform::toQRgb(colour));
        return;
    }
    canvas.CopyRect(QRect(left, top, right - left, bottom - top), P, QRect(0, 0, partWidth, partHeight));
}

QSize MockupScreenSize(int chartWidth, int chartHeight, const stitchingdata& stitching, int pixelsPerInch)
{
    MockupRender sizing;
    sizing.PixelsPerInch = pixelsPerInch > 0 ? pixelsPerInch : 96;
    sizing.SetFabricCount(stitching.FabricCount);
    const int64_t a = stitching.HolesSkipped != 0 ? 2 : 1;
    const auto side = [&](int stitches) {
        return int(std::min<int64_t>(std::max(0, stitches) * a * sizing.CellSize, std::numeric_limits<int>::max()));
    };
    return QSize(side(chartWidth), side(chartHeight));
}

platform::Bitmap RenderMockupPicture(const platform::Bitmap& chart, const std::vector<BackStitchData>& backStitches,
                                     const stitchingdata& stitching, const platform::Bitmap& fabricPicture,
                                     int pixelsPerInch, QSize most, QSize* screenSize)
{
    MockupRender mockup;
    mockup.ChartPicture = chart;
    mockup.BackStitches = backStitches;
    mockup.Stitching = stitching;
    mockup.FabricPicture = fabricPicture;
    mockup.PixelsPerInch = pixelsPerInch > 0 ? pixelsPerInch : 96;
    mockup.PrepareSettings();
    const int W = chart.Empty() ? 0 : chart.Width(), H = chart.Empty() ? 0 : chart.Height();
    const int64_t across = int64_t(W) * (mockup.HolesSkipped != 0 ? 2 : 1);
    const int64_t down = int64_t(H) * (mockup.HolesSkipped != 0 ? 2 : 1);
    if (screenSize)
        *screenSize = MockupScreenSize(W, H, stitching, mockup.PixelsPerInch);
    // A page of a very fine resolution takes no more than a quarter of what a picture may hold.
    const double area = double(most.width()) * most.height(), largest = double(kMaxMockupPixels / 4);
    if (area > largest)
        most = (QSizeF(most) * std::sqrt(largest / area)).toSize();
    if (!most.isEmpty() && across > 0 && down > 0 &&
        (across * mockup.CellSize > most.width() || down * mockup.CellSize > most.height())) {
        const int64_t cell = std::min(most.width() / across, most.height() / down);
        if (cell >= 1) {
            mockup.CellSize = int(cell);
        } else {
            // Finer than a pixel a stitch: each pixel takes the stitch at its place.
            mockup.CellSize = 1;
            const double f = std::min(double(most.width()) / across, double(most.height()) / down);
            const int w = std::max(1, int(W * f)), h = std::max(1, int(H * f));
            mockup.ChartPicture = platform::Bitmap(platform::Allocated(
                chart.Image().scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation),
                platform::PictureBytes(QSize(w, h))));
            const float fx = float(w) / W, fy = float(h) / H;
            for (BackStitchData& b : mockup.BackStitches) {
                b.StartX *= fx;
                b.EndX *= fx;
                b.StartY *= fy;
                b.EndY *= fy;
            }
        }
    }
    mockup.RenderMockup();
    return mockup.MockupPicture;
}
