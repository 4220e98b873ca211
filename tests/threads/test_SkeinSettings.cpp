// The skein settings dialog: showing a record, the direct and indirect floss
// width entries, the unit factors and what OK hands back.
#include "tests/support/GeneratedNames.h"
#include "tests/support/ScriptedResponder.h"
#include "tests/support/WidgetInput.h"
#include "threads/FlossRangeFile.h"
#include "threads/SkeinSettings.h"
#include "platform/PathText.h"
#include "platform/TextLines.h"
#include <QFile>
#include <QTemporaryDir>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <cmath>
#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>

namespace {

// Each test runs on its own form, already showing a default record. The responder is declared
// before the form, so it is built first and destroyed last, and is in place for the form's whole
// life.
class SkeinSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.Skein = skeindata();
        form.ShowSkeinData();
    }
    // Reads the controls back into a fresh default record, as OK would. The tests compare this
    // result and not form.Skein, so they see what the controls yield rather than the record they
    // were filled from.
    skeindata Stored()
    {
        skeindata out;
        form.StoreSkeinData(out);
        return out;
    }
    ScriptedResponder dialogs;
    TSkeinSettingsForm form{nullptr};
};

} // namespace

TEST_F(SkeinSettingsTest, DefaultsShowAndStoreUnchanged)
{
    EXPECT_EQ(form.windowTitle(), "Define Thread Settings");
    EXPECT_EQ(form.StrandsChoice->currentText(), "2 Threads");
    EXPECT_EQ(form.FabricCountChoice->currentText(), "28");
    // The width follows from the two lists: 2 strands on 28 count are 56 strands to the inch, and
    // 25.4 / 56 = 0.4535714 mm. The same 56 is stored as SmallestFabricCount below.
    EXPECT_EQ(form.DirectWidth->text(), "0.4535714");
    EXPECT_EQ(form.DisplayStyle->currentText(), "Stitch");
    // The length shows its unit: the stored length is in millimetres.
    EXPECT_EQ(form.SkeinLengthUnits->currentText(), "mm");
    // Stitch size and thread width exclude each other: with no fixed size chosen, only the width
    // entries are open.
    EXPECT_FALSE(form.StitchSize->isEnabled());
    EXPECT_TRUE(form.DirectWidth->isEnabled());
    EXPECT_EQ(form.SkeinLengthCaption->text(), "Length of Skein");
    const skeindata s = Stored();
    EXPECT_EQ(s.SmallestFabricCount, 56);
    EXPECT_EQ(s.SkeinLengthmm, 8000);
    EXPECT_EQ(s.NumberOfStrandsInSkein, 6);
    EXPECT_DOUBLE_EQ(s.ThreadWidthmm, 0.4535714);
    EXPECT_DOUBLE_EQ(s.StitchSize, 2.54);
    EXPECT_TRUE(s.CanBeBlended);
    EXPECT_EQ(s.StitchName, "Stitch");
    EXPECT_EQ(s.DefaultDisplayStyle, 2);
}

TEST_F(SkeinSettingsTest, DirectWidthChoosesTheBestIndirectEntry)
{
    const struct {
        QString typed;
        int unit;
        QString strands, count;
    } cases[] = {{"0.3", 0, "3 Threads", "28"},
                 {"1", 1, "1 Thread", "6"},     // 10 mm: the widest the lists offer
                 {"0.9071428", 0, "1 Thread", "28"}};
    for (const auto& c : cases) {
        // The unit goes in before the text, so that the number is judged in it: 1 in unit 1 counts
        // as 10 mm.
        form.WidthUnits->setCurrentIndex(c.unit);
        form.DirectWidth->setText(c.typed);
        EXPECT_EQ(form.StrandsChoice->currentText(), c.strands) << c.typed.toStdString();
        EXPECT_EQ(form.FabricCountChoice->currentText(), c.count) << c.typed.toStdString();
        // Choosing list entries must not write their width back: 10 mm stays as typed although 1
        // strand on 6 count is only 4.23 mm.
        EXPECT_EQ(form.DirectWidth->text(), c.typed);
    }
    form.WidthUnits->setCurrentIndex(0);
    form.DirectWidth->setText("0.3");
    const skeindata s = Stored();
    // The typed width is stored exactly, not as the 0.302 mm of the chosen entries, while the
    // fabric count comes from the lists: 3 x 28 = 84.
    EXPECT_DOUBLE_EQ(s.ThreadWidthmm, 0.3);
    EXPECT_EQ(s.SmallestFabricCount, 84);

    // A width of 0 or below leaves the lists alone.
    form.DirectWidth->setText("0");
    EXPECT_EQ(form.StrandsChoice->currentText(), "3 Threads");
    form.DirectWidth->setText("-2");
    EXPECT_EQ(form.FabricCountChoice->currentText(), "28");
}

TEST_F(SkeinSettingsTest, IndirectEntryWritesTheWidthInTheChosenUnit)
{
    form.WidthUnits->setCurrentIndex(2);   // inches
    form.StrandsChoice->setCurrentIndex(0);
    form.FabricCountChoice->setCurrentIndex(0);
    form.IndirectEntryChange();
    // One strand on 6 count is 1/6 inch, written with 15 significant digits. Those digits are what
    // gets stored, so the width below is compared with a tolerance and not exactly.
    EXPECT_EQ(form.DirectWidth->text(), "0.166666666666667");
    EXPECT_EQ(form.FabricCountChoice->currentText(), "6");   // the typed-width handler stayed detached
    const skeindata s = Stored();
    EXPECT_NEAR(s.ThreadWidthmm, 25.4 / 6, 1e-12);
    EXPECT_EQ(s.SmallestFabricCount, 6);
}

TEST_F(SkeinSettingsTest, LengthsAndSizesUseTheirUnits)
{
    const struct {
        QString typed;
        int unit;
        int32_t mm;
    } lengths[] = {{"3", 5, 2743}, {"8.5", 2, 8500}, {"", 0, 8000}, {"12x", 0, 12}};
    for (const auto& c : lengths) {
        form.SkeinLength->setText(c.typed);
        form.SkeinLengthUnits->setCurrentIndex(c.unit);
        EXPECT_EQ(Stored().SkeinLengthmm, c.mm) << c.typed.toStdString();
    }
    // Text without a number falls back to the default of 6 strands.
    form.SkeinStrands->setText("many");
    // The stitch size box is disabled here, as no fixed size is chosen, yet its text is still
    // converted and stored: 1 in unit 1 is 10 mm.
    form.StitchSize->setText("1");
    form.StitchSizeUnits->setCurrentIndex(1);
    const skeindata s = Stored();
    EXPECT_EQ(s.NumberOfStrandsInSkein, 6);
    EXPECT_DOUBLE_EQ(s.StitchSize, 10);
}

TEST_F(SkeinSettingsTest, ChoicesEnableTheirControlsAndRenameCaptions)
{
    // Button 1 of each group is the choice stored as true. setChecked emits toggled but not
    // clicked, so the form has to react to the toggle for the controls to change.
    form.FixedSizeItems->button(1)->setChecked(true);
    EXPECT_TRUE(form.StitchSize->isEnabled());
    EXPECT_FALSE(form.DirectWidth->isEnabled());
    EXPECT_FALSE(form.FabricCountChoice->isEnabled());
    form.CountIndividuallyItems->button(1)->setChecked(true);
    EXPECT_FALSE(form.SkeinLength->isEnabled());
    EXPECT_FALSE(form.SkeinLengthUnits->isEnabled());
    const skeindata s = Stored();
    EXPECT_TRUE(s.FixedSize);
    EXPECT_TRUE(s.CountIndividually);
    EXPECT_EQ(s.SmallestFabricCount, 56);   // stored as it stands, though disabled

    const int listBefore = form.DisplayStyle->x();
    form.StitchName->setText("Sequin");
    EXPECT_EQ(form.CountIndividually->title(), " Each Sequin comes from a Larger Quantity ");
    EXPECT_EQ(form.FixedSize->title(), " Size of Sequin is ");
    EXPECT_EQ(form.DisplayStyleCaption->text(), "Default Display Style of the Sequin in the Mock-up is to be");
    // The list is placed 8 pixels after the caption, so it must be moved whenever the caption's
    // width changes. The check after this one needs the new name to have a different width in the
    // test's font.
    EXPECT_EQ(form.DisplayStyle->x(), form.DisplayStyleCaption->x() + form.DisplayStyleCaption->width() + 8);
    EXPECT_NE(form.DisplayStyle->x(), listBefore);
    form.SkeinName->setText("Hank");
    EXPECT_EQ(form.SkeinStrandsCaption->text(), "Number of Strands in Hank");

    // A record with other values shows them.
    skeindata other;
    other.CountIndividually = true;
    other.FixedSize = true;
    other.StitchSize = 5;
    // SmallestFabricCount keeps its default of 56 in this record, yet the lists come out as 3
    // strands on 28 count: on showing a record they follow the width.
    other.ThreadWidthmm = 0.3;
    other.DefaultDisplayStyle = 4;
    TSkeinSettingsForm shown(nullptr);
    shown.Skein = other;
    shown.ShowSkeinData();
    EXPECT_EQ(shown.CountIndividuallyItems->checkedId(), 1);
    EXPECT_FALSE(shown.SkeinName->isEnabled());
    EXPECT_TRUE(shown.StitchSize->isEnabled());
    EXPECT_EQ(shown.StitchSize->text(), "5");
    EXPECT_EQ(shown.StrandsChoice->currentText(), "3 Threads");
    EXPECT_EQ(shown.DisplayStyle->currentText(), "Lego Brick");
}

// The names of a stitch and of a skein are typed in any script and come back
// whole from the range file the editor writes, and from a range file in
// UTF-8 that holds them in its letters.
RC_GTEST_FIXTURE_PROP(SkeinSettingsTest, NamesTypedInAnyScriptComeBackFromTheRangeFile, ())
{
    const QString stitch = *GeneratedFileName(), skein = *GeneratedFileName();
    // The boxes cut text beyond their maximum length, so longer names could not come back whole.
    // Such cases are discarded, not counted as failures.
    RC_PRE(stitch.size() <= form.StitchName->maxLength() && skein.size() <= form.SkeinName->maxLength());
    TypeInto(form.StitchName, stitch);
    TypeInto(form.SkeinName, skein);
    const skeindata typed = Stored();

    QTemporaryDir folder;
    platform::TextLines written;
    written.Lines = FlossRangeFileLines("", typed, {});
    written.SaveToFile(folder.filePath("Mine.csv"));
    FlossRange range;
    RC_ASSERT(LoadFlossRangeFile(folder.filePath("Mine.csv"), range));
    form.Skein = range.Skein;
    // Going back through the form checks both conversions, from the typed text to the stored name
    // and from the stored name to the box.
    form.ShowSkeinData();
    RC_ASSERT(form.StitchName->text() == stitch);
    RC_ASSERT(form.SkeinName->text() == skein);

    QFile unicode(folder.filePath("Unicode.csv"));
    RC_ASSERT(unicode.open(QIODevice::WriteOnly));
    // These bytes bypass the program's own writer. The leading three are the UTF-8 byte order
    // mark, and the names follow as plain UTF-8.
    unicode.write("\xEF\xBB\xBF# DO NOT DELETE THIS LINE SkeinName=" + skein.toUtf8() +
                  "\r\n# DO NOT DELETE THIS LINE StitchName=" + stitch.toUtf8() + "\r\n");
    // Closing flushes the buffered bytes, which the loader needs as it opens the file by its path.
    unicode.close();
    RC_ASSERT(LoadFlossRangeFile(folder.filePath("Unicode.csv"), range));
    RC_ASSERT(platform::TextFromStored(range.Skein.SkeinName) == skein);
    RC_ASSERT(platform::TextFromStored(range.Skein.StitchName) == stitch);
}
