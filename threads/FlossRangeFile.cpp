/*
 * Turns the text of a floss range file into a FlossRange, and a range back into text lines. On
 * reading, LoadFlossRangeFile passes the lines of a Unicode file through FlossRangeLine, then
 * gives them to ReadFlossRangeLines, which sends "#" lines to the two header readers and the rest
 * to ReadThreadLine. On writing, FlossRangeFileLines builds the lines with ThreadLine and leaves
 * saving to its caller, while AddShortTitleLine loads and saves the file itself. Nothing is kept
 * between calls; reader and writer agree through key names and field order, so both must change
 * together.
 */
#include "threads/FlossRangeFile.h"
#include "common/FileBounds.h"
#include "platform/Ansi.h"
#include "platform/InputFile.h"
#include "platform/Numbers.h"
#include "platform/PathText.h"
#include "platform/TextLines.h"
#include "threads/ColourMaths.h"
#include "threads/TextHelpers.h"
#include "platform/ErrorText.h"

namespace {

std::string headerValue(const std::string& line)
{
    // Cuts at the first "=" alone, so a value may hold more of them: "SkeinName=a=b" gives "a=b".
    // A line without one gives an empty value.
    const size_t eq = line.find('=');
    return eq == std::string::npos ? std::string() : line.substr(eq + 1);
}

// Reals are written with a point; a file written under a comma separator is
// still read.
double readReal(const std::string& text, double def)
{
    double v;
    if (platform::TryStrToFloatAny(text, v))
        return v;
    return AnsiToFloatDef(text, def);
}

// Written as a digit because the reader takes a non-zero integer as true; a word would fall back
// to the key's default.
std::string boolText(bool b) { return b ? "1" : "0"; }

const char* const kKeyPrefix = "# DO NOT DELETE THIS LINE ";
// ReadRangeNameLine compares the beginning of a line with this whole text, while the other keys
// are found anywhere in their line.
const char* const kRangeNameLine = "# DO NOT DELETE THIS LINE RangeName=";

} // namespace

bool ReadRangeNameLine(const std::string& line, std::string& name)
{
    // With position 0, rfind tests only the beginning of the line. `name` keeps its old value when
    // the test fails.
    if (line.rfind(kRangeNameLine, 0) != 0)
        return false;
    name = line.substr(std::char_traits<char>::length(kRangeNameLine));
    return true;
}

bool ReadRangeHeaderLine(const std::string& line, skeindata& skein, std::string& title)
{
    // The descriptive name is the user's own text: "Title=" in it is no key.
    std::string name;
    if (ReadRangeNameLine(line, name))
        return false;
    // The tests below do not exclude each other, and "Title=" also matches the "Short Title=" key
    // the writer uses. A key that is present but unreadable sets its default: "SkeinLengthmm=abc"
    // gives 8000, whatever the settings held before.
    auto has = [&line](const char* key) { return line.find(key) != std::string::npos; };
    const std::string value = headerValue(line);
    bool titled = false;
    if (has("Title=")) {
        title = value;
        titled = true;
    }
    if (has("CountIndividually="))
        skein.CountIndividually = platform::StrToIntDef(value, 0) != 0;
    if (has("SkeinLengthmm="))
        skein.SkeinLengthmm = platform::StrToIntDef(value, 8000);
    if (has("NumberOfStrandsInSkein="))
        skein.NumberOfStrandsInSkein = platform::StrToIntDef(value, 6);
    if (has("ThreadWidthmm="))
        skein.ThreadWidthmm = readReal(value, 0.4535714);
    if (has("CanBeBlended="))
        skein.CanBeBlended = platform::StrToIntDef(value, 1) != 0;
    if (has("SmallestFabricCount="))
        skein.SmallestFabricCount = platform::StrToIntDef(value, 56);
    if (has("DefaultDisplayStyle="))
        skein.DefaultDisplayStyle = platform::StrToIntDef(value, 2);
    if (has("SkeinName="))
        skein.SkeinName = value;
    if (has("StitchName="))
        skein.StitchName = value;
    if (has("FixedSize="))
        skein.FixedSize = platform::StrToIntDef(value, 0) != 0;
    if (has("StitchSize="))
        skein.StitchSize = readReal(value, 2.54);
    return titled;
}

DMCColourData ReadThreadLine(const std::string& line)
{
    // The reads below take the fields one after another, so their order is the file's column order
    // and must not change. The added comma closes the last field.
    FieldReader f(line + ",");
    DMCColourData t;
    t.Number = f.Text();
    t.Name = f.Text();
    t.Red = f.Component();
    t.Green = f.Component();
    t.Blue = f.Component();
    t.Dark = IsDarkColour(t.Red, t.Green, t.Blue);
    t.Colour = f.Integer(0);
    t.AnchorNumber = f.Text();
    const hsvvalues hsv = RGBToHSV(t.Red, t.Green, t.Blue);
    t.Hue = hsv.Hue;
    t.Saturation = hsv.Saturation;
    t.Value = hsv.Value;
    return t;
}

FlossRange ReadFlossRangeLines(const std::vector<std::string>& lines)
{
    FlossRange range;
    range.Threads.reserve(lines.size());
    for (const std::string& line : lines) {
        if (!line.empty() && line[0] == '#') {
            if (ReadRangeHeaderLine(line, range.Skein, range.Title))
                range.HasTitle = true;
            // Both readers see each "#" line, but the header reader turns the descriptive name's
            // line away. When a key occurs twice, the later line wins.
            ReadRangeNameLine(line, range.RangeName);
        } else {
            range.Threads.push_back(ReadThreadLine(line));
        }
    }
    return range;
}

std::string FlossRangeLine(const QString& line)
{
    if (!line.startsWith('#')) {
        // number,name,...: the number and the name are kept whole.
        const qsizetype first = line.indexOf(',');
        // Without a comma the whole line counts as the number.
        if (first < 0)
            return platform::StoredText(line);
        qsizetype second = line.indexOf(',', first + 1);
        if (second < 0)
            second = line.size();
        // The second comma stays with the remainder: in "310,Black,0,0,0" the commas are at 3 and
        // 9, so the number is "310", the name is the 5 letters from 4, and ",0,0,0" follows as
        // 1252 text.
        return platform::StoredText(line.left(first)) + "," +
               platform::StoredText(line.mid(first + 1, second - first - 1)) + platform::ToAnsi(line.mid(second));
    }
    // The short title, the descriptive name and the skein's names are the user's own texts.
    const qsizetype eq = line.indexOf('=');
    const bool named = line.contains(QLatin1String("Title=")) || line.contains(QLatin1String("SkeinName=")) ||
                       line.contains(QLatin1String("StitchName=")) || line.startsWith(QLatin1String(kRangeNameLine));
    if (!named || eq < 0)
        return platform::ToAnsi(line);
    return platform::ToAnsi(line.left(eq + 1)) + platform::StoredPath(platform::Utf8Path(line.mid(eq + 1)));
}

bool LoadFlossRangeFile(const QString& path, FlossRange& range, QString* problem)
{
    // A missing file returns before `problem` is written, so it keeps what the caller put in it.
    if (!platform::PathExists(path))
        return false;
    platform::TextLines text;
    try {
        text.LoadFromFile(path, text_bounds::FlossRange, FlossRangeLine);
    } catch (const platform::FileError& e) {
        if (problem)
            *problem = platform::ErrorText(e);
        return false;
    }
    range = ReadFlossRangeLines(text.Lines);
    return true;
}

std::string ThreadLine(const DMCColourData& t)
{
    // The fields are joined without quoting, so a number or name must hold no comma of its own. A
    // black thread without an Anchor equivalent gives "310,Black,0,0,0,0,Comment".
    return t.Number + "," + t.Name + "," + std::to_string(t.Red) + "," + std::to_string(t.Green) + "," +
           std::to_string(t.Blue) + "," + std::to_string(t.Colour) + "," +
           (t.AnchorNumber.empty() ? std::string("Comment") : t.AnchorNumber);
}

std::vector<std::string> FlossRangeFileLines(const std::string& shortTitle, const skeindata& skein,
                                             const std::vector<DMCColourData>& threads, const std::string& rangeName)
{
    std::vector<std::string> lines;
    const size_t first = shortTitle.find_first_not_of(' ');
    if (first != std::string::npos) {
        const size_t last = shortTitle.find_last_not_of(' ');
        lines.push_back("# " + shortTitle + " Colours");
        // The key's value is trimmed of spaces: " DMC " has first 1 and last 3, which gives "DMC".
        // The comment line above keeps the title as passed.
        lines.push_back(std::string(kKeyPrefix) + "Short Title=" + shortTitle.substr(first, last - first + 1));
    }
    if (rangeName.find_first_not_of(' ') != std::string::npos)
        lines.push_back(kRangeNameLine + rangeName);
    lines.push_back("# Colour Definitions for the Ostravellinor Cross Stitch Chart Creator Program");
    lines.push_back("# Data defining the skein behaviour");
    auto key = [&lines](const char* name, const std::string& value) {
        lines.push_back(std::string(kKeyPrefix) + name + "=" + value);
    };
    // These names must stay spelled as ReadRangeHeaderLine searches for them; a key it does not
    // find leaves the default standing.
    key("CountIndividually", boolText(skein.CountIndividually));
    key("SkeinLengthmm", std::to_string(skein.SkeinLengthmm));
    key("NumberOfStrandsInSkein", std::to_string(skein.NumberOfStrandsInSkein));
    key("ThreadWidthmm", platform::FloatToStrPoint(skein.ThreadWidthmm));
    key("CanBeBlended", boolText(skein.CanBeBlended));
    key("SmallestFabricCount", std::to_string(skein.SmallestFabricCount));
    key("DefaultDisplayStyle", std::to_string(skein.DefaultDisplayStyle));
    key("SkeinName", skein.SkeinName);
    key("StitchName", skein.StitchName);
    key("FixedSize", boolText(skein.FixedSize));
    key("StitchSize", platform::FloatToStrPoint(skein.StitchSize));
    lines.push_back("# File format as in the next line.");
    lines.push_back("# ColourNumber,Description,Red,Green,Blue,RGB Value,Comment (ignored)");
    for (const DMCColourData& t : threads)
        lines.push_back(ThreadLine(t));
    // Done last, over every line, because a line break inside a name would be read back as one
    // more thread and shift the positions of those after it.
    for (std::string& line : lines)
        line = OnOneLine(std::move(line));
    return lines;
}

bool AddShortTitleLine(const QString& path, const std::string& shortTitle)
{
    // A Unicode file's lines are held whole, so that writing it back in its
    // own encoding keeps every letter of its threads' names.
    platform::TextLines text;
    text.LoadWholeFromFile(path, text_bounds::FlossRange);
    std::string name;
    for (const std::string& line : text.Lines)
        if (!line.empty() && line[0] == '#' && line.find("Title=") != std::string::npos &&
            !ReadRangeNameLine(line, name))
            return false;
    // A 1252 file's lines are its bytes, and the title is stored as paths
    // are; a Unicode file takes the title in its letters.
    const std::string title =
        text.Encoding == platform::TextEncoding::Ansi ? shortTitle : platform::PathFromStored(shortTitle);
    text.Add(std::string(kKeyPrefix) + "Short Title=" + title);
    text.SaveToFile(path, text_bounds::FlossRange);
    return true;
}
