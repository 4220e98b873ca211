// The range editor window driven headless: sampling, zoom and pan, the colour
// edits and list commands, loading, saving and registering.
#include "platform/AppFolder.h"
#include "platform/Clipboard.h"
#include "platform/FitToText.h"
#include "platform/IniFile.h"
#include "platform/PathText.h"
#include "platform/TextLines.h"
#include "tests/support/RefusalTip.h"
#include "tests/support/ClipboardOffer.h"
#include "platform/LongWork.h"
#include "tests/support/DesktopFont.h"
#include "tests/support/ScriptedResponder.h"
#include "tests/support/TempAppFolder.h"
#include "tests/support/WidgetInput.h"
#include "threads/AddThreadRange.h"
#include "threads/ColourEntry.h"
#include "threads/ColourSwatch.h"
#include "threads/ObtainRGB.h"
#include "threads/RangePictureArea.h"
#include "tests/support/HangGuard.h"
#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <initializer_list>

namespace {

class ObtainRGBTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        editor = std::make_unique<TObtainRGBForm>(nullptr);
        editor->resize(885, 700);
    }
    // A 6 x 4 picture: column x has red 40 x, row y green 50 y, blue 7.
    void Picture()
    {
        platform::Bitmap picture(6, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x)
                picture.SetPixel(x, y, 40 * x + 256 * 50 * y + 65536 * 7);
        editor->SourcePicture = picture;
        editor->DrawPicture();
    }
    QString Colour() const
    {
        return editor->Red->text() + "," + editor->Green->text() + "," + editor->Blue->text();
    }
    void Add(const QString& number, const QString& name, int r, int g, int b)
    {
        editor->ColourNumber->setText(number);
        editor->ColourName->setText(name);
        editor->SetColourEdits(r, g, b);
        editor->AddButtonClick();
    }
    std::vector<std::string> Lines(const QString& path) const
    {
        platform::TextLines t;
        t.LoadFromFile(path);
        return t.Lines;
    }

    TempAppFolder folder;
    ScriptedResponder dialogs;
    std::unique_ptr<TObtainRGBForm> editor;
};

} // namespace

TEST_F(ObtainRGBTest, StartsEmpty)
{
    EXPECT_EQ(editor->windowTitle(), "Create Thread Definition File");
    EXPECT_EQ(editor->PickMode, RangePickMode::None);
    EXPECT_EQ(editor->Zoom, 1);
    EXPECT_FALSE(editor->SaveItem->isEnabled());
    EXPECT_FALSE(editor->SaveButton->isEnabled());
    EXPECT_TRUE(editor->SaveAsItem->isEnabled());
    EXPECT_FALSE(editor->RegisterDefinitionItem->isEnabled());
    EXPECT_FALSE(editor->AppendColoursItem->isVisible());
    EXPECT_EQ(Colour(), "255,255,255");
    EXPECT_EQ(editor->RgbSwatch->Colour(), 0xFFFFFF);
    EXPECT_EQ(editor->CountLabel->Text(), "Number of Colours = 0");
    // "Settings" over the range's name and colour edits is their heading:
    // nothing there looks like a command that does nothing.
    for (QAbstractButton* button : editor->findChildren<QAbstractButton*>())
        EXPECT_NE(button->text(), "Settings");
    // Presses before a pick mode is chosen do nothing.
    Picture();
    editor->PictureMouseDown(Qt::LeftButton, QPoint(1, 1));
    EXPECT_FALSE(editor->MouseIsDown);
}

TEST_F(ObtainRGBTest, EyeDropperReadsOnePixel)
{
    Picture();
    editor->PickEyeDropperClick();
    EXPECT_EQ(editor->PickMode, RangePickMode::EyeDropper);
    EXPECT_TRUE(editor->PickEyeDropper->isChecked());
    editor->ZoomInClick();
    editor->ZoomInClick();
    EXPECT_EQ(editor->ZoomLabel->text(), "Zoom = 300%");
    editor->PictureMouseDown(Qt::LeftButton, QPoint(7, 10));   // pixel (2, 3)
    EXPECT_EQ(Colour(), "80,150,7");
    EXPECT_EQ(editor->RgbSwatch->Colour(), 80 + 256 * 150 + 65536 * 7);
    editor->PictureMouseDown(Qt::LeftButton, QPoint(18, 0));   // the extra column reads white
    EXPECT_EQ(Colour(), "255,255,255");
    editor->SetColourEdits(1, 2, 3);
    editor->PictureMouseDown(Qt::LeftButton, QPoint(21, 0));   // off the picture
    EXPECT_EQ(Colour(), "1,2,3");
}

TEST_F(ObtainRGBTest, AreaSelectionAveragesOnRelease)
{
    Picture();
    editor->PickRectangleClick();
    editor->ZoomInClick();   // zoom 2
    const QImage clean = (editor->DrawPicture(), editor->PictureArea->Surface);
    editor->PictureMouseDown(Qt::LeftButton, QPoint(3, 1));   // pixel (1, 0), not at its corner
    EXPECT_FALSE(editor->FocusRectHidden);
    editor->PictureMouseMove(QPoint(9, 7));
    editor->PictureMouseMove(QPoint(40, 40));                 // off the picture: the band stays
    editor->PictureMouseUp(Qt::LeftButton, QPoint(40, 40));   // off the picture: still selecting
    EXPECT_TRUE(editor->MouseIsDown);
    editor->PictureMouseUp(Qt::LeftButton, QPoint(9, 7));   // pixel (4, 3)
    EXPECT_FALSE(editor->MouseIsDown);
    EXPECT_TRUE(editor->FocusRectHidden);
    EXPECT_EQ(editor->PictureArea->Surface, clean);   // the band is gone
    // Columns 1..4 (red 40..160), rows 0..3 (green 0..150).
    EXPECT_EQ(Colour(), "100,75,7");

    // A selection running over the extra column and row averages the inside only.
    editor->PictureMouseDown(Qt::LeftButton, QPoint(10, 6));   // pixel (5, 3)
    editor->PictureMouseUp(Qt::LeftButton, QPoint(12, 8));     // pixel (6, 4)
    EXPECT_EQ(Colour(), "200,150,7");
}

TEST_F(ObtainRGBTest, ZoomStaysWithinItsLimitsAndTheWheelZoomsEveryThirdNotch)
{
    for (int i = 0; i < 40; ++i)
        editor->ZoomInClick();
    EXPECT_EQ(editor->Zoom, 30);
    EXPECT_EQ(editor->ZoomLabel->text(), "Zoom = 3000%");
    for (int i = 0; i < 40; ++i)
        editor->ZoomOutClick();
    EXPECT_EQ(editor->Zoom, 1);
    editor->FormMouseWheelDown();   // first notch zooms in
    EXPECT_EQ(editor->Zoom, 2);
    editor->FormMouseWheelDown();
    editor->FormMouseWheelDown();
    EXPECT_EQ(editor->Zoom, 2);
    editor->FormMouseWheelDown();   // fourth
    EXPECT_EQ(editor->Zoom, 3);
    editor->FormMouseWheelUp();     // the other direction counts on its own
    EXPECT_EQ(editor->Zoom, 2);
    editor->FormMouseWheelUp();
    EXPECT_EQ(editor->Zoom, 2);

    // Counting goes on across openings of the window.
    TObtainRGBForm second(nullptr);
    second.FormMouseWheelDown();   // fifth
    second.FormMouseWheelDown();   // sixth
    EXPECT_EQ(second.Zoom, 1);
    second.FormMouseWheelDown();   // seventh
    EXPECT_EQ(second.Zoom, 2);

    // Notches the colour list leaves at its end zoom nothing; over the picture they zoom.
    ShowForInput(&second);
    WheelPassedOn(second, second.ColourList, -6);
    EXPECT_EQ(second.Zoom, 2);
    WheelPassedOn(second, second.PictureArea, -3);
    EXPECT_EQ(second.Zoom, 3);
}

TEST_F(ObtainRGBTest, PanStaysWithinThePicture)
{
    Picture();
    editor->PanButtonClick();
    editor->PictureMouseDown(Qt::LeftButton, QPoint(2, 2));
    editor->PictureMouseMove(QPoint(-50, -50));   // dragging far left and up
    EXPECT_EQ(editor->PanOffset, QPoint(4, 2));   // width - 2, height - 2
    editor->PictureMouseMove(QPoint(300, 300));
    EXPECT_EQ(editor->PanOffset, QPoint(0, 0));
    editor->PictureMouseUp(Qt::LeftButton, QPoint(300, 300));
    EXPECT_FALSE(editor->MouseIsDown);
    editor->PictureMouseMove(QPoint(-50, -50));
    EXPECT_EQ(editor->PanOffset, QPoint(0, 0));
}

TEST_F(ObtainRGBTest, PasteTakesTheClipboardPicture)
{
    platform::Bitmap pasted(3, 2);
    pasted.Fill(0x123456);
    ASSERT_TRUE(platform::ClipboardSetBitmap(pasted));
    editor->ZoomInClick();
    editor->PanOffset = QPoint(1, 1);
    editor->EditMenuPopup();
    EXPECT_TRUE(editor->PasteImageItem->isEnabled());
    EXPECT_FALSE(editor->UndoItem->isEnabled());
    editor->PasteImageClick();
    EXPECT_EQ(editor->SourcePicture.Width(), 3);
    EXPECT_EQ(editor->SourcePicture.Pixel(2, 1), 0x123456);
    EXPECT_EQ(editor->Zoom, 1);
    EXPECT_EQ(editor->PanOffset, QPoint(0, 0));
    EXPECT_EQ(editor->ZoomLabel->text(), "Zoom = 100%");
}

// A large picture pasted with Ctrl+V (a PNG, a JPEG, a GIF) shows its reading in
// the progress window with Cancel; Cancel part way leaves the picture pasted before, and
// nothing is told. Let run, the picture is taken.
TEST_F(ObtainRGBTest, PastingALargePictureShowsItsProgressAndStopsOnCancel)
{
    const ClipboardClearedAfter cleared;
    Picture();
    const platform::Bitmap before = editor->SourcePicture;
    // Noise packs badly: a file of many rows, each taking its time.
    QImage noise(1500, 1200, QImage::Format_RGB32);
    uint32_t seed = 7;
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, (seed = seed * 1664525u + 1013904223u) >> 8);
    editor->show();
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get(), HangGuardMs));
    platform::SetProgressShowAfter(0);
    const auto usual = qScopeGuard([] {
        platform::SetProgressShowAfter(-1);
        platform::SetProgressHook(nullptr);
    });
    const QByteArray png = EncodedPicture(noise, "PNG");
    const struct {
        const char* mimeType;
        QByteArray bytes;
        bool cancel;
    } cases[] = {{"image/png", png, true},
                 {"image/png", png, false},
                 {"image/jpeg", EncodedPicture(noise, "JPEG"), true},
                 {"image/gif", NoiseGif(1500, 1200, 7), true}};
    for (const auto& [mimeType, bytes, cancel] : cases) {
        SCOPED_TRACE(std::string(mimeType) + (cancel ? " cancelled" : " let run"));
        OfferOnClipboard(mimeType, bytes);
        QStringList steps;
        int barMost = 0;
        platform::SetProgressHook([&](platform::ProgressWindow& window) {
            steps << window.StepLabel->text();
            barMost = std::max(barMost, window.Bar->value());
            if (cancel && window.Bar->value() > 0 && !window.Cancelled())
                QTest::mouseClick(window.CancelButton, Qt::LeftButton);
        });
        editor->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get(), HangGuardMs));
        editor->ColourList->setFocus();
        QTest::keyClick(editor->ColourList, Qt::Key_V, Qt::ControlModifier);
        platform::SetProgressHook(nullptr);
        EXPECT_TRUE(steps.contains("Reading the picture on the clipboard…")) << steps.join(", ").toStdString();
        EXPECT_GT(barMost, 0);
        EXPECT_TRUE(dialogs.messages().empty());
        if (cancel)
            EXPECT_TRUE(editor->SourcePicture == before);
        else
            EXPECT_EQ(editor->SourcePicture.Width(), 1500);
        editor->SourcePicture = before;
    }
}

TEST_F(ObtainRGBTest, ShortcutsActOnTheEditMenusStateWhenPressed)
{
    // The Edit menu opened while the clipboard held no picture and nothing
    // could be undone; then a picture is copied elsewhere and a colour added.
    editor->show();
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get(), HangGuardMs));
    QGuiApplication::clipboard()->clear();
    const QPoint edit = editor->MenuBar->actionGeometry(editor->EditMenu->menuAction()).center();
    QTest::mouseClick(editor->MenuBar, Qt::LeftButton, Qt::NoModifier, edit);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor->EditMenu, HangGuardMs));
    EXPECT_FALSE(editor->PasteImageItem->isEnabled());
    editor->EditMenu->close();

    platform::Bitmap pasted(3, 2);
    pasted.Fill(0x123456);
    ASSERT_TRUE(platform::ClipboardSetBitmap(pasted));
    editor->ColourList->setFocus();
    QTest::keyClick(editor->ColourList, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(editor->SourcePicture.Width(), 3);

    Add("310", "Black", 0, 0, 0);
    ASSERT_EQ(editor->Colours.size(), 1u);
    editor->ColourList->setFocus();
    QTest::keyClick(editor->ColourList, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(editor->Colours.empty());
}

TEST_F(ObtainRGBTest, ColourEditsAreHeldWithinRange)
{
    const struct {
        QLineEdit* edit;
        QString typed, shown;
        int32_t swatch;
    } cases[] = {{editor->Red, "300", "255", 0xFFFFFF},
                 {editor->Green, "-5", "0", 0xFF00FF},
                 {editor->Blue, "", "", 0xFF00FF},   // empty paints as 255
                 {editor->Blue, "x", "x", 0xFF00FF},
                 {editor->Blue, "16", "16", 0x1000FF}};
    for (const auto& c : cases) {
        c.edit->setText(c.typed);
        EXPECT_EQ(c.edit->text(), c.shown) << c.typed.toStdString();
        EXPECT_EQ(editor->RgbSwatch->Colour(), c.swatch) << c.typed.toStdString();
    }
}

TEST_F(ObtainRGBTest, AddColourChecksReplacesAndUndoes)
{
    dialogs.Answer(platform::IDOK).Answer(platform::IDCANCEL);
    editor->ColourNumber->setText("  ");
    editor->AddButtonClick();
    editor->ColourNumber->setText("310");
    editor->AddButtonClick();
    ASSERT_EQ(dialogs.messages().size(), 2u);
    EXPECT_EQ(dialogs.messages()[0].Text, "Colour Number required");
    EXPECT_EQ(dialogs.messages()[1].Text, "Colour Name required");
    EXPECT_EQ(dialogs.messages()[1].Caption, "Error");
    EXPECT_TRUE(editor->Colours.empty());

    editor->ColourName->setText("Ecru, light");
    EXPECT_EQ(editor->ColourName->text(), "Ecru  light");   // commas turn into blanks
    Add("310", "Black", 0, 0, 0);
    Add("B5200", "Snow", 250, 250, 250);
    EXPECT_EQ(Colour(), "255,255,255");                      // reset after adding
    EXPECT_EQ(editor->ColourNumber->text(), "B5200");         // kept
    Add(" 310 ", "Black Again", 5, 5, 5);
    ASSERT_EQ(editor->Colours.size(), 2u);
    EXPECT_EQ(editor->Colours[0].Name, "Black Again");
    EXPECT_EQ(editor->CountLabel->Text(), "Number of Colours = 2. Entry for 310 replaced.");
    EXPECT_EQ(editor->ColourList->item(0)->text(), "310,Black Again,R5,G5,B5,");
    EXPECT_TRUE(editor->ColourList->selectedItems().isEmpty());
    EXPECT_EQ(editor->ColourList->currentRow(), 1);

    editor->UndoClick();
    EXPECT_EQ(editor->Colours[0].Name, "Black");
    editor->EditMenuPopup();
    EXPECT_TRUE(editor->UndoItem->isEnabled());
}

// A number typed in any script replaces the entry of that number whatever the
// case of its letters, and only that one: numbers that differ in a letter stay two.
TEST_F(ObtainRGBTest, ANumberInAnyScriptReplacesItsOwnEntryInEitherCase)
{
    editor->show();
    const struct {
        const char* typed;
        const char* count;
    } rows[] = {{"Ω46", "Number of Colours = 1"}, {"ω46", "Number of Colours = 1. Entry for ω46 replaced."},
                {"Жж7", "Number of Colours = 2"}, {"ЖЖ7", "Number of Colours = 2. Entry for ЖЖ7 replaced."},
                {"Ψα", "Number of Colours = 3"},  {"Ωα", "Number of Colours = 4"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        TypeInto(editor->ColourNumber, QString::fromUtf8(row.typed));
        TypeInto(editor->ColourName, "Garn");
        QTest::mouseClick(editor->AddButton, Qt::LeftButton);
        EXPECT_EQ(editor->CountLabel->Text().toStdString(), row.count);
    }
}

TEST_F(ObtainRGBTest, TheCountWithTheReplacedNumberShowsWholeOrEndsInAnEllipsis)
{
    ForEachDesktopFont({9, 12}, [this](int points, bool styleSheet) {
        SCOPED_TRACE(std::to_string(points) + (styleSheet ? " pt by style sheet" : " pt"));
        SetUp();
        editor->show();
        QCoreApplication::processEvents();
        Add("Ecru Light Variegated", "Ecru", 240, 234, 218);
        Add("Ecru Light Variegated", "Ecru Again", 241, 235, 219);
        for (int round = 0; round < 3; ++round)
            QCoreApplication::processEvents();
        const QLabel& count = *editor->CountLabel;
        const QString whole = "Number of Colours = 1. Entry for Ecru Light Variegated replaced.";
        if (count.text() != whole) {
            EXPECT_TRUE(count.text().endsWith(QChar(0x2026))) << count.text().toStdString();
            EXPECT_EQ(count.toolTip(), whole);
        }
        EXPECT_LE(count.fontMetrics().horizontalAdvance(count.text()), count.contentsRect().width());
        EXPECT_TRUE(count.parentWidget()->rect().contains(count.geometry()));
    });
}

// The list shows its longest lines whole, its panel taking the width from the
// picture beside it, up to half the window; a narrow window's list ends its
// lines in "…": never behind a sideways scroll bar.
TEST_F(ObtainRGBTest, TheListShowsItsLongestLinesWholeWhereTheWindowHasRoom)
{
    editor->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get(), HangGuardMs));
    Add("310", "Black", 0, 0, 0);
    Add("3865", "Winter White Extra Long", 249, 247, 241);
    QListWidget* list = editor->ColourList;
    const auto longest = [list] {
        int widest = 0;
        for (int row = 0; row < list->count(); ++row)
            widest = std::max(widest, list->fontMetrics().horizontalAdvance("  " + list->item(row)->text()));
        return widest;
    };
    for (const int width : {885, 500}) {
        SCOPED_TRACE(width);
        editor->resize(width, 700);
        QCoreApplication::processEvents();
        EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
        EXPECT_TRUE(editor->ControlPanel->rect().contains(list->geometry()));
        if (width == 885) {
            EXPECT_LE(longest(), list->viewport()->width());
            EXPECT_GE(editor->PictureArea->width(), editor->width() / 2 - 1);
        }
    }
}

// A range of long thread names arrives in the editor on a screen with room
// for them: the window widens so that the list shows its lines whole beside
// a picture as wide, and the fields above the list widen with it.
TEST_F(ObtainRGBTest, ARangeOfLongNamesWidensTheWindowWhereTheScreenHasRoom)
{
    QStringList lines = {"# DO NOT DELETE THIS LINE Short Title=Mine"};
    for (int i = 0; i < 12; ++i)
        lines << QString("%1,Coral Red Very Dark Twisted with Metallic Silver Strand %2,200,40,50,3287240")
                     .arg(3700 + i)
                     .arg(i);
    dialogs.OpenFile(folder.write("Mine.csv", lines));
    editor->AppendColoursClick();
    editor->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get(), HangGuardMs));
    QCoreApplication::processEvents();
    QListWidget* list = editor->ColourList;
    int widest = 0;
    for (int row = 0; row < list->count(); ++row)
        widest = std::max(widest, list->fontMetrics().horizontalAdvance("  " + list->item(row)->text()));
    const int room = platform::RoomForWindow(editor.get()).width();
    EXPECT_TRUE(widest <= list->viewport()->width() || editor->width() >= room)
        << "lines of " << widest << " px in a list of " << list->viewport()->width() << " px, a window "
        << editor->width() << " px wide where the screen has room for " << room;
    EXPECT_GE(editor->PictureArea->width(), editor->width() / 2 - 1);
    for (const QWidget* field : std::initializer_list<const QWidget*>{editor->ThreadName, editor->ColourNumber,
                                                                      editor->ColourName})
        EXPECT_EQ(field->geometry().right(), list->geometry().right()) << field->metaObject()->className();
}

TEST_F(ObtainRGBTest, ListCommandsWorkOnTheSelection)
{
    for (int i = 0; i < 10; ++i)
        Add(QString::number(100 + i), "C", i, i, i);
    editor->ColourListMenuPopup();
    EXPECT_FALSE(editor->DeleteItem->isEnabled());
    for (int row : {2, 5, 9})
        editor->ColourList->item(row)->setSelected(true);
    editor->ColourListMenuPopup();
    EXPECT_TRUE(editor->DeleteItem->isEnabled());
    EXPECT_FALSE(editor->MoveUpItem->isEnabled());
    editor->DeleteClick();
    EXPECT_EQ(editor->Colours.size(), 7u);
    editor->UndoClick();
    ASSERT_EQ(editor->Colours.size(), 10u);
    EXPECT_EQ(editor->Colours[5].Number, "105");

    editor->ColourList->item(3)->setSelected(true);
    editor->MoveUpClick();
    EXPECT_EQ(editor->Colours[2].Number, "103");
    editor->ColourList->item(9)->setSelected(true);
    editor->MoveDownClick();   // the last entry stays
    EXPECT_EQ(editor->Colours[9].Number, "109");
    editor->ColourList->clearSelection();
    editor->ColourList->item(4)->setSelected(true);
    editor->SetColourEdits(200, 10, 20);
    editor->SetAsCurrentColourClick();
    EXPECT_EQ(editor->Colours[4].Colour, 200 + 256 * 10 + 65536 * 20);
    EXPECT_EQ(editor->Colours[4].Number, "104");
    EXPECT_TRUE(editor->ColourList->selectedItems().isEmpty());

    // Edit Colour Data: a comma typed in the entry dialog becomes a blank.
    editor->ColourList->item(0)->setSelected(true);
    dialogs.Modal([](QDialog& d) {
        auto& entry = dynamic_cast<TColourEntryForm&>(d);
        EXPECT_EQ(entry.ColourNumber->text(), "100");
        EXPECT_EQ(entry.LastWindowRed, 200);
        entry.ColourName->setText("Red, dark");
        entry.Red->setText("150");
        return platform::mrOk;
    });
    editor->ColourListDblClick();
    EXPECT_EQ(editor->Colours[0].Name, "Red  dark");
    EXPECT_EQ(editor->Colours[0].Red, 150);
    EXPECT_FALSE(editor->Colours[0].Dark);
    editor->UndoClick();
    EXPECT_EQ(editor->Colours[0].Name, "C");
    editor->UndoClick();   // the recolour
    editor->UndoClick();   // the move
    EXPECT_EQ(editor->Colours[2].Number, "102");
}

TEST_F(ObtainRGBTest, LoadSaveAndLoadAgainGiveTheSameRange)
{
    const QString path = folder.write("Mine.csv", {"# Mine Colours", "# DO NOT DELETE THIS LINE Short Title=Mine",
                                                   "# DO NOT DELETE THIS LINE SkeinLengthmm=9000",
                                                   "# DO NOT DELETE THIS LINE ThreadWidthmm=thin",
                                                   "310,Black,0,0,0,0,403", "", "White,White,252,251,248,16317436"});
    dialogs.OpenFile(path);
    editor->AppendColoursClick();
    EXPECT_FALSE(editor->NoFileChosen);
    EXPECT_EQ(editor->SaveRangeFileName, path);
    EXPECT_EQ(editor->ShortThreadName->text(), "Mine");
    EXPECT_EQ(editor->Skein.SkeinLengthmm, 9000);
    EXPECT_DOUBLE_EQ(editor->Skein.ThreadWidthmm, 0.4535714);   // unreadable: the default
    ASSERT_EQ(editor->Colours.size(), 3u);
    EXPECT_EQ(editor->Colours[1].Number, "");   // the empty line
    EXPECT_EQ(editor->Colours[2].Colour, 16317436);
    EXPECT_EQ(editor->CountLabel->Text(), "Number of Colours = 3");

    const QString copy = folder.file("Copy.csv");
    dialogs.SaveFile(copy);
    editor->SaveAsClick();
    EXPECT_TRUE(editor->SaveItem->isEnabled());
    EXPECT_TRUE(editor->RegisterDefinitionItem->isEnabled());
    const std::vector<std::string> written = Lines(copy);
    EXPECT_EQ(written[0], "# Mine Colours");
    EXPECT_EQ(written[1], "# DO NOT DELETE THIS LINE Short Title=Mine");

    TObtainRGBForm again(nullptr);
    dialogs.OpenFile(copy);
    again.AppendColoursClick();
    ASSERT_EQ(again.Colours.size(), 3u);
    // The empty entry is written as ",,0,..." and its empty fields read as the
    // next non-empty one, as every reader of these files cuts fields.
    for (size_t i : {0, 2}) {
        EXPECT_EQ(again.Colours[i].Number, editor->Colours[i].Number);
        EXPECT_EQ(again.Colours[i].Colour, editor->Colours[i].Colour);
    }
    EXPECT_EQ(again.Skein.SkeinLengthmm, 9000);
    EXPECT_EQ(again.ShortThreadName->text(), "Mine");

    // No file chosen: nothing changes.
    dialogs.OpenFile(QString());
    again.AppendColoursClick();
    EXPECT_TRUE(again.NoFileChosen);
    EXPECT_EQ(again.Colours.size(), 3u);
}

// A short title longer than the box takes shows cut with "…" and whole as its
// tip, and is saved back whole; a title typed over it is saved as typed.
TEST_F(ObtainRGBTest, ALongShortTitleShowsCutAndIsSavedWhole)
{
    const QString path = folder.file("Silk.csv");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\xEF\xBB\xBF# DO NOT DELETE THIS LINE Short Title=" + QString::fromUtf8("Шёлковая нить").toUtf8() +
                   "\r\n310,Black,0,0,0,0\r\n");
    }
    ShowForInput(editor.get());
    dialogs.OpenFile(path);
    editor->AppendColoursItem->trigger();
    EXPECT_EQ(editor->ShortThreadName->text().toStdString(), "Шёлко…");
    EXPECT_EQ(HoverTip(editor->ShortThreadName).toStdString(), "Шёлковая нить");
    const auto titleSaved = [this](const QString& copy) {
        dialogs.SaveFile(copy);
        editor->SaveAsItem->trigger();
        QFile file(copy);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QString::fromUtf8(file.readAll()).section("Short Title=", 1).section("\r\n", 0, 0).toStdString();
    };
    // (A title 1252 cannot hold is stored after the byte-order mark.)
    EXPECT_EQ(titleSaved(folder.file("Copy.csv")), "\xEF\xBB\xBF" "Шёлковая нить");
    TypeInto(editor->ShortThreadName, "Silk");
    EXPECT_EQ(titleSaved(folder.file("Typed.csv")), "Silk");
}

TEST_F(ObtainRGBTest, SaveAsRefusesTheKnownRanges)
{
    Add("1", "One", 1, 2, 3);
    editor->RangeFiles = {folder.file("DMCCottonFloss").toStdString(), folder.file("DMCMonochromeFloss").toStdString(),
                          folder.file("AnchorFloss").toStdString(), folder.file("Reg").toStdString()};
    const struct {
        QString file, message;
    } cases[] = {{folder.file("DMCMonochromeFloss.csv"), "Sorry, that would overwrite one of the Anchor, DMC or "
                                                         "DMC Monochrome thread definitions supplied with the program."},
                 {folder.file("AnchorFlossBlend.csv"), "Sorry, that would overwrite one of the Anchor, DMC or DMC "
                                                       "Monochrome thread definitions supplied with the program."},
                 {folder.file("Reg.csv"), "Sorry, That would overwrite a registered thread file."},
                 {folder.file("RegBlend.csv"), "Sorry, That would overwrite a registered thread file."},
                 // Existing, typed without its extension: refused before any question about replacing it.
                 {folder.file("DMCCottonFloss"), "Sorry, that would overwrite one of the Anchor, DMC or DMC "
                                                 "Monochrome thread definitions supplied with the program."}};
    ASSERT_TRUE(QFile(folder.file("DMCCottonFloss.csv")).open(QIODevice::WriteOnly));
    const QString proposed = editor->SaveRangeFileName;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        dialogs.clear();
        dialogs.SaveFile(c.file).Answer(platform::IDOK);
        editor->SaveAsItem->trigger();
        ASSERT_EQ(dialogs.messages().size(), 1u);
        EXPECT_EQ(dialogs.messages().back().Text, c.message);
        EXPECT_EQ(dialogs.messages().back().Caption, "SaveAs Aborted");
        EXPECT_FALSE(QFileInfo::exists(c.file) && QFileInfo(c.file).size() > 0);
        EXPECT_FALSE(editor->SaveItem->isEnabled());
        EXPECT_EQ(editor->SaveRangeFileName, proposed);   // the refused name is not proposed again
    }
    dialogs.clear();
    dialogs.SaveFile(QString());   // cancelled: nothing written, nothing said
    editor->SaveAsClick();
    EXPECT_TRUE(dialogs.messages().empty());
    // A name that differs only in letter case names another file: it is written.
    for (const char* other : {"reg.csv", "dmccottonfloss.CSV", "REGBLEND.csv"}) {
        SCOPED_TRACE(other);
        dialogs.clear();
        dialogs.SaveFile(folder.file(other));
        editor->SaveAsItem->trigger();
        EXPECT_TRUE(dialogs.messages().empty());
        EXPECT_TRUE(QFileInfo(folder.file(other)).size() > 0);
    }
}

TEST_F(ObtainRGBTest, RegisteringWithoutBlendsWritesTheSettingsDirectly)
{
    Add("1", "One", 1, 2, 3);
    editor->Skein.CanBeBlended = false;
    editor->ThreadName->setText("Plain Beads");
    editor->SaveRangeFileName = folder.file("Plain.csv");
    editor->RegisterDefinitionClick();
    EXPECT_TRUE(editor->RangeRegistered);
    EXPECT_EQ(editor->result(), platform::mrOk);
    platform::IniFile ini(platform::SettingsFilePath());
    EXPECT_EQ(ini.ReadString("ThreadSettings", "RangeFilename3", ""), folder.file("Plain").toStdString());
    EXPECT_EQ(ini.ReadString("ThreadSettings", "RangeTitle3", ""), "Plain Beads");
    EXPECT_NE(Lines(folder.file("Plain.csv")).size(), 0u);

    // Already registered: a new title only, and the window stays open.
    TObtainRGBForm second(nullptr);
    second.Skein.CanBeBlended = false;
    second.ThreadName->setText("Renamed");
    second.SaveRangeFileName = folder.file("Plain.csv");
    second.RegisterDefinitionClick();
    EXPECT_FALSE(second.RangeRegistered);
    EXPECT_EQ(ini.ReadString("ThreadSettings", "RangeTitle3", ""), "Renamed");
    EXPECT_EQ(ini.ReadInteger("ThreadSettings", "NumberofRanges", 0), 4);
}

TEST_F(ObtainRGBTest, RegisteringWithBlendsGoesThroughTheRegisterDialog)
{
    Add("1", "Red", 200, 10, 10);
    Add("2", "Red Two", 190, 12, 12);
    editor->ThreadName->setText("Reds");
    editor->SaveRangeFileName = folder.file("Reds.csv");
    dialogs.Modal([this](QDialog& d) {
        auto& form = dynamic_cast<TAddThreadRangeForm&>(d);
        EXPECT_EQ(form.ThreadName->text(), "Reds");
        EXPECT_EQ(form.Threads.size(), 2u);
        form.OKButtonClick();
        return form.result();
    });
    editor->RegisterDefinitionClick();
    EXPECT_TRUE(editor->RangeRegistered);
    EXPECT_TRUE(QFileInfo::exists(folder.file("RedsBlend.csv")));
}

TEST_F(ObtainRGBTest, LeavingAChangedListAsksToSaveIt)
{
    Add("1", "One", 1, 2, 3);
    dialogs.Answer(platform::IDCANCEL);
    editor->ExitClick();
    EXPECT_EQ(dialogs.messages().back().Caption, "Create Thread Definition File");
    EXPECT_EQ(editor->result(), 0);   // still open
    dialogs.Answer(platform::IDYES).SaveFile(folder.file("Kept.csv"));
    editor->ExitClick();
    EXPECT_EQ(editor->result(), platform::mrOk);
    EXPECT_TRUE(QFileInfo::exists(folder.file("Kept.csv")));

    TObtainRGBForm unchanged(nullptr);
    unchanged.ExitClick();   // nothing to lose: no question
    EXPECT_EQ(unchanged.result(), platform::mrOk);
}

// The descriptive name typed, in any script, is saved with the range: the
// range opened again shows it, and registering it, from the editor or by
// Register Floss Range, proposes it rather than the file's name.
// A name or number pasted with line breaks in it, or committed so by an
// input method, is refused with the reason shown beside its box: none of its
// lines reaches the range file, to read back as the range's short title or
// as a colour.
TEST_F(ObtainRGBTest, ANamePastedWithLineBreaksIsRefused)
{
    TObtainRGBForm first(nullptr);
    ShowForInput(&first);
    TypeInto(first.ColourNumber, "1");
    TypeInto(first.ColourName, "Red");
    TypeInto(first.ShortThreadName, "Mine");
    TypeInto(first.ThreadName, "Reds");
    const QString evil = "Evil\n# DO NOT DELETE THIS LINE Short Title=HACK\r\nRangeName=Z";
    for (QLineEdit* box : {first.ColourNumber, first.ColourName, first.ShortThreadName, first.ThreadName}) {
        SCOPED_TRACE(box->text().toStdString());
        // (The short title's box takes six characters of a paste, the line break after them aside.)
        if (box != first.ShortThreadName)
            ExpectControlCharactersRefused(box, evil);
        ExpectControlCharactersRefused(box, "\t");
    }
    QTest::mouseClick(first.AddButton, Qt::LeftButton);
    const QString path = folder.file("Pasted.csv");
    dialogs.SaveFile(path);
    first.SaveAsItem->trigger();

    TObtainRGBForm again(nullptr);
    ShowForInput(&again);
    dialogs.OpenFile(path);
    again.AppendColoursItem->trigger();
    EXPECT_EQ(again.ShortThreadName->text(), "Mine");
    EXPECT_EQ(again.ThreadName->text(), "Reds");
    ASSERT_EQ(again.Colours.size(), 1u);
}

TEST_F(ObtainRGBTest, TheDescriptiveNameIsSavedWithTheRangeInAnyScript)
{
    int saved = 0;
    for (const char* typed : {"Cotton Reds", "Crème brûlée", "Тестовая гамма ✓", "שלום 12", "絹😀 Title=x"}) {
        const QString name = QString::fromUtf8(typed);
        SCOPED_TRACE(typed);
        TObtainRGBForm first(nullptr);
        ShowForInput(&first);
        TypeInto(first.ColourNumber, "1");
        TypeInto(first.ColourName, "Red");
        QTest::mouseClick(first.AddButton, Qt::LeftButton);
        TypeInto(first.ThreadName, name);
        TypeInto(first.ShortThreadName, "Mine");
        const QString path = folder.file(QString("Range%1.csv").arg(++saved));
        dialogs.SaveFile(path);
        first.SaveAsItem->trigger();

        TObtainRGBForm again(nullptr);
        ShowForInput(&again);
        dialogs.OpenFile(path);
        again.AppendColoursItem->trigger();
        EXPECT_EQ(again.ThreadName->text().toStdString(), name.toStdString());
        EXPECT_EQ(again.ShortThreadName->text(), "Mine");
        ASSERT_EQ(again.Colours.size(), 1u);

        // Saved again under another name, and registered from there.
        dialogs.SaveFile(folder.file(QString("Again%1.csv").arg(saved)));
        again.SaveAsItem->trigger();
        QString proposed;
        dialogs.Modal([&proposed](QDialog& d) {
            proposed = dynamic_cast<TAddThreadRangeForm&>(d).ThreadName->text();
            return int(platform::mrCancel);
        });
        again.RegisterDefinitionItem->trigger();
        EXPECT_EQ(proposed.toStdString(), name.toStdString());

        TAddThreadRangeForm registering(nullptr);
        registering.RangeFile = platform::Utf8Path(path);
        registering.SetupRegisterDialog();
        EXPECT_EQ(registering.ThreadName->text().toStdString(), name.toStdString());
        EXPECT_EQ(registering.ShortThreadName->text(), "Mine");
    }
}
