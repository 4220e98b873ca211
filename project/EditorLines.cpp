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
        char buffer[16];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
        line_ += ',';
        line_.append(buffer, end);
        return *this;
    }
    LineBuilder& Flag(bool value) { return Int(value ? 1 : 0); }
    LineBuilder& Text(const std::string& text)
    {
        line_ += ',';
        line_ += text;
        return *this;
    }
    LineBuilder& Point(const QPoint& p) { return Int(p.x()).Int(p.y()); }
    LineBuilder& Area(const arearect& a) { return Int(a.Left).Int(a.Top).Int(a.Right).Int(a.Bottom); }
    LineBuilder& Points(const std::vector<QPoint>& points)
    {
        line_.reserve(line_.size() + points.size() * 10);
        Int(int32_t(points.size()));
        for (const QPoint& p : points)
            Point(p);
        return *this;
    }
    LineBuilder& Pixels(const std::vector<pixel>& points)
    {
        line_.reserve(line_.size() + points.size() * 16);
        Int(int32_t(points.size()));
        for (const pixel& p : points)
            Int(p.X).Int(p.Y).Int(p.Colour);
        return *this;
    }
    std::string Take() { return std::move(line_); }

private:
    std::string line_;
};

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

int32_t ItemNumber(FieldCursor& c, const char* key)
{
    const int32_t id = c.Integer(0);
    if (id < 0 || id > LargestItemNumber)
        throw ProjectFormatError(std::string("a ") + key + " line names the object number " + std::to_string(id) +
                                 ", which lies outside 0 to " + std::to_string(LargestItemNumber));
    return id;
}

// A count may promise more groups than its line holds (a line cut short or
// edited by hand): the missing values read as 0, so one damaged line costs
// only its own stitches. How many groups it may promise beyond the line is
// bounded, so that a damaged count cannot exhaust the memory.
constexpr size_t LargestMissingGroups = size_t(1) << 20;

// The count before a group of `values` numbers each.
size_t Count(FieldCursor& c, size_t values, const char* key)
{
    const int32_t n = c.Integer(0);
    if (n < 0)
        throw ProjectFormatError(std::string("a ") + key + " line holds the negative count " + std::to_string(n));
    const size_t held = c.FieldsLeft() / values;
    if (size_t(n) > held && size_t(n) - held > LargestMissingGroups)
        throw ProjectFormatError(std::string("a ") + key + " line claims " + std::to_string(n) +
                                 " points but holds " + std::to_string(held));
    return size_t(n);
}

QPoint ReadPoint(FieldCursor& c)
{
    const int32_t x = c.Integer(0);
    return QPoint(x, c.Integer(0));
}

std::vector<QPoint> ReadPoints(FieldCursor& c, const char* key)
{
    std::vector<QPoint> points(Count(c, 2, key));
    for (QPoint& p : points)
        p = ReadPoint(c);
    return points;
}

std::vector<pixel> ReadPixels(FieldCursor& c, const char* key)
{
    std::vector<pixel> points(Count(c, 3, key));
    for (pixel& p : points) {
        p.X = c.Integer(0);
        p.Y = c.Integer(0);
        p.Colour = c.Integer(0);
    }
    return points;
}

arearect ReadArea(FieldCursor& c, int32_t defaultBottom)
{
    arearect a;
    a.Left = c.Integer(0);
    a.Top = c.Integer(0);
    a.Right = c.Integer(1);
    a.Bottom = c.Integer(defaultBottom);
    return a;
}

freeformshapeitem ReadFreeForm(FieldCursor& c, const char* key, bool defaultClosedFilled)
{
    freeformshapeitem s;
    s.ItemNumber = ItemNumber(c, key);
    s.OutlineColour = c.Integer(0);
    s.FillColour = c.Integer(0);
    s.LineWidth = c.Integer(0);
    s.Closed = c.Flag(defaultClosedFilled);
    s.Filled = c.Flag(defaultClosedFilled);
    s.Points = ReadPixels(c, key);
    s.Corners = ReadPoints(c, key);
    return s;
}

stdshapeitem ReadStdShape(FieldCursor& c, const char* key, int32_t defaultShape)
{
    stdshapeitem s;
    s.ItemNumber = ItemNumber(c, key);
    s.OutlineColour = c.Integer(0);
    s.FillColour = c.Integer(0);
    s.OutlineWidth = c.Integer(0);
    s.Area = ReadArea(c, 1);
    s.Shape = uint8_t(c.Integer(defaultShape) & 0xFF);
    s.Angle = c.Integer(0);
    s.Filled = c.Flag(true);
    s.Points = ReadPixels(c, key);
    return s;
}

bool Starts(const std::string& line, std::string_view key)
{
    return line.compare(0, key.size(), key) == 0;
}

} // namespace

const std::vector<std::string>& EditorDocumentationLines()
{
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

void AppendEditorObjectLines(const EditorLists& l, std::vector<std::string>& lines)
{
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

void ReadEditorLine(const std::string& line, EditorLists& l, std::string& baseImagePath)
{
    FieldCursor c(line);
    c.Skip();   // the key
    if (Starts(line, BaseImageKey)) {
        // The path is the last field: read whole, so a path with a comma survives.
        const std::string_view rest = c.Rest();
        const size_t start = std::min(rest.find_first_not_of(','), rest.size());
        baseImagePath = DropLast(std::string(rest.substr(start)), 1);
    } else if (Starts(line, "DisplayList")) {
        displaylist d;
        d.ItemNumber = ItemNumber(c, "DisplayList");
        d.DisplayType = c.Integer(0);
        d.Area = ReadArea(c, 0);
        // A name may be empty: read exactly, so it does not take the flag after it.
        d.UndoName = c.Exact();
        d.Selected = c.Flag(false);
        d.Visible = c.Flag(false);
        l.DisplayList.push_back(std::move(d));
    } else if (Starts(line, "PointList")) {
        pointitem p;
        p.ItemNumber = ItemNumber(c, "PointList");
        p.Colour = c.Integer(0);
        p.Points = ReadPoints(c, "PointList");
        l.PointList.push_back(std::move(p));
    } else if (Starts(line, "FloodFillList")) {
        floodfillitem f;
        f.ItemNumber = ItemNumber(c, "FloodFillList");
        f.FillColour = c.Integer(0);
        f.FilledColour = c.Integer(0);
        f.SeedPoint = ReadPoint(c);
        f.Points = ReadPoints(c, "FloodFillList");
        l.FloodFillList.push_back(std::move(f));
    } else if (Starts(line, "TextList")) {
        textitem t;
        t.ItemNumber = ItemNumber(c, "TextList");
        t.FontName = c.Exact();   // may be empty, as the name above
        t.TextHeight = c.Integer(12);
        t.Bold = c.Flag(false);
        t.Italic = c.Flag(false);
        t.Underlined = c.Flag(false);
        t.Strikeout = c.Flag(false);
        t.Colour = c.Integer(0);
        t.FontAngle = c.Integer(0);
        t.StartPoint = ReadPoint(c);
        t.Points = ReadPixels(c, "TextList");
        // The text is the rest of the line, commas included, less the reader's comma.
        t.Text = DropLast(std::string(c.Rest()), 1);
        l.TextList.push_back(std::move(t));
    } else if (Starts(line, "LineList")) {
        lineitem s;
        s.ItemNumber = ItemNumber(c, "LineList");
        s.Colour = c.Integer(0);
        s.LineWidth = c.Integer(0);
        s.Start = ReadPoint(c);
        s.End = ReadPoint(c);
        s.Points = ReadPixels(c, "LineList");
        l.LineList.push_back(std::move(s));
    } else if (Starts(line, "PolyLineList")) {
        l.PolyLineList.push_back(ReadFreeForm(c, "PolyLineList", false));
    } else if (Starts(line, "EraseList")) {
        eraseitem e;
        e.ItemNumber = ItemNumber(c, "EraseList");
        e.Points = ReadPixels(c, "EraseList");
        l.EraseList.push_back(std::move(e));
    } else if (Starts(line, "RectangleList")) {
        l.RectangleList.push_back(ReadStdShape(c, "RectangleList", 2));
    } else if (Starts(line, "CircleList")) {
        l.CircleList.push_back(ReadStdShape(c, "CircleList", 1));
    } else if (Starts(line, "FreeFormList")) {
        l.FreeFormList.push_back(ReadFreeForm(c, "FreeFormList", true));
    } else if (Starts(line, "BlockList")) {
        blockitem b;
        b.ItemNumber = ItemNumber(c, "BlockList");
        b.Area = ReadArea(c, 1);
        b.Linked = c.Flag(false);
        b.LinkedBlock = c.Integer(0);
        b.RotationCentre = ReadPoint(c);
        b.Angle = c.Integer(0);
        b.MirrorCentre = ReadPoint(c);
        b.Axis = c.Integer(0);
        b.delta = ReadPoint(c);
        b.Points.resize(Count(c, 6, "BlockList"));
        for (transpixel& p : b.Points) {
            p.X = c.Integer(0);
            p.Y = c.Integer(0);
            p.OriginalX = c.Integer(0);
            p.OriginalY = c.Integer(0);
            p.Colour = c.Integer(0);
            p.Transparent = c.Flag(false);
        }
        l.BlockList.push_back(std::move(b));
    }
}
