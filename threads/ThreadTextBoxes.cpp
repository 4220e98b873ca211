/*
 * Keeps typed text fit for the data files: one function edits the box in place, the other only
 * judges a number and reports.
 */
#include "threads/ThreadTextBoxes.h"
#include "platform/Dialogs.h"
#include <QLineEdit>
#include <QSignalBlocker>

void BlankCommas(QLineEdit* box)
{
    if (!box->text().contains(','))
        return;
    // setText moves the cursor to the end; one-for-one replacement keeps this position valid, so 2
    // in "a,b" is still 2 in "a b".
    const int cursor = box->cursorPosition();
    // Keeps setText from emitting textChanged and re-entering here; the box's other listeners miss
    // this change too.
    const QSignalBlocker detached(box);
    box->setText(QString(box->text()).replace(',', ' '));
    box->setCursorPosition(cursor);
}

bool ThreadNumberRefused(const QString& number)
{
    const QString trimmed = number.trimmed();
    if (trimmed.isEmpty()) {
        platform::MessageBox("Colour Number required", "Error", platform::MB_OKCANCEL);
        return true;
    }
    // The files read a line that starts with "#" as a comment: the colour would be gone.
    if (trimmed.startsWith('#')) {
        platform::MessageBox("A Colour Number cannot start with \"#\": the colour file reads a line starting with "
                             "\"#\" as a comment, and the colour would be lost.",
                             "Error", platform::MB_OK | platform::MB_ICONERROR);
        return true;
    }
    return false;
}
