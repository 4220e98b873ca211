#pragma once
// Where the controls of a group box begin: below its title, whose text
// grows with the font, and a gap clear of the frame's line that styles draw
// just under it.
class QGroupBox;

namespace platform {

int BelowGroupTitle(const QGroupBox* box);

} // namespace platform
