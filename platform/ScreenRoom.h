#pragma once
// What the screen and the desktop tell of a window: the room the screen's
// available area leaves it, counted in the screen's own pixels, and the frame
// the desktop draws around it. The window placement (WindowPlacement) asks
// these; they change nothing.
#include <QMargins>
#include <QRect>
#include <QSize>
#include <optional>

class QWidget;

namespace platform::placement {

// A platform without a desktop: no window manager frames, places or maximises windows.
bool Headless();

// Maximised or full screen: the desktop gives the window its size.
bool IsMaximised(const QWidget* window);

// The frame the toolkit learnt of around a window; none while it knows of
// none. A desktop that tells the frame it draws by a property of the window
// (_NET_FRAME_EXTENTS) has told none before it sets it: until then the
// toolkit measures a frame itself, against the window's parent, and reads
// sides that are no frame (see ReportedFrame in ScreenRoom.cpp). A frame
// measured with sides of less than nothing is none either.
QMargins ReportedFrame(const QWidget* window);

// Hears of a property of the X window `window` set (or deleted) by the
// desktop: the frame the desktop draws around it, among others.
void NotePropertyChange(unsigned window, unsigned atom, bool deleted);

// The frame the desktop puts around a window, side by side: as the desktop
// last reported it, else (before the desktop has framed the window) the
// largest seen on another window, else one as large as desktops draw.
QMargins FrameMargins(const QWidget* window);

// Where a window's frame stands: its own place and the frame the desktop
// last reported. (The widget's record of its frame is taken as the window
// moves, and may hold one measured while the desktop was still drawing it.)
QRect FrameRect(const QWidget* window);

// The screen's available area (without task bars) where the window shows.
QRect AvailableArea(const QWidget* window);

// The same area in the screen's own pixels. A desktop scaled by a fraction or
// by 2 may leave an area of an odd number of pixels (a task bar 25 pixels
// high under 1440), which the toolkit's points round outward by half a point:
// where the X server tells the area the desktop leaves, it is taken from
// there; else the area in points, its edges rounded inward.
QRect AvailablePixels(const QWidget* window);

// A desktop scaled by a fraction maps a window's place and size each to the
// nearest pixel of the screen, its frame to the nearest point, and its room
// for windows to the nearest point as well: the points of a frame that fits
// may still reach a pixel onto a task bar. The rule works in the screen's
// pixels, with the room's edges rounded inward and the frame as large as
// its points may stand for.
struct ScreenAxis {
    qreal ratio;
    int low, high;                 // the room, in pixels, `high` past its last
    int frameBefore, frameAfter;   // the frame's sides, in pixels

    // The room from pixel `lowPixel` to `highPixel` (past its last), the frame's sides in points.
    ScreenAxis(qreal r, int lowPixel, int highPixel, int before, int after);
    // The most pixels a side of `points` may have.
    static int Pixels(int points, qreal r);

    int Near(int pos) const;
    int Far(int pos, int length) const;
    // The largest length whose frame fits the room, its near edge where the
    // window's place in points puts it closest to the room's edge.
    int Room() const;
    // The place nearest `pos` that keeps the frame inside the room: past the
    // far edge first, then the near one, so that a frame larger than the room
    // keeps its title bar and its left edge in sight.
    int Inside(int pos, int length) const;
};

ScreenAxis Across(const QWidget* window);
ScreenAxis Down(const QWidget* window);

// The largest size the window may take with its frame inside the available area.
QSize AvailableFor(const QWidget* window);

// Whether the window itself lies inside the screen's available area but the
// frame the desktop drew around it does not.
bool OnlyFrameOffScreen(const QWidget* window);

// Whether a window stands in the screen's corner: its frame's corner, or its
// own, at the corner of the available area (to the pixel a desktop scaled by
// a fraction rounds).
bool InAreaCorner(const QWidget* window);

// Whether the desktop maximises windows at all (it names the maximised
// states among those it supports); true where it does not tell.
bool DesktopMaximises();

// Whether the desktop offers to maximise the window (a button of its title
// bar, a double click on its title); true where it does not tell.
bool OffersMaximise(const QWidget* window);

// The size the X server holds for a window's content, in the screen's
// pixels (none where no X server holds it).
QSize ServerSize(const QWidget* window);

// Whether the desktop stacked `window` beneath `other` (each in its frame);
// none where no X server tells.
std::optional<bool> StackedBeneath(const QWidget* window, const QWidget* other);

} // namespace platform::placement
