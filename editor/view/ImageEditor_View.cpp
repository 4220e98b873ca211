// The image editor's view: zoom, pan and scroll bars, the window layout, the
// redraw in five display styles with grid and rulers, the status bar, the
// view and grid settings, and the keys the form sees first.
#include "editor/view/ImageEditor.h"
#include "editor/view/RulersAndGrid.h"
#include "editor/view/StitchCell.h"
#include "backstitch/ChartViewRender.h"
#include "platform/AppFolder.h"
#include "platform/Colour.h"
#include "platform/Cursors.h"
#include "platform/FormControls.h"
#include "platform/IniFile.h"
#include "platform/RulerLabels.h"
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>

// Three notches one way make one zoom step. The counts are static, so all instances of the form
// share them, and turning the wheel the other way leaves a started count standing.
int TImageEditorForm::wheelUpCount_ = 0;
int TImageEditorForm::wheelDownCount_ = 0;

// Zoom is raised to at least 1 for code that divides by it, and the view counts as 0 by 0 while
// there is no EditorPicture.
ViewGeometry TImageEditorForm::Geometry() const
{
    ViewGeometry g;
    g.Zoom = std::max(Zoom, 1);
    g.PanX = PanX;
    g.PanY = PanY;
    g.PictureWidth = BasePicture.Width();
    g.PictureHeight = BasePicture.Height();
    g.ViewWidth = EditorPicture ? EditorPicture->width() : 0;
    g.ViewHeight = EditorPicture ? EditorPicture->height() : 0;
    return g;
}

// ---- Zoom

void TImageEditorForm::AfterZoom()
{
    SetStatus(2, " Zoom = " + QString::number(ZoomPercent(Zoom, ActualSizeZoom)) + "%");
}

// PanX and PanY are not changed before the redraw, so the cell in the view's top-left corner stays
// there while the cells grow. Zoom stops at 50.
void TImageEditorForm::ZoomIn1Click()
{
    if (Zoom >= 50)
        return;
    ++Zoom;
    RedrawImage();
    UpdateScrollBars();
    Tools.RubberBandHidden = true;
    AfterZoom();
}

// A smaller zoom shows more cells, so the old pan could leave empty space beyond the picture's far
// edge. Both pans are fitted to the new Zoom before RedrawImage reads them.
void TImageEditorForm::ZoomOut1Click()
{
    if (Zoom < 2)
        return;
    Zoom = std::max(Zoom - 1, 1);
    PanX = PanInsidePicture(PanX, BasePicture.Width(), EditorPicture->width(), Zoom);
    PanY = PanInsidePicture(PanY, BasePicture.Height(), EditorPicture->height(), Zoom);
    Tools.RubberBandHidden = true;
    RedrawImage();
    UpdateScrollBars();
    AfterZoom();
}

// Goes one step too high and lets ZoomOut1Click come down, which also settles pan, drawing, scroll
// bars and status text. With ActualSizeZoom 8, Zoom becomes 9 and then 8.
void TImageEditorForm::Zoom100Click()
{
    Zoom = ActualSizeZoom + 1;
    ZoomOut1Click();
}

void TImageEditorForm::ZoomMinimumSize1Click()
{
    if (Zoom < 2)
        return;
    Zoom = 1;
    PanX = 0;
    PanY = 0;
    RedrawImage();
    UpdateScrollBars();
    Tools.RubberBandHidden = true;
    AfterZoom();
}

void TImageEditorForm::FormMouseWheelUp()
{
    if (++wheelUpCount_ >= 3) {
        wheelUpCount_ = 0;
        ZoomOut1Click();
    }
}

void TImageEditorForm::FormMouseWheelDown()
{
    if (++wheelDownCount_ >= 3) {
        wheelDownCount_ = 0;
        ZoomIn1Click();
    }
}

void TImageEditorForm::wheelEvent(QWheelEvent* event)
{
    // The wheel over the tool column or the palettes scrolls them; one that
    // has reached its end hands the wheel on to the window, which leaves the
    // picture's zoom alone.
    if (forms::PointerOver(this, event->position(), {ToolPanel, PalettePanel})) {
        event->ignore();
        return;
    }
    // One event per notch of 120; finer wheels add up to whole notches.
    wheelRemainder_ += event->angleDelta().y();
    // A loop, because one event may bring several notches. Deltas of 50, 50 and 50 make 150: one
    // notch is handled and 30 waits for the next event.
    while (wheelRemainder_ >= 120) {
        wheelRemainder_ -= 120;
        FormMouseWheelUp();
    }
    while (wheelRemainder_ <= -120) {
        wheelRemainder_ += 120;
        FormMouseWheelDown();
    }
    event->ignore();
}

// ---- Scrolling and pan

void TImageEditorForm::UpdateScrollBars()
{
    // ScrollBarFor may hand back another pan than it was given. It is written through the
    // reference into PanX or PanY, so this method can change the pan as well as the bars.
    const auto set = [this](QScrollBar* bar, int pictureSize, int viewSize, int32_t& pan, int& last) {
        const ScrollBarState state = ScrollBarFor(pictureSize, viewSize, Zoom, pan);
        pan = state.Pan;
        // Setting the range or the value makes the bar emit signals. With them blocked, nothing
        // connected to the bar takes the program's own change for a scroll by the user.
        const QSignalBlocker blocker(bar);
        bar->setEnabled(state.Enabled);
        bar->setRange(0, state.Max);
        bar->setPageStep(state.LargeChange);
        bar->setValue(state.Position);
        last = bar->value();
    };
    set(HorizontalScrollBar, BasePicture.Width(), EditorPicture->width(), PanX, lastHorizontal_);
    set(VerticalScrollBar, BasePicture.Height(), EditorPicture->height(), PanY, lastVertical_);
}

// Bar values are in picture cells, like the pan, and are taken over unscaled. Both old pans are
// kept first, for the undo entry.
void TImageEditorForm::ScrollBarMoved(bool horizontal)
{
    const int32_t oldX = PanX, oldY = PanY;
    if (horizontal)
        PanX = HorizontalScrollBar->value();
    else
        PanY = VerticalScrollBar->value();
    Tools.RubberBandHidden = true;
    RedrawImage();
    AddUndoTitle("Pan image from " + std::to_string(oldX) + "," + std::to_string(oldY) + " to " +
                 std::to_string(PanX) + "," + std::to_string(PanY));
    // The record holds the pan to go back to: a scroll from 10,5 to 14,5 is recorded as
    // "Pan,10,5,".
    AddUndoRecord("Pan," + std::to_string(oldX) + "," + std::to_string(oldY) + ",");
}

void TImageEditorForm::HorizontalScrollBarScroll() { ScrollBarMoved(true); }

void TImageEditorForm::VerticalScrollBarScroll() { ScrollBarMoved(false); }

void TImageEditorForm::PanImageButtonClick()
{
    // The leading :: picks the global ToolButton, since the form has a method of that name. The
    // click comes first because ToolMode is read after it.
    Tools.ToolButtonClick(::ToolButton::Pan);
    // The pan tool shows the view as it is while it is dragged; the whole
    // picture at this zoom could be far too large to hold (W x Zoom by H x Zoom).
    PanPicture = Tools.ToolMode == ToolMode::Pan ? EditorPicture->Picture : platform::Bitmap();
}

// The wanted state is worked out before ReleaseToolButtons can change the button.
// PanImageButtonClick is called by hand because setChecked does not emit clicked.
void TImageEditorForm::PanImage1Click()
{
    QToolButton* button = ToolButton("PanButton");
    const bool down = !button->isChecked();
    ReleaseToolButtons();
    button->setChecked(down);
    PanImageButtonClick();
}

// ---- Layout

void TImageEditorForm::FormResize()
{
    // Nothing can be placed until the controls exist. The order below matters: the rulers are
    // placed from the two side columns, the view from the rulers, and the scroll bars from the
    // view.
    if (!LayoutReady || !EditorPicture)
        return;
    const int w = width(), menu = MenuBar->sizeHint().height();
    const int status = StatusBar->height();
    const int h = height() - menu;
    MenuBar->setGeometry(0, 0, w, menu);
    StatusBar->setGeometry(0, height() - status, w, status);
    const int columnHeight = h - status;
    // The tool column is as wide as its widest caption needs in the desktop's font.
    const int toolWidth = std::max(110, ToolPanel->widget()->minimumSizeHint().width() +
                                            ToolPanel->verticalScrollBar()->sizeHint().width() +
                                            2 * ToolPanel->frameWidth());
    ToolPanel->setGeometry(0, menu, toolWidth, columnHeight);
    // The palette column shows its contents whole beside its scroll bar.
    auto* palettes = static_cast<QScrollArea*>(PalettePanel);
    const int paletteWidth = PalettePanelContents->width() + palettes->verticalScrollBar()->sizeHint().width() +
                             2 * palettes->frameWidth();
    PalettePanel->setGeometry(w - paletteWidth, menu, paletteWidth, columnHeight);
    LeftRulerPanel->setGeometry(ToolPanel->width(), menu, LeftRulerWidth(), columnHeight);
    TopRulerPanel->setGeometry(LeftRulerPanel->x() + LeftRulerPanel->width() + 1, menu,
                               PalettePanel->x() - (LeftRulerPanel->x() + LeftRulerPanel->width() + 1),
                               TopRulerHeight());
    const int sb = HorizontalScrollBar->sizeHint().height(), vb = VerticalScrollBar->sizeHint().width();
    // Leaves room for the scroll bar and a pixel on each side of it: a top ruler 800 wide with a
    // bar of 16 gives a view 782 wide. In a very small window the sizes would turn negative, so
    // they stop at 1.
    EditorPicture->setGeometry(TopRulerPanel->x(), menu + TopRulerPanel->height() + 1,
                               std::max(TopRulerPanel->width() - vb - 2, 1),
                               std::max(LeftRulerPanel->height() - TopRulerPanel->height() - sb - 2, 1));
    HorizontalScrollBar->setGeometry(EditorPicture->x(), menu + LeftRulerPanel->height() - sb, EditorPicture->width(),
                                     sb);
    VerticalScrollBar->setGeometry(PalettePanel->x() - vb - 1, EditorPicture->y(), vb, EditorPicture->height());
    UpdateScrollBars();
    // Positions inside the ruler panels, so the panels' own offsets are subtracted. Each ruler
    // starts and ends with the view, which keeps its marks beside the right cells.
    LeftRuler->setGeometry(0, EditorPicture->y() - menu, LeftRulerPanel->width(), EditorPicture->height());
    TopRuler->setGeometry(EditorPicture->x() - TopRulerPanel->x(), 0, EditorPicture->width(), TopRulerPanel->height());
}

// ---- Redraw

int TImageEditorForm::ThreadPenWidth() const
{
    // The product is cut to whole pixels before it is scaled. 96 * 0.05 = 4.8 becomes 4, and Zoom
    // 20 with ActualSizeZoom 8 gives 4 * 20 / 8 = 10. A result of 0 is raised to 1 by the next
    // line.
    const int w = int(ScreenPixelsPerInch * Stitching.ThreadWidth) * Zoom / std::max(ActualSizeZoom, 1);
    return w < 1 ? 1 : w;
}

PaintSettings TImageEditorForm::ViewPaintSettings() const
{
    PaintSettings s;
    s.Zoom = std::max(Zoom, 1);
    s.PanX = PanX;
    s.PanY = PanY;
    s.DisplayStyle = DisplayStyle;
    s.DisplayCanvas = true;
    s.ShowFabric = ShowFabric;
    s.FabricColour = FabricThread.Colour;
    s.ThreadPenWidth = ThreadPenWidth();
    return s;
}

// With displayCanvas false the painter uses neither the display styles nor the checker for hidden
// fabric, so plain cells result.
void TImageEditorForm::DrawObjects(platform::Bitmap& target, bool displayCanvas)
{
    PaintSettings s = ViewPaintSettings();
    s.DisplayCanvas = displayCanvas;
    ObjectPainter painter(*this, &StitchLibrary, s, target);
    painter.DrawObjects();
}

// Builds the view from the bottom up: background, visible objects in list order, selection frames
// and block links, grid, and last the stitches. A change of this order changes what covers what.
void TImageEditorForm::RedrawImage()
{
    if (!EditorPicture)
        return;
    // These three tool modes show a single object on a checker: the first selected and visible
    // entry of the mode's kind. Grid, stitches and all other objects are left out.
    if (Tools.ToolMode == 19 || Tools.ToolMode == 20 || Tools.ToolMode == 23) {
        DrawRulers();
        const int32_t kind = Tools.ToolMode == 19 ? DisplayType::PencilObject
                             : Tools.ToolMode == 20 ? DisplayType::Block
                                              : DisplayType::EraseObject;
        ObjectPainter painter(*this, &StitchLibrary, ViewPaintSettings(), EditorPicture->Picture);
        painter.DrawCheckerBackground();
        for (const displaylist& e : DisplayList)
            if (e.Selected && e.Visible && e.DisplayType == kind) {
                if (kind == DisplayType::Block)
                    painter.DrawBlockForEdit(e.ItemNumber);
                else
                    painter.DrawObject(kind, e.ItemNumber);
                break;
            }
    } else {
        const platform::BusyCursor busy;
        // Comes before anything that reads the view's size, because it may lay the window out
        // again.
        DrawRulers();
        if (Tools.ShowBackgroundImage) {
            DrawBackground();
        } else {
            // Only the view's part of the picture can show.
            EditorPicture->Picture = platform::Bitmap(
                std::clamp((BasePicture.Width() - PanX) * Zoom, 0, std::max(EditorPicture->width(), 1)),
                std::clamp((BasePicture.Height() - PanY) * Zoom, 0, std::max(EditorPicture->height(), 1)),
                platform::DeviceScale(*EditorPicture));
        }
        {
            // The braces end this painter, and its canvas on Picture, before DrawGrid or the next
            // painter opens another on the same bitmap.
            ObjectPainter painter(*this, &StitchLibrary, ViewPaintSettings(), EditorPicture->Picture);
            painter.DrawObjectsBelow(int(DisplayList.size()));
            if (LayoutReady)
                painter.DrawSelectionFrames();
            if (Tools.ShowBlockLinks && !BlockList.empty())
                painter.DrawBlockLinks();
        }
        // DrawGrid draws the stitches itself once its lines are down, so they are drawn here only
        // when there is no grid.
        if (ShowGrid) {
            DrawGrid();
        } else {
            ObjectPainter painter(*this, &StitchLibrary, ViewPaintSettings(), EditorPicture->Picture);
            painter.DrawStitchObjects();
        }
    }
    Tools.RubberBandHidden = true;
    EditorPicture->update();
}

void TImageEditorForm::DrawBackground()
{
    DrawBackgroundOnCanvas(EditorPicture->Picture, std::max(EditorPicture->width(), 1),
                           std::max(EditorPicture->height(), 1), platform::DeviceScale(*EditorPicture));
}

// Makes target anew; whatever the picture does not cover keeps ButtonFaceColour. Styles from
// SmallSquares to StudBrick are drawn cell by cell, and any other style is a plain copy of the
// picture's colours, enlarged by Zoom.
void TImageEditorForm::DrawBackgroundOnCanvas(platform::Bitmap& target, int width, int height, int scale)
{
    target = platform::Bitmap(std::max(width, 0), std::max(height, 0), scale);
    target.Fill(ButtonFaceColour);
    const int W = BasePicture.Width(), H = BasePicture.Height(), z = std::max(Zoom, 1);
    if (W <= 0 || H <= 0 || target.Empty())
        return;
    // The picture's rectangle in the view, cut to the target.
    const int left = std::max(-PanX * z, 0), top = std::max(-PanY * z, 0);
    const int right = std::min((W - PanX) * z, target.Width()), bottom = std::min((H - PanY) * z, target.Height());
    if (left >= right || top >= bottom)
        return;
    // The checker for hidden fabric is meant for the editor's own view, known here by its address.
    // In the plain copy, any other target gets the fabric's real colour.
    const bool hidden = !ShowFabric && &target == &EditorPicture->Picture;
    if (DisplayStyle < DisplayStyles::SmallSquares || DisplayStyle > DisplayStyles::StudBrick) {
        const QRgb fabric = platform::toQRgb(FabricThread.Colour) & 0xFFFFFF;
        const QRgb face = platform::toQRgb(ButtonFaceColour), white = platform::toQRgb(0xFFFFFF);
        const int half = z / 2;
        // Over the image's own pixels: k of them to a pixel of the view.
        const int k = target.Scale();
        for (int iy = top * k; iy < bottom * k; ++iy) {
            const int vy = iy / k;
            // From view pixel to picture row: at Zoom 10 and PanY 3, vy 25 gives (25 + 30) / 10 =
            // row 5.
            const int sy = (vy + PanY * z) / z;
            const QRgb* source = BasePicture.ScanLine(sy);
            QRgb* row = target.ScanLine(iy);
            const int cy = vy % z;
            for (int ix = left * k; ix < right * k; ++ix) {
                const int vx = ix / k;
                const QRgb c = source[(vx + PanX * z) / z];
                if (hidden && (c & 0xFFFFFF) == fabric) {
                    // The hidden-fabric checker, aligned with the view.
                    const int cx = vx % z;
                    // The top-left and bottom-right quarters take the face colour and the others
                    // white, as in DrawCheckerCell, so hidden fabric looks the same in the picture
                    // and in objects. A cell of one pixel has no quarters.
                    row[ix] = z == 1 ? face : ((cx < half && cy < half) || (cx >= half && cy >= half) ? face : white);
                } else {
                    row[ix] = c;
                }
            }
        }
        return;
    }
    const int32_t fill = Stitching.FabricColour;
    // Each channel is cut to 95 percent by itself, so that none spills into its neighbour: 255
    // becomes 255 * 19 / 20 = 242.
    const int32_t dim = (fill & 0xFF) * 19 / 20 | (((fill >> 8) & 0xFF) * 19 / 20) << 8 |
                        (((fill >> 16) & 0xFF) * 19 / 20) << 16;
    const QRgb dimmed = platform::toQRgb(dim);
    const int k = target.Scale();
    for (int y = top * k; y < bottom * k; ++y)
        std::fill(target.ScanLine(y) + left * k, target.ScanLine(y) + right * k, dimmed);
    // Factor and line size follow the same rule as in ObjectPainter's constructor. If they
    // differed, objects would not match the picture's own cells in the same style.
    const int factor = DisplayStyle == DisplayStyles::Stitches ? 7 : 6;
    const int lineSize = std::max(z / 3, 1);
    // Every cell that can reach the target, one more each way for the
    // stitch lines that reach over their cell's edge.
    const int firstI = std::max(0, -PanX - 1), firstJ = std::max(0, -PanY - 1);
    // i and j count cells from the view's corner. A target 300 wide at Zoom 10 asks for cells up
    // to 31, but a picture 100 wide at PanX 90 ends at cell 9.
    const int lastI = std::min(W - PanX - 1, target.Width() / z + 1);
    const int lastJ = std::min(H - PanY - 1, target.Height() / z + 1);
    platform::Canvas canvas(target);
    for (int i = firstI; i <= lastI; ++i)
        for (int j = firstJ; j <= lastJ; ++j) {
            const int32_t c = BasePicture.Pixel(i + PanX, j + PanY);
            if (c < 0)
                continue;
            DrawStitchCell(canvas, i * z, j * z, c, ShadeColour(c, factor), z, lineSize, DisplayStyle);
        }
}

// Adds to what Picture already holds and erases nothing, so lines can be added without a full
// redraw. The inner block closes its canvas before the painter opens another on the same bitmap.
void TImageEditorForm::DrawGrid()
{
    {
        platform::Canvas canvas(EditorPicture->Picture);
        GridView view{RulerUnit, std::max(Zoom, 1), FabricCount, PanX, PanY, BasePicture.Width(), BasePicture.Height()};
        DrawGridOnCanvas(canvas, EditorPicture->Picture.Width(), EditorPicture->Picture.Height(), view, GridEvery1,
                         GridEvery5);
    }
    // Back stitches lie on the grid lines: over them, a stitch of one strand
    // on a tenth line stays in sight, as in the back-stitch editor.
    ObjectPainter painter(*this, &StitchLibrary, ViewPaintSettings(), EditorPicture->Picture);
    painter.DrawStitchObjects();
    EditorPicture->update();
}

void TImageEditorForm::Squares1Click(int32_t style)
{
    DisplayStyle = style;
    RedrawImage();
}

void TImageEditorForm::ShowGrid1Click()
{
    ShowGrid = !ShowGrid;
    RedrawImage();
}

void TImageEditorForm::ShowFabric1Click()
{
    ShowFabric = !ShowFabric;
    RedrawImage();
    platform::IniFile(platform::SettingsFilePath()).WriteBool("ImageEditorSettings", "ShowFabric", ShowFabric);
}

void TImageEditorForm::ShowBackgroundItemClick() { Tools.ShowBackgroundClick(); }

void TImageEditorForm::ShowBlockLinksItemClick() { Tools.ShowBlockLinksClick(); }

// ---- Rulers and status bar

// A picture of five-figure rows, or one measured in centimetres, would
// otherwise lose its numbers' leading digits at the ruler's edge.
int TImageEditorForm::LeftRulerWidth() const
{
    return LeftRulerWidthFor(RulerView(), 30);
}

// The rulers' numbers are as large as the desktop's texts: the top ruler is
// as deep as they need.
int TImageEditorForm::TopRulerHeight() const
{
    return TopRulerHeightFor(RulerView(), 30);
}

// Both rulers take their number heights from the top ruler's font. The ruler sizes and the drawing
// use this one view, so the space measured is the space the numbers get.
GridView TImageEditorForm::RulerView() const
{
    GridView view{RulerUnit, std::max(Zoom, 1), FabricCount, PanX, PanY, BasePicture.Width(), BasePicture.Height()};
    view.NumberHeight = platform::RulerNumberHeight(TopRuler->font());
    view.HalfNumberHeight = platform::RulerHalfHeight(TopRuler->font());
    return view;
}

void TImageEditorForm::DrawRulers()
{
    // Another picture or unit may need a wider left ruler: the view moves
    // beside it and is drawn again at its new size, rulers and all.
    if (LeftRulerPanel->width() != LeftRulerWidth()) {
        FormResize();
        // RedrawImage calls this method again, so it runs only if FormResize, which may return
        // early, really gave the panel its new width. Without this test the two could call each
        // other without end.
        if (LeftRulerPanel->width() == LeftRulerWidth() && !EditorPicture->Picture.Empty()) {
            RedrawImage();
            return;
        }
    }
    const GridView view = RulerView();
    const int thickness = TopRuler->height(), leftWidth = LeftRuler->width();
    const int viewWidth = EditorPicture->width(), viewHeight = EditorPicture->height();
    // Each ruler keeps a function to paint with later. Everything is captured by value, because
    // this call's locals are gone by then.
    TopRuler->Paint = [view, thickness, viewWidth](platform::Canvas& canvas) {
        DrawTopRuler(canvas, thickness, viewWidth, view);
    };
    LeftRuler->Paint = [view, leftWidth, viewHeight](platform::Canvas& canvas) {
        DrawLeftRuler(canvas, leftWidth, viewHeight, view);
    };
    TopRuler->update();
    LeftRuler->update();
}

// Text in panel 4 is a passing prompt: it turns the panel's colour display off and starts
// PromptTimer, which ClearPrompt stops when it empties the panel.
void TImageEditorForm::SetStatus(int panel, const QString& text)
{
    if (panel == 4) {
        StatusBar->SetColourPanel(false);
        PromptTimer->start();
    }
    StatusBar->SetText(panel, text);
}

void TImageEditorForm::ClearPrompt()
{
    StatusBar->SetText(4, "");
    StatusBar->SetColourPanel(false);
    PromptTimer->stop();
}

void TImageEditorForm::FormMouseMove()
{
    StatusBar->SetText(0, " X = ---");
    StatusBar->SetText(1, " Y = ---");
}

void TImageEditorForm::ShowHintInStatusBar(const QString& hint)
{
    // Only the part after the first bar is shown: "Open|Open a picture" gives "Open a picture". A
    // hint without a bar is shown whole.
    const int bar = hint.indexOf('|');
    StatusBar->SetText(3, " " + (bar >= 0 ? hint.mid(bar + 1) : hint));
}

// ---- Ruler, grid and snap settings

void TImageEditorForm::RulerUnitsClick()
{
    // The two grid-line items are passed over because their ticks come from GridEvery5 and
    // GridEvery1, not from the unit in use.
    for (QAction* item : RulerUnitsMenu->actions())
        if (item->property("Tag").isValid() && !item->isSeparator() && item != ShowGridLineEvery5Units1 &&
            item != ShowGridLineEveryUnit1)
            item->setChecked(item->property("Tag").toInt() == RulerUnit);
    ShowGridLineEvery5Units1->setChecked(GridEvery5);
    ShowGridLineEveryUnit1->setChecked(GridEvery1);
}

void TImageEditorForm::RulerUnitItemClick(int32_t unit)
{
    RulerUnit = unit;
    // The grid follows the ruler unit, so a visible one is drawn again. The call to DrawRulers
    // below serves the case without a grid, where nothing else would renew the rulers.
    if (ShowGrid)
        RedrawImage();
    DrawRulers();
}

void TImageEditorForm::ShowGridLineEvery5Units1Click() { SetGridEvery5(!GridEvery5); }

void TImageEditorForm::ShowGridLineEveryUnit1Click() { SetGridEvery1(!GridEvery1); }

// Lines at every unit go together with lines at every fifth: turning these on sets GridEvery5 too,
// and SetGridEvery5 clears GridEvery1 when it turns its own off.
void TImageEditorForm::SetGridEvery1(bool on)
{
    GridEvery1 = on;
    if (on) {
        GridEvery5 = true;
        // New lines can go over the drawing as it stands; taking lines away, as in the other
        // branch, needs the whole view drawn again.
        DrawGrid();
    } else {
        RedrawImage();
    }
    platform::IniFile(platform::SettingsFilePath()).WriteBool("ImageEditorSettings", "GridEvery1", on);
}

void TImageEditorForm::SetGridEvery5(bool on)
{
    GridEvery5 = on;
    if (on) {
        DrawGrid();
    } else {
        GridEvery1 = false;
        RedrawImage();
    }
    platform::IniFile(platform::SettingsFilePath()).WriteBool("ImageEditorSettings", "GridEvery5", on);
}

void TImageEditorForm::SnapInterval1Click()
{
    for (QAction* item : SnapIntervalMenu->actions())
        item->setChecked(item->property("Tag").toInt() == SnapInterval);
}

void TImageEditorForm::ChangeSnap(int32_t interval)
{
    SnapInterval = interval;
    platform::IniFile(platform::SettingsFilePath()).WriteInteger("ImageEditorSettings", "SnapInterval", interval);
}

// Brings ticks and enabled states in line with the form's fields, so code that changes a field
// need not touch the menu.
void TImageEditorForm::ViewMenuPopup()
{
    PanImage1->setChecked(ToolButton("PanButton")->isChecked());
    // While blends are in use their palette is forced into view and its menu item disabled, so it
    // can't be hidden from the menu.
    if (UseBlends) {
        BlendColours1->setEnabled(false);
        BlendPalettePicture->setVisible(true);
    }
    BlendColours1->setChecked(BlendPalettePicture->isVisible());
    BlendPaletteTitle->setVisible(BlendPalettePicture->isVisible());
    // False when nothing is selected, so the ordering items are then hidden, just as they are when
    // only back stitches are selected.
    const bool nonBackStitch = std::any_of(DisplayList.begin(), DisplayList.end(), [](const displaylist& e) {
        return e.Selected && e.DisplayType != DisplayType::BackStitch;
    });
    for (QAction* item : OrderItems) {
        item->setEnabled(nonBackStitch);
        item->setVisible(nonBackStitch);
    }
    for (QAction* item : {ViewShowItem, ViewHideItem, ViewSelectItem, ViewDeselectItem})
        item->setEnabled(!DisplayList.empty());
    ViewShowBackgroundItem->setChecked(Tools.ShowBackgroundImage);
    ViewShowBlockLinksItem->setChecked(Tools.ShowBlockLinks);
    ShowGrid1->setChecked(ShowGrid);
    ShowFabric1->setChecked(ShowFabric);
}

void TImageEditorForm::FormKeyDown(int key) { Tools.FormKeyDown(key); }
