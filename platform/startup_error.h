#pragma once

#include <exception>

namespace platform {

// Shows the task-modal "Application Error" box for an error that ended the start-up; returns the exit code.
int ShowStartupError(const std::exception& error);

}  // namespace platform
