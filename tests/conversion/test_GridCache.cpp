// The grids of the colour cube kept between sessions: a kept grid serves the
// next session's first conversion, and a kept file that is damaged, cut
// short, another grid's, not a grid at all, or made before the range was
// edited is never trusted: the grid is found again, kept again, and every
// conversion is the same, stitch for stitch, as without any kept grid.
#include "tests/conversion/ConversionFixtures.h"
#include "tests/conversion/LiteralConversion.h"
#include "conversion/ColourGrid.h"
#include "conversion/ConversionEngine.h"
#include "conversion/GridCache.h"
#include "conversion/ThreadMatcher.h"
#include "conversion/ThreadConversion.h"
#include "platform/Random.h"
#include "threads/BlendFile.h"
#include "threads/FlossRangeFile.h"
#include "platform/TextLines.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>
#include <functional>
#include <sstream>

namespace test_GridCache {

// The kept grids go to a cache folder of the test's own, empty at its start;
// no grid is shared from an earlier test.
class CacheHome {
public:
    CacheHome() : was_(qgetenv("XDG_CACHE_HOME"))
    {
        qputenv("XDG_CACHE_HOME", QFile::encodeName(home_.path()));
        ColourGrid::ForgetShared();
    }
    ~CacheHome()
    {
        qputenv("XDG_CACHE_HOME", was_);
        ColourGrid::ForgetShared();
    }
    CacheHome(const CacheHome&) = delete;
    CacheHome& operator=(const CacheHome&) = delete;

private:
    QByteArray was_;
    QTemporaryDir home_;
};

struct Colours {
    std::vector<int32_t> Red, Green, Blue;
};

Colours coloursOf(const std::vector<DMCColourData>& threads)
{
    Colours c;
    for (const DMCColourData& t : threads) {
        c.Red.push_back(t.Red);
        c.Green.push_back(t.Green);
        c.Blue.push_back(t.Blue);
    }
    return c;
}

const std::vector<DMCColourData>& dmcThreads()
{
    static const std::vector<DMCColourData> threads = [] {
        FlossRange floss;
        LoadFlossRangeFile(QStringLiteral(CHART_RESOURCES "/DMCCottonFloss.csv"), floss);
        return floss.Threads;
    }();
    return threads;
}

const ColourGrid::Weights DialogWeights{100, 100, 100, 100};

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Whether two grids choose alike all over the cube: every third level of
// each component and both ends of the cells.
std::string firstDifferentChoice(const ColourGrid& a, const ColourGrid& b)
{
    for (int r = 0; r < 256; r += 3)
        for (int g = 0; g < 256; g += 3)
            for (int blue : {0, 3, 4, 7, 100, 127, 128, 131, 200, 252, 255})
                for (int d : {0, 1}) {
                    const int x = std::min(255, r + d), y = std::min(255, g + 2 * d);
                    if (a.Nearest(x, y, blue) != b.Nearest(x, y, blue)) {
                        std::ostringstream out;
                        out << "(" << x << ", " << y << ", " << blue << "): " << a.Nearest(x, y, blue) << " against "
                            << b.Nearest(x, y, blue);
                        return out.str();
                    }
                }
    return "";
}

// The kept file as it was written, changed one way.
struct Spoiling {
    const char* Name;
    std::function<QByteArray(const QByteArray& kept, const Colours& colours)> Spoil;
};

} // namespace test_GridCache

// The first conversion of a range in a session keeps its grid; the next
// session's reads it, chooses as the grid found afresh does everywhere, and
// finds nothing again.
TEST(GridCache, AKeptGridServesTheNextSession)
{
    using namespace test_GridCache;
    CacheHome home;
    const Colours dmc = coloursOf(dmcThreads());
    const QString file = gridcache::FileOf(dmc.Red, dmc.Green, dmc.Blue, DialogWeights);
    EXPECT_FALSE(QFile::exists(file));
    const std::shared_ptr<const ColourGrid> first = ColourGrid::Shared(dmc.Red, dmc.Green, dmc.Blue, DialogWeights);
    ColourGrid::FinishKeeping();
    ASSERT_TRUE(QFile::exists(file)) << qPrintable(file);
    const QByteArray written = readFile(file);

    ColourGrid::ForgetShared();   // the next session
    const std::unique_ptr<ColourGrid> kept = gridcache::Find(dmc.Red, dmc.Green, dmc.Blue, DialogWeights);
    ASSERT_TRUE(kept);
    const ColourGrid afresh(dmc.Red, dmc.Green, dmc.Blue, DialogWeights);
    EXPECT_EQ(firstDifferentChoice(*kept, afresh), "");
    EXPECT_EQ(firstDifferentChoice(*first, afresh), "");
    const std::shared_ptr<const ColourGrid> next = ColourGrid::Shared(dmc.Red, dmc.Green, dmc.Blue, DialogWeights);
    EXPECT_EQ(firstDifferentChoice(*next, afresh), "");
    EXPECT_EQ(readFile(file), written) << "a grid read is not written again";

    // Other weights are another grid, kept beside the first.
    const ColourGrid::Weights other{100, 50, 100, 100};
    ColourGrid::Shared(dmc.Red, dmc.Green, dmc.Blue, other);
    ColourGrid::FinishKeeping();
    EXPECT_TRUE(QFile::exists(gridcache::FileOf(dmc.Red, dmc.Green, dmc.Blue, other)));
    EXPECT_NE(gridcache::FileOf(dmc.Red, dmc.Green, dmc.Blue, other), file);
}

// A grid read from its kept file owes nothing to the file afterwards:
// another program writing over it or cutting it short in place while the
// grid is in use changes none of its choices and ends nothing.
TEST(GridCache, AKeptFileChangedInPlaceLeavesTheGridReadFromItWhole)
{
    using namespace test_GridCache;
    CacheHome home;
    const Colours dmc = coloursOf(dmcThreads());
    ColourGrid::Shared(dmc.Red, dmc.Green, dmc.Blue, DialogWeights);
    ColourGrid::FinishKeeping();
    const QString file = gridcache::FileOf(dmc.Red, dmc.Green, dmc.Blue, DialogWeights);
    const QByteArray written = readFile(file);
    ASSERT_FALSE(written.isEmpty());
    const ColourGrid afresh(dmc.Red, dmc.Green, dmc.Blue, DialogWeights);
    for (const bool cutShort : {false, true}) {
        SCOPED_TRACE(cutShort ? "cut short" : "written over");
        writeFile(file, written);
        const std::unique_ptr<ColourGrid> kept = gridcache::Find(dmc.Red, dmc.Green, dmc.Blue, DialogWeights);
        ASSERT_TRUE(kept);
        QFile inPlace(file);   // the same file, not one renamed over it
        ASSERT_TRUE(inPlace.open(QIODevice::ReadWrite));
        if (cutShort)
            ASSERT_TRUE(inPlace.resize(0));
        else
            ASSERT_EQ(inPlace.write(QByteArray(written.size(), '\xff')), written.size());
        inPlace.close();
        EXPECT_EQ(firstDifferentChoice(*kept, afresh), "");
    }
}

// With no grid kept, the first conversion costs what it did before grids
// were kept: the grid it is handed finds its cells as the searches reach
// them, while the whole grid is found behind it, kept for the next session
// and shared for this session's later conversions; both choose alike.
TEST(GridCache, WithoutAKeptGridTheFirstSearchesStartAtOnceAndTheWholeGridIsKeptBehindThem)
{
    using namespace test_GridCache;
    CacheHome home;
    const Colours dmc = coloursOf(dmcThreads());
    const std::shared_ptr<const ColourGrid> first = ColourGrid::Shared(dmc.Red, dmc.Green, dmc.Blue, DialogWeights);
    EXPECT_FALSE(first->Whole()) << "the first searches waited for the whole grid";
    ColourGrid::FinishKeeping();
    EXPECT_TRUE(gridcache::Find(dmc.Red, dmc.Green, dmc.Blue, DialogWeights));
    const std::shared_ptr<const ColourGrid> later = ColourGrid::Shared(dmc.Red, dmc.Green, dmc.Blue, DialogWeights);
    EXPECT_TRUE(later->Whole()) << "a later conversion of the session finds cells again";
    const ColourGrid afresh(dmc.Red, dmc.Green, dmc.Blue, DialogWeights);
    EXPECT_EQ(firstDifferentChoice(*first, afresh), "");
    EXPECT_EQ(firstDifferentChoice(*later, afresh), "");
}

// A kept file spoiled in any of these ways is not used: the grid is found
// again, chooses as a grid found afresh does, and is kept again whole.
TEST(GridCache, ASpoiledKeptGridIsFoundAgain)
{
    using namespace test_GridCache;
    const Colours dmc = coloursOf(dmcThreads());
    // The range edited after its grid was kept: one thread's colour changed.
    Colours edited = dmc;
    edited.Red[200] = (edited.Red[200] + 40) % 256;
    edited.Blue[17] = 255 - edited.Blue[17];
    auto keptFor = [](const Colours& c, const ColourGrid::Weights& w) {
        ColourGrid grid(c.Red, c.Green, c.Blue, w);
        grid.Complete(2);
        const std::string bytes = grid.Serialise();
        return QByteArray(bytes.data(), qsizetype(bytes.size()));
    };
    const std::vector<Spoiling> spoilings = {
        {"a byte of its cells changed",
         [](const QByteArray& kept, const Colours&) {
             QByteArray b = kept;
             b[b.size() / 3] = char(b[b.size() / 3] ^ 0x10);
             return b;
         }},
        {"a byte of its checksum changed",
         [](const QByteArray& kept, const Colours&) {
             QByteArray b = kept;
             b[b.size() - 1] = char(b[b.size() - 1] ^ 1);
             return b;
         }},
        {"cut short", [](const QByteArray& kept, const Colours&) { return kept.left(kept.size() / 2); }},
        {"cut short by its checksum", [](const QByteArray& kept, const Colours&) { return kept.left(kept.size() - 8); }},
        {"empty", [](const QByteArray&, const Colours&) { return QByteArray(); }},
        {"a picture under its name",
         [](const QByteArray&, const Colours&) { return QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(5000, 'x'); }},
        {"the grid of other weights",
         [&keptFor](const QByteArray&, const Colours& c) { return keptFor(c, ColourGrid::Weights{100, 100, 37, 100}); }},
        {"the grid of the range before it was edited",
         [&keptFor, &dmc](const QByteArray&, const Colours&) { return keptFor(dmc, DialogWeights); }},
        {"a later version's",
         [](const QByteArray& kept, const Colours&) {
             QByteArray b = kept;
             b[7] = char(b[7] + 1);
             return b;
         }},
    };
    for (const Spoiling& spoiling : spoilings) {
        SCOPED_TRACE(spoiling.Name);
        CacheHome home;
        const Colours& colours = edited;
        ColourGrid::Shared(colours.Red, colours.Green, colours.Blue, DialogWeights);
        ColourGrid::FinishKeeping();
        const QString file = gridcache::FileOf(colours.Red, colours.Green, colours.Blue, DialogWeights);
        const QByteArray kept = readFile(file);
        ASSERT_FALSE(kept.isEmpty());
        writeFile(file, spoiling.Spoil(kept, colours));

        ColourGrid::ForgetShared();
        EXPECT_FALSE(gridcache::Find(colours.Red, colours.Green, colours.Blue, DialogWeights));
        const std::shared_ptr<const ColourGrid> again =
            ColourGrid::Shared(colours.Red, colours.Green, colours.Blue, DialogWeights);
        const ColourGrid afresh(colours.Red, colours.Green, colours.Blue, DialogWeights);
        EXPECT_EQ(firstDifferentChoice(*again, afresh), "");
        // Kept again whole.
        ColourGrid::FinishKeeping();
        EXPECT_TRUE(gridcache::Find(colours.Red, colours.Green, colours.Blue, DialogWeights));
    }
}

// Whatever another program put under a grid's name, a link to a file
// elsewhere or to a device among them, the grid kept replaces the name
// itself: the file the link points to is left as it was.
TEST(GridCache, AKeptGridReplacesALinkUnderItsNameNotWhatItPointsTo)
{
    using namespace test_GridCache;
    const Colours dmc = coloursOf(dmcThreads());
    QTemporaryDir elsewhere;
    const QString letter = elsewhere.filePath("letter.txt");
    writeFile(letter, "Dear stitcher");
    CacheHome home;
    const QString file = gridcache::FileOf(dmc.Red, dmc.Green, dmc.Blue, DialogWeights);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
    ASSERT_TRUE(QFile::link(letter, file));
    ColourGrid::Shared(dmc.Red, dmc.Green, dmc.Blue, DialogWeights);
    ColourGrid::FinishKeeping();
    EXPECT_EQ(readFile(letter), QByteArray("Dear stitcher"));
    EXPECT_FALSE(QFileInfo(file).isSymLink());
    ColourGrid::ForgetShared();
    EXPECT_TRUE(gridcache::Find(dmc.Red, dmc.Green, dmc.Blue, DialogWeights));
}

// A file whose checksum is right but whose cells or lists name colours or
// lists the grid has not (made so, or by a fault of its writer): refused.
TEST(GridCache, ACellNamingNoColourIsRefusedWhateverTheChecksum)
{
    using namespace test_GridCache;
    const Colours dmc = coloursOf(dmcThreads());
    ColourGrid grid(dmc.Red, dmc.Green, dmc.Blue, DialogWeights);
    grid.Complete(2);
    const std::string good = grid.Serialise();
    ASSERT_TRUE(ColourGrid::Restore(good, dmc.Red, dmc.Green, dmc.Blue, DialogWeights));
    // The cells follow the header, the colours and the count of list units.
    const size_t cells = 8 + 4 * 4 + 4 * 8 + 4 + 3 * 4 * dmc.Red.size() + 4;
    const size_t cellCount = size_t(1) << 18;
    // One cell of each kind the file holds, made to name what is not there.
    std::vector<std::pair<const char*, uint32_t (*)(uint32_t)>> changes = {
        {"a single colour past the last", [](uint32_t) { return uint32_t(489 + 7) << 1 | 1; }},
        {"a list past the lists", [](uint32_t) { return uint32_t(0x3FFFFFF0) << 2; }},
        {"no list at all (a cell never found)", [](uint32_t) { return uint32_t(0); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        std::string bad = good;
        uint32_t cell;
        std::memcpy(&cell, bad.data() + cells + 4 * (cellCount / 2), 4);
        const uint32_t changed = change(cell);
        std::memcpy(bad.data() + cells + 4 * (cellCount / 2), &changed, 4);
        // The checksum redone over the changed bytes, as the writer would.
        const std::string resummed = ColourGrid::WithChecksum(bad.substr(0, bad.size() - 8));
        EXPECT_FALSE(ColourGrid::Restore(resummed, dmc.Red, dmc.Green, dmc.Blue, DialogWeights));
    }
}

// Generated ranges of the size whose grids are kept, with and without blends,
// weights and pictures: converted with a grid the session found and, in the
// next session, with the grid it kept, the same pictures, stitch for stitch,
// as the plain conversion searching every thread.
RC_GTEST_PROP(GridCache, ConvertsStitchForStitchWithAndWithoutTheKeptGrid, ())
{
    using namespace test_GridCache;
    CacheHome home;
    std::vector<DMCColourData> threads;
    const bool shipped = *rc::gen::weightedElement<bool>({{3, false}, {1, true}});
    if (shipped) {
        threads = dmcThreads();
    } else {
        const int count = *rc::gen::inRange(int(gridcache::KeptFromColours), 700);
        const int step = *rc::gen::element(1, 5, 17);
        for (int i = 0; i < count; ++i)
            threads.push_back(MakeThread(std::to_string(i), std::min(255, *rc::gen::inRange(0, 256 / step + 1) * step),
                                         std::min(255, *rc::gen::inRange(0, 256 / step + 1) * step),
                                         std::min(255, *rc::gen::inRange(0, 256 / step + 1) * step)));
    }
    std::vector<TweedColourData> blends;
    const int blendCount = *rc::gen::element(0, 0, 40);
    for (int i = 0; i < blendCount; ++i)
        blends.push_back(MakeBlend(threads, *rc::gen::inRange<int>(0, int(threads.size())),
                                   *rc::gen::inRange<int>(0, int(threads.size()))));
    ConversionInput in;
    in.Threads = threads;
    in.Blends = blends;
    in.BlendMode = !blends.empty();
    if (*rc::gen::arbitrary<bool>()) {
        in.Weights.RGB = *rc::gen::element(100, 7, 150);
        in.Weights.Red = *rc::gen::inRange(0, 101);
        in.Weights.Green = *rc::gen::inRange(1, 101);
    }
    in.Divisions = *rc::gen::element(255, 11);
    in.Dithering = *rc::gen::arbitrary<bool>();
    in.DitherMethod = 0;
    const int w = *rc::gen::inRange(1, 40), h = *rc::gen::inRange(1, 30);
    in.Source = platform::Bitmap(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            in.Source.SetPixel(x, y, MakeColour(*rc::gen::inRange(0, 256), *rc::gen::inRange(0, 256), *rc::gen::inRange(0, 256)));
    in.RequestedWidth = w;
    in.RequestedHeight = h;
    in.SelectionPolygon = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    RC_LOG() << threads.size() << " threads, " << blends.size() << " blends, " << w << " x " << h << "\n";

    platform::Bitmap plain, found, kept;
    platform::Random().Reset();
    LiteralConvert(in, plain);
    platform::Random().Reset();
    RC_ASSERT(ConversionEngine::Convert(in, found).Converted);
    ColourGrid::ForgetShared();   // the next session
    platform::Random().Reset();
    RC_ASSERT(ConversionEngine::Convert(in, kept).Converted);
    RC_ASSERT(QDir(gridcache::Folder()).entryList(QDir::Files).size() >= 1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            RC_ASSERT(found.Pixel(x, y) == plain.Pixel(x, y));
            RC_ASSERT(kept.Pixel(x, y) == plain.Pixel(x, y));
        }
}

// A case the property above found: threads that differ only in a channel the
// weights leave out stand at the same distance from a stitch, and the grid's
// search took the later one where the literal search takes the first.
TEST(GridCache, ThreadsTiedByTheWeightsConvertAsTheLiteralSearch)
{
    using namespace test_GridCache;
    CacheHome home;
    std::vector<DMCColourData> threads;
    for (int i = 0; i < 288; ++i)
        threads.push_back(MakeThread(std::to_string(i), 0, 0, 0));
    threads.push_back(MakeThread("288", 5, 0, 0));
    ConversionInput in;
    in.Threads = threads;
    in.Weights.RGB = 150;
    in.Weights.Red = 61;
    in.Weights.Green = 85;
    in.Divisions = 255;
    in.Dithering = false;
    in.DitherMethod = 0;
    const int w = 34, h = 24;
    in.Source = platform::Bitmap(w, h);
    in.Source.Fill(MakeColour(0, 0, 0));
    in.Source.SetPixel(29, 23, MakeColour(214, 246, 253));
    in.RequestedWidth = w;
    in.RequestedHeight = h;
    in.SelectionPolygon = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    platform::Bitmap plain, found, kept;
    platform::Random().Reset();
    LiteralConvert(in, plain);
    platform::Random().Reset();
    ASSERT_TRUE(ConversionEngine::Convert(in, found).Converted);
    ColourGrid::ForgetShared();
    platform::Random().Reset();
    ASSERT_TRUE(ConversionEngine::Convert(in, kept).Converted);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            ASSERT_EQ(found.Pixel(x, y), plain.Pixel(x, y)) << x << "," << y;
            ASSERT_EQ(kept.Pixel(x, y), plain.Pixel(x, y)) << x << "," << y;
        }
}

// The reading ahead of a range's kept grids runs on a thread of its own after
// the window that asked for it has gone on: the lists it reads are its own.
// A range of a quarter of a million threads takes more room than the
// allocator keeps, so lists given back as the call returns leave no memory
// behind them to read.
TEST(GridCache, TheReadingAheadReadsListsOfItsOwn)
{
    using namespace test_GridCache;
    CacheHome home;
    for (int round = 0; round < 3; ++round) {
        std::jthread reading;
        {
            std::vector<DMCColourData> threads;
            threads.reserve(250000);
            for (int i = 0; i < 250000; ++i)
                threads.push_back(MakeThread(std::to_string(i), i & 0xFF, (i >> 8) & 0xFF, (i * 7) & 0xFF));
            threadconvsettings settings;
            reading = TThreadConversionForm::ReadKeptGridsAhead(std::move(threads), {}, false, settings);
        }
        ASSERT_TRUE(reading.joinable());
        reading.join();
    }
}
