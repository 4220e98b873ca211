// The editor window: set-up from the hand-over, palettes and picks, zoom and
// keys, settings in the settings file, help pages, clipboard and picture-level
// commands, Accept.
#include "tests/editor/view/EditorFixture.h"
#include "tests/support/ClipboardOffer.h"
#include "tests/support/DesktopFont.h"
#include "tests/support/RulerNumbers.h"
#include "tests/support/ScriptedResponder.h"
#include "tests/support/WidgetInput.h"
#include "editor/view/EditorWidgets.h"
#include "chart/ChartDocument.h"
#include "conversion/ConversionOwner.h"
#include "conversion/ThreadConversion.h"
#include "platform/AppFolder.h"
#include "platform/Clipboard.h"
#include "platform/IniFile.h"
#include "platform/MemoryAccount.h"
#include "platform/Shell.h"
#include <QAction>
#include <QBuffer>
#include <QMimeData>
#include <QMouseEvent>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>
#include <QToolButton>
#include <gtest/gtest.h>

namespace test_EditorForm {

namespace {

constexpr int32_t Red = 0x0000FF, Blue = 0xFF0000, Green = 0x00FF00, White = 0xFFFFFF;

BackStitchData Stitch(float x1, float y1, float x2, float y2, int32_t colour = 0)
{
    BackStitchData b;
    b.StartX = x1;
    b.StartY = y1;
    b.EndX = x2;
    b.EndY = y2;
    b.Colour = colour;
    return b;
}

displaylist Entry(int32_t id, int32_t kind, arearect area = {}, bool selected = false)
{
    displaylist e;
    e.ItemNumber = id;
    e.DisplayType = kind;
    e.Area = area;
    e.Selected = selected;
    return e;
}

void AddPencil(TImageEditorForm& e, int32_t id, int32_t colour, std::vector<QPoint> points)
{
    pointitem p;
    p.ItemNumber = id;
    p.Colour = colour;
    p.Points = std::move(points);
    e.PointList.push_back(p);
    e.DisplayList.push_back(Entry(id, DisplayType::PencilObject));
    e.NextItemNumber = std::max(e.NextItemNumber, id + 1);
    e.RefreshDisplayItem(id);
}

} // namespace

TEST(EditorForm, InitialiseNumbersBackStitchesAfterTheObjects)
{
    EditorFixture f;
    f->InitialiseEditor();
    EXPECT_EQ(f->NextItemNumber, 2);   // an empty document
    EXPECT_EQ(f->ForegroundColour, 0);            // the thread nearest to black
    EXPECT_EQ(f->BackgroundColour, White);        // ... and to white

    EditorFixture g;
    AddPencil(*g, 7, Red, {QPoint(0, 0)});
    g->BackStitches = {Stitch(2.5f, 3, 2.5f, 7), Stitch(1, 1, 4.25f, 1)};
    g->InitialiseEditor();
    ASSERT_EQ(g->DisplayList.size(), 3u);
    EXPECT_EQ(g->BackStitches[0].ItemNumber, 8);
    EXPECT_EQ(g->BackStitches[1].ItemNumber, 9);
    EXPECT_EQ(g->DisplayList[1].Area, (arearect{2, 3, 3, 7}));
    EXPECT_EQ(g->DisplayList[2].Area, (arearect{1, 1, 5, 2}));
    EXPECT_EQ(g->DisplayList[2].UndoName, "Add BackStitch 9");
    EXPECT_EQ(g->NextItemNumber, 7 + 2 + 2);
    EXPECT_EQ(g->Zoom, g->ActualSizeZoom);
}

TEST(EditorForm, PaletteCellsAndPicks)
{
    EditorFixture f;
    f->StandardPalette.clear();
    for (int i = 0; i < 16; ++i)
        f->StandardPalette.push_back(TestThread(std::to_string(100 + i), i * 10, 0, 0));
    for (int j = 0; j < 76; ++j)
        f->BlendPalette.push_back(TestThread(std::to_string(1000 + j), 0, j, 0));
    f->RangeTitle = "DMC";
    f->InitialiseEditor();
    EXPECT_EQ(f->StandardPalettePicture->Picture.Height(), 20);
    EXPECT_EQ(f->StandardPalettePicture->Picture.Pixel(1, 11), f->StandardPalette[15].Colour);
    EXPECT_EQ(f->StandardPalettePicture->Picture.Pixel(8, 18), White);   // the cell's gap
    f->StandardPaletteMouseMove(Qt::NoButton, 149, 9);
    EXPECT_TRUE(f->StatusBar->Text(4).startsWith(" DMC 114  Thread 114  R:140"));
    f->StandardPaletteMouseMove(Qt::NoButton, 0, 10);
    EXPECT_EQ(f->StatusColourIndex, 15);
    f->StandardPaletteMouseMove(Qt::NoButton, 10, 10);   // no thread there: nothing changes
    EXPECT_EQ(f->StatusColourIndex, 15);
    f->BlendPaletteMouseMove(Qt::NoButton, 1, 3);
    EXPECT_EQ(f->StatusColourIndex, 75);
    EXPECT_FALSE(f->StatusColourStandard);

    // Three foreground picks are one undo step back to the colour before them.
    const int32_t before = f->ForegroundColour;
    f->StandardPaletteMouseMove(Qt::LeftButton, 15, 5);
    f->StandardPaletteMouseMove(Qt::LeftButton, 25, 5);
    f->StandardPaletteMouseMove(Qt::LeftButton, 35, 5);
    EXPECT_EQ(f->ForegroundColour, f->StandardPalette[3].Colour);
    EXPECT_EQ(std::count(f->UndoLog.begin(), f->UndoLog.end(), "Title,Change Foreground Colour"), 1);
    f->UndoClick();
    EXPECT_EQ(f->ForegroundColour, before);

    // A blend picked as a drawing colour waits for its first use before blend mode starts.
    f->BlendPaletteMouseMove(Qt::RightButton, 0, 0);
    EXPECT_EQ(f->BackgroundColour, f->BlendPalette[0].Colour);
    EXPECT_TRUE(f->Tools.BackgroundBlendPending);
    EXPECT_FALSE(f->UseBlends);
}

TEST(EditorForm, SelectModeRecoloursOutlineOrFill)
{
    EditorFixture f;
    f->InitialiseEditor();
    stdshapeitem box;
    box.ItemNumber = 0;
    box.Area = {1, 1, 3, 3};
    box.OutlineColour = Red;
    box.FillColour = Blue;
    box.Filled = true;
    f->RectangleList.push_back(box);
    f->DisplayList.push_back(Entry(0, DisplayType::Rectangle, {1, 1, 4, 4}, true));
    f->NextItemNumber = 3;
    f->RebuildIdIndex();
    f->DeselectAfterOperation = false;
    f->Tools.ToolMode = 7;
    f->StandardPaletteMouseMove(Qt::LeftButton, 35, 5);   // thread 3: outline
    EXPECT_EQ(f->RectangleList[0].OutlineColour, f->StandardPalette[3].Colour);
    EXPECT_EQ(f->RectangleList[0].FillColour, Blue);
    f->StandardPaletteMouseMove(Qt::RightButton, 25, 5);   // thread 2: fill
    EXPECT_EQ(f->RectangleList[0].FillColour, f->StandardPalette[2].Colour);
    EXPECT_EQ(f->Tools.ToolMode, 7);
    EXPECT_EQ(f->GetLastUndoTitle(), "Change Colour of Selected Items");
}

TEST(EditorForm, ZoomWheelAndKeys)
{
    EditorFixture f(300, 200);
    f->InitialiseEditor();
    f->Zoom = 50;
    f->ZoomIn1Click();
    EXPECT_EQ(f->Zoom, 50);
    f->ZoomMinimumSize1Click();
    EXPECT_EQ(f->Zoom, 1);
    f->PanX = 4;
    f->ZoomOut1Click();
    f->ZoomMinimumSize1Click();
    EXPECT_EQ(f->Zoom, 1);
    EXPECT_EQ(f->PanX, 4);
    f->Zoom100Click();
    EXPECT_EQ(f->Zoom, f->ActualSizeZoom);
    EXPECT_EQ(f->StatusBar->Text(2), " Zoom = 100%");
    // Every third notch of the wheel zooms.
    const int zoom = f->Zoom;
    for (int i = 0; i < 3; ++i)
        f->FormMouseWheelDown();
    const int once = f->Zoom;
    EXPECT_EQ(once, zoom + 1);
    f->FormMouseWheelDown();
    f->FormMouseWheelDown();
    EXPECT_EQ(f->Zoom, once);
    f->FormMouseWheelDown();
    EXPECT_EQ(f->Zoom, once + 1);

    f->Tools.ToolMode = 2;
    f->FormKeyDown(Qt::Key_Escape);
    EXPECT_EQ(f->Tools.ToolMode, 0);
}

// The left ruler widens for its widest number in every unit: a picture of
// five-figure rows shows its numbers whole beside the view, which moves over.
TEST(EditorForm, LeftRulerNumbersShowWhole)
{
    EditorFixture f(4, 10010);
    f.OpenAtZoom(1);
    for (const char* units : {"Stitches2", "Centimetres1", "Inches1"}) {
        QAction* item = f->findChild<QAction*>(units);
        ASSERT_TRUE(item) << units;
        item->trigger();
        for (const int pan : {0, 10010 - f->EditorPicture->height()}) {
            f->PanY = pan;
            f->RedrawImage();
            const QImage ruler = f->LeftRuler->grab().toImage();
            int inkAtTheEdge = -1;
            for (int y = 0; y < ruler.height() && inkAtTheEdge < 0; ++y)
                for (int x = 0; x < 2 && x < ruler.width(); ++x)
                    if (qGray(ruler.pixel(x, y)) < 128)
                        inkAtTheEdge = y;
            EXPECT_EQ(inkAtTheEdge, -1) << units << " from row " << pan;
            EXPECT_GT(f->EditorPicture->x(), f->LeftRulerPanel->x() + f->LeftRulerPanel->width());
        }
    }
}

// The rulers' numbers are texts the user reads: as large as the desktop's,
// the numbers between the tens (zoomed in) as well, the top ruler as deep as
// they need.
TEST(EditorForm, RulerNumbersFollowTheDesktopFont)
{
    ForEachDesktopFont({10, 13}, [](int points, bool styleSheet) {
        for (const int zoom : {1, 12}) {
            EditorFixture f(200, 150);
            f->show();
            f.OpenAtZoom(zoom);
            QCoreApplication::processEvents();
            EXPECT_GE(SmallestTopRulerNumberHeight(f->TopRuler), 0.9 * DesktopDigitHeight(f->TopRuler))
                << points << (styleSheet ? " pt by a style sheet" : " pt") << " at zoom " << zoom;
        }
    });
}

TEST(EditorForm, SettingsAreWrittenKeyByKey)
{
    EditorFixture f;
    f->InitialiseEditor();
    f->SetGridEvery1(true);
    EXPECT_TRUE(f->GridEvery5);
    platform::IniFile ini(platform::SettingsFilePath());
    EXPECT_EQ(ini.ReadString("ImageEditorSettings", "GridEvery1", ""), "1");
    EXPECT_FALSE(ini.ValueExists("ImageEditorSettings", "GridEvery5"));
    f->SetGridEvery5(false);
    EXPECT_FALSE(f->GridEvery1);
    EXPECT_EQ(ini.ReadString("ImageEditorSettings", "GridEvery5", ""), "0");
    f->ChangeSnap(2);
    f->ShowFabric1Click();
    EXPECT_EQ(ini.ReadString("ImageEditorSettings", "ShowFabric", ""), "0");
    // A new editor reads them back.
    TImageEditorForm again(nullptr, nullptr);
    EXPECT_EQ(again.SnapInterval, 2);
    EXPECT_FALSE(again.ShowFabric);
    EXPECT_TRUE(again.GridEvery1);
}

TEST(EditorForm, HelpPagesAndUndoCaption)
{
    EXPECT_EQ(TImageEditorForm::HelpPageFor(11110), "mockup.html#start");
    EXPECT_EQ(TImageEditorForm::HelpPageFor(11050), "imageeditor.html#Start");
    EXPECT_EQ(TImageEditorForm::HelpPageFor(11001), "imageeditor.html#start");
    EXPECT_EQ(TImageEditorForm::HelpPageFor(11115), "changeimagesize.html#start");
    EXPECT_EQ(TImageEditorForm::WhatsThisAnchor(22), "SpecialityStitchTool");
    EXPECT_EQ(TImageEditorForm::WhatsThisAnchor(40), "start");

    EditorFixture f;
    f->InitialiseEditor();
    QString opened;
    platform::SetOpenDocumentHook([&](const QString& url) {
        opened = url;
        return true;
    });
    EXPECT_FALSE(f->FormHelp(11110));
    platform::SetOpenDocumentHook(nullptr);
    EXPECT_TRUE(opened.endsWith("/help/mockup.html#start")) << opened.toStdString();

    f->EditMenuPopup();
    EXPECT_EQ(f->UndoItem->text(), "Undo: No Undo's Available");
    EXPECT_FALSE(f->UndoItem->isEnabled());
    f->AddUndoTitle("Delete Selected Items");
    f->EditMenuPopup();
    EXPECT_EQ(f->UndoItem->text(), "Undo 'Delete Selected Items'");
    EXPECT_TRUE(f->UndoItem->isEnabled());
}

TEST(EditorForm, ClipboardCopiesAndPasteAsBlock)
{
    EditorFixture f(6, 4);
    f->InitialiseEditor();
    AddPencil(*f, 0, Red, {QPoint(2, 1)});
    f->Zoom = 8;
    f->PanX = 3;
    f->PanY = 2;
    f->CopyChartImage1Click();
    platform::Bitmap copied;
    ASSERT_TRUE(platform::ClipboardGetBitmap(copied));
    EXPECT_EQ(copied.Width(), 6);
    EXPECT_EQ(copied.Pixel(2, 1), Red);
    EXPECT_EQ(f->Zoom, 8);
    EXPECT_EQ(f->PanX, 3);

    // The displayed copy never shows the empty area past the picture.
    f->RedrawImage();
    f->CopyDisplayedImage1Click();
    ASSERT_TRUE(platform::ClipboardGetBitmap(copied));
    EXPECT_EQ(copied.Width(), std::min(3 * 8, f->EditorPicture->Picture.Width()));
    EXPECT_EQ(copied.Height(), std::min(2 * 8, f->EditorPicture->Picture.Height()));

    platform::Bitmap pasted(3, 2);
    pasted.SetPixel(1, 0, 0x0000F0);   // near red 321? nearer black: a thread either way
    ASSERT_TRUE(platform::ClipboardSetBitmap(pasted));
    f->DisplayList[0].Selected = true;
    const int32_t id = f->NextItemNumber;
    f->PasteAsBlock1Click();
    ASSERT_EQ(f->BlockList.size(), 1u);
    const blockitem& block = f->BlockList[0];
    EXPECT_EQ(block.Area, (arearect{0, 0, 3, 2}));
    std::vector<QPoint> order;
    for (const transpixel& p : block.Points)
        order.emplace_back(p.X, p.Y);
    EXPECT_EQ(order, (std::vector<QPoint>{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}}));
    for (const transpixel& p : block.Points)
        EXPECT_TRUE(p.Colour == White || p.Colour == 0 || p.Colour == (200 | 20 << 8 | 40 << 16));
    EXPECT_EQ(f->Tools.ToolMode, 34);
    const std::vector<std::string> tail(f->UndoLog.end() - 3, f->UndoLog.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"Title,Paste Bitmap as Block", "Select,0,",
                                              "Delete," + std::to_string(id) + ","}));
    // Escape abandons the unplaced paste through its undo step.
    f->FormKeyDown(Qt::Key_Escape);
    EXPECT_TRUE(f->BlockList.empty());
    EXPECT_TRUE(f->DisplayList[0].Selected);
}

// A block pasted from a picture holds a stitch for each of its pixels: the
// memory account holds them while the block lives, in the editor and in the
// chart that keeps the editor's objects, and gives them up with the block.
TEST(EditorForm, PastedBlockIsOnTheMemoryAccount)
{
    EditorFixture f(40, 30);
    f->InitialiseEditor();
    const int64_t before = platform::MemoryHeld();
    const int64_t stitches = int64_t(sizeof(transpixel)) * 300 * 200;
    ASSERT_TRUE(platform::ClipboardSetBitmap(platform::Bitmap(300, 200)));
    f->MenuItem("PasteAsBlock1")->trigger();
    QGuiApplication::clipboard()->clear();
    ASSERT_EQ(f->BlockList.size(), 1u);
    EXPECT_GE(platform::MemoryHeld() - before, stitches);
    {
        ChartDocument chart;
        chart.EditorObjects = f->Lists();
        EXPECT_GE(platform::MemoryHeld() - before, 2 * stitches);
    }
    f->MenuItem("Undo1")->trigger();
    EXPECT_TRUE(f->BlockList.empty());
    EXPECT_LT(platform::MemoryHeld() - before, stitches / 2);
}

TEST(EditorForm, CountColoursMirrorAndCollapse)
{
    EditorFixture f(3, 1);
    f->BasePicture.SetPixel(0, 0, Red);
    f->BasePicture.SetPixel(1, 0, Green);
    f->BasePicture.SetPixel(2, 0, Blue);
    f->InitialiseEditor();
    ScriptedResponder dialogs;
    dialogs.Answer(platform::IDOK);
    f->CountColours1Click();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].Text, "There are 3 colours in the Background Stitched Picture.");
    EXPECT_EQ(dialogs.messages()[0].Caption, "Number of Colours");

    f->MirrorWholeImage1Click(45);
    ASSERT_EQ(f->BlockList.size(), 1u);
    std::map<int, int32_t> at;
    for (const transpixel& p : f->BlockList[0].Points)
        at[p.X] = p.Colour;
    EXPECT_EQ(at, (std::map<int, int32_t>{{0, Blue}, {1, Green}, {2, Red}}));
    EXPECT_EQ(f->GetLastUndoTitle(), "Mirror Image " + std::to_string(f->BlockList[0].ItemNumber));
    f->UndoClick();
    EXPECT_TRUE(f->BlockList.empty());

    // Nothing changes a stitch: the collapsed block is empty and covers the picture.
    f->CollapseAllEditsintoOneBlock1Click();
    ASSERT_EQ(f->BlockList.size(), 1u);
    EXPECT_TRUE(f->BlockList[0].Points.empty());
    EXPECT_EQ(f->BlockList[0].Area, (arearect{0, 0, 3, 1}));
}

TEST(EditorForm, CountColoursAddsBackStitches)
{
    EditorFixture f(4, 4);
    f->BackStitches = {Stitch(0, 0, 2, 0, Red)};
    f->InitialiseEditor();
    ScriptedResponder dialogs;
    dialogs.Answer(platform::IDOK);
    f->CountColours1Click();
    EXPECT_EQ(dialogs.messages().at(0).Text,
              "There is 1 colour in the Background Stitched Picture.\nThere is 1 additional colour used in the "
              "Back & Speciality Stitches.\nGiving 2 colours in total.");
}

TEST(EditorForm, AcceptTurnsSpecialityStitchesIntoBackStitches)
{
    EditorFixture f;
    for (int32_t n = 0; n < 2; ++n) {
        librarydata item;
        item.LibraryNumber = n;
        for (int s = 0; s < 3 + n; ++s)
            item.Stitches.push_back({float(s), 0, float(s) + 0.5f, 1, 2, Green});
        f->StitchLibrary.SpecialityStitchLibrary.push_back(item);
    }
    f->StitchLibrary.BuildLibraryIndex();
    f->BackStitches = {Stitch(0, 0, 1, 1)};
    f->InitialiseEditor();
    libraryreference placed;
    placed.ItemNumber = 20;
    placed.LibraryNumber = 0;
    placed.Area = {5, 6, 6, 7};
    f->LibraryReferences.push_back(placed);
    placed.ItemNumber = 21;
    placed.LibraryNumber = 1;
    placed.UseOwnColour = 1;
    placed.OwnColour = Blue;
    f->LibraryReferences.push_back(placed);
    f->Exit1Click();
    EXPECT_EQ(f->result(), platform::mrOk);
    ASSERT_EQ(f->BackStitches.size(), 1u + 3 + 4);
    EXPECT_EQ(f->BackStitches[1].StartX, 5);
    EXPECT_EQ(f->BackStitches[1].EndY, 7);
    EXPECT_EQ(f->BackStitches[1].Colour, Green);
    EXPECT_EQ(f->BackStitches[1].NumberOfThreads, 2);
    EXPECT_EQ(f->BackStitches[7].Colour, Blue);
}

namespace {

// The main window's side of the conversion dialog: records what it is asked to show.
class ShowingConversionOwner : public ConversionOwner {
public:
    int Histograms = 0, Mockups = 0;
    bool TakeThreadRange(int32_t) override { return ADD_FAILURE() << "the editor offers no range list", false; }
    const std::vector<DMCColourData>& RangeThreads() const override { return threads_; }
    const std::vector<TweedColourData>& RangeBlends() const override { return blends_; }
    void ShowColourHistogram(QWidget*, const ColourHistogram&) override { ++Histograms; }
    void ShowMockup(QWidget*, const platform::Bitmap&, const std::vector<BackStitchData>&, const stitchingdata&, bool,
                    const DMCColourData&, platform::Bitmap&) override
    {
        ++Mockups;
    }

private:
    std::vector<DMCColourData> threads_;
    std::vector<TweedColourData> blends_;
};

class SizeOwner : public ImageEditorOwner {
public:
    ImageSizeChoice Choice;
    // The budget, as the memory account stands when the room is asked.
    int64_t Budget = platform::PictureMemoryBudget;
    int64_t PictureBytesLeft() const override { return Budget - platform::MemoryHeld(); }
    ShowingConversionOwner Conversion;
    ConversionOwner& ConversionDialogOwner() override { return Conversion; }
    void SaveProjectFromImageEditor(TImageEditorForm&) override {}
    bool ChooseImageSize(QWidget*, const platform::Bitmap&, int32_t, const std::vector<DMCColourData>&,
                         ImageSizeChoice& choice) override
    {
        choice = Choice;
        return true;
    }
    const std::vector<TweedColourData>& RangeBlends() const override { return blends_; }
    bool OpenWithOwnDialogue(QWidget*, const QString&, const QString&, const QString&, QString&) override
    {
        ADD_FAILURE() << "no open dialogue expected";
        return false;
    }

private:
    std::vector<TweedColourData> blends_;
};

} // namespace

TEST(EditorForm, ChangeImageSizeMovesEverythingAndUndoes)
{
    TempAppFolder folder;
    SizeOwner owner;
    owner.Choice = {20, 20, 5, 5, White};
    TImageEditorForm editor(nullptr, &owner);
    editor.StandardPalette = {TestThread("310", 0, 0, 0)};
    editor.BasePicture = platform::Bitmap(10, 10);
    editor.BasePicture.SetPixel(2, 2, Red);
    editor.InitialiseEditor();
    AddPencil(editor, 0, Green, {QPoint(1, 1)});
    eraseitem erase;
    erase.ItemNumber = 1;
    erase.Points = {{2, 2, Red}};
    editor.EraseList.push_back(erase);
    editor.DisplayList.push_back(Entry(1, DisplayType::EraseObject));
    editor.NextItemNumber = 2;
    editor.RefreshDisplayItem(1);
    const platform::Bitmap before = editor.BasePicture;

    editor.ChangeImageSize1Click();
    EXPECT_EQ(editor.BasePicture.Width(), 20);
    EXPECT_EQ(editor.BasePicture.Pixel(7, 7), Red);
    EXPECT_EQ(editor.PointList[0].Points[0], QPoint(6, 6));
    EXPECT_EQ(editor.EraseList[0].Points[0], (pixel{7, 7, Red}));
    EXPECT_TRUE(editor.PictureChanged);
    EXPECT_EQ(editor.BaseOffsetX, 5);

    editor.UndoClick();
    EXPECT_TRUE(editor.BasePicture == before);
    EXPECT_EQ(editor.PointList[0].Points[0], QPoint(1, 1));
    // The erase stitch reads its colour from the picture it was made on.
    EXPECT_EQ(editor.EraseList[0].Points[0], (pixel{2, 2, Red}));
    EXPECT_EQ(editor.BaseOffsetX, 0);
}

// Each size change keeps the picture before it for Undo: a change whose
// new picture and its drawn copy would pass what is left beside all the
// memory account holds (the pictures kept for Undo among it) is refused,
// the picture and what Undo holds as they were.
TEST(EditorForm, ChangeImageSizeKeepsItsUndoPicturesWithinTheBudget)
{
    TempAppFolder folder;
    ScriptedResponder dialogs;
    SizeOwner owner;
    TImageEditorForm editor(nullptr, &owner);
    editor.StandardPalette = {TestThread("310", 0, 0, 0)};
    editor.BasePicture = platform::Bitmap(10, 10);
    editor.InitialiseEditor();
    // Room for a 20 x 20 picture and its drawn copy (3200 bytes), not for
    // a 20 x 21 one beside the 20 x 20 one and the 10 x 10 one kept for Undo.
    owner.Budget = platform::MemoryHeld() + 3600;
    QAction* changeSize = editor.findChild<QAction*>("ChangeImageSize1");
    ASSERT_NE(changeSize, nullptr);

    const struct {
        int width, height;
        QSize after;
        size_t undoPictures;
        const char* message;
    } steps[] = {
        {20, 20, QSize(20, 20), 1, nullptr},
        {20, 21, QSize(20, 20), 1, "The picture is not resized to 20 x 21 pixels: the new picture and a copy drawn"},
    };
    for (const auto& step : steps) {
        owner.Choice = {step.width, step.height, 0, 0, White};
        dialogs.clear();
        if (step.message)
            dialogs.Answer(platform::IDOK);
        changeSize->trigger();
        EXPECT_EQ(QSize(editor.BasePicture.Width(), editor.BasePicture.Height()), step.after) << step.height;
        EXPECT_EQ(editor.UndoBitmaps.size(), step.undoPictures) << step.height;
        ASSERT_EQ(dialogs.messages().size(), step.message ? 1u : 0u) << step.height;
        if (step.message) {
            EXPECT_TRUE(dialogs.messages()[0].Text.startsWith(step.message)) << dialogs.messages()[0].Text.toStdString();
        }
    }
}

TEST(EditorForm, RegenerateFloodFillGrowsOverWhatIsBelow)
{
    EditorFixture f(5, 1);
    f->InitialiseEditor();
    AddPencil(*f, 0, Red, {QPoint(2, 0)});
    floodfillitem fill;
    fill.ItemNumber = 1;
    fill.FillColour = Green;
    fill.FilledColour = White;
    fill.SeedPoint = QPoint(0, 0);
    fill.Points = {QPoint(0, 0), QPoint(1, 0)};
    f->FloodFillList.push_back(fill);
    f->DisplayList.push_back(Entry(1, DisplayType::FloodFill, {0, 0, 2, 1}, true));
    f->NextItemNumber = 2;
    f->RebuildIdIndex();
    f->PointList[0].Points = {QPoint(3, 0)};   // the object below moved
    f->RegenerateFloodFill1Click();
    EXPECT_EQ(f->FloodFillList[0].Points, (std::vector<QPoint>{{0, 0}, {1, 0}, {2, 0}}));
    EXPECT_EQ(f->DisplayList[1].Area, (arearect{0, 0, 3, 1}));
    EXPECT_EQ(f->GetLastUndoTitle(), "Regenerate Flood Fill");
    f->UndoClick();
    EXPECT_EQ(f->FloodFillList[0].Points.size(), 2u);
}

TEST(EditorForm, ReplaceColourMakesOnePencilObject)
{
    EditorFixture f(3, 2);
    f->BasePicture.SetPixel(1, 0, Red);
    f->BasePicture.SetPixel(0, 1, Red);
    f->InitialiseEditor();
    f->Tools.ToolMode = 36;
    f->StandardPaletteMouseMove(Qt::LeftButton, 25, 5);   // not red: thread 321
    EXPECT_EQ(f->Tools.ToolMode, 37);
    f->ReplaceFromColour = Red;
    f->StandardPaletteMouseMove(Qt::LeftButton, 5, 5);   // thread 310
    ASSERT_EQ(f->PointList.size(), 1u);
    EXPECT_EQ(f->PointList[0].Points, (std::vector<QPoint>{{0, 1}, {1, 0}}));
    EXPECT_EQ(f->PointList[0].Colour, 0);
    EXPECT_EQ(f->Tools.ToolMode, 0);
    EXPECT_EQ(f->GetLastUndoTitle(), "Replace Colour using a Pencil Object");
}

TEST(EditorForm, CancelledDialogsChangeNothing)
{
    EditorFixture f(4, 4);
    f->InitialiseEditor();
    const platform::Bitmap before = f->BasePicture;
    platform::Bitmap pasted(2, 2);
    ASSERT_TRUE(platform::ClipboardSetBitmap(pasted));
    ScriptedResponder dialogs;
    dialogs.Modal([](QDialog&) { return platform::mrCancel; });
    f->PasteAsBackgroundImage1Click();
    EXPECT_TRUE(f->BasePicture == before);
    EXPECT_EQ(f->FabricCount, 14);
    EXPECT_FALSE(f->PictureChanged);
    EXPECT_EQ(f->ConversionSettings.Width, 2);   // the size set for the dialog stays

    dialogs.AllowMessages();   // no fabric colour file in this folder
    dialogs.Modal([](QDialog&) { return platform::mrCancel; });
    const size_t logged = f->UndoLog.size();
    f->ChangeFabricColour1Click();
    EXPECT_EQ(f->UndoLog.size(), logged);
    EXPECT_FALSE(f->FabricChosen);
}

// Edit > Paste As Background Image and Paste As Block follow the clipboard
// while the Edit menu is open: another program's copy that completes under
// the menu (one of a large picture is read before it is offered) brings them
// alive on that opening, and a clipboard emptied greys them.
TEST(EditorForm, PasteItemsFollowTheClipboardWhileTheEditMenuIsOpen)
{
    EditorFixture f(40, 30);
    f->InitialiseEditor();
    QGuiApplication::clipboard()->clear();
    ShowForInput(f.editor.get());
    QAction* edit = nullptr;
    for (QAction* a : f->MenuBar->actions())
        if (a->text() == "&Edit")
            edit = a;
    ASSERT_NE(edit, nullptr);
    QTest::mouseClick(f->MenuBar, Qt::LeftButton, {}, f->MenuBar->actionGeometry(edit).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit->menu()->isVisible(); }));
    const QList<QAction*> pastes = {f->MenuItem("PasteAsBackgroundImage1"), f->MenuItem("PasteAsBlock1")};
    for (QAction* paste : pastes)
        EXPECT_FALSE(paste->isEnabled()) << paste->text().toStdString() << " with nothing to paste";

    // Another program offers a picture while the menu is open.
    OfferPngOnClipboard(12, 7);
    QCoreApplication::processEvents();
    EXPECT_TRUE(edit->menu()->isVisible());
    for (QAction* paste : pastes)
        EXPECT_TRUE(paste->isEnabled()) << paste->text().toStdString() << " greyed on the opening the copy completed under";

    QGuiApplication::clipboard()->clear();
    QCoreApplication::processEvents();
    for (QAction* paste : pastes)
        EXPECT_FALSE(paste->isEnabled()) << paste->text().toStdString() << " after the clipboard was emptied";
    QTest::keyClick(edit->menu(), Qt::Key_Escape);
}

TEST(EditorForm, PastedPictureConversionHasHistogramAndMockup)
{
    TempAppFolder folder;
    SizeOwner owner;
    TImageEditorForm editor(nullptr, &owner);
    editor.StandardPalette = {TestThread("310", 0, 0, 0), TestThread("White", 255, 255, 255)};
    editor.BasePicture = platform::Bitmap(4, 4);
    editor.InitialiseEditor();
    platform::Bitmap pasted(3, 3);
    ASSERT_TRUE(platform::ClipboardSetBitmap(pasted));
    ScriptedResponder dialogs;
    dialogs.Modal([](QDialog& d) {
        auto& conversion = dynamic_cast<TThreadConversionForm&>(d);
        EXPECT_FALSE(conversion.ThreadRangeList->isVisibleTo(&conversion));
        EXPECT_TRUE(conversion.HistogramButton->isEnabled());
        conversion.HistogramButton->click();
        conversion.MockupButton->click();
        return platform::mrCancel;
    });
    editor.MenuItem("PasteAsBackgroundImage1")->trigger();
    EXPECT_EQ(owner.Conversion.Histograms, 1);
    EXPECT_EQ(owner.Conversion.Mockups, 1);
}

TEST(EditorForm, ToolsAndPalettesFitTheWindow)
{
    EditorFixture f(200, 150);
    f->StandardPalette.clear();
    for (int i = 0; i < 454; ++i)
        f->StandardPalette.push_back(TestThread(std::to_string(i), i % 256, 0, 0));
    for (int j = 0; j < 300; ++j)
        f->BlendPalette.push_back(TestThread(std::to_string(1000 + j), 0, j % 256, 0));
    f->resize(1364, 665);
    f->show();
    f->InitialiseEditor();
    f->ShowBlendPalette(true);
    QCoreApplication::processEvents();

    // Every tool button shows without scrolling the tool column of a window 665 pixels high.
    const auto* tools = static_cast<QScrollArea*>(f->ToolPanel);
    const int column = 665 - f->MenuBar->height() - f->StatusBar->height();
    for (const char* name : {"ZoomInButton", "ZoomOutButton", "Zoom1to1Button", "PanButton"}) {
        const QToolButton* button = f->ToolButton(name);
        EXPECT_LE(button->mapTo(tools->widget(), QPoint(0, button->height())).y(), column) << name;
    }
    // The standard palette's last column shows whole; the blend palette's caption clears the swatches.
    const auto* palettes = static_cast<QScrollArea*>(f->PalettePanel);
    EXPECT_LE(f->StandardPalettePicture->geometry().right() + 1, f->PalettePanelContents->width());
    EXPECT_LE(f->StandardPalettePicture->mapTo(palettes->viewport(), QPoint(150, 0)).x(),
              palettes->viewport()->width());
    for (const QWidget* swatch : {static_cast<QWidget*>(f->Foreground), static_cast<QWidget*>(f->Background),
                                  static_cast<QWidget*>(f->FabricColour)})
        EXPECT_FALSE(swatch->geometry().intersects(f->BlendPaletteTitle->geometry()));
    EXPECT_GE(f->BlendPalettePicture->y(), f->BlendPaletteTitle->y() + f->BlendPaletteTitle->height());
}

// The wheel over the tool column or the palettes scrolls them; a turn the
// column leaves (at its end, or holding all it shows) passes on to the
// window, which keeps the picture's zoom. Over the picture the wheel zooms,
// every third notch.
TEST(EditorForm, TheWheelOverAColumnAtItsEndLeavesTheZoomAlone)
{
    EditorFixture f(300, 200);
    f.OpenAtZoom(5);
    ShowForInput(f.editor.get());
    for (QWidget* column : {static_cast<QWidget*>(f->ToolPanel), f->PalettePanel})
        for (const int notches : {-6, 6}) {
            const int zoom = f->Zoom;
            WheelPassedOn(*f, static_cast<QScrollArea*>(column)->viewport(), notches);
            EXPECT_EQ(f->Zoom, zoom) << (column == f->ToolPanel ? "the tools, " : "the palettes, ") << notches;
        }
    const int zoom = f->Zoom;
    WheelPassedOn(*f, f->EditorPicture, -3);
    EXPECT_EQ(f->Zoom, zoom + 1);
}

// A chart without blends in an editor with room for its palettes: the
// wheel over the palette column leaves the standard palette's caption in
// sight (the column held the hidden blend palette's room and scrolled into
// blank space); once a blend is taken, the column reaches to the blend
// palette's last row.
TEST(EditorForm, ThePaletteColumnEndsBelowWhatItShows)
{
    EditorFixture f(200, 150);
    f->StandardPalette.clear();
    for (int i = 0; i < 454; ++i)
        f->StandardPalette.push_back(TestThread(std::to_string(i), i % 256, 0, 0));
    for (int j = 0; j < 12000; ++j)
        f->BlendPalette.push_back(TestThread(std::to_string(1000 + j), 0, j % 256, 0));
    f->resize(1364, 665);
    f.OpenAtZoom(5);
    ShowForInput(f.editor.get());
    auto* palettes = static_cast<QScrollArea*>(f->PalettePanel);
    ASSERT_GT(palettes->viewport()->height(), f->FabricColour->geometry().bottom() + 20);
    const QPointF middle = QRectF(palettes->viewport()->rect()).center();
    for (int notch = 0; notch < 6; ++notch) {
        QWheelEvent wheel(middle, palettes->viewport()->mapToGlobal(middle), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(palettes->viewport(), &wheel);
    }
    EXPECT_EQ(f->StandardPaletteTitle->mapTo(palettes->viewport(), QPoint(0, 0)).y(), f->StandardPaletteTitle->y())
        << "the palettes' column of " << palettes->viewport()->height() << " holds "
        << f->PalettePanelContents->height() << " pixels, its swatches ending at "
        << f->FabricColour->geometry().bottom() + 1;

    // A blend taken from the colours nearest a pick shows the blend palette.
    f->NearestStandardOrBlendColour(f->BlendPalette[11999].Colour);
    ASSERT_TRUE(f->BlendPalettePicture->isVisible());
    QCoreApplication::processEvents();
    EXPECT_GE(f->PalettePanelContents->height(), f->BlendPalettePicture->geometry().bottom() + 1);
    EXPECT_LE(f->PalettePanelContents->height(), f->BlendPalettePicture->geometry().bottom() + 1 + 20);
}

// On an editor narrower than its status bar's panels, resting on a tool
// button with a long hint: the hint's panel shows it cut with "…" within the
// window, and resting on the panel shows the whole hint.
TEST(EditorForm, AHintCutByANarrowWindowEndsInAnEllipsisAndShowsWholeAsItsTip)
{
    EditorFixture f;
    f.OpenAtZoom(5);
    f->resize(420, 500);
    ShowForInput(f.editor.get());
    QToolButton* longest = nullptr;
    for (QToolButton* button : f->findChildren<QToolButton*>())
        if (button->isVisible() && (!longest || button->statusTip().size() > longest->statusTip().size()))
            longest = button;
    ASSERT_NE(longest, nullptr);
    QTest::mouseMove(longest);
    QEnterEvent enter(QPointF(2, 2), longest->mapTo(f.editor.get(), QPointF(2, 2)), longest->mapToGlobal(QPointF(2, 2)));
    QCoreApplication::sendEvent(longest, &enter);

    EditorStatusBar& bar = *f->StatusBar;
    const QString hint = bar.Text(3);
    ASSERT_EQ(hint.trimmed(), longest->statusTip().section('|', -1).trimmed());
    const QString shown = bar.ShownText(3);
    ASSERT_NE(shown, hint) << "the window is wide enough for the whole hint; make it narrower";
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    // The panel's text ends inside the bar.
    int left = 0;
    for (int i = 0; i < 3; ++i)
        left += std::max(bar.fontMetrics().horizontalAdvance(bar.Text(i)) + 6, i == 2 ? 110 : 75);
    EXPECT_LE(left + 2 + bar.fontMetrics().horizontalAdvance(shown), bar.width()) << shown.toStdString();

    const QPoint onPanel(left + 10, bar.height() / 2);
    QToolTip::hideText();
    QHelpEvent rest(QEvent::ToolTip, onPanel, bar.mapToGlobal(onPanel));
    QCoreApplication::sendEvent(&bar, &rest);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), hint);
    QToolTip::hideText();
}

// Escape ends what is under way first (a drag, then the tool chosen), and
// with nothing under way closes the window as its close box does: at once
// with nothing drawn, after a question where something was. The key arrives
// at the window or at a control with the focus.
TEST(EditorForm, EscapeEndsWhatIsUnderWayThenClosesTheWindow)
{
    const auto view = [](int x, int y) { return QPoint(x * 5 + 2, y * 5 + 2); };
    const auto moveHeld = [](QWidget* picture, QPoint at) {
        QMouseEvent move(QEvent::MouseMove, at, picture->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(picture, &move);
    };
    enum class Before { Nothing, ToolChosen, DragUnderWay };
    const struct {
        Before before;
        bool inControl;    // the focus on a control of the window
        int escapes;       // that close the window
        const char* name;
    } rows[] = {{Before::Nothing, false, 1, "nothing under way"},
                {Before::Nothing, true, 1, "nothing under way, a control focused"},
                {Before::ToolChosen, false, 2, "a tool chosen"},
                {Before::ToolChosen, true, 2, "a tool chosen, a control focused"},
                {Before::DragUnderWay, false, 2, "a drag under way"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EditorFixture f(20, 10);
        f.OpenAtZoom(5);
        ShowForInput(f.editor.get());
        QWidget* target = f.editor.get();
        if (row.inControl) {
            target = f->FontHeightComboBox;
            target->setFocus();
        }
        if (row.before != Before::Nothing)
            f->ToolButton("RectangleButton")->click();
        if (row.before == Before::DragUnderWay) {
            QTest::mousePress(f->EditorPicture, Qt::LeftButton, Qt::NoModifier, view(2, 2));
            moveHeld(f->EditorPicture, view(12, 7));
        }
        ScriptedResponder dialogs;
        for (int i = 1; i < row.escapes; ++i) {
            QTest::keyClick(target, Qt::Key_Escape);
            EXPECT_TRUE(f->isVisible()) << "closed by Escape " << i;
        }
        EXPECT_FALSE(f->Tools.Dragging);
        EXPECT_EQ(f->Tools.ToolMode, ToolMode::None);
        EXPECT_FALSE(f->ToolButton("RectangleButton")->isChecked());
        QTest::keyClick(target, Qt::Key_Escape);
        EXPECT_FALSE(f->isVisible());
        EXPECT_NE(f->result(), platform::mrOk);
        EXPECT_TRUE(dialogs.messages().empty()) << "asked with nothing drawn";
        EXPECT_TRUE(f->DisplayList.empty());
    }

    // Something drawn: the Escape that would close asks first.
    const struct {
        int answer;
        bool open;    // the window stays
        bool kept;    // else: whether what was drawn is kept
    } answers[] = {{platform::IDCANCEL, true, false}, {platform::IDNO, false, false}, {platform::IDYES, false, true}};
    for (const auto& answer : answers) {
        SCOPED_TRACE(answer.answer);
        EditorFixture f(20, 10);
        f.OpenAtZoom(5);
        ShowForInput(f.editor.get());
        f->ToolButton("RectangleButton")->click();
        QTest::mousePress(f->EditorPicture, Qt::LeftButton, Qt::NoModifier, view(2, 2));
        moveHeld(f->EditorPicture, view(12, 7));
        QTest::mouseRelease(f->EditorPicture, Qt::LeftButton, Qt::NoModifier, view(12, 7));
        ASSERT_EQ(f->DisplayList.size(), 1u);
        ScriptedResponder dialogs;
        QTest::keyClick(f.editor.get(), Qt::Key_Escape);   // the tool
        EXPECT_TRUE(dialogs.messages().empty());
        dialogs.Answer(answer.answer);
        QTest::keyClick(f.editor.get(), Qt::Key_Escape);
        ASSERT_EQ(dialogs.messages().size(), 1u);
        EXPECT_TRUE(dialogs.messages()[0].Text.startsWith("Accept the changes made in the Image Editor?"));
        EXPECT_EQ(f->isVisible(), answer.open);
        if (!answer.open) {
            EXPECT_EQ(f->result() == platform::mrOk, answer.kept);
        }
    }
}

}   // namespace test_EditorForm
