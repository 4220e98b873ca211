#include "symbols/SymbolCells.h"
#include "symbols/ShapeTable.h"
#include "symbols/SymbolCellCache.h"
#include "symbols/SymbolShape.h"
#include "platform/Ansi.h"
#include "platform/Fonts.h"
#include <QFontDatabase>
#include <map>
#include <tuple>

namespace {

// The largest point size tried for a font character: far beyond any cell.
constexpr int LargestPointSize = 1000;

// The point size at which a character of a font fills less than four fifths
// of a cell, with the text written and its measured extent. Measuring a
// character at every size up to the fit costs dozens of font loads, so each
// fit is found once per font, character, cell side and device resolution.
struct GlyphFit {
    int Points = 0;   // 0: no size fits
    int Width = 0;
    int Height = 0;
    QString Text;
};

using GlyphFitKey = std::tuple<std::string, int, int, int, int>;

// The canvas's font holds the name (and styles) to measure with; its size is
// left as it was found.
const GlyphFit& fitGlyph(platform::Canvas& canvas, const std::string& fontName, unsigned char character, int size)
{
    static std::map<GlyphFitKey, GlyphFit> fits;
    const platform::FontSpec& font = canvas.font;
    const int limit = size * 8 / 10;
    const int styles = int(font.Bold) + 2 * int(font.Italic) + 4 * int(font.Underline) + 8 * int(font.StrikeOut);
    const GlyphFitKey key(fontName, character, limit, canvas.Dpi(), styles);
    auto found = fits.find(key);
    if (found != fits.end())
        return found->second;

    GlyphFit fit;
    fit.Text = FontCharacterText(font.Name, character);
    const int sizeBefore = canvas.font.Size;
    for (int points = 1; points <= LargestPointSize; ++points) {
        canvas.font.Size = points;
        const int w = canvas.TextWidth(fit.Text);
        const int h = canvas.TextHeight(fit.Text);
        if (w >= limit || h >= limit)
            break;
        fit.Points = points;
        fit.Width = w;
        fit.Height = h;
    }
    canvas.font.Size = sizeBefore;
    return fits.emplace(key, fit).first->second;
}

// The symbol as the cell drawers take it: a shape number outside the table
// draws an empty cell, a character only its low byte.
symboltoglyphxref normalised(const symboltoglyphxref& symbol)
{
    if (symbol.Kind == 1)
        return {1, symbol.Glyph & 0xFF, symbol.FontName};
    const bool shape = symbol.Glyph >= 0 && symbol.Glyph < ShapeTable::Count;
    return {0, shape ? symbol.Glyph : -1, {}};
}

void drawCell(platform::Canvas& canvas, int X, int Y, int Size, const symboltoglyphxref& symbol, bool GridEdge,
              int32_t SymbolColour, int32_t CellColour)
{
    if (symbol.Kind == 1)
        DrawFontGlyph(canvas, X, Y, Size, static_cast<unsigned char>(symbol.Glyph & 0xFF), symbol.FontName, GridEdge,
                      SymbolColour, CellColour);
    else
        DrawSymbolShape(canvas, X, Y, Size, symbol.Glyph, GridEdge, SymbolColour, CellColour);
}

void renderCachedCell(platform::Canvas& canvas, int x, int y, const SymbolCellCache::Key& key)
{
    drawCell(canvas, x, y, key.Size, key.Symbol, key.GridEdge, key.SymbolColour, key.CellColour);
}

} // namespace

QString FontCharacterText(const QString& family, unsigned char character)
{
    static std::map<QString, bool> symbolFonts;
    auto found = symbolFonts.find(family);
    if (found == symbolFonts.end()) {
        const QString installed = platform::SubstituteFamily(family);
        const bool symbol = !installed.isEmpty()
                            && QFontDatabase::writingSystems(installed).contains(QFontDatabase::Symbol);
        found = symbolFonts.emplace(family, symbol).first;
    }
    if (found->second)
        return QString(QChar(char16_t(0xF000 + character)));
    return platform::FromAnsi(std::string(1, char(character)));
}

int32_t WashedOut(int32_t colour)
{
    auto wash = [](int c) { return 224 + (c - 128) / 4; };
    return wash(colour & 0xFF) | (wash((colour >> 8) & 0xFF) << 8) | (wash((colour >> 16) & 0xFF) << 16);
}

int32_t ChartSymbolColour(const DMCColourData& entry, bool PrintColour, bool BackStitchPageMode)
{
    if (entry.Dark && PrintColour)
        return 0xFFFFFF;
    if (BackStitchPageMode)
        return 0x808080;
    return 0x000000;
}

int32_t ChartCellColour(const DMCColourData& entry, bool PrintColour, bool BackStitchPageMode)
{
    if (!PrintColour)
        return 0xFFFFFF;
    if (BackStitchPageMode)
        return WashedOut(entry.Colour);
    return entry.Colour;
}

void DrawChartSymbol(platform::Canvas& canvas, int X, int Y, int Size, int KeyPosition, bool GridEdge,
                     const ChartSymbolSource& source)
{
    // A position outside the key has no thread: it is drawn as a white,
    // light thread would be rather than reading past the key.
    static const DMCColourData noThread = [] {
        DMCColourData blank;
        blank.Colour = 0xFFFFFF;
        return blank;
    }();
    const bool inKey = KeyPosition >= 0 && KeyPosition < int(source.UsedThreads.size());
    const DMCColourData& entry = inKey ? source.UsedThreads[size_t(KeyPosition)] : noThread;
    const int32_t symbolColour = ChartSymbolColour(entry, source.PrintColour, source.BackStitchPageMode);
    const int32_t cellColour = ChartCellColour(entry, source.PrintColour, source.BackStitchPageMode);
    const bool inMap = KeyPosition >= 0 && KeyPosition < int(source.SymbolMap.size());
    const symboltoglyphxref symbol = inMap ? source.SymbolMap[size_t(KeyPosition)] : symboltoglyphxref{0, KeyPosition, {}};
    DrawSymbolCell(canvas, X, Y, Size, symbol, GridEdge, symbolColour, cellColour);
}

void DrawSymbolCell(platform::Canvas& canvas, int X, int Y, int Size, const symboltoglyphxref& symbol, bool GridEdge,
                    int32_t SymbolColour, int32_t CellColour)
{
    const symboltoglyphxref drawn = normalised(symbol);
    const bool character = drawn.Kind == 1;
    SymbolCellCache& cache = SymbolCellCache::Instance();
    // A shape without a grid edge strokes in the caller's pen mode; only copy
    // mode paints the same whatever lies beneath.
    if (cache.Enabled() && (character || GridEdge || canvas.pen.Mode == platform::PenMode::Copy)) {
        SymbolCellCache::Key key;
        key.Symbol = drawn;
        key.Size = Size;
        key.GridEdge = GridEdge;
        key.SymbolColour = SymbolColour;
        key.CellColour = CellColour;
        if (character) {
            key.Dpi = canvas.Dpi();
            key.Bold = canvas.font.Bold;
            key.Italic = canvas.font.Italic;
            key.Underline = canvas.font.Underline;
            key.StrikeOut = canvas.font.StrikeOut;
            key.Angle = canvas.font.Angle;
        } else if (!GridEdge) {
            key.EntryWidth = canvas.pen.Width;
            key.EntryStyle = canvas.pen.Style;
        }
        if (cache.Draw(canvas, X, Y, key, &renderCachedCell))
            return;
    }
    drawCell(canvas, X, Y, Size, drawn, GridEdge, SymbolColour, CellColour);
}

void DrawFontGlyph(platform::Canvas& canvas, int X, int Y, int Size, unsigned char Character,
                   const std::string& FontName, bool GridEdge, int32_t SymbolColour, int32_t CellColour)
{
    const platform::Brush brush = canvas.brush;
    const int32_t penColour = canvas.pen.Colour;
    const platform::PenStyle penStyle = canvas.pen.Style;
    const int penWidth = canvas.pen.Width;
    const platform::FontSpec font = canvas.font;

    canvas.SetBrushColour(CellColour);
    canvas.FillRect(X, Y, X + Size, Y + Size);
    if (GridEdge)
        DrawGridEdge(canvas, X, Y, Size);

    canvas.font.Colour = SymbolColour;
    canvas.brush.Style = platform::BrushStyle::Clear;
    canvas.pen.Mode = platform::PenMode::Copy;
    canvas.pen.Style = platform::PenStyle::Solid;
    canvas.font.Name = platform::FromAnsi(FontName);
    canvas.font.Height = 0;
    const GlyphFit& fit = fitGlyph(canvas, FontName, Character, Size);
    // A cell too small for even the smallest size keeps its fill and edge.
    if (fit.Points > 0) {
        canvas.font.Size = fit.Points;
        canvas.TextOut(X + (Size - fit.Width) / 2, Y + (Size - fit.Height) / 2, fit.Text);
    }

    canvas.brush = brush;
    canvas.pen.Colour = penColour;
    canvas.pen.Style = penStyle;
    canvas.pen.Width = penWidth;
    canvas.font = font;
}

void DrawEmptyCell(platform::Canvas& canvas, int X, int Y, int Size)
{
    const platform::Brush brush = canvas.brush;
    const int32_t penColour = canvas.pen.Colour;
    const platform::PenStyle penStyle = canvas.pen.Style;
    const int penWidth = canvas.pen.Width;

    canvas.SetBrushColour(0xFFFFFF);
    canvas.FillRect(X, Y, X + Size, Y + Size);
    DrawGridEdge(canvas, X, Y, Size);

    canvas.brush = brush;
    canvas.pen.Colour = penColour;
    canvas.pen.Style = penStyle;
    canvas.pen.Width = penWidth;
}
