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
#include "app/NewImage.h"
#include "app/StitchForm.h"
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
#include "platform/IniFile.h"
#include "platform/Numbers.h"
#include "platform/Printer.h"
#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QSpinBox>
#include <QTextCursor>
#include <QTextEdit>
#include <cmath>

namespace {

// The largest side a new chart may have: a mistyped size must not ask for
// more memory than a chart can sensibly use.
const int kLargestNewChart = 5000;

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
    return std::clamp(side, 1, kLargestNewChart);
}

} // namespace

void TPlanForm::InstallImageCommands()
{
    New1->setEnabled(true);
    connect(New1, &QAction::triggered, this, &TPlanForm::New1Click);
    connect(CropImage1, &QAction::triggered, this, &TPlanForm::CropImage1Click);
    connect(ChangeChartImageSize1, &QAction::triggered, this, &TPlanForm::ChangeChartImageSize1Click);

    for (QAction* a : Settings1->actions())
        if (a->text() == "Default Settings")
            DefaultSettings1 = a;
    if (DefaultSettings1) {
        DefaultSettings1->setEnabled(true);
        connect(DefaultSettings1, &QAction::triggered, this, &TPlanForm::DefaultSettings1Click);
    }

    SaveSwatchFiles1 = new QMenu("Save Swatch Files", File1);
    SaveBackgroundFabricSwatch1 = TaggedItem(SaveSwatchFiles1, "Save Background Fabric Swatch", 0, 10104);
    SaveThreadSwatch1 = TaggedItem(SaveSwatchFiles1, "Save Thread Swatch", 1, 10104);
    SaveBlendedThreadSwatch1 = TaggedItem(SaveSwatchFiles1, "Save Blended Thread Swatch", 2, 10104);
    File1->insertMenu(Exit1, SaveSwatchFiles1);
    File1->insertSeparator(Exit1);
    CopySwatches1 = new QMenu("Copy Swatches", Edit1);
    CopyBackgroundFabricSwatch1 = TaggedItem(CopySwatches1, "Copy Background Fabric Swatch", 0, 10110);
    CopyThreadSwatch1 = TaggedItem(CopySwatches1, "Copy Thread Swatch", 1, 10110);
    CopyBlendedThreadSwatch1 = TaggedItem(CopySwatches1, "Copy Blended Thread Swatch", 2, 10110);
    Edit1->addSeparator();
    Edit1->addMenu(CopySwatches1);
    for (QAction* a : SaveSwatchFiles1->actions())
        connect(a, &QAction::triggered, this, [this, a] { SaveSwatch(a); });
    for (QAction* a : CopySwatches1->actions())
        connect(a, &QAction::triggered, this, [this, a] { CopySwatch(a); });

    QAction* first = ImageInfo1->actions().isEmpty() ? nullptr : ImageInfo1->actions().first();
    ImageDetails1 = new QAction("All Image Details", ImageInfo1);
    ImageThreadDetails1 = new QAction("Image Thread Details", ImageInfo1);
    ImageColourCountDetails1 = new QAction("10x10 Square Colour Count Details", ImageInfo1);
    int tag = 0;
    for (QAction* a : {ImageDetails1, ImageThreadDetails1, ImageColourCountDetails1}) {
        a->setProperty("Tag", tag++);
        a->setData(10120);
        ImageInfo1->insertAction(first, a);
        connect(a, &QAction::triggered, this, [this, a] { ImageDetails1Click(a); });
    }
    connect(ImageInfo1, &QMenu::aboutToShow, this, &TPlanForm::ImageInfo1Click);

    // The pictures' hints go once the user has found their menus; a click on
    // the page index previews the page clicked.
    auto* hook = new EventHook(this, [this](QObject* watched, QEvent* event) {
        if (event->type() == QEvent::ContextMenu)
            watched == Image1 ? Image1ContextPopup() : Image4ContextPopup();
        if (watched != Image4 || (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease))
            return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        if (event->type() == QEvent::MouseButtonRelease)
            Image4MouseUp(mouse->button(), mouse->position().toPoint().x(), mouse->position().toPoint().y());
        // The page index takes the press, so the release comes back to it.
        return true;
    });
    hook->Watch(Image1);
    hook->Watch(Image4);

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
    Image1->PictureChanged();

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
    Image4->move(Image1->x(), Image1->y() + Image1->height() + 1);
    ChartModified = true;
    LayoutChartSheetXRef();
    FormResize();
    setWindowTitle("New Image.bmp");

    AfterPictureChanged();
    EnableChartCommands(false);
    Image4->move(Image1->x(), Image1->y() + Image1->height() + 1);
    CropOffsetX = CropOffsetY = 0;
    platform::SetBusy(false);
    // A new chart is drawn: the image editor opens on it at once.
    ImageEditor1Click();
}

void TPlanForm::DefaultSettings1Click()
{
    TDefaultSettingsForm form(this);
    if (platform::ShowModal(form) != platform::mrOk)
        return;
    LoadSettings();
    // The settings may bring another chart count: the strip and the pages follow it.
    AfterKeyChanged();
}

void TPlanForm::CropImage1Click()
{
    if (OriginalPicture.Empty())
        OriginalPicture = ChartPicture();
    TCropChartImageForm form(this);
    form.SourcePicture = ChartPicture();
    form.SetupCropDialog();
    if (platform::ShowModal(form) != platform::mrOk || !form.Cropped)
        return;
    ChartPicture() = form.CroppedPicture->Picture;
    Image1->PictureChanged();
    ChartModified = true;
    const QRect selection = form.Selection();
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

void TPlanForm::ChangeChartImageSize1Click()
{
    if (OriginalPicture.Empty())
        OriginalPicture = ChartPicture();
    TIncreaseSizeForm form(this);
    form.SourcePicture = ChartPicture();
    form.BackgroundColour = Catalogue.RangeThreads.empty() ? 0xFFFFFF : Catalogue.RangeThreads[0].Colour;
    form.InitialiseFromImage();
    form.PickerColours = Catalogue.RangeThreads;
    if (platform::ShowModal(form) != platform::mrOk)
        return;
    const int dx = form.OldImageX, dy = form.OldImageY;
    if (ChartPicture().Width() == form.WidthUpDown->value() && ChartPicture().Height() == form.HeightUpDown->value() &&
        dx == 0 && dy == 0)
        return;
    const platform::Bitmap& preview = form.PreviewPicture->Picture;
    ChartPicture() = preview;
    Image1->PictureChanged();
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

void TPlanForm::ImageInfo1Click()
{
    const bool chart = ChartPicture().Width() > 1 && ChartPicture().Height() > 1;
    for (QAction* a : {ImageDetails1, ImageThreadDetails1, ImageColourCountDetails1, ImageColourCountDetails2,
                       ImageComplexity1->menuAction()})
        a->setEnabled(chart);
}

void TPlanForm::ImageDetails1Click(QAction* item)
{
    const int tag = item->property("Tag").toInt();
    TImageDetailsForm window(this);
    {
        platform::BusyCursor busy;
        if (tag == 0 || tag == 1) {
            const ImageReportInput input{ChartFileName,
                                         ChartPicture().Width(),
                                         ChartPicture().Height(),
                                         UsedThreads,
                                         KeyXRef,
                                         Catalogue.RangeThreads,
                                         Catalogue.RangeBlends,
                                         Catalogue.RangeTitle,
                                         Background->isChecked(),
                                         UseAnchor->isChecked(),
                                         Catalogue.UseBlends,
                                         Complexity};
            window.AddLines(ImageThreadSection(input), true);
        }
        if (tag == 0 || tag == 2) {
            const bool skipFabric = FabricInKey && !UsedThreads.empty() && !Background->isChecked();
            window.AddLines(
                ImageSquareSection(ScanSquares(ChartPicture(), skipFabric, skipFabric ? UsedThreads[0].Colour : 0)));
        }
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
    platform::FileDialogOptions SavePictureDialog1;
    SavePictureDialog1.Filter = "Bitmaps (*.bmp)|*.bmp";
    SavePictureDialog1.DefaultExt = "bmp";
    SavePictureDialog1.Caption = "Save " + word + " Swatch";
    QString fileName = platform::FromAnsi(SwatchRangeWord(Catalogue.CurrentRange)) + " " + word + " Swatch";
    if (!platform::Dialogs().SaveFile(SavePictureDialog1, fileName))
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

void TPlanForm::Image4MouseUp(Qt::MouseButton button, int x, int y)
{
    if (button != Qt::LeftButton)
        return;
    PrintColour->setChecked(true);
    const pagegrid grid = GetPageGrid();
    const int page = x / (grid.StitchesAcross + 1) + y / (grid.StitchesDown + 1) * grid.PagesAcross;

    TPrintPreviewForm preview(this);
    {
        platform::BusyCursor busy;
        preview.setWindowTitle("Chart Preview");
        // A preview page has the printed page's size at the screen's resolution.
        platform::PrinterDevice& printer = platform::Printer();
        const int screen = ScreenPixelsPerInch(), paper = printer.Resolution();
        preview.PageWidth = int(int64_t(screen) * printer.PageWidth() / paper);
        preview.PageHeight = int(int64_t(screen) * printer.PageHeight() / paper);
        preview.PageCapacity = grid.PagesDown * grid.PagesAcross;
        preview.CreatePreviewPages();
        const int32_t printerCellSize = CellSize;
        CellSize = int32_t(int64_t(CellSize) * screen / paper);
        const DocumentSource source = Chart().DocumentView(Printout, Choices());
        CellSize = printerCellSize;
        for (int row = 0; row < grid.PagesDown; ++row)
            for (int column = 0; column < grid.PagesAcross; ++column) {
                platform::Canvas canvas(preview.Pages[size_t(row * grid.PagesAcross + column)]);
                DrawChartSheet(canvas, preview.PageWidth, preview.PageHeight, row, column, grid.StitchesAcross,
                               grid.StitchesDown, source);
            }
    }
    preview.CurrentPage = page;
    preview.ShowPreviewPage();
    platform::ShowModal(preview);
    Image4->setToolTip(QString());
}

void TPlanForm::Image1ContextPopup()
{
    Image1->setToolTip(QString());
}

void TPlanForm::Image4ContextPopup()
{
    Image4->setToolTip(QString());
}
