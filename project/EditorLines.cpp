/*
 * Turns the image editor's object lists into comma-separated text lines and back.
 * AppendEditorObjectLines builds a line for each object with LineBuilder; for reading,
 * IsEditorLine picks out the lines by their key and ReadEditorLine takes one apart with a
 * FieldCursor, adding one object to the matching list. The fields have no names in the file, so
 * their order is the format: the writing and the reading of a key must take the same fields in the
 * same order. Points follow their count, which tells the reader where the next field begins.
 */
#include "project/EditorLines.h"
#include "project/FieldCursor.h"
#include "project/FileNames.h"
#include "project/ProjectFormatError.h"
#include "threads/TextHelpers.h"
#include <charconv>

namespace {

const char* const BaseImageKey = "ImageEditorBaseImage";

// One line being built: the key, then a comma before every value.
class LineBuilder {
public:
    explicit LineBuilder(const char* key) : line_(key) {}
    LineBuilder& Int(int32_t value)
    {
        // The longest value, -2147483648, takes 11 characters, so the conversion cannot run out of
        // room and its error code needs no check. No closing zero is written: the end pointer
        // gives the length.
        char buffer[16];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
        line_ += ',';
        line_.append(buffer, end);
        return *this;
    }
    LineBuilder& Flag(bool value) { return Int(value ? 1 : 0); }
    // The text goes in as it is. A comma inside it would read back as the start of another field,
    // which is harmless only in the last field of a line.
    LineBuilder& Text(const std::string& text)
    {
        line_ += ',';
        line_ += text;
        return *this;
    }
    LineBuilder& Point(const QPoint& p) { return Int(p.x()).Int(p.y()); }
    LineBuilder& Area(const arearect& a) { return Int(a.Left).Int(a.Top).Int(a.Right).Int(a.Bottom); }
    // The count comes first, then the pairs: the points (1,2) and (3,4) add ",2,1,2,3,4", and an
    // empty list adds ",0". The reserve is a guess at the length that saves reallocations; a
    // longer line still grows.
    LineBuilder& Points(const std::vector<QPoint>& points)
    {
        line_.reserve(line_.size() + points.size() * 10);
        Int(int32_t(points.size()));
        for (const QPoint& p : points)
            Point(p);
        return *this;
    }
    // As Points, but each entry takes three numbers, the colour last. ReadPixels counts in threes
    // to match.
    LineBuilder& Pixels(const std::vector<pixel>& points)
    {
        line_.reserve(line_.size() + points.size() * 16);
        Int(int32_t(points.size()));
        for (const pixel& p : points)
            Int(p.X).Int(p.Y).Int(p.Colour);
        return *this;
    }
    // Moves the line out, so it is the last call on a builder.
    std::string Take() { return std::move(line_); }

private:
    std::string line_;
};

// Serves PolyLineList and FreeFormList, which share one layout and differ by key alone.
// ReadFreeForm takes the fields in this same order. Two counted lists follow each other here, so
// the corners are found only if the count of the points is right.
void AddShape(const char* key, const freeformshapeitem& s, std::vector<std::string>& lines)
{
    lines.push_back(LineBuilder(key)
                        .Int(s.ItemNumber)
                        .Int(s.OutlineColour)
                        .Int(s.FillColour)
                        .Int(s.LineWidth)
                        .Flag(s.Closed)
                        .Flag(s.Filled)
                        .Pixels(s.Points)
                        .Points(s.Corners)
                        .Take());
}

// Serves RectangleList and CircleList. The shape is also written as a field of its own, so the key
// decides it only when that field is empty. ReadStdShape takes the same order.
void AddShape(const char* key, const stdshapeitem& s, std::vector<std::string>& lines)
{
    lines.push_back(LineBuilder(key)
                        .Int(s.ItemNumber)
                        .Int(s.OutlineColour)
                        .Int(s.FillColour)
                        .Int(s.OutlineWidth)
                        .Area(s.Area)
                        .Int(s.Shape)
                        .Int(s.Angle)
                        .Flag(s.Filled)
                        .Pixels(s.Points)
                        .Take());
}

// ---- Reading
//
// Every number is checked as it is read: a field that is no whole number, or
// one outside what the editor can make, refuses the file, naming the value
// and its range. An empty field is the field's default.

int32_t ItemNumber(FieldCursor& c)
{
    return c.Integer(bounds::ItemNumber, 0);
}

int32_t Colour(FieldCursor& c)
{
    return c.Integer(bounds::Colour, 0);
}

int32_t Position(FieldCursor& c, int32_t def = 0)
{
    return c.Integer(bounds::Position, def);
}

// A count may promise more groups than its line holds (a line edited by
// hand): the missing values read as 0, so one such line costs only its own
// stitches. How many groups it may promise beyond the line is bounded, so
// that a damaged count cannot exhaust the memory.
constexpr size_t LargestMissingGroups = size_t(1) << 20;

// The count before a group of `values` numbers each.
size_t Count(FieldCursor& c, size_t values)
{
    // The lower bound of 0 keeps the conversions to size_t below from turning a negative count
    // into a huge one.
    const int32_t n = c.Integer(IntBound{"the number of points", 0, bounds::WholeNumber.High}, 0);
    // Rounded down to whole groups: with 7 fields left and 3 numbers a group, 2 are held. A count
    // of 5 then passes with 3 groups missing, while a count of 2000000 is refused.
    const size_t held = c.FieldsLeft() / values;
    // The first comparison must come before the subtraction, which is unsigned and would wrap
    // round for a count smaller than what the line holds.
    if (size_t(n) > held && size_t(n) - held > LargestMissingGroups)
        throw ProjectFormatError("the number of points " + std::to_string(n) + " is more than the line holds (" +
                                 std::to_string(held) + ")");
    return size_t(n);
}

QPoint ReadPoint(FieldCursor& c)
{
    // The x is read in a statement of its own: each call moves the cursor, and C++ leaves the
    // order open in which the arguments of one call are evaluated, so x and y could change places.
    const int32_t x = Position(c);
    return QPoint(x, Position(c));
}

std::vector<QPoint> ReadPoints(FieldCursor& c)
{
    // Count checks the number before the vector is made, so a refused count allocates nothing. The
    // vector has its full length from the start, and each entry is then filled in the order of the
    // line.
    std::vector<QPoint> points(Count(c, 2));
    for (QPoint& p : points)
        p = ReadPoint(c);
    return points;
}

std::vector<pixel> ReadPixels(FieldCursor& c)
{
    std::vector<pixel> points(Count(c, 3));
    for (pixel& p : points) {
        p.X = Position(c);
        p.Y = Position(c);
        p.Colour = Colour(c);
    }
    return points;
}

// Empty fields give left 0, top 0 and right 1. The bottom's default is the caller's, as it differs
// between the kinds of line: 0 for DisplayList, 1 for shapes and blocks.
arearect ReadArea(FieldCursor& c, int32_t defaultBottom)
{
    arearect a;
    a.Left = Position(c);
    a.Top = Position(c);
    a.Right = Position(c, 1);
    a.Bottom = Position(c, defaultBottom);
    return a;
}

// The one default stands for both flags when their fields are empty: false for a PolyLineList
// line, true for a FreeFormList line. A flag that is given counts for itself.
freeformshapeitem ReadFreeForm(FieldCursor& c, bool defaultClosedFilled)
{
    freeformshapeitem s;
    s.ItemNumber = ItemNumber(c);
    s.OutlineColour = Colour(c);
    s.FillColour = Colour(c);
    s.LineWidth = c.Integer(bounds::LineWidth, 0);
    s.Closed = c.Flag(defaultClosedFilled);
    s.Filled = c.Flag(defaultClosedFilled);
    s.Points = ReadPixels(c);
    s.Corners = ReadPoints(c);
    return s;
}

stdshapeitem ReadStdShape(FieldCursor& c, int32_t defaultShape)
{
    stdshapeitem s;
    s.ItemNumber = ItemNumber(c);
    s.OutlineColour = Colour(c);
    s.FillColour = Colour(c);
    s.OutlineWidth = c.Integer(bounds::LineWidth, 0);
    s.Area = ReadArea(c, 1);
    // The bound is checked on the full number before it is narrowed to a byte; narrowed first, 258
    // would pass as 2.
    s.Shape = uint8_t(c.Integer(bounds::Shape, defaultShape));
    s.Angle = c.Integer(bounds::Angle, 0);
    s.Filled = c.Flag(true);
    s.Points = ReadPixels(c);
    return s;
}

// Compares the start of the line only, so "PolyLineList" does not match "LineList". A line shorter
// than the key compares as different and raises nothing. What follows the key is not looked at: no
// comma is required after it.
bool Starts(const std::string& line, std::string_view key)
{
    return line.compare(0, key.size(), key) == 0;
}

} // namespace

const std::vector<std::string>& EditorDocumentationLines()
{
    // Built at the first call and kept until the program ends, so the reference handed out stays
    // valid. Each entry opens with "#", which no key does, so IsEditorLine passes these lines by.
    // Neighbouring literals without a comma between them join into one line: a comma added or lost
    // changes where the lines break.
    static const std::vector<std::string> lines{
        "# ",
        "# The following store the information for the image editor vector graphics, if present:",
        "# ImageEditorBaseImage,[image editor base image filename]",
        "# DisplayList,[item number],[display type 0=none 1=pencilobject 2=rectangle 3=line 4=freeform 5=text "
        "6=floodfill 7=eraseobject 8=circle 9=block 10=polyline 11=backstitch],[object area left],[top],[area "
        "right],[undo name],[selected 1=Yes 0=No],[visible 1=Yes 0=No]",
        "# PointList,[item number],[RGB colour = R + 256G + 256*256*B],[number of points],[x,y pairs... ]",
        "# FloodFillList,[item number],[Fill Colour],[Filled colour],[Seed Point x,y],[number of points],[x,y "
        "pairs... ]",
        "# TextList,[item number],[font name],[TextHeight],[bold 1=Yes 0=No],[italic 1=Yes 0=No],[underlined 1=Yes "
        "0=No],[strikeout 1=Yes 0=No],[RGBcolour],[font angle (in 0.1 degrees)],[start point],[number of "
        "points],[x,y, colour triplets... ],[Text]",
        "# LineList,[item number],[RGB colour],[Line Width in stitches],[Start x,y],[End x,y],[number of "
        "points],[x,y,colour triplets... ]",
        "# PolyLineList,[item number],[RGB Outline Colour],[RGB Fill Colour],[Line Width],[Closed 1=Yes "
        "0=No],[Filled 1=Yes 0=No],[number of points],[x,y,colour...],[number of corners],[corner x,y...]",
        "# EraseList,[item number],[number of points],[x,y pairs... ]",
        "# RectangleList,[item number],[Outline RGB Colour],[Fill RGB Colour],[Outline width],[Area covered "
        "Left,Top,Right,Bottom],[Shape 1=ellipse 2=rectangle],[angle of rotation in 0.1 degrees],[filled 1=Yes "
        "0=No],[Number of points],[x,y,RGB colour triplets]",
        "# CircleList,[item number],[Outline RGB Colour],[Fill RGB Colour],[Outline width],[Area covered "
        "Left,Top,Right,Bottom],[Shape 1=ellipse 2=rectangle],[angle of rotation in 0.1 degrees],[filled 1=Yes "
        "0=No],[Number of points],[x,y,RGB colour triplets]",
        "# FreeFormList,[item number],[RGB Outline Colour],[RGB Fill Colour],[Line Width],[Closed 1=Yes "
        "0=No],[Filled 1=Yes 0=No],[number of points],[x,y,colour...],[number of corners],[corner x,y...]",
        "# BlockList,[item number],[Area Left, Top, Right, Bottom],[Linked 1=Yes 0=No],[Linked Block Item "
        "Number],[Rotation Centre x,y],[Angle, 0.1 degrees],[Mirror Centre x,y],[Mirror Axis 0=Horizontal "
        "1=Vertical],[translation x,y],[number of points],[x,y,originalx,y,RGBcolour,transparent 1=Yes 0=No]"};
    return lines;
}

std::string EditorBaseImageFileName(const std::string& projectPath)
{
    return ChangeFileExt(projectPath, "ImageEditorBaseImage.bmp");
}

// Adds to the end of `lines` and keeps what is there. The objects go out list by list, each list
// in its own order, which reading the lines in turn restores. The base image gets no line here.
void AppendEditorObjectLines(const EditorLists& l, std::vector<std::string>& lines)
{
    // The undo name stands in the middle of the line, so its commas must go: one left in would
    // push Selected and Visible a field further on.
    for (const displaylist& d : l.DisplayList)
        lines.push_back(LineBuilder("DisplayList")
                            .Int(d.ItemNumber)
                            .Int(d.DisplayType)
                            .Area(d.Area)
                            .Text(CommasToSpaces(d.UndoName))
                            .Flag(d.Selected)
                            .Flag(d.Visible)
                            .Take());
    for (const pointitem& p : l.PointList)
        lines.push_back(LineBuilder("PointList").Int(p.ItemNumber).Int(p.Colour).Points(p.Points).Take());
    for (const floodfillitem& f : l.FloodFillList)
        lines.push_back(LineBuilder("FloodFillList")
                            .Int(f.ItemNumber)
                            .Int(f.FillColour)
                            .Int(f.FilledColour)
                            .Point(f.SeedPoint)
                            .Points(f.Points)
                            .Take());
    // The text comes last, behind the counted points, because it alone may hold commas that have
    // to survive.
    for (const textitem& t : l.TextList)
        lines.push_back(LineBuilder("TextList")
                            .Int(t.ItemNumber)
                            .Text(t.FontName)
                            .Int(t.TextHeight)
                            .Flag(t.Bold)
                            .Flag(t.Italic)
                            .Flag(t.Underlined)
                            .Flag(t.Strikeout)
                            .Int(t.Colour)
                            .Int(t.FontAngle)
                            .Point(t.StartPoint)
                            .Pixels(t.Points)
                            .Text(t.Text)
                            .Take());
    // Item 3 in colour 255, one stitch wide, from (0,0) to (5,0) and without points, gives
    // "LineList,3,255,1,0,0,5,0,0"; the last 0 is the count.
    for (const lineitem& s : l.LineList)
        lines.push_back(LineBuilder("LineList")
                            .Int(s.ItemNumber)
                            .Int(s.Colour)
                            .Int(s.LineWidth)
                            .Point(s.Start)
                            .Point(s.End)
                            .Pixels(s.Points)
                            .Take());
    for (const freeformshapeitem& s : l.PolyLineList)
        AddShape("PolyLineList", s, lines);
    for (const eraseitem& e : l.EraseList)
        lines.push_back(LineBuilder("EraseList").Int(e.ItemNumber).Pixels(e.Points).Take());
    for (const stdshapeitem& s : l.RectangleList)
        AddShape("RectangleList", s, lines);
    for (const stdshapeitem& s : l.CircleList)
        AddShape("CircleList", s, lines);
    for (const freeformshapeitem& s : l.FreeFormList)
        AddShape("FreeFormList", s, lines);
    // A block's points carry six numbers each, which no method of LineBuilder writes, so the line
    // is kept in a variable and its count and points are added by hand.
    for (const blockitem& b : l.BlockList) {
        LineBuilder line("BlockList");
        line.Int(b.ItemNumber)
            .Area(b.Area)
            .Flag(b.Linked)
            .Int(b.LinkedBlock)
            .Point(b.RotationCentre)
            .Int(b.Angle)
            .Point(b.MirrorCentre)
            .Int(b.Axis)
            .Point(b.delta)
            .Int(int32_t(b.Points.size()));
        for (const transpixel& p : b.Points)
            line.Int(p.X).Int(p.Y).Int(p.OriginalX).Int(p.OriginalY).Int(p.Colour).Flag(p.Transparent);
        lines.push_back(line.Take());
    }
}

// The keys here and the branches of ReadEditorLine must stay the same set. A key listed here alone
// would have its lines recognised and then dropped without an error.
bool IsEditorLine(const std::string& line)
{
    static const char* const keys[] = {BaseImageKey,   "DisplayList", "PointList",     "FloodFillList",
                                       "TextList",     "LineList",    "PolyLineList",  "EraseList",
                                       "RectangleList", "CircleList", "FreeFormList",  "BlockList"};
    for (const char* key : keys)
        if (Starts(line, key))
            return true;
    return false;
}

// Reads one line into the list its key names; a line with an unknown key changes nothing. Each
// object is filled completely before it is added, so a line refused halfway leaves the lists as
// they were. No key begins with another key, so the order of the branches does not matter.
void ReadEditorLine(const std::string& line, EditorLists& l, std::string& baseImagePath)
{
    FieldCursor c(line);
    c.Skip();   // the key
    // The line must arrive with a closing comma, which LineBuilder does not write; DropLast takes
    // it off again. So "ImageEditorBaseImage,a,b.bmp," gives the path "a,b.bmp". Without that
    // comma the last letter of the path would be lost.
    if (Starts(line, BaseImageKey)) {
        // The path is the last field: read whole, so a path with a comma survives.
        baseImagePath = DropLast(std::string(c.Rest()), 1);
    } else if (Starts(line, "DisplayList")) {
        displaylist d;
        d.ItemNumber = ItemNumber(c);
        d.DisplayType = c.Integer(bounds::DisplayType, 0);
        d.Area = ReadArea(c, 0);
        d.UndoName = c.Text();
        d.Selected = c.Flag(false);
        d.Visible = c.Flag(false);
        l.DisplayList.push_back(std::move(d));
    } else if (Starts(line, "PointList")) {
        pointitem p;
        p.ItemNumber = ItemNumber(c);
        p.Colour = Colour(c);
        p.Points = ReadPoints(c);
        l.PointList.push_back(std::move(p));
    } else if (Starts(line, "FloodFillList")) {
        floodfillitem f;
        f.ItemNumber = ItemNumber(c);
        f.FillColour = Colour(c);
        f.FilledColour = Colour(c);
        f.SeedPoint = ReadPoint(c);
        f.Points = ReadPoints(c);
        l.FloodFillList.push_back(std::move(f));
    } else if (Starts(line, "TextList")) {
        textitem t;
        t.ItemNumber = ItemNumber(c);
        t.FontName = c.Text();
        // An empty height reads as 12, not as 0 like the other numbers of this line.
        t.TextHeight = c.Integer(bounds::TextHeight, 12);
        t.Bold = c.Flag(false);
        t.Italic = c.Flag(false);
        t.Underlined = c.Flag(false);
        t.Strikeout = c.Flag(false);
        t.Colour = Colour(c);
        t.FontAngle = c.Integer(bounds::Angle, 0);
        t.StartPoint = ReadPoint(c);
        // The points have to be read before the text: the cursor then stands just behind the last
        // triplet, and what remains is the text alone.
        t.Points = ReadPixels(c);
        // The text is the rest of the line, commas included, less the reader's comma.
        t.Text = DropLast(std::string(c.Rest()), 1);
        l.TextList.push_back(std::move(t));
    } else if (Starts(line, "LineList")) {
        lineitem s;
        s.ItemNumber = ItemNumber(c);
        s.Colour = Colour(c);
        s.LineWidth = c.Integer(bounds::LineWidth, 0);
        s.Start = ReadPoint(c);
        s.End = ReadPoint(c);
        s.Points = ReadPixels(c);
        l.LineList.push_back(std::move(s));
    } else if (Starts(line, "PolyLineList")) {
        l.PolyLineList.push_back(ReadFreeForm(c, false));
    } else if (Starts(line, "EraseList")) {
        eraseitem e;
        e.ItemNumber = ItemNumber(c);
        e.Points = ReadPixels(c);
        l.EraseList.push_back(std::move(e));
    } else if (Starts(line, "RectangleList")) {
        // An empty shape field becomes 2, a rectangle, here and 1, an ellipse, for CircleList. A
        // shape given in the line wins over the key, and the object still goes into the list of
        // its key.
        l.RectangleList.push_back(ReadStdShape(c, 2));
    } else if (Starts(line, "CircleList")) {
        l.CircleList.push_back(ReadStdShape(c, 1));
    } else if (Starts(line, "FreeFormList")) {
        l.FreeFormList.push_back(ReadFreeForm(c, true));
    } else if (Starts(line, "BlockList")) {
        blockitem b;
        b.ItemNumber = ItemNumber(c);
        b.Area = ReadArea(c, 1);
        b.Linked = c.Flag(false);
        b.LinkedBlock = c.Integer(bounds::LinkedBlock, 0);
        b.RotationCentre = ReadPoint(c);
        b.Angle = c.Integer(bounds::Angle, 0);
        b.MirrorCentre = ReadPoint(c);
        b.Axis = c.Integer(bounds::MirrorAxis, 0);
        b.delta = ReadPoint(c);
        // Six numbers a point, as they are written: 12 fields left hold two points. A field added
        // to a point must change this number too, or the check against the line's length goes by
        // the wrong size.
        b.Points.resize(Count(c, 6));
        for (transpixel& p : b.Points) {
            p.X = Position(c);
            p.Y = Position(c);
            p.OriginalX = Position(c);
            p.OriginalY = Position(c);
            p.Colour = Colour(c);
            p.Transparent = c.Flag(false);
        }
        l.BlockList.push_back(std::move(b));
    }
}
