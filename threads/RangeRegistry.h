#pragma once
// The registered floss ranges as the settings file keeps them, in section
// [ThreadSettings]: "NumberofRanges" counts every range (the three supplied
// ones included, which have no keys), and ranges 3, 4, ... have the keys
// "RangeTitle" n and "RangeFilename" n (the range's path without ".csv").
//
//   platform::IniFile ini(platform::SettingsFilePath());
//   RangeRegistration r = RegisterRange(ini, baseName, title);   // register dialog, range editor
//   std::vector<threadfile> kept = ReadRegisteredRanges(ini);    // de-register dialog
//   WriteRegisteredRanges(ini, kept, currentRange);
#include "platform/IniFile.h"
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

// One registered range.
struct threadfile {
    int32_t Index = 0;       // position among the registered ranges (0 for settings entry 3)
    std::string FileName;    // "RangeFilename" n: the range's path (UTF-8) without extension
    std::string Title;       // "RangeTitle" n: its name in the "Choose Floss Range" menu, stored as paths are
};

struct RangeRegistration {
    int32_t Entry = 0;     // the settings entry written (3 and above)
    bool Added = false;    // a new entry, not a new title for a recorded range
};

// The number of ranges, within 3 .. 1000 so that a hand-edited value can
// neither lose the supplied ranges nor run away.
int32_t ReadNumberofRanges(const platform::IniFile& ini);
int32_t ReadCurrentRange(const platform::IniFile& ini);

// The path without its extension ("C:\a\b.csv" -> "C:\a\b").
std::string WithoutExtension(const std::string& path);
// The range path as a settings file or project stored it, found on disk:
// the path (without ".csv") of the range file that platform::FoundPath finds
// for it, letter case and all.
std::string FoundRangePath(const std::string& path);
// Whether two range paths (without ".csv") name the same range file, as the
// file system tells files apart: "Ρόδο" and "ρόδο" are two ranges.
bool SameRangeFile(const std::string& a, const std::string& b);

// Why the range whose path without extension is `baseName` cannot be
// registered (its name holds a control character, or ends with a blank
// before ".csv": the settings could not name it), or nothing.
QString UnregistrableRange(const std::string& baseName);

// Records the range whose path without extension is `baseName`: a recorded
// range of the same file gets the new title; otherwise a new entry is added
// with the path as given. A path UnregistrableRange refuses, or a new entry
// beyond the last range the loader reads, throws std::runtime_error and
// writes nothing.
RangeRegistration RegisterRange(platform::IniFile& ini, const std::string& baseName, const std::string& title);

// Ranges 3 and above, `Index` counting from 0; a missing title reads "DMC
// Cotton Floss", a missing file name "DMCCottonFloss".
std::vector<threadfile> ReadRegisteredRanges(const platform::IniFile& ini);

// Rewrites the whole section from the kept ranges, renumbered from 3, in
// one write.
void WriteRegisteredRanges(platform::IniFile& ini, const std::vector<threadfile>& ranges, int32_t currentRange);
