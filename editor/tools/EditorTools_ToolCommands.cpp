// Commands that start a tool without a tool button: copy, move, rotate and
// mirror of the selection, the area copies, the size change of a shape, the
// choice of the speciality stitch; and the double click on the view.
#include "editor/tools/EditorTools.h"
#include "editor/tools/SelectionQueries.h"
#include "editor/library/SelectSpecialityStitch.h"
#include "editor/library/StitchLibraryStore.h"
#include "editor/model/EditorModel.h"
#include "platform/Dialogs.h"

void EditorTools::EnterSelectionTool(int32_t mode, const char* prompt)
{
    CancelCurrentOperation();
    ToolMode = mode;
    host_.SetImageCursor("TARGET");
    host_.ShowPrompt(prompt);
    host_.StartPromptTimer();
    StartNewObject = false;
    Dragging = false;
}

void EditorTools::CopyClick() { EnterSelectionTool(ToolMode::CopyObjects, " Pick 'From' point."); }
void EditorTools::MoveClick() { EnterSelectionTool(ToolMode::MoveObjects, " Pick 'From' point."); }
void EditorTools::RotateClick() { EnterSelectionTool(ToolMode::RotateObjects, " Pick 'Centre' point."); }
void EditorTools::MirrorCopyClick() { EnterSelectionTool(ToolMode::MirrorObjects, " Pick One End of Mirror Line."); }

void EditorTools::EnterAreaTool(int32_t mode, const char* prompt)
{
    CancelCurrentOperation();
    ReleaseToolButtons();
    ToolMode = mode;
    host_.SetImageCursor(ToolFor(mode)->Cursor(mode));
    host_.ShowPrompt(prompt);
    host_.StartPromptTimer();
    StartNewObject = false;
    Dragging = false;
}

void EditorTools::MirrorArea1Click()
{
    EnterAreaTool(ToolMode::MirrorArea, " Click and Drag the area to be Mirrored");
}

void EditorTools::FlipArea1Click()
{
    EnterAreaTool(ToolMode::FlipArea, " Click and Drag the area to be Flipped");
}

// The rubber box runs from the shape's top-left corner; the next left press
// gives its new far corner.
void EditorTools::EnterChangeSize(int32_t kind, int32_t mode)
{
    int item;
    const int entry = FirstSelectedVisibleObject(model_, kind, item);
    if (entry < 0)
        return;
    const int32_t id = model_.DisplayList[size_t(entry)].ItemNumber;
    CancelCurrentOperation();
    // Cancelling an edit replays undo, which may have changed the lists.
    model_.RebuildIdIndex();
    item = model_.FindObject(kind, id);
    if (item < 0)
        return;
    const arearect& area = (kind == DisplayType::Rectangle ? model_.RectangleList : model_.CircleList)[size_t(item)].Area;
    ToolMode = mode;
    host_.SetImageCursor("TARGET");
    StartNewObject = false;
    Dragging = true;
    RubberBandHidden = true;
    MouseDownPoint = QPoint(area.Left, area.Top);
    RubberBandStart = host_.StitchToView(area.Left, area.Top);
}

void EditorTools::ChangeRectangleSizeClick() { EnterChangeSize(DisplayType::Rectangle, ToolMode::ChangeRectangleSize); }
void EditorTools::ChangeEllipseSizeClick() { EnterChangeSize(DisplayType::Circle, ToolMode::ChangeCircleSize); }

void EditorTools::SelectStitchButtonClick()
{
    CancelCurrentOperation();
    const StitchLibraryStore& library = host_.StitchLibrary();
    TSelectSpecialityStitchForm picker(library, host_.DialogOwner());
    picker.SetSectionTitles(library.StitchSectionTitles);
    picker.SelectedStitch = CurrentLibraryStitch;
    host_.PlaceStitchPicker(picker);
    picker.SelectCurrentStitchCategory();
    if (platform::ShowModal(picker) != platform::mrOk)
        return;
    CurrentLibraryStitch = picker.SelectedStitch;
    host_.UpdateSpecialityStitchButton(CurrentLibraryStitch);
    host_.SetToolButtonDown(ToolButton::SpecialityStitch, true);
    ToolButtonClick(ToolButton::SpecialityStitch);
}

void EditorTools::PictureDblClick()
{
    // Outside the tools that end on it, a double click is just its presses and
    // releases; during a drag given up, nothing.
    if (gestureAbandoned_)
        return;
    if (EditorTool* tool = ToolFor(ToolMode))
        tool->DoubleClick();
}
