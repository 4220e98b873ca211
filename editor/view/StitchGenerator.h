#pragma once
// Stitch generation for the image editor's shapes and texts: the geometry of
// a line, polyline, free-form shape, rectangle, ellipse or text rasterised
// at one pixel per stitch with the platform's line, polygon and text rules.
// Plain mode keeps the stitches the shape covers; anti-aliased mode paints
// what lies below the object, draws the shape over it (optionally at 2 or 4
// times the resolution, averaged back down) and keeps every stitch whose
// colour the shape changed, recoloured to the nearest thread where the
// colour is a mixture. Stitches come column by column and lie inside the
// base picture. Only the shape's bounding box is worked on: nothing outside
// it can change.
#include "editor/model/EditorModel.h"
#include "editor/library/StitchLibraryStore.h"
#include <functional>
#include <vector>

struct GeneratorSettings {
    int32_t AntiAliasMode = 0;   // 0 none, 1 nearest standard thread, 2 nearest blend or thread
    int32_t Sampling = 0;        // 0, 2 or 4
};

class StitchGenerator {
public:
    using Nearest = std::function<int32_t(int32_t)>;
    // `nearestStandard` and `nearestAny` are the editor's nearest-thread
    // searches of anti-alias modes 1 and 2.
    StitchGenerator(const EditorModel& model, const GeneratorSettings& settings, Nearest nearestStandard,
                    Nearest nearestAny);

    std::vector<pixel> Line(const lineitem& line) const;
    std::vector<pixel> PolyLine(const freeformshapeitem& shape) const;
    std::vector<pixel> FreeForm(const freeformshapeitem& shape) const;
    std::vector<pixel> Rectangle(const stdshapeitem& shape) const;
    std::vector<pixel> Circle(const stdshapeitem& shape) const;
    std::vector<pixel> Text(const textitem& text) const;

    // The 36 corners of an ellipse's polygon, turned about its box's top-left.
    static std::vector<QPoint> EllipseCorners(const stdshapeitem& shape);
    // The 4 corners of a rectangle's polygon, turned about its box's top-left.
    static std::vector<QPoint> RectangleCorners(const stdshapeitem& shape);
    // The font height the text height search settles on (see Text).
    static int SearchTextHeight(const textitem& text);

private:
    struct Shape;
    std::vector<pixel> Generate(const Shape& shape, int32_t id) const;
    std::vector<pixel> Plain(const Shape& shape, const QRect& box) const;
    std::vector<pixel> AntiAliased(const Shape& shape, const QRect& box, int32_t id) const;
    void ComposeBelow(platform::Bitmap& target, const QRect& box, int zoom, int32_t id) const;

    const EditorModel& model_;
    GeneratorSettings settings_;
    Nearest nearestStandard_, nearestAny_;
};
