#pragma once

namespace tarvik {

// The command's exit codes, as its manual page lists them.
enum ExitCode : int {
    kExitDone = 0,
    kExitFailure = 1,        // the system refused something else: udev unavailable, a read error
    kExitBadArguments = 2,
    kExitNoAdapter = 3,
    kExitSeveralAdapters = 4,
    kExitPermissionDenied = 5,
    kExitWriteFailed = 6,
    kExitNotSaved = 7,       // the adapter took the configuration; saving it in the configuration file failed
};

}  // namespace tarvik
