#pragma once
// A control whose text has a size of its own.

class QFont;
class QWidget;

namespace platform {

// Gives a control a font whose size is its own (a heading, a drawing made of
// text): it keeps it whatever font size the desktop's style sheet gives the
// window's texts, which would otherwise override the control's own font.
void SetOwnFont(QWidget* control, const QFont& font);

} // namespace platform
