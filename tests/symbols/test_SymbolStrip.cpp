// The symbol strip: its cells in key order, the stitch total, the warning
// when the key has more entries than there are symbols, and its drawing of
// only the part in sight.
#include "symbols/SymbolCellCache.h"
#include "symbols/SymbolCells.h"
#include "symbols/SymbolMapFile.h"
#include "symbols/SymbolShape.h"
#include "symbols/SymbolStrip.h"
#include "symbols/SymbolStripView.h"
#include "tests/support/ScriptedResponder.h"
#include "platform/Canvas.h"
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <gtest/gtest.h>

namespace test_SymbolStrip {

namespace {

DMCColourData thread(int32_t colour, bool dark, int count)
{
    DMCColourData t;
    t.Colour = colour;
    t.Dark = dark;
    t.Count = count;
    return t;
}

// The cell at key position i of the strip, as a picture of its own.
platform::Bitmap cellOf(const SymbolStripCells& strip, int i, int size)
{
    return strip.Picture(int64_t(i) * size, size);
}

// The whole strip drawn cell after cell from the first on one picture.
platform::Bitmap wholeStrip(const std::vector<DMCColourData>& key, const std::vector<symboltoglyphxref>& map, int size)
{
    platform::Bitmap strip(size * int(key.size()), size);
    platform::Canvas canvas(strip);
    const ChartSymbolSource source{key, map, true, false};
    for (int i = 0; i < int(key.size()); ++i)
        DrawChartSymbol(canvas, size * i, 0, size, i, false, source);
    return strip;
}

platform::Bitmap columns(const platform::Bitmap& picture, int left, int width)
{
    return platform::Bitmap(picture.Image().copy(left, 0, width, picture.Height()));
}

platform::Bitmap shapeCell(int size, int shape, int32_t symbolColour, int32_t cellColour)
{
    platform::Bitmap cell(size, size);
    platform::Canvas canvas(cell);
    DrawSymbolShape(canvas, 0, 0, size, shape, false, symbolColour, cellColour);
    return cell;
}

} // namespace

TEST(SymbolStrip, DrawsEveryKeyEntryInThePrintModeAndCountsStitches)
{
    const std::vector<DMCColourData> key = {
        thread(0xFFFFFF, false, 1500),
        thread(90 | (60 << 8) | (30 << 16), true, 20),
        thread(200 | (180 << 8) | (40 << 16), false, 6480),
    };
    std::vector<symboltoglyphxref> map = DefaultSymbolMap(602);
    map[2] = {0, 600, ""};
    struct Case {
        bool background, colour;
        QString total;
    } cases[] = {{false, true, "6500"}, {true, true, "8000"}, {false, false, "6500"}};
    for (const Case& c : cases) {
        ScriptedResponder noDialogs;
        SymbolStripCells strip;
        const SymbolStripResult result =
            DrawSymbolStrip({key, map, 602, 42, 100, 80, c.background, c.colour}, strip);
        EXPECT_EQ(result.StitchCount, c.total);
        ASSERT_EQ(strip.Width(), 3 * 42);
        ASSERT_EQ(strip.Height(), 42);
        const int shapes[] = {0, 1, 600};
        for (int i = 0; i < 3; ++i) {
            const int32_t symbol = c.colour && key[size_t(i)].Dark ? 0xFFFFFF : 0x000000;
            const int32_t cell = c.colour ? key[size_t(i)].Colour : 0xFFFFFF;
            EXPECT_TRUE(cellOf(strip, i, 42) == shapeCell(42, shapes[i], symbol, cell)) << "cell " << i;
        }
    }
}

// The key counts the thread of back stitches with the stitches of their
// colour; white back stitches on a white fabric are still no stitches.
TEST(SymbolStrip, BackStitchesInTheFabricColourAreNoStitches)
{
    ScriptedResponder noDialogs;
    const std::vector<symboltoglyphxref> map = DefaultSymbolMap(602);
    BackStitchData white, black;
    white.Colour = 0xFFFFFF;
    white.EndX = 35;
    white.NumberOfThreads = 2;   // 70 units of thread
    black.EndY = 20;
    const std::vector<BackStitchData> stitches = {white, black};
    const std::vector<DMCColourData> key = {thread(0xFFFFFF, false, 1500 + 70), thread(0x000000, true, 6500 + 20)};
    SymbolStripCells strip;
    SymbolStripInput input{key, map, 602, 7, 100, 80, false, true};
    input.BackStitches = stitches;
    EXPECT_EQ(DrawSymbolStrip(input, strip).StitchCount, "6500");
}

TEST(SymbolStrip, AKeyLongerThanTheSymbolsIsDrawnAndToldOf)
{
    const std::vector<DMCColourData> key(603, thread(0x00FF00, false, 1));
    const std::vector<symboltoglyphxref> map = DefaultSymbolMap(602);
    ScriptedResponder dialogs;
    SymbolStripCells strip;
    // The strip is drawn without a question (the window asks once it is laid
    // out); the last cell has no symbol.
    DrawSymbolStrip({key, map, 602, 7, 30, 30, false, true}, strip);
    EXPECT_TRUE(dialogs.messages().empty());
    ASSERT_EQ(strip.Width(), 603 * 7);
    EXPECT_TRUE(cellOf(strip, 602, 7) == shapeCell(7, 602, 0, 0x00FF00));
    EXPECT_FALSE(cellOf(strip, 601, 7) == shapeCell(7, 602, 0, 0x00FF00));

    // The warning names the menu the program has.
    dialogs.Answer(platform::IDCANCEL);
    WarnOfTooManyColours(602);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    const auto& shown = dialogs.messages().front();
    EXPECT_EQ(shown.Text, "Too many colours, cannot create full pattern.\nThe first 602 colours will have symbols\n\n"
                          "Please add extra symbols using menu option\n\t"
                          "Settings\u00a0\u2192\u00a0Manage\u00a0Symbols\u00a0\u2192\u00a0Add\u00a0Symbols");
    EXPECT_EQ(shown.Caption, "Warning");
    EXPECT_EQ(shown.Flags, unsigned(platform::MB_ICONERROR | platform::MB_OKCANCEL));
}

// The warning's box keeps the menu path on one line at 9 to 12 pt (after
// the tab, or on a line of its own), never broken between "Add" and "Symbols".
TEST(SymbolStrip, TheWarningShowsTheMenuPathOnOneLine)
{
    platform::DialogResponder* const scripted = &platform::Dialogs();
    platform::SetDialogResponder(nullptr);
    const QFont font = QApplication::font();
    for (int points = 9; points <= 12; ++points) {
        SCOPED_TRACE(points);
        QFont sized = font;
        sized.setPointSize(points);
        QApplication::setFont(sized);
        QRect path, line;
        int room = 0;
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            for (const QLabel* label : box->findChildren<QLabel*>())
                if (label->text().startsWith("Too many colours")) {
                    // Measured as the label lays out its text, at its width.
                    const QFontMetrics metrics(label->font());
                    room = label->contentsRect().width();
                    const QRect bounds(0, 0, room, 10000);
                    path = metrics.boundingRect(bounds, Qt::TextWordWrap, label->text().section('\t', -1));
                    line = metrics.boundingRect(bounds, Qt::TextWordWrap, "Settings");
                }
            qobject_cast<QMessageBox*>(box)->button(QMessageBox::Cancel)->click();
        });
        WarnOfTooManyColours(602);
        EXPECT_EQ(path.height(), line.height()) << "the menu path breaks over lines";
        EXPECT_LE(path.width(), room);
    }
    QApplication::setFont(font);
    platform::SetDialogResponder(scripted);
}

TEST(SymbolStrip, NoWarningWhileEveryEntryHasASymbolAndAnEmptyKeyShowsNothing)
{
    ScriptedResponder noDialogs;
    const std::vector<symboltoglyphxref> map = DefaultSymbolMap(602);
    const std::vector<DMCColourData> full(602, thread(0x00FF00, false, 1));
    SymbolStripCells strip;
    DrawSymbolStrip({full, map, 602, 7, 30, 30, false, true}, strip);
    EXPECT_EQ(strip.Width(), 602 * 7);

    const std::vector<DMCColourData> none;
    const SymbolStripResult result = DrawSymbolStrip({none, map, 602, 7, 30, 30, false, true}, strip);
    EXPECT_EQ(strip.Width(), 0);
    EXPECT_EQ(result.StitchCount, "");
    EXPECT_TRUE(noDialogs.messages().empty());
}

TEST(SymbolStrip, AnyPartShowsWhatDrawingTheWholeStripGives)
{
    ScriptedResponder noDialogs;
    // Every symbol shape, font characters and the positions past the map,
    // on light and dark threads, at sizes where a symbol reaches past its cell.
    std::vector<symboltoglyphxref> map = DefaultSymbolMap(602);
    map[5] = {1, 'W', "Arial"};
    map[6] = {1, 'g', "Times New Roman"};
    std::vector<DMCColourData> key;
    for (int i = 0; i < 610; ++i)
        key.push_back(thread((i * 97 % 256) | ((i * 31 % 256) << 8) | ((i * 57 % 256) << 16), i % 3 == 0, 1));
    for (const int size : {1, 3, 7, 30}) {
        const SymbolStripCells strip(size, key, map, true);
        const platform::Bitmap whole = wholeStrip(key, map, size);
        ASSERT_EQ(strip.Width(), whole.Width());
        EXPECT_TRUE(strip.Picture(0, whole.Width()) == whole) << "size " << size;
        for (const int left : {0, 1, size * 4 + size / 2, size * 300 - 1, size * 605 + 1}) {
            const int width = std::min(5 * size + 3, whole.Width() - left);
            EXPECT_TRUE(strip.Picture(left, width) == columns(whole, left, width)) << "size " << size << " at " << left;
        }
    }
}

TEST(SymbolStrip, TheViewPaintsTheCellsInSightOfAStripOfAnyLength)
{
    ScriptedResponder dialogs;
    const std::vector<symboltoglyphxref> map = DefaultSymbolMap(602);
    // A key of raw photograph colours: a picture of the whole strip would take gigabytes.
    std::vector<DMCColourData> key;
    for (int i = 0; i < 1000000; ++i)
        key.push_back(thread(i * 16 + 7, i % 2 == 0, 1));
    SymbolStripView view;
    view.resize(300, 88);
    SymbolStripCells cells;
    DrawSymbolStrip({key, map, 602, 42, 100, 80, false, true}, cells);
    view.SetCells(std::move(cells));
    const SymbolStripCells& shown = view.Cells();
    ASSERT_EQ(shown.Width(), int64_t(42) * 1000000);
    QScrollBar* across = view.horizontalScrollBar();
    EXPECT_EQ(across->maximum(), 42 * 1000000 - view.viewport()->width());

    for (const int at : {0, 42 * 601 + 5, across->maximum()}) {
        across->setValue(at);
        const QImage seen = view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const platform::Bitmap expected = shown.Picture(at, view.viewport()->width());
        EXPECT_TRUE(platform::Bitmap(seen.copy(0, 0, expected.Width(), 42)) == expected) << "at " << at;
    }
    // The last cell, past the symbols, is an empty one of its thread's colour.
    EXPECT_TRUE(shown.Picture(int64_t(42) * 999999, 42) == shapeCell(42, 999999, 0x000000, key.back().Colour));
}

}   // namespace test_SymbolStrip
