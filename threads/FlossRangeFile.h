#pragma once
// The floss range file "<base path>.csv": a header of "#" lines that hold the
// range's short title and skein settings, and one data line per thread:
//   number,description,red,green,blue,colour value,comment
//
// Readers:
//   FlossRange range;
//   if (LoadFlossRangeFile(path, range)) ... range.Threads, range.Skein, range.Title
// or, on lines already loaded, ReadFlossRangeLines(lines). Thread positions in
// range.Threads are the positions the blend file's index pairs address.
// Writer: FlossRangeFileLines(title, skein, threads) gives the lines the range
// editor writes; ThreadLine / ReadThreadLine handle one data line.
#include "common/Stitchstructures.h"
#include <QString>
#include <string>
#include <vector>

struct FlossRange {
    bool HasTitle = false;   // a "Title=" key was found
    std::string Title;       // the short title ("DMC"), as StoredPath stores it: in any script
    std::string RangeName;   // the descriptive name the range editor saved, stored as Title
    skeindata Skein;         // defaults for keys no line holds
    std::vector<DMCColourData> Threads;
};

// Reads the keys of one "#" line into the skein settings and the title. A key
// is found anywhere in the line; its value is the rest after the line's first
// "=". Returns true when the line held "Title=".
bool ReadRangeHeaderLine(const std::string& line, skeindata& skein, std::string& title);

// True when `line` is the "# DO NOT DELETE THIS LINE RangeName=" line the
// range editor writes; `name` then takes the descriptive name, as StoredPath
// stores it. That line holds no other key, whatever the name's letters.
bool ReadRangeNameLine(const std::string& line, std::string& name);

// One data line (without the comma a reader appends: this adds it): number,
// name, red, green, blue, colour value as written, the seventh field as the
// Anchor equivalent; dark flag and hue, saturation and value from red, green, blue.
DMCColourData ReadThreadLine(const std::string& line);

// Every "#" line is read for keys (wherever it stands); every other line, an
// empty one included, is a thread in file order.
FlossRange ReadFlossRangeLines(const std::vector<std::string>& lines);

// How a line of a Unicode range file is held: 1252 text, but the value of a
// "Title=", "SkeinName=" or "StitchName=" line and the number and the name
// of a thread's line (or of a blend file's line) whole, as StoredPath stores them (the range file the program writes
// keeps them so).
std::string FlossRangeLine(const QString& line);

// False when the file does not exist or cannot be read (`range` untouched);
// `problem`, when given, then says why a file that exists was not read (empty
// for a missing file).
bool LoadFlossRangeFile(const QString& path, FlossRange& range, QString* problem = nullptr);

// The data line of one thread: seven fields and no comma at the end. The
// seventh field keeps the thread's Anchor equivalent, or is "Comment" when it
// has none.
std::string ThreadLine(const DMCColourData& thread);

// The whole file as the range editor writes it: the two title lines (when the
// short title, as StoredPath stores it, is not blank), the descriptive name's
// line (when that, stored so too, is not blank), the fixed comment
// lines, the eleven skein keys, the format lines and one data line per thread.
std::vector<std::string> FlossRangeFileLines(const std::string& shortTitle, const skeindata& skein,
                                             const std::vector<DMCColourData>& threads,
                                             const std::string& rangeName = {});

// Adds "# DO NOT DELETE THIS LINE Short Title=<title>" (the title as
// StoredPath stores it) at the end of a range file whose "#" lines hold no
// "Title=", and rewrites it in its own encoding.
// Returns false when the file already had a title; throws platform::FileError
// when it cannot be read or written.
bool AddShortTitleLine(const QString& path, const std::string& shortTitle);
