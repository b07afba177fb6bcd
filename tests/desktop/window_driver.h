#pragma once

#include <QString>
#include <string>

#include "adapter_descriptors.h"
#include "core/config_report.h"
#include "input_reports.h"
#include "linux/unique_fd.h"
#include "scratch.h"
#include "testbed.h"

class MainWindow;

// Two profiles saved: Default, in use (invert x, buttons from 12: 00 01 0C), and Quad (invert y, buttons from 9:
// 00 02 09).
void SaveTwoProfiles(const ScratchConfigHome& home);
// The options the profile of that name holds in the saved files; the design state when there is none.
core::AdapterOptions ProfileOptions(const ScratchConfigHome& home, const std::string& name);

// Hex of bytes, "00 02 0C", as the reports are named in the tests.
std::string Hex(const std::string& bytes);

// What the window wrote to the fake node of hidrawN since the last look, as hex; waits for `reports` reports
// and then a short quiet while, so that an extra report is seen too.
std::string Written(Testbed& bed, int number, std::size_t reports);

// Whether the nine option controls are enabled, all of them; false when any differs.
bool OptionsEnabled(const MainWindow& window);
bool OptionsDisabled(const MainWindow& window);

class QCheckBox;
// A click on the box itself, as the user clicks it.
void Tick(QCheckBox* box);

// A full FIFO in the node's place, as an adapter that does not take its reports: a write to it waits, as the kernel's
// hidraw write waits for the device, until the adapter (the test) takes reports again.
class StalledNode {
public:
    StalledNode(Testbed& bed, int number);
    int Fd() const { return adapter_.Get(); }
    // The bytes that filled it, before the first report written.
    std::size_t Filler() const { return filler_; }

private:
    const ScratchFolder scratch_;
    const std::string fifo_ = scratch_.Path() + "/stalled";
    tarvik::UniqueFd adapter_;
    std::size_t filler_ = 0;
};

// All the bytes waiting in the descriptor, which does not block.
std::string Drain(int fd);
