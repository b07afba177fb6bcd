#pragma once

#include <cstdint>
#include <vector>

#include "core/input_report_framer.h"
#include "linux/adapter_discovery.h"
#include "linux/unique_fd.h"

namespace tarvik {

// The adapter's node open for reading, without blocking, and the framing of what is read from it into whole
// input reports. Not movable: the framing refers to the adapter's layout held here.
class AdapterReader {
public:
    enum class Opened { Yes, PermissionDenied, Gone };

    explicit AdapterReader(Adapter adapter);
    AdapterReader(const AdapterReader&) = delete;
    AdapterReader& operator=(const AdapterReader&) = delete;

    Opened Result() const { return opened_; }
    int Error() const { return error_; }
    int Fd() const { return fd_.Get(); }
    const Adapter& Held() const { return adapter_; }

    struct Reading {
        std::vector<std::vector<std::uint8_t>> reports;
        bool gone = false;  // the node went away (unplugged)
        int error = 0;      // errno of a read that failed otherwise
    };
    // Reads all that is pending now; nothing when nothing is.
    Reading Read();

private:
    Adapter adapter_;
    core::InputReportFramer framer_;
    UniqueFd fd_;
    std::vector<std::uint8_t> buffer_;
    Opened opened_ = Opened::Gone;
    int error_ = 0;
};

}  // namespace tarvik
