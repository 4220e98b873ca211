#pragma once
// Small charts and a recording page for the tests of the document pages.
#include "document/ChartSheet.h"
#include "document/DocumentSource.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include <QPaintDevice>
#include <QPaintEngine>
#include <QString>
#include <memory>
#include <string>
#include <vector>

// A page that keeps what is written on it: every text with the top-left
// corner of its cell, every line, and the bounds of every drawing of any
// kind (texts, lines, rectangles, pictures, paths, polygons, ellipses, points)
// as it lands on the page.
class RecordingPage : public QPaintDevice {
public:
    struct Text {
        QString Value;
        int X = 0, Y = 0;
        double Right = 0;   // where the text's advance ends
        int Bottom = 0;     // the bottom of its cell
        double Points = 0;   // its font's size at the page's resolution
    };
    RecordingPage(int width, int height, int dpi = 96);
    ~RecordingPage() override;

    QPaintEngine* paintEngine() const override;
    std::vector<Text> Texts;
    std::vector<QLineF> Lines;
    struct Drawing {
        const char* Kind;
        QRectF Bounds;
    };
    std::vector<Drawing> Drawings;
    int64_t MostPicturePixels = 0;   // the pixels of the largest picture drawn

    // The texts equal to `value`, in the order written.
    std::vector<Text> Find(const QString& value) const;
    bool Has(const QString& value) const { return !Find(value).empty(); }
    // The one text that begins with `prefix` (fails the test when not exactly one).
    Text Starting(const QString& prefix) const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    int width_, height_, dpi_;
    std::unique_ptr<QPaintEngine> engine_;
};

// The centre lines' signs ("C" and "L") on `page` whose boxes cross a
// number's (a pixel's rounding allowed), each as "\"C\" over \"20\"".
std::vector<std::string> SignsOverNumbers(const RecordingPage& page);

// The centre lines of the sheet `window` drawn on `page` with `layout` whose
// sign stands away from its line: the column's not in the band above the
// grid, the row's not between that band and the grid's bottom, or either
// more than a cell (and a pixel) short of its line.
std::vector<std::string> SignsAwayFromTheirLines(const RecordingPage& page, const SheetLayout& layout,
                                                 const DocumentSource& source, const SheetWindow& window);

// A chart of 40 x 30 stitches: a white fabric background with a red band, a
// green block, a blue column and a dark navy corner, and its key in that
// order (white first) with each entry's stitches.
struct ChartFixture {
    ChartFixture();
    platform::Bitmap Picture;
    std::vector<DMCColourData> UsedThreads;
    std::vector<symboltoglyphxref> SymbolMap;
    std::vector<BackStitchData> BackStitches;
    std::vector<BlendXRef> KeyXRef;
    std::vector<DMCColourData> RangeThreads;
    std::vector<TweedColourData> RangeBlends;
    printout Definition;

    DocumentSource Source() const;
    // Blend mode: the range threads "3865" (white), "310" (navy), "Ecru", "5"
    // and "B5200"; the green entry becomes a blend of Ecru and 5.
    void MakeBlendMode();
    // Counts the picture's stitches into the key.
    void CountStitches();
};

// Colours of the fixture.
constexpr int32_t FixtureWhite = 0xFFFFFF;
constexpr int32_t FixtureRed = 0x0000FF;
constexpr int32_t FixtureGreen = 0x00C000;
constexpr int32_t FixtureBlue = 0xFF0000;
constexpr int32_t FixtureNavy = 0x400000;
