#pragma once
// The settings file, read and written with the rules of a Windows profile file.
#include "platform/TextLines.h"
#include <QString>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// Raised when the settings file cannot be written: "Unable to write to <path>:
// <reason>".
class IniWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The settings file as large as the program writes it: some 80 keys and two
// for each of up to 1000 registered ranges, values of a path's length.
inline constexpr TextBound SettingsFileBound{"settings file", qint64(1) << 20, 10'000, 8192};

// A profile file with the Windows rules: sections and keys match without
// regard to case, values are read up to 2047 characters with surrounding
// blanks trimmed, a missing key gives the reader's default. Every read sees
// the file as it is on disk, but the file is read only when it changed since
// this object last read or wrote it: a command reading all its keys reads it
// once. Every write goes to disk at once (atomically), unless writes are
// gathered (BeginUpdate). Texts are 8-bit Windows-1252. A file larger than
// SettingsFileBound, or one that cannot be read, reads as empty
// (ReadProblem says why) and is not rewritten.
class IniFile {
public:
    explicit IniFile(const QString& path);
    const QString& FileName() const { return path_; }
    // Why the file, which exists, was not read; empty when it was (or is missing).
    QString ReadProblem() const;
    // The user has been told that the file at `path` could not be read and
    // is left as it is: for the rest of the run, writes to it change nothing
    // and say nothing more.
    static void LeaveAsItIs(const QString& path);
    // Lines that are neither blank, a comment, a section's name nor a key:
    // damage, which every reader passes over.
    int StrayLines() const;

    std::string ReadString(const std::string& section, const std::string& key, const std::string& def) const;
    // Decimal, or hexadecimal after "0x"/"0X"; anything else gives the default.
    int ReadInteger(const std::string& section, const std::string& key, int def) const;
    bool ReadBool(const std::string& section, const std::string& key, bool def) const;
    // A real in the user's decimal format; an empty value reads 0, a bad one the default.
    double ReadFloat(const std::string& section, const std::string& key, double def) const;

    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    void WriteInteger(const std::string& section, const std::string& key, int value);
    void WriteBool(const std::string& section, const std::string& key, bool value);  // "1" / "0"
    void WriteFloat(const std::string& section, const std::string& key, double value);

    bool SectionExists(const std::string& section) const;
    bool ValueExists(const std::string& section, const std::string& key) const;
    std::vector<std::string> ReadSection(const std::string& section) const;   // keys in file order
    void EraseSection(const std::string& section);
    // Erases the section and writes it again with these keys, in order, in one
    // write: a refused write leaves the old section whole.
    void ReplaceSection(const std::string& section, const std::vector<std::pair<std::string, std::string>>& values);
    void DeleteKey(const std::string& section, const std::string& key);

    // Gathers the writes that follow into one: until UpdateFile, reads and
    // writes use the file's lines as read here, and the file is not touched.
    // Throws IniWriteError when the file exists but cannot be read.
    void BeginUpdate();
    // Writes the gathered lines as the whole file, once (atomically): a
    // refused write raises IniWriteError and leaves the old file whole.
    void UpdateFile();

    // The file's identity on disk: a rewrite (a new file renamed over it)
    // or any change of its size or time changes it.
    struct Stamp {
        bool Exists = false;
        unsigned long long Device = 0, Inode = 0;
        long long Size = 0, Seconds = 0, Nanoseconds = 0;
        bool operator==(const Stamp&) const = default;
    };

private:
    const std::vector<std::string>& lines() const;
    std::vector<std::string> linesToChange() const;
    void store(const std::vector<std::string>& lines);

    QString path_;
    std::optional<std::vector<std::string>> pending_;
    // The lines as last read or written, and the file they came from.
    mutable std::optional<std::vector<std::string>> read_;
    mutable Stamp readStamp_;
    mutable QString readProblem_;
};

} // namespace platform
