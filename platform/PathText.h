#pragma once
// Paths as the model keeps them (std::string holding UTF-8, every character
// of the name the file system has) and as the data files store them.
#include <QString>
#include <cstddef>
#include <string>

namespace platform {

// A path kept in std::string is UTF-8; these are its only conversions to and
// from the user interface's and the file system's QString.
QString QPath(const std::string& path);
std::string Utf8Path(const QString& path);

// A path as a project or settings file stores it. A path whose every
// character Windows-1252 has is stored in 1252, byte for byte as ever; any
// other is stored as UTF-8 after the UTF-8 byte-order mark (EF BB BF), which
// no stored 1252 path begins with: a 1252 path that would begin with those
// three characters ("ï»¿") is stored the second way too.
std::string StoredPath(const std::string& path);
// The path a data file stores, as the model keeps it.
std::string PathFromStored(const std::string& stored);
// Whether a stored path or text is the UTF-8 form (after the mark), not 1252.
bool IsStoredAsUtf8(const std::string& stored);

// The path stored as StoredPath stores it, in at most `room` bytes: a longer
// one loses its end on a letter's boundary, never inside a letter's bytes
// nor between a letter and its marks, so that what is kept reads back as the
// path's beginning.
std::string StoredPathWithin(const std::string& path, std::size_t room);

// A text the user typed (a title, a copyright line), in any script, as the
// model and the data files keep it: stored as StoredPath stores a path.
std::string StoredText(const QString& text);
// The text a data file or the model keeps, as the user typed it.
QString TextFromStored(const std::string& stored);

// Two texts kept as StoredText keeps them, `between` (plain ASCII) between
// them, kept the same way: in 1252 while both are, else whole after the mark.
std::string JoinStored(const std::string& first, const char* between, const std::string& second);

} // namespace platform
