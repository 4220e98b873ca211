#pragma once
// The chart model records of the main window: the fabric and stitch settings,
// the high-resolution picture's placement, back stitches, the key's blend
// cross-reference, the complexity figures, the back-stitch palettes, and the
// image editor's objects that the main window keeps while the editor is closed.
#include <QPoint>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

// How the chart will be stitched. Copied whole wherever it travels.
struct stitchingdata {
    bool FabricUnstitched = false;   // the first key entry is the unstitched fabric
    bool StitchBackground = false;   // "Stitch Background" ticked
    int32_t FabricColour = 0xFFFFFF; // white whenever FabricUnstitched is false
    int32_t FabricCount = 14;        // stitches per inch
    int32_t Strands = 2;
    int32_t HolesSkipped = 0;        // 1: each stitch covers two fabric squares each way
    int32_t StitchType = 0;          // 0 full cross, 1 half cross
    int32_t DisplayStyle = 2;        // mock-up: 0 square, 1 small square, 2 stitch, 3 5D diamond, 4 brick
    int32_t FabricType = 1;          // 0 fabric, 1 aida, 2 evenweave, 3 linen, 4 fabric picture
    std::string FabricPictureFile;
    double ThreadWidth = 1.0 / 56.0; // inches

    bool operator==(const stitchingdata&) const = default;
};

// The high-resolution picture behind the chart: chart position x lies at
// x * ScaleFactor + OffsetX of the high-resolution picture (y likewise).
struct originalimagefile {
    int32_t OffsetX = 0;
    int32_t OffsetY = 0;
    double ScaleFactor = 1.0;
    std::string FileName;
    bool Loaded = false;
    bool Saved = false;

    bool operator==(const originalimagefile&) const = default;
};

// One back stitch, on the grid of stitch corners, in stitch units.
struct BackStitchData {
    float StartX = 0;
    float StartY = 0;
    float EndX = 0;
    float EndY = 0;
    int32_t ThreadIndex = 0;      // entry of the owner's thread list (the used-thread key)
    int32_t Colour = 0;           // the thread is found by this colour
    int32_t NumberOfThreads = 1;  // strands, 1 to 6
    int32_t ItemNumber = 0;       // the image editor's identifier

    bool operator==(const BackStitchData&) const = default;
};
static_assert(sizeof(BackStitchData) == 32);

// The thread a back stitch takes, counted as the key counts stitches: its
// length in cells times its strands, rounded to a whole number.
inline int32_t BackStitchThreadLength(const BackStitchData& b)
{
    const double dx = double(b.EndX) - double(b.StartX);
    const double dy = double(b.EndY) - double(b.StartY);
    return int32_t(std::floor(std::sqrt(dx * dx + dy * dy) * b.NumberOfThreads + 0.5));
}

// A french knot: nothing makes one; the list is carried along unchanged.
// The 16 leading bytes have no known meaning and are carried unchanged.
struct frenchknotitem {
    std::array<int32_t, 4> Reserved{};
    int32_t Colour = 0;

    bool operator==(const frenchknotitem&) const = default;
};
static_assert(sizeof(frenchknotitem) == 20);

// What a key entry is, in blend mode (one record per key entry).
struct BlendXRef {
    enum : int32_t { RangeThread = 0, Blend = 1, Unknown = 2, Fabric = 3 };
    int32_t Kind = RangeThread;
    std::string Name;
    std::string Number;
    int32_t Index = 0;            // kind 0: position in RangeThreads; kind 1: in RangeBlends

    bool operator==(const BlendXRef&) const = default;
};

// The stitches each of a blend's two threads serves: half the blend's,
// rounded up, so that the halves of an odd count leave no stitch out.
inline int32_t BlendHalf(int32_t blendStitches)
{
    return blendStitches / 2 + blendStitches % 2;
}

// In blend mode, the totals of one range thread.
struct usedcolour {
    int32_t UsedIndex = -1;       // the key entry that is the thread on its own, -1 when none
    int32_t Count = 0;
    int32_t RangeIndex = 0;
    bool Used = false;
};

// Distinct colours per square of 10 x 10 stitches.
struct complexityresult {
    int32_t MaxColours = 0;
    int32_t MinColours = 0;
    double AverageColours = 0;
    int32_t MaxX = 0;
    int32_t MaxY = 0;
    int32_t MinX = 0;
    int32_t MinY = 0;
};

// A palette entry of the back-stitch windows.
struct ColourData {
    std::string Name;
    int32_t Colour = 0;
    bool Dark = false;
    int32_t Count = 0;
};

// One point of a graph.
struct vector2D {
    double X = 0;
    double Y = 0;
};

// ---- The image editor's objects, kept by the main window while the editor is closed.

// The kinds of drawn object, as the display list's DisplayType holds them.
namespace DisplayType {
enum : int32_t {
    None = 0,
    PencilObject = 1,
    Rectangle = 2,
    Line = 3,
    FreeForm = 4,
    Text = 5,
    FloodFill = 6,
    EraseObject = 7,
    Circle = 8,
    Block = 9,
    PolyLine = 10,
    BackStitch = 11,
    SpecialityStitch = 12
};
} // namespace DisplayType

// Identifiers of drawn objects run from 0 up; the editor's identifier index
// has one entry per identifier, so files naming a larger one are refused.
inline constexpr int32_t LargestItemNumber = (1 << 22) - 1;
// The longest text of a text object: the binary project keeps the text and
// the object's name ("Text '...' (n)", n up to seven digits) in fields of 80
// bytes ending with a zero byte.
inline constexpr int LongestObjectText = 62;

// One rendered stitch of an object.
struct pixel {
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Colour = 0;

    bool operator==(const pixel&) const = default;
};

// One stitch of a block: its current position and its position before the transform.
struct transpixel {
    int32_t X = 0;
    int32_t Y = 0;
    int32_t OriginalX = 0;
    int32_t OriginalY = 0;
    int32_t Colour = 0;
    bool Transparent = false;

    bool operator==(const transpixel&) const = default;
};

// A rectangle of stitches as four signed integers.
struct arearect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;

    bool operator==(const arearect&) const = default;
};

// One drawn object in z-order; Area's right and bottom are exclusive.
struct displaylist {
    int32_t ItemNumber = 0;
    int32_t DisplayType = 0;      // 1 pencil object ... 11 back stitch, 12 speciality stitch
    arearect Area;
    std::string UndoName;
    bool Selected = false;
    bool Visible = true;

    bool operator==(const displaylist&) const = default;
};

// One entry of the image editor's identifier index, indexed by identifier.
struct xref {
    int32_t ItemNumber = 0;
    int32_t DisplayType = 0;      // 0: no object and no display entry has the identifier
    int32_t DisplayIndex = -1;    // position in the display list
    int32_t ItemIndex = -1;       // position in the kind's list

    bool operator==(const xref&) const = default;
};

struct pointitem {
    int32_t ItemNumber = 0;
    int32_t Colour = 0;
    std::vector<QPoint> Points;

    bool operator==(const pointitem&) const = default;
};

struct lineitem {
    int32_t ItemNumber = 0;
    int32_t Colour = 0;
    int32_t LineWidth = 1;
    QPoint Start;
    QPoint End;
    std::vector<pixel> Points;

    bool operator==(const lineitem&) const = default;
};

struct textitem {
    int32_t ItemNumber = 0;
    std::string Text;
    std::string FontName;
    int32_t TextHeight = -12;
    bool Bold = false;
    bool Italic = false;
    bool Underlined = false;
    bool Strikeout = false;
    int32_t Colour = 0;
    int32_t FontAngle = 0;
    QPoint StartPoint;
    std::vector<pixel> Points;

    bool operator==(const textitem&) const = default;
};

struct floodfillitem {
    int32_t ItemNumber = 0;
    int32_t FillColour = 0;
    int32_t FilledColour = 0;
    QPoint SeedPoint;
    std::vector<QPoint> Points;

    bool operator==(const floodfillitem&) const = default;
};

struct freeformshapeitem {
    int32_t ItemNumber = 0;
    int32_t OutlineColour = 0;
    int32_t FillColour = 0;
    int32_t LineWidth = 1;
    bool Closed = false;
    bool Filled = false;
    std::vector<pixel> Points;
    std::vector<QPoint> Corners;

    bool operator==(const freeformshapeitem&) const = default;
};

struct stdshapeitem {
    int32_t ItemNumber = 0;
    int32_t OutlineColour = 0;
    int32_t FillColour = 0;
    int32_t OutlineWidth = 1;
    arearect Area;
    uint8_t Shape = 0;
    int32_t Angle = 0;
    bool Filled = false;
    std::vector<pixel> Points;

    bool operator==(const stdshapeitem&) const = default;
};

struct eraseitem {
    int32_t ItemNumber = 0;
    std::vector<pixel> Points;

    bool operator==(const eraseitem&) const = default;
};

// A speciality stitch of the stitch library placed on the chart (editor only).
struct libraryreference {
    int32_t ItemNumber = 0;
    int32_t LibraryNumber = 0;    // the library entry placed
    arearect Area;                // Left, Top: the placement stitch
    int32_t UseOwnColour = 0;     // 1: every segment in OwnColour
    int32_t OwnColour = 0;

    bool operator==(const libraryreference&) const = default;
};

struct blockitem {
    int32_t ItemNumber = 0;
    arearect Area;
    bool Linked = false;
    int32_t LinkedBlock = -1;
    QPoint RotationCentre;
    int32_t Angle = 0;
    QPoint MirrorCentre;
    int32_t Axis = 2;
    QPoint delta;
    std::vector<transpixel> Points;

    bool operator==(const blockitem&) const = default;
};

// ---- The image editor's libraries (kept by the editor only, never in a project).

// One entry of the block library: a named pattern whose stitches lie relative
// to its top-left corner; Block.Area's right and bottom are its width and height.
struct blocklibrary {
    int32_t LibraryNumber = 0;
    int32_t SectionNumber = -1;   // index of its section title; outside the titles: in no section
    std::string Name;
    blockitem Block;
    bool UseBlendedColours = false;

    bool operator==(const blocklibrary&) const = default;
};

// One straight segment of a speciality stitch, in stitch units from the item's origin.
struct stitch {
    float StartX = 0;
    float StartY = 0;
    float EndX = 0;
    float EndY = 0;
    int32_t NumberOfThreads = 1;
    int32_t StitchColour = 0;

    bool operator==(const stitch&) const = default;
};

// A rectangle of four reals.
struct floatrect {
    float Left = 0;
    float Top = 0;
    float Right = 0;
    float Bottom = 0;

    bool operator==(const floatrect&) const = default;
};

// One speciality stitch of the stitch library.
struct librarydata {
    int32_t LibraryNumber = -1;
    int32_t SectionNumber = -1;
    std::string Name;
    QPoint HotSpot;
    floatrect Area;               // Right and Bottom: width and height in stitch units
    int32_t ColoursOutsidePalette = 1;
    std::vector<stitch> Stitches;

    bool operator==(const librarydata&) const = default;
};
