#include "TransparencyComposer.h"
#include "platform/Colour.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// The blend of one channel at a fixed weight, looked up per pair of values.
class ChannelBlend {
public:
    explicit ChannelBlend(int alpha)
    {
        for (int v = 0; v < 256; ++v) {
            layer_[v] = v * alpha;
            picture_[v] = v * (255 - alpha);
        }
    }
    int operator()(int layer, int picture) const { return (layer_[layer] + picture_[picture] + 127) / 255; }

private:
    std::array<int, 256> layer_{}, picture_{};
};

} // namespace

platform::Bitmap ComposeTransparency(const platform::Bitmap& highRes, const platform::Bitmap& chart,
                                     const ChartLayer& layer)
{
    platform::Bitmap composite = highRes;
    if (composite.Empty() || chart.Empty() || !(layer.ChartScale > 0))
        return composite;
    const double lw = std::trunc(chart.Width() * layer.ChartScale), lh = std::trunc(chart.Height() * layer.ChartScale);
    if (lw < 1 || lh < 1)
        return composite;
    // Only the part of the layer over the picture is worked out.
    const int64_t x0 = std::max<int64_t>(0, layer.NudgeX), y0 = std::max<int64_t>(0, layer.NudgeY);
    const int64_t x1 = std::min<int64_t>(composite.Width(), layer.NudgeX + int64_t(lw));
    const int64_t y1 = std::min<int64_t>(composite.Height(), layer.NudgeY + int64_t(lh));
    if (x0 >= x1 || y0 >= y1)
        return composite;

    std::vector<int> xs(size_t(x1 - x0));
    for (int64_t x = x0; x < x1; ++x)
        xs[size_t(x - x0)] = int((x - layer.NudgeX) * int64_t(chart.Width()) / int64_t(lw));
    const int alpha = std::clamp(layer.Opacity, 0, 255);
    const ChannelBlend blend(alpha);
    const QRgb fabric = platform::toQRgb(layer.FabricColour);
    for (int64_t y = y0; y < y1; ++y) {
        const QRgb* src = chart.ScanLine(int((y - layer.NudgeY) * int64_t(chart.Height()) / int64_t(lh)));
        QRgb* row = composite.ScanLine(int(y));
        for (int64_t x = x0; x < x1; ++x) {
            const QRgb l = src[xs[size_t(x - x0)]] | 0xFF000000u;
            QRgb& p = row[x];
            if (!layer.ShowFabric) {
                if (l != fabric)
                    p = l;
                continue;
            }
            p = qRgb(blend(qRed(l), qRed(p)), blend(qGreen(l), qGreen(p)), blend(qBlue(l), qBlue(p)));
        }
    }
    return composite;
}
