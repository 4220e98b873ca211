/*
 * Edits a vector of colour entries and records in a journal, used as a stack, how to reverse each
 * edit. The editing functions push a GroupStart marker first, then what is needed to take back
 * their overwrite, swap, append or erase. UndoRangeColourStep() pops from the back until it has
 * removed the marker, so reversals run in the opposite order to the edits. Journalled positions
 * fit the list only while every insertion, removal and swap is journalled too.
 */
#include "threads/RangeColourList.h"
#include "threads/ColourMaths.h"
#include "platform/Ansi.h"
#include "platform/PathText.h"
#include "platform/NameDirection.h"
#include <algorithm>
#include <utility>

namespace {

void groupStart(std::vector<colourdefineundo>& journal)
{
    journal.push_back({ColourUndoType::GroupStart, {}, 0, 0});
}

bool valid(const std::vector<DMCColourData>& colours, int index)
{
    return index >= 0 && index < int(colours.size());
}

// Whether two numbers, kept as platform::StoredText keeps them, are one but
// for the case of their letters, in any script.
bool sameNumber(const std::string& a, const std::string& b)
{
    // Bytes are compared as ANSI text only when neither number is stored as UTF-8; a mixed pair is
    // decoded first, so both sides have one form.
    if (!platform::IsStoredAsUtf8(a) && !platform::IsStoredAsUtf8(b))
        return platform::AnsiLowerCase(a) == platform::AnsiLowerCase(b);
    return platform::TextFromStored(a).compare(platform::TextFromStored(b), Qt::CaseInsensitive) == 0;
}

} // namespace

// Colour and Dark are derived from the three parts, so a colour set through here keeps all five
// fields in step.
void SetRangeColourRGB(DMCColourData& entry, int32_t red, int32_t green, int32_t blue)
{
    entry.Red = red;
    entry.Green = green;
    entry.Blue = blue;
    entry.Colour = MakeColour(red, green, blue);
    entry.Dark = IsDarkColour(red, green, blue);
}

QString RangeColourItemText(const DMCColourData& e)
{
    return platform::Isolated(platform::TextFromStored(e.Number)) + "," + platform::TextFromStored(e.Name) +
           platform::FromAnsi(",R" + std::to_string(e.Red) + ",G" + std::to_string(e.Green) + ",B" +
                              std::to_string(e.Blue) + ",");
}

int AddRangeColour(std::vector<DMCColourData>& colours, std::vector<colourdefineundo>& journal,
                   const std::string& number, const std::string& name, int32_t red, int32_t green, int32_t blue,
                   bool& replaced)
{
    int at = -1;
    // Stops at the first match, so a later duplicate of the number stays untouched.
    for (int i = 0; i < int(colours.size()) && at < 0; ++i)
        if (sameNumber(colours[size_t(i)].Number, number))
            at = i;
    replaced = at >= 0;
    groupStart(journal);
    if (replaced) {
        // The copy must be taken before the fields are overwritten below.
        journal.push_back({ColourUndoType::RestoreEntry, colours[size_t(at)], at, 0});
    } else {
        at = int(colours.size());
        colours.emplace_back();
        journal.push_back({ColourUndoType::RemoveEntry, {}, at, 0});
    }
    DMCColourData& entry = colours[size_t(at)];
    entry.Number = number;
    entry.Name = name;
    SetRangeColourRGB(entry, red, green, blue);
    return at;
}

void ChangeRangeColour(std::vector<DMCColourData>& colours, std::vector<colourdefineundo>& journal, int index,
                       const DMCColourData& changed)
{
    // Returning before the marker is pushed keeps a refused call from leaving an empty step to
    // undo.
    if (!valid(colours, index))
        return;
    groupStart(journal);
    journal.push_back({ColourUndoType::RestoreEntry, colours[size_t(index)], index, 0});
    colours[size_t(index)] = changed;
}

void MoveRangeColour(std::vector<DMCColourData>& colours, std::vector<colourdefineundo>& journal, int from, int to)
{
    if (!valid(colours, from) || !valid(colours, to))
        return;
    groupStart(journal);
    // Undo uses just the two positions: swapping them again restores the order.
    journal.push_back({ColourUndoType::SwapEntries, colours[size_t(from)], to, from});
    std::swap(colours[size_t(from)], colours[size_t(to)]);
}

int DeleteRangeColours(std::vector<DMCColourData>& colours, std::vector<colourdefineundo>& journal,
                       const std::vector<bool>& selected)
{
    int deleted = 0;
    // Goes from the highest index down, so an erase does not shift the entries still to be
    // visited. Deleting 1 and 3 journals 3, then 1; undo inserts at 1 first and then at 3, where
    // each position is right again.
    for (int i = int(std::min(colours.size(), selected.size())) - 1; i >= 0; --i) {
        if (!selected[size_t(i)])
            continue;
        // The marker waits for the first hit, so a call with nothing selected adds no step.
        if (deleted == 0)
            groupStart(journal);
        journal.push_back({ColourUndoType::InsertEntry, colours[size_t(i)], i, 0});
        colours.erase(colours.begin() + i);
        ++deleted;
    }
    return deleted;
}

bool UndoRangeColourStep(std::vector<DMCColourData>& colours, std::vector<colourdefineundo>& journal)
{
    if (journal.empty())
        return false;
    while (!journal.empty()) {
        // Taken out before pop_back() destroys the element.
        const colourdefineundo step = std::move(journal.back());
        journal.pop_back();
        switch (step.UndoType) {
        case ColourUndoType::GroupStart:
            return true;
        case ColourUndoType::SwapEntries:
            if (valid(colours, step.Index) && valid(colours, step.SecondIndex))
                std::swap(colours[size_t(step.Index)], colours[size_t(step.SecondIndex)]);
            break;
        case ColourUndoType::RemoveEntry:
            if (valid(colours, step.Index))
                colours.erase(colours.begin() + step.Index);
            break;
        case ColourUndoType::InsertEntry:
            // An index equal to the size is valid here, since the erased entry may have been the
            // last.
            if (step.Index >= 0 && step.Index <= int(colours.size()))
                colours.insert(colours.begin() + step.Index, step.Entry);
            break;
        case ColourUndoType::RestoreEntry:
            if (valid(colours, step.Index))
                colours[size_t(step.Index)] = step.Entry;
            break;
        }
    }
    return true;
}
