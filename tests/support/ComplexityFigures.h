#pragma once
// Square statistics of a chart with one to twelve colours in its squares, so
// that a fabric details page draws its complexity graph.
#include "document/FabricDetails.h"

inline ComplexityFigures SpreadComplexityFigures()
{
    ComplexityFigures figures;
    figures.Stats.MaxColours = 12;
    figures.Stats.MinColours = 1;
    figures.Stats.AverageColours = 4.5;
    figures.Histogram.assign(101, 0);
    for (int i = 1; i <= 12; ++i)
        figures.Histogram[size_t(i)] = 13 - i;
    figures.Samples = 78;
    return figures;
}
