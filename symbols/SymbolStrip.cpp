#include "symbols/SymbolStrip.h"
#include "platform/Dialogs.h"
#include <algorithm>
#include <cstdint>

QString TooManyColoursMessage(int NumberofSymbols)
{
    // The menu path is held together by no-break spaces: the box widens to
    // show it on one line rather than breaking it between "Add" and "Symbols".
    return QString("Too many colours, cannot create full pattern.\nThe first %1 colours will have symbols\n\n"
                   "Please add extra symbols using menu option\n\t"
                   "Settings\u00a0\u2192\u00a0Manage\u00a0Symbols\u00a0\u2192\u00a0Add\u00a0Symbols")
        .arg(NumberofSymbols);
}

void WarnOfTooManyColours(int NumberofSymbols)
{
    platform::MessageBox(TooManyColoursMessage(NumberofSymbols), "Warning",
                         platform::MB_ICONERROR | platform::MB_OKCANCEL);
}

SymbolStripResult DrawSymbolStrip(const SymbolStripInput& input, SymbolStripCells& strip)
{
    const int entries = int(input.UsedThreads.size());
    SymbolStripResult result;
    strip = SymbolStripCells(std::max(input.CellSize, 0), input.UsedThreads, input.SymbolMap, input.PrintColour);

    if (entries > 0) {
        int64_t total = int64_t(input.ChartWidth) * input.ChartHeight;
        if (!input.StitchBackground) {
            // The unstitched cells: the first entry's count without the thread of
            // back stitches in its colour (white back stitches on white fabric).
            int64_t unstitched = input.UsedThreads[0].Count;
            for (const BackStitchData& b : input.BackStitches)
                if (b.Colour == input.UsedThreads[0].Colour)
                    unstitched -= BackStitchThreadLength(b);
            total -= unstitched;
        }
        result.StitchCount = QString::number(total);
    }
    return result;
}
