/*
 * Watches the children of the X root window for maps and unmaps, and sends close requests. The
 * constructor asks the server for these events, so an object must exist before the program it
 * watches shows its window. Both waits take events from NextEvent and discard those that do not
 * match, so a discarded event is lost to later waits.
 */
#include "bench/x11_windows.h"

#include <poll.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace {

// xcb allocates replies and events with malloc and leaves them to the caller, so they need free
// and not delete.
struct FreeDeleter {
    void operator()(void* pointer) const { std::free(pointer); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

}  // namespace

X11Windows::X11Windows() : connection_(xcb_connect(nullptr, nullptr)) {
    if (xcb_connection_has_error(connection_)) {
        // xcb_connect returns an object even when it fails, and that has to be released as well.
        // The destructor does not run when the constructor throws.
        xcb_disconnect(connection_);
        throw std::runtime_error("cannot open the X display");
    }
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
    // xcb buffers requests. Without the flush the server might learn of the event mask only after
    // the window was mapped.
    xcb_flush(connection_);
}

X11Windows::~X11Windows() { xcb_disconnect(connection_); }

xcb_generic_event_t* X11Windows::NextEvent(Deadline deadline) {
    for (;;) {
        // The queue is checked before the socket is waited on: waiting for a reply, as PidOf does,
        // can pull events into xcb's queue, and poll would not report those.
        if (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) return event;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return nullptr;
        pollfd readable{xcb_get_file_descriptor(connection_), POLLIN, 0};
        ::poll(&readable, 1, static_cast<int>(left.count()));
    }
}

xcb_atom_t X11Windows::Atom(const char* name) {
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

pid_t X11Windows::PidOf(xcb_window_t window) {
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, Atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 0, 1), nullptr));
    // A missing property has length 0. The result 0 then matches no real process.
    if (!reply || xcb_get_property_value_length(reply.get()) != 4) return 0;
    return static_cast<pid_t>(*static_cast<std::uint32_t*>(xcb_get_property_value(reply.get())));
}

xcb_window_t X11Windows::WaitForMap(pid_t pid, Deadline deadline) {
    while (const Reply<xcb_generic_event_t> event{NextEvent(deadline)}) {
        // The top bit marks events sent by another client, so it is masked off before the type is
        // compared.
        if ((event->response_type & 0x7F) != XCB_MAP_NOTIFY) continue;
        const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event.get());
        // Menus and tooltips usually set override_redirect. Testing it first also saves the round
        // trips to the server that PidOf makes.
        if (!map->override_redirect && PidOf(map->window) == pid) return map->window;
    }
    return 0;
}

bool X11Windows::WaitForUnmap(xcb_window_t window, Deadline deadline) {
    while (const Reply<xcb_generic_event_t> event{NextEvent(deadline)}) {
        if ((event->response_type & 0x7F) != XCB_UNMAP_NOTIFY) continue;
        if (reinterpret_cast<const xcb_unmap_notify_event_t*>(event.get())->window == window) return true;
    }
    return false;
}

void X11Windows::Close(xcb_window_t window) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = Atom("WM_PROTOCOLS");
    message.data.data32[0] = Atom("WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the server delivers the message to the client that created the
    // window.
    xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    xcb_flush(connection_);
}
