/*
 * Takes a colour from the composed picture at the pressed cell and uses it according to the mode.
 * Replacing a colour takes two presses, the first for the old colour and the second for the new
 * one, with ToolMode carrying the step between them. The other modes take one press, which sets
 * the flood fill colour or recolours the selected visible objects of one kind, looked up in a
 * table. A press off the picture changes nothing and leaves the mode active.
 */
#include "editor/tools/ColourPickTool.h"
#include "editor/tools/EditorTools.h"
#include "editor/tools/ToolRecords.h"
#include "editor/model/EditorModel.h"

using toolrecords::Num;
using toolrecords::OnPicture;

namespace {

// Ties a pick mode to the kind of object it recolours and to its undo title. A null Refusal means
// that the kind takes any colour.
struct PickColourCommand {
    int32_t Mode;
    int32_t Kind;
    const char* Title;
    const char* Refusal;   // shown when blend mode refuses a colour that is no thread
};

const PickColourCommand* PickColourModeOf(int32_t mode)
{
    // Static, so the pointer handed back stays valid after the call. A mode outside the table
    // gives null, which Handles uses as its test.
    static const PickColourCommand modes[] = {
        {ToolMode::PickTextColour, DisplayType::Text, "Change Selected Text Colour", nullptr},
        {ToolMode::PickLineColour, DisplayType::Line, "Change Selected Line Colour", nullptr},
        {ToolMode::PickRectangleColour, DisplayType::Rectangle, "Change Selected Rectangle Colour", nullptr},
        {ToolMode::PickCircleColour, DisplayType::Circle, "Change Selected Circle Colour", nullptr},
        {ToolMode::PickPencilObjectColour, DisplayType::PencilObject, "Change Selected Point Colour", nullptr},
        {ToolMode::PickPolyLineColour, DisplayType::PolyLine, "Change Selected Polyline Colour", nullptr},
        {ToolMode::PickFreeFormColour, DisplayType::FreeForm, "Change Selected Free-Form Shape Colour", nullptr},
        {ToolMode::PickBackStitchColour, DisplayType::BackStitch, "Change Selected Back Stitch Colour",
         " Picked Colour is a Blended Colour, and is not suitable for Back Stitches"},
        {ToolMode::PickSpecialityStitchColour, DisplayType::SpecialityStitch, "Change Selected Speciality Stitch Colour",
         " Picked Colour is a Blended Colour, and is not suitable for Speciality Stitches"},
    };
    for (const PickColourCommand& m : modes)
        if (m.Mode == mode)
            return &m;
    return nullptr;
}

} // namespace

bool ColourPickTool::Handles(int32_t mode) const
{
    return mode == ToolMode::ReplaceColour || mode == ToolMode::PickReplacementColour ||
           mode == ToolMode::PickFloodFillColour || PickColourModeOf(mode) != nullptr;
}

void ColourPickTool::Press(const ToolPointer& pointer)
{
    if (tools_.ToolMode == ToolMode::ReplaceColour || tools_.ToolMode == ToolMode::PickReplacementColour)
        PressReplaceColour(pointer.Cell);
    else
        PressPickColour(pointer.Button, pointer.Cell);
}

void ColourPickTool::Cancel()
{
    // A pick-colour mode stays until it is used or another tool is taken.
    if (tools_.ToolMode == ToolMode::ReplaceColour || tools_.ToolMode == ToolMode::PickReplacementColour) {
        // Both steps of a replacement end here, so cancelling after the first press drops the
        // whole operation.
        tools_.Dragging = false;
        EndMode(true);
    }
}

QString ColourPickTool::Cursor(int32_t) const
{
    return "DROPPER";
}

void ColourPickTool::PressReplaceColour(QPoint cell)
{
    // Follows the background setting, so a background colour can be picked only while the
    // background is shown; PressPickColour composes with true whatever the setting.
    const platform::Bitmap composed = Composed(tools_.ShowBackgroundImage);
    if (!OnPicture(composed, cell))
        return;
    const int32_t colour = composed.Pixel(cell.x(), cell.y());
    if (tools_.ToolMode == ToolMode::ReplaceColour) {
        // The first press only stores the old colour and moves on to the second step; the picture
        // is not changed yet.
        Host().SetReplaceFromColour(colour);
        tools_.ToolMode = ToolMode::PickReplacementColour;
        Host().ShowPrompt(" Select Replacement Colour.");
        return;
    }
    Host().MakeReplacementPencilObject(colour);
    tools_.ToolMode = ToolMode::None;
    Host().SetImageCursor("TARGET");
}

void ColourPickTool::PressPickColour(Qt::MouseButton button, QPoint cell)
{
    const platform::Bitmap composed = Composed(true);
    // Beyond the last column or row there is no colour to take.
    if (!OnPicture(composed, cell))
        return;
    const int32_t picked = composed.Pixel(cell.x(), cell.y());
    if (tools_.ToolMode == ToolMode::PickFloodFillColour) {
        Model().SetSelectedFloodFillColour(picked);
    } else if (const PickColourCommand* mode = PickColourModeOf(tools_.ToolMode)) {
        // The refusal returns before the mode is reset and before any undo title is written, so
        // the user can simply pick again.
        if (mode->Refusal && Host().UseBlends() && !Host().IsStandardColour(picked)) {
            Host().ShowPrompt(mode->Refusal);
            Host().StartPromptTimer();
            return;
        }
        // Matters only for rectangles, circles and free-form shapes, which have two colours: the
        // right button sets the fill, any other the outline. The other kinds take the colour from
        // either button.
        const bool outline = button != Qt::RightButton;
        // One title covers the whole change. Titles are then switched off, so that recolouring
        // five objects makes one undo step and not five.
        Model().AddUndoTitle(mode->Title);
        Model().RecordUndoTitles = false;
        for (size_t i = 0; i < Model().DisplayList.size(); ++i) {
            const displaylist& e = Model().DisplayList[i];
            // Hidden objects are passed over even when selected, and so are selected objects of
            // another kind.
            if (!e.Selected || !e.Visible || e.DisplayType != mode->Kind)
                continue;
            const int32_t id = e.ItemNumber;
            const int p = Model().FindObject(mode->Kind, id);
            switch (mode->Kind) {
            case DisplayType::Text: Model().SetTextColour(id, picked); break;
            case DisplayType::Line: Model().SetLineColour(id, picked); break;
            case DisplayType::PencilObject: Model().SetPointColour(id, picked); break;
            case DisplayType::PolyLine: Model().SetPolyLineColour(id, picked); break;
            case DisplayType::BackStitch: Model().SetBackStitchColour(id, picked); break;
            case DisplayType::SpecialityStitch: Model().SetSpecialityStitchColour(id, picked); break;
            case DisplayType::Rectangle:
            case DisplayType::Circle:
                if (p >= 0) {
                    const stdshapeitem& s = (mode->Kind == DisplayType::Rectangle ? Model().RectangleList
                                                                                   : Model().CircleList)[size_t(p)];
                    // The setter takes both colours, so the one not picked is read back from the
                    // shape. A red outline with a white fill and a right press on blue gives red
                    // and blue.
                    const int32_t newOutline = outline ? picked : s.OutlineColour;
                    const int32_t newFill = outline ? s.FillColour : picked;
                    if (mode->Kind == DisplayType::Rectangle)
                        Model().SetRectangleColour(id, newOutline, newFill);
                    else
                        Model().SetCircleColour(id, newOutline, newFill);
                }
                break;
            case DisplayType::FreeForm:
                if (p >= 0) {
                    const freeformshapeitem& s = Model().FreeFormList[size_t(p)];
                    Model().SetFreeFormColour(id, outline ? picked : s.OutlineColour, outline ? s.FillColour : picked);
                }
                break;
            default: break;
            }
            // The selection change is recorded while titles are still off, so it belongs to the
            // same step and Undo can bring the selection back too.
            if (Model().DeselectAfterOperation) {
                Model().AddUndoRecord("Select," + Num(id) + ",");
                Model().DisplayList[i].Selected = false;
            }
        }
        // Has to be switched on again before leaving, or later commands would record no titles.
        Model().RecordUndoTitles = true;
        Host().RedrawImage();
    }
    // Reached after a flood fill colour as well as after a recolouring, so a successful pick uses
    // up the mode.
    tools_.ToolMode = ToolMode::None;
    Host().SetImageCursor("TARGET");
}
