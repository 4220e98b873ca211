/*
 * Keeps the identifier index over the drawing's lists and writes the undo log. RebuildIdIndex
 * records where each identifier stands in the display list and in its object list, and the Find
 * methods look there and check the answer against the lists themselves. After a list changes, the
 * index has to be rebuilt before they can find what moved; RefreshDisplayItem does that itself and
 * then renews the entry's name and box. The log is plain text: a title line opens a step and the
 * records after it belong to that step, so a title must be written before its records.
 */
#include "editor/model/EditorModel.h"
#include "editor/model/EditorModel_Lists.h"
#include "editor/model/ObjectGeometry.h"
#include "editor/model/ObjectRecordFields.h"
#include <algorithm>
#include <climits>
#include <utility>

// Only a reference is kept, so the services object must outlive the model.
EditorModel::EditorModel(EditorServices& services) : services_(services) {}

int64_t EditorModel::UndoLogBytes() const
{
    int64_t held = int64_t(UndoLog.capacity() * sizeof(std::string) + fabricChanges_.capacity() * sizeof(FabricChange));
    // A short line lies within its string; a longer one has its own block.
    const size_t within = std::string().capacity();
    for (const std::string& line : UndoLog)
        if (line.capacity() > within)
            held += int64_t(line.capacity() + 1);
    for (const FabricChange& change : fabricChanges_)
        held += int64_t(change.OldKnots.capacity() * sizeof(frenchknotitem));
    return held;
}

namespace {

const char* KindName(int32_t kind)
{
    // These names become part of the display entry's UndoName. Speciality stitches have no case
    // here, and RefreshDisplayItem leaves their names alone.
    switch (kind) {
    case DisplayType::PencilObject: return "Point";
    case DisplayType::Rectangle: return "Rectangle";
    case DisplayType::Line: return "Line";
    case DisplayType::FreeForm: return "Free-Form Shape";
    case DisplayType::Text: return "Text";
    case DisplayType::FloodFill: return "FloodFill";
    case DisplayType::EraseObject: return "Erase Object";
    case DisplayType::Circle: return "Ellipse/Circle";
    case DisplayType::Block: return "Block";
    case DisplayType::PolyLine: return "Polyline";
    case DisplayType::BackStitch: return "BackStitch";
    default: return "";
    }
}

// The plain overloads win for QPoint, whose coordinates are functions; records with X and Y fields
// take the templates. StitchBox can thus serve both.
int32_t xOf(const QPoint& p) { return p.x(); }
int32_t yOf(const QPoint& p) { return p.y(); }
template <class P> int32_t xOf(const P& p) { return p.X; }
template <class P> int32_t yOf(const P& p) { return p.Y; }

// The box of a list of stitches, right and bottom one past the last ones.
template <class P> arearect StitchBox(const std::vector<P>& points)
{
    // The box starts inside out so that the first stitch sets all four sides. A single stitch at
    // (3, 4) gives Left 3, Top 4, Right 4, Bottom 5. An empty list would leave the box inside out,
    // so callers must check for stitches first.
    arearect box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (const P& p : points) {
        box.Left = std::min(box.Left, xOf(p));
        box.Top = std::min(box.Top, yOf(p));
        box.Right = std::max(box.Right, xOf(p));
        box.Bottom = std::max(box.Bottom, yOf(p));
    }
    ++box.Right;
    ++box.Bottom;
    return box;
}

template <class T> const auto& StitchesOf(const T& item) { return item.Points; }

// A linear search that does not need the index, so it also works just after a list has changed.
// The first match wins.
template <class T> int FindById(const std::vector<T>& list, int32_t id)
{
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].ItemNumber == id)
            return int(i);
    return -1;
}

} // namespace

// ---- Identifiers and display entries

void EditorModel::RebuildIdIndex()
{
    // There is one slot for each identifier from 0 to NextItemNumber: with NextItemNumber 7, eight
    // slots. Identifiers outside that range are skipped below, so NextItemNumber must be raised
    // before a new object can be indexed.
    XRef.assign(size_t(std::max(NextItemNumber, 0)) + 1, xref{});
    const auto inIndex = [&](int32_t id) { return id >= 0 && size_t(id) < XRef.size(); };
    for (size_t i = 0; i < DisplayList.size(); ++i) {
        const displaylist& entry = DisplayList[i];
        if (!inIndex(entry.ItemNumber))
            continue;
        xref& x = XRef[size_t(entry.ItemNumber)];
        x.ItemNumber = entry.ItemNumber;
        x.DisplayType = entry.DisplayType;
        x.DisplayIndex = int32_t(i);
    }
    // This second pass overwrites the kind taken from the display entry, so where the two disagree
    // the object list decides. Of two objects with one identifier, the one visited last keeps the
    // slot.
    for (int32_t kind : IndexOrder)
        WithList(kind, [&](const auto& list) {
            for (size_t i = 0; i < list.size(); ++i) {
                const int32_t id = list[i].ItemNumber;
                if (!inIndex(id))
                    continue;
                xref& x = XRef[size_t(id)];
                x.ItemNumber = id;
                x.DisplayType = kind;
                x.ItemIndex = int32_t(i);
            }
        });
}

bool EditorModel::ObjectIdExists(int32_t id) const
{
    bool found = false;
    for (int32_t kind : IndexOrder)
        if (!found)
            WithList(kind, [&](const auto& list) { found = FindById(list, id) >= 0; });
    return found;
}

bool EditorModel::DisplayItemIdExists(int32_t id) const
{
    return std::any_of(DisplayList.begin(), DisplayList.end(), [id](const displaylist& e) { return e.ItemNumber == id; });
}

int EditorModel::FindObject(int32_t kind, int32_t id) const
{
    // The range test must come first, since the identifier is used directly as a subscript.
    if (id < 0 || size_t(id) >= XRef.size() || XRef[size_t(id)].DisplayType != kind)
        return -1;
    const int32_t p = XRef[size_t(id)].ItemIndex;
    int found = -1;
    WithList(kind, [&](const auto& list) {
        // The stored position may be out of date after an insertion or removal, so it counts only
        // if the object there still has this identifier. Otherwise the result is -1, without a
        // search of the rest of the list.
        if (p >= 0 && size_t(p) < list.size() && list[size_t(p)].ItemNumber == id)
            found = p;
    });
    return found;
}

int EditorModel::FindDisplayEntry(int32_t kind, int32_t id) const
{
    if (id < 0 || size_t(id) >= XRef.size() || XRef[size_t(id)].DisplayType != kind)
        return -1;
    const int32_t d = XRef[size_t(id)].DisplayIndex;
    if (d < 0 || size_t(d) >= DisplayList.size())
        return -1;
    const displaylist& entry = DisplayList[size_t(d)];
    return entry.ItemNumber == id && entry.DisplayType == kind ? d : -1;
}

void EditorModel::RefreshDisplayItem(int32_t id)
{
    // The rebuild lets a caller refresh an object straight after appending it, but costs a pass
    // over all the lists. Refreshing many objects one by one repeats that pass for each.
    RebuildIdIndex();
    if (id < 0 || size_t(id) >= XRef.size())
        return;
    const xref x = XRef[size_t(id)];
    if (x.DisplayIndex < 0 || x.ItemIndex < 0 || size_t(x.DisplayIndex) >= DisplayList.size())
        return;
    displaylist& entry = DisplayList[size_t(x.DisplayIndex)];
    // The kind in the index comes from the object list, so an entry of another kind is left
    // untouched.
    if (entry.DisplayType != x.DisplayType || entry.ItemNumber != id)
        return;
    const auto name = [&] { return std::string(KindName(x.DisplayType)) + " (" + std::to_string(id) + ")"; };
    WithList(x.DisplayType, [&](const auto& list) {
        if (size_t(x.ItemIndex) >= list.size() || list[size_t(x.ItemIndex)].ItemNumber != id)
            return;
        const auto& item = list[size_t(x.ItemIndex)];
        using T = std::decay_t<decltype(item)>;
        if constexpr (std::is_same_v<T, BackStitchData>) {
            entry.UndoName = name();
            entry.Area = BackStitchBox(item);
        } else if constexpr (std::is_same_v<T, libraryreference>) {
            // A library reference brings its own box. An empty extent is widened to one stitch, so
            // Left 5 and Right 5 become 5 and 6. Its UndoName stays as it was.
            entry.Area = item.Area;
            if (entry.Area.Right == entry.Area.Left)
                entry.Area.Right = entry.Area.Left + 1;
            if (entry.Area.Bottom == entry.Area.Top)
                entry.Area.Bottom = entry.Area.Top + 1;
        } else if (!StitchesOf(item).empty()) {
            // An object without stitches keeps its old name and box, because StitchBox has no
            // answer for an empty list.
            entry.UndoName = name();
            entry.Area = StitchBox(StitchesOf(item));
        }
    });
}

int EditorModel::CountSelectedTextObjects() const
{
    return int(std::count_if(DisplayList.begin(), DisplayList.end(), [](const displaylist& e) {
        return e.Selected && e.DisplayType == DisplayType::Text;
    }));
}

// ---- Writing the undo log

void EditorModel::AddUndoTitle(std::string_view title)
{
    UndoLog.push_back("Title," + std::string(title));
}

void EditorModel::AddUndoRecord(std::string line)
{
    UndoLog.push_back(std::move(line));
}

std::string EditorModel::GetLastUndoTitle() const
{
    if (UndoLog.empty())
        return "No Undo's Available";
    // Searching from the end finds the newest step; "Title,Change Line Colour" gives "Change Line
    // Colour". A log that holds records but no title gives an empty text.
    for (auto line = UndoLog.rbegin(); line != UndoLog.rend(); ++line)
        if (line->compare(0, 6, "Title,") == 0)
            return line->substr(6);
    return {};
}

namespace {

template <class T> void SaveContents(EditorModel& model, const std::vector<T>& list, int32_t id, const char* keywords)
{
    // Searches the list rather than the index, so a snapshot does not depend on a rebuild. An
    // unknown identifier writes nothing.
    const int p = FindById(list, id);
    if (p < 0)
        return;
    const T& item = list[size_t(p)];
    UndoRecordWriter out(keywords);
    out.Int(id);
    AppendFields(out, item);
    model.AddUndoRecord(out.Take());
}

} // namespace

// Each of these takes the object as it stands at the call, so they must run before the change they
// are meant to undo.
void EditorModel::SavePointContentsForUndo(int32_t id) { SaveContents(*this, PointList, id, "Point,ChangeContents,"); }
void EditorModel::SaveLineContentsForUndo(int32_t id) { SaveContents(*this, LineList, id, "Line,ChangeContents,"); }
void EditorModel::SavePolyLineContentsForUndo(int32_t id) { SaveContents(*this, PolyLineList, id, "PolyLine,ChangeContents,"); }
void EditorModel::SaveFreeFormContentsForUndo(int32_t id) { SaveContents(*this, FreeFormList, id, "FreeForm,ChangeContents,"); }
void EditorModel::SaveTextContentsForUndo(int32_t id) { SaveContents(*this, TextList, id, "Text,ChangeContents,"); }
void EditorModel::SaveRectangleContentsForUndo(int32_t id) { SaveContents(*this, RectangleList, id, "Rectangle,ChangeContents,"); }
void EditorModel::SaveCircleContentsForUndo(int32_t id) { SaveContents(*this, CircleList, id, "Circle,ChangeContents,"); }
void EditorModel::SaveFloodFillContentsForUndo(int32_t id) { SaveContents(*this, FloodFillList, id, "FloodFill,ChangeContents,"); }
void EditorModel::SaveEraseContentsForUndo(int32_t id) { SaveContents(*this, EraseList, id, "Erase,ChangeContents,"); }
void EditorModel::SaveBlockContentsForUndo(int32_t id) { SaveContents(*this, BlockList, id, "Block,ChangeContents,"); }
void EditorModel::SaveBackStitchContentsForUndo(int32_t id) { SaveContents(*this, BackStitches, id, "BackStitch,ChangeContents,"); }
void EditorModel::SaveSpecialityStitchContentsForUndo(int32_t id)
{
    SaveContents(*this, LibraryReferences, id, "SpecialityStitch,ChangeContents,");
}

FieldDefaults EditorModel::Defaults(int32_t kind, bool contents) const
{
    FieldDefaults d;
    // The last column and row, not one past them: a picture of 100 by 80 gives 99 and 79.
    d.AreaRight = BasePicture.Width() - 1;
    d.AreaBottom = BasePicture.Height() - 1;
    d.Shape = kind == DisplayType::Circle ? 5 : 0;
    d.PlacementRight = contents ? 1 : 0;
    // One more than the stitches of the whole picture, 8001 for 100 by 80. Both factors are
    // widened before multiplying, so the product is not formed in 32-bit int.
    d.OpenGroupRoom = size_t(BasePicture.Width()) * size_t(BasePicture.Height()) + 1;
    return d;
}
