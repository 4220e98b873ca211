/*
 * Answers which object lies under a point and whether an object touches a rectangle, reading the
 * model without changing it. Objects made of cells are compared by whole stitch coordinates, while
 * back stitches and speciality stitches are compared by fractional line geometry. The search under
 * the pointer filters by visibility and box first, then asks the test for the object's kind.
 * Speciality stitches take a further step, from the placed reference through the library's index
 * to the item that holds their segments.
 */
#include "editor/tools/HitTest.h"
#include "editor/library/StitchLibraryStore.h"
#include "editor/model/EditorModel.h"
#include <algorithm>

namespace {

// Linear search by id; the first match wins. The pointer leads into the vector itself, so it holds
// only until that list changes. Null means the id is absent, which callers treat as no hit.
template <class T> const T* FindFirst(const std::vector<T>& list, int32_t id)
{
    const auto found = std::find_if(list.begin(), list.end(), [id](const T& item) { return item.ItemNumber == id; });
    return found == list.end() ? nullptr : &*found;
}

// These overloads let the templates below read both QPoint and records with X and Y members. For a
// QPoint the plain functions win over the templates.
int32_t xOf(const QPoint& p) { return p.x(); }
int32_t yOf(const QPoint& p) { return p.y(); }
template <class P> int32_t xOf(const P& p) { return p.X; }
template <class P> int32_t yOf(const P& p) { return p.Y; }

template <class T> bool HasStitchAt(const std::vector<T>& list, int32_t id, int32_t x, int32_t y)
{
    const T* item = FindFirst(list, id);
    return item && std::any_of(item->Points.begin(), item->Points.end(),
                               [x, y](const auto& p) { return xOf(p) == x && yOf(p) == y; });
}

template <class T> bool HasStitchIn(const std::vector<T>& list, int32_t id, const arearect& r)
{
    const T* item = FindFirst(list, id);
    return item && std::any_of(item->Points.begin(), item->Points.end(), [&r](const auto& p) {
        return xOf(p) >= r.Left && xOf(p) <= r.Right && yOf(p) >= r.Top && yOf(p) <= r.Bottom;
    });
}

// Squared distance from (x, y) to the line through the two ends, below a
// quarter stitch squared; computed in single precision throughout.
bool NearLine(float sx, float sy, float ex, float ey, float x, float y)
{
    // The cross product squared over the length squared is the squared distance. For a line from
    // (0,0) to (4,0) and the point (2,0.4), c is -1.6 and 2.56 / 16 = 0.16, which is near; at
    // (2,0.5) the result is exactly 0.25, which is not. The line is not cut off at its ends, so
    // FindObjectAt relies on its box test to limit the reach.
    const float dx = ex - sx;
    const float dy = ey - sy;
    const float c = (x - sx) * dy - (y - sy) * dx;
    const float c2 = c * c;
    float length = dx * dx + dy * dy;
    // Without this floor a segment whose ends coincide would divide 0 by 0, and the comparison
    // with the NaN would be false.
    if (length <= 0.01f)
        length = 0.01f;
    return c2 / length < 0.25f;
}

// Bounds are compared as fractions: with Right at 6, an x of 6.0 is inside and 6.5 is outside.
bool Inside(float x, float y, const arearect& r)
{
    return x >= float(r.Left) && x <= float(r.Right) && y >= float(r.Top) && y <= float(r.Bottom);
}

} // namespace

// Both passes run from the end of the list, since later entries lie on top. The whole cell (sx,
// sy) serves the box and cell tests, the fractional point (px, py) the line tests. The result is a
// position in the list, not an id, so it goes stale when the list changes.
int HitTest::FindObjectAt(int32_t sx, int32_t sy, float px, float py) const
{
    const auto& list = model_.DisplayList;
    const auto boxHolds = [sx, sy](const displaylist& e) {
        return e.Visible && sx >= e.Area.Left && sx <= e.Area.Right && sy >= e.Area.Top && sy <= e.Area.Bottom;
    };
    // The line pass comes first so that a thin stitch can be picked even when a later object
    // covers its cell. It is skipped when there is nothing of either kind.
    if (!model_.BackStitches.empty() || !model_.LibraryReferences.empty())
        for (int i = int(list.size()) - 1; i >= 0; --i) {
            const displaylist& e = list[size_t(i)];
            if (!boxHolds(e))
                continue;
            if ((e.DisplayType == DisplayType::BackStitch && BackStitchNearPoint(e.ItemNumber, px, py)) ||
                (e.DisplayType == DisplayType::SpecialityStitch && SpecialityStitchNearPoint(e.ItemNumber, px, py)))
                return i;
        }
    for (int i = int(list.size()) - 1; i >= 0; --i) {
        const displaylist& e = list[size_t(i)];
        // The box test is a cheap rejection before the object's points are searched.
        if (boxHolds(e) && CoversStitch(e.DisplayType, sx, sy, e.ItemNumber))
            return i;
    }
    return -1;
}

bool HitTest::CoversStitch(int32_t kind, int32_t x, int32_t y, int32_t id) const
{
    const EditorModel& m = model_;
    switch (kind) {
    case DisplayType::PencilObject: return HasStitchAt(m.PointList, id, x, y);
    case DisplayType::Rectangle: return HasStitchAt(m.RectangleList, id, x, y);
    case DisplayType::Line: return HasStitchAt(m.LineList, id, x, y);
    case DisplayType::FreeForm: return HasStitchAt(m.FreeFormList, id, x, y);
    case DisplayType::Text: return HasStitchAt(m.TextList, id, x, y);
    case DisplayType::FloodFill: return HasStitchAt(m.FloodFillList, id, x, y);
    case DisplayType::EraseObject: return HasStitchAt(m.EraseList, id, x, y);
    case DisplayType::Circle: return HasStitchAt(m.CircleList, id, x, y);
    case DisplayType::Block: return HasStitchAt(m.BlockList, id, x, y);
    case DisplayType::PolyLine: return HasStitchAt(m.PolyLineList, id, x, y);
    // Back stitches and speciality stitches end up here as well, so the second pass of
    // FindObjectAt cannot return them.
    default: return false;
    }
}

bool HitTest::BackStitchNearPoint(int32_t id, float x, float y) const
{
    const BackStitchData* s = FindFirst(model_.BackStitches, id);
    return s && NearLine(s->StartX, s->StartY, s->EndX, s->EndY, x, y);
}

const librarydata* HitTest::PlacedItem(const libraryreference& ref) const
{
    if (!library_)
        return nullptr;
    const int32_t k = ref.LibraryNumber;
    if (k < 0 || size_t(k) >= library_->LibraryIndex.size())
        return nullptr;
    // The reference's number is a slot in the index, and the slot holds the position in the
    // library. With number 7 and LibraryIndex[7] equal to 3, item 3 is returned only if it carries
    // the number 7 itself. Both steps are range-checked, and any mismatch gives null.
    const int32_t position = library_->LibraryIndex[size_t(k)];
    if (position < 0 || size_t(position) >= library_->SpecialityStitchLibrary.size())
        return nullptr;
    const librarydata& item = library_->SpecialityStitchLibrary[size_t(position)];
    return item.LibraryNumber == k ? &item : nullptr;
}

bool HitTest::SpecialityStitchNearPoint(int32_t id, float x, float y) const
{
    const libraryreference* ref = FindFirst(model_.LibraryReferences, id);
    const librarydata* item = ref ? PlacedItem(*ref) : nullptr;
    if (!item)
        return false;
    // Library segments are relative to the placement's top-left corner: a start at x 0.5 placed at
    // Left 10 is tested at 10.5.
    const float left = float(ref->Area.Left), top = float(ref->Area.Top);
    return std::any_of(item->Stitches.begin(), item->Stitches.end(), [&](const stitch& s) {
        return NearLine(s.StartX + left, s.StartY + top, s.EndX + left, s.EndY + top, x, y);
    });
}

// Visibility is not looked at here, unlike in FindObjectAt; a caller that wants only visible
// objects has to check it.
bool HitTest::InRect(int32_t kind, int32_t id, const arearect& r) const
{
    const EditorModel& m = model_;
    switch (kind) {
    case DisplayType::PencilObject: return HasStitchIn(m.PointList, id, r);
    case DisplayType::Rectangle: return HasStitchIn(m.RectangleList, id, r);
    case DisplayType::Line: return HasStitchIn(m.LineList, id, r);
    case DisplayType::FreeForm: return HasStitchIn(m.FreeFormList, id, r);
    case DisplayType::Text: return HasStitchIn(m.TextList, id, r);
    case DisplayType::FloodFill: return HasStitchIn(m.FloodFillList, id, r);
    case DisplayType::EraseObject: return HasStitchIn(m.EraseList, id, r);
    case DisplayType::Circle: return HasStitchIn(m.CircleList, id, r);
    case DisplayType::Block: return HasStitchIn(m.BlockList, id, r);
    case DisplayType::PolyLine: return HasStitchIn(m.PolyLineList, id, r);
    case DisplayType::BackStitch: {
        const BackStitchData* s = FindFirst(m.BackStitches, id);
        // Only the ends count: a segment from (0,5) to (10,5) does not touch a rectangle over
        // columns 4 to 6.
        return s && (Inside(s->StartX, s->StartY, r) || Inside(s->EndX, s->EndY, r));
    }
    case DisplayType::SpecialityStitch: {
        const libraryreference* ref = FindFirst(m.LibraryReferences, id);
        const librarydata* item = ref ? PlacedItem(*ref) : nullptr;
        if (!item)
            return false;
        const float left = float(ref->Area.Left), top = float(ref->Area.Top);
        return std::any_of(item->Stitches.begin(), item->Stitches.end(), [&](const stitch& s) {
            return Inside(s.StartX + left, s.StartY + top, r) || Inside(s.EndX + left, s.EndY + top, r);
        });
    }
    default: return false;
    }
}
