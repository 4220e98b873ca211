#pragma once
// A file's name is the name the file system holds: two names that differ
// only in the case of their letters are two files, and a name holds no line
// break or other control character that the program's line-based files
// (projects, settings) could not keep. Every comparison of two paths, and
// every look-up of a path that a settings file or project stored, goes
// through here.
#include <QString>
#include <QStringList>
#include <string>

namespace platform {

// Whether two paths name the same file: the same clean absolute path, letter
// for letter, or, where both exist, the same device and inode (a link, a
// folder reached by another road). An empty path is the same only as another.
bool SamePath(const QString& a, const QString& b);
// The same for paths kept as UTF-8 (PathText.h).
bool SamePath(const std::string& a, const std::string& b);

// The file a stored path names. The path itself wherever anything is found
// under it; otherwise, where a part of it is missing, the one entry of that
// folder whose name is the part in another case of its letters (a project or
// settings file written on a system that does not tell case apart), as long
// as exactly one such entry is there; otherwise the path as it is.
QString FoundPath(const QString& path);
std::string FoundPath(const std::string& path);

// The index in `names` of the one entry that is `name` in another case of
// its letters, or `name` itself; -1 when none is, or more than one.
qsizetype OnlyMatchInAnyCase(const QString& name, const QStringList& names);

// Whether a name holds a control character (line feed, carriage return, tab,
// and the rest of Unicode's Cc category): no name box takes one.
bool HasControlCharacter(const QString& name);
bool HasControlCharacter(const std::string& utf8);
// Whether a typed text holds a control character or a line or paragraph
// separator (U+2028, U+2029), which breaks the line wherever the text is
// shown (a menu, the key) as a line feed does: no box takes one. A file's
// name may hold a separator, which every file of the program keeps.
bool HasTypedLineBreak(const QString& text);
// Why a name box refused a control character, as its tip and messages say it.
QString ControlCharacterRefusal();

} // namespace platform
