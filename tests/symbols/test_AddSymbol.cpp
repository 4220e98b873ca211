// The add and delete symbol dialogs: the font list, the states of the grid's
// characters, choosing and unchoosing by the grid and the chosen-symbol list.
#include "symbols/AddSymbol.h"
#include "symbols/DeleteSymbol.h"
#include "symbols/OwnerDrawCombo.h"
#include "symbols/OwnerDrawList.h"
#include "platform/Ansi.h"
#include "platform/Shell.h"
#include "threads/PictureView.h"
#include <QLabel>
#include <gtest/gtest.h>

namespace {

// A point inside the grid cell of a character code.
QPoint cellPoint(int code)
{
    // The grid has 16 cells of 32 pixels in a row. Code 65 is column 1, row 4, so its middle is
    // (48, 144).
    return {32 * (code % 16) + 16, 32 * (code / 16) + 16};
}

// The colour of a cell's fill, read beside its top-left corner.
int32_t cellFill(const TAddSymbolForm& form, int code)
{
    // For code 65 this reads the pixel (34, 130).
    return form.CharacterMap->Picture.Pixel(32 * (code % 16) + 2, 32 * (code / 16) + 2);
}

// Calls the grid's mouse handler directly, so the form need not be shown.
void click(TAddSymbolForm& form, int code)
{
    const QPoint p = cellPoint(code);
    form.CharacterMap->OnMouseDown(Qt::LeftButton, p.x(), p.y());
}

// Selects another font than the current one, as the user does.
std::string selectOtherFont(TAddSymbolForm& form)
{
    // Needs a list of at least two fonts, which the first test asserts.
    const int other = form.FontList->currentIndex() == 0 ? 1 : 0;
    form.FontList->setCurrentIndex(other);
    // The handler is called directly, after the index is set, so that it runs with the new font
    // current.
    form.FontListChange();
    return form.SelectedFont();
}

} // namespace

TEST(AddSymbol, OpensWithTheFontListAndCourierNew)
{
    TAddSymbolForm form(nullptr);
    EXPECT_EQ(form.windowTitle(), "Add Symbols");
    EXPECT_EQ(form.AddedSymbolsCaption->text(), "Added Symbols");
    EXPECT_EQ(form.SampleText, "AaBbCc123");
    EXPECT_EQ(form.HelpPage, "::/addsymbol.html#start");
    ASSERT_GT(form.FontList->count(), 1);
    EXPECT_GT(form.SampleWidth, 0);
    EXPECT_EQ(form.SelectedFont(), "Courier New");
    form.ShowGlyphGrid();
    // 16 cells of 32 pixels make 512, and the closing line adds one.
    EXPECT_EQ(form.CharacterMap->Picture.Width(), 513);
    EXPECT_EQ(form.CharacterMap->Picture.Height(), 513);
    EXPECT_EQ(form.CharacterMap->Picture.Pixel(512, 300), 0);   // the closing line
    EXPECT_EQ(cellFill(form, 65), 0xFFFFFF);
}

TEST(AddSymbol, MapCharactersAreGreyAndCannotBeChosen)
{
    TAddSymbolForm form(nullptr);
    // Set before ShowGlyphGrid, so that the grid is drawn with this character already in the map.
    form.ExistingSymbols = {{1, 65, "Courier New"}};
    form.ShowGlyphGrid();
    EXPECT_EQ(cellFill(form, 65), 0x808080);
    click(form, 65);
    EXPECT_TRUE(form.ChosenSymbols.empty());

    // The same code in another font is free.
    const std::string other = selectOtherFont(form);
    // Grey goes by code and font together, so code 65 turns white once the font differs.
    EXPECT_EQ(cellFill(form, 65), 0xFFFFFF);
    click(form, 65);
    ASSERT_EQ(form.ChosenSymbols.size(), 1u);
    EXPECT_EQ(form.ChosenSymbols[0], (symboltoglyphxref{1, 65, other}));
    // A chosen cell has a lighter grey than a cell whose character is already in the map.
    EXPECT_EQ(cellFill(form, 65), 0xC0C0C0);
}

TEST(AddSymbol, ChoosingKeepsTheOrderAndSurvivesAChangeOfFont)
{
    TAddSymbolForm form(nullptr);
    form.ShowGlyphGrid();
    const std::string first = form.SelectedFont();
    // The codes are out of numerical order, so a list sorted by code would not match the expected
    // one.
    for (int code : {200, 66, 130})
        click(form, code);
    const std::string second = selectOtherFont(form);
    click(form, 66);
    // Code 200 was chosen in the first font, and the grid now shows the second.
    EXPECT_EQ(cellFill(form, 200), 0xFFFFFF);

    // Code 66 stands here twice, because the same code in two fonts is two symbols.
    const std::vector<symboltoglyphxref> expected = {
        {1, 200, first}, {1, 66, first}, {1, 130, first}, {1, 66, second}};
    EXPECT_EQ(form.ChosenSymbols, expected);
    EXPECT_EQ(form.AddedSymbolsList->count(), 4);

    // Going back to the first font must show its choices again, though the grid showed another
    // font in between.
    form.FontList->setCurrentIndex(form.FontList->findText(platform::FromAnsi(first)));
    form.FontListChange();
    EXPECT_EQ(cellFill(form, 200), 0xC0C0C0);
    EXPECT_EQ(cellFill(form, 66), 0xC0C0C0);
}

TEST(AddSymbol, ChosenCharactersLeaveByTheGridOrByTheList)
{
    TAddSymbolForm form(nullptr);
    form.ShowGlyphGrid();
    const std::string font = form.SelectedFont();
    for (int code : {10, 11, 12})
        click(form, code);

    click(form, 11);   // chosen again: out of the choice
    EXPECT_EQ(form.ChosenSymbols, (std::vector<symboltoglyphxref>{{1, 10, font}, {1, 12, font}}));
    EXPECT_EQ(form.AddedSymbolsList->count(), 2);
    EXPECT_EQ(cellFill(form, 11), 0xFFFFFF);

    // With 11 gone the list holds 10 and 12, so row 1 is code 12.
    form.AddedSymbolsList->setCurrentRow(1);
    form.AddedSymbolsClick();
    EXPECT_EQ(form.ChosenSymbols, (std::vector<symboltoglyphxref>{{1, 10, font}}));
    EXPECT_EQ(form.AddedSymbolsList->count(), 1);
    // The selection is cleared with the removal; otherwise the second call below would take out
    // code 10 as well.
    EXPECT_EQ(form.AddedSymbolsList->currentRow(), -1);
    EXPECT_EQ(cellFill(form, 12), 0xFFFFFF);
    form.AddedSymbolsClick();   // nothing selected: nothing happens
    EXPECT_EQ(form.ChosenSymbols.size(), 1u);
}

TEST(AddSymbol, ClicksOnTheClosingLinesAndOutsideChooseNothing)
{
    TAddSymbolForm form(nullptr);
    form.ShowGlyphGrid();
    // The cells end at pixel 511, so 512 in either direction is the closing line; the last two
    // points lie outside the picture.
    for (QPoint p : {QPoint(512, 40), QPoint(40, 512), QPoint(512, 512), QPoint(-1, 3), QPoint(600, 3)})
        form.CharacterMap->OnMouseDown(Qt::LeftButton, p.x(), p.y());
    EXPECT_TRUE(form.ChosenSymbols.empty());
    // Column 511 / 32 = 15 and row 15 give 15 * 16 + 15 = 255, the last code.
    EXPECT_EQ(TAddSymbolForm::CodeAt(511, 511), 255);
    EXPECT_EQ(TAddSymbolForm::CodeAt(0, 32), 16);
    // Without a bound on the column, x = 512 would count as column 16 of row 0 and be taken for
    // code 16.
    EXPECT_EQ(TAddSymbolForm::CodeAt(512, 0), -1);
}

TEST(AddSymbol, HelpOpensItsPage)
{
    QString opened;
    // The hook takes the place of opening a document and keeps the address. It refers to a local
    // variable, so it must be removed before the test ends.
    platform::SetOpenDocumentHook([&](const QString& url) { opened = url; return true; });
    TAddSymbolForm add(nullptr);
    add.HelpButtonClick();
    // The "::/" at the start of HelpPage has become a path in the help folder.
    EXPECT_TRUE(opened.endsWith("/help/addsymbol.html#start")) << opened.toStdString();
    TDeleteSymbolForm remove(nullptr);
    remove.HelpButtonClick();
    EXPECT_TRUE(opened.endsWith("/help/deletesymbol.html#start")) << opened.toStdString();
    platform::SetOpenDocumentHook(nullptr);
}

TEST(DeleteSymbol, OnlyMapCharactersCanBeChosenAndShowRed)
{
    TDeleteSymbolForm form(nullptr);
    EXPECT_EQ(form.windowTitle(), "Delete Symbols");
    EXPECT_EQ(form.AddedSymbolsCaption->text(), "Deleted Symbols");
    EXPECT_EQ(form.HelpPage, "::/deletesymbol.html#start");
    const std::string font = form.SelectedFont();
    // A character that occurs twice in the map is one grey cell.
    form.ExistingSymbols = {{1, 70, font}, {1, 71, font}, {1, 70, font}, {1, 72, "Other Font"}};
    form.ShowGlyphGrid();
    EXPECT_EQ(cellFill(form, 70), 0x808080);
    // Code 72 is in the map, but under another font, so it counts as absent here.
    EXPECT_EQ(cellFill(form, 72), 0xFFFFFF);

    click(form, 72);   // not a symbol of the map in this font
    click(form, 5);
    EXPECT_TRUE(form.ChosenSymbols.empty());

    click(form, 71);
    click(form, 70);
    // The order is that of the clicks, not that of the map.
    EXPECT_EQ(form.ChosenSymbols, (std::vector<symboltoglyphxref>{{1, 71, font}, {1, 70, font}}));
    // Red is the low byte of these colour values.
    EXPECT_EQ(cellFill(form, 70), 0x0000FF);
    EXPECT_EQ(form.AddedSymbolsList->count(), 2);

    click(form, 71);   // chosen again: out of the choice, grey again
    EXPECT_EQ(form.ChosenSymbols, (std::vector<symboltoglyphxref>{{1, 70, font}}));
    EXPECT_EQ(cellFill(form, 71), 0x808080);
    EXPECT_EQ(form.AddedSymbolsList->count(), 1);
}

TEST(DeleteSymbol, AFontWithoutMapCharactersStaysWhite)
{
    TDeleteSymbolForm form(nullptr);
    form.ShowGlyphGrid();
    // Steps of 17 run down the diagonal from 0 to 255, which touches each row and each column of
    // the grid once.
    for (int code = 0; code < 256; code += 17) {
        EXPECT_EQ(cellFill(form, code), 0xFFFFFF);
        click(form, code);
    }
    EXPECT_TRUE(form.ChosenSymbols.empty());
}
