// The Enter Colour dialog: the entered colour and its nearest thread and
// blend (asked of the owner), the searches and their orders, and the picks.
#include "tests/support/DesktopFont.h"
#include "tests/support/ScriptedResponder.h"
#include "tests/support/WidgetInput.h"
#include "threads/ColourMaths.h"
#include "threads/ColourSwatch.h"
#include "threads/EnterColour.h"
#include "threads/EnterColourOwner.h"
#include "platform/PathText.h"
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>
#include <algorithm>

namespace {

// Colour and Dark are worked out from the channels so that a record agrees with itself. Hue is
// not: it is whatever the caller passes, which lets the sort test choose equal hues for equal
// colours.
DMCColourData Entry(const std::string& number, const std::string& name, int32_t r, int32_t g, int32_t b,
                    double hue = 0)
{
    DMCColourData c;
    c.Number = number;
    c.Name = name;
    c.Red = r;
    c.Green = g;
    c.Blue = b;
    c.Colour = MakeColour(r, g, b);
    c.Dark = IsDarkColour(r, g, b);
    c.Hue = hue;
    return c;
}

// Answers with fixed colours and counts the questions.
class FixedMatcher : public EnterColourOwner {
public:
    // An empty answer stands for having no palette to match against. The two colours differ so
    // that a test can tell which question filled which swatch.
    std::optional<int32_t> Standard = 0x010203, Blended = 0x040506;
    std::optional<int32_t> NearestStandardColour(int32_t) override { return Standard; }
    std::optional<int32_t> NearestStandardOrBlendColour(int32_t) override { return Blended; }
};

// Drives the dialog through its public fields and handlers without showing it. Tests fill
// form.Threads and form.Blends themselves, then set the text of a search field, which runs the
// search and refills form.Options.
class EnterColourTest : public ::testing::Test {
protected:
    // Gives the numbers in the order of form.Options, so comparisons check the sorting too.
    std::vector<std::string> Listed() const
    {
        std::vector<std::string> numbers;
        for (const DMCColourData& o : form.Options)
            numbers.push_back(o.Number);
        return numbers;
    }
    ScriptedResponder dialogs;
    // Declared before the form, which refers to it: it must exist first and be destroyed last.
    // Changes made to it later are seen at the form's next question.
    FixedMatcher matcher;
    TEnterColourForm form{nullptr, matcher};
};

} // namespace

TEST_F(EnterColourTest, EnteredColourIsHeldInRangeAndMatched)
{
    EXPECT_EQ(form.windowTitle(), "Enter Colour");
    // Setting the text runs the change handler, which writes the nearest allowed value back into
    // the field.
    form.Red->setText("300");
    EXPECT_EQ(form.Red->text(), "255");
    form.Green->setText("-3");
    EXPECT_EQ(form.Green->text(), "0");
    // Text that is not a number is left as typed and counts as 0 in the colour.
    form.Blue->setText("q");
    EXPECT_EQ(form.Blue->text(), "q");
    // Red 255, green 0 and blue 0 pack to 255, since red is the low byte.
    EXPECT_EQ(form.RgbSwatch->Colour(), 255);
    EXPECT_EQ(form.NearestStandardSwatch->Colour(), 0x010203);
    // 0x010203 unpacks from the low byte up: red 3, green 2, blue 1.
    EXPECT_EQ(form.NearestStandardSwatch->toolTip(), "R:3  G:2  B:1");
    EXPECT_EQ(form.NearestBlendSwatch->Colour(), 0x040506);

    // Without a palette the swatches show the entered colour and cannot be taken.
    matcher.Standard.reset();
    matcher.Blended.reset();
    // No field has changed, so the handler is called directly to ask the matcher again.
    form.RgbEditChange();
    EXPECT_EQ(form.NearestStandardSwatch->Colour(), 255);
    EXPECT_FALSE(form.DMCButton->isEnabled());
    EXPECT_FALSE(form.BlendButton->isEnabled());
}

TEST_F(EnterColourTest, SearchesListThreadsThenBlends)
{
    // More matches than the list accepts, to reach the limit of 100 below.
    for (int i = 0; i < 120; ++i)
        form.Threads.push_back(Entry("G", "Grey", 100, 100, 100));
    form.Threads.push_back(Entry("310", "Black", 0, 0, 0));
    form.Threads.push_back(Entry("3031", "Mocha Brown", 80, 60, 40));
    form.Blends.push_back(Entry("310+3865", "Blend 310 + 3865", 120, 120, 120));

    // The typed text may stand anywhere in the number, as at the end of 3031. As text 3031 would
    // sort before 310, so this also shows the order of form.Threads being kept, with blends after
    // the threads.
    form.ColourNumber->setText("31");
    EXPECT_EQ(Listed(), (std::vector<std::string>{"310", "3031", "310+3865"}));
    EXPECT_EQ(form.OptionListBox->item(0)->text(), "310   Black  R:0 G:0 B:0");
    form.ColourName->setText("grey");
    // The name search replaces the earlier results and stops at 100 of the 120 greys.
    EXPECT_EQ(form.Options.size(), 100u);
    // The field still held 31, so clearing it is a change and runs a search. An empty text lists
    // nothing, not everything, even with a name in the other field.
    form.ColourNumber->setText("");
    EXPECT_TRUE(form.Options.empty());
    EXPECT_EQ(form.OptionListBox->count(), 0);

    for (const char* typed : {"black", "BLACK", "Black"}) {
        form.ColourName->setText(typed);
        // Stops here on a wrong count, because the next line reads the first option.
        ASSERT_EQ(form.Options.size(), 1u) << typed;
        EXPECT_EQ(form.Options[0].Number, "310");
    }
}

// A name is found by any part of it typed in any script and either case, as
// the range file names it (a name beyond Windows-1252 is kept as data files
// store such texts).
TEST_F(EnterColourTest, ANameIsFoundInAnyScriptAsTyped)
{
    form.Threads.push_back(Entry("801", platform::StoredText(QString::fromUtf8("אדום כהה")), 90, 0, 0));
    form.Threads.push_back(Entry("802", platform::StoredText(QString::fromUtf8("Тёмно-красный")), 120, 0, 0));
    form.Threads.push_back(Entry("803", platform::StoredText(QString::fromUtf8("Écru")), 240, 234, 218));
    form.Threads.push_back(Entry("804", platform::StoredText(QString::fromUtf8("深紅")), 150, 0, 20));
    // Part of a name is enough, even after a hyphen, and case is ignored beyond the ASCII letters:
    // ТЁМНО finds Тёмно and écru finds Écru.
    const struct {
        const char* typed;
        const char* found;
    } rows[] = {{"אדום", "801"}, {"ТЁМНО", "802"}, {"красн", "802"}, {"écru", "803"}, {"ÉCR", "803"}, {"紅", "804"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        TypeInto(form.ColourName, QString::fromUtf8(row.typed));
        EXPECT_EQ(Listed(), std::vector<std::string>{row.found});
    }
}

// A number is found by any part of it typed in any script, as the range file
// numbers it (a number beyond Windows-1252 kept as data files store such
// texts); the numbers found are listed by their text, Western and other
// letters among each other.
TEST_F(EnterColourTest, ANumberIsFoundInAnyScriptAsTyped)
{
    for (const char* number : {"Z9", "Ω46", "AΩ7", "A9Ω", "B5", "ש12", "絹3"})
        form.Threads.push_back(Entry(platform::StoredText(QString::fromUtf8(number)), "Thread", 90, 0, 0));
    // Method 1 sorts by number, so the expected lists below are in sorted order and not in the
    // order added.
    form.SortMethod = 1;
    // For Ω the order is A9Ω, AΩ7, Ω46: the first two share an A, and 9 comes before Ω.
    const struct {
        const char* typed;
        std::vector<std::string> found;
    } rows[] = {{"Ω", {"A9Ω", "AΩ7", "Ω46"}}, {"9", {"A9Ω", "Z9"}}, {"ש1", {"ש12"}}, {"絹", {"絹3"}}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        TypeInto(form.ColourNumber, QString::fromUtf8(row.typed));
        std::vector<std::string> found;
        // Options hold numbers in their stored form, so they are turned back into UTF-8 before
        // being compared with the literals.
        for (const std::string& number : Listed())
            found.push_back(platform::TextFromStored(number).toStdString());
        EXPECT_EQ(found, row.found);
    }
}

TEST_F(EnterColourTest, SortOrders)
{
    // Method 0 keeps the order given, 1 sorts by number, 2 by name and 3 by hue. By number, B5200
    // comes ahead of both 310+5200 and Ecru. By name, Black precedes Blend, which precedes Winter
    // White. With equal hues of 400, A1 stays before A3, so the sort must be stable.
    const struct {
        int32_t method;
        std::vector<DMCColourData> threads, blends;
        std::vector<std::string> listed;
    } cases[] = {
        {1, {Entry("5200", "White", 1, 1, 1), Entry("B5200", "Snow", 1, 1, 1)},
         {Entry("310+5200", "Blend 310 + 5200", 1, 1, 1)}, {"B5200", "310+5200", "5200"}},
        {1, {Entry("Ecru", "Ecru", 1, 1, 1), Entry("B5200", "Snow", 1, 1, 1)}, {}, {"B5200", "Ecru"}},
        {2, {Entry("3865", "Winter White", 1, 1, 1), Entry("310", "Black", 1, 1, 1)},
         {Entry("310+3865", "Blend 310 + 3865", 1, 1, 1)}, {"310", "310+3865", "3865"}},
        {0, {Entry("3865", "Winter White", 1, 1, 1), Entry("310", "Black", 1, 1, 1)}, {}, {"3865", "310"}},
        {3, {Entry("A1", "", 1, 1, 1, 400), Entry("A2", "", 1, 1, 1, 300), Entry("A3", "", 1, 1, 1, 400)}, {},
         {"A2", "A1", "A3"}},
    };
    for (const auto& c : cases) {
        form.Options = c.threads;
        // Threads come first and blends after them, as a search leaves them; SortOptions then
        // mixes the two and reorders Options in place.
        form.Options.insert(form.Options.end(), c.blends.begin(), c.blends.end());
        form.SortMethod = c.method;
        form.SortOptions();
        EXPECT_EQ(Listed(), c.listed) << "method " << c.method;
    }
}

TEST_F(EnterColourTest, DoubleClickingAMatchPicksIt)
{
    // Fills both swatches with the matcher's answers first, so the check further down can show
    // that picking a blend leaves the standard swatch alone.
    form.RgbEditChange();
    form.Threads.push_back(Entry("321", "Red", 200, 20, 30));
    form.Blends.push_back(Entry("321+666", "Blend 321 + 666", 210, 20, 30));
    form.ColourNumber->setText("321");
    form.OptionListBoxDblClick();   // nothing selected yet
    // The result is still 0 because a double click without a selection neither picks nor closes.
    EXPECT_EQ(form.result(), 0);
    // The search found one thread and one blend, so row 1 is the blend.
    form.OptionListBox->setCurrentRow(1);
    form.OptionListBoxDblClick();
    EXPECT_TRUE(form.UseBlend);
    EXPECT_EQ(form.NearestBlendSwatch->Colour(), MakeColour(210, 20, 30));
    EXPECT_EQ(form.NearestStandardSwatch->Colour(), 0x010203);   // keeps its nearest colour
    EXPECT_EQ(form.result(), platform::mrOk);

    // A second form, since the first has already been accepted.
    TEnterColourForm used(nullptr, matcher);
    used.UsedColours = {Entry("310", "Black", 0, 0, 0), Entry("321", "Red", 200, 20, 30),
                        Entry("310+321", "Blend 310 + 321", 100, 10, 15)};
    // UsedColours holds threads and then blends, and this count is the border: rows 0 and 1 are
    // threads, row 2 is a blend. It has to be right before a row is picked.
    used.UsedThreadCount = 2;
    used.FillUsedColoursList();
    EXPECT_EQ(used.UsedColoursListBox->item(1)->text(), "321 Red");
    used.UsedColoursListBox->setCurrentRow(1);
    used.UsedColoursListBoxDblClick();
    EXPECT_FALSE(used.UseBlend);
    EXPECT_EQ(used.NearestStandardSwatch->Colour(), MakeColour(200, 20, 30));
    // Row 2 is not below the count of 2, so the pick goes to the blend swatch and sets UseBlend.
    used.UsedColoursListBox->setCurrentRow(2);
    used.UsedColoursListBoxDblClick();
    EXPECT_TRUE(used.UseBlend);
    EXPECT_EQ(used.NearestBlendSwatch->Colour(), MakeColour(100, 10, 15));

    // The earlier pick left UseBlend true on this form, so the button must actively clear it.
    form.DMCButtonClick();
    EXPECT_FALSE(form.UseBlend);
}

namespace {

// The window shown at each desktop font size of `points`, set both ways, for
// `check`, with the size named as a failure message gives it.
void ForEachDesktopFontOnTheWindow(std::initializer_list<int> points,
                                   const std::function<void(TEnterColourForm& form, const std::string& at)>& check)
{
    ForEachDesktopFont(points, [&](int size, bool styleSheet) {
        // Made anew for each size and before the form, which needs the matcher for as long as it
        // lives.
        ScriptedResponder dialogs;
        FixedMatcher matcher;
        TEnterColourForm form(nullptr, matcher);
        form.show();
        // Handling one event can post another, such as a layout request after a resize, so several
        // rounds let the window settle before it is measured.
        for (int round = 0; round < 3; ++round)
            QCoreApplication::processEvents();
        check(form, std::to_string(size) + (styleSheet ? " pt by a style sheet" : " pt"));
    });
}

} // namespace

TEST(EnterColourLayout, TheThreeHeadingsStandApartAndWholeAtEveryDesktopFontSize)
{
    ForEachDesktopFontOnTheWindow({9, 11, 12}, [](TEnterColourForm& form, const std::string& at) {
        // The headings have no fields of their own on the form, so they are recognised by place:
        // labels with text that start above the swatches.
        std::vector<const QLabel*> headings;
        for (const QLabel* label : form.findChildren<QLabel*>())
            if (label->y() < form.RgbSwatch->y() && !label->text().isEmpty())
                headings.push_back(label);
        // Ends the check for this size if the count is wrong, as headings 1 and 2 are indexed
        // below.
        ASSERT_EQ(headings.size(), 3u);
        // Child order need not follow the screen, so sort from left to right before comparing
        // neighbours.
        std::sort(headings.begin(), headings.end(), [](const QLabel* a, const QLabel* b) { return a->x() < b->x(); });
        for (size_t i = 0; i < headings.size(); ++i) {
            // Whole, inside the window, a clear gap before the next, and above its own column.
            EXPECT_GE(headings[i]->width(), headings[i]->sizeHint().width()) << at;
            // Measured with the width the text needs, not the width the label was given, so a
            // squeezed label cannot hide text that runs out of the window.
            EXPECT_LE(headings[i]->x() + headings[i]->sizeHint().width(), form.width()) << at;
            if (i + 1 < headings.size()) {
                // At least 12 pixels must remain between the end of one text and the start of the
                // next heading.
                EXPECT_GE(headings[i + 1]->x() - (headings[i]->x() + headings[i]->sizeHint().width()), 12) << at;
            }
        }
        EXPECT_EQ(headings[1]->x(), form.NearestStandardSwatch->x()) << at;
        EXPECT_EQ(headings[2]->x(), form.NearestBlendSwatch->x()) << at;
    });
}

TEST(EnterColourLayout, NumberAndNameFieldsStandInOneColumnAtEveryDesktopFontSize)
{
    ForEachDesktopFontOnTheWindow({9, 11, 13}, [](TEnterColourForm& form, const std::string& at) {
        // Both fields start at the same x, so the wider of the two captions decides where the
        // column begins.
        EXPECT_EQ(form.ColourNumber->x(), form.ColourName->x()) << at;
        for (const QLabel* label : form.findChildren<QLabel*>())
            if (label->text() == "Enter Colour Number" || label->text() == "Enter Colour Name") {
                // The whole caption has to end before the field starts, or larger fonts would push
                // its text under the field.
                EXPECT_LT(label->x() + label->sizeHint().width(), form.ColourNumber->x()) << at;
            }
    });
}
