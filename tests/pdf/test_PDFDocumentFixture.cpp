/*
 * Builds the small chart that the PDF tests lay out and draw, and reads finished PDF files back by
 * running poppler's command-line tools and capturing what they print.
 */
#include "tests/support/HangGuard.h"
#include "tests/pdf/test_PDFDocumentFixture.h"
#include <QProcess>
#include <QRegularExpression>

namespace {

QString Run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // Blocks until the tool exits or the time limit passes; a tool that cannot start leaves the
    // output empty.
    process.waitForFinished(HangGuardMs);
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

} // namespace

PDFChartFixture::PDFChartFixture(int width, int height) : SmallChart(width, height)
{
    // These three stay the same whatever width and height are asked for.
    BackStitches = {{2, 2, 12, 2, 1, FixtureRed, 1, 1}, {5, 10, 5, 25, 3, FixtureBlue, 2, 2},
                    {30, 5, 38, 12, 4, FixtureNavy, 1, 3}};
    Settings.Stitching.FabricCount = 14;
}

DocumentSource PDFChartFixture::Source() const
{
    DocumentSource s = SmallChart::Source(60);
    // The flags are read at each call, so set them before taking the source.
    s.UseBlends = Blends;
    s.Background = Background;
    return s;
}

void PDFChartFixture::MakeBlendMode()
{
    Blends = true;
    SmallChart::MakeBlendMode("Ecru + Light Driftwood or Ecru + Snow White");
}

std::unique_ptr<TPDFObject> BegunWriter(const QString& file)
{
    auto pdf = std::make_unique<TPDFObject>();
    pdf->OpenAfterClose = false;
    pdf->BeginDoc(file);
    return pdf;
}

QString PageText(const QString& file, int page)
{
    // Equal -f and -l values select one page, and the final "-" sends the text to standard output,
    // where Run collects it.
    return Run("pdftotext", {"-f", QString::number(page), "-l", QString::number(page), "-layout", file, "-"});
}

int PageCount(const QString& file)
{
    const QRegularExpressionMatch m =
        QRegularExpression("Pages:\\s+(\\d+)").match(Run("pdfinfo", {file}));
    // "Pages: 12" gives 12; output without such a line gives -1, which no real count can equal.
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}
