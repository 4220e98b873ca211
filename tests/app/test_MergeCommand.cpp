// "Merge/Substitute Colours" from the main window: the dialog gets copies of
// the chart, and only an accepted change comes back into the chart, the key
// and the image editor's objects.
#include "tests/app/RangeThreads.h"
#include "tests/app/WindowScripts.h"
#include "tests/support/ScriptedResponder.h"
#include "tests/support/TempAppFolder.h"
#include "app/StitchForm.h"
#include "conversion/ThreadMerge.h"
#include "threads/ThreadColourCombo.h"
#include "platform/Dialogs.h"
#include <QAction>
#include <QLabel>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Runs the main window's merge command with its dialog scripted. Each test starts from the chart
// that SetUp builds and opens, queues a script that works the dialog's own controls and returns a
// modal result, then runs the command and compares the picture, key, object lists and modified
// flags with the values expected. The script has to be queued before the command runs, because the
// command opens the dialog and the script acts while it is open.
class MergeCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<TPlanForm>();
        // A 40 x 30 chart: white fabric, a 10 x 10 block of 310 and a line of 321 on row 20.
        platform::Bitmap b = FabricPicture(*form, 40, 30);
        for (int y = 5; y < 15; ++y)
            for (int x = 10; x < 20; ++x)
                b.SetPixel(x, y, Thread("310").Colour);
        for (int x = 0; x < 40; ++x)
            b.SetPixel(x, 20, Thread("321").Colour);
        // Kept apart from the form, so that a test can still compare with the picture as it was
        // before the command.
        chart = b;
        OpenChartPicture(*form, dialogs, b, folder.file("garden.png"));
        ASSERT_EQ(form->UsedThreads.size(), 3u);
    }

    const DMCColourData& Thread(const std::string& number) const { return RangeThread(*form, number); }

    // The pointer difference is the thread's position only while Thread returns a reference into
    // RangeThreads itself; a copy would give a meaningless number. Replace uses the position as
    // the row of the replacement list.
    int RangeIndex(const std::string& number) const { return int(&Thread(number) - &form->Catalogue.RangeThreads[0]); }

    // Replaces key colour `from` by range thread `to` in the dialog.
    void Replace(TThreadMergeForm& d, const std::string& from, const std::string& to)
    {
        // The row is looked up by colour on each call, since an earlier replacement may have
        // changed the key.
        d.SubstituteColour->setCurrentIndex(d.FindKeyColour(Thread(from).Colour));
        d.ReplacementColour2->setCurrentIndex(RangeIndex(to));
        d.ReplaceButtonClick();
    }

    bool HasKeyEntry(const std::string& number) const
    {
        for (const DMCColourData& t : form->UsedThreads)
            if (t.Number == number)
                return true;
        return false;
    }

    // Matches by colour alone, for a blend whose number the test does not know.
    bool HasKeyColour(int32_t colour) const
    {
        for (const DMCColourData& t : form->UsedThreads)
            if (t.Colour == colour)
                return true;
        return false;
    }

    // Members are destroyed in reverse order, so the form goes before the scripted dialogs and the
    // folder.
    TempAppFolder folder{true};
    ScriptedResponder dialogs;
    std::unique_ptr<TPlanForm> form;
    platform::Bitmap chart;
};

} // namespace

TEST_F(MergeCommandTest, AcceptedChangesComeBackIntoTheChart)
{
    EXPECT_TRUE(form->MergeSubstituteColours1->isEnabled());
    pointitem kept;
    kept.ItemNumber = 120;
    kept.Points = {QPoint(1, 1)};
    // Goes into PointList without a DisplayList entry, which is why the counts after the command
    // are two and one.
    form->Lists().PointList.push_back(kept);
    // A key entry no stitch has: replacing it sets nothing.
    form->UsedThreads.push_back(Thread("699"));
    // Cleared so that the flag found set at the end comes from the command.
    form->ChartModified = false;

    dialogs.Modal([&](QDialog& dialog) {
        auto& d = dynamic_cast<TThreadMergeForm&>(dialog);
        EXPECT_EQ(d.NextItemNumber, 120);
        EXPECT_EQ(d.UsedThreads.size(), 4u);
        EXPECT_EQ(d.StatusPanels[0]->text(), "No. Colours = 4");
        EXPECT_TRUE(d.ModifiedPicture == chart);
        Replace(d, "699", "3865");
        Replace(d, "321", "666");
        d.OKButtonClick();
        return d.result();
    });
    form->MergeSubstituteColours1->trigger();

    EXPECT_EQ(form->ChartPicture().Pixel(7, 20), Thread("666").Colour);
    EXPECT_EQ(form->ChartPicture().Pixel(12, 6), Thread("310").Colour);
    EXPECT_TRUE(form->OriginalPicture == chart);   // kept for Revert
    EXPECT_TRUE(form->ChartModified);
    EXPECT_TRUE(form->ProjectModified);
    // The key is built again from the picture.
    ASSERT_EQ(form->UsedThreads.size(), 3u);
    EXPECT_TRUE(HasKeyEntry("666"));
    EXPECT_FALSE(HasKeyEntry("321"));
    EXPECT_FALSE(HasKeyEntry("3865"));

    // One pencil object for the replacement that set stitches.
    ASSERT_EQ(form->Lists().PointList.size(), 2u);
    const pointitem& pencil = form->Lists().PointList[1];
    // Numbers go on from 120: replacing 699 uses up 121 although it leaves no object, and
    // replacing 321 gets 122.
    EXPECT_EQ(pencil.ItemNumber, 122);
    EXPECT_EQ(pencil.Colour, Thread("666").Colour);
    EXPECT_EQ(pencil.Points.size(), 40u);
    ASSERT_EQ(form->Lists().DisplayList.size(), 1u);
    const displaylist& entry = form->Lists().DisplayList[0];
    EXPECT_EQ(entry.ItemNumber, 122);
    EXPECT_EQ(entry.DisplayType, 1);
    // Right and Bottom lie one past the last stitch: columns 0 to 39 of row 20 give 0, 20, 40, 21.
    EXPECT_EQ(entry.Area.Left, 0);
    EXPECT_EQ(entry.Area.Top, 20);
    EXPECT_EQ(entry.Area.Right, 40);
    EXPECT_EQ(entry.Area.Bottom, 21);
    EXPECT_EQ(entry.UndoName, "Replace Colour Pencil Object (122)");
    EXPECT_FALSE(entry.Selected);
    EXPECT_TRUE(entry.Visible);
    EXPECT_EQ(form->Chart().LargestItemNumber(), 122);
}

TEST_F(MergeCommandTest, BlendReplacementPutsTheChartIntoBlendMode)
{
    // Blend mode has to be off at the start, or finding it on afterwards would prove nothing.
    ASSERT_FALSE(form->Catalogue.UseBlends);
    ASSERT_FALSE(form->Catalogue.RangeBlends.empty());
    int32_t blend = -1;
    dialogs.Modal([&](QDialog& dialog) {
        auto& d = dynamic_cast<TThreadMergeForm&>(dialog);
        d.SubstituteColour->setCurrentIndex(d.FindKeyColour(Thread("321").Colour));
        d.TweedPallette->setCurrentIndex(0);
        // An entry of ClosestBlends holds an index into RangeBlends. The colour is noted here
        // because the key is checked after the dialog has closed.
        blend = d.RangeBlends[size_t(d.ClosestBlends[0].Index)].Blend.Colour;
        d.BlendReplaceButtonClick();
        d.UndoButtonClick();   // undo keeps the blend mode
        // The undo brings 321 back into the key, so it is selected again for the second
        // replacement.
        d.SubstituteColour->setCurrentIndex(d.FindKeyColour(Thread("321").Colour));
        d.BlendReplaceButtonClick();
        return int(platform::mrOk);
    });
    form->MergeSubstituteColours1Click();
    EXPECT_TRUE(form->Catalogue.UseBlends);
    EXPECT_TRUE(HasKeyColour(blend));
    EXPECT_FALSE(HasKeyEntry("321"));
}

TEST_F(MergeCommandTest, CancelOrNoChangeLeavesTheChart)
{
    form->ChartModified = false;
    const std::vector<DMCColourData> key = form->UsedThreads;
    dialogs.Modal([&](QDialog& dialog) {
        auto& d = dynamic_cast<TThreadMergeForm&>(dialog);
        Replace(d, "321", "666");
        // Shows that the replacement did happen in the dialog, so the unchanged chart below is
        // owed to the cancel.
        EXPECT_TRUE(d.Changed);
        return int(platform::mrCancel);
    });
    form->MergeSubstituteColours1Click();
    // The second run is accepted with nothing replaced, which has to count as no change.
    dialogs.Modal([](QDialog&) { return int(platform::mrOk); });
    form->MergeSubstituteColours1Click();

    EXPECT_TRUE(form->ChartPicture() == chart);
    EXPECT_FALSE(form->ChartModified);
    EXPECT_TRUE(form->Lists().PointList.empty());
    EXPECT_TRUE(form->Lists().DisplayList.empty());
    ASSERT_EQ(form->UsedThreads.size(), key.size());
    for (size_t i = 0; i < key.size(); ++i)
        EXPECT_EQ(form->UsedThreads[i].Number, key[i].Number);
    EXPECT_FALSE(form->OriginalPicture.Empty());
    EXPECT_EQ(form->Chart().LargestItemNumber(), 0);
}
