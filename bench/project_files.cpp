// The project files on a 1000 x 1000 chart: a flood fill over the whole
// chart as one text project line (a million stitches) written and read back,
// and a binary project with a chart, an editor base picture and a
// high-resolution picture written and read back.
#include "project/BinaryProjectReader.h"
#include "project/BinaryProjectWriter.h"
#include "project/EditorLines.h"
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int Side = 1000;

EditorLists FloodFillOverTheChart()
{
    EditorLists lists;
    floodfillitem fill;
    fill.ItemNumber = 1;
    fill.FillColour = 0x123456;
    fill.Points.reserve(size_t(Side) * Side);
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x)
            fill.Points.emplace_back(x, y);
    lists.FloodFillList.push_back(std::move(fill));
    return lists;
}

void BM_TextFloodFillLine(benchmark::State& state)
{
    const EditorLists lists = FloodFillOverTheChart();
    for (auto _ : state) {
        std::vector<std::string> lines;
        AppendEditorObjectLines(lists, lines);
        EditorLists back;
        std::string base;
        ReadEditorLine(lines[0] + ",", back, base);
        benchmark::DoNotOptimize(back.FloodFillList[0].Points.size());
    }
}
BENCHMARK(BM_TextFloodFillLine)->Unit(benchmark::kMillisecond);

void BM_BinaryProject(benchmark::State& state)
{
    QTemporaryDir dir;
    BinaryProject p;
    p.ChartPicture = platform::Bitmap(Side, Side);
    p.EditorBaseImage = platform::Bitmap(Side, Side);
    p.HighResPicture = platform::Bitmap(2 * Side, 2 * Side);
    const QString path = dir.filePath("chart.bsb");
    for (auto _ : state) {
        WriteBinaryProjectFile(path, p);
        BinaryProject back;
        std::string problem;
        benchmark::DoNotOptimize(ReadBinaryProjectFile(path, back, problem));
    }
}
BENCHMARK(BM_BinaryProject)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
