#pragma once
// Small charts and a recording page for the tests of the document pages.
#include "document/ChartSheet.h"
#include "document/DocumentSource.h"
#include "tests/support/SmallChart.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPen>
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
    std::vector<QPen> LinePens;   // each line's pen, in the order of Lines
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

// The small chart of 40 x 30 stitches, drawn in cells of 12 pixels; in blend
// mode the green entry's name is "Ecru + Light Driftwood Blend".
struct ChartFixture : SmallChart {
    DocumentSource Source() const { return SmallChart::Source(12); }
    void MakeBlendMode() { SmallChart::MakeBlendMode("Ecru + Light Driftwood Blend"); }
};
