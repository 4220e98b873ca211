// Texts in any script: a text Windows-1252 holds is written in the page's
// font as its 8-bit text, as ever; any other is drawn as its glyphs' filled
// outlines where, and as wide as, the text stands.
#include "tests/pdf/PDFTestSupport.h"
#include "tests/support/GeneratedNames.h"
#include "tests/support/PdfInfo.h"
#include "platform/Ansi.h"
#include <QRect>
#include <rapidcheck/gtest.h>

namespace {

constexpr double Left = 20, Top = 30;   // mm
constexpr int Points = 20;
constexpr int Dpi = 72;
constexpr double PixelsPerMm = Dpi / 25.4;

bool FitsAnsi(const QString& text)
{
    return platform::FromAnsi(platform::ToAnsi(text)) == text;
}

// What writing `text` alone on a page left: the page's drawing, the text's
// width and the page as it shows.
struct Written {
    std::string Content;
    double Width = 0;
    QImage Picture;
};

class PDFScripts : public PDFDocumentTest {
protected:
    Written Write(const QString& text, bool ansi = false)
    {
        const QString file = path(QString("text%1.pdf").arg(++documents_));
        auto pdf = makeWriter();
        EXPECT_TRUE(pdf->BeginDoc(file));
        pdf->Font = {"Helvetica", Points, 0x000080};
        pdf->NewPage();
        pdf->Content.clear();
        if (ansi)
            pdf->TextOut(platform::ToAnsi(text), Left, Top);
        else
            pdf->TextOut(text, Left, Top);
        Written w{pdf->Content, pdf->TextWidth(text), {}};
        EXPECT_TRUE(pdf->EndDoc());
        w.Picture = PdfPagePicture(file, 1, Dpi);
        return w;
    }

    // The room the text may mark: its width (a pixel and a half to spare for
    // rounding and overhanging marks), from a third of the font's size above
    // its top to its baseline and half the size again below.
    static QRect TextBox(double width)
    {
        const double size = Points / 2.8346;
        return QRect(QPoint(int((Left - 0.4) * PixelsPerMm), int((Top - size / 3) * PixelsPerMm)),
                     QPoint(int((Left + width + 0.6) * PixelsPerMm) + 1, int((Top + 1.5 * size) * PixelsPerMm) + 1));
    }

    // Checks `text` as written: 1252 text as the font's text, other text as
    // outlines inside the room of its measured width, never a "?" for a
    // letter that is not one.
    void ExpectWrittenWhole(const QString& text)
    {
        const Written w = Write(text);
        ASSERT_FALSE(w.Picture.isNull());
        if (FitsAnsi(text)) {
            EXPECT_EQ(w.Content, Write(text, true).Content);
        } else {
            EXPECT_EQ(w.Content.find("Tj"), std::string::npos) << w.Content;
            EXPECT_EQ(w.Content.find('('), std::string::npos);
            EXPECT_NE(w.Content.find(" f \r\n"), std::string::npos);
        }
        const int all = DarkPixels(w.Picture, w.Picture.rect());
        EXPECT_EQ(DarkPixels(w.Picture, TextBox(w.Width)), all) << "marks outside the text's room";
    }

private:
    int documents_ = 0;
};

} // namespace

TEST_F(PDFScripts, EachTextShowsAsWritten)
{
    struct Row {
        const char* text;
        bool ansi;     // Windows-1252 holds it
        bool marks;    // the installed fonts draw some of it
    };
    const Row rows[] = {
        {"Garden", true, true},
        {"Ærø Café € (1)", true, true},
        {"Why?", true, true},
        {"שלום", false, true},
        {"Łódź Москва", false, true},
        {"Ωmega chart.v1.2", false, true},
        {"日本の絵", false, true},
        {"e\u0301", false, true},
        {"عالم 80", false, true},
        {"   ", true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const QString text = QString::fromUtf8(row.text);
        EXPECT_EQ(FitsAnsi(text), row.ansi);
        ExpectWrittenWhole(text);
        const Written w = Write(text);
        EXPECT_EQ(DarkPixels(w.Picture, w.Picture.rect()) > 0, row.marks);
        // Drawn as wide as it is measured: its marks reach its last letter.
        if (row.marks && !row.ansi) {
            EXPECT_GT(DarkPixels(w.Picture, TextBox(w.Width).adjusted(int(w.Width * PixelsPerMm * 0.8), 0, 0, 0)), 0);
        }
    }
}

// How unlike the marks of `a` in `boxA` are to those of `b` at the left of
// the text's room: the pixels that differ by more than a quarter of black.
int Unlike(const QImage& a, const QRect& boxA, const QImage& b, const QRect& boxB)
{
    int differ = 0;
    for (int y = 0; y < boxA.height(); ++y)
        for (int x = 0; x < boxA.width(); ++x)
            differ += std::abs(qGray(a.pixel(boxA.left() + x, boxA.top() + y)) -
                               qGray(b.pixel(boxB.left() + x, boxB.top() + y))) > 64;
    return differ;
}

// A right-to-left word keeps its letters' order: its first letter stands at
// its right end, its last at its left.
TEST_F(PDFScripts, RightToLeftWordsRunFromTheRight)
{
    const Written word = Write(QString::fromUtf8("שלום"));
    const Written first = Write(QString::fromUtf8("ש"));
    const Written last = Write(QString::fromUtf8("ם"));
    const QRect box = TextBox(word.Width);
    const auto ends = [&](const Written& letter, bool right) {
        const QRect own = TextBox(letter.Width);
        const QRect end = right ? QRect(box.right() - own.width() + 1, box.top(), own.width(), box.height())
                                : QRect(box.left(), box.top(), own.width(), box.height());
        return Unlike(word.Picture, end, letter.Picture, own);
    };
    EXPECT_LT(ends(first, true), ends(last, true));
    EXPECT_LT(ends(last, false), ends(first, false));
}

RC_GTEST_FIXTURE_PROP(PDFScripts, GeneratedTextsShowWhole, ())
{
    const QString text = *GeneratedFileName();
    ExpectWrittenWhole(text);
    RC_ASSERT(!::testing::Test::HasFailure());
}
