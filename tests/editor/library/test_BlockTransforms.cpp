#include "tests/editor/library/LinkedModel.h"
#include <gtest/gtest.h>

namespace {

// Where one source stitch lands under a transform.
QPoint Transformed(QPoint source, int32_t angle, int32_t axis = 2, QPoint rotationCentre = {10, 10},
                   QPoint mirrorCentre = {5, 5}, QPoint delta = {})
{
    blockitem b;
    b.Angle = angle;
    b.Axis = axis;
    b.RotationCentre = rotationCentre;
    b.MirrorCentre = mirrorCentre;
    b.delta = delta;
    b.Points = {{0, 0, source.x(), source.y(), 7, true}};
    ApplyBlockTransform(b);
    EXPECT_EQ(b.Points[0].OriginalX, source.x());   // the source point is never touched
    EXPECT_TRUE(b.Points[0].Transparent);
    return {b.Points[0].X, b.Points[0].Y};
}

std::vector<QPoint> Positions(const blockitem& b)
{
    std::vector<QPoint> out;
    for (const transpixel& p : b.Points)
        out.emplace_back(p.X, p.Y);
    return out;
}

} // namespace

TEST(BlockTransform, TurnsMirrorsAndShiftsSourcePoints)
{
    struct Case {
        QPoint Source;
        int32_t Angle, Axis;
        QPoint Delta, Expected;
    } cases[] = {
        {{11, 10}, 900, 2, {}, {10, 9}},     // right of the centre goes above it
        {{11, 10}, 1800, 2, {}, {9, 10}},
        {{11, 10}, 2700, 2, {}, {10, 11}},
        {{11, 12}, 900, 2, {}, {12, 9}},
        {{11, 10}, 4500, 2, {}, {10, 9}},    // 450 degrees is a quarter turn
        {{11, 10}, -900, 2, {}, {10, 11}},
        {{13, 14}, 3600, 2, {}, {13, 14}},   // a whole turn keeps it in place
        {{13, 14}, 0, 2, {}, {13, 14}},
        {{11, 10}, 450, 2, {}, {11, 9}},     // 45 degrees: offsets rounded halves upward
        {{5, 3}, 0, 1, {}, {4, 3}},          // the mirror line lies between columns 4 and 5
        {{4, 3}, 0, 1, {}, {5, 3}},
        {{4, 3}, 0, 0, {}, {4, 6}},
        {{4, 3}, 0, 2, {}, {4, 3}},
        {{11, 10}, 900, 1, {2, -1}, {2 * 5 - 1 - 10 + 2, 9 - 1}},   // turn, then mirror, then shift
    };
    for (const Case& c : cases)
        EXPECT_EQ(Transformed(c.Source, c.Angle, c.Axis, {10, 10}, {5, 5}, c.Delta), c.Expected)
            << c.Source.x() << "," << c.Source.y() << " angle " << c.Angle << " axis " << c.Axis;
}

TEST(BlockTransform, WorksOnlyOnTheBlockNamed)
{
    std::vector<blockitem> blocks(1);
    blocks[0].ItemNumber = 4;
    blocks[0].Points = {{0, 0, 3, 3, 1, false}};
    ApplyBlockTransform(blocks, 0, 5);
    ApplyBlockTransform(blocks, 1, 4);
    EXPECT_EQ(blocks[0].Points[0].X, 0);
    ApplyBlockTransform(blocks, 0, 4);
    EXPECT_EQ(blocks[0].Points[0].X, 3);
}

TEST(BlockLinks, AFollowerTakesTheMastersPatternAtItsOwnPlaceAndTurn)
{
    LinkedModel m;
    m.AddBlock(2, 2, {{0, 0}, {1, 0}, {2, 0}});
    m.AddBlock(10, 5, {{0, 0}});
    // Taken once both are added: adding a block may move the others.
    blockitem& master = m.Block(0);
    // The master is turned; the follower is not.
    master.Angle = 900;
    ApplyBlockTransform(master);
    const blockitem before = m.Block(1);
    SetBlockLink(m.Model, 1, true, 0);
    const blockitem& follower = m.Block(1);
    EXPECT_TRUE(follower.Linked);
    EXPECT_EQ(follower.LinkedBlock, 0);
    EXPECT_EQ(follower.Area, (arearect{10, 5, 13, 6}));
    EXPECT_EQ(Positions(follower), (std::vector<QPoint>{{10, 5}, {11, 5}, {12, 5}}));
    EXPECT_EQ(Positions(m.Block(0)), (std::vector<QPoint>{{2, 2}, {2, 1}, {2, 0}}));
    EXPECT_EQ(follower.Points[2].Colour, 3);
    EXPECT_EQ(m.Model.DisplayList[1].Area, (arearect{10, 5, 13, 6}));
    // The link logs the follower as it was, without a title of its own.
    ASSERT_EQ(m.Model.UndoLog.size(), 1u);
    EXPECT_EQ(m.Model.UndoLog[0], "Block,ChangeContents,1,10,5,11,6,0,-1,10,5,0,10,5,2,0,0,10,5,10,5,1,0,");

    // Undoing the step puts the block back as it was.
    m.Model.AddUndoTitle("Link");
    std::swap(m.Model.UndoLog[0], m.Model.UndoLog[1]);
    m.Model.UndoClick();
    EXPECT_EQ(m.Block(1), before);
}

TEST(BlockLinks, LinkingToAFollowerFollowsItsMasterAndRepeatedLinksChangeNothing)
{
    LinkedModel m;
    m.AddBlock(0, 0, {{0, 0}, {1, 1}});
    m.AddBlock(5, 0, {{0, 0}});
    m.AddBlock(9, 0, {{0, 0}});
    SetBlockLink(m.Model, 1, true, 0);
    SetBlockLink(m.Model, 2, true, 1);
    EXPECT_EQ(m.Block(2).LinkedBlock, 0);
    const size_t logged = m.Model.UndoLog.size();
    SetBlockLink(m.Model, 2, true, 0);
    EXPECT_EQ(m.Model.UndoLog.size(), logged);
    // Unknown blocks, and a master asked to follow its own follower, change nothing.
    SetBlockLink(m.Model, 7, true, 0);
    SetBlockLink(m.Model, 2, true, 7);
    SetBlockLink(m.Model, 0, true, 1);
    EXPECT_FALSE(m.Block(0).Linked);
    EXPECT_EQ(m.Model.UndoLog.size(), logged);

    SetBlockLink(m.Model, 2, false, 0);
    EXPECT_FALSE(m.Block(2).Linked);
    EXPECT_EQ(m.Block(2).LinkedBlock, -1);
    EXPECT_EQ(m.Model.UndoLog.back(), "Block,Link,2,1,0,");
    EXPECT_EQ(m.Model.UndoLog[m.Model.UndoLog.size() - 2], "Title,Break Block Link");
}

TEST(BlockLinks, LinkBlocksMakesTheBlockWithMoreFollowersTheMaster)
{
    struct Case {
        int FollowersOfFirst, FollowersOfSecond;
        int32_t ExpectedMaster;
        const char* Title;
    } cases[] = {
        {1, 3, 1, "Title,Link Master Block 0 and all Linked Blocks to Block 1"},
        {3, 1, 0, "Title,Link Master Block 1 and all Linked Blocks to Block 0"},
        {2, 2, 0, "Title,Link Master Block 1 and all Linked Blocks to Block 0"},
    };
    for (const Case& c : cases) {
        LinkedModel m;
        m.AddBlock(0, 0, {{0, 0}, {1, 0}});
        m.AddBlock(10, 0, {{0, 0}});
        for (int i = 0; i < c.FollowersOfFirst + c.FollowersOfSecond; ++i)
            m.Follow(m.AddBlock(0, 10 + 5 * i, {{0, 0}}).ItemNumber, i < c.FollowersOfFirst ? 0 : 1);
        m.Select({0, 1});
        LinkSelectedBlocks(m.Model);
        const int32_t other = 1 - c.ExpectedMaster;
        EXPECT_FALSE(m.Block(c.ExpectedMaster).Linked);
        EXPECT_EQ(m.Block(other).LinkedBlock, c.ExpectedMaster);
        for (const blockitem& b : m.Model.BlockList) {
            if (b.ItemNumber >= 2) {
                EXPECT_EQ(b.LinkedBlock, c.ExpectedMaster) << b.ItemNumber;
            }
        }
        EXPECT_EQ(m.Model.UndoLog.front(), c.Title);
        EXPECT_EQ(m.Model.UndoLog[m.Model.UndoLog.size() - 2], "Select," + std::to_string(c.ExpectedMaster) + ",");
        EXPECT_FALSE(m.Model.DisplayList[0].Selected || m.Model.DisplayList[1].Selected);
        EXPECT_TRUE(m.Model.RecordUndoTitles);
    }
}

TEST(BlockLinks, LinkBlocksOnFollowersMovesOnlyOneOfThem)
{
    LinkedModel m;
    for (int i = 0; i < 6; ++i)
        m.AddBlock(10 * i, 0, {{0, 0}});
    m.Follow(2, 0);
    m.Follow(3, 0);
    m.Follow(4, 1);
    m.Follow(5, 0);
    // Two followers of one master: nothing changes and nothing is logged.
    m.Select({2, 3});
    LinkSelectedBlocks(m.Model);
    EXPECT_TRUE(m.Model.UndoLog.empty());
    EXPECT_TRUE(m.Model.DisplayList[2].Selected);
    // Followers of different masters: the one whose master has fewer followers moves.
    m.Select({4, 3});
    LinkSelectedBlocks(m.Model);
    EXPECT_EQ(m.Model.UndoLog.front(), "Title,Link Block 4 to Block 0");
    EXPECT_EQ(m.Block(4).LinkedBlock, 0);
    // One free, one linked: the linked one leaves its master.
    m.Model.UndoLog.clear();
    m.Select({2, 1});
    LinkSelectedBlocks(m.Model);
    EXPECT_EQ(m.Model.UndoLog.front(), "Title,Link Block 2 to Block 1");
    EXPECT_EQ(m.Block(2).LinkedBlock, 1);
    EXPECT_EQ(m.Block(3).LinkedBlock, 0);
    // Not exactly two blocks selected: nothing.
    m.Model.UndoLog.clear();
    m.Select({1, 2, 3});
    LinkSelectedBlocks(m.Model);
    EXPECT_TRUE(m.Model.UndoLog.empty());
}

TEST(BlockLinks, BreakLinkOnAMasterFreesItsFollowersAndUndoLinksThemAgain)
{
    LinkedModel m;
    m.AddBlock(0, 0, {{0, 0}, {1, 0}});
    m.AddBlock(10, 0, {{0, 0}});
    m.AddBlock(20, 0, {{0, 0}});
    m.AddBlock(30, 0, {{0, 0}});
    SetBlockLink(m.Model, 1, true, 0);
    SetBlockLink(m.Model, 2, true, 0);
    m.Model.UndoLog.clear();
    m.Select({0});
    BreakSelectedBlockLinks(m.Model);
    EXPECT_EQ(m.Model.UndoLog, (std::vector<std::string>{"Title,Break Selected Block Links", "Block,Link,1,1,0,",
                                                         "Block,Link,2,1,0,", "Select,0,"}));
    EXPECT_FALSE(m.Block(1).Linked || m.Block(2).Linked);
    EXPECT_FALSE(m.Model.DisplayList[0].Selected);

    // The master changes meanwhile; undo links the followers again and copies its pattern now.
    m.Block(0).Points.push_back({0, 1, 0, 1, 9, false});
    m.Model.UndoClick();
    EXPECT_TRUE(m.Model.DisplayList[0].Selected);
    for (int32_t id : {1, 2}) {
        EXPECT_EQ(m.Block(id).LinkedBlock, 0);
        EXPECT_EQ(m.Block(id).Points.size(), 3u);
    }
    EXPECT_TRUE(m.Model.UndoLog.empty());

    // A selected follower is unlinked itself.
    m.Select({2});
    m.Model.DeselectAfterOperation = false;
    BreakSelectedBlockLinks(m.Model);
    EXPECT_FALSE(m.Block(2).Linked);
    EXPECT_TRUE(m.Block(1).Linked);
    EXPECT_TRUE(m.Model.DisplayList[2].Selected);
}
