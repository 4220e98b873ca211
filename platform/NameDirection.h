#pragma once
// A name of the user's (a floss range's short title, a library entry's name)
// set into a line of the program's own left-to-right text.
#include <QString>

class QFontMetrics;

namespace platform {

// True when the text holds a letter written right to left (Hebrew, Arabic, …)
// or a mark that turns text that way.
bool HasRightToLeft(const QString& text);

// The name as a line shows it beside numbers and words of the program's:
// a name with letters written right to left is set apart (FIRST STRONG
// ISOLATE … POP DIRECTIONAL ISOLATE), so that it reads in its own order and
// the thread number after it stays after it ("שלום 310", not "310 שלום").
// Any other name is returned as it is.
QString Isolated(const QString& name);

// A window's title made of a file's name: the desktop lays a title out by its
// first letter, so a name that begins right to left would show its extension
// first (".bmp שלום"); one that holds such letters is marked to read left to
// right (LEFT-TO-RIGHT MARK before it). Any other name is returned as it is.
QString LeftToRightTitle(const QString& name);

// The name a LeftToRightTitle was made of: only the mark it put before the
// name is taken off (a name of the user's may hold such marks of its own).
QString NameOfLeftToRightTitle(const QString& title);

// A range's title set before a thread's number that runs on from it
// ("DMC310"): a title with letters of a script other than Latin is followed
// by a blank, as the key sets one, since its last letter and the number would
// otherwise read as one word ("Юникод Ωα"); one with letters written right to
// left is set apart (Isolated) too. A Latin title is returned as it is.
QString TitleBeforeNumber(const QString& title);

// `text` in at most `room` pixels of `metrics`' font. A text that fits is
// returned whole; one whose end may give way ("…") without taking the number
// after any of its names (the word right after it, or after blanks) loses its
// end. Otherwise the name gives way instead: each time it stands in the text
// (bare, or set apart as Isolated sets it) it keeps fewer of its letters,
// followed by "…", until the text fits; where the text is still too long
// with every name down to "…", its end gives way after the first name's
// number. A name's marks are never parted, and that number is kept even
// where the text up to it is wider than `room`.
QString ElidedNameFirst(const QString& text, const QString& name, const QFontMetrics& metrics, int room);

} // namespace platform
