// The default symbols dialog: exchanging two symbols by two clicks, Factory
// Reset, adding and deleting font characters, and undoing step by step; and
// the drag cursor the symbol dialogs build.
#include "symbols/AddSymbol.h"
#include "symbols/DeleteSymbol.h"
#include "symbols/OwnerDrawList.h"
#include "symbols/SetDefaultSymbols.h"
#include "symbols/SymbolDragCursor.h"
#include "symbols/SymbolMapFile.h"
#include "tests/support/CursorPicture.h"
#include "tests/support/ScriptedResponder.h"
#include "platform/Canvas.h"
#include "platform/Shell.h"
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Font characters have 1 in the first field and name their font; the shapes in these tests have 0
// and an empty name.
const symboltoglyphxref A{1, 65, "Courier New"};
const symboltoglyphxref B{1, 66, "Courier New"};

// Holds the dialog under test. The helpers use `form` unchecked, so a test calls open before them.
class SetDefaultSymbolsTest : public ::testing::Test {
protected:
    void open(std::vector<symboltoglyphxref> map)
    {
        form = std::make_unique<TSetDefaultSymbolsForm>(nullptr);
        // The map goes in before FillSymbolLists, so that the lists are built from it.
        form->Symbols = std::move(map);
        form->FillSymbolLists();
        form->show();
    }
    // The same call picks a symbol up or drops it, depending on whether one is being carried.
    void clickAt(OwnerDrawList* list, int index) { form->SymbolListMouseDown(list, list->ItemPoint(index)); }
    void clickBelow(OwnerDrawList* list)
    {
        // Measured from the last entry, so the list must have at least one.
        const QPoint last = list->ItemPoint(list->count() - 1);
        form->SymbolListMouseDown(list, last + QPoint(0, 40));
    }
    // An item view shows the cursor of its viewport over the rows, so that is the one read.
    bool dragCursorShown() const { return form->RightSymbolList->viewport()->cursor().shape() == Qt::BitmapCursor; }

    std::unique_ptr<TSetDefaultSymbolsForm> form;
};

} // namespace

TEST_F(SetDefaultSymbolsTest, OpensWithNumberedListsAndNoUndo)
{
    open(DefaultSymbolMap(5));
    EXPECT_EQ(form->windowTitle(), "Set Default Symbols for All Charts");
    EXPECT_EQ(form->LeftSymbolList->count(), 5);
    // The numbers start at 0, so the fifth entry reads "4".
    EXPECT_EQ(form->RightSymbolList->item(4)->text(), "4");
    EXPECT_FALSE(form->UndoButton->isEnabled());
    EXPECT_EQ(form->DragCursor, 10);
    EXPECT_EQ(form->DragSource, -1);
    EXPECT_FALSE(form->Dragging);
}

TEST_F(SetDefaultSymbolsTest, TwoClicksExchangeAcrossTheListsAndUndoPutsThemBack)
{
    open({{0, 0, ""}, {0, 1, ""}, A, {0, 3, ""}});
    // Copied before the first click, to compare with after the undo.
    const auto before = form->Symbols;
    clickAt(form->LeftSymbolList, 2);
    EXPECT_TRUE(form->Dragging);
    EXPECT_EQ(form->DragSource, 2);
    EXPECT_TRUE(dragCursorShown());
    EXPECT_EQ(form->cursor().shape(), Qt::BitmapCursor);

    // Both lists show the same map, so a pick in the left one can be dropped in the right one:
    // positions 2 and 0 change places.
    clickAt(form->RightSymbolList, 0);
    EXPECT_EQ(form->Symbols[0], A);
    EXPECT_EQ(form->Symbols[2], (symboltoglyphxref{0, 0, ""}));
    EXPECT_FALSE(form->Dragging);
    EXPECT_EQ(form->DragSource, -1);
    EXPECT_FALSE(dragCursorShown());
    EXPECT_TRUE(form->UndoButton->isEnabled());
    // One exchange leaves three journal entries, and the single undo below must take back all of
    // them.
    EXPECT_EQ(form->UndoJournal.size(), 3u);

    form->UndoButtonClick();
    EXPECT_EQ(form->Symbols, before);
    EXPECT_TRUE(form->UndoJournal.empty());
    EXPECT_FALSE(form->UndoButton->isEnabled());
}

TEST_F(SetDefaultSymbolsTest, AClickBelowTheLastEntryDropsNothing)
{
    open(DefaultSymbolMap(3));
    clickBelow(form->LeftSymbolList);   // nothing to pick up
    EXPECT_FALSE(form->Dragging);
    clickAt(form->LeftSymbolList, 1);
    // The pick is given up without a journal entry, so there is nothing to undo.
    clickBelow(form->RightSymbolList);
    EXPECT_EQ(form->Symbols, DefaultSymbolMap(3));
    EXPECT_TRUE(form->UndoJournal.empty());
    EXPECT_FALSE(form->Dragging);
    EXPECT_FALSE(dragCursorShown());
}

TEST_F(SetDefaultSymbolsTest, DroppingOnItsOwnPositionIsAStepThatChangesNothing)
{
    open(DefaultSymbolMap(3));
    clickAt(form->LeftSymbolList, 1);
    // Unlike a click below the entries, this is a real drop, so it enables Undo although the map
    // stays the same.
    clickAt(form->LeftSymbolList, 1);
    EXPECT_TRUE(form->UndoButton->isEnabled());
    form->UndoButtonClick();
    EXPECT_EQ(form->Symbols, DefaultSymbolMap(3));
    EXPECT_FALSE(form->UndoButton->isEnabled());
}

TEST_F(SetDefaultSymbolsTest, FactoryResetGives602ShapesAndEachResetIsOneUndo)
{
    // Longer than the 602 entries a reset leaves, so the reset has to shorten the map and the undo
    // has to lengthen it again.
    std::vector<symboltoglyphxref> map = DefaultSymbolMap(610);
    map[3] = A;
    // Position 609 lies in the part the reset cuts off, so the undo must bring back its contents
    // and not just the length.
    map[609] = B;
    std::swap(map[10], map[11]);
    open(map);
    form->ResetButtonClick();
    EXPECT_EQ(form->Symbols, DefaultSymbolMap(602));
    EXPECT_EQ(form->LeftSymbolList->count(), 602);
    // The second reset changes no symbol but is still a step of its own: the first undo leaves the
    // 602 shapes, and the second brings back the 610 entries.
    form->ResetButtonClick();
    form->UndoButtonClick();
    EXPECT_EQ(form->Symbols, DefaultSymbolMap(602));
    EXPECT_TRUE(form->UndoButton->isEnabled());
    form->UndoButtonClick();
    EXPECT_EQ(form->Symbols, map);
    EXPECT_EQ(form->RightSymbolList->count(), 610);
    EXPECT_FALSE(form->UndoButton->isEnabled());
}

TEST_F(SetDefaultSymbolsTest, AddSymbolsAppendsInChosenOrderAndOneUndoRemovesThem)
{
    open({{0, 0, ""}, A});
    ScriptedResponder dialogs;
    // The answer is set up before the click that opens the dialog; its return value is the
    // dialog's result.
    dialogs.Modal([](QDialog& d) {
        // The cast to a reference throws if another kind of dialog was opened, so a wrong dialog
        // cannot pass unnoticed.
        auto& add = dynamic_cast<TAddSymbolForm&>(d);
        // The dialog is given the font characters of the map without its shapes.
        EXPECT_EQ(add.ExistingSymbols, (std::vector<symboltoglyphxref>{A}));
        // 90 comes before 33, so appending in code order would fail the check below.
        add.ChosenSymbols = {{1, 90, "Courier New"}, {1, 33, "Courier New"}};
        return int(platform::mrOk);
    });
    form->AddSymbolsButtonClick();
    EXPECT_EQ(form->Symbols,
              (std::vector<symboltoglyphxref>{{0, 0, ""}, A, {1, 90, "Courier New"}, {1, 33, "Courier New"}}));
    EXPECT_EQ(form->LeftSymbolList->count(), 4);
    form->UndoButtonClick();
    EXPECT_EQ(form->Symbols, (std::vector<symboltoglyphxref>{{0, 0, ""}, A}));
    EXPECT_EQ(form->LeftSymbolList->count(), 2);

    dialogs.Modal([](QDialog& d) {
        // A choice is made and then cancelled, so it must neither reach the map nor record a step.
        dynamic_cast<TAddSymbolForm&>(d).ChosenSymbols = {B};
        return int(platform::mrCancel);
    });
    form->AddSymbolsButtonClick();
    EXPECT_EQ(form->Symbols.size(), 2u);
    EXPECT_FALSE(form->UndoButton->isEnabled());
}

TEST_F(SetDefaultSymbolsTest, DeleteSymbolsRemovesFirstOccurrencesAndUndoInsertsThemAgain)
{
    // A stands at positions 1 and 4, to show which of the two a deletion takes.
    const std::vector<symboltoglyphxref> map = {{0, 0, ""}, A, {0, 2, ""}, B, A, {0, 5, ""}};
    open(map);
    ScriptedResponder dialogs;
    dialogs.Modal([](QDialog& d) {
        auto& remove = dynamic_cast<TDeleteSymbolForm&>(d);
        // In map order and with the repeated entry kept.
        EXPECT_EQ(remove.ExistingSymbols, (std::vector<symboltoglyphxref>{A, B, A}));
        // The third symbol is not in the map and must be passed over.
        remove.ChosenSymbols = {B, A, {1, 67, "Courier New"}};
        return int(platform::mrOk);
    });
    form->DeleteSymbolsButtonClick();
    // B and the first A are gone; the A from position 4 stays and moves up to position 2.
    EXPECT_EQ(form->Symbols, (std::vector<symboltoglyphxref>{{0, 0, ""}, {0, 2, ""}, A, {0, 5, ""}}));
    EXPECT_EQ(form->RightSymbolList->count(), 4);
    // The undo has to put the symbols back at positions 1 and 3, not at the end.
    form->UndoButtonClick();
    EXPECT_EQ(form->Symbols, map);

    // OK with nothing chosen still records a step, whose undo changes nothing.
    dialogs.Modal([](QDialog&) { return int(platform::mrOk); });
    form->DeleteSymbolsButtonClick();
    EXPECT_TRUE(form->UndoButton->isEnabled());
    form->UndoButtonClick();
    EXPECT_EQ(form->Symbols, map);
    EXPECT_FALSE(form->UndoButton->isEnabled());
}

TEST_F(SetDefaultSymbolsTest, APickWhosePositionWasDeletedWaitsUntilUndoBringsItBack)
{
    open({{0, 0, ""}, A, B});
    // Picks up B at position 2.
    clickAt(form->LeftSymbolList, 2);
    ScriptedResponder dialogs;
    dialogs.Modal([](QDialog& d) {
        dynamic_cast<TDeleteSymbolForm&>(d).ChosenSymbols = {A, B};
        return int(platform::mrOk);
    });
    // One entry remains, so the picked position 2 is now past the end of the map.
    form->DeleteSymbolsButtonClick();
    ASSERT_EQ(form->Symbols.size(), 1u);
    // There is nothing to exchange with, so the click changes nothing and the pick stays in hand.
    clickAt(form->LeftSymbolList, 0);
    EXPECT_TRUE(form->Dragging);
    EXPECT_TRUE(dragCursorShown());
    EXPECT_EQ(form->Symbols, (std::vector<symboltoglyphxref>{{0, 0, ""}}));

    form->UndoButtonClick();
    // Position 2 exists again after the undo, so this drop exchanges it with position 0 and B
    // comes first.
    clickAt(form->RightSymbolList, 0);
    EXPECT_EQ(form->Symbols, (std::vector<symboltoglyphxref>{B, A, {0, 0, ""}}));
    EXPECT_FALSE(form->Dragging);
}

// A mask is two squares of 32 by 32 in one bitmap: the AND mask in rows 0 to 31 and the XOR mask
// in rows 32 to 63.
TEST(SymbolDragCursor, MasksHoldTheCrossAndTheSymbolCell)
{
    const platform::Bitmap mask = SymbolCursorMask({0, 1, ""}, 0x000000, 0xFFFFFF);   // shape 1
    ASSERT_EQ(mask.Width(), 32);
    ASSERT_EQ(mask.Height(), 64);
    // The black arms meet at (1, 1), which is also the hot spot of the finished cursor.
    for (QPoint p : {QPoint(1, 0), QPoint(1, 1), QPoint(0, 1)})
        EXPECT_EQ(mask.Pixel(p.x(), p.y()), 0x000000);
    EXPECT_EQ(mask.Pixel(0, 0), 0xFFFFFF);
    EXPECT_EQ(mask.Pixel(20, 20), 0xFFFFFF);
    int black = 0;
    // Counts over the XOR half.
    for (int y = 32; y < 64; ++y)
        for (int x = 0; x < 32; ++x)
            black += mask.Pixel(x, y) == 0;
    EXPECT_GT(black, 0);

    const platform::Bitmap first = FirstCursorMask();
    EXPECT_EQ(first.Pixel(0, 32), 0x000000);    // outside the disc
    // Row 47 is row 15 of the XOR half, the middle of its height.
    EXPECT_EQ(first.Pixel(15, 47), 0xFFFFFF);   // its middle
    EXPECT_EQ(first.Pixel(2, 47), 0x000000);    // its outline
}

TEST(SymbolDragCursor, CarriedSymbolShowsOnLightAndDarkScreens)
{
    // A shape (a dark square, light strokes), a character (dark strokes) and the first cursor.
    platform::Bitmap character = SymbolCursorMask({0, 1, ""}, 0x000000, 0x000000);
    {
        // The inner block ends the canvas before the bitmap is copied into the list of masks.
        platform::Canvas canvas(character);
        canvas.SetBrushColour(0xFFFFFF);
        canvas.FillRect(10, 40, 14, 56);   // a white stroke in the XOR half: inverted on the screen
    }
    const platform::Bitmap masks[] = {SymbolCursorMask({0, 1, ""}, 0x000000, 0xFFFFFF), character, FirstCursorMask()};
    for (const platform::Bitmap& mask : masks) {
        const QCursor cursor = DragCursorFromMask(mask);
        EXPECT_EQ(cursor.hotSpot(), QPoint(1, 1));
        // Dark pixels alone would vanish on the black screen and light ones on the white, so a
        // cursor has to show on both.
        for (QRgb screen : {qRgb(255, 255, 255), qRgb(0, 0, 0)}) {
            const CursorOnBackground seen = CursorOver(cursor, screen);
            EXPECT_GT(seen.Visible, 40) << qRed(screen);
            EXPECT_GE(seen.Extent.width(), 6) << qRed(screen);
            EXPECT_GE(seen.Extent.height(), 6) << qRed(screen);
        }
    }
}

TEST(SymbolDragCursor, MaskColoursStayAndInvertedPixelsShowDark)
{
    // Row 0 of the AND mask is white but at (1, 0); the XOR mask white at (0, 0) and (1, 0).
    platform::Bitmap mask(32, 64);
    mask.Fill(0xFFFFFF);
    {
        // With the upper half white and the lower half black, the whole cursor starts out clear.
        platform::Canvas canvas(mask);
        canvas.SetBrushColour(0x000000);
        canvas.FillRect(0, 32, 32, 64);
    }
    // The single pixels are set after the fills, which would otherwise paint over them.
    mask.SetPixel(1, 0, 0x000000);
    // y = 32 is row 0 of the XOR half.
    mask.SetPixel(0, 32, 0xFFFFFF);
    mask.SetPixel(1, 32, 0xFFFFFF);
    // Converted to a format with an alpha channel, so that clear pixels can be told from white
    // ones.
    const QImage picture = DragCursorFromMask(mask).pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(picture.size(), QSize(32, 32));
    // (0,0) AND 1 XOR 1: dark; (1,0) AND 0 XOR 1: white; (20,20) AND 1 XOR 0: clear;
    // (0,1) next to the dark pixel: the light rim.
    EXPECT_EQ(picture.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(picture.pixel(1, 0), qRgb(255, 255, 255));
    EXPECT_EQ(qAlpha(picture.pixel(20, 20)), 0);
    EXPECT_EQ(picture.pixel(0, 1), qRgb(255, 255, 255));
}

TEST_F(SetDefaultSymbolsTest, HelpOpensItsPage)
{
    QString opened;
    // The hook writes to the local `opened`, so it is removed at the end of the test.
    platform::SetOpenDocumentHook([&](const QString& url) { opened = url; return true; });
    open(DefaultSymbolMap(2));
    form->HelpButtonClick();
    EXPECT_TRUE(opened.endsWith("/help/symbolxrefformat.html#start")) << opened.toStdString();
    platform::SetOpenDocumentHook(nullptr);
}
