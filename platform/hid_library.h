#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "core/hid_system.h"
#include "platform/unique_handles.h"

namespace platform {

// The system's HID and setup libraries, loaded at run time from the system directory only, seen
// as the device list's system view. Unavailable unless both load and every function resolves.
class HidLibrary final : public core::HidSystem {
public:
    HidLibrary();
    ~HidLibrary() override;
    HidLibrary(const HidLibrary&) = delete;
    HidLibrary& operator=(const HidLibrary&) = delete;

    bool Available() const { return functions_ != nullptr; }

    std::vector<core::PresentHidDevice> EnumeratePresent() override;
    std::unique_ptr<core::HidConnection> Open(const std::wstring& path, core::HidAccess access) override;

    struct Functions;

private:
    UniqueModule hid_;
    UniqueModule setupApi_;
    std::unique_ptr<const Functions> functions_;
};

}  // namespace platform
