#pragma once
// The settings file (platform::SettingsFilePath(), a profile file) and its
// whole key table: one record per section with its defaults, read and written
// through platform::IniFile. A missing file, section or key reads as the
// default. Nothing is cached: each command opens the file, reads or writes
// what it needs, and lets it go.
//
// How TPlanForm::LoadSettings uses it:
//   platform::IniFile ini(platform::SettingsFilePath());
//   ChartSettings s;
//   s.Read(ini);
//   -> controls from s.Chart (lists selected by text, check boxes, indexes)
//   ChartSettings::CopyPrintSettings(s.Print, Printout);   // title, copyrights kept
//   if (s.Threads.ApplyTo(Catalogue)) LoadThreadRange();
//   s.Conversion.ApplyTo(ConversionSettings); Catalogue.UseBlends = s.Conversion.UseBlends;
//   NumberofSymbols = s.NumberofSymbols;
//   OpeningWizard = s.Initial.OpeningWizard; SystemDialogues = s.Initial.SystemDialogues;
// The Default Settings dialog reads the same record and, on OK, calls
// s.Write(ini). Other writers use the narrow functions below.
#include "common/Stitchstructures.h"
#include "platform/IniFile.h"
#include <string>
#include <vector>

struct ThreadCatalogue;

class ChartSettings {
public:
    // [ChartSettings]: the chart creation settings.
    struct ChartSection {
        std::string SortMethod = "Stitch Count";   // the text of the sort method's entry
        std::string StitchCount = "14";            // fabric count, as listed
        std::string PlanCount = "10";              // chart count, as listed
        bool ShowBackground = false;
        bool SimpleKey = true;
        bool MultiplesofTen = true;
        int32_t ThreadNumber = 1;   // strands list index (1: 2 strands)
        int32_t HoleNumber = 0;     // holes-skipped list index
        int32_t FabricType = 1;     // fabric list index (1: aida)
        int32_t StitchType = 0;     // stitch list index (0: full cross)

        void Read(const platform::IniFile& ini);
        void Write(platform::IniFile& ini) const;
        bool operator==(const ChartSection&) const = default;
    };

    // [ConversionSettings]: the conversion defaults and the blend mode.
    struct ConversionSection {
        int32_t ColourSpace = 11;
        bool Dither = true;
        int32_t DitherSetting = 5;              // 0..8; another stored value reads as 5
        bool MergeColours = false;
        int32_t MergeColourNumber = 3;
        int32_t BlendPreferenceForSolids = 1;   // 1..4; another stored value reads as 1
        bool AutoUpdate = true;
        bool UseBlends = false;                 // key "blend"

        void Read(const platform::IniFile& ini);
        void Write(platform::IniFile& ini) const;
        // The seven conversion fields into the conversion record (the picture
        // size and the weights keep their values).
        void ApplyTo(threadconvsettings& settings) const;
        // Those of the seven that differ from `before`.
        void ApplyChangesTo(const ConversionSection& before, threadconvsettings& settings) const;
        bool operator==(const ConversionSection&) const = default;
    };

    // [ThreadSettings]: the registered floss ranges (numbered from 3; ranges
    // 0 to 2 are the supplied ones and have no keys) and the current range.
    struct ThreadSection {
        // Counts all ranges; read within 3..MaxRanges so that a hand-edited
        // value can neither lose the supplied ranges nor run away.
        int32_t NumberofRanges = 3;
        // RangeTitle n and RangeFilename n of ranges 3 .. NumberofRanges - 1,
        // element 0 holding range 3.
        std::vector<std::string> RangeTitles;
        std::vector<std::string> RangeFilenames;
        int32_t CurrentRange = 0;

        void Read(const platform::IniFile& ini);
        // Rewrites the whole section (the de-register dialog).
        void Write(platform::IniFile& ini) const;
        // The settings loader's step: when NumberofRanges is not 3 the range
        // list becomes the supplied ranges plus the registered base paths; a
        // current range the list does not hold counts as range 0 (the file is
        // left as it is). Returns true when the current range changed, so the
        // caller loads it.
        bool ApplyTo(ThreadCatalogue& catalogue) const;
        bool operator==(const ThreadSection&) const = default;
    };

    // [InitialSettings]
    struct InitialSection {
        bool OpeningWizard = true;
        bool SystemDialogues = false;

        void Read(const platform::IniFile& ini);
        void Write(platform::IniFile& ini) const;
        bool operator==(const InitialSection&) const = default;
    };

    // [ImageEditorSettings]: view settings shared by the image editor and the
    // back-stitch editor; each writes a key when the user changes it.
    struct ImageEditorSection {
        bool GridEvery1 = false;
        bool GridEvery5 = false;
        int32_t SnapInterval = 0;   // 0 quarter, 1 half, 2 whole stitch
        bool ShowFabric = true;

        // `snapDefault`: 0 in the image editor, 2 in the back-stitch editor.
        void Read(const platform::IniFile& ini, int32_t snapDefault);
        static void WriteGridEvery1(platform::IniFile& ini, bool value);
        static void WriteGridEvery5(platform::IniFile& ini, bool value);
        static void WriteSnapInterval(platform::IniFile& ini, int32_t value);
        static void WriteShowFabric(platform::IniFile& ini, bool value);
        bool operator==(const ImageEditorSection&) const = default;
    };

    static constexpr int32_t MaxRanges = 1000;
    static constexpr int32_t DefaultNumberofSymbols = 602;
    static constexpr int32_t MaxSymbols = 100000;

    ChartSection Chart;
    printout Print;   // the 24 fields of [PrintSettings]; the title and copyright texts stay at their defaults
    ConversionSection Conversion;
    ThreadSection Threads;
    int32_t NumberofSymbols = DefaultNumberofSymbols;   // [SymbolManagement]
    InitialSection Initial;

    // The stored values the last Read could not use (no number, or outside
    // what the program can draw), as "key (value)": those settings have their
    // defaults.
    std::vector<std::string> UnusedValues;

    // Every key the settings loader and the Default Settings dialog read.
    void Read(const platform::IniFile& ini);
    // Every key the Default Settings dialog writes on OK: [ChartSettings],
    // [PrintSettings], [ConversionSettings], OpeningWizard and SystemDialogues,
    // in one write of the whole file.
    void Write(platform::IniFile& ini) const;

    // [PrintSettings] into and out of a document definition: the section
    // flags, fonts and sizes ("ChartCopyright" is the chart copyright line's
    // font), margins and display units; the title and copyright texts are no
    // settings.
    static void ReadPrintSettings(const platform::IniFile& ini, printout& print);
    static void WritePrintSettings(platform::IniFile& ini, const printout& print);
    static void CopyPrintSettings(const printout& from, printout& to);
    // Those [PrintSettings] fields of `after` that differ from `before`.
    static void CopyChangedPrintSettings(const printout& before, const printout& after, printout& to);

    // Narrow writers of the other commands.
    static void WriteCurrentRange(platform::IniFile& ini, int32_t range);
    static void WriteNumberofRanges(platform::IniFile& ini, int32_t count);
    static void WriteRange(platform::IniFile& ini, int32_t n, const std::string& title, const std::string& filename);
    static std::string ReadRangeTitle(const platform::IniFile& ini, int32_t n);
    static std::string ReadRangeFilename(const platform::IniFile& ini, int32_t n);
    static int32_t ReadNumberofSymbols(const platform::IniFile& ini);
    static void WriteNumberofSymbols(platform::IniFile& ini, int32_t count);
    static void WriteOpeningWizard(platform::IniFile& ini, bool show);
    // "Last File" of the program's own open dialogue; by default the settings
    // file's own path.
    static std::string ReadLastFile(const platform::IniFile& ini);
    static void WriteLastFile(platform::IniFile& ini, const std::string& path);
};
