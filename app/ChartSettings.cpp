/*
 * Moves the program's settings between an ini file and plain records, putting a default in place
 * of a number that is missing, unreadable or out of bounds. The small readers at the top do that
 * checking and report rejected values through one file-level pointer, which ChartSettings::Read
 * aims at its own UnusedValues list for the length of the call, so two such reads must not
 * overlap. Print settings go through tables of key and member pointer that reading, writing and
 * copying share, while the other sections name their keys one by one. Whole-record writes are
 * gathered between BeginUpdate and UpdateFile; the narrow static functions touch single keys or
 * one numbered pair.
 */
#include "app/ChartSettings.h"
#include "common/FileBounds.h"
#include "platform/Ansi.h"
#include "platform/FileNameRules.h"
#include "platform/Numbers.h"
#include "platform/PathText.h"
#include "threads/ThreadCatalogue.h"
#include <algorithm>
#include <limits>
#include <set>

namespace {

// Section names are part of the stored format, as the key texts below are: after a change to one,
// values already stored under the old name are no longer found and read as defaults.
const char* const kChart = "ChartSettings";
const char* const kPrint = "PrintSettings";
const char* const kConversion = "ConversionSettings";
const char* const kThreads = "ThreadSettings";
const char* const kSymbols = "SymbolManagement";
const char* const kInitial = "InitialSettings";
const char* const kEditor = "ImageEditorSettings";

// Stand in for the title or file name of a registered range whose key is missing, so that a gap in
// the numbering still fills its place in the lists.
const char* const kDefaultRangeTitle = "DMC Cotton Floss";
const char* const kDefaultRangeFilename = "DMCCottonFloss";

// The number in the key is the range number itself, not the list index: list element 0 is stored
// as RangeTitle3 and RangeFilename3.
std::string rangeTitleKey(int32_t n) { return "RangeTitle" + std::to_string(n); }
std::string rangeFilenameKey(int32_t n) { return "RangeFilename" + std::to_string(n); }

// The keys whose stored values the reading in progress could not use, as
// "key (value)"; set only while ChartSettings::Read runs.
std::vector<std::string>* unusedValues = nullptr;

// Adds one entry to the list of the reading in progress. The text is fetched again as a string,
// because the caller holds only the number that came out of it.
void noteUnused(const platform::IniFile& ini, const char* section, const std::string& key)
{
    // The narrow static readers also come through here outside a full Read; they have no list to
    // fill, and their caller simply gets the default.
    if (!unusedValues)
        return;
    std::string value = ini.ReadString(section, key, "");
    // Keeps an entry short whatever the file holds: a value of 50 bytes shows its first 40 and
    // three dots.
    if (value.size() > 40)
        value = value.substr(0, 40) + "...";
    unusedValues->push_back(key + " (\"" + value + "\")");
}

// An integer, read as ReadInteger reads it; a stored value that is no
// integer, or lies outside low..high, gives the default and is noted.
int32_t readInteger(const platform::IniFile& ini, const char* section, const std::string& key, int32_t def,
                    int32_t low = std::numeric_limits<int32_t>::min(), int32_t high = std::numeric_limits<int32_t>::max())
{
    // With a default of 5 and the stored text "abc", this read gives 5 and the second one 0, so
    // the text is unreadable; a stored "7" gives 7 both times. A missing key also gives two
    // results, but its text is empty, so it passes as the plain default.
    const int32_t value = ini.ReadInteger(section, key, def);
    // Two different defaults give two different results only when the stored
    // text is not read as a number; an empty value counts as none.
    const bool unreadable = value != ini.ReadInteger(section, key, def == 0 ? 1 : 0) &&
                            !ini.ReadString(section, key, "").empty();
    if (!unreadable && value >= low && value <= high)
        return value;
    // A missing key is not noted even if the caller's default itself lies outside the bounds; only
    // something really stored is worth reporting.
    if (unreadable || ini.ValueExists(section, key))
        noteUnused(ini, section, key);
    return def;
}

// Goes through readInteger, so any stored number other than 0 counts as true, while a word such as
// "yes" is noted and gives the default.
bool readBool(const platform::IniFile& ini, const char* section, const char* key, bool def)
{
    return readInteger(ini, section, key, def ? 1 : 0) != 0;
}


// A font size kept as text; text that is not an integer gives the default.
// A size or margin that cannot be drawn reads as its default, as a value that
// is no number does.
int32_t readSize(const platform::IniFile& ini, const char* key, int32_t def)
{
    // A missing key comes back as the default's own digits and so passes the checks below like a
    // stored size.
    const std::string text = ini.ReadString(kPrint, key, std::to_string(def));
    // The Default Settings dialog writes a size its list lacks as empty text.
    if (text.empty())
        return def;
    const int32_t size = platform::StrToIntDef(text, def);
    // A result equal to the default is ambiguous: the text may be that number or no number at all.
    // Parsing again with def + 1 settles it. For a default of 12, "12" gives 12 again and is
    // accepted, whereas "abc" gives 13 and is noted.
    if (FontSizeProblem(size).empty() && (size != def || platform::StrToIntDef(text, def + 1) == def))
        return size;
    noteUnused(ini, kPrint, key);
    return def;
}

// Takes the limits from the shared bounds, both ends included, so a list index is accepted here by
// the same limits as wherever else those bounds are used.
int32_t readChoice(const platform::IniFile& ini, const char* section, const char* key, const IntBound& bound,
                   int32_t def)
{
    return readInteger(ini, section, key, def, bound.Low, bound.High);
}

double readMargin(const platform::IniFile& ini, const char* key)
{
    const double margin = ini.ReadFloat(kPrint, key, 0.0);
    // The same test with two defaults as in readInteger: text that is no number gives 0.0 once and
    // 1.0 the other time. A missing key does so too, but its empty text keeps it from being noted.
    const bool unreadable = margin != ini.ReadFloat(kPrint, key, 1.0) && !ini.ReadString(kPrint, key, "").empty();
    // The margin is judged alone, with zero for the other three, so whether it is accepted does
    // not depend on which margins were read before it.
    if (!unreadable && MarginsProblem(margin, 0, 0, 0).empty())
        return margin;
    noteUnused(ini, kPrint, key);
    return 0.0;
}

// Pairs a key with the member it fills. A row added to one of these tables is at once read,
// written, copied and compared, because the four print functions loop over the same rows.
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

// Font name and size share a row but not a reader: the name is taken as stored, the size is
// checked by readSize.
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
    // Defaults come from a fresh record and not from the current members, so reading into a record
    // already in use does not let its old values pass for defaults.
    const ChartSection d;
    // The three texts are taken as they stand; only the flags and list indexes below are checked.
    SortMethod = ini.ReadString(kChart, "SortMethod", d.SortMethod);
    StitchCount = ini.ReadString(kChart, "StitchCount", d.StitchCount);
    PlanCount = ini.ReadString(kChart, "PlanCount", d.PlanCount);
    ShowBackground = readBool(ini, kChart, "ShowBackground", d.ShowBackground);
    SimpleKey = readBool(ini, kChart, "SimpleKey", d.SimpleKey);
    MultiplesofTen = readBool(ini, kChart, "MultiplesofTen", d.MultiplesofTen);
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
    // Supplies the defaults, so `print` may arrive with any contents. Its members outside the
    // tables and DisplayUnits are not touched.
    const printout d;
    for (const PrintFlag& f : kPrintFlags)
        print.*f.Field = readBool(ini, kPrint, f.Key, d.*f.Field);
    for (const PrintFont& f : kPrintFonts) {
        print.*f.Font = ini.ReadString(kPrint, f.FontKey, d.*f.Font);
        print.*f.Size = readSize(ini, f.SizeKey, d.*f.Size);
    }
    for (const PrintMargin& m : kPrintMargins)
        print.*m.Field = readMargin(ini, m.Key);
    // The one print setting outside the tables, since it needs bounds of its own. It therefore has
    // a line by itself in each of the four print functions.
    print.DisplayUnits = readChoice(ini, kPrint, "DisplayUnits", bounds::DisplayUnits, d.DisplayUnits);
}

void ChartSettings::WritePrintSettings(platform::IniFile& ini, const printout& print)
{
    for (const PrintFlag& f : kPrintFlags)
        ini.WriteBool(kPrint, f.Key, print.*f.Field);
    for (const PrintFont& f : kPrintFonts) {
        ini.WriteString(kPrint, f.FontKey, print.*f.Font);
        // Written as text because readSize parses it from text.
        ini.WriteString(kPrint, f.SizeKey, std::to_string(print.*f.Size));
    }
    for (const PrintMargin& m : kPrintMargins)
        ini.WriteFloat(kPrint, m.Key, print.*m.Field);
    ini.WriteInteger(kPrint, "DisplayUnits", print.DisplayUnits);
}

// A plain copy without the checks made on reading: whatever `from` holds is passed on.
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

// Carries over an edit rather than a state. If ChartFontSize is 10 in both `before` and `after`, a
// 14 in `to` stays; if TopMargin went from 1 to 2, `to` gets the 2 whatever it had.
void ChartSettings::CopyChangedPrintSettings(const printout& before, const printout& after, printout& to)
{
    // Generic over the member's type, so one lambda serves the flags, texts, sizes, margins and
    // units.
    const auto take = [&](auto printout::*field) {
        if (!(before.*field == after.*field))
            to.*field = after.*field;
    };
    for (const PrintFlag& f : kPrintFlags)
        take(f.Field);
    for (const PrintFont& f : kPrintFonts) {
        take(f.Font);
        take(f.Size);
    }
    for (const PrintMargin& m : kPrintMargins)
        take(m.Field);
    take(&printout::DisplayUnits);
}

// ---- [ConversionSettings] ----------------------------------------------------

void ChartSettings::ConversionSection::Read(const platform::IniFile& ini)
{
    const ConversionSection d;
    // Values no dialog gives are the defaults, so a project saved with them reads back.
    ColourSpace = readInteger(ini, kConversion, "colourspace", d.ColourSpace, 1, 255);
    Dither = readBool(ini, kConversion, "dither", d.Dither);
    // A list saved without a selection stores -1 or 0; those are no methods,
    // and, written by the Default Settings dialog, no damage either.
    DitherSetting = readInteger(ini, kConversion, "dithersetting", d.DitherSetting, -1, 8);
    // The lower limit of -1 above lets that value through without a note, and here it becomes the
    // default: a stored -1 quietly reads as 5, while a stored 9 is noted and reads as 5.
    if (DitherSetting < 0)
        DitherSetting = d.DitherSetting;
    MergeColours = readBool(ini, kConversion, "mergecolours", d.MergeColours);
    MergeColourNumber = readInteger(ini, kConversion, "mergecolournumber", d.MergeColourNumber, 2, 25);
    BlendPreferenceForSolids =
        readInteger(ini, kConversion, "blendpreferenceforsolids", d.BlendPreferenceForSolids, 0, 4);
    // Handled the same way with 0 as the quiet value: 0 reads as 1 without a note, 5 is out of
    // bounds and noted.
    if (BlendPreferenceForSolids == 0)
        BlendPreferenceForSolids = d.BlendPreferenceForSolids;
    AutoUpdate = readBool(ini, kConversion, "autoupdate", d.AutoUpdate);
    UseBlends = readBool(ini, kConversion, "blend", d.UseBlends);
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

// UseBlends is not carried over here, so a caller that wants the blend mode applied has to pass it
// on itself.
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

// `before` is the state the edit began from and this record the state it ended in; fields equal in
// both leave `settings` alone, even where it differs from them.
void ChartSettings::ConversionSection::ApplyChangesTo(const ConversionSection& before,
                                                      threadconvsettings& settings) const
{
    // Takes two member pointers because source and target are different types; a field paired with
    // the wrong target of a matching type would still compile.
    const auto take = [&](auto ConversionSection::*field, auto threadconvsettings::*into) {
        if (!(before.*field == this->*field))
            settings.*into = this->*field;
    };
    take(&ConversionSection::ColourSpace, &threadconvsettings::ColourSpace);
    take(&ConversionSection::Dither, &threadconvsettings::Dither);
    take(&ConversionSection::DitherSetting, &threadconvsettings::DitherSetting);
    take(&ConversionSection::MergeColours, &threadconvsettings::MergeColours);
    take(&ConversionSection::MergeColourNumber, &threadconvsettings::MergeColourNumber);
    take(&ConversionSection::BlendPreferenceForSolids, &threadconvsettings::BlendPreferenceForSolids);
    take(&ConversionSection::AutoUpdate, &threadconvsettings::AutoUpdate);
}

// ---- [ThreadSettings] --------------------------------------------------------

void ChartSettings::ThreadSection::Read(const platform::IniFile& ini)
{
    // Read without bounds on purpose: readInteger would turn a count of 5000 into 3 and drop the
    // registered ranges, whereas the clamp below makes it 1000 and keeps as many as allowed.
    // Unreadable text has already been noted and become 3, so it is not noted twice.
    NumberofRanges = readInteger(ini, kThreads, "NumberofRanges", 3);
    if (NumberofRanges < 3 || NumberofRanges > MaxRanges)
        noteUnused(ini, kThreads, "NumberofRanges");
    NumberofRanges = std::clamp(NumberofRanges, 3, MaxRanges);
    // Missing keys take their defaults without another look at the file.
    std::set<std::string> present;
    // Keys are compared in lower case, so a key typed with other capitals still counts as present.
    for (const std::string& key : ini.ReadSection(kThreads))
        present.insert(platform::AnsiLowerCase(key));
    auto read = [&](const std::string& key, const char* def) {
        return present.count(platform::AnsiLowerCase(key)) ? ini.ReadString(kThreads, key, def) : std::string(def);
    };
    RangeTitles.clear();
    RangeFilenames.clear();
    // A count of 5 reads ranges 3 and 4 into elements 0 and 1. Both lists grow together, which
    // keeps element i at range i + 3 even where a key is missing.
    for (int32_t n = 3; n < NumberofRanges; ++n) {
        RangeTitles.push_back(read(rangeTitleKey(n), kDefaultRangeTitle));
        RangeFilenames.push_back(platform::PathFromStored(read(rangeFilenameKey(n), kDefaultRangeFilename)));
    }
    // Has to follow the clamp, since the highest range allowed is one below the final count.
    CurrentRange = readInteger(ini, kThreads, "CurrentRange", 0, 0, NumberofRanges - 1);
}

void ChartSettings::ThreadSection::Write(platform::IniFile& ini) const
{
    // One write of the whole file: a refused write loses no registration.
    ini.BeginUpdate();
    // The lists decide the count, not the NumberofRanges member; should they differ in length,
    // only complete pairs are written.
    const int32_t registered = int32_t(std::min(RangeTitles.size(), RangeFilenames.size()));
    // Collects, in lower case, the keys that belong to the new state; anything else in the section
    // is deleted below.
    std::set<std::string> kept = {"numberofranges", "currentrange"};
    for (int32_t i = 0; i < registered; ++i) {
        ini.WriteString(kThreads, rangeTitleKey(i + 3), RangeTitles[i]);
        ini.WriteString(kThreads, rangeFilenameKey(i + 3), platform::StoredPath(RangeFilenames[i]));
        kept.insert(platform::AnsiLowerCase(rangeTitleKey(i + 3)));
        kept.insert(platform::AnsiLowerCase(rangeFilenameKey(i + 3)));
    }
    ini.WriteInteger(kThreads, "NumberofRanges", registered + 3);
    ini.WriteInteger(kThreads, "CurrentRange", CurrentRange);
    // Removes what a longer list left behind. When three registered ranges become two, RangeTitle5
    // and RangeFilename5 would otherwise stay in the file.
    for (const std::string& key : ini.ReadSection(kThreads))
        if (!kept.count(platform::AnsiLowerCase(key)))
            ini.DeleteKey(kThreads, key);
    ini.UpdateFile();
}

bool ChartSettings::ThreadSection::ApplyTo(ThreadCatalogue& catalogue) const
{
    const std::vector<std::string> supplied = ThreadCatalogue::SuppliedRangeFiles();
    // The list is rebuilt on every call, supplied ranges first, so that its index agrees with the
    // range number. This happens even when the result is false, which speaks only of the current
    // range.
    catalogue.RangeFiles.assign(supplied.begin(), supplied.end());
    catalogue.RangeFiles.insert(catalogue.RangeFiles.end(), RangeFilenames.begin(), RangeFilenames.end());
    // With five files in the list, a CurrentRange of 5 or of -1 selects range 0; the member itself
    // keeps its value.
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

// The count includes the three supplied ranges: two registered ones make it 5.
void ChartSettings::WriteNumberofRanges(platform::IniFile& ini, int32_t count)
{
    ini.WriteInteger(kThreads, "NumberofRanges", count);
}

// Leaves the count alone, and ThreadSection::Read looks only at ranges below it. A new range 5 is
// therefore seen only once the count is at least 6.
void ChartSettings::WriteRange(platform::IniFile& ini, int32_t n, const std::string& title, const std::string& filename)
{
    ini.WriteString(kThreads, rangeTitleKey(n), title);
    ini.WriteString(kThreads, rangeFilenameKey(n), platform::StoredPath(filename));
}

std::string ChartSettings::ReadRangeTitle(const platform::IniFile& ini, int32_t n)
{
    return ini.ReadString(kThreads, rangeTitleKey(n), kDefaultRangeTitle);
}

// Undoes the StoredPath conversion made by WriteRange; the default name passes through the same
// conversion.
std::string ChartSettings::ReadRangeFilename(const platform::IniFile& ini, int32_t n)
{
    return platform::PathFromStored(ini.ReadString(kThreads, rangeFilenameKey(n), kDefaultRangeFilename));
}

// ---- [SymbolManagement] ------------------------------------------------------

int32_t ChartSettings::ReadNumberofSymbols(const platform::IniFile& ini)
{
    return readInteger(ini, kSymbols, "NumberofSymbols", DefaultNumberofSymbols, 0, MaxSymbols);
}

void ChartSettings::WriteNumberofSymbols(platform::IniFile& ini, int32_t count)
{
    ini.WriteInteger(kSymbols, "NumberofSymbols", count);
}

// ---- [InitialSettings] -------------------------------------------------------

void ChartSettings::InitialSection::Read(const platform::IniFile& ini)
{
    const InitialSection d;
    OpeningWizard = readBool(ini, kInitial, "OpeningWizard", d.OpeningWizard);
    SystemDialogues = readBool(ini, kInitial, "SystemDialogues", d.SystemDialogues);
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
    // The default path is put into stored form first, because PathFromStored is applied to the
    // result whether it came from the file or from the default.
    return platform::FoundPath(platform::PathFromStored(
        ini.ReadString(kInitial, "Last File", platform::StoredPath(platform::Utf8Path(ini.FileName())))));
}

void ChartSettings::WriteLastFile(platform::IniFile& ini, const std::string& path)
{
    // A name with a line break would be kept as another name.
    if (!platform::HasControlCharacter(path))
        ini.WriteString(kInitial, "Last File", platform::StoredPath(path));
}

// ---- [ImageEditorSettings] ---------------------------------------------------

void ChartSettings::ImageEditorSection::Read(const platform::IniFile& ini, int32_t snapDefault)
{
    // Reads straight from the file without the checking helpers, so nothing from this section
    // reaches UnusedValues. The defaults repeat the member initialisers, except the snap interval,
    // which the calling editor chooses.
    GridEvery1 = ini.ReadBool(kEditor, "GridEvery1", false);
    GridEvery5 = ini.ReadBool(kEditor, "GridEvery5", false);
    SnapInterval = ini.ReadInteger(kEditor, "SnapInterval", snapDefault);
    ShowFabric = ini.ReadBool(kEditor, "ShowFabric", true);
}

// One key per call: an editor changing this setting does not write back its possibly older view of
// the others in the shared section.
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
    // Starts afresh, so a second Read into the same record does not repeat the first one's notes.
    UnusedValues.clear();
    unusedValues = &UnusedValues;
    // Clears the pointer on every way out, an exception included; otherwise it could outlive this
    // record, and a later narrow read would write through it.
    struct Done {
        ~Done() { unusedValues = nullptr; }
    } done;
    Chart.Read(ini);
    ReadPrintSettings(ini, Print);
    Threads.Read(ini);
    Conversion.Read(ini);
    NumberofSymbols = ReadNumberofSymbols(ini);
    Initial.Read(ini);
}

// The thread ranges and the symbol count are left out and keep their stored values, having writers
// of their own. In the sections written, a value that Read rejected is replaced by what the record
// now holds.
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
