#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tarvik {

enum class WriteResult { Written, PermissionDenied, OpenFailed, WriteFailed, ShortWrite };

struct WriteOutcome {
    WriteResult result;
    int error = 0;  // errno of the failed call
    std::size_t written = 0;
};

// Opens the node for writing and hands the bytes to the driver as one output report.
WriteOutcome WriteReport(const std::string& node, std::span<const std::uint8_t> report);

}  // namespace tarvik
