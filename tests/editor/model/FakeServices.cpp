/*
 * Stands in for the services an editor model calls, and builds a small model to test against. Each
 * service call is logged as text in Calls, and the generators also replace the item's points with
 * a few predictable pixels, so tests can check both that a call was made and what it did. The
 * services work on the model through the Model pointer, which has to be set before a generator
 * runs. The fixture does that first, fills the lists, runs the generators once and then empties
 * the log.
 */
#include "tests/editor/model/FakeServices.h"
#include "editor/model/ObjectGeometry.h"
#include <algorithm>

void FakeServices::GenerateLineStitches(int index, int32_t id)
{
    lineitem& line = Model->LineList[size_t(index)];
    Calls.push_back("Line " + std::to_string(id));
    line.Points = {{line.Start.x(), line.Start.y(), line.Colour}};
    // A line that starts and ends on the same stitch gives one pixel, not two equal ones.
    if (line.End != line.Start)
        line.Points.push_back({line.End.x(), line.End.y(), line.Colour});
}

namespace {
void cornersAsStitches(freeformshapeitem& shape)
{
    shape.Points.clear();
    for (const QPoint& c : shape.Corners)
        shape.Points.push_back({c.x(), c.y(), shape.Filled ? shape.FillColour : shape.OutlineColour});
}
// Two opposite corners stand for the whole shape: the first in the outline colour, the second in
// the fill colour if the shape is filled. A change of area, colour or filling thus shows in the
// points.
void boxCorners(stdshapeitem& shape)
{
    shape.Points = {{shape.Area.Left, shape.Area.Top, shape.OutlineColour},
                    {shape.Area.Right, shape.Area.Bottom, shape.Filled ? shape.FillColour : shape.OutlineColour}};
}
} // namespace

void FakeServices::GeneratePolyLineStitches(int index, int32_t id)
{
    Calls.push_back("PolyLine " + std::to_string(id));
    cornersAsStitches(Model->PolyLineList[size_t(index)]);
}

void FakeServices::GenerateFreeFormStitches(int index, int32_t id)
{
    Calls.push_back("FreeForm " + std::to_string(id));
    cornersAsStitches(Model->FreeFormList[size_t(index)]);
}

void FakeServices::GenerateTextStitches(int index, int32_t id)
{
    Calls.push_back("Text " + std::to_string(id));
    textitem& text = Model->TextList[size_t(index)];
    text.Points.clear();
    // One pixel for each of the first three characters, side by side from the start point. Empty
    // text leaves no pixels.
    for (size_t i = 0; i < text.Text.size() && i < 3; ++i)
        text.Points.push_back({text.StartPoint.x() + int32_t(i), text.StartPoint.y(), text.Colour});
}

void FakeServices::GenerateRectangleStitches(int index, int32_t id)
{
    Calls.push_back("Rectangle " + std::to_string(id));
    boxCorners(Model->RectangleList[size_t(index)]);
}

void FakeServices::GenerateCircleStitches(int index, int32_t id)
{
    Calls.push_back("Circle " + std::to_string(id));
    boxCorners(Model->CircleList[size_t(index)]);
}

// The block library's transform: turn (exact quarter turns), mirror, shift.
void FakeServices::ApplyBlockTransform(int index, int32_t id)
{
    // Logged before the number check, so a call whose index and id don't match is still counted,
    // although it changes no points.
    Calls.push_back("Transform " + std::to_string(id));
    blockitem& b = Model->BlockList[size_t(index)];
    if (b.ItemNumber != id)
        return;
    const int32_t cx = b.RotationCentre.x(), cy = b.RotationCentre.y();
    for (transpixel& p : b.Points) {
        // Starts from the original position, not from X and Y, so applying the transform again
        // gives the same result instead of adding to the last one.
        QPoint q(p.OriginalX, p.OriginalY);
        const int32_t dx = q.x() - cx, dy = q.y() - cy;
        // Angles are in tenths of a degree, and the integer division treats anything under one
        // whole degree as no turn. The quarter turns use whole-number arithmetic, so nothing is
        // rounded. About centre (15,15), the pixel (16,15) goes to (15,14) at 900, (14,15) at 1800
        // and (15,16) at 2700.
        if (b.Angle / 10 != 0) {
            if (b.Angle == 900)
                q = QPoint(cx + dy, cy - dx);
            else if (b.Angle == 1800)
                q = QPoint(2 * cx - q.x(), 2 * cy - q.y());
            else if (b.Angle == 2700)
                q = QPoint(cx - dy, cy + dx);
            else
                q = RotatePointAboutCentre(ReduceAngleDegrees(b.Angle), cx, cy, q.x(), q.y());
        }
        // Axis 2 means no mirroring. The mirror acts on the turned point, and the shift comes
        // last; shifting earlier would move the pixel relative to the mirror line.
        if (b.Axis != 2)
            q = MirrorPointAboutLine(b.Axis, b.MirrorCentre.x(), b.MirrorCentre.y(), q.x(), q.y());
        p.X = q.x() + b.delta.x();
        p.Y = q.y() + b.delta.y();
    }
}

void FakeServices::SetBlockLink(int32_t id, bool linked, int32_t master)
{
    // The flag is logged as 1 or 0, so linking block 8 to master 5 reads "Link 8 1 5". The model
    // isn't touched.
    Calls.push_back("Link " + std::to_string(id) + " " + std::to_string(linked) + " " + std::to_string(master));
}

void FakeServices::CancelCurrentOperation()
{
    Calls.push_back("Cancel");
    if (OnCancel) {
        // Running it from a local also lets the callback set OnCancel anew without destroying the
        // function being run.
        auto cancel = std::move(OnCancel);   // an edit is cancelled once
        cancel();
    }
}

void FakeServices::SetElasticBandStart(QPoint stitch)
{
    Calls.push_back("ElasticBand " + std::to_string(stitch.x()) + "," + std::to_string(stitch.y()));
}

int FakeServices::Count(const std::string& call) const
{
    return int(std::count(Calls.begin(), Calls.end(), call));
}

ModelSnapshot::ModelSnapshot(const EditorModel& m)
    : EditorLists(m.Lists()), BackStitches(m.BackStitches), LibraryReferences(m.LibraryReferences), FrenchKnots(m.FrenchKnots), BasePicture(m.BasePicture)
{
}

void ModelFixture::AddEntry(int32_t kind, int32_t id, bool selected)
{
    displaylist entry;
    entry.ItemNumber = id;
    entry.DisplayType = kind;
    entry.Selected = selected;
    Model.DisplayList.push_back(entry);
}

ModelFixture::ModelFixture()
{
    // Must come before the generator calls below, which dereference this pointer.
    Services.Model = &Model;
    EditorModel& m = Model;
    m.BasePicture = platform::Bitmap(20, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            m.BasePicture.SetPixel(x, y, x + 100 * y);
    m.PointList.push_back({0, 255, {QPoint(3, 4), QPoint(5, 4)}});
    m.RectangleList.push_back({1, 10, 20, 2, {2, 3, 5, 7}, 0, 0, true, {}});
    lineitem line;
    line.ItemNumber = 2;
    line.Colour = 30;
    line.LineWidth = 2;
    line.Start = QPoint(1, 1);
    line.End = QPoint(6, 2);
    m.LineList.push_back(line);
    m.FreeFormList.push_back({3, 40, 41, 1, true, true, {}, {QPoint(2, 2), QPoint(8, 2), QPoint(5, 9)}});
    textitem text;
    text.ItemNumber = 4;
    text.Text = "Hi, there, you";
    text.FontName = "Arial";
    text.Colour = 50;
    text.FontAngle = 450;
    text.StartPoint = QPoint(4, 12);
    m.TextList.push_back(text);
    m.FloodFillList.push_back({5, 60, 61, QPoint(10, 10), {QPoint(10, 10), QPoint(11, 10), QPoint(10, 11)}});
    // The third numbers equal the base picture's values at (12,1) and (13,1), 112 and 113.
    m.EraseList.push_back({6, {{12, 1, 112}, {13, 1, 113}}});
    m.CircleList.push_back({7, 70, 71, 1, {9, 9, 14, 13}, 4, 300, false, {}});
    blockitem block;
    block.ItemNumber = 8;
    block.Area = {15, 15, 17, 17};
    block.RotationCentre = QPoint(15, 15);
    block.MirrorCentre = QPoint(15, 15);
    block.Points = {{15, 15, 15, 15, 80, false}, {16, 15, 16, 15, 81, true}, {15, 16, 15, 16, 82, false}};
    m.BlockList.push_back(block);
    m.PolyLineList.push_back({9, 90, 91, 4, false, false, {}, {QPoint(0, 18), QPoint(6, 18)}});
    m.BackStitches.push_back({2.5f, 3.0f, 4.0f, 3.0f, 3, 100, 2, 10});
    m.LibraryReferences.push_back({11, 4, {7, 7, 9, 8}, 0, 120});
    m.FrenchKnots.push_back({{1, 2, 3, 4}, 50});
    // Above the highest number in use, 11; 12 is left free.
    m.NextItemNumber = 13;
    // Kinds 1 to 12 pair with items 0 to 11 in order, so an entry's position equals its item
    // number. The French knot gets no entry.
    for (int32_t kind = 1; kind <= 12; ++kind)
        AddEntry(kind, kind - 1);
    // The lists were filled directly, so the index is built once they and the display list are
    // complete.
    m.RebuildIdIndex();
    // Each list holds one item, hence index 0. The generators run before the refresh so that the
    // items already have their points by then.
    Services.GenerateRectangleStitches(0, 1);
    Services.GenerateLineStitches(0, 2);
    Services.GenerateFreeFormStitches(0, 3);
    Services.GenerateTextStitches(0, 4);
    Services.GenerateCircleStitches(0, 7);
    Services.ApplyBlockTransform(0, 8);
    Services.GeneratePolyLineStitches(0, 9);
    for (int32_t id = 0; id < 12; ++id)
        m.RefreshDisplayItem(id);
    m.DisplayList[11].UndoName = "Fan (11)";
    // Drops the calls made during setup, so a test counts just its own.
    Services.Calls.clear();
}
