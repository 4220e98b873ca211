// The window over the high-resolution picture driven headless: coordinates,
// the layer controls, chains of stitches, deleting, recolouring, restoring,
// picking, pixel edits and Escape; and the restore dialog on its own.
#include "tests/backstitch/BackStitchTestSupport.h"
#include "tests/support/DesktopFont.h"
#include "tests/support/ScriptedResponder.h"
#include "tests/support/TempAppFolder.h"
#include "tests/support/WidgetInput.h"
#include "backstitch/PaletteList.h"
#include "backstitch/RestoreStitches.h"
#include "platform/StatusPanels.h"
#include "backstitch/StitchSurface.h"
#include "backstitch/Transparency.h"
#include "platform/UpDown.h"
#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include "threads/ThreadColourDelegate.h"
#include <QApplication>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace test_TransparencyForm {

namespace {

constexpr int32_t White = 0xFFFFFF, Red = 0x0000FF, Blue = 0xFF0000, Green = 0x00FF00;

class TransparencyFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<TTransparencyForm>();
        // A 12 x 8 chart over a 240 x 160 picture at 10 picture pixels per stitch, nudged by (20, 0).
        form->ChartPicture = platform::Bitmap(12, 8);
        form->ChartPicture.SetPixel(3, 2, Red);
        form->HighResPicture = platform::Bitmap(240, 160);
        form->HighResPicture.Fill(Blue);
        form->NudgeX = 20;
        form->NudgeY = 0;
        form->ChartScale = 10;
        form->FullPalette = {{"White", White, false, 0}, {"Red", Red, false, 0}, {"Green", Green, false, 0}};
        form->FillFullPalette();
        form->CurrentPalette = {{"White", White, false, 0}, {"Red", Red, false, 0}};
        form->FillCurrentPalette();
        form->Fabric.Colour = White;
        form->CurrentColour = 1;
        form->SyncTransparencyControls();
        form->ComposeTransparencyView();
    }

    // A click at a surface pixel: the pointer moves there, then clicks.
    void Click(int x, int y)
    {
        form->CompositeViewMouseMove(x, y);
        form->CompositeViewClick();
    }
    // The surface pixel of a chart point.
    void ClickChart(double x, double y) { Click(int(x * 10 + 20), int(y * 10)); }

    TempAppFolder folder;
    ScriptedResponder dialogs;
    std::unique_ptr<TTransparencyForm> form;
};

} // namespace

TEST_F(TransparencyFormTest, CoordinatesAndThePointerPosition)
{
    const auto p = form->ScreenToChart(20 + 33, 17);
    EXPECT_DOUBLE_EQ(p.X, 3.25);   // 3.3 to the nearest quarter
    EXPECT_DOUBLE_EQ(p.Y, 1.75);
    EXPECT_TRUE(p.Inside);
    EXPECT_EQ(form->ChartToScreen(3.25, 1.75), QPoint(52, 17));
    form->CompositeViewMouseMove(20 + 120, 40);   // on the right edge: inside
    EXPECT_EQ(form->StatusBar->Text(1), " X = 12.00");
    form->CompositeViewMouseMove(10, 40);
    EXPECT_EQ(form->StatusBar->Text(1), " X = ---");
    // The layer shows through: chart pixel (3, 2) over the picture at (50..59, 20..29).
    EXPECT_NE(form->CompositePicture.Pixel(55, 25), Blue);
    form->TransparencySlider->setValue(0);
    EXPECT_EQ(form->CompositePicture.Pixel(55, 25), Blue);
}

TEST_F(TransparencyFormTest, ScaleAndNudgeControls)
{
    // The "0" of "0.5" is kept while it is typed; a scale below the least,
    // once complete, is shown as the least.
    TypeInto(form->ChartScaleEdit, "0.5");
    EXPECT_EQ(form->ChartScaleEdit->text(), "0.5");
    EXPECT_DOUBLE_EQ(form->ChartScale, 0.5);
    TypeInto(form->ChartScaleEdit, "0");
    EXPECT_DOUBLE_EQ(form->ChartScale, 0.01);
    EXPECT_EQ(form->ChartScaleEdit->text(), "0");
    QTest::keyClick(form->ChartScaleEdit, Qt::Key_Return);
    EXPECT_EQ(form->ChartScaleEdit->text(), "0.01");
    form->ChartScaleEdit->setText("");
    EXPECT_DOUBLE_EQ(form->ChartScale, 1.0);
    form->ChartScaleEdit->setText("1.3");
    EXPECT_DOUBLE_EQ(form->ChartScale, 1.3);
    form->ChartScaleEdit->setText("abc");   // not a number: the scale stays
    EXPECT_DOUBLE_EQ(form->ChartScale, 1.3);
    form->ChartScaleSpin->Click(1);   // the arrows step from the scale shown
    EXPECT_DOUBLE_EQ(form->ChartScale, 1.35);
    EXPECT_EQ(form->ChartScaleEdit->text(), "1.35");
    // The Up and Down keys in the field step the arrows from the scale typed,
    // never back to where the arrows last stood.
    const struct {
        const char* Typed;
        Qt::Key Key;
        int Presses;
        double Scale;
    } steps[] = {{"2.5", Qt::Key_Up, 1, 2.55}, {"1.3", Qt::Key_Down, 2, 1.2}, {"1.33", Qt::Key_Up, 1, 1.4},
                 {"60", Qt::Key_Up, 1, 60.05}, {"0.01", Qt::Key_Up, 1, 0.05}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.Typed);
        TypeInto(form->ChartScaleEdit, step.Typed);
        QTest::keyClick(form->ChartScaleEdit, Qt::Key_Return);
        for (int i = 0; i < step.Presses; ++i)
            QTest::keyClick(form->ChartScaleEdit, step.Key);
        EXPECT_NEAR(form->ChartScale, step.Scale, 1e-9);
    }
    TypeInto(form->ChartScaleEdit, "1.1");
    QTest::keyClick(form->ChartScaleEdit, Qt::Key_Down);
    QTest::keyClick(form->ChartScaleEdit, Qt::Key_Down);
    EXPECT_DOUBLE_EQ(form->ChartScale, 1.0);
    for (int i = 0; i < 30; ++i)
        form->ChartScaleSpin->Click(-1);
    EXPECT_GT(form->ChartScale, 0);

    form->ViewScaleEdit->setText("25");
    EXPECT_EQ(form->ViewScale, 20);
    EXPECT_EQ(form->ViewScaleEdit->text(), "20");
    form->ViewScaleEdit->setText("0");
    EXPECT_EQ(form->ViewScaleEdit->text(), "20");
    EXPECT_EQ(form->ViewScale, 20);

    form->NudgeRightClick();
    EXPECT_EQ(form->NudgeX, 30);
    form->NudgeUpClick();
    EXPECT_EQ(form->NudgeY, -10);   // up: y grows downwards

    form->FixButtonClick();
    EXPECT_EQ(form->FixButton->text(), "Enable");
    EXPECT_FALSE(form->ChartScaleEdit->isEnabled());
    EXPECT_TRUE(form->ViewScaleEdit->isEnabled());
    form->FixButtonClick();
    EXPECT_EQ(form->FixButton->text(), "Disable");

    form->ShowFabric1Click();
    EXPECT_FALSE(form->TransparencySlider->isEnabled());
}

TEST_F(TransparencyFormTest, ANudgeHandedInOutsideTheRangeIsUsedUntilTheNextChange)
{
    form->NudgeX = 1500;
    form->SyncTransparencyControls();
    form->ComposeTransparencyView();
    EXPECT_EQ(form->NudgeX, 1500);
    form->NudgeLeftClick();
    EXPECT_EQ(form->NudgeX, 1000);
}

TEST_F(TransparencyFormTest, ChainsOfStitches)
{
    form->AddStitchesButtonClick();
    EXPECT_EQ(form->AddStitchesButton->text(), "Stop Stitches");
    EXPECT_TRUE(form->AwaitingStart);
    Click(5, 5);   // outside the chart: no start
    EXPECT_FALSE(form->LineStarted);
    ClickChart(0, 0);
    EXPECT_TRUE(form->LineStarted);
    ClickChart(5, 0);   // two stitches 0-2.5 and 2.5-5
    ASSERT_EQ(form->BackStitches.size(), 2u);
    EXPECT_EQ(form->BackStitches[0].EndX, 2.5f);
    EXPECT_EQ(form->BackStitches[1].Colour, Red);
    EXPECT_EQ(form->LastAddCount, 2);
    EXPECT_TRUE(form->StitchesChanged);
    ClickChart(5, 0);   // the same point adds no stitch of no length
    EXPECT_EQ(form->BackStitches.size(), 2u);
    ClickChart(5, 3.25);
    EXPECT_EQ(form->BackStitches.size(), 3u);
    EXPECT_EQ(form->LastAddCount, 1);
    form->UndoLastAddStitchOperation1Click();   // only the last click's pieces
    EXPECT_EQ(form->BackStitches.size(), 2u);
    form->EditMenuPopup();
    EXPECT_FALSE(form->UndoLastAddStitchOperation1->isEnabled());

    QTest::keyClick(form.get(), Qt::Key_Escape);   // Escape ends the chain, the window stays
    EXPECT_FALSE(form->AddMode);
    EXPECT_FALSE(form->LineStarted);
    EXPECT_EQ(form->AddStitchesButton->text(), "Add Stitches");
    EXPECT_EQ(form->result(), 0);
}

// Escape, wherever the focus stands, first ends the mode chosen (a chain of
// stitches under way among them), the window staying; with none it closes
// the window as its close box does: at once where nothing changed, after a
// question where stitches or pixels did.
TEST_F(TransparencyFormTest, EscapeEndsTheModeChosenThenClosesTheWindowAskingFirst)
{
    enum class Way { CloseBox, Escape };
    struct Mode {
        const char* Name;
        std::function<void()> Choose;
        std::function<QWidget*()> Focus;   // where the key arrives
    };
    const Mode modes[] = {
        {"a chain of stitches",
         [&] {
             QTest::mouseClick(form->AddStitchesButton, Qt::LeftButton);
             ClickChart(1, 1);
         },
         [&] { return form->CompositeView; }},
        {"adding, awaiting the start", [&] { QTest::mouseClick(form->AddStitchesButton, Qt::LeftButton); },
         [&] { return form->AddStitchesButton; }},
        {"deleting", [&] { QTest::mouseClick(form->DeleteStitchesButton, Qt::LeftButton); },
         [&] { return form->CurrentPallette; }},
        {"recolouring", [&] { QTest::mouseClick(form->ChangeColour, Qt::LeftButton); },
         [&] { return form->TransparencySlider; }},
        {"picking a colour", [&] { QTest::mouseClick(form->PickColourButton, Qt::LeftButton); },
         [&] { return form->ChartScaleEdit; }},
        {"pixel edits", [&] { QTest::mouseClick(form->PixelEditButton, Qt::LeftButton); },
         [&] { return static_cast<QWidget*>(form.get()); }},
    };
    const auto press = [&](QWidget* at) {
        at->setFocus();
        QTest::keyClick(at, Qt::Key_Escape);
    };
    ShowForInput(form.get());
    for (const Mode& mode : modes) {
        SCOPED_TRACE(mode.Name);
        mode.Choose();
        press(mode.Focus());
        EXPECT_TRUE(form->isVisible());
        EXPECT_FALSE(form->LineStarted || form->AwaitingStart || form->AddMode || form->DeleteMode ||
                     form->ChangeColourMode || form->PickColourMode || form->PixelEditMode);
        EXPECT_EQ(form->AddStitchesButton->text(), "Add Stitches");
        EXPECT_EQ(form->DeleteStitchesButton->text(), "Delete Stitches");
        EXPECT_EQ(form->ChangeColour->text(), "Change Colour");
    }
    EXPECT_TRUE(dialogs.messages().empty());
    // Nothing changed: the next Escape closes the window without a word.
    press(form->CurrentPallette);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), platform::mrCancel);
    EXPECT_TRUE(dialogs.messages().empty());

    // Stitches drawn or pixels edited: a question first, by Escape or the close box.
    struct Row {
        int Answer;
        bool Open;    // the window stays
        int Result;   // else: how it ended
    };
    const std::function<void()> changes[] = {[&] {
                                                 QTest::mouseClick(form->AddStitchesButton, Qt::LeftButton);
                                                 ClickChart(1, 1);
                                                 ClickChart(3, 1);
                                             },
                                             [&] {
                                                 QTest::mouseClick(form->PixelEditButton, Qt::LeftButton);
                                                 ClickChart(5.5, 5.5);
                                             }};
    for (const Way way : {Way::Escape, Way::CloseBox})
        for (const auto& change : changes)
            for (const Row& row : {Row{platform::IDCANCEL, true, 0}, Row{platform::IDNO, false, platform::mrCancel},
                                   Row{platform::IDYES, false, platform::mrOk}}) {
                SCOPED_TRACE(QString("%1, answered %2").arg(way == Way::Escape ? "Escape" : "close box").arg(row.Answer).toStdString());
                SetUp();
                ShowForInput(form.get());
                change();
                ASSERT_TRUE(form->StitchesChanged || form->PictureChanged);
                if (way == Way::Escape)
                    press(form->CompositeView);   // ends the mode
                dialogs.clear();
                dialogs.Answer(row.Answer);
                if (way == Way::Escape)
                    press(form->CompositeView);
                else
                    form->close();
                ASSERT_EQ(dialogs.messages().size(), 1u);
                EXPECT_TRUE(dialogs.messages()[0].Text.startsWith("Accept the changes made in the "));
                EXPECT_EQ(form->isVisible(), row.Open);
                if (!row.Open) {
                    EXPECT_EQ(form->result(), row.Result);
                }
            }
}

TEST_F(TransparencyFormTest, DeleteRecolourRestore)
{
    form->BackStitches = {Stitch(0, 0, 4, 0), Stitch(0, 2, 4, 2), Stitch(0, 4, 4, 4)};
    form->ChangeColourClick();
    form->CurrentColour = 0;
    ClickChart(2, 2.2);
    EXPECT_EQ(form->BackStitches[1].ThreadIndex, 0);
    EXPECT_EQ(form->BackStitches[1].Colour, White);
    EXPECT_EQ(form->ChangeColour->text(), "Stop Change");

    form->DeleteStitches1Click();
    EXPECT_EQ(form->ChangeColour->text(), "Change Colour");
    ClickChart(2, 0);   // A
    ClickChart(2, 2);   // B
    ClickChart(2, 4);   // C
    EXPECT_TRUE(form->BackStitches.empty());
    ASSERT_EQ(form->DeletedStitches.size(), 3u);

    // Restoring all three appends them newest first: C, B, A.
    dialogs.Modal([](QDialog& d) {
        auto& restore = dynamic_cast<TRestoreStitchesForm&>(d);
        EXPECT_EQ(restore.StitchList->count(), 3);
        EXPECT_EQ(restore.Stitches[1].Colour, White);   // recoloured B
        restore.InvertButtonClick();
        return int(platform::mrOk);
    });
    form->SelectDeletedStitchestoRedo1Click();
    ASSERT_EQ(form->BackStitches.size(), 3u);
    EXPECT_EQ(form->BackStitches[0].StartY, 4);
    EXPECT_EQ(form->BackStitches[1].StartY, 2);
    EXPECT_EQ(form->BackStitches[2].StartY, 0);
    EXPECT_TRUE(form->DeletedStitches.empty());

    form->DeleteAllStitches1Click();
    EXPECT_EQ(form->DeletedStitches.size(), 3u);
    form->EditMenuPopup();
    EXPECT_FALSE(form->DeleteAllStitches1->isEnabled());
    EXPECT_TRUE(form->SelectDeletedStitchestoRedo1->isEnabled());
}

TEST_F(TransparencyFormTest, PickColourAndPixelEdits)
{
    form->CurrentColour = 0;
    form->PickColour1Click();
    ClickChart(3.9, 2.5);   // 3.9 snaps to 4: the neighbouring pixel (white)
    EXPECT_EQ(form->CurrentColour, 0);
    EXPECT_FALSE(form->PickColourMode);
    form->PickColour1Click();
    ClickChart(3.5, 2.5);
    EXPECT_EQ(form->CurrentColour, 1);
    EXPECT_EQ(form->StatusBar->Text(0), " Colour = Red");
    EXPECT_EQ(form->FullPallette->FirstSelected(), 1);

    form->PixelEditor1Click();
    ClickChart(5.5, 5.5);
    EXPECT_EQ(form->ChartPicture.Pixel(5, 5), Red);
    EXPECT_TRUE(form->PictureChanged);
    EXPECT_EQ(form->CompositePicture.Pixel(75, 55), form->CompositePicture.Pixel(55, 25));
    ClickChart(12, 4);   // the far edge holds no pixel
    EXPECT_EQ(form->PixelEdits.size(), 1u);
    form->UndolastPixelEdits1Click();
    EXPECT_EQ(form->ChartPicture.Pixel(5, 5), White);
    EXPECT_TRUE(form->PictureChanged);

    // Full palette: a new thread is appended once.
    form->FullPallette->setCurrentRow(2);
    form->FullPalletteDblClick();
    form->FullPalletteDblClick();
    EXPECT_EQ(form->CurrentPalette.size(), 3u);
    EXPECT_EQ(form->CurrentColour, 2);
}

TEST(RestoreStitchesForm, LinesAndChoices)
{
    TRestoreStitchesForm dialog;
    restorestitch line;
    line.DeletedStitch.StartX = 2;
    line.DeletedStitch.StartY = 3.5f;
    line.DeletedStitch.EndX = 4.25f;
    line.DeletedStitch.EndY = 3.5f;
    dialog.Stitches = {line, line, line};
    dialog.FillList();
    EXPECT_EQ(dialog.StitchList->item(0)->text(), "   Start = 2 , 3.5   End = 4.25 , 3.5");
    dialog.StitchList->setCurrentRow(1);
    dialog.StitchListMouseDown();
    EXPECT_TRUE(dialog.Stitches[1].Selected);
    dialog.StitchListMouseDown();
    EXPECT_FALSE(dialog.Stitches[1].Selected);
    dialog.StitchListMouseDown();
    dialog.InvertButtonClick();
    EXPECT_TRUE(dialog.Stitches[0].Selected);
    EXPECT_FALSE(dialog.Stitches[1].Selected);
    dialog.InvertButtonClick();
    EXPECT_TRUE(dialog.Stitches[1].Selected);
}

TEST_F(TransparencyFormTest, LongThreadNamesShowWholeInThePalettes)
{
    ExpectLongNamesWholeInThePalettes(*form, Green);
}

// A press on the drawing surface that a menu ended (the right button's,
// while the left is held), or that another button pressed during it gave up,
// is no click and no release: the user's releases after it neither. The
// next click is one.
TEST(StitchSurfaceClicks, APressAMenuOrAnotherButtonEndedIsNoClick)
{
    enum class End { Menu, RightClick, MiddleClick, RightHeldPastTheLeft };
    const struct {
        End end;
        const char* name;
    } ends[] = {{End::Menu, "a menu opens"},
                {End::RightClick, "right click"},
                {End::MiddleClick, "middle click"},
                {End::RightHeldPastTheLeft, "right pressed, left let go first"}};
    for (const auto& e : ends) {
        SCOPED_TRACE(e.name);
        StitchSurface surface;
        surface.resize(100, 100);
        surface.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&surface));
        int clicks = 0, presses = 0, releases = 0;
        surface.OnClick = [&clicks] { ++clicks; };
        surface.OnMouseDown = [&presses](Qt::MouseButton, int, int) { ++presses; };
        surface.OnMouseUp = [&releases](Qt::MouseButton, int, int) { ++releases; };
        const QPoint at(10, 10), on(30, 20);
        QTest::mousePress(&surface, Qt::LeftButton, {}, at);
        switch (e.end) {
        case End::Menu: {
            QMenu menu;
            menu.addAction("Copy");
            menu.popup(surface.mapToGlobal(at));
            (void)QTest::qWaitForWindowExposed(&menu);
            menu.hide();
            QTest::mouseRelease(&surface, Qt::LeftButton, {}, at);
            break;
        }
        case End::RightClick:
        case End::MiddleClick: {
            const Qt::MouseButton other = e.end == End::RightClick ? Qt::RightButton : Qt::MiddleButton;
            QTest::mousePress(&surface, other, {}, on);
            QTest::mouseRelease(&surface, other, {}, on);
            QTest::mouseRelease(&surface, Qt::LeftButton, {}, on);
            break;
        }
        case End::RightHeldPastTheLeft:
            QTest::mousePress(&surface, Qt::RightButton, {}, on);
            QTest::mouseRelease(&surface, Qt::LeftButton, {}, on);
            QTest::mouseRelease(&surface, Qt::RightButton, {}, on);
            break;
        }
        EXPECT_EQ(clicks, 0);
        EXPECT_EQ(presses, 1) << "the other button's press was told";
        EXPECT_EQ(releases, 0) << "a release of the press given up was told";
        QTest::mouseClick(&surface, Qt::LeftButton, {}, at);
        EXPECT_EQ(clicks, 1);
        EXPECT_EQ(releases, 1);
    }
}

}   // namespace test_TransparencyForm
