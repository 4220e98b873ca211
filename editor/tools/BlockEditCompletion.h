#pragma once
// Completing an edit of a block's stitches (Enter in Edit Block): finds the
// centre that best explains the block's shown stitches from its edited
// source stitches, re-bases the source stitches on it, hands the edited
// pattern to the block's master and to every block that follows the same
// master (each at its own place, with its own turn and mirror), and makes
// every block's area the box of its source stitches again. The contents of
// each block it changes join the open "Edit Block" undo step, so one Undo
// puts them all back.
#include <cstdint>

class EditorModel;
class EditorServices;

// `id` is the edited block. A block left without stitches is deleted within
// the same undo step; its followers keep their own stitches.
void CompleteBlockEdit(EditorModel& model, EditorServices& services, int32_t id);
