// The file format of the PDF writer: objects, numbering, pages, cross-reference
// table, trailer, document information and the atomic write.
#include "tests/pdf/PDFTestSupport.h"
#include "platform/Bitmap.h"
#include "platform/MemoryAccount.h"
#include "platform/Numbers.h"
#include "platform/Shell.h"
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>
#include <csignal>
#include <sys/resource.h>

namespace {

// Ends the last line with "\r\n" too, so the joined size is the exact byte position of whatever
// follows; the expected startxref value relies on that.
std::string Join(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& line : lines)
        out += line + "\r\n";
    return out;
}

// The offset recorded for object n in the cross-reference table of a file.
long XrefOffset(const std::string& bytes, int n)
{
    // The search runs from the end so that equal bytes inside a stream cannot match first, and
    // "startxref" does not match because no line break stands right before its "xref". The 2 skips
    // the leading "\r\n".
    const size_t table = bytes.rfind("\r\nxref\r\n") + 2;
    const size_t first = bytes.find("\r\n", table + 6) + 2;   // after the "0 count " line
    // An entry is 20 bytes: ten digits of offset, a space, five digits, a space, a letter and
    // "\r\n". Entry 0 is the free one at the head, so object n stands n entries further on.
    return std::stol(bytes.substr(first + size_t(n) * 20, 10));
}

} // namespace

using PDFStructure = PDFDocumentTest;

TEST_F(PDFStructure, EmptyA4PageIsByteExact)
{
    const QString file = path("empty.pdf");
    {
        auto pdf = makeWriter();
        ASSERT_TRUE(pdf->BeginDoc(file));
        pdf->NewPage();
        ASSERT_TRUE(pdf->EndDoc());
    }
    // Numbers are not in file order: the page's content (6) and its length (7) come before the
    // page itself (5), and objects 1 to 4 follow at the end. The length 61 counts each content
    // line with its "\r\n": 20 + 20 + 6 + 6 + 9.
    const std::string body = Join({
        "%PDF-1.3", "%\xC7\xEC\xA2",
        "6 0 obj ", "<< /Length 7 0 R >>", "stream",
        "0.00 0.00 0.00 RG ", "1.00 1.00 1.00 rg ", "1 J ", "0 j ", "0.71 w ",
        "endstream", "endobj ",
        "7 0 obj ", "61 ", "endobj ",
        "5 0 obj ", "<< /Type /Page ", "/MediaBox [0 0 595.27 841.88 ] ", "/Rotate 0 ", "/PZ 1.0",
        "/Parent 3 0 R ", "/Resources << ", "/ProcSet [ ", "/PDF ", "] ", ">> ", "/Contents 6 0 R ", ">> ", "endobj ",
        "1 0 obj ", "<< /Type /Catalog ", "/Outlines 2 0 R ", "/Pages 3 0 R ", ">> ", "endobj ",
        "2 0 obj ", "<< /Type /Outlines ", "/Count 0 ", ">> ", "endobj ",
        "3 0 obj ", "<< /Type /Pages ", "/Kids [ ", "5 0 R ", "] ", "/Count 1 ", ">> ", "endobj ",
        "4 0 obj ", "<< /Producer (Ostravellinor free PDFObject for Chart Creator) ",
        "/CreationDate (D:20200115093000-05'00') ", "/ModDate (D:20200115093000-05'00') ", ">> ", "endobj ",
    });
    // The table lists objects by number, so its offsets jump about. Object 6 starts at 16, after
    // the two header lines of 10 and 6 bytes. Size 8 is the seven objects and entry 0, and
    // startxref is the body's size because the table follows it directly.
    const std::string expected = body + Join({
        "xref", "0 8 ",
        "0000000000 65535 f", "0000000334 00000 n", "0000000411 00000 n", "0000000467 00000 n",
        "0000000542 00000 n", "0000000160 00000 n", "0000000016 00000 n", "0000000136 00000 n",
        "trailer", "<< /Size 8 ", "/Root 1 0 R ", "/Info 4 0 R ", ">>", "startxref", std::to_string(body.size()), "%%EOF",
    });
    const std::string written = readBytes(file);
    EXPECT_EQ(written, expected);
    // Each recorded offset is where its object's first line starts.
    for (int n = 1; n <= 7; ++n)
        EXPECT_EQ(written.compare(size_t(XrefOffset(written, n)), std::to_string(n).size() + 6,
                                  std::to_string(n) + " 0 obj"), 0) << n;
}

TEST_F(PDFStructure, DocumentWithoutPagesGetsABlankPageAndInformation)
{
    const QString file = path("nopages.pdf");
    auto pdf = makeWriter();
    pdf->Title = "Roses";
    pdf->Author = "Image \xA9 The Artist";
    pdf->Keywords = "Cross Stitch Chart Pattern";
    ASSERT_TRUE(pdf->BeginDoc(file));
    ASSERT_TRUE(pdf->EndDoc());
    const std::vector<std::string> l = lines(readBytes(file));
    // Gives l.size() for a line that is not there, which is why the checks for presence below
    // compare with the size.
    const auto at = [&l](const std::string& line) { return std::find(l.begin(), l.end(), line) - l.begin(); };
    EXPECT_EQ(l[at("/Kids [ ") + 1], "5 0 R ");
    EXPECT_LT(at("/Count 1 "), long(l.size()));
    // Eight entries, as for a document with one page asked for by NewPage: EndDoc added the page,
    // its content and its length by itself.
    EXPECT_LT(at("0 8 "), long(l.size()));
    // Empty entries are left out; the others keep their order.
    const long title = at("/Title (Roses) ");
    // Byte A9 is 169 = 2 * 64 + 5 * 8 + 1, hence the octal escape 251.
    EXPECT_EQ(at("/Author (Image \\251 The Artist) "), title + 1);
    EXPECT_EQ(at("/Keywords (Cross Stitch Chart Pattern) "), title + 2);
    EXPECT_EQ(at("/CreationDate (D:20200115093000-05'00') "), title + 3);
}

// Windows-1252 texts whose characters the PDF's own character set holds
// elsewhere (a dash, the euro, a soft hyphen) are read as typed.
TEST_F(PDFStructure, InformationBeyondThePdfsOwnCharactersIsWrittenAsUtf16)
{
    const QString file = path("dash.pdf");
    auto pdf = makeWriter();
    pdf->Author = "Oma \x96 5 \x80";
    // The literal is in two parts because b is a hex digit: written together, the escape would
    // take it in as well.
    pdf->Title = "a\xAD" "b";
    ASSERT_TRUE(pdf->BeginDoc(file));
    ASSERT_TRUE(pdf->EndDoc());
    const std::vector<std::string> l = lines(readBytes(file));
    std::vector<std::string> info;
    // copy_if keeps the file's order, so Title is expected first although Author was set first.
    std::copy_if(l.begin(), l.end(), std::back_inserter(info),
                 [](const std::string& line) { return line.rfind("/Author", 0) == 0 || line.rfind("/Title", 0) == 0; });
    // FEFF is the byte order mark, then each character takes four hex digits. Byte 96 becomes
    // 2013, 80 becomes 20AC and AD becomes 00AD; plain letters only gain zeros, as in 004F for O.
    EXPECT_EQ(info, (std::vector<std::string>{"/Title <FEFF006100AD0062> ",
                                              "/Author <FEFF004F006D00610020201300200035002020AC> "}));
}

TEST_F(PDFStructure, DatesCarryTheOffsetFromUniversalTime)
{
    const QDate day(2021, 7, 4);
    const QTime time(23, 5, 9);
    // QTimeZone takes seconds east of universal time. The clock time is written as it stands,
    // 23:05:09 in all three cases, and only the suffix changes: 19800 seconds give +05'30', and
    // UTC is spelt out as +00'00'.
    EXPECT_EQ(TPDFObject::PDFDate(QDateTime(day, time, QTimeZone(-5 * 3600))), "D:20210704230509-05'00'");
    EXPECT_EQ(TPDFObject::PDFDate(QDateTime(day, time, QTimeZone(5 * 3600 + 1800))), "D:20210704230509+05'30'");
    EXPECT_EQ(TPDFObject::PDFDate(QDateTime(day, time, QTimeZone::utc())), "D:20210704230509+00'00'");
}

TEST_F(PDFStructure, PaperOrientationCropAndCommaSeparator)
{
    // The comma stays in force until EndDoc has returned, so the boxes checked below show that the
    // user's separator does not get into the file.
    platform::SetDecimalSeparator(',');
    auto pdf = makeWriter();
    pdf->SetOrientation(1);
    EXPECT_EQ(pdf->PageWidth, 297);
    EXPECT_EQ(pdf->PageHeight, 210);
    // Asking for the orientation already in force must not swap the sides back.
    pdf->SetOrientation(1);
    EXPECT_EQ(pdf->PageWidth, 297);
    pdf->SetPageSize(27);
    EXPECT_EQ(pdf->PageSize, 27);
    EXPECT_EQ(pdf->PageWidth, 297);   // in the current orientation
    pdf->SetOrientation(0);
    EXPECT_EQ(pdf->PageWidth, 210);
    pdf->SetPageSize(3);
    EXPECT_EQ(pdf->PageHeight, 420);
    pdf->SetPageSize(4);
    pdf->SetOrientation(1);

    const QString file = path("landscape.pdf");
    ASSERT_TRUE(pdf->BeginDoc(file));
    pdf->NewPage();
    // The crop belongs to the page in progress, so it is set between NewPage and EndPage. PDF
    // measures from the bottom: 5 mm off the top of 210 leaves (210 - 5) * 2.8346 = 581.09 as the
    // upper edge, and 10 mm on the left gives 28.35.
    pdf->CropLeft = 10;
    pdf->CropTop = 5;
    pdf->EndPage();
    ASSERT_TRUE(pdf->EndDoc());
    platform::SetDecimalSeparator('.');
    const std::vector<std::string> l = lines(readBytes(file));
    EXPECT_NE(std::find(l.begin(), l.end(), "/MediaBox [0 0 841.88 595.27 ] "), l.end());
    EXPECT_NE(std::find(l.begin(), l.end(), "/CropBox [28.35 0.00 841.88 581.09 ] "), l.end());
}

TEST_F(PDFStructure, ObjectNumbersOfImagesPagesAndLinks)
{
    const QString file = path("numbers.pdf");
    auto pdf = makeWriter();
    ASSERT_TRUE(pdf->BeginDoc(file));
    platform::Bitmap picture(2, 2);
    // The first free number is 5, since 1 to 4 belong to the catalog, the outlines, the page tree
    // and the information.
    EXPECT_EQ(pdf->AddImage(picture), 5);   // before the first page
    pdf->Font.Name = "Helvetica";
    pdf->AddLink("to page 3", 3, 20, 30);   // page 1 gets 6; font 7; page 3 reserved 8; link 9
    pdf->AddLink("again", 3, 20, 40);       // same reservation; link 10
    EXPECT_EQ(pdf->Pages[0].PageObject, 6);
    EXPECT_EQ(pdf->Pages[2].PageObject, 8);
    // The link to page 3 made the list three entries long; page 2 has one as well, but 0 stands
    // there until the page begins and takes its number.
    EXPECT_EQ(pdf->Pages[1].PageObject, 0);
    pdf->NewPage();   // page 1 ends: content 11, length 12; page 2 is 13
    pdf->NewPage();   // page 2 ends: 14, 15; page 3 keeps 8
    EXPECT_EQ(pdf->Pages[1].PageObject, 13);
    EXPECT_EQ(pdf->Pages[2].PageObject, 8);
    ASSERT_TRUE(pdf->EndDoc());

    const std::string bytes = readBytes(file);
    const std::vector<std::string> l = lines(bytes);
    const auto kids = std::find(l.begin(), l.end(), "/Kids [ ");
    ASSERT_NE(kids, l.end());
    // Kids follow the order of the pages, not of their numbers: page 3 has the lower number 8
    // because the link reserved it before page 2 began.
    EXPECT_EQ(*(kids + 1), "6 0 R ");
    EXPECT_EQ(*(kids + 2), "13 0 R ");
    EXPECT_EQ(*(kids + 3), "8 0 R ");
    // Both links name the one reserved object, and 841.88 is the top edge of the A4 page.
    EXPECT_EQ(std::count(l.begin(), l.end(), "/A <</Type /Action /S /GoTo /D [ 8 0 R /XYZ 0 841.88 0 ] >>"), 2);
    EXPECT_EQ(bytes.compare(size_t(XrefOffset(bytes, 8)), 8, "8 0 obj "), 0);
    // Page 1 lists its two links.
    const auto annots = std::find(l.begin(), l.end(), "/Annots [");
    ASSERT_NE(annots, l.end());
    EXPECT_EQ(*(annots + 1), "9 0 R ");
    EXPECT_EQ(*(annots + 2), "10 0 R ");
    // Every cross-reference entry is 20 bytes.
    const size_t table = bytes.find("0000000000 65535 f\r\n");
    // There are 18 entries: entry 0 and objects 1 to 17, the last two being the content and length
    // of page 3, which EndDoc ends. Were an entry not 20 bytes long, "trailer" would not stand
    // here.
    EXPECT_EQ(bytes.compare(table + 20 * 18, 5, "trail"), 0);
}

// The writer's lists of pages, objects and images grow with the document:
// the memory account holds them while the writer lives, as they stand, and
// lets them go with it.
TEST_F(PDFStructure, ListsOfPagesAndImagesAreOnTheMemoryAccount)
{
    // Taken before the writer exists, so that the last check can ask for exactly this amount once
    // the writer is gone.
    const int64_t before = platform::MemoryHeld();
    {
        auto pdf = makeWriter();
        pdf->OpenAfterClose = false;
        ASSERT_TRUE(pdf->BeginDoc(path("lists.pdf")));
        const int32_t image = pdf->AddImage(platform::Bitmap(1, 1));
        int64_t held = platform::MemoryHeld() - before;
        for (const int pages : {1, 10, 100}) {
            while (int(pdf->Pages.size()) < pages) {
                pdf->NewPage();
                pdf->DrawImage(image, 10, 10, 20, 20);
            }
            const int64_t now = platform::MemoryHeld() - before;
            EXPECT_GE(now, held) << pages << " pages";
            // A lower bound only: the elements in use must be accounted for, but a vector may hold
            // room for more than its size.
            EXPECT_GE(now, int64_t(pdf->Pages.size() * sizeof(pagelist) + pdf->Images.size() * sizeof(imagelist) +
                                   pdf->Objects.size() * sizeof(objectlist)))
                << pages << " pages";
            // Each round is measured against the one before, so the account may not shrink while
            // the lists grow from 1 to 10 to 100 pages.
            held = now;
        }
        ASSERT_TRUE(pdf->EndDoc());
    }
    EXPECT_EQ(platform::MemoryHeld(), before);
}

TEST_F(PDFStructure, LinkToAPageThatNeverCameLeavesAValidTree)
{
    const QString file = path("deadlink.pdf");
    auto pdf = makeWriter();
    ASSERT_TRUE(pdf->BeginDoc(file));
    // The link reserves an object number for page 9, but the document ends after page 1. Kids and
    // Count must leave the reserved page out.
    pdf->AddLink("nowhere", 9, 10, 10);
    ASSERT_TRUE(pdf->EndDoc());
    const std::vector<std::string> l = lines(readBytes(file));
    EXPECT_NE(std::find(l.begin(), l.end(), "/Count 1 "), l.end());
    // The reserved number was never written: a free entry with the previous offset.
    const std::string bytes = readBytes(file);
    const int reserved = pdf->Pages[8].PageObject;
    EXPECT_EQ(XrefOffset(bytes, reserved), XrefOffset(bytes, reserved - 1));
    const size_t table = bytes.rfind("\r\nxref\r\n") + 2;
    // The letter is at byte 17 of an entry, after ten digits, a space, five digits and a space;
    // "f" marks a free entry, "n" one in use.
    EXPECT_EQ(bytes[bytes.find("\r\n", table + 6) + 2 + size_t(reserved) * 20 + 17], 'f');
}

TEST_F(PDFStructure, DestroyingAnOpenWriterCompletesAndOpensTheFile)
{
    QString opened;
    // The hook takes the place of the system's opener and only notes what it was given. It holds a
    // reference to a local variable, so it has to be removed before the test returns.
    platform::SetOpenDocumentHook([&opened](const QString& url) {
        opened = url;
        return true;
    });
    const QString file = path("destroyed.pdf");
    {
        auto pdf = makeWriter();
        pdf->OpenAfterClose = true;
        ASSERT_TRUE(pdf->BeginDoc(file));
        // Neither NewPage nor EndDoc is called here: drawing opens the page, and the destructor
        // must end the line, the page and the document.
        pdf->MoveTo(10, 10);
        pdf->LineTo(100, 100);
        EXPECT_FALSE(QFileInfo::exists(file));   // replaced only once it is complete
    }
    platform::SetOpenDocumentHook(nullptr);
    EXPECT_TRUE(opened.contains("destroyed.pdf"));
    // Seven bytes are "%%EOF" and its line end, so nothing is cut off and nothing follows.
    EXPECT_EQ(readBytes(file).substr(readBytes(file).size() - 7), "%%EOF\r\n");
}

TEST_F(PDFStructure, FilesThatCannotBeWritten)
{
    auto pdf = makeWriter();
    EXPECT_FALSE(pdf->BeginDoc(path("no such folder/x.pdf")));
    EXPECT_FALSE(pdf->DocumentOpen);
    EXPECT_FALSE(pdf->ErrorText.isEmpty());
    EXPECT_FALSE(pdf->BeginDoc(path("")));   // the folder itself

    // A cancelled document leaves the old file as it was.
    const QString file = path("kept.pdf");
    ASSERT_TRUE(pdf->BeginDoc(file));
    ASSERT_TRUE(pdf->EndDoc());
    const std::string before = readBytes(file);
    auto second = makeWriter();
    ASSERT_TRUE(second->BeginDoc(file));
    second->Rectangle(10, 10, 50, 50);
    second->CancelDoc();
    EXPECT_EQ(readBytes(file), before);
    second.reset();
    // Looked at again once the writer is destroyed: the destructor completes a document still
    // open, but must not do so for one that was cancelled.
    EXPECT_EQ(readBytes(file), before);
    EXPECT_EQ(QDir(path("")).entryList(QDir::Files).size(), 1);   // no temporary file left
}

TEST_F(PDFStructure, ReadOnlyFileIsNotReplaced)
{
    const QString file = path("readonly.old");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    if (QFileInfo(file).isWritable())
        GTEST_SKIP() << "running with rights that override file permissions";
    auto pdf = makeWriter();
    // Putting a new file in place by renaming needs rights to the folder only, so the old file's
    // own permission would not stop it; the refusal has to come from BeginDoc.
    EXPECT_FALSE(pdf->BeginDoc(file));
    EXPECT_EQ(readBytes(file), "old");
    QFile::remove(file);
}

TEST_F(PDFStructure, WriteErrorLeavesTheOldFileAndSaysSo)
{
    const QString file = path("full.old");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    QString opened;
    platform::SetOpenDocumentHook([&opened](const QString& url) {
        opened = url;
        return true;
    });
    // A file size limit stands in for a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    // With SIGXFSZ ignored, a write beyond the limit fails with an error instead of ending the
    // process. Only the soft limit is lowered, which lets the process raise it again afterwards
    // without special rights.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit limit = old;
    limit.rlim_cur = 1 << 20;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    // A picture of noise, which no compression makes smaller than the limit.
    platform::Bitmap noise(800, 800);
    // Unsigned arithmetic wraps, so the sequence is the same on each run. The shift by 8 keeps the
    // upper 24 bits, one colour. The 800 * 800 * 3 = 1,920,000 bytes are well over the limit of
    // 1,048,576.
    uint32_t state = 1;
    for (int y = 0; y < noise.Height(); ++y)
        for (int x = 0; x < noise.Width(); ++x) {
            state = state * 1664525u + 1013904223u;
            noise.SetPixel(x, y, int32_t(state >> 8));
        }
    // Starts as true so that the check further down fails unless EndDoc really returned false.
    bool written = true;
    {
        auto pdf = makeWriter();
        ASSERT_TRUE(pdf->BeginDoc(file));
        pdf->DrawBitmap(noise, 10, 10, 100, 100);
        written = pdf->EndDoc();
        EXPECT_FALSE(pdf->ErrorText.isEmpty());
    }
    {
        auto pdf = makeWriter();
        pdf->OpenAfterClose = true;
        ASSERT_TRUE(pdf->BeginDoc(file));
        pdf->DrawBitmap(noise, 10, 10, 100, 100);
    }   // finished by the destructor, which opens nothing that failed
    // The limit holds for the whole process, so it is lifted before anything else has to write a
    // file.
    setrlimit(RLIMIT_FSIZE, &old);
    platform::SetOpenDocumentHook(nullptr);
    EXPECT_FALSE(written);
    // Covers both writers: the one ended by EndDoc and the one left to its destructor with
    // OpenAfterClose set.
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(readBytes(file), "old");
    QFile::remove(file);
}
