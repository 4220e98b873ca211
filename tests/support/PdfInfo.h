#pragma once
// The page count of a PDF file written by a test.
#include <QString>

// The page count pdfinfo reads from a PDF file, or -1 when it cannot read one.
int PdfPageCount(const QString& path);
// The texts pdftotext reads from a PDF file; empty when it cannot read one.
QString PdfText(const QString& path);
