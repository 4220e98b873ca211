// The back-stitch editor's tools: adding chains of stitches with snapping,
// deleting the stitch nearest a click, the three undos, Delete All, Pick
// Colour, the thread count of new stitches and the pixel editor.
#include "backstitch/BackStitchGeometry.h"
#include "backstitch/Backstitchedit.h"
#include "backstitch/PaletteList.h"
#include "platform/StatusPanels.h"
#include "backstitch/StitchSurface.h"
#include "platform/Cursors.h"
#include "platform/Numbers.h"
#include "threads/ColourMaths.h"
#include "threads/TextHelpers.h"
#include <QAction>
#include <cmath>

// Turns mouse clicks on the chart surface into edits of the back stitches and the chart picture.
// Add, Delete and Pixel Editor are toggles that exclude one another; switching one on installs its
// mouse handlers on StitchView and points the single undo item at its own undo. Click positions
// are surface pixels and become chart units by dividing by Zoom and adding the scroll offset. Pick
// Colour borrows the press and release handlers for one left click, then hands them back. The
// edits change BackStitches, DeletedStitches or ChartPicture first and redraw the view afterwards.
void TBackStitchForm::SnapPoint(int x, int y)
{
    const float s = SnapStep(SnapInterval);
    // With Zoom 5 and ScrollX 3, a click at x = 12 is chart position 12 / 5 + 3 = 5.4, which is
    // then brought to a multiple of the step.
    SnappedPoint = {RoundToMultiple(s, float(double(x) / Zoom + ScrollX)),
                    RoundToMultiple(s, float(double(y) / Zoom + ScrollY))};
}

// Takes positions already in chart units, so neither zoom nor scroll enters here.
void TBackStitchForm::SnapValues(float x, float y)
{
    const float s = SnapStep(SnapInterval);
    SnappedPoint = {RoundToMultiple(s, x), RoundToMultiple(s, y)};
}

void TBackStitchForm::SetPrompt(const QString& text)
{
    StatusBar->SetText(4, text);
}

// Sets handler and caption together so the menu text matches what runs. Switching a tool off does
// not reset them, so its undo stays available until another tool is switched on.
void TBackStitchForm::SetUndo(void (TBackStitchForm::*handler)(), const QString& caption)
{
    UndoItemHandler = [this, handler] { (this->*handler)(); };
    UndoItem->setText(caption);
}

void TBackStitchForm::Add1Click()
{
    AddMode = !AddMode;
    DeleteMode = false;
    PixelEditMode = false;
    if (AddMode) {
        SetPrompt(" Click to Add Stitches");
        StitchView->OnMouseUp = [this](Qt::MouseButton b, int x, int y) { StitchViewStartRubberBand(b, x, y); };
        StitchView->OnMouseDown = nullptr;
        // A double click runs the toggle again and so ends the chain.
        StitchView->OnDblClick = [this] { Add1Click(); };
        SetUndo(&TBackStitchForm::UndoLastStitchClick, "&Undo Last Stitch");
    } else {
        SetPrompt(" ");
        StitchView->OnMouseUp = nullptr;
        StitchView->OnMouseDown = nullptr;
        StitchView->OnDblClick = nullptr;
        // Forgets the pending line; the redraw then clears its rubber band from the surface.
        LineStarted = false;
        RedrawView();
    }
}

void TBackStitchForm::Delete1Click()
{
    DeleteMode = !DeleteMode;
    AddMode = false;
    PixelEditMode = false;
    if (LineStarted) {
        LineStarted = false;
        RedrawView();
    }
    if (DeleteMode) {
        SetPrompt(" Click on Stitch to Delete");
        StitchView->OnMouseUp = nullptr;
        StitchView->OnMouseDown = [this](Qt::MouseButton b, int x, int y) { DeleteStitchMouseUp(b, x, y); };
        StitchView->OnDblClick = [this] { Delete1Click(); };
        SetUndo(&TBackStitchForm::UndoStitchDeletionClick, "&Undo Last Stitch Deletion");
    } else {
        SetPrompt(" ");
        StitchView->OnMouseUp = nullptr;
        StitchView->OnMouseDown = nullptr;
        StitchView->OnDblClick = nullptr;
    }
}

void TBackStitchForm::PixelEditor1Click()
{
    PixelEditMode = !PixelEditMode;
    AddMode = false;
    DeleteMode = false;
    StitchView->setCursor(platform::NamedCursor("TARGET"));
    if (LineStarted) {
        LineStarted = false;
        RedrawView();   // takes the rubber band off the surface
    }
    if (PixelEditMode) {
        // The log covers one session of the pixel editor: edits from an earlier session can no
        // longer be undone once the tool is switched on again.
        PixelEditLog.clear();
        SetPrompt(" Click to Change Pixel Colour to Current Colour");
        StitchView->OnMouseUp = [this](Qt::MouseButton b, int x, int y) { PixelEditMouseUp(b, x, y); };
        StitchView->OnMouseDown = nullptr;
        StitchView->OnDblClick = [this] { PixelEditor1Click(); };
        SetUndo(&TBackStitchForm::UndoPixelEdits, "&Undo Last Pixel Edits");
    } else {
        SetPrompt(" ");
        StitchView->OnMouseUp = nullptr;
        StitchView->OnMouseDown = nullptr;
        StitchView->OnDblClick = nullptr;
    }
}

namespace {

QString StartPrompt(float x, float y)
{
    return " Back Stitch started at X = " + QString::fromStdString(platform::FloatToStr(x)) +
           "  Y = " + QString::fromStdString(platform::FloatToStr(y));
}

} // namespace

// The first click of a chain only fixes the start point. It then swaps the release handler, so
// later clicks go to StitchViewContinueRubberBand until the mode changes.
void TBackStitchForm::StitchViewStartRubberBand(Qt::MouseButton button, int x, int y)
{
    if (button != Qt::LeftButton)
        return;
    LineStarted = true;
    SnapPoint(x, y);
    LineStart = SnappedPoint;
    LineHidden = false;
    SetPrompt(StartPrompt(LineStart.X, LineStart.Y));
    DrawBand(ChartToSurface(LineStart.X, LineStart.Y), QPoint(x, y));
    // The loose end follows the mouse unsnapped, unlike LineStart. LineEndScreen keeps the pixel
    // the band was drawn to, as drawing it again between the same points removes it.
    LineEnd = {float(double(x) / Zoom + ScrollX), float(double(y) / Zoom + ScrollY)};
    LineEndScreen = QPoint(x, y);
    StitchView->OnMouseUp = [this](Qt::MouseButton b, int px, int py) { StitchViewContinueRubberBand(b, px, py); };
}

// CurrentColour must be a valid index into CurrentPalette; the caller checks this. The stitch
// stores both the index and the colour itself.
void TBackStitchForm::AppendStitch(double x1, double y1, double x2, double y2)
{
    BackStitchData b;
    b.StartX = float(x1);
    b.StartY = float(y1);
    b.EndX = float(x2);
    b.EndY = float(y2);
    b.ThreadIndex = CurrentColour;
    b.Colour = CurrentPalette[CurrentColour].Colour;
    b.NumberOfThreads = StitchThreads;
    b.ItemNumber = 0;
    BackStitches.push_back(b);
}

void TBackStitchForm::StitchViewContinueRubberBand(Qt::MouseButton button, int x, int y)
{
    if (button != Qt::LeftButton)
        return;
    SnapPoint(x, y);
    const FloatPoint end = SnappedPoint, start = LineStart;
    const bool colour = CurrentColour >= 0 && size_t(CurrentColour) < CurrentPalette.size();
    // Both ends are snapped, so a second click on the same grid point compares equal and adds no
    // zero-length stitch. The chain still moves on to the clicked point when nothing is added.
    if (!(end == start) && colour) {
        const float s = SnapStep(SnapInterval);
        const std::vector<StitchSegment> pieces =
            SplitStitchLine(start.X, start.Y, end.X, end.Y, [s](double v) { return double(RoundToMultiple(s, float(v))); });
        for (const StitchSegment& p : pieces)
            AppendStitch(p.X1, p.Y1, p.X2, p.Y2);
        // One click may append several pieces; counting them lets a single undo remove the whole
        // line.
        LastAddCount = int32_t(pieces.size());
        SnappedPoint = end;
    }
    // The redraw comes before the new band, which is drawn by inverting what is on the surface and
    // would otherwise be wiped.
    RedrawView();
    LineStart = end;
    LineHidden = false;
    SetPrompt(StartPrompt(LineStart.X, LineStart.Y));
    DrawBand(ChartToSurface(LineStart.X, LineStart.Y), QPoint(x, y));
    LineEnd = {float(double(x) / Zoom + ScrollX), float(double(y) / Zoom + ScrollY)};
    LineEndScreen = QPoint(x, y);
}

// Installed as the press handler, despite its name, and acts on any mouse button. The search uses
// the unsnapped click position.
void TBackStitchForm::DeleteStitchMouseUp(Qt::MouseButton, int x, int y)
{
    if (!DeleteMode)
        return;
    const platform::BusyCursor busy;
    const int j = NearestStitch(BackStitches, float(double(x) / Zoom + ScrollX), float(double(y) / Zoom + ScrollY));
    if (j < 0)
        return;
    // Keeps the undo count right when the deleted stitch belongs to the last added line. With 10
    // stitches and a count of 3, deleting index 8 (8 >= 7) leaves 2 to undo. At a count of 0 no
    // index qualifies, so it cannot go negative here.
    if (j >= int(BackStitches.size()) - LastAddCount)
        --LastAddCount;
    DeletedStitches.push_back(BackStitches[j]);
    BackStitches.erase(BackStitches.begin() + j);
    RedrawView();
}

// Cuts the last added line off the end of the list, limited to what is there, so an empty list is
// harmless. The count then returns to 1, and further undos take one stitch at a time. Stitches
// removed here do not go to DeletedStitches.
void TBackStitchForm::UndoLastStitchClick()
{
    const size_t n = std::min(BackStitches.size(), size_t(std::max(0, LastAddCount)));
    BackStitches.resize(BackStitches.size() - n);
    LastAddCount = 1;
    RenderNeeded = true;
    RedrawView();
}

void TBackStitchForm::UndoStitchDeletionClick()
{
    if (DeletedStitches.empty())
        return;
    const platform::BusyCursor busy;
    // The stitch returns at the end of the list, not at its former index.
    BackStitches.push_back(DeletedStitches.back());
    DeletedStitches.pop_back();
    RedrawView();
}

// The cleared stitches are not copied to DeletedStitches, so undoing a deletion does not bring
// them back.
void TBackStitchForm::ClearAll1Click()
{
    BackStitches.clear();
    RenderNeeded = true;
    RedrawView();
}

void TBackStitchForm::PickColour1Click()
{
    StitchView->setCursor(platform::NamedCursor("DROPPER"));
    if (pickWaiting_)
        return;   // the handlers in force before the first Pick Colour stay saved
    SavedMouseHandlers = {StitchView->OnMouseDown, StitchView->OnMouseUp};
    StitchView->OnMouseDown = [this](Qt::MouseButton b, int x, int y) { PickColourMouseDown(b, x, y); };
    StitchView->OnMouseUp = nullptr;
    pickWaiting_ = true;
}

void TBackStitchForm::PickColourMouseDown(Qt::MouseButton button, int x, int y)
{
    if (button != Qt::LeftButton)
        return;
    // Restoring the saved handlers lets the interrupted tool carry on. Other buttons return above
    // and leave the pick waiting.
    StitchView->OnMouseDown = SavedMouseHandlers.Down;
    StitchView->OnMouseUp = SavedMouseHandlers.Up;
    pickWaiting_ = false;
    StitchView->setCursor(platform::NamedCursor("TARGET"));
    const int32_t colour = StitchView->Picture.Pixel(x, y);
    const int current = FirstOfColour(CurrentPalette, colour);
    // A colour missing from the key leaves the current colour unchanged.
    if (current >= 0) {
        CurrentColour = current;
        ShowCurrentColour();
        CurrentPallette->SelectAtTop(current);
    }
    FullPallette->SelectAtTop(FirstOfColour(FullPalette, colour));
}

// Affects only stitches appended from now on; existing ones keep their own count.
void TBackStitchForm::NumberOfThreadsClick(QAction* sender)
{
    if (sender)
        StitchThreads = sender->data().toInt();
}

void TBackStitchForm::PixelEditMouseUp(Qt::MouseButton button, int x, int y)
{
    if (button != Qt::LeftButton || CurrentColour < 0 || size_t(CurrentColour) >= CurrentPalette.size())
        return;
    SnapPoint(x, y);
    const int column = int(std::trunc(SnappedPoint.X)), row = int(std::trunc(SnappedPoint.Y));
    // A click on the far edge of the chart addresses no pixel: nothing to edit or log.
    if (column < 0 || row < 0 || column >= ChartPicture.Width() || row >= ChartPicture.Height())
        return;
    // The old colour must be read before SetPixel overwrites it, since the log is all the undo has
    // to go by.
    PixelEditLog.push_back(std::to_string(column) + "," + std::to_string(row) + "," +
                           std::to_string(ChartPicture.Pixel(column, row)) + ",");
    ChartPicture.SetPixel(column, row, CurrentPalette[CurrentColour].Colour);
    PictureChanged = true;
    RenderNeeded = true;
    if (WindowActive)
        RedrawView();
}

void TBackStitchForm::UndoPixelEdits()
{
    // Newest first, so a pixel changed from A to B and then to C goes back through B and ends at
    // A. All logged edits are undone in one go.
    for (auto line = PixelEditLog.rbegin(); line != PixelEditLog.rend(); ++line) {
        FieldReader fields(*line);
        const int32_t x = fields.Integer(0), y = fields.Integer(0), colour = fields.Integer(0);
        ChartPicture.SetPixel(x, y, colour);
        RenderNeeded = true;
    }
    PixelEditLog.clear();
    if (RenderNeeded && WindowActive)
        RedrawView();
}
