#include "app/ChartSettings.h"
#include "common/FileBounds.h"
#include "platform/Ansi.h"
#include "platform/Numbers.h"
#include "threads/ThreadCatalogue.h"
#include <algorithm>
#include <set>

namespace {

const char* const kChart = "ChartSettings";
const char* const kPrint = "PrintSettings";
const char* const kConversion = "ConversionSettings";
const char* const kThreads = "ThreadSettings";
const char* const kSymbols = "SymbolManagement";
const char* const kInitial = "InitialSettings";
const char* const kEditor = "ImageEditorSettings";

const char* const kDefaultRangeTitle = "DMC Cotton Floss";
const char* const kDefaultRangeFilename = "DMCCottonFloss";

std::string rangeTitleKey(int32_t n) { return "RangeTitle" + std::to_string(n); }
std::string rangeFilenameKey(int32_t n) { return "RangeFilename" + std::to_string(n); }

int32_t within(int32_t value, int32_t low, int32_t high, int32_t def)
{
    return value < low || value > high ? def : value;
}

// A font size kept as text; text that is not an integer gives the default.
// A size or margin that cannot be drawn reads as its default, as a value that
// is no number does.
int32_t readSize(const platform::IniFile& ini, const char* key, int32_t def)
{
    const int32_t size = platform::StrToIntDef(ini.ReadString(kPrint, key, std::to_string(def)), def);
    return FontSizeProblem(size).empty() ? size : def;
}

int32_t readChoice(const platform::IniFile& ini, const char* section, const char* key, const IntBound& bound,
                   int32_t def)
{
    const int32_t value = ini.ReadInteger(section, key, def);
    return bound.Holds(value) ? value : def;
}

double readMargin(const platform::IniFile& ini, const char* key)
{
    const double margin = ini.ReadFloat(kPrint, key, 0.0);
    return MarginsProblem(margin, 0, 0, 0).empty() ? margin : 0.0;
}

struct PrintFlag {
    const char* Key;
    bool printout::*Field;
};
const PrintFlag kPrintFlags[] = {
    {"FrontSheet", &printout::FrontSheet},       {"ContentsPage", &printout::ContentsPage},
    {"ColourChart", &printout::ColourChart},     {"MonochromeChart", &printout::MonochromeChart},
    {"BackStitches", &printout::BackStitches},   {"DetailedKey", &printout::DetailedKey},
    {"StitchInfo", &printout::StitchInfo},       {"FabricDetails", &printout::FabricDetails},
    {"XRefImage", &printout::XRefImage},         {"MonochromeKey", &printout::MonochromeKey},
    {"LabelBackStitches", &printout::LabelBackStitches}, {"Mockup", &printout::Mockup},
};

struct PrintFont {
    const char* FontKey;
    std::string printout::*Font;
    const char* SizeKey;
    int32_t printout::*Size;
};
const PrintFont kPrintFonts[] = {
    {"TitleFont", &printout::TitleFont, "TitleSize", &printout::TitleSize},
    {"ImageFont", &printout::ImageFont, "ImageFontSize", &printout::ImageFontSize},
    {"ChartCopyright", &printout::ChartCopyrightFont, "ChartCopyrightFontSize", &printout::ChartCopyrightFontSize},
    {"ChartFont", &printout::ChartFont, "ChartFontSize", &printout::ChartFontSize},
};

struct PrintMargin {
    const char* Key;
    double printout::*Field;
};
const PrintMargin kPrintMargins[] = {
    {"TopMargin", &printout::TopMargin},
    {"BottomMargin", &printout::BottomMargin},
    {"LeftMargin", &printout::LeftMargin},
    {"RightMargin", &printout::RightMargin},
};

} // namespace

// ---- [ChartSettings] ---------------------------------------------------------

void ChartSettings::ChartSection::Read(const platform::IniFile& ini)
{
    const ChartSection d;
    SortMethod = ini.ReadString(kChart, "SortMethod", d.SortMethod);
    StitchCount = ini.ReadString(kChart, "StitchCount", d.StitchCount);
    PlanCount = ini.ReadString(kChart, "PlanCount", d.PlanCount);
    ShowBackground = ini.ReadBool(kChart, "ShowBackground", d.ShowBackground);
    SimpleKey = ini.ReadBool(kChart, "SimpleKey", d.SimpleKey);
    MultiplesofTen = ini.ReadBool(kChart, "MultiplesofTen", d.MultiplesofTen);
    // A choice the window does not offer reads as its default, so that the
    // window always has one to write into a project.
    ThreadNumber = readChoice(ini, kChart, "ThreadNumber", bounds::StrandIndex, d.ThreadNumber);
    HoleNumber = readChoice(ini, kChart, "HoleNumber", bounds::HolesSkipped, d.HoleNumber);
    FabricType = readChoice(ini, kChart, "FabricType", bounds::FabricTypeIndex, d.FabricType);
    StitchType = readChoice(ini, kChart, "StitchType", bounds::StitchType, d.StitchType);
}

void ChartSettings::ChartSection::Write(platform::IniFile& ini) const
{
    ini.WriteString(kChart, "SortMethod", SortMethod);
    ini.WriteString(kChart, "StitchCount", StitchCount);
    ini.WriteString(kChart, "PlanCount", PlanCount);
    ini.WriteBool(kChart, "ShowBackground", ShowBackground);
    ini.WriteBool(kChart, "SimpleKey", SimpleKey);
    ini.WriteBool(kChart, "MultiplesofTen", MultiplesofTen);
    ini.WriteInteger(kChart, "ThreadNumber", ThreadNumber);
    ini.WriteInteger(kChart, "HoleNumber", HoleNumber);
    ini.WriteInteger(kChart, "FabricType", FabricType);
    ini.WriteInteger(kChart, "StitchType", StitchType);
}

// ---- [PrintSettings] ---------------------------------------------------------

void ChartSettings::ReadPrintSettings(const platform::IniFile& ini, printout& print)
{
    const printout d;
    for (const PrintFlag& f : kPrintFlags)
        print.*f.Field = ini.ReadBool(kPrint, f.Key, d.*f.Field);
    for (const PrintFont& f : kPrintFonts) {
        print.*f.Font = ini.ReadString(kPrint, f.FontKey, d.*f.Font);
        print.*f.Size = readSize(ini, f.SizeKey, d.*f.Size);
    }
    for (const PrintMargin& m : kPrintMargins)
        print.*m.Field = readMargin(ini, m.Key);
    print.DisplayUnits = readChoice(ini, kPrint, "DisplayUnits", bounds::DisplayUnits, d.DisplayUnits);
}

void ChartSettings::WritePrintSettings(platform::IniFile& ini, const printout& print)
{
    for (const PrintFlag& f : kPrintFlags)
        ini.WriteBool(kPrint, f.Key, print.*f.Field);
    for (const PrintFont& f : kPrintFonts) {
        ini.WriteString(kPrint, f.FontKey, print.*f.Font);
        ini.WriteString(kPrint, f.SizeKey, std::to_string(print.*f.Size));
    }
    for (const PrintMargin& m : kPrintMargins)
        ini.WriteFloat(kPrint, m.Key, print.*m.Field);
    ini.WriteInteger(kPrint, "DisplayUnits", print.DisplayUnits);
}

void ChartSettings::CopyPrintSettings(const printout& from, printout& to)
{
    for (const PrintFlag& f : kPrintFlags)
        to.*f.Field = from.*f.Field;
    for (const PrintFont& f : kPrintFonts) {
        to.*f.Font = from.*f.Font;
        to.*f.Size = from.*f.Size;
    }
    for (const PrintMargin& m : kPrintMargins)
        to.*m.Field = from.*m.Field;
    to.DisplayUnits = from.DisplayUnits;
}

// ---- [ConversionSettings] ----------------------------------------------------

void ChartSettings::ConversionSection::Read(const platform::IniFile& ini)
{
    const ConversionSection d;
    // Values no dialog gives are the defaults, so a project saved with them reads back.
    ColourSpace = within(ini.ReadInteger(kConversion, "colourspace", d.ColourSpace), 1, 255, d.ColourSpace);
    Dither = ini.ReadBool(kConversion, "dither", d.Dither);
    // A list saved without a selection stores -1 or 0; those are no methods.
    DitherSetting = within(ini.ReadInteger(kConversion, "dithersetting", d.DitherSetting), 0, 8, d.DitherSetting);
    MergeColours = ini.ReadBool(kConversion, "mergecolours", d.MergeColours);
    MergeColourNumber = within(ini.ReadInteger(kConversion, "mergecolournumber", d.MergeColourNumber), 2, 25,
                               d.MergeColourNumber);
    BlendPreferenceForSolids = within(ini.ReadInteger(kConversion, "blendpreferenceforsolids", d.BlendPreferenceForSolids),
                                      1, 4, d.BlendPreferenceForSolids);
    AutoUpdate = ini.ReadBool(kConversion, "autoupdate", d.AutoUpdate);
    UseBlends = ini.ReadBool(kConversion, "blend", d.UseBlends);
}

void ChartSettings::ConversionSection::Write(platform::IniFile& ini) const
{
    ini.WriteInteger(kConversion, "colourspace", ColourSpace);
    ini.WriteBool(kConversion, "dither", Dither);
    ini.WriteInteger(kConversion, "dithersetting", DitherSetting);
    ini.WriteBool(kConversion, "mergecolours", MergeColours);
    ini.WriteInteger(kConversion, "mergecolournumber", MergeColourNumber);
    ini.WriteInteger(kConversion, "blendpreferenceforsolids", BlendPreferenceForSolids);
    ini.WriteBool(kConversion, "autoupdate", AutoUpdate);
    ini.WriteBool(kConversion, "blend", UseBlends);
}

void ChartSettings::ConversionSection::ApplyTo(threadconvsettings& settings) const
{
    settings.ColourSpace = ColourSpace;
    settings.Dither = Dither;
    settings.DitherSetting = DitherSetting;
    settings.MergeColours = MergeColours;
    settings.MergeColourNumber = MergeColourNumber;
    settings.BlendPreferenceForSolids = BlendPreferenceForSolids;
    settings.AutoUpdate = AutoUpdate;
}

// ---- [ThreadSettings] --------------------------------------------------------

void ChartSettings::ThreadSection::Read(const platform::IniFile& ini)
{
    NumberofRanges = ini.ReadInteger(kThreads, "NumberofRanges", 3);
    if (NumberofRanges < 3)
        NumberofRanges = 3;
    if (NumberofRanges > MaxRanges)
        NumberofRanges = MaxRanges;
    // Missing keys take their defaults without another look at the file.
    std::set<std::string> present;
    for (const std::string& key : ini.ReadSection(kThreads))
        present.insert(platform::AnsiLowerCase(key));
    auto read = [&](const std::string& key, const char* def) {
        return present.count(platform::AnsiLowerCase(key)) ? ini.ReadString(kThreads, key, def) : std::string(def);
    };
    RangeTitles.clear();
    RangeFilenames.clear();
    for (int32_t n = 3; n < NumberofRanges; ++n) {
        RangeTitles.push_back(read(rangeTitleKey(n), kDefaultRangeTitle));
        RangeFilenames.push_back(read(rangeFilenameKey(n), kDefaultRangeFilename));
    }
    CurrentRange = ini.ReadInteger(kThreads, "CurrentRange", 0);
}

void ChartSettings::ThreadSection::Write(platform::IniFile& ini) const
{
    // The new keys are written over the old ones before the stale ones go, so
    // a write that fails half-way loses no registration.
    const int32_t registered = int32_t(std::min(RangeTitles.size(), RangeFilenames.size()));
    std::set<std::string> kept = {"numberofranges", "currentrange"};
    for (int32_t i = 0; i < registered; ++i) {
        ini.WriteString(kThreads, rangeTitleKey(i + 3), RangeTitles[i]);
        ini.WriteString(kThreads, rangeFilenameKey(i + 3), RangeFilenames[i]);
        kept.insert(platform::AnsiLowerCase(rangeTitleKey(i + 3)));
        kept.insert(platform::AnsiLowerCase(rangeFilenameKey(i + 3)));
    }
    ini.WriteInteger(kThreads, "NumberofRanges", registered + 3);
    ini.WriteInteger(kThreads, "CurrentRange", CurrentRange);
    for (const std::string& key : ini.ReadSection(kThreads))
        if (!kept.count(platform::AnsiLowerCase(key)))
            ini.DeleteKey(kThreads, key);
}

bool ChartSettings::ThreadSection::ApplyTo(ThreadCatalogue& catalogue) const
{
    const std::vector<std::string> supplied = ThreadCatalogue::SuppliedRangeFiles();
    catalogue.RangeFiles.assign(supplied.begin(), supplied.end());
    catalogue.RangeFiles.insert(catalogue.RangeFiles.end(), RangeFilenames.begin(), RangeFilenames.end());
    const int32_t current = CurrentRange >= 0 && CurrentRange < int32_t(catalogue.RangeFiles.size()) ? CurrentRange : 0;
    if (current == catalogue.CurrentRange)
        return false;
    catalogue.CurrentRange = current;
    return true;
}

void ChartSettings::WriteCurrentRange(platform::IniFile& ini, int32_t range)
{
    ini.WriteInteger(kThreads, "CurrentRange", range);
}

void ChartSettings::WriteNumberofRanges(platform::IniFile& ini, int32_t count)
{
    ini.WriteInteger(kThreads, "NumberofRanges", count);
}

void ChartSettings::WriteRange(platform::IniFile& ini, int32_t n, const std::string& title, const std::string& filename)
{
    ini.WriteString(kThreads, rangeTitleKey(n), title);
    ini.WriteString(kThreads, rangeFilenameKey(n), filename);
}

std::string ChartSettings::ReadRangeTitle(const platform::IniFile& ini, int32_t n)
{
    return ini.ReadString(kThreads, rangeTitleKey(n), kDefaultRangeTitle);
}

std::string ChartSettings::ReadRangeFilename(const platform::IniFile& ini, int32_t n)
{
    return ini.ReadString(kThreads, rangeFilenameKey(n), kDefaultRangeFilename);
}

// ---- [SymbolManagement] ------------------------------------------------------

int32_t ChartSettings::ReadNumberofSymbols(const platform::IniFile& ini)
{
    return within(ini.ReadInteger(kSymbols, "NumberofSymbols", DefaultNumberofSymbols), 0, MaxSymbols,
                  DefaultNumberofSymbols);
}

void ChartSettings::WriteNumberofSymbols(platform::IniFile& ini, int32_t count)
{
    ini.WriteInteger(kSymbols, "NumberofSymbols", count);
}

// ---- [InitialSettings] -------------------------------------------------------

void ChartSettings::InitialSection::Read(const platform::IniFile& ini)
{
    const InitialSection d;
    OpeningWizard = ini.ReadBool(kInitial, "OpeningWizard", d.OpeningWizard);
    SystemDialogues = ini.ReadBool(kInitial, "SystemDialogues", d.SystemDialogues);
}

void ChartSettings::InitialSection::Write(platform::IniFile& ini) const
{
    ini.WriteBool(kInitial, "OpeningWizard", OpeningWizard);
    ini.WriteBool(kInitial, "SystemDialogues", SystemDialogues);
}

void ChartSettings::WriteOpeningWizard(platform::IniFile& ini, bool show)
{
    ini.WriteBool(kInitial, "OpeningWizard", show);
}

std::string ChartSettings::ReadLastFile(const platform::IniFile& ini)
{
    return ini.ReadString(kInitial, "Last File", platform::ToAnsi(ini.FileName()));
}

void ChartSettings::WriteLastFile(platform::IniFile& ini, const std::string& path)
{
    ini.WriteString(kInitial, "Last File", path);
}

// ---- [ImageEditorSettings] ---------------------------------------------------

void ChartSettings::ImageEditorSection::Read(const platform::IniFile& ini, int32_t snapDefault)
{
    GridEvery1 = ini.ReadBool(kEditor, "GridEvery1", false);
    GridEvery5 = ini.ReadBool(kEditor, "GridEvery5", false);
    SnapInterval = ini.ReadInteger(kEditor, "SnapInterval", snapDefault);
    ShowFabric = ini.ReadBool(kEditor, "ShowFabric", true);
}

void ChartSettings::ImageEditorSection::WriteGridEvery1(platform::IniFile& ini, bool value)
{
    ini.WriteBool(kEditor, "GridEvery1", value);
}

void ChartSettings::ImageEditorSection::WriteGridEvery5(platform::IniFile& ini, bool value)
{
    ini.WriteBool(kEditor, "GridEvery5", value);
}

void ChartSettings::ImageEditorSection::WriteSnapInterval(platform::IniFile& ini, int32_t value)
{
    ini.WriteInteger(kEditor, "SnapInterval", value);
}

void ChartSettings::ImageEditorSection::WriteShowFabric(platform::IniFile& ini, bool value)
{
    ini.WriteBool(kEditor, "ShowFabric", value);
}

// ---- The whole file ----------------------------------------------------------

void ChartSettings::Read(const platform::IniFile& ini)
{
    Chart.Read(ini);
    ReadPrintSettings(ini, Print);
    Threads.Read(ini);
    Conversion.Read(ini);
    NumberofSymbols = ReadNumberofSymbols(ini);
    Initial.Read(ini);
}

void ChartSettings::Write(platform::IniFile& ini) const
{
    // One write of the whole file: a save the disk refuses leaves the old
    // settings whole, never some keys new and some old.
    ini.BeginUpdate();
    Chart.Write(ini);
    WritePrintSettings(ini, Print);
    Conversion.Write(ini);
    Initial.Write(ini);
    ini.UpdateFile();
}
