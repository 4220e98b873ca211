#pragma once
// The paper table of the PDF document: 27 named papers (0 to 26); any other
// type is the custom size 27, which has the measures of A4.
#include "common/PageSizeRecords.h"
#include <cstdint>
#include <string>

constexpr int32_t PaperTypeCount = 27;      // named papers 0..26
constexpr int32_t CustomPaperSize = 27;

// The paper in portrait at 600 dpi.
pagesizedata GetPaperSize(int32_t paperType);
// The paper in an orientation: 1 landscape (width and height exchanged), anything else portrait.
pagesizedata GetOrientedPaperSize(int32_t paperType, int32_t orientation);
// "A4", "Ansi B/ Tabloid", ...; "Custom Size" outside the table.
std::string GetPaperName(int32_t paperType);
// The text of the page size dialog's paper list at this position ("ISO A4  210 x 297 mm");
// empty outside the table.
std::string GetPaperListEntry(int32_t paperType);
