/*
 * Draws a symbol by filling its cell and then running the shape's list of steps, whose points are
 * given in twentieths of the cell's side, so one program serves every size. The steps share one
 * canvas and change its pen width and brush style as they go; DrawSymbolShape therefore saves the
 * caller's pen and brush first and puts them back at the end.
 */
#include "symbols/SymbolShape.h"
#include "symbols/ShapeTable.h"
#include <vector>

namespace {

// Whole-number division: a cell of side 32 gives widths 1, 3 and 6 for Standard, Tenth and Fifth,
// and a side below 20 gives 0 for Standard.
int penWidth(ShapeStep::Width width, int size, int entryWidth)
{
    switch (width) {
    case ShapeStep::Width::Standard: return size / 20;
    case ShapeStep::Width::One: return 1;
    case ShapeStep::Width::Tenth: return size / 10;
    case ShapeStep::Width::Fifth: return size / 5;
    case ShapeStep::Width::Entry: return entryWidth;
    }
    return 1;
}

// Runs a shape's steps on the cell at (x, y) with side s. Every grid
// coordinate is s·a/20 truncated toward zero, the origin added afterwards.
void runSteps(platform::Canvas& canvas, const ShapeProgram& steps, int x, int y, int s, int entryWidth)
{
    // Multiplying first keeps the precision: with side 32 and a = 7 it gives 224 / 20 = 11, where
    // 32 / 20 * 7 would give 7. Adding the origin last makes the shape the same wherever the cell
    // lies.
    auto px = [&](const GridPoint& p) { return QPoint(x + s * p.a / 20, y + s * p.b / 20); };
    thread_local std::vector<QPoint> corners;   // reused so that drawing allocates nothing
    for (const ShapeStep& step : steps) {
        canvas.pen.Width = penWidth(step.width, s, entryWidth);
        const std::vector<GridPoint>& p = step.points;
        switch (step.kind) {
        case ShapeStep::Kind::Line: {
            const QPoint start = px(p[0]);
            canvas.MoveTo(start.x(), start.y());
            for (size_t i = 1; i < p.size(); ++i) {
                const QPoint to = px(p[i]);
                canvas.LineTo(to.x(), to.y());
            }
            break;
        }
        case ShapeStep::Kind::Polygon:
            canvas.brush.Style = platform::BrushStyle::Solid;
            corners.clear();
            for (const GridPoint& g : p)
                corners.push_back(px(g));
            canvas.Polygon(corners);
            break;
        case ShapeStep::Kind::Ellipse:
        case ShapeStep::Kind::Rect:
        case ShapeStep::Kind::Pie:
        // Points 0 and 1 are opposite corners of the bounding box; Pie and Arc need two more, for
        // the ends of the sweep, so their steps must hold four points.
        case ShapeStep::Kind::Arc: {
            canvas.brush.Style = step.hollow ? platform::BrushStyle::Clear : platform::BrushStyle::Solid;
            const QPoint a = px(p[0]), b = px(p[1]);
            if (step.kind == ShapeStep::Kind::Ellipse)
                canvas.Ellipse(a.x(), a.y(), b.x(), b.y());
            else if (step.kind == ShapeStep::Kind::Rect)
                canvas.Rectangle(a.x(), a.y(), b.x(), b.y());
            else {
                const QPoint r1 = px(p[2]), r2 = px(p[3]);
                if (step.kind == ShapeStep::Kind::Pie)
                    canvas.Pie(a.x(), a.y(), b.x(), b.y(), r1.x(), r1.y(), r2.x(), r2.y());
                else
                    canvas.Arc(a.x(), a.y(), b.x(), b.y(), r1.x(), r1.y(), r2.x(), r2.y());
            }
            break;
        }
        case ShapeStep::Kind::Include:
            break;   // the table expands included shapes into the steps
        }
    }
}

} // namespace

void DrawGridEdge(platform::Canvas& canvas, int X, int Y, int Size)
{
    canvas.pen.Colour = GridEdgeColour;
    canvas.pen.Mode = platform::PenMode::Copy;
    canvas.pen.Style = platform::PenStyle::Solid;
    canvas.pen.Width = Size / 10;
    canvas.MoveTo(X, Y + Size - 1);
    canvas.LineTo(X, Y);
    canvas.LineTo(X + Size - 1, Y);
    // DrawSymbolShape reads this width next and hands it on as the Entry width, so with a grid
    // edge such steps are drawn one pixel wide, and without it at the caller's width.
    canvas.pen.Width = 1;
}

void DrawSymbolShape(platform::Canvas& canvas, int X, int Y, int Size, int Shape, bool GridEdge,
                     int32_t SymbolColour, int32_t CellColour)
{
    const platform::Brush brush = canvas.brush;
    const int32_t penColour = canvas.pen.Colour;
    const platform::PenStyle penStyle = canvas.pen.Style;
    const int penWidthBefore = canvas.pen.Width;

    // Giving the brush a colour makes a clear brush solid, so the cell is
    // filled whatever brush the caller left.
    canvas.SetBrushColour(CellColour);
    canvas.FillRect(X, Y, X + Size, Y + Size);
    if (GridEdge)
        DrawGridEdge(canvas, X, Y, Size);

    canvas.pen.Colour = SymbolColour;
    canvas.SetBrushColour(SymbolColour);
    // The pen width is read here, before the first step overwrites it.
    if (Shape >= 0 && Shape < ShapeTable::Count)
        runSteps(canvas, ShapeTable::Instance().Steps(Shape), X, Y, Size, canvas.pen.Width);

    canvas.brush = brush;
    canvas.pen.Colour = penColour;
    canvas.pen.Style = penStyle;
    canvas.pen.Width = penWidthBefore;
}
