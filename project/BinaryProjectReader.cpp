/*
 * Reads a binary chart project item by item, in the file's fixed order, into a fresh record.
 * Control goes from the magic text and version to the lists, pictures, settings and, from version
 * 2, the editor's objects; then indexes and values are checked, and only then is the caller's
 * project replaced. The helpers share one ByteReader whose position alone tells what comes next,
 * so each read must match the layout in width and order. A second, shorter path passes over what
 * stands before the chart picture and reads just that. Failures travel as exceptions and become
 * results in the two entry functions.
 */
#include "project/BinaryProjectReader.h"
#include "common/FileBounds.h"
#include "platform/InputFile.h"
#include "platform/PathText.h"
#include "project/ByteReader.h"
#include "project/ProjectFormatError.h"
#include <cstring>

namespace {

// Smallest sizes of the records in the file, for bounding counts.
constexpr size_t ThreadSize = 297;
// The 473 fixed bytes of a blend (a thread record whose name takes 256 bytes instead of 80: 297 -
// 80 + 256) and the 4 bytes that count its pairs. SkipLists relies on this split.
constexpr size_t BlendSize = 477;
constexpr size_t SymbolSize = 88;
constexpr size_t XRefSize = 344;
constexpr size_t BackStitchSize = 32;
constexpr size_t PointSize = 8;
constexpr size_t PixelSize = 12;
// Five int32, a flag byte and 3 bytes passed over: 20 + 1 + 3.
constexpr size_t TransPixelSize = 24;

bool MagicMatches(ByteReader& r)
{
    // A file too short for the field is no project either.
    std::string field(size_t(std::min<qint64>(80, r.Remaining())), '\0');
    r.Raw(field.data(), field.size());
    const size_t length = std::strlen(BinaryProjectMagic);
    // The comparison takes in the text's closing zero, so a field that merely begins with the
    // magic text and goes on does not match. A field cut short by the end of the file differs in
    // length and fails too.
    return field.compare(0, length + 1, std::string(BinaryProjectMagic, length + 1)) == 0;
}

// Opens the file and reads past the header; returns the stored version.
int32_t ReadHeader(ByteReader& r)
{
    // The result value itself is thrown; both entry functions catch it apart from the format
    // errors, so a foreign file is told from a damaged project.
    if (!MagicMatches(r))
        throw BinaryReadResult::NotAProject;
    // After the 80 bytes of the magic field, 2 + 80 + 2 bytes are passed over, which puts the
    // version at byte 164 of the file.
    r.Skip(2);
    r.Skip(80);
    r.Skip(2);
    return r.Int();
}

// One thread record: three text fields, the colour, a flag, seven int32 and three doubles. Only
// the name's width varies: 80 bytes in the lists of threads (297 in all), 256 in a blend. A field
// added or widened here must be followed in ThreadSize and BlendSize, or SkipLists lands in the
// wrong place.
DMCColourData Thread(ByteReader& r, size_t nameWidth)
{
    DMCColourData t;
    t.Number = r.Text(80);
    t.Name = r.Text(nameWidth);
    t.AnchorNumber = r.Text(80);
    t.Colour = r.Int();
    t.Dark = r.Flag();
    // The order of the pointers in this list is the order of the numbers in the file, as in the
    // other loops of this kind below.
    for (int32_t* v : {&t.Count, &t.AnchorGroup, &t.AnchorCount, &t.RefNumber, &t.Red, &t.Green, &t.Blue})
        *v = r.Int();
    t.Hue = r.Double();
    t.Saturation = r.Double();
    t.Value = r.Double();
    return t;
}

std::vector<DMCColourData> Threads(ByteReader& r)
{
    std::vector<DMCColourData> threads(r.Count(ThreadSize));
    for (DMCColourData& t : threads)
        t = Thread(r, 80);
    return threads;
}

QPoint Point(ByteReader& r)
{
    // x is read in a statement of its own because C++ does not fix the order in which a call's
    // arguments are evaluated: with both reads inside the QPoint, x and y could change places.
    const int32_t x = r.Int();
    return QPoint(x, r.Int());
}

std::vector<QPoint> Points(ByteReader& r)
{
    std::vector<QPoint> points(r.Count(PointSize));
    for (QPoint& p : points)
        p = Point(r);
    return points;
}

std::vector<pixel> Pixels(ByteReader& r)
{
    std::vector<pixel> points(r.Count(PixelSize));
    for (pixel& p : points) {
        p.X = r.Int();
        p.Y = r.Int();
        p.Colour = r.Int();
    }
    return points;
}

arearect Area(ByteReader& r)
{
    arearect a;
    for (int32_t* v : {&a.Left, &a.Top, &a.Right, &a.Bottom})
        *v = r.Int();
    return a;
}

// A text object's font name, and where the text stands when the field holds
// it (see TextPlacementAt): false for a file of old.
bool FontNameAndPlacement(ByteReader& r, textitem& t)
{
    uint8_t field[80];
    r.Raw(field, sizeof field);
    const auto* text = reinterpret_cast<const char*>(field);
    // At most 79 bytes are searched, so a field without a zero gives a name of 79 bytes rather
    // than a read past its end.
    const size_t length = strnlen(text, sizeof field - 1);
    t.FontName.assign(text, length);
    // A name that reaches byte 67 occupies the marker's place, so whatever stands there is part of
    // the name and not a placement.
    if (length >= TextPlacementAt || field[TextPlacementAt] != 1)
        return false;
    const auto number = [&field](size_t at) {
        // Puts the number together from its lowest byte up, whatever the machine's own byte order:
        // 2C 01 00 00 gives 300. The shifts are done unsigned, as the top byte may set the sign
        // bit.
        return int32_t(uint32_t(field[at]) | uint32_t(field[at + 1]) << 8 | uint32_t(field[at + 2]) << 16 |
                       uint32_t(field[at + 3]) << 24);
    };
    t.FontAngle = number(TextPlacementAt + 1);
    // The angle lies at bytes 68 to 71, x at 72 to 75 and y at 76 to 79, which fills the 80 bytes
    // exactly.
    t.StartPoint = QPoint(number(TextPlacementAt + 5), number(TextPlacementAt + 9));
    return true;
}

// Where a text of a file of old began: the top left of its stitches, the
// nearest the file tells to the corner it was drawn from.
QPoint FirstStitchCorner(const std::vector<pixel>& points)
{
    // A text without stitches has no first point to start from, so it gets the origin.
    if (points.empty())
        return QPoint(0, 0);
    // The least x and the least y are sought separately, so the corner need not be a stitch
    // itself: (5, 9) and (8, 2) give (5, 2).
    QPoint corner(points[0].X, points[0].Y);
    for (const pixel& p : points)
        corner = QPoint(std::min(corner.x(), p.X), std::min(corner.y(), p.Y));
    return corner;
}

// Reads the number of an editor object and refuses it at once when it is negative or above
// LargestItemNumber. EditorProblem does not look at these numbers again, so an object's number has
// to be read through here.
int32_t ItemNumber(ByteReader& r)
{
    const int32_t id = r.Int();
    if (id < 0 || id > LargestItemNumber)
        throw ProjectFormatError("an image editor object has the number " + std::to_string(id));
    return id;
}

// Reads the print settings as runs of one type: eleven flags, four sizes, seven texts of 80 bytes,
// four margins, then the units and a last flag. Nothing is judged here; CheckValues passes the
// result to PrintoutProblem.
printout Printout(ByteReader& r)
{
    printout p;
    for (bool* f : {&p.FrontSheet, &p.ContentsPage, &p.ColourChart, &p.MonochromeChart, &p.DetailedKey,
                    &p.BackStitches, &p.StitchInfo, &p.FabricDetails, &p.XRefImage, &p.MonochromeKey, &p.Mockup})
        *f = r.Flag();
    for (int32_t* v : {&p.TitleSize, &p.ImageFontSize, &p.ChartCopyrightFontSize, &p.ChartFontSize})
        *v = r.Int();
    for (std::string* t : {&p.Title, &p.TitleFont, &p.ImageCopyright, &p.ImageFont, &p.ChartCopyright,
                           &p.ChartCopyrightFont, &p.ChartFont})
        *t = r.Text(80);
    for (double* m : {&p.TopMargin, &p.BottomMargin, &p.LeftMargin, &p.RightMargin})
        *m = r.Double();
    p.DisplayUnits = r.Int();
    p.LabelBackStitches = r.Flag();
    return p;
}

std::vector<freeformshapeitem> FreeForms(ByteReader& r)
{
    // The least a shape can take: four int32, two flags and the counts of its two point lists, 16
    // + 2 + 8 = 26 bytes with both lists empty.
    std::vector<freeformshapeitem> shapes(r.Count(26));
    for (freeformshapeitem& s : shapes) {
        s.ItemNumber = ItemNumber(r);
        s.OutlineColour = r.Int();
        s.FillColour = r.Int();
        s.LineWidth = r.Int();
        s.Closed = r.Flag();
        s.Filled = r.Flag();
        s.Points = Pixels(r);
        s.Corners = Points(r);
    }
    return shapes;
}

std::vector<stdshapeitem> StdShapes(ByteReader& r)
{
    // Here the least is 42 bytes: four int32, the area's 16 bytes, the shape byte, the angle, a
    // flag and the count of points (16 + 16 + 1 + 4 + 1 + 4).
    std::vector<stdshapeitem> shapes(r.Count(42));
    for (stdshapeitem& s : shapes) {
        s.ItemNumber = ItemNumber(r);
        s.OutlineColour = r.Int();
        s.FillColour = r.Int();
        s.OutlineWidth = r.Int();
        s.Area = Area(r);
        s.Shape = r.Byte();
        s.Angle = r.Int();
        s.Filled = r.Flag();
        s.Points = Pixels(r);
    }
    return shapes;
}

// Fills the eleven lists of items 37 to 47, each a count followed by its records. Nothing in the
// file marks where a list begins, so neither the lists nor the fields in them may change places.
// The number given to Count is the size of a record whose own lists are empty, and must be kept in
// step when a field is added.
void Editor(ByteReader& r, EditorLists& l)
{
    l.DisplayList.resize(r.Count(106));
    for (displaylist& d : l.DisplayList) {
        d.ItemNumber = ItemNumber(r);
        d.DisplayType = r.Int();
        d.Area = Area(r);
        d.UndoName = r.Text(80);
        d.Selected = r.Flag();
        d.Visible = r.Flag();
    }
    l.PointList.resize(r.Count(12));
    for (pointitem& p : l.PointList) {
        p.ItemNumber = ItemNumber(r);
        p.Colour = r.Int();
        p.Points = Points(r);
    }
    l.FloodFillList.resize(r.Count(24));
    for (floodfillitem& f : l.FloodFillList) {
        f.ItemNumber = ItemNumber(r);
        f.FillColour = r.Int();
        f.FilledColour = r.Int();
        f.SeedPoint = Point(r);
        f.Points = Points(r);
    }
    // 180 bytes: the item number, the two 80-byte texts, the height, four flags, the colour and
    // the count of points.
    l.TextList.resize(r.Count(180));
    for (textitem& t : l.TextList) {
        t.ItemNumber = ItemNumber(r);
        t.Text = r.Text(80);
        const bool placed = FontNameAndPlacement(r, t);
        t.TextHeight = r.Int();
        for (bool* f : {&t.Bold, &t.Italic, &t.Underlined, &t.Strikeout})
            *f = r.Flag();
        t.Colour = r.Int();
        t.Points = Pixels(r);
        // This waits until the points are read, as they follow the font field in the file and the
        // start point is worked out from them.
        if (!placed) {
            t.FontAngle = 0;
            t.StartPoint = FirstStitchCorner(t.Points);
        }
    }
    l.LineList.resize(r.Count(32));
    for (lineitem& s : l.LineList) {
        s.ItemNumber = ItemNumber(r);
        s.Colour = r.Int();
        s.LineWidth = r.Int();
        s.Start = Point(r);
        s.End = Point(r);
        s.Points = Pixels(r);
    }
    l.PolyLineList = FreeForms(r);
    l.EraseList.resize(r.Count(8));
    for (eraseitem& e : l.EraseList) {
        e.ItemNumber = ItemNumber(r);
        e.Points = Pixels(r);
    }
    l.RectangleList = StdShapes(r);
    l.CircleList = StdShapes(r);
    l.FreeFormList = FreeForms(r);
    l.BlockList.resize(r.Count(61));
    for (blockitem& b : l.BlockList) {
        b.ItemNumber = ItemNumber(r);
        b.Area = Area(r);
        b.Linked = r.Flag();
        b.LinkedBlock = r.Int();
        b.RotationCentre = Point(r);
        b.Angle = r.Int();
        b.MirrorCentre = Point(r);
        b.Axis = r.Int();
        b.delta = Point(r);
        b.Points.resize(r.Count(TransPixelSize));
        for (transpixel& p : b.Points) {
            for (int32_t* v : {&p.X, &p.Y, &p.OriginalX, &p.OriginalY, &p.Colour})
                *v = r.Int();
            p.Transparent = r.Flag();
            // These 3 bytes complete the record's 24; without the skip the next pixel would be
            // read from the wrong place.
            r.Skip(3);
        }
    }
}

// Items 1 to 8, into `p` (the preview passes a scratch record).
void ReadLists(ByteReader& r, BinaryProject& p)
{
    p.RangeThreads = Threads(r);
    p.RangeBlends.resize(r.Count(BlendSize));
    for (TweedColourData& b : p.RangeBlends) {
        // The wide name field sets a blend's thread record apart from those of the plain lists.
        // Its pairs are indexes into RangeThreads, tested later by CheckIndexes.
        b.Blend = Thread(r, 256);
        b.Pairs = Points(r);
    }
    p.FabricColours = Threads(r);
    p.SymbolMap.resize(r.Count(SymbolSize));
    for (symboltoglyphxref& s : p.SymbolMap) {
        s.Kind = r.Int();
        s.Glyph = r.Int();
        s.FontName = r.Text(80);
    }
    p.ChartSymbols = r.Flag();
    p.NumberofSymbols = r.Int();
    p.UsedThreads = Threads(r);
    p.KeyXRef.resize(r.Count(XRefSize));
    for (BlendXRef& x : p.KeyXRef) {
        x.Kind = r.Int();
        x.Name = r.Text(256);
        x.Number = r.Text(80);
        x.Index = r.Int();
    }
}

// Items 1 to 8 passed over by their counts.
void SkipLists(ByteReader& r)
{
    // Reads a list's count and passes over that many records of a fixed size: 3 symbols are 3 x 88
    // = 264 bytes. The product is formed in 64 bits so that a large count does not overflow it.
    const auto skipRecords = [&r](size_t size) { r.Skip(qint64(r.Count(size)) * qint64(size)); };
    skipRecords(ThreadSize);
    // Blends differ in length with their number of pairs, so they have to be walked one by one:
    // one with 2 pairs takes 473 + 4 + 16 = 493 bytes.
    for (size_t n = r.Count(BlendSize); n > 0; --n) {
        r.Skip(BlendSize - 4);
        skipRecords(PointSize);
    }
    skipRecords(ThreadSize);
    skipRecords(SymbolSize);
    // Items 5 and 6, a flag byte and an int32. Any change to ReadLists has to be made in these
    // skips as well.
    r.Skip(5);
    skipRecords(ThreadSize);
    skipRecords(XRefSize);
}

// Reads all that follows the header. `p.Version` must be set beforehand, as it decides where
// reading stops: after item 34 for version 1, after the optional picture frame for version 2.
// Members not reached keep their defaults, and nothing but counts and editor item numbers is
// checked on the way.
void ReadBody(ByteReader& r, BinaryProject& p)
{
    ReadLists(r, p);
    p.HighResPicture = r.Picture();                                      // 9
    p.OriginalPicture = r.Picture();                                     // 10
    p.ChartPicture = r.BarePicture();                                    // 11
    // The page index is only passed here, with the chart picture just read as its argument, so
    // item 11 has to come first. ReadBinaryProjectFile fetches the picture itself from the reader
    // once the body is done.
    r.PassPageIndex(p.ChartPicture);                                     // 12
    p.BackStitches.resize(r.Count(BackStitchSize));                      // 13
    for (BackStitchData& b : p.BackStitches) {
        for (float* f : {&b.StartX, &b.StartY, &b.EndX, &b.EndY})
            *f = r.Float();
        for (int32_t* v : {&b.ThreadIndex, &b.Colour, &b.NumberOfThreads, &b.ItemNumber})
            *v = r.Int();
    }
    p.RangeTitle = r.Text(RangeTitleField);                              // 14
    p.FabricListLoaded = r.Flag();                                       // 15
    p.FabricInKey = r.Flag();
    p.BackStitchPageMode = r.Flag();
    p.OriginalImage.OffsetX = r.Int();                                   // 16
    p.OriginalImage.OffsetY = r.Int();
    p.OriginalImage.ScaleFactor = r.Double();
    p.OriginalImage.FileName = platform::PathFromStored(r.Text(256));
    p.OriginalImage.Loaded = r.Flag();
    p.OriginalImage.Saved = r.Flag();
    p.ProjectModified = r.Flag();                                        // 17
    p.ChartFileName = platform::PathFromStored(r.Text(256));                                      // 18
    p.ChartModified = r.Flag();                                          // 19
    p.Printout = Printout(r);                                            // 20
    p.SortMethod = r.Int();                                              // 21
    p.Complexity = r.Int();
    p.OverrideComplexity = r.Flag();
    p.PDFPage.PaperSize = r.Int();                                       // 22
    p.PDFPage.Orientation = r.Int();
    p.PDFPage.Width = r.Double();
    p.PDFPage.Height = r.Double();
    p.PDFPage.Dpi = r.Int();
    p.PDFPage.Reserved = r.Int();
    p.MockupFullSize = r.Flag();                                         // 23
    p.CropOffsetX = r.Int();                                             // 24
    p.CropOffsetY = r.Int();
    p.ChartCount = r.Int();
    uint8_t conversion[96];                                              // 25
    r.Raw(conversion, sizeof conversion);
    p.ConversionSettings = ConversionSettingsFromBytes(conversion);
    p.UseBlends = r.Flag();                                              // 26
    // Items 27 and 28 repeat items 5 and 6 and replace what ReadLists stored, so the later copy is
    // the one that counts and the one CheckValues sees.
    p.ChartSymbols = r.Flag();                                           // 27
    p.NumberofSymbols = r.Int();                                         // 28
    stitchingdata& s = p.Stitching;                                      // 29
    s.FabricUnstitched = r.Flag();
    s.StitchBackground = r.Flag();
    for (int32_t* v : {&s.FabricColour, &s.FabricCount, &s.Strands, &s.HolesSkipped, &s.StitchType,
                       &s.DisplayStyle, &s.FabricType})
        *v = r.Int();
    s.FabricPictureFile = platform::PathFromStored(r.Text(256));
    s.ThreadWidth = r.Double();
    p.CellSize = r.Int();                                                // 30
    p.RangeFiles.resize(r.Count(256));                                   // 31
    for (std::string& f : p.RangeFiles)
        f = platform::PathFromStored(r.Text(256));
    // CheckValues holds this to the files just read: with 3 of them 0 to 2 is accepted, and with
    // none still 0. It reckons the upper end in double, since an unsigned size of 0 less 1 would
    // wrap round to a huge number.
    p.CurrentRange = r.Int();                                            // 32
    p.SimpleKey = r.Flag();                                              // 33
    p.MultiplesofTen = r.Flag();                                         // 34
    // A version 1 file ends here, leaving the editor's lists and the two pictures that follow
    // empty.
    if (p.Version <= 1)
        return;
    p.FabricPictureImage = r.Picture();                                  // 35
    p.EditorBaseImage = r.Picture();                                     // 36
    Editor(r, p.Editor);                                                 // 37 to 47
    p.UserSelectsFabricColour = r.Flag();                                // 48
    // The fabric's fields are in the file only when the flag is set. Reading them regardless would
    // take up the bytes of the picture frame or of the version 3 items.
    if (p.UserSelectsFabricColour) {                                     // 49
        p.SelectedFabric.Number = r.Text(80);
        p.SelectedFabric.Name = r.Text(80);
        p.SelectedFabric.Colour = r.Int();
    }
    if (p.Version <= 2) {
        // The picture frame, in the zero bytes that end the file; a file of
        // old holds none (or ends here).
        if (r.Remaining() >= qint64(FrameBytes) && r.Flag()) {
            PictureFrameRecord f;
            // Declared one after another, these reads are made from left to right, so the file's
            // order is kept; the same holds for the four doubles below.
            const int32_t width = r.Int(), height = r.Int();
            f.Picture = QSize(width, height);
            for (QRectF* rect : {&f.Rect, &f.Shown}) {
                const double x = r.Double(), y = r.Double(), w = r.Double(), h = r.Double();
                *rect = QRectF(x, y, w, h);
            }
            p.OriginalFrame = f;
        }
        // The colours, ruler units and french knots belong to version 3 alone, and a version 3
        // file in turn is never asked for a picture frame.
        return;
    }
    p.EditorForeColour = r.Int();                                        // 50
    p.EditorBackColour = r.Int();
    p.EditorColoursUnset = r.Flag();
    p.EditorFillDiagonals = r.Flag();
    p.EditorRulerUnits = r.Int();
    p.FrenchKnots.resize(r.Count(20));                                   // 51
    for (frenchknotitem& k : p.FrenchKnots) {
        for (int32_t& v : k.Reserved)
            v = r.Int();
        k.Colour = r.Int();
    }
}

// Makes sure that the indexes stored in blends, key entries and back stitches point into lists
// that were read, so that later code can use them to look up a thread. It needs the complete
// lists, hence its place after ReadBody.
void CheckIndexes(const BinaryProject& p)
{
    // For a list of 5 it accepts 0 to 4, and for an empty list nothing.
    const auto inside = [](int32_t i, size_t size) { return i >= 0 && size_t(i) < size; };
    for (const TweedColourData& b : p.RangeBlends)
        for (const QPoint& pair : b.Pairs)
            if (!inside(pair.x(), p.RangeThreads.size()) || !inside(pair.y(), p.RangeThreads.size()))
                throw ProjectFormatError("the blend " + b.Blend.Number + " names a thread the range does not hold");
    // Just the two kinds that name a range thread or a blend have their index tested, each against
    // its own list. Whether the kind is a known one is left to CheckValues.
    for (const BlendXRef& x : p.KeyXRef)
        if ((x.Kind == BlendXRef::RangeThread && !inside(x.Index, p.RangeThreads.size())) ||
            (x.Kind == BlendXRef::Blend && !inside(x.Index, p.RangeBlends.size())))
            throw ProjectFormatError("the key entry " + x.Number + " names a thread the range does not hold");
    for (const BackStitchData& b : p.BackStitches)
        if (!inside(b.ThreadIndex, p.UsedThreads.size()))
            throw ProjectFormatError("a back stitch names a thread the key does not hold");
}

// The editor's objects hold what the editor can make, as the text project's
// editor lines are checked.
std::string EditorProblem(const EditorLists& l)
{
    std::string problem;   // the first one found
    // Once a problem is noted, the remaining checks leave it alone: the loops run on, but the text
    // returned is that of the first value out of bounds in the order below. An empty text means
    // that all values passed.
    const auto check = [&problem](const IntBound& bound, int32_t value) {
        if (problem.empty())
            problem = BoundProblem(bound, value);
    };
    const auto pixels = [&](const std::vector<pixel>& points) {
        for (const pixel& p : points) {
            check(bounds::Position, p.X);
            check(bounds::Position, p.Y);
            check(bounds::Colour, p.Colour);
        }
    };
    const auto corners = [&](const std::vector<QPoint>& points) {
        for (const QPoint& p : points) {
            check(bounds::Position, p.x());
            check(bounds::Position, p.y());
        }
    };
    const auto area = [&](const arearect& a) {
        for (int32_t v : {a.Left, a.Top, a.Right, a.Bottom})
            check(bounds::Position, v);
    };
    for (const displaylist& d : l.DisplayList) {
        check(bounds::DisplayType, d.DisplayType);
        area(d.Area);
    }
    for (const pointitem& p : l.PointList) {
        check(bounds::Colour, p.Colour);
        corners(p.Points);
    }
    for (const floodfillitem& f : l.FloodFillList) {
        check(bounds::Colour, f.FillColour);
        check(bounds::Colour, f.FilledColour);
        // A single point is wrapped in a list so that it goes through the same check as the
        // others.
        corners({f.SeedPoint});
        corners(f.Points);
    }
    for (const textitem& t : l.TextList) {
        check(bounds::TextHeight, t.TextHeight);
        check(bounds::Colour, t.Colour);
        check(bounds::Angle, t.FontAngle);
        corners({t.StartPoint});
        pixels(t.Points);
    }
    for (const lineitem& s : l.LineList) {
        check(bounds::Colour, s.Colour);
        check(bounds::LineWidth, s.LineWidth);
        corners({s.Start, s.End});
        pixels(s.Points);
    }
    // The lists are visited through pointers, so that both share one loop without being copied.
    for (const auto* shapes : {&l.PolyLineList, &l.FreeFormList})
        for (const freeformshapeitem& s : *shapes) {
            check(bounds::Colour, s.OutlineColour);
            check(bounds::Colour, s.FillColour);
            check(bounds::LineWidth, s.LineWidth);
            pixels(s.Points);
            corners(s.Corners);
        }
    for (const eraseitem& e : l.EraseList)
        pixels(e.Points);
    for (const auto* shapes : {&l.RectangleList, &l.CircleList})
        for (const stdshapeitem& s : *shapes) {
            check(bounds::Colour, s.OutlineColour);
            check(bounds::Colour, s.FillColour);
            check(bounds::LineWidth, s.OutlineWidth);
            area(s.Area);
            check(bounds::Angle, s.Angle);
            pixels(s.Points);
        }
    for (const blockitem& b : l.BlockList) {
        area(b.Area);
        check(bounds::LinkedBlock, b.LinkedBlock);
        check(bounds::Angle, b.Angle);
        check(bounds::MirrorAxis, b.Axis);
        // `delta` is held to the same bounds as the two centres.
        corners({b.RotationCentre, b.MirrorCentre, b.delta});
        for (const transpixel& p : b.Points) {
            for (int32_t v : {p.X, p.Y, p.OriginalX, p.OriginalY})
                check(bounds::Position, v);
            check(bounds::Colour, p.Colour);
        }
    }
    return problem;
}

// The numbers the chart is drawn and counted with, and the window's choices,
// bounded as the window and its dialogs bound them before the main window
// takes them over.
void CheckValues(const BinaryProject& p)
{
    // The checking functions answer with a text, empty when all is well. This turns the first text
    // that is not empty into the exception that ends the reading.
    const auto refuse = [](const std::string& problem) {
        if (!problem.empty())
            throw ProjectFormatError(problem);
    };
    // Bounds a thread's colour in its three forms (packed, by components, and as hue, saturation
    // and value) and puts the thread's number before the message, so that a user can tell which
    // entry is meant.
    const auto component = [&](const DMCColourData& t) {
        for (const std::string& problem :
             {BoundProblem(bounds::Colour, t.Colour), BoundProblem(bounds::ColourComponent, t.Red),
              BoundProblem(bounds::ColourComponent, t.Green), BoundProblem(bounds::ColourComponent, t.Blue),
              BoundProblem(bounds::Hue, t.Hue), BoundProblem(bounds::Saturation, t.Saturation),
              BoundProblem(bounds::ColourValue, t.Value)})
            if (!problem.empty())
                refuse("the thread " + t.Number + ": " + problem);
    };
    for (const DMCColourData& t : p.RangeThreads)
        component(t);
    for (const TweedColourData& b : p.RangeBlends)
        component(b.Blend);
    for (const DMCColourData& t : p.FabricColours)
        component(t);
    // Stitch counts are checked for the used threads only; the range and fabric lists have just
    // their colours bounded.
    for (const DMCColourData& t : p.UsedThreads) {
        component(t);
        refuse(StitchCountProblem(t.Count));
    }
    for (const symboltoglyphxref& s : p.SymbolMap) {
        refuse(BoundProblem(bounds::SymbolKind, s.Kind));
        refuse(BoundProblem(bounds::SymbolGlyph, s.Glyph));
    }
    refuse(BoundProblem(bounds::NumberofSymbols, p.NumberofSymbols));
    for (const BlendXRef& x : p.KeyXRef)
        refuse(BoundProblem(bounds::KeyEntryKind, x.Kind));
    for (const BackStitchData& b : p.BackStitches) {
        refuse(BackStitchProblem(b));
        refuse(BoundProblem(bounds::ItemNumber, b.ItemNumber));
    }
    refuse(ConversionProblem(p.ConversionSettings));
    refuse(PrintoutProblem(p.Printout));
    refuse(PageProblem(p.PDFPage));
    refuse(BoundProblem(bounds::ScaleFactor, p.OriginalImage.ScaleFactor));
    refuse(StitchingProblem(p.Stitching));
    refuse(BoundProblem(bounds::CellSize, p.CellSize));
    refuse(BoundProblem(bounds::SortMethod, p.SortMethod));
    refuse(BoundProblem(bounds::Complexity, p.Complexity));
    refuse(BoundProblem(bounds::CropOffset, p.CropOffsetX));
    refuse(BoundProblem(bounds::CropOffset, p.CropOffsetY));
    // 0 stands for a count that was not stored and is let through before the bounds are applied.
    if (p.ChartCount != 0)
        refuse(BoundProblem(bounds::ChartCount, p.ChartCount));
    // The current range is one of the stored ones.
    refuse(BoundProblem("the current range", p.CurrentRange, 0, std::max(double(p.RangeFiles.size()) - 1, 0.0)));
    if (p.UserSelectsFabricColour)
        refuse(BoundProblem(bounds::Colour, p.SelectedFabric.Colour));
    if (p.OriginalFrame)
        refuse(PictureFrameProblem(*p.OriginalFrame));
    refuse(EditorProblem(p.Editor));
}

} // namespace

// Reads a whole project and reports how it went. `project` is assigned only after every check has
// passed, so on any other result the caller still has what it had. `problem` gets a text when the
// file cannot be opened, is damaged or holds a picture that is refused; for a file that is no
// project it stays as it was.
BinaryReadResult ReadBinaryProjectFile(const QString& path, BinaryProject& project, std::string& problem)
{
    platform::InputFile file(path);
    if (!file.IsOpen()) {
        problem = file.Problem().toStdString();
        return file.Kind() == platform::PathKind::NotRegularFile ? BinaryReadResult::NotRegularFile
                                                                 : BinaryReadResult::CannotOpen;
    }
    try {
        ByteReader r(file.File());
        BinaryProject p;
        p.Version = ReadHeader(r);
        // A version no program wrote would be read from the wrong bytes.
        if (std::string problem = BoundProblem(bounds::BinaryVersion, p.Version); !problem.empty())
            throw ProjectFormatError(problem);
        ReadBody(r, p);
        p.PageIndexPicture = r.PassedPageIndex();
        // Both checks work on the local record and throw at the first fault, which keeps a
        // half-valid project from reaching the caller.
        CheckIndexes(p);
        CheckValues(p);
        project = std::move(p);
        return BinaryReadResult::Read;
    } catch (BinaryReadResult result) {
        return result;
    } catch (const ProjectFormatError& e) {
        // This also delivers the message about the version: the string in that test is a local one
        // that hides the parameter, so its text gets out only through the exception.
        problem = e.what();
        return BinaryReadResult::Damaged;
    } catch (const platform::PictureError& e) {
        problem = e.what();
        return BinaryReadResult::TooLarge;
    }
}

// Fetches the chart picture alone, without building the lists or the pictures before it. The
// version is not needed, as items 1 to 11 lie alike in each. Every failure gives false without a
// reason, and `picture` is then left unchanged, since it is assigned only after the read succeeds.
bool ReadBinaryProjectChartPicture(const QString& path, platform::Bitmap& picture, QSize within)
{
    platform::InputFile file(path);
    if (!file.IsOpen())
        return false;
    try {
        ByteReader r(file.File());
        ReadHeader(r);
        SkipLists(r);
        // Items 9 and 10, the high resolution and the original picture, stand before the chart
        // picture.
        r.SkipPicture();
        r.SkipPicture();
        // A size with a width or height of 0 or less counts as empty and asks for the picture at
        // full size.
        picture = within.isEmpty() ? r.BarePicture() : r.ReducedPicture(within);
        return true;
    } catch (BinaryReadResult) {
        return false;
    } catch (const ProjectFormatError&) {
        return false;
    } catch (const platform::PictureError&) {
        return false;
    }
}
