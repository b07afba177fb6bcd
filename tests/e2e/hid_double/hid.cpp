// Stand-in for hid.dll: attributes and capabilities of the devices that C:\hidsim\devices.txt describes.
#include <windows.h>

extern "C" {
#include <hidsdi.h>
}

#include <cstdint>

#include "device_table.h"

using hid_double::DeviceForHandle;
using hid_double::LogCall;

namespace {

constexpr uint32_t kPreparsedMagic = 0x50505348;  // "HSPP"

// The block behind the opaque pointer that HidD_GetPreparsedData hands out. It holds its own copy
// of the report length, so HidP_GetCaps needs neither the device handle nor the table.
struct PreparsedData {
    uint32_t magic = kPreparsedMagic;
    uint16_t outputLength = 0;
};

// Gives null for a null pointer or a block without the magic; each caller turns that into its own
// error code.
PreparsedData* FromOpaque(PHIDP_PREPARSED_DATA opaque) {
    auto* data = reinterpret_cast<PreparsedData*>(opaque);
    return data != nullptr && data->magic == kPreparsedMagic ? data : nullptr;
}

}  // namespace

void NTAPI HidD_GetHidGuid(LPGUID hidGuid) {
    *hidGuid = hid_double::kHidInterfaceGuid;
}

BOOLEAN NTAPI HidD_GetAttributes(HANDLE device, PHIDD_ATTRIBUTES attributes) {
    const auto described = DeviceForHandle(device);
    // Logged before the checks below, so calls that fail appear in the log too.
    LogCall("attributes", described);
    if (!described) {
        // Set after LogCall, because the file calls made for the log can change the thread's last
        // error.
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (described->noAttributes) {
        SetLastError(ERROR_GEN_FAILURE);
        return FALSE;
    }
    attributes->Size = sizeof(HIDD_ATTRIBUTES);
    attributes->VendorID = described->vid;
    attributes->ProductID = described->pid;
    attributes->VersionNumber = 0x0100;
    return TRUE;
}

BOOLEAN NTAPI HidD_GetPreparsedData(HANDLE device, PHIDP_PREPARSED_DATA* preparsed) {
    const auto described = DeviceForHandle(device);
    LogCall("caps", described);
    if (!described) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (described->noCaps) {
        SetLastError(ERROR_GEN_FAILURE);
        return FALSE;
    }
    // The caller owns this block until it passes it to HidD_FreePreparsedData.
    auto* data = new PreparsedData;
    data->outputLength = described->outputLength;
    *preparsed = reinterpret_cast<PHIDP_PREPARSED_DATA>(data);
    return TRUE;
}

BOOLEAN NTAPI HidD_FreePreparsedData(PHIDP_PREPARSED_DATA preparsed) {
    PreparsedData* data = FromOpaque(preparsed);
    if (data == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    data->magic = 0;
    delete data;
    return TRUE;
}

NTSTATUS NTAPI HidP_GetCaps(PHIDP_PREPARSED_DATA preparsed, PHIDP_CAPS capabilities) {
    const PreparsedData* data = FromOpaque(preparsed);
    // The outcome is in the returned status alone; unlike the HidD functions, this one does not
    // set the last error.
    if (data == nullptr) return HIDP_STATUS_INVALID_PREPARSED_DATA;
    *capabilities = HIDP_CAPS{};
    // Each described device presents itself as a joystick. Only the output report length comes
    // from the table; the fields not set here stay zero.
    capabilities->UsagePage = HID_USAGE_PAGE_GENERIC;
    capabilities->Usage = HID_USAGE_GENERIC_JOYSTICK;
    capabilities->OutputReportByteLength = data->outputLength;
    return HIDP_STATUS_SUCCESS;
}
