/*
 * Stands in for the kernel behind one input device: it keeps axis, button and correction state and
 * answers the opens, reads and ioctls that umockdev forwards from an event node and a js node. A
 * test changes the state with Move or Press, which smooth, correct and encode the change and
 * append it to a byte queue for each open client; Read then empties that client's queue. Ioctls
 * read or replace the same state, so what a program writes through a node shows in the getters and
 * in later events. The public methods that touch this state lock one non-recursive mutex, and the
 * private helpers expect it held, so a helper must not call back into a locking method. The PTY
 * behind each node carries no events, just a byte that makes the node poll as readable.
 */
#include "game_nodes.h"

#include <fcntl.h>
#include <linux/input.h>
#include <linux/joystick.h>
#include <sys/ioctl.h>
#include <sys/time.h>
#include <termios.h>
#include <umockdev.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace {

constexpr std::uint16_t kVendor = 0x07C0, kProduct = 0x1110, kVersion = 0x0111;
constexpr std::size_t kAbsCount = ABS_CNT;
// The js button map has one slot for each code from BTN_MISC (0x100) to KEY_MAX (0x2ff), which
// makes 512 slots of two bytes.
constexpr std::size_t kButtonMapLength = KEY_MAX - BTN_MISC + 1;

using Held = std::unique_ptr<UMockdevIoctlData, decltype(&umockdev_ioctl_data_unref)>;

// The library hands out an allocated copy of the buffer, so it is moved into a string and freed
// here; callers own nothing from GLib.
std::string Retrieved(UMockdevIoctlData* data) {
    guint8* bytes = nullptr;
    gint size = 0;
    umockdev_ioctl_data_retrieve(data, &bytes, &size);
    std::string copy(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
    g_free(bytes);
    return copy;
}

// The caller's buffer behind an ioctl's pointer argument.
Held Buffer(UMockdevIoctlClient* client, std::size_t size) {
    // An address that cannot be resolved gives an empty Held instead of an exception. The error
    // text is dropped, and callers test the pointer and answer EFAULT.
    GError* error = nullptr;
    UMockdevIoctlData* data = umockdev_ioctl_data_resolve(umockdev_ioctl_client_get_arg(client), 0, size, &error);
    g_clear_error(&error);
    return Held(data, &umockdev_ioctl_data_unref);
}

// Copies up to the request's size of `bytes` to the caller and answers `result` (or the length copied).
void Answer(UMockdevIoctlClient* client, std::string bytes, std::size_t size, long result) {
    // A short request gets a cut answer, as from the kernel: the default name with its NUL is 18
    // bytes, so a request for 8 gets the first 8 and no terminator.
    bytes.resize(std::min(bytes.size(), size));
    // With nothing to copy the caller's pointer is not resolved, so a request of size 0 completes
    // without EFAULT.
    if (!bytes.empty()) {
        const Held buffer = Buffer(client, bytes.size());
        if (!buffer) {
            umockdev_ioctl_client_complete(client, -1, EFAULT);
            return;
        }
        umockdev_ioctl_data_update(buffer.get(), 0, reinterpret_cast<guint8*>(bytes.data()),
                                   static_cast<gint>(bytes.size()));
    }
    umockdev_ioctl_client_complete(client, result, 0);
}
// For the ioctls whose return value is the number of bytes copied, such as names and bitmaps; the
// fixed-size ones go through Answer with 0.
void AnswerLength(UMockdevIoctlClient* client, const std::string& bytes, std::size_t size) {
    Answer(client, bytes, size, static_cast<long>(std::min(bytes.size(), size)));
}
void Fail(UMockdevIoctlClient* client, int error) { umockdev_ioctl_client_complete(client, -1, error); }

// A kernel bitmap: unsigned longs, as long as the type's highest code needs.
std::string Bitmap(const std::vector<int>& codes, int maxCode) {
    // Words are counted as 64 bits wide, and a code must not exceed maxCode because the index is
    // not checked. KEY_MAX (767) needs 767 / 64 + 1 = 12 words, and code 0x120 (288) sets bit 32
    // of word 4.
    std::vector<unsigned long> words(static_cast<std::size_t>(maxCode) / 64 + 1, 0);
    for (const int c : codes) words[static_cast<std::size_t>(c) / 64] |= 1UL << (c % 64);
    return std::string(reinterpret_cast<const char*>(words.data()), words.size() * sizeof(unsigned long));
}

// For plain structs and integers whose memory layout is what the ioctl or read hands over.
template <typename T>
std::string Bytes(const T& value) {
    return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

// input_defuzz_abs_event, drivers/input/input.c.
std::int32_t KernelDefuzz(std::int32_t value, std::int32_t old, std::int32_t fuzz) {
    // With fuzz 3 and old 511: 512 gives (1533 + 512) / 4 = 511, so the move vanishes; 514 gives
    // (511 + 514) / 2 = 512; 517 is outside every band and passes unchanged. With fuzz 0 the raw
    // value passes at once.
    if (fuzz) {
        if (value > old - fuzz / 2 && value < old + fuzz / 2) return old;
        if (value > old - fuzz && value < old + fuzz) return (old * 3 + value) / 4;
        if (value > old - fuzz * 2 && value < old + fuzz * 2) return (old + value) / 2;
    }
    return value;
}

// GLib signals need plain functions, so these pass each call on to the object given as user data
// in Attach; the bool says which node it came from.
void OnOpenedEvent(UMockdevIoctlBase*, UMockdevIoctlClient* c, gpointer g) {
    static_cast<GameNodes*>(g)->Opened(false, c);
}
void OnOpenedJs(UMockdevIoctlBase*, UMockdevIoctlClient* c, gpointer g) { static_cast<GameNodes*>(g)->Opened(true, c); }
void OnClosedEvent(UMockdevIoctlBase*, UMockdevIoctlClient* c, gpointer g) {
    static_cast<GameNodes*>(g)->Closed(false, c);
}
void OnClosedJs(UMockdevIoctlBase*, UMockdevIoctlClient* c, gpointer g) { static_cast<GameNodes*>(g)->Closed(true, c); }
// The returned true tells umockdev that the request has been answered, so it does not fall back to
// its own handling.
gboolean OnReadEvent(UMockdevIoctlBase*, UMockdevIoctlClient* c, gpointer g) {
    return static_cast<GameNodes*>(g)->Read(false, c);
}
gboolean OnReadJs(UMockdevIoctlBase*, UMockdevIoctlClient* c, gpointer g) {
    return static_cast<GameNodes*>(g)->Read(true, c);
}
gboolean OnIoctlEvent(UMockdevIoctlBase*, UMockdevIoctlClient* c, gpointer g) {
    return static_cast<GameNodes*>(g)->Ioctl(false, c);
}
gboolean OnIoctlJs(UMockdevIoctlBase*, UMockdevIoctlClient* c, gpointer g) {
    return static_cast<GameNodes*>(g)->Ioctl(true, c);
}

}  // namespace

// The order matters: absinfo first, the corrections from it, the last js values from both, and the
// attaching at the end, since clients may call in from umockdev's thread from then on.
GameNodes::GameNodes(UMockdevTestbed* testbed, std::string eventNode, std::string jsNode, Options options)
    : testbed_(testbed), options_(std::move(options)) {
    // hid-input's absinfo (hidinput_configure_usage): the logical range, fuzz = range >> 8, flat = range >> 4.
    for (const int code : options_.absCodes) {
        auto [minimum, maximum] = std::pair{options_.minimum, options_.maximum};
        if (const auto range = options_.ranges.find(code); range != options_.ranges.end()) {
            std::tie(minimum, maximum) = range->second;
        }
        // For 0..1023 the span is 1023, which gives fuzz 3, flat 63 and a rest value of 511.
        const std::int32_t span = maximum - minimum;
        abs_[code] = {.value = (minimum + maximum) / 2,
                      .minimum = minimum,
                      .maximum = maximum,
                      .fuzz = span >> 8,
                      .flat = span >> 4,
                      .resolution = 0};
    }
    // joydev_connect: the correction from the absinfo at the connect.
    for (const int code : options_.absCodes) {
        const core::AbsInfo& a = abs_[code];
        Corr c;
        // An axis with min == max keeps type 0, JS_CORR_NONE, so its raw value reaches js readers
        // merely clamped.
        if (a.maximum != a.minimum) {
            c.type = JS_CORR_BROKEN;
            c.prec = static_cast<std::int16_t>(a.fuzz);
            // For 0..1023 the centre is 511 and the dead band runs from 448 to 574. Then t = 511 -
            // 126 = 385 and both slopes are 536870912 / 385 = 1394469, so full deflection is
            // reached at 574 + 385 = 959, before the end of the range.
            const std::int32_t centre = (a.maximum + a.minimum) / 2;
            c.coef[0] = centre - a.flat;
            c.coef[1] = centre + a.flat;
            const std::int32_t t = (a.maximum - a.minimum) / 2 - 2 * a.flat;
            // A span of 0 or 1 makes t zero; the slopes then stay 0 instead of dividing by it.
            if (t) {
                c.coef[2] = (1 << 29) / t;
                c.coef[3] = (1 << 29) / t;
            }
        }
        // The position in corr_ is the js axis number, so corr_, jsAbs_ and options_.absCodes must
        // keep the same order and length.
        corr_.push_back(c);
    }
    jsAbs_.resize(corr_.size());
    event_.devnode = std::move(eventNode);
    js_.devnode = std::move(jsNode);
    // joydev_connect also passes each axis's value then through its correction; an open's INIT burst shows it.
    for (std::size_t i = 0; i < corr_.size(); ++i) jsAbs_[i] = Corrected(corr_[i], abs_[options_.absCodes[i]].value);
    Attach(event_, false);
    Attach(js_, true);
}

// joydev_correct, drivers/input/joydev.c.
std::int16_t GameNodes::Corrected(const Corr& c, std::int32_t value) {
    // With the correction for 0..1023, 540 lies in the dead band and gives 0, while 600 gives
    // (1394469 * 26) >> 14 = 2212. The clamp matters at the ends, where 1023 would come out as
    // 38215.
    switch (c.type) {
        case JS_CORR_NONE:
            break;
        case JS_CORR_BROKEN:
            value = value > c.coef[0] ? (value < c.coef[1] ? 0 : ((c.coef[3] * (value - c.coef[1])) >> 14))
                                      : ((c.coef[2] * (value - c.coef[0])) >> 14);
            break;
        default:
            return 0;
    }
    return static_cast<std::int16_t>(std::clamp(value, -32767, 32767));
}

// Both handlers go before the members do, because their callbacks use the queues and the mutex.
GameNodes::~GameNodes() {
    Detach(event_);
    Detach(js_);
}

void GameNodes::Attach(Node& node, bool js) {
    // The handler's reference belongs to the node and is released in Detach. The master descriptor
    // taken next is borrowed from the testbed and is not closed here.
    node.handler = static_cast<UMockdevIoctlBase*>(g_object_new(umockdev_ioctl_base_get_type(), nullptr));
    node.ptyMaster = umockdev_testbed_get_dev_fd(testbed_, node.devnode.c_str());
    // The peer is opened through the master's descriptor, without a path lookup. It has to be
    // non-blocking because Signal reads it until nothing is left.
    node.ptyPeer = tarvik::UniqueFd(::ioctl(node.ptyMaster, TIOCGPTPEER, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    termios raw{};
    // Raw mode lets a single byte count as readable without a newline, and turns off echo, which
    // would send bytes back to the master.
    if (!node.ptyPeer || ::tcgetattr(node.ptyPeer.Get(), &raw) != 0) {
        throw std::runtime_error(node.devnode + " has no PTY to signal on");
    }
    ::cfmakeraw(&raw);
    ::tcsetattr(node.ptyPeer.Get(), TCSANOW, &raw);
    ::fcntl(node.ptyMaster, F_SETFL, ::fcntl(node.ptyMaster, F_GETFL) | O_NONBLOCK);
    // The callbacks are connected before the handler is attached, so that the first client finds
    // them in place.
    g_signal_connect(node.handler, "client-connected", G_CALLBACK(js ? OnOpenedJs : OnOpenedEvent), this);
    g_signal_connect(node.handler, "client-vanished", G_CALLBACK(js ? OnClosedJs : OnClosedEvent), this);
    g_signal_connect(node.handler, "handle-read", G_CALLBACK(js ? OnReadJs : OnReadEvent), this);
    g_signal_connect(node.handler, "handle-ioctl", G_CALLBACK(js ? OnIoctlJs : OnIoctlEvent), this);
    GError* error = nullptr;
    if (!umockdev_testbed_attach_ioctl(testbed_, node.devnode.c_str(), node.handler, &error)) {
        const std::string why = error ? error->message : "?";
        g_clear_error(&error);
        throw std::runtime_error("cannot answer on " + node.devnode + ": " + why);
    }
    // umockdev sets the node's socket up on its own thread; an open before that would pass this node by.
    gchar* root = umockdev_testbed_get_root_dir(testbed_);
    const std::string socket = std::string(root) + "/ioctl" + node.devnode;
    g_free(root);
    // Waits in steps of a millisecond, up to 1000 of them, and then carries on even if the socket
    // has not appeared.
    for (int tries = 0; tries < 1000 && ::access(socket.c_str(), F_OK) != 0; ++tries) ::usleep(1000);
}

// A null handler means the node is not attached, which makes a second call harmless. The signals
// are disconnected by their user data, so a handler that something else still references can no
// longer call this object.
void GameNodes::Detach(Node& node) {
    if (!node.handler) return;
    umockdev_testbed_detach_ioctl(testbed_, node.devnode.c_str(), nullptr);
    g_signal_handlers_disconnect_matched(node.handler, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, this);
    g_object_unref(node.handler);
    node.handler = nullptr;
}

// The position in this list is the js button number, which Press, the INIT burst and the button
// map all rely on. Joystick gives eight codes, 0x120 to 0x127, and Gamepad four.
std::vector<int> GameNodes::ButtonCodes(Buttons buttons) {
    std::vector<int> codes;
    if (buttons == Buttons::Gamepad) {
        codes = {BTN_SOUTH, BTN_EAST, BTN_NORTH, BTN_WEST};
    } else {
        for (int c = BTN_TRIGGER; c < BTN_TRIGGER + 8; ++c) codes.push_back(c);
    }
    return codes;
}

// Brings the node's readability in line with the queues: old bytes are drained first, so at most
// one is left, then one is written if a client has something to read. The PTY is shared by all
// opens, so a client with an empty queue may wake too and gets EAGAIN.
void GameNodes::Signal(Node& node) {
    char drained[64];
    while (::read(node.ptyPeer.Get(), drained, sizeof drained) > 0) {
    }
    const bool pending =
        std::any_of(node.pending.begin(), node.pending.end(), [](const auto& p) { return !p.second.empty(); });
    // After an unplug the node stays readable, so a polling program comes to read and meets
    // ENODEV.
    if (gone_ || pending) {
        [[maybe_unused]] const ssize_t signalled = ::write(node.ptyMaster, "r", 1);
    }
}

// Each open has its own copy of the stream, so one reader's pace does not affect another's. With
// no open known, the bytes are kept nowhere.
void GameNodes::Deliver(Node& node, const std::string& bytes) {
    for (auto& [client, queue] : node.pending) queue += bytes;
    Signal(node);
}

// The time is in milliseconds cut to the field's 32 bits, so it wraps; readers can use differences
// but not the absolute value.
std::string GameNodes::JsEvent(std::uint8_t type, std::uint8_t number, std::int16_t value) const {
    timeval now{};
    ::gettimeofday(&now, nullptr);
    const js_event event{.time = static_cast<__u32>(now.tv_sec * 1000 + now.tv_usec / 1000),
                         .value = value,
                         .type = type,
                         .number = number};
    return Bytes(event);
}

// joydev_generate_startup_event: every button, then every axis, marked JS_EVENT_INIT.
std::string GameNodes::JsInitBurst() const {
    // Built from the state at the moment of the open, so a button held or an axis moved earlier
    // shows its present value.
    std::string burst;
    const std::vector<int> buttons = ButtonCodes(options_.buttons);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        burst +=
            JsEvent(JS_EVENT_BUTTON | JS_EVENT_INIT, static_cast<std::uint8_t>(i), keysDown_.count(buttons[i]) ? 1 : 0);
    }
    for (std::size_t i = 0; i < jsAbs_.size(); ++i) {
        burst += JsEvent(JS_EVENT_AXIS | JS_EVENT_INIT, static_cast<std::uint8_t>(i), jsAbs_[i]);
    }
    return burst;
}

void GameNodes::Move(int absCode, std::int32_t raw) {
    const std::lock_guard lock(mutex_);
    const auto axis = abs_.find(absCode);
    if (axis == abs_.end() || gone_) return;
    core::AbsInfo& info = axis->second;
    // Smoothing compares with the stored value, which is itself a smoothed one, so small steps in
    // a row are each judged against what readers last saw. A program that sets fuzz to 0 with
    // EVIOCSABS switches this off from the next move on.
    const std::int32_t value = KernelDefuzz(raw, info.value, info.fuzz);
    if (value == info.value) return;
    info.value = value;
    timeval now{};
    ::gettimeofday(&now, nullptr);
    const input_event changed{.time = now, .type = EV_ABS, .code = static_cast<__u16>(absCode), .value = value};
    const input_event report{.time = now, .type = EV_SYN, .code = SYN_REPORT, .value = 0};
    Deliver(event_, Bytes(changed) + Bytes(report));
    // joydev_event: the corrected value, passed on only when it changed.
    const auto at = std::find(options_.absCodes.begin(), options_.absCodes.end(), absCode);
    const std::size_t index = static_cast<std::size_t>(at - options_.absCodes.begin());
    // The two nodes can differ: a move from 511 to 540 sends an event on the event node, but both
    // values correct to 0 inside the dead band, so js readers get nothing.
    const std::int16_t corrected = Corrected(corr_[index], value);
    if (corrected == jsAbs_[index]) return;
    jsAbs_[index] = corrected;
    Deliver(js_, JsEvent(JS_EVENT_AXIS, static_cast<std::uint8_t>(index), corrected));
}

void GameNodes::Press(std::size_t button, bool down) {
    const std::lock_guard lock(mutex_);
    const std::vector<int> buttons = ButtonCodes(options_.buttons);
    // Pressing a held button or releasing a free one is ignored, so readers see changes and no
    // repeats; count gives 1 or 0, which is compared with the wanted state.
    if (button >= buttons.size() || gone_ || keysDown_.count(buttons[button]) == (down ? 1u : 0u)) return;
    if (down) {
        keysDown_.insert(buttons[button]);
    } else {
        keysDown_.erase(buttons[button]);
    }
    timeval now{};
    ::gettimeofday(&now, nullptr);
    const input_event key{.time = now, .type = EV_KEY, .code = static_cast<__u16>(buttons[button]), .value = down};
    const input_event report{.time = now, .type = EV_SYN, .code = SYN_REPORT, .value = 0};
    Deliver(event_, Bytes(key) + Bytes(report));
    Deliver(js_, JsEvent(JS_EVENT_BUTTON, static_cast<std::uint8_t>(button), down ? 1 : 0));
}

// The last js value is recomputed without sending an event. The next Move compares against it, so
// readers hear of the new correction when an axis moves to another corrected value.
void GameNodes::SetCorrection(std::size_t jsAxis, const core::JsCorrection& correction) {
    const std::lock_guard lock(mutex_);
    if (jsAxis >= corr_.size()) return;
    corr_[jsAxis] = {.coef = correction.coef, .prec = correction.prec, .type = correction.type};
    jsAbs_[jsAxis] = Corrected(corr_[jsAxis], abs_[options_.absCodes[jsAxis]].value);
}

// Returns a copy taken under the lock, since a client's EVIOCSABS may replace the entry on
// umockdev's thread. An unknown code gives a default AbsInfo.
core::AbsInfo GameNodes::Abs(int absCode) const {
    const std::lock_guard lock(mutex_);
    const auto axis = abs_.find(absCode);
    return axis == abs_.end() ? core::AbsInfo{} : axis->second;
}

core::JsCorrection GameNodes::Correction(std::size_t jsAxis) const {
    const std::lock_guard lock(mutex_);
    core::JsCorrection c;
    if (jsAxis >= corr_.size()) return c;
    c.coef = corr_[jsAxis].coef;
    c.prec = corr_[jsAxis].prec;
    c.type = corr_[jsAxis].type;
    return c;
}

// The flag is set before signalling, because Signal looks at it to wake readers whose queues are
// empty. Nothing clears it again.
void GameNodes::Unplug() {
    const std::lock_guard lock(mutex_);
    gone_ = true;
    Signal(event_);
    Signal(js_);
}

void GameNodes::Opened(bool js, UMockdevIoctlClient* client) {
    const std::lock_guard lock(mutex_);
    Node& node = js ? js_ : event_;
    // Assigning, not appending, gives a client address that is used again a fresh queue. An event
    // reader starts empty; a js reader starts with the burst.
    node.pending[client] = js ? JsInitBurst() : std::string();
    Signal(node);
}

void GameNodes::Closed(bool js, UMockdevIoctlClient* client) {
    const std::lock_guard lock(mutex_);
    Node& node = js ? js_ : event_;
    // The closed client may have been the last one with unread bytes, so readability is worked out
    // again after its queue is gone.
    node.pending.erase(client);
    Signal(node);
}

// Whole events only, as many as the buffer holds; EAGAIN with none pending, ENODEV once unplugged.
bool GameNodes::Read(bool js, UMockdevIoctlClient* client) {
    UMockdevIoctlData* buffer = umockdev_ioctl_client_get_arg(client);
    // The length of the request's buffer is the count that the program passed to read.
    const std::size_t size = Retrieved(buffer).size();
    const std::size_t eventSize = js ? sizeof(js_event) : sizeof(input_event);
    const std::lock_guard lock(mutex_);
    Node& node = js ? js_ : event_;
    // Checked before the queue, so events still unread at the unplug are not handed out.
    if (gone_) {
        Fail(client, ENODEV);
        return true;
    }
    std::string& queue = node.pending[client];
    // The division rounds down to whole events: js_event is 8 bytes, so a buffer of 20 takes 16,
    // two events. Queues grow and shrink by whole events, so the minimum never splits one.
    const std::size_t given = std::min(queue.size(), size / eventSize * eventSize);
    if (given == 0) {
        // A buffer too small for a single event is the caller's mistake and gets EINVAL even when
        // events are waiting.
        Fail(client, size < eventSize ? EINVAL : EAGAIN);
        return true;
    }
    umockdev_ioctl_data_update(buffer, 0, reinterpret_cast<guint8*>(queue.data()), static_cast<gint>(given));
    queue.erase(0, given);
    // Readability is updated before the read completes, so a program that polls straight
    // afterwards does not see a stale byte.
    Signal(node);
    umockdev_ioctl_client_complete(client, static_cast<glong>(given), 0);
    return true;
}

// Takes the lock for both ioctl handlers, which therefore must not lock again.
bool GameNodes::Ioctl(bool js, UMockdevIoctlClient* client) {
    const std::lock_guard lock(mutex_);
    if (gone_) {
        Fail(client, ENODEV);
        return true;
    }
    return js ? JsIoctl(client) : EventIoctl(client);
}

bool GameNodes::EventIoctl(UMockdevIoctlClient* client) {
    const gulong request = umockdev_ioctl_client_get_request(client);
    // Requests are matched by number and not by full value, because the name and bitmap ioctls
    // encode the caller's buffer length in the request.
    const std::size_t size = _IOC_SIZE(request), nr = _IOC_NR(request);
    if (_IOC_TYPE(request) != 'E') {
        Fail(client, EINVAL);
        return true;
    }
    std::vector<int> keys;
    for (const int code : keysDown_) keys.push_back(code);
    if (nr == _IOC_NR(EVIOCGVERSION)) {
        Answer(client, Bytes(EV_VERSION), size, 0);
    } else if (nr == _IOC_NR(EVIOCGID)) {
        const input_id id{.bustype = BUS_USB, .vendor = kVendor, .product = kProduct, .version = kVersion};
        Answer(client, Bytes(id), size, 0);
    } else if (nr == _IOC_NR(EVIOCGNAME(0))) {
        AnswerLength(client, options_.name + '\0', size);
    } else if (nr == _IOC_NR(EVIOCGPHYS(0)) || nr == _IOC_NR(EVIOCGUNIQ(0))) {
        // The device has no physical path and no unique id, which is an error here and not an
        // empty string.
        Fail(client, ENOENT);
    } else if (nr == _IOC_NR(EVIOCGPROP(0))) {
        AnswerLength(client, Bitmap({}, INPUT_PROP_MAX), size);
    } else if (nr == _IOC_NR(EVIOCGKEY(0))) {
        AnswerLength(client, Bitmap(keys, KEY_MAX), size);
    } else if (nr == _IOC_NR(EVIOCGLED(0)) || nr == _IOC_NR(EVIOCGSW(0)) || nr == _IOC_NR(EVIOCGSND(0))) {
        AnswerLength(client, Bitmap({}, 0x0f), size);
    } else if (nr >= _IOC_NR(EVIOCGBIT(0, 0)) && nr < _IOC_NR(EVIOCGBIT(EV_MAX + 1, 0))) {
        const std::size_t type = nr - _IOC_NR(EVIOCGBIT(0, 0));
        static const int kMaxCode[EV_CNT] = {EV_MAX, KEY_MAX, REL_MAX, ABS_MAX, MSC_MAX, 0,      0, 0,
                                             0,      0,       0,       0,       0,       0,      0, 0,
                                             0,      LED_MAX, SND_MAX, 0,       REP_MAX, FF_MAX, 0, SW_MAX};
        // Type 0 asks which event types exist; the other types ask which codes exist within that
        // type.
        if (type == 0) {
            AnswerLength(client, Bitmap({EV_SYN, EV_KEY, EV_ABS}, EV_MAX), size);
        } else if (type == EV_KEY) {
            AnswerLength(client, Bitmap(ButtonCodes(options_.buttons), KEY_MAX), size);
        } else if (type == EV_ABS) {
            AnswerLength(client, Bitmap(options_.absCodes, ABS_MAX), size);
        } else if (type < EV_CNT && kMaxCode[type] > 0) {
            AnswerLength(client, Bitmap({}, kMaxCode[type]), size);
        } else {
            Fail(client, EINVAL);
        }
    } else if (nr >= _IOC_NR(EVIOCGABS(0)) && nr < _IOC_NR(EVIOCGABS(0)) + kAbsCount &&
               _IOC_DIR(request) == _IOC_READ) {
        // The axis is encoded in the request number, so EVIOCGABS(2) is the base plus 2. An axis
        // the device lacks gets a default absinfo and not an error.
        const int code = static_cast<int>(nr - _IOC_NR(EVIOCGABS(0)));
        const auto axis = abs_.find(code);
        const core::AbsInfo a = axis == abs_.end() ? core::AbsInfo{} : axis->second;
        const input_absinfo info{.value = a.value,
                                 .minimum = a.minimum,
                                 .maximum = a.maximum,
                                 .fuzz = a.fuzz,
                                 .flat = a.flat,
                                 .resolution = a.resolution};
        Answer(client, Bytes(info), size, options_.oddAbsAnswer ? static_cast<long>(sizeof info) : 0);
    } else if (nr >= _IOC_NR(EVIOCSABS(0)) && nr < _IOC_NR(EVIOCSABS(0)) + kAbsCount &&
               _IOC_DIR(request) == _IOC_WRITE) {
        // evdev_handle_set_abs: the whole absinfo, for every reader; resolution kept only when given.
        const int code = static_cast<int>(nr - _IOC_NR(EVIOCSABS(0)));
        // Takes no more than the struct holds, so a larger request is read just up to its known
        // fields.
        const Held buffer = Buffer(client, std::min(size, sizeof(input_absinfo)));
        if (!buffer) {
            Fail(client, EFAULT);
            return true;
        }
        input_absinfo info{};
        const std::string given = Retrieved(buffer.get());
        std::memcpy(&info, given.data(), std::min(given.size(), sizeof info));
        if (size < sizeof info) info.resolution = 0;
        // The value is replaced along with the rest, so a program that wants to change just fuzz
        // and flat has to send back what it read. The js correction stays as it was, because it is
        // not derived again from the absinfo.
        abs_[code] = {.value = info.value,
                      .minimum = info.minimum,
                      .maximum = info.maximum,
                      .fuzz = info.fuzz,
                      .flat = info.flat,
                      .resolution = info.resolution};
        umockdev_ioctl_client_complete(client, 0, 0);
    } else if (nr == _IOC_NR(EVIOCGRAB)) {
        // A grab is accepted without effect: other readers go on receiving events.
        umockdev_ioctl_client_complete(client, 0, 0);
    } else {
        Fail(client, EINVAL);
    }
    return true;
}

bool GameNodes::JsIoctl(UMockdevIoctlClient* client) {
    const gulong request = umockdev_ioctl_client_get_request(client);
    const std::size_t size = _IOC_SIZE(request), nr = _IOC_NR(request);
    if (_IOC_TYPE(request) != 'j') {
        Fail(client, EINVAL);  // SDL's classic mode tries the evdev ioctls first
        return true;
    }
    const std::size_t axes = corr_.size();
    const std::vector<int> buttons = ButtonCodes(options_.buttons);
    if (nr == _IOC_NR(JSIOCGVERSION)) {
        Answer(client, Bytes(static_cast<__u32>(JS_VERSION)), size, 0);
    } else if (nr == _IOC_NR(JSIOCGAXES)) {
        // The counts are single bytes, and programs use them to size their reads of the maps and
        // corrections.
        Answer(client, Bytes(static_cast<__u8>(axes)), size, 0);
    } else if (nr == _IOC_NR(JSIOCGBUTTONS)) {
        Answer(client, Bytes(static_cast<__u8>(buttons.size())), size, 0);
    } else if (nr == _IOC_NR(JSIOCGNAME(0))) {
        AnswerLength(client, options_.name + '\0', size);
    } else if (nr == _IOC_NR(JSIOCGAXMAP)) {
        // Slot i holds the ABS code of js axis i; the slots past the last axis stay 0, so a reader
        // must stop at the axis count.
        std::string map(kAbsCount, '\0');
        for (std::size_t i = 0; i < axes; ++i) map[i] = static_cast<char>(options_.absCodes[i]);
        AnswerLength(client, map, size);
    } else if (nr == _IOC_NR(JSIOCGBTNMAP)) {
        std::vector<__u16> map(kButtonMapLength, 0);
        for (std::size_t i = 0; i < buttons.size(); ++i) map[i] = static_cast<__u16>(buttons[i]);
        AnswerLength(client, std::string(reinterpret_cast<const char*>(map.data()), map.size() * sizeof(__u16)), size);
    } else if (nr == _IOC_NR(JSIOCGCORR)) {
        std::string all;
        for (const Corr& c : corr_) {
            js_corr k{};
            std::copy(c.coef.begin(), c.coef.end(), k.coef);
            k.prec = c.prec;
            k.type = c.type;
            all += Bytes(k);
        }
        // Passes the full length as the limit, since the request encodes a single js_corr of 36
        // bytes; with five axes 180 bytes are written, and the caller needs room for them.
        Answer(client, all, all.size(), 0);
    } else if (nr == _IOC_NR(JSIOCSCORR)) {
        // joydev_ioctl_common: nabs corrections, then every axis's value again through the new one.
        const Held buffer = Buffer(client, axes * sizeof(js_corr));
        if (!buffer) {
            Fail(client, EFAULT);
            return true;
        }
        const std::string given = Retrieved(buffer.get());
        // The buffer was resolved for exactly this many entries, so each offset lies within it.
        for (std::size_t i = 0; i < axes; ++i) {
            js_corr k{};
            std::memcpy(&k, given.data() + i * sizeof k, sizeof k);
            std::copy(std::begin(k.coef), std::end(k.coef), corr_[i].coef.begin());
            corr_[i].prec = k.prec;
            corr_[i].type = k.type;
            // As in SetCorrection, the new value is stored without an event for it.
            jsAbs_[i] = Corrected(corr_[i], abs_[options_.absCodes[i]].value);
        }
        umockdev_ioctl_client_complete(client, 0, 0);
    } else {
        Fail(client, EINVAL);
    }
    return true;
}
