#include "project/FilePreview.h"
#include "platform/Ansi.h"
#include "platform/Canvas.h"
#include "platform/Cursors.h"
#include "platform/ErrorText.h"
#include "platform/InputFile.h"
#include "platform/LongWork.h"
#include "platform/Numbers.h"
#include "platform/PathText.h"
#include "platform/TextLines.h"
#include "project/BinaryProjectReader.h"
#include "project/FieldCursor.h"
#include "project/FileNames.h"
#include "project/ProjectFormatError.h"
#include "threads/TextHelpers.h"
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

const char* const Measure = "bdfghjklpqtBDFGHJKLPQT";

std::mutex watchGuard;
std::function<void(const QString&, PreviewDecoding)> decodingWatch;

std::function<void(const QString&, PreviewDecoding)> DecodingWatch()
{
    const std::lock_guard lock(watchGuard);
    return decodingWatch;
}

class Preview {
public:
    Preview(int width, int height) : w_(std::max(width, 1)), h_(std::max(height, 1)) { Clear(); }

    void Clear()
    {
        bitmap_ = platform::Bitmap(w_, h_);
        message_.clear();
    }

    int LineHeight()
    {
        platform::Canvas c(bitmap_);
        return c.TextHeight(Measure);
    }

    void Text(int x, int y, const QString& text)
    {
        platform::Canvas c(bitmap_);
        c.TextOut(x, y, text);
    }

    // A message at its own height.
    void Message(const QString& text)
    {
        Clear();
        platform::Canvas c(bitmap_);
        const int t = c.TextHeight(text);
        c.TextOut(t, t, text);
        message_ = text;
    }
    const QString& ShownMessage() const { return message_; }
    QSize Area() const { return QSize(w_, h_); }

    // The size a picture of w x h is drawn at: scaled down to the area,
    // keeping its proportions, when it is larger.
    QSize DrawnSize(int w, int h) const
    {
        if (w <= w_ && h <= h_)
            return QSize(w, h);
        const double s = std::max(double(w) / w_, double(h) / h_);
        return QSize(int(std::trunc(w / s)), int(std::trunc(h / s)));
    }

    void Fit(const platform::Bitmap& picture)
    {
        Clear();
        if (picture.Empty())
            return;
        const int w = picture.Width(), h = picture.Height();
        platform::Canvas c(bitmap_);
        if (w > w_ || h > h_)
            c.StretchDraw(QRect(QPoint(0, 0), DrawnSize(w, h)), picture);
        else
            c.Draw(0, 0, picture);
    }

    // A picture file for Fit: a large photograph is decoded at the size it
    // is drawn at, so a preview costs what it shows.
    platform::Bitmap Load(const QString& path) const
    {
        const auto watch = DecodingWatch();
        if (watch)
            watch(path, PreviewDecoding::Starts);
        const QSize size = platform::PictureFileSize(path);
        const QSize drawn = DrawnSize(size.width(), size.height());
        platform::Bitmap picture;
        try {
            picture.LoadFromFile(path, 0xFFFFFF, drawn != size && !drawn.isEmpty() ? drawn : QSize());
        } catch (const platform::WorkCancelled&) {
            if (watch)
                watch(path, PreviewDecoding::Stopped);
            throw;
        }
        if (watch)
            watch(path, PreviewDecoding::Decoded);
        return picture;
    }

    void Listing(const std::vector<std::string>& lines, int h)
    {
        platform::Canvas c(bitmap_);
        for (size_t i = 0; i < lines.size() && int64_t(i) * (h + 2) < h_; ++i)
            c.TextOut(h, 4 + int(i) * (h + 2), platform::FromAnsi(lines[i]));
    }

    void Titled(const QString& title, int h, const platform::Bitmap& drawing)
    {
        Clear();
        platform::Canvas c(bitmap_);
        c.TextOut(h, 4, title);
        if (!drawing.Empty())
            c.Draw(h, h + 6, drawing);
    }

    int Width() const { return w_; }
    int Height() const { return h_; }
    platform::Bitmap& Bitmap() { return bitmap_; }

private:
    int w_, h_;
    platform::Bitmap bitmap_;
    QString message_;   // the text of a preview that is a message alone
};

bool IsPicture(const std::string& ext)
{
    return ext == ".bmp" || ext == ".jpg" || ext == ".jpeg" || ext == ".wmf" || ext == ".emf" || ext == ".gif" ||
           ext == ".png";
}

// The sixth field of each data line, the colour value.
std::vector<int32_t> Colours(const std::vector<std::string>& lines)
{
    std::vector<int32_t> colours;
    for (const std::string& line : lines) {
        if (!line.empty() && line[0] == '#')
            continue;
        const std::string text = line + ",";
        FieldCursor c(text);
        for (int i = 0; i < 5; ++i)
            c.Skip();
        colours.push_back(platform::StrToIntDef(std::string(c.Peek()), 0));
    }
    return colours;
}

// The colours of a thread or blend file as swatches, fifteen a row, each a
// square of 9 pixels on a pitch of 10, on a strip 150 pixels wide and a row
// deeper than they fill. A blend is told from its neighbours as a thread
// is: its swatch is as large. The strip is drawn only as deep as `room`
// (the pane below the title): a file of many thousand blends shows the rows
// the pane holds, in a bitmap no larger than the pane.
platform::Bitmap Swatches(const std::vector<int32_t>& colours, int room)
{
    if (room <= 0)
        return {};
    const int64_t rows = int64_t(colours.size() / 15) + 1;
    const int height = int(std::min<int64_t>(rows * 10, room));
    platform::Bitmap swatch(150, height);
    const size_t shown = std::min(colours.size(), size_t((height + 9) / 10) * 15);
    platform::Canvas c(swatch);
    for (size_t k = 0; k < shown; ++k) {
        const int x = int(k % 15) * 10, y = int(k / 15) * 10;
        c.brush.Colour = colours[k];
        c.FillRect(x, y, x + 9, y + 9);
    }
    return swatch;
}

// Library coordinates beyond this read as 0, as the libraries themselves
// read them: the drawings multiply them and must stay in whole numbers.
constexpr double LargestLibraryCoordinate = 100000;

// A whole number; 0 when the field is none, as the preview has it.
int32_t WholeNumber(FieldCursor& c)
{
    return platform::StrToIntDef(std::string(c.Next()), 0);
}

// A real truncated toward zero; an empty field is 0.
int TruncatedReal(FieldCursor& c)
{
    const std::string field(c.Next());
    if (field.empty())
        return 0;
    double value = 0;
    if (!platform::TryStrToFloatAny(field, value))
        throw ProjectFormatError("'" + field + "' is not a valid floating point value");
    if (!std::isfinite(value) || std::fabs(value) > LargestLibraryCoordinate)
        return 0;
    return int(std::trunc(value));
}

void DrawLibraryEntries(platform::Bitmap& entries, const std::vector<std::string>& lines, bool blocks, int h);

// The entries of a speciality stitch library (scale 4) or a block library (scale 2).
platform::Bitmap LibraryEntries(const std::vector<std::string>& lines, bool blocks, int width, int height, int h)
{
    if (width <= 0 || height <= 0)
        return {};
    platform::Bitmap entries(width, height);
    DrawLibraryEntries(entries, lines, blocks, h);
    return entries;
}

void DrawLibraryEntries(platform::Bitmap& entries, const std::vector<std::string>& lines, bool blocks, int h)
{
    const int width = entries.Width(), height = entries.Height();
    platform::Canvas c(entries);
    const int scale = blocks ? 2 : 4;
    int y = 0;
    for (const std::string& original : lines) {
        if (y >= height)
            break;
        const std::string key = platform::AnsiLowerCase(LeftText(original, blocks ? 5 : 6));
        if (key != (blocks ? "block" : "stitch"))
            continue;
        std::string line = original;
        if (line.empty() || line.back() != ',')
            line += ",";
        line = RemoveCharacter(RemoveCharacter(line, ")"), "(");
        FieldCursor f(line);
        for (int i = 0; i < 3; ++i)
            f.Skip();
        const std::string name(f.Peek());
        for (int i = 0; i < (blocks ? 2 : 3); ++i)
            f.Skip();
        const int left = TruncatedReal(f), top = TruncatedReal(f);
        const int right = TruncatedReal(f), bottom = TruncatedReal(f);
        const int entryWidth = (right - left) * scale;
        int entryHeight = (bottom - top) * scale;
        if (blocks) {
            const int32_t claimed = WholeNumber(f);
            // A damaged count stops at the end of the line.
            const size_t n = std::min<size_t>(claimed < 0 ? 0 : size_t(claimed), f.FieldsLeft() / 3);
            for (size_t i = 0; i < n; ++i) {
                const int x = TruncatedReal(f), sy = TruncatedReal(f);
                const int32_t colour = WholeNumber(f);
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                        c.SetPixel(2 * x + dx, 2 * sy + y + dy, colour);
            }
        } else {
            while (!f.AtEnd() && f.FieldsLeft() > 0) {
                const int x1 = TruncatedReal(f), y1 = TruncatedReal(f);
                const int x2 = TruncatedReal(f), y2 = TruncatedReal(f);
                f.Skip();   // the number of threads
                c.pen.Colour = WholeNumber(f);
                c.pen.Width = 1;
                c.MoveTo(4 * x1, 4 * y1 + y);
                c.LineTo(4 * x2, 4 * y2 + y);
            }
        }
        entryHeight = std::max(entryHeight, h);
        c.pen.Colour = 0;
        c.TextOut(entryWidth + 4, y, platform::FromAnsi(name));
        y += entryHeight + 4;
        c.MoveTo(0, y - 2);
        c.LineTo(width, y - 2);
    }
}

void DrawCsv(Preview& p, const std::vector<std::string>& lines, int h)
{
    switch (DecideCsvKind(lines)) {
    case CsvKind::ThreadColours:
        p.Titled("Thread Colour Definition", h, Swatches(Colours(lines), p.Height() - h - 6));
        break;
    case CsvKind::BlendColours:
        p.Titled("Blend Colour Definition", h, Swatches(Colours(lines), p.Height() - h - 6));
        break;
    case CsvKind::SpecialityStitches:
        p.Titled("Speciality Stitches", h,
                 LibraryEntries(lines, false, p.Width() - h, p.Height() - h - 6, h));
        break;
    case CsvKind::Blocks:
        p.Titled("Block Definitions", h, LibraryEntries(lines, true, p.Width() - h, p.Height() - h - 6, h));
        break;
    case CsvKind::Other:
        p.Clear();
        p.Listing(lines, h);
        break;
    }
}

} // namespace

CsvKind DecideCsvKind(const std::vector<std::string>& lines)
{
    static const std::pair<const char*, CsvKind> headers[] = {
        {"ColourNumber,Description,Red,Green,Blue,RGB Value,", CsvKind::ThreadColours},
        {"Name,Description,Red,Green,Blue,RGB", CsvKind::ThreadColours},
        {"Colour Component Names,Description,Red,Green,Blue,RGB Value,", CsvKind::BlendColours},
        {"Stitch,+ve int Library Number, Section Number, string Name", CsvKind::SpecialityStitches},
        {"Block,+ve int Library Number, Section Number, string Name", CsvKind::Blocks}};
    for (const std::string& line : lines) {
        CsvKind kind = CsvKind::Other;
        for (const auto& [text, k] : headers)
            if (line.find(text) != std::string::npos)
                kind = k;
        if (kind != CsvKind::Other)
            return kind;
    }
    return CsvKind::Other;
}

namespace {

// Draws the preview of `path` into `p`.
platform::Bitmap Render(Preview& p, const QString& path, const std::function<void(const platform::Bitmap&)>& progress)
{
    // A device or a pipe under the name is never read: the pane says why, as
    // a damaged file's preview says what is wrong with it (RenderFilePreview).
    if (!path.isEmpty() && platform::KindOfPath(path) == platform::PathKind::NotRegularFile) {
        const platform::InputFile refused(path);
        p.Message("Not shown: " + refused.Problem());
        return p.Bitmap();
    }
    const std::string utf8Path = platform::Utf8Path(path);
    const std::string ext = path.isEmpty() ? std::string() : LowerCaseExt(utf8Path);
    const auto generating = [&](int h) {
        p.Clear();
        p.Text(h, 4, "Generating Preview");
        if (progress)
            progress(p.Bitmap());
    };
    if (IsPicture(ext)) {
        p.Fit(p.Load(path));
    } else if (ext == ".txt" || ext == ".csv") {
        const int h = p.LineHeight();
        generating(h);
        platform::TextLines text;
        text.LoadFromFile(path);
        if (ext == ".txt") {
            p.Clear();
            p.Listing(text.Lines, h);
        } else {
            DrawCsv(p, text.Lines, h);
        }
    } else if (ext == ".bs") {
        const QString chart = platform::QPath(ChangeFileExt(utf8Path, ".bmp"));
        // A chart picture that is no regular file says so as it is read.
        if (platform::PathExists(chart))
            p.Fit(p.Load(chart));
        else
            p.Message("Chart Image Not Found");
    } else if (ext == ".bsb") {
        platform::BusyCursor busy;
        p.Message("Generating Preview");
        if (progress)
            progress(p.Bitmap());
        platform::Bitmap chart;
        // A chart of millions of stitches is read only as far as the pane shows it.
        if (ReadBinaryProjectChartPicture(path, chart, p.Area()))
            p.Fit(chart);
        else
            p.Message("Unable to read Project File.");
    } else {
        p.Message("Preview Not Available");
    }
    return p.Bitmap();
}

} // namespace

platform::Bitmap RenderFilePreview(const QString& path, int width, int height,
                                   const std::function<void(const platform::Bitmap&)>& progress, QString* message)
{
    Preview p(width, height);
    if (message)
        message->clear();
    platform::Bitmap drawn;
    try {
        drawn = Render(p, path, progress);
    } catch (const std::runtime_error& e) {
        // A file that cannot be read previews as the reason why: choosing it
        // in the list is no command, and Open tells the reason once.
        p.Message(platform::ErrorText(e));
        drawn = p.Bitmap();
    }
    if (message)
        *message = p.ShownMessage();
    return drawn;
}

bool PreviewDecodesLargePicture(const QString& path)
{
    if (path.isEmpty() || platform::KindOfPath(path) == platform::PathKind::NotRegularFile)
        return false;
    const std::string utf8Path = platform::Utf8Path(path);
    const std::string ext = LowerCaseExt(utf8Path);
    QString picture;
    if (IsPicture(ext))
        picture = path;
    else if (ext == ".bs")
        picture = platform::QPath(ChangeFileExt(utf8Path, ".bmp"));
    else
        return false;
    const QFileInfo file(picture);
    if (!file.isFile())
        return false;
    try {
        const QSize size = platform::PictureFileSize(picture);
        return int64_t(size.width()) * size.height() > 1000 * 1000 || file.size() > 4 * 1024 * 1024;
    } catch (const std::exception&) {
        return false;
    }
}

void SetPreviewDecodingWatch(std::function<void(const QString&, PreviewDecoding)> watch)
{
    const std::lock_guard lock(watchGuard);
    decodingWatch = std::move(watch);
}
