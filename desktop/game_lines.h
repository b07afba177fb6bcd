#pragma once

#include <QString>

#include "core/game_warnings.h"
#include "core/setup_target.h"
#include "linux/kernel_filters.h"

// The words of "Was Spiele sehen": each warning as one line and its fix, in the window's language.

// The line for a warning, saying what a game meets and what helps.
QString GameWarningLine(core::GameWarning warning);
// The caption of the button that fixes it; empty where the fix is not the window's to make.
QString GameFixCaption(core::GameWarning warning);

// For js axes (named, comma-separated) that have no correction, and its fix.
QString NoCorrectionLine(const QString& axes);
QString NoCorrectionFixCaption();

// "Rollen", "Gas", ...: the function the setup found on an axis.
QString StickFunctionName(core::StickFunction function);

// The one line for a node whose filters stay on: one the user may not open for writing names the rule that gives
// access. Empty when they came off or there is no such node.
QString FilterOutcomeLine(const tarvik::FilterOutcome& outcome);
