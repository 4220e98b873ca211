#include "chart/ChartChange.h"
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

int64_t KeyCopyBytes(const ChartContent& chart)
{
    return int64_t(chart.UsedThreads.size() * sizeof(DMCColourData) + chart.KeyXRef.size() * sizeof(BlendXRef));
}

// Whether the editor's objects of `chart` are small enough to copy.
bool ObjectsCopied(const ChartContent& chart)
{
    return chart.EditorObjects.HeldBytes() <= ChartChange::LargestKeptObjects;
}

// The content of `chart`, its key left out of the copy unless `key`, and
// its editor's objects unless `objects`: what is left out is neither copied
// nor moved for good.
ChartContent CopyOf(ChartContent& chart, bool key, bool objects)
{
    std::vector<DMCColourData> keyOut;
    std::vector<BlendXRef> xrefOut;
    EditorLists objectsOut;
    if (!key) {
        keyOut.swap(chart.UsedThreads);
        xrefOut.swap(chart.KeyXRef);
    }
    if (!objects)
        std::swap(objectsOut, chart.EditorObjects);
    struct PutBack {
        ChartContent& chart;
        std::vector<DMCColourData>& key;
        std::vector<BlendXRef>& xref;
        EditorLists& objects;
        bool keyOut, objectsOut;
        ~PutBack()
        {
            if (keyOut) {
                chart.UsedThreads.swap(key);
                chart.KeyXRef.swap(xref);
            }
            if (objectsOut)
                std::swap(objects, chart.EditorObjects);
        }
    } putBack{chart, keyOut, xrefOut, objectsOut, !key, !objects};
    return chart;
}

// The key's entries, each field that a command may change, folded into one
// number: two keys that differ give the same number almost never.
uint64_t KeyFingerprint(const ChartContent& chart)
{
    uint64_t fingerprint = 14695981039346656037u ^ chart.UsedThreads.size() ^ (uint64_t(chart.KeyXRef.size()) << 32);
    const auto fold = [&fingerprint](uint64_t value) { fingerprint = (fingerprint ^ value) * 1099511628211u; };
    const std::hash<std::string> text;
    for (const DMCColourData& t : chart.UsedThreads) {
        fold(text(t.Number));
        fold(text(t.Name));
        fold(text(t.AnchorNumber));
        fold(uint32_t(t.Colour));
        fold(uint32_t(t.Count));
        fold(uint32_t(t.RefNumber));
        fold(uint32_t(t.AnchorGroup) ^ uint64_t(uint32_t(t.AnchorCount)) << 32);
    }
    return fingerprint;
}

// Whether a chart holds no picture and no key: the window before any chart.
bool HoldsNothing(const ChartContent& chart)
{
    for (const platform::Bitmap* p : {&chart.ChartPicture, &chart.HighResPicture, &chart.OriginalPicture,
                                      &chart.FabricPictureImage, &chart.EditorBaseImage, &chart.EditorBaseImageOriginal})
        if (!p->Empty())
            return false;
    return chart.UsedThreads.empty() && chart.KeyXRef.empty();
}

// What a chart's pictures hold, the pixels copies share counted once.
int64_t PictureBytes(const ChartContent& chart)
{
    std::vector<const uchar*> counted;
    int64_t bytes = 0;
    for (const platform::Bitmap* p : {&chart.ChartPicture, &chart.HighResPicture, &chart.OriginalPicture,
                                      &chart.FabricPictureImage, &chart.EditorBaseImage, &chart.EditorBaseImageOriginal}) {
        if (p->Empty() || std::find(counted.begin(), counted.end(), p->Image().constBits()) != counted.end())
            continue;
        counted.push_back(p->Image().constBits());
        bytes += int64_t(p->Image().sizeInBytes());
    }
    return bytes;
}

}   // namespace

ChartChange::ChartChange(ChartDocument& chart)
    : chart_(chart), keyKept_(KeyCopyBytes(chart) <= LargestKeptKey), objectsKept_(ObjectsCopied(chart)),
      before_(CopyOf(chart, keyKept_, objectsKept_)),
      held_([this] {
          return KeyCopyBytes(before_) + before_.EditorObjects.HeldBytes() +
                 (setAside_ ? KeyCopyBytes(*setAside_) + setAside_->EditorObjects.HeldBytes() : 0);
      })
{
    if (!keyKept_)
        keyBefore_ = KeyFingerprint(chart);
    chart_.objectsChanging_ = [this](bool replaced) { SetObjectsAside(replaced); };
}

ChartChange::~ChartChange()
{
    chart_.objectsChanging_ = nullptr;
}

void ChartChange::SetObjectsAside(bool replaced)
{
    if (objectsKept_)
        return;
    // Replaced, they are moved aside (the chart would let them go); changed
    // where they lie, they are copied first.
    if (replaced)
        before_.EditorObjects = std::exchange(chart_.EditorObjects, EditorLists());
    else
        before_.EditorObjects = chart_.EditorObjects;
    objectsKept_ = true;
}

bool ChartChange::KeyKept() const
{
    return pictureKept_ && (keyKept_ || (!keptAsItStands_ && KeyFingerprint(chart_) == keyBefore_));
}

void ChartChange::SetKeyAside()
{
    if (keyKept_ || !pictureKept_ || keptAsItStands_ || chart_.UsedThreads.empty() ||
        KeyFingerprint(chart_) != keyBefore_)
        return;
    before_.UsedThreads.swap(chart_.UsedThreads);
    before_.KeyXRef.swap(chart_.KeyXRef);
    keyKept_ = true;
    keyAside_ = true;
}

int64_t ChartChange::KeyAsideBytes() const
{
    return keyAside_ ? KeyCopyBytes(before_) : 0;
}

void ChartChange::LetKeyAsideGo()
{
    if (!keyAside_)
        return;
    std::vector<DMCColourData>().swap(before_.UsedThreads);
    std::vector<BlendXRef>().swap(before_.KeyXRef);
    keyAside_ = false;
    keyKept_ = false;
}

void ChartChange::SetAsideIfSmall()
{
    if (setAside_ || !keyKept_ || !objectsKept_ || !pictureKept_ || keptAsItStands_ || HoldsNothing(before_))
        return;
    if (PictureBytes(before_) + KeyCopyBytes(before_) + before_.EditorObjects.HeldBytes() > LargestSetAside)
        return;
    setAside_ = before_;
}

void ChartChange::GiveUpPicture()
{
    // A small chart is set aside whole, its key too, before the key aside goes.
    SetAsideIfSmall();
    LetKeyAsideGo();
    pictureKept_ = false;
    before_.ChartPicture = platform::Bitmap();
}

void ChartChange::KeepChartAsItStands()
{
    // A window that held no chart has none to let go: the command's new
    // chart frees no room by taking its place, and a stop after this
    // leaves the window as empty as it was rather than a chart the user
    // stopped opening.
    if (pictureKept_ && HoldsNothing(before_))
        return;
    SetAsideIfSmall();
    // The chart let go first: its pictures are not held beside the copy.
    before_ = ChartContent();
    keyKept_ = false;
    keyAside_ = false;
    pictureKept_ = true;
    keptAsItStands_ = true;
    objectsKept_ = ObjectsCopied(chart_);
    before_ = CopyOf(chart_, false, objectsKept_);
}

void ChartChange::KeepHighResPictureAsItStands()
{
    before_.HighResPicture = chart_.HighResPicture;
    before_.OriginalImage = chart_.OriginalImage;
    before_.ProjectModified = chart_.ProjectModified;
}

void ChartChange::TakeChartAsItStands()
{
    if (!pictureKept_ || keptAsItStands_)
        return;
    const bool keyKept = KeyCopyBytes(chart_) <= LargestKeptKey, objectsKept = ObjectsCopied(chart_);
    ChartContent now = CopyOf(chart_, keyKept, objectsKept);
    before_ = std::move(now);
    keyKept_ = keyKept;
    objectsKept_ = objectsKept;
}

bool ChartChange::PutBackSetAside()
{
    if (!setAside_)
        return false;
    static_cast<ChartContent&>(chart_) = std::move(*setAside_);
    setAside_.reset();
    return true;
}

void ChartChange::Restore()
{
    platform::Bitmap kept;
    if (!pictureKept_)
        kept = chart_.ChartPicture;
    if (!KeyKept()) {
        // The key is built again from the picture put back: what the
        // command left of it would name the wrong stitches meanwhile.
        std::vector<DMCColourData>().swap(chart_.UsedThreads);
        std::vector<BlendXRef>().swap(chart_.KeyXRef);
    } else if (!keyKept_) {
        // Stopped before it replaced the key: the chart keeps its own.
        before_.UsedThreads.swap(chart_.UsedThreads);
        before_.KeyXRef.swap(chart_.KeyXRef);
    }
    // Objects the command never changed stay the chart's own.
    if (!objectsKept_)
        std::swap(before_.EditorObjects, chart_.EditorObjects);
    static_cast<ChartContent&>(chart_) = std::move(before_);
    if (!pictureKept_)
        chart_.ChartPicture = std::move(kept);
}
