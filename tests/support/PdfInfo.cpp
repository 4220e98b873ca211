/*
 * Runs poppler's command-line tools as child processes and turns their output into a page count, a
 * text or a grey picture, whose dark pixels can then be counted. Each call blocks until its tool
 * ends or the hang guard runs out.
 */
#include "tests/support/HangGuard.h"
#include "tests/support/PdfInfo.h"

#include <QProcess>
#include <QRect>
#include <QTemporaryDir>
#include <QRegularExpression>

int PdfPageCount(const QString& path)
{
    QProcess info;
    info.start("pdfinfo", {path});
    // False too when the tool could not be started, so a missing pdfinfo gives -1.
    if (!info.waitForFinished(HangGuardMs))
        return -1;
    const QRegularExpressionMatch m =
        QRegularExpression("Pages:\\s+(\\d+)").match(QString::fromLocal8Bit(info.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QString PdfText(const QString& path)
{
    QProcess text;
    text.start("pdftotext", {"-enc", "UTF-8", path, "-"});
    if (!text.waitForFinished(HangGuardMs))
        return {};
    return QString::fromUtf8(text.readAllStandardOutput());
}

QImage PdfPagePicture(const QString& path, int page, int dpi)
{
    QTemporaryDir folder;
    QProcess render;
    const QString number = QString::number(page);
    render.start("pdftoppm", {"-gray", "-r", QString::number(dpi), "-f", number, "-l", number, "-singlefile", path,
                              folder.filePath("page")});
    if (!render.waitForFinished(HangGuardMs) || render.exitCode() != 0)
        return {};
    // The -singlefile option leaves the page number out of the file's name; the image is loaded
    // before the folder is deleted.
    return QImage(folder.filePath("page.pgm")).convertToFormat(QImage::Format_Grayscale8);
}

int DarkPixels(const QImage& picture, const QRect& box)
{
    // A box wholly outside the picture leaves an empty rectangle and a count of 0.
    const QRect inside = box.intersected(picture.rect());
    int dark = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const uchar* row = picture.constScanLine(y);
        for (int x = inside.left(); x <= inside.right(); ++x)
            dark += row[x] < 128;
    }
    return dark;
}
