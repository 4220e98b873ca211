/*
 * Writes a PDF from front to back while the caller draws. Drawing calls turn millimetres from the
 * page's top left into points from its bottom left and gather operators in Content; EndPage writes
 * them out as the page's stream. Images, plain fonts and links go into the file at once as objects
 * of their own, while carried fonts wait for EndDoc, which then adds the catalogue, the page tree
 * and the cross-reference table. What ties this together is NextObject, Objects and FilePosition:
 * an object's offset must be recorded just before its first line, and bytes written must be
 * counted, or the table at the end points to the wrong places. BeginCount runs the same path
 * without a file, to learn the size.
 */
#include "pdf/PDFUnit.h"
#include "document/PaperSize.h"
#include "pdf/PDFDeflateStream.h"
#include "pdf/PDFNumbers.h"
#include "platform/Ansi.h"
#include "platform/AppFolder.h"
#include "platform/Bitmap.h"
#include "platform/Colour.h"
#include "platform/Fonts.h"
#include "platform/LongWork.h"
#include "platform/Numbers.h"
#include "platform/PathText.h"
#include "platform/Shell.h"
#include "threads/ColourMaths.h"
#include "threads/TextHelpers.h"
#include <QFileInfo>
#include <QGlyphRun>
#include <QPainterPath>
#include <QRawFont>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <algorithm>
#include <tuple>
#include <utility>

namespace {

// 72 points to 25.4 millimetres: a page 210 mm wide is 595.27 points.
constexpr double PointsPerMm = 2.8346;
constexpr const char* LineEnd = "\r\n";
constexpr const char* Producer = "Ostravellinor free PDFObject for Chart Creator";

// "Hi There" in Arial at 10 points is this wide; text widths are measured as
// a ratio to it, so the screen's resolution drops out.
constexpr double ReferenceWidthMm = 13.517;
constexpr int ScreenDpi = 96;

// The operator brings its own spaces and decides what the colour is for: RG sets the stroke, rg
// the fill.
void AppendColour(std::string& out, int32_t colour, const char* op)
{
    const rgbfractions c = ColourToUnitRGB(colour);
    AppendFixed(out, c.Red, 2);
    out += ' ';
    AppendFixed(out, c.Green, 2);
    out += ' ';
    AppendFixed(out, c.Blue, 2);
    out += op;
}

// The operands of a rectangle path ("x y w h") from its corners in
// millimetres from the page's top left.
void AppendRectangle(std::string& out, double pageHeight, double X1, double Y1, double X2, double Y2)
{
    AppendFixed(out, X1 * PointsPerMm, 3);
    out += ' ';
    // PDF counts upwards from the bottom of the page, so the lower edge Y2 gives the rectangle's
    // origin: on a page 297 mm high, 20 mm from the top is 277 mm from the bottom.
    AppendFixed(out, (pageHeight - Y2) * PointsPerMm, 3);
    out += ' ';
    AppendFixed(out, (X2 - X1) * PointsPerMm, 3);
    out += ' ';
    AppendFixed(out, (Y2 - Y1) * PointsPerMm, 3);
}

// The most of an image's stream the writer holds to give its length first.
constexpr size_t HeldImageStreamBytes = size_t(4) << 20;

// Gives a picture's pixels to its stream from the top row down, three bytes
// a pixel: red, green, blue. A picture without pixels gives one white pixel;
// with `rows` unset, no row of a picture is given.
void DeflatePixels(const platform::Bitmap& bitmap, bool rows, PDFDeflateStream& stream)
{
    if (bitmap.Empty()) {
        stream.Write("\xFF\xFF\xFF", 3);
        return;
    }
    std::string row(size_t(bitmap.Width()) * 3, '\xFF');
    for (int y = 0; rows && y < bitmap.Height(); ++y) {
        // Asked for each row, so a large picture can be stopped in the middle and not only between
        // pages.
        platform::CheckCancel();
        const QRgb* from = bitmap.ScanLine(y);
        char* out = row.data();
        for (int x = 0; x < bitmap.Width(); ++x) {
            // The colour value holds red in its lowest byte, so taking the bytes from the low end
            // gives red, green, blue.
            const int32_t colour = platform::toColourValue(from[x]);
            *out++ = char(colour & 255);
            *out++ = char((colour >> 8) & 255);
            *out++ = char((colour >> 16) & 255);
        }
        stream.Write(row.data(), row.size());
    }
}

std::string Integer(int64_t value)
{
    std::string out;
    AppendInteger(out, value);
    return out;
}

// The space at the end is part of the result, so that callers can put the next word straight after
// it.
std::string Reference(int32_t number, int32_t generation)
{
    return Integer(number) + " " + Integer(generation) + " R ";
}

// The unescaped parentheses of an escaped string nest properly, so the string
// ends where it should.
bool ParenthesesBalanced(const std::string& escaped)
{
    // Counts how deep the open parentheses go. A closing one that comes before its opening one
    // takes the depth below 0 and ends the check, as in ")(" where the numbers match but the order
    // does not.
    int depth = 0;
    for (size_t i = 0; i < escaped.size(); ++i) {
        const char c = escaped[i];
        // The character after a backslash is skipped: an escaped parenthesis does not count, and
        // neither does a second backslash.
        if (c == '\\')
            ++i;
        else if (c == '(')
            ++depth;
        else if (c == ')' && --depth < 0)
            return false;
    }
    return depth == 0;
}

// The screen font a text is measured in.
QString ScreenFontName(const std::string& name)
{
    // Looks for the family inside the name, because TextOut extends Font.Name:
    // Helvetica-BoldOblique still has to be measured in Arial.
    if (name.find("Times") != std::string::npos)
        return QStringLiteral("Times New Roman");
    if (name.find("Helvetica") != std::string::npos)
        return QStringLiteral("Arial");
    if (name.find("Courier") != std::string::npos)
        return QStringLiteral("Courier New");
    return platform::FromAnsi(name);
}

// The entry of object `number` in a list of fonts or images. Object numbers
// only grow, so each list is in the order of its numbers.
template <class Entry>
const Entry* FindResource(const std::vector<Entry>& all, int32_t number)
{
    // A binary search, so an entry must be added when its object number is handed out. One added
    // later with a lower number might not be found.
    const auto it = std::lower_bound(all.begin(), all.end(), number,
                                     [](const Entry& r, int32_t n) { return r.ObjectNumber < n; });
    return it == all.end() || it->ObjectNumber != number ? nullptr : &*it;
}

} // namespace

TPDFObject::TPDFObject(QObject* owner)
    : Owner(owner)
    , FileName(platform::AppFile(QStringLiteral("default.pdf")))
{
}

// A document still open is finished, not dropped: whoever wants to give it up has to call
// CancelDoc before the object goes. The file is opened for the user only when it was written
// whole.
TPDFObject::~TPDFObject()
{
    if (!DocumentOpen)
        return;
    const bool written = EndDoc();
    if (written && OpenAfterClose && QFileInfo::exists(FileName))
        platform::OpenDocument(FileName);
}

// ---- File output ------------------------------------------------------------

void TPDFObject::WriteLine(std::string_view text)
{
    if (!DocumentOpen)
        return;
    file_.Write(text);
    // Counted here and not asked of the file, so that the offsets are also right while a document
    // is only being counted.
    FilePosition += int64_t(text.size());
    WriteLineEnd();
}

void TPDFObject::WriteLineEnd()
{
    if (!DocumentOpen)
        return;
    file_.Write(LineEnd);
    // The length of LineEnd; the two have to change together.
    FilePosition += 2;
}

// Notes the current position as the start of the object, so the call belongs directly before the
// object's first line. Numbers skipped when the list grows stay without an offset until their
// object is written; WriteCrossReference marks those left over as free.
void TPDFObject::SetObjectOffset(int32_t number, int32_t generation, bool free)
{
    if (number >= int32_t(Objects.size()))
        Objects.resize(size_t(number) + 1);
    Objects[size_t(number)] = {FilePosition, generation, free};
}

// Page n is found at index n - 1. Growing may move the list in memory, so a reference to a page
// taken before this call must not be used after it.
void TPDFObject::EnsurePages(int32_t count)
{
    while (int32_t(Pages.size()) < count) {
        pagelist page;
        page.PageNumber = int32_t(Pages.size()) + 1;
        Pages.push_back(std::move(page));
    }
}

// ---- The document -----------------------------------------------------------

bool TPDFObject::BeginDoc(const QString& fileName)
{
    if (DocumentOpen || !file_.Open(fileName)) {
        ErrorText = DocumentOpen ? QStringLiteral("A document is already open") : file_.Reason();
        return false;
    }
    // Has to come before StartDocument, since SetFileName ignores a new name while a document is
    // open.
    SetFileName(fileName);
    StartDocument();
    return true;
}

// Lets the writing methods run without a file: FilePosition grows as it would for a real document,
// and that is the result wanted.
void TPDFObject::BeginCount()
{
    if (DocumentOpen)
        return;
    // The stream, never opened, takes the bytes into its buffer and drops them there.
    StartDocument();
}

void TPDFObject::StartDocument()
{
    DocumentOpen = true;
    ErrorText.clear();
    FilePosition = 0;
    Objects.clear();
    // Numbers 1 to 4 are spoken for: catalogue, outlines, page tree and information, which EndDoc
    // writes under these fixed numbers. Pages can thus name their parent, object 3, long before it
    // is written.
    NextObject = 5;
    NextPage = 1;
    PagesObject = 3;
    textFonts_.clear();
    // Entry 0 of the table is by rule a free one of generation 65535.
    SetObjectOffset(0, 65535, true);
    WriteLine("%PDF-1.3");
    WriteLine("%\xC7\xEC\xA2");   // bytes above 127 mark the file as binary
    PageOpen = false;
}

void TPDFObject::SetFileName(const QString& fileName)
{
    // The name is kept while a document is open because the destructor opens the finished file by
    // it.
    if (!DocumentOpen)
        FileName = fileName;
}

void TPDFObject::NewPage()
{
    // Each page is a point where the user's Cancel stops the document.
    platform::CheckCancel();
    if (PageOpen)
        EndPage();
    // The entry may already be there, made by a link to this page. The reference below is taken
    // only now, as the list may have moved.
    EnsurePages(NextPage);
    pagelist& page = Pages[size_t(NextPage - 1)];
    page.PageNumber = NextPage;
    ++NextPage;
    if (page.PageObject == 0)
        page.PageObject = NextObject++;   // a page a link reserved keeps its number
    page.PageGeneration = 0;
    page.ParentObject = PagesObject;
    page.ParentGeneration = 0;
    page.ContentObject = 0;
    page.ContentGeneration = 0;
    page.ProcImageB = false;
    page.ProcImageC = false;
    page.ProcText = false;
    page.Fonts.clear();
    page.Images.clear();
    page.ProcPDF = true;
    PageOpen = true;
    TextOpen = false;
    pathOpen_ = false;

    // A page starts with the PDF's own defaults and knows nothing of the page before, so colours,
    // round line ends, mitred corners and line width are set again each time.
    Content.clear();
    ContentLine(StrokeColourOperator());
    ContentLine(FillColourOperator());
    ContentLine("1 J ");
    ContentLine("0 j ");
    LineWidthLine(LineWidth);
}

void TPDFObject::EndPage()
{
    if (!PageOpen)
        return;
    // The stream goes first, because it sets the ContentObject that the page object refers to.
    WriteContentStream();
    WritePageObject();
    // Written with the page object: the page's lists of what it shows are
    // given back, so a document of thousands of pages holds none of them.
    pagelist& page = CurrentPage();
    std::vector<resource>().swap(page.Fonts);
    std::vector<resource>().swap(page.Images);
    std::vector<resource>().swap(page.Annotations);
    PageOpen = false;
}

void TPDFObject::WriteContentStream()
{
    // Closes an open text object while Content can still take its ET.
    EndText();
    pagelist& page = CurrentPage();
    // The stream takes two numbers, c for itself and c + 1 for its length. The length is written
    // as an object of its own after the stream, which may refer to it in advance.
    const int32_t c = NextObject;
    SetObjectOffset(c, 0, false);
    page.ContentObject = c;
    page.ContentGeneration = 0;
    WriteLine(Integer(c) + " 0 obj ");
    WriteLine("<< /Length " + Integer(c + 1) + " 0 R >>");
    WriteLine("stream");
    // The content lines carry their own line ends; they count as written lines.
    if (DocumentOpen) {
        file_.Write(Content);
        FilePosition += int64_t(Content.size());
    }
    WriteLine("endstream");
    WriteLine("endobj ");
    // Taken before Content is cleared, and the same bytes that were written between the stream's
    // markers. The buffer is then empty for the next page.
    const int64_t length = int64_t(Content.size());
    Content.clear();

    SetObjectOffset(c + 1, 0, false);
    WriteLine(Integer(c + 1) + " 0 obj ");
    WriteLine(Integer(length) + " ");
    WriteLine("endobj ");
    NextObject = c + 2;
}

void TPDFObject::WritePageObject()
{
    const pagelist& page = CurrentPage();
    SetObjectOffset(page.PageObject, page.PageGeneration, false);
    WriteLine(Integer(page.PageObject) + " " + Integer(page.PageGeneration) + " obj ");
    WriteLine("<< /Type /Page ");
    WriteLine("/MediaBox [0 0 " + PDFFixed(PageWidth * PointsPerMm, 2) + " " + PDFFixed(PageHeight * PointsPerMm, 2) +
              " ] ");
    // The crop values are margins, while the box wants its left, bottom, right and top edges: a
    // right margin of 10 mm on a page 210 mm wide puts the right edge at 200. The box is left out
    // when no margin is set.
    if (CropLeft != 0 || CropTop != 0 || CropRight != 0 || CropBottom != 0)
        WriteLine("/CropBox [" + PDFFixed(CropLeft * PointsPerMm, 2) + " " + PDFFixed(CropBottom * PointsPerMm, 2) + " " +
                  PDFFixed((PageWidth - CropRight) * PointsPerMm, 2) + " " +
                  PDFFixed((PageHeight - CropTop) * PointsPerMm, 2) + " ] ");
    WriteLine("/Rotate 0 ");
    WriteLine("/PZ 1.0");
    WriteLine("/Parent " + Reference(page.ParentObject, page.ParentGeneration));
    if (!page.Annotations.empty()) {
        WriteLine("/Annots [");
        for (const resource& annotation : page.Annotations)
            WriteLine(Reference(annotation.ObjectNumber, annotation.Generation));
        WriteLine("] ");
    }
    WriteLine("/Resources << ");
    WriteLine("/ProcSet [ ");
    WriteLine("/PDF ");
    if (page.ProcImageB)
        WriteLine("/ImageB ");
    if (page.ProcImageC)
        WriteLine("/ImageC ");
    if (page.ProcText)
        WriteLine("/Text ");
    WriteLine("] ");

    // The resource names come from the document's lists, found by object number.
    const auto writeResources = [this](const char* key, const std::vector<resource>& used, const auto& nameOf) {
        // A single resource goes on one line, several on a line each, and none writes nothing. The
        // names must be those the content stream uses, or a viewer finds neither font nor image.
        if (used.size() == 1) {
            std::string line = key;
            line += " <</";
            line += nameOf(used[0].ObjectNumber);
            line += ' ';
            line += Reference(used[0].ObjectNumber, used[0].Generation);
            line += ">> ";
            WriteLine(line);
        } else if (used.size() > 1) {
            WriteLine(std::string(key) + " << ");
            for (const resource& r : used) {
                std::string line(1, '/');
                line += nameOf(r.ObjectNumber);
                line += ' ';
                line += Reference(r.ObjectNumber, r.Generation);
                WriteLine(line);
            }
            WriteLine(">> ");
        }
    };
    writeResources("/Font", page.Fonts, [this](int32_t number) {
        const resourcelist* r = FindResource(Fonts, number);
        return r ? r->Name : std::string();
    });
    writeResources("/XObject", page.Images, [this](int32_t number) { return ImageName(number); });
    WriteLine(">> ");
    WriteLine("/Contents " + Reference(page.ContentObject, page.ContentGeneration));
    WriteLine(">> ");
    WriteLine("endobj ");
}

// Finishes the open page, then writes what could not be known earlier. The carried fonts come
// after the last page, since a page may still add codes to them, and the cross-reference table
// comes last because it needs the offsets of the objects before it.
bool TPDFObject::EndDoc()
{
    if (!DocumentOpen)
        return false;
    // A document without a page is refused by viewers: it gets one blank page.
    if (NextPage == 1)
        NewPage();
    if (PageOpen) {
        EndText();
        EndPage();
    }
    WriteTextFonts();
    WriteCatalog();
    WriteOutlines();
    WritePagesTree();
    WriteInfo();
    WriteCrossReference();
    // The document counts as closed even if the file cannot be completed; the caller sees that
    // from the result and from ErrorText.
    DocumentOpen = false;
    const bool written = file_.Commit();
    ErrorText = written ? QString() : file_.Reason();
    return written;
}

// Gives the file up without writing its end. The destructor then finds no open document and leaves
// it at that. Carried fonts are cleared here because WriteTextFonts, which clears them otherwise,
// does not run.
void TPDFObject::CancelDoc()
{
    file_.Discard();
    DocumentOpen = false;
    PageOpen = false;
    TextOpen = false;
    Content.clear();
    textFonts_.clear();
}

void TPDFObject::WriteCatalog()
{
    // The object numbers stand as plain text in these lines, so they hold only as long as
    // StartDocument sets 1 to 4 aside.
    SetObjectOffset(1, 0, false);
    WriteLine("1 0 obj ");
    WriteLine("<< /Type /Catalog ");
    WriteLine("/Outlines 2 0 R ");
    WriteLine("/Pages 3 0 R ");
    WriteLine(">> ");
    WriteLine("endobj ");
}

void TPDFObject::WriteOutlines()
{
    // An outline without entries, there because the catalogue refers to object 2.
    SetObjectOffset(2, 0, false);
    WriteLine("2 0 obj ");
    WriteLine("<< /Type /Outlines ");
    WriteLine("/Count 0 ");
    WriteLine(">> ");
    WriteLine("endobj ");
}

void TPDFObject::WritePagesTree()
{
    // Only pages that were begun are in the tree: a page that a link reserved
    // but that never came would otherwise name an object that does not exist.
    const int32_t begun = std::min(NextPage - 1, int32_t(Pages.size()));
    // NextPage is one past the last page begun. After 7 pages it is 8; if a link has named page 9,
    // the list is 9 long and still only 7 pages are put in the tree.
    SetObjectOffset(3, 0, false);
    WriteLine("3 0 obj ");
    WriteLine("<< /Type /Pages ");
    if (begun > 0) {
        WriteLine("/Kids [ ");
        for (int32_t i = 0; i < begun; ++i) {
            const int32_t number = Pages[size_t(i)].PageObject;
            WriteLine(Reference(number, Objects[size_t(number)].Generation));
        }
        WriteLine("] ");
    }
    WriteLine("/Count " + Integer(begun) + " ");
    WriteLine(">> ");
    WriteLine("endobj ");
}

void TPDFObject::WriteInfo()
{
    const std::string date = PDFDate(Now());
    SetObjectOffset(4, 0, false);
    WriteLine("4 0 obj ");
    WriteLine(std::string("<< /Producer (") + Producer + ") ");
    // The keys carry the opening parenthesis of their string. The hex form below takes it off
    // again.
    const std::pair<const char*, const std::string*> entries[] = {
        {"/Title (", &Title}, {"/Author (", &Author}, {"/Creator (", &Creator},
        {"/Subject (", &Subject}, {"/Keywords (", &Keywords}};
    for (const auto& [key, text] : entries) {
        if (text->empty())
            continue;
        // A text in another script is stored as UTF-8 after its mark; any
        // other in Windows-1252. A reader takes a string in parentheses in the
        // PDF's own character set, which is Windows-1252 only in ASCII and
        // from 0xA1 on (bar 0xAD).
        const QString shown = platform::TextFromStored(*text);
        // Two things must hold for the short form: the text is the same read as Windows-1252, and
        // no byte lies where the PDF's own character set differs. A byte E9 passes, while 80, the
        // euro sign, sends the text to UTF-16 as FEFF20AC.
        const bool readAsStored = platform::FromAnsi(*text) == shown && std::none_of(text->begin(), text->end(), [](char c) {
            const auto byte = static_cast<unsigned char>(c);
            return (byte >= 0x80 && byte <= 0xA0) || byte == 0xAD;
        });
        if (readAsStored) {
            WriteLine(key + EscapeText(*text) + ") ");
            continue;
        }
        // Any other text is a UTF-16 string, written in hex.
        std::string hex = "FEFF";
        for (const char16_t unit : shown.toStdU16String()) {
            static const char digits[] = "0123456789ABCDEF";
            for (int shift = 12; shift >= 0; shift -= 4)
                hex += digits[(unit >> shift) & 0xF];
        }
        std::string name = key;
        // Removes the parenthesis from the key, as a hex string stands in angle brackets.
        name.pop_back();
        WriteLine(name + "<" + hex + "> ");
    }
    WriteLine("/CreationDate (" + date + ") ");
    WriteLine("/ModDate (" + date + ") ");
    WriteLine(">> ");
    WriteLine("endobj ");
}

void TPDFObject::WriteCrossReference()
{
    // Where the table begins, taken before its first line: startxref gives it at the end so that a
    // reader can find the table.
    const int64_t start = FilePosition;
    const size_t count = Objects.size();
    WriteLine("xref");
    WriteLine("0 " + Integer(int64_t(count)) + " ");
    for (size_t n = 0; n < count; ++n) {
        objectlist& entry = Objects[n];
        if (n > 0 && entry.Offset == 0) {
            // A number handed out but never written.
            entry.Free = true;
            entry.Offset = Objects[n - 1].Offset;
        }
        std::string offset = Integer(entry.Offset);
        // An entry is exactly 20 bytes: ten digits, a space, five digits, a space and a letter,
        // and the two bytes of LineEnd. Readers step through the table by that size, so neither
        // the padding nor the line end may change length.
        offset.insert(0, 10 - std::min<size_t>(10, offset.size()), '0');
        WriteLine(offset + " " + ZeroPaddedInt(5, entry.Generation) + (entry.Free ? " f" : " n"));
    }
    WriteLine("trailer");
    // The size counts entry 0 too, so it is one more than the highest object number.
    WriteLine("<< /Size " + Integer(int64_t(count)) + " ");
    WriteLine("/Root 1 0 R ");
    WriteLine("/Info 4 0 R ");
    WriteLine(">>");
    WriteLine("startxref");
    WriteLine(Integer(start));
    WriteLine("%%EOF");
}

std::string TPDFObject::PDFDate(const QDateTime& localTime)
{
    const int offset = localTime.offsetFromUtc();   // seconds, daylight saving included
    // The sign is written apart, so the rest works on the absolute value: an offset of -12600
    // seconds is 210 minutes and gives -03'30'.
    const int minutes = std::abs(offset) / 60;
    return "D:" + localTime.toString(QStringLiteral("yyyyMMddHHmmss")).toStdString() + (offset >= 0 ? "+" : "-") +
           ZeroPaddedInt(2, minutes / 60) + "'" + ZeroPaddedInt(2, minutes % 60) + "'";
}

// ---- Paper, colours and width -------------------------------------------------

void TPDFObject::SetPageSize(int32_t paperType)
{
    // Uses the orientation set so far. One set later is caught up with by SetOrientation, which
    // turns the sides.
    const pagesizedata paper = GetOrientedPaperSize(paperType, Orientation);
    PageWidth = paper.Width;
    PageHeight = paper.Height;
    PageSize = paper.PaperSize;
}

// Swaps the sides only when they contradict the orientation, 0 for upright and 1 for across, so a
// second call with the same value changes nothing. A square page stays as it is.
void TPDFObject::SetOrientation(int32_t orientation)
{
    Orientation = orientation;
    if ((orientation == 0 && PageWidth > PageHeight) || (orientation == 1 && PageWidth < PageHeight))
        std::swap(PageWidth, PageHeight);
}

std::string TPDFObject::StrokeColourOperator() const
{
    std::string line;
    AppendColour(line, Pen.Colour, " RG ");
    return line;
}

std::string TPDFObject::FillColourOperator() const
{
    std::string line;
    AppendColour(line, FillColour, " rg ");
    return line;
}

std::string TPDFObject::TextColourOperator() const
{
    // Text is painted in the fill colour, hence rg and not RG.
    std::string line;
    AppendColour(line, Font.Colour, " rg ");
    return line;
}

void TPDFObject::SetPenColour(int32_t colour)
{
    // The colour is held twice and both have to agree: the operator is made from Pen.Colour, while
    // Rectangle and DecorateText remember and restore PenColour.
    PenColour = colour;
    Pen.Colour = colour;
    // Before the first page there is no content to add to; the colour is only remembered and
    // NewPage writes it.
    if (PageOpen)
        ContentLine(StrokeColourOperator());
}

void TPDFObject::SetBrushColour(int32_t colour)
{
    // The fill operator is made from FillColour; BrushColour is what Rectangle borrows for its
    // outline when the pen is clear.
    BrushColour = colour;
    FillColour = colour;
    if (PageOpen)
        ContentLine(FillColourOperator());
}

void TPDFObject::SetLineWidth(double width)
{
    LineWidth = width;
    if (PageOpen)
        LineWidthLine(width);
}

void TPDFObject::LineWidthLine(double width)
{
    // The width is in millimetres like the coordinates: 0.25 mm becomes 0.71 points.
    AppendFixed(Content, width * PointsPerMm, 2);
    Content += " w \r\n";
}

// ---- Drawing ------------------------------------------------------------------

void TPDFObject::ContentLine(std::string_view line)
{
    // Goes to the page's buffer and not to the file, so objects written meanwhile do not end up
    // inside the page's stream.
    Content.append(line);
    Content += LineEnd;
}

// To be called before path or image operators are added: it opens a page if there is none and ends
// an open text object, inside which such operators are not allowed.
void TPDFObject::CommonStart()
{
    if (!PageOpen)
        NewPage();
    if (TextOpen)
        EndText();
}

void TPDFObject::AddPoint(double X, double Y, const char* op)
{
    AppendFixed(Content, X * PointsPerMm, 3);
    Content += ' ';
    AppendFixed(Content, (PageHeight - Y) * PointsPerMm, 3);
    Content += op;
}

void TPDFObject::DebugLine(const char* name, std::initializer_list<double> values)
{
    // The line starts with a percent sign, which makes it a comment in the page's stream: it names
    // the call behind the operators that follow and draws nothing.
    if (!DebugComments)
        return;
    std::string line = std::string("% ") + name + "(";
    bool first = true;
    for (const double v : values) {
        if (!first)
            line += ',';
        line += platform::FloatToStr(v);
        first = false;
    }
    ContentLine(line + ")");
}

void TPDFObject::MoveTo(double X, double Y)
{
    CommonStart();
    DebugLine("MoveTo", {X, Y});
    AddPoint(X, Y, " m \r\n");
    CurrentX = X;
    CurrentY = Y;
    // Tells LineTo that the path already has its starting point.
    pathOpen_ = true;
}

void TPDFObject::LineTo(double X, double Y)
{
    CommonStart();
    // Each segment is stroked on its own, so a segment drawn without a MoveTo
    // starts at the current point.
    DebugLine("LineTo", {X, Y});
    if (!pathOpen_)
        AddPoint(CurrentX, CurrentY, " m \r\n");
    AddPoint(X, Y, " l \r\nS \r\n");
    CurrentX = X;
    CurrentY = Y;
    // The stroke has used the path up, but the end point is remembered. After MoveTo(0,0) and
    // LineTo(10,0), a LineTo(10,5) therefore writes its own start at (10,0).
    pathOpen_ = false;
}

void TPDFObject::Rectangle(double X1, double Y1, double X2, double Y2)
{
    CommonStart();
    // With a clear pen the outline is stroked in the brush's colour, so no edge shows and the area
    // is still covered up to the given sides. The pen's colour is put back at the end.
    const int32_t remembered = PenColour;
    const bool noOutline = Pen.Style == platform::PenStyle::Clear;
    if (noOutline)
        SetPenColour(BrushColour);
    // Drawn inside the given rectangle, so that the outline centred on the
    // drawn edges stays within the given ones.
    const double h = LineWidth / 2;
    X1 += h;
    Y1 += h;
    X2 -= h;
    Y2 -= h;
    DebugLine("Rectangle", {X1, Y1, X2, Y2});
    // In this mode the four sides are stroked as a closed path and nothing is filled; otherwise
    // one operator both fills and strokes.
    if (OutlineRectangles) {
        MoveTo(X1, Y1);
        AddPoint(X1, Y2, " l \r\n");
        AddPoint(X2, Y2, " l \r\n");
        AddPoint(X2, Y1, " l \r\nh \r\nS \r\n");
    } else {
        AppendRectangle(Content, PageHeight, X1, Y1, X2, Y2);
        Content += " re \r\nB\r\n";
    }
    CurrentX = X1;
    CurrentY = Y1;
    pathOpen_ = false;   // painted: a following LineTo starts at the current point
    if (noOutline)
        SetPenColour(remembered);
}

// Saves the graphics state and narrows the drawing area to the rectangle; the path itself is not
// painted. EndClip restores what is saved here, so the two calls must come in pairs on the same
// page.
void TPDFObject::ClipRectangle(double X1, double Y1, double X2, double Y2)
{
    CommonStart();
    DebugLine("ClipRectangle", {X1, Y1, X2, Y2});
    Content += "q \r\n";
    AppendRectangle(Content, PageHeight, X1, Y1, X2, Y2);
    Content += " re \r\nW n \r\n";
    pathOpen_ = false;
}

void TPDFObject::EndClip()
{
    // Ends an open text object first, as the state may not be restored inside one.
    CommonStart();
    // Restoring the state outside the clip restores the colours and width of
    // before it too: those set inside are set again.
    Content += "Q \r\n";
    ContentLine(StrokeColourOperator());
    ContentLine(FillColourOperator());
    LineWidthLine(LineWidth);
    pathOpen_ = false;
}

// ---- Images -------------------------------------------------------------------

int64_t TPDFObject::ListBytes() const
{
    // Counts the room the lists have reserved, not just what they use, since that is the memory
    // taken. Pages already written add little, because EndPage gives their lists back.
    size_t bytes = Objects.capacity() * sizeof(objectlist) + Pages.capacity() * sizeof(pagelist) +
                   Images.capacity() * sizeof(imagelist) + Fonts.capacity() * sizeof(resourcelist) +
                   Content.capacity();
    for (const pagelist& page : Pages)
        bytes += (page.Fonts.capacity() + page.Images.capacity() + page.Annotations.capacity()) * sizeof(resource);
    return int64_t(bytes);
}

int32_t TPDFObject::AddImage(const platform::Bitmap& bitmap)
{
    const int32_t n = ReserveImage();
    WriteImage(n, bitmap);
    return n;
}

// Hands out a number for a picture whose pixels may come later. Until WriteImage has run,
// DrawImage ignores it; if that never happens, the number ends as a free entry in the table.
int32_t TPDFObject::ReserveImage()
{
    const int32_t n = NextObject++;
    Images.push_back({n, false});
    return n;
}

const imagelist* TPDFObject::FindImage(int32_t objectNumber) const
{
    return FindResource(Images, objectNumber);
}

std::string TPDFObject::ImageName(int32_t objectNumber) const
{
    // The name is the place in the list, not the object number: the third image is Image3 whatever
    // its object. The list only grows, so a name stays valid. DrawImage builds the same name by
    // itself and has to keep to this rule.
    const imagelist* image = FindImage(objectNumber);
    return image ? "Image" + Integer(image - Images.data() + 1) : std::string();
}

bool TPDFObject::ImageWritten(int32_t objectNumber) const
{
    const imagelist* image = FindImage(objectNumber);
    return image && image->Written;
}

void TPDFObject::WriteImage(int32_t objectNumber, const platform::Bitmap& bitmap)
{
    const int32_t n = objectNumber;
    const imagelist* image = FindImage(n);
    // An unknown number or a second call does nothing, so an image object is written at most once.
    if (!image || image->Written)
        return;
    // The search gives a pointer that may not be written through, so the entry is reached again by
    // its place.
    Images[size_t(image - Images.data())].Written = true;
    SetObjectOffset(n, 0, false);

    // A picture without pixels cannot be an image object: it is written as one white pixel.
    const bool empty = bitmap.Empty();
    const int width = empty ? 1 : bitmap.Width();
    const int height = empty ? 1 : bitmap.Height();
    WriteLine(Integer(n) + " 0 obj ");
    WriteLine("<< ");
    WriteLine("/Type /XObject ");
    WriteLine("/Subtype /Image ");
    WriteLine("/Width " + Integer(width) + " ");
    WriteLine("/Height " + Integer(height) + " ");
    WriteLine("/ColorSpace /DeviceRGB ");
    WriteLine("/BitsPerComponent 8 ");
    // The pixels are deflated: a symbol picture drawn large (a chart of one
    // stitch to the inch) is mostly flat colour, which takes a few kilobytes
    // instead of a megabyte for every symbol. The stream is held until it
    // ends and written after its length; one that outgrows
    // HeldImageStreamBytes (a photograph kept whole on the front sheet) goes
    // on straight into the file, its length written after it as an object of
    // its own, so the writer never holds a picture's stream whole.
    const auto startStream = [this](const std::string& length) {
        WriteLine("/Filter /FlateDecode ");
        WriteLine("/Length " + length);
        WriteLine(">> ");
        WriteLine("stream");
    };
    const auto stream = [this](std::string_view bytes) {
        if (!DocumentOpen)
            return;
        file_.Write(bytes);
        FilePosition += int64_t(bytes.size());
    };
    // From here the stream is in one of two states: while lengthObject is 0 the bytes are held,
    // and once it has a number they go straight to the file.
    std::string held;
    int32_t lengthObject = 0;
    PDFDeflateStream pixels([&](const char* bytes, size_t count) {
        // Taken while the total is within 4194304 bytes. The piece that would pass this limit
        // makes the change: dictionary first, then what was held, then the piece itself.
        if (lengthObject == 0 && held.size() + count <= HeldImageStreamBytes) {
            held.append(bytes, count);
            return;
        }
        if (lengthObject == 0) {
            // Only the number is taken here. The object itself must wait until the image object is
            // finished, as one object cannot stand inside another.
            lengthObject = NextObject++;
            startStream(Reference(lengthObject, 0));
            stream(held);
            // Clearing the string would keep its memory; swapping it with an empty one gives it
            // back before the rest of a large picture goes through.
            std::string().swap(held);
        }
        stream({bytes, count});
    });
    // Without an open document nothing would be written, so the rows are not deflated either.
    DeflatePixels(bitmap, DocumentOpen, pixels);
    // Finishing sends the last bytes through the same function, so a stream can pass the limit
    // even now. That is why lengthObject is asked only after this.
    const int64_t length = pixels.Finish();
    if (lengthObject == 0) {
        startStream(Integer(length) + " ");
        stream(held);
    }
    WriteLineEnd();   // not counted in the length
    WriteLine("endstream");
    WriteLine("endobj");
    if (lengthObject != 0) {
        SetObjectOffset(lengthObject, 0, false);
        WriteLine(Integer(lengthObject) + " 0 obj ");
        WriteLine(Integer(length) + " ");
        WriteLine("endobj ");
    }
}

int64_t TPDFObject::ImageObjectBytes(const platform::Bitmap& bitmap)
{
    // The object's lines (its number, its dictionary of size, colours and
    // filter, its stream's ends) and its 20-byte entry in the table.
    constexpr int64_t DictionaryBytes = 200;
    // The deflated bytes are thrown away; only their number is wanted. The pixels take the same
    // path as in WriteImage, so the count follows what a file would hold.
    PDFDeflateStream pixels([](const char*, size_t) {});
    DeflatePixels(bitmap, true, pixels);
    return DictionaryBytes + pixels.Finish();
}

void TPDFObject::DrawImage(int32_t objectNumber, double X1, double Y1, double X2, double Y2)
{
    const imagelist* image = FindImage(objectNumber);
    // A number not in the list or an image not yet written draws nothing, so no page refers to an
    // object that is not there.
    if (!image || !image->Written)
        return;
    CommonStart();
    pagelist& page = CurrentPage();
    // The page lists an image once, however often it is drawn; WritePageObject makes the resource
    // entries from this list.
    if (std::none_of(page.Images.begin(), page.Images.end(),
                     [objectNumber](const resource& r) { return r.ObjectNumber == objectNumber; }))
        page.Images.push_back({objectNumber, 0});
    page.ProcImageC = true;
    pathOpen_ = false;
    if (DebugComments)
        ContentLine("% UseResourceImage");
    ContentLine("q ");
    // An image fills a square of one unit, which this matrix stretches and moves to its lower left
    // corner. From (10,20) to (30,50) on a page 297 mm high it is 20 by 30 mm, placed at 10 and
    // 247. The q and Q around it keep the matrix from the drawing that follows.
    AppendFixed(Content, (X2 - X1) * PointsPerMm, 3);
    Content += " 0 0 ";
    AppendFixed(Content, (Y2 - Y1) * PointsPerMm, 3);
    Content += ' ';
    AppendFixed(Content, X1 * PointsPerMm, 3);
    Content += ' ';
    AppendFixed(Content, (PageHeight - Y2) * PointsPerMm, 3);
    Content += " cm \r\n/Image";
    AppendInteger(Content, image - Images.data() + 1);
    Content += " Do \r\nQ\r\n";
}

int32_t TPDFObject::DrawBitmap(const platform::Bitmap& bitmap, double X1, double Y1, double X2, double Y2)
{
    if (!PageOpen)
        NewPage();
    if (TextOpen)
        EndText();
    // The image object goes into the file at once while the page's operators wait in Content, so
    // it can be written in the middle of a page.
    const int32_t n = AddImage(bitmap);
    DrawImage(n, X1, Y1, X2, Y2);
    return n;
}

// ---- Text ---------------------------------------------------------------------

double TPDFObject::FontHeight() const
{
    // Points to millimetres: a font of 12 points is 4.23 mm high.
    return Font.Size / PointsPerMm;
}

// Measures in pixels of a font at a fixed resolution. The metrics are kept by family, pixel size
// and style, so texts in one font build it only once.
int TPDFObject::ScreenTextWidth(const QString& family, int points, const PDFFontStyle& style, const QString& text)
{
    const int pixels = platform::PointsToPixels(points, ScreenDpi);
    std::string key = family.toStdString() + '|' + std::to_string(pixels) + '|' + char('0' + style.Bold) +
                      char('0' + style.Italic) + char('0' + style.Underline) + char('0' + style.StrikeOut);
    auto it = metrics_.find(key);
    if (it == metrics_.end()) {
        const QFont font = platform::MakeFont(platform::SubstituteFamily(family), pixels, style.Bold, style.Italic,
                                              style.Underline, style.StrikeOut);
        it = metrics_.emplace(std::move(key), QFontMetrics(font)).first;
    }
    return it->second.horizontalAdvance(text);
}

// The millimetres one pixel stands for when a font is laid out at ten times its size. The
// reference is also measured tenfold, at 100 points, while its known width belongs to 10 points.
// Gives 0 if the reference cannot be measured.
double TPDFObject::MmPerScreenPixel()
{
    const int w = ScreenTextWidth(QStringLiteral("Arial"), 100, PDFFontStyle(), QStringLiteral("Hi There"));
    return w <= 0 ? 0 : ReferenceWidthMm / w;
}

double TPDFObject::TextWidth(const std::string& text)
{
    return TextWidth(platform::FromAnsi(text));
}

double TPDFObject::TextWidth(const QString& text)
{
    // Both texts are measured at ten times their size, which makes the whole pixels count for
    // less; in the ratio the ten drops out. If the reference takes 500 pixels and the text 1000,
    // the text is 27.034 mm wide.
    const int w1 = ScreenTextWidth(ScreenFontName(Font.Name), 10 * Font.Size, FontStyle, text);
    const int w2 = ScreenTextWidth(QStringLiteral("Arial"), 100, PDFFontStyle(), QStringLiteral("Hi There"));
    if (w2 <= 0)
        return 0;
    return w1 * ReferenceWidthMm / w2;
}

// Without a page it does nothing, so callers open the page first. TextOpen makes sure that each BT
// gets its ET, either from the next drawing call or from the end of the page.
void TPDFObject::BeginText()
{
    if (!PageOpen)
        return;
    TextOpen = true;
    pathOpen_ = false;
    ContentLine("BT ");
}

void TPDFObject::EndText()
{
    // May be called at any time: without an open text object nothing is added.
    if (!PageOpen || !TextOpen)
        return;
    TextOpen = false;
    ContentLine("ET ");
}

// Writes a font object under the next number and adds it to Fonts. Like an image it goes straight
// to the file; the page, whose operators are still in the buffer, needs only its name and number.
// The base name must be complete before this, as TextOut sees to.
void TPDFObject::AddFont(bool standard)
{
    resourcelist entry;
    entry.Name = "Font" + Integer(int64_t(Fonts.size()) + 1);
    entry.BaseFont = Font.Name;
    entry.Bold = FontStyle.Bold;
    entry.Italic = FontStyle.Italic;
    entry.Underline = standard ? false : FontStyle.Underline;
    entry.StrikeOut = standard ? false : FontStyle.StrikeOut;
    entry.ObjectNumber = NextObject;
    Fonts.push_back(entry);

    SetObjectOffset(NextObject, 0, false);
    WriteLine(Integer(NextObject) + " 0 obj ");
    WriteLine("<< ");
    WriteLine("/Type /Font ");
    WriteLine(standard ? "/Subtype /Type1" : "/Subtype /TrueType");
    WriteLine("/Name /" + entry.Name + " ");
    WriteLine("/BaseFont /" + PDFName(Font.Name) + " ");
    WriteLine("/Encoding /WinAnsiEncoding");
    WriteLine(">> ");
    WriteLine("endobj ");
    ++NextObject;
}

void TPDFObject::TextOut(const std::string& text, double X, double Y)
{
    if (!PageOpen)
        NewPage();
    if (!TextOpen)
        BeginText();

    // The full base-font name replaces the family in Font.Name.
    bool standard = false;
    const bool styled = FontStyle.Bold || FontStyle.Italic;
    // The standard fonts are known by fixed names: Helvetica in bold italics is
    // Helvetica-BoldOblique, and plain Times is Times-Roman.
    if (Font.Name == "Courier" || Font.Name == "Helvetica") {
        if (styled)
            Font.Name += "-";
        if (FontStyle.Bold)
            Font.Name += "Bold";
        if (FontStyle.Italic)
            Font.Name += "Oblique";
        standard = true;
    }
    if (Font.Name == "Times") {
        Font.Name += styled ? "-" : "-Roman";
        if (FontStyle.Bold)
            Font.Name += "Bold";
        if (FontStyle.Italic)
            Font.Name += "Italic";
        standard = true;
    }
    if (Font.Name == "Symbol" || Font.Name == "ZapfDingbats")
        standard = true;

    // Carried fonts are passed over: their codes stand for glyphs, while the text below is written
    // as characters.
    auto font = std::find_if(Fonts.begin(), Fonts.end(), [this](const resourcelist& f) {
        return !f.Embedded && f.BaseFont == Font.Name && f.Bold == FontStyle.Bold && f.Italic == FontStyle.Italic &&
               f.Underline == FontStyle.Underline && f.StrikeOut == FontStyle.StrikeOut;
    });
    if (font == Fonts.end()) {
        AddFont(standard);
        // Looked up again because adding to the list may have moved it.
        font = Fonts.end() - 1;
    }
    pagelist& page = CurrentPage();
    const int32_t number = font->ObjectNumber;
    // The font is listed with the page once, so WritePageObject gives it one entry among the
    // resources.
    if (std::none_of(page.Fonts.begin(), page.Fonts.end(), [number](const resource& r) { return r.ObjectNumber == number; })) {
        page.Fonts.push_back({number, font->Generation});
        page.ProcText = true;
    }

    Content += '/';
    Content += font->Name;
    Content += ' ';
    AppendInteger(Content, Font.Size);
    Content += " Tf \r\n1 0 0 1 ";
    AppendFixed(Content, X * PointsPerMm, 3);
    Content += ' ';
    // Y is the top of the text and the baseline lies the font's size below it: for Y = 20, 12
    // points and a page 297 mm high that is 785.184 - 12 = 773.184 points. The matrix sets the
    // place outright, so it does not depend on the text before.
    AppendFixed(Content, (PageHeight - Y) * PointsPerMm - Font.Size, 3);
    Content += " Tm \r\n";
    ContentLine(TextColourOperator());
    Content += '(';
    Content += EscapeText(text);
    Content += ") Tj \r\n";

    if (FontStyle.Underline || FontStyle.StrikeOut)
        DecorateText(TextWidth(text), X, Y);
}

// Draws the lines under or through a text as strokes of their own, which is why the text object is
// ended first. Current point, pen colour and line width are put back, so the caller's drawing goes
// on as if only text had been written.
void TPDFObject::DecorateText(double w, double X, double Y)
{
    EndText();
    const double rememberedX = CurrentX;
    const double rememberedY = CurrentY;
    const int32_t rememberedPen = PenColour;
    const bool recoloured = Font.Colour != PenColour;
    if (recoloured)
        SetPenColour(Font.Colour);
    // A fifteenth of the font size, already in points: 0.80 for 12 points. LineWidth itself is
    // left alone, so the page's width can be set again from it below.
    AppendFixed(Content, Font.Size / 15.0, 2);
    Content += " w \r\n";
    if (FontStyle.Underline) {
        // A tenth of the font size below the baseline.
        const double y = Y + Font.Size * 1.1 / PointsPerMm;
        MoveTo(X, y);
        LineTo(X + w, y);
    }
    if (FontStyle.StrikeOut) {
        // A quarter of the font size above the baseline.
        const double y = Y + Font.Size * 3 / 11.3384;
        MoveTo(X, y);
        LineTo(X + w, y);
    }
    LineWidthLine(LineWidth);
    if (recoloured)
        SetPenColour(rememberedPen);
    CurrentX = rememberedX;
    CurrentY = rememberedY;
}

void TPDFObject::TextOut(const QString& text, double X, double Y)
{
    // A text that comes back unchanged from the one-byte character set can use a plain font. Any
    // loss, as with a letter like U+0141, sends the whole text through the glyph path.
    const std::string ansi = platform::ToAnsi(text);
    if (platform::FromAnsi(ansi) == text) {
        TextOut(ansi, X, Y);
        return;
    }
    EmbeddedTextOut(text, X, Y);
}

void TPDFObject::EmbeddedTextOut(const QString& text, double X, double Y)
{
    WriteGlyphs(text, X, Y);
    if (FontStyle.Underline || FontStyle.StrikeOut)
        DecorateText(TextWidth(text), X, Y);
}

// The answer is remembered by the font's key, since finding it means reading several tables and
// WriteGlyphs asks for each run of glyphs.
bool TPDFObject::Embeddable(const QRawFont& font)
{
    const std::string key = PDFTextFont::Key(font);
    auto it = embeddable_.find(key);
    if (it == embeddable_.end())
        it = embeddable_.emplace(key, PDFTextFont::Embeddable(font)).first;
    return it->second;
}

// Gives the place in textFonts_ of the font that takes new codes; no font means the invisible one,
// whose key is empty. A full font is passed over and another begun under the same key. The object
// number is fixed now for the pages to use, but the object is written only at the end, when its
// glyphs are known.
size_t TPDFObject::TextFont(const QRawFont* font)
{
    const std::string key = font ? PDFTextFont::Key(*font) : std::string();
    for (size_t i = textFonts_.size(); i-- > 0;)
        if (textFonts_[i].Key == key && !textFonts_[i].Font->Full())
            return i;
    CarriedFont carried;
    carried.Key = key;
    carried.ObjectNumber = NextObject++;
    carried.Font = font ? std::make_unique<PDFTextFont>(*font) : std::make_unique<PDFTextFont>();
    // Also entered in Fonts, where WritePageObject looks up the name. Embedded keeps TextOut from
    // choosing it.
    resourcelist entry;
    entry.Name = "Font" + Integer(int64_t(Fonts.size()) + 1);
    entry.Embedded = true;
    entry.ObjectNumber = carried.ObjectNumber;
    Fonts.push_back(entry);
    carried.Name = entry.Name;
    textFonts_.push_back(std::move(carried));
    return textFonts_.size() - 1;
}

namespace {

// The key a glyph of a laid-out line is known by: its font, its number and
// its place.
using GlyphKey = std::tuple<std::string, quint32, qint64, qint64>;

// Places are rounded to 64ths of a pixel, so the same glyph is recognised when the line is asked
// for its glyphs a second time and the numbers differ in the last digits. An x of 10.5 gives 672.
GlyphKey KeyOf(const std::string& font, quint32 glyph, const QPointF& at)
{
    return {font, glyph, qRound64(at.x() * 64), qRound64(at.y() * 64)};
}

// The characters each glyph of `line` stands for: a glyph that begins a
// cluster of characters (a letter with its marks) stands for all of them;
// one that several clusters share (a ligature) for all of theirs; the
// further glyphs of a cluster for none.
std::map<GlyphKey, QString> GlyphTexts(const QString& text, const QTextLine& line)
{
    std::map<GlyphKey, QString> texts;
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text);
    int from = 0;
    // The finder gives -1 after the last boundary, which ends the loop.
    for (int to = clusters.toNextBoundary(); to > from; from = to, to = clusters.toNextBoundary()) {
        const QString cluster = text.mid(from, to - from);
        std::vector<GlyphKey> keys;
        for (const QGlyphRun& run : line.glyphRuns(from, to - from)) {
            const std::string font = PDFTextFont::Key(run.rawFont());
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            for (qsizetype g = 0; g < glyphs.size() && g < positions.size(); ++g)
                keys.push_back(KeyOf(font, glyphs[g], positions[g]));
        }
        // The first glyph not seen before takes the cluster's characters. If the cluster has only
        // known glyphs, it shares one with an earlier cluster and its characters are added there:
        // a ligature first gets "f" and then becomes "fi".
        bool told = false;
        for (const GlyphKey& key : keys) {
            if (texts.count(key))
                continue;
            texts.emplace(key, told ? QString() : cluster);
            told = true;
        }
        if (!told && !keys.empty())
            texts[keys.front()] += cluster;
    }
    return texts;
}

} // namespace

// Lays the text out as a single line and turns each glyph into a code of a carried font or, where
// the font may not be carried, into a filled outline with an invisible code on top. The glyphs are
// gathered first in placed and outlines, then the outlines are written as paths and the codes as
// text.
void TPDFObject::WriteGlyphs(const QString& text, double X, double Y)
{
    if (!PageOpen)
        NewPage();
    const double scale = MmPerScreenPixel();
    // Laid out as the text is measured, and placed as the font's text is:
    // its baseline the font's size below Y.
    QTextLayout layout(text, platform::MakeFont(platform::SubstituteFamily(ScreenFontName(Font.Name)),
                                                platform::PointsToPixels(10 * Font.Size, ScreenDpi), FontStyle.Bold,
                                                FontStyle.Italic));
    // The document reads left to right: a heading that begins with a name in
    // a right-to-left script keeps its words in the document's order (the
    // name's own letters still run from the right).
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (!line.isValid()) {
        layout.endLayout();
        return;
    }
    // The line gets just the width it needs, so that no spare room shifts the text.
    line.setLineWidth(line.naturalTextWidth());
    layout.endLayout();
    // Left edge and baseline in the layout's pixels. Taking them off puts the text's start at X
    // and its baseline where TextOut would have it; y changes sign because the layout counts
    // downwards.
    const double left = line.naturalTextRect().left();
    const double baseline = line.y() + line.ascent();
    const double baseX = X * PointsPerMm;
    const double baseY = (PageHeight - Y) * PointsPerMm - Font.Size;
    const double points = scale * PointsPerMm;
    const std::map<GlyphKey, QString> texts = GlyphTexts(text, line);

    // Each glyph in the order it stands on the page.
    struct Placed {
        size_t Font;
        uint16_t Code;
        double X, Y, Size;
    };
    std::vector<Placed> placed;
    std::string outlines;
    const auto appendPoint = [&](const QPointF& p, const char* op) {
        AppendFixed(outlines, baseX + (p.x() - left) * points, 2);
        outlines += ' ';
        AppendFixed(outlines, baseY - (p.y() - baseline) * points, 2);
        outlines += op;
    };
    for (const QGlyphRun& run : line.glyphRuns()) {
        const QRawFont font = run.rawFont();
        const std::string key = PDFTextFont::Key(font);
        const bool carried = Embeddable(font);
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        const QList<QPointF> advances = font.advancesForGlyphIndexes(glyphs);
        const double size = font.pixelSize() * points;
        // Such a size would be divided by further down.
        if (size <= 0)
            continue;
        for (qsizetype g = 0; g < glyphs.size() && g < positions.size(); ++g) {
            const auto told = texts.find(KeyOf(key, glyphs[g], positions[g]));
            const QString said = told == texts.end() ? QString() : told->second;
            // Asked anew for each glyph, because a font can become full in the middle of a line
            // and the next code then belongs to another one.
            size_t f = TextFont(carried ? &font : nullptr);
            uint16_t code = 0;
            if (carried) {
                code = textFonts_[f].Font->Code(glyphs[g], said);
            } else {
                // Drawn as its outline, its characters written invisibly over it.
                const double width = g < advances.size() ? advances[g].x() / font.pixelSize() * 1000 : 0;
                // The invisible font has only glyph 0, so the width has to come from the layout,
                // in thousandths of the font's size: 8 pixels at a size of 16 are 500. Selecting
                // text in a reader then covers the drawn glyph.
                code = textFonts_[f].Font->Code(0, said, width);
                const QPainterPath outline = font.pathForGlyph(glyphs[g]).translated(positions[g]);
                for (int e = 0; e < outline.elementCount(); ++e) {
                    const QPainterPath::Element element = outline.elementAt(e);
                    // A new contour closes the one before it; the last is closed after the loop.
                    if (element.isMoveTo()) {
                        if (e > 0)
                            outlines += "h \r\n";
                        appendPoint(element, " m \r\n");
                    } else if (element.isLineTo()) {
                        appendPoint(element, " l \r\n");
                    } else if (element.isCurveTo() && e + 2 < outline.elementCount()) {
                        // A curve takes three entries of the path, two control points and the end
                        // point, and they go out together as one operator. The two further entries
                        // are then skipped.
                        appendPoint(element, " ");
                        appendPoint(outline.elementAt(e + 1), " ");
                        appendPoint(outline.elementAt(e + 2), " c \r\n");
                        e += 2;
                    }
                }
                // Font outlines are filled by the non-zero winding rule,
                // whatever rule the path was handed over with.
                if (!outline.isEmpty())
                    outlines += "h f \r\n";
            }
            placed.push_back({f, code, baseX + (positions[g].x() - left) * points,
                              baseY - (positions[g].y() - baseline) * points, size});
        }
    }
    if (!outlines.empty()) {
        // Ends an open text object, since paths may not stand inside one. The colour is set
        // between q and Q and so does not reach the fill colour of later drawing.
        CommonStart();
        Content += "q \r\n";
        ContentLine(TextColourOperator());
        Content += outlines;
        Content += "Q \r\n";
        pathOpen_ = false;
    }
    if (placed.empty())
        return;

    if (!TextOpen)
        BeginText();
    ContentLine(TextColourOperator());
    pagelist& page = CurrentPage();
    // Mode 3 paints nothing and leaves the text to be found and copied. It stays in force from one
    // text to the next, so it is switched only on a change and put back to 0 at the end.
    bool hidden = false;
    for (size_t i = 0; i < placed.size();) {
        // A line of glyphs of one font on one baseline, each moved to its
        // place from where the one before it ends.
        const Placed& first = placed[i];
        CarriedFont& carried = textFonts_[first.Font];
        const int32_t number = carried.ObjectNumber;
        if (std::none_of(page.Fonts.begin(), page.Fonts.end(), [number](const resource& r) { return r.ObjectNumber == number; })) {
            page.Fonts.push_back({number, 0});
            page.ProcText = true;
        }
        if (carried.Font->Invisible() != hidden) {
            hidden = carried.Font->Invisible();
            ContentLine(hidden ? "3 Tr " : "0 Tr ");
        }
        // Named at the font's size, as the page's other texts are; drawn at
        // the size the screen font's glyphs take.
        const double k = first.Size / std::max(1, Font.Size);
        Content += '/';
        Content += carried.Name;
        Content += ' ';
        AppendInteger(Content, std::max(1, Font.Size));
        Content += " Tf \r\n";
        AppendFixed(Content, k, 4);
        Content += " 0 0 ";
        AppendFixed(Content, k, 4);
        Content += ' ';
        AppendFixed(Content, first.X, 3);
        Content += ' ';
        AppendFixed(Content, first.Y, 3);
        Content += " Tm \r\n[<";
        double pen = first.X;
        // The first glyph matches itself, so each round takes at least one and the outer loop
        // moves on.
        size_t j = i;
        for (; j < placed.size(); ++j) {
            const Placed& p = placed[j];
            if (p.Font != first.Font || std::abs(p.Y - first.Y) > 0.0005 || std::abs(p.Size - first.Size) > 0.0005)
                break;
            // A number between the strings moves the pen back, in thousandths of the size, so a
            // glyph 0.6 points further right at 12 points needs -50. Moves too small to matter are
            // left out.
            const double move = (pen - p.X) * 1000 / first.Size;
            if (std::abs(move) >= 0.05) {
                Content += "> ";
                AppendFixed(Content, move, 1);
                Content += " <";
            }
            static const char digits[] = "0123456789ABCDEF";
            // Codes are two bytes each, so they are written as four hex digits without a
            // separator.
            for (int shift = 12; shift >= 0; shift -= 4)
                Content += digits[(p.Code >> shift) & 0xF];
            // Where a viewer's pen stands after this glyph, by the advance that Widths gives for
            // the same code. If the two differed, the following moves would be wrong.
            pen = p.X + carried.Font->Advance(p.Code) * first.Size / 1000;
        }
        Content += ">] TJ \r\n";
        i = j;
    }
    if (hidden)
        ContentLine("0 Tr ");
}

// Writes each carried font with its parts, now that no page can add codes. Pages already refer to
// the number TextFont gave out; the parts take fresh ones.
void TPDFObject::WriteTextFonts()
{
    const auto writeStream = [this](const QByteArray& bytes, const std::string& extra) {
        // Deflated whole in memory, so the length can stand in the dictionary in front of the
        // stream. The line end after the data is not part of that length.
        std::string deflated;
        PDFDeflateStream zip([&deflated](const char* data, size_t count) { deflated.append(data, count); });
        zip.Write(bytes.constData(), size_t(bytes.size()));
        zip.Finish();
        WriteLine("<< /Filter /FlateDecode /Length " + Integer(int64_t(deflated.size())) + extra + " >>");
        WriteLine("stream");
        if (DocumentOpen) {
            file_.Write(deflated);
            FilePosition += int64_t(deflated.size());
        }
        WriteLineEnd();
        WriteLine("endstream");
        WriteLine("endobj ");
    };
    for (size_t i = 0; i < textFonts_.size(); ++i) {
        const CarriedFont& carried = textFonts_[i];
        const PDFTextFont& font = *carried.Font;
        // The place in the list goes into the name's tag. The same name has to appear in the font,
        // its descendant and its descriptor, so it is made once.
        const std::string name = PDFName(font.BaseFont(int(i)));
        // Five numbers in a row are set aside at once, because the first objects refer to later
        // ones.
        const int32_t cid = NextObject, descriptor = cid + 1, program = cid + 2, unicode = cid + 3, glyphs = cid + 4;
        NextObject += 5;

        SetObjectOffset(carried.ObjectNumber, 0, false);
        WriteLine(Integer(carried.ObjectNumber) + " 0 obj ");
        WriteLine("<< /Type /Font /Subtype /Type0 /BaseFont /" + name + " /Encoding /Identity-H ");
        WriteLine("/DescendantFonts [" + Reference(cid, 0) + "] /ToUnicode " + Reference(unicode, 0) + ">> ");
        WriteLine("endobj ");

        SetObjectOffset(cid, 0, false);
        WriteLine(Integer(cid) + " 0 obj ");
        WriteLine("<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + name + " ");
        WriteLine("/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> ");
        WriteLine("/FontDescriptor " + Reference(descriptor, 0) + "/CIDToGIDMap " + Reference(glyphs, 0));
        // The width list starts at code 1, so the default of 0 is what code 0 gets.
        WriteLine("/DW 0 /W " + font.Widths() + " >> ");
        WriteLine("endobj ");

        const std::vector<int> box = font.BoundingBox();
        SetObjectOffset(descriptor, 0, false);
        WriteLine(Integer(descriptor) + " 0 obj ");
        WriteLine("<< /Type /FontDescriptor /FontName /" + name + " /Flags 4 ");
        WriteLine("/FontBBox [" + Integer(box[0]) + " " + Integer(box[1]) + " " + Integer(box[2]) + " " +
                  Integer(box[3]) + "] /ItalicAngle " + Integer(font.ItalicAngle()) + " ");
        WriteLine("/Ascent " + Integer(font.Ascent()) + " /Descent " + Integer(font.Descent()) + " /CapHeight " +
                  Integer(font.CapHeight()) + " /StemV 80 /FontFile2 " + Reference(program, 0) + ">> ");
        WriteLine("endobj ");

        const QByteArray bytes = font.Program();
        SetObjectOffset(program, 0, false);
        WriteLine(Integer(program) + " 0 obj ");
        // The second length is that of the font program before deflating, which a TrueType font
        // file in a PDF has to state.
        writeStream(bytes, " /Length1 " + Integer(bytes.size()));

        SetObjectOffset(unicode, 0, false);
        WriteLine(Integer(unicode) + " 0 obj ");
        writeStream(QByteArray::fromStdString(font.ToUnicode()), "");

        SetObjectOffset(glyphs, 0, false);
        WriteLine(Integer(glyphs) + " 0 obj ");
        // The table that leads from a code to its glyph in the subset. It must come from the same
        // codes as the program written above.
        writeStream(font.CodeGlyphs(), "");
    }
    textFonts_.clear();
}

void TPDFObject::AddLink(const std::string& text, int32_t page, double X, double Y)
{
    // Comes first because it opens a page if there is none, and the link below is added to the
    // current page.
    TextOut(text, X, Y);
    if (page < 1)
        return;   // no such page: the text stays, without a link
    EnsurePages(page);
    pagelist& target = Pages[size_t(page - 1)];
    if (target.PageObject == 0)
        target.PageObject = NextObject++;   // reserved for a page still to come
    // A link may point to a page not begun yet: the number reserved above is the one NewPage will
    // use for it.
    const int32_t targetObject = target.PageObject;
    const int32_t targetGeneration = target.PageGeneration;
    const double w = TextWidth(text);
    const double fh = FontHeight();

    // Only the reference is kept with the page. The link object is written to the file right here,
    // and EndPage lists it among the annotations.
    CurrentPage().Annotations.push_back({NextObject, 0});
    SetObjectOffset(NextObject, 0, false);
    WriteLine(Integer(NextObject) + " 0 obj ");
    WriteLine("<< ");
    WriteLine("/Subtype /Link ");
    // The area is as wide as the text and one font height deep, its lower edge first: for Y = 20
    // and 12 points it reaches from 20 to 24.23 mm below the top. The destination below is the
    // target page's top left, with the zoom left as it is.
    WriteLine("/Rect [ " + PDFFixed(X * PointsPerMm, 2) + " " + PDFFixed((PageHeight - (Y + fh)) * PointsPerMm, 2) +
              " " + PDFFixed((X + w) * PointsPerMm, 2) + " " + PDFFixed((PageHeight - Y) * PointsPerMm, 2) + " ] ");
    WriteLine("/BS <</W 0 >>");
    WriteLine("/F 4 ");
    WriteLine("/A <</Type /Action /S /GoTo /D [ " + Integer(targetObject) + " " + Integer(targetGeneration) +
              " R /XYZ 0 " + PDFFixed(PageHeight * PointsPerMm, 2) + " 0 ] >>");
    WriteLine(">> ");
    WriteLine("endobj ");
    ++NextObject;
}

// ---- Strings and names ------------------------------------------------------------

std::string TPDFObject::OctalCode(unsigned char byte)
{
    // Digits come out from the last to the first, so each is put in front. EscapeText passes only
    // bytes above 127, which give three digits, E9 for instance 351; a digit following in the text
    // is then not taken for part of the code.
    std::string digits;
    do {
        digits.insert(digits.begin(), char('0' + byte % 8));
        byte /= 8;
    } while (byte > 0);
    return digits;
}

// Makes a text fit between parentheses. Parentheses in proper pairs may stay as they are, so
// escapes are added only as far as needed: first for the surplus of one kind, and if the order is
// still wrong, for each one without a partner.
std::string TPDFObject::EscapeText(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + 8);
    int opening = 0;
    int closing = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte > 127) {
            out += '\\';
            out += OctalCode(byte);
        } else if (c == '\\') {
            out += "\\\\";
        } else {
            out += c;
            opening += c == '(';
            closing += c == ')';
        }
    }
    if (opening == 0 && closing == 0)
        return out;

    // The excess of one kind is escaped from the end backwards.
    if (opening != closing) {
        const char excess = opening > closing ? '(' : ')';
        int left = std::abs(opening - closing);
        // The backslash goes in front of the place just looked at, and the search goes on below
        // it, so nothing is escaped twice. "a(b" has one opening parenthesis too many and becomes
        // "a\(b".
        for (size_t i = out.size(); i-- > 0 && left > 0;) {
            if (out[i] == excess) {
                out.insert(out.begin() + std::ptrdiff_t(i), '\\');
                --left;
            }
        }
    }
    if (ParenthesesBalanced(out))
        return out;

    // Misordered parentheses (")(" ...): escape each one that has no partner.
    std::vector<bool> unmatched(text.size(), false);
    // Holds the opening parentheses still waiting for a partner. A closing one takes the latest of
    // them, or is itself without a partner when none waits.
    std::vector<size_t> open;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '(') {
            open.push_back(i);
        } else if (text[i] == ')') {
            if (open.empty())
                unmatched[i] = true;
            else
                open.pop_back();
        }
    }
    // What still waits at the end was never closed. In ")(" both are unmatched, and the result is
    // "\)\(".
    for (const size_t i : open)
        unmatched[i] = true;
    // Built again from the original text, as the marks count its characters and not those of the
    // escaped form.
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte > 127) {
            out += '\\';
            out += OctalCode(byte);
        } else if (text[i] == '\\') {
            out += "\\\\";
        } else {
            if (unmatched[i])
                out += '\\';
            out += text[i];
        }
    }
    return out;
}

// Turns a text into a PDF name without its leading slash. Spaces are dropped, so Courier New
// becomes CourierNew; delimiters and bytes outside printable ASCII are written as a number sign
// and two hex digits, "(" as #28.
std::string TPDFObject::PDFName(const std::string& text)
{
    static const char* const hex = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == ' ')
            continue;
        const bool delimiter = std::string_view("()<>[]{}/%#").find(c) != std::string_view::npos;
        if (byte < 0x21 || byte > 0x7E || delimiter) {
            out += '#';
            out += hex[byte >> 4];
            out += hex[byte & 15];
        } else {
            out += c;
        }
    }
    return out;
}
