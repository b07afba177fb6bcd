/*
 * Drives the program with real input and compares what it wrote to the simulated devices.
 * StartWithAdapter brings it to the state the other steps rely on: window shown, controls enabled,
 * in the foreground. Reports are compared as hex text, and a pause before each reading of the logs
 * lets surplus reports arrive.
 */
#include "harness/report_steps.h"

#include <cstdio>
#include <ostream>

namespace e2e {

namespace {

constexpr int kSimulatedDeviceFiles = 32;
// Long enough for the tap to copy a late report and for a stray repeat step to show up.
constexpr DWORD kQuietMs = 400;

std::string Joined(const std::vector<std::string>& reports) {
    std::string text = "[";
    for (const std::string& report : reports) {
        text += (text.size() > 1 ? ", " : "") + report;
    }
    return text + "]";
}

}  // namespace

std::string ReportText(const hidsim::Report& report) {
    char text[16];
    std::snprintf(text, sizeof text, "%02X %02X %02X", report[0], report[1], report[2]);
    return text;
}

std::vector<std::string> ReportTexts(const std::vector<hidsim::Report>& reports) {
    std::vector<std::string> texts;
    for (const hidsim::Report& report : reports) texts.push_back(ReportText(report));
    return texts;
}

// Report(2, 12) gives "00 02 0C"; the casts keep only the low 8 bits of each argument.
std::string Report(unsigned optionBits, unsigned channel) {
    return ReportText({0x00, static_cast<uint8_t>(optionBits), static_cast<uint8_t>(channel)});
}

void PrintTo(const EditSelection& selection, std::ostream* out) {
    *out << "(" << selection.start << ", " << selection.end << ")";
}

void ReportTest::StartWithAdapter() {
    Start();
    // SetUp left the device table empty, so the program meets the adapter as a device plugged in
    // while it runs.
    SetDevices({Adapter(1, kAdapterFile)});
    WaitHeld();
}

void ReportTest::WaitHeld() {
    ASSERT_TRUE(WaitShown());
    ASSERT_TRUE(WaitFor([this] { return OptionControlsEnabled(); }, "the option controls enabled"));
    // The system sends key presses to the foreground window, so input given before this point
    // could miss the program.
    ASSERT_TRUE(WaitFor([this] { return GetForegroundWindow() == Main(); }, "the main window in the foreground"));
}

testing::AssertionResult ReportTest::ReportsAre(const std::vector<std::string>& expected, int deviceFile) {
    // The result is not needed: if too few reports come in time, the comparison below fails and
    // shows both lists. For an empty list only the quiet time matters.
    hidsim::WaitForReports(deviceFile, expected.size(), 5000);
    Settle(kQuietMs);
    const std::vector<std::string> got = ReportTexts(hidsim::ReadReports(deviceFile));
    if (got == expected) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "device file " << deviceFile << " holds " << Joined(got) << ", expected "
                                       << Joined(expected);
}

testing::AssertionResult ReportTest::NoReportAnywhere() {
    Settle(kQuietMs);
    for (int n = 1; n <= kSimulatedDeviceFiles; ++n) {
        const std::vector<std::string> got = ReportTexts(hidsim::ReadReports(n));
        if (!got.empty()) return testing::AssertionFailure() << "device file " << n << " holds " << Joined(got);
    }
    return testing::AssertionSuccess();
}

HWND ReportTest::Box(const std::wstring& caption) const { return Control(caption); }

void ReportTest::ClickBox(const std::wstring& caption) const {
    const RECT rect = WindowRect(Box(caption));
    // Aims 6 pixels in from the left edge, at half height, to hit the square; ClickCaption goes 40
    // pixels in to land on the text.
    Click({rect.left + 6, (rect.top + rect.bottom) / 2});
}

void ReportTest::ClickCaption(const std::wstring& caption) const {
    const RECT rect = WindowRect(Box(caption));
    Click({rect.left + 40, (rect.top + rect.bottom) / 2});
}

testing::AssertionResult ReportTest::FocusByTab(HWND target) const {
    for (int presses = 0; presses < 12; ++presses) {
        // Checked before each press, so a target that already has the focus gets no Tab, which
        // would move the focus away.
        if (FocusOf(Main()) == target) return testing::AssertionSuccess();
        PressKey(VK_TAB);
    }
    return testing::AssertionFailure() << "Tab never reached the control \"" << testing::PrintToString(TextOf(target))
                                       << "\"";
}

EditSelection ReportTest::SpinSelection() const {
    // The packed result works across processes, unlike the two pointers.
    const auto packed = static_cast<DWORD>(SendMessageW(SpinEdit(), EM_GETSEL, 0, 0));
    // The low word is the start and the high word the end: 0x00020000 means (0, 2), the first two
    // characters.
    return {LOWORD(packed), HIWORD(packed)};
}

POINT ReportTest::UpButton() const {
    const RECT rect = WindowRect(UpDown());
    // A quarter of the height from the top is the middle of the upper half: with top 100 and
    // bottom 120, y is 105. DownButton mirrors this from the bottom and gets 115.
    return {(rect.left + rect.right) / 2, rect.top + (rect.bottom - rect.top) / 4};
}

POINT ReportTest::DownButton() const {
    const RECT rect = WindowRect(UpDown());
    return {(rect.left + rect.right) / 2, rect.bottom - (rect.bottom - rect.top) / 4};
}

}  // namespace e2e
