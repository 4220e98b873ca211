// Texts in any script: a text Windows-1252 holds is written in the page's
// font as its 8-bit text, as ever; any other is written in the screen font
// it is measured in, carried in the document, where and as wide as the text
// stands, and reads back as the text it is.
#include <algorithm>
#include "tests/pdf/PDFTestSupport.h"
#include "tests/support/GeneratedNames.h"
#include "tests/support/HangGuard.h"
#include "tests/support/PdfInfo.h"
#include "platform/Ansi.h"
#include <QFileInfo>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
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
// width, the page as it shows and the text a reader finds on it.
struct Written {
    std::string Content;
    double Width = 0;
    QImage Picture;
    QString Found;
    QString File;
};

// A text without its blanks and the marks of direction a reader sets
// around a right-to-left run: readers differ in those.
QString Unspaced(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("[\\s\u200E\u200F\u202A-\u202E\u2066-\u2069]")));
    return text;
}

// The runs of `text` without its blanks, cut where it turns between
// right-to-left letters, left-to-right ones and any other characters (a
// mark stays with its letter).
QStringList DirectionRuns(const QString& text)
{
    // (By code point: a letter beyond the 16-bit range, an emoji, has a
    // direction of its own that neither of its halves tells.)
    const auto kind = [](uint c) {
        switch (QChar::direction(c)) {
        case QChar::DirR:
        case QChar::DirAL:
            return 0;
        case QChar::DirL:
            return 1;
        default:
            return 2;
        }
    };
    QStringList runs;
    int last = -1;
    for (const uint c : Unspaced(text).toUcs4()) {
        const int k = QChar::direction(c) == QChar::DirNSM && last >= 0 ? last : kind(c);
        if (k != last || runs.isEmpty())
            runs << QString();
        runs.back() += QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1);
        last = k;
    }
    return runs;
}

// The characters of `text`, each whole (an emoji's two halves together).
QStringList Characters(const QString& text)
{
    QStringList characters;
    for (const uint c : text.toUcs4())
        characters << QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1);
    return characters;
}

class PDFScripts : public PDFDocumentTest {
protected:
    // `amongLatin`: on a page that reads left to right, as the document's
    // pages do, with a line of Latin letters in white below the text (a
    // reader takes a page of mostly right-to-left letters for one that
    // reads from the right).
    Written Write(const QString& text, bool ansi = false, const std::string& font = "Helvetica",
                  bool amongLatin = false)
    {
        const QString file = path(QString("text%1.pdf").arg(++documents_));
        auto pdf = makeWriter();
        EXPECT_TRUE(pdf->BeginDoc(file));
        pdf->Font = {font, Points, 0x000080};
        pdf->NewPage();
        pdf->Content.clear();
        if (ansi)
            pdf->TextOut(platform::ToAnsi(text), Left, Top);
        else
            pdf->TextOut(text, Left, Top);
        Written w;
        w.Content = pdf->Content;
        w.Width = pdf->TextWidth(text);
        if (amongLatin) {
            pdf->Font.Colour = 0xFFFFFF;
            pdf->TextOut(std::string(60, 'x'), Left, Top + 40);
        }
        EXPECT_TRUE(pdf->EndDoc());
        w.Picture = PdfPagePicture(file, 1, Dpi);
        w.Found = PdfText(file);
        w.File = file;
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
    // the glyphs of a carried font inside the room of its measured width,
    // never a "?" for a letter that is not one, and read back whole.
    void ExpectWrittenWhole(const QString& text, bool amongLatin = false)
    {
        const Written w = Write(text, false, "Helvetica", amongLatin);
        ASSERT_FALSE(w.Picture.isNull());
        if (FitsAnsi(text)) {
            EXPECT_EQ(w.Content, Write(text, true, "Helvetica", amongLatin).Content);
        } else {
            EXPECT_EQ(w.Content.find("Tj"), std::string::npos) << w.Content;
            EXPECT_EQ(w.Content.find('('), std::string::npos);
            EXPECT_NE(w.Content.find("] TJ"), std::string::npos) << w.Content;
            EXPECT_EQ(w.Content.find(" f \r\n"), std::string::npos) << "drawn as outlines";
        }
        const int all = DarkPixels(w.Picture, w.Picture.rect());
        EXPECT_EQ(DarkPixels(w.Picture, TextBox(w.Width)), all) << "marks outside the text's room";
        // Each run of one direction reads back whole; where runs of both
        // stand on one line, which is read first is the reader's guess.
        // Marks of no direction of their own between such runs go with one or
        // the other as the reader guesses: each is found, wherever it stands.
        for (const QString& run : DirectionRuns(text)) {
            const QList<uint> points = run.toUcs4();
            const bool neutral = std::all_of(points.begin(), points.end(), [](uint c) {
                const QChar::Direction d = QChar::direction(c);
                return d != QChar::DirL && d != QChar::DirR && d != QChar::DirAL;
            });
            for (const QString& part : neutral ? Characters(run) : QStringList{run})
                EXPECT_TRUE(Unspaced(w.Found).contains(part))
                    << "found \"" << w.Found.toStdString() << "\" for \"" << text.toStdString() << '"';
        }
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
        EXPECT_EQ(Unspaced(w.Found), Unspaced(text)) << w.Found.toStdString();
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

// The fonts a document carries hold the glyphs its pages show, not the
// megabytes of a font of thousands of ideographs.
TEST_F(PDFScripts, CarriedFontsHoldTheGlyphsShown)
{
    const Written w = Write(QString::fromUtf8("日本の絵 שלום Москва"));
    QProcess fonts;
    fonts.start("pdffonts", {w.File});
    ASSERT_TRUE(fonts.waitForFinished(HangGuardMs));
    const QStringList carried = QString::fromUtf8(fonts.readAllStandardOutput()).split('\n').filter("CID TrueType");
    ASSERT_FALSE(carried.isEmpty());
    for (const QString& font : carried) {
        // The name's tag marks a subset; "yes yes yes": embedded, a subset, with its characters.
        EXPECT_TRUE(font.contains(QRegularExpression("^[A-Z]{6}\\+\\S+ .*Identity-H\\s+yes\\s+yes\\s+yes")))
            << font.toStdString();
    }
    EXPECT_LT(QFileInfo(w.File).size(), 60000);
}

// A font that cannot be carried (outlines that are not TrueType): its
// glyphs are drawn as their outlines and their characters still read back.
TEST_F(PDFScripts, GlyphsOfAFontNotCarriedStillReadBack)
{
    const QString text = QString::fromUtf8("Москва Ωmega");
    const Written w = Write(text, false, "Nimbus Sans");
    EXPECT_NE(w.Content.find(" f \r\n"), std::string::npos) << w.Content;
    EXPECT_NE(w.Content.find("3 Tr"), std::string::npos) << w.Content;
    const int all = DarkPixels(w.Picture, w.Picture.rect());
    EXPECT_GT(all, 0);
    EXPECT_EQ(DarkPixels(w.Picture, TextBox(w.Width)), all) << "marks outside the text's room";
    EXPECT_TRUE(Unspaced(w.Found).contains(Unspaced(text))) << w.Found.toStdString();
}

RC_GTEST_FIXTURE_PROP(PDFScripts, GeneratedTextsShowWhole, ())
{
    const QString text = *GeneratedFileName();
    ExpectWrittenWhole(text, true);
    RC_ASSERT(!::testing::Test::HasFailure());
}

// Texts the generator found faults with, kept.
TEST_F(PDFScripts, TextsOnceFoundFaultyShowWhole)
{
    // An emoji between a right-to-left and a left-to-right run has no
    // direction of its own: either reader's place for it is right.
    for (const char* text : {"(1)عالم😀Oma", "日本の絵שלום'-"}) {
        SCOPED_TRACE(text);
        ExpectWrittenWhole(QString::fromUtf8(text), true);
    }
}
