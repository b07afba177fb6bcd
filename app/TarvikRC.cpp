#include <windows.h>

#include <exception>

#include "app/TarvikMain.h"
#include "platform/application.h"
#include "platform/screen.h"
#include "platform/startup_error.h"

namespace {

TTarvikMainForm* TarvikMainForm = nullptr;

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
        return platform::ShowStartupError(error);
    }
}
