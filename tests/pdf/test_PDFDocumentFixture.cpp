#include "tests/support/HangGuard.h"
#include "tests/pdf/test_PDFDocumentFixture.h"
#include <QProcess>
#include <QRegularExpression>

namespace {

DMCColourData Thread(const char* number, const char* name, int32_t colour, bool dark = false)
{
    DMCColourData t;
    t.Number = number;
    t.Name = name;
    t.Colour = colour;
    t.Dark = dark;
    return t;
}

constexpr int32_t White = 0xFFFFFF, Red = 0x0000FF, Green = 0x00C000, Blue = 0xFF0000, Navy = 0x400000;

QString Run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(HangGuardMs);
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

} // namespace

PDFChartFixture::PDFChartFixture(int width, int height) : Picture(width, height)
{
    for (int y = 0; y < height; ++y) {
        QRgb* row = Picture.ScanLine(y);
        for (int x = 0; x < width; ++x) {
            int32_t c = White;
            if (y >= 4 && y < 8)
                c = Red;
            else if (x >= 10 && x < 20 && y >= 12 && y < 22)
                c = Green;
            else if (x >= width - 6 && x < width - 4)
                c = Blue;
            else if (x >= width - 4 && y >= height - 4)
                c = Navy;
            row[x] = qRgb(c & 255, (c >> 8) & 255, (c >> 16) & 255);
        }
    }
    UsedThreads = {Thread("White", "White", White), Thread("321", "Red", Red), Thread("700", "Bright Green", Green),
                   Thread("820", "Very Dark Royal Blue", Blue), Thread("939", "Very Dark Navy Blue", Navy, true)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (DMCColourData& t : UsedThreads)
                if (t.Colour == Picture.Pixel(x, y)) {
                    ++t.Count;
                    break;
                }
    BackStitches = {{2, 2, 12, 2, 1, Red, 1, 1}, {5, 10, 5, 25, 3, Blue, 2, 2}, {30, 5, 38, 12, 4, Navy, 1, 3}};
    Settings.Stitching.FabricCount = 14;
}

DocumentSource PDFChartFixture::Source() const
{
    DocumentSource s{Picture, UsedThreads, SymbolMap, BackStitches, KeyXRef, RangeThreads, RangeBlends, Definition};
    s.RangeTitle = "DMC";
    s.FabricInKey = true;
    s.UseBlends = Blends;
    s.Background = Background;
    s.CellSize = 60;
    s.StitchTotal = std::to_string(Picture.Width() * Picture.Height() - UsedThreads[0].Count);
    return s;
}

void PDFChartFixture::MakeBlendMode()
{
    Blends = true;
    RangeThreads = {Thread("3865", "Winter White", White), Thread("310", "Black", 0x000000, true),
                    Thread("Ecru", "Ecru", 0xD0E0F0), Thread("5", "Light Driftwood", 0x90A0B0),
                    Thread("B5200", "Snow White", 0xFEFEFE), Thread("321", "Red", Red)};
    TweedColourData blend;
    blend.Blend = Thread("Blend 1", "Ecru and 5", Green);
    blend.Pairs = {QPoint(2, 3)};
    RangeBlends = {blend};
    UsedThreads[2].Number = "Blend 1";
    UsedThreads[2].Name = "Ecru + Light Driftwood or Ecru + Snow White";
    KeyXRef.assign(UsedThreads.size(), BlendXRef{});
    KeyXRef[0] = {BlendXRef::Fabric, "White", "White", 0};
    KeyXRef[1] = {BlendXRef::RangeThread, "Red", "321", 5};
    KeyXRef[2] = {BlendXRef::Blend, "Blend", "Blend 1", 0};
    KeyXRef[3] = {BlendXRef::Unknown, "", "", 0};
    KeyXRef[4] = {BlendXRef::RangeThread, "Black", "310", 1};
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
    return Run("pdftotext", {"-f", QString::number(page), "-l", QString::number(page), "-layout", file, "-"});
}

int PageCount(const QString& file)
{
    const QRegularExpressionMatch m =
        QRegularExpression("Pages:\\s+(\\d+)").match(Run("pdfinfo", {file}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}
