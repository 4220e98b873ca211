/*
 * Computes where the stitches of a block now lie, and makes and breaks the links by which one
 * block follows another. LinkSelectedBlocks decides which block follows which and leaves the work
 * to SetBlockLink, which copies the master's source points and then has ApplyBlockTransform derive
 * the current positions from them. BreakSelectedBlockLinks only resets link fields, so the
 * stitches stay as they are. Undo records are written before a block is changed, because they are
 * built from its state at that moment. Blocks are named by ItemNumber and looked up to get their
 * position in BlockList.
 */
#include "editor/library/BlockTransforms.h"
#include "editor/model/EditorModel.h"
#include "editor/model/ObjectGeometry.h"
#include "editor/model/UndoRecordWriter.h"
#include <algorithm>
#include <utility>

// Starts from the source points each time and never writes to them, so calling it again does not
// add a second turn or shift. The order turn, mirror, shift matters: the mirror works on the
// turned point, and delta is added last, unaffected by either.
void ApplyBlockTransform(blockitem& block)
{
    // The angle is in tenths of a degree, so 900 is a quarter turn.
    const int32_t turn = ReduceTenths(block.Angle);
    const int32_t cx = block.RotationCentre.x();
    const int32_t cy = block.RotationCentre.y();
    const int32_t mx = block.MirrorCentre.x();
    const int32_t my = block.MirrorCentre.y();
    for (transpixel& p : block.Points) {
        int32_t x = p.OriginalX;
        int32_t y = p.OriginalY;
        const int32_t dx = x - cx;
        const int32_t dy = y - cy;
        switch (turn) {
        case 0:
        case 3600: break;
        // Quarter turns use whole numbers only and so lose nothing to rounding. A point 3 to the
        // right of the centre has dx = 3, dy = 0 and lands at (cx, cy - 3).
        case 900: x = cx + dy; y = cy - dx; break;
        case 1800: x = cx - dx; y = cy - dy; break;
        case 2700: x = cx - dy; y = cy + dx; break;
        default: {
            const QPoint q = RotatePointAboutCentre(turn / 10.0, cx, cy, x, y);
            x = q.x();
            y = q.y();
        }
        }
        if (block.Axis != 2) {
            const QPoint q = MirrorPointAboutLine(block.Axis == 1 ? 1 : 0, mx, my, x, y);
            x = q.x();
            y = q.y();
        }
        p.X = x + block.delta.x();
        p.Y = y + block.delta.y();
    }
}

void ApplyBlockTransform(std::vector<blockitem>& blocks, int index, int32_t id)
{
    // Both tests are needed: the position must lie in the list, and the block there must still be
    // the one meant. A position that has gone stale changes nothing.
    if (index >= 0 && size_t(index) < blocks.size() && blocks[size_t(index)].ItemNumber == id)
        ApplyBlockTransform(blocks[size_t(index)]);
}

int CountBlockFollowers(const std::vector<blockitem>& blocks, int32_t master)
{
    // Linked is tested as well as the number, so a number left in LinkedBlock of an unlinked block
    // does not count.
    return int(std::count_if(blocks.begin(), blocks.end(),
                             [master](const blockitem& b) { return b.Linked && b.LinkedBlock == master; }));
}

namespace {

std::string LinkRecord(const blockitem& block)
{
    // Holds the link as it stands now, so it has to be built before Linked and LinkedBlock are
    // overwritten.
    return UndoRecordWriter("Block,Link,").Int(block.ItemNumber).Bool(block.Linked).Int(block.LinkedBlock).Take();
}

void Unlink(EditorModel& model, blockitem& block)
{
    model.AddUndoRecord(LinkRecord(block));
    block.Linked = false;
    block.LinkedBlock = -1;
}

int FindBlockById(const std::vector<blockitem>& blocks, int32_t id)
{
    for (size_t i = 0; i < blocks.size(); ++i)
        if (blocks[i].ItemNumber == id)
            return int(i);
    return -1;
}

} // namespace

void SetBlockLink(EditorModel& model, int32_t id, bool link, int32_t master)
{
    model.RebuildIdIndex();
    const int p = model.FindObject(DisplayType::Block, id);
    if (p < 0)
        return;
    std::vector<blockitem>& blocks = model.BlockList;

    // A negative master counts as a break even when link is set. The title is left out while
    // RecordUndoTitles is off, and nothing at all is logged while an undo is running.
    if (!link || master < 0) {
        if (!model.UndoInProgress) {
            if (model.RecordUndoTitles)
                model.AddUndoTitle("Break Block Link");
            model.AddUndoRecord(LinkRecord(blocks[size_t(p)]));
        }
        blocks[size_t(p)].Linked = false;
        blocks[size_t(p)].LinkedBlock = -1;
        return;
    }

    // The master is not negative here and a break stores -1, so a block unlinked by this code does
    // not match. A block that follows this master already is left alone, without an undo record.
    if (master == blocks[size_t(p)].LinkedBlock)
        return;
    int m = model.FindObject(DisplayType::Block, master);
    if (m < 0)
        return;
    // Goes up one level, so that the block follows a free-standing master and not another
    // follower. If block 8 follows 5, linking block 3 to 8 makes it follow 5. When the master's
    // own master is not found, the one asked for is used.
    if (blocks[size_t(m)].Linked && blocks[size_t(m)].LinkedBlock >= 0) {
        const int top = model.FindObject(DisplayType::Block, blocks[size_t(m)].LinkedBlock);
        if (top >= 0)
            m = top;
    }
    // A block never follows itself (a damaged link chain could lead back to it).
    if (m == p)
        return;

    // Has to come before the points are overwritten below, as the block's old pattern is gone
    // after that.
    if (!model.UndoInProgress)
        model.SaveBlockContentsForUndo(id);

    blockitem& block = blocks[size_t(p)];
    const blockitem& source = blocks[size_t(m)];
    block.Linked = true;
    block.LinkedBlock = source.ItemNumber;
    // The distance between the two top-left corners. With Left 30 here and 10 in the master, dx is
    // 20, and a master point at OriginalX 12 becomes 32. Left and Top stay, while Right and Bottom
    // move so that the block takes the master's size.
    const int32_t dx = block.Area.Left - source.Area.Left;
    const int32_t dy = block.Area.Top - source.Area.Top;
    block.Area.Right = source.Area.Right + dx;
    block.Area.Bottom = source.Area.Bottom + dy;
    block.Points.resize(source.Points.size());
    for (size_t j = 0; j < source.Points.size(); ++j) {
        transpixel& to = block.Points[j];
        const transpixel& from = source.Points[j];
        to.OriginalX = from.OriginalX + dx;
        to.OriginalY = from.OriginalY + dy;
        to.Colour = from.Colour;
        to.Transparent = from.Transparent;
    }
    // The loop filled in only the source points, colours and transparency. This sets X and Y,
    // using the block's own angle, mirror and delta, which are not copied from the master.
    ApplyBlockTransform(block);
    model.RefreshDisplayItem(id);
}

void BreakSelectedBlockLinks(EditorModel& model)
{
    model.AddUndoTitle("Break Selected Block Links");
    std::vector<blockitem>& blocks = model.BlockList;
    for (displaylist& entry : model.DisplayList) {
        if (!entry.Selected || !entry.Visible || entry.DisplayType != DisplayType::Block)
            continue;
        const int32_t id = entry.ItemNumber;
        const int p = model.FindObject(DisplayType::Block, id);
        if (p >= 0) {
            // A block that follows another loses just its own link. Otherwise it may be a master,
            // so the whole list is searched for its followers; without any, nothing happens.
            if (blocks[size_t(p)].Linked) {
                Unlink(model, blocks[size_t(p)]);
            } else {
                for (size_t k = 0; k < blocks.size(); ++k)
                    if (int(k) != p && blocks[k].Linked && blocks[k].LinkedBlock == id)
                        Unlink(model, blocks[k]);
            }
        }
        if (model.DeselectAfterOperation) {
            model.AddUndoRecord(UndoRecordWriter("Select,").Int(id).Take());
            entry.Selected = false;
        }
    }
}

void LinkSelectedBlocks(EditorModel& model)
{
    std::vector<displaylist>& entries = model.DisplayList;
    const auto isSelectedBlock = [](const displaylist& e) { return e.Selected && e.DisplayType == DisplayType::Block; };
    // All early returns come before RecordUndoTitles is switched off, so none of them can leave it
    // off.
    if (std::count_if(entries.begin(), entries.end(), isSelectedBlock) != 2)
        return;
    const auto first = std::find_if(entries.begin(), entries.end(), isSelectedBlock);
    const auto second = std::find_if(first + 1, entries.end(), isSelectedBlock);
    size_t ea = size_t(first - entries.begin());
    size_t eb = size_t(second - entries.begin());
    int32_t a = entries[ea].ItemNumber;
    int32_t b = entries[eb].ItemNumber;
    if (a == b)
        return;
    const std::vector<blockitem>& blocks = model.BlockList;
    const int pa = FindBlockById(blocks, a);
    const int pb = FindBlockById(blocks, b);
    if (pa < 0 || pb < 0)
        return;

    // The steps below add one title themselves, and SetBlockLink may run several times under it.
    model.RecordUndoTitles = false;
    const bool freeA = !blocks[size_t(pa)].Linked;
    const bool freeB = !blocks[size_t(pb)].Linked;
    int32_t masterA = freeA ? -1 : blocks[size_t(pa)].LinkedBlock;
    int32_t masterB = freeB ? -1 : blocks[size_t(pb)].LinkedBlock;
    bool linked = true;
    if (freeA && freeB) {
        // Block a is to be the master. With 1 follower for a and 3 for b they swap, so one
        // follower has to move instead of three; a tie keeps the earlier block as a.
        if (CountBlockFollowers(blocks, a) < CountBlockFollowers(blocks, b)) {
            std::swap(a, b);
            std::swap(ea, eb);
        }
        model.AddUndoTitle("Link Master Block " + std::to_string(b) + " and all Linked Blocks to Block " +
                           std::to_string(a));
        SetBlockLink(model, b, true, a);
        // The numbers are collected first because each SetBlockLink call changes the LinkedBlock
        // this search looks at. Without the second loop these blocks would go on following b,
        // which is now a follower itself.
        std::vector<int32_t> followers;
        for (const blockitem& k : model.BlockList)
            if (k.Linked && k.LinkedBlock == b)
                followers.push_back(k.ItemNumber);
        for (int32_t k : followers)
            SetBlockLink(model, k, true, a);
    } else if (!freeA && !freeB) {
        if (masterA == masterB) {
            // Both follow one master already: nothing changes and nothing is logged.
            linked = false;
        } else {
            // Here the followers of the two masters are compared, not those of the selected
            // blocks. Only b changes sides: if a's master has 3 followers and b's has 5, the swap
            // makes the former a join the larger group.
            if (CountBlockFollowers(blocks, masterA) < CountBlockFollowers(blocks, masterB)) {
                std::swap(a, b);
                std::swap(ea, eb);
                std::swap(masterA, masterB);
            }
            model.AddUndoTitle("Link Block " + std::to_string(b) + " to Block " + std::to_string(masterA));
            SetBlockLink(model, b, true, masterA);
        }
    } else {
        // Exactly one of the two is linked. After the swap a is the free one, and the linked block
        // b leaves its earlier master to follow it.
        if (!freeA) {
            std::swap(a, b);
            std::swap(ea, eb);
        }
        model.AddUndoTitle("Link Block " + std::to_string(b) + " to Block " + std::to_string(a));
        SetBlockLink(model, b, true, a);
    }
    if (linked && model.DeselectAfterOperation) {
        model.AddUndoRecord(UndoRecordWriter("Select,").Int(a).Take());
        model.AddUndoRecord(UndoRecordWriter("Select,").Int(b).Take());
        entries[ea].Selected = false;
        entries[eb].Selected = false;
    }
    model.RecordUndoTitles = true;
}
