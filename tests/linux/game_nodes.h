#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "core/abs_axis.h"
#include "core/joydev_correction.h"
#include "linux/unique_fd.h"

typedef struct _UMockdevTestbed UMockdevTestbed;
typedef struct _UMockdevIoctlBase UMockdevIoctlBase;
typedef struct _UMockdevIoctlClient UMockdevIoctlClient;

// The adapter's input device as hid-input, the input core, evdev and joydev hand it to games, behind an event
// node and a js node of a testbed (Testbed::AddInputDevice makes both). It models the kernel (Linux 6.1):
// - hid-input's absinfo for each axis: the descriptor's range, fuzz = range >> 8, flat = range >> 4, the
//   value at rest in the middle;
// - the input core: a new value is smoothed against the last one with fuzz (input_defuzz_abs_event) and, when
//   it comes out unchanged, no event is sent; each event node reader gets EV_ABS then SYN_REPORT, only those
//   sent after its open, and EAGAIN when nothing is pending;
// - evdev's ioctls: EVIOCGBIT, EVIOCGABS, EVIOCGKEY, EVIOCGID, EVIOCGNAME; EVIOCSABS replaces the whole absinfo
//   for every reader until the unplug, with no capability check;
// - joydev: its correction is computed once, at the connect, from the absinfo then (joydev_connect), and only
//   JSIOCSCORR changes it; every value a js reader gets has gone through it (joydev_correct), and only changes
//   reach it; each open first reads the JS_EVENT_INIT burst of every button and axis; JSIOCGCORR and JSIOCSCORR
//   copy one js_corr per axis whatever size the request encodes.
// umockdev tells of an open only after the open has returned; the fake knows the reader once its first ioctl
// or read has been answered, as SDL's and the device layer's are right after the open. An event sent before
// that is lost where the kernel would keep it.
// The kernel's arithmetic is written out here again, apart from core/, so that the tests check core/ against
// a model and not against itself.
//
// Options make the bad answers a test needs: fewer axes or other codes, min == max, and EVIOCGABS answering
// with a length where evdev answers 0 (a driver that is not evdev).
class GameNodes {
public:
    enum class Buttons { Joystick, Gamepad };  // BTN_TRIGGER.. (0x120) or BTN_SOUTH.. (0x130, BTN_GAMEPAD)
    struct Options {
        Buttons buttons = Buttons::Joystick;
        std::vector<int> absCodes = {0, 1, 2, 3, 4};
        std::int32_t minimum = 0;
        std::int32_t maximum = 1023;
        std::map<int, std::pair<std::int32_t, std::int32_t>> ranges;  // by ABS code, where it differs
        bool oddAbsAnswer = false;
        std::string name = "Tarvik RC adapter";
    };

    GameNodes(UMockdevTestbed* testbed, std::string eventNode, std::string jsNode, Options options);
    GameNodes(const GameNodes&) = delete;
    GameNodes& operator=(const GameNodes&) = delete;
    ~GameNodes();

    const Options& Settings() const { return options_; }
    static std::vector<int> ButtonCodes(Buttons buttons);

    // The adapter reports a new raw value on an axis: it goes through the input core and joydev.
    void Move(int absCode, std::int32_t raw);
    // Presses or releases a button (by its index among ButtonCodes).
    void Press(std::size_t button, bool down);
    // Another program sets a js axis's correction, as jscal does with JSIOCSCORR; type 0 leaves the node
    // without one.
    void SetCorrection(std::size_t jsAxis, const core::JsCorrection& correction);
    // What the kernel holds now.
    core::AbsInfo Abs(int absCode) const;
    core::JsCorrection Correction(std::size_t jsAxis) const;
    // After the unplug every read fails with ENODEV and every ioctl with ENODEV.
    void Unplug();

    // Called on umockdev's thread.
    void Opened(bool js, UMockdevIoctlClient* client);
    void Closed(bool js, UMockdevIoctlClient* client);
    bool Read(bool js, UMockdevIoctlClient* client);
    bool Ioctl(bool js, UMockdevIoctlClient* client);

private:
    struct Node {
        std::string devnode;
        UMockdevIoctlBase* handler = nullptr;
        int ptyMaster = -1;
        tarvik::UniqueFd ptyPeer;
        std::map<UMockdevIoctlClient*, std::string> pending;  // bytes each open has yet to read
    };
    void Attach(Node& node, bool js);
    void Detach(Node& node);
    void Signal(Node& node);  // holds the mutex
    void Deliver(Node& node, const std::string& bytes);
    std::string JsEvent(std::uint8_t type, std::uint8_t number, std::int16_t value) const;
    std::string JsInitBurst() const;
    bool EventIoctl(UMockdevIoctlClient* client);
    bool JsIoctl(UMockdevIoctlClient* client);

    UMockdevTestbed* testbed_;
    Options options_;
    mutable std::mutex mutex_;
    std::map<int, core::AbsInfo> abs_;  // by ABS code
    std::set<int> keysDown_;
    struct Corr {
        std::array<std::int32_t, 8> coef{};
        std::int16_t prec = 0;
        std::uint16_t type = 0;
    };
    static std::int16_t Corrected(const Corr& correction, std::int32_t value);
    std::vector<Corr> corr_;           // per js axis, in the order of options_.absCodes
    std::vector<std::int16_t> jsAbs_;  // what joydev last handed on, per js axis
    bool gone_ = false;
    Node event_;
    Node js_;
};
