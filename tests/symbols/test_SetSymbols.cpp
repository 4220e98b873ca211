// The chart symbols dialog: giving a key entry a spare symbol by two clicks,
// the automatic light-to-dark assignment, Reset and Undo; the captions of
// both symbol dialogs' lists in the desktop's font.
#include "symbols/OwnerDrawList.h"
#include "symbols/SetDefaultSymbols.h"
#include "symbols/SetSymbols.h"
#include "symbols/SymbolMapFile.h"
#include "tests/support/DesktopFont.h"
#include "platform/Shell.h"
#include <QCoreApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPixmap>
#include <QToolButton>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace {

DMCColourData thread(const std::string& number, int32_t grey)
{
    DMCColourData t;
    t.Number = number;
    t.Colour = grey | (grey << 8) | (grey << 16);
    t.Dark = grey <= 100;
    return t;
}

symboltoglyphxref shape(int n)
{
    return {0, n, ""};
}

class SetSymbolsTest : public ::testing::Test {
protected:
    // Key entries of the given greys; used symbols shapes 0.., spare shapes from 100.
    void open(const std::vector<int32_t>& greys, int spare)
    {
        form = std::make_unique<TSetSymbolsForm>(nullptr);
        form->RangeTitle = "DMC";
        for (size_t i = 0; i < greys.size(); ++i) {
            form->UsedThreads.push_back(thread(std::to_string(300 + i), greys[i]));
            form->UsedSymbols.push_back(shape(int(i)));
        }
        for (int j = 0; j < spare; ++j)
            form->SpareSymbols.push_back(shape(100 + j));
        form->FillSymbolLists();
        form->show();
    }
    // Sort weighs the symbols by this table of shape number to darkness.
    void weigh(std::map<int, int> darkness)
    {
        form->Darkness = [darkness](const symboltoglyphxref& s) { return darkness.at(s.Glyph); };
    }
    void pick(int spare) { form->SymbolListMouseDown(form->SymbolList->ItemPoint(spare)); }
    void give(int key) { form->ThreadListMouseDown(form->ThreadList->ItemPoint(key)); }
    std::vector<int> glyphs(const std::vector<symboltoglyphxref>& symbols)
    {
        std::vector<int> g;
        for (const auto& s : symbols)
            g.push_back(s.Glyph);
        return g;
    }
    bool dragCursorShown() const { return form->ThreadList->viewport()->cursor().shape() == Qt::BitmapCursor; }

    std::unique_ptr<TSetSymbolsForm> form;
};

} // namespace

TEST_F(SetSymbolsTest, ListsShowTheKeyAndBlankSpareItems)
{
    open({0, 255}, 2);
    EXPECT_EQ(form->windowTitle(), "Set Chart Symbols used for this Chart");
    EXPECT_EQ(form->ThreadList->item(1)->text(), "DMC301");
    EXPECT_EQ(form->SymbolList->count(), 2);
    EXPECT_EQ(form->SymbolList->item(0)->text(), " ");
    EXPECT_FALSE(form->UndoButton->isEnabled());
}

TEST_F(SetSymbolsTest, GivingASymbolExchangesItAndUndoRestoresBothLists)
{
    open({0, 128, 255}, 3);
    pick(0);
    pick(2);   // a second pick replaces the first
    EXPECT_TRUE(form->Dragging);
    EXPECT_EQ(form->DragSource, 2);
    EXPECT_TRUE(dragCursorShown());
    give(1);
    EXPECT_EQ(glyphs(form->UsedSymbols), (std::vector<int>{0, 102, 2}));
    EXPECT_EQ(glyphs(form->SpareSymbols), (std::vector<int>{100, 101, 1}));
    EXPECT_EQ(form->SymbolList->item(2)->text(), "1");
    EXPECT_FALSE(form->Dragging);
    EXPECT_FALSE(dragCursorShown());
    EXPECT_TRUE(form->UndoButton->isEnabled());

    form->UndoButtonClick();
    EXPECT_EQ(glyphs(form->UsedSymbols), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(glyphs(form->SpareSymbols), (std::vector<int>{100, 101, 102}));
    EXPECT_EQ(form->SymbolList->item(2)->text(), "102");
    EXPECT_FALSE(form->UndoButton->isEnabled());
}

TEST_F(SetSymbolsTest, AClickBesideTheRowsDropsThePickWithoutAChange)
{
    open({0, 255}, 2);
    give(0);   // nothing picked: nothing happens
    pick(1);
    const QPoint below = form->ThreadList->ItemPoint(1) + QPoint(0, 60);
    form->ThreadListMouseDown(below);
    EXPECT_EQ(glyphs(form->UsedSymbols), (std::vector<int>{0, 1}));
    EXPECT_TRUE(form->UndoJournal.empty());
    EXPECT_FALSE(form->Dragging);
    EXPECT_EQ(form->DragSource, -1);
    EXPECT_FALSE(dragCursorShown());
}

TEST_F(SetSymbolsTest, SortGivesDarkThreadsHeavySymbolsAndLightThreadsLightOnes)
{
    // Targets: black 400, grey 128 (384) 200, white 1.
    open({255, 0, 128}, 4);
    weigh({{0, 50}, {1, 0}, {2, 390}, {100, 401}, {101, 200}, {102, 200}, {103, 3}});
    form->SortButtonClick();
    // Black: the lightest non-blank at least 400 is 100 (401). Grey: 101 and
    // 102 weigh 200, the first in the combined list is taken. White: 103 (3).
    EXPECT_EQ(glyphs(form->UsedSymbols), (std::vector<int>{103, 100, 101}));
    EXPECT_EQ(glyphs(form->SpareSymbols), (std::vector<int>{2, 102, 0, 1}));   // heaviest first
    EXPECT_EQ(form->SymbolList->count(), 4);
    EXPECT_EQ(form->SymbolList->item(0)->text(), " ");

    form->UndoButtonClick();
    EXPECT_EQ(glyphs(form->UsedSymbols), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(glyphs(form->SpareSymbols), (std::vector<int>{100, 101, 102, 103}));
    EXPECT_EQ(form->SymbolList->item(0)->text(), "100");
    EXPECT_EQ(form->SymbolList->item(3)->text(), "103");
}

TEST_F(SetSymbolsTest, SortEdgeCases)
{
    struct Case {
        const char* name;
        std::vector<int32_t> greys;
        std::map<int, int> darkness;   // shapes 0.. used, 100.. spare
        std::vector<int> used;
    };
    const std::vector<Case> cases = {
        // Too light for every target: the heaviest remaining symbol.
        {"nothing dark enough", {0}, {{0, 10}, {100, 20}, {101, 5}}, {100}},
        // Equal brightness keeps key order: the first entry takes the first found.
        {"equal threads", {50, 50}, {{0, 300}, {1, 300}, {100, 300}}, {0, 1}},
        // Blank symbols are passed over while any other remains.
        {"blank passed over", {255}, {{0, 0}, {100, 0}, {101, 7}}, {101}},
        // When every remaining symbol is blank, the first remaining one.
        {"all blank", {255, 0}, {{0, 0}, {1, 0}, {100, 0}}, {1, 0}},
    };
    for (const Case& c : cases) {
        open(c.greys, int(c.darkness.size() - c.greys.size()));
        weigh(c.darkness);
        form->SortButtonClick();
        EXPECT_EQ(glyphs(form->UsedSymbols), c.used) << c.name;
    }
}

TEST_F(SetSymbolsTest, DarknessCountsBlackPixelsAtThirtyTwo)
{
    EXPECT_EQ(TSetSymbolsForm::SymbolDarkness(shape(700)), 0);   // an empty cell
    EXPECT_EQ(TSetSymbolsForm::SymbolDarkness({1, 32, "Courier New"}), 0);   // a blank character
    const int32_t square = TSetSymbolsForm::SymbolDarkness(shape(1));
    EXPECT_GT(square, 0);
    EXPECT_LT(square, 1024);
    EXPECT_GT(TSetSymbolsForm::SymbolDarkness({1, 'W', "Courier New"}), 0);
}

TEST_F(SetSymbolsTest, ResetReturnsToTheOpeningSymbolsAsOneUndoStep)
{
    open({0, 255}, 2);
    pick(0);
    give(0);
    weigh({{0, 1}, {1, 2}, {100, 3}, {101, 4}});
    form->SortButtonClick();
    const auto sortedUsed = form->UsedSymbols;
    pick(1);
    form->ResetButtonClick();
    EXPECT_FALSE(form->Dragging);
    EXPECT_EQ(glyphs(form->UsedSymbols), (std::vector<int>{0, 1}));
    EXPECT_EQ(glyphs(form->SpareSymbols), (std::vector<int>{100, 101}));
    form->UndoButtonClick();
    EXPECT_EQ(form->UsedSymbols, sortedUsed);
}

TEST_F(SetSymbolsTest, HelpOpensItsPage)
{
    QString opened;
    platform::SetOpenDocumentHook([&](const QString& url) { opened = url; return true; });
    open({0}, 1);
    form->HelpButtonClick();
    EXPECT_TRUE(opened.endsWith("/help/setsymbols.html#start")) << opened.toStdString();
    platform::SetOpenDocumentHook(nullptr);
}

// The captions beside the symbols (a thread's name, a symbol's number) are
// texts the user reads: drawn in the list's font, as large as the desktop's.
TEST(SymbolListCaptions, FollowTheDesktopFont)
{
    // The rows of dark ink in the caption part of a list's first item, in the list's own pixels.
    const auto inkRows = [](QListWidget* list) {
        const QRect item = list->visualItemRect(list->item(0));
        const QImage shown = list->viewport()->grab(item.adjusted(item.height(), 0, 0, 0)).toImage();
        int top = shown.height(), bottom = -1;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (qGray(shown.pixel(x, y)) < 128) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        return bottom < top ? 0.0 : (bottom - top + 1) / shown.devicePixelRatio();
    };
    ForEachDesktopFont({10, 13}, [&](int points, bool styleSheet) {
        const std::string how = std::to_string(points) + (styleSheet ? " pt by a style sheet" : " pt");
        TSetSymbolsForm symbols(nullptr);
        symbols.RangeTitle = "DMC";
        DMCColourData white;
        white.Number = "3865";
        white.Colour = 0xFFFFFF;
        symbols.UsedThreads = {white};
        symbols.UsedSymbols = {shape(0)};
        symbols.FillSymbolLists();
        symbols.show();
        TSetDefaultSymbolsForm defaults(nullptr);
        defaults.Symbols = DefaultSymbolMap(20);
        defaults.FillSymbolLists();
        defaults.show();
        QCoreApplication::processEvents();
        const struct {
            const char* Name;
            QListWidget* List;
        } lists[] = {{"thread list", symbols.ThreadList}, {"default symbols", defaults.LeftSymbolList}};
        for (const auto& list : lists) {
            const QString caption = list.List->item(0)->text();
            const int needs = QFontMetrics(list.List->font()).tightBoundingRect(caption).height();
            EXPECT_GE(inkRows(list.List), needs - 1) << list.Name << " at " << how;
        }
    });
}
