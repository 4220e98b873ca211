/*
 * Copies, moves, rotates or mirrors the selected objects through a press, a drag and a release.
 * Press hands the picked point to StartPointPick as a stitch cell and as view pixels; the previews
 * work in pixels from RubberBandStart, while the model is changed in cells from MouseDownPoint.
 * Each Release hides the outlines, adds one undo title for the whole selection, walks the display
 * list and finishes with EndTransformCommand. The band's points and angle live in tools_ and the
 * outlines are worked out from them, so hide the outlines before changing those values.
 */
#include "editor/tools/ObjectTransformTools.h"
#include "editor/tools/EditorTools.h"
#include "editor/tools/ToolConstraints.h"
#include "editor/tools/ToolRecords.h"
#include "editor/model/EditorModel.h"
#include "editor/model/ObjectGeometry.h"
#include "platform/Numbers.h"
#include <cmath>

using toolrecords::Num;

// ---- Copy and move

void CopyMoveTool::Press(const ToolPointer& pointer)
{
    if (pointer.Button != Qt::LeftButton)
        return;
    StartPointPick(" Pick 'To' point.", pointer.Cell, pointer.View);
    // The first outlines are drawn only if the band counts as shown; otherwise the flag and the
    // screen would disagree at the next hide.
    if (!tools_.RubberBandHidden)
        Feedback();
}

void CopyMoveTool::Move(const ToolPointer& pointer)
{
    if (!tools_.Dragging)
        return;
    QPoint end = pointer.View;
    // The constraint works on cells, so its result is turned back into view pixels before it
    // becomes the end of the band.
    if (pointer.Shift & Qt::ShiftModifier) {
        const QPoint c = ConstrainToAxisMove(pointer.Cell, tools_.MouseDownPoint);
        end = Host().StitchToView(c.x(), c.y());
    }
    tools_.MoveRubberBand(end, [&] { Feedback(); });
}

void CopyMoveTool::Release(const ToolPointer& pointer)
{
    QPoint cell = pointer.Cell;
    if (pointer.Shift & Qt::ShiftModifier) {
        // The longer direction wins, and a tie keeps the row. From (10, 10) to (17, 13) the 3 rows
        // are fewer than the 7 columns, so y goes back to 10 and the shift becomes (7, 0).
        if (std::abs(cell.y() - tools_.MouseDownPoint.y()) <= std::abs(cell.x() - tools_.MouseDownPoint.x()))
            cell.setY(tools_.MouseDownPoint.y());
        else
            cell.setX(tools_.MouseDownPoint.x());
    }
    tools_.HideRubberBand([&] { Feedback(); });
    const int32_t dx = cell.x() - tools_.MouseDownPoint.x(), dy = cell.y() - tools_.MouseDownPoint.y();
    // The count is taken before the loop because CopyTool appends entries. Rereading the size
    // would visit the new copies too, and copies that arrive selected would be copied again
    // without end.
    const size_t n = Model().DisplayList.size();
    Model().RecordUndoTitles = false;
    // UndoTitle ends in "X", so a shift of 7 and 0 reads "Copy Selected Items X7 Y0".
    Model().AddUndoTitle(UndoTitle() + Num(dx) + " Y" + Num(dy));
    for (size_t i = 0; i < n; ++i) {
        // This reference must not be used after Apply, since an append can move the list's
        // storage; the next pass fetches its own.
        displaylist& e = Model().DisplayList[i];
        if (!e.Selected)
            continue;
        if (Model().DeselectAfterOperation) {
            e.Selected = false;
            Model().AddUndoRecord("Select," + Num(e.ItemNumber) + ",");
        }
        // A copy appends to the display list: the entry is passed as it is now.
        Apply(displaylist(e), dx, dy);
    }
    EndTransformCommand();
}

void CopyMoveTool::Cancel()
{
    tools_.HideRubberBand([this] { Feedback(); });
    tools_.Dragging = false;
    EndMode(false);
}

void CopyMoveTool::Feedback() const
{
    Line(tools_.RubberBandStart, tools_.RubberBandEnd);
    const QPoint shift = tools_.RubberBandEnd - tools_.RubberBandStart;
    for (const displaylist& e : Model().DisplayList)
        if (e.Selected) {
            const arearect r = Host().StitchRectToView(e.Area);
            Box(QPoint(r.Left, r.Top) + shift, QPoint(r.Right, r.Bottom) + shift);
        }
}

void CopyTool::Apply(const displaylist& e, int32_t dx, int32_t dy)
{
    const displaylist entry = Model().CopyObject(e.DisplayType, e.ItemNumber, dx, dy);
    // A negative number means nothing was copied, so no entry is added.
    if (entry.ItemNumber < 0)
        return;
    Model().DisplayList.push_back(entry);
    Model().RefreshDisplayItem(entry.ItemNumber);
}

void MoveTool::Apply(const displaylist& e, int32_t dx, int32_t dy)
{
    Model().MoveObject(e.DisplayType, e.ItemNumber, dx, dy);
}

// ---- Rotate

void RotateTool::Press(const ToolPointer& pointer)
{
    if (pointer.Button != Qt::LeftButton)
        return;
    StartPointPick(" Pick point that defines angle.", pointer.Cell, pointer.View);
    if (tools_.RubberBandHidden) {
        tools_.RubberBandAngle = 0;
    } else {
        // The angle has to be stored before Feedback runs, because the turned boxes are drawn from
        // it.
        tools_.RubberBandAngle = VectorAngleDegrees(tools_.RubberBandEnd.x() - tools_.RubberBandStart.x(),
                                                    tools_.RubberBandEnd.y() - tools_.RubberBandStart.y());
        Feedback();
    }
}

void RotateTool::Move(const ToolPointer& pointer)
{
    if (!tools_.Dragging || !(pointer.Buttons & Qt::LeftButton))
        return;
    tools_.HideRubberBand([&] { Feedback(); });
    const int32_t dx = pointer.View.x() - tools_.RubberBandStart.x(), dy = pointer.View.y() - tools_.RubberBandStart.y();
    double angle = VectorAngleDegrees(dx, dy);
    // Snaps to the nearest multiple of 15: 52 / 15 + 0.5 is about 3.97, which floors to 3 and
    // gives 45, while 53 gives 60.
    if (pointer.Shift & Qt::ShiftModifier)
        angle = std::floor(angle / 15 + 0.5) * 15;
    tools_.RubberBandAngle = angle;
    // The radius line points in the (snapped) direction at the pointer's distance.
    const int32_t radius = int32_t(std::trunc(std::sqrt(double(dx) * dx + double(dy) * dy) + 0.5));
    // A point lying `radius` to the right of the anchor is turned by the angle. A drag of (3, 4)
    // has radius 5, so the line keeps that length even when the angle snaps.
    tools_.RubberBandEnd = RotatePointAboutCentre(angle, tools_.RubberBandStart.x(), tools_.RubberBandStart.y(),
                                                  tools_.RubberBandStart.x() + radius, tools_.RubberBandStart.y());
    Feedback();
    // The band is redrawn by hand here rather than through MoveRubberBand, so the flag must be
    // cleared here for the next hide to work.
    tools_.RubberBandHidden = false;
}

void RotateTool::Release(const ToolPointer& pointer)
{
    if (pointer.Button != Qt::LeftButton)
        return;
    tools_.HideRubberBand([&] { Feedback(); });
    // The angle is worked out afresh from the release point, not taken from the last Move. The
    // Shift rounding below gives the same multiples of 15 as the preview.
    double angle = VectorAngleDegrees(pointer.View.x() - tools_.RubberBandStart.x(), pointer.View.y() - tools_.RubberBandStart.y());
    if (pointer.Shift & Qt::ShiftModifier)
        angle = 15.0 * std::floor((angle + 7.5) / 15.0);
    tools_.RubberBandAngle = angle;
    // Objects are turned by whole tenths of a degree: 22.56 becomes 226. The undo title keeps the
    // unrounded angle.
    const int32_t tenths = int32_t(std::floor(angle * 10 + 0.5));
    Model().RecordUndoTitles = false;
    Model().AddUndoTitle("Rotate Selected Items " + platform::FloatToStr(angle) + " degrees.");
    for (size_t i = 0; i < Model().DisplayList.size(); ++i) {
        const displaylist& e = Model().DisplayList[i];
        // The test relies on the numeric order of the kinds, so a new kind numbered between these
        // two would be rotated as well.
        if (e.Selected && e.DisplayType >= DisplayType::PencilObject && e.DisplayType <= DisplayType::BackStitch)
            Model().RotateObject(e.DisplayType, e.ItemNumber, tenths, tools_.MouseDownPoint.x(), tools_.MouseDownPoint.y());
    }
    EndTransformCommand();
}

void RotateTool::Cancel()
{
    tools_.HideRubberBand([this] { Feedback(); });
    tools_.Dragging = false;
}

void RotateTool::Feedback() const
{
    Line(tools_.RubberBandStart, tools_.RubberBandEnd);
    const int32_t cx = tools_.RubberBandStart.x(), cy = tools_.RubberBandStart.y();
    const double angle = tools_.RubberBandAngle;
    for (const displaylist& e : Model().DisplayList) {
        if (!e.Selected)
            continue;
        const arearect r = Host().StitchRectToView(e.Area);
        // The corners go round the box in order, so joining each to the next draws its sides, and
        // the % 4 leads from the last back to the first.
        const QPoint corners[] = {RotatePointAboutCentre(angle, cx, cy, r.Left, r.Top),
                                  RotatePointAboutCentre(angle, cx, cy, r.Left, r.Bottom),
                                  RotatePointAboutCentre(angle, cx, cy, r.Right, r.Bottom),
                                  RotatePointAboutCentre(angle, cx, cy, r.Right, r.Top)};
        for (int k = 0; k < 4; ++k)
            Line(corners[k], corners[(k + 1) % 4]);
    }
}

// ---- Mirror copy

void MirrorObjectsTool::Press(const ToolPointer& pointer)
{
    if (pointer.Button != Qt::LeftButton)
        return;
    StartPointPick(" Pick End Point of Mirror Line.", pointer.Cell, pointer.View);
    if (!tools_.RubberBandHidden)
        Feedback();
}

void MirrorObjectsTool::Move(const ToolPointer& pointer)
{
    if (tools_.Dragging && (pointer.Buttons & Qt::LeftButton))
        tools_.MoveRubberBand(pointer.View, [&] { Feedback(); });
}

void MirrorObjectsTool::Release(const ToolPointer& pointer)
{
    if (pointer.Button != Qt::LeftButton)
        return;
    tools_.HideRubberBand([&] { Feedback(); });
    const int x = pointer.View.x(), y = pointer.View.y();
    // A drag taller than it is wide gives axis 1, the vertical line: (10, -40) compares 10 with
    // 40. A tie gives the horizontal line, and Feedback must keep the same rule or the preview
    // would show the other mirror.
    const int32_t axis = std::abs(x - tools_.RubberBandStart.x()) < std::abs(y - tools_.RubberBandStart.y()) ? 1 : 0;
    Model().RecordUndoTitles = false;
    Model().AddUndoTitle(std::string(axis == 1 ? "Vertical" : "Horizontal") + " Mirror of Selected Items.");
    // The count is fixed beforehand so that entries added while mirroring are not mirrored in
    // turn.
    const size_t n = Model().DisplayList.size();
    for (size_t i = 0; i < n; ++i) {
        const displaylist& e = Model().DisplayList[i];
        const int32_t kind = e.DisplayType;
        // Hidden objects are left out, which RotateTool does not do, and Text is excluded by name.
        if (e.Selected && e.Visible && kind >= DisplayType::PencilObject && kind <= DisplayType::BackStitch &&
            kind != DisplayType::Text)
            Model().MirrorCopyObject(kind, e.ItemNumber, axis, tools_.MouseDownPoint.x(), tools_.MouseDownPoint.y());
    }
    EndTransformCommand();
}

void MirrorObjectsTool::Cancel()
{
    tools_.HideRubberBand([this] { Feedback(); });
    tools_.Dragging = false;
    EndMode(false);
}

void MirrorObjectsTool::Feedback() const
{
    const QPoint d = tools_.RubberBandEnd - tools_.RubberBandStart;
    const bool vertical = std::abs(d.y()) > std::abs(d.x());
    // The line is straightened onto the chosen axis, so a slanted drag still shows the true mirror
    // line.
    Line(tools_.RubberBandStart, tools_.RubberBandStart + (vertical ? QPoint(0, d.y()) : QPoint(d.x(), 0)));
    for (const displaylist& e : Model().DisplayList) {
        if (!e.Selected || !e.Visible)
            continue;
        const arearect v = Host().StitchRectToView(e.Area);
        const arearect m = MirrorRectAboutLine(vertical ? 1 : 0, tools_.RubberBandStart.x(), tools_.RubberBandStart.y(),
                                               v.Left, v.Top, v.Right, v.Bottom);
        Box(QPoint(m.Left, m.Top), QPoint(m.Right, m.Bottom));
    }
}
