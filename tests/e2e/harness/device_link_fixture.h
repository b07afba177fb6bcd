#pragma once

#include <windows.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "harness/fixture.h"
#include "harness/input.h"

// What the device-link tests share: the window as the user sees it, the focus trail, and the device calls.
namespace e2e {

using Calls = std::vector<std::string>;
using Captions = std::vector<std::wstring>;

inline constexpr hidsim::Report kXInverted = {0x00, 0x01, 0x0C};
inline constexpr hidsim::Report kNothingTicked = {0x00, 0x00, 0x0C};

// Wine reports no show or hide events, but it does report where the keyboard focus goes: disabling the
// focused box drops the focus, and showing the window again gives it back. So a let-go that is taken straight
// back leaves one focus event, and a step that changes nothing leaves none.
class FocusTrail {
public:
    FocusTrail() {
        active_ = this;
        hook_ = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, nullptr, OnFocus, 0, 0,
                                WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
    }
    FocusTrail(const FocusTrail&) = delete;
    FocusTrail& operator=(const FocusTrail&) = delete;
    ~FocusTrail() {
        if (hook_) UnhookWinEvent(hook_);
        active_ = nullptr;
    }

    bool Hooked() const { return hook_ != nullptr; }

    // The controls of `processId` that took the focus since the last call.
    Captions Take(DWORD processId) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
        Captions captions;
        for (const auto& [owner, caption] : events_) {
            if (owner == processId) captions.push_back(caption);
        }
        events_.clear();
        return captions;
    }

private:
    static void CALLBACK OnFocus(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG, DWORD, DWORD) {
        // Only the window's controls: on showing, the application window takes the focus on the way.
        if (!active_ || object != OBJID_CLIENT || !window || GetAncestor(window, GA_ROOT) == window) return;
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        active_->events_.push_back({owner, ControlName(window)});
    }

    static inline FocusTrail* active_ = nullptr;
    HWINEVENTHOOK hook_ = nullptr;
    std::vector<std::pair<DWORD, std::wstring>> events_;
};

inline std::string CallOn(const char* call, unsigned instance) {
    std::string line = call;
    line += ' ';
    line += std::to_string(instance);
    return line;
}

inline std::string Attributes(unsigned instance) { return CallOn("attributes", instance); }
inline std::string Caps(unsigned instance) { return CallOn("caps", instance); }

enum class UserAct { Nothing, HidesWindow, ShowsWindow };

// What the user sees: the window with its taskbar button, and whether the option controls are enabled.
enum class Seen { Hidden, HiddenHolding, ShownIdle, Shown };

struct Step {
    const char* what = "";
    UserAct before = UserAct::Nothing;
    std::vector<hidsim::SimDevice> devices = {};  // present from this step on; the first step's are present at start
    Seen seen = Seen::Hidden;             // right after the step
    Calls calls = {};                     // exactly these attribute and capability reads during the step
    Captions focus = {};                  // the controls that took the focus during the step
};

struct Scenario {
    const char* name;
    std::vector<Step> steps;
    int heldFile;  // the device file that a tick lands on at the end; 0: none held
};

inline void PrintTo(const Scenario& scenario, std::ostream* out) { *out << scenario.name; }


class DeviceLinkTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        ASSERT_TRUE(focus_.Hooked()) << "no focus hook";
    }

    bool UpDownEnabled() const { return IsWindowEnabled(UpDown()) != FALSE; }
    bool AllOptionControlsEnabled() const { return OptionControlsEnabled() && UpDownEnabled(); }
    bool AllOptionControlsDisabled() const { return OptionControlsDisabled() && !UpDownEnabled(); }

    void ExpectWindow(Seen seen) {
        const bool shown = seen == Seen::ShownIdle || seen == Seen::Shown;
        const bool enabled = seen == Seen::HiddenHolding || seen == Seen::Shown;
        EXPECT_EQ(IsWindowVisible(Main()) != FALSE, shown) << "main window";
        EXPECT_EQ(IsWindowVisible(App()) != FALSE, shown) << "taskbar button";
        if (enabled) {
            EXPECT_TRUE(AllOptionControlsEnabled()) << "all eleven option controls and the spin buttons enabled";
        } else {
            EXPECT_TRUE(AllOptionControlsDisabled()) << "all eleven option controls and the spin buttons disabled";
        }
    }

    void StartWith(const Step& step) {
        hidsim::WriteDeviceTable(step.devices);
        Start();
        if (step.seen == Seen::Shown) {
            ASSERT_TRUE(WaitShown());
        } else {
            EXPECT_TRUE(WaitFor([&] { return hidsim::ReadCalls().size() >= step.calls.size(); }, "the first rescan"));
        }
        Settle();
    }

    void Act(UserAct act) {
        if (act == UserAct::HidesWindow) {
            SendMessageW(Main(), WM_CLOSE, 0, 0);
            ASSERT_TRUE(WaitShown(false));
        } else if (act == UserAct::ShowsWindow) {
            PostMessageW(Tray(), WM_COMMAND, kKonfigurationCommand, 0);
            ASSERT_TRUE(WaitShown());
        }
        Settle(100);
        focus_.Take(program().Id());
        hidsim::ClearLogs();
    }

    Captions TakeFocusTrail() { return focus_.Take(program().Id()); }

    // Ticks "X invertieren" with a real click: exactly one report, on the held adapter's file only.
    void ExpectTickLandsOn(int heldFile, const std::vector<int>& otherFiles) {
        if (!IsWindowVisible(Main())) {
            PostMessageW(Tray(), WM_COMMAND, kKonfigurationCommand, 0);
            ASSERT_TRUE(WaitShown());
            Settle();
        }
        ClickWindow(Control(design::Caption(design::Inv1)));
        EXPECT_EQ(hidsim::WaitForReports(heldFile, 1), std::vector<hidsim::Report>{kXInverted}) << "dev" << heldFile;
        Settle();
        EXPECT_EQ(hidsim::ReadReports(heldFile), std::vector<hidsim::Report>{kXInverted}) << "dev" << heldFile;
        for (int file : otherFiles) {
            if (file != heldFile) {
                EXPECT_TRUE(hidsim::ReadReports(file).empty()) << "dev" << file;
            }
        }
    }

private:
    FocusTrail focus_;
};

}  // namespace e2e
