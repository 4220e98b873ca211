// The menu commands on the selection and on the tool settings: selection,
// visibility and deletion, display order, line width, fill and font, block
// turns and mirror copies, back-stitch commands, and the rasterisation
// settings.
#include "editor/tools/DisplayOrderCommands.h"
#include "editor/tools/EditBackStitchForm.h"
#include "editor/tools/EditorTools.h"
#include "editor/tools/SelectionCommands.h"
#include "editor/tools/SelectionQueries.h"
#include "editor/tools/ToolRecords.h"
#include "editor/model/EditorModel.h"
#include "editor/model/EditorServices.h"
#include "platform/Ansi.h"
#include "platform/AppFolder.h"
#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "platform/Numbers.h"
#include "platform/Shell.h"
#include "threads/ColourMaths.h"
#include <QLineEdit>
#include <algorithm>
#include <cmath>

using toolrecords::Num;

namespace {

// Deselects an entry the command changed, logging its re-selection.
void DeselectChanged(EditorModel& model, displaylist& entry)
{
    // With the setting off the selection stays, so a second command can work on the same objects,
    // and nothing is logged.
    if (!model.DeselectAfterOperation)
        return;
    model.AddUndoRecord("Select," + Num(entry.ItemNumber) + ",");
    entry.Selected = false;
}

// Calls f(entry, item position) for every selected visible entry of `kind`
// whose object the identifier index finds.
template <class F> void ForSelectedObjects(EditorModel& model, int32_t kind, F&& f)
{
    // The size is read again on each pass, and f gets a reference into DisplayList itself. An f
    // that adds or removes entries could leave that reference dangling.
    for (size_t i = 0; i < model.DisplayList.size(); ++i) {
        displaylist& e = model.DisplayList[i];
        if (!e.Selected || !e.Visible || e.DisplayType != kind)
            continue;
        // FindObject turns the item number into a position in the list of that kind, such as
        // LineList. A negative result means the index knows no such object, and the entry is
        // passed over.
        const int item = model.FindObject(kind, e.ItemNumber);
        if (item >= 0)
            f(model.DisplayList[i], item);
    }
}

// Text heights are kept as negative character heights in pixels; the font
// dialog speaks of em heights and point sizes.
platform::FontSpec TextFont(const textitem& text)
{
    platform::FontSpec font;
    font.Name = platform::FromAnsi(text.FontName);
    font.Height = std::abs(text.TextHeight);
    // A point is 1/72 inch and the pixels are counted at 96 to the inch: a stored height of -16
    // gives 16 * 72 / 96 = 12 points. The lower bound keeps a height of 0 from giving size 0.
    font.Size = std::max(1, int(std::lround(std::abs(text.TextHeight) * 72.0 / 96.0)));
    font.Bold = text.Bold;
    font.Italic = text.Italic;
    font.Underline = text.Underlined;
    font.StrikeOut = text.Strikeout;
    return font;
}

// Goes back from the dialog's font to the stored form. A height that is set wins and is negated,
// so 16 becomes -16; with height 0 the point size is converted at 96 pixels to the inch instead.
int32_t TextHeightOf(const platform::FontSpec& font)
{
    return -(font.Height != 0 ? font.Height : platform::PointsToPixels(font.Size, 96));
}

} // namespace

// ---- Selection, visibility and deletion

void EditorTools::ActivateSelectTool()
{
    // CancelCurrentOperation picks the tool to cancel from ToolMode, so it has to run while
    // ToolMode still names the tool in use.
    CancelCurrentOperation();
    ReleaseToolButtons();
    // The button goes down after ReleaseToolButtons, which would otherwise let it up again, and
    // before ToolButtonClick, the same order as in SelectTool1Click.
    host_.SetToolButtonDown(ToolButton::Select, true);
    ToolButtonClick(ToolButton::Select);
}

// The Select tool is made current before the records are written: cancelling
// an object edit takes back the last undo step, which must be the edit's.
void EditorTools::SelectObjectsClick(int32_t kind, bool viewMenu)
{
    ActivateSelectTool();
    // The last argument is true just for kind 0 chosen from the view menu; for another kind
    // viewMenu makes no difference.
    SelectObjects(model_, kind, viewMenu && kind == 0);
    host_.RedrawImage();
}

void EditorTools::DeselectObjectsClick(int32_t kind)
{
    // The same order as in SelectObjectsClick, for the same reason: a cancelled edit must find its
    // own undo step last.
    ActivateSelectTool();
    DeselectObjects(model_, kind);
    host_.RedrawImage();
}

void EditorTools::InvertSelection1Click()
{
    ActivateSelectTool();
    InvertSelection(model_);
    host_.RedrawImage();
}

void EditorTools::ShowObjectsClick(int32_t kind)
{
    // Showing and hiding go straight to the model without ActivateSelectTool, so the tool in use
    // and an operation in progress are left alone.
    ShowObjects(model_, kind);
    host_.RedrawImage();
}

void EditorTools::HideObjectsClick(int32_t kind)
{
    HideObjects(model_, kind);
    host_.RedrawImage();
}

void EditorTools::SelectedItems1Click()
{
    HideSelectedObjects(model_);
    host_.RedrawImage();
}

void EditorTools::DeleteSelectedClick()
{
    // With nothing selected the command ends here, without a redraw.
    if (!AnyObjectSelected(model_))
        return;
    DeleteSelectedItems(model_);
    host_.RedrawImage();
}

void EditorTools::SelectTool1Click()
{
    // The button state is flipped by hand first, because the menu choice did not press the button;
    // ToolButtonClick then runs with the state already changed. A second choice lets the button up
    // again.
    host_.SetToolButtonDown(ToolButton::Select, !host_.IsToolButtonDown(ToolButton::Select));
    ToolButtonClick(ToolButton::Select);
}

void EditorTools::ShowBackgroundClick()
{
    ShowBackgroundImage = !ShowBackgroundImage;
    host_.RedrawImage();
}

// ---- Display order

void EditorTools::BringtoFront1Click()
{
    // The four display order commands change the model and redraw. None of them cancels the
    // operation in progress.
    BringToFront(model_);
    host_.RedrawImage();
}

void EditorTools::ForwardOne1Click()
{
    ForwardOne(model_);
    host_.RedrawImage();
}

void EditorTools::BackOne1Click()
{
    BackOne(model_);
    host_.RedrawImage();
}

void EditorTools::SendtoBack1Click()
{
    SendToBack(model_);
    host_.RedrawImage();
}

// ---- Tool options

void EditorTools::LineWidth1ButtonClick(int32_t width, bool fromMenu)
{
    model_.AddUndoTitle("Change Line Width");
    // The record carries the old width, so it has to be written before CurrentLineWidth is
    // overwritten. This width is a tool setting; objects already drawn are changed by
    // ChangeLineWidthClick.
    model_.AddUndoRecord("LineWidth," + Num(model_.CurrentLineWidth) + ",");
    model_.CurrentLineWidth = width;
    StartNewObject = false;
    // The width buttons are set here for a menu choice alone, while ShowLineWidth is told of the
    // new width either way.
    if (fromMenu)
        host_.SetLineWidthButtons(width);
    services_.ShowLineWidth(width);
}

void EditorTools::FontButtonClick()
{
    // The text's height is chosen in the editor's own height box.
    platform::FontSpec font = TextFont(TextTemplate);
    // Dismissing the dialog leaves TextTemplate as it was. The choice goes into the template and
    // not into a text already placed, which is the work of ChangeFont1Click.
    if (!platform::Dialogs().PickFont(font, platform::FontSizeChoice::SetElsewhere))
        return;
    // Name and styles are taken over but not the height, which FontHeightComboBoxChange keeps in
    // the template.
    TextTemplate.FontName = platform::ToAnsi(font.Name);
    TextTemplate.Bold = font.Bold;
    TextTemplate.Italic = font.Italic;
    TextTemplate.Underlined = font.Underline;
    TextTemplate.Strikeout = font.StrikeOut;
}

void EditorTools::FontHeightComboBoxChange(const QString& text)
{
    // Stored negative like other text heights: a typed 20 becomes -20. Text that is no number
    // counts as 12.
    TextTemplate.TextHeight = -platform::StrToIntDef(text.toStdString(), 12);
}

void EditorTools::DeselectafterOperation1Click()
{
    // Read by DeselectChanged at the time of each change, so the new setting holds from the next
    // command on.
    model_.DeselectAfterOperation = !model_.DeselectAfterOperation;
}

void EditorTools::FloodFillFillDiagonalstoo1Click()
{
    FillDiagonals = !FillDiagonals;
}

QString EditorTools::LineButtonHint() const
{
    // The hint is asked for this fixed mode, whatever tool is in use. ToolFor must have a tool for
    // the mode, since its result is used directly; the same holds for the two hints below.
    return ToolFor(ToolMode::Line)->Hint(ToolMode::Line);
}

QString EditorTools::RectangleButtonHint() const
{
    return ToolFor(ToolMode::Rectangle)->Hint(ToolMode::Rectangle);
}

QString EditorTools::CircleButtonHint() const
{
    return ToolFor(ToolMode::Circle)->Hint(ToolMode::Circle);
}

// ---- Line width, fill and font of selected objects

void EditorTools::ChangeLineWidthClick(int32_t kind, int32_t width)
{
    const char* title = nullptr;
    switch (kind) {
    case DisplayType::Line: title = "Change Line Widths of Selected Line(s)"; break;
    case DisplayType::PolyLine: title = "Change Line Widths of Selected Polyline(s)"; break;
    case DisplayType::Rectangle: title = "Change Line Widths of Selected Rectangle(s)"; break;
    case DisplayType::Circle: title = "Change Line Widths of Selected Circle(s)"; break;
    case DisplayType::FreeForm: title = "Change Line Widths of Selected Free-Form Shape(s)"; break;
    // Another kind leaves here, before the operation in progress is cancelled or an undo title is
    // written.
    default: return;
    }
    model_.RebuildIdIndex();
    // Cancelling comes before the undo title. An object edit that is cancelled takes back the last
    // undo step, and that must not be the step opened here.
    CancelCurrentOperation();
    model_.AddUndoTitle(title);
    // Off while the objects are changed, so that calls made in the loop add no titles of their own
    // and the whole selection stays one undo step. Nothing may return before it is switched on
    // again below.
    model_.RecordUndoTitles = false;
    ForSelectedObjects(model_, kind, [&](displaylist& e, int item) {
        const int32_t id = e.ItemNumber;
        switch (kind) {
        case DisplayType::Line:
            // In each case the old contents are saved first, then the width is written, then the
            // stitches are generated from it. Saving later would make undo bring back the new
            // width.
            model_.SaveLineContentsForUndo(id);
            model_.LineList[size_t(item)].LineWidth = width;
            services_.GenerateLineStitches(item, id);
            break;
        case DisplayType::PolyLine:
            model_.SavePolyLineContentsForUndo(id);
            model_.PolyLineList[size_t(item)].LineWidth = width;
            services_.GeneratePolyLineStitches(item, id);
            break;
        case DisplayType::Rectangle:
            model_.SaveRectangleContentsForUndo(id);
            model_.RectangleList[size_t(item)].OutlineWidth = width;
            services_.GenerateRectangleStitches(item, id);
            break;
        case DisplayType::Circle:
            model_.SaveCircleContentsForUndo(id);
            model_.CircleList[size_t(item)].OutlineWidth = width;
            services_.GenerateCircleStitches(item, id);
            break;
        // This can only be a free-form shape, because the first switch has turned away the kinds
        // not listed. A kind added there needs its own case here.
        default:
            model_.SaveFreeFormContentsForUndo(id);
            model_.FreeFormList[size_t(item)].LineWidth = width;
            services_.GenerateFreeFormStitches(item, id);
            break;
        }
        // The entry is refreshed after the stitches have been generated for the new width, so that
        // it does not describe the old ones.
        model_.RefreshDisplayItem(id);
        DeselectChanged(model_, e);
    });
    model_.RecordUndoTitles = true;
    ResetAfterCommand();
}

// Common ending of ChangeLineWidthClick and Uses1Thread1Click: no new object is pending, the tool
// buttons are up and the picture is redrawn, so those callers need no redraw of their own.
void EditorTools::ResetAfterCommand()
{
    host_.SetImageCursor("TARGET");
    StartNewObject = false;
    ReleaseToolButtons();
    host_.RedrawImage();
}

void EditorTools::FilledClick(int32_t kind, bool filled)
{
    const char* word = nullptr;
    switch (kind) {
    case DisplayType::Rectangle: word = "Rectangles"; break;
    case DisplayType::Circle: word = "Ellipses/Circles"; break;
    case DisplayType::FreeForm: word = "Free-Form Shapes"; break;
    default: return;
    }
    model_.RebuildIdIndex();
    // The title is written before the shapes are looked at, so it is there even if all selected
    // shapes already have the wanted fill.
    model_.AddUndoTitle(std::string(filled ? "Solid Fill in Selected " : "Clear Fill in Selected ") + word);
    ForSelectedObjects(model_, kind, [&](displaylist& e, int item) {
        const int32_t id = e.ItemNumber;
        if (kind == DisplayType::FreeForm) {
            freeformshapeitem& shape = model_.FreeFormList[size_t(item)];
            // A shape that already has this fill is neither saved nor regenerated, and it stays
            // selected. The return leaves just the lambda; the loop goes on with the next entry.
            if (shape.Filled == filled)
                return;
            model_.SaveFreeFormContentsForUndo(id);
            shape.Filled = filled;
            services_.GenerateFreeFormStitches(item, id);
        } else {
            // Rectangles and circles share one item type, so a single reference serves both. It
            // points into the model's list, and setting Filled through it changes the object
            // itself.
            stdshapeitem& shape = (kind == DisplayType::Rectangle ? model_.RectangleList : model_.CircleList)[size_t(item)];
            if (shape.Filled == filled)
                return;
            // Saving and generating differ by kind although the item type is the same. The save
            // must come before Filled is set, or undo would restore the new state.
            if (kind == DisplayType::Rectangle) {
                model_.SaveRectangleContentsForUndo(id);
                shape.Filled = filled;
                services_.GenerateRectangleStitches(item, id);
            } else {
                model_.SaveCircleContentsForUndo(id);
                shape.Filled = filled;
                services_.GenerateCircleStitches(item, id);
            }
        }
        model_.RefreshDisplayItem(id);
        DeselectChanged(model_, e);
    });
    host_.RedrawImage();
}

void EditorTools::ChangeFont1Click()
{
    ReleaseToolButtons();
    int item;
    // Works on one text, the first selected visible one, even if several are selected. The call
    // yields both the display entry and, in item, the position in TextList.
    const int entry = FirstSelectedVisibleObject(model_, DisplayType::Text, item);
    if (entry < 0)
        return;
    platform::FontSpec font = TextFont(model_.TextList[size_t(item)]);
    if (!platform::Dialogs().PickFont(font))
        return;
    // Undo steps start after the dialog has been accepted, so dismissing it leaves no empty step
    // behind.
    const int32_t id = model_.DisplayList[size_t(entry)].ItemNumber;
    model_.AddUndoTitle("Change Text Font");
    model_.SaveTextContentsForUndo(id);
    DeselectChanged(model_, model_.DisplayList[size_t(entry)]);
    textitem& text = model_.TextList[size_t(item)];
    text.FontName = platform::ToAnsi(font.Name);
    // Converted back to the negative pixel form that TextFont started from.
    text.TextHeight = TextHeightOf(font);
    services_.GenerateTextStitches(item, id);
    model_.RefreshDisplayItem(id);
    host_.RedrawImage();
}

void EditorTools::FillShapeButtonClick()
{
    model_.SetShapeFill(!model_.FillShapes);
}

// ---- Blocks

void EditorTools::RotateBlock90Click(int32_t tenths)
{
    int item;
    const int entry = FirstSelectedVisibleObject(model_, DisplayType::Block, item);
    if (entry < 0)
        return;
    const displaylist& e = model_.DisplayList[size_t(entry)];
    const int32_t id = e.ItemNumber;
    // The block turns about the middle of its area in whole stitches; the division drops a half,
    // so Left 10 and Right 21 give 15.
    const int32_t cx = (e.Area.Left + e.Area.Right) / 2;
    const int32_t cy = (e.Area.Top + e.Area.Bottom) / 2;
    model_.RecordUndoTitles = false;
    model_.AddUndoTitle("Rotate Block " + Num(id) + ", " + Num(tenths / 10) + " Degrees Anticlockwise");
    // A mirrored picture turns the other way round.
    int32_t angle = tenths;
    // Angles are in tenths of a degree. Adding a half turn reverses a quarter turn: 900 becomes
    // 2700, which is the same as -900, and 2700 becomes 4500, a full turn plus 900. A half turn
    // ends alike in both directions and needs no change. The title keeps the angle that was asked
    // for.
    if (model_.BlockList[size_t(item)].Axis != 2 && angle != 1800)
        angle += 1800;
    model_.RotateBlockObject(id, angle, cx, cy);
    model_.RecordUndoTitles = true;
    host_.RedrawImage();
}

void EditorTools::MirrorBlockClick(BlockEdge edge)
{
    const int entry = FirstSelectedVisible(model_, DisplayType::Block);
    if (entry < 0)
        return;
    const int32_t id = model_.DisplayList[size_t(entry)].ItemNumber;
    // Taken by value, because the mirror copy may add an entry to DisplayList and so move the
    // entries already there.
    const arearect a = model_.DisplayList[size_t(entry)].Area;
    struct Edge {
        const char* Suffix;
        int32_t Axis;
        QPoint Point;
    };
    // The rows must stand in the order of the BlockEdge values, as edge is used as the index. Axis
    // 1 goes with the left and right edges, axis 0 with top and bottom.
    const Edge edges[] = {{", About Right Edge", 1, QPoint(a.Right, a.Top)},
                          {", About Bottom Edge", 0, QPoint(a.Left, a.Bottom)},
                          {", About Left Edge", 1, QPoint(a.Left, a.Top)},
                          // Mirrored about the bottom edge, then moved up against the top.
                          {", About Top Edge", 0, QPoint(a.Left, a.Bottom)}};
    const Edge& how = edges[int(edge)];
    model_.RecordUndoTitles = false;
    model_.AddUndoTitle("Copy Mirror Block " + Num(id) + how.Suffix);
    // Growth of the list is the sign that a copy was made; the copy is then its last entry. If the
    // list has not grown, nothing is moved.
    const size_t before = model_.DisplayList.size();
    model_.MirrorCopyBlockObject(id, how.Axis, how.Point.x(), how.Point.y());
    if (model_.DisplayList.size() > before) {
        const displaylist& copy = model_.DisplayList.back();
        QPoint shift;
        switch (edge) {
        // Each shift lays the near edge of the copy on the chosen edge of the source: with the
        // source's Right at 50 and the copy's Left at 48 the copy moves 2 to the right.
        case BlockEdge::Right: shift = QPoint(a.Right - copy.Area.Left, 0); break;
        case BlockEdge::Bottom: shift = QPoint(0, a.Bottom - copy.Area.Top); break;
        case BlockEdge::Left: shift = QPoint(a.Left - copy.Area.Right, 0); break;
        // The copy still lies below the source here. With a source from 10 to 30 and a copy from
        // 30 to 50 the shift is 10 - 50 = -40, and the copy ends up from -10 to 10.
        case BlockEdge::Top: shift = QPoint(0, a.Top - copy.Area.Bottom); break;
        }
        if (!shift.isNull()) {
            // Undoing the copy removes it wherever it stands: the move logs nothing.
            const int32_t copyId = copy.ItemNumber;
            // Set around this one move and cleared straight after it; left on, it would keep later
            // changes out of the undo log as well.
            model_.UndoInProgress = true;
            model_.MoveBlockObject(copyId, shift.x(), shift.y());
            model_.UndoInProgress = false;
        }
    }
    model_.RecordUndoTitles = true;
    host_.RedrawImage();
}

// ---- Back stitches

void EditorTools::Uses1Thread1Click(int32_t threads)
{
    model_.RebuildIdIndex();
    CancelCurrentOperation();
    model_.AddUndoTitle("Change Number of threads in Selected Back Stitch(es)");
    model_.RecordUndoTitles = false;
    ForSelectedObjects(model_, DisplayType::BackStitch, [&](displaylist& e, int item) {
        model_.SaveBackStitchContentsForUndo(e.ItemNumber);
        // The ends stay where they are, so the display entry is not refreshed; ResetAfterCommand
        // redraws the picture with the new thread count.
        model_.BackStitches[size_t(item)].NumberOfThreads = threads;
        DeselectChanged(model_, e);
    });
    model_.RecordUndoTitles = true;
    ResetAfterCommand();
}

void EditorTools::MoveBackStitchEndPointClick(int32_t tag)
{
    int item;
    if (FirstSelectedVisibleObject(model_, DisplayType::BackStitch, item) < 0)
        return;
    // The item number is kept across the cancel, which may undo an edit and so change positions in
    // the list. The stitch is then looked up again by that number.
    const int32_t id = model_.BackStitches[size_t(item)].ItemNumber;
    CancelCurrentOperation();
    item = model_.FindObject(DisplayType::BackStitch, id);
    // Without the stitch, or with a tag that is neither of the two end modes, no tool is left
    // active.
    if (item < 0 || (tag != ToolMode::MoveBackStitchStart && tag != ToolMode::MoveBackStitchEnd)) {
        ToolMode = ToolMode::None;
        return;
    }
    ToolMode = tag;
    // The end that stays is the anchor of the rubber line.
    const BackStitchData& s = model_.BackStitches[size_t(item)];
    MouseDownPointF = tag == ToolMode::MoveBackStitchStart ? QPointF(s.EndX, s.EndY) : QPointF(s.StartX, s.StartY);
    RubberBandStart = host_.StitchToViewF(MouseDownPointF.x(), MouseDownPointF.y());
    // No line is on the view yet. If this were false, the first HideRubberBand would draw once to
    // remove a line that was never there.
    RubberBandHidden = true;
    Dragging = true;
}

void EditorTools::MoveEndstoWholeNumbers1Click()
{
    model_.AddUndoTitle("Move Ends of Selected Back Stitches to Whole Numbers");
    ForSelectedObjects(model_, DisplayType::BackStitch, [&](displaylist& e, int item) {
        model_.SaveBackStitchContentsForUndo(e.ItemNumber);
        DeselectChanged(model_, e);
        BackStitchData& s = model_.BackStitches[size_t(item)];
        // Adding a quarter before cutting off the fraction sends just the last quarter upwards:
        // 3.75 becomes 4, while 3.5 and 3.25 become 3.
        for (float* v : {&s.StartX, &s.StartY, &s.EndX, &s.EndY})
            *v = std::trunc(*v + 0.25f);
        model_.RefreshDisplayItem(s.ItemNumber);
    });
    host_.RedrawImage();
}

void EditorTools::TypedEntryofEndPoints1Click()
{
    int item;
    const int entry = FirstSelectedVisibleObject(model_, DisplayType::BackStitch, item);
    if (entry < 0)
        return;
    // A copy, so the values offered in the form and the item number do not depend on the list
    // while the dialog is open.
    const BackStitchData stitch = model_.BackStitches[size_t(item)];
    const int32_t id = stitch.ItemNumber;
    TEditBackStitchForm form(host_.DialogOwner());
    form.setWindowTitle(QString::fromStdString("Edit Back Stitch " + Num(id)));
    // The order of the fields here, in values and in typed must stay the same, since one index
    // runs through all three.
    QLineEdit* const edits[] = {form.StartX, form.StartY, form.EndX, form.EndY};
    const float values[] = {stitch.StartX, stitch.StartY, stitch.EndX, stitch.EndY};
    for (int k = 0; k < 4; ++k)
        edits[k]->setText(QString::fromStdString(platform::FloatToStr(values[k])));
    if (platform::ShowModal(form) != platform::mrOk)
        return;
    // Every text is read before anything changes: one that is no number changes nothing.
    double typed[4];
    for (int k = 0; k < 4; ++k) {
        const std::string text = platform::ToAnsi(edits[k]->text());
        if (!platform::TryStrToFloatAny(text, typed[k])) {
            platform::MessageBox(QString::fromStdString("'" + text + "' is not a valid floating point value"), "Error",
                                 platform::MB_OK | platform::MB_ICONERROR);
            return;
        }
    }
    model_.AddUndoTitle("Edit Back Stitch " + Num(id));
    model_.SaveBackStitchContentsForUndo(id);
    DeselectChanged(model_, model_.DisplayList[size_t(entry)]);
    BackStitchData& s = model_.BackStitches[size_t(item)];
    // Typed ends are brought onto quarters of a stitch, so 3.3 is stored as 3.25. The contents
    // were saved for undo above, before the first end is written.
    s.StartX = RoundToMultiple(0.25f, float(typed[0]));
    s.StartY = RoundToMultiple(0.25f, float(typed[1]));
    s.EndX = RoundToMultiple(0.25f, float(typed[2]));
    s.EndY = RoundToMultiple(0.25f, float(typed[3]));
    model_.RefreshDisplayItem(id);
    host_.RedrawImage();
}

void EditorTools::ContinuousBackStitches1Click()
{
    ContinuousBackStitches = !ContinuousBackStitches;
}

// ---- Rasterisation settings and help

void EditorTools::AntiAliasClick(int32_t mode)
{
    model_.AddUndoTitle("Change Anti Aliasing");
    // Mode and sampling go into one record because the lines below may change both. SamplingClick
    // writes the same kind of record, so either command is undone by restoring the pair.
    model_.AddUndoRecord("AntiAlias," + Num(model_.AntiAliasMode) + "," + Num(model_.Sampling) + ",");
    model_.AntiAliasMode = mode;
    // Anti-aliasing needs a sampling value: if it is still 0 it becomes 2, while a value such as 4
    // is kept. Switching to mode 0 leaves the sampling as it is.
    if (mode != 0 && model_.Sampling == 0)
        model_.Sampling = 2;
}

void EditorTools::SamplingClick(int32_t sampling)
{
    model_.AddUndoTitle("Change Subspace Sampling");
    model_.AddUndoRecord("AntiAlias," + Num(model_.AntiAliasMode) + "," + Num(model_.Sampling) + ",");
    model_.Sampling = sampling;
}

void EditorTools::SetColourSpaceDivisions1Click()
{
    QString value = QString::number(ColourDivisions);
    if (!platform::Dialogs().InputQuery("Number of Colour Space Divisions",
                                        "Please Enter the New number of Divisions (2-100)", value))
        return;
    // Text that is no number gives 17; numbers are drawn into the range the prompt states, so 1
    // becomes 2 and 500 becomes 100.
    ColourDivisions = std::clamp(platform::StrToIntDef(value.toStdString(), 17), 2, 100);
}

void EditorTools::ShowBlockLinksClick()
{
    ShowBlockLinks = !ShowBlockLinks;
    host_.RedrawImage();
}

void EditorTools::ImageEditorHelpClick()
{
    // The help file has to lie in the application folder. The part after the double colon names
    // the page inside it, and the part after # the place on that page.
    platform::OpenDocument("mk:@MSITStore:" + platform::ApplicationFolder() + "\\BackStitch.chm::/imageeditor.html#start");
}
