/*
 * Turns each kind of object into a run of values and back again. AppendFields and ReadFields come
 * in pairs that must keep the same order, since nothing in a record labels its values; a field
 * added to one belongs at the same place in the other. The put and get helpers do the same for
 * points, stitches and boxes. Reading moves a shared UndoRecordReader forward, so each call
 * depends on the ones before it having taken exactly their own values.
 */
#include "editor/model/ObjectRecordFields.h"
#include <algorithm>

namespace {

void put(UndoRecordWriter& out, const QPoint& p) { out.Int(p.x()).Int(p.y()); }
void put(UndoRecordWriter& out, const pixel& p) { out.Int(p.X).Int(p.Y).Int(p.Colour); }
void put(UndoRecordWriter& out, const transpixel& p)
{
    out.Int(p.X).Int(p.Y).Int(p.OriginalX).Int(p.OriginalY).Int(p.Colour).Bool(p.Transparent);
}
void put(UndoRecordWriter& out, const arearect& a) { out.Int(a.Left).Int(a.Top).Int(a.Right).Int(a.Bottom); }

template <class T> void putAll(UndoRecordWriter& out, const std::vector<T>& list)
{
    for (const T& element : list)
        put(out, element);
}

// The count lets a reader find where the list ends, which is needed whenever other fields follow
// it.
template <class T> void putCounted(UndoRecordWriter& out, const std::vector<T>& list)
{
    out.Int(int32_t(list.size()));
    putAll(out, list);
}

void get(UndoRecordReader& in, QPoint& p)
{
    // x is read in its own statement because C++ does not fix the order in which the arguments of
    // a call are evaluated; two reads inside QPoint(...) could swap the coordinates.
    const int32_t x = in.Integer(0);
    p = QPoint(x, in.Integer(0));
}
void get(UndoRecordReader& in, pixel& p)
{
    p.X = in.Integer(0);
    p.Y = in.Integer(0);
    p.Colour = in.Integer(0);
}
void get(UndoRecordReader& in, transpixel& p)
{
    p.X = in.Integer(0);
    p.Y = in.Integer(0);
    p.OriginalX = in.Integer(0);
    p.OriginalY = in.Integer(0);
    p.Colour = in.Integer(0);
    p.Transparent = in.Bool(false);
}

// Groups to the end of the line. The first reserve is bounded by what the
// line can still hold, and the list grows past it when a record holds more.
template <class T> void getOpen(UndoRecordReader& in, std::vector<T>& list, size_t room, size_t valuesPerGroup)
{
    // Each value is expected to end in a comma, so the commas left, divided by the values per
    // group, estimate the groups: 6 commas at 3 values each reserve at most 3 elements. The
    // estimate affects only the reserved memory, not how many groups are read.
    const size_t commas = size_t(std::count(in.Rest().begin(), in.Rest().end(), ','));
    list.clear();
    list.reserve(std::min(room, commas / valuesPerGroup + 1));
    // Every read drops at least one character of a line that is not empty, so the loop ends. A
    // group cut short is still added, with zeros for its missing values: "4,7,9,1," read as pixels
    // gives (4, 7, 9) and (1, 0, 0).
    while (!in.AtEnd()) {
        T element{};
        get(in, element);
        list.push_back(element);
    }
}

// A count, then that many groups; missing values read as 0. A count larger
// than the rest of the line could hold is cut to that, so a damaged record
// cannot ask for unbounded room.
template <class T> void getCounted(UndoRecordReader& in, std::vector<T>& list)
{
    const int32_t count = in.Integer(0);
    // The test for zero or less comes before the conversion to size_t, which would turn -1 into a
    // huge number. The upper limit counts characters, not groups: a count of 5 before "1,2," gives
    // 4 elements, and as points only the first is filled from the line.
    const size_t n = count <= 0 ? 0 : std::min(size_t(count), in.Rest().size());
    list.assign(n, T{});
    for (T& element : list)
        get(in, element);
}

// Right and bottom take their fallback from the caller, because it differs between kinds of
// object; left and top fall back to 0.
void get(UndoRecordReader& in, arearect& a, int32_t right, int32_t bottom)
{
    a.Left = in.Integer(0);
    a.Top = in.Integer(0);
    a.Right = in.Integer(right);
    a.Bottom = in.Integer(bottom);
}

} // namespace

void AppendFields(UndoRecordWriter& out, const pointitem& item)
{
    out.Int(item.Colour);
    putAll(out, item.Points);
}

void AppendFields(UndoRecordWriter& out, const lineitem& item)
{
    out.Int(item.Colour).Int(item.LineWidth);
    put(out, item.Start);
    put(out, item.End);
    putAll(out, item.Points);
}

void AppendFields(UndoRecordWriter& out, const freeformshapeitem& item)
{
    out.Int(item.OutlineColour).Int(item.FillColour).Int(item.LineWidth).Bool(item.Closed).Bool(item.Filled);
    // Two lists follow each other here, so the first needs its count to show where the corners
    // begin.
    putCounted(out, item.Points);
    putCounted(out, item.Corners);
}

void AppendFields(UndoRecordWriter& out, const floodfillitem& item)
{
    out.Int(item.FillColour).Int(item.FilledColour);
    put(out, item.SeedPoint);
    putAll(out, item.Points);
}

void AppendFields(UndoRecordWriter& out, const textitem& item)
{
    out.Field(item.FontName).Int(item.TextHeight).Bool(item.Bold).Bool(item.Italic).Bool(item.Underlined)
        .Bool(item.Strikeout).Int(item.Colour);
    put(out, item.StartPoint);
    out.Int(item.FontAngle);
    putCounted(out, item.Points);
    // The text comes after the counted stitches because it is read back as everything left on the
    // line, so commas inside it do not split it.
    out.Last(item.Text);
}

void AppendFields(UndoRecordWriter& out, const stdshapeitem& item)
{
    out.Int(item.OutlineColour).Int(item.FillColour).Int(item.OutlineWidth);
    put(out, item.Area);
    out.Int(item.Shape).Int(item.Angle).Bool(item.Filled);
    putAll(out, item.Points);
}

void AppendFields(UndoRecordWriter& out, const eraseitem& item)
{
    putAll(out, item.Points);
}

void AppendFields(UndoRecordWriter& out, const blockitem& item)
{
    put(out, item.Area);
    out.Bool(item.Linked).Int(item.LinkedBlock);
    put(out, item.RotationCentre);
    out.Int(item.Angle);
    put(out, item.MirrorCentre);
    out.Int(item.Axis);
    put(out, item.delta);
    putAll(out, item.Points);
}

void AppendFields(UndoRecordWriter& out, const BackStitchData& item)
{
    out.Real(item.StartX).Real(item.StartY).Real(item.EndX).Real(item.EndY);
    out.Int(item.ThreadIndex).Int(item.Colour).Int(item.NumberOfThreads);
}

void AppendFields(UndoRecordWriter& out, const libraryreference& item)
{
    out.Int(item.LibraryNumber);
    put(out, item.Area);
    out.Int(item.UseOwnColour).Int(item.OwnColour);
}

bool ReadFields(UndoRecordReader& in, pointitem& item, const FieldDefaults& defaults)
{
    item.Colour = in.Integer(0);
    // The last argument is the number of values one element takes, here x and y. It must follow
    // the matching get when an element gains or loses a value, or the first reserve is misjudged.
    getOpen(in, item.Points, defaults.OpenGroupRoom, 2);
    return true;
}

bool ReadFields(UndoRecordReader& in, lineitem& item, const FieldDefaults& defaults)
{
    item.Colour = in.Integer(0);
    item.LineWidth = in.Integer(1);
    get(in, item.Start);
    get(in, item.End);
    getOpen(in, item.Points, defaults.OpenGroupRoom, 3);
    return true;
}

bool ReadFields(UndoRecordReader& in, freeformshapeitem& item, const FieldDefaults&)
{
    item.OutlineColour = in.Integer(0);
    item.FillColour = in.Integer(0);
    item.LineWidth = in.Integer(1);
    item.Closed = in.Bool(false);
    item.Filled = in.Bool(false);
    getCounted(in, item.Points);
    getCounted(in, item.Corners);
    return true;
}

bool ReadFields(UndoRecordReader& in, floodfillitem& item, const FieldDefaults& defaults)
{
    item.FillColour = in.Integer(0);
    item.FilledColour = in.Integer(0);
    get(in, item.SeedPoint);
    getOpen(in, item.Points, defaults.OpenGroupRoom, 2);
    return true;
}

bool ReadFields(UndoRecordReader& in, textitem& item, const FieldDefaults&)
{
    // The reader hands out views into the line, so the name is copied to outlive it.
    item.FontName = std::string(in.Field());
    item.TextHeight = in.Integer(12);
    item.Bold = in.Bool(false);
    item.Italic = in.Bool(false);
    item.Underlined = in.Bool(false);
    item.Strikeout = in.Bool(false);
    item.Colour = in.Integer(0);
    get(in, item.StartPoint);
    item.FontAngle = in.Integer(0);
    getCounted(in, item.Points);
    // Rest does not move the reader forward, so this must stay the last read of the record.
    item.Text = std::string(in.Rest());
    return true;
}

bool ReadFields(UndoRecordReader& in, stdshapeitem& item, const FieldDefaults& defaults)
{
    item.OutlineColour = in.Integer(0);
    item.FillColour = in.Integer(0);
    item.OutlineWidth = in.Integer(1);
    get(in, item.Area, defaults.AreaRight, defaults.AreaBottom);
    // The fallback shape comes from the caller, since rectangles and ellipses share this record
    // type. The cast keeps the low 8 bits only.
    item.Shape = uint8_t(in.Integer(defaults.Shape));
    item.Angle = in.Integer(0);
    item.Filled = in.Bool(false);
    getOpen(in, item.Points, defaults.OpenGroupRoom, 3);
    return true;
}

bool ReadFields(UndoRecordReader& in, eraseitem& item, const FieldDefaults& defaults)
{
    getOpen(in, item.Points, defaults.OpenGroupRoom, 3);
    return true;
}

bool ReadFields(UndoRecordReader& in, blockitem& item, const FieldDefaults& defaults)
{
    get(in, item.Area, defaults.AreaRight, defaults.AreaBottom);
    item.Linked = in.Bool(false);
    item.LinkedBlock = in.Integer(-1);
    get(in, item.RotationCentre);
    item.Angle = in.Integer(0);
    // Read by hand rather than through get, because a missing mirror centre becomes (-1, -1)
    // instead of (0, 0); x again goes first in its own statement.
    const int32_t mx = in.Integer(-1);
    item.MirrorCentre = QPoint(mx, in.Integer(-1));
    item.Axis = in.Integer(2);
    get(in, item.delta);
    getOpen(in, item.Points, defaults.OpenGroupRoom, 6);
    return true;
}

bool ReadFields(UndoRecordReader& in, BackStitchData& item, const FieldDefaults&)
{
    // All four ends are collected before the item is touched, so a false return leaves the item as
    // it was, although the reader has already moved past the values it tried.
    double ends[4];
    for (double& end : ends)
        if (!in.Real(end))
            return false;
    item.StartX = float(ends[0]);
    item.StartY = float(ends[1]);
    item.EndX = float(ends[2]);
    item.EndY = float(ends[3]);
    item.ThreadIndex = in.Integer(0);
    item.Colour = in.Integer(0);
    item.NumberOfThreads = in.Integer(1);
    return true;
}

bool ReadFields(UndoRecordReader& in, libraryreference& item, const FieldDefaults& defaults)
{
    item.LibraryNumber = in.Integer(0);
    get(in, item.Area, defaults.PlacementRight, defaults.PlacementRight);
    item.UseOwnColour = in.Integer(0);
    item.OwnColour = in.Integer(0);
    return true;
}
