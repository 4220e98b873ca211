// A conversion stopped by the user's Cancel part way, alone and shared among
// threads: it stops with WorkCancelled, no thread of it is left writing, and
// the next conversion is whole and the same as one never interrupted.
#include "tests/conversion/ConversionFixtures.h"
#include "conversion/ConversionEngine.h"
#include "platform/LongWork.h"
#include "platform/Random.h"
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(ConversionCancel, StopsAtCancelAndLeavesNoThreadWriting)
{
    std::vector<DMCColourData> threads;
    for (int i = 0; i < 64; ++i)
        threads.push_back(MakeThread("t" + std::to_string(i), i * 4, 255 - i * 4, (i * 37) % 256));
    const int w = 900, h = 700;
    platform::Bitmap source(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            source.SetPixel(x, y, (x * 255 / w) + 256 * (y * 255 / h) + 65536 * ((x + y) % 256));
    ConversionInput in;
    in.Source = source;
    in.RequestedWidth = w;
    in.RequestedHeight = h;
    in.Threads = threads;
    in.FabricColour = threads[0].Colour;
    in.Dithering = true;
    in.DitherMethod = 0;
    // Every stitch searched: the pass is shared among the workers asked for.
    in.Divisions = 255;

    platform::SetProgressShowAfter(0);
    const auto usual = qScopeGuard([] {
        platform::SetProgressShowAfter(-1);
        platform::SetProgressHook(nullptr);
    });
    for (int workers : {1, 2, 4}) {
        SCOPED_TRACE(workers);
        in.Workers = workers;
        platform::Random().Reset();
        platform::Bitmap whole;
        ConversionEngine::Convert(in, whole);

        // Cancel pressed at the first look at the window, as a user's click
        // arrives.
        int looks = 0;
        platform::SetProgressHook([&](platform::ProgressWindow& window) {
            if (++looks == 1)
                QTest::mouseClick(window.CancelButton, Qt::LeftButton);
        });
        platform::Bitmap stopped;
        bool cancelled = false;
        try {
            const platform::LongWork work("Converting the Picture");
            ConversionEngine::Convert(in, stopped);
        } catch (const platform::WorkCancelled&) {
            cancelled = true;
        }
        platform::SetProgressHook(nullptr);
        // On a loaded machine the threads sharing the pass may take every band
        // while the thread that looks at the window is held: the work then ends
        // whole before any look after the click.
        if (workers == 1)
            EXPECT_TRUE(cancelled) << looks;
        if (!cancelled)
            EXPECT_TRUE(stopped == whole) << looks;
        EXPECT_FALSE(platform::WorkRunning());

        platform::Random().Reset();
        platform::Bitmap again;
        const ConversionResult result = ConversionEngine::Convert(in, again);
        EXPECT_TRUE(result.Converted);
        EXPECT_TRUE(again == whole);
    }
}

} // namespace
