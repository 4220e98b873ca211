/*
 * Builds the composite in two passes: the high-resolution picture is copied in whole, then the
 * chart layer is painted over the rectangle where the two overlap. Because the copy comes first,
 * each later early return leaves the plain picture as a valid result. The overlap is clipped once,
 * so the pixel loops need no bounds checks of their own. Source columns and blended channel values
 * are looked up in tables prepared before the rows are visited.
 */
#include "backstitch/TransparencyComposer.h"
#include "platform/Colour.h"
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The blend of one channel at a fixed weight, looked up per pair of values.
class ChannelBlend {
public:
    // Adding 127 before the division rounds to the nearest value: at alpha 125, layer 200 over
    // picture 100 gives (25000 + 13000 + 127) / 255 = 149.
    explicit ChannelBlend(int alpha) : table_(256 * 256)
    {
        for (int l = 0; l < 256; ++l)
            for (int p = 0; p < 256; ++p)
                table_[l * 256 + p] = uint8_t((l * alpha + p * (255 - alpha) + 127) / 255);
    }
    int operator()(int layer, int picture) const { return table_[layer * 256 + picture]; }

private:
    std::vector<uint8_t> table_;
};

} // namespace

void ComposeTransparency(const platform::Bitmap& highRes, const platform::Bitmap& chart, const ChartLayer& layer,
                         platform::Bitmap& composite)
{
    if (highRes.Empty()) {
        composite = highRes;
        return;
    }
    if (composite.Width() != highRes.Width() || composite.Height() != highRes.Height())
        composite = platform::Bitmap(highRes.Width(), highRes.Height());
    const int width = highRes.Width();
    for (int y = 0; y < highRes.Height(); ++y)
        std::copy_n(highRes.ScanLine(y), width, composite.ScanLine(y));
    // Written as a negated comparison so that a scale that is not a number is turned away along
    // with zero and negative ones.
    if (chart.Empty() || !(layer.ChartScale > 0))
        return;
    const double lw = std::trunc(chart.Width() * layer.ChartScale), lh = std::trunc(chart.Height() * layer.ChartScale);
    if (lw < 1 || lh < 1)
        return;
    // Only the part of the layer over the picture is worked out.
    const int64_t x0 = std::max<int64_t>(0, layer.NudgeX), y0 = std::max<int64_t>(0, layer.NudgeY);
    const int64_t x1 = std::min<int64_t>(width, layer.NudgeX + int64_t(lw));
    const int64_t y1 = std::min<int64_t>(composite.Height(), layer.NudgeY + int64_t(lh));
    if (x0 >= x1 || y0 >= y1)
        return;

    // Source column for each visible column. With 10 stitches stretched to 25 pixels, offset 24
    // gives 240 / 25 = 9, the last stitch, so the index stays below the chart's width.
    std::vector<int> xs(size_t(x1 - x0));
    for (int64_t x = x0; x < x1; ++x)
        xs[size_t(x - x0)] = int((x - layer.NudgeX) * int64_t(chart.Width()) / int64_t(lw));
    const int alpha = std::clamp(layer.Opacity, 0, 255);
    const ChannelBlend blend(alpha);
    const QRgb fabric = platform::toQRgb(layer.FabricColour);
    const int n = int(x1 - x0);
    for (int64_t y = y0; y < y1; ++y) {
        const QRgb* src = chart.ScanLine(int((y - layer.NudgeY) * int64_t(chart.Height()) / int64_t(lh)));
        QRgb* row = composite.ScanLine(int(y)) + x0;
        if (!layer.ShowFabric) {
            for (int i = 0; i < n; ++i) {
                const QRgb l = src[xs[i]] | 0xFF000000u;
                if (l != fabric)
                    row[i] = l;
            }
            continue;
        }
        for (int i = 0; i < n; ++i) {
            const QRgb l = src[xs[i]], p = row[i];
            row[i] = qRgb(blend(qRed(l), qRed(p)), blend(qGreen(l), qGreen(p)), blend(qBlue(l), qBlue(p)));
        }
    }
}
