#pragma once
// A command's change of the chart, taken whole or not at all.
#include "chart/ChartDocument.h"
#include <cstdint>
#include <optional>

// Made before a command changes the chart, it keeps the chart as it was, its
// pictures shared with the chart rather than copied (a picture the command
// draws on is then copied, a replaced one stays alive until the command
// ends). Where the command stops half way (the system refused memory, the
// user cancelled long work), Restore puts everything back: pictures, key,
// back stitches, the editor's objects, sizes, settings, files and the
// changed flags. The key is kept where its copy is small; a larger one is
// not copied but set aside as the command replaces it (SetKeyAside), so that
// a key of millions of colours is never copied, and a stop still gives it
// back as it was. Only where the command let it go for room is it built
// again from the chart picture put back (KeyKept false). The editor's
// objects likewise: copied where they are small, else left with the chart
// and taken aside only as the command replaces or changes them (the chart
// says so, ChartDocument::EditorObjectsChanging), so that a block pasted
// from a picture, a stitch a pixel, is not copied by every command.
class ChartChange {
public:
    explicit ChartChange(ChartDocument& chart);
    ~ChartChange();
    ChartChange(const ChartChange&) = delete;
    ChartChange& operator=(const ChartChange&) = delete;

    // The chart as it was when the change began. Once only.
    void Restore();
    // Whether the key put back is the one the change began with: kept, set
    // aside, or still the chart's own where the command stopped before it
    // replaced it. Otherwise it is built again from the picture put back.
    bool KeyKept() const;
    // Whether the chart put back keeps the command's new picture (given up
    // or kept as it stands, below) rather than the chart it began with.
    bool NewPictureKept() const { return !pictureKept_ || keptAsItStands_; }
    // Gives up the chart picture the change would put back, so that long
    // work the command starts on the picture that replaced it (the
    // conversion an unconverted picture calls for) has its room. Put back,
    // the chart then keeps the picture it has, everything else as it was,
    // and its key is built again (a key set aside goes too).
    void GiveUpPicture();
    // Takes the chart's key aside, moved, not copied, where the change did
    // not copy it: a command calls this as it replaces the key, and a stop
    // then gives the key back as it was, with nothing to build again. Once
    // only, and only while the key is still the one the change began with.
    void SetKeyAside();
    // What the key set aside holds (0 where none is): it goes as the command
    // ends, so the key built in its place has the room it leaves.
    int64_t KeyAsideBytes() const;
    // Lets the key set aside go, for the room of what the command makes
    // next: put back, the key is then built again.
    void LetKeyAsideGo();
    // Lets the chart the change began with go, its pictures and key, and
    // keeps the chart as it stands now in its place: a command that has put
    // a whole new chart in place of the old one (a picture opened) then has
    // the room for long work on the new one, and a stop after this leaves
    // the new chart as the command had made it so far. The key put back is
    // built again from its picture. A change that began with no chart (a
    // window that held none) keeps that: a stop still leaves the window
    // empty.
    void KeepChartAsItStands();
    // Lets the high-resolution picture the change would put back go, where
    // the command let the chart's own go for the room of another: put back,
    // the chart keeps the high-resolution picture it has now (none) and what
    // says where it lies, everything else as it was.
    void KeepHighResPictureAsItStands();
    // The chart as it stands now is the one a stop puts back: a command that
    // saved the chart before changing anything (its "Save changes?" answered
    // Yes) puts back the chart as saved, its file and its unchanged marks.
    // Nothing happens once the command has given up part of the chart.
    void TakeChartAsItStands();
    // Where the chart the change began with was small, it is set aside
    // whole as it is let go (GiveUpPicture, KeepChartAsItStands): next to
    // the picture it made room for it takes next to nothing, and a command
    // given up then gives it back as it was, key and all. After Restore,
    // puts it back; false where there is none (it was let go for good).
    bool PutBackSetAside();

    // The largest key whose copy is kept, in bytes of its entries.
    static constexpr int64_t LargestKeptKey = int64_t(2) << 20;
    // The largest editor objects copied as the change begins, in bytes of
    // their lists.
    static constexpr int64_t LargestKeptObjects = int64_t(2) << 20;
    // The largest chart set aside whole, in bytes of its pictures, its key's
    // copy and the editor's objects.
    static constexpr int64_t LargestSetAside = int64_t(2) << 20;

private:
    ChartDocument& chart_;
    bool keyKept_ = true;
    bool pictureKept_ = true;
    bool keptAsItStands_ = false;
    bool keyAside_ = false;
    // Whether before_ holds the editor's objects as they were: copied as the
    // change began, or taken aside as the command changed them. Otherwise
    // the chart's own are still those, and a stop leaves them with it.
    bool objectsKept_ = true;
    // The key the change began with, where it was not copied, known by its
    // entries folded into one number: only that key is set aside.
    uint64_t keyBefore_ = 0;
    ChartContent before_;
    std::optional<ChartContent> setAside_;
    void SetAsideIfSmall();
    void SetObjectsAside(bool replaced);
    // The copies of the key and of the editor's objects are on the memory
    // account while the change is in hand, as its pictures are: a dialog the
    // command opens leaves room for them.
    platform::MemoryMeter held_;
};
