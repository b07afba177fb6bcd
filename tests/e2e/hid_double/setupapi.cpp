// Stand-in for setupapi.dll: the HID device interfaces that C:\hidsim\devices.txt describes, in line order.
// user32 and gdi32 delay-load a few more SetupDi calls (display configuration, D3DKMT adapters); they find
// nothing here rather than fail to resolve.
#define _SETUPAPI_
#include <windows.h>
#include <setupapi.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "device_table.h"

using hid_double::kHidInterfaceGuid;

namespace {

constexpr uint32_t kSetMagic = 0x53445348;  // "HSDS"

// A copy of one table line's instance and path, taken when the set is made, so a later change to
// the table does not alter a set that already exists.
struct InterfaceEntry {
    // Entries with the same instance count as interfaces of one device.
    unsigned instance;
    std::wstring path;
};

// What an HDEVINFO points to here. The order of the entries matters, because an interface is
// identified by its position.
struct DeviceInfoSet {
    uint32_t magic = kSetMagic;
    std::vector<InterfaceEntry> interfaces;
};

DeviceInfoSet* FromHandle(HDEVINFO handle) {
    // ClassDevs reports failure as INVALID_HANDLE_VALUE, so that value is turned away along with
    // null before the pointer is followed.
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return nullptr;
    auto* set = static_cast<DeviceInfoSet*>(handle);
    return set->magic == kSetMagic ? set : nullptr;
}

// Lets a function set the last error and return FALSE in a single return statement.
BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

// Serves both the wide and the ANSI entry point. They do not pass on the enumerator string or the
// parent window, so neither has any effect on the result.
HDEVINFO ClassDevs(const GUID* classGuid, DWORD flags) {
    // A null class is accepted only together with DIGCF_ALLCLASSES. The GUID comparison below
    // relies on this: it follows classGuid only when that flag is absent.
    if (classGuid == nullptr && !(flags & DIGCF_ALLCLASSES)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    auto* set = new DeviceInfoSet;
    // A request for another class, or one without DIGCF_DEVICEINTERFACE, still gets a valid set.
    // It is merely empty, so enumerating it ends at once with ERROR_NO_MORE_ITEMS.
    const bool hidInterfaces = (flags & DIGCF_DEVICEINTERFACE) &&
                               ((flags & DIGCF_ALLCLASSES) || IsEqualGUID(*classGuid, kHidInterfaceGuid));
    if (hidInterfaces) {
        for (const auto& device : hid_double::ReadDeviceTable()) {
            set->interfaces.push_back({device.instance, device.path});
        }
    }
    SetLastError(ERROR_SUCCESS);
    return set;
}

// SP_DEVICE_INTERFACE_DATA.Reserved carries the interface's position in its set, plus one.
const InterfaceEntry* InterfaceOf(const DeviceInfoSet& set, const SP_DEVICE_INTERFACE_DATA* data) {
    if (data == nullptr || data->cbSize != sizeof(SP_DEVICE_INTERFACE_DATA)) return nullptr;
    // Zero means that no enumeration has filled the structure. In a set of three, the values 1 to
    // 3 are accepted and stand for positions 0 to 2.
    if (data->Reserved == 0 || data->Reserved > set.interfaces.size()) return nullptr;
    return &set.interfaces[data->Reserved - 1];
}

void FillDevInfo(SP_DEVINFO_DATA& info, unsigned instance) {
    info.ClassGuid = kHidInterfaceGuid;
    // SetupDiEnumDeviceInterfaces compares this number with its entries when a caller asks for the
    // interfaces of one device.
    info.DevInst = instance;
    info.Reserved = 0;
}

// One body for both character types: Detail fixes the structure's layout and convert produces the
// path in its characters. A caller can first pass a null detail and size 0, which fails with
// ERROR_INSUFFICIENT_BUFFER but stores the size needed, and then call again with a buffer that
// large.
template <typename Detail, typename Char>
BOOL InterfaceDetail(HDEVINFO handle, PSP_DEVICE_INTERFACE_DATA data, Detail* detail, DWORD detailSize,
                     PDWORD requiredSize, PSP_DEVINFO_DATA devInfo, std::basic_string<Char> (*convert)(const std::wstring&)) {
    const DeviceInfoSet* set = FromHandle(handle);
    if (set == nullptr) return Fail(ERROR_INVALID_HANDLE);
    const InterfaceEntry* entry = InterfaceOf(*set, data);
    if (entry == nullptr) return Fail(ERROR_INVALID_PARAMETER);
    if (devInfo != nullptr && devInfo->cbSize != sizeof(SP_DEVINFO_DATA)) return Fail(ERROR_INVALID_USER_BUFFER);
    if (detail == nullptr && detailSize != 0) return Fail(ERROR_INVALID_PARAMETER);
    // cbSize is the size of the fixed structure; the size of the whole buffer comes in detailSize.
    if (detail != nullptr && detail->cbSize != sizeof(Detail)) return Fail(ERROR_INVALID_USER_BUFFER);

    const std::basic_string<Char> path = convert(entry->path);
    // The bytes before DevicePath plus the path and its terminator. With DevicePath at offset 4, a
    // wide path of 10 characters needs 4 + 11 * 2 = 26 bytes.
    const DWORD needed = static_cast<DWORD>(offsetof(Detail, DevicePath) + (path.size() + 1) * sizeof(Char));
    // Stored before the buffer is judged, so that a call which only asks for the size gets it
    // although it fails. The device information is filled in at the same stage.
    if (requiredSize != nullptr) *requiredSize = needed;
    if (devInfo != nullptr) FillDevInfo(*devInfo, entry->instance);
    if (detail == nullptr || detailSize < needed) return Fail(ERROR_INSUFFICIENT_BUFFER);
    std::memcpy(detail->DevicePath, path.c_str(), (path.size() + 1) * sizeof(Char));
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

std::wstring AsWide(const std::wstring& path) {
    return path;
}

std::string AsAnsi(const std::wstring& path) {
    // The first call only measures, the second converts. The length is passed explicitly, so no
    // terminator is counted; the string supplies its own.
    const int length = WideCharToMultiByte(CP_ACP, 0, path.data(), static_cast<int>(path.size()), nullptr, 0, nullptr, nullptr);
    std::string ansi(length, '\0');
    WideCharToMultiByte(CP_ACP, 0, path.data(), static_cast<int>(path.size()), ansi.data(), length, nullptr, nullptr);
    return ansi;
}

}  // namespace

HDEVINFO WINAPI SetupDiGetClassDevsW(const GUID* classGuid, PCWSTR, HWND, DWORD flags) {
    return ClassDevs(classGuid, flags);
}

HDEVINFO WINAPI SetupDiGetClassDevsA(const GUID* classGuid, PCSTR, HWND, DWORD flags) {
    return ClassDevs(classGuid, flags);
}

HDEVINFO WINAPI SetupDiCreateDeviceInfoList(const GUID*, HWND) {
    // An empty set, released through SetupDiDestroyDeviceInfoList like those from ClassDevs.
    return new DeviceInfoSet;
}

WINBOOL WINAPI SetupDiDestroyDeviceInfoList(HDEVINFO handle) {
    DeviceInfoSet* set = FromHandle(handle);
    if (set == nullptr) return Fail(ERROR_INVALID_HANDLE);
    set->magic = 0;
    delete set;
    return TRUE;
}

WINBOOL WINAPI SetupDiEnumDeviceInterfaces(HDEVINFO handle, PSP_DEVINFO_DATA devInfo, const GUID* interfaceGuid,
                                           DWORD index, PSP_DEVICE_INTERFACE_DATA data) {
    const DeviceInfoSet* set = FromHandle(handle);
    if (set == nullptr) return Fail(ERROR_INVALID_HANDLE);
    if (interfaceGuid == nullptr || data == nullptr) return Fail(ERROR_INVALID_PARAMETER);
    if (data->cbSize != sizeof(SP_DEVICE_INTERFACE_DATA)) return Fail(ERROR_INVALID_USER_BUFFER);
    // Another class is treated as having no interfaces, not as a wrong argument.
    if (!IsEqualGUID(*interfaceGuid, kHidInterfaceGuid)) return Fail(ERROR_NO_MORE_ITEMS);
    DWORD seen = 0;
    for (std::size_t position = 0; position < set->interfaces.size(); ++position) {
        // With devInfo given, index counts that device's interfaces alone. For entries of
        // instances 1, 2, 1 and DevInst 1, index 1 passes over positions 0 and 1 and stops at
        // position 2, so Reserved becomes 3.
        if (devInfo != nullptr && devInfo->DevInst != set->interfaces[position].instance) continue;
        if (seen++ != index) continue;
        data->InterfaceClassGuid = kHidInterfaceGuid;
        data->Flags = SPINT_ACTIVE;
        data->Reserved = position + 1;
        SetLastError(ERROR_SUCCESS);
        return TRUE;
    }
    return Fail(ERROR_NO_MORE_ITEMS);
}

WINBOOL WINAPI SetupDiGetDeviceInterfaceDetailW(HDEVINFO handle, PSP_DEVICE_INTERFACE_DATA data,
                                                PSP_DEVICE_INTERFACE_DETAIL_DATA_W detail, DWORD detailSize,
                                                PDWORD requiredSize, PSP_DEVINFO_DATA devInfo) {
    return InterfaceDetail(handle, data, detail, detailSize, requiredSize, devInfo, AsWide);
}

WINBOOL WINAPI SetupDiGetDeviceInterfaceDetailA(HDEVINFO handle, PSP_DEVICE_INTERFACE_DATA data,
                                                PSP_DEVICE_INTERFACE_DETAIL_DATA_A detail, DWORD detailSize,
                                                PDWORD requiredSize, PSP_DEVINFO_DATA devInfo) {
    return InterfaceDetail(handle, data, detail, detailSize, requiredSize, devInfo, AsAnsi);
}

WINBOOL WINAPI SetupDiEnumDeviceInfo(HDEVINFO handle, DWORD index, PSP_DEVINFO_DATA devInfo) {
    const DeviceInfoSet* set = FromHandle(handle);
    if (set == nullptr) return Fail(ERROR_INVALID_HANDLE);
    if (devInfo == nullptr) return Fail(ERROR_INVALID_PARAMETER);
    if (devInfo->cbSize != sizeof(SP_DEVINFO_DATA)) return Fail(ERROR_INVALID_USER_BUFFER);
    // Devices are the distinct instances in order of first appearance. Entries of instances 1, 1,
    // 2 make two devices: index 1 gives instance 2, and index 2 ends the enumeration.
    std::vector<unsigned> instances;
    for (const auto& entry : set->interfaces) {
        bool known = false;
        for (unsigned instance : instances) known = known || instance == entry.instance;
        if (!known) instances.push_back(entry.instance);
    }
    if (index >= instances.size()) return Fail(ERROR_NO_MORE_ITEMS);
    FillDevInfo(*devInfo, instances[index]);
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

WINBOOL WINAPI SetupDiGetDevicePropertyW(HDEVINFO, PSP_DEVINFO_DATA, const DEVPROPKEY*, DEVPROPTYPE*, PBYTE, DWORD,
                                         PDWORD, DWORD) {
    // The arguments are not looked at, so the answer is the same for an invalid set.
    return Fail(ERROR_NOT_FOUND);
}

WINBOOL WINAPI SetupDiOpenDeviceInfoW(HDEVINFO, PCWSTR, HWND, DWORD, PSP_DEVINFO_DATA) {
    // No device is added by name, so a set keeps the entries it was made with.
    return Fail(ERROR_NO_SUCH_DEVINST);
}
