// Settings that undo puts back, and the fabric colour replaced everywhere.
#include "editor/model/EditorModel.h"
#include "editor/model/EditorModel_Lists.h"
#include "editor/model/UndoRecordReader.h"
#include "editor/model/UndoRecordWriter.h"
#include "platform/Colour.h"
#include "platform/Numbers.h"
#include "threads/TextHelpers.h"
#include <algorithm>

// Changes settings and swaps one colour for another throughout the picture and the object lists,
// logging the former state unless an undo is being replayed. A fabric change first writes its own
// record and puts a copy of the picture and the knots on fabricChanges_; only then does
// ReplaceColours alter anything, adding records for the objects it touches. The replay meets those
// object records first, then the fabric record, whose key leads ApplyFabricColourChange to the
// copy. Where no copy matches, the colours are swapped back instead.
void EditorModel::SetShapeFill(bool filled)
{
    if (!UndoInProgress) {
        if (RecordUndoTitles)
            AddUndoTitle("Set Shape Fill");
        AddUndoRecord(UndoRecordWriter("FillShapes,").Bool(FillShapes).Take());
    }
    FillShapes = filled;
    services_.ShowShapeFill(filled);
}

// Logs nothing, so undo knows of the swap only if the caller writes a record of its own.
void EditorModel::ReplaceColourEverywhere(int32_t from, int32_t to)
{
    ReplaceColours(from, to, false);
}

// With `logChanges`, each object is logged as it was before its colours change.
void EditorModel::ReplaceColours(int32_t from, int32_t to, bool logChanges)
{
    // The picture stores QRgb values while the object lists hold the colour numbers as passed in,
    // so only the picture loop uses the converted pair.
    const QRgb fromRgb = platform::toQRgb(from);
    const QRgb toRgb = platform::toQRgb(to);
    for (int y = 0; y < BasePicture.Height(); ++y) {
        QRgb* row = BasePicture.ScanLine(y);
        // The mask drops the top byte, so 0xFF102030 and 0x00102030 both match 0x102030; the whole
        // value is then replaced.
        for (int x = 0; x < BasePicture.Width(); ++x)
            if ((row[x] & 0xFFFFFF) == (fromRgb & 0xFFFFFF))
                row[x] = toRgb;
    }
    const auto swap = [&](int32_t& colour) {
        if (colour != from)
            return false;
        colour = to;
        return true;
    };

    // Ids of the objects whose stitches are generated again below; they are refreshed together
    // once the lists are done.
    std::vector<int32_t> regenerated;
    for (pointitem& item : PointList)
        if (item.Colour == from) {
            if (logChanges)
                AddUndoRecord(UndoRecordWriter("Point,Colour,").Int(item.ItemNumber).Int(item.Colour).Take());
            item.Colour = to;
        }
    // One record covers both colours, so it is written before either is swapped.
    for (floodfillitem& item : FloodFillList)
        if (item.FillColour == from || item.FilledColour == from) {
            if (logChanges)
                SaveFloodFillContentsForUndo(item.ItemNumber);
            swap(item.FillColour);
            swap(item.FilledColour);
        }
    for (size_t i = 0; i < TextList.size(); ++i)
        if (TextList[i].Colour == from) {
            if (logChanges)
                SaveTextContentsForUndo(TextList[i].ItemNumber);
            TextList[i].Colour = to;
            services_.GenerateTextStitches(int(i), TextList[i].ItemNumber);
            regenerated.push_back(TextList[i].ItemNumber);
        }
    for (size_t i = 0; i < LineList.size(); ++i)
        if (LineList[i].Colour == from) {
            if (logChanges)
                SaveLineContentsForUndo(LineList[i].ItemNumber);
            LineList[i].Colour = to;
            services_.GenerateLineStitches(int(i), LineList[i].ItemNumber);
            regenerated.push_back(LineList[i].ItemNumber);
        }
    // Shared by the four kinds that have an outline and a fill; the default case is the circle, as
    // the other three are named. The two colours are swapped separately: with from 5, an outline
    // of 5 and a fill of 9, only the outline changes.
    const auto shapes = [&](auto& list, int32_t kind) {
        for (size_t i = 0; i < list.size(); ++i) {
            auto& item = list[i];
            if (item.OutlineColour != from && item.FillColour != from)
                continue;
            if (logChanges) {
                switch (kind) {
                case DisplayType::PolyLine: SavePolyLineContentsForUndo(item.ItemNumber); break;
                case DisplayType::FreeForm: SaveFreeFormContentsForUndo(item.ItemNumber); break;
                case DisplayType::Rectangle: SaveRectangleContentsForUndo(item.ItemNumber); break;
                default: SaveCircleContentsForUndo(item.ItemNumber); break;
                }
            }
            swap(item.OutlineColour);
            swap(item.FillColour);
            Regenerate(kind, int(i), item.ItemNumber);
            regenerated.push_back(item.ItemNumber);
        }
    };
    shapes(PolyLineList, DisplayType::PolyLine);
    shapes(RectangleList, DisplayType::Rectangle);
    shapes(CircleList, DisplayType::Circle);
    shapes(FreeFormList, DisplayType::FreeForm);
    for (blockitem& block : BlockList) {
        // Tested first so that a block without the colour adds no undo record.
        if (std::none_of(block.Points.begin(), block.Points.end(), [from](const transpixel& p) { return p.Colour == from; }))
            continue;
        if (logChanges)
            SaveBlockContentsForUndo(block.ItemNumber);
        for (transpixel& p : block.Points)
            swap(p.Colour);
    }
    // Knots get no record of their own even when changes are logged, because ChangeFabricColour
    // has already kept the whole list beside the log.
    for (frenchknotitem& knot : FrenchKnots)
        swap(knot.Colour);
    for (BackStitchData& stitch : BackStitches)
        if (stitch.Colour == from) {
            if (logChanges)
                AddUndoRecord(UndoRecordWriter("BackStitch,Colour,").Int(stitch.ItemNumber).Int(stitch.Colour).Take());
            stitch.Colour = to;
        }
    // Erase objects show the base picture beneath them, so they follow it.
    for (eraseitem& erase : EraseList) {
        if (std::none_of(erase.Points.begin(), erase.Points.end(), [from](const pixel& p) { return p.Colour == from; }))
            continue;
        if (logChanges)
            SaveEraseContentsForUndo(erase.ItemNumber);
        for (pixel& p : erase.Points)
            swap(p.Colour);
    }
    for (int32_t id : regenerated)
        RefreshDisplayItem(id);
}

void EditorModel::ChangeFabricColour(const DMCColourData& fabric)
{
    // Copied before FabricThread is overwritten, as the old colour is still needed for the
    // replacement at the end.
    const DMCColourData old = FabricThread;
    if (!UndoInProgress) {
        if (RecordUndoTitles)
            AddUndoTitle("Change Fabric Colour");
        // The record names the old fabric; what the change replaces is kept
        // beside the log under the record's key, so that undo restores exactly
        // those pixels and knots, not every later use of the new colour.
        const int32_t key = nextFabricChangeKey_++;
        fabricChanges_.push_back({key, old, FabricChosen, BasePicture, FrenchKnots});
        // Texts without commas and never empty, so that every value keeps its place.
        const auto text = [](const std::string& t) { return t.empty() ? std::string(" ") : CommasToSpaces(t); };
        // The fields must keep the order in which ApplyFabricColourChange reads them: the old
        // fabric, FabricChosen, the new colour, the key.
        UndoRecordWriter out("FabricColourChange,");
        out.Field(text(old.Number)).Field(text(old.Name)).Field(text(old.AnchorNumber));
        out.Int(old.Colour).Bool(old.Dark).Int(old.Count).Int(old.Red).Int(old.Green).Int(old.Blue);
        out.Real(old.Hue).Real(old.Saturation).Real(old.Value).Bool(FabricChosen).Int(fabric.Colour).Int(key);
        AddUndoRecord(out.Take());
    }
    FabricChosen = true;
    FabricThread = fabric;
    // Must follow the fabric record, so that the objects' records lie later in the log and are
    // replayed before it.
    ReplaceColours(old.Colour, fabric.Colour, !UndoInProgress);
}

void EditorModel::ApplyFabricColourChange(UndoRecordReader& in)
{
    DMCColourData fabric = FabricThread;
    fabric.Number = std::string(in.Field());
    fabric.Name = std::string(in.Field());
    fabric.AnchorNumber = std::string(in.Field());
    fabric.Colour = in.Integer(0);
    fabric.Dark = in.Bool(true);
    fabric.Count = in.Integer(0);
    fabric.Red = in.Integer(0);
    fabric.Green = in.Integer(0);
    fabric.Blue = in.Integer(0);
    for (double* real : {&fabric.Hue, &fabric.Saturation, &fabric.Value})
        if (!in.Real(*real))
            *real = 0;
    const bool chosen = in.Bool(true);
    const int32_t replacement = platform::StrToIntDef(std::string(in.LastValue()), 0);
    const int32_t key = in.Integer(-1);

    // The replay runs newest first, so only the last copy can belong to this record. A record
    // without a key reads as -1 and takes the other branch.
    if (key >= 0 && !fabricChanges_.empty() && fabricChanges_.back().Key == key) {
        // The objects were put back by their own records of this step.
        FabricChange& change = fabricChanges_.back();
        FabricThread = std::move(change.OldFabric);
        FabricChosen = change.OldChosen;
        BasePicture = std::move(change.OldPicture);
        FrenchKnots = std::move(change.OldKnots);
        fabricChanges_.pop_back();
    } else {
        // After a change from colour 10 to 20, fabric.Colour is 10 and replacement is 20, so 20 is
        // turned back into 10 wherever it occurs.
        FabricThread = fabric;
        FabricChosen = chosen;
        ReplaceColourEverywhere(replacement, fabric.Colour);
    }
    services_.UpdateColourSwatches();
}
