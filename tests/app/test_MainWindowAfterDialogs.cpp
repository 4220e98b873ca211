// The main window keeps its size as a small chart arrives, and its size and
// place after each dialog it opened, whether the user closed it with OK, with
// Cancel or with Esc: a small chart leaves the window no larger than its
// controls, where any refit shows. A photograph shrunk to a chart nearly as
// wide as the screen gives the window its size as it arrives, under its
// conversion, and the window keeps it once the conversion is closed. An open
// given up leaves the window where it stood, at its size.
#include "app/ResizeImage.h"
#include "app/StitchForm.h"
#include "conversion/ThreadConversion.h"
#include "platform/Bitmap.h"
#include "platform/LongWork.h"
#include "platform/MemoryAccount.h"
#include "tests/app/WindowScripts.h"
#include "tests/support/HangGuard.h"
#include "tests/support/Photograph.h"
#include "tests/support/ScreenPixels.h"
#include "tests/support/ScriptedResponder.h"
#include "tests/support/SmallChart.h"
#include "tests/support/TempAppFolder.h"
#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>

namespace {

enum class Close { Escape, CancelButton, OKButton };

struct Round {
    const char* Command;
    Close How;
};

// Each dialog of the main window that leaves the chart as it was, closed each
// way a user closes it; the conversion three times over, as a user who
// looks at the proposal and leaves it.
const Round rounds[] = {
    {"Edit|Convert Picture to Thread Colours", Close::Escape},
    {"Edit|Convert Picture to Thread Colours", Close::Escape},
    {"Edit|Convert Picture to Thread Colours", Close::Escape},
    {"Edit|Convert Picture to Thread Colours", Close::CancelButton},
    {"Edit|Revert to Original Image", Close::Escape},
    {"Edit|Convert Picture to Thread Colours", Close::OKButton},
    {"Edit|Change Chart Image Size", Close::CancelButton},
    {"Edit|Change Chart Image Size", Close::Escape},
    {"Edit|Set Chart Symbols for This Chart Only", Close::CancelButton},
    {"Edit|Set Chart Symbols for This Chart Only", Close::OKButton},
    {"Settings|Fabric Colour|Select Fabric Colour", Close::CancelButton},
};

const char* Named(Close how)
{
    return how == Close::Escape ? "Esc" : how == Close::CancelButton ? "Cancel" : "OK";
}

// Where the window stands: in the screen's own pixels as the window manager
// framed it where there is one (at a desktop scaled by a fraction a pixel or
// two of growth hides in the toolkit's rounded points), else in points.
QRect Place(const QWidget& window)
{
    const ScreenPixels pixels = InScreenPixels(window);
    return pixels.Frame.isEmpty() ? window.geometry() : pixels.Frame;
}

// Lets the window manager answer until the window's place and size hold still.
void Settle(QWidget& window)
{
    const QDeadlineTimer guard(HangGuardMs);
    QRect last = Place(window);
    for (int still = 0; still < 6 && !guard.hasExpired();) {
        QTest::qWait(50);
        still = Place(window) == last ? still + 1 : 0;
        last = Place(window);
    }
}

QPushButton* ButtonNamed(QDialog& d, const QString& caption)
{
    for (QPushButton* b : d.findChildren<QPushButton*>()) {
        QString text = b->text();
        text.remove('&');
        if (b->isVisible() && b->isEnabled() && text.compare(caption, Qt::CaseInsensitive) == 0)
            return b;
    }
    return nullptr;
}

} // namespace

// A chart of five stitches by five arrives: a picture opened and converted,
// or a new one.
class MainWindowAfterDialogs : public ::testing::TestWithParam<bool> {};

TEST_P(MainWindowAfterDialogs, KeepsItsSizeAndPlaceAfterEachDialogClosedEitherWay)
{
    TempAppFolder folder{true};
    TPlanForm form;
    form.OpeningWizard = false;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ScriptedResponder dialogs;
    dialogs.AllowMessages();
    QStringList faults;
    Settle(form);
    const QRect empty = Place(form);
    if (GetParam()) {
        SmallChart(5, 5).Picture.Image().save(folder.file("small.png"));
        dialogs.OpenFile(folder.file("small.png"));
        ScriptConversionAccepted(dialogs);
        form.SystemDialogues = true;
        Choose(form, "File|Open Chart Image", faults);
        form.SystemDialogues = false;
    } else {
        ScriptNewImage(dialogs, "5", "5");
        Choose(form, "File|New", faults);
    }
    dialogs.DropUnused();
    ASSERT_EQ(form.ChartPicture().Width(), 5);
    Settle(form);
    const QRect before = Place(form);
    // A chart this small fits the window it arrives in: the window keeps the
    // size it showed at (one the screen held back, fitted with the frame
    // guessed before the desktop told its own, took the room that frame left
    // only as the chart came: a few pixels more).
    if (before.size() != empty.size())
        faults << QString("the main window %1x%2 became %3x%4 as the chart arrived")
                      .arg(empty.width())
                      .arg(empty.height())
                      .arg(before.width())
                      .arg(before.height());
    for (const Round& round : rounds) {
        // (A new chart has no original to go back to.)
        if (!GetParam() && QString(round.Command).contains("Revert"))
            continue;
        QString shown;
        dialogs.Modal([&](QDialog& d) {
            shown = d.windowTitle();
            Show(d);
            if (round.How == Close::Escape) {
                QTest::keyClick(&d, Qt::Key_Escape);
            } else if (QPushButton* button = ButtonNamed(d, round.How == Close::OKButton ? "OK" : "Cancel")) {
                QTest::mouseClick(button, Qt::LeftButton);
            } else {
                faults << d.windowTitle() + " shows no " + Named(round.How) + " button";
                d.reject();
            }
            return d.result();
        });
        Choose(form, round.Command, faults);
        dialogs.DropUnused();
        if (shown.isEmpty())
            faults << QString(round.Command) + " showed no dialog";
        Settle(form);
        if (const QRect now = Place(form); now != before)
            faults << QString("the main window %1x%2 at %3,%4 became %5x%6 at %7,%8 after %9 closed by %10")
                          .arg(before.width())
                          .arg(before.height())
                          .arg(before.x())
                          .arg(before.y())
                          .arg(now.width())
                          .arg(now.height())
                          .arg(now.x())
                          .arg(now.y())
                          .arg(round.Command, Named(round.How));
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
}

INSTANTIATE_TEST_SUITE_P(ChartArrives, MainWindowAfterDialogs, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Opened" : "New");
                         });

// A photograph over the question's limit, "Yes, It Is OK" to have it shrunk:
// the window grows for the picture as it arrives, with the conversion over
// it, and is left at that size and place whether the user closes the
// conversion with Esc (the picture kept as it is, its colours unknown) or
// with OK.
class MainWindowAfterALargePicture : public ::testing::TestWithParam<Close> {};

TEST_P(MainWindowAfterALargePicture, TakesItsSizeAsThePictureArrivesAndKeepsItAfterTheConversion)
{
    TempAppFolder folder{true};
    TPlanForm form;
    form.OpeningWizard = false;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    Settle(form);
    ScriptedResponder dialogs;
    dialogs.AllowMessages();
    ASSERT_TRUE(Photo(1400, 875).Image().save(folder.file("photograph.png")));
    dialogs.OpenFile(folder.file("photograph.png"));
    dialogs.Modal([](QDialog& d) {
        auto& large = dynamic_cast<TResizeImageForm&>(d);
        EXPECT_EQ(d.windowTitle(), "Large Image Loaded");
        Show(d);
        QTest::mouseClick(large.YesButton, Qt::LeftButton);
        return large.result();
    });
    QRect arrived;
    dialogs.Modal([&](QDialog& d) {
        auto& conversion = dynamic_cast<TThreadConversionForm&>(d);
        Show(d);
        Settle(form);
        arrived = Place(form);
        if (GetParam() == Close::Escape)
            QTest::keyClick(&d, Qt::Key_Escape);
        else
            QTest::mouseClick(conversion.OKButton, Qt::LeftButton);
        return d.result();
    });
    QStringList faults;
    form.SystemDialogues = true;
    Choose(form, "File|Open Chart Image", faults);
    form.SystemDialogues = false;
    dialogs.DropUnused();
    ASSERT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
    ASSERT_TRUE(arrived.isValid()) << "no conversion showed";
    Settle(form);
    const QRect now = Place(form);
    EXPECT_TRUE(now == arrived) << QString("the main window %1x%2 at %3,%4 as the picture arrived became %5x%6 at %7,%8 "
                                       "after its conversion closed by %9")
                                   .arg(arrived.width())
                                   .arg(arrived.height())
                                   .arg(arrived.x())
                                   .arg(arrived.y())
                                   .arg(now.width())
                                   .arg(now.height())
                                   .arg(now.x())
                                   .arg(now.y())
                                   .arg(Named(GetParam()))
                                   .toStdString();
}

INSTANTIATE_TEST_SUITE_P(ConversionClosed, MainWindowAfterALargePicture, ::testing::Values(Close::Escape, Close::OKButton),
                         [](const ::testing::TestParamInfo<Close>& info) { return std::string(Named(info.param)); });

// A picture opened in the empty window grows it as its chart arrives (the
// window shows every control beside the chart where the screen has room).
// Each road that gives the open up leaves the window empty where it stood, at
// the size it had: Cancel in the picture's reading or in its key's count, or
// the key refused its memory. Before, the window stayed as large as the
// screen, its boxes at its left and the blank miniature over their frame.
TEST(MainWindowGivenBack, StandsWhereItWasWhenAnOpenIsGivenUp)
{
    TempAppFolder folder{true};
    TPlanForm form;
    form.OpeningWizard = false;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ScriptedResponder dialogs;
    Settle(form);
    const QRect empty = Place(form);
    // Of a few colours no thread has, wider and higher than the window's boxes leave room for.
    platform::Bitmap picture(1200, 700);
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            picture.SetPixel(x, y, 0x102030 + ((x / 40 + y / 40) % 5) * 0x030507);
    ASSERT_TRUE(picture.Image().save(folder.file("wide.png")));
    platform::SetProgressShowAfter(0);
    QString cancelIn;
    platform::SetProgressHook([&](platform::ProgressWindow& window) {
        if (!cancelIn.isEmpty() && window.windowTitle() == cancelIn && window.CancelButton->isEnabled())
            QTest::mouseClick(window.CancelButton, Qt::LeftButton);
    });
    const auto usual = qScopeGuard([] {
        platform::SetProgressShowAfter(-1);
        platform::SetProgressHook(nullptr);
    });
    struct Road {
        const char* Name;
        // The progress window whose Cancel is pressed; none where the key is refused.
        const char* CancelIn;
    };
    const Road roads[] = {
        {"Cancel in the picture's reading", "Opening the Picture"},
        {"Cancel in the key's count", "Building the Key"},
        {"the key's memory refused", ""},
    };
    QStringList faults;
    for (const Road& road : roads) {
        cancelIn = road.CancelIn;
        dialogs.clear();
        dialogs.AllowMessages();
        dialogs.OpenFile(folder.file("wide.png"));
        dialogs.Modal([](QDialog&) { return int(platform::mrNo); });   // "No, I want a detailed conversion"
        // The conversion declined; where the key is refused, the system
        // refuses every allocation from then on.
        dialogs.Modal([&](QDialog&) {
            if (cancelIn.isEmpty())
                platform::RefuseAllocationAfter(1, -1);
            return int(platform::mrCancel);
        });
        form.SystemDialogues = true;
        Choose(form, "File|Open Chart Image", faults);
        form.SystemDialogues = false;
        platform::RefuseAllocationAfter(0);
        dialogs.DropUnused();
        if (form.HasChart()) {
            faults << QString(road.Name) + ": the picture was kept" +
                          (dialogs.messages().empty() ? QString() : ": " + dialogs.messages().back().Text);
            break;
        }
        Settle(form);
        // (On a desktop scaled to 200 % or by a fraction, a place in the
        // screen's own pixels the toolkit's points cannot name is given
        // back to the pixel its points name.)
        const int slack = int(std::ceil(form.devicePixelRatioF())) - 1;
        const QRect now = Place(form);
        const auto off = [slack](int a, int b) { return std::abs(a - b) > slack; };
        if (off(now.x(), empty.x()) || off(now.y(), empty.y()) || off(now.width(), empty.width()) ||
            off(now.height(), empty.height()))
            faults << QString("%1: the empty main window %2x%3 at %4,%5 stands %6x%7 at %8,%9")
                          .arg(road.Name)
                          .arg(empty.width())
                          .arg(empty.height())
                          .arg(empty.x())
                          .arg(empty.y())
                          .arg(now.width())
                          .arg(now.height())
                          .arg(now.x())
                          .arg(now.y());
        // No miniature nor size of a chart that is not there.
        if (!form.ChartMiniatureBox->Picture.Empty())
            faults << QString(road.Name) + ": a miniature shows in the empty window";
        if (!form.FinishedHeightLabel->text().isEmpty())
            faults << QString(road.Name) + ": the empty window shows a finished size, " + form.FinishedHeightLabel->text();
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
}
