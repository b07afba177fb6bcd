#include "platform/startup_error.h"

#include <windows.h>

#include <cxxabi.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>

#include "core/error_text.h"
#include "core/exception.h"
#include "platform/text.h"

namespace platform {

namespace {

std::wstring KindOf(const std::exception& error) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(typeid(error).name(), nullptr, nullptr, &status), &std::free);
    return Widen(status == 0 && name ? name.get() : typeid(error).name());
}

std::wstring FileNameOf(HMODULE module) {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(module, path, MAX_PATH);
    const std::wstring full = path;
    return full.substr(full.find_last_of(L"\\/") + 1);
}

// The module that holds the code address, and the address's offset from that module's base: with address
// space layout randomisation only the offset is the same from start to start, and it is what the map file
// shows above the image base.
struct RaisedIn {
    HMODULE module = nullptr;
    std::optional<std::uintptr_t> offset;
};

RaisedIn RaisedInOf(const std::exception& error) {
    const auto* own = dynamic_cast<const core::Exception*>(&error);
    HMODULE module = nullptr;
    if (!own || !own->RaisedAt() ||
        !GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCWSTR>(own->RaisedAt()), &module)) {
        return {};
    }
    return {module, reinterpret_cast<std::uintptr_t>(own->RaisedAt()) - reinterpret_cast<std::uintptr_t>(module)};
}

}  // namespace

int ShowStartupError(const std::exception& error) {
    const RaisedIn raised = RaisedInOf(error);
    const std::wstring text =
        core::StartupErrorText(KindOf(error), FileNameOf(raised.module), raised.offset, Widen(error.what()));
    MessageBoxW(nullptr, text.c_str(), L"Application Error", MB_OK | MB_ICONSTOP | MB_TASKMODAL);
    return 1;
}

}  // namespace platform
