#pragma once

#include <map>
#include <memory>
#include <string>

class PacketNode;

// umockdev's header stays out of the tests: its GLib headers clash with Qt's keywords.
typedef struct _UMockdevTestbed UMockdevTestbed;

// One fake sysfs and /dev for a test, as umockdev's preload library shows them to this process and to the
// tarvik-rc processes it starts.
class Testbed {
public:
    Testbed();
    Testbed(const Testbed&) = delete;
    Testbed& operator=(const Testbed&) = delete;
    ~Testbed();

    struct Device {
        Device(int number, std::string descriptorHex, unsigned productId = 0x1110, std::string serial = {})
            : number(number), descriptorHex(std::move(descriptorHex)), productId(productId), serial(std::move(serial)) {}
        int number;  // hidrawN, USB port 1-N
        std::string descriptorHex;
        unsigned productId;
        std::string serial;
    };
    // Adds a USB device with its `hid` interface and the `hidraw` node; returns the hidraw device's syspath.
    std::string AddHidraw(const Device& device);
    void Unplug(const std::string& hidrawSyspath);
    void Uevent(const std::string& syspath, const char* action);

    // The test's end of the node, one report per packet as hidraw hands them over: what tarvik-rc writes
    // arrives here, and each report written here reaches the reader that has the node open.
    int NodeFd(int number);
    // Points the node at another file, e.g. /dev/full to make every write fail; reads and writes then go to
    // that file.
    void RedirectNode(int number, const char* target);

private:
    static std::string HidSyspath(int number);

    UMockdevTestbed* testbed_;
    std::string root_;
    std::map<int, std::unique_ptr<PacketNode>> nodes_;
};

// Failures to set the testbed up are thrown as std::runtime_error; both test frameworks report them.

// Bytes that arrive at `fd` within a short while, up to `count`.
std::string ReadArrived(int fd, std::size_t count);
void WriteAll(int fd, const std::string& bytes);
