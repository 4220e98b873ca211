/*
 * Estimates the heap memory behind the drawing's lists in two layers: the vectors' own blocks
 * first, then the blocks their entries own in turn, such as stitches, corners and texts. Nothing
 * is cached, so a call walks the entries of these lists afresh and costs time in proportion to
 * their number.
 */
#include "editor/model/EditorLists.h"
#include <string>

namespace {

// Capacity counts rather than size, because reserved room is allocated too: room for 100 entries
// of 8 bytes is 800 bytes even when only 3 are used.
template <class T> int64_t VectorBytes(const std::vector<T>& v)
{
    return int64_t(v.capacity() * sizeof(T));
}

// A short text lies within its string; a longer one has its own block.
int64_t TextBytes(const std::string& text)
{
    // An empty string's capacity is the room inside the object itself. The added byte is the
    // terminating null: where 15 characters fit inside, capacity 31 counts as 32 bytes and
    // capacity 15 as 0.
    return text.capacity() > std::string().capacity() ? int64_t(text.capacity() + 1) : 0;
}

}   // namespace

int64_t EditorLists::HeldBytes() const
{
    int64_t held = VectorBytes(DisplayList) + VectorBytes(PointList) + VectorBytes(FloodFillList) +
                   VectorBytes(TextList) + VectorBytes(LineList) + VectorBytes(PolyLineList) +
                   VectorBytes(EraseList) + VectorBytes(RectangleList) + VectorBytes(CircleList) +
                   VectorBytes(FreeFormList) + VectorBytes(BlockList);
    for (const displaylist& d : DisplayList)
        held += TextBytes(d.UndoName);
    for (const pointitem& p : PointList)
        held += VectorBytes(p.Points);
    for (const floodfillitem& f : FloodFillList)
        held += VectorBytes(f.Points);
    for (const textitem& t : TextList)
        held += VectorBytes(t.Points) + TextBytes(t.Text) + TextBytes(t.FontName);
    for (const lineitem& l : LineList)
        held += VectorBytes(l.Points);
    for (const std::vector<freeformshapeitem>* list : {&PolyLineList, &FreeFormList})
        for (const freeformshapeitem& f : *list)
            held += VectorBytes(f.Points) + VectorBytes(f.Corners);
    for (const eraseitem& e : EraseList)
        held += VectorBytes(e.Points);
    for (const std::vector<stdshapeitem>* list : {&RectangleList, &CircleList})
        for (const stdshapeitem& s : *list)
            held += VectorBytes(s.Points);
    for (const blockitem& b : BlockList)
        held += VectorBytes(b.Points);
    return held;
}
