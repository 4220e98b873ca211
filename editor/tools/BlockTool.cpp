/*
 * Runs three modes chosen by tools_.ToolMode, with the library mode as the default case of each
 * switch. Edit mode changes the stitches of the selected block in place, and the fitting of its
 * centre waits until Finish. Paste mode moves an outline for the hidden block at the end of the
 * display list, then shows that block where it is dropped. Library mode adds a copy at each press
 * and stays active; LibraryLinkMaster holds the number of the run's first copy, or -1 when there
 * is none, and is reset when the run ends.
 */
#include "editor/tools/BlockTool.h"
#include "editor/tools/BlockEditCompletion.h"
#include "editor/tools/EditorTools.h"
#include "editor/tools/SelectionQueries.h"
#include "editor/tools/ToolRecords.h"
#include "editor/library/BlockLibraryStore.h"
#include "editor/model/EditorModel.h"
#include "editor/model/EditorServices.h"
#include <algorithm>

using toolrecords::NewEntry;
using toolrecords::Num;

namespace {

// The block that Paste As Block made and that still waits for its place:
// the last display entry, selected, hidden and a block.
bool PendingPaste(const EditorModel& model)
{
    // Calling back() on an empty list is undefined, so this test comes first.
    if (model.DisplayList.empty())
        return false;
    const displaylist& e = model.DisplayList.back();
    return e.Selected && !e.Visible && e.DisplayType == DisplayType::Block;
}

} // namespace

bool BlockTool::Handles(int32_t mode) const
{
    return mode == ToolMode::EditBlock || mode == ToolMode::PasteAsBlock || mode == ToolMode::InsertLibraryBlock;
}

void BlockTool::Press(const ToolPointer& pointer)
{
    switch (tools_.ToolMode) {
    case ToolMode::EditBlock:
        EditBlockAt(pointer.Button != Qt::RightButton, pointer.Button == Qt::RightButton, pointer.Cell);
        Host().RedrawImage();
        break;
    case ToolMode::PasteAsBlock: PressPasteBlock(pointer.Cell); break;
    default: PressLibraryBlock(pointer.Cell, pointer.View); break;
    }
}

void BlockTool::Move(const ToolPointer& pointer)
{
    switch (tools_.ToolMode) {
    case ToolMode::EditBlock: {
        // Painting wins when the left and right buttons are held together, so one move never both
        // paints and clears.
        const bool paint = pointer.Buttons & (Qt::LeftButton | Qt::MiddleButton);
        const bool clear = !paint && (pointer.Buttons & Qt::RightButton);
        if (paint || clear) {
            EditBlockAt(paint, clear, pointer.Cell);
            Host().RedrawImage();
        }
        break;
    }
    case ToolMode::PasteAsBlock:
        // Once the block has been dropped it is visible and no longer pending, and no outline is
        // drawn.
        if (PendingPaste(Model()))
            DragBlockOutline(Model().DisplayList.back().Area, pointer.View);
        break;
    default: {
        const BlockLibraryStore& library = Host().BlockLibrary();
        const int found = library.Find(tools_.CurrentLibraryBlock);
        if (found >= 0)
            DragBlockOutline(library.BlockLibrary[size_t(found)].Block.Area, pointer.View);
        break;
    }
    }
}

void BlockTool::Cancel()
{
    switch (tools_.ToolMode) {
    case ToolMode::EditBlock:
        EndMode(false);
        RollBackEdit(false);
        break;
    case ToolMode::PasteAsBlock:
        EndMode(false);
        CancelPaste();
        break;
    default: {
        // The outline is drawn by inverting, so it is taken off by drawing the same rectangle
        // again, which needs the library block's area.
        const BlockLibraryStore& library = Host().BlockLibrary();
        const int entry = library.Find(tools_.CurrentLibraryBlock);
        if (entry >= 0)
            tools_.HideRubberBand([&] { BlockOutline(library.BlockLibrary[size_t(entry)].Block.Area); });
        EndMode(true);
        // Forgets the master, so that the first copy of the next run does not follow a block of
        // this one.
        tools_.LibraryLinkMaster = -1;
        break;
    }
    }
}

void BlockTool::Finish()
{
    switch (tools_.ToolMode) {
    case ToolMode::EditBlock: CompleteBlockEdit(); break;
    case ToolMode::PasteAsBlock: PlacePastedBlock(); break;
    default: PlaceLibraryBlock(); break;
    }
}

QString BlockTool::Cursor(int32_t mode) const
{
    return mode == ToolMode::InsertLibraryBlock ? "LIBRARYBLOCK" : "DRAWBLOCK";
}

void BlockTool::EditBlockAt(bool paint, bool remove, QPoint cell)
{
    int item;
    if (FirstSelectedVisibleObject(Model(), DisplayType::Block, item) < 0)
        return;
    // item is the place in BlockList, not the block's number.
    blockitem& block = Model().BlockList[size_t(item)];
    // The edit view shows the block untransformed: stitches are found by their source cell.
    const auto hit = std::find_if(block.Points.begin(), block.Points.end(), [cell](const transpixel& p) {
        return p.OriginalX == cell.x() && p.OriginalY == cell.y();
    });
    if (paint) {
        if (hit != block.Points.end()) {
            hit->Colour = Model().ForegroundColour;
            hit->Transparent = false;
        } else {
            // A new stitch starts with its shown position equal to its source cell, and the
            // transform then puts it where the block's turn and mirror want it. Recolouring or
            // removing a stitch moves none of the others, so those cases need no transform.
            block.Points.push_back({cell.x(), cell.y(), cell.x(), cell.y(), Model().ForegroundColour, false});
            Services().ApplyBlockTransform(item, block.ItemNumber);
        }
    } else if (remove && hit != block.Points.end()) {
        block.Points.erase(hit);
    }
}

void BlockTool::PressPasteBlock(QPoint cell)
{
    // The mode ends even when no pasted block is waiting, so a press cannot leave the tool stuck
    // in it.
    tools_.ToolMode = ToolMode::None;
    Host().SetImageCursor("TARGET");
    if (!PendingPaste(Model()))
        return;
    // Taken off before the drop redraws the picture: inverting over a fresh picture would draw the
    // outline instead of removing it.
    tools_.HideRubberBand([&] { BlockOutline(Model().DisplayList.back().Area); });
    DropPastedBlock(cell);
}

void BlockTool::PressLibraryBlock(QPoint cell, QPoint view)
{
    const BlockLibraryStore& library = Host().BlockLibrary();
    const int found = library.Find(tools_.CurrentLibraryBlock);
    if (found < 0)
        return;
    const blockitem& source = library.BlockLibrary[size_t(found)].Block;
    const auto outline = [&] { BlockOutline(source.Area); };
    tools_.HideRubberBand(outline);
    // AddLibraryBlock reads LibraryLinkMaster before it is set below, so the first copy is not
    // linked. With linking on, copies numbered 12, 13 and 14 give a plain block 12 and two that
    // follow 12. With linking off the master stays -1 and each copy stands alone.
    const int32_t id = AddLibraryBlock(source, cell);
    // The first copy of a run is the master that the later copies follow.
    if (tools_.LibraryLinkMaster == -1 && tools_.LinkLibraryBlocks)
        tools_.LibraryLinkMaster = id;
    // The mode goes on, so the outline is put back at the pointer for the next copy.
    tools_.MoveRubberBand(view, outline);
}

void BlockTool::DragBlockOutline(const arearect& area, QPoint view)
{
    tools_.MoveRubberBand(view, [&] { BlockOutline(area); });
}

void BlockTool::BlockOutline(const arearect& area)
{
    // Only the size of this rectangle is used; the place comes from the band's end. A width of 60
    // with the end at x 200 is drawn from 200 to 260.
    const arearect v = Host().StitchRectToView(area);
    const QPoint end = tools_.RubberBandEnd;
    Host().DrawFocusRect({end.x(), end.y(), end.x() + v.Right - v.Left, end.y() + v.Bottom - v.Top});
}

void BlockTool::DropPastedBlock(QPoint at)
{
    // The caller has checked PendingPaste, so the last entry is the pasted block. Making it
    // visible also ends its pending state, and a second drop finds nothing to place.
    displaylist& entry = Model().DisplayList.back();
    entry.Visible = true;
    const int32_t id = entry.ItemNumber;
    // The paste's own undo step deletes the block wherever it ends up, so the move logs nothing.
    Model().RebuildIdIndex();
    Model().UndoInProgress = true;
    Model().MoveBlockObject(id, at.x(), at.y());
    Model().UndoInProgress = false;
    if (Model().DeselectAfterOperation)
        Model().DisplayList.back().Selected = false;
    Host().RedrawImage();
}

int32_t BlockTool::AddLibraryBlock(const blockitem& source, QPoint at)
{
    const arearect area{source.Area.Left + at.x(), source.Area.Top + at.y(), source.Area.Right + at.x(),
                        source.Area.Bottom + at.y()};
    // The display entry and the block share this number, which is how one is found from the other.
    const int32_t id = Model().NextItemNumber;
    displaylist entry = NewEntry(id, DisplayType::Block, "Block (" + Num(id) + ")");
    entry.Area = area;
    Model().DisplayList.push_back(entry);
    blockitem block;
    block.ItemNumber = id;
    block.Linked = tools_.LibraryLinkMaster != -1;
    block.LinkedBlock = tools_.LibraryLinkMaster;
    block.Area = area;
    block.RotationCentre = QPoint(area.Left, area.Top);
    block.MirrorCentre = block.RotationCentre;
    block.Points.reserve(source.Points.size());
    for (const transpixel& p : source.Points) {
        // The library block's shown positions become both the source and the shown positions of
        // the copy, so any turn or mirror it has is already in the stitches and its angle and axis
        // are not copied. A stitch in column 3 placed at column 10 lands in column 13.
        const int32_t x = p.X + at.x(), y = p.Y + at.y();
        block.Points.push_back({x, y, x, y, p.Colour, false});
    }
    AddBlock(std::move(block), "Add Block " + Num(id) + " from Library");
    return id;
}

void BlockTool::CancelPaste()
{
    if (!PendingPaste(Model()))
        return;
    // The outline reads the last display entry, so it has to go before the undo removes that
    // entry.
    tools_.HideRubberBand([&] { BlockOutline(Model().DisplayList.back().Area); });
    Model().UndoClick();
}

void BlockTool::PlacePastedBlock()
{
    tools_.ToolMode = ToolMode::None;
    Host().SetImageCursor("TARGET");
    if (!PendingPaste(Model()))
        return;
    tools_.HideRubberBand([&] { BlockOutline(Model().DisplayList.back().Area); });
    // Finishing without a press drops the block where the outline was last drawn, turned from view
    // to stitch coordinates.
    DropPastedBlock(Host().ViewToStitch(tools_.RubberBandEnd.x(), tools_.RubberBandEnd.y()));
}

void BlockTool::PlaceLibraryBlock()
{
    const BlockLibraryStore& library = Host().BlockLibrary();
    const int found = library.Find(tools_.CurrentLibraryBlock);
    // Places one last copy at the outline. If the library block cannot be found, the mode and the
    // run still end below.
    if (found >= 0) {
        const blockitem& source = library.BlockLibrary[size_t(found)].Block;
        tools_.HideRubberBand([&] { BlockOutline(source.Area); });
        AddLibraryBlock(source, Host().ViewToStitch(tools_.RubberBandEnd.x(), tools_.RubberBandEnd.y()));
    }
    tools_.ToolMode = ToolMode::None;
    Host().SetImageCursor("TARGET");
    tools_.ReleaseToolButtons();
    tools_.LibraryLinkMaster = -1;
}

void BlockTool::CompleteBlockEdit()
{
    tools_.ToolMode = ToolMode::None;
    // Found before the block is deselected, since this search would not return it afterwards; the
    // index is used again below.
    const int entry = FirstSelectedVisible(Model(), DisplayType::Block);
    if (entry >= 0 && Model().DeselectAfterOperation) {
        displaylist& e = Model().DisplayList[size_t(entry)];
        Model().AddUndoRecord("Select," + std::to_string(e.ItemNumber) + ",");
        e.Selected = false;
    }
    Host().RestoreSwatches();
    Host().StartPromptTimer();
    Host().SetImageCursor("TARGET");
    Model().RebuildIdIndex();
    // The leading :: reaches the free function, which the member of the same name would otherwise
    // hide.
    if (entry >= 0)
        ::CompleteBlockEdit(Model(), Services(), Model().DisplayList[size_t(entry)].ItemNumber);
    Host().RedrawImage();
}
