#pragma once

#include <map>
#include <memory>
#include <string>

#include "game_nodes.h"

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
            : number(number),
              descriptorHex(std::move(descriptorHex)),
              productId(productId),
              serial(std::move(serial)) {}
        int number;  // hidrawN, USB port 1-N
        std::string descriptorHex;
        unsigned productId;
        std::string serial;
    };
    // Adds a USB device with its `hid` interface and the `hidraw` node; returns the hidraw device's syspath.
    std::string AddHidraw(const Device& device);
    void Unplug(const std::string& hidrawSyspath);
    void Uevent(const std::string& syspath, const char* action);

    // Adds the adapter's input device beside hidraw<number> (AddHidraw first), under the same `hid` parent:
    // input<number> with its event node /dev/input/event<number> and js node /dev/input/js<number>, open to
    // every user as systemd's uaccess rule opens a joystick's nodes to the seat's user. Adding them sends their
    // "add" uevents, as the kernel does when hid-input connects after hidraw.
    GameNodes& AddInputDevice(int number, const GameNodes::Options& options = {});
    GameNodes& Game(int number) { return *games_.at(number); }
    // The input device and its nodes go: "remove" uevents, then reads and ioctls fail with ENODEV.
    void RemoveInputDevice(int number);
    static std::string InputSyspath(int number);
    static std::string EventNode(int number) { return "/dev/input/event" + std::to_string(number); }
    static std::string JsNode(int number) { return "/dev/input/js" + std::to_string(number); }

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
    std::map<int, std::unique_ptr<GameNodes>> games_;
};

// While it lives, this process acts as a user who may read the game nodes made unwritable (chmod 0444) but not
// write them; as root, that is nobody, since root may write anything. Other users are that already.
class UserWithoutWriteAccess {
public:
    UserWithoutWriteAccess();
    UserWithoutWriteAccess(const UserWithoutWriteAccess&) = delete;
    UserWithoutWriteAccess& operator=(const UserWithoutWriteAccess&) = delete;
    ~UserWithoutWriteAccess();

private:
    bool switched_ = false;
};

// Failures to set the testbed up are thrown as std::runtime_error; both test frameworks report them.

// Bytes that arrive at `fd` within a short while, up to `count`.
std::string ReadArrived(int fd, std::size_t count);
void WriteAll(int fd, const std::string& bytes);
