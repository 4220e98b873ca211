// The object edit modes of the pop-up menu: one object is changed by clicks
// until Enter keeps the edit or Escape takes it back; and the linear array
// of a block.
#include "editor/tools/EditorTools.h"
#include "editor/tools/LinearArrayForm.h"
#include "editor/tools/SelectionQueries.h"
#include "editor/tools/ToolRecords.h"
#include "editor/model/EditorModel.h"
#include "editor/model/PickColourModes.h"
#include "platform/Dialogs.h"
#include "platform/Numbers.h"
#include <QCheckBox>
#include <QLineEdit>
#include <algorithm>

using toolrecords::Num;

namespace {

// Typed counts of copies are kept to what a drawing can hold.
constexpr int32_t MostCopies = 100;

} // namespace

// Shared start of the pencil and erase edits. It opens an undo step holding the object's state
// before the first click, which RollBackEdit can later take back with a single undo. The last
// branch treats a kind other than PencilObject as an erase object, so another kind must not be
// passed.
void EditorTools::EnterObjectEdit(int32_t kind, int32_t mode, const char* prompt, int32_t foreground)
{
    model_.RebuildIdIndex();
    const int entry = FirstSelectedVisible(model_, kind);
    if (entry < 0)
        return;
    const int32_t id = model_.DisplayList[size_t(entry)].ItemNumber;
    // If the index does not know the object, the operation in progress is not cancelled; the
    // picture is merely redrawn.
    if (model_.FindObject(kind, id) >= 0) {
        // Cancelling may take back another edit; the object is looked up again after it.
        CancelCurrentOperation();
        ReleaseToolButtons();
        model_.RebuildIdIndex();
        const int item = model_.FindObject(kind, id);
        if (item >= 0) {
            // Set after the cancel and once the object is found again. Set earlier,
            // CancelCurrentOperation would turn to the new mode's tool instead of the old one.
            ToolMode = mode;
            host_.ShowPrompt(prompt);
            // The palettes stay hidden during the edit; RollBackEdit shows them again when its
            // argument says so.
            host_.ShowPalettes(false);
            if (kind == DisplayType::PencilObject) {
                // A pencil object shows its own colour, so the foreground argument counts for the
                // erase edit alone.
                host_.ShowEditSwatches(model_.PointList[size_t(item)].Colour);
                host_.SetImageCursor("DRAWCURSOR");
                model_.AddUndoTitle("Edit Pencil Object");
                model_.SavePointContentsForUndo(id);
            } else {
                host_.ShowEditSwatches(foreground);
                host_.SetImageCursor("DRAWCURSOR");
                model_.AddUndoTitle("Edit Erase Object");
                model_.SaveEraseContentsForUndo(id);
            }
        }
    }
    host_.RedrawImage();
}

void EditorTools::EditPencilObjectPoints1Click()
{
    EnterObjectEdit(DisplayType::PencilObject, ToolMode::EditPencilObjectPoints,
                    "Edit Pencil Tool. Press 'Enter' Key to Accept, 'Esc' to abandon.", -1);
}

void EditorTools::EditEraseItem1Click()
{
    EnterObjectEdit(DisplayType::EraseObject, ToolMode::EditEraseItem,
                    "Edit Erase Object. Press 'Enter' Key to Accept, 'Esc' to abandon.", 0);
}

// Follows the same steps as EnterObjectEdit, with the palettes left visible and with the choice of
// the block that is really edited.
void EditorTools::EditBlockClick()
{
    model_.RebuildIdIndex();
    const int entry = FirstSelectedVisible(model_, DisplayType::Block);
    if (entry < 0)
        return;
    const int32_t id = model_.DisplayList[size_t(entry)].ItemNumber;
    if (model_.FindObject(DisplayType::Block, id) >= 0) {
        CancelCurrentOperation();
        ReleaseToolButtons();
        model_.RebuildIdIndex();
        const int item = model_.FindObject(DisplayType::Block, id);
        if (item >= 0) {
            ToolMode = ToolMode::EditBlock;
            host_.ShowPrompt("Edit Block. Press 'Enter' Key to Accept, 'Esc' to abandon.");
            host_.ShowEditSwatches(-1);
            host_.SetImageCursor("DRAWCURSOR");
            // A block that follows a master is edited through its master.
            const blockitem& block = model_.BlockList[size_t(item)];
            int32_t edited = id;
            // If block 7 is linked to block 3 and block 3 exists, block 3 is saved and edited. A
            // link whose master cannot be found leaves the block itself to be edited. One link is
            // followed, not a chain.
            if (block.Linked && block.LinkedBlock >= 0 && model_.FindObject(DisplayType::Block, block.LinkedBlock) >= 0)
                edited = block.LinkedBlock;
            model_.AddUndoTitle("Edit Block");
            model_.SaveBlockContentsForUndo(edited);
            if (edited != id) {
                // These records are the reverse of the selection change below: undo selects the
                // linked block again and deselects its master.
                model_.AddUndoRecord("Select," + Num(id) + ",");
                model_.AddUndoRecord("Deselect," + Num(edited) + ",");
                const int from = model_.FindDisplayEntry(DisplayType::Block, id);
                // XRef is indexed by item number; the FindObject test above has shown that the
                // master exists. Its display position is still checked against the list before
                // use.
                const int to = model_.XRef[size_t(edited)].DisplayIndex;
                if (from >= 0)
                    model_.DisplayList[size_t(from)].Selected = false;
                if (to >= 0 && size_t(to) < model_.DisplayList.size())
                    model_.DisplayList[size_t(to)].Selected = true;
            }
        }
    }
    host_.RedrawImage();
}

void EditorTools::MoveLineEndPointClick(int32_t tag)
{
    int item;
    if (FirstSelectedVisibleObject(model_, DisplayType::Line, item) < 0)
        return;
    // As in MoveBackStitchEndPointClick, the item number outlives the cancel and the position in
    // the list does not.
    const int32_t id = model_.LineList[size_t(item)].ItemNumber;
    CancelCurrentOperation();
    item = model_.FindObject(DisplayType::Line, id);
    if (item < 0 || (tag != ToolMode::MoveLineStart && tag != ToolMode::MoveLineEnd)) {
        ToolMode = ToolMode::None;
        return;
    }
    ToolMode = tag;
    // The end that stays is the anchor of the rubber line.
    const lineitem& line = model_.LineList[size_t(item)];
    // Moving the start leaves the end fixed, and the other way round. Lines keep their ends in
    // whole stitches, hence MouseDownPoint and not MouseDownPointF.
    MouseDownPoint = tag == ToolMode::MoveLineStart ? line.End : line.Start;
    RubberBandStart = host_.StitchToView(MouseDownPoint.x(), MouseDownPoint.y());
    RubberBandHidden = true;
    Dragging = true;
}

void EditorTools::MovePolyLinePoints()
{
    int item;
    // This only makes sure that a polyline is selected; its position is not kept for the mode. No
    // undo step is opened here, unlike in EnterObjectEdit.
    if (FirstSelectedVisibleObject(model_, DisplayType::PolyLine, item) < 0)
        return;
    CancelCurrentOperation();
    ReleaseToolButtons();
    ToolMode = ToolMode::MovePolyLinePoints;
    RubberBandHidden = true;
    Dragging = false;
    // No corner is held yet, and none has been moved. Both values are reset so that nothing
    // carries over from an earlier use of the mode.
    ActiveVertex = -1;
    vertexMoved_ = false;
    host_.ShowPrompt(" Press 'Enter' or 'Esc' to Finish.");
    host_.StartPromptTimer();
}

void EditorTools::MoveFreeFormPoints()
{
    int item;
    // The same start as MovePolyLinePoints, for a free-form shape.
    if (FirstSelectedVisibleObject(model_, DisplayType::FreeForm, item) < 0)
        return;
    CancelCurrentOperation();
    ReleaseToolButtons();
    ToolMode = ToolMode::MoveFreeFormPoints;
    RubberBandHidden = true;
    Dragging = false;
    ActiveVertex = -1;
    vertexMoved_ = false;
    host_.ShowPrompt(" Press 'Enter' or 'Esc' to Finish.");
    host_.StartPromptTimer();
}

void EditorTools::LinearArray1Click()
{
    LinearArrayForm form(host_.DialogOwner());
    // The form opens with the counts used last: ImageWidth holds the copies across, ImageHeight
    // those down.
    form.ImageWidth->setText(QString::number(LinearArrayCount.x()));
    form.ImageHeight->setText(QString::number(LinearArrayCount.y()));
    if (platform::ShowModal(form) != platform::mrOk)
        return;
    // Text that is no number keeps the old count, 0 becomes 1 and 250 becomes 100. The source
    // block is included in the count.
    const auto count = [](const QLineEdit* edit, int32_t old) {
        const int32_t n = platform::StrToIntDef(edit->text().toStdString(), old);
        return std::clamp(n, 1, MostCopies);
    };
    LinearArrayCount = QPoint(count(form.ImageWidth, LinearArrayCount.x()), count(form.ImageHeight, LinearArrayCount.y()));
    const bool touching = form.TouchingCheckBox->isChecked();
    // Cancelled after the form is accepted, so dismissing it does not disturb an operation in
    // progress. The block is looked up after that, as cancelling may change the display list.
    CancelCurrentOperation();
    ReleaseToolButtons();

    const int entry = FirstSelectedVisible(model_, DisplayType::Block);
    if (entry < 0)
        return;
    // A copy, because the push_back below may move the entries of DisplayList.
    const displaylist source = model_.DisplayList[size_t(entry)];
    if (touching) {
        // The step is the block's own size, so the copies lie edge to edge: Left 10 and Right 30
        // give offsets of 20, 40 and so on. Bottom minus Top is positive, so upwards needs a
        // negative step.
        int32_t stepX = source.Area.Right - source.Area.Left;
        int32_t stepY = source.Area.Bottom - source.Area.Top;
        if (form.UpwardsCheckBox->isChecked())
            stepY = -stepY;
        if (form.LeftwardsCheckBox->isChecked())
            stepX = -stepX;
        model_.AddUndoTitle("Linear Array of Block " + Num(source.ItemNumber));
        model_.RecordUndoTitles = false;
        for (int32_t i = 0; i < LinearArrayCount.x(); ++i)
            for (int32_t j = 0; j < LinearArrayCount.y(); ++j) {
                // The first place is the source itself; counts of 3 and 2 therefore make 5 copies.
                if (i == 0 && j == 0)
                    continue;
                const displaylist copy = model_.CopyBlockObject(source.ItemNumber, i * stepX, j * stepY);
                // A negative item number means that no copy came back, and there is nothing to
                // add.
                if (copy.ItemNumber < 0)
                    continue;
                // CopyBlockObject hands back the display entry, which has to be in the list before
                // it can be refreshed.
                model_.DisplayList.push_back(copy);
                model_.RefreshDisplayItem(copy.ItemNumber);
            }
        model_.RecordUndoTitles = true;
        if (model_.DeselectAfterOperation) {
            // The copies were appended at the end, so entry still points at the source.
            model_.DisplayList[size_t(entry)].Selected = false;
            model_.AddUndoRecord("Select," + Num(source.ItemNumber) + ",");
        }
        host_.RedrawImage();
        return;
    }
    // When the copies need not touch, the array is left to the LinearArray mode, with the block's
    // top left corner as the anchor of the drag.
    ToolMode = ToolMode::LinearArray;
    RubberBandHidden = true;
    Dragging = true;
    host_.SetImageCursor("DRAWBLOCK");
    MouseDownPoint = QPoint(source.Area.Left, source.Area.Top);
    RubberBandStart = host_.StitchToView(MouseDownPoint.x(), MouseDownPoint.y());
}

void EditorTools::PickObjectColourClick(int32_t kind)
{
    PickColourMode mode;
    // A kind without a colour picking mode returns before the cancel, so the operation in progress
    // goes on.
    if (!PickColourModeForKind(kind, host_.UseBlends(), mode))
        return;
    CancelCurrentOperation();
    ReleaseToolButtons();
    ToolMode = mode.Mode;
    if (!mode.Prompt.empty())
        host_.ShowPrompt(QString::fromStdString(mode.Prompt));
    host_.SetImageCursor("DROPPER");
    host_.StartPromptTimer();
    StartNewObject = false;
}
