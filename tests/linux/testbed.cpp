/*
 * Builds one test's fake device tree with umockdev: descriptions of USB, hid, hidraw and input
 * devices go into the testbed, and node objects kept by device number stand behind the matching
 * files in its /dev. Sysfs paths and node names are derived from that number, so a device is found
 * again without storing its path. Adding replaces the object held for the number; removal is
 * announced first, then the node is cut off, then the sysfs entry goes. Separate helpers drop
 * root's rights for a while and move raw bytes through a descriptor.
 */
#include "testbed.h"

#include <poll.h>
#include <sys/stat.h>
#include <umockdev.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "packet_node.h"

namespace {

std::string RootDir(UMockdevTestbed* testbed) {
    gchar* root = umockdev_testbed_get_root_dir(testbed);
    std::string text = root;
    g_free(root);
    return text;
}

std::string HexWithoutBlanks(const std::string& hex) {
    std::string compact;
    for (const char c : hex) {
        if (c != ' ') compact += c;
    }
    return compact;
}

void Add(UMockdevTestbed* testbed, const std::string& description) {
    GError* error = nullptr;
    if (!umockdev_testbed_add_from_string(testbed, description.c_str(), &error)) {
        // The message belongs to the GError, so it is copied before g_clear_error frees it.
        const std::string why = error ? error->message : "?";
        g_clear_error(&error);
        throw std::runtime_error("testbed refused the device: " + why);
    }
}

std::string HidrawDescription(const std::string& hidSyspath, int number) {
    // The P: line takes the path without its leading /sys, which substr(4) cuts off. Number 3
    // becomes /dev/hidraw3 with device number 241:3.
    const std::string name = "hidraw" + std::to_string(number);
    return "P: " + hidSyspath.substr(4) + "/hidraw/" + name + "\nN: " + name +
           "\nE: SUBSYSTEM=hidraw\nE: DEVNAME=/dev/" + name + "\nA: dev=241:" + std::to_string(number) + "\n";
}

// A test may run tarvik-rc as another user; it must reach the sockets that answer on the nodes.
void OpenToAll(const std::filesystem::path& folder) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        ::chmod(entry.path().c_str(), entry.is_directory() ? 0755 : 0777);
    }
}

}  // namespace

// root_ is read from testbed_, which works because testbed_ is declared, and so initialised,
// first.
Testbed::Testbed() : testbed_(umockdev_testbed_new()), root_(RootDir(testbed_)) {
    // A test may run tarvik-rc as another user; it must see the fake sysfs and reach the preload's socket.
    ::chmod(root_.c_str(), 0755);
    ::chmod((root_ + "/ioctl/_default").c_str(), 0777);
}

Testbed::~Testbed() {
    // The nodes were built on testbed_, so they go before its reference is given up.
    games_.clear();
    nodes_.clear();
    g_object_unref(testbed_);
}

// Number 3 gives a path ending in usb1/1-3/1-3:1.0/0003:07C0:1110.0003. The product part stays
// 1110 whatever the device's productId, which goes into HID_ID instead, so the path follows from
// the number alone.
std::string Testbed::HidSyspath(int number) {
    char hid[64];
    std::snprintf(hid, sizeof hid, "/sys/devices/pci0000:00/usb1/1-%d/1-%d:1.0/0003:07C0:%04X.%04X", number, number,
                  0x1110u, static_cast<unsigned>(number));
    return hid;
}

std::string Testbed::AddHidraw(const Device& device) {
    const std::string usb = "/devices/pci0000:00/usb1/1-" + std::to_string(device.number);
    char hidId[32];
    std::snprintf(hidId, sizeof hidId, "0003:000007C0:%08X", device.productId);
    const std::string hid = HidSyspath(device.number);
    const std::string devnode = "/dev/hidraw" + std::to_string(device.number);
    // An old node for this number must go first: emplace keeps an existing entry and would discard
    // the new one.
    nodes_.erase(device.number);
    auto node = std::make_unique<PacketNode>(testbed_, devnode);
    // The walk reaches just the entries that exist by now, so it has to follow the node's
    // construction.
    OpenToAll(root_ + "/ioctl");
    Add(testbed_, "P: " + usb + "\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_device\n\n" +
                      "P: " + hid.substr(4) + "\nE: SUBSYSTEM=hid\nE: HID_ID=" + hidId + "\nE: HID_UNIQ=" + device.serial +
                      "\nH: report_descriptor=" + HexWithoutBlanks(device.descriptorHex) + "\n\n" +
                      HidrawDescription(hid, device.number));
    node->Added();
    nodes_.emplace(device.number, std::move(node));
    return hid + "/hidraw/hidraw" + std::to_string(device.number);
}

void Testbed::Unplug(const std::string& hidrawSyspath) {
    Uevent(hidrawSyspath, "remove");
    // The path ends in hidraw/hidraw3, so searching from the back finds the node's own name, and
    // skipping six letters leaves "3" for stoi. The map entry stays, so NodeFd still finds the
    // number afterwards.
    const std::size_t name = hidrawSyspath.rfind("hidraw");
    if (name != std::string::npos) {
        if (const auto node = nodes_.find(std::stoi(hidrawSyspath.substr(name + 6))); node != nodes_.end()) {
            node->second->Unplug();
        }
    }
    umockdev_testbed_remove_device(testbed_, hidrawSyspath.c_str());
}

void Testbed::Uevent(const std::string& syspath, const char* action) {
    umockdev_testbed_uevent(testbed_, syspath.c_str(), action);
}

std::string Testbed::InputSyspath(int number) { return HidSyspath(number) + "/input/input" + std::to_string(number); }

GameNodes& Testbed::AddInputDevice(int number, const GameNodes::Options& options) {
    const std::string input = InputSyspath(number).substr(4);
    const std::string n = std::to_string(number);
    const std::string ids =
        "E: ID_INPUT=1\nE: ID_INPUT_JOYSTICK=1\nE: ID_BUS=usb\nE: ID_VENDOR_ID=07c0\nE: ID_MODEL_ID=1110\n"
        "E: ID_REVISION=0111\n";
    // The sysfs capability bitmaps, highest word first, as the kernel prints them.
    auto bits = [](const std::vector<int>& codes) {
        // Starting with one word makes an empty list print as "0". Code 288 lands in word 288 / 64
        // = 4 at bit 32, so the text becomes "100000000 0 0 0 0".
        std::vector<unsigned long> words(1, 0);
        for (const int c : codes) {
            if (words.size() <= static_cast<std::size_t>(c) / 64) words.resize(static_cast<std::size_t>(c) / 64 + 1);
            words[static_cast<std::size_t>(c) / 64] |= 1UL << (c % 64);
        }
        std::string text;
        char word[24];
        for (auto w = words.rbegin(); w != words.rend(); ++w) {
            std::snprintf(word, sizeof word, text.empty() ? "%lx" : " %lx", *w);
            text += word;
        }
        return text;
    };
    const std::vector<int> buttons = GameNodes::ButtonCodes(options.buttons);
    // umockdev's descriptions take text only; EVIOCGNAME still answers the name as the device gave it.
    std::string described = options.name;
    for (char& c : described) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7f) c = '?';
    }
    // capabilities/ev=b sets bits 0, 1 and 3: EV_SYN, EV_KEY and EV_ABS. For number 2 the event
    // node gets 13:66 and the js node 13:2.
    Add(testbed_, "P: " + input + "\nE: SUBSYSTEM=input\nE: NAME=\"" + described + "\"\nE: PRODUCT=3/7c0/1110/111\n" +
                      ids + "A: name=" + described +
                      "\nA: id/bustype=0003\nA: id/vendor=07c0\nA: id/product=1110\nA: id/version=0111\n"
                      "A: capabilities/ev=b\nA: capabilities/key=" +
                      bits(buttons) + "\nA: capabilities/abs=" + bits(options.absCodes) + "\n\n" + "P: " + input +
                      "/event" + n + "\nN: input/event" + n + "\nE: SUBSYSTEM=input\nE: DEVNAME=" + EventNode(number) +
                      "\n" + ids + "A: dev=13:" + std::to_string(64 + number) + "\n\n" + "P: " + input + "/js" + n +
                      "\nN: input/js" + n + "\nE: SUBSYSTEM=input\nE: DEVNAME=" + JsNode(number) + "\n" + ids +
                      "A: dev=13:" + n + "\n");
    games_.erase(number);
    auto game = std::make_unique<GameNodes>(testbed_, EventNode(number), JsNode(number), options);
    ::chmod((root_ + EventNode(number)).c_str(), 0666);
    ::chmod((root_ + JsNode(number)).c_str(), 0666);
    OpenToAll(root_ + "/ioctl");
    // The object lives on the heap, so the reference holds until this number is added again or the
    // testbed is destroyed.
    return *games_.emplace(number, std::move(game)).first->second;
}

void Testbed::RemoveInputDevice(int number) {
    const std::string input = InputSyspath(number);
    const std::string n = std::to_string(number);
    // Both loops take the nodes before their parent, and the events go out while the sysfs entries
    // still exist. The GameNodes object stays in the map, so references to it remain valid.
    for (const std::string& node : {input + "/event" + n, input + "/js" + n, input}) Uevent(node, "remove");
    if (const auto game = games_.find(number); game != games_.end()) game->second->Unplug();
    for (const std::string& node : {input + "/event" + n, input + "/js" + n, input}) {
        umockdev_testbed_remove_device(testbed_, node.c_str());
    }
}

int Testbed::NodeFd(int number) { return nodes_.at(number)->TestFd(); }

void Testbed::RedirectNode(int number, const char* target) {
    nodes_.at(number)->Release();
    const std::filesystem::path node = root_ + "/dev/hidraw" + std::to_string(number);
    std::filesystem::remove(node);
    std::filesystem::create_symlink(target, node);
}

namespace {
constexpr uid_t kNobody = 65534;
}

UserWithoutWriteAccess::UserWithoutWriteAccess() {
    if (::geteuid() != 0) return;
    // The group changes first, because a process whose effective user is no longer root may not
    // switch its group.
    if (::setegid(kNobody) != 0 || ::seteuid(kNobody) != 0) throw std::runtime_error("cannot act as nobody");
    switched_ = true;
}

UserWithoutWriteAccess::~UserWithoutWriteAccess() {
    if (!switched_) return;
    // Root comes back before the group, since setting the group needs its rights.
    [[maybe_unused]] const int user = ::seteuid(0);
    [[maybe_unused]] const int group = ::setegid(0);
}

// How long the node stays quiet before nothing more counts as arriving. A program built with the address
// sanitizer starts and answers several times slower, the more so beside the other suites.
namespace {
#if defined(__SANITIZE_ADDRESS__)
constexpr int kQuietMs = 1200;
#else
constexpr int kQuietMs = 300;
#endif
}  // namespace

// kQuietMs bounds each wait, not the whole call. With count 6 and reports of three bytes, two
// reads fill it and the call returns at once; with a single report it returns three bytes after
// the quiet time. End of file or a read error also returns what has come so far.
std::string ReadArrived(int fd, std::size_t count) {
    std::string bytes;
    pollfd readable{fd, POLLIN, 0};
    while (bytes.size() < count && ::poll(&readable, 1, kQuietMs) == 1) {
        char chunk[64];
        const ssize_t got = ::read(fd, chunk, std::min(sizeof chunk, count - bytes.size()));
        if (got <= 0) break;
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
    return bytes;
}

void WriteAll(int fd, const std::string& bytes) {
    // A single write keeps a report in one packet, so a short write is an error and the rest is
    // not sent after it.
    if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        throw std::runtime_error("the fake node took fewer bytes than written");
    }
}
