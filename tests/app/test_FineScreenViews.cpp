// On a screen of device pixel ratio 2 the program's pictures of the chart
// are drawn at the screen's own resolution: grid lines, symbol strokes and
// stitches show their one-pixel detail instead of an enlarged picture.
#include "tests/support/ScriptedResponder.h"
#include "tests/support/TempAppFolder.h"
#include "tests/support/WidgetInput.h"
#include "app/GraphDetails.h"
#include "app/StitchForm.h"
#include "backstitch/Backstitchedit.h"
#include "backstitch/Mockup.h"
#include "backstitch/StitchSurface.h"
#include "editor/library/LibraryListBox.h"
#include "editor/view/EditorWidgets.h"
#include "editor/view/ImageEditor.h"
#include "platform/Colour.h"
#include "platform/Dialogs.h"
#include "symbols/SymbolStripView.h"
#include "threads/ColourSwatch.h"
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QTest>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <gtest/gtest.h>
#include <functional>
#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace {

// A 40 x 30 picture of the range's threads in tiles of `across` x `down`
// stitches, each tile the `step`th thread after the one before.
platform::Bitmap TilesOfThreads(const std::vector<DMCColourData>& threads, int across, int down, int step)
{
    platform::Bitmap picture(40, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            picture.SetPixel(x, y, threads.at(size_t((x / across + y / down) * step) % threads.size()).Colour);
    return picture;
}

// Opens `picture`, written into the folder as `name`, as the window's chart.
void OpenAsChart(TPlanForm& form, TempAppFolder& folder, const QString& name, const platform::Bitmap& picture)
{
    picture.Image().save(folder.file(name));
    form.OpenChartImageFileName = folder.file(name);
    form.OpenChartImage();
}

// The main window shown on the chart it has, without the opening wizard.
void ShowWindow(TPlanForm& form)
{
    form.OpeningWizard = false;
    form.show();
    QCoreApplication::processEvents();
}

// The window shown on a chart of tiles of the range's threads.
void ShowTiledChart(TPlanForm& form, TempAppFolder& folder)
{
    OpenAsChart(form, folder, "tiles.png", TilesOfThreads(form.Catalogue.RangeThreads, 3, 4, 7));
    ShowWindow(form);
}

// Opens the window of the menu `command` (or, where a `button` is named, the
// window that button of the command's window opens) and calls `look` with it
// shown; the window is closed after. Fails where no window opens. Without a
// command `look` is called with the main window.
void LookInWindow(TPlanForm& form, ScriptedResponder& dialogs, const char* command,
                  const std::function<void(QWidget& window)>& look, const char* button = nullptr)
{
    if (!command) {
        form.show();
        QCoreApplication::processEvents();
        look(form);
        return;
    }
    bool looked = false;
    auto lookAndClose = [&](QDialog& window) {
        window.show();
        QCoreApplication::processEvents();
        look(window);
        looked = true;
        window.hide();
        return int(platform::mrCancel);
    };
    if (button)
        dialogs.Modal([&](QDialog& window) {
            dialogs.Modal(lookAndClose);
            for (QPushButton* pushed : window.findChildren<QPushButton*>())
                if (QString(pushed->text()).remove('&') == button)
                    pushed->click();
            return int(platform::mrCancel);
        });
    else
        dialogs.Modal(lookAndClose);
    QAction* opening = MenuCommand(form, command);
    ASSERT_NE(opening, nullptr);
    opening->trigger();
    EXPECT_TRUE(looked);
}

// A picture drawn at the screen's resolution has detail finer than a pixel
// of the view: some aligned 2 x 2 block of screen pixels is not one colour.
bool HasFinerDetail(QWidget& view)
{
    const QImage shot = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y + 1 < shot.height(); y += 2)
        for (int x = 0; x + 1 < shot.width(); x += 2) {
            const QRgb p = shot.pixel(x, y);
            if (shot.pixel(x + 1, y) != p || shot.pixel(x, y + 1) != p || shot.pixel(x + 1, y + 1) != p)
                return true;
        }
    return false;
}

// The largest control of that class in the window: the view, not a ruler.
QWidget* ChildOfClass(QWidget& window, const char* className)
{
    QWidget* largest = nullptr;
    for (QWidget* w : window.findChildren<QWidget*>())
        if (w->inherits(className) && w->isVisible() &&
            (!largest || w->width() * w->height() > largest->width() * largest->height()))
            largest = w;
    return largest;
}

// Where lines of one colour cross a view as shown on the screen: the screen
// columns (or rows) of that colour over most of the view's height (width),
// each run of neighbours one line, by its first column (row).
std::vector<int> LinesShown(const QImage& shot, QRgb colour, bool vertical)
{
    const int length = vertical ? shot.width() : shot.height(), across = vertical ? shot.height() : shot.width();
    std::vector<int> lines;
    int previous = -2;
    for (int i = 0; i < length; ++i) {
        int count = 0;
        for (int j = 0; j < across; ++j)
            count += (vertical ? shot.pixel(i, j) : shot.pixel(j, i)) == colour;
        if (count * 5 >= across * 2) {
            if (i != previous + 1)
                lines.push_back(i);
            previous = i;
        }
    }
    return lines;
}

// Every line of a regular grid shows: at least three, evenly spaced to a
// screen pixel or two (a fractional scale rounds each place on its own); of
// more, the last space may be shorter (the chart's last page, the view's edge).
::testing::AssertionResult EvenGrid(const std::vector<int>& lines)
{
    if (lines.size() < 3)
        return ::testing::AssertionFailure() << lines.size() << " lines shown";
    const size_t spaces = lines.size() > 3 ? lines.size() - 2 : lines.size() - 1;
    int least = INT_MAX, most = 0;
    for (size_t i = 1; i <= spaces; ++i) {
        least = std::min(least, lines[i] - lines[i - 1]);
        most = std::max(most, lines[i] - lines[i - 1]);
    }
    if (most - least > 2)
        return ::testing::AssertionFailure() << "lines " << least << " to " << most << " screen pixels apart";
    return ::testing::AssertionSuccess();
}

struct View {
    const char* Name;
    const char* Command;          // the menu command opening its window; none for the main window's own
    const char* Button;           // a button of that window opening the view's window; or none
    std::function<QWidget*(QWidget& window)> Find;
};

} // namespace

TEST(FineScreenViews, PicturesAreDrawnAtTheScreensResolution)
{
    if (qApp->devicePixelRatio() < 2)
        GTEST_SKIP() << "needs a screen of device pixel ratio 2 (the test entry gives the headless platform one)";
    TempAppFolder folder(true);
    ScriptedResponder dialogs;
    TPlanForm form;
    // A 40 x 30 chart of a few threads, with a back stitch.
    const auto& threads = form.Catalogue.RangeThreads;
    OpenAsChart(form, folder, "roses.png", TilesOfThreads(threads, 5, 6, 11));
    BackStitchData line;
    line.StartX = 2;
    line.StartY = 3;
    line.EndX = 20;
    line.EndY = 11;
    line.Colour = threads.at(0).Colour;
    form.BackStitches.push_back(line);
    // The same picture as the high-resolution one the back stitches are drawn over.
    form.SystemDialogues = true;
    dialogs.OpenFile(folder.file("roses.png"));
    MenuCommand(form, "File|Open High Res. Image")->trigger();
    ShowWindow(form);

    auto surface = [](QWidget& w) { return ChildOfClass(w, "StitchSurface"); };
    const View views[] = {
        {"symbol strip", nullptr, nullptr,
         [](QWidget& w) { return static_cast<TPlanForm&>(w).SymbolStrip->viewport(); }},
        {"chart sheet index", nullptr, nullptr,
         [](QWidget& w) -> QWidget* { return static_cast<TPlanForm&>(w).PageIndexPictureBox; }},
        {"image editor", "Edit|Image Editor", nullptr, [](QWidget& w) { return ChildOfClass(w, "EditorImage"); }},
        {"back stitch editor", "Edit|Back Stitch Editor", nullptr, surface},
        {"back stitches over the picture", "Edit|Back Stitches over High Res. Image", nullptr, surface},
        {"mock-up", "Image Info|Full Size Mock-up Preview", nullptr,
         [](QWidget& w) { return static_cast<TMockupForm&>(w).MockupDisplay; }},
        {"print preview", "File|Print Chart Document", "Print Preview",
         [](QWidget& w) { return ChildOfClass(w, "PictureView"); }},
    };
    dialogs.AllowMessages();
    for (const View& view : views) {
        SCOPED_TRACE(view.Name);
        auto look = [&](QWidget& window) {
            QWidget* shown = view.Find(window);
            ASSERT_NE(shown, nullptr);
            // Under a window manager on a busy machine the window may be placed
            // and sized again after it is shown: the view is looked at once it
            // has been drawn at its settled size.
            bool fine = HasFinerDetail(*shown);
            for (int tries = 0; tries < 40 && !fine; ++tries) {
                QTest::qWait(50);
                fine = HasFinerDetail(*shown);
            }
            EXPECT_TRUE(fine) << "drawn as an enlarged picture";
        };
        LookInWindow(form, dialogs, view.Command, look, view.Button);
    }
}

TEST(FineScreenViews, GridLinesShowAtEveryScale)
{
    // At any scale of the desktop (150 % among them) the grid and outline
    // lines of the chart views are at least a screen pixel wide: none is lost
    // where a picture is fitted to the screen.
    TempAppFolder folder(true);
    ScriptedResponder dialogs;
    TPlanForm form;
    // A 400 x 300 chart of one green thread: larger than the views at their
    // zoom, and of several pages each way.
    const auto& threads = form.Catalogue.RangeThreads;
    int32_t green = threads.front().Colour;
    const auto greenness = [](int32_t c) { return ((c >> 8) & 255) - (c & 255) - ((c >> 16) & 255); };
    for (const DMCColourData& t : threads)
        if (greenness(t.Colour) > greenness(green))
            green = t.Colour;
    platform::Bitmap picture(400, 300);
    picture.Fill(green);
    OpenAsChart(form, folder, "lawn.png", picture);
    ShowWindow(form);

    const struct {
        const char* Name;
        const char* Command;   // the menu command opening its window; none for the main window's own
        std::function<QWidget*(QWidget& window)> Find;
        int32_t Lines;   // the colour of its lines
    } views[] = {
        {"page index", nullptr, [](QWidget& w) -> QWidget* { return static_cast<TPlanForm&>(w).PageIndexPictureBox; },
         0x0000FF},
        {"image editor", "Edit|Image Editor",
         [](QWidget& w) -> QWidget* { return dynamic_cast<TImageEditorForm&>(w).EditorPicture; }, 0x808080},
        {"back stitch editor", "Edit|Back Stitch Editor",
         [](QWidget& w) -> QWidget* { return dynamic_cast<TBackStitchForm&>(w).StitchView; }, 0xA0A0A0},
    };
    dialogs.AllowMessages();
    for (const auto& view : views) {
        SCOPED_TRACE(view.Name);
        auto look = [&](QWidget& window) {
            QWidget* shown = view.Find(window);
            ASSERT_NE(shown, nullptr);
            // The view as the window shows it: where the view stands in the
            // window decides which of the picture's pixels fall on the screen's.
            const QImage whole = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
            const qreal ratio = whole.devicePixelRatio();
            const QRect place(shown->mapTo(&window, QPoint(0, 0)), shown->size());
            const QImage shot = whole.copy(
                QRectF(QPointF(place.topLeft()) * ratio, QSizeF(place.size()) * ratio).toAlignedRect());
            const QRgb colour = platform::toQRgb(view.Lines);
            EXPECT_TRUE(EvenGrid(LinesShown(shot, colour, true))) << "down the view";
            EXPECT_TRUE(EvenGrid(LinesShown(shot, colour, false))) << "across the view";
        };
        LookInWindow(form, dialogs, view.Command, look);
    }
}

TEST(FineScreenViews, SwatchFramesShowWholeAtEveryScale)
{
    // A swatch shows its frame on all four sides wherever it stands: at 150 %
    // a control's edges fall between screen pixels at every other place.
    QWidget window;
    window.resize(400, 260);
    std::vector<QWidget*> swatches;
    for (int shift = 0; shift < 4; ++shift) {
        auto* colour = new ColourSwatch(&window);
        colour->SetColour(0xFFFFFF);
        colour->setGeometry(10 + shift * 90 + shift % 2, 10 + shift, 33 + shift, 25 - shift);
        auto* shape = new SwatchShape(&window);   // of its own fixed size
        shape->SetBrushColour(0xFFFFFF);
        shape->move(10 + shift * 90 + (shift + 1) % 2, 60 + shift);
        swatches.push_back(colour);
        swatches.push_back(shape);
    }
    window.show();
    QCoreApplication::processEvents();
    const QImage shot = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal ratio = shot.devicePixelRatio();
    for (const QWidget* swatch : swatches) {
        const QRect place = swatch->geometry();
        SCOPED_TRACE(std::string(swatch->metaObject()->className()) + " at " + std::to_string(place.x()) + "," +
                     std::to_string(place.y()));
        // The screen pixels the swatch reaches.
        const int left = int(std::floor(place.left() * ratio)), top = int(std::floor(place.top() * ratio));
        const int right = int(std::ceil((place.right() + 1) * ratio)) - 1;
        const int bottom = int(std::ceil((place.bottom() + 1) * ratio)) - 1;
        const auto inked = [&](int x0, int y0, int x1, int y1) {
            // Most of a line of screen pixels is black.
            int black = 0, all = 0;
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x, ++all)
                    black += qGray(shot.pixel(x, y)) < 64;
            return black * 4 >= all * 3;
        };
        const int middleTop = top + 2, middleBottom = bottom - 2, middleLeft = left + 2, middleRight = right - 2;
        EXPECT_TRUE(inked(middleLeft, top, middleRight, top) || inked(middleLeft, top + 1, middleRight, top + 1))
            << "top";
        EXPECT_TRUE(inked(middleLeft, bottom, middleRight, bottom) ||
                    inked(middleLeft, bottom - 1, middleRight, bottom - 1))
            << "bottom";
        EXPECT_TRUE(inked(left, middleTop, left, middleBottom) || inked(left + 1, middleTop, left + 1, middleBottom))
            << "left";
        EXPECT_TRUE(inked(right, middleTop, right, middleBottom) ||
                    inked(right - 1, middleTop, right - 1, middleBottom))
            << "right";
    }
}

TEST(FineScreenViews, LibraryRowsAreDrawnAtTheScreensScale)
{
    // The rows of the library pickers and lists are drawn at the screen's own
    // resolution (150 % among them) and in the list's font, as the list's
    // other texts are: not a small picture enlarged to the screen.
    QWidget window;
    window.setStyleSheet("* { font-size: 12pt; }");
    platform::FontSpec drawnWith;
    auto* list = new LibraryListBox(
        [&](platform::Canvas& canvas, int, const QRect& rect, bool) {
            drawnWith = canvas.font;
            canvas.TextOut(rect.left() + 2, rect.top(), "Smyrna Cross 2x2");
        },
        nullptr, &window);
    list->setGeometry(0, 0, 200, 100);
    window.show();
    QCoreApplication::processEvents();
    list->AddItem("Smyrna Cross 2x2");
    const QImage row = list->RowPicture(0, false);
    EXPECT_EQ(row.devicePixelRatio(), list->viewport()->devicePixelRatioF());
    EXPECT_EQ(row.width(), std::lround(list->viewport()->width() * row.devicePixelRatio()));
    EXPECT_EQ(drawnWith.Name, list->font().family());
    EXPECT_EQ(drawnWith.Size, 12);
    EXPECT_GE(list->ItemHeight(0), list->fontMetrics().height());
}

TEST(FineScreenViews, ComplexityGraphIsDrawnAtTheScreensScale)
{
    // The graph's titles, numbers and lines are drawn with the screen's own
    // pixels at any desktop scale (150 % among them).
    TempAppFolder folder(true);
    ScriptedResponder dialogs;
    TPlanForm form;
    ShowTiledChart(form, folder);
    LookInWindow(form, dialogs, "Image Info|10x10 Square Colour Count Graph", [](QWidget& window) {
        PictureBox* graph = dynamic_cast<TGraphDetailsForm&>(window).GraphPicture;
        const qreal ratio = graph->devicePixelRatioF();
        EXPECT_EQ(graph->Picture.Image().width(), std::lround(graph->width() * ratio));
        EXPECT_EQ(graph->Picture.Image().height(), std::lround(graph->height() * ratio));
        // Shown with one of its pixels on each of the screen's.
        const QImage shown = graph->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage drawn = graph->Picture.Image().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(shown.copy(0, 0, std::min(shown.width(), drawn.width()), std::min(shown.height(), drawn.height())),
                  drawn.copy(0, 0, std::min(shown.width(), drawn.width()), std::min(shown.height(), drawn.height())));
    });
}

TEST(FineScreenViews, RulerMarksAreOneScreenPixelAtEveryScale)
{
    // The rulers of the image editor and of the back-stitch editor are drawn
    // with the screen's own pixels: at any desktop scale (125 % and 150 %
    // among them) every mark is one screen pixel wide, not a picture's pixel
    // enlarged to one or two of them.
    TempAppFolder folder(true);
    ScriptedResponder dialogs;
    TPlanForm form;
    platform::Bitmap picture(300, 200);
    picture.Fill(form.Catalogue.RangeThreads.front().Colour);
    OpenAsChart(form, folder, "plain.png", picture);
    ShowWindow(form);
    const struct {
        const char* Command;
        std::function<std::pair<QWidget*, QWidget*>(QWidget& window)> Rulers;   // top, left
    } editors[] = {
        {"Edit|Image Editor",
         [](QWidget& w) {
             auto& editor = dynamic_cast<TImageEditorForm&>(w);
             return std::pair<QWidget*, QWidget*>(editor.TopRuler, editor.LeftRuler);
         }},
        {"Edit|Back Stitch Editor",
         [](QWidget& w) {
             auto& editor = dynamic_cast<TBackStitchForm&>(w);
             return std::pair<QWidget*, QWidget*>(editor.TopRuler, editor.LeftRuler);
         }},
    };
    dialogs.AllowMessages();
    for (const auto& editor : editors) {
        SCOPED_TRACE(editor.Command);
        LookInWindow(form, dialogs, editor.Command, [&](QWidget& window) {
            const auto [topRuler, leftRuler] = editor.Rulers(window);
            for (QWidget* ruler : {topRuler, leftRuler}) {
                const bool top = ruler == topRuler;
                SCOPED_TRACE(top ? "top ruler" : "left ruler");
                const QImage shot = ruler->grab().toImage().convertToFormat(QImage::Format_RGB32);
                // Along the ruler's edge by the picture every mark crosses: the runs of dark pixels.
                const int edge = top ? shot.height() - 2 : shot.width() - 2;
                const int length = top ? shot.width() : shot.height();
                int marks = 0, widest = 0, run = 0;
                for (int i = 0; i <= length; ++i) {
                    const bool dark = i < length && qGray(top ? shot.pixel(i, edge) : shot.pixel(edge, i)) < 96;
                    if (dark) {
                        ++run;
                    } else if (run > 0) {
                        ++marks;
                        widest = std::max(widest, run);
                        run = 0;
                    }
                }
                EXPECT_GE(marks, 3);
                EXPECT_EQ(widest, 1);
            }
        });
    }
}

namespace {

// The widest line of one colour across a view as shown: the most neighbouring
// screen columns that each hold the colour over most of the view's height.
int WidestLine(const QImage& shot, QRgb colour)
{
    int widest = 0, run = 0;
    for (int x = 0; x < shot.width(); ++x) {
        int count = 0;
        for (int y = 0; y < shot.height(); ++y)
            count += (shot.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
        run = count * 5 >= shot.height() * 2 ? run + 1 : 0;
        widest = std::max(widest, run);
    }
    return widest;
}

}   // namespace

TEST(FineScreenViews, DialogPicturesAreDrawnAtTheScreensScale)
{
    // The pictures the dialogs draw for the screen (the characters of a font,
    // a page with its margins) are drawn with the screen's own pixels at any
    // desktop scale (150 % among them): a one-pixel line is one screen pixel
    // wide, not a picture's pixel enlarged to one or two of them.
    TempAppFolder folder(true);
    ScriptedResponder dialogs;
    TPlanForm form;
    ShowTiledChart(form, folder);
    struct Picture {
        const char* Name;
        const char* Command;
        QRgb Line;   // the colour of its one-pixel lines
    };
    const Picture pictures[] = {
        {"font characters", "Settings|Manage Symbols|Add Symbols", platform::toQRgb(0x000000)},
        {"page margins", "File|Set Page Margins", platform::toQRgb(0x808000)},
    };
    dialogs.AllowMessages();
    for (const Picture& picture : pictures) {
        SCOPED_TRACE(picture.Name);
        LookInWindow(form, dialogs, picture.Command, [&](QWidget& window) {
            QWidget* view = ChildOfClass(window, "PictureView");
            ASSERT_NE(view, nullptr);
            const QImage shot = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
            EXPECT_EQ(WidestLine(shot, picture.Line), 1) << "at a scale of " << view->devicePixelRatioF();
        });
    }
}
