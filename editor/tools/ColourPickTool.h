#pragma once
// The modes that take a colour from the picture: the pick-colour modes of the
// object submenus, whose press recolours the selected objects of one kind,
// and Replace Colour, whose first press takes the colour to replace and whose
// second takes its replacement.
#include "editor/tools/EditorTool.h"

class ColourPickTool : public EditorTool {
public:
    explicit ColourPickTool(EditorTools& tools) : EditorTool(tools) {}

    bool Handles(int32_t mode) const override;
    void Press(const ToolPointer& pointer) override;
    void Cancel() override;
    QString Cursor(int32_t mode) const override;

private:
    void PressPickColour(Qt::MouseButton button, QPoint cell);
    void PressReplaceColour(QPoint cell);
};
