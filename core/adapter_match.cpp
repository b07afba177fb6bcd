#include "core/adapter_match.h"

namespace core {

bool IsAdapterIdentity(std::uint16_t vendorId, std::uint16_t productId) {
    return vendorId == kAdapterVendorId && productId == kAdapterProductId;
}

bool MatchDevice(HidDevice& device) {
    if (!IsAdapterIdentity(device.VendorId(), device.ProductId())) return false;
    return device.Capabilities().outputReportLength == kAdapterOutputReportLength;
}

}  // namespace core
