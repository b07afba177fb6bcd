/*
 * Gives each test an empty set of simulated devices and one program instance to drive. SetUp
 * clears the device table and the logs, Start launches the program and waits for its windows, and
 * TearDown ends it and checks that no main window stays behind. The window getters look their
 * handles up anew on each call through the process id, so Start must have run first. The free
 * functions build device table entries and test names.
 */
#include "harness/fixture.h"

#include <cctype>
#include <initializer_list>

namespace e2e {

namespace {

std::vector<std::wstring> BoxCaptionsAnd(std::initializer_list<std::wstring> more) {
    std::vector<std::wstring> captions;
    for (std::size_t bit = 0; bit < design::kOptionBoxes.size(); ++bit) {
        captions.push_back(design::Caption(design::OptionBit(bit)));
    }
    captions.insert(captions.end(), more);
    return captions;
}

}  // namespace

const std::vector<std::wstring> kOptionCaptions =
    BoxCaptionsAnd({design::kFromChannel.caption, design::kToButtons.caption});

const std::vector<std::wstring> kTabOrder = BoxCaptionsAnd({L"spin edit"});

void ProgramTest::SetUp() {
    // A fatal failure in SetUp makes GoogleTest skip the test body, so a leftover instance cannot
    // mix with the new run.
    ASSERT_EQ(FindWindowA("TTarvikMainForm", nullptr), nullptr) << "an instance is still running";
    hidsim::WriteDeviceTable({});
    hidsim::ClearLogs();
}

void ProgramTest::TearDown() {
    program_.reset();
    EXPECT_TRUE(WaitFor([] { return !FindWindowA("TTarvikMainForm", nullptr); }, "no instance left", 5000));
}

Program& ProgramTest::Start(const wchar_t* path) {
    // The new process starts before the assignment destroys an earlier Program, so after a second
    // Start both instances run until the first has quit.
    program_ = std::make_unique<Program>(path);
    const DWORD id = program_->Id();
    EXPECT_TRUE(WaitFor([id] { return MainWindowOf(id) && TrayWindowOf(id); }, "the program's windows"));
    // The window is made at its design position and placed once the whole design has loaded.
    EXPECT_TRUE(WaitFor(
        [id] {
            const RECT rect = WindowRect(MainWindowOf(id));
            return rect.left != 192 || rect.top != 119;
        },
        "the main window placed"));
    return *program_;
}

HWND ProgramTest::Main() const { return MainWindowOf(program_->Id()); }
HWND ProgramTest::App() const { return ApplicationWindowOf(program_->Id()); }
HWND ProgramTest::Tray() const { return TrayWindowOf(program_->Id()); }
HWND ProgramTest::Control(const std::wstring& caption) const { return ChildWithText(Main(), caption); }
HWND ProgramTest::SpinEdit() const { return ChildOfClass(Main(), L"Edit"); }
HWND ProgramTest::UpDown() const { return ChildOfClass(Main(), L"msctls_updown32"); }

void ProgramTest::SetDevices(const std::vector<hidsim::SimDevice>& devices) {
    // The table comes before the broadcast; otherwise a program that looks at the devices on that
    // message could still find the old ones.
    hidsim::WriteDeviceTable(devices);
    hidsim::BroadcastDeviceChange();
}

hidsim::SimDevice Adapter(unsigned instance, int deviceFile) {
    return {instance, 0x07C0, 0x1110, 3, hidsim::DevicePath(deviceFile), false, false};
}

hidsim::SimDevice OtherDevice(unsigned instance, int deviceFile) {
    return {instance, 0x046D, 0xC077, 5, hidsim::DevicePath(deviceFile), false, false};
}

// Takes the device by value, so the caller's copy stays unchanged and these helpers nest:
// WithoutCaps(WithLength(Adapter(1, 1), 5)).
hidsim::SimDevice WithLength(hidsim::SimDevice device, uint16_t outputLength) {
    device.outputLength = outputLength;
    return device;
}

hidsim::SimDevice WithPath(hidsim::SimDevice device, const std::wstring& path) {
    device.path = path;
    return device;
}

hidsim::SimDevice WithoutCaps(hidsim::SimDevice device) {
    device.noCaps = true;
    return device;
}

hidsim::SimDevice WithoutAttributes(hidsim::SimDevice device) {
    device.noAttributes = true;
    return device;
}

testing::AssertionResult ProgramTest::WaitShown(bool shown) {
    return WaitFor([this, shown] { return (IsWindowVisible(Main()) != FALSE) == shown; },
                   shown ? "the main window shown" : "the main window hidden");
}

bool ProgramTest::OptionControlsEnabled() const {
    for (const auto& caption : kOptionCaptions) {
        if (!IsWindowEnabled(Control(caption))) return false;
    }
    return IsWindowEnabled(SpinEdit()) != FALSE;
}

// Not the negation of OptionControlsEnabled: while some controls are enabled and others are not,
// both return false.
bool ProgramTest::OptionControlsDisabled() const {
    for (const auto& caption : kOptionCaptions) {
        if (IsWindowEnabled(Control(caption))) return false;
    }
    return !IsWindowEnabled(SpinEdit());
}

std::string AdapterCaseName(const testing::TestParamInfo<bool>& info) {
    return info.param ? "WithAdapter" : "WithoutAdapter";
}

// "spin edit: 3rd" becomes "SpinEdit3rd": each dropped character marks the next kept one as a word
// start, and a digit uses that mark up unchanged. Descriptions that differ only in punctuation
// give the same name, which GoogleTest rejects within one suite.
std::string AsTestName(const std::string& description) {
    std::string name;
    bool wordStart = true;
    for (const char c : description) {
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            wordStart = true;
            continue;
        }
        name += wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        wordStart = false;
    }
    return name;
}

}  // namespace e2e
