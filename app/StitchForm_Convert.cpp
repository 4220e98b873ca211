// The main window's conversion and revert commands, the content shift, the
// conversion steps of opening and of the key build, and the wiring of the
// conversion and fabric menu items.
#include "app/ChartSettings.h"
#include "app/GraphDetails.h"
#include "app/StitchForm.h"
#include "platform/LongWork.h"
#include "chart/ChartChange.h"
#include "app/UsedThreadKey.h"
#include "common/FileBounds.h"
#include "conversion/ThreadConversion.h"
#include "symbols/SymbolStripView.h"
#include "threads/PictureView.h"
#include "platform/Ansi.h"
#include "platform/PathText.h"
#include "platform/Colour.h"
#include "platform/ColourBudget.h"
#include "platform/MemoryAccount.h"
#include "platform/AppFolder.h"
#include "platform/Cursors.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScopedValueRollback>
#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace {

// The colours `picture` holds, counted as far as `most`.
int ColoursUpTo(const platform::Bitmap& picture, int most)
{
    std::unordered_set<int32_t> seen;
    const int across = picture.Width() * picture.Scale(), down = picture.Height() * picture.Scale();
    for (int y = 0; y < down; ++y) {
        const QRgb* row = picture.ScanLine(y);
        int32_t last = -1;
        for (int x = 0; x < across; ++x) {
            const int32_t colour = platform::toColourValue(row[x]);
            if (colour == last)
                continue;
            last = colour;
            if (seen.insert(colour).second && int(seen.size()) >= most)
                return most;
        }
    }
    return int(seen.size());
}

// The main window as the conversion dialog's owner.
class PlanConversionOwner : public ConversionOwner {
public:
    explicit PlanConversionOwner(TPlanForm& form) : form_(form) {}

    bool TakeThreadRange(int32_t index) override { return form_.TakeThreadRange(index); }
    const std::vector<DMCColourData>& RangeThreads() const override { return form_.Catalogue.RangeThreads; }
    const std::vector<TweedColourData>& RangeBlends() const override { return form_.Catalogue.RangeBlends; }

    bool TakeClipboardPicture(const QString& failure, platform::Bitmap& picture, int copies) override
    {
        return form_.TakeClipboardPicture(failure, picture, copies);
    }

    void ShowColourHistogram(QWidget* dialog, const ColourHistogram& histogram) override
    {
        TGraphDetailsForm window(dialog);
        const std::vector<QString> lines = histogram.Lines();
        window.AddLines(QStringList(lines.begin(), lines.end()));
        const std::vector<std::pair<double, double>> points = histogram.Points();
        if (!points.empty())
            window.ShowGraph(points, false);   // a graph that fails to draw leaves the window's picture as it was
        platform::ShowModal(window);
    }

    void ShowMockup(QWidget* dialog, const platform::Bitmap& chart, const std::vector<BackStitchData>& backStitches,
                    const stitchingdata& stitching, bool userSelectsFabricColour, const DMCColourData& selectedFabric,
                    platform::Bitmap& fabricPicture) override
    {
        form_.ShowConversionMockup(dialog, chart, backStitches, stitching, userSelectsFabricColour, selectedFabric,
                                   fabricPicture);
    }

private:
    TPlanForm& form_;
};

// The chart file's name with its extension replaced.
std::string ReplaceExtension(const std::string& name, const std::string& extension)
{
    const size_t slash = name.find_last_of("/\\");
    const size_t dot = name.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return name + extension;
    return name.substr(0, dot) + extension;
}

} // namespace

void TPlanForm::CreateConversionAndFabricMenus()
{
    ConnectChartCommand(ColourReduction1, &TPlanForm::ColourReduction1Click);
    ConnectChartCommand(ReverttoOriginalImage1, &TPlanForm::ReverttoOriginalImage1Click);
    // Revert is offered while there is an original picture to go back to.
    connect(EditMenu, &QMenu::aboutToShow, this,
            [this] { ReverttoOriginalImage1->setEnabled(!OriginalPicture.Empty()); });

    ConnectChartCommand(OpenFabricPicture1, &TPlanForm::OpenFabricPicture1Click);
    QAction* flossType = nullptr;
    QAction* afterFlossType = nullptr;
    const QList<QAction*> items = SettingsMenu->actions();
    for (int i = 0; i < items.size(); ++i)
        if (items[i]->text() == "Floss Type") {
            flossType = items[i];
            afterFlossType = i + 1 < items.size() ? items[i + 1] : nullptr;
        }
    FabricColour = new QMenu("Fabric Colour", this);
    if (flossType != nullptr && afterFlossType != nullptr)
        SettingsMenu->insertMenu(afterFlossType, FabricColour);
    else
        SettingsMenu->addMenu(FabricColour);
    AutoFabricColour = FabricColour->addAction("Auto-select Fabric Colour");
    AutoFabricColour->setCheckable(true);
    AutoFabricColourSeparator = FabricColour->addSeparator();
    SelectFabricColour1 = FabricColour->addAction("Select Fabric Colour");
    SettingsMenu->addSeparator();
    ReloadBackgroundFabricDefinitions1 = SettingsMenu->addAction("Re-load Background Fabric Definitions");
    connect(FabricColour, &QMenu::aboutToShow, this, &TPlanForm::FabricColourMenuPopup);
    ConnectChartCommand(AutoFabricColour, &TPlanForm::AutoFabricColourClick);
    ConnectChartCommand(SelectFabricColour1, &TPlanForm::SelectFabricColour1Click);
    connect(ReloadBackgroundFabricDefinitions1, &QAction::triggered, this,
            &TPlanForm::ReloadBackgroundFabricDefinitions1Click);
}

std::unique_ptr<ConversionOwner> TPlanForm::NewConversionOwner()
{
    return std::make_unique<PlanConversionOwner>(*this);
}

void TPlanForm::ColourReduction1Click()
{
    // The dialog stands over the window: a picture that just arrived shows
    // first as the chart, its sizes beside it and the page index under it,
    // the window laid out and grown for it, and drawn as the dialog opens
    // (a drawing of the whole window first would keep the dialog waiting).
    HeightLabel->setText(QString::number(ChartPicture().Height()) + " Pixels");
    WidthLabel->setText(QString::number(ChartPicture().Width()) + " Pixels");
    UpdateFinishedSize();
    // Its key is not built yet: the key shown, the previous chart's, is
    // emptied rather than shown for the picture (whose own key, for a
    // photograph, could be huge), and its room given back for the dialog.
    // Where the command keeps the chart before to put back should it stop,
    // that key is set aside with it instead: given back as it was, it is
    // not counted again (seconds, with nothing to stop it, for a key of a
    // million colours).
    if (ChartArriving) {
        SetKeyAside();
        std::vector<DMCColourData>().swap(UsedThreads);
        ShowKeyList();
        RedrawSymbolStrip();
        // The window grows now as wide as it will for the key built after
        // the dialog (awaitedStripWidth_): the dialog stands over the window
        // the user is left with.
        if (const int cell = SymbolStrip->Cells().CellSize(); cell > 0)
            awaitedStripWidth_ = int64_t(cell) * ColoursUpTo(ChartPicture(), screen()->geometry().width() / cell + 1);
    }
    PageIndexPictureBox->move(ChartPictureBox->x(), ChartPictureBox->y() + ChartPictureBox->height() + 1);
    if (!pageIndexGivenUp_)
        LayoutChartSheetXRef();
    ShowLaidOut(false);

    PlanConversionOwner owner(*this);
    TThreadConversionForm dialog(this, &owner);
    dialog.RangeThreads = Catalogue.RangeThreads;
    dialog.RangeBlends = Catalogue.RangeBlends;
    const int32_t rememberedRange = Catalogue.CurrentRange;
    // What a range switch inside the dialog changes, kept for Cancel.
    const std::vector<symboltoglyphxref> rememberedSymbols = SymbolMap;
    const bool rememberedChartSymbols = ChartSymbols;
    const int32_t rememberedNumberofSymbols = NumberofSymbols;
    platform::IniFile ini(platform::SettingsFilePath());
    const bool rangeKeyExisted = ini.ValueExists("ThreadSettings", "CurrentRange");
    const std::string rangeKey = ini.ReadString("ThreadSettings", "CurrentRange", "");

    ChartSettings::ThreadSection ranges;
    ranges.Read(ini);
    dialog.RangeTitles = QStringList{"DMC Cotton Floss", "DMC Monochrome Floss", "Anchor Floss"};
    for (const std::string& title : ranges.RangeTitles)
        dialog.RangeTitles << platform::QPath(platform::PathFromStored(title));
    dialog.RangeIndex = Catalogue.CurrentRange;

    // The size proposed: a new picture at most 300 on its longer side, else the chart's own size.
    const int32_t W = ChartPicture().Width(), H = ChartPicture().Height();
    if (CheckNewImage) {
        if (W > H) {
            ConversionSettings.Width = W <= 300 ? W : 300;
            ConversionSettings.Height = H * ConversionSettings.Width / std::max(W, 1);
        } else {
            ConversionSettings.Height = H <= 300 ? H : 300;
            ConversionSettings.Width = W * ConversionSettings.Height / std::max(H, 1);
        }
        // A very narrow picture keeps at least one stitch across.
        ConversionSettings.Width = std::max(ConversionSettings.Width, 1);
        ConversionSettings.Height = std::max(ConversionSettings.Height, 1);
    } else {
        ConversionSettings.Width = W;
        ConversionSettings.Height = H;
    }
    dialog.Settings = ConversionSettings;
    dialog.BlendCheckBox->setChecked(Catalogue.UseBlends);

    int countIndex = FabricCountComboBox->currentIndex();
    if (HolesComboBox->currentIndex() != 0)
        countIndex = dialog.StitchCount->findText(QString::number(SelectedNumber(FabricCountComboBox, 28) / 2) + "ct");
    else
        countIndex = countIndex < dialog.StitchCount->count() ? countIndex : -1;
    dialog.StitchCount->setCurrentIndex(countIndex);

    ReadStitchingDataFromControls();
    dialog.Stitching = Stitching;
    if (!FabricPictureImage.Empty())
        dialog.FabricPicture = FabricPictureImage;
    dialog.BackStitches = BackStitches;

    // The part of the original the chart shows, with any border a change of
    // size gave it: the conversion makes the chart as it stands, at the size
    // the dialog shows, not the chart from before a crop or a change of size.
    // A part that is a picture of its own is made only where the memory
    // beside the chart holds it and a conversion at the chart's size; else
    // the chart's own stitches are converted.
    // A chart without an original (a picture just opened or pasted) takes
    // its own picture as the original for the dialog; Cancel gives that
    // back. Kept, the key built after the dialog would count it as a copy
    // beside the chart's picture and merge the colours coarser than the
    // user agreed to, and Revert would be offered back to the picture shown.
    const platform::Bitmap originalBefore = OriginalPicture;
    const PictureFrame frameBefore = OriginalFrame;
    Chart().KeepOriginalPicture();
    const QSize originalSize(OriginalPicture.Width(), OriginalPicture.Height());
    const QRect frame = OriginalFrame.Pixels(originalSize);
    const int64_t perStitch = 8 + ConversionEngine::WorkingBytesPerStitch;
    // Beside the pictures, the key and whatever else the account holds stay
    // alive while the conversion runs and until its chart replaces them.
    const int64_t room = platform::PictureMemoryBudget - AccountHeldBytes();
    const int64_t sourceBytes = OriginalFrame.Whole(originalSize) ? 0 : platform::PictureBytes(frame.size());
    if (sourceBytes == 0 || sourceBytes + int64_t(W) * H * perStitch <= room) {
        dialog.OriginalPicture->Picture = OriginalFrame.Source(OriginalPicture, ChartPicture());
        dialog.LargestStitches = std::clamp<int64_t>((room - sourceBytes) / perStitch, 0,
                                                     platform::LargestFullSizeChartPixels);
    } else {
        dialog.OriginalPicture->Picture = ChartPicture();
        dialog.LargestStitches = LargestNewChartPixels(ConversionEngine::WorkingBytesPerStitch);
    }
    dialog.BackStitchWidth = W;
    dialog.UserSelectsFabricColour = UserSelectsFabricColour;
    dialog.SelectedFabric = Catalogue.SelectedFabric;

    dialog.SetupConversionDialog();
    const int answer = platform::ShowModal(dialog);
    awaitedStripWidth_ = 0;
    if (answer == platform::mrOk) {
        // Taking a large conversion in (its key, its complexity, its page
        // index, the window laid out for it) takes seconds: the work shows
        // its steps and stops on Cancel, and the command then puts the chart
        // back as it was before the conversion.
        platform::LongWork work("Converting the Picture", this);
        work.Step("Taking in the converted picture of " + QString::number(dialog.ConvertedPicture->Picture.Width()) +
                  " x " + QString::number(dialog.ConvertedPicture->Picture.Height()) + " stitches");
        ChartModified = true;
        const int32_t oldFabric = Catalogue.SelectedFabric.Colour;
        UserSelectsFabricColour = dialog.UserSelectsFabricColour;
        Catalogue.SelectedFabric = dialog.SelectedFabric;
        if (UserSelectsFabricColour && Catalogue.SelectedFabric.Colour != oldFabric)
            ReplaceColour(OriginalPicture, oldFabric, Catalogue.SelectedFabric.Colour);

        const platform::Bitmap& converted = dialog.ConvertedPicture->Picture;
        if (dialog.Pasted) {
            // The chart is made from the pasted picture alone: it is the
            // picture Revert converts again and, where the chart has fewer
            // stitches across than it has pixels, the chart's high-resolution
            // picture; nothing of the picture before stays to be shown on the
            // front sheet, saved with the project or offered back.
            const platform::Bitmap& pasted = dialog.OriginalPicture->Picture;
            OriginalPicture = pasted;
            HighResPicture = platform::Bitmap();
            OriginalImage = originalimagefile();
            if (!pasted.Empty() && converted.Width() > 0 && converted.Width() != pasted.Width()) {
                HighResPicture = pasted;
                OriginalImage.Loaded = true;
                OriginalImage.FileName = ChartFileName;
                OriginalImage.ScaleFactor =
                    std::min(double(pasted.Width()) / converted.Width(), double(LargestScaleFactor));
            }
        } else if (!OriginalImage.Loaded && converted.Width() != frame.width()) {
            HighResPicture = OriginalPicture;
            OriginalImage.Loaded = true;
            OriginalImage.FileName = ChartFileName;
            OriginalImage.ScaleFactor = double(frame.width()) / converted.Width();
            OriginalImage.OffsetX = frame.left();
            OriginalImage.OffsetY = frame.top();
            OriginalImage.Saved = false;
        } else if (OriginalImage.Loaded && W > 0 && converted.Width() != W) {
            // The new chart covers the part of the picture the old one did,
            // in stitches of another size: a stitch covers as many more or
            // fewer pixels of the high-resolution picture, and the chart's
            // corner stays where it lies on it.
            OriginalImage.ScaleFactor = std::min(OriginalImage.ScaleFactor * W / converted.Width(),
                                                 LargestScaleFactor);
        }
        // The chart shows the whole pasted picture.
        if (dialog.Pasted)
            OriginalFrame.Forget();
        else
            OriginalFrame.Converted(originalSize, frame);
        ChartPicture() = converted;
        ChartPictureBox->PictureChanged();
        if (ChartFileName.find("Pasted") == std::string::npos &&
            ChartFileName.find("reduced colours") == std::string::npos)
            ChartFileName = ReplaceExtension(ChartFileName, dialog.Pasted ? " Pasted Image.bmp" : " reduced colours.bmp");
        ShowChartNameInTitle();

        EditorBaseImageOriginal = EditorBaseImage;
        Chart().ClearEditorObjects();
        EditorBaseImage = platform::Bitmap();
        ProjectModified = true;

        const int32_t newWidth = ChartPicture().Width();
        if (newWidth != W && W != 0 && !BackStitches.empty()) {
            const float f = float(newWidth) / float(W);
            for (BackStitchData& b : BackStitches) {
                b.StartX *= f;
                b.StartY *= f;
                b.EndX *= f;
                b.EndY *= f;
            }
        }
        dialog.StoreConversionSettings();
        ConversionSettings = dialog.Settings;
        CheckNewImage = false;
        Catalogue.UseBlends = dialog.BlendCheckBox->isChecked();
        UseAnchor->setEnabled(!Catalogue.UseBlends);
        if (Catalogue.UseBlends)
            UseAnchor->setChecked(false);
        Stitching = dialog.Stitching;
        // The conversion accepted brings the back stitches into the range too.
        BackStitchesToRange(Catalogue.RangeThreads, BackStitches);
        if (!dialog.FabricPicture.Empty())
            FabricPictureImage = dialog.FabricPicture;
        ShowStitchingDataInControls();
        AfterPictureChanged();
        work.Step("Laying out the window for the chart");
        FormResize();
        GrowToChart();
        FormResize();
        return;
    }
    OriginalPicture = originalBefore;
    OriginalFrame = frameBefore;
    if (Catalogue.CurrentRange != rememberedRange) {
        // Cancel puts back the range, the chart's symbols and the settings
        // file's current range as they were before the dialog.
        Catalogue.CurrentRange = rememberedRange;
        LoadThreadRange();
        SymbolMap = rememberedSymbols;
        ChartSymbols = rememberedChartSymbols;
        NumberofSymbols = rememberedNumberofSymbols;
        if (rangeKeyExisted)
            ini.WriteString("ThreadSettings", "CurrentRange", rangeKey);
        else
            ini.DeleteKey("ThreadSettings", "CurrentRange");
        AfterKeyChanged();
        FormResize();
    }
    // A dialog left by Cancel with the range as it was changed nothing the
    // window shows: the window is left as the user had it.
}

bool TPlanForm::OriginalFitsBack()
{
    // Brought back, the original is the chart again: its pixels are held
    // already, and the chart's page index repeats them. What goes: the
    // chart's picture (unless a picture kept holds its pixels), the page
    // index drawn for it, its key, and the editor's picture.
    const QSize size(OriginalPicture.Width(), OriginalPicture.Height());
    const int64_t picture = platform::PictureBytes(size);
    const platform::Bitmap& chart = ChartPicture();
    std::vector<const uchar*> kept;
    for (const platform::Bitmap* p : {&OriginalPicture, &HighResPicture, &FabricPictureImage, &EditorBaseImageOriginal})
        if (!p->Empty())
            kept.push_back(p->Image().constBits());
    int64_t released = PageIndexBytes() + int64_t(UsedThreads.size()) * platform::KeyEntryBytes;
    for (const platform::Bitmap* p : std::initializer_list<const platform::Bitmap*>{&chart, &EditorBaseImage}) {
        if (p->Empty() || std::find(kept.begin(), kept.end(), p->Image().constBits()) != kept.end())
            continue;
        kept.push_back(p->Image().constBits());
        released += platform::PictureBytes(QSize(p->Width(), p->Height()));
    }
    const int64_t heldAfter = platform::MemoryHeld() - released;
    // The key is built again as for any chart picture kept whole: for the
    // colours the budget leaves beside the picture, its page index and all
    // else held. More colours than that are merged in a copy of the
    // picture, the original kept beside it.
    const int64_t keyed = platform::LargestKeyColours(size, heldAfter);
    const int64_t colours = platform::CountColours(OriginalPicture, keyed);
    const int64_t needed = colours <= keyed ? picture + colours * platform::KeyEntryBytes
                                            : 2 * picture + keyed * platform::KeyEntryBytes;
    const int64_t left = platform::PictureMemoryBudget - heldAfter;
    if (needed <= left)
        return true;
    platform::MessageBox(QString("The original image of %1 x %2 pixels cannot be brought back beside this chart's "
                                 "pictures: as the chart again, with its page index and a key of %3 colours, it "
                                 "needs %4 MB, and %5 MB is left of the %6 MB a chart may take.\n\nThe chart is "
                                 "left as it is. Open the original picture shrunk (File > Open Chart Image) to "
                                 "start from it again.")
                             .arg(size.width())
                             .arg(size.height())
                             .arg(QLocale().toString(qlonglong(std::min(colours, keyed))))
                             .arg((needed + (1 << 20) - 1) >> 20)
                             .arg(std::max<int64_t>(left, 0) >> 20)
                             .arg(platform::PictureMemoryBudget >> 20),
                         "Revert to Original Image", platform::MB_OK | platform::MB_ICONWARNING);
    return false;
}

void TPlanForm::ReverttoOriginalImage1Click()
{
    // Nothing changes unless the original fits back.
    if (OriginalPicture.Empty() || !OriginalFitsBack())
        return;
    // The original arrives as a chart of its own: the key goes with the
    // picture it was built for, its room given back before the original's
    // page index, its merged copy and its key (or the conversion its colours
    // call for) are made. A key of millions of colours would otherwise stay
    // alive beside them all.
    ChartArriving = true;
    SetKeyAside();
    std::vector<DMCColourData>().swap(UsedThreads);
    ShowKeyList();
    RedrawSymbolStrip();
    ChartModified = false;
    ChartPicture() = OriginalPicture;
    ChartPictureBox->PictureChanged();
    if (CropOffsetX != 0 || CropOffsetY != 0) {
        Chart().ShiftContent(CropOffsetX, CropOffsetY);
        ProjectModified = true;
    }
    OriginalImage.OffsetX = int32_t(std::trunc(OriginalImage.OffsetX - CropOffsetX * OriginalImage.ScaleFactor));
    OriginalImage.OffsetY = int32_t(std::trunc(OriginalImage.OffsetY - CropOffsetY * OriginalImage.ScaleFactor));
    CropOffsetX = 0;
    CropOffsetY = 0;
    OriginalFrame.Forget();
    if (EditorBaseImageOriginal.Empty()) {
        EditorBaseImage = platform::Bitmap();
    } else {
        EditorBaseImage = EditorBaseImageOriginal;
        EditorBaseImageOriginal = platform::Bitmap();
    }
    AfterPictureChanged();
}

bool TPlanForm::ConversionCalledFor(bool blendVariant, const std::vector<ColourTally>& tally) const
{
    return !ConversionDeclined &&
           !RangeTestPasses(tally, Catalogue.RangeThreads, blendVariant ? &Catalogue.RangeBlends : nullptr,
                            UserSelectsFabricColour, Catalogue.SelectedFabric.Colour);
}

bool TPlanForm::ConvertUnknownColours(bool blendVariant, std::vector<ColourTally>& tally)
{
    // The tally of the unconverted picture (millions of colours, for a scan)
    // is given up while the conversion dialog holds its pictures, and made
    // again of the converted picture.
    std::vector<ColourTally>().swap(tally);
    // The picture the command replaced (and the key set aside with it) is
    // given up where the conversion at the picture's full size needs their
    // room; kept, a stop gives the chart back as it was.
    const platform::Bitmap& picture = ChartPicture();
    const int64_t fullSize =
        int64_t(picture.Width()) * picture.Height() * (8 + ConversionEngine::WorkingBytesPerStitch);
    if (chartChange_ && platform::PictureMemoryBudget - AccountHeldBytes() < fullSize)
        chartChange_->GiveUpPicture();
    ColourReduction1Click();
    FormResize();
    platform::SetBusy(true);
    return Catalogue.UseBlends != blendVariant;
}

bool TPlanForm::ConvertNewPicture()
{
    const platform::Bitmap& picture = ChartPicture();
    if (!CheckNewImage || picture.Height() == 0)
        return false;
    const int n = std::min(4, picture.Width());
    const QRgb* top = picture.ScanLine(0);
    for (int x = 0; x < n; ++x) {
        const int32_t colour = platform::toColourValue(top[x]);
        bool matched = false;
        for (const DMCColourData& t : Catalogue.RangeThreads)
            matched = matched || t.Colour == colour;
        for (const TweedColourData& b : Catalogue.RangeBlends)
            matched = matched || b.Blend.Colour == colour;
        if (!matched) {
            // The chart the opened picture replaces is kept, to be put back
            // should the command stop, while the memory beside it holds the
            // picture's conversion at its full size. Where it does not, that
            // chart goes now, its pictures, key and page index: the
            // conversion has the room the new chart leaves, and a stop
            // leaves the picture as opened.
            const int64_t fullSize =
                int64_t(picture.Width()) * picture.Height() * (8 + ConversionEngine::WorkingBytesPerStitch);
            // The page index of the unconverted picture, as large as it, is
            // not drawn for the dialog either: drawn there, it took the room
            // it was given up for, and a limit of the system's refused the
            // open before the dialog showed.
            const QScopedValueRollback givenUp(pageIndexGivenUp_, pageIndexGivenUp_);
            if (chartChange_ && platform::PictureMemoryBudget - AccountHeldBytes() < fullSize) {
                chartChange_->KeepChartAsItStands();
                PageIndexPictureBox->Picture = platform::Bitmap();
                PageIndexPictureBox->PictureChanged();
                pageIndexGivenUp_ = true;
            }
            ColourReduction1Click();
            // An accepted conversion leaves no new picture to test.
            return CheckNewImage;
        }
    }
    return false;
}
