#pragma once
// Selecting, deselecting, showing and hiding objects in groups, and deleting
// the selection. Each command is one undo step: its title, then for every
// entry the record that puts back each flag it is about to change. A hidden
// object is deselected; an object that becomes selected is shown. The
// caller redraws (and makes the Select tool current where the menu says so).
#include "editor/model/EditorModel.h"
#include <cstdint>
#include <string>

// The word of a kind in the by-kind titles ("Pencil Objects" ...); empty
// outside 1 to 12.
std::string KindWord(int32_t kind);

// kind 0 stands for every entry ("... All Objects"); another kind for the
// entries of that kind ("... All " + word).
// The Edit menu writes "Deselect," before "Hide,"; the View menu's Select All
// writes "Hide," first.
void SelectObjects(EditorModel& model, int32_t kind, bool hideRecordFirst);
void DeselectObjects(EditorModel& model, int32_t kind);
void InvertSelection(EditorModel& model);
void ShowObjects(EditorModel& model, int32_t kind);
void HideObjects(EditorModel& model, int32_t kind);
void HideSelectedObjects(EditorModel& model);
// Deletes every selected object, last entry first, as one step; nothing when
// nothing is selected.
void DeleteSelectedItems(EditorModel& model);
