#include "editor/tools/SelectionTool.h"
#include "editor/tools/EditorTools.h"
#include "editor/tools/HitTest.h"
#include "editor/tools/SelectionQueries.h"
#include "editor/tools/ToolConstraints.h"
#include "editor/tools/ToolRecords.h"
#include "editor/model/EditorModel.h"
#include "editor/model/EditorServices.h"
#include "editor/model/ObjectGeometry.h"
#include "platform/Colour.h"
#include "platform/Numbers.h"
#include <algorithm>
#include <cmath>

using toolrecords::NewEntry;
using toolrecords::Num;

namespace {

bool AreaTool(int32_t mode)
{
    return mode == ToolMode::CreateBlock || mode == ToolMode::MirrorArea || mode == ToolMode::FlipArea;
}

} // namespace

bool SelectionTool::Handles(int32_t mode) const
{
    switch (mode) {
    case ToolMode::Select:
    case ToolMode::CreateBlock:
    case ToolMode::MirrorArea:
    case ToolMode::FlipArea:
    case ToolMode::CopyObjects:
    case ToolMode::MoveObjects:
    case ToolMode::LinearArray:
    case ToolMode::RotateObjects:
    case ToolMode::MirrorObjects: return true;
    default: return false;
    }
}

void SelectionTool::Press(const ToolPointer& pointer)
{
    const bool left = pointer.Button == Qt::LeftButton;
    const QPoint cell = pointer.Cell, view = pointer.View;
    switch (tools_.ToolMode) {
    case ToolMode::CreateBlock:
    case ToolMode::MirrorArea:
    case ToolMode::FlipArea: StartRubberBand(cell, view); break;
    case ToolMode::Select:
        if (left)
            StartRubberBand(cell, view);
        break;
    case ToolMode::CopyObjects:
    case ToolMode::MoveObjects:
        if (left)
            PressCopyMove(cell, view);
        break;
    case ToolMode::LinearArray: PressLinearArray(cell, view); break;
    case ToolMode::RotateObjects:
        if (left)
            PressRotate(cell, view);
        break;
    default:
        if (left)
            PressMirror(cell, view);
        break;
    }
}

void SelectionTool::Move(const ToolPointer& pointer)
{
    const QPoint cell = pointer.Cell, view = pointer.View;
    switch (tools_.ToolMode) {
    case ToolMode::CopyObjects:
    case ToolMode::MoveObjects:
        if (tools_.Dragging)
            DragCopyMove(pointer.Shift, cell, view);
        break;
    case ToolMode::LinearArray: DragLinearArray(view); break;
    case ToolMode::RotateObjects:
        if (tools_.Dragging && (pointer.Buttons & Qt::LeftButton))
            DragRotate(pointer.Shift, view);
        break;
    case ToolMode::MirrorObjects:
        if (tools_.Dragging && (pointer.Buttons & Qt::LeftButton)) {
            tools_.MoveRubberBand(view, [&] { MirrorFeedback(); });
        }
        break;
    default:
        if (tools_.Dragging)
            DragBox(pointer.Shift, cell, view);
        break;
    }
}

void SelectionTool::Release(const ToolPointer& pointer)
{
    const int x = pointer.View.x(), y = pointer.View.y();
    switch (tools_.ToolMode) {
    case ToolMode::Select: ReleaseSelect(pointer.Button, pointer.Shift, pointer.Cell, pointer.Off, x, y); break;
    case ToolMode::CreateBlock:
    case ToolMode::MirrorArea:
    case ToolMode::FlipArea: ReleaseAreaBlock(pointer.Shift, pointer.Cell, pointer.Off); break;
    case ToolMode::CopyObjects:
    case ToolMode::MoveObjects: ReleaseCopyMove(pointer.Shift, pointer.Cell); break;
    case ToolMode::RotateObjects: ReleaseRotate(pointer.Button, pointer.Shift, x, y); break;
    case ToolMode::MirrorObjects: ReleaseMirror(pointer.Button, x, y); break;
    default: break;
    }
}

void SelectionTool::Cancel()
{
    const int32_t mode = tools_.ToolMode;
    if (mode == ToolMode::Select || AreaTool(mode)) {
        if (mode == ToolMode::Select)
            Host().SetObjectPopupMenu(false);
        tools_.HideRubberBand([this] { DrawRubberBand(); });
        tools_.Dragging = false;
        EndMode(true);
        for (ToolButton b : {ToolButton::Select, ToolButton::Rectangle, ToolButton::Circle, ToolButton::Block})
            Host().SetToolButtonDown(b, false);
        return;
    }
    switch (mode) {
    case ToolMode::CopyObjects:
    case ToolMode::MoveObjects:
        tools_.HideRubberBand([this] { CopyMoveFeedback(); });
        tools_.Dragging = false;
        EndMode(false);
        break;
    case ToolMode::LinearArray: {
        const int block = FirstSelectedVisible(Model(), DisplayType::Block);
        if (block >= 0) {
            tools_.ToolMode = ToolMode::None;
            tools_.HideRubberBand([&] { LinearArrayFeedback(Model().DisplayList[size_t(block)]); });
        }
        tools_.Dragging = false;
        break;
    }
    case ToolMode::RotateObjects:
        // The mode stays (the caller sets its own), but the turned outlines go.
        tools_.HideRubberBand([this] { RotateFeedback(); });
        tools_.Dragging = false;
        break;
    default:
        tools_.HideRubberBand([this] { MirrorFeedback(); });
        tools_.Dragging = false;
        EndMode(false);
        break;
    }
}

QString SelectionTool::Cursor(int32_t mode) const
{
    switch (mode) {
    case ToolMode::Select: return "ARROW";
    case ToolMode::CreateBlock: return "DRAWBLOCK";
    case ToolMode::MirrorArea: return "MIRRORAREACURSOR";
    case ToolMode::FlipArea: return "FLIPAREACURSOR";
    default: return "TARGET";   // the commands on the selection keep the idle cursor
    }
}

// Copy, move, rotate and mirror all start a rubber band from the pressed
// stitch to the mouse; it stays hidden until the mouse leaves the stitch.
void SelectionTool::StartPointPick(const char* prompt, QPoint cell, QPoint view)
{
    Host().ShowPrompt(prompt);
    Host().StartPromptTimer();
    tools_.RubberBandEnd = view;
    tools_.MouseDownPoint = cell;
    tools_.RubberBandStart = Host().StitchToView(cell.x(), cell.y());
    tools_.RubberBandHidden = tools_.RubberBandEnd == tools_.RubberBandStart;
    tools_.Dragging = true;
}

void SelectionTool::PressCopyMove(QPoint cell, QPoint view)
{
    StartPointPick(" Pick 'To' point.", cell, view);
    if (!tools_.RubberBandHidden)
        CopyMoveFeedback();
}

void SelectionTool::PressRotate(QPoint cell, QPoint view)
{
    StartPointPick(" Pick point that defines angle.", cell, view);
    if (tools_.RubberBandHidden) {
        tools_.RubberBandAngle = 0;
    } else {
        tools_.RubberBandAngle = VectorAngleDegrees(tools_.RubberBandEnd.x() - tools_.RubberBandStart.x(), tools_.RubberBandEnd.y() - tools_.RubberBandStart.y());
        RotateFeedback();
    }
}

void SelectionTool::PressMirror(QPoint cell, QPoint view)
{
    StartPointPick(" Pick End Point of Mirror Line.", cell, view);
    if (!tools_.RubberBandHidden)
        MirrorFeedback();
}

void SelectionTool::PressLinearArray(QPoint cell, QPoint view)
{
    const int entry = FirstSelectedVisible(Model(), DisplayType::Block);
    if (entry < 0)
        return;
    const displaylist block = Model().DisplayList[size_t(entry)];
    tools_.HideRubberBand([&] { LinearArrayFeedback(block); });
    tools_.RubberBandEnd = view;
    // The press gives the place of the last copy; the others lie evenly
    // between, each step whole stitches truncated toward zero.
    const int32_t nx = tools_.LinearArrayCount.x(), ny = tools_.LinearArrayCount.y();
    const int32_t dx = nx >= 2 ? (cell.x() - tools_.MouseDownPoint.x()) / (nx - 1) : 0;
    const int32_t dy = ny >= 2 ? (cell.y() - tools_.MouseDownPoint.y()) / (ny - 1) : 0;
    const int32_t id = block.ItemNumber;
    Model().AddUndoTitle("Linear Array of Block " + Num(id));
    Model().RecordUndoTitles = false;
    for (int32_t i = 0; i < nx; ++i)
        for (int32_t j = 0; j < ny; ++j) {
            if (i == 0 && j == 0)
                continue;
            const displaylist copy = Model().CopyBlockObject(id, i * dx, j * dy);
            if (copy.ItemNumber < 0)
                continue;
            Model().DisplayList.push_back(copy);
            Model().RefreshDisplayItem(copy.ItemNumber);
        }
    Model().RecordUndoTitles = true;
    if (Model().DeselectAfterOperation) {
        Model().DisplayList[size_t(entry)].Selected = false;
        Model().AddUndoRecord("Select," + Num(id) + ",");
    }
    tools_.Dragging = false;
    Host().SetImageCursor("TARGET");
    tools_.ToolMode = ToolMode::None;
    Model().RebuildIdIndex();
    Host().RedrawImage();
}

void SelectionTool::DragCopyMove(Qt::KeyboardModifiers shift, QPoint cell, QPoint view)
{
    QPoint end = view;
    if (shift & Qt::ShiftModifier) {
        const QPoint c = ConstrainToAxisMove(cell, tools_.MouseDownPoint);
        end = Host().StitchToView(c.x(), c.y());
    }
    tools_.MoveRubberBand(end, [&] { CopyMoveFeedback(); });
}

void SelectionTool::DragLinearArray(QPoint view)
{
    const int entry = FirstSelectedVisible(Model(), DisplayType::Block);
    if (entry < 0)
        return;
    const displaylist& block = Model().DisplayList[size_t(entry)];
    tools_.MoveRubberBand(view, [&] { LinearArrayFeedback(block); });
}

void SelectionTool::DragRotate(Qt::KeyboardModifiers shift, QPoint view)
{
    tools_.HideRubberBand([&] { RotateFeedback(); });
    const int32_t dx = view.x() - tools_.RubberBandStart.x(), dy = view.y() - tools_.RubberBandStart.y();
    double angle = VectorAngleDegrees(dx, dy);
    if (shift & Qt::ShiftModifier)
        angle = std::floor(angle / 15 + 0.5) * 15;
    tools_.RubberBandAngle = angle;
    // The radius line points in the (snapped) direction at the pointer's distance.
    const int32_t radius = int32_t(std::trunc(std::sqrt(double(dx) * dx + double(dy) * dy) + 0.5));
    tools_.RubberBandEnd = RotatePointAboutCentre(angle, tools_.RubberBandStart.x(), tools_.RubberBandStart.y(), tools_.RubberBandStart.x() + radius,
                                           tools_.RubberBandStart.y());
    RotateFeedback();
    tools_.RubberBandHidden = false;
}

void SelectionTool::ReleaseSelect(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint cell, bool off, int x, int y)
{
    tools_.HideRubberBand([&] { Box(tools_.RubberBandStart, tools_.RubberBandEnd); });
    tools_.Dragging = false;
    if (button != Qt::LeftButton || off)
        return;
    const bool ctrl = shift & Qt::ControlModifier;
    auto& list = Model().DisplayList;
    const auto clearSelection = [&] {
        for (displaylist& e : list)
            if (e.Selected) {
                Model().AddUndoRecord("Select," + Num(e.ItemNumber) + ",");
                e.Selected = false;
            }
    };

    if (cell == tools_.MouseDownPoint) {
        const int p = tools_.FindObjectAt(cell.x(), cell.y(), x, y);
        if (p >= 0) {
            const displaylist& hit = list[size_t(p)];
            Model().AddUndoTitle(std::string(hit.Selected && ctrl ? "Deselect Item " : "Select Item ") + Num(hit.ItemNumber));
            Model().AddUndoRecord(std::string(hit.Selected ? "Select," : "Deselect,") + Num(hit.ItemNumber) + ",");
            if (!ctrl)
                clearSelection();
            list[size_t(p)].Selected = !list[size_t(p)].Selected;
        } else if (!ctrl && AnyObjectSelected(Model())) {
            // A click beside every object clears the selection as a step of its own.
            Model().AddUndoTitle("Deselect All Objects");
            clearSelection();
        }
        Host().RedrawImage();
        return;
    }

    Model().AddUndoTitle("Select Objects");
    if (!ctrl)
        clearSelection();
    const arearect band{std::min(tools_.MouseDownPoint.x(), cell.x()), std::min(tools_.MouseDownPoint.y(), cell.y()),
                        std::max(tools_.MouseDownPoint.x(), cell.x()), std::max(tools_.MouseDownPoint.y(), cell.y())};
    // Dragged to the right: what lies inside the band; to the left: what it touches.
    const bool window = cell.x() >= tools_.MouseDownPoint.x();
    const HitTest test(Model(), &Host().StitchLibrary());
    for (displaylist& e : list) {
        if (!e.Visible)
            continue;
        const bool caught = window ? e.Area.Left >= band.Left && e.Area.Right <= band.Right && e.Area.Top >= band.Top &&
                                         e.Area.Bottom <= band.Bottom
                                   : test.InRect(e.DisplayType, e.ItemNumber, band);
        if (!caught)
            continue;
        if (!e.Selected)
            Model().AddUndoRecord("Deselect," + Num(e.ItemNumber) + ",");
        e.Selected = true;
    }
    Host().RedrawImage();
}

void SelectionTool::ReleaseAreaBlock(Qt::KeyboardModifiers shift, QPoint cell, bool off)
{
    if (off)
        return;
    if (shift & Qt::ShiftModifier)
        cell = Square(cell);
    tools_.HideRubberBand([&] { Box(tools_.RubberBandStart, tools_.RubberBandEnd); });
    tools_.Dragging = false;

    const platform::Bitmap flat = Host().FlattenedPicture();
    // The band is kept to the picture: cells beyond it have no colour to copy.
    const int32_t left = std::clamp(std::min(tools_.MouseDownPoint.x(), cell.x()), 0, std::max(flat.Width() - 1, 0));
    const int32_t right = std::clamp(std::max(tools_.MouseDownPoint.x(), cell.x()), 0, std::max(flat.Width() - 1, 0));
    const int32_t top = std::clamp(std::min(tools_.MouseDownPoint.y(), cell.y()), 0, std::max(flat.Height() - 1, 0));
    const int32_t bottom = std::clamp(std::max(tools_.MouseDownPoint.y(), cell.y()), 0, std::max(flat.Height() - 1, 0));
    const int32_t mode = tools_.ToolMode;

    const int32_t id = Model().NextItemNumber;
    Model().DisplayList.push_back(NewEntry(id, DisplayType::Block));
    blockitem block;
    block.ItemNumber = id;
    block.Area = {left, top, right, bottom};
    block.RotationCentre = QPoint(left, top);
    block.MirrorCentre = block.RotationCentre;
    if (!flat.Empty()) {
        const int32_t height = bottom - top + 1;
        block.Points.resize(size_t(right - left + 1) * size_t(height));
        for (int32_t y = top; y <= bottom; ++y) {
            const QRgb* row = flat.ScanLine(y);
            for (int32_t x = left; x <= right; ++x) {
                const int32_t px = mode == ToolMode::MirrorArea ? left + right - x : x;
                const int32_t py = mode == ToolMode::FlipArea ? top + bottom - y : y;
                block.Points[size_t(x - left) * size_t(height) + size_t(y - top)] =
                    {px, py, px, py, platform::toColourValue(row[x]), false};
            }
        }
    }
    Model().BlockList.push_back(std::move(block));
    const char* title = mode == ToolMode::MirrorArea ? "Mirror Area " : mode == ToolMode::FlipArea ? "Flip Area " : "Add Block ";
    Model().AddUndoTitle(title + Num(id));
    Model().AddUndoRecord("Delete," + Num(id) + ",");
    ++Model().NextItemNumber;
    Model().RebuildIdIndex();
    Model().RefreshDisplayItem(id);
    Host().DrawObjectOnView(DisplayType::Block, id);
    Host().DrawBlockLinks();
    if (mode != ToolMode::CreateBlock) {
        tools_.CancelCurrentOperation();
        tools_.ReleaseToolButtons();
    }
}

void SelectionTool::ReleaseCopyMove(Qt::KeyboardModifiers shift, QPoint cell)
{
    if (shift & Qt::ShiftModifier) {
        if (std::abs(cell.y() - tools_.MouseDownPoint.y()) <= std::abs(cell.x() - tools_.MouseDownPoint.x()))
            cell.setY(tools_.MouseDownPoint.y());
        else
            cell.setX(tools_.MouseDownPoint.x());
    }
    tools_.HideRubberBand([&] { CopyMoveFeedback(); });
    const int32_t dx = cell.x() - tools_.MouseDownPoint.x(), dy = cell.y() - tools_.MouseDownPoint.y();
    const bool copy = tools_.ToolMode == ToolMode::CopyObjects;
    const size_t n = Model().DisplayList.size();
    Model().RecordUndoTitles = false;
    Model().AddUndoTitle((copy ? "Copy Selected Items X" : "Move Selected Objects X") + Num(dx) + " Y" + Num(dy));
    for (size_t i = 0; i < n; ++i) {
        displaylist& e = Model().DisplayList[i];
        if (!e.Selected)
            continue;
        const int32_t id = e.ItemNumber, kind = e.DisplayType;
        if (Model().DeselectAfterOperation) {
            e.Selected = false;
            Model().AddUndoRecord("Select," + Num(id) + ",");
        }
        if (copy) {
            const displaylist entry = Model().CopyObject(kind, id, dx, dy);
            if (entry.ItemNumber < 0)
                continue;
            Model().DisplayList.push_back(entry);
            Model().RefreshDisplayItem(entry.ItemNumber);
        } else {
            Model().MoveObject(kind, id, dx, dy);
        }
    }
    EndTransformCommand();
}

void SelectionTool::ReleaseRotate(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    if (button != Qt::LeftButton)
        return;
    tools_.HideRubberBand([&] { RotateFeedback(); });
    double angle = VectorAngleDegrees(x - tools_.RubberBandStart.x(), y - tools_.RubberBandStart.y());
    if (shift & Qt::ShiftModifier)
        angle = 15.0 * std::floor((angle + 7.5) / 15.0);
    tools_.RubberBandAngle = angle;
    const int32_t tenths = int32_t(std::floor(angle * 10 + 0.5));
    Model().RecordUndoTitles = false;
    Model().AddUndoTitle("Rotate Selected Items " + platform::FloatToStr(angle) + " degrees.");
    for (size_t i = 0; i < Model().DisplayList.size(); ++i) {
        const displaylist& e = Model().DisplayList[i];
        if (e.Selected && e.DisplayType >= DisplayType::PencilObject && e.DisplayType <= DisplayType::BackStitch)
            Model().RotateObject(e.DisplayType, e.ItemNumber, tenths, tools_.MouseDownPoint.x(), tools_.MouseDownPoint.y());
    }
    EndTransformCommand();
}

void SelectionTool::ReleaseMirror(Qt::MouseButton button, int x, int y)
{
    if (button != Qt::LeftButton)
        return;
    tools_.HideRubberBand([&] { MirrorFeedback(); });
    const int32_t axis = std::abs(x - tools_.RubberBandStart.x()) < std::abs(y - tools_.RubberBandStart.y()) ? 1 : 0;
    Model().RecordUndoTitles = false;
    Model().AddUndoTitle(std::string(axis == 1 ? "Vertical" : "Horizontal") + " Mirror of Selected Items.");
    const size_t n = Model().DisplayList.size();
    for (size_t i = 0; i < n; ++i) {
        const displaylist& e = Model().DisplayList[i];
        const int32_t kind = e.DisplayType;
        if (e.Selected && e.Visible && kind >= DisplayType::PencilObject && kind <= DisplayType::BackStitch &&
            kind != DisplayType::Text)
            Model().MirrorCopyObject(kind, e.ItemNumber, axis, tools_.MouseDownPoint.x(), tools_.MouseDownPoint.y());
    }
    EndTransformCommand();
}

void SelectionTool::EndTransformCommand()
{
    tools_.Dragging = false;
    tools_.ToolMode = ToolMode::None;
    tools_.ReleaseToolButtons();
    Model().RecordUndoTitles = true;
    Host().RedrawImage();
}

void SelectionTool::CopyMoveFeedback()
{
    Line(tools_.RubberBandStart, tools_.RubberBandEnd);
    const QPoint shift = tools_.RubberBandEnd - tools_.RubberBandStart;
    for (const displaylist& e : Model().DisplayList)
        if (e.Selected) {
            const arearect r = Host().StitchRectToView(e.Area);
            Box(QPoint(r.Left, r.Top) + shift, QPoint(r.Right, r.Bottom) + shift);
        }
}

void SelectionTool::RotateFeedback()
{
    Line(tools_.RubberBandStart, tools_.RubberBandEnd);
    const int32_t cx = tools_.RubberBandStart.x(), cy = tools_.RubberBandStart.y();
    for (const displaylist& e : Model().DisplayList) {
        if (!e.Selected)
            continue;
        const arearect r = Host().StitchRectToView(e.Area);
        const QPoint corners[] = {RotatePointAboutCentre(tools_.RubberBandAngle, cx, cy, r.Left, r.Top),
                                  RotatePointAboutCentre(tools_.RubberBandAngle, cx, cy, r.Left, r.Bottom),
                                  RotatePointAboutCentre(tools_.RubberBandAngle, cx, cy, r.Right, r.Bottom),
                                  RotatePointAboutCentre(tools_.RubberBandAngle, cx, cy, r.Right, r.Top)};
        for (int k = 0; k < 4; ++k)
            Line(corners[k], corners[(k + 1) % 4]);
    }
}

void SelectionTool::MirrorFeedback()
{
    const QPoint d = tools_.RubberBandEnd - tools_.RubberBandStart;
    const bool vertical = std::abs(d.y()) > std::abs(d.x());
    Line(tools_.RubberBandStart, tools_.RubberBandStart + (vertical ? QPoint(0, d.y()) : QPoint(d.x(), 0)));
    for (const displaylist& e : Model().DisplayList) {
        if (!e.Selected || !e.Visible)
            continue;
        const arearect v = Host().StitchRectToView(e.Area);
        const arearect m = MirrorRectAboutLine(vertical ? 1 : 0, tools_.RubberBandStart.x(), tools_.RubberBandStart.y(), v.Left, v.Top,
                                               v.Right, v.Bottom);
        Box(QPoint(m.Left, m.Top), QPoint(m.Right, m.Bottom));
    }
}

void SelectionTool::LinearArrayFeedback(const displaylist& block)
{
    Line(tools_.RubberBandStart, tools_.RubberBandEnd);
    const int32_t nx = tools_.LinearArrayCount.x(), ny = tools_.LinearArrayCount.y();
    const int32_t stepX = nx >= 2 ? (tools_.RubberBandEnd.x() - tools_.RubberBandStart.x()) / (nx - 1) : 0;
    const int32_t stepY = ny >= 2 ? (tools_.RubberBandEnd.y() - tools_.RubberBandStart.y()) / (ny - 1) : 0;
    const arearect r = Host().StitchRectToView(block.Area);
    for (int32_t i = 0; i < nx; ++i)
        for (int32_t j = 0; j < ny; ++j) {
            const QPoint shift(i * stepX, j * stepY);
            Box(QPoint(r.Left, r.Top) + shift, QPoint(r.Right, r.Bottom) + shift);
        }
}
