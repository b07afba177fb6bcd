/*
 * Settles, through an environment variable, whether Qt draws window frames, after asking the
 * compositor over a short-lived connection which globals it offers. The environment is checked
 * first, so no connection is made when the user has already decided or Wayland is not in use.
 */
#include "desktop/wayland_frames.h"

#include <wayland-client.h>

#include <QByteArray>
#include <cstring>
#include <memory>

namespace {

struct DisplayCloser {
    void operator()(wl_display *display) const { wl_display_disconnect(display); }
};
struct RegistryDestroyer {
    void operator()(wl_registry *registry) const { wl_registry_destroy(registry); }
};

void NoteGlobal(void *data, wl_registry *, uint32_t, const char *interface, uint32_t) {
    if (std::strcmp(interface, "zxdg_decoration_manager_v1") == 0) *static_cast<bool *>(data) = true;
}
void IgnoreRemoval(void *, wl_registry *, uint32_t) {}

const wl_registry_listener kListener = {NoteGlobal, IgnoreRemoval};

// Asks the compositor of WAYLAND_DISPLAY, on a connection of its own, whether
// it offers to draw frames.
bool CompositorDrawsFrames() {
    const std::unique_ptr<wl_display, DisplayCloser> display(wl_display_connect(nullptr));
    if (!display) return false;
    // Declared after the display, so that it is destroyed before the connection closes.
    const std::unique_ptr<wl_registry, RegistryDestroyer> registry(wl_display_get_registry(display.get()));
    bool offered = false;
    wl_registry_add_listener(registry.get(), &kListener, &offered);
    return wl_display_roundtrip(display.get()) >= 0 && offered;
}

}  // namespace

void LeaveFramesToWaylandCompositor() {
    if (qEnvironmentVariableIsSet("QT_WAYLAND_DISABLE_WINDOWDECORATION") ||
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        return;
    }
    // An unset platform goes on to the question, as does "wayland-egl"; "xcb" stops here.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("wayland")) return;
    if (CompositorDrawsFrames()) qputenv("QT_WAYLAND_DISABLE_WINDOWDECORATION", "1");
}
