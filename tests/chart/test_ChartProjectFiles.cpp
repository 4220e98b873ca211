// The chart taking a binary project file and giving it back: every item the
// file holds must reach the chart or the window's part, and come back.
#include "chart/ChartProjectFiles.h"
#include "common/FileBounds.h"
#include "project/BinaryProjectReader.h"
#include "project/BinaryProjectWriter.h"
#include "project/ProjectFixtures.h"
#include "support/TempAppFolder.h"
#include <QFile>
#include <gtest/gtest.h>

namespace {

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}   // namespace

TEST(ChartProjectFiles, BinaryProjectThroughTheChartIsTheSameFile)
{
    TempAppFolder folder;
    const BinaryProject stored = SampleProject();
    ASSERT_TRUE(WriteBinaryProjectFile(folder.file("stored.bsb"), stored));
    BinaryProject read;
    std::string problem;
    ASSERT_EQ(ReadBinaryProjectFile(folder.file("stored.bsb"), read, problem), BinaryReadResult::Read) << problem;

    ChartDocument chart;
    // This installation knows the supplied ranges only: the stored one is added.
    chart.Catalogue.RangeFiles.assign(stored.RangeFiles.begin(), stored.RangeFiles.begin() + 3);
    TakeBinaryProject(chart, read);
    EXPECT_EQ(chart.Catalogue.CurrentRange, 3);
    EXPECT_EQ(chart.Catalogue.SelectedFabric.Green, 0xEE);   // the colour's parts are worked out
    EXPECT_EQ(chart.EditorBaseImage, stored.EditorBaseImage);

    // What the window shows itself stays with the file read.
    ChartChoices choices;
    choices.SimpleKey = read.SimpleKey;
    choices.MultiplesofTen = read.MultiplesofTen;
    choices.ChartCountText = std::to_string(read.ChartCount);
    ASSERT_TRUE(
        WriteBinaryProjectFile(folder.file("again.bsb"), BinaryProjectOf(chart, choices, read.PageIndexPicture)));
    const QByteArray before = FileBytes(folder.file("stored.bsb"));
    ASSERT_FALSE(before.isEmpty());
    EXPECT_TRUE(FileBytes(folder.file("again.bsb")) == before);
}

TEST(ChartProjectFiles, BinaryProjectVersions)
{
    // A version 1 file has no editor part: the chart picture is the editor's
    // base and the fabric picture is forgotten. Version 3 brings the editor's
    // colours and the french knots.
    for (const int32_t version : {1, 3}) {
        SCOPED_TRACE(version);
        BinaryProject p = SampleProject();
        p.Version = version;
        p.EditorForeColour = 0x123456;
        p.EditorColoursUnset = false;
        p.FrenchKnots.resize(2);
        ChartDocument chart;
        chart.FabricPictureImage = SamplePicture(1, 1, 9);
        TakeBinaryProject(chart, p);
        EXPECT_EQ(chart.EditorBaseImage == chart.ChartPicture, version == 1);
        EXPECT_EQ(chart.FabricPictureImage.Empty(), version == 1);
        EXPECT_EQ(chart.EditorObjects.Empty(), version == 1);
        EXPECT_EQ(chart.EditorForeColour, version > 2 ? 0x123456 : 0);
        EXPECT_EQ(chart.EditorColoursUnset, version < 3);
        EXPECT_EQ(chart.FrenchKnots.size(), version > 2 ? 2u : 0u);
    }
}

// A back stitch's thread is the key's first entry of its colour, as the key's
// sort points it; a file that points a stitch at an entry of another colour
// is taken so, whatever the window sorts afterwards.
TEST(ChartProjectFiles, BackStitchesPointAtTheKeyEntryOfTheirColour)
{
    BinaryProject p = SampleProject();   // the key: white, then 310 (black)
    p.BackStitches[0].ThreadIndex = 0;   // black, pointed at white
    p.BackStitches[1].ThreadIndex = 1;   // white, pointed at black
    p.BackStitches.push_back(p.BackStitches[0]);
    p.BackStitches[2].Colour = 0x123456;   // in no key entry
    p.BackStitches[2].ThreadIndex = 1;
    ChartDocument chart;
    TakeBinaryProject(chart, p);
    ASSERT_EQ(chart.BackStitches.size(), 3u);
    EXPECT_EQ(chart.BackStitches[0].ThreadIndex, 1);
    EXPECT_EQ(chart.BackStitches[1].ThreadIndex, 0);
    EXPECT_EQ(chart.BackStitches[2].ThreadIndex, 0);
}

// An image editor object whose line is longer than the project reader reads
// (a rubber's record of a large chart's stitches) refuses the save, naming
// the limit, instead of writing a project that would never open again.
TEST(ChartProjectFiles, ProjectLargerThanTheReaderReadsIsNotWritten)
{
    ChartDocument chart;
    chart.ChartPicture = platform::Bitmap(4, 4);
    eraseitem erased;
    const pixel far{-1'000'000'000, -1'000'000'000, 0xFFFFFF};
    const size_t written = std::string(",-1000000000,-1000000000,16777215").size();
    erased.Points.assign(size_t(text_bounds::Project.MaxLineLength) / written + 1, far);
    chart.EditorObjects.EraseList.push_back(std::move(erased));
    try {
        TextProjectFiles(chart, ChartChoices(), "/tmp/large.bs");
        FAIL() << "written";
    } catch (const platform::FileError& e) {
        EXPECT_NE(std::string(e.what()).find("no project file this program reads holds more than"), std::string::npos)
            << e.what();
    }
}
