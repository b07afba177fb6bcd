#include "linux/adapter_name.h"

namespace tarvik {

std::string Describe(const Adapter& adapter) {
    std::string text = adapter.node;
    if (!adapter.usbPath.empty()) text += "  usb " + adapter.usbPath;
    if (!adapter.serial.empty()) text += "  serial " + adapter.serial;
    return text;
}

}  // namespace tarvik
