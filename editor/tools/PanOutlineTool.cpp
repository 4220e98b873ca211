/*
 * Serves two modes: dragging the picture to a new pan position, and outlining a colour area with
 * back stitches. For a pan, Press stores the starting point, Move just shows a preview, and the
 * model's PanX and PanY change once, in Release or in KeepPanSoFar when the drag is cut short.
 * Outlining happens entirely within the press: the area is traced, its segments are numbered and
 * stored, and the id index is rebuilt.
 */
#include "editor/tools/PanOutlineTool.h"
#include "editor/tools/ColourAreaTrace.h"
#include "editor/tools/EditorTools.h"
#include "editor/tools/ToolRecords.h"
#include "editor/model/EditorModel.h"
#include "editor/model/ObjectGeometry.h"
#include <algorithm>

using toolrecords::NewEntry;
using toolrecords::Num;

bool PanOutlineTool::Handles(int32_t mode) const
{
    return mode == ToolMode::Pan || mode == ToolMode::AutoOutlineArea;
}

void PanOutlineTool::Press(const ToolPointer& pointer)
{
    if (tools_.ToolMode == ToolMode::AutoOutlineArea) {
        OutlineArea(pointer.Button, pointer.Cell);
        return;
    }
    // In a pan RubberBandEnd stays at the pressed point, unlike in the transform tools, and
    // RubberBandNext follows the pointer.
    tools_.RubberBandEnd = pointer.View;
    tools_.RubberBandNext = pointer.View;
    tools_.Dragging = true;
}

void PanOutlineTool::Move(const ToolPointer& pointer)
{
    // The picture follows the pointer; the pan itself is taken at the release.
    if (tools_.ToolMode == ToolMode::Pan && tools_.Dragging) {
        Host().DrawPanPreview(pointer.View - tools_.RubberBandEnd);
        tools_.RubberBandNext = pointer.View;
    }
}

void PanOutlineTool::Release(const ToolPointer& pointer)
{
    if (tools_.ToolMode != ToolMode::Pan || !tools_.Dragging)
        return;
    EditorModel& model = Model();
    const int32_t oldX = model.PanX, oldY = model.PanY;
    // The lower bound of 1 keeps the divisions below from dividing by zero.
    const int zoom = std::max(Host().Zoom(), 1);
    // Dragging right lowers PanX: at zoom 8, going from 100 to 140 gives -40 / 8 = -5. The
    // division drops the remainder, so a drag of 7 pixels does not pan at all.
    model.PanX += (tools_.RubberBandEnd.x() - pointer.View.x()) / zoom;
    model.PanY += (tools_.RubberBandEnd.y() - pointer.View.y()) / zoom;
    Host().RedrawImage();
    model.AddUndoTitle("Pan image from " + Num(oldX) + "," + Num(oldY) + " to " + Num(model.PanX) + "," +
                       Num(model.PanY));
    // The record holds the old position, which is why it was read before the pan changed.
    model.AddUndoRecord("Pan," + Num(oldX) + "," + Num(oldY) + ",");
    tools_.Dragging = false;
}

void PanOutlineTool::KeepPanSoFar()
{
    // A drag under way is completed: the view keeps the pan made so far.
    if (!tools_.Dragging)
        return;
    EditorModel& model = Model();
    const int zoom = std::max(Host().Zoom(), 1);
    // No pointer position is passed in here, so the last one that Move stored stands in for the
    // release point.
    model.PanX += (tools_.RubberBandEnd.x() - tools_.RubberBandNext.x()) / zoom;
    model.PanY += (tools_.RubberBandEnd.y() - tools_.RubberBandNext.y()) / zoom;
    Host().RedrawImage();
    tools_.Dragging = false;
}

void PanOutlineTool::Abandon(bool started)
{
    // As every view that pans, and as Escape: the view stays where the drag
    // took it.
    if (tools_.ToolMode == ToolMode::Pan && started)
        KeepPanSoFar();
    else
        EditorTool::Abandon(started);
}

void PanOutlineTool::Cancel()
{
    if (tools_.ToolMode == ToolMode::Pan) {
        KeepPanSoFar();
        Host().ReleasePanSnapshot();
    } else {
        tools_.Dragging = false;
    }
    EndMode(true);
}

QString PanOutlineTool::Cursor(int32_t mode) const
{
    return mode == ToolMode::Pan ? "PANCURSOR" : "AUTOOUTLINE";
}

void PanOutlineTool::OutlineArea(Qt::MouseButton button, QPoint cell)
{
    EditorModel& model = Model();
    // Any button but the right one uses the foreground colour.
    const bool foreground = button != Qt::RightButton;
    const int32_t colour = foreground ? model.ForegroundColour : model.BackgroundColour;
    UseColour(foreground);
    std::vector<BackStitchData> segments = TraceColourArea(Host().FlattenedPicture(), cell, tools_.FillDiagonals);
    // Nothing has been numbered or recorded yet, so an empty trace leaves the model's lists and
    // undo steps as they were.
    if (segments.empty())
        return;
    const int32_t first = model.NextItemNumber;
    // The sum is made in 64 bits, as it could overflow 32 when the numbers run high. The whole
    // outline is refused before any segment is stored.
    if (int64_t(first) + int64_t(segments.size()) > LargestItemNumber) {
        Host().ShowPrompt(" The area is too large to outline.");
        Host().StartPromptTimer();
        return;
    }
    // Numbers run on without gaps: 4 segments from 100 take 100 to 103, and NextItemNumber becomes
    // 104.
    for (size_t i = 0; i < segments.size(); ++i) {
        BackStitchData& s = segments[i];
        s.ItemNumber = first + int32_t(i);
        s.Colour = colour;
        s.NumberOfThreads = model.CurrentLineWidth;
        s.ThreadIndex = 0;
    }
    model.NextItemNumber += int32_t(segments.size());
    model.AddUndoTitle("Auto Outline Colour Area");
    model.BackStitches.reserve(model.BackStitches.size() + segments.size());
    model.DisplayList.reserve(model.DisplayList.size() + segments.size());
    for (const BackStitchData& s : segments) {
        model.BackStitches.push_back(s);
        displaylist entry = NewEntry(s.ItemNumber, DisplayType::BackStitch, "Outline BackStitch " + Num(s.ItemNumber));
        entry.Area = BackStitchBox(s);
        model.DisplayList.push_back(std::move(entry));
        // Every segment gets its own Delete record under the single title, so the outline can be
        // undone as one step.
        model.AddUndoRecord("Delete," + Num(s.ItemNumber) + ",");
    }
    // The index is rebuilt once, after all entries have their places in the list.
    model.RebuildIdIndex();
    Host().RedrawImage();
}
