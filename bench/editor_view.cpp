// The image editor's view and stitch generation on a 1000 x 1000 chart:
// redrawing the view at a typical zoom, and the stitches of a large filled
// ellipse and of a text object.
#include "bench/BenchMain.h"
#include "editor/view/ImageEditor.h"
#include "platform/AppFolder.h"
#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// The folder is declared before the editor, so it is destroyed after it and the directory outlives
// the form that uses it.
struct Chart {
    QTemporaryDir folder;
    std::unique_ptr<TImageEditorForm> editor;

    Chart()
    {
        // This comes before the form is constructed, so the temporary folder is already the
        // application folder when the constructor runs.
        platform::SetApplicationFolder(folder.path());
        editor = std::make_unique<TImageEditorForm>(nullptr, nullptr);
        editor->resize(1364, 665);
        editor->ScreenPixelsPerInch = 96;
        for (int i = 0; i < 450; ++i) {
            // Multipliers modulo 256 keep each channel in a byte, and Colour packs them with red
            // lowest: i = 1 gives 37, 91, 53 and so 0x355B25.
            DMCColourData t;
            t.Red = (i * 37) % 256;
            t.Green = (i * 91) % 256;
            t.Blue = (i * 53) % 256;
            t.Colour = t.Red | t.Green << 8 | t.Blue << 16;
            editor->StandardPalette.push_back(t);
        }
        editor->BasePicture = platform::Bitmap(1000, 1000);
        for (int y = 0; y < 1000; ++y)
            for (int x = 0; x < 1000; ++x)
                editor->BasePicture.ScanLine(y)[x] = qRgb((x * 7) % 256, (y * 3) % 256, (x + y) % 256);
        // A few hundred objects over the picture.
        for (int32_t id = 0; id < 300; ++id) {
            // Each object is a diagonal run of 50 points, one right and two down per step: object
            // 1 starts at (3, 7), then (4, 9). The modulo keeps points on the chart; x peaks at
            // 299 * 3 + 49 = 946, so only y ever wraps.
            pointitem p;
            p.ItemNumber = id;
            p.Colour = 0x0000FF;
            for (int k = 0; k < 50; ++k)
                p.Points.emplace_back((id * 3 + k) % 1000, (id * 7 + k * 2) % 1000);
            editor->PointList.push_back(p);
            // Each display entry carries the same ItemNumber as the object just added, so the two
            // lists stay matched and in the same order.
            displaylist e;
            e.ItemNumber = id;
            e.DisplayType = DisplayType::PencilObject;
            editor->DisplayList.push_back(e);
        }
        // The picture and both lists are filled before this call. Zoom and pan come after it, so
        // the values measured are these whatever the call leaves in them.
        editor->InitialiseEditor();
        editor->Zoom = 5;
        editor->PanX = 300;
        editor->PanY = 300;
    }
};

Chart& TheChart()
{
    // Built on the first call, from inside a benchmark, because a widget cannot be created before
    // the QApplication. Later benchmarks get the same chart, so whatever one of them changes stays
    // changed for the next.
    static Chart chart;
    return chart;
}

void BM_RedrawView(benchmark::State& state)
{
    Chart& c = TheChart();
    c.editor->DisplayStyle = int32_t(state.range(0));
    for (auto _ : state)
        c.editor->RedrawImage();
    state.SetLabel("1000x1000 chart, zoom 5, style " + std::to_string(state.range(0)) + ", view " +
                   std::to_string(c.editor->EditorPicture->Picture.Width()) + "x" +
                   std::to_string(c.editor->EditorPicture->Picture.Height()));
}
BENCHMARK(BM_RedrawView)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_FilledEllipse(benchmark::State& state)
{
    Chart& c = TheChart();
    c.editor->AntiAliasMode = int32_t(state.range(0));
    c.editor->Sampling = int32_t(state.range(1));
    stdshapeitem ellipse;
    ellipse.ItemNumber = 5000;
    ellipse.Area = {50, 80, 950, 900};
    ellipse.OutlineColour = 0;
    ellipse.FillColour = 0x00FF00;
    ellipse.OutlineWidth = 2;
    ellipse.Filled = true;
    // Assigning replaces the whole list, so the ellipse is at index 0, where its points are read
    // back, and 5000 below repeats its ItemNumber.
    c.editor->CircleList = {ellipse};
    for (auto _ : state) {
        c.editor->GenerateCircleStitches(0, 5000);
        benchmark::DoNotOptimize(c.editor->CircleList[0].Points.data());
    }
    state.counters["stitches"] = double(c.editor->CircleList[0].Points.size());
    // The editor is shared, so both modes go back to 0 for the benchmarks that run afterwards.
    c.editor->AntiAliasMode = 0;
    c.editor->Sampling = 0;
}
BENCHMARK(BM_FilledEllipse)->Args({0, 0})->Args({1, 2})->Unit(benchmark::kMillisecond);

void BM_Text(benchmark::State& state)
{
    Chart& c = TheChart();
    textitem text;
    text.ItemNumber = 6000;
    text.Text = "Happy Birthday";
    text.FontName = "Arial";
    text.TextHeight = -40;
    text.Colour = 0x0000FF;
    text.StartPoint = QPoint(100, 400);
    // The list is replaced, not extended, so repeated runs still find this text at index 0.
    c.editor->TextList = {text};
    for (auto _ : state) {
        c.editor->GenerateTextStitches(0, 6000);
        benchmark::DoNotOptimize(c.editor->TextList[0].Points.data());
    }
    state.counters["stitches"] = double(c.editor->TextList[0].Points.size());
}
BENCHMARK(BM_Text)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return benchmain::Run<QApplication>(argc, argv);
}
