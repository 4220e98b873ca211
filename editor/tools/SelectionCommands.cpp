/*
 * Each command adds its title and then walks the display list, changing the Selected and Visible
 * flags of the entries it concerns. A record names the opposite action, so it is chosen from the
 * flags as they stand and must be written before they change. Deleting is the exception: it leaves
 * the list and its records to the model's DeleteObject.
 */
#include "editor/tools/SelectionCommands.h"
#include "editor/tools/SelectionQueries.h"

namespace {

// The keyword brings its own comma: "Hide," and 7 give "Hide,7,".
std::string Record(const char* keyword, int32_t id)
{
    return std::string(keyword) + std::to_string(id) + ",";
}

// The verb ends in a space, so "Select " with kind 3 gives "Select All Lines".
std::string GroupTitle(const char* verb, int32_t kind)
{
    return std::string(verb) + (kind == 0 ? std::string("All Objects") : "All " + KindWord(kind));
}

bool Concerns(const displaylist& entry, int32_t kind)
{
    return kind == 0 || entry.DisplayType == kind;
}

} // namespace

std::string KindWord(int32_t kind)
{
    // Kinds count from 1 and are compared with DisplayType, so the words must stay in the order of
    // its values. A further kind needs its word at the end and a higher limit below.
    static const char* const words[] = {"Pencil Objects", "Rectangles", "Lines", "Free-Form Shapes",
                                        "Text Objects", "Flood Fills", "Erase Objects", "Circles",
                                        "Blocks", "Polylines", "Back Stitches", "Speciality Stitches"};
    return kind >= 1 && kind <= 12 ? words[kind - 1] : "";
}

void SelectObjects(EditorModel& model, int32_t kind, bool hideRecordFirst)
{
    model.AddUndoTitle(GroupTitle("Select ", kind));
    for (displaylist& e : model.DisplayList) {
        if (!Concerns(e, kind))
            continue;
        // Only one of the two "Hide," tests can apply. A hidden, unselected entry 7 gives
        // "Hide,7," then "Deselect,7," here, or the reverse order when the flag is false.
        if (hideRecordFirst && !e.Visible)
            model.AddUndoRecord(Record("Hide,", e.ItemNumber));
        if (!e.Selected)
            model.AddUndoRecord(Record("Deselect,", e.ItemNumber));
        if (!hideRecordFirst && !e.Visible)
            model.AddUndoRecord(Record("Hide,", e.ItemNumber));
        e.Selected = true;
        e.Visible = true;
    }
}

void DeselectObjects(EditorModel& model, int32_t kind)
{
    model.AddUndoTitle(GroupTitle("Deselect ", kind));
    for (displaylist& e : model.DisplayList)
        if (Concerns(e, kind) && e.Selected) {
            model.AddUndoRecord(Record("Select,", e.ItemNumber));
            e.Selected = false;
        }
}

// Running it twice need not restore the start: a hidden, unselected object is first selected and
// shown, then deselected but left visible.
void InvertSelection(EditorModel& model)
{
    model.AddUndoTitle("Invert Selection");
    for (displaylist& e : model.DisplayList) {
        if (e.Selected) {
            model.AddUndoRecord(Record("Select,", e.ItemNumber));
            e.Selected = false;
        } else {
            model.AddUndoRecord(Record("Deselect,", e.ItemNumber));
            if (!e.Visible)
                model.AddUndoRecord(Record("Hide,", e.ItemNumber));
            e.Selected = true;
            e.Visible = true;
        }
    }
}

void ShowObjects(EditorModel& model, int32_t kind)
{
    model.AddUndoTitle(GroupTitle("Show ", kind));
    for (displaylist& e : model.DisplayList)
        if (Concerns(e, kind) && !e.Visible) {
            model.AddUndoRecord(Record("Hide,", e.ItemNumber));
            e.Visible = true;
        }
}

void HideObjects(EditorModel& model, int32_t kind)
{
    model.AddUndoTitle(GroupTitle("Hide ", kind));
    for (displaylist& e : model.DisplayList) {
        if (!Concerns(e, kind))
            continue;
        if (e.Selected)
            model.AddUndoRecord(Record("Select,", e.ItemNumber));
        if (e.Visible)
            model.AddUndoRecord(Record("Show,", e.ItemNumber));
        e.Selected = false;
        e.Visible = false;
    }
}

void HideSelectedObjects(EditorModel& model)
{
    model.AddUndoTitle("Hide Selected Objects");
    for (displaylist& e : model.DisplayList) {
        if (!e.Selected)
            continue;
        model.AddUndoRecord(Record("Select,", e.ItemNumber));
        if (e.Visible)
            model.AddUndoRecord(Record("Show,", e.ItemNumber));
        e.Selected = false;
        e.Visible = false;
    }
}

void DeleteSelectedItems(EditorModel& model)
{
    // Leaves before the title is added, so an empty selection makes no undo step.
    if (!AnyObjectSelected(model))
        return;
    // The flag stays off until the loop is done; a return added in between would leave it off.
    model.RecordUndoTitles = false;
    model.AddUndoTitle("Delete Selected Items");
    // Going down keeps the places still to visit valid. With entries 1 and 3 selected, removing 3
    // leaves 1 where it was, while removing 1 first would move 3 to place 2.
    for (int i = int(model.DisplayList.size()) - 1; i >= 0; --i) {
        if (size_t(i) >= model.DisplayList.size())
            continue;
        // This refers to the entry about to go, so it must not be used after the delete.
        const displaylist& e = model.DisplayList[size_t(i)];
        if (e.Selected)
            model.DeleteObject(e.DisplayType, e.ItemNumber);
    }
    model.RecordUndoTitles = true;
}
