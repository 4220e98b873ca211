#pragma once
#include <QString>

// The page count pdfinfo reads from a PDF file, or -1 when it cannot read one.
int PdfPageCount(const QString& path);
