#pragma once
// Small pictures of library entries: the block library's list rows (one
// pixel per stitch) and the speciality-stitch library's drawings of segments,
// with the row measures the library dialogs use. The editor window's own
// DrawLibraryBlockPreview, LibraryBlockItemHeight and DrawLibraryStitch call
// these with its library and its fabric settings.
#include "common/ChartRecords.h"
#include "platform/Canvas.h"
#include <QRect>
#include <QString>
#include <cstdint>
#include <vector>

// Colours of the lists (colour values): the window, the highlighted row and its text.
int32_t ListWindowColour();
int32_t ListTextColour();
int32_t ListHighlightColour();
int32_t ListHighlightTextColour();
inline constexpr int32_t ListRuleColour = 0x808080;   // the grey line under each row

// Fills `rect` with the window colour and sets one pixel per stitch of the
// first entry with `number` from (left + ox, top + oy), stitches at or beyond
// `maxWidth` x `maxHeight` left out. Nothing more when no entry has the number.
void DrawLibraryBlockPreview(const std::vector<blocklibrary>& library, int32_t number, platform::Canvas& canvas,
                             const QRect& rect, int ox, int oy, int maxWidth, int maxHeight);
// Bottom of the first entry's area + 2; 27 when no entry has the number.
int32_t LibraryBlockItemHeight(const std::vector<blocklibrary>& library, int32_t number);

// Draws each segment of `item` as a line from (x + trunc(scale * StartX), ...)
// to (x + trunc(scale * EndX), ...), solid, width `penWidth` times the
// segment's threads unless `fixedWidth`, in `colour` when `forceColour`, else
// in the segment's colour. A segment whose colour is `hiddenColour` (the
// fabric colour while the fabric is not shown; -1 for none) is left out.
// The canvas's pen is kept.
void DrawLibraryStitch(const librarydata& item, platform::Canvas& canvas, int scale, int x, int y, bool fixedWidth,
                       int penWidth, bool forceColour, int32_t colour, int32_t hiddenColour);

// How a row of a speciality-stitch list shows an item `width` x `height`
// stitch units wide in a list `listWidth` pixels wide: 8 pixels per unit
// unless the drawing would take more than a third of the list.
struct StitchRowLayout {
    int Scale = 8;          // pixels per stitch unit
    int TextOffset = 17;    // the name starts this far + 10 from the row's left
    int Height = 0;         // row height, at least the list's standard height
};
StitchRowLayout StitchRow(float width, float height, int listWidth, int standardHeight);

// One row of a block list: the preview, the name from 105 pixels right of the
// row's left, and the grey line along its bottom.
void DrawBlockRow(const std::vector<blocklibrary>& library, int32_t number, platform::Canvas& canvas,
                  const QRect& rect, const QString& text);
// One row of a speciality-stitch list: the row filled (highlighted or not),
// the drawing at (left + 5, top + 1), the name, the grey line. An unknown
// number draws the name without a drawing.
void DrawStitchRow(const librarydata* item, platform::Canvas& canvas, const QRect& rect, bool selected,
                   int listWidth, int32_t hiddenColour, const QString& text);
