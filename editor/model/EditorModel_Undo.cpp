// The undo replay: applies the log's record lines last written first, back
// to the step's title line, by the record's keywords.
#include "editor/model/EditorModel.h"
#include "editor/model/EditorModel_Lists.h"
#include "editor/model/ObjectRecordFields.h"
#include <algorithm>
#include <cctype>
#include <exception>

namespace {

// Records are written in mixed case, such as "ChangeText", but compared in lower case. The cast
// matters because tolower is undefined for negative char values other than EOF.
std::string Lower(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// The kind named by the first word of a "ChangeContents" record.
int32_t ContentsKind(const std::string& word)
{
    // The words must be lower case, since callers pass theirs through Lower. An unlisted word
    // gives None, which tells ApplyUndoLine to try its other keywords.
    static const std::pair<const char*, int32_t> kinds[] = {
        {"point", DisplayType::PencilObject}, {"rectangle", DisplayType::Rectangle},
        {"line", DisplayType::Line},          {"freeform", DisplayType::FreeForm},
        {"text", DisplayType::Text},          {"floodfill", DisplayType::FloodFill},
        {"erase", DisplayType::EraseObject},  {"circle", DisplayType::Circle},
        {"block", DisplayType::Block},        {"polyline", DisplayType::PolyLine},
        {"backstitch", DisplayType::BackStitch}, {"specialitystitch", DisplayType::SpecialityStitch}};
    for (const auto& [name, kind] : kinds)
        if (word == name)
            return kind;
    return DisplayType::None;
}

// Sets a flag while it lives; the replay may end by an exception.
class FlagGuard {
public:
    explicit FlagGuard(bool& flag) : flag_(flag) { flag_ = true; }
    // Clears the flag to false, not to its former value, so two guards on one flag must not
    // overlap: the inner one would switch the flag off for the outer. UndoClick creates its guard
    // only after the edit rollback has finished.
    ~FlagGuard() { flag_ = false; }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    bool& flag_;
};

} // namespace

void EditorModel::UndoClick()
{
    // Ending an object edit rolls the edit back through a replay of its own;
    // that replay is the whole of this Undo, so no finished step is lost.
    const unsigned started = ++replaysStarted_;
    services_.CancelCurrentOperation();
    services_.ReleaseToolButtons();
    // If this call raised the counter to 6, a replay started inside CancelCurrentOperation makes
    // it 7, and the mismatch ends this Undo here.
    if (replaysStarted_ != started || UndoLog.empty())
        return;

    FlagGuard replaying(UndoInProgress);
    // Records logged without a title have no stop of their own: the loop runs on to an earlier
    // step's title or empties the log.
    while (!UndoLog.empty() && UndoLog.back().compare(0, 6, "Title,") != 0) {
        // The line leaves the log before it is applied, so a failing record cannot be met again.
        // It is kept in a string because ApplyUndoLine only views the text.
        const std::string line = std::move(UndoLog.back());
        UndoLog.pop_back();
        try {
            ApplyUndoLine(line);
        } catch (const std::exception&) {
            // A record that cannot be applied is dropped; the rest of the step still is.
        }
    }
    // The loop stops in front of the title, which goes here so that the next Undo starts on the
    // step before.
    if (!UndoLog.empty())
        UndoLog.pop_back();
    RebuildIdIndex();
    services_.RedrawImage();
}

// The first word is tried as "add", then as an object kind, then as a command; an unknown word is
// ignored. The reader moves left to right, so each branch must read its fields in the order they
// were written.
void EditorModel::ApplyUndoLine(std::string_view line)
{
    UndoRecordReader in(line);
    const std::string keyword = Lower(in.Field());

    if (keyword == "add") {
        ApplyAddRecord(Lower(in.Field()), in);
        return;
    }
    if (const int32_t kind = ContentsKind(keyword); kind != DisplayType::None) {
        const std::string command = Lower(in.Field());
        if (command == "changecontents") {
            ApplyContentsRecord(kind, in);
        } else if (command == "colour") {
            const int32_t id = in.Integer(-1);
            switch (kind) {
            case DisplayType::PencilObject: {
                const int32_t colour = in.Integer(0);
                if (id >= 0)
                    for (pointitem& item : PointList)
                        if (item.ItemNumber == id) {
                            item.Colour = colour;
                            break;
                        }
                break;
            }
            case DisplayType::Line: SetLineColour(id, in.Integer(0xFFFFFF)); break;
            case DisplayType::Text: SetTextColour(id, in.Integer(0xFFFFFF)); break;
            case DisplayType::FloodFill: SetFloodFillColour(id, in.Integer(0xFFFFFF)); break;
            case DisplayType::BackStitch: SetBackStitchColour(id, in.Integer(0xFFFFFF)); break;
            case DisplayType::Rectangle: {
                // Read into a local first, because two reads inside one argument list could run in
                // either order and exchange outline and fill.
                const int32_t outline = in.Integer(0);
                SetRectangleColour(id, outline, in.Integer(0xFFFFFF));
                break;
            }
            case DisplayType::Circle: {
                const int32_t outline = in.Integer(0xFFFFFF);
                SetCircleColour(id, outline, in.Integer(0xFFFFFF));
                break;
            }
            default: break;
            }
        } else if (command == "changetext" && kind == DisplayType::Text) {
            const int32_t id = in.Integer(-1);
            SetTextObjectText(id, std::string(in.Rest()));
        } else if (command == "link" && kind == DisplayType::Block) {
            const int32_t id = in.Integer(-1);
            const bool linked = in.Bool(false);
            services_.SetBlockLink(id, linked, in.Integer(-1));
        }
        return;
    }

    if (keyword == "delete" || keyword == "move" || keyword == "rotate") {
        const int32_t id = in.Integer(-1);
        // These records carry no kind; it comes from the index entry of the id, so an id outside
        // XRef is dropped here before it can be used.
        if (id < 0 || size_t(id) >= XRef.size())
            return;
        const int32_t kind = XRef[size_t(id)].DisplayType;
        if (keyword == "delete") {
            DeleteObject(kind, id);
        } else if (keyword == "move") {
            const int32_t dx = in.Integer(0);
            MoveObject(kind, id, dx, in.Integer(0));
        } else {
            const int32_t cx = in.Integer(0);
            const int32_t cy = in.Integer(0);
            // The record holds the centre before the angle while RotateObject takes the angle
            // first, so the centre is read into locals and just one read is left in the call.
            RotateObject(kind, id, in.Integer(0), cx, cy);
        }
    } else if (keyword == "select" || keyword == "deselect" || keyword == "show" || keyword == "hide") {
        ApplyDisplayFlagRecord(keyword, in);
    } else if (keyword == "displayorder") {
        ApplyDisplayOrder(in);
    } else if (keyword == "background") {
        BackgroundColour = in.Integer(0xFFFFFF);
        services_.RepaintBackgroundSwatch();
    } else if (keyword == "foreground") {
        ForegroundColour = in.Integer(0);
        services_.UpdateColourSwatches();
    } else if (keyword == "linewidth") {
        CurrentLineWidth = in.Integer(1);
        services_.ShowLineWidth(CurrentLineWidth);
    } else if (keyword == "fillshapes") {
        SetShapeFill(in.Bool(false));
    } else if (keyword == "antialias") {
        AntiAliasMode = in.Integer(0);
        Sampling = in.Integer(0);
    } else if (keyword == "pan") {
        PanX = in.Integer(0);
        PanY = in.Integer(0);
        services_.RedrawImage();
    } else if (keyword == "elasticbandstart") {
        const int32_t x = in.Integer(0);
        services_.SetElasticBandStart(QPoint(x, in.Integer(0)));
    } else if (keyword == "changebackground") {
        // The fields are differences to add, not the old offsets. UndoBitmaps is used as a stack
        // whose last picture belongs to the newest such record; when it is empty, only the offsets
        // change.
        BaseOffsetX += in.Integer(0);
        BaseOffsetY += in.Integer(0);
        if (!UndoBitmaps.empty()) {
            BasePicture = std::move(UndoBitmaps.back());
            UndoBitmaps.pop_back();
        }
    } else if (keyword == "fabriccolourchange") {
        ApplyFabricColourChange(in);
    } else if (keyword == "stitchlibrary" && Lower(in.Field()) == "restore") {
        services_.RestoreStitchLibrary(in.Integer(-1));
    }
}

void EditorModel::ApplyAddRecord(std::string_view kind, UndoRecordReader& in)
{
    if (kind == "displayitem") {
        ApplyAddDisplayItem(in);
        return;
    }
    // Not the same words as in ContentsKind: an erase object is "eraseobject" here but "erase"
    // there, so the tables cannot be exchanged.
    static const std::pair<const char*, int32_t> kinds[] = {
        {"point", DisplayType::PencilObject}, {"line", DisplayType::Line},
        {"polyline", DisplayType::PolyLine},  {"floodfill", DisplayType::FloodFill},
        {"text", DisplayType::Text},          {"rectangle", DisplayType::Rectangle},
        {"circle", DisplayType::Circle},      {"freeform", DisplayType::FreeForm},
        {"backstitch", DisplayType::BackStitch}, {"specialitystitch", DisplayType::SpecialityStitch},
        {"eraseobject", DisplayType::EraseObject}, {"block", DisplayType::Block}};
    const auto found = std::find_if(std::begin(kinds), std::end(kinds), [&](const auto& k) { return kind == k.first; });
    if (found == std::end(kinds))
        return;
    const int32_t kindNumber = found->second;
    const int32_t id = in.Integer(-1);
    // An object that already has this id is kept and the record dropped, as a second one would
    // make lookups by id ambiguous.
    if (id < 0 || ObjectIdExists(id))
        return;
    const FieldDefaults defaults = Defaults(kindNumber, false);
    bool added = false;
    WithList(kindNumber, [&](auto& list) {
        // Inside the generic lambda decltype(list) is a reference, so decay_t is needed to reach
        // value_type. The item is filled outside the list, so a failed read adds nothing.
        typename std::decay_t<decltype(list)>::value_type item{};
        if (!ReadFields(in, item, defaults))
            return;
        item.ItemNumber = id;
        list.push_back(std::move(item));
        added = true;
    });
    if (added)
        RefreshDisplayItem(id);
}

void EditorModel::ApplyAddDisplayItem(UndoRecordReader& in)
{
    const int32_t id = in.Integer(-1);
    if (id < 0 || DisplayItemIdExists(id))
        return;
    displaylist entry;
    entry.ItemNumber = id;
    entry.DisplayType = in.Integer(0);
    const int32_t position = in.Integer(-1);
    // The position may equal the size, which appends: with 3 entries, 0 to 3 are accepted and 4 is
    // dropped.
    if (position < 0 || size_t(position) > DisplayList.size())
        return;
    entry.Selected = in.Bool(false);
    entry.Visible = in.Bool(true);
    entry.Area.Left = in.Integer(0);
    entry.Area.Top = in.Integer(0);
    entry.Area.Right = in.Integer(1);
    entry.Area.Bottom = in.Integer(1);
    DisplayList.insert(DisplayList.begin() + position, std::move(entry));
    // Entries behind the new one have moved up by one, so the index must be rebuilt before the
    // next record looks an id up.
    RebuildIdIndex();
}

// Replaces the object where it stands, so its place in the list does not change. A missing object
// is not added, and a failed read leaves the present one as it is.
void EditorModel::ApplyContentsRecord(int32_t kind, UndoRecordReader& in)
{
    const int32_t id = in.Integer(-1);
    if (id < 0)
        return;
    const FieldDefaults defaults = Defaults(kind, true);
    bool restored = false;
    WithList(kind, [&](auto& list) {
        const auto found = std::find_if(list.begin(), list.end(), [id](const auto& item) { return item.ItemNumber == id; });
        if (found == list.end())
            return;
        typename std::decay_t<decltype(list)>::value_type item{};
        if (!ReadFields(in, item, defaults))
            return;
        item.ItemNumber = id;
        *found = std::move(item);
        restored = true;
    });
    if (restored)
        RefreshDisplayItem(id);
}

void EditorModel::ApplyDisplayFlagRecord(std::string_view keyword, UndoRecordReader& in)
{
    const int32_t id = in.Integer(1);
    if (id < 0 || size_t(id) >= XRef.size())
        return;
    const int32_t d = XRef[size_t(id)].DisplayIndex;
    displaylist* entry = nullptr;
    // The index can lag behind the list while records are replayed, so the entry counts only if it
    // still bears this id.
    if (d >= 0 && size_t(d) < DisplayList.size() && DisplayList[size_t(d)].ItemNumber == id)
        entry = &DisplayList[size_t(d)];
    else if (keyword == "show") {
        // Just "show" searches the list when the index does not fit; the other three keywords then
        // do nothing.
        const auto found = std::find_if(DisplayList.begin(), DisplayList.end(), [id](const displaylist& e) { return e.ItemNumber == id; });
        if (found != DisplayList.end())
            entry = &*found;
    }
    if (!entry)
        return;
    if (keyword == "select")
        entry->Selected = true;
    else if (keyword == "deselect")
        entry->Selected = false;
    else if (keyword == "show")
        entry->Visible = true;
    else
        entry->Visible = false;
}

void EditorModel::ApplyDisplayOrder(UndoRecordReader& in)
{
    const int32_t id = in.Integer(1);
    if (id < 0 || size_t(id) >= XRef.size())
        return;
    const int32_t p = XRef[size_t(id)].DisplayIndex;
    if (p < 0 || size_t(p) >= DisplayList.size() || DisplayList[size_t(p)].ItemNumber != id)
        return;
    const int32_t t = in.Integer(0);
    // The writers record positions inside the list; anything else is ignored.
    if (t == p || t < 0 || size_t(t) >= DisplayList.size())
        return;
    // With A, B, C, D, moving A from 0 to 2 gives B, C, A, D, and moving C from 2 to 0 gives C, A,
    // B, D. The other entries keep their order.
    if (t > p)
        std::rotate(DisplayList.begin() + p, DisplayList.begin() + p + 1, DisplayList.begin() + t + 1);
    else
        std::rotate(DisplayList.begin() + t, DisplayList.begin() + p, DisplayList.begin() + p + 1);
    // Every entry between the two positions has shifted by one, so their index values are out of
    // date until this call.
    RebuildIdIndex();
}
