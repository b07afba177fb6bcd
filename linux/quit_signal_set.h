#pragma once

#include <signal.h>

namespace tarvik {

// The signals both Linux programs take as a quit, so that what runs at quit runs (a setup's restore, the saved
// options after a game): Ctrl-C, Ctrl-\ at the terminal, the session's end, the terminal closed.
sigset_t QuitSignalSet();

}  // namespace tarvik
