/*
 * Holds the block library in memory as section titles and entries, and reads, merges, exports and
 * edits it. Text becomes entries through ReadLines and ReadBlockLine, and entries become text
 * through BlockLine. LibraryNumber identifies an entry for finding and deleting; Block.ItemNumber
 * repeats it, so whatever renumbers entries must bring the two back into step.
 */
#include "editor/library/BlockLibraryStore.h"
#include "editor/library/LibraryFiles.h"
#include "editor/library/LibraryLineReader.h"
#include "platform/AppFolder.h"
#include "platform/InputFile.h"
#include "platform/TextLines.h"

namespace {

const char* const LibraryHeader[] = {
    "# Block Library (Clip-Art) Definitions for the Ostravellinor Chart Creator Program",
    "# This file may be edited by hand if you are CAREFUL",
    "# File format on each line is one of the styles below:",
    "# ",
    "# SectionTitle,+ve int Section Number, string Section Title",
    "# Block,+ve int Library Number, Section Number, string Name (NO COMMA'S), bool UseBlendedColours, int Area "
    "Left, Top, Right, Bottom, int numberofpoints, (int X,Y, RGB StitchColour), repeated for as many stitches as "
    "there are in the block stitch. The brackets are unnecessary but make reading easier.",
    "# ",
    "# Lines may be in any order. If the order is changed, then so will the display order next time the program "
    "opens.",
    "# ",
    "# Notes.",
    "# If a Section Title Number is missing, (eg 1,2,3,5,6 are present) then any blocks stitches referencing the "
    "missing title will be in a section with a default title name.",
    "# If two sections have the same number, only the last name specified will be used.",
    "# If a section title number is below zero, it will never be used.",
    "# If any blocks reference a section title number past the maximum section title number listed or refer to a "
    "section title number below zero, they will never be available.",
    "# If two blocks have the same number, only the last in the list will be available.",
    "# If there is a gap in the block numbering, it doesn't matter.",
};

const char* const ExportFirstLine = "# Block Definitions (Clip-Art) for the Ostravellinor Chart Creator Program";

int32_t Coordinate(LibraryLineReader& in)
{
    return in.Integer(0, -LargestLibraryCoordinate, LargestLibraryCoordinate);
}

const QString LibraryFileName = QStringLiteral("BlockLibrary.csv");

} // namespace

// Describes this library to the shared library code through member pointers and functions. It is
// built on the first call and the one object then serves every store.
const LibraryKind<BlockLibraryStore, blocklibrary>& BlockLibraryStore::Kind()
{
    static const LibraryKind<BlockLibraryStore, blocklibrary> kind{
        LibraryFileName, LibraryHeader, &BlockLibraryStore::BlockSectionTitles, &BlockLibraryStore::BlockLibrary,
        ReadLines,       BlockLine,     &BlockLibraryStore::NumberBlocks};
    return kind;
}

// Brings the blocks back into step after their entries' LibraryNumber has changed.
void BlockLibraryStore::NumberBlocks()
{
    for (blocklibrary& entry : BlockLibrary)
        entry.Block.ItemNumber = entry.LibraryNumber;
}

// The number and section come as arguments instead of from the entry, so an export can renumber a
// block without altering the library.
std::string BlockLibraryStore::BlockLine(const blocklibrary& entry, int32_t number, int32_t section)
{
    const blockitem& b = entry.Block;
    // Transparent points are not written, so they must not be counted either: five points with two
    // transparent give a count of 3 and three groups. ReadBlockLine reads no more groups than this
    // count.
    int32_t count = 0;
    for (const transpixel& p : b.Points)
        count += p.Transparent ? 0 : 1;
    std::string line = "Block," + std::to_string(number) + "," + std::to_string(section) + "," + entry.Name + "," +
                       (entry.UseBlendedColours ? "1," : "0,") + std::to_string(b.Area.Left) + "," +
                       std::to_string(b.Area.Top) + "," + std::to_string(b.Area.Right) + "," +
                       std::to_string(b.Area.Bottom) + "," + std::to_string(count) + ",";
    // Sixteen characters a stitch is only an estimate to save reallocations; longer groups still
    // fit.
    line.reserve(line.size() + size_t(count) * 16);
    for (const transpixel& p : b.Points)
        if (!p.Transparent)
        {
            // A stitch at 3, 4 with colour 255 becomes "(3,4,255),".
            line += '(';
            line += std::to_string(p.X);
            line += ',';
            line += std::to_string(p.Y);
            line += ',';
            line += std::to_string(p.Colour);
            line += "),";
        }
    return line;
}

blocklibrary BlockLibraryStore::ReadBlockLine(std::string line)
{
    LibraryLineReader in = LibraryEntryFields(std::move(line));
    blocklibrary entry;
    entry.LibraryNumber = in.Integer(-1);
    entry.SectionNumber = in.Integer(-1);
    entry.Name = in.Text();
    entry.UseBlendedColours = in.Integer(0) != 0;
    blockitem& b = entry.Block;
    b.Area.Left = Coordinate(in);
    b.Area.Top = Coordinate(in);
    b.Area.Right = Coordinate(in);
    b.Area.Bottom = Coordinate(in);
    // The count is trusted only as far as the line holds stitches.
    const int32_t count = in.Integer(0);
    for (int32_t i = 0; i < count && !in.AtEnd(); ++i) {
        transpixel p;
        p.X = Coordinate(in);
        p.Y = Coordinate(in);
        p.Colour = in.Integer(0, 0, 0xFFFFFF);
        // The line stores a single position for each stitch, so the original position starts out
        // equal to it.
        p.OriginalX = p.X;
        p.OriginalY = p.Y;
        b.Points.push_back(p);
    }
    b.ItemNumber = entry.LibraryNumber;
    return entry;
}

void BlockLibraryStore::ReadLines(std::vector<std::string> lines, std::vector<std::string>& titles,
                                  std::vector<blocklibrary>& entries, int32_t titleOffset, int32_t numberOffset)
{
    // The list may already hold entries; only those appended from here on are renumbered below.
    const size_t first = entries.size();
    ReadLibraryLines(std::move(lines), "block", ReadBlockLine, titles, entries, titleOffset, numberOffset);
    // ReadBlockLine copied the number as the line gives it, before any offset: a block 3 that
    // becomes 43 must carry 43 in both fields.
    for (size_t i = first; i < entries.size(); ++i)
        entries[i].Block.ItemNumber = entries[i].LibraryNumber;
}

// Replaces the whole library. When the file does not exist it returns false and leaves the current
// contents as they were.
bool BlockLibraryStore::LoadBlockLibrary(const QString& path)
{
    if (!platform::PathExists(path))
        return false;
    std::vector<std::string> titles;
    std::vector<blocklibrary> entries;
    ReadLines(ReadLibraryFile(path), titles, entries, 0, 0);
    BlockSectionTitles = std::move(titles);
    BlockLibrary = std::move(entries);
    return true;
}

// Adds a file's sections and blocks after the present ones. With five sections loaded the title
// offset is 5, so the file's section 0 lands at 5, and its block numbers are shifted by the next
// free number to keep clear of those in use.
void BlockLibraryStore::ImportBlockLibrary(const QString& path)
{
    std::vector<std::string> titles = BlockSectionTitles;
    std::vector<blocklibrary> entries;
    ReadLines(ReadLibraryFile(path), titles, entries, int32_t(BlockSectionTitles.size()), NextLibraryNumber());
    BlockSectionTitles = std::move(titles);
    BlockLibrary.insert(BlockLibrary.end(), std::make_move_iterator(entries.begin()),
                        std::make_move_iterator(entries.end()));
}

void BlockLibraryStore::WriteBlockLibrary(const QString& path) const
{
    WriteLibraryFile(path);
}

// Writes the blocks in the order of `numbers`, all under one section 0 titled from the path.
void BlockLibraryStore::WriteChosenBlocks(const QString& path, const std::vector<int32_t>& numbers) const
{
    platform::TextLines file;
    file.Add(ExportFirstLine);
    for (size_t i = 1; i < 7; ++i)
        file.Add(LibraryHeader[i]);
    file.Add(SectionTitleLine(0, ExportSectionTitle(path)));
    int32_t written = 0;
    for (int32_t number : numbers) {
        const int p = Find(number);
        // A number that is not found uses up no new number: for 7, 99 and 12 with 99 absent, the
        // blocks are written as 0 and 1.
        if (p >= 0)
            file.Add(BlockLine(BlockLibrary[size_t(p)], written++, 0));
    }
    file.SaveToFile(path);
}

// Returns a position in BlockLibrary, not a library number, or -1 if there is none. Adding entries
// at the end keeps the position good; deleting may not.
int BlockLibraryStore::Find(int32_t number) const
{
    for (size_t i = 0; i < BlockLibrary.size(); ++i)
        if (BlockLibrary[i].LibraryNumber == number)
            return int(i);
    return -1;
}

int32_t BlockLibraryStore::NextLibraryNumber() const
{
    // The leading :: is needed: without it the name would find this member, which takes no
    // arguments.
    return ::NextLibraryNumber(BlockLibrary);
}

void BlockLibraryStore::DeleteEntries(const std::vector<int32_t>& numbers)
{
    // Entries go first, because which sections are unused depends on the entries that remain.
    RemoveLibraryEntries(BlockLibrary, numbers);
    RemoveUnusedSections(BlockSectionTitles, BlockLibrary);
}

// Copies the opaque stitches of `source` into a new entry at the end. The returned reference
// points into BlockLibrary, so it lasts only until the vector next reallocates or that entry is
// moved or removed.
blocklibrary& BlockLibraryStore::AddEntry(int32_t section, const std::string& name, const blockitem& source,
                                          const arearect& box, const std::function<bool(int32_t)>& isStandardColour)
{
    blocklibrary entry;
    entry.LibraryNumber = NextLibraryNumber();
    entry.SectionNumber = section;
    entry.Name = name;
    entry.Block.ItemNumber = entry.LibraryNumber;
    // The block is moved to start at 0, 0: a box from Left 10 to Right 14 gives an area from 0 to
    // 4, and a stitch at X 12 goes to 2.
    entry.Block.Area = {0, 0, box.Right - box.Left, box.Bottom - box.Top};
    for (const transpixel& p : source.Points) {
        if (p.Transparent)
            continue;
        const int32_t x = p.X - box.Left;
        const int32_t y = p.Y - box.Top;
        entry.Block.Points.push_back({x, y, x, y, p.Colour, false});
        // One colour that is not standard marks the whole entry as blended; after that
        // isStandardColour is no longer called.
        if (!entry.UseBlendedColours && !isStandardColour(p.Colour))
            entry.UseBlendedColours = true;
    }
    BlockLibrary.push_back(std::move(entry));
    return BlockLibrary.back();
}
