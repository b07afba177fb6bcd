#pragma once

#include <libudev.h>

#include <memory>

namespace tarvik {

// libudev's objects are reference counted; each owner gives back the one reference it holds.
struct UdevUnref {
    void operator()(udev* p) const { udev_unref(p); }
    void operator()(udev_device* p) const { udev_device_unref(p); }
    void operator()(udev_enumerate* p) const { udev_enumerate_unref(p); }
    void operator()(udev_monitor* p) const { udev_monitor_unref(p); }
};

using UniqueUdev = std::unique_ptr<udev, UdevUnref>;
using UniqueUdevDevice = std::unique_ptr<udev_device, UdevUnref>;
using UniqueUdevEnumerate = std::unique_ptr<udev_enumerate, UdevUnref>;
using UniqueUdevMonitor = std::unique_ptr<udev_monitor, UdevUnref>;

}  // namespace tarvik
