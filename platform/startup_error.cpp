#include "platform/startup_error.h"

#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>

#include "core/error_text.h"
#include "core/exception.h"
#include "platform/text.h"

namespace platform {

namespace {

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
    const std::wstring text = core::StartupErrorText(Widen(core::ErrorClassName(error)), FileNameOf(raised.module),
                                                     raised.offset, Widen(error.what()));
    MessageBoxW(nullptr, text.c_str(), L"Application Error", MB_OK | MB_ICONSTOP | MB_TASKMODAL);
    return 1;
}

}  // namespace platform

// The runtime's own handler for an error that nothing caught names its type through the demangler and writes to
// a console that this program does not have. In its place: the start-up error box for the error, then the end
// with the start-up's exit code; without an error, the plain abort.
void __gnu_cxx::__verbose_terminate_handler() {
    if (const std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& error) {
            std::_Exit(platform::ShowStartupError(error));
        } catch (...) {
        }
    }
    std::abort();
}
