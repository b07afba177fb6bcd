/* Prints an activation token that the compositor of WAYLAND_DISPLAY issued, as a launcher gets one for the
 * program it starts and hands it on in XDG_ACTIVATION_TOKEN. Exits 1 when the compositor issues none. */
#include <stdio.h>
#include <string.h>
#include <wayland-client.h>

#include "xdg-activation-v1-client-protocol.h"

struct globals {
    /* Stays null when the compositor does not announce the interface, and main then skips the
       token request. */
    struct xdg_activation_v1* activation;
};

static void note_global(void* data, struct wl_registry* registry, uint32_t name, const char* interface,
                        uint32_t version) {
    (void)version;
    /* Version 1 is bound whatever higher version is announced, so the one-entry token listener
       below covers its events. */
    if (strcmp(interface, xdg_activation_v1_interface.name) == 0) {
        ((struct globals*)data)->activation = wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1);
    }
}

/* libwayland aborts when an event arrives for an empty listener slot, so removals need a handler
   even though nothing is done with them. */
static void ignore_removal(void* data, struct wl_registry* registry, uint32_t name) {
    (void)data, (void)registry, (void)name;
}

static const struct wl_registry_listener registry_listener = {note_global, ignore_removal};

static void take_token(void* data, struct xdg_activation_token_v1* token, const char* text) {
    (void)token;
    /* The 256 must equal the size of text in main, which data points to. The string belongs to
       libwayland and is gone after the callback, hence the copy. */
    snprintf(data, 256, "%s", text);
}

static const struct xdg_activation_token_v1_listener token_listener = {take_token};

int main(void) {
    struct wl_display* display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "activation_token: no Wayland display\n");
        return 1;
    }
    struct globals globals = {NULL};
    struct wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, &globals);
    /* Announcements arrive as events, so the activation field is still null until this round trip
       has run note_global for the globals present. */
    wl_display_roundtrip(display);
    char text[256] = "";
    if (globals.activation) {
        struct xdg_activation_token_v1* token = xdg_activation_v1_get_activation_token(globals.activation);
        xdg_activation_token_v1_add_listener(token, &token_listener, text);
        xdg_activation_token_v1_set_app_id(token, "org.tarvikrc.Launcher");
        xdg_activation_token_v1_commit(token);
        /* The buffer doubles as the done flag: take_token fills it during dispatch. A negative
           return means the connection failed, and ends the wait with the text still empty. */
        while (text[0] == '\0' && wl_display_dispatch(display) >= 0) {
        }
        xdg_activation_token_v1_destroy(token);
        xdg_activation_v1_destroy(globals.activation);
    }
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    /* Reached with empty text both when the interface is missing and when the connection broke
       during the wait. */
    if (text[0] == '\0') {
        fprintf(stderr, "activation_token: the compositor issued no token\n");
        return 1;
    }
    puts(text);
    return 0;
}
