/*
 * Obtains an activation token from the compositor and spends it at once on the same window, over
 * Qt's own Wayland connection but on a private event queue. The registry round trip has to bind
 * the global before a token can be requested, and the token has to arrive before the activation
 * can name it. The listeners write through their data pointers into locals of the one function
 * that waits, so they may run only while it dispatches that queue.
 */
#include "desktop/wayland_attention.h"

#include <qpa/qplatformnativeinterface.h>
#include <wayland-client.h>

#include <QGuiApplication>
#include <QString>
#include <QWindow>
#include <cstring>
#include <memory>

#include "xdg-activation-v1-client-protocol.h"

namespace {

template <auto destroy>
struct Destroy {
    template <typename T>
    void operator()(T* object) const {
        destroy(object);
    }
};
template <typename T, auto destroy>
using Owned = std::unique_ptr<T, Destroy<destroy>>;

// Frees the wrapper alone; the display it stands for is Qt's and stays connected.
void DestroyWrapper(wl_display* wrapper) { wl_proxy_wrapper_destroy(wrapper); }

void NoteGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    if (std::strcmp(interface, xdg_activation_v1_interface.name) == 0) {
        *static_cast<xdg_activation_v1**>(data) =
            static_cast<xdg_activation_v1*>(wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1));
    }
}
void IgnoreRemoval(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistryListener = {NoteGlobal, IgnoreRemoval};

void TakeToken(void* data, xdg_activation_token_v1*, const char* token) {
    *static_cast<QString*>(data) = QString::fromUtf8(token);
}
const xdg_activation_token_v1_listener kTokenListener = {TakeToken};

}  // namespace

bool AskWaylandAttention(QWindow& window) {
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return false;
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    auto* display = static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display"));
    auto* surface = static_cast<wl_surface*>(native->nativeResourceForWindow("surface", &window));
    if (!display || !surface) return false;
    // On a queue of its own, so that waiting here for the compositor's answers dispatches none of Qt's events.
    const Owned<wl_event_queue, wl_event_queue_destroy> queue(wl_display_create_queue(display));
    // Objects made through the wrapper start out on the private queue, while the display itself
    // keeps Qt's. The queue is declared first and so is destroyed last, after the proxies attached
    // to it.
    const Owned<wl_display, DestroyWrapper> wrapper(static_cast<wl_display*>(wl_proxy_create_wrapper(display)));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper.get()), queue.get());
    const Owned<wl_registry, wl_registry_destroy> registry(wl_display_get_registry(wrapper.get()));
    xdg_activation_v1* bound = nullptr;
    wl_registry_add_listener(registry.get(), &kRegistryListener, &bound);
    // The compositor announces its globals before it answers the round trip, so a null here means
    // it does not offer the protocol.
    if (wl_display_roundtrip_queue(display, queue.get()) < 0 || !bound) return false;
    const Owned<xdg_activation_v1, xdg_activation_v1_destroy> activation(bound);

    const Owned<xdg_activation_token_v1, xdg_activation_token_v1_destroy> request(
        xdg_activation_v1_get_activation_token(activation.get()));
    QString token;
    xdg_activation_token_v1_add_listener(request.get(), &kTokenListener, &token);
    xdg_activation_token_v1_set_surface(request.get(), surface);
    xdg_activation_token_v1_commit(request.get());
    // One dispatch may handle other events on the queue, so this repeats until the token is in; a
    // broken connection ends it.
    while (token.isEmpty()) {
        if (wl_display_dispatch_queue(display, queue.get()) < 0) return false;
    }
    xdg_activation_v1_activate(activation.get(), token.toUtf8().constData(), surface);
    // The activation is only buffered until this flush. True means that it was sent, not that the
    // compositor acted on it.
    return wl_display_flush(display) >= 0;
}
