// Long work on a large chart through the window's menus, whole and
// cancelled: a 1000 x 1000 picture of about 970,000 colours kept unconverted
// (a key of as many entries), a 5000 x 5000 chart of 64 thread colours, and
// one of 2048 x 2048 (CHART_MOCKUP_SIDE) for the mock-up: 4096 x 4096 does
// not open at the usual fabric count. For each road: the time the whole work takes, and the
// time from the press of Cancel to the command's return (the main window
// given back), Cancel pressed `CHART_CANCEL_AFTER_MS` (default 500) into the
// work. Target: under a second from Cancel to the window back. And the
// longest stretch the work went without a look at its window (from the
// command's start to the first look, and between looks): how late
// the window comes and how long its Cancel may go unheard. Target: well
// under a second.
//   key build      Open Chart Image, conversion declined: the key counted
//   large chart    Open Chart Image of the 5000 x 5000 chart: its key counted
//   merge opening  Merge/Substitute Colours opening on that key
//   mock-up        a setting changed in the open Full Size Mock-up Preview
//   preview count  Print Chart Document > Print Preview, Detailed Key and
//                  Stitch Info for each Chart Page, on the key of 970,000
#include "app/StitchForm.h"
#include "backstitch/Mockup.h"
#include "bench/WindowBench.h"
#include "conversion/ThreadConversion.h"
#include "conversion/ThreadMerge.h"
#include "document/DefinePrintout.h"
#include "platform/Colour.h"
#include "threads/ObtainRGB.h"
#include <QClipboard>
#include <QGuiApplication>
#include "platform/LongWork.h"
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

const int CancelAfterMs =
    qEnvironmentVariableIsSet("CHART_CANCEL_AFTER_MS") ? qEnvironmentVariableIntValue("CHART_CANCEL_AFTER_MS") : 500;

// Presses Cancel in the long work's window once the work has run
// CancelAfterMs (never for a negative wait), and notes when.
struct CancelPress {
    CancelPress(const QString& title, int afterMs)
    {
        platform::SetProgressShowAfter(0);
        started = Clock::now();
        platform::SetProgressHook([this, title, afterMs](platform::ProgressWindow& window) {
            if (window.windowTitle() != title || afterMs < 0 || pressed || Clock::now() - started < std::chrono::milliseconds(afterMs))
                return;
            pressed = true;
            pressedAt = Clock::now();
            window.CancelButton->click();
        });
    }
    ~CancelPress()
    {
        platform::SetProgressHook(nullptr);
        platform::SetProgressShowAfter(-1);
    }
    Clock::time_point started, pressedAt;
    bool pressed = false;
};

// The user: keeps the picture unconverted, opens the merge dialog and the
// mock-up and lets `inDialog` act in them.
class Answers : public windowbench::FileAnswers {
public:
    std::function<void(QDialog&)> InDialog;
    int MessageBox(const QString&, const QString&, unsigned flags) override
    {
        const unsigned buttons = flags & platform::MB_BUTTONMASK;
        return buttons == platform::MB_YESNO || buttons == platform::MB_YESNOCANCEL ? platform::IDNO : platform::IDOK;
    }
    int ShowModal(QDialog& dialog) override
    {
        if (dynamic_cast<TThreadConversionForm*>(&dialog))
            return platform::mrCancel;
        dialog.show();
        QApplication::processEvents();
        if (InDialog)
            InDialog(dialog);
        dialog.hide();
        return platform::mrCancel;
    }
};

platform::Bitmap ManyColours(int side)
{
    platform::Bitmap b(side, side);
    uint32_t state = 2463534242u;
    for (int y = 0; y < side; ++y) {
        QRgb* row = b.ScanLine(y);
        for (int x = 0; x < side; ++x) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            row[x] = 0xFF000000u | (state & 0xFFFFFF);
        }
    }
    return b;
}

struct Session {
    windowbench::AppFolder folder;
    Answers answers;
    TPlanForm form;
    int opened = 0;
    Session() { form.SystemDialogues = true; form.OpeningWizard = false; form.show(); }
    // Opens `picture` as the chart, unconverted.
    void Open(const platform::Bitmap& picture)
    {
        // A file of its own each time: the chart's own file opened again is asked about.
        const QString path = folder.file(QString("many%1.png").arg(++opened));
        picture.Image().save(path);
        answers.FileName = path;
        form.SystemDialogues = true;
        form.ProjectModified = form.ChartModified = false;
        form.OpenChartImageClick();
    }
};

// The longest stretch without a look at the long work's window while `road` runs.
double LongestUnlooked(const std::function<void()>& road)
{
    platform::SetProgressShowAfter(0);
    Clock::time_point last = Clock::now();
    double longest = 0;
    platform::SetProgressHook([&](platform::ProgressWindow&) {
        const Clock::time_point now = Clock::now();
        longest = std::max(longest, Ms(now - last));
        last = now;
    });
    road();
    platform::SetProgressHook(nullptr);
    platform::SetProgressShowAfter(-1);
    return longest;
}

// Runs `road` whole once, then cancelled once in the work titled `title`; reports both.
void Measure(benchmark::State& state, const QString& title, const std::function<void()>& road)
{
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        road();
        state.counters["whole_ms"] = Ms(Clock::now() - start);
        state.counters["longest_unlooked_ms"] = LongestUnlooked(road);
        CancelPress press(title, CancelAfterMs);
        // Where the command leaves the work to the event loop's top level, which ends it quietly.
        try {
            road();
        } catch (const platform::WorkCancelled&) {
        }
        const Clock::time_point back = Clock::now();
        state.counters["cancel_pressed"] = press.pressed ? 1 : 0;
        state.counters["cancel_to_back_ms"] = press.pressed ? Ms(back - press.pressedAt) : 0;
    }
}

void KeyBuild(benchmark::State& state)
{
    Session s;
    const platform::Bitmap picture = ManyColours(1000);
    Measure(state, "Building the Key", [&] { s.Open(picture); });
    state.counters["key_entries"] = double(s.form.UsedThreads.size());
}
BENCHMARK(KeyBuild)->Unit(benchmark::kMillisecond)->Iterations(1);

void MergeOpening(benchmark::State& state)
{
    Session s;
    s.Open(ManyColours(1000));
    state.counters["key_entries"] = double(s.form.UsedThreads.size());
    Measure(state, "Merge/Substitute Colours", [&] { s.form.MergeSubstituteColours1->trigger(); });
}
BENCHMARK(MergeOpening)->Unit(benchmark::kMillisecond)->Iterations(1);

void PreviewCount(benchmark::State& state)
{
    Session s;
    s.Open(ManyColours(1000));
    state.counters["key_entries"] = double(s.form.UsedThreads.size());
    s.answers.InDialog = [](QDialog& d) {
        if (auto* definition = dynamic_cast<TDefinePrintoutForm*>(&d)) {
            for (QCheckBox* box : definition->findChildren<QCheckBox*>())
                box->setChecked(box == definition->DetailedKey || box == definition->StitchesPerPage);
            definition->PrintPreviewButton->click();
        }
    };
    Measure(state, "Print Preview", [&] { s.form.PrintWholeChartDocument1->trigger(); });
}
BENCHMARK(PreviewCount)->Unit(benchmark::kMillisecond)->Iterations(1);

// `side` x `side` stitches in patches of 64 thread colours.
platform::Bitmap ThreadChart(const TPlanForm& form, int side)
{
    platform::Bitmap chart(side, side);
    const auto& threads = form.Catalogue.RangeThreads;
    for (int y = 0; y < side; ++y) {
        QRgb* row = chart.ScanLine(y);
        for (int x = 0; x < side; ++x)
            row[x] = platform::toQRgb(threads[size_t(((x / 16) * 7 + (y / 16) * 3) % 64) * 5].Colour);
    }
    return chart;
}

// A chart of thread colours of 5000 x 5000 stitches opened: its key counted.
void LargeChartKey(benchmark::State& state)
{
    Session s;
    const platform::Bitmap chart = ThreadChart(s.form, 5000);
    Measure(state, "Building the Key", [&] { s.Open(chart); });
    state.counters["key_entries"] = double(s.form.UsedThreads.size());
}
BENCHMARK(LargeChartKey)->Unit(benchmark::kMillisecond)->Iterations(1);

// Create Floss Range > From Scratch: a 5000 x 5000 photograph pasted into
// the range editor (Edit > Paste Image), as another program offers it.
void RangeEditorPaste(benchmark::State& state)
{
    Session s;
    const QImage photograph = ManyColours(5000).Image();
    QGuiApplication::clipboard()->setImage(photograph);
    std::function<void()> paste;
    s.answers.InDialog = [&](QDialog& d) {
        if (auto* editor = dynamic_cast<TObtainRGBForm*>(&d))
            for (auto _ : state) {
                const Clock::time_point start = Clock::now();
                editor->PasteImageItem->trigger();
                state.counters["whole_ms"] = Ms(Clock::now() - start);
                state.counters["pasted_side"] = editor->SourcePicture.Width();
            }
    };
    s.form.FromScratch1->trigger();
}
BENCHMARK(RangeEditorPaste)->Unit(benchmark::kMillisecond)->Iterations(1);

void MockupSetting(benchmark::State& state)
{
    Session s;
    const int side = qEnvironmentVariableIsSet("CHART_MOCKUP_SIDE") ? qEnvironmentVariableIntValue("CHART_MOCKUP_SIDE") : 2048;
    s.Open(ThreadChart(s.form, side));
    bool measured = false;
    // The setting changed in the open window.
    s.answers.InDialog = [&](QDialog& d) {
        auto* mockup = dynamic_cast<TMockupForm*>(&d);
        if (!mockup)
            return;
        measured = true;
        Measure(state, "Mock-up", [mockup] { mockup->StitchBackground1Click(); });
    };
    // As the user opens it: the menu shows first, enabling its items.
    emit s.form.ImageInfoMenu->aboutToShow();
    s.form.Preview1->trigger();
    if (!measured)
        state.SkipWithError(s.form.Preview1->isEnabled() ? "the mock-up did not open" : "no mock-up to open");
}
BENCHMARK(MockupSetting)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return windowbench::Run(argc, argv);
}
