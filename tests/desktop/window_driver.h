#pragma once

#include <QString>

#include <string>

#include "adapter_descriptors.h"
#include "input_reports.h"
#include "scratch.h"
#include "testbed.h"

class MainWindow;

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
