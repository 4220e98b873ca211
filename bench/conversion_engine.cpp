// Conversion of a 1000 x 1000 photograph-like picture to the DMC range and
// its blends, dithering on (Sierra 2-4a): at the dialog's default 11
// colour-space divisions (target: about 30 ms per megapixel) and at 100.
// The exact conversion: 255 divisions and Floyd-Steinberg on a 1000 x 1000
// picture of 10^6 distinct colours and on the photograph, single threads and
// blends, with its peak memory, after a first conversion that finds the
// range's grid (its time the counter "first ms"); and the nearest-thread
// search alone, once for each of the 10^6 colours, with the grid found before
// and afresh. Each conversion runs on the threads the engine chooses
// (".../0"), alone (".../1") and on 2, 4 and 8 threads. The targets
// (tools/compare_imagemagick.sh measures them beside ImageMagick's remap of
// the same picture in one run): the exact conversion a hundredth of the
// remap's time (best of five) and a fiftieth (median of five) while other
// work runs beside it, blends within three times single threads, and more
// threads never slower than fewer in the same run.
//
// The first exact conversion of the photograph in a session: with no grid
// kept (the range's grid found whole and kept) and with the grid the session
// before kept (read), against a later conversion (target: within twice a
// later one, with and without blends).
//
// The kept grids go to a temporary cache folder of the run's own.
//
// With "--picture FILE [--workers N] [--blends]" the program instead converts
// FILE exactly (255 divisions, Floyd-Steinberg) onto the 489 DMC threads (and
// their blends) once with no grid kept, once more as a new session would with
// the grid kept, then five times, and prints "first <ms> kept <ms> best <ms>
// median <ms> search <ns a stitch> workers <threads of each of the five>".
// With "--new-session FILE CACHE [--workers N] [--blends] [--read-ahead]" it
// converts FILE as a new process's first conversion with the grids kept in
// the folder CACHE (an absolute path), then five times more, and prints
// "kept <ms> later <ms> faults <first's> <later's>" (the later: the best of
// the five; with --read-ahead the grids are read before the first, as the
// program reads them while it waits for a picture, and "read ahead <ms>"
// follows;
// faults: the fresh pages each met, made at a fault each or several at
// once): the first conversion of a session as a user meets it, with a
// process's fresh memory (a profiler's run of it counts that road alone).
// A run on an empty folder finds the grids and keeps them there for the
// next.
#include "bench/BenchPictures.h"
#include "bench/BenchRange.h"
#include "bench/PeakMemory.h"
#include "conversion/ConversionEngine.h"
#include "conversion/ColourGrid.h"
#include "conversion/GridCache.h"
#include "conversion/ThreadMatcher.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <sys/resource.h>
#include <unordered_set>
#include <utility>

namespace {
// The photograph, 1000 x 1000, made once.
const platform::Bitmap& photograph()
{
    static const platform::Bitmap picture = benchpictures::Photograph(1000);
    return picture;
}

const platform::Bitmap& millionColours()
{
    static const platform::Bitmap picture = benchpictures::MillionColours();
    return picture;
}

void convert(benchmark::State& state)
{
    const benchrange::Range& range = benchrange::Dmc();
    ConversionInput in;
    in.Source = photograph();
    in.RequestedWidth = in.Source.Width();
    in.RequestedHeight = in.Source.Height();
    in.SelectionPolygon = {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}};
    in.Threads = range.Threads;
    in.Blends = range.Blends;
    in.BlendMode = true;
    in.Divisions = static_cast<int32_t>(state.range(0));
    in.Workers = static_cast<int32_t>(state.range(1));
    ConversionResult result;
    for (auto _ : state) {
        platform::Bitmap out;
        result = ConversionEngine::Convert(in, out);
        benchmark::DoNotOptimize(out);
    }
    state.counters["colours"] = result.ColourCount;
    state.counters["threads"] = static_cast<double>(range.Threads.size());
    state.counters["blends"] = static_cast<double>(range.Blends.size());
}
} // namespace

BENCHMARK(convert)->Args({11, 0})->Args({11, 1})->Args({100, 0})->Unit(benchmark::kMillisecond)->UseRealTime();

// The exact conversion's settings.
ConversionInput exactInput(const platform::Bitmap& picture, bool blends, int32_t workers)
{
    const benchrange::Range& range = benchrange::Dmc();
    ConversionInput in;
    in.Source = picture;
    in.RequestedWidth = in.Source.Width();
    in.RequestedHeight = in.Source.Height();
    in.SelectionPolygon = {{0, 0}, {in.Source.Width(), 0}, {in.Source.Width(), in.Source.Height()},
                           {0, in.Source.Height()}};
    in.Threads = range.Threads;
    in.Blends = range.Blends;
    in.BlendMode = blends;
    in.Divisions = 255;
    in.DitherMethod = 0;
    in.Workers = workers;
    return in;
}

// Whether a conversion with (true) or without blends ran before in this process.
bool convertedBefore(bool blends)
{
    static bool before[2] = {false, false};
    return std::exchange(before[blends ? 1 : 0], true);
}

// state.range(0): the 10^6-colour picture (0) or the photograph (1);
// state.range(1): blends on (1) or off (0); state.range(2): workers (0: the engine's choice).
void convertExact(benchmark::State& state)
{
    const ConversionInput in = exactInput(state.range(0) == 0 ? millionColours() : photograph(), state.range(1) != 0,
                                          static_cast<int32_t>(state.range(2)));
    ConversionResult result;
    double peak = 0;
    // The grid of the range and weights is found by the dialog's first
    // conversion and serves every later one: a first conversion finds it
    // before the runs (its time a counter of its own, once in the process).
    const bool found = convertedBefore(in.BlendMode);
    const auto start = std::chrono::steady_clock::now();
    {
        platform::Bitmap out;
        ConversionEngine::Convert(in, out);
    }
    const double first = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    for (auto _ : state) {
        benchmem::ResetPeak();
        platform::Bitmap out;
        result = ConversionEngine::Convert(in, out);
        benchmark::DoNotOptimize(out);
        peak = benchmem::PeakMB();
    }
    state.counters["colours"] = result.ColourCount;
    state.counters["peak MB"] = peak;
    if (!found)
        state.counters["first ms"] = first;
    state.SetLabel(std::string(state.range(0) == 0 ? "10^6 colours" : "photograph")
                   + (in.BlendMode ? ", blends" : ", single threads") + (in.Workers == 1 ? ", alone" : ""));
}

// A new session's first conversion: no grid shared yet; with none kept
// either (state.range(1) 0: the grid finds its cells as the searches reach
// them while the whole grid is found behind it and kept), with the one the
// session before kept (1), or with that one read ahead of the conversion as
// the program reads it while it waits for a picture (2: the reading not
// timed). state.range(0): blends on (1) or off (0). The
// counters: "best ms" the best first conversion of the runs, "later ms" the
// best of five later conversions of the same session, "kept after ms" the
// longest wait after a first conversion for the whole grid to be kept.
void firstConversion(benchmark::State& state)
{
    const bool kept = state.range(1) != 0, readAhead = state.range(1) == 2;
    const ConversionInput in = exactInput(photograph(), state.range(0) != 0, 0);
    auto convertOnce = [&in] {
        platform::Bitmap out;
        ConversionEngine::Convert(in, out);
        benchmark::DoNotOptimize(out);
    };
    ColourGrid::ForgetShared();
    convertOnce();   // the session before: the grid kept
    double best = 1e9, behind = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ColourGrid::ForgetShared();
        if (!kept)
            QDir(gridcache::Folder()).removeRecursively();
        if (readAhead)
            ConversionEngine::ReadKeptGrids(in);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        convertOnce();
        const auto end = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::milli>(end - start).count());
        if (!kept) {
            // The whole grid, found behind the conversion, kept.
            state.PauseTiming();
            ColourGrid::FinishKeeping();
            behind = std::max(behind, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - end).count());
            state.ResumeTiming();
        }
    }
    // A later conversion of the session, once the grid being kept is whole.
    ColourGrid::FinishKeeping();
    double later = 1e9;
    for (int run = 0; run < 5; ++run) {
        const auto start = std::chrono::steady_clock::now();
        convertOnce();
        later = std::min(later, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["best ms"] = best;
    state.counters["later ms"] = later;
    if (!kept)
        state.counters["kept after ms"] = behind;
    state.SetLabel(std::string(in.BlendMode ? "blends" : "single threads")
                   + (readAhead ? ", grid kept, read ahead" : kept ? ", grid kept" : ", no grid kept"));
}
BENCHMARK(firstConversion)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({0, 2})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({1, 2})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A search for every stitch, as the conversion's pass makes them: compiled
// for the processor's wide vector lanes where it has them, as the pass is.
int32_t nearest(const ColourGrid& grid, int32_t r, int32_t g, int32_t b)
{
    return grid.Nearest(r, g, b);
}
int32_t nearest(const ThreadMatcher& matcher, int32_t r, int32_t g, int32_t b)
{
    return matcher.Choose(r, g, b);
}
template <class Search>
int64_t searchRows(const Search& search, const platform::Bitmap& picture)
{
    int64_t sum = 0;
    for (int y = 0; y < picture.Height(); ++y) {
        const QRgb* row = picture.ScanLine(y);
        for (int x = 0; x < picture.Width(); ++x)
            sum += nearest(search, qRed(row[x]), qGreen(row[x]), qBlue(row[x]));
    }
    return sum;
}
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
template <class Search>
__attribute__((target("avx2"), flatten)) int64_t searchRowsWide(const Search& search, const platform::Bitmap& picture)
{
    return searchRows(search, picture);
}
#endif
template <class Search>
int64_t searchPicture(const Search& search, const platform::Bitmap& picture)
{
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
    if (__builtin_cpu_supports("avx2"))
        return searchRowsWide(search, picture);
#endif
    return searchRows(search, picture);
}

// state.range(0): blends on (1) or off (0); state.range(1): the grid found
// afresh for every run (1) or found already, as the dialog's later
// conversions find it (0).
void nearestThreads(benchmark::State& state)
{
    const platform::Bitmap& picture = millionColours();
    const bool blends = state.range(0) != 0, afresh = state.range(1) != 0;
    const benchrange::Range& range = benchrange::Dmc();
    std::vector<int32_t> red, green, blue;
    for (const DMCColourData& t : range.Threads) {
        red.push_back(t.Red);
        green.push_back(t.Green);
        blue.push_back(t.Blue);
    }
    if (blends)
        for (const TweedColourData& b : range.Blends) {
            red.push_back(b.Blend.Red);
            green.push_back(b.Blend.Green);
            blue.push_back(b.Blend.Blue);
        }
    // The default weights: 100 each, overall 100.
    const ColourGrid::Weights weights{100, 100, 100, 100};
    auto searchAll = [&picture](const ColourGrid& grid) { return searchPicture(grid, picture); };
    std::shared_ptr<const ColourGrid> found;
    if (!afresh)
        searchAll(*ColourGrid::Shared(red, green, blue, weights));   // found before the runs
    for (auto _ : state) {
        const std::shared_ptr<const ColourGrid> grid =
            afresh ? std::make_shared<const ColourGrid>(red, green, blue, weights) : ColourGrid::Shared(red, green, blue, weights);
        // As the conversion asks for it: a search for every stitch.
        benchmark::DoNotOptimize(searchAll(*grid));
        found = grid;
    }
    state.counters["grid MB"] = double(found->Bytes()) / (1 << 20);
    state.counters["ns/search"] = benchmark::Counter(double(state.iterations()) * picture.Width() * picture.Height(),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel(std::string("10^6 colours, ") + (blends ? "blends" : "single threads") + (afresh ? ", grid found afresh" : ""));
}

BENCHMARK(nearestThreads)->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1})->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK(convertExact)
    ->Args({0, 0, 0})
    ->Args({0, 0, 1})
    ->Args({0, 0, 2})
    ->Args({0, 0, 4})
    ->Args({0, 0, 8})
    ->Args({0, 1, 0})
    ->Args({0, 1, 1})
    ->Args({0, 1, 2})
    ->Args({0, 1, 4})
    ->Args({1, 0, 0})
    ->Args({1, 0, 1})
    ->Args({1, 1, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The exact conversion's settings for the picture file at `path`, read
// into `picture`; none (and a line on the errors) when it cannot be read.
std::optional<ConversionInput> pictureInput(const QString& path, int32_t workers, bool blends, platform::Bitmap& picture)
{
    picture.LoadFromFile(path);
    if (picture.Empty()) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return std::nullopt;
    }
    return exactInput(picture, blends, workers);
}

// The exact conversion of a picture file: once to find the grid, as the
// dialog's first conversion does, then five times; the first time, the best
// and the median of the five, and the search alone for every stitch of the
// picture in nanoseconds a stitch (the best of five).
int convertPictureFile(const QString& path, int32_t workers, bool blends)
{
    platform::Bitmap picture;
    const std::optional<ConversionInput> read = pictureInput(path, workers, blends, picture);
    if (!read)
        return 1;
    const ConversionInput& in = *read;
    std::string taken;   // the threads each timed conversion took, in order
    auto timed = [&in, &taken] {
        platform::Bitmap out;
        const auto start = std::chrono::steady_clock::now();
        const ConversionResult result = ConversionEngine::Convert(in, out);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        taken += (taken.empty() ? "" : ",") + std::to_string(result.Workers);
        return ms;
    };
    // A first session finds the grid and keeps it; the next reads it.
    QDir(gridcache::Folder()).removeRecursively();
    ColourGrid::ForgetShared();
    const double first = timed();
    ColourGrid::ForgetShared();
    const double kept = timed();
    std::vector<double> times;
    taken.clear();
    for (int run = 0; run < 5; ++run)
        times.push_back(timed());
    std::sort(times.begin(), times.end());
    // The search as the conversion makes it, on the picture's own colours.
    const ThreadMatcher matcher(in.Threads, blends ? in.Blends : std::span<const TweedColourData>(), ConversionWeights(), 1);
    std::vector<double> searches;
    for (int run = 0; run < 5; ++run) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(searchPicture(matcher, picture));
        searches.push_back(std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count()
                           / (double(picture.Width()) * picture.Height()));
    }
    std::sort(searches.begin(), searches.end());
    std::printf("first %.1f kept %.1f best %.1f median %.1f search %.1f workers %s\n", first, kept, times.front(),
                times[times.size() / 2], searches.front(), taken.c_str());
    return 0;
}

// A new process's first conversion with the grids kept in XDG_CACHE_HOME
// (the caller's folder), then five later ones; with `readAhead` the grids
// are read first as the program reads them while it waits for a picture.
int newSession(const QString& path, int32_t workers, bool blends, bool readAhead)
{
    platform::Bitmap picture;
    const std::optional<ConversionInput> read = pictureInput(path, workers, blends, picture);
    if (!read)
        return 1;
    const ConversionInput& in = *read;
    // The time of a conversion and the fresh pages it met.
    auto timed = [&in](long& faults) {
        platform::Bitmap out;
        rusage before{}, after{};
        getrusage(RUSAGE_SELF, &before);
        const auto start = std::chrono::steady_clock::now();
        ConversionEngine::Convert(in, out);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        getrusage(RUSAGE_SELF, &after);
        faults = after.ru_minflt + after.ru_majflt - before.ru_minflt - before.ru_majflt;
        return ms;
    };
    double ahead = 0;
    if (readAhead) {
        const auto start = std::chrono::steady_clock::now();
        ConversionEngine::ReadKeptGrids(in);
        ahead = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    long keptFaults = 0, laterFaults = 0;
    const double kept = timed(keptFaults);
    double later = 1e9;
    for (int run = 0; run < 5; ++run) {
        long faults = 0;
        const double ms = timed(faults);
        if (ms < later)
            later = ms, laterFaults = faults;
    }
    // Grids found here (none when the folder held them) are kept whole
    // before the process ends.
    ColourGrid::FinishKeeping();
    std::printf("kept %.1f later %.1f faults %ld %ld", kept, later, keptFaults, laterFaults);
    if (readAhead)
        std::printf(" read ahead %.1f", ahead);
    std::printf("\n");
    return 0;
}

// "--workers N", "--blends" and "--read-ahead" among the arguments from
// `from` on.
struct Options {
    int32_t Workers = 0;   // 0: the engine's choice
    bool Blends = false, ReadAhead = false;
};
Options conversionOptions(int argc, char** argv, int from)
{
    Options options;
    for (int i = from; i < argc; ++i) {
        if (std::string(argv[i]) == "--workers" && i + 1 < argc)
            options.Workers = std::atoi(argv[++i]);
        else if (std::string(argv[i]) == "--blends")
            options.Blends = true;
        else if (std::string(argv[i]) == "--read-ahead")
            options.ReadAhead = true;
    }
    return options;
}

int main(int argc, char** argv)
{
    if (argc >= 4 && std::string(argv[1]) == "--new-session") {
        qputenv("XDG_CACHE_HOME", argv[3]);
        const Options options = conversionOptions(argc, argv, 4);
        return newSession(QString::fromLocal8Bit(argv[2]), options.Workers, options.Blends, options.ReadAhead);
    }
    // The grids this run keeps go to a folder of its own, removed at its end.
    QTemporaryDir cache;
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    if (argc >= 3 && std::string(argv[1]) == "--picture") {
        const Options options = conversionOptions(argc, argv, 3);
        return convertPictureFile(QString::fromLocal8Bit(argv[2]), options.Workers, options.Blends);
    }
    std::unordered_set<QRgb> distinct;
    for (int y = 0; y < photograph().Height(); ++y)
        for (int x = 0; x < photograph().Width(); ++x)
            distinct.insert(photograph().ScanLine(y)[x]);
    std::printf("picture: %zu distinct colours; range: %zu threads, %zu blends\n", distinct.size(),
                benchrange::Dmc().Threads.size(), benchrange::Dmc().Blends.size());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
