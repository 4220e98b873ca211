#include "symbols/SymbolCellCache.h"
#include <QPainter>
#include <cstring>
#include <functional>

namespace {

// Larger cells are drawn directly: they are few, and their pictures large.
constexpr int LargestCachedSide = 512;
// The cache starts afresh when its cells pass this many bytes. It lives
// from one command to the next and is on no memory account, so it stays
// well inside what the program holds beside the account: a PDF's colour
// chart of a photograph's key of 77,000 colours cached 615,000 cells, and
// at 96 MB of pixels alone the cache left 88 MB alive after the file was
// written.
constexpr size_t CacheBytes = size_t(24) << 20;
// What a cell holds beside its pixels and spill: the picture's own data, the
// table's node with its key (a font's name among it) and its bucket.
constexpr size_t CellOverhead = 256;

void combine(size_t& seed, size_t value)
{
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

bool directFormat(QImage::Format format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32
           || format == QImage::Format_ARGB32_Premultiplied;
}

} // namespace

size_t SymbolCellCache::KeyHash::operator()(const Key& key) const
{
    size_t seed = std::hash<int>()(key.Symbol.Glyph);
    combine(seed, size_t(key.Symbol.Kind));
    if (!key.Symbol.FontName.empty())
        combine(seed, std::hash<std::string>()(key.Symbol.FontName));
    combine(seed, size_t(key.Size));
    combine(seed, size_t(uint32_t(key.SymbolColour)));
    combine(seed, size_t(uint32_t(key.CellColour)));
    combine(seed, size_t(key.EntryWidth) * 8 + size_t(key.EntryStyle) * 2 + size_t(key.GridEdge));
    combine(seed, size_t(key.Dpi) * 16 + size_t(key.Bold) + 2 * size_t(key.Italic) + 4 * size_t(key.Underline)
                      + 8 * size_t(key.StrikeOut));
    combine(seed, size_t(key.Angle));
    return seed;
}

SymbolCellCache& SymbolCellCache::Instance()
{
    static SymbolCellCache cache;
    return cache;
}

void SymbolCellCache::Clear()
{
    cells_.clear();
    bytes_ = 0;
    lastKey_ = nullptr;
    lastCell_ = nullptr;
}

// Renders the cell twice, on two different backgrounds: a pixel outside the
// cell was painted when it differs from the background in either picture.
SymbolCellCache::Cell SymbolCellCache::render(const platform::Canvas& target, const Key& key, Renderer draw) const
{
    const int margin = key.Size / 5 + 4;
    const int side = key.Size + 2 * margin;
    const QRgb backgrounds[2] = {qRgb(1, 2, 3), qRgb(254, 253, 252)};
    const QPoint away(-1000000, -1000000);
    QImage shots[2];
    Cell cell;
    for (int i = 0; i < 2; ++i) {
        shots[i] = QImage(side, side, QImage::Format_RGB32);
        shots[i].fill(backgrounds[i]);
        platform::Canvas scratch(&shots[i], key.Dpi);
        scratch.font = target.font;
        scratch.pen.Width = key.EntryWidth;
        scratch.pen.Style = key.EntryStyle;
        scratch.pen.Mode = platform::PenMode::Copy;
        scratch.MoveTo(away.x(), away.y());
        draw(scratch, margin, margin, key);
        cell.MovesPen = scratch.PenPos() != away;
        cell.PenEnd = scratch.PenPos() - QPoint(margin, margin);
    }
    cell.Picture = shots[0].copy(margin, margin, key.Size, key.Size);
    for (int y = 0; y < side; ++y) {
        const QRgb* a = reinterpret_cast<const QRgb*>(shots[0].constScanLine(y));
        const QRgb* b = reinterpret_cast<const QRgb*>(shots[1].constScanLine(y));
        const bool rowInside = y >= margin && y < margin + key.Size;
        for (int x = 0; x < side;) {
            const bool inside = rowInside && x >= margin && x < margin + key.Size;
            const bool painted = a[x] != backgrounds[0] || b[x] != backgrounds[1];
            if (inside || !painted) {
                ++x;
                continue;
            }
            const QRgb colour = a[x] != backgrounds[0] ? a[x] : b[x];
            int end = x + 1;
            while (end < side && !(rowInside && end >= margin && end < margin + key.Size)
                   && (a[end] != backgrounds[0] || b[end] != backgrounds[1])
                   && (a[end] != backgrounds[0] ? a[end] : b[end]) == colour)
                ++end;
            cell.Spill.push_back({x - margin, y - margin, end - x, colour});
            x = end;
        }
    }
    return cell;
}

// Straight into the picture's rows, clipped to the picture.
void SymbolCellCache::blit(QImage& image, int x, int y, const Cell& cell)
{
    const int width = image.width(), height = image.height();
    const int size = cell.Picture.width();
    const int left = std::max(x, 0), right = std::min(x + size, width);
    if (left < right) {
        for (int row = std::max(y, 0); row < std::min(y + size, height); ++row) {
            QRgb* to = reinterpret_cast<QRgb*>(image.scanLine(row));
            const QRgb* from = reinterpret_cast<const QRgb*>(cell.Picture.constScanLine(row - y));
            std::memcpy(to + left, from + (left - x), size_t(right - left) * sizeof(QRgb));
        }
    }
    for (const Run& run : cell.Spill) {
        const int row = y + run.dy;
        if (row < 0 || row >= height)
            continue;
        QRgb* to = reinterpret_cast<QRgb*>(image.scanLine(row));
        for (int px = std::max(x + run.dx, 0); px < std::min(x + run.dx + run.length, width); ++px)
            to[px] = run.colour;
    }
}

// Through the painter, which keeps to its clipping.
void SymbolCellCache::paint(QPainter& painter, int x, int y, const Cell& cell)
{
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(QPoint(x, y), cell.Picture);
    for (const Run& run : cell.Spill)
        painter.fillRect(QRect(x + run.dx, y + run.dy, run.length, 1), QColor::fromRgb(run.colour));
}

bool SymbolCellCache::Draw(platform::Canvas& canvas, int x, int y, const Key& key, Renderer draw)
{
    if (!enabled_ || key.Size < 1 || key.Size > LargestCachedSide)
        return false;
    QPainter& painter = canvas.Painter();
    if (!painter.isActive() || !painter.device() || painter.device()->devType() != QInternal::Image
        || !painter.combinedTransform().isIdentity())
        return false;
    QImage& image = *static_cast<QImage*>(painter.device());
    // A picture for a high-resolution screen gets the cell drawn at its own resolution.
    if (image.depth() != 32 || image.devicePixelRatio() != 1.0)
        return false;

    const Cell* cell = nullptr;
    if (lastKey_ && *lastKey_ == key) {
        cell = lastCell_;
    } else {
        auto found = cells_.find(key);
        if (found == cells_.end()) {
            Cell made = render(canvas, key, draw);
            const size_t bytes = made.Picture.sizeInBytes() + made.Spill.size() * sizeof(Run) + CellOverhead;
            if (bytes_ + bytes > CacheBytes)
                Clear();
            bytes_ += bytes;
            found = cells_.emplace(key, std::move(made)).first;
        }
        lastKey_ = &found->first;
        lastCell_ = &found->second;
        cell = lastCell_;
    }

    if (directFormat(image.format()) && image.isDetached() && !painter.hasClipping())
        blit(image, x, y, *cell);
    else
        paint(painter, x, y, *cell);

    // What drawing the cell leaves on the canvas besides its pixels.
    if (key.GridEdge || key.Symbol.Kind == 1)
        canvas.pen.Mode = platform::PenMode::Copy;
    if (cell->MovesPen)
        canvas.MoveTo(x + cell->PenEnd.x(), y + cell->PenEnd.y());
    return true;
}
