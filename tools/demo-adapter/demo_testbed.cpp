/*
 * Builds a fake USB adapter in a umockdev testbed and plugs or unplugs it on demand. Plug
 * describes a USB device, its HID child and the hidraw node in one text, creates the node and
 * announces it; Unplug announces the removal and takes the hidraw device away. hidrawSyspath_ ties
 * them together: it is set only after a successful plug and emptied by Unplug, and Plugged() goes
 * by it.
 */
#include "tools/demo-adapter/demo_testbed.h"

#include <cstdio>

#include "tests/unit/adapter_descriptors.h"

namespace {

std::string WithoutBlanks(const char* hex) {
    std::string compact;
    for (const char* c = hex; *c; ++c) {
        if (*c != ' ') compact += *c;
    }
    return compact;
}

}  // namespace

DemoTestbed::DemoTestbed() : testbed_(umockdev_testbed_new()) {}

DemoTestbed::~DemoTestbed() {
    // Members outlive the destructor's body, so without this the node would be destroyed after the
    // testbed it was made with is given up.
    node_.reset();
    g_object_unref(testbed_);
}

int DemoTestbed::Plug() {
    // Counts up even when the plug fails, so no name comes back: the first node is hidraw0, the
    // next hidraw1.
    const int number = nextNumber_++;
    const std::string n = std::to_string(number);
    const std::string usb = "/devices/pci0000:00/usb1/1-" + n;
    char hid[96];
    // The number is decimal in the USB part and hexadecimal at the end: 10 gives 1-10:1.0 and
    // .000A.
    std::snprintf(hid, sizeof hid, "%s/1-%d:1.0/0003:07C0:1110.%04X", usb.c_str(), number, number);
    const std::string name = "hidraw" + n;
    const std::string description = "P: " + usb + "\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_device\n\n" +
                                    "P: " + hid + "\nE: SUBSYSTEM=hid\nE: HID_ID=0003:000007C0:00001110" +
                                    "\nH: report_descriptor=" + WithoutBlanks(kAdapterDescriptor) + "\n\n" +
                                    "P: " + hid + "/hidraw/" + name + "\nN: " + name +
                                    "\nE: SUBSYSTEM=hidraw\nE: DEVNAME=/dev/" + name + "\nA: dev=241:" + n + "\n";
    // The node answers before the device is announced: a program that opens it at once must not find the
    // testbed's own socket there, which hands reads to the PTY.
    node_ = std::make_unique<PacketNode>(testbed_, "/dev/" + name);
    GError* error = nullptr;
    if (!umockdev_testbed_add_from_string(testbed_, description.c_str(), &error)) {
        std::fprintf(stderr, "demo-adapter: the testbed refused the adapter: %s\n", error ? error->message : "?");
        g_clear_error(&error);
        node_.reset();
        return -1;
    }
    node_->Added();
    hidrawSyspath_ = "/sys" + std::string(hid) + "/hidraw/" + name;
    umockdev_testbed_uevent(testbed_, hidrawSyspath_.c_str(), "add");
    return node_->TestFd();
}

std::string DemoTestbed::HandOverNode() {
    node_->Release();
    gchar* root = umockdev_testbed_get_root_dir(testbed_);
    // nextNumber_ is already one past the node plugged last, hence the minus one. A node must have
    // been plugged before.
    const std::string file = std::string(root) + "/dev/hidraw" + std::to_string(nextNumber_ - 1);
    g_free(root);
    return file;
}

void DemoTestbed::Unplug() {
    umockdev_testbed_uevent(testbed_, hidrawSyspath_.c_str(), "remove");
    node_->Unplug();
    umockdev_testbed_remove_device(testbed_, hidrawSyspath_.c_str());
    // Emptied last, since the calls above still need the path.
    hidrawSyspath_.clear();
}
