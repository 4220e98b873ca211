// The merge dialog's three views: drawing, zoom, pan, the stitch under the
// mouse, picking colours into the combos and the flashing find.
#include "conversion/ThreadMerge.h"
#include "conversion/MergePictureView.h"
#include "threads/ThreadColourCombo.h"
#include "platform/Colour.h"
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <utility>

// The three views share one Scale and one pan, PanX and PanY, counted in stitches, so they show
// the same part of the picture at the same zoom. Handlers change these, bound the pan with
// ClampPan where it could leave its range, and then redraw. StitchAt turns a mouse position back
// into a stitch for the status line and for reading colours. PickTarget decides what a press does:
// 5 starts a drag, and other values put the colour under the mouse into a combo. A find alternates
// two copies of the modified picture, one with the found colours inverted, for as long as
// FindActive is set.
void TThreadMergeForm::DrawOriginalView()
{
    OriginalView->Show(&InitialPicture, Scale, PanX, PanY);
}

void TThreadMergeForm::DrawModifiedView()
{
    ModifiedView->Show(&ModifiedPicture, Scale, PanX, PanY);
}

void TThreadMergeForm::DrawFindView()
{
    if (FindActive)
        PixelLocationsView->Show(FlashPhase ? &FlashPlain : &FlashInverted, Scale, PanX, PanY);
}

void TThreadMergeForm::RedrawViews()
{
    DrawOriginalView();
    DrawModifiedView();
    DrawFindView();
}

void TThreadMergeForm::ClampPan()
{
    // The largest pan at which the magnified picture still covers the view,
    // so the stitch under the mouse is always the stitch drawn there. (A
    // view narrower than its picture, on a small screen, pans at any zoom.)
    const int w = InitialPicture.Width(), h = InitialPicture.Height();
    // The division rounds up, so a stitch only partly in view counts as shown. With a picture and
    // view both 200 wide at Scale 3, (200 + 2) / 3 = 67 stitches show and PanX may reach 133.
    const int across = std::min(OriginalView->width(), w), down = std::min(OriginalView->height(), h);
    PanX = std::clamp(PanX, 0, std::max(0, w - (across + Scale - 1) / Scale));
    PanY = std::clamp(PanY, 0, std::max(0, h - (down + Scale - 1) / Scale));
}

void TThreadMergeForm::WheelTurned(int angleDelta)
{
    // Turns smaller than a full step of 120 add up here: three of 50 make 150, which gives one
    // step and keeps 30 for the next event.
    wheelRemainder_ += angleDelta;
    for (; wheelRemainder_ >= 120; wheelRemainder_ -= 120)
        FormMouseWheelUp();
    for (; wheelRemainder_ <= -120; wheelRemainder_ += 120)
        FormMouseWheelDown();
}

void TThreadMergeForm::FormMouseWheelUp()
{
    // One step in three changes the zoom. Upward and downward steps are counted apart, so they do
    // not cancel each other.
    if (++WheelUpCount % 3 != 0)
        return;
    if (Scale < 10)
        ++Scale;
    SetStatus(2, " Scale = " + QString::number(Scale));
    ClampPan();
    RedrawViews();
    SetViewCursor("TARGET");
}

void TThreadMergeForm::FormMouseWheelDown()
{
    if (++WheelDownCount % 3 != 0)
        return;
    if (Scale > 1)
        --Scale;
    SetStatus(2, " Scale = " + QString::number(Scale));
    // Zooming out shows more stitches, so the largest pan shrinks and the old one may exceed it.
    // For a picture and view 200 wide, going from Scale 3 to 2 lowers the limit from 133 to 100.
    ClampPan();
    RedrawViews();
    if (Scale == 1)
        SetViewCursor("GRAB");
}

void TThreadMergeForm::ResetImageClick()
{
    Scale = 1;
    PanX = PanY = 0;
    SetStatus(2, " Scale = 1");
    SetViewCursor("GRAB");
    RedrawViews();
}

QPoint TThreadMergeForm::StitchAt(int x, int y) const
{
    const int w = InitialPicture.Width(), h = InitialPicture.Height();
    // At Scale 3 with PanX 10, x = 20 gives 20 / 3 + 10 = stitch 16. The inner max keeps the
    // bounds in order for an empty picture, where the result is 0.
    return QPoint(std::clamp(x / Scale + PanX, 0, std::max(0, w - 1)),
                  std::clamp(y / Scale + PanY, 0, std::max(0, h - 1)));
}

int32_t TThreadMergeForm::PictureColourAt(const MergePictureView* view, int x, int y) const
{
    const QPoint stitch = StitchAt(x, y);
    // The find view reads from the modified picture too, so a pick there never returns an inverted
    // flash colour.
    const platform::Bitmap& picture = view == OriginalView ? InitialPicture : ModifiedPicture;
    return picture.Pixel(stitch.x(), stitch.y());
}

void TThreadMergeForm::ViewMouseMove(MergePictureView*, int x, int y)
{
    MouseX = x;
    MouseY = y;
    const QPoint stitch = StitchAt(x, y);
    SetStatus(1, QString(" X = %1 Y = %2").arg(stitch.x()).arg(stitch.y()));
    // The pan is worked out from where the drag began, not from the last move, so the division
    // loses nothing along the way. At Scale 4, four moves of 3 pixels pan 3 stitches in all, where
    // each taken alone would give 0.
    if (Dragging && (x != DragStartX || y != DragStartY)) {
        PanX = DragStartPanX - (x - DragStartX) / Scale;
        PanY = DragStartPanY - (y - DragStartY) / Scale;
        ClampPan();
        RedrawViews();
    }
}

void TThreadMergeForm::ViewMouseDown(MergePictureView* view, int x, int y)
{
    if (PickTarget == 5) {
        Dragging = true;
        DragStartX = x;
        DragStartY = y;
        DragStartPanX = PanX;
        DragStartPanY = PanY;
        return;
    }
    QComboBox* combo = PickCombo(PickTarget);
    const int32_t colour = PictureColourAt(view, x, y);
    // A colour with no entry leaves the combo as it was, but the change handler still runs and the
    // pick still ends.
    const int32_t entry = colour < 0 ? -1 : FindKeyColour(colour);
    if (entry >= 0)
        combo->setCurrentIndex(entry);
    switch (PickTarget) {
    case 0: MergeColour2Change(MergeColour1); break;
    case 1: MergeColour2Change(MergeColour2); break;
    case 2: ReplacementColourChange(); break;
    default: SubstituteColourChange(); break;
    }
    EndColourPick();
}

void TThreadMergeForm::ViewMouseUp(MergePictureView*, int x, int y)
{
    if (Dragging) {
        const int panX = PanX, panY = PanY;
        PanX = DragStartPanX - (x - DragStartX) / Scale;
        PanY = DragStartPanY - (y - DragStartY) / Scale;
        ClampPan();
        Dragging = false;
        // The last move has usually set this pan already, so the views are redrawn only if the
        // release shifted it further.
        if (PanX != panX || PanY != panY)
            RedrawViews();
    }
    MouseX = x;
    MouseY = y;
}

void TThreadMergeForm::ViewDblClick(MergePictureView* view)
{
    // No position comes with a double-click, so the one stored by the last move or release is
    // used.
    const int32_t colour = PictureColourAt(view, MouseX, MouseY);
    const int32_t entry = colour < 0 ? -1 : FindKeyColour(colour);
    if (entry < 0) {
        SetStatus(2, " Colour has already been merged into another colour.");
    } else if (PickIntoFirst) {
        MergeColour1->setCurrentIndex(entry);
    } else {
        MergeColour2->setCurrentIndex(entry);
        MergeColour1Change(MergeColour2);
    }
    PickIntoFirst = !PickIntoFirst;
}

QComboBox* TThreadMergeForm::PickCombo(int target) const
{
    switch (target) {
    case 0: return MergeColour1;
    case 1: return MergeColour2;
    case 2: return ReplacementColour;
    default: return SubstituteColour;
    }
}

void TThreadMergeForm::PickColourClick(int tag)
{
    // The pick buttons form one group in which at most one is down; pressing
    // the one that is down leaves pick mode.
    if (!SpeedButtons[size_t(tag)]->isChecked()) {
        EndColourPick();
        return;
    }
    for (int i = 0; i < 4; ++i)
        if (i != tag)
            SpeedButtons[size_t(i)]->setChecked(false);
    PickTarget = tag;
    SetViewCursor("DROPPER");
}

void TThreadMergeForm::EndColourPick()
{
    PickTarget = 5;
    for (QToolButton* b : SpeedButtons)
        b->setChecked(false);
    SetViewCursor("GRAB");
}

void TThreadMergeForm::FormKeyDown(int key)
{
    if (key == 27)
        EndColourPick();
}

void TThreadMergeForm::FormMouseMove()
{
    SetStatus(1, " X = --- Y = ---");
}

void TThreadMergeForm::FindMergeClick()
{
    // The button's caption holds the state: "Stop" means this find is running. Starting one find
    // while the other runs takes over the flash pictures and resets the other's caption.
    if (FindMergeButton->text() == "Stop") {
        StopFind();
        return;
    }
    FindActive = true;
    // Fresh copies come first because they wipe earlier marks; the three calls after them then add
    // up in one picture.
    PrepareFlashPictures();
    for (const QComboBox* combo : {MergeColour1, MergeColour2, ReplacementColour})
        InvertFoundPixels(SelectedKeyColour(combo));
    FlashPhase = true;
    // DrawFindView does nothing unless FindActive is set, and drawing before showing keeps an
    // earlier find's picture from appearing.
    DrawFindView();
    ShowFindView(true);
    FlashTimer->start();
    FindMergeButton->setText("Stop");
    FindReplaceButton->setText("Find");
}

void TThreadMergeForm::FindReplaceClick()
{
    if (FindReplaceButton->text() == "Stop") {
        StopFind();
        return;
    }
    FindActive = true;
    PrepareFlashPictures();
    InvertFoundPixels(SelectedKeyColour(SubstituteColour));
    FlashPhase = true;
    DrawFindView();
    ShowFindView(true);
    FlashTimer->start();
    FindReplaceButton->setText("Stop");
    FindMergeButton->setText("Find");
}

void TThreadMergeForm::ShowFindView(bool show)
{
    PixelLocationsView->setVisible(show);
    PixelLocationsLabel->setVisible(show);
    ArrangeImages();
}

void TThreadMergeForm::FlashTick()
{
    FlashPhase = !FlashPhase;
    DrawFindView();
}

void TThreadMergeForm::ReplacementColourChange()
{
    // Only the merge find marks the replacement colour. The new marks appear when FlashTick next
    // shows the inverted picture.
    if (FindMergeButton->text() != "Stop" || !FindActive)
        return;
    PrepareFlashPictures();
    for (const QComboBox* combo : {MergeColour1, MergeColour2, ReplacementColour})
        InvertFoundPixels(SelectedKeyColour(combo));
}

void TThreadMergeForm::StopFind()
{
    FindActive = false;
    ShowFindView(false);
    FlashTimer->stop();
    FindMergeButton->setText("Find");
    FindReplaceButton->setText("Find");
}

void TThreadMergeForm::PrepareFlashPictures()
{
    FlashPlain = ModifiedPicture;
    FlashInverted = ModifiedPicture;
}

// Matches are looked up in ModifiedPicture and written to FlashInverted, so marks from one call
// never affect the next. If black and white are both sought, black turned white is not turned
// back. A negative colour marks nothing.
void TThreadMergeForm::InvertFoundPixels(int32_t colour)
{
    if (colour < 0 || FlashInverted.Width() != ModifiedPicture.Width() ||
        FlashInverted.Height() != ModifiedPicture.Height())
        return;
    const QRgb found = platform::toQRgb(colour) & 0xFFFFFF;
    // Flipping all 24 bits inverts each channel, so 0x102030 becomes 0xEFDFCF.
    const QRgb inverse = platform::toQRgb(colour ^ 0xFFFFFF);
    for (int y = 0; y < ModifiedPicture.Height(); ++y) {
        const QRgb* source = std::as_const(ModifiedPicture).ScanLine(y);
        QRgb* row = FlashInverted.ScanLine(y);
        for (int x = 0; x < ModifiedPicture.Width(); ++x)
            if ((source[x] & 0xFFFFFF) == found)
                row[x] = inverse;
    }
}
