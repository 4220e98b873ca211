#pragma once
// Bring to Front, Forward One, Back One and Send to Back: every selected
// display entry (hidden ones too) moves in the drawing order. One undo step
// each: a "DisplayOrder," record with the entry's position just before each
// move, and with Deselect After Operation on, the selection is cleared at the
// end with a "Select," record per entry. The caller redraws.
#include "editor/model/EditorModel.h"

void BringToFront(EditorModel& model);
void ForwardOne(EditorModel& model);
void BackOne(EditorModel& model);
void SendToBack(EditorModel& model);
