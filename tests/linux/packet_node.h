#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "linux/unique_fd.h"

typedef struct _UMockdevTestbed UMockdevTestbed;
typedef struct _UMockdevIoctlBase UMockdevIoctlBase;
typedef struct _UMockdevIoctlClient UMockdevIoctlClient;

// A testbed's hidraw node as the kernel hands it over. It models: one report per `read` (a read shorter
// than the report gets its start, the rest is lost); a queue that holds 64 reports and leaves out newer
// ones when full; a read with nothing pending fails with EAGAIN; after the unplug, reads fail with EIO and
// writes with ENODEV; an open sees only the reports sent after it; HIDIOCGINPUT answers with the report the
// device sent last, as a device answers GET_REPORT with what it holds, and stalls (EPIPE) before it has sent
// any. Each write the program makes arrives at the test's end as one packet.
// umockdev learns of an open only after the open has returned, so a report sent right then is lost where the
// kernel keeps it; the next one, or HIDIOCGINPUT, gives the state again. The node's one queue is shared by
// every open; each test has one reader.
//
// Reads and writes on the node are answered here through umockdev's preload; the node's PTY only tells
// poll() whether a report is pending. The node answers from before its device is added: adding a device announces it
// to udev's listeners, and an open that came before this node's socket would be the testbed's default one, which
// hands reads to the PTY and its signal byte.
class PacketNode {
public:
    // Before the device of `devnode` is added to the testbed.
    PacketNode(UMockdevTestbed* testbed, std::string devnode);
    PacketNode(const PacketNode&) = delete;
    PacketNode& operator=(const PacketNode&) = delete;
    ~PacketNode();

    // Once the device is added: its node's PTY is there to signal on.
    void Added();

    // The adapter's end: a SOCK_SEQPACKET socket. Each write is one report; each read, one written report.
    int TestFd() const { return testEnd_.Get(); }
    // How many reads were answered with a report, by the number of bytes each was given.
    std::map<std::size_t, std::uint64_t> AnsweredReads();
    // Reads and writes go to the node's own file again, e.g. when the test points it at /dev/full.
    void Release();
    void Unplug();

    // Called on umockdev's thread.
    void Opened(UMockdevIoctlClient* client);
    void Closed(UMockdevIoctlClient* client);
    bool Read(UMockdevIoctlClient* client);
    bool Write(UMockdevIoctlClient* client);
    bool Ioctl(UMockdevIoctlClient* client);

private:
    void WaitForSocket() const;
    void Pump();
    void Signal();  // holds the mutex

    UMockdevTestbed* testbed_;
    const std::string devnode_;
    UMockdevIoctlBase* handler_;
    bool attached_ = false;
    tarvik::UniqueFd testEnd_;
    tarvik::UniqueFd fakeEnd_;
    // Set under the mutex once the device is added.
    int ptyMaster_ = -1;
    tarvik::UniqueFd ptyPeer_;
    tarvik::UniqueFd stop_;  // an eventfd that ends the pump

    struct Queued {
        std::uint64_t number;  // of the reports the device has sent
        std::string report;
    };
    std::mutex mutex_;
    std::deque<Queued> queue_;
    std::uint64_t sent_ = 0;
    std::string current_;                                     // what the device sent last
    std::map<UMockdevIoctlClient*, std::uint64_t> openedAt_;  // the first report each open sees
    std::map<std::size_t, std::uint64_t> answeredReads_;      // by bytes given
    bool gone_ = false;
    std::thread pump_;
};
