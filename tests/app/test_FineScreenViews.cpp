// On a screen of device pixel ratio 2 the program's pictures of the chart
// are drawn at the screen's own resolution: grid lines, symbol strokes and
// stitches show their one-pixel detail instead of an enlarged picture.
#include "tests/support/ScriptedResponder.h"
#include "tests/support/TempAppFolder.h"
#include "app/StitchForm.h"
#include "backstitch/Mockup.h"
#include "platform/Dialogs.h"
#include "symbols/SymbolStripView.h"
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

namespace {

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

QAction* MenuCommand(QMainWindow& window, const QString& path)
{
    QList<QAction*> actions = window.menuBar()->actions();
    QAction* found = nullptr;
    for (const QString& step : path.split('|')) {
        found = nullptr;
        for (QAction* a : actions)
            if (QString(a->text()).remove('&') == step)
                found = a;
        if (!found)
            return nullptr;
        if (QMenu* menu = found->menu()) {
            emit menu->aboutToShow();
            actions = menu->actions();
        }
    }
    return found;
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
    platform::Bitmap picture(40, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            picture.SetPixel(x, y, threads.at(size_t((x / 5 + y / 6) * 11) % threads.size()).Colour);
    picture.Image().save(folder.file("roses.png"));
    form.OpenChartImageFileName = folder.file("roses.png");
    form.OpenChartImage();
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
    form.OpeningWizard = false;
    form.show();
    QCoreApplication::processEvents();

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
    for (const View& view : views) {
        SCOPED_TRACE(view.Name);
        bool looked = false;
        auto look = [&](QWidget& window) {
            window.show();
            QCoreApplication::processEvents();
            QWidget* shown = view.Find(window);
            ASSERT_NE(shown, nullptr);
            looked = true;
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
        if (!view.Command) {
            look(form);
            continue;
        }
        auto lookAndClose = [&](QDialog& window) {
            look(window);
            window.hide();
            return int(platform::mrCancel);
        };
        if (view.Button)
            dialogs.Modal([&](QDialog& window) {
                dialogs.Modal(lookAndClose);
                for (QPushButton* button : window.findChildren<QPushButton*>())
                    if (QString(button->text()).remove('&') == view.Button)
                        button->click();
                return int(platform::mrCancel);
            });
        else
            dialogs.Modal(lookAndClose);
        dialogs.AllowMessages();
        QAction* command = MenuCommand(form, view.Command);
        ASSERT_NE(command, nullptr);
        command->trigger();
        EXPECT_TRUE(looked);
    }
}
