// The main window's mock-up command, the left press on the chart picture and
// the conversion dialog's Mock-up button, with the mock-up window scripted.
#include "tests/support/ScriptedResponder.h"
#include "tests/support/TempAppFolder.h"
#include "app/StitchForm.h"
#include "backstitch/Mockup.h"
#include "conversion/ThreadConversion.h"
#include "threads/PictureView.h"
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Checks how the mock-up window is opened from the menu command, from a press on the chart and
// from the conversion dialog, and what comes back from it. The fixture gives the form a small
// generated chart, one back stitch and one French knot. Scripts queued beforehand play the user
// inside each window, and the way they leave it decides whether fabric count, holes and fabric
// picture return to the caller.
platform::Bitmap Chart(int w, int h)
{
    platform::Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.SetPixel(x, y, (x * 7 % 256) + 256 * (y * 11 % 256) + 65536 * 90);
    // Colour varies with both column and row, so misplaced pixels show up in a comparison: pixel
    // (2, 3) gets 14 + 256 * 33 + 65536 * 90, which is 0x5A210E. Columns repeat after 256.
    return b;
}

class MockupCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<TPlanForm>();
        form->ChartPicture() = Chart(12, 9);
        // Runs from (1, 1) to (4, 2); the conversion test relies on this end point when it checks
        // the scaling.
        form->BackStitches.push_back({1, 1, 4, 2, 0, 0x202020, 2, 0});
        form->FrenchKnots.push_back({});
    }

    TempAppFolder folder{true};
    ScriptedResponder dialogs;
    std::unique_ptr<TPlanForm> form;
};

} // namespace

TEST_F(MockupCommandTest, ThePreviewGetsCopiesAndKeepSettingsBringsThemBack)
{
    form->FabricCountComboBox->setCurrentIndex(form->FabricCountComboBox->findText("14"));
    form->FabricPictureImage = platform::Bitmap(400, 300);
    // With this set, the preview is expected to take its fabric colour from SelectedFabric, given
    // on the next line.
    form->UserSelectsFabricColour = true;
    form->Catalogue.SelectedFabric.Colour = 0x8090A0;
    platform::Bitmap chosenFabric(50, 40);
    chosenFabric.Fill(0x445566);
    dialogs.Modal([&](QDialog& d) {
        auto& m = dynamic_cast<TMockupForm&>(d);
        EXPECT_EQ(m.windowTitle(), "Full Size Mock-up Preview");
        EXPECT_TRUE(m.ChartPicture == form->ChartPicture());
        EXPECT_EQ(m.BackStitches, form->BackStitches);
        EXPECT_EQ(m.FrenchKnots.size(), 1u);
        EXPECT_EQ(m.Stitching.FabricCount, 14);
        EXPECT_EQ(m.FabricColour, 0x8090A0);
        EXPECT_EQ(m.FabricType, 4);   // the fabric picture given
        // Six pixels to a stitch here, so 12 stitches make 72.
        EXPECT_EQ(m.MockupPicture.Width(), 12 * 6);
        m.FabricCountClick(18);
        m.HolesSkippedClick(1);
        m.FabricPicture = chosenFabric;
        // Leaving this way hands the three changes above back to the form; Exit1Click, used in the
        // next test, drops them.
        m.ExitKeepSettings1Click();
        return d.result();
    });
    form->Preview1Click();
    EXPECT_EQ(form->Stitching.FabricCount, 18);
    EXPECT_EQ(form->Stitching.HolesSkipped, 1);
    // The controls have to follow as well, since the stitching data is read from them.
    EXPECT_EQ(form->FabricCountComboBox->currentText(), "18");
    EXPECT_EQ(form->HolesComboBox->currentIndex(), 1);
    EXPECT_TRUE(form->FabricPictureImage == chosenFabric);
    EXPECT_TRUE(form->ProjectModified);
    EXPECT_TRUE(form->ChartPictureBox->toolTip().isEmpty());
}

TEST_F(MockupCommandTest, ExitKeepsNothingAndALeftPressOpensThePreview)
{
    form->FabricCountComboBox->setCurrentIndex(form->FabricCountComboBox->findText("14"));
    // The controls are read into Stitching first, so that the comparison after the preview is not
    // upset by the form merely reading them again. The lambda called in place lets the result be
    // const.
    const stitchingdata before = [&] {
        form->ReadStitchingDataFromControls();
        return form->Stitching;
    }();
    dialogs.Modal([](QDialog& d) {
        auto& m = dynamic_cast<TMockupForm&>(d);
        m.FabricCountClick(32);
        m.Exit1Click();
        return d.result();
    });
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // sendEvent delivers the press at once, so the preview has been opened and left before the
    // next line runs.
    QApplication::sendEvent(form->ChartPictureBox, &press);
    EXPECT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(form->Stitching, before);
    EXPECT_FALSE(form->ProjectModified);
    EXPECT_TRUE(form->FabricPictureImage.Empty());

    // Other buttons do nothing.
    QMouseEvent right(QEvent::MouseButtonPress, QPointF(3, 3), QPointF(3, 3), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QApplication::sendEvent(form->ChartPictureBox, &right);
    // The count covers the whole test, so a preview opened by the right button would make it 2.
    EXPECT_EQ(dialogs.shown().size(), 1u);
}

TEST_F(MockupCommandTest, TheMenuItemNeedsAChart)
{
    const struct {
        // A chart one stitch wide or high still counts as a chart; only the empty bitmap, used for
        // width 0, turns the item off.
        int w, h;
        bool enabled;
    } cases[] = {{12, 9, true}, {1, 9, true}, {9, 1, true}, {2, 2, true}, {0, 0, false}};
    for (const auto& c : cases) {
        form->ChartPicture() = c.w > 0 ? Chart(c.w, c.h) : platform::Bitmap();
        // The item's state is brought up to date as its menu opens, so the signal has to come
        // before the check.
        emit form->ImageInfoMenu->aboutToShow();
        EXPECT_EQ(form->Preview1->isEnabled(), c.enabled) << c.w << " x " << c.h;
    }
}

TEST_F(MockupCommandTest, TheConversionDialogsMockupUsesItsFabricCount)
{
    form->ChartPicture() = Chart(600, 10);   // converted at 300 x 5
    form->CheckNewImage = true;
    // Calling front() on an empty range would be undefined, so the test stops here instead.
    ASSERT_FALSE(form->Catalogue.RangeThreads.empty());
    form->BackStitches[0].Colour = form->Catalogue.RangeThreads.front().Colour;   // a thread of the range
    platform::Bitmap chosenFabric(30, 30);
    chosenFabric.Fill(0x336699);
    // The strands assumed for a fabric count; the last mock-up is kept with a fabric picture.
    const struct {
        const char* count;
        int strands;
    } counts[] = {{"6ct", 6}, {"8ct", 5}, {"10ct", 4}, {"13ct", 3}, {"20ct", 2}, {"22ct", 1}};
    // Queued before the mock-up scripts because this dialog opens first. Each click on its Mock-up
    // button then opens a window that takes the next script, while this one is still running.
    dialogs.Modal([&](QDialog& d) {
        auto& c = dynamic_cast<TThreadConversionForm&>(d);
        EXPECT_TRUE(c.MockupButton->isEnabled());
        for (const auto& count : counts) {
            c.StitchCount->setCurrentIndex(c.StitchCount->findText(count.count));
            c.MockupButton->click();
        }
        c.OKButton->click();
        return c.result();
    });
    for (const auto& count : counts) {
        // Compares addresses, which works because count refers to the array element itself and is
        // not a copy.
        const bool last = &count == &counts[std::size(counts) - 1];
        // These scripts run only after the loop has ended. So last, which dies with each pass, is
        // captured by value, while count refers to an element of counts, which outlives them.
        dialogs.Modal([&, last](QDialog& d) {
            auto& m = dynamic_cast<TMockupForm&>(d);
            // Drops the "ct": "22ct" gives 22.
            EXPECT_EQ(m.Stitching.FabricCount, QString(count.count).chopped(2).toInt());
            EXPECT_EQ(m.Stitching.Strands, count.strands) << count.count;
            EXPECT_EQ(m.Stitching.FabricType, 1);
            EXPECT_EQ(m.Stitching.DisplayStyle, 2);
            EXPECT_EQ(m.Stitching.FabricColour, 0xFFFFFF);
            EXPECT_EQ(m.ChartPicture.Width(), 300);
            // Back stitches laid on the chart land on the converted picture.
            EXPECT_EQ(m.BackStitches.size(), 1u);
            // A failed EXPECT does not stop the script, and ASSERT cannot be used in a lambda that
            // returns a value, so the index needs its own guard.
            if (!m.BackStitches.empty()) {
                // The chart shrinks from 600 x 10 to 300 x 5, so the end point (4, 2) is halved to
                // (2, 1).
                EXPECT_FLOAT_EQ(m.BackStitches[0].EndX, 2.0f);
                EXPECT_FLOAT_EQ(m.BackStitches[0].EndY, 1.0f);
            }
            // The first five windows are left without keeping anything; only the sixth hands back
            // a fabric picture.
            if (!last) {
                m.Exit1Click();
                return d.result();
            }
            m.FabricPicture = chosenFabric;
            m.ExitKeepSettings1Click();
            return d.result();
        });
    }
    form->ColourReduction1Click();
    // The dialog took the mock-up's fabric picture, and the main window the dialog's.
    EXPECT_TRUE(form->FabricPictureImage == chosenFabric);
}
