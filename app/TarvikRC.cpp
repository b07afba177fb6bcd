#include <windows.h>

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <typeinfo>

#include "app/TarvikMain.h"
#include "core/error_text.h"
#include "platform/application.h"
#include "platform/screen.h"
#include "platform/system_error.h"

namespace {

TTarvikMainForm* TarvikMainForm = nullptr;

std::wstring KindOf(const std::exception& error) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(typeid(error).name(), nullptr, nullptr, &status),
                                                     &std::free);
    return platform::Widen(status == 0 && name ? name.get() : typeid(error).name());
}

std::wstring ModuleName() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    const std::wstring full = path;
    return full.substr(full.find_last_of(L"\\/") + 1);
}

int ShowStartupError(const std::exception& error) {
    const std::wstring text = core::StartupErrorText(KindOf(error), ModuleName(), platform::Widen(error.what()));
    MessageBoxW(nullptr, text.c_str(), L"Application Error", MB_OK | MB_ICONSTOP | MB_TASKMODAL);
    return 1;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    try {
        platform::Screen screen;
        platform::Application application;
        // One instance per desktop: a running one is neither told nor shown anything.
        if (FindWindowA("TTarvikMainForm", nullptr)) {
            return 0;
        }
        application.Initialize();
        application.SetTitle(L"Tarvik RC");
        TarvikMainForm = &application.CreateForm<TTarvikMainForm>();
        application.Run();
        // Give the adapter back before the window goes, so no device notification reaches it half destroyed.
        TarvikMainForm->ReleaseCurrentDevice();
        application.DestroyForms();
        TarvikMainForm = nullptr;
        return 0;
    } catch (const std::exception& error) {
        return ShowStartupError(error);
    }
}
