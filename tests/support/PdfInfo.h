#pragma once
// The page count, texts and pictures of a PDF file written by a test.
#include <QImage>
#include <QString>

// The page count pdfinfo reads from a PDF file, or -1 when it cannot read one.
int PdfPageCount(const QString& path);
// The texts pdftotext reads from a PDF file; empty when it cannot read one.
QString PdfText(const QString& path);
// Page `page` (from 1) as poppler draws it, in grey at `dpi`; a null
// picture when it cannot be drawn.
QImage PdfPagePicture(const QString& path, int page, int dpi);
// The dark pixels (below half grey) of a page picture inside `box` (pixels).
int DarkPixels(const QImage& picture, const QRect& box);
