// The press of the mouse on the editing view: each tool starts its gesture
// (anchor and first feedback) or, for the one-click tools, does its work.
#include "ColourAreaTrace.h"
#include "EditorTools.h"
#include "SelectionQueries.h"
#include "ToolConstraints.h"
#include "editor/library/BlockLibraryStore.h"
#include "editor/library/StitchLibraryStore.h"
#include "editor/model/EditorModel.h"
#include "editor/model/EditorServices.h"
#include "editor/model/ObjectGeometry.h"
#include "platform/Ansi.h"
#include "platform/Cursors.h"
#include "platform/Dialogs.h"
#include <algorithm>
#include <cmath>

namespace {

std::string Num(int32_t value) { return std::to_string(value); }

displaylist NewEntry(int32_t id, int32_t kind, std::string name = {})
{
    displaylist entry;
    entry.ItemNumber = id;
    entry.DisplayType = kind;
    entry.UndoName = std::move(name);
    return entry;
}

bool OnPicture(const platform::Bitmap& picture, QPoint cell)
{
    return cell.x() >= 0 && cell.y() >= 0 && cell.x() < picture.Width() && cell.y() < picture.Height();
}

// The block that Paste As Block made and that still waits for its place.
bool PastePending(const EditorModel& model)
{
    if (model.DisplayList.empty())
        return false;
    const displaylist& e = model.DisplayList.back();
    return e.Selected && !e.Visible && e.DisplayType == DisplayType::Block;
}

struct PickColourMode {
    int32_t Mode;
    int32_t Kind;
    const char* Title;
    const char* Refusal;   // shown when blend mode refuses a colour that is no thread
};

const PickColourMode* PickColourModeOf(int32_t mode)
{
    static const PickColourMode modes[] = {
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
    for (const PickColourMode& m : modes)
        if (m.Mode == mode)
            return &m;
    return nullptr;
}

} // namespace

void EditorTools::Image1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    bool off = false;
    const QPoint cell = host_.ViewToStitch(x, y, &off);
    if (off)
        return;
    const QPoint view(x, y);
    const bool left = button == Qt::LeftButton;
    switch (ToolMode) {
    case ToolMode::Pencil: PressPencil(button, cell); break;
    case ToolMode::Line:
    case ToolMode::Rectangle:
    case ToolMode::Circle:
    case ToolMode::CreateBlock:
    case ToolMode::MirrorArea:
    case ToolMode::FlipArea: StartRubberBand(cell, view); break;
    case ToolMode::Select:
        if (left)
            StartRubberBand(cell, view);
        break;
    case ToolMode::FloodFill: PressFloodFill(button, cell); break;
    case ToolMode::Eyedropper: PressEyedropper(button, cell); break;
    case ToolMode::Text: PressText(button, cell); break;
    case ToolMode::Erase: PressErase(cell); break;
    case ToolMode::CopyObjects:
    case ToolMode::MoveObjects:
        if (left)
            PressCopyMove(cell, view);
        break;
    case ToolMode::PickFloodFillColour:
    case ToolMode::PickTextColour:
    case ToolMode::PickLineColour:
    case ToolMode::PickRectangleColour:
    case ToolMode::PickCircleColour:
    case ToolMode::PickPencilObjectColour:
    case ToolMode::PickPolyLineColour:
    case ToolMode::PickFreeFormColour:
    case ToolMode::PickBackStitchColour:
    case ToolMode::PickSpecialityStitchColour: PressPickColour(button, cell); break;
    case ToolMode::EditPencilObjectPoints:
        EditPointsAt(DisplayType::PencilObject, button != Qt::RightButton, button == Qt::RightButton, cell, true);
        break;
    case ToolMode::EditEraseItem:
        EditPointsAt(DisplayType::EraseObject, button != Qt::RightButton, button == Qt::RightButton, cell, true);
        break;
    case ToolMode::EditBlock:
        EditBlockAt(button != Qt::RightButton, button == Qt::RightButton, cell);
        host_.RedrawImage();
        break;
    case ToolMode::MoveLineStart:
    case ToolMode::MoveLineEnd: PressLineEnd(cell); break;
    case ToolMode::LinearArray: PressLinearArray(cell, view); break;
    case ToolMode::RotateObjects:
        if (left)
            PressRotate(cell, view);
        break;
    case ToolMode::MirrorObjects:
        if (left)
            PressMirror(cell, view);
        break;
    case ToolMode::ChangeRectangleSize:
    case ToolMode::ChangeCircleSize:
        if (left && Dragging)
            PressChangeSize(shift, cell);
        break;
    case ToolMode::PolyLine: PressPolyLine(button, cell, view); break;
    case ToolMode::FreeForm: PressFreeForm(cell, view); break;
    case ToolMode::MovePolyLinePoints:
    case ToolMode::MoveFreeFormPoints: PressVertex(cell, view); break;
    case ToolMode::PasteAsBlock: PressPasteBlock(cell); break;
    case ToolMode::ReplaceColour:
    case ToolMode::PickReplacementColour: PressReplaceColour(cell); break;
    case ToolMode::MoveBackStitchStart:
    case ToolMode::MoveBackStitchEnd: PressBackStitchEnd(shift, view); break;
    case ToolMode::BackStitch: PressBackStitch(view); break;
    case ToolMode::SpecialityStitch: PressSpecialityStitch(button, cell); break;
    case ToolMode::Pan:
        RubberBandEnd = view;
        RubberBandNext = view;
        Dragging = true;
        break;
    case ToolMode::InsertLibraryBlock: PressLibraryBlock(cell, view); break;
    case ToolMode::AutoOutlineArea: PressAutoOutline(button, cell); break;
    default: break;
    }
}

platform::Bitmap EditorTools::ComposeAtStitchScale(bool withBase)
{
    return withBase ? host_.FlattenedPicture() : host_.FlattenedObjects();
}

// ---- Rubber bands

void EditorTools::DrawRubberBand()
{
    switch (ToolMode) {
    case ToolMode::Line:
    case ToolMode::MoveLineStart:
    case ToolMode::MoveLineEnd:
    case ToolMode::PolyLine: Line(RubberBandStart, RubberBandEnd); break;
    case ToolMode::Circle:
    case ToolMode::ChangeCircleSize: BoxAndEllipse(RubberBandStart, RubberBandEnd); break;
    default: Box(RubberBandStart, RubberBandEnd); break;
    }
}

void EditorTools::StartRubberBand(QPoint cell, QPoint view)
{
    RubberBandEnd = view;
    MouseDownPoint = cell;
    RubberBandStart = host_.StitchToView(cell.x(), cell.y());
    RubberBandHidden = RubberBandEnd == RubberBandStart;
    if (!RubberBandHidden)
        DrawRubberBand();
    Dragging = true;
}

// ---- Pencil and erase

void EditorTools::PressPencil(Qt::MouseButton button, QPoint cell)
{
    const int32_t colour = ButtonColour(button);
    UseColour(button != Qt::RightButton);
    const auto& list = model_.DisplayList;
    // Strokes in one colour go on building the pencil object on top (the
    // last one made, unless the display order has put another on top).
    const bool newObject = StartNewObject || list.empty() || list.back().DisplayType != DisplayType::PencilObject ||
                           model_.PointList.empty() || model_.PointList.back().ItemNumber != list.back().ItemNumber ||
                           model_.PointList.back().Colour != colour;
    if (newObject) {
        const int32_t id = model_.NextItemNumber;
        model_.DisplayList.push_back(NewEntry(id, DisplayType::PencilObject));
        model_.PointList.push_back({id, colour, {}});
        model_.AddUndoTitle("Add Pencil Object");
        model_.AddUndoRecord("Delete," + Num(id) + ",");
        ++model_.NextItemNumber;
        model_.RebuildIdIndex();
        StartNewObject = false;
    }
    AddPencilStitch(cell, true);
    Dragging = true;
}

void EditorTools::AddPencilStitch(QPoint cell, bool always)
{
    if (model_.PointList.empty())
        return;
    pointitem& object = model_.PointList.back();
    const bool present = std::find(object.Points.begin(), object.Points.end(), cell) != object.Points.end();
    if (!present)
        object.Points.push_back(cell);
    if (present && !always)
        return;
    model_.RefreshDisplayItem(object.ItemNumber);
    host_.DrawObjectOnView(DisplayType::PencilObject, object.ItemNumber);
}

void EditorTools::PressErase(QPoint cell)
{
    // A stitch beyond the picture has no base colour to show again.
    if (!OnPicture(model_.BasePicture, cell))
        return;
    const auto& list = model_.DisplayList;
    if (StartNewObject || list.empty() || list.back().DisplayType != DisplayType::EraseObject ||
        model_.EraseList.empty() || model_.EraseList.back().ItemNumber != list.back().ItemNumber) {
        const int32_t id = model_.NextItemNumber;
        model_.DisplayList.push_back(NewEntry(id, DisplayType::EraseObject));
        eraseitem erase;
        erase.ItemNumber = id;
        model_.EraseList.push_back(erase);
        model_.AddUndoTitle("Add Erase Object");
        model_.AddUndoRecord("Delete," + Num(id) + ",");
        ++model_.NextItemNumber;
        StartNewObject = false;
        model_.RebuildIdIndex();
    }
    AddEraseStitch(cell, true);
    Dragging = true;
}

void EditorTools::AddEraseStitch(QPoint cell, bool always)
{
    if (model_.EraseList.empty() || !OnPicture(model_.BasePicture, cell))
        return;
    eraseitem& object = model_.EraseList.back();
    const bool present = std::any_of(object.Points.begin(), object.Points.end(),
                                     [cell](const pixel& p) { return p.X == cell.x() && p.Y == cell.y(); });
    if (!present)
        object.Points.push_back({cell.x(), cell.y(), model_.BasePicture.Pixel(cell.x(), cell.y())});
    if (present && !always)
        return;
    model_.RefreshDisplayItem(object.ItemNumber);
    host_.DrawObjectOnView(DisplayType::EraseObject, object.ItemNumber);
}

// One stitch added to or taken from the selected pencil or erase object.
void EditorTools::EditPointsAt(int32_t kind, bool add, bool remove, QPoint cell, bool redrawAlways)
{
    int item;
    if (FirstSelectedVisibleObject(model_, kind, item) < 0)
        return;
    bool changed = false;
    if (kind == DisplayType::PencilObject) {
        auto& points = model_.PointList[size_t(item)].Points;
        const auto found = std::find(points.begin(), points.end(), cell);
        if (add && found == points.end()) {
            points.push_back(cell);
            changed = true;
        } else if (!add && remove && found != points.end()) {
            points.erase(found);
            changed = true;
        }
    } else {
        auto& points = model_.EraseList[size_t(item)].Points;
        const auto found = std::find_if(points.begin(), points.end(),
                                        [cell](const pixel& p) { return p.X == cell.x() && p.Y == cell.y(); });
        if (add && found == points.end() && OnPicture(model_.BasePicture, cell)) {
            points.push_back({cell.x(), cell.y(), model_.BasePicture.Pixel(cell.x(), cell.y())});
            changed = true;
        } else if (!add && remove && found != points.end()) {
            points.erase(found);
            changed = true;
        }
    }
    if (changed || redrawAlways)
        host_.RedrawImage();
}

// ---- Flood fill and eyedropper

void EditorTools::PressFloodFill(Qt::MouseButton button, QPoint cell)
{
    const int32_t fill = ButtonColour(button);
    UseColour(button != Qt::RightButton);
    const platform::Bitmap composed = ComposeAtStitchScale(true);
    if (!OnPicture(composed, cell))
        return;
    const int32_t target = composed.Pixel(cell.x(), cell.y());
    if (target == fill)
        return;
    const int32_t id = model_.NextItemNumber;
    model_.DisplayList.push_back(NewEntry(id, DisplayType::FloodFill));
    floodfillitem item;
    item.ItemNumber = id;
    item.FillColour = fill;
    item.FilledColour = target;
    item.SeedPoint = cell;
    item.Points = host_.GrowRegion(composed, cell, target, FillDiagonals);
    model_.FloodFillList.push_back(std::move(item));
    model_.AddUndoTitle("Add Flood Fill");
    model_.AddUndoRecord("Delete," + Num(id) + ",");
    ++model_.NextItemNumber;
    model_.RebuildIdIndex();
    model_.RefreshDisplayItem(id);
    host_.RedrawImage();
}

void EditorTools::PressEyedropper(Qt::MouseButton button, QPoint cell)
{
    const platform::BusyCursor busy;
    const platform::Bitmap composed = ComposeAtStitchScale(ShowBackgroundImage);
    // Beyond the last column or row there is no colour to take.
    if (!OnPicture(composed, cell))
        return;
    const int32_t colour = composed.Pixel(cell.x(), cell.y());
    if (button == Qt::RightButton) {
        model_.AddUndoTitle("Change Background Colour");
        model_.AddUndoRecord("Background," + Num(model_.BackgroundColour) + ",");
        model_.BackgroundColour = colour;
        BackgroundBlendPending = false;
    } else {
        model_.AddUndoTitle("Change Foreground Colour");
        model_.AddUndoRecord("Foreground," + Num(model_.ForegroundColour) + ",");
        model_.ForegroundColour = colour;
        ForegroundBlendPending = false;
    }
    services_.UpdateColourSwatches();
}

// ---- Text

void EditorTools::PressText(Qt::MouseButton button, QPoint cell)
{
    QString typed = platform::FromAnsi(TextTemplate.Text);
    if (!platform::Dialogs().InputQuery("Text for Image", "Please Enter the text to be added", typed))
        return;
    const int32_t colour = ButtonColour(button);
    UseColour(button != Qt::RightButton);
    const int32_t id = model_.NextItemNumber;
    const std::string text = platform::ToAnsi(typed);
    model_.DisplayList.push_back(NewEntry(id, DisplayType::Text, "Text '" + text + "' (" + Num(id) + ")"));
    textitem item = TextTemplate;
    item.ItemNumber = id;
    item.Text = text;
    item.Colour = colour;
    item.FontAngle = 0;
    item.StartPoint = cell;
    item.Points.clear();
    model_.TextList.push_back(std::move(item));
    services_.GenerateTextStitches(int(model_.TextList.size()) - 1, id);
    model_.AddUndoTitle("Add Text Object");
    model_.AddUndoRecord("Delete," + Num(id) + ",");
    ++model_.NextItemNumber;
    model_.RebuildIdIndex();
    model_.RefreshDisplayItem(id);
    host_.DrawObjectOnView(DisplayType::Text, id);
}

// ---- Copy, move, rotate, mirror and the linear array

void EditorTools::PressCopyMove(QPoint cell, QPoint view)
{
    host_.ShowPrompt(" Pick 'To' point.");
    host_.StartPromptTimer();
    RubberBandEnd = view;
    MouseDownPoint = cell;
    RubberBandStart = host_.StitchToView(cell.x(), cell.y());
    RubberBandHidden = RubberBandEnd == RubberBandStart;
    if (!RubberBandHidden)
        CopyMoveFeedback();
    Dragging = true;
}

void EditorTools::PressRotate(QPoint cell, QPoint view)
{
    host_.ShowPrompt(" Pick point that defines angle.");
    host_.StartPromptTimer();
    RubberBandEnd = view;
    MouseDownPoint = cell;
    RubberBandStart = host_.StitchToView(cell.x(), cell.y());
    if (RubberBandEnd == RubberBandStart) {
        RubberBandHidden = true;
        RubberBandAngle = 0;
    } else {
        RubberBandAngle = VectorAngleDegrees(RubberBandEnd.x() - RubberBandStart.x(), RubberBandEnd.y() - RubberBandStart.y());
        RotateFeedback();
        RubberBandHidden = false;
    }
    Dragging = true;
}

void EditorTools::PressMirror(QPoint cell, QPoint view)
{
    host_.ShowPrompt(" Pick End Point of Mirror Line.");
    host_.StartPromptTimer();
    RubberBandEnd = view;
    MouseDownPoint = cell;
    RubberBandStart = host_.StitchToView(cell.x(), cell.y());
    RubberBandHidden = RubberBandEnd == RubberBandStart;
    if (!RubberBandHidden)
        MirrorFeedback();
    Dragging = true;
}

void EditorTools::PressLinearArray(QPoint cell, QPoint view)
{
    const int entry = FirstSelectedVisible(model_, DisplayType::Block);
    if (entry < 0)
        return;
    const displaylist block = model_.DisplayList[size_t(entry)];
    if (!RubberBandHidden) {
        LinearArrayFeedback(block);
        RubberBandHidden = true;
    }
    RubberBandEnd = view;
    // The press gives the place of the last copy; the others lie evenly
    // between, each step whole stitches truncated toward zero.
    const int32_t nx = LinearArrayCount.x(), ny = LinearArrayCount.y();
    const int32_t dx = nx >= 2 ? (cell.x() - MouseDownPoint.x()) / (nx - 1) : 0;
    const int32_t dy = ny >= 2 ? (cell.y() - MouseDownPoint.y()) / (ny - 1) : 0;
    const int32_t id = block.ItemNumber;
    model_.AddUndoTitle("Linear Array of Block " + Num(id));
    model_.RecordUndoTitles = false;
    for (int32_t i = 0; i < nx; ++i)
        for (int32_t j = 0; j < ny; ++j) {
            if (i == 0 && j == 0)
                continue;
            const displaylist copy = model_.CopyBlockObject(id, i * dx, j * dy);
            if (copy.ItemNumber < 0)
                continue;
            model_.DisplayList.push_back(copy);
            model_.RefreshDisplayItem(copy.ItemNumber);
        }
    model_.RecordUndoTitles = true;
    if (model_.DeselectAfterOperation) {
        model_.DisplayList[size_t(entry)].Selected = false;
        model_.AddUndoRecord("Select," + Num(id) + ",");
    }
    Dragging = false;
    host_.SetImageCursor("TARGET");
    ToolMode = ToolMode::None;
    model_.RebuildIdIndex();
    host_.RedrawImage();
}

// ---- Changing one selected object

void EditorTools::PressLineEnd(QPoint cell)
{
    int item;
    const int entry = FirstSelectedVisibleObject(model_, DisplayType::Line, item);
    if (entry < 0)
        return;
    lineitem& line = model_.LineList[size_t(item)];
    const int32_t id = line.ItemNumber;
    model_.AddUndoTitle("Edit Line");
    model_.SaveLineContentsForUndo(id);
    if (ToolMode == ToolMode::MoveLineStart)
        line.Start = cell;
    else
        line.End = cell;
    services_.GenerateLineStitches(item, id);
    model_.RefreshDisplayItem(id);
    if (model_.DeselectAfterOperation) {
        model_.AddUndoRecord("Select," + Num(id) + ",");
        model_.DisplayList[size_t(entry)].Selected = false;
    }
    CancelCurrentOperation();
    ReleaseToolButtons();
    host_.RedrawImage();
}

void EditorTools::PressChangeSize(Qt::KeyboardModifiers shift, QPoint cell)
{
    const bool circle = ToolMode == ToolMode::ChangeCircleSize;
    if (shift & Qt::ShiftModifier)
        cell = ConstrainToSquare(cell, MouseDownPoint, model_.BasePicture.Width(), model_.BasePicture.Height());
    if (!RubberBandHidden) {
        DrawRubberBand();
        RubberBandHidden = true;
    }
    Dragging = false;
    int item;
    const int entry = FirstSelectedVisibleObject(model_, circle ? DisplayType::Circle : DisplayType::Rectangle, item);
    if (entry < 0)
        return;
    auto& list = circle ? model_.CircleList : model_.RectangleList;
    stdshapeitem& shape = list[size_t(item)];
    const int32_t id = shape.ItemNumber;
    if (circle) {
        model_.AddUndoTitle("Change Size of Circle");
        model_.SaveCircleContentsForUndo(id);
    } else {
        model_.AddUndoTitle("Change Size of Rectangle");
        model_.SaveRectangleContentsForUndo(id);
    }
    // The pressed stitch is the new far corner: the shape's last column and row.
    shape.Area.Right = cell.x();
    shape.Area.Bottom = cell.y();
    if (circle)
        services_.GenerateCircleStitches(item, id);
    else
        services_.GenerateRectangleStitches(item, id);
    model_.RefreshDisplayItem(id);
    if (model_.DeselectAfterOperation) {
        model_.AddUndoRecord("Select," + Num(id) + ",");
        model_.DisplayList[size_t(entry)].Selected = false;
    }
    CancelCurrentOperation();
    host_.RedrawImage();
}

void EditorTools::PressVertex(QPoint cell, QPoint view)
{
    const bool polyline = ToolMode == ToolMode::MovePolyLinePoints;
    int item;
    if (FirstSelectedVisibleObject(model_, polyline ? DisplayType::PolyLine : DisplayType::FreeForm, item) < 0)
        return;
    const auto& corners = (polyline ? model_.PolyLineList : model_.FreeFormList)[size_t(item)].Corners;
    if (ActiveVertex < 0 || size_t(ActiveVertex) >= corners.size())
        return;
    if (!RubberBandHidden)
        VertexHandles(corners, true, true);
    VertexHandles(corners, false, false);
    RubberBandEnd = view;
    // The corner's neighbours are the fixed ends of the rubber path; the
    // first and the last corner have only one, and follow the pointer.
    if (ActiveVertex > 0) {
        MouseDownPoint = corners[size_t(ActiveVertex) - 1];
        RubberBandStart = host_.StitchToView(MouseDownPoint.x(), MouseDownPoint.y());
    } else {
        MouseDownPoint = cell;
        RubberBandStart = view;
    }
    if (size_t(ActiveVertex) + 1 == corners.size()) {
        NextVertexPoint = cell;
        RubberBandNext = view;
    } else {
        NextVertexPoint = corners[size_t(ActiveVertex) + 1];
        RubberBandNext = host_.StitchToView(NextVertexPoint.x(), NextVertexPoint.y());
    }
    Line(RubberBandStart, RubberBandEnd);
    Line(RubberBandEnd, RubberBandNext);
    RubberBandHidden = false;
    Dragging = true;
}

// ---- Polylines and free-form shapes

void EditorTools::PressPolyLine(Qt::MouseButton button, QPoint cell, QPoint view)
{
    if (!Dragging) {
        Dragging = true;
        StartRubberBand(cell, view);
        const int32_t id = model_.NextItemNumber;
        displaylist entry = NewEntry(id, DisplayType::PolyLine);
        entry.Area = {cell.x(), cell.y(), cell.x(), cell.y()};
        model_.DisplayList.push_back(entry);
        const int32_t colour = ButtonColour(button);
        UseColour(button != Qt::RightButton);
        freeformshapeitem shape;
        shape.ItemNumber = id;
        shape.OutlineColour = colour;
        shape.FillColour = 0;
        shape.LineWidth = model_.CurrentLineWidth;
        shape.Closed = false;
        shape.Filled = false;
        shape.Corners = {cell};
        model_.PolyLineList.push_back(std::move(shape));
        model_.AddUndoTitle("Add Polyline (" + Num(id) + ")");
        model_.AddUndoRecord("Delete," + Num(id) + ",");
        model_.RebuildIdIndex();
        ++model_.NextItemNumber;
        return;
    }
    if (!RubberBandHidden) {
        Line(RubberBandStart, RubberBandEnd);
        RubberBandHidden = true;
    }
    if (model_.PolyLineList.empty())
        return;
    const int index = int(model_.PolyLineList.size()) - 1;
    const int32_t id = model_.PolyLineList.back().ItemNumber;
    model_.AddUndoTitle("Add point to Polyline (" + Num(id) + ")");
    model_.SavePolyLineContentsForUndo(id);
    model_.AddUndoRecord("ElasticBandStart," + Num(MouseDownPoint.x()) + "," + Num(MouseDownPoint.y()) + ",");
    model_.PolyLineList.back().Corners.push_back(cell);
    services_.GeneratePolyLineStitches(index, id);
    model_.RefreshDisplayItem(id);
    host_.DrawObjectOnView(DisplayType::PolyLine, id);
    StartRubberBand(cell, view);
}

void EditorTools::FreeFormPath(const std::vector<QPoint>& path)
{
    if (path.size() >= 2)
        Line(path[0], path[1]);
    if (path.size() == 3)
        Line(path[1], path[2]);
}

void EditorTools::PressFreeForm(QPoint cell, QPoint view)
{
    if (!Dragging) {
        Dragging = true;
        MouseDownPoint = cell;
        RubberBandStart = host_.StitchToView(cell.x(), cell.y());
        RubberBandEnd = view;
        FreeFormRubberBand.clear();
        RubberBandHidden = RubberBandEnd == RubberBandStart;
        if (!RubberBandHidden) {
            FreeFormRubberBand = {RubberBandStart, RubberBandEnd};
            FreeFormPath(FreeFormRubberBand);
        }
        const int32_t id = model_.NextItemNumber;
        displaylist entry = NewEntry(id, DisplayType::FreeForm);
        entry.Area = {cell.x(), cell.y(), cell.x(), cell.y()};
        model_.DisplayList.push_back(entry);
        // Both colours go into the shape, so both pending blends are honoured.
        UseColour(true);
        UseColour(false);
        freeformshapeitem shape;
        shape.ItemNumber = id;
        shape.OutlineColour = model_.ForegroundColour;
        shape.FillColour = model_.BackgroundColour;
        shape.LineWidth = model_.CurrentLineWidth;
        shape.Closed = true;
        shape.Filled = model_.FillShapes;
        shape.Corners = {cell};
        model_.FreeFormList.push_back(std::move(shape));
        model_.AddUndoTitle("Add Free Form Shape (" + Num(id) + ")");
        model_.AddUndoRecord("Delete," + Num(id) + ",");
        model_.RebuildIdIndex();
        ++model_.NextItemNumber;
        return;
    }
    if (!RubberBandHidden) {
        FreeFormPath(FreeFormRubberBand);
        RubberBandHidden = true;
    }
    if (model_.FreeFormList.empty())
        return;
    const int index = int(model_.FreeFormList.size()) - 1;
    freeformshapeitem& shape = model_.FreeFormList.back();
    // A press on the first corner closes the shape.
    if (!shape.Corners.empty() && cell == shape.Corners.front()) {
        CancelCurrentOperation();
        return;
    }
    const int32_t id = shape.ItemNumber;
    model_.AddUndoTitle("Add point to Free Form Shape (" + Num(id) + ")");
    model_.SaveFreeFormContentsForUndo(id);
    model_.AddUndoRecord("ElasticBandStart," + Num(MouseDownPoint.x()) + "," + Num(MouseDownPoint.y()) + ",");
    shape.Corners.push_back(cell);
    const QPoint first = shape.Corners.front();
    services_.GenerateFreeFormStitches(index, id);
    model_.RefreshDisplayItem(id);
    host_.RedrawImage();
    MouseDownPoint = cell;
    RubberBandStart = host_.StitchToView(cell.x(), cell.y());
    RubberBandEnd = view;
    const QPoint firstView = host_.StitchToView(first.x(), first.y());
    FreeFormRubberBand.clear();
    RubberBandHidden = RubberBandEnd == RubberBandStart && RubberBandStart == firstView;
    if (!RubberBandHidden) {
        FreeFormRubberBand = {RubberBandStart, RubberBandEnd, firstView};
        FreeFormPath(FreeFormRubberBand);
    }
}

// ---- Blocks

void EditorTools::EditBlockAt(bool paint, bool remove, QPoint cell)
{
    int item;
    if (FirstSelectedVisibleObject(model_, DisplayType::Block, item) < 0)
        return;
    blockitem& block = model_.BlockList[size_t(item)];
    // The edit view shows the block untransformed: stitches are found by their source cell.
    const auto hit = std::find_if(block.Points.begin(), block.Points.end(), [cell](const transpixel& p) {
        return p.OriginalX == cell.x() && p.OriginalY == cell.y();
    });
    if (paint) {
        if (hit != block.Points.end()) {
            hit->Colour = model_.ForegroundColour;
            hit->Transparent = false;
        } else {
            block.Points.push_back({cell.x(), cell.y(), cell.x(), cell.y(), model_.ForegroundColour, false});
            services_.ApplyBlockTransform(item, block.ItemNumber);
        }
    } else if (remove && hit != block.Points.end()) {
        block.Points.erase(hit);
    }
}

void EditorTools::PressPasteBlock(QPoint cell)
{
    ToolMode = ToolMode::None;
    host_.SetImageCursor("TARGET");
    if (!PastePending(model_))
        return;
    if (!RubberBandHidden) {
        const arearect v = host_.StitchRectToView(model_.DisplayList.back().Area);
        host_.DrawFocusRect({RubberBandEnd.x(), RubberBandEnd.y(), RubberBandEnd.x() + v.Right - v.Left,
                             RubberBandEnd.y() + v.Bottom - v.Top});
        RubberBandHidden = true;
    }
    displaylist& entry = model_.DisplayList.back();
    entry.Visible = true;
    const int32_t id = entry.ItemNumber;
    // The paste's own undo step deletes the block wherever it ends up, so the move logs nothing.
    model_.RebuildIdIndex();
    model_.UndoInProgress = true;
    model_.MoveBlockObject(id, cell.x(), cell.y());
    model_.UndoInProgress = false;
    if (model_.DeselectAfterOperation)
        model_.DisplayList.back().Selected = false;
    host_.RedrawImage();
}

void EditorTools::PressLibraryBlock(QPoint cell, QPoint view)
{
    const BlockLibraryStore& library = host_.BlockLibrary();
    const int found = library.Find(CurrentLibraryBlock);
    if (found < 0)
        return;
    const blockitem& source = library.BlockLibrary[size_t(found)].Block;
    const arearect outline = host_.StitchRectToView(source.Area);
    const auto drawOutline = [&] {
        host_.DrawFocusRect({RubberBandEnd.x(), RubberBandEnd.y(), RubberBandEnd.x() + outline.Right - outline.Left,
                             RubberBandEnd.y() + outline.Bottom - outline.Top});
    };
    if (!RubberBandHidden) {
        drawOutline();
        RubberBandHidden = true;
    }
    const arearect area{source.Area.Left + cell.x(), source.Area.Top + cell.y(), source.Area.Right + cell.x(),
                        source.Area.Bottom + cell.y()};
    const int32_t id = model_.NextItemNumber;
    displaylist entry = NewEntry(id, DisplayType::Block, "Block (" + Num(id) + ")");
    entry.Area = area;
    model_.DisplayList.push_back(entry);
    blockitem block;
    block.ItemNumber = id;
    // The first copy of a run is the master that the later copies follow.
    if (LibraryLinkMaster == -1) {
        block.Linked = false;
        block.LinkedBlock = -1;
        if (LinkLibraryBlocks)
            LibraryLinkMaster = id;
    } else {
        block.Linked = true;
        block.LinkedBlock = LibraryLinkMaster;
    }
    block.Area = area;
    block.RotationCentre = QPoint(area.Left, area.Top);
    block.Angle = 0;
    block.MirrorCentre = block.RotationCentre;
    block.Axis = 2;
    block.delta = QPoint(0, 0);
    block.Points.reserve(source.Points.size());
    for (const transpixel& p : source.Points) {
        const int32_t x = p.X + cell.x(), y = p.Y + cell.y();
        block.Points.push_back({x, y, x, y, p.Colour, false});
    }
    model_.BlockList.push_back(std::move(block));
    model_.AddUndoTitle("Add Block " + Num(id) + " from Library");
    model_.AddUndoRecord("Delete," + Num(id) + ",");
    ++model_.NextItemNumber;
    model_.RebuildIdIndex();
    model_.RefreshDisplayItem(id);
    host_.DrawObjectOnView(DisplayType::Block, id);
    host_.DrawBlockLinks();
    RubberBandEnd = view;
    drawOutline();
    RubberBandHidden = false;
}

// ---- Colours taken from the picture

void EditorTools::PressReplaceColour(QPoint cell)
{
    const platform::Bitmap composed = ComposeAtStitchScale(ShowBackgroundImage);
    if (!OnPicture(composed, cell))
        return;
    const int32_t colour = composed.Pixel(cell.x(), cell.y());
    if (ToolMode == ToolMode::ReplaceColour) {
        host_.SetReplaceFromColour(colour);
        ToolMode = ToolMode::PickReplacementColour;
        host_.ShowPrompt(" Select Replacement Colour.");
        return;
    }
    host_.MakeReplacementPencilObject(colour);
    ToolMode = ToolMode::None;
    host_.SetImageCursor("TARGET");
}

void EditorTools::PressPickColour(Qt::MouseButton button, QPoint cell)
{
    const platform::Bitmap composed = ComposeAtStitchScale(true);
    // Beyond the last column or row there is no colour to take.
    if (!OnPicture(composed, cell))
        return;
    const int32_t picked = composed.Pixel(cell.x(), cell.y());
    if (ToolMode == ToolMode::PickFloodFillColour) {
        model_.SetSelectedFloodFillColour(picked);
    } else if (const PickColourMode* mode = PickColourModeOf(ToolMode)) {
        if (mode->Refusal && host_.UseBlends() && !host_.IsStandardColour(picked)) {
            host_.ShowPrompt(mode->Refusal);
            host_.StartPromptTimer();
            return;
        }
        const bool outline = button != Qt::RightButton;
        model_.AddUndoTitle(mode->Title);
        model_.RecordUndoTitles = false;
        for (size_t i = 0; i < model_.DisplayList.size(); ++i) {
            const displaylist& e = model_.DisplayList[i];
            if (!e.Selected || !e.Visible || e.DisplayType != mode->Kind)
                continue;
            const int32_t id = e.ItemNumber;
            const int p = model_.FindObject(mode->Kind, id);
            switch (mode->Kind) {
            case DisplayType::Text: model_.SetTextColour(id, picked); break;
            case DisplayType::Line: model_.SetLineColour(id, picked); break;
            case DisplayType::PencilObject: model_.SetPointColour(id, picked); break;
            case DisplayType::PolyLine: model_.SetPolyLineColour(id, picked); break;
            case DisplayType::BackStitch: model_.SetBackStitchColour(id, picked); break;
            case DisplayType::SpecialityStitch: model_.SetSpecialityStitchColour(id, picked); break;
            case DisplayType::Rectangle:
            case DisplayType::Circle:
                if (p >= 0) {
                    const stdshapeitem& s = (mode->Kind == DisplayType::Rectangle ? model_.RectangleList
                                                                                   : model_.CircleList)[size_t(p)];
                    const int32_t newOutline = outline ? picked : s.OutlineColour;
                    const int32_t newFill = outline ? s.FillColour : picked;
                    if (mode->Kind == DisplayType::Rectangle)
                        model_.SetRectangleColour(id, newOutline, newFill);
                    else
                        model_.SetCircleColour(id, newOutline, newFill);
                }
                break;
            case DisplayType::FreeForm:
                if (p >= 0) {
                    const freeformshapeitem& s = model_.FreeFormList[size_t(p)];
                    model_.SetFreeFormColour(id, outline ? picked : s.OutlineColour, outline ? s.FillColour : picked);
                }
                break;
            default: break;
            }
            if (model_.DeselectAfterOperation) {
                model_.AddUndoRecord("Select," + Num(id) + ",");
                model_.DisplayList[i].Selected = false;
            }
        }
        model_.RecordUndoTitles = true;
        host_.RedrawImage();
    }
    ToolMode = ToolMode::None;
    host_.SetImageCursor("TARGET");
}

// ---- Back stitches and speciality stitches

void EditorTools::PressBackStitch(QPoint view)
{
    // The press between the clicks of continuous drawing is ignored.
    if (Dragging)
        return;
    if (!RubberBandHidden) {
        BackStitchCross(false);
        RubberBandHidden = true;
    }
    RubberBandEnd = view;
    MouseDownPointF = SnapToGrid(host_.ViewToStitchF(view.x(), view.y()), host_.SnapInterval());
    MouseDownPoint = QPoint(int32_t(std::trunc(MouseDownPointF.x())), int32_t(std::trunc(MouseDownPointF.y())));
    RubberBandStart = host_.StitchToViewF(MouseDownPointF.x(), MouseDownPointF.y());
    RubberBandHidden = RubberBandEnd == RubberBandStart;
    if (!RubberBandHidden)
        BackStitchCross(true);
    Dragging = true;
}

void EditorTools::PressBackStitchEnd(Qt::KeyboardModifiers shift, QPoint view)
{
    int item;
    const int entry = FirstSelectedVisibleObject(model_, DisplayType::BackStitch, item);
    if (entry < 0)
        return;
    const int32_t id = model_.BackStitches[size_t(item)].ItemNumber;
    model_.AddUndoTitle("Edit Back Stitch");
    model_.SaveBackStitchContentsForUndo(id);
    if (model_.DeselectAfterOperation) {
        model_.AddUndoRecord("Select," + Num(id) + ",");
        model_.DisplayList[size_t(entry)].Selected = false;
    }
    QPointF p = host_.ViewToStitchF(view.x(), view.y());
    if (shift & Qt::ShiftModifier)
        p = ConstrainToStitchLine(p, MouseDownPointF);
    // Ends always go on quarter stitches, whatever the snap interval.
    const float x = float(RoundToQuarter(p.x())), y = float(RoundToQuarter(p.y()));
    BackStitchData& stitch = model_.BackStitches[size_t(item)];
    if (ToolMode == ToolMode::MoveBackStitchStart) {
        stitch.StartX = x;
        stitch.StartY = y;
    } else {
        stitch.EndX = x;
        stitch.EndY = y;
    }
    model_.RefreshDisplayItem(id);
    CancelCurrentOperation();
    ReleaseToolButtons();
    host_.RedrawImage();
}

const librarydata* EditorTools::CurrentStitchItem() const
{
    return CurrentLibraryStitch < 0 ? nullptr : host_.StitchLibrary().Item(CurrentLibraryStitch);
}

void EditorTools::PressSpecialityStitch(Qt::MouseButton button, QPoint cell)
{
    if (!RubberBandHidden) {
        host_.DrawFocusRect({RubberBandEnd.x(), RubberBandEnd.y(), RubberBandStart.x(), RubberBandStart.y()});
        RubberBandHidden = true;
    }
    const librarydata* item = CurrentStitchItem();
    const bool foreground = button != Qt::RightButton;
    if (foreground ? ForegroundBlendPending : BackgroundBlendPending) {
        host_.ShowPrompt(" Blended Colours cannot be used in Speciality Stitches");
        host_.StartPromptTimer();
        return;
    }
    if (!item)
        return;
    const int32_t colour = foreground ? model_.ForegroundColour : model_.BackgroundColour;
    const int32_t id = model_.NextItemNumber;
    model_.AddUndoTitle("Add Speciality Stitch '" + item->Name + "'");
    model_.AddUndoRecord("Delete," + Num(id) + ",");
    model_.DisplayList.push_back(NewEntry(id, DisplayType::SpecialityStitch, item->Name + " (" + Num(id) + ")"));
    const bool defaultsAvailable = host_.StitchLibrary().DefaultStitchColoursAvailable();
    libraryreference placed;
    placed.ItemNumber = id;
    placed.LibraryNumber = CurrentLibraryStitch;
    placed.Area = {cell.x(), cell.y(), cell.x() + int32_t(std::trunc(item->Area.Right + 0.9)),
                   cell.y() + int32_t(std::trunc(item->Area.Bottom + 0.9))};
    placed.UseOwnColour = defaultsAvailable && UseDefaultStitchColours ? 0 : 1;
    placed.OwnColour = colour;
    model_.LibraryReferences.push_back(placed);
    ++model_.NextItemNumber;
    model_.RebuildIdIndex();
    model_.RefreshDisplayItem(id);
    host_.DrawObjectOnView(DisplayType::SpecialityStitch, id);
    MoveSpecialityStitch(cell);
}

// ---- Auto-outline

void EditorTools::PressAutoOutline(Qt::MouseButton button, QPoint cell)
{
    const bool foreground = button != Qt::RightButton;
    const int32_t colour = foreground ? model_.ForegroundColour : model_.BackgroundColour;
    UseColour(foreground);
    std::vector<BackStitchData> segments = TraceColourArea(ComposeAtStitchScale(true), cell, FillDiagonals);
    if (segments.empty())
        return;
    const int32_t first = model_.NextItemNumber;
    if (int64_t(first) + int64_t(segments.size()) > LargestItemNumber) {
        host_.ShowPrompt(" The area is too large to outline.");
        host_.StartPromptTimer();
        return;
    }
    for (size_t i = 0; i < segments.size(); ++i) {
        BackStitchData& s = segments[i];
        s.ItemNumber = first + int32_t(i);
        s.Colour = colour;
        s.NumberOfThreads = model_.CurrentLineWidth;
        s.ThreadIndex = 0;
    }
    model_.NextItemNumber += int32_t(segments.size());
    model_.AddUndoTitle("Auto Outline Colour Area");
    model_.BackStitches.reserve(model_.BackStitches.size() + segments.size());
    model_.DisplayList.reserve(model_.DisplayList.size() + segments.size());
    for (const BackStitchData& s : segments) {
        model_.BackStitches.push_back(s);
        displaylist entry = NewEntry(s.ItemNumber, DisplayType::BackStitch, "Outline BackStitch " + Num(s.ItemNumber));
        entry.Area = BackStitchBox(s);
        model_.DisplayList.push_back(std::move(entry));
        model_.AddUndoRecord("Delete," + Num(s.ItemNumber) + ",");
    }
    model_.RebuildIdIndex();
    host_.RedrawImage();
}
