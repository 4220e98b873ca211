/*
 * Carries out what touches the chart as a whole: starting afresh, keeping the picture from before
 * a conversion, moving the content, and giving the document's pages a view of it. The editor's
 * objects are replaced in ClearEditorObjects, which Reset also goes through, and moved in
 * ShiftContent. Both announce it through EditorObjectsChanging before they touch the lists, so
 * that a ChartChange in hand can still take the objects aside as they were.
 */
#include "chart/ChartDocument.h"
#include <QPoint>
#include <algorithm>
#include <type_traits>

namespace {

void Shift(QPoint& p, int32_t dx, int32_t dy)
{
    p += QPoint(dx, dy);
}

// Opposite edges move by the same amount, so the area keeps its width and height.
void Shift(arearect& a, int32_t dx, int32_t dy)
{
    a.Left += dx;
    a.Right += dx;
    a.Top += dy;
    a.Bottom += dy;
}

template <typename Stitch>
void ShiftAll(std::vector<Stitch>& stitches, int32_t dx, int32_t dy)
{
    for (Stitch& s : stitches) {
        // Decided at compile time: the branch not taken isn't compiled for that type, which lets
        // one template serve QPoint and the stitch types that have X and Y members.
        if constexpr (std::is_same_v<Stitch, QPoint>) {
            Shift(s, dx, dy);
        } else {
            s.X += dx;
            s.Y += dy;
        }
    }
}

// The largest number so far comes in and goes out, so that lists of different types can be
// chained. With 7 passed in, a list holding 3 and 9 gives 9, and an empty list gives 7 back.
template <typename Item>
int32_t LargestIn(const std::vector<Item>& items, int32_t largest)
{
    for (const Item& item : items)
        largest = std::max(largest, item.ItemNumber);
    return largest;
}

}   // namespace

// The chart picture, the key, the back stitches and the symbols are not touched here: they stay
// until the caller replaces them.
void ChartDocument::Reset()
{
    ChartModified = false;
    for (platform::Bitmap* b :
         {&HighResPicture, &OriginalPicture, &FabricPictureImage, &EditorBaseImage, &EditorBaseImageOriginal})
        b->SetSize(0, 0);
    OriginalFrame.Forget();
    const std::string chartCopyright = Printout.ChartCopyright;
    Printout = printout();
    Printout.ChartCopyright = chartCopyright;
    // The PDF paper and the full-size mock-up belong to the chart's document
    // as its margins do: a new chart starts with a new chart's.
    PDFPage = pagesizedata();
    MockupFullSize = false;
    // The settings go back to their defaults whole and the three kept ones are put back, so a
    // field added to threadconvsettings is reset unless it is also named here.
    const threadconvsettings kept = ConversionSettings;
    ConversionSettings = threadconvsettings();
    ConversionSettings.ColourSpace = kept.ColourSpace;
    ConversionSettings.BlendPreferenceForSolids = kept.BlendPreferenceForSolids;
    ConversionSettings.AutoUpdate = kept.AutoUpdate;
    const std::string highResName = OriginalImage.FileName;
    OriginalImage = originalimagefile();
    OriginalImage.FileName = highResName;
    ProjectModified = false;
    OwnFiles.clear();
    ComplexityHistogram.assign(101, 0);
    ComplexitySamples = 0;
    ClearEditorObjects();
}

void ChartDocument::KeepOriginalPicture()
{
    // A picture already kept wins, so calling this before each picture command is harmless: only
    // the first call after OriginalPicture was emptied takes the chart.
    if (!OriginalPicture.Empty())
        return;
    OriginalPicture = ChartPicture;
    // The old frame told where the chart lay on another picture; the picture kept now is the chart
    // itself.
    OriginalFrame.Forget();
}

void ChartDocument::EditorObjectsChanging(bool replaced)
{
    // Empty while no ChartChange is in hand, and then there is nobody to tell.
    if (objectsChanging_)
        objectsChanging_(replaced);
}

void ChartDocument::ClearEditorObjects()
{
    // Must come before the assignment below: with true, a change in hand moves the lists out of
    // the chart, and after the assignment it would find them empty.
    EditorObjectsChanging(true);
    EditorObjects = EditorLists();
    FrenchKnots.clear();
}

void ChartDocument::ShiftContent(int32_t dx, int32_t dy)
{
    for (BackStitchData& b : BackStitches) {
        b.StartX += dx;
        b.EndX += dx;
        b.StartY += dy;
        b.EndY += dy;
    }
    // Returns before the announcement, since a move by nothing would otherwise make a change in
    // hand copy large objects for no purpose.
    if (dx == 0 && dy == 0)
        return;
    // False, because the objects are changed where they lie: a change in hand then copies them.
    // Were they moved aside instead, the loops below would find nothing to shift.
    EditorObjectsChanging(false);
    EditorLists& l = EditorObjects;
    for (displaylist& d : l.DisplayList)
        Shift(d.Area, dx, dy);
    for (pointitem& p : l.PointList)
        ShiftAll(p.Points, dx, dy);
    for (floodfillitem& f : l.FloodFillList) {
        Shift(f.SeedPoint, dx, dy);
        ShiftAll(f.Points, dx, dy);
    }
    for (textitem& t : l.TextList) {
        Shift(t.StartPoint, dx, dy);
        ShiftAll(t.Points, dx, dy);
    }
    for (lineitem& line : l.LineList) {
        Shift(line.Start, dx, dy);
        Shift(line.End, dx, dy);
        ShiftAll(line.Points, dx, dy);
    }
    for (std::vector<freeformshapeitem>* list : {&l.PolyLineList, &l.FreeFormList})
        for (freeformshapeitem& f : *list) {
            ShiftAll(f.Points, dx, dy);
            ShiftAll(f.Corners, dx, dy);
        }
    for (eraseitem& e : l.EraseList)
        ShiftAll(e.Points, dx, dy);
    for (std::vector<stdshapeitem>* list : {&l.RectangleList, &l.CircleList})
        for (stdshapeitem& s : *list) {
            Shift(s.Area, dx, dy);
            ShiftAll(s.Points, dx, dy);
        }
    for (blockitem& b : l.BlockList) {
        Shift(b.Area, dx, dy);
        Shift(b.RotationCentre, dx, dy);
        Shift(b.MirrorCentre, dx, dy);
        Shift(b.delta, dx, dy);
        ShiftAll(b.Points, dx, dy);   // the current positions; OriginalX and OriginalY stay
    }
}

int32_t ChartDocument::LargestItemNumber() const
{
    // Each call starts from the result of the one before. A new list of numbered items in
    // EditorLists has to join this chain, or its numbers are not counted.
    const EditorLists& l = EditorObjects;
    int32_t largest = LargestIn(l.DisplayList, 0);
    largest = LargestIn(l.PointList, largest);
    largest = LargestIn(l.FloodFillList, largest);
    largest = LargestIn(l.TextList, largest);
    largest = LargestIn(l.LineList, largest);
    largest = LargestIn(l.PolyLineList, largest);
    largest = LargestIn(l.EraseList, largest);
    largest = LargestIn(l.RectangleList, largest);
    largest = LargestIn(l.CircleList, largest);
    largest = LargestIn(l.FreeFormList, largest);
    return LargestIn(l.BlockList, largest);
}

DocumentSource ChartDocument::DocumentView(const printout& definition, const ChartChoices& choices) const
{
    DocumentSource source(ChartPicture, UsedThreads, SymbolMap, BackStitches, KeyXRef, Catalogue.RangeThreads,
                          Catalogue.RangeBlends, definition);
    source.RangeTitle = Catalogue.RangeTitle;
    source.UseBlends = Catalogue.UseBlends;
    source.FabricInKey = FabricInKey;
    source.Complexity = Complexity;
    source.CellSize = CellSize;
    // Assigns only the ChartChoices part of the source; the fields set above stay as they are.
    static_cast<ChartChoices&>(source) = choices;
    return source;
}
