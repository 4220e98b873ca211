#pragma once
// The image editor's tools: the tool mode and the interaction state that the
// tool classes share; the mouse events of the editing view, Escape (cancel)
// and Enter (finish), handed to the class of the current mode's tool family;
// the tool buttons; the object edit modes; and the commands of the editor's
// menus that act on the selection and on the tool settings. It works on the
// editor's model and reaches the window only through ToolHost. The window owns
// one, forwards its mouse, key and menu events to it, and implements the
// model's CancelCurrentOperation and ReleaseToolButtons services by calling it.
#include "editor/tools/EditorTool.h"
#include "editor/tools/ToolHost.h"
#include "editor/tools/ToolMode.h"
#include "common/ChartRecords.h"
#include <QPoint>
#include <QPointF>
#include <Qt>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class EditorModel;
class EditorServices;

class EditorTools {
public:
    EditorTools(EditorModel& model, EditorServices& services, ToolHost& host);
    ~EditorTools();

    // ---- Tool state
    int32_t ToolMode = ToolMode::None;
    bool StartNewObject = false;        // the next pencil or erase press starts a new object
    bool ForegroundBlendPending = false;    // the colour is a blend and blend mode may not be on yet
    bool BackgroundBlendPending = false;

    // ---- Interaction state (stitch cells, the corner grid, view pixels)
    QPoint MouseDownPoint;              // the cell under the press
    QPointF MouseDownPointF;            // the snapped press point of the back-stitch tool
    QPoint RubberBandStart;             // the fixed end of the feedback, view pixels
    QPoint RubberBandEnd;               // the moving end as last drawn
    QPoint RubberBandNext;              // third point of a two-segment feedback; last pan position
    QPoint NextVertexPoint;
    bool RubberBandHidden = true;       // no feedback of the operation is on the view
    bool Dragging = false;
    double RubberBandAngle = 0;         // degrees at which the rotation feedback was drawn
    int32_t ActiveVertex = -1;
    std::vector<QPoint> FreeFormRubberBand;   // last vertex, pointer, first vertex
    // The feedback of an operation is drawn inverting, so `draw` drawing it
    // again takes it off the view. Takes it off while it is on.
    void HideRubberBand(const std::function<void()>& draw);
    // Takes the feedback off while it is on and draws it anew, ending at `end`.
    void MoveRubberBand(QPoint end, const std::function<void()>& draw);

    // ---- Settings the tools and menus show
    bool ShowBackgroundImage = true;
    bool FillDiagonals = false;
    bool ShowBlockLinks = true;
    bool ContinuousBackStitches = false;
    int32_t ColourDivisions = 17;       // of the nearest-thread search; the main window hands in the chart's
    QPoint LinearArrayCount{2, 1};      // copies across and down
    textitem TextTemplate;              // what new text objects take
    int32_t CurrentLibraryBlock = 0;
    int32_t LibraryLinkMaster = -1;     // further library placements follow it; -1 none

    // ---- Pointer
    // The release of `button`; `held`: the buttons still down after it;
    // `endsDrag`: the release the program sends when a menu or another
    // window takes the mouse during a drag (see platform::EndsADrag).
    void PictureMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y,
                        Qt::MouseButtons held = Qt::NoButton, bool endsDrag = false);
    // The display position of the topmost visible object under the stitch
    // cell (sx, sy) at view pixel (vx, vy); -1 when none.
    int FindObjectAt(int32_t sx, int32_t sy, int vx, int vy) const;

    // ---- Press, move and double click on the editing view (view pixels x, y)
    bool LinkLibraryBlocks = true;          // library placements of one run follow the first
    int32_t CurrentLibraryStitch = 0;       // library number of the speciality stitch placed
    bool UseDefaultStitchColours = false;   // placed speciality stitches keep the item's colours
    // `held`: the buttons down with this press (none given: this one only).
    // A press of another button while one is held on the view gives up the
    // drag of the first (EditorTool::Abandon); the view then takes no press,
    // move or release of the mouse until every button is up.
    void PictureMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y,
                          Qt::MouseButtons held = Qt::NoButton);
    void PictureMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y);
    void PictureDblClick();
    // Commands that start a tool on the selection or an area.
    void CopyClick();
    void MoveClick();
    void RotateClick();
    void MirrorCopyClick();
    void MirrorArea1Click();
    void FlipArea1Click();
    void ChangeRectangleSizeClick();            // rectangle
    void ChangeEllipseSizeClick();              // ellipse
    void SelectStitchButtonClick();

    // ---- Keys: Escape, Enter, Delete and Backspace; true when the key was used.
    // Escape is used when it ends something: a tool chosen or an operation
    // under way.
    bool FormKeyDown(int key);

    // ---- Ending operations
    void CancelCurrentOperation();
    void FinishCurrentOperation();
    void ReleaseToolButtons();

    // ---- Tool buttons: the button's down state has just changed.
    void ToolButtonClick(ToolButton button);
    // A Drawing Tools menu item: turns its button over, then as a click.
    void DrawingToolsItemClick(ToolButton button);

    // ---- Object edit modes
    void EditPencilObjectPoints1Click();
    void EditEraseItem1Click();
    void EditBlockClick();
    void MoveLineEndPointClick(int32_t tag);    // 21 start, 22 end of the selected line
    void MovePolyLinePoints();
    void MoveFreeFormPoints();
    void LinearArray1Click();
    // The pick-colour items of the object submenus (kind: the object kind):
    // the next press on the picture or a palette recolours the selected
    // objects of that kind.
    void PickObjectColourClick(int32_t kind);

    // ---- Selection, visibility and deletion (kind 0: every object)
    void SelectObjectsClick(int32_t kind, bool viewMenu);
    void DeselectObjectsClick(int32_t kind);
    void InvertSelection1Click();
    void ShowObjectsClick(int32_t kind);
    void HideObjectsClick(int32_t kind);
    void SelectedItems1Click();                 // Hide Selected Objects
    void DeleteSelectedClick();                 // Delete Selected Items
    void SelectTool1Click();
    void ShowBackgroundClick();

    // ---- Display order
    void BringtoFront1Click();
    void ForwardOne1Click();
    void BackOne1Click();
    void SendtoBack1Click();

    // ---- Tool options
    void LineWidth1ButtonClick(int32_t width, bool fromMenu);
    void FontButtonClick();
    void FontHeightComboBoxChange(const QString& text);
    void DeselectafterOperation1Click();
    void FloodFillFillDiagonalstoo1Click();
    QString LineButtonHint() const;
    QString RectangleButtonHint() const;
    QString CircleButtonHint() const;

    // ---- Line width, fill and font of selected objects
    void ChangeLineWidthClick(int32_t kind, int32_t width);
    void FilledClick(int32_t kind, bool filled);
    void ChangeFont1Click();
    void FillShapeButtonClick();

    // ---- Blocks
    void RotateBlock90Click(int32_t tenths);    // 900, 1800 or 2700
    enum class BlockEdge { Right, Bottom, Left, Top };
    void MirrorBlockClick(BlockEdge edge);

    // ---- Back stitches
    void Uses1Thread1Click(int32_t threads);
    void MoveBackStitchEndPointClick(int32_t tag);   // 39 start, 40 end of the selected back stitch
    void MoveEndstoWholeNumbers1Click();
    void TypedEntryofEndPoints1Click();
    void ContinuousBackStitches1Click();

    // ---- Rasterisation settings and help
    void AntiAliasClick(int32_t mode);
    void SamplingClick(int32_t sampling);
    void SetColourSpaceDivisions1Click();
    void ShowBlockLinksClick();
    void ImageEditorHelpClick();

private:
    friend class EditorTool;

    // The tool family of mode `mode`; none for no tool.
    EditorTool* ToolFor(int32_t mode) const;

    // The press and release of the mouse on the view as one gesture: the
    // button whose press began it, whether that press began the tool's drag
    // state, and whether the gesture was given up; the id the next object
    // would take and the length of the undo log as the gesture began.
    void AbandonGesture();
    Qt::MouseButton gestureButton_ = Qt::NoButton;
    bool gestureStartedDrag_ = false;
    bool gestureAbandoned_ = false;
    int32_t gestureNextItem_ = 0;
    size_t gestureUndoLength_ = 0;

    // Feedback primitives; a line whose ends coincide draws nothing.
    void Line(QPoint from, QPoint to);
    void Box(QPoint a, QPoint b);               // the focus rectangle, normalised
    void BoxAndEllipse(QPoint a, QPoint b);

    // Release of each tool.
    QPoint Square(QPoint cell) const;
    // The drawing colour of a button; the blend palette is shown the first time a blend is used.
    int32_t ButtonColour(Qt::MouseButton button);
    void UseColour(bool foreground);

    // Ending the modes.
    void RollBackEdit(bool palettesHidden);

    void EnterObjectEdit(int32_t kind, int32_t mode, const char* prompt, int32_t foreground);
    void ActivateSelectTool();
    void ResetAfterCommand();

    // Press and move of each tool (cell: the stitch under the pointer; view: the pointer).
    void StartRubberBand(QPoint cell, QPoint view);
    void DrawRubberBand();                      // the mode's line, box or box and ellipse
    void ShowReadOut(QPoint cell, QPoint view);
    void DragLine(Qt::KeyboardModifiers shift, QPoint cell, QPoint view);
    void DragBox(Qt::KeyboardModifiers shift, QPoint cell, QPoint view);
    void EnterSelectionTool(int32_t mode, const char* prompt);
    void EnterAreaTool(int32_t mode, const char* prompt);
    void EnterChangeSize(int32_t kind, int32_t mode);
    platform::Bitmap ComposeAtStitchScale(bool withBase);

    EditorModel& model_;
    EditorServices& services_;
    ToolHost& host_;
    bool vertexMoved_ = false;          // a vertex move was logged since Move Points began
    std::vector<std::unique_ptr<EditorTool>> families_;   // one object per tool family
};
