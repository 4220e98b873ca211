// The main window's back-stitch windows and high-resolution picture: the
// chart handed to the back-stitch editor and to the back stitches over the
// high-resolution picture, and what comes back on OK; the picture's open,
// save, copy and paste; the recount of the key after the windows.
#include "app/StitchForm.h"
#include "app/UsedThreadKey.h"
#include "backstitch/Backstitchedit.h"
#include "backstitch/PaletteTransfer.h"
#include "backstitch/Transparency.h"
#include "chart/ChartChange.h"
#include "document/PrintPreview.h"
#include "platform/Ansi.h"
#include "platform/Application.h"
#include "platform/Clipboard.h"
#include "platform/Cursors.h"
#include "platform/Dialogs.h"
#include "platform/ErrorText.h"
#include "platform/FileIdentity.h"
#include "platform/LongWork.h"
#include "platform/MemoryAccount.h"
#include "platform/PathText.h"
#include "platform/SaveName.h"
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>

namespace {

// A message the recount would show once per stitch is shown for the first
// few stitches, then once as a summary.
constexpr int64_t MaxRecountMessages = 3;

// A back-stitch window copies the key and the range into its palettes, on
// top of all the memory account holds now: a window whose palettes would pass
// the budget is not opened, and the user is told why.
bool PalettesFit(const std::vector<DMCColourData>& key, const std::vector<DMCColourData>& range, const QString& window)
{
    const int64_t palettes = PaletteBytes(key) + PaletteBytes(range);
    const int64_t held = platform::MemoryHeld();
    if (held + palettes <= platform::PictureMemoryBudget)
        return true;
    platform::MessageBox(
        QString("The window \"%1\" cannot open beside this chart: its palette of the key's %2 colours needs %3 MB, "
                "and the chart's pictures and key already hold %4 MB of the %5 MB a chart may "
                "take.\n\nConvert the chart to fewer colours, or shrink it (Change Chart Image "
                "Size), to draw back stitches on it.")
            .arg(window)
            .arg(key.size())
            .arg(palettes >> 20)
            .arg(held >> 20)
            .arg(platform::PictureMemoryBudget >> 20),
        window, platform::MB_OK | platform::MB_ICONWARNING);
    return false;
}

} // namespace

void TPlanForm::InstallBackStitchCommands()
{
    OpenImage1->setStatusTip("Open a high resolution version of the chart image.");
    OpenImage1->setToolTip(OpenImage1->statusTip());
    OpenImage1->setEnabled(true);
    ConnectChartCommand(BackStitch1, &TPlanForm::BackStitch1Click);
    ConnectChartCommand(TransparencyBackStitch1, &TPlanForm::TransparencyBackStitch1Click);
    ConnectChartCommand(OpenImage1, &TPlanForm::OpenImage1Click);
    connect(SaveHighResImage1, &QAction::triggered, this, &TPlanForm::SaveHighResImage1Click);
    connect(CopyHighResImage1, &QAction::triggered, this, &TPlanForm::CopyHighResImage1Click);
    ConnectChartCommand(PasteHighResImage1, &TPlanForm::PasteHighResImage1Click);
    connect(EditMenu, &QMenu::aboutToShow, this, &TPlanForm::BackStitchMenusOpen);
    connect(FileMenu, &QMenu::aboutToShow, this, &TPlanForm::BackStitchMenusOpen);

    ViewHighResImage1 = ImageInfoMenu->addAction("View High Res. Image");
    ViewHighResImage1->setData(10120);
    ViewHighResImage1->setEnabled(false);
    connect(ViewHighResImage1, &QAction::triggered, this, &TPlanForm::ViewHighResImage1Click);
    connect(ImageInfoMenu, &QMenu::aboutToShow, this,
            [this] { ViewHighResImage1->setEnabled(!HighResPicture.Empty()); });
}

void TPlanForm::BackStitchMenusOpen()
{
    PasteHighResImage1->setEnabled(platform::ClipboardHasBitmap());
    CopyHighResImage1->setEnabled(!HighResPicture.Empty());
    SaveHighResImage1->setEnabled(!HighResPicture.Empty());
    TransparencyBackStitch1->setEnabled(OriginalImage.Loaded);
}

void TPlanForm::ViewHighResImage1Click()
{
    if (HighResPicture.Empty())
        return;
    // The print preview serves as a viewer of one page: the picture itself.
    TPrintPreviewForm viewer(this);
    viewer.PageWidth = HighResPicture.Width();
    viewer.PageHeight = HighResPicture.Height();
    viewer.SetPages(1, [this](int32_t, platform::Bitmap& page) { page = HighResPicture; });
    for (QWidget* navigation :
         std::initializer_list<QWidget*>{viewer.FirstBtn, viewer.PreviousBtn, viewer.PageNumberEdit,
                                         viewer.PageCountLabel, viewer.NextBtn, viewer.LastBtn})
        navigation->hide();
    viewer.setWindowTitle("High Resolution Image");
    const int shift = viewer.ScaleLabel->x() - 10;
    viewer.ScaleLabel->move(10, viewer.ScaleLabel->y());
    for (QWidget* button : std::initializer_list<QWidget*>{viewer.OKButton, viewer.ResetButton})
        button->move(button->x() - shift, button->y());
    viewer.CopyPageItem->setText("Copy High Res. Image to Clipboard");
    viewer.CurrentPage = 0;
    viewer.ShowPreviewPage();
    platform::ShowModal(viewer);
}

void TPlanForm::RecountStitches()
{
    for (DMCColourData& entry : UsedThreads) {
        entry.Count = 0;
        entry.AnchorCount = 0;
    }
    // Each colour's stitches go to the first entry of that colour. The
    // entries in order of colour are searched, not the key from its start
    // for each colour: a key of millions of colours would take hours.
    std::vector<uint32_t> byColour(UsedThreads.size());
    const platform::MemoryMeter byColourMemory{[&byColour] { return int64_t(byColour.capacity() * sizeof(uint32_t)); }};
    for (size_t i = 0; i < byColour.size(); ++i)
        byColour[i] = uint32_t(i);
    const auto colourThenPlace = [this](uint32_t a, uint32_t b) {
        return std::pair(UsedThreads[a].Colour, a) < std::pair(UsedThreads[b].Colour, b);
    };
    std::sort(byColour.begin(), byColour.end(), colourThenPlace);
    int64_t unknown = 0;
    for (const ColourTally& t : TallyColoursByColumn(ChartPicture())) {
        const auto entry = std::lower_bound(
            byColour.begin(), byColour.end(), t.Colour,
            [this](uint32_t i, int32_t colour) { return UsedThreads[i].Colour < colour; });
        if (entry != byColour.end() && UsedThreads[*entry].Colour == t.Colour)
            UsedThreads[*entry].Count += int32_t(t.Count);
        else
            unknown += t.Count;
    }
    for (int64_t i = 0; i < std::min(unknown, MaxRecountMessages); ++i)
        platform::MessageBox("Unknown Colours Found While Counting Stitches", "Error", platform::MB_ICONWARNING);
    if (unknown > MaxRecountMessages)
        platform::MessageBox("Unknown Colours Found While Counting Stitches (" + QString::number(unknown) +
                                 " stitches in all)",
                             "Error", platform::MB_ICONWARNING);
}

void TPlanForm::TakeBackPalette(const std::vector<ColourData>& palette, const QString& warning)
{
    const size_t before = UsedThreads.size();
    const std::vector<size_t> unknown = RebuildKeyFromPalette(UsedThreads, palette, Catalogue.RangeThreads);
    // One warning an unknown colour, as for the stitches counted, but a key
    // of millions of such colours gets a few and then their number.
    const int64_t unknownColours = int64_t(unknown.size());
    for (int64_t i = 0; i < std::min(unknownColours, MaxRecountMessages); ++i)
        platform::MessageBox(warning, "Error", platform::MB_ICONWARNING);
    if (unknownColours > MaxRecountMessages)
        platform::MessageBox(warning + " (" + QString::number(unknownColours) + " colours in all)", "Error",
                             platform::MB_ICONWARNING);
    // In blend mode the key's cross-reference runs beside the key: the new
    // entries are range threads, or unknown where the range has no such name.
    if (Catalogue.UseBlends && KeyXRef.size() == before) {
        for (size_t i = before; i < UsedThreads.size(); ++i) {
            BlendXRef x;
            x.Name = UsedThreads[i].Name;
            x.Number = UsedThreads[i].Number;
            const auto& threads = Catalogue.RangeThreads;
            const auto t = std::find_if(threads.begin(), threads.end(),
                                        [&](const DMCColourData& d) { return d.Name == x.Name; });
            x.Kind = t == threads.end() ? BlendXRef::Unknown : BlendXRef::RangeThread;
            x.Index = t == threads.end() ? 0 : int32_t(t - threads.begin());
            KeyXRef.push_back(x);
        }
    }
}

void TPlanForm::BackStitch1Click()
{
    if (!PalettesFit(UsedThreads, Catalogue.RangeThreads, "Back Stitch Editor"))
        return;
    Chart().KeepOriginalPicture();
    TBackStitchForm form(this);
    form.FullPalette = MakePalette(Catalogue.RangeThreads);
    form.FillFullPalette();
    form.CurrentPalette = MakePalette(UsedThreads);
    form.FillCurrentPalette();
    form.BackStitches = BackStitches;
    form.ChartPicture = ChartPicture();
    if (!FabricPictureImage.Empty())
        form.FabricPicture = FabricPictureImage;
    form.Fabric = Catalogue.SelectedFabric;
    form.Stitching = Stitching;
    form.SetFabricCount(SelectedNumber(FabricCountComboBox, 14));
    form.Prepare();
    if (platform::ShowModal(form) != platform::mrOk)
        return;

    // Any change to the stitches counts, also one that keeps their number.
    if (form.BackStitches != BackStitches)
        ProjectModified = true;
    BackStitches = form.BackStitches;
    RemoveZeroLengthBackStitches();
    if (form.FabricPictureLoaded)
        FabricPictureImage = form.FabricPicture;
    if (form.PictureChanged) {
        ChartPicture() = form.ChartPicture;
        ChartPictureBox->PictureChanged();
        ChartModified = true;
        AfterPictureChanged();
    } else {
        if (form.CurrentPalette.size() != UsedThreads.size())
            TakeBackPalette(form.CurrentPalette, "Unknown Colours Found on returning from Back Stitch Form");
        AfterStitchesChanged();
    }
    PrintBackStitches1->setEnabled(!BackStitches.empty());
}

void TPlanForm::TransparencyBackStitch1Click()
{
    if (!PalettesFit(UsedThreads, Catalogue.RangeThreads, "Back Stitches over High Res. Image"))
        return;
    // The window draws the chart over a copy of the high-res picture: its
    // copies of both, beside all the account holds (the key and every
    // picture), stay within the budget.
    const auto bytes = [](const platform::Bitmap& picture) {
        return platform::PictureBytes(QSize(picture.Width(), picture.Height()));
    };
    const int64_t copies = bytes(ChartPicture()) + bytes(HighResPicture);
    const int64_t needed = std::max(platform::MemoryHeld(), copies) + copies;
    if (needed > platform::PictureMemoryBudget) {
        platform::MessageBox(QString("The high-res picture is %1 x %2 pixels: drawing the back stitches over it "
                                     "needs %3 MB with the chart, its key and pictures, more memory than a "
                                     "chart's pictures may take (%4 MB).\n\nPaste a smaller high-res picture "
                                     "(Edit > Paste High Res. Image).")
                                 .arg(HighResPicture.Width())
                                 .arg(HighResPicture.Height())
                                 .arg(needed >> 20)
                                 .arg(platform::PictureMemoryBudget >> 20),
                             "Back Stitches over High Res. Image", platform::MB_OK | platform::MB_ICONWARNING);
        return;
    }
    TTransparencyForm form(this);
    form.ChartPicture = ChartPicture();
    form.HighResPicture = HighResPicture;
    form.NudgeX = OriginalImage.OffsetX;
    form.NudgeY = OriginalImage.OffsetY;
    // A scale of zero or below would leave the chart layer without size.
    form.ChartScale = OriginalImage.ScaleFactor > 0 ? OriginalImage.ScaleFactor : 1.0;
    form.FullPalette = MakePalette(Catalogue.RangeThreads);
    form.FillFullPalette();
    form.CurrentPalette = MakePalette(UsedThreads);
    form.FillCurrentPalette();
    form.BackStitches = BackStitches;
    form.Fabric = Catalogue.SelectedFabric;
    form.SyncTransparencyControls();
    form.ComposeTransparencyView();
    form.SizeToPicture();
    if (platform::ShowModal(form) != platform::mrOk)
        return;

    const platform::BusyCursor busy;
    if (form.BackStitches.size() != BackStitches.size() || form.NudgeX != OriginalImage.OffsetX ||
        form.NudgeY != OriginalImage.OffsetY || form.ChartScale != OriginalImage.ScaleFactor || form.StitchesChanged)
        ProjectModified = true;
    OriginalImage.OffsetX = form.NudgeX;
    OriginalImage.OffsetY = form.NudgeY;
    OriginalImage.ScaleFactor = form.ChartScale;
    if (form.StitchesChanged)
        BackStitches = form.BackStitches;
    if (form.CurrentPalette.size() != UsedThreads.size())
        TakeBackPalette(form.CurrentPalette,
                        "Unknown Colours Found on returning from 'Back Stitches over High Res Image'");
    if (form.PictureChanged) {
        ChartPicture() = form.ChartPicture;
        ChartPictureBox->PictureChanged();
        ChartModified = true;
    }
    AfterStitchesChanged();
    PrintBackStitches1->setEnabled(!BackStitches.empty());
}

void TPlanForm::OpenImage1Click()
{
    // The dialog starts at the high-resolution picture the chart has (one a
    // project brought), else the one opened last, not where the chart's own
    // picture came from.
    QString fileName = OriginalImage.Loaded && !OriginalImage.FileName.empty()
                           ? platform::QPath(OriginalImage.FileName)
                           : OpenHighResFileName;
    if (!platform::Dialogs().OpenFile(OpenHighResDialog, fileName))
        return;
    OpenHighResFileName = fileName;
    // A typed name of another kind (a text file, a device, a name with no
    // extension) is no picture: taken, it would name a high-resolution
    // picture the chart does not have and bring its commands alive over
    // nothing.
    if (!platform::IsPictureExtension(QFileInfo(fileName).suffix().toLower())) {
        platform::MessageBox("Sorry, " + platform::ShownName(QFileInfo(fileName).fileName()) +
                                 " is not a kind of picture the program can open.",
                             "Error", platform::MB_OK | platform::MB_ICONERROR);
        return;
    }
    const platform::BusyCursor busy;
    // Set once the high-resolution picture before was let go for the room of
    // this one: a stop after that says so.
    QString letGo;
    try {
        // A picture refused, not decoded or its reading cancelled leaves the
        // high-resolution picture as it was, unless it was let go; the
        // back-stitch window draws a copy of it.
        platform::Bitmap picture;
        if (!LoadPictureBeside(fileName, picture, 2, HighResPictureBytes(),
                               [this, &letGo] { return letGo = LetHighResPictureGo(); }))
            return;
        HighResPicture = std::move(picture);
    } catch (const platform::WorkCancelled&) {
        platform::SetBusy(false);
        if (!letGo.isEmpty())
            platform::MessageBox("The command was stopped where it was." + letGo, "Open High Res. Image",
                                 platform::MB_OK | platform::MB_ICONINFORMATION);
        return;
    } catch (const std::bad_alloc& e) {
        if (letGo.isEmpty())
            throw;   // nothing changed: the command's refusal says so
        platform::SetBusy(false);
        platform::Application::ShowTopLevelError(
            platform::ErrorText(e, "The command was stopped where it was." + letGo));
        return;
    }
    OriginalImage.Loaded = true;
    OriginalImage.FileName = platform::Utf8Path(fileName);
    OriginalImage.Saved = true;
    ProjectModified = true;
}

int64_t TPlanForm::HighResPictureBytes() const
{
    if (HighResPicture.Empty())
        return 0;
    const uchar* bits = HighResPicture.Image().constBits();
    for (const platform::Bitmap* p : std::initializer_list<const platform::Bitmap*>{
             &ChartPicture(), &OriginalPicture, &FabricPictureImage, &EditorBaseImage, &EditorBaseImageOriginal})
        if (!p->Empty() && p->Image().constBits() == bits)
            return 0;
    return platform::PictureBytes(QSize(HighResPicture.Width(), HighResPicture.Height()));
}

QString TPlanForm::LetHighResPictureGo()
{
    const QFileInfo file(platform::QPath(OriginalImage.FileName));
    const bool reopened = OriginalImage.Saved && file.isAbsolute() && file.isFile();
    HighResPicture = platform::Bitmap();
    // Where it lay on the chart stays for the picture taking its place.
    OriginalImage.Loaded = OriginalImage.Saved = false;
    ProjectModified = true;
    if (chartChange_)
        chartChange_->KeepHighResPictureAsItStands();
    const QString closed = " The high resolution image held before was closed to make room for the new one";
    return reopened ? closed + ": open it again from its file, " + platform::ShownName(file.fileName()) + "."
                    : closed + "; it had no file to open it again from.";
}

void TPlanForm::SaveHighResImage1Click()
{
    platform::FileDialogOptions options = ChartSaveDialog({OwnFileRole::HighResPicture});
    options.Caption = "Save High Res. Image";
    options.Filter = "Bitmaps (*.bmp)|*.bmp";
    options.DefaultExt = "bmp";
    QString fileName = platform::QPath(ProposedHighResName());
    if (!platform::Dialogs().SaveFile(options, fileName))
        return;
    {
        const platform::BusyCursor busy;
        try {
            HighResPicture.SaveToFile(fileName);
        } catch (const platform::PictureError& e) {
            platform::SetBusy(false);
            // A file another program changed, kept at the user's word, is no error.
            if (!platform::ErrorText(e).contains(platform::KeptChangedFileReason()))
                platform::MessageBox(platform::ErrorText(e), "Error", platform::MB_OK | platform::MB_ICONERROR);
            return;
        }
    }
    OriginalImage.FileName = platform::Utf8Path(fileName);
    OriginalImage.Saved = true;
    // Written for this chart: the chart's saves keep it beside them.
    Own(OriginalImage.FileName, OwnFileRole::HighResPicture);
    ProjectModified = true;
}

void TPlanForm::CopyHighResImage1Click()
{
    const platform::Bitmap copy = HighResPicture;
    if (copy.Empty() || !platform::ClipboardSetBitmap(copy))
        platform::ShowMessage("Sorry, Failed to copy image to clipboard.");
}

void TPlanForm::PasteHighResImage1Click()
{
    // The back-stitch window over the high-res picture draws a copy of it.
    platform::Bitmap picture;
    if (!TakeClipboardPicture("Error during Paste Operation", picture, 2, LargePictureUse::HighResolution))
        return;
    HighResPicture = std::move(picture);
    OriginalImage.Loaded = true;
    const QString folder = OpenChartImageFileName.isEmpty()
                               ? QString()
                               : QFileInfo(OpenChartImageFileName).absolutePath() + QDir::separator();
    OriginalImage.FileName = platform::Utf8Path(folder + "High Res Image.bmp");
    OriginalImage.Saved = false;
    ProjectModified = true;
}
