// The objects' pop-up menu and the by-kind items of the View menu follow the
// drawing and its selection each time they open.
#include "EditorFixture.h"
#include <QAction>
#include <QMenu>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {
struct PopupEditor : EditorFixture {
    PopupEditor() : EditorFixture(20, 10)
    {
        editor->InitialiseEditor();
        editor->Zoom = 5;
        editor->PanX = 0;
        editor->PanY = 0;
        editor->RedrawImage();
        // A pencil object, a line and another pencil object.
        editor->ToolButton("PixelEditButton")->click();
        Stroke(QPoint(1, 1), QPoint(2, 1));
        editor->ToolButton("LineButton")->click();
        Stroke(QPoint(5, 5), QPoint(9, 5));
        editor->ToolButton("PixelEditButton")->click();
        Stroke(QPoint(1, 3), QPoint(2, 3));
        for (auto& entry : editor->DisplayList)
            entry.Selected = false;
    }
    void Stroke(QPoint from, QPoint to)
    {
        editor->Image1->OnMouseDown(Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, from.x() * 5 + 2, from.y() * 5 + 2);
        editor->Image1->OnMouseMove(Qt::LeftButton, Qt::NoModifier, to.x() * 5 + 2, to.y() * 5 + 2);
        editor->Image1->OnMouseUp(Qt::LeftButton, Qt::NoModifier, to.x() * 5 + 2, to.y() * 5 + 2);
    }
    QAction* Popup(const char* name) const { return editor->PopupMenu1->findChild<QAction*>(name); }
    void Open(QMenu* menu) const { emit menu->aboutToShow(); }
};
} // namespace

TEST(PopupMenu, ItemsFollowTheSelection)
{
    PopupEditor f;
    ASSERT_EQ(f->DisplayList.size(), 3u);
    // Captions and order of the commands on the selection.
    QStringList captions;
    for (QAction* item : f->PopupMenu1->actions())
        if (!item->isSeparator())
            captions << item->text();
    EXPECT_EQ(captions.mid(0, 10), QStringList({"Bring to Front", "Forward One", "Back One", "Send to Back",
                                                "Hide Selected Objects", "Delete", "Copy", "Mirror Copy", "Move",
                                                "Rotate"}));

    struct Case {
        std::vector<bool> selected;   // pencil, line, pencil
        bool order, pencilEdit;
    };
    const Case cases[] = {{{false, false, false}, false, false},
                          {{true, false, false}, true, true},
                          {{true, false, true}, true, false},
                          {{false, true, false}, true, false}};
    for (const Case& c : cases) {
        for (size_t i = 0; i < 3; ++i)
            f->DisplayList[i].Selected = c.selected[i];
        const bool any = c.order;
        f.Open(f->PopupMenu1);
        SCOPED_TRACE(testing::Message() << c.selected[0] << c.selected[1] << c.selected[2]);
        for (const char* item : {"BringtoFront1", "ForwardOne1", "BackOne1", "SendtoBack1", "N45"})
            EXPECT_EQ(f.Popup(item)->isVisible(), c.order) << item;
        EXPECT_EQ(f.Popup("HideSelected1")->isVisible(), any);
        for (const char* item : {"Cut2", "Copy2", "Move2"})
            EXPECT_EQ(f.Popup(item)->isEnabled(), any) << item;
        EXPECT_TRUE(f.Popup("Mirror2")->isEnabled());
        EXPECT_TRUE(f.Popup("Rotate1")->isEnabled());
        EXPECT_TRUE(f.Popup("N30")->isVisible());
        EXPECT_TRUE(f.Popup("EditPencilObject1")->isVisible());
        EXPECT_EQ(f.Popup("EditPencilObject1")->isEnabled(), c.pencilEdit);
        EXPECT_TRUE(f.Popup("EditLine1")->isVisible());
        EXPECT_EQ(f.Popup("EditLine1")->isEnabled(), bool(c.selected[1]));
        // No erase objects or blocks in the drawing.
        for (const char* item : {"EditEraseItem1", "EditFloodFill", "EditBackStitches1", "N31", "EditBlock2", "EditBlock1"})
            EXPECT_FALSE(f.Popup(item)->isVisible()) << item;
    }
}

TEST(PopupMenu, CommandReachesTheSelection)
{
    PopupEditor f;
    f->DisplayList[2].Selected = true;
    f.Open(f->PopupMenu1);
    f.Popup("HideSelected1")->trigger();
    EXPECT_TRUE(f->DisplayList[0].Visible);
    EXPECT_FALSE(f->DisplayList[2].Visible);
    f->Undo1Click();
    EXPECT_TRUE(f->DisplayList[2].Visible);
}

TEST(PopupMenu, ViewMenuKindItemsFollowTheDrawing)
{
    PopupEditor f;
    QMenu* hide = f->Hide1->menu();
    f.Open(hide);
    EXPECT_TRUE(f->MenuItem("AllPencilObjects1")->isEnabled());
    EXPECT_TRUE(f->MenuItem("AllLines2")->isEnabled());
    EXPECT_FALSE(f->MenuItem("AllFloodFills2")->isEnabled());
    EXPECT_FALSE(f->MenuItem("SelectedItems1")->isEnabled());
    f->MenuItem("AllPencilObjects1")->trigger();
    EXPECT_FALSE(f->DisplayList[0].Visible);
    EXPECT_TRUE(f->DisplayList[1].Visible);
    EXPECT_FALSE(f->DisplayList[2].Visible);

    f.Open(f->Show1->menu());
    EXPECT_TRUE(f->MenuItem("AllPoints1")->isEnabled());
    EXPECT_FALSE(f->MenuItem("AllBlocks1")->isEnabled());
    f->MenuItem("AllPoints1")->trigger();
    EXPECT_TRUE(f->DisplayList[0].Visible);

    // The Edit menu's Select submenu by the same keys.
    f.Open(f->Select2->menu());
    EXPECT_TRUE(f->MenuItem("SelectAllLines1")->isEnabled());
    EXPECT_FALSE(f->MenuItem("SelectAllEraseObjects1")->isEnabled());
}
