/*
 * Answers questions about the drawing by reading the model without changing it. Selection
 * questions scan the display list from the front, while HasObjects looks at the list that holds
 * the kind's own objects. FirstSelectedVisibleObject joins the two: it takes a display entry and
 * turns its identifier into a position in the kind's list.
 */
#include "editor/tools/SelectionQueries.h"
#include <algorithm>

bool AnyObjectSelected(const EditorModel& model)
{
    return std::any_of(model.DisplayList.begin(), model.DisplayList.end(), [](const displaylist& e) { return e.Selected; });
}

bool AnyNonBackStitchSelected(const EditorModel& model)
{
    return std::any_of(model.DisplayList.begin(), model.DisplayList.end(), [](const displaylist& e) {
        return e.Selected && e.DisplayType != DisplayType::BackStitch;
    });
}

int32_t CountSelected(const EditorModel& model, int32_t kind)
{
    // An entry still selected here while its kind's list is empty is not counted; the other kinds
    // go by the display list alone.
    if ((kind == DisplayType::BackStitch && model.BackStitches.empty()) ||
        (kind == DisplayType::SpecialityStitch && model.LibraryReferences.empty()))
        return 0;
    return int32_t(std::count_if(model.DisplayList.begin(), model.DisplayList.end(),
                                 [kind](const displaylist& e) { return e.Selected && e.DisplayType == kind; }));
}

bool HasObjects(const EditorModel& model, int32_t kind)
{
    switch (kind) {
    case DisplayType::PencilObject: return !model.PointList.empty();
    case DisplayType::Rectangle: return !model.RectangleList.empty();
    case DisplayType::Line: return !model.LineList.empty();
    case DisplayType::FreeForm: return !model.FreeFormList.empty();
    case DisplayType::Text: return !model.TextList.empty();
    case DisplayType::FloodFill: return !model.FloodFillList.empty();
    case DisplayType::EraseObject: return !model.EraseList.empty();
    case DisplayType::Circle: return !model.CircleList.empty();
    case DisplayType::Block: return !model.BlockList.empty();
    case DisplayType::PolyLine: return !model.PolyLineList.empty();
    case DisplayType::BackStitch: return !model.BackStitches.empty();
    case DisplayType::SpecialityStitch: return !model.LibraryReferences.empty();
    default: return false;
    }
}

bool SelectionIsSpecialityStitchesOnly(const EditorModel& model)
{
    // Tells an empty selection, which gives false, from one of speciality stitches alone. A
    // selected but hidden rectangle beside a visible speciality stitch still gives true.
    bool found = false;
    for (const displaylist& e : model.DisplayList) {
        if (!e.Selected || !e.Visible)
            continue;
        if (e.DisplayType != DisplayType::SpecialityStitch)
            return false;
        found = true;
    }
    return found;
}

int FirstSelectedVisible(const EditorModel& model, int32_t kind)
{
    for (size_t i = 0; i < model.DisplayList.size(); ++i) {
        const displaylist& e = model.DisplayList[i];
        if (e.Selected && e.Visible && e.DisplayType == kind)
            return int(i);
    }
    return -1;
}

int FirstSelectedVisibleObject(const EditorModel& model, int32_t kind, int& item)
{
    item = -1;
    const int entry = FirstSelectedVisible(model, kind);
    if (entry < 0)
        return -1;
    // Just the first matching entry is tried: if its object is not found the answer is -1, even
    // when a later selected entry would have one.
    item = model.FindObject(kind, model.DisplayList[size_t(entry)].ItemNumber);
    return item >= 0 ? entry : -1;
}
