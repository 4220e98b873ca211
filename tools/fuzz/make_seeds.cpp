// Writes the seed inputs of every fuzz target with the program's own
// writers, one folder per target under the folder given.
#include "tools/fuzz/FuzzInput.h"
#include "app/ChartSettings.h"
#include "editor/library/BlockLibraryStore.h"
#include "editor/library/StitchLibraryStore.h"
#include "platform/Bitmap.h"
#include "platform/IniFile.h"
#include "platform/TextLines.h"
#include "project/BinaryProjectWriter.h"
#include "project/TextProjectWriter.h"
#include "symbols/SymbolMapFile.h"
#include "tests/project/ProjectFixtures.h"
#include "tests/support/TestJpeg.h"
#include "tests/support/TestMetafile.h"
#include "threads/BlendFile.h"
#include "threads/FabricFile.h"
#include "threads/FlossRangeFile.h"
#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <cstdio>

namespace {

// Set once in main from the command line, before the first call of seed, which puts it in front of
// the paths it returns.
QString root;

// Making the folder here lets callers write to the path at once. mkpath also creates missing
// parents and accepts a folder that exists, so repeated calls for one target do no harm.
QString seed(const QString& target, const QString& name)
{
    QDir().mkpath(root + "/" + target);
    return root + "/" + target + "/" + name;
}

void writeLines(const QString& path, const std::vector<std::string>& lines)
{
    platform::TextLines text;
    text.Lines = lines;
    text.SaveToFile(path);
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    platform::WriteFileAtomically(path, bytes.toStdString());
}

// A picture input: the byte that chooses the extension, then the file.
void writePicture(const QString& name, char extensionIndex, const QByteArray& file)
{
    // The index counts in the extension list of the picture target, which takes it modulo 7: 0 is
    // .bmp, 1 .png, 2 .jpg, 4 .gif, 5 .emf and 6 .wmf. The preview target has another order, so
    // its seeds do not go through here.
    writeBytes(seed("picture", name), QByteArray(1, extensionIndex) + file);
}

void put32(QByteArray& b, uint32_t v)
{
    // Lowest byte first, whatever the machine's own order: 0x464D4520 is appended as 20 45 4D 46,
    // which reads " EMF".
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}

// A small metafile: header, one rectangle, end of file.
QByteArray metafile()
{
    QByteArray b;
    put32(b, 1);
    put32(b, 88);
    for (int32_t v : {0, 0, 99, 49, 0, 0, 2646, 1323})
        put32(b, uint32_t(v));
    put32(b, 0x464D4520);
    put32(b, 0x10000);
    // The sizes must agree with what is appended: the header is 22 values of 4 bytes, 88 in all,
    // the rectangle 24 and the end record 20, giving 132 bytes in the 3 records counted next. A
    // record added below changes both totals.
    put32(b, 88 + 24 + 20);
    put32(b, 3);
    put32(b, 0);
    put32(b, 0);
    put32(b, 0);
    put32(b, 0);
    for (int32_t v : {1024, 768, 320, 240})
        put32(b, uint32_t(v));
    put32(b, 43);   // rectangle
    put32(b, 24);
    for (int32_t v : {10, 10, 60, 40})
        put32(b, uint32_t(v));
    put32(b, 14);   // end of file
    put32(b, 20);
    put32(b, 0);
    put32(b, 16);
    // The end record closes by repeating its own size, so this stays equal to the 20 at its start.
    put32(b, 20);
    return b;
}

// A 2 x 1 GIF (Qt writes none): blue, then its transparent colour.
QByteArray gif()
{
    // The length is given because the data holds zero bytes; without it the array would end at the
    // first one. It must follow each change of the bytes: 13 + 6 + 8 + 10 + 6 = 43.
    return QByteArray("GIF89a\x02\0\x01\0\x80\0\0"
                      "\0\0\xff\0\0\0"
                      "\x21\xf9\x04\x01\0\0\x01\0"
                      "\x2c\0\0\0\0\x02\0\x01\0\0"
                      "\x02\x02\x44\x0a\0\x3b",
                      43);
}

QByteArray encoded(const platform::Bitmap& picture, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(picture.Image());
    return bytes;
}

} // namespace

// Order matters here: the project picture seeds are copies of the picture folder, and the first
// preview seeds are read back from library, range, blend and project files written earlier.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    fuzz::StartApplication();
    root = QString::fromLocal8Bit(argv[1]);

    const BinaryProject project = SampleProject();
    writeBytes(seed("binary_project", "sample.bsb"), QByteArray::fromStdString(BinaryProjectBytes(project)));
    // Only the chart picture is set, so the other parts of the project are written as they stand
    // by default.
    BinaryProject bare;
    bare.ChartPicture = SamplePicture(2, 2, 5);
    writeBytes(seed("binary_project", "bare.bsb"), QByteArray::fromStdString(BinaryProjectBytes(bare)));

    TextProjectSettings settings;
    settings.ChartPicturePath = "chart.bmp";
    settings.ImageWidth = 5;
    settings.ImageHeight = 7;
    settings.BackStitches = project.BackStitches;
    settings.SymbolMap = project.SymbolMap;
    settings.NumberofSymbols = 3;
    settings.ChartSymbols = true;
    settings.Printout = project.Printout;
    settings.RangeFile = "DMCCottonFloss";
    writeLines(seed("text_project", "sample.bs"), TextProjectLines(settings, SampleEditorLists(), "base.bmp"));
    writeLines(seed("text_project", "plain.bs"), TextProjectLines(TextProjectSettings{}, EditorLists{}, ""));

    skeindata skein;
    writeLines(seed("range", "sample.csv"), FlossRangeFileLines("Tiny", skein, project.RangeThreads));
    // The blends come from the same sample project as the threads in sample.csv, the range file
    // named in the header.
    writeLines(seed("blend", "sampleBlend.csv"), WriteBlendFileLines("sample.csv", project.RangeBlends));
    writeLines(seed("background", "background.csv"),
               {"# fabrics", ThreadLine(project.FabricColours[0]), FabricLine("Cream", "Cream", 250, 240, 220)});

    {
        // The inner scope ends this IniFile before the other settings seeds are written.
        platform::IniFile ini(seed("ini", "ChartCreator.ini"));
        ChartSettings settingsFile;
        settingsFile.Write(ini);
        ChartSettings::WriteRange(ini, 0, "DMC", "DMCCottonFloss");
        ChartSettings::ImageEditorSection::WriteSnapInterval(ini, 5);
    }

    // Files of many short lines, as large as those that once cost gigabytes,
    // and settings and stitches whose values no dialog gives.
    const QByteArray lineFeeds12(12 << 20, '\n'), lineFeeds30(30 << 20, '\n');
    // The shifts count in mebibytes: 12 << 20 is 12,582,912 line feeds and 30 << 20 is 31,457,280,
    // each an empty line to a reader.
    writeBytes(seed("range", "lineFeeds.csv"), lineFeeds12);
    writeBytes(seed("blend", "lineFeedsBlend.csv"), lineFeeds12);
    writeBytes(seed("background", "lineFeeds.csv"), lineFeeds30);
    writeBytes(seed("ini", "lineFeeds.ini"), lineFeeds12);
    writeBytes(seed("text_project", "lineFeeds.bs"), lineFeeds30);
    // 1e300 still fits a double but lies far outside the range of a 32-bit integer or a float. In
    // the settings below, 1e400 is too large even for a double.
    writeBytes(seed("text_project", "farStitch.bs"), "Stitch,1e300,0,1,1,0,1\r\n");
    writeBytes(seed("ini", "damaged.ini"),
               "[PrintSettings]\r\nTitleSize=nan\r\nTopMargin=1e400\r\n[ChartSettings]\r\nThreadNumber=-5\r\n");
    QByteArray noise;
    // A fixed formula gives the same bytes on each run: 13 for i = 0, then 7932 % 251 = 151. The
    // sequence repeats after 251 bytes and stays within 0 to 250.
    for (int i = 0; i < 4096; ++i)
        noise.append(char((i * 7919 + 13) % 251));
    writeBytes(seed("ini", "noise.ini"), noise);

    std::vector<symboltoglyphxref> map = DefaultSymbolMap(20);
    // One entry of each sort: kind 0 is a shape and needs no font name, kind 1 is a character
    // whose font name counts when the map is compared.
    map[3] = {0, 9, ""};
    map[4] = {1, 65, "Wingdings"};
    writeLines(seed("symbol_map", "SymbolToGlyphXRef.csv"), SymbolMapLines(map));

    BlockLibraryStore blocks;
    blocks.BlockSectionTitles = {"Flowers", "Borders"};
    blocklibrary block;
    block.LibraryNumber = 0;
    block.SectionNumber = 1;
    block.Name = "Corner";
    block.Block.Area = {0, 0, 3, 2};
    // The points stay inside the 3 by 2 area, with x from 0 to 2 and y from 0 to 1.
    block.Block.Points = {{0, 0, 0, 0, 0x0000FF, false}, {1, 1, 1, 1, 0x00FF00, false}, {2, 1, 2, 1, 0xFF0000, false}};
    blocks.BlockLibrary = {block};
    blocks.WriteBlockLibrary(seed("block_library", "BlockLibrary.csv"));

    StitchLibraryStore stitches;
    stitches.StitchSectionTitles = {"Stars"};
    librarydata item;
    item.LibraryNumber = 0;
    item.SectionNumber = 0;
    item.Name = "Star 2x2";
    item.Area = {0, 0, 2, 2};
    // Stitch ends are grid corners, so a 2 by 2 area allows 0 to 2 on both axes: two crossing
    // diagonals and an upright through the middle.
    item.Stitches = {{0, 0, 2, 2, 1, 0x0000FF}, {2, 0, 0, 2, 2, 0xFF0000}, {1, 0, 1, 2, 1, 0}};
    stitches.SpecialityStitchLibrary = {item};
    stitches.WriteSpecialityStitchLibrary(seed("stitch_library", "SpecialityStitches.csv"));

    const platform::Bitmap picture = SamplePicture(7, 5, 9);
    picture.SaveToFile(seed("picture", "raw.bmp"));
    // The bitmap is saved to disk and read back so that the extension byte can go in front. The
    // raw file is then removed, as it has no such byte: its leading B, 66, would be taken as 66 %
    // 7 = 3, .jpeg, and it would be copied to the project pictures too.
    QFile bmp(seed("picture", "raw.bmp"));
    bmp.open(QIODevice::ReadOnly);
    writePicture("chart.bmp", 0, bmp.readAll());
    bmp.close();
    QFile::remove(seed("picture", "raw.bmp"));
    writePicture("photo.png", 1, encoded(picture, "PNG"));
    writePicture("photo.jpg", 2, encoded(picture, "JPEG"));
    // The codings and colour forms of JPEG besides the plain one.
    writePicture("progressive cmyk.jpg", 2, TestJpeg(7, 5, {255, 55, 155, 255}, {JCS_CMYK, JCS_UNKNOWN, true}));
    writePicture("arithmetic.jpg", 2, TestJpeg(7, 5, {200, 40, 90}, {JCS_RGB, JCS_UNKNOWN, true, true}));
    writePicture("drawing.emf", 5, metafile());
    writePicture("photo.gif", 4, gif());
    const QString wmfPath = seed("picture", "raw.wmf");
    WriteTestMetafile(wmfPath);
    QFile wmf(wmfPath);
    wmf.open(QIODevice::ReadOnly);
    // Kept in memory because the preview seeds use these bytes again after the raw file is gone.
    const QByteArray windowsMetafile = wmf.readAll();
    wmf.close();
    QFile::remove(wmfPath);
    writePicture("drawing.wmf", 6, windowsMetafile);

    // The pictures a project names: the same inputs as the picture reader's.
    QDir().mkpath(root + "/project_pictures");
    // The extension bytes stay valid because both targets list the same seven extensions in the
    // same order. QFile::copy does not overwrite, so a copy from an earlier run stays as it was.
    for (const QFileInfo& file : QDir(root + "/picture").entryInfoList(QDir::Files))
        QFile::copy(file.filePath(), root + "/project_pictures/" + file.fileName());

    // The open dialogue's previews of the files above: extension byte, then the file.
    const std::pair<const char*, char> previews[] = {
        {"stitch_library/SpecialityStitches.csv", 0}, {"block_library/BlockLibrary.csv", 0},
        {"range/sample.csv", 0},                      {"blend/sampleBlend.csv", 0},
        {"text_project/sample.bs", 2},                {"binary_project/bare.bsb", 3},
    };
    for (const auto& [name, extension] : previews) {
        QFile file(root + "/" + name);
        file.open(QIODevice::ReadOnly);
        // The byte counts in the preview target's own list: 0 is .csv, 2 .bs and 3 .bsb. The
        // source folder is dropped from the name, so two entries with the same file name would
        // overwrite each other.
        writeBytes(seed("file_preview", QFileInfo(name).fileName()), QByteArray(1, extension) + file.readAll());
    }
    // Every kind of picture the dialogue previews.
    const std::pair<const char*, QByteArray> pictures[] = {
        {"chart.bmp", QByteArray::fromStdString(picture.BmpBytes())},        {"photo.png", encoded(picture, "PNG")},
        {"drawing.emf", metafile()},              {"photo.jpg", encoded(picture, "JPEG")},
        {"photo.gif", gif()},   {"drawing.wmf", windowsMetafile},
    };
    // Pictures start at index 4 of the preview extensions, so the array must keep their order:
    // chart.bmp gets 4, drawing.emf 6 and drawing.wmf 9.
    for (size_t i = 0; i < std::size(pictures); ++i)
        writeBytes(seed("file_preview", pictures[i].first), QByteArray(1, char(4 + i)) + pictures[i].second);
    return 0;
}
