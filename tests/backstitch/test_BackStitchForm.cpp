// The back-stitch editor window driven headless: settings, zoom, drawing
// chains with snapping, deleting and the three undos, Pick Colour, the
// palettes and the pixel editor.
#include "backstitch/Backstitchedit.h"
#include "backstitch/PaletteList.h"
#include "platform/StatusPanels.h"
#include "backstitch/StitchSurface.h"
#include "platform/Ansi.h"
#include "platform/AppFolder.h"
#include "platform/FitToText.h"
#include "platform/IniFile.h"
#include "tests/backstitch/BackStitchTestSupport.h"
#include "tests/support/DesktopFont.h"
#include "tests/support/RulerNumbers.h"
#include "tests/support/ScriptedResponder.h"
#include "tests/support/TempAppFolder.h"
#include "tests/support/TestMetafile.h"
#include "tests/support/WidgetInput.h"
#include "threads/ThreadColourDelegate.h"
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <gtest/gtest.h>
#include <memory>
#include <rapidcheck/gtest.h>
#include <tuple>
#include <utility>
#include <vector>

namespace test_BackStitchForm {

namespace {

constexpr int32_t White = 0xFFFFFF, Black = 0x000000, Red = 0x0000FF, Green = 0x00FF00;

class BackStitchFormTest : public ::testing::Test {
protected:
    void SetUp() override { Open(); }

    // A 20 x 10 white chart with a red pixel at (3, 2), at zoom 10.
    void Open()
    {
        form = std::make_unique<TBackStitchForm>();
        form->FullPalette = {{"White", White, false, 0}, {"Black", Black, true, 0}, {"Red", Red, false, 0},
                             {"Green", Green, false, 0}};
        form->FillFullPalette();
        form->CurrentPalette = {{"White", White, false, 190}, {"Red", Red, false, 1}};
        form->FillCurrentPalette();
        form->ChartPicture = platform::Bitmap(20, 10);
        form->ChartPicture.SetPixel(3, 2, Red);
        form->Fabric.Colour = White;
        form->SetFabricCount(14);
        form->Prepare();
        form->Zoom = 10;
        form->RenderNeeded = true;
        form->RedrawView();
        form->CurrentColour = 1;
    }

    // A click of the left button at a surface pixel: the press and release handlers in force.
    void Click(int x, int y, Qt::MouseButton button = Qt::LeftButton)
    {
        if (form->StitchView->OnMouseDown)
            form->StitchView->OnMouseDown(button, x, y);
        if (form->StitchView->OnMouseUp)
            form->StitchView->OnMouseUp(button, x, y);
    }

    // Where a key pressed in the window arrives: its focused control, or the window.
    QWidget* KeyTarget() const
    {
        QWidget* focus = form->focusWidget();
        return focus && focus->isVisible() ? focus : form.get();
    }

    TempAppFolder folder;
    std::unique_ptr<TBackStitchForm> form;
};

} // namespace

TEST_F(BackStitchFormTest, SettingsAreReadAndWritten)
{
    // No keys: whole-stitch snapping and the fabric shown.
    EXPECT_EQ(form->SnapInterval, 2);
    EXPECT_TRUE(form->ShowFabric);
    EXPECT_FALSE(form->GridEvery1);
    form->ChangeSnap(form->SnapQuarterStitch);
    form->SetGridEvery1(true);
    EXPECT_TRUE(form->GridEvery5);
    platform::IniFile ini(platform::SettingsFilePath());
    EXPECT_EQ(ini.ReadString("ImageEditorSettings", "SnapInterval", ""), "0");
    // Both grid keys are kept in step with what was shown.
    EXPECT_EQ(ini.ReadString("ImageEditorSettings", "GridEvery1", ""), "1");
    EXPECT_EQ(ini.ReadString("ImageEditorSettings", "GridEvery5", ""), "1");
    form->SetGridEvery5(false);
    EXPECT_FALSE(form->GridEvery1);
    ini.WriteBool("ImageEditorSettings", "ShowFabric", false);
    Open();
    EXPECT_EQ(form->SnapInterval, 0);
    EXPECT_FALSE(form->ShowFabric);
    EXPECT_FALSE(form->GridEvery1);
    EXPECT_FALSE(form->GridEvery5);
}

TEST_F(BackStitchFormTest, AWindowsMetafileServesAsTheFabricPicture)
{
    QTemporaryDir dir;
    form = std::make_unique<TBackStitchForm>();
    form->ChartPicture = platform::Bitmap(20, 10);
    form->Stitching.FabricPictureFile = WriteTestMetafile(dir.filePath("linen.wmf")).toStdString();
    form->Prepare();
    EXPECT_TRUE(form->FabricPictureLoaded);
    EXPECT_EQ(form->FabricPicture.Width(), 200);
    EXPECT_EQ(form->FabricPicture.Pixel(30, 30), TestMetafileRed);
}

TEST_F(BackStitchFormTest, ZoomFollowsTheFabricCountAndStaysWithinBounds)
{
    form->SetFabricCount(14);
    EXPECT_EQ(form->FullSizeZoom, form->Zoom);
    form->Zoom = 7;
    form->FullSizeZoom = 7;
    form->ZoomIn1Click();
    EXPECT_EQ(form->StatusBar->Text(0), " Zoom = 114%");
    form->Zoom100Click();
    EXPECT_EQ(form->Zoom, 7);
    EXPECT_EQ(form->StatusBar->Text(0), " Zoom = 100%");
    form->Zoom = 1;
    form->ZoomOut1Click();
    EXPECT_EQ(form->Zoom, 1);
    // Near the right edge zooming out keeps the chart's last column at the view's edge.
    form->Zoom = 20;
    form->ScrollX = 15;
    form->ZoomOut1Click();
    const int visible = form->StitchView->width() / form->Zoom;
    EXPECT_EQ(form->ScrollX, visible > 20 ? 0 : 20 - visible);
    // Three wheel notches zoom once; wheel down zooms in.
    const int zoom = form->Zoom;
    form->FormMouseWheelDown();
    form->FormMouseWheelDown();
    EXPECT_EQ(form->Zoom, zoom);
    form->FormMouseWheelDown();
    EXPECT_EQ(form->Zoom, zoom + 1);
    // The corner between the scroll bars holds a picture, no stray text, and a click on it zooms to 100 %.
    EXPECT_TRUE(form->Zoom100Button->text().isEmpty());
    EXPECT_FALSE(form->Zoom100Button->icon().isNull());
    ShowForInput(form.get());
    QTest::mouseClick(form->Zoom100Button, Qt::LeftButton);
    EXPECT_EQ(form->Zoom, form->FullSizeZoom);
    // Notches a palette leaves at its end zoom nothing.
    for (const QWidget* palette : {form->CurrentPallette, form->FullPallette})
        WheelPassedOn(*form, palette, -6);
    EXPECT_EQ(form->Zoom, form->FullSizeZoom);
}

TEST_F(BackStitchFormTest, ChainsAreSnappedAndCutIntoPieces)
{
    form->NumberOfThreadsClick(form->ThreadItems[1]);   // two threads
    form->Add1Click();
    EXPECT_EQ(form->StatusBar->Text(4), " Click to Add Stitches");
    Click(3, 4);   // (0.3, 0.4) snaps to (0, 0)
    EXPECT_TRUE(form->LineStarted);
    EXPECT_EQ(form->StatusBar->Text(4), " Back Stitch started at X = 0  Y = 0");
    form->StitchViewMouseMove(40, 20);
    EXPECT_FALSE(form->LineHidden);
    Click(52, 28);   // (5.2, 2.8) snaps to (5, 3): three stitches
    ASSERT_EQ(form->BackStitches.size(), 3u);
    EXPECT_EQ(form->LastAddCount, 3);
    const BackStitchData& b = form->BackStitches[1];
    EXPECT_EQ(b.StartX, 2);
    EXPECT_EQ(b.StartY, 1);
    EXPECT_EQ(b.EndX, 3);
    EXPECT_EQ(b.EndY, 2);
    EXPECT_EQ(b.ThreadIndex, 1);
    EXPECT_EQ(b.Colour, Red);
    EXPECT_EQ(b.NumberOfThreads, 2);
    // The chain goes on from the last point; a click on that point adds nothing.
    Click(50, 30);
    EXPECT_EQ(form->BackStitches.size(), 3u);
    Click(80, 30);
    EXPECT_EQ(form->BackStitches.size(), 4u);
    EXPECT_EQ(form->LastAddCount, 1);
    // The stitch is drawn in its palette colour: 2 threads at zoom 10, count 14 -> 4 pixels wide.
    EXPECT_EQ(form->StitchView->Picture.Pixel(65, 30), Red);

    // Undo of the last add, then one more stitch per undo.
    form->UndoItem->trigger();
    EXPECT_EQ(form->BackStitches.size(), 3u);
    form->UndoItem->trigger();
    EXPECT_EQ(form->BackStitches.size(), 2u);

    // A double click ends the mode; Add again starts a new chain.
    form->StitchView->OnDblClick();
    EXPECT_FALSE(form->AddMode);
    EXPECT_FALSE(form->LineStarted);
    EXPECT_EQ(form->StitchView->OnMouseUp, nullptr);

    // Quarter snapping.
    form->SnapInterval = 0;
    form->Add1Click();
    Click(12, 12);
    Click(37, 12);   // (1.25, 1.25) to (3.75, 1.25): one stitch
    ASSERT_EQ(form->BackStitches.size(), 3u);
    EXPECT_EQ(form->BackStitches[2].StartX, 1.25f);
    EXPECT_EQ(form->BackStitches[2].EndX, 3.75f);
}

TEST_F(BackStitchFormTest, DeletingAndItsUndo)
{
    form->BackStitches = {Stitch(0, 0, 4, 0), Stitch(0, 2, 4, 2), Stitch(0, 4, 4, 4)};
    form->LastAddCount = 2;
    form->Delete1Click();
    EXPECT_EQ(form->UndoItem->text(), "&Undo Last Stitch Deletion");
    Click(20, 19, Qt::RightButton);   // any button deletes; (2, 1.9) is nearest the second
    ASSERT_EQ(form->BackStitches.size(), 2u);
    EXPECT_EQ(form->BackStitches[1].StartY, 4);
    EXPECT_EQ(form->LastAddCount, 1);   // the deleted stitch was one of the last add
    Click(20, 10);                      // a stitch away from both: nothing
    EXPECT_EQ(form->BackStitches.size(), 2u);
    form->UndoItem->trigger();          // comes back at the end of the list
    ASSERT_EQ(form->BackStitches.size(), 3u);
    EXPECT_EQ(form->BackStitches[2].StartY, 2);
    EXPECT_TRUE(form->DeletedStitches.empty());

    form->ClearAll1Click();
    EXPECT_TRUE(form->BackStitches.empty());
}

TEST_F(BackStitchFormTest, PickColourAndThePalettes)
{
    form->CurrentColour = 0;
    form->Add1Click();
    form->PickColour1Click();
    Click(35, 25);   // the red pixel at (3, 2); the release goes to the add tool
    EXPECT_EQ(form->CurrentColour, 1);
    EXPECT_EQ(form->StatusBar->Text(1), " Colour = Red");
    EXPECT_EQ(form->FullPallette->FirstSelected(), 2);
    EXPECT_TRUE(form->LineStarted);

    // A thread of the full palette is added to the current palette once.
    form->FullPallette->setCurrentRow(3);
    form->FullPalletteDblClick();
    ASSERT_EQ(form->CurrentPalette.size(), 3u);
    EXPECT_EQ(form->CurrentColour, 2);
    form->FullPalletteDblClick();
    EXPECT_EQ(form->CurrentPalette.size(), 3u);
    EXPECT_EQ(form->StatusBar->Text(1), " Colour = Green");
    form->CurrentPallette->setCurrentRow(0);
    form->CurrentPalletteDblClick();
    EXPECT_EQ(form->CurrentColour, 0);
    EXPECT_EQ(form->FullPallette->FirstSelected(), 0);
}

// The palettes as the user works them: a double click on a row of the full
// palette takes its thread into the current palette, a click and the arrow
// keys move the selection, a double click on a current row makes its colour
// the current one, and a row resting under the mouse tells its name.
TEST_F(BackStitchFormTest, ThePalettesAnswerTheMouseAndTheKeys)
{
    ShowForInput(form.get());
    const auto centre = [](PaletteList* list, int row) {
        list->scrollTo(list->model()->index(row, 0));
        return list->visualRect(list->model()->index(row, 0)).center();
    };
    QTest::mouseDClick(form->FullPallette->viewport(), Qt::LeftButton, Qt::NoModifier, centre(form->FullPallette, 3));
    ASSERT_EQ(form->CurrentPalette.size(), 3u);
    EXPECT_EQ(form->CurrentPallette->count(), 3);
    EXPECT_EQ(form->CurrentColour, 2);
    EXPECT_EQ(form->StatusBar->Text(1), " Colour = Green");
    EXPECT_EQ(form->CurrentPallette->FirstSelected(), 2);

    QTest::mouseClick(form->CurrentPallette->viewport(), Qt::LeftButton, Qt::NoModifier,
                      centre(form->CurrentPallette, 0));
    EXPECT_EQ(form->CurrentPallette->FirstSelected(), 0);
    EXPECT_EQ(form->CurrentColour, 2);   // a single click chooses no colour
    QTest::keyClick(form->CurrentPallette, Qt::Key_Down);
    EXPECT_EQ(form->CurrentPallette->FirstSelected(), 1);
    QTest::mouseDClick(form->CurrentPallette->viewport(), Qt::LeftButton, Qt::NoModifier,
                       centre(form->CurrentPallette, 1));
    EXPECT_EQ(form->CurrentColour, 1);
    EXPECT_EQ(form->StatusBar->Text(1), " Colour = Red");
    EXPECT_EQ(form->FullPallette->FirstSelected(), 2);

    QHelpEvent rest(QEvent::ToolTip, centre(form->CurrentPallette, 2),
                    form->CurrentPallette->viewport()->mapToGlobal(centre(form->CurrentPallette, 2)));
    QCoreApplication::sendEvent(form->CurrentPallette->viewport(), &rest);
    EXPECT_EQ(QToolTip::text(), "Green");
    QToolTip::hideText();
}

// A palette list is as wide as its widest name needs, however many names
// share a length and whichever characters make them up, though it leaves
// names too short to be the widest unmeasured.
RC_GTEST_PROP(PaletteListWidth, IsThatOfItsWidestName, ())
{
    const auto character = rc::gen::element('W', 'M', 'i', 'l', '1', ' ', '+', '.', '\xC6', '\xE9');
    const auto names = *rc::gen::container<std::vector<std::string>>(
        rc::gen::container<std::string>(*rc::gen::inRange<size_t>(0, 24), character));
    std::vector<ColourData> palette;
    for (const std::string& name : names)
        palette.push_back({name, 0x808080, false, 1});
    PaletteList list(13);
    list.Fill(palette);
    int widest = 0;
    for (const std::string& name : names)
        widest = std::max(widest, list.fontMetrics().horizontalAdvance(ThreadColourDelegate::Indent +
                                                                       platform::FromAnsi(name)));
    const int bar = list.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &list);
    RC_ASSERT(list.minimumSizeHint().width() == widest + 2 * list.frameWidth() + bar + 8);
}

TEST_F(BackStitchFormTest, PixelEditorAndItsUndo)
{
    form->PixelEditor1Click();
    EXPECT_EQ(form->UndoItem->text(), "&Undo Last Pixel Edits");
    Click(124, 74);   // (12.4, 7.4) snaps to (12, 7)
    EXPECT_EQ(form->ChartPicture.Pixel(12, 7), Red);
    ASSERT_EQ(form->PixelEditLog.size(), 1u);
    EXPECT_EQ(form->PixelEditLog[0], "12,7,16777215,");
    EXPECT_TRUE(form->PictureChanged);
    Click(197, 50);   // snaps onto the right edge: no pixel there, nothing logged
    EXPECT_EQ(form->PixelEditLog.size(), 1u);
    form->UndoItem->trigger();
    EXPECT_EQ(form->ChartPicture.Pixel(12, 7), White);
    EXPECT_TRUE(form->PictureChanged);

    // Switching the editor off and on forgets the earlier edits.
    Click(124, 74);
    form->PixelEditor1Click();
    form->PixelEditor1Click();
    form->UndoItem->trigger();
    EXPECT_EQ(form->ChartPicture.Pixel(12, 7), Red);
}

TEST_F(BackStitchFormTest, EnterNeverClosesTheWindow)
{
    ShowForInput(form.get());
    for (int key : {Qt::Key_Return, Qt::Key_Enter})
        QTest::keyClick(KeyTarget(), Qt::Key(key));
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->result(), 0);
    form->Accept1Click();
    EXPECT_EQ(form->result(), platform::mrOk);
}

// Escape closes the window as its close box does: at once with nothing
// drawn, after a question where stitches were. A chain of stitches under way
// is ended by the first Escape, the window staying.
TEST_F(BackStitchFormTest, ClosingTheWindowAsksBeforeDroppingWhatWasDrawn)
{
    enum class Way { CloseBox, Escape };
    const auto closeBy = [this](Way way) {
        if (way == Way::CloseBox)
            form->close();
        else
            QTest::keyClick(KeyTarget(), Qt::Key_Escape);
    };
    for (const Way way : {Way::CloseBox, Way::Escape}) {
        SCOPED_TRACE(way == Way::CloseBox ? "close box" : "Escape");
        // Nothing drawn: the window cancels without a word.
        Open();
        ShowForInput(form.get());
        {
            ScriptedResponder dialogs;
            closeBy(way);
            EXPECT_TRUE(dialogs.messages().empty());
        }
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(form->result(), platform::mrCancel);

        struct Row {
            int Answer;
            bool Open;     // the window stays
            int Result;    // else: how it ended
        };
        for (const Row& row : {Row{platform::IDCANCEL, true, 0}, Row{platform::IDNO, false, platform::mrCancel},
                               Row{platform::IDYES, false, platform::mrOk}}) {
            Open();
            ShowForInput(form.get());
            form->Add1->trigger();
            Click(12, 12);
            Click(37, 12);
            form->StitchView->OnDblClick();
            ASSERT_EQ(form->BackStitches.size(), 1u);
            ScriptedResponder dialogs;
            dialogs.Answer(row.Answer);
            closeBy(way);
            ASSERT_EQ(dialogs.messages().size(), 1u);
            EXPECT_TRUE(dialogs.messages()[0].Text.startsWith("Accept the changes made in the Back Stitch Editor?"));
            EXPECT_EQ(form->isVisible(), row.Open) << row.Answer;
            if (!row.Open) {
                EXPECT_EQ(form->result(), row.Result) << row.Answer;
            }
        }
    }

    // A chain under way: the first Escape ends it and leaves the window
    // adding from the next click, the second closes it.
    Open();
    ShowForInput(form.get());
    form->Add1->trigger();
    Click(12, 12);
    ASSERT_TRUE(form->LineStarted);
    ScriptedResponder dialogs;
    QTest::keyClick(KeyTarget(), Qt::Key_Escape);
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->LineStarted);
    EXPECT_TRUE(form->AddMode);
    EXPECT_TRUE(dialogs.messages().empty());
    Click(52, 12);
    Click(77, 12);
    ASSERT_EQ(form->BackStitches.size(), 1u);
    EXPECT_EQ(form->BackStitches[0].StartX, 5.0f);   // from the click after Escape
    form->StitchView->OnDblClick();
    dialogs.Answer(platform::IDNO);
    QTest::keyClick(KeyTarget(), Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), platform::mrCancel);
    EXPECT_EQ(dialogs.messages().size(), 1u);
}

TEST_F(BackStitchFormTest, LongThreadNamesShowWholeInThePalettes)
{
    ExpectLongNamesWholeInThePalettes(*form, Green);
}

// Each palette is captioned above it, as the window's menus and hints name it.
TEST_F(BackStitchFormTest, EachPaletteIsCaptionedAboveIt)
{
    form->resize(900, 600);
    form->show();
    QCoreApplication::processEvents();
    const std::vector<std::pair<PaletteList*, std::string>> palettes{{form->CurrentPallette, "Current Palette"},
                                                                     {form->FullPallette, "Full Palette"}};
    for (const auto& [list, caption] : palettes) {
        // The caption is the panel's label nearest above the list.
        const QLabel* above = nullptr;
        for (QLabel* label : form->PalettePanel->findChildren<QLabel*>())
            if (label->isVisible() && label->geometry().bottom() <= list->geometry().top() &&
                (!above || label->geometry().bottom() > above->geometry().bottom()))
                above = label;
        ASSERT_NE(above, nullptr) << caption;
        EXPECT_EQ(above->text().toStdString(), caption);
    }
}

TEST_F(BackStitchFormTest, ABlendsLongNameEndsInAnEllipsisInsideThePalette)
{
    // A blend of several pairs of threads, as a chart converted with blends lists them.
    const std::string name = "Blend 3346 + 3348 or 3347 + 472 and 3052 + 3013 and 3053 + 523 and 3364 + 3348";
    form->FullPalette.push_back({name, Green, false, 0});
    form->FillFullPalette();
    form->resize(900, 600);
    form->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(form->rect().contains(form->PalettePanel->geometry()));
    EXPECT_LE(form->PalettePanel->width(), std::max(185, form->width() / 3));
    const QModelIndex row = form->FullPallette->model()->index(form->FullPallette->count() - 1, 0);
    EXPECT_EQ(row.data(Qt::ToolTipRole).toString().toStdString(), name);
}

namespace {

// A back-stitch editor on a chart of the given size, each stitch a colour of
// its own, with a long thread name that widens the palettes, opened as the
// main window opens it and shown.
std::unique_ptr<TBackStitchForm> OpenOnChart(int width, int height)
{
    auto form = std::make_unique<TBackStitchForm>();
    form->FullPalette = {{"White", White, false, 0}, {"Avocado Green Very Dark Extra Long Name", Black, true, 0}};
    form->FillFullPalette();
    form->CurrentPalette = form->FullPalette;
    form->FillCurrentPalette();
    form->ChartPicture = platform::Bitmap(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            form->ChartPicture.SetPixel(x, y, (x % 256) + (y % 256) * 256 + ((x / 256) * 16 + 64) * 65536);
    form->Fabric.Colour = White;
    form->SetFabricCount(14);
    form->Prepare();
    ShowForInput(form.get());
    return form;
}

}   // namespace

TEST(BackStitchLargeChart, ZoomInReachesTheLargestZoomAndShowsTheStitchesInSight)
{
    TempAppFolder folder;
    // A converted photograph's chart: at the opening zoom the whole chart
    // would take more pixels than the view keeps at once.
    const auto form = OpenOnChart(1000, 562);
    const int opening = form->Zoom;
    QTest::keyClick(form.get(), Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(form->Zoom, opening + 1);
    form->ZoomIn1->trigger();
    ASSERT_EQ(form->Zoom, opening + 2);
    EXPECT_EQ(form->StatusBar->Text(0), " Zoom = " + QString::number(form->Zoom * 100 / form->FullSizeZoom) + "%");
    for (int i = 0; i < 100 && form->Zoom < TBackStitchForm::LargestZoom; ++i)
        form->ZoomIn1->trigger();
    EXPECT_EQ(form->Zoom, TBackStitchForm::LargestZoom);
    form->ZoomIn1->trigger();
    EXPECT_EQ(form->Zoom, TBackStitchForm::LargestZoom);

    // Wherever the view is scrolled it shows those stitches, at the zoom.
    for (const QPoint wanted : {QPoint(0, 0), QPoint(503, 301), QPoint(990, 550)}) {
        form->HorizontalScrollBar->setValue(wanted.x());
        form->VerticalScrollBar->setValue(wanted.y());
        // Near the end the bars stop where the last stitches come into sight.
        const QPoint at(form->HorizontalScrollBar->value(), form->VerticalScrollBar->value());
        const int z = form->Zoom;
        for (const QPoint stitch : {QPoint(1, 1), QPoint(4, 2)}) {
            const QPoint chart = at + stitch;
            if (chart.x() >= 1000 || chart.y() >= 562)
                continue;
            EXPECT_EQ(form->StitchView->Picture.Pixel(stitch.x() * z + z / 2, stitch.y() * z + z / 2),
                      form->ChartPicture.Pixel(chart.x(), chart.y()))
                << "stitch " << chart.x() << "," << chart.y();
        }
    }
}

// The left ruler widens for its widest number, in every unit: five-figure
// rows, and centimetres or inches with their unit once zoomed in, show whole
// rather than losing their leading digits at the window's edge.
// The rulers' numbers are texts the user reads: as large as the desktop's,
// the numbers between the tens (zoomed in) as well, the top ruler as deep as
// they need.
TEST(BackStitchRulers, NumbersFollowTheDesktopFont)
{
    TempAppFolder folder;
    ForEachDesktopFont({10, 13}, [](int points, bool styleSheet) {
        const auto form = OpenOnChart(200, 150);
        QCoreApplication::processEvents();
        const QString font = QString::number(points) + (styleSheet ? " pt by a style sheet" : " pt");
        EXPECT_GE(SmallestTopRulerNumberHeight(form->TopRuler), 0.9 * DesktopDigitHeight(form->TopRuler))
            << font.toStdString() << " at zoom " << form->Zoom;
        while (form->Zoom < 12)
            QTest::keyClick(form.get(), Qt::Key_I, Qt::ControlModifier);
        QCoreApplication::processEvents();
        EXPECT_GE(SmallestTopRulerNumberHeight(form->TopRuler), 0.9 * DesktopDigitHeight(form->TopRuler))
            << font.toStdString() << " at zoom " << form->Zoom;
    });
}

TEST(BackStitchWindow, LeftRulerNumbersShowWhole)
{
    TempAppFolder folder;
    const auto form = OpenOnChart(4, 10010);
    const auto inkAtTheEdge = [&] {
        const QImage ruler = form->LeftRuler->grab().toImage();
        for (int y = 0; y < ruler.height(); ++y)
            for (int x = 0; x < 2 && x < ruler.width(); ++x)
                if (qGray(ruler.pixel(x, y)) < 128)
                    return y;
        return -1;
    };
    for (QAction* units : {form->UnitsStitchesItem, form->Centimeters1, form->Inches1}) {
        units->trigger();
        for (int zoomIn = 0; zoomIn < 2; ++zoomIn) {
            for (const bool end : {false, true}) {
                form->VerticalScrollBar->setValue(end ? form->VerticalScrollBar->maximum() : 0);
                QCoreApplication::processEvents();
                EXPECT_EQ(inkAtTheEdge(), -1) << units->text().toStdString() << ", zoom " << form->Zoom
                                              << (end ? ", at the end" : ", at the start");
                EXPECT_EQ(form->StitchView->x(), form->LeftRulerPanel->width());
            }
            for (int i = 0; i < 3; ++i)
                form->ZoomIn1->trigger();
        }
        for (int i = 0; i < 6; ++i)
            form->ZoomOut1->trigger();
    }
}

TEST(BackStitchWindow, OpensAsLargeAsItsChartNeeds)
{
    TempAppFolder folder;
    auto probe = std::make_unique<TBackStitchForm>();
    const QSize room = platform::RoomForWindow(probe.get());
    if (room.width() < 1300 || room.height() < 900)
        GTEST_SKIP()
            << "needs a screen with room for the chart (the desktop test entry gives the headless platform one)";
    probe.reset();
    // In the desktop's font, set as the application's or by a style sheet
    // (which reaches the palettes only as the window is polished), charts
    // from ones the window holds as designed to ones it grows for.
    ForEachDesktopFont({12}, [&](int points, bool styleSheet) {
        for (int across = 60; across <= 130; across += 5) {
            const auto form = OpenOnChart(across, 80);
            const int z = form->Zoom;
            const std::string at = std::to_string(across) + " x 80 stitches at " + std::to_string(points) + " pt" +
                                   (styleSheet ? " by a style sheet" : "");
            // The whole chart shows, and the window stays inside the screen's room.
            EXPECT_GE(form->StitchView->width(), across * z) << at;
            EXPECT_GE(form->StitchView->height(), 80 * z) << at;
            EXPECT_LE(form->width(), room.width()) << at;
            EXPECT_LE(form->height(), room.height()) << at;
        }
    });
}

TEST(BackStitchWindow, ScrollBarsReachOnlyTheStitchesOutOfSightAtEveryZoom)
{
    TempAppFolder folder;
    // A small picture's chart, with the long thread names that widen the palettes.
    auto form = std::make_unique<TBackStitchForm>();
    form->FullPalette = {{"Avocado Green Very Dark Extra Long Name", Green, false, 0}, {"White", White, false, 0}};
    form->FillFullPalette();
    form->CurrentPalette = form->FullPalette;
    form->FillCurrentPalette();
    form->ChartPicture = platform::Bitmap(90, 56);
    form->ChartPicture.SetPixel(89, 55, Green);
    form->Fabric.Colour = White;
    form->SetFabricCount(14);
    form->Prepare();
    ShowForInput(form.get());
    const QSize room = platform::RoomForWindow(form.get());
    if (room.width() < 1300 || room.height() < 900)
        GTEST_SKIP() << "needs a screen with room for the chart (the desktop test entry gives the headless platform one)";

    // Opened, the whole chart shows and there is nothing to scroll; zoomed
    // in, each bar reaches the last stitch and no further; zoomed out again,
    // nothing to scroll.
    const int opening = form->Zoom;
    for (QAction* zoom : {static_cast<QAction*>(nullptr), form->ZoomIn1, form->ZoomIn1, form->ZoomIn1, form->ZoomIn1, form->ZoomIn1,
                          form->ZoomIn1, form->ZoomOut1, form->Zoom100Item}) {
        if (zoom)
            zoom->trigger();
        const int z = form->Zoom;
        const std::string at = "zoom " + std::to_string(z);
        for (auto [bar, chart, view] : {std::tuple(form->HorizontalScrollBar, 90, form->StitchView->width()),
                                        std::tuple(form->VerticalScrollBar, 56, form->StitchView->height())}) {
            EXPECT_EQ(bar->maximum(), std::max(0, chart - view / z)) << at;
            EXPECT_EQ(bar->pageStep(), view / z) << at;
            bar->setValue(bar->maximum());
            EXPECT_LE((chart - bar->value()) * z, view) << at << ": the last stitch shows whole";
        }
        if (z == opening) {
            EXPECT_EQ(form->HorizontalScrollBar->maximum(), 0) << at;
            EXPECT_EQ(form->VerticalScrollBar->maximum(), 0) << at;
        }
        // The stitch at the bars' end is the chart's last one.
        const int x = form->HorizontalScrollBar->value(), y = form->VerticalScrollBar->value();
        EXPECT_EQ(form->StitchView->Picture.Pixel((89 - x) * z + z / 2, (55 - y) * z + z / 2),
                  form->ChartPicture.Pixel(89, 55))
            << at;
        form->HorizontalScrollBar->setValue(0);
        form->VerticalScrollBar->setValue(0);
    }
    EXPECT_EQ(form->Zoom, opening);
}

// A name on a palette row reads on the row's colour: "Unknown" (a colour of
// no thread, never flagged dark) on a deep green is written light, a name on
// a pale colour dark, on a dark thread white.
TEST_F(BackStitchFormTest, NamesOnThePaletteRowsReadOnTheirColours)
{
    const int32_t deepGreen = 0 + 120 * 256 + 60 * 65536, navy = 0 + 0 * 256 + 140 * 65536;
    const int32_t pale = 230 + 220 * 256 + 200 * 65536;
    form->CurrentPalette = {{"Unknown", deepGreen, false, 5},
                            {"Unknown", navy, false, 3},
                            {"Ecru", pale, false, 2},
                            {"Black", Black, true, 1}};
    form->FillCurrentPalette();
    ShowForInput(form.get());
    const QImage shown = form->CurrentPallette->viewport()->grab().toImage();
    const bool light[] = {true, true, false, true};
    for (int row = 0; row < form->CurrentPallette->count(); ++row) {
        SCOPED_TRACE(row);
        const QRect rect = form->CurrentPallette->visualRect(form->CurrentPallette->model()->index(row, 0));
        // The pixel of the text that stands out most from the row's colour.
        int lightest = 0, darkest = 255;
        const QRgb fill = shown.pixel(rect.left() + 1, rect.top() + 1);
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                if (shown.pixel(x, y) != fill) {
                    lightest = std::max(lightest, qGray(shown.pixel(x, y)));
                    darkest = std::min(darkest, qGray(shown.pixel(x, y)));
                }
        if (light[row])
            EXPECT_GE(lightest, 200) << "the text is not light";
        else
            EXPECT_LE(darkest, 60) << "the text is not dark";
    }
}

}   // namespace test_BackStitchForm
