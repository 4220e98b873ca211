#pragma once
// A small x-y graph drawn into a bitmap of its own: background, title, axis
// titles, a grid with rounded tick steps and tick labels, two axes through
// zero, and the data as crosses, a poly-line or bars.
#include "common/Stitchstructures.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include <QRect>
#include <QString>
#include <vector>

class QWidget;

class TGraphObject {
public:
    explicit TGraphObject(QWidget* owner);

    void AddPoint(double x, double y);
    void SetSize(int width, int height);
    // Draws the whole graph into Bitmap. Returns false when the data give no
    // scale (fewer than two distinct x or y values, or a plot area without
    // width): the bitmap then keeps what was drawn up to that step.
    bool Draw();
    // The plot area Draw leaves inside the bitmap once the margins, the
    // title and the axes' title and number bands have their room; empty
    // (or inverted) where they take it all.
    QRect PlotArea();

    void SetXLabelPosition(int position);   // 0 none, 2 top, 4 bottom
    void SetYLabelPosition(int position);   // 0 none, 1 left, 3 right
    void SetLeftMargin(int margin);
    void SetTopMargin(int margin);
    void SetRightMargin(int margin);
    void SetBottomMargin(int margin);
    int GetLeftMargin() const { return LeftMargin; }
    int GetTopMargin() const { return TopMargin; }
    int GetRightMargin() const { return RightMargin; }
    int GetBottomMargin() const { return BottomMargin; }
    void SetMarkerSize(int size);
    void SetAxisPenWidth(int width);
    void SetGridPenWidth(int width);

    QWidget* Owner = nullptr;
    std::vector<vector2D> Points;
    int GraphStyle = 1;                  // 0 crosses, 2 bars, any other a poly-line
    int32_t LineColour = 2389484;        // (236, 117, 36)
    int32_t BarColour = 13998939;        // (91, 155, 213)
    int32_t BackgroundColour = 0xFFFFFF;
    int32_t PlotColour = 0xFFFFFF;
    int32_t AxisColour = 0x808080;
    int32_t GridColour = 0xC0C0C0;
    bool ShowGrid = true;
    // The y axis reaches at least this far above the data's largest value
    // (the plot's top edge stands for the larger of the two).
    double YAxisReach = 0;
    QString Title, XAxisTitle, YAxisTitle;
    int TitlePosition = 2;               // 1 left, 2 top, 3 right, 4 bottom, other: none
    int XAxisTitlePosition = 4;
    int YAxisTitlePosition = 1;
    int LeftMargin = 2, TopMargin = 2, RightMargin = 2, BottomMargin = 2;
    int LineWidth = 3;                   // data pen, and half the arm of a cross
    int AxisWidth = 1;
    int GridWidth = 1;
    platform::Bitmap Bitmap;
    platform::FontSpec TitleFont, XAxisFont, YAxisFont;
};

// A graph for a box of more pixels than this (a large paper at a printer's
// resolution) is drawn smaller and stretched to its box: its bitmap stays
// near 64 MB whatever the paper.
inline constexpr double MostGraphPixels = 16e6;

// The scale that brings a graph of width x height pixels within
// MostGraphPixels; 1 for a graph that fits as it is.
double GraphBitmapScale(double width, double height);

// Gives a graph the look of the chart complexity graph: its titles, fonts,
// margins, pens and colours, with sizes scaled by `scale` (1 on the screen).
void StyleComplexityGraph(TGraphObject& graph, double scale = 1.0);
