// Photographs through the main window, with the time and the peak memory of
// each road:
// - opening a 12000 x 9000 JPEG photograph and answering "Yes, It Is OK" to
//   the large-picture question, up to the moment the conversion dialog shows
//   (target: well under 2 s and 1 GB);
// - the same for a 12000 x 12000 PNG of bands of flat colour (a file of a
//   few hundred KB), which is decoded row by row straight to the shrunk size
//   (target: the same as the photograph's);
// - opening a 1000 x 750 JPEG photograph and cancelling its conversion, up to
//   the finished chart of its raw colours (target: under 1 s), and the same
//   with a 1000 x 1000 picture of 10^6 colours, whose key then has 10^6
//   entries;
// - the used-thread key and the symbol strip of a 1000 x 1000 picture with
//   10^6 colours (target: the key under 200 ms; the strip costs what it
//   shows), and the whole window's part after the key's build: the key list
//   and the strip shown (target: under 0.5 s and 400 MB, the key itself
//   included).
// The photographs are smooth gradients with noise, made here and saved as JPEG.
#include "bench/BenchPictures.h"
#include "bench/PeakMemory.h"
#include "bench/PngRows.h"
#include "bench/WindowBench.h"
#include "app/KeySort.h"
#include "app/ResizeImage.h"
#include "app/StitchForm.h"
#include "app/UsedThreadKey.h"
#include "conversion/Processors.h"
#include "conversion/ThreadConversion.h"
#include "platform/AppFolder.h"
#include "platform/Dialogs.h"
#include "platform/JpegEighth.h"
#include "project/FilePreview.h"
#include "project/OpenImageDialogue.h"
#include "symbols/SymbolStrip.h"
#include "symbols/SymbolStripView.h"
#include <QDir>
#include <atomic>
#include <QFile>
#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPushButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from)
{
    return std::chrono::duration<double>(Clock::now() - from).count();
}

using Folder = windowbench::AppFolder;

// Answers every message with OK and every form through `modal` (Cancel when unset).
class Answers : public platform::UnattendedResponder {
public:
    Answers() { platform::SetDialogResponder(this); }
    ~Answers() override { platform::SetDialogResponder(nullptr); }
    std::function<int(QDialog&)> modal;
    int messages = 0;

    int MessageBox(const QString&, const QString&, unsigned) override
    {
        ++messages;
        return platform::IDOK;
    }
    int ShowModal(QDialog& dialog) override { return modal ? modal(dialog) : int(platform::mrCancel); }
};

// A smooth gradient in each channel plus noise, as a photograph has it, saved
// as a JPEG of good quality.
void WritePhotograph(const QString& path, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    uint32_t state = 2463534242u;
    auto noise = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return int(state % 29) - 14;
    };
    auto channel = [](double v) { return v < 0 ? 0 : (v > 255 ? 255 : int(v)); };
    const double sx = 1000.0 / width, sy = 1000.0 / height;
    for (int y = 0; y < height; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const double u = x * sx, v = y * sy;
            row[x] = qRgb(channel(128 + 110 * std::sin(u / 160.0 + v / 370.0) + noise()),
                          channel(120 + 100 * std::cos(v / 210.0 - u / 500.0) + noise()),
                          channel(110 + 90 * std::sin((u + v) / 260.0 + 1.3) + noise()));
        }
    }
    QImageWriter writer(path, "jpeg");
    writer.setQuality(90);
    if (!writer.write(image)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

// The folder of the pictures made here: a temporary one, or the folder
// BENCH_PICTURES names, where they are kept between runs and made only when
// missing (a profiler's run then spends nothing on making them).
QString PictureFolder()
{
    static QTemporaryDir temporary;
    const QByteArray kept = qgetenv("BENCH_PICTURES");
    return kept.isEmpty() ? temporary.path() : QString::fromLocal8Bit(kept);
}

// The photographs, made once per run.
const QString& Photograph(int width, int height)
{
    static std::map<std::pair<int, int>, QString> made;
    QString& path = made[{width, height}];
    if (path.isEmpty()) {
        path = QDir(PictureFolder()).filePath(QString("photograph %1x%2.jpg").arg(width).arg(height));
        if (!QFileInfo::exists(path))
            WritePhotograph(path, width, height);
    }
    return path;
}

// A picture of horizontal bands of flat colour saved as a PNG, written a row
// at a time, made once per run.
const QString& BandedPng(int width, int height)
{
    static const QString path = [&] {
        const QString p = QDir(PictureFolder()).filePath(QString("bands %1x%2.png").arg(width).arg(height));
        if (QFileInfo::exists(p))
            return p;
        benchpictures::WritePngRows(p, width, height, PNG_COLOR_TYPE_RGB, -1, [&](int y, std::vector<png_byte>& row) {
            const int band = y * 8 / height;
            for (int x = 0; x < width; ++x) {
                row[size_t(x) * 3] = png_byte(40 + band * 25);
                row[size_t(x) * 3 + 1] = png_byte(x < width / 2 ? 200 - band * 20 : 90);
                row[size_t(x) * 3 + 2] = png_byte(60 + band * 10);
            }
        });
        return p;
    }();
    return path;
}

// The conversion dialog as the user first sees it: its first conversion
// made, the dialog on the screen and painted.
void ShowConversionDialog(QDialog& dialog)
{
    dialog.show();
    QCoreApplication::sendPostedEvents();
    dialog.grab();
    dialog.hide();
}

// Opens the picture and answers "Yes, It Is OK" to the large-picture
// question: the time and peak memory up to the conversion dialog shown with
// its first conversion. With `whenShown`, "Yes" comes once the question
// shows the picture's preview, as a user answers after a look at it (the
// shrunk picture is decoded by then); else at once, as a user who knows the
// question answers it: the window's thread then takes part in the decoding
// still under way. The counter "yes ms" is the time from "Yes" to the
// conversion dialog shown, "best ms" from the choice of file, the best of
// the runs each.
// With `throughDialogue`, the file is chosen in the program's own open
// dialogue, Open is pressed once its preview's decoding is under way, and the
// time counts from Open; "to question ms" is then the time from Open to the
// question, and the previews decoded whole and stopped are counted.
void OpenLargePicture(benchmark::State& state, const QString& path, bool whenShown, bool throughDialogue = false)
{
    Folder folder;
    Answers answers;
    TPlanForm form;
    form.OpenChartImageFileName = path;
    form.SystemDialogues = false;
    double toQuestion = 0, peak = 0, fromYes = 1e9, shownIn = 1e9, best = 1e9;
    int width = 0, height = 0;
    // The open dialogue's previews of the photograph: begun, and decoded to
    // their end (not stopped once the file was opened).
    const auto previewsStarted = std::make_shared<std::atomic<int>>(0);
    const auto previewsDecoded = std::make_shared<std::atomic<int>>(0);
    const auto previewsStopped = std::make_shared<std::atomic<int>>(0);
    if (throughDialogue)
        SetPreviewDecodingWatch([previewsStarted, previewsDecoded, previewsStopped](const QString&, PreviewDecoding stage) {
            if (stage == PreviewDecoding::Starts)
                ++*previewsStarted;
            else if (stage == PreviewDecoding::Decoded)
                ++*previewsDecoded;
            else
                ++*previewsStopped;
        });
    for (auto _ : state) {
        const int startedBefore = previewsStarted->load();
        benchmem::ResetPeak();
        Clock::time_point start = Clock::now();
        Clock::time_point yes = start;
        double toConversion = 0;
        answers.modal = [&](QDialog& dialog) {
            if (auto* open = dynamic_cast<TOpenImageDialogueForm*>(&dialog)) {
                open->show();
                open->ApplyFilePath(path);   // chosen in the list: its preview begins
                // Open once the preview's decoding is under way, as a user
                // presses it while the preview is still blank.
                while (previewsStarted->load() == startedBefore)
                    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
                start = Clock::now();
                open->OpenButton->click();
                open->hide();
                return open->result();
            }
            if (auto* question = dynamic_cast<TResizeImageForm*>(&dialog)) {
                toQuestion = Seconds(start);
                while (whenShown && question->LoadedPicture->Picture.Empty())
                    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
                yes = Clock::now();
                return int(platform::mrYes);
            }
            if (toConversion == 0) {
                // The picture is shrunk and the conversion dialog shows it: the road ends here.
                const Clock::time_point showing = Clock::now();
                ShowConversionDialog(dialog);
                shownIn = std::min(shownIn, Seconds(showing));
                toConversion = Seconds(start);
                peak = benchmem::PeakMB();
            }
            return int(platform::mrCancel);
        };
        form.ChartModified = form.ProjectModified = false;   // nothing to save on the way
        if (throughDialogue)
            form.OpenChartImageClick();
        else
            form.OpenChartImage();
        const double yesToConversion = toConversion - std::chrono::duration<double>(yes - start).count();
        fromYes = std::min(fromYes, yesToConversion);
        best = std::min(best, toConversion);
        state.SetIterationTime(whenShown ? yesToConversion : toConversion);
        width = form.ChartPicture().Width();
        height = form.ChartPicture().Height();
    }
    if (throughDialogue) {
        // The last preview still decoding ends, stopped or not (a minute at most).
        const Clock::time_point waiting = Clock::now();
        while (previewsDecoded->load() + previewsStopped->load() < previewsStarted->load() && Seconds(waiting) < 60)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        SetPreviewDecodingWatch({});
        state.counters["previews decoded whole"] = previewsDecoded->load();
        state.counters["previews stopped"] = previewsStopped->load();
    }
    state.counters["to question ms"] = toQuestion * 1000;
    state.counters["yes ms"] = fromYes * 1000;
    state.counters["best ms"] = best * 1000;   // from the choice of file (or Open) to the dialog shown
    state.counters["show ms"] = shownIn * 1000;   // the conversion dialog's showing and painting alone
    state.counters["peak MB"] = peak;
    state.SetLabel(QString("shrunk to %1 x %2").arg(width).arg(height).toStdString() +
                   (whenShown ? ", \"Yes\" after the preview (time: from \"Yes\")" : ", \"Yes\" at once"));
}

// state.range(0): "Yes" at once (0) or once the preview shows (1).
void OpenLargePhotograph(benchmark::State& state)
{
    OpenLargePicture(state, Photograph(12000, 9000), state.range(0) != 0);
}
BENCHMARK(OpenLargePhotograph)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The same chosen in the program's own open dialogue: Open while the
// file's preview is still being read, "Yes" at once; the time from Open.
void OpenLargePhotographThroughDialogue(benchmark::State& state)
{
    OpenLargePicture(state, Photograph(12000, 9000), false, true);
}
BENCHMARK(OpenLargePhotographThroughDialogue)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void OpenLargePng(benchmark::State& state)
{
    const QString& path = BandedPng(12000, 12000);
    state.counters["file KB"] = double(QFileInfo(path).size()) / 1024;
    OpenLargePicture(state, path, state.range(0) != 0);
}
BENCHMARK(OpenLargePng)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The floor of the photograph's road: its decoding straight to the shrunk
// size alone (every byte of its data is still read and unpacked), over the
// processors free at the time as the program decodes it; with
// ShrunkPhotographDecodeOn/N, on N threads whatever the load.
void ShrunkPhotographDecode(benchmark::State& state)
{
    const QString& path = Photograph(12000, 9000);
    platform::SetPictureDecodingThreads(conversion::FreeProcessors);
    state.counters["threads"] = platform::PictureDecodingThreads();
    for (auto _ : state) {
        platform::Bitmap picture;
        picture.LoadFromFile(path, 0xFFFFFF, QSize(1000, 750));
        benchmark::DoNotOptimize(picture);
    }
    state.counters["file MB"] = double(QFileInfo(path).size()) / (1 << 20);
}
BENCHMARK(ShrunkPhotographDecode)->Unit(benchmark::kMillisecond)->Iterations(5);

void ShrunkPhotographDecodeOn(benchmark::State& state)
{
    const QString& path = Photograph(12000, 9000);
    const int threads = int(state.range(0));
    platform::SetPictureDecodingThreads([threads] { return threads; });
    for (auto _ : state) {
        platform::Bitmap picture;
        picture.LoadFromFile(path, 0xFFFFFF, QSize(1000, 750));
        benchmark::DoNotOptimize(picture);
    }
    platform::SetPictureDecodingThreads(conversion::FreeProcessors);
}
BENCHMARK(ShrunkPhotographDecodeOn)->Arg(1)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(5);

// The 10^6-colour picture, saved once per run.
const QString& MillionColoursFile()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath("million colours.png");
        benchpictures::MillionColours().Image().save(file);
        return file;
    }();
    return path;
}

// A 4096 x 4096 PNG holding every colour value once, saved once per run.
const QString& EveryColourFile()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath("every colour.png");
        QImage image(4096, 4096, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                row[x] = 0xFF000000u | uint32_t(y * 4096 + x);
        }
        image.save(file);
        return file;
    }();
    return path;
}

// state.range(0): the 1000 x 750 photograph (0), the 10^6-colour picture (1),
// or the picture of every colour kept at its full size (2), its colours merged
// to what the budget holds.
void CancelConversion(benchmark::State& state)
{
    const QString& path = state.range(0) == 0   ? Photograph(1000, 750)
                          : state.range(0) == 1 ? MillionColoursFile()
                                                : EveryColourFile();
    Folder folder;
    Answers answers;
    double peak = 0, entries = 0;
    for (auto _ : state) {
        // A new window each time, as the user's first opening of the photograph.
        state.PauseTiming();
        auto form = std::make_unique<TPlanForm>();
        form->OpenChartImageFileName = path;
        benchmem::ResetPeak();
        state.ResumeTiming();
        form->OpenChartImage();
        form->grab();   // the window painted, the key list with it
        state.PauseTiming();
        peak = benchmem::PeakMB();
        entries = double(form->UsedThreads.size());
        form.reset();
        state.ResumeTiming();
    }
    state.counters["peak MB"] = peak;
    state.counters["key entries"] = entries;
}
BENCHMARK(CancelConversion)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);

// The key as the refresh chain builds it from a picture of unknown colours:
// tally, solid key, order, fabric to the front, numbers.
void KeyOfMillionColours(benchmark::State& state)
{
    const platform::Bitmap picture = benchpictures::MillionColours();
    const std::vector<DMCColourData> threads;
    const std::vector<DMCColourData> fabrics;
    std::vector<DMCColourData> key;
    std::vector<BlendXRef> xref;
    std::vector<BackStitchData> backStitches;
    double peak = 0;
    for (auto _ : state) {
        benchmem::ResetPeak();
        key.clear();
        const std::vector<ColourTally> tally = TallyColoursByColumn(picture);
        BuildSolidKey(tally, threads, false, DMCColourData(), key);
        SortUsedThreads(key, xref, backStitches, KeySortContext());
        MoveFabricToFront(key, xref, false, false, 0xFFFFFF, false, fabrics);
        NumberKeyEntries(key);
        peak = benchmem::PeakMB();
    }
    state.counters["peak MB"] = peak;
    state.counters["key entries"] = double(key.size());
}
BENCHMARK(KeyOfMillionColours)->Unit(benchmark::kMillisecond);

// The main window's part once the key is built: the key list, the symbol
// strip (its warning answered) and the strip shown on the screen.
void KeyListAndStripOfMillionColours(benchmark::State& state)
{
    Folder folder;
    Answers answers;
    const platform::Bitmap picture = benchpictures::MillionColours();
    std::vector<DMCColourData> key;
    for (const ColourTally& t : TallyColoursByColumn(picture)) {
        DMCColourData entry;
        entry.Colour = t.Colour;
        entry.Count = t.Count;
        key.push_back(entry);
    }
    double peak = 0;
    for (auto _ : state) {
        // A new window each time: one that shows this key already lists it.
        state.PauseTiming();
        auto form = std::make_unique<TPlanForm>();
        form->ChartPicture() = picture;
        form->UsedThreads = key;
        form->resize(1200, 800);
        benchmem::ResetPeak();
        state.ResumeTiming();
        form->AfterCountsChanged();
        form->grab();   // the window painted, the strip's visible cells with it
        state.PauseTiming();
        peak = benchmem::PeakMB();
        form.reset();
        state.ResumeTiming();
    }
    state.counters["peak MB"] = peak;
    state.counters["key entries"] = double(key.size());
}
// The strip's redraw from the main window (its cell size, the warning
// answered, the page layout that follows it) and its painting on the screen.
void StripOfMillionColours(benchmark::State& state)
{
    Folder folder;
    Answers answers;
    TPlanForm form;
    form.ChartPicture() = benchpictures::MillionColours();
    for (const ColourTally& t : TallyColoursByColumn(form.ChartPicture())) {
        DMCColourData entry;
        entry.Colour = t.Colour;
        entry.Count = t.Count;
        form.UsedThreads.push_back(entry);
    }
    double peak = 0;
    for (auto _ : state) {
        benchmem::ResetPeak();
        form.AfterKeyChanged();
        form.SymbolStrip->viewport()->grab();
        peak = benchmem::PeakMB();
    }
    state.counters["peak MB"] = peak;
    state.counters["strip width"] = double(form.SymbolStrip->Cells().Width());
}
BENCHMARK(StripOfMillionColours)->Unit(benchmark::kMillisecond);

BENCHMARK(KeyListAndStripOfMillionColours)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return windowbench::Run(argc, argv, [] {
        std::printf("resident before the photographs are made: %.0f MB\n", benchmem::ResidentMB());
    });
}
