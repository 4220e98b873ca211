/*
 * Carries a chart into its two project forms and back. For a binary project, the chart's fields
 * are copied into a BinaryProject for the writer, the lists that grow with the picture being lent
 * instead of copied, and a project read in is moved field by field into the chart. For a text
 * project, the file contents are made in memory for the caller, and the staged parts of one read
 * in are laid over the chart, optional settings only where the file gives them. Wherever the
 * editor's objects are replaced, the chart is told first, so that a change in hand can keep the
 * old ones.
 */
#include "chart/ChartProjectFiles.h"
#include "common/FileBounds.h"
#include "document/PaperSize.h"
#include "platform/Ansi.h"
#include "platform/FileNameRules.h"
#include "platform/Numbers.h"
#include "platform/PathText.h"
#include "platform/TextLines.h"
#include "project/BinaryProjectWriter.h"
#include "project/EditorLines.h"
#include "project/FileNames.h"
#include "project/TextProjectApply.h"
#include "project/TextProjectWriter.h"
#include "threads/ColourMaths.h"
#include "threads/FlossRangeFile.h"
#include "threads/RangeRegistry.h"
#include <array>
#include <set>
#include <unordered_map>
#include <utility>

namespace {

// The picture's path comes from the caller and not from chart.ChartFileName, since the project
// names the picture that goes with the project's own path.
TextProjectSettings TextProjectSettingsOf(const ChartDocument& chart, const ChartChoices& choices,
                                          const std::string& chartPicturePath)
{
    const ThreadCatalogue& catalogue = chart.Catalogue;
    TextProjectSettings s;
    s.ChartPicturePath = chartPicturePath;
    s.ImageWidth = chart.ChartPicture.Width();
    s.ImageHeight = chart.ChartPicture.Height();
    s.BackStitches = chart.BackStitches;
    s.OriginalImage = chart.OriginalImage;
    // The text project keeps no picture from before the conversion: opened,
    // the chart takes the high-resolution picture for it. The frame is kept
    // when that is the picture it lies on.
    if (chart.OriginalImage.Loaded && !chart.HighResPicture.Empty() && chart.OriginalPicture == chart.HighResPicture)
        s.OriginalFrame =
            chart.OriginalFrame.Record(QSize(chart.OriginalPicture.Width(), chart.OriginalPicture.Height()));
    s.Printout = chart.Printout;
    // An empty text falls back on the count held in the stitching data, and an empty chart count
    // below on 10, so neither is passed on empty.
    s.FabricCountText = choices.FabricCountText.empty() ? std::to_string(chart.Stitching.FabricCount)
                                                        : choices.FabricCountText;
    s.ChartCountText = choices.ChartCountText.empty() ? "10" : choices.ChartCountText;
    s.StrandIndex = choices.StrandsIndex;
    s.HolesIndex = choices.HolesIndex;
    s.FabricTypeIndex = choices.FabricTypeIndex;
    s.StitchTypeIndex = choices.StitchTypeIndex;
    s.UserSelectsFabricColour = chart.UserSelectsFabricColour;
    s.SelectedFabric = catalogue.SelectedFabric;
    s.MultiplesofTen = choices.MultiplesofTen;
    s.SimpleKey = choices.SimpleKey;
    s.UseBlends = catalogue.UseBlends;
    s.OverrideComplexity = chart.OverrideComplexity;
    s.Complexity = chart.Complexity;
    s.ShowBackground = choices.Background;
    s.SortMethod = chart.SortMethod;
    s.ChartSymbols = chart.ChartSymbols;
    s.NumberofSymbols = chart.NumberofSymbols;
    s.SymbolMap = chart.SymbolMap;
    s.CurrentRange = catalogue.CurrentRange;
    // CurrentRange may be negative or past the end of the list. The index is still passed on as it
    // is, but RangeFile then keeps its default.
    if (catalogue.CurrentRange >= 0 && catalogue.CurrentRange < int32_t(catalogue.RangeFiles.size()))
        s.RangeFile = catalogue.RangeFiles[size_t(catalogue.CurrentRange)];
    s.FabricPictureFile = chart.Stitching.FabricPictureFile;
    s.PDFPage = chart.PDFPage;
    s.MockupFullSize = chart.MockupFullSize;
    return s;
}

// The range's short title as a project stores it, whole. A title longer than
// its field was stored cut short (on a letter's boundary, or by older
// versions anywhere, even inside a letter's bytes): the range whose title it
// begins, when exactly one title of the ranges known here does, gives it back.
QString WholeRangeTitle(const std::string& stored, const std::vector<std::string>& rangeFiles)
{
    const auto shown = [](const std::string& title) { return platform::QPath(platform::PathFromStored(title)); };
    // An empty title names no range, so it is returned before any range file is read.
    if (stored.empty())
        return shown(stored);
    // A set, so that two range files with the same title count as one candidate and don't make the
    // answer doubtful.
    std::set<std::string> beginning;
    for (const std::string& base : rangeFiles) {
        FlossRange range;
        // A range that can't be read, or that has no title, is passed over and doesn't stop the
        // search.
        if (!LoadFlossRangeFile(platform::QPath(base + ".csv"), range) || !range.HasTitle)
            continue;
        const std::string title = platform::PathFromStored(range.Title);
        // Compared in the stored form, because that is where the title was cut. Suppose the room
        // were 10 bytes and a title took 14, one byte a letter: a stored text of its first 10
        // bytes matches, while one of 7 is too short to be that title cut, and is left as another
        // title.
        const std::string whole = platform::StoredPath(title);
        // A title that fits its field is stored whole: one it merely begins is another.
        if (whole.size() > stored.size() && whole.compare(0, stored.size(), stored) == 0 &&
            stored.size() >= platform::StoredPathWithin(title, RangeTitleRoom).size())
            beginning.insert(whole);
    }
    // With no candidate, or with several different ones, the stored title is shown as it is rather
    // than guessed at.
    return shown(beginning.size() == 1 ? *beginning.begin() : stored);
}

}   // namespace

// Takes the chart as const and copies its lists as well. On a chart with a large key or many
// editor objects that costs much memory, which is why WriteChartBinaryProject empties those lists
// for the length of this call.
BinaryProject BinaryProjectOf(const ChartDocument& chart, const ChartChoices& choices,
                              const platform::Bitmap& pageIndexPicture)
{
    const ThreadCatalogue& catalogue = chart.Catalogue;
    BinaryProject p;
    p.RangeThreads = catalogue.RangeThreads;
    p.RangeBlends = catalogue.RangeBlends;
    p.FabricColours = catalogue.FabricColours;
    p.SymbolMap = chart.SymbolMap;
    p.ChartSymbols = chart.ChartSymbols;
    p.NumberofSymbols = chart.NumberofSymbols;
    p.UsedThreads = chart.UsedThreads;
    p.KeyXRef = chart.KeyXRef;
    p.HighResPicture = chart.HighResPicture;
    p.OriginalPicture = chart.OriginalPicture;
    // The frame is recorded against the size of the original picture, and TakeBinaryProject reads
    // it back against the same picture's size. The two must go on using the same picture.
    p.OriginalFrame = chart.OriginalFrame.Record(QSize(chart.OriginalPicture.Width(), chart.OriginalPicture.Height()));
    p.ChartPicture = chart.ChartPicture;
    p.PageIndexPicture = pageIndexPicture;
    p.BackStitches = chart.BackStitches;
    // May be cut to fit its field; WholeRangeTitle looks for the full title when the project is
    // opened.
    p.RangeTitle = platform::StoredPathWithin(platform::Utf8Path(catalogue.RangeTitle), RangeTitleRoom);
    p.FabricListLoaded = chart.FabricListLoaded;
    p.FabricInKey = chart.FabricInKey;
    p.BackStitchPageMode = chart.BackStitchPageMode;
    p.OriginalImage = chart.OriginalImage;
    p.ProjectModified = chart.ProjectModified;
    p.ChartFileName = chart.ChartFileName;
    p.ChartModified = chart.ChartModified;
    p.Printout = chart.Printout;
    p.SortMethod = chart.SortMethod;
    p.Complexity = chart.Complexity;
    p.OverrideComplexity = chart.OverrideComplexity;
    p.PDFPage = chart.PDFPage;
    p.MockupFullSize = chart.MockupFullSize;
    p.CropOffsetX = chart.CropOffsetX;
    p.CropOffsetY = chart.CropOffsetY;
    // Text that is not a number is stored as 0.
    p.ChartCount = platform::StrToIntDef(choices.ChartCountText, 0);
    p.ConversionSettings = chart.ConversionSettings;
    p.UseBlends = catalogue.UseBlends;
    p.Stitching = chart.Stitching;
    p.CellSize = chart.CellSize;
    p.RangeFiles = catalogue.RangeFiles;
    p.CurrentRange = catalogue.CurrentRange;
    p.SimpleKey = choices.SimpleKey;
    p.MultiplesofTen = choices.MultiplesofTen;
    p.FabricPictureImage = chart.FabricPictureImage;
    p.EditorBaseImage = chart.EditorBaseImage;
    p.Editor = chart.EditorObjects;
    p.UserSelectsFabricColour = chart.UserSelectsFabricColour;
    p.SelectedFabric = catalogue.SelectedFabric;
    return p;
}

namespace {

// The chart's lists that grow with its picture, held by a project while it
// lives and the chart's own again after.
class ListsLent {
public:
    // Exchanges the lists with those of the project, so nothing is copied. The project must
    // outlive this object and its lists must not be replaced meanwhile, since whatever it holds at
    // the end becomes the chart's.
    ListsLent(ChartDocument& chart, BinaryProject& project) : chart_(chart), project_(project) { swapLists(); }
    // The same exchange again undoes the first. As a destructor it also runs when an exception
    // leaves the scope, so the chart gets its lists back even when memory runs out half way.
    ~ListsLent() { swapLists(); }
    ListsLent(const ListsLent&) = delete;
    ListsLent& operator=(const ListsLent&) = delete;

private:
    // The four lists exchanged here are the ones spared from copying. A further list that grows
    // with the picture is copied on each save until it is added.
    void swapLists()
    {
        chart_.UsedThreads.swap(project_.UsedThreads);
        chart_.KeyXRef.swap(project_.KeyXRef);
        chart_.BackStitches.swap(project_.BackStitches);
        std::swap(chart_.EditorObjects, project_.Editor);
    }
    ChartDocument& chart_;
    BinaryProject& project_;
};

}   // namespace

// The chart is not const because its lists leave it while the file is written, though it holds
// them again on return. Nothing may read the chart's key, back stitches or editor objects during
// the write.
bool WriteChartBinaryProject(ChartDocument& chart, const ChartChoices& choices,
                             const platform::Bitmap& pageIndexPicture, const QString& path, QString* reason, int* error)
{
    BinaryProject p;
    {
        // Everything else is copied; the lists are set aside meanwhile.
        BinaryProject setAside;
        // While this lives, the chart holds the empty lists of setAside, so BinaryProjectOf copies
        // empty ones into p. The inner block ends it, and the chart has its own lists again before
        // they are lent to p.
        const ListsLent aside(chart, setAside);
        p = BinaryProjectOf(chart, choices, pageIndexPicture);
    }
    // Declared after p and so destroyed before it: the lists go back to the chart while p still
    // exists, once the writer has returned.
    const ListsLent lent(chart, p);
    return WriteBinaryProjectFile(path, p, reason, error);
}

// Empties p as it goes, so a project can be taken only once. The order of the steps matters where
// a later one reads what an earlier one moved.
void TakeBinaryProject(ChartDocument& chart, BinaryProject& p)
{
    ThreadCatalogue& catalogue = chart.Catalogue;
    catalogue.RangeThreads = std::move(p.RangeThreads);
    catalogue.RangeBlends = std::move(p.RangeBlends);
    catalogue.FabricColours = std::move(p.FabricColours);
    chart.SymbolMap = std::move(p.SymbolMap);
    chart.UsedThreads = std::move(p.UsedThreads);
    chart.KeyXRef = std::move(p.KeyXRef);
    chart.HighResPicture = std::move(p.HighResPicture);
    chart.OriginalPicture = std::move(p.OriginalPicture);
    // Asks the chart's picture for the size, because the project's own was moved away on the line
    // before.
    chart.OriginalFrame.TakeBack(QSize(chart.OriginalPicture.Width(), chart.OriginalPicture.Height()),
                                 p.OriginalFrame);
    // Copied first and then moved on as the editor's base picture, so both start as the chart
    // picture. A base picture of the project's own replaces the second further down.
    chart.ChartPicture = p.ChartPicture;
    chart.EditorBaseImage = std::move(p.ChartPicture);
    chart.BackStitches = std::move(p.BackStitches);
    // A back stitch's thread is the key's first entry of its colour (the
    // first entry when none is), as the key's sort points it: a stitch the
    // file points at an entry of another colour is read as the window shows
    // it after any sort, so that a saved project reads back the same.
    if (!chart.BackStitches.empty()) {
        std::unordered_map<int32_t, int32_t> firstOfColour;
        // Runs from the last entry to the first, so the earliest entry of a colour is written last
        // and stays: with one colour at entries 5 and 2, the map holds 5 and then 2. The test
        // comes before the decrement, so the unsigned index stops at 0 and an empty key is never
        // entered.
        for (size_t i = chart.UsedThreads.size(); i-- > 0;)
            firstOfColour[chart.UsedThreads[i].Colour] = int32_t(i);
        for (BackStitchData& stitch : chart.BackStitches) {
            const auto found = firstOfColour.find(stitch.Colour);
            stitch.ThreadIndex = found == firstOfColour.end() ? 0 : found->second;
        }
    }
    chart.FabricListLoaded = p.FabricListLoaded;
    chart.FabricInKey = p.FabricInKey;
    chart.BackStitchPageMode = p.BackStitchPageMode;
    chart.OriginalImage = p.OriginalImage;
    chart.ProjectModified = p.ProjectModified;
    chart.ChartFileName = p.ChartFileName;
    chart.ChartModified = p.ChartModified;
    chart.Printout = p.Printout;
    chart.SortMethod = p.SortMethod;
    chart.Complexity = p.Complexity;
    chart.OverrideComplexity = p.OverrideComplexity;
    chart.PDFPage = p.PDFPage;
    chart.MockupFullSize = p.MockupFullSize;
    chart.CropOffsetX = p.CropOffsetX;
    chart.CropOffsetY = p.CropOffsetY;
    chart.ConversionSettings = p.ConversionSettings;
    catalogue.UseBlends = p.UseBlends;
    chart.ChartSymbols = p.ChartSymbols;
    chart.NumberofSymbols = p.NumberofSymbols;
    chart.Stitching = p.Stitching;
    chart.CellSize = p.CellSize;

    // An index outside the project's list names no range, and the catalogue then keeps its current
    // one.
    if (p.CurrentRange >= 0 && p.CurrentRange < int32_t(p.RangeFiles.size())) {
        const std::string stored = p.RangeFiles[size_t(p.CurrentRange)];
        // From here on, i equal to the size of the list means not found.
        size_t i = 0;
        while (i < catalogue.RangeFiles.size() && !SameRangeFile(catalogue.RangeFiles[i], stored))
            ++i;
        // A project made in another installation names the range in that
        // installation's folder: the range of the same file name here is it,
        // or the one range whose name is that name in another letter case.
        if (i == catalogue.RangeFiles.size()) {
            // Built in the order of RangeFiles, so that a position in names is the same position
            // there.
            QStringList names;
            for (const std::string& path : catalogue.RangeFiles)
                names << platform::QPath(ExtractFileName(path));
            const qsizetype one = platform::OnlyMatchInAnyCase(platform::QPath(ExtractFileName(stored)), names);
            // A negative answer means no single match, and is turned back into the not found mark.
            i = one < 0 ? catalogue.RangeFiles.size() : size_t(one);
        }
        // Still unknown, the project's range joins the list at the end, just where i points: with
        // three ranges known, i is 3 and the new one becomes number 3.
        if (i == catalogue.RangeFiles.size())
            catalogue.RangeFiles.push_back(p.RangeFiles[size_t(p.CurrentRange)]);
        catalogue.CurrentRange = int32_t(i);
    }
    // Done after the project's range has joined the list, so that its title can be found too.
    catalogue.RangeTitle = WholeRangeTitle(p.RangeTitle, catalogue.RangeFiles);
    // Emptied for each version, so that the fabric picture of the chart before can't stay behind a
    // project that brings none.
    chart.FabricPictureImage = platform::Bitmap();

    // A project of version 1 skips this block, and the chart's editor objects and fabric choice
    // stay as they were.
    if (p.Version > 1) {
        chart.FabricPictureImage = std::move(p.FabricPictureImage);
        // An empty one leaves the chart picture, put in above, as the editor's base.
        if (!p.EditorBaseImage.Empty())
            chart.EditorBaseImage = std::move(p.EditorBaseImage);
        // Said before the assignment, while the chart still holds the old objects for a change in
        // hand to take.
        chart.EditorObjectsChanging(true);
        chart.EditorObjects = std::move(p.Editor);
        chart.UserSelectsFabricColour = p.UserSelectsFabricColour;
        if (chart.UserSelectsFabricColour) {
            // Only the number, name and colour are taken over. SetColourParts then works out the
            // parts that follow from the colour, so it has to come after the colour is set.
            DMCColourData& fabric = catalogue.SelectedFabric;
            fabric.Number = p.SelectedFabric.Number;
            fabric.Name = p.SelectedFabric.Name;
            fabric.Colour = p.SelectedFabric.Colour;
            SetColourParts(fabric);
        }
    }
    // These settings and the french knots are taken only from a project above version 2; for an
    // earlier one the chart keeps what it has.
    if (p.Version > 2) {
        chart.EditorForeColour = p.EditorForeColour;
        chart.EditorBackColour = p.EditorBackColour;
        chart.EditorColoursUnset = p.EditorColoursUnset;
        chart.EditorFillDiagonals = p.EditorFillDiagonals;
        chart.EditorRulerUnits = p.EditorRulerUnits;
        chart.FrenchKnots = std::move(p.FrenchKnots);
    }
}

// Writes nothing itself: it returns the bytes of each file with its path, the editor's base
// picture first where there is one and the project last. The chart picture is named in the project
// but is not among the files returned.
std::vector<platform::FileContents> TextProjectFiles(const ChartDocument& chart, const ChartChoices& choices,
                                                     const std::string& path)
{
    // The chart picture takes the project's path with the extension .bmp, so the two lie side by
    // side.
    const TextProjectSettings s = TextProjectSettingsOf(chart, choices, ChangeFileExt(path, ".bmp"));
    const EditorLists& editor = chart.EditorObjects;
    const platform::Bitmap& base = chart.EditorBaseImage;
    std::vector<platform::FileContents> files;
    // Stays empty where there is neither a base picture nor an object, and the project lines are
    // then given no picture name.
    std::string baseImageFile;
    if (!base.Empty() || !editor.Empty()) {
        baseImageFile = EditorBaseImageFileName(path);
        // Objects without a base picture lie on the chart picture, as the
        // editor would put them when opened.
        files.push_back({platform::QPath(baseImageFile), (base.Empty() ? chart.ChartPicture : base).BmpContents()});
    }
    platform::TextLines out;
    out.Lines = TextProjectLines(s, editor, baseImageFile);
    // A project larger than the project reader reads (an image editor's
    // erasures of a large chart) is refused here, not when it is opened.
    files.push_back({platform::QPath(path), out.Bytes(platform::QPath(path), text_bounds::Project)});
    return files;
}

// Needs the key and the range's threads in place already, because the back stitches are matched to
// them here. The staged pictures and lists are moved out, so a staged project can be applied once.
void ApplyTextProject(ChartDocument& chart, StagedProject& staged)
{
    TextProjectFile& file = staged.File;
    ThreadCatalogue& catalogue = chart.Catalogue;
    printout& definition = chart.Printout;
    for (const SymbolLine& line : file.Symbols)
        ApplySymbolLine(line, chart.SymbolMap, chart.NumberofSymbols, chart.ChartSymbols);

    // Replaced even where the file has none, so no back stitch of the chart before remains. Each
    // one is then given its thread from the chart's key and range.
    chart.BackStitches = std::move(file.BackStitches);
    for (BackStitchData& stitch : chart.BackStitches)
        AssignBackStitchThread(stitch, chart.UsedThreads, catalogue.RangeThreads);

    if (file.Original) {
        originalimagefile& original = chart.OriginalImage;
        original.OffsetX = file.Original->OffsetX;
        original.OffsetY = file.Original->OffsetY;
        original.ScaleFactor = file.Original->ScaleFactor;
        original.FileName = file.Original->FileName;
        // Set to false first and to true only when the picture itself came in. Without it, the
        // chart still keeps the file name and the offsets, but doesn't count the picture as
        // loaded.
        original.Loaded = false;
        if (staged.HighResLoaded) {
            chart.HighResPicture = std::move(staged.HighRes);
            original.Loaded = original.Saved = true;
        }
    }
    // From here on, a setting the file does not give keeps the value the chart already has.
    if (file.Title)
        definition.Title = *file.Title;
    if (file.ImageCopyright)
        definition.ImageCopyright = *file.ImageCopyright;
    if (file.ChartCopyright)
        definition.ChartCopyright = *file.ChartCopyright;
    if (file.Fonts) {
        const TextProjectFile::FontsLine& f = *file.Fonts;
        definition.TitleFont = f.TitleFont;
        definition.TitleSize = f.TitleSize;
        definition.ImageFont = f.ImageFont;
        definition.ImageFontSize = f.ImageFontSize;
        definition.ChartCopyrightFont = f.ChartCopyrightFont;
        definition.ChartCopyrightFontSize = f.ChartCopyrightFontSize;
        definition.ChartFont = f.ChartFont;
        definition.ChartFontSize = f.ChartFontSize;
    }
    if (file.Pages) {
        const std::array<bool, 12>& p = *file.Pages;
        // Must keep the order of the file's twelve flags, since they are matched by position
        // alone: the third value sets ColourChart and the last sets Mockup. A flag put in the
        // middle would shift the ones after it.
        bool* flags[] = {&definition.FrontSheet,      &definition.ContentsPage,      &definition.ColourChart,
                         &definition.MonochromeChart, &definition.DetailedKey,       &definition.BackStitches,
                         &definition.StitchInfo,      &definition.FabricDetails,     &definition.XRefImage,
                         &definition.MonochromeKey,   &definition.LabelBackStitches, &definition.Mockup};
        for (size_t i = 0; i < p.size(); ++i)
            *flags[i] = p[i];
    }
    if (file.Fabric) {
        chart.UserSelectsFabricColour = file.Fabric->UserSelectsFabricColour;
        catalogue.SelectedFabric.Number = file.Fabric->Number;
        catalogue.SelectedFabric.Name = file.Fabric->Name;
        catalogue.SelectedFabric.Colour = file.Fabric->Colour;
        // Its red, green, blue, hue, saturation and value follow the colour,
        // as a binary project's do.
        SetColourParts(catalogue.SelectedFabric);
    }
    if (file.UseBlends)
        catalogue.UseBlends = *file.UseBlends;
    if (file.Complexity) {
        chart.OverrideComplexity = file.Complexity->Override;
        chart.Complexity = file.Complexity->Complexity;
    }
    if (file.Margins) {
        definition.TopMargin = file.Margins->Top;
        definition.BottomMargin = file.Margins->Bottom;
        definition.LeftMargin = file.Margins->Left;
        definition.RightMargin = file.Margins->Right;
        definition.DisplayUnits = file.Margins->DisplayUnits;
    }
    if (file.MockupBackgroundPicture) {
        // The file name is kept even when the picture could not be loaded; the chart's fabric
        // picture is then left as it was.
        chart.Stitching.FabricPictureFile = *file.MockupBackgroundPicture;
        if (staged.MockupLoaded)
            chart.FabricPictureImage = std::move(staged.Mockup);
    }
    if (file.PDFPage) {
        // Replaces the whole record, so the resolution has to be set after it.
        chart.PDFPage = GetOrientedPaperSize(file.PDFPage->PaperSize, file.PDFPage->Orientation);
        chart.PDFPage.Dpi = file.PDFPage->Dpi;
        chart.MockupFullSize = file.PDFPage->MockupFullSize;
    }
    if (staged.EditorBaseLoaded)
        chart.EditorBaseImage = std::move(staged.EditorBase);
    // Unlike the optional settings, the objects are always replaced: a file without any leaves the
    // chart with none. The call comes first, while the old objects are still there to be taken
    // aside.
    chart.EditorObjectsChanging(true);
    chart.EditorObjects = std::move(file.Editor);
}
