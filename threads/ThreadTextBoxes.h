#pragma once
// The rules a thread's or a fabric's number and name typed into a box keep,
// so that the range file or the fabric file reads back what was typed: a
// comma becomes a blank as it is typed (it would split the line's fields),
// and a number is refused when it is blank (the file would read the next
// field as the number) or starts with "#" (the files read such a line as a
// comment).
//
//   connect(box, &QLineEdit::textChanged, box, [box] { BlankCommas(box); });
//   if (ThreadNumberRefused(number->text())) return;   // the user was told why
#include <QString>

class QLineEdit;

// Each comma in the box becomes a blank, the cursor staying where it was.
void BlankCommas(QLineEdit* box);

// True, after telling the user why, when the number, blanks at both ends
// removed, is empty ("Colour Number required") or starts with "#".
bool ThreadNumberRefused(const QString& number);
