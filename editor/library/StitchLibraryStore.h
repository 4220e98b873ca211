#pragma once
// The image editor's speciality-stitch library: named groups of straight
// segments in titled sections, kept in "SpecialityStitches.csv" beside the
// executable and exchanged as export files of the same kind. Items are
// referred to by their library number through LibraryIndex. Reals are
// written and read with "." whatever the user's decimal separator.
#include "common/ChartRecords.h"
#include "editor/library/LibraryFiles.h"
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

class StitchLibraryStore : public LayeredLibraryFiles<StitchLibraryStore, librarydata> {
public:
    std::vector<librarydata> SpecialityStitchLibrary;   // library order
    std::vector<std::string> StitchSectionTitles;       // index = section number
    std::vector<int32_t> LibraryIndex;                  // library number -> position

    // LibraryFilePath, LoadLibrary and SaveLibrary (Save Speciality Stitch Library) of
    // the file "SpecialityStitches.csv" are LayeredLibraryFiles'.

    // Reads the library file in place of the library and rebuilds the index.
    // A missing file leaves the library empty and returns false. A file that
    // cannot be read throws platform::FileError and leaves the library as it was.
    bool LoadSpecialityStitchLibrary(const QString& path);
    // The whole library with its sixteen header lines. Throws platform::FileError.
    void WriteSpecialityStitchLibrary(const QString& path) const;
    // Export Selected Stitches: for each number in order the first item with
    // it, numbered 0, 1, 2 ... in one section named after the file.
    void WriteSelectedStitches(const QString& path, const std::vector<int32_t>& numbers) const;
    // Appends the file's sections and items after the library's own and
    // rebuilds the index. Throws platform::FileError before changing anything.
    void ImportStitchLibrary(const QString& path);

    // One entry per number from 0 to the largest; of two items with one
    // number the later wins; negative numbers get none.
    void BuildLibraryIndex();
    // Position of the item with `number` through the index; -1 when not found.
    int Find(int32_t number) const;
    const librarydata* Item(int32_t number) const;
    int32_t NextLibraryNumber() const;
    // Placed stitches may keep their segments' own colours: the library has
    // items and every one is drawn in thread colours of the range.
    bool DefaultStitchColoursAvailable() const;
    // Removes the items with `numbers`, then every section no item uses, and
    // rebuilds the index.
    void DeleteItems(const std::vector<int32_t>& numbers);

    // Create Speciality Stitch Library Item: appends `item` under the next
    // number in `section` with `name`, its colours the editor's own, and
    // rebuilds the index.
    librarydata& AddItem(librarydata item, int32_t section, const std::string& name);

    static std::string StitchLine(const librarydata& item, int32_t number, int32_t section);
    // Numbers that cannot be read take their defaults; reals that are missing
    // or no number read as 0. ColoursOutsidePalette is 1.
    static librarydata ReadStitchLine(std::string line);

private:
    friend class LayeredLibraryFiles<StitchLibraryStore, librarydata>;
    // What the code both libraries share needs of this one.
    static const LibraryKind<StitchLibraryStore, librarydata>& Kind();
    static void ReadLines(std::vector<std::string> lines, std::vector<std::string>& titles,
                          std::vector<librarydata>& items, int32_t titleOffset, int32_t numberOffset);
};

// The item that back stitches make (the selected visible ones, in display
// order): its origin is the smallest whole stitch under them, its segments
// lie relative to it, its width and height are their extent.
librarydata StitchItemFromBackStitches(const std::vector<BackStitchData>& backStitches);
// The size text of such an item, as in 2x1.5, always with "." so that the
// name it goes into holds no comma.
std::string StitchSizeText(const librarydata& item);
