// The main window driven headless: opening, pasting, the key it shows, its
// labels, the page layout and the messages of bad input.
#include "app/About.h"
#include "app/BackStitchList.h"
#include "app/BlendList.h"
#include "app/DMCList.h"
#include "app/PaletteList.h"
#include "app/PictureOnTheWay.h"
#include "app/ResizeImage.h"
#include "app/StitchForm.h"
#include "conversion/ThreadConversion.h"
#include "platform/Clipboard.h"
#include "platform/Colour.h"
#include "platform/Dialogs.h"
#include "project/FilePreview.h"
#include "project/OpenImageDialogue.h"
#include "project/TextProjectReader.h"
#include "symbols/SymbolStripView.h"
#include "tests/app/RangeThreads.h"
#include "tests/support/DesktopFont.h"
#include "tests/support/ScriptedResponder.h"
#include "tests/support/TempAppFolder.h"
#include "tests/support/WidgetInput.h"
#include "tests/support/HangGuard.h"
#include <QAbstractButton>
#include <QAction>
#include <QBuffer>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QRegularExpression>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSemaphore>
#include <QClipboard>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QThread>
#include <QToolTip>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <random>

namespace {

class StitchFormTest : public ::testing::Test {
protected:
    void SetUp() override { form = std::make_unique<TPlanForm>(); }

    int32_t Colour(const std::string& number) const { return RangeThreadColour(*form, number); }

    // A chart larger than the window's first picture box, of three threads
    // and, with `odd`, a colour no thread has.
    QString Meadow(bool odd)
    {
        std::vector<std::string> rows(240, std::string(320, 'W'));
        for (int y = 40; y < 120; ++y)
            for (int x = 60; x < 200; ++x)
                rows[y][x] = 'K';
        for (int x = 0; x < 320; ++x)
            rows[200][x] = odd ? 'O' : 'R';
        return Picture("meadow.png", rows,
                       {{'W', White()}, {'K', Colour("310")}, {'R', Colour("321")}, {'O', 0x123456}});
    }

    // Writes a picture from rows of letters standing for colour values.
    QString Picture(const QString& name, const std::vector<std::string>& rows, const std::map<char, int32_t>& colours)
    {
        platform::Bitmap b(int(rows[0].size()), int(rows.size()));
        for (int y = 0; y < int(rows.size()); ++y)
            for (int x = 0; x < int(rows[y].size()); ++x)
                b.SetPixel(x, y, colours.at(rows[y][x]));
        const QString path = folder.file(name);
        b.Image().save(path);
        return path;
    }

    // A 40 x 30 chart: fabric white with a black block and a red line.
    QString Chart40x30(const QString& name = "garden.png")
    {
        std::vector<std::string> rows(30, std::string(40, 'W'));
        for (int y = 5; y < 15; ++y)
            for (int x = 10; x < 20; ++x)
                rows[y][x] = 'K';
        for (int x = 0; x < 40; ++x)
            rows[20][x] = 'R';
        return Picture(name, rows, {{'W', White()}, {'K', Colour("310")}, {'R', Colour("321")}});
    }

    int32_t White() const { return form->Catalogue.FabricColours.at(0).Colour; }

    void Open(const QString& path)
    {
        dialogs.OpenFile(path);
        form->ChartModified = form->ProjectModified = false;   // the chart shown counts as saved
        form->SystemDialogues = true;   // the system's open dialog answers the script
        form->OpenChartImageClick();
    }

    TempAppFolder folder{true};
    ScriptedResponder dialogs;
    std::unique_ptr<TPlanForm> form;
};

} // namespace

TEST_F(StitchFormTest, CreationDefaults)
{
    EXPECT_EQ(form->windowTitle(), platform::ApplicationTitle());
    EXPECT_EQ(form->FabricCountComboBox->currentText(), "14");
    EXPECT_EQ(form->ChartCountComboBox->currentText(), "10");
    EXPECT_EQ(form->ThreadNumberComboBox->currentText(), "2");
    EXPECT_EQ(form->FabricComboBox->currentText(), "aida");
    EXPECT_EQ(form->ThreadSortButtons->checkedId(), 0);
    EXPECT_EQ(form->Printout.Title, "This Chart");
    EXPECT_EQ(form->ConversionSettings.ColourSpace, 11);   // the settings file's default replaces 14
    EXPECT_EQ(form->PDFPage.PaperSize, 4);
    EXPECT_EQ(form->Catalogue.RangeTitle, "DMC");
    EXPECT_FALSE(form->Catalogue.RangeThreads.empty());
    EXPECT_EQ(form->Catalogue.SelectedFabric.Colour, White());
    EXPECT_EQ(form->SymbolMap.size(), 602u);
    EXPECT_EQ(form->ComplexityHistogram.size(), 101u);
    EXPECT_EQ(form->Stitching.Strands, 2);
    EXPECT_EQ(form->Stitching.FabricCount, 14);
    EXPECT_EQ(form->PageCountLabel->text(), "Nothing to print: no chart is open.");
    EXPECT_EQ(form->SymbolsPerPageLabel->text().toStdString(), "");   // no page size without pages
    EXPECT_GT(form->CellSize, 1);
    EXPECT_TRUE(form->OpenChartImageItem->isEnabled());
}

TEST_F(StitchFormTest, EveryMenuOfTheMenuBarHasItsOwnAltKey)
{
    std::map<int, QString> keys;
    for (QAction* menu : form->menuBar()->actions()) {
        const QKeySequence key = QKeySequence::mnemonic(menu->text());
        ASSERT_FALSE(key.isEmpty()) << menu->text().toStdString() << " has no Alt key";
        EXPECT_TRUE(keys.emplace(key[0].toCombined(), menu->text()).second)
            << menu->text().toStdString() << " shares its Alt key with " << keys[key[0].toCombined()].toStdString();
    }
}

TEST_F(StitchFormTest, KeyListShowsWholeLinesAndCopiesTheChosenOnes)
{
    Open(Chart40x30());
    KeyListView& list = *form->KeyList;
    form->resize(1200, 800);
    form->show();
    ASSERT_EQ(list.LineCount(), 3);
    const QStringList lines = list.toPlainText().split('\n');
    for (int row = 0; row < 3; ++row) {
        const QModelIndex index = list.model()->index(row, 0);
        EXPECT_EQ(index.data().toString(), lines[row]);
        // Whole lines: no line is cut at the list's item width.
        EXPECT_GE(list.visualRect(index).width(), list.fontMetrics().horizontalAdvance(lines[row]));
    }
    // A click on the second line and a shift-click on the third choose both.
    auto click = [&list](int row, Qt::KeyboardModifiers modifiers) {
        QTest::mouseClick(list.viewport(), Qt::LeftButton, modifiers,
                          list.visualRect(list.model()->index(row, 0)).center());
    };
    click(1, Qt::NoModifier);
    click(2, Qt::ShiftModifier);
    QTest::keyClick(&list, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(platform::ClipboardText(), lines[1] + "\n" + lines[2]);
    QTest::keyClick(&list, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&list, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(platform::ClipboardText(), list.toPlainText());
    // The context menu's "Copy" does the same.
    click(0, Qt::NoModifier);
    for (QAction* action : list.actions())
        if (action->text() == "&Copy")
            action->trigger();
    EXPECT_EQ(platform::ClipboardText(), lines[0]);
}

// The key lays out each line whole, the widest one whether or not it has the
// most characters (a line of capitals over one of thread numbers and blanks),
// and again in a larger font that arrives after the key was listed.
TEST(KeyListLines, EveryLineIsLaidOutWhole)
{
    const struct {
        const char* Case;
        QStringList Lines;
    } cases[] = {
        {"wide capitals over narrow digits", {"WMWMWMWMWMWMWMWMWMWM", "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1"}},
        {"wide line last", {"i i i i i i i i i i i i i i i i i", "l l l l l l l l l l l l", "MMMMMMMMMMMMMM"}},
        {"one line", {"DMC 310 Black"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        KeyListView list;
        list.resize(120, 200);
        const QStringList lines = c.Lines;
        list.SetLines(
            int(lines.size()), [lines](int row) { return lines[row]; },
            [lines](int row) { return size_t(lines[row].size()); });
        list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list, HangGuardMs));
        for (const int points : {0, 20}) {
            if (points > 0) {
                QFont larger = list.font();
                larger.setPointSize(points);
                list.setFont(larger);
                QCoreApplication::processEvents();
            }
            for (int row = 0; row < lines.size(); ++row)
                EXPECT_GE(list.visualRect(list.model()->index(row, 0)).width(),
                          list.fontMetrics().horizontalAdvance(lines[row]))
                    << lines[row].toStdString() << (points > 0 ? " at 20 pt" : "");
        }
    }
}

TEST_F(StitchFormTest, ShortcutKeysActWhereTheFocusIsAndOnTheStateOfThatMoment)
{
    Open(Chart40x30());
    form->ChartModified = form->ProjectModified = false;   // the chart shown counts as saved
    form->OpeningWizard = false;                           // no opening wizard when the window first shows
    form->resize(1200, 800);
    ShowForInput(form.get());
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get(), HangGuardMs));
    // The Edit menu last opened with no picture on the clipboard.
    platform::ClipboardSetText("no picture here");
    emit form->EditMenu->aboutToShow();
    ASSERT_FALSE(form->PasteChartImageItem->isEnabled());

    // Wherever the focus is, the key list included (its select-all and copy
    // are no commands of the program), Ctrl+A is Save Chart Image As, Ctrl+C
    // Copy Chart Image, and Ctrl+V pastes that picture at once, the Edit menu
    // not opened in between.
    for (QWidget* focus : {static_cast<QWidget*>(form->KeyList), static_cast<QWidget*>(form->SimpleKey)}) {
        SCOPED_TRACE(focus->metaObject()->className());
        Open(Chart40x30());
        form->ChartModified = form->ProjectModified = false;
        platform::ClipboardSetText("no picture here");
        emit form->EditMenu->aboutToShow();
        dialogs.clear();
        focus->setFocus();
        dialogs.SaveFile(QString());
        QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
        ASSERT_FALSE(dialogs.shown().empty());
        EXPECT_EQ(dialogs.shown().back().Text, "Save As");
        QTest::keyClick(focus, Qt::Key_C, Qt::ControlModifier);
        platform::Bitmap copied;
        ASSERT_TRUE(platform::ClipboardGetBitmap(copied));
        EXPECT_EQ(copied.Width(), 40);
        QTest::keyClick(focus, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(form->windowTitle(), "Pasted Picture");
        EXPECT_TRUE(dialogs.messages().empty());
    }
}

TEST_F(StitchFormTest, OpenAChartInThreadColours)
{
    Open(Chart40x30());
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_EQ(form->windowTitle(), "garden.bmp");
    ASSERT_EQ(form->UsedThreads.size(), 3u);
    EXPECT_TRUE(form->FabricInKey);
    EXPECT_EQ(form->UsedThreads[0].Colour, White());
    EXPECT_EQ(form->UsedThreads[0].Count, 1200 - 100 - 40);
    EXPECT_EQ(form->UsedThreads[1].Number, "310");
    EXPECT_EQ(form->UsedThreads[1].Count, 100);
    EXPECT_EQ(form->UsedThreads[2].Number, "321");
    EXPECT_EQ(form->UsedThreads[2].Count, 40);
    EXPECT_EQ(form->ColourCountLabel->text(), "3");
    EXPECT_EQ(form->HeightLabel->text(), "30 Pixels");
    EXPECT_EQ(form->WidthLabel->text(), "40 Pixels");
    EXPECT_EQ(form->FinishedHeightLabel->text(), "2.14\",   5.44cm");
    EXPECT_EQ(form->FinishedWidthLabel->text(), "2.86\",   7.26cm");
    EXPECT_EQ(form->StitchTotalLabel->text(), "140");
    const QStringList lines = form->KeyList->toPlainText().split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].endsWith("1060 Stitches.  Available as a coloured fabric.")) << lines[0].toStdString();
    EXPECT_EQ(lines[1].toStdString(), "1, DMC 310, " + form->UsedThreads[1].Name + ", 100 Stitches. ");
    EXPECT_EQ(form->PageCountLabel->text(), "There is 1 Page. ");
    EXPECT_EQ(form->PageIndexPictureBox->Picture.Width(), 42);
    EXPECT_EQ(form->PageIndexPictureBox->Picture.Height(), 32);
    EXPECT_EQ(form->PageIndexPictureBox->y(), 31);
    EXPECT_EQ(form->ChartFileName, folder.file("garden.bmp").toStdString());
    EXPECT_TRUE(form->ChartModified);
    EXPECT_FALSE(form->ProjectIsBinary);
    EXPECT_EQ(form->Complexity, 0);
    EXPECT_TRUE(form->CopyPlanSheetXRef1->isEnabled());

    // The stitching record follows the controls and the key.
    form->ReadStitchingDataFromControls();
    EXPECT_TRUE(form->Stitching.FabricUnstitched);
    EXPECT_EQ(form->Stitching.FabricColour, White());

    // Stitching the background counts the fabric and leaves it where the sort puts it.
    form->Background->setChecked(true);
    EXPECT_FALSE(form->FabricInKey);
    EXPECT_EQ(form->UsedThreads[0].Colour, White());   // still the most stitches
    EXPECT_EQ(form->StitchTotalLabel->text(), "1200");
    form->ReadStitchingDataFromControls();
    EXPECT_FALSE(form->Stitching.FabricUnstitched);
    EXPECT_EQ(form->Stitching.FabricColour, 0xFFFFFF);
}

// The chart picture shows every cell in its colour: the fabric left
// unstitched shows as the fabric, as in the mock-up, never as the window
// behind it (a chart all of the fabric's white showed nothing at all).
TEST_F(StitchFormTest, TheUnstitchedFabricShowsInTheChartPicture)
{
    form->OpeningWizard = false;
    ShowForInput(form.get());
    std::vector<std::string> rows(6, std::string(8, 'W'));
    rows[2][3] = 'R';
    const std::map<char, int32_t> colours{{'W', White()}, {'R', Colour("321")}};
    Open(Picture("white.png", rows, colours));
    ASSERT_TRUE(form->FabricInKey);
    for (const bool stitched : {false, true}) {
        SCOPED_TRACE(stitched ? "background stitched" : "background unstitched");
        if (form->Background->isChecked() != stitched)
            QTest::mouseClick(form->Background, Qt::LeftButton);
        ASSERT_EQ(form->Background->isChecked(), stitched);
        const QImage shown = form->ChartPictureBox->grab().toImage();
        ASSERT_EQ(shown.size(), QSize(8, 6));
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x)
                EXPECT_EQ(platform::toColourValue(shown.pixel(x, y)), colours.at(rows[y][x])) << x << "," << y;
    }
}

TEST_F(StitchFormTest, SortMethodsAndComplexityOverride)
{
    Open(Chart40x30());
    form->ThreadSortButtons->button(1)->setChecked(true);   // floss number, blends separated
    EXPECT_EQ(form->SortMethod, 1);
    ASSERT_EQ(form->UsedThreads.size(), 3u);
    EXPECT_EQ(form->UsedThreads[0].Colour, White());   // the fabric first
    EXPECT_EQ(form->UsedThreads[1].Number, "310");
    EXPECT_EQ(form->UsedThreads[2].Number, "321");
    form->ThreadSortButtons->button(0)->setChecked(true);
    EXPECT_EQ(form->SortMethod, 0);

    form->StitchingComplexityClick(form->HighlyComplex1);
    EXPECT_EQ(form->Complexity, 2);
    EXPECT_TRUE(form->OverrideComplexity);
    form->BuildUsedThreadList();
    EXPECT_EQ(form->Complexity, 2);   // kept through rebuilds
    form->StitchingComplexityMenuPopup();
    EXPECT_TRUE(form->HighlyComplex1->isChecked());
    EXPECT_FALSE(form->LowComplexity1->isChecked());
    Open(Chart40x30());
    EXPECT_FALSE(form->OverrideComplexity);   // a new picture clears the choice
    EXPECT_EQ(form->Complexity, 0);
}

TEST_F(StitchFormTest, PagesAtASmallChartCount)
{
    Open(Chart40x30());
    form->ChartCountComboBox->setCurrentIndex(form->ChartCountComboBox->findText("1"));
    form->PageLayoutChoiceChange();
    EXPECT_TRUE(form->ProjectModified);
    const pagegrid grid = form->GetPageGrid();
    const int pages = grid.PagesAcross * grid.PagesDown;
    EXPECT_GT(pages, 1);
    EXPECT_EQ(grid.PagesAcross, (40 + grid.StitchesAcross - 1) / grid.StitchesAcross);
    EXPECT_EQ(form->PageCountLabel->text().toStdString(), PageCountText(grid));
    EXPECT_EQ(form->SymbolsPerPageLabel->text().toStdString(), PageSizeText(grid));
    EXPECT_EQ(form->PageNumber->count(), pages + 1);
    EXPECT_EQ(form->PageNumber->currentIndex(), 0);
    EXPECT_EQ(form->PageIndexPictureBox->Picture.Width(), 40 + grid.PagesAcross + 1);
}

TEST_F(StitchFormTest, UnknownColoursStayInTheKey)
{
    dialogs.AllowMessages();
    // The conversion dialog offered by the opening test is cancelled; the key build does not offer it again.
    dialogs.OpenFile(Picture("odd.bmp", {"KO", "KK"}, {{'K', Colour("310")}, {'O', 0x123456}}))
        .Modal([](QDialog&) { return int(platform::mrCancel); });
    form->ChartModified = form->ProjectModified = false;   // the chart shown counts as saved
    form->SystemDialogues = true;   // the system's open dialog answers the script
    form->OpenChartImageClick();
    const auto shown = dialogs.messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].Text, "Unknown colours found, ones that are not in the colour list");
    EXPECT_EQ(shown[0].Caption, "Error");
    EXPECT_EQ(shown[0].Flags, unsigned(platform::MB_OKCANCEL | platform::MB_ICONERROR));
    ASSERT_EQ(form->UsedThreads.size(), 2u);
    EXPECT_EQ(form->UsedThreads[1].Number, "Unknown");
}

TEST_F(StitchFormTest, BlendModeKey)
{
    folder.write("ChartCreator.ini", {"[ConversionSettings]", "blend=1"});
    form = std::make_unique<TPlanForm>();
    ASSERT_TRUE(form->Catalogue.UseBlends);
    ASSERT_FALSE(form->Catalogue.RangeBlends.empty());
    const TweedColourData& blend = form->Catalogue.RangeBlends[0];
    Open(Picture("blend.bmp", {"BK", "BB"}, {{'B', blend.Blend.Colour}, {'K', Colour("321")}}));
    EXPECT_TRUE(dialogs.messages().empty());
    ASSERT_EQ(form->UsedThreads.size(), 2u);
    ASSERT_EQ(form->KeyXRef.size(), 2u);
    EXPECT_EQ(form->KeyXRef[0].Kind, BlendXRef::Blend);
    EXPECT_EQ(form->KeyXRef[0].Index, 0);
    const auto& threads = form->Catalogue.RangeThreads;
    EXPECT_EQ(form->UsedThreads[0].Number,
              threads[blend.Pairs[0].x()].Number + " + " + threads[blend.Pairs[0].y()].Number);
    EXPECT_EQ(form->UsedThreads[0].Count, 3);
    EXPECT_EQ(form->KeyXRef[1].Kind, BlendXRef::RangeThread);
}

TEST_F(StitchFormTest, MoreColoursThanSymbols)
{
    folder.write("ChartCreator.ini", {"[SymbolManagement]", "NumberofSymbols=2"});
    form = std::make_unique<TPlanForm>();
    dialogs.AllowMessages();
    Open(Chart40x30());
    const auto shown = dialogs.messages();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0].Caption, "Warning");
    EXPECT_TRUE(shown[0].Text.startsWith("Too many colours, cannot create full pattern.\nThe first 2 colours"));
    EXPECT_EQ(form->UsedThreads.size(), 3u);
}

namespace {

// Answers as scripted and, when a message of that beginning comes, notes
// where the window's parts stand under it.
class LayoutWitness : public ScriptedResponder {
public:
    LayoutWitness(const TPlanForm& form, const QString& message) : form_(form), message_(message) {}
    int MessageBox(const QString& text, const QString& caption, unsigned flags) override
    {
        if (text.startsWith(message_)) {
            Seen = Layout(form_);
            SeenTitle = form_.windowTitle();
        }
        return ScriptedResponder::MessageBox(text, caption, flags);
    }
    static std::vector<QRect> Layout(const TPlanForm& form)
    {
        return {form.rect(),
                form.ChartPictureBox->geometry(),
                form.PageIndexPictureBox->geometry(),
                form.ImageInformationGroup->geometry(),
                form.PictureInformationGroup->geometry(),
                form.ChartInformationGroup->geometry()};
    }
    // Under the message the window already stood as the chart leaves it:
    // named for the new chart, picture, page index and groups in their
    // places, none over another.
    void ExpectLaidOut() const
    {
        EXPECT_EQ(SeenTitle.toStdString(), form_.windowTitle().toStdString());
        const std::vector<QRect> laidOut = Layout(form_);
        EXPECT_EQ(Seen, laidOut);
        ASSERT_EQ(Seen.size(), laidOut.size());
        for (size_t i = 1; i < laidOut.size(); ++i)
            for (size_t j = i + 1; j < laidOut.size(); ++j)
                EXPECT_FALSE(Seen[i].intersects(Seen[j])) << i << " over " << j;
    }
    std::vector<QRect> Seen;
    QString SeenTitle;

private:
    const TPlanForm& form_;
    QString message_;
};

}   // namespace

TEST_F(StitchFormTest, TooManyColoursIsAskedOverTheWindowLaidOutForTheChart)
{
    folder.write("ChartCreator.ini", {"[SymbolManagement]", "NumberofSymbols=2"});
    form = std::make_unique<TPlanForm>();
    form->OpeningWizard = false;
    form->show();
    QCoreApplication::processEvents();
    LayoutWitness witness(*form, "Too many colours");
    witness.OpenFile(Meadow(false)).AllowMessages();
    form->SystemDialogues = true;
    form->OpenChartImageItem->trigger();
    const auto shown = witness.messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(
        shown[0].Text.endsWith("Settings\u00a0\u2192\u00a0Manage\u00a0Symbols\u00a0\u2192\u00a0Add\u00a0Symbols"))
        << shown[0].Text.toStdString();
    witness.ExpectLaidOut();
}

// The key build's own messages wait for the window too: a picture of a
// colour no thread has, its conversion cancelled.
TEST_F(StitchFormTest, UnknownColoursAreToldOverTheWindowLaidOutForTheChart)
{
    form->OpeningWizard = false;
    form->show();
    QCoreApplication::processEvents();
    LayoutWitness witness(*form, "Unknown colours found");
    witness.OpenFile(Meadow(true)).Modal([](QDialog&) { return int(platform::mrCancel); }).AllowMessages();
    form->SystemDialogues = true;
    form->OpenChartImageItem->trigger();
    const auto shown = witness.messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].Text, "Unknown colours found, ones that are not in the colour list");
    witness.ExpectLaidOut();
}

// A chart whose key outgrows the symbols was told of it; then another chart
// arrives, by every road that replaces the chart: the warning comes for the
// new chart only, once, over the window laid out for it, never for the
// previous chart's key as the new chart's options are set.
TEST_F(StitchFormTest, TooManyColoursIsToldOnlyForTheChartThatArrives)
{
    folder.write("ChartCreator.ini", {"[SymbolManagement]", "NumberofSymbols=2"});
    form = std::make_unique<TPlanForm>();
    form->OpeningWizard = false;
    form->show();
    QCoreApplication::processEvents();
    dialogs.AllowMessages();
    // Charts of two and of three threads, each with a project of options
    // other than the window's, in text and in binary form.
    std::vector<std::string> rows(30, std::string(40, 'W'));
    for (int x = 0; x < 40; ++x)
        rows[20][x] = 'R';
    Picture("two.png", rows, {{'W', White()}, {'R', Colour("321")}});
    Chart40x30("three.png");
    for (const char* name : {"two", "three"}) {
        const QString project = QString(name) + ".bs";
        folder.write(project, {TextProjectFirstLine, "ShowBackground,1", "MultiplesofTen,0", TextProjectLastLine});
        Open(folder.file(QString(name) + ".png"));
        dialogs.SaveFile(folder.file(QString(name) + ".bsb"));
        form->SaveBinaryProjectClick();
    }
    // A picture of a colour no thread has, whose conversion is cancelled
    // after another range was chosen in it.
    Picture("odd.png", std::vector<std::string>(30, std::string(40, 'O')), {{'O', 0x123456}});
    const auto cancelAfterRangeSwitch = [](QDialog& d) {
        auto& conversion = dynamic_cast<TThreadConversionForm&>(d);
        conversion.ThreadRangeList->setCurrentIndex(1);
        emit conversion.ThreadRangeList->activated(1);
        return int(platform::mrCancel);
    };
    // A picture of many colours no thread has under a top row of a thread's
    // colour, so that its key build offers the conversion, accepted with
    // "Blend Thread Colours" ticked and without dithering.
    std::vector<std::string> shades(30, std::string(40, 'K'));
    std::map<char, int32_t> shadeColours{{'K', Colour("310")}};
    for (int i = 0; i < 26; ++i) {
        shadeColours['a' + i] = 0x102030 + i * 0x060504;
        shades[i + 1] = std::string(40, char('a' + i));
    }
    Picture("shades.png", shades, shadeColours);
    const auto convertWithBlends = [](QDialog& d) {
        auto& conversion = dynamic_cast<TThreadConversionForm&>(d);
        if (!conversion.BlendCheckBox->isChecked())
            QTest::mouseClick(conversion.BlendCheckBox, Qt::LeftButton);
        if (conversion.Dithering->isChecked())
            QTest::mouseClick(conversion.Dithering, Qt::LeftButton);
        conversion.OKButton->click();
        return conversion.result();
    };
    struct Road {
        const char* File;
        QAction* TPlanForm::*Command;
        int Warnings;
        std::function<int(QDialog&)> Conversion;
    };
    for (const Road& road : {Road{"two.png", &TPlanForm::OpenChartImageItem, 0, nullptr},
                             Road{"three.png", &TPlanForm::OpenChartImageItem, 1, nullptr},
                             Road{"two.bs", &TPlanForm::OpenProjectFileItem, 0, nullptr},
                             Road{"two.bsb", &TPlanForm::OpenProjectFileItem, 0, nullptr},
                             Road{"three.bsb", &TPlanForm::OpenProjectFileItem, 1, nullptr},
                             Road{"odd.png", &TPlanForm::OpenChartImageItem, 0, cancelAfterRangeSwitch},
                             Road{"shades.png", &TPlanForm::OpenChartImageItem, 1, convertWithBlends}}) {
        Open(Chart40x30());
        ASSERT_EQ(form->UsedThreads.size(), 3u);
        LayoutWitness witness(*form, "Too many colours");
        witness.OpenFile(folder.file(road.File)).AllowMessages();
        if (road.Conversion)
            witness.Modal(road.Conversion);
        form->ChartModified = form->ProjectModified = false;
        form->SystemDialogues = true;
        (form.get()->*road.Command)->trigger();
        int warnings = 0;
        for (const auto& shown : witness.messages())
            warnings += shown.Text.startsWith("Too many colours") ? 1 : 0;
        EXPECT_EQ(warnings, road.Warnings) << road.File;
        if (road.Warnings > 0)
            witness.ExpectLaidOut();
    }
}

// The conversion dialog stands over the window laid out for the picture it
// offers to convert, by every road that offers it: a picture opened into the
// empty window, one pasted over a chart of another size, and Convert asked
// for again. Under the dialog the window already stands as the chart leaves it.
TEST_F(StitchFormTest, TheConversionIsOfferedOverTheWindowLaidOutForThePicture)
{
    form->OpeningWizard = false;
    form->show();
    QCoreApplication::processEvents();
    platform::Bitmap pasted(420, 300);
    pasted.Fill(0x123456);
    const struct {
        const char* road;
        std::function<void()> take;
        int height;
    } roads[] = {{"open", [&] { form->OpenChartImageItem->trigger(); }, 240},
                 {"paste", [&] { form->PasteChartImageItem->trigger(); }, 300},
                 {"convert again", [&] { form->ColourReduction1->trigger(); }, 300}};
    const QString meadow = Meadow(true);
    // The window shows a chart and its key before the first picture comes.
    dialogs.AllowMessages();
    Open(Chart40x30());
    ASSERT_EQ(form->ColourCountLabel->text(), "3");
    form->SystemDialogues = true;
    // What the window shows of the key: its number of colours, its lines and
    // the symbol strip's cells.
    const auto keyShown = [&] {
        return std::vector<int>{form->ColourCountLabel->text().toInt(), form->KeyList->LineCount(),
                                form->SymbolStrip->Cells().Count()};
    };
    for (const auto& r : roads) {
        // A picture that arrives has no key until it is converted or its key
        // built: the previous chart's is not shown for it.
        const std::vector<int> keyExpected = QString(r.road) == "convert again" ? keyShown()
                                                                                : std::vector<int>{0, 0, 0};
        ScriptedResponder dialogs;
        dialogs.AllowMessages();
        const QString road = r.road;
        if (road != "convert again" && (form->ChartModified || form->ProjectModified))
            dialogs.Answer(platform::IDNO);
        if (road == "open")
            dialogs.OpenFile(meadow);
        if (road == "paste") {
            ASSERT_TRUE(platform::ClipboardSetBitmap(pasted));
        }
        std::vector<QRect> seen;
        QString heightSeen, finishedSeen;
        std::vector<int> keySeen;
        dialogs.Modal([&](QDialog&) {
            seen = LayoutWitness::Layout(*form);
            keySeen = keyShown();
            heightSeen = form->HeightLabel->text();
            finishedSeen = form->FinishedHeightLabel->text();
            return int(platform::mrCancel);
        });
        emit form->EditMenu->aboutToShow();
        r.take();
        EXPECT_EQ(heightSeen, QString("%1 Pixels").arg(r.height)) << r.road;
        EXPECT_EQ(keySeen, keyExpected) << r.road;
        EXPECT_EQ(finishedSeen, form->FinishedHeightLabel->text()) << r.road;
        const std::vector<QRect> laidOut = LayoutWitness::Layout(*form);
        EXPECT_EQ(seen, laidOut) << r.road;
        for (size_t i = 1; i < seen.size(); ++i)
            for (size_t j = i + 1; j < seen.size(); ++j)
                EXPECT_FALSE(seen[i].intersects(seen[j])) << r.road << ": " << i << " over " << j;
    }
}

// A chart wider than the window leaves the controls beside it in sight, under
// "Too many colours" and after, opened or converted at its own size after the
// user scrolled to its left edge (typed as its width in the dialog): the
// chart is what scrolls out of sight.
TEST_F(StitchFormTest, TheControlsStayInSightBesideAChartWiderThanTheWindow)
{
    folder.write("ChartCreator.ini", {"[SymbolManagement]", "NumberofSymbols=2"});
    form = std::make_unique<TPlanForm>();
    form->OpeningWizard = false;
    form->show();
    QCoreApplication::processEvents();
    const auto outOfSight = [this] {
        QStringList hidden;
        for (const QGroupBox* group :
             {form->ImageInformationGroup, form->PictureInformationGroup, form->ChartInformationGroup}) {
            const QRect shown = group->visibleRegion().boundingRect();
            if (shown.left() != 0 || shown.right() != group->width() - 1)
                hidden << group->title();
        }
        return hidden.join(",").toStdString();
    };
    class Witness : public ScriptedResponder {
    public:
        int MessageBox(const QString& text, const QString& caption, unsigned flags) override
        {
            if (text.startsWith("Too many colours"))
                AtMessage();
            return ScriptedResponder::MessageBox(text, caption, flags);
        }
        std::function<void()> AtMessage;
    };
    // The widest picture opened without the large picture's question.
    const int wide = 1000;
    std::vector<std::string> rows(625, std::string(size_t(wide), 'W'));
    for (int x = 0; x < wide; ++x)
        rows[100][size_t(x)] = 'K', rows[500][size_t(x)] = 'R';
    const QString chart = Picture("wide.png", rows, {{'W', White()}, {'K', Colour("310")}, {'R', Colour("321")}});
    {
        Witness witness;
        std::string hiddenUnderMessage = "no message";
        witness.AtMessage = [&] { hiddenUnderMessage = outOfSight(); };
        witness.OpenFile(chart).AllowMessages();
        form->SystemDialogues = true;
        form->OpenChartImageItem->trigger();
        EXPECT_EQ(hiddenUnderMessage, "");
        EXPECT_EQ(outOfSight(), "") << "opened";
    }
    auto* view = qobject_cast<QScrollArea*>(form->centralWidget());
    ASSERT_NE(view, nullptr);
    view->horizontalScrollBar()->setValue(0);
    ScriptedResponder converting;
    converting.AllowMessages().Modal([wide](QDialog& d) {
        auto& c = dynamic_cast<TThreadConversionForm&>(d);
        c.ImageWidth->selectAll();
        QTest::keyClicks(c.ImageWidth, QString::number(wide));
        QTest::keyClick(c.ImageWidth, Qt::Key_Tab);
        c.OKButton->click();
        return c.result();
    });
    emit form->EditMenu->aboutToShow();
    form->ColourReduction1->trigger();
    EXPECT_EQ(form->ChartPicture().Width(), wide);
    EXPECT_EQ(outOfSight(), "") << "converted";
}

// A press on the chart picture, as a user makes to bring the window forward,
// asks nothing of a chart whose full-size mock-up is too large; the menu's
// "Full Size Mock-up Preview" says why it does not open.
TEST_F(StitchFormTest, AMockupTooLargeIsToldOnlyWhenAskedFor)
{
    Open(Picture("wide.png", std::vector<std::string>(600, std::string(600, 'W')), {{'W', White()}}));
    ASSERT_EQ(form->ChartPicture().Width(), 600);
    // Six stitches an inch, every other hole: cells far larger than a mock-up may have.
    form->FabricCountComboBox->setCurrentIndex(form->FabricCountComboBox->findText("6"));
    form->HolesComboBox->setCurrentIndex(1);
    dialogs.clear();
    dialogs.AllowMessages();
    QTest::mousePress(form->ChartPictureBox, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QTest::mouseRelease(form->ChartPictureBox, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_TRUE(dialogs.messages().empty()) << dialogs.messages()[0].Text.toStdString();
    EXPECT_TRUE(QToolTip::text().endsWith("is too large: choose a finer fabric count.")) << QToolTip::text().toStdString();

    emit form->ImageInfoMenu->aboutToShow();
    ASSERT_TRUE(form->Preview1->isEnabled());
    form->Preview1->trigger();
    const auto shown = dialogs.messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].Text.startsWith("A mock-up of ")) << shown[0].Text.toStdString();
    EXPECT_TRUE(shown[0].Text.endsWith("is too large: choose a finer fabric count.")) << shown[0].Text.toStdString();
}

TEST_F(StitchFormTest, BadPictureFilesLeaveTheChart)
{
    Open(Chart40x30());
    const std::vector<DMCColourData> key = form->UsedThreads;
    QFile broken(folder.file("broken.png"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("this is no picture");
    broken.close();
    QFile empty(folder.file("empty.bmp"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    for (const QString& name : {QString("broken.png"), QString("empty.bmp"), QString("garden.tif")}) {
        dialogs.clear();
        dialogs.AllowMessages();
        Open(folder.file(name));
        const auto shown = dialogs.messages();
        ASSERT_EQ(shown.size(), 1u) << name.toStdString();
        EXPECT_EQ(shown[0].Caption, "Error");
        EXPECT_TRUE(shown[0].Text.contains(name)) << shown[0].Text.toStdString();
        EXPECT_EQ(form->windowTitle(), "garden.bmp");
        EXPECT_EQ(form->ChartPicture().Width(), 40);
        EXPECT_EQ(form->UsedThreads.size(), key.size());
    }
    dialogs.AllowMessages(false);
    dialogs.OpenFile(QString());   // cancelled
    form->ChartModified = form->ProjectModified = false;   // the chart shown counts as saved
    form->SystemDialogues = true;   // the system's open dialog answers the script
    form->OpenChartImageClick();
    EXPECT_EQ(form->windowTitle(), "garden.bmp");
}

TEST_F(StitchFormTest, LargePictureQuestion)
{
    std::vector<std::string> wide(10, std::string(1001, 'K'));
    const QString path = Picture("wide.bmp", wide, {{'K', Colour("310")}});
    QString text;
    dialogs.OpenFile(path).Modal([&](QDialog& d) {
        auto& question = static_cast<TResizeImageForm&>(d);
        text = question.QuestionLabel->text();
        // The question follows the wide picture's low preview: no empty band under it or under the buttons, all inside the window.
        const int pictureBottom = question.LoadedPicture->y() + question.LoadedPicture->height();
        EXPECT_LE(question.QuestionLabel->y() - pictureBottom, 10);
        EXPECT_TRUE(question.rect().contains(question.NoButton->geometry()));
        EXPECT_LE(question.height() - (question.NoButton->y() + question.NoButton->height()), 12);
        return int(platform::mrYes);
    });
    form->ChartModified = form->ProjectModified = false;   // the chart shown counts as saved
    form->SystemDialogues = true;   // the system's open dialog answers the script
    form->OpenChartImageClick();
    EXPECT_EQ(form->ChartPicture().Width(), 1000);
    EXPECT_EQ(form->ChartPicture().Height(), 9);
    EXPECT_TRUE(text.startsWith("The Image is 1001 stitches Wide and 10 stitches High."));
    EXPECT_EQ(form->UsedThreads.at(0).Count, 9000);

    dialogs.OpenFile(path).Modal([](QDialog&) { return int(platform::mrNo); });
    form->ChartModified = form->ProjectModified = false;   // the chart shown counts as saved
    form->SystemDialogues = true;   // the system's open dialog answers the script
    form->OpenChartImageClick();
    EXPECT_EQ(form->ChartPicture().Width(), 1001);

    const QString square = Picture("square.bmp", std::vector<std::string>(1000, std::string(1000, 'K')),
                                   {{'K', Colour("310")}});
    Open(square);   // exactly 1000 is not offered for shrinking
    EXPECT_EQ(form->ChartPicture().Width(), 1000);
}

// Escape on "Large Image Loaded" answers neither "Yes" nor "No": the open or
// the paste stops and takes nothing (read as "No", it decoded the whole
// picture and went on to its colours' questions).
TEST_F(StitchFormTest, EscapeOnTheLargePicturesQuestionTakesNothing)
{
    const QString path = Picture("wide.bmp", std::vector<std::string>(10, std::string(1500, 'K')), {{'K', Colour("310")}});
    Open(Chart40x30());
    const platform::Bitmap chart = form->ChartPicture();
    const QString title = form->windowTitle();
    form->SystemDialogues = true;
    QGuiApplication::clipboard()->setImage(QImage(path));
    form->PasteChartImageItem->setEnabled(true);
    const struct {
        QAction* item;
        QString opened;   // the file the open dialog answers
    } roads[] = {{form->OpenChartImageItem, path}, {form->PasteChartImageItem, QString()}};
    for (const auto& road : roads) {
        dialogs.clear();
        if (!road.opened.isEmpty())
            dialogs.OpenFile(road.opened);
        bool asked = false;
        dialogs.Modal([&](QDialog& d) {
            auto& question = dynamic_cast<TResizeImageForm&>(d);
            asked = true;
            QTest::keyClick(&question, Qt::Key_Escape);
            return question.result();
        });
        form->ChartModified = form->ProjectModified = false;   // the chart shown counts as saved
        road.item->trigger();
        dialogs.DropUnused();
        EXPECT_TRUE(asked);
        EXPECT_TRUE(form->ChartPicture() == chart);
        EXPECT_EQ(form->windowTitle(), title);
        EXPECT_TRUE(dialogs.messages().empty()) << dialogs.messages().front().Text.toStdString();
    }
}

TEST_F(StitchFormTest, LargePhotographIsDecodedWholeOnlyWhenKeptWhole)
{
    QImage photo(1500, 1200, QImage::Format_RGB32);
    photo.fill(Qt::black);   // thread 310 throughout: no conversion follows
    const QString path = folder.file("photo.jpg");
    ASSERT_TRUE(photo.save(path, "JPEG", 100));
    ASSERT_EQ(Colour("310"), 0);
    for (const int answer : {int(platform::mrYes), int(platform::mrNo)}) {
        QString text;
        dialogs.OpenFile(path).Modal([&](QDialog& d) {
            text = static_cast<TResizeImageForm&>(d).QuestionLabel->text();
            return answer;
        });
        form->ChartModified = form->ProjectModified = false;   // the chart shown counts as saved
        form->SystemDialogues = true;   // the system's open dialog answers the script
        form->OpenChartImageClick();
        EXPECT_TRUE(text.startsWith("The Image is 1500 stitches Wide and 1200 stitches High.")) << answer;
        const QSize expected = answer == platform::mrYes ? QSize(1000, 800) : QSize(1500, 1200);
        EXPECT_EQ(form->ChartPicture().Width(), expected.width());
        EXPECT_EQ(form->ChartPicture().Height(), expected.height());
        ASSERT_EQ(form->UsedThreads.size(), 1u);
        EXPECT_EQ(form->UsedThreads[0].Count, expected.width() * expected.height());
    }
}

// A photograph whose file was cut short (an interrupted download) decodes
// with its lower part grey: the user is told which picture is incomplete and
// keeps the part that was read or the chart before.
TEST_F(StitchFormTest, IncompletePhotographOpensOnlyWhenThePartReadIsKept)
{
    Open(Chart40x30());
    QImage photo(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            photo.setPixel(x, y, qRgb(x * 4, y * 5, (x + y) * 2));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(photo.save(&buffer, "JPEG", 95));
    const qsizetype scan = bytes.indexOf("\xff\xda");
    ASSERT_GT(scan, 0);
    const QString cut = folder.file("holiday.jpg");
    {
        QFile file(cut);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.left(scan + (bytes.size() - scan) / 2));   // half of the picture's data
    }
    for (const int answer : {int(platform::IDNO), int(platform::IDYES)}) {
        dialogs.clear();
        const bool unsaved = form->ChartModified || form->ProjectModified;
        if (unsaved)
            dialogs.Answer(platform::IDNO);   // the chart before is not saved
        dialogs.OpenFile(cut).Answer(answer);
        if (answer == platform::IDYES)   // the grey part is no thread colour: the conversion is offered
            dialogs.Modal([](QDialog&) { return int(platform::mrCancel); }).AllowMessages();
        form->SystemDialogues = true;   // the system's open dialog answers the script
        form->OpenChartImageItem->trigger();
        ASSERT_GT(dialogs.messages().size(), size_t(unsaved));
        const auto question = dialogs.messages()[unsaved];
        EXPECT_EQ(question.Text, "The picture holiday.jpg is incomplete: its file ends before the whole picture.\n\n"
                                 "Open the part that was read?");
        EXPECT_EQ(question.Flags & platform::MB_BUTTONMASK, unsigned(platform::MB_YESNO));
        if (answer == platform::IDNO) {
            EXPECT_EQ(dialogs.messages().size(), 1u + unsaved);
            EXPECT_EQ(form->windowTitle(), "garden.bmp");
            EXPECT_EQ(form->ChartPicture().Width(), 40);
        } else {
            EXPECT_EQ(form->windowTitle(), "holiday.bmp");
            EXPECT_EQ(form->ChartPicture().Width(), 64);
            // The part read: the rows the half of the data reaches.
            EXPECT_GT(form->ChartPicture().Height(), 0);
            EXPECT_LT(form->ChartPicture().Height(), 48);
        }
    }
    dialogs.AllowMessages(false);
}

// A picture file cut short and one whose data is damaged in its middle (the
// file whole in length) are told apart: the user reads which it is, and for
// damage the row where it was met.
TEST_F(StitchFormTest, DamagedPictureIsToldFromOneCutShort)
{
    QImage photo(64, 96, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb((x * 37 + y * 11) & 255, (x * y) & 255, (x * 5 + y * 29) & 255));
    struct Case {
        const char* Format;
        bool Damaged;   // else cut at half of its data
    };
    for (const Case c : {Case{"JPEG", false}, Case{"JPEG", true}, Case{"PNG", false}, Case{"PNG", true}}) {
        SCOPED_TRACE(std::string(c.Format) + (c.Damaged ? " damaged" : " cut"));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(photo.save(&buffer, c.Format, 95));
        // The picture's data: after a JPEG's scan header, a PNG's first IDAT.
        const qsizetype data = bytes.indexOf(c.Format == std::string("JPEG") ? "\xff\xda" : "IDAT") + 16;
        ASSERT_GT(data, 16);
        const qsizetype middle = data + (bytes.size() - data) / 2;
        if (c.Damaged) {   // a stretch of random bytes, a quarter of the data, in its middle
            std::mt19937 random(7);
            for (qsizetype i = middle; i < middle + (bytes.size() - data) / 4; ++i)
                bytes[i] = char(random() & 0xFF);
        } else {
            bytes.truncate(middle);
        }
        const QString name = c.Format == std::string("JPEG") ? "holiday.jpg" : "holiday.png";
        {
            QFile file(folder.file(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        dialogs.clear();
        form->ChartModified = form->ProjectModified = false;
        dialogs.OpenFile(folder.file(name)).Answer(platform::IDNO);
        form->SystemDialogues = true;   // the system's open dialog answers the script
        form->OpenChartImageItem->trigger();
        ASSERT_EQ(dialogs.messages().size(), 1u);
        const auto question = dialogs.messages()[0];
        EXPECT_TRUE(question.Text.endsWith(".\n\nOpen the part that was read?")) << question.Text.toStdString();
        if (!c.Damaged) {
            EXPECT_EQ(question.Caption, "Incomplete Picture");
            EXPECT_EQ(question.Text, "The picture " + name + " is incomplete: its file ends before the whole "
                                                             "picture.\n\nOpen the part that was read?");
            continue;
        }
        EXPECT_EQ(question.Caption, "Damaged Picture");
        const QRegularExpression said("^The picture " + QRegularExpression::escape(name) +
                                      " is damaged at row (\\d+) of 96: its file goes on, but its data breaks off there\\.");
        const QRegularExpressionMatch match = said.match(question.Text);
        ASSERT_TRUE(match.hasMatch()) << question.Text.toStdString();
        // Met at or past the damage, within the rows the decoder reads ahead.
        EXPECT_GE(match.captured(1).toInt(), 1);
        EXPECT_LE(match.captured(1).toInt(), 96);
    }
}

// A large photograph's question needs only its size, which the file's header
// gives: it is asked while the shrunk picture is decoded, its preview shown
// once decoded, and only then is the file found cut short.
TEST_F(StitchFormTest, LargePhotographIsAskedAboutBeforeItsDataIsRead)
{
    QImage photo(1600, 1200, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, y < 600 ? qRgb(200, 30, 40) : qRgb(20, 40, 220));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(photo.save(&buffer, "JPEG", 95));
    const qsizetype scan = bytes.indexOf("\xff\xda");
    ASSERT_GT(scan, 0);
    const QString cut = folder.file("poster.jpg");
    {
        QFile file(cut);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.left(scan + (bytes.size() - scan) * 3 / 4));   // three quarters of the picture's data
    }
    size_t messagesBeforeQuestion = 99;
    int32_t top = -1;   // a colour value: red + 256 green + 65536 blue
    dialogs.OpenFile(cut)
        .Modal([&](QDialog& d) {
            auto& question = dynamic_cast<TResizeImageForm&>(d);
            messagesBeforeQuestion = dialogs.messages().size();
            EXPECT_TRUE(question.QuestionLabel->text().startsWith("The Image is 1600 stitches Wide and 1200 stitches High."));
            // The preview arrives with the decoded picture (a minute at most).
            EXPECT_TRUE(QTest::qWaitFor([&] { return !question.LoadedPicture->Shown().Empty(); }, 60000));
            if (!question.LoadedPicture->Shown().Empty())
                top = question.LoadedPicture->Shown().Pixel(2, 2);
            return int(platform::mrYes);
        })
        .Answer(platform::IDYES)                                  // the part read is kept
        .Modal([](QDialog&) { return int(platform::mrCancel); })   // its conversion not made
        .AllowMessages();
    form->ChartModified = form->ProjectModified = false;   // the chart shown counts as saved
    form->SystemDialogues = true;   // the system's open dialog answers the script
    form->OpenChartImageItem->trigger();
    EXPECT_EQ(messagesBeforeQuestion, 0u) << "the question came after the file was read";
    EXPECT_NEAR(top & 0xFF, 200, 12);
    EXPECT_NEAR((top >> 16) & 0xFF, 40, 12);
    ASSERT_GE(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].Caption, "Incomplete Picture");
    EXPECT_EQ(form->ChartPicture().Width(), 1000);   // shrunk, the rows read kept
    EXPECT_LE(form->ChartPicture().Height(), 750);
    EXPECT_GT(form->ChartPicture().Height(), 375);
    dialogs.AllowMessages(false);
}

// "No, I want a detailed conversion" answered before the shrunk picture is
// decoded: the whole picture is read at once, nobody waits for the shrunk
// one, whose decoding ends later on its own.
TEST_F(StitchFormTest, KeepingALargePhotographWholeDoesNotWaitForItsShrunkDecoding)
{
    QImage photo(1600, 1200, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb(x & 255, y & 255, (x + y) & 255));
    const QString path = folder.file("poster.jpg");
    ASSERT_TRUE(photo.save(path, "JPEG", 90));
    // The shrunk decoding is held until the test lets it go (a hang guard of half a minute).
    auto held = std::make_shared<QSemaphore>();
    auto holding = std::make_shared<std::atomic<bool>>(false);
    PictureOnTheWay::SetDecodingHookForTests([held, holding] {
        holding->store(true);
        held->tryAcquire(1, 30000);
        holding->store(false);
    });
    bool heldAtConversion = false;
    dialogs.OpenFile(path)
        .Modal([](QDialog&) { return int(platform::mrNo); })   // kept at its full size, at once
        .Modal([&](QDialog&) {
            heldAtConversion = holding->load();
            return int(platform::mrCancel);
        })
        .AllowMessages();
    form->ChartModified = form->ProjectModified = false;
    form->SystemDialogues = true;   // the system's open dialog answers the script
    form->OpenChartImageItem->trigger();
    PictureOnTheWay::SetDecodingHookForTests({});
    const bool stillHeld = holding->load();
    held->release();
    EXPECT_TRUE(heldAtConversion) << "the whole picture waited for the shrunk one";
    EXPECT_TRUE(stillHeld);
    EXPECT_EQ(form->ChartPicture().Width(), 1600);
    EXPECT_EQ(form->ChartPicture().Height(), 1200);
    // The shrunk decoding, let go, ends on its own.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !holding->load(); }, 60000));
    dialogs.AllowMessages(false);
}

// A large photograph's name typed in the program's own open dialogue, in
// its folder, then Enter: the dialogue closes and the size is asked about
// while the preview of the picture is still being read, away from the
// window, which never reads the picture for the preview itself. The
// preview's reading, no longer wanted once the picture is opened, stops
// where it is: the photograph is read once, by its open.
TEST_F(StitchFormTest, TheOpenDialogueNeverWaitsForALargePicturesPreviewAndStopsItOnOpen)
{
    QImage photo(2400, 1600, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, y < 800 ? qRgb(200, 30, 40) : qRgb(20, 40, 220));
    for (const char* name : {"mural.png", "mural.jpg"}) {
        SCOPED_TRACE(name);
        const QString path = folder.file(name);
        ASSERT_TRUE(photo.save(path));
        // The preview's reading, held until the question has come.
        struct Watched {
            std::atomic<int> onWindow{0}, away{0}, decoded{0}, stopped{0};
            QSemaphore held;
        };
        const auto watched = std::make_shared<Watched>();
        SetPreviewDecodingWatch([watched](const QString&, PreviewDecoding stage) {
            if (stage == PreviewDecoding::Decoded) {
                ++watched->decoded;
            } else if (stage == PreviewDecoding::Stopped) {
                ++watched->stopped;
            } else if (QThread::currentThread() == QCoreApplication::instance()->thread()) {
                ++watched->onWindow;
            } else {
                ++watched->away;
                watched->held.acquire();
            }
        });
        bool asked = false;
        int awayAtQuestion = -1;
        dialogs
            .Modal([&](QDialog& d) {
                auto& open = dynamic_cast<TOpenImageDialogueForm&>(d);
                ShowForInput(&open);
                TypeInto(open.DirectoryEdit, QFileInfo(path).absolutePath());
                PressEnter(open.DirectoryEdit);
                TypeInto(open.FileName, name);
                // Its preview begins to be read (a minute at most), then Enter.
                EXPECT_TRUE(QTest::qWaitFor([&] { return watched->away.load() > 0; }, 60000));
                PressEnter(open.FileName);
                return open.result();
            })
            .Modal([&](QDialog& d) {
                asked = d.windowTitle() == "Large Image Loaded";
                awayAtQuestion = watched->away.load();
                return int(platform::mrYes);
            })
            .Modal([](QDialog&) { return int(platform::mrCancel); })   // its conversion not made
            .AllowMessages();
        form->ChartModified = form->ProjectModified = false;
        form->SystemDialogues = false;   // the program's own open dialogue
        form->OpenChartImageItem->trigger();
        SetPreviewDecodingWatch({});
        watched->held.release(10);
        EXPECT_TRUE(asked);
        EXPECT_EQ(watched->onWindow.load(), 0) << "the window read the picture for its preview";
        EXPECT_EQ(awayAtQuestion, 1);
        EXPECT_EQ(form->ChartPicture().Width(), 1000);
        // The preview's reading, let go after the open, ends (a minute at most) without the picture.
        EXPECT_TRUE(QTest::qWaitFor([&] { return watched->decoded.load() + watched->stopped.load() > 0; }, 60000));
        EXPECT_EQ(watched->stopped.load(), 1);
        EXPECT_EQ(watched->decoded.load(), 0) << "the preview read the opened picture to its end";
        dialogs.AllowMessages(false);
    }
}

TEST_F(StitchFormTest, LargePictureText)
{
    TResizeImageForm question(nullptr);
    EXPECT_EQ(question.windowTitle(), "Large Image Loaded");
    for (auto [w, h, years] : {std::tuple{1200, 800, "13.1"}, std::tuple{5000, 5000, "342.2"}}) {
        question.PictureWidth = w;
        question.PictureHeight = h;
        question.ShowPictureSize();
        EXPECT_EQ(question.QuestionLabel->text(),
                  QString("The Image is %1 stitches Wide and %2 stitches High. If this is stitched at 100 stitches an "
                          "hour for 2 hours a day, it will take %3 years. This is probably too big to be practical. It "
                          "will also slow the conversion down hugely. Is it OK to reduce the image size to a maximum "
                          "of 1000 pixels in height or width before conversion?")
                      .arg(w)
                      .arg(h)
                      .arg(years));
    }
}

TEST_F(StitchFormTest, PasteAndCopy)
{
    platform::ClipboardSetText("no picture here");
    form->PasteChartImageClick();   // nothing happens, nothing is said
    EXPECT_TRUE(form->ChartPicture().Empty());
    form->EditMenuPopup();
    EXPECT_FALSE(form->PasteChartImageItem->isEnabled());

    BackStitchData stitch;
    stitch.Colour = Colour("820");
    stitch.EndX = 3;
    form->BackStitches = {stitch};
    platform::Bitmap picture(5, 4);
    picture.Fill(Colour("310"));
    ASSERT_TRUE(platform::ClipboardSetBitmap(picture));
    form->EditMenuPopup();
    EXPECT_TRUE(form->PasteChartImageItem->isEnabled());
    form->PasteChartImageClick();
    EXPECT_EQ(form->windowTitle(), "Pasted Picture");
    EXPECT_EQ(form->ChartFileName, "Pasted Picture.bmp");
    EXPECT_TRUE(form->BackStitches.empty());
    ASSERT_EQ(form->UsedThreads.size(), 1u);   // no entry of the removed back stitch
    EXPECT_EQ(form->UsedThreads[0].Count, 20);
    EXPECT_FALSE(form->ChartModified);
    EXPECT_FALSE(form->CopyPlanSheetXRef1->isEnabled());

    platform::ClipboardSetText(QString());
    form->CopyChartImageClick();
    platform::Bitmap copied;
    ASSERT_TRUE(platform::ClipboardGetBitmap(copied));
    EXPECT_EQ(copied.Width(), 5);
    EXPECT_EQ(copied.Pixel(0, 0), Colour("310"));
}

TEST_F(StitchFormTest, ResetKeepsTheChartCopyright)
{
    form->Printout.Title = "Roses";
    form->Printout.ChartCopyright = "Chart (c) Me";
    form->ConversionSettings.Width = 50;
    form->OriginalImage.FileName = "high.bmp";
    form->OriginalImage.Loaded = true;
    form->Lists().PointList.resize(2);
    form->ResetChartState();
    EXPECT_EQ(form->Printout.Title, "This Chart");
    EXPECT_EQ(form->Printout.ChartCopyright, "Chart (c) Me");
    EXPECT_EQ(form->ConversionSettings.Width, 300);
    EXPECT_EQ(form->OriginalImage.FileName, "high.bmp");
    EXPECT_FALSE(form->OriginalImage.Loaded);
    EXPECT_TRUE(form->Lists().PointList.empty());
}

TEST_F(StitchFormTest, StrandsInBlendModeAndStitchingRecord)
{
    form->Catalogue.UseBlends = true;
    form->ThreadNumberComboBox->setCurrentIndex(2);   // "3"
    form->ThreadNumberComboBoxChange();
    EXPECT_EQ(form->ThreadNumberComboBox->currentText(), "4");
    form->ThreadNumberComboBox->setCurrentIndex(-1);
    form->ThreadNumberComboBoxChange();
    EXPECT_EQ(form->ThreadNumberComboBox->currentText(), "2");

    form->FabricCountComboBox->setCurrentIndex(-1);
    form->ThreadNumberComboBox->setCurrentIndex(-1);
    form->ReadStitchingDataFromControls();
    EXPECT_EQ(form->Stitching.Strands, 2);
    EXPECT_EQ(form->Stitching.FabricCount, 14);

    form->Stitching.FabricCount = 18;
    form->Stitching.Strands = 3;
    form->Stitching.FabricType = 4;
    form->FabricComboBox->setCurrentIndex(2);
    form->ShowStitchingDataInControls();
    EXPECT_EQ(form->FabricCountComboBox->currentText(), "18");
    EXPECT_EQ(form->ThreadNumberComboBox->currentText(), "3");
    EXPECT_EQ(form->FabricComboBox->currentIndex(), 2);   // a fabric picture leaves the list alone
}

TEST_F(StitchFormTest, ListDumpAndAbout)
{
    TPaletteListForm palette;
    TBackStitchListForm backStitches;
    TDMCListForm threads;
    TBlendListForm blends;
    form->SetListForms(&palette, &backStitches, &threads, &blends);
    Open(Picture("one.bmp", {"K"}, {{'K', Colour("310")}}));
    BackStitchData stitch;
    stitch.StartX = 2.5f;
    stitch.StartY = 3;
    stitch.EndX = 4;
    stitch.EndY = 3;
    stitch.ThreadIndex = 1;
    stitch.NumberOfThreads = 2;
    form->BackStitches = {stitch};
    form->DebugLists1Click();
    form->DebugLists1Click();
    EXPECT_EQ(backStitches.ListText->toPlainText(), "\n0 From 2.5,3 To 4,3  Colour Ref = 1   Width = 2 threads\n"
                                                    "0 From 2.5,3 To 4,3  Colour Ref = 1   Width = 2 threads");
    EXPECT_EQ(palette.ListText->toPlainText().split('\n').at(1).toStdString(),
              "0 Number=310 Name=" + form->UsedThreads[0].Name + " BlendRef=Empty");
    EXPECT_EQ(threads.ListText->toPlainText().split('\n').size(), int(2 * form->Catalogue.RangeThreads.size()));
    EXPECT_TRUE(palette.isVisible());

    dialogs.Modal([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), platform::ApplicationTitle() + " - 25 July 2020");
        return int(platform::mrOk);
    });
    form->About1Click();

    // The description reads whole, without scrolling, at the desktop's larger fonts.
    ForEachDesktopFont({12}, [&](int points, bool styleSheet) {
        dialogs.Modal([&](QDialog& d) {
            d.show();
            for (int round = 0; round < 3; ++round)
                QCoreApplication::processEvents();
            const QPlainTextEdit& text = *dynamic_cast<TAboutBox&>(d).DescriptionText;
            QTextCursor end(text.document());
            end.movePosition(QTextCursor::End);
            EXPECT_TRUE(text.viewport()->rect().contains(text.cursorRect(end)))
                << points << " pt, style sheet " << styleSheet << ": the text ends at "
                << text.cursorRect(end).bottom() << " in a box of " << text.viewport()->height();
            return int(platform::mrOk);
        });
        form->About1->trigger();
    });
}

TEST(StitchFormFonts, HeightAndWidthCaptionsStandApartFromTheirValues)
{
    TempAppFolder folder{true};
    const QFont font = QApplication::font();
    for (int points : {11, 12}) {
        QFont large = font;
        large.setPointSize(points);
        QApplication::setFont(large);
        TPlanForm f;
        f.OpeningWizard = false;
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f, HangGuardMs));
        for (QLabel* value : {f.HeightLabel, f.WidthLabel}) {
            // The caption is the text on the value's row to its left.
            const QLabel* caption = nullptr;
            for (const QLabel* l : value->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
                if (l != value && l->x() < value->x() && l->geometry().center().y() == value->geometry().center().y())
                    caption = l;
            ASSERT_TRUE(caption) << value->text().toStdString();
            const int captionEnd = caption->x() + caption->fontMetrics().horizontalAdvance(caption->text());
            EXPECT_GE(value->x() - captionEnd, 2) << caption->text().toStdString() << " at " << points << " pt";
        }
    }
    QApplication::setFont(font);
}
