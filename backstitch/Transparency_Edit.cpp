// Editing in the high-resolution back-stitch window: chains of stitches laid
// by clicks with a rubber band, deleting, recolouring and restoring
// stitches, picking a colour, pixel edits with their undo, the Edit menu and
// the Escape key.
#include "backstitch/BackStitchGeometry.h"
#include "backstitch/PaletteList.h"
#include "backstitch/RestoreStitches.h"
#include "backstitch/StitchSurface.h"
#include "backstitch/Transparency.h"
#include "platform/Canvas.h"
#include "platform/Cursors.h"
#include "platform/Dialogs.h"
#include <QAction>
#include <QPushButton>
#include <cmath>

// Each caption names what the next click on its button will do, so the methods here that change
// one of these three flags call this afterwards.
void TTransparencyForm::SetModeCaptions()
{
    AddStitchesButton->setText(AddMode ? "Stop Stitches" : "Add Stitches");
    DeleteStitchesButton->setText(DeleteMode ? "Stop Deletion" : "Delete Stitches");
    ChangeColour->setText(ChangeColourMode ? "Stop Change" : "Change Colour");
}

// Turning the mode on sets AwaitingStart, so the first click in the view only places the start of
// a chain. Turning it off drops the chain's open line but keeps the stitches already laid.
void TTransparencyForm::AddStitchesButtonClick()
{
    const bool chain = LineStarted;
    AddMode = !AddMode;
    AwaitingStart = AddMode;
    DeleteMode = ChangeColourMode = PickColourMode = PixelEditMode = false;
    LineStarted = false;
    SetModeCaptions();
    if (AddMode) {
        SetSurfaceCursor("TARGET");
        if (chain)
            RedrawView();
    } else {
        RedrawView();
    }
}

void TTransparencyForm::DeleteStitches1Click()
{
    DeleteMode = !DeleteMode;
    // Undoing an addition cuts LastAddCount stitches off the end of the list. A deletion may
    // remove one of them, and the cut would then reach older stitches, so the count is forgotten
    // once deleting starts.
    if (DeleteMode)
        LastAddCount = 0;
    AddMode = ChangeColourMode = PickColourMode = PixelEditMode = LineStarted = AwaitingStart = false;
    SetModeCaptions();
    SetSurfaceCursor("TARGET");
    RedrawView();
}

void TTransparencyForm::ChangeColourClick()
{
    ChangeColourMode = !ChangeColourMode;
    AddMode = DeleteMode = PickColourMode = PixelEditMode = LineStarted = AwaitingStart = false;
    SetModeCaptions();
    RedrawView();
}

// Not a toggle, unlike the other modes: choosing it again keeps it on. It ends after one pick
// inside the chart, or when another mode or Escape clears it.
void TTransparencyForm::PickColour1Click()
{
    PickColourMode = true;
    AddMode = DeleteMode = ChangeColourMode = PixelEditMode = LineStarted = AwaitingStart = false;
    SetModeCaptions();
    SetSurfaceCursor("DROPPER");
    RedrawView();
}

void TTransparencyForm::PixelEditor1Click()
{
    PixelEditMode = !PixelEditMode;
    // The undo list starts empty with each session of pixel editing, so edits from an earlier
    // session can no longer be undone after this. Leaving the mode keeps the list, so the undo
    // still works then.
    if (PixelEditMode)
        PixelEdits.clear();
    AddMode = DeleteMode = ChangeColourMode = PickColourMode = LineStarted = AwaitingStart = false;
    SetModeCaptions();
    SetSurfaceCursor(PixelEditMode ? "DRAWCURSOR" : "TARGET");
    RedrawView();
}

// CurrentColour must be a valid index into CurrentPalette, which is not checked here;
// CompositeViewClick tests it before calling. The stitch keeps both the palette index and the
// colour itself.
void TTransparencyForm::AppendStitch(double x1, double y1, double x2, double y2)
{
    BackStitchData b;
    b.StartX = float(x1);
    b.StartY = float(y1);
    b.EndX = float(x2);
    b.EndY = float(y2);
    b.ThreadIndex = CurrentColour;
    b.Colour = CurrentPalette[CurrentColour].Colour;
    b.NumberOfThreads = StitchThreads;
    BackStitches.push_back(b);
}

// Acts at the position last stored by CompositeViewMouseMove, as the click brings no coordinates.
// The chain states are tested before the modes: the first click sets the start, and each later one
// lays a line and continues from its end.
void TTransparencyForm::CompositeViewClick()
{
    const ChartPoint p = ScreenToChart(LastMouseX, LastMouseY);
    const bool colour = CurrentColour >= 0 && size_t(CurrentColour) < CurrentPalette.size();
    if (AwaitingStart) {
        if (!p.Inside)
            return;
        LineStart = QPointF(p.X, p.Y);
        LineStartScreen = ChartToScreen(p.X, p.Y);
        // No band has been drawn for this line yet, so the next mouse move must not try to take
        // one off.
        LineHidden = true;
        AwaitingStart = false;
        LineStarted = true;
    } else if (LineStarted) {
        if (!p.Inside)
            return;
        LineEnd = QPointF(p.X, p.Y);
        LineEndScreen = ChartToScreen(p.X, p.Y);
        // A click on the point where the line stands adds no stitch of no length.
        if (LineEnd != LineStart && colour) {
            const std::vector<StitchSegment> pieces =
                SplitStitchLine(LineStart.x(), LineStart.y(), LineEnd.x(), LineEnd.y(), SnapToQuarter);
            for (const StitchSegment& s : pieces)
                AppendStitch(s.X1, s.Y1, s.X2, s.Y2);
            // Counts the pieces of this one line only, so the undo takes back the last line laid
            // and not the whole chain. A line split into 3 pieces is undone as 3 stitches.
            LastAddCount = int32_t(pieces.size());
            StitchesChanged = StitchesChanged || !pieces.empty();
        }
        // The chain moves on even when no stitch was laid for want of a valid current colour.
        LineStart = LineEnd;
        LineStartScreen = LineEndScreen;
        RedrawView();
    } else if (DeleteMode || ChangeColourMode) {
        const platform::BusyCursor busy;
        // The pointer may be outside the chart here, as Inside is not asked for. A negative index
        // means that no stitch was found.
        const int j = NearestStitch(BackStitches, float(p.X), float(p.Y));
        if (j < 0 || (ChangeColourMode && !colour))
            return;
        if (DeleteMode) {
            // The copy must be taken before the erase, which destroys the element at j. The kept
            // copy is what the restore dialog offers later.
            DeletedStitches.push_back(BackStitches[j]);
            BackStitches.erase(BackStitches.begin() + j);
        } else {
            // Index and colour are changed together so that they keep agreeing; the stitch's
            // number of threads stays as it was.
            BackStitches[j].ThreadIndex = CurrentColour;
            BackStitches[j].Colour = CurrentPalette[CurrentColour].Colour;
        }
        StitchesChanged = true;
        RedrawView();
    } else if (PickColourMode) {
        if (!p.Inside)
            return;
        const int32_t c = ChartPicture.Pixel(int(std::trunc(p.X)), int(std::trunc(p.Y)));
        // A colour missing from the current palette leaves CurrentColour alone and only clears the
        // list's selection. The full palette is searched separately and never changes
        // CurrentColour.
        const int current = FirstOfColour(CurrentPalette, c);
        if (current >= 0) {
            CurrentColour = current;
            ShowCurrentColour();
            CurrentPallette->SelectAtTop(current);
        } else {
            CurrentPallette->clearSelection();
        }
        const int full = FirstOfColour(FullPalette, c);
        if (full >= 0)
            FullPallette->SelectAtTop(full);
        else
            FullPallette->clearSelection();
        PickColourMode = false;
        SetSurfaceCursor("TARGET");
    } else if (PixelEditMode) {
        const int x = int(std::trunc(p.X)), y = int(std::trunc(p.Y));
        // The far edge of the chart is inside for stitches but holds no pixel to edit.
        if (!p.Inside || !colour || x >= ChartPicture.Width() || y >= ChartPicture.Height())
            return;
        // The old colour has to be read before SetPixel overwrites it, since the undo puts back
        // exactly this value.
        PixelEdits.push_back({x, y, ChartPicture.Pixel(x, y)});
        ChartPicture.SetPixel(x, y, CurrentPalette[CurrentColour].Colour);
        PictureChanged = true;
        ComposeTransparencyView();
    }
}

// The pen inverts what is under it, so drawing the same line a second time restores the picture: a
// channel of 200 becomes 55 and then 200 again. Both drawings must therefore use the same end
// points.
void TTransparencyForm::DrawBand(QPoint from, QPoint to)
{
    {
        // The inner block ends the canvas's life before the view is repainted from the same
        // picture.
        platform::Canvas canvas(CompositeView->Picture);
        canvas.pen.Mode = platform::PenMode::Not;
        canvas.pen.Width = 1;
        canvas.MoveTo(from.x(), from.y());
        canvas.LineTo(to.x(), to.y());
    }
    CompositeView->Repaint();
}

void TTransparencyForm::CompositeViewMouseMove(int x, int y)
{
    ShowPointerPosition(x, y);
    // Stored even when no line is under way, because clicks in every mode read the position from
    // here.
    LastMouseX = x;
    LastMouseY = y;
    if (!LineStarted)
        return;
    // The old band is taken off while the screen points still hold the values it was drawn with;
    // updating them first would leave traces. If the pointer is now outside the chart, no new band
    // follows and LineHidden stays true.
    if (!LineHidden) {
        DrawBand(LineStartScreen, LineEndScreen);
        LineHidden = true;
    }
    const ChartPoint p = ScreenToChart(x, y);
    if (p.Inside) {
        LineEnd = QPointF(p.X, p.Y);
        LineEndScreen = ChartToScreen(p.X, p.Y);
        // Worked out again from the chart position, so the band starts at the right place even if
        // the view's mapping has changed since the last move.
        LineStartScreen = ChartToScreen(LineStart.x(), LineStart.y());
        DrawBand(LineStartScreen, LineEndScreen);
        LineHidden = false;
    }
}

void TTransparencyForm::UndoLastAddStitchOperation1Click()
{
    // A negative count becomes 0 before the conversion to an unsigned type, and the list's size
    // caps it: a count of 4 with 3 stitches left removes 3.
    const size_t n = std::min(BackStitches.size(), size_t(std::max(0, LastAddCount)));
    BackStitches.resize(BackStitches.size() - n);
    StitchesChanged = StitchesChanged || n > 0;
    LastAddCount = 0;
    RedrawView();
}

void TTransparencyForm::DeleteAllStitches1Click()
{
    // The stitches join those deleted earlier, so the restore dialog can bring them back.
    DeletedStitches.insert(DeletedStitches.end(), BackStitches.begin(), BackStitches.end());
    BackStitches.clear();
    StitchesChanged = true;
    LastAddCount = 0;
    PickColourMode = PixelEditMode = false;
    SetSurfaceCursor("TARGET");
    RedrawView();
}

// The dialog's lines are built in the order of DeletedStitches, so line i stands for deleted
// stitch i when the selection is read back.
void TTransparencyForm::SelectDeletedStitchestoRedo1Click()
{
    TRestoreStitchesForm dialog(this);
    for (const BackStitchData& d : DeletedStitches) {
        restorestitch line;
        line.DeletedStitch = d;
        // A stitch whose thread index lies outside the current palette is still listed, with the
        // line's default colour and darkness.
        if (d.ThreadIndex >= 0 && size_t(d.ThreadIndex) < CurrentPalette.size()) {
            line.Colour = CurrentPalette[d.ThreadIndex].Colour;
            line.Dark = CurrentPalette[d.ThreadIndex].Dark;
        }
        dialog.Stitches.push_back(line);
    }
    dialog.FillList();
    if (platform::ShowModal(dialog) != platform::mrOk)
        return;
    bool restored = false;
    // Runs from the end so that an erase does not shift the entries still to be visited. With 1
    // and 3 selected, 3 goes first and 1 keeps its index; they are appended in that order too.
    for (size_t i = std::min(dialog.Stitches.size(), DeletedStitches.size()); i-- > 0;) {
        if (!dialog.Stitches[i].Selected)
            continue;
        BackStitches.push_back(DeletedStitches[i]);
        DeletedStitches.erase(DeletedStitches.begin() + i);
        restored = true;
    }
    if (restored) {
        StitchesChanged = true;
        RedrawView();
    }
}

void TTransparencyForm::UndolastPixelEdits1Click()
{
    // Newest first, because a pixel may have been edited more than once: the oldest record holds
    // its original colour and must be written last.
    for (auto edit = PixelEdits.rbegin(); edit != PixelEdits.rend(); ++edit)
        ChartPicture.SetPixel(edit->X, edit->Y, edit->Colour);
    PixelEdits.clear();
    ComposeTransparencyView();
}

void TTransparencyForm::NumberofThreadsinBackStitch1Click()
{
    for (QAction* a : ThreadItems)
        a->setChecked(a->data().toInt() == StitchThreads);
}

// The number applies to stitches added from now on; those already in the chart keep theirs.
void TTransparencyForm::NumberOfThreadsClick(QAction* sender)
{
    if (sender)
        StitchThreads = sender->data().toInt();
}

// Brings the menu in line with the form's state: the ticks follow the modes, and the undo,
// delete-all and restore entries are enabled only while they have something to work on.
void TTransparencyForm::EditMenuPopup()
{
    AddStitches1->setChecked(AddMode);
    DeleteStitches1->setChecked(DeleteMode);
    PixelEditor1->setChecked(PixelEditMode);
    UndoLastAddStitchOperation1->setEnabled(LastAddCount != 0);
    DeleteAllStitches1->setEnabled(!BackStitches.empty());
    SelectDeletedStitchestoRedo1->setEnabled(!DeletedStitches.empty());
    UndolastPixelEdits1->setEnabled(!PixelEdits.empty());
}

void TTransparencyForm::FormKeyDown(int key)
{
    // Escape, wherever the focus is, ends the chain of stitches under way and
    // the mode chosen (adding, deleting, recolouring, picking, pixel edits);
    // with none it closes the window as its close box does.
    if (key != 27)
        return;
    if (!(LineStarted || AwaitingStart || AddMode || DeleteMode || ChangeColourMode || PickColourMode ||
          PixelEditMode)) {
        reject();
        return;
    }
    // LastAddCount and PixelEdits are left alone, so the last line and the pixel edits can still
    // be undone after Escape.
    LineStarted = AwaitingStart = AddMode = DeleteMode = ChangeColourMode = PickColourMode = PixelEditMode = false;
    SetModeCaptions();
    SetSurfaceCursor("TARGET");
    RedrawView();
}
