// The previews of the open dialogue, drawn headless into bitmaps.
#include "tests/project/ProjectFixtures.h"
#include "tests/support/TempAppFolder.h"
#include "tests/support/TestMetafile.h"
#include "platform/Canvas.h"
#include "project/BinaryProjectWriter.h"
#include "project/FilePreview.h"
#include <gtest/gtest.h>

namespace {

int LineHeight()
{
    platform::Bitmap b(10, 10);
    platform::Canvas c(b);
    return c.TextHeight("bdfghjklpqtBDFGHJKLPQT");
}

bool AllWhite(const platform::Bitmap& b)
{
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (b.Pixel(x, y) != 0xFFFFFF)
                return false;
    return true;
}

platform::Bitmap Plain(int w, int h, int32_t colour)
{
    platform::Bitmap b(w, h);
    b.Fill(colour);
    return b;
}

} // namespace

TEST(FilePreview, PicturesFitTheTopLeftCorner)
{
    TempAppFolder folder;
    Plain(500, 250, 0x0000FF).SaveToFile(folder.file("WIDE.BMP"));   // upper-case extension
    Plain(10, 10, 0x00FF00).SaveToFile(folder.file("small.bmp"));
    const platform::Bitmap wide = RenderFilePreview(folder.file("WIDE.BMP"), 249, 313);
    ASSERT_EQ(wide.Width(), 249);
    ASSERT_EQ(wide.Height(), 313);
    EXPECT_EQ(wide.Pixel(248, 123), 0x0000FF);   // 500 x 250 scaled by 500 / 249 into 249 x 124
    EXPECT_EQ(wide.Pixel(248, 124), 0xFFFFFF);
    // A photograph decoded at the size it is drawn at covers the same area.
    ASSERT_TRUE(Plain(500, 250, 0x0000FF).Image().save(folder.file("wide.jpg"), "JPEG", 95));
    const platform::Bitmap photo = RenderFilePreview(folder.file("wide.jpg"), 249, 313);
    EXPECT_NEAR(photo.Pixel(248, 123) & 0xFF, 0xFF, 8);
    EXPECT_EQ(photo.Pixel(248, 124), 0xFFFFFF);
    const platform::Bitmap small = RenderFilePreview(folder.file("small.bmp"), 249, 313);
    EXPECT_EQ(small.Pixel(9, 9), 0x00FF00);
    EXPECT_EQ(small.Pixel(10, 10), 0xFFFFFF);
    const platform::Bitmap metafile = RenderFilePreview(WriteTestMetafile(folder.file("drawing.wmf")), 249, 313);
    EXPECT_EQ(metafile.Pixel(30, 30), TestMetafileRed);
    EXPECT_EQ(metafile.Pixel(145, 70), TestMetafileBlue);

    // A text project shows the chart picture beside it, a binary one the chart it holds.
    folder.write("small.bs", {"Title,x"});
    EXPECT_EQ(RenderFilePreview(folder.file("small.bs"), 100, 100).Pixel(5, 5), 0x00FF00);
    folder.write("alone.bs", {"Title,x"});
    const platform::Bitmap notFound = RenderFilePreview(folder.file("alone.bs"), 200, 100);
    EXPECT_FALSE(AllWhite(notFound));
    BinaryProject project;
    project.ChartPicture = Plain(20, 20, 0x123456);
    ASSERT_TRUE(WriteBinaryProjectFile(folder.file("chart.bsb"), project));
    EXPECT_EQ(RenderFilePreview(folder.file("chart.bsb"), 100, 100).Pixel(19, 19), 0x123456);
    folder.write("bad.bsb", {"not a project"});
    const platform::Bitmap unable = RenderFilePreview(folder.file("bad.bsb"), 200, 100);
    EXPECT_FALSE(AllWhite(unable));
    EXPECT_EQ(unable.Pixel(50, 90), 0xFFFFFF);
    EXPECT_FALSE(unable == notFound);
    // No file, or a kind without a preview.
    EXPECT_FALSE(AllWhite(RenderFilePreview(QString(), 200, 100)));
    EXPECT_EQ(RenderFilePreview(QString(), 200, 100), RenderFilePreview(folder.file("x.doc"), 200, 100));
}

TEST(FilePreview, CsvKinds)
{
    struct Case {
        std::vector<std::string> lines;
        CsvKind kind;
    } cases[] = {
        {{"# ColourNumber,Description,Red,Green,Blue,RGB Value,Anchor"}, CsvKind::ThreadColours},
        {{"Name,Description,Red,Green,Blue,RGB"}, CsvKind::ThreadColours},
        {{"# Colour Component Names,Description,Red,Green,Blue,RGB Value,"}, CsvKind::BlendColours},
        {{"# Stitch,+ve int Library Number, Section Number, string Name"}, CsvKind::SpecialityStitches},
        {{"# Name,Description,Red,Green,Blue,RGB and Block,+ve int Library Number, Section Number, string Name"},
         CsvKind::Blocks},
        {{"# ColourNumber,Description,Red,Green,Blue,RGB Value,", "# Block,+ve int Library Number, Section Number, "
                                                                  "string Name"},
         CsvKind::ThreadColours},
        {{"1,2,3", "# nothing"}, CsvKind::Other},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecideCsvKind(c.lines), c.kind) << c.lines[0];
}

TEST(FilePreview, ThreadAndBlendSwatches)
{
    TempAppFolder folder;
    const int h = LineHeight();
    QStringList threads{"# ColourNumber,Description,Red,Green,Blue,RGB Value,Anchor"};
    for (int i = 0; i < 15; ++i)
        threads << QString("%1,name,0,0,255,%2,").arg(i).arg(i == 0 ? 255 : 0xFF0000);
    folder.write("range.csv", threads);
    const platform::Bitmap p = RenderFilePreview(folder.file("range.csv"), 249, 313);
    EXPECT_EQ(p.Pixel(h, h + 6), 255);                 // the first swatch
    EXPECT_EQ(p.Pixel(h + 8, h + 14), 255);
    EXPECT_EQ(p.Pixel(h + 9, h + 6), 0xFFFFFF);        // right edge left out
    EXPECT_EQ(p.Pixel(h + 140, h + 6), 0xFF0000);      // fifteenth swatch, same row
    EXPECT_EQ(p.Pixel(h, h + 16), 0xFFFFFF);           // second row of the 20-pixel strip: empty

    // A blend's swatch is as large as a thread's, on the same grid; a file of
    // more blends than the pane holds shows the rows it holds.
    QStringList blends{"# Colour Component Names,Description,Red,Green,Blue,RGB Value,"};
    for (int i = 0; i < 3000; ++i)
        blends << QString("a,b,0,0,0,%1").arg(i == 16 ? 0x0000FF : 65280);
    folder.write("blends.csv", blends);
    const platform::Bitmap b = RenderFilePreview(folder.file("blends.csv"), 249, 313);
    EXPECT_EQ(b.Pixel(h, h + 6), 65280);
    EXPECT_EQ(b.Pixel(h + 8, h + 14), 65280);
    EXPECT_EQ(b.Pixel(h + 9, h + 6), 0xFFFFFF);        // the gap after it
    EXPECT_EQ(b.Pixel(h + 10, h + 16), 0x0000FF);      // the seventeenth, second row
    EXPECT_EQ(b.Pixel(h + 18, h + 24), 0x0000FF);
    const int lastRow = (313 - (h + 6) - 9) / 10;     // the last whole in the pane
    EXPECT_EQ(b.Pixel(h + 148, h + 6 + 10 * lastRow + 8), 65280);
}

TEST(FilePreview, LibraryEntries)
{
    TempAppFolder folder;
    const int h = LineHeight();
    folder.write("stitches.csv", {"# Stitch,+ve int Library Number, Section Number, string Name",
                                  "Stitch,1,0,Star,0,0,(0,0),(2,2),0,0,2,0,1,255,"});
    const platform::Bitmap s = RenderFilePreview(folder.file("stitches.csv"), 249, 313);
    EXPECT_EQ(s.Pixel(h + 3, h + 6), 255);        // the segment, four pixels to a stitch
    EXPECT_EQ(s.Pixel(h + 8, h + 6), 0xFFFFFF);   // its end pixel left out
    const int separator = h + 6 + std::max(8, h) + 2;
    EXPECT_EQ(s.Pixel(h + 1, separator), 0);

    folder.write("blocks.csv", {"# Block,+ve int Library Number, Section Number, string Name",
                                "Block,1,0,Square,0,0,0,2,2,1,1,1,65280,",
                                "Block,2,0,Damaged,0,0,0,2,2,99999999,1,1,65280,"});
    const platform::Bitmap b = RenderFilePreview(folder.file("blocks.csv"), 249, 313);
    EXPECT_EQ(b.Pixel(h + 2, h + 8), 65280);
    EXPECT_EQ(b.Pixel(h + 3, h + 9), 65280);
    EXPECT_EQ(b.Pixel(h + 4, h + 8), 0xFFFFFF);
    // Too small an area for the entries: the title alone.
    EXPECT_NO_THROW(RenderFilePreview(folder.file("blocks.csv"), 5, 5));
}

// A coordinate beyond the libraries' bound reads as 0, as the libraries read
// it: a segment from far away is no line across the preview (and no number
// the drawing multiplies overflows).
TEST(FilePreview, LibraryCoordinatesBeyondTheBoundReadAsZero)
{
    TempAppFolder folder;
    const int h = LineHeight();
    folder.write("stitches.csv", {"# Stitch,+ve int Library Number, Section Number, string Name",
                                  "Stitch,1,0,Far,0,0,(0,0),(2,2),-900000000,1,900000000,1,1,255,"});
    const platform::Bitmap s = RenderFilePreview(folder.file("stitches.csv"), 249, 313);
    for (int x = 0; x < s.Width(); ++x)
        EXPECT_NE(s.Pixel(x, h + 6 + 4), 255) << x;
}
