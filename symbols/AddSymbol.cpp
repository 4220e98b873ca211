/*
 * Lets the user pick characters of installed fonts as chart symbols, from a 16 by 16 grid of the
 * selected font's 256 character codes. A click in the grid is turned into a code, GlyphState tells
 * whether that code and font are free, chosen or already in the map, and Choose or Unchoose
 * changes ChosenSymbols accordingly. The list beside the grid holds blank rows only: its draw
 * callback shows ChosenSymbols at the row's index, so the row count has to follow the vector's
 * size. A change to either symbol list shows in the grid only after it is drawn again.
 */
#include "symbols/AddSymbol.h"
#include "symbols/OwnerDrawCombo.h"
#include "symbols/OwnerDrawList.h"
#include "symbols/SymbolCells.h"
#include "platform/AppFolder.h"
#include "platform/Ansi.h"
#include "platform/Dialogs.h"
#include "platform/FitToText.h"
#include "platform/Fonts.h"
#include "platform/Shell.h"
#include "threads/PictureView.h"
#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QSignalBlocker>
#include <algorithm>

namespace {

constexpr int32_t Black = 0x000000;
constexpr int32_t Grey = 0x808080;
constexpr int32_t Silver = 0xC0C0C0;
constexpr int32_t White = 0xFFFFFF;

// The font list's own font: "MS Sans Serif", 16 pixels high.
platform::FontSpec ListFont()
{
    platform::FontSpec font;
    font.Name = "MS Sans Serif";
    font.Height = 16;
    return font;
}

// Packs a palette colour with red in the low byte and blue in the high one, the reverse of QRgb:
// red 255, green 128, blue 0 gives 0x0080FF.
int32_t PaletteColour(QPalette::ColorRole role)
{
    const QRgb c = QApplication::palette().color(role).rgb();
    return qRed(c) | (qGreen(c) << 8) | (qBlue(c) << 16);
}

// Writes one line of text vertically centred in `rect`, from its left edge.
void TextCentredVertically(platform::Canvas& canvas, const QRect& rect, const QString& text)
{
    // A text 16 high in a row 28 high starts 6 below the top; a text taller than the row starts
    // above it.
    canvas.TextOut(rect.left(), rect.top() + (rect.height() - canvas.TextHeight(text)) / 2, text);
}

// The installed fonts whose names the symbol map can hold: its font names
// are 8-bit Windows-1252 texts, so a name outside that code page would come
// back from the map as another name.
QStringList SymbolFontNames()
{
    QStringList names;
    // Only a name that survives the round trip unchanged is kept. SelectedFont can then convert it
    // to 8 bits and still match it against the names in the symbol lists.
    for (const QString& name : platform::InstalledFontNames())
        if (platform::FromAnsi(platform::ToAnsi(name)) == name)
            names.append(name);
    return names;
}

} // namespace

// Builds the controls first and calls FormCreate last, because that fills the font list made here.
// The grid is not drawn yet: ShowGlyphGrid does that, and it reads ExistingSymbols, so that list
// has to be set before the call.
TAddSymbolForm::TAddSymbolForm(QWidget* owner) : QDialog(owner)
{
    setWindowTitle("Add Symbols");
    setFixedSize(674, 678);
    // The symbols and the buttons scroll where the screen is too small for the window.
    QWidget* page = platform::ScrollingPage(this);

    FontListCaption = new QLabel("Font List", page);
    FontListCaption->move(16, 8);
    FontList = new OwnerDrawCombo(
        20, [this](platform::Canvas& c, int i, const QRect& r, bool s) { FontListDrawItem(c, i, r, s); }, page);
    FontList->setGeometry(16, 26, GridSide, 28);
    CharacterMap = new PictureView(page);
    CharacterMap->move(16, 64);
    CharacterMap->OnMouseDown = [this](Qt::MouseButton b, int x, int y) { CharacterMapMouseDown(b, x, y); };
    AddedSymbolsCaption = new QLabel("Added Symbols", page);
    AddedSymbolsCaption->move(16 + GridSide + 16, 46);
    AddedSymbolsCaption->adjustSize();
    AddedSymbolsList = new OwnerDrawList(
        GridCell, [this](platform::Canvas& c, int i, const QRect& r, bool s) { AddedSymbolsDrawItem(c, i, r, s); },
        page);
    AddedSymbolsList->setGeometry(16 + GridSide + 16, 64, 73, GridSide);
    OKButton = new QPushButton("OK", page);
    OKButton->setGeometry(372, 610, 90, 30);
    OKButton->setDefault(true);
    HelpButton = new QPushButton("Help", page);
    HelpButton->setGeometry(472, 610, 90, 30);
    CancelButton = new QPushButton("Cancel", page);
    CancelButton->setGeometry(572, 610, 90, 30);

    connect(FontList, &QComboBox::activated, this, [this] { FontListChange(); });
    connect(AddedSymbolsList, &QListWidget::itemClicked, this, [this] { AddedSymbolsClick(); });
    connect(OKButton, &QPushButton::clicked, this, [this] { done(platform::mrOk); });
    // Cancel leaves ChosenSymbols as it stands, so whoever opened the dialog has to go by its
    // result before using the list.
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpButton, &QPushButton::clicked, this, [this] { HelpButtonClick(); });
    FormCreate();
}

void TAddSymbolForm::FormCreate()
{
    // Holds back the combo box's signals until this function returns, while its items and
    // selection are being set.
    const QSignalBlocker quiet(FontList);
    const QStringList names = SymbolFontNames();
    FontList->addItems(names);
    SampleText = "AaBbCc123";

    SampleWidth = 0;
    // The bitmap is only there to give a canvas for measuring; nothing is drawn on it.
    platform::Bitmap scratch(1, 1);
    platform::Canvas canvas(scratch);
    canvas.font = ListFont();
    // Finds the widest sample over all the fonts, at the same height FontListDrawItem uses, so
    // that the names can start in one column to the right of every sample.
    for (const QString& name : names) {
        canvas.font.Name = name;
        SampleWidth = std::max(SampleWidth, canvas.TextWidth(platform::FromAnsi(SampleText)));
    }
    // The popup may be wider than the combo box: with samples up to 120 wide it gets at least 380,
    // which leaves 250 for the font names.
    FontList->view()->setMinimumWidth(SampleWidth + 10 + 250);

    // "Courier New" first; where it is not installed a fixed-pitch font, so
    // that a click in the grid always has a font to record.
    int selected = FontList->findText("Courier New");
    for (int i = 0; selected < 0 && i < names.size(); ++i)
        if (QFontDatabase::isFixedPitch(platform::SubstituteFamily(names[i])))
            selected = i;
    if (selected < 0 && !names.isEmpty())
        selected = 0;
    // With no usable font this is -1; SelectedFont then returns an empty name, the grid shows no
    // characters and clicks on it do nothing.
    FontList->setCurrentIndex(selected);
    HelpPage = "::/addsymbol.html#start";
}

std::string TAddSymbolForm::SelectedFont() const
{
    return FontList->currentIndex() < 0 ? std::string() : platform::ToAnsi(FontList->currentText());
}

void TAddSymbolForm::ShowGlyphGrid()
{
    DrawGlyphGrid();
}

void TAddSymbolForm::DrawGlyphGrid()
{
    DrawGrid(Silver);
}

// Returns 2 for a symbol chosen in this dialog, 1 for one already in the map and 0 for a free one;
// the chosen list is asked first and wins if both hold it. Code and font name must both match, so
// code 65 in two fonts counts as two symbols.
int32_t TAddSymbolForm::GlyphState(int32_t code, const std::string& fontName) const
{
    auto holds = [&](const std::vector<symboltoglyphxref>& list) {
        return std::any_of(list.begin(), list.end(), [&](const symboltoglyphxref& s) {
            return s.Glyph == code && s.FontName == fontName;
        });
    };
    if (holds(ChosenSymbols))
        return 2;
    return holds(ExistingSymbols) ? 1 : 0;
}

void TAddSymbolForm::DrawGrid(int32_t chosenColour)
{
    // Drawn with the screen's own pixels too: the characters as sharp as the window's texts.
    CharacterMap->Draw(GridSide, GridSide, [this, chosenColour](platform::Canvas& canvas) {
        canvas.pen = platform::Pen{Black, 1, platform::PenStyle::Solid, platform::PenMode::Copy};
        canvas.brush = platform::Brush{White, platform::BrushStyle::Solid};
        canvas.FillRect(0, 0, GridSide, GridSide);
        // Lines start at each multiple of the cell size, from 0 up to the closing one at 512,
        // which needs the picture to be larger than 16 cells.
        for (int m = 0; m < GridSide; m += GridCell) {
            canvas.MoveTo(m, 0);
            canvas.LineTo(m, GridSide);
            canvas.MoveTo(0, m);
            canvas.LineTo(GridSide, m);
        }

        const std::string fontName = SelectedFont();
        const QString family = platform::FromAnsi(fontName);
        canvas.font = platform::FontSpec();
        canvas.font.Name = family;
        canvas.font.Size = 12;
        canvas.font.Colour = Black;
        // One vertical offset serves the whole grid, so the characters of a row stand on a common
        // line; the horizontal offset is worked out for each character.
        const int oy = (GridCell - canvas.TextHeight("Hq")) / 2;
        for (int r = 0; r < 16; ++r)
            for (int c = 0; c < 16; ++c) {
                const int32_t code = 16 * r + c;
                const int32_t state = GlyphState(code, fontName);
                const int x = GridCell * c, y = GridCell * r;
                if (state == 1 || state == 2) {
                    canvas.SetBrushColour(state == 1 ? Grey : chosenColour);
                    canvas.FillRect(x, y, x + GridCell, y + GridCell);
                    // The fill has covered the grid lines on the cell's edges, so its outline is
                    // drawn again.
                    canvas.MoveTo(x, y);
                    canvas.LineTo(x + GridCell, y);
                    canvas.LineTo(x + GridCell, y + GridCell);
                    canvas.LineTo(x, y + GridCell);
                    canvas.LineTo(x, y);
                }
                if (fontName.empty())
                    continue;
                const QString text = FontCharacterText(family, static_cast<unsigned char>(code));
                const int ox = (GridCell - canvas.TextWidth(text)) / 2;
                // A clear brush lets the cell's grey or silver show behind the character.
                canvas.brush.Style = platform::BrushStyle::Clear;
                canvas.TextOut(x + ox, y + oy, text);
            }
    });
}

// The reverse of the layout in DrawGrid: with cells of 32, the point 70, 40 lies in column 2 of
// row 1 and gives code 18. Returns -1 outside the cells. Negative positions are refused before
// dividing, since -5 / 32 is 0 and would pass for the first cell.
int32_t TAddSymbolForm::CodeAt(int x, int y)
{
    // The closing lines at 512 belong to no cell.
    if (x < 0 || y < 0 || x >= 16 * GridCell || y >= 16 * GridCell)
        return -1;
    return x / GridCell + 16 * (y / GridCell);
}

// Does not look for duplicates: the caller has to make sure the symbol is free. The leading 1 is
// the kind whose font name the project writer puts on the SetSymbol line. The symbol is stored
// before its row is added, so the new row has something to show.
void TAddSymbolForm::Choose(int32_t code, const std::string& fontName)
{
    ChosenSymbols.push_back({1, code, fontName});
    DrawGlyphGrid();
    AddedSymbolsList->addItem(" ");
}

void TAddSymbolForm::Unchoose(int32_t code, const std::string& fontName)
{
    const auto found = std::find_if(ChosenSymbols.begin(), ChosenSymbols.end(), [&](const symboltoglyphxref& s) {
        return s.Glyph == code && s.FontName == fontName;
    });
    if (found == ChosenSymbols.end())
        return;
    ChosenSymbols.erase(found);
    // Any row will do, since all are blank: after removing B from A, B, C, two rows remain and the
    // second now draws C. The repaint is needed because the remaining rows show other symbols.
    // takeItem hands over the item, so it is deleted here.
    delete AddedSymbolsList->takeItem(0);
    AddedSymbolsList->Repaint();
    DrawGlyphGrid();
}

// Any mouse button toggles the symbol under it: a free one is chosen and a chosen one is given up.
void TAddSymbolForm::CharacterMapMouseDown(Qt::MouseButton, int x, int y)
{
    const int32_t code = CodeAt(x, y);
    const std::string fontName = SelectedFont();
    if (code < 0 || fontName.empty())
        return;
    switch (GlyphState(code, fontName)) {
    case 1:   // already a symbol of the map
        return;
    case 2:
        Unchoose(code, fontName);
        return;
    default:
        Choose(code, fontName);
    }
}

void TAddSymbolForm::FontListChange()
{
    DrawGlyphGrid();
}

void TAddSymbolForm::FontListDrawItem(platform::Canvas& canvas, int index, const QRect& rect, bool selected)
{
    canvas.SetBrushColour(PaletteColour(selected ? QPalette::Highlight : QPalette::Base));
    // QRect's right and bottom are the last pixels inside it, so one is added to reach the far
    // edges FillRect expects.
    canvas.FillRect(rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1);
    canvas.brush.Style = platform::BrushStyle::Clear;
    canvas.font = ListFont();
    canvas.font.Colour = PaletteColour(selected ? QPalette::HighlightedText : QPalette::Text);
    canvas.font.Name = FontList->itemText(index);
    TextCentredVertically(canvas, rect.adjusted(5, 0, 0, 0), platform::FromAnsi(SampleText));
    // The sample is drawn in the font itself, but the name in the list's own font, so that it
    // stays readable for fonts made of pictures.
    canvas.font.Name = ListFont().Name;
    TextCentredVertically(canvas, rect.adjusted(SampleWidth + 10, 0, 0, 0), FontList->itemText(index));
}

void TAddSymbolForm::AddedSymbolsDrawItem(platform::Canvas& canvas, int index, const QRect& rect, bool selected)
{
    canvas.SetBrushColour(PaletteColour(selected ? QPalette::Highlight : QPalette::Base));
    canvas.FillRect(rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1);
    // Rows and symbols can differ by one while a symbol is being removed; a row without a symbol
    // gets only its background.
    if (index < 0 || index >= int(ChosenSymbols.size()))
        return;
    const symboltoglyphxref& symbol = ChosenSymbols[size_t(index)];
    const QString family = platform::FromAnsi(symbol.FontName);
    canvas.font = platform::FontSpec();
    canvas.font.Name = family;
    canvas.font.Size = 12;
    canvas.font.Colour = PaletteColour(selected ? QPalette::HighlightedText : QPalette::Text);
    const int l = rect.left(), t = rect.top();
    canvas.pen = platform::Pen{Black, 1, platform::PenStyle::Solid, platform::PenMode::Copy};
    canvas.MoveTo(l, t);
    canvas.LineTo(l + GridCell, t);
    canvas.LineTo(l + GridCell, t + GridCell);
    canvas.LineTo(l, t + GridCell);
    canvas.LineTo(l, t);
    const QString text = FontCharacterText(family, static_cast<unsigned char>(symbol.Glyph & 0xFF));
    canvas.brush.Style = platform::BrushStyle::Clear;
    canvas.TextOut(l + (GridCell - canvas.TextWidth(text)) / 2, t + (GridCell - canvas.TextHeight(text)) / 2, text);
}

// A click on a row removes the symbol it shows, whatever font the grid is on; the grid is redrawn
// as the symbol may be on view there.
void TAddSymbolForm::AddedSymbolsClick()
{
    const int index = AddedSymbolsList->currentRow();
    if (index < 0 || index >= int(ChosenSymbols.size()))
        return;
    ChosenSymbols.erase(ChosenSymbols.begin() + index);
    // The selection is dropped before the row goes, as otherwise the highlight could stay on a row
    // that now shows a different symbol.
    AddedSymbolsList->clearSelection();
    AddedSymbolsList->setCurrentRow(-1);
    delete AddedSymbolsList->takeItem(0);
    AddedSymbolsList->Repaint();
    DrawGlyphGrid();
}

void TAddSymbolForm::HelpButtonClick()
{
    // HelpPage begins with "::", which in this address form separates the help file's path from
    // the page inside it.
    platform::OpenDocument("mk:@MSITStore:" + platform::ApplicationFolder() + "\\BackStitch.chm"
                           + platform::FromAnsi(HelpPage));
}
