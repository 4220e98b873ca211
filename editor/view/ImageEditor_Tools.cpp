// The window's side of the tools: the editing view's pointer events, the
// tool buttons and the menu items go to Tools; the menus show the tools'
// states each time they open.
#include "editor/view/ImageEditor.h"
#include "platform/Ansi.h"
#include "platform/InputRules.h"
#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>
#include <functional>

namespace {
// The menu of a submenu item, found by the item's object name.
QMenu* Submenu(const QWidget& form, const QString& name)
{
    // Searches all descendants of the form, so nested submenus are found too, and returns the
    // first match. The result is null when no menu has the name; the states helper in
    // InstallToolCommands accepts that and connects nothing.
    for (QMenu* menu : form.findChildren<QMenu*>())
        if (menu->menuAction()->objectName() == name)
            return menu;
    return nullptr;
}
} // namespace

// Draws the small picture for an image index on the spot. An index outside the known ones gives a
// null icon, and setting that on an item leaves it without a picture.
QIcon TImageEditorForm::MenuPicture(int index)
{
    const int widths[] = {1, 2, 4};   // the line width items, pictures 36 to 38
    const bool width = index >= 36 && index <= 38;
    // The shape tools' pictures: filled, or outlined only.
    const bool rectangle = index == 41 || index == 15, ellipse = index == 42 || index == 16,
               freeForm = index == 46 || index == 47;
    if (!width && !rectangle && !ellipse && !freeForm)
        return QIcon();
    QPixmap picture(16, 16);
    // A new pixmap has undefined contents, so it must be cleared before painting; transparency
    // lets the menu's background show through.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    if (width) {
        // The flat cap ends the line exactly at 1 and 15. A square cap would lengthen it by half
        // its width at each end, which for width 4 runs past the 16 pixel picture.
        painter.setPen(QPen(Qt::black, widths[index - 36], Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(QPointF(1, 8), QPointF(15, 8));
        return QIcon(picture);
    }
    painter.setPen(QPen(Qt::black, 1));
    // Each shape has one filled and one outlined index: 41 and 15 for the rectangle, 42 and 16 for
    // the ellipse, 46 and 47 for the free form.
    const bool filled = index == 41 || index == 42 || index == 46;
    painter.setBrush(filled ? QBrush(QColor(64, 128, 255)) : QBrush(Qt::NoBrush));
    if (rectangle) {
        // With a pen 1 wide the outline reaches one pixel beyond the given size, to x = 14 and y =
        // 13, which still fits the picture.
        painter.drawRect(1, 3, 13, 10);
    } else if (ellipse) {
        painter.drawEllipse(1, 3, 13, 10);
    } else {
        // Four uneven corners stand for a free-form shape; drawPolygon joins the last one back to
        // the first.
        const QPoint corners[] = {{1, 12}, {5, 2}, {14, 4}, {11, 14}};
        painter.drawPolygon(corners, 4);
    }
    return QIcon(picture);
}

// Applies a state table to the direct entries of one menu. The table may be partial: an item it
// does not list, or a property it leaves unset, keeps whatever it had, including what an earlier
// opening set. A state function that hides or disables an item must therefore also say when to
// show or enable it again.
void TImageEditorForm::ApplyMenuState(QMenu* menu, const MenuState& state)
{
    if (!menu)
        return;
    for (QAction* item : menu->actions()) {
        // The object name comes first as the key; the caption serves only items without one, such
        // as "Filled" in the shape submenus.
        QString key = item->objectName();
        if (key.isEmpty())
            key = item->text();
        auto it = state.find(key.toStdString());
        // An item is named by its caption as made, before the menu gave it an Alt letter.
        if (it == state.end() && item->objectName().isEmpty())
            it = state.find(platform::WithoutAltLetter(key).toStdString());
        if (it == state.end())
            continue;
        const MenuItemState& s = it->second;
        if (s.Visible)
            item->setVisible(*s.Visible);
        if (s.Enabled)
            item->setEnabled(*s.Enabled);
        if (s.Checked) {
            // An action shows a check mark only if it is checkable, so that is set first. It stays
            // checkable afterwards, so a click flips the mark by itself until the next opening
            // sets it from the state.
            item->setCheckable(true);
            item->setChecked(*s.Checked);
        }
        // Changing the caption of an unnamed item also changes the key it is looked up by next
        // time, so items with varying captions need an object name.
        if (s.Caption)
            item->setText(platform::FromAnsi(*s.Caption));
        if (s.ImageIndex)
            item->setIcon(MenuPicture(*s.ImageIndex));
    }
}

// Connects the view, buttons and menus to their commands. The widgets and menus looked up or
// dereferenced here must already exist. It is meant to run once: a second run would add a second
// set of connections, and one click would then carry out its command twice. PicturePopupMenu is
// the exception in order, since it is read only when the menu is asked for.
void TImageEditorForm::InstallToolCommands()
{
    // ---- The editing view
    EditorPicture->OnMouseDown = [this](Qt::MouseButton button, Qt::MouseButtons held, Qt::KeyboardModifiers shift,
                                        int x, int y) { Tools.PictureMouseDown(button, shift, x, y, held); };
    EditorPicture->OnMouseMove = [this](Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y) {
        Tools.PictureMouseMove(buttons, shift, x, y);
    };
    EditorPicture->OnMouseUp = [this](Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
        // Both release flags are read from the view during this call, so the view has to set them
        // before it calls OnMouseUp.
        Tools.PictureMouseUp(button, shift, x, y, EditorPicture->ReleaseLeaves, EditorPicture->ReleaseEndsDrag);
    };
    EditorPicture->OnDoubleClick = [this] { Tools.PictureDblClick(); };
    // Qt sends this signal only while the view's context menu policy is CustomContextMenu. The
    // point is in the view's coordinates and popup wants screen ones, hence the mapping. Showing
    // the menu emits aboutToShow, which refreshes its entries first.
    connect(EditorPicture, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PicturePopupMenu->popup(EditorPicture->mapToGlobal(at)); });

    // ---- Tool buttons: one tool at a time, the others go up.
    for (int b = int(::ToolButton::PixelEdit); b <= int(::ToolButton::Eyedropper); ++b) {
        // The loop counts through the enum, so it relies on the values from PixelEdit to
        // Eyedropper being consecutive; a tool added outside that range gets no connection. The
        // leading :: picks the enum, because inside the form ToolButton is also a method that
        // finds a button by name.
        const ::ToolButton tool = ::ToolButton(b);
        QToolButton* button = ToolButtons[EditorToolHost::ButtonName(tool)];
        if (!button)
            continue;
        connect(button, &QToolButton::clicked, this, [this, tool, button] {
            // Qt has already toggled the button when clicked arrives, so this is the new state. It
            // must be read before ReleaseToolButtons lets the buttons up, and is then put back.
            // Clicking a raised button gives true and leaves it down; clicking the one that is
            // down gives false and leaves no tool button down.
            const bool down = button->isChecked();
            ReleaseToolButtons();
            ToolSurface.SetToolButtonDown(tool, down);
            // Panning is handled by the form itself; the other tools go to Tools.
            if (tool == ::ToolButton::Pan)
                PanImageButtonClick();
            else
                Tools.ToolButtonClick(tool);
        });
    }
    // The width is copied into w because C++17 does not let a lambda capture a structured binding
    // directly. The last argument tells the two sources apart: false from these buttons, true from
    // the menu items further down.
    for (const auto& [name, width] : {std::pair{"LineWidth1Button", 1}, {"LineWidth2Button", 2}, {"LineWidth4Button", 4}})
        connect(ToolButton(name), &QToolButton::clicked, this, [this, w = width] { Tools.LineWidth1ButtonClick(w, false); });
    connect(ToolButton("FillShapeButton"), &QToolButton::clicked, this, [this] { Tools.FillShapeButtonClick(); });
    connect(ToolButton("FontButton"), &QToolButton::clicked, this, [this] { Tools.FontButtonClick(); });
    connect(ToolButton("SelectStitchButton"), &QToolButton::clicked, this, [this] { Tools.SelectStitchButtonClick(); });
    // The activated signal comes only from a choice made by the user, so setting the box from code
    // does not call back into Tools.
    connect(FontHeightComboBox, &QComboBox::activated, this,
            [this] { Tools.FontHeightComboBoxChange(FontHeightComboBox->currentText()); });

    // ---- Menu items
    const auto on = [this](const QString& name, std::function<void()> handler) {
        // A name that matches no menu item is passed over silently, so a misspelt one shows up
        // only as an item that does nothing.
        if (QAction* item = MenuItem(name))
            connect(item, &QAction::triggered, this, [handler = std::move(handler)] { handler(); });
    };
    // Pairs each menu item with the tool it shares with a button. The names do not always match:
    // Pencil1 stands for PixelEdit and Ellipse1 for Circle. Pan has no entry here.
    const std::pair<const char*, ::ToolButton> toolItems[] = {
        {"Pencil1", ::ToolButton::PixelEdit},       {"EyeDropper1", ::ToolButton::Eyedropper},
        {"Line1", ::ToolButton::Line},              {"PolylineTool1", ::ToolButton::PolyLine},
        {"FloodFill1", ::ToolButton::FloodFill},    {"ReplaceColour1", ::ToolButton::ReplaceColour},
        {"Text1", ::ToolButton::Text},              {"Rectangle1", ::ToolButton::Rectangle},
        {"Ellipse1", ::ToolButton::Circle},         {"FreeForm1", ::ToolButton::FreeForm},
        {"BackStitches2", ::ToolButton::BackStitch}, {"AddSpecialityStitch1", ::ToolButton::SpecialityStitch},
        {"DrawBlockLibraryItem1", ::ToolButton::InsertBlockLibrary}, {"Select1", ::ToolButton::Select},
        {"Erase1", ::ToolButton::Erase},            {"Block1", ::ToolButton::Block}};
    for (const auto& [name, tool] : toolItems)
        on(name, [this, t = tool] {
            // The other tools go up; DrawingToolsItemClick turns this one over.
            const bool wasDown = ToolSurface.IsToolButtonDown(t);
            // A menu click does not toggle the tool button, unlike a click on the button itself,
            // so the state put back is the old one. If Line was down, it is down again when
            // DrawingToolsItemClick runs, which then turns it up.
            ReleaseToolButtons();
            ToolSurface.SetToolButtonDown(t, wasDown);
            Tools.DrawingToolsItemClick(t);
        });
    on("Font1", [this] { Tools.FontButtonClick(); });
    on("SpecialityStitchSelect", [this] { Tools.SelectStitchButtonClick(); });
    for (const auto& [name, width] : {std::pair{"OneStitch1", 1}, {"TwoStitches1", 2}, {"FourStitches1", 4}})
        on(name, [this, w = width] { Tools.LineWidth1ButtonClick(w, true); });
    on("FillShape1", [this] { Tools.FillShapeButtonClick(); });
    on("FillShapes1", [this] { Tools.FillShapeButtonClick(); });
    on("MirrorArea1", [this] { Tools.MirrorArea1Click(); });
    on("FlipArea1", [this] { Tools.FlipArea1Click(); });
    on("Cut1", [this] { Tools.DeleteSelectedClick(); });
    on("Copy2", [this] { Tools.CopyClick(); });
    on("Mirror2", [this] { Tools.MirrorCopyClick(); });
    on("Move2", [this] { Tools.MoveClick(); });
    on("Rotate2", [this] { Tools.RotateClick(); });
    on("SelectTool1", [this] { Tools.SelectTool1Click(); });
    on("SelectedItems1", [this] { Tools.SelectedItems1Click(); });
    on("InvertSelection1", [this] { Tools.InvertSelection1Click(); });
    on("BringtoFront1", [this] { Tools.BringtoFront1Click(); });
    on("ForwardOne1", [this] { Tools.ForwardOne1Click(); });
    on("BackOne1", [this] { Tools.BackOne1Click(); });
    on("SendtoBack1", [this] { Tools.SendtoBack1Click(); });
    on("ContinuousBackStitches1", [this] { Tools.ContinuousBackStitches1Click(); });
    // Flips the flag directly, with no handler in Tools. The menu catches up at its next opening,
    // when the flag is passed to SettingsMenuStates.
    on("SpecialityStitchesUseDefCols1", [this] { Tools.UseDefaultStitchColours = !Tools.UseDefaultStitchColours; });
    on("SetColourSpaceDivisions1", [this] { Tools.SetColourSpaceDivisions1Click(); });
    // The argument is the item's Tag property, read at the click. The captured item cannot be null
    // when the handler runs, because on() makes the same lookup and connects only if it succeeds.
    for (const char* name : {"None1", "StandardColoursOnly1", "StandardandBlendedThreads1"})
        on(name, [this, item = MenuItem(name)] { Tools.AntiAliasClick(item->property("Tag").toInt()); });
    for (const char* name : {"N0LowQuality1", "N2xMediumQuality1", "N4xHighQuality1"})
        on(name, [this, item = MenuItem(name)] { Tools.SamplingClick(item->property("Tag").toInt()); });

    // The kind submenus: "All" (tag 0) or one kind by its tag.
    const auto kindMenu = [this](QAction* submenu, std::function<void(int32_t)> handler) {
        // Only items present now are connected. The validity test matters because a missing Tag
        // would read as 0, which means "All". The three names left out may sit in the same menus
        // but have their own handlers above.
        for (QAction* item : submenu->menu()->actions())
            if (!item->isSeparator() && item->property("Tag").isValid() && !item->menu() &&
                item->objectName() != "SelectTool1" && item->objectName() != "SelectedItems1" &&
                item->objectName() != "InvertSelection1")
                connect(item, &QAction::triggered, this, [handler, item] { handler(item->property("Tag").toInt()); });
    };
    // The Edit and View menus share the handlers. For selecting, the flag tells them apart, false
    // from Edit and true from View; deselecting is the same from both.
    kindMenu(EditSelectItem, [this](int32_t kind) { Tools.SelectObjectsClick(kind, false); });
    kindMenu(EditDeselectItem, [this](int32_t kind) { Tools.DeselectObjectsClick(kind); });
    kindMenu(ViewShowItem, [this](int32_t kind) { Tools.ShowObjectsClick(kind); });
    kindMenu(ViewHideItem, [this](int32_t kind) { Tools.HideObjectsClick(kind); });
    kindMenu(ViewSelectItem, [this](int32_t kind) { Tools.SelectObjectsClick(kind, true); });
    kindMenu(ViewDeselectItem, [this](int32_t kind) { Tools.DeselectObjectsClick(kind); });

    // ---- Menu states when a menu opens
    const auto states = [this](QMenu* menu, std::function<MenuState()> state) {
        // The state function is kept and called at each opening, not now. A null menu is accepted,
        // so the result of Submenu can be passed in unchecked.
        if (menu)
            connect(menu, &QMenu::aboutToShow, this, [this, menu, state = std::move(state)] { ApplyMenuState(menu, state()); });
    };
    // The lambdas bring state functions with differing parameters to the one form without
    // arguments that states expects.
    states(EditSelectItem->menu(), [this] { return EditSelectMenuStates(*this); });
    states(EditDeselectItem->menu(), [this] { return EditDeselectMenuStates(*this); });
    states(ViewShowItem->menu(), [this] { return ShowMenuStates(*this); });
    states(ViewHideItem->menu(), [this] { return HideMenuStates(*this); });
    states(ViewSelectItem->menu(), [this] { return ViewSelectMenuStates(*this); });
    states(ViewDeselectItem->menu(), [this] { return ViewDeselectMenuStates(*this); });
    states(DrawingToolsMenu, [this] { return DrawingTools1Click(*this, ToolSurface); });
    // The form's menu tree is searched by name for this submenu, as for the two at the end; it
    // then refreshes separately from the menu that contains it.
    states(Submenu(*this, "LineWidth1"), [this] { return LineWidth1Click(ToolSurface); });
    // Both values are read when the menu opens, so a change of library or of the flag shows the
    // next time.
    states(SettingsMenu, [this] {
        return SettingsMenuStates(*this, Tools, StitchLibrary.DefaultStitchColoursAvailable(),
                                  Tools.UseDefaultStitchColours);
    });
    states(Submenu(*this, "AntiAliasing1"), [this] { return AntiAliasing1Click(*this); });
    states(Submenu(*this, "SubspaceSampling1"), [this] { return SubspaceSampling1Click(*this); });
}
