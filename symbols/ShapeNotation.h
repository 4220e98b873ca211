#pragma once
// The notation in which the built-in chart symbols are drawn, step by step on a grid.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A point of the shape grid, in twentieths of the cell side.
struct GridPoint {
    int a = 0;
    int b = 0;
    bool operator==(const GridPoint&) const = default;
};

// One step of a built-in shape's program, written in the shape notation:
//   line (a,b)-(c,d)-...        poly-line with the pen
//   ellipse [l,t,r,b]           filled ellipse, outlined with the pen
//   rect [l,t,r,b]              filled rectangle, outlined with the pen
//   pie [l,t,r,b] (a,b)>(c,d)   filled sector, counter-clockwise from ray 1 to ray 2
//   arc [l,t,r,b] (a,b)>(c,d)   only the curve of that sector
//   polygon (a,b) (c,d) ...     filled closed polygon, outlined with the pen
//   + n                         the whole program of shape n
// "hollow" clears the brush for one ellipse, rect or pie; a width tag {1},
// {s/10}, {s/5} or {entry} replaces the standard stroke of s/20.
struct ShapeStep {
    enum class Kind : uint8_t { Line, Ellipse, Rect, Pie, Arc, Polygon, Include };
    enum class Width : uint8_t { Standard, One, Tenth, Fifth, Entry };

    Kind kind = Kind::Line;
    Width width = Width::Standard;
    bool hollow = false;
    int include = -1;                 // Include: the shape number
    // Line, Polygon: the points in order. Ellipse, Rect: the box's two corners.
    // Pie, Arc: the box's two corners, then the points of the two rays.
    std::vector<GridPoint> points;

    bool operator==(const ShapeStep&) const = default;
};

using ShapeProgram = std::vector<ShapeStep>;

// Parses a program of steps separated by semicolons; throws std::invalid_argument
// naming the text that could not be read.
ShapeProgram ParseShapeProgram(std::string_view text);
// Writes a program back in the notation (boxes and points as parsed).
std::string FormatShapeProgram(const ShapeProgram& program);

// The symmetries of the cell, applied point by point; a box is taken from its
// smaller to its larger values afterwards, and a sector keeps running
// counter-clockwise (a reflection exchanges its two rays).
enum class Symmetry { Mirrored, Flipped, Turned, Swapped };
// Applies the symmetries in the order given ("swapped and mirrored" is
// {Swapped, Mirrored}); included shapes are left as they are.
ShapeProgram Transformed(const ShapeProgram& program, std::initializer_list<Symmetry> symmetries);
