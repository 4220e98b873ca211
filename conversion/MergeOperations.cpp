/*
 * Merges and replaces colours in a working copy of a chart picture and its key, and takes such
 * operations back. Merge and ReplaceColour first record the old key entries and the picture, then
 * recolour the pixels, and change the key last, because the recolouring reads the old entries.
 * Undo restores the stored picture and entries, since merged stitches can no longer be told apart
 * by colour. SuggestMergeColour and EnterColour rank candidates through SortByDistance and leave
 * picture and key alone.
 */
#include "conversion/MergeOperations.h"
#include "platform/Ansi.h"
#include "platform/Colour.h"
#include "platform/NameDirection.h"
#include "platform/PathText.h"
#include <algorithm>
#include <utility>

namespace {

int32_t SquaredDistance(int32_t r1, int32_t g1, int32_t b1, int32_t r2, int32_t g2, int32_t b2)
{
    // Distances are only compared, so no root is taken: (10, 20, 30) and (13, 24, 30) give 9 + 16
    // + 0 = 25. Channels of 0 to 255 give at most 195075.
    return (r1 - r2) * (r1 - r2) + (g1 - g2) * (g1 - g2) + (b1 - b2) * (b1 - b2);
}

bool InList(int32_t position, size_t size)
{
    return position >= 0 && size_t(position) < size;
}

} // namespace

void SortByDistance(std::vector<nearestcolour>& list, int32_t lo, int32_t hi)
{
    // Needs lo <= hi within the list. The value is copied because the swaps may move the entry it
    // came from.
    const int32_t pivot = list[size_t((lo + hi) / 2)].Distance;
    int32_t i = lo, j = hi;
    do {
        while (list[size_t(i)].Distance < pivot)
            ++i;
        while (list[size_t(j)].Distance > pivot)
            --j;
        if (i <= j) {
            std::swap(list[size_t(i)], list[size_t(j)]);
            ++i;
            --j;
        }
    } while (i <= j);
    if (lo < j)
        SortByDistance(list, lo, j);
    if (i < hi)
        SortByDistance(list, i, hi);
}

int32_t MergeOperations::FindKeyColour(int32_t colour) const
{
    for (size_t i = 0; i < UsedThreads.size(); ++i)
        if (UsedThreads[i].Colour == colour)
            return int32_t(i);
    return -1;
}

int64_t MergeOperations::WorkingBytes(size_t keyEntries, QSize picture)
{
    // A thread's names and numbers are short enough to sit inside the entry.
    const int64_t perEntry = int64_t(sizeof(DMCColourData) + sizeof(nearestcolour));
    return int64_t(keyEntries) * perEntry + 3 * platform::PictureBytes(picture) + int64_t(UndoPictureBytes);
}

int32_t MergeOperations::SuggestMergeColour(int32_t s) const
{
    if (UsedThreads.size() < 2 || !InList(s, UsedThreads.size()))
        return -1;
    const DMCColourData& chosen = UsedThreads[size_t(s)];
    std::vector<nearestcolour> suggestions(UsedThreads.size());
    for (size_t i = 0; i < UsedThreads.size(); ++i) {
        const DMCColourData& t = UsedThreads[i];
        suggestions[i] = {SquaredDistance(chosen.Red, chosen.Green, chosen.Blue, t.Red, t.Green, t.Blue), int32_t(i)};
    }
    SortByDistance(suggestions, 0, int32_t(suggestions.size()) - 1);
    // The chosen entry is at distance 0 from itself and, with distinct colours in the key, sorts
    // to place 0, so place 1 holds its nearest neighbour. The size check above ensures that place
    // 1 exists.
    return suggestions[1].Index;
}

void MergeOperations::EnterColour(int32_t red, int32_t green, int32_t blue)
{
    NearestThread = -1;
    int32_t best = 0;
    for (size_t i = 0; i < RangeThreads.size(); ++i) {
        const DMCColourData& t = RangeThreads[i];
        const int32_t d = SquaredDistance(red, green, blue, t.Red, t.Green, t.Blue);
        if (NearestThread < 0 || d < best) {
            best = d;
            NearestThread = int32_t(i);
        }
    }

    ClosestBlends.resize(RangeBlends.size());
    for (size_t i = 0; i < RangeBlends.size(); ++i) {
        const DMCColourData& b = RangeBlends[i].Blend;
        ClosestBlends[i] = {SquaredDistance(red, green, blue, b.Red, b.Green, b.Blue), int32_t(i)};
    }
    // An empty list would give the bounds 0 and -1 and a pivot read at (0 - 1) / 2 = 0, past its
    // end.
    if (!ClosestBlends.empty())
        SortByDistance(ClosestBlends, 0, int32_t(ClosestBlends.size()) - 1);
    // Cut only after sorting; earlier, the first 100 blends of the range would stay instead of the
    // closest 100.
    if (ClosestBlends.size() > MaxClosestBlends)
        ClosestBlends.resize(MaxClosestBlends);
}

void MergeOperations::RecolourPixels(int32_t from1, int32_t from2, int32_t to)
{
    pointitem entry;
    entry.ItemNumber = ++NextItemNumber;
    entry.Colour = to;
    const QRgb a = platform::toQRgb(from1) & 0xFFFFFF, b = platform::toQRgb(from2) & 0xFFFFFF;
    const QRgb target = platform::toQRgb(to);
    for (int y = 0; y < ModifiedPicture.Height(); ++y) {
        QRgb* row = ModifiedPicture.ScanLine(y);
        for (int x = 0; x < ModifiedPicture.Width(); ++x) {
            // The top byte is masked off on both sides, so alpha plays no part in the match. When
            // `to` equals `from1` or `from2`, the stitches that already had that colour are logged
            // too.
            const QRgb c = row[x] & 0xFFFFFF;
            if (c == a || c == b) {
                row[x] = target;
                entry.Points.emplace_back(x, y);
            }
        }
    }
    PixelLog.push_back(std::move(entry));
}

bool MergeOperations::Merge(int32_t i1, int32_t i2, int32_t i3)
{
    const size_t n = UsedThreads.size();
    // i3 may equal i1 or i2, but i1 and i2 must differ: otherwise the first erase could leave i2
    // on an unrelated entry.
    if (i1 == i2 || !InList(i1, n) || !InList(i2, n) || !InList(i3, n))
        return false;
    mergeundoentry undo;
    undo.Type = mergeundoentry::Merge;
    for (int32_t p : {i1, i2, i3})
        undo.Records.push_back({p, UsedThreads[size_t(p)]});
    const QString title = platform::TitleBeforeNumber(RangeTitle);
    const auto number = [this, &title](int32_t i) {
        return title + platform::Isolated(platform::TextFromStored(UsedThreads[size_t(i)].Number));
    };
    undo.Title = "Merge " + number(i1) + " + " + number(i2) + " = " + number(i3);
    UndoPictures.Push(ModifiedPicture, undo.Title.toStdString());
    UndoJournal.push_back(std::move(undo));

    RecolourPixels(UsedThreads[size_t(i1)].Colour, UsedThreads[size_t(i2)].Colour, UsedThreads[size_t(i3)].Colour);

    // The counts are added as the key holds them; the key is not counted again.
    if (i1 != i3) {
        // Example with i1 = 1, i2 = 4, i3 = 2: entry 2 gains entry 1's count, then i2 becomes 3
        // and i3 becomes 1, because erasing entry 1 moves the later ones down. Next, entry 1 gains
        // entry 3's count and entry 3 is erased. If i2 equals i3, both shift alike.
        UsedThreads[size_t(i3)].Count += UsedThreads[size_t(i1)].Count;
        if (i1 < i2)
            --i2;
        if (i1 < i3)
            --i3;
        UsedThreads.erase(UsedThreads.begin() + i1);
    }
    if (i2 != i3) {
        UsedThreads[size_t(i3)].Count += UsedThreads[size_t(i2)].Count;
        UsedThreads.erase(UsedThreads.begin() + i2);
    }
    Changed = true;
    return true;
}

void MergeOperations::TakeThreadFields(DMCColourData& entry, const DMCColourData& with)
{
    DMCColourData taken = with;
    taken.Count = entry.Count;
    taken.AnchorCount = entry.AnchorCount;
    taken.RefNumber = entry.RefNumber;
    entry = std::move(taken);
}

bool MergeOperations::ReplaceColour(int32_t s, const DMCColourData& with, bool blend)
{
    if (!InList(s, UsedThreads.size()))
        return false;
    // A colour already in the key: the two entries become one.
    const int32_t existing = FindKeyColour(with.Colour);
    // The existing entry is also the survivor, so only entry s leaves the key. If s is that entry,
    // Merge sees equal positions and returns false.
    if (existing >= 0)
        return Merge(existing, s, existing);

    if (blend)
        UseBlends = true;
    DMCColourData& entry = UsedThreads[size_t(s)];
    mergeundoentry undo;
    undo.Type = mergeundoentry::Replace;
    undo.Records.push_back({s, entry});
    const QString title = platform::TitleBeforeNumber(RangeTitle);
    undo.Title = "Replace " + title + platform::Isolated(platform::TextFromStored(entry.Number)) +
                 (blend ? " with Blend " : " with " + title) + platform::Isolated(platform::TextFromStored(with.Number));
    UndoPictures.Push(ModifiedPicture, undo.Title.toStdString());
    UndoJournal.push_back(std::move(undo));

    // Must run before TakeThreadFields, which overwrites entry.Colour, the colour searched for
    // here.
    RecolourPixels(entry.Colour, entry.Colour, with.Colour);
    TakeThreadFields(entry, with);
    Changed = true;
    return true;
}

bool MergeOperations::Undo()
{
    if (UndoPictures.empty())
        return false;
    ModifiedPicture = UndoPictures.Pop();

    mergeundoentry undo = std::move(UndoJournal.back());
    UndoJournal.pop_back();
    if (undo.Type == mergeundoentry::Merge) {
        // The merged-away entries come back at their old positions, the lower
        // position first; then the survivor takes back its old fields.
        const mergeundoentry::keyrecord& survivor = undo.Records[2];
        std::vector<mergeundoentry::keyrecord> removed;
        for (size_t r = 0; r < 2; ++r)
            if (undo.Records[r].Position != survivor.Position)
                removed.push_back(undo.Records[r]);
        // Ascending order keeps each insert within the list. Merging 4 and 1 into 2 in a key of
        // five leaves three entries; putting 1 back makes four, so position 4 is then the end.
        // Starting with 4 would insert past it.
        std::sort(removed.begin(), removed.end(),
                  [](const auto& a, const auto& b) { return a.Position < b.Position; });
        for (const auto& r : removed)
            UsedThreads.insert(UsedThreads.begin() + r.Position, r.Entry);
        UsedThreads[size_t(survivor.Position)] = survivor.Entry;
    } else {
        const mergeundoentry::keyrecord& replaced = undo.Records[0];
        UsedThreads[size_t(replaced.Position)] = replaced.Entry;
    }
    // NextItemNumber is not wound back, so the next operation's object gets a new number.
    if (!PixelLog.empty())
        PixelLog.pop_back();
    return true;
}

QString MergeOperations::NewestTitle() const
{
    return QString::fromStdString(UndoPictures.NewestCaption());
}
