// The main window's back-stitch windows and high-resolution picture: the
// windows get copies, OK hands back stitches, palette and picture, Cancel
// hands back nothing; the picture's open, save, copy and paste.
#include "tests/app/RangeThreads.h"
#include "tests/app/WindowScripts.h"
#include "tests/support/ScriptedResponder.h"
#include "tests/support/TempAppFolder.h"
#include "app/ResizeImage.h"
#include "app/StitchForm.h"
#include "backstitch/Backstitchedit.h"
#include "backstitch/PaletteList.h"
#include "backstitch/Transparency.h"
#include "conversion/ThreadConversion.h"
#include "document/PrintPreview.h"
#include "platform/Ansi.h"
#include "platform/Clipboard.h"
#include "platform/LongWork.h"
#include "platform/MemoryAccount.h"
#include "platform/PathText.h"
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

namespace {

class BackStitchCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<TPlanForm>();
        // A 20 x 10 chart: white fabric with a 4 x 4 block of 310.
        platform::Bitmap b = FabricPicture(*form, 20, 10);
        for (int y = 2; y < 6; ++y)
            for (int x = 2; x < 6; ++x)
                b.SetPixel(x, y, Thread("310").Colour);
        OpenChartPicture(*form, dialogs, b, folder.file("garden.png"));
        ASSERT_EQ(form->UsedThreads.size(), 2u);
        BackStitchData s;
        s.StartX = 1;
        s.EndX = 4;
        s.ThreadIndex = KeyIndex("310");
        s.Colour = Thread("310").Colour;
        form->BackStitches = {s};
        form->ProjectModified = false;
        form->ChartModified = false;
    }

    const DMCColourData& Thread(const std::string& number) const { return RangeThread(*form, number); }
    int RangeIndex(const std::string& number) const { return int(&Thread(number) - &form->Catalogue.RangeThreads[0]); }
    int KeyIndex(const std::string& number) const
    {
        for (size_t i = 0; i < form->UsedThreads.size(); ++i)
            if (form->UsedThreads[i].Number == number)
                return int(i);
        return -1;
    }

    // The item is hidden, and a hidden action reads as disabled: show it to read its own state.
    bool PrintBackStitchesEnabled()
    {
        form->PrintBackStitches1->setVisible(true);
        const bool enabled = form->PrintBackStitches1->isEnabled();
        form->PrintBackStitches1->setVisible(false);
        return enabled;
    }

    TempAppFolder folder{true};
    ScriptedResponder dialogs;
    std::unique_ptr<TPlanForm> form;
};

} // namespace

TEST_F(BackStitchCommandsTest, AChangeOfRangeGivesBackStitchesTheNearestThreadOfTheNewRangeOnlyWithAConversion)
{
    // Back stitches in 939, a navy of this range; the user changes to Anchor
    // and cancels the conversion of the chart's colours.
    const int32_t navy = Thread("939").Colour;
    BackStitchData s;
    s.StartX = 1;
    s.StartY = 8;
    s.EndX = 19;
    s.EndY = 8;
    s.Colour = navy;
    s.NumberOfThreads = 2;
    form->BackStitches = {s, s};
    form->AfterPictureChanged();
    ASSERT_GE(KeyIndex("939"), 0);

    form->ChooseRangeMenuPopup();
    QAction* anchor = nullptr;
    for (QAction* a : form->ChooseRangeMenu->actions())
        if (a->text() == "Anchor Floss")
            anchor = a;
    ASSERT_NE(anchor, nullptr);
    dialogs.AllowMessages();
    dialogs.Modal([](QDialog&) { return int(platform::mrCancel); });
    anchor->trigger();
    ASSERT_EQ(form->Catalogue.CurrentRange, 2);

    // Declined, the conversion changes no stitch: each keeps the navy, on an
    // entry of its own colour that counts its thread (never the fabric's or
    // another entry's place).
    for (const BackStitchData& b : form->BackStitches) {
        EXPECT_EQ(b.Colour, navy);
        ASSERT_GE(b.ThreadIndex, 0);
        ASSERT_LT(size_t(b.ThreadIndex), form->UsedThreads.size());
        EXPECT_EQ(form->UsedThreads[size_t(b.ThreadIndex)].Colour, navy);
        EXPECT_NE(b.ThreadIndex, 0);
    }
    EXPECT_EQ(form->UsedThreads[size_t(form->BackStitches[0].ThreadIndex)].Count, 2 * 18 * 2);

    // Accepted, the conversion gives each the range's thread nearest the navy.
    int nearest = 0;
    const auto distance = [navy](int32_t c) {
        const auto part = [](int32_t v, int shift) { return (v >> shift) & 0xFF; };
        int d = 0;
        for (int shift : {0, 8, 16})
            d += (part(c, shift) - part(navy, shift)) * (part(c, shift) - part(navy, shift));
        return d;
    };
    const std::vector<DMCColourData>& range = form->Catalogue.RangeThreads;
    for (size_t t = 0; t < range.size(); ++t)
        if (distance(range[t].Colour) < distance(range[size_t(nearest)].Colour))
            nearest = int(t);
    dialogs.Modal([](QDialog& d) {
        auto& c = dynamic_cast<TThreadConversionForm&>(d);
        c.OKButton->click();
        return c.result();
    });
    form->ColourReduction1->trigger();
    for (const BackStitchData& b : form->BackStitches) {
        EXPECT_EQ(b.Colour, range[size_t(nearest)].Colour);
        ASSERT_GE(b.ThreadIndex, 0);
        ASSERT_LT(size_t(b.ThreadIndex), form->UsedThreads.size());
        EXPECT_EQ(form->UsedThreads[size_t(b.ThreadIndex)].Colour, b.Colour);
        EXPECT_NE(b.ThreadIndex, 0);
    }
    const DMCColourData& entry = form->UsedThreads[size_t(form->BackStitches[0].ThreadIndex)];
    EXPECT_EQ(entry.Number, range[size_t(nearest)].Number);
    EXPECT_GE(entry.Count, 2 * 18 * 2);
}

TEST_F(BackStitchCommandsTest, EditorOkHandsBackStitchesAndTheExtendedKey)
{
    const size_t keySize = form->UsedThreads.size();
    dialogs.Modal([this, keySize](QDialog& d) {
        auto& editor = dynamic_cast<TBackStitchForm&>(d);
        EXPECT_EQ(editor.CurrentPalette.size(), keySize);
        EXPECT_EQ(editor.FullPalette.size(), form->Catalogue.RangeThreads.size());
        EXPECT_EQ(editor.BackStitches, form->BackStitches);
        EXPECT_EQ(editor.ChartPicture, form->ChartPicture());
        // A thread of the range taken into the current palette and used for a stitch.
        editor.FullPallette->setCurrentRow(RangeIndex("321"));
        editor.FullPalletteDblClick();
        editor.Add1Click();
        editor.StitchViewStartRubberBand(Qt::LeftButton, 0, 0);
        editor.StitchViewContinueRubberBand(Qt::LeftButton, editor.Zoom * 2, 0);
        BackStitchData zero = editor.BackStitches.back();
        zero.EndX = zero.StartX;
        editor.BackStitches.push_back(zero);
        editor.Accept1Click();
        return editor.result();
    });
    form->BackStitch1Click();
    ASSERT_EQ(form->BackStitches.size(), 2u);   // the stitch of no length is dropped
    EXPECT_TRUE(form->ProjectModified);
    ASSERT_EQ(form->UsedThreads.size(), keySize + 1);
    const DMCColourData& added = form->UsedThreads.back();
    EXPECT_EQ(added.Number, "321");
    EXPECT_EQ(added.AnchorNumber, Thread("321").AnchorNumber);
    EXPECT_EQ(form->BackStitches[1].ThreadIndex, int(keySize));
    // Counts recounted from the picture, with the back stitches' lengths.
    EXPECT_EQ(form->UsedThreads[KeyIndex("310")].Count, 16 + 3);
    EXPECT_EQ(added.Count, 2);
    EXPECT_TRUE(PrintBackStitchesEnabled());
    EXPECT_FALSE(form->ChartModified);
}

// Back stitches in the fabric's colour are thread the key counts, not
// stitches: the window's stitch count stays that of the chart's stitches.
TEST_F(BackStitchCommandsTest, BackStitchesInTheFabricColourLeaveTheStitchCount)
{
    ASSERT_EQ(form->StitchTotalLabel->text(), "16");   // the block of 310
    dialogs.Modal([](QDialog& d) {
        auto& editor = dynamic_cast<TBackStitchForm&>(d);
        editor.CurrentPallette->setCurrentRow(0);   // the fabric
        editor.CurrentPalletteDblClick();
        editor.Add1Click();
        editor.StitchViewStartRubberBand(Qt::LeftButton, 0, 0);
        editor.StitchViewContinueRubberBand(Qt::LeftButton, editor.Zoom * 10, 0);
        editor.Accept1Click();
        return editor.result();
    });
    form->BackStitch1Click();
    ASSERT_GT(form->BackStitches.size(), 1u);
    EXPECT_EQ(form->BackStitches.back().Colour, form->UsedThreads[0].Colour);
    EXPECT_GT(form->UsedThreads[0].Count, 184);   // the key counts the thread with the fabric
    EXPECT_EQ(form->StitchTotalLabel->text(), "16");
}

TEST_F(BackStitchCommandsTest, EditorChangesThatKeepTheNumberStillMarkTheProject)
{
    dialogs.Modal([](QDialog& d) {
        auto& editor = dynamic_cast<TBackStitchForm&>(d);
        editor.BackStitches[0].EndY = 3;
        return int(platform::mrOk);
    });
    form->BackStitch1Click();
    EXPECT_EQ(form->BackStitches[0].EndY, 3);
    EXPECT_TRUE(form->ProjectModified);

    form->ProjectModified = false;
    dialogs.Modal([](QDialog&) { return int(platform::mrOk); });
    form->BackStitch1Click();
    EXPECT_FALSE(form->ProjectModified);
}

TEST_F(BackStitchCommandsTest, EditorCancelAndPixelEdits)
{
    const auto stitches = form->BackStitches;
    const auto key = form->UsedThreads;
    const platform::Bitmap chart = form->ChartPicture();
    dialogs.Modal([](QDialog& d) {
        auto& editor = dynamic_cast<TBackStitchForm&>(d);
        editor.ClearAll1Click();
        editor.ChartPicture.SetPixel(0, 0, 0);
        editor.PictureChanged = true;
        return int(platform::mrCancel);
    });
    form->BackStitch1Click();
    EXPECT_EQ(form->BackStitches, stitches);
    EXPECT_EQ(form->UsedThreads, key);
    EXPECT_EQ(form->ChartPicture(), chart);

    // A pixel edit: the picture comes back and the key is built from it again.
    dialogs.Modal([this](QDialog& d) {
        auto& editor = dynamic_cast<TBackStitchForm&>(d);
        editor.CurrentPallette->setCurrentRow(KeyIndex("310"));
        editor.CurrentPalletteDblClick();
        editor.PixelEditor1Click();
        editor.PixelEditMouseUp(Qt::LeftButton, editor.Zoom * 10, editor.Zoom * 8);
        return int(platform::mrOk);
    });
    form->BackStitch1Click();
    EXPECT_EQ(form->ChartPicture().Pixel(10, 8), Thread("310").Colour);
    EXPECT_TRUE(form->ChartModified);
    EXPECT_EQ(form->UsedThreads[KeyIndex("310")].Count, 17 + 3);
}

TEST_F(BackStitchCommandsTest, HighResolutionWindowHandsBackPlacementAndStitches)
{
    form->HighResPicture = platform::Bitmap(200, 100);
    form->OriginalImage.Loaded = true;
    form->OriginalImage.ScaleFactor = 10;
    form->BackStitchMenusOpen();
    EXPECT_TRUE(form->TransparencyBackStitch1->isEnabled());

    dialogs.Modal([](QDialog& d) {
        auto& window = dynamic_cast<TTransparencyForm&>(d);
        EXPECT_DOUBLE_EQ(window.ChartScale, 10);
        window.NudgeRightClick();
        window.DeleteStitches1Click();
        window.CompositeViewMouseMove(25, 0);   // (2.5, 0) on the stitch
        window.CompositeViewClick();
        return int(platform::mrCancel);
    });
    form->TransparencyBackStitch1Click();
    EXPECT_EQ(form->OriginalImage.OffsetX, 0);
    EXPECT_EQ(form->BackStitches.size(), 1u);
    EXPECT_FALSE(form->ProjectModified);

    dialogs.Modal([](QDialog& d) {
        auto& window = dynamic_cast<TTransparencyForm&>(d);
        window.NudgeRightClick();
        window.DeleteStitches1Click();
        window.CompositeViewMouseMove(35, 0);   // nudged by 10
        window.CompositeViewClick();
        window.Exit1Click();
        return window.result();
    });
    form->TransparencyBackStitch1Click();
    EXPECT_EQ(form->OriginalImage.OffsetX, 10);
    EXPECT_TRUE(form->BackStitches.empty());
    EXPECT_TRUE(form->ProjectModified);
    EXPECT_FALSE(PrintBackStitchesEnabled());
}

// Each back-stitch window copies the key and the range into its palettes:
// they are on the memory account while the window holds them, and the
// account is back where it was once the window closes, accepted or not.
TEST_F(BackStitchCommandsTest, TheWindowsPalettesAreOnTheMemoryAccountWhileOpen)
{
    form->HighResPicture = platform::Bitmap(200, 100);
    form->OriginalImage.Loaded = true;
    const int64_t palettes =
        int64_t((form->UsedThreads.size() + form->Catalogue.RangeThreads.size()) * sizeof(ColourData));
    // What the account holds less while the window's palettes are out of it.
    const auto palettesHeld = [](std::vector<ColourData>& full, std::vector<ColourData>& current) {
        const int64_t open = platform::MemoryHeld();
        std::vector<ColourData> fullOut, currentOut;
        fullOut.swap(full);
        currentOut.swap(current);
        const int64_t without = platform::MemoryHeld();
        fullOut.swap(full);
        currentOut.swap(current);
        return open - without;
    };
    for (QAction* window : {form->BackStitch1, form->TransparencyBackStitch1})
        for (const int closedBy : {int(platform::mrOk), int(platform::mrCancel)}) {
            SCOPED_TRACE(window->text().toStdString() + (closedBy == platform::mrOk ? ", OK" : ", Cancel"));
            const int64_t before = platform::MemoryHeld();
            int64_t held = 0;
            dialogs.Modal([&](QDialog& d) {
                if (auto* editor = dynamic_cast<TBackStitchForm*>(&d))
                    held = palettesHeld(editor->FullPalette, editor->CurrentPalette);
                else if (auto* over = dynamic_cast<TTransparencyForm*>(&d))
                    held = palettesHeld(over->FullPalette, over->CurrentPalette);
                return closedBy;
            });
            emit form->EditMenu->aboutToShow();
            window->trigger();
            EXPECT_GE(held, palettes);
            EXPECT_EQ(platform::MemoryHeld(), before);
        }
}

// With the account all but full, neither window opens: the user is told
// what its palettes would need beside what the chart already holds.
TEST_F(BackStitchCommandsTest, TheWindowsAreRefusedWhenTheirPalettesWouldPassTheBudget)
{
    form->HighResPicture = platform::Bitmap(200, 100);
    form->OriginalImage.Loaded = true;
    const platform::MemoryMeter nearlyFull{[] { return platform::PictureMemoryBudget - 1024; }};
    dialogs.AllowMessages();
    for (QAction* window : {form->BackStitch1, form->TransparencyBackStitch1}) {
        SCOPED_TRACE(window->text().toStdString());
        dialogs.clear();
        emit form->EditMenu->aboutToShow();
        window->trigger();   // a window opened would be a dialog the script does not expect
        const auto shown = dialogs.messages();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].Caption, window->text());
        EXPECT_TRUE(shown[0].Text.contains("cannot open beside this chart")) << shown[0].Text.toStdString();
    }
    EXPECT_FALSE(form->ProjectModified);
}

TEST_F(BackStitchCommandsTest, UnknownColoursAreReportedAFewTimesThenSummed)
{
    platform::Bitmap chart = form->ChartPicture();
    for (int x = 10; x < 20; ++x)
        chart.SetPixel(x, 0, 0x123456);
    form->ChartPicture() = chart;
    dialogs.AllowMessages();
    form->RecountStitches();
    const auto shown = dialogs.messages();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].Text, "Unknown Colours Found While Counting Stitches");
    EXPECT_EQ(shown[0].Caption, "Error");
    EXPECT_TRUE(shown[3].Text.contains("10 stitches"));
}

TEST_F(BackStitchCommandsTest, HighResolutionPictureOpenSaveCopyPaste)
{
    platform::Bitmap picture(30, 20);
    picture.SetPixel(1, 2, 0x0000FF);
    const QString png = folder.file("photo.png");
    picture.Image().save(png);
    dialogs.OpenFile(png);
    form->OpenImage1Click();
    EXPECT_EQ(form->HighResPicture, picture);
    EXPECT_TRUE(form->OriginalImage.Loaded);
    EXPECT_TRUE(form->OriginalImage.Saved);
    EXPECT_EQ(form->OriginalImage.FileName, platform::Utf8Path(png));
    EXPECT_TRUE(form->ProjectModified);

    // Saved as a Windows bitmap whatever the name: ".png" is no extension of
    // the dialog's, so it is part of the name.
    const QString saved = folder.file("copy.png.bmp");
    dialogs.SaveFile(folder.file("copy.png"));
    form->SaveHighResImage1Click();
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.read(2), QByteArray("BM"));
    EXPECT_EQ(form->OriginalImage.FileName, platform::Utf8Path(saved));

    form->CopyHighResImage1Click();
    platform::Bitmap clip;
    ASSERT_TRUE(platform::ClipboardGetBitmap(clip));
    EXPECT_EQ(clip, picture);

    platform::Bitmap other(8, 8);
    other.Fill(0x00FF00);
    ASSERT_TRUE(platform::ClipboardSetBitmap(other));
    form->ProjectModified = false;
    form->PasteHighResImage1Click();
    EXPECT_EQ(form->HighResPicture, other);
    EXPECT_FALSE(form->OriginalImage.Saved);
    EXPECT_TRUE(QString::fromStdString(form->OriginalImage.FileName).endsWith("/High Res Image.bmp"));
    EXPECT_TRUE(QString::fromStdString(form->OriginalImage.FileName).startsWith(folder.path()));
    EXPECT_TRUE(form->ProjectModified);

    // Another kind of file is refused: the picture and its name stay.
    const std::string pastedName = form->OriginalImage.FileName;
    dialogs.OpenFile(folder.file("notes.txt")).Answer(platform::IDOK);
    form->OpenImage1Click();
    EXPECT_EQ(form->HighResPicture, other);
    EXPECT_EQ(form->OriginalImage.FileName, pastedName);
}

TEST_F(BackStitchCommandsTest, ViewHighResImageShowsThePictureAlone)
{
    emit form->ImageInfoMenu->aboutToShow();
    EXPECT_FALSE(form->ViewHighResImage1->isEnabled());   // no high-resolution picture yet

    platform::Bitmap picture(300, 200);
    picture.Fill(Thread("321").Colour);
    ASSERT_TRUE(platform::ClipboardSetBitmap(picture));
    emit form->EditMenu->aboutToShow();
    form->PasteHighResImage1->trigger();
    emit form->ImageInfoMenu->aboutToShow();
    ASSERT_TRUE(form->ViewHighResImage1->isEnabled());
    dialogs.Modal([&](QDialog& d) {
        auto& viewer = dynamic_cast<TPrintPreviewForm&>(d);
        EXPECT_EQ(viewer.windowTitle(), "High Resolution Image");
        EXPECT_EQ(viewer.PageCount(), 1);
        EXPECT_TRUE(viewer.Page(0) == picture);
        EXPECT_EQ(viewer.CurrentPage, 0);
        for (QWidget* navigation :
             std::initializer_list<QWidget*>{viewer.FirstBtn, viewer.PreviousBtn, viewer.PageNumberEdit,
                                             viewer.PageCountLabel, viewer.NextBtn, viewer.LastBtn})
            EXPECT_TRUE(navigation->isHidden());
        EXPECT_EQ(viewer.ScaleLabel->x(), 10);
        EXPECT_EQ(viewer.CopyPageItem->text(), "Copy High Res. Image to Clipboard");
        return int(platform::mrOk);
    });
    form->ViewHighResImage1->trigger();
}

// A key of many colours no thread of the range has: taking a thread into
// the palette and accepting warns a few times, then gives their number, not
// one warning a colour (millions of them on a photograph's key).
TEST_F(BackStitchCommandsTest, UnknownColoursHandedBackAreReportedAFewTimesThenSummed)
{
    platform::Bitmap b(20, 10);
    b.Fill(form->Catalogue.FabricColours.at(0).Colour);
    for (int x = 0; x < 12; ++x)
        b.SetPixel(x, 0, 0x010203 * (x + 1) + 0x000500);
    const QString path = folder.file("many.png");
    b.Image().save(path);
    dialogs.OpenFile(path);
    dialogs.AllowMessages();
    form->SystemDialogues = true;
    dialogs.Modal([](QDialog&) { return int(platform::mrCancel); });   // the picture kept unconverted
    form->OpenChartImageClick();
    size_t unknownEntries = 0;
    for (const DMCColourData& entry : form->UsedThreads)
        unknownEntries += entry.Number.empty() || entry.Name == "Unknown";
    ASSERT_GE(unknownEntries, 10u);
    dialogs.clear();
    dialogs.AllowMessages();
    dialogs.Modal([this](QDialog& d) {
        auto& editor = dynamic_cast<TBackStitchForm&>(d);
        editor.FullPallette->setCurrentRow(RangeIndex("321"));
        editor.FullPalletteDblClick();
        editor.Accept1->trigger();
        return editor.result();
    });
    emit form->EditMenu->aboutToShow();
    form->BackStitch1->trigger();
    const auto shown = dialogs.messages();
    ASSERT_EQ(shown.size(), 4u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(shown[i].Text, "Unknown Colours Found on returning from Back Stitch Form");
    EXPECT_TRUE(shown[3].Text.endsWith("(" + QString::number(unknownEntries) + " colours in all)"))
        << shown[3].Text.toStdString();
    EXPECT_EQ(form->UsedThreads.back().Number, "321");
}

// A high-resolution picture is taken only where what the account already
// holds (here a key's worth of memory beside the small chart) leaves room for
// it and the window's copy of it; refused, the picture before it stays.
TEST_F(BackStitchCommandsTest, AHighResolutionPictureIsTakenOnlyWithinWhatTheAccountLeaves)
{
    platform::Bitmap picture(900, 900);
    picture.Fill(0x336699);
    const QString png = folder.file("large.png");
    picture.Image().save(png);
    const int64_t pictureBytes = int64_t(900) * 900 * 4;
    for (const bool crowded : {true, false}) {
        SCOPED_TRACE(crowded ? "the account nearly full" : "room on the account");
        const int64_t others = crowded ? platform::PictureMemoryBudget - platform::MemoryHeld() - pictureBytes : 0;
        const platform::MemoryMeter heldBeside{[others] { return others; }};
        form->HighResPicture = platform::Bitmap();
        dialogs.clear();
        dialogs.AllowMessages();
        dialogs.OpenFile(png);
        emit form->FileMenu->aboutToShow();
        form->OpenImage1->trigger();
        const auto shown = dialogs.messages();
        if (crowded) {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_TRUE(shown[0].Text.startsWith("The picture large.png needs more memory than the chart"))
                << shown[0].Text.toStdString();
            EXPECT_TRUE(form->HighResPicture.Empty());
        } else {
            EXPECT_TRUE(shown.empty());
            EXPECT_EQ(form->HighResPicture, picture);
        }
    }
}

// The window over the high-resolution picture copies it and the chart: it
// opens only where those copies fit beside what the account already holds.
TEST_F(BackStitchCommandsTest, TheWindowOverTheHighResolutionPictureCountsWhatTheAccountHolds)
{
    platform::Bitmap picture(600, 400);
    picture.Fill(0x336699);
    form->HighResPicture = picture;
    form->OriginalImage.Loaded = true;
    const int64_t copies = int64_t(600) * 400 * 4 + int64_t(20) * 10 * 4;
    for (const bool crowded : {true, false}) {
        SCOPED_TRACE(crowded ? "the account nearly full" : "room on the account");
        const int64_t others = crowded ? platform::PictureMemoryBudget - platform::MemoryHeld() - copies / 2 : 0;
        const platform::MemoryMeter heldBeside{[others] { return others; }};
        dialogs.clear();
        dialogs.AllowMessages();
        bool opened = false;
        if (!crowded)
            dialogs.Modal([&opened](QDialog&) {
                opened = true;
                return int(platform::mrCancel);
            });
        emit form->EditMenu->aboutToShow();
        form->TransparencyBackStitch1->trigger();
        EXPECT_EQ(opened, !crowded);
        EXPECT_EQ(dialogs.messages().size(), crowded ? 1u : 0u);
    }
}

// Kept at its full size beyond what the account leaves it, the
// high-resolution picture is offered shrunk in words of its own, not of a
// chart; and the dialog starts beside the high-resolution picture the chart
// already has, not beside the chart's picture.
TEST_F(BackStitchCommandsTest, OpenHighResImageSpeaksOfItsOwnPictureAndFolder)
{
    platform::Bitmap picture(1200, 900);
    picture.Fill(0x336699);
    const QString png = folder.file("detail.png");
    picture.Image().save(png);
    // Room for the shrunk picture's two copies (1000 x 750), not for the whole one's.
    const int64_t left = int64_t(7) << 20;
    const int64_t others = platform::PictureMemoryBudget - platform::MemoryHeld() - left;
    {
        const platform::MemoryMeter heldBeside{[others] { return others; }};
        dialogs.clear();
        dialogs.AllowMessages();
        dialogs.OpenFile(png);
        dialogs.Modal([](QDialog&) { return int(platform::mrNo); });   // No, Keep Its Full Size
        dialogs.Answer(platform::IDCANCEL);
        emit form->FileMenu->aboutToShow();
        form->OpenImage1->trigger();
        ASSERT_EQ(dialogs.messages().size(), 1u);
        const QString text = dialogs.messages()[0].Text;
        EXPECT_TRUE(text.contains("more memory than the high resolution image may take")) << text.toStdString();
        EXPECT_FALSE(text.contains("chart")) << text.toStdString();
        EXPECT_TRUE(form->HighResPicture.Empty());
    }

    QDir(folder.path()).mkpath("detail");
    const QString kept = folder.path() + "/detail/kept.png";
    picture.Image().save(kept);
    form->OriginalImage.Loaded = true;
    form->OriginalImage.FileName = platform::Utf8Path(kept);
    dialogs.clear();
    dialogs.OpenFile(QString());
    emit form->FileMenu->aboutToShow();
    form->OpenImage1->trigger();
    ASSERT_FALSE(dialogs.shown().empty());
    EXPECT_EQ(dialogs.shown().front().Proposed, kept);
}

// Open High Res. Image of a picture kept at its full size where the
// high-resolution picture it replaces holds the room: it is counted against
// the room left once that one is let go, and opens whole. Before, the same
// picture taken whole a moment earlier was offered only shrunk ("more memory
// than the high resolution image may take"). Where its reading
// is then cancelled, the chart is left without a high-resolution picture, and
// the message says so and where the one before opens again.
TEST_F(BackStitchCommandsTest, OpenHighResImageHasTheRoomOfThePictureItReplaces)
{
    const QString first = folder.file("first.png"), second = folder.file("second.png");
    platform::Bitmap pictures[2] = {platform::Bitmap(1200, 900), platform::Bitmap(1200, 900)};
    pictures[0].Fill(0x336699);
    pictures[1].Fill(0x996633);
    ASSERT_TRUE(pictures[0].Image().save(first));
    ASSERT_TRUE(pictures[1].Image().save(second));
    // Others hold all but room for the picture's two copies (the chart's and
    // the back-stitch window's), and 2 MB: beside the first, the second's
    // shrunk copies fit, its whole ones do not.
    const int64_t left = 2 * platform::PictureBytes(QSize(1200, 900)) + (int64_t(2) << 20);
    const int64_t others = platform::PictureMemoryBudget - platform::MemoryHeld() - left;
    const platform::MemoryMeter heldBeside{[others] { return others; }};
    dialogs.AllowMessages();
    const auto openWhole = [&](const QString& file) {
        dialogs.clear();
        dialogs.OpenFile(file);
        dialogs.Modal([](QDialog&) { return int(platform::mrNo); });   // No, Keep Its Full Size
        emit form->FileMenu->aboutToShow();
        form->OpenImage1->trigger();
        dialogs.DropUnused();
    };
    for (const QString& file : {first, second}) {
        SCOPED_TRACE(file.toStdString());
        openWhole(file);
        for (const auto& m : dialogs.messages())
            ADD_FAILURE() << m.Text.toStdString();
        EXPECT_EQ(form->HighResPicture.Width(), 1200);
        EXPECT_EQ(QString::fromStdString(form->OriginalImage.FileName), file);
        EXPECT_TRUE(form->OriginalImage.Loaded);
    }
    EXPECT_EQ(form->HighResPicture, pictures[1]);

    // The first once more, its reading cancelled as it shows.
    platform::SetProgressShowAfter(0);
    platform::SetProgressHook([](platform::ProgressWindow& window) {
        if (window.windowTitle() == "Opening the Picture")
            window.CancelButton->click();
    });
    const auto usual = qScopeGuard([] {
        platform::SetProgressShowAfter(-1);
        platform::SetProgressHook(nullptr);
    });
    form->ProjectModified = false;
    openWhole(first);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].Text.toStdString(),
              "The command was stopped where it was. The high resolution image held before was closed to make "
              "room for the new one: open it again from its file, second.png.");
    EXPECT_TRUE(form->HighResPicture.Empty());
    EXPECT_FALSE(form->OriginalImage.Loaded);
    EXPECT_TRUE(form->ProjectModified);
    emit form->FileMenu->aboutToShow();
    emit form->EditMenu->aboutToShow();
    EXPECT_FALSE(form->SaveHighResImage1->isEnabled());
    EXPECT_FALSE(form->TransparencyBackStitch1->isEnabled());
}

// Open High Res. Image is a dialog of its own: its title, and the file it
// proposes is the high-resolution picture opened last, not the chart's; its
// large-picture question speaks of the picture kept beside the chart, not of
// a conversion.
TEST_F(BackStitchCommandsTest, OpenHighResImageIsADialogOfItsOwn)
{
    const QString chartName = form->OpenChartImageFileName;
    ASSERT_FALSE(chartName.isEmpty());
    platform::Bitmap picture(1200, 900);
    picture.Fill(0x336699);
    const QString png = folder.file("detail.png");
    picture.Image().save(png);
    QString question, noButton;
    for (int time = 0; time < 2; ++time) {
        dialogs.clear();
        dialogs.OpenFile(png);
        dialogs.Modal([&](QDialog& dialog) {
            auto* large = dynamic_cast<TResizeImageForm*>(&dialog);
            EXPECT_NE(large, nullptr);
            if (large) {
                question = large->QuestionLabel->text();
                noButton = large->NoButton->text();
                EXPECT_EQ(large->windowTitle(), "Large Image Loaded");
            }
            return int(platform::mrYes);
        });
        emit form->FileMenu->aboutToShow();
        form->OpenImage1->trigger();
        ASSERT_FALSE(dialogs.shown().empty());
        const auto& open = dialogs.shown().front();
        EXPECT_EQ(open.Kind, "open");
        EXPECT_EQ(open.Text, "Open High Res. Image");
        EXPECT_EQ(open.Proposed, time == 0 ? QString() : png);
        EXPECT_EQ(form->OpenChartImageFileName, chartName);
    }
    EXPECT_EQ(form->HighResPicture.Width(), 1000);
    EXPECT_FALSE(question.contains("conversion")) << question.toStdString();
    EXPECT_TRUE(question.startsWith("The Image is 1200 pixels Wide and 900 pixels High.")) << question.toStdString();
    EXPECT_FALSE(noButton.contains("conversion")) << noButton.toStdString();

    // The chart's own dialog keeps its title and its name (its project's
    // changes not saved first).
    dialogs.clear();
    dialogs.Answer(platform::IDNO).OpenFile(QString());
    form->SystemDialogues = true;
    emit form->FileMenu->aboutToShow();
    form->OpenChartImageItem->trigger();
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown().back().Kind, "open");
    EXPECT_EQ(dialogs.shown().back().Text, "Open Chart Image");
    EXPECT_EQ(dialogs.shown().back().Proposed, chartName);
}

// A name typed into Open High Res. Image that is no picture (a text file, a
// pipe, a device's name) is refused with a message: the chart gains no
// high-resolution picture and its commands over one stay greyed.
TEST_F(BackStitchCommandsTest, OpenHighResImageRefusesWhatIsNoPicture)
{
    QFile text(folder.file("notes.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture\n");
    text.close();
    for (const char* pipe : {"pipe", "pipe.png"})
        ASSERT_EQ(::mkfifo(folder.file(pipe).toLocal8Bit().constData(), 0600), 0);
    struct Row {
        QString name;
        QString told;   // what the message begins with
    };
    const Row rows[] = {
        {folder.file("notes.txt"), "Sorry, notes.txt is not a kind of picture"},
        {folder.file("pipe"), "Sorry, pipe is not a kind of picture"},
        {"/dev/zero", "Sorry, zero is not a kind of picture"},
        {folder.file("pipe.png"), "Sorry, the picture pipe.png could not be opened."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name.toStdString());
        dialogs.clear();
        dialogs.OpenFile(row.name).Answer(platform::IDOK);
        emit form->FileMenu->aboutToShow();
        form->OpenImage1->trigger();
        ASSERT_EQ(dialogs.shown().size(), 2u);
        EXPECT_EQ(dialogs.shown().back().Kind, "message");
        EXPECT_TRUE(dialogs.shown().back().Text.startsWith(row.told)) << dialogs.shown().back().Text.toStdString();
        EXPECT_FALSE(form->OriginalImage.Loaded);
        EXPECT_FALSE(form->ProjectModified);
        emit form->EditMenu->aboutToShow();
        EXPECT_FALSE(form->TransparencyBackStitch1->isEnabled());
    }
}
