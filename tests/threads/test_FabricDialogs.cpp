// The fabric colour dialog, the background colour picker and the colour entry dialog.
#include "tests/support/DesktopFont.h"
#include "tests/support/GeneratedNames.h"
#include "tests/support/RefusalTip.h"
#include "tests/support/StackedFabricLists.h"
#include "tests/support/ScriptedResponder.h"
#include "tests/support/WidgetInput.h"
#include "tests/support/TempAppFolder.h"
#include "threads/BackgroundColour.h"
#include "threads/ColourEntry.h"
#include "threads/ColourSwatch.h"
#include "threads/FabricSelection.h"
#include "threads/FlossRangeFile.h"
#include "threads/ObtainRGB.h"
#include "threads/PictureView.h"
#include "threads/ThreadColourDelegate.h"
#include "platform/Colour.h"
#include "platform/FitToText.h"
#include "platform/PathText.h"
#include "platform/TextLines.h"
#include "common/FileBounds.h"
#include "tests/support/HangGuard.h"
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QFile>
#include <functional>
#include <rapidcheck/gtest.h>
#include <gtest/gtest.h>

namespace {
int32_t MakeColourForTest(int r, int g, int b)
{
    return r + 256 * g + 65536 * b;
}
} // namespace

namespace {

std::vector<DMCColourData> Threads()
{
    return {ReadThreadLine("White,White,255,255,255,16777215"), ReadThreadLine("310,Black,0,0,0,0"),
            ReadThreadLine("D,Navy,20,30,90,5906964"), ReadThreadLine("G,Grey,90,90,90,5921370"),
            ReadThreadLine("S,Sand,208,208,208,13684944")};
}

class FabricDialogTest : public ::testing::Test {
protected:
    void Load(const QStringList& fabricLines)
    {
        folder.write("background.csv", fabricLines);
        form.Threads = Threads();
        form.SelectedColour = Threads()[0];
        form.ColourDivisions = 11;
        form.LoadFabricColours();
    }

    TempAppFolder folder;
    ScriptedResponder dialogs;
    TFabricSelectionForm form{nullptr};
};

} // namespace

TEST_F(FabricDialogTest, FabricsSnapAndAreDarkOnlyWhenBothColoursAre)
{
    Load({"# comment", "W,Snow,255,255,255", "N,Night,0,0,100", "P,Pewter,101,90,90", ""});
    ASSERT_EQ(form.Fabrics.size(), 4u);
    EXPECT_EQ(form.Fabrics[0].Colour, Threads()[0].Colour);
    EXPECT_FALSE(form.Fabrics[0].Dark);
    EXPECT_EQ(form.Fabrics[1].Colour, Threads()[2].Colour);
    EXPECT_TRUE(form.Fabrics[1].Dark);
    EXPECT_EQ(form.Fabrics[2].Colour, Threads()[3].Colour);
    EXPECT_FALSE(form.Fabrics[2].Dark);   // the file's red is above 100
    EXPECT_EQ(form.Fabrics[3].Colour, 0);  // a blank line is the thread nearest to black
    EXPECT_EQ(form.FabricListBox->count(), 4);
    EXPECT_EQ(form.FabricListBox->item(0)->text(), "  W  Snow  R:255  G:255  B:255");
    EXPECT_EQ(form.CurrentFabricSwatch->Colour(), Threads()[0].Colour);
    EXPECT_EQ(form.UseColourButton->toolTip(), "Use Colour: W  Snow  R:255  G:255  B:255");
}

// The current item of either list is the choice, whether a single click or
// the arrow keys made it current: its swatch shows it and Use Colour uses it.
TEST_F(FabricDialogTest, UseColourTakesTheCurrentItemByMouseOrKeys)
{
    Load({"W,Snow,255,255,255", "N,Night,0,0,100", "P,Pewter,101,90,90"});
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, HangGuardMs));
    const auto click = [](QListWidget* list, int row) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    };
    const auto keys = [](QListWidget* list, int row) {
        list->setFocus();
        for (int down = 0; down < row; ++down)
            QTest::keyClick(list, Qt::Key_Down);
    };
    const struct {
        const char* Road;
        QListWidget* TFabricSelectionForm::*List;
        ColourSwatch* TFabricSelectionForm::*Swatch;
        QPushButton* TFabricSelectionForm::*Use;
        std::function<void(QListWidget*, int)> Choose;
        int Row;
        std::string Number;
    } roads[] = {
        {"a click on a fabric", &TFabricSelectionForm::FabricListBox, &TFabricSelectionForm::FabricSwatch,
         &TFabricSelectionForm::UseColourButton, click, 2, "P"},
        {"Down on the fabrics", &TFabricSelectionForm::FabricListBox, &TFabricSelectionForm::FabricSwatch,
         &TFabricSelectionForm::UseColourButton, keys, 1, "N"},
        {"a click on a thread", &TFabricSelectionForm::ThreadListBox, &TFabricSelectionForm::ThreadSwatch,
         &TFabricSelectionForm::UseThreadButton, click, 3, "G"},
        {"Down on the threads", &TFabricSelectionForm::ThreadListBox, &TFabricSelectionForm::ThreadSwatch,
         &TFabricSelectionForm::UseThreadButton, keys, 2, "D"},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.Road);
        QListWidget* list = form.*road.List;
        list->setCurrentRow(0);
        form.setResult(0);
        road.Choose(list, road.Row);
        EXPECT_EQ(list->currentRow(), road.Row);
        const std::vector<DMCColourData>& colours = road.List == &TFabricSelectionForm::FabricListBox ? form.Fabrics : form.Threads;
        EXPECT_EQ((form.*road.Swatch)->Colour(), colours[size_t(road.Row)].Colour);
        // The chosen row shows as chosen: its edge stands out of its colour,
        // while the edge of a row not chosen is in the row's colour.
        const QImage shown = list->viewport()->grab().toImage();
        const auto edge = [&](int row) {
            const QRect r = list->visualItemRect(list->item(row));
            const qreal ratio = shown.devicePixelRatio();
            return shown.pixel(int((r.left() + 1) * ratio), int(r.center().y() * ratio)) & 0xffffff;
        };
        const auto colour = [&](int row) { return platform::toQRgb(colours[size_t(row)].Colour) & 0xffffff; };
        EXPECT_NE(edge(road.Row), colour(road.Row));
        EXPECT_EQ(edge(0), colour(0));
        QTest::mouseClick(form.*road.Use, Qt::LeftButton);
        EXPECT_EQ(form.result(), platform::mrOk);
        EXPECT_EQ(form.SelectedColour.Number, road.Number);
        form.show();
    }
}

namespace {

// The controls a hand-placed window shows: its own, or those of the page it
// moved them onto where the screen was too narrow for it, each in its parent.
std::vector<const QWidget*> ShownControls(const QWidget& window)
{
    const QWidget* parent = &window;
    if (auto* page = window.findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly); page && page->isVisible())
        parent = page->widget();
    std::vector<const QWidget*> controls;
    for (const QWidget* control : parent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (control->isVisible())
            controls.push_back(control);
    return controls;
}

} // namespace

// Where the screen has room (the entry on the desktop's screen), both lists
// show their longest lines whole, the swatch and buttons beside them moving
// along and the window growing; where it is too narrow for the panels side
// by side (the default entry's screen), or for both lists whole side by
// side (the entries of a wide screen at 175 %, at 13 pt), they stand one
// below the other and each list takes the width its panel has alone. Never a sideways scroll
// bar, and every control inside the window or the page it scrolls down.
TEST_F(FabricDialogTest, ListsShowTheirLongestLinesWhole)
{
    folder.write("background.csv", {"W,Snow,255,255,255", "3865,Winter White Extra Long Fabric Colour Name,249,247,241"});
    // (At a large desktop font the panels grow for the search's caption:
    // each list takes that room in its panel too.)
    ForEachDesktopFont({9, 13}, [&](int points, bool styleSheet) {
        SCOPED_TRACE(std::to_string(points) + (styleSheet ? " pt by a style sheet" : " pt"));
        TFabricSelectionForm form{nullptr};
        form.Threads = Threads();
        form.Threads.push_back(ReadThreadLine("158,Cornflower Blue Medium Very Dark Extra,76,82,110,7230028"));
        form.LoadFabricColours();
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, HangGuardMs));
        auto* scroll = form.findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
        const bool stacked = scroll && scroll->isVisible();
        if (stacked) {
            EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
        }
        // (A screen without the room has the window as wide as it allows, the
        // lists side by side sharing that width: as wide as the room counted
        // before it showed, with the frame guessed then, up to a few pixels
        // short of the room its frame leaves.)
        const bool room = stacked || form.width() + 16 < platform::RoomForWindow(&form).width();
        // (Stacked, a list whose panel spans the page, but for its scroll bar
        // and margins, has the room there is.)
        const auto panelSpansThePage = [&](const QListWidget* list) {
            for (const QFrame* frame : list->parentWidget()->findChildren<QFrame*>(QString(), Qt::FindDirectChildrenOnly))
                if (frame->metaObject() == &QFrame::staticMetaObject && frame->geometry().contains(list->geometry()))
                    return frame->geometry().right() + 1 + scroll->verticalScrollBar()->sizeHint().width() + 24 >=
                           scroll->viewport()->width();
            return false;
        };
        for (QListWidget* list : {form.FabricListBox, form.ThreadListBox}) {
            SCOPED_TRACE(list == form.FabricListBox ? "fabrics" : "threads");
            EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
            const bool spans = stacked && panelSpansThePage(list);
            for (int row = 0; room && !spans && row < list->count(); ++row)
                EXPECT_LE(list->fontMetrics().horizontalAdvance(ThreadColourDelegate::Indent + list->item(row)->text()),
                          list->viewport()->width())
                    << list->item(row)->text().toStdString();
        }
        for (QWidget* beside : std::initializer_list<QWidget*>{form.FabricSwatch, form.UseColourButton})
            EXPECT_GT(beside->x(), form.FabricListBox->geometry().right());
        for (QWidget* beside : std::initializer_list<QWidget*>{form.ThreadSwatch, form.UseThreadButton})
            EXPECT_GT(beside->x(), form.ThreadListBox->geometry().right());
        // The thread list stands right of the fabric panel's controls, or below them.
        const QRect fabrics =
            form.FabricListBox->geometry() | form.UseColourButton->geometry() | form.FabricSwatch->geometry();
        EXPECT_TRUE(form.ThreadListBox->x() > fabrics.right() || form.ThreadListBox->y() > fabrics.bottom())
            << "thread list at " << form.ThreadListBox->x() << "," << form.ThreadListBox->y();
        for (const QWidget* control : ShownControls(form)) {
            EXPECT_TRUE(control->parentWidget()->rect().contains(control->geometry()))
                << control->metaObject()->className();
        }
    });
}

// Where the lists stand one below the other on a page (the screen too narrow
// for the panels side by side), they fill its width: no blank band stands
// beside them. Where the window has the width, they stand side by side.
TEST_F(FabricDialogTest, StackedListsLeaveNoBlankBesideThem)
{
    QStringList fabrics = {"3865,Winter White Extra Long Fabric Colour Name,249,247,241"};
    for (int i = 0; i < 24; ++i)
        fabrics << QString("F%1,Fabric %1,%2,%2,%2").arg(i).arg(i * 10);
    folder.write("background.csv", fabrics);
    ForEachDesktopFont({9, 13}, [&](int points, bool styleSheet) {
        SCOPED_TRACE(std::to_string(points) + (styleSheet ? " pt by a style sheet" : " pt"));
        TFabricSelectionForm form{nullptr};
        form.Threads = Threads();
        form.Threads.push_back(ReadThreadLine("158,Cornflower Blue Medium Very Dark Extra,76,82,110,7230028"));
        for (int i = 0; i < 24; ++i)
            form.Threads.push_back(ReadThreadLine(QString("T%1,Thread %1,%2,40,40,%2").arg(i).arg(i * 10).toStdString()));
        form.LoadFabricColours();
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, HangGuardMs));
        const std::optional<int> blank = BlankBesideStackedLists(form);
        if (blank)
            EXPECT_LE(*blank, StackedListsMargin) << "the lists stand one below the other in a window of "
                                                  << form.width() << "x" << form.height();
    });
}

// Both lists open deep enough for all their rows, the panels below moving
// down, as far as the window stays within two thirds of the screen's height:
// a long list stops there and scrolls. Where the screen is too narrow for
// the panels side by side they stand one below the other on a page that
// scrolls down: the window then takes the screen's height, each list
// staying within two thirds of it. Every control stays in the window.
TEST_F(FabricDialogTest, ListsShowAllTheirRowsUpToTwoThirdsOfTheScreen)
{
    for (const int rows : {5, 24, 400}) {
        SCOPED_TRACE(std::to_string(rows) + " rows");
        QStringList fabrics;
        TFabricSelectionForm shown{nullptr};
        shown.Threads = Threads();
        for (int i = 0; i < rows; ++i) {
            fabrics << QString("F%1,Fabric %1,%2,%2,%2").arg(i).arg(i % 256);
            shown.Threads.push_back(
                ReadThreadLine(QString("T%1,Thread %1,%2,40,40,%2").arg(i).arg(i % 256).toStdString()));
        }
        folder.write("background.csv", fabrics);
        shown.LoadFabricColours();
        shown.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown, HangGuardMs));
        auto* scroll = shown.findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
        const bool stacked = scroll && scroll->isVisible();
        const int screenHigh = platform::RoomForWindow(&shown).height();
        const int tallest = stacked ? screenHigh : screenHigh * 2 / 3;
        EXPECT_LE(shown.height(), tallest);
        for (QListWidget* list : {shown.FabricListBox, shown.ThreadListBox}) {
            SCOPED_TRACE(list == shown.FabricListBox ? "fabrics" : "threads");
            EXPECT_LE(list->height(), screenHigh * 2 / 3);
            const bool all = !list->verticalScrollBar()->isVisible();
            // A list that scrolls has the window about as tall as allowed (it
            // sizes itself before it shows, its frame still a guess).
            EXPECT_TRUE(all || shown.height() > tallest * 9 / 10)
                << "the window is " << shown.height() << " high of " << tallest;
            if (all) {
                EXPECT_TRUE(list->viewport()->rect().contains(list->visualItemRect(list->item(list->count() - 1))));
            }
            EXPECT_LT(list->geometry().bottom(), shown.CancelButton->y());
        }
        for (const QWidget* control : ShownControls(shown)) {
            EXPECT_TRUE(control->parentWidget()->rect().contains(control->geometry()))
                << control->metaObject()->className();
        }
    }
}

TEST_F(FabricDialogTest, MissingFileIsReportedAndLeavesTheFabricPanelIdle)
{
    dialogs.Answer(platform::IDOK);
    form.Threads = Threads();
    form.LoadFabricColours();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].Text,
              "Background Fabric Colour List (background.csv) not found in the application directory");
    EXPECT_EQ(dialogs.messages()[0].Caption, "Error");
    EXPECT_TRUE(form.Fabrics.empty());
    EXPECT_FALSE(form.UseColourButton->isEnabled());
    EXPECT_TRUE(form.UseThreadButton->isEnabled());
}

// A fabric colour file that is there but larger than any the program writes
// is reported as refused, naming the limit, not as missing.
TEST_F(FabricDialogTest, FileLargerThanTheProgramWritesSaysSo)
{
    dialogs.Answer(platform::IDOK);
    Load(QStringList(int(text_bounds::FabricColours.MaxLines) + 1, "W,Snow,255,255,255"));
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(dialogs.messages()[0].Text.contains("has more than 10000 lines: no fabric colour file this program "
                                                    "writes is so large"))
        << dialogs.messages()[0].Text.toStdString();
    EXPECT_EQ(dialogs.messages()[0].Caption, "Error");
    EXPECT_TRUE(form.Fabrics.empty());
}

TEST_F(FabricDialogTest, EnteredColourSeeksTheNearestQuantisedThread)
{
    Load({"W,Snow,255,255,255"});
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {{"300", "255"}, {"-4", "0"}, {"7x", "7x"}, {"12", "12"}};
    for (const auto& c : cases) {
        form.Red->setText(c.typed);
        EXPECT_EQ(form.Red->text(), c.shown) << c.typed;
    }
    // 200 quantised with 11 divisions is 208: the sand thread, not the white one.
    form.Red->setText("200");
    form.Green->setText("200");
    form.Blue->setText("200");
    EXPECT_EQ(form.SearchSwatch->Colour(), MakeColourForTest(200, 200, 200));
    EXPECT_EQ(form.NearestThreadIndex, 4);
    form.DMCButton->click();
    EXPECT_EQ(form.SelectedColour.Name, "Sand");
}

TEST_F(FabricDialogTest, NewColourIsCleanedUsedAndAdded)
{
    Load({"W,Snow,255,255,255"});
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {{"12a", ""}, {"300", "255"}, {"+5", ""}, {"-4", "0"}, {"100", "100"}};
    for (const auto& c : cases) {
        form.NewRed->setText(c.typed);
        EXPECT_EQ(form.NewRed->text(), c.shown) << c.typed;
    }
    form.NewGreen->setText("100");
    form.NewBlue->setText("100");
    form.ColourNumber->setText("C0");
    form.UseNewColourButton->click();
    EXPECT_TRUE(form.SelectedColour.Dark);
    EXPECT_EQ(form.SelectedColour.Colour, MakeColourForTest(100, 100, 100));

    form.ColourNumber->setText("C1");
    form.ColourName->setText("Cream");
    form.NewRed->setText("250");
    form.NewGreen->setText("240");
    form.NewBlue->setText("220");
    form.AddColourButton->click();
    EXPECT_FALSE(form.SelectedColour.Dark);
    EXPECT_EQ(form.SelectedColour.Name, "Cream");
    platform::TextLines file;
    file.LoadFromFile(folder.file("background.csv"));
    ASSERT_EQ(file.Lines.size(), 2u);
    EXPECT_EQ(file.Lines[1], "C1,Cream,250,240,220");
}

// A new fabric's name is typed in any script: Use Colour and Add Colour take
// it whole, the fabric file keeps it (a name 1252 holds byte for byte as
// ever) and the dialog lists it again from the file.
RC_GTEST_FIXTURE_PROP(FabricDialogTest, ANewFabricNamedInAnyScriptIsUsedAddedAndListed, ())
{
    const QString name = *GeneratedFileName();
    Load({"W,Snow,255,255,255"});
    ShowForInput(&form);
    TypeInto(form.ColourNumber, "F1");
    TypeInto(form.ColourName, name);
    TypeInto(form.NewRed, "200");
    RC_ASSERT(form.ColourName->text() == name);
    QTest::mouseClick(form.UseNewColourButton, Qt::LeftButton);
    RC_ASSERT(platform::TextFromStored(form.SelectedColour.Name) == name);
    RC_ASSERT(form.SelectedColour.Number == "F1");

    TFabricSelectionForm again(nullptr);
    again.Threads = Threads();
    again.LoadFabricColours();
    ShowForInput(&again);
    TypeInto(again.ColourNumber, "F2");
    TypeInto(again.ColourName, name);
    QTest::mouseClick(again.AddColourButton, Qt::LeftButton);
    RC_ASSERT(platform::TextFromStored(again.SelectedColour.Name) == name);
    platform::TextLines file;
    file.LoadFromFile(folder.file("background.csv"));
    RC_ASSERT(file.Lines.size() == 2u);
    const bool ansi = platform::FromAnsi(platform::ToAnsi(name)) == name;
    if (ansi)
        RC_ASSERT(file.Lines[1] == "F2," + platform::ToAnsi(name) + ",0,0,0");

    TFabricSelectionForm listed(nullptr);
    listed.Threads = Threads();
    listed.LoadFabricColours();
    RC_ASSERT(listed.Fabrics.size() == 2u);
    RC_ASSERT(platform::TextFromStored(listed.Fabrics[1].Name) == name);
    RC_ASSERT(listed.FabricListBox->item(1)->text().contains(name));
}

// A fabric file in UTF-8 keeps every letter of its names when a colour is
// added to it, and the new name is written in its letters.
TEST_F(FabricDialogTest, AddingToAUnicodeFabricFileKeepsItsNames)
{
    const QString moscow = QString::fromUtf8("\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0"),
                  sun = QString::fromUtf8("\xE6\x97\xA5");
    {
        QFile out(folder.file("background.csv"));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("\xEF\xBB\xBFW," + moscow.toUtf8() + ",255,255,255\r\n");
    }
    form.Threads = Threads();
    form.LoadFabricColours();
    ASSERT_EQ(form.Fabrics.size(), 1u);
    EXPECT_EQ(platform::TextFromStored(form.Fabrics[0].Name), moscow);
    ShowForInput(&form);
    TypeInto(form.ColourNumber, "S");
    TypeInto(form.ColourName, sun);
    QTest::mouseClick(form.AddColourButton, Qt::LeftButton);
    QFile in(folder.file("background.csv"));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_EQ(in.readAll(), "\xEF\xBB\xBFW," + moscow.toUtf8() + ",255,255,255\r\nS," + sun.toUtf8() + ",0,0,0\r\n");
}

// The name and number boxes of the colour dialogs say why they refuse a key in a tip
// the user reads whole, clear of the boxes to click next.
TEST(ColourDialogs, ARefusedKeyIsToldClearOfTheBoxes)
{
    TempAppFolder folder;
    ScriptedResponder dialogs;
    TColourEntryForm colour(nullptr);
    TObtainRGBForm range(nullptr);
    TFabricSelectionForm fabric(nullptr);
    for (QLineEdit* box : {colour.ColourName, range.ColourName, fabric.ColourName}) {
        SCOPED_TRACE(box->window()->windowTitle().toStdString());
        ExpectRefusalTipClearOfControls(box, QString(ThreadTextLength + 1, 'n'));
        box->window()->hide();
    }
    // The number boxes say why they refuse a key too.
    for (QLineEdit* box : {colour.ColourNumber, range.ColourNumber, fabric.ColourNumber}) {
        SCOPED_TRACE(box->window()->windowTitle().toStdString() + ", number");
        ExpectRefusalTipClearOfControls(box, QString(ThreadTextLength + 1, '1'));
        box->window()->hide();
    }
}

// Text pasted into a name or number box of the colour dialogs goes in as
// far as the field has room, between the text beside it, cut between the
// characters as they are drawn, and the tip says why the rest stayed out;
// only what has no room at all is refused. (Held "ab": with any character
// beyond Windows-1252 the field keeps 76 places, the two letters taking two.)
TEST(ColourDialogs, TextPastedLongerThanTheFieldKeepsGoesInAsFarAsItFits)
{
    TempAppFolder folder;
    ScriptedResponder dialogs;
    TColourEntryForm colour(nullptr);
    TObtainRGBForm range(nullptr);
    TFabricSelectionForm fabric(nullptr);
    const QString accented = QString::fromUtf8("e\xCC\x81");   // e and a combining accent: one letter, 3 places
    const struct {
        const char* name;
        QString pasted;
        qsizetype kept;   // of its first characters (UTF-16)
    } rows[] = {
        {"Western", QString(100, 'x'), 77},
        {"Cyrillic", QString(100, QChar(0x0416)), 37},
        {"Japanese", QString(100, QChar(0x65E5)), 24},
        {"mixed scripts", QString::fromUtf8("\xE6\x97\xA5\xD0\x96\xCE\xB1").repeated(34).left(100), 31},
        {"combining accents", accented.repeated(50), 48},   // never an e without its accent
    };
    const auto paste = [](QLineEdit* box, const QString& held, int at, const QString& pasted) {
        box->setText(held);
        box->setCursorPosition(at);
        if (auto* tip = box->findChild<QLabel*>("refusalTip", Qt::FindDirectChildrenOnly))
            tip->hide();
        PasteInto(box, pasted);
        const auto* tip = box->findChild<QLabel*>("refusalTip", Qt::FindDirectChildrenOnly);
        return tip && tip->isVisible() && tip->text().contains("at most");
    };
    for (QLineEdit* box : {fabric.ColourName, fabric.ColourNumber, colour.ColourName, colour.ColourNumber,
                           range.ColourName, range.ColourNumber}) {
        SCOPED_TRACE(box->window()->windowTitle().toStdString() + ", " + box->objectName().toStdString());
        ShowForInput(box->window());
        for (const auto& row : rows) {
            SCOPED_TRACE(row.name);
            EXPECT_TRUE(paste(box, "ab", 1, row.pasted)) << "no reason shown";
            EXPECT_EQ(box->text().toStdString(), ("a" + row.pasted.left(row.kept) + "b").toStdString());
            EXPECT_EQ(box->cursorPosition(), 1 + row.kept);
        }
        // A box already full refuses what has no room, keeping its text.
        const QString full(ThreadTextLength, 'n');
        EXPECT_TRUE(paste(box, full, 5, "x")) << "no reason shown";
        EXPECT_EQ(box->text(), full);
        box->window()->hide();
    }
}

TEST_F(FabricDialogTest, CurrentColourSwatchKeepsTheCallersRecord)
{
    Load({"W,Snow,255,255,255"});
    form.SelectedColour.Name = "Mine";
    form.CurrentFabricSwatch->OnMouseUp(Qt::LeftButton);
    EXPECT_EQ(form.result(), platform::mrOk);
    EXPECT_EQ(form.SelectedColour.Name, "Mine");
}

TEST(BackgroundColourPicker, SquaresRowsAndPicks)
{
    TBackgroundColourForm picker(nullptr);
    picker.Colours = std::vector<DMCColourData>(16, ReadThreadLine("R,Red,255,0,0,255"));
    picker.Colours[15] = ReadThreadLine("B,Blue,0,0,255,16711680");
    picker.DrawSwatches();
    EXPECT_EQ(picker.SwatchPicture->Picture.Width(), 150);
    EXPECT_EQ(picker.SwatchPicture->Picture.Height(), 20);
    EXPECT_EQ(picker.SwatchPicture->Picture.Pixel(8, 8), 255);
    EXPECT_EQ(picker.SwatchPicture->Picture.Pixel(9, 9), 0xFFFFFF);   // the gap between squares
    EXPECT_EQ(picker.SwatchPicture->Picture.Pixel(5, 15), 16711680);
    EXPECT_EQ(picker.SwatchPicture->Picture.Pixel(15, 15), 0xFFFFFF);

    // The gap belongs to its square; the first release never picks.
    picker.SwatchPictureMouseMove(9, 19);
    EXPECT_EQ(picker.ColourNameLabel->text(), "B Blue");
    picker.SwatchPictureMouseUp(5, 15);
    EXPECT_FALSE(picker.Picked);
    picker.SwatchPictureMouseUp(5, 15);
    EXPECT_TRUE(picker.Picked);
    EXPECT_EQ(picker.ChosenColour, 16711680);

    TBackgroundColourForm empty(nullptr);
    empty.Colours = std::vector<DMCColourData>(15, ReadThreadLine("R,Red,255,0,0,255"));
    empty.DrawSwatches();
    EXPECT_EQ(empty.SwatchPicture->Picture.Height(), 20);
    empty.IgnoreNextRelease = false;
    empty.SwatchPictureMouseUp(5, 15);   // outside every square
    EXPECT_FALSE(empty.Picked);
    EXPECT_EQ(empty.ChosenColour, 0);
}

TEST(BackgroundColourPicker, LongNamesShowWholeAtLargeDesktopFonts)
{
    const QFont before = QApplication::font();
    for (int points : {9, 11, 12}) {
        QFont desktop = before;
        desktop.setPointSize(points);
        QApplication::setFont(desktop);
        TBackgroundColourForm picker(nullptr);
        picker.Colours = {ReadThreadLine("3865,Winter White,249,247,241,15857657"),
                          ReadThreadLine("158,Cornflower Blue Medium Very Dark,76,82,110,7230028")};
        picker.DrawSwatches();
        picker.SwatchPictureMouseMove(15, 5);
        QLabel& name = *picker.ColourNameLabel;
        EXPECT_GE(name.height(), name.heightForWidth(name.width())) << points << " pt";
        EXPECT_TRUE(picker.NamePanel->rect().contains(name.geometry())) << points << " pt";
        EXPECT_EQ(picker.NamePanel->geometry().bottom(), picker.height() - 1) << points << " pt";
    }
    QApplication::setFont(before);
}

TEST(ColourEntryDialog, ValuesHeldToChannelsAndLastWindowColour)
{
    TColourEntryForm form(nullptr);
    form.Red->setText("300");
    EXPECT_EQ(form.Red->text(), "255");
    form.Green->setText("-2");
    EXPECT_EQ(form.Green->text(), "0");
    form.Blue->setText("abc");
    EXPECT_EQ(form.Blue->text(), "abc");
    EXPECT_EQ(form.RgbSwatch->Colour(), MakeColourForTest(255, 0, 255));
    form.LastWindowRed = 255;
    form.LastWindowGreen = 0;
    form.LastWindowBlue = 128;
    form.UseLastColourItem->trigger();
    EXPECT_EQ(form.Red->text(), "255");
    EXPECT_EQ(form.Green->text(), "0");
    EXPECT_EQ(form.Blue->text(), "128");
    EXPECT_EQ(form.RgbSwatch->Colour(), MakeColourForTest(255, 0, 128));
}
