// The image editor model's hot paths: deleting 2000 selected objects as one
// step and undoing it, replaying 10 000 move records, turning a block of
// 100 000 stitches (with its undo record), and re-creating a flood fill of a
// million stitches from its undo record.
#include "editor/model/EditorModel.h"
#include "editor/model/ObjectGeometry.h"
#include "tests/support/SilentEditorServices.h"
#include <benchmark/benchmark.h>

namespace {

// Turns blocks as the editor window does; nothing else.
class BenchServices : public SilentEditorServices {
public:
    // Each point is turned from its original position, not its current one, so rounding does not
    // build up over repeated turns. The block's offset is added after the turn. The index is a
    // place in BlockList, not an item number.
    void ApplyBlockTransform(int index, int32_t) override
    {
        blockitem& b = Model->BlockList[size_t(index)];
        const double degrees = ReduceAngleDegrees(b.Angle);
        for (transpixel& p : b.Points) {
            const QPoint q = RotatePointAboutCentre(degrees, b.RotationCentre.x(), b.RotationCentre.y(), p.OriginalX, p.OriginalY);
            p.X = q.x() + b.delta.x();
            p.Y = q.y() + b.delta.y();
        }
    }
};

struct Bench {
    // Declared before Model because the model's constructor takes it. Its pointer back to the
    // model is set in the constructor body, so a Bench must stay where it was built.
    BenchServices Services;
    EditorModel Model{Services};
    Bench()
    {
        Services.Model = &Model;
        Model.BasePicture = platform::Bitmap(1000, 1000);
    }
    void AddPencilObjects(int count)
    {
        // Each object is a column of ten points. The remainder keeps x inside the 1000-pixel
        // picture: object 1203 lies at x = 203.
        for (int id = 0; id < count; ++id) {
            pointitem item{id, 255, {}};
            for (int i = 0; i < 10; ++i)
                item.Points.push_back(QPoint(id % 1000, i));
            Model.PointList.push_back(item);
            Model.DisplayList.push_back({id, DisplayType::PencilObject, {}, "Point", true, true});
        }
        // The lists were filled directly, so the next free number and the id index have to be
        // brought up to date by hand. Ids run from 0 to count - 1.
        Model.NextItemNumber = count;
        Model.RebuildIdIndex();
    }
};

void BM_DeleteSelectedAndUndo(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Bench b;
        b.AddPencilObjects(int(state.range(0)));
        state.ResumeTiming();
        EditorModel& m = b.Model;
        // With titles off during the deletions, they all stand under the one title added here, and
        // a single UndoClick brings them back.
        m.RecordUndoTitles = false;
        m.AddUndoTitle("Delete Selected Items");
        // Runs from the back, so removing an entry does not shift those still to be visited.
        for (size_t i = m.DisplayList.size(); i-- > 0;)
            m.DeleteObject(m.DisplayList[i].DisplayType, m.DisplayList[i].ItemNumber);
        m.RecordUndoTitles = true;
        m.UndoClick();
        benchmark::DoNotOptimize(m.PointList.size());
    }
}
BENCHMARK(BM_DeleteSelectedAndUndo)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_ReplayMoves(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Bench b;
        b.AddPencilObjects(100);
        b.Model.RecordUndoTitles = false;
        b.Model.AddUndoTitle("Moves");
        // 100 objects get 100 moves of (1, 1) each, so the undo has to bring each back by 100 in
        // both directions.
        for (int i = 0; i < 10000; ++i)
            b.Model.MovePointObject(i % 100, 1, 1);
        state.ResumeTiming();
        b.Model.UndoClick();
        benchmark::DoNotOptimize(b.Model.PointList[0].Points[0]);
    }
}
BENCHMARK(BM_ReplayMoves)->Unit(benchmark::kMillisecond);

void BM_RotateBlock(benchmark::State& state)
{
    Bench b;
    blockitem block;
    block.ItemNumber = 0;
    block.Area = {0, 0, 316, 316};
    // Rows of 316 points: the last, i = 99999, lies at (143, 316). Current and original positions
    // start out equal.
    for (int i = 0; i < 100000; ++i)
        block.Points.push_back({i % 316, i / 316, i % 316, i / 316, i, false});
    b.Model.BlockList.push_back(block);
    b.Model.DisplayList.push_back({0, DisplayType::Block, {}, "Block", false, true});
    b.Model.NextItemNumber = 1;
    for (auto _ : state) {
        b.Model.RotateBlockObject(0, 900, 158, 158);
        // The block is kept between passes, but the log is emptied so that undo records do not
        // pile up.
        b.Model.UndoLog.clear();
    }
}
BENCHMARK(BM_RotateBlock)->Unit(benchmark::kMillisecond);

void BM_RecreateLargeFloodFill(benchmark::State& state)
{
    std::string line = "Add,FloodFill,0,255,0,0,0,";
    // The coordinates and their commas come to about 7.8 million characters, so the string is not
    // reallocated while it grows.
    line.reserve(12'000'000);
    for (int y = 0; y < 1000; ++y)
        for (int x = 0; x < 1000; ++x)
            line += std::to_string(x) + "," + std::to_string(y) + ",";
    for (auto _ : state) {
        state.PauseTiming();
        Bench b;
        b.Model.NextItemNumber = 1;
        // The record is added by hand, so the undo builds the fill without one having been drawn
        // and deleted first.
        b.Model.AddUndoRecord(line);
        state.ResumeTiming();
        b.Model.UndoClick();
        benchmark::DoNotOptimize(b.Model.FloodFillList.size());
    }
}
BENCHMARK(BM_RecreateLargeFloodFill)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
