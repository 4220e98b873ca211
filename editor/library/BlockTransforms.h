#pragma once
// Blocks keep every stitch twice: its source point (OriginalX, OriginalY) and
// where it is now (X, Y). The current positions always follow from the source
// points through the block's turn (RotationCentre, Angle), mirror
// (MirrorCentre, Axis) and shift (delta). A block can follow a master block:
// it takes the master's pattern at its own place and keeps its own transform.
//
// The editor window's members of the same names call these: its
// ApplyBlockTransform(index, id) and SetBlockLink(id, link, master) services
// pass its model on; Break Link and Link Blocks first cancel the current
// operation (Break Link also releases the tool buttons) and redraw afterwards.
#include "common/ChartRecords.h"
#include <cstdint>
#include <vector>

class EditorModel;

// Recomputes X and Y of every stitch from its source point: turned about the
// rotation centre (quarter turns exactly, other angles rounded halves upward),
// mirrored about the grid line before the mirror centre's column (Axis 1) or
// row (Axis 0; 2 is not mirrored), then shifted by delta.
void ApplyBlockTransform(blockitem& block);
// The same for the block at `index` of `blocks`, when it carries `id`.
void ApplyBlockTransform(std::vector<blockitem>& blocks, int index, int32_t id);

// Links block `id` to `master` (link set and master >= 0; a master that is
// itself linked hands over to its own master) or breaks its link. A link
// logs the block's contents for undo; a break logs "Block,Link," with the old
// link. Unknown blocks change nothing.
void SetBlockLink(EditorModel& model, int32_t id, bool link, int32_t master);

// "Break Link": every selected visible block is unlinked; a selected master
// frees all its followers. One undo step.
void BreakSelectedBlockLinks(EditorModel& model);

// "Link Blocks" on exactly two selected blocks: the one with more followers
// (the earlier in the display list on a tie) becomes the master of the other.
void LinkSelectedBlocks(EditorModel& model);

// The blocks that follow block `master` (Linked set, LinkedBlock = master).
int CountBlockFollowers(const std::vector<blockitem>& blocks, int32_t master);
