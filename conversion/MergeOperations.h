#pragma once
// The working state of "Merge/Substitute Colours" and its operations, free of
// any window: a copy of the chart picture and of the used-thread key that
// merges and replacements change, an undo of the last eight operations, and
// one pencil object per operation listing the stitches it set.
#include "common/SnapshotHistory.h"
#include "common/Stitchstructures.h"
#include "platform/Bitmap.h"
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

// One candidate of a nearness list: the squared red/green/blue distance to
// the colour sought and the candidate's position in the list it came from.
struct nearestcolour {
    int32_t Distance = 0;
    int32_t Index = 0;
};

// Sorts entries lo..hi by Distance with the middle element as pivot. The
// order it leaves among equal distances decides the suggestions, so it is
// this exact exchange sort and not a library sort.
void SortByDistance(std::vector<nearestcolour>& list, int32_t lo, int32_t hi);

// One undo step: the key entries as they were before the operation, with
// their positions (merge: first colour, second colour, survivor; replacement:
// the replaced entry), and the title the Undo button shows.
struct mergeundoentry {
    enum Kind { Merge, Replace };
    Kind Type = Merge;
    struct keyrecord {
        int32_t Position = 0;
        DMCColourData Entry;
    };
    std::vector<keyrecord> Records;
    QString Title;
};

class MergeOperations {
public:
    static constexpr int32_t MaxUndoLevels = 8;
    static constexpr size_t MaxClosestBlends = 100;

    // ---- Handed in by the caller (copies)
    std::vector<DMCColourData> RangeThreads;
    std::vector<DMCColourData> UsedThreads;    // the working key
    // The working key on the memory account while the dialog holds it.
    platform::MemoryMeter UsedThreadsMemory{
        [this] { return int64_t(UsedThreads.capacity() * sizeof(DMCColourData)); }};
    std::vector<TweedColourData> RangeBlends;
    QString RangeTitle;                        // written before every thread number shown, in any script
    bool UseBlends = false;                    // set by a blend replacement
    platform::Bitmap InitialPicture;           // the picture as handed in
    platform::Bitmap ModifiedPicture;          // the picture the operations recolour
    int32_t NextItemNumber = 50000;            // the last object identifier handed out

    // ---- Results and undo
    bool Changed = false;                      // an operation was carried out (undo keeps it set)
    std::vector<pointitem> PixelLog;           // one pencil object per operation, newest last
    // The picture before each operation that can still be undone, captioned
    // with the operation's title.
    SnapshotHistory<platform::Bitmap> UndoPictures{MaxUndoLevels, UndoPictureBytes, [](const platform::Bitmap& b) {
                                                        return size_t(platform::PictureBytes(QSize(b.Width(), b.Height())));
                                                    }};
    std::vector<mergeundoentry> UndoJournal;   // one entry per operation; never trimmed

    // ---- The entered colour
    int32_t NearestThread = -1;                // position in RangeThreads; -1 for an empty range
    std::vector<nearestcolour> ClosestBlends;  // the closest blends, closest first

    // The first key entry with exactly `colour`, -1 when none has it.
    int32_t FindKeyColour(int32_t colour) const;
    // The key entry nearest in red/green/blue to entry `s` (itself excluded
    // through the sort), -1 when the key has fewer than two entries.
    int32_t SuggestMergeColour(int32_t s) const;
    // Finds the range thread nearest to red, green, blue (the first of equal
    // distance) and the closest blends.
    void EnterColour(int32_t red, int32_t green, int32_t blue);

    // Merges key entries i1 and i2 into i3: every stitch of either colour
    // takes i3's colour, i3 takes their counts and the others leave the key.
    // Returns false (nothing done) when i1 equals i2 or a position is not in the key.
    bool Merge(int32_t i1, int32_t i2, int32_t i3);
    // Replaces the colour of key entry s by `with` (a range thread or a blend's
    // record) throughout the picture; the entry takes the new thread's fields
    // but keeps its counts and reference number. When `with`'s colour is
    // already in the key the two entries are merged instead. A blend
    // replacement sets UseBlends. Returns false when s is not in the key or
    // the merge is of the entry with itself.
    bool ReplaceColour(int32_t s, const DMCColourData& with, bool blend);
    // Undoes the newest operation; false when there is none.
    bool Undo();

    // Operations that can still be undone.
    int32_t UndoLevels() const { return int32_t(UndoPictures.size()); }
    // The title of the newest undo step, empty when none can be undone.
    QString NewestTitle() const;
    // What the dialog builds for a key of `keyEntries` colours and a chart
    // picture of `picture`: its copy of the key with the nearness list of a
    // suggestion, the picture it recolours, the two pictures of a find and
    // its undo pictures. Its first copy of the picture shares the chart's.
    static int64_t WorkingBytes(size_t keyEntries, QSize picture);
    // Copies the colour fields of `with` into `entry`, keeping Count, AnchorCount and RefNumber.
    static void TakeThreadFields(DMCColourData& entry, const DMCColourData& with);

private:
    // Sets every pixel of `from1` or `from2` to `to`, logging each as a new pencil object.
    void RecolourPixels(int32_t from1, int32_t from2, int32_t to);
};
