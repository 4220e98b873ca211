// Abandoning the operation in progress (Escape, and the first step of every
// command that starts a tool) and finishing it (Enter).
#include "BlockEditCompletion.h"
#include "EditorTools.h"
#include "SelectionQueries.h"
#include "editor/library/BlockLibraryStore.h"
#include "editor/model/EditorModel.h"
#include "editor/model/EditorServices.h"

void EditorTools::CancelCurrentOperation()
{
    if (EditorTool* tool = ToolFor(ToolMode)) {
        tool->Cancel();
        return;
    }
    const auto erased = [this](auto&& draw) {
        if (!RubberBandHidden) {
            draw();
            RubberBandHidden = true;
        }
    };
    const auto reset = [this](bool cursor) {
        ToolMode = ToolMode::None;
        if (cursor)
            host_.SetImageCursor("TARGET");
    };
    const auto releaseShapeButtons = [this] {
        for (ToolButton b : {ToolButton::Select, ToolButton::Rectangle, ToolButton::Circle, ToolButton::Block})
            host_.SetToolButtonDown(b, false);
    };

    switch (ToolMode) {
    case ToolMode::Line:
    case ToolMode::MoveLineStart:
    case ToolMode::MoveLineEnd:
        erased([this] { Line(RubberBandStart, RubberBandEnd); });
        Dragging = false;
        reset(true);
        break;
    case ToolMode::Select:
        host_.SetObjectPopupMenu(false);
        [[fallthrough]];
    case ToolMode::Rectangle:
    case ToolMode::CreateBlock:
    case ToolMode::ChangeRectangleSize:
    case ToolMode::MirrorArea:
    case ToolMode::FlipArea:
        erased([this] { Box(RubberBandStart, RubberBandEnd); });
        Dragging = false;
        reset(true);
        releaseShapeButtons();
        break;
    case ToolMode::Circle:
    case ToolMode::ChangeCircleSize:
        erased([this] { BoxAndEllipse(RubberBandStart, RubberBandEnd); });
        Dragging = false;
        reset(true);
        releaseShapeButtons();
        break;
    case ToolMode::CopyObjects:
    case ToolMode::MoveObjects:
        erased([this] { CopyMoveFeedback(); });
        Dragging = false;
        reset(false);
        break;
    case ToolMode::EditPencilObjectPoints:
    case ToolMode::EditEraseItem:
        reset(false);
        RollBackEdit(true);
        break;
    case ToolMode::EditBlock:
        reset(false);
        RollBackEdit(false);
        break;
    case ToolMode::LinearArray: {
        const int block = FirstSelectedVisible(model_, DisplayType::Block);
        if (block >= 0) {
            ToolMode = ToolMode::None;
            erased([&] { LinearArrayFeedback(model_.DisplayList[size_t(block)]); });
        }
        Dragging = false;
        break;
    }
    case ToolMode::RotateObjects:
        // The mode stays (the caller sets its own), but the turned outlines go.
        erased([this] { RotateFeedback(); });
        Dragging = false;
        break;
    case ToolMode::MirrorObjects:
        erased([this] { MirrorFeedback(); });
        Dragging = false;
        reset(false);
        break;
    case ToolMode::PolyLine:
        erased([this] { Line(RubberBandStart, RubberBandEnd); });
        Dragging = false;
        reset(true);
        host_.SetToolButtonDown(ToolButton::PolyLine, false);
        break;
    case ToolMode::FreeForm:
        erased([this] {
            const auto& band = FreeFormRubberBand;
            if (band.size() >= 2)
                Line(band[0], band[1]);
            if (band.size() == 3)
                Line(band[1], band[2]);
        });
        FreeFormRubberBand.clear();
        Dragging = false;
        host_.RedrawImage();
        reset(true);
        host_.SetToolButtonDown(ToolButton::FreeForm, false);
        break;
    case ToolMode::MovePolyLinePoints:
        EndVertexMove(DisplayType::PolyLine);
        reset(true);
        break;
    case ToolMode::MoveFreeFormPoints:
        EndVertexMove(DisplayType::FreeForm);
        reset(true);
        break;
    case ToolMode::PasteAsBlock:
        reset(false);
        CancelPaste();
        break;
    case ToolMode::InsertLibraryBlock: {
        const BlockLibraryStore& library = host_.BlockLibrary();
        const int entry = library.Find(CurrentLibraryBlock);
        if (entry >= 0)
            erased([&] {
                const arearect v = host_.StitchRectToView(library.BlockLibrary[size_t(entry)].Block.Area);
                host_.DrawFocusRect({RubberBandEnd.x(), RubberBandEnd.y(), RubberBandEnd.x() + v.Right - v.Left,
                                     RubberBandEnd.y() + v.Bottom - v.Top});
            });
        reset(true);
        LibraryLinkMaster = -1;
        break;
    }
    default:
        break;
    }
}

// Takes back the undo step that the edit mode opened; the object is then as
// it was when the edit began, selection changes included.
void EditorTools::RollBackEdit(bool palettesHidden)
{
    model_.Undo1Click();
    if (palettesHidden)
        host_.ShowPalettes(true);
    host_.RestoreSwatches();
    host_.StartPromptTimer();
    host_.SetImageCursor("TARGET");
    host_.RedrawImage();
}

void EditorTools::EndVertexMove(int32_t kind)
{
    int item;
    const int entry = FirstSelectedVisibleObject(model_, kind, item);
    if (entry >= 0) {
        Dragging = false;
        displaylist& e = model_.DisplayList[size_t(entry)];
        if (model_.DeselectAfterOperation && e.Selected) {
            // The re-selection belongs to the last vertex move's step; without
            // a move there is no step of the mode to join.
            if (vertexMoved_)
                model_.AddUndoRecord("Select," + std::to_string(e.ItemNumber) + ",");
            e.Selected = false;
        }
    }
    ActiveVertex = -1;
    vertexMoved_ = false;
    host_.RedrawImage();
}

namespace {

// The block that Paste As Block made and that still waits for its place:
// the last display entry, selected, hidden and a block.
bool PendingPaste(const EditorModel& model)
{
    if (model.DisplayList.empty())
        return false;
    const displaylist& e = model.DisplayList.back();
    return e.Selected && !e.Visible && e.DisplayType == DisplayType::Block;
}

} // namespace

void EditorTools::CancelPaste()
{
    if (!PendingPaste(model_))
        return;
    const arearect v = host_.StitchRectToView(model_.DisplayList.back().Area);
    if (!RubberBandHidden) {
        host_.DrawFocusRect({RubberBandEnd.x(), RubberBandEnd.y(), RubberBandEnd.x() + v.Right - v.Left,
                             RubberBandEnd.y() + v.Bottom - v.Top});
        RubberBandHidden = true;
    }
    model_.Undo1Click();
}

// ---- Enter

void EditorTools::FinishCurrentOperation()
{
    if (EditorTool* tool = ToolFor(ToolMode)) {
        tool->Finish();
        return;
    }
    switch (ToolMode) {
    case ToolMode::EditPencilObjectPoints: AcceptPointEdit(DisplayType::PencilObject); break;
    case ToolMode::EditEraseItem: AcceptPointEdit(DisplayType::EraseObject); break;
    case ToolMode::EditBlock: CompleteBlockEdit(); break;
    case ToolMode::PolyLine:
    case ToolMode::FreeForm:
    case ToolMode::MovePolyLinePoints:
    case ToolMode::MoveFreeFormPoints: CancelCurrentOperation(); break;
    case ToolMode::PasteAsBlock: PlacePastedBlock(); break;
    case ToolMode::InsertLibraryBlock: PlaceLibraryBlock(); break;
    default: break;
    }
}

void EditorTools::AcceptPointEdit(int32_t kind)
{
    ToolMode = ToolMode::None;
    const int entry = FirstSelectedVisible(model_, kind);
    if (entry >= 0 && model_.DeselectAfterOperation) {
        displaylist& e = model_.DisplayList[size_t(entry)];
        model_.AddUndoRecord("Select," + std::to_string(e.ItemNumber) + ",");
        e.Selected = false;
    }
    host_.ShowPalettes(true);
    host_.RestoreSwatches();
    host_.StartPromptTimer();
    host_.SetImageCursor("TARGET");
    if (entry >= 0)
        model_.RefreshDisplayItem(model_.DisplayList[size_t(entry)].ItemNumber);
    host_.RedrawImage();
}

void EditorTools::PlacePastedBlock()
{
    ToolMode = ToolMode::None;
    host_.SetImageCursor("TARGET");
    if (!PendingPaste(model_))
        return;
    displaylist& e = model_.DisplayList.back();
    const arearect v = host_.StitchRectToView(e.Area);
    if (!RubberBandHidden) {
        host_.DrawFocusRect({RubberBandEnd.x(), RubberBandEnd.y(), RubberBandEnd.x() + v.Right - v.Left,
                             RubberBandEnd.y() + v.Bottom - v.Top});
        RubberBandHidden = true;
    }
    const QPoint at = host_.ViewToStitch(RubberBandEnd.x(), RubberBandEnd.y());
    e.Visible = true;
    const int32_t id = e.ItemNumber;
    // Undoing the paste deletes the block wherever it stands: the move logs nothing.
    model_.RebuildIdIndex();
    model_.UndoInProgress = true;
    model_.MoveBlockObject(id, at.x(), at.y());
    model_.UndoInProgress = false;
    if (model_.DeselectAfterOperation)
        model_.DisplayList.back().Selected = false;
    host_.RedrawImage();
}

void EditorTools::PlaceLibraryBlock()
{
    const BlockLibraryStore& library = host_.BlockLibrary();
    const int found = library.Find(CurrentLibraryBlock);
    if (found >= 0) {
        const blockitem& source = library.BlockLibrary[size_t(found)].Block;
        const QPoint at = host_.ViewToStitch(RubberBandEnd.x(), RubberBandEnd.y());
        const arearect area{source.Area.Left + at.x(), source.Area.Top + at.y(), source.Area.Right + at.x(),
                            source.Area.Bottom + at.y()};
        if (!RubberBandHidden) {
            const arearect v = host_.StitchRectToView(source.Area);
            host_.DrawFocusRect({RubberBandEnd.x(), RubberBandEnd.y(), RubberBandEnd.x() + v.Right - v.Left,
                                 RubberBandEnd.y() + v.Bottom - v.Top});
            RubberBandHidden = true;
        }
        const int32_t id = model_.NextItemNumber;
        displaylist entry;
        entry.ItemNumber = id;
        entry.DisplayType = DisplayType::Block;
        entry.UndoName = "Block (" + std::to_string(id) + ")";
        entry.Area = area;
        model_.DisplayList.push_back(entry);
        blockitem block;
        block.ItemNumber = id;
        block.Linked = LibraryLinkMaster != -1;
        block.LinkedBlock = LibraryLinkMaster;
        block.Area = area;
        block.RotationCentre = QPoint(area.Left, area.Top);
        block.MirrorCentre = block.RotationCentre;
        for (const transpixel& p : source.Points) {
            const int32_t x = p.X + at.x(), y = p.Y + at.y();
            block.Points.push_back({x, y, x, y, p.Colour, false});
        }
        model_.BlockList.push_back(std::move(block));
        model_.AddUndoTitle("Add Block " + std::to_string(id) + " from Library");
        model_.AddUndoRecord("Delete," + std::to_string(id) + ",");
        ++model_.NextItemNumber;
        model_.RebuildIdIndex();
        model_.RefreshDisplayItem(id);
        host_.DrawObjectOnView(DisplayType::Block, id);
        host_.DrawBlockLinks();
    }
    ToolMode = ToolMode::None;
    host_.SetImageCursor("TARGET");
    ReleaseToolButtons();
    LibraryLinkMaster = -1;
}

void EditorTools::CompleteBlockEdit()
{
    ToolMode = ToolMode::None;
    const int entry = FirstSelectedVisible(model_, DisplayType::Block);
    if (entry >= 0 && model_.DeselectAfterOperation) {
        displaylist& e = model_.DisplayList[size_t(entry)];
        model_.AddUndoRecord("Select," + std::to_string(e.ItemNumber) + ",");
        e.Selected = false;
    }
    host_.RestoreSwatches();
    host_.StartPromptTimer();
    host_.SetImageCursor("TARGET");
    model_.RebuildIdIndex();
    if (entry >= 0)
        ::CompleteBlockEdit(model_, services_, model_.DisplayList[size_t(entry)].ItemNumber);
    host_.RedrawImage();
}
