/*
 * Talks to the X server over the connection the toolkit already has open, to measure windows in
 * the screen's pixels and to send requests about them to the window manager. The functions that
 * reach the server first check that the platform is xcb with a live connection, and otherwise give
 * an empty, absent or default answer. Measuring climbs from a window to its frame under the root
 * and waits for a reply at each step. Requests are only queued and flushed, so they return before
 * the window manager has acted and a caller has to wait for the effect itself.
 */
#include "ScreenPixels.h"
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>
#include <xcb/xcb.h>

namespace {

// The xcb library hands out replies allocated with malloc and leaves the caller to free them,
// hence std::free as the deleter.
template <typename Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
Owned<Reply> Own(Reply* reply)
{
    // A null reply (the request failed) is fine here: unique_ptr calls no deleter on null, and
    // callers test the result before they read it.
    return Owned<Reply>(reply, &std::free);
}

// Looks a name up without creating it (the 1 is "only if it exists"). XCB_ATOM_NONE comes back
// both when no program has made the atom yet and when the request fails.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    const auto reply = Own(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The frame the window manager put the window into (a child of the root
// window), and the root window.
std::pair<xcb_window_t, xcb_window_t> FrameOf(xcb_connection_t* connection, xcb_window_t window)
{
    // Climbs one parent at a time, since a window manager may nest the content several windows
    // deep. With content 7 inside 6 inside frame 5 under the root, the loop visits 7, 6 and 5 and
    // returns 5. A window without a frame is returned itself.
    for (;;) {
        const auto tree = Own(xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
        // The window may vanish between two steps of the climb; the caller then gets
        // XCB_WINDOW_NONE for both.
        if (!tree)
            return {XCB_WINDOW_NONE, XCB_WINDOW_NONE};
        // Only the root has no parent, so the second test ends the climb when it is started on the
        // root itself.
        if (tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE)
            return {window, tree->root};
        window = tree->parent;
    }
}

}   // namespace

// Compares the places of the two frames among the root's children. The content windows themselves
// cannot be looked up there once the manager has framed them, so both are first traced to their
// frames.
std::optional<bool> StackedOver(const QWidget& upper, const QWidget& lower)
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    // The window handles are tested before winId() is called, because winId() would create a
    // native window for a widget that has none yet.
    if (QGuiApplication::platformName() != "xcb" || !x11 || !x11->connection() || !upper.windowHandle() ||
        !lower.windowHandle())
        return std::nullopt;
    xcb_connection_t* connection = x11->connection();
    const auto [upperFrame, root] = FrameOf(connection, xcb_window_t(upper.winId()));
    const xcb_window_t lowerFrame = FrameOf(connection, xcb_window_t(lower.winId())).first;
    const auto tree = Own(xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr));
    if (!tree || upperFrame == XCB_WINDOW_NONE || lowerFrame == XCB_WINDOW_NONE)
        return std::nullopt;
    // The root's children, from the bottom of the stack up.
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const xcb_window_t* end = children + xcb_query_tree_children_length(tree.get());
    // A later place in the list is higher on the screen: with children A, B, C, the call for C
    // over A compares 2 with 0 and gives true. A window compared with itself gives false.
    return std::find(children, end, upperFrame) > std::find(children, end, lowerFrame);
}

// Fills Frame, Window and Area in that order. A failed reply for either of the first two returns
// an empty result rather than a half-filled one, while a missing work area only switches to the
// docks' struts.
ScreenPixels InScreenPixels(const QWidget& window)
{
    // (The headless platform may offer an X11 interface with no server behind it.)
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() != "xcb" || !x11 || !x11->connection() || !window.windowHandle())
        return {};
    xcb_connection_t* connection = x11->connection();
    // The window manager puts each window into a frame of its own, a child
    // of the root window.
    const xcb_window_t content = xcb_window_t(window.winId());
    xcb_window_t frame = content;
    xcb_window_t root = XCB_WINDOW_NONE;
    // The same climb as in FrameOf; the root is kept too, as the translation and the work area
    // below need it.
    for (;;) {
        const auto tree = Own(xcb_query_tree_reply(connection, xcb_query_tree(connection, frame), nullptr));
        if (!tree)
            return {};
        root = tree->root;
        if (tree->parent == root || tree->parent == XCB_WINDOW_NONE)
            break;
        frame = tree->parent;
    }
    const auto geometry = Own(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, frame), nullptr));
    if (!geometry)
        return {};
    ScreenPixels pixels;
    const int border = geometry->border_width;
    // X gives the outer corner but a width and height without the border, so the border is added
    // on both sides: 800 wide with a border of 2 makes 804.
    pixels.Frame = QRect(geometry->x, geometry->y, geometry->width + 2 * border, geometry->height + 2 * border);
    const auto own = Own(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, content), nullptr));
    // The content's own x and y count from its parent, which is usually the frame, so its corner
    // (0, 0) is translated into the root's coordinates instead.
    const auto at = Own(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, content, root, 0, 0), nullptr));
    if (!own || !at)
        return {};
    pixels.Window = QRect(at->dst_x, at->dst_y, own->width, own->height);
    // The room the window manager leaves for windows, as it tells the programs.
    const auto area = Own(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, Atom(connection, "_NET_WORKAREA"), XCB_ATOM_CARDINAL, 0, 4),
        nullptr));
    // The length is in bytes, so 16 stands for four 32-bit values: x, y, width and height. The
    // property holds such a group for each virtual desktop, and only the first group is asked for.
    if (area && xcb_get_property_value_length(area.get()) >= 16) {
        const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(area.get()));
        pixels.Area = QRect(int(values[0]), int(values[1]), int(values[2]), int(values[3]));
    } else {
        // A desktop without a work area (i3) leaves the screen less what its
        // docks claim along its edges in their struts; a dock may stand in a
        // frame of the desktop's.
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        // Starts from the whole screen; each dock found below can only narrow it.
        int left = 0, top = 0, right = screen->width_in_pixels, bottom = screen->height_in_pixels;
        std::vector<xcb_window_t> windows;
        const auto addChildren = [&](xcb_window_t parent) {
            const auto tree = Own(xcb_query_tree_reply(connection, xcb_query_tree(connection, parent), nullptr));
            if (tree)
                windows.insert(windows.end(), xcb_query_tree_children(tree.get()),
                               xcb_query_tree_children(tree.get()) + xcb_query_tree_children_length(tree.get()));
        };
        addChildren(root);
        // The count is taken before the loop because addChildren appends to the same vector.
        // Reading windows.size() afresh each time would walk the whole window tree instead of two
        // levels.
        for (size_t i = 0, tops = windows.size(); i < tops; ++i)
            addChildren(windows[i]);
        const xcb_atom_t partial = Atom(connection, "_NET_WM_STRUT_PARTIAL");
        for (xcb_window_t w : windows) {
            const auto shown =
                Own(xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, w), nullptr));
            const auto strut = Own(xcb_get_property_reply(
                connection, xcb_get_property(connection, 0, w, partial, XCB_ATOM_CARDINAL, 0, 12), nullptr));
            // Hidden docks claim no room, and most windows have no strut at all. The first four
            // values (left, right, top, bottom) are enough here; the ranges along the edges that
            // follow them are not used.
            if (!shown || shown->map_state != XCB_MAP_STATE_VIEWABLE || !strut ||
                xcb_get_property_value_length(strut.get()) < 16)
                continue;
            const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(strut.get()));
            // The largest claim on an edge wins; claims are not added up. On a screen of 1920 by
            // 1080, a top dock of 30 and a bottom dock of 24 give top 30 and bottom 1056, so an
            // area 1026 high.
            left = std::max(left, int(values[0]));
            right = std::min(right, int(screen->width_in_pixels) - int(values[1]));
            top = std::max(top, int(values[2]));
            bottom = std::min(bottom, int(screen->height_in_pixels) - int(values[3]));
        }
        pixels.Area = QRect(left, top, right - left, bottom - top);
    }
    return pixels;
}

QRect RoomInPoints(const QWidget& window)
{
    const QRect toolkit = window.screen()->availableGeometry();
    const QRect area = InScreenPixels(window).Area;
    // Empty when the window is not on an X server or a reply failed; the toolkit's own figure then
    // stands in.
    if (area.isEmpty())
        return toolkit;
    const qreal r = window.devicePixelRatioF();
    // Left and top round up, right and bottom round down, so that no point of the result lies
    // outside the room. At a ratio of 1.5, an area from y 31 to 1080 gives a top of 21 (from
    // 20.67) and a bottom of 720, so a height of 699.
    const int left = int(std::ceil(area.x() / r)), top = int(std::ceil(area.y() / r));
    return QRect(left, top, int(std::floor((area.x() + area.width()) / r)) - left,
                 int(std::floor((area.y() + area.height()) / r)) - top);
}

// With an invalid size, as QSize() is, only the position is asked for and the window keeps its
// size. The values are in pixels and go to the server unscaled.
void AskToPlace(const QWidget& window, QPoint topLeft, QSize size)
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() != "xcb" || !x11 || !x11->connection())
        return;
    // A managed window's own configure request goes to the window manager,
    // which decides where the window goes.
    uint32_t values[4] = {uint32_t(topLeft.x()), uint32_t(topLeft.y())};
    // The server reads the values in the order of the mask's bits (x, y, width, height), so the
    // array must keep that order and hold a value for each bit set.
    uint16_t fields = XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y;
    if (size.isValid()) {
        values[2] = uint32_t(size.width());
        values[3] = uint32_t(size.height());
        fields |= XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT;
    }
    xcb_configure_window(x11->connection(), xcb_window_t(window.winId()), fields, values);
    // xcb buffers its requests; without the flush this one could stay in the program until
    // something else sends the buffer.
    xcb_flush(x11->connection());
}

void LimitSizeHints(const QWidget& window, QSize size)
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() != "xcb" || !x11 || !x11->connection())
        return;
    // ICCCM's WM_NORMAL_HINTS: flags, four unused fields, the least size,
    // the largest size, and the steps, aspects, base size and gravity.
    constexpr uint32_t largestSize = 32;   // PMaxSize
    // The other entries are zero and the property is replaced whole, so a least size or gravity
    // set before is gone until the hints are written again.
    uint32_t hints[18] = {largestSize};
    // Entries 7 and 8 follow from the layout: the flags at 0, four unused at 1 to 4, the least
    // size at 5 and 6.
    hints[7] = uint32_t(size.width());
    hints[8] = uint32_t(size.height());
    xcb_change_property(x11->connection(), XCB_PROP_MODE_REPLACE, xcb_window_t(window.winId()),
                        XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32, 18, hints);
    xcb_flush(x11->connection());
}

// A hold lasts until the matching call with false, or until the connection closes. Other programs
// on the same server wait as well, so it should be kept short.
void HoldWindowManager(bool held)
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() != "xcb" || !x11 || !x11->connection())
        return;
    if (held)
        xcb_grab_server(x11->connection());
    else
        xcb_ungrab_server(x11->connection());
    xcb_flush(x11->connection());
}

void AskToMove(const QWidget& window, QPoint topLeft)
{
    AskToPlace(window, topLeft, QSize());
}

void ReportPassingPlace(const QWidget& window, QPoint topLeft, QSize size)
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() != "xcb" || !x11 || !x11->connection())
        return;
    xcb_connection_t* connection = x11->connection();
    // Read for the present size, which the notice must carry even when only a place is reported.
    const auto own = Own(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, xcb_window_t(window.winId())), nullptr));
    if (!own)
        return;
    // A window manager's own notice of a place (ICCCM's synthetic configure
    // notify), which counts from the screen's corner.
    xcb_configure_notify_event_t notice{};
    notice.response_type = XCB_CONFIGURE_NOTIFY;
    notice.event = notice.window = xcb_window_t(window.winId());
    notice.above_sibling = XCB_WINDOW_NONE;
    notice.x = int16_t(topLeft.x());
    notice.y = int16_t(topLeft.y());
    notice.width = uint16_t(size.isValid() ? size.width() : own->width);
    notice.height = uint16_t(size.isValid() ? size.height() : own->height);
    // Sent to the window itself, so it reaches the programs listening for structure changes on it,
    // the toolkit among them. The server changes nothing about the window.
    xcb_send_event(connection, 0, notice.window, XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&notice));
    xcb_flush(connection);
}

// Sends the window manager a request about `window` of the kind `type`, as
// a pager or a task bar does: a client message to the root window.
static void AskWindowManager(xcb_connection_t* connection, const QWidget& window, const char* type,
                      std::initializer_list<uint32_t> data)
{
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window.winId());
    message.type = Atom(connection, type);
    // A client message has room for five 32-bit values, so `data` may hold no more. Shorter lists
    // leave the rest at zero from the initialisation above.
    std::copy(data.begin(), data.end(), message.data.data32);
    // Window managers listen on the root with these two masks, so the event reaches them there and
    // not through the window it names.
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
}

// Both directions go in one message, so the manager changes height and width together rather than
// in two steps.
void AskToMaximise(const QWidget& window, bool maximised)
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() != "xcb" || !x11 || !x11->connection())
        return;
    xcb_connection_t* connection = x11->connection();
    // A pager's request, which the window manager answers as it answers its own button.
    AskWindowManager(connection, window, "_NET_WM_STATE",
                     {maximised ? 1u : 0u,   // add or remove
                      Atom(connection, "_NET_WM_STATE_MAXIMIZED_VERT"),
                      Atom(connection, "_NET_WM_STATE_MAXIMIZED_HORZ"),
                      1u});   // from a program acting for the user
}

// Clears only the maximised state; it does not ask for a minimised window to be shown.
void AskToRestore(const QWidget& window)
{
    AskToMaximise(window, false);
}

std::optional<QStringList> AllowedActions(const QWidget& window)
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() != "xcb" || !x11 || !x11->connection())
        return std::nullopt;
    xcb_connection_t* connection = x11->connection();
    const auto actions = Own(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, xcb_window_t(window.winId()),
                                                Atom(connection, "_NET_WM_ALLOWED_ACTIONS"), XCB_ATOM_ATOM, 0, 64),
                               nullptr));
    // A property that is not set still gives a reply, with a length of zero, so both cases count
    // as no list.
    if (!actions || xcb_get_property_value_length(actions.get()) == 0)
        return std::nullopt;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(actions.get()));
    // The length is in bytes: 20 bytes make 5 atoms. At most 64 are read.
    const int count = xcb_get_property_value_length(actions.get()) / int(sizeof(xcb_atom_t));
    QStringList names;
    for (int i = 0; i < count; ++i) {
        const auto name =
            Own(xcb_get_atom_name_reply(connection, xcb_get_atom_name(connection, atoms[i]), nullptr));
        // An atom whose name cannot be fetched is left out, so the list may be shorter than the
        // count. The names are not zero-terminated, hence the explicit length.
        if (name)
            names << QString::fromLatin1(xcb_get_atom_name_name(name.get()),
                                         xcb_get_atom_name_name_length(name.get()));
    }
    return names;
}

// Only a request: the window may still be open on return, and the program may yet ask a question
// or refuse.
void AskToClose(const QWidget& window)
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() != "xcb" || !x11 || !x11->connection())
        return;
    AskWindowManager(x11->connection(), window, "_NET_CLOSE_WINDOW",
                     {uint32_t(XCB_CURRENT_TIME), 2u});   // from a program acting for the user
}

// Needs both directions on offer, so a manager that allows only one of them gives false. Unlike
// AllowedActions, a window without the property gives a plain false here, since the count is then
// zero.
bool OffersMaximise(const QWidget& window)
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() != "xcb" || !x11 || !x11->connection())
        return true;
    xcb_connection_t* connection = x11->connection();
    const auto actions = Own(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, xcb_window_t(window.winId()),
                                                Atom(connection, "_NET_WM_ALLOWED_ACTIONS"), XCB_ATOM_ATOM, 0, 64),
                               nullptr));
    if (!actions)
        return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(actions.get()));
    const int count = xcb_get_property_value_length(actions.get()) / int(sizeof(xcb_atom_t));
    const xcb_atom_t across = Atom(connection, "_NET_WM_ACTION_MAXIMIZE_HORZ");
    const xcb_atom_t down = Atom(connection, "_NET_WM_ACTION_MAXIMIZE_VERT");
    bool acrossOffered = false, downOffered = false;
    for (int i = 0; i < count; ++i) {
        acrossOffered = acrossOffered || atoms[i] == across;
        downOffered = downOffered || atoms[i] == down;
    }
    return acrossOffered && downOffered;
}
