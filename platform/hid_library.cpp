/*
 * Loads the HID and setup libraries at run time, lists the HID interfaces that are present and
 * opens one of them as a connection. The constructor stores the function tables only when
 * everything has resolved; without them EnumeratePresent returns an empty list and Open returns
 * null. An opened connection refers to the function table held by the HidLibrary, so the library
 * object must outlive its connections.
 */
#include "platform/hid_library.h"

#include <setupapi.h>

#include <optional>
#include <type_traits>
#include <utility>

// mingw's HID headers lack C linkage guards.
extern "C" {
#include <hidsdi.h>
}

// DeviceConnection::Write passes the address of its unsigned long count straight to WriteFile,
// which expects a DWORD.
static_assert(std::is_same_v<DWORD, unsigned long>, "the device list counts bytes in DWORDs");
// 32 words of 2 bytes make 64. HidP_GetCaps fills a record that the caller provides, so a
// declaration of another size would put fields in the wrong place.
static_assert(sizeof(HIDP_CAPS) == 64, "the HID parser's capability record is 32 words");

namespace platform {

// The types are taken from the headers' declarations without linking to the functions. Each field
// must carry the exact export name, because RESOLVE looks up the address by it.
struct HidFunctions {
    decltype(&::HidD_GetHidGuid) HidD_GetHidGuid = nullptr;
    decltype(&::HidD_GetAttributes) HidD_GetAttributes = nullptr;
    decltype(&::HidD_GetPreparsedData) HidD_GetPreparsedData = nullptr;
    decltype(&::HidD_FreePreparsedData) HidD_FreePreparsedData = nullptr;
    decltype(&::HidP_GetCaps) HidP_GetCaps = nullptr;
};

struct SetupApiFunctions {
    decltype(&::SetupDiGetClassDevsW) SetupDiGetClassDevsW = nullptr;
    decltype(&::SetupDiEnumDeviceInterfaces) SetupDiEnumDeviceInterfaces = nullptr;
    decltype(&::SetupDiGetDeviceInterfaceDetailW) SetupDiGetDeviceInterfaceDetailW = nullptr;
    decltype(&::SetupDiDestroyDeviceInfoList) SetupDiDestroyDeviceInfoList = nullptr;
};

struct HidLibrary::Functions {
    HidFunctions hid;
    SetupApiFunctions setupApi;
};

namespace {

UniqueModule LoadSystemLibrary(const wchar_t* name) {
    // By full path, never by search: a DLL planted in the program's folder or the current directory would be
    // found first. LOAD_LIBRARY_SEARCH_SYSTEM32 would say the same, but a Windows 7 without KB2533623
    // refuses that flag.
    std::wstring path(MAX_PATH, L'\0');
    const UINT length = GetSystemDirectoryW(path.data(), static_cast<UINT>(path.size()));
    // On success the length excludes the terminator; if the buffer is too small it is the size
    // needed, hence the test against the buffer size. For C:\Windows\system32 it is 19, and the
    // path is cut to 19 characters before the separator and name are added.
    if (length == 0 || length >= path.size()) {
        return UniqueModule(nullptr);
    }
    path.resize(length);
    path += L'\\';
    path += name;
    // With a full path, this flag makes the search for the library's own dependencies start in
    // that library's folder instead of the program's.
    return UniqueModule(LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
}

template <class Function>
bool Resolve(HMODULE module, const char* name, Function*& function) {
    function = reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    return function != nullptr;
}

// One token supplies both the export name and the table field, so an address cannot end up in the
// field of another function.
#define RESOLVE(module, table, name) Resolve(module, #name, (table).name)

bool ResolveAll(HMODULE module, HidFunctions& hid) {
    return RESOLVE(module, hid, HidD_GetHidGuid) && RESOLVE(module, hid, HidD_GetAttributes) &&
           RESOLVE(module, hid, HidD_GetPreparsedData) && RESOLVE(module, hid, HidD_FreePreparsedData) &&
           RESOLVE(module, hid, HidP_GetCaps);
}

bool ResolveAll(HMODULE module, SetupApiFunctions& setupApi) {
    return RESOLVE(module, setupApi, SetupDiGetClassDevsW) && RESOLVE(module, setupApi, SetupDiEnumDeviceInterfaces) &&
           RESOLVE(module, setupApi, SetupDiGetDeviceInterfaceDetailW) &&
           RESOLVE(module, setupApi, SetupDiDestroyDeviceInfoList);
}

#undef RESOLVE

// Owners whose release function is itself loaded at run time.
class UniqueDevInfo {
public:
    UniqueDevInfo(const SetupApiFunctions& setupApi, HDEVINFO set) : setupApi_(setupApi), set_(set) {}
    UniqueDevInfo(const UniqueDevInfo&) = delete;
    UniqueDevInfo& operator=(const UniqueDevInfo&) = delete;
    ~UniqueDevInfo() {
        if (*this) setupApi_.SetupDiDestroyDeviceInfoList(set_);
    }

    HDEVINFO Get() const { return set_; }
    // SetupDiGetClassDevsW reports failure with INVALID_HANDLE_VALUE, not null, so a null test
    // would take a failed call for a set.
    explicit operator bool() const { return set_ != INVALID_HANDLE_VALUE; }

private:
    const SetupApiFunctions& setupApi_;
    const HDEVINFO set_;
};

class UniquePreparsedData {
public:
    explicit UniquePreparsedData(const HidFunctions& hid) : hid_(hid) {}
    UniquePreparsedData(const UniquePreparsedData&) = delete;
    UniquePreparsedData& operator=(const UniquePreparsedData&) = delete;
    ~UniquePreparsedData() {
        if (data_) hid_.HidD_FreePreparsedData(data_);
    }

    PHIDP_PREPARSED_DATA Get() const { return data_; }
    // Lets the API write the pointer directly into this owner. Call it only while the owner is
    // empty, as a pointer already held would be overwritten without being freed.
    PHIDP_PREPARSED_DATA* Receive() { return &data_; }

private:
    const HidFunctions& hid_;
    PHIDP_PREPARSED_DATA data_ = nullptr;
};

class DeviceConnection final : public core::HidConnection {
public:
    DeviceConnection(const HidFunctions& hid, UniqueHandle handle) : hid_(hid), handle_(std::move(handle)) {}

    std::optional<core::HidAttributes> ReadAttributes() override {
        HIDD_ATTRIBUTES attributes{};
        // The size has to be filled in before the call, since the API uses it to recognise the
        // structure.
        attributes.Size = sizeof(attributes);
        if (!hid_.HidD_GetAttributes(handle_.Get(), &attributes)) return std::nullopt;
        return core::HidAttributes{attributes.VendorID, attributes.ProductID};
    }

    std::optional<core::HidCapabilities> ReadCapabilities() override {
        UniquePreparsedData data(hid_);
        if (!hid_.HidD_GetPreparsedData(handle_.Get(), data.Receive())) return std::nullopt;
        HIDP_CAPS caps{};
        if (hid_.HidP_GetCaps(data.Get(), &caps) != HIDP_STATUS_SUCCESS) return std::nullopt;
        // This length includes the leading report ID byte: a report with 64 bytes of data gives
        // 65.
        return core::HidCapabilities{caps.OutputReportByteLength};
    }

    bool Write(const void* data, unsigned long size, unsigned long& written) override {
        written = 0;
        // Open creates the handle without overlapped mode, so the call returns only when the write
        // has finished or failed, and the count is final by then.
        return WriteFile(handle_.Get(), data, size, &written, nullptr) != FALSE;
    }

private:
    const HidFunctions& hid_;
    UniqueHandle handle_;
};

std::optional<core::PresentHidDevice> ReadInterface(const SetupApiFunctions& setupApi, HDEVINFO set,
                                                    SP_DEVICE_INTERFACE_DATA& deviceInterface) {
    // The first call has no buffer and is expected to fail; it serves only to fetch the size
    // needed, so its result is ignored and the size is checked instead. The buffer is then rounded
    // up to whole DWORDs: 190 bytes give (190 + 3) / 4 = 48 elements, or 192 bytes.
    DWORD required = 0;
    setupApi.SetupDiGetDeviceInterfaceDetailW(set, &deviceInterface, nullptr, 0, &required, nullptr);
    if (required < sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W)) return std::nullopt;
    // DWORD elements keep the detail record aligned.
    std::vector<DWORD> buffer((required + sizeof(DWORD) - 1) / sizeof(DWORD));
    auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W*>(buffer.data());
    // This is the size of the fixed structure, not of the buffer with the path; the buffer's size
    // goes in as a separate argument.
    detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W);
    SP_DEVINFO_DATA node{};
    node.cbSize = sizeof(node);
    if (!setupApi.SetupDiGetDeviceInterfaceDetailW(set, &deviceInterface, detail, required, nullptr, &node)) {
        return std::nullopt;
    }
    return core::PresentHidDevice{static_cast<core::DeviceInstance>(node.DevInst), detail->DevicePath};
}

}  // namespace

HidLibrary::HidLibrary() {
    UniqueModule hid = LoadSystemLibrary(L"hid.dll");
    UniqueModule setupApi = LoadSystemLibrary(L"setupapi.dll");
    if (!hid || !setupApi) return;
    auto functions = std::make_unique<Functions>();
    // The members are assigned only after this last check, so Available() cannot report a partly
    // filled table. On an early return the local owners let go of what was loaded.
    if (!ResolveAll(hid.Get(), functions->hid) || !ResolveAll(setupApi.Get(), functions->setupApi)) return;
    hid_ = std::move(hid);
    setupApi_ = std::move(setupApi);
    functions_ = std::move(functions);
}

HidLibrary::~HidLibrary() = default;

std::vector<core::PresentHidDevice> HidLibrary::EnumeratePresent() {
    std::vector<core::PresentHidDevice> present;
    if (!functions_) return present;
    const SetupApiFunctions& setupApi = functions_->setupApi;
    GUID hidGuid{};
    functions_->hid.HidD_GetHidGuid(&hidGuid);
    const UniqueDevInfo set(setupApi, setupApi.SetupDiGetClassDevsW(&hidGuid, nullptr, nullptr,
                                                                    DIGCF_PRESENT | DIGCF_DEVICEINTERFACE));
    if (!set) return present;
    SP_DEVICE_INTERFACE_DATA deviceInterface{};
    deviceInterface.cbSize = sizeof(deviceInterface);
    // The loop ends at the first index the system refuses, be it the end of the list or an error.
    // An interface whose details cannot be read is left out and the rest are still listed.
    for (DWORD index = 0; setupApi.SetupDiEnumDeviceInterfaces(set.Get(), nullptr, &hidGuid, index, &deviceInterface);
         ++index) {
        if (auto entry = ReadInterface(setupApi, set.Get(), deviceInterface)) present.push_back(std::move(*entry));
    }
    return present;
}

std::unique_ptr<core::HidConnection> HidLibrary::Open(const std::wstring& path, core::HidAccess access) {
    if (!functions_) return nullptr;
    // Without read or write rights a device can still be asked for its attributes, even one such
    // as a keyboard or mouse that the system keeps open for itself. Writing needs ReadWrite.
    const DWORD rights = access == core::HidAccess::ReadWrite ? GENERIC_READ | GENERIC_WRITE : 0;
    UniqueHandle handle(CreateFileW(path.c_str(), rights, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                    nullptr));
    if (!handle) return nullptr;
    return std::make_unique<DeviceConnection>(functions_->hid, std::move(handle));
}

}  // namespace platform
