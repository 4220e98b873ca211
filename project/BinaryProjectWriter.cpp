/*
 * Lays a BinaryProject out as one forward stream of fields, either into a string in memory or into
 * a file that replaces the old one only on commit. Both public functions run the same
 * WriteBinaryProject, so their bytes come from the same sequence of calls. Small helpers each
 * write one kind of record through the shared ByteWriter, and larger records are built from them.
 * The stream carries no field names or offsets, so the order of the calls and the widths of the
 * text fields are the format itself. Lists carry their count in front, and an empty one is just a
 * zero count.
 */
#include "project/BinaryProjectWriter.h"
#include "project/ByteWriter.h"
#include "platform/PathText.h"
#include "platform/SafeFile.h"
#include "platform/TextLines.h"

namespace {

// A text kept as platform::StoredText stores it, in a field of `width` bytes
// that ends with a zero byte: a longer one is cut on a letter's boundary.
std::string InField(const std::string& stored, size_t width)
{
    // The comparison is strict because the closing zero needs a byte of its own. With a width of
    // 80, a text of 79 bytes passes unchanged, while one of 80 bytes goes on to be cut to at most
    // 79.
    if (stored.size() < width)
        return stored;
    return platform::StoredPathWithin(platform::PathFromStored(stored), width - 1);
}

// `nameWidth` changes the size of the record: plain threads give the name 80 bytes, blends 256. A
// reader has to use the same width for the same list, or every field after the name is misplaced.
void Thread(ByteWriter& w, const DMCColourData& t, size_t nameWidth)
{
    w.Text(InField(t.Number, 80), 80);
    w.Text(InField(t.Name, nameWidth), nameWidth);
    w.Text(t.AnchorNumber, 80);
    w.Int(t.Colour);
    w.Flag(t.Dark);
    // The loop writes in the order of the braces, so reordering this list changes the file. Its
    // members must also share one type, since the loop deduces a single element type from them;
    // the doubles therefore follow as separate calls.
    for (int32_t v : {t.Count, t.AnchorGroup, t.AnchorCount, t.RefNumber, t.Red, t.Green, t.Blue})
        w.Int(v);
    w.Double(t.Hue);
    w.Double(t.Saturation);
    w.Double(t.Value);
}

// The count goes first because the records that follow have no end mark. The name is held to 80
// bytes here, unlike in the blends, which call Thread themselves.
void Threads(ByteWriter& w, const std::vector<DMCColourData>& threads)
{
    w.Int(int32_t(threads.size()));
    for (const DMCColourData& t : threads)
        Thread(w, t, 80);
}

void Point(ByteWriter& w, const QPoint& p)
{
    w.Int(p.x());
    w.Int(p.y());
}

void Points(ByteWriter& w, const std::vector<QPoint>& points)
{
    w.Int(int32_t(points.size()));
    for (const QPoint& p : points)
        Point(w, p);
}

// Each pixel takes three integers with no padding, 12 bytes. The pixels of a block in Editor have
// a longer record of their own and can't be written through here.
void Pixels(ByteWriter& w, const std::vector<pixel>& points)
{
    w.Int(int32_t(points.size()));
    for (const pixel& p : points) {
        w.Int(p.X);
        w.Int(p.Y);
        w.Int(p.Colour);
    }
}

// Stores the four edges, not a position and a size. The picture frame at the end of the file does
// the opposite and stores x, y, width and height.
void Area(ByteWriter& w, const arearect& a)
{
    for (int32_t v : {a.Left, a.Top, a.Right, a.Bottom})
        w.Int(v);
}

// A definition's text as its field holds it: a longer one cut on a letter's
// boundary, so that a text in another script keeps whole letters.
std::string FieldText(const std::string& stored)
{
    // The limit is inclusive here, unlike in InField, because callers write the result into a
    // field of PrintoutTextLength + 1 bytes, which leaves room for the closing zero.
    if (stored.size() <= size_t(PrintoutTextLength))
        return stored;
    return platform::StoredPathWithin(platform::PathFromStored(stored), PrintoutTextLength);
}

void Printout(ByteWriter& w, const printout& p)
{
    for (bool f : {p.FrontSheet, p.ContentsPage, p.ColourChart, p.MonochromeChart, p.DetailedKey, p.BackStitches,
                   p.StitchInfo, p.FabricDetails, p.XRefImage, p.MonochromeKey, p.Mockup})
        w.Flag(f);
    for (int32_t v : {p.TitleSize, p.ImageFontSize, p.ChartCopyrightFontSize, p.ChartFontSize})
        w.Int(v);
    // Looping over pointers avoids copying seven strings into the list. The texts have one common
    // width, so only their order tells them apart in the file.
    for (const std::string* t : {&p.Title, &p.TitleFont, &p.ImageCopyright, &p.ImageFont, &p.ChartCopyright,
                                 &p.ChartCopyrightFont, &p.ChartFont})
        w.Text(FieldText(*t), PrintoutTextLength + 1);
    for (double m : {p.TopMargin, p.BottomMargin, p.LeftMargin, p.RightMargin})
        w.Double(m);
    w.Int(p.DisplayUnits);
    // This flag stands after the margins and units, apart from the eleven flags at the start;
    // moving it up to join them would shift everything between.
    w.Flag(p.LabelBackStitches);
}

// Serves both the polylines and the free forms, which share one layout and are told apart only by
// where their lists stand in Editor. Each shape carries two counted lists, the pixels first and
// then the corners.
void FreeForms(ByteWriter& w, const std::vector<freeformshapeitem>& shapes)
{
    w.Int(int32_t(shapes.size()));
    for (const freeformshapeitem& s : shapes) {
        for (int32_t v : {s.ItemNumber, s.OutlineColour, s.FillColour, s.LineWidth})
            w.Int(v);
        w.Flag(s.Closed);
        w.Flag(s.Filled);
        Pixels(w, s.Points);
        Points(w, s.Corners);
    }
}

// Shared by rectangles and circles, so a field added for one of them also enters the other's
// records.
void StdShapes(ByteWriter& w, const std::vector<stdshapeitem>& shapes)
{
    w.Int(int32_t(shapes.size()));
    for (const stdshapeitem& s : shapes) {
        for (int32_t v : {s.ItemNumber, s.OutlineColour, s.FillColour, s.OutlineWidth})
            w.Int(v);
        Area(w, s.Area);
        w.Byte(s.Shape);
        w.Int(s.Angle);
        w.Flag(s.Filled);
        Pixels(w, s.Points);
    }
}

// Writes eleven counted lists, one for each of items 37 to 47. An empty list still writes its zero
// count, since leaving it out would make the next list's count be taken for its own.
void Editor(ByteWriter& w, const EditorLists& l)
{
    w.Int(int32_t(l.DisplayList.size()));
    for (const displaylist& d : l.DisplayList) {
        w.Int(d.ItemNumber);
        w.Int(d.DisplayType);
        Area(w, d.Area);
        w.Text(d.UndoName, 80);
        w.Flag(d.Selected);
        w.Flag(d.Visible);
    }
    w.Int(int32_t(l.PointList.size()));
    for (const pointitem& p : l.PointList) {
        w.Int(p.ItemNumber);
        w.Int(p.Colour);
        Points(w, p.Points);
    }
    w.Int(int32_t(l.FloodFillList.size()));
    for (const floodfillitem& f : l.FloodFillList) {
        w.Int(f.ItemNumber);
        w.Int(f.FillColour);
        w.Int(f.FilledColour);
        Point(w, f.SeedPoint);
        Points(w, f.Points);
    }
    w.Int(int32_t(l.TextList.size()));
    for (const textitem& t : l.TextList) {
        w.Int(t.ItemNumber);
        w.Text(t.Text, 80);
        w.Text(t.FontName, TextPlacementAt);
        // This byte directly follows the font name, whose field is TextPlacementAt bytes wide, so
        // it lies at that offset from the start of the name.
        w.Byte(1);
        w.Int(t.FontAngle);
        Point(w, t.StartPoint);
        w.Int(t.TextHeight);
        for (bool f : {t.Bold, t.Italic, t.Underlined, t.Strikeout})
            w.Flag(f);
        w.Int(t.Colour);
        Pixels(w, t.Points);
    }
    w.Int(int32_t(l.LineList.size()));
    for (const lineitem& s : l.LineList) {
        w.Int(s.ItemNumber);
        w.Int(s.Colour);
        w.Int(s.LineWidth);
        Point(w, s.Start);
        Point(w, s.End);
        Pixels(w, s.Points);
    }
    FreeForms(w, l.PolyLineList);
    w.Int(int32_t(l.EraseList.size()));
    for (const eraseitem& e : l.EraseList) {
        w.Int(e.ItemNumber);
        Pixels(w, e.Points);
    }
    StdShapes(w, l.RectangleList);
    StdShapes(w, l.CircleList);
    FreeForms(w, l.FreeFormList);
    w.Int(int32_t(l.BlockList.size()));
    for (const blockitem& b : l.BlockList) {
        w.Int(b.ItemNumber);
        Area(w, b.Area);
        w.Flag(b.Linked);
        w.Int(b.LinkedBlock);
        Point(w, b.RotationCentre);
        w.Int(b.Angle);
        Point(w, b.MirrorCentre);
        w.Int(b.Axis);
        Point(w, b.delta);
        w.Int(int32_t(b.Points.size()));
        for (const transpixel& p : b.Points) {
            for (int32_t v : {p.X, p.Y, p.OriginalX, p.OriginalY, p.Colour})
                w.Int(v);
            w.Flag(p.Transparent);
            // Three zero bytes after the one-byte flag round the record up to a multiple of four:
            // five integers make 20 bytes, the flag 21, the padding 24.
            w.Zeros(3);
        }
    }
}

void WriteBinaryProject(ByteWriter& w, const BinaryProject& p)
{
    w.Text(BinaryProjectMagic, 80);
    w.Raw("\r\n", 2);
    // The title is stored twice, here in the header and again among the printout texts of item 20.
    // Both go through FieldText with the same width, so the two copies are cut alike.
    w.Text(FieldText(p.Printout.Title), PrintoutTextLength + 1);
    w.Raw("\r\n", 2);
    w.Int(BinaryProjectVersion);

    Threads(w, p.RangeThreads);                                          // 1
    w.Int(int32_t(p.RangeBlends.size()));                                // 2
    for (const TweedColourData& b : p.RangeBlends) {
        // A blend is a thread record with a 256-byte name, followed at once by its own counted
        // pairs. The pairs therefore alternate with the threads and don't form a list of their
        // own.
        Thread(w, b.Blend, 256);
        Points(w, b.Pairs);
    }
    Threads(w, p.FabricColours);                                         // 3
    w.Int(int32_t(p.SymbolMap.size()));                                  // 4
    for (const symboltoglyphxref& s : p.SymbolMap) {
        w.Int(s.Kind);
        w.Int(s.Glyph);
        w.Text(s.FontName, 80);
    }
    w.Flag(p.ChartSymbols);                                              // 5
    w.Int(p.NumberofSymbols);                                            // 6
    Threads(w, p.UsedThreads);                                           // 7
    w.Int(int32_t(p.KeyXRef.size()));                                    // 8
    for (const BlendXRef& x : p.KeyXRef) {
        w.Int(x.Kind);
        // The name has the same 256 bytes as a blend's name in item 2, so a blend's full stored
        // name fits here too.
        w.Text(InField(x.Name, 256), 256);
        w.Text(InField(x.Number, 80), 80);
        w.Int(x.Index);
    }
    w.Picture(p.HighResPicture);                                         // 9
    w.Picture(p.OriginalPicture);                                        // 10
    w.BarePicture(p.ChartPicture);                                       // 11
    w.BarePicture(p.PageIndexPicture);                                   // 12
    w.Int(int32_t(p.BackStitches.size()));                               // 13
    for (const BackStitchData& b : p.BackStitches) {
        for (float f : {b.StartX, b.StartY, b.EndX, b.EndY})
            w.Float(f);
        for (int32_t v : {b.ThreadIndex, b.Colour, b.NumberOfThreads, b.ItemNumber})
            w.Int(v);
    }
    w.Text(p.RangeTitle, RangeTitleField);                               // 14
    w.Flag(p.FabricListLoaded);                                          // 15
    w.Flag(p.FabricInKey);
    w.Flag(p.BackStitchPageMode);
    w.Int(p.OriginalImage.OffsetX);                                      // 16
    w.Int(p.OriginalImage.OffsetY);
    w.Double(p.OriginalImage.ScaleFactor);
    w.Text(platform::StoredPath(p.OriginalImage.FileName), 256);
    w.Flag(p.OriginalImage.Loaded);
    w.Flag(p.OriginalImage.Saved);
    w.Flag(p.ProjectModified);                                           // 17
    w.Text(platform::StoredPath(p.ChartFileName), 256);                                       // 18
    w.Flag(p.ChartModified);                                             // 19
    Printout(w, p.Printout);                                             // 20
    w.Int(p.SortMethod);                                                 // 21
    w.Int(p.Complexity);
    w.Flag(p.OverrideComplexity);
    w.Int(p.PDFPage.PaperSize);                                          // 22
    w.Int(p.PDFPage.Orientation);
    w.Double(p.PDFPage.Width);
    w.Double(p.PDFPage.Height);
    w.Int(p.PDFPage.Dpi);
    w.Int(p.PDFPage.Reserved);
    w.Flag(p.MockupFullSize);                                            // 23
    w.Int(p.CropOffsetX);                                                // 24
    w.Int(p.CropOffsetY);
    w.Int(p.ChartCount);
    const auto conversion = ConversionSettingsToBytes(p.ConversionSettings);   // 25
    // No length is written in front of these bytes, so a change in the size
    // ConversionSettingsToBytes returns would move every later item.
    w.Raw(conversion.data(), conversion.size());
    w.Flag(p.UseBlends);                                                 // 26
    // Items 27 and 28 repeat items 5 and 6 from the same members. Both places have to stay,
    // because the items after them are found only by reading on.
    w.Flag(p.ChartSymbols);                                              // 27
    w.Int(p.NumberofSymbols);                                            // 28
    const stitchingdata& s = p.Stitching;                                // 29
    w.Flag(s.FabricUnstitched);
    w.Flag(s.StitchBackground);
    for (int32_t v : {s.FabricColour, s.FabricCount, s.Strands, s.HolesSkipped, s.StitchType, s.DisplayStyle,
                      s.FabricType})
        w.Int(v);
    w.Text(platform::StoredPath(s.FabricPictureFile), 256);
    w.Double(s.ThreadWidth);
    w.Int(p.CellSize);                                                   // 30
    w.Int(int32_t(p.RangeFiles.size()));                                 // 31
    for (const std::string& f : p.RangeFiles)
        w.Text(platform::StoredPath(f), 256);
    w.Int(p.CurrentRange);                                               // 32
    w.Flag(p.SimpleKey);                                                 // 33
    w.Flag(p.MultiplesofTen);                                            // 34

    w.Picture(p.FabricPictureImage);                                     // 35
    w.Picture(p.EditorBaseImage);                                        // 36
    Editor(w, p.Editor);                                                 // 37 to 47
    w.Flag(p.UserSelectsFabricColour);                                   // 48
    // Item 49 is present only when the flag just written is true. Otherwise the closing 512 bytes
    // follow the flag directly, so a reader must test it before reading on.
    if (p.UserSelectsFabricColour) {                                     // 49
        w.Text(InField(p.SelectedFabric.Number, 80), 80);
        w.Text(InField(p.SelectedFabric.Name, 80), 80);
        w.Int(p.SelectedFabric.Colour);
    }
    // The 512 zero bytes that end the file begin with the picture frame, when there is one.
    size_t frameBytes = 0;
    if (p.OriginalFrame) {
        const PictureFrameRecord& f = *p.OriginalFrame;
        w.Flag(true);
        w.Int(f.Picture.width());
        w.Int(f.Picture.height());
        for (const QRectF& r : {f.Rect, f.Shown})
            for (double v : {r.x(), r.y(), r.width(), r.height()})
                w.Double(v);
        // FrameBytes has to equal what was just written: a flag, two integers and eight doubles, 1
        // + 8 + 64 = 73 bytes.
        frameBytes = FrameBytes;
    }
    // Frame and zeros together always come to 512 bytes: 439 zeros follow a frame of 73. Without a
    // frame the first byte is zero, where a frame would have its true flag.
    w.Zeros(512 - frameBytes);
}

// About the bytes the file will hold: its pictures and lists, which are all
// but a few kilobytes of it. How far a write is shows against this.
int64_t ExpectedBytes(const BinaryProject& p)
{
    int64_t bytes = 4096;
    for (const platform::Bitmap* picture : {&p.HighResPicture, &p.OriginalPicture, &p.ChartPicture,
                                            &p.PageIndexPicture, &p.FabricPictureImage, &p.EditorBaseImage})
        if (!picture->Empty())
            bytes += 9 + int64_t(picture->Width()) * picture->Height() * 4;
    constexpr int64_t ThreadBytes = 80 + 80 + 80 + 4 + 1 + 7 * 4 + 3 * 8;
    bytes += int64_t(p.RangeThreads.size() + p.UsedThreads.size() + p.FabricColours.size()) * ThreadBytes;
    // A blend's name is 176 bytes wider than a plain thread's, so the extra 256 leave 80 for its
    // pairs: the 4-byte count and nine pairs of 8 bytes.
    bytes += int64_t(p.RangeBlends.size()) * (ThreadBytes + 256);
    bytes += int64_t(p.KeyXRef.size()) * (4 + 256 + 80 + 4);
    // Four floats and four integers of 4 bytes each make 32.
    bytes += int64_t(p.BackStitches.size()) * 32;
    return bytes;
}

} // namespace

// Keeps the whole file in memory and sets no expected size for progress.
std::string BinaryProjectBytes(const BinaryProject& project)
{
    ByteWriter w;
    WriteBinaryProject(w, project);
    return w.Bytes();
}

bool WriteBinaryProjectFile(const QString& path, const BinaryProject& project, QString* reason, int* error)
{
    platform::SafeFile file;
    // When opening fails, the writing is skipped but control still reaches Commit, so a failed
    // open and a failed write both leave through the code that fills in `reason` and `error`.
    if (file.Open(path)) {
        ByteWriter w(file);
        // The total is set before the first byte is written, so that progress has something to be
        // measured against from the start.
        w.ReportProgressOf(ExpectedBytes(project));
        WriteBinaryProject(w, project);
        // Finish must come before Commit, because the writer passes the file on in pieces and the
        // last one has to arrive before the old file is replaced. A cancel raised while writing
        // leaves this function before Commit is reached.
        w.Finish();
    }
    if (file.Commit())
        return true;
    if (reason)
        *reason = file.Reason();
    if (error)
        *error = file.Error();
    return false;
}
