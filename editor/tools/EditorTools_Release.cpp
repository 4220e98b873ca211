// The release of the mouse on the editing view: it erases the feedback that
// the press and move handlers left and commits the tool's result as one undo
// step.
#include "editor/tools/EditorTools.h"
#include "editor/tools/HitTest.h"
#include "editor/tools/SelectionQueries.h"
#include "editor/tools/ToolRecords.h"
#include "editor/model/EditorModel.h"
#include "editor/model/EditorServices.h"
#include "editor/model/ObjectGeometry.h"
#include "platform/Colour.h"
#include "platform/Numbers.h"
#include <algorithm>
#include <cmath>

using toolrecords::NewEntry;
using toolrecords::Num;

void EditorTools::PictureMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y,
                                 Qt::MouseButtons held, bool endsDrag)
{
    // A menu or another window took the mouse during the drag: given up,
    // as another button gives it up.
    if (endsDrag && !gestureAbandoned_ && button == gestureButton_)
        AbandonGesture();
    const bool abandoned = gestureAbandoned_;
    const bool ownButton = button == gestureButton_ || gestureButton_ == Qt::NoButton;
    if (held == Qt::NoButton) {
        gestureButton_ = Qt::NoButton;
        gestureAbandoned_ = false;
    }
    if (abandoned || !ownButton)
        return;
    bool off = false;
    const QPoint cell = host_.ViewToStitch(x, y, &off);
    if (EditorTool* tool = ToolFor(ToolMode))
        tool->Release({button, Qt::NoButton, shift, cell, QPoint(x, y), off});
}

void EditorTools::UseColour(bool foreground)
{
    bool& blend = foreground ? ForegroundBlendPending : BackgroundBlendPending;
    if (blend) {
        host_.ShowBlendPalette(true);
        blend = false;
    }
}

int32_t EditorTools::ButtonColour(Qt::MouseButton button)
{
    return button == Qt::RightButton ? model_.BackgroundColour : model_.ForegroundColour;
}

QPoint EditorTools::Square(QPoint cell) const
{
    const int32_t side = std::min(std::abs(cell.x() - MouseDownPoint.x()), std::abs(cell.y() - MouseDownPoint.y()));
    return QPoint(cell.x() < MouseDownPoint.x() ? MouseDownPoint.x() - side : MouseDownPoint.x() + side,
                  cell.y() < MouseDownPoint.y() ? MouseDownPoint.y() - side : MouseDownPoint.y() + side);
}
