/*
 * Measures reads against the wire lengths of a layout's input reports.
 */
#include "core/input_report_check.h"

#include <algorithm>

namespace core {

bool IsWholeInputReport(const ReportLayout& layout, std::span<const std::uint8_t> read) {
    if (read.empty()) return false;
    // Unnumbered reports are looked up under ID 0, because their first byte is already data.
    const Report* report = layout.Find(ReportKind::Input, layout.Numbered() ? read.front() : 0);
    return report && report->WireLength() == read.size();
}

std::size_t InputReadSize(const ReportLayout& layout) {
    std::size_t longest = 0;
    for (const auto& report : layout.reports) {
        if (report.kind == ReportKind::Input) longest = std::max(longest, report.WireLength());
    }
    // With a longest report of 8 bytes this gives 9.
    return longest + 1;
}

}  // namespace core
