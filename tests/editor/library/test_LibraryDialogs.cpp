/*
 * Drives the dialogs for adding, choosing and deleting library blocks and stitches, and checks
 * their lists, layout and drawn rows. Small made-up entries are handed to a form, the current
 * entry's number is set, and the form's select method then fills the lists, so that order matters.
 * Handlers are called directly where only their effect counts, while layout cases show the form
 * and let events run before measuring it. ScriptedResponder answers input boxes, messages and
 * modal runs in the order queued, so its answers are prepared before the call that needs them.
 * Drawing is checked by painting a row into a bitmap and reading single pixels.
 */
#include "tests/support/DesktopFont.h"
#include "tests/support/RefusalTip.h"
#include "tests/support/WidgetInput.h"
#include "platform/FileNameRules.h"
#include "tests/support/ScriptedResponder.h"
#include "tests/support/VisualOrder.h"
#include "editor/library/AddToLibrary.h"
#include "editor/library/DeleteLibraryBlock.h"
#include "editor/library/DeleteSpecialityStitch.h"
#include "editor/library/LibraryListBox.h"
#include "editor/library/LibraryPreviews.h"
#include "editor/library/PickerPlacement.h"
#include "editor/library/SelectLibraryBlock.h"
#include "editor/library/SelectSpecialityStitch.h"
#include "editor/library/StitchLibraryStore.h"
#include "platform/Ansi.h"
#include "platform/Shell.h"
#include "platform/StatusText.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <gtest/gtest.h>
#include <algorithm>

namespace {

// Colours keep red in the lowest byte, so red is 0x0000FF and not 0xFF0000.
constexpr int32_t Red = 0x0000FF;

// A block entry of `w` x `h` stitches with a red stitch in its first and last column of row 0.
blocklibrary Block(int32_t number, int32_t section, int32_t w, int32_t h)
{
    // The area's right edge is exclusive, so the last column is w - 1. A second stitch there lets
    // a drawing case see where a wide block is cut off.
    blocklibrary e;
    e.LibraryNumber = number;
    e.SectionNumber = section;
    e.Name = "Block " + std::to_string(number);
    e.Block.Area = {0, 0, w, h};
    e.Block.Points = {{0, 0, 0, 0, Red, false}, {w - 1, 0, w - 1, 0, Red, false}};
    return e;
}

// One horizontal segment along the top edge, one thread thick. Its ends lie on grid corners and
// not in cells, so it runs to w, where a block's last stitch sits at w - 1.
librarydata Stitch(int32_t number, int32_t section, float w, float h)
{
    librarydata item;
    item.LibraryNumber = number;
    item.SectionNumber = section;
    item.Name = "Stitch " + std::to_string(number);
    item.Area = {0, 0, w, h};
    item.Stitches = {{0, 0, w, 0, 1, Red}};
    return item;
}

// Sections 0 and 1 hold five entries; the current one is the third of section 2.
template <class Entry, class Make> std::vector<Entry> ThreeSections(Make make)
{
    // Entry i gets number 10 + i, so section 0 holds 10, 13 and 16, section 1 holds 12, 15 and 18,
    // and section 2 holds 11, 14 and 17. Neighbours are in different sections, so a list has to
    // filter the whole library and cannot take a run of it.
    const int32_t sections[] = {0, 2, 1, 0, 2, 1, 0, 2, 1};
    std::vector<Entry> entries;
    for (int32_t i = 0; i < 9; ++i)
        entries.push_back(make(10 + i, sections[i]));
    return entries;
}

const std::vector<std::string> Titles = {"Zero", "One", "Two"};

// Catches the address a Help button would open, so that no browser starts during the run. It must
// outlive the click it records.
struct HelpRecorder {
    QString Opened;
    HelpRecorder()
    {
        platform::SetOpenDocumentHook([this](const QString& url) { Opened = url; return true; });
    }
    // The hook holds a pointer to this object, so it has to be taken away before the object goes.
    ~HelpRecorder() { platform::SetOpenDocumentHook(nullptr); }
};

// The dialog's Help opens the help at `place`.
template <class Dialog>
void ExpectHelpAt(Dialog& form, const char* place)
{
    // Just the end of the address is compared, since what comes before the page name depends on
    // where the help is kept.
    HelpRecorder help;
    form.HelpButtonClick();
    EXPECT_TRUE(help.Opened.endsWith(place)) << help.Opened.toStdString();
}

} // namespace

TEST(AddToLibraryForm, ShowsTheFullNameAndTheSectionsEntries)
{
    TAddToLibraryForm form(nullptr);
    form.SetSectionTitles({"Flowers", "Hearts"});
    form.LibraryItems = {Stitch(0, 1, 1, 1), Stitch(1, 0, 1, 1), Stitch(2, 1, 1, 1)};
    form.SizeText = "12x9";
    form.ItemWord = "Block";
    form.SectionName->setCurrentIndex(1);
    // The handlers are called by hand so that the caption and the list are built from the values
    // set above. With no name typed yet, the caption keeps the spaces on both sides of it, hence
    // two before 12x9.
    form.ItemNameChange();
    form.SectionNameChange();
    EXPECT_EQ(form.FullNameCaption->text(), "Full Block Name:  12x9");
    EXPECT_EQ(form.CategoryItems->toPlainText(), "Stitch 0\nStitch 2");

    // From here setText alone is enough: the edit box and the check box update the caption through
    // their signals. The comma is dropped from the caption as it will be from the stored name.
    form.ItemNameEdit->setText("Rose, red");
    EXPECT_EQ(form.FullNameCaption->text(), "Full Block Name: Rose red 12x9");
    form.IncludeSizeCheckBox->setChecked(false);
    EXPECT_EQ(form.FullNameCaption->text(), "Full Block Name: Rose red");
    form.ItemNameEdit->setText("Rose (red)");
    EXPECT_EQ(form.EntryName(), "Rose red");

    // A click on a listed name takes it as the new name.
    QTextCursor caret(form.CategoryItems->document()->findBlockByNumber(1));
    form.CategoryItems->setTextCursor(caret);
    form.CategoryItemsClick();
    EXPECT_EQ(form.ItemNameEdit->text(), "Stitch 2");
}

// A name or category pasted or committed with a line break, which would
// break its line of the library file, is refused with the reason: the name
// box keeps what it held, and a new category is asked for again.
TEST(AddToLibraryForm, NamesAndCategoriesWithControlCharactersAreRefused)
{
    ScriptedResponder dialogs;
    TAddToLibraryForm form(nullptr);
    form.SetSectionTitles({"Flowers"});
    ShowForInput(&form);
    TypeInto(form.ItemNameEdit, "Rose");
    ExpectControlCharactersRefused(form.ItemNameEdit, "red\nSectionTitle,9,Evil");
    // A single click on the button uses up all three answers: the text with the line break, OK on
    // the refusal, then the second text. The message has to be answered before the box can ask
    // again.
    dialogs.Input(true, "Leaves\nSectionTitle,9,Evil").Answer(platform::IDOK).Input(true, "Leaves");
    QTest::mouseClick(form.NewButton, Qt::LeftButton);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].Text, platform::ControlCharacterRefusal());
    EXPECT_EQ(form.SectionTitles(), (std::vector<std::string>{"Flowers", "Leaves"}));
}

// A name typed in letters written right to left keeps the size after it,
// whole, as the full name's caption lays its line out.
TEST(AddToLibraryForm, TheSizeStandsWholeAfterARightToLeftName)
{
    TAddToLibraryForm form(nullptr);
    form.SizeText = "12x5";
    form.ItemWord = "Block";
    form.ItemNameChange();
    // The third name ends in digits, which in right-to-left text can be ordered together with the
    // digits of the size. The last carries vowel marks, characters of their own that are sent as
    // separate keys.
    for (const char* typed : {"שלום", "سلام عالم", "שלום 80", "שָׁלוֹם עוֹלָם"}) {
        SCOPED_TRACE(typed);
        const QString name = QString::fromUtf8(typed);
        form.ItemNameEdit->clear();
        // Typed letter by letter, as a keyboard of the script sends them.
        for (const QChar letter : name)
            QTest::sendKeyEvent(QTest::Click, form.ItemNameEdit, Qt::Key_unknown, QString(letter), Qt::NoModifier);
        const QString line = form.FullNameCaption->Text();
        // 0x2068 and 0x2069 are Unicode's invisible marks that isolate a piece of text from the
        // direction around it. They may stand in the caption, so they are removed before the
        // visible words are compared.
        EXPECT_EQ(line.simplified().remove(QChar(0x2068)).remove(QChar(0x2069)), "Full Block Name: " + name + " 12x5");
        // The comparison above covers the order of the characters; this one covers where they are
        // drawn, which differs in right-to-left text.
        EXPECT_TRUE(StandsRightOf(line, name, "12x5", form.FullNameCaption->font(), Qt::LayoutDirectionAuto));
    }
}

TEST(AddToLibraryForm, TheFullNameShowsWholeAsItIsTyped)
{
    // The name is typed after the dialog shows: its caption grows with it, up
    // to the window's edge; a longer one ends in "…" with the whole name as its tip.
    const struct {
        const char* Word;
        const char* Size;
        const char* Typed;
        bool MayEnd;   // too long for the window
    } cases[] = {{"Block", "17x21", "Leaf test", false},
                 {"Stitch", "8x8", "Box Frame", false},
                 {"Block", "11x11", "Twisted Rope Border with Corner Flourish and Blue Waterholes", true}};
    // The width of a caption depends on the font, so the form is built anew inside the callback,
    // once the font for that round is in place.
    ForEachDesktopFont({9, 12}, [&cases](int points, bool styleSheet) {
        SCOPED_TRACE(std::to_string(points) + (styleSheet ? " pt by style sheet" : " pt"));
        for (const auto& c : cases) {
            SCOPED_TRACE(c.Typed);
            TAddToLibraryForm form(nullptr);
            form.ItemWord = c.Word;
            form.SizeText = c.Size;
            form.ItemNameChange();
            // Shown before the typing on purpose: a caption that is right when the form opens may
            // still be cut off when it has to grow later.
            form.show();
            QCoreApplication::processEvents();
            QTest::keyClicks(form.ItemNameEdit, c.Typed);
            // The window fits itself again a moment after the caption changed.
            for (int round = 0; round < 3; ++round)
                QCoreApplication::processEvents();
            const QLabel& shown = *form.FullNameCaption;
            const QString whole = QString("Full %1 Name: %2 %3").arg(c.Word, c.Typed, c.Size);
            // MayEnd permits the shortened caption without demanding it, because a narrow font may
            // leave room for the long name. The short names must show whole.
            if (!c.MayEnd || shown.text() == whole) {
                EXPECT_EQ(shown.text(), whole);
            } else {
                EXPECT_TRUE(shown.text().endsWith(QChar(0x2026))) << shown.text().toStdString();
                EXPECT_EQ(shown.toolTip(), whole);
            }
            // Whether whole or shortened, the text must fit the label's inner width, or the label
            // itself would clip it without an ellipsis.
            EXPECT_LE(shown.fontMetrics().horizontalAdvance(shown.text()), shown.contentsRect().width());
            EXPECT_TRUE(form.rect().contains(shown.geometry()));
        }
    });
}

// A name of any length and script typed into Add Selected Block to Block
// Library: the entry's size stays in sight, whole, in a caption that no other
// control covers; the name box keeps every letter and scrolls its text; every
// control stays inside the dialog and the dialog on the screen.
TEST(AddToLibraryForm, TheSizeStaysInSightWhateverTheNamesLength)
{
    // W is among the widest Latin letters, Hebrew reverses the line, and CJK characters are wide
    // and may come from another font. The short name makes sure the ordinary case still works.
    const struct {
        const char* What;
        QString Typed;
    } names[] = {{"80 letters", QString(80, QChar('W'))},
                 {"80 Hebrew letters", QString(80, QChar(0x05E9))},
                 {"80 CJK characters", QString(80, QChar(0x6F22))},
                 {"a short name", QStringLiteral("Rose")}};
    ForEachDesktopFont({9, 12}, [&names](int points, bool styleSheet) {
        SCOPED_TRACE(std::to_string(points) + (styleSheet ? " pt by style sheet" : " pt"));
        for (const auto& n : names) {
            SCOPED_TRACE(n.What);
            TAddToLibraryForm form(nullptr);
            // The form's own title speaks of back stitches, so the block wording is set before it
            // is shown; otherwise the layout would be measured with other texts.
            form.setWindowTitle("Add Selected Block to Block Library");
            form.IncludeSizeCheckBox->setText("Automatically Include Block Size in Name");
            form.ItemWord = "Block";
            form.SizeText = "123x45";
            form.ItemNameChange();
            form.SectionNameChange();
            form.show();
            QCoreApplication::processEvents();
            // Typed key by key, as a keyboard of the name's script sends it.
            for (const QChar c : n.Typed)
                QTest::sendKeyEvent(QTest::Click, form.ItemNameEdit, Qt::Key_unknown, QString(c), Qt::NoModifier);
            // The window fits itself again a moment after a caption changed.
            for (int round = 0; round < 3; ++round)
                QCoreApplication::processEvents();
            EXPECT_EQ(form.ItemNameEdit->text(), n.Typed);
            // Direct children only, because geometry() is relative to the parent: a nested
            // widget's rectangle could not be compared with the form's.
            const QList<QWidget*> controls = form.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
            // Whichever visible label shows the size with its whole text inside its own width will
            // do, so the case does not depend on the full name's caption being the one. If several
            // qualify, the last is used for the overlap check.
            const QLabel* size = nullptr;
            for (QWidget* w : controls) {
                auto* label = qobject_cast<QLabel*>(w);
                if (label && label->isVisible() && label->text().contains("123x45") &&
                    label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width())
                    size = label;
            }
            ASSERT_NE(size, nullptr) << "no caption shows the size whole; the full name shows \""
                                     << form.FullNameCaption->text().toStdString() << "\"";
            for (QWidget* w : controls) {
                // A hidden control still has a geometry, which may lie anywhere, yet it covers
                // nothing.
                if (!w->isVisible())
                    continue;
                EXPECT_TRUE(form.rect().contains(w->geometry()))
                    << w->metaObject()->className() << " reaches " << w->geometry().right() << ", "
                    << w->geometry().bottom() << " in a dialog " << form.width() << "x" << form.height();
                if (w != size) {
                    EXPECT_FALSE(w->geometry().intersects(size->geometry()))
                        << w->metaObject()->className() << " covers the size";
                }
            }
            // frameGeometry includes the title bar and borders, and availableGeometry leaves out
            // the space of a taskbar, so the window has to fit together with its frame.
            EXPECT_TRUE(form.screen()->availableGeometry().contains(form.frameGeometry()))
                << form.frameGeometry().width() << "x" << form.frameGeometry().height();
        }
    });
}

TEST(AddToLibraryForm, NewCategoryIsAddedAndChosenUnlessCancelled)
{
    ScriptedResponder script;
    // The first box is cancelled and the second accepted with "Knots", one for each call of
    // NewButtonClick below.
    script.Input(false, "").Input(true, "Knots");
    TAddToLibraryForm form(nullptr);
    form.SetSectionTitles({"Flowers"});
    form.LibraryItems = {Stitch(0, 0, 1, 1)};
    form.SectionNameChange();
    form.NewButtonClick();
    EXPECT_EQ(form.SectionTitles(), (std::vector<std::string>{"Flowers"}));
    form.NewButtonClick();
    EXPECT_EQ(form.SectionTitles(), (std::vector<std::string>{"Flowers", "Knots"}));
    EXPECT_EQ(form.SectionName->currentIndex(), 1);
    // The new category has become the current one, and the only entry is in section 0, so an empty
    // list shows that the list was refreshed too.
    EXPECT_TRUE(form.CategoryItems->toPlainText().isEmpty());
    // Two boxes were shown, so the first call did ask and was cancelled, and did not simply do
    // nothing.
    ASSERT_EQ(script.shown().size(), 2u);
    EXPECT_EQ(script.shown()[0].Kind, "input");
}

TEST(AddToLibraryForm, LongNewCategoryKeepsTheNewCategoryButtonInTheWindow)
{
    // A category of 60 characters added after the dialog shows, then a name
    // typed: the list keeps its width, the button beside it stays in the
    // window, and the whole category is the list's tip.
    const QString name = QString("Category of sixty characters typed in the new category box!!").left(60);
    // left(60) returns a shorter string without complaint when the text is too short, so the
    // length is checked before the case relies on it.
    ASSERT_EQ(name.size(), 60);
    ForEachDesktopFont({11, 12}, [&name](int points, bool styleSheet) {
        SCOPED_TRACE(std::to_string(points) + (styleSheet ? " pt by style sheet" : " pt"));
        ScriptedResponder script;
        script.Input(true, name);
        TAddToLibraryForm form(nullptr);
        form.SetSectionTitles({"Flowers"});
        form.show();
        QCoreApplication::processEvents();
        QTest::mouseClick(form.NewButton, Qt::LeftButton);
        QTest::keyClicks(form.ItemNameEdit, "Rose");
        // The window fits itself again a moment after the caption changed.
        for (int round = 0; round < 3; ++round)
            QCoreApplication::processEvents();
        EXPECT_EQ(form.SectionName->currentText(), name);
        EXPECT_TRUE(form.rect().contains(form.NewButton->geometry()))
            << "the button ends at " << form.NewButton->geometry().right() << " in a window " << form.width() << " wide";
        // right() is the last column inside the list, so the button has to start beyond it for the
        // two not to overlap.
        EXPECT_LT(form.SectionName->geometry().right(), form.NewButton->x());
        EXPECT_EQ(form.SectionName->toolTip(), name);
    });
}

TEST(AddToLibraryForm, RunsModallyThroughTheDialogService)
{
    ScriptedResponder script;
    // The function given to Modal acts as the user while the dialog runs, and what it returns is
    // the result of ShowModal. The cast to a reference throws if some other dialog was opened.
    script.Modal([](QDialog& d) {
        auto& form = dynamic_cast<TAddToLibraryForm&>(d);
        form.ItemNameEdit->setText("Star");
        return int(platform::mrOk);
    });
    TAddToLibraryForm form(nullptr);
    form.SizeText = "2x1.5";
    EXPECT_EQ(platform::ShowModal(form), platform::mrOk);
    // The size is appended without further steps because the check box for it starts out checked.
    EXPECT_EQ(form.EntryName(), "Star 2x1.5");
    EXPECT_EQ(script.shown()[0].Text, "Add Selected Back Stitches To Speciality Stitch Library");
}

TEST(BlockLibraryDialogs, OpenOnTheCurrentEntrysSectionAndCollectEntriesOnce)
{
    const auto library = ThreeSections<blocklibrary>([](int32_t n, int32_t s) { return Block(n, s, 3, 3); });
    TDeleteLibraryBlockForm form(library, nullptr);
    form.SetSectionTitles(Titles);
    form.CurrentBlock = 17;   // the third entry of section 2
    // Needs the titles and CurrentBlock first. Block 17 leads to section 2, whose entries 11, 14
    // and 17 are listed in library order, so row 2 is made current.
    form.SelectCurrentBlockCategory();
    EXPECT_EQ(form.SectionName->currentIndex(), 2);
    EXPECT_EQ(form.ListedBlocks, (std::vector<int32_t>{11, 14, 17}));
    EXPECT_EQ(form.BlockName->currentRow(), 2);

    // The second double click on the same row must add nothing. Row 0 then adds 11, and the chosen
    // blocks stay in the order they were picked: 17, then 11.
    form.BlockNameDblClick();
    form.BlockNameDblClick();
    form.BlockName->setCurrentRow(0);
    form.BlockNameDblClick();
    EXPECT_EQ(form.ChosenBlocks, (std::vector<int32_t>{17, 11}));
    EXPECT_EQ(form.DeletedItemsListBox->item(1)->text(), "Block 11");
    // Row 0 of the chosen list is block 17. A click takes the highlighted row out of the list box
    // and the number out of ChosenBlocks together, as the two run in parallel by position.
    form.DeletedItemsListBox->setCurrentRow(0);
    form.DeletedItemsListBoxClick();
    form.DeletedItemsListBoxClick();   // nothing is highlighted any more
    EXPECT_EQ(form.ChosenBlocks, (std::vector<int32_t>{11}));
    EXPECT_EQ(form.DeletedItemsListBox->count(), 1);

    ExpectHelpAt(form, "imageeditor.html#BlockLibrary");

    TSelectLibraryBlockForm picker(library, nullptr);
    picker.SetSectionTitles(Titles);
    // SelectedBlock works both ways: it names the entry to open on, and after a click it holds the
    // one chosen.
    picker.SelectedBlock = 17;
    picker.SelectCurrentBlockCategory();
    EXPECT_EQ(picker.SectionName->currentIndex(), 2);
    EXPECT_EQ(picker.ItemList->currentRow(), 2);
}

TEST(BlockLibraryDialogs, RowsAreAsHighAsTheBlockWithinLimits)
{
    std::vector<blocklibrary> library = {Block(0, 0, 5, 12), Block(1, 0, 5, 60), Block(2, 0, 5, 150),
                                         Block(3, 0, 130, 10)};
    TSelectLibraryBlockForm picker(library, nullptr);
    picker.SetSectionTitles({"Only"});
    picker.SelectCurrentBlockCategory();
    ASSERT_EQ(picker.ItemList->count(), 4);
    // A row is the block's height plus 2, held between 27 and 100: 12 gives 14 and is raised to
    // 27, 60 gives 62, and 150 gives 152 and is lowered to 100. An entry that is not in the
    // library gets the lowest height.
    EXPECT_EQ(picker.ItemList->ItemHeight(0), 27);
    EXPECT_EQ(picker.ItemList->ItemHeight(1), 62);
    EXPECT_EQ(picker.ItemList->ItemHeight(2), 100);
    EXPECT_EQ(LibraryBlockItemHeight(library, 99), 27);

    // A block 130 stitches wide is cut at 100 pixels; the row keeps the window colour.
    platform::Bitmap row(249, 27);
    {
        platform::Canvas canvas(row);
        picker.ItemListDrawItem(canvas, 3, QRect(0, 0, 249, 27));
    }
    // The picture starts at (5, 1) with one pixel for a stitch, so column c is at x = 5 + c.
    // Column 0 is at 5, column 99 at 104, and column 129 would be at 134.
    EXPECT_EQ(row.Pixel(5, 1), Red);
    EXPECT_EQ(row.Pixel(104, 1), ListWindowColour());   // column 99 holds no stitch
    // Compared with red and not with the window colour, because the name is written to the right
    // of the picture and may have ink at this pixel.
    EXPECT_NE(row.Pixel(134, 1), Red);                  // column 129 is cut off
    // The last pixel row of the 27 is the dividing line, and it spans the full width from 0 to
    // 248.
    EXPECT_EQ(row.Pixel(0, 26), ListRuleColour);
    EXPECT_EQ(row.Pixel(248, 26), ListRuleColour);
    EXPECT_EQ(row.Pixel(248, 0), ListWindowColour());
}

TEST(BlockLibraryDialogs, ALongNameEndsInAnEllipsisWithTheWholeNameAsItsTip)
{
    std::vector<blocklibrary> library = {Block(0, 0, 11, 11)};
    library[0].Name = "Wide Waving Wheat Meadow Border 11x11";
    TSelectLibraryBlockForm picker(library, nullptr);
    picker.SetSectionTitles({"Only"});
    picker.SelectCurrentBlockCategory();
    ASSERT_EQ(picker.ItemList->count(), 1);
    EXPECT_EQ(picker.ItemList->item(0)->toolTip(), "Wide Waving Wheat Meadow Border 11x11");
    // The row's text stops short of its right edge: the last columns keep the window colour.
    platform::Bitmap row(249, 27);
    {
        platform::Canvas canvas(row);
        picker.ItemListDrawItem(canvas, 0, QRect(0, 0, 249, 27));
    }
    // Stops at y = 25, since row 26 is the dividing line and has its own colour up to the edge.
    for (int x = 247; x < 249; ++x)
        for (int y = 0; y < 26; ++y)
            ASSERT_EQ(row.Pixel(x, y), ListWindowColour()) << x << "," << y;
    // Without this count a row that draws no name would pass the loop above. The picture is 11
    // stitches wide and ends well before 105, so ink found here belongs to the name.
    int inked = 0;
    for (int x = 105; x < 247; ++x)
        for (int y = 0; y < 26; ++y)
            inked += row.Pixel(x, y) != ListWindowColour();
    EXPECT_GT(inked, 0);
}

TEST(BlockLibraryDialogs, ThePickerClosesOnAClickOnAnEntryOnly)
{
    const std::vector<blocklibrary> library = {Block(4, 0, 2, 2), Block(8, 0, 2, 2), Block(9, 1, 2, 2)};
    ScriptedResponder script;
    // Changing the section relists the entries but must leave the result at 0, as nothing is
    // chosen yet. Back in section 0, row 1 is block 8, and the click on it ends the dialog.
    script.Modal([](QDialog& d) {
        auto& picker = dynamic_cast<TSelectLibraryBlockForm&>(d);
        picker.SectionName->setCurrentIndex(1);
        picker.SectionNameChange();
        EXPECT_EQ(picker.result(), 0);
        picker.SectionName->setCurrentIndex(0);
        picker.SectionNameChange();
        picker.ItemList->setCurrentRow(1);
        picker.ItemListClick();
        return picker.result();
    });
    script.Modal([](QDialog& d) {
        dynamic_cast<TSelectLibraryBlockForm&>(d).CloseButtonClick();
        // QDialog::Rejected is 0, the same value as a dialog without a result, so it is turned
        // into the code that ShowModal's caller compares with.
        return d.result() == QDialog::Rejected ? int(platform::mrCancel) : d.result();
    });
    TSelectLibraryBlockForm picker(library, nullptr);
    picker.SetSectionTitles({"A", "B"});
    picker.SelectCurrentBlockCategory();
    EXPECT_EQ(platform::ShowModal(picker), platform::mrOk);
    EXPECT_EQ(picker.SelectedBlock, 8);
    TSelectLibraryBlockForm second(library, nullptr);
    EXPECT_EQ(platform::ShowModal(second), platform::mrCancel);
}

TEST(BlockLibraryDialogs, AnEmptyLibraryListsNothing)
{
    const std::vector<blocklibrary> library;
    TDeleteLibraryBlockForm form(library, nullptr);
    // Neither titles nor a current block are set, so the dialog has no section to open on. The
    // double click then comes without a current row and must add nothing.
    form.SelectCurrentBlockCategory();
    form.BlockNameDblClick();
    EXPECT_EQ(form.BlockName->count(), 0);
    EXPECT_TRUE(form.ChosenBlocks.empty());
}

TEST(PickerPlacement, BesideTheButtonAndAboveTheScreensBottom)
{
    // The picker stands 5 pixels right of the button, 100 + 16 + 5 = 121, and half its height
    // above the button's top, 449 / 2 = 224. In the second case 800 - 224 + 449 = 1025 would pass
    // the screen's bottom at 1000, so it moves up to end 10 pixels above it.
    EXPECT_EQ(PickerPosition(QRect(100, 300, 16, 25), QSize(249, 449), 1000), QPoint(121, 300 - 224));
    EXPECT_EQ(PickerPosition(QRect(100, 800, 16, 25), QSize(249, 449), 1000), QPoint(121, 1000 - 449 - 10));
}

TEST(StitchLibraryDialogs, RowsFollowTheScaleRule)
{
    struct Case {
        float W, H;
        int ListWidth;
        // The text starts at W * Scale + 17: 4 * 8 + 17 = 49 and 8 * 6 + 17 = 65. At scale 8 the
        // height is 3 * 8 + 2 = 26, but the 201 wide list gives 21 where 3 * 6 + 2 would be 20, so
        // do not derive Height from the whole-number Scale.
        int Scale, TextOffset, Height;
    } cases[] = {
        {4, 3, 361, 8, 49, 26},
        {8, 3, 201, 6, 65, 21},
        {8, 3, 361, 8, 81, 26},
        {20, 3, 361, 5, 117, 361 * 26 / 531},
        {1000, 3, 201, 1, 1017, 13},   // trunc(H) + 2 = 5, raised to the standard row
        {1, 0, 361, 8, 25, 13},   // never lower than the standard row
    };
    for (const Case& c : cases) {
        const StitchRowLayout row = StitchRow(c.W, c.H, c.ListWidth, 13);
        EXPECT_EQ(row.Scale, c.Scale) << c.W << " in " << c.ListWidth;
        EXPECT_EQ(row.TextOffset, c.TextOffset) << c.W << " in " << c.ListWidth;
        EXPECT_EQ(row.Height, c.Height) << c.W << " in " << c.ListWidth;
    }
}

TEST(StitchLibraryDialogs, OpenOnTheCurrentItemsSectionAndCollectItemsOnce)
{
    StitchLibraryStore library;
    library.SpecialityStitchLibrary =
        ThreeSections<librarydata>([](int32_t n, int32_t s) { return Stitch(n, s, n == 17 ? 8.0f : 4.0f, 3); });
    // An entry without a valid number is still listed in its section, but a lookup by number does
    // not find it, which leads to the row without a preview below.
    library.SpecialityStitchLibrary.push_back(Stitch(-1, 2, 1, 1));
    // Called after the last entry is added: the index serves lookups by number and has to match
    // the finished library.
    library.BuildLibraryIndex();
    TDeleteSpecialityStitchForm form(library, nullptr);
    form.SetSectionTitles(Titles);
    form.CurrentStitch = 17;
    form.SelectCurrentStitchCategory();
    EXPECT_EQ(form.SectionName->currentIndex(), 2);
    EXPECT_EQ(form.ListedStitches, (std::vector<int32_t>{11, 14, 17, -1}));
    EXPECT_EQ(form.StitchName->currentRow(), 2);
    // Stitch 11 is 4 wide and stitch 17 is 8 wide, yet both reach the largest scale in this list,
    // so both rows are 3 * 8 + 2 = 26 high.
    EXPECT_EQ(form.StitchName->ItemHeight(0), 26);
    EXPECT_EQ(form.StitchName->ItemHeight(2), 26);
    // Not found: no preview, a row of the list's text.
    EXPECT_EQ(form.StitchName->ItemHeight(3),
              std::max(LibraryListBox::StandardItemHeight, form.StitchName->fontMetrics().height() + 2));

    form.StitchNameDblClick();
    form.StitchNameDblClick();
    EXPECT_EQ(form.ChosenStitches, (std::vector<int32_t>{17}));
    // The same stitch 17 is lower here because this list is narrower: 21 is the height that the
    // row rule gives an 8 wide stitch in a list 201 wide.
    EXPECT_EQ(form.DeletedItemsListBox->ItemHeight(0), 21);
    form.DeletedItemsListBox->setCurrentRow(0);
    // Here a double click takes an item back out, while in the block dialog a click is enough.
    form.DeletedItemsListBoxDblClick();
    EXPECT_TRUE(form.ChosenStitches.empty());
    EXPECT_EQ(form.DeletedItemsListBox->count(), 0);

    ExpectHelpAt(form, "imageeditor.html#specialitystitch");

    TSelectSpecialityStitchForm picker(library, nullptr);
    picker.SetSectionTitles(Titles);
    picker.SelectedStitch = 17;
    picker.SelectCurrentStitchCategory();
    EXPECT_EQ(picker.ItemList->currentRow(), 2);
    EXPECT_EQ(picker.ItemList->ItemHeight(0), TSelectSpecialityStitchForm::RowHeight);
    // Selecting the row alone does not choose it. The click turns row 0 of section 2 into library
    // number 11 and closes the picker as accepted.
    picker.ItemList->setCurrentRow(0);
    picker.ItemListClick();
    EXPECT_EQ(picker.SelectedStitch, 11);
    EXPECT_EQ(picker.result(), QDialog::Accepted);
}

TEST(StitchLibraryDialogs, RowsDrawTheSegmentsAtTheirScaleInTheirColours)
{
    librarydata item = Stitch(0, 0, 2, 1);
    // Two segments of length 2, at heights 0 and 1. The list's scale is 8 and the picture starts
    // at (5, 1), so the first runs from x = 5 up to, but not including, 5 + 2 * 8 = 21, and the
    // second lies at y = 1 + 8 = 9.
    item.Stitches = {{0, 0, 2, 0, 3, Red}, {0, 1, 2, 1, 1, 0xFFFFFF}};
    platform::Bitmap row(361, 26);
    {
        platform::Canvas canvas(row);
        // The fabric colour passed here is white, the same as the second segment, so that segment
        // must not be drawn.
        DrawStitchRow(&item, canvas, QRect(0, 0, 361, 26), false, 361, 0xFFFFFF, "Bar");
    }
    EXPECT_EQ(row.Pixel(5, 1), Red);    // one pixel wide, whatever the threads
    EXPECT_EQ(row.Pixel(20, 1), Red);
    EXPECT_EQ(row.Pixel(21, 1), ListWindowColour());   // the end point is left out
    EXPECT_EQ(row.Pixel(5, 2), ListWindowColour());
    EXPECT_EQ(row.Pixel(10, 9), ListWindowColour());   // the fabric-coloured segment is hidden
    EXPECT_EQ(row.Pixel(100, 25), ListRuleColour);
    {
        platform::Canvas canvas(row);
        // Painted over the same bitmap, now highlighted and with -1 as fabric colour. No thread
        // has that colour, so the white segment appears; x = 300 is clear of picture and name and
        // shows the background.
        DrawStitchRow(&item, canvas, QRect(0, 0, 361, 26), true, 361, -1, "Bar");
    }
    EXPECT_EQ(row.Pixel(300, 3), ListHighlightColour());
    EXPECT_EQ(row.Pixel(10, 9), 0xFFFFFF);

    // Drawn at scale 4 with pen widths by threads and one forced colour.
    platform::Bitmap picture(40, 40);
    {
        platform::Canvas canvas(picture);
        // An unusual pen colour is set first so that the check after the call can tell whether the
        // drawing put the caller's pen back.
        canvas.pen.Colour = 0x123456;
        DrawLibraryStitch(item, canvas, 4, 10, 10, false, 1, true, 0x00FF00, -1);
        EXPECT_EQ(canvas.pen.Colour, 0x123456);
    }
    // At scale 4 from (10, 10) the segments lie at y = 10 and y = 10 + 4 = 14. Both are green,
    // whatever their own colours; the second is one thread wide, so y = 16 keeps the bitmap's
    // white.
    EXPECT_EQ(picture.Pixel(12, 10), 0x00FF00);
    EXPECT_EQ(picture.Pixel(12, 11), 0x00FF00);   // three threads: three pixels wide
    EXPECT_EQ(picture.Pixel(12, 14), 0x00FF00);
    EXPECT_EQ(picture.Pixel(12, 16), 0xFFFFFF);
}

TEST(LibraryDialogs, TheDeleteDialogsShowTheirCaptionsWholeAtEveryDesktopFontSize)
{
    // Both libraries are empty because the captions and their place do not depend on the entries.
    const std::vector<blocklibrary> blocks;
    StitchLibraryStore stitches;
    ForEachDesktopFont({9, 11, 12}, [&](int points, bool styleSheet) {
        TDeleteLibraryBlockForm blockForm(blocks, nullptr);
        TDeleteSpecialityStitchForm stitchForm(stitches, nullptr);
        // The list type is written out because the two pointers have different types, and a plain
        // braced list of them would not compile.
        for (LibraryChoiceForm* form : std::initializer_list<LibraryChoiceForm*>{&blockForm, &stitchForm}) {
            form->show();
            QCoreApplication::processEvents();
            const std::string at = form->windowTitle().toStdString() + " at " + std::to_string(points) +
                                   (styleSheet ? " pt by a style sheet" : " pt");
            for (QLabel* caption : {form->AvailableCaption, form->ChosenCaption}) {
                // sizeHint is the room the caption needs for its whole text in the current font,
                // so a smaller label would cut it.
                EXPECT_GE(caption->width(), caption->sizeHint().width()) << at;
                EXPECT_GE(caption->height(), caption->sizeHint().height()) << at;
                EXPECT_TRUE(form->rect().contains(caption->geometry())) << at;
            }
            EXPECT_LE(form->ChosenCaption->geometry().bottom(), form->DeletedItemsListBox->y()) << at;
            // The list of available entries has a different name in the two dialogs, so it is
            // found as the one that is not the chosen list.
            for (const LibraryListBox* list : form->findChildren<LibraryListBox*>())
                if (list != form->DeletedItemsListBox) {
                    EXPECT_LE(form->AvailableCaption->geometry().bottom(), list->y()) << at;
                }
            form->hide();
        }
    });
}

// On a busy machine the desktop's report of an old size reaches a dialog
// late, and the program answers it at once, from inside the report, with the
// size it gave the dialog: the lists and buttons follow the size the window
// ends at, not the old one the report told.
TEST(LibraryDialogs, TheControlsFollowTheSizeTheWindowEndsAtWhenAnOldSizeIsAnsweredAtOnce)
{
    const std::vector<blocklibrary> blocks;
    StitchLibraryStore stitches;
    TDeleteLibraryBlockForm blockForm(blocks, nullptr);
    TDeleteSpecialityStitchForm stitchForm(stitches, nullptr);
    for (LibraryChoiceForm* form : std::initializer_list<LibraryChoiceForm*>{&blockForm, &stitchForm}) {
        form->show();
        QCoreApplication::processEvents();
        // right() is the last column inside the button, so 1 is added to get its outer edge. The
        // gap to the window's edge is measured before any resizing and must be the same at the
        // end.
        const int margin = form->width() - (form->CancelButton->geometry().right() + 1);
        const QSize given = form->size() + QSize(80, 0);
        form->resize(given);
        QCoreApplication::processEvents();
        // Plays the program's part: it is installed on the dialog and answers a report of another
        // size by giving the wanted size back.
        struct AnswerOldSize : QObject {
            QWidget* window;
            QSize given;
            bool eventFilter(QObject*, QEvent* e) override
            {
                // A filter runs before the dialog sees the event, so this inner resize is handled
                // first and the old size is delivered last. A layout that used the size in the
                // event would end up 60 pixels too narrow; it has to use the dialog's current
                // size. The comparison also ends the recursion, as the inner event carries the
                // wanted size.
                if (e->type() == QEvent::Resize && static_cast<QResizeEvent*>(e)->size() != given)
                    window->resize(given);
                // Returning false lets the old report go on to the dialog after the answer, which
                // is the order being checked.
                return false;
            }
        } answer;
        answer.window = form;
        answer.given = given;
        form->installEventFilter(&answer);
        // On a visible window resize sends its event at once, so the old size and the answer to it
        // are both handled within this call.
        form->resize(given - QSize(60, 0));
        // Removed before events run again, so that the final size comes from the dialog itself and
        // is not corrected once more by the filter.
        form->removeEventFilter(&answer);
        QCoreApplication::processEvents();
        EXPECT_EQ(form->size(), given) << form->windowTitle().toStdString();
        EXPECT_EQ(form->width() - (form->CancelButton->geometry().right() + 1), margin)
            << form->windowTitle().toStdString() << ": a window " << form->width() << " wide, its buttons reach "
            << form->CancelButton->geometry().right() + 1;
        form->hide();
    }
}
