#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

#include "harness/fixture.h"
#include "harness/input.h"

namespace e2e {
namespace {

using hidsim::Report;
using hidsim::SimDevice;
using Calls = std::vector<std::string>;
using Captions = std::vector<std::wstring>;

constexpr Report kXInverted = {0x00, 0x01, 0x0C};
constexpr Report kNothingTicked = {0x00, 0x00, 0x0C};

std::wstring NameOf(HWND window) {
    const std::wstring className = ClassOf(window);
    if (className == L"Edit") return L"spin edit";
    if (className == L"TTarvikMainForm") return L"main window";
    if (className == L"TApplication") return L"application window";
    return TextOf(window);
}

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
        active_->events_.push_back({owner, NameOf(window)});
    }

    static inline FocusTrail* active_ = nullptr;
    HWINEVENTHOOK hook_ = nullptr;
    std::vector<std::pair<DWORD, std::wstring>> events_;
};

// A regular file as a device path: unlike the FIFOs, Wine checks share modes on it, so an exclusive open
// from here tells whether the program has a handle to it open.
class PlainDeviceFile {
public:
    explicit PlainDeviceFile(int n) {
        wchar_t name[64];
        std::swprintf(name, 64, L"C:\\hidsim\\devlink-plain%02d", n);
        path_ = name;
        const HANDLE file = CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    }
    PlainDeviceFile(const PlainDeviceFile&) = delete;
    PlainDeviceFile& operator=(const PlainDeviceFile&) = delete;
    ~PlainDeviceFile() { DeleteFileW(path_.c_str()); }

    const std::wstring& Path() const { return path_; }

    bool OpenedByNobody() const {
        const HANDLE file =
            CreateFileW(path_.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE) return false;
        CloseHandle(file);
        return true;
    }

    std::vector<Report> Reports() const {
        std::vector<Report> reports;
        const HANDLE file = CreateFileW(path_.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE) return reports;
        Report report;
        DWORD got = 0;
        while (ReadFile(file, report.data(), 3, &got, nullptr) && got == 3) reports.push_back(report);
        CloseHandle(file);
        return reports;
    }

private:
    std::wstring path_;
};

// Takes the stand-in hid.dll out of the system directory for as long as it lives.
class HidLibraryAway {
public:
    HidLibraryAway() {
        wchar_t system[MAX_PATH];
        GetSystemDirectoryW(system, MAX_PATH);
        library_ = std::wstring(system) + L"\\hid.dll";
        away_ = library_ + L".devlink-away";
        // A driver that died during an earlier run may have left it away.
        MoveFileW(away_.c_str(), library_.c_str());
        moved_ = MoveFileW(library_.c_str(), away_.c_str()) != FALSE;
    }
    HidLibraryAway(const HidLibraryAway&) = delete;
    HidLibraryAway& operator=(const HidLibraryAway&) = delete;
    ~HidLibraryAway() {
        if (moved_) MoveFileW(away_.c_str(), library_.c_str());
    }

    bool Moved() const { return moved_; }

private:
    std::wstring library_;
    std::wstring away_;
    bool moved_ = false;
};

SimDevice AdapterAt(unsigned instance, int deviceFile) {
    return {instance, 0x07C0, 0x1110, 3, hidsim::DevicePath(deviceFile), false, false};
}

SimDevice OtherAt(unsigned instance, int deviceFile) {
    return {instance, 0x046D, 0xC077, 5, hidsim::DevicePath(deviceFile), false, false};
}

SimDevice WithLength(SimDevice device, uint16_t outputLength) {
    device.outputLength = outputLength;
    return device;
}

SimDevice WithPath(SimDevice device, const std::wstring& path) {
    device.path = path;
    return device;
}

SimDevice WithoutCaps(SimDevice device) {
    device.noCaps = true;
    return device;
}

SimDevice WithoutAttributes(SimDevice device) {
    device.noAttributes = true;
    return device;
}

std::string CallOn(const char* call, unsigned instance) {
    std::string line = call;
    line += ' ';
    line += std::to_string(instance);
    return line;
}

std::string Attributes(unsigned instance) { return CallOn("attributes", instance); }
std::string Caps(unsigned instance) { return CallOn("caps", instance); }

const Captions kFocusBack = {design::Caption(design::Inv1)};

enum class UserAct { Nothing, HidesWindow, ShowsWindow };

// What the user sees: the window with its taskbar button, and whether the option controls are enabled.
enum class Seen { Hidden, HiddenHolding, ShownIdle, Shown };

struct Step {
    const char* what = "";
    UserAct before = UserAct::Nothing;
    std::vector<SimDevice> devices = {};  // present from this step on; the first step's are present at start
    Seen seen = Seen::Hidden;             // right after the step
    Calls calls = {};                     // exactly these attribute and capability reads during the step
    Captions focus = {};                  // the controls that took the focus during the step
};

struct Scenario {
    const char* name;
    std::vector<Step> steps;
    int heldFile;  // the device file that a tick lands on at the end; 0: none held
};

void PrintTo(const Scenario& scenario, std::ostream* out) { *out << scenario.name; }

const std::wstring kMissingPath = L"C:\\hidsim\\devlink-missing";

const SimDevice kAdapter1 = AdapterAt(1, 1);
const SimDevice kAdapter2 = AdapterAt(2, 2);
const SimDevice kOther3 = OtherAt(3, 3);
const SimDevice kOther4 = OtherAt(4, 4);

const Scenario kScenarios[] = {
    {"AdapterPresentAtStart",
     {{.what = "start", .devices = {kAdapter1}, .seen = Seen::Shown, .calls = {Attributes(1), Caps(1)},
       .focus = kFocusBack}},
     1},
    {"AdapterPluggedInLater",
     {{.what = "start with another device", .devices = {kOther3}, .seen = Seen::Hidden, .calls = {Attributes(3)}},
      {.what = "adapter plugged in", .devices = {kOther3, kAdapter1}, .seen = Seen::Shown,
       .calls = {Attributes(1), Caps(1)}, .focus = kFocusBack}},
     1},
    {"NoHidDeviceAtStart",
     {{.what = "start", .devices = {}, .seen = Seen::Hidden, .calls = {}},
      {.what = "adapter plugged in", .devices = {kAdapter1}, .seen = Seen::Shown, .calls = {Attributes(1), Caps(1)},
       .focus = kFocusBack}},
     1},
    {"TwoAdaptersTheFirstIsHeldAndUnpluggingTheSecondRetakesIt",
     {{.what = "start", .devices = {kAdapter1, kAdapter2}, .seen = Seen::Shown,
       .calls = {Attributes(1), Attributes(2), Caps(1)}, .focus = kFocusBack},
      {.what = "second unplugged", .devices = {kAdapter1}, .seen = Seen::Shown, .calls = {}, .focus = kFocusBack}},
     1},
    {"TwoAdaptersTheFirstInListOrderIsHeldNotTheLowestInstance",
     {{.what = "start", .devices = {AdapterAt(5, 2), kAdapter1}, .seen = Seen::Shown,
       .calls = {Attributes(5), Attributes(1), Caps(5)}, .focus = kFocusBack}},
     2},
    {"SecondAdapterPluggedInWhileOneIsHeldChangesNothing",
     {{.what = "start", .devices = {kAdapter1}, .seen = Seen::Shown, .calls = {Attributes(1), Caps(1)},
       .focus = kFocusBack},
      {.what = "second adapter plugged in", .devices = {kAdapter1, kAdapter2}, .seen = Seen::Shown,
       .calls = {Attributes(2)}, .focus = {}}},
     1},
    {"HeldAdapterUnpluggedTheOtherIsTakenInTheSameRescan",
     {{.what = "start", .devices = {kAdapter1, kAdapter2}, .seen = Seen::Shown,
       .calls = {Attributes(1), Attributes(2), Caps(1)}, .focus = kFocusBack},
      {.what = "held adapter unplugged", .devices = {kAdapter2}, .seen = Seen::Shown, .calls = {Caps(2)},
       .focus = kFocusBack}},
     2},
    {"HeldAdapterUnpluggedAloneHidesAndDisables",
     {{.what = "start", .devices = {kAdapter1, kOther3}, .seen = Seen::Shown,
       .calls = {Attributes(1), Attributes(3), Caps(1)}, .focus = kFocusBack},
      {.what = "held adapter unplugged", .devices = {kOther3}, .seen = Seen::Hidden, .calls = {}, .focus = {}},
      {.what = "plugged in again: a new device object", .devices = {kOther3, kAdapter1}, .seen = Seen::Shown,
       .calls = {Attributes(1), Caps(1)}, .focus = kFocusBack}},
     1},
    {"OtherDeviceUnpluggedWhileHeldShowsTheHiddenWindowAgain",
     {{.what = "start", .devices = {kAdapter1, kOther3}, .seen = Seen::Shown,
       .calls = {Attributes(1), Attributes(3), Caps(1)}, .focus = kFocusBack},
      {.what = "window closed, then the other device unplugged", .before = UserAct::HidesWindow,
       .devices = {kAdapter1}, .seen = Seen::Shown, .calls = {}, .focus = kFocusBack}},
     1},
    {"OtherDeviceUnpluggedWithTwoAdaptersTakesTheFirstInTheList",
     {{.what = "start", .devices = {kAdapter1, kAdapter2, kOther3}, .seen = Seen::Shown,
       .calls = {Attributes(1), Attributes(2), Attributes(3), Caps(1)}, .focus = kFocusBack},
      {.what = "held adapter unplugged", .devices = {kAdapter2, kOther3}, .seen = Seen::Shown, .calls = {Caps(2)},
       .focus = kFocusBack},
      {.what = "the first adapter back, listed behind the others", .devices = {kAdapter1, kAdapter2, kOther3},
       .seen = Seen::Shown, .calls = {Attributes(1)}, .focus = {}},
      {.what = "other device unplugged", .devices = {kAdapter1, kAdapter2}, .seen = Seen::Shown, .calls = {},
       .focus = kFocusBack}},
     2},
    {"OtherDevicePluggedInWhileHeldLeavesAHiddenWindowHidden",
     {{.what = "start", .devices = {kAdapter1}, .seen = Seen::Shown, .calls = {Attributes(1), Caps(1)},
       .focus = kFocusBack},
      {.what = "window closed, then another device plugged in", .before = UserAct::HidesWindow,
       .devices = {kAdapter1, kOther3}, .seen = Seen::HiddenHolding, .calls = {Attributes(3)}, .focus = {}}},
     1},
    {"NodeChangeWithTheSameHidDevicesWhileHeldChangesNothing",
     {{.what = "start", .devices = {kAdapter1, kOther3}, .seen = Seen::Shown,
       .calls = {Attributes(1), Attributes(3), Caps(1)}, .focus = kFocusBack},
      {.what = "window closed, then a non-HID node change", .before = UserAct::HidesWindow,
       .devices = {kAdapter1, kOther3}, .seen = Seen::HiddenHolding, .calls = {}, .focus = {}},
      {.what = "opened from the tray, then a non-HID node change", .before = UserAct::ShowsWindow,
       .devices = {kAdapter1, kOther3}, .seen = Seen::Shown, .calls = {}, .focus = {}}},
     1},
    {"CapabilitiesUnreadableUntilALaterDeviceChange",
     {{.what = "start", .devices = {WithoutCaps(kAdapter1)}, .seen = Seen::Hidden,
       .calls = {Attributes(1), Caps(1)}},
      // Were a change raised, the free adapter would be asked for its capabilities again.
      {.what = "non-HID node change", .devices = {WithoutCaps(kAdapter1)}, .seen = Seen::Hidden, .calls = {}},
      {.what = "capabilities readable, same devices", .devices = {kAdapter1}, .seen = Seen::Hidden, .calls = {}},
      {.what = "another device plugged in", .devices = {kAdapter1, kOther3}, .seen = Seen::Shown,
       .calls = {Attributes(3), Caps(1)}, .focus = kFocusBack}},
     1},
    {"OutputReportLengthTwoIsNeverHeld",
     {{.what = "start", .devices = {WithLength(kAdapter1, 2)}, .seen = Seen::Hidden,
       .calls = {Attributes(1), Caps(1)}},
      {.what = "another device plugged in: capabilities kept", .devices = {WithLength(kAdapter1, 2), kOther3},
       .seen = Seen::Hidden, .calls = {Attributes(3)}},
      {.what = "a right adapter plugged in", .devices = {WithLength(kAdapter1, 2), kOther3, kAdapter2},
       .seen = Seen::Shown, .calls = {Attributes(2), Caps(2)}, .focus = kFocusBack}},
     2},
    {"OutputReportLengthFourIsNeverHeld",
     {{.what = "start", .devices = {WithLength(kAdapter1, 4)}, .seen = Seen::Hidden,
       .calls = {Attributes(1), Caps(1)}},
      {.what = "another device plugged in: capabilities kept", .devices = {WithLength(kAdapter1, 4), kOther3},
       .seen = Seen::Hidden, .calls = {Attributes(3)}},
      {.what = "a right adapter plugged in", .devices = {WithLength(kAdapter1, 4), kOther3, kAdapter2},
       .seen = Seen::Shown, .calls = {Attributes(2), Caps(2)}, .focus = kFocusBack}},
     2},
    {"UnplugWhileNothingIsHeldHasNoEffect",
     {{.what = "start", .devices = {kOther3, kOther4}, .seen = Seen::Hidden, .calls = {Attributes(3), Attributes(4)}},
      {.what = "opened from the tray, then a device unplugged", .before = UserAct::ShowsWindow,
       .devices = {kOther3}, .seen = Seen::ShownIdle, .calls = {}, .focus = {}},
      // The window stays up, so no box gets the focus.
      {.what = "adapter plugged in", .devices = {kOther3, kAdapter1}, .seen = Seen::Shown,
       .calls = {Attributes(1), Caps(1)}, .focus = {}}},
     1},
    {"DeviceThatCannotBeOpenedIsTriedAgainAtTheNextRescan",
     {{.what = "start", .devices = {WithPath(kAdapter1, kMissingPath)}, .seen = Seen::Hidden, .calls = {}},
      {.what = "now it opens", .devices = {kAdapter1}, .seen = Seen::Shown, .calls = {Attributes(1), Caps(1)},
       .focus = kFocusBack}},
     1},
    {"DeviceWhoseAttributesCannotBeReadIsTriedAgainAtTheNextRescan",
     {{.what = "start", .devices = {WithoutAttributes(kAdapter1)}, .seen = Seen::Hidden, .calls = {Attributes(1)}},
      {.what = "now it answers", .devices = {kAdapter1}, .seen = Seen::Shown, .calls = {Attributes(1), Caps(1)},
       .focus = kFocusBack}},
     1},
};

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
        EXPECT_EQ(hidsim::WaitForReports(heldFile, 1), std::vector<Report>{kXInverted}) << "dev" << heldFile;
        Settle();
        EXPECT_EQ(hidsim::ReadReports(heldFile), std::vector<Report>{kXInverted}) << "dev" << heldFile;
        for (int file : otherFiles) {
            if (file != heldFile) {
                EXPECT_TRUE(hidsim::ReadReports(file).empty()) << "dev" << file;
            }
        }
    }

private:
    FocusTrail focus_;
};

class DeviceLinkScenario : public DeviceLinkTest, public testing::WithParamInterface<Scenario> {};

std::vector<int> FilesOf(const Scenario& scenario) {
    std::vector<int> files;
    for (int n = 1; n <= 5; ++n) {
        for (const Step& step : scenario.steps) {
            for (const SimDevice& device : step.devices) {
                if (device.path == hidsim::DevicePath(n) && std::find(files.begin(), files.end(), n) == files.end()) {
                    files.push_back(n);
                }
            }
        }
    }
    return files;
}

TEST_P(DeviceLinkScenario, EachStepShowsExactlyThis) {
    const Scenario& scenario = GetParam();
    const Step& first = scenario.steps.front();
    {
        SCOPED_TRACE(first.what);
        StartWith(first);
        ExpectWindow(first.seen);
        EXPECT_EQ(hidsim::ReadCalls(), first.calls);
        EXPECT_EQ(TakeFocusTrail(), first.focus);
    }
    for (std::size_t i = 1; i < scenario.steps.size(); ++i) {
        const Step& step = scenario.steps[i];
        SCOPED_TRACE(step.what);
        Act(step.before);
        // The broadcast returns once the program has handled it, so whatever the rescan does is done by now.
        SetDevices(step.devices);
        ExpectWindow(step.seen);
        EXPECT_EQ(hidsim::ReadCalls(), step.calls);
        Settle(100);
        EXPECT_EQ(TakeFocusTrail(), step.focus);
    }

    Settle();
    const std::vector<int> files = FilesOf(scenario);
    for (int file : files) {
        EXPECT_TRUE(hidsim::ReadReports(file).empty()) << "nothing is sent on taking an adapter: dev" << file;
    }
    if (scenario.heldFile != 0) ExpectTickLandsOn(scenario.heldFile, files);
}

INSTANTIATE_TEST_SUITE_P(Cases, DeviceLinkScenario, testing::ValuesIn(kScenarios),
                         [](const testing::TestParamInfo<Scenario>& info) { return std::string(info.param.name); });

TEST_F(DeviceLinkTest, ADeviceThatOpensOnlyWithoutAccessRightsIsStillHeld) {
    const PlainDeviceFile file(1);
    const hidsim::WriteSharingLock lock(file.Path());
    hidsim::WriteDeviceTable({WithPath(AdapterAt(1, 1), file.Path())});
    Start();
    ASSERT_TRUE(WaitShown());
    Settle();
    ExpectWindow(Seen::Shown);
    EXPECT_EQ(hidsim::ReadCalls(), (Calls{Attributes(1), Caps(1)}));

    ClickWindow(Control(design::Caption(design::Inv1)));
    EXPECT_TRUE(WaitFor([&] { return IsChecked(Control(design::Caption(design::Inv1))); }, "the box ticked"));
    Settle();
    EXPECT_TRUE(file.Reports().empty()) << "a handle without access rights writes nothing";
    ExpectWindow(Seen::Shown);
}

TEST_F(DeviceLinkTest, NoDeviceIsLeftOpenExceptTheHeldAdapterAfterAWrite) {
    const PlainDeviceFile first(1), second(2), other(3);
    const SimDevice firstAdapter = WithPath(AdapterAt(1, 1), first.Path());
    const SimDevice secondAdapter = WithPath(AdapterAt(2, 2), second.Path());
    const SimDevice otherDevice = WithPath(OtherAt(3, 3), other.Path());
    auto expectOpen = [&](bool firstOpen, bool secondOpen, const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(!first.OpenedByNobody(), firstOpen) << "first adapter";
        EXPECT_EQ(!second.OpenedByNobody(), secondOpen) << "second adapter";
        EXPECT_TRUE(other.OpenedByNobody()) << "other device";
    };

    hidsim::WriteDeviceTable({firstAdapter, secondAdapter, otherDevice});
    Start();
    ASSERT_TRUE(WaitShown());
    Settle();
    expectOpen(false, false, "held, nothing written");

    ClickWindow(Control(design::Caption(design::Inv1)));
    ASSERT_TRUE(WaitFor([&] { return first.Reports().size() == 1; }, "the first report"));
    EXPECT_EQ(first.Reports(), std::vector<Report>{kXInverted});
    expectOpen(true, false, "held, written to");

    SetDevices({firstAdapter, secondAdapter});
    ExpectWindow(Seen::Shown);
    expectOpen(false, false, "let go and taken back after another device's unplug");

    ClickWindow(Control(design::Caption(design::Inv1)));
    // A new handle writes from the start of the file.
    ASSERT_TRUE(WaitFor([&] { return first.Reports() == std::vector<Report>{kNothingTicked}; }, "the second report"));
    expectOpen(true, false, "written to again");

    SetDevices({secondAdapter});
    ExpectWindow(Seen::Shown);
    expectOpen(false, false, "held adapter unplugged, the second one taken");

    SetDevices({});
    ExpectWindow(Seen::Hidden);
    expectOpen(false, false, "everything unplugged");
    EXPECT_TRUE(second.Reports().empty());
}

TEST_F(DeviceLinkTest, AnAdapterCheckedInIsClosedAlsoWhenAnotherIsTakenInItsPlace) {
    const PlainDeviceFile first(1), second(2), other(3);
    const SimDevice firstAdapter = WithPath(AdapterAt(1, 1), first.Path());
    const SimDevice secondAdapter = WithPath(AdapterAt(2, 2), second.Path());
    const SimDevice otherDevice = WithPath(OtherAt(3, 3), other.Path());

    // The first adapter's capabilities cannot be read yet, so the second one is held and written to.
    hidsim::WriteDeviceTable({WithoutCaps(firstAdapter), secondAdapter, otherDevice});
    Start();
    ASSERT_TRUE(WaitShown());
    Settle();
    ClickWindow(Control(design::Caption(design::Inv1)));
    ASSERT_TRUE(WaitFor([&] { return second.Reports() == std::vector<Report>{kXInverted}; }, "the report"));
    EXPECT_FALSE(second.OpenedByNobody()) << "held and written to";

    hidsim::WriteDeviceTable({firstAdapter, secondAdapter, otherDevice});
    SetDevices({firstAdapter, secondAdapter});
    ExpectWindow(Seen::Shown);
    EXPECT_TRUE(second.OpenedByNobody()) << "checked in and not taken again";
    EXPECT_TRUE(first.OpenedByNobody()) << "taken, nothing written";

    ClickWindow(Control(design::Caption(design::Inv1)));
    EXPECT_TRUE(WaitFor([&] { return first.Reports() == std::vector<Report>{kNothingTicked}; }, "the report"));
    EXPECT_EQ(second.Reports(), std::vector<Report>{kXInverted});
}

TEST_F(DeviceLinkTest, WithoutTheHidLibraryTheProgramLivesInTheTrayWithControlsDisabled) {
    const HidLibraryAway away;
    ASSERT_TRUE(away.Moved()) << "the stand-in hid.dll cannot be moved away";
    hidsim::WriteDeviceTable({AdapterAt(1, 1)});
    Program& running = Start();
    Settle(500);
    EXPECT_TRUE(running.Running());
    EXPECT_TRUE(VisibleTopLevelWindowsOf(running.Id()).empty()) << "no window, no message box";
    EXPECT_TRUE(AllOptionControlsDisabled());

    SetDevices({AdapterAt(1, 1), AdapterAt(2, 2)});
    Settle();
    EXPECT_TRUE(VisibleTopLevelWindowsOf(running.Id()).empty());
    EXPECT_TRUE(hidsim::ReadCalls().empty()) << "no device is looked at";

    PostMessageW(Tray(), WM_COMMAND, kKonfigurationCommand, 0);
    ASSERT_TRUE(WaitShown()) << "the tray still works";
    ExpectWindow(Seen::ShownIdle);
}

TEST_F(DeviceLinkTest, TabRunsFromTheFirstBoxToTheSpinEditAndAround) {
    hidsim::WriteDeviceTable({AdapterAt(1, 1)});
    Start();
    ASSERT_TRUE(WaitShown());
    ASSERT_TRUE(WaitFor([&] { return FocusOf(Main()) == Control(design::Caption(design::Inv1)); }, "focus on X invertieren"));
    // From the first box on through every tab stop and around to the first again.
    Captions expected(kTabOrder.begin() + 1, kTabOrder.end());
    expected.push_back(kTabOrder.front());
    Captions order;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const HWND before = FocusOf(Main());
        PressKey(VK_TAB);
        WaitFor([&] { return FocusOf(Main()) != before; }, "the focus moved");
        const HWND focused = FocusOf(Main());
        order.push_back(NameOf(focused));
    }
    EXPECT_EQ(order, expected);
    EXPECT_TRUE(hidsim::ReadReports(1).empty()) << "moving the focus sends nothing";
}

}  // namespace
}  // namespace e2e
