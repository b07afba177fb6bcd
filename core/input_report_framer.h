#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/hid_report_descriptor.h"

namespace core {

// Cuts the bytes read from a device node into whole input reports by the lengths the descriptor gives. A
// hidraw node hands over one report per read; a stream may hand over several at once or part of one.
class InputReportFramer {
public:
    explicit InputReportFramer(const ReportLayout& layout);

    // How many bytes to ask for next: a whole report when none is begun, else the rest of the one begun.
    std::size_t WantedBytes() const;

    // Takes the bytes read; returns the reports completed, each led by its ID byte when reports are numbered.
    // A byte that is no known report ID is passed over, so the stream falls back into step.
    std::vector<std::vector<std::uint8_t>> Feed(std::span<const std::uint8_t> bytes);

private:
    std::size_t LengthOfBegun() const;  // 0 while the report begun is not known yet

    const ReportLayout& layout_;
    std::size_t longest_ = 0;
    std::vector<std::uint8_t> pending_;
};

}  // namespace core
