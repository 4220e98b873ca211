#pragma once
// The image editor's display list and its eleven object lists as one value:
// the editor's model holds them, the main window keeps them while the editor
// is closed, and the project files read and write them.
#include "common/Stitchstructures.h"
#include <cstdint>
#include <vector>

struct EditorLists {
    std::vector<displaylist> DisplayList;   // drawing order, first entry at the back
    std::vector<pointitem> PointList;
    std::vector<floodfillitem> FloodFillList;
    std::vector<textitem> TextList;
    std::vector<lineitem> LineList;
    std::vector<freeformshapeitem> PolyLineList;
    std::vector<eraseitem> EraseList;
    std::vector<stdshapeitem> RectangleList;
    std::vector<stdshapeitem> CircleList;
    std::vector<freeformshapeitem> FreeFormList;
    std::vector<blockitem> BlockList;

    bool Empty() const
    {
        return DisplayList.empty() && PointList.empty() && FloodFillList.empty() && TextList.empty() &&
               LineList.empty() && PolyLineList.empty() && EraseList.empty() && RectangleList.empty() &&
               CircleList.empty() && FreeFormList.empty() && BlockList.empty();
    }
    bool operator==(const EditorLists&) const = default;

    // What the lists hold on the heap: their entries and every object's
    // stitches. A block pasted from a picture, or a flood fill of the whole
    // picture, holds a stitch for each of its pixels, so the lists grow with
    // the picture: their holders keep them on the memory account.
    int64_t HeldBytes() const;

    // The lists alone, for the classes that hold them as a base: handing them
    // over between the main window and the editor is one assignment.
    EditorLists& Lists() { return *this; }
    const EditorLists& Lists() const { return *this; }
};
