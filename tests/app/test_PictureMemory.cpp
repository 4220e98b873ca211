// No input costs the program a gigabyte: small files that declare huge
// pictures, a project that names such a picture three times, a metafile of
// a million records or of large pictures, JPEGs of every coding and colour
// form, and files of other kinds under a picture's name, each taken by the
// road a user takes it (opened shrunk or at its full size, named by a
// project, shown in the open dialogue's preview, saved again as projects);
// the largest picture a chart keeps whole saved in either project form and
// opened again; and text files of many short lines or damaged values, as the
// window reads them at start-up (range, blend, fabric and settings files) or
// as a project. A process's peak memory only grows, so each road runs in a
// process of its own: this test program again, running the one road named in
// its environment.
#include "app/IncreaseSize.h"
#include "bench/PeakMemory.h"
#include "app/ResizeImage.h"
#include "app/StitchForm.h"
#include "backstitch/Backstitchedit.h"
#include "backstitch/Mockup.h"
#include "backstitch/StitchSurface.h"
#include "backstitch/Transparency.h"
#include "conversion/ThreadConversion.h"
#include "conversion/ThreadMerge.h"
#include "document/DefinePDF.h"
#include "document/DefinePrintout.h"
#include "document/PrintPreview.h"
#include "editor/view/ImageEditor.h"
#include "platform/Bitmap.h"
#include "platform/ColourBudget.h"
#include "platform/Dialogs.h"
#include "platform/ErrorText.h"
#include "platform/MemoryAccount.h"
#include "platform/Shell.h"
#include "project/BinaryProjectWriter.h"
#include "project/OpenDialogue.h"
#include "project/OpenImageDialogue.h"
#include "tests/support/MemoryInputs.h"
#include "tests/support/TempAppFolder.h"
#include "tests/support/TestJpeg.h"
#include "tests/support/WidgetInput.h"
#include "threads/PictureView.h"
#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>
#include <QToolTip>
#include <QToolButton>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <condition_variable>
#include <fstream>
#include <gtest/gtest.h>
#include <mutex>
#include <png.h>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace test_PictureMemory {

namespace {

constexpr const char* RoadVariable = "CHART_MEMORY_ROAD";
// Set where the road runs under a user's limit of address space.
constexpr const char* LimitedVariable = "CHART_MEMORY_LIMITED";

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A PNG of one grey: at 12000 x 12000, a file of about 140 KB. With
// `colours`, of red, green and blue samples (decoded at four bytes a pixel):
// Flat, all one grey too; Many, a photograph's worth of colours instead:
// squares of 11 pixels, each of a colour of its own, as many as a large
// photograph holds; Every, every colour value once (at 4096 x 4096 a file of
// about 141 KB), as a scan or a rendered gradient holds millions of colours.
enum class PngColours { Grey, Flat, Many, Every };
void WritePngRows(const QString& path, int side, int rows, PngColours colours)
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
    const bool rgb = colours != PngColours::Grey, manyColours = colours == PngColours::Many,
               everyColour = colours == PngColours::Every;
    png_set_IHDR(png, info, png_uint_32(side), png_uint_32(rows), 8, rgb ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_GRAY,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Rows of few distinct runs pack as well unfiltered and at the fastest
    // compression: the inputs of a gigabyte's pixels are written in a moment.
    // Every colour once packs small only through the filters.
    if (!everyColour) {
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
        png_set_compression_level(png, 1);
    }
    png_write_info(png, info);
    const int square = 11, squaresARow = (side + square - 1) / square;
    std::vector<png_byte> row(size_t(side) * (rgb ? 3 : 1), 0x80);
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; (manyColours || everyColour) && x < side; ++x) {
            const uint32_t colour = everyColour ? uint32_t(y * side + x)
                                                : uint32_t((y / square) * squaresARow + x / square) * 2654435761u >> 8;
            for (int c = 0; c < 3; ++c)
                row[size_t(x) * 3 + size_t(c)] = png_byte(colour >> (8 * c));
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

// `side` wide and, where given, `height` high.
void WritePng(const QString& path, int side = 12000, PngColours colours = PngColours::Grey, int height = 0)
{
    WritePngRows(path, side, height > 0 ? height : side, colours);
}

// The header of an enhanced metafile whose frame is `side` pixels square at
// 96 dpi, of `total` bytes and `records` records.
QByteArray MetafileHeader(int side, quint32 total, quint32 records)
{
    const quint32 frame = quint32((int64_t(side) * 2540 + 48) / 96);
    return LittleEndian({1,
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
                         records,
                         0,
                         0,
                         0,
                         0,
                         0,
                         0,
                         0,
                         0});
}

QByteArray MetafileEnd()
{
    return LittleEndian({14, 20, 0, 16, 20});
}

// An enhanced metafile whose frame is `side` pixels square at 96 dpi, with
// `lines` line records between its header and its end.
QByteArray Metafile(int side, int lines)
{
    const quint32 total = 88 + 16 * quint32(lines) + 20;
    QByteArray data = MetafileHeader(side, total, quint32(lines) + 2);
    data.reserve(qsizetype(total));
    for (int i = 0; i < lines; ++i)
        data += LittleEndian({54, 16, quint32(i % side), quint32((i * 7) % side)});   // LineTo
    return data + MetafileEnd();
}

// A metafile of 96 x 96 pixels whose records draw `count` pictures, each a
// PNG (or, with `compression` 4, a JPEG) of `side` x `side` in a
// device-independent bitmap record.
QByteArray MetafileOfPictures(const QByteArray& png, int side, int count, quint32 compression = 5)
{
    QByteArray records;
    const quint32 padded = quint32(png.size() + 3) / 4 * 4;
    for (int i = 0; i < count; ++i) {
        records += LittleEndian(
            {81,  80 + 40 + padded,    0, 0,          95, 95, 0, 0, 0, 0, quint32(side), quint32(side), 80, 40,
             120, quint32(png.size()), 0, 0x00CC0020, 96, 96});   // stretched bits
        records += LittleEndian(
            {40, quint32(side), quint32(side), 0x00000001, compression, quint32(png.size()), 0, 0, 0, 0});
        records += png + QByteArray(qsizetype(padded) - png.size(), '\0');
    }
    records += LittleEndian({54, 16, 10, 10});   // LineTo
    return MetafileHeader(96, quint32(88 + records.size() + 20), quint32(count) + 3) + records + MetafileEnd();
}

// An 8-bit device-independent bitmap of noise, `side` x `side`: its header,
// its palette and its pixels, a byte each.
QByteArray NoiseBitmap(int side)
{
    QByteArray bitmap = LittleEndian(
        {40, quint32(side), quint32(side), 0x00080001, 0, quint32(side * side), 0, 0, 256, 0});
    for (quint32 i = 0; i < 256; ++i)
        bitmap += LittleEndian({i * 2654435761u >> 8});
    QByteArray noise(qsizetype(side) * side, '\0');
    quint32 state = 1;
    for (char& sample : noise) {
        state = state * 1664525u + 1013904223u;
        sample = char(state >> 24);
    }
    return bitmap + noise;
}

// A metafile of 96 x 96 pixels whose records draw `count` pictures of noise,
// `side` x `side`, in device-independent bitmap records: each a byte a pixel
// in the file, but many times that while the drawing is converted.
QByteArray MetafileOfNoise(int side, int count)
{
    const QByteArray bitmap = NoiseBitmap(side);
    const quint32 header = 40 + 1024;
    QByteArray records;
    for (int i = 0; i < count; ++i) {
        records += LittleEndian({81,
                                 80 + quint32(bitmap.size()),
                                 0,
                                 0,
                                 95,
                                 95,
                                 0,
                                 0,
                                 0,
                                 0,
                                 quint32(side),
                                 quint32(side),
                                 80,
                                 header,
                                 80 + header,
                                 quint32(bitmap.size()) - header,
                                 0,
                                 0x00CC0020,
                                 96,
                                 96});   // stretched bits
        records += bitmap;
    }
    return MetafileHeader(96, quint32(88 + records.size() + 20), quint32(count) + 2) + records + MetafileEnd();
}

// The same pictures in a placeable Windows metafile of 200 x 200 pixels.
QByteArray WindowsMetafileOfNoise(int side, int count)
{
    QByteArray record;
    QDataStream out(&record, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    const QByteArray bitmap = NoiseBitmap(side);
    out << quint32(14 + bitmap.size() / 2) << quint16(0x0F43) << quint32(0x00CC0020) << quint16(0)   // stretched bits
        << quint16(side) << quint16(side) << quint16(0) << quint16(0) << quint16(200) << quint16(200) << quint16(0)
        << quint16(0);
    record += bitmap;
    const QByteArray end("\x03\0\0\0\0\0", 6);
    QByteArray header;
    QDataStream head(&header, QIODevice::WriteOnly);
    head.setByteOrder(QDataStream::LittleEndian);
    head << quint32(0x9AC6CDD7) << quint16(0) << quint16(0) << quint16(0) << quint16(200) << quint16(200) << quint16(96)
         << quint32(0);
    quint16 sum = 0;
    for (int i = 0; i < header.size(); i += 2)
        sum ^= quint16(uchar(header[i]) | uchar(header[i + 1]) << 8);
    head << sum << quint16(1) << quint16(9) << quint16(0x0300) << quint32((18 + record.size() * count + end.size()) / 2)
         << quint16(0) << quint32(record.size() / 2) << quint16(0);
    return header + record.repeated(count) + end;
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A progressive CMYK JPEG of 64 x 48 pixels, of about a kilobyte, whose
// header declares `side` x `side`; with `arithmetic`, arithmetic-coded.
QByteArray CutCmykJpeg(int side, bool arithmetic = false)
{
    return JpegDeclaring(TestJpeg(64, 48, {40, 160, 220, 250}, {JCS_CMYK, JCS_UNKNOWN, true, arithmetic}), side, side);
}

// A drawing of other content under a picture's name: 3000 rectangles on
// 9000 x 9000 pixels.
QByteArray Drawing()
{
    QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"9000\" height=\"9000\">\n";
    for (int i = 0; i < 3000; ++i)
        svg += QString("<rect x=\"%1\" y=\"%2\" width=\"4000\" height=\"4000\" fill=\"#%3\" opacity=\"0.5\"/>\n")
                   .arg(i * 3 % 5000)
                   .arg(i * 7 % 5000)
                   .arg(quint32(i) * 2654435u % 0xFFFFFFu, 6, 16, QChar('0'))
                   .toLatin1();
    return svg + "</svg>\n";
}

// A 24-bit BMP of 117 bytes that declares 7 x 7,367,010 pixels: two rows
// and a half are left.
QByteArray CutBmp()
{
    QByteArray bmp = "BM" + LittleEndian({117, 0, 54, 40, 7, 7367010});
    bmp += QByteArray("\x01\x00\x18\x00", 4);   // one plane, 24 bits
    bmp += LittleEndian({0, 0, 3780, 3780, 0, 0});
    return bmp + QByteArray(117 - 54, '\x40');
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

// A text project of a chart of noise, `side` x `side`, written beside it;
// with a high-resolution picture and an image editor picture of noise of
// the sizes given (none when empty).
void WriteNoiseProject(const TempAppFolder& folder, const QString& name, int side, QSize highRes = QSize(),
                       QSize editorPicture = QSize())
{
    WriteNoiseBmp(folder.file(name + ".bmp"), side, side, 1);
    QByteArray text = "# Project\r\n";
    if (highRes.isValid()) {
        WriteNoiseBmp(folder.file(name + " high res.bmp"), highRes.width(), highRes.height(), 2);
        text += "OriginalImageFile,0,0,1," + folder.file(name + " high res.bmp").toLocal8Bit() + "\r\n";
    }
    if (editorPicture.isValid()) {
        WriteNoiseBmp(folder.file(name + " editor.bmp"), editorPicture.width(), editorPicture.height(), 3);
        text += "ImageEditorBaseImage," + folder.file(name + " editor.bmp").toLocal8Bit() + "\r\n";
    }
    text += "Stitch,0,1,2,3,0,1\r\n";   // a back stitch, as a worked project has
    WriteBytes(folder.file(name + ".bs"), text);
}

// Answers as a user who opens whatever is offered: Yes to every question
// (the part of a picture that was read included), the large-picture question
// as the road asks, Cancel to the conversion dialog; the open dialogue of a
// preview road shows the file's preview and is cancelled.
class Answers : public platform::UnattendedResponder {
public:
    Answers() { platform::SetDialogResponder(this); }
    ~Answers() override { platform::SetDialogResponder(nullptr); }

    bool KeepFullSize = false, AcceptConversion = false, FullSizeMockup = false;
    // The PDF definition dialog with every section ticked.
    bool EveryPDFSection = false;
    // The PDF definition dialog with the colour chart and the stitch information of the first chart page.
    bool StitchInfoToo = false;
    // Edit > Paste Original Image from Clipboard in the conversion dialog,
    // Paste As Background Image in the image editor (then accepted there).
    bool PasteInConversion = false, PasteInEditor = false;
    // In the image editor: Edit > Paste As Block, the block placed with a
    // click, then File > Accept and Exit; where the editor stays open, what
    // it holds is told, the paste undone, and Accept and Exit again.
    bool PasteBlockInEditor = false;
    // In the image editor: the Fill tool, one click on the picture, then File > Accept and Exit;
    // before the fill, with EditorResizeHeight, Change Image Size to that height.
    bool FillInEditor = false;
    int EditorResizeHeight = 0;
    // The question whether to save the chart's changes answered No.
    bool DiscardChanges = false;
    // In either back-stitch window: one stitch drawn, then accepted.
    bool StitchInBackStitchWindow = false;
    int ResizeHeight = 0;   // the height asked of Change Chart Image Size
    // The width typed into the conversion dialog, with Blend Thread Colours ticked (0: as proposed).
    int ConversionWidth = 0;
    // After the conversion, the dialog's Mock-up button pressed.
    bool MockupInConversion = false;
    // The print or PDF definition dialog previews its document, then is cancelled.
    bool PreviewDocument = false;
    // With every section ticked first; the preview then shows its last page too.
    bool PreviewEverySection = false;
    QString OpenFileName, PreviewFileName;
    QStringList Messages;

    int MessageBox(const QString& text, const QString& caption, unsigned flags) override
    {
        Messages << text;
        // The size question comes before the document's pages are built.
        if (caption == "Large PDF File") {
            std::printf("asked at peak MB: %.0f\n", benchmem::PeakMB());
            return platform::IDNO;
        }
        // So is the refusal of a document whose lists would not fit.
        if (caption == "PDF File")
            std::printf("refused at peak MB: %.0f\n%s\n", benchmem::PeakMB(), qPrintable(text));
        if (DiscardChanges && text.startsWith("Save changes to"))
            return platform::IDNO;
        const unsigned buttons = flags & platform::MB_BUTTONMASK;
        return buttons == platform::MB_YESNO || buttons == platform::MB_YESNOCANCEL ? platform::IDYES : platform::IDOK;
    }
    int ShowModal(QDialog& dialog) override
    {
        if (dynamic_cast<TResizeImageForm*>(&dialog))
            return KeepFullSize ? platform::mrNo : platform::mrYes;
        if (auto* size = dynamic_cast<TIncreaseSizeForm*>(&dialog)) {
            size->HeightUpDown->setValue(ResizeHeight);
            size->OKButton->click();
            // A size past the memory is refused with the reason: then the largest height that fits.
            if (size->result() != platform::mrOk) {
                size->HeightUpDown->setValue(int(size->LargestPixels / size->WidthUpDown->value()));
                size->OKButton->click();
            }
            return size->result();
        }
        if (auto* editor = dynamic_cast<TImageEditorForm*>(&dialog); editor && FillInEditor) {
            std::printf("editor opened MB: %.0f, the account holding %lld MB with it open\n", benchmem::PeakMB(),
                        static_cast<long long>(platform::MemoryHeld() >> 20));
            if (EditorResizeHeight > 0) {
                ResizeHeight = EditorResizeHeight;
                editor->MenuItem("ChangeImageSize1")->trigger();
                std::printf("editor picture: %d x %d\n", editor->BasePicture.Width(), editor->BasePicture.Height());
            }
            editor->ToolButton("FloodFillButton")->click();
            QTest::mouseClick(editor->EditorPicture, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
            editor->MenuItem("Exit1")->trigger();
            if (editor->result() == platform::mrOk)
                std::printf("editor accepted\n");
            return editor->result();
        }
        if (auto* mockup = dynamic_cast<TMockupForm*>(&dialog)) {
            mockup->resize(1000, 700);
            ShowForInput(mockup);   // the mock-up painted, as the user sees it
            std::printf("mock-up shown MB: %.0f\n", benchmem::PeakMB());
            return platform::mrCancel;
        }
        if (auto* editor = dynamic_cast<TBackStitchForm*>(&dialog); editor && StitchInBackStitchWindow) {
            editor->resize(1000, 700);
            ShowForInput(editor);   // the window painted, its palettes as the user sees them
            std::printf("back stitch editor opened MB: %.0f\n", benchmem::PeakMB());
            editor->Add1->trigger();
            QTest::mouseClick(editor->StitchView, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
            QTest::mouseClick(editor->StitchView, Qt::LeftButton, Qt::NoModifier, QPoint(80, 20));
            std::printf("back stitches: %zu\n", editor->BackStitches.size());
            editor->Accept1->trigger();
            return editor->result();
        }
        if (auto* over = dynamic_cast<TTransparencyForm*>(&dialog); over && StitchInBackStitchWindow) {
            over->resize(1000, 700);
            ShowForInput(over);
            std::printf("back stitches over the picture opened MB: %.0f\n", benchmem::PeakMB());
            over->AddStitchesButton->click();
            for (const QPoint at : {QPoint(20, 20), QPoint(80, 20)}) {
                QTest::mouseMove(over->CompositeView, at);
                QTest::mouseClick(over->CompositeView, Qt::LeftButton, Qt::NoModifier, at);
            }
            std::printf("back stitches: %zu\n", over->BackStitches.size());
            over->OKButton->click();
            return over->result();
        }
        if (auto* editor = dynamic_cast<TImageEditorForm*>(&dialog); editor && PasteBlockInEditor) {
            editor->PasteAsBlock1->trigger();
            std::printf("blocks in the editor: %zu\n", editor->BlockList.size());
            QTest::mouseClick(editor->EditorPicture, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
            editor->MenuItem("Exit1")->trigger();
            if (editor->result() != platform::mrOk) {
                std::printf("editor open after the refusal: %zu blocks, picture %d x %d\n", editor->BlockList.size(),
                            editor->BasePicture.Width(), editor->BasePicture.Height());
                editor->MenuItem("Undo1")->trigger();
                editor->MenuItem("Exit1")->trigger();
            }
            if (editor->result() == platform::mrOk)
                std::printf("editor accepted\n");
            return editor->result();
        }
        if (auto* editor = dynamic_cast<TImageEditorForm*>(&dialog); editor && PasteInEditor) {
            editor->PasteAsBackgroundImage1->trigger();
            return platform::mrOk;
        }
        if (auto* conversion = dynamic_cast<TThreadConversionForm*>(&dialog); conversion && PasteInConversion) {
            PasteInConversion = false;
            conversion->PasteOriginalItem->trigger();
        }
        if (auto* conversion = dynamic_cast<TThreadConversionForm*>(&dialog); conversion && ConversionWidth > 0) {
            conversion->BlendCheckBox->click();
            TypeInto(conversion->ImageWidth, QString::number(ConversionWidth));
            // The width is taken, and converted to, once the user presses Enter.
            QTest::keyClick(conversion->ImageWidth, Qt::Key_Return);
            if (!conversion->AutoUpdating)
                conversion->UpdateButton->click();
            conversion->grab();   // the dialog painted, as the user sees it
            std::printf("converted: %d x %d\n", conversion->ConvertedPicture->Picture.Width(),
                        conversion->ConvertedPicture->Picture.Height());
            if (MockupInConversion) {
                std::printf("held MB: %.0f\n", benchmem::ResidentMB());
                conversion->MockupButton->click();
            }
        }
        if (auto* conversion = dynamic_cast<TThreadConversionForm*>(&dialog); conversion && AcceptConversion) {
            conversion->OKButton->click();
            return conversion->result();
        }
        if (auto* merge = dynamic_cast<TThreadMergeForm*>(&dialog)) {
            merge->MergeButton->click();
            merge->OKButton->click();
            return merge->result();
        }
        if (auto* definition = dynamic_cast<TDocumentDefinitionForm*>(&dialog); definition && PreviewEverySection)
            for (QCheckBox* section : {definition->FrontSheet, definition->IndexPage, definition->ColourChart,
                                       definition->MonochromeChart, definition->BackStitches, definition->DetailedKey,
                                       definition->StitchesPerPage, definition->FabricDetails, definition->Mockup})
                if (section->isEnabled() && !section->isChecked())
                    section->click();
        if (auto* print = dynamic_cast<TDefinePrintoutForm*>(&dialog); print && PreviewDocument) {
            print->PrintPreviewButton->click();
            return platform::mrCancel;
        }
        if (auto* pdf = dynamic_cast<TDefinePDFForm*>(&dialog); pdf && PreviewDocument) {
            pdf->PreviewButton->click();
            return platform::mrCancel;
        }
        if (auto* preview = dynamic_cast<TPrintPreviewForm*>(&dialog); preview && PreviewEverySection) {
            std::printf("preview of %d pages, first shown MB: %.0f\n", preview->PageCount(), benchmem::PeakMB());
            preview->LastBtn->click();
            std::printf("last page shown MB: %.0f\n", benchmem::PeakMB());
            return platform::mrOk;
        }
        if (auto* pdf = dynamic_cast<TDefinePDFForm*>(&dialog); pdf && EveryPDFSection) {
            for (QCheckBox* section : {pdf->FrontSheet, pdf->IndexPage, pdf->ColourChart, pdf->MonochromeChart,
                                       pdf->BackStitches, pdf->DetailedKey, pdf->StitchesPerPage, pdf->FabricDetails,
                                       pdf->Mockup})
                if (section->isEnabled())
                    section->setChecked(true);
            return platform::mrOk;
        }
        if (auto* pdf = dynamic_cast<TDefinePDFForm*>(&dialog)) {
            for (QCheckBox* section : {pdf->FrontSheet, pdf->MonochromeChart, pdf->BackStitches, pdf->DetailedKey,
                                       pdf->StitchesPerPage, pdf->FabricDetails, pdf->Mockup})
                section->setChecked(false);
            pdf->IndexPage->setChecked(!StitchInfoToo);
            pdf->ColourChart->setChecked(true);
            pdf->StitchesPerPage->setChecked(StitchInfoToo);
            pdf->PageNumber->setCurrentIndex(1);
            if (FullSizeMockup) {
                pdf->Mockup->setChecked(true);
                pdf->FullSize->setChecked(true);
            }
            return platform::mrOk;
        }
        if (auto* dialogue = dynamic_cast<TOpenDialogueForm*>(&dialog)) {
            dialogue->ApplyFilePath(PreviewFileName);
            // A large picture's preview is drawn away from the window: its
            // memory counts once it is shown (ten minutes at most).
            EXPECT_TRUE(QTest::qWaitFor([dialogue] { return !dialogue->PreviewOnItsWay(); }, 600000));
            dialogue->PreviewImage->grab();
            // A preview that is refused says why in the pane.
            if (!dialogue->PreviewImage->Message.isEmpty())
                Messages << dialogue->PreviewImage->Message;
        }
        return platform::mrCancel;
    }
    bool OpenFile(platform::FileDialogOptions&, QString& fileName) override
    {
        fileName = OpenFileName;
        return true;
    }
    // Saves go beside the file opened, as "again" of the kind offered.
    bool ChooseSaveFile(platform::FileDialogOptions& options, QString& fileName, QString&) override
    {
        fileName = QFileInfo(OpenFileName).absolutePath() + "/again." + options.DefaultExt;
        return true;
    }
};

// The picture opened at its full size, then SavedText: Save Chart Image As
// (the chart picture and its text project); SavedBinary: Save Project File
// (a binary project); BinaryReopened: that binary project opened in a new
// window, the road's memory counted from there; TextReopened: that binary
// project opened (its peak counted as the binary road counts it), saved with
// Save Chart Image As (its text project, which writes the chart picture
// again as the editor's picture) and the text project opened in a new
// window, the road's memory counted from there.
// Start: the file lies in the application folder when the window starts.
// SavedPDF: the picture shrunk and left unconverted, then Save PDF File with
// the contents page and the first colour chart page; SavedPDFWhole: the same
// of the picture kept whole, with its mock-up forced to full size;
// SavedPDFEvery: the picture's conversion cancelled, then Save PDF File with
// every section, the file's size question answered No.
// Pasted, PastedWhole: the file's bytes offered on the clipboard as another
// program offers a PNG, then Edit > Paste, the picture shrunk or kept whole.
// Reverted: the binary project opened, then Edit > Revert to Original Image.
// Edited: the picture opened at its full size, then Edit > Image Editor.
// Resized: the picture opened at its full size, Edit > Change Chart Image
// Size to a height of 10000, the project saved and opened again.
// EditorBlockPasted: a chart of 300 x 188 opened and the file's bytes
// offered on the clipboard; then Edit > Image Editor, Paste As Block there,
// the block placed and Accept and Exit.
// EditorPasted, ConversionPasted, HighResPasted: a chart of 100 x 100 opened
// and the file's bytes offered on the clipboard; then Paste As Background
// Image in the image editor (accepted there), Paste Original Image from
// Clipboard in the conversion dialog (accepted), or Edit > Paste High Res.
// Image and Back Stitches over High Res. Image; each picture kept whole.
// Fabric: the picture opened at its full size, File > Open Fabric Picture
// of the same file, then Edit > Back Stitch Editor. ProjectHighRes: the
// project opened, then Edit > Back Stitches over High Res. Image.
// HighResOpened: a chart of 100 x 100 opened, then File > Open High Res.
// Image of the file kept whole and Back Stitches over High Res. Image.
// HighResOpenedTwice, HighResPastedTwice: a chart of 100 x 100 opened, then
// File > Open High Res. Image or Edit > Paste High Res. Image of the file
// kept whole, and the same again in its place.
// Reconverted: the picture opened at its full size, its conversion cancelled,
// then Edit > Convert Picture to Thread Colours (the chart and its page index held).
// Merged, PrintPreviewed, PDFPreviewed: the picture opened at its full size,
// then Edit > Merge/Substitute Colours (one merge, then OK), or the whole
// document's preview from File > Print Chart Document or File > Save PDF File.
// BackStitched, HighResBackStitched: the picture pasted whole, its conversion
// cancelled, then Edit > Back Stitch Editor, or Edit > Paste High Res. Image
// of the same picture kept whole and Back Stitches over High Res. Image; in
// the window one stitch drawn, then accepted.
// MockedUp, MockedUpFullSize: the picture opened at its full size, then a
// click on the chart's picture, or Image Information > Full Size Mock-up
// Preview; the mock-up window painted, then closed.
// ProjectPrintPreviewed, ProjectPDFPreviewed: the project opened with its
// chart kept whole, then the whole document's preview from File > Print
// Chart Document or File > Save PDF File with every section ticked, its
// first and last pages shown; ProjectSavedPDF: the project opened so, then
// Save PDF File with every section. PastedSavedPDF: the picture pasted whole,
// its conversion cancelled, then Save PDF File with the colour chart and the
// stitch information of the first chart page.
enum class Way {
    Shrunk,
    FullSize,
    Project,
    Preview,
    SavedText,
    SavedBinary,
    BinaryReopened,
    TextReopened,
    Start,
    SavedPDF,
    SavedPDFWhole,
    SavedPDFEvery,
    Pasted,
    PastedWhole,
    Reverted,
    Edited,
    Resized,
    EditorPasted,
    EditorBlockPasted,
    ConversionPasted,
    HighResPasted,
    Fabric,
    ProjectHighRes,
    HighResOpened,
    HighResOpenedTwice,
    HighResPastedTwice,
    Reconverted,
    Merged,
    PrintPreviewed,
    PDFPreviewed,
    BackStitched,
    HighResBackStitched,
    MockedUp,
    MockedUpFullSize,
    ProjectPrintPreviewed,
    ProjectPDFPreviewed,
    ProjectSavedPDF,
    PastedSavedPDF
};

struct Road {
    const char* Name;
    const char* File;   // the input, as written into the folder
    Way How;
    const char* Message;               // what one of the messages shown says, when one must be
    bool SavedAgain = false;           // then saved as a text and as a binary project
    bool ConversionAccepted = false;   // the conversion dialog's OK pressed, not Cancel
    int ConversionWidth = 0;           // typed into the conversion dialog, blends ticked
    bool EditorFilled = false;         // then Edit > Image Editor, one fill, Accept and Exit
    int EditorResizeHeight = 0;        // in the editor before the fill, Change Image Size to this height
    const char* Then = nullptr;        // then this file opened in the same window, kept whole
    // The conversion dialog's Mock-up pressed after its conversion, or, with
    // no conversion typed, Image Info > Full Size Mock-up Preview at the
    // window's own fabric count.
    bool MockupToo = false;
    // Threads started first, each holding a little of what it allocated, as
    // a desktop gives the program a dozen (the display's reader, the message
    // bus, the conversion's helpers) before any picture is opened.
    int ThreadsBeside = 0;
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
    // Every JPEG within what decoding it costs (a progressive picture's
    // coefficients), a metafile's own pictures counted before any is
    // decoded, only the formats the program offers, and a cut picture a
    // project names said to be cut.
    {"progressive CMYK JPEG declaring 12000 x 12000, shrunk", "cmyk.jpg", Way::Shrunk,
     "cmyk.jpg could not be read: decoding it needs"},
    {"progressive CMYK JPEG declaring 12000 x 12000, previewed", "cmyk.jpg", Way::Preview, nullptr},
    {"arithmetic-coded progressive CMYK JPEG declaring 12000 x 12000, shrunk", "arithmetic.jpg", Way::Shrunk,
     "arithmetic.jpg could not be read: decoding it needs"},
    {"progressive CMYK JPEG declaring 9700 x 9700, at full size", "cmyk9700.jpg", Way::FullSize,
     "cmyk9700.jpg could not be read: decoding it needs"},
    // Its file is whole (every scan and the end marker are there), but each
    // scan's data, made for 64 x 48, breaks off within the first row of
    // blocks of the 4000 x 4000 its header declares: damaged, not cut.
    {"progressive CMYK JPEG declaring 4000 x 4000, shrunk and saved", "cmyk4000.jpg", Way::Shrunk,
     "cmyk4000.jpg is damaged at row 1 of 4000: its file goes on", true},
    {"project naming the progressive CMYK JPEG of 12000 x 12000", "cmyk project.bs", Way::Project,
     "cmyk.jpg is 12000 x 12000 pixels: with the chart and the project's other pictures"},
    {"project naming a progressive CMYK JPEG declaring 7500 x 7500 three times", "cmyk7500 project.bs", Way::Project,
     "cmyk7500.jpg is 7500 x 7500 pixels: with the chart and the project's other pictures"},
    {"metafile of twelve 5600 x 5600 PNGs, at full size", "pictures.emf", Way::FullSize,
     "pictures.emf could not be read: decoding it needs"},
    {"metafile of twelve 5600 x 5600 PNGs, previewed", "pictures.emf", Way::Preview, nullptr},
    // Each picture of noise is a byte a pixel in the file, but the
    // metafile's conversion holds it many times over.
    {"metafile of four 4000 x 4000 pictures of noise, shrunk", "noise.emf", Way::Shrunk,
     "noise.emf could not be read: decoding it needs"},
    // The drawing's reader decodes the JPEGs a metafile holds with no limit
    // to their scans.
    {"metafile holding a JPEG of 20000 scans over 4000 x 4000, shrunk", "scans.emf", Way::Shrunk,
     "scans.emf could not be read: a JPEG it holds has more scans than any picture needs"},
    {"project naming a Windows metafile of four 4000 x 4000 pictures of noise", "noise project.bs", Way::Project,
     "noise.wmf is 200 x 200 pixels: with the chart and the project's other pictures"},
    {"project naming the metafile of twelve PNGs", "pictures project.bs", Way::Project,
     "pictures.emf is 96 x 96 pixels: with the chart and the project's other pictures"},
    {"drawing named .bmp, opened", "drawing.bmp", Way::FullSize,
     "drawing.bmp could not be read: it is not a BMP, JPEG, GIF or PNG picture"},
    {"drawing named .bmp, previewed", "drawing.bmp", Way::Preview, nullptr},
    {"project naming a drawing named .bmp", "drawing project.bs", Way::Project,
     "drawing.bmp could not be read: it is not a BMP, JPEG, GIF or PNG picture"},
    {"project naming a cut BMP", "cutbmp.bs", Way::Project, "cut.bmp is incomplete", true},

    // The image editor keeps copies of the picture it edits: the largest
    // chart has no room for them.
    {"PNG of 9700 x 9700 at full size, image editor opened", "grey9700.png", Way::Edited,
     "The image editor cannot open a picture of 9700 x 9700 pixels beside this chart"},
    // The largest picture a chart keeps whole, saved in either form and opened again.
    {"PNG of 9700 x 9700 at full size, saved as a text project", "grey9700.png", Way::SavedText, nullptr},
    {"PNG of 9700 x 9700 at full size, saved as a binary project", "grey9700.png", Way::SavedBinary, nullptr},
    {"binary project of a 9700 x 9700 PNG kept whole, opened", "grey9700.png", Way::BinaryReopened, nullptr},
    // Its page index, drawn with the lines and numbers of its pages, is
    // larger than the chart: the file holds it, and opens again all the same.
    {"binary project of the largest PNG kept whole, opened, then its text project", "largest.png", Way::TextReopened,
     nullptr},
    // A photograph's colours each take a place in the key: the save writes the key as it stands.
    {"photograph of 9700 x 9700 at full size, saved as a binary project", "photo9700.png", Way::SavedBinary, nullptr},
    {"binary project of a 9700 x 9700 photograph kept whole, opened", "photo9700.png", Way::BinaryReopened, nullptr},

    // Text files: each kind is read no larger than the program writes it.
    {"12 MB of line feeds as the floss range", "DMCCottonFloss.csv", Way::Start,
     "is larger than 4194304 bytes: no floss range file this program writes is so large"},
    {"12 MB of line feeds as the range's blend file", "DMCCottonFlossBlend.csv", Way::Start,
     "has more than 500000 lines: no blend file this program writes is so large"},
    {"30 MB of line feeds as the fabric colour file", "background.csv", Way::Start,
     "is larger than 1048576 bytes: no fabric colour file this program writes is so large"},
    {"12 MB of line feeds as the settings file", "ChartCreator.ini", Way::Start,
     "is larger than 1048576 bytes: no settings file this program writes is so large"},
    {"30 MB of line feeds as a project", "feeds.bs", Way::Project,
     "has more than 4000000 lines: no project file this program writes is so large"},
    {"a blend naming a thread the range lacks", "DMCCottonFlossBlend.csv", Way::Start, "Blend 1 of the blend file"},
    {"a back stitch at 1e300 in a project", "far.bs", Way::Project,
     "a back-stitch end 1E300 is outside -100000 to 100000"},
    {"settings of nan, 1e400 and -5", "ChartCreator.ini", Way::Start,
     "These settings have their defaults: ThreadNumber (\"-5\"), TitleSize (\"nan\"), TopMargin (\"1e400\")."},
    {"random bytes as the settings file", "ChartCreator.ini", Way::Start, "damaged lines that are no settings"},
    // Every colour once: the key, its tally and its symbols are counted
    // against the budget before they are built, and the picture is kept with
    // neighbouring colours merged; pasted, the picture is asked about as an
    // opened one is.
    {"PNG of 4096 x 4096 holding every colour, at full size, conversion cancelled", "every.png", Way::FullSize,
     "colours: at 4096 x 4096 pixels, a key of more colours needs more memory than a chart may take"},
    {"PNG of 4096 x 4096 holding every colour, at full size, conversion accepted", "every.png", Way::FullSize,
     "chart: 300 x 300", false, true},
    {"PNG of 4096 x 4096 holding every colour, pasted whole, conversion cancelled", "every.png", Way::PastedWhole,
     "The picture from the clipboard has more than"},
    {"PNG of 4096 x 4096 holding every colour at full size, saved as a binary project", "every.png", Way::SavedBinary,
     nullptr},
    {"binary project of a 4096 x 4096 PNG holding every colour, opened", "every.png", Way::BinaryReopened,
     "chart: 4096 x 4096"},
    // A project saved before the key was in the budget, its original picture
    // of every colour taken back: the key build merges the colours.
    {"binary project whose original picture holds every colour, reverted to it", "every.bsb", Way::Reverted,
     "The picture every.bmp has more than"},
    // The chart of every colour kept whole: the merge dialog's lists of key
    // colours and its copies, and the document's stitches per key colour and
    // page, are counted against the budget before they are built.
    {"PNG of 4096 x 4096 holding every colour at full size, merge dialog", "every.png", Way::Merged,
     "Merge/Substitute Colours cannot open for this chart"},
    {"photograph of 4000 x 4000 at full size, merge dialog", "photo4000.png", Way::Merged, nullptr},
    {"PNG of 4096 x 4096 holding every colour at full size, print preview", "every.png", Way::PrintPreviewed, nullptr},
    {"PNG of 4096 x 4096 holding every colour at full size, PDF preview", "every.png", Way::PDFPreviewed, nullptr},
    {"PNG of 4096 x 4096 holding every colour at full size, mock-up window", "every.png", Way::MockedUp, nullptr},
    {"PNG of 4096 x 4096 holding every colour at full size, full-size mock-up window", "every.png",
     Way::MockedUpFullSize, nullptr},
    // A mock-up comes on top of all the account holds: one that would pass
    // the budget is refused with the reason before it is drawn.
    // Converted whole, as wide as the account leaves room for.
    {"BMP of 8000 x 8000 noise at full size, converted whole", "noise8000.bmp", Way::FullSize,
     "needs more memory than is left beside the chart: the largest that fits is", false, true, 8000},
    {"BMP of 8000 x 8000 noise at full size, converted 2400 wide, the conversion's mock-up", "noise8000.bmp",
     Way::FullSize, "A mock-up of 14400 x 14400 pixels is too large beside this chart", false, false, 2400, false, 0,
     nullptr, true},
    // Under a user's limit of address space the threads' allocator arenas
    // would take the room the picture needs.
    {"BMP of 8000 x 8000 noise, shrunk, beside a desktop's threads", "noise8000.bmp", Way::Shrunk,
     "chart: 1000 x 1000", false, false, 0, false, 0, nullptr, false, 12},
    {"text project of a 3000 x 3000 chart of noise beside 8000 x 8000 and 5000 x 4000 pictures of noise, full-size "
     "mock-up window",
     "noise3000.bs", Way::Project, nullptr, false, false, 0, false, 0, nullptr, true},
    // A key of two million colours in the back-stitch windows: their
    // palettes make a row only as it is shown, and what they copy of the key
    // is on the account while they are open.
    {"PNG of 2048 x 1024 of distinct colours pasted whole, back stitch editor, one stitch", "distinct.png",
     Way::BackStitched, "key of 2097152 colours, back stitches drawn"},
    {"PNG of 2048 x 1024 of distinct colours pasted whole, back stitches over it as the high-res picture, one stitch",
     "distinct.png", Way::HighResBackStitched, "key of 2097152 colours, back stitches drawn"},
    // Past the clipboard reader's own allocation limit, within the program's.
    {"PNG of 2048 x 1024 of distinct colours pasted whole, colour chart and stitch information of page 1 saved as "
     "PDF",
     "distinct.png", Way::PastedSavedPDF, "untick \"Stitch Info for each Chart Page\""},
    {"PNG of 7900 x 7900 pasted whole", "grey7900.png", Way::PastedWhole, "chart: 7900 x 7900"},
    {"PNG of 7900 x 7900 pasted, shrunk", "grey7900.png", Way::Pasted, "chart: 1000 x 1000"},
    // The conversion dialog's pictures come on top of the chart's: a width
    // past what is left is refused, and the largest that fits is converted.
    {"PNG of 9700 x 9700 at full size, converted whole with blends", "grey9700.png", Way::FullSize,
     "stitches needs more memory than is left beside the chart: the largest that fits is 2417 x 2417.", false, true,
     9700},
    {"PNG of 9700 x 9700 at full size, converted again whole with blends from the Edit menu", "grey9700.png",
     Way::Reconverted, "the largest that fits is 2200 x 2200.", false, false, 9700},
    // Pictures that come beside a chart, or grow it, pass the same budget.
    {"PNG of 10000 x 1000 at full size, resized to 10000 high, saved and opened again", "wide.png", Way::Resized,
     "reopened: 10000 x"},
    {"PNG of 12000 x 12000 pasted whole as the image editor's background", "grey.png", Way::EditorPasted,
     "Paste it shrunk to 1000 x 1000?"},
    // A block keeps a stitch for each pixel of the picture pasted: the
    // chart takes the editor's objects as they are, not a copy of them.
    {"PNG of 5000 x 4000 of many colours pasted as a block in the image editor of a 300 x 188 chart, accepted",
     "photo5000x4000.png", Way::EditorBlockPasted, "editor accepted"},
    {"PNG of 12000 x 12000 pasted whole into the conversion dialog", "grey.png", Way::ConversionPasted,
     "Open it shrunk to 1000 x 1000?", false, true},
    {"PNG of 12000 x 12000 pasted whole as the high-res picture, back stitched over", "grey.png", Way::HighResPasted,
     "Open it shrunk to 1000 x 1000?"},
    {"PNG of 12000 x 12000 opened whole as the high-res picture, back stitched over", "grey.png", Way::HighResOpened,
     "Open it shrunk to 1000 x 1000?"},
    // A second picture of the same size in place of the first: counted against
    // the room the first leaves once let go, within the system's limit too.
    {"PNG of 8000 x 8000 opened whole as the high-res picture, then again", "grey8000.png", Way::HighResOpenedTwice,
     "high-res picture 2: "},
    {"PNG of 8000 x 8000 pasted whole as the high-res picture, then again", "grey8000.png", Way::HighResPastedTwice,
     "high-res picture 2: "},
    {"PNG of 8000 x 8000 at full size, then again in its window", "grey8000.png", Way::FullSize, "chart: ", false,
     false, 0, false, 0, "grey8000.png"},
    {"PNG of 8000 x 8000 of many colours pasted whole", "photo8000.png", Way::PastedWhole, "chart: "},
    {"project naming a 12000 x 12000 PNG once, back stitched over it", "once.bs", Way::ProjectHighRes,
     "drawing the back stitches over it needs"},
    {"PNG of 9700 x 9700 at full size and as the fabric picture, back stitch editor opened", "grey9700.png",
     Way::Fabric, "Sorry, Background Fabric Picture not loaded.  The picture grey9700.png is 9700 x 9700 pixels"},
    {"progressive CMYK JPEG declaring 12000 x 12000, pasted", "cmyk.jpg", Way::Pasted,
     "Error during Paste Operation  The picture on the clipboard could not be read: decoding it needs"},
    // A chart handed to the image editor and back: the editor's copies are
    // counted with all that is alive when it opens (a key of two million
    // colours leaves them no room), and freed before the key is built again
    // on its return, within what the high-resolution picture and the
    // editor's own picture leave.
    {"PNG of 4096 x 4096 holding every colour pasted whole, image editor filled and accepted", "every.png",
     Way::PastedWhole, "The image editor cannot open a picture of 4096 x 4096 pixels beside this chart", false, false,
     0, true},
    {"text project of a 4096 x 4096 chart of noise, image editor filled and accepted", "noise4096.bs", Way::Project,
     "The image editor cannot open a picture of 4096 x 4096 pixels beside this chart", false, false, 0, true},
    {"text project of a 3000 x 3000 chart of noise beside 8000 x 8000 and 5000 x 4000 pictures of noise, image "
     "editor filled and accepted",
     "noise3000.bs", Way::Project, "chart after the editor: 5000 x 4000", false, false, 0, true},
    // Charts the editor takes with little of the budget to spare: what its
    // copies, the baked picture and the key built again on the return hold
    // at once stays within what the account allowed it.
    {"PNG of 4000 x 4000 holding every colour pasted whole, image editor filled and accepted", "every4000.png",
     Way::PastedWhole, "editor accepted", false, false, 0, true},
    {"binary project of a 4000 x 4000 chart of noise kept whole, opened, image editor filled and accepted",
     "noise4000.bmp", Way::BinaryReopened, "editor accepted", false, false, 0, true},
    {"text project of a 3000 x 3000 chart of noise beside 9000 x 9000 and 5000 x 4000 pictures of noise, image "
     "editor filled and accepted",
     "noise9000.bs", Way::Project, "chart after the editor: 5000 x 4000", false, false, 0, true},
    // The editor's picture made larger in the editor comes on top of all
    // that is alive (the high-resolution picture among it): refused
    // beforehand, where only the chart's pictures were once counted.
    {"text project of a 3000 x 3000 chart of noise beside 9000 x 9000 and 5000 x 4000 pictures of noise, image "
     "editor's picture resized to 5000 x 5000, filled and accepted",
     "noise9000.bs", Way::Project, "The picture is not resized to 5000 x 5000 pixels", false, false, 0, true, 5000},
    // Another chart opened in a window that holds one: its pictures are
    // read while the chart shown until now, its key and its pictures are
    // alive, and come on top of them.
    {"text project of a 3000 x 3000 chart of noise beside 9000 x 9000 and 5000 x 4000 pictures of noise, opened "
     "again in its window",
     "noise9000.bs", Way::Project, "is 9000 x 9000 pixels: with the chart and the project's other pictures", false,
     false, 0, false, 0, "noise9000.bs"},
    // The chart before is let go (No to saving it) for the picture's room:
    // the picture opens whole.
    {"text project of a 3000 x 3000 chart of noise beside 9000 x 9000 and 5000 x 4000 pictures of noise, then a "
     "PNG of 9700 x 9700 opened at full size in its window",
     "noise9000.bs", Way::Project, "chart: 9700 x 9700", false, false, 0, false, 0, "grey9700.png"},
    // A key of a hundred thousand colours: the file holds the symbol
    // pictures of its pages, not of the whole key.
    {"photograph of 4000 x 4000 shrunk and unconverted, one chart page saved as PDF", "photo4000.png", Way::SavedPDF,
     "Too many colours"},
    // The contents page's index and the mock-up of a chart of a hundred million stitches.
    {"largest PNG kept whole, contents page, one chart page and full-size mock-up saved as PDF", "largest.png", Way::SavedPDFWhole,
     nullptr},
    // The size question is asked from a count, before any page is built.
    {"chart of 1000 x 1000 noise unconverted, every section saved as PDF", "noise1000.bmp", Way::SavedPDFEvery,
     "This PDF file would take about"},
    // The documents of a chart kept whole beside a high-resolution picture
    // and an editor picture: their page lists and pictures come on top of
    // all that is alive, every section of them.
    {"text project of a 3000 x 3000 chart of noise beside 8000 x 8000 and 5000 x 4000 pictures of noise, print "
     "preview of every section",
     "noise3000.bs", Way::ProjectPrintPreviewed, "last page shown MB: "},
    {"text project of a 3000 x 3000 chart of noise beside 8000 x 8000 and 5000 x 4000 pictures of noise, PDF "
     "preview of every section",
     "noise3000.bs", Way::ProjectPDFPreviewed, "last page shown MB: "},
    // Its PDF of every section would not fit beside them: it is refused
    // with the reason from a count, before any page is built.
    {"text project of a 3000 x 3000 chart of noise beside 8000 x 8000 and 5000 x 4000 pictures of noise, every "
     "section saved as PDF",
     "noise3000.bs", Way::ProjectSavedPDF, "This PDF file cannot be written beside this chart of 3000 x 3000"},
};

// The text inputs, generated here: none is kept in the sources.
QByteArray TextInput(const Road& road)
{
    const QString name = road.Name;
    if (name.contains("line feeds"))
        return QByteArray((name.startsWith("30 MB") ? 30 : 12) << 20, '\n');
    if (name.contains("thread the range lacks"))
        return "# header\r\n310+3371,x,1,0,0,1,9999,7,\r\n";
    if (name.contains("1e300"))
        return "Stitch,1e300,0,1,1,0,1\r\n";
    if (name.contains("nan"))
        return "[ChartSettings]\r\nThreadNumber=-5\r\n[PrintSettings]\r\nTitleSize=nan\r\nTopMargin=1e400\r\n";
    QByteArray noise;
    for (int i = 0; i < 1 << 16; ++i)
        noise.append(char((i * 7919 + 13) % 251));
    return noise;
}

// Writes the road's input (and the pictures a project names) into the folder.
void WriteInput(const TempAppFolder& folder, const Road& road)
{
    const QString file = road.File;
    if (file == "three.bs" || file == "once.bs") {
        WritePng(folder.file("grey.png"));
        WriteBytes(folder.file(file), ProjectNaming(folder.file("grey.png"), file == "three.bs"));
    } else if (file == "grey.png") {
        WritePng(folder.file(file));
    } else if (file == "wide.png") {
        QImage wide(10000, 1000, QImage::Format_Grayscale8);
        wide.fill(0x80);
        ASSERT_TRUE(wide.save(folder.file(file)));
    } else if (file == "grey9700.png") {
        WritePng(folder.file(file), 9700);
    } else if (file == "largest.png") {
        WritePng(folder.file(file), int(std::sqrt(double(platform::LargestFullSizeChartPixels))));
    } else if (file == "every.png") {
        WritePng(folder.file(file), 4096, PngColours::Every);
    } else if (file == "distinct.png") {
        QImage distinct(2048, 1024, QImage::Format_RGB32);
        for (int y = 0; y < distinct.height(); ++y)
            for (int x = 0; x < distinct.width(); ++x)
                distinct.setPixel(x, y, 0xFF000000u | uint32_t(y * distinct.width() + x) * 8u);
        ASSERT_TRUE(distinct.save(folder.file(file)));
    } else if (file == "every.bsb") {
        WritePng(folder.file("every.png"), 4096, PngColours::Every);
        BinaryProject project;
        project.ChartPicture = platform::Bitmap(16, 16);
        project.OriginalPicture.LoadFromFile(folder.file("every.png"));
        project.ChartFileName = folder.file("every.bmp").toStdString();
        ASSERT_TRUE(WriteBinaryProjectFile(folder.file(file), project));
    } else if (file == "every4000.png") {
        WritePng(folder.file(file), 4000, PngColours::Every);
    } else if (file == "noise4000.bmp") {
        WriteNoiseBmp(folder.file(file), 4000, 4000, 5);
    } else if (file == "noise8000.bmp") {
        WriteNoiseBmp(folder.file(file), 8000, 8000, 4);
    } else if (file == "noise1000.bmp") {
        WriteNoiseBmp(folder.file(file), 1000, 1000, 4);
    } else if (file == "noise4096.bs") {
        WriteNoiseProject(folder, "noise4096", 4096);
    } else if (file == "noise3000.bs") {
        WriteNoiseProject(folder, "noise3000", 3000, QSize(8000, 8000), QSize(5000, 4000));
    } else if (file == "noise9000.bs") {
        WriteNoiseProject(folder, "noise9000", 3000, QSize(9000, 9000), QSize(5000, 4000));
        if (road.Then && QString(road.Then) == "grey9700.png")
            WritePng(folder.file(road.Then), 9700);
    } else if (file == "grey8000.png") {
        WritePng(folder.file(file), 8000, PngColours::Flat);
    } else if (file == "photo8000.png") {
        WritePng(folder.file(file), 8000, PngColours::Many);
    } else if (file == "grey7900.png") {
        WritePng(folder.file(file), 7900, PngColours::Flat);
    } else if (file == "photo5000x4000.png") {
        WritePng(folder.file(file), 5000, PngColours::Many, 4000);
    } else if (file == "photo4000.png") {
        WritePng(folder.file(file), 4000, PngColours::Many);
    } else if (file == "photo9700.png") {
        WritePng(folder.file(file), 9700, PngColours::Many);
    } else if (file == "frame.emf") {
        WriteBytes(folder.file(file), Metafile(12200, 2));
    } else if (file == "lines.emf") {
        WriteBytes(folder.file(file), Metafile(2000, 1000000));
    } else if (file == "cut.jpg") {
        WriteBytes(folder.file(file), CutJpeg());
    } else if (file == "runs.bmp") {
        WriteBytes(folder.file(file), RunLengthBmp());
    } else if (file == "cmyk.jpg" || file == "cmyk project.bs") {
        WriteBytes(folder.file("cmyk.jpg"), CutCmykJpeg(12000));
        if (file == "cmyk project.bs")
            WriteBytes(folder.file(file), ProjectNaming(folder.file("cmyk.jpg"), false));
    } else if (file == "arithmetic.jpg") {
        WriteBytes(folder.file(file), CutCmykJpeg(12000, true));
    } else if (file == "cmyk9700.jpg") {
        WriteBytes(folder.file(file), CutCmykJpeg(9700));
    } else if (file == "cmyk4000.jpg") {
        WriteBytes(folder.file(file), CutCmykJpeg(4000));
    } else if (file == "cmyk7500 project.bs") {
        WriteBytes(folder.file("cmyk7500.jpg"), CutCmykJpeg(7500));
        WriteBytes(folder.file(file), ProjectNaming(folder.file("cmyk7500.jpg"), true));
    } else if (file == "pictures.emf" || file == "pictures project.bs") {
        WritePng(folder.file("grey5600.png"), 5600, PngColours::Flat);
        WriteBytes(folder.file("pictures.emf"), MetafileOfPictures(ReadAll(folder.file("grey5600.png")), 5600, 12));
        if (file == "pictures project.bs")
            WriteBytes(folder.file(file), ProjectNaming(folder.file("pictures.emf"), false));
    } else if (file == "noise.emf") {
        WriteBytes(folder.file(file), MetafileOfNoise(4000, 4));
    } else if (file == "scans.emf") {
        const QByteArray jpeg = TestJpeg(40, 24, {120}, {JCS_GRAYSCALE, JCS_UNKNOWN, true, true});
        WriteBytes(folder.file(file),
                   MetafileOfPictures(JpegRepeatingFirstScan(JpegDeclaring(jpeg, 4000, 4000), 20000), 4000, 1, 4));
    } else if (file == "noise project.bs") {
        platform::Bitmap(16, 16).SaveToFile(folder.file("noise project.bmp"));   // the chart
        WriteBytes(folder.file("noise.wmf"), WindowsMetafileOfNoise(4000, 4));
        WriteBytes(folder.file(file), ProjectNaming(folder.file("noise.wmf"), true));
    } else if (file == "drawing.bmp" || file == "drawing project.bs") {
        WriteBytes(folder.file("drawing.bmp"), Drawing());
        if (file == "drawing project.bs")
            WriteBytes(folder.file(file), ProjectNaming(folder.file("drawing.bmp"), false));
    } else if (file == "cutbmp.bs") {
        platform::Bitmap(16, 16).SaveToFile(folder.file("cutbmp.bmp"));   // the chart
        WriteBytes(folder.file("cut.bmp"), CutBmp());
        WriteBytes(folder.file(file), ProjectNaming(folder.file("cut.bmp"), false));
    } else if (road.How == Way::Start || file == "feeds.bs" || file == "far.bs") {
        WriteBytes(folder.file(file), TextInput(road));
    }
}

double PeakMegabytes()
{
    return benchmem::PeakMB();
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
    EXPECT_EQ(form.ChartPicture().Width(), platform::PictureFileSize(answers.OpenFileName).width());
    openedPeak = PeakMegabytes();
    const double held = benchmem::ResidentMB();
    benchmem::ResetPeak();   // the peak falls back to what is held
    if (how == Way::SavedText)
        form.SaveChartImageAsItem->trigger();
    else
        form.SaveProjectFile1->trigger();
    std::printf("save MB: %.0f\n", PeakMegabytes() - held);
    const QString saved = QFileInfo(answers.OpenFileName).absolutePath() +
                          (how == Way::SavedText ? "/again.bs" : "/again.bsb");
    EXPECT_TRUE(QFile::exists(saved)) << saved.toStdString();
    return saved;
}

}   // namespace

// The road named in the environment, in the process the table test starts.
namespace {

// The road, step by step, in this process.
// Threads that allocated a little and wait until the road's end.
class WaitingThreads {
public:
    explicit WaitingThreads(int count)
    {
        for (int i = 0; i < count; ++i)
            threads_.emplace_back([this] {
                const std::vector<char> held(4096, 1);
                std::unique_lock<std::mutex> lock(mutex_);
                ended_.wait(lock, [this] { return end_; });
            });
    }
    ~WaitingThreads()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            end_ = true;
        }
        ended_.notify_all();
        for (std::thread& t : threads_)
            t.join();
    }

private:
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable ended_;
    bool end_ = false;
};

void TakeRoad(const Road* road)
{
    TempAppFolder folder(true);
    WriteInput(folder, *road);
    const WaitingThreads beside(road->ThreadsBeside);
    Answers answers;
    const bool pastedBeside = road->How == Way::EditorPasted || road->How == Way::EditorBlockPasted ||
                              road->How == Way::ConversionPasted ||
                              road->How == Way::HighResPasted || road->How == Way::HighResOpened ||
                              road->How == Way::HighResOpenedTwice || road->How == Way::HighResPastedTwice;
    const bool reconverted = road->How == Way::Reconverted;
    const bool backStitched = road->How == Way::BackStitched || road->How == Way::HighResBackStitched;
    const bool previewed = road->How == Way::PrintPreviewed || road->How == Way::PDFPreviewed;
    const bool mockedUp = road->How == Way::MockedUp || road->How == Way::MockedUpFullSize;
    answers.KeepFullSize = road->How == Way::FullSize || road->How == Way::PastedWhole || road->How == Way::Edited ||
                           road->How == Way::Resized || road->How == Way::Fabric || road->How == Way::Merged ||
                           road->How == Way::SavedPDFWhole || previewed || pastedBeside || reconverted ||
                           road->EditorFilled || backStitched || mockedUp || road->Then ||
                           road->How == Way::ProjectPrintPreviewed || road->How == Way::ProjectPDFPreviewed ||
                           road->How == Way::ProjectSavedPDF || road->How == Way::PastedSavedPDF;
    answers.StitchInfoToo = road->How == Way::PastedSavedPDF;
    answers.PreviewDocument = previewed;
    answers.FullSizeMockup = road->How == Way::SavedPDFWhole;
    answers.EveryPDFSection = road->How == Way::SavedPDFEvery || road->How == Way::ProjectSavedPDF;
    answers.PreviewEverySection = road->How == Way::ProjectPrintPreviewed || road->How == Way::ProjectPDFPreviewed;
    answers.PreviewDocument = answers.PreviewDocument || answers.PreviewEverySection;
    answers.AcceptConversion = road->ConversionAccepted;
    answers.FillInEditor = road->EditorFilled;
    answers.EditorResizeHeight = road->EditorResizeHeight;
    answers.StitchInBackStitchWindow = backStitched;
    answers.ConversionWidth = reconverted ? 0 : road->ConversionWidth;
    answers.MockupInConversion = road->MockupToo && road->ConversionWidth > 0;
    answers.OpenFileName = answers.PreviewFileName = folder.file(road->File);
    const bool reopened = road->How == Way::BinaryReopened || road->How == Way::TextReopened;
    if (road->How == Way::SavedText || road->How == Way::SavedBinary || reopened) {
        double openedPeak = 0;
        QString saved = SaveKeptWhole(answers, reopened ? Way::SavedBinary : road->How, openedPeak);
        if (!reopened) {
            std::printf("peak MB: %.0f\n", std::max(openedPeak, PeakMegabytes()));
            for (const QString& message : answers.Messages)
                std::printf("message: %s\n", qPrintable(QString(message).replace('\n', ' ')));
            return;
        }
        if (road->How == Way::TextReopened) {
            // The binary project's opening is measured on the way, as the
            // binary road measures it.
            benchmem::ResetPeak();
            answers.OpenFileName = saved;
            TPlanForm binary;
            binary.SystemDialogues = true;
            binary.OpenProjectFileItem->trigger();
            std::printf("binary opened peak MB: %.0f\n", PeakMegabytes());
            binary.SaveChartImageAsItem->trigger();
            saved = folder.file("again.bs");
            EXPECT_TRUE(QFile::exists(folder.file("againImageEditorBaseImage.bmp")));
        }
        // The road starts here: the peak falls back to what is resident now.
        benchmem::ResetPeak();
        answers.OpenFileName = saved;
    }
    if (road->How == Way::Resized) {
        {
            TPlanForm resized;
            resized.SystemDialogues = true;
            resized.OpenChartImageItem->trigger();
            answers.ResizeHeight = 10000;
            emit resized.EditMenu->aboutToShow();
            resized.ChangeChartImageSize1->trigger();
            std::printf("chart: %d x %d\n", resized.ChartPicture().Width(), resized.ChartPicture().Height());
            resized.SaveProjectFile1->trigger();
        }
        answers.OpenFileName = folder.file("again.bsb");
        TPlanForm reopened;
        reopened.SystemDialogues = true;
        reopened.OpenProjectFileItem->trigger();
        std::printf("reopened: %d x %d\n", reopened.ChartPicture().Width(), reopened.ChartPicture().Height());
        std::printf("peak MB: %.0f\n", PeakMegabytes());
        for (const QString& message : answers.Messages)
            std::printf("message: %s\n", qPrintable(QString(message).replace('\n', ' ')));
        return;
    }
    if (pastedBeside) {
        auto* offered = new QMimeData;
        offered->setData("image/png", ReadAll(folder.file(road->File)));
        QGuiApplication::clipboard()->setMimeData(offered);
        if (road->How == Way::EditorBlockPasted)
            WritePng(folder.file("small.png"), 300, PngColours::Grey, 188);
        else
            WritePng(folder.file("small.png"), 100);
        answers.OpenFileName = folder.file("small.png");
        answers.PasteInConversion = road->How == Way::ConversionPasted;
        answers.PasteInEditor = road->How == Way::EditorPasted;
    }
    TPlanForm form;
    form.SystemDialogues = road->How != Way::Preview;
    const bool pasted = road->How == Way::Pasted || road->How == Way::PastedWhole || backStitched ||
                        road->How == Way::PastedSavedPDF;
    const bool projectDocument = road->How == Way::ProjectPrintPreviewed || road->How == Way::ProjectPDFPreviewed ||
                                 road->How == Way::ProjectSavedPDF;
    if (road->How == Way::Project || reopened || road->How == Way::Reverted || road->How == Way::ProjectHighRes ||
        projectDocument)
        form.OpenProjectFileItem->trigger();
    else if (road->How != Way::Start && !pasted)
        form.OpenChartImageItem->trigger();
    if (reconverted) {
        answers.ConversionWidth = road->ConversionWidth;
        answers.AcceptConversion = true;
        emit form.EditMenu->aboutToShow();
        form.ColourReduction1->trigger();
    }
    if (road->How == Way::Reverted || road->How == Way::Edited) {
        emit form.EditMenu->aboutToShow();
        (road->How == Way::Reverted ? form.ReverttoOriginalImage1 : form.ImageEditor1)->trigger();
    }
    if (pasted) {
        // As another program offers a picture: its file's bytes.
        auto* offered = new QMimeData;
        offered->setData(QString(road->File).endsWith(".jpg") ? "image/jpeg" : "image/png",
                         ReadAll(folder.file(road->File)));
        QGuiApplication::clipboard()->setMimeData(offered);
        form.PasteChartImageItem->trigger();
    }
    if (road->How == Way::EditorPasted) {
        emit form.EditMenu->aboutToShow();
        form.ImageEditor1->trigger();
    }
    if (road->How == Way::EditorBlockPasted) {
        const QImage before = form.ChartPicture().Image();
        answers.PasteBlockInEditor = true;
        emit form.EditMenu->aboutToShow();
        form.ImageEditor1->trigger();
        std::printf("chart after the editor: %d x %d, %s, %zu blocks kept\n", form.ChartPicture().Width(),
                    form.ChartPicture().Height(), form.ChartPicture().Image() == before ? "as it was" : "drawn on",
                    form.Lists().BlockList.size());
    }
    if (road->How == Way::Fabric) {
        form.OpenFabricPicture1->trigger();
        emit form.EditMenu->aboutToShow();
        form.BackStitch1->trigger();
    }
    if (road->How == Way::ProjectHighRes) {
        emit form.EditMenu->aboutToShow();
        form.TransparencyBackStitch1->trigger();
    }
    if (road->How == Way::HighResOpened) {
        answers.OpenFileName = folder.file(road->File);
        form.OpenImage1->trigger();
        emit form.EditMenu->aboutToShow();
        form.TransparencyBackStitch1->trigger();
    }
    if (road->How == Way::HighResOpenedTwice || road->How == Way::HighResPastedTwice) {
        answers.OpenFileName = folder.file(road->File);
        for (int time = 1; time <= 2; ++time) {
            emit form.EditMenu->aboutToShow();
            (road->How == Way::HighResOpenedTwice ? form.OpenImage1 : form.PasteHighResImage1)->trigger();
            std::printf("high-res picture %d: %d x %d\n", time, form.HighResPicture.Width(),
                        form.HighResPicture.Height());
        }
    }
    if (road->How == Way::HighResPasted) {
        emit form.EditMenu->aboutToShow();
        form.PasteHighResImage1->trigger();
        emit form.EditMenu->aboutToShow();
        form.TransparencyBackStitch1->trigger();
    }
    if (road->Then) {
        std::printf("held MB: %.0f\n", benchmem::ResidentMB());
        answers.OpenFileName = folder.file(road->Then);
        answers.DiscardChanges = true;
        form.SystemDialogues = true;   // the system's open dialog, as the first opening had it
        (QString(road->Then).endsWith(".bs") ? form.OpenProjectFileItem : form.OpenChartImageItem)->trigger();
    }
    if (reopened) {
        // The whole chart, not a refusal.
        EXPECT_EQ(form.ChartPicture().Width(), platform::PictureFileSize(folder.file(road->File)).width());
    }
    std::printf("chart: %d x %d\n", form.ChartPicture().Width(), form.ChartPicture().Height());
    form.resize(1200, 800);
    form.grab();   // the window painted, as the user sees it
    if (road->How == Way::Merged) {
        emit form.EditMenu->aboutToShow();
        form.MergeSubstituteColours1->trigger();
    }
    if (previewed) {
        emit form.FileMenu->aboutToShow();
        (road->How == Way::PrintPreviewed ? form.PrintWholeChartDocument1 : form.SavePDFFile1)->trigger();
    }
    if (mockedUp) {
        // The finest fabric the window offers: the mock-up the fewest pixels a stitch.
        form.FabricCountComboBox->setCurrentIndex(form.FabricCountComboBox->count() - 1);
        std::printf("fabric count: %s\n", qPrintable(form.FabricCountComboBox->currentText()));
        std::printf("held MB: %.0f\n", benchmem::ResidentMB());
        if (road->How == Way::MockedUp) {
            QTest::mouseClick(form.ChartPictureBox, Qt::LeftButton);
            if (!QToolTip::text().isEmpty())   // the press's refusal, said at the pointer
                std::printf("message: %s\n", qPrintable(QToolTip::text()));
        } else {
            emit form.ImageInfoMenu->aboutToShow();
            form.Preview1->trigger();
        }
    }
    if (road->MockupToo && road->ConversionWidth == 0) {
        std::printf("held MB: %.0f\n", benchmem::ResidentMB());
        emit form.ImageInfoMenu->aboutToShow();
        form.Preview1->trigger();
    }
    if (road->How == Way::Merged || previewed || road->EditorFilled)
        std::printf("held MB: %.0f\n", benchmem::ResidentMB());
    if (road->EditorFilled) {
        emit form.EditMenu->aboutToShow();
        form.ImageEditor1->trigger();
        std::printf("chart after the editor: %d x %d, key of %zu colours\n", form.ChartPicture().Width(),
                    form.ChartPicture().Height(), form.UsedThreads.size());
    }
    if (backStitched) {
        std::printf("held MB: %.0f\n", benchmem::ResidentMB());
        if (road->How == Way::HighResBackStitched) {
            emit form.EditMenu->aboutToShow();
            form.PasteHighResImage1->trigger();
        }
        emit form.EditMenu->aboutToShow();
        (road->How == Way::BackStitched ? form.BackStitch1 : form.TransparencyBackStitch1)->trigger();
        std::printf("key of %zu colours, %s\n", form.UsedThreads.size(),
                    form.BackStitches.empty() ? "no back stitches" : "back stitches drawn");
    }
    if (road->How == Way::SavedPDFEvery || road->How == Way::ProjectSavedPDF) {
        std::printf("held MB: %.0f\n", benchmem::ResidentMB());
        emit form.FileMenu->aboutToShow();
        form.SavePDFFile1->trigger();
    }
    if (road->How == Way::ProjectPrintPreviewed || road->How == Way::ProjectPDFPreviewed) {
        std::printf("held MB: %.0f\n", benchmem::ResidentMB());
        emit form.FileMenu->aboutToShow();
        (road->How == Way::ProjectPrintPreviewed ? form.PrintWholeChartDocument1 : form.SavePDFFile1)->trigger();
    }
    if (road->How == Way::SavedPDF || road->How == Way::SavedPDFWhole || road->How == Way::PastedSavedPDF) {
        platform::SetOpenDocumentHook([](const QString&) { return true; });
        form.SavePDFFile1->trigger();
        platform::SetOpenDocumentHook(nullptr);
        std::printf("PDF MB: %.0f\n", double(QFileInfo(folder.file("again.pdf")).size()) / 1e6);
    }
    if (road->SavedAgain) {
        form.SaveChartImageAsItem->trigger();
        form.SaveProjectFile1->trigger();
        for (const char* saved : {"again.bs", "again.bsb"})
            if (QFileInfo(folder.file(saved)).isFile())
                std::printf("saved %s\n", saved);
    }
    std::printf("peak MB: %.0f\n", PeakMegabytes());
    for (const QString& message : answers.Messages)
        std::printf("message: %s\n", qPrintable(QString(message).replace('\n', ' ')));
}

}   // namespace

TEST(PictureMemoryRoad, DISABLED_Run)
{
    const QString name = qEnvironmentVariable(RoadVariable);
    const Road* road = nullptr;
    for (const Road& r : Roads)
        if (name == r.Name)
            road = &r;
    ASSERT_NE(road, nullptr) << name.toStdString();
    // An error that leaves a command reaches the top of the event handler of
    // the user's click, where the program shows it and goes on
    // (platform::Application): here the road ends with what it was told. A
    // road within the program's own budget is never stopped so.
    try {
        TakeRoad(road);
    } catch (const std::exception& e) {
        std::printf("stopped: %s\npeak MB: %.0f\n", qPrintable(platform::ErrorText(e)), PeakMegabytes());
        if (!qEnvironmentVariableIsSet(LimitedVariable))
            ADD_FAILURE() << "stopped by " << e.what();
    }
}

// Each road is a test of its own, so that the table's roads can run side by
// side, in entries of a few minutes each.
namespace {

class NoRoadCostsAGigabyte : public ::testing::TestWithParam<Road> {};

void PrintTo(const Road& road, std::ostream* out)
{
    *out << road.Name;
}

std::string RoadTestName(const ::testing::TestParamInfo<Road>& info)
{
    std::string name = info.param.Name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

}   // namespace

// How a road's process ended and what it printed.
struct RoadRun {
    QProcess::ExitStatus Status = QProcess::CrashExit;
    int ExitCode = -1;
    QString Output;
};

// The road in a process of its own; with `addressSpace`, the process may
// take no more address space than that, as a user's limit (ulimit -v, a
// container) allows it.
RoadRun RunRoad(const Road& road, rlim_t addressSpace = RLIM_INFINITY)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(RoadVariable, road.Name);
    if (addressSpace != RLIM_INFINITY)
        environment.insert(LimitedVariable, "1");
    // The child runs its one road whatever share of the table this process runs.
    environment.remove("GTEST_SHARD_INDEX");
    environment.remove("GTEST_TOTAL_SHARDS");
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // An earlier test may leave this process in a folder since removed.
    child.setWorkingDirectory(QDir::tempPath());
    // No road may hang the program. The guard is the processor time the
    // road takes, not the clock's, so a busy machine never trips it: ten
    // minutes of it are far above what any road needs (the benchmarks in
    // bench/ give their times).
    child.setChildProcessModifier([addressSpace] {
        const rlimit processorTime{600, 600};
        setrlimit(RLIMIT_CPU, &processorTime);
        const rlimit space{addressSpace, addressSpace};
        setrlimit(RLIMIT_AS, &space);
    });
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_also_run_disabled_tests", "--gtest_filter=PictureMemoryRoad.DISABLED_Run"});
    child.waitForFinished(-1);
    return {child.exitStatus(), child.exitCode(), QString::fromLocal8Bit(child.readAllStandardOutput())};
}

TEST_P(NoRoadCostsAGigabyte, PeaksBelowIt)
{
    const Road& road = GetParam();
    const RoadRun run = RunRoad(road);
    const QString& output = run.Output;
    EXPECT_EQ(run.Status, QProcess::NormalExit) << "ended by its processor time guard or a crash\n"
                                                << output.toStdString();
    EXPECT_EQ(run.ExitCode, 0) << output.toStdString();
    const QRegularExpressionMatch peak = QRegularExpression("peak MB: (\\d+)").match(output);
    ASSERT_TRUE(peak.hasMatch()) << output.toStdString();
    EXPECT_LT(peak.captured(1).toDouble(), 1024) << output.toStdString();
    if (road.Message) {
        EXPECT_NE(output.indexOf(road.Message), -1) << output.toStdString();
    }
    // A project whose pictures do not fit together is refused before any of
    // them is decoded: the refusal costs little more than the program itself.
    if (road.How == Way::Project && !road.Then && road.Message &&
        QString(road.Message).contains("with the chart and the project's other pictures")) {
        EXPECT_LT(peak.captured(1).toDouble(), 256) << output.toStdString();
        // What is left is told apart from what the pictures counted before it,
        // none of them decoded, will take.
        if (QString(road.Name).endsWith("PNG three times")) {
            EXPECT_NE(output.indexOf(QRegularExpression(
                          "MB is left beside the pictures and key held now and the \\d+ MB the project's pictures "
                          "before it will take\\.")),
                      -1)
                << output.toStdString();
        }
    }
    // A pasted picture kept shrunk, or refused at its full size, is decoded
    // only at the size kept: its size is read from the offered file's header
    // before any of it is decoded.
    const bool pastedShrunk =
        (road.How == Way::Pasted && road.Message && QString(road.Message) == "chart: 1000 x 1000") ||
        ((road.How == Way::EditorPasted || road.How == Way::ConversionPasted || road.How == Way::HighResPasted) &&
         road.Message && QString(road.Message).contains(" it shrunk to"));
    if (pastedShrunk) {
        EXPECT_LT(peak.captured(1).toDouble(), 256) << output.toStdString();
    }
    if (road.SavedAgain) {
        EXPECT_NE(output.indexOf("saved again.bs\n"), -1) << output.toStdString();
        EXPECT_NE(output.indexOf("saved again.bsb\n"), -1) << output.toStdString();
    }
    if (road.How == Way::TextReopened) {
        const QRegularExpressionMatch binary = QRegularExpression("binary opened peak MB: (\\d+)").match(output);
        ASSERT_TRUE(binary.hasMatch()) << output.toStdString();
        EXPECT_LT(binary.captured(1).toDouble(), 1024) << output.toStdString();
    }
    // One chart page of a photograph's key is a file of megabytes, not gigabytes.
    if (road.How == Way::SavedPDF || road.How == Way::SavedPDFWhole) {
        const QRegularExpressionMatch pdf = QRegularExpression("PDF MB: (\\d+)").match(output);
        ASSERT_TRUE(pdf.hasMatch()) << output.toStdString();
        EXPECT_GT(pdf.captured(1).toDouble(), 0) << output.toStdString();
        EXPECT_LT(pdf.captured(1).toDouble(), 256) << output.toStdString();
    }
    // Asked before the pages are built: little more than the chart held.
    if (road.How == Way::SavedPDFEvery || road.How == Way::ProjectSavedPDF) {
        const QRegularExpressionMatch held = QRegularExpression("held MB: (\\d+)").match(output);
        const QRegularExpressionMatch asked =
            QRegularExpression(road.How == Way::ProjectSavedPDF ? "refused at peak MB: (\\d+)"
                                                                : "asked at peak MB: (\\d+)")
                .match(output);
        ASSERT_TRUE(held.hasMatch() && asked.hasMatch()) << output.toStdString();
        EXPECT_LT(asked.captured(1).toDouble() - held.captured(1).toDouble(), 64) << output.toStdString();
    }
    // The image editor, once admitted, keeps the account within the budget while it is open.
    if (const QRegularExpressionMatch account =
            QRegularExpression("the account holding (\\d+) MB with it open").match(output);
        account.hasMatch()) {
        EXPECT_LE(account.captured(1).toLongLong(), platform::PictureMemoryBudget >> 20) << output.toStdString();
    }
    // The mock-up window opens on the chart, or is refused beforehand with the reason.
    if (road.How == Way::MockedUp || road.How == Way::MockedUpFullSize || road.MockupToo) {
        const bool shown = output.indexOf("mock-up shown MB: ") != -1;
        EXPECT_TRUE(shown || output.indexOf("is too large") != -1)
            << output.toStdString();
    }
    // A save costs little more than the pictures and the key already held.
    if (road.How == Way::SavedText || road.How == Way::SavedBinary) {
        const QRegularExpressionMatch save = QRegularExpression("save MB: (-?\\d+)").match(output);
        ASSERT_TRUE(save.hasMatch()) << output.toStdString();
        EXPECT_LT(save.captured(1).toDouble(), 32) << output.toStdString();
    }
    std::printf("%s: %s MB\n", road.Name, qPrintable(peak.captured(1)));
}

INSTANTIATE_TEST_SUITE_P(PictureMemory, NoRoadCostsAGigabyte, ::testing::ValuesIn(Roads), RoadTestName);

// The account is the program's budget, not the system's: a user's limit
// (ulimit -v, a systemd slice, a container) may refuse memory the account
// has room for, beside what the process holds for its threads, Qt and the
// desktop. Under such a limit the roads that make the largest pictures (the
// conversion of a picture kept whole, the image editor, the mock-up, the
// documents) each complete or are refused with a message, and the session
// goes on to the road's end: none ends by a signal.
struct LimitedRoad {
    const char* Road;
    int AddressSpaceMB;
};

const char* const LimitedRoads[] = {
    "BMP of 8000 x 8000 noise at full size, converted whole",
    "BMP of 8000 x 8000 noise at full size, converted 2400 wide, the conversion's mock-up",
    "BMP of 8000 x 8000 noise, shrunk, beside a desktop's threads",
    "text project of a 3000 x 3000 chart of noise beside 8000 x 8000 and 5000 x 4000 pictures of noise, image "
    "editor filled and accepted",
    "PNG of 12000 x 12000 pasted whole into the conversion dialog",
    "text project of a 3000 x 3000 chart of noise beside 8000 x 8000 and 5000 x 4000 pictures of noise, PDF "
    "preview of every section",
};

std::vector<LimitedRoad> LimitedRoadRuns()
{
    std::vector<LimitedRoad> runs;
    for (const int megabytes : {700, 1200, 2048})
        for (const char* road : LimitedRoads)
            runs.push_back({road, megabytes});
    return runs;
}

class UnderTheUsersLimit : public ::testing::TestWithParam<LimitedRoad> {};

TEST_P(UnderTheUsersLimit, NoRoadEndsByASignal)
{
    const Road* road = nullptr;
    for (const Road& r : Roads)
        if (QString(r.Name) == GetParam().Road)
            road = &r;
    ASSERT_NE(road, nullptr) << GetParam().Road;
    const RoadRun run = RunRoad(*road, rlim_t(GetParam().AddressSpaceMB) << 20);
    EXPECT_EQ(run.Status, QProcess::NormalExit) << "ended by a signal\n" << run.Output.toStdString();
    // The road went on to its end, whatever was refused on the way.
    EXPECT_NE(run.Output.indexOf("peak MB: "), -1) << run.Output.toStdString();
    // The threads a desktop starts leave the picture its room.
    if (road->ThreadsBeside > 0) {
        EXPECT_NE(run.Output.indexOf(road->Message), -1) << run.Output.toStdString();
    }
    // What the user was told.
    for (const QString& line : run.Output.split('\n'))
        if (line.startsWith("message: ") || line.startsWith("stopped: ") || line.startsWith("chart"))
            std::printf("%s\n", qPrintable(line));
}

INSTANTIATE_TEST_SUITE_P(PictureMemory, UnderTheUsersLimit, ::testing::ValuesIn(LimitedRoadRuns()),
                         [](const ::testing::TestParamInfo<LimitedRoad>& info) {
                             std::string name = std::to_string(info.param.AddressSpaceMB) + "MB_" + info.param.Road;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

// What a refusal under a user's limit of address space says is true: a
// picture kept whole is not offered where the system leaves it no room (and
// is never refused by its decoder's bare "not enough memory"), the share the
// chart's pictures may take is no more than the system gives the program,
// and where the refusal gave the chart up, it holds nothing more.
struct LimitedMessage {
    const char* Road;
    int AddressSpaceMB;
    const char* Told;   // a line the road prints, as a pattern
    // Where the picture kept whole does not fit, the size offered in its
    // place is the largest the limit leaves room for, at least this on its
    // longer side (not the 1000 the user declined), and the picture is kept
    // at it or refused with the account's reason.
    int LeastOffered = 0;
};

const LimitedMessage LimitedMessages[] = {
    {"PNG of 8000 x 8000 opened whole as the high-res picture, then again", 700,
     "high-res picture 2: 8000 x 8000|Open it shrunk to \\d+ x \\d+\\?|This command needs"},
    {"PNG of 8000 x 8000 pasted whole as the high-res picture, then again", 700,
     "high-res picture 2: 8000 x 8000|Open it shrunk to \\d+ x \\d+\\?|This command needs"},
    {"PNG of 8000 x 8000 at full size, then again in its window", 700,
     "chart: 8000 x 8000|Open it shrunk to \\d+ x \\d+\\?|This command needs"},
    {"PNG of 8000 x 8000 of many colours pasted whole", 700, "chart: ", 2000},
    {"BMP of 8000 x 8000 noise at full size, converted whole", 700, "chart: "},
    // The image editor's Paste As Block counts the block's stitches within
    // what the system leaves; the editor's work is handed over whole, or
    // refused with the editor left open as it was.
    {"PNG of 5000 x 4000 of many colours pasted as a block in the image editor of a 300 x 188 chart, accepted", 700,
     "editor accepted"},
    {"PNG of 5000 x 4000 of many colours pasted as a block in the image editor of a 300 x 188 chart, accepted", 1200,
     "chart after the editor: 300 x 188, drawn on, 1 blocks kept|editor open after the refusal: 1 blocks"},
};

class RefusalsUnderTheUsersLimit : public ::testing::TestWithParam<LimitedMessage> {};

TEST_P(RefusalsUnderTheUsersLimit, SayWhatIsTrue)
{
    const Road* road = nullptr;
    for (const Road& r : Roads)
        if (QString(r.Name) == GetParam().Road)
            road = &r;
    ASSERT_NE(road, nullptr) << GetParam().Road;
    const int limit = GetParam().AddressSpaceMB;
    const RoadRun run = RunRoad(*road, rlim_t(limit) << 20);
    const std::string output = run.Output.toStdString();
    EXPECT_EQ(run.Status, QProcess::NormalExit) << output;
    EXPECT_TRUE(run.Output.contains(QRegularExpression(GetParam().Told))) << output;
    EXPECT_FALSE(run.Output.contains("there is not enough memory for it")) << output;
    // Every refusal says what the step needed, never the bare shortage.
    EXPECT_FALSE(run.Output.contains(platform::OutOfMemoryText().left(40))) << output;
    const QRegularExpression share("hold (\\d+) MB of the (\\d+) MB they may take");
    for (auto m = share.globalMatch(run.Output); m.hasNext();) {
        const QRegularExpressionMatch found = m.next();
        EXPECT_LE(found.captured(2).toInt(), limit) << output;
        EXPECT_LE(found.captured(1).toInt(), found.captured(2).toInt()) << output;
    }
    // What is left for a picture is no more than the system gives.
    const QRegularExpression left("leaves? \\((\\d+) MB\\)");
    for (auto m = left.globalMatch(run.Output); m.hasNext();)
        EXPECT_LE(m.next().captured(1).toInt(), limit) << output;
    // An editor whose work the chart could not take stays open with it, and
    // the chart is as it was until the work is taken.
    if (run.Output.contains("editor open after the refusal")) {
        EXPECT_TRUE(run.Output.contains("editor open after the refusal: 1 blocks")) << output;
    }
    const QStringList charts = run.Output.split('\n').filter(QRegularExpression("^chart: "));
    if (!charts.isEmpty() && charts.back() == "chart: 0 x 0") {
        EXPECT_FALSE(run.Output.contains("The chart's pictures and key hold")) << output;
    }
    // Never a share of "0.0 million pixels": where nothing fits, it says so.
    EXPECT_FALSE(run.Output.contains("(0.0 million pixels at most)")) << output;
    if (const int least = GetParam().LeastOffered; least > 0) {
        const QRegularExpressionMatch offered =
            QRegularExpression("which leaves room for it at (\\d+) x (\\d+) pixels at most").match(run.Output);
        ASSERT_TRUE(offered.hasMatch()) << output;
        const int width = offered.captured(1).toInt(), height = offered.captured(2).toInt();
        EXPECT_GE(std::max(width, height), least) << output;
        EXPECT_TRUE(charts.contains(QString("chart: %1 x %2").arg(width).arg(height)) ||
                    run.Output.contains("This command needs"))
            << output;
    }
    for (const QString& line : run.Output.split('\n'))
        if (line.startsWith("message: ") || line.startsWith("stopped: ") || line.startsWith("chart") ||
            line.startsWith("high-res") || line.startsWith("editor") || line.startsWith("blocks"))
            std::printf("%s\n", qPrintable(line));
}

INSTANTIATE_TEST_SUITE_P(PictureMemory, RefusalsUnderTheUsersLimit, ::testing::ValuesIn(LimitedMessages),
                         [](const ::testing::TestParamInfo<LimitedMessage>& info) {
                             std::string name = std::to_string(info.param.AddressSpaceMB) + "MB_" + info.param.Road;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

// The page of limits gives the largest picture kept at its full size as the
// window's message gives it, the colours a picture's key may have as the
// budget counts them, and the margin of the heap over the account.
TEST(PictureMemory, LimitsPageGivesTheFullSizeLimitOfTheWindow)
{
    QFile limitsPage(CHART_RESOURCES "/../docs/limits.md");
    ASSERT_TRUE(limitsPage.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(limitsPage.readAll()).simplified();
    const QLocale english(QLocale::English);
    const QString limits[] = {
        QString("at its full size up to %1 million pixels").arg(platform::LargestFullSizeChartPixels / 1000000),
        QString("at least %1 colours are always allowed, so a 4096 x 4096 picture may have up to %2 colours and the "
                "largest picture kept whole %1")
            .arg(english.toString(qlonglong(platform::KeyColoursAllowance)),
                 english.toString(qlonglong(platform::LargestKeyColours(QSize(4096, 4096))))),
        QString("what the process holds on its heap stays within %1 MB of what the account holds")
            .arg(platform::ProgramHeapMargin >> 20),
    };
    for (const QString& limit : limits)
        EXPECT_TRUE(text.contains(limit)) << limit.toStdString();
}

}   // namespace test_PictureMemory
