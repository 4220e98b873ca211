#include "platform/GroupTitle.h"
#include <QGroupBox>
#include <QStyle>
#include <QStyleOptionGroupBox>

namespace platform {

// At a desktop scale of 125 % a gap of a pixel or two shows the first text on the frame's line.
constexpr int kBelowTitleGap = 4;

int BelowGroupTitle(const QGroupBox* box)
{
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    return box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box).bottom() +
           kBelowTitleGap;
}

} // namespace platform
