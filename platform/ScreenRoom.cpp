#include "platform/ScreenRoom.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QSet>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>
#include <xcb/xcb.h>

namespace platform::placement {

bool Headless()
{
    const QString platform = QGuiApplication::platformName();
    return platform == "offscreen" || platform == "minimal";
}

bool IsMaximised(const QWidget* window)
{
    return window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
}

namespace {

xcb_connection_t* Connection()
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    // (The headless platform may offer an X11 interface with no server behind it.)
    return x11 && !Headless() ? x11->connection() : nullptr;
}

xcb_atom_t FrameExtentsAtom(xcb_connection_t* connection)
{
    static xcb_atom_t atom = XCB_ATOM_NONE;
    if (atom == XCB_ATOM_NONE) {
        constexpr char name[] = "_NET_FRAME_EXTENTS";
        if (auto* reply = xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name),
                                                nullptr)) {
            atom = reply->atom;
            std::free(reply);
        }
    }
    return atom;
}

// The X windows on which the desktop has set the frame it draws around them.
QSet<unsigned>& FramesTold()
{
    static QSet<unsigned> told;
    return told;
}

// Whether the desktop tells the frame it draws around each window by the
// window's _NET_FRAME_EXTENTS: it lists it among what it supports, as the
// desktops of today do. (Asked once, the desktop running by then.)
bool DesktopTellsFrames()
{
    static const bool tells = [] {
        xcb_connection_t* connection = Connection();
        if (!connection)
            return false;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        constexpr char name[] = "_NET_SUPPORTED";
        auto* named =
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof name - 1, name), nullptr);
        if (!named)
            return false;
        const xcb_atom_t supported = named->atom;
        std::free(named);
        if (supported == XCB_ATOM_NONE)
            return false;
        auto* reply = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, root, supported, XCB_ATOM_ATOM, 0, 4096), nullptr);
        if (!reply)
            return false;
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        const int count = reply->type == XCB_ATOM_ATOM ? xcb_get_property_value_length(reply) / 4 : 0;
        const bool listed = std::find(atoms, atoms + count, FrameExtentsAtom(connection)) != atoms + count;
        std::free(reply);
        return listed;
    }();
    return tells;
}

// The window the desktop framed the X window `window` in (a child of the
// root window; the window itself where it has no frame), and the root.
std::pair<xcb_window_t, xcb_window_t> TopOf(xcb_connection_t* connection, xcb_window_t window)
{
    for (;;) {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
        if (!tree)
            return {XCB_WINDOW_NONE, XCB_WINDOW_NONE};
        const xcb_window_t parent = tree->parent, root = tree->root;
        std::free(tree);
        if (parent == root || parent == XCB_WINDOW_NONE)
            return {window, root};
        window = parent;
    }
}

// The frame the desktop put the X window of `window` into, measured in the
// X server's tree as it stands now: the window the frame is (the root's
// child) around the window itself, both at the sizes the server holds. Null
// where the window has no frame yet, or one not yet grown around it.
QMargins FrameInTree(const QWidget* window)
{
    xcb_connection_t* connection = Connection();
    const auto own = xcb_window_t(window->internalWinId());
    if (!connection || !own)
        return QMargins();
    const xcb_window_t top = TopOf(connection, own).first;
    if (top == XCB_WINDOW_NONE || top == own)
        return QMargins();
    const xcb_get_geometry_cookie_t frameAsked = xcb_get_geometry(connection, top);
    const xcb_get_geometry_cookie_t ownAsked = xcb_get_geometry(connection, own);
    const xcb_translate_coordinates_cookie_t placeAsked = xcb_translate_coordinates(connection, own, top, 0, 0);
    xcb_get_geometry_reply_t* frame = xcb_get_geometry_reply(connection, frameAsked, nullptr);
    xcb_get_geometry_reply_t* inside = xcb_get_geometry_reply(connection, ownAsked, nullptr);
    xcb_translate_coordinates_reply_t* place = xcb_translate_coordinates_reply(connection, placeAsked, nullptr);
    QMargins pixels;
    if (frame && inside && place)
        pixels = QMargins(place->dst_x, place->dst_y, frame->width - inside->width - place->dst_x,
                          frame->height - inside->height - place->dst_y);
    std::free(frame);
    std::free(inside);
    std::free(place);
    if (pixels.left() < 0 || pixels.top() < 0 || pixels.right() < 0 || pixels.bottom() < 0)
        return QMargins();
    const qreal ratio = window->devicePixelRatioF();
    return QMargins(qRound(pixels.left() / ratio), qRound(pixels.top() / ratio), qRound(pixels.right() / ratio),
                    qRound(pixels.bottom() / ratio));
}

} // namespace

// Until the desktop has told the frame, the toolkit measures it against the
// window's parent: where the desktop has put the window into its frame, a
// frame window not yet grown around it reads sides of less than nothing (the
// window's whole size taken off); before, the parent is the screen's root and
// the window is measured against itself, the size the X server holds against
// the last the toolkit heard of. On a busy machine the desktop's notice of a
// size the program asked for on the way (a dialog that sized itself in steps
// as it showed) reaches the program after the desktop has given the next:
// the window then reads a side as wide as the two sizes differ (0,0,192,13),
// and a dialog kept inside the screen's room with it would be made that much
// narrower. Neither is a frame. A desktop that tells no frames (i3) leaves
// the frame to be measured: on an X server it is measured in the server's
// tree, the frame window around the window at the sizes the server holds
// (the toolkit's measure counts the window at the last size it heard of,
// which a late notice of a size asked for on the way keeps stale: a dialog
// read a frame 182 px deep below it and was centred that far off).
QMargins ReportedFrame(const QWidget* window)
{
    const bool tells = DesktopTellsFrames();
    if (!tells && Connection())
        return FrameInTree(window);
    if (tells && !FramesTold().contains(unsigned(window->internalWinId())))
        return QMargins();
    const QMargins frame = window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
    if (frame.left() < 0 || frame.top() < 0 || frame.right() < 0 || frame.bottom() < 0)
        return QMargins();
    return frame;
}

void NotePropertyChange(unsigned window, unsigned atom, bool deleted)
{
    xcb_connection_t* connection = Connection();
    if (!connection || atom != FrameExtentsAtom(connection))
        return;
    // (A desktop that changes the frame may take the property away in
    // passing, as fluxbox does maximising a window: the toolkit then measures
    // the frame against the frame window around the window, which stands.)
    if (!deleted)
        FramesTold().insert(window);
}

QMargins FrameMargins(const QWidget* window)
{
    // As the desktop last reported it: the widget's own record of its frame
    // may miss a frame added around a window that stays where it was.
    const auto measured = ReportedFrame;
    if (!measured(window).isNull())
        return measured(window);
    // A window that is shown has no frame on a headless platform, nor when it
    // asks for none.
    if ((window->isVisible() && Headless()) || (window->windowFlags() & Qt::FramelessWindowHint))
        return QMargins();
    // A window manager frames a window only after it shows: the Show event
    // finds it without one yet. The frames of one desktop differ little (a
    // window the user cannot resize may lack the handle along its bottom):
    // the largest seen on another window stands for it.
    static QMargins largest;
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        // (A maximised window may show without its side borders.)
        if (other == window || !other->isVisible() || (other->windowFlags() & Qt::FramelessWindowHint) ||
            IsMaximised(other))
            continue;
        const QMargins frame = measured(other);
        largest = QMargins(std::max(largest.left(), frame.left()), std::max(largest.top(), frame.top()),
                           std::max(largest.right(), frame.right()), std::max(largest.bottom(), frame.bottom()));
    }
    // Before any frame is known, one as large as desktops draw (a border of
    // up to 6 pixels, a title bar of up to 30) stands for it: a window placed
    // by it keeps its frame inside the area under any of them.
    if (largest.isNull())
        return QMargins(6, 30, 6, 6);
    // A desktop scaled by a fraction rounds each side to the pixel.
    const qreal ratio = window->devicePixelRatioF();
    return ratio == std::floor(ratio) ? largest : largest + QMargins(1, 1, 1, 1);
}

QRect FrameRect(const QWidget* window)
{
    return window->geometry().marginsAdded(FrameMargins(window));
}

namespace {

xcb_connection_t* X11Connection()
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// The 32-bit values of a property of an X window (none where it has none).
std::vector<uint32_t> Property(xcb_connection_t* connection, xcb_window_t window, const char* name, xcb_atom_t type)
{
    const xcb_atom_t atom = Atom(connection, name);
    if (atom == XCB_ATOM_NONE)
        return {};
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, atom, type, 0, 1024), nullptr);
    std::vector<uint32_t> values;
    if (reply && reply->format == 32) {
        const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        values.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
}

xcb_window_t Root(xcb_connection_t* connection)
{
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    return screen ? screen->root : xcb_window_t(XCB_NONE);
}

// The screen `geometry` (in points, at `r` pixels a point) in the screen's
// own pixels. The toolkit tells the screen in points, rounded: a screen of
// 1366 pixels at 150 % (910.67 points) is told 911 points wide, 1367 pixels
// scaled back. Its edges stay inside the root window, which the X server
// tells in pixels.
QRect ScreenPixels(xcb_connection_t* connection, const QRect& geometry, qreal r)
{
    const QRect pixels(qRound(geometry.x() * r), qRound(geometry.y() * r), qRound(geometry.width() * r),
                       qRound(geometry.height() * r));
    const xcb_screen_t* x = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    return x ? pixels & QRect(0, 0, x->width_in_pixels, x->height_in_pixels) : pixels;
}

// Whether the desktop tells the area it leaves for windows (_NET_WORKAREA).
bool TellsWorkArea(xcb_connection_t* connection, xcb_window_t root)
{
    return Property(connection, root, "_NET_WORKAREA", XCB_ATOM_CARDINAL).size() >= 4;
}

// The part of the screen (in the screen's pixels) that the docks along its
// edges leave free, as each dock tells in its struts (_NET_WM_STRUT_PARTIAL,
// or the older _NET_WM_STRUT), counted from the edges of the root window.
// A desktop that publishes no work area (i3) leaves its bar's room so: the
// toolkit takes the whole screen for available there. A dock may stand in a
// frame of the desktop's, one level below the root.
QRect FreeOfDocks(xcb_connection_t* connection, xcb_window_t root, const QRect& screenPixels)
{
    const auto children = [connection](xcb_window_t parent) {
        std::vector<xcb_window_t> found;
        if (xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, parent), nullptr)) {
            const xcb_window_t* first = xcb_query_tree_children(tree);
            found.assign(first, first + xcb_query_tree_children_length(tree));
            std::free(tree);
        }
        return found;
    };
    std::vector<xcb_window_t> windows = children(root);
    {
        std::vector<xcb_query_tree_cookie_t> asked;
        for (xcb_window_t w : windows)
            asked.push_back(xcb_query_tree(connection, w));
        for (xcb_query_tree_cookie_t cookie : asked)
            if (xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, cookie, nullptr)) {
                const xcb_window_t* first = xcb_query_tree_children(tree);
                windows.insert(windows.end(), first, first + xcb_query_tree_children_length(tree));
                std::free(tree);
            }
    }
    const xcb_atom_t partial = Atom(connection, "_NET_WM_STRUT_PARTIAL");
    const xcb_atom_t plain = Atom(connection, "_NET_WM_STRUT");
    const xcb_screen_t* x = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const int rootWidth = x ? x->width_in_pixels : screenPixels.right() + 1;
    const int rootHeight = x ? x->height_in_pixels : screenPixels.bottom() + 1;
    struct Asked {
        xcb_get_window_attributes_cookie_t shown;
        xcb_get_property_cookie_t partial, plain;
    };
    std::vector<Asked> asked;
    for (xcb_window_t w : windows)
        asked.push_back({xcb_get_window_attributes(connection, w),
                         xcb_get_property(connection, 0, w, partial, XCB_ATOM_CARDINAL, 0, 12),
                         xcb_get_property(connection, 0, w, plain, XCB_ATOM_CARDINAL, 0, 4)});
    int left = screenPixels.left(), top = screenPixels.top();
    int right = screenPixels.right() + 1, bottom = screenPixels.bottom() + 1;
    for (const Asked& a : asked) {
        xcb_get_window_attributes_reply_t* shown = xcb_get_window_attributes_reply(connection, a.shown, nullptr);
        xcb_get_property_reply_t* struts[2] = {xcb_get_property_reply(connection, a.partial, nullptr),
                                               xcb_get_property_reply(connection, a.plain, nullptr)};
        uint32_t strut[12] = {};
        bool told = false;
        for (xcb_get_property_reply_t* reply : struts) {
            if (told || !reply || reply->format != 32)
                continue;
            const int count = xcb_get_property_value_length(reply) / 4;
            if (count != 12 && count != 4)
                continue;
            const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply));
            std::copy(values, values + count, strut);
            if (count == 4) {   // the whole edge
                strut[5] = strut[7] = uint32_t(rootHeight - 1);
                strut[9] = strut[11] = uint32_t(rootWidth - 1);
            }
            told = true;
        }
        if (told && shown && shown->map_state == XCB_MAP_STATE_VIEWABLE) {
            // Each strut takes its edge of the root window along its span,
            // where the span meets this screen.
            const auto meets = [](uint32_t from, uint32_t to, int low, int high) {
                return int(from) <= high && int(to) >= low;
            };
            if (strut[0] && meets(strut[4], strut[5], screenPixels.top(), screenPixels.bottom()))
                left = std::max(left, int(strut[0]));
            if (strut[1] && meets(strut[6], strut[7], screenPixels.top(), screenPixels.bottom()))
                right = std::min(right, rootWidth - int(strut[1]));
            if (strut[2] && meets(strut[8], strut[9], screenPixels.left(), screenPixels.right()))
                top = std::max(top, int(strut[2]));
            if (strut[3] && meets(strut[10], strut[11], screenPixels.left(), screenPixels.right()))
                bottom = std::min(bottom, rootHeight - int(strut[3]));
        }
        std::free(shown);
        std::free(struts[0]);
        std::free(struts[1]);
    }
    const QRect free(QPoint(left, top), QPoint(right - 1, bottom - 1));
    return free.isEmpty() ? screenPixels : free;
}

} // namespace

QRect AvailableArea(const QWidget* window)
{
    const QScreen* screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QRect(0, 0, INT_MAX / 2, INT_MAX / 2);
    const QRect area = screen->availableGeometry();
    xcb_connection_t* connection = X11Connection();
    if (!connection || Headless())
        return area;
    const xcb_window_t root = Root(connection);
    if (root == XCB_NONE || TellsWorkArea(connection, root))
        return area;
    // Without a work area the toolkit offers the whole screen: the docks'
    // struts tell what is left, taken to points with its edges inward.
    const qreal r = screen->devicePixelRatio();
    const QRect geometry = screen->geometry();
    const QRect screenPixels = ScreenPixels(connection, geometry, r);
    const QRect free = FreeOfDocks(connection, root, screenPixels);
    const int left = geometry.x() + int(std::ceil((free.left() - screenPixels.left()) / r));
    const int top = geometry.y() + int(std::ceil((free.top() - screenPixels.top()) / r));
    const int right = geometry.x() + int(std::floor((free.right() + 1 - screenPixels.left()) / r));
    const int bottom = geometry.y() + int(std::floor((free.bottom() + 1 - screenPixels.top()) / r));
    return QRect(left, top, right - left, bottom - top) & area;
}

QRect AvailablePixels(const QWidget* window)
{
    const QRect area = AvailableArea(window);
    const qreal r = window->devicePixelRatioF();
    const int left = int(std::ceil(area.x() * r)), top = int(std::ceil(area.y() * r));
    const QRect inward(left, top, int(std::floor((area.x() + area.width()) * r)) - left,
                       int(std::floor((area.y() + area.height()) * r)) - top);
    xcb_connection_t* connection = X11Connection();
    if (r == 1 || !connection || Headless())
        return inward;
    // The area the desktop leaves on its current desktop (_NET_WORKAREA),
    // on the window's screen. It stands for the toolkit's area where their
    // edges agree to the rounding of a point.
    const xcb_window_t root = Root(connection);
    const std::vector<uint32_t> work = Property(connection, root, "_NET_WORKAREA", XCB_ATOM_CARDINAL);
    const std::vector<uint32_t> current = Property(connection, root, "_NET_CURRENT_DESKTOP", XCB_ATOM_CARDINAL);
    const size_t desktop = current.empty() ? 0 : current.front();
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const QRect geometry = screen ? screen->geometry() : area;
    const QRect screenPixels = ScreenPixels(connection, geometry, r);
    // (A desktop without a work area leaves what its docks' struts leave.)
    if (work.size() < 4)
        return FreeOfDocks(connection, root, screenPixels);
    if (work.size() < 4 * (desktop + 1))
        return inward;
    const QRect told = QRect(int(work[4 * desktop]), int(work[4 * desktop + 1]), int(work[4 * desktop + 2]),
                             int(work[4 * desktop + 3])) &
                       screenPixels;
    const int slack = int(std::ceil(r));
    const auto near = [slack](int a, int b) { return std::abs(a - b) <= slack; };
    if (told.isEmpty() || !near(told.left(), inward.left()) || !near(told.top(), inward.top()) ||
        !near(told.x() + told.width(), inward.x() + inward.width()) ||
        !near(told.y() + told.height(), inward.y() + inward.height()))
        return inward;
    return told;
}

bool DesktopMaximises()
{
    xcb_connection_t* connection = X11Connection();
    if (!connection || Headless())
        return true;
    const std::vector<uint32_t> supported =
        Property(connection, Root(connection), "_NET_SUPPORTED", XCB_ATOM_ATOM);
    if (supported.empty())
        return true;
    const xcb_atom_t across = Atom(connection, "_NET_WM_STATE_MAXIMIZED_HORZ");
    const xcb_atom_t down = Atom(connection, "_NET_WM_STATE_MAXIMIZED_VERT");
    return std::find(supported.begin(), supported.end(), across) != supported.end() &&
           std::find(supported.begin(), supported.end(), down) != supported.end();
}

bool OffersMaximise(const QWidget* window)
{
    xcb_connection_t* connection = X11Connection();
    if (!connection || Headless())
        return true;
    // A desktop that names no maximised state among the states it supports
    // (i3) never maximises a window, whatever the window's allowed actions.
    if (!DesktopMaximises())
        return false;
    if (!window->internalWinId())
        return true;
    const std::vector<uint32_t> actions =
        Property(connection, xcb_window_t(window->internalWinId()), "_NET_WM_ALLOWED_ACTIONS", XCB_ATOM_ATOM);
    if (actions.empty())
        return true;
    const xcb_atom_t across = Atom(connection, "_NET_WM_ACTION_MAXIMIZE_HORZ");
    const xcb_atom_t down = Atom(connection, "_NET_WM_ACTION_MAXIMIZE_VERT");
    return std::find(actions.begin(), actions.end(), across) != actions.end() &&
           std::find(actions.begin(), actions.end(), down) != actions.end();
}

ScreenAxis::ScreenAxis(qreal r, int lowPixel, int highPixel, int before, int after)
    : ratio(r), low(lowPixel), high(highPixel), frameBefore(Pixels(before, r)), frameAfter(Pixels(after, r))
{
}

int ScreenAxis::Pixels(int points, qreal r)
{
    return std::max(int(std::ceil((points + 0.5) * r)) - 1, 0);
}

int ScreenAxis::Near(int pos) const
{
    return qRound(pos * ratio) - frameBefore;
}

int ScreenAxis::Far(int pos, int length) const
{
    return qRound(pos * ratio) + qRound(length * ratio) + frameAfter;
}

int ScreenAxis::Room() const
{
    int start = int(std::floor(low / ratio));
    while (Near(start) < low)
        ++start;
    const int pixels = high - qRound(start * ratio) - frameAfter;
    int length = std::max(int(std::floor(pixels / ratio)), 0);
    while (length > 0 && qRound(length * ratio) > pixels)
        --length;
    while (qRound((length + 1) * ratio) <= pixels)
        ++length;
    return length;
}

int ScreenAxis::Inside(int pos, int length) const
{
    if (Far(pos, length) > high)
        pos -= int(std::floor((Far(pos, length) - high) / ratio));
    while (Far(pos, length) > high)
        --pos;
    if (Near(pos) < low)
        pos += int(std::floor((low - Near(pos)) / ratio));
    while (Near(pos) < low)
        ++pos;
    return pos;
}

ScreenAxis Across(const QWidget* window)
{
    const QRect area = AvailablePixels(window);
    const QMargins frame = FrameMargins(window);
    return ScreenAxis(window->devicePixelRatioF(), area.x(), area.x() + area.width(), frame.left(), frame.right());
}

ScreenAxis Down(const QWidget* window)
{
    const QRect area = AvailablePixels(window);
    const QMargins frame = FrameMargins(window);
    return ScreenAxis(window->devicePixelRatioF(), area.y(), area.y() + area.height(), frame.top(), frame.bottom());
}

QSize AvailableFor(const QWidget* window)
{
    return QSize(Across(window).Room(), Down(window).Room());
}

bool OnlyFrameOffScreen(const QWidget* window)
{
    if (ReportedFrame(window).isNull() || IsMaximised(window))
        return false;
    const QRect at = window->geometry();
    const ScreenAxis across = Across(window), down = Down(window);
    // (At a desktop scaled by a fraction the window's place and size in
    // points stand for its pixels only to a pixel or two.)
    const qreal ratio = window->devicePixelRatioF();
    const int rounding = ratio == std::floor(ratio) ? 0 : int(std::ceil(ratio));
    const auto inside = [rounding](const ScreenAxis& axis, int pos, int length) {
        return axis.Near(pos) + axis.frameBefore >= axis.low - rounding &&
               axis.Far(pos, length) - axis.frameAfter <= axis.high + rounding;
    };
    return inside(across, at.x(), at.width()) && inside(down, at.y(), at.height()) &&
           (across.Inside(at.x(), at.width()) != at.x() || down.Inside(at.y(), at.height()) != at.y());
}

bool InAreaCorner(const QWidget* window)
{
    const QPoint corner = AvailableArea(window).topLeft();
    const QMargins frame = FrameMargins(window);
    const QPoint at = window->geometry().topLeft();
    const qreal ratio = window->devicePixelRatioF();
    const int slack = ratio == std::floor(ratio) ? 0 : int(std::ceil(ratio));
    const auto there = [&](QPoint p) {
        return std::abs(p.x() - corner.x()) <= slack && std::abs(p.y() - corner.y()) <= slack;
    };
    return there(at) || there(at - QPoint(frame.left(), frame.top()));
}

QSize ServerSize(const QWidget* window)
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection() || !window->internalWinId())
        return {};
    xcb_connection_t* connection = x11->connection();
    xcb_get_geometry_reply_t* reply =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, xcb_window_t(window->internalWinId())), nullptr);
    if (!reply)
        return {};
    const QSize size(reply->width, reply->height);
    std::free(reply);
    return size;
}

std::optional<bool> StackedBeneath(const QWidget* window, const QWidget* other)
{
    xcb_connection_t* connection = X11Connection();
    if (!connection || !window->internalWinId() || !other->internalWinId())
        return std::nullopt;
    const auto [top, root] = TopOf(connection, xcb_window_t(window->internalWinId()));
    const xcb_window_t otherTop = TopOf(connection, xcb_window_t(other->internalWinId())).first;
    if (top == XCB_WINDOW_NONE || otherTop == XCB_WINDOW_NONE || top == otherTop)
        return std::nullopt;
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr);
    if (!tree)
        return std::nullopt;
    // The root's children, from the bottom of the stack up.
    const xcb_window_t* children = xcb_query_tree_children(tree);
    const xcb_window_t* end = children + xcb_query_tree_children_length(tree);
    const auto at = std::find(children, end, top), otherAt = std::find(children, end, otherTop);
    std::optional<bool> beneath;
    if (at != end && otherAt != end)
        beneath = at < otherAt;
    std::free(tree);
    return beneath;
}

} // namespace platform::placement
