/*
 * Draws back stitches, moves the ends of a selected one and places speciality stitches from the
 * library. A back stitch spans three events: Press fixes its start on the snap grid, Move redraws
 * the cross and line, Release snaps the end and adds the stitch; in continuous drawing the release
 * starts the next drag as well. The other modes write to the model on press. The feedback is kept
 * as points in tools_ and is removed by drawing it again, so it must be hidden before those points
 * change.
 */
#include "editor/tools/StitchTools.h"
#include "editor/tools/EditorTools.h"
#include "editor/tools/SelectionQueries.h"
#include "editor/tools/ToolConstraints.h"
#include "editor/tools/ToolRecords.h"
#include "editor/library/StitchLibraryStore.h"
#include "editor/model/EditorModel.h"
#include "editor/model/ObjectGeometry.h"
#include <algorithm>
#include <cmath>

using toolrecords::NewEntry;
using toolrecords::Num;

namespace {

// Each coordinate on the snap grid, halves upward.
float Snap(double value, int32_t interval)
{
    // The step is half a stitch for interval 1, a whole one for 2 and a quarter for the rest. With
    // interval 1, 3.3 becomes trunc(3.55 / 0.5) = 7 steps, so 3.5; with interval 2, 3.5 becomes 4.
    const double step = interval == 1 ? 0.5 : interval == 2 ? 1.0 : 0.25;
    return float(step * std::trunc((value + step / 2) / step));
}

bool MovesEnd(int32_t mode)
{
    return mode == ToolMode::MoveBackStitchStart || mode == ToolMode::MoveBackStitchEnd;
}

} // namespace

bool StitchTools::Handles(int32_t mode) const
{
    return mode == ToolMode::BackStitch || mode == ToolMode::SpecialityStitch || MovesEnd(mode);
}

void StitchTools::Press(const ToolPointer& pointer)
{
    const int32_t mode = tools_.ToolMode;
    if (mode == ToolMode::BackStitch)
        PressBackStitch(pointer.View);
    else if (mode == ToolMode::SpecialityStitch)
        PressSpecialityStitch(pointer.Button, pointer.Cell);
    else
        PressBackStitchEnd(pointer.Shift, pointer.View);
}

void StitchTools::Move(const ToolPointer& pointer)
{
    const int32_t mode = tools_.ToolMode;
    if (mode == ToolMode::BackStitch)
        MoveBackStitch(pointer.Shift, pointer.View);
    else if (mode == ToolMode::SpecialityStitch)
        MoveSpecialityStitch(pointer.Cell);
    else if (tools_.Dragging)
        MoveBackStitchEnd(pointer.Shift, pointer.View);
}

void StitchTools::Release(const ToolPointer& pointer)
{
    if (tools_.ToolMode == ToolMode::BackStitch)
        ReleaseBackStitch(pointer.Button, pointer.Shift, pointer.Cell, pointer.Off, pointer.View.x(), pointer.View.y());
}

void StitchTools::Cancel()
{
    const int32_t mode = tools_.ToolMode;
    // What is on the view depends on the mode, and the back stitch cross has its line just during
    // a drag. Dragging must therefore still hold its old value here.
    if (!tools_.RubberBandHidden) {
        if (mode == ToolMode::BackStitch)
            BackStitchCross(tools_.Dragging);
        else if (mode == ToolMode::SpecialityStitch)
            Host().DrawFocusRect({tools_.RubberBandEnd.x(), tools_.RubberBandEnd.y(), tools_.RubberBandStart.x(),
                                  tools_.RubberBandStart.y()});
        else
            Line(tools_.RubberBandStart, tools_.RubberBandEnd);
        tools_.RubberBandHidden = true;
    }
    if (mode == ToolMode::SpecialityStitch) {
        EndMode(true);
        Host().SetToolButtonDown(ToolButton::SpecialityStitch, false);
        return;
    }
    tools_.Dragging = false;
    EndMode(true);
}

QString StitchTools::Cursor(int32_t mode) const
{
    return mode == ToolMode::SpecialityStitch ? "SPECIALITYSTITCH" : "DRAWBACKSTITCH";
}

void StitchTools::PressBackStitch(QPoint view)
{
    // The press between the clicks of continuous drawing is ignored.
    if (tools_.Dragging)
        return;
    tools_.HideRubberBand([&] { BackStitchCross(false); });
    tools_.RubberBandEnd = view;
    tools_.MouseDownPointF = SnapToGrid(Host().ViewToStitchF(view.x(), view.y()), Host().SnapInterval());
    // The exact start serves the line; the truncated one names the whole stitch it lies in, so
    // 3.75 gives 3.
    tools_.MouseDownPoint = QPoint(int32_t(std::trunc(tools_.MouseDownPointF.x())), int32_t(std::trunc(tools_.MouseDownPointF.y())));
    tools_.RubberBandStart = Host().StitchToViewF(tools_.MouseDownPointF.x(), tools_.MouseDownPointF.y());
    tools_.RubberBandHidden = tools_.RubberBandEnd == tools_.RubberBandStart;
    if (!tools_.RubberBandHidden)
        BackStitchCross(true);
    tools_.Dragging = true;
}

void StitchTools::PressBackStitchEnd(Qt::KeyboardModifiers shift, QPoint view)
{
    int item;
    const int entry = FirstSelectedVisibleObject(Model(), DisplayType::BackStitch, item);
    if (entry < 0)
        return;
    const int32_t id = Model().BackStitches[size_t(item)].ItemNumber;
    // The old ends are saved before either is changed, and the re-selection joins the same undo
    // step.
    Model().AddUndoTitle("Edit Back Stitch");
    Model().SaveBackStitchContentsForUndo(id);
    if (Model().DeselectAfterOperation) {
        Model().AddUndoRecord("Select," + Num(id) + ",");
        Model().DisplayList[size_t(entry)].Selected = false;
    }
    QPointF p = Host().ViewToStitchF(view.x(), view.y());
    if (shift & Qt::ShiftModifier)
        p = ConstrainToStitchLine(p, tools_.MouseDownPointF);
    // Ends always go on quarter stitches, whatever the snap interval.
    const float x = float(RoundToQuarter(p.x())), y = float(RoundToQuarter(p.y()));
    BackStitchData& stitch = Model().BackStitches[size_t(item)];
    if (tools_.ToolMode == ToolMode::MoveBackStitchStart) {
        stitch.StartX = x;
        stitch.StartY = y;
    } else {
        stitch.EndX = x;
        stitch.EndY = y;
    }
    Model().RefreshDisplayItem(id);
    tools_.CancelCurrentOperation();
    tools_.ReleaseToolButtons();
    Host().RedrawImage();
}

const librarydata* StitchTools::CurrentStitchItem() const
{
    return tools_.CurrentLibraryStitch < 0 ? nullptr : Host().StitchLibrary().Item(tools_.CurrentLibraryStitch);
}

void StitchTools::PressSpecialityStitch(Qt::MouseButton button, QPoint cell)
{
    // The outline goes first, so a refused press leaves none on the view until the next move.
    tools_.HideRubberBand([&] { Host().DrawFocusRect({tools_.RubberBandEnd.x(), tools_.RubberBandEnd.y(), tools_.RubberBandStart.x(), tools_.RubberBandStart.y()}); });
    const librarydata* item = CurrentStitchItem();
    const bool foreground = button != Qt::RightButton;
    if (foreground ? tools_.ForegroundBlendPending : tools_.BackgroundBlendPending) {
        Host().ShowPrompt(" Blended Colours cannot be used in Speciality Stitches");
        Host().StartPromptTimer();
        return;
    }
    if (!item)
        return;
    const int32_t colour = foreground ? Model().ForegroundColour : Model().BackgroundColour;
    // One number ties the undo record, the display entry and the reference together; the counter
    // goes up after all three have it. For number 7 the record is "Delete,7,".
    const int32_t id = Model().NextItemNumber;
    Model().AddUndoTitle("Add Speciality Stitch '" + item->Name + "'");
    Model().AddUndoRecord("Delete," + Num(id) + ",");
    Model().DisplayList.push_back(NewEntry(id, DisplayType::SpecialityStitch, item->Name + " (" + Num(id) + ")"));
    const bool defaultsAvailable = Host().StitchLibrary().DefaultStitchColoursAvailable();
    libraryreference placed;
    placed.ItemNumber = id;
    placed.LibraryNumber = tools_.CurrentLibraryStitch;
    // The area is kept in whole stitches: a width of 1.5 gives trunc(2.4) = 2, and 2.05 also gives
    // 2, as an excess below a tenth is dropped.
    placed.Area = {cell.x(), cell.y(), cell.x() + int32_t(std::trunc(item->Area.Right + 0.9)),
                   cell.y() + int32_t(std::trunc(item->Area.Bottom + 0.9))};
    // The library's default colours are used when they are available and asked for; the button's
    // colour is stored in either case.
    placed.UseOwnColour = defaultsAvailable && tools_.UseDefaultStitchColours ? 0 : 1;
    placed.OwnColour = colour;
    Model().LibraryReferences.push_back(placed);
    ++Model().NextItemNumber;
    Model().RebuildIdIndex();
    Model().RefreshDisplayItem(id);
    Host().DrawObjectOnView(DisplayType::SpecialityStitch, id);
    // Puts the outline back over the new stitch, ready for another press.
    MoveSpecialityStitch(cell);
}

void StitchTools::MoveBackStitch(Qt::KeyboardModifiers shift, QPoint view)
{
    QPointF p = SnapToGrid(Host().ViewToStitchF(view.x(), view.y()), Host().SnapInterval());
    if (tools_.Dragging) {
        if (shift & Qt::ShiftModifier)
            p = ConstrainToStitchLine(p, tools_.MouseDownPointF);
        // The old cross is removed with the same flag it was drawn with, while RubberBandEnd still
        // holds its place; another flag would leave the line behind.
        if (!tools_.RubberBandHidden)
            BackStitchCross(true);
        tools_.RubberBandEnd = Host().StitchToViewF(p.x(), p.y());
        BackStitchCross(true);
    } else {
        // Hovering: the cross-hair jumps from snap point to snap point.
        if (!tools_.RubberBandHidden)
            BackStitchCross(false);
        tools_.RubberBandEnd = Host().StitchToViewF(p.x(), p.y());
        BackStitchCross(false);
    }
    tools_.RubberBandHidden = false;
}

void StitchTools::MoveBackStitchEnd(Qt::KeyboardModifiers shift, QPoint view)
{
    // Without Shift the line runs to the raw pointer position; with Shift the point is snapped and
    // then straightened.
    QPoint end = view;
    if (shift & Qt::ShiftModifier) {
        const QPointF p = ConstrainToStitchLine(SnapToGrid(Host().ViewToStitchF(view.x(), view.y()), Host().SnapInterval()),
                                                tools_.MouseDownPointF);
        end = Host().StitchToViewF(p.x(), p.y());
    }
    tools_.MoveRubberBand(end, [&] { Line(tools_.RubberBandStart, tools_.RubberBandEnd); });
}

void StitchTools::MoveSpecialityStitch(QPoint cell)
{
    tools_.HideRubberBand([&] { Host().DrawFocusRect({tools_.RubberBandEnd.x(), tools_.RubberBandEnd.y(), tools_.RubberBandStart.x(), tools_.RubberBandStart.y()}); });
    const librarydata* item = CurrentStitchItem();
    if (!item)
        return;
    // The item's extent, its origin on the top-left corner of the stitch.
    tools_.RubberBandEnd = Host().StitchToView(cell.x(), cell.y());
    // The names are swapped against the line modes: RubberBandEnd is the top-left corner and
    // RubberBandStart the bottom-right. The outline keeps the exact extent, so a width of 1.5 from
    // stitch 10 ends at 11.5, although the placed area ends at 12.
    tools_.RubberBandStart = Host().StitchToViewF(cell.x() + double(item->Area.Right), cell.y() + double(item->Area.Bottom));
    Host().DrawFocusRect({tools_.RubberBandEnd.x(), tools_.RubberBandEnd.y(), tools_.RubberBandStart.x(), tools_.RubberBandStart.y()});
    tools_.RubberBandHidden = false;
}

void StitchTools::ReleaseBackStitch(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint cell, bool off, int x,
                                    int y)
{
    // Both early returns leave the drag as it was, so a later release can still end the stitch.
    const int32_t colour = ButtonColour(button);
    if (!Host().IsStandardColour(colour)) {
        Host().ShowPrompt(" Stitch Colour is a Blended Colour, please pick a standard colour.");
        Host().StartPromptTimer();
        return;
    }
    if (off)
        return;
    QPointF end = Host().ViewToStitchF(x, y);
    // The longer side in whole stitches decides: from (4,4) to (9,6) the line is level, as 5 is
    // more than 2. Equal sides make it upright.
    if (shift & Qt::ShiftModifier) {
        if (std::abs(cell.x() - tools_.MouseDownPoint.x()) > std::abs(cell.y() - tools_.MouseDownPoint.y()))
            end.setY(tools_.MouseDownPointF.y());
        else
            end.setX(tools_.MouseDownPointF.x());
    }
    const int32_t interval = Host().SnapInterval();
    const float endX = Snap(end.x(), interval);
    const float endY = Snap(end.y(), interval);
    tools_.HideRubberBand([&] { BackStitchCross(true); });
    tools_.Dragging = false;

    const float startX = float(tools_.MouseDownPointF.x()), startY = float(tools_.MouseDownPointF.y());
    // A release on the start point adds nothing. In continuous drawing Ctrl adds nothing either,
    // yet the chain moves on: Ctrl at (5,5) and a plain release at (8,5) give a stitch between
    // those two.
    if (!((shift & Qt::ControlModifier) && tools_.ContinuousBackStitches) && (endX != startX || endY != startY)) {
        const int32_t id = Model().NextItemNumber;
        Model().DisplayList.push_back(NewEntry(id, DisplayType::BackStitch));
        Model().BackStitches.push_back({startX, startY, endX, endY, 0, colour, Model().CurrentLineWidth, id});
        Model().AddUndoTitle("Add Back Stitch " + Num(id));
        Model().AddUndoRecord("Delete," + Num(id) + ",");
        ++Model().NextItemNumber;
        Model().RebuildIdIndex();
        Model().RefreshDisplayItem(id);
        Host().DrawObjectOnView(DisplayType::BackStitch, id);
    }

    if (tools_.ContinuousBackStitches) {
        // The next stitch of the chain starts where this one ended.
        tools_.RubberBandEnd = QPoint(x, y);
        tools_.MouseDownPointF = QPointF(endX, endY);
        tools_.MouseDownPoint = QPoint(int32_t(std::trunc(endX)), int32_t(std::trunc(endY)));
        tools_.RubberBandStart = Host().StitchToViewF(endX, endY);
        if (tools_.RubberBandStart != tools_.RubberBandEnd) {
            BackStitchCross(true);
            tools_.RubberBandHidden = false;
        } else {
            tools_.RubberBandHidden = true;
        }
        // Dragging comes back on without a press, which is why PressBackStitch ignores one that
        // comes meanwhile.
        tools_.Dragging = true;
    }
}

// Inverting the same lines twice restores the view, so a removal repeats the drawing call. With
// the end at (50,30) the arms run from 40 to 60 across and from 20 to 40 down.
void StitchTools::BackStitchCross(bool withLine)
{
    const QPoint e = tools_.RubberBandEnd;
    Host().InvertLine(QPoint(e.x() - 10, e.y()), QPoint(e.x() + 10, e.y()));
    Host().InvertLine(QPoint(e.x(), e.y() - 10), QPoint(e.x(), e.y() + 10));
    if (withLine)
        Line(tools_.RubberBandStart, tools_.RubberBandEnd);
}
