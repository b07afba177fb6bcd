#include "core/adapter_match.h"

namespace core {

bool MatchDevice(HidDevice& device) {
    if (device.VendorId() != kAdapterVendorId) return false;
    if (device.ProductId() != kAdapterProductId) return false;
    return device.Capabilities().outputReportLength == kAdapterOutputReportLength;
}

}  // namespace core
