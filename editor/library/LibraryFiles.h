#pragma once
// What the block library and the speciality-stitch library files have in
// common: comment lines, section-title lines, the titles of sections that no
// line names, renaming imported titles that clash with the library's own,
// numbering, and dropping the sections that no entry uses any more.
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

// Bounds that keep a damaged file from asking for unbounded room: a section
// line numbered higher is ignored, a library number higher is read as missing,
// a coordinate or size beyond the limit is read as 0.
inline constexpr int32_t LargestSectionNumber = 9999;
inline constexpr int32_t LargestLibraryNumber = (1 << 20) - 1;
inline constexpr int32_t LargestLibraryCoordinate = 100000;

// Whether the line begins with `lowerKeyword`, in any letter case.
bool HasLibraryKeyword(const std::string& line, std::string_view lowerKeyword);

// The lines of a library file. A file in 1252 is read byte for byte; in a
// Unicode file (one another editor saved with a byte-order mark) every line
// is read as 1252 text but a section's title and a block's or stitch's name,
// which are kept whole as StoredSectionTitle and StoredEntryName store them.
// A title or name this program stored after the mark and a text editor then
// saved as Unicode begins with the mark's character, which is no part of it.
std::vector<std::string> ReadLibraryFile(const QString& path);

// Drops every line whose first character is "#".
void DropCommentLines(std::vector<std::string>& lines);

// Takes every "SectionTitle,<n>,<title>" line out of `lines` and stores its
// title at `offset` + n of `titles` (growing the list with empty titles); a
// negative n, or a place beyond LargestSectionNumber, stores nothing, so an
// import never overwrites a title of its own. A later line for the same
// place replaces an earlier one.
void TakeSectionTitles(std::vector<std::string>& lines, std::vector<std::string>& titles, int32_t offset);

// Every empty title becomes "Library Category " + its index.
void NameEmptySections(std::vector<std::string>& titles);

// Titles from `firstNew` on that match a title before it (both as shown,
// trimmed of blanks and lower-cased) get " (2)" appended until none matches.
void RenameClashingSections(std::vector<std::string>& titles, size_t firstNew);

// A name as the libraries store it: no commas (the field separator) and no
// parentheses (the readers drop them from a line), so it reads back as written.
std::string CleanLibraryName(std::string_view text);

// A section title as the library file stores it, and as it is shown. A title
// is often a file's name, which may be in any script: it is stored as a path
// is (Windows-1252 byte for byte where every character fits, else UTF-8 after
// its byte-order mark), so the titles of older files read as they always did.
std::string StoredSectionTitle(const QString& title);
QString SectionTitleText(const std::string& stored);
// A block's or stitch's name in any script, stored as section titles are.
std::string StoredEntryName(const QString& name);
QString EntryNameText(const std::string& stored);

// The export file's name without its folder and extension, as stored: the
// title of the one section an export file holds.
std::string ExportSectionTitle(const QString& path);

// "SectionTitle," + number + "," + title.
std::string SectionTitleLine(size_t number, const std::string& title);

// The number a new entry takes: the largest in use + 1, 0 when there is none.
template <class Entry> int32_t NextLibraryNumber(const std::vector<Entry>& entries)
{
    int32_t largest = -1;
    for (const Entry& e : entries)
        if (e.LibraryNumber > largest)
            largest = e.LibraryNumber;
    return largest + 1;
}

// Removes every entry whose number is one of `numbers`; the others keep their order.
template <class Entry> void RemoveLibraryEntries(std::vector<Entry>& entries, const std::vector<int32_t>& numbers)
{
    std::erase_if(entries, [&](const Entry& e) {
        for (int32_t n : numbers)
            if (e.LibraryNumber == n)
                return true;
        return false;
    });
}

// Removes every section that no entry uses, from the last down; the entries
// of later sections move down one section for each section removed before them.
template <class Entry> void RemoveUnusedSections(std::vector<std::string>& titles, std::vector<Entry>& entries)
{
    for (int32_t s = int32_t(titles.size()) - 1; s >= 0; --s) {
        bool used = false;
        for (const Entry& e : entries)
            used = used || e.SectionNumber == s;
        if (used)
            continue;
        for (Entry& e : entries)
            if (e.SectionNumber > s)
                --e.SectionNumber;
        titles.erase(titles.begin() + s);
    }
}

// After the add dialogs: when the dialog's section list has another number
// of titles than the library (a category was added), the library takes the
// dialog's titles, each without commas. True when the titles changed.
bool AdoptDialogSectionTitles(std::vector<std::string>& titles, const std::vector<std::string>& dialogTitles);

// The library number of an imported entry: missing (negative) stays missing,
// otherwise shifted past the library's own numbers; beyond the bound it is missing.
int32_t ImportedNumber(int32_t read, int32_t offset, int32_t largest);

// The installed program reads a library as the shipped file with the user's
// own file laid over it, so that the entries a new version ships arrive and
// the user's stay. The user's file is a library file holding the user's own
// entries (those equal to no shipped entry) and, in comment lines that every
// reader passes over, the shipped entries the user removed.
inline constexpr std::string_view RemovedShippedEntryMark = "# Removed from the shipped library: ";

// What tells two entries apart across the two files: the title of the
// entry's section and its line written with number and section 0.
template <class Entry, class LineOf>
std::string LibraryEntryIdentity(const Entry& e, const std::vector<std::string>& titles, LineOf lineOf)
{
    const bool titled = e.SectionNumber >= 0 && size_t(e.SectionNumber) < titles.size();
    return (titled ? titles[size_t(e.SectionNumber)] : std::string()) + '\t' + lineOf(e, 0, 0);
}

// The removed shipped entries a user's file names, taken out of its lines.
std::vector<std::string> TakeRemovedShippedEntries(std::vector<std::string>& lines);

// Lays the user's file (its titles, entries and removed identities) over the
// shipped library in `titles` and `entries`: the removed shipped entries go,
// the user's entries follow in sections of their titles (a section of the
// shipped library where the title is the same), numbered anew where a number
// is taken. An entry of the user's equal to a shipped one (a whole copy of
// the library an earlier version made) is the shipped one.
template <class Entry, class LineOf>
void LayOverShipped(std::vector<std::string>& titles, std::vector<Entry>& entries,
                    const std::vector<std::string>& ownTitles, std::vector<Entry> own,
                    const std::vector<std::string>& removed, LineOf lineOf)
{
    const std::unordered_set<std::string> gone(removed.begin(), removed.end());
    std::unordered_set<std::string> shipped;
    for (const Entry& e : entries)
        shipped.insert(LibraryEntryIdentity(e, titles, lineOf));
    std::erase_if(entries, [&](const Entry& e) { return gone.count(LibraryEntryIdentity(e, titles, lineOf)) > 0; });
    for (Entry& e : own) {
        if (shipped.count(LibraryEntryIdentity(e, ownTitles, lineOf)))
            continue;
        const bool titled = e.SectionNumber >= 0 && size_t(e.SectionNumber) < ownTitles.size();
        if (titled) {
            const std::string& title = ownTitles[size_t(e.SectionNumber)];
            auto at = std::find(titles.begin(), titles.end(), title);
            if (at == titles.end())
                at = titles.insert(titles.end(), title);
            e.SectionNumber = int32_t(at - titles.begin());
        }
        const auto taken = [&e](const Entry& x) { return x.LibraryNumber == e.LibraryNumber; };
        if (std::any_of(entries.begin(), entries.end(), taken))
            e.LibraryNumber = NextLibraryNumber(entries);
        entries.push_back(std::move(e));
    }
    RemoveUnusedSections(titles, entries);
}

// The lines of the user's file for `entries` under `titles`, the library as
// it is, over the shipped library: the user's own entries, then a comment
// line for each shipped entry the library no longer holds.
template <class Entry, class LineOf>
std::vector<std::string> OwnLibraryLines(const std::vector<std::string>& titles, const std::vector<Entry>& entries,
                                         const std::vector<std::string>& shippedTitles,
                                         const std::vector<Entry>& shippedEntries, LineOf lineOf)
{
    std::unordered_set<std::string> shipped, kept;
    for (const Entry& e : shippedEntries)
        shipped.insert(LibraryEntryIdentity(e, shippedTitles, lineOf));
    std::vector<std::string> lines;
    for (size_t i = 0; i < titles.size(); ++i)
        lines.push_back(SectionTitleLine(i, titles[i]));
    for (const Entry& e : entries) {
        const std::string identity = LibraryEntryIdentity(e, titles, lineOf);
        kept.insert(identity);
        if (!shipped.count(identity))
            lines.push_back(lineOf(e, e.LibraryNumber, e.SectionNumber));
    }
    for (const Entry& e : shippedEntries)
        if (const std::string identity = LibraryEntryIdentity(e, shippedTitles, lineOf); !kept.count(identity))
            lines.push_back(std::string(RemovedShippedEntryMark) + identity);
    return lines;
}

// Reads the lines of a library file: comments dropped, its section titles
// placed after `titleOffset` titles of `titles` (empty ones named, clashing
// ones renamed), and each line that begins with `keyword` read by
// `readLine` into an entry appended to `entries`, its number placed after
// `numberOffset` (as an import places them; both 0 for the library file).
template <class Entry, class ReadLine>
void ReadLibraryLines(std::vector<std::string> lines, std::string_view keyword, ReadLine readLine,
                      std::vector<std::string>& titles, std::vector<Entry>& entries, int32_t titleOffset,
                      int32_t numberOffset)
{
    DropCommentLines(lines);
    TakeSectionTitles(lines, titles, titleOffset);
    NameEmptySections(titles);
    RenameClashingSections(titles, size_t(titleOffset));
    for (std::string& line : lines) {
        if (!HasLibraryKeyword(line, keyword))
            continue;
        Entry entry = readLine(std::move(line));
        entry.LibraryNumber = ImportedNumber(entry.LibraryNumber, numberOffset, LargestLibraryNumber);
        entry.SectionNumber = ImportedNumber(entry.SectionNumber, titleOffset, LargestSectionNumber);
        entries.push_back(std::move(entry));
    }
}

// What the code both libraries share needs of one of them.
template <class Store, class Entry> struct LibraryKind {
    QString FileName;                      // as shipped beside the program: "BlockLibrary.csv"
    std::span<const char* const> Header;   // the comment lines every library file begins with
    std::vector<std::string> Store::*Titles;
    std::vector<Entry> Store::*Entries;
    // The lines of a file read into titles and entries, its sections after
    // `titleOffset` titles and its numbers after `numberOffset`.
    void (*ReadLines)(std::vector<std::string> lines, std::vector<std::string>& titles, std::vector<Entry>& entries,
                      int32_t titleOffset, int32_t numberOffset);
    std::string (*LineOf)(const Entry& e, int32_t number, int32_t section);
    void (Store::*AfterLoad)();   // once the entries were read (numbers may be new)
};

// The library file the program reads first: the shipped one, or the user's
// own when only it is there.
QString LibraryFilePath(const QString& fileName);

// Writes `header` and `lines` to `path`. Throws platform::FileError; the old
// file then stays.
void WriteLibraryLines(const QString& path, std::span<const char* const> header, std::vector<std::string> lines);

// The whole library: its section titles, then every entry.
template <class Entry, class LineOf>
std::vector<std::string> WholeLibraryLines(const std::vector<std::string>& titles, const std::vector<Entry>& entries,
                                           LineOf lineOf)
{
    std::vector<std::string> lines;
    lines.reserve(titles.size() + entries.size());
    for (size_t i = 0; i < titles.size(); ++i)
        lines.push_back(SectionTitleLine(i, titles[i]));
    for (const Entry& e : entries)
        lines.push_back(lineOf(e, e.LibraryNumber, e.SectionNumber));
    return lines;
}

// The layers of the library `fileName` as the program finds them: the
// shipped file first and, installed, the user's own file.
QStringList LibraryLayers(const QString& fileName);
// The shipped file, when it is there.
QString ShippedLibraryFile(const QString& fileName);
// Whether a save of a library writes the user's own file over the shipped
// one (the installed program), else the library file itself; and where it goes.
bool LibrarySavedOverShipped();
QString LibrarySaveFile(const QString& fileName);

// The library files of a store as the program keeps them: the shipped file
// and, installed, the user's own laid over it. The store gives its
// LibraryKind through a static Kind().
template <class Store, class Entry> class LayeredLibraryFiles {
public:
    // The library file: the shipped one, or the user's own when only it is there.
    static QString LibraryFilePath() { return ::LibraryFilePath(Store::Kind().FileName); }

    // Reads the library in place of this one: the shipped file and,
    // installed, the user's own laid over it (LayOverShipped). False, the
    // library as it was, when neither is there. Throws platform::FileError
    // before changing anything.
    bool LoadLibrary()
    {
        const LibraryKind<Store, Entry>& kind = Store::Kind();
        const QStringList layers = LibraryLayers(kind.FileName);
        if (layers.isEmpty())
            return false;
        std::vector<std::string> titles;
        std::vector<Entry> entries;
        kind.ReadLines(ReadLibraryFile(layers.front()), titles, entries, 0, 0);
        if (layers.size() > 1) {
            std::vector<std::string> lines = ReadLibraryFile(layers[1]);
            const std::vector<std::string> removed = TakeRemovedShippedEntries(lines);
            std::vector<std::string> ownTitles;
            std::vector<Entry> own;
            kind.ReadLines(std::move(lines), ownTitles, own, 0, 0);
            LayOverShipped(titles, entries, ownTitles, std::move(own), removed, kind.LineOf);
        }
        Store& store = static_cast<Store&>(*this);
        store.*kind.Titles = std::move(titles);
        store.*kind.Entries = std::move(entries);
        (store.*kind.AfterLoad)();
        return true;
    }

    // Saves the library: installed, the user's own file over the shipped one
    // (OwnLibraryLines), else the library file itself. Throws
    // platform::FileError naming the file or folder that refused it.
    void SaveLibrary() const
    {
        const LibraryKind<Store, Entry>& kind = Store::Kind();
        const Store& store = static_cast<const Store&>(*this);
        if (!LibrarySavedOverShipped()) {
            WriteLibraryFile(LibrarySaveFile(kind.FileName));
            return;
        }
        std::vector<std::string> shippedTitles;
        std::vector<Entry> shipped;
        if (const QString file = ShippedLibraryFile(kind.FileName); !file.isEmpty())
            kind.ReadLines(ReadLibraryFile(file), shippedTitles, shipped, 0, 0);
        std::vector<std::string> lines =
            OwnLibraryLines(store.*kind.Titles, store.*kind.Entries, shippedTitles, shipped, kind.LineOf);
        WriteLibraryLines(LibrarySaveFile(kind.FileName), kind.Header, std::move(lines));
    }

    // The whole library with its header lines. Throws platform::FileError;
    // the old file then stays.
    void WriteLibraryFile(const QString& path) const
    {
        const LibraryKind<Store, Entry>& kind = Store::Kind();
        const Store& store = static_cast<const Store&>(*this);
        WriteLibraryLines(path, kind.Header, WholeLibraryLines(store.*kind.Titles, store.*kind.Entries, kind.LineOf));
    }
};
