#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarvik {

// The device's report descriptor: the `report_descriptor` attribute of its `hid` device in sysfs, readable
// without opening the node; where that attribute is missing, asked of the hidraw node itself.
std::optional<std::vector<std::uint8_t>> ReadReportDescriptor(const std::string& hidSyspath, const std::string& node);

}  // namespace tarvik
