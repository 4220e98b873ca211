#include "threads/ThreadCatalogue.h"
#include "threads/BlendFile.h"
#include "threads/FabricFile.h"
#include "threads/FlossRangeFile.h"
#include "platform/Ansi.h"
#include "platform/AppFolder.h"
#include "platform/Dialogs.h"
#include "platform/TextLines.h"
#include <QFileInfo>

namespace {

// A file that does not fit its range can fail on every line: the first few
// failures are shown in full, the rest once as a count.
constexpr int kShownLineFailures = 3;

bool loadLines(const QString& path, std::vector<std::string>& lines)
{
    if (!QFileInfo(path).isFile())
        return false;
    platform::TextLines text;
    try {
        text.LoadFromFile(path);
    } catch (const platform::FileError&) {
        return false;
    }
    lines = std::move(text.Lines);
    return true;
}

void reportMissing(const QString& text)
{
    platform::MessageBox(text, "Error", platform::MB_ICONERROR | platform::MB_OKCANCEL);
}

} // namespace

std::vector<std::string> ThreadCatalogue::SuppliedRangeFiles()
{
    return {platform::ToAnsi(platform::AppFile("DMCCottonFloss")),
            platform::ToAnsi(platform::AppFile("DMCMonochromeFloss")),
            platform::ToAnsi(platform::AppFile("AnchorFloss"))};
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
    return platform::AppFile("background.csv");
}

bool ThreadCatalogue::LoadThreadRange()
{
    Skein = skeindata();
    if (RangeFiles.empty())
        RangeFiles = SuppliedRangeFiles();
    if (CurrentRange < 0 || CurrentRange >= int32_t(RangeFiles.size()))
        CurrentRange = 0;
    const std::string base = RangeFiles[CurrentRange];

    const std::string rangePath = base + ".csv";
    FlossRange range;
    const bool found = LoadFlossRangeFile(platform::FromAnsi(rangePath), range);
    if (found) {
        Skein = range.Skein;
        if (range.HasTitle)
            RangeTitle = range.Title;
        // An entry that is overwritten keeps its key group number.
        for (size_t i = 0; i < range.Threads.size() && i < RangeThreads.size(); ++i)
            range.Threads[i].RefNumber = RangeThreads[i].RefNumber;
        RangeThreads = std::move(range.Threads);
    } else {
        reportMissing("Thread Colour List (" + platform::FromAnsi(rangePath) + ") not found in the application directory");
    }

    LoadFabricColours();
    LoadBlends(base + "Blend.csv");
    return found;
}

void ThreadCatalogue::LoadFabricColours()
{
    std::vector<std::string> lines;
    if (!loadLines(FabricFilePath(), lines)) {
        reportMissing("Background Fabric Colour List (background.csv) not found in the application directory");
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
    const QString qpath = platform::FromAnsi(path);
    if (!QFileInfo(qpath).isFile()) {
        reportMissing("List of Blending Colours (" + qpath + ") not found in the application directory");
        return;
    }
    std::vector<std::string> lines;
    if (!Skein.CanBeBlended || !loadLines(qpath, lines))
        return;
    BlendFileResult read = ReadBlendLines(lines, RangeThreads);
    RangeBlends = std::move(read.Blends);
    const int failures = int(read.Failures.size());
    for (int i = 0; i < failures && i < kShownLineFailures; ++i) {
        const BlendLineFailure& f = read.Failures[i];
        platform::MessageBox("i = " + QString::number(f.Index) + "\nLine = " + platform::FromAnsi(f.Line) +
                                 "\nText = " + platform::FromAnsi(f.Rest) + "\nFileName = " + qpath +
                                 "\nThreadFileNamePointer = " + QString::number(CurrentRange),
                             "Blend Error", platform::MB_OKCANCEL);
    }
    if (failures > kShownLineFailures)
        platform::MessageBox(QString::number(failures - kShownLineFailures) + " more lines of " + qpath +
                                 " could not be read: their blends were left out.",
                             "Blend Error", platform::MB_OKCANCEL);
}
