#include "app/UsedThreadKey.h"
#include <charconv>
#include "platform/NameDirection.h"
#include "platform/Ansi.h"
#include "platform/Colour.h"
#include "platform/Dialogs.h"
#include "platform/LongWork.h"
#include "platform/Numbers.h"
#include "platform/PathText.h"
#include "threads/ColourMaths.h"
#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace {

// Colour value -> small integer, open addressing; colour values are 24-bit so
// -1 marks an empty slot. Key and value share a slot: one memory access a probe.
class ColourIndex {
public:
    explicit ColourIndex(size_t expected = 64)
    {
        size_t n = 64;
        while (n < expected * 2)
            n <<= 1;
        slots_.assign(n, Slot{});
        mask_ = n - 1;
    }
    // The value stored for the colour, or -1.
    int Find(int32_t colour) const
    {
        for (size_t i = hash(colour);; i = (i + 1) & mask_) {
            if (slots_[i].Key == colour)
                return slots_[i].Value;
            if (slots_[i].Key == -1)
                return -1;
        }
    }
    // The value stored for the colour; a colour not there yet is stored with `value`.
    int FindOrInsert(int32_t colour, int value)
    {
        if ((size_ + 1) * 2 > slots_.size())
            grow();
        for (size_t i = hash(colour);; i = (i + 1) & mask_) {
            if (slots_[i].Key == colour)
                return slots_[i].Value;
            if (slots_[i].Key == -1) {
                slots_[i] = {colour, value};
                ++size_;
                return value;
            }
        }
    }
    // Stores the value unless the colour is there already (the first one wins).
    void Insert(int32_t colour, int value) { FindOrInsert(colour, value); }

private:
    struct Slot {
        int32_t Key = -1;
        int Value = 0;
    };
    size_t hash(int32_t colour) const { return (uint32_t(colour) * 2654435761u >> 7) & mask_; }
    void grow()
    {
        const std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(slots_.size() * 2));
        mask_ = slots_.size() - 1;
        size_ = 0;
        for (const Slot& slot : old)
            if (slot.Key != -1)
                Insert(slot.Key, slot.Value);
    }
    std::vector<Slot> slots_;
    size_t mask_ = 0;
    size_t size_ = 0;
};

ColourIndex IndexThreads(const std::vector<DMCColourData>& threads)
{
    ColourIndex index(threads.size());
    for (size_t i = 0; i < threads.size(); ++i)
        index.Insert(threads[i].Colour, int(i));
    return index;
}

ColourIndex IndexBlends(const std::vector<TweedColourData>& blends)
{
    ColourIndex index(blends.size());
    for (size_t i = 0; i < blends.size(); ++i)
        index.Insert(blends[i].Blend.Colour, int(i));
    return index;
}

DMCColourData EntryFromThread(const DMCColourData& thread, int32_t count)
{
    DMCColourData e;
    e.Number = thread.Number;
    e.Name = thread.Name;
    e.AnchorNumber = thread.AnchorNumber;
    e.Colour = thread.Colour;
    e.Dark = thread.Dark;
    e.Red = thread.Red;
    e.Green = thread.Green;
    e.Blue = thread.Blue;
    e.Hue = thread.Hue;
    e.Saturation = thread.Saturation;
    e.Value = thread.Value;
    e.Count = count;
    return e;
}

DMCColourData UnknownEntry(int32_t colour, int32_t count)
{
    DMCColourData e;
    e.Number = e.Name = e.AnchorNumber = "Unknown";
    e.Colour = colour;
    e.Count = count;
    e.Dark = false;
    SetColourParts(e);
    return e;
}

BlendXRef XRef(int32_t kind, const std::string& name, const std::string& number, int32_t index)
{
    BlendXRef x;
    x.Kind = kind;
    x.Name = name;
    x.Number = number;
    x.Index = index;
    return x;
}

// A message the build would show once per pixel is shown for the first few
// colours only, then once as a summary.
constexpr size_t MaxBuildErrors = 3;

} // namespace

bool KeyCountsPicture(const platform::Bitmap& picture, const std::vector<DMCColourData>& key,
                      const std::vector<BackStitchData>& backStitches)
{
    // The stitches of each entry: its count without the back-stitch lengths the key adds to it.
    std::vector<int64_t> stitches(key.size());
    for (size_t e = 0; e < key.size(); ++e)
        stitches[e] = key[e].Count;
    for (const BackStitchData& b : backStitches)
        if (b.ThreadIndex >= 0 && size_t(b.ThreadIndex) < key.size())
            stitches[size_t(b.ThreadIndex)] -= BackStitchThreadLength(b);
    // Each colour's stitches as the key counts them and as the picture holds them.
    std::vector<std::pair<int32_t, int64_t>> keyed, held;
    for (size_t e = 0; e < key.size(); ++e) {
        if (stitches[e] < 0)
            return false;
        if (stitches[e] > 0)
            keyed.emplace_back(key[e].Colour, stitches[e]);
    }
    for (const ColourTally& t : TallyColoursByColumn(picture))
        held.emplace_back(t.Colour, t.Count);
    std::sort(keyed.begin(), keyed.end());
    std::sort(held.begin(), held.end());
    return keyed == held;
}

std::vector<ColourTally> TallyColoursByColumn(const platform::Bitmap& picture)
{
    std::vector<ColourTally> tally;
    const int w = picture.Width(), h = picture.Height();
    if (picture.Empty())
        return tally;
    // One bit for every colour value says which colours the picture has; the
    // number of colours below a colour is then its place in the list. No
    // hashing, and 3 MB of tables whatever the picture: a photograph has up
    // to a million colours.
    std::vector<uint64_t> seen(size_t(1) << 18, 0);
    // Each stitch is read twice: the bar goes half way in the first scan.
    const int64_t stitches = int64_t(w) * h;
    for (int y = 0; y < h; ++y) {
        if (y % 64 == 0)
            platform::ReportProgress(int64_t(y) * w, 2 * stitches);
        const QRgb* row = picture.ScanLine(y);
        for (int x = 0; x < w; ++x) {
            const uint32_t c = uint32_t(platform::toColourValue(row[x]));
            seen[c >> 6] |= uint64_t(1) << (c & 63);
        }
    }
    std::vector<uint32_t> below(seen.size());
    uint32_t distinct = 0;
    for (size_t i = 0; i < seen.size(); ++i) {
        below[i] = distinct;
        distinct += uint32_t(std::popcount(seen[i]));
    }
    // The scan itself goes column by column, so each colour is listed where
    // it is first met. Sixteen columns at a time share their rows' memory.
    constexpr int Strip = 16;
    std::vector<int32_t> listed(distinct, -1);
    tally.reserve(distinct);
    for (int left = 0; left < w; left += Strip) {
        platform::ReportProgress(stitches + int64_t(left) * h, 2 * stitches);
        for (int x = left; x < std::min(left + Strip, w); ++x) {
            QRgb last = 0;
            ColourTally* t = nullptr;
            for (int y = 0; y < h; ++y) {
                const QRgb q = picture.ScanLine(y)[x] | 0xFF000000u;
                if (q != last || t == nullptr) {
                    const uint32_t c = uint32_t(platform::toColourValue(q));
                    const uint64_t lower = seen[c >> 6] & ((uint64_t(1) << (c & 63)) - 1);
                    int32_t& at = listed[below[c >> 6] + uint32_t(std::popcount(lower))];
                    if (at < 0) {
                        at = int32_t(tally.size());
                        tally.push_back({int32_t(c), int64_t(x) * h + y, 0});
                    }
                    t = &tally[size_t(at)];
                    last = q;
                }
                ++t->Count;
            }
        }
    }
    return tally;
}

bool RangeTestPasses(const std::vector<ColourTally>& tally, const std::vector<DMCColourData>& threads,
                     const std::vector<TweedColourData>* blends, bool userSelectsFabric, int32_t fabricColour)
{
    // The accepted list only grows by colours met for the first time, so
    // walking the distinct colours in scan order decides as the pixel scan would.
    const ColourIndex threadIndex = IndexThreads(threads);
    const ColourIndex blendIndex = blends ? IndexBlends(*blends) : ColourIndex();
    size_t accepted = userSelectsFabric ? 1 : 0;
    for (const ColourTally& t : tally) {
        if (userSelectsFabric && t.Colour == fabricColour)
            continue;
        const bool known = threadIndex.Find(t.Colour) >= 0 || (blends && blendIndex.Find(t.Colour) >= 0);
        if (!known)
            return false;
        ++accepted;
        if (!blends && accepted >= threads.size())
            return true;
    }
    return blends || accepted <= threads.size();
}

bool BuildSolidKey(const std::vector<ColourTally>& tally, const std::vector<DMCColourData>& threads,
                   bool userSelectsFabric, const DMCColourData& selectedFabric,
                   std::vector<DMCColourData>& usedThreads)
{
    usedThreads.clear();
    usedThreads.reserve(tally.size() + 1);
    if (userSelectsFabric)
        usedThreads.push_back(selectedFabric);
    const ColourIndex threadIndex = IndexThreads(threads);
    bool unknown = false;
    for (const ColourTally& t : tally) {
        if ((&t - tally.data()) % 65536 == 0)
            platform::ReportProgress(&t - tally.data(), int64_t(tally.size()));
        if (userSelectsFabric && t.Colour == selectedFabric.Colour) {
            usedThreads[0].Count += t.Count;
            continue;
        }
        const int k = threadIndex.Find(t.Colour);
        if (k >= 0) {
            usedThreads.push_back(EntryFromThread(threads[k], t.Count));
        } else {
            usedThreads.push_back(UnknownEntry(t.Colour, t.Count));
            unknown = true;
        }
    }
    return unknown;
}

bool BuildBlendKey(const std::vector<ColourTally>& tally, int pictureHeight,
                   const std::vector<DMCColourData>& threads, const std::vector<TweedColourData>& blends,
                   bool userSelectsFabric, const DMCColourData& selectedFabric,
                   std::vector<DMCColourData>& usedThreads, std::vector<BlendXRef>& keyXRef,
                   std::vector<KeyBuildError>& errors)
{
    usedThreads.clear();
    keyXRef.clear();
    usedThreads.reserve(tally.size() + 1);
    keyXRef.reserve(tally.size() + 1);
    if (userSelectsFabric) {
        usedThreads.push_back(selectedFabric);
        keyXRef.push_back(XRef(BlendXRef::Fabric, selectedFabric.Name, selectedFabric.Number, 0));
    }
    const ColourIndex threadIndex = IndexThreads(threads);
    const ColourIndex blendIndex = IndexBlends(blends);
    bool unknown = false;
    size_t failures = 0;
    auto fail = [&](const std::string& text, const std::string& caption) {
        if (++failures <= MaxBuildErrors)
            errors.push_back({text, caption, platform::MB_OKCANCEL});
    };
    for (const ColourTally& t : tally) {
        if ((&t - tally.data()) % 65536 == 0)
            platform::ReportProgress(&t - tally.data(), int64_t(tally.size()));
        if (userSelectsFabric && t.Colour == selectedFabric.Colour) {
            usedThreads[0].Count += t.Count;
            continue;
        }
        const int k = threadIndex.Find(t.Colour);
        if (k >= 0) {
            usedThreads.push_back(EntryFromThread(threads[k], t.Count));
            keyXRef.push_back(XRef(BlendXRef::RangeThread, threads[k].Name, threads[k].Number, k));
            continue;
        }
        const int b = blendIndex.Find(t.Colour);
        if (b < 0) {
            usedThreads.push_back(UnknownEntry(t.Colour, t.Count));
            keyXRef.push_back(XRef(BlendXRef::Unknown, "Unknown", "Unknown", 0));
            unknown = true;
            continue;
        }
        const TweedColourData& blend = blends[b];
        if (blend.Pairs.empty()) {
            fail("Error with Blend Entry k=" + std::to_string(b) + " " + blend.Blend.Name, "Error");
            continue;
        }
        const QPoint pair = blend.Pairs[0];
        if (pair.x() < 0 || pair.y() < 0 || size_t(pair.x()) >= threads.size() || size_t(pair.y()) >= threads.size()) {
            const int64_t h = std::max(pictureHeight, 1);
            fail("Error with i=" + std::to_string(t.FirstIndex / h) + " j=" + std::to_string(t.FirstIndex % h) +
                     " k=" + std::to_string(b) + " DMCLength=" + std::to_string(threads.size()) +
                     " BlendLength=" + std::to_string(blends.size()),
                 "Error, please contact Technical Support");
            continue;
        }
        DMCColourData e = EntryFromThread(blend.Blend, t.Count);
        e.Number = platform::JoinStored(threads[pair.x()].Number, " + ", threads[pair.y()].Number);
        keyXRef.push_back(XRef(BlendXRef::Blend, blend.Blend.Name, e.Number, b));
        usedThreads.push_back(std::move(e));
    }
    if (failures > MaxBuildErrors)
        errors.push_back({std::to_string(failures - MaxBuildErrors) +
                              " further colours of the chart could not be placed in the key.",
                          "Error", platform::MB_OKCANCEL});
    return unknown;
}

namespace {

// The thread of the range nearest `colour` in red, green and blue; the first
// of equals. -1 for an empty range.
int NearestThread(int32_t colour, const std::vector<DMCColourData>& threads)
{
    const rgbvalues c = SplitColour(colour);
    int64_t best = std::numeric_limits<int64_t>::max();
    int chosen = -1;
    for (size_t i = 0; i < threads.size(); ++i) {
        const rgbvalues t = SplitColour(threads[i].Colour);
        const int64_t dr = c.Red - t.Red, dg = c.Green - t.Green, db = c.Blue - t.Blue;
        const int64_t d = dr * dr + dg * dg + db * db;
        if (d < best) {
            best = d;
            chosen = int(i);
        }
    }
    return chosen;
}

} // namespace

bool ReconcileBackStitchColours(std::vector<DMCColourData>& usedThreads, std::vector<BlendXRef>* keyXRef,
                                const std::vector<DMCColourData>& threads,
                                std::vector<BackStitchData>& backStitches)
{
    if (backStitches.empty())
        return false;
    ColourIndex keyIndex(usedThreads.size() + 8);
    for (size_t i = 0; i < usedThreads.size(); ++i)
        keyIndex.Insert(usedThreads[i].Colour, int(i));
    const ColourIndex threadIndex = IndexThreads(threads);
    bool unknown = false;
    for (BackStitchData& b : backStitches) {
        if (b.ThreadIndex >= 0 && size_t(b.ThreadIndex) < usedThreads.size() &&
            usedThreads[b.ThreadIndex].Colour == b.Colour)
            continue;
        int k = keyIndex.Find(b.Colour);
        if (k >= 0) {
            b.ThreadIndex = k;
            continue;
        }
        // A colour the range lacks (the chart's range was changed) keeps its
        // colour, as the chart's stitches do, in an entry of its own, until a
        // conversion the user accepts brings it into the range; never a key
        // position another entry holds now.
        const int r = threadIndex.Find(b.Colour);
        if (r >= 0) {
            DMCColourData entry = threads[size_t(r)];
            entry.Count = 0;
            usedThreads.push_back(entry);
            if (keyXRef)
                keyXRef->push_back(XRef(BlendXRef::RangeThread, threads[r].Name, threads[r].Number, r));
        } else {
            usedThreads.push_back(UnknownEntry(b.Colour, 0));
            if (keyXRef)
                keyXRef->push_back(XRef(BlendXRef::Unknown, "Unknown", "Unknown", 0));
            unknown = true;
        }
        k = int(usedThreads.size() - 1);
        keyIndex.Insert(b.Colour, k);
        b.ThreadIndex = k;
    }
    return unknown;
}

void BackStitchesToRange(const std::vector<DMCColourData>& threads, std::vector<BackStitchData>& backStitches)
{
    const ColourIndex threadIndex = IndexThreads(threads);
    for (BackStitchData& b : backStitches) {
        if (threadIndex.Find(b.Colour) >= 0)
            continue;
        const int r = NearestThread(b.Colour, threads);
        if (r >= 0)
            b.Colour = threads[size_t(r)].Colour;
    }
}

void AddBackStitchLengths(std::vector<DMCColourData>& usedThreads, const std::vector<BackStitchData>& backStitches)
{
    for (const BackStitchData& b : backStitches) {
        if (b.ThreadIndex < 0 || size_t(b.ThreadIndex) >= usedThreads.size())
            continue;
        usedThreads[b.ThreadIndex].Count += BackStitchThreadLength(b);
    }
}

void NumberKeyEntries(std::vector<DMCColourData>& usedThreads)
{
    std::unordered_map<std::string_view, int> heads;
    for (size_t i = 0; i < usedThreads.size(); ++i) {
        DMCColourData& e = usedThreads[i];
        e.AnchorCount = e.Count;
        e.AnchorGroup = int32_t(i);
        // Neighbours of one number (the unknown colours of a photograph, say)
        // share the group without a lookup.
        const int head = i > 0 && e.AnchorNumber == usedThreads[i - 1].AnchorNumber
                             ? usedThreads[i - 1].AnchorGroup
                             : heads.try_emplace(e.AnchorNumber, int(i)).first->second;
        if (head != int(i)) {
            usedThreads[head].AnchorCount += e.AnchorCount;
            e.AnchorGroup = head;
            e.AnchorCount = 0;
        }
    }
    int32_t counter = 0;
    for (size_t i = 0; i < usedThreads.size(); ++i) {
        DMCColourData& e = usedThreads[i];
        if (e.AnchorGroup == int32_t(i))
            e.RefNumber = counter++;
        else
            e.RefNumber = usedThreads[e.AnchorGroup].RefNumber;
    }
}

QString KeyListLine(const std::vector<DMCColourData>& usedThreads, size_t i, const QString& rangeTitle,
                    bool fabricInKey)
{
    const DMCColourData& e = usedThreads[i];
    // The thread's number and name (as StoredText stores them) and the title
    // may be in any script.
    std::string line;
    line.reserve(KeyListLineLength(usedThreads, i, rangeTitle, fabricInKey));
    char number[24];
    line += ", ";
    line.append(number, std::to_chars(number, number + sizeof number, e.Count).ptr);
    line += e.Count == 1 ? " Stitch." : " Stitches.";
    line += (i == 0 && fabricInKey) ? "  Available as a coloured fabric." : " ";
    // A name written right to left is set apart, so that the stitch count
    // after it is not read as part of it. A colour no thread has (a fabric
    // chosen by its colour) has no number: it is named by its name alone.
    const QString threadNumber = e.Number.empty()
                                     ? QString()
                                     : rangeTitle + " " + platform::Isolated(platform::TextFromStored(e.Number)) + ", ";
    return QString::number(i) + ", " + threadNumber + platform::Isolated(platform::TextFromStored(e.Name)) +
           platform::FromAnsi(line);
}

size_t KeyListLineLength(const std::vector<DMCColourData>& usedThreads, size_t i, const QString& rangeTitle,
                         bool fabricInKey)
{
    const DMCColourData& e = usedThreads[i];
    char number[24];
    const size_t digits = std::to_chars(number, number + sizeof number, i).ptr - number;
    const size_t count = std::to_chars(number, number + sizeof number, e.Count).ptr - number;
    // A name beyond 1252 is UTF-8 after its mark; one of 1252 a byte a character.
    const size_t name = platform::IsStoredAsUtf8(e.Name)
                            ? size_t(platform::Isolated(platform::TextFromStored(e.Name)).size())
                            : e.Name.size();
    const size_t threadNumber = platform::IsStoredAsUtf8(e.Number) ? size_t(platform::Isolated(platform::TextFromStored(e.Number)).size())
                                                                   : e.Number.size();
    const size_t numbered = e.Number.empty() ? 0 : size_t(rangeTitle.size()) + 1 + threadNumber + 2;
    return digits + 2 + numbered + name + 2 + count + (e.Count == 1 ? 8 : 10) + ((i == 0 && fabricInKey) ? 33 : 1);
}

QStringList KeyListLines(const std::vector<DMCColourData>& usedThreads, const QString& rangeTitle, bool fabricInKey)
{
    QStringList lines;
    lines.reserve(qsizetype(usedThreads.size()));
    for (size_t i = 0; i < usedThreads.size(); ++i)
        lines.push_back(KeyListLine(usedThreads, i, rangeTitle, fabricInKey));
    return lines;
}

std::string FinishedSizeText(int stitches, int fabricCount, bool holeSkipped)
{
    if (fabricCount <= 0)
        fabricCount = 14;
    double inches = double(stitches) / fabricCount;
    if (holeSkipped)
        inches *= 2;
    inches = std::floor(inches * 100 + 0.5) / 100;
    const double cm = std::floor(inches * 2.54 * 100 + 0.5) / 100;
    return platform::FloatToStr(inches) + "\",   " + platform::FloatToStr(cm) + "cm";
}

void RemoveZeroLengthBackStitches(std::vector<BackStitchData>& backStitches)
{
    std::erase_if(backStitches,
                  [](const BackStitchData& b) { return b.StartX == b.EndX && b.StartY == b.EndY; });
}

int64_t ReplaceColour(platform::Bitmap& picture, int32_t from, int32_t to)
{
    const QRgb old = platform::toQRgb(from) & 0xFFFFFF, replacement = platform::toQRgb(to);
    int64_t replaced = 0;
    for (int y = 0; y < picture.Height(); ++y) {
        QRgb* row = picture.ScanLine(y);
        for (int x = 0; x < picture.Width(); ++x)
            if ((row[x] & 0xFFFFFF) == old) {
                row[x] = replacement;
                ++replaced;
            }
    }
    return replaced;
}
