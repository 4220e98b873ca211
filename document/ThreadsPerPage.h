#pragma once
// Threads used on each page (blend mode): one row per range thread the chart
// uses, one column per chart page, a thick tick where the thread is used on
// the page and a thick cross where it is not.
#include "document/DocumentSource.h"
#include "document/PageTables.h"
#include "platform/Canvas.h"

// Draws printed page `page` of the table from tables.BlendKeyLayout,
// PageRangeThreads and BlendComponents. Outside blend mode nothing is drawn.
void DrawThreadsPerPage(platform::Canvas& canvas, int page, double unitsPerMm, const PageTables& tables,
                        const DocumentSource& source);
