#include "editor/library/LibraryFiles.h"
#include "editor/library/LibraryLineReader.h"
#include "platform/Ansi.h"
#include "platform/PathText.h"
#include "platform/TextLines.h"
#include <QFileInfo>
#include <algorithm>

bool HasLibraryKeyword(const std::string& line, std::string_view lowerKeyword)
{
    if (line.size() < lowerKeyword.size())
        return false;
    return platform::AnsiLowerCase(line.substr(0, lowerKeyword.size())) == lowerKeyword;
}

namespace {

std::string LibraryLine(const QString& line)
{
    const std::string ansi = platform::ToAnsi(line);
    const qsizetype first = line.indexOf(',');
    const qsizetype second = first < 0 ? first : line.indexOf(',', first + 1);
    if (!HasLibraryKeyword(ansi, "sectiontitle") || second < 0)
        return ansi;
    QString title = line.mid(second + 1);
    if (title.startsWith(QChar(0xFEFF)))
        title.remove(0, 1);
    return platform::ToAnsi(line.left(second + 1)) + StoredSectionTitle(title);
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
    std::erase_if(lines, [](const std::string& line) { return !line.empty() && line[0] == '#'; });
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
        LibraryLineReader number(line.substr(first + 1, second - first));
        const int32_t n = number.Integer(0);
        const int64_t place = int64_t(offset) + n;
        if (n < 0 || place > LargestSectionNumber)
            continue;
        if (titles.size() <= size_t(place))
            titles.resize(size_t(place) + 1);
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
    for (size_t j = firstNew; j < titles.size(); ++j)
        while (std::find(old.begin(), old.end(), Comparable(titles[j])) != old.end())
            titles[j] += " (2)";
}

std::string CleanLibraryName(std::string_view text)
{
    std::string name;
    name.reserve(text.size());
    for (char c : text)
        if (c != ',' && c != '(' && c != ')')
            name += c;
    return name;
}

std::string StoredSectionTitle(const QString& title)
{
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
    const int64_t number = int64_t(read) + offset;
    return number > largest ? -1 : int32_t(number);
}

bool AdoptDialogSectionTitles(std::vector<std::string>& titles, const std::vector<std::string>& dialogTitles)
{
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
