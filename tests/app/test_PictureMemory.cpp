// No input costs the program a gigabyte: small files that declare huge
// pictures, a project that names such a picture three times and a metafile of
// a million records, each taken by the road a user takes it (opened shrunk or
// at its full size, named by a project, shown in the open dialogue's
// preview). A process's peak memory only grows, so each road runs in a
// process of its own: this test program again, running the one road named in
// its environment.
#include "app/ResizeImage.h"
#include "app/StitchForm.h"
#include "platform/Bitmap.h"
#include "platform/Dialogs.h"
#include "project/OpenDialogue.h"
#include "project/OpenImageDialogue.h"
#include "tests/support/TempAppFolder.h"
#include <QAction>
#include <QBuffer>
#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <png.h>
#include <string>
#include <vector>

namespace {

constexpr const char* RoadVariable = "CHART_MEMORY_ROAD";

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A PNG of one grey: at 12000 x 12000, a file of about 140 KB. With
// `manyColours`, a photograph's worth of colours instead: squares of 11
// pixels, each of a colour of its own, as many as a large photograph holds.
void WritePng(const QString& path, int side = 12000, bool manyColours = false)
{
    FILE* file = std::fopen(QFile::encodeName(path).constData(), "wb");
    ASSERT_NE(file, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        std::fclose(file);
        FAIL() << "cannot write " << path.toStdString();
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(side), png_uint_32(side), 8,
                 manyColours ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const int square = 11, squaresARow = (side + square - 1) / square;
    std::vector<png_byte> row(size_t(side) * (manyColours ? 3 : 1), 0x80);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; manyColours && x < side; ++x) {
            const uint32_t colour = uint32_t((y / square) * squaresARow + x / square) * 2654435761u >> 8;
            for (int c = 0; c < 3; ++c)
                row[size_t(x) * 3 + size_t(c)] = png_byte(colour >> (8 * c));
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

QByteArray LittleEndian(const std::vector<quint32>& values)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    for (quint32 v : values)
        out << v;
    return bytes;
}

// An enhanced metafile whose frame is `side` pixels square at 96 dpi, with
// `lines` line records between its header and its end.
QByteArray Metafile(int side, int lines)
{
    const quint32 frame = quint32((int64_t(side) * 2540 + 48) / 96);
    const quint32 total = 88 + 16 * quint32(lines) + 20;
    QByteArray data = LittleEndian({1,
                                    88,
                                    0,
                                    0,
                                    quint32(side - 1),
                                    quint32(side - 1),
                                    0,
                                    0,
                                    frame,
                                    frame,
                                    0x464D4520,
                                    0x10000,
                                    total,
                                    quint32(lines) + 2,
                                    0,
                                    0,
                                    0,
                                    0,
                                    0,
                                    0,
                                    0,
                                    0});
    data.reserve(qsizetype(total));
    for (int i = 0; i < lines; ++i)
        data += LittleEndian({54, 16, quint32(i % side), quint32((i * 7) % side)});   // LineTo
    data += LittleEndian({14, 20, 0, 16, 20});                                        // end of file
    return data;
}

// A JPEG of 64 x 48 pixels whose header declares 12000 x 12000.
QByteArray CutJpeg()
{
    QImage picture(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            picture.setPixel(x, y, qRgb(x * 4, y * 5, 128));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPEG", 50);
    const qsizetype frame = jpeg.indexOf("\xff\xc0");
    for (int at : {5, 7}) {   // height, then width, high byte first
        jpeg[frame + at] = char(12000 >> 8);
        jpeg[frame + at + 1] = char(12000 & 0xFF);
    }
    return jpeg;
}

// An 8-bit run-length BMP of 12000 x 12000 pixels in about 1.5 KB: each row
// one run of grey, the picture ended early by its end-of-bitmap code.
QByteArray RunLengthBmp()
{
    QByteArray palette;
    for (int i = 0; i < 256; ++i)
        palette += LittleEndian({quint32(i * 0x010101)});
    QByteArray runs;
    for (int row = 0; row < 100; ++row)
        runs += QByteArray("\xff\x80\x00\x00", 4);   // 255 pixels of colour 128, end of line
    runs += QByteArray("\x00\x01", 2);               // end of bitmap
    const quint32 offset = 14 + 40 + 1024;
    QByteArray bmp = "BM" + LittleEndian({offset + quint32(runs.size()), 0, offset, 40, 12000, 12000});
    bmp += QByteArray("\x01\x00\x08\x00", 4);   // one plane, eight bits
    bmp += LittleEndian({1, quint32(runs.size()), 3780, 3780, 256, 0});
    return bmp + palette + runs;
}

// A text project that names `picture` as its high-resolution picture, and,
// with `everywhere`, as its mock-up and image editor pictures too.
QByteArray ProjectNaming(const QString& picture, bool everywhere)
{
    QByteArray text = "# Project\r\nOriginalImageFile,0,0,1," + picture.toLocal8Bit() + "\r\n";
    if (everywhere)
        text += "MockupBackgroundPicture," + picture.toLocal8Bit() + "\r\nImageEditorBaseImage," +
                picture.toLocal8Bit() + "\r\n";
    for (int i = 0; i < 600; ++i)   // back stitches, as a worked project has them
        text += "Stitch," + QByteArray::number(i % 12) + ",1,2,3,0,1\r\n";
    return text;
}

// Answers as a user who opens whatever is offered: Yes to every question
// (the part of a picture that was read included), the large-picture question
// as the road asks, Cancel to the conversion dialog; the open dialogue of a
// preview road shows the file's preview and is cancelled.
class Answers : public platform::UnattendedResponder {
public:
    Answers() { platform::SetDialogResponder(this); }
    ~Answers() override { platform::SetDialogResponder(nullptr); }

    bool KeepFullSize = false;
    QString OpenFileName, PreviewFileName;
    QStringList Messages;

    int MessageBox(const QString& text, const QString&, unsigned flags) override
    {
        Messages << text;
        const unsigned buttons = flags & platform::MB_BUTTONMASK;
        return buttons == platform::MB_YESNO || buttons == platform::MB_YESNOCANCEL ? platform::IDYES : platform::IDOK;
    }
    int ShowModal(QDialog& dialog) override
    {
        if (dynamic_cast<TResizeImageForm*>(&dialog))
            return KeepFullSize ? platform::mrNo : platform::mrYes;
        if (auto* dialogue = dynamic_cast<TOpenDialogueForm*>(&dialog)) {
            dialogue->ApplyFilePath(PreviewFileName);
            dialogue->PreviewImage->grab();
        }
        return platform::mrCancel;
    }
    bool OpenFile(platform::FileDialogOptions&, QString& fileName) override
    {
        fileName = OpenFileName;
        return true;
    }
    // Saves go beside the file opened, as "again" of the kind offered.
    bool SaveFile(platform::FileDialogOptions& options, QString& fileName) override
    {
        fileName = QFileInfo(OpenFileName).absolutePath() + "/again." + options.DefaultExt;
        return true;
    }
};

// The picture opened at its full size, then SavedText: Save Chart Image As
// (the chart picture and its text project); SavedBinary: Save Project File
// (a binary project); BinaryReopened: that binary project opened in a new
// window, the road's memory counted from there.
enum class Way { Shrunk, FullSize, Project, Preview, SavedText, SavedBinary, BinaryReopened };

struct Road {
    const char* Name;
    const char* File;   // the input, as written into the folder
    Way How;
    const char* Message;   // what one of the messages shown says, when one must be
};

const Road Roads[] = {
    {"project naming a 12000 x 12000 PNG three times", "three.bs", Way::Project,
     "grey.png is 12000 x 12000 pixels: with the chart and the project's other pictures"},
    {"project naming a 12000 x 12000 PNG once", "once.bs", Way::Project, nullptr},
    {"140-byte metafile of a 12200 x 12200 frame at full size", "frame.emf", Way::FullSize,
     "frame.emf is 12200 x 12200 pixels: at its full size"},
    {"JPEG declaring 12000 x 12000 holding 64 x 48, at full size", "cut.jpg", Way::FullSize,
     "cut.jpg is 12000 x 12000 pixels: at its full size"},
    {"run-length BMP of 12000 x 12000, at full size", "runs.bmp", Way::FullSize,
     "runs.bmp is 12000 x 12000 pixels: at its full size"},
    {"PNG of 12000 x 12000, at full size", "grey.png", Way::FullSize,
     "grey.png is 12000 x 12000 pixels: at its full size"},
    // The largest picture a chart keeps whole, as the window shows it.
    {"PNG of 9700 x 9700, at full size", "grey9700.png", Way::FullSize, nullptr},
    {"metafile of a million lines, shrunk", "lines.emf", Way::Shrunk, "lines.emf holds 1000000 drawing records"},
    {"metafile of a million lines, previewed", "lines.emf", Way::Preview, "lines.emf holds 1000000 drawing records"},
    {"PNG of 12000 x 12000, previewed", "grey.png", Way::Preview, nullptr},
    {"JPEG declaring 12000 x 12000, previewed", "cut.jpg", Way::Preview, nullptr},
    {"run-length BMP of 12000 x 12000, previewed", "runs.bmp", Way::Preview, nullptr},
    // The largest picture a chart keeps whole, saved in either form and opened again.
    {"PNG of 9700 x 9700 at full size, saved as a text project", "grey9700.png", Way::SavedText, nullptr},
    {"PNG of 9700 x 9700 at full size, saved as a binary project", "grey9700.png", Way::SavedBinary, nullptr},
    {"binary project of a 9700 x 9700 PNG kept whole, opened", "grey9700.png", Way::BinaryReopened, nullptr},
    // A photograph's colours each take a place in the key: the save writes the key as it stands.
    {"photograph of 9700 x 9700 at full size, saved as a binary project", "photo9700.png", Way::SavedBinary, nullptr},
    {"binary project of a 9700 x 9700 photograph kept whole, opened", "photo9700.png", Way::BinaryReopened, nullptr},
};

// Writes the road's input (and the pictures a project names) into the folder.
void WriteInput(const TempAppFolder& folder, const Road& road)
{
    const QString file = road.File;
    if (file.endsWith(".bs")) {
        WritePng(folder.file("grey.png"));
        WriteBytes(folder.file(file), ProjectNaming(folder.file("grey.png"), file == "three.bs"));
    } else if (file == "grey.png") {
        WritePng(folder.file(file));
    } else if (file == "grey9700.png") {
        WritePng(folder.file(file), 9700);
    } else if (file == "photo9700.png") {
        WritePng(folder.file(file), 9700, true);
    } else if (file == "frame.emf") {
        WriteBytes(folder.file(file), Metafile(12200, 2));
    } else if (file == "lines.emf") {
        WriteBytes(folder.file(file), Metafile(2000, 1000000));
    } else if (file == "cut.jpg") {
        WriteBytes(folder.file(file), CutJpeg());
    } else if (file == "runs.bmp") {
        WriteBytes(folder.file(file), RunLengthBmp());
    }
}

// A figure of this process's memory: "VmHWM:" its peak, "VmRSS:" what it holds now.
double StatusMegabytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stod(line.substr(field.size())) / 1024.0;   // the kernel gives kB
    return 0;
}

double PeakMegabytes()
{
    return StatusMegabytes("VmHWM:");
}

// Opens the picture at its full size in a window of its own and saves it in
// the road's form, or as a binary project to open again. The path saved;
// `openedPeak`, the peak of opening. What the save itself takes over the
// memory held before it is printed as the save's cost.
QString SaveKeptWhole(Answers& answers, Way how, double& openedPeak)
{
    answers.KeepFullSize = true;
    TPlanForm form;
    form.SystemDialogues = true;
    form.OpenChartImageItem->trigger();
    EXPECT_EQ(form.ChartPicture().Width(), 9700);
    openedPeak = PeakMegabytes();
    const double held = StatusMegabytes("VmRSS:");
    std::ofstream("/proc/self/clear_refs") << "5";   // the peak falls back to what is held
    if (how == Way::SavedText)
        form.SaveChartImageAsItem->trigger();
    else
        form.SaveProjectFile1->trigger();
    std::printf("save MB: %.0f\n", PeakMegabytes() - held);
    const QString saved =
        QFileInfo(answers.OpenFileName).absolutePath() + (how == Way::SavedText ? "/again.bs" : "/again.bsb");
    EXPECT_TRUE(QFile::exists(saved)) << saved.toStdString();
    return saved;
}

}   // namespace

// The road named in the environment, in the process the table test starts.
TEST(PictureMemoryRoad, DISABLED_Run)
{
    const QString name = qEnvironmentVariable(RoadVariable);
    const Road* road = nullptr;
    for (const Road& r : Roads)
        if (name == r.Name)
            road = &r;
    ASSERT_NE(road, nullptr) << name.toStdString();
    TempAppFolder folder(true);
    WriteInput(folder, *road);
    Answers answers;
    answers.KeepFullSize = road->How == Way::FullSize;
    answers.OpenFileName = answers.PreviewFileName = folder.file(road->File);
    if (road->How == Way::SavedText || road->How == Way::SavedBinary || road->How == Way::BinaryReopened) {
        double openedPeak = 0;
        const QString saved = SaveKeptWhole(answers, road->How, openedPeak);
        if (road->How != Way::BinaryReopened) {
            std::printf("peak MB: %.0f\n", std::max(openedPeak, PeakMegabytes()));
            for (const QString& message : answers.Messages)
                std::printf("message: %s\n", qPrintable(QString(message).replace('\n', ' ')));
            return;
        }
        // The road starts here: the peak falls back to what is resident now.
        std::ofstream("/proc/self/clear_refs") << "5";
        answers.OpenFileName = saved;
    }
    TPlanForm form;
    form.SystemDialogues = road->How != Way::Preview;
    if (road->How == Way::Project || road->How == Way::BinaryReopened)
        form.OpenProjectFileItem->trigger();
    else
        form.OpenChartImageItem->trigger();
    if (road->How == Way::BinaryReopened) {
        EXPECT_EQ(form.ChartPicture().Width(), 9700);   // the whole chart, not a refusal
    }
    form.resize(1200, 800);
    form.grab();   // the window painted, as the user sees it
    std::printf("peak MB: %.0f\n", PeakMegabytes());
    for (const QString& message : answers.Messages)
        std::printf("message: %s\n", qPrintable(QString(message).replace('\n', ' ')));
}

TEST(PictureMemory, NoHostileInputCostsAGigabyte)
{
    for (const Road& road : Roads) {
        SCOPED_TRACE(road.Name);
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(RoadVariable, road.Name);
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        // An earlier test may leave this process in a folder since removed.
        child.setWorkingDirectory(QDir::tempPath());
        child.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_also_run_disabled_tests", "--gtest_filter=PictureMemoryRoad.DISABLED_Run"});
        ASSERT_TRUE(child.waitForFinished(300000));
        const QString output = QString::fromLocal8Bit(child.readAllStandardOutput());
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
        const QRegularExpressionMatch peak = QRegularExpression("peak MB: (\\d+)").match(output);
        ASSERT_TRUE(peak.hasMatch()) << output.toStdString();
        EXPECT_LT(peak.captured(1).toDouble(), 1024) << output.toStdString();
        if (road.Message) {
            EXPECT_NE(output.indexOf(road.Message), -1) << output.toStdString();
        }
        // A save costs little more than the pictures and the key already held.
        if (road.How == Way::SavedText || road.How == Way::SavedBinary) {
            const QRegularExpressionMatch save = QRegularExpression("save MB: (-?\\d+)").match(output);
            ASSERT_TRUE(save.hasMatch()) << output.toStdString();
            EXPECT_LT(save.captured(1).toDouble(), 32) << output.toStdString();
        }
        std::printf("%s: %s MB\n", road.Name, qPrintable(peak.captured(1)));
    }
}
