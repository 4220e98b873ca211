// The image editor's clipboard commands, its commands on the whole picture
// (count colours, change size, mock-up, collapse, mirror and flip), the
// fabric colour, and Regenerate Flood Fill.
#include "backstitch/Mockup.h"
#include "conversion/ThreadConversion.h"
#include "editor/tools/ToolRecords.h"
#include "editor/view/ImageEditor.h"
#include "editor/view/NearestThread.h"
#include "editor/view/RegionGrowing.h"
#include "platform/Ansi.h"
#include "platform/Clipboard.h"
#include "platform/Colour.h"
#include "platform/Cursors.h"
#include "platform/Dialogs.h"
#include "platform/ErrorText.h"
#include "platform/LongWork.h"
#include "platform/MemoryAccount.h"
#include "platform/Numbers.h"
#include "threads/FabricSelection.h"
#include "threads/PictureView.h"
#include "threads/TextHelpers.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QToolButton>
#include <algorithm>
#include <unordered_set>

namespace {

// The empty test comes first, so an empty picture never reaches the clipboard call; both cases end
// in the same message. The copy commands below rely on this for their failure message and do no
// checking of their own.
void CopyToClipboard(const platform::Bitmap& picture)
{
    if (picture.Empty() || !platform::ClipboardSetBitmap(picture))
        platform::ShowMessage("Sorry, Failed to copy image to clipboard.");
}

} // namespace

// ---- Clipboard

void TImageEditorForm::CopyChartImage1Click() { CopyToClipboard(ComposeAtStitchScale()); }

void TImageEditorForm::CopyStandardPaletteClick()
{
    CopyToClipboard(StandardPalettePicture->Picture);
}

void TImageEditorForm::CopyBlendPaletteClick()
{
    CopyToClipboard(BlendPalettePicture->Picture);
}

// Copies what the view shows, at its present zoom and pan, without the blank area that lies beyond
// the picture's right and bottom edges.
void TImageEditorForm::CopyDisplayedImage1Click()
{
    platform::Bitmap copy = EditorPicture->Picture.AtScaleOne();
    const int z = std::max(Zoom, 1);
    // PanX counts stitches, so the difference times the zoom is the width in view pixels from the
    // view's left edge to the picture's right edge. A picture 100 stitches wide, panned by 40 at
    // zoom 5, fills (100 - 40) * 5 = 300 pixels, so a 400 pixel view is cut to 300. The outer max
    // keeps the size from going negative.
    const int width = std::min(copy.Width(), std::max((BasePicture.Width() - PanX) * z, 0));
    const int height = std::min(copy.Height(), std::max((BasePicture.Height() - PanY) * z, 0));
    copy.SetSize(width, height);
    CopyToClipboard(copy);
}

void TImageEditorForm::CopyBackgroundImage1Click() { CopyToClipboard(BasePicture); }

bool ImageEditorOwner::TakeBackgroundPicture(const QString& failure, platform::Bitmap& picture, int copies)
{
    return ConversionDialogOwner().TakeClipboardPicture(failure, picture, copies);
}

// Runs the conversion dialog on the clipboard picture, and takes its result as the new BasePicture
// only when the dialog closes with OK. A refused picture or a cancelled dialog returns before
// BasePicture is touched.
void TImageEditorForm::PasteAsBackgroundImage1Click()
{
    if (!platform::ClipboardHasBitmap())
        return;
    // The main window owns the dialog's histogram and mock-up; the editor's
    // range stays the range, so the range list is not offered.
    TThreadConversionForm dialog(parentWidget() ? parentWidget() : this,
                                 owner_ ? &owner_->ConversionDialogOwner() : nullptr);
    try {
        platform::Bitmap pasted;
        const QString failure = "Error during Paste Operation";
        // With an owner the picture is taken through the owner's conversion checks, without one
        // straight from the clipboard. Both are told the number of copies the dialog will hold.
        if (!(owner_ ? owner_->TakeBackgroundPicture(failure, pasted, TThreadConversionForm::PastedPictureCopies)
                     : platform::ClipboardTakeBitmap(pasted, failure, TThreadConversionForm::PastedPictureCopies)))
            return;
        dialog.OriginalPicture->Picture = pasted;
        dialog.OriginalPicture->PictureChanged();
        dialog.RangeThreads = StandardPalette;
        // The picture is asked and kept within the budget as the main
        // window's pasted pictures are.
        if (owner_)
            dialog.RangeBlends = owner_->RangeBlends();
        ConversionSettings.Height = pasted.Height();
        ConversionSettings.Width = pasted.Width();
        ConversionSettings.ColourSpace = Tools.ColourDivisions;
        dialog.Settings = ConversionSettings;
        dialog.BlendCheckBox->setChecked(UseBlends);
        dialog.RangeTitles = QStringList{"DMC Cotton Floss", "DMC Monochrome Floss", "Anchor Floss"};
        dialog.RangeIndex = 0;
        // findText gives -1 when the list has no entry such as "14ct"; the dialog then opens with
        // no count chosen, which the index test after OK allows for.
        dialog.StitchCount->setCurrentIndex(dialog.StitchCount->findText(QString::number(FabricCount) + "ct"));
        // The mock-up shows the fabric the editor has.
        dialog.UserSelectsFabricColour = FabricChosen;
        dialog.SelectedFabric = FabricThread;
        // The dialog is set up from the fields assigned above, so new inputs belong before this
        // call. The range list is hidden after it.
        dialog.SetupConversionDialog();
        dialog.ThreadRangeList->setVisible(false);
        dialog.RangeLabel->setVisible(false);
        if (platform::ShowModal(dialog) != platform::mrOk)
            return;
        BasePicture = dialog.ConvertedPicture->Picture;
        if (dialog.BlendCheckBox->isChecked())
            ShowBlendPalette(true);
        // Without a chosen count the fabric count stays as it was.
        if (dialog.StitchCount->currentIndex() >= 0) {
            // "16ct" is cut at "ct" to "16" and read as 16; text that is not a number gives 28.
            const int count = platform::StrToIntDef(
                FirstField(platform::ToAnsi(dialog.StitchCount->currentText()), "ct"), 28);
            if (count != FabricCount)
                SetFabricCount(count);
        }
        PictureChanged = true;
        RedrawImage();
    } catch (const platform::WorkCancelled&) {
        // Its reading or decoding stopped by the user: nothing was taken.
    } catch (const std::exception& e) {
        // A picture the system refuses memory for says what it needs.
        platform::SetBusy(false);
        platform::ShowMessage("Error during Paste Operation\n\n" + platform::ErrorText(e));
    }
}

// Makes the clipboard picture a block object of thread colours, then leaves the editor in a mode
// where the user places it. All the slow or refusable work on the pixels comes first, on local
// variables, so cancelling or running out of memory there leaves the drawing as it was.
void TImageEditorForm::PasteAsBlock1Click()
{
    if (!platform::ClipboardHasBitmap())
        return;
    try {
        // The block holds a point for every pixel of the picture.
        constexpr int copies = 1 + int((sizeof(transpixel) + 3) / 4);
        platform::Bitmap pasted;
        // `copies` counts the picture itself plus the block's points, measured in pictures of four
        // bytes a pixel and rounded up. A 24-byte transpixel, for instance, would give 1 + 6 = 7
        // copies.
        if (!platform::ClipboardTakeBitmap(pasted, "Error during 'Paste As Block' Operation", copies,
                                           owner_ ? owner_->PictureBytesLeft() : platform::PictureMemoryBudget))
            return;
        const int W = pasted.Width(), H = pasted.Height();
        blockitem block;
        block.Area = {0, 0, W, H};
        block.Linked = false;
        block.LinkedBlock = -1;
        block.RotationCentre = QPoint(0, 0);
        block.Angle = 0;
        block.MirrorCentre = block.RotationCentre;
        block.Axis = 2;
        block.delta = QPoint(0, 0);
        // Counted before it is made, as every structure that grows with the
        // picture is: refused, it says what it needs.
        const int64_t pointBytes = int64_t(W) * H * int64_t(sizeof(transpixel));
        // The size was multiplied as int64_t, since width times height times the point size can
        // exceed 32 bits for a large picture.
        platform::EnsureAddressSpaceFor(pointBytes);
        // The whole room is reserved at once, so the push_back calls in the matching loop never
        // reallocate and briefly need two buffers.
        platform::NeedingMemory(pointBytes, [&] { block.Points.reserve(size_t(W) * size_t(H)); });
        static const std::vector<DMCColourData> none;
        // The blends are the first list searched and the standard threads the second; with blends
        // off the first list is empty. InFirst in a result therefore means that a blend was
        // matched.
        NearestThreadCache nearest(UseBlends ? BlendPalette : none, StandardPalette, Tools.ColourDivisions);
        bool blendWon = false;
        {
            // Millions of pixels take seconds to match to threads: shown,
            // with Cancel, before anything of the editor has changed.
            platform::LongWork work("Paste As Block", this);
            work.Step(QString("Matching %1 x %2 pixels to threads").arg(W).arg(H));
            for (int x = 0; x < W; ++x) {
                // Progress is reported once a column. A cancel arrives as WorkCancelled, which
                // leaves the loop for the handler below, and the half-filled block is simply
                // dropped.
                platform::ReportProgress(x, W);
                for (int y = 0; y < H; ++y) {
                    const int32_t c = platform::toColourValue(pasted.ScanLine(y)[x]);
                    const NearestResult r = nearest.Find(c);
                    blendWon = blendWon || (UseBlends && r.InFirst);
                    // Both coordinate pairs start at the same position. When no thread is found
                    // (Index below 0) the pixel keeps its own colour.
                    block.Points.push_back({x, y, x, y, r.Index < 0 ? c : r.Colour, false});
                }
            }
        }
        // The tool operation in progress ends before the paste's own undo step begins.
        CancelCurrentOperation();
        ReleaseToolButtons();
        // The number is read after the cancel above and advanced once the object is in the lists.
        // The entry, the block and the undo record must all carry this same id.
        const int32_t id = NextItemNumber;
        block.ItemNumber = id;
        AddUndoTitle("Paste Bitmap as Block");
        for (displaylist& e : DisplayList)
            if (e.Selected) {
                e.Selected = false;
                // Undo records hold the reverse action: what is deselected here is written as
                // "Select", so undoing the paste brings the earlier selection back.
                AddUndoRecord("Select," + std::to_string(e.ItemNumber) + ",");
            }
        displaylist entry = toolrecords::NewEntry(id, DisplayType::Block, "Block (" + std::to_string(id) + ")");
        entry.Selected = true;
        // The block starts selected but hidden, because its position is not settled until the user
        // places it.
        entry.Visible = false;
        DisplayList.push_back(entry);
        if (blendWon)
            ShowBlendPalette(true);
        // The block is moved from here on and must not be read again; later code goes by `id`.
        BlockList.push_back(std::move(block));
        AddUndoRecord("Delete," + std::to_string(id) + ",");
        ++NextItemNumber;
        // Called once both DisplayList and BlockList hold the id, so the entry and its block can
        // be found together.
        RefreshDisplayItem(id);
        Tools.ToolMode = ToolMode::PasteAsBlock;
        Tools.MouseDownPoint = QPoint(0, 0);
        // MouseDownPoint is set in stitches, but the rubber band is in view coordinates, so stitch
        // (0, 0) goes through StitchToView and follows the zoom and pan.
        Tools.RubberBandStart = StitchToView(0, 0);
        Tools.RubberBandEnd = Tools.RubberBandStart;
        Tools.RubberBandHidden = true;
        Tools.Dragging = false;
        SetStatus(4, "Click or 'Enter' to position Block, 'Esc' to abandon paste.");
    } catch (const platform::WorkCancelled&) {
        // Stopped by the user before the block was made: nothing changed.
    } catch (const std::exception& e) {
        platform::SetBusy(false);
        platform::ShowMessage("Error during 'Paste As Block' Operation\n\n" + platform::ErrorText(e));
    }
}

// ---- Picture-level commands

void TImageEditorForm::CountColours1Click()
{
    // One set collects the picture's colours first and the stitches' colours after them, so a
    // colour used in both is counted once.
    std::unordered_set<int32_t> colours;
    const platform::Bitmap composed = ComposeAtStitchScale();
    for (int y = 0; y < composed.Height(); ++y) {
        const QRgb* row = composed.ScanLine(y);
        for (int x = 0; x < composed.Width(); ++x)
            colours.insert(platform::toColourValue(row[x]));
    }
    // The size is noted before the stitches are added; the growth after this point is the number
    // of additional colours. With 12 picture colours and 3 back stitch colours, one of them
    // already in the picture, p is 12, t is 14 and 2 are additional.
    const size_t p = colours.size();
    for (const BackStitchData& b : BackStitches)
        colours.insert(b.Colour);
    for (const libraryreference& placed : LibraryReferences) {
        // A placed stitch with its own colour adds that one colour in place of those stored in its
        // library item.
        if (placed.UseOwnColour == 1) {
            colours.insert(placed.OwnColour);
            continue;
        }
        // A library number that is not found gives null and adds nothing.
        if (const librarydata* item = StitchLibrary.Item(placed.LibraryNumber))
            for (const stitch& s : item->Stitches)
                colours.insert(s.StitchColour);
    }
    const size_t t = colours.size();
    QString text = p == 1 ? QString("There is 1 colour in the Background Stitched Picture.")
                          : QString("There are %1 colours in the Background Stitched Picture.").arg(p);
    if (t > p) {
        text += t - p == 1 ? QString("\nThere is 1 additional colour used in the Back & Speciality Stitches.")
                           : QString("\nThere are %1 additional colours used in the Back & Speciality Stitches.")
                                 .arg(t - p);
        text += QString("\nGiving %1 colours in total.").arg(t);
    }
    platform::MessageBox(text, "Number of Colours", platform::MB_OK | platform::MB_ICONINFORMATION);
    MarkUsedColours();
}

// Resizes the background picture and moves the objects along with it, as one undo step. The same
// size with no offset counts as no change and skips to the palette marking at the end.
void TImageEditorForm::ChangeImageSize1Click()
{
    ImageEditorOwner::ImageSizeChoice choice;
    if (owner_ && owner_->ChooseImageSize(this, ComposeAtStitchScale(), BackgroundColour, StandardPalette, choice) &&
        !(choice.Width == BasePicture.Width() && choice.Height == BasePicture.Height() && choice.OffsetX == 0 &&
          choice.OffsetY == 0)) {
        // The picture before the change is kept for Undo, as are those of
        // earlier changes: they are on the memory account already. The new
        // picture and a copy drawn from it come on top of all it holds.
        const QSize size(choice.Width, choice.Height);
        // Two pictures of the new size must fit: the resized one and a copy drawn from it. The old
        // one is already in the account, so it is not counted again.
        const int64_t needed = 2 * platform::PictureBytes(size);
        const int64_t left = owner_->PictureBytesLeft();
        if (needed > left) {
            // Shifting right by 20 turns bytes into whole megabytes, and a negative remainder is
            // shown as 0.
            platform::MessageBox(QString("The picture is not resized to %1 x %2 pixels: the new picture and a copy "
                                         "drawn from it need %3 MB, more than the chart, the editor's pictures and "
                                         "those kept to undo earlier size changes leave (%4 MB).\n\nAccept or "
                                         "cancel the editor's work and open it again to start afresh.")
                                     .arg(size.width())
                                     .arg(size.height())
                                     .arg(needed >> 20)
                                     .arg(std::max<int64_t>(left, 0) >> 20),
                                 "Change Image Size", platform::MB_OK | platform::MB_ICONWARNING);
            return;
        }
        const int dx = choice.OffsetX, dy = choice.OffsetY;
        // Stays off until the end of the step. A return added between here and the line that turns
        // it on again would leave it off for later commands.
        RecordUndoTitles = false;
        // The offsets add up over several changes: moves of 10 and then -4 leave 6. Undo gets the
        // opposite values in the ChangeBackground record.
        BaseOffsetX += dx;
        BaseOffsetY += dy;
        AddUndoTitle("Change Image Size");
        // The old picture must be stored before BasePicture is replaced; the canvas below draws
        // from this stored copy.
        UndoBitmaps.push_back(BasePicture);
        platform::Bitmap resized(choice.Width, choice.Height);
        // The fill shows wherever the old picture does not reach. With the width going from 100 to
        // 120 and dx = 10, the old picture takes columns 10 to 109, and columns 0 to 9 and 110 to
        // 119 keep the fill colour.
        resized.Fill(choice.FillColour);
        {
            // The inner block ends the canvas before `resized` is moved into BasePicture.
            platform::Canvas canvas(resized);
            canvas.Draw(dx, dy, UndoBitmaps.back());
        }
        BasePicture = std::move(resized);
        PictureChanged = true;
        // The loop walks a copy, so it stays valid whatever MoveObject does to DisplayList.
        const std::vector<displaylist> entries = DisplayList;
        for (const displaylist& e : entries)
            MoveObject(e.DisplayType, e.ItemNumber, dx, dy);
        // Written after the moves, so Undo puts the old picture back first and
        // the erase objects moving back read their colours from it.
        AddUndoRecord("ChangeBackground," + std::to_string(-dx) + "," + std::to_string(-dy) + ",");
        Tools.Dragging = false;
        // The objects and the picture have shifted, so a drag or tool begun at the old coordinates
        // must not carry on.
        Tools.ToolMode = 0;
        ReleaseToolButtons();
        RecordUndoTitles = true;
        RedrawImage();
    }
    MarkUsedColours();
}

void TImageEditorForm::Mockup1Click()
{
    TMockupForm form(this);
    form.ChartPicture = ComposeAtStitchScale();
    // The mock-up gets back stitches only, so placed speciality stitches are turned into back
    // stitches first, as Accept does.
    form.BackStitches = BackStitchesWithSpecialityStitches();
    form.FrenchKnots = FrenchKnots;
    form.Stitching = Stitching;
    if (!FabricPicture.Empty())
        form.FabricPicture = FabricPicture;
    form.UserSelectsFabricColour = FabricChosen;
    form.SelectedFabric = FabricThread;
    form.PrepareMockup();
    if (platform::ShowModal(form) == platform::mrOk) {
        // The stitching settings and the fabric picture come back only on OK; after a cancel the
        // editor keeps its own.
        Stitching = form.Stitching;
        if (!form.FabricPicture.Empty())
            FabricPicture = form.FabricPicture;
    }
    MarkUsedColours();
}

// Replaces the visible objects by one block holding the pixels in which they differ from the
// background. The objects are hidden, not deleted, so undo can show them again.
void TImageEditorForm::CollapseAllEditsintoOneBlock1Click()
{
    const platform::BusyCursor busy;
    // Must be composed before the loop below hides the objects, since only visible ones are drawn
    // into it.
    const platform::Bitmap composed = ComposeAtStitchScale();
    AddUndoTitle("Collapse All Edits into One Block");
    for (displaylist& e : DisplayList)
        if (e.Visible) {
            e.Visible = false;
            // Written only for objects that were visible, so those already hidden stay hidden
            // after an undo.
            AddUndoRecord("Show," + std::to_string(e.ItemNumber) + ",");
        }
    const int32_t id = NextItemNumber;
    displaylist entry = toolrecords::NewEntry(id, DisplayType::Block, "Block (" + std::to_string(id) + ")");
    blockitem block;
    block.ItemNumber = id;
    block.Linked = false;
    block.LinkedBlock = -1;
    block.Angle = 0;
    block.Axis = 2;
    block.delta = QPoint(0, 0);
    // The extremes are reversed so that the first point found sets all four edges.
    int left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
    for (int x = 0; x < BasePicture.Width(); ++x)
        for (int y = 0; y < BasePicture.Height(); ++y) {
            const QRgb c = composed.ScanLine(y)[x];
            // The mask drops the alpha byte and compares red, green and blue alone. A pixel an
            // object painted in the background's own colour therefore gets no point.
            if ((c & 0xFFFFFF) == (BasePicture.ScanLine(y)[x] & 0xFFFFFF))
                continue;
            block.Points.push_back({x, y, x, y, platform::toColourValue(c), false});
            left = std::min(left, x);
            top = std::min(top, y);
            right = std::max(right, x);
            bottom = std::max(bottom, y);
        }
    // Without any differing pixel the edges would still hold their starting extremes, so the whole
    // picture is used. Otherwise the edges are the outermost points themselves: points (3, 4) and
    // (7, 9) give 3, 4, 7, 9.
    block.Area = block.Points.empty() ? arearect{0, 0, BasePicture.Width(), BasePicture.Height()}
                                      : arearect{left, top, right, bottom};
    entry.Area = block.Area;
    block.RotationCentre = QPoint(block.Area.Left, block.Area.Top);
    block.MirrorCentre = block.RotationCentre;
    DisplayList.push_back(entry);
    BlockList.push_back(std::move(block));
    AddUndoRecord("Delete," + std::to_string(id) + ",");
    ++NextItemNumber;
    // The new entry was appended to the lists directly, so the index is rebuilt before the item is
    // refreshed by its id.
    RebuildIdIndex();
    RefreshDisplayItem(id);
    RedrawImage();
}

// Puts a mirrored or flipped copy of the whole composed picture on top as a new block. The objects
// beneath are left unchanged, so undo only has to delete the block.
void TImageEditorForm::MirrorWholeImage1Click(int32_t tag)
{
    const platform::BusyCursor busy;
    // The tool operation in progress ends before this command's undo step begins.
    CancelCurrentOperation();
    ReleaseToolButtons();
    // Composed after the cancel above and before the block is added, so the copy holds neither an
    // unfinished operation nor the block itself.
    const platform::Bitmap composed = ComposeAtStitchScale();
    const int W = composed.Width(), H = composed.Height();
    // Tag 45 mirrors left to right; any other tag flips top to bottom.
    const bool mirror = tag == 45;
    const int32_t id = NextItemNumber;
    displaylist entry;
    entry.ItemNumber = id;
    entry.DisplayType = DisplayType::Block;
    entry.UndoName = (mirror ? "Mirror Image Block (" : "Flip Image Block (") + std::to_string(id) + ")";
    entry.Selected = false;
    entry.Visible = true;
    entry.Area = {0, 0, W - 1, H - 1};
    DisplayList.push_back(entry);
    blockitem block;
    block.ItemNumber = id;
    block.Area = entry.Area;
    block.Linked = false;
    block.LinkedBlock = -1;
    block.RotationCentre = QPoint(0, 0);
    block.Angle = 0;
    block.MirrorCentre = QPoint(0, 0);
    block.Axis = 2;
    block.delta = QPoint(0, 0);
    block.Points.reserve(size_t(W) * size_t(H));
    for (int x = 0; x < W; ++x)
        for (int y = 0; y < H; ++y) {
            // The colour is read at (x, y) and placed at the opposite column or row. With W = 10
            // column 3 goes to 9 - 3 = 6; with H = 8 row 2 goes to 7 - 2 = 5.
            const int px = mirror ? W - 1 - x : x, py = mirror ? y : H - 1 - y;
            block.Points.push_back({px, py, px, py, platform::toColourValue(composed.ScanLine(y)[x]), false});
        }
    BlockList.push_back(std::move(block));
    AddUndoTitle((mirror ? "Mirror Image " : "Flip Image ") + std::to_string(id));
    AddUndoRecord("Delete," + std::to_string(id) + ",");
    ++NextItemNumber;
    RebuildIdIndex();
    RefreshDisplayItem(id);
    RedrawImage();
}

// ---- Fabric colour

void TImageEditorForm::FabricColourMouseDown(Qt::MouseButton button)
{
    // In mode 36 the fabric swatch supplies the colour to be replaced, and in 37 the replacement,
    // which starts the replacing. In other modes the left button sets the foreground colour and
    // any other button the background.
    if (Tools.ToolMode == 36) {
        ReplaceFromColour = FabricThread.Colour;
        Tools.ToolMode = 37;
        SetStatus(4, " Select Replacement Colour.");
    } else if (Tools.ToolMode == 37) {
        ReplaceToColour = FabricThread.Colour;
        MakeReplacementPencilObject();
    } else {
        if (button == Qt::LeftButton)
            ForegroundColour = FabricThread.Colour;
        else
            BackgroundColour = FabricThread.Colour;
        UpdateColourSwatches();
    }
}

void TImageEditorForm::ChangeFabricColour1Click()
{
    TFabricSelectionForm form(this);
    form.Threads = StandardPalette;
    form.SelectedColour = FabricThread;
    form.ColourDivisions = Tools.ColourDivisions;
    form.LoadFabricColours();
    if (platform::ShowModal(form) != platform::mrOk)
        return;
    // Reached only after OK; the picture and the swatches are then redrawn because both can show
    // the fabric colour.
    ChangeFabricColour(form.SelectedColour);
    RedrawImage();
    UpdateColourSwatches();
}

// ---- Regenerate Flood Fill

void TImageEditorForm::RegenerateFloodFill1Click()
{
    // Takes the first selected flood fill in list order; further selected ones are left as they
    // are.
    const auto entry = std::find_if(DisplayList.begin(), DisplayList.end(), [](const displaylist& e) {
        return e.Selected && e.DisplayType == DisplayType::FloodFill;
    });
    if (entry == DisplayList.end()) {
        RedrawImage();
        return;
    }
    if (DeselectAfterOperation)
        entry->Selected = false;
    // The position serves twice: it limits which objects are drawn below, and it finds the entry
    // again when its new area is stored.
    const int position = int(entry - DisplayList.begin());
    const int32_t id = entry->ItemNumber;
    platform::Bitmap composed = BasePicture;
    {
        PaintSettings settings;
        ObjectPainter painter(*this, &StitchLibrary, settings, composed);
        // The region is grown on the background plus the objects beneath this fill. Drawing the
        // fill itself would hide the colour its seed started from.
        painter.DrawObjectsBelow(position);
    }
    const auto fill = std::find_if(FloodFillList.begin(), FloodFillList.end(),
                                   [id](const floodfillitem& f) { return f.ItemNumber == id; });
    // A seed off the picture has no region to grow.
    const int32_t seedColour = fill == FloodFillList.end() ? -1 : composed.Pixel(fill->SeedPoint.x(), fill->SeedPoint.y());
    // A seed that already has the fill colour would change nothing, so this case too ends before
    // an undo step is opened.
    if (fill == FloodFillList.end() || seedColour < 0 || seedColour == fill->FillColour) {
        RedrawImage();
        return;
    }
    AddUndoTitle("Regenerate Flood Fill");
    // The old contents must be saved before the next two assignments overwrite them.
    SaveFloodFillContentsForUndo(id);
    fill->FilledColour = seedColour;
    // Grows again from the original seed point over the seed's present colour, using the current
    // diagonal setting of the tool.
    fill->Points = GrowRegion(composed, fill->SeedPoint, seedColour, Tools.FillDiagonals);
    // Right and Bottom lie one past the last point: a region of the single point (4, 7) gives 4,
    // 7, 5, 8.
    arearect box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (const QPoint& p : fill->Points) {
        box.Left = std::min(box.Left, p.x());
        box.Top = std::min(box.Top, p.y());
        box.Right = std::max(box.Right, p.x() + 1);
        box.Bottom = std::max(box.Bottom, p.y() + 1);
    }
    DisplayList[size_t(position)].Area = box;
    RedrawImage();
}
