#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "linux/adapter_discovery.h"
#include "linux/unique_fd.h"

namespace tarvik {

// The adapter's node open for reading, without blocking. Each read is one report, as hidraw hands them over;
// one that is not a whole input report of the adapter's layout is dropped and counted.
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
    // The input report the device holds now, asked of it: an open sees only the reports sent after it, and a device
    // whose idle rate is 0 sends none until a value changes. Empty where the device refuses the request (some stall
    // it) or answers with no whole input report.
    std::optional<std::vector<std::uint8_t>> AskCurrent();
    // Reads dropped since the open for not being one whole input report.
    std::size_t Dropped() const { return dropped_; }

private:
    Adapter adapter_;
    std::vector<std::uint8_t> buffer_;
    UniqueFd fd_;
    std::size_t dropped_ = 0;
    Opened opened_ = Opened::Gone;
    int error_ = 0;
};

}  // namespace tarvik
