#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <optional>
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
        const HANDLE file = CreateFileW(path_.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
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

SimDevice A(unsigned instance, int deviceFile) {
    return {instance, 0x07C0, 0x1110, 3, hidsim::DevicePath(deviceFile), false, false};
}

SimDevice Other(unsigned instance, int deviceFile) {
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

const Captions kFocusBack = {L"X invertieren"};

enum class UserAct { Nothing, HidesWindow, ShowsWindow };

struct Step {
    const char* what;
    std::vector<SimDevice> devices;  // present from this step on; the first step's are present at start
    UserAct before = UserAct::Nothing;
    bool shown = false;  // afterwards, with the taskbar button
    bool enabled = false;
    Calls calls;  // exactly these attribute and capability reads during the step
    Captions focus;
};

struct Scenario {
    const char* name;
    std::vector<Step> steps;
    int heldFile;  // the device file that a tick lands on at the end; 0: none held
};

void PrintTo(const Scenario& scenario, std::ostream* out) { *out << scenario.name; }

const std::wstring kMissingPath = L"C:\\hidsim\\devlink-missing";

const Scenario kScenarios[] = {
    {"AdapterPresentAtStart",
     {{"start", {A(1, 1)}, UserAct::Nothing, true, true, {Attributes(1), Caps(1)}, kFocusBack}},
     1},
    {"AdapterPluggedInLater",
     {{"start with another device", {Other(3, 3)}, UserAct::Nothing, false, false, {Attributes(3)}, {}},
      {"adapter plugged in", {Other(3, 3), A(1, 1)}, UserAct::Nothing, true, true, {Attributes(1), Caps(1)},
       kFocusBack}},
     1},
    {"NoHidDeviceAtStart",
     {{"start", {}, UserAct::Nothing, false, false, {}, {}},
      {"adapter plugged in", {A(1, 1)}, UserAct::Nothing, true, true, {Attributes(1), Caps(1)}, kFocusBack}},
     1},
    {"TwoAdaptersTheFirstIsHeldAndUnpluggingTheSecondRetakesIt",
     {{"start", {A(1, 1), A(2, 2)}, UserAct::Nothing, true, true, {Attributes(1), Attributes(2), Caps(1)},
       kFocusBack},
      {"second unplugged", {A(1, 1)}, UserAct::Nothing, true, true, {}, kFocusBack}},
     1},
    {"TwoAdaptersTheFirstInListOrderIsHeldNotTheLowestInstance",
     {{"start", {A(5, 2), A(1, 1)}, UserAct::Nothing, true, true, {Attributes(5), Attributes(1), Caps(5)},
       kFocusBack}},
     2},
    {"SecondAdapterPluggedInWhileOneIsHeldChangesNothing",
     {{"start", {A(1, 1)}, UserAct::Nothing, true, true, {Attributes(1), Caps(1)}, kFocusBack},
      {"second adapter plugged in", {A(1, 1), A(2, 2)}, UserAct::Nothing, true, true, {Attributes(2)}, {}}},
     1},
    {"HeldAdapterUnpluggedTheOtherIsTakenInTheSameRescan",
     {{"start", {A(1, 1), A(2, 2)}, UserAct::Nothing, true, true, {Attributes(1), Attributes(2), Caps(1)},
       kFocusBack},
      {"held adapter unplugged", {A(2, 2)}, UserAct::Nothing, true, true, {Caps(2)}, kFocusBack}},
     2},
    {"HeldAdapterUnpluggedAloneHidesAndDisables",
     {{"start", {A(1, 1), Other(3, 3)}, UserAct::Nothing, true, true, {Attributes(1), Attributes(3), Caps(1)},
       kFocusBack},
      {"held adapter unplugged", {Other(3, 3)}, UserAct::Nothing, false, false, {}, {}},
      {"plugged in again: a new device object", {Other(3, 3), A(1, 1)}, UserAct::Nothing, true, true,
       {Attributes(1), Caps(1)}, kFocusBack}},
     1},
    {"OtherDeviceUnpluggedWhileHeldShowsTheHiddenWindowAgain",
     {{"start", {A(1, 1), Other(3, 3)}, UserAct::Nothing, true, true, {Attributes(1), Attributes(3), Caps(1)},
       kFocusBack},
      {"window closed, then the other device unplugged", {A(1, 1)}, UserAct::HidesWindow, true, true, {},
       kFocusBack}},
     1},
    {"OtherDeviceUnpluggedWithTwoAdaptersTakesTheFirstInTheList",
     {{"start", {A(1, 1), A(2, 2), Other(3, 3)}, UserAct::Nothing, true, true,
       {Attributes(1), Attributes(2), Attributes(3), Caps(1)}, kFocusBack},
      {"held adapter unplugged", {A(2, 2), Other(3, 3)}, UserAct::Nothing, true, true, {Caps(2)}, kFocusBack},
      {"the first adapter back, behind the others", {A(1, 1), A(2, 2), Other(3, 3)}, UserAct::Nothing, true,
       true, {Attributes(1)}, {}},
      {"other device unplugged", {A(1, 1), A(2, 2)}, UserAct::Nothing, true, true, {}, kFocusBack}},
     2},
    {"OtherDevicePluggedInWhileHeldLeavesAHiddenWindowHidden",
     {{"start", {A(1, 1)}, UserAct::Nothing, true, true, {Attributes(1), Caps(1)}, kFocusBack},
      {"window closed, then another device plugged in", {A(1, 1), Other(3, 3)}, UserAct::HidesWindow, false,
       true, {Attributes(3)}, {}}},
     1},
    {"NodeChangeWithTheSameHidDevicesWhileHeldChangesNothing",
     {{"start", {A(1, 1), Other(3, 3)}, UserAct::Nothing, true, true, {Attributes(1), Attributes(3), Caps(1)},
       kFocusBack},
      {"window closed, then a non-HID node change", {A(1, 1), Other(3, 3)}, UserAct::HidesWindow, false, true,
       {}, {}},
      {"shown again, then a non-HID node change", {A(1, 1), Other(3, 3)}, UserAct::ShowsWindow, true, true, {},
       {}}},
     1},
    {"CapabilitiesUnreadableUntilALaterDeviceChange",
     {{"start", {WithoutCaps(A(1, 1))}, UserAct::Nothing, false, false, {Attributes(1), Caps(1)}, {}},
      // Were a change raised, the free adapter would be asked for its capabilities again.
      {"non-HID node change", {WithoutCaps(A(1, 1))}, UserAct::Nothing, false, false, {}, {}},
      {"capabilities readable, same devices", {A(1, 1)}, UserAct::Nothing, false, false, {}, {}},
      {"another device plugged in", {A(1, 1), Other(3, 3)}, UserAct::Nothing, true, true,
       {Attributes(3), Caps(1)}, kFocusBack}},
     1},
    {"OutputReportLengthTwoIsNeverHeld",
     {{"start", {WithLength(A(1, 1), 2)}, UserAct::Nothing, false, false, {Attributes(1), Caps(1)}, {}},
      {"another device plugged in: capabilities kept", {WithLength(A(1, 1), 2), Other(3, 3)}, UserAct::Nothing,
       false, false, {Attributes(3)}, {}},
      {"a right adapter plugged in", {WithLength(A(1, 1), 2), Other(3, 3), A(2, 2)}, UserAct::Nothing, true,
       true, {Attributes(2), Caps(2)}, kFocusBack}},
     2},
    {"OutputReportLengthFourIsNeverHeld",
     {{"start", {WithLength(A(1, 1), 4)}, UserAct::Nothing, false, false, {Attributes(1), Caps(1)}, {}},
      {"another device plugged in: capabilities kept", {WithLength(A(1, 1), 4), Other(3, 3)}, UserAct::Nothing,
       false, false, {Attributes(3)}, {}},
      {"a right adapter plugged in", {WithLength(A(1, 1), 4), Other(3, 3), A(2, 2)}, UserAct::Nothing, true,
       true, {Attributes(2), Caps(2)}, kFocusBack}},
     2},
    {"UnplugWhileNothingIsHeldHasNoEffect",
     {{"start", {Other(3, 3), Other(4, 4)}, UserAct::Nothing, false, false, {Attributes(3), Attributes(4)}, {}},
      {"window opened from the tray, then a device unplugged", {Other(3, 3)}, UserAct::ShowsWindow, true, false,
       {}, {}},
      // The window stays up, so no box gets the focus.
      {"adapter plugged in", {Other(3, 3), A(1, 1)}, UserAct::Nothing, true, true, {Attributes(1), Caps(1)}, {}}},
     1},
    {"DeviceThatCannotBeOpenedIsTriedAgainAtTheNextRescan",
     {{"start", {WithPath(A(1, 1), kMissingPath)}, UserAct::Nothing, false, false, {}, {}},
      {"now it opens", {A(1, 1)}, UserAct::Nothing, true, true, {Attributes(1), Caps(1)}, kFocusBack}},
     1},
    {"DeviceWhoseAttributesCannotBeReadIsTriedAgainAtTheNextRescan",
     {{"start", {WithoutAttributes(A(1, 1))}, UserAct::Nothing, false, false, {Attributes(1)}, {}},
      {"now it answers", {A(1, 1)}, UserAct::Nothing, true, true, {Attributes(1), Caps(1)}, kFocusBack}},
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

    void ExpectWindow(bool shown, bool enabled) {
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
        if (step.shown) {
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
        ClickWindow(Control(L"X invertieren"));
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
        ExpectWindow(first.shown, first.enabled);
        EXPECT_EQ(hidsim::ReadCalls(), first.calls);
        EXPECT_EQ(TakeFocusTrail(), first.focus);
    }
    for (std::size_t i = 1; i < scenario.steps.size(); ++i) {
        const Step& step = scenario.steps[i];
        SCOPED_TRACE(step.what);
        Act(step.before);
        // The broadcast returns once the program has handled it, so whatever the rescan does is done by now.
        SetDevices(step.devices);
        ExpectWindow(step.shown, step.enabled);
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
    hidsim::WriteDeviceTable({WithPath(A(1, 1), file.Path())});
    Start();
    ASSERT_TRUE(WaitShown());
    Settle();
    ExpectWindow(true, true);
    EXPECT_EQ(hidsim::ReadCalls(), (Calls{Attributes(1), Caps(1)}));

    ClickWindow(Control(L"X invertieren"));
    EXPECT_TRUE(WaitFor([&] { return IsChecked(Control(L"X invertieren")); }, "the box ticked"));
    Settle();
    EXPECT_TRUE(file.Reports().empty()) << "a handle without access rights writes nothing";
    ExpectWindow(true, true);
}

TEST_F(DeviceLinkTest, NoDeviceIsLeftOpenExceptTheHeldAdapterAfterAWrite) {
    const PlainDeviceFile first(1), second(2), other(3);
    const SimDevice firstAdapter = WithPath(A(1, 1), first.Path());
    const SimDevice secondAdapter = WithPath(A(2, 2), second.Path());
    const SimDevice otherDevice = WithPath(Other(3, 3), other.Path());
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

    ClickWindow(Control(L"X invertieren"));
    ASSERT_TRUE(WaitFor([&] { return first.Reports().size() == 1; }, "the first report"));
    EXPECT_EQ(first.Reports(), std::vector<Report>{kXInverted});
    expectOpen(true, false, "held, written to");

    SetDevices({firstAdapter, secondAdapter});
    ExpectWindow(true, true);
    expectOpen(false, false, "let go and taken back after another device's unplug");

    ClickWindow(Control(L"X invertieren"));
    // A new handle writes from the start of the file.
    ASSERT_TRUE(WaitFor([&] { return first.Reports() == std::vector<Report>{kNothingTicked}; }, "the second report"));
    expectOpen(true, false, "written to again");

    SetDevices({secondAdapter});
    ExpectWindow(true, true);
    expectOpen(false, false, "held adapter unplugged, the second one taken");

    SetDevices({});
    ExpectWindow(false, false);
    expectOpen(false, false, "everything unplugged");
    EXPECT_TRUE(second.Reports().empty());
}

TEST_F(DeviceLinkTest, WithoutTheHidLibraryTheProgramLivesInTheTrayWithControlsDisabled) {
    const HidLibraryAway away;
    ASSERT_TRUE(away.Moved()) << "the stand-in hid.dll cannot be moved away";
    hidsim::WriteDeviceTable({A(1, 1)});
    Program& running = Start();
    Settle(500);
    EXPECT_TRUE(running.Running());
    EXPECT_TRUE(VisibleTopLevelWindowsOf(running.Id()).empty()) << "no window, no message box";
    EXPECT_TRUE(AllOptionControlsDisabled());

    SetDevices({A(1, 1), A(2, 2)});
    Settle();
    EXPECT_TRUE(VisibleTopLevelWindowsOf(running.Id()).empty());
    EXPECT_TRUE(hidsim::ReadCalls().empty()) << "no device is looked at";

    PostMessageW(Tray(), WM_COMMAND, kKonfigurationCommand, 0);
    ASSERT_TRUE(WaitShown()) << "the tray still works";
    ExpectWindow(true, false);
}

TEST_F(DeviceLinkTest, TabRunsFromTheFirstBoxToTheSpinEditAndAround) {
    hidsim::WriteDeviceTable({A(1, 1)});
    Start();
    ASSERT_TRUE(WaitShown());
    ASSERT_TRUE(WaitFor([&] { return FocusOf(Main()) == Control(L"X invertieren"); }, "focus on X invertieren"));
    const Captions expected = {L"Y invertieren",
                               L"Z invertieren",
                               L"rX invertieren",
                               L"rY invertieren",
                               L"Kanal 1 und 2 tauschen",
                               L"Kanal 3 und 4 tauschen",
                               L"Kanal  1,2 und Kanal 3,4 tauschen",
                               L"spin edit",
                               L"X invertieren"};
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
