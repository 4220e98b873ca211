#pragma once
// The chart's thread catalogue: the floss ranges it knows, the current
// range's settings, threads and blends, and the fabric colours.
//
// How the main window uses it. The chart document holds one `ThreadCatalogue
// Catalogue`; TPlanForm reads the chart's thread members through it
// (Catalogue.RangeThreads, Catalogue.RangeBlends, Catalogue.FabricColours,
// Catalogue.Skein, Catalogue.RangeTitle, Catalogue.RangeFiles,
// Catalogue.CurrentRange, Catalogue.SelectedFabric, Catalogue.UseBlends).
//   Creation:  Catalogue.RangeFiles = ThreadCatalogue::SuppliedRangeFiles();
//              (settings loader, see app/ChartSettings.h)
//              LoadThreadRange(); Catalogue.SelectFirstFabric();
//   TPlanForm::LoadThreadRange():
//              Catalogue.LoadThreadRange();
//              LoadSymbolToGlyphXRef();          // always, last
// The loader reports missing files and bad lines through platform::MessageBox
// and always runs to its end.
#include "common/Stitchstructures.h"
#include <QString>
#include <string>
#include <vector>

struct ThreadCatalogue {
    // Base paths (UTF-8, without ".csv") of every range: the three supplied ranges,
    // then the registered ones in the order of the settings file.
    std::vector<std::string> RangeFiles;
    int32_t CurrentRange = 0;          // index into RangeFiles of the loaded range
    QString RangeTitle = "DMC";        // the range's short title in any script, prefix of the thread numbers shown
    skeindata Skein;
    std::vector<DMCColourData> RangeThreads;
    std::vector<DMCColourData> FabricColours;
    std::vector<TweedColourData> RangeBlends;
    DMCColourData SelectedFabric = WhiteFabric();   // the chart's fabric colour
    bool UseBlends = false;            // blend mode: the chart may hold blends

    // Base paths of "DMC Cotton Floss", "DMC Monochrome Floss" and "Anchor
    // Floss" in the application folder.
    static std::vector<std::string> SuppliedRangeFiles();
    // The fabric used when no fabric colour is known: white, no number or name.
    static DMCColourData WhiteFabric();
    // The fabric colour file "background.csv": the shipped one, or the
    // user's own additions when only they are there.
    static QString FabricFilePath();
    // The file a colour the user adds goes to: installed, the user's own
    // additions, read after the shipped file (platform::UserAdditionsFile).
    static QString FabricFileForChanges();
    // The lines of the fabric colours: the shipped file's, then the user's
    // own additions; a line of the user's equal to a shipped one (a whole
    // copy an earlier version made) is read once. False when neither file
    // is there; throws platform::FileError when one is refused.
    static bool ReadFabricFileLines(std::vector<std::string>& lines);

    // Makes range CurrentRange the current range: resets Skein, reads the range
    // file (settings, title, threads), the fabric colours snapped to the
    // threads, and the blends when the range can be blended. A CurrentRange
    // outside RangeFiles loads range 0 (and CurrentRange becomes 0). A missing
    // range file keeps the previous threads and title. Returns whether the
    // range file was read.
    bool LoadThreadRange();
    // Whether range `index` of RangeFiles can be taken: its file is there and
    // reads. Where not, the user is told why (as LoadThreadRange tells it) and
    // nothing changes.
    bool RangeReadable(int32_t index);

    // Reads "background.csv" against the current threads; reports a missing
    // file and keeps the previous fabric colours then.
    void LoadFabricColours();

    // SelectedFabric becomes the first fabric colour, or white when there is none.
    void SelectFirstFabric();

private:
    void LoadBlends(const std::string& path);
};
