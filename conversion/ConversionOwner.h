#pragma once
// What the conversion dialog asks of the window that opened it: the floss
// range switch of its range list, the colour-count graph of its Histogram
// command and the full-size mock-up of its Mock-up button.
#include "common/Stitchstructures.h"
#include "conversion/ColourHistogram.h"
#include "platform/Bitmap.h"
#include "platform/Clipboard.h"
#include <vector>

class QWidget;

class ConversionOwner {
public:
    virtual ~ConversionOwner() = default;

    // Makes floss range `index` the owner's current range and loads it with
    // its blends, fabric colours and symbol map. A range whose file cannot be
    // read is not taken: the owner tells the user why, keeps the range in
    // use, and answers false.
    virtual bool TakeThreadRange(int32_t index) = 0;
    // The threads and blends of the owner's current range.
    virtual const std::vector<DMCColourData>& RangeThreads() const = 0;
    virtual const std::vector<TweedColourData>& RangeBlends() const = 0;
    // Shows the window "Chart Complexity Graph" for the histogram of a
    // converted picture, owned by `dialog`, modally.
    virtual void ShowColourHistogram(QWidget* dialog, const ColourHistogram& histogram) = 0;
    // Shows the window "Full Size Mock-up Preview", owned by `dialog`,
    // modally for the converted picture `chart` with the back stitches laid
    // on it, the stitching settings and the dialog's fabric choice. After OK
    // a non-empty fabric picture of the window comes back in `fabricPicture`
    // (which also goes in when not empty). An owner without a mock-up window
    // shows nothing.
    virtual void ShowMockup(QWidget* /*dialog*/, const platform::Bitmap& /*chart*/,
                            const std::vector<BackStitchData>& /*backStitches*/, const stitchingdata& /*stitching*/,
                            bool /*userSelectsFabricColour*/, const DMCColourData& /*selectedFabric*/,
                            platform::Bitmap& /*fabricPicture*/)
    {
    }
    // The picture on the clipboard for the dialog, to be held `copies` times:
    // the owner's chart keeps its pictures, and the new one passes the
    // questions and the budget of the owner's own pasted pictures. False when
    // it is refused (having said why, after `failure`) or the user cancels.
    // An owner without a chart takes only a picture whose copies fit the
    // whole budget.
    virtual bool TakeClipboardPicture(const QString& failure, platform::Bitmap& picture, int copies)
    {
        return platform::ClipboardTakeBitmap(picture, failure, copies);
    }
};
