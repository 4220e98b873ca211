#pragma once
// TPDFObject: the program's own writer of PDF 1.3 files. Callers give every
// position in millimetres from the top-left corner of the page; the writer
// turns them into points from the bottom-left corner. A page's drawing is
// held in memory until the page ends; fonts, images and links go to the file
// as objects the moment they are first needed. Texts are 8-bit Windows-1252,
// or given as QString in any script (see TextOut).
#include "pdf/PDFFileStream.h"
#include "pdf/PDFTextFont.h"
#include "platform/Canvas.h"
#include "platform/MemoryAccount.h"
#include <QDateTime>
#include <QFontMetrics>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class Bitmap;
}

// One cross-reference entry.
struct objectlist {
    int64_t Offset = 0;      // byte offset of the object's first line
    int32_t Generation = 0;
    bool Free = false;
};

// A reference from a page to an object.
struct resource {
    int32_t ObjectNumber = 0;
    int32_t Generation = 0;
};

// One page of the document.
struct pagelist {
    int32_t PageNumber = 0;        // 1-based
    int32_t PageObject = 0;        // 0 until one is given
    int32_t PageGeneration = 0;
    int32_t ParentObject = 0;
    int32_t ParentGeneration = 0;
    int32_t ContentObject = 0;
    int32_t ContentGeneration = 0;
    bool ProcPDF = false;
    bool ProcImageB = false;
    bool ProcImageC = false;
    bool ProcText = false;
    std::vector<resource> Fonts;         // each once, in order of first use
    std::vector<resource> Images;
    std::vector<resource> Annotations;   // link annotations in order of creation
};

// A font or an image of the document.
struct resourcelist {
    std::string Name;        // "Font1", "Image3": the entry's position in its list
    std::string BaseFont;    // the PDF font name; empty for images
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    bool Embedded = false;   // a font the document carries (PDFTextFont), written at its end
    int32_t ObjectNumber = 0;
    int32_t Generation = 0;
};

// An image of the document. Its name is "Image" and its place in the list
// from 1, made where it is written: a document of millions of symbol images
// keeps a few bytes of each.
struct imagelist {
    int32_t ObjectNumber = 0;
    bool Written = true;     // false while an image is reserved and not yet in the file
};

// The current font.
struct PDFFont {
    std::string Name = "Arial";   // a base-font family ("Helvetica") or another font name
    int32_t Size = 10;            // points
    int32_t Colour = 0;           // text colour
};

// The current font style.
struct PDFFontStyle {
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
};

class TPDFObject {
public:
    explicit TPDFObject(QObject* owner = nullptr);
    // Finishes a document that is still open; then, when OpenAfterClose is set
    // and the document was written completely, opens it in the desktop's viewer.
    ~TPDFObject();
    TPDFObject(const TPDFObject&) = delete;
    TPDFObject& operator=(const TPDFObject&) = delete;

    // ---- The document -----------------------------------------------------
    // Opens the file and writes the header; false when it cannot be created
    // or may not be replaced (ErrorText tells why). The file itself is only
    // replaced by EndDoc, when the whole document has been written.
    bool BeginDoc(const QString& fileName);
    // Opens a document that goes to no file: what it writes is counted
    // (FilePosition) and let go, as a sample of the writing is timed.
    void BeginCount();
    void SetFileName(const QString& fileName);   // ignored while a document is open
    void NewPage();
    void EndPage();
    // Ends the open page and completes the file. False when anything could not
    // be written: the target file is then left as it was and ErrorText tells why.
    bool EndDoc();
    // Abandons an open document: nothing is written and the target stays as it was.
    void CancelDoc();

    // ---- Paper, colours and width -------------------------------------------
    void SetPageSize(int32_t paperType);
    void SetOrientation(int32_t orientation);
    void SetPenColour(int32_t colour);
    void SetBrushColour(int32_t colour);
    void SetLineWidth(double width);

    // ---- Drawing (mm from the top-left corner) -------------------------------
    void MoveTo(double X, double Y);
    void LineTo(double X, double Y);
    void Rectangle(double X1, double Y1, double X2, double Y2);
    // Every drawing after ClipRectangle stays inside the rectangle, wide pens
    // included, until EndClip, which keeps the colours and line width set since.
    void ClipRectangle(double X1, double Y1, double X2, double Y2);
    void EndClip();

    int32_t AddImage(const platform::Bitmap& bitmap);
    // An image whose pixels come later: its object number and name are given
    // now, its object is written by WriteImage. Until then DrawImage places
    // nothing of it, and a number never written stays a free entry of the file.
    int32_t ReserveImage();
    void WriteImage(int32_t objectNumber, const platform::Bitmap& bitmap);
    // What the image object of `bitmap` takes in the file: its dictionary,
    // its deflated pixels and its place in the cross-reference table.
    static int64_t ImageObjectBytes(const platform::Bitmap& bitmap);
    bool ImageWritten(int32_t objectNumber) const;
    // The name pages place image `objectNumber` by; empty for no image.
    std::string ImageName(int32_t objectNumber) const;
    void DrawImage(int32_t objectNumber, double X1, double Y1, double X2, double Y2);
    int32_t DrawBitmap(const platform::Bitmap& bitmap, double X1, double Y1, double X2, double Y2);

    // ---- Text ----------------------------------------------------------------
    double FontHeight() const;
    double TextWidth(const std::string& text);
    double TextWidth(const char* text) { return TextWidth(std::string(text)); }
    void TextOut(const std::string& text, double X, double Y);
    void TextOut(const char* text, double X, double Y) { TextOut(std::string(text), X, Y); }
    // A text in any script. One whose every character Windows-1252 has is
    // written in the font as its 8-bit text, byte for byte; any other is
    // written in the screen font it is measured in, carried in the document
    // as far as the pages use it (letters that font lacks from a font that
    // has them, right-to-left runs in their order), at the size and place
    // the font's text would take, in the text colour. The glyphs of a font
    // that cannot be carried are drawn as their filled outlines, their
    // characters written invisibly over them. Every glyph tells the
    // characters it stands for, so the text can be found and copied.
    double TextWidth(const QString& text);
    void TextOut(const QString& text, double X, double Y);
    // A text in the screen font Font.Name names, whatever its characters,
    // carried in the document: it looks the same where that font is not
    // installed.
    void EmbeddedTextOut(const QString& text, double X, double Y);
    void BeginText();
    void EndText();
    void AddLink(const std::string& text, int32_t page, double X, double Y);

    // Escapes a text for a PDF string: bytes above 127 in octal, backslashes
    // doubled, and parentheses escaped wherever they would end the string early.
    static std::string EscapeText(const std::string& text);
    static std::string OctalCode(unsigned char byte);
    // A PDF name from any text: blanks dropped (as font names are written),
    // other bytes a name cannot hold written as #xx.
    static std::string PDFName(const std::string& text);
    // "D:YYYYMMDDHHMMSS" followed by the offset from Universal Time, "+05'30'".
    static std::string PDFDate(const QDateTime& localTime);

    // ---- Members set and read by the users -------------------------------------
    QObject* Owner = nullptr;              // kept, not used by the writer
    QString FileName;
    // The document's information, stored as platform::StoredText stores a
    // text: Windows-1252, or any script after the UTF-8 mark.
    std::string Title, Author, Creator, Keywords, Subject;
    bool OpenAfterClose = true;
    bool DebugComments = false;
    bool OutlineRectangles = false;
    PDFFont Font;
    PDFFontStyle FontStyle;
    platform::Pen Pen;                     // its colour is the stroke colour; Clear style: rectangles without outline
    // The clock of the document information's dates (tests fix it).
    std::function<QDateTime()> Now = [] { return QDateTime::currentDateTime(); };

    // ---- State (read by the users and the tests; set through the operations) ---
    int64_t FilePosition = 0;              // bytes written so far
    std::vector<objectlist> Objects;       // the cross-reference table
    std::vector<pagelist> Pages;           // page n at position n - 1
    std::vector<imagelist> Images;
    std::vector<resourcelist> Fonts;
    int32_t NextObject = 5;
    int32_t NextPage = 1;
    int32_t PagesObject = 3;
    std::string Content;                   // the open page's content lines, each ended with CR LF
    int32_t PageSize = 4;
    double PageWidth = 210;
    double PageHeight = 297;
    double CropLeft = 0, CropTop = 0, CropRight = 0, CropBottom = 0;
    double LineWidth = 0.25;
    double CurrentX = 0, CurrentY = 0;
    int32_t PenColour = 0;
    int32_t BrushColour = 0xFFFFFF;
    int32_t FillColour = 0xFFFFFF;
    int32_t Orientation = 0;
    bool PageOpen = false;
    bool TextOpen = false;
    bool DocumentOpen = false;
    QString ErrorText;                     // why BeginDoc or EndDoc failed

    // ---- File output (internal) ----------------------------------------------------
    void WriteLine(std::string_view text);
    void WriteLineEnd();

private:
    void SetObjectOffset(int32_t number, int32_t generation, bool free);
    void EnsurePages(int32_t count);
    void WriteContentStream();
    void WritePageObject();
    void WriteCatalog();
    void WriteOutlines();
    void WritePagesTree();
    void WriteInfo();
    void WriteCrossReference();
    void AddFont(bool standard);
    const imagelist* FindImage(int32_t objectNumber) const;

    std::string StrokeColourOperator() const;
    std::string FillColourOperator() const;
    std::string TextColourOperator() const;
    void LineWidthLine(double width);

    void StartDocument();   // the header and the lists of a document begun
    void CommonStart();
    void AddPoint(double X, double Y, const char* op);   // "x y m " or "x y l " (3 decimals)
    void DebugLine(const char* name, std::initializer_list<double> values);
    void ContentLine(std::string_view line);
    pagelist& CurrentPage() { return Pages[size_t(NextPage - 2)]; }
    int ScreenTextWidth(const QString& family, int points, const PDFFontStyle& style, const QString& text);
    double MmPerScreenPixel();   // of the screen fonts texts are measured in
    void WriteGlyphs(const QString& text, double X, double Y);
    // The carried font for glyphs of `font` (the invisible one for null)
    // with a code to spare; its position in textFonts_.
    size_t TextFont(const QRawFont* font);
    bool Embeddable(const QRawFont& font);
    void WriteTextFonts();
    void DecorateText(double width, double X, double Y);   // underline and strike-out

    PDFFileStream file_;
    bool pathOpen_ = false;                // a MoveTo waits for its LineTo
    std::map<std::string, QFontMetrics> metrics_;
    struct CarriedFont {
        std::string Key;
        int32_t ObjectNumber = 0;
        std::string Name;   // its resource name
        std::unique_ptr<PDFTextFont> Font;
    };
    std::vector<CarriedFont> textFonts_;
    std::map<std::string, bool> embeddable_;
    // The lists grow with the document: a chart of millions of stitches
    // writes hundreds of thousands of pages and symbol images. They are on
    // the memory account, as they stand, for as long as the writer lives.
    int64_t ListBytes() const;
    platform::MemoryMeter listsMemory_{[this] { return ListBytes(); }};
};
