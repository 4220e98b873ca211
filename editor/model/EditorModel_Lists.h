#pragma once
// Reaching the kind lists of the editor model by kind number (used only by
// the model's own source files).
#include "editor/model/EditorModel.h"
#include <utility>

// The kinds in the order the identifier index is built from their lists.
inline constexpr int32_t IndexOrder[] = {
    DisplayType::PencilObject, DisplayType::Line,   DisplayType::PolyLine,    DisplayType::FloodFill,
    DisplayType::Text,         DisplayType::Rectangle, DisplayType::Circle,   DisplayType::FreeForm,
    DisplayType::EraseObject,  DisplayType::Block,  DisplayType::BackStitch,  DisplayType::SpecialityStitch};

// Calls f with the list of `kind`; false for a kind that has none.
template <class F> decltype(auto) EditorModel::WithList(int32_t kind, F&& f)
{
    switch (kind) {
    case DisplayType::PencilObject: f(PointList); return true;
    case DisplayType::Rectangle: f(RectangleList); return true;
    case DisplayType::Line: f(LineList); return true;
    case DisplayType::FreeForm: f(FreeFormList); return true;
    case DisplayType::Text: f(TextList); return true;
    case DisplayType::FloodFill: f(FloodFillList); return true;
    case DisplayType::EraseObject: f(EraseList); return true;
    case DisplayType::Circle: f(CircleList); return true;
    case DisplayType::Block: f(BlockList); return true;
    case DisplayType::PolyLine: f(PolyLineList); return true;
    case DisplayType::BackStitch: f(BackStitches); return true;
    case DisplayType::SpecialityStitch: f(LibraryReferences); return true;
    default: return false;
    }
}

template <class F> decltype(auto) EditorModel::WithList(int32_t kind, F&& f) const
{
    return const_cast<EditorModel*>(this)->WithList(kind, [&](auto& list) { f(std::as_const(list)); });
}
