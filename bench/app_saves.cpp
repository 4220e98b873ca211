// Saving the largest picture a chart keeps whole: a 9700 x 9700 PNG opened at
// its full size, then Save Project File as a text project (".bs", with the
// chart picture beside it) and as a binary project (".bsb"), and the binary
// project opened again. Each road gives its time and the peak memory of the
// process while it runs, the pictures the window holds included (target: the
// saves cost little more than those pictures; all under 1 GB), and the size
// of the files written.
#include "bench/PeakMemory.h"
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
#include <png.h>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int Side = 9700;

using Folder = windowbench::AppFolder;

// A PNG of one grey, written a row at a time: a file of about 110 KB.
void WriteGreyPng(const QString& path)
{
    FILE* file = std::fopen(QFile::encodeName(path).constData(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (!file || !png || !info || setjmp(png_jmpbuf(png))) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, Side, Side, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(size_t(Side), 0x80);
    for (int y = 0; y < Side; ++y)
        png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

// Keeps every picture at its full size, cancels the conversion, names the
// file given for every open and save dialog and answers OK to messages.
class Answers : public platform::UnattendedResponder {
public:
    Answers() { platform::SetDialogResponder(this); }
    ~Answers() override { platform::SetDialogResponder(nullptr); }
    QString FileName;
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
    bool OpenFile(platform::FileDialogOptions&, QString& fileName) override
    {
        fileName = FileName;
        return true;
    }
    bool ChooseSaveFile(platform::FileDialogOptions&, QString& fileName, QString&) override
    {
        fileName = FileName;
        return true;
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
