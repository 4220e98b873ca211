// The release of the mouse on the editing view: it erases the feedback that
// the press and move handlers left and commits the tool's result as one undo
// step.
#include "EditorTools.h"
#include "HitTest.h"
#include "SelectionQueries.h"
#include "ToolRecords.h"
#include "editor/model/EditorModel.h"
#include "editor/model/EditorServices.h"
#include "editor/model/ObjectGeometry.h"
#include "platform/Colour.h"
#include "platform/Numbers.h"
#include <algorithm>
#include <cmath>

using toolrecords::NewEntry;
using toolrecords::Num;

void EditorTools::Image1MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    bool off = false;
    const QPoint cell = host_.ViewToStitch(x, y, &off);
    if (EditorTool* tool = ToolFor(ToolMode)) {
        tool->Release({button, Qt::NoButton, shift, cell, QPoint(x, y), off});
        return;
    }
    switch (ToolMode) {
    case ToolMode::Select: ReleaseSelect(button, shift, cell, off, x, y); break;
    case ToolMode::CreateBlock:
    case ToolMode::MirrorArea:
    case ToolMode::FlipArea: ReleaseAreaBlock(shift, cell, off); break;
    case ToolMode::CopyObjects:
    case ToolMode::MoveObjects: ReleaseCopyMove(shift, cell); break;
    case ToolMode::RotateObjects: ReleaseRotate(button, shift, x, y); break;
    case ToolMode::MirrorObjects: ReleaseMirror(button, x, y); break;
    default: break;
    }
}

void EditorTools::UseColour(bool foreground)
{
    bool& blend = foreground ? ForegroundBlendPending : BackgroundBlendPending;
    if (blend) {
        host_.ShowBlendPalette(true);
        blend = false;
    }
}

int32_t EditorTools::ButtonColour(Qt::MouseButton button)
{
    return button == Qt::RightButton ? model_.BackgroundColour : model_.ForegroundColour;
}

QPoint EditorTools::Square(QPoint cell) const
{
    const int32_t side = std::min(std::abs(cell.x() - MouseDownPoint.x()), std::abs(cell.y() - MouseDownPoint.y()));
    return QPoint(cell.x() < MouseDownPoint.x() ? MouseDownPoint.x() - side : MouseDownPoint.x() + side,
                  cell.y() < MouseDownPoint.y() ? MouseDownPoint.y() - side : MouseDownPoint.y() + side);
}

void EditorTools::ReleaseSelect(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint cell, bool off, int x, int y)
{
    if (!RubberBandHidden) {
        Box(RubberBandStart, RubberBandEnd);
        RubberBandHidden = true;
    }
    Dragging = false;
    if (button != Qt::LeftButton || off)
        return;
    const bool ctrl = shift & Qt::ControlModifier;
    auto& list = model_.DisplayList;
    const auto clearSelection = [&] {
        for (displaylist& e : list)
            if (e.Selected) {
                model_.AddUndoRecord("Select," + Num(e.ItemNumber) + ",");
                e.Selected = false;
            }
    };

    if (cell == MouseDownPoint) {
        const int p = FindObjectAt(cell.x(), cell.y(), x, y);
        if (p >= 0) {
            const displaylist& hit = list[size_t(p)];
            model_.AddUndoTitle(std::string(hit.Selected && ctrl ? "Deselect Item " : "Select Item ") + Num(hit.ItemNumber));
            model_.AddUndoRecord(std::string(hit.Selected ? "Select," : "Deselect,") + Num(hit.ItemNumber) + ",");
            if (!ctrl)
                clearSelection();
            list[size_t(p)].Selected = !list[size_t(p)].Selected;
        } else if (!ctrl && AnyObjectSelected(model_)) {
            // A click beside every object clears the selection as a step of its own.
            model_.AddUndoTitle("Deselect All Objects");
            clearSelection();
        }
        host_.RedrawImage();
        return;
    }

    model_.AddUndoTitle("Select Objects");
    if (!ctrl)
        clearSelection();
    const arearect band{std::min(MouseDownPoint.x(), cell.x()), std::min(MouseDownPoint.y(), cell.y()),
                        std::max(MouseDownPoint.x(), cell.x()), std::max(MouseDownPoint.y(), cell.y())};
    // Dragged to the right: what lies inside the band; to the left: what it touches.
    const bool window = cell.x() >= MouseDownPoint.x();
    const HitTest test(model_, &host_.StitchLibrary());
    for (displaylist& e : list) {
        if (!e.Visible)
            continue;
        const bool caught = window ? e.Area.Left >= band.Left && e.Area.Right <= band.Right && e.Area.Top >= band.Top &&
                                         e.Area.Bottom <= band.Bottom
                                   : test.InRect(e.DisplayType, e.ItemNumber, band);
        if (!caught)
            continue;
        if (!e.Selected)
            model_.AddUndoRecord("Deselect," + Num(e.ItemNumber) + ",");
        e.Selected = true;
    }
    host_.RedrawImage();
}

void EditorTools::ReleaseAreaBlock(Qt::KeyboardModifiers shift, QPoint cell, bool off)
{
    if (off)
        return;
    if (shift & Qt::ShiftModifier)
        cell = Square(cell);
    if (!RubberBandHidden) {
        Box(RubberBandStart, RubberBandEnd);
        RubberBandHidden = true;
    }
    Dragging = false;

    const platform::Bitmap flat = host_.FlattenedPicture();
    // The band is kept to the picture: cells beyond it have no colour to copy.
    const int32_t left = std::clamp(std::min(MouseDownPoint.x(), cell.x()), 0, std::max(flat.Width() - 1, 0));
    const int32_t right = std::clamp(std::max(MouseDownPoint.x(), cell.x()), 0, std::max(flat.Width() - 1, 0));
    const int32_t top = std::clamp(std::min(MouseDownPoint.y(), cell.y()), 0, std::max(flat.Height() - 1, 0));
    const int32_t bottom = std::clamp(std::max(MouseDownPoint.y(), cell.y()), 0, std::max(flat.Height() - 1, 0));
    const int32_t mode = ToolMode;

    const int32_t id = model_.NextItemNumber;
    model_.DisplayList.push_back(NewEntry(id, DisplayType::Block));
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
    model_.BlockList.push_back(std::move(block));
    const char* title = mode == ToolMode::MirrorArea ? "Mirror Area " : mode == ToolMode::FlipArea ? "Flip Area " : "Add Block ";
    model_.AddUndoTitle(title + Num(id));
    model_.AddUndoRecord("Delete," + Num(id) + ",");
    ++model_.NextItemNumber;
    model_.RebuildIdIndex();
    model_.RefreshDisplayItem(id);
    host_.DrawObjectOnView(DisplayType::Block, id);
    host_.DrawBlockLinks();
    if (mode != ToolMode::CreateBlock) {
        CancelCurrentOperation();
        ReleaseToolButtons();
    }
}

void EditorTools::EndTransformCommand()
{
    Dragging = false;
    ToolMode = ToolMode::None;
    ReleaseToolButtons();
    model_.RecordUndoTitles = true;
    host_.RedrawImage();
}

void EditorTools::ReleaseCopyMove(Qt::KeyboardModifiers shift, QPoint cell)
{
    if (shift & Qt::ShiftModifier) {
        if (std::abs(cell.y() - MouseDownPoint.y()) <= std::abs(cell.x() - MouseDownPoint.x()))
            cell.setY(MouseDownPoint.y());
        else
            cell.setX(MouseDownPoint.x());
    }
    if (!RubberBandHidden) {
        CopyMoveFeedback();
        RubberBandHidden = true;
    }
    const int32_t dx = cell.x() - MouseDownPoint.x(), dy = cell.y() - MouseDownPoint.y();
    const bool copy = ToolMode == ToolMode::CopyObjects;
    const size_t n = model_.DisplayList.size();
    model_.RecordUndoTitles = false;
    model_.AddUndoTitle((copy ? "Copy Selected Items X" : "Move Selected Objects X") + Num(dx) + " Y" + Num(dy));
    for (size_t i = 0; i < n; ++i) {
        displaylist& e = model_.DisplayList[i];
        if (!e.Selected)
            continue;
        const int32_t id = e.ItemNumber, kind = e.DisplayType;
        if (model_.DeselectAfterOperation) {
            e.Selected = false;
            model_.AddUndoRecord("Select," + Num(id) + ",");
        }
        if (copy) {
            const displaylist entry = model_.CopyObject(kind, id, dx, dy);
            if (entry.ItemNumber < 0)
                continue;
            model_.DisplayList.push_back(entry);
            model_.RefreshDisplayItem(entry.ItemNumber);
        } else {
            model_.MoveObject(kind, id, dx, dy);
        }
    }
    EndTransformCommand();
}

void EditorTools::ReleaseRotate(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    if (button != Qt::LeftButton)
        return;
    if (!RubberBandHidden) {
        RotateFeedback();
        RubberBandHidden = true;
    }
    double angle = VectorAngleDegrees(x - RubberBandStart.x(), y - RubberBandStart.y());
    if (shift & Qt::ShiftModifier)
        angle = 15.0 * std::floor((angle + 7.5) / 15.0);
    RubberBandAngle = angle;
    const int32_t tenths = int32_t(std::floor(angle * 10 + 0.5));
    model_.RecordUndoTitles = false;
    model_.AddUndoTitle("Rotate Selected Items " + platform::FloatToStr(angle) + " degrees.");
    for (size_t i = 0; i < model_.DisplayList.size(); ++i) {
        const displaylist& e = model_.DisplayList[i];
        if (e.Selected && e.DisplayType >= DisplayType::PencilObject && e.DisplayType <= DisplayType::BackStitch)
            model_.RotateObject(e.DisplayType, e.ItemNumber, tenths, MouseDownPoint.x(), MouseDownPoint.y());
    }
    EndTransformCommand();
}

void EditorTools::ReleaseMirror(Qt::MouseButton button, int x, int y)
{
    if (button != Qt::LeftButton)
        return;
    if (!RubberBandHidden) {
        MirrorFeedback();
        RubberBandHidden = true;
    }
    const int32_t axis = std::abs(x - RubberBandStart.x()) < std::abs(y - RubberBandStart.y()) ? 1 : 0;
    model_.RecordUndoTitles = false;
    model_.AddUndoTitle(std::string(axis == 1 ? "Vertical" : "Horizontal") + " Mirror of Selected Items.");
    const size_t n = model_.DisplayList.size();
    for (size_t i = 0; i < n; ++i) {
        const displaylist& e = model_.DisplayList[i];
        const int32_t kind = e.DisplayType;
        if (e.Selected && e.Visible && kind >= DisplayType::PencilObject && kind <= DisplayType::BackStitch &&
            kind != DisplayType::Text)
            model_.MirrorCopyObject(kind, e.ItemNumber, axis, MouseDownPoint.x(), MouseDownPoint.y());
    }
    EndTransformCommand();
}
