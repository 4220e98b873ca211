/*
 * Runs qpdf and pdftoppm as child processes and turns their exit codes and output into test
 * expectations. After the test body, TearDown puts the PDFs left in the fixture's folder through
 * ExpectValidPDF, so a test must have finished writing them by then. The other helpers supply a
 * writer with a fixed clock and read a written file back as bytes or lines.
 */
#include "tests/support/HangGuard.h"
#include "tests/pdf/PDFTestSupport.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTimeZone>
#include <cstdio>

namespace {

struct RunResult {
    // Stays -1 when the program does not start, crashes or runs past HangGuardMs, so an
    // expectation of 0 fails then too.
    int exitCode = -1;
    QString out;
    QString err;
};

RunResult run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    RunResult result;
    if (!process.waitForFinished(HangGuardMs))
        return result;
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    result.err = QString::fromLocal8Bit(process.readAllStandardError());
    return result;
}

} // namespace

void ExpectValidPDF(const QString& file)
{
    const RunResult check = run("qpdf", {"--check", file});
    EXPECT_EQ(check.exitCode, 0) << file.toStdString() << "\n" << check.out.toStdString() << check.err.toStdString();
    EXPECT_TRUE(check.out.contains("No syntax or stream encoding errors found")) << check.out.toStdString();
    EXPECT_FALSE(check.out.contains("WARNING") || check.err.contains("WARNING")) << check.out.toStdString()
                                                                                   << check.err.toStdString();

    QTemporaryDir pictures;
    const RunResult render = run("pdftoppm", {"-r", "20", "-png", file, pictures.filePath("page")});
    EXPECT_EQ(render.exitCode, 0) << file.toStdString() << "\n" << render.err.toStdString();
    EXPECT_TRUE(render.err.isEmpty()) << file.toStdString() << "\n" << render.err.toStdString();
}

void PDFDocumentTest::TearDown()
{
    // Lists the folder's top level only; a PDF the test body has already removed is not checked.
    const QStringList documents = QDir(dir_.path()).entryList({"*.pdf"}, QDir::Files);
    for (const QString& name : documents)
        ExpectValidPDF(dir_.filePath(name));
    // Keep the folder for a look at the documents.
    if (qEnvironmentVariableIsSet("CHART_KEEP_PDF")) {
        dir_.setAutoRemove(false);
        std::printf("documents kept in %s\n", qPrintable(dir_.path()));
    }
}

QDateTime PDFDocumentTest::fixedTime()
{
    // The offset is in seconds east of UTC: -5 * 3600 = -18000, which makes this moment 14:30 UTC.
    return QDateTime(QDate(2020, 1, 15), QTime(9, 30, 0), QTimeZone(-5 * 3600));
}

std::unique_ptr<TPDFObject> PDFDocumentTest::makeWriter()
{
    auto pdf = std::make_unique<TPDFObject>();
    pdf->OpenAfterClose = false;
    pdf->Now = [] { return fixedTime(); };
    return pdf;
}

std::string PDFDocumentTest::readBytes(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    return std::string(bytes.constData(), size_t(bytes.size()));
}

std::vector<std::string> PDFDocumentTest::lines(const std::string& bytes)
{
    std::vector<std::string> result;
    size_t start = 0;
    // Text after the last CR LF is dropped: a CR LF b CR LF c gives a and b. Two CR LF in a row
    // give an empty line.
    for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        result.push_back(bytes.substr(start, end - start));
    return result;
}
