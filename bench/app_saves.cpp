// Saving the largest picture a chart keeps whole: a 9700 x 9700 PNG opened at
// its full size, then Save Project File as a text project (".bs", with the
// chart picture beside it) and as a binary project (".bsb"), and the binary
// project opened again. Each road gives its time and the peak memory of the
// process while it runs, the pictures the window holds included (target: the
// saves cost little more than those pictures; all under 1 GB), and the size
// of the files written.
#include "bench/PeakMemory.h"
#include "bench/PngRows.h"
#include "bench/WindowBench.h"
#include "app/ResizeImage.h"
#include "app/StitchForm.h"
#include "platform/AppFolder.h"
#include "platform/Dialogs.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int Side = 9700;

using Folder = windowbench::AppFolder;

// A PNG of one grey, written a row at a time: a file of about 110 KB.
void WriteGreyPng(const QString& path)
{
    benchpictures::WritePngRows(path, Side, Side, PNG_COLOR_TYPE_GRAY, -1,
                                [](int, std::vector<png_byte>& row) { std::fill(row.begin(), row.end(), 0x80); });
}

// Keeps every picture at its full size, cancels the conversion, names the
// file given for every open and save dialog and answers OK to messages.
class Answers : public windowbench::FileAnswers {
public:
    int Messages = 0;

    int MessageBox(const QString&, const QString&, unsigned) override
    {
        ++Messages;
        return platform::IDOK;
    }
    int ShowModal(QDialog& dialog) override
    {
        return dynamic_cast<TResizeImageForm*>(&dialog) ? int(platform::mrNo) : int(platform::mrCancel);
    }
};

// Opens the PNG kept whole, then saves it as `extension` through Save Project
// File; with `reopen`, opens the saved binary project in a new window. The
// peak is that of the timed part, the picture already held included.
void SaveKeptWhole(benchmark::State& state, const char* extension, bool reopen)
{
    Folder folder;
    const QString png = folder.file("grey.png");
    WriteGreyPng(png);
    Answers answers;
    double peak = 0, held = 0, seconds = 0;
    qint64 fileSize = 0;
    for (auto _ : state) {
        const QString saved = folder.file(QString("grey") + extension);
        {
            TPlanForm form;
            form.SystemDialogues = true;
            answers.FileName = png;
            form.OpenChartImageItem->trigger();
            if (form.ChartPicture().Width() != Side) {
                state.SkipWithError("the picture was not kept whole");
                return;
            }
            held = benchmem::ResidentMB();
            answers.FileName = saved;
            benchmem::ResetPeak();
            const Clock::time_point start = Clock::now();
            form.SaveProjectFile1->trigger();
            seconds = std::chrono::duration<double>(Clock::now() - start).count();
            peak = benchmem::PeakMB();
            form.ChartModified = form.ProjectModified = false;
        }
        fileSize = 0;
        for (const QFileInfo& file : QDir(folder.dir.path()).entryInfoList({"grey.bs*", "grey.bmp"}, QDir::Files))
            fileSize += file.size();   // a text project's chart picture too
        if (reopen) {
            held = benchmem::ResidentMB();
            benchmem::ResetPeak();
            const Clock::time_point start = Clock::now();
            TPlanForm form;
            form.SystemDialogues = true;
            answers.FileName = saved;
            form.OpenProjectFileItem->trigger();
            seconds = std::chrono::duration<double>(Clock::now() - start).count();
            peak = benchmem::PeakMB();
            form.ChartModified = form.ProjectModified = false;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["peak MB"] = peak;
    state.counters["before MB"] = held;
    state.counters["file MB"] = double(fileSize) / (1 << 20);
}

void SaveText(benchmark::State& state)
{
    SaveKeptWhole(state, ".bs", false);
}
BENCHMARK(SaveText)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void SaveBinary(benchmark::State& state)
{
    SaveKeptWhole(state, ".bsb", false);
}
BENCHMARK(SaveBinary)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void ReopenBinary(benchmark::State& state)
{
    SaveKeptWhole(state, ".bsb", true);
}
BENCHMARK(ReopenBinary)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return windowbench::Run(argc, argv);
}
