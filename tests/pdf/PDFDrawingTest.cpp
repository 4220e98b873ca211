// Drawing, text, images and links of the PDF writer: the lines each operation
// adds to the page, and the objects it writes.
#include "tests/pdf/PDFTestSupport.h"
#include "bench/PeakMemory.h"
#include "pdf/PDFNumbers.h"
#include "platform/Ansi.h"
#include "platform/Bitmap.h"
#include "platform/Numbers.h"
#include <QDir>

using namespace std::string_literals;

namespace PDFDrawingTest {

using PDFDrawing = PDFDocumentTest;

namespace {

bool Has(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The pixels of the first image object whose dictionary holds `header`:
// its deflated stream, of the length the dictionary gives (or the object it
// names), inflated.
std::string ImagePixels(const std::string& bytes, const std::string& header, int pixels)
{
    const std::string filter = "/Filter /FlateDecode \r\n/Length ", start = ">> \r\nstream\r\n";
    const size_t at = bytes.find(header);
    const size_t filterAt = at == std::string::npos ? at : bytes.find(filter, at);
    if (filterAt == std::string::npos)
        return "<no deflated image>";
    size_t length = std::stoul(bytes.substr(filterAt + filter.size(), 20));
    const size_t afterNumber = bytes.find(' ', filterAt + filter.size());
    if (bytes.compare(afterNumber, 5, " 0 R ") == 0) {   // written after the stream, as an object of its own
        const std::string object = std::to_string(length) + " 0 obj \r\n";
        const size_t objectAt = bytes.find("\n" + object);
        if (objectAt == std::string::npos)
            return "<no length object>";
        length = std::stoul(bytes.substr(objectAt + 1 + object.size(), 20));
    }
    const size_t data = bytes.find(start, filterAt) + start.size();
    const std::string end = "\r\nendstream\r\nendobj";
    if (bytes.compare(data + length, end.size(), end) != 0)
        return "<stream not of its length>";
    QByteArray packed;
    for (const int shift : {24, 16, 8, 0})
        packed.append(char((pixels * 3) >> shift));
    packed.append(bytes.data() + data, qsizetype(length));
    return qUncompress(packed).toStdString();
}

} // namespace

TEST_F(PDFDrawing, LinesRectanglesAndColours)
{
    auto pdf = makeWriter();
    ASSERT_TRUE(pdf->BeginDoc(path("lines.pdf")));
    pdf->NewPage();
    pdf->Content.clear();
    pdf->MoveTo(20, 30);
    pdf->LineTo(40, 30);
    pdf->LineTo(40, 50);   // no MoveTo since the last stroke: starts at the current point
    pdf->MoveTo(5, 5);
    pdf->Rectangle(10, 10, 20, 20);   // painting ends the path
    pdf->LineTo(12, 12);
    pdf->SetPenColour(0x0000FF);
    pdf->SetBrushColour(0x00FF80);
    pdf->SetLineWidth(0.5);
    EXPECT_EQ(lines(pdf->Content), (std::vector<std::string>{
        "56.692 756.838 m ", "113.384 756.838 l ", "S ",
        "113.384 756.838 m ", "113.384 700.146 l ", "S ",
        "14.173 827.703 m ", "28.700 785.539 27.637 27.637 re ", "B",
        "28.700 813.176 m ", "34.015 807.861 l ", "S ",
        "1.00 0.00 0.00 RG ", "0.50 1.00 0.00 rg ", "1.42 w "}));

    // Without an outline the rectangle is outlined in its fill colour.
    pdf->Content.clear();
    pdf->Pen.Style = platform::PenStyle::Clear;
    pdf->Rectangle(10, 10, 20, 20);
    pdf->Pen.Style = platform::PenStyle::Solid;
    EXPECT_EQ(lines(pdf->Content), (std::vector<std::string>{
        "0.50 1.00 0.00 RG ", "29.055 785.893 26.929 26.929 re ", "B", "1.00 0.00 0.00 RG "}));

    // Outlines and debug comments (the user's separator in the comments only).
    platform::SetDecimalSeparator(',');
    pdf->Content.clear();
    pdf->SetLineWidth(0.25);
    pdf->OutlineRectangles = true;
    pdf->DebugComments = true;
    pdf->Rectangle(10, 10, 20, 20);
    platform::SetDecimalSeparator('.');
    EXPECT_EQ(lines(pdf->Content), (std::vector<std::string>{
        "0.71 w ", "% Rectangle(10,125,10,125,19,875,19,875)", "% MoveTo(10,125,10,125)",
        "28.700 813.176 m ", "28.700 785.539 l ", "56.338 785.539 l ", "56.338 813.176 l ", "h ", "S "}));
    ASSERT_TRUE(pdf->EndDoc());
}

TEST_F(PDFDrawing, PageBeginsWithTheCurrentColoursAndWidth)
{
    auto pdf = makeWriter();
    ASSERT_TRUE(pdf->BeginDoc(path("colours.pdf")));
    pdf->SetPenColour(0x336699);
    pdf->SetBrushColour(0xFF0000);
    pdf->SetLineWidth(1);
    pdf->NewPage();
    EXPECT_EQ(lines(pdf->Content), (std::vector<std::string>{
        "0.60 0.40 0.20 RG ", "0.00 0.00 1.00 rg ", "1 J ", "0 j ", "2.83 w "}));
    ASSERT_TRUE(pdf->EndDoc());
}

TEST_F(PDFDrawing, ImagesAreWrittenOnceAndPlacedByNumber)
{
    const QString file = path("images.pdf");
    auto pdf = makeWriter();
    ASSERT_TRUE(pdf->BeginDoc(file));
    platform::Bitmap picture(2, 1);
    picture.SetPixel(0, 0, 0x0000FF);   // red
    picture.SetPixel(1, 0, 0xFF8000);   // blue-ish: R 0, G 128, B 255
    const int32_t n = pdf->AddImage(picture);
    EXPECT_FALSE(pdf->PageOpen);
    pdf->DrawImage(n + 100, 0, 0, 10, 10);   // not an image: nothing, no page
    EXPECT_FALSE(pdf->PageOpen);
    pdf->DrawImage(n, 10, 20, 60, 45);
    const std::vector<std::string> placed = lines(pdf->Content);
    EXPECT_EQ(std::vector<std::string>(placed.end() - 4, placed.end()),
              (std::vector<std::string>{"q ", "141.730 0 0 70.865 28.346 714.319 cm ", "/Image1 Do ", "Q"}));
    pdf->DrawImage(n, 70, 20, 80, 30);
    const int32_t second = pdf->DrawBitmap(picture, 10, 50, 20, 60);
    EXPECT_EQ(pdf->ImageName(second), "Image2");
    EXPECT_EQ(pdf->Pages[0].Images.size(), 2u);
    EXPECT_TRUE(pdf->Pages[0].ProcImageC);
    EXPECT_FALSE(pdf->Pages[0].ProcImageB);
    EXPECT_NE(second, n);
    pdf->DrawBitmap(platform::Bitmap(), 30, 50, 40, 60);   // no pixels: one white pixel
    // A reserved image is placed once its pixels are written; one never written is not in the file.
    const int32_t later = pdf->ReserveImage();
    const int32_t never = pdf->ReserveImage();
    pdf->DrawImage(later, 30, 70, 40, 80);
    pdf->DrawImage(never, 30, 70, 40, 80);
    EXPECT_EQ(pdf->Pages[0].Images.size(), 3u);
    pdf->WriteImage(later, picture);
    pdf->DrawImage(later, 30, 70, 40, 80);
    EXPECT_EQ(pdf->Pages[0].Images.size(), 4u);
    ASSERT_TRUE(pdf->EndDoc());

    const std::string bytes = readBytes(file);
    // Pixels are deflated, rows from the top, red, green, blue.
    EXPECT_EQ(ImagePixels(bytes, "/Width 2 \r\n/Height 1 \r\n", 2), "\xFF\x00\x00\x00\x80\xFF"s);
    EXPECT_EQ(ImagePixels(bytes, "/Width 1 \r\n/Height 1 \r\n", 1), "\xFF\xFF\xFF");
    const std::vector<std::string> l = lines(bytes);
    EXPECT_TRUE(Has(l, "/XObject << "));
    EXPECT_TRUE(Has(l, "/ImageC "));
    EXPECT_FALSE(Has(l, "/Text "));
    EXPECT_TRUE(Has(l, std::to_string(later) + " 0 obj "));
    EXPECT_FALSE(Has(l, std::to_string(never) + " 0 obj "));
}

TEST_F(PDFDrawing, TextFontsAndStyles)
{
    const QString file = path("text.pdf");
    auto pdf = makeWriter();
    ASSERT_TRUE(pdf->BeginDoc(file));
    pdf->Font.Name = "Helvetica";
    pdf->TextOut("Hello", 20, 30);
    const std::vector<std::string> shown = lines(pdf->Content);
    EXPECT_EQ(shown.size(), 10u);
    EXPECT_EQ(std::vector<std::string>(shown.begin() + 5, shown.end()),
              (std::vector<std::string>{"BT ", "/Font1 10 Tf ", "1 0 0 1 56.692 746.838 Tm ", "0.00 0.00 0.00 rg ",
                                        "(Hello) Tj "}));
    EXPECT_TRUE(pdf->TextOpen);
    pdf->SetPenColour(0xFF);   // colour changes keep the text block open
    EXPECT_TRUE(pdf->TextOpen);

    pdf->Font.Name = "Times";
    pdf->TextOut("a", 20, 40);
    EXPECT_EQ(pdf->Font.Name, "Times-Roman");
    pdf->TextOut("b", 20, 50);   // the same font object again
    pdf->Font.Name = "Helvetica";
    pdf->FontStyle.Bold = pdf->FontStyle.Italic = true;
    pdf->TextOut("c", 20, 60);
    pdf->Font.Name = "Times";
    pdf->TextOut("d", 20, 70);
    pdf->FontStyle = {};
    pdf->Font.Name = "Arial";
    pdf->TextOut("e", 20, 80);
    pdf->Font.Name = "Times New Roman";
    pdf->TextOut("f", 20, 90);
    pdf->Font.Name = "Courier";
    pdf->FontStyle.Italic = true;
    pdf->TextOut("g", 20, 100);
    pdf->FontStyle = {};
    pdf->Font.Name = "Symbol";
    pdf->TextOut("h", 20, 110);

    std::vector<std::string> names;
    for (const resourcelist& f : pdf->Fonts)
        names.push_back(f.Name + "=" + f.BaseFont);
    EXPECT_EQ(names, (std::vector<std::string>{"Font1=Helvetica", "Font2=Times-Roman", "Font3=Helvetica-BoldOblique",
                                               "Font4=Times-BoldItalic", "Font5=Arial", "Font6=Times New Roman",
                                               "Font7=Courier-Oblique", "Font8=Symbol"}));
    ASSERT_TRUE(pdf->EndDoc());

    const std::vector<std::string> l = lines(readBytes(file));
    EXPECT_EQ(std::count(l.begin(), l.end(), "/Subtype /Type1"), 6);
    EXPECT_EQ(std::count(l.begin(), l.end(), "/Subtype /TrueType"), 2);
    for (const char* line : {"/BaseFont /Times-Roman ", "/BaseFont /Helvetica-BoldOblique ", "/BaseFont /Times-BoldItalic ",
                             "/BaseFont /Arial ", "/BaseFont /TimesNewRoman ", "/Font << ", "/Font1 6 0 R ", "/Text "})
        EXPECT_TRUE(Has(l, line)) << line;
}

TEST_F(PDFDrawing, UnderlineAndStrikeOut)
{
    auto pdf = makeWriter();
    ASSERT_TRUE(pdf->BeginDoc(path("underline.pdf")));
    pdf->NewPage();
    pdf->MoveTo(1, 2);
    pdf->LineTo(3, 4);
    pdf->Content.clear();
    pdf->Font = {"Helvetica", 12, 0x0000FF};
    pdf->FontStyle.Underline = true;
    pdf->FontStyle.StrikeOut = true;
    pdf->TextOut("Heading", 20, 30);
    const double w = pdf->TextWidth("Heading");
    const double x2 = (20 + w) * 2.8346;
    const std::string underline = PDFFixed((297 - (30 + 12 * 1.1 / 2.8346)) * 2.8346, 3);
    const std::string strike = PDFFixed((297 - (30 + 12 * 3 / 11.3384)) * 2.8346, 3);
    EXPECT_EQ(lines(pdf->Content), (std::vector<std::string>{
        "BT ", "/Font1 12 Tf ", "1 0 0 1 56.692 744.838 Tm ", "1.00 0.00 0.00 rg ", "(Heading) Tj ", "ET ",
        "1.00 0.00 0.00 RG ", "0.80 w ",
        "56.692 " + underline + " m ", PDFFixed(x2, 3) + " " + underline + " l ", "S ",
        "56.692 " + strike + " m ", PDFFixed(x2, 3) + " " + strike + " l ", "S ",
        "0.71 w ", "0.00 0.00 0.00 RG "}));
    EXPECT_EQ(pdf->CurrentX, 3);
    EXPECT_EQ(pdf->CurrentY, 4);
    EXPECT_EQ(pdf->PenColour, 0);
    // The standard font's entry is recorded without the lines, so the search misses it.
    pdf->TextOut("Again", 20, 40);
    EXPECT_EQ(pdf->Fonts.size(), 2u);
    ASSERT_TRUE(pdf->EndDoc());
}

TEST_F(PDFDrawing, TextWidthFollowsTheScreenFonts)
{
    TPDFObject pdf;
    pdf.OpenAfterClose = false;
    EXPECT_DOUBLE_EQ(pdf.TextWidth("Hi There"), 13.517);   // Arial 10
    pdf.Font.Name = "Helvetica-Bold";   // measured as Arial
    pdf.Font.Size = 20;
    EXPECT_NEAR(pdf.TextWidth("Hi There"), 2 * 13.517, 0.3);   // whole pixels at the screen size
    pdf.Font.Name = "Times";
    const double times = pdf.TextWidth("Hi There");
    pdf.Font.Name = "Courier";
    EXPECT_GT(pdf.TextWidth("Hi There"), times);   // a fixed pitch is wider than a book face
    EXPECT_DOUBLE_EQ(pdf.TextWidth(""), 0);
    EXPECT_NEAR(pdf.FontHeight(), 20 / 2.8346, 1e-12);
}

// A picture whose stream is larger than the writer holds (a photograph kept
// whole on the front sheet) goes into the file as it is deflated, its length
// written after it: writing it costs the process a few megabytes, not its
// stream once held and once more copied into the file's buffer.
TEST_F(PDFDrawing, ALargePictureGoesIntoTheFileAsItIsDeflated)
{
    constexpr int side = 2400;   // noise: about 17 MB deflated
    platform::Bitmap noise(side, side);
    std::string expected;
    expected.reserve(size_t(side) * side * 3);
    uint32_t state = 1;
    for (int y = 0; y < side; ++y) {
        QRgb* row = noise.ScanLine(y);
        for (int x = 0; x < side; ++x) {
            state = state * 1664525u + 1013904223u;
            row[x] = 0xFF000000u | (state >> 8);
            expected += {char(qRed(row[x])), char(qGreen(row[x])), char(qBlue(row[x]))};
        }
    }
    const QString file = path("noise.pdf");
    auto pdf = makeWriter();
    ASSERT_TRUE(pdf->BeginDoc(file));
    const double held = benchmem::ResidentMB();
    benchmem::ResetPeak();   // the peak falls back to what is held
    pdf->DrawBitmap(noise, 10, 10, 200, 200);
    ASSERT_TRUE(pdf->EndDoc());
    EXPECT_LT(benchmem::PeakMB() - held, 12);
    const std::string bytes = readBytes(file);
    EXPECT_GT(bytes.size(), expected.size() * 9 / 10);   // noise does not deflate
    EXPECT_TRUE(ImagePixels(bytes, "/Width 2400 \r\n/Height 2400 \r\n", side * side) == expected);
}

TEST_F(PDFDrawing, LinkRectangleAndTarget)
{
    auto pdf = makeWriter();
    ASSERT_TRUE(pdf->BeginDoc(path("link.pdf")));
    pdf->Font.Name = "Helvetica";
    pdf->AddLink("Colour Chart", 2, 20, 30);
    pdf->AddLink("bad page", 0, 20, 40);   // no such page: the text without a link
    EXPECT_EQ(pdf->Pages[0].Annotations.size(), 1u);
    pdf->NewPage();
    pdf->TextOut("Target", 10, 10);
    ASSERT_TRUE(pdf->EndDoc());
    const double w = pdf->TextWidth("Colour Chart");
    const std::vector<std::string> l = lines(readBytes(path("link.pdf")));
    EXPECT_TRUE(Has(l, "/Rect [ 56.69 746.84 " + PDFFixed((20 + w) * 2.8346, 2) + " 756.84 ] "));
    EXPECT_TRUE(Has(l, "/BS <</W 0 >>"));
    EXPECT_TRUE(Has(l, "/A <</Type /Action /S /GoTo /D [ 7 0 R /XYZ 0 841.88 0 ] >>"));
}

TEST(PDFEscape, StringsAndNames)
{
    struct Case {
        std::string text;
        std::string escaped;
    };
    const Case cases[] = {
        {"a(b", "a\\(b"}, {"a)b", "a\\)b"}, {"(a)", "(a)"}, {"x((y)", "x(\\(y)"},
        {"\xE9", "\\351"}, {"a\\b", "a\\\\b"}, {"\x80 \xA9", "\\200 \\251"},
        // Misordered parentheses would end the string early: the unmatched ones are escaped.
        {")(", "\\)\\("}, {"a)b(c", "a\\)b\\(c"}, {")((", "\\)\\(\\("}, {"())(", "()\\)\\("}, {"\\(", "\\\\\\("},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TPDFObject::EscapeText(c.text), c.escaped) << c.text;
    EXPECT_EQ(TPDFObject::EscapeText(platform::ToAnsi(QString::fromUtf8("Caf\u00e9 \u20ac5"))), "Caf\\351 \\2005");
    EXPECT_EQ(TPDFObject::OctalCode(8), "10");
    EXPECT_EQ(TPDFObject::OctalCode(255), "377");

    EXPECT_EQ(TPDFObject::PDFName("Times New Roman"), "TimesNewRoman");
    EXPECT_EQ(TPDFObject::PDFName("A(b)/c#d"), "A#28b#29#2Fc#23d");
    EXPECT_EQ(TPDFObject::PDFName("Caf\xE9"), "Caf#E9");
}

// A document with text, lines, rectangles, an image and a link for a look
// (CHART_KEEP_PDF keeps it); it must also pass the checks.
TEST_F(PDFDrawing, SampleDocument)
{
    auto pdf = makeWriter();
    pdf->Title = "Sample (test) chart";
    ASSERT_TRUE(pdf->BeginDoc(path("sample.pdf")));
    platform::Bitmap picture(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            picture.SetPixel(x, y, (x * 4) | ((y * 4) << 8) | (((x + y) % 16 < 8 ? 255 : 0) << 16));
    const int32_t image = pdf->AddImage(picture);

    pdf->Font = {"Helvetica", 24, 0x000000};
    pdf->FontStyle.Bold = true;
    pdf->TextOut("Chart Creator sample", 20, 15);
    pdf->FontStyle = {};
    pdf->Font = {"Times", 12, 0x800000};
    pdf->FontStyle.Underline = true;
    pdf->TextOut("Underlined heading \xE9\xE8 (with parentheses)", 20, 32);
    pdf->FontStyle = {};
    pdf->Font = {"Courier", 10, 0x008000};
    pdf->TextOut("a)b(c \\ backslash", 20, 42);

    pdf->SetLineWidth(0.5);
    pdf->SetPenColour(0x0000FF);
    for (int i = 0; i <= 10; ++i) {
        pdf->MoveTo(20 + i * 10, 55);
        pdf->LineTo(20 + i * 10, 155);
        pdf->MoveTo(20, 55 + i * 10);
        pdf->LineTo(120, 55 + i * 10);
    }
    pdf->SetPenColour(0);
    pdf->SetLineWidth(0.25);
    for (int i = 0; i < 5; ++i) {
        pdf->SetBrushColour(0x3399FF >> i);
        pdf->Rectangle(130, 55 + i * 20, 180, 70 + i * 20);
    }
    pdf->DrawImage(image, 20, 170, 80, 230);
    pdf->DrawImage(image, 90, 170, 110, 190);
    pdf->Font = {"Helvetica", 14, 0xFF0000};
    pdf->AddLink("Go to page 2", 2, 20, 240);
    pdf->NewPage();
    pdf->Font = {"Arial", 14, 0};
    pdf->TextOut("Page 2 (an Arial text)", 20, 20);
    pdf->DrawImage(image, 20, 40, 60, 80);
    ASSERT_TRUE(pdf->EndDoc());
}

}   // namespace PDFDrawingTest
