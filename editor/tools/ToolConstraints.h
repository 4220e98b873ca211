#pragma once
// How the editor's tools bend the pointer while Shift is held, and how the
// back-stitch tools put points on the grid of stitch corners.
#include <QPoint>
#include <QPointF>
#include <cstdint>

// Lines: horizontal through the anchor when the row distance is the smaller
// one, otherwise vertical (equal distances give a vertical line).
QPoint ConstrainToLine(QPoint cell, QPoint anchor);
// Copy and move: the row stays when the row distance is the smaller or equal
// one (equal distances give a horizontal move), otherwise the column.
QPoint ConstrainToAxisMove(QPoint cell, QPoint anchor);
// Boxes: a square of the smaller distance, on the pointer's side of the
// anchor, its far corner kept between 0 and the picture's width and height.
QPoint ConstrainToSquare(QPoint cell, QPoint anchor, int32_t width, int32_t height);
// Back stitches: horizontal when the column distance is the larger one,
// otherwise vertical (ties vertical).
QPointF ConstrainToStitchLine(QPointF point, QPointF anchor);

// The snap step of the snap interval: 0.5 (1), 1 (2), otherwise 0.25.
double ToolSnapStep(int32_t snapInterval);
// The nearest multiple of the snap step, halves upward: s * trunc((v + s/2) / s).
double SnapToGrid(double value, int32_t snapInterval);
QPointF SnapToGrid(QPointF point, int32_t snapInterval);
// The nearest quarter stitch, halves upward: trunc(4v + 0.5) / 4.
double RoundToQuarter(double value);
