#pragma once
// Finding drawn objects: the object under the pointer and the objects that
// touch a rectangle. Objects are hit by their stitches, back stitches and
// placed speciality stitches by their lines on the grid of stitch corners
// (within half a stitch). Every test finds its object by identifier in its
// own kind's list and changes nothing.
#include "common/ChartRecords.h"
#include <cstdint>

class EditorModel;
class StitchLibraryStore;

class HitTest {
public:
    // `library` may be null: placed speciality stitches are then never found.
    HitTest(const EditorModel& model, const StitchLibraryStore* library) : model_(model), library_(library) {}

    // Position in the display list of the topmost visible object under the
    // stitch cell (sx, sy), whose fractional position is `p`; -1 when none.
    // Back stitches and speciality stitches within reach win over the rest.
    int FindObjectAt(int32_t sx, int32_t sy, float px, float py) const;

    // Kinds 1 to 10: one of the object's stitches lies on (x, y).
    bool CoversStitch(int32_t kind, int32_t x, int32_t y, int32_t id) const;
    // The point lies less than half a stitch from the line through the ends.
    bool BackStitchNearPoint(int32_t id, float x, float y) const;
    bool SpecialityStitchNearPoint(int32_t id, float x, float y) const;

    // The object touches the rectangle (Left <= Right, Top <= Bottom, both
    // bounds included). Back stitches and speciality stitches touch it by an
    // end of one of their segments.
    bool InRect(int32_t kind, int32_t id, const arearect& rect) const;

private:
    const librarydata* PlacedItem(const libraryreference& ref) const;

    const EditorModel& model_;
    const StitchLibraryStore* library_;
};
