// The back-stitch editor's view: the rendered chart copied to the surface at
// the scroll offsets with the back stitches drawn over it, zoom, scrolling,
// the wheel, the pointer position and the View menu's commands.
#include "backstitch/Backstitchedit.h"
#include "backstitch/PaletteList.h"
#include "platform/StatusPanels.h"
#include "backstitch/StitchSurface.h"
#include "platform/AppFolder.h"
#include "platform/Canvas.h"
#include "platform/FormControls.h"
#include "platform/IniFile.h"
#include "platform/RulerLabels.h"
#include "threads/TextHelpers.h"
#include <QAction>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace {

// The rendered view holds the whole chart while it stays within this many
// pixels (scrolling then only copies it); a larger chart at the zoom is
// rendered a part at a time, the part in sight with a margin.
constexpr int64_t MaxViewPixels = 25'000'000;

// Wheel notches counted for every back-stitch editor of the run.
int WheelUpCount = 0;
int WheelDownCount = 0;

}   // namespace

int32_t TBackStitchForm::FullImageZoom() const
{
    const int64_t stitches = int64_t(std::max(1, ChartPicture.Width())) * std::max(1, ChartPicture.Height());
    const int32_t fits = std::max<int32_t>(1, int32_t(std::sqrt(double(MaxViewPixels) / double(stitches))));
    return std::min(Zoom, fits);
}

QRect TBackStitchForm::StitchesToRender() const
{
    const QRect chart(0, 0, ChartPicture.Width(), ChartPicture.Height());
    const int64_t scale = StitchView->Picture.Scale();
    const int64_t side = int64_t(Zoom) * scale;
    if (int64_t(chart.width()) * chart.height() * side * side <= MaxViewPixels)
        return chart;
    // The stitches in sight and a quarter of the view's size around them.
    const int across = StitchView->width() / Zoom + 2, down = StitchView->height() / Zoom + 2;
    return QRect(ScrollX - across / 4, ScrollY - down / 4, across + across / 2, down + down / 2).intersected(chart);
}

QPoint TBackStitchForm::ChartToSurface(float x, float y) const
{
    return QPoint(int(std::trunc(x * Zoom - ScrollX * Zoom)), int(std::trunc(y * Zoom - ScrollY * Zoom)));
}

ChartViewSettings TBackStitchForm::ViewSettings() const
{
    ChartViewSettings s;
    s.Zoom = Zoom;
    s.FabricColour = Fabric.Colour;
    s.FabricCount = FabricCount;
    s.ShowFabric = ShowFabric;
    s.ShowFabricImage = ShowFabricImage;
    s.ShowGrid = ShowGrid;
    s.GridEvery1 = GridEvery1;
    s.GridEvery5 = GridEvery5;
    s.RulerUnits = RulerUnits;
    // The rulers' numbers are as large as the desktop's texts.
    s.RulerNumberHeight = platform::RulerNumberHeight(TopRuler->font());
    s.RulerHalfNumberHeight = platform::RulerHalfHeight(TopRuler->font());
    return s;
}

void TBackStitchForm::RedrawView()
{
    // A change of zoom, units or chart may widen the left ruler's numbers:
    // the view moves beside it first (which redraws an active window).
    if (LeftRulerPanel->width() != LeftRulerWidth()) {
        FormResize();
        if (WindowActive)
            return;
    }
    // Every change of zoom or size redraws, so the scroll bars follow here.
    FitScrollBars();
    StitchView->FitPicture();
    StitchView->Picture.Fill(ButtonFaceColour);
    // The rulers are drawn straight onto the screen: beside the chart's
    // stitches in sight, white with their marks; elsewhere the window's face.
    std::function<void(platform::Canvas&)> topRuler, leftRuler;
    LineHidden = true;
    if (ChartPicture.Width() >= 1 && ChartPicture.Height() >= 1) {
        // On a finer screen the chart is drawn that many times larger and
        // shown at the screen's resolution.
        const int scale = StitchView->Picture.Scale();
        const QRect inSight = QRect(ScrollX, ScrollY, StitchView->width() / Zoom + 1, StitchView->height() / Zoom + 1)
                                  .intersected(QRect(0, 0, ChartPicture.Width(), ChartPicture.Height()));
        if (RenderNeeded || ViewPicture.Scale() != scale || !ViewStitches.contains(inSight)) {
            ViewStitches = StitchesToRender();
            ChartViewSettings s = ViewSettings();
            s.Zoom *= scale;
            ViewPicture = platform::Bitmap();
            ViewPicture = RenderChartView(ChartPicture, FabricPicture, s, ViewStitches);
            ViewPicture.SetScale(scale);
        }
        const int left = -Zoom * (ScrollX - ViewStitches.x()), top = -Zoom * (ScrollY - ViewStitches.y());
        {
            platform::Canvas canvas(StitchView->Picture);
            canvas.Draw(left, top, ViewPicture);
        }
        RenderNeeded = false;
        const ChartViewSettings s = ViewSettings();
        const int chartWidth = ChartPicture.Width(), chartHeight = ChartPicture.Height();
        const QRect stitches = ViewStitches;
        topRuler = [=, height = TopRuler->height()](platform::Canvas& canvas) {
            canvas.Painter().translate(left, 0);
            PaintTopRuler(canvas, chartWidth, height, s, stitches.x(), stitches.width());
        };
        leftRuler = [=, width = LeftRuler->width()](platform::Canvas& canvas) {
            canvas.Painter().translate(0, top);
            PaintLeftRuler(canvas, width, chartHeight, s, stitches.y(), stitches.height());
        };
        DrawBackStitches();
    }
    for (auto [ruler, paint] : {std::pair(TopRuler, topRuler), std::pair(LeftRuler, leftRuler)})
        ruler->Paint = [paint, face = ButtonFaceColour, ruler](platform::Canvas& canvas) {
            canvas.brush = platform::Brush{face, platform::BrushStyle::Solid};
            canvas.FillRect(ruler->rect());
            if (paint)
                paint(canvas);
        };
    StitchView->Repaint();
    TopRuler->Repaint();
    LeftRuler->Repaint();
}

void TBackStitchForm::DrawBackStitches()
{
    platform::Canvas canvas(StitchView->Picture);
    const int w = int(std::trunc(Zoom * 0.012 * FabricCount));
    for (const BackStitchData& b : BackStitches) {
        if (b.ThreadIndex < 0 || size_t(b.ThreadIndex) >= CurrentPalette.size())
            continue;
        canvas.pen.Width = (w + 1) * b.NumberOfThreads;
        canvas.pen.Colour = CurrentPalette[b.ThreadIndex].Colour;
        const QPoint from = ChartToSurface(b.StartX, b.StartY), to = ChartToSurface(b.EndX, b.EndY);
        canvas.MoveTo(from.x(), from.y());
        canvas.LineTo(to.x(), to.y());
    }
}

void TBackStitchForm::ShowZoom()
{
    StatusBar->SetText(0, " Zoom = " + QString::number(Zoom * 100 / std::max(1, FullSizeZoom)) + "%");
}

void TBackStitchForm::ZoomIn1Click()
{
    Zoom = std::min(Zoom + 1, std::max(Zoom, LargestZoom));
    RenderNeeded = true;
    RedrawView();
    LineHidden = true;
    ShowZoom();
}

void TBackStitchForm::ZoomOut1Click()
{
    Zoom = std::max(1, Zoom - 1);
    const int vw = StitchView->width() / Zoom, vh = StitchView->height() / Zoom;
    const int w = ChartPicture.Width(), h = ChartPicture.Height();
    if (w - ScrollX < vw)
        ScrollX = w - vw;
    if (w < vw || ScrollX < 0)
        ScrollX = 0;
    if (h - ScrollY < vh)
        ScrollY = h - vh;
    if (h < vh || ScrollY < 0)
        ScrollY = 0;
    LineHidden = true;
    RenderNeeded = true;
    RedrawView();
    ShowZoom();
}

void TBackStitchForm::Zoom100Click()
{
    Zoom = FullSizeZoom + 1;
    ZoomOut1Click();
}

void TBackStitchForm::Zoom100ButtonClick()
{
    Zoom100Click();
}

bool TBackStitchForm::PaletteHasFocus() const
{
    const QWidget* active = focusWidget();
    return active && (active == CurrentPallette || active == FullPallette);
}

void TBackStitchForm::FormMouseWheelUp()
{
    if (PaletteHasFocus())
        return;
    if (++WheelUpCount % 3 == 0) {
        ZoomOut1Click();
        WheelUpCount = 0;
    }
}

void TBackStitchForm::FormMouseWheelDown()
{
    if (PaletteHasFocus())
        return;
    if (++WheelDownCount % 3 == 0) {
        ZoomIn1Click();
        WheelDownCount = 0;
    }
}

void TBackStitchForm::wheelEvent(QWheelEvent* event)
{
    // A turn a palette left at its end.
    if (forms::PointerOver(this, event->position(), {CurrentPallette, FullPallette})) {
        event->ignore();
        return;
    }
    // One notch is 120 units; finer wheels and touch pads add up to notches.
    wheelAngle_ += event->angleDelta().y();
    while (wheelAngle_ >= 120) {
        wheelAngle_ -= 120;
        FormMouseWheelUp();
    }
    while (wheelAngle_ <= -120) {
        wheelAngle_ += 120;
        FormMouseWheelDown();
    }
    event->ignore();
}

void TBackStitchForm::VerticalScrollBarScroll()
{
    ScrollY = VerticalScrollBar->value();
    LineHidden = true;
    RedrawView();
}

void TBackStitchForm::HorizontalScrollBarScroll()
{
    ScrollX = HorizontalScrollBar->value();
    LineHidden = true;
    RedrawView();
}

void TBackStitchForm::StitchViewMouseMove(int x, int y)
{
    StatusBar->SetText(2, " X = " + QString::fromStdString(FloatToFixed(1, double(x) / Zoom + ScrollX)));
    StatusBar->SetText(3, " Y = " + QString::fromStdString(FloatToFixed(1, double(y) / Zoom + ScrollY)));
    if (!LineStarted)
        return;
    const QPoint start = ChartToSurface(LineStart.X, LineStart.Y);
    if (!LineHidden)
        DrawBand(start, LineEndScreen);
    LineEnd = {float(double(x) / Zoom + ScrollX), float(double(y) / Zoom + ScrollY)};
    DrawBand(start, QPoint(x, y));
    LineEndScreen = QPoint(x, y);
    LineHidden = false;
}

void TBackStitchForm::DrawBand(QPoint from, QPoint to)
{
    {
        platform::Canvas canvas(StitchView->Picture);
        canvas.pen.Mode = platform::PenMode::Not;
        canvas.pen.Width = 1;
        canvas.MoveTo(from.x(), from.y());
        canvas.LineTo(to.x(), to.y());
    }
    StitchView->Repaint();
}

void TBackStitchForm::ShowFabric1Click()
{
    ShowFabric = !ShowFabric;
    if (ShowFabric)
        ShowFabricImage = false;
    RenderNeeded = true;
    RedrawView();
}

void TBackStitchForm::ShowFabricImage1Click()
{
    ShowFabricImage = !ShowFabricImage;
    if (ShowFabricImage)
        ShowFabric = false;
    RenderNeeded = true;
    RedrawView();
}

void TBackStitchForm::ShowGrid1Click()
{
    ShowGrid = !ShowGrid;
    RenderNeeded = true;
    RedrawView();
}

void TBackStitchForm::ShowGridLineEveryUnit1Click()
{
    SetGridEvery1(!GridEvery1);
}

void TBackStitchForm::ShowGridLineEvery5Units1Click()
{
    SetGridEvery5(!GridEvery5);
}

namespace {

// Both grid keys are written, since either setting may change the other.
void WriteGridSettings(bool every1, bool every5)
{
    platform::IniFile ini(platform::SettingsFilePath());
    ini.WriteBool(TBackStitchForm::SettingsSection, "GridEvery1", every1);
    ini.WriteBool(TBackStitchForm::SettingsSection, "GridEvery5", every5);
}

}   // namespace

void TBackStitchForm::SetGridEvery1(bool value)
{
    GridEvery1 = value;
    if (value)
        GridEvery5 = true;
    RenderNeeded = true;
    RedrawView();
    WriteGridSettings(GridEvery1, GridEvery5);
}

void TBackStitchForm::SetGridEvery5(bool value)
{
    GridEvery5 = value;
    if (!value)
        GridEvery1 = false;
    RenderNeeded = true;
    RedrawView();
    WriteGridSettings(GridEvery1, GridEvery5);
}

void TBackStitchForm::RulerUnitItemClick(QAction* sender)
{
    if (sender)
        RulerUnits = sender->data().toInt();
    RenderNeeded = true;
    RedrawView();
}
