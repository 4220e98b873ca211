#pragma once
// The reason a text box shows for a key it refused, checked as the user
// meets it: readable, on the screen and clear of the window's controls.
class QLineEdit;
class QString;

// Types `typed` into the box (shown in its window), which refuses a key of
// it, and checks the reason shown: a tip holding "at most", no wider than
// the window or a third of the screen, inside the screen, covering none of
// the window's controls, so that a click on the next box reaches that box.
void ExpectRefusalTipClearOfControls(QLineEdit* box, const QString& typed);

// Pastes `pasted` into the box (shown in its window), and commits it as an
// input method does: the box refuses it both ways, keeps what it held, and
// shows why (platform::ControlCharacterRefusal).
void ExpectControlCharactersRefused(QLineEdit* box, const QString& pasted);
