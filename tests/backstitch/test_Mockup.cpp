// The mock-up window driven headless: preparing, the settings commands and
// their menus, zoom, pan and wheel, the fabric picture, save, copy, exit.
#include "tests/support/ScriptedResponder.h"
#include "tests/support/TestMetafile.h"
#include "backstitch/Mockup.h"
#include "platform/Clipboard.h"
#include "platform/Shell.h"
#include "tests/support/HangGuard.h"
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace test_Mockup {

namespace {

// Colours keep red in the lowest byte, so 0x0000C8 is red 200, and Cream is red 255, green 240,
// blue 208.
constexpr int32_t White = 0xFFFFFF;
constexpr int32_t Red = 0x0000C8;
constexpr int32_t Cream = 0xD0F0FF;

// Each test starts from a chart of 10 x 8 stitches, bare but for one, and a fixed display size.
// SetUp leaves the window unprepared, so a test can still change the chart, the record or the
// fabric picture before it calls PrepareMockup.
class MockupFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The wheel counters are static and would carry over from an earlier test. An odd count
        // left behind would make the first notch zoom instead of the second.
        TMockupForm::WheelUpCount = 0;
        TMockupForm::WheelDownCount = 0;
        form.resize(400, 300);
        // The view takes its size from this display: 400 x 260 at zoom 1 and 200 wide at zoom 2.
        form.MockupDisplay->resize(400, 260);
        platform::Bitmap chart(10, 8);
        chart.Fill(Cream);   // bare fabric but one stitch
        chart.SetPixel(3, 2, Red);
        form.ChartPicture = chart;
        // The back stitch runs diagonally from hole (0, 0) to hole (5, 5) with two threads. At six
        // pixels a stitch it stays in the top-left 30 x 30 pixels or so, and tests that probe bare
        // fabric keep clear of it.
        form.BackStitches.push_back({0, 0, 5, 5, 0, Red, 2, 0});
        form.Stitching.FabricColour = Cream;
        form.Stitching.FabricType = 1;
        form.Stitching.FabricCount = 14;
        form.Stitching.DisplayStyle = 2;
        form.Stitching.FabricUnstitched = true;
        form.Stitching.ThreadWidth = 0.5;
    }

    // The items of a list menu that are ticked, by their Tag.
    static std::vector<int> Ticked(QMenu* menu)
    {
        // Tags come in menu order. Comparing the result with a list of one value therefore also
        // proves that no second item is ticked.
        std::vector<int> tags;
        for (QAction* a : menu->actions())
            if (a->isChecked())
                tags.push_back(a->data().toInt());
        return tags;
    }

    QTemporaryDir dir;
    ScriptedResponder dialogs;
    // Declared last, so it is built after the responder and destroyed before it. The scripted
    // dialogs are in place for the window's whole life.
    TMockupForm form{nullptr};
};

} // namespace

TEST_F(MockupFormTest, CreatedWithTheWindowsDefaults)
{
    // A window of its own, because SetUp has already altered the fixture's one. PrepareMockup is
    // not called, so these are the values the constructor leaves.
    TMockupForm fresh(nullptr);
    EXPECT_EQ(fresh.windowTitle(), "Full Size Mock-up Preview");
    EXPECT_EQ(fresh.StatusText(), " Zoom = 100%");
    EXPECT_EQ(fresh.PixelsPerInch, 96);
    EXPECT_EQ(fresh.FabricColour, White);
    EXPECT_EQ(fresh.FabricCount, 28);
    EXPECT_EQ(fresh.DisplayStyle, 2);
    EXPECT_TRUE(fresh.StitchBackground);
    EXPECT_EQ(fresh.CellSize, 1);
    EXPECT_EQ(fresh.Zoom, 1);
    EXPECT_FALSE(fresh.FabricImage1->isVisible());
    EXPECT_TRUE(fresh.windowState() & Qt::WindowMaximized);
}

TEST_F(MockupFormTest, PrepareRendersAndDrawsTheView)
{
    form.PrepareMockup();
    // 96 pixels per inch / 14 stitches per inch is 6 after truncation, which makes the 10 x 8
    // chart 60 x 48 pixels.
    EXPECT_EQ(form.CellSize, 6);
    EXPECT_EQ(form.MockupPicture.Width(), 60);
    EXPECT_EQ(form.MockupPicture.Height(), 48);
    // The view: the picture at its top-left, bare fabric colour around it.
    EXPECT_EQ(form.ViewPicture.Width(), 400);
    EXPECT_EQ(form.ViewPicture.Height(), 260);
    // Pixel (21, 15) lies in stitch (21 / 6, 15 / 6) = (3, 2), the red one, so a view that showed
    // bare fabric here would fail.
    EXPECT_EQ(form.ViewPicture.Pixel(21, 15), form.MockupPicture.Pixel(21, 15));
    EXPECT_EQ(form.ViewPicture.Pixel(200, 200), Cream);

    // Pan and zoom only move the finished picture.
    form.MockupDisplayMouseDown(10, 10);
    form.MockupDisplayMouseMove(30, 50);
    form.MockupDisplayMouseUp();
    form.MockupDisplayMouseMove(100, 100);   // not dragging any more
    // The pan is the distance dragged since the button went down: 30 - 10 = 20 across and 50 - 10
    // = 40 down.
    EXPECT_EQ(form.PanX, 20);
    EXPECT_EQ(form.PanY, 40);
    form.ZoomIn1Click();
    EXPECT_EQ(form.ViewPicture.Width(), 200);
    // The pan is kept in display pixels and divided by the zoom for the view: 20 / 2 = 10 and 40 /
    // 2 = 20. Pixel (5, 5) lies outside the moved picture and shows bare fabric.
    EXPECT_EQ(form.ViewPicture.Pixel(10 + 21, 20 + 15), form.MockupPicture.Pixel(21, 15));
    EXPECT_EQ(form.ViewPicture.Pixel(5, 5), Cream);

    // Zoom and pan survive a change of settings; only Zoom 1:1 resets the pan.
    form.FabricCountClick(28);
    EXPECT_EQ(form.CellSize, 3);
    EXPECT_EQ(form.Zoom, 2);
    EXPECT_EQ(form.PanX, 20);
    form.Zoom111Click();
    EXPECT_EQ(form.Zoom, 1);
    EXPECT_EQ(form.PanX, 0);
    EXPECT_EQ(form.PanY, 0);
    EXPECT_EQ(form.StatusText(), " Zoom = 100%");
}

TEST_F(MockupFormTest, ZoomStaysWithinOneToThirtyAndTheWheelActsOnEverySecondNotch)
{
    form.PrepareMockup();
    // From 1 it takes 29 steps to reach 30, so 35 clicks push against the limit. The same number
    // down again pushes against 1.
    for (int i = 0; i < 35; ++i)
        form.ZoomIn1Click();
    EXPECT_EQ(form.Zoom, 30);
    EXPECT_EQ(form.StatusText(), " Zoom = 3000%");
    for (int i = 0; i < 35; ++i)
        form.ZoomOut1Click();
    EXPECT_EQ(form.Zoom, 1);
    EXPECT_EQ(form.StatusText(), " Zoom = 100%");

    form.FormMouseWheelDown();
    EXPECT_EQ(form.Zoom, 1);
    form.FormMouseWheelDown();   // a notch down zooms in
    EXPECT_EQ(form.Zoom, 2);
    form.FormMouseWheelUp();
    form.FormMouseWheelUp();     // a notch up zooms out
    EXPECT_EQ(form.Zoom, 1);
    // The counters outlive the window.
    form.FormMouseWheelDown();
    TMockupForm other(nullptr);
    // The first notch for this window but the fourth downward one since SetUp, so the shared count
    // is even and the zoom moves at once.
    other.FormMouseWheelDown();
    EXPECT_EQ(other.Zoom, 2);
}

TEST_F(MockupFormTest, SettingsCommandsRenderAgainAndTheirMenusTickTheValue)
{
    form.PrepareMockup();
    form.Square1Click(4);
    EXPECT_EQ(form.DisplayStyle, 4);
    EXPECT_EQ(form.ShadeFactor, 6);
    // The ticks are brought up to date by the menu's own handler, so it has to run before Ticked
    // reads them.
    form.DisplayStyle1Click();
    EXPECT_EQ(Ticked(form.DisplayStyle1), std::vector<int>{4});
    // Fabric type and stitch style only apply to the stitch display.
    form.EditMenuPopup();
    EXPECT_FALSE(form.FabricStyle1->menuAction()->isEnabled());
    EXPECT_FALSE(form.StitchStyle1->menuAction()->isEnabled());

    // Choosing a stitch style switches to the stitch display.
    form.CrossStitch1Click(1);
    // The display style was 4 before this command, so the change to 2 comes from choosing the
    // stitch style.
    EXPECT_EQ(form.DisplayStyle, 2);
    EXPECT_EQ(form.StitchType, 1);
    form.EditMenuPopup();
    EXPECT_TRUE(form.FabricStyle1->menuAction()->isEnabled());
    form.StitchStyle1Click();
    EXPECT_EQ(Ticked(form.StitchStyle1), std::vector<int>{1});

    form.Fabric1Click(3);
    form.FabricStyle1Click();
    EXPECT_EQ(Ticked(form.FabricStyle1), std::vector<int>{3});
    form.FabricCountClick(32);
    EXPECT_EQ(form.CellSize, 3);   // 96 / 32
    form.StitchCount1Click();
    EXPECT_EQ(Ticked(form.StitchCount1), std::vector<int>{32});
    form.ThreadsUsedClick(5);
    form.ThreadsUsed1Click();
    EXPECT_EQ(Ticked(form.ThreadsUsed1), std::vector<int>{5});
    form.HolesSkippedClick(1);
    EXPECT_EQ(form.MockupPicture.Width(), 60);   // 10 stitches x 3 x 2
    form.NumberofHolesSkipped1Click();
    EXPECT_EQ(Ticked(form.NumberofHolesSkipped1), std::vector<int>{1});
    form.StitchBackground1Click();
    form.EditMenuPopup();
    EXPECT_TRUE(form.StitchBackground1->isChecked());
}

// A fabric count whose mock-up would be too large is refused with the reason,
// and the window keeps showing the mock-up it had.
TEST_F(MockupFormTest, ACountWhoseMockupIsTooLargeKeepsTheMockupShown)
{
    platform::Bitmap chart(3000, 1200);
    chart.Fill(Cream);
    form.ChartPicture = chart;
    form.BackStitches.clear();
    form.Stitching.FabricCount = 40;
    form.PrepareMockup();
    const int shownWidth = form.MockupPicture.Width();
    // Guards the later comparison of widths, which two empty pictures would also pass.
    ASSERT_GT(shownWidth, 0);
    QAction* coarsest = nullptr;
    // The smallest count has the fewest stitches per inch, hence the most pixels per stitch and
    // the largest picture the menu can ask for.
    for (QAction* item : form.StitchCount1->actions())
        if (!coarsest || item->data().toInt() < coarsest->data().toInt())
            coarsest = item;
    ASSERT_NE(coarsest, nullptr);
    dialogs.AllowMessages();
    coarsest->trigger();
    const auto shown = dialogs.messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].Text.startsWith("A mock-up of ")) << shown[0].Text.toStdString();
    EXPECT_TRUE(shown[0].Text.contains("is too large")) << shown[0].Text.toStdString();
    EXPECT_EQ(form.MockupPicture.Width(), shownWidth);
    // The count the mock-up shows is still the one ticked and the one kept.
    emit form.StitchCount1->aboutToShow();
    for (QAction* item : form.StitchCount1->actions())
        EXPECT_EQ(item->isChecked(), item->data().toInt() == 40) << item->text().toStdString();
    // Keeping the settings writes the window's count back to the record. A refused count still
    // held by the window would replace the 40 here.
    form.ExitKeepSettings1Click();
    EXPECT_EQ(form.Stitching.FabricCount, 40);
}

TEST_F(MockupFormTest, ExitKeepsNothingAndExitKeepSettingsWritesTheSevenSettings)
{
    form.PrepareMockup();
    form.Square1Click(3);
    form.FabricCountClick(18);
    form.ThreadsUsedClick(4);
    form.HolesSkippedClick(1);
    form.StitchBackground1Click();
    // Choosing a fabric leaves the display style alone, unlike choosing a stitch style:
    // DisplayStyle is still 3 when the settings are kept below.
    form.Fabric1Click(2);
    const stitchingdata before = form.Stitching;
    // The script stands in for the user while the dialog is modal: it gets the dialog, runs the
    // command and hands back the result that ShowModal then reports.
    dialogs.Modal([](QDialog& d) {
        static_cast<TMockupForm&>(d).Exit1Click();
        return d.result();
    });
    EXPECT_EQ(platform::ShowModal(form), platform::mrCancel);
    EXPECT_EQ(form.Stitching, before);

    dialogs.Modal([](QDialog& d) {
        static_cast<TMockupForm&>(d).ExitKeepSettings1Click();
        return d.result();
    });
    // The same window is shown a second time. Exit left the record alone but did not discard the
    // window's own choices, so they can still be kept now.
    EXPECT_EQ(platform::ShowModal(form), platform::mrOk);
    EXPECT_EQ(form.Stitching.DisplayStyle, 3);
    EXPECT_EQ(form.Stitching.FabricCount, 18);
    EXPECT_EQ(form.Stitching.Strands, 4);
    EXPECT_EQ(form.Stitching.HolesSkipped, 1);
    EXPECT_TRUE(form.Stitching.StitchBackground);
    EXPECT_EQ(form.Stitching.FabricType, 2);
    // No command in this test chose a stitch style, so the value written is the one taken over
    // from the record.
    EXPECT_EQ(form.Stitching.StitchType, 0);
    // The fabric colour, the unstitched fabric and the thread width are not touched.
    EXPECT_EQ(form.Stitching.FabricColour, Cream);
    EXPECT_TRUE(form.Stitching.FabricUnstitched);
    EXPECT_EQ(form.Stitching.ThreadWidth, 0.5);
}

TEST_F(MockupFormTest, AGivenFabricPictureIsTheStartingFabric)
{
    // Set before PrepareMockup, which then starts on type 4 although the record asks for type 1.
    form.FabricPicture = platform::Bitmap(500, 500);
    form.FabricPicture.Fill(0x123456);
    form.PrepareMockup();
    EXPECT_EQ(form.FabricType, 4);
    EXPECT_TRUE(form.FabricImage1->isVisible());
    form.FabricStyle1Click();
    EXPECT_EQ(Ticked(form.FabricStyle1), std::vector<int>{4});
    // Pixel (50, 5) is in cell (8, 0), which has neither the red stitch nor the back stitch, so
    // the fabric shows through.
    EXPECT_EQ(form.MockupPicture.Pixel(50, 5), 0x123456);
}

TEST_F(MockupFormTest, OpeningAFabricPicture)
{
    const QString good = dir.filePath("canvas.bmp");
    platform::Bitmap picture(100, 100);
    picture.Fill(0x345678);
    picture.SaveToFile(good);
    // The name has a picture's extension but the content is plain text, so the load fails on
    // decoding and not on the file type.
    const QString damaged = dir.filePath("damaged.jpg");
    {
        QFile f(damaged);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("no picture here");
    }
    form.PrepareMockup();

    dialogs.OpenFile(good);
    form.OpenFabricPicture1Click();
    EXPECT_EQ(form.FabricType, 4);
    // The path goes into the record as soon as the picture loads, without waiting for the settings
    // to be kept on exit.
    EXPECT_EQ(form.Stitching.FabricPictureFile, good.toStdString());
    EXPECT_TRUE(form.FabricImage1->isVisible());
    EXPECT_EQ(form.MockupPicture.Pixel(50, 5), 0x345678);

    // A failed load hides "Fabric Image" though the earlier picture is still
    // shown, and says why the picture was refused.
    dialogs.OpenFile(damaged).Answer(platform::IDCANCEL);
    form.OpenFabricPicture1Click();
    // One message in total, so the successful load before it showed none.
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(dialogs.messages()[0].Text.startsWith("Sorry, Background Fabric Picture not loaded.\n\n"));
    // Checks that some reason follows the fixed opening without tying the test to its wording.
    EXPECT_GT(dialogs.messages()[0].Text.size(), QString("Sorry, Background Fabric Picture not loaded.\n\n").size());
    EXPECT_EQ(dialogs.messages()[0].Caption, "Error");
    EXPECT_EQ(dialogs.messages()[0].Flags, platform::MB_ICONERROR | platform::MB_OKCANCEL);
    EXPECT_FALSE(form.FabricImage1->isVisible());
    EXPECT_EQ(form.FabricType, 4);
    EXPECT_EQ(form.FabricPicture.Width(), 100);

    // Cancelling the dialog changes nothing.
    dialogs.OpenFile("");
    form.OpenFabricPicture1Click();

    // A Windows metafile, chosen from the menu.
    dialogs.OpenFile(WriteTestMetafile(dir.filePath("linen.wmf")));
    // Triggering the action, where the calls above went straight to the handler, also proves that
    // the menu item is connected to it.
    form.OpenFabricPicture1->trigger();
    EXPECT_TRUE(form.FabricImage1->isVisible());
    EXPECT_EQ(form.FabricPicture.Width(), 200);
    EXPECT_EQ(form.FabricPicture.Pixel(30, 30), TestMetafileRed);
}

TEST_F(MockupFormTest, SaveCopyAndHelp)
{
    form.PrepareMockup();
    const QString path = dir.filePath("mockup.bmp");
    dialogs.SaveFile(path);
    form.SaveMockup1Click();
    platform::Bitmap saved;
    saved.LoadFromFile(path);
    // A bitmap file loses nothing, so the picture read back can be compared pixel for pixel.
    EXPECT_TRUE(saved == form.MockupPicture);
    EXPECT_EQ(dialogs.shown().back().Text, "Save Mockup As...");

    form.Copy1Click();
    platform::Bitmap copied;
    ASSERT_TRUE(platform::ClipboardGetBitmap(copied));
    EXPECT_TRUE(copied == form.MockupPicture);

    QString opened;
    // The hook catches the address instead of opening it. It holds a reference to a local
    // variable, so it has to be removed before the test ends.
    platform::SetOpenDocumentHook([&opened](const QString& url) {
        opened = url;
        return true;
    });
    form.HelpContentsClick();
    platform::SetOpenDocumentHook(nullptr);
    EXPECT_TRUE(opened.endsWith("help/mockup.html#start")) << opened.toStdString();
}

// Escape closes the window as Exit does, also after a command was chosen
// from its menus by the keys (the menu bar then holds the keys' focus).
TEST_F(MockupFormTest, EscapeClosesTheWindowAsExitDoes)
{
    form.PrepareMockup();
    for (const bool menuFirst : {false, true}) {
        SCOPED_TRACE(menuFirst ? "after a command from the View menu" : "at once");
        // Rejected is 0, which is also a dialog's initial result and what the first round leaves.
        // Starting from -1 proves that this Escape set it.
        form.setResult(-1);
        form.show();
        form.activateWindow();
        // Keys are sent to the focus widget, which is dependable only once the window is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form, HangGuardMs));
        const auto key = [&](Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
            // Picks the receiver as a real keyboard would: an open menu first, then the widget
            // with the focus, then the window itself.
            QWidget* at = QApplication::activePopupWidget() ? QApplication::activePopupWidget()
                          : QApplication::focusWidget()      ? QApplication::focusWidget()
                                                             : &form;
            QTest::keyClick(at, k, modifiers);
        };
        if (menuFirst) {
            const int zoom = form.Zoom;
            key(Qt::Key_V, Qt::AltModifier);
            ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, HangGuardMs));
            key(Qt::Key_Return);   // Zoom In
            ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, HangGuardMs));
            // Shows that the menu command really ran, since otherwise the Escape below would not
            // be tested after one.
            EXPECT_NE(form.Zoom, zoom);
        }
        key(Qt::Key_Escape);
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.result(), QDialog::Rejected);
        form.hide();
    }
}

}   // namespace test_Mockup
