#pragma once
// The rules a thread's or a fabric's number typed into a box keeps, so that
// the range file or the fabric file reads back what was typed: a number
// that starts with "#" is refused, as the files read such a line as a comment.
//
//   if (ThreadNumberRefused(number->text())) return;   // the user was told why
#include <QString>

// True, after telling the user why, when the number, blanks at both ends
// removed, starts with "#".
bool ThreadNumberRefused(const QString& number);
