#pragma once
// What the conversion dialog asks of the window that opened it: the floss
// range switch of its range list and the colour-count graph of its
// Histogram command.
#include "ColourHistogram.h"
#include "common/Stitchstructures.h"
#include <vector>

class QWidget;

class ConversionOwner {
public:
    virtual ~ConversionOwner() = default;

    // Makes floss range `index` the owner's current range and loads it with
    // its blends, fabric colours and symbol map.
    virtual void LoadThreadRange(int32_t index) = 0;
    // The threads and blends of the owner's current range.
    virtual const std::vector<DMCColourData>& RangeThreads() const = 0;
    virtual const std::vector<TweedColourData>& RangeBlends() const = 0;
    // Shows the window "Chart Complexity Graph" for the histogram of a
    // converted picture, owned by `dialog`, modally.
    virtual void ShowColourHistogram(QWidget* dialog, const ColourHistogram& histogram) = 0;
};
