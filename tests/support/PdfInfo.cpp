#include "tests/support/HangGuard.h"
#include "tests/support/PdfInfo.h"

#include <QProcess>
#include <QRegularExpression>

int PdfPageCount(const QString& path)
{
    QProcess info;
    info.start("pdfinfo", {path});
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
