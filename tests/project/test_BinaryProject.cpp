// The binary project file: its layout, a round trip of every item, the
// versions the reader understands, and files that are no project or damaged.
#include "tests/project/ProjectFixtures.h"
#include "tests/support/TempAppFolder.h"
#include "project/BinaryProjectReader.h"
#include "project/BinaryProjectWriter.h"
#include "project/ByteReader.h"
#include "project/ByteWriter.h"
#include <QBuffer>
#include <QFile>
#include <cmath>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

namespace {

QString WriteBytes(const TempAppFolder& folder, const QString& name, const std::string& bytes)
{
    const QString path = folder.file(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes.data(), qint64(bytes.size()));
    return path;
}

BinaryReadResult ReadBytes(const TempAppFolder& folder, const std::string& bytes, BinaryProject& p)
{
    std::string problem;
    return ReadBinaryProjectFile(WriteBytes(folder, "p.bsb", bytes), p, problem);
}

void SetVersion(std::string& bytes, int32_t version)
{
    for (int i = 0; i < 4; ++i)
        bytes[size_t(164 + i)] = char(uint32_t(version) >> (8 * i));
}

// The version-3 part: editor colours, ruler units and one french knot.
std::string VersionThreeTail()
{
    ByteWriter w;
    w.Int(0x112233);
    w.Int(0x445566);
    w.Flag(false);
    w.Flag(true);
    w.Int(1);
    w.Int(1);
    for (int32_t v : {-1, 2, 3, 4, 0x0000FF})
        w.Int(v);
    return w.Bytes();
}

// The bytes of a version-2 file without its 512 trailing zeros.
std::string Body(const BinaryProject& p)
{
    const std::string bytes = BinaryProjectBytes(p);
    return bytes.substr(0, bytes.size() - 512);
}

} // namespace

TEST(BinaryProjectWriter, HeaderPicturesAndTail)
{
    BinaryProject p;
    p.Printout.Title = std::string(79, 'T');
    const std::string bytes = BinaryProjectBytes(p);
    std::string magic(80, '\0');
    std::memcpy(magic.data(), BinaryProjectMagic, std::strlen(BinaryProjectMagic));
    EXPECT_EQ(bytes.substr(0, 80), magic);
    EXPECT_EQ(bytes.substr(80, 2), "\r\n");
    EXPECT_EQ(bytes.substr(82, 79), std::string(79, 'T'));
    EXPECT_EQ(bytes[161], '\0');
    EXPECT_EQ(bytes.substr(162, 2), "\r\n");
    EXPECT_EQ(bytes.substr(164, 4), std::string("\x02\0\0\0", 4));
    EXPECT_EQ(bytes.substr(bytes.size() - 512), std::string(512, '\0'));

    ByteWriter empty, one;
    empty.Picture(platform::Bitmap());
    one.Picture(SamplePicture(1, 1, 0x0A0B0C));
    EXPECT_EQ(empty.Size(), 1u);
    EXPECT_EQ(one.Size(), 13u);
    EXPECT_EQ(one.Bytes().substr(9), std::string("\x0C\x0B\x0A\x00", 4));   // red in the lowest byte
    ByteWriter text;
    text.Text(std::string(300, 'x'), 256);   // too long: cut, the field stays 256 bytes
    EXPECT_EQ(text.Size(), 256u);
    EXPECT_EQ(text.Bytes().back(), '\0');
}

TEST(BinaryProjectFile, RoundTripOfEveryItem)
{
    TempAppFolder folder;
    const BinaryProject p = SampleProject();
    ASSERT_TRUE(WriteBinaryProjectFile(folder.file("Roses.bsb"), p));
    BinaryProject r;
    std::string problem;
    ASSERT_EQ(ReadBinaryProjectFile(folder.file("Roses.bsb"), r, problem), BinaryReadResult::Read) << problem;

    EXPECT_EQ(r.Version, 2);
    EXPECT_EQ(r.RangeThreads, p.RangeThreads);
    EXPECT_EQ(r.RangeBlends, p.RangeBlends);
    EXPECT_EQ(r.FabricColours, p.FabricColours);
    EXPECT_EQ(r.SymbolMap, p.SymbolMap);
    EXPECT_EQ(r.ChartSymbols, p.ChartSymbols);
    EXPECT_EQ(r.NumberofSymbols, p.NumberofSymbols);
    EXPECT_EQ(r.UsedThreads, p.UsedThreads);
    EXPECT_EQ(r.KeyXRef, p.KeyXRef);
    EXPECT_EQ(r.HighResPicture, p.HighResPicture);
    EXPECT_EQ(r.OriginalPicture, p.OriginalPicture);
    EXPECT_EQ(r.ChartPicture, p.ChartPicture);
    EXPECT_EQ(r.PageIndexPicture, p.PageIndexPicture);
    EXPECT_EQ(r.BackStitches, p.BackStitches);
    EXPECT_EQ(r.RangeTitle, p.RangeTitle);
    EXPECT_EQ(r.FabricListLoaded, p.FabricListLoaded);
    EXPECT_EQ(r.FabricInKey, p.FabricInKey);
    EXPECT_EQ(r.BackStitchPageMode, p.BackStitchPageMode);
    EXPECT_EQ(r.OriginalImage, p.OriginalImage);
    EXPECT_EQ(r.ProjectModified, p.ProjectModified);
    EXPECT_EQ(r.ChartFileName, p.ChartFileName);
    EXPECT_EQ(r.ChartModified, p.ChartModified);
    EXPECT_EQ(r.Printout, p.Printout);
    EXPECT_EQ(r.SortMethod, p.SortMethod);
    EXPECT_EQ(r.Complexity, p.Complexity);
    EXPECT_EQ(r.OverrideComplexity, p.OverrideComplexity);
    EXPECT_EQ(r.PDFPage.PaperSize, 27);
    EXPECT_EQ(r.PDFPage.Width, 297);
    EXPECT_EQ(r.PDFPage.Dpi, 1200);
    EXPECT_EQ(r.MockupFullSize, p.MockupFullSize);
    EXPECT_EQ(r.CropOffsetY, 5);
    EXPECT_EQ(r.ChartCount, 14);
    EXPECT_EQ(r.ConversionSettings, p.ConversionSettings);
    EXPECT_EQ(r.UseBlends, p.UseBlends);
    EXPECT_EQ(r.Stitching, p.Stitching);
    EXPECT_EQ(r.CellSize, p.CellSize);
    EXPECT_EQ(r.RangeFiles, p.RangeFiles);
    EXPECT_EQ(r.CurrentRange, p.CurrentRange);
    EXPECT_EQ(r.SimpleKey, p.SimpleKey);
    EXPECT_EQ(r.MultiplesofTen, p.MultiplesofTen);
    EXPECT_EQ(r.FabricPictureImage, p.FabricPictureImage);
    EXPECT_EQ(r.EditorBaseImage, p.EditorBaseImage);
    EXPECT_EQ(r.Editor, p.Editor);
    EXPECT_EQ(r.UserSelectsFabricColour, true);
    EXPECT_EQ(r.SelectedFabric.Number, "Aida 14");
    EXPECT_EQ(r.SelectedFabric.Name, "Cream");
    EXPECT_EQ(r.SelectedFabric.Colour, 0xDDEEFF);
    EXPECT_TRUE(r.FrenchKnots.empty());   // version 3 only

    platform::Bitmap chart;
    ASSERT_TRUE(ReadBinaryProjectChartPicture(folder.file("Roses.bsb"), chart));
    EXPECT_EQ(chart, p.ChartPicture);
}

// The open dialogue previews a chart of millions of stitches in a small pane:
// it reads every n-th pixel of every n-th row, never the whole chart.
TEST(BinaryProjectFile, ChartPictureIsReadReducedToThePreview)
{
    TempAppFolder folder;
    BinaryProject p = SampleProject();
    p.ChartPicture = SamplePicture(30, 20, 7);
    ASSERT_TRUE(WriteBinaryProjectFile(folder.file("Roses.bsb"), p));
    const struct {
        QSize within;
        QSize read;
        int step;
    } cases[] = {{{10, 10}, {10, 7}, 3}, {{15, 20}, {15, 10}, 2}, {{7, 100}, {6, 4}, 5}, {{30, 20}, {30, 20}, 1}};
    for (const auto& c : cases) {
        platform::Bitmap chart;
        ASSERT_TRUE(ReadBinaryProjectChartPicture(folder.file("Roses.bsb"), chart, c.within));
        ASSERT_EQ(QSize(chart.Width(), chart.Height()), c.read) << c.within.width() << "x" << c.within.height();
        for (int y = 0; y < c.read.height(); ++y)
            for (int x = 0; x < c.read.width(); ++x)
                ASSERT_EQ(chart.Pixel(x, y), p.ChartPicture.Pixel(x * c.step, y * c.step)) << x << "," << y;
    }
}

// Versions 1 to 3 are read, each as far as it goes; a version no program
// wrote is refused, naming it, rather than read from the wrong bytes.
// A file of pictures larger than the pieces it is written in is the bytes
// the writer makes; read back, a picture that repeats an earlier one shares
// it, and the pictures together take no more than a chart's pictures may.
TEST(BinaryProjectFile, PicturesAreWrittenInPiecesAndReadOnce)
{
    TempAppFolder folder;
    BinaryProject p = SampleProject();
    p.ChartPicture = SamplePicture(700, 500, 0x102030);
    p.ChartPicture.SetPixel(699, 499, 0x405060);
    p.HighResPicture = SamplePicture(700, 500, 0x102030);
    p.HighResPicture.SetPixel(699, 499, 0x405060);
    p.PageIndexPicture = SamplePicture(700, 500, 0x102030);   // the same but for its last pixel
    ASSERT_TRUE(WriteBinaryProjectFile(folder.file("Roses.bsb"), p));
    QFile file(folder.file("Roses.bsb"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().toStdString() == BinaryProjectBytes(p));

    BinaryProject r;
    std::string problem;
    ASSERT_EQ(ReadBinaryProjectFile(folder.file("Roses.bsb"), r, problem), BinaryReadResult::Read) << problem;
    EXPECT_TRUE(r.ChartPicture == p.ChartPicture && r.HighResPicture == p.HighResPicture &&
                r.PageIndexPicture == p.PageIndexPicture);
    EXPECT_EQ(r.ChartPicture.Image().constBits(), r.HighResPicture.Image().constBits());
    EXPECT_NE(r.ChartPicture.Image().constBits(), r.PageIndexPicture.Image().constBits());

    // Room for two pictures: a third that repeats one of them costs nothing, a new one is refused.
    ByteWriter w;
    for (const platform::Bitmap* picture :
         {&p.ChartPicture, &p.PageIndexPicture, &p.HighResPicture, &p.EditorBaseImage})
        w.BarePicture(*picture);
    QByteArray bytes = QByteArray::fromStdString(w.Bytes());
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    ByteReader reader(buffer, 2 * platform::PictureBytes(QSize(700, 500)));
    reader.BarePicture();
    reader.BarePicture();
    EXPECT_TRUE(reader.BarePicture() == p.HighResPicture);
    EXPECT_THROW(reader.BarePicture(), platform::PictureError);
}

// A picture drawn for a screen of device pixel ratio 2 (the page index) is
// written as the picture it stands for, not its image's top-left quarter.
TEST(BinaryProjectFile, FineScreenPictureIsWrittenAtOnePixelAPixel)
{
    platform::Bitmap fine(3, 2, 2);
    fine.SetPixel(2, 1, 0x102030);
    fine.SetPixel(1, 0, 0x405060);
    ByteWriter written, expected;
    written.BarePicture(fine);
    expected.BarePicture(fine.AtScaleOne());
    EXPECT_TRUE(written.Bytes() == expected.Bytes());
}

// The page index is counted as the copy of the chart the window counts it
// as: a chart with room for that copy opens, its page index (a little larger
// for its lines and numbers) read when what is left holds it, else left for
// the window to draw anew; a chart without room for it is refused.
TEST(BinaryProjectFile, PageIndexCountsAsTheChartItRepeats)
{
    const platform::Bitmap chart = SamplePicture(70, 50, 0x102030), pageIndex = SamplePicture(72, 52, 0x405060);
    const int64_t chartBytes = platform::PictureBytes(QSize(70, 50));
    const int64_t lines = platform::PictureBytes(QSize(72, 52)) - chartBytes;
    ByteWriter w;
    for (const platform::Bitmap* picture : {&chart, &chart, &pageIndex, &chart})
        w.BarePicture(*picture);   // the original picture, the chart, its page index, the editor's base
    const QByteArray bytes = QByteArray::fromStdString(w.Bytes());
    const struct {
        int64_t Budget;
        bool Opens, PageIndexRead;
    } cases[] = {
        {2 * chartBytes, true, false}, {2 * chartBytes + lines, true, true}, {2 * chartBytes - 1, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Budget);
        QByteArray copy = bytes;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        ByteReader reader(buffer, c.Budget);
        reader.BarePicture();
        EXPECT_TRUE(reader.BarePicture() == chart);
        if (!c.Opens) {
            EXPECT_THROW(reader.PassPageIndex(chart), platform::PictureError);
            continue;
        }
        reader.PassPageIndex(chart);
        EXPECT_TRUE(reader.BarePicture() == chart);   // read on past the page index
        EXPECT_TRUE(reader.PassedPageIndex() == (c.PageIndexRead ? pageIndex : platform::Bitmap()));
        EXPECT_EQ(reader.Remaining(), 0);
    }
}

TEST(BinaryProjectReader, Versions)
{
    TempAppFolder folder;
    const BinaryProject p = SampleProject();
    {
        // A version-1 file ends after item 34; what follows is not read.
        std::string bytes = Body(p);
        SetVersion(bytes, 1);
        BinaryProject r;
        ASSERT_EQ(ReadBytes(folder, bytes, r), BinaryReadResult::Read);
        EXPECT_EQ(r.Version, 1);
        EXPECT_TRUE(r.Editor.Empty());
        EXPECT_TRUE(r.EditorBaseImage.Empty());
        EXPECT_FALSE(r.UserSelectsFabricColour);
        EXPECT_EQ(r.MultiplesofTen, p.MultiplesofTen);
    }
    {
        std::string bytes = Body(p) + VersionThreeTail();
        SetVersion(bytes, 3);
        BinaryProject r;
        ASSERT_EQ(ReadBytes(folder, bytes, r), BinaryReadResult::Read);
        EXPECT_EQ(r.EditorForeColour, 0x112233);
        EXPECT_EQ(r.EditorBackColour, 0x445566);
        EXPECT_TRUE(r.EditorFillDiagonals);
        EXPECT_EQ(r.EditorRulerUnits, 1);
        ASSERT_EQ(r.FrenchKnots.size(), 1u);
        EXPECT_EQ(r.FrenchKnots[0].Reserved, (std::array<int32_t, 4>{-1, 2, 3, 4}));
        EXPECT_EQ(r.FrenchKnots[0].Colour, 0x0000FF);
    }
    for (int32_t version : {0, -1, 4, 99, INT32_MIN}) {
        std::string bytes = BinaryProjectBytes(p);
        SetVersion(bytes, version);
        BinaryProject r;
        r.RangeTitle = "untouched";
        std::string problem;
        EXPECT_EQ(ReadBinaryProjectFile(WriteBytes(folder, "v.bsb", bytes), r, problem), BinaryReadResult::Damaged)
            << version;
        EXPECT_EQ(problem, "the project format version " + std::to_string(version) + " is outside 1 to 3");
        EXPECT_EQ(r.RangeTitle, "untouched");
    }
}

TEST(BinaryProjectReader, MagicIsComparedUpToItsZero)
{
    TempAppFolder folder;
    std::string bytes = BinaryProjectBytes(SampleProject());
    std::memcpy(&bytes[60], "anything", 8);   // after the magic's zero byte
    BinaryProject r;
    EXPECT_EQ(ReadBytes(folder, bytes, r), BinaryReadResult::Read);
    bytes[0] = 'o';   // other letter case
    EXPECT_EQ(ReadBytes(folder, bytes, r), BinaryReadResult::NotAProject);
    std::string problem;
    EXPECT_EQ(ReadBinaryProjectFile(folder.file("missing.bsb"), r, problem), BinaryReadResult::CannotOpen);
    platform::Bitmap chart;
    EXPECT_FALSE(ReadBinaryProjectChartPicture(WriteBytes(folder, "x.bsb", bytes), chart));
}

TEST(BinaryProjectReader, DamagedFilesAreRefusedWhole)
{
    TempAppFolder folder;
    const BinaryProject sample = SampleProject();
    const std::string good = Body(sample);
    BinaryProject r;
    r.RangeTitle = "untouched";
    // Cut anywhere inside the version-2 part.
    for (size_t cut : {size_t(100), size_t(168), size_t(1000), good.size() / 2, good.size() - 1}) {
        EXPECT_EQ(ReadBytes(folder, good.substr(0, cut), r), BinaryReadResult::Damaged) << cut;
        EXPECT_EQ(r.RangeTitle, "untouched");
    }
    // A huge count, a huge picture and bad indexes.
    std::string huge = good;
    std::memcpy(&huge[168], "\xFF\xFF\xFF\x7F", 4);   // item 1's count
    EXPECT_EQ(ReadBytes(folder, huge, r), BinaryReadResult::Damaged);
    BinaryProject badPicture;
    badPicture.ChartPicture = SamplePicture(2, 2, 0);
    std::string picture = Body(badPicture);
    const size_t chartAt = 168 + 6 * 4 + 1 + 4 + 2;   // empty lists, flags and numbers of items 1 to 10
    ASSERT_EQ(picture.substr(chartAt, 8), std::string("\x02\0\0\0\x02\0\0\0", 8));
    std::memcpy(&picture[chartAt], "\x00\x00\x01\x00\x00\x00\x01\x00", 8);   // 65536 x 65536
    EXPECT_EQ(ReadBytes(folder, picture, r), BinaryReadResult::Damaged);

    BinaryProject badPair = sample;
    badPair.RangeBlends[0].Pairs = {QPoint(0, 9)};
    BinaryProject badStitch = sample;
    badStitch.BackStitches[0].ThreadIndex = 2;
    BinaryProject badKey = sample;
    badKey.KeyXRef[1].Index = 5;
    BinaryProject badId = sample;
    badId.Editor.PointList[0].ItemNumber = -1;
    for (const BinaryProject* bad : {&badPair, &badStitch, &badKey, &badId})
        EXPECT_EQ(ReadBytes(folder, BinaryProjectBytes(*bad), r), BinaryReadResult::Damaged);
    EXPECT_EQ(r.RangeTitle, "untouched");
}

// A text that fills its whole field, without the zero byte the writer ends
// every text with, reads as the writer writes it back: a range path so read
// is the path the saved project names.
TEST(BinaryProjectFile, TextFillingItsWholeFieldReadsBackAsSaved)
{
    BinaryProject p = SampleProject();
    const std::string longest(255, 'r');
    p.RangeFiles = {longest};
    p.CurrentRange = 0;
    std::string bytes = BinaryProjectBytes(p);
    const size_t at = bytes.find(longest);
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(bytes[at + 255], '\0');
    bytes[at + 255] = 'r';   // the field's last byte, the zero, taken by the text
    TempAppFolder folder;
    BinaryProject read, again;
    ASSERT_EQ(ReadBytes(folder, bytes, read), BinaryReadResult::Read);
    ASSERT_EQ(ReadBytes(folder, BinaryProjectBytes(read), again), BinaryReadResult::Read);
    EXPECT_EQ(read.RangeFiles, std::vector<std::string>{longest});
    EXPECT_EQ(again.RangeFiles, read.RangeFiles);
}

// The printed chart's count lies in four bytes that files of old hold 0 and
// their readers pass over: a file that stores it reads the same there, and
// a file of old reads as storing none.
TEST(BinaryProjectFile, ChartCountLiesInAFieldOldFilesLeaveZero)
{
    BinaryProject without = SampleProject();
    without.ChartCount = 0;
    const std::string old = BinaryProjectBytes(without);
    const std::string stored = BinaryProjectBytes(SampleProject());
    ASSERT_EQ(old.size(), stored.size());
    std::vector<size_t> differ;
    for (size_t i = 0; i < old.size(); ++i)
        if (old[i] != stored[i])
            differ.push_back(i);
    ASSERT_EQ(differ.size(), 1u);   // 14 fits its lowest byte
    EXPECT_EQ(stored[differ[0]], '\x0E');
    EXPECT_EQ(old.substr(differ[0], 4), std::string(4, '\0'));
    TempAppFolder folder;
    BinaryProject r;
    ASSERT_EQ(ReadBytes(folder, old, r), BinaryReadResult::Read);
    EXPECT_EQ(r.ChartCount, 0);
}

// A text object keeps its angle and start point in its font name's field,
// in bytes files of old leave 0: a file of old reads with the text where its
// stitches begin.
TEST(BinaryProjectFile, TextPlacementLiesInBytesOldFilesLeaveZero)
{
    BinaryProject p = SampleProject();
    textitem& text = p.Editor.TextList[0];
    text.FontAngle = 0;
    text.StartPoint = QPoint(0, 0);   // a text in the corner is told from a file of old
    text.Points = {{6, 9, 1}, {4, 11, 1}};
    TempAppFolder folder;
    BinaryProject r;
    ASSERT_EQ(ReadBytes(folder, BinaryProjectBytes(p), r), BinaryReadResult::Read);
    EXPECT_EQ(r.Editor.TextList.at(0), text);

    std::string old = BinaryProjectBytes(p);
    std::string name(80, '\0');
    std::memcpy(name.data(), "Arial", 5);
    name[TextPlacementAt] = 1;
    const size_t at = old.find(name);
    ASSERT_NE(at, std::string::npos);
    std::memset(&old[at + 5], 0, 75);   // the field as files of old hold it
    ASSERT_EQ(ReadBytes(folder, old, r), BinaryReadResult::Read);
    EXPECT_EQ(r.Editor.TextList.at(0).FontName, "Arial");
    EXPECT_EQ(r.Editor.TextList[0].StartPoint, QPoint(4, 9));
    EXPECT_EQ(r.Editor.TextList[0].FontAngle, 0);
    // A font name as long as the field allows is a name of old, not a placement.
    std::memset(&old[at], 'f', 79);
    ASSERT_EQ(ReadBytes(folder, old, r), BinaryReadResult::Read);
    EXPECT_EQ(r.Editor.TextList.at(0).FontName, std::string(79, 'f'));
    EXPECT_EQ(r.Editor.TextList[0].StartPoint, QPoint(4, 9));
}

// Numbers the chart is drawn and counted with are bounded: a file whose
// values cannot be drawn is refused, naming the value.
TEST(BinaryProjectReader, ValuesThatCannotBeDrawnAreRefused)
{
    TempAppFolder folder;
    struct Case {
        const char* problem;
        std::function<void(BinaryProject&)> spoil;
    };
    const Case cases[] = {
        {"stitch count", [](BinaryProject& p) { p.UsedThreads[0].Count = INT32_MIN; }},
        {"colour component", [](BinaryProject& p) { p.RangeThreads[1].Red = 3000000; }},
        {"page margin", [](BinaryProject& p) { p.Printout.TopMargin = 1415; }},
        {"page margin", [](BinaryProject& p) { p.Printout.LeftMargin = 1e300; }},
        {"font size", [](BinaryProject& p) { p.Printout.TitleSize = INT32_MAX; }},
        {"resolution", [](BinaryProject& p) { p.PDFPage.Dpi = INT32_MAX; }},
        {"back-stitch end", [](BinaryProject& p) { p.BackStitches[0].EndX = 1e30f; }},
        {"strands", [](BinaryProject& p) { p.BackStitches[0].NumberOfThreads = INT32_MIN; }},
        {"fabric count", [](BinaryProject& p) { p.Stitching.FabricCount = 0; }},
        {"complexity", [](BinaryProject& p) { p.Complexity = -7; }},
        {"thread sort method 100000 is outside 0 to 3", [](BinaryProject& p) { p.SortMethod = 100000; }},
        {"the strands 100000 is outside 1 to 6", [](BinaryProject& p) { p.Stitching.Strands = 100000; }},
        {"holes skipped", [](BinaryProject& p) { p.Stitching.HolesSkipped = 2; }},
        {"stitch type", [](BinaryProject& p) { p.Stitching.StitchType = -1; }},
        {"display style", [](BinaryProject& p) { p.Stitching.DisplayStyle = 5; }},
        {"fabric type", [](BinaryProject& p) { p.Stitching.FabricType = 9; }},
        {"margin units", [](BinaryProject& p) { p.Printout.DisplayUnits = -1; }},
        {"paper size", [](BinaryProject& p) { p.PDFPage.PaperSize = 28; }},
        {"paper orientation", [](BinaryProject& p) { p.PDFPage.Orientation = 2; }},
        {"paper side", [](BinaryProject& p) { p.PDFPage.Width = 0; }},
        {"crop offset", [](BinaryProject& p) { p.CropOffsetX = -1; }},
        {"crop offset", [](BinaryProject& p) { p.CropOffsetY = INT32_MAX; }},
        {"current range", [](BinaryProject& p) { p.CurrentRange = 4; }},
        {"number of symbols -1 is outside", [](BinaryProject& p) { p.NumberofSymbols = -1; }},
        {"symbol kind", [](BinaryProject& p) { p.SymbolMap[0].Kind = 2; }},
        {"chart count", [](BinaryProject& p) { p.ChartCount = -14; }},
        {"colour", [](BinaryProject& p) { p.Stitching.FabricColour = -1; }},
        {"colour", [](BinaryProject& p) { p.BackStitches[0].Colour = 0x1000000; }},
        {"colour-space divisions -2147483648 is outside 1 to 255",
         [](BinaryProject& p) { p.ConversionSettings.ColourSpace = INT32_MIN; }},
        {"colour-space divisions 256", [](BinaryProject& p) { p.ConversionSettings.ColourSpace = 256; }},
        {"dithering technique", [](BinaryProject& p) { p.ConversionSettings.DitherSetting = 9; }},
        {"merge threshold", [](BinaryProject& p) { p.ConversionSettings.MergeColourNumber = 1; }},
        {"blend preference", [](BinaryProject& p) { p.ConversionSettings.BlendPreferenceForSolids = 0; }},
        {"converted picture's side", [](BinaryProject& p) { p.ConversionSettings.Width = -1; }},
        {"colour weighting", [](BinaryProject& p) { p.ConversionSettings.HueWeight = NAN; }},
        {"the thread 321: the colour -1", [](BinaryProject& p) { p.RangeThreads[1].Colour = -1; }},
        {"the thread 310: the hue (no number)", [](BinaryProject& p) { p.UsedThreads[1].Hue = NAN; }},
        {"the thread Fabric: the saturation (no number)",
         [](BinaryProject& p) { p.FabricColours[0].Saturation = INFINITY; }},
        {"the thread lone: the value (brightness) 2", [](BinaryProject& p) { p.RangeBlends[1].Blend.Value = 2; }},
        {"kind of a key entry", [](BinaryProject& p) { p.KeyXRef[0].Kind = 4; }},
        {"the object number -1", [](BinaryProject& p) { p.BackStitches[1].ItemNumber = -1; }},
        {"display type", [](BinaryProject& p) { p.Editor.DisplayList[0].DisplayType = INT32_MIN; }},
        {"mirror axis", [](BinaryProject& p) { p.Editor.BlockList[0].Axis = 7; }},
        {"colour -5", [](BinaryProject& p) { p.Editor.TextList[0].Colour = -5; }},
        {"angle", [](BinaryProject& p) { p.Editor.TextList[0].FontAngle = INT32_MAX; }},
        {"position", [](BinaryProject& p) { p.Editor.TextList[0].StartPoint = QPoint(INT32_MIN, 0); }},
    };
    BinaryProject r;
    r.RangeTitle = "untouched";
    for (const Case& c : cases) {
        BinaryProject bad = SampleProject();
        c.spoil(bad);
        std::string problem;
        EXPECT_EQ(ReadBinaryProjectFile(WriteBytes(folder, "bad.bsb", BinaryProjectBytes(bad)), r, problem),
                  BinaryReadResult::Damaged)
            << c.problem;
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        EXPECT_EQ(r.RangeTitle, "untouched");
    }
}

// The picture frame lies in the zero bytes that end the file: it reads back
// exactly as written, the file keeps its length, and a file of old (its tail
// zero, or no tail at all) reads without one. A frame no chart makes is refused.
TEST(BinaryProjectFile, PictureFrameLiesInBytesOldFilesLeaveZero)
{
    BinaryProject p = SampleProject();
    const PictureFrameRecord frame{QSize(198, 124), QRectF(-10.000000000000002, 0.1 + 0.2, 238.00000000000003, 1.0 / 3),
                                   QRectF(0, 0.30000000000000004, 198, 1e-7)};
    const std::string old = BinaryProjectBytes(p);
    p.OriginalFrame = frame;
    const std::string stored = BinaryProjectBytes(p);
    EXPECT_EQ(stored.size(), old.size());
    TempAppFolder folder;
    BinaryProject r;
    ASSERT_EQ(ReadBytes(folder, stored, r), BinaryReadResult::Read);
    ASSERT_TRUE(r.OriginalFrame);
    EXPECT_EQ(r.OriginalFrame->Picture, frame.Picture);
    for (const auto& [read, written] : {std::pair{r.OriginalFrame->Rect, frame.Rect}, std::pair{r.OriginalFrame->Shown, frame.Shown}}) {
        EXPECT_EQ(read.x(), written.x());
        EXPECT_EQ(read.y(), written.y());
        EXPECT_EQ(read.width(), written.width());
        EXPECT_EQ(read.height(), written.height());
    }
    for (const std::string& without : {old, Body(p)}) {
        BinaryProject none;
        ASSERT_EQ(ReadBytes(folder, without, none), BinaryReadResult::Read);
        EXPECT_FALSE(none.OriginalFrame);
    }
    p.OriginalFrame->Rect.setWidth(std::nan(""));
    EXPECT_EQ(ReadBytes(folder, BinaryProjectBytes(p), r), BinaryReadResult::Damaged);
    p.OriginalFrame = frame;
    p.OriginalFrame->Picture = QSize(0, 124);
    EXPECT_EQ(ReadBytes(folder, BinaryProjectBytes(p), r), BinaryReadResult::Damaged);
}
