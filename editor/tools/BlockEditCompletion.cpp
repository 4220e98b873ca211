/*
 * Fits a block's centre to its stitches after an edit and spreads the result to the blocks linked
 * with it. Each stitch has a source position (OriginalX, OriginalY) and a shown one (X, Y).
 * CompleteBlockEdit boxes the shown positions, lets BestCentre search a window around them, and
 * shifts the source positions to suit the centre found. PassOn then copies the pattern to the
 * master and its other followers, and Rebase sets areas and centres from the source positions. The
 * area from before the edit has to be kept, because PassOn measures each target's displacement
 * from it.
 */
#include "editor/tools/BlockEditCompletion.h"
#include "editor/library/BlockTransforms.h"
#include "editor/model/EditorModel.h"
#include "editor/model/EditorServices.h"
#include <algorithm>
#include <limits>

namespace {

// The centre of the window that puts the transformed source stitches
// nearest to the shown ones (least sum of squared distances; the first in
// column-then-row order wins a tie). With the source offset by the
// candidate, each stitch lands at candidate + a fixed offset, so the score of
// a candidate c is n c^2 + 2 c S1 + S2 per axis and every candidate is
// scored in constant time, exactly as scoring stitch by stitch would.
QPoint BestCentre(const blockitem& block, int32_t minX, int32_t minY, const arearect& window)
{
    // Transforms the source stitches as offsets from the shown box's corner, with the block's own
    // angle and axis, so that a candidate centre can be added afterwards as a plain shift.
    blockitem offsets;
    offsets.Angle = block.Angle;
    offsets.Axis = block.Axis;
    offsets.Points.reserve(block.Points.size());
    for (const transpixel& p : block.Points)
        offsets.Points.push_back({0, 0, p.OriginalX - minX, p.OriginalY - minY, 0, false});
    ApplyBlockTransform(offsets);

    const int64_t n = int64_t(block.Points.size());
    int64_t sx1 = 0, sx2 = 0, sy1 = 0, sy2 = 0;
    for (size_t k = 0; k < block.Points.size(); ++k) {
        // The error left when the candidate is 0. With a single stitch and ex = -7, n is 1, sx1 is
        // -7 and sx2 is 49, so column 7 scores 49 - 98 + 49 = 0 and column 6 scores 36 - 84 + 49 =
        // 1.
        const int64_t ex = int64_t(offsets.Points[k].X) - block.Points[k].X;
        const int64_t ey = int64_t(offsets.Points[k].Y) - block.Points[k].Y;
        sx1 += ex;
        sx2 += ex * ex;
        sy1 += ey;
        sy2 += ey * ey;
    }
    QPoint best(window.Left, window.Top);
    int64_t bestScore = std::numeric_limits<int64_t>::max();
    // Right and Bottom are not tried themselves. The caller passes only a window with some width
    // and height, so at least one candidate is scored.
    for (int64_t cx = window.Left; cx < window.Right; ++cx) {
        const int64_t scoreX = n * cx * cx + 2 * cx * sx1 + sx2;
        for (int64_t cy = window.Top; cy < window.Bottom; ++cy) {
            const int64_t score = scoreX + n * cy * cy + 2 * cy * sy1 + sy2;
            if (score < bestScore) {
                bestScore = score;
                best = QPoint(int32_t(cx), int32_t(cy));
            }
        }
    }
    return best;
}

// Gives block `target` the edited pattern of `edited` at its own place.
void PassOn(EditorModel& model, EditorServices& services, int target, const blockitem& edited, const arearect& old,
            int32_t h, int32_t i)
{
    blockitem& l = model.BlockList[size_t(target)];
    // Saved before anything in the target changes, so that Undo gets its old stitches and area.
    model.SaveBlockContentsForUndo(l.ItemNumber);
    const int32_t dx = l.Area.Left + h - old.Left;
    const int32_t dy = l.Area.Top + i - old.Top;
    l.Area = {edited.Area.Left + dx, edited.Area.Top + dy, edited.Area.Right + dx, edited.Area.Bottom + dy};
    l.RotationCentre = edited.RotationCentre + QPoint(dx, dy);
    l.MirrorCentre = edited.MirrorCentre + QPoint(dx, dy);
    l.Points.resize(edited.Points.size());
    // Angle, axis and the shown positions are not copied: the target keeps its own turn and
    // mirror, and the transform below is applied to the new source stitches.
    for (size_t k = 0; k < edited.Points.size(); ++k) {
        l.Points[k].OriginalX = edited.Points[k].OriginalX + dx;
        l.Points[k].OriginalY = edited.Points[k].OriginalY + dy;
        l.Points[k].Colour = edited.Points[k].Colour;
        l.Points[k].Transparent = edited.Points[k].Transparent;
    }
    const int32_t id = l.ItemNumber;
    services.ApplyBlockTransform(target, id);
    model.RefreshDisplayItem(id);
}

// Area = the box of the source stitches; both centres at its top-left.
void Rebase(blockitem& block)
{
    // A block without stitches has no box, so it keeps the area and centres it had.
    if (block.Points.empty())
        return;
    arearect box{std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max(),
                 std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min()};
    for (const transpixel& p : block.Points) {
        box.Left = std::min(box.Left, p.OriginalX);
        box.Top = std::min(box.Top, p.OriginalY);
        box.Right = std::max(box.Right, p.OriginalX);
        box.Bottom = std::max(box.Bottom, p.OriginalY);
    }
    // Right and Bottom lie one past the last stitch: stitches in columns 3 to 5 give Left 3 and
    // Right 6.
    block.Area = {box.Left, box.Top, box.Right + 1, box.Bottom + 1};
    block.RotationCentre = QPoint(box.Left, box.Top);
    block.MirrorCentre = block.RotationCentre;
}

} // namespace

void CompleteBlockEdit(EditorModel& model, EditorServices& services, int32_t id)
{
    const int b = model.FindObject(DisplayType::Block, id);
    if (b < 0) {
        model.RefreshDisplayItem(id);
        return;
    }
    if (model.BlockList[size_t(b)].Points.empty()) {
        // With titles off, the deletion starts no titled step of its own. The earlier setting is
        // put back, whatever it was.
        const bool titles = model.RecordUndoTitles;
        model.RecordUndoTitles = false;
        model.DeleteBlockObject(id);
        model.RecordUndoTitles = titles;
        return;
    }

    blockitem& edited = model.BlockList[size_t(b)];
    const arearect old = edited.Area;
    int32_t minX = edited.Points[0].X, minY = edited.Points[0].Y;
    int32_t maxX = minX, maxY = minY;
    for (const transpixel& p : edited.Points) {
        minX = std::min(minX, p.X);
        minY = std::min(minY, p.Y);
        maxX = std::max(maxX, p.X);
        maxY = std::max(maxY, p.Y);
    }
    const int entry = model.FindDisplayEntry(DisplayType::Block, id);
    arearect window = entry >= 0 ? model.DisplayList[size_t(entry)].Area : edited.Area;
    // Widens the window where shown stitches stick out of it. Shown columns 4 to 9 against a
    // window of 5 to 8 give Left 3 and Right 10, so columns 3 to 9 are tried.
    if (minX < window.Left)
        window.Left = minX - 1;
    if (minY < window.Top)
        window.Top = minY - 1;
    if (maxX > window.Right)
        window.Right = maxX + 1;
    if (maxY > window.Bottom)
        window.Bottom = maxY + 1;
    if (window.Right > window.Left && window.Bottom > window.Top) {
        const QPoint best = BestCentre(edited, minX, minY, window);
        const int32_t h = best.x() - minX, i = best.y() - minY;
        edited.Area = {minX + h, minY + i, maxX + h, maxY + i};
        edited.RotationCentre = best;
        edited.MirrorCentre = best;
        // BestCentre measured the source stitches from (minX, minY). Moving them by best minus
        // that corner keeps the same offsets from the new centre: with minX 4 and a best column of
        // 6, each source column grows by 2.
        for (transpixel& p : edited.Points) {
            p.OriginalX += h;
            p.OriginalY += i;
        }

        // The number that ties the linked blocks together. If block 7 follows block 3, an edit of
        // 7 goes to 3 and to the others that follow 3; if 3 itself is edited, it goes to its
        // followers.
        int32_t master = id;
        if (edited.Linked) {
            master = edited.LinkedBlock;
            const auto found = std::find_if(model.BlockList.begin(), model.BlockList.end(),
                                            [master](const blockitem& l) { return l.ItemNumber == master; });
            if (found != model.BlockList.end() && found->ItemNumber != id)
                PassOn(model, services, int(found - model.BlockList.begin()), model.BlockList[size_t(b)], old, h, i);
        }
        for (size_t l = 0; l < model.BlockList.size(); ++l) {
            const blockitem& block = model.BlockList[l];
            // The edited block is left out, as it already holds the pattern and would otherwise be
            // both source and target of the copy.
            if (int(l) != b && block.Linked && block.LinkedBlock == master)
                PassOn(model, services, int(l), model.BlockList[size_t(b)], old, h, i);
            Rebase(model.BlockList[l]);
        }
    }
    model.RefreshDisplayItem(id);
}
