#pragma once
// The image editor's block library: named clip-art blocks in titled sections,
// kept in "BlockLibrary.csv" beside the executable, exported to and imported
// from files of the same kind. The editor window owns one and calls these for
// loading, saving, export and import; the library dialogs read it.
#include "common/ChartRecords.h"
#include "editor/library/LibraryFiles.h"
#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class BlockLibraryStore : public LayeredLibraryFiles<BlockLibraryStore, blocklibrary> {
public:
    std::vector<blocklibrary> BlockLibrary;        // in file order, the order the dialogs list them
    std::vector<std::string> BlockSectionTitles;   // index = section number

    // LibraryFilePath, LoadLibrary and SaveLibrary (Save Block Library) of
    // the file "BlockLibrary.csv" are LayeredLibraryFiles'.

    // Reads the library file in place of the library. A missing file leaves
    // the library empty and returns false. A file that cannot be read throws
    // platform::FileError and leaves the library as it was.
    bool LoadBlockLibrary(const QString& path);
    // The whole library with its sixteen header lines (Save, Export All Blocks).
    // Throws platform::FileError; the old file then stays.
    void WriteBlockLibrary(const QString& path) const;
    // Export Certain Blocks: the entries with `numbers` in that order, numbered
    // 0, 1, 2 ... in one section named after the file; unknown numbers are skipped.
    void WriteChosenBlocks(const QString& path, const std::vector<int32_t>& numbers) const;
    // Appends the file's sections and entries after the library's own, which
    // stay as they are. Throws platform::FileError before changing anything.
    void ImportBlockLibrary(const QString& path);

    // Position of the first entry with `number`; -1 when none.
    int Find(int32_t number) const;
    int32_t NextLibraryNumber() const;
    // Removes the entries with `numbers`, then every section no entry uses.
    void DeleteEntries(const std::vector<int32_t>& numbers);
    // Add to Block Library: appends an entry with the next number holding
    // `source` as it looks now (current positions, holes left out), relative
    // to the top-left of `box`, the block's display box, whose size it takes.
    // It uses blended colours as soon as one colour is not a standard thread's.
    blocklibrary& AddEntry(int32_t section, const std::string& name, const blockitem& source, const arearect& box,
                           const std::function<bool(int32_t colour)>& isStandardColour);

    // One block line as the file holds it ("Block," ... ","), with the number
    // and section given; transparent stitches are left out.
    static std::string BlockLine(const blocklibrary& entry, int32_t number, int32_t section);
    // One block line read back; numbers that cannot be read take their defaults.
    static blocklibrary ReadBlockLine(std::string line);

private:
    friend class LayeredLibraryFiles<BlockLibraryStore, blocklibrary>;
    // What the code both libraries share needs of this one.
    static const LibraryKind<BlockLibraryStore, blocklibrary>& Kind();
    // Each block carries its entry's number.
    void NumberBlocks();
    // The file's sections go after `titleOffset` titles and its numbers after
    // `numberOffset`, as an import places them; both 0 for the library file.
    static void ReadLines(std::vector<std::string> lines, std::vector<std::string>& titles,
                          std::vector<blocklibrary>& entries, int32_t titleOffset, int32_t numberOffset);
};
