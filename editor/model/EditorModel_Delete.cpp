// Deleting objects: each deletion first logs the records that re-create the
// object and put its display entry back at its place in the drawing order.
#include "editor/model/EditorModel.h"
#include "editor/model/EditorModel_Lists.h"
#include "editor/model/ObjectRecordFields.h"

// Removes one object from its kind list and from DisplayList while keeping the identifier index in
// step. DeleteObject selects the method for the kind, and DeleteOfKind does the shared work: it
// finds the object, repairs block links, logs the object's fields, erases it and passes on to
// DeleteDisplayItem for the display entry. The order matters, because the log must be written
// while the object still exists and the index must be rebuilt after positions have shifted. An
// identifier that is not found changes nothing.
template <class T>
void EditorModel::DeleteOfKind(int32_t kind, std::vector<T>& list, int32_t id, const char* title, const char* keywords)
{
    const int p = FindObject(kind, id);
    if (p < 0)
        return;
    // Runs before the fields are logged, so the record already describes the deleted block as a
    // follower of the new master. Logged earlier, it would come back as a second master.
    if (kind == DisplayType::Block)
        RepairBlockLinks(p);
    if (!UndoInProgress) {
        if (RecordUndoTitles)
            AddUndoTitle(title);
        // The record opens with the "Add," keywords of the kind, then the number, then the fields
        // that AppendFields writes for this item type.
        UndoRecordWriter out(keywords);
        out.Int(id);
        AppendFields(out, list[size_t(p)]);
        AddUndoRecord(out.Take());
    }
    list.erase(list.begin() + p);
    // Erasing moved later items of the list down by one, so their indexed positions are stale.
    // DeleteDisplayItem rebuilds the index when it succeeds; if it returns false the rebuild has
    // to happen here.
    if (!DeleteDisplayItem(id, kind))
        RebuildIdIndex();
}

// In this and the following methods the kind and the list must match, since FindObject's position
// for the kind is used to erase from that list. The title names the deletion, while the keywords
// name the opposite action.
void EditorModel::DeletePointObject(int32_t id) { DeleteOfKind(DisplayType::PencilObject, PointList, id, "Delete Pencil Object", "Add,Point,"); }
void EditorModel::DeleteRectangleObject(int32_t id) { DeleteOfKind(DisplayType::Rectangle, RectangleList, id, "Delete Rectangle", "Add,Rectangle,"); }
void EditorModel::DeleteLineObject(int32_t id) { DeleteOfKind(DisplayType::Line, LineList, id, "Delete Line", "Add,Line,"); }
void EditorModel::DeleteFreeFormObject(int32_t id) { DeleteOfKind(DisplayType::FreeForm, FreeFormList, id, "Delete Free Form Shape", "Add,FreeForm,"); }
void EditorModel::DeleteTextObject(int32_t id) { DeleteOfKind(DisplayType::Text, TextList, id, "Delete Text", "Add,Text,"); }
void EditorModel::DeleteFloodFillObject(int32_t id) { DeleteOfKind(DisplayType::FloodFill, FloodFillList, id, "Delete Flood Fill", "Add,FloodFill,"); }
void EditorModel::DeleteEraseObject(int32_t id) { DeleteOfKind(DisplayType::EraseObject, EraseList, id, "Delete Erase Object", "Add,EraseObject,"); }
void EditorModel::DeleteCircleObject(int32_t id) { DeleteOfKind(DisplayType::Circle, CircleList, id, "Delete Ellipse/Circle", "Add,Circle,"); }
void EditorModel::DeleteBlockObject(int32_t id) { DeleteOfKind(DisplayType::Block, BlockList, id, "Delete Block", "Add,Block,"); }
void EditorModel::DeletePolyLineObject(int32_t id) { DeleteOfKind(DisplayType::PolyLine, PolyLineList, id, "Delete Polyline", "Add,PolyLine,"); }
void EditorModel::DeleteBackStitchObject(int32_t id) { DeleteOfKind(DisplayType::BackStitch, BackStitches, id, "Delete Back Stitch", "Add,BackStitch,"); }
void EditorModel::DeleteSpecialityStitchObject(int32_t id)
{
    DeleteOfKind(DisplayType::SpecialityStitch, LibraryReferences, id, "Delete Speciality Stitch", "Add,SpecialityStitch,");
}

// A kind without a case is ignored, and nothing is logged for it.
void EditorModel::DeleteObject(int32_t kind, int32_t id)
{
    switch (kind) {
    case DisplayType::PencilObject: DeletePointObject(id); break;
    case DisplayType::Rectangle: DeleteRectangleObject(id); break;
    case DisplayType::Line: DeleteLineObject(id); break;
    case DisplayType::FreeForm: DeleteFreeFormObject(id); break;
    case DisplayType::Text: DeleteTextObject(id); break;
    case DisplayType::FloodFill: DeleteFloodFillObject(id); break;
    case DisplayType::EraseObject: DeleteEraseObject(id); break;
    case DisplayType::Circle: DeleteCircleObject(id); break;
    case DisplayType::Block: DeleteBlockObject(id); break;
    case DisplayType::PolyLine: DeletePolyLineObject(id); break;
    case DisplayType::BackStitch: DeleteBackStitchObject(id); break;
    case DisplayType::SpecialityStitch: DeleteSpecialityStitchObject(id); break;
    default: break;
    }
}

// Looks the entry up through XRef, which is indexed by identifier. The object has already left its
// kind list at this point, but DisplayIndex still holds because DisplayList has not changed since.
bool EditorModel::DeleteDisplayItem(int32_t id, int32_t kind)
{
    if (id < 0 || size_t(id) >= XRef.size())
        return false;
    const int32_t q = XRef[size_t(id)].DisplayIndex;
    if (q < 0 || size_t(q) >= DisplayList.size())
        return false;
    const displaylist& entry = DisplayList[size_t(q)];
    // The entry must match both number and kind, so an index slot pointing at another object's
    // entry cannot remove that object from the drawing.
    if (entry.ItemNumber != id || entry.DisplayType != kind)
        return false;
    if (!UndoInProgress) {
        UndoRecordWriter out("Add,DisplayItem,");
        // The position q is logged because the erase below loses it. The reference entry must also
        // be read before that erase.
        out.Int(id).Int(kind).Int(q).Bool(entry.Selected).Bool(entry.Visible);
        out.Int(entry.Area.Left).Int(entry.Area.Top).Int(entry.Area.Right).Int(entry.Area.Bottom);
        AddUndoRecord(out.Take());
    }
    DisplayList.erase(DisplayList.begin() + q);
    RebuildIdIndex();
    return true;
}

// The first block that follows the one being deleted becomes the master of
// the others, and the deleted block is logged as its follower.
void EditorModel::RepairBlockLinks(int position)
{
    const int32_t id = BlockList[size_t(position)].ItemNumber;
    std::vector<size_t> followers;
    // Positions are collected rather than pointers, and BlockList keeps its size throughout, so
    // they stay valid for the updates below.
    for (size_t i = 0; i < BlockList.size(); ++i)
        if (int(i) != position && BlockList[i].Linked && BlockList[i].LinkedBlock == id)
            followers.push_back(i);
    if (followers.empty())
        return;
    const int32_t master = BlockList[followers.front()].ItemNumber;
    // With blocks 8 and 9 linked to 5, deleting 5 makes 8 the unlinked master with LinkedBlock -1,
    // points 9 at 8, and links 5 to 8 for the log.
    BlockList[size_t(position)].Linked = true;
    BlockList[size_t(position)].LinkedBlock = master;
    BlockList[followers.front()].Linked = false;
    BlockList[followers.front()].LinkedBlock = -1;
    // Starts at 1 because follower 0 is the new master and must not link to itself.
    for (size_t i = 1; i < followers.size(); ++i)
        BlockList[followers[i]].LinkedBlock = master;
}
