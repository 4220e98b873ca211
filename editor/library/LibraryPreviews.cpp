/*
 * Draws the rows of the block and stitch lists, and measures them. A block row looks its entry up
 * by number and plots it pixel by pixel, while a stitch row takes its scale and text position from
 * StitchRow and draws line segments with them. Both row painters fill the background first, then
 * draw the picture, the name and last the rule, so that later parts lie over earlier ones. Pen
 * changes are undone after use; font colour and brush changes stay on the canvas.
 */
#include "editor/library/LibraryPreviews.h"
#include "platform/Colour.h"
#include <QApplication>
#include <QPalette>
#include <algorithm>
#include <cmath>

namespace {

// Asks the application's palette on every call, so a changed colour scheme shows at the next
// drawing.
int32_t PaletteColour(QPalette::ColorRole role)
{
    return platform::toColourValue(QApplication::palette().color(role).rgb());
}

// The result points into `library` and holds only while that vector is unchanged; where numbers
// repeat, the earliest entry wins.
const blocklibrary* FirstEntry(const std::vector<blocklibrary>& library, int32_t number)
{
    for (const blocklibrary& e : library)
        if (e.LibraryNumber == number)
            return &e;
    return nullptr;
}

// One line of text vertically centred in `rect`, from `left` (the row's
// picture ends at its right edge), in the canvas's font (the list's); a name
// longer than the row ends in "…" (the list shows the whole name as the
// row's tool tip).
void RowText(platform::Canvas& canvas, const QRect& rect, int left, const QString& text, int32_t colour)
{
    canvas.font.Colour = colour;
    canvas.brush.Style = platform::BrushStyle::Clear;
    // QRect's right() is the last pixel inside, hence the + 1; the 2 keeps a small gap at the
    // edge.
    const int room = rect.right() + 1 - left - 2;
    QString shown = text;
    // Each pass cuts the original text, not `shown`, so only one "…" is ever added. The loop ends
    // at the latest with "…" alone, which is drawn even if it is too wide.
    for (qsizetype kept = text.size(); kept > 0 && canvas.TextWidth(shown) > room; --kept)
        shown = text.left(kept - 1).trimmed() + QChar(0x2026);
    canvas.TextOut(left, rect.top() + (rect.height() - canvas.TextHeight(shown)) / 2, shown);
}

void BottomRule(platform::Canvas& canvas, const QRect& rect)
{
    const platform::Pen kept = canvas.pen;
    canvas.pen = platform::Pen{ListRuleColour, 1, platform::PenStyle::Solid, platform::PenMode::Copy};
    canvas.MoveTo(rect.left(), rect.bottom());
    canvas.LineTo(rect.right() + 1, rect.bottom());
    canvas.pen = kept;
}

} // namespace

int32_t ListWindowColour() { return PaletteColour(QPalette::Base); }
int32_t ListTextColour() { return PaletteColour(QPalette::Text); }
int32_t ListHighlightColour() { return PaletteColour(QPalette::Highlight); }
int32_t ListHighlightTextColour() { return PaletteColour(QPalette::HighlightedText); }

void DrawLibraryBlockPreview(const std::vector<blocklibrary>& library, int32_t number, platform::Canvas& canvas,
                             const QRect& rect, int ox, int oy, int maxWidth, int maxHeight)
{
    canvas.SetBrushColour(ListWindowColour());
    canvas.FillRect(rect);
    const blocklibrary* entry = FirstEntry(library, number);
    if (!entry)
        return;
    // The limits apply to the entry's own coordinates, before `ox` and `oy` are added.
    for (const transpixel& p : entry->Block.Points)
        if (p.X >= 0 && p.Y >= 0 && p.X < maxWidth && p.Y < maxHeight)
            canvas.SetPixel(rect.left() + ox + p.X, rect.top() + oy + p.Y, p.Colour);
}

int32_t LibraryBlockItemHeight(const std::vector<blocklibrary>& library, int32_t number)
{
    const blocklibrary* entry = FirstEntry(library, number);
    return entry ? entry->Block.Area.Bottom + 2 : 27;
}

void DrawLibraryStitch(const librarydata& item, platform::Canvas& canvas, int scale, int x, int y, bool fixedWidth,
                       int penWidth, bool forceColour, int32_t colour, int32_t hiddenColour)
{
    const platform::Pen kept = canvas.pen;
    // Only the scaled value is truncated, toward zero, before the origin is added: at scale 5, 2.5
    // gives 12. Segments sharing a point therefore meet at the same pixel wherever the drawing is
    // placed.
    const auto at = [scale](int origin, float v) { return origin + int(std::trunc(double(scale) * double(v))); };
    for (const stitch& s : item.Stitches) {
        const int32_t c = forceColour ? colour : s.StitchColour;
        const int width = fixedWidth ? penWidth : penWidth * s.NumberOfThreads;
        // The test is on the colour finally chosen, so a forced colour equal to `hiddenColour`
        // hides every segment.
        canvas.pen = platform::Pen{c, width, c == hiddenColour ? platform::PenStyle::Clear : platform::PenStyle::Solid,
                                   platform::PenMode::Copy};
        canvas.MoveTo(at(x, s.StartX), at(y, s.StartY));
        canvas.LineTo(at(x, s.EndX), at(y, s.EndY));
    }
    canvas.pen = kept;
}

StitchRowLayout StitchRow(float width, float height, int listWidth, int standardHeight)
{
    const int p = int(std::trunc(double(width) * 8)) + 17;
    const int h8 = int(std::trunc(double(height) * 8)) + 2;
    StitchRowLayout row;
    // Example: 10 x 4 units in a 200-pixel list give p = 97, above 66, and h8 = 34. The scale
    // becomes 1600 / 291 = 5, the text offset 50 + 17 = 67 and the height 6800 / 291 = 23.
    if (p > listWidth / 3) {
        const int64_t fitted = int64_t(listWidth) * 8 / (3 * int64_t(p));
        row.Scale = int(std::max<int64_t>(1, fitted));
        row.TextOffset = int(std::trunc(double(width) * row.Scale)) + 17;
        // When even scale 1 exceeds the third, the scale stays at 1 and the height follows the
        // unscaled item, since shrinking it further would cut off the drawing.
        row.Height = fitted >= 1 ? int(int64_t(listWidth) * h8 / (3 * int64_t(p))) : int(std::trunc(height)) + 2;
    } else {
        row.TextOffset = p;
        row.Height = h8;
    }
    row.Height = std::max(row.Height, standardHeight);
    return row;
}

void DrawBlockRow(const std::vector<blocklibrary>& library, int32_t number, platform::Canvas& canvas,
                  const QRect& rect, const QString& text)
{
    // Starting at 5 and limited to 100 pixels, the picture ends before the name at 105.
    DrawLibraryBlockPreview(library, number, canvas, rect, 5, 1, 100, rect.height());
    RowText(canvas, rect, rect.left() + 105, text, ListTextColour());
    BottomRule(canvas, rect);
}

void DrawStitchRow(const librarydata* item, platform::Canvas& canvas, const QRect& rect, bool selected,
                   int listWidth, int32_t hiddenColour, const QString& text)
{
    canvas.SetBrushColour(selected ? ListHighlightColour() : ListWindowColour());
    canvas.FillRect(rect);
    // The height is not used here, so 0 serves as the standard height. `listWidth` must be the one
    // the row was measured with, or scale and height disagree. Without an item the name starts at
    // 17 + 10 = 27.
    const StitchRowLayout row = item ? StitchRow(item->Area.Right, item->Area.Bottom, listWidth, 0) : StitchRowLayout{};
    if (item)
        DrawLibraryStitch(*item, canvas, row.Scale, rect.left() + 5, rect.top() + 1, true, 1, false, 0, hiddenColour);
    RowText(canvas, rect, rect.left() + row.TextOffset + 10, text, selected ? ListHighlightTextColour() : ListTextColour());
    BottomRule(canvas, rect);
}
