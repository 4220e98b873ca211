// The main window's picture commands: a new blank chart, crop and change of
// the picture's size, the image information reports, the Default Settings
// dialog and the swatch pictures of the fabric colours, threads and blends.
#include "app/ChartSettings.h"
#include "app/CropChartImage.h"
#include "app/DefaultSettings.h"
#include "app/EventHook.h"
#include "app/ImageDetails.h"
#include "app/ImageReport.h"
#include "app/IncreaseSize.h"
#include "platform/ColourBudget.h"
#include "app/NewImage.h"
#include "app/StitchForm.h"
#include "platform/InputRules.h"
#include "document/ChartSheet.h"
#include "document/DocumentDefinitionForm.h"
#include "document/PrintPreview.h"
#include "platform/Ansi.h"
#include "platform/AppFolder.h"
#include "platform/Canvas.h"
#include "platform/Clipboard.h"
#include "platform/Colour.h"
#include "platform/Cursors.h"
#include "platform/Dialogs.h"
#include "platform/LongWork.h"
#include "platform/IniFile.h"
#include "platform/MemoryAccount.h"
#include "platform/Numbers.h"
#include "platform/PathText.h"
#include "platform/Printer.h"
#include <QAction>
#include <QStringList>
#include <QCheckBox>
#include <QEvent>
#include <QScopeGuard>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QSpinBox>
#include <QTextCursor>
#include <QTextEdit>
#include <algorithm>
#include <exception>
#include <cmath>
#include <vector>

namespace {

struct SwatchKind {
    const char* Word;
    int PerRow;
};

SwatchKind SwatchOf(int32_t kind)
{
    switch (kind) {
    case 1:
        return {"Thread", 15};
    case 2:
        return {"Blended Thread", 100};
    default:
        return {"Background Fabric", 15};
    }
}

// The first words of a saved swatch's proposed name.
std::string SwatchRangeWord(int32_t range)
{
    switch (range) {
    case 1:
        return "DMCCottonFloss Monochrome";
    case 2:
        return "AnchorCottonFloss";
    default:
        if (range < 3)
            return "DMCCottonFloss";
        const platform::IniFile ini(platform::SettingsFilePath());
        return ini.ReadString("ThreadSettings", "RangeTitle" + std::to_string(range), "DMCCottonFloss");
    }
}

QAction* TaggedItem(QMenu* menu, const QString& caption, int tag, int helpContext)
{
    QAction* a = menu->addAction(caption);
    a->setProperty("Tag", tag);
    a->setData(helpContext);
    return a;
}

// A size typed into the New dialog; text that is no number counts as 100.
int NewChartSide(const QLineEdit* edit)
{
    const int side = platform::StrToIntDef(edit->text().toStdString(), 100);
    return std::clamp(side, 1, TNewImageForm::LargestSide);
}

} // namespace

void TPlanForm::InstallImageCommands()
{
    New1->setEnabled(true);
    ConnectChartCommand(New1, &TPlanForm::New1Click);
    ConnectChartCommand(CropImage1, &TPlanForm::CropImage1Click);
    ConnectChartCommand(ChangeChartImageSize1, &TPlanForm::ChangeChartImageSize1Click);

    for (QAction* a : SettingsMenu->actions())
        if (a->text() == "Default Settings")
            DefaultSettings1 = a;
    if (DefaultSettings1) {
        DefaultSettings1->setEnabled(true);
        connect(DefaultSettings1, &QAction::triggered, this, &TPlanForm::DefaultSettings1Click);
    }

    SaveSwatchMenu = new QMenu("Save Swatch Files", FileMenu);
    SaveBackgroundFabricSwatch1 = TaggedItem(SaveSwatchMenu, "Save Background Fabric Swatch", 0, 10104);
    SaveThreadSwatch1 = TaggedItem(SaveSwatchMenu, "Save Thread Swatch", 1, 10104);
    SaveBlendedThreadSwatch1 = TaggedItem(SaveSwatchMenu, "Save Blended Thread Swatch", 2, 10104);
    FileMenu->insertMenu(Exit1, SaveSwatchMenu);
    FileMenu->insertSeparator(Exit1);
    CopySwatchMenu = new QMenu("Copy Swatches", EditMenu);
    CopyBackgroundFabricSwatch1 = TaggedItem(CopySwatchMenu, "Copy Background Fabric Swatch", 0, 10110);
    CopyThreadSwatch1 = TaggedItem(CopySwatchMenu, "Copy Thread Swatch", 1, 10110);
    CopyBlendedThreadSwatch1 = TaggedItem(CopySwatchMenu, "Copy Blended Thread Swatch", 2, 10110);
    EditMenu->addSeparator();
    EditMenu->addMenu(CopySwatchMenu);
    for (QAction* a : SaveSwatchMenu->actions())
        connect(a, &QAction::triggered, this, [this, a] { SaveSwatch(a); });
    for (QAction* a : CopySwatchMenu->actions())
        connect(a, &QAction::triggered, this, [this, a] { CopySwatch(a); });

    QAction* first = ImageInfoMenu->actions().isEmpty() ? nullptr : ImageInfoMenu->actions().first();
    ImageDetails1 = new QAction("All Image Details", ImageInfoMenu);
    ImageThreadDetails1 = new QAction("Image Thread Details", ImageInfoMenu);
    ColourCountDetailsItem = new QAction("10x10 Square Colour Count Details", ImageInfoMenu);
    int tag = 0;
    for (QAction* a : {ImageDetails1, ImageThreadDetails1, ColourCountDetailsItem}) {
        a->setProperty("Tag", tag++);
        a->setData(10120);
        ImageInfoMenu->insertAction(first, a);
        connect(a, &QAction::triggered, this, [this, a] { ImageDetailsClick(a); });
    }
    connect(ImageInfoMenu, &QMenu::aboutToShow, this, &TPlanForm::ImageInfoMenuPopup);

    // The pictures' hints go once the user has found their menus; a click on
    // the page index previews the page clicked.
    auto* hook = new EventHook(this, [this](QObject* watched, QEvent* event) {
        if (event->type() == QEvent::ContextMenu)
            watched == ChartPictureBox ? ChartPictureBoxContextPopup() : PageIndexPictureBoxContextPopup();
        if (watched != PageIndexPictureBox ||
            (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease))
            return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        // A click is a press and a release on the box: a release elsewhere
        // takes the press back, and the end of a press a menu or another
        // window took over is no click.
        if (event->type() == QEvent::MouseButtonRelease && !platform::EndsADrag(*mouse) &&
            PageIndexPictureBox->rect().contains(mouse->position().toPoint()))
            PageIndexPictureBoxMouseUp(mouse->button(), mouse->position().toPoint().x(),
                                       mouse->position().toPoint().y());
        // The page index takes the press, so the release comes back to it.
        return true;
    });
    hook->Watch(ChartPictureBox);
    hook->Watch(PageIndexPictureBox);

    InstallHelpCommands();
}

void TPlanForm::New1Click()
{
    if (!SaveChangesFirst())
        return;
    TNewImageForm form(this);
    form.UserSelectsFabricColour = UserSelectsFabricColour;
    form.SelectedFabric = Catalogue.SelectedFabric;
    form.ColourSpace = ConversionSettings.ColourSpace;
    form.RangeThreads = Catalogue.RangeThreads;
    form.ShowFabricAndRange();
    if (platform::ShowModal(form) != platform::mrOk)
        return;
    UserSelectsFabricColour = form.UserSelectsFabricColour;
    Catalogue.SelectedFabric = form.SelectedFabric;
    if (form.CurrentRange != Catalogue.CurrentRange) {
        Catalogue.CurrentRange = form.CurrentRange;
        {
            platform::IniFile ini(platform::SettingsFilePath());
            ChartSettings::WriteCurrentRange(ini, form.CurrentRange);
        }
        LoadThreadRange();
    }

    // A chart of no pixels would trouble every other command: at least 1 x 1.
    ChartPicture() = platform::Bitmap(NewChartSide(form.ImageWidth), NewChartSide(form.ImageHeight));
    ChartPicture().Fill(Catalogue.SelectedFabric.Colour);
    ChartPictureBox->PictureChanged();

    // Nothing of the previous chart stays behind for the editor to find.
    OriginalPicture = platform::Bitmap();
    HighResPicture = platform::Bitmap();
    const std::string highResName = OriginalImage.FileName;
    OriginalImage = originalimagefile();
    OriginalImage.FileName = highResName;
    BackStitches.clear();
    EditorBaseImage = platform::Bitmap();
    EditorBaseImageOriginal = platform::Bitmap();
    Chart().ClearEditorObjects();

    ChartFileName = "New Image.bmp";
    OwnFiles.clear();
    // The title was the previous chart's: the close question and the PDF of
    // the new chart would carry it. A new chart is "This Chart", as at start-up.
    Printout.Title = printout().Title;
    PageIndexPictureBox->move(ChartPictureBox->x(), ChartPictureBox->y() + ChartPictureBox->height() + 1);
    ChartModified = true;
    LayoutChartSheetXRef();
    FormResize();
    setWindowTitle("New Image.bmp");

    AfterPictureChanged();
    EnableChartCommands(false);
    PageIndexPictureBox->move(ChartPictureBox->x(), ChartPictureBox->y() + ChartPictureBox->height() + 1);
    CropOffsetX = CropOffsetY = 0;
    platform::SetBusy(false);
    // A new chart is drawn: the image editor opens on it at once.
    ImageEditor1Click();
}

void TPlanForm::DefaultSettings1Click()
{
    TDefaultSettingsForm form(this);
    // The default margins become this chart's: they must leave room on its papers.
    form.MarginProblem = [this](const printout& d) {
        printout chart = Printout;
        chart.LeftMargin = d.LeftMargin;
        chart.RightMargin = d.RightMargin;
        chart.TopMargin = d.TopMargin;
        chart.BottomMargin = d.BottomMargin;
        return MarginProblems(chart, PDFPage);
    };
    ChartSettings before;
    before.Read(platform::IniFile(platform::SettingsFilePath()));
    if (platform::ShowModal(form) != platform::mrOk)
        return;
    // The chart takes the defaults the user changed; those left as they were
    // leave the chart's own settings (its margins, fonts, counts) as they are.
    ChartSettings after;
    after.Read(platform::IniFile(platform::SettingsFilePath()));
    const printout definition = Printout;
    const threadconvsettings conversion = ConversionSettings;
    TakeSettings(after, &before);
    if (!ChartPicture().Empty() && !(Printout == definition && ConversionSettings == conversion))
        ProjectModified = true;
    // The settings may bring another chart count: the strip and the pages follow it.
    AfterKeyChanged();
}

void TPlanForm::CropImage1Click()
{
    Chart().KeepOriginalPicture();
    TCropChartImageForm form(this);
    form.SourcePicture = ChartPicture();
    form.SetupCropDialog();
    if (platform::ShowModal(form) != platform::mrOk || !form.Cropped)
        return;
    const QRect selection = form.Selection();
    OriginalFrame.Crop(QSize(OriginalPicture.Width(), OriginalPicture.Height()),
                       QSize(ChartPicture().Width(), ChartPicture().Height()), selection);
    ChartPicture() = form.CroppedPicture->Picture;
    ChartPictureBox->PictureChanged();
    ChartModified = true;
    const int left = selection.left(), top = selection.top();
    if (left != 0 || top != 0) {
        Chart().ShiftContent(-left, -top);
        ProjectModified = true;
        CropOffsetX += left;
        CropOffsetY += top;
        OriginalImage.OffsetX = int32_t(std::trunc(OriginalImage.OffsetX + left * OriginalImage.ScaleFactor));
        OriginalImage.OffsetY = int32_t(std::trunc(OriginalImage.OffsetY + top * OriginalImage.ScaleFactor));
    }
    // The editor's base picture is cut like the chart; without one it becomes the cropped chart.
    EditorBaseImageOriginal = EditorBaseImage;
    platform::Bitmap base = ChartPicture();
    if (!EditorBaseImage.Empty()) {
        platform::Canvas canvas(base);
        canvas.Draw(-left, -top, EditorBaseImage);
    }
    EditorBaseImage = base;

    AfterPictureChanged();
}

int64_t TPlanForm::HeldPictureBytes() const
{
    // Copies of one picture share its pixels: each picture held counts once,
    // and the page index repeats the chart picture.
    std::vector<const uchar*> counted;
    int64_t held = platform::PictureBytes(QSize(ChartPicture().Width(), ChartPicture().Height()));
    for (const platform::Bitmap* picture : std::initializer_list<const platform::Bitmap*>{
             &ChartPicture(), &OriginalPicture, &HighResPicture, &EditorBaseImage}) {
        const uchar* pixels = picture->Image().constBits();
        if (picture->Empty() || std::find(counted.begin(), counted.end(), pixels) != counted.end())
            continue;
        counted.push_back(pixels);
        held += platform::PictureBytes(QSize(picture->Width(), picture->Height()));
    }
    return held;
}

int64_t TPlanForm::AccountHeldBytes() const
{
    return std::max(HeldPictureBytes(), platform::MemoryHeld());
}

int32_t TPlanForm::ChartFabricColour() const
{
    if (UserSelectsFabricColour)
        return Catalogue.SelectedFabric.Colour;
    if (FabricInKey && !UsedThreads.empty())
        return UsedThreads[0].Colour;
    // Without a fabric of its own the chart's colours are all range threads: so is the new area.
    return Catalogue.RangeThreads.empty() ? 0xFFFFFF : Catalogue.RangeThreads[0].Colour;
}

int64_t TPlanForm::LimitedByAddressSpace(int64_t room, int64_t bytesEach)
{
    const int64_t left = platform::AddressSpaceLeft();
    return (left > 0 ? std::min(room, left) : room) / bytesEach;
}

int64_t TPlanForm::LargestNewChartPixels(int64_t workingBytes) const
{
    // The chart, saved with the new picture, opens again. Beside the
    // pictures, the key and whatever else the account holds stay alive
    // until the new picture replaces the chart's.
    // Nor more than the process's own limit of address space leaves beside
    // what it holds now, where it has one that leaves any room.
    const int64_t most = LimitedByAddressSpace(platform::PictureMemoryBudget - AccountHeldBytes(), 8 + workingBytes);
    return std::clamp<int64_t>(most, 0, platform::LargestFullSizeChartPixels);
}

QSize TPlanForm::MockupPictureRoom(QSize page) const
{
    // The mock-up is drawn for its page and held while the page is written,
    // beside the pictures and key the chart holds: its pixels (and the page's
    // copy of them) come out of what the budget leaves, four million at least.
    const int64_t most = std::max<int64_t>(int64_t(4) << 20, (platform::PictureMemoryBudget - AccountHeldBytes()) / 8);
    const double area = double(page.width()) * page.height();
    if (area <= double(most))
        return page;
    const double f = std::sqrt(double(most) / area);
    return QSize(std::max(1, int(page.width() * f)), std::max(1, int(page.height() * f)));
}

QString TPlanForm::PicturesKeptBesideChart() const
{
    // Each picture named once, however many hold its pixels.
    std::vector<const uchar*> named;
    QStringList kept;
    const auto name = [&](const platform::Bitmap& picture, const QString& what) {
        if (picture.Empty() || std::find(named.begin(), named.end(), picture.Image().constBits()) != named.end())
            return;
        named.push_back(picture.Image().constBits());
        kept << what.arg(picture.Width()).arg(picture.Height());
    };
    name(OriginalPicture, "the original picture of %1 x %2 pixels, which Revert to Original Image brings back");
    name(HighResPicture, "the high resolution image of %1 x %2 pixels");
    name(FabricPictureImage, "the fabric picture of %1 x %2 pixels");
    name(EditorBaseImage, "the image editor's picture of %1 x %2 pixels");
    name(EditorBaseImageOriginal, "the image editor's picture of %1 x %2 pixels from before its last change");
    return kept.join("; ");
}

void TPlanForm::ChangeChartImageSize1Click()
{
    Chart().KeepOriginalPicture();
    // The dialog's preview is the new picture, made beside the chart, its
    // original and key. The page index is drawn again for the new size: it
    // is given up while the dialog is open (drawn again if the chart stays),
    // so a chart already held can still be made smaller. Once the new
    // picture replaces the chart, the chart's pixels go (unless a picture
    // kept holds them), and so does its key: the new picture's key is built
    // in its place (no larger than the old one, or than the least a key is
    // given where more colours would not fit: the new picture's colours are
    // then merged), then its page index is drawn.
    // A larger chart is let through only where it fits beside all of these;
    // a chart as large as this one, or smaller, where it fits beside them
    // once the page index is given up and, after, beside what stays.
    const platform::Bitmap& chart = ChartPicture();
    const int64_t larger = LargestNewChartPixels(0);
    const int64_t key = int64_t(UsedThreads.size()) * platform::KeyEntryBytes;
    const int64_t room = platform::PictureMemoryBudget - (AccountHeldBytes() - PageIndexBytes());
    const int64_t keyAfter = std::min(key, platform::KeyColoursAllowance * platform::KeyEntryBytes);
    const int64_t roomAfter = room + ChartOwnPixelBytes() + key - keyAfter;
    // What stays beside the new picture, its page index and its key.
    const int64_t besideAfter = platform::PictureMemoryBudget - room - ChartOwnPixelBytes() - key;
    const int64_t pixelBytes = platform::PictureBytes(QSize(1, 1));
    const QString keptBeside = PicturesKeptBesideChart();
    PageIndexPictureBox->Picture = platform::Bitmap();
    PageIndexPictureBox->PictureChanged();
    const auto drawIndexAgain = qScopeGuard([this] {
        // Run as the command ends, where nothing may escape: a page index
        // refused its memory, or its drawing cancelled, is drawn at the next
        // layout. A command that stopped has the chart put back, and its
        // page index drawn with it: not the one of the chart given up.
        try {
            if (PageIndexPictureBox->Picture.Empty() && std::uncaught_exceptions() == 0)
                LayoutChartSheetXRef();
        } catch (const std::exception&) {
        }
    });
    TIncreaseSizeForm form(this);
    form.SourcePicture = ChartPicture();
    // Made now, the new picture and its page index take the process's
    // address space beside what it holds, whatever goes after.
    const int64_t smaller = std::min({room / pixelBytes, roomAfter / (2 * pixelBytes),
                                      LimitedByAddressSpace(roomAfter, 2 * pixelBytes),
                                      int64_t(chart.Width()) * chart.Height()});
    form.LargestPixels = std::clamp<int64_t>(std::max(larger, smaller), 0, platform::LargestFullSizeChartPixels);
    form.KeptBeside = keptBeside;
    // A larger chart is made beside the key too, which it keeps as it is or with a colour more.
    QStringList keptLarger(keptBeside);
    keptLarger.removeAll(QString());
    if (!UsedThreads.empty())
        keptLarger << QString("the key of %1 colours").arg(QLocale().toString(qlonglong(UsedThreads.size())));
    form.KeptBesideLarger = keptLarger.join("; ");
    form.BackgroundColour = ChartFabricColour();
    form.InitialiseFromImage();
    form.PickerColours = Catalogue.RangeThreads;
    if (platform::ShowModal(form) != platform::mrOk)
        return;
    const int dx = form.OldImageX, dy = form.OldImageY;
    if (ChartPicture().Width() == form.WidthUpDown->value() && ChartPicture().Height() == form.HeightUpDown->value() &&
        dx == 0 && dy == 0)
        return;
    // Its colours are kept within the budget, or the chart stays as it was.
    platform::Bitmap resized = std::move(form.PreviewPicture->Picture);
    // The dialog's copy of the chart would keep the chart's pixels alive
    // beside the new picture, its key and a conversion of it.
    form.SourcePicture = platform::Bitmap();
    const QString change = QString("Change the chart to %1 x %2 pixels").arg(resized.Width()).arg(resized.Height());
    if (KeepKeyWithinBudget(resized, QFileInfo(platform::QPath(ChartFileName)).fileName(), change, besideAfter) < 0)
        return;
    // A key of many colours (a picture not converted) is given up before the
    // new one is built: kept, it would stand beside the new picture, its key
    // and its page index.
    if (key > platform::KeyColoursAllowance * platform::KeyEntryBytes) {
        SetKeyAside();
        std::vector<DMCColourData>().swap(UsedThreads);
        std::vector<BlendXRef>().swap(KeyXRef);
        ShowKeyList();
        RedrawSymbolStrip();
    }
    OriginalFrame.Resize(QSize(OriginalPicture.Width(), OriginalPicture.Height()),
                         QSize(ChartPicture().Width(), ChartPicture().Height()), QPoint(dx, dy),
                         QSize(resized.Width(), resized.Height()));
    ChartPicture() = std::move(resized);
    const platform::Bitmap& preview = ChartPicture();
    ChartPictureBox->PictureChanged();
    ChartModified = true;
    UseAnchor->setEnabled(!Catalogue.UseBlends);
    if (Catalogue.UseBlends)
        UseAnchor->setChecked(false);
    if (dx != 0 || dy != 0)
        Chart().ShiftContent(dx, dy);
    if (OriginalImage.Loaded) {
        OriginalImage.OffsetX -= int32_t(std::trunc(dx * OriginalImage.ScaleFactor));
        OriginalImage.OffsetY -= int32_t(std::trunc(dy * OriginalImage.ScaleFactor));
    }
    if (!EditorBaseImage.Empty()) {
        EditorBaseImageOriginal = EditorBaseImage;
        platform::Bitmap base(preview.Width(), preview.Height());
        base.Fill(form.BackgroundColour);
        {
            platform::Canvas canvas(base);
            canvas.Draw(dx, dy, EditorBaseImage);
        }
        EditorBaseImage = base;
    }

    AfterPictureChanged();
}

void TPlanForm::ImageInfoMenuPopup()
{
    const bool chart = HasChart();
    for (QAction* a : {ImageDetails1, ImageThreadDetails1, ColourCountDetailsItem, ColourCountGraphItem,
                       StitchingComplexityMenu->menuAction()})
        a->setEnabled(chart);
}

void TPlanForm::ImageDetailsClick(QAction* item)
{
    const int tag = item->property("Tag").toInt();
    TImageDetailsForm window(this);
    // The squares of a chart of tens of millions of stitches take seconds:
    // the work shows its progress, and Cancel leaves the details unshown.
    try {
        platform::BusyCursor busy;
        platform::LongWork work("Image Details", this);
        if (tag == 0 || tag == 1) {
            work.Step(QString("Listing the key's %1 colours").arg(UsedThreads.size()));
            // The details' lines are 1252 text; a range title beyond it is
            // kept whole, as a data file stores it.
            const std::string rangeTitle = platform::StoredPath(platform::Utf8Path(Catalogue.RangeTitle));
            const ImageReportInput input{ChartFileName,
                                         ChartPicture().Width(),
                                         ChartPicture().Height(),
                                         UsedThreads,
                                         KeyXRef,
                                         Catalogue.RangeThreads,
                                         Catalogue.RangeBlends,
                                         rangeTitle,
                                         Background->isChecked(),
                                         UseAnchor->isChecked(),
                                         Catalogue.UseBlends,
                                         Complexity};
            window.AddLines(ImageThreadSection(input), ImageDetailsTitle(ChartFileName));
        }
        if (tag == 0 || tag == 2) {
            work.Step(QString("Counting the colours of each 10 x 10 square of %1 x %2 stitches")
                          .arg(ChartPicture().Width())
                          .arg(ChartPicture().Height()));
            const bool skipFabric = FabricInKey && !UsedThreads.empty() && !Background->isChecked();
            window.AddLines(
                ImageSquareSection(ScanSquares(ChartPicture(), skipFabric, skipFabric ? UsedThreads[0].Colour : 0)));
        }
    } catch (const platform::WorkCancelled&) {
        return;
    }
    window.DetailsText->moveCursor(QTextCursor::Start);
    platform::ShowModal(window);
}

void TPlanForm::DrawSwatch(platform::Bitmap& picture, int32_t kind)
{
    std::vector<int32_t> colours;
    if (kind == 1) {
        for (const DMCColourData& t : Catalogue.RangeThreads)
            colours.push_back(t.Colour);
    } else if (kind == 2) {
        for (const TweedColourData& b : Catalogue.RangeBlends)
            colours.push_back(b.Blend.Colour);
    } else {
        for (const DMCColourData& f : Catalogue.FabricColours)
            colours.push_back(f.Colour);
    }
    const int perRow = SwatchOf(kind).PerRow;
    // A count that fills its last row exactly still gets one more, empty row.
    picture = platform::Bitmap(10 * perRow, 10 * (int(colours.size()) / perRow) + 10);
    for (size_t i = 0; i < colours.size(); ++i) {
        const int left = 10 * (int(i) % perRow), top = 10 * (int(i) / perRow);
        const QRgb value = platform::toQRgb(colours[i]);
        for (int y = top; y < top + 8; ++y)
            std::fill_n(picture.ScanLine(y) + left, 8, value);
    }
}

void TPlanForm::SaveSwatch(QAction* item)
{
    if (!item)
        return;
    const int32_t kind = item->property("Tag").toInt();
    const QString word = SwatchOf(kind).Word;
    platform::FileDialogOptions swatchDialog;
    swatchDialog.Filter = "Bitmaps (*.bmp)|*.bmp";
    swatchDialog.DefaultExt = "bmp";
    swatchDialog.Caption = "Save " + word + " Swatch";
    QString fileName = platform::QPath(platform::PathFromStored(SwatchRangeWord(Catalogue.CurrentRange))) + " " + word + " Swatch";
    if (!platform::Dialogs().SaveFile(swatchDialog, fileName))
        return;
    platform::Bitmap swatch;
    DrawSwatch(swatch, kind);
    swatch.SaveToFile(fileName);
}

void TPlanForm::CopySwatch(QAction* item)
{
    platform::Bitmap swatch;
    DrawSwatch(swatch, item ? item->property("Tag").toInt() : 0);
    if (!platform::ClipboardSetBitmap(swatch))
        platform::ShowMessage("Sorry, Failed to copy image to clipboard.");
}

void TPlanForm::PageIndexPictureBoxMouseUp(Qt::MouseButton button, int x, int y)
{
    if (button != Qt::LeftButton)
        return;
    PrintColour->setChecked(true);
    const pagegrid grid = GetPageGrid();
    // A click on a number beside the tiles (of a short last row or column) is one on its page.
    const int column = std::clamp(x / (grid.StitchesAcross + 1), 0, std::max(0, grid.PagesAcross - 1));
    const int row = std::clamp(y / (grid.StitchesDown + 1), 0, std::max(0, grid.PagesDown - 1));
    const int page = column + row * grid.PagesAcross;

    // The sheets take the margins the grid was laid out with on this paper;
    // they are drawn while the preview is shown, so the definition outlives it.
    const printout pages = PrinterPagesDefinition(Printout);
    TPrintPreviewForm preview(this);
    {
        platform::BusyCursor busy;
        preview.setWindowTitle("Chart Preview");
        // A preview page has the printed page's size at the screen's resolution.
        platform::PrinterDevice& printer = platform::Printer();
        const int screen = ScreenPixelsPerInch(), paper = printer.Resolution();
        preview.PageWidth = int(int64_t(screen) * printer.PageWidth() / paper);
        preview.PageHeight = int(int64_t(screen) * printer.PageHeight() / paper);
        preview.LargestOpeningReduction = TPrintPreviewForm::ReadableReduction;
        const int32_t printerCellSize = CellSize;
        CellSize = int32_t(int64_t(CellSize) * screen / paper);
        DocumentSource source = Chart().DocumentView(pages, Choices());
        source.SimpleKey = grid.ShowSimpleKey;
        CellSize = printerCellSize;
        // Each sheet is drawn when the preview shows it.
        preview.SetPages(grid.PagesDown * grid.PagesAcross, [source, grid](int32_t sheet, platform::Bitmap& bitmap) {
            platform::Canvas canvas(bitmap);
            DrawChartSheet(canvas, bitmap.Width(), bitmap.Height(), sheet / grid.PagesAcross, sheet % grid.PagesAcross,
                           grid.StitchesAcross, grid.StitchesDown, source);
        });
    }
    preview.CurrentPage = page;
    preview.ShowPreviewPage();
    platform::ShowModal(preview);
    PageIndexPictureBox->setToolTip(QString());
}

void TPlanForm::ChartPictureBoxContextPopup()
{
    ChartPictureBox->setToolTip(QString());
}

void TPlanForm::PageIndexPictureBoxContextPopup()
{
    PageIndexPictureBox->setToolTip(QString());
}
