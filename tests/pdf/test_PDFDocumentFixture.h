#pragma once
// A small chart for the tests of the PDF document: 40 x 30 stitches of a white
// fabric with a red band, a green block, a blue column and a navy corner, its
// key (white first), a few back stitches, and blend mode on request.
#include "document/DocumentSource.h"
#include "pdf/PDFDocument.h"
#include "pdf/PDFUnit.h"
#include "platform/Bitmap.h"
#include "tests/support/SmallChart.h"
#include <QString>
#include <memory>
#include <string>
#include <vector>

struct PDFChartFixture : SmallChart {
    explicit PDFChartFixture(int width = 40, int height = 30);
    PDFDocumentSettings Settings;
    bool Blends = false;
    bool Background = false;

    DocumentSource Source() const;
    // The range threads and a blend of two of them in place of the green entry.
    void MakeBlendMode();
};

// A writer that opens nothing when it is destroyed, its document begun on `file`.
std::unique_ptr<TPDFObject> BegunWriter(const QString& file);

// The text of page `page` (from 1) of a PDF file, as poppler extracts it.
QString PageText(const QString& file, int page);
// The number of pages poppler counts.
int PageCount(const QString& file);
