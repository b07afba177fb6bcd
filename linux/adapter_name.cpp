/*
 * Builds the adapter's name for the user from its node, adding USB path and serial only when
 * known.
 */
#include "linux/adapter_name.h"

#include "core/text_character.h"

namespace tarvik {

std::string Describe(const Adapter& adapter) {
    std::string text = adapter.node;
    if (!adapter.usbPath.empty()) text += "  usb " + adapter.usbPath;
    if (!adapter.serial.empty()) text += "  serial " + core::Printable(adapter.serial);  // the device names itself
    return text;
}

}  // namespace tarvik
