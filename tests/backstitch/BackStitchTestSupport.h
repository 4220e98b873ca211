#pragma once
// What the tests of the back-stitch windows share.
#include "backstitch/PaletteList.h"
#include "common/ChartRecords.h"
#include "tests/support/DesktopFont.h"
#include "threads/ThreadColourDelegate.h"
#include <QCoreApplication>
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

// Every name of the palette shows whole beside its colour.
inline void ExpectNamesWhole(PaletteList* list, const std::string& at)
{
    for (int i = 0; i < list->count(); ++i)
        EXPECT_LE(list->fontMetrics().horizontalAdvance(ThreadColourDelegate::Indent + list->Text(i)),
                  list->viewport()->width())
            << list->Text(i).toStdString() << " at " << at;
}

// A long thread name in both palettes of a back-stitch window shows whole at
// the desktop's larger font sizes, set either way.
template <class Form>
void ExpectLongNamesWholeInThePalettes(Form& form, int32_t colour)
{
    ForEachDesktopFont({9, 12}, [&](int points, bool styleSheet) {
        form.FullPalette.push_back({"Hunter Green Very Dark", colour, true, 0});
        form.FillFullPalette();
        form.CurrentPalette.push_back({"Hunter Green Very Dark", colour, true, 0});
        form.FillCurrentPalette();
        form.show();
        for (int round = 0; round < 3; ++round)
            QCoreApplication::processEvents();
        const std::string at = std::to_string(points) + (styleSheet ? " pt by a style sheet" : " pt");
        ExpectNamesWhole(form.FullPallette, at);
        ExpectNamesWhole(form.CurrentPallette, at);
        form.hide();
    });
}
