/*
 * Reorders the model's display list in place, its end being the front. Each command opens an undo
 * step, walks the list in the direction that never meets a moved entry again, logs positions as it
 * goes and ends in Finish, which may clear the selection and rebuilds the id index.
 */
#include "editor/tools/DisplayOrderCommands.h"
#include <algorithm>

namespace {

// Must run before the move, because it reads the item number from the entry still at that
// position.
void RecordPosition(EditorModel& model, int position)
{
    model.AddUndoRecord("DisplayOrder," + std::to_string(model.DisplayList[size_t(position)].ItemNumber) + "," +
                        std::to_string(position) + ",");
}

void Finish(EditorModel& model)
{
    if (model.DeselectAfterOperation)
        for (displaylist& e : model.DisplayList)
            if (e.Selected) {
                model.AddUndoRecord("Select," + std::to_string(e.ItemNumber) + ",");
                e.Selected = false;
            }
    model.RebuildIdIndex();
}

} // namespace

void BringToFront(EditorModel& model)
{
    model.AddUndoTitle("Bring Selected Items to the Front");
    auto& list = model.DisplayList;
    int i = 0;
    int last = int(list.size()) - 1;
    // After a move i stays, as the next entry has slid into its place: with only A selected, A B C
    // becomes B C A and last drops from 2 to 1.
    while (i < last) {
        if (list[size_t(i)].Selected) {
            RecordPosition(model, i);
            std::rotate(list.begin() + i, list.begin() + i + 1, list.begin() + last + 1);
            --last;
        } else {
            ++i;
        }
    }
    Finish(model);
}

void ForwardOne(EditorModel& model)
{
    model.AddUndoTitle("Bring Selected Items Forward One in Display Order");
    auto& list = model.DisplayList;
    // Going downwards keeps a moved entry from being carried further: with A and B selected, A B C
    // becomes A C B, then C A B.
    for (int i = int(list.size()) - 2; i >= 0; --i)
        if (list[size_t(i)].Selected) {
            RecordPosition(model, i);
            std::swap(list[size_t(i)], list[size_t(i) + 1]);
        }
    Finish(model);
}

void BackOne(EditorModel& model)
{
    model.AddUndoTitle("Send Selected Items Back One in Display Order");
    auto& list = model.DisplayList;
    for (size_t i = 1; i < list.size(); ++i)
        if (list[i].Selected) {
            RecordPosition(model, int(i));
            std::swap(list[i], list[i - 1]);
        }
    Finish(model);
}

void SendToBack(EditorModel& model)
{
    model.AddUndoTitle("Send Selected Items to the Back");
    auto& list = model.DisplayList;
    // Signed, so that an empty list gives -1 and the loop does not run.
    int j = int(list.size()) - 1;
    int low = 0;
    while (low < j) {
        if (list[size_t(j)].Selected) {
            RecordPosition(model, j);
            std::rotate(list.begin() + low, list.begin() + j, list.begin() + j + 1);
            ++low;
        } else {
            --j;
        }
    }
    Finish(model);
}
