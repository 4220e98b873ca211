// The memory account holds what is alive: every picture while it exists, the
// pixels its copies share once, a copy drawn on as a picture of its own, and
// the structures measured beside them; whatever is freed leaves it at once.
#include "platform/Bitmap.h"
#include "platform/MemoryAccount.h"
#include <gtest/gtest.h>
#include <functional>
#include <optional>
#include <vector>

using namespace platform;

namespace {

// Four bytes a pixel: 100 * 100 * 4 = 40000 bytes, the unit the cases below count in.
constexpr int64_t Side = 100, Picture = Side * Side * 4;

}   // namespace

TEST(MemoryAccount, HoldsWhatIsAliveAsItChanges)
{
    struct Case {
        const char* Name;
        // Fills the caller's vector, so the pictures are still alive when the account is read
        // after the call.
        std::function<int64_t(std::vector<Bitmap>&)> Make;   // the bytes that must be held
    };
    const Case cases[] = {
        {"one picture", [](std::vector<Bitmap>& kept) {
             kept.emplace_back(Side, Side);
             return Picture;
         }},
        {"a picture and a copy not drawn on", [](std::vector<Bitmap>& kept) {
             kept.emplace_back(Side, Side);
             kept.push_back(kept[0]);
             return Picture;
         }},
        {"a picture and a copy drawn on", [](std::vector<Bitmap>& kept) {
             kept.emplace_back(Side, Side);
             kept.push_back(kept[0]);
             // Drawing ends the sharing, so the copy's own 40000 bytes are added to the first
             // picture's.
             kept[1].SetPixel(0, 0, 0);
             return 2 * Picture;
         }},
        {"a picture grown", [](std::vector<Bitmap>& kept) {
             kept.emplace_back(Side, Side);
             // The old pixels must leave the account: 200 * 100 * 4 = 80000 bytes are expected,
             // not 120000.
             kept[0].SetSize(2 * Side, Side);
             return 2 * Picture;
         }},
        {"a picture moved into another", [](std::vector<Bitmap>& kept) {
             kept.emplace_back(Side, Side);
             kept.emplace_back(std::move(kept[0]));
             return Picture;
         }},
        {"a picture assigned over another", [](std::vector<Bitmap>& kept) {
             kept.emplace_back(Side, Side);
             kept.emplace_back(2 * Side, Side);
             // The 80000 bytes of the overwritten picture go, and the two then share 40000.
             kept[1] = kept[0];
             return Picture;
         }},
        {"a picture drawn at twice its scale", [](std::vector<Bitmap>& kept) {
             // The scale counts both across and down: 200 * 200 * 4 = 160000 bytes.
             kept.emplace_back(Side, Side, 2);
             return 4 * Picture;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Only differences from this reading are compared, so whatever else the process holds does
        // not matter.
        const int64_t before = MemoryHeld();
        {
            std::vector<Bitmap> kept;
            // Room ahead keeps a second picture from relocating the first.
            kept.reserve(4);
            const int64_t held = c.Make(kept);
            EXPECT_EQ(MemoryHeld() - before, held);
        }
        EXPECT_EQ(MemoryHeld(), before);
    }
}

TEST(MemoryAccount, MeasuresOtherStructuresAsTheyStand)
{
    const int64_t before = MemoryHeld();
    std::vector<int> key(10);
    std::optional<MemoryMeter> meter;
    // The lambda refers to the vector, which is declared first and so outlives the meter.
    meter.emplace([&key] { return int64_t(key.size()) * 256; });
    EXPECT_EQ(MemoryHeld() - before, 10 * 256);
    // The meter is not told of the change: the next reading must give 256000 instead of 2560.
    key.resize(1000);
    EXPECT_EQ(MemoryHeld() - before, 1000 * 256);
    meter.reset();
    EXPECT_EQ(MemoryHeld(), before);
}
