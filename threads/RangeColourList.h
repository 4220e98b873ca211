#pragma once
// The colour list of the range editor and its undo journal. Every command
// that changes the list writes one step into the journal: a GroupStart entry
// followed by the entries that put the list back; UndoRangeColourStep undoes
// the last step.
//
//   bool replaced;
//   int at = AddRangeColour(colours, journal, "310", "Black", 0, 0, 0, replaced);
//   UndoRangeColourStep(colours, journal);   // the list as it was
#include "common/Stitchstructures.h"
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

enum class ColourUndoType : int32_t {
    GroupStart = 0,     // first entry of every step; undo stops after removing it
    SwapEntries = 1,    // swap list entries Index and SecondIndex
    RemoveEntry = 2,    // remove list entry Index
    InsertEntry = 3,    // insert Entry at Index
    RestoreEntry = 4    // overwrite list entry Index with Entry
};

struct colourdefineundo {
    ColourUndoType UndoType = ColourUndoType::GroupStart;
    DMCColourData Entry;      // a list entry as it was before the step
    int32_t Index = 0;
    int32_t SecondIndex = 0;
};

// Sets red, green, blue, the colour value and the dark flag of an entry.
void SetRangeColourRGB(DMCColourData& entry, int32_t red, int32_t green, int32_t blue);

// "310,Black,R0,G0,B0," as the list shows an entry, its name in any script.
QString RangeColourItemText(const DMCColourData& entry);

// Replaces the first entry whose number is `number` (as platform::StoredText
// keeps it) without regard to letter case, in any script, or appends a new
// one. Returns its position.
int AddRangeColour(std::vector<DMCColourData>& colours, std::vector<colourdefineundo>& journal,
                   const std::string& number, const std::string& name, int32_t red, int32_t green, int32_t blue,
                   bool& replaced);

// Overwrites entry `index` with `changed` (edit, recolour).
void ChangeRangeColour(std::vector<DMCColourData>& colours, std::vector<colourdefineundo>& journal, int index,
                       const DMCColourData& changed);

// Exchanges entries `from` and `to` (move up or down one place).
void MoveRangeColour(std::vector<DMCColourData>& colours, std::vector<colourdefineundo>& journal, int from, int to);

// Removes the entries whose `selected` flag is set; returns how many.
int DeleteRangeColours(std::vector<DMCColourData>& colours, std::vector<colourdefineundo>& journal,
                       const std::vector<bool>& selected);

// Undoes the last step; false when the journal is empty.
bool UndoRangeColourStep(std::vector<DMCColourData>& colours, std::vector<colourdefineundo>& journal);
