/*
 * Plays a hidraw device for a program under test. What the test writes on its end of a socket pair
 * is moved by a pump thread into a queue, which the program's reads empty; the program's writes go
 * back over the same pair. umockdev reports opens, closes, reads, writes and ioctls as GObject
 * signals, and the callbacks pass them on to the node. The pump and the callbacks share the queue,
 * the counters and the unplugged flag under one mutex. The node is constructed first, then its
 * device is added to the testbed, then Added() is called.
 */
#include "packet_node.h"

#include <fcntl.h>
#include <linux/hidraw.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <termios.h>
#include <umockdev.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <stdexcept>

namespace {

constexpr std::size_t kQueueLength = 64;  // hidraw's queue per open
// A longer packet would lose its tail: a SOCK_SEQPACKET receive discards what does not fit the
// buffer.
constexpr std::size_t kLongestReport = 16384;

// The buffer's bytes as umockdev hands them over: a copy that is this side's to free.
std::string Retrieved(UMockdevIoctlData* buffer) {
    guint8* bytes = nullptr;
    gint size = 0;
    umockdev_ioctl_data_retrieve(buffer, &bytes, &size);
    std::string copy(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
    g_free(bytes);
    return copy;
}

// `node` is the `this` given to g_signal_connect. The handlers that return a value tell umockdev
// by TRUE that the request is answered here.
void OnOpened(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer node) {
    static_cast<PacketNode*>(node)->Opened(client);
}

void OnClosed(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer node) {
    static_cast<PacketNode*>(node)->Closed(client);
}

gboolean OnRead(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer node) {
    return static_cast<PacketNode*>(node)->Read(client);
}

gboolean OnWrite(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer node) {
    return static_cast<PacketNode*>(node)->Write(client);
}

gboolean OnIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer node) {
    return static_cast<PacketNode*>(node)->Ioctl(client);
}

}  // namespace

PacketNode::PacketNode(UMockdevTestbed* testbed, std::string devnode)
    : testbed_(testbed),
      devnode_(std::move(devnode)),
      handler_(static_cast<UMockdevIoctlBase*>(g_object_new(umockdev_ioctl_base_get_type(), nullptr))),
      stop_(::eventfd(0, EFD_CLOEXEC)) {
    int ends[2];
    // SOCK_SEQPACKET keeps packet borders, so two reports written back to back stay two reports. A
    // stream socket could join them.
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) {
        g_object_unref(handler_);
        throw std::runtime_error("no socket pair for the fake node");
    }
    testEnd_ = tarvik::UniqueFd(ends[0]);
    fakeEnd_ = tarvik::UniqueFd(ends[1]);

    g_signal_connect(handler_, "client-connected", G_CALLBACK(OnOpened), this);
    g_signal_connect(handler_, "client-vanished", G_CALLBACK(OnClosed), this);
    g_signal_connect(handler_, "handle-read", G_CALLBACK(OnRead), this);
    g_signal_connect(handler_, "handle-ioctl", G_CALLBACK(OnIoctl), this);
    g_signal_connect(handler_, "handle-write", G_CALLBACK(OnWrite), this);
    GError* error = nullptr;
    if (!umockdev_testbed_attach_ioctl(testbed_, devnode_.c_str(), handler_, &error)) {
        const std::string why = error ? error->message : "?";
        g_clear_error(&error);
        g_object_unref(handler_);
        throw std::runtime_error("cannot answer reads on " + devnode_ + ": " + why);
    }
    // Set only once the attach has worked, so that Release() has something to detach.
    attached_ = true;
    WaitForSocket();
    // Started last, since the pump uses the eventfd and the socket from its first round on.
    pump_ = std::thread(&PacketNode::Pump, this);
}

// The pump is stopped and joined before the members it uses are destroyed. Only then is the node
// detached and the handler let go.
PacketNode::~PacketNode() {
    // An eventfd takes an 8-byte integer. Any nonzero sum makes it readable, which wakes the
    // pump's poll().
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t woken = ::write(stop_.Get(), &one, sizeof one);
    pump_.join();
    Release();
    // The handler is reference counted and may outlive this object in other hands; without its
    // connections it can no longer call into a destroyed node.
    g_signal_handlers_disconnect_matched(handler_, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, this);

    g_object_unref(handler_);
}

// umockdev sets the node's socket up on its own thread; an open before that would pass this node by.
void PacketNode::WaitForSocket() const {
    gchar* root = umockdev_testbed_get_root_dir(testbed_);
    const std::string socket = std::string(root) + "/ioctl" + devnode_;
    g_free(root);
    // Up to 1000 tries of 1 ms, so the wait is bounded at a little over a second.
    for (int tries = 0; tries < 1000 && ::access(socket.c_str(), F_OK) != 0; ++tries) ::usleep(1000);
}

void PacketNode::Added() {
    const int master = umockdev_testbed_get_dev_fd(testbed_, devnode_.c_str());
    // The PTY only signals: raw, so that one byte makes its other end readable.
    tarvik::UniqueFd peer(master < 0 ? -1 : ::ioctl(master, TIOCGPTPEER, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    termios raw{};
    if (!peer || ::tcgetattr(peer.Get(), &raw) != 0) throw std::runtime_error("the fake node has no PTY to signal on");
    ::cfmakeraw(&raw);
    ::tcsetattr(peer.Get(), TCSANOW, &raw);
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    const std::lock_guard lock(mutex_);
    ptyMaster_ = master;
    ptyPeer_ = std::move(peer);
    // Reports may have come in since the constructor, when Signal() had no PTY and returned early.
    // This call makes up for them.
    Signal();
}

void PacketNode::Release() {
    // A test may release the node itself; the destructor's call then does nothing.
    if (!attached_) return;
    attached_ = false;
    umockdev_testbed_detach_ioctl(testbed_, devnode_.c_str(), nullptr);
}

std::map<std::size_t, std::uint64_t> PacketNode::AnsweredReads() {
    const std::lock_guard lock(mutex_);
    return answeredReads_;
}

void PacketNode::Unplug() {
    const std::lock_guard lock(mutex_);
    gone_ = true;
    Signal();  // a reader wakes to find the node gone
}

// Reports the test writes go to the node's queue.
void PacketNode::Pump() {
    std::string report(kLongestReport, '\0');
    for (;;) {
        pollfd fds[2] = {{stop_.Get(), POLLIN, 0}, {fakeEnd_.Get(), POLLIN, 0}};
        // After EINTR no revents are set, so the checks below lead to another round.
        if (::poll(fds, 2, -1) < 0 && errno != EINTR) return;
        // Looked at before the socket, so that waiting reports do not hold up the end.
        if (fds[0].revents) return;
        if (!(fds[1].revents & POLLIN)) continue;
        const ssize_t got = ::recv(fakeEnd_.Get(), report.data(), report.size(), MSG_DONTWAIT);
        if (got <= 0) continue;
        const std::lock_guard lock(mutex_);
        // Kept even when the queue is full, because HIDIOCGINPUT answers with the newest report.
        current_.assign(report.data(), static_cast<std::size_t>(got));
        if (queue_.size() < kQueueLength) queue_.push_back({sent_, current_});
        // Counts left-out reports too. Numbers start at 0: after three reports, numbered 0 to 2,
        // sent_ is 3, the number the next one gets.
        ++sent_;
        Signal();
    }
}

// Brings the PTY in line with the state: drained first, then given one byte if a report is pending
// or the node is gone. So there is at most one byte, however many reports wait. The drain ends
// because the peer does not block.
void PacketNode::Signal() {
    if (!ptyPeer_) return;  // not added yet: no open can be waiting
    char drained[64];
    while (::read(ptyPeer_.Get(), drained, sizeof drained) > 0) {
    }
    if (gone_ || !queue_.empty()) {
        [[maybe_unused]] const ssize_t signalled = ::write(ptyMaster_, "r", 1);
    }
}

void PacketNode::Opened(UMockdevIoctlClient* client) {
    const std::lock_guard lock(mutex_);
    // An open after three reports stores 3, so Read() passes over numbers 0 to 2.
    openedAt_[client] = sent_;
}

void PacketNode::Closed(UMockdevIoctlClient* client) {
    const std::lock_guard lock(mutex_);
    openedAt_.erase(client);
}

bool PacketNode::Read(UMockdevIoctlClient* client) {
    UMockdevIoctlData* buffer = umockdev_ioctl_client_get_arg(client);
    // The buffer is as long as the count the program asked to read.
    const std::size_t size = Retrieved(buffer).size();
    const std::lock_guard lock(mutex_);
    // Comes before the queue: reports still unread at the unplug are not handed out.
    if (gone_) {
        umockdev_ioctl_client_complete(client, -1, EIO);
        return true;
    }
    // Reports from before this open were never this open's to read.
    const auto opened = openedAt_.find(client);
    // An open that has not been recorded starts at 0 and sees all that is queued.
    const std::uint64_t first = opened == openedAt_.end() ? 0 : opened->second;
    while (!queue_.empty() && queue_.front().number < first) queue_.pop_front();
    if (queue_.empty()) {
        // Drained before the answer goes out. With the byte left there, the program's next poll()
        // would return at once with nothing to read.
        Signal();
        umockdev_ioctl_client_complete(client, -1, EAGAIN);
        return true;
    }
    std::string report = std::move(queue_.front().report);
    queue_.pop_front();
    Signal();
    // The whole entry has left the queue already, so a 4-byte read of an 11-byte report gets 4
    // bytes and the next read starts at the next report.
    const std::size_t given = std::min(report.size(), size);
    ++answeredReads_[given];
    umockdev_ioctl_data_update(buffer, 0, reinterpret_cast<guint8*>(report.data()), static_cast<gint>(given));
    umockdev_ioctl_client_complete(client, static_cast<glong>(given), 0);
    return true;
}

bool PacketNode::Write(UMockdevIoctlClient* client) {
    const std::string written = Retrieved(umockdev_ioctl_client_get_arg(client));
    bool gone;
    {
        // The lock covers the flag alone. send() can block while the test's end is full, and
        // holding the mutex through that would stall the pump and the reads.
        const std::lock_guard lock(mutex_);
        gone = gone_;
    }
    if (gone ||
        ::send(fakeEnd_.Get(), written.data(), written.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(written.size())) {
        umockdev_ioctl_client_complete(client, -1, gone ? ENODEV : EIO);
    } else {
        umockdev_ioctl_client_complete(client, static_cast<glong>(written.size()), 0);
    }
    return true;
}

// HIDIOCGINPUT: the buffer's first byte names the report; hidraw keeps it in front of the answer also where the
// device numbers no reports.
bool PacketNode::Ioctl(UMockdevIoctlClient* client) {
    const gulong request = umockdev_ioctl_client_get_request(client);
    // The request number also encodes the buffer's length, so HIDIOCGINPUT(12) and
    // HIDIOCGINPUT(64) differ. Type, number and direction are compared instead, and other requests
    // are left to umockdev.
    if (_IOC_TYPE(request) != 'H' || _IOC_NR(request) != _IOC_NR(HIDIOCGINPUT(0)) ||
        _IOC_DIR(request) != (_IOC_READ | _IOC_WRITE)) {
        return false;
    }
    const std::size_t size = _IOC_SIZE(request);
    GError* error = nullptr;
    // The ioctl's argument is a pointer in the program's memory; this fetches the `size` bytes it
    // points to.
    UMockdevIoctlData* buffer = umockdev_ioctl_data_resolve(umockdev_ioctl_client_get_arg(client), 0, size, &error);
    if (!buffer) {
        g_clear_error(&error);
        umockdev_ioctl_client_complete(client, -1, EFAULT);
        return true;
    }
    const std::string asked = Retrieved(buffer);
    const std::unique_ptr<UMockdevIoctlData, decltype(&umockdev_ioctl_data_unref)> held(buffer,
                                                                                        &umockdev_ioctl_data_unref);
    const std::lock_guard lock(mutex_);
    const bool numbered = !asked.empty() && asked[0] != 0;
    // A numbered report already starts with its ID. An unnumbered one gets a 0 in front, so 11
    // bytes sent make an answer of 12.
    std::string answer = numbered ? current_ : std::string(1, '\0') + current_;
    if (gone_) {
        umockdev_ioctl_client_complete(client, -1, ENODEV);
    } else if (asked.empty() || current_.empty() || (numbered && current_[0] != asked[0])) {
        umockdev_ioctl_client_complete(client, -1, EPIPE);
    } else {
        const std::size_t given = std::min(answer.size(), size);
        umockdev_ioctl_data_update(buffer, 0, reinterpret_cast<guint8*>(answer.data()), static_cast<gint>(given));
        umockdev_ioctl_client_complete(client, static_cast<glong>(given), 0);
    }
    return true;
}
