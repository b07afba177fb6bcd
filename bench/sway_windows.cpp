/*
 * Follows sway's windows over two connections to its IPC socket. One is subscribed to window
 * events in the constructor and read by the two waits through NextEvent; the other carries
 * commands, so their replies never mix with events. Each wait drops the events that do not match,
 * and a later wait cannot see them again. The waits must therefore be made in the order in which
 * the events are expected.
 */
#include "bench/sway_windows.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace {

// sway's IPC: "i3-ipc", the payload's length and the message type (native byte order), then the payload.
constexpr char kMagic[] = {'i', '3', '-', 'i', 'p', 'c'};
constexpr std::uint32_t kRunCommand = 0;
constexpr std::uint32_t kSubscribe = 2;

int Connect() {
    const char* path = std::getenv("SWAYSOCK");
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Equal length is refused too, as strcpy also needs room for the closing null.
    if (!path || std::strlen(path) >= sizeof address.sun_path) throw std::runtime_error("no SWAYSOCK");
    std::strcpy(address.sun_path, path);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0 || ::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        if (socket >= 0) ::close(socket);
        throw std::runtime_error("cannot reach sway's IPC socket");
    }
    return socket;
}

// A stream socket may hand over a message in pieces, so this reads on until size bytes are in. End
// of stream and errors both give false; a size of 0 gives true without reading.
bool ReadAll(int socket, void* data, std::size_t size) {
    auto* bytes = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t got = ::read(socket, bytes, size);
        if (got <= 0) return false;
        bytes += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

void Send(int socket, std::uint32_t type, const std::string& payload) {
    // For the payload ["window"] the message is 6 bytes of magic, 8 of header and 10 of payload,
    // 24 in all. It goes out in one write, and a partial write counts as failure.
    std::string message(kMagic, sizeof kMagic);
    const std::uint32_t header[2] = {static_cast<std::uint32_t>(payload.size()), type};
    message.append(reinterpret_cast<const char*>(header), sizeof header);
    message += payload;
    if (::write(socket, message.data(), message.size()) != static_cast<ssize_t>(message.size())) {
        throw std::runtime_error("cannot write to sway's IPC socket");
    }
}

// One reply or event: its type and payload.
bool Receive(int socket, std::uint32_t& type, std::string& payload) {
    char magic[sizeof kMagic];
    std::uint32_t header[2];
    if (!ReadAll(socket, magic, sizeof magic) || !ReadAll(socket, header, sizeof header)) return false;
    // The payload is read to its exact length, so that the next Receive starts at a message's
    // magic.
    payload.resize(header[0]);
    type = header[1];
    return ReadAll(socket, payload.data(), payload.size());
}

// The number after `"key": ` at its first place from `from`, or 0.
std::int64_t Number(const std::string& json, const char* key, std::size_t from = 0) {
    // The opening quote is part of the search, which keeps "id" from matching inside "pid".
    const std::string field = std::string("\"") + key + "\": ";
    const std::size_t at = json.find(field, from);
    return at == std::string::npos ? 0 : std::strtoll(json.c_str() + at + field.size(), nullptr, 10);
}

}  // namespace

SwayWindows::SwayWindows() : events_(Connect()), commands_(Connect()) {
    Send(events_, kSubscribe, R"(["window"])");
    std::uint32_t type = 0;
    std::string reply;
    // The reply has to be taken off the socket here, or NextEvent would read it as the first
    // event.
    if (!Receive(events_, type, reply) || reply.find("true") == std::string::npos) {
        throw std::runtime_error("sway did not take the subscription");
    }
}

SwayWindows::~SwayWindows() {
    ::close(events_);
    ::close(commands_);
}

bool SwayWindows::NextEvent(Deadline deadline, Event& event) {
    // Worked out afresh from a fixed point in time on every call, so events that do not match
    // cannot stretch a wait. Less than a millisecond left rounds down to 0 and ends it.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd readable{events_, POLLIN, 0};
    if (left.count() <= 0 || ::poll(&readable, 1, static_cast<int>(left.count())) <= 0) return false;
    std::uint32_t type = 0;
    std::string payload;
    if (!Receive(events_, type, payload)) return false;
    // { "change": "new", "container": { "id": 5, ..., "pid": 1234, ... } }
    const std::size_t change = payload.find("\"change\": \"");
    if (change == std::string::npos) return true;
    const std::size_t start = change + std::strlen("\"change\": \"");
    event.change = payload.substr(start, payload.find('"', start) - start);
    // The search for id and pid starts here, so a number ahead of the container is not taken for
    // the window's.
    const std::size_t container = payload.find("\"container\": ");
    event.window = Number(payload, "id", container);
    event.pid = static_cast<pid_t>(Number(payload, "pid", container));
    return true;
}

SwayWindows::Window SwayWindows::WaitForMap(pid_t pid, Deadline deadline) {
    Event event;
    while (NextEvent(deadline, event)) {
        if (event.change == "new" && event.pid == pid) return event.window;
    }
    return 0;
}

bool SwayWindows::WaitForUnmap(Window window, Deadline deadline) {
    Event event;
    while (NextEvent(deadline, event)) {
        if (event.change == "close" && event.window == window) return true;
    }
    return false;
}

void SwayWindows::Close(Window window) {
    Send(commands_, kRunCommand, "[con_id=" + std::to_string(window) + "] kill");
    std::uint32_t type = 0;
    std::string reply;
    // Read so that the next Close does not find an old reply waiting. The content is not looked
    // at; WaitForUnmap tells whether the window went.
    Receive(commands_, type, reply);
}
