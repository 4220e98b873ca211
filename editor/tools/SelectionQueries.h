#pragma once
// What the editor's menus and commands ask of the drawing: whether anything
// is selected, how many objects of a kind are selected (hidden ones counted
// too), and whether the drawing holds any object of a kind.
#include "editor/model/EditorModel.h"
#include <cstdint>

bool AnyObjectSelected(const EditorModel& model);
bool AnyNonBackStitchSelected(const EditorModel& model);
// Selected display entries of `kind`. Back stitches and speciality stitches
// count 0 at once while their list is empty.
int32_t CountSelected(const EditorModel& model, int32_t kind);
// The kind's list is not empty.
bool HasObjects(const EditorModel& model, int32_t kind);
// Some selected visible entry is a speciality stitch and no selected visible
// entry is of another kind.
bool SelectionIsSpecialityStitchesOnly(const EditorModel& model);
// The position of the first display entry that is selected, visible and of
// `kind`; -1 when none.
int FirstSelectedVisible(const EditorModel& model, int32_t kind);
// The same, accepted only when the identifier index places its object inside
// the kind's list with the entry's identifier; the object's list position
// goes to `item`.
int FirstSelectedVisibleObject(const EditorModel& model, int32_t kind, int& item);

inline int32_t CountSelectedPointObjects(const EditorModel& m) { return CountSelected(m, DisplayType::PencilObject); }
inline int32_t CountSelectedRectangles(const EditorModel& m) { return CountSelected(m, DisplayType::Rectangle); }
inline int32_t CountSelectedLines(const EditorModel& m) { return CountSelected(m, DisplayType::Line); }
inline int32_t CountSelectedFreeForms(const EditorModel& m) { return CountSelected(m, DisplayType::FreeForm); }
inline int32_t CountSelectedCircles(const EditorModel& m) { return CountSelected(m, DisplayType::Circle); }
inline int32_t CountSelectedBlocks(const EditorModel& m) { return CountSelected(m, DisplayType::Block); }
inline int32_t CountSelectedPolyLines(const EditorModel& m) { return CountSelected(m, DisplayType::PolyLine); }
inline int32_t CountSelectedBackStitches(const EditorModel& m) { return CountSelected(m, DisplayType::BackStitch); }
