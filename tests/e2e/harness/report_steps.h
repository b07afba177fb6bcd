#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "harness/fixture.h"
#include "harness/input.h"

namespace e2e {

// "00 02 0C": how the tests write a report, so that a failure shows readable lists.
std::string ReportText(const hidsim::Report& report);
std::vector<std::string> ReportTexts(const std::vector<hidsim::Report>& reports);
// The start state with these option bits and this first button channel.
std::string Report(unsigned optionBits, unsigned channel);

struct EditSelection {
    unsigned start;
    unsigned end;
    friend bool operator==(const EditSelection&, const EditSelection&) = default;
};
void PrintTo(const EditSelection& selection, std::ostream* out);

// The program running with the adapter held on device file kAdapterFile, driven by real input.
class ReportTest : public ProgramTest {
protected:
    static constexpr int kAdapterFile = 1;

    // Starts the program, plugs the adapter in and waits for the window with its controls enabled.
    void StartWithAdapter();
    void WaitHeld();

    // The whole log of the device file is exactly `expected`: waits for that many reports, then lets the
    // program go on for a while to catch any report too many.
    testing::AssertionResult ReportsAre(const std::vector<std::string>& expected, int deviceFile = kAdapterFile);
    // No device file of the double holds any report.
    testing::AssertionResult NoReportAnywhere();

    HWND Box(const std::wstring& caption) const;
    // A click on the square of the check box, or on its caption.
    void ClickBox(const std::wstring& caption) const;
    void ClickCaption(const std::wstring& caption) const;
    // Tab through the window until `target` has the keyboard focus.
    testing::AssertionResult FocusByTab(HWND target) const;

    EditSelection SpinSelection() const;
    POINT UpButton() const;
    POINT DownButton() const;
};

}  // namespace e2e
