#pragma once

#include <umockdev.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "tests/linux/packet_node.h"

// One fake sysfs and /dev holding at most one adapter at a time, as umockdev's preload library shows them
// to this process's children.
class DemoTestbed {
public:
    DemoTestbed();
    DemoTestbed(const DemoTestbed&) = delete;
    DemoTestbed& operator=(const DemoTestbed&) = delete;
    ~DemoTestbed();

    // Plugs the adapter in as a new hidraw node, as a real re-plug does; returns this side's end of the
    // node, one report per packet (what the program writes arrives there; what is written there, the program
    // reads), or -1.
    int Plug();
    void Unplug();
    bool Plugged() const { return !hidrawSyspath_.empty(); }
    // The plugged node's reads so far, by the number of bytes each was given.
    std::map<std::size_t, std::uint64_t> AnsweredReads() { return node_->AnsweredReads(); }
    // Hands the plugged node's file in the testbed over: reads, writes and ioctls on it reach that file from now on,
    // and no longer this side's end. Returns the file's path.
    std::string HandOverNode();

private:
    UMockdevTestbed* testbed_;
    int nextNumber_ = 0;
    std::string hidrawSyspath_;
    std::unique_ptr<PacketNode> node_;
};
