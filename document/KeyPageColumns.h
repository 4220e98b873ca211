#pragma once
// The columns of one page of the detailed key, left to right, for the printed
// page (printer or screen pixels) and the PDF page (millimetres) alike: the
// places the key's rules give them, moved so that every column ends inside the
// right margin. The count and estimate columns move left first and the names
// give up their room; where that leaves the names too little room for their
// heading whole, or for a short thread name whole, the page's text is set a
// point smaller, and smaller again, until it fits: a long name is cut to
// "..." only where its column keeps that least room.
#include "document/TextPageRoom.h"
#include "platform/Ansi.h"
#include "platform/PathText.h"
#include <QString>
#include <algorithm>
#include <string>
#include <vector>

// How a preview shows a page of the detailed key: as the document previewed
// holds it, with its rows a page (0: as many as the canvas holds) and, for
// the PDF, its estimate texts ("2 or 1.3") in place of the printed ("2  (1.3)").
struct KeyPageStyle {
    int RowsPerPage = 0;
    bool PDFTexts = false;
};

struct KeyPageInput {
    double Left = 0;            // the left margin
    double Right = 0;           // where the right margin begins
    double SymbolMinimum = 0;   // two chart cells: the symbol column is never narrower
    double RowHeight = 0;       // the side of a symbol, fixed by the key's own font
    int FontSize = 10;          // the key's font size in points
    bool Totals = false;        // a page of thread totals: a sequence column first
    bool Blends = false;
    int Entries = 0;                      // the key's entries: its Ref# numbers run from 0 to Entries - 1
    QString RangeTitle;                   // in any script
    std::vector<std::string> Numbers;     // the numbers whose widest sets the number column
    std::vector<std::string> Names;       // the names whose widest sets the name column
    std::vector<std::string> Estimates;   // the estimate texts of the page's lines
};

struct KeyPageLayout {
    int FontSize = 10;
    double Gap = 0;
    double X0 = 0;   // the sequence column of a totals page
    double XRef = 0, XShape = 0, XNum = 0, XName = 0, XCount = 0, XEst = 0;
    double HeadingWidth = 0;   // "Number of Stitches"
    QString NameHeading;   // the range's short title, in any script, and " Name"
    std::string EstimateHeading;
    bool Fits = false;
    // The room a name has before the count column, a gap kept clear: the
    // widest name's own width, to the last bit, unless the columns moved left.
    double NameRoom() const { return nameRoom_; }

private:
    template <class TextWidth>
    friend KeyPageLayout LayOutKeyPage(const KeyPageInput& in, int fontSize, TextWidth textWidth);
    double nameRoom_ = 0;
};

// A key's text as a canvas measures and draws it: a thread's number is 1252,
// its name (as platform::StoredText stores it) and the range's short title
// are in any script.
inline QString KeyText(const std::string& stored) { return platform::TextFromStored(stored); }
inline QString KeyText(const char* ansi) { return platform::FromAnsi(ansi); }
inline const QString& KeyText(const QString& text) { return text; }

// A thread name of few words: the key's names keep room for it whole.
inline constexpr const char* ShortNameKeptWhole = "Very Dark Red";

// The columns at the font `textWidth` measures with.
template <class TextWidth>
KeyPageLayout LayOutKeyPage(const KeyPageInput& in, int fontSize, TextWidth textWidth)
{
    KeyPageLayout k;
    k.FontSize = fontSize;
    k.Gap = textWidth("88");
    k.XRef = in.Left + k.Gap;
    // The Ref# column is as wide as its widest number, three digits at
    // least (digits may differ in width: the largest and as many eights).
    const QString largestRef = QString::number(std::max(0, in.Entries - 1));
    const double refWidth =
        std::max({textWidth(QString("888")), textWidth(QString(largestRef.size(), '8')), textWidth(largestRef)});
    k.XShape = in.Left + refWidth + 2 * k.Gap;
    // At a smaller font the symbols keep the rows' size, so their column keeps room for them.
    const double symbolMinimum = fontSize < in.FontSize ? std::max(in.SymbolMinimum, in.RowHeight) : in.SymbolMinimum;
    const double symbolWidth = std::max(textWidth("Symbol"), symbolMinimum);
    double numberWidth = textWidth(in.RangeTitle + "#");
    for (const std::string& n : in.Numbers)
        numberWidth = std::max(numberWidth, textWidth(n));
    k.NameHeading = in.RangeTitle + (in.Blends && !in.Totals ? " Name/Blend Options" : " Name");
    double widestName = 0;
    for (const std::string& n : in.Names)
        widestName = std::max(widestName, textWidth(n));
    const double nameWidth = std::max(widestName, textWidth(k.NameHeading));
    k.XNum = k.XShape + symbolWidth + k.Gap;
    k.XName = k.XNum + numberWidth + k.Gap;
    k.HeadingWidth = textWidth("Number of Stitches");
    if (in.Totals) {
        k.X0 = k.XRef;
        const double shift = textWidth("888  ");
        k.XRef += shift;
        k.XShape += shift;
        k.XNum += shift;
        k.XName += shift;
    }
    k.XCount = k.XName + nameWidth + k.Gap;
    k.XEst = k.XCount + k.HeadingWidth + k.Gap;
    // Not XCount - Gap - XName: that sum loses a rounding step, and the widest
    // name, the heading itself, would no longer fit its own column.
    k.nameRoom_ = nameWidth;

    const auto moveLeft = [&](double estimateStart) {
        k.XEst = estimateStart;
        k.XCount = k.XEst - k.Gap - k.HeadingWidth;
        k.nameRoom_ = std::min(k.nameRoom_, k.XCount - k.Gap - k.XName);
    };
    if (in.Totals) {
        k.EstimateHeading = in.Right < textWidth("Approx Number of Skeins") + k.XEst ? "Skeins"
                                                                                     : "Approx Number of Skeins";
    } else {
        k.EstimateHeading = in.Blends ? "Approx Length Used" : "Approx Number of Skeins";
        // The key's own rule: the estimate keeps room for its widest heading.
        const double limit = in.Right - textWidth("Approx Number of skeins  ");
        if (limit < k.XEst)
            moveLeft(limit);
    }
    // Every estimate ends inside the margin, however long its text.
    double estimateWidth = textWidth(k.EstimateHeading);
    for (const std::string& e : in.Estimates)
        estimateWidth = std::max(estimateWidth, textWidth(e));
    if (k.XEst + estimateWidth > in.Right)
        moveLeft(in.Right - estimateWidth);
    // The least room the names keep: their heading whole, and a short thread
    // name whole (the widest name, when it is shorter).
    const double nameMinimum = std::max(textWidth(k.NameHeading), std::min(widestName, textWidth(ShortNameKeptWhole)));
    k.Fits = k.nameRoom_ >= nameMinimum;
    return k;
}

// The largest font, from the key's own down to one point, at which the page's
// columns fit; `setFontSize` gives the measuring canvas or writer that size.
template <class SetFontSize, class TextWidth>
KeyPageLayout FitKeyPage(const KeyPageInput& in, SetFontSize setFontSize, TextWidth textWidth)
{
    for (int size = in.FontSize;; --size) {
        setFontSize(size);
        KeyPageLayout k = LayOutKeyPage(in, size, textWidth);
        if (k.Fits || size <= LeastFittedSize(in.FontSize))
            return k;
    }
}

// The same with the numbers and names that `textsAt(size)` gives for each
// size tried (the widest the key keeps, see KeyTextsCache) in place of those
// of `page`; `textsAt` may measure at other sizes.
template <class TextsAt, class SetFontSize, class TextWidth>
KeyPageLayout FitKeyPageTo(KeyPageInput page, TextsAt textsAt, SetFontSize setFontSize, TextWidth textWidth)
{
    for (int size = page.FontSize;; --size) {
        const KeyPageInput& texts = textsAt(size);
        page.Numbers = texts.Numbers;
        page.Names = texts.Names;
        setFontSize(size);
        KeyPageLayout k = LayOutKeyPage(page, size, textWidth);
        if (k.Fits || size <= LeastFittedSize(page.FontSize))
            return k;
    }
}
