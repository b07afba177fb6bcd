/*
 * Tells the adapter from other devices by its identifiers and the shape of its output report.
 * MatchDevice judges a device object, CheckAdapterLayout a parsed descriptor, where it also gives
 * the reason for a refusal.
 */
#include "core/adapter_match.h"

namespace core {

bool IsAdapterIdentity(std::uint16_t vendorId, std::uint16_t productId) {
    return vendorId == kAdapterVendorId && productId == kAdapterProductId;
}

bool MatchDevice(HidDevice& device) {
    if (!IsAdapterIdentity(device.VendorId(), device.ProductId())) return false;
    return device.Capabilities().outputReportLength == kAdapterOutputReportLength;
}

LayoutRefusal CheckAdapterLayout(const ReportLayout& layout) {
    const std::uint16_t outputLength = layout.ReportLength(ReportKind::Output);
    // Length is judged first: a report both numbered and of the wrong length is refused as
    // OutputLength.
    if (outputLength != kAdapterOutputReportLength) {
        return {.why = LayoutRefusal::Why::OutputLength, .outputLength = outputLength, .outputId = 0};
    }
    for (const auto& report : layout.reports) {
        if (report.kind == ReportKind::Output && report.id != 0) {
            return {.why = LayoutRefusal::Why::NumberedOutput, .outputLength = outputLength, .outputId = report.id};
        }
    }
    return {.why = LayoutRefusal::Why::None, .outputLength = outputLength, .outputId = 0};
}

}  // namespace core
