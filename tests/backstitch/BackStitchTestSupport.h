#pragma once
// What the tests of the back-stitch windows share.
#include "backstitch/PaletteList.h"
#include "common/ChartRecords.h"
#include "threads/ThreadColourDelegate.h"
#include <gtest/gtest.h>
#include <string>

// A back stitch from (x1, y1) to (x2, y2), in stitch corner coordinates.
inline BackStitchData Stitch(float x1, float y1, float x2, float y2)
{
    BackStitchData b;
    b.StartX = x1;
    b.StartY = y1;
    b.EndX = x2;
    b.EndY = y2;
    return b;
}

// Every name of the palette shows whole beside its colour, at the desktop's larger font sizes.
inline void ExpectNamesWhole(PaletteList* list, const std::string& at)
{
    for (int i = 0; i < list->count(); ++i)
        EXPECT_LE(list->fontMetrics().horizontalAdvance(ThreadColourDelegate::Indent + list->item(i)->text()),
                  list->viewport()->width())
            << list->item(i)->text().toStdString() << " at " << at;
}
