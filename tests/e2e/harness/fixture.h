#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/TarvikMain_design.h"
#include "harness/program.h"
#include "harness/ui.h"
#include "harness/wait.h"
#include "sim_devices.h"

namespace e2e {

// Each test starts from an empty device table and empty logs, with no instance of the program running,
// and ends with its instances gone.
class ProgramTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the program and waits until its windows exist.
    Program& Start(const wchar_t* path = TARVIK_PROGRAM);
    Program& program() { return *program_; }
    HWND Main() const;
    HWND App() const;
    HWND Tray() const;
    HWND Control(const std::wstring& caption) const;
    HWND SpinEdit() const;
    HWND UpDown() const;

    // Sets the present devices and tells the program, as Windows does when device nodes change.
    static void SetDevices(const std::vector<hidsim::SimDevice>& devices);

    testing::AssertionResult WaitShown(bool shown = true);
    bool OptionControlsEnabled() const;
    bool OptionControlsDisabled() const;

private:
    std::unique_ptr<Program> program_;
};

// The simulated devices: the adapter, or another HID device, on simulated device file n; and the same
// device with one thing changed.
hidsim::SimDevice Adapter(unsigned instance, int deviceFile);
hidsim::SimDevice OtherDevice(unsigned instance, int deviceFile);
hidsim::SimDevice WithLength(hidsim::SimDevice device, uint16_t outputLength);
hidsim::SimDevice WithPath(hidsim::SimDevice device, const std::wstring& path);
hidsim::SimDevice WithoutCaps(hidsim::SimDevice device);
hidsim::SimDevice WithoutAttributes(hidsim::SimDevice device);

// The captions of the window's controls that are enabled only while an adapter is held: the boxes in bit
// order, then the two labels.
extern const std::vector<std::wstring> kOptionCaptions;
// The tab stops in the order Tab visits them; the spin edit, which has no caption, as "spin edit".
extern const std::vector<std::wstring> kTabOrder;

// Names a parameterised case run without (false) and with (true) an adapter held.
std::string AdapterCaseName(const testing::TestParamInfo<bool>& info);
// A case's description as a test name: its words capitalised and joined, everything else dropped.
std::string AsTestName(const std::string& description);

}  // namespace e2e
