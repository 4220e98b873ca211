/*
 * Keeps the list of registered ranges in one section of the settings file and compares range files
 * by path. Entry numbers start at 0 and the first three have no keys, so the loops here start at 3
 * and a new entry takes the old count as its number. RegisterRange() changes or adds a single
 * entry, while ReadRegisteredRanges() and WriteRegisteredRanges() carry the whole list out and
 * back. Paths are converted to and from their stored form at the point of reading or writing.
 */
#include "threads/RangeRegistry.h"
#include "platform/Ansi.h"
#include "platform/FileNameRules.h"
#include "platform/PathText.h"
#include <algorithm>
#include <set>
#include <stdexcept>

namespace {

const char* const kSection = "ThreadSettings";
constexpr int32_t kMaxRanges = 1000;

std::string titleKey(int32_t n) { return "RangeTitle" + std::to_string(n); }
std::string fileKey(int32_t n) { return "RangeFilename" + std::to_string(n); }

} // namespace

int32_t ReadNumberofRanges(const platform::IniFile& ini)
{
    return std::clamp(ini.ReadInteger(kSection, "NumberofRanges", 3), 3, kMaxRanges);
}

int32_t ReadCurrentRange(const platform::IniFile& ini)
{
    return ini.ReadInteger(kSection, "CurrentRange", 0);
}

// A dot before the last separator belongs to a folder: "C:\a.b\c" has its dot at 4 and its last
// separator at 6, so it comes back unchanged.
std::string WithoutExtension(const std::string& path)
{
    const size_t dot = path.find_last_of('.');
    const size_t folder = path.find_last_of("/\\");
    if (dot == std::string::npos || (folder != std::string::npos && dot < folder))
        return path;
    return path.substr(0, dot);
}

std::string FoundRangePath(const std::string& path)
{
    const std::string found = platform::FoundPath(path + ".csv");
    // The length test comes first, as a shorter result would make size() - 4 wrap round. A result
    // without the ".csv" ending gives back the path as it was passed in.
    return found.size() >= 4 && found.compare(found.size() - 4, 4, ".csv") == 0 ? found.substr(0, found.size() - 4)
                                                                                : path;
}

bool SameRangeFile(const std::string& a, const std::string& b)
{
    return platform::SamePath(FoundRangePath(a) + ".csv", FoundRangePath(b) + ".csv");
}

QString UnregistrableRange(const std::string& baseName)
{
    if (platform::HasControlCharacter(baseName))
        return "The range was not registered: the name of its file holds a line break, a tab or another control "
               "character, which the settings file cannot keep on the range's line. Give the file another name "
               "and register it again.";
    // The settings keep the path without ".csv", and read a value without
    // the blanks at its end.
    if (!baseName.empty() && baseName.back() == ' ')
        return "The range was not registered: the name of its file ends with a blank before \".csv\", which the "
               "settings file cannot keep. Give the file another name and register it again.";
    return {};
}

RangeRegistration RegisterRange(platform::IniFile& ini, const std::string& baseName, const std::string& title)
{
    // Checked before anything is read or written, so a refusal leaves the settings as they were.
    if (const QString refusal = UnregistrableRange(baseName); !refusal.isEmpty())
        throw std::runtime_error(refusal.toStdString());
    const int32_t n = ReadNumberofRanges(ini);
    // A known file only gets a new title; its entry number and the count stay the same.
    for (int32_t k = 3; k < n; ++k) {
        if (SameRangeFile(platform::PathFromStored(ini.ReadString(kSection, fileKey(k), "DMCCottonFloss")), baseName)) {
            ini.WriteString(kSection, titleKey(k), title);
            return {k, false};
        }
    }
    // The loader reads no range beyond the last it keeps.
    if (n >= kMaxRanges)
        throw std::runtime_error("The range was not registered: this program keeps at most " +
                                 std::to_string(kMaxRanges) +
                                 " ranges, the three supplied ones included. De-register a range first.");
    // One write of the file: a refused write registers nothing, never a
    // count without its range.
    ini.BeginUpdate();
    // With a count of 3, the new range becomes entry 3 and the count 4.
    ini.WriteInteger(kSection, "NumberofRanges", n + 1);
    ini.WriteString(kSection, titleKey(n), title);
    ini.WriteString(kSection, fileKey(n), platform::StoredPath(baseName));
    ini.UpdateFile();
    return {n, true};
}

std::vector<threadfile> ReadRegisteredRanges(const platform::IniFile& ini)
{
    std::vector<threadfile> ranges;
    const int32_t n = ReadNumberofRanges(ini);
    // Missing keys take their defaults without another look at the file.
    std::set<std::string> present;
    for (const std::string& key : ini.ReadSection(kSection))
        present.insert(platform::AnsiLowerCase(key));
    // Keys are compared in lower case on both sides, so a key typed by hand in another case still
    // counts as present.
    auto read = [&](const std::string& key, const char* def) {
        return present.count(platform::AnsiLowerCase(key)) ? ini.ReadString(kSection, key, def) : std::string(def);
    };
    for (int32_t k = 3; k < n; ++k)
        ranges.push_back(
            {k - 3, platform::PathFromStored(read(fileKey(k), "DMCCottonFloss")), read(titleKey(k), "DMC Cotton Floss")});
    return ranges;
}

// Numbers come from the position in the vector, not from Index, so gaps left by removed ranges
// close up. The caller must pass a currentRange that already fits the new numbering, because it is
// written as given.
void WriteRegisteredRanges(platform::IniFile& ini, const std::vector<threadfile>& ranges, int32_t currentRange)
{
    std::vector<std::pair<std::string, std::string>> values;
    values.emplace_back("NumberofRanges", std::to_string(ranges.size() + 3));
    values.emplace_back("CurrentRange", std::to_string(currentRange));
    for (size_t p = 0; p < ranges.size(); ++p) {
        values.emplace_back(titleKey(int32_t(p) + 3), ranges[p].Title);
        values.emplace_back(fileKey(int32_t(p) + 3), platform::StoredPath(ranges[p].FileName));
    }
    ini.ReplaceSection(kSection, values);
}
