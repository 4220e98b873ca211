// The page index under the chart, as the main window shows it after a chart
// is opened: a last row and column only 5 stitches deep keep their numbers
// off the tile lines (under and right of the tiles), and every page shows
// its number.
#include "app/StitchForm.h"
#include "conversion/ThreadConversion.h"
#include "platform/Printer.h"
#include "tests/support/Photograph.h"
#include "tests/support/ScriptedResponder.h"
#include "tests/support/TempAppFolder.h"
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>
#include <utility>

namespace {

class PageIndexNumbers : public ::testing::Test {
protected:
    void SetUp() override { Start("5"); }
    // The main window, its charts printed at `count` stitches an inch.
    void Start(const QString& count)
    {
        form.reset();
        folder.write("ChartCreator.ini", {"[ChartSettings]", "PlanCount=" + count, "[InitialSettings]",
                                          "SystemDialogues=1", "OpeningWizard=0"});
        form = std::make_unique<TPlanForm>();
    }
    // Open Chart Image on a photograph of this size, converted as offered.
    void Open(int width, int height)
    {
        Open(Photo(width, height).Image(), QString("photo%1x%2.png").arg(width).arg(height));
    }
    // Open Chart Image on this picture, saved under `fileName`, converted as offered.
    void Open(const QImage& picture, const QString& fileName)
    {
        const QString name = folder.file(fileName);
        picture.save(name);
        if (form->ChartModified || form->ProjectModified)
            dialogs.Answer(platform::IDNO);
        dialogs.OpenFile(name);
        dialogs.Modal([](QDialog& d) {
            auto& c = dynamic_cast<TThreadConversionForm&>(d);
            c.OKButton->click();
            return c.result();
        });
        emit form->FileMenu->aboutToShow();
        for (QAction* a : form->FileMenu->actions())
            if (QString(a->text()).remove('&') == "Open Chart Image")
                a->trigger();
    }

    // The index's tile lines are red all along: no number is written over one.
    void ExpectTileLinesRed(const pagegrid& grid)
    {
        const platform::Bitmap& chart = form->ChartPicture();
        const platform::Bitmap& index = form->PageIndexPictureBox->Picture;
        const int tilesWidth = chart.Width() + grid.PagesAcross + 1, tilesHeight = chart.Height() + grid.PagesDown + 1;
        ASSERT_GE(index.Width(), tilesWidth);
        ASSERT_GE(index.Height(), tilesHeight);
        for (int r = 0; r <= grid.PagesDown; ++r)
            for (int x = 0; x < tilesWidth; ++x)
                ASSERT_EQ(index.Pixel(x, std::min(r * (grid.StitchesDown + 1), tilesHeight - 1)), 255)
                    << "row line " << r << " at " << x;
        for (int c = 0; c <= grid.PagesAcross; ++c)
            for (int y = 0; y < tilesHeight; ++y)
                ASSERT_EQ(index.Pixel(std::min(c * (grid.StitchesAcross + 1), tilesWidth - 1), y), 255)
                    << "column line " << c << " at " << y;
    }
    // Whether anything is written in `area` of the index, over the chart or beside it.
    bool Inked(const pagegrid& grid, const QRect& area, bool overChart)
    {
        const platform::Bitmap& chart = form->ChartPicture();
        const platform::Bitmap& index = form->PageIndexPictureBox->Picture;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const int32_t under = overChart ? chart.Pixel(x - x / (grid.StitchesAcross + 1) - 1,
                                                              y - y / (grid.StitchesDown + 1) - 1)
                                                : 0xFFFFFF;
                if (index.Pixel(x, y) != under)
                    return true;
            }
        return false;
    }

    TempAppFolder folder{true};
    ScriptedResponder dialogs;
    std::unique_ptr<TPlanForm> form;
};

}   // namespace

TEST_F(PageIndexNumbers, AShortLastRowAndColumnKeepTheirNumbersOffTheLines)
{
    // The printer's pages at a count of 5, then a chart of two pages and 5 stitches a side.
    Open(60, 60);
    pagegrid grid = form->GetPageGrid();
    Open(2 * grid.StitchesAcross + 5, 2 * grid.StitchesDown + 5);
    grid = form->GetPageGrid();
    const platform::Bitmap& chart = form->ChartPicture();
    ASSERT_EQ(chart.Width() % grid.StitchesAcross, 5);
    ASSERT_EQ(chart.Height() % grid.StitchesDown, 5);
    ASSERT_EQ(grid.PagesAcross, 3);
    ASSERT_EQ(grid.PagesDown, 3);

    const platform::Bitmap& index = form->PageIndexPictureBox->Picture;
    const int tilesWidth = chart.Width() + grid.PagesAcross + 1, tilesHeight = chart.Height() + grid.PagesDown + 1;
    ASSERT_GE(index.Width(), tilesWidth);
    ASSERT_GE(index.Height(), tilesHeight);
    ExpectTileLinesRed(grid);
    // Each whole page's number is written over its tile; those of the last
    // row and column, too short and narrow for them, under and right of the tiles.
    const auto inked = [&](const QRect& area, bool overChart) { return Inked(grid, area, overChart); };
    for (int r = 0; r < grid.PagesDown; ++r)
        for (int c = 0; c < grid.PagesAcross; ++c) {
            const QRect tile(c * (grid.StitchesAcross + 1) + 1, r * (grid.StitchesDown + 1) + 1,
                             std::min(grid.StitchesAcross, chart.Width() - c * grid.StitchesAcross),
                             std::min(grid.StitchesDown, chart.Height() - r * grid.StitchesDown));
            const bool whole = r + 1 < grid.PagesDown && c + 1 < grid.PagesAcross;
            if (whole) {
                EXPECT_TRUE(inked(tile, true)) << "page " << r * grid.PagesAcross + c + 1;
                continue;
            }
            const QRect beside = r + 1 < grid.PagesDown
                                     ? QRect(tilesWidth, tile.top(), index.Width() - tilesWidth, tile.height())
                                 : c + 1 < grid.PagesAcross
                                     ? QRect(tile.left(), tilesHeight, tile.width(), index.Height() - tilesHeight)
                                     : QRect(tilesWidth, tilesHeight, index.Width() - tilesWidth,
                                             index.Height() - tilesHeight);
            EXPECT_TRUE(!beside.isEmpty() && inked(beside, false)) << "page " << r * grid.PagesAcross + c + 1;
        }
}

// At any screen scale (the scaled screens run it): tiles a little taller than
// the least numbers, so that each tile holds its number with hardly a pixel
// to spare, and a last row 4 stitches deep whose numbers stand under the
// picture, which the window shows whole.
TEST_F(PageIndexNumbers, FineScreenTilesJustTallerThanTheirNumbersAndAThinLastRow)
{
    Start("2");
    Open(60, 60);
    pagegrid grid = form->GetPageGrid();
    Open(4 * grid.StitchesAcross, 9 * grid.StitchesDown + 4);
    grid = form->GetPageGrid();
    ASSERT_EQ(grid.PagesAcross, 4);
    ASSERT_EQ(grid.PagesDown, 10);
    ExpectTileLinesRed(grid);

    const platform::Bitmap& chart = form->ChartPicture();
    const platform::Bitmap& index = form->PageIndexPictureBox->Picture;
    const int tilesHeight = chart.Height() + grid.PagesDown + 1;
    EXPECT_EQ(form->PageIndexPictureBox->size(), QSize(index.Width(), index.Height()));
    for (int r = 0; r < grid.PagesDown; ++r)
        for (int c = 0; c < grid.PagesAcross; ++c) {
            const QRect tile(c * (grid.StitchesAcross + 1) + 1, r * (grid.StitchesDown + 1) + 1, grid.StitchesAcross,
                             std::min(grid.StitchesDown, chart.Height() - r * grid.StitchesDown));
            const bool inside = r + 1 < grid.PagesDown ? Inked(grid, tile, true)
                                                       : Inked(grid, QRect(tile.left(), tilesHeight, tile.width(),
                                                                           index.Height() - tilesHeight),
                                                               false);
            EXPECT_TRUE(inside) << "page " << r * grid.PagesAcross + c + 1 << " of a " << grid.StitchesAcross << " x "
                                << grid.StitchesDown << " page";
        }
}

// While the conversion of a picture just opened is offered, the main window
// already shows the picture as its chart: the picture and the page index
// under it stand clear of the information beside them, from an empty window
// and after a smaller chart.
TEST_F(PageIndexNumbers, APictureOfferedForConversionStandsClearOfTheInformation)
{
    form->show();
    std::vector<QString> overlaps;
    for (const QSize size : {QSize(240, 160), QSize(420, 300)}) {
        const QString name = folder.file(QString("offered%1.png").arg(size.width()));
        Photo(size.width(), size.height()).Image().save(name);
        if (form->ChartModified || form->ProjectModified)
            dialogs.Answer(platform::IDNO);
        dialogs.OpenFile(name);
        dialogs.Modal([&](QDialog& d) {
            auto& c = dynamic_cast<TThreadConversionForm&>(d);
            for (const QWidget* picture :
                 {static_cast<QWidget*>(form->ChartPictureBox), static_cast<QWidget*>(form->PageIndexPictureBox)})
                for (const QWidget* group : std::initializer_list<const QWidget*>{
                         form->ImageInformationGroup, form->PictureInformationGroup, form->ChartInformationGroup})
                    if (!picture->geometry().isEmpty() && picture->geometry().intersects(group->geometry()))
                        overlaps.push_back(QString("%1 at %2: %3 over %4")
                                               .arg(size.width())
                                               .arg(picture->x())
                                               .arg(picture->metaObject()->className())
                                               .arg(group->metaObject()->className()));
            c.OKButton->click();
            return c.result();
        });
        emit form->FileMenu->aboutToShow();
        for (QAction* a : form->FileMenu->actions())
            if (QString(a->text()).remove('&') == "Open Chart Image")
                a->trigger();
    }
    EXPECT_TRUE(overlaps.empty()) << overlaps.front().toStdString();
}

// The index of a large chart takes seconds to draw, and every layout step
// asks for it: it is drawn again only when what it shows changes. The print
// dialog, cancelled, lays the pages out again and leaves the picture as it
// was; a chart count that cuts the chart into other pages, and another chart
// of the same size, each give an index drawn anew, as the picture's own copy
// draws it.
TEST_F(PageIndexNumbers, IsDrawnAgainOnlyWhenWhatItShowsChanges)
{
    Open(120, 90);
    const auto drawnKey = [this] { return std::as_const(form->PageIndexPictureBox->Picture).Image().cacheKey(); };
    const auto expectAsDrawnAnew = [this](const char* step) {
        EXPECT_TRUE(form->PageIndexPictureBox->Picture == form->ChartSheetXRefPicture()) << step;
    };
    expectAsDrawnAnew("opened");
    const qint64 opened = drawnKey();
    dialogs.Modal([](QDialog&) { return platform::mrCancel; });
    form->PrintWholeChartDocument1->trigger();
    EXPECT_EQ(drawnKey(), opened) << "drawn again for the same chart and pages";

    const pagegrid before = form->GetPageGrid();
    const int count = form->ChartCountComboBox->findText("18");
    ASSERT_GE(count, 0);
    form->ChartCountComboBox->setCurrentIndex(count);
    emit form->ChartCountComboBox->activated(count);
    ASSERT_FALSE(form->GetPageGrid() == before);
    EXPECT_NE(drawnKey(), opened);
    expectAsDrawnAnew("another count");

    const qint64 counted = drawnKey();
    Open(Photo(120, 90).Image().mirrored(true, false), "mirrored.png");
    EXPECT_NE(drawnKey(), counted);
    expectAsDrawnAnew("another chart of the same size");
}
