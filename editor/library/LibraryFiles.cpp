/*
 * Reads and writes the comma-separated text of the library files and holds the rules for their
 * section titles and entry names. ReadLibraryFile delivers the raw lines; the functions that drop
 * comments, take removed entries and take section titles then each shorten that list, leaving the
 * remaining lines in order. Titles and names are kept in a stored form, which is turned back into
 * Unicode text for showing and comparing. NameEmptySections belongs after TakeSectionTitles, which
 * can leave gaps in the numbering.
 */
#include "editor/library/LibraryFiles.h"
#include "editor/library/LibraryLineReader.h"
#include "platform/Ansi.h"
#include "platform/AppFolder.h"
#include "platform/InputFile.h"
#include "platform/PathText.h"
#include "platform/TextLines.h"
#include <QFileInfo>
#include <algorithm>

// Compares the beginning of the line only, ignoring case, so "block" matches "Block,3" and also
// any longer word that starts with it. The keyword must be given in lower case, since only the
// line is lowered.
bool HasLibraryKeyword(const std::string& line, std::string_view lowerKeyword)
{
    if (line.size() < lowerKeyword.size())
        return false;
    return platform::AnsiLowerCase(line.substr(0, lowerKeyword.size())) == lowerKeyword;
}

namespace {

// Where the field after the line's `commas`th comma begins; -1 when the line has fewer.
qsizetype fieldAfter(const QString& line, int commas)
{
    // Starting at -1 makes the first search begin at 0. For "SectionTitle,2,Flowers" and two
    // commas the result is 15, the position of the F.
    qsizetype at = -1;
    for (int i = 0; i < commas; ++i)
        if ((at = line.indexOf(',', at + 1)) < 0)
            return -1;
    return at + 1;
}

// A title or name the program stored after the byte-order mark begins with
// the mark's character once a text editor has saved the file as Unicode.
QString withoutMark(QString text)
{
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

// A line of a Unicode library file: 1252 text, but for a section's title and
// a block's or stitch's name, which are kept whole.
std::string LibraryLine(const QString& line)
{
    const std::string ansi = platform::ToAnsi(line);
    if (HasLibraryKeyword(ansi, "sectiontitle")) {
        // The cut is made in the Unicode line, so the title reaches StoredSectionTitle before any
        // conversion to 1252. It runs to the end of the line, and commas in it are kept.
        const qsizetype title = fieldAfter(line, 2);
        return title < 0 ? ansi : platform::ToAnsi(line.left(title)) + StoredSectionTitle(withoutMark(line.mid(title)));
    }
    if (HasLibraryKeyword(ansi, "block") || HasLibraryKeyword(ansi, "stitch")) {
        const qsizetype name = fieldAfter(line, 3);
        if (name < 0)
            return ansi;
        // Unlike a title, a name ends at the next comma. Without one it takes the rest of the
        // line, and the part after it is empty.
        const qsizetype end = line.indexOf(',', name);
        const QString rest = end < 0 ? QString() : line.mid(end);
        return platform::ToAnsi(line.left(name)) + StoredEntryName(withoutMark(line.mid(name, end < 0 ? -1 : end - name))) +
               platform::ToAnsi(rest);
    }
    return ansi;
}

} // namespace

std::vector<std::string> ReadLibraryFile(const QString& path)
{
    platform::TextLines file;
    file.LoadFromFile(path, platform::AnyTextFile, LibraryLine);
    return std::move(file.Lines);
}

void DropCommentLines(std::vector<std::string>& lines)
{
    // Only a # in the first column marks a comment; a line with a blank before it stays.
    std::erase_if(lines, [](const std::string& line) { return !line.empty() && line[0] == '#'; });
}

std::vector<std::string> TakeRemovedShippedEntries(std::vector<std::string>& lines)
{
    std::vector<std::string> removed;
    // The text after the mark is copied out while the line is still whole, since erase_if removes
    // it afterwards.
    std::erase_if(lines, [&removed](const std::string& line) {
        if (!line.starts_with(RemovedShippedEntryMark))
            return false;
        removed.push_back(line.substr(RemovedShippedEntryMark.size()));
        return true;
    });
    return removed;
}

void TakeSectionTitles(std::vector<std::string>& lines, std::vector<std::string>& titles, int32_t offset)
{
    std::vector<std::string> rest;
    rest.reserve(lines.size());
    for (std::string& line : lines) {
        if (!HasLibraryKeyword(line, "sectiontitle")) {
            rest.push_back(std::move(line));
            continue;
        }
        const size_t first = line.find(',');
        const size_t second = first == std::string::npos ? first : line.find(',', first + 1);
        if (second == std::string::npos)
            continue;   // no title follows the number
        // The piece handed over includes the closing comma, as in "2,".
        LibraryLineReader number(line.substr(first + 1, second - first));
        const int32_t n = number.Integer(0);
        // Added in 64 bits, so a huge number in the file cannot overflow. With offset 5, number 2
        // goes to place 7 and the list grows to 8 titles, any skipped places being empty. The sign
        // test looks at n itself, because -1 would otherwise land on place 4, a title already
        // there.
        const int64_t place = int64_t(offset) + n;
        if (n < 0 || place > LargestSectionNumber)
            continue;
        if (titles.size() <= size_t(place))
            titles.resize(size_t(place) + 1);
        // When a number occurs twice, the later title wins.
        titles[size_t(place)] = line.substr(second + 1);
    }
    lines = std::move(rest);
}

void NameEmptySections(std::vector<std::string>& titles)
{
    for (size_t i = 0; i < titles.size(); ++i)
        if (titles[i].empty())
            titles[i] = "Library Category " + std::to_string(i);
}

namespace {

// Two titles count as equal when they differ only in case or in blanks and control characters at
// either end. The result serves comparison only; the stored title keeps its form.
QString Comparable(const std::string& title)
{
    QString shown = SectionTitleText(title);
    qsizetype begin = 0, end = shown.size();
    while (begin < end && shown.at(begin).unicode() <= ' ')
        ++begin;
    while (end > begin && shown.at(end - 1).unicode() <= ' ')
        --end;
    return shown.mid(begin, end - begin).toLower();
}

} // namespace

void RenameClashingSections(std::vector<std::string>& titles, size_t firstNew)
{
    firstNew = std::min(firstNew, titles.size());
    std::vector<QString> old;
    old.reserve(firstNew);
    for (size_t i = 0; i < firstNew; ++i)
        old.push_back(Comparable(titles[i]));
    // New titles are checked against the old ones, not against each other. If "Flowers" and
    // "Flowers (2)" exist, a new "flowers" ends as "flowers (2) (2)". The loop ends because the
    // title grows with every pass and the old list is finite.
    for (size_t j = firstNew; j < titles.size(); ++j)
        while (std::find(old.begin(), old.end(), Comparable(titles[j])) != old.end())
            titles[j] += " (2)";
}

std::string CleanLibraryName(std::string_view text)
{
    std::string name;
    name.reserve(text.size());
    // A comma would end the name's field early. "Rose (red), big" becomes "Rose red big".
    for (char c : text)
        if (c != ',' && c != '(' && c != ')')
            name += c;
    return name;
}

std::string StoredSectionTitle(const QString& title)
{
    // Uses the stored form of file paths, which SectionTitleText reverses; entry names share it.
    return platform::StoredPath(platform::Utf8Path(title));
}

std::string StoredEntryName(const QString& name)
{
    return StoredSectionTitle(name);
}

QString EntryNameText(const std::string& stored)
{
    return SectionTitleText(stored);
}

QString SectionTitleText(const std::string& stored)
{
    return platform::QPath(platform::PathFromStored(stored));
}

std::string ExportSectionTitle(const QString& path)
{
    // Only the last extension is dropped: "roses.v2.csv" gives "roses.v2".
    return StoredSectionTitle(QFileInfo(path).completeBaseName());
}

std::string SectionTitleLine(size_t number, const std::string& title)
{
    return "SectionTitle," + std::to_string(number) + "," + title;
}

int32_t ImportedNumber(int32_t read, int32_t offset, int32_t largest)
{
    if (read < 0)
        return -1;
    // The sum is formed in 64 bits and checked before it is narrowed. With offset 100 and largest
    // 102, a read 2 gives 102, while 4 gives -1.
    const int64_t number = int64_t(read) + offset;
    return number > largest ? -1 : int32_t(number);
}

bool AdoptDialogSectionTitles(std::vector<std::string>& titles, const std::vector<std::string>& dialogTitles)
{
    // Only the number of titles is compared. With equal counts the titles stay as they are and the
    // result is false.
    if (dialogTitles.size() == titles.size())
        return false;
    titles.clear();
    for (const std::string& title : dialogTitles) {
        std::string kept;
        for (char c : title)
            if (c != ',')
                kept += c;
        titles.push_back(std::move(kept));
    }
    return true;
}

QString LibraryFilePath(const QString& fileName)
{
    const QStringList layers = platform::DataFileLayers(fileName);
    // The first layer is the one used; without any layer the path beside the program is returned,
    // whether or not a file exists there.
    return layers.isEmpty() ? platform::AppFile(fileName) : layers.front();
}

QStringList LibraryLayers(const QString& fileName)
{
    return platform::DataFileLayers(fileName);
}

QString ShippedLibraryFile(const QString& fileName)
{
    const QString shipped = platform::AppFile(fileName);
    // An empty string tells the caller that no such file exists.
    return platform::PathExists(shipped) ? shipped : QString();
}

bool LibrarySavedOverShipped()
{
    return platform::RunsInstalled();
}

QString LibrarySaveFile(const QString& fileName)
{
    return platform::UserAdditionsFile(fileName);
}

void WriteLibraryLines(const QString& path, std::span<const char* const> header, std::vector<std::string> lines)
{
    platform::TextLines file;
    for (const char* line : header)
        file.Add(line);
    for (std::string& line : lines)
        file.Add(std::move(line));
    file.SaveToFile(path);
}
