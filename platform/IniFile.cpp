/*
 * Keeps a settings file as a list of its lines and finds sections and keys by scanning that list
 * at each call, so a write changes only the lines it concerns. Readers go through lines(), which
 * gives the gathered lines while an update is open, else a cached copy checked against the file's
 * stamp. Writers edit a copy from linesToChange() and pass it to store(), which puts it in the
 * gathered lines or on disk. BeginUpdate must come before the writes it gathers, and UpdateFile
 * after them.
 */
#include "platform/IniFile.h"

#include "platform/Ansi.h"
#include "platform/Numbers.h"
#include "platform/TextLines.h"
#include "platform/ErrorText.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

namespace platform {

namespace {

// Values are read up to this many characters, as the system's profile reader does.
constexpr std::size_t kMaxValueLength = 2047;

std::string trim(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    // Cannot fail here: the search above has already found a character that is not blank.
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

bool sameName(const std::string& a, const std::string& b)
{
    return AnsiLowerCase(trim(a)) == AnsiLowerCase(trim(b));
}

bool sectionHeader(const std::string& line, std::string& name)
{
    const std::string t = trim(line);
    if (t.empty() || t.front() != '[')
        return false;
    // Text after the ']' is ignored, and a missing ']' takes the rest of the line: "[ Main ] x"
    // and "[Main" both give "Main".
    const auto close = t.find(']');
    name = trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
    return true;
}

// "key=value"; the value keeps everything after the first '=', blanks trimmed.
// Quotes are not taken off: this program writes values as they are and reads
// them back unchanged, so a title typed with quotes keeps them.
bool keyLine(const std::string& line, std::string& key, std::string& value)
{
    const auto equals = line.find('=');
    if (equals == std::string::npos)
        return false;
    key = trim(line.substr(0, equals));
    // A commented-out "; a=1" holds a '=' too, so the first character decides that it is no key.
    if (key.empty() || key.front() == ';' || key.front() == '[')
        return false;
    value = trim(line.substr(equals + 1));
    return true;
}

IniFile::Stamp stampOf(const QString& path)
{
    IniFile::Stamp stamp;
    struct stat info;
    // A file that cannot be examined gets the default stamp. Two such stamps are equal, so a
    // missing file stays cached as empty until it appears.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return stamp;
    stamp.Exists = true;
    stamp.Device = info.st_dev;
    stamp.Inode = info.st_ino;
    stamp.Size = info.st_size;
    stamp.Seconds = info.st_mtim.tv_sec;
    stamp.Nanoseconds = info.st_mtim.tv_nsec;
    return stamp;
}

// The first section of that name: [header, end) of its lines; header is -1 when absent.
struct SectionRange {
    long header = -1;
    long end = -1;
};

// The first section of that name wins, and the next header of whatever name ends it. For "[A]",
// "x=1", "[B]", looking for A gives header 0 and end 2.
SectionRange findSection(const std::vector<std::string>& lines, const std::string& section)
{
    SectionRange range;
    std::string name;
    for (long i = 0; i < long(lines.size()); ++i) {
        if (!sectionHeader(lines[std::size_t(i)], name))
            continue;
        if (range.header >= 0) {
            range.end = i;
            return range;
        }
        if (sameName(name, section))
            range.header = i;
    }
    if (range.header >= 0)
        range.end = long(lines.size());
    return range;
}

// Gives the index of the first line with that key, or -1, so a later duplicate in the section is
// never read.
long findKey(const std::vector<std::string>& lines, const SectionRange& range, const std::string& key)
{
    std::string k, v;
    for (long i = range.header + 1; i < range.end; ++i)
        if (keyLine(lines[std::size_t(i)], k, v) && sameName(k, key))
            return i;
    return -1;
}

// `value` is set only when the key is found; a caller can tell a missing key from an empty value
// by the result.
bool findValue(const std::vector<std::string>& lines, const std::string& section, const std::string& key,
               std::string& value)
{
    const SectionRange range = findSection(lines, section);
    if (range.header < 0)
        return false;
    const long at = findKey(lines, range, key);
    if (at < 0)
        return false;
    std::string k;
    keyLine(lines[std::size_t(at)], k, value);
    if (value.size() > kMaxValueLength)
        value.resize(kMaxValueLength);
    return true;
}

// The files the user was told are left as they are, for the rest of the run.
std::vector<QString>& filesLeftAsTheyAre()
{
    // One list shared by all IniFile objects of the process, holding absolute paths, so a relative
    // name finds its entry too.
    static std::vector<QString> files;
    return files;
}

bool leftAsItIs(const QString& path)
{
    const std::vector<QString>& files = filesLeftAsTheyAre();
    return std::find(files.begin(), files.end(), QFileInfo(path).absoluteFilePath()) != files.end();
}

void writeLines(const QString& path, const std::vector<std::string>& lines)
{
    TextLines text;
    text.Lines = lines;
    try {
        text.SaveToFile(path, SettingsFileBound);
    } catch (const FileError& e) {
        throw IniWriteError(e.what());
    }
}

} // namespace

IniFile::IniFile(const QString& path) : path_(path) {}

const std::vector<std::string>& IniFile::lines() const
{
    // Gathered lines come first, without a look at the disk, so a read during an update sees the
    // writes made so far.
    if (pending_)
        return *pending_;
    // The stamp is taken before the file is read: should the file change during the read, the next
    // call sees another stamp and reads again.
    const Stamp now = stampOf(path_);
    if (read_ && now == readStamp_)
        return *read_;
    // Starts from an empty list, which is what a missing or unreadable file leaves. That result is
    // cached with the stamp as well, so a failed read is not tried again until the stamp changes.
    read_.emplace();
    readStamp_ = now;
    readProblem_.clear();
    if (!now.Exists)
        return *read_;
    TextLines text;
    try {
        text.LoadFromFile(path_, SettingsFileBound);
        *read_ = std::move(text.Lines);
    } catch (const FileError& e) {
        readProblem_ = platform::ErrorText(e);
    }
    return *read_;
}

int IniFile::StrayLines() const
{
    int stray = 0;
    std::string name, key, value;
    for (const std::string& line : lines()) {
        const std::string t = trim(line);
        if (!t.empty() && t[0] != ';' && t[0] != '#' && !sectionHeader(t, name) && !keyLine(t, key, value))
            ++stray;
    }
    return stray;
}

void IniFile::LeaveAsItIs(const QString& path)
{
    if (!leftAsItIs(path))
        filesLeftAsTheyAre().push_back(QFileInfo(path).absoluteFilePath());
}

QString IniFile::ReadProblem() const
{
    // Called for its effect: it brings readProblem_ up to date with the file.
    lines();
    return readProblem_;
}

std::vector<std::string> IniFile::linesToChange() const
{
    if (pending_)
        return *pending_;
    // Must come before the test below, since reading is what sets readProblem_. It is a copy, so a
    // write that fails leaves the cached lines as they were.
    std::vector<std::string> current = lines();
    // Rewriting a file we could not read would lose it; one the user was told
    // is left as it is takes the write without a word (store writes nothing).
    if (!readProblem_.isEmpty() && !leftAsItIs(path_))
        throw IniWriteError(
            FileError(path_, QFileInfo(path_).isDir() ? SystemErrorText(EISDIR)
                                                      : "It could not be read, so it is left as it is. " + readProblem_)
                .what());
    return current;
}

void IniFile::store(const std::vector<std::string>& lines)
{
    if (pending_) {
        *pending_ = lines;
        return;
    }
    if (leftAsItIs(path_))
        return;
    writeLines(path_, lines);
    // Reached only when the write did not throw. The new stamp, taken after the write, keeps the
    // next read from loading again what was just written.
    read_ = lines;
    readStamp_ = stampOf(path_);
    readProblem_.clear();
}

void IniFile::BeginUpdate()
{
    // A second call before UpdateFile keeps what is gathered, as linesToChange() then returns
    // those lines. Calls are not counted: the first UpdateFile ends the update.
    pending_ = linesToChange();
}

void IniFile::UpdateFile()
{
    if (!pending_)
        return;
    const std::vector<std::string> lines = std::move(*pending_);
    // Must be cleared before store(), which would otherwise put the lines back into pending_ and
    // write nothing. If the write throws, the gathered changes are gone and reads see the disk
    // again.
    pending_.reset();
    store(lines);
}

std::string IniFile::ReadString(const std::string& section, const std::string& key, const std::string& def) const
{
    std::string value;
    // A key that is there with nothing after its '=' gives an empty string, not the default.
    return findValue(lines(), section, key, value) ? value : def;
}

int IniFile::ReadInteger(const std::string& section, const std::string& key, int def) const
{
    std::string value = ReadString(section, key, "");
    // "0x1F" becomes "$1F" for the conversion below. A bare "0x" has no digits and stays as it is.
    if (value.size() > 2 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X'))
        value.replace(0, 2, "$");
    return StrToIntDef(value, def);
}

bool IniFile::ReadBool(const std::string& section, const std::string& key, bool def) const
{
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

double IniFile::ReadFloat(const std::string& section, const std::string& key, double def) const
{
    std::string text;
    // Asks findValue directly, because a missing key and an empty value give different results
    // here.
    if (!findValue(lines(), section, key, text))
        return def;
    if (text.empty())
        return 0;
    // The user's separator, and also a point, so a file written under another
    // locale keeps its margins.
    double value = 0;
    return TryStrToFloatAny(text, value) ? value : def;
}

void IniFile::WriteString(const std::string& section, const std::string& key, const std::string& value)
{
    std::string clean = value;
    for (char& c : clean)   // a line break would split the value into a stray line
        if (c == '\r' || c == '\n')
            c = ' ';
    const std::string line = trim(key) + "=" + clean;

    std::vector<std::string> lines = linesToChange();
    const SectionRange range = findSection(lines, section);
    if (range.header < 0) {
        // A new section goes to the end of the file, with its first key right below the header.
        std::string header = trim(section);
        header.insert(header.begin(), '[');
        header.push_back(']');
        lines.push_back(header);
        lines.push_back(line);
    } else if (const long at = findKey(lines, range, key); at >= 0) {
        // The whole line is replaced, so the key takes the caller's spelling.
        lines[std::size_t(at)] = line;
    } else {
        // After the last non-blank line of the section, before blank separators.
        long insertAt = range.end;
        // With "[A]", "x=1", "", "[B]" the end is 3 and the new key goes in at 2, above the blank
        // line. The lower bound keeps it below the header when the section holds only blanks.
        while (insertAt > range.header + 1 && trim(lines[std::size_t(insertAt - 1)]).empty())
            --insertAt;
        lines.insert(lines.begin() + insertAt, line);
    }
    store(lines);
}

void IniFile::WriteInteger(const std::string& section, const std::string& key, int value)
{
    WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(const std::string& section, const std::string& key, bool value)
{
    WriteString(section, key, value ? "1" : "0");
}

void IniFile::WriteFloat(const std::string& section, const std::string& key, double value)
{
    WriteString(section, key, FloatToStr(value));
}

// A header with no keys under it counts as no section.
bool IniFile::SectionExists(const std::string& section) const { return !ReadSection(section).empty(); }

bool IniFile::ValueExists(const std::string& section, const std::string& key) const
{
    std::string value;
    return findValue(lines(), section, key, value);
}

std::vector<std::string> IniFile::ReadSection(const std::string& section) const
{
    const std::vector<std::string>& lines = this->lines();
    const SectionRange range = findSection(lines, section);
    std::vector<std::string> keys;
    std::string k, v;
    for (long i = range.header + 1; range.header >= 0 && i < range.end; ++i)
        if (keyLine(lines[std::size_t(i)], k, v))
            keys.push_back(k);
    return keys;
}

void IniFile::EraseSection(const std::string& section)
{
    std::vector<std::string> lines = linesToChange();
    const SectionRange range = findSection(lines, section);
    if (range.header < 0)
        return;
    // Takes everything from the header up to the next one, comments and blank lines included.
    lines.erase(lines.begin() + range.header, lines.begin() + range.end);
    store(lines);
}

void IniFile::ReplaceSection(const std::string& section,
                             const std::vector<std::pair<std::string, std::string>>& values)
{
    // Fetched before the new lines are built, so an unreadable file throws with nothing changed.
    std::vector<std::string> lines = linesToChange();
    const SectionRange range = findSection(lines, section);
    std::vector<std::string> replacement;
    std::string header = trim(section);
    replacement.push_back("[" + header + "]");
    for (const auto& [key, value] : values) {
        std::string clean = value;
        for (char& c : clean)
            if (c == '\r' || c == '\n')
                c = ' ';
        replacement.push_back(trim(key) + "=" + clean);
    }
    if (range.header < 0) {
        lines.insert(lines.end(), replacement.begin(), replacement.end());
    } else {
        // Blank separators after the section stay where they were.
        long end = range.end;
        while (end > range.header + 1 && trim(lines[std::size_t(end - 1)]).empty())
            --end;
        lines.erase(lines.begin() + range.header, lines.begin() + end);
        lines.insert(lines.begin() + range.header, replacement.begin(), replacement.end());
    }
    store(lines);
}

void IniFile::DeleteKey(const std::string& section, const std::string& key)
{
    std::vector<std::string> lines = linesToChange();
    const SectionRange range = findSection(lines, section);
    if (range.header < 0)
        return;
    const long at = findKey(lines, range, key);
    // Nothing to remove means no write, so the file keeps its stamp.
    if (at < 0)
        return;
    lines.erase(lines.begin() + at);
    store(lines);
}

} // namespace platform
