/*
 * Holds the speciality stitch library in memory and converts it to and from comma-separated lines,
 * one per entry. ReadStitchLine takes in what StitchLine puts out, so the two must agree on the
 * order of the fields. LibraryIndex maps a library number to a position in
 * SpecialityStitchLibrary; load, import, add and delete rebuild it, and a change made to the
 * vector in another way needs BuildLibraryIndex before Find or Item is used. The free functions at
 * the end make an entry from back stitches and give its size as text.
 */
#include "editor/library/StitchLibraryStore.h"
#include "editor/library/LibraryFiles.h"
#include "editor/library/LibraryLineReader.h"
#include "editor/model/ObjectGeometry.h"
#include "platform/AppFolder.h"
#include "platform/InputFile.h"
#include "platform/Numbers.h"
#include "platform/TextLines.h"
#include <algorithm>

namespace {

// WriteSelectedStitches copies the first seven strings by position, so adding or removing one near
// the top changes what an export contains.
const char* const StitchLibraryHeader[] = {
    "# Speciality Stitch Definitions for the Ostravellinor Chart Creator Program",
    "# This file may be edited by hand if you are CAREFUL",
    "# File format on each line is one of the styles below:",
    "# ",
    "# SectionTitle,+ve int Section Number, string Section Title",
    "# Stitch,+ve int Library Number, Section Number, string Name (NO COMMA'S),int HotSpot X,Y, float Area Left, "
    "Top, Right, Bottom, (float Stitch Start X,Y, Stitch End, X,Y, int numberofthreads, RGB StitchColour), "
    "repeated for as many stitches as there are in the speciality stitch. The brackets are unnecessary but make "
    "reading easier.",
    "# ",
    "# Lines may be in any order. If the order is changed, then so will the display order next time the program "
    "opens.",
    "# ",
    "# Notes.",
    "# If a Section Title Number is missing, (eg 1,2,3,5,6 are present) then any speciality stitches referencing "
    "the missing title will be in a section with a default title name.",
    "# If two sections have the same number, only the last name specified will be used.",
    "# If a section title number is below zero, it will never be used.",
    "# If any speciality stitches reference a section title number past the maximum section title number listed or "
    "refer to a section title number below zero, they will never be available.",
    "# If two speciality stitches have the same number, only the last in the list will be available.",
    "# If there is a gap in the speciality stitch numbering, it doesn't matter.",
};

constexpr int32_t LargestThreadCount = 6;

// A single-precision value widened to double, up to 15 significant digits, with ".".
std::string Real(float value)
{
    return platform::FloatToStrPoint(double(value));
}

float ReadReal(LibraryLineReader& in)
{
    return in.Real(0.0f, float(LargestLibraryCoordinate));
}

const QString LibraryFileName = QStringLiteral("SpecialityStitches.csv");

} // namespace

const LibraryKind<StitchLibraryStore, librarydata>& StitchLibraryStore::Kind()
{
    // Built on the first call and shared afterwards. The titles, entries and index builder are
    // given as pointers to members, so one description serves any store object.
    static const LibraryKind<StitchLibraryStore, librarydata> kind{
        LibraryFileName, StitchLibraryHeader, &StitchLibraryStore::StitchSectionTitles,
        &StitchLibraryStore::SpecialityStitchLibrary, ReadLines, StitchLine, &StitchLibraryStore::BuildLibraryIndex};
    return kind;
}

// The number and section written are the arguments, not the item's own, which lets an export
// renumber its entries. An item with one stitch gives a line such as
// "Stitch,0,0,Star,0,0,0,0,2,2,(0,0,2,2,2,255),".
std::string StitchLibraryStore::StitchLine(const librarydata& item, int32_t number, int32_t section)
{
    std::string line = "Stitch," + std::to_string(number) + "," + std::to_string(section) + "," + item.Name + "," +
                       std::to_string(item.HotSpot.x()) + "," + std::to_string(item.HotSpot.y()) + "," +
                       Real(item.Area.Left) + "," + Real(item.Area.Top) + "," + Real(item.Area.Right) + "," +
                       Real(item.Area.Bottom) + ",";
    for (const stitch& s : item.Stitches) {
        line += '(';
        for (float end : {s.StartX, s.StartY, s.EndX, s.EndY}) {
            line += Real(end);
            line += ',';
        }
        line += std::to_string(s.NumberOfThreads);
        line += ',';
        line += std::to_string(s.StitchColour);
        line += "),";
    }
    return line;
}

librarydata StitchLibraryStore::ReadStitchLine(std::string line)
{
    LibraryLineReader in = LibraryEntryFields(std::move(line));
    librarydata item;
    // An entry whose number comes out as -1 gets no place in the index, so Find does not reach it.
    item.LibraryNumber = in.Integer(-1);
    item.SectionNumber = in.Integer(-1);
    item.Name = in.Text();
    // X is read in a statement of its own because C++ does not fix the order in which arguments
    // are evaluated; two reads inside the QPoint call could swap X and Y.
    const int32_t hx = in.Integer(0, -LargestLibraryCoordinate, LargestLibraryCoordinate);
    item.HotSpot = QPoint(hx, in.Integer(0, -LargestLibraryCoordinate, LargestLibraryCoordinate));
    item.Area.Left = ReadReal(in);
    item.Area.Top = ReadReal(in);
    item.Area.Right = ReadReal(in);
    item.Area.Bottom = ReadReal(in);
    // Entries read from text start out marked, which keeps DefaultStitchColoursAvailable false
    // while the mark stands.
    item.ColoursOutsidePalette = 1;
    // The end is tested only between stitches, so a group that breaks off halfway is still added.
    while (!in.AtEnd()) {
        stitch s;
        s.StartX = ReadReal(in);
        s.StartY = ReadReal(in);
        s.EndX = ReadReal(in);
        s.EndY = ReadReal(in);
        // A count read as 9 is stored as 6, and one read as -2 as 0.
        s.NumberOfThreads = std::clamp(in.Integer(0), 0, LargestThreadCount);
        s.StitchColour = in.Integer(0, 0, 0xFFFFFF);
        item.Stitches.push_back(s);
    }
    return item;
}

void StitchLibraryStore::ReadLines(std::vector<std::string> lines, std::vector<std::string>& titles,
                                   std::vector<librarydata>& items, int32_t titleOffset, int32_t numberOffset)
{
    ReadLibraryLines(std::move(lines), "stitch", ReadStitchLine, titles, items, titleOffset, numberOffset);
}

bool StitchLibraryStore::LoadSpecialityStitchLibrary(const QString& path)
{
    // A missing file leaves the library already held as it was.
    if (!platform::PathExists(path))
        return false;
    std::vector<std::string> titles;
    std::vector<librarydata> items;
    // Offsets of 0 go with a load that replaces everything. Reading fills local vectors first, so
    // an exception on the way leaves the store unchanged.
    ReadLines(ReadLibraryFile(path), titles, items, 0, 0);
    StitchSectionTitles = std::move(titles);
    SpecialityStitchLibrary = std::move(items);
    BuildLibraryIndex();
    return true;
}

void StitchLibraryStore::ImportStitchLibrary(const QString& path)
{
    std::vector<std::string> titles = StitchSectionTitles;
    std::vector<librarydata> items;
    // The titles are a copy of those held, and the offsets start after what is in use: with 5
    // titles held, the section offset is 5.
    ReadLines(ReadLibraryFile(path), titles, items, int32_t(StitchSectionTitles.size()), NextLibraryNumber());
    StitchSectionTitles = std::move(titles);
    // New entries go to the end, so the existing ones keep their order and positions.
    SpecialityStitchLibrary.insert(SpecialityStitchLibrary.end(), std::make_move_iterator(items.begin()),
                                   std::make_move_iterator(items.end()));
    BuildLibraryIndex();
}

void StitchLibraryStore::WriteSpecialityStitchLibrary(const QString& path) const
{
    WriteLibraryFile(path);
}

void StitchLibraryStore::WriteSelectedStitches(const QString& path, const std::vector<int32_t>& numbers) const
{
    platform::TextLines file;
    // These seven run to the blank line after the two line formats; the Stitch format counts as
    // one string although it is split over several literals. The notes are left out.
    for (size_t i = 0; i < 7; ++i)
        file.Add(StitchLibraryHeader[i]);
    // The export has a single section, number 0, and each entry written below is put in it.
    file.Add(SectionTitleLine(0, ExportSectionTitle(path)));
    int32_t written = 0;
    for (int32_t number : numbers) {
        const auto first = std::find_if(SpecialityStitchLibrary.begin(), SpecialityStitchLibrary.end(),
                                        [number](const librarydata& item) { return item.LibraryNumber == number; });
        // Numbers without an entry are skipped and use up no new number: for 4, 9, 6 with 9
        // absent, 4 is written as 0 and 6 as 1.
        if (first != SpecialityStitchLibrary.end())
            file.Add(StitchLine(*first, written++, 0));
    }
    file.SaveToFile(path);
}

void StitchLibraryStore::BuildLibraryIndex()
{
    int32_t largest = -1;
    for (const librarydata& item : SpecialityStitchLibrary)
        largest = std::max(largest, item.LibraryNumber);
    // With no entry numbered 0 or above, largest stays -1 and the index is empty. Gaps are filled
    // with 0, which is also a real position, so Find has to compare the number as well.
    LibraryIndex.assign(size_t(largest + 1), 0);
    for (size_t i = 0; i < SpecialityStitchLibrary.size(); ++i) {
        const int32_t number = SpecialityStitchLibrary[i].LibraryNumber;
        // A later entry overwrites an earlier one with the same number. Numbers 2, 5, 2 give an
        // index of six places, with position 2 under number 2 and position 1 under number 5.
        if (number >= 0)
            LibraryIndex[size_t(number)] = int32_t(i);
    }
}

int StitchLibraryStore::Find(int32_t number) const
{
    if (number < 0 || size_t(number) >= LibraryIndex.size())
        return -1;
    const int32_t p = LibraryIndex[size_t(number)];
    // The comparison of numbers rejects gaps: with entries numbered 2, 5, 2, number 3 leads to
    // position 0, whose entry is number 2, so the result is -1.
    if (p < 0 || size_t(p) >= SpecialityStitchLibrary.size() || SpecialityStitchLibrary[size_t(p)].LibraryNumber != number)
        return -1;
    return p;
}

// Gives null for an unknown number. The pointer leads into the vector, so do not keep it across an
// import, load, add or delete.
const librarydata* StitchLibraryStore::Item(int32_t number) const
{
    const int p = Find(number);
    return p < 0 ? nullptr : &SpecialityStitchLibrary[size_t(p)];
}

int32_t StitchLibraryStore::NextLibraryNumber() const
{
    // The leading :: reaches the free function, which the member of the same name would otherwise
    // hide.
    return ::NextLibraryNumber(SpecialityStitchLibrary);
}

bool StitchLibraryStore::DefaultStitchColoursAvailable() const
{
    // none_of is true for an empty range, so an empty library is ruled out first. A single marked
    // entry is enough to make the answer false.
    return !SpecialityStitchLibrary.empty() &&
           std::none_of(SpecialityStitchLibrary.begin(), SpecialityStitchLibrary.end(),
                        [](const librarydata& item) { return item.ColoursOutsidePalette != 0; });
}

void StitchLibraryStore::DeleteItems(const std::vector<int32_t>& numbers)
{
    RemoveLibraryEntries(SpecialityStitchLibrary, numbers);
    // The entries go first, since the titles are checked against those that remain. The index
    // comes last, once the positions are settled.
    RemoveUnusedSections(StitchSectionTitles, SpecialityStitchLibrary);
    BuildLibraryIndex();
}

librarydata& StitchLibraryStore::AddItem(librarydata item, int32_t section, const std::string& name)
{
    // The number is taken before the item joins the library, so the item's old number plays no
    // part in it.
    item.LibraryNumber = NextLibraryNumber();
    item.SectionNumber = section;
    item.Name = name;
    item.HotSpot = QPoint(0, 0);
    item.ColoursOutsidePalette = 0;
    SpecialityStitchLibrary.push_back(std::move(item));
    BuildLibraryIndex();
    // The reference holds until the vector next changes.
    return SpecialityStitchLibrary.back();
}

// Shifts the back stitches so that the top left corner of their common box becomes the origin.
// Without any back stitches the item comes back with no stitches.
librarydata StitchItemFromBackStitches(const std::vector<BackStitchData>& backStitches)
{
    librarydata item;
    item.ColoursOutsidePalette = 0;
    if (backStitches.empty())
        return item;
    int32_t x0 = INT32_MAX, y0 = INT32_MAX;
    for (const BackStitchData& b : backStitches) {
        const arearect box = BackStitchBox(b);
        x0 = std::min(x0, box.Left);
        y0 = std::min(y0, box.Top);
    }
    float width = 0, height = 0;
    for (const BackStitchData& b : backStitches) {
        // The corner is in whole units, so fractions survive the shift: with x0 = 3, a StartX of
        // 4.5 becomes 1.5.
        stitch s{b.StartX - x0, b.StartY - y0, b.EndX - x0, b.EndY - y0, b.NumberOfThreads, b.Colour};
        width = std::max({width, s.StartX, s.EndX});
        height = std::max({height, s.StartY, s.EndY});
        item.Stitches.push_back(s);
    }
    // The area runs from the origin to the furthest stitch end: ends at (0.5, 0) and (2, 1.5) give
    // a width of 2 and a height of 1.5.
    item.Area = {0, 0, width, height};
    return item;
}

std::string StitchSizeText(const librarydata& item)
{
    // Right and Bottom serve as width and height, measured from the origin whatever Left and Top
    // are; 2 and 1.5 give "2x1.5".
    return platform::FloatToStrPoint(item.Area.Right) + "x" + platform::FloatToStrPoint(item.Area.Bottom);
}
