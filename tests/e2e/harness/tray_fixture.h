#pragma once

#include <windows.h>

#include <optional>

#include "harness/fixture.h"
#include "harness/input.h"
#include "harness/tray_probe.h"

namespace e2e {

// The program's presence in the tray and its ways to end, driven as the shell and the user drive them.
class TrayProgramTest : public ProgramTest {
protected:
    static constexpr int kAdapterFile = 1;

    // The tray menu's items, as they post their commands once the menu has closed.
    void Konfiguration() { PostMessageW(Tray(), WM_COMMAND, kKonfigurationCommand, 0); }
    void Beenden() { PostMessageW(Tray(), WM_COMMAND, kBeendenCommand, 0); }

    // The shell's report of a mouse action on the icon: icon identifier in wParam, mouse message in lParam.
    void PostIconMessage(UINT mouseMessage) { PostMessageW(Tray(), kTrayCallbackMessage, 1, mouseMessage); }

    // Plugs the adapter in; the program takes it and shows its window.
    testing::AssertionResult PlugAdapter() {
        SetDevices({Adapter(1, kAdapterFile)});
        return WaitShown();
    }
    // Whether the program has the adapter's device open, as it has while it holds the adapter and has written.
    bool AdapterOpen() { return HasOpen(program().Process(), hidsim::DevicePath(kAdapterFile)); }

    // A real click on a check box; the adapter gets the report it causes.
    testing::AssertionResult ClickBoxAndExpectReport(const wchar_t* caption, BYTE optionBits) {
        const size_t before = hidsim::ReadReports(kAdapterFile).size();
        ClickWindow(Control(caption));
        const auto reports = hidsim::WaitForReports(kAdapterFile, before + 1);
        if (reports.size() != before + 1) {
            return testing::AssertionFailure() << "reports after clicking a box: " << reports.size() << ", expected "
                                               << before + 1;
        }
        const hidsim::Report expected{0x00, optionBits, 0x0C};
        if (reports.back() != expected) {
            return testing::AssertionFailure() << "report " << int(reports.back()[0]) << " " << int(reports.back()[1])
                                               << " " << int(reports.back()[2]) << ", expected option bits "
                                               << int(optionBits);
        }
        return testing::AssertionSuccess();
    }

    testing::AssertionResult WaitInFront() {
        return WaitFor([this] { return GetForegroundWindow() == Main(); }, "the main window in front");
    }

    // Follows a program whose window is shown to its end. A hide of the window on the way (the unplug handling, or the close
    // rule) would hide the application window while the main window still exists; the orderly end destroys
    // the main window first and the application window after it.
    struct Ending {
        std::optional<DWORD> exitCode;
        bool hiddenOnTheWay = false;
    };
    Ending FollowToTheEnd(HWND main, HWND app, DWORD timeoutMs = 5000) {
        Ending ending;
        const ULONGLONG deadline = GetTickCount64() + timeoutMs;
        while (program().Running() && GetTickCount64() < deadline) {
            const bool appVisible = IsWindowVisible(app) != FALSE;
            if (!appVisible && IsWindow(main)) {
                ending.hiddenOnTheWay = true;
            }
            Sleep(0);
        }
        ending.exitCode = program().WaitForExit(0);
        return ending;
    }
};

}  // namespace e2e
