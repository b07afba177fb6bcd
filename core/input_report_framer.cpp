/*
 * Collects bytes in pending_ and cuts them from the front into input reports. LengthOfBegun tells
 * both Feed where to cut and WantedBytes how much is still to read. The layout is held by
 * reference, so it must outlive the framer.
 */
#include "core/input_report_framer.h"

#include <algorithm>

namespace core {

InputReportFramer::InputReportFramer(const ReportLayout& layout) : layout_(layout) {
    for (const auto& report : layout.reports) {
        if (report.kind == ReportKind::Input) longest_ = std::max(longest_, report.WireLength());
    }
}

std::size_t InputReportFramer::LengthOfBegun() const {
    if (!layout_.Numbered()) return longest_;
    if (pending_.empty()) return 0;
    const Report* report = layout_.Find(ReportKind::Input, pending_.front());
    return report ? report->WireLength() : 0;
}

std::size_t InputReportFramer::WantedBytes() const {
    const std::size_t length = LengthOfBegun();
    // Feed leaves fewer bytes pending than the begun report needs, so the subtraction cannot wrap:
    // 3 of 8 pending asks for 5.
    return length == 0 ? longest_ : length - pending_.size();
}

std::vector<std::vector<std::uint8_t>> InputReportFramer::Feed(std::span<const std::uint8_t> bytes) {
    std::vector<std::vector<std::uint8_t>> reports;
    if (longest_ == 0) return reports;
    pending_.insert(pending_.end(), bytes.begin(), bytes.end());
    while (!pending_.empty()) {
        const std::size_t length = LengthOfBegun();
        if (length == 0) {
            // Dropping one byte at a time lets the next one be tried as an ID.
            pending_.erase(pending_.begin());
            continue;
        }
        if (pending_.size() < length) break;
        reports.emplace_back(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(length));
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(length));
    }
    return reports;
}

}  // namespace core
