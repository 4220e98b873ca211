// A stand-in for a window manager that never ends on TERM, as a manager
// whose signal handler blocks does: it names itself on the root window as a
// manager does, so tests/with_window_manager.sh takes it for one, ignores
// TERM and ends only when killed or when its X server goes away.
// FAKE_MANAGER_PID_FILE, where set, receives its process id.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

}   // namespace

int main()
{
    std::signal(SIGTERM, SIG_IGN);
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection))
        return 1;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t check = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, check, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    const xcb_atom_t supporting = Atom(connection, "_NET_SUPPORTING_WM_CHECK");
    for (xcb_window_t window : {screen->root, check})
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, supporting, XCB_ATOM_WINDOW, 32, 1, &check);
    xcb_flush(connection);
    if (const char* pidFile = std::getenv("FAKE_MANAGER_PID_FILE")) {
        if (FILE* file = std::fopen(pidFile, "w")) {
            std::fprintf(file, "%d\n", int(getpid()));
            std::fclose(file);
        }
    }
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection))
        std::free(event);
    xcb_disconnect(connection);
    return 0;
}
