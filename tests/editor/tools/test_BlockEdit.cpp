#include "tests/editor/tools/ToolFixture.h"
#include "editor/library/BlockTransforms.h"
#include "editor/tools/BlockEditCompletion.h"
#include <gtest/gtest.h>

namespace {

// Enter in Edit Block after `edit` changed the selected block's source stitches.
template <class Edit> void EditAndAccept(Editor& e, Edit edit)
{
    e.Tools.EditBlockClick();
    ASSERT_EQ(e.Tools.ToolMode, ToolMode::EditBlock);
    edit();
    e.Tools.FormKeyDown(Qt::Key_Return);
}

} // namespace

TEST(BlockEdit, UnturnedBlockKeepsItsSourceGridAndGrowsByANewStitch)
{
    Editor e;
    const int32_t master = e.AddBlock({5, 5, 6, 6}, true);
    const int32_t follower = e.AddBlock({20, 10, 21, 11});
    e.Model.BlockList[1].Linked = true;
    e.Model.BlockList[1].LinkedBlock = master;
    const blockitem before = e.Model.BlockList[0];
    EditAndAccept(e, [&] {
        // A stitch painted left of the block, as the press handler adds it.
        blockitem& b = e.Model.BlockList[0];
        b.Points.push_back({4, 5, 4, 5, 7, false});
        ApplyBlockTransform(b);
    });
    const blockitem& b = e.Model.BlockList[0];
    EXPECT_EQ(b.Area, (arearect{4, 5, 7, 7}));
    EXPECT_EQ(b.RotationCentre, QPoint(4, 5));
    EXPECT_EQ(b.Points.back().OriginalX, 4);
    // The follower takes the pattern at its own place and grows the same way.
    const blockitem& f = e.Model.BlockList[1];
    EXPECT_EQ(f.Points.size(), 5u);
    EXPECT_EQ(f.Area, (arearect{19, 10, 22, 12}));
    EXPECT_EQ(f.Points.back().X, 19);
    EXPECT_EQ(f.Points.back().Colour, 7);
    EXPECT_EQ(e.Tools.ToolMode, ToolMode::None);
    EXPECT_FALSE(e.Entry(master).Selected);
    // One Undo puts both blocks and the selection back.
    e.Undo();
    EXPECT_EQ(e.Model.BlockList[0], before);
    EXPECT_EQ(e.Model.BlockList[1].Points.size(), 4u);
    EXPECT_TRUE(e.Entry(master).Selected);
    EXPECT_FALSE(e.Entry(follower).Selected);
}

TEST(BlockEdit, EditingAFollowerChangesEveryBlockOfItsMasterWithTheirOwnTurn)
{
    Editor e;
    const int32_t master = e.AddBlock({2, 2, 3, 2});
    e.AddBlock({10, 2, 11, 2}, true);
    e.AddBlock({2, 10, 3, 10});
    for (size_t k : {1u, 2u}) {
        e.Model.BlockList[k].Linked = true;
        e.Model.BlockList[k].LinkedBlock = master;
    }
    // The third block is turned a quarter about its corner.
    blockitem& turned = e.Model.BlockList[2];
    turned.Angle = 900;
    ApplyBlockTransform(turned);
    EditAndAccept(e, [&] {
        blockitem& b = e.Model.BlockList[0];   // the master is edited
        b.Points[0].Colour = 99;
    });
    for (const blockitem& b : e.Model.BlockList)
        EXPECT_EQ(b.Points[0].Colour, 99);
    EXPECT_EQ(e.Model.BlockList[2].Angle, 900);
    EXPECT_EQ(e.Model.BlockList[2].Points[1].X, 2);      // (3, 10) turned about (2, 10)
    EXPECT_EQ(e.Model.BlockList[2].Points[1].Y, 9);
}

TEST(BlockEdit, CentreSearchTiesGoToTheFirstCandidateAndTheInvariantHolds)
{
    Editor e;
    e.AddBlock({5, 5, 5, 5}, true);
    blockitem& b = e.Model.BlockList[0];
    // Its centre is not at its area's top-left before the edit.
    b.RotationCentre = QPoint(1, 1);
    b.Axis = 1;                                          // mirrored: the shown stitch lies left of its source
    ApplyBlockTransform(b);
    e.Model.RefreshDisplayItem(0);
    EditAndAccept(e, [] {});
    const blockitem& after = e.Model.BlockList[0];
    EXPECT_EQ(after.RotationCentre, after.MirrorCentre);
    EXPECT_EQ(after.RotationCentre, QPoint(after.Area.Left, after.Area.Top));
    blockitem check = after;
    ApplyBlockTransform(check);
    EXPECT_EQ(check.Points, after.Points);               // the new centre explains the shown stitch
}

TEST(BlockEdit, ABlockLeftWithoutStitchesIsRemovedWithinTheEdit)
{
    Editor e;
    e.AddBlock({5, 5, 6, 5}, true);
    EditAndAccept(e, [&] { e.Model.BlockList[0].Points.clear(); });
    EXPECT_TRUE(e.Model.BlockList.empty());
    EXPECT_TRUE(e.Model.DisplayList.empty());
    EXPECT_EQ(e.Model.GetLastUndoTitle(), "Edit Block");
    e.Undo();
    ASSERT_EQ(e.Model.BlockList.size(), 1u);
    EXPECT_EQ(e.Model.BlockList[0].Points.size(), 2u);
    EXPECT_EQ(e.Model.DisplayList.size(), 1u);
}
