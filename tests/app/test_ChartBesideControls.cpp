// The main window's controls stand beside the chart picture, never over it,
// at every moment the user sees the window: also while a message about the
// chart is up before the window has been laid out for it.
#include "tests/support/ScriptedResponder.h"
#include "tests/support/TempAppFolder.h"
#include "tests/support/WidgetInput.h"
#include "app/StitchForm.h"
#include "platform/Colour.h"
#include "platform/ColourBudget.h"
#include "platform/MemoryAccount.h"
#include "tests/support/HangGuard.h"
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>

namespace test_ChartBesideControls {

// A picture of `width` x `height` stitches, every one of another colour, none
// grey; its first stitches are threads of the range, so that the picture is
// taken as a chart without a conversion offered as it opens.
platform::Bitmap ManyColours(int width, int height, const std::vector<DMCColourData>& threads, QSet<QRgb>& colours)
{
    platform::Bitmap picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int i = y * width + x;
            const QRgb colour = qRgb(i & 0xFF, (i >> 8) & 0xFF, 0x30 + (i >> 16) * 0x50);
            picture.SetPixel(x, y, platform::toColourValue(colour));
            colours.insert(colour);
        }
    for (int x = 0; x < 4; ++x)
        picture.SetPixel(x, 0, threads.at(size_t(x)).Colour);
    return picture;
}

bool Grey(QRgb c)
{
    const int high = std::max({qRed(c), qGreen(c), qBlue(c)}), low = std::min({qRed(c), qGreen(c), qBlue(c)});
    return high - low < 40;
}

// Calls `look` as each message box comes up, before it is answered.
class LookingResponder : public ScriptedResponder {
public:
    std::function<void(const QString& caption)> look;
    int MessageBox(const QString& text, const QString& caption, unsigned flags) override
    {
        if (look)
            look(caption);
        return ScriptedResponder::MessageBox(text, caption, flags);
    }
};

TEST(ChartBesideControls, ControlsShowClearOfTheChartWhileItsColoursMergedAreTold)
{
    TempAppFolder folder(true);
    LookingResponder dialogs;
    dialogs.AllowMessages();
    TPlanForm form;
    form.OpeningWizard = false;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, HangGuardMs));
    QSet<QRgb> chartColours;
    const QString path = folder.file("many.png");
    ManyColours(500, 300, form.Catalogue.RangeThreads, chartColours).Image().save(path);
    // Other pictures alive hold nearly all the picture budget: the chart's
    // colours are merged as its key is built, and the user is told so.
    const platform::MemoryMeter heldBeside{[] { return platform::PictureMemoryBudget - (int64_t(24) << 20); }};

    bool looked = false;
    dialogs.look = [&](const QString& caption) {
        if (caption != "Too Many Colours" || looked)
            return;
        looked = true;
        // What the user sees while the message is up: the window drawn as it stands.
        QCoreApplication::processEvents();
        QScreen* screen = form.screen();
        const QImage shot = screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(shot.isNull()) << "the screen cannot be looked at";
        const double ratio = double(shot.width()) / screen->geometry().width();
        const QRect view(form.centralWidget()->mapToGlobal(QPoint(0, 0)), form.centralWidget()->size());
        for (QGroupBox* group : {form.ImageInformationGroup, form.PictureInformationGroup, form.ChartInformationGroup}) {
            SCOPED_TRACE(group->title().toStdString());
            const QRect shown = QRect(group->mapToGlobal(QPoint(0, 0)), group->size()) & view;
            ASSERT_FALSE(shown.isEmpty()) << "the controls are out of sight";
            const QRect pixels(QPoint(int(std::ceil((shown.left() - screen->geometry().left()) * ratio)),
                                      int(std::ceil((shown.top() - screen->geometry().top()) * ratio))),
                               QPoint(int((shown.right() - screen->geometry().left()) * ratio),
                                      int((shown.bottom() - screen->geometry().top()) * ratio)));
            int64_t chart = 0, all = 0;
            for (int y = std::max(pixels.top(), 0); y <= std::min(pixels.bottom(), shot.height() - 1); ++y)
                for (int x = std::max(pixels.left(), 0); x <= std::min(pixels.right(), shot.width() - 1); ++x) {
                    const QRgb c = shot.pixel(x, y) | 0xFF000000;
                    ++all;
                    chart += !Grey(c) && chartColours.contains(c);
                }
            ASSERT_GT(all, 0);
            // A stray pixel of a control may be of a chart colour; the chart
            // showing through the controls is thousands of them.
            EXPECT_LT(chart * 100, all) << chart << " of " << all << " pixels are the chart's";
        }
    };
    form.SystemDialogues = true;
    dialogs.OpenFile(path);
    dialogs.Modal([](QDialog&) { return int(platform::mrCancel); });   // the conversion offered for its colours
    MenuCommand(form, "File|Open Chart Image")->trigger();
    EXPECT_TRUE(looked) << "no message told of the colours merged";
    dialogs.DropUnused();
}

}   // namespace test_ChartBesideControls
