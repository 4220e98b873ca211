// The tool state, tool buttons, keys, and the feedback primitives shared by
// the release, cancel and finish handling.
#include "editor/tools/EditorTools.h"
#include "editor/tools/AreaBlockTool.h"
#include "editor/tools/BlockTool.h"
#include "editor/tools/ColourPickTool.h"
#include "editor/tools/FillEyedropperTool.h"
#include "editor/tools/HitTest.h"
#include "editor/tools/LineShapeTool.h"
#include "editor/tools/LinearArrayTool.h"
#include "editor/tools/ObjectTransformTools.h"
#include "editor/tools/PanOutlineTool.h"
#include "editor/tools/PencilEraseTool.h"
#include "editor/tools/PolyFreeFormTool.h"
#include "editor/tools/SelectTool.h"
#include "editor/tools/SelectionQueries.h"
#include "editor/tools/ShapeEditTool.h"
#include "editor/tools/StitchTools.h"
#include "editor/tools/TextTool.h"
#include "editor/model/EditorModel.h"
#include "editor/model/EditorServices.h"
#include "editor/model/ObjectGeometry.h"
#include <algorithm>

// families_ owns the tools, and each keeps a reference back to this object for the shared state.
// ToolFor asks them in this order and takes the first that handles a mode, so no two should claim
// the same one.
EditorTools::EditorTools(EditorModel& model, EditorServices& services, ToolHost& host)
    : model_(model), services_(services), host_(host)
{
    TextTemplate.Text = "Hello World";
    TextTemplate.FontName = "Arial";
    TextTemplate.TextHeight = -12;
    families_.push_back(std::make_unique<PencilEraseTool>(*this));
    families_.push_back(std::make_unique<PanOutlineTool>(*this));
    families_.push_back(std::make_unique<FillEyedropperTool>(*this));
    families_.push_back(std::make_unique<ColourPickTool>(*this));
    families_.push_back(std::make_unique<TextTool>(*this));
    families_.push_back(std::make_unique<StitchTools>(*this));
    families_.push_back(std::make_unique<BlockTool>(*this));
    families_.push_back(std::make_unique<PolyFreeFormTool>(*this));
    families_.push_back(std::make_unique<ShapeEditTool>(*this));
    families_.push_back(std::make_unique<LineShapeTool>(*this));
    families_.push_back(std::make_unique<SelectTool>(*this));
    families_.push_back(std::make_unique<AreaBlockTool>(*this));
    // One class serves both area modes, each object being told its own.
    families_.push_back(std::make_unique<MirrorFlipAreaTool>(*this, ToolMode::MirrorArea));
    families_.push_back(std::make_unique<MirrorFlipAreaTool>(*this, ToolMode::FlipArea));
    families_.push_back(std::make_unique<CopyTool>(*this));
    families_.push_back(std::make_unique<MoveTool>(*this));
    families_.push_back(std::make_unique<RotateTool>(*this));
    families_.push_back(std::make_unique<MirrorObjectsTool>(*this));
    families_.push_back(std::make_unique<LinearArrayTool>(*this));
}

EditorTools::~EditorTools() = default;

EditorTool* EditorTools::ToolFor(int32_t mode) const
{
    for (const std::unique_ptr<EditorTool>& family : families_)
        if (family->Handles(mode))
            return family.get();
    return nullptr;
}

int EditorTools::FindObjectAt(int32_t sx, int32_t sy, int vx, int vy) const
{
    // The hit test takes the pointer's fractional place in stitches as well as the whole cell,
    // which alone cannot tell where within a stitch the pointer lies.
    const QPointF p = host_.ViewToStitchF(vx, vy);
    return HitTest(model_, &host_.StitchLibrary()).FindObjectAt(sx, sy, float(p.x()), float(p.y()));
}

bool EditorTools::FormKeyDown(int key)
{
    switch (key) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        // Outside Select mode, or with nothing selected, the key is reported as unused and nothing
        // is deleted.
        if (ToolMode != ToolMode::Select || !AnyObjectSelected(model_))
            return false;
        DeleteSelectedClick();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        FinishCurrentOperation();
        return true;
    case Qt::Key_Escape: {
        // Read first, because the lines below clear the mode and may end the drag. Cancelling
        // comes before the mode is cleared, since the family of the current mode does it. All this
        // runs even when the key is then reported as unused.
        const bool underWay = ToolMode != ToolMode::None || Dragging;
        CancelCurrentOperation();
        ReleaseToolButtons();
        ToolMode = ToolMode::None;
        return underWay;
    }
    default:
        return false;
    }
}

// Counts through the enum values, so it relies on PixelEdit to InsertBlockLibrary being
// consecutive; a button outside that range stays as it is. The tool mode is left alone.
void EditorTools::ReleaseToolButtons()
{
    for (int b = int(ToolButton::PixelEdit); b <= int(ToolButton::InsertBlockLibrary); ++b)
        host_.SetToolButtonDown(ToolButton(b), false);
}

void EditorTools::ToolButtonClick(ToolButton button)
{
    struct Tool {
        ToolButton Button;
        int32_t Mode;
    };
    // A button that can be down needs a row here, since the search below takes for granted that it
    // finds one.
    static const Tool tools[] = {
        {ToolButton::PixelEdit, ToolMode::Pencil},
        {ToolButton::Line, ToolMode::Line},
        {ToolButton::PolyLine, ToolMode::PolyLine},
        {ToolButton::FloodFill, ToolMode::FloodFill},
        {ToolButton::ReplaceColour, ToolMode::ReplaceColour},
        {ToolButton::Text, ToolMode::Text},
        {ToolButton::Rectangle, ToolMode::Rectangle},
        {ToolButton::Circle, ToolMode::Circle},
        {ToolButton::FreeForm, ToolMode::FreeForm},
        {ToolButton::BackStitch, ToolMode::BackStitch},
        {ToolButton::SpecialityStitch, ToolMode::SpecialityStitch},
        {ToolButton::Select, ToolMode::Select},
        {ToolButton::Erase, ToolMode::Erase},
        {ToolButton::Block, ToolMode::CreateBlock},
        {ToolButton::Pan, ToolMode::Pan},
        {ToolButton::InsertBlockLibrary, ToolMode::InsertLibraryBlock},
        {ToolButton::Eyedropper, ToolMode::Eyedropper},
    };
    // Abandoning a rubber-band tool raises its buttons; the button just
    // pressed must stay as the user left it.
    const bool down = host_.IsToolButtonDown(button);
    CancelCurrentOperation();
    host_.SetToolButtonDown(button, down);
    const bool pencilOrErase = button == ToolButton::PixelEdit || button == ToolButton::Erase;
    // Any other button, or raising one of these two, clears the flag, so a pending new object does
    // not outlive a change of tool.
    StartNewObject = pencilOrErase && down;
    // Feedback is drawn inverting, so a flag left at shown would make the first removal draw a
    // band instead of taking one off.
    if (button == ToolButton::BackStitch || (button == ToolButton::Text && down))
        RubberBandHidden = true;
    if (!down) {
        ToolMode = ToolMode::None;
        host_.SetImageCursor("TARGET");
        return;
    }
    const Tool& tool = *std::find_if(std::begin(tools), std::end(tools), [button](const Tool& t) { return t.Button == button; });
    ToolMode = tool.Mode;
    switch (button) {
    case ToolButton::PolyLine: Dragging = false; break;
    case ToolButton::SpecialityStitch: host_.MakeSpecialityStitchCursor(); break;
    case ToolButton::Select: host_.SetObjectPopupMenu(true); break;
    case ToolButton::ReplaceColour: host_.ShowPrompt(" Select Colour to be Replaced."); break;
    default: break;
    }
    // Comes last, once the switch has had the speciality stitch cursor made. Each mode in the
    // table must be handled by some family, as ToolFor returns null otherwise.
    host_.SetImageCursor(ToolFor(tool.Mode)->Cursor(tool.Mode));
}

void EditorTools::DrawingToolsItemClick(ToolButton button)
{
    // ToolButtonClick reads the state back from the host, so the button is turned over first:
    // choosing Line while its button is down raises it and ends with no tool.
    host_.SetToolButtonDown(button, !host_.IsToolButtonDown(button));
    ToolButtonClick(button);
}

// ---- Feedback primitives

void EditorTools::Line(QPoint from, QPoint to)
{
    if (from != to)
        host_.InvertLine(from, to);
}

void EditorTools::Box(QPoint a, QPoint b)
{
    // The corners may come in any order: (30, 5) and (10, 20) give 10, 5, 30, 20.
    host_.DrawFocusRect({std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::max(a.x(), b.x()), std::max(a.y(), b.y())});
}

void EditorTools::BoxAndEllipse(QPoint a, QPoint b)
{
    // Both shapes share the same bounds and are drawn inverting, so a second call with the same
    // corners removes both.
    Box(a, b);
    host_.InvertEllipse({std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::max(a.x(), b.x()), std::max(a.y(), b.y())});
}
