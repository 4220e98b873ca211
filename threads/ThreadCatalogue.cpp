#include "threads/ThreadCatalogue.h"
#include "common/FileBounds.h"
#include "platform/Ansi.h"
#include "platform/AppFolder.h"
#include "platform/Dialogs.h"
#include "platform/FileNameRules.h"
#include "platform/InputFile.h"
#include "platform/PathText.h"
#include "platform/SaveName.h"
#include "platform/TextLines.h"
#include "threads/BlendFile.h"
#include "threads/FabricFile.h"
#include "threads/FlossRangeFile.h"
#include "threads/RangeRegistry.h"
#include "platform/ErrorText.h"
#include <unordered_set>

namespace {

// A file that exists but is refused (unreadable, or larger than any of its
// kind the program writes) is reported with the reason; false then. A line
// of a Unicode file is held as `held` makes it.
bool loadLines(const QString& path, const platform::TextBound& bound, std::vector<std::string>& lines,
               platform::TextLines::UnicodeLine held = platform::ToAnsi)
{
    platform::TextLines text;
    try {
        text.LoadFromFile(path, bound, held);
    } catch (const platform::FileError& e) {
        platform::MessageBox(platform::ErrorText(e), "Error", platform::MB_ICONERROR | platform::MB_OKCANCEL);
        return false;
    }
    lines = std::move(text.Lines);
    return true;
}

void reportMissing(const QString& text)
{
    platform::MessageBox(text, "Error", platform::MB_ICONERROR | platform::MB_OKCANCEL);
}

// Why a range file was not read: the reader's reason for a file that is there.
QString rangeProblem(const std::string& rangePath, const QString& problem)
{
    if (!problem.isEmpty())
        return problem;
    return "Thread Colour List (" + platform::ShownName(platform::QPath(rangePath)) +
           ") not found in the application directory";
}

// A line as a message shows it: a long one cut short.
QString shownLine(const std::string& line)
{
    constexpr std::size_t longest = 120;
    return line.size() <= longest ? platform::FromAnsi(line)
                                  : platform::FromAnsi(line.substr(0, longest)) + QChar(0x2026);
}

} // namespace

std::vector<std::string> ThreadCatalogue::SuppliedRangeFiles()
{
    return {platform::Utf8Path(platform::AppFile("DMCCottonFloss")),
            platform::Utf8Path(platform::AppFile("DMCMonochromeFloss")),
            platform::Utf8Path(platform::AppFile("AnchorFloss"))};
}

DMCColourData ThreadCatalogue::WhiteFabric()
{
    DMCColourData white;
    white.Colour = 0xFFFFFF;
    white.Red = white.Green = white.Blue = 255;
    white.Dark = false;
    return white;
}

QString ThreadCatalogue::FabricFilePath()
{
    const QStringList layers = platform::DataFileLayers("background.csv");
    return layers.isEmpty() ? platform::AppFile("background.csv") : layers.front();
}

QString ThreadCatalogue::FabricFileForChanges()
{
    return platform::UserAdditionsFile("background.csv");
}

bool ThreadCatalogue::ReadFabricFileLines(std::vector<std::string>& lines)
{
    lines.clear();
    const QStringList layers = platform::DataFileLayers("background.csv");
    std::unordered_set<std::string> shipped;
    for (qsizetype i = 0; i < layers.size(); ++i) {
        platform::TextLines text;
        // The fabric file has the range file's layout: its names are kept whole.
        text.LoadFromFile(layers[i], text_bounds::FabricColours, FlossRangeLine);
        for (std::string& line : text.Lines) {
            // A user's file that an earlier version made as a whole copy of
            // the shipped one holds the shipped lines too: each is read once.
            if (i == 0 && layers.size() > 1)
                shipped.insert(line);
            else if (i > 0 && shipped.count(line))
                continue;
            lines.push_back(std::move(line));
        }
    }
    return !layers.isEmpty();
}

bool ThreadCatalogue::LoadThreadRange()
{
    Skein = skeindata();
    if (RangeFiles.empty())
        RangeFiles = SuppliedRangeFiles();
    if (CurrentRange < 0 || CurrentRange >= int32_t(RangeFiles.size()))
        CurrentRange = 0;
    // A range registered or named by a project in another letter case than
    // its file has is found where it is the only such file.
    const std::string base = FoundRangePath(RangeFiles[CurrentRange]);

    const std::string rangePath = base + ".csv";
    FlossRange range;
    QString problem;
    const bool found = LoadFlossRangeFile(platform::QPath(rangePath), range, &problem);
    if (found) {
        Skein = range.Skein;
        if (range.HasTitle)
            RangeTitle = platform::QPath(platform::PathFromStored(range.Title));
        // An entry that is overwritten keeps its key group number.
        for (size_t i = 0; i < range.Threads.size() && i < RangeThreads.size(); ++i)
            range.Threads[i].RefNumber = RangeThreads[i].RefNumber;
        RangeThreads = std::move(range.Threads);
    } else {
        reportMissing(rangeProblem(rangePath, problem));
    }

    LoadFabricColours();
    LoadBlends(platform::FoundPath(base + "Blend.csv"));
    return found;
}

bool ThreadCatalogue::RangeReadable(int32_t index)
{
    if (RangeFiles.empty())
        RangeFiles = SuppliedRangeFiles();
    if (index < 0 || index >= int32_t(RangeFiles.size()))
        return false;
    const std::string rangePath = FoundRangePath(RangeFiles[size_t(index)]) + ".csv";
    FlossRange range;
    QString problem;
    if (LoadFlossRangeFile(platform::QPath(rangePath), range, &problem))
        return true;
    reportMissing(rangeProblem(rangePath, problem));
    return false;
}

void ThreadCatalogue::LoadFabricColours()
{
    std::vector<std::string> lines;
    try {
        if (!ReadFabricFileLines(lines)) {
            reportMissing("Background Fabric Colour List (background.csv) not found in the application directory");
            return;
        }
    } catch (const platform::FileError& e) {
        platform::MessageBox(platform::ErrorText(e), "Error", platform::MB_ICONERROR | platform::MB_OKCANCEL);
        return;
    }
    FabricColours = ReadFabricLines(lines, RangeThreads);
}

void ThreadCatalogue::SelectFirstFabric()
{
    SelectedFabric = FabricColours.empty() ? WhiteFabric() : FabricColours.front();
}

void ThreadCatalogue::LoadBlends(const std::string& path)
{
    RangeBlends.clear();
    const QString qpath = platform::QPath(path);
    if (!platform::PathExists(qpath)) {
        reportMissing("List of Blending Colours (" + platform::ShownName(qpath) + ") not found in the application directory");
        return;
    }
    std::vector<std::string> lines;
    // A UTF-8 blend file's numbers and names are kept whole, as the range's are.
    if (!Skein.CanBeBlended || !loadLines(qpath, text_bounds::Blends, lines, FlossRangeLine))
        return;
    BlendFileResult read = ReadBlendLines(lines, RangeThreads);
    RangeBlends = std::move(read.Blends);
    for (const BlendLineFailure& f : read.Failures)
        platform::MessageBox(QString("Blend %1 of the blend file %2 was left out: %3.\n\nIts line: %4")
                                 .arg(f.Index + 1)
                                 .arg(platform::ShownName(qpath), platform::FromAnsi(f.Reason), shownLine(f.Line)),
                             "Blend Error", platform::MB_OKCANCEL);
    if (const int more = read.FailureCount - int(read.Failures.size()); more > 0)
        platform::MessageBox(more == 1 ? "1 more line of " + platform::ShownName(qpath) + " could not be read: its blend was left out."
                                       : QString::number(more) + " more lines of " + platform::ShownName(qpath) +
                                             " could not be read: their blends were left out.",
                             "Blend Error", platform::MB_OKCANCEL);
}
